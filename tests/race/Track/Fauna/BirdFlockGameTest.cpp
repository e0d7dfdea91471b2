// Bird flocks on a booted race level: the flock made hidden and shown on the
// ground around its spawner, birds too close to another kept hidden, the
// take-off along the route, where birds leave the flock, how fast they turn,
// the bound on a flock's size, and a save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Fauna/BirdFlock.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "tests/race/Track/SaveImageEdit.h"

namespace kelvo_test {
namespace {

// An empty next leaves out m_Next, which makes this waypoint the end of its route. The extra text
// goes in verbatim and must bring its own newline.
std::string BirdWaypoint(const std::string& name, const std::string& at, const std::string& next,
                         const std::string& extra = "") {
  std::string text = "object(\"WanderingBirdWaypoint\", \"" + name + "\") {\n  position(" + at + ")\n";
  if (!next.empty()) text += "  ref(\"m_Next\", \"" + next + "\")\n";
  return text + extra + "}\n";
}

// The object is always named Flock, the name BootWith looks up and the log test expects. It stands
// at height 0, so heights in the tests can be read directly.
std::string FlockSpawnerText(const std::string& fields) {
  return "object(\"BirdSpawner\", \"Flock\") {\n  text(\"m_MeshName\", \"bird.msh\")\n  position([3000, 0, 3000])\n" +
         fields + "}\n";
}

// Counts the birds shown, not those made: a hidden bird stays in GetBirds and adds 0.
int ActiveBirds(const BirdSpawner& flock) {
  int n = 0;
  for (const WanderingBird* bird : flock.GetBirds()) n += bird->IsActiveOnModule();
  return n;
}

class BirdFlockGameTest : public RaceCarFixture {
 protected:
  // Gives null both when the boot fails and when no BirdSpawner is named Flock, so each test
  // asserts on the result first.
  BirdSpawner* BootWith(const std::string& objects) {
    if (!BootRace(1, FlatTerrain(10000.0f) + "!ref(s, s)\n!vec3(s, v3)\n" + objects)) return nullptr;
    return dynamic_cast<BirdSpawner*>(Module()->GetObjectByName("Flock"));
  }
};

TEST_F(BirdFlockGameTest, TheFlockIsMadeHiddenAndShownStandingOnTheGroundAroundItsSpawner) {
  BirdSpawner* flock = BootWith(FlockSpawnerText("  int(\"m_NumberOfBirds\", 6)\n  float(\"m_Radius\", 2000)\n"));
  ASSERT_NE(flock, nullptr);
  ASSERT_EQ(flock->GetBirds().size(), 6u);
  EXPECT_FALSE(flock->IsActiveOnModule());
  EXPECT_EQ(ActiveBirds(*flock), 0) << "hidden until a script shows it";
  // With no waypoint the goal lies 1000 straight above the spawner at [3000, 0, 3000].
  EXPECT_EQ(flock->GetGoal(), vec3(3000, 1000, 3000));
  flock->Start();
  EXPECT_TRUE(flock->IsActiveOnModule());
  EXPECT_EQ(ActiveBirds(*flock), 6);
  for (const WanderingBird* bird : flock->GetBirds()) {
    const vec3 at = bird->GetWorldPosition();
    EXPECT_NEAR(at.y, 5.0f, 1e-3f) << "on the ground, raised by the height bias";
    // Distance is measured in the ground plane only; the height was checked on its own above.
    EXPECT_LE(std::hypot(at.x - 3000.0f, at.z - 3000.0f), 2000.0f);
    EXPECT_EQ(bird->GetState(), WanderingBird::kStanding);
    EXPECT_STREQ(bird->GetAnimName(), "STAND");
    // Each bird varies by up to a tenth in size and a twentieth in pace, so scale lies in 0.9 to
    // 1.1 and the speed factor in 0.95 to 1.05. The extra 1e-5 allows for float rounding at the
    // ends.
    EXPECT_NEAR(bird->GetScale(), 1.0f, 0.1f + 1e-5f);
    EXPECT_NEAR(bird->GetSpeedFactor(), 1.0f, 0.05f + 1e-5f);
    EXPECT_EQ(bird->GetLocalScale(), vec3(bird->GetScale(), bird->GetScale(), bird->GetScale()));
  }
  flock->Stop();
  EXPECT_EQ(ActiveBirds(*flock), 0);
  // Toggle goes by the current state: after Stop it shows the flock, and the next call hides it
  // again.
  flock->Toggle();
  EXPECT_TRUE(flock->IsActiveOnModule());
  EXPECT_EQ(ActiveBirds(*flock), 6);
  flock->Toggle();
  EXPECT_FALSE(flock->IsActiveOnModule());
  EXPECT_EQ(ActiveBirds(*flock), 0);
}

// Without a radius every bird lands on the spawner: only the first shows,
// and the flock flies to the waypoint itself.
TEST_F(BirdFlockGameTest, ABirdTooCloseToOneBeforeItStaysHiddenAndAFlockWithoutRadiusDoesNotSpread) {
  // A desired height of 0 lets the target be compared exactly with the waypoint's own position.
  BirdSpawner* flock = BootWith(BirdWaypoint("W1", "[3000, 2000, 8000]", "", "  float(\"m_DesiredHeight\", 0)\n") +
                                FlockSpawnerText("  int(\"m_NumberOfBirds\", 3)\n  float(\"m_Radius\", 0)\n"
                                        "  ref(\"m_FirstWaypoint\", \"W1\")\n"));
  ASSERT_NE(flock, nullptr);
  flock->Start();
  // All three birds are made and stay in the list; the two that share the first one's spot are
  // merely not shown.
  ASSERT_EQ(flock->GetBirds().size(), 3u);
  EXPECT_TRUE(flock->GetBirds()[0]->IsActiveOnModule());
  EXPECT_FALSE(flock->GetBirds()[1]->IsActiveOnModule());
  EXPECT_FALSE(flock->GetBirds()[2]->IsActiveOnModule());
  flock->Invoke();
  // The target is read after a frame has run with the flock in flight.
  Frames(1);
  const WanderingBird* bird = flock->GetBirds()[0];
  EXPECT_EQ(bird->GetTarget(), vec3(3000, 2000, 8000)) << "no spread offset, no height";
  // A zero radius must not leave a NaN in the position.
  EXPECT_TRUE(std::isfinite(bird->GetWorldPosition().x));
}

TEST_F(BirdFlockGameTest, WithoutAFirstWaypointTheFlockFliesInPlace) {
  BirdSpawner* flock = BootWith(FlockSpawnerText("  int(\"m_NumberOfBirds\", 4)\n  float(\"m_Radius\", 2000)\n"));
  ASSERT_NE(flock, nullptr);
  flock->Start();
  flock->Invoke();
  std::vector<vec3> before;
  // Taken after the take-off but before any frame, so even the first frame's movement would show.
  for (const WanderingBird* bird : flock->GetBirds()) before.push_back(bird->GetWorldPosition());
  Frames(60);
  for (size_t i = 0; i < before.size(); ++i) {
    const WanderingBird* bird = flock->GetBirds()[i];
    EXPECT_EQ(bird->GetState(), WanderingBird::kFlying);
    EXPECT_STREQ(bird->GetAnimName(), "fly mode");
    // An animation speed of 1 stands for thirty frames a second, so a bird with a speed factor of
    // 1.05 plays at 1.05.
    EXPECT_NEAR(bird->GetAnimSpeed(), bird->GetSpeedFactor(), 1e-5f) << "thirty frames a second, by its pace";
    // Compared exactly: flying in place means no drift at all over the 60 frames.
    EXPECT_EQ(bird->GetWorldPosition(), before[i]);
  }
}

// The three cases separate two ways of leaving: at a terminal waypoint the birds go but the
// spawner stays active, while a flight time that runs out takes the spawner along. A route that
// merely ends does neither.
TEST_F(BirdFlockGameTest, BirdsLeaveOnlyAtTerminalWaypointsUnlessTheirFlightTimeRunsOut) {
  struct Case {
    const char* name;
    std::string route;
    std::string fields;
    int activeAfter;
    bool spawnerActive;
  };
  // One waypoint with no next and no terminal flag: the route ends here, but the birds stay shown.
  const std::string hover = BirdWaypoint("W1", "[3000, 1500, 6000]", "");
  const std::string terminal = BirdWaypoint("W1", "[3000, 1500, 6000]", "W2") +
                               BirdWaypoint("W2", "[3000, 2500, 9000]", "", "  bool(\"m_Terminal\", 1)\n");
  const Case cases[] = {
      {"no terminal waypoint", hover, "", 4, true},
      {"a terminal waypoint", terminal, "", 0, true},
      {"killed in flight", hover, "  bool(\"m_KillOnFlight\", 1)\n  float(\"m_FlyingLifeTime\", 2)\n", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();
    BirdSpawner* flock = BootWith(c.route + FlockSpawnerText("  int(\"m_NumberOfBirds\", 4)\n  float(\"m_Radius\", 2000)\n"
                                                    "  ref(\"m_FirstWaypoint\", \"W1\")\n" + c.fields));
    ASSERT_NE(flock, nullptr);
    flock->Start();
    flock->Invoke();
    // 60 frames make a second, so this is 30 s of flight, well past the 2 s lifetime of the last
    // case. The flight timer below confirms it with more than 29 s.
    Frames(60 * 30);
    EXPECT_EQ(ActiveBirds(*flock), c.activeAfter);
    EXPECT_EQ(flock->IsActiveOnModule(), c.spawnerActive);
    if (c.activeAfter > 0) {
      for (const WanderingBird* bird : flock->GetBirds()) {
        EXPECT_EQ(bird->GetWaypoint(), nullptr) << "its route ended";
        // Birds keep apart within the flock's radius of 2000, so they end around the waypoint
        // rather than on it; the bound leaves some room beyond that.
        EXPECT_LT((bird->GetWorldPosition() - vec3(3000, 1500, 6000)).Length(), 2500.0f) << "where it ended";
      }
      EXPECT_GT(flock->GetFlightTimer(), 29.0f);
    }
  }
}

TEST_F(BirdFlockGameTest, InertiaSetsHowFarAFrameTurnsTheHeading) {
  struct Case {
    float inertia;
    bool snaps;
  };
  // A very small inertia must act like none: 0 and 0.001 both face the target after one frame,
  // while 1 is still turning.
  for (const Case& c : {Case{0.0f, true}, Case{0.001f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE("inertia " + std::to_string(c.inertia));
    // The cases sit in a temporary list, so the first is told by its inertia of 0 instead of its
    // address.
    if (c.inertia != 0.0f) TearDown(), SetUp();
    BirdSpawner* flock = BootWith(BirdWaypoint("W1", "[9000, 3000, 3000]", "") +
                                  FlockSpawnerText("  int(\"m_NumberOfBirds\", 1)\n  float(\"m_Inertia\", " +
                                          std::to_string(c.inertia) + ")\n  ref(\"m_FirstWaypoint\", \"W1\")\n"));
    ASSERT_NE(flock, nullptr);
    flock->Start();
    flock->Invoke();
    const WanderingBird* bird = flock->GetBirds()[0];
    // Just one frame, since the test is about how much of the turn a single frame makes.
    Frames(1);
    vec3 towards = bird->GetTarget() - bird->GetWorldPosition();
    towards.Normalize();
    // The cosine of the angle between heading and target: 1 is straight at it, and below 0.5 means
    // more than 60 degrees off.
    const float along = Dot(bird->GetHeading(), towards);
    if (c.snaps) EXPECT_NEAR(along, 1.0f, 1e-3f);
    else EXPECT_LT(along, 0.5f) << "still turning from its spawner's way";
  }
}

TEST_F(BirdFlockGameTest, AFlockAskingForMoreThanAThousandBirdsGetsNone) {
  // Must exist before the boot, because the message is logged while the level creates the spawner.
  fs::crashlog::Capture log;
  // 1001 is the first count past the bound. The flock is not cut down to 1000: it gets no birds at
  // all.
  BirdSpawner* flock = BootWith(FlockSpawnerText("  int(\"m_NumberOfBirds\", 1001)\n"));
  ASSERT_NE(flock, nullptr);
  EXPECT_TRUE(flock->GetBirds().empty());
  EXPECT_NE(log.text().find("[BirdSpawner::OnCreate] Flock asks for 1001 birds"), std::string::npos);
  // An empty flock must still take Start, Invoke and frames; the spawner itself becomes active as
  // usual.
  flock->Start();
  flock->Invoke();
  Frames(10);
  EXPECT_TRUE(flock->IsActiveOnModule());
}

TEST_F(BirdFlockGameTest, ASaveKeepsTheFlockInFlight) {
  BirdSpawner* flock = BootWith(BirdWaypoint("W1", "[3000, 1500, 9000]", "") +
                                FlockSpawnerText("  int(\"m_NumberOfBirds\", 3)\n  float(\"m_Radius\", 2000)\n"
                                        "  ref(\"m_FirstWaypoint\", \"W1\")\n"));
  ASSERT_NE(flock, nullptr);
  flock->Start();
  flock->Invoke();
  // Half a second of flight: the birds have speed and a target but are still on their way to W1,
  // 6000 away.
  Frames(30);
  const WanderingBird* bird = flock->GetBirds()[0];
  // Position, target and speed are copied out before the save, to compare with the bird in the
  // other level.
  const vec3 position = bird->GetWorldPosition();
  const vec3 target = bird->GetTarget();
  const float speed = bird->GetSpeed();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<BirdSpawner*>(fresh->GetObjectByName("Flock"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetBirds().size(), 3u);
  // Counts birds in the whole level, not just the flock's list: if loading made its own three
  // beside those of the level, this would find 6.
  int birds = 0;
  for (IGSObject* object : fresh->GetObjects()) birds += dynamic_cast<WanderingBird*>(object) != nullptr;
  EXPECT_EQ(birds, 3) << "the loaded flock is the one the level made, not a second";
  const WanderingBird* back = loaded->GetBirds()[0];
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetState(), WanderingBird::kFlying);
  EXPECT_EQ(back->GetTarget(), target);
  EXPECT_FLOAT_EQ(back->GetSpeed(), speed);
  // The waypoint must be the fresh level's own W1, not the object of the level that was saved.
  EXPECT_EQ(back->GetWaypoint(), fresh->GetObjectByName("W1"));
  EXPECT_NEAR((back->GetWorldPosition() - position).Length(), 0.0f, 1e-2f);
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(BirdFlockGameTest, ASavedSpeedPastAnyFlightRefusesTheSaveAndLeavesTheLevelAsItStood) {
  BirdSpawner* flock = BootWith(BirdWaypoint("W1", "[3000, 1500, 9000]", "") +
                                FlockSpawnerText("  int(\"m_NumberOfBirds\", 1)\n  ref(\"m_FirstWaypoint\", \"W1\")\n"));
  ASSERT_NE(flock, nullptr);
  flock->Start();
  flock->Invoke();
  Frames(30);
  const float saved = flock->GetBirds()[0]->GetSpeed();
  // The saved speed is also the value searched for in the image, so it should not be a 0 or 1 that
  // other fields may hold as well.
  ASSERT_GT(saved, 1.0f);
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float speed;
    int result;
  } const cases[] = {{std::nanf(""), SgResult::kBrokenChunks},
                     {inf, SgResult::kBrokenChunks},
                     {-1e30f, SgResult::kBrokenChunks},
                     {250.0f, SgResult::kOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // A new copy for each case, since the edit replaces the very value the next case has to find.
    SgMemory tampered = image;
    ASSERT_TRUE(ReplaceSavedFloat(tampered, saved, c.speed));
    EXPECT_EQ(SgController::GetInstance().LoadGame("", &tampered, fresh, false, true), c.result);
    auto* loaded = dynamic_cast<BirdSpawner*>(fresh->GetObjectByName("Flock"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetBirds().size(), 1u);
    const WanderingBird* bird = loaded->GetBirds()[0];
    // The fresh level's flock was never started, so standing birds show that a refused save
    // changed nothing.
    EXPECT_EQ(bird->GetState(), c.result == SgResult::kOk ? WanderingBird::kFlying : WanderingBird::kStanding)
        << "refused: the level as it stood, the flock not yet up";
    if (c.result == SgResult::kOk) {
      EXPECT_EQ(bird->GetSpeed(), c.speed) << "a speed in range is taken as saved";
    }
    Frames(30);
    const vec3 at = bird->GetWorldPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // A wide bound: at speed 250, half a second moves the bird only about 125, and the spawner
    // lies some 4200 from the origin.
    EXPECT_LT(at.Length(), 30000.0f) << "still over the level";
  }
  // The fresh level is not the one the fixture booted, so the test unloads it itself, after
  // clearing the save manager.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
