// The object actions and conditions on objects that implement the script
// interfaces: which operation reaches which target, with which argument, and
// what the conditions answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "scripting/LevelScript/ObjectConditions.h"
#include "scripting/LevelScript/StartStopAction.h"

namespace level_script_test {
namespace {

// An object with every script interface that no class of this game offers
// yet (doors, lockers, AI, objectives); it logs each call by name.
class InterfaceDouble : public GameObject,
                        public iact_EnableDisable,
                        public iact_LockUnlock,
                        public iact_OpenClose,
                        public iact_StartStop,
                        public iact_Freeze,
                        public iact_Invoke,
                        public iact_Accomplish {
 public:
  // The single class record of the double. GetRTTI returns it for each instance, and the
  // interfaces registered below are attached to this record, not to the objects.
  static CRTTIGameScript<InterfaceDouble> s_RTTI;
  // Run through the pointer handed to the record's constructor below. The list repeats the seven
  // interface bases of the class, because deriving from them in C++ does not by itself enter them
  // in the record. A base added to the class needs its entry here too.
  static void RegisterFields() {
    RTTIFields<InterfaceDouble> fields(s_RTTI);
    for (CRTTIInterface* face : {&iact_EnableDisable::s_RTTI, &iact_LockUnlock::s_RTTI, &iact_OpenClose::s_RTTI,
                                 &iact_StartStop::s_RTTI, &iact_Freeze::s_RTTI, &iact_Invoke::s_RTTI,
                                 &iact_Accomplish::s_RTTI}) {
      fields.Interface(*face);
    }
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // In the overrides that change a flag, the comma operator logs first and sets the flag after.
  // The call is therefore logged even when the flag already had that value, so the log counts
  // calls and not changes of state.
  void Enable() override { Log("Enable"), enabled = true; }
  void Disable() override { Log("Disable"), enabled = false; }
  bool IsEnabled() const override { return enabled; }
  void Lock() override { Log("Lock"), locked = true; }
  void Unlock() override { Log("Unlock"), locked = false; }
  // Two interfaces bring a Toggle. This one, without an argument, flips the lock. The overload
  // with a direction flips opened and logs "ToggleOpen", so that the log tells the two apart.
  void Toggle() override { Log("Toggle"), locked = !locked; }
  bool IsLocked() const override { return locked; }
  void Open(EOpenDirection d) override { Log("Open", d), opened = true; }
  void Close(EOpenDirection d) override { Log("Close", d), opened = false; }
  void Toggle(EOpenDirection d) override { Log("ToggleOpen", d), opened = !opened; }
  bool IsOpened() const override { return opened; }
  void Start() override { Log("Start"); }
  void Stop() override { Log("Stop"); }
  void Freeze() override { Log("Freeze"); }
  void Unfreeze() override { Log("Unfreeze"); }
  void FreezePhysicsOnly() override { Log("FreezePhysicsOnly"); }
  void UnfreezePhysicsOnly() override { Log("UnfreezePhysicsOnly"); }
  void Invoke() override { Log("Invoke"); }
  void Accomplish() override { Log("Accomplish"); }
  void Unaccomplish() override { Log("Unaccomplish"); }

  // Public, so that a test can put the double into a state without adding a log entry. A fresh
  // double is disabled, unlocked and closed.
  bool enabled = false, locked = false, opened = false;

 private:
  // The direction is logged as its number: a toggle to the LEFT on A gives "A ToggleOpen 2", an
  // opening to the RIGHT gives "A Open 1". The temporary string behind c_str() lives until the
  // inner Log has returned, and that one copies the text.
  void Log(const char* what, EOpenDirection d) { Log((std::string(what) + " " + std::to_string(int(d))).c_str()); }
  // Time and instigator stay at 0 and null, since the tests here compare the names alone. The
  // object's name goes in front, which shows which target was reached.
  void Log(const char* what) { ScriptLog().push_back(ScriptEvent{std::string(GetName()) + " " + what, 0.0, nullptr, ""}); }
};
// The name given here is the one the level texts write in object("InterfaceDouble", ...). With
// GameObject's record as parent, the double can be looked up and referenced like other level
// objects.
CRTTIGameScript<InterfaceDouble> InterfaceDouble::s_RTTI("InterfaceDouble", 0x2F9C1, &InterfaceDouble::RegisterFields,
                                                         &GameObject::s_RTTI);

// The Run declared here takes an action's text and hides the fixture's Run(double), so a test of
// this class cannot step frames by the plain name. The actions are run directly with
// RunActionChain instead.
class ObjectActionsTest : public LevelScriptTest {
 protected:
  // Two doubles and the action of the test, with A in cTarget and in aTargets
  // (after an empty entry), B in aTargets.
  std::vector<std::string> Run(const std::wstring& action) {
    // The log is shared by all cases, so it is emptied before each one; otherwise the calls of the
    // case before would stand in front of the expected ones.
    ScriptLog().clear();
    level = nullptr;
    ILevel* loaded = LoadLevel(L"object(\"InterfaceDouble\", \"A\")\nobject(\"InterfaceDouble\", \"B\")\n" + action);
    // ASSERT macros need a function returning void, so a failure comes back as a list that equals
    // no expected one and names its reason in the comparison.
    if (!loaded) return {"no level"};
    auto* act = Find<Action>("Act");
    if (!act) return {"no action"};
    ActionList list;
    list.push_back(act);
    RunActionChain(list);
    std::vector<std::string> names = ScriptLogNames();
    engine::UnloadLevel(loaded);
    // Find reads through level, so it must not keep pointing at the level just unloaded.
    if (loaded == level) level = nullptr;
    return names;
  }
  // With the array, A is named twice and B once, after an empty reference that must add no call.
  // For act_LockUnlock without extra text this gives "A Lock", "A Lock", "B Lock". The
  // act_Accomplish cases pass false and expect a single call.
  static std::wstring ActionText(const wchar_t* cls, const std::wstring& extra, bool arrayToo = true) {
    std::wstring text = std::wstring(L"object(\"") + cls + L"\", \"Act\") {\n  ref(\"cTarget\", \"A\")\n";
    if (arrayToo) text += L"  ref(\"aTargets\", \"\")\n  ref(\"aTargets\", \"A\")\n  ref(\"aTargets\", \"B\")\n";
    return text + extra + L"}\n";
  }
};

TEST_F(ObjectActionsTest, EachActionCallsItsOperationOnTheTargetThenOnTheArrayInOrder) {
  using V = std::vector<std::string>;
  // An empty extra leaves the class's own defaults in force, so those rows also pin them:
  // act_EnableDisable enables, act_LockUnlock locks, and act_OpenClose without a cType toggles.
  const struct Case {
    const wchar_t* cls;
    std::wstring extra;
    V calls;
    bool arrayToo = true;
  } cases[] = {
      {L"act_EnableDisable", L"", {"A Enable", "A Enable", "B Enable"}},
      {L"act_EnableDisable", L"  enum(\"cType\", \"EEnableDisable::_DISABLE\")\n", {"A Disable", "A Disable", "B Disable"}},
      {L"act_LockUnlock", L"", {"A Lock", "A Lock", "B Lock"}},
      {L"act_LockUnlock", L"  enum(\"cType\", \"ELockUnlock::_TOGGLE\")\n", {"A Toggle", "A Toggle", "B Toggle"}},
      {L"act_OpenClose", L"  enum(\"eOpenDirection\", \"EOpenDirection::LEFT\")\n",
       {"A ToggleOpen 2", "A ToggleOpen 2", "B ToggleOpen 2"}},
      {L"act_OpenClose", L"  enum(\"cType\", \"EOpenClose::_OPEN\")\n  enum(\"eOpenDirection\", \"EOpenDirection::RIGHT\")\n",
       {"A Open 1", "A Open 1", "B Open 1"}},
      {L"act_StartStop", L"  enum(\"cType\", \"EStartStop::_START\")\n", {"A Start", "A Start", "B Start"}},
      {L"act_StartStop", L"  enum(\"cType\", \"EStartStop::_STOP\")\n", {"A Stop", "A Stop", "B Stop"}},
      {L"act_Freeze", L"  enum(\"cType\", \"EFreeze::_FREEZE_PHYSICS_ONLY\")\n",
       {"A FreezePhysicsOnly", "A FreezePhysicsOnly", "B FreezePhysicsOnly"}},
      {L"act_Freeze", L"  enum(\"cType\", \"EFreeze::_UNFREEZE\")\n", {"A Unfreeze", "A Unfreeze", "B Unfreeze"}},
      {L"act_Invoke", L"", {"A Invoke", "A Invoke", "B Invoke"}},
      {L"act_Accomplish", L"", {"A Accomplish"}, false},
      {L"act_Accomplish", L"  enum(\"cType\", \"EAccomplish::_UNACCOMPLISH\")\n", {"A Unaccomplish"}, false},
  };
  for (const Case& c : cases) {
    // The wide texts are narrowed character by character for the trace, which keeps them intact as
    // long as the cases stay in ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.cls, c.cls + wcslen(c.cls)) << " "
                                    << std::string(c.extra.begin(), c.extra.end()));
    EXPECT_EQ(Run(ActionText(c.cls, c.extra, c.arrayToo)), c.calls);
  }
}

// A is reached through cTarget and again through aTargets: unlocked, locked, unlocked. B stands in
// the array alone, is toggled once and stays locked. An action that dropped repeated targets would
// leave A locked.
TEST_F(ObjectActionsTest, AToggleOnATargetNamedTwiceEndsAsItStarted) {
  ASSERT_TRUE(LoadLevel(L"object(\"InterfaceDouble\", \"A\")\nobject(\"InterfaceDouble\", \"B\")\n" +
                        ActionText(L"act_LockUnlock", L"  enum(\"cType\", \"ELockUnlock::_TOGGLE\")\n")));
  ActionList list;
  list.push_back(Find<Action>("Act"));
  RunActionChain(list);
  EXPECT_FALSE(Find<InterfaceDouble>("A")->IsLocked());
  EXPECT_TRUE(Find<InterfaceDouble>("B")->IsLocked());
}

TEST_F(ObjectActionsTest, AnInterfaceReferenceHoldsOnlyObjectsThatImplementIt) {
  ASSERT_TRUE(LoadLevel(L"object(\"InterfaceDouble\", \"Door\")\nobject(\"ScriptTestAction\", \"NoDoor\")\n"
                        L"object(\"act_LockUnlock\", \"Act\")\nobject(\"cnd_IsLocked\", \"Locked\")\n"));
  auto* act = Find<act_LockUnlock>("Act");
  // Going through the field's record brings its interface check into play. A plain C++ assignment
  // to cTarget could not even be written for an object without the interface.
  auto* field = dynamic_cast<CRTTIFieldPtr*>(act_LockUnlock::s_RTTI.FindField("cTarget"));
  ASSERT_NE(field, nullptr);
  field->SetObject(act, Find<GameObject>("NoDoor"));
  EXPECT_EQ(act->cTarget, nullptr);
  field->SetObject(act, Find<GameObject>("Door"));
  // The field holds a pointer to the interface part of the object, which need not have the address
  // of the object itself. The cast makes the same adjustment before comparing.
  EXPECT_EQ(act->cTarget, static_cast<iact_LockUnlock*>(Find<InterfaceDouble>("Door")));

  auto* locked = Find<cnd_IsLocked>("Locked");
  // A missing target answers false before negation, so with bNegate set the same condition holds
  // without having a target.
  EXPECT_FALSE(locked->Evaluate(nullptr)) << "no target";
  locked->bNegate = true;
  EXPECT_TRUE(locked->Evaluate(nullptr));
}

TEST_F(ObjectActionsTest, TheStateConditionsAskTheirTargetsInterface) {
  ASSERT_TRUE(LoadLevel(L"object(\"InterfaceDouble\", \"A\")\n"
                        L"object(\"cnd_IsEnabled\", \"On\") {\n  ref(\"cTarget\", \"A\")\n}\n"
                        L"object(\"cnd_IsOpened\", \"Open\") {\n  ref(\"cTarget\", \"A\")\n}\n"
                        L"object(\"cnd_IsLocked\", \"Shut\") {\n  ref(\"cTarget\", \"A\")\n}\n"));
  auto* a = Find<InterfaceDouble>("A");
  // Evaluates the three conditions anew at each call, in the order enabled, opened, locked, so
  // each expectation sees the flags as they stand then.
  const auto answers = [&] {
    return std::vector<bool>{Find<Condition>("On")->Evaluate(nullptr), Find<Condition>("Open")->Evaluate(nullptr),
                             Find<Condition>("Shut")->Evaluate(nullptr)};
  };
  EXPECT_EQ(answers(), (std::vector<bool>{false, false, false}));
  a->enabled = true;
  a->opened = true;
  EXPECT_EQ(answers(), (std::vector<bool>{true, true, false}));
  a->locked = true;
  a->enabled = false;
  EXPECT_EQ(answers(), (std::vector<bool>{false, true, true}));
}

// One dimension measures along cObject1's forward axis without regard to sign, two leave out the
// height, and other counts use all three axes. For [3, 100, 4] two dimensions give sqrt(9 + 16) =
// 5, while three give sqrt(10025), about 100.12, which is greater than 50. For [5, 0, 0] one
// dimension gives 0.
TEST_F(ObjectActionsTest, TheDistanceConditionMeasuresByItsDimensionsAndRelation) {
  const struct Case {
    const wchar_t* second;  // cObject2's position; cObject1 stands at the origin facing +z
    float distance;
    int dimensions;
    const wchar_t* relation;
    bool holds;
  } cases[] = {
      {L"[0, 0, 0]", 0.0f, 3, L"ERelation::_EQUAL", true},
      {L"[0, 0, 0.001]", 0.0f, 3, L"ERelation::_EQUAL", false},
      {L"[0, 0, 5]", 5.0f, 1, L"ERelation::_EQUAL", true},
      {L"[0, 0, -5]", 5.0f, 1, L"ERelation::_EQUAL", true},
      {L"[5, 0, 0]", 5.0f, 1, L"ERelation::_EQUAL", false},  // beside it: nothing along the forward axis
      {L"[3, 100, 4]", 5.0f, 2, L"ERelation::_EQUAL", true},
      {L"[3, 100, 4]", 5.0f, 3, L"ERelation::_EQUAL", false},
      {L"[3, 100, 4]", 50.0f, 3, L"ERelation::_GREATER", true},
      {L"[3, 100, 4]", 50.0f, 3, L"ERelation::_LESS", false},
      {L"[3, 0, 4]", 6.0f, 3, L"ERelation::_LESS", true},
      {L"[3, 100, 4]", 5.0f, 0, L"ERelation::_EQUAL", false},  // any other count measures in full 3D
      {L"[0, 3, 4]", 5.0f, 7, L"ERelation::_EQUAL", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.second, c.second + wcslen(c.second)) << " " << c.dimensions);
    // Each case writes its own objects under the same names, so the level of the case before goes
    // first and the pointer to it is cleared.
    if (level) engine::UnloadLevel(level);
    level = nullptr;
    ASSERT_TRUE(LoadLevel(std::wstring(L"!position(v3)\n!forward(v3)\n"
                                       L"object(\"ModelObject\", \"One\") {\n  position([0, 0, 0])\n"
                                       L"  forward([0, 0, 1])\n}\n"
                                       L"object(\"ModelObject\", \"Two\") {\n  position(") +
                          c.second + L")\n}\nobject(\"cnd_ObjectsDistance\", \"Near\") {\n  ref(\"cObject1\", \"One\")\n"
                          L"  ref(\"cObject2\", \"Two\")\n  float(\"fDistance\", " + std::to_wstring(c.distance) +
                          L")\n  int(\"nDimensions\", " + std::to_wstring(c.dimensions) + L")\n  enum(\"cRelation\", \"" +
                          c.relation + L"\")\n}\n"));
    EXPECT_EQ(Find<Condition>("Near")->Evaluate(nullptr), c.holds);
  }
  // Works on the level of the last case, which is still loaded and whose condition just held. The
  // false answer therefore comes from the missing object.
  Find<cnd_ObjectsDistance>("Near")->cObject2 = nullptr;
  EXPECT_FALSE(Find<Condition>("Near")->Evaluate(nullptr));
}

}  // namespace
}  // namespace level_script_test
