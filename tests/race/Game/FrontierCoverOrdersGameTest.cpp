// Calls for cover on the Frontier: a copy of the level with a small party
// of deputies on the player's side standing by the corral, and an outlaw
// among them. A deputy calling for cover has the level's advisor give a
// friend near him the order to cover him, which lasts three seconds from
// its first batch; a second call reaches a second friend; the outlaw is
// never asked; withdrawing the call takes back only the orders covering
// the caller. On the bundled level itself, a posse man calling at the ford
// has the posse's deputy cover him.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Orders/Orders.h"
#include "games/RoriRUR/Game/AI/Orders/TacticalAdvisor.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace cover_orders {

constexpr const char* kCoverLevel = "Data/Maps/Frontier/Frontier.exp";

std::string Deputy(const char* name, const char* side, float x, float z) {
  return std::string("object(\"NewAIHuman\", \"") + name + "\") {\n  parent(\"People\")\n" +
         "  enum(\"cConflictSide\", \"EConflictSide::" + side + "\")\n" +
         "  text(\"m_sMeshName\", \"frontier_townsman_human.msh\")\n  text(\"m_sSkinName\", \"waistcoat\")\n" +
         "  bool(\"bDisappearOnStart\", 0)\n  position([" + std::to_string(x) + ", 0, " + std::to_string(z) +
         "])\n  forward([0, 0, 1])\n}\n";
}

// What both sets of callers share: a body's brain, and a call for cover as
// the caller's brain sends it, sent at once in place of what it was doing.
class CoverCallFixture : public FrontierGameFixture {
 protected:
  static AIController* BrainOf(const char* name) {
    NewAI* pawn = Find<NewAI>(name);
    return pawn ? pawn->GetBrain() : nullptr;
  }
  void CallForCover(const char* name) {
    AIController* brain = BrainOf(name);
    ASSERT_NE(brain, nullptr);
    brain->ClearTasks(0);
    brain->InsertTaskAt(new TaskTeamMsg(TaskTeamMsg::kCallForCover), 0);
    brain->PerformNextTask();
    Frames(1);
  }
};

class FrontierCoverOrdersGameTest : public CoverCallFixture {
 protected:
  void SetUp() override {
    CoverCallFixture::SetUp();
    CopyBundledData();
    // West of the corral, well away from the riders and the town's people.
    std::string level = BundledDataText(kCoverLevel);
    level += Deputy("CoverCaller", "_PRO_PLAYER", 15000.0f, 36000.0f);
    level += Deputy("CoverNear", "_PRO_PLAYER", 15200.0f, 36000.0f);
    level += Deputy("CoverFar", "_PRO_PLAYER", 15000.0f, 36600.0f);
    level += Deputy("CoverOutlaw", "_COUNTER_PLAYER", 14900.0f, 36000.0f);
    level += Deputy("CoverAway", "_PRO_PLAYER", 15000.0f, 37000.0f);
    WriteDataFile(kCoverLevel, level);
    BootWithLevel("Frontier");
    Frames(60);
  }
  // Whom the character's current order covers, "none" without one.
  static std::string Covers(const char* name) {
    AIController* brain = BrainOf(name);
    auto* order = brain ? dynamic_cast<odr_CoveringFire*>(brain->GetCurrentOrder()) : nullptr;
    if (!order) return "none";
    return order->GetTarget() ? order->GetTarget()->GetName() : "nobody";
  }
  // Frames until the level's clock has moved on by `seconds` (it stands
  // through the opening).
  void GameSeconds(double seconds) {
    AIController* brain = BrainOf("CoverCaller");
    ASSERT_NE(brain, nullptr);
    const double until = brain->GetTime() + seconds;
    for (int i = 0; i < 60 * 60 && brain->GetTime() < until; ++i) Frames(1);
  }
};

TEST_F(FrontierCoverOrdersGameTest, ACallForCoverGivesTheNearestFreeFriendThreeSecondsOfCoveringFire) {
  ASSERT_NE(TacticalAdvisor::GetCurrent(), nullptr) << "the level's first brain made the advisor";
  for (const char* name : {"CoverCaller", "CoverNear", "CoverFar", "CoverOutlaw", "CoverAway"})
    ASSERT_NE(BrainOf(name), nullptr) << name;
  CallForCover("CoverCaller");
  const int near = Covers("CoverNear") == "CoverCaller" ? 1 : 0;
  const int far = Covers("CoverFar") == "CoverCaller" ? 1 : 0;
  EXPECT_EQ(near + far, 1) << "one friend within 800 takes the order";
  EXPECT_EQ(Covers("CoverOutlaw"), "none") << "an enemy is never asked";
  EXPECT_EQ(Covers("CoverAway"), "none") << "a friend 1000 away is out of the advisor's reach";
  const char* first = near ? "CoverNear" : "CoverFar";
  const char* second = near ? "CoverFar" : "CoverNear";
  const IAIScenario* scenario = BrainOf(first)->GetCurrScenario();
  ASSERT_NE(scenario, nullptr);
  EXPECT_STREQ(scenario->GetShortName(), "OdCF") << "the order outranks what he did";

  GameSeconds(1.0);
  CallForCover("CoverCaller");
  EXPECT_EQ(Covers(second), "CoverCaller") << "the first friend has his order: the next one is asked";
  EXPECT_EQ(Covers(first), "CoverCaller");

  // Three seconds from the first batch, and a check at most half a second
  // later, the first order is over; the second runs a second longer.
  GameSeconds(1.5);
  EXPECT_EQ(Covers(first), "CoverCaller") << "two and a half seconds in he still covers";
  GameSeconds(1.2);
  EXPECT_EQ(Covers(first), "none") << "the order ran out";
  EXPECT_EQ(Covers(second), "CoverCaller");
  GameSeconds(1.2);
  EXPECT_EQ(Covers(second), "none");
}

TEST_F(FrontierCoverOrdersGameTest, WithdrawingTheCallTakesBackOnlyTheOrdersCoveringTheCaller) {
  TacticalAdvisor* advisor = TacticalAdvisor::GetCurrent();
  ASSERT_NE(advisor, nullptr);
  CallForCover("CoverCaller");
  const char* covering = Covers("CoverNear") == "CoverCaller" ? "CoverNear" : "CoverFar";
  const char* other = Covers("CoverNear") == "CoverCaller" ? "CoverFar" : "CoverNear";
  ASSERT_EQ(Covers(covering), "CoverCaller");
  // The other friend covers someone else.
  BrainOf(other)->AddOrder(odr_CoveringFire::Given(Find<NewAI>("CoverAway")));
  ASSERT_EQ(Covers(other), "CoverAway");
  advisor->Notify(Find<NewAI>("CoverCaller"), TacticalAdvisor::kCoverNoLongerNeeded);
  EXPECT_EQ(Covers(covering), "none");
  EXPECT_EQ(Covers(other), "CoverAway") << "an order covering another character stays";
}

// The bundled Frontier as it is: once the level's script has called the
// posse out at the corral, one of its men calls for cover. The posse rides
// on the player's side, so its men are not neutrals held to their
// waypoints' activities. Of the three only the deputy chooses what he does
// (the leader and the tracker walk their waypoints with no choice of their
// own), so he is the friend the advisor asks, and he covers the caller until
// his order runs out.
class FrontierCoverOrdersPosseGameTest : public CoverCallFixture {
 protected:
  static odr_CoveringFire* CoverOrderOf(const char* name) {
    AIController* brain = BrainOf(name);
    return brain ? dynamic_cast<odr_CoveringFire*>(brain->GetCurrentOrder()) : nullptr;
  }
  // Every AI body of the level holding an order, with whom it covers.
  static std::map<std::string, std::string> OrdersHeld() {
    std::map<std::string, std::string> held;
    for (const auto& [name, line] : Lines("NewAI")) {
      AIController* brain = BrainOf(name.c_str());
      if (!brain || !brain->GetCurrentOrder()) continue;
      auto* order = dynamic_cast<odr_CoveringFire*>(brain->GetCurrentOrder());
      held[name] = order && order->GetTarget() ? order->GetTarget()->GetName() : "other";
    }
    return held;
  }
  static float Distance(const char* a, const char* b) {
    vec3 offset = Find<NewAI>(a)->GetWorldPosition() - Find<NewAI>(b)->GetWorldPosition();
    return offset.Length();
  }
};

TEST_F(FrontierCoverOrdersPosseGameTest, APosseMansCallForCoverAtTheFordHasTheDeputyCoverHimForThreeSecondsThenNone) {
  BootFrontier();
  // The level's script calls the posse out six seconds in and sends it to
  // the ford; the deputy goes round by the saloon and comes last.
  NewAI* deputyPawn = Find<NewAI>("PosseDeputy");
  auto* ford = Find<Waypoint>("PosseFord");
  ASSERT_TRUE(deputyPawn && ford);
  const auto atTheFord = [&](const char* name) {
    NewAI* pawn = Find<NewAI>(name);
    return pawn->GetHorizontalDistance(ford->GetWorldPosition()) < 150.0f && !pawn->GetTargetMotion().IsMoving();
  };
  // He stands still a moment as he stops at the ford, then is free: his
  // walk has closed its activity and he chooses again. Called for while his
  // walk's last task still runs, the call below would take that task's
  // place and the walk would never end.
  const auto ready = [&] {
    AIController* brain = BrainOf("PosseDeputy");
    if (!brain || !atTheFord("PosseDeputy") || !atTheFord("PosseTracker")) return false;
    const IAIScenario* scenario = brain->GetCurrScenario();
    return brain->CarriesOutOrders() && !deputyPawn->GetCurrentWaypoint() && !brain->GetCurrActivity() &&
           scenario && std::string(scenario->GetShortName()) != "EM";
  };
  for (int i = 0; i < 60 * 600 && !ready(); ++i) Frames(1);
  ASSERT_TRUE(ready()) << Lines("NewAI")["PosseDeputy"] << "\n" << Lines("NewAI")["PosseTracker"];
  AIController* deputy = BrainOf("PosseDeputy");
  ASSERT_NE(TacticalAdvisor::GetCurrent(), nullptr);
  ASSERT_TRUE(OrdersHeld().empty());
  ASSERT_LT(Distance("PosseTracker", "PosseDeputy"), 800.0f) << "the deputy is within the advisor's reach";

  // The deputy's own call finds no one in the posse to take it: the other
  // two would hold the order for ever with no choice to carry it out.
  CallForCover("PosseDeputy");
  EXPECT_EQ(CoverOrderOf("PosseLeader"), nullptr);
  EXPECT_EQ(CoverOrderOf("PosseTracker"), nullptr);

  const double called = deputy->GetTime();
  CallForCover("PosseTracker");
  odr_CoveringFire* order = CoverOrderOf("PosseDeputy");
  ASSERT_NE(order, nullptr) << Lines("NewAI")["PosseDeputy"];
  EXPECT_EQ(order->GetTarget(), Find<NewAI>("PosseTracker"));
  EXPECT_FLOAT_EQ(order->m_TimeLimit, odr_CoveringFire::kGivenTimeLimit);
  ASSERT_NE(deputy->GetCurrScenario(), nullptr);
  EXPECT_STREQ(deputy->GetCurrScenario()->GetShortName(), "OdCF") << "the order outranks what he did (side " << deputyPawn->GetConflictSide() << ")";
  EXPECT_EQ(CoverOrderOf("PosseLeader"), nullptr);
  EXPECT_EQ(CoverOrderOf("PosseTracker"), nullptr);
  // The three seconds run from the order's first batch, which comes with
  // the call.
  const float started = deputy->GetOrderTimer();
  EXPECT_GE(started, called);
  EXPECT_LT(started - called, 0.25);

  int frames = 0;
  while (CoverOrderOf("PosseDeputy") && frames++ < 60 * 10) Frames(1);
  const double held = deputy->GetTime() - started;
  EXPECT_GT(held, odr_CoveringFire::kGivenTimeLimit) << "he covers for the whole three seconds";
  EXPECT_LE(held, odr_CoveringFire::kGivenTimeLimit + 0.8) << "and ends on his next look at the clock";
  EXPECT_EQ(deputy->GetOrderCount(), 0);
  EXPECT_LT(deputy->GetOrderTimer(), 0.0f);

  // Then none: nobody covers anybody, and the deputy has left the order.
  Frames(60);
  EXPECT_TRUE(OrdersHeld().empty());
  const IAIScenario* after = deputy->GetCurrScenario();
  EXPECT_TRUE(!after || std::string(after->GetShortName()) != "OdCF");
}

TEST_F(FrontierCoverOrdersPosseGameTest, ThePossesPlainMenAreNeverAskedToCoverTheirDeputy) {
  BootFrontier();
  AIController* deputy = nullptr;
  for (int i = 0; i < 60 * 40; ++i) {
    deputy = BrainOf("PosseDeputy");
    if (deputy && deputy->CarriesOutOrders() && Has(Lines("NewAI")["PosseLeader"], "waypoint PosseFord")) break;
    Frames(1);
  }
  ASSERT_TRUE(deputy && deputy->CarriesOutOrders()) << Lines("NewAI")["PosseDeputy"];
  ASSERT_TRUE(Has(Lines("NewAI")["PosseLeader"], "waypoint PosseFord")) << "the script called the posse out";
  ASSERT_NE(TacticalAdvisor::GetCurrent(), nullptr);
  for (const char* name : {"PosseLeader", "PosseTracker"}) {
    ASSERT_NE(BrainOf(name), nullptr) << name;
    EXPECT_FALSE(BrainOf(name)->CarriesOutOrders()) << name;
    const vec3 offset = Find<NewAI>(name)->GetWorldPosition() - Find<NewAI>("PosseDeputy")->GetWorldPosition();
    ASSERT_LT(offset.Length(), 800.0f) << name << " is within the advisor's reach";
  }

  CallForCover("PosseDeputy");
  for (const char* name : {"PosseLeader", "PosseTracker"})
    EXPECT_EQ(BrainOf(name)->GetCurrentOrder(), nullptr) << name;
}

}  // namespace cover_orders
}  // namespace frontier_test
