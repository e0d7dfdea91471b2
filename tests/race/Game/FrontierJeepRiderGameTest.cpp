// The townsman by the town's jeep takes its passenger seat in the race's own
// frames: his waypoint's get-in gives his brain the jeep's free passenger
// seat, walks him to its entry batch by batch and slides him onto it; at the
// slide's end his brain seats him in the jeep, beside the carter. The slide
// keeps the body's control flags aside for its time and gives them back.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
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

}  // namespace
}  // namespace frontier_test
