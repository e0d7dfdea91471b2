// The object actions on the bundled Oval, from its level file: a script
// hides, moves and shows placed models and arms a trigger that waits for a
// model to come near, and an objective is left alone on a network client.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// No objective class stands in this game yet: the double takes its place.
class ObjectiveDouble : public GameObject, public iact_Accomplish {
 public:
  static CRTTIGameScript<ObjectiveDouble> s_RTTI;
  // The objective is both a game object and an iact_Accomplish, and the interface is registered
  // along with the class so that its RTTI knows of both.
  static void RegisterFields() { RTTIFields<ObjectiveDouble>(s_RTTI).Interface(iact_Accomplish::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Accomplish() override { ++accomplished; }
  void Unaccomplish() override { --accomplished; }
  // Counts up and down instead of holding a flag, so an action carried out twice would show as 2.
  int accomplished = 0;
};
CRTTIGameScript<ObjectiveDouble> ObjectiveDouble::s_RTTI("ObjectiveDouble", 0x7E36A1, &ObjectiveDouble::RegisterFields,
                                                         &GameObject::s_RTTI);

// Hide sends the barrel to the hideout, then Show moves its cTarget, the crate, to the spot and
// brings back the barrel from its array without moving it. The crate starts about 2236 units from
// the spot (1000 along x, 2000 along z), far over the 100 of CrateAtSpot, so Gate's condition
// holds after Show and not before. Arm comes last, and both triggers start disabled, so nothing
// happens until the test enables Script.
constexpr const char* kScript = R"(
object("ModelObject", "Crate") {
  position([1000, 0, 1000])
}
object("ModelObject", "Barrel") {
  position([500, 0, 500])
}
object("ModelObject", "Spot") {
  position([2000, 0, 3000])
}
object("ModelObject", "Hideout") {
  position([-3000, 0, 4000])
}
object("act_Appear", "Hide") {
  ref("aTargets", "Barrel")
  enum("cType", "EAppear::_DISAPPEAR")
  ref("cDestinationObject", "Hideout")
}
object("act_Appear", "Show") {
  ref("cTarget", "Crate")
  ref("aTargets", "Barrel")
  ref("cDestinationObject", "Spot")
}
object("TrackTestAction", "Reached")
object("cnd_ObjectsDistance", "CrateAtSpot") {
  ref("cObject1", "Crate")
  ref("cObject2", "Spot")
  float("fDistance", 100)
  enum("cRelation", "ERelation::_LESS")
}
object("Trigger", "Gate") {
  ref("cCondition", "CrateAtSpot")
  ref("aActions", "Reached")
  int("nTimes", 1)
  float("fCheckInterval", 0.5)
  bool("bEnabled", 0)
}
object("act_EnableDisable", "Arm") {
  ref("cTarget", "Gate")
}
object("Trigger", "Script") {
  ref("aActions", "Hide")
  ref("aActions", "Show")
  ref("aActions", "Arm")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("ObjectiveDouble", "Objective")
object("act_Accomplish", "Done") {
  ref("cTarget", "Objective")
}
)";

class ObjectActionsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kScript});
    TrackLog().clear();
  }
  void TearDown() override {
    // A test that ends early at a failed assertion would leave the client session running, so it
    // is ended here before the game is taken down.
    engine::Network().Stop();
    OvalRaceFixture::TearDown();
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
};

TEST_F(ObjectActionsGameTest, TheScriptMovesTheTargetShowsTheArrayInPlaceAndArmsTheTriggerThatSeesIt) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  auto* crate = Find<ModelObject>("Crate");
  auto* barrel = Find<ModelObject>("Barrel");
  auto* gate = Find<Trigger>("Gate");
  ASSERT_TRUE(crate && barrel && gate);
  // Asked before the script has run: the mark comes from being a target of the actions, not from
  // having been hidden.
  EXPECT_TRUE(barrel->HasMarks(SaveMarks::kSaveable)) << "what a script shows and hides is saved";
  EXPECT_FALSE(gate->IsEnabled());
  Find<Trigger>("Script")->Enable();
  // Leaves room for the script's three actions and then for Gate, which looks at its condition
  // every 0.5 s.
  Seconds(1.0);
  EXPECT_EQ(crate->GetWorldPosition(), Find<ModelObject>("Spot")->GetWorldPosition());
  EXPECT_EQ(barrel->GetWorldPosition(), Find<ModelObject>("Hideout")->GetWorldPosition())
      << "hidden at the hideout, shown where it stood";
  EXPECT_TRUE(barrel->IsActiveOnModule());
  // nTimes counts down as the trigger runs, from the script's 1 to 0.
  EXPECT_EQ(gate->nTimes, 0) << "armed, it ran its one time";
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"Reached by nobody"}));
}

TEST_F(ObjectActionsGameTest, AnObjectiveIsAccomplishedOnlyWhereTheGameDecides) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  auto* objective = Find<ObjectiveDouble>("Objective");
  ActionList done;
  done.push_back(Find<Action>("Done"));
  // Declared before the transports so that it is destroyed after them. The session gets a plain
  // pointer to the link, which therefore has to live until Stop below.
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> server = network.Listen("server");
  // The server's end must be listening under this name before the client connects to it.
  std::unique_ptr<CInProcessTransport> link = network.Connect("server");
  ASSERT_TRUE(engine::Network().StartClient(link.get()));
  ASSERT_TRUE(g_pGame->IsNetGame());
  RunActionChain(done);
  EXPECT_EQ(objective->accomplished, 0) << "a client leaves objectives to its server";
  engine::Network().Stop();
  // The same chain is run again with the session gone. The count going from 0 to 1 shows that the
  // client's run was held back by the network role and not by the action or its target.
  RunActionChain(done);
  EXPECT_EQ(objective->accomplished, 1);
}

}  // namespace
}  // namespace ai_test
