#pragma once
// The online hub: a quick match (any compatible online game, else a game of
// its own), game creation with random or custom settings, the custom
// tournament picker for online races and the players' settings. Back leads
// to the multiplayer choice.
//
// Also what the online and LAN hubs share: joining the server a quick
// search chose, the version refusal, the custom-tournament picker and the
// layout of the hub's buttons by the installed content.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/net/net_discovery.h"
#include "ui/Menus/Multiplayer/MenuMpl.h"

class UIMainMenuScreen;
class IUIElement;
class IUIGroup;
class MenuMultiplayerCreateGame;

namespace kelvo_hub {

inline constexpr int kNetworkVersion = 10001;
inline constexpr int kSwitchMode = 17;
// Quick-match states.
inline constexpr int kStateIdle = -2, kStateSearching = -1, kStateJoining = 0;
// Dialog type codes.
inline constexpr int kDlgScanning = 34, kDlgJoining = 35, kDlgMpFromSp = 37, kDlgVersionMismatch = 77,
                     kDlgCreating = 98, kDlgNoServerQuestion = 43, kDlgLookupFailed = 63;
inline constexpr float kDialogPoll = 1.0f, kDialogTimeOut = 10.0f;
// The scanning dialog stays up at least this long.
inline constexpr float kLeastScanSeconds = 3.0f;
inline constexpr int kNetErrorCouldNotConnect = 15, kNetErrorCreateFailed = 21;

using Server = net::discovery::Record;

// The installed content has pack 1.
bool HasFirstPack();
// The content mask a server needs and this installation's.
uint32_t ServerContentMask(const Server& server);
uint32_t InstalledContentMask();
int32_t ServerVersion(const Server& server);
// The query's filter: any plain server this installation's content can run.
net::discovery::Filter QuickSearchFilter();

// The player's name as the engine is handed it: 8-bit text, no longer than
// a nick of a network session.
std::string HandOverNick();

// Hands the player over and joins, or refuses another version. Answers the
// quick-match state that follows. The online hub's joining dialog can not be
// cancelled; the LAN hub's can.
int JoinChosenServer(UIMainMenuScreen& screen, const Server* server, bool cancellable);
void ShowJoinVersionMismatch(UIMainMenuScreen& screen, int32_t version);

// The tournament browser in the given picking mode, the core list or (dlc)
// the first pack's when the manager holds it. False when there is no browser.
bool OpenCustomTournament(UIMainMenuScreen& screen, int browserMode, bool dlc);

// The buttons group, the custom buttons, the options and Back button placed
// by whether pack 1 is installed.
void LayoutHubButtons(UIMainMenuScreen& screen, IUIElement* buttons, IUIElement* options);

// The create-game screen of the id, or the framework's of the same kind
// while the race's own is not in the data; null without either.
MenuMultiplayerCreateGame* FindCreateGameScreen(UIMainMenuScreen& screen, int id);

// The progress dialog of a single-to-multiplayer move: cancelled, the move
// stops; timed out while joining, the invitation's time-out is told.
void CancelMpFromSpMove(int typeCode);
void TellMpFromSpTimeOut(int typeCode);

// Closes the quick-match query.
void CloseQuery(int& handle);

}  // namespace kelvo_hub

class KelvoOnlineMenu : public MenuMpl, public IServerSearchListener {
 public:
  static CRTTIGameScript<KelvoOnlineMenu> s_RTTI;
  static constexpr int kClassId = 0x280AB;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr double kSearchSeconds = 10.0;
  static constexpr int kBrowserModeOnline = 3;

  KelvoOnlineMenu();
  ~KelvoOnlineMenu() override;

  void OnInit() override;
  using MenuMpl::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void ForceFinishTransIn() override;
  void ForceFinishTransOut() override;
  virtual void PlayButtonsFrame(int frame, double time);
  virtual void StartQuickMatch();

  // IServerSearchListener.
  void OnServerFound(const net::discovery::Record& server) override;
  void OnServerFoundEnd() override;
  // The online service's answers to a lookup of the game's service.
  void OnServiceLookupSuccess();
  void OnServiceLookupFailure();

  void HandleServerFoundEnd();
  void OpenServerQuery();
  void CreateQuickOnlineGame();
  void JoinChosenServer();

  UIButton* m_pOptionsButton = nullptr;
  IUIGroup* m_pButtons = nullptr;
  int m_nSearchHandle = -1;
  std::unique_ptr<net::discovery::Record> m_pChosenServer;
  std::vector<net::discovery::Record> m_aFoundServers;
  float m_fSearchStartTime = 0.0f;
  net::discovery::Filter m_SearchFilter{};
  int m_nQuickMatchState = kelvo_hub::kStateIdle;

 private:
  MenuMultiplayerCreateGame* OnlineCreateGameScreen() const;
  void SwitchToId(int id, const char* layout, IUIData* data);
};

extern const CRTTIVoidMethod g_KelvoOnlineMenuHandleServerFoundEndMethod;
