/*
 * Triggers are followed from their registration and level file fields through use, timed use,
 * steps and saving to use over a network. A trigger holds lists of actions with run counts; a user
 * asks to use it, and the trigger runs the actions at once or after the key was held long enough.
 * Two small test classes stand in for the rest of the game: an action that logs its name, and a
 * user that records what it is told to do. The network tests repeat the use through client copies,
 * where only the authority may run the actions.
 */
#include "games/RoriRUR/Game/Object/TriggerObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Action.h"

namespace rorirur_test {

// A level-script action that logs its name when its work runs.
class TestAction : public Action {
 public:
  static CRTTIGameScript<TestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { Log().push_back(GetName()); }
  // All actions write to one log that outlives the tests, so the order between actions can be
  // checked, but each test must begin by clearing it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
};

// An actor that uses triggers, as the actor classes do.
class TestUser : public TriggerObject, public IUsingActor {
 public:
  static CRTTIGameScript<TestUser> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, accepts; }
  // The trigger measures the progress of a timed use from the time noted here.
  void BeginUsing(TriggerObject* object) override {
    used = object;
    startTime = static_cast<float>(GetTime());
  }
  TriggerObject* GetUsedObject() const override { return used; }
  // The old start time stays in the field after a use ends; -1 is reported as long as nothing is
  // used.
  float GetUseStartTime() const override { return used ? startTime : -1.0f; }
  void ClearUsedObject() override { used = nullptr; }
  // The step is recorded even when it is null, since a null step marks the end of a walk.
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override { walked.push_back({trigger, step}); }

  bool accepts = true;
  TriggerObject* used = nullptr;
  float startTime = -1.0f;
  std::vector<std::pair<TriggerObject*, ExecutionInfo*>> walked;
};

// The class records are global objects, so both classes are registered before a test creates them
// or a level file names them.
CRTTIGameScript<TestAction> TestAction::s_RTTI("TestAction", 0x2F311, &NoRTTIFields, &Action::s_RTTI);
CRTTIGameScript<TestUser> TestUser::s_RTTI("TestTriggerUser", 0x2F312, &NoRTTIFields, &TriggerObject::s_RTTI);

namespace {

class TriggerObjectTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    TestAction::Log().clear();
  }

  // The header declares all value types that the bodies in these tests use; a body is appended as
  // it is.
  TestLevel* LoadLevel(const std::wstring& body) {
    const std::wstring text =
        L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!bool(s, i)\n!enum(s, s)\n!ref(s, s)\n" + body;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "t.lvl"));
    return level;
  }
  template <typename T>
  T* Find(const char* name) {
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }
  // A door whose use runs actions "Open" then "Log".
  TriggerObject* MakeDoor(int times) {
    auto* door = Make<TriggerObject>("Door");
    auto* open = Make<TestAction>("Open");
    auto* log = Make<TestAction>("Log");
    door->aOnExecute.push_back(open);
    door->aOnExecute.push_back(nullptr);
    door->aOnExecute.push_back(log);
    door->nOnExecuteTimes = times;
    door->aOnStopExecute.push_back(Make<TestAction>("Close"));
    return door;
  }
};

TEST_F(TriggerObjectTest, RegistersTriggerAndStepClasses) {
  ASSERT_EQ(engine::rtti::FindClassById(0x2000a), &TriggerObject::s_RTTI);
  EXPECT_EQ(TriggerObject::s_RTTI.GetBaseClass(), &ModelObject::s_RTTI);
  EXPECT_EQ(TriggerObject::s_RTTI.GetNativeRecord(), nullptr);
  EXPECT_TRUE(TriggerObject::s_RTTI.IsImplementingInterface("iact_EnableDisable"));
  EXPECT_EQ(iact_EnableDisable::s_RTTI.GetClassId(), 0x10019);
  std::vector<std::string> names;
  for (CRTTIField* field : TriggerObject::s_RTTI.GetFields()) {
    // Fields of the base classes come first. Dropping what was gathered before the mesh name
    // leaves the list that starts with the model's fields and goes on with the trigger's.
    if (field->GetName() == std::string("m_sMeshName")) names.clear();  // from here on the model's and ours
    names.push_back(field->GetName());
  }
  const std::vector<std::string> expected = {
      "m_sMeshName", "m_sSkinName", "m_ForcedFallSurface", "m_ForcedFallAngleThreshold", "bActiveTrigger",
      "ActiveElement", "m_CustomTip", "aOnExecute", "nOnExecuteTimes", "aOnStopExecute", "nOnStopExecuteTimes",
      "bForceWholeObjectCollision", "eIconUse", "m_ExecuteProgress", "m_ExecuteProgressTime",
      "m_ExecutorWithProgress", "m_ActiveVisibleElementsParam"};
  EXPECT_EQ(names, expected);
  auto* icon = dynamic_cast<CRTTIFieldEnum*>(TriggerObject::s_RTTI.FindField("eIconUse"));
  ASSERT_NE(icon, nullptr);
  EXPECT_STREQ(icon->FindName(7), "EIconUse::HEAL");
  // The enum also names -1, so its values do not start at zero.
  EXPECT_STREQ(icon->FindName(-1), "EIconUse::NONE");
  EXPECT_EQ(icon->GetValues().size(), 34u);
  auto* executor = dynamic_cast<CRTTIFieldCompressed<int>*>(TriggerObject::s_RTTI.FindField("m_ExecutorWithProgress"));
  ASSERT_NE(executor, nullptr);
  EXPECT_EQ(executor->GetCompressionType(), 1);
  EXPECT_EQ(executor->GetCompressionMax(), 1000);
  auto* active = dynamic_cast<CRTTIFieldCompressed<bool>*>(TriggerObject::s_RTTI.FindField("bActiveTrigger"));
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetCompressionType(), 4);

  ASSERT_EQ(engine::rtti::FindClassById(0x2007a), &ExecutionInfo::s_RTTI);
  EXPECT_EQ(ExecutionInfo::s_RTTI.GetBaseClass(), nullptr);
  EXPECT_TRUE(ExecutionInfo::s_RTTI.IsImplementingInterface(&ISaveGame::s_RTTI));
  // The engine itself can make a step, and the caller owns the result. The script route below must
  // give null for the same class.
  std::unique_ptr<CRTTIObject> step(ExecutionInfo::s_RTTI.CreateNativeInstance());
  auto* made = dynamic_cast<ExecutionInfo*>(step.get());
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->time, -1.0f);
  EXPECT_FLOAT_EQ(made->value, 0.0f);
  EXPECT_EQ(ExecutionInfo::s_RTTI.CreateInstance(), nullptr) << "not creatable from scripts";
}

TEST_F(TriggerObjectTest, ALevelFilePlacesTriggersWithTheirElementsAndActions) {
  ASSERT_NE(LoadLevel(L"object(\"TestAction\", \"Ring\")\n"
                      L"object(\"TriggerObject\", \"Door\") { text(\"m_sMeshName\", \"door.msh\")\n"
                      L"  text(\"ActiveElement\", \"HANDLE\") enum(\"eIconUse\", \"OPEN\") int(\"nOnExecuteTimes\", 2)\n"
                      L"  ref(\"aOnExecute\", \"Ring\") bool(\"m_ExecuteProgress\", 1) }\n"
                      L"object(\"TriggerObject\", \"Gate\") { text(\"m_sMeshName\", \"door.msh\")\n"
                      L"  text(\"ActiveElement\", \"knob\") text(\"m_ActiveVisibleElementsParam\", \"frame,5,v\") }\n"
                      L"object(\"TriggerObject\", \"Sign\")\n"),
            nullptr);
  auto* door = Find<TriggerObject>("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->IsTriggerObject());
  EXPECT_TRUE(door->HasMarks(SaveMarks::kSaveable));
  // All three flags have to be set by the creation of the trigger; the level file does not mention
  // them.
  EXPECT_TRUE(door->IsFlagSet(1 | 8 | 64));
  EXPECT_EQ(door->eIconUse, EIconUse::OPEN);
  EXPECT_EQ(door->nOnExecuteTimes, 2);
  ASSERT_EQ(door->aOnExecute.size(), 1u);
  EXPECT_EQ(door->aOnExecute[0], Find<GameObject>("Ring"));
  EXPECT_TRUE(door->IsProgressUse());
  // The prefix is lower-cased and finds both handles; each becomes an entry at 20.
  EXPECT_EQ(door->GetListedElements(), (std::vector<int>{1, 2}));
  // A trigger whose prefix finds elements gets trace type 3; the gate below, whose prefix finds
  // none, gets 5.
  EXPECT_EQ(door->GetTraceCollType(), 3);
  ASSERT_EQ(door->GetVisibleElements().size(), 2u);
  EXPECT_EQ(door->GetVisibleElements()[1].element, 2);
  EXPECT_FLOAT_EQ(door->GetVisibleElements()[1].distance, 20.0f);
  EXPECT_TRUE(door->GetVisibleElements()[1].visible && door->GetVisibleElements()[1].active);

  auto* gate = Find<TriggerObject>("Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetTraceCollType(), 5) << "a prefix that names no element";
  ASSERT_EQ(gate->GetVisibleElements().size(), 1u);
  // "frame" is element 0 of the mesh. Its letters contain only v, so the entry is visible but not
  // active.
  EXPECT_EQ(gate->GetVisibleElements()[0].element, 0);
  EXPECT_TRUE(gate->GetVisibleElements()[0].visible);
  EXPECT_FALSE(gate->GetVisibleElements()[0].active);

  auto* sign = Find<TriggerObject>("Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->IsEnabled());
  // Without a mesh or a prefix no element can be active, which -1 stands for.
  EXPECT_EQ(sign->GetActiveElement(), -1);
  EXPECT_EQ(sign->GetCurrentUseType(), TriggerObject::kUseTypeNone);
  ASSERT_EQ(sign->GetVisibleElements().size(), 1u) << "the default parameter: the whole object";
  EXPECT_EQ(sign->GetVisibleElements()[0].element, -1);
}

TEST_F(TriggerObjectTest, VisibleElementsParameterRules) {
  struct Case {
    const char* param;
    std::vector<TriggerObject::VisibleElement> expected;
  };
  // An entry reads element, distance, letters, and semicolons separate the entries. Both commas
  // are needed, but empty letters turn on visible and active together. Letters without v or a, a
  // further comma or an unknown element name drop the entry. In the last case the empty entries
  // are skipped, "a" gives active only, and "Vq" gives visible only, because case does not matter
  // and q is ignored.
  const Case cases[] = {
      {"-1,20,", {{-1, 20.0f, true, true}}},
      {"-1,5,xyz", {}},
      {"-1,5", {}},
      {"-1,5,,", {}},
      {"", {}},
      {"nosuch,1,", {}},
      {";;handle_out,7.5,a;-1,3,Vq;", {{2, 7.5f, false, true}, {-1, 3.0f, true, false}}},
  };
  // The derived type does no more than make the parser callable from the test.
  struct ParamTrigger : TriggerObject {
    using TriggerObject::ParseVisibleElementsParam;
  };
  for (const Case& c : cases) {
    ParamTrigger trigger;
    // The mesh comes first, since the parser looks the element names up in it: handle_out becomes
    // 2.
    ChangeMesh("door.msh", &trigger);
    trigger.m_ActiveVisibleElementsParam = c.param;
    trigger.ParseVisibleElementsParam();
    const auto& got = trigger.GetVisibleElements();
    ASSERT_EQ(got.size(), c.expected.size()) << c.param;
    for (uint32_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].element, c.expected[i].element) << c.param;
      EXPECT_FLOAT_EQ(got[i].distance, c.expected[i].distance) << c.param;
      EXPECT_EQ(got[i].visible, c.expected[i].visible) << c.param;
      EXPECT_EQ(got[i].active, c.expected[i].active) << c.param;
    }
  }
}

TEST_F(TriggerObjectTest, ExecuteCountsDecideHowOftenTheActionsRun) {
  struct Case {
    int times;
    size_t runsOfThree;
    int left;
  };
  // Three uses are tried with each count. With 2 the third use finds the count at zero and runs
  // nothing; with -1 all three run and the count stays -1.
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{-1, 3, -1}, Case{2, 2, 0}}) {
    MakeLevel();
    TriggerObject* door = MakeDoor(c.times);
    auto* user = Make<TestUser>("User");
    TestAction::Log().clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(door->Use(user, 0), 0);
    // Each run goes through the chain, the null entry skipped.
    EXPECT_EQ(TestAction::Log().size(), 2 * c.runsOfThree) << c.times;
    if (c.runsOfThree > 0) {
      EXPECT_EQ(TestAction::Log()[1], "Log");
    }
    EXPECT_EQ(door->nOnExecuteTimes, c.left);
    EXPECT_EQ(door->GetCurrentUseType(), TriggerObject::kUseTypeNone);
    // Each round builds its own level, so the old one is removed first; the pointer is cleared so
    // that nothing later refers to it.
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

TEST_F(TriggerObjectTest, UseRulesAndTexts) {
  MakeLevel();
  TriggerObject* door = MakeDoor(-1);
  auto* user = Make<TestUser>("User");
  // The use type is handed back in each of these cases, even when nothing was run, so the return
  // value does not tell whether the actions ran.
  EXPECT_EQ(door->Use(user, TriggerObject::kUseTypeNone), TriggerObject::kUseTypeNone);
  EXPECT_EQ(door->Use(nullptr, 0), 0);
  user->accepts = false;
  EXPECT_EQ(door->Use(user, 0), 0);
  EXPECT_TRUE(TestAction::Log().empty()) << "no type, no player, or a player that refuses: nothing runs";
  user->accepts = true;

  // A type of -1 passes without the flag, while 5 passes only with it.
  EXPECT_TRUE(door->HandleUse(user, -1, false));
  EXPECT_TRUE(door->HandleUse(user, 5, true));
  EXPECT_FALSE(door->HandleUse(user, 5, false));
  EXPECT_TRUE(door->HasExecuteActions(user, false));
  auto* bare = Make<TriggerObject>("Bare");
  // The flag also decides here: with it, even a trigger without actions accepts the request.
  EXPECT_FALSE(bare->HandleUse(user, 0, false)) << "no actions to execute";
  EXPECT_TRUE(bare->HandleUse(user, 0, true));

  door->Disable();
  EXPECT_FALSE(door->IsUsableBy(user));
  door->Enable();
  EXPECT_TRUE(door->IsUsableBy(user));

  struct Text {
    EIconUse icon;
    const char* text;
  };
  // HEAL is a known icon without a text of its own, so it gets the same fallback as the unknown
  // value 99. The number 35 has a text although the test has to cast to reach it.
  for (const Text t : {Text{EIconUse::NONE, "&NONE&"}, Text{EIconUse::DEFAULT, "&USE_OBJECT&"},
                       Text{EIconUse::USE, "&USE_OBJECT&"}, Text{EIconUse::HEAL, "undefined tip"},
                       Text{EIconUse::CANTUSE, "&CANT_USE&"}, Text{EIconUse::TALK, "&TALK_TO&"},
                       Text{EIconUse::CARRY_OBJECT, "&carry_object&"}, Text{static_cast<EIconUse>(35), "&BUY&"},
                       Text{static_cast<EIconUse>(99), "undefined tip"}}) {
    door->eIconUse = t.icon;
    EXPECT_STREQ(door->GetInteractionText(user).c_str(), t.text) << static_cast<int>(t.icon);
  }
  // The icon is still 99 from the last round, so the custom tip is shown in place of the fallback.
  door->m_CustomTip = "&KNOCK&";
  EXPECT_STREQ(door->GetInteractionText(user).c_str(), "&KNOCK&");

  // 70 units in front of the object; the back vector points behind it.
  door->SetWorldPosition(vec3(10.0f, 0.0f, 0.0f));
  const vec3 point = door->GetUsePoint();
  const vec3 forward = door->GetForwardVector();
  // The door stands at x 10 and z 0, so only the x line adds a position to the 70 units along the
  // forward vector.
  EXPECT_NEAR(point.x, 10.0f + 70.0f * forward.x, 1e-3f);
  EXPECT_NEAR(point.z, 70.0f * forward.z, 1e-3f);
  // The user is exactly 5 units away: the limit itself still counts as within, 4.9 does not.
  user->SetWorldPosition(vec3(10.0f, 0.0f, 5.0f));
  EXPECT_TRUE(door->IsWithinDistance(user, 5.0f));
  EXPECT_FALSE(door->IsWithinDistance(user, 4.9f));
}

TEST_F(TriggerObjectTest, ATimedUseRunsOnceTheKeyWasHeldLongEnoughAndIsHeldByOnePlayer) {
  MakeLevel();
  TriggerObject* chest = MakeDoor(-1);
  chest->m_ExecuteProgress = true;
  chest->m_ExecuteProgressTime = 2.0f;
  auto* first = Make<TestUser>("First");
  auto* second = Make<TestUser>("Second");
  // Steps of half a second make the two seconds of the use exactly four frames.
  engine::FrameLoop().SetStep(0.5);

  // No one is using the chest yet, which is reported as -1 so that it differs from a use that has
  // just begun at 0.
  EXPECT_FLOAT_EQ(chest->GetUseProgress(), -1.0f);
  // The first press only starts the clock and ties chest and user to each other; the actions have
  // to wait.
  EXPECT_EQ(chest->Use(first, 0), 0);
  EXPECT_EQ(first->used, chest);
  EXPECT_EQ(chest->GetProgressUser(), first);
  EXPECT_FALSE(chest->IsUsableBy(second)) << "another player holds the use";
  EXPECT_TRUE(chest->IsUsableBy(first));
  engine::FrameLoop().RunFrames(3, nullptr);
  // Three frames are 1.5 of 2 seconds, hence 0.75. Pressing now must neither run the actions nor
  // start the clock again.
  EXPECT_FLOAT_EQ(chest->GetUseProgress(), 0.75f);
  chest->Use(first, 0);
  EXPECT_TRUE(TestAction::Log().empty());
  // The fourth frame completes the two seconds, but it takes another Use call to notice this and
  // run the actions.
  engine::FrameLoop().RunFrame(nullptr);
  chest->Use(first, 0);
  EXPECT_EQ(TestAction::Log(), (std::vector<std::string>{"Open", "Log"}));

  // Letting go clears the user and runs the stop actions; a non-user's stop does nothing.
  chest->StopUse(second);
  EXPECT_EQ(chest->GetProgressUser(), first);
  // Both directions of the link have to be cleared: the user's pointer to the chest, and the
  // chest's pointer to the user that kept others out.
  chest->StopUse(first);
  EXPECT_EQ(first->used, nullptr);
  EXPECT_EQ(chest->GetProgressUser(), nullptr);
  EXPECT_EQ(TestAction::Log().back(), "Close");
  EXPECT_TRUE(chest->IsUsableBy(second));

  // A use that takes no time completes at its second press instead of never.
  chest->m_ExecuteProgressTime = 0.0f;
  TestAction::Log().clear();
  // The first press begins the use and the second finds it complete. Two log lines are one run of
  // the door's two actions, so the first press ran none.
  chest->Use(second, 0);
  chest->Use(second, 0);
  EXPECT_EQ(TestAction::Log().size(), 2u);
}

TEST_F(TriggerObjectTest, ADeletedProgressUserFreesTheTriggerForEveryoneElse) {
  MakeLevel();
  TriggerObject* chest = MakeDoor(-1);
  chest->m_ExecuteProgress = true;
  auto* first = Make<TestUser>("First");
  auto* second = Make<TestUser>("Second");
  // The field record gives access to the stored user from outside, so the test can compare it with
  // what the trigger itself reports.
  auto* field = dynamic_cast<CRTTIFieldPtr*>(TriggerObject::s_RTTI.FindField("m_ExecutorWithProgress"));
  ASSERT_NE(field, nullptr);
  chest->Use(first, 0);
  ASSERT_FALSE(chest->IsUsableBy(second));
  EXPECT_EQ(field->GetObject(chest), static_cast<CRTTIObject*>(first));

  // The first user never lets go of the chest. If the trigger kept its pointer, the chest would
  // refer to a deleted object and stay closed to the second user.
  engine::ObjectManager().DeleteObject(first);
  EXPECT_EQ(chest->GetProgressUser(), nullptr);
  EXPECT_EQ(field->GetObject(chest), nullptr);
  EXPECT_FLOAT_EQ(chest->GetUseProgress(), -1.0f);
  EXPECT_TRUE(chest->IsUsableBy(second));
  chest->Use(second, 0);
  EXPECT_EQ(second->used, chest);
  EXPECT_EQ(chest->GetProgressUser(), second);
  // The field sets the user as replication would.
  field->SetObject(chest, nullptr);
  EXPECT_EQ(chest->GetProgressUser(), nullptr);
}

TEST_F(TriggerObjectTest, StepsAreLinkedAndWalkedWithTheDefaultUseWhereFlagged) {
  MakeLevel();
  TriggerObject* car = MakeDoor(-1);
  auto* user = Make<TestUser>("Driver");
  // With no steps to walk, BeginSteps falls back to an ordinary use of type 0, and the user is not
  // asked to execute anything.
  car->BeginSteps(user);
  EXPECT_EQ(TestAction::Log().size(), 2u) << "without steps the default use runs";
  EXPECT_TRUE(user->walked.empty());

  // The first vector becomes pointB and the second pointA. Only the second step carries the flag
  // that asks for the default use.
  auto* a = new ExecutionInfo(vec3(1, 0, 0), vec3(0, 0, 0), 3, 0);
  auto* b = new ExecutionInfo(vec3(2, 0, 0), vec3(1, 0, 0), 7, ExecutionInfo::kUseFlagDefaultUse);
  car->AddStep(a);
  car->AddStep(b);
  // Adding only fills the list. The next pointers are set here, in the order of adding, and have
  // to be in place before the walk.
  car->LinkSteps();
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(car->GetNextStep(a), b);
  EXPECT_EQ(car->GetNextStep(nullptr), nullptr);
  EXPECT_FLOAT_EQ(a->pointB.x, 1.0f);
  TestAction::Log().clear();
  // Beginning hands step a to the user. Continuing from a hands over b; continuing from b, which
  // has the flag, runs the default use and then hands over null as the end of the walk.
  car->BeginSteps(user);
  car->ContinueSteps(user, a);
  EXPECT_TRUE(TestAction::Log().empty());
  car->ContinueSteps(user, b);
  EXPECT_EQ(TestAction::Log().size(), 2u);
  using Walk = std::pair<TriggerObject*, ExecutionInfo*>;
  EXPECT_EQ(user->walked, (std::vector<Walk>{{car, a}, {car, b}, {car, nullptr}}));
}

TEST_F(TriggerObjectTest, ATriggerAndItsStepsRoundTripThroughASave) {
  MakeLevel();
  TriggerObject* door = MakeDoor(3);
  auto* user = Make<TestUser>("User");
  auto* proxy = Make<TriggerObject>("Proxy");
  ChangeMesh("door.msh", door);
  // The prefix is set before OnCreate, which builds the element list from it. Without that list
  // the selection of element 2 would be refused.
  door->ActiveElement = "handle";
  door->OnCreate();
  ASSERT_TRUE(door->SelectActiveElement(2));
  // In a timed use the first press makes the user the progress user but runs no action, so the
  // count of 3 is still whole when it is saved.
  door->m_ExecuteProgress = true;
  door->Use(user, 0);
  door->SetUseProxy(proxy);
  door->nOnStopExecuteTimes = 4;
  door->AddStep(new ExecutionInfo(vec3(1, 2, 3), vec3(4, 5, 6), 3, 0));
  door->AddStep(new ExecutionInfo(vec3(7, 8, 9), vec3(0, 0, 1), 8, 1));
  // The steps get values that the constructor does not set, so the load has to restore these as
  // well.
  door->GetSteps()[0]->time = 2.5f;
  door->GetSteps()[1]->value = 0.25f;
  door->LinkSteps();
  door->Disable();

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The state is changed so that the image has to bring back the switch, the count, the proxy and
  // the progress user.
  door->Enable();
  door->nOnExecuteTimes = 0;
  door->SetUseProxy(nullptr);
  door->ClearProgressUser();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);

  EXPECT_FALSE(door->IsEnabled());
  EXPECT_EQ(door->nOnExecuteTimes, 3);
  EXPECT_EQ(door->nOnStopExecuteTimes, 4);
  EXPECT_EQ(door->GetActiveElement(), 2);
  EXPECT_EQ(door->GetListedElements(), (std::vector<int>{1, 2}));
  EXPECT_EQ(door->GetUseProxy(), proxy);
  // The proxy and the user are compared as pointers: a saved reference must lead to the object in
  // the level, not to a new one.
  EXPECT_EQ(door->GetProgressUser(), user);
  ASSERT_EQ(door->GetVisibleElements().size(), 2u);
  EXPECT_EQ(door->GetVisibleElements()[0].element, 1);
  ASSERT_EQ(door->GetSteps().size(), 2u);
  // The steps are fetched again instead of using pointers from before the load.
  const ExecutionInfo* first = door->GetSteps()[0];
  const ExecutionInfo* second = door->GetSteps()[1];
  EXPECT_EQ(first->kind, 3);
  EXPECT_FLOAT_EQ(first->pointB.z, 3.0f);
  EXPECT_FLOAT_EQ(first->pointA.x, 4.0f);
  EXPECT_FLOAT_EQ(first->time, 2.5f);
  // The links must connect the loaded steps with each other, and the last one must end in null as
  // before.
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->useFlag, 1);
  EXPECT_FLOAT_EQ(second->value, 0.25f);
  EXPECT_EQ(second->next, nullptr);
}


TEST_F(TriggerObjectTest, ScreenExtentsFollowTheActiveElement) {
  MakeLevel();
  auto* door = Make<TriggerObject>("Door");
  ChangeMesh("door.msh", door);
  door->ActiveElement = "handle";
  door->OnCreate();
  // The door has to stand in front of the camera for its extents to be projected.
  door->SetWorldPosition(vec3(0.0f, 0.0f, 50.0f));
  IBaseCamera camera;  // at the origin, looking along +Z
  vec3 wholeMin, wholeMax, handleMin, handleMax;
  // Without a camera there is no projection, so the call reports failure.
  EXPECT_FALSE(door->GetScreenExtents(nullptr, wholeMin, wholeMax));
  ASSERT_TRUE(door->GetScreenExtents(&camera, wholeMin, wholeMax));
  // Extents cover the whole door until an element is active; from here on only the handle is
  // measured.
  ASSERT_TRUE(door->SelectActiveElement(1));
  ASSERT_TRUE(door->GetScreenExtents(&camera, handleMin, handleMax));
  EXPECT_LT(wholeMin.x, handleMin.x);
  EXPECT_GT(wholeMax.x, handleMax.x);
  EXPECT_LT(handleMax.x - handleMin.x, (wholeMax.x - wholeMin.x) / 4.0f);
  // An element outside the list is refused unless whole-object collision is forced.
  EXPECT_FALSE(door->SelectActiveElement(0));
  door->bForceWholeObjectCollision = true;
  // The forced case answers true although element 0 is not listed, but the active element stays
  // the handle chosen before.
  EXPECT_TRUE(door->SelectActiveElement(0));
  EXPECT_EQ(door->GetActiveElement(), 1);
}

// The authority runs in engine::Network(); two clients run sessions of their
// own over in-process queues, each acting through its copies while its scope
// stands. The authority hears them in the input stage of its frames.
class TriggerNetworkTest : public TriggerObjectTest {
 protected:
  void SetUp() override {
    TriggerObjectTest::SetUp();
    // The authority's address has to exist before the clients can connect to it.
    serverLink = network.Listen("authority");
    linkA = network.Connect("authority");
    linkB = network.Connect("authority");
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
    engine::Network().AttachToFrameLoop(engine::FrameLoop());
    ASSERT_TRUE(clientA.StartClient(linkA.get()));
    ASSERT_TRUE(clientB.StartClient(linkB.get()));
    // The authority takes in both connections during one frame, and each client then pumps to
    // learn its owner number. The later id assignments rely on A being 1 and B being 2.
    engine::FrameLoop().RunFrame(nullptr);
    clientA.Pump();
    clientB.Pump();
    ASSERT_EQ(clientA.GetLocalOwnerID(), 1);
    ASSERT_EQ(clientB.GetLocalOwnerID(), 2);

    MakeLevel();
    door = MakeDoor(-1);
    playerA = Make<TestUser>("PlayerA");
    playerB = Make<TestUser>("PlayerB");
    CNetSession& server = engine::Network();
    // The door gets no owner number and so stays with the server, while each player belongs to the
    // connection that may act for it.
    const int doorId = server.AssignNetID(door);
    const int aId = server.AssignNetID(playerA, 1);
    const int bId = server.AssignNetID(playerB, 2);
    ASSERT_TRUE(doorId > 0 && aId > 0 && bId > 0);
    // Every client sees the door and both players.
    for (Client* client : {&a, &b}) {
      CNetSession& session = client == &a ? clientA : clientB;
      client->door = Copy<TriggerObject>("DoorCopy");
      client->playerA = Copy<TestUser>("PlayerACopy");
      client->playerB = Copy<TestUser>("PlayerBCopy");
      ASSERT_TRUE(session.RegisterNetObject(client->door, doorId, net::kServerOwnerID));
      ASSERT_TRUE(session.RegisterNetObject(client->playerA, aId, 1));
      ASSERT_TRUE(session.RegisterNetObject(client->playerB, bId, 2));
    }
  }
  void TearDown() override {
    // The network lets go of its objects before the base class takes the level down.
    engine::Network().Reset();
    TriggerObjectTest::TearDown();
  }
  template <typename T>
  T* Copy(const char* name) {
    T* copy = Make<T>(name, false);
    // The role marks the object as a copy, so its calls turn into requests to the authority
    // instead of running the actions here.
    copy->SetRole(2);
    return copy;
  }

  // The pointers lead to one client's copies, not to the authority's objects of the same names in
  // the fixture.
  struct Client {
    TriggerObject* door = nullptr;
    TestUser* playerA = nullptr;
    TestUser* playerB = nullptr;
  };

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> linkA;
  std::unique_ptr<CInProcessTransport> linkB;
  CNetSession clientA;
  CNetSession clientB;
  TriggerObject* door = nullptr;
  TestUser* playerA = nullptr;
  TestUser* playerB = nullptr;
  Client a;
  Client b;
};

TEST_F(TriggerNetworkTest, AClientsUseRunsOnTheAuthorityOnceAndIsResentOnlyLater) {
  fs::crashlog::Capture log;
  {
    // While the scope stands, calls go through A's session. It must end before the frame runs,
    // because the authority answers in its own session.
    engine::CNetworkScope scope(clientA);
    // The answer is the use type, as in a local use, although the request has not been carried out
    // yet.
    EXPECT_EQ(a.door->Use(a.playerA, 0), 0);
    EXPECT_EQ(a.door->Use(a.playerA, 0), 0) << "the same use at the same time is not sent again";
  }
  EXPECT_TRUE(TestAction::Log().empty()) << "a client copy never runs the use itself";
  engine::FrameLoop().RunFrame(nullptr);
  // Two lines are one run of both actions, so of the two calls only one request arrived.
  EXPECT_EQ(TestAction::Log(), (std::vector<std::string>{"Open", "Log"}));

  {
    engine::CNetworkScope scope(clientA);
    // The frame in between moved the level time, so the same use is now a new request.
    a.door->Use(a.playerA, 0);
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(TestAction::Log().size(), 4u) << "sent again once the level time moved on";

  // The stop of the player's own use, from its owner.
  playerA->used = door;
  {
    engine::CNetworkScope scope(clientA);
    // The copy is named in the request, but the authority ends the use of its own player with the
    // same id; hence the check on playerA below.
    a.door->StopUse(a.playerA);
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(playerA->used, nullptr);
  EXPECT_EQ(TestAction::Log().back(), "Close");
  // Requests by the owner must pass without a log line or a dropped message.
  EXPECT_TRUE(log.text().empty()) << log.text();
  EXPECT_EQ(engine::Network().GetDroppedCount(), 0u);
}

TEST_F(TriggerNetworkTest, ARequestNamingAnotherConnectionsPlayerDoesNothingAndIsLoggedOnce) {
  fs::crashlog::Capture log;
  {
    engine::CNetworkScope scope(clientB);
    // The request names player A but arrives over B's connection. The client sends it all the
    // same; it is the authority that compares the player's owner with the sender.
    b.door->Use(b.playerA, 0);
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_TRUE(TestAction::Log().empty());
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_NE(log.lines()[0].find("use request from connection 2 names actor"), std::string::npos) << log.text();

  log.clear();
  // A must be in the middle of a use, or a stop that was wrongly accepted would change nothing the
  // test could see.
  playerA->used = door;
  {
    engine::CNetworkScope scope(clientB);
    // A stop is held to the same rule as a use: its own log line, no action, and A's use goes on.
    b.door->StopUse(b.playerA);
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(playerA->used, door) << "another connection cannot end A's use";
  EXPECT_TRUE(TestAction::Log().empty());
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_NE(log.lines()[0].find("stop request from connection 2"), std::string::npos) << log.text();

  // B's own player is B's to use.
  log.clear();
  {
    engine::CNetworkScope scope(clientB);
    // The same connection and door now work, which shows that the refusal depended on the player
    // named and not on the sender alone.
    b.door->Use(b.playerB, 0);
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(TestAction::Log().size(), 2u);
  EXPECT_TRUE(log.text().empty()) << log.text();
}

TEST_F(TriggerNetworkTest, MessagesOfAnotherShapeOrTypeAreDroppedWhole) {
  fs::crashlog::Capture log;
  struct Case {
    int type;
    std::vector<int32_t> ints;
  };
  const int aId = playerA->GetNetID();
  // For type 0 one number is too few and three are too many; type 1 is refused with two, and type
  // 7 is unknown. All of them name A's own player over A's connection, so ownership cannot be the
  // reason for the refusal.
  for (const Case& c : {Case{0, {aId}}, Case{0, {aId, 0, 0}}, Case{1, {aId, 1}}, Case{7, {aId, 0}}}) {
    // The messages are written by hand, because the trigger's own calls would not produce these
    // shapes.
    ASSERT_TRUE(clientA.MessageNew(a.door, c.type));
    for (const int32_t value : c.ints) clientA.GetMessageWriter().WriteInt32(value);
    ASSERT_TRUE(clientA.SendToServer());
  }
  // One frame takes in all four messages, so a bad one must not disturb the reading of those
  // behind it.
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_TRUE(TestAction::Log().empty());
  // Malformed messages vanish without a log line, unlike requests that name another connection's
  // player.
  EXPECT_TRUE(log.text().empty()) << log.text();
}

}  // namespace
}  // namespace rorirur_test
