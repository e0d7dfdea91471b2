// Waypoints as the editor and a level handle them: the chain's links when
// waypoints are added, cloned and deleted, the fight node's attack
// behaviour, the tip text, the debug switch and the saved fields.
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/save/save_chunks.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Vehicles/WaypointActions.h"
#include "platform/engine/core/rtti_field.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "tests/support/StandInClassLookup.h"

namespace rorirur_test {
namespace {

// Stand-ins for the AI's editor attack behaviour and its fight node, which
// arrive with later parts of the game: served under their names.
class WaypointTestAttack : public GameObject {
 public:
  static CRTTIGameScript<WaypointTestAttack> s_RTTI;
  static void RegisterFields() {
    // The game's code does not know this C++ type, so the registered names are its way to the two
    // fields.
    RTTIFields<WaypointTestAttack> f(s_RTTI);
    f.Pointer(&WaypointTestAttack::cFirstFightNode, GameObject::s_RTTI, "cFirstFightNode", "f:EDIT;");
    f.Pointer(&WaypointTestAttack::cEndCondition, Condition::s_RTTI, "cEndCondition", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  GameObject* cFirstFightNode = nullptr;
  Condition* cEndCondition = nullptr;
};
// The record carries the test class's own name; the fixture's lookup maps the game's name onto it.
CRTTIGameScript<WaypointTestAttack> WaypointTestAttack::s_RTTI("WaypointTestAttack", 0x7A0101,
                                                               &WaypointTestAttack::RegisterFields,
                                                               &GameObject::s_RTTI);

// It has no fields to register; what counts is that its class differs from a waypoint's when it is
// added to one.
class WaypointTestNode : public ControlObject {
 public:
  static CRTTIGameScript<WaypointTestNode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<WaypointTestNode> WaypointTestNode::s_RTTI("WaypointTestNode", 0x7A0102, &NoRTTIFields,
                                                           &ControlObject::s_RTTI);

class WaypointTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    lookup.names["bhv_EditorAttack"] = &WaypointTestAttack::s_RTTI;
    lookup.names["FightNode"] = &WaypointTestNode::s_RTTI;
    // The global points into the fixture, so TearDown has to clear it before the fixture goes
    // away.
    g_pClassLookup = &lookup;
    MakeLevel();
  }
  void TearDown() override {
    g_pClassLookup = nullptr;
    SaveTest::TearDown();
  }
  // a -> b -> c
  void Chain() {
    a = Make<Waypoint>("A");
    b = Make<Waypoint>("B");
    c = Make<Waypoint>("C");
    a->cNext = b;
    b->cNext = c;
  }
  StandInClassLookup lookup;
  // Null until a test makes them: Chain fills all three, other tests only those they need.
  Waypoint* a = nullptr;
  Waypoint* b = nullptr;
  Waypoint* c = nullptr;
};

TEST_F(WaypointTest, InARunningGameAWaypointIsAnInactiveMarkerOnTheWaypointInterface) {
  Chain();
  EXPECT_FALSE(a->IsActiveOnModule());
  EXPECT_TRUE(a->m_CanBeSkipped);
  // The C++ conversion gives the address of the interface part, which the field's result is
  // compared with further down.
  IWaypoint* path = a;
  EXPECT_EQ(path->GetNextWaypoint(), b);
  EXPECT_EQ(c->GetNextWaypoint(), nullptr);
  // The scripts' waypoint fields take it as their interface.
  auto* change = Make<act_ChangeWaypoint>("Change");
  auto* field = dynamic_cast<CRTTIFieldPtr*>(change->GetRTTI()->FindField("cNewWaypoint"));
  ASSERT_NE(field, nullptr);
  // The field is handed the object and has to store its waypoint interface; a bare copy of the
  // object's address could point at the wrong part.
  field->SetObject(change, a);
  EXPECT_EQ(change->cNewWaypoint, path);
  a->SetVisibleInGame(true);
  EXPECT_TRUE(a->IsActiveOnModule());
  a->SetVisibleInGame(false);
  EXPECT_FALSE(a->IsActiveOnModule());
}

TEST_F(WaypointTest, TheEditorLinksAddedClonedAndDeletedWaypointsIntoThePath) {
  Chain();
  // Deleting the middle one from the first one's link closes the gap.
  b->OnEditorObjectDel(a, "cNext", false);
  EXPECT_EQ(b->cNext, c) << "only a deleted next waypoint moves the link";
  b->OnEditorObjectDel(c, "aActions", false);
  EXPECT_EQ(b->cNext, c) << "nor one removed from another field";
  // The last argument is the engine's flag: the same call changes nothing with true and closes the
  // gap with false.
  a->OnEditorObjectDel(b, "cNext", true);
  EXPECT_EQ(a->cNext, b) << "not while the engine's flag is set";
  a->OnEditorObjectDel(b, "cNext", false);
  // The new link is the deleted waypoint's own next, so b must still be intact when a is told of
  // the deletion.
  EXPECT_EQ(a->cNext, c);

  Waypoint* copy = Make<Waypoint>("A copy");
  // The copy takes over a's old link before a points to it: a -> c becomes a -> copy -> c.
  a->OnEditorObjectClone(a, copy, false);
  EXPECT_EQ(a->cNext, copy) << "the copy goes in right after";
  EXPECT_EQ(copy->cNext, c);
  Waypoint* loose = Make<Waypoint>("Loose");
  // Given a link beforehand, so that the null expected below shows it was cleared and not merely
  // never set.
  loose->cNext = a;
  c->OnEditorObjectClone(c, loose, true);
  EXPECT_EQ(loose->cNext, nullptr) << "the link-keeping clone starts a path of its own";
  EXPECT_EQ(c->cNext, nullptr);

  Waypoint* added = Make<Waypoint>("Added");
  // Here c is the end of the path, so the added waypoint simply becomes its next.
  c->OnEditorObjectAdd(added, false);
  EXPECT_EQ(c->cNext, added);
  // The link was changed by code and not typed in by the designer, so it has to be marked to be
  // saved.
  EXPECT_TRUE(c->IsEditorAttributeMarkedToSave("cNext"));
}

TEST_F(WaypointTest, AFightNodeGetsOneEditorAttackThatNeverEndsAndASecondNodeMovesIt) {
  a = Make<Waypoint>("A");
  auto* first = Make<WaypointTestNode>("Node1");
  auto* second = Make<WaypointTestNode>("Node2");
  // Adding a node makes the behaviour too: it is named, owned by the waypoint and pointed at the
  // node in one step.
  a->OnEditorObjectAdd(first, false);
  ASSERT_EQ(a->aBehaviors.size(), 1u);
  auto* attack = dynamic_cast<WaypointTestAttack*>(a->aBehaviors[0]);
  ASSERT_NE(attack, nullptr);
  EXPECT_STREQ(attack->GetName(), "bhv_EditorAttack01");
  EXPECT_EQ(attack->GetPrivateOwner(), a);
  EXPECT_EQ(attack->cFirstFightNode, first);
  ASSERT_NE(attack->cEndCondition, nullptr);
  // A condition that is never true is what keeps the attack from ending.
  EXPECT_EQ(attack->cEndCondition->GetRTTI(), &cnd_FALSE::s_RTTI);
  EXPECT_TRUE(attack->IsEditorAttributeMarkedToSave("cEndCondition"));
  // The attack already there is reused: the list stays at one entry and only the attack's first
  // node changes.
  a->AttachFightNode(second);
  EXPECT_EQ(a->aBehaviors.size(), 1u);
  EXPECT_EQ(attack->cFirstFightNode, second);

  // A waypoint whose first behaviour is another one ignores the node.
  b = Make<Waypoint>("B");
  GameObject* other = Make<GameObject>("Other");
  b->aBehaviors.push_back(other);
  b->AttachFightNode(first);
  EXPECT_EQ(b->aBehaviors.size(), 1u);
  EXPECT_EQ(b->aBehaviors[0], other);
}

TEST_F(WaypointTest, ThePathDisplayDrawsAMarkAboveAndAnArrowToTheNextOnlyWhileItIsOn) {
  Chain();
  a->SetLocalPosition(vec3(100, 0, 0));
  b->SetLocalPosition(vec3(400, 0, 0));
  const auto drawn = [] {
    int marks = 0;
    int arrows = 0;
    // Each comparison adds 0 or 1. The mark is known by its exact ends, 50 straight up from a, the
    // arrow by its colour, since it may take several lines.
    for (const auto& line : engine::DebugDraw().GetLines()) {
      marks += line.from == vec3(100, 0, 0) && line.to == vec3(100, 50, 0);
      arrows += line.color == vec4(0.6f, 0.6f, 1.0f, 1.0f);
    }
    return std::pair{marks, arrows};
  };
  a->SetShowPath(true);
  // Two frames run but one mark is expected, so lines left over from the first frame would show as
  // 2.
  engine::FrameLoop().RunFrames(2, nullptr);
  const auto [marks, arrows] = drawn();
  EXPECT_EQ(marks, 1) << "one mark a frame";
  EXPECT_GT(arrows, 0);
  a->SetShowPath(false);
  // Frames have to run again before counting, or the lines drawn while the display was on could
  // still be listed.
  engine::FrameLoop().RunFrames(2, nullptr);
  EXPECT_EQ(drawn(), (std::pair{0, 0}));
}

TEST_F(WaypointTest, TheTipTextNamesOnlyTheFieldsThatAreSet) {
  a = Make<Waypoint>("A");
  EXPECT_TRUE(a->GetTipText().empty());
  b = Make<Waypoint>("B");
  a->cNext = b;
  a->cEnterCondition = Make<cnd_FALSE>("Never");
  a->aActions.push_back(Make<act_Wait>("Hold"));
  // An empty entry between two actions must be skipped without leaving a stray comma in the text.
  a->aActions.push_back(nullptr);
  a->aActions.push_back(Make<act_Wait>("Hold2"));
  // The condition and the actions appear by class, so "Never" and "Hold" are absent; the next
  // waypoint appears by its object name.
  EXPECT_EQ(std::string(a->GetTipText().c_str()), "\nCondition: cnd_FALSE\nActions: act_Wait, act_Wait\nNext: B");
  EXPECT_EQ(a->GetRenderRadius(), Waypoint::kDefaultRadius);
}

TEST_F(WaypointTest, SaveAndLoadKeepTheLinksAndReadAWrongClassAsNone) {
  Chain();
  a->cEnterCondition = Make<cnd_FALSE>("Never");
  a->aActions.push_back(Make<act_Wait>("Hold"));
  // No motion type class stands in this build: such a reference reads as none.
  a->cMotion = Make<GameObject>("NotAMotion");
  SgMemory image;
  SgController& controller = SgController::GetInstance();
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Emptied after the save, so that whatever is found after loading can only have come from the
  // image.
  a->cNext = nullptr;
  a->aActions.clear();
  a->cEnterCondition = nullptr;
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  // Looked up again by name, as loading may put new objects in place of the old and leave a
  // pointing at nothing valid.
  auto* loaded = dynamic_cast<Waypoint*>(level->GetObjectByName("A"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->cNext, nullptr);
  EXPECT_STREQ(loaded->cNext->GetName(), "B");
  ASSERT_EQ(loaded->aActions.size(), 1u);
  ASSERT_NE(loaded->aActions[0], nullptr);
  EXPECT_STREQ(loaded->aActions[0]->GetName(), "Hold");
  ASSERT_NE(loaded->cEnterCondition, nullptr);
  EXPECT_EQ(loaded->cMotion, nullptr);
  std::string state;
  loaded->DescribeState(state);
  // The unreadable motion does not spoil the rest: the link, the action and the skippable default
  // all stand.
  EXPECT_EQ(state, "next=B actions=1 behaviors=0 skippable=yes");
}

}  // namespace
}  // namespace rorirur_test
