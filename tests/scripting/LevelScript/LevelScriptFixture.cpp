/*
 * Gives the level script tests a clean engine for each test and a set of scripted objects that
 * report what happens to them. Actions and instants add an event to one shared log when they run,
 * and the condition counts how often it is asked. A test loads a level from text, runs a chain and
 * compares the log with what it expects. SetUp empties the log, so a test that runs several chains
 * has to clear it in between.
 */
#include "LevelScriptFixture.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"

namespace level_script_test {

// The log is created on first use and shared by the whole test program, so callers get a reference
// and may clear it.
std::vector<ScriptEvent>& ScriptLog() {
  static std::vector<ScriptEvent> log;
  return log;
}

std::vector<std::string> ScriptLogNames() {
  std::vector<std::string> names;
  for (const ScriptEvent& event : ScriptLog()) names.push_back(event.name);
  return names;
}

namespace {
void AddScriptEvent(const GameObject& object, GameObject* instigator) {
  // The instigator's name is copied next to its pointer, so it can still be read after the object
  // is deleted. Without an instigator the pointer is null and the name is empty.
  ScriptLog().push_back(ScriptEvent{object.GetName(), engine::Tools().GetTime(), instigator,
                                    instigator ? instigator->GetName() : ""});
}
}  // namespace

CRTTIGameScript<ScriptTestAction> ScriptTestAction::s_RTTI("ScriptTestAction", 0x2F9A1, &NoRTTIFields,
                                                           &Action::s_RTTI);
void ScriptTestAction::InvokeAction() { AddScriptEvent(*this, GetInstigator()); }

CRTTIGameScript<ScriptTestWaitAction> ScriptTestWaitAction::s_RTTI("ScriptTestWaitAction", 0x2F9A2,
                                                                   &ScriptTestWaitAction::RegisterFields,
                                                                   &ActionWait::s_RTTI);
void ScriptTestWaitAction::RegisterFields() {
  RTTIFields<ScriptTestWaitAction> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&ScriptTestWaitAction::fWorkTime, "fWorkTime", "f:EDIT;");
}
void ScriptTestWaitAction::InvokeAction() {
  AddScriptEvent(*this, GetInstigator());
  // A work time below -1, such as -2, skips FinishIn, so the action does not end by itself and the
  // chain stays waiting on it. Values from -1 upwards are passed on unchanged.
  if (fWorkTime >= -1.0f) FinishIn(fWorkTime);
}

CRTTIGameScript<ScriptTestCondition> ScriptTestCondition::s_RTTI("ScriptTestCondition", 0x2F9A3,
                                                                 &ScriptTestCondition::RegisterFields,
                                                                 &Condition::s_RTTI);
void ScriptTestCondition::RegisterFields() {
  RTTIFields<ScriptTestCondition> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&ScriptTestCondition::bAnswer, "bAnswer", "f:EDIT;");
}
bool ScriptTestCondition::Test() {
  // Counts each evaluation, so a test can tell a condition that was asked and said no from one
  // that was not asked.
  ++tests;
  return bAnswer;
}

CRTTIGameScript<ScriptTestInstant> ScriptTestInstant::s_RTTI("ScriptTestInstant", 0x2F9A4, &NoRTTIFields,
                                                             &InstantAction::s_RTTI);
void ScriptTestInstant::Execute() { AddScriptEvent(*this, GetInstigator()); }

void LevelScriptTest::SetUp() {
  // The reset comes first, so that the global pointers set below refer to the engine state this
  // test will use.
  engine::ResetEngine();
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &engine::rtti::ClassLookup();
  g_pGame = nullptr;
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  engine::FrameLoop().SetStep(kStep);
  ScriptLog().clear();
}

void LevelScriptTest::TearDown() {
  // The level is unloaded while the engine and the global pointers are still in place; the reset
  // and the clearing of the pointers come afterwards.
  if (level) engine::UnloadLevel(level);
  level = nullptr;
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::ResetEngine();
  g_pTools = nullptr;
  g_pObjectManager = nullptr;
  g_pClassLookup = nullptr;
}

ILevel* LevelScriptTest::LoadLevel(const std::wstring& body, const char* levelClass) {
  // Declares the argument types of the commands the test levels use, so that each test writes only
  // its objects. A line such as float("fZoom", 2) relies on the declaration with a string and a
  // float.
  const std::wstring text = std::wstring(L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!bool(s, i)\n!text(s, s)\n"
                                         L"!enum(s, s)\n!ref(s, s)\n") +
                            body;
  // The result is kept in level even when it is null, so a failed load leaves TearDown nothing to
  // unload. A level held there before is replaced without being unloaded.
  level = engine::LoadLevelFromText(levelClass, text.c_str(), text.size(), "script.lvl");
  return level;
}

}  // namespace level_script_test
