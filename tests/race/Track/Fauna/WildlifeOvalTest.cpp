// Scenery animals on the bundled Oval raced by real quads: the level script
// shows them at the start and a sensor on the track sets them off as the
// first racer passes.
#include <gtest/gtest.h>

#include <string>

#include "race/Track/Fauna/BirdFlock.h"
#include "race/Track/Fauna/RunningAnimal.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

// A box across the east straight that the leading racer enters, invoking `target`.
std::string PassSensor(const std::string& name, const std::string& target) {
  // Two objects come from one name: the sensor `name` and its action `name` + "Go". Names must
  // therefore differ between sensors in a level.
  return "object(\"act_Invoke\", \"" + name + "Go\") {\n  ref(\"cTarget\", \"" + target + "\")\n}\n" +
         "object(\"sensor_TrackBoxWithAI\", \"" + name + "\") {\n  position([8000, 0, 8000])\n  scale([10, 10, 10])\n" +
         "  ref(\"cOnEnter\", \"" + name + "Go\")\n}\n";
}

std::string ShownAtStart(const std::string& name, const std::string& target) {
  // The trigger is given no condition, so nothing in the script holds back its start action. The
  // action is named `name` + "Show" and the trigger `name` itself.
  return "object(\"act_StartStop\", \"" + name + "Show\") {\n  enum(\"cType\", \"EStartStop::_START\")\n" +
         "  ref(\"cTarget\", \"" + target + "\")\n}\n" + "object(\"Trigger\", \"" + name + "\") {\n  ref(\"aActions\", \"" +
         name + "Show\")\n}\n";
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class WildlifeOvalTest : public track_test::OvalZoneFixture {};

TEST_F(WildlifeOvalTest, TheDeerStandsFromTheStartAndRunsOffAsTheFirstRacerPasses) {
  // The deer waits 800 along x from the sensor box, and its way leads on outward to x = 11000,
  // where the terminal waypoint ends it.
  const std::string objects =
      "object(\"RunningAnimalWaypoint\", \"DeerAway\") {\n  position([9500, 0, 9500])\n  ref(\"m_Next\", \"DeerGone\")\n}\n"
      "object(\"RunningAnimalWaypoint\", \"DeerGone\") {\n  position([11000, 0, 9500])\n  bool(\"m_Terminal\", 1)\n}\n"
      "object(\"RunningAnimal\", \"Deer\") {\n  text(\"m_sMeshName\", \"runner.msh\")\n  position([8800, 0, 8500])\n"
      "  ref(\"m_FirstWaypoint\", \"DeerAway\")\n}\n" +
      ShownAtStart("DeerStart", "Deer") + PassSensor("DeerBox", "Deer");
  ASSERT_NE(BootOvalWith(objects), nullptr);
  auto* deer = Named<RunningAnimal>("Deer");
  ASSERT_NE(deer, nullptr);
  // Gives the level's trigger time to act; the test never calls Start itself.
  Frames(60);
  ASSERT_TRUE(deer->IsActiveOnModule()) << "shown by the level's trigger";
  EXPECT_FALSE(deer->IsRunning());
  // Both loops share this count. The wait for a racer may use 3600 frames, and the run after it
  // has whatever is left up to 7200, so at least another 3600.
  int frames = 0;
  while (!deer->IsRunning() && frames < 60 * 60) Frames(1), ++frames;
  ASSERT_TRUE(deer->IsRunning()) << "the first racer set it off";
  const vec3 start = deer->GetWorldPosition();
  while (deer->IsActiveOnModule() && frames < 60 * 120) Frames(1), ++frames;
  EXPECT_FALSE(deer->IsActiveOnModule()) << "gone at the end of its route";
  // From 8800 to the last waypoint is 2200 along x. Asking for 1500 leaves room for a start
  // sampled on the move and for an end short of the mark.
  EXPECT_GT(deer->GetWorldPosition().x, start.x + 1500.0f);
}

TEST_F(WildlifeOvalTest, TheFlockSitsBesideTheTrackAndTakesOffAsTheFirstRacerPasses) {
  // The flock sits on the ground at y = 0 and its first waypoint is 2000 up, so height alone tells
  // flying from standing.
  const std::string objects =
      "object(\"WanderingBirdWaypoint\", \"FlockUp\") {\n  position([10000, 2000, 9000])\n"
      "  ref(\"m_Next\", \"FlockGone\")\n}\n"
      "object(\"WanderingBirdWaypoint\", \"FlockGone\") {\n  position([14000, 4000, 12000])\n"
      "  bool(\"m_Terminal\", 1)\n}\n"
      "object(\"BirdSpawner\", \"Flock\") {\n  text(\"m_MeshName\", \"bird.msh\")\n  position([9000, 0, 8500])\n"
      "  ref(\"m_FirstWaypoint\", \"FlockUp\")\n}\n" +
      ShownAtStart("FlockStart", "Flock") + PassSensor("FlockBox", "Flock");
  ASSERT_NE(BootOvalWith(objects), nullptr);
  auto* flock = Named<BirdSpawner>("Flock");
  ASSERT_NE(flock, nullptr);
  // The birds exist before the flock is shown. The check also guards front() below, which is
  // undefined on an empty vector.
  ASSERT_FALSE(flock->GetBirds().empty());
  Frames(60);
  ASSERT_TRUE(flock->IsActiveOnModule()) << "shown by the level's trigger";
  // One bird stands for the whole flock: the later checks of state, height and vanishing all
  // follow this one.
  const WanderingBird* first = flock->GetBirds().front();
  ASSERT_TRUE(first->IsActiveOnModule());
  EXPECT_EQ(first->GetState(), WanderingBird::kStanding);
  int frames = 0;
  while (first->GetState() != WanderingBird::kFlying && frames < 60 * 60) Frames(1), ++frames;
  ASSERT_EQ(first->GetState(), WanderingBird::kFlying) << "the first racer put the flock up";
  // Flying begins at the ground, so the bird gets 60 frames to climb before its height is checked.
  // These are not added to `frames`.
  Frames(60);
  EXPECT_GT(first->GetWorldPosition().y, 100.0f) << "in the air";
  while (first->IsActiveOnModule() && frames < 60 * 120) Frames(1), ++frames;
  EXPECT_FALSE(first->IsActiveOnModule()) << "gone at the end of its route";
}

}  // namespace
}  // namespace kelvo_test
