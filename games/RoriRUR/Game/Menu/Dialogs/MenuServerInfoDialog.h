#pragma once
// One game server's name, mode, maps and mutators, as the question before
// joining it (yes / no) or as plain information (OK). The menu module owns
// one, lent to a screen at a time; the answer goes back to that screen.
// Filling the server's texts is the race game's dialog's; this one only
// binds them.

#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

class IUIText;

class MenuServerInfoDialog : public MenuYesNoDialog, public IMenuServerInfoDialog {
 public:
  static constexpr int kClassId = 0x22006;
  static CRTTIGameScript<MenuServerInfoDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kModeJoinQuestion = 0;
  static constexpr int kModeInformation = 1;
  static constexpr int kModeNone = 2;

  virtual void SetServerInfo(void* info) { (void)info; }
  virtual void Init(int dialogId, int mode, void* info);

  using MenuYesNoDialog::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYes() override;
  void OnNo() override;
  void SetupServerInfo(int typeCode, int kind, void* server) override { Init(typeCode, kind, server); }

  int GetMode() const { return m_nMode; }
  // (1280 / width + 1) / 2, between 1 and 2; 1 without a width.
  static float ButtonScaleForWidth(int width);

 protected:
  IUIText* m_pServerName = nullptr;
  IUIText* m_pMutators = nullptr;
  IUIText* m_pGameMode = nullptr;
  IUIText* m_pMaps = nullptr;
  IUIText* m_pServerNameTitle = nullptr;
  IUIText* m_pMutatorsTitle = nullptr;
  IUIText* m_pGameModeTitle = nullptr;
  IUIText* m_pMapsTitle = nullptr;
  int m_nMode = kModeNone;
};
