#pragma once
// Actions of multiplayer maps that talk to the running game mode: team
// points, warning messages and the end of the game. Only the game mode's
// authority acts on them; on clients they do nothing and the chain goes on.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/AIConditions.h"

class GameMode;

class ActionNet : public Action {
 public:
  static constexpr int kClassId = 0x2255C;
  static CRTTIAbstract<ActionNet> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual GameMode* GetGameMode();

 protected:
  // The running game mode where it has authority, else null.
  GameMode* AuthorityGameMode();
};

class actnet_AddTeamPoints : public ActionNet {
 public:
  static constexpr int kClassId = 0x2255D;
  static CRTTIGameScript<actnet_AddTeamPoints> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  ETeam eTeam = ETeam::NONE;
  qrv::string sValue;
};

enum class ENetWarningMessage : int { None = -1 };

class actnet_WarningMessage : public ActionNet {
 public:
  static constexpr int kClassId = 0x22564;
  static CRTTIGameScript<actnet_WarningMessage> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  // Level data without the fields would otherwise announce whatever the
  // memory held; unset they announce nothing to everyone.
  ETeam eTeam = ETeam::NONE;
  ENetWarningMessage eMsg = ENetWarningMessage::None;
};

class actnet_FinishGame : public ActionNet {
 public:
  static constexpr int kClassId = 0x2255E;
  static CRTTIGameScript<actnet_FinishGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
};
