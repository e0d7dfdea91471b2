#pragma once
// The server browser: the engine's search reports servers, each becomes a
// row of "L_ServersList"; the player sorts by any column, refreshes, picks
// one and joins it, or quick match picks one by itself. The race game's own
// browser derives from it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/net/net_discovery.h"
#include "ui/Menus/Multiplayer/ServerJoinInfo.h"

class ButtonTextKelvo;
class IUIImage;
class IUIText;
class KelvoServerIcon;
class NetLevelsManager;
class UIButton;
class UIDataVoid;
class UIListBoxExcludable;

// The screen that showed the browser shares these with it: the mode flags
// and the three values of the race game's advanced filter.
class AdvFilteringData : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  int32_t m_ModeFlags = 0;
  int32_t m_FilterValues[3] = {-1, -1, -1};
};

enum class ServerSortColumn : int { Server = 0, GameType = 1, Track = 2, Mutators = 3, Players = 4, Ping = 5 };

// Set when the browser is shown; the network team selection reads it.
extern bool g_bJoinedFromServerBrowser;

class MenuMultiplayerJoin : public UIMainMenuScreen, public IServerSearchListener {
 public:
  static CRTTIGameScript<MenuMultiplayerJoin> s_RTTI;
  static constexpr int kClassId = 0x22041;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using Record = NetworkInfo::SERVER_JOIN_INFO;

  // Mode flags.
  static constexpr int kModeLan = 1;
  static constexpr int kModeOnline = 2;
  static constexpr int kModeFindGame = 16;
  static constexpr int kModeQuickMatch = 32;
  static constexpr int kModeQuickOption8 = 256;
  static constexpr int kModeQuickOption9 = 512;
  static constexpr int kModeJoinInvite = 4096;
  // States.
  static constexpr int kStateHidden = 0, kStateIdle = 1, kStateRefreshing = 2, kStateJoining = 3;
  // Dialog type codes.
  static constexpr int kDlgRefreshing = 34, kDlgJoining = 35, kDlgMpFromSp = 37, kDlgNoServer = 43;
  static constexpr int kDlgVersionMismatch = 77;
  static constexpr int kNetworkVersion = 10001;
  static constexpr int kQuickMatchMostTries = 5;
  static constexpr double kSearchTimeLimit = 5.0;
  static constexpr int kNetGameModeCount = 7;
  static constexpr int kColumnCount = 6;

  MenuMultiplayerJoin();
  ~MenuMultiplayerJoin() override;

  // Mode queries.
  virtual bool IsLanMode() const { return (m_ModeFlags & kModeLan) != 0; }
  virtual bool IsOnlineMode() const { return (m_ModeFlags & kModeOnline) != 0; }
  virtual bool IsFindGameMode() const { return IsOnlineMode() && (m_ModeFlags & kModeFindGame) != 0; }
  virtual bool IsQuickMatchMode() const { return IsOnlineMode() && (m_ModeFlags & kModeQuickMatch) != 0; }
  virtual bool IsQuickMatchOption9() const { return IsQuickMatchMode() && (m_ModeFlags & kModeQuickOption9) != 0; }
  virtual bool IsQuickMatchOption8() const { return IsQuickMatchMode() && (m_ModeFlags & kModeQuickOption8) != 0; }
  virtual bool IsJoinInviteMode() const { return IsOnlineMode() && (m_ModeFlags & kModeJoinInvite) != 0; }
  virtual void ApplyExtraFilters(net::discovery::Filter& filter) { (void)filter; }
  // Script methods too.
  virtual void UpdateButtons();
  virtual void RequestRefresh() { RefreshServerList(false); }
  virtual void OnRefreshServersFinished();
  virtual void JoinServerInQuickMatchMode();
  virtual void JoinSelectedServer();
  virtual void JoinInvitedGame();
  virtual void RefreshServerList(bool longer);
  virtual void ShowHostPlayerCard();
  virtual void JoinServer();
  virtual void EnterInvitedGame();
  virtual int GetServerCount() const;
  virtual void MakeProgressDialogFinal();
  virtual void BuildMapTitleOrder();
  virtual void ShowJoiningDialog();
  virtual void SetListShown(bool shown);
  virtual std::string GetRegionIconName(int32_t region) const { return (void)region, std::string(); }
  // Plain script methods.
  void FakeRefresh();
  void RestoreRefreshServersOption();

  // The framework's.
  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void BackToPreviousUI(int id, void* data, bool sceneSwitch) override;
  void OnServerFound(const net::discovery::Record& report) override;
  void OnServerFoundEnd() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void GetMenuTitle(std::string& out, const char* suffix) const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnNetworkError(int type, const std::string& text) override;
  // The framework leaves after a network error through LeaveNetworkGame.
  void LeaveNetworkGame() override { LeaveAfterNetworkError(); }
  virtual void LeaveAfterNetworkError();
  bool IsOnlineNotJoining() const { return IsOnlineMode() && m_State != kStateJoining; }
  IUIElementControl* GetDefaultFocusElement() const;

  // ---- rows and their order (MenuMultiplayerJoinRows.cpp) ----
  static void BuildModeTitleOrder();
  void FillServerRow(const Record& record, KelvoServerIcon& row) const;
  void OnSortButton(ServerSortColumn column);
  void SortServerList(int column, int direction);
  void SetColumnHeaderTexts();
  // Whether `later` goes in front of `earlier` in that column and direction.
  static bool ComesBefore(const Record& later, const Record& earlier, int column, int direction);
  static const std::vector<int>& ModeTitleOrder();
  static const std::map<int32_t, int>& MapTitleOrder();
  // The smallest and the largest map id of the catalogue (990000 and -1 when empty).
  static std::pair<int32_t, int32_t> MapIdRange();

  // Fields, in order.
  int m_ModeFlags = 0;
  NetLevelsManager* m_pMapCatalogue = nullptr;
  int m_nClientHandle = -1;
  UIListBoxExcludable* m_pServerList = nullptr;
  UIButton* m_pPlayButton = nullptr;
  UIButton* m_pBackButtonJoin = nullptr;
  UIButton* m_pRefreshButton = nullptr;
  UIButton* m_pFiltersButton = nullptr;
  IUIElement* m_pDerivedElementA = nullptr;
  IUIElement* m_pDerivedElementB = nullptr;
  IUIImage* m_pCurtain = nullptr;
  std::unique_ptr<AdvFilteringData> m_pAdvFilter;
  net::discovery::Filter m_SearchFilter{};
  const Record* m_pSelectedServer = nullptr;
  int m_State = kStateHidden;
  bool m_bJoinLock = false;
  float m_fEarliestRefreshEnd = 0.0f;
  bool m_bQuickJoinPendingNew = false;
  bool m_bQuickJoinPendingUpdate = false;
  int m_nQuickMatchCandidate = -1;
  std::vector<std::string> m_TriedServers;
  ButtonTextKelvo* m_apHeaderButtons[kColumnCount] = {};
  ServerSortColumn m_SortColumn = ServerSortColumn::Server;
  int m_nSortDirection = 1;
  IUIText* m_pBottomInfo = nullptr;
  bool m_bListShown = true;
  bool m_bRefreshAllowed = true;

 protected:
  void ReopenNetworkClient();
  void CloseNetworkClientUnlessJoining();
  void ScheduleQuickJoin(float least);
  void ShowNoServerDialog();
  const Record* RecordOfRow(int index) const;
  int FindRowOf(const Record& record) const;
  int HeaderColumn(const UIButton* button) const;
  void AddServerRow(const Record& record);
  // A quick-match try: the first row from `start` that can be joined, -1 when none.
  int NextQuickMatchRow(int start) const;
  void ReadModeFlags(void* data);
  bool HasMapName(int32_t mapId) const;
};

extern const CRTTIVoidMethod g_MenuMultiplayerJoinOnRefreshServersFinishedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerJoinUpdateButtonsMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerJoinFakeRefreshMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerJoinRestoreRefreshServersOptionMethod;
