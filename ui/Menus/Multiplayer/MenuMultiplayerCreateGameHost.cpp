// Hosting from the create-game screen: OK, quick random and the lobby menus'
// forced start fade the menu out; the fade's end prepares the profile's
// server settings and map rotation and hosts the network game.

#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/NetGameContent.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace {

// Null until g_pSettings exists, so callers test the result before using it.
MultiplayerSettings* HostChoices() { return g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr; }

IMultiplayerMapSelection* HostMapSelection() {
  const MultiplayerSettings* choices = HostChoices();
  return choices ? choices->GetMapSelection() : nullptr;
}

// The player's map list for a game type (9: the stored server's type).
size_t HostMapListSize(int gameType) {
  // Without settings the vector stays empty and the size is 0. CanStartGame then refuses the
  // custom value, and the map selection flag counts no list.
  std::vector<int32_t> maps;
  if (const MultiplayerSettings* choices = HostChoices()) choices->GetMapList(maps, gameType);
  return maps.size();
}

// The players' way in: the port the program was given, else the game's own.
bool HostListenForPeers() {
  // A network game that is already running needs no second listen, so this counts as success.
  if (engine::Network().IsNetGame()) return true;
  // Port switches below 0 fall back to the default game port; 0 and above are passed on as given.
  const int switchPort = engine::GetEngineSwitches().port;
  const int port = switchPort >= 0 ? switchPort : engine::kDefaultGamePort;
  return engine::ListenForPeers(port, server_settings::MaxPlayersLimit());
}

void HostSetRandomMaps(bool on) {
  if (IMultiplayerMapSelection* maps = HostMapSelection()) maps->SetRandomMaps(on);
}

}  // namespace

// The selection test has to come first: SelectedValue gives -1 for an empty row, which is also
// kMapCustom, so an empty row would be taken for the custom maps value. A custom choice needs at
// least one listed map for the current game type, while a region or kMapRandom starts without a
// list.
bool MenuMultiplayerCreateGame::CanStartGame() const {
  if (!HasSelection(m_pMap)) return false;
  const int map = SelectedValue(m_pMap);
  if (map == kMapNone) return false;
  if (map != kMapCustom) return true;
  return HostMapListSize(m_nGameType) > 0;
}

// With the custom maps value selected, OK goes to the custom maps step and starts nothing here;
// any other value starts an unforced game.
void MenuMultiplayerCreateGame::OnOk() {
  m_bStartForced = false;
  if (IsCustomMapSelected()) {
    OnCustomMaps();
  } else {
    OnStartGame(false);
  }
}

void MenuMultiplayerCreateGame::FadeMenuIn() {
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, true);
}

// A forced start skips the map check. A refused unforced start changes neither m_bStartForced nor
// m_nStartState; it shows the dialog and fades the menu back in.
void MenuMultiplayerCreateGame::OnStartGame(bool forced) {
  if (!forced && !CanStartGame()) {
    ShowYesNoDialog(kDialogNoMaps, 0, "", "&MenuNetCreateGame_Dlg_NoMaps_$&");
    FadeMenuIn();
    return;
  }
  // Set before the fade, because PrepareHostedSettings reads it only when the fade has ended.
  m_bStartForced = forced;
  m_nStartState = kStartFading;
  BeginStartFade();
}

// Goes to the fade without CanStartGame, since PrepareHostedSettings turns random maps on for this
// path.
void MenuMultiplayerCreateGame::QuickRandom() {
  m_bQuickRandom = true;
  m_nStartState = kStartFading;
  BeginStartFade();
}

// The loading screen is told about hosting before the fade begins. A missing module, or a screen
// of another type, only skips that step.
void MenuMultiplayerCreateGame::BeginStartFade() {
  auto* loading = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  if (auto* screen = dynamic_cast<IHostingLoadingScreen*>(loading ? loading->GetLoadingScreen() : nullptr)) {
    screen->SetHosting(true);
  }
  const CRTTIVoidFunctor callback(this, &g_MenuMultiplayerCreateGameOnStartGameFadeMethod);
  // Without a fade window nothing would call back, so the hosting step runs at once, inside this
  // call.
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOut(callback, "", kStartFadeSeconds, true);
  } else {
    OnStartGameFade();
  }
}

// Lays the values in g_pSettings over the stored server record. Counts of 0 or less leave the
// record alone: after the caller's default of 10 players, an m_MpMaxPlayers of 0 keeps 10 and one
// of 6 gives 6. The track number comes from m_MpGameOption when forced, else from the length of
// the map list.
void MenuMultiplayerCreateGame::ApplyHostingValues(bool forced) {
  MultiplayerServerSettings* stored = ProfileServerSettings();
  if (!stored || !g_pSettings) return;
  const Settings& hosting = *g_pSettings;
  const int tracks = forced ? hosting.m_MpGameOption : static_cast<int>(HostMapListSize(m_nGameType));
  if (tracks > 0) stored->SetTrackNum(tracks);
  if (hosting.m_MpMaxPlayers > 0) stored->SetMaxPlrs(hosting.m_MpMaxPlayers);
  if (hosting.m_MpMinPlayers > 0) stored->SetPlayersToStart(hosting.m_MpMinPlayers);
  // A private game keeps every slot for invited players.
  if (hosting.m_MpPrivateServer != 0 && IsOnline()) stored->SetPrivateSlots(hosting.m_MpMaxPlayers);
}

// Runs once the menu has faded out and before hosting. Quick random has its own short path and
// returns early; the other starts save the rows first, then overwrite parts of the profile's
// server record.
void MenuMultiplayerCreateGame::PrepareHostedSettings() {
  MultiplayerServerSettings* stored = ProfileServerSettings();
  if (m_bQuickRandom) {
    m_pServer->SetRandomMaps(true);
    HostSetRandomMaps(true);
    if (const MultiplayerSettings* choices = HostChoices()) choices->BuildRotation(true, false);
    SaveRowsToSettings();
    // SaveRowsToSettings puts the event bit into the record it writes, so clearing the mutators
    // before it could be undone. The store comes after, so that it sees the cleared value.
    m_pServer->SetMutators(0);
    StoreServerSettings();
    return;
  }
  m_pServer->SetRandomMaps(false);
  HostSetRandomMaps(false);
  SaveAndStoreSettings();
  // Fetched again after the store, so the lines below work on the record as it stands then.
  stored = ProfileServerSettings();
  if (m_bDebugCreate) {
    if (m_bStartForced && stored) {
      stored->SetMap(kMapRandom);
      stored->SetTrackNum(10);
      stored->SetMaxPlrs(10);
      stored->SetMinPlrs(0);
      ApplyHostingValues(true);
    }
  } else if (stored) {
    // A forced start turns random maps on in the screen's record, the profile's record and the map
    // selection together, undoing the false set above. An unforced start plays the map list
    // instead.
    if (m_bStartForced) {
      m_pServer->SetRandomMaps(true);
      stored->SetRandomMaps(true);
      HostSetRandomMaps(true);
      stored->SetMap(kMapRandom);
    } else {
      stored->SetMap(kMapCustom);
    }
    // These defaults must precede ApplyHostingValues, which replaces only the ones it has a
    // positive value for.
    stored->SetTrackNum(10);
    stored->SetMaxPlrs(10);
    stored->SetMinPlrs(0);
    GetNetGameContent().mapListPosition = 0;
    ApplyHostingValues(m_bStartForced);
  }
  // Comes last, when the random maps flag and the server values are final.
  if (const MultiplayerSettings* choices = HostChoices()) choices->BuildRotation(true, false);
}

void MenuMultiplayerCreateGame::OnStartGameFade() {
  PrepareHostedSettings();
  FillCurrentRaceInfo();
  SetMapSelectionFlag();
  m_nStartState = kStartHosting;
  if (g_pBrimelGame) g_pBrimelGame->ShowPauseWait();
  // Hosting is tried only if listening succeeded; a failure of either one leads to the same dialog
  // below.
  if (HostListenForPeers() && hosting::HostNetGame(std::string(), IsOnline(), true, 1, std::string())) {
    if (g_pBrimelGame) g_pBrimelGame->HidePauseWait();
    return;
  }
  // Back to idle, with the menu faded in again, because the screen was faded out before hosting
  // was tried.
  m_nStartState = kStartIdle;
  ShowYesNoDialog(kDialogHostFailed, 0, "", "&MenuDlgCreateServerFailed&");
  if (g_pBrimelGame) g_pBrimelGame->HidePauseWait();
  FadeMenuIn();
  if (g_pBrimelGame) g_pBrimelGame->HidePauseWait();
}

namespace {
// Both screens: a random rotation, or a map list of more than one map, lets
// the game choose among maps.
void HostSetMapSelectionFlag(const MultiplayerServerSettings& server, int gameType) {
  // A random rotation sets the flag without counting the list. Otherwise a list of one map leaves
  // it false and a list of two sets it.
  GetNetGameContent().mapSelection = server.GetRandomMaps() || HostMapListSize(gameType) > 1;
}
}  // namespace

void MenuLanCreateGame::SetMapSelectionFlag() { HostSetMapSelectionFlag(*m_pServer, m_nGameType); }

void MenuMplCreateGame::SetMapSelectionFlag() { HostSetMapSelectionFlag(*m_pServer, m_nGameType); }
