/*
 * Runs a one-shot online match from two rows, map and game type. Show rebuilds both rows, Continue
 * turns their selections into a filter and starts a search with this screen as the listener, and
 * the first record reported is kept in m_pFoundServer. When the search ends, a least scanning time
 * is waited out before HandleServerFoundEnd either joins that record or closes the search and
 * starts hosting. m_nJoinState steers all of this: results that arrive outside the searching state
 * are ignored, and the joining state keeps the search open when the screen is hidden.
 */
#include "race/Menus/Multiplayer/KelvoMenuMultiplayerJoin.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Multiplayer/KelvoMenuAdvFiltering.h"
#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"
#include "race/Menus/Multiplayer/KelvoRegionData.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<KelvoMenuMultiplayerJoin> KelvoMenuMultiplayerJoin::s_RTTI("KelvoMenuMultiplayerJoin",
                                                                           KelvoMenuMultiplayerJoin::kClassId,
                                                                           &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// The handle of the delayed call: OnServerFoundEnd schedules it with CallMethodIn, and the same
// object goes to DisableCallMethod to take back a call still pending.
const CRTTIVoidMethod g_KelvoMenuMultiplayerJoinHandleServerFoundEndMethod(
    &KelvoMenuMultiplayerJoin::s_RTTI, "HandleServerFoundEnd",
    &ScriptMethod<KelvoMenuMultiplayerJoin, &KelvoMenuMultiplayerJoin::HandleServerFoundEnd>);

namespace {
constexpr int kQuickJoinListMode = 2;

// Returns a valid string even for a null button or one without a name, since strcmp must not be
// given a null pointer.
const char* QuickJoinButtonId(const UIButton* button) {
  return button && button->GetName() ? button->GetName() : "";
}

// The value of a row's selection; -1 ("any") for an option without one.
int32_t QuickJoinRowValue(const UIOptionTextSelect* row) {
  // The "any" option carries null data, so the cast yields null for it; that option and a missing
  // row both come out as kAny.
  const auto* value = row ? dynamic_cast<const UIDataInt*>(row->GetSelectedData()) : nullptr;
  return value ? value->m_Value : net::discovery::kAny;
}

// Resets a row to its label and the "any" option, which therefore stands first, before the callers
// add the real choices. Without the clearing, each showing of the screen would append the options
// again. The key is translated before the upper-casing, because the lookup needs it unchanged.
void QuickJoinStartRow(UIOptionTextSelect* row, const char* labelKey) {
  row->ClearOptions();
  std::wstring label = TranslateKeyWide(labelKey);
  for (wchar_t& c : label) c = static_cast<wchar_t>(std::towupper(c));
  row->SetTextExplicit(label.c_str(), 0);
  row->SetControlFlag(IUIElementControl::kControlFlagState, true);
  row->AddOptionByKey("&AdvFilterOption_Any&", nullptr);
  row->UpdateButtonsState();
}

// std::tolower is undefined for most negative values, so the characters pass through unsigned
// char: a byte 0xE9 goes in as 233, not as -23 where char is signed.
std::string QuickJoinLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

KelvoMenuMultiplayerJoin::KelvoMenuMultiplayerJoin() = default;

KelvoMenuMultiplayerJoin::~KelvoMenuMultiplayerJoin() = default;

void KelvoMenuMultiplayerJoin::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("FiltersListBox", true));
  m_pBackButtonOwn = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  m_pContinueButton = dynamic_cast<UIButton*>(FindElement("ID_CONTINUE", true));
  if (m_pContinueButton) m_pContinueButton->SetText("&MenuButton_Continue&", 0);
  // Without the list there are no rows: both option pointers stay null, which the Build methods
  // and QuickJoinRowValue test for.
  if (!m_pList) return;
  m_pList->SetListMode(kQuickJoinListMode);
  m_pMapOption = dynamic_cast<UIOptionTextSelect*>(m_pList->AddPlainItem(kRowTemplate));
  m_pGameTypeOption = dynamic_cast<UIOptionTextSelect*>(m_pList->AddPlainItem(kRowTemplate));
}

void KelvoMenuMultiplayerJoin::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // The map row depends on which races are unlocked at this moment, so it is built at every
  // showing and not once in OnInit.
  BuildMapOptions();
  BuildGameModeOptions();
}

// One option per race of the logic and map of its track number whose file
// its menu picture is named after ("menu_race_quarry.tga": the map
// "Quarry"); a map two races are named after gives two options. The
// catalogue lists a map once per game type: a race names each map once.
void KelvoMenuMultiplayerJoin::BuildMapOptions() {
  if (!m_pMapOption) return;
  QuickJoinStartRow(m_pMapOption, "&KelvoAdvancedFilteringMenu_MapName&");
  const KelvoRegionData* regions = KelvoRegionData::Get();
  if (!regions) return;
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  if (!logic) return;
  std::vector<KelvoRegionMapEntry> maps;
  regions->GetMapList(KelvoRegionData::kCurrentGameTypeMaps, maps);
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    if (!race || race->m_MenuTexture.empty()) continue;
    if (!race->m_Unlocked && !g_BrimelGameState.debug.UnlockAllMaps) continue;
    // Only the texture name is lowered, so a map matches if its fileName is in lower case already:
    // "menu_race_quarry.tga" contains "quarry" but not "Quarry".
    const std::string texture = QuickJoinLower(race->m_MenuTexture);
    // The map ids this race has added so far. The list starts empty for each race, so repeats are
    // dropped within one race while another race may still add the same id.
    std::vector<int32_t> named;
    for (const KelvoRegionMapEntry& map : maps) {
      if (map.trackCount != race->m_TrackNum || map.fileName.empty()) continue;
      if (texture.find(map.fileName) == std::string::npos) continue;
      if (std::find(named.begin(), named.end(), map.mapId) != named.end()) continue;
      named.push_back(map.mapId);
      m_pMapOption->AddOptionByKey(("&" + race->m_Realm + "&").c_str(), new UIDataInt(map.mapId));
    }
  }
}

void KelvoMenuMultiplayerJoin::BuildGameModeOptions() {
  if (!m_pGameTypeOption) return;
  QuickJoinStartRow(m_pGameTypeOption, "&KelvoAdvancedFilteringMenu_GameMod&");
  KelvoMenuAdvFiltering::AddSearchableGameTypes(m_pGameTypeOption);
}

void KelvoMenuMultiplayerJoin::HideScreen(bool immediate) {
  UIMenuScreen::HideProgressDialog(false);
  // Leaving while joining keeps the search for the game that loads.
  if (m_nJoinState == kelvo_hub::kStateIdle) {
    CloseServerSearch();
    m_pFoundServer.reset();
  }
  if (g_pBrimelGame) g_pBrimelGame->BlockNetworkWaitScreen(false);
  UIMainMenuScreen::HideScreen(immediate);
}

void KelvoMenuMultiplayerJoin::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
  const char* id = QuickJoinButtonId(button);
  if (std::strcmp(id, "ID_CONTINUE") == 0) {
    StartQuickSearch();
  } else if (std::strcmp(id, "ID_BACK") == 0 && button != m_pBackButton) {
    // The base has already gone back for its own Back button.
    OnBack();
  }
}

// ---- the search ---------------------------------------------------------------------------------

void KelvoMenuMultiplayerJoin::OpenServerSearch(bool closeFirst) {
  // Opening without closing first overwrites m_nSearchHandle, and a handle still open would be
  // lost.
  if (closeFirst) CloseServerSearch();
  m_nSearchHandle = engine::OpenNetworkClient(kelvo_hub::kNetworkVersion, false, 1, 0);
}

// CloseQuery takes the handle by reference and sets it to -1, so closing twice does nothing the
// second time.
void KelvoMenuMultiplayerJoin::CloseServerSearch() {
  kelvo_hub::CloseQuery(m_nSearchHandle);
}

void KelvoMenuMultiplayerJoin::StartQuickSearch() {
  OpenServerSearch(true);
  // OnServerFound refuses records while one is held, so a record left from an earlier search would
  // shut out the new results.
  m_pFoundServer.reset();
  // The last entry is the content this installation has: a game needing
  // other content does not answer.
  m_SearchFilter = {1, QuickJoinRowValue(m_pGameTypeOption), QuickJoinRowValue(m_pMapOption), -1, -1, 1,
                    net::discovery::kAny, static_cast<int32_t>(kelvo_hub::InstalledContentMask())};
  // The state must be searching before SearchServers runs, since OnServerFound drops whatever is
  // reported in another state.
  m_nJoinState = kelvo_hub::kStateSearching;
  // A delayed end still pending from the previous search would find the searching state again and
  // finish the new search early.
  DisableCallMethod(&g_KelvoMenuMultiplayerJoinHandleServerFoundEndMethod);
  engine::SearchServers(this, false, kSearchSeconds, m_SearchFilter, 0);
  m_fSearchStartTime = static_cast<float>(GetTime());
  ShowProgressDialog(kelvo_hub::kDlgScanning, "&X_MenuMultiplayerJoin_ScanningServers&");
}

void KelvoMenuMultiplayerJoin::OnServerFound(const net::discovery::Record& server) {
  if (m_nJoinState != kelvo_hub::kStateSearching || m_pFoundServer) return;
  // The record is copied, because it is needed until the join, long after this callback has
  // returned.
  m_pFoundServer = std::make_unique<net::discovery::Record>(server);
}

void KelvoMenuMultiplayerJoin::OnServerFoundEnd() {
  DisableCallMethod(&g_KelvoMenuMultiplayerJoinHandleServerFoundEndMethod);
  const float elapsed = static_cast<float>(GetTime()) - m_fSearchStartTime;
  // The remainder of the least scanning time is waited out. If that time were 3 seconds, a search
  // over after 1 second would be handled 2 seconds later.
  if (elapsed < kelvo_hub::kLeastScanSeconds) {
    CallMethodIn(&g_KelvoMenuMultiplayerJoinHandleServerFoundEndMethod, kelvo_hub::kLeastScanSeconds - elapsed);
  } else {
    HandleServerFoundEnd();
  }
}

void KelvoMenuMultiplayerJoin::HandleServerFoundEnd() {
  // The delayed call may come after a cancel or a time-out has set the state to idle; it must then
  // neither join nor host.
  if (m_nJoinState != kelvo_hub::kStateSearching) return;
  if (m_pFoundServer) {
    UIMenuScreen::HideProgressDialog(false);
    JoinFoundServer();
    return;
  }
  // Nothing answered. The state goes idle and the search is closed before hosting starts, so
  // HideScreen finds no open handle.
  m_nJoinState = kelvo_hub::kStateIdle;
  CloseServerSearch();
  UIMenuScreen::HideProgressDialog(false);
  if (MenuMultiplayerCreateGame* create = kelvo_hub::FindCreateGameScreen(*this, g_MainMenuScreenIds._UI_MPL_CREATE_GAME)) {
    create->SetOnlineFlag(1);
    create->StartCreate(true);
  }
}

// Hands over the profile and the server description before asking to join. If the versions differ,
// no request is sent and the state returns to idle, so HideScreen later closes the search and
// drops the record.
void KelvoMenuMultiplayerJoin::JoinFoundServer() {
  if (!m_pFoundServer) {
    m_nJoinState = kelvo_hub::kStateIdle;
    return;
  }
  const net::discovery::Record& server = *m_pFoundServer;
  const std::string nick = kelvo_hub::HandOverNick();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  // Both figures fall back to 0 without a KelvoStatisticsManager. The best time is not tied to the
  // server's map here, unlike in kelvo_hub::JoinChosenServer.
  const uint32_t ranking = stats ? stats->GetStatistic(STAT_RANKING_POINTS, kStatisticAll) : 0;
  const uint32_t best = stats ? stats->GetStatistic(STAT_BEST_TIME, kStatisticAll) : 0;
  engine::SetLocalNetworkProfile(nick, g_KelvoLogic.currentLogicIndex, static_cast<int>(best),
                                 static_cast<int>(ranking), 0, -1);
  const uint32_t address = static_cast<uint32_t>(net::discovery::GetInt32(server, net::discovery::kAddressOffset));
  CrashLog("[KelvoMenuMultiplayerJoin] joining %s\n", MpFromSpManager::FormatAddress(address).c_str());
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (game) game->SetServerDescription(server.data());
  const int32_t version = kelvo_hub::ServerVersion(server);
  if (version == kelvo_hub::kNetworkVersion) {
    // Set before the request goes out: hiding the screen in this state leaves the search handle
    // and the record alone.
    m_nJoinState = kelvo_hub::kStateJoining;
    ShowProgressDialog(kelvo_hub::kDlgJoining, "&DlgText_JoiningServer_$&");
    if (game) game->PrepareClientJoin();
    engine::JoinFoundServer(server, 0, 0);
  } else {
    m_nJoinState = kelvo_hub::kStateIdle;
    ShowVersionMismatch(version);
  }
  engine::AfterJoinRequest();
}

void KelvoMenuMultiplayerJoin::ShowVersionMismatch(int32_t version) { kelvo_hub::ShowJoinVersionMismatch(*this, version); }

// The search itself is not closed here. The idle state makes OnServerFound and
// HandleServerFoundEnd ignore what it still reports, and HideScreen or the next search closes the
// handle.
void KelvoMenuMultiplayerJoin::OnProgressDialogCancel(int typeCode) {
  kelvo_hub::CancelMpFromSpMove(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  // A join under way goes on.
  if (m_nJoinState != kelvo_hub::kStateJoining) m_nJoinState = kelvo_hub::kStateIdle;
}

void KelvoMenuMultiplayerJoin::OnProgressDialogTimeOut(int typeCode) {
  kelvo_hub::TellMpFromSpTimeOut(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  // Both cases set the state to idle before reporting the error, so late results no longer lead to
  // a join. Other dialog types are just hidden.
  if (typeCode == kelvo_hub::kDlgScanning) {
    m_nJoinState = kelvo_hub::kStateIdle;
    OnNetworkError(kelvo_hub::kNetErrorCreateFailed, "&NetError_NetworkConnectionProblem_$&");
  } else if (typeCode == kelvo_hub::kDlgJoining) {
    m_nJoinState = kelvo_hub::kStateIdle;
    OnNetworkError(kelvo_hub::kNetErrorCouldNotConnect, "&NetMsg_CouldntConnectToServer&");
  }
}

// The shared step runs before the base's here, but after it in the two transitions below.
void KelvoMenuMultiplayerJoin::OnTransInStart() {
  KelvoMenuAdvFiltering::RunTransInStart(m_pList);
  UIMainMenuScreen::OnTransInStart();
}

void KelvoMenuMultiplayerJoin::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  KelvoMenuAdvFiltering::RunTransInEnd(m_pList);
}

void KelvoMenuMultiplayerJoin::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  KelvoMenuAdvFiltering::RunTransOutStart(m_pList);
}
