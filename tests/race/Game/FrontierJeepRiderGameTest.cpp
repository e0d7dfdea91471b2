// The townsman by the town's jeep takes its passenger seat in the race's own
// frames: his waypoint's get-in gives his brain the jeep's free passenger
// seat, walks him to its entry batch by batch and slides him onto it; at the
// slide's end his brain seats him in the jeep, beside the carter. The slide
// keeps the body's control flags aside for its time and gives them back.
// When the jeep pulls up on the lot's east side he is sent on to his
// get-out, and steps down beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

constexpr uint32_t kSeatedCollFlags = 0x7000;

class FrontierJeepRiderGameTest : public FrontierGameFixture {
 protected:
  static NewAI* Rider() { return Find<NewAI>("JeepRider"); }
  static Jeep* TheJeep() { return Find<Jeep>("TownJeep"); }
  static AIControllerHuman* Brain() {
    NewAI* pawn = Rider();
    return pawn ? dynamic_cast<AIControllerHuman*>(pawn->GetAIControllerObject()) : nullptr;
  }
  static std::string Scenario() {
    const IAIScenario* scenario = Brain() ? Brain()->GetCurrScenario() : nullptr;
    return scenario ? scenario->GetShortName() : "";
  }
  static std::string CurrentTask() {
    Task* task = Brain() ? Brain()->GetCurrentTask() : nullptr;
    return task ? task->GetRTTI()->GetClassNameA() : "";
  }
  std::string Dump() {
    auto lines = Lines({"AIControllerHuman", "NewAIHuman", "Jeep"});
    return lines["Controller_of_JeepRider"] + "\n" + lines["JeepRider"] + "\n" + lines["TownJeep"];
  }
  static std::string BrainLine() { return Lines("AIControllerHuman")["Controller_of_JeepRider"]; }
  // Frames until he sits in the jeep (at most `seconds`); whether he does.
  bool RunUntilSeated(int seconds) {
    for (int frame = 0; frame < 600 && !Brain(); ++frame) Frames(1);
    for (int frame = 0; frame < 60 * seconds && Brain() && !Brain()->IsInVehicle(); ++frame) Frames(1);
    return Brain() && Brain()->IsInVehicle();
  }
  bool RunUntilOut(int seconds) {
    for (int frame = 0; frame < 60 * seconds && Brain()->IsInVehicle(); ++frame) Frames(1);
    return !Brain()->IsInVehicle();
  }
  // Out of the jeep: no seat of it kept for him, on his feet beside it.
  void ExpectOutBesideTheJeep() {
    EXPECT_FALSE(Brain()->IsInVehicle());
    EXPECT_EQ(Brain()->GetSeat(), nullptr);
    EXPECT_FALSE(TheJeep()->IsSeated(Rider()));
    EXPECT_EQ(TheJeep()->GetSeatOf(Rider()), nullptr) << "the seat is no longer kept for him";
    EXPECT_NE(Rider()->GetParent(), static_cast<IControlObject*>(TheJeep()));
    EXPECT_EQ(Rider()->GetSeat(), nullptr);
    EXPECT_EQ(Rider()->GetCollFlags() & kSeatedCollFlags, 0u);
    EXPECT_NE(Rider()->GetFlags() & 32u, 0u);
    EXPECT_LT((Rider()->GetWorldPosition() - TheJeep()->GetWorldPosition()).Length(), 500.0f) << Dump();
    EXPECT_TRUE(Has(Lines("Jeep")["TownJeep"], "pilot:none")) << Dump();
    EXPECT_FALSE(Has(BrainLine(), " seat ")) << BrainLine();
  }
};

TEST_F(FrontierJeepRiderGameTest, HeWalksToThePassengersEntryAndIsSeatedBesideTheCarter) {
  BootFrontier(0);
  ASSERT_NE(Rider(), nullptr);
  ASSERT_NE(TheJeep(), nullptr);
  for (int frame = 0; frame < 600 && !Brain(); ++frame) Frames(1);
  ASSERT_NE(Brain(), nullptr);
  const uint32_t flagsBefore = Rider()->GetFlags();

  bool walked = false;
  int batchesWalking = 0;
  std::string previous;
  for (int frame = 0; frame < 60 * 30 && !Brain()->InsideVehicle(); ++frame) {
    Frames(1);
    const std::string task = CurrentTask();
    if (Scenario() == "EGIO" && task == "TaskGoToPos") {
      walked = true;
      if (previous != task) ++batchesWalking;
    }
    previous = task;
  }
  ASSERT_TRUE(Brain()->InsideVehicle()) << Dump();
  EXPECT_TRUE(walked) << "he walks to the seat's entry first";
  EXPECT_GE(batchesWalking, 2) << "a walk of its own time, then the next batch's";

  SeatInfo* seat = Brain()->GetVehicleSeat();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->GetRole(), Jeep::kRolePassenger) << "he asks for the passenger's seat";
  EXPECT_EQ(seat->GetOccupant(), static_cast<Pawn*>(Rider()));
  EXPECT_TRUE(TheJeep()->IsSeated(Rider()));
  EXPECT_TRUE(TheJeep()->IsSeated(Find<IGSObject>("JeepCarter"))) << "the carter keeps the wheel";
  EXPECT_FALSE(Brain()->InsideCannon());
  EXPECT_FALSE(Brain()->IsInCar()) << "a passenger drives nothing";
  EXPECT_EQ(Rider()->GetParent(), static_cast<IControlObject*>(TheJeep()));
  EXPECT_EQ(Rider()->GetCollFlags() & kSeatedCollFlags, kSeatedCollFlags);
  EXPECT_EQ(Rider()->GetFlags() & 32u, 0u);
  EXPECT_EQ(Rider()->GetFlags() | 32u, flagsBefore | 32u) << "the slide gave the other flags back";
  EXPECT_TRUE(Has(Lines("Jeep")["TownJeep"], "pilot:JeepRider")) << Dump();

  Frames(60 * 5);
  EXPECT_TRUE(Brain()->InsideVehicle()) << "seated he stays: " << Dump();
  EXPECT_TRUE(TheJeep()->IsSeated(Rider()));
}

TEST_F(FrontierJeepRiderGameTest, TheSlideKeepsTheFlagsAsideAndASecondOneNeverSeatsHimAgain) {
  BootFrontier(0);
  for (int frame = 0; frame < 60 * 20 && !(Brain() && Brain()->GetVehicleSeat()); ++frame) Frames(1);
  ASSERT_NE(Brain(), nullptr);
  ASSERT_NE(Brain()->GetVehicleSeat(), nullptr) << "his get-in gave him his seat: " << Dump();
  ASSERT_FALSE(Brain()->InsideVehicle());
  SeatInfo* seat = Brain()->GetVehicleSeat();
  Rider()->SetFlag(TaskGetInOut::kClearedFlags);
  const uint32_t flags = Rider()->GetFlags();
  const vec3 start = Rider()->GetWorldPosition();

  auto* slide = new TaskGetInOut();
  ASSERT_NE(slide, nullptr);
  slide->SetOwner(Rider());
  slide->Perform();
  EXPECT_EQ(Rider()->GetFlags() & TaskGetInOut::kClearedFlags, 0u) << "cleared on the way to a vehicle's seat";
  // The jeep's model marks no seat point for the body's own: the body is not
  // slid there, it is put 80 under the seat when the slide stops.
  slide->Update();
  EXPECT_EQ(Rider()->GetWorldPosition(), start);
  const vec3 seatPoint = seat->GetSeatPosition();
  slide->Stop();
  delete slide;
  EXPECT_EQ(Rider()->GetFlags() & ~32u, flags & ~32u) << "given back at the stop";
  ASSERT_TRUE(Brain()->InsideVehicle()) << "the stop seats him";
  EXPECT_EQ(seat->GetOccupant(), static_cast<Pawn*>(Rider()));

  // Already inside: the next slide puts him where it aims, and nothing seats
  // him a second time (a new seating would put him back on the seat).
  auto* again = new TaskGetInOut();
  ASSERT_NE(again, nullptr);
  again->SetOwner(Rider());
  again->Perform();
  const vec3 aim = again->GetDestination();
  EXPECT_NEAR(aim.x, seatPoint.x, 0.01f);
  EXPECT_NEAR(aim.y, seatPoint.y - TaskGetInOut::kNoSeatPointDrop, 0.01f);
  EXPECT_NEAR(aim.z, seatPoint.z, 0.01f);
  again->Stop();
  delete again;
  EXPECT_LT((Rider()->GetWorldPosition() - aim).Length(), 0.01f);
  EXPECT_TRUE(Brain()->InsideVehicle());
}

// The seat his brain holds shows in its line while he sits; he rides up
// the lot, and when the jeep pulls up his get-out takes him off the seat
// and puts him down beside it, the carter still at the wheel.
TEST_F(FrontierJeepRiderGameTest, HeRidesUpTheLotAndGetsOutWhenTheJeepPullsUp) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  EXPECT_TRUE(Has(BrainLine(), " in-vehicle seat TownJeep/passenger")) << BrainLine();
  const vec3 boarded = TheJeep()->GetWorldPosition();

  ASSERT_TRUE(RunUntilOut(90)) << Dump();
  EXPECT_GT((TheJeep()->GetWorldPosition() - boarded).Length(), 3000.0f) << "he rode up the lot first: " << Dump();
  ExpectOutBesideTheJeep();
  EXPECT_TRUE(Has(Lines("Jeep")["TownJeep"], "driver:JeepCarter")) << "the carter keeps the wheel";
  EXPECT_EQ(Brain()->GetDrivenVehicle(), nullptr);

  Frames(60 * 5);
  EXPECT_FALSE(Brain()->IsInVehicle()) << "out he stays: " << Dump();
  EXPECT_EQ(Brain()->GetSeat(), nullptr);
}

// A seat given with a delay is left that many seconds after it was given;
// no delay, or a negative one, never gets him out.
TEST_F(FrontierJeepRiderGameTest, ASeatGivenWithADelayIsLeftThatLateAndWithoutOneNever) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  Brain()->GotOut();
  ExpectOutBesideTheJeep();
  for (const float delay : {-1.0f, 0.0f, 3.0f}) {
    SCOPED_TRACE(delay);
    Brain()->SetVehicleSeat(TheJeep(), Jeep::kRolePassenger, delay);
    ASSERT_NE(Brain()->GetSeat(), nullptr);
    EXPECT_EQ(Brain()->GetSeat()->GetReserver(), static_cast<Pawn*>(Rider()));
    Brain()->OnGotIn();
    ASSERT_TRUE(Brain()->IsInVehicle());
    EXPECT_TRUE(TheJeep()->IsSeated(Rider()));
    Frames(60 * 5 / 2);
    EXPECT_TRUE(Brain()->IsInVehicle()) << "not before his time";
    // His chain still ends at the get-in, which seats him again soon after:
    // the get-out is caught on its own frame.
    bool gotOut = false;
    for (int frame = 0; frame < 60 && !gotOut; ++frame) {
      Frames(1);
      gotOut = !Brain()->IsInVehicle();
    }
    EXPECT_EQ(gotOut, delay > 0.0f) << Dump();
    if (gotOut) {
      ExpectOutBesideTheJeep();
    } else {
      Brain()->GotOut();
    }
  }
}

// A body the jeep holds keeps his seat whatever he asks again; another finds
// both seats taken and gets none, and nothing is set to get him out; a
// brain with no seat that gets out only drops its vehicle flags.
TEST_F(FrontierJeepRiderGameTest, TakenSeatsGiveNoSeatAndAGetOutWithoutOneOnlyClearsTheFlags) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  SeatInfo* seat = Brain()->GetSeat();
  ASSERT_NE(seat, nullptr);
  Brain()->SetVehicleSeat(TheJeep(), Jeep::kRoleDriver, 1.0f);
  EXPECT_EQ(Brain()->GetSeat(), seat) << "already his: the seat he holds stays";
  EXPECT_EQ(seat->GetOccupant(), static_cast<Pawn*>(Rider()));
  EXPECT_TRUE(TheJeep()->IsOwnObject(TheJeep()));
  EXPECT_FALSE(TheJeep()->IsOwnObject(Rider()));

  NewAI* other = Find<NewAI>("Bartender");
  AIControllerHuman* otherBrain = HumanBrainOf("Bartender");
  ASSERT_NE(otherBrain, nullptr);
  otherBrain->SetOnStationaryGun(true);
  otherBrain->SetVehicleSeat(TheJeep(), Jeep::kAnyRole, 1.0f);
  EXPECT_EQ(otherBrain->GetSeat(), nullptr) << "both seats are taken";
  EXPECT_EQ(TheJeep()->GetSeatOf(other), nullptr);
  Frames(60 * 2);
  EXPECT_TRUE(Brain()->IsInVehicle()) << "the second ask set nothing to get him out: " << Dump();
  EXPECT_TRUE(otherBrain->IsOnStationaryGun()) << "nor him: no get-out ran";

  const uint32_t flags = other->GetFlags();
  const uint32_t collFlags = other->GetCollFlags();
  IControlObject* parent = other->GetParent();
  otherBrain->GotOut();
  EXPECT_FALSE(otherBrain->IsOnStationaryGun());
  EXPECT_FALSE(otherBrain->IsInVehicle());
  EXPECT_EQ(other->GetFlags(), flags);
  EXPECT_EQ(other->GetCollFlags(), collFlags);
  EXPECT_EQ(other->GetParent(), parent);
  EXPECT_TRUE(Brain()->IsInVehicle()) << "the rider sits on";
}

// The level's own get-out (the jeep's, as its action asks it) takes him out
// of the jeep in his brain too.
TEST_F(FrontierJeepRiderGameTest, TheLevelsGetOutTakesHimOutOfTheJeepInHisBrainToo) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  ASSERT_NE(TheJeep()->GetSeatOf(Rider()), nullptr);
  auto* vehicle = dynamic_cast<IGetInOutVehicle*>(TheJeep());
  ASSERT_NE(vehicle, nullptr);
  vehicle->GetOut(Rider());
  ExpectOutBesideTheJeep();
}

// Saved while he sits, the loaded brain finds its seat again on the jeep and
// gets out of it when the jeep pulls up.
TEST_F(FrontierJeepRiderGameTest, ASaveWhileHeSitsLoadsWithHisSeatAndHeStillGetsOut) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  const std::vector<uint8_t> bytes = SaveToBytes("jeep_rider_seated");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("jeep_rider_seated", bytes));
  for (int frame = 0; frame < 10 && !Brain(); ++frame) Frames(1);
  ASSERT_NE(Brain(), nullptr);
  EXPECT_TRUE(Brain()->IsInVehicle());
  ASSERT_NE(Brain()->GetSeat(), nullptr) << Dump();
  EXPECT_EQ(Brain()->GetSeat()->GetRole(), Jeep::kRolePassenger);
  EXPECT_EQ(Brain()->GetSeat(), TheJeep()->GetSeatOf(Rider()));
  EXPECT_TRUE(Has(BrainLine(), " seat TownJeep/passenger")) << BrainLine();
  ASSERT_TRUE(RunUntilOut(90)) << Dump();
  ExpectOutBesideTheJeep();
}

// What a driven vehicle hears from its driver's brain: where to head for at
// his waypoint, that he reached it (not once he is dead), and that his wait
// is over (also then), in that order.
class DrivenDouble : public GameObject, public IDrivenVehicle {
 public:
  static CRTTIGameScript<DrivenDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<DrivenDouble>(s_RTTI).Interface(IDrivenVehicle::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetWaypointTarget(IWaypoint* waypoint, IGSObject* passenger) override {
    askedAt = waypoint;
    askedFor = passenger;
    return target;
  }
  void OnWaypointReached() override { calls.push_back("reached"); }
  void OnWaitDone() override { calls.push_back("wait-done"); }
  void ResumeAfterWait() override { calls.push_back("resume"); }
  IWaypoint* askedAt = nullptr;
  IGSObject* askedFor = nullptr;
  IGSObject* target = nullptr;
  std::vector<std::string> calls;
};
CRTTIGameScript<DrivenDouble> DrivenDouble::s_RTTI("DrivenDouble", 0x2FA71, &DrivenDouble::RegisterFields,
                                                   &GameObject::s_RTTI);

TEST_F(FrontierJeepRiderGameTest, ADrivenVehicleHearsItsDriversWaypointsAndWaits) {
  BootFrontier(0);
  ASSERT_TRUE(RunUntilSeated(30)) << Dump();
  EXPECT_EQ(Brain()->GetVehicleWaypointTarget(), nullptr) << "nothing to ask without a driven vehicle";
  auto* driven = dynamic_cast<DrivenDouble*>(Module()->CreateObjectUncreated(&DrivenDouble::s_RTTI, "Buckboard"));
  ASSERT_NE(driven, nullptr);
  driven->CompleteCreation(true);
  driven->target = TheJeep();
  Brain()->SetDrivenVehicle(driven);
  EXPECT_EQ(Brain()->GetDrivenVehicle(), static_cast<IDrivenVehicle*>(driven));
  EXPECT_TRUE(Has(BrainLine(), " driven Buckboard")) << BrainLine();

  EXPECT_EQ(Brain()->GetVehicleWaypointTarget(), static_cast<IGSObject*>(TheJeep()));
  EXPECT_EQ(driven->askedAt, Find<IWaypoint>("JeepRiderSeat"));
  EXPECT_EQ(driven->askedFor, static_cast<IGSObject*>(Rider()));
  Brain()->OnVehicleReachedWaypoint();
  Brain()->OnVehicleWaitDone();
  EXPECT_EQ(driven->calls, (std::vector<std::string>{"reached", "wait-done", "resume"}));

  driven->calls.clear();
  Rider()->MovieDie();
  Frames(2);
  ASSERT_TRUE(Brain()->IsDead());
  Brain()->OnVehicleReachedWaypoint();
  Brain()->OnVehicleWaitDone();
  EXPECT_EQ(driven->calls, (std::vector<std::string>{"wait-done", "resume"})) << "a dead driver reaches nothing";
}

}  // namespace
}  // namespace frontier_test
