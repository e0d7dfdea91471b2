#pragma once
// A fresh engine with level scripting's classes, levels written as text, and
// small recording stand-ins for the work of actions, conditions and instants.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/InstantAction.h"
#include "scripting/LevelScript/Trigger.h"

namespace level_script_test {

// What the recording stand-ins did, in order.
struct ScriptEvent {
  std::string name;
  double time;
  GameObject* instigator;
  // Read from the instigator when logged: a dead one shows under the sanitizers.
  std::string instigatorName;
};
std::vector<ScriptEvent>& ScriptLog();
// The names of the log, in order.
std::vector<std::string> ScriptLogNames();

// A list as objects keep it in their fields.
inline ActionList Actions(std::initializer_list<Action*> actions) {
  ActionList list;
  for (Action* action : actions) list.push_back(action);
  return list;
}

// An action whose work is one log entry.
class ScriptTestAction : public Action {
 public:
  static CRTTIGameScript<ScriptTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
};

// A waiting action whose work logs and then ends after fWorkTime seconds
// (FinishIn); below -1 its work never ends by itself.
class ScriptTestWaitAction : public ActionWait {
 public:
  static CRTTIGameScript<ScriptTestWaitAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  float fWorkTime = -2.0f;
};

// A condition whose answer the test sets; it counts its tests.
class ScriptTestCondition : public Condition {
 public:
  static CRTTIGameScript<ScriptTestCondition> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
  void Restart() override { ++restarts; }
  bool bAnswer = false;
  int tests = 0;
  int restarts = 0;
};

// An instant whose effect is one log entry with its instigator.
class ScriptTestInstant : public InstantAction {
 public:
  static CRTTIGameScript<ScriptTestInstant> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

class LevelScriptTest : public ::testing::Test {
 protected:
  // A step a float holds exactly, so due times fall on frames.
  static constexpr double kStep = 0.25;

  void SetUp() override;
  void TearDown() override;

  // A level of the class from the body of a level file (object blocks).
  ILevel* LoadLevel(const std::wstring& body, const char* levelClass = "Level");
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }
  static double Now() { return engine::Tools().GetTime(); }

  template <typename T>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }

  ILevel* level = nullptr;
};

}  // namespace level_script_test
