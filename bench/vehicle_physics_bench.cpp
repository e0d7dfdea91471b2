// Physics steps per wall-clock second of one vehicle (the authored car:
// chassis, four wheels on hinge-2 joints, rider) rolling over the hills.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/fs.h"

namespace {

// Has type information of its own, with a creator function, so that the object manager can make it
// by class in CreateObject.
class BenchVehicleLevel : public ILevel {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIObject* CreateBenchVehicleLevel() { return new BenchVehicleLevel; }
CRTTI BenchVehicleLevel::s_RTTI("BenchVehicleLevel", 0x2FE02, nullptr, nullptr, ILevel::GetNativeClass(), nullptr,
                                false, false, static_cast<int>(sizeof(BenchVehicleLevel)), &CreateBenchVehicleLevel);

class BenchVehicle : public IControlObject, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IControlObject::GetNativeClass(); }
};

// After this many steps the scene is rebuilt, so a long run keeps timing the same stretch of
// rolling instead of whatever the vehicle does much later.
constexpr int kBenchVehicleStepsPerScene = 1000;

struct BenchVehicleScene {
  ILevel* level = nullptr;
  std::unique_ptr<BenchVehicle> vehicle;

  // Starts from a reset engine so that nothing carries over from the scene before. The terrain
  // must be set before the vehicle is placed, because its start height is read from it.
  BenchVehicleScene() {
    engine::ResetEngine();
    // The game's own data folder, read-only; writes go to a scratch folder.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zx_vehicle_bench";
    std::filesystem::create_directories(scratch);
    fs::init(scratch.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source(ZX_BENCH_DATA_DIR, 2);
    level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&BenchVehicleLevel::s_RTTI, "Hills"));
    STerrain terrain;
    terrain.origin = vec3(-20000, 0, -20000);
    terrain.sizeX = terrain.sizeZ = 40000.0f;
    terrain.samplesX = terrain.samplesZ = 129;
    for (int j = 0; j < 129; ++j) {
      // Heights are stored row by row with i running fastest, 129 * 129 = 16,641 values between
      // -40 and 40.
      for (int i = 0; i < 129; ++i) terrain.heights.push_back(40.0f * std::sin(i * 0.5f) * std::cos(j * 0.4f));
    }
    level->SetTerrain(terrain);
    engine::PhysicsWorld().BeginLevel(CPhysicsWorld::kDefaultGravity);
    vehicle = std::make_unique<BenchVehicle>();
    vehicle->SetLevel(level);
    vehicle->SetLocalPosition(vec3(0, level->TerrainHeight(0, 0) + 40.0f, 0));
    // This has to come before the velocity is added, which acts on the bodies made here from the
    // description.
    vehicle->SetPhysicsType(IControlObject::kPhysicsTypeVehicle, "Car.phx", false);
    vehicle->OdePhysicsBind()->AddVelocityToAll(vec3(0, 0, 800));
  }
  ~BenchVehicleScene() {
    // Released by hand because members are destroyed only after this body, when the engine the
    // vehicle belongs to would already have been reset.
    vehicle.reset();
    engine::ResetEngine();
    fs::shutdown();
  }
};

void BM_VehiclePhysicsStep(benchmark::State& state) {
  auto scene = std::make_unique<BenchVehicleScene>();
  if (!scene->vehicle->OdePhysicsBind()->IsVehicle()) {
    state.SkipWithError("the car's description did not load");
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    if (steps == kBenchVehicleStepsPerScene) {
      state.PauseTiming();
      // The old scene must be gone before the new one is built. With a plain assignment its
      // destructor would run last, resetting the engine and closing the file system under the new
      // scene.
      scene.reset();
      scene = std::make_unique<BenchVehicleScene>();
      steps = 0;
      state.ResumeTiming();
    }
    engine::PhysicsWorld().Step();
    ++steps;
  }
  // One item is one physics step, so the reported items per second are steps per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehiclePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
