#pragma once
// Level-script actions that end the single-player mission, play a cut-scene
// and wait for its end, and show tutorial hints (optionally waiting until
// the hint is gone).

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/StartStopAction.h"

class Movie;
class act_HintWait;

// The game mode's hint manager as hint actions use it; the manager tells the
// listener when the hint it started is gone.
class IScriptHintManager {
 public:
  virtual ~IScriptHintManager() = default;
  // False when the hint does not start (the listener is then never told).
  virtual bool StartHint(const char* hintId, act_HintWait* listener) = 0;
  virtual void StopHint() = 0;
};

// What a cut-scene asks of a human AI it kills ("NewAIHuman"): stop
// screaming and fighting, and die.
class IMovieDeathTarget {
 public:
  static constexpr const char* kClass = "NewAIHuman";
  virtual ~IMovieDeathTarget() = default;
  virtual void DieInMovie() = 0;
};

class act_MissionEnd : public Action {
 public:
  static constexpr int kClassId = 0x22188;
  static constexpr const char* kSuccessComment = "&MissionEnd_SuccessComment&";
  static constexpr const char* kFailureComment = "&MissionEnd_FailureComment&";
  static CRTTIGameScript<act_MissionEnd> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  bool bSuccess = false;
  bool bToBeContinue = false;
  qrv::string sComment;
  bool bShowComment = true;
  ModelObject* cCameraTarget = nullptr;
  qrv::string sCameraTargetElement;
  float fFadeoutTime = 2.0f;
};

class act_MovieEnd : public act_MissionEnd {
 public:
  static constexpr int kClassId = 0x2218A;
  static CRTTIGameScript<act_MovieEnd> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;

  Movie* cMovie = nullptr;
};

class act_Hint : public Action {
 public:
  static constexpr int kClassId = 0x2210B;
  static CRTTIGameScript<act_Hint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  qrv::string sHintId;

 protected:
  // The running game mode's hint manager, null when the level has none that
  // scripts can drive.
  IScriptHintManager* HintManager() const;
};

class act_HintWait : public act_Hint {
 public:
  static constexpr int kClassId = 0x22184;
  static CRTTIGameScript<act_HintWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;
  virtual void OnHintFinished() { InvokeNext(); }
};

class act_MovieDie : public Action {
 public:
  static constexpr int kClassId = 0x22189;
  // Control flags the cut-scene may take from its dead: blocking movement, blocking traces.
  static constexpr uint32_t kBlockMoveFlag = 32;
  static constexpr uint32_t kBlockTraceFlag = 8;
  static CRTTIGameScript<act_MovieDie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  // Typed by the human AI class once it is registered; objects without its
  // death are passed over.
  GameObject* cTarget = nullptr;
  qrv::vector<GameObject*> aTargets;
  bool bTurnOffBlockMove = false;
  bool bTurnOffBlockTrace = false;

 private:
  void Kill(GameObject* target) const;
};

class act_Music : public Action {
 public:
  static constexpr int kClassId = 0x2218B;
  static constexpr const char* kMusicClass = "Music";
  static CRTTIGameScript<act_Music> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  // Typed by the level music class once it is registered.
  GameObject* cMusic = nullptr;
  float fFadeOutTime = 5.0f;
  EStartStop cType = EStartStop::_TOGGLE;
};
