#pragma once
// The quick join: the player picks a map and a game type (each may be any)
// and continues; the screen looks online for one matching game and joins the
// first one reported, or hosts an online game itself when none answers.

#include <memory>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/net/net_discovery.h"

class KelvoListBox;
class UIButton;
class UIOptionTextSelect;

class KelvoMenuMultiplayerJoin : public UIMainMenuScreen, public IServerSearchListener {
 public:
  static CRTTIGameScript<KelvoMenuMultiplayerJoin> s_RTTI;
  static constexpr int kClassId = 0x28035;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr double kSearchSeconds = 5.0;
  static constexpr const char* kRowTemplate = "OptionTextDummy_Short";

  KelvoMenuMultiplayerJoin();
  ~KelvoMenuMultiplayerJoin() override;

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;

  // IServerSearchListener.
  void OnServerFound(const net::discovery::Record& server) override;
  void OnServerFoundEnd() override;

  void BuildMapOptions();
  void BuildGameModeOptions();
  void StartQuickSearch();
  void HandleServerFoundEnd();
  void OpenServerSearch(bool closeFirst);
  void CloseServerSearch();
  void JoinFoundServer();
  void ShowVersionMismatch(int32_t version);

  KelvoListBox* m_pList = nullptr;
  UIOptionTextSelect* m_pMapOption = nullptr;
  UIOptionTextSelect* m_pGameTypeOption = nullptr;
  UIButton* m_pBackButtonOwn = nullptr;
  UIButton* m_pContinueButton = nullptr;
  int m_nSearchHandle = -1;
  std::unique_ptr<net::discovery::Record> m_pFoundServer;
  float m_fSearchStartTime = 0.0f;
  int m_nJoinState = -2;
  net::discovery::Filter m_SearchFilter{};
};

extern const CRTTIVoidMethod g_KelvoMenuMultiplayerJoinHandleServerFoundEndMethod;
