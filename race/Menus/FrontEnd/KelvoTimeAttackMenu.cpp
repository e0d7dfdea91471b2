/*
 * Builds the region, track and ghost selectors from the logic's race list and turns the chosen
 * race into a time attack. The options carry integers, not pointers: a region option holds an
 * index into m_aRegions, a track option a position in that region's list, a ghost option one of
 * the kGhost values. A region change refills the tracks, and a change message from the track
 * selector refills the ghosts, so the lists must be built in that order. Continue edits the race,
 * makes it the current one and goes to the garage, or straight to the fade and level load when
 * there is no garage to show.
 */
#include "race/Menus/FrontEnd/KelvoTimeAttackMenu.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/Menus/FrontEnd/FrontEndText.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<KelvoTimeAttackMenu> KelvoTimeAttackMenu::s_RTTI("KelvoTimeAttackMenu", KelvoTimeAttackMenu::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// The method objects from here on take the address of s_RTTI. Definitions within one source file
// are initialised in order, so they have to stay below it.
static const FrontEndTransitionMethods g_KelvoTimeAttackMenuTransitions(&KelvoTimeAttackMenu::s_RTTI);
static const CRTTIVoidMethod g_KelvoTimeAttackMenuOnStartGameFadeMethod(
    &KelvoTimeAttackMenu::s_RTTI, "OnStartGameFade",
    &ScriptMethod<KelvoTimeAttackMenu, &KelvoTimeAttackMenu::OnStartGameFade>);
// Not static, unlike the one above, because the header declares it extern; OnStartGameFade also
// needs it to queue LoadLevel.
const CRTTIVoidMethod g_KelvoTimeAttackMenuLoadLevelMethod(
    &KelvoTimeAttackMenu::s_RTTI, "LoadLevel", &ScriptMethod<KelvoTimeAttackMenu, &KelvoTimeAttackMenu::LoadLevel>);

const char* const KelvoTimeAttackMenu::s_GhostOptionKeys[3] = {
    "&MenuTimeAttack_DeveloperGhost&", "&MenuTimeAttack_PlayerGhost&", "&MenuTimeAttack_NoGhost&"};

namespace {

constexpr int kTimeAttackGameMode = 5;
// The race mode's ghost kinds: the track's stock ghost, the player's best, none.
constexpr int kTimeAttackStockGhost = 0, kTimeAttackBestGhost = 2, kTimeAttackNoGhost = 4;
constexpr int kTimeAttackGarageData = 1, kTimeAttackGarageShowMode = 0;
constexpr int kTimeAttackNormalState = 2;
constexpr const char* kTimeAttackGarageLayout = "GameGarageMenu.xui";

KelvoLogic* TimeAttackLogic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }

KelvoMenu* TimeAttackModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

// Returns -1 when there is no option or its data is not a UIDataInt. The callers read -1 as no
// selection, so real option values must not be negative.
int TimeAttackOptionValue(const OptionSelectOptionInfo* option) {
  auto* value = option ? dynamic_cast<UIDataInt*>(option->GetData()) : nullptr;
  return value ? value->m_Value : -1;
}

// A selector's caption, wrap-around and arrows as the set-up shows them.
void PrepareTimeAttackSelector(UIOptionTextSelect* selector, const char* caption) {
  selector->SetText(caption, 0);
  selector->SetWrap(true);
  selector->UpdateButtonsState();
}

void SetTimeAttackFrameWidth(UIOptionTextSelect* selector) {
  // A selector 400 units wide gets a frame of 0.375 * 400 = 150.
  if (selector) selector->SetFrameWidth(KelvoTimeAttackMenu::kSelectorFrameShare * selector->GetSizeX());
}

}  // namespace

KelvoTimeAttackMenu::KelvoTimeAttackMenu() {
  // Back from time attack, however it was reached, leads to the hub.
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
}

void KelvoTimeAttackMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  // Show runs InitControls again, so whatever it does has to be repeatable: lists are cleared
  // before they are filled.
  InitControls();
}

// ---- the selectors -----------------------------------------------------------------------------

void KelvoTimeAttackMenu::InitControls() {
  m_pPlayerGhost = FindElement("ID_PLAYER_GHOST", true);
  m_pTrackSelector = dynamic_cast<UIOptionTextSelect*>(FindElement("S_TrackNums", true));
  m_pRegionSelector = dynamic_cast<UIOptionTextSelect*>(FindElement("S_Maps", true));
  m_pGhostSelector = dynamic_cast<UIOptionTextSelect*>(FindElement("S_Ghost", true));
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
  m_pBackButtonControl = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  // The track selector is prepared and emptied before the regions are built, because the
  // OnOptionChanged call below fills it.
  if (m_pTrackSelector) {
    PrepareTimeAttackSelector(m_pTrackSelector, "&KelvoTimeAttackMenu_TrackNum&");
    m_pTrackSelector->ClearOptions();
    SetTimeAttackFrameWidth(m_pTrackSelector);
  }
  BuildRegionList();
  if (m_pRegionSelector) {
    // Called by hand so that the track list matches the region selected after the rebuild. The
    // ghost list is not filled here; Show does that once a race can be looked up.
    OnOptionChanged(m_pRegionSelector);
    SetTimeAttackFrameWidth(m_pRegionSelector);
  }
  if (m_pGhostSelector) {
    PrepareTimeAttackSelector(m_pGhostSelector, "&MenuTimeAttack_Ghost&");
    SetTimeAttackFrameWidth(m_pGhostSelector);
  }
  // The set-up has no button column: what the frames would play on is gone.
  if (m_pButtons) m_pButtons->Hide();
  // Dropped after hiding, but the next InitControls looks the group up and hides it again.
  m_pButtons = nullptr;
  m_bSelectorsBuilt = true;
}

// Groups the races by realm in the order the logic lists them. m_aRegions is filled even without a
// region selector.
void KelvoTimeAttackMenu::BuildRegionList() {
  m_aRegions.clear();
  if (m_pRegionSelector) {
    PrepareTimeAttackSelector(m_pRegionSelector, "&Map&");
    m_pRegionSelector->ClearOptions();
  }
  KelvoLogic* logic = TimeAttackLogic();
  for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    if (!race || !race->m_ShownInMenu) continue;
    bool listed = false;
    // A race whose realm is already listed only adds its track. The arena and unlock tests further
    // down therefore apply just to a race that would open a new region.
    for (TimeAttackRegion& region : m_aRegions) {
      if (region.name != race->m_Realm) continue;
      region.tracks.push_back(race->m_ShowName);
      listed = true;
      break;
    }
    if (listed) continue;
    // The arenas hold no track to race against the clock.
    if (race->m_Realm.find("ARENA") != std::string::npos) continue;
    if (!race->m_Unlocked && !g_BrimelGameState.debug.UnlockAllMaps) continue;
    m_aRegions.push_back(TimeAttackRegion{race->m_Realm, {race->m_ShowName}});
    if (m_pRegionSelector) {
      const std::string key = "&Region_" + race->m_Realm + "&";
      // The region was pushed just before, so size - 1 is its own index: the first region gets 0,
      // the second 1.
      m_pRegionSelector->AddOptionByKey(key.c_str(), new UIDataInt(static_cast<int>(m_aRegions.size()) - 1));
    }
  }
}

void KelvoTimeAttackMenu::FillTrackOptions() {
  if (!m_pTrackSelector) return;
  m_pTrackSelector->ClearOptions();
  const int index = m_pRegionSelector ? TimeAttackOptionValue(m_pRegionSelector->GetSelectedOptionInfo()) : -1;
  // Without a valid region the track list stays empty, GetSelectedRace returns null and Continue
  // does nothing.
  if (index < 0 || static_cast<size_t>(index) >= m_aRegions.size()) return;
  const std::vector<std::string>& tracks = m_aRegions[static_cast<size_t>(index)].tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    m_pTrackSelector->AddOption(TranslateKeyWide(FrontEndTextKey(tracks[i]).c_str()).c_str(),
                                new UIDataInt(static_cast<int>(i)));
  }
}

void KelvoTimeAttackMenu::ClearSelectors() {
  if (m_bSelectorsBuilt) {
    if (m_pRegionSelector) m_pRegionSelector->ClearOptions();
    if (m_pTrackSelector) m_pTrackSelector->ClearOptions();
  }
  m_bSelectorsBuilt = false;
}

void KelvoTimeAttackMenu::OnOptionChanged(UIOptionTextSelect* option) {
  if (option && option == m_pRegionSelector) FillTrackOptions();
}

bool KelvoTimeAttackMenu::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[KelvoTimeAttackMenu::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  // The base class handles the message first, and its answer is returned unchanged: refreshing the
  // ghosts does not count as handling the message.
  const bool handled = UIMainMenuScreen::ProcessMessage(message);
  if (message->type == kMsgOptionChanged && m_pTrackSelector &&
      GetElementByObjectId(message->senderId) == m_pTrackSelector) {
    UpdateGhostOptions();
  }
  return handled;
}

// ---- the race and its ghost --------------------------------------------------------------------

RaceInfo* KelvoTimeAttackMenu::GetSelectedRace() const {
  if (!m_pRegionSelector || !m_pTrackSelector) return nullptr;
  const int region = TimeAttackOptionValue(m_pRegionSelector->GetSelectedOptionInfo());
  const int track = TimeAttackOptionValue(m_pTrackSelector->GetSelectedOptionInfo());
  if (region < 0 || static_cast<size_t>(region) >= m_aRegions.size() || track < 0) return nullptr;
  const std::string& realm = m_aRegions[static_cast<size_t>(region)].name;
  KelvoLogic* logic = TimeAttackLogic();
  for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
    RaceInfo* race = logic->GetRace(i);
    // The track option's value is a position counted from 0, and it is compared with m_TrackNum.
    // The lookup therefore relies on a realm's races being numbered from 0 in the order they were
    // listed.
    if (race && race->m_Realm == realm && race->m_TrackNum == track) return race;
  }
  return nullptr;
}

void KelvoTimeAttackMenu::FillGhostOptions(int value) {
  if (!m_pGhostSelector) return;
  m_pGhostSelector->ClearOptions();
  const RaceInfo* race = GetSelectedRace();
  const bool playerGhost = race && HasPlayerGhost(GetRaceGhostName(race));
  // The player's ghost is left out when no recording exists, so an option's row and its value can
  // differ: the rows are then developer (0) and none (2). That is why the old choice is restored
  // by value and not by row.
  for (int choice : {kGhostDeveloper, kGhostPlayer, kGhostNone}) {
    if (choice == kGhostPlayer && !playerGhost) continue;
    m_pGhostSelector->AddOptionByKey(s_GhostOptionKeys[choice], new UIDataInt(choice));
  }
  if (value != -1) m_pGhostSelector->SelectOptionByValue(value);
  m_pGhostSelector->SetState(kTimeAttackNormalState);
}

void KelvoTimeAttackMenu::UpdateGhostOptions() {
  // The current choice has to be read first, because FillGhostOptions clears the options that hold
  // it.
  const int current = m_pGhostSelector ? TimeAttackOptionValue(m_pGhostSelector->GetSelectedOptionInfo()) : -1;
  FillGhostOptions(current);
}

int KelvoTimeAttackMenu::GhostChoice() const {
  const int choice = m_pGhostSelector ? TimeAttackOptionValue(m_pGhostSelector->GetSelectedOptionInfo()) : -1;
  return choice < 0 ? kGhostNone : choice;
}

void KelvoTimeAttackMenu::StartTimeAttack(int choice) {
  RaceInfo* race = GetSelectedRace();
  if (!race) return;
  // These lines edit the logic's own RaceInfo, not a copy, so the changes stay on it after this
  // screen is left. Opponents and mutators from an earlier set-up are removed for the run against
  // the clock.
  race->m_Mutators.clear();
  race->m_AiCars.clear();
  race->m_GameMode = kTimeAttackGameMode;
  // The selector's values and the race's ghost kinds are different scales: 0 becomes 0, 1 becomes
  // 2, and 2 or anything else becomes 4.
  race->m_GhostKind = choice == kGhostDeveloper ? kTimeAttackStockGhost
                      : choice == kGhostPlayer  ? kTimeAttackBestGhost
                                                : kTimeAttackNoGhost;
  // Must be set before either way out, since neither the garage switch nor LoadLevel is handed the
  // race.
  g_KelvoLogic.currentRace = race;
  KelvoMenu* module = TimeAttackModule();
  const int garage = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_GARAGE_MENU, kTimeAttackGarageLayout) : -1;
  if (garage >= 0) {
    SwitchToUIOwned(garage, new UIDataInt(kTimeAttackGarageData), kTimeAttackGarageShowMode, false, true);
    return;
  }
  // Without a garage in the build the rider keeps the profile's quad and the
  // race starts from here, as the garage would start it.
  OnStartGameFade();
}

void KelvoTimeAttackMenu::OnStartGameFade() {
  // The fade gets an empty callback and does not trigger the load. LoadLevel is queued separately
  // for the end of the frame, so it runs even when there is no fade window.
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeOut(CRTTIVoidFunctor(), "", kStartFadeSeconds, false);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_KelvoTimeAttackMenuLoadLevelMethod));
}

void KelvoTimeAttackMenu::LoadLevel() { KelvoMainMenu::StartSelectedRace(); }

// ---- showing and the buttons -------------------------------------------------------------------

void KelvoTimeAttackMenu::Show(void* data) {
  // The hub's id is known only once the module registered its screens.
  if (m_nForcePreviousUI < 0) m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  UIMainMenuScreen::Show(data);
  InitControls();
  // Comes after InitControls because the offer depends on the selected race; -1 means that no
  // earlier ghost choice is restored.
  FillGhostOptions(-1);
  if (m_pRegionSelector) FocusControl(m_pRegionSelector, true);
}

void KelvoTimeAttackMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The name is tested for null first, as building a std::string from a null pointer is undefined.
  // Continue returns without reaching the base class; other buttons are passed on to it.
  if (button && button->GetName() && std::string(button->GetName()) == "ID_CONTINUE") {
    StartTimeAttack(GhostChoice());
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoTimeAttackMenu::OnTransInStart() {
  KelvoMenu* module = TimeAttackModule();
  // Straight from the start of the front end the logo is not up yet.
  if (KelvoMenuBackground::Current() && module && module->GetPreviousScreenId() == -1) {
    KelvoMenuBackground::RunLogoIn();
  }
  UIMainMenuScreen::OnTransInStart();
}
