/*
 * Routes the single-player hub's buttons to their screens and prepares what each target needs
 * first. OnInit looks the buttons up, Show sets their states and sees to the focus, and
 * OnButtonPressed compares the pressed pointer with the stored ones. Screen changes go through
 * SwitchToScreen, which asks the main menu module whether the target can be shown and takes charge
 * of the data object passed along. The tournament routes go through PrepareBrowser before they
 * select a group and open the browser. m_nEventMode carries the chosen event mode to
 * HideMainMenuFramesEnd, which is also registered as a script method.
 */
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/platform_events.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoKelvaraMenu> KelvoKelvaraMenu::s_RTTI("KelvoKelvaraMenu", KelvoKelvaraMenu::kClassId,
                                                           &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// The quoted name is registered separately from the C++ method, so renaming one does not rename
// the other.
const CRTTIVoidMethod g_KelvoKelvaraMenuHideMainMenuFramesEndMethod(
    &KelvoKelvaraMenu::s_RTTI, "HideMainMenuFramesEnd",
    &ScriptMethod<KelvoKelvaraMenu, &KelvoKelvaraMenu::HideMainMenuFramesEnd>);
static const FrontEndTransitionMethods g_KelvoKelvaraMenuTransitions(&KelvoKelvaraMenu::s_RTTI);

namespace {

constexpr const char* kEventLayout = "GameEventMenu.xui";
constexpr const char* kTournamentBrowserLayout = "GameTournamentMenu.xui";
constexpr const char* kWelcomeLayout = "GameRaceIntroCutscene.xui";
constexpr int kWelcomeData = 1;

// Null when no main menu module is set or when it is of another type; the callers test for both at
// once.
KelvoMenu* HubModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

KelvoKelvaraMenu::KelvoKelvaraMenu() {
  // Back from the hub always lands on the main menu, whichever screen led here.
  m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN;
}

void KelvoKelvaraMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  // An element that is missing or of another type gives a null pointer, which is why the later
  // uses test the members first.
  auto button = [this](const char* name) { return dynamic_cast<UIButton*>(FindElement(name, true)); };
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
  m_pTimeAttackButton = button("ID_TIME_ATTACK");
  m_pQuickEventButton = button("ID_QUICK_EVENT");
  m_pTournamentButton = button("ID_TOURNAMENT");
  m_pCustomTournamentButton = button("ID_CUSTOM_TOURNAMENT");
  m_pDlcButton = button("ID_DLC");
  m_pGarageButton = button("ID_GARAGE");
  m_pTournamentSetUpButton = button("ID_TOURNAMENT_SETUP");
}

void KelvoKelvaraMenu::Show(void* data) {
  // The main menu's id is known only once the module registered its screens.
  if (m_nForcePreviousUI < 0) m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN;
  UIMainMenuScreen::Show(data);
  if (m_pDlcButton) {
    m_pDlcButton->SetVisible(true);
    m_pDlcButton->SetEnable(KelvoGame::IsContentInstalled(1));
  }
  for (UIButton* button : {m_pTournamentButton, m_pGarageButton}) {
    if (button) button->SetEnable(true);
  }
  // Comes last so that the focus search sees the visibility and enable states set above.
  EnsureChildButtonFocus();
}

// Looks at the direct children of the button group, or of the screen when the layout has no group.
// The first pass leaves an existing focus alone, but a hidden button that holds it does not count.
// The second pass focuses the first visible child that can take it.
void KelvoKelvaraMenu::EnsureChildButtonFocus() {
  IUIElement* parent = m_pButtons ? static_cast<IUIElement*>(m_pButtons) : this;
  for (IUIElement* child : parent->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible() && button->IsFocus()) return;
  }
  for (IUIElement* child : parent->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible() && button->CanFocus()) {
      FocusControl(button, true);
      return;
    }
  }
}

void KelvoKelvaraMenu::OnTransInStart() {
  UIMainMenuScreen::OnTransInStart();
  KelvoMenu* module = HubModule();
  if (!module || !KelvoMenuBackground::Current()) return;
  // From the main menu or time attack the logo already stands.
  const int before = module->GetPreviousScreenId();
  if (before == g_MainMenuScreenIds._UI_MAIN || before == g_KelvoMenuScreenIds._UI_TIME_ATTACK_MENU) return;
  KelvoMenuBackground::RunLogoIn();
}

void KelvoKelvaraMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode == kCodeSaveWarning) {
    // The save warning is handled completely here; its code does not reach the base class.
    CallDashboard(0);
    return;
  }
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
}

// Reads m_nEventMode at the moment of the call, so the mode has to be set before: it is 1 from the
// start and after OpenTournamentSetUp, and 0 after OpenQuickEvent.
void KelvoKelvaraMenu::HideMainMenuFramesEnd() {
  SwitchToScreen(g_KelvoMenuScreenIds._UI_EVENT_MENU, kEventLayout, new UIDataInt(m_nEventMode),
                 kSwitchModeFromFrames);
}

void KelvoKelvaraMenu::ShowDlcSignInNotice() {
  ShowYesNoDialog(kDlgDlcSignIn, MenuYesNoDialogInfo::kOneButton, "", "&MainMenu_DLCMustSignIn&");
}

// Takes over data in both outcomes: it is deleted on refusal and handed on to SwitchToUIOwned
// otherwise. Callers can therefore pass a new object inline and must not touch it afterwards.
bool KelvoKelvaraMenu::SwitchToScreen(int id, const char* layout, IUIData* data, int mode) {
  KelvoMenu* module = HubModule();
  if (!module || module->IdIfShowable(id, layout) < 0) {
    delete data;
    return false;
  }
  SwitchToUIOwned(id, data, mode, false, true);
  return true;
}

// ---- buttons -----------------------------------------------------------------------------------

bool KelvoKelvaraMenu::EnsureSelectedRace() {
  // A race that is already chosen is kept; the first logic record is consulted only when there is
  // none.
  if (g_KelvoLogic.currentRace) return true;
  if (g_KelvoLogic.logic.empty()) return false;
  g_KelvoLogic.currentLogicIndex = 0;
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  g_KelvoLogic.currentRace = logic && logic->GetRaceCount() > 0 ? logic->GetRace(0) : nullptr;
  return true;
}

// Sets the browser and its manager together so that they agree: mode 0 gives SetEventsMode(false),
// mode 1 gives SetEventsMode(true). On null the callers stop before they select a group.
IKelvoTournamentBrowser* KelvoKelvaraMenu::PrepareBrowser(int mode) {
  KelvoMenu* module = HubModule();
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kTournamentBrowserLayout) : -1;
  if (id < 0) return nullptr;
  auto* browser = dynamic_cast<IKelvoTournamentBrowser*>(module->GetUIScreen(id, true));
  if (!browser) return nullptr;
  browser->SetBrowserMode(mode);
  if (TournamentManager* manager = browser->GetBrowserTournamentManager()) manager->SetEventsMode(mode != 0);
  return browser;
}

void KelvoKelvaraMenu::OpenTournaments() {
  // Without settings the welcome counts as seen. Otherwise one bit decides: a mask of 2 gives 2 &
  // 1 = 0 and opens the welcome, a mask of 3 gives 1 and opens the browser.
  const bool welcomeSeen = !g_pSettings || (g_pSettings->m_SeenMask & kSeenTournamentWelcome) != 0;
  if (welcomeSeen) {
    SwitchToScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kTournamentBrowserLayout, nullptr);
  } else {
    SwitchToScreen(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE, kWelcomeLayout, new UIDataInt(kWelcomeData));
  }
}

void KelvoKelvaraMenu::OpenDlc() {
  const CPlatformService& platform = engine::Platform();
  // User 0 is asked about when the platform has no valid current user.
  const bool signedIn = platform.IsSignedIn(platform.IsCurrentUserValid() ? platform.GetCurrentUser() : 0);
  if (!PrepareBrowser(kBrowserTournaments)) return;
  TournamentManager* manager = GetTournamentManager();
  // Group 1 exists only from two groups on. With a count of 1 the manager is put back on group 0,
  // and the player gets the shop when signed in or the notice when not.
  if (!manager || manager->GetGroupCount() < 2) {
    if (manager) manager->SelectGroup(0);
    if (signedIn) {
      engine::Platform().ShowShop(kDlcStoreItem);
    } else {
      ShowDlcSignInNotice();
    }
    return;
  }
  manager->SelectGroup(1);
  OpenTournaments();
}

void KelvoKelvaraMenu::OpenTournamentSetUp() {
  // Must be set before the call below, which builds its screen data from it.
  m_nEventMode = kEventModeCustom;
  // The same end as the background's hide of the main-menu frames calls.
  HideMainMenuFramesEnd();
  if (!IsWhooshPlayed()) {
    SoundPlaySound2D(this, kWhooshSound, false, 1.0f, kMenuSfxGroup, 0);
    MarkWhooshPlayed();
  }
}

void KelvoKelvaraMenu::OpenQuickEvent() {
  if (!KelvoMenuBackground::Current()) return;
  m_nEventMode = kEventModeQuick;
  // A refused switch ends here, so no sound plays and m_bInTransition keeps its value.
  if (!SwitchToScreen(g_KelvoMenuScreenIds._UI_EVENT_MENU, kEventLayout, new UIDataInt(kEventModeQuick))) return;
  // One whoosh for the switch: the exit may have played it already.
  if (!IsWhooshPlayed()) {
    SoundPlaySound2D(this, kWhooshSound, false, 1.0f, kMenuSfxGroup, 0);
    MarkWhooshPlayed();
  }
  m_bInTransition = true;
}

void KelvoKelvaraMenu::OnButtonPressed(UIButton* button, int parameter) {
  // A button absent from the layout is a null member, so a null argument would match the first
  // such member in the chain below.
  if (!button) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  // These three need a current race; if none can be prepared the press ends without opening
  // anything.
  if (button == m_pQuickEventButton || button == m_pCustomTournamentButton || button == m_pTournamentSetUpButton) {
    if (!EnsureSelectedRace()) return;
  }
  if (button == m_pQuickEventButton) {
    OpenQuickEvent();
  } else if (button == m_pTimeAttackButton) {
    SwitchToScreen(ids._UI_TIME_ATTACK_MENU, "GameTimeAttackMenu.xui", nullptr);
  } else if (button == m_pTournamentButton) {
    // The browser is prepared first, then the group is selected, and only then does the screen
    // open.
    if (!PrepareBrowser(kBrowserTournaments)) return;
    if (TournamentManager* manager = GetTournamentManager()) manager->SelectGroup(0);
    OpenTournaments();
  } else if (button == m_pDlcButton) {
    OpenDlc();
  } else if (button == m_pCustomTournamentButton) {
    if (!PrepareBrowser(kBrowserEventCards)) return;
    if (TournamentManager* manager = GetTournamentManager()) manager->SelectGroup(0);
    SwitchToScreen(ids._UI_TOURNAMENT_MENU, kTournamentBrowserLayout, nullptr);
  } else if (button == m_pTournamentSetUpButton) {
    OpenTournamentSetUp();
  } else if (button == m_pGarageButton) {
    // Runs before the switch so that the garage opens on refreshed unlocks.
    if (TournamentManager* manager = GetTournamentManager()) manager->RefreshUnlocks(true);
    SwitchToScreen(ids._UI_GARAGE_MENU, "GameGarageMenu.xui", nullptr);
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}
