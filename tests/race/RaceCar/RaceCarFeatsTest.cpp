// The feats a race car spots itself, takedowns between racers, and the
// track's parameter zones and special areas, on the racers of the real
// simple race booted from a written level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// The race's boost-feat manager with the calls a racer makes.
class TestFeatCalls : public TestFeatManager, public IBoostFeatManagerCalls {
 public:
  // SetUp registers this class under the name BoostFeatManager, so the manager the race mode holds
  // can be cast back to TestFeatCalls and its recordings read.
  static CRTTIGameScript<TestFeatCalls> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Calls are appended in order with no merging of repeats, so the length of the list tells how
  // many updates reported a feat.
  void TouchFeat(IGSObject* client, int feat) override { touched.push_back({client, feat}); }
  void RestartRepeatTimer(int feat) override { restarted.push_back(feat); }
  void InvokeFeat(IGSObject* client, int feat, float duration) override {
    invoked.push_back({client, feat});
    lastDuration = duration;
  }
  // The boost feat needs three seconds, so a held time of 2.0 falls short and 3.5 is enough. Other
  // feats get zero.
  float GetFeatTime(int feat) const override { return feat == BOOST_MANIAC ? 3.0f : 0.0f; }
  float GetFeatMinSpeed(int feat) const override { return feat == WHEELIE ? 20.0f : 0.0f; }
  // The boost test drives at 100, above this 80, and expects the feat.
  float GetFeatMaxSpeed(int feat) const override { return feat == BOOST_MANIAC ? 80.0f : 0.0f; }
  // No air feat is held back here.
  bool IsComboQueueEmpty() const override { return true; }
  bool IsComboEvaluated() const override { return true; }
  void SetComboEvaluated(bool) override {}
  void CloseCombo() override {}
  void DiscardCombo() override {}
  struct Call {
    IGSObject* client;
    int feat;
  };
  // touched collects the feats reported update by update, invoked those triggered outright.
  // Clearing touched between phases lets a test count from zero again.
  std::vector<Call> touched, invoked;
  std::vector<int> restarted;
  float lastDuration = 0.0f;
};
CRTTIGameScript<TestFeatCalls> TestFeatCalls::s_RTTI("TestFeatCalls", 0x2FE03, &NoRTTIFields,
                                                     &TestFeatManager::s_RTTI);

// A zone that sets a grip value within 1000 units of itself.
class TestParamsZone : public ControlObject, public IRaceParamsZone {
 public:
  static CRTTIGameScript<TestParamsZone> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPointInside(const vec3& point) const override { return (point - GetWorldPosition()).Length() <= 1000.0f; }
  // Kind 1 goes with floatValue and kind 2 with intValue. Index 1 keeps the Slot defaults, so a
  // reader must go on past this gap to reach Laps at index 2 and must make no entry for the
  // unnamed slot. The comma operators keep the three assignments of each line under its one if.
  Slot GetParamSlot(int index) const override {
    Slot slot;
    if (index == 0) slot.name = "Grip", slot.kind = 1, slot.floatValue = 0.5f;
    if (index == 2) slot.name = "Laps", slot.kind = 2, slot.intValue = 3;
    return slot;
  }
};
CRTTIGameScript<TestParamsZone> TestParamsZone::s_RTTI("TestParamsZone", 0x2FE04, &NoRTTIFields,
                                                       &ControlObject::s_RTTI);

// An area with the same reach of 1000 units as the zone, whose values differ by index so that a
// shifted read would show.
class TestSpecialArea : public ControlObject, public IRaceSpecialArea {
 public:
  static CRTTIGameScript<TestSpecialArea> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPointInside(const vec3& point) const override { return (point - GetWorldPosition()).Length() <= 1000.0f; }
  float GetAreaValue(int index) const override { return 10.0f + static_cast<float>(index); }
};
CRTTIGameScript<TestSpecialArea> TestSpecialArea::s_RTTI("TestSpecialArea", 0x2FE05, &NoRTTIFields,
                                                         &ControlObject::s_RTTI);

class RaceCarFeatsTest : public RaceCarFixture {
 protected:
  // The base SetUp comes first because the names added here join the ones it registers. They must
  // be in place before Boot, which creates the race objects.
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["BoostFeatManager"] = &TestFeatCalls::s_RTTI;
    names.names["RaceCarSpecialParamsZone"] = &TestParamsZone::s_RTTI;
    names.names["LandingField"] = &TestSpecialArea::s_RTTI;
  }
  static void Drive(RaceCar* car, float kmh) {
    vec3 forward = car->GetForwardVector();
    forward.Normalize();
    // One km/h is 100000 cm in 3600 s, or 27.777779 cm/s, so 60 km/h sets the chassis to about
    // 1666.7 cm/s. The direction is normalized first so that the speed depends on kmh alone.
    car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, forward * (kmh * 27.777779f));
    // The feat checks are called with no frame stepped in between, so the car's speed reading has
    // to be refreshed by hand.
    car->RefreshSpeedKmh();
  }
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
  static void SetContacts(RaceCar* car, bool front, bool rear) {
    for (int i = 0; i < 4; ++i) car->GetWheel(i)->m_bContactFlag = i < 2 ? front : rear;
  }
  // Returns the first computer racer, or null when there is none or when it is not a RaceCar.
  static RaceCar* AICar(GameModeKelvo* mode) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) return dynamic_cast<RaceCar*>(racer);
    }
    return nullptr;
  }
};

TEST_F(RaceCarFeatsTest, SnailWheelieAndBoostManiacReachTheFeatManager) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<TestFeatCalls*>(mode->GetBoostFeatManager());
  ASSERT_NE(manager, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  // The number matters below: with three racers, counted from 0, place 2 is the last and place 0
  // the lead.
  ASSERT_EQ(mode->GetRacerCount(), 3);
  // Before the race nothing is counted.
  car->m_AirTime = 2.0f;
  // While the racer is no feat client the call drops the stored air time as well, so time gathered
  // before the start cannot count later.
  car->DetectTouchFeats(manager, 0.1f);
  EXPECT_FLOAT_EQ(car->m_AirTime, 0.0f);
  EXPECT_TRUE(manager->touched.empty());
  EXPECT_FALSE(car->IsBoostFeatClientActive());

  RunToStart(mode);
  ASSERT_TRUE(car->IsBoostFeatClientActive());
  car->SetPlace(2);
  SetContacts(car, true, true);
  Drive(car, 60.0f);
  car->UpdateBoostFeats(manager, 0.1f);
  // One entry shows that the snail feat was touched and the wheelie was not, since the front
  // wheels are down although 60 is above the wheelie's 20.
  ASSERT_EQ(manager->touched.size(), 1u);
  EXPECT_EQ(manager->touched[0].feat, SNAIL);
  EXPECT_EQ(manager->touched[0].client, car);
  EXPECT_FLOAT_EQ(car->m_WheelieTime, 0.0f);
  car->SetPlace(0);
  car->UpdateBoostFeats(manager, 0.1f);
  // A single restart in the list means the update in last place made none and the one in the lead
  // made it.
  EXPECT_EQ(manager->restarted, std::vector<int>{SNAIL});

  // Rear pair down, a front wheel up, above the feat's speed.
  manager->touched.clear();
  SetContacts(car, false, true);
  // Wheel 1 stays up, so one raised front wheel is enough for a wheelie.
  car->GetWheel(0)->m_bContactFlag = true;
  car->UpdateBoostFeats(manager, 0.1f);
  car->UpdateBoostFeats(manager, 0.1f);
  EXPECT_NEAR(car->m_WheelieTime, 0.2f, 1e-5f);
  // Two updates of 0.1 s give one touch each and add up to 0.2 s. The snail adds nothing, as the
  // car is in the lead.
  ASSERT_EQ(manager->touched.size(), 2u);
  EXPECT_EQ(manager->touched[1].feat, WHEELIE);
  Drive(car, 10.0f);
  car->UpdateBoostFeats(manager, 0.1f);
  // At 10, below the minimum of 20, one update clears the whole wheelie time rather than pausing
  // it.
  EXPECT_FLOAT_EQ(car->m_WheelieTime, 0.0f);

  // Boosting long enough above the feat's speed.
  car->m_NitroHeldTime = 2.0f;
  Drive(car, 100.0f);
  car->CheckBoostManiac();
  EXPECT_TRUE(manager->invoked.empty());
  car->m_NitroHeldTime = 3.5f;
  car->CheckBoostManiac();
  ASSERT_EQ(manager->invoked.size(), 1u);
  EXPECT_EQ(manager->invoked[0].feat, BOOST_MANIAC);
  EXPECT_FLOAT_EQ(manager->lastDuration, -1.0f);
  // The held time is used up by the feat, so another one needs the full three seconds again.
  EXPECT_FLOAT_EQ(car->m_NitroHeldTime, 0.0f);
  // Pending respawns keep the racer out of feats.
  car->m_RespawnReason = kRespawnReason_STUCK;
  EXPECT_FALSE(car->IsBoostFeatClientActive());
  // The override outranks the pending respawn, which is still set here.
  car->m_FeatOverride = true;
  EXPECT_TRUE(car->IsBoostFeatClientActive());
}

TEST_F(RaceCarFeatsTest, LandingOnARacerTakesItDownOnlyWithAFreshContact) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  RaceCar* ai = AICar(mode);
  RaceCar* yard = Yard();
  ASSERT_TRUE(player && ai && yard);
  RunToStart(mode);
  SetContacts(player, true, true);
  SetContacts(yard, true, true);
  // Contact times are compared with the physics clock, so the test stamps its contacts from the
  // same clock.
  const float now = static_cast<float>(player->OdeManagerBind()->GetPhysicsTime());

  // An old contact does not count.
  ai->m_FlightTime = 0.8f;
  // The contact is stored on the car that lands and names the car underneath, while CheckTakedown
  // is called on the car underneath. Half a second is already too old.
  ai->m_ContactCars[1] = RaceCar::ContactSlot{player, now - 0.5f};
  player->CheckTakedown();
  EXPECT_EQ(ai->m_RespawnReason, kRespawnReason_NONE);
  // The player landed on by a computer rider: the rider crashes.
  ai->m_ContactCars[1] = RaceCar::ContactSlot{player, now};
  player->CheckTakedown();
  EXPECT_EQ(ai->m_RespawnReason, kRespawnReason_DAMAGE);
  EXPECT_EQ(player->m_RespawnReason, kRespawnReason_NONE);

  // Any other pair: the one landed on is taken down and crashes.
  player->m_FlightTime = 0.8f;
  // The roles are now reversed from the first pair: the player is the one in flight and its
  // contact names the yard car. Slot 2 instead of 1 shows that the check does not depend on one
  // fixed slot.
  player->m_ContactCars[2] = RaceCar::ContactSlot{yard, now};
  yard->CheckTakedown();
  // Both sides keep their own count, and the victim also remembers who did it.
  EXPECT_EQ(player->m_TakedownCount, 1);
  EXPECT_EQ(yard->m_TakenDownCount, 1);
  EXPECT_EQ(yard->m_TakenDownBy.count(player), 1u);
  EXPECT_EQ(yard->m_RespawnReason, kRespawnReason_DAMAGE);
  // No one takes itself down.
  yard->OnTakenDown(yard, 0);
  EXPECT_EQ(yard->m_TakenDownCount, 1);
}

TEST_F(RaceCarFeatsTest, ZonesImposeParametersAndAreasTheirValuesWhileTheCarIsInside) {
  const std::string zones =
      "object(\"TestParamsZone\", \"Grip\") {\n  position([6000, 0, 6000])\n}\n"
      "object(\"TestSpecialArea\", \"Field\") {\n  position([6200, 0, 6000])\n}\n";
  // The yard car stands at (6000, 0, 6000), right on the zone and 200 units from the area, so both
  // contain it.
  ASSERT_NE(Boot(1, zones), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  Frames(40);
  // The count is checked before the lookup because operator[] would insert a missing entry.
  ASSERT_EQ(car->m_ZoneParams.count("Grip"), 1u);
  const RaceCar::ZoneParam& grip = car->m_ZoneParams["Grip"];
  EXPECT_TRUE(grip.active);
  EXPECT_EQ(grip.kind, 1);
  EXPECT_FLOAT_EQ(grip.floatValue, 0.5f);
  EXPECT_EQ(car->m_ZoneParams["Laps"].intValue, 3);
  EXPECT_EQ(car->m_ZoneParams.count(""), 0u);
  EXPECT_TRUE(car->m_InArea);
  EXPECT_FLOAT_EQ(car->m_AreaValues[2], 12.0f);

  // Away from both, the entries stay but no longer apply.
  for (IGSObject* object : Module()->GetObjects()) {
    if (dynamic_cast<TestParamsZone*>(object) || dynamic_cast<TestSpecialArea*>(object)) {
      // From the origin to the car is about 8485 units, far beyond the reach of 1000.
      dynamic_cast<IControlObject*>(object)->SetWorldPosition(vec3(0.0f, 0.0f, 0.0f));
    }
  }
  Frames(40);
  EXPECT_FALSE(car->m_ZoneParams["Grip"].active);
  EXPECT_FALSE(car->m_InArea);
}

}  // namespace
}  // namespace kelvo_test
