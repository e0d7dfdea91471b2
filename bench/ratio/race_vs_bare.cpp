// The race against the physics library alone, for the same number of
// vehicles, in one process and one run: the Oval with N AI quads, then the
// bare scene of N hinge-2 vehicles at the engine's solver iterations, each
// for the same number of 0.02 s steps. Prints both speeds (simulated seconds
// per wall-clock second) and their ratio, and a fingerprint of where the race
// stands, so that a faster build can show it races the same. Arguments: the
// vehicle count (default 8) and the steps (default 3000).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/bare_vehicles_scene.h"
#include "bench/oval_race.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_world.h"

namespace {

// FNV-1a over every racer's place and the bits of its world matrix: two
// builds that race alike print the same number.
uint64_t RaceFingerprint(GameModeKelvo& mode) {
  uint64_t hash = 1469598103934665603ull;
  auto add = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  for (IRaceModeRacer* racer : mode.GetRacers()) {
    const int place = racer->GetPlace();
    add(&place, sizeof place);
    if (auto* car = dynamic_cast<RaceCar*>(racer)) {
      const mtx43 world = car->GetWorldMatrix();
      for (int row = 0; row < 4; ++row) {
        const vec3 v = world.GetRow(row);
        add(&v.x, sizeof v.x), add(&v.y, sizeof v.y), add(&v.z, sizeof v.z);
      }
    }
  }
  return hash;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int vehicles = argc > 1 ? std::atoi(argv[1]) : 8;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 3000;
  if (vehicles < 1 || vehicles > 64 || steps < 1) {
    std::fprintf(stderr, "usage: %s [vehicles 1..64] [steps]\n", argv[0]);
    return 2;
  }
  double raceSpeed = 0.0;
  // What the race's step works on, beside its speed: counts hold on a shared
  // machine where times do not.
  int geoms = 0;
  size_t contacts = 0;
  uint64_t boxesMade = 0;
  uint64_t syncs = 0;
  uint64_t objectSyncs = 0;
  uint64_t fingerprint = 0;
  {
    bench::OvalRace race(vehicles);
    if (!race.error.empty()) {
      std::fprintf(stderr, "%s\n", race.error.c_str());
      return 1;
    }
    RaceCar* first = race.Mode()->GetRacers().empty() ? nullptr : dynamic_cast<RaceCar*>(race.Mode()->GetRacers()[0]);
    ILevel* level = first ? first->GetLevel() : nullptr;
    const uint64_t boxesBefore = level ? level->GetCollisionWorld().GetBoxesMade() : 0;
    const uint64_t syncsBefore = level ? level->GetCollisionWorld().GetSyncs() : 0;
    const uint64_t objectSyncsBefore = level ? level->GetCollisionWorld().GetObjectSyncs() : 0;
    const auto start = std::chrono::steady_clock::now();
    race.Frames(steps);
    raceSpeed = steps * bench::kOvalFrameStep / SecondsSince(start);
    fingerprint = RaceFingerprint(*race.Mode());
    if (level) {
      geoms = level->GetCollisionWorld().GetGeomCount();
      boxesMade = level->GetCollisionWorld().GetBoxesMade() - boxesBefore;
      syncs = level->GetCollisionWorld().GetSyncs() - syncsBefore;
      objectSyncs = level->GetCollisionWorld().GetObjectSyncs() - objectSyncsBefore;
    }
    contacts = engine::PhysicsWorld().GetLastContacts().size();
  }
  dInitODE2(0);
  double bareSpeed = 0.0;
  {
    // As many contacts per pair as the engine asks for.
    bench::SBareScene scene(CPhysicsWorld::kQuickStepIterations, CPhysicsWorld::kMaxContactsPerPair, vehicles);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) scene.Step();
    bareSpeed = steps * bench::kStep / SecondsSince(start);
  }
  dCloseODE();
  std::printf("vehicles %d, steps %d, solver iterations %d\n", vehicles, steps, CPhysicsWorld::kQuickStepIterations);
  std::printf("race: %d geoms in the collision space, %zu contacts in the last step, %llu boxes made, %.2f syncs "
              "of every object and %.1f objects synced a frame\n",
              geoms, contacts, static_cast<unsigned long long>(boxesMade), static_cast<double>(syncs) / steps,
              static_cast<double>(objectSyncs) / steps);
  std::printf("race: places and positions fingerprint %016llx\n", static_cast<unsigned long long>(fingerprint));
  std::printf("race %.2fx real time, bare physics %.2fx real time, race/bare %.3f\n", raceSpeed, bareSpeed,
              raceSpeed / bareSpeed);
  return 0;
}
