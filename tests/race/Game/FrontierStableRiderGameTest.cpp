// The stable's rider in the race's own frames: sent off forty seconds in,
// he walks up to the near stable horse, gets on, and rides it at the gallop up the street and west
// along the river to the ford, where his last waypoint leaves him. While he
// rides, the horse stays under him and strides at his pace; its own box is
// out of the way of his. A save taken in the saddle loads with him riding
// the same horse. Saved while the yard's blast still upsets him, he calms
// after the load in the step he calms in the game that saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierStableRiderGameTest : public FrontierGameFixture {
 protected:
  static NewAI* Rider() { return Find<NewAI>("StableRider"); }
  static HorseWagon* Horse() { return Find<HorseWagon>("StableHorseNear"); }
  static std::string Brain() { return Lines({"AIControllerHuman"})["Controller_of_StableRider"]; }
  static float Flat(const vec3& a, const vec3& b) { return vec3::DistanceXZ(a, b); }
  // A waypoint of the rider's own with a mount motion on it.
  Waypoint* MountAt(const char* name, const vec3& at, IHorse* horse, bool immediate) {
    auto* mount = dynamic_cast<mt_Mount*>(Module()->CreateObject(&mt_Mount::s_RTTI, false, nullptr));
    auto* waypoint = dynamic_cast<Waypoint*>(Module()->CreateObjectUncreated(&Waypoint::s_RTTI, name));
    if (!mount || !waypoint) return nullptr;
    mount->cHorse = horse;
    mount->bImmediate = immediate;
    waypoint->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    waypoint->cMotion = mount;
    waypoint->CompleteCreation(true);
    return waypoint;
  }
  static bool DoorRests() {
    const auto* door = Find<DoorRequiredUse>("StableDoor");
    return door && door->GetEngineBind() && door->GetEngineBind()->IsAsleep();
  }
  static int Alarm() {
    const AIControllerHuman* brain = HumanBrainOf("StableRider");
    return brain ? brain->GetAlarmLevel() : -1;
  }
  // From the next step of the level on: the steps the stable's door goes on
  // resting, and the steps until the rider is calm again (-1: not in 20 s).
  struct AfterTheSave {
    int doorRests = 0;
    int calmAfter = -1;
  };
  AfterTheSave StepOn() {
    AfterTheSave seen;
    bool resting = true;
    double last = engine::world::RunningLevel()->GetLevelTime();
    for (int frame = 0, steps = 0; frame < 60 * 30 && steps < 60 * 20 && seen.calmAfter < 0; ++frame) {
      Frames(1);
      const double now = engine::world::RunningLevel()->GetLevelTime();
      if (now == last) continue;  // the loaded level stands while its loading screen shows
      last = now;
      ++steps;
      resting = resting && DoorRests();
      if (resting) ++seen.doorRests;
      if (Alarm() == 0) seen.calmAfter = steps;
    }
    return seen;
  }
  // Frames until the rider sits on the horse; false when he never does.
  bool UntilMounted(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (Rider() && Rider()->IsRiding()) return true;
      Frames(1);
    }
    return Rider() && Rider()->IsRiding();
  }
};

TEST_F(FrontierStableRiderGameTest, HeWalksUpToTheHorseGetsOnAndRidesItToTheFord) {
  BootFrontier(0);
  ASSERT_NE(Rider(), nullptr);
  ASSERT_NE(Horse(), nullptr);
  const vec3 stall = Horse()->GetWorldPosition();
  EXPECT_TRUE(Horse()->AcceptsRider()) << "no wagon drives the stable's horse";
  EXPECT_EQ(Horse()->GetFlags() & kControlFlagCollision, kControlFlagCollision);

  bool walkedUp = false;
  for (int frame = 0; frame < 60 * 60 && !Rider()->IsRiding(); ++frame) {
    Frames(1);
    walkedUp = walkedUp || (Has(Brain(), "scenario EMT task TaskGoToObject") && !Rider()->IsRiding());
  }
  ASSERT_TRUE(Rider()->IsRiding()) << Brain();
  EXPECT_TRUE(walkedUp) << "he walks to the horse on foot first";
  EXPECT_EQ(Rider()->GetHorse(), static_cast<IHorse*>(Horse()));
  EXPECT_EQ(Horse()->GetRider(), static_cast<IGSObject*>(Rider()));
  EXPECT_FALSE(Horse()->AcceptsRider()) << "one rider at a time";
  EXPECT_LT(Flat(Rider()->GetWorldPosition(), stall), 1.0f) << "put on the horse's back where it stood";
  EXPECT_EQ(Horse()->GetFlags() & kControlFlagCollision, 0u) << "its box would push him off";

  // The street, the river's bank, the ford: each leg a ride of its own.
  bool street = false, bank = false;
  float fastest = 0.0f;
  for (int frame = 0; frame < 60 * 60 && !Has(Brain(), "waypoint none"); ++frame) {
    const vec3 before = Rider()->GetWorldPosition();
    Frames(1);
    const std::string brain = Brain();
    street = street || Has(brain, "scenario EHR task TaskGoToObject queue 5 activity mt_HorseRide");
    bank = bank || Has(brain, "waypoint StableRiderBank");
    fastest = std::max(fastest, Flat(Rider()->GetWorldPosition(), before) / Rider()->GetTimeDelta());
    if (Rider()->IsRiding()) {
      EXPECT_LT(Flat(Horse()->GetWorldPosition(), Rider()->GetWorldPosition()), 0.01f) << "the horse under him";
      if (::testing::Test::HasFailure()) break;
    }
  }
  EXPECT_TRUE(street) << "he rides, not walks, the legs";
  EXPECT_TRUE(bank) << "the bank's leg along the river";
  EXPECT_GT(fastest, 400.0f) << "the gallop's pace, not a walk's";
  ASSERT_TRUE(Has(Brain(), "waypoint none")) << "the ford is his last waypoint: " << Brain();
  const vec3 ford = Find<IControlObject>("StableRiderFord")->GetWorldPosition();
  EXPECT_LT(Flat(Rider()->GetWorldPosition(), ford), 100.0f);
  EXPECT_TRUE(Rider()->IsRiding()) << "he stays in the saddle at the ford";
  const std::string horse = Lines({"HorseWagon"})["StableHorseNear"];
  EXPECT_TRUE(Has(horse, "rider=StableRider")) << horse;
  EXPECT_TRUE(Has(Lines({"NewAIHuman"})["StableRider"], "riding horse=StableHorseNear"));
  EXPECT_TRUE(Find<HorseWagon>("StableHorseFar")->AcceptsRider()) << "the other horse is left alone";
}

TEST_F(FrontierStableRiderGameTest, ASaveInTheSaddleLoadsWithHimRidingTheSameHorse) {
  BootFrontier(0);
  ASSERT_TRUE(UntilMounted(60 * 60));
  Frames(60 * 4);
  ASSERT_TRUE(Has(Brain(), "scenario EHR")) << Brain();
  const vec3 at = Rider()->GetWorldPosition();
  const std::vector<uint8_t> bytes = SaveToBytes("stable_rider");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("stable_rider", bytes));
  ASSERT_NE(Rider(), nullptr);
  EXPECT_TRUE(Rider()->IsRiding());
  EXPECT_EQ(Horse()->GetRider(), static_cast<IGSObject*>(Rider())) << "the horse knows its rider again";
  EXPECT_LT(Flat(Rider()->GetWorldPosition(), at), 1.0f);
  Frames(60 * 3);
  EXPECT_GT(Flat(Rider()->GetWorldPosition(), at), 600.0f) << "and he rides on";
  EXPECT_LT(Flat(Horse()->GetWorldPosition(), Rider()->GetWorldPosition()), 0.01f);
}

// While the yard's blast still upsets him, the stable's open door comes to
// rest with the spider sitting on it. Saved then, the load put the spider
// back where it sat, which counted as a move onto the resting door: the
// door woke at once, knocked against the stable, and the noise kept him
// upset for seconds longer than in the game that saved.
TEST_F(FrontierStableRiderGameTest, SavedWhileTheBlastUpsetsHimHeCalmsAfterTheLoadWhenHeWouldHave) {
  BootFrontier(0);
  bool ready = false;
  for (int frame = 0; frame < 60 * 45 && !ready; ++frame) {
    Frames(1);
    ready = Alarm() == 1 && DoorRests();
  }
  ASSERT_TRUE(ready) << "upset, with the door at rest: " << Brain();
  const std::vector<uint8_t> bytes = SaveToBytes("stable_rider_upset");
  ASSERT_FALSE(bytes.empty());
  const AfterTheSave saving = StepOn();
  ASSERT_GT(saving.calmAfter, 0) << "he calms in the game that saved: " << Brain();
  ASSERT_GT(saving.doorRests, 0) << "the door rests on past the save";

  ASSERT_TRUE(LoadInFreshGame("stable_rider_upset", bytes));
  ASSERT_EQ(Alarm(), 1) << Brain();
  const AfterTheSave loaded = StepOn();
  EXPECT_EQ(loaded.doorRests, saving.doorRests) << "the load woke the door";
  EXPECT_EQ(loaded.calmAfter, saving.calmAfter) << Brain();
}

// Told to mount the horse he sits on, he is done at once; told to get off
// at once, he stands on foot at the waypoint and the horse may be taken.
TEST_F(FrontierStableRiderGameTest, MountingHisOwnHorseEndsAtOnceAndAnImmediateDismountPutsHimAtTheWaypoint) {
  BootFrontier(0);
  ASSERT_TRUE(UntilMounted(60 * 60));
  const vec3 here = Rider()->GetWorldPosition();
  Rider()->ChangeWaypoint(MountAt("SameHorse", here + vec3(0, 0, 3000), Horse(), false), true, true);
  bool ended = false;
  for (int frame = 0; frame < 60 && !ended; ++frame) {
    Frames(1);
    ended = Has(Brain(), "waypoint none");
  }
  EXPECT_TRUE(ended) << "nothing to do: " << Brain();
  EXPECT_TRUE(Rider()->IsRiding());
  EXPECT_LT(Flat(Rider()->GetWorldPosition(), here), 100.0f) << "he did not ride to it";

  const vec3 off = here + vec3(600, 0, 0);
  Rider()->ChangeWaypoint(MountAt("OffHere", off, nullptr, true), true, true);
  for (int frame = 0; frame < 120 && Rider()->IsRiding(); ++frame) Frames(1);
  ASSERT_FALSE(Rider()->IsRiding()) << Brain();
  Frames(2);
  EXPECT_LT(Flat(Rider()->GetWorldPosition(), off), 5.0f) << "placed at the waypoint";
  EXPECT_EQ(Rider()->GetTargetMotion().SpeedKind, 6) << "on foot at a hideout run, the motion's default";
  EXPECT_EQ(Horse()->GetRider(), nullptr);
  EXPECT_TRUE(Horse()->AcceptsRider());
  EXPECT_EQ(Horse()->GetFlags() & kControlFlagCollision, kControlFlagCollision) << "its box back";
}

}  // namespace
}  // namespace frontier_test
