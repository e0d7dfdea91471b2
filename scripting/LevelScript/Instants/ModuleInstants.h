/*
 * Holds the script instants as plain data with defaults: RegisterFields exposes the public
 * members, and Execute reads them when the script runs the instant. Two abstract interfaces
 * describe what is needed from the hint manager and the countdown timer, which are found by
 * dynamic cast and so have to derive from them. The cut-scene start works in the other direction
 * as well, since it implements an interface through which the module calls back into it.
 */
#pragma once
// Thin commands a level script gives the running level's module: HUD
// elements, the hint manager, subtitles, skippable cut-scenes and their
// belts, the countdown timer, auto-save and auto-load, and the boss list.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "scripting/LevelScript/InstantAction.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/SharedFaces.h"

namespace instant_fields {
using script_fields::Flag;
// The values of an EEnableDisableLeave field, with their descriptions.
template <typename Owner>
void EnableDisableLeave(RTTIFields<Owner>& fields, EEnableDisableLeave Owner::*member, const char* name,
                        const char* descriptor, bool described) {
  // The numbers 1 to 3 have to match the enumerators of EEnableDisableLeave. "described" changes
  // only the description texts, never names or numbers. The word "template" is needed because the
  // type of "fields" depends on Owner.
  fields.template EnumValue<EEnableDisableLeave>(member, name, descriptor,
                                                 {{1, "EEnableDisableLeave::_ENABLE", described ? "enable" : ""},
                                                  {2, "EEnableDisableLeave::_DISABLE", described ? "disable" : ""},
                                                  {3, "EEnableDisableLeave::_LEAVE", described ? "leave" : ""}});
}
}  // namespace instant_fields

// The game mode's hint manager as the hint-control instant drives it.
class IHintManagerControl {
 public:
  virtual ~IHintManagerControl() = default;
  // Null when no hint has the id.
  virtual IGSObject* FindHint(const std::string& id) = 0;
  // Takes the object that FindHint returned, so a caller has to rule out null first.
  virtual void SetHintUsed(IGSObject* hint) = 0;
  // A negative time locks until unlocked.
  virtual void Lock(float seconds) = 0;
  // Ends a timed lock as well as a lasting one.
  virtual void Unlock() = 0;
  virtual void ClearWaitingHints() = 0;
};

// The module's countdown timer ("CountdownTimer") as the timer instants reach it.
class IModuleCountdownTimer {
 public:
  virtual ~IModuleCountdownTimer() = default;
  // hudType takes the values registered for eHudTarget: 0 is the small display and 1 the huge one.
  virtual void StartCountdown(float seconds, int hudType) = 0;
  virtual void StopCountdown() = 0;
};

// Switches one HUD element, or the whole range of slots, on or off.
class InstantEnableHud : public InstantAction {
 public:
  static constexpr int kClassId = 0x223DF;
  // kNone and kAll lie above the highest named element, 124, so they cannot be mistaken for one.
  static constexpr int kNone = 125;
  static constexpr int kAll = 126;
  static CRTTIGameScript<InstantEnableHud> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  EEnableDisableLeave eEnableDisable = EEnableDisableLeave::_ENABLE;
  int eHudElement = kNone;
};

// One action on the hint manager per run; the fields serve different actions, and fTime matters
// only to the lock.
class InstantHintControl : public InstantAction {
 public:
  static constexpr int kClassId = 0x2241C;
  enum Action { NONE = 0, SET_HINT_USED = 1, LOCK_HINT_MENAGER = 2, UNLOCK_HINT_MENAGER = 3, CLEAR_WAITING_HINTS_QUEUE = 4 };
  static CRTTIGameScript<InstantHintControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  int eAction = NONE;
  qrv::string sHintId;
  // The default is negative, so a lock whose time was never set is a permanent one.
  float fTime = -1.0f;
};

class InstantIngameSubtitles : public InstantAction {
 public:
  static constexpr int kClassId = 0x2241B;
  // Show is 0 and also the default, so a fresh instant shows subtitles; doing nothing has to be
  // chosen with None.
  enum Action { Show = 0, Hide = 1, None = 2 };
  static CRTTIGameScript<InstantIngameSubtitles> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  int m_Action = Show;
  qrv::string m_SubtitlesText;
  bool m_SubtitlesBackground = false;
};

// Also the record the module reads while the cut-scene it started can be skipped.
class InstantSkipableMovieStart : public InstantAction, public IModuleSkippableMovie {
 public:
  static constexpr int kClassId = 0x223D0;
  static CRTTIGameScript<InstantSkipableMovieStart> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  // A cut-scene not simulated to its end stops at once when skipped.
  bool MayBeSkipped() const override { return bSimulateToMovieEnd; }
  // These getters read the fields at the moment of the call, so the module sees their current
  // values.
  bool ShowsPleaseWaitAfterSkip() const override { return m_ShowDrum; }
  float GetFastForwardFactor() const override { return m_TimeSpeedUp; }
  // Runs the level's list when the module asks for it; Execute never does.
  void RunSkipActions() override { RunActionChain(aOnMovieSkip); }

  ActionList aOnMovieSkip;
  bool bSimulateToMovieEnd = true;
  bool m_ShowDrum = true;
  // A multiplier on time: at 50, one second of fast-forward covers 50 seconds of the cut-scene.
  float m_TimeSpeedUp = 50.0f;
};

class InstantSkipableMovieEnd : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D1;
  static CRTTIGameScript<InstantSkipableMovieEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

class InstantEnableBlackMoviesBelt : public InstantAction {
 public:
  static constexpr int kClassId = 0x2221E;
  static CRTTIGameScript<InstantEnableBlackMoviesBelt> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  EEnableDisable eBlackMoviesBelt = EEnableDisable::_ENABLE;
  // Used for showing and for hiding alike.
  float fTime = 0.4f;
};

class InstantCountdownTimerStart : public InstantAction {
 public:
  static constexpr int kClassId = 0x22218;
  static CRTTIGameScript<InstantCountdownTimerStart> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  float fTime = 10.0f;
  // Kept as an int and passed straight on to the timer.
  int eHudTarget = 0;
};

class InstantCountdownTimerStop : public InstantAction {
 public:
  static constexpr int kClassId = 0x22219;
  static CRTTIGameScript<InstantCountdownTimerStop> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

// Only asks for a save; the module may refuse it.
class InstantAutoSave : public InstantAction {
 public:
  static constexpr int kClassId = 0x2220F;
  static CRTTIGameScript<InstantAutoSave> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  // Level data only: the load does not read them.
  bool bPlayerImmortalAfterLoad = true;
  bool m_ForceStopPlayerAfterLoad = true;
};

class InstantAutoLoad : public InstantAction {
 public:
  static constexpr int kClassId = 0x22210;
  static CRTTIGameScript<InstantAutoLoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

// Edits the module's boss list by one entry, or empties it.
class InstantBoss : public InstantAction {
 public:
  static constexpr int kClassId = 0x22211;
  enum Action { _NONE = 0, _ADD = 1, _REMOVE = 2, _CLEAR_LIST = 3 };
  static CRTTIGameScript<InstantBoss> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  int eAction = _NONE;
  // Points at an object of the level. Nothing in this class deletes it.
  GameObject* cBoss = nullptr;
};

// Level data only.
class InstantShopMode : public InstantAction {
 public:
  static constexpr int kClassId = 0x22220;
  static CRTTIGameScript<InstantShopMode> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  // 0 stands for a player outside the shop and 1 for one who has entered it.
  int m_Mode = 0;
  qrv::string m_ShopName;
};
