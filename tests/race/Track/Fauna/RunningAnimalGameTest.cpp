// Running animals on a booted race level: shown by chance, standing on the
// ground, running their route and vanishing at its end, turning with their
// inertia, paced by their clip's helper bone, and kept through a save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "race/Track/Fauna/RunningAnimal.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "tests/race/Track/SaveImageEdit.h"

namespace kelvo_test {
namespace {

// A waypoint with an empty `next` gets no m_Next line and so ends the chain. `extra` goes in just
// before the closing brace as raw script, so it must bring its own indent and line end.
std::string AnimalWaypoint(const std::string& name, const std::string& at, const std::string& next,
                           const std::string& extra = "") {
  std::string text = "object(\"RunningAnimalWaypoint\", \"" + name + "\") {\n  position(" + at + ")\n";
  if (!next.empty()) text += "  ref(\"m_Next\", \"" + next + "\")\n";
  return text + extra + "}\n";
}

// The object is named "Deer" and its route begins at "W1", so each script using this must also
// declare a waypoint "W1".
std::string Animal(const std::string& at, const std::string& extra) {
  return "object(\"RunningAnimal\", \"Deer\") {\n  text(\"m_sMeshName\", \"runner.msh\")\n  position(" + at +
         ")\n  ref(\"m_FirstWaypoint\", \"W1\")\n" + extra + "}\n";
}

// A seed whose first draw is `wanted`.
uint32_t SeedDrawing(int32_t wanted) {
  // The search returns only on a match, so `wanted` has to be a value that some seed really draws
  // first. It leaves the generator one draw past the seed, which is why the caller seeds again
  // with the result.
  for (uint32_t seed = 1;; ++seed) {
    RuntimeSRand(seed);
    if (RuntimeRand() == wanted) return seed;
  }
}

class RunningAnimalGameTest : public RaceCarFixture {
 protected:
  // Null means that the race did not boot or that "Deer" is no RunningAnimal, so tests assert on
  // the result before using it.
  RunningAnimal* BootWith(const std::string& objects) {
    if (!BootRace(1, FlatTerrain(10000.0f) + "!ref(s, s)\n!vec3(s, v3)\n!scale(v3)\n" + objects)) return nullptr;
    return dynamic_cast<RunningAnimal*>(Module()->GetObjectByName("Deer"));
  }
  // Looked up by name on each call, so the answer belongs to the level booted now, also in tests
  // that boot once per case.
  RunningAnimalWaypoint* Waypoint(const char* name) const {
    return dynamic_cast<RunningAnimalWaypoint*>(Module()->GetObjectByName(name));
  }
};

TEST_F(RunningAnimalGameTest, ItStandsWhereItWasPlacedThenRunsItsRouteOverTheGroundAndVanishesAtItsEnd) {
  // The route is an L: 2000 along x to W1, then 2000 along z to W2, whose m_Terminal makes the
  // animal vanish there.
  const std::string route = AnimalWaypoint("W1", "[3000, 0, 1000]", "W2") +
                            AnimalWaypoint("W2", "[3000, 0, 3000]", "", "  bool(\"m_Terminal\", 1)\n");
  // Placed 400 up on purpose: a height of 0 after Start can then only come from being set down on
  // the ground.
  RunningAnimal* deer = BootWith(route + Animal("[1000, 400, 1000]", ""));
  ASSERT_NE(deer, nullptr);
  EXPECT_FALSE(deer->IsActiveOnModule()) << "hidden until a script shows it";
  deer->Start();
  ASSERT_TRUE(deer->IsActiveOnModule());
  EXPECT_NEAR(deer->GetWorldPosition().y, 0.0f, 1e-3f) << "on the ground below its spot";
  // W1 lies straight along +x from the start, and 0.97 allows about 14 degrees off it.
  EXPECT_GT(deer->GetForwardVector().x, 0.97f) << "facing its first waypoint";
  EXPECT_STREQ(deer->GetAnimName(), "STAND");
  Frames(30);
  EXPECT_NEAR(deer->GetWorldPosition().x, 1000.0f, 1e-3f) << "standing until invoked";
  deer->Invoke();
  EXPECT_STREQ(deer->GetAnimName(), "RUN");
  bool passedFirst = false;
  // The limit of 1800 frames turns an animal that never vanishes into a failed assertion rather
  // than an endless test.
  for (int i = 0; i < 60 * 30 && deer->IsActiveOnModule(); ++i) {
    Frames(1);
    // Gathered frame by frame, because the loop ends with the animal gone and one look afterwards
    // would not show that W1 was passed on the way.
    passedFirst |= deer->GetCurrentWaypoint() == Waypoint("W2");
    EXPECT_NEAR(deer->GetWorldPosition().y, 0.0f, 1e-3f);
  }
  EXPECT_TRUE(passedFirst);
  ASSERT_FALSE(deer->IsActiveOnModule()) << "gone at its terminal waypoint";
  const vec3 end = deer->GetWorldPosition();
  // The animal is done once within reach of the waypoint, not on top of it; the extra 20 leaves
  // room for where the frame happens to end.
  EXPECT_LT(std::hypot(end.x - 3000.0f, end.z - 3000.0f), RunningAnimal::kReachDistance + 20.0f);
  EXPECT_GT(deer->GetSpeed(), 300.0f) << "at about the route's pace";
}

TEST_F(RunningAnimalGameTest, WaypointsCountByHorizontalDistanceAndAnimalsOffTheGroundSink) {
  struct Case {
    const char* name;
    const char* at;
    const char* first;
    bool reached;
    bool sinks;
  };
  // In the first two rows the waypoint is 100 away across but 5000 away in height, so a distance
  // taken in all three axes would miss it. The last row starts off the terrain, 4000 short of its
  // waypoint.
  const Case cases[] = {
      {"far below, within reach across", "[1000, 0, 1000]", "[1100, -5000, 1000]", true, false},
      {"far above, within reach across", "[1000, 0, 1000]", "[1000, 5000, 1100]", true, false},
      {"off the terrain", "[20000, 0, 1000]", "[24000, 0, 1000]", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already set up the first case; later ones tear down and boot afresh. This
    // needs `c` to be a reference into `cases`, since the address of a copy would never match the
    // first row.
    if (&c != cases) TearDown(), SetUp();
    RunningAnimal* deer = BootWith(AnimalWaypoint("W1", c.first, "W2") + AnimalWaypoint("W2", "[5000, 0, 5000]", "") +
                                   Animal(c.at, ""));
    ASSERT_NE(deer, nullptr);
    deer->Start();
    deer->Invoke();
    // Read after Start and Invoke, so that only the one frame that follows counts towards the
    // fall.
    const float y = deer->GetWorldPosition().y;
    Frames(1);
    EXPECT_EQ(deer->GetCurrentWaypoint() == Waypoint("W2"), c.reached);
    // An animal without ground sinks at 1000 a second, about 16.7 in a frame of 1/60 second.
    const float fall = 1000.0f * static_cast<float>(engine::FrameLoop().GetStep());
    EXPECT_NEAR(deer->GetWorldPosition().y, c.sinks ? y - fall : 0.0f, 1e-2f);
  }
}

TEST_F(RunningAnimalGameTest, ItsChanceToShowIsTheFirstDrawAgainstTheOccurrence) {
  struct Case {
    float probability;
    int32_t draw;
    bool shown;
  };
  // The comparison includes equality: a draw of 0 still shows an animal of probability 0. At 0.5
  // the border falls between 16383 and 16384.
  const Case cases[] = {{1.0f, kRuntimeRandMax, true}, {0.0f, 0, true}, {0.0f, 1, false},
                        {0.5f, 16383, true},           {0.5f, 16384, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.probability) + " against a draw of " + std::to_string(c.draw));
    if (&c != cases) TearDown(), SetUp();
    RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[3000, 0, 1000]", "") +
                                   Animal("[1000, 0, 1000]", "  float(\"m_OccurenceProbability\", " +
                                                                 std::to_string(c.probability) + ")\n"));
    ASSERT_NE(deer, nullptr);
    // Seeded after the boot and right before Start, so that no other draw can use up the wanted
    // one.
    RuntimeSRand(SeedDrawing(c.draw));
    deer->Start();
    EXPECT_EQ(deer->IsActiveOnModule(), c.shown);
  }
}

TEST_F(RunningAnimalGameTest, AnInvokeWhileHiddenIsForgottenByTheNextShow) {
  RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[3000, 0, 1000]", "") + Animal("[1000, 0, 1000]", ""));
  ASSERT_NE(deer, nullptr);
  // The call does set the running flag on a hidden animal, but its position stays put; the Start
  // below then clears the flag.
  deer->Invoke();
  EXPECT_TRUE(deer->IsRunning());
  Frames(30);
  EXPECT_FALSE(deer->IsActiveOnModule());
  EXPECT_NEAR(deer->GetWorldPosition().x, 1000.0f, 1e-3f) << "a hidden animal runs nowhere";
  deer->Start();
  EXPECT_FALSE(deer->IsRunning());
  Frames(30);
  EXPECT_NEAR(deer->GetWorldPosition().x, 1000.0f, 1e-3f) << "it stands until the next invoke";
}

// The first waypoint lies straight ahead and is reached at once; the second
// lies a right angle to the side.
TEST_F(RunningAnimalGameTest, InertiaSetsHowFarOneFrameTurns) {
  const float dt = 1.0f / 60.0f;
  struct Case {
    float inertia;
    float yaw;
  };
  // The turn in one frame is 90 degrees times dt over the inertia: 3.75 degrees for 0.4, and twice
  // the right angle, 180, for half a frame.
  const Case cases[] = {
      {0.0f, 90.0f},             // no inertia: at once
      {-1.0f, 90.0f},            // nor any below it
      {0.4f, 90.0f * dt / 0.4f},  // a share of the way
      {dt / 2.0f, 180.0f},       // a frame longer than the inertia turns past the mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("inertia " + std::to_string(c.inertia));
    if (&c != cases) TearDown(), SetUp();
    RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[1000, 0, 1100]", "W2") +
                                   AnimalWaypoint("W2", "[90000, 0, 1100]", "") +
                                   Animal("[1000, 0, 1000]", "  float(\"m_Inertia\", " + std::to_string(c.inertia) + ")\n"));
    ASSERT_NE(deer, nullptr);
    // The expected angles are worked out from `dt`, so the frames must last exactly that long.
    engine::FrameLoop().SetStep(dt);
    deer->Start();
    deer->Invoke();
    // This frame only reaches W1 and moves on to W2. The next one makes the single turn that is
    // measured.
    Frames(1);
    ASSERT_EQ(deer->GetCurrentWaypoint(), Waypoint("W2"));
    Frames(1);
    const vec3 d = deer->GetDirection();
    // With x before z, a yaw of 0 looks along +z and 90 along +x; the factor turns radians into
    // degrees.
    EXPECT_NEAR(std::atan2(d.x, d.z) * 57.2957795f, c.yaw, 1.0f);
    // A division by an inertia of zero would show up here as a position that is not finite.
    EXPECT_TRUE(std::isfinite(deer->GetWorldPosition().x));
  }
}

TEST_F(RunningAnimalGameTest, TheHelperBonePacesTheRunAndAClipWithoutItFreezesTheAnimal) {
  // The helper's way over one turn of the clip: 50 then about 67 across.
  const float perTurn = 50.0f + std::hypot(30.0f, 60.0f);
  struct Case {
    const char* clip;
    float scale;
    float expected;
  };
  const Case cases[] = {{"RUN", 1.0f, perTurn}, {"RUN", 2.0f, 2.0f * perTurn}, {"STAND", 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " scaled " + std::to_string(c.scale));
    if (&c != cases) TearDown(), SetUp();
    const std::string extra = "  bool(\"m_UseOffsetHelper\", 1)\n  text(\"m_RunningAnimName\", \"" +
                              std::string(c.clip) + "\")\n  scale([" + std::to_string(c.scale) + ", 1, " +
                              std::to_string(c.scale) + "])\n";
    RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[90000, 0, 1000]", "") + Animal("[1000, 0, 1000]", extra));
    ASSERT_NE(deer, nullptr);
    deer->Start();
    deer->Invoke();
    // One frame to get the run going before the starting point is taken.
    Frames(1);
    const float from = deer->GetWorldPosition().x;
    Frames(120);
    // 120 frames count as two seconds, so half the way is the way per second. The tolerance is a
    // share of perTurn, not of the expected value, which is 0 for the STAND clip.
    EXPECT_NEAR((deer->GetWorldPosition().x - from) / 2.0f, c.expected, 0.05f * perTurn);
    EXPECT_STREQ(deer->GetAnimName(), c.clip) << "the clip plays on";
  }
}

TEST_F(RunningAnimalGameTest, ASaveKeepsTheRunAndTheWay) {
  RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[1200, 0, 1000]", "W2") +
                                 AnimalWaypoint("W2", "[9000, 0, 1000]", "") +
                                 Animal("[1000, 0, 1000]", "  bool(\"m_AlignWithX\", 1)\n"));
  ASSERT_NE(deer, nullptr);
  deer->Start();
  deer->Invoke();
  Frames(60);
  ASSERT_EQ(deer->GetCurrentWaypoint(), Waypoint("W2"));
  // The absolute value accepts the X axis pointing along the way or straight against it.
  EXPECT_NEAR(std::fabs(Dot(deer->GetLeftVector(), deer->GetDirection())), 1.0f, 1e-3f) << "its X axis on its way";
  // Position and speed are copied out before the save, to be compared with the animal of the
  // freshly loaded level.
  const vec3 position = deer->GetWorldPosition();
  const float speed = deer->GetSpeed();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<RunningAnimal*>(fresh->GetObjectByName("Deer"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsActiveOnModule());
  EXPECT_TRUE(loaded->IsRunning());
  EXPECT_EQ(loaded->GetCurrentWaypoint(), fresh->GetObjectByName("W2"));
  EXPECT_FLOAT_EQ(loaded->GetSpeed(), speed);
  EXPECT_NEAR((loaded->GetWorldPosition() - position).Length(), 0.0f, 1e-2f);
  Frames(30);
  EXPECT_GT(loaded->GetWorldPosition().x, position.x + 50.0f) << "and runs on";
  // The controller is a single shared instance that outlives this test, so the save manager is
  // taken off it again.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(RunningAnimalGameTest, ASavedSpeedPastAnyRunRefusesTheSaveAndLeavesTheLevelAsItStood) {
  RunningAnimal* deer = BootWith(AnimalWaypoint("W1", "[1200, 0, 1000]", "W2") +
                                 AnimalWaypoint("W2", "[9000, 0, 1000]", "") + Animal("[1000, 0, 1000]", ""));
  ASSERT_NE(deer, nullptr);
  deer->Start();
  deer->Invoke();
  Frames(60);
  const float saved = deer->GetSpeed();
  // This value tells ReplaceSavedFloat which number to replace in the image, so it has to be the
  // speed of a moving animal, not zero.
  ASSERT_GT(saved, 1.0f);
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  const float inf = std::numeric_limits<float>::infinity();
  // 3e38 is still a finite float, so the refusal rests on a range and not just on a test for
  // finite numbers. The good row must stay last: all rows load into the same level, and once it
  // has succeeded the animal runs, which would break the "not yet running" check of a refused row.
  struct Case {
    float speed;
    int result;
  } const cases[] = {{std::nanf(""), SgResult::kBrokenChunks},
                     {-inf, SgResult::kBrokenChunks},
                     {3e38f, SgResult::kBrokenChunks},
                     {300.0f, SgResult::kOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Each row alters its own copy, because the saved speed is no longer there to be found once it
    // has been replaced.
    SgMemory tampered = image;
    ASSERT_TRUE(ReplaceSavedFloat(tampered, saved, c.speed));
    EXPECT_EQ(SgController::GetInstance().LoadGame("", &tampered, fresh, false, true), c.result);
    auto* loaded = dynamic_cast<RunningAnimal*>(fresh->GetObjectByName("Deer"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->IsRunning(), c.result == SgResult::kOk) << "refused: the level as it stood, not yet running";
    if (c.result == SgResult::kOk) {
      EXPECT_EQ(loaded->GetSpeed(), c.speed) << "a speed in range is taken as saved";
    }
    // The frames run after a refused load too, to show that the level still plays on.
    Frames(30);
    const vec3 at = loaded->GetWorldPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // The route ends near x = 9000, roughly 9055 from the origin, so 20000 is passed only by an
    // animal thrown off its way.
    EXPECT_LT(at.Length(), 20000.0f) << "still on its route";
  }
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
