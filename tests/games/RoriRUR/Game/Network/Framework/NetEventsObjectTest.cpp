// The events object on its own level: the visibility it keeps through a
// save, its execute count and the team actions of its death.

#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "scripting/LevelScript/Action.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Counts the times a list ran it.
class NetCountingAction : public Action {
 public:
  static CRTTIGameScript<NetCountingAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
// The parent given here is Action's type information, which lets MakeAction create this class
// through the level like a game action.
CRTTIGameScript<NetCountingAction> NetCountingAction::s_RTTI("EventsTestCountingAction", 0x2FB60, &NoRTTIFields,
                                                       &Action::s_RTTI);

// A player that uses whatever it is pointed at.
class EventsTestUser : public TriggerObject, public IUsingActor {
 public:
  // Stands in for a player on both sides of the network test. BeginUsing only records the object,
  // so a null used pointer afterwards means that no use ever began.
  static CRTTIGameScript<EventsTestUser> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Accepting every object removes the player as a possible reason for a refused use; what is left
  // is the decision of the events object.
  bool AcceptsUseOf(TriggerObject*, int) override { return true; }
  void BeginUsing(TriggerObject* object) override { used = object; }
  TriggerObject* GetUsedObject() const override { return used; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override { used = nullptr; }
  void ExecuteStep(TriggerObject*, ExecutionInfo*) override {}
  TriggerObject* used = nullptr;
};
CRTTIGameScript<EventsTestUser> EventsTestUser::s_RTTI("EventsTestUser", 0x2FB62, &NoRTTIFields,
                                                       &TriggerObject::s_RTTI);

class NetEventsObjectTest : public SaveTest {
 protected:
  NetEventsObject* MakeEvents(const char* name) { return Make<NetEventsObject>(name); }
  // MakeLevel has to run first, because the action is created inside the current level. The cast
  // gives null if the level returns another type.
  NetCountingAction* MakeAction(const char* name) {
    return dynamic_cast<NetCountingAction*>(level->CreateObject(&NetCountingAction::s_RTTI, true, name));
  }
};

TEST_F(NetEventsObjectTest, AHiddenObjectComesBackHiddenIntoAFreshlyLoadedLevel) {
  MakeLevel();
  NetEventsObject* crate = MakeEvents("Crate");
  // Only the ID is kept across the unload, since the pointer to the crate is dead after it. The
  // object made later under the same name is expected to have the same ID.
  const int id = crate->GetID();
  crate->Disappear(nullptr);
  ASSERT_FALSE(crate->m_Visible);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  engine::UnloadLevel(level);
  level = nullptr;
  MakeLevel();
  NetEventsObject* fresh = MakeEvents("Crate");
  // Without this check the final one would prove nothing, as an object that starts hidden would
  // pass even if the load ignored the image.
  ASSERT_TRUE(fresh->m_Visible) << "the level data says visible";
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // Looked up again by ID after the load, so the checks do not depend on the load having kept the
  // object behind the earlier pointer.
  auto* loaded = dynamic_cast<NetEventsObject*>(level->GetObjectByID(id));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->m_Visible);
  EXPECT_FALSE(loaded->IsRenderingEnabled()) << "the load applies what it read";
  // repl_Visible still holds true while m_Visible is false; this difference is what makes the next
  // replication send the state.
  EXPECT_TRUE(loaded->repl_Visible) << "the next replication sends the state anew";
  EXPECT_EQ(loaded->GetSequenceName(), "idle");
}

TEST_F(NetEventsObjectTest, TheExecuteActionsNeedAtLeastTwoExecutionsLeft) {
  MakeLevel();
  NetEventsObject* crate = MakeEvents("Crate");
  NetCountingAction* action = MakeAction("Count");
  crate->aOnExecute.push_back(action);
  const struct {
    int times;
    int runs;
    int left;
  } cases[] = {{1, 0, 0}, {0, 0, 0}, {2, 1, 0}, {3, 1, 1}, {-1, 1, -1}};
  for (const auto& c : cases) {
    action->runs = 0;
    crate->nOnExecuteTimes = c.times;
    crate->RunOnExecute(nullptr);
    EXPECT_EQ(action->runs, c.runs) << c.times;
    EXPECT_EQ(crate->nOnExecuteTimes, c.left) << c.times;
  }
}

TEST_F(NetEventsObjectTest, DeathRunsTheListOfTheAttackersTeam) {
  MakeLevel();
  NetEventsObject* crate = MakeEvents("Crate");
  NetCountingAction* died = MakeAction("Died");
  NetCountingAction* blue = MakeAction("Blue");
  NetCountingAction* red = MakeAction("Red");
  // Three separate lists: aOnDie runs at every death, whoever the attacker was. The two team lists
  // run from OnDeath as well, the blue one for team 1 and the red one for team 2; team 0 runs
  // neither.
  crate->aOnDie.push_back(died);
  crate->m_OnDamageFromBlue.push_back(blue);
  crate->m_OnDamageFromRed.push_back(red);
  const struct {
    int team;
    int blueRuns;
    int redRuns;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}};
  for (const auto& c : cases) {
    // The same crate dies once per case, so the counters restart to show the runs of that one
    // death.
    died->runs = blue->runs = red->runs = 0;
    crate->SetAttackerTeam(c.team);
    crate->OnDeath();
    EXPECT_EQ(died->runs, 1) << c.team;
    EXPECT_EQ(blue->runs, c.blueRuns) << c.team;
    EXPECT_EQ(red->runs, c.redRuns) << c.team;
  }
}

// The authority in engine::Network(), one client with copies of the object
// and of its own player.
TEST_F(NetEventsObjectTest, NoPlayerUsesItThroughTheTriggerPathWhateverItsVisibility) {
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink = network.Listen("authority");
  std::unique_ptr<CInProcessTransport> clientLink = network.Connect("authority");
  CNetSession client;
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  // The server's frame comes first so that it can take in the connection; the client's pump then
  // collects its owner ID, which the player's registration below relies on.
  engine::FrameLoop().RunFrame(nullptr);
  client.Pump();
  ASSERT_EQ(client.GetLocalOwnerID(), 1);

  MakeLevel();
  NetEventsObject* crate = MakeEvents("Crate");
  NetCountingAction* action = MakeAction("Count");
  crate->aOnExecute.push_back(action);
  crate->nOnExecuteTimes = -1;  // a plain trigger would run the actions every time
  auto* player = Make<EventsTestUser>("Player");
  const int crateId = engine::Network().AssignNetID(crate);
  // The player belongs to owner 1, the client's own ID checked above, while the crate is
  // registered with the client under the server's ID. Each copy gets the net ID of its original,
  // which ties the two sides together.
  const int playerId = engine::Network().AssignNetID(player, 1);
  NetEventsObject* crateCopy = Make<NetEventsObject>("CrateCopy", false);
  auto* playerCopy = Make<EventsTestUser>("PlayerCopy", false);
  crateCopy->SetRole(2);
  playerCopy->SetRole(2);
  ASSERT_TRUE(client.RegisterNetObject(crateCopy, crateId, net::kServerOwnerID));
  ASSERT_TRUE(client.RegisterNetObject(playerCopy, playerId, 1));

  for (bool visible : {true, false}) {
    visible ? crate->Appear(nullptr) : crate->Disappear(nullptr);
    EXPECT_FALSE(crate->IsUsableBy(player)) << visible;
    {
      // The scope makes the client the current network just for this call. It must end before the
      // frame below, which has to run as the authority.
      engine::CNetworkScope scope(client);
      crateCopy->Use(playerCopy, 0);
    }
    // The frame gives a request from the client the chance to arrive; checking before it would
    // pass even if one were on its way.
    engine::FrameLoop().RunFrame(nullptr);
    EXPECT_EQ(action->runs, 0) << visible;
    EXPECT_EQ(player->used, nullptr) << visible;
  }
  // The global session outlives this test but was given a transport that is local to it, so it is
  // reset before that transport is destroyed.
  client.Stop();
  engine::Network().Reset();
}

}  // namespace
}  // namespace rorirur_test
