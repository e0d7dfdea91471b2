// The rigid-body world as the race game runs it: the game booted by class
// name, a level file loaded, frames stepped; bodies fall, land, collide and
// call their objects' hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/level/noise_log.h"
#include "platform/engine/physics/physics_ode_mapping.h"
#include "platform/engine/physics/physics_world.h"
#include "scripting/LevelScript/Action.h"

// Runs the physics world through the booted race game on one level file and checks it by reading
// back bodies, step counts, noises and recorded contacts. Each test loads the yard afresh through
// LoadYard, which also sets the frame step, then looks its objects up by name and steps frames.
// RunScene plays one fixed scene and returns its BodyState as text, which is compared between two
// runs here and with a second process. That process runs the disabled test and hands its text back
// through a file named in an environment variable.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {

// The action the guard's collision list runs.
class PhysicsTestBell : public Action {
 public:
  static CRTTIGameScript<PhysicsTestBell> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++rings; }
  int rings = 0;
};
// The type record carries the class name, by which loading the level makes the bell: the tests
// find it in the yard and never create one.
CRTTIGameScript<PhysicsTestBell> PhysicsTestBell::s_RTTI("PhysicsTestBell", 0x2FA51, &NoRTTIFields, &Action::s_RTTI);

// The player walking into things, strong enough to slide what he meets.
class PhysicsTestWalker : public Actor, public ICreature {
 public:
  static CRTTIGameScript<PhysicsTestWalker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return true; }
  float GetCreatureValue() const override { return 3.0f; }
};
CRTTIGameScript<PhysicsTestWalker> PhysicsTestWalker::s_RTTI("PhysicsTestWalker", 0x2FA52, &NoRTTIFields,
                                                             &Actor::s_RTTI);

namespace {

// Tells the second process which file to write its scene state to.
constexpr const char* kStateFileVariable = "ZX_PHYSICS_STATE_FILE";

class PhysicsWorldGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  }
  void TearDown() override {
    if (yard) engine::UnloadLevel(yard);
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // Replaces any yard already loaded, so pointers found in the earlier one must not be used
  // afterwards. A failed assertion in here returns only from this function, which is why callers
  // wrap it in ASSERT_NO_FATAL_FAILURE or test `yard` themselves.
  void LoadYard(double frameStep) {
    if (yard) engine::UnloadLevel(yard);
    engine::FrameLoop().SetStep(frameStep);
    yard = engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/physics_yard.lvl");
    ASSERT_NE(yard, nullptr);
  }
  // Gives null when the object is not a T; a yard must be loaded.
  template <typename T>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(yard->GetObjectByName(name));
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }
  // Runs `seconds` frame by frame and keeps the contacts of every step: once
  // the yard has come to rest its steps make none.
  std::vector<std::vector<SContactRecord>> RunSecondsKeepingContacts(double seconds) {
    std::vector<std::vector<SContactRecord>> steps;
    // The half rounds to the nearest frame: 2.0 s over 1/60 s could come out just under 120, and
    // plain truncation would drop a frame.
    const int frames = static_cast<int>(seconds / engine::FrameLoop().GetStep() + 0.5);
    uint64_t last = engine::PhysicsWorld().GetStepCount();
    for (int frame = 0; frame < frames; ++frame) {
      engine::FrameLoop().RunFrames(1, booted);
      // A 1/60 s frame is shorter than the 0.02 s physics step, so some frames run no step;
      // without this check they would add the previous step's contacts again. At that rate no
      // frame runs two steps, so none is missed; with longer frames only the last step of each
      // would be kept.
      if (engine::PhysicsWorld().GetStepCount() == last) continue;
      last = engine::PhysicsWorld().GetStepCount();
      steps.push_back(engine::PhysicsWorld().GetLastContacts());
    }
    return steps;
  }
  int NoisesOf(const char* name) const {
    const int id = yard->GetObjectByName(name)->GetID();
    int count = 0;
    for (const SNoise& noise : engine::NoiseLog().GetNoises()) count += noise.objectId == id ? 1 : 0;
    return count;
  }
  // Every body's place and motion, bit for bit.
  std::string BodyState() const {
    std::ostringstream out;
    for (IGSObject* object : yard->GetObjects()) {
      auto* control = dynamic_cast<IControlObject*>(object);
      if (!control || !control->HasPhysicsBind()) continue;
      IOdePhysicsBind* bind = control->OdePhysicsBind();
      for (int body = 0; body < bind->GetBodyCount(); ++body) {
        const mtx43 t = bind->GetBodyTransform(body);
        const vec3 v = bind->GetBodyVelocity(body), w = bind->GetBodyAngularVelocity(body);
        const float values[] = {t.m[0][0], t.m[0][1], t.m[0][2], t.m[1][0], t.m[1][1], t.m[1][2], t.m[2][0],
                                t.m[2][1], t.m[2][2], t.m[3][0], t.m[3][1], t.m[3][2], v.x, v.y, v.z, w.x, w.y, w.z};
        for (float value : values) {
          // The raw bits are written because decimal text would round, hiding a difference in the
          // last place.
          uint32_t bits = 0;
          std::memcpy(&bits, &value, sizeof(bits));
          out << std::hex << bits << ' ';
        }
        out << '\n';
      }
    }
    return out.str();
  }
  // The scene of the determinism checks: the ram thrown at the guard, two
  // seconds of everything falling, tumbling and coming to rest.
  std::string RunScene() {
    LoadYard(1.0 / 60.0);
    // An empty text makes the caller's check fail instead of going on without a yard.
    if (!yard) return "";
    Find<BrimelASP>("Ram")->OdePhysicsBind()->SetBodyVelocity(0, vec3(1200.0f, 0.0f, 0.0f));
    Find<BrimelASP>("Crate")->OdePhysicsBind()->SetBodyAngularVelocity(0, vec3(1.0f, 2.0f, 0.5f));
    RunSeconds(2.0);
    return BodyState();
  }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
};

TEST_F(PhysicsWorldGameTest, ADroppedCrateRestsOnTheGroundAlikeAtEveryFrameStep) {
  vec3 rest[2];
  // Two seconds are 120 frames at the first step and 60 at the second, yet both must give 100
  // physics steps.
  const double steps[2] = {1.0 / 60.0, 1.0 / 30.0};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(LoadYard(steps[i]));
    auto* crate = Find<BrimelASP>("Crate");
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->OdePhysicsBind()->GetBodyCount(), 1) << "made live by its level file";
    EXPECT_EQ(crate->GetWorldPosition(), vec3(-500, 200, 0));
    const uint64_t before = engine::PhysicsWorld().GetStepCount();
    RunSeconds(0.1);
    EXPECT_LT(crate->GetWorldPosition().y, 200.0f) << "falling after a few frames";
    RunSeconds(1.9);
    EXPECT_EQ(engine::PhysicsWorld().GetStepCount() - before, 100u) << "0.02 s steps, whatever the frame";
    rest[i] = crate->GetWorldPosition();
    // A 40 cm cube centred on its origin rests with its centre 20 cm up.
    EXPECT_NEAR(rest[i].y, 20.0f, 1.0f);
    EXPECT_NEAR(crate->OdePhysicsBind()->GetBodyVelocity(0).Length(), 0.0f, 1.0f);
  }
  // Compared exactly, without a tolerance: any dependence on the frame rate would show.
  EXPECT_EQ(rest[0], rest[1]) << "the same steps run at both frame rates";
}

TEST_F(PhysicsWorldGameTest, ALandingCrateMakesItsImpactNoiseOnce) {
  ASSERT_NO_FATAL_FAILURE(LoadYard(1.0 / 60.0));
  RunSeconds(0.3);
  EXPECT_EQ(NoisesOf("Crate"), 0) << "still in the air";
  // Brings the time to 2 s, so the crate lands and then lies there; its resting contacts must not
  // add a second noise.
  RunSeconds(1.7);
  EXPECT_EQ(NoisesOf("Crate"), 1);
  // Its landing touched the part of the yard whose surface grid says 6.
  EXPECT_EQ(yard->TerrainSurface(-500.0f, 0.0f), 6);
  EXPECT_EQ(yard->TerrainSurface(500.0f, 0.0f), 8);
}

TEST_F(PhysicsWorldGameTest, TheWalkerSlidesTheCrateHeWalksIntoUntilHeStops) {
  ASSERT_NO_FATAL_FAILURE(LoadYard(1.0 / 60.0));
  auto* crate = Find<BrimelASP>("Crate");
  auto* walker = Find<PhysicsTestWalker>("Walker");
  ASSERT_TRUE(crate && walker);
  // Lets the crate land first, so the walker meets it at rest.
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(crate->OdePhysicsBind()->GetFirstCoefficient(), 1.0f);
  bool slid = false, sounded = false;
  // The walker is moved by hand, 2 cm a frame: 180 cm over the 90 frames, or 120 cm/s. The flags
  // gather over all frames because the sliding state need not hold in every one.
  for (int frame = 0; frame < 90; ++frame) {
    walker->SetWorldPosition(walker->GetWorldPosition() + vec3(2.0f, 0.0f, 0.0f));
    engine::FrameLoop().RunFrames(1, booted);
    // Sliding: lighter damping and a slippery first coefficient for the step.
    slid = slid || (crate->OdePhysicsBind()->GetFirstCoefficient() == 0.2f &&
                    crate->OdePhysicsBind()->GetBodyParam(0, 0) == 1.6f);
    sounded = sounded || crate->GetPushSound() != 0;
  }
  EXPECT_TRUE(slid);
  EXPECT_TRUE(sounded) << "the sliding crate scrapes over the ground";
  // The crate started at x = -500, so it has been moved by more than 20 cm.
  EXPECT_GT(crate->GetWorldPosition().x, -480.0f) << "pushed along";
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(crate->OdePhysicsBind()->GetFirstCoefficient(), 1.0f) << "back to itself once left alone";
  EXPECT_FLOAT_EQ(crate->OdePhysicsBind()->GetBodyParam(0, 0), 0.0f);
}

TEST_F(PhysicsWorldGameTest, AGuardHitHardByTheRamRingsTheBellAndFallsLimp) {
  ASSERT_NO_FATAL_FAILURE(LoadYard(1.0 / 60.0));
  auto* guard = Find<Pawn>("Guard");
  auto* bell = Find<PhysicsTestBell>("Bell");
  ASSERT_TRUE(guard && bell);
  EXPECT_EQ(guard->m_CollisionObj, Find<ModelObject>("Ram"));
  // The bind is asked for only after HasPhysicsBind, since the guard may have none until he goes
  // limp.
  EXPECT_FALSE(guard->HasPhysicsBind() && guard->OdePhysicsBind()->IsRagdoll());
  RunSeconds(0.5);
  EXPECT_EQ(bell->rings, 0) << "the ram stands still";
  EXPECT_FALSE(guard->HasPhysicsBind() && guard->OdePhysicsBind()->IsRagdoll()) << "a soft landing nearby";

  // 1200 cm/s along x, towards the guard.
  Find<BrimelASP>("Ram")->OdePhysicsBind()->SetBodyVelocity(0, vec3(1200.0f, 0.0f, 0.0f));
  RunSeconds(0.4);
  // At least one, as the ram may touch him in more than one step.
  EXPECT_GE(bell->rings, 1);
  ASSERT_TRUE(guard->HasPhysicsBind());
  IOdePhysicsBind* body = guard->OdePhysicsBind();
  ASSERT_TRUE(body->IsRagdoll());
  EXPECT_EQ(body->GetBodyCount(), 4) << "one body per bone";
  RunSeconds(5.0);
  // The limp guard came to lie on the ground, pushed away from where he stood.
  EXPECT_LT(guard->GetUpVector().y, 0.7f);
  EXPECT_GT(guard->GetWorldPosition().x, 500.0f);
  EXPECT_NEAR(body->GetBodyVelocity(0).Length(), 0.0f, 5.0f);
}

TEST_F(PhysicsWorldGameTest, TheSameSceneGivesTheSameBitsTwiceAndInASecondProcess) {
  const std::string first = RunScene();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(RunScene(), first) << "a level loaded again runs the same";

  // The process id keeps test runs going on at the same time from sharing a file.
  const std::string file = ::testing::TempDir() + "zx_physics_state_" + std::to_string(::getpid());
  // The shell's own /proc/self/exe would be the shell: name this program.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The assignment before the program name sets the variable for that command alone, and the
  // quotes keep a path with spaces in one piece. The filter names the test below, so renaming that
  // test means changing this text too.
  const std::string command = std::string(kStateFileVariable) + "=" + file + " '" + self +
                              "' --gtest_also_run_disabled_tests "
                              "--gtest_filter=PhysicsWorldGameTest.DISABLED_WritesTheSceneStateForASecondProcess"
                              " >/dev/null 2>&1";
  // The second process returns zero only if its test passed.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(file);
  std::stringstream second;
  second << in.rdbuf();
  std::remove(file.c_str());
  EXPECT_EQ(second.str(), first);
}

// Run only by the test above, in a process of its own.
TEST_F(PhysicsWorldGameTest, DISABLED_WritesTheSceneStateForASecondProcess) {
  const char* file = std::getenv(kStateFileVariable);
  // Started by hand without the variable, the test fails here and writes nothing.
  ASSERT_NE(file, nullptr);
  std::ofstream(file) << RunScene();
}

TEST_F(PhysicsWorldGameTest, ContactsComeInObjectOrderAndTiesInTracesGoToTheFirstObject) {
  ASSERT_NO_FATAL_FAILURE(LoadYard(1.0 / 60.0));
  // The largest number of contacts in one step; without a step of at least two the order check
  // would pass having compared nothing.
  size_t most = 0;
  for (const std::vector<SContactRecord>& contacts : RunSecondsKeepingContacts(2.0)) {
    most = std::max(most, contacts.size());
    for (size_t i = 1; i < contacts.size(); ++i) {
      // Pairs compare by objectA first and by objectB only on a tie, so (3, 9) comes before (4,
      // 1). Equal keys are allowed, as one pair of objects can touch at several points.
      const auto key = [](const SContactRecord& c) { return std::make_pair(c.objectA, c.objectB); };
      EXPECT_LE(key(contacts[i - 1]), key(contacts[i]));
    }
  }
  ASSERT_GT(most, 1u) << "a step with contacts to order";
  // Two boxes standing in each other: the trace meets both at once.
  SCollision hit;
  // The trace shortens `to` to the point it hit, here from z = 1000 to 580, so it is set anew
  // before each later trace.
  vec3 to(0, 20, 1000);
  ASSERT_TRUE(yard->Raytrace(17, &hit, vec3(0, 20, 0), to, kTraceControlObjects | kTraceStatic, nullptr, 0, 0));
  EXPECT_EQ(hit.object, static_cast<IControlObject*>(Find<ModelObject>("TwinA")));
  EXPECT_NEAR(to.z, 580.0f, 1e-3f);
  // The physics trace filters by collision category: fixed geometry is bit 31.
  to = vec3(0, 20, 1000);
  // A mask without bit 31 passes through the fixed geometry that the next trace, over the same
  // line, hits.
  EXPECT_FALSE(yard->Raytrace(&hit, vec3(0, 20, 0), to, 0x1u, nullptr, kTraceControlObjects | kTraceStatic));
  to = vec3(0, 20, 1000);
  EXPECT_TRUE(yard->Raytrace(&hit, vec3(0, 20, 0), to, kWorldCollisionCategory, nullptr,
                             kTraceControlObjects | kTraceStatic));
}

TEST_F(PhysicsWorldGameTest, TheContactTableSendsTheTranslatedModeAndCanSwitchContactsOff) {
  ASSERT_NO_FATAL_FAILURE(LoadYard(1.0 / 60.0));
  IOdePhysicsBind* crate = Find<BrimelASP>("Crate")->OdePhysicsBind();
  SContactParams params;
  // 408 is 0x198, while the recorded contacts must carry 0x318: the mode is translated on its way,
  // not passed through.
  params.mode = 408;
  params.friction = params.friction2 = 5.0f;
  params.softness = 0.35f;
  params.slip = 0.00001f;
  // Surface 6 is the ground under the crate and 0 is its only body.
  ASSERT_TRUE(crate->SetContactParams(6, 0, params));
  EXPECT_FALSE(crate->SetContactParams(6, 3, params)) << "no body 3";
  const int id = Find<BrimelASP>("Crate")->GetID();
  int seen = 0;
  for (const std::vector<SContactRecord>& contacts : RunSecondsKeepingContacts(2.0)) {
    for (const SContactRecord& c : contacts) {
      // Only contacts in which the crate is the second object are looked at; the count below makes
      // sure there were some.
      if (c.objectB != id) continue;
      EXPECT_EQ(c.mode, 0x318);
      ++seen;
    }
  }
  EXPECT_GT(seen, 0);

  // The same table entry is set again, this time with contacts off, while the crate already lies
  // on the ground.
  params.enabled = false;
  crate->SetContactParams(6, 0, params);
  RunSeconds(0.5);
  // At rest its centre is 20 cm up, so a negative height means it has sunk through.
  EXPECT_LT(Find<BrimelASP>("Crate")->GetWorldPosition().y, 0.0f) << "falls through ground it may not touch";
}

}  // namespace
}  // namespace kelvo_test
