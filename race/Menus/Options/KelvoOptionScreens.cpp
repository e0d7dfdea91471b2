/*
 * Adapts the shared audio, controls, video and gamma option menus to this front end, with their
 * own captions, background handling and focus links. ChainNavigation hands the hint buttons to
 * ChainOptionHints, which ties them to the screen's list or slider, and each OnFocusSetChild then
 * points that control back at the button focused last. The audio, controls and gamma screens also
 * drive the menu background during their transitions. The gamma screen keeps an accepted flag that
 * decides, when it is hidden, whether to uncover the background or go back.
 */
#include "race/Menus/Options/KelvoOptionScreens.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/BrimelGameMainMenuStart.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "ui/Menus/Options/OptionsShared.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

CRTTIGameScript<KelvoAudioMenu> KelvoAudioMenu::s_RTTI("KelvoAudioMenu", KelvoAudioMenu::kClassId, &NoRTTIFields,
                                                       &MenuOptionsAudio::s_RTTI);
CRTTIGameScript<KelvoControlsMenu> KelvoControlsMenu::s_RTTI("KelvoControlsMenu", KelvoControlsMenu::kClassId,
                                                             &NoRTTIFields, &MenuOptionsControls::s_RTTI);
CRTTIGameScript<KelvoDisplayMenu> KelvoDisplayMenu::s_RTTI("KelvoDisplayMenu", KelvoDisplayMenu::kClassId,
                                                           &NoRTTIFields, &MenuOptionsVideo::s_RTTI);
CRTTIGameScript<KelvoGammaMenu> KelvoGammaMenu::s_RTTI("KelvoGammaMenu", KelvoGammaMenu::kClassId, &NoRTTIFields,
                                                       &MenuGamma::s_RTTI);

namespace {

constexpr const char* kOptionScreensSaveText = "&MenuButton_Save&";

using engine::ui::kNavDown;
using engine::ui::kNavNext;
using engine::ui::kNavPrevious;
using engine::ui::kNavUp;

bool OptionScreenNameIs(const IUIElement* element, const char* name) {
  // An element without a name matches nothing, and strcmp is never handed a null pointer.
  return element && element->GetName() && std::strcmp(element->GetName(), name) == 0;
}

bool OptionScreenNameIsOneOf(const IUIElement* element, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (OptionScreenNameIs(element, name)) return true;
  }
  return false;
}

IUIElementControl* FindOptionControl(IUIElement* screen, const char* name) {
  // Null if the element is missing or is no control; the screen itself must not be null.
  return dynamic_cast<IUIElementControl*>(screen->FindElement(name, true));
}

void SetOptionButtonText(IUIElement* element, const char* text) {
  if (auto* control = dynamic_cast<IUIElementControl*>(element)) control->SetText(text);
}

// Picks the differences inside ChainOptionHints: where the chain wraps, whether a hint must be
// focusable, and whether the list also links upwards.
enum class OptionChainKind { kAudio, kControls, kDisplay, kGamma };

// The hint buttons at the foot of an option screen under its options list:
// up from any of them is the list, the list steps to the first and back from
// the last, and a list with nowhere to go down gets the first usable button.
void ChainOptionHints(OptionChainKind kind, IUIElementControl* anchor, IUIElementControl* options,
                      const std::vector<IUIElementControl*>& hints) {
  if (hints.empty() || !anchor) return;
  const IUIElementControl* down = anchor->GetNavigationConnection(kNavDown);
  // Decided before any link is changed, so a down link that already leads to a usable control is
  // kept.
  bool needsDown = !down || !down->CanFocus() || !down->IsEnabled();
  IUIElementControl* last = nullptr;
  for (IUIElementControl* hint : hints) {
    // Null entries are allowed in the list, so the last usable hint need not be its last element.
    if (hint) last = hint;
  }
  // The controls screen has two lists, and its chain closes at the options list while the key list
  // is the anchor. On the other screens the anchor plays both parts.
  IUIElementControl* wrapTarget = kind == OptionChainKind::kControls ? options : anchor;
  if (last && wrapTarget) {
    // With anchor L and hints A, null, B on the audio screen: B's next is L and L's previous is B,
    // then the loop makes L's next A and A's previous L. No next or previous link between A and B
    // is set here.
    last->SetNewNavigationConnection(kNavNext, wrapTarget);
    wrapTarget->SetNewNavigationConnection(kNavPrevious, last);
  }
  bool first = true;
  for (IUIElementControl* hint : hints) {
    if (!hint) continue;
    if (kind == OptionChainKind::kControls) {
      if (auto* glyph = dynamic_cast<KelvoNaviHintButton*>(hint)) glyph->UpdateGlyph();
      // Down from a hint goes on to the options list, so the key list, the hints and the options
      // list form a vertical ring.
      hint->SetNewNavigationConnection(kNavDown, options);
    }
    hint->SetNewNavigationConnection(kNavUp, anchor);
    if (first) {
      anchor->SetNewNavigationConnection(kNavNext, hint);
      hint->SetNewNavigationConnection(kNavPrevious, anchor);
      first = false;
    }
    // The gamma screen takes its first hint even if that cannot be focused at this moment; the
    // others wait for one that can. If none can, the anchor's down link stays as it was.
    if (needsDown && (kind == OptionChainKind::kGamma || hint->CanFocus())) {
      anchor->SetNewNavigationConnection(kNavDown, hint);
      // The display list reaches the same button upwards, so it can be left at either end.
      if (kind == OptionChainKind::kDisplay) anchor->SetNewNavigationConnection(kNavUp, hint);
      needsDown = false;
    }
  }
}

MainMenuModule* OptionScreensModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

float GetCurrentGamma() {
  if (!g_pSettings) return Settings::DefaultGamma();
  const int device = g_pTools ? g_pTools->GetDisplayDeviceType() : 0;
  // The device type indexes the gamma array, so a negative or too large one gets the default
  // instead. Without the tools object, device 0 is used.
  if (device < 0 || device >= MenuOptionsBase::kGammaDevices) return Settings::DefaultGamma();
  return g_pSettings->m_Gamma[static_cast<size_t>(device)];
}

// ---- audio -------------------------------------------------------------------------------------

KelvoAudioMenu::KelvoAudioMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }

void KelvoAudioMenu::OnInit() {
  MenuOptionsAudio::OnInit();
  // Any of the three may be missing from the layout and is then null; the users of these members
  // check for that.
  m_pConfirm = FindElement("ID_OKAY", true);
  m_pCancel = FindElement("ID_CANCEL", true);
  m_pDefault = FindElement("ID_DEFAULT", true);
}

void KelvoAudioMenu::Show(void* data) {
  SetOptionButtonText(m_pConfirm, kOptionScreensSaveText);
  if (auto* confirm = dynamic_cast<IUIElementControl*>(m_pConfirm); confirm && m_pSoundsList) {
    m_pSoundsList->SetNewNavigationConnection(kNavDown, confirm);
  }
  MenuOptionsAudio::Show(data);
}

void KelvoAudioMenu::OnTransInStart() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::RunPanelIn(true);
    KelvoMenuBackground::SetScreenName(background, "&AUDIO OPTIONS&");
  }
  // Names UIMainMenuScreen directly, so a MenuOptionsAudio version of this step would not run.
  // OnTransOutStart does the same.
  UIMainMenuScreen::OnTransInStart();
}

void KelvoAudioMenu::OnTransOutStart() {
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(true);
  UIMainMenuScreen::OnTransOutStart();
}

void KelvoAudioMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The button is tested first because a member is null when its element was not found, and a null
  // press would otherwise match it.
  if (button && button == m_pConfirm) {
    Accept();
  } else if (button && button == m_pCancel) {
    Cancel();
  } else if (button && button == m_pDefault) {
    RestoreDefaults();
  } else {
    MenuOptionsAudio::OnButtonPressed(button, parameter);
  }
}

void KelvoAudioMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  // The options argument can be null here because ChainOptionHints reads it only for the controls
  // screen.
  ChainOptionHints(OptionChainKind::kAudio, FindOptionControl(this, "L_SoundsOptionsList"), nullptr, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}

void KelvoAudioMenu::OnFocusSetChild(IUIElementControl* child) {
  if (m_pSoundsList && OptionScreenNameIsOneOf(child, {"ID_CANCEL", "ID_OKAY", "ID_DEFAULT", "ButtonDefault"})) {
    // Going down from the list returns to the button that had the focus last, in place of the
    // confirm button set in Show.
    m_pSoundsList->SetNewNavigationConnection(kNavDown, child);
  }
  IUIElementControl::OnFocusSetChild(child);
}

// ---- controls ----------------------------------------------------------------------------------

KelvoControlsMenu::KelvoControlsMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_OPTIONS_MENU; }

void KelvoControlsMenu::OnInit() {
  MenuOptionsControls::OnInit();
  m_pBack = dynamic_cast<UIButton*>(FindElement("ButtonBack", true));
  m_pConfirm = dynamic_cast<UIButton*>(FindElement("ButtonOk", true));
}

void KelvoControlsMenu::Show(void* data) {
  // The base runs first, so the caption and links set below replace any it gives the same
  // controls.
  MenuOptionsControls::Show(data);
  if (m_pConfirm) m_pConfirm->SetText(kOptionScreensSaveText);
  UpdateControllerView();
  IUIElementControl* options = FindOptionControl(this, "L_Options");
  IUIElementControl* keys = FindOptionControl(this, "KeyList");
  if (options && keys && m_pConfirm) {
    // The confirm button sits between the two lists: down or left from the keys reaches it, and so
    // does up or left from the options.
    keys->SetNewNavigationConnection(kNavDown, m_pConfirm);
    keys->SetNewNavigationConnection(engine::ui::kNavLeft, m_pConfirm);
    options->SetNewNavigationConnection(kNavUp, m_pConfirm);
    options->SetNewNavigationConnection(engine::ui::kNavLeft, m_pConfirm);
  }
}

void KelvoControlsMenu::PlayBackgroundGroupFrame(const char* frame) {
  // A layout without this group simply plays no background animation.
  if (auto* group = dynamic_cast<IUIElementTimeLine*>(FindElement("GROUP_BKG", true))) {
    group->JumpToNamedFrame(group->GetNFIdByName(frame), 0.0);
  }
}

void KelvoControlsMenu::OnTransInStart() {
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelIn(false);
  PlayBackgroundGroupFrame("TransIn");
  // Raised at the start of both transitions and lowered by their end handlers or by the two
  // methods that cut a transition short.
  m_bInTransition = true;
  UIMainMenuScreen::OnTransInStart();
}

void KelvoControlsMenu::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  m_bInTransition = false;
}

void KelvoControlsMenu::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  PlayBackgroundGroupFrame("TransOut");
  m_bInTransition = true;
}

void KelvoControlsMenu::OnTransOutEnd() {
  // Calls the UIScreen version directly, so a UIMainMenuScreen one would be passed over.
  UIScreen::OnTransOutEnd();
  m_bInTransition = false;
}

void KelvoControlsMenu::ForceFinishTransIn() {
  if (!IsInTransition() || IsTransitionOut()) return;
  // Jumps to the end frame and then reports that frame by hand, so its handling runs although the
  // timeline did not play up to it. A negative result from the jump skips the report, but the flag
  // is cleared all the same.
  if (JumpToNamedFrame(kTransInEndFrame, 0.0) >= 0.0) OnNamedFrame(kTransInEndFrame, this);
  m_bInTransition = false;
}

void KelvoControlsMenu::FinishTransOutNow() {
  // The counterpart for the way out: it does nothing unless an outward transition is running, so
  // it cannot cut an opening short.
  if (!IsInTransition() || !IsTransitionOut()) return;
  if (JumpToNamedFrame(kTransOutEndFrame, 0.0) >= 0.0) OnNamedFrame(kTransOutEndFrame, this);
  m_bInTransition = false;
}

void KelvoControlsMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  IUIElementControl* options = FindOptionControl(this, "L_Options");
  // Skipped without the options list, since on this screen the hints use it both as their wrap
  // target and as their down link.
  if (options) ChainOptionHints(OptionChainKind::kControls, FindOptionControl(this, "KeyList"), options, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}

void KelvoControlsMenu::OnFocusSetChild(IUIElementControl* child) {
  if (OptionScreenNameIsOneOf(child, {"ButtonBack", "ButtonOk", "ButtonDefault"})) {
    // Both lists follow the focused button, the keys downwards and the options upwards, so either
    // one returns to it.
    if (IUIElementControl* keys = FindOptionControl(this, "KeyList")) keys->SetNewNavigationConnection(kNavDown, child);
    if (IUIElementControl* options = FindOptionControl(this, "L_Options")) {
      options->SetNewNavigationConnection(kNavUp, child);
    }
  }
  IUIElementControl::OnFocusSetChild(child);
}

// ---- display -----------------------------------------------------------------------------------

KelvoDisplayMenu::KelvoDisplayMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }

void KelvoDisplayMenu::Show(void* data) {
  MenuOptionsVideo::Show(data);
  IUIElementControl* list = FindOptionControl(this, "OptionsList");
  IUIElementControl* select = FindOptionControl(this, "ID_SELECT");
  if (list && select) {
    list->SetNewNavigationConnection(kNavDown, select);
    // Up and down both lead to the select button, so the list wraps to it from either end.
    list->SetNewNavigationConnection(kNavUp, select);
  }
}

void KelvoDisplayMenu::OnFocusSetChild(IUIElementControl* child) {
  if (OptionScreenNameIsOneOf(child, {"ID_BACK", "ID_SELECT"})) {
    if (IUIElementControl* list = FindOptionControl(this, "OptionsList")) {
      // Both directions move together, keeping the symmetry that Show sets up.
      list->SetNewNavigationConnection(kNavDown, child);
      list->SetNewNavigationConnection(kNavUp, child);
    }
  }
  IUIElementControl::OnFocusSetChild(child);
}

void KelvoDisplayMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  ChainOptionHints(OptionChainKind::kDisplay, FindOptionControl(this, "OptionsList"), nullptr, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}

void KelvoDisplayMenu::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
  // Adds the step sound to the resources the main menu screen reports for itself.
  list.emplace_back(kStepSound);
}

// ---- gamma -------------------------------------------------------------------------------------

KelvoGammaMenu::KelvoGammaMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }

void KelvoGammaMenu::Show(void* data) {
  MenuGamma::Show(data);
  if (m_pOk) m_pOk->SetText(kOptionScreensSaveText);
  if (m_pSlider && m_pOk) m_pSlider->SetNewNavigationConnection(kNavDown, m_pOk);
  // Whatever stood over the menu while the screen was asked for gives way.
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->HidePauseScreenOnAnyThread();
}

void KelvoGammaMenu::OnTransInStart() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    // The black element covers the background while the screen comes in; HideScreen takes it away
    // again once a first-run calibration was accepted.
    if (IUIElement* black = background->FindElement("I_Black", true)) black->SetVisible(true);
    KelvoMenuBackground::FinishAnimations();
  }
  UIMainMenuScreen::OnTransInStart();
}

void KelvoGammaMenu::HideScreen(bool immediate) {
  (void)immediate;
  // The screen is hidden at once whatever the caller asked for; the argument is not used.
  UIMainMenuScreen::HideScreen(true);
  // The game is bringing up the main menu itself: going back to the settings
  // (or uncovering the picture) here would fight it.
  if (brimel_main_menu_start::IsStartingMainMenu() || !m_bAccepted) return;
  if (m_bFirstRun) {
    // The calibration was accepted: the picture under the overlay may show.
    if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
      if (IUIElement* black = background->FindElement("I_Black", true)) black->SetVisible(false);
    }
    return;
  }
  // Cleared before going back, so that another HideScreen call on the way returns at the check
  // above and does not go back twice.
  m_bAccepted = false;
  // The accept already went back unless it was hidden from outside.
  MainMenuModule* module = OptionScreensModule();
  // Goes back only while the gamma screen is still the current one and no other return is pending.
  if (module && module->GetCurrentScreenId() == g_MainMenuScreenIds.gamma && !m_bBackPending) {
    BackToPreviousUI(m_nForcePreviousUI, nullptr, true);
  }
}

void KelvoGammaMenu::OnSignInChanged() {
  // A sign-in matters only during the first-run calibration; at other times the slider keeps what
  // the player set.
  if (!m_bFirstRun || !IsSignedIn(0)) return;
  if (MainMenuModule* module = OptionScreensModule()) module->CloseOverlays();
  // A profile that has been played before brings its own calibration.
  if (fs::exists(MainMenuModule::kFirstRunFile) && g_pSettings && m_pSlider) {
    // Moves the slider to the step that matches the gamma stored for the current display device.
    m_pSlider->SetPosition(StepFromGamma(GetCurrentGamma()), true);
  }
}

void KelvoGammaMenu::OnButtonPressed(UIButton* button, int parameter) {
  // A press on the slider applies its gamma before the base handles the press; parameters 0 and 1
  // are left out.
  if (button && button == m_pSlider && parameter != 0 && parameter != 1) ApplyGamma();
  MenuOptionsBase::OnButtonPressed(button, parameter);
  // The defaults button takes Enter itself, so the screen never hears it:
  // its press by a key counts as Enter on it.
  if (button && button == m_pDefault && parameter != 0 && parameter != UIButton::kPressMouse) OnKeyEnter();
}

void KelvoGammaMenu::OnKeyEnter() {
  // Enter does something only while the defaults button has the focus, as tracked by
  // OnFocusSetChild.
  if (!m_bDefaultFocused) return;
  // Set before the gamma is applied, so HideScreen finds it set if applying leads to the screen
  // being hidden.
  m_bAccepted = true;
  ApplyGamma();
}

void KelvoGammaMenu::OnFocusSetChild(IUIElementControl* child) {
  if (m_pSlider && OptionScreenNameIsOneOf(child, {"B_Back", "B_Ok", "B_Default"})) {
    m_pSlider->SetNewNavigationConnection(kNavDown, child);
  }
  // Worked out anew at each focus change, so moving to another control, or to none, turns
  // OnKeyEnter's action off again.
  m_bDefaultFocused = OptionScreenNameIs(child, "B_Default");
}

void KelvoGammaMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  // The slider takes the place of the list here; if it is missing, ChainOptionHints returns
  // without setting a link.
  ChainOptionHints(OptionChainKind::kGamma, m_pSlider, nullptr, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}
