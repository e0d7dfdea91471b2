// The Frontier's posse booted as the program boots it: three townsmen of one
// AI group waiting hidden at the corral with the ford as their first
// waypoint. A copy of the level with a script of its own shows them, freezes
// them and shoots the group down, read through the world dump; the last
// death runs the group's lists once. The bundled FrontierPosseTest freezes
// and shoots it on its road on the word of a sensor the player's quad
// crosses on its first lap, ridden by its recording. The bundled level's own
// script calls the posse out and sends it to the ford. Then the group's
// answers on the running level and its save into a fresh game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {

// Counts the times a group's list ran it.
class PosseCountingAction : public Action {
 public:
  static CRTTIGameScript<PosseCountingAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<PosseCountingAction> PosseCountingAction::s_RTTI("PosseCountingAction", 0x2F8E1, &NoRTTIFields,
                                                                 &Action::s_RTTI);

namespace {

constexpr const char* kLevel = "Data/Maps/Frontier/Frontier.exp";
constexpr const char* kMembers[] = {"PosseLeader", "PosseTracker", "PosseDeputy"};
// The two who make straight for the ford; the deputy goes by the saloon.
constexpr const char* kRiders[] = {"PosseLeader", "PosseTracker"};

// The level script of the posse's own copy of the Frontier: a little after
// the level's scripts start the posse comes out, two seconds later it
// freezes, two more and a volley brings the whole group down. Each of the
// group's lists also runs a counter.
constexpr const char* kPosseScript = R"(
object("PosseCountingAction", "PosseSingleCount")
object("PosseCountingAction", "PosseAllCount")
object("act_Wait", "PosseTestHold") {
  float("fDelay", 1)
}
object("act_Appear", "PosseTestShow") {
  ref("cTarget", "Posse")
  enum("cType", "EAppear::_APPEAR")
}
object("act_Wait", "PosseTestFreezeHold") {
  float("fDelay", 2)
}
object("act_Freeze", "PosseTestFreeze") {
  ref("cTarget", "Posse")
  enum("cType", "EFreeze::_FREEZE")
}
object("act_Wait", "PosseTestVolleyHold") {
  float("fDelay", 2)
}
object("act_Damage", "PosseTestVolley") {
  ref("cGroup", "Posse")
  float("fDamage", 1000)
  enum("cDamageType", "EDamageType::BULLET")
}
object("Trigger", "PosseTestScript") {
  ref("aActions", "PosseTestHold")
  ref("aActions", "PosseTestShow")
  ref("aActions", "PosseTestFreezeHold")
  ref("aActions", "PosseTestFreeze")
  ref("aActions", "PosseTestVolleyHold")
  ref("aActions", "PosseTestVolley")
}
)";

class FrontierPosseGameTest : public FrontierGameFixture {
 protected:
  // The posse's copy of the Frontier, booted.
  void BootPosseCopy() {
    CopyBundledData();
    std::string level = BundledDataText(kLevel);
    const std::string hint = "  ref(\"aOnDie\", \"PosseDownHint\")\n";
    const size_t at = level.find(hint);
    ASSERT_NE(at, std::string::npos);
    level.insert(at + hint.size(),
                 "  ref(\"aOnDie\", \"PosseAllCount\")\n  ref(\"aOnSingleMemberDie\", \"PosseSingleCount\")\n");
    WriteDataFile(kLevel, level + kPosseScript);
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // Frames until the posse's line holds the text; false after `limit`.
  bool StepUntilGroupSays(const char* text, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (Has(Lines("AIGroup")["Posse"], text)) return true;
      Frames(1);
    }
    return Has(Lines("AIGroup")["Posse"], text);
  }
  static int HiddenMembers() {
    int hidden = 0;
    auto lines = Lines("NewAI");
    for (const char* name : kMembers) hidden += Has(lines[name], " hidden ") ? 1 : 0;
    return hidden;
  }
};

TEST_F(FrontierPosseGameTest, ThePosseWaitsHiddenAtTheCorralWithTheFordAsItsFirstWaypoint) {
  BootFrontier(30);
  auto* posse = Find<AIGroup>("Posse");
  ASSERT_NE(posse, nullptr);
  const std::string line = Lines("AIGroup")["Posse"];
  EXPECT_TRUE(Has(line, "members 3 [PosseLeader,PosseTracker,PosseDeputy] dead 0")) << line;
  EXPECT_FALSE(Has(line, "all dead")) << line;
  EXPECT_TRUE(Has(line, "pos=(22700.0,0.0,32700.0)")) << "the group stands amid its members: " << line;
  EXPECT_EQ(HiddenMembers(), 3) << "their group starts them hidden";
  auto lines = Lines("NewAI");
  for (const char* name : kMembers) {
    EXPECT_TRUE(Has(lines[name], "waypoint StreetFord")) << lines[name];
    auto* member = Find<NewAI>(name);
    ASSERT_NE(member, nullptr) << name;
    EXPECT_EQ(member->GetAIGroup(), posse) << name;
  }
  EXPECT_EQ(Find<NewAI>("Sheriff")->GetAIGroup(), nullptr) << "a townsman of no group";
  EXPECT_TRUE(Has(lines["Sheriff"], "waypoint PatrolSheriff")) << "his own waypoint is his";
  // The level script finds the group through the faces it looks for.
  EXPECT_EQ(dynamic_cast<IAIGroup*>(static_cast<IGSObject*>(posse))->GetMemberCount(), 3);
  EXPECT_EQ(dynamic_cast<IObjCount*>(static_cast<IGSObject*>(posse))->GetDeadCount(), 0);
  EXPECT_TRUE(AIGroup::s_RTTI.IsImplementingInterface(&IGroup::s_RTTI));
  EXPECT_TRUE(AIGroup::s_RTTI.IsImplementingInterface(&IFreezable::s_RTTI));
  EXPECT_TRUE(AIGroup::s_RTTI.IsImplementingInterface(&IAIGroup::s_RTTI));
}

TEST_F(FrontierPosseGameTest, TheScriptShowsFreezesAndShootsThePosseAndTheLastDeathRunsBothListsOnce) {
  BootPosseCopy();
  Frames(30);
  EXPECT_EQ(HiddenMembers(), 3) << "hidden at frame 30";
  ASSERT_TRUE(StepUntilGroupSays("members 3", 1));
  int frames = 0;
  while (HiddenMembers() > 0 && frames++ < 1800) Frames(1);
  ASSERT_EQ(HiddenMembers(), 0) << "act_Appear on the group shows every member";
  ASSERT_TRUE(StepUntilGroupSays(", frozen", 300)) << Lines("AIGroup")["Posse"];
  auto lines = Lines("NewAI");
  for (const char* name : kMembers) EXPECT_TRUE(Has(lines[name], " frozen ")) << lines[name];
  ASSERT_TRUE(StepUntilGroupSays("dead 3, frozen, all dead", 300)) << Lines("AIGroup")["Posse"];
  auto* single = Find<PosseCountingAction>("PosseSingleCount");
  auto* all = Find<PosseCountingAction>("PosseAllCount");
  ASSERT_TRUE(single && all);
  EXPECT_EQ(single->runs, 3) << "one run for each member's death";
  EXPECT_EQ(all->runs, 1) << "the last death runs aOnDie once";
  auto* posse = Find<AIGroup>("Posse");
  EXPECT_TRUE(posse->IsDestroyed());
  EXPECT_TRUE(posse->IsDead());
  qrv::vector<IDestroyTarget*> standing;
  EXPECT_TRUE(posse->GetTargets(&standing));
  EXPECT_EQ(standing.size(), 0u) << "a fallen group offers no target";
  // The bundled list ends in the hint, which the race's mode shows once it
  // carries a hint manager.
  ASSERT_EQ(posse->aOnDie.size(), 2u);
  EXPECT_STREQ(posse->aOnDie[0]->GetName(), "PosseDownHint");

  // After all-dead no list runs again, even for a member's second death.
  posse->OnMemberDied(Find<NewAI>("PosseLeader"));
  Frames(5);
  EXPECT_EQ(single->runs, 3);
  EXPECT_EQ(all->runs, 1);
}

TEST_F(FrontierPosseGameTest, TheBundledPosseTestStopsThePosseOnItsRoadAsThePlayerRidesIntoMainStreetAndBringsItDown) {
  levelSwitch = " -input=Data/Recordings/FrontierPosseTest.rec -play -level";
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierPosseTest"), nullptr);
  auto toFrame = [this](int frame) { Frames(frame - static_cast<int>(engine::FrameLoop().GetFrameCount())); };
  toFrame(30);
  EXPECT_EQ(HiddenMembers(), 3) << "hidden at frame 30";
  // The Frontier's own script has sent the posse off to the ford by the
  // time the recording's quad reaches the sensor across the foot of Main
  // Street, a little after frame 800.
  toFrame(780);
  EXPECT_EQ(HiddenMembers(), 0);
  auto lines = Lines("NewAI");
  for (const char* name : kRiders) EXPECT_TRUE(Has(lines[name], " waypoint PosseFord ")) << lines[name];
  EXPECT_TRUE(Has(lines["PosseDeputy"], " waypoint PosseSaloonDoor ")) << lines["PosseDeputy"];
  EXPECT_FALSE(Has(Lines("AIGroup")["Posse"], ", frozen")) << Lines("AIGroup")["Posse"];
  const vec3 before = Find<NewAI>("PosseLeader")->GetWorldPosition();
  toFrame(900);
  EXPECT_TRUE(Has(Lines("AIGroup")["Posse"], "dead 0, frozen")) << "stopped by the sensor: " << Lines("AIGroup")["Posse"];
  const vec3 stopped = Find<NewAI>("PosseLeader")->GetWorldPosition();
  toFrame(960);
  EXPECT_EQ(Find<NewAI>("PosseLeader")->GetWorldPosition(), stopped) << "frozen on his road";
  EXPECT_LT(stopped.x, before.x) << "he had walked on west until then";
  toFrame(1500);
  const std::string line = Lines("AIGroup")["Posse"];
  EXPECT_TRUE(Has(line, "members 3 [PosseLeader,PosseTracker,PosseDeputy] dead 3, frozen, all dead")) << line;
}

TEST_F(FrontierPosseGameTest, TheGroupForwardsToItsMembersAndANonMembersDeathRunsNothing) {
  BootPosseCopy();
  Frames(30);
  auto* posse = Find<AIGroup>("Posse");
  auto* leader = Find<NewAI>("PosseLeader");
  ASSERT_TRUE(posse && leader);
  auto* single = Find<PosseCountingAction>("PosseSingleCount");

  // A death outside the group runs nothing of it.
  posse->OnMemberDied(Find<NewAI>("Sheriff"));
  EXPECT_EQ(single->runs, 0);

  qrv::vector<IControlObject*> members;
  EXPECT_FALSE(posse->GetMembers(nullptr));
  EXPECT_TRUE(posse->GetMembers(&members));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0], static_cast<IControlObject*>(leader));
  EXPECT_FALSE(posse->GetTargets(nullptr));

  posse->SetTeleportDisabled(true);
  posse->SetDamageThreshold(40.0f);
  for (const char* name : kMembers) {
    EXPECT_TRUE(Find<NewAI>(name)->IsTeleportDisabled()) << name;
    EXPECT_EQ(Find<NewAI>(name)->GetDamageThreshold(), 40.0f) << name;
  }
  // Frozen only once every member is.
  leader->Freeze();
  EXPECT_FALSE(posse->IsFrozen());
  posse->Freeze();
  EXPECT_TRUE(posse->IsFrozen());
  posse->Unfreeze();
  EXPECT_FALSE(posse->IsFrozen());

  // A waypoint the script hands the group reaches the living members only.
  auto* bend = Find<IGSObject>("StreetRiverBank");
  auto* corral = dynamic_cast<IWaypoint*>(Find<IGSObject>("StreetCorral"));
  ASSERT_TRUE(bend && corral);
  Find<NewAI>("PosseDeputy")->Die();
  EXPECT_EQ(single->runs, 1);
  EXPECT_EQ(posse->GetDeadCount(), 1);
  posse->OverwriteWaypoint(corral);
  EXPECT_EQ(leader->GetCurrentWaypoint(), corral);
  EXPECT_NE(Find<NewAI>("PosseDeputy")->GetCurrentWaypoint(), corral) << "a dead member keeps his";

  // An empty group is neither frozen nor destroyed.
  auto* empty = dynamic_cast<AIGroup*>(
      engine::ObjectManager().CreateObjectByClassName("AIGroup", "EmptyPosse"));
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->IsFrozen());
  EXPECT_FALSE(empty->IsDestroyed());
  EXPECT_EQ(empty->GetCount(), 0);
  empty->OnMemberDied(leader);
  engine::ObjectManager().DeleteObject(empty);
}

// The bundled level's own script: the posse stays hidden (its deputy out,
// frozen at the corral) until the script calls the group out, lets it go and
// sends it to the ford; each member walks there and stops.
TEST_F(FrontierPosseGameTest, TheLevelScriptCallsThePosseOutAndSendsItFromTheCorralToTheFord) {
  BootFrontier(30);
  auto* ford = Find<Waypoint>("PosseFord");
  ASSERT_NE(ford, nullptr);
  std::vector<vec3> corral;
  for (const char* name : kMembers) corral.push_back(Find<NewAI>(name)->GetWorldPosition());
  NewAI* deputy = Find<NewAI>("PosseDeputy");
  bool deputyWaitedFrozen = false;
  int frames = 0;
  while (HiddenMembers() > 0 && frames++ < 60 * 20) {
    Frames(1);
    if (HiddenMembers() == 2 && !Has(Lines("NewAI")["PosseDeputy"], " hidden "))
      deputyWaitedFrozen = deputyWaitedFrozen || deputy->IsFrozen();
  }
  ASSERT_EQ(HiddenMembers(), 0) << "the script calls the whole group out";
  EXPECT_TRUE(deputyWaitedFrozen) << "the deputy out first, frozen at the corral";
  auto lines = Lines("NewAI");
  for (size_t i = 0; i < 3; ++i)
    EXPECT_LT((Find<NewAI>(kMembers[i])->GetWorldPosition() - corral[i]).Length(), 50.0f) << lines[kMembers[i]];
  Frames(30);
  EXPECT_FALSE(Has(Lines("AIGroup")["Posse"], "frozen")) << Lines("AIGroup")["Posse"];
  for (const char* name : kMembers) EXPECT_FALSE(Find<NewAI>(name)->IsFrozen()) << name;
  for (const char* name : kRiders)
    EXPECT_EQ(Find<NewAI>(name)->GetCurrentWaypoint(), static_cast<IWaypoint*>(ford)) << name << ": sent straight to the ford";
  // Half a minute on they are on their way, each well west of the corral.
  Frames(1800);
  lines = Lines("NewAI");
  for (size_t i = 0; i < 2; ++i) {
    const vec3 at = Find<NewAI>(kRiders[i])->GetWorldPosition();
    EXPECT_LT(at.x, corral[i].x - 3000.0f) << lines[kRiders[i]];
    EXPECT_GT(at.x, ford->GetWorldPosition().x + 3000.0f) << lines[kRiders[i]];
    EXPECT_TRUE(Has(lines[kRiders[i]], " destination (-4500.0,0.0,28400.0)")) << lines[kRiders[i]];
  }
  // The ford lies near three hundred metres off at a walk: there by about
  // three minutes into the level, each stopped within the waypoint's radius.
  Frames(9000);
  lines = Lines("NewAI");
  for (const char* name : kRiders) {
    NewAI* member = Find<NewAI>(name);
    EXPECT_LT(member->GetHorizontalDistance(ford->GetWorldPosition()), 150.0f) << lines[name];
    EXPECT_FALSE(member->GetTargetMotion().IsMoving()) << lines[name];
    EXPECT_FALSE(member->IsDead()) << lines[name];
  }
  EXPECT_TRUE(Has(Lines("AIGroup")["Posse"], "dead 0")) << Lines("AIGroup")["Posse"];
}

// Its deputy, the group's last member, breaks away as the posse sets off:
// his own waypoint by the saloon's door has him kick it in when he gets
// there, and then it hands him on to the ford after the others.
TEST_F(FrontierPosseGameTest, ThePossesDeputyKicksTheSaloonsDoorInOnHisWayAndRunsOnToTheFord) {
  BootFrontier(30);
  auto* deputy = Find<NewAI>("PosseDeputy");
  auto* door = Find<DoorRequiredUse>("SaloonDoor");
  auto* byTheDoor = Find<Waypoint>("PosseSaloonDoor");
  auto* ford = Find<Waypoint>("PosseFord");
  ASSERT_TRUE(deputy && door && byTheDoor && ford);
  const auto brain = [] { return Lines("AIControllerHuman")["Controller_of_PosseDeputy"]; };
  const auto doorLine = [] { return Lines("DoorRequiredUse")["SaloonDoor"]; };
  const auto stepUntil = [this](int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  };

  ASSERT_TRUE(stepUntil(60 * 20, [&] { return deputy->GetCurrentWaypoint() == byTheDoor; })) << brain();
  EXPECT_TRUE(Has(brain(), " scenario EM ")) << "he runs there as the others run to the ford: " << brain();
  EXPECT_EQ(Find<NewAI>("PosseLeader")->GetCurrentWaypoint(), static_cast<IWaypoint*>(ford));

  // At the door his waypoint's behaviour takes over, the door still shut.
  ASSERT_TRUE(stepUntil(60 * 180, [&] { return Has(brain(), " scenario EKDO "); })) << brain();
  EXPECT_TRUE(Has(brain(), " activity bhv_KickDoorOut ")) << brain();
  EXPECT_TRUE(Has(brain(), " waypoint PosseSaloonDoor ")) << brain();
  EXPECT_LT(deputy->GetHorizontalDistance(byTheDoor->GetWorldPosition()), 150.0f);
  EXPECT_TRUE(Has(doorLine(), " door=6 closed")) << doorLine();

  // His kick swings it in while he stands at it, and then he is off.
  ASSERT_TRUE(stepUntil(60 * 10, [&] { return door->GetDoorState() == DoorRequiredUse::STATE_OPENING_CW; }))
      << doorLine() << "\n" << brain();
  EXPECT_TRUE(Has(brain(), " scenario EKDO ")) << brain();
  EXPECT_LT(deputy->GetHorizontalDistance(door->GetWorldPosition()), 150.0f);
  ASSERT_TRUE(stepUntil(60 * 2, [&] { return deputy->GetCurrentWaypoint() == ford; })) << brain();
  EXPECT_TRUE(stepUntil(60 * 4, [&] { return door->GetDoorState() == DoorRequiredUse::STATE_OPEN; })) << doorLine();
  EXPECT_TRUE(Has(brain(), " scenario EM ")) << brain();
  EXPECT_TRUE(Has(Lines("NewAI")["PosseDeputy"], " destination (-4500.0,0.0,28400.0)")) << Lines("NewAI")["PosseDeputy"];

  // The long way round brings him to the ford some minutes after the others.
  ASSERT_TRUE(stepUntil(60 * 360, [&] {
    return deputy->GetHorizontalDistance(ford->GetWorldPosition()) < 150.0f && !deputy->GetTargetMotion().IsMoving();
  })) << Lines("NewAI")["PosseDeputy"];
  EXPECT_FALSE(deputy->IsDead());
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["SaloonDoor"], " door=6 closed")) << "shut again by itself";
}

TEST_F(FrontierPosseGameTest, AFallenPosseComesBackFromASaveAllDeadWithItsMembers) {
  BootFrontier(30);
  for (const char* name : kMembers) Find<NewAI>(name)->Die();
  Frames(5);
  ASSERT_TRUE(Find<AIGroup>("Posse")->IsAllDead());
  const std::vector<uint8_t> bytes = SaveToBytes("posse");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("posse", bytes));
  auto* posse = Find<AIGroup>("Posse");
  ASSERT_NE(posse, nullptr);
  EXPECT_TRUE(posse->IsAllDead());
  EXPECT_EQ(posse->GetDeadCount(), 3);
  const std::string loaded = Lines("AIGroup")["Posse"];
  EXPECT_TRUE(Has(loaded, "members 3 [PosseLeader,PosseTracker,PosseDeputy] dead 3, all dead")) << loaded;
  for (const char* name : kMembers) EXPECT_EQ(Find<NewAI>(name)->GetAIGroup(), posse) << name;
}

}  // namespace
}  // namespace frontier_test
