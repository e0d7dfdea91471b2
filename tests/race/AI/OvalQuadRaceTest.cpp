// AI riders on real quads racing the bundled Oval through the game: the
// race mode makes the player's quad and the AI's quads by class name, the
// quads run on the physics, and the AI's controllers ride them round.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "OvalRaceFixture.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIControllerVariants.h"
#include "race/AI/TarskAIManager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/Track/Sensors/GateSensors.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"

namespace ai_test {
namespace {

class OvalQuadRaceTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
  }
  static std::vector<TarskAI*> AIQuads(GameModeKelvo* mode) {
    std::vector<TarskAI*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* quad = dynamic_cast<TarskAI*>(racer)) quads.push_back(quad);
    }
    return quads;
  }
  // What a race leaves to compare: per AI quad its lap times and finish
  // time (as the race clock read them), the final order, the respawns.
  struct Outcome {
    std::vector<std::vector<float>> lapTimes;
    std::vector<float> finishTimes;
    std::vector<int> order;
    std::vector<int> respawns;
    // Per quad, the respawns' reasons and race times, as reported.
    std::vector<std::string> respawnNotes;
    std::vector<int> parkings;
    float lowestUp = 1.0f;
  };
  // Steps the race until every AI quad finished or `seconds` passed,
  // noting laps, respawns, parkings and how far each quad ever tipped.
  Outcome RunAIRace(GameModeKelvo* mode, float seconds) {
    const std::vector<TarskAI*> quads = AIQuads(mode);
    Outcome outcome;
    outcome.lapTimes.resize(quads.size());
    outcome.respawns.assign(quads.size(), 0);
    outcome.parkings.assign(quads.size(), 0);
    outcome.respawnNotes.resize(quads.size());
    std::vector<bool> respawning(quads.size(), false), parked(quads.size(), false);
    const int frames = static_cast<int>(seconds / 0.02f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      bool all = true;
      for (size_t q = 0; q < quads.size(); ++q) {
        TarskAIController* controller = quads[q]->GetAIController();
        if (!controller) continue;
        if (static_cast<int>(outcome.lapTimes[q].size()) < controller->m_LapsDone) {
          outcome.lapTimes[q].push_back(mode->GetRaceTime());
        }
        const bool now = quads[q]->m_RespawnReason != kRespawnReason_NONE;
        if (now && !respawning[q]) {
          ++outcome.respawns[q];
          outcome.respawnNotes[q] += " reason " + std::to_string(quads[q]->m_RespawnReason) + " at " +
                                     std::to_string(mode->GetRaceTime()) + " s;";
        }
        respawning[q] = now;
        if (controller->IsNoPhysics() && !parked[q]) ++outcome.parkings[q];
        parked[q] = controller->IsNoPhysics();
        if (!controller->IsNoPhysics() && !now) outcome.lowestUp = std::min(outcome.lowestUp, quads[q]->GetUpVector().y);
        all = all && quads[q]->HasFinished();
      }
      if (all) break;
    }
    for (TarskAI* quad : quads) outcome.finishTimes.push_back(quad->GetFinishTime());
    mode->UpdatePlaces(false);
    for (int place = 0; place < mode->GetRacerCount(); ++place) {
      const auto found = std::find(quads.begin(), quads.end(), dynamic_cast<TarskAI*>(mode->GetRacer(place)));
      if (found != quads.end()) outcome.order.push_back(static_cast<int>(found - quads.begin()));
    }
    return outcome;
  }
  // A whole two-lap race of `opponents` AI quads from a fresh level with
  // both random sources reset: the game's here, the physics' by the level's
  // new physics world.
  Outcome RaceOnce(int opponents, float riderLod = -1.0f) {
    RandomSetSeed(1);
    TestRecordingRace* mode = BootOval(2, opponents);
    if (!mode) return {};
    // The race's stream from a seed of its own: the same race in every run,
    // one whose field of eight crosses the line in eight different frames.
    RaceRandom() = RandomStream(rnd::SeedState(2));
    if (riderLod >= 0.0f) {
      for (TarskAI* quad : AIQuads(mode)) {
        if (auto* rider = dynamic_cast<IModelObject*>(quad->GetDriver())) rider->SetLodDistance(0, riderLod);
      }
    }
    RunToStart(mode);
    if (!mode->IsRacing()) return {};
    return RunAIRace(mode, 300.0f);
  }
  // One AI quad with the garage's rider, the local player idle on the grid:
  // two laps, a finish, no respawn, upright all the way. With a seed the
  // race's stream restarts after the level load (which starts it anew), so
  // the lane and track-side draws differ from race to race.
  void RideOneAIQuad(const int64_t* seed) {
    TestRecordingRace* mode = BootOval(2, 1);
    ASSERT_NE(mode, nullptr);
    const std::vector<TarskAI*> quads = AIQuads(mode);
    ASSERT_EQ(quads.size(), 1u) << "the race makes its AI racer as a real AI quad";
    TarskAI* ai = quads[0];
    ASSERT_NE(ai->GetAIController(), nullptr);
    EXPECT_EQ(ai->m_Controller, ai->GetAIController());
    ASSERT_NE(dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer()), nullptr);
    EXPECT_NE(ai->m_DriverDefinition, nullptr) << "the garage gave the AI racer its rider";
    if (seed) RaceRandom() = RandomStream(rnd::SeedState(*seed));
    RunToStart(mode);
    ASSERT_TRUE(mode->IsRacing());
    const Outcome outcome = RunAIRace(mode, 120.0f);
    std::vector<std::string> aiEvents;
    for (const std::string& event : mode->events) {
      if (event.find("ai") != std::string::npos) aiEvents.push_back(event);
    }
    EXPECT_EQ(aiEvents, (std::vector<std::string>{"lap ai", "lap ai", "finish ai"}));
    EXPECT_EQ(ai->GetAIController()->m_LapsDone, 2);
    EXPECT_FLOAT_EQ(ai->GetAIController()->m_Progress, 1.0f);
    EXPECT_EQ(outcome.respawns[0], 0) << "no respawn";
    EXPECT_EQ(outcome.parkings[0], 0) << "the player's rival is never parked";
    EXPECT_GT(outcome.lowestUp, 0.9f) << "it stayed upright all the way";
    ASSERT_EQ(outcome.lapTimes[0].size(), 2u);
    EXPECT_LT(outcome.lapTimes[0][0], outcome.lapTimes[0][1]);
    EXPECT_GT(ai->GetFinishTime(), 0.0f);
    Report(outcome);
  }
  static void Report(const Outcome& outcome) {
    for (size_t q = 0; q < outcome.finishTimes.size(); ++q) {
      std::printf("AI quad %zu: finish %.3f s, respawns %d (%s), parked %d times\n", q, outcome.finishTimes[q],
                  outcome.respawns[q], outcome.respawnNotes[q].c_str(), outcome.parkings[q]);
    }
    int respawns = 0;
    for (int count : outcome.respawns) respawns += count;
    std::printf("%zu AI quads: %d respawns in all\n", outcome.respawns.size(), respawns);
  }
};

TEST_F(OvalQuadRaceTest, OneAIQuadRidesTwoLapsAndFinishes) { RideOneAIQuad(nullptr); }

// The race hears of a quad's respawn request with its reason; a second ask
// while the first waits is not a request of its own.
TEST_F(OvalQuadRaceTest, ARespawnRequestReachesTheRaceOnceWithItsReason) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(100);
  TarskAI* ai = AIQuads(mode).front();
  ai->Respawn(kRespawnReason_DAMAGE, false, false);
  ai->Respawn(kRespawnReason_STUCK, false, false);
  const auto requests = std::count_if(mode->events.begin(), mode->events.end(), [](const std::string& e) {
    return e.rfind("respawn request", 0) == 0;
  });
  EXPECT_EQ(requests, 1);
  EXPECT_NE(std::find(mode->events.begin(), mode->events.end(),
                      "respawn request ai " + std::to_string(kRespawnReason_DAMAGE)),
            mode->events.end());
}

// The race mode's frame work (the feat clock among it) runs once a frame:
// the module runs its OnFrame, the engine only its post-update.
TEST_F(OvalQuadRaceTest, TheRaceModesFrameRunsOnceAFrame) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* feats = dynamic_cast<kelvo_test::TestFeatManager*>(mode->GetBoostFeatManager());
  ASSERT_NE(feats, nullptr);
  const int before = feats->ticks;
  Frames(150);  // 3 s at 0.02 s
  EXPECT_NEAR(feats->ticks - before, 45, 1);
}

// The lane and track-side draws differ with the generator's state at the
// start; the garage's rider rides in each.
TEST_F(OvalQuadRaceTest, OneAIQuadFinishesWithoutARespawnWhateverItsDraws) {
  for (const int64_t seed : {3, 4, 7, 11}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RideOneAIQuad(&seed);
    TearDown();
    SetUp();
  }
}

// A computer rider casts its shadow through a plain stand-in, which stands
// where the rider does on a quad without a seat and goes with the rider; the
// player's rider casts its own.
TEST_F(OvalQuadRaceTest, AnAIRiderCastsItsShadowThroughAStandInThatGoesWithIt) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_EQ(quads.size(), 1u);
  auto* rider = dynamic_cast<RaceCarDriver*>(quads[0]->GetDriver());
  ASSERT_NE(rider, nullptr);
  ModelObject* shadow = rider->GetShadowCaster();
  ASSERT_NE(shadow, nullptr);
  EXPECT_STREQ(shadow->GetMeshName(), RaceCarDriver::kShadowCasterMesh);
  EXPECT_TRUE(shadow->IsRenderingEnabled());
  EXPECT_EQ(shadow->GetParent(), nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* playerRider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(playerRider, nullptr);
  EXPECT_EQ(playerRider->GetShadowCaster(), nullptr);
  const int shadowId = shadow->GetID();
  engine::ObjectManager().DeleteObject(rider);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(shadowId), nullptr);
}

TEST_F(OvalQuadRaceTest, ThePlayersQuadIsPreparedAtTheStartAndCountsItsProgress) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* controller = dynamic_cast<TarskVehicleController*>(player->GetController());
  ASSERT_NE(controller, nullptr) << "the player's quad has its racing controller";
  EXPECT_EQ(dynamic_cast<TarskAIController*>(controller), nullptr);
  TarskAI* ai = AIQuads(mode).at(0);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // The start prepared both: the player's controller runs from the line's
  // start like the AI's, and the player's car takes the player's timers.
  EXPECT_NE(controller->m_PathManager, nullptr);
  EXPECT_NE(controller->GetTargetPoint(), nullptr);
  EXPECT_NE(ai->GetAIController()->m_PathManager, nullptr);
  EXPECT_TRUE(ai->IsAI());
  auto scheduled = [](IGSObject* object, const char* name) {
    const std::vector<SScheduledCall> calls = engine::Scheduler().GetCalls(object);
    return std::any_of(calls.begin(), calls.end(),
                       [&](const SScheduledCall& call) { return call.method && call.method->GetName() == std::string(name); });
  };
  EXPECT_TRUE(scheduled(player, "UpdateWheelSounds"));
  EXPECT_FALSE(scheduled(player, "UpdatePhysicsParams"));
  EXPECT_TRUE(scheduled(ai, "UpdatePhysicsParams"));
  EXPECT_FALSE(scheduled(ai, "UpdateWheelSounds"));
  // Each quad was created with its own shadow, drawn with it.
  for (RaceCar* quad : {static_cast<RaceCar*>(player), static_cast<RaceCar*>(ai)}) {
    auto* shadow = dynamic_cast<ModelObject*>(quad->m_ShadowMesh);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(std::string(shadow->GetMeshName()), "atv_default_shadow.msh");
    EXPECT_EQ(engine::ObjectManager().FindObjectByID(shadow->GetID()), shadow);
  }
  EXPECT_NE(player->m_ShadowMesh, ai->m_ShadowMesh);
  // Ridden up the straight, the player's progress along the race grows,
  // once past the start line 27 m ahead of its spot behind the grid.
  const float before = controller->GetRaceProgress();
  for (int i = 0; i < 200; ++i) {
    player->Accelerate(1.0f, true);
    Frames(1);
  }
  EXPECT_GT(controller->GetRaceProgress(), before + 0.02f);
  EXPECT_GT(mode->GetRacerProgress(player), 0.02f);
}

TEST_F(OvalQuadRaceTest, TheAIRacersOwnRules) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunThroughIntroFilm();
  TarskAI* ai = AIQuads(mode).at(0);
  TarskAIController* controller = ai->GetAIController();
  ASSERT_NE(controller, nullptr);
  // Skill is clamped to [0, 1].
  for (const auto& [asked, kept] : {std::pair{1.3f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.4f, 0.4f}}) {
    ai->SetDifficulty(asked);
    EXPECT_FLOAT_EQ(ai->GetDifficulty(), kept) << asked;
  }
  // A preset sets the controller's speed window and the quad's top-speed
  // factors above its maximum.
  const TarskAIPreset& preset = TarskAIManager::FindPreset("default");
  ai->ApplyPreset("default");
  EXPECT_EQ(std::string(ai->m_PresetName.c_str()), "default");
  EXPECT_FLOAT_EQ(controller->GetMaxSpeed(), preset.maxSpeed);
  EXPECT_FLOAT_EQ(controller->GetMinSpeed(), preset.minSpeed);
  EXPECT_FLOAT_EQ(ai->m_AISpeedFactorA, preset.maxSpeed + 30.0f);
  EXPECT_FLOAT_EQ(ai->m_AISpeedFactorB, preset.maxSpeed + 60.0f);
  // Right after a collision sound the AI's crash durability is nothing; it
  // is whole again 1.5 s later.
  Frames(10);
  CarSoundsHelper::s_LastCarHitTime = static_cast<float>(ai->GetTime());
  EXPECT_FLOAT_EQ(ai->GetCrashDurabilityMod(), 0.0f);
  Frames(static_cast<int>(1.5f / 0.02f) + 1);
  EXPECT_FLOAT_EQ(ai->GetCrashDurabilityMod(), ai->RaceCarQuad::GetCrashDurabilityMod());
  // The AI's steering goes through the quad's own controls.
  ITarskDrivenVehicle* driven = ai;
  EXPECT_GT(driven->SteerRight(0.6f), 0.0f);
  driven->ReleaseRight();
  driven->Accelerate(1.0f, true);
  EXPECT_GT(ai->GetThrottle(), 0.0f);
  // Vanishing for a respawn: the effect plays where it stood, the quad goes
  // to the origin, and the respawn's end brings it back.
  ASSERT_GT(ai->m_VanishFX, 0) << "the vanish effect is loaded on creation";
  const vec3 before = ai->GetWorldPosition();
  ai->Vanish();
  EXPECT_TRUE(ai->IsVanished());
  const IFXManager::SAttached* played = engine::FXManager().FindAttached(ai->m_VanishFXInstance);
  ASSERT_NE(played, nullptr);
  EXPECT_NEAR((played->position - before).Length(), 0.0f, 1.0f);
  EXPECT_NEAR(ai->GetWorldPosition().Length(), 0.0f, 1.0f);
  ai->OnPostRespawn();
  EXPECT_FALSE(ai->IsVanished());
  EXPECT_FALSE(ai->m_ForwardLean);
}

TEST_F(OvalQuadRaceTest, AJumpAheadPlacesTheQuadFurtherAlongItsLineAndDebugLabelsFollowIt) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  TarskAI* ai = AIQuads(mode).at(0);
  TarskAIController* controller = ai->GetAIController();
  ASSERT_NE(controller, nullptr);
  RunToStart(mode);
  Frames(100);
  const float progress = controller->m_Progress;
  const vec3 before = ai->GetWorldPosition();
  ai->JumpAhead(3000.0f);
  Frames(1);
  // Up the straight: 30 m further on, on the ground, and its progress with it.
  EXPECT_NEAR(ai->GetWorldPosition().z - before.z, 3000.0f, 300.0f);
  EXPECT_NEAR(controller->m_Progress - progress, 3000.0f / (2.0f * Path(mode)->m_OpenRouteLength), 0.01f);
  EXPECT_GT(ai->GetUpVector().y, 0.9f);
  // The controller's three labels over the quad, the first naming its mode.
  WriteDataFile("Data/Fx/PlayerName.fx", "// the label effect\n");
  controller->SetShowDebugInfo(true);
  Frames(1);
  for (int label : controller->m_DebugLabels) EXPECT_NE(engine::FXManager().FindEffect(label), nullptr);
  const IFXManager::SEffect* first = engine::FXManager().FindEffect(controller->m_DebugLabels[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, L"NORMAL");
  const int kept = controller->m_DebugLabels[0];
  controller->SetShowDebugInfo(false);
  EXPECT_EQ(engine::FXManager().FindEffect(kept), nullptr);
  EXPECT_EQ(controller->m_DebugLabels[0], -1);
}

TEST_F(OvalQuadRaceTest, EightAIQuadsFinishInAStrictOrder) {
  const Outcome outcome = RaceOnce(8);
  ASSERT_EQ(outcome.finishTimes.size(), 8u);
  Report(outcome);
  for (size_t q = 0; q < 8; ++q) {
    EXPECT_GT(outcome.finishTimes[q], 0.0f) << "AI quad " << q << " finished";
    EXPECT_EQ(outcome.lapTimes[q].size(), 2u) << "AI quad " << q;
  }
  std::vector<float> sorted = outcome.finishTimes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "no two quads tie";
  ASSERT_EQ(outcome.order.size(), 8u);
  for (size_t place = 1; place < outcome.order.size(); ++place) {
    EXPECT_LT(outcome.finishTimes[outcome.order[place - 1]], outcome.finishTimes[outcome.order[place]])
        << "the places follow the finish times";
  }
}

// The bits of every lap time, finish time and place of a race, as a second
// process sends them back.
std::vector<uint32_t> Fingerprint(const std::vector<std::vector<float>>& laps, const std::vector<float>& finish,
                                  const std::vector<int>& order) {
  std::vector<uint32_t> bits;
  auto add = [&](float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    bits.push_back(b);
  };
  for (const auto& quad : laps) {
    for (float t : quad) add(t);
  }
  for (float t : finish) add(t);
  for (int place : order) bits.push_back(static_cast<uint32_t>(place));
  return bits;
}

TEST_F(OvalQuadRaceTest, TheSameRaceRepeatsBitForBitInThisProcessAndAnother) {
  // The second process starts from this one as it stands now and runs the
  // race on its own; its result comes back through a pipe. It shares this
  // process's data folder, so this one races only once it is done: two
  // copies of the level written into one folder at once can hand either a
  // half-written file.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    const Outcome outcome = RaceOnce(8);
    const std::vector<uint32_t> bits = Fingerprint(outcome.lapTimes, outcome.finishTimes, outcome.order);
    const uint32_t count = static_cast<uint32_t>(bits.size());
    ssize_t written = write(pipeEnds[1], &count, sizeof count);
    if (count) written += write(pipeEnds[1], bits.data(), bits.size() * sizeof(uint32_t));
    _exit(written == static_cast<ssize_t>((bits.size() + 1) * sizeof(uint32_t)) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::vector<uint32_t> other;
  uint32_t count = 0;
  if (read(pipeEnds[0], &count, sizeof count) == sizeof count && count < 100000) {
    other.resize(count);
    size_t got = 0;
    while (got < count * sizeof(uint32_t)) {
      const ssize_t n = read(pipeEnds[0], reinterpret_cast<char*>(other.data()) + got, count * sizeof(uint32_t) - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const Outcome first = RaceOnce(8);
  TearDown();
  SetUp();
  const Outcome second = RaceOnce(8);
  ASSERT_EQ(first.finishTimes.size(), 8u);
  const std::vector<uint32_t> mine = Fingerprint(first.lapTimes, first.finishTimes, first.order);
  EXPECT_EQ(Fingerprint(second.lapTimes, second.finishTimes, second.order), mine) << "again in this process";
  EXPECT_EQ(other, mine) << "in a second process";
}

// Each quad's drawn suspension traces the ground with every racer, rider and
// wheel stepped out of the trace; stepping them out and back must not make
// the traces walk every object of the level again: the collision world syncs
// about once a physics step, not once a quad.
TEST_F(OvalQuadRaceTest, TheQuadsGroundTracesLeaveTheLevelsObjectsAsTheyStand) {
  TestRecordingRace* mode = BootOval(2, 8);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_EQ(quads.size(), 8u);
  // The race camera rides with the first quad, which is drawn every frame.
  if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) camera->SetTarget(quads[0]);
  CCollisionWorld& world = quads[0]->GetLevel()->GetCollisionWorld();
  int updatesBefore = 0;
  for (TarskAI* quad : quads) updatesBefore += quad->m_SuspensionUpdates;
  const uint64_t syncsBefore = world.GetSyncs();
  const uint64_t objectSyncsBefore = world.GetObjectSyncs();
  const uint64_t stepsBefore = engine::PhysicsWorld().GetStepCount();
  constexpr int kFrames = 100;
  Frames(kFrames);
  int updates = -updatesBefore;
  for (TarskAI* quad : quads) updates += quad->m_SuspensionUpdates;
  const uint64_t steps = engine::PhysicsWorld().GetStepCount() - stepsBefore;
  ASSERT_GE(steps, static_cast<uint64_t>(kFrames) / 2);
  // Only the quads near the race camera are drawn every frame.
  EXPECT_GE(updates, kFrames) << "the quads drew their suspension, tracing the ground";
  EXPECT_LE(world.GetSyncs() - syncsBefore, 2 * steps) << updates << " suspension updates";
  // Each trace syncs only what moved since the one before: together well
  // under one walk of the level's objects a frame.
  const uint64_t objectSyncs = world.GetObjectSyncs() - objectSyncsBefore;
  EXPECT_LT(objectSyncs, kFrames * quads[0]->GetLevel()->GetObjects().size() / 2) << updates << " suspension updates";
}

// How much of a rider is drawn is no part of the race: riders shown coarse
// (no animation choices) and riders shown in full race alike.
TEST_F(OvalQuadRaceTest, TheRidersDetailLeavesTheRaceAsItIs) {
  const Outcome coarse = RaceOnce(8, 0.0f);
  TearDown();
  SetUp();
  const Outcome full = RaceOnce(8, 10000.0f);
  ASSERT_EQ(coarse.finishTimes.size(), 8u);
  EXPECT_EQ(Fingerprint(full.lapTimes, full.finishTimes, full.order),
            Fingerprint(coarse.lapTimes, coarse.finishTimes, coarse.order));
}

// The AI manager's place labels: one per AI racer, over the two labelled
// racers nearest the camera, fading in and out, telling each racer's place.
class AIPlaceLabelTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
  }
  // The race is seen through the race camera following the player's quad, as
  // the game shows it; the racers measure their distance from what it follows.
  void WatchThePlayer(GameModeKelvo* mode) {
    auto* cameras = dynamic_cast<CamerasManagerKelvo*>(Single()->GetCamerasManager());
    ASSERT_NE(cameras, nullptr);
    cameras->SetViewCamera(0);
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetTarget(dynamic_cast<RaceCar*>(mode->GetLocalRacer()));
  }
  static TarskAIManager* Manager(GameModeKelvo* mode) {
    return dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  }
  static const IFXManager::SEffect* Label(TarskAIManager* manager, IRaceModeRacer* racer) {
    const auto found = manager->m_Racers.find(racer);
    return found == manager->m_Racers.end() ? nullptr : engine::FXManager().FindEffect(found->second.effect);
  }
};

TEST_F(AIPlaceLabelTest, PackColorPutsRedGreenBlueUnderAFullAlpha) {
  struct Case {
    vec3 rgb;
    uint32_t packed;
  };
  const Case cases[] = {{vec3(1.0f, 1.0f, 1.0f), 0xFFFFFFFFu},
                        {vec3(0.0f, 0.0f, 0.0f), 0xFF000000u},
                        {vec3(1.0f, 0.0f, 0.0f), 0xFFFF0000u},
                        {vec3(0.0f, 1.0f, 0.0f), 0xFF00FF00u},
                        {vec3(0.0f, 0.0f, 1.0f), 0xFF0000FFu},
                        {vec3(0.5f, 0.25f, 0.1f), 0xFF7F3F19u},
                        {vec3(2.0f, -1.0f, 1.5f), 0xFFFF00FFu}};
  for (const Case& c : cases) {
    EXPECT_EQ(TarskAIManager::PackColor(c.rgb), c.packed) << c.rgb.x << " " << c.rgb.y << " " << c.rgb.z;
  }
}

// An AI quad taken out of the race and deleted mid-race leaves the manager
// with its label; the race's later frames never reach the deleted quad.
TEST_F(AIPlaceLabelTest, AnAIQuadDeletedMidRaceLeavesTheManagerWithItsLabel) {
  TestRecordingRace* mode = BootOval(2, 4);
  ASSERT_NE(mode, nullptr);
  TarskAIManager* manager = Manager(mode);
  ASSERT_NE(manager, nullptr);
  RunToStart(mode);
  WatchThePlayer(mode);
  Frames(30);
  ASSERT_EQ(manager->m_Racers.size(), 4u);
  IRaceModeRacer* gone = manager->m_Racers.begin()->first;
  const int label = manager->m_Racers.begin()->second.effect;
  ASSERT_NE(Label(manager, gone), nullptr);
  mode->RemoveRacer(gone);
  engine::ObjectManager().DeleteObject(gone->GetRacerObject());
  EXPECT_EQ(manager->m_Racers.size(), 3u);
  // Compared by address only: the list's own ordering would ask the deleted quad.
  for (const auto& [racer, entry] : manager->m_Racers) EXPECT_NE(racer, gone);
  EXPECT_EQ(engine::FXManager().FindEffect(label), nullptr);
  Frames(120);
  EXPECT_TRUE(mode->IsRacing());
  EXPECT_EQ(manager->m_Racers.size(), 3u);
}

TEST_F(AIPlaceLabelTest, LabelsFollowTheNearestRacersAndTheirPlaces) {
  TestRecordingRace* mode = BootOval(2, 4);
  ASSERT_NE(mode, nullptr);
  TarskAIManager* manager = Manager(mode);
  ASSERT_NE(manager, nullptr);
  ASSERT_GT(manager->m_PlaceLabelFX, 0) << "\"AIPlace.fx\" is loaded with the race";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  WatchThePlayer(mode);
  // The labels aim by the distances of the frame before.
  Frames(1);
  ASSERT_EQ(manager->m_Racers.size(), 4u);
  // Every AI racer has a label riding 250 above it, made hidden.
  for (const auto& [racer, label] : manager->m_Racers) {
    const IFXManager::SEffect* effect = Label(manager, racer);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->fileHandle, manager->m_PlaceLabelFX);
    EXPECT_EQ(effect->position, vec3(0.0f, 250.0f, 0.0f));
    EXPECT_GE(effect->visibleSets, 1);
    // The test meshes carry no view test box, so the race cars never
    // measure the view: all of them count as in view here.
    dynamic_cast<RaceCar*>(racer)->m_InCameraView = true;
  }
  int fullyShown = 0, fadedOut = 0, placeChanges = 0;
  std::map<IRaceModeRacer*, int> lastPlace;
  std::set<IRaceModeRacer*> lastNearestTwo;
  for (int frame = 0; frame < 1500; ++frame) {
    Frames(1);
    std::vector<std::pair<float, IRaceModeRacer*>> byDistance;
    for (const auto& [racer, label] : manager->m_Racers) {
      byDistance.emplace_back(dynamic_cast<RaceCar*>(racer)->m_CameraDistance, racer);
    }
    std::sort(byDistance.begin(), byDistance.end());
    // The aim follows the frame before: the cut counts only when that frame
    // had the same two nearest racers.
    std::set<IRaceModeRacer*> nearestTwo = {byDistance[0].second, byDistance[1].second};
    const bool clearCut = byDistance[2].first - byDistance[1].first > 300.0f && nearestTwo == lastNearestTwo;
    lastNearestTwo = nearestTwo;
    int aimed = 0;
    for (const auto& [racer, label] : manager->m_Racers) {
      const IFXManager::SEffect* effect = Label(manager, racer);
      ASSERT_NE(effect, nullptr);
      const bool nearest = racer == byDistance[0].second || racer == byDistance[1].second;
      if (clearCut) {
        EXPECT_EQ(label.aim, nearest ? 1.0f : 0.0f) << "frame " << frame;
      }
      aimed += label.aim > 0.0f ? 1 : 0;
      EXPECT_FLOAT_EQ(effect->colour[3], label.alpha);
      if (effect->colourSets > 0) {
        EXPECT_FLOAT_EQ(effect->colour[0], 0.9f);
      }
      EXPECT_EQ(effect->visible, label.alpha > 0.0f);
      // The place as the race ranks it, "1st", "2nd", ... in the bundled
      // English texts, lower-cased.
      const int place = racer->GetPlace();
      const wchar_t* const suffixes[] = {L"st", L"nd", L"rd", L"th"};
      EXPECT_EQ(effect->text, std::to_wstring(place + 1) + suffixes[std::min(place, 3)]) << "frame " << frame;
      EXPECT_EQ(label.place, place);
      if (lastPlace.count(racer) && lastPlace[racer] != place) ++placeChanges;
      lastPlace[racer] = place;
      if (label.alpha == 1.0f) ++fullyShown;
      if (label.alpha == 0.0f && label.time > manager->m_StartTime) ++fadedOut;
    }
    EXPECT_LE(aimed, 2) << "only the two nearest are labelled";
  }
  EXPECT_GT(fullyShown, 0) << "labels faded in";
  EXPECT_GT(fadedOut, 0) << "and out again as the racers moved";
  EXPECT_GT(placeChanges, 0) << "the racers changed places and their labels followed";
  // A parked racer or a hidden label aims at 0; a racer without a label has
  // nothing to show.
  IRaceModeRacer* first = manager->m_Racers.begin()->first;
  manager->HidePlaceLabel(first);
  EXPECT_EQ(manager->m_Racers[first].aim, 0.0f);
  manager->ShowPlaceLabel(first);
  EXPECT_EQ(manager->m_Racers[first].aim, 1.0f);
  manager->ShowPlaceLabel(mode->GetLocalRacer());
  EXPECT_EQ(manager->m_Racers.count(mode->GetLocalRacer()), 0u) << "the player has no label";
}

// The race modes' own AI rules on real quads.
class AIModeRuleQuadTest : public OvalQuadRaceTest {
 protected:
  // What the race's boost-feat manager says a gate's feat is worth.
  static void GiveTheGatesPoints(GameModeKelvo* mode, float points) {
    auto* feats = dynamic_cast<kelvo_test::TestFeatManager*>(mode->GetBoostFeatManager());
    ASSERT_NE(feats, nullptr);
    feats->featPoints[sensor_BoostFeat::kFeatPro] = points;
  }
};

// The AI's stunt target: the level's feat zones counted at the points a
// rider scores for their feats, or the race's own points, scaled by the stunt skill of
// the race's level or by the race's record, per lap; the points per second
// spread it over the racer's target time.
TEST_F(AIModeRuleQuadTest, TheStuntTargetComesFromTheRaceAndTheLevelsFeatZones) {
  source.race.mode = 2;
  BootOval(2, 2);
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetGameModeType(), 2);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  int gates = 0;
  for (IGSObject* object : Module()->GetObjects()) {
    auto* gate = dynamic_cast<sensor_BoostFeat*>(object);
    if (gate && gate->GetFeatId() == sensor_BoostFeat::kFeatPro) ++gates;
  }
  ASSERT_EQ(gates, 4);
  GiveTheGatesPoints(mode, 25.0f);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* race = dynamic_cast<TestAIRaceInfo*>(Module()->CreateObject(&TestAIRaceInfo::s_RTTI, true, "StuntRace"));
  ASSERT_NE(race, nullptr);
  race->preset = "default";
  race->fixedTime = 80.0f;
  const TarskAIPreset& preset = TarskAIManager::FindPreset("default");
  struct Case {
    int level;
    int stuntPoints;
    bool record;
    float recordMult;
    float recordTarget;
    int target;
  };
  const int counted = 4 * 25;
  const Case cases[] = {
      {0, -1, false, 1.0f, 0.0f, static_cast<int>(counted * preset.stuntSkill[0]) * 2},
      {1, 50, false, 1.0f, 0.0f, static_cast<int>(50 * preset.stuntSkill[1]) * 2},
      {2, -1, true, 1.5f, 0.0f, 150 * 2},
      {2, 50, true, 1.5f, 333.9f, 333},
  };
  for (const Case& c : cases) {
    race->level = c.level;
    race->stuntPoints = c.stuntPoints;
    race->hasRecord = c.record;
    race->record.fixedReferenceTime = {0.0f, 0.0f, 0.0f};
    race->record.referenceTimeMult = {0.0f, 0.0f, 0.0f};
    race->record.stuntPointsMult = {c.recordMult, c.recordMult, c.recordMult};
    race->record.fixedStuntTarget = {0.0f, 0.0f, c.recordTarget};
    race->record.fixedReferenceTime[static_cast<size_t>(c.level)] = 80.0f;
    manager->SetupForRace(race);
    EXPECT_EQ(manager->m_StuntTarget, c.target) << "level " << c.level << ", points " << c.stuntPoints;
    for (TarskAI* quad : AIQuads(mode)) {
      auto* controller = dynamic_cast<TarskAIControllerSCH*>(quad->GetAIController());
      ASSERT_NE(controller, nullptr);
      EXPECT_FLOAT_EQ(controller->m_TargetTime, 80.0f);
      EXPECT_FLOAT_EQ(controller->m_PointsPerSecond, static_cast<float>(c.target) / 80.0f);
      EXPECT_FLOAT_EQ(quad->m_StuntSkill, preset.stuntSkill[static_cast<size_t>(c.level)])
          << "the race's level picks the preset's stunt skill";
    }
  }
}

TEST_F(AIModeRuleQuadTest, StuntChallengeAIQuadsEarnStuntPointsWhileTheyRace) {
  source.race.mode = 2;
  BootOval(2, 3);
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetGameModeType(), 2);
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_EQ(quads.size(), 3u);
  for (TarskAI* quad : quads) {
    EXPECT_NE(dynamic_cast<TarskAIControllerSCH*>(quad->GetAIController()), nullptr)
        << "the race car made the stunt challenge's AI controller";
  }
  // The Oval's four gates at 25 points each give the race its stunt points.
  GiveTheGatesPoints(mode, 25.0f);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  ASSERT_GT(manager->m_StuntTarget, 0);
  const float start = static_cast<float>(g_pTools->GetTime());
  int earning = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    Frames(1);
    // In the stunt challenge no place label is ever aimed at.
    for (const auto& [racer, label] : manager->m_Racers) {
      ASSERT_EQ(label.aim, 0.0f);
    }
  }
  for (TarskAI* quad : quads) {
    auto* controller = dynamic_cast<TarskAIControllerSCH*>(quad->GetAIController());
    ASSERT_NE(controller, nullptr);
    if (controller->m_LastStuntTime > start + 5.0f) {
      ++earning;
      EXPECT_GT(quad->GetScore(), 0.0f) << "a success raised the score";
    }
  }
  EXPECT_GT(earning, 0) << "30 s into the race the AI quads have earned stunt points";
}

// The developer's "7" sends home the AI racer the camera follows, with its
// power and revolution limit cut; the next preparation gives them back.
TEST_F(AIModeRuleQuadTest, TheFinishKeySendsTheViewedAIRacerHomeUntilTheNextPreparation) {
  TestRecordingRace* mode = BootOval(2, 2);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_EQ(quads.size(), 2u);
  mode->SetViewedRacer(quads[0]);
  ASSERT_EQ(mode->GetViewedRacer(), quads[0]);
  const float basePower = quads[0]->m_BasePower;
  const float baseLimit = quads[0]->m_MaxRPMSetting;
  const bool keysKept = g_DeveloperOptions.UseDeveloperKeys;
  constexpr int kKeySeven = 8;

  g_DeveloperOptions.UseDeveloperKeys = false;
  quads[0]->GetAIController()->OnInputKey(kKeySeven, true);
  EXPECT_FALSE(quads[0]->GetAIController()->m_Finished) << "no developer keys, no effect";
  g_DeveloperOptions.UseDeveloperKeys = true;
  quads[1]->GetAIController()->OnInputKey(kKeySeven, true);
  EXPECT_FALSE(quads[1]->GetAIController()->m_Finished) << "only the racer the camera follows";
  quads[0]->GetAIController()->OnInputKey(kKeySeven, false);
  EXPECT_FALSE(quads[0]->GetAIController()->m_Finished) << "on the press only";
  quads[0]->GetAIController()->OnInputKey(kKeySeven, true);
  g_DeveloperOptions.UseDeveloperKeys = keysKept;
  EXPECT_TRUE(quads[0]->GetAIController()->m_Finished);
  EXPECT_EQ(std::count(mode->events.begin(), mode->events.end(), "finish ai"), 1);
  EXPECT_FLOAT_EQ(quads[0]->Power, 10.0f);
  ASSERT_NE(quads[0]->GetEngine(), nullptr);
  EXPECT_FLOAT_EQ(quads[0]->GetEngine()->GetMaxRPM(), 100.0f);

  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  manager->StartRace();
  EXPECT_FLOAT_EQ(quads[0]->Power, basePower);
  EXPECT_FLOAT_EQ(quads[0]->GetEngine()->GetMaxRPM(), baseLimit);
}

TEST_F(AIModeRuleQuadTest, ArenaAICountsEachGateOnce) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  TarskAI* ai = AIQuads(mode).at(0);
  auto* arena = dynamic_cast<TarskAIControllerArena*>(
      Module()->CreateObject(&TarskAIControllerArena::s_RTTI, false, nullptr));
  ASSERT_NE(arena, nullptr);
  arena->SetVehicle(ai);
  arena->Start();
  TarskPathManager* path = Path(mode);
  // The Oval's start and finish checkpoints serve as the arena's gates.
  std::vector<TarskPathPoint*> checkpoints, plain;
  for (TarskPathPoint* point : path->m_PathPoints) (point->IsCheckPoint() ? checkpoints : plain).push_back(point);
  ASSERT_EQ(checkpoints.size(), 2u);
  ASSERT_FALSE(plain.empty());
  TarskPathPoint* gate = checkpoints[0];
  TarskPathPoint* other = checkpoints[1];
  gate->m_ArenaGate = other->m_ArenaGate = true;
  const int before = ai->GetGateCount();
  for (TarskPathPoint* reached : {gate, gate, other, plain[0]}) {
    arena->SetTargetPoint(reached);
    arena->OnTargetPointReached();
  }
  EXPECT_EQ(ai->GetGateCount(), before + 2) << "the same gate twice counts once; a plain point not at all";
  EXPECT_EQ(arena->m_GatesPassed, (std::vector<TarskPathPoint*>{gate, other}));
  arena->Start();
  EXPECT_TRUE(arena->m_GatesPassed.empty()) << "a new start forgets the gates";
  gate->m_ArenaGate = other->m_ArenaGate = false;
  engine::ObjectManager().DeleteObject(arena);
}

TEST_F(AIModeRuleQuadTest, AReplayStartsWithEveryAIRacerDrawnWhole) {
  TestRecordingRace* mode = BootOval(2, 2);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_EQ(quads.size(), 2u);
  for (TarskAI* quad : quads) {
    ASSERT_NE(quad->GetRiderMesh(), nullptr);
    quad->SetPartsVisible(false);
    EXPECT_FALSE(quad->GetRiderMesh()->IsRenderingEnabled());
  }
  mode->StartReplayPlayback();
  for (TarskAI* quad : quads) {
    EXPECT_TRUE(quad->GetRiderMesh()->IsRenderingEnabled()) << "the AI manager showed the racer's rider again";
  }
}

}  // namespace
}  // namespace ai_test
