/*
 * Checks boats and helicopters in a level made by the save fixture: the rule for a docking spot,
 * the curves for engine, dust and bank, route trimming, boarding, docking and take-off. The rules
 * and curves are static functions fed with plain numbers or lambdas. The vehicle tests give a
 * transport a chain of navipoints, set its starting state directly and call StepMovement by hand
 * at 1/60 s, so the state can be read between two steps. RiderPawn logs the callbacks of the
 * transport in one list, which lets the boarding test compare their order.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportBoat.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportHelicopter.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

using rorirur_test::SaveTest;

// A rider that records how the transport hands his view over.
class RiderPawn : public PawnArmed, public ITransportRider {
 public:
  static CRTTIGameScript<RiderPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnTakeOverStarted() override { calls.push_back("started"); }
  void OnTakeOverCompleted() override { calls.push_back("completed"); }
  void OnReleased() override { calls.push_back("released"); }
  void SetFreeLook(bool on) override { calls.push_back(on ? "look on" : "look off"); }
  // The direction setters store their value and stay out of the call log, so the exact comparison
  // of calls does not depend on how often the view is turned.
  void SetLookDirection(const vec3& direction) override { look = direction; }
  void SetLookUpVector(const vec3& up) override { lookUp = up; }
  void SetBodyDirection(const vec3& direction) override { body = direction; }
  vec3 GetRiderLookDirection() const override { return look; }
  vec3 GetRiderLeftVector() const override { return vec3(-1.0f, 0.0f, 0.0f); }
  vec3 GetRiderLookUpVector() const override { return lookUp; }
  std::vector<std::string> calls;
  vec3 look{0.0f, 0.0f, 1.0f}, lookUp{0.0f, 1.0f, 0.0f}, body;
};
CRTTIGameScript<RiderPawn> RiderPawn::s_RTTI("TransportTestRider", 0x2F3B1, &NoRTTIFields, &PawnArmed::s_RTTI);

class TransportVehicleTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // The navipoints share one name, so the tests tell them apart by pointer.
  Navipoint* Point(const vec3& at) {
    auto* navipoint = Make<Navipoint>("Point");
    navipoint->SetWorldPosition(at);
    return navipoint;
  }
  std::vector<Navipoint*> Chain(const std::vector<vec3>& points) {
    std::vector<Navipoint*> path;
    for (const vec3& at : points) path.push_back(Point(at));
    return path;
  }
};

TEST_F(TransportVehicleTest, ADockNeedsWaterFiftyDeepWithLandWithinSixHundred) {
  // The level's water at 100 over flat ground at `bed`; land rises to `landHeight` from `landX` on.
  struct Case {
    const char* what;
    float bed, landX, landHeight;
    bool accepted;
  } cases[] = {
      {"40 deep", 60.0f, 500.0f, 200.0f, false},
      {"60 deep, land 500 along +X", 40.0f, 500.0f, 200.0f, true},
      {"60 deep, land just past 600", 40.0f, 601.0f, 200.0f, false},
      {"60 deep, open water all round", 40.0f, 1.0e9f, 200.0f, false},
      {"60 deep, a bank that stays under water", 40.0f, 500.0f, 99.0f, false},
  };
  for (const Case& c : cases) {
    // The ground is a step at landX. A landX of 1.0e9 puts the land far beyond the 600 searched,
    // which makes open water.
    auto ground = [&](const vec3& q) { return q.x >= c.landX ? c.landHeight : c.bed; };
    auto water = [](const vec3&) { return 100.0f; };
    // With water at 100, a bed at 60 is 40 deep and fails even with land 500 away, while a bed at
    // 40 is 60 deep and passes. A bank at 99 is still 1 under water and is no land.
    EXPECT_EQ(TransportBoat::IsDockingSpot(vec3(0, 0, 0), ground, water, 600.0f), c.accepted) << c.what;
  }
  // Dry ground beside a river held in a volume counts as the shore.
  auto bed = [](const vec3&) { return -40.0f; };
  // Outside the strip the water lies far below the bed at -40, so the ground 500 away is dry
  // without rising. In the strip the depth is 40 + 40 = 80, enough to dock.
  auto river = [](const vec3& q) { return std::fabs(q.z) < 500.0f ? 40.0f : -2.0e9f; };
  EXPECT_TRUE(TransportBoat::IsDockingSpot(vec3(0, 40, 0), bed, river, 600.0f));
}

TEST_F(TransportVehicleTest, EngineFrequencyDustAndBankFollowTheirCurves) {
  EXPECT_FLOAT_EQ(TransportBoat::EngineFrequency(0.0f, 650.0f), 0.2f);
  // This gives about 0.86. The same line would give 0.8 at speed zero, so the 0.2 expected above
  // is a separate value for a boat at rest.
  EXPECT_FLOAT_EQ(TransportBoat::EngineFrequency(200.0f, 650.0f), 0.2f * 200.0f / 650.0f + 0.8f);
  EXPECT_LT(TransportHelicopter::DustStrength(1600.0f), 0.0f) << "too high for dust";
  EXPECT_FLOAT_EQ(TransportHelicopter::DustStrength(500.0f), 2.0f);
  EXPECT_FLOAT_EQ(TransportHelicopter::DustStrength(100.0f), 2.0f);
  // The strength is flat at 2 up to 500 and down to 0.5 at 1500. A straight line through those
  // points would still give 0.35 at 1600, so the negative value there is a cut-off.
  EXPECT_FLOAT_EQ(TransportHelicopter::DustStrength(1500.0f), 0.5f);
  // Full speed and a heading error of 5 or more give a = 40: the full bank, against the turn.
  EXPECT_NEAR(TransportHelicopter::FlightBank(1500.0f, 10.0f), -40.0f, 1e-4f);
  // The sign of the heading error picks the side. An error of 10 counts as 5, so the size stays at
  // 40.
  EXPECT_NEAR(TransportHelicopter::FlightBank(1500.0f, -10.0f), 40.0f, 1e-4f);
  // a = 8 joins the two pieces at 2.
  EXPECT_NEAR(TransportHelicopter::FlightBank(300.0f, -5.0f), 2.0f, 1e-4f);
  // Without speed there is no bank, however large the heading error.
  EXPECT_FLOAT_EQ(TransportHelicopter::FlightBank(0.0f, 30.0f), 0.0f);
}

TEST_F(TransportVehicleTest, ATimeOfNoneKeepsTheLastNavipointToppedUpToThree) {
  auto* boat = Make<TransportBoat>("Boat");
  const std::vector<Navipoint*> route = Chain({{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}, {0, 0, 3000}, {0, 0, 4000}});
  std::vector<Navipoint*> path = route;
  // KeepRouteTail cuts the vector in place, so path is filled from route again before each further
  // call. A time of zero leaves the last three of the five points.
  boat->KeepRouteTail(path, 0.0f);
  EXPECT_EQ(path, (std::vector<Navipoint*>{route[2], route[3], route[4]}));
  path = route;
  // A negative time means that none is set, unlike zero, which trims as hard as it can.
  boat->KeepRouteTail(path, -1.0f);
  EXPECT_EQ(path, route) << "no time set: the whole route";
  path = route;
  boat->KeepRouteTail(path, 1.0e6f);
  EXPECT_EQ(path, route) << "time for all of it";
}

TEST_F(TransportVehicleTest, TheSeatBoardsARiderAndGettingOutPutsHimToTheLeftOnTheGround) {
  auto* plain = Make<TransportBoat>("Plain");
  EXPECT_EQ(plain->GetSeat(), nullptr) << "no seat model, no seat";
  EXPECT_EQ(plain->GetUseType(nullptr), -2);

  auto* boat = Make<TransportBoat>("Boat");
  // The boat has no seat model and so no seat of its own. This one is built by hand and tied to
  // the boat through m_Vehicle.
  TransportSeat seat;
  seat.m_Vehicle = boat;
  auto* rider = Make<RiderPawn>("Rider");
  EXPECT_EQ(seat.GetUseType(rider), TransportVehicle::kUseGetIn);
  EXPECT_EQ(seat.GetIconUse(rider), static_cast<int>(EIconUse::GET_IN));
  // The seat refuses a rider who has not reached its spot, so the test boards him through GetIn on
  // the boat itself.
  EXPECT_FALSE(seat.HandleUse(rider, TransportVehicle::kUseGetIn, true)) << "not at its spot yet";
  boat->GetIn(rider, -1);
  EXPECT_EQ(boat->GetDriver(), rider);
  // The whole list is compared: free look has to go off after the takeover starts and before it
  // completes.
  EXPECT_EQ(rider->calls, (std::vector<std::string>{"started", "look off", "completed"}));
  EXPECT_EQ(seat.GetUseType(rider), -2);
  EXPECT_EQ(seat.GetIconUse(rider), static_cast<int>(EIconUse::NONE)) << "no icon while carrying";
  // Once he is aboard, the use moves from the seat to the vehicle: the seat answers -2 and the
  // boat offers getting out.
  EXPECT_EQ(boat->GetUseType(rider), TransportVehicle::kUseGetOut);

  boat->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(1000, 50, 2000));
  // Left is read from the new pose before he gets out, as he is placed relative to it. With up
  // along Y and forward along Z it lies along X, so he ends 300 to one side at z 2000.
  const vec3 left = boat->GetLeftVector();
  boat->GetOut(false);
  EXPECT_EQ(boat->GetDriver(), nullptr);
  const vec3 out = rider->GetWorldPosition();
  EXPECT_NEAR(out.x, 1000.0f + 300.0f * left.x, 0.01f);
  EXPECT_NEAR(out.z, 2000.0f + 300.0f * left.z, 0.01f);
  EXPECT_EQ(rider->calls.back(), "look on");

  // A pawn that cannot hand over his view is not taken.
  auto* stranger = Make<PawnArmed>("Stranger");
  // PawnArmed alone does not implement ITransportRider, so GetIn leaves the driver null.
  boat->GetIn(stranger, -1);
  EXPECT_EQ(boat->GetDriver(), nullptr);
}

TEST_F(TransportVehicleTest, ABoatDockingWithARollRightsItselfBeforeItFloats) {
  auto* boat = Make<TransportBoat>("Boat");
  boat->SetWorldPosition(vec3(0, 0, 0));
  std::vector<Navipoint*> route = Chain({{0, 0, 500}});
  route[0]->eAction = ENavipointAction::_LAND;
  boat->SetPath(route, false);
  // The action is set directly, so the boat is already docking at the first step. The roll of 0.5
  // starts above the 0.2 that the loop waits for.
  boat->m_eAction = static_cast<int>(ENavipointAction::_LAND);
  boat->m_fRoll = 0.5f;
  int steps = 0;
  // The bound of 600 steps, ten seconds, ends the loop if the roll never settles.
  while (boat->GetRoll() >= 0.2f && steps < 600) {
    boat->StepMovement(1.0f / 60.0f);
    // This also runs after the step that brings the roll below 0.2, so boarding has to wait for
    // one more step, the one taken after the loop.
    EXPECT_FALSE(boat->IsReadyForBoarding()) << "docked before the hull was upright, roll " << boat->GetRoll();
    ++steps;
  }
  ASSERT_LT(steps, 600);
  EXPECT_GT(steps, 1) << "the roll takes some steps to settle";
  boat->StepMovement(1.0f / 60.0f);
  EXPECT_TRUE(boat->IsReadyForBoarding());
  EXPECT_EQ(boat->GetAction(), static_cast<int>(ENavipointAction::_NONE));
  EXPECT_EQ(boat->GetTarget(), vec3()) << "stands still on the water";
}

TEST_F(TransportVehicleTest, AHelicopterWithoutFastRotorMeshesHasNoRotorAndTakesOffAtOnce) {
  auto* heli = Make<TransportHelicopter>("Heli");
  EXPECT_TRUE(heli->GetRotors().empty());
  heli->SetWorldPosition(vec3(0, 100, 0));
  std::vector<Navipoint*> route = Chain({{0, 100, 0}, {0, 1000, 5000}});
  route[0]->eAction = ENavipointAction::_TAKEOFF;
  heli->SetPath(route, false);
  heli->m_vPosition = vec3(0, 100, 0);
  // SetPath has taken over the action of the first navipoint, so the take-off is pending before
  // any step is made.
  EXPECT_EQ(heli->GetAction(), static_cast<int>(ENavipointAction::_TAKEOFF));
  heli->StepMovement(1.0f / 60.0f);
  EXPECT_EQ(heli->GetAction(), static_cast<int>(ENavipointAction::_NONE)) << "no rotor to wait for";
}

TEST_F(TransportVehicleTest, TakingOffWaitsOnTheGroundUntilTheRotorsAreWithinFiveOfFullSpeed) {
  auto* heli = Make<TransportHelicopter>("Heli");
  heli->aLowSpeedRotorsMeshes.push_back(Make<ModelObject>("RotorSlow"));
  heli->CreateRotors();
  EXPECT_TRUE(heli->GetRotors().empty()) << "a slow rotor mesh alone makes no rotor";
  heli->aHighSpeedRotorsMeshes.push_back(Make<ModelObject>("RotorFast"));
  heli->CreateRotors();
  ASSERT_EQ(heli->GetRotors().size(), 1u);
  // The speed is negative for the sense of rotation, hence the absolute values in the loop below.
  EXPECT_FLOAT_EQ(heli->GetRotors()[0]->GetSpeed(), -1500.0f);

  heli->SetWorldPosition(vec3(0, 100, 0));
  // The first point lies 200 above the helicopter, so a climb begun too early would show in its
  // height.
  std::vector<Navipoint*> route = Chain({{0, 300, 0}, {0, 1000, 5000}});
  route[0]->eAction = ENavipointAction::_TAKEOFF;
  heli->SetPath(route, false);
  heli->m_vPosition = vec3(0, 100, 0);
  // CreateRotors starts a rotor at full speed, so it has to be stopped here for there to be
  // anything to wait for.
  heli->SetRotorsSpeed(0.0f);
  int steps = 0;
  while (heli->GetAction() == static_cast<int>(ENavipointAction::_TAKEOFF) && steps < 60 * 20) {
    // The shortfall is taken before the step, because that is the speed StepMovement decides on.
    // UpdateRotors changes it only afterwards.
    const float deficit = std::fabs(std::fabs(heli->GetRotors()[0]->GetSpeed()) - 1500.0f);
    heli->StepMovement(1.0f / 60.0f);
    if (deficit >= 5.0f) {
      EXPECT_EQ(heli->GetAction(), static_cast<int>(ENavipointAction::_TAKEOFF)) << "took off at deficit " << deficit;
      EXPECT_NEAR(heli->GetPosition().y, 100.0f, 1e-3f) << "climbed with the rotors at " << deficit << " short";
    }
    // The rotors are spun up here, separately from the movement. Without this call the shortfall
    // would stay at 1500 and the loop would run to its 20 second limit.
    heli->UpdateRotors(1.0f / 60.0f);
    ++steps;
  }
  EXPECT_EQ(heli->GetAction(), static_cast<int>(ENavipointAction::_NONE));
  // From 0 to 1495 at 180 a second is about 8.3 s, or some 498 steps, well above the 300 asked
  // for.
  EXPECT_GT(steps, 60 * 5) << "1500 at 180 a second takes over eight seconds";
}

}  // namespace
