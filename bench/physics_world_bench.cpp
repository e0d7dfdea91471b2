// Physics steps per wall-clock second: 40 boxes on a hilly heightfield, half
// of them set down at rest, half sliding downhill and into each other.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"

namespace {

class BenchPhysicsLevel : public ILevel {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
// Lets the object manager make the level from its type record alone: the record below holds this
// function and the object's size.
CRTTIObject* CreateBenchPhysicsLevel() { return new BenchPhysicsLevel; }
CRTTI BenchPhysicsLevel::s_RTTI("BenchPhysicsLevel", 0x2FE01, nullptr, nullptr, ILevel::GetNativeClass(), nullptr,
                                false, false, static_cast<int>(sizeof(BenchPhysicsLevel)), &CreateBenchPhysicsLevel);

// Has no type record of its own and reports the native control object class instead.
class BenchBox : public IControlObject, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IControlObject::GetNativeClass(); }
};

constexpr int kBenchBoxes = 40;
constexpr int kBenchStepsPerScene = 500;

struct BenchScene {
  ILevel* level = nullptr;
  std::vector<std::unique_ptr<BenchBox>> boxes;

  BenchScene() {
    // The engine is shared by the whole process, so only one scene can exist at a time.
    engine::ResetEngine();
    level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&BenchPhysicsLevel::s_RTTI, "Hills"));
    STerrain terrain;
    terrain.origin = vec3(-2000, 0, -2000);
    terrain.sizeX = terrain.sizeZ = 4000.0f;
    terrain.samplesX = terrain.samplesZ = 33;
    for (int j = 0; j < 33; ++j) {
      // Heights go in row by row, i running fastest, and stay within 60 of zero.
      for (int i = 0; i < 33; ++i) terrain.heights.push_back(60.0f * std::sin(i * 0.4f) * std::cos(j * 0.3f));
    }
    level->SetTerrain(terrain);
    engine::PhysicsWorld().BeginLevel(CPhysicsWorld::kDefaultGravity);
    for (int n = 0; n < kBenchBoxes; ++n) {
      auto box = std::make_unique<BenchBox>();
      box->SetLevel(level);
      box->SetBoxExtents(vec3(-20, -20, -20), vec3(20, 20, 20));
      const float x = -600.0f + 60.0f * static_cast<float>(n % 20);
      const float z = n < kBenchBoxes / 2 ? -300.0f : 300.0f;
      // The box reaches 20 below its centre, so 21 leaves it one unit above the ground under that
      // centre. The two rows of twenty lie at z = -300 and z = 300, with x from -600 to 540.
      box->SetLocalPosition(vec3(x, level->TerrainHeight(x, z) + 21.0f, z));
      IOdePhysicsBind* bind = box->OdePhysicsBind();
      bind->CreateBody();
      bind->SetMass(20.0f);
      // Neighbours in the second row start in opposite directions along x: box 21 goes at +400 and
      // box 22 at -400, closing the 20 units between them.
      if (n >= kBenchBoxes / 2) bind->SetBodyVelocity(0, vec3(n % 2 ? 400.0f : -400.0f, 0.0f, -200.0f));
      boxes.push_back(std::move(box));
    }
  }
  ~BenchScene() {
    // The boxes have bodies in the engine's physics world, so they go before it is reset.
    boxes.clear();
    engine::ResetEngine();
  }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  auto scene = std::make_unique<BenchScene>();
  int steps = 0;
  for (auto _ : state) {
    if (steps == kBenchStepsPerScene) {
      state.PauseTiming();
      // The old scene has to go before the new one is built. A plain assignment would construct
      // the new scene first, and the old one's destructor would then reset the engine under it.
      scene.reset();
      scene = std::make_unique<BenchScene>();
      steps = 0;
      state.ResumeTiming();
    }
    engine::PhysicsWorld().Step();
    ++steps;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["contacts"] = static_cast<double>(engine::PhysicsWorld().GetLastContacts().size());
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
