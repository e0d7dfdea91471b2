#pragma once
// Actions of round-based and team multiplayer maps: an objective reached or
// an object delivered ends the round for a team, the round's time changes,
// network objectives take a state. Each acts on the authority only, and only
// on a game mode of its kind with a round in progress.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Control/NetActions.h"

class GameObject;
class iactnet_Objective;

class actnet_FinishRound : public ActionNet {
 public:
  static constexpr int kClassId = 0x2255F;
  static CRTTIGameScript<actnet_FinishRound> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
};

class actnet_FinishRoundTeam : public actnet_FinishRound {
 public:
  static constexpr int kClassId = 0x22560;
  static CRTTIGameScript<actnet_FinishRoundTeam> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  ETeam eTeamWinner = ETeam::NONE;

 protected:
  virtual bool AcceptsMode(GameMode* mode) const { return (void)mode, true; }
  // Between naming the winner and ending the round.
  virtual void BeforeFinish(GameMode* mode) { (void)mode; }
};

class actnet_FinishRoundTeamRobbery : public actnet_FinishRoundTeam {
 public:
  static constexpr int kClassId = 0x22562;
  static CRTTIGameScript<actnet_FinishRoundTeamRobbery> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameObject* cDeliveredObject = nullptr;

 protected:
  bool AcceptsMode(GameMode* mode) const override;
  void BeforeFinish(GameMode* mode) override;
};

class actnet_SetRoundTime : public ActionNet {
 public:
  static constexpr int kClassId = 0x22566;
  static CRTTIGameScript<actnet_SetRoundTime> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  float m_NewTime = 60.0f;
  bool m_AddMode = false;
};

enum class EChangeLeave : int { _CHANGE = 1, _LEAVE = 2 };

class actnet_Objective : public ActionNet {
 public:
  static constexpr int kClassId = 0x22563;
  static CRTTIGameScript<actnet_Objective> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  EChangeLeave eAction = EChangeLeave::_CHANGE;
  iactnet_Objective* cTarget = nullptr;
  qrv::vector<iactnet_Objective*> aTargets;
  int eState = 0;
};

// Sends a text notice to every player of the network game.
class actnet_Message : public ActionNet {
 public:
  static constexpr int kClassId = 0x22561;
  static CRTTIGameScript<actnet_Message> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  qrv::string sText;
};

// The editor's respawn marker: it hands over to the next action and does no
// work of its own.
class actnet_RespawnTeam : public ActionNet {
 public:
  static constexpr int kClassId = 0x22565;
  static CRTTIGameScript<actnet_RespawnTeam> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Unset in level data it names no team rather than whatever memory held.
  ETeam eTeam = ETeam::NONE;
};
