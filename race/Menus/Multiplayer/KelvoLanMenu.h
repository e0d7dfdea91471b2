#pragma once
// The LAN hub: quick join (the first game on this network whose content
// this installation has, else a game of its own), game creation with random
// or custom settings, the custom-tournament picker for LAN races and the
// players' settings. Back leads to the multiplayer choice.

#include <array>
#include <memory>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/net/net_discovery.h"

class IUIGroup;
class UIButton;
class MenuMultiplayerCreateGame;

class KelvoLanMenu : public UIMainMenuScreen, public IServerSearchListener {
 public:
  static CRTTIGameScript<KelvoLanMenu> s_RTTI;
  static constexpr int kClassId = 0x280AA;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr double kSearchSeconds = 5.0;
  static constexpr int kBrowserModeLan = 2;

  KelvoLanMenu();
  ~KelvoLanMenu() override;

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void ForceFinishTransIn() override;
  void ForceFinishTransOut() override;

  // IServerSearchListener.
  void OnServerFound(const net::discovery::Record& server) override;
  void OnServerFoundEnd() override;

  void StartQuickJoin();
  void HandleServerFoundEnd();

  UIButton* m_pJoinButton = nullptr;
  UIButton* m_pCreateButton = nullptr;
  UIButton* m_pOptionsButton = nullptr;
  IUIGroup* m_pButtons = nullptr;
  int m_nSearchHandle = -1;
  std::unique_ptr<net::discovery::Record> m_pChosenServer;
  float m_fSearchStartTime = 0.0f;
  net::discovery::Filter m_SearchFilter{};
  int m_nQuickMatchState = -2;

 private:
  MenuMultiplayerCreateGame* CreateGameScreen(int id) const;
  void CreateLanGame();
  void SwitchToId(int id, const char* layout, IUIData* data);
  void PlayButtonsFrame(int frame);
};

extern const CRTTIVoidMethod g_KelvoLanMenuHandleServerFoundEndMethod;
