#pragma once
// A yes/no question put to the player in the single-player module's in-game
// dialog, running one of two action lists on the answer; and the named
// action lists the module keeps among its level stages.

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/InstantAction.h"

enum class EInstantYesNoDialog : int { Normal = 0, Medium = 1, Simple = 2 };

// What the module's yes/no screen reads of the question; the module answers
// through its yes/no face.
class IInstantYesNoDialog : public IModuleYesNoDialog {
 public:
  static CRTTIInterface s_RTTI;
  virtual qrv::wstring GetTitleText() const = 0;
  virtual qrv::string GetTitleKey() const = 0;
  virtual qrv::wstring GetInfoText() const = 0;
  virtual qrv::string GetInfoKey() const = 0;
  virtual qrv::string GetYesText() const = 0;
  virtual qrv::string GetNoText() const = 0;
  virtual bool HasYes() const = 0;
  virtual bool HasNo() const = 0;
  virtual bool IsYesFocused() const = 0;
  // Which layout the in-game dialog tries first: 1 medium, 2 simple.
  virtual int GetLayoutKind() const = 0;
};

class InstantYesNoDialog : public InstantAction, public IInstantYesNoDialog {
 public:
  static constexpr int kClassId = 0x22222;
  static CRTTIGameScript<InstantYesNoDialog> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;
  virtual qrv::string GetCancelText() const { return m_ButtonCancelText; }

  qrv::wstring GetTitleText() const override { return qrv::wstring(); }
  qrv::string GetTitleKey() const override { return m_DialogTitle; }
  qrv::wstring GetInfoText() const override { return qrv::wstring(); }
  qrv::string GetInfoKey() const override { return m_DialogInfo; }
  qrv::string GetYesText() const override { return m_ButtonYesText; }
  qrv::string GetNoText() const override { return m_ButtonNoText; }
  bool HasYes() const override { return true; }
  bool HasNo() const override { return true; }
  bool IsYesFocused() const override { return m_DefaultOptionYes; }
  int GetLayoutKind() const override { return static_cast<int>(m_Type); }
  void OnYes() override { RunActionChain(m_ActionsOnYes); }
  void OnNo() override { RunActionChain(m_ActionsOnNo); }

  EInstantYesNoDialog m_Type = EInstantYesNoDialog::Normal;
  qrv::string m_DialogTitle;
  qrv::string m_DialogInfo;
  qrv::string m_ButtonYesText = qrv::string("&MenuYes&");
  qrv::string m_ButtonNoText = qrv::string("&MenuNo&");
  qrv::string m_ButtonCancelText = qrv::string("&MenuCancel&");
  bool m_DefaultOptionYes = true;
  ActionList m_ActionsOnYes;
  ActionList m_ActionsOnNo;
};

class CustomLevelAction : public GameObject {
 public:
  static constexpr int kClassId = 0x22577;
  static CRTTIAbstract<CustomLevelAction> s_RTTI;
  static void RegisterFields() { s_RTTI.SetFlags(Action::kBaseClassFlag); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// Its actions run when its name is picked in the custom level actions menu.
class CustomLevelActionInst : public CustomLevelAction {
 public:
  static constexpr int kClassId = 0x22578;
  static CRTTIGameScript<CustomLevelActionInst> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  qrv::string sName = qrv::string("CustomLevelAction");
  ActionList aActions;
};
