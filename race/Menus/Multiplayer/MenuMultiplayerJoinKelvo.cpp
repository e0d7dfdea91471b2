#include "race/Menus/Multiplayer/MenuMultiplayerJoinKelvo.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/KelvoRegionData.h"
#include "race/Progression/Online/Leaderboard.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuMultiplayerJoinKelvo> MenuMultiplayerJoinKelvo::s_RTTI("MenuMultiplayerJoinKelvo",
                                                                           MenuMultiplayerJoinKelvo::kClassId,
                                                                           &NoRTTIFields, &MenuMultiplayerJoin::s_RTTI);

namespace {

constexpr int kJoinSwitchMode = 17;
constexpr int kJoinGarageForNetwork = 2;
constexpr int kJoinFlowMenu = 1, kJoinFlowLeftNetGame = 8, kJoinFlowHostedGame = 6;
constexpr int kJoinGameStartedDialog = 0;
constexpr const char* kBrowserColumnNames[] = {"Btn_Sort_Server",   "Btn_Sort_GameType", "Btn_Sort_Track",
                                               "Btn_Sort_Mutators", "Btn_Sort_Players",  "Btn_Sort_Ping"};

template <typename T>
T* BrowserElement(IUIElement* screen, const char* name) {
  return dynamic_cast<T*>(screen->FindElement(name, true));
}

void JumpBrowserTimeline(IUIElement* element, const char* frame) {
  auto* timeline = dynamic_cast<IUIElementTimeLine*>(element);
  if (timeline) timeline->JumpToNamedFrame(engine::ui::RegisterNFName(frame), 0.0);
}

const char* BrowserFrameName(int frame, IUIElementTimeLine* timeline, const IUIElement* screen) {
  const char* name = timeline ? timeline->GetNFNameById(frame) : nullptr;
  if (!name) name = engine::ui::GetNFNameById(frame);
  (void)screen;
  return name ? name : "";
}

std::wstring BrowserTranslated(const char* key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

}  // namespace

MenuMultiplayerJoinKelvo::MenuMultiplayerJoinKelvo() {
  m_FilterManager.Add(std::make_unique<KelvoTrackNumNetServerFilter>());
  m_FilterManager.Add(std::make_unique<KelvoGameModeNetServerFilter>());
  m_FilterManager.Add(std::make_unique<KelvoMapNetServerFilter>());
}

// ---- set-up ------------------------------------------------------------------------------------

void MenuMultiplayerJoinKelvo::OnInit() {
  MenuMultiplayerJoin::OnInit();
  m_pBackButtonKelvo = BrowserElement<UIButton>(this, "B_Back");
  m_pGarageButton = BrowserElement<UIButton>(this, "B_Garage");
  m_pWorldButton = BrowserElement<UIButton>(this, "B_World");
  m_pExtraBackButton = BrowserElement<UIButton>(this, "ButtonBack");
  m_pInfoGroup = FindElement("Group_Info", true);
  m_pInfoTimeline = FindElement("GrpIN", true);
  // The panel's ends are the screen's to hear.
  if (auto* timeline = dynamic_cast<IUIElementTimeLine*>(m_pInfoTimeline)) timeline->SetAnimationSupervisor(this);
  m_pCurrentRegionText = BrowserElement<IUIText>(this, "T_CurrentRegion");
  m_pAdvancedButton = BrowserElement<UIButton>(this, "B_Advanced");
  m_pSelectFilterButton = BrowserElement<UIButton>(this, "B_SelectFilter");
  m_pGamercardButton = BrowserElement<UIButton>(this, "B_Gamercard");
  m_CurrentRegionName = kWorldwide;
  if (m_pGamercardButton) {
    m_pGamercardButton->SetEnable(false);
    m_pGamercardButton->SetVisible(false);
  }
  if (m_pExtraBackButton) m_pExtraBackButton->SetControlFlag(IUIElementControl::kControlFlagState, true);
}

void MenuMultiplayerJoinKelvo::Show(void* data) {
  MenuMultiplayerJoin::Show(data);
  if (IsLanMode()) {
    m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_LAN_MENU;
  } else if (IsOnlineMode()) {
    m_nForcePreviousUI = g_MainMenuScreenIds._UI_MPL;
  } else {
    m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU;
  }
  m_bRegionChoiceShown = m_ModeFlags != kModeLan;
  m_nRegionLevel = kRegionNone;
  if (KelvoRegionData* regions = KelvoRegionData::Get()) {
    regions->SetMacroregion(KelvoRegionData::kAnyRegion);
    regions->SetMicroregion(KelvoRegionData::kAnyRegion);
  }
  RefreshButtons();
  if (!data) return;
  if (dynamic_cast<const AdvFilteringData*>(static_cast<IUIData*>(data))) {
    ShowInfoPanel(true);
    return;
  }
  HideInfoPanel(true);
  if (m_pAdvancedButton) m_pAdvancedButton->SetEnable(false);
  if (m_pSelectFilterButton) m_pSelectFilterButton->SetEnable(false);
}

void MenuMultiplayerJoinKelvo::OnHide() {
  if (m_pServerList) m_pServerList->RemoveAllItems();
  m_pSelectedServer = nullptr;
  MenuMultiplayerJoin::OnHide();
}

void MenuMultiplayerJoinKelvo::OnTransInStart() {
  MenuMultiplayerJoin::OnTransInStart();
  KelvoMenuBackground* background = KelvoMenuBackground::Current();
  if (!background) return;
  KelvoMenuBackground::RunPanelIn(true);
  KelvoMenuBackground::SetScreenName(background, IsLanMode() ? "&LAN GAMES LIST&" : "&ONLINE GAMES LIST&");
}

void MenuMultiplayerJoinKelvo::OnTransOutStart() {
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(true);
  MenuMultiplayerJoin::OnTransOutStart();
}

// ---- buttons and keys --------------------------------------------------------------------------

void MenuMultiplayerJoinKelvo::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pAdvancedButton) {
    SwitchToUI(g_KelvoMenuScreenIds._UI_MPL_FILTER, static_cast<IUIData*>(this), kJoinSwitchMode, false, true);
  } else if (button && button == m_pWorldButton) {
    SelectWorld();
  } else if (button && button == m_pGarageButton) {
    SwitchToUIOwned(g_KelvoMenuScreenIds._UI_GARAGE_MENU, new UIDataInt(kJoinGarageForNetwork), kJoinSwitchMode, false,
                    true);
  } else if (button && button == m_pSelectFilterButton) {
    OnSelectFilter();
  } else if (button && button == m_pFiltersButton) {
    if (!m_bInfoPanelShown) ShowInfoPanel(false);
  } else if (button && button == m_pGamercardButton) {
    ShowHostPlayerCard();
  } else if (button && button == m_pExtraBackButton) {
    OnBack();
  }
  // The framework's own: the refresh (through Refresh), joining, sorting.
  MenuMultiplayerJoin::OnButtonPressed(button, parameter);
}

void MenuMultiplayerJoinKelvo::OnBack() {
  if (m_bInfoPanelShown) {
    HideInfoPanel(false);
    return;
  }
  if (!IsUIScreenVisibleAndIdle(GetScreenId())) return;
  m_bLeaving = true;
  BackToPreviousUI(GetPreviousUI(), nullptr, true);
}

void MenuMultiplayerJoinKelvo::OnKeyEnter() { OnPadConfirm(); }

bool MenuMultiplayerJoinKelvo::OnKeyPressed(int key, wchar_t character) {
  // Only a server the list shows, and never over the filter panel or a dialog.
  const bool info = key == kPadInfoButton || key == kInfoKey;
  if (info && m_pSelectedServer && m_State == kStateIdle && !m_bInfoPanelShown && !HasModalDialog()) {
    ShowServerInfoDialog(kServerInfoDialog, 1, const_cast<Record*>(m_pSelectedServer));
    return true;
  }
  return MenuMultiplayerJoin::OnKeyPressed(key, character);
}

void MenuMultiplayerJoinKelvo::OnPadConfirm() {
  if (PadConfirmsOnFirstButton()) {
    MenuMultiplayerJoin::OnKeyEnter();
  } else {
    OnBack();
  }
}

void MenuMultiplayerJoinKelvo::OnFocusSetChild(IUIElementControl* child) {
  MenuMultiplayerJoin::OnFocusSetChild(child);
  if (m_pExtraBackButton && child != m_pExtraBackButton) m_pExtraBackButton->Deselect();
}

void MenuMultiplayerJoinKelvo::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = BrowserFrameName(frame, timeline, this);
  if (std::strcmp(name, "EndShowInfo") == 0) {
    if (m_pSelectFilterButton) m_pSelectFilterButton->SetFocus(true);
  } else if (timeline && timeline == dynamic_cast<IUIElementTimeLine*>(m_pInfoTimeline)) {
    if (std::strcmp(name, "GrpShowEnd") == 0 && !m_bInfoPanelShown) OnInfoPanelShown();
    if (std::strcmp(name, "GrpHideEnd") == 0 && m_bInfoPanelShown) OnInfoPanelHidden();
  }
  MenuMultiplayerJoin::OnNamedFrame(frame, timeline);
}

void MenuMultiplayerJoinKelvo::OnGameReturnCode() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (!game) return;
  const int flow = game->GetMenuStartState();
  if (flow == kJoinFlowLeftNetGame || flow == kJoinFlowMenu) game->SetMenuStartState(kJoinFlowHostedGame);
}

// ---- network -----------------------------------------------------------------------------------

void MenuMultiplayerJoinKelvo::OnNetworkError(int type, const std::string& text) {
  if (type != kNetErrorGameStarted) {
    MenuMultiplayerJoin::OnNetworkError(type, text);
    return;
  }
  const std::string started = ScriptWideToAnsi(BrowserTranslated("&MenuMultiplayerJoin_GameStarted&"));
  ShowYesNoDialog(kJoinGameStartedDialog, MenuYesNoDialogInfo::kOneButton, started.c_str(), "");
  m_State = kStateIdle;
  ReopenNetworkClient();
  RefreshServerList(true);
}

void MenuMultiplayerJoinKelvo::OnServerFound(const net::discovery::Record& report) {
  // The engine's record carries the content packs a server needs; one this
  // installation lacks could not be joined.
  const auto required = static_cast<uint32_t>(net::discovery::GetInt32(report, net::discovery::kContentOffset));
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  const uint32_t installed = game ? game->GetInstalledContentMask() : 0;
  if ((required & ~installed) != 0) return;
  MenuMultiplayerJoin::OnServerFound(report);
}

void MenuMultiplayerJoinKelvo::ApplyFilters(net::discovery::Filter& query) { m_FilterManager.ApplyToSearch(query); }

// ---- regions -----------------------------------------------------------------------------------

std::string MenuMultiplayerJoinKelvo::GetRegionFlagName(int32_t regionId) const {
  if (regionId == -1) return std::string();
  const Leaderboard* entry = Leaderboard::FindById(regionId);
  return entry ? "flag_" + entry->name : std::string();
}

void MenuMultiplayerJoinKelvo::SetRegion(const std::string& name) {
  if (m_pCurrentRegionText) {
    m_pCurrentRegionText->SetText(("&" + name + "&").c_str());
    m_CurrentRegionName = name;
  }
  const Leaderboard* entry = Leaderboard::FindByName(name);
  if (!entry || (entry->role != Leaderboard::kRoleChainParent && entry->role != Leaderboard::kRoleChainMember)) return;
  m_FilterManager.RemoveByType(KelvoNetServerFilter::kRegion);
  AddRegionFilter(name);
}

bool MenuMultiplayerJoinKelvo::AddRegionFilter(const std::string& name) {
  const Leaderboard* entry = Leaderboard::FindByName(name);
  if (!entry) return false;
  const bool group = entry->role == Leaderboard::kRoleChainParent;
  if (!group && entry->role != Leaderboard::kRoleChainMember) return false;
  if (group && !entry->children.empty()) {
    bool added = false;
    for (const Leaderboard* member : entry->children) {
      if (member && AddRegionFilter(member->name)) added = true;
    }
    return added;
  }
  auto* filter = dynamic_cast<KelvoRegionNetServerFilter*>(m_FilterManager.FindByType(KelvoNetServerFilter::kRegion));
  if (!filter) {
    auto made = std::make_unique<KelvoRegionNetServerFilter>();
    filter = made.get();
    m_FilterManager.Add(std::move(made));
  }
  group ? filter->AddName(name) : filter->AddSecondName(name);
  return true;
}

void MenuMultiplayerJoinKelvo::SelectWorld() {
  if (KelvoRegionData* regions = KelvoRegionData::Get()) {
    regions->SetMacroregion(KelvoRegionData::kAnyRegion);
    regions->SetMicroregion(KelvoRegionData::kAnyRegion);
  }
  if (m_nRegionLevel == kRegionNone) m_nRegionLevel = kRegionWorld;
  Refresh();
}

void MenuMultiplayerJoinKelvo::SelectMacroregion(int32_t region) {
  if (KelvoRegionData* regions = KelvoRegionData::Get()) {
    regions->SetMacroregion(region);
    regions->SetMicroregion(KelvoRegionData::kAnyRegion);
  }
  m_nRegionLevel = kRegionMacro;
  Refresh();
}

void MenuMultiplayerJoinKelvo::SelectMicroregion(int32_t region) {
  if (KelvoRegionData* regions = KelvoRegionData::Get()) regions->SetMicroregion(region);
  m_nRegionLevel = kRegionMicro;
  Refresh();
}

void MenuMultiplayerJoinKelvo::Refresh() {
  SetRegion(m_CurrentRegionName);
  if (m_State != kStateIdle) return;
  if (m_bRegionChoiceShown && m_nRegionLevel == kRegionNone && m_pServerList) {
    m_pServerList->RemoveAllItems();
    m_pSelectedServer = nullptr;
  }
  RefreshServerList(false);
}

// ---- the buttons' state ------------------------------------------------------------------------

void MenuMultiplayerJoinKelvo::UpdateButtons() {
  const bool ready = m_State == kStateIdle;
  const bool canRefresh = ready && !m_bInfoPanelShown;
  if (m_pWorldButton) m_pWorldButton->SetVisible(m_bRegionChoiceShown);
  if (m_pRefreshButton) m_pRefreshButton->SetEnable(canRefresh);
  if (m_pBackButtonKelvo) SetControlEnabled(m_pBackButtonKelvo, ready && !m_bInfoPanelShown);
  MenuMultiplayerJoin::UpdateButtons();
  // The framework's rule knows nothing of the panel.
  const bool canJoin = ready && m_pSelectedServer && !m_bInfoPanelShown && !m_bJoinLock;
  if (m_pPlayButton) m_pPlayButton->SetEnable(canJoin);
  UpdateHeaderTexts();
}

void MenuMultiplayerJoinKelvo::UpdateHeaderTexts() {
  const bool sortedByType = m_SortColumn == ServerSortColumn::GameType;
  SetHeaderText(m_pWorldButton, "&KelvoMultiJoin_World&", sortedByType);
  SetHeaderText(m_pPlayButton, "&KelvoMultiJoin_Play&", sortedByType);
}

void MenuMultiplayerJoinKelvo::SetHeaderText(IUIElement* element, const char* text, bool withArrow) {
  auto* control = dynamic_cast<IUIElementControl*>(element);
  if (!control) return;
  std::wstring shown = BrowserTranslated(text);
  if (withArrow) shown += BrowserTranslated(m_nSortDirection == 1 ? "&[ArrowDown]&" : "&[ArrowUp]&");
  control->SetTextExplicit(shown.c_str());
}

// ---- the filter panel --------------------------------------------------------------------------

void MenuMultiplayerJoinKelvo::ShowInfoPanel(bool immediate) {
  if (!m_pInfoGroup || !m_pInfoTimeline) return;
  JumpBrowserTimeline(FindElement("BlackImgBKG", true), immediate ? "GrpShowEnd" : "GrpShow");
  JumpBrowserTimeline(m_pInfoTimeline, immediate ? "GrpShowEnd" : "GrpShow");
  JumpBrowserTimeline(FindElement("GROUP_BKG", true), immediate ? "TransInEnd" : "TransIn");
  if (immediate && !m_bInfoPanelShown) OnInfoPanelShown();
}

void MenuMultiplayerJoinKelvo::HideInfoPanel(bool immediate) {
  if (!m_pInfoGroup || !m_pInfoTimeline) return;
  JumpBrowserTimeline(FindElement("BlackImgBKG", true), immediate ? "GrpHideEnd" : "GrpHide");
  JumpBrowserTimeline(m_pInfoTimeline, immediate ? "GrpHideEnd" : "GrpHide");
  JumpBrowserTimeline(FindElement("GROUP_BKG", true), immediate ? "TransOutEnd" : "TransOut");
  if (immediate && m_bInfoPanelShown) OnInfoPanelHidden();
}

void MenuMultiplayerJoinKelvo::SetButtonLive(UIButton* button, bool on) {
  if (button) button->SetEnable(on);
}

void MenuMultiplayerJoinKelvo::SetColumnButtonsEnabled(bool on) {
  for (const char* name : kBrowserColumnNames) {
    if (auto* column = BrowserElement<IUIElementControl>(this, name)) column->SetEnable(on);
  }
}

void MenuMultiplayerJoinKelvo::OnInfoPanelShown() {
  if (m_pAdvancedButton) {
    m_pAdvancedButton->SetEnable(true);
    m_pAdvancedButton->SetVisible(true);
  }
  SetButtonLive(m_pSelectFilterButton, true);
  SetButtonLive(m_pExtraBackButton, true);
  SetButtonLive(m_pFiltersButton, false);
  if (m_pServerList) {
    m_pServerList->SetEnable(false);
    SetListBoxFocusable(m_pServerList, false);
  }
  SetButtonLive(m_pRefreshButton, false);
  SetColumnButtonsEnabled(false);
  SetButtonLive(m_pBackButtonKelvo, false);
  SetButtonLive(m_pPlayButton, false);
  if (m_pAdvancedButton) m_pAdvancedButton->SetFocus(true);
  m_bInfoPanelShown = true;
}

void MenuMultiplayerJoinKelvo::OnInfoPanelHidden() {
  SetButtonLive(m_pAdvancedButton, false);
  SetButtonLive(m_pSelectFilterButton, false);
  SetButtonLive(m_pExtraBackButton, false);
  SetButtonLive(m_pFiltersButton, !IsLanMode());
  if (m_pServerList) {
    m_pServerList->SetEnable(true);
    SetListBoxFocusable(m_pServerList, true);
  }
  SetButtonLive(m_pRefreshButton, true);
  SetColumnButtonsEnabled(true);
  SetButtonLive(m_pBackButtonKelvo, true);
  m_bInfoPanelShown = false;
  UpdateButtons();
  if (m_pFiltersButton && m_pFiltersButton->IsEnabled()) m_pFiltersButton->SetFocus(true);
}

void MenuMultiplayerJoinKelvo::SetListBoxFocusable(UIListBoxExcludable* list, bool on) {
  if (!list) return;
  list->SetCanFocus(on);
  for (int i = 0; i < list->GetCount(); ++i) {
    if (UIButton* item = list->GetItem(i)) item->SetCanFocus(on);
  }
}
