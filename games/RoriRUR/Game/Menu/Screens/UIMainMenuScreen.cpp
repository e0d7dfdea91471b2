/*
 * Gives the menu screens their shared behaviour: switching to another screen, going back, blocking
 * input, dialogs and focus. A switch is first recorded with a pending flag, then the exit
 * animation runs and, if wanted, a fade to black. ShowScreenToShowOnHide at the end of the exit
 * and OnShowScreenFade at the end of the fade each check whether the other is still to come, and
 * the later one calls SwitchToNextUI or SwitchToPreviousUI. The level, seen as
 * IMainMenuScreenHost, does the actual showing. Delayed steps go through registered method
 * records, which OnDestroy withdraws.
 */
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

#include <algorithm>
#include <cstring>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/platform_events.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuLeaderboardLink.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_cursor.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<UIMainMenuScreen> UIMainMenuScreen::s_RTTI("UIMainMenuScreen", UIMainMenuScreen::kClassId,
                                                           &NoRTTIFields, &UIMenuScreen::s_RTTI);

// One use defines one record: MAIN_MENU_METHOD(EnableInput) gives
// g_UIMainMenuScreenEnableInputMethod, registered under "EnableInput". Renaming a method therefore
// changes its registered name as well.
#define MAIN_MENU_METHOD(name)                                 \
  const CRTTIVoidMethod g_UIMainMenuScreen##name##Method(     \
      &UIMainMenuScreen::s_RTTI, #name, &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::name>)
MAIN_MENU_METHOD(SetProcessMouse);
MAIN_MENU_METHOD(CallEnterKeyPressed);
MAIN_MENU_METHOD(CallEnterKeyReleased);
MAIN_MENU_METHOD(CallTabKeyPressed);
MAIN_MENU_METHOD(CallTabKeyReleased);
MAIN_MENU_METHOD(OnShowScreenFade);
MAIN_MENU_METHOD(SwitchToNextUI);
MAIN_MENU_METHOD(SwitchToPreviousUI);
MAIN_MENU_METHOD(DisableInput);
MAIN_MENU_METHOD(EnableInput);
MAIN_MENU_METHOD(OnNetworkErrorDelayed);
#undef MAIN_MENU_METHOD

namespace {

constexpr int kKeyEscapeCode = 1, kKeyTab = 15, kKeyEnter = 28, kPadBack = 0xF01;
constexpr const char* kHiddenUnfocusedPrefix = "HiddenUnfocusedButton";
constexpr size_t kHiddenUnfocusedLength = 15;  // "HiddenUnfocused"
constexpr const char* kMainMenuLayout = "MenuMain.xui";
// The cursor while a screen moves, and at rest.
constexpr int kCursorBusy = 4, kCursorArrow = 0;
// The menu module's pack state while the front end stands.
constexpr int kFrontEndPackState = 2;

// Shared by all menu screens, so that one change of screen is heard once. Show clears it and the
// first exit after that sets it.
bool g_bMenuWhooshPlayed = false;

std::wstring MenuScreenTranslate(const char* key) {
  if (!key || !*key) return std::wstring();
  // Without the tools service the key itself is shown, widened from UTF-8.
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : engine::texts::WidenUtf8(key);
}

}  // namespace

// Returned by reference so that whoever provides the boards can set the pointer. It is null until
// then, and the callers here test it.
IMenuLeaderboards*& MenuLeaderboards() {
  static IMenuLeaderboards* boards = nullptr;
  return boards;
}

bool UIMainMenuScreen::IsWhooshPlayed() { return g_bMenuWhooshPlayed; }
void UIMainMenuScreen::ResetWhoosh() { g_bMenuWhooshPlayed = false; }
void UIMainMenuScreen::MarkWhooshPlayed() { g_bMenuWhooshPlayed = true; }

UIMainMenuScreen::UIMainMenuScreen() = default;

IMainMenuScreenHost* UIMainMenuScreen::GetMainMenuHost() const {
  return dynamic_cast<IMainMenuScreenHost*>(GetLevel());
}

// ---- the layout record ----------------------------------------------------------------------

void UIMainMenuScreen::SaveObjectFields(IUIBinaryStream& stream) const {
  UIMenuScreen::SaveObjectFields(stream);
  stream.SaveInt("m_nUIID", m_nUIID);
  stream.SaveByte("(uchar)m_BackgroundFill", static_cast<uint8_t>(m_BackgroundFill));
  // The index in this array is the bit number in the stored word, so the order is part of the
  // format and must match the one in LoadObjectFields. m_aModuleFlags[1] has no bit.
  const bool flags[16] = {m_bBackWithoutTarget, m_bEnteredWithFade, m_bSceneSwitch,   m_bNextUIPending,
                          m_bNextUIFlag,        m_aMenuFlags[2],    m_aMenuFlags[1],  m_aMenuFlags[0],
                          m_aModuleFlags[6],    m_aModuleFlags[5],  m_aModuleFlags[4], m_aModuleFlags[3],
                          m_aModuleFlags[2],    m_aModuleFlags[0],  m_bShowCursor,    m_bScreenOption};
  uint32_t word = 0;
  // With just m_bBackWithoutTarget (bit 0) and m_bShowCursor (bit 14) set, the word is 0x4001.
  for (int bit = 0; bit < 16; ++bit) word |= flags[bit] ? (1u << bit) : 0u;
  stream.SaveInt("m_uFlags", static_cast<int32_t>(word));
  stream.SaveInt("m_iActualChoose", m_iActualChoose);
  stream.SaveInt("m_iNumberOfItems", m_iNumberOfItems);
  stream.SaveByte("(uchar)m_nShowUIMode", static_cast<uint8_t>(m_nShowUIMode));
  stream.SaveInt("m_nNextUI", m_nNextUI);
  stream.SaveByte("(uchar)m_eNextUIMode", static_cast<uint8_t>(m_eNextUIMode));
  stream.SaveInt("m_nPreviousUI", m_nPreviousUI);
  stream.SaveInt("m_nForcePreviousUI", m_nForcePreviousUI);
  stream.SaveInt("m_nActualPreviousUI", m_nActualPreviousUI);
  stream.SaveInt("m_nDefaultPreviousUI", m_nDefaultPreviousUI);
  stream.SaveInt("m_BackgroundMusicId", m_BackgroundMusicId);
  stream.SaveString("m_BackgroundMusic", m_BackgroundMusic.c_str());
  stream.SaveFloat("m_BackgroundMusicFadeStartTime", m_BackgroundMusicFadeStartTime);
  stream.SaveFloat("m_BackgroundMusicFadeTime", m_BackgroundMusicFadeTime);
  stream.SaveByte("(uchar)m_BackgroundMode", static_cast<uint8_t>(m_BackgroundMode));
}

void UIMainMenuScreen::LoadObjectFields(IUIBinaryStream& stream) {
  UIMenuScreen::LoadObjectFields(stream);
  // The load calls carry no field names, so they have to follow the order of the saves exactly. A
  // new field must be added at the same place in both methods.
  m_nUIID = stream.LoadInt(m_nUIID);
  m_BackgroundFill = stream.LoadByte(static_cast<uint8_t>(m_BackgroundFill));
  // The other fields pass their present value as the fallback, but the flags pass 0, which stands
  // for all sixteen being off.
  const auto word = static_cast<uint32_t>(stream.LoadInt(0));
  bool* flags[16] = {&m_bBackWithoutTarget, &m_bEnteredWithFade, &m_bSceneSwitch,    &m_bNextUIPending,
                     &m_bNextUIFlag,        &m_aMenuFlags[2],    &m_aMenuFlags[1],   &m_aMenuFlags[0],
                     &m_aModuleFlags[6],    &m_aModuleFlags[5],  &m_aModuleFlags[4], &m_aModuleFlags[3],
                     &m_aModuleFlags[2],    &m_aModuleFlags[0],  &m_bShowCursor,     &m_bScreenOption};
  for (int bit = 0; bit < 16; ++bit) *flags[bit] = (word >> bit) & 1u;
  m_iActualChoose = stream.LoadInt(m_iActualChoose);
  m_iNumberOfItems = stream.LoadInt(m_iNumberOfItems);
  m_nShowUIMode = stream.LoadByte(static_cast<uint8_t>(m_nShowUIMode));
  m_nNextUI = stream.LoadInt(m_nNextUI);
  m_eNextUIMode = stream.LoadByte(static_cast<uint8_t>(m_eNextUIMode));
  m_nPreviousUI = stream.LoadInt(m_nPreviousUI);
  m_nForcePreviousUI = stream.LoadInt(m_nForcePreviousUI);
  m_nActualPreviousUI = stream.LoadInt(m_nActualPreviousUI);
  m_nDefaultPreviousUI = stream.LoadInt(m_nDefaultPreviousUI);
  m_BackgroundMusicId = stream.LoadInt(m_BackgroundMusicId);
  m_BackgroundMusic = stream.LoadString(m_BackgroundMusic.c_str());
  m_BackgroundMusicFadeStartTime = stream.LoadFloat(m_BackgroundMusicFadeStartTime);
  m_BackgroundMusicFadeTime = stream.LoadFloat(m_BackgroundMusicFadeTime);
  m_BackgroundMode = stream.LoadByte(static_cast<uint8_t>(m_BackgroundMode));
}

std::string UIMainMenuScreen::GetDebugStateText() const {
  std::string text = UIMenuScreen::GetDebugStateText();
  if (m_bLeaving) text += " leaving";
  if (m_bWaitingForFade) text += " waiting-for-fade";
  if (m_bNextUIPending) text += " next " + std::to_string(m_nNextUI);
  if (m_bBackPending) text += " back";
  return text;
}

// ---- set-up, showing and hiding -------------------------------------------------------------

void UIMainMenuScreen::OnInit() {
  UIMenuScreen::OnInit();
  // The element that has the focus after loading is the one Show gives it back to.
  m_pRememberedFocus = GetFocusElement();
  m_pTitleGroup = FindElement(kTitleGroupName);
  if (m_pTitleGroup) {
    m_pTitleText = m_pTitleGroup->FindElement("T_Text");
    // The title's text and its background each have two possible names in a layout.
    if (!m_pTitleText) m_pTitleText = m_pTitleGroup->FindElement("ScreenName");
    m_pTitleBackground = m_pTitleGroup->FindElement("I_Background");
    if (!m_pTitleBackground) m_pTitleBackground = m_pTitleGroup->FindElement("ScreenNameBack");
  }
  m_pBackButton = FindElement("ID_BACK");
  m_pFocusedBackButton = FindElement("ID_FOCUSED_BACK");
  m_pSelectButton = FindElement("ID_SELECT");
  m_aNaviButtons.clear();
  if (auto* group = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS"))) {
    for (IUIElement* child : group->GetChildren()) {
      if (auto* navi = dynamic_cast<UINaviButton*>(child)) m_aNaviButtons.emplace_back(navi->GetY(), navi);
    }
    // Ordered from top to bottom by y. The stable sort keeps buttons of equal height in the order
    // of the layout.
    std::stable_sort(m_aNaviButtons.begin(), m_aNaviButtons.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  m_bCustomFlag = false;
  ReadMenuSettings();
  BindPresentation();
  // This text is created by the screen and is not part of the layout, so OnDestroy has to delete
  // it. The test keeps a repeated OnInit from creating a second one.
  if (!m_pNaviHintText) {
    m_pNaviHintText = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "MenuNaviHint"));
  }
}

void UIMainMenuScreen::ReadMenuSettings() {
  ScriptRef script = LoadScript(kMenuButtonsFile);
  // A key that does not occur leaves its fields at their earlier values.
  for (ScriptRef key = script; key; key = key.Next()) {
    if (key.IsKeyword("MenuKeyDelay")) {
      m_fMenuKeyDelay = key.GetFloat(0);
    } else if (key.IsKeyword("MenuButtons")) {
      m_MenuButtonsPos = key.GetVec3(0);
      m_MenuButtonsStep = key.GetVec3(1);
    } else if (key.IsKeyword("MenuButtonsInGame")) {
      m_MenuButtonsInGamePos = key.GetVec3(0);
      m_MenuButtonsInGameStep = key.GetVec3(1);
    }
  }
  script.Release();
}

void UIMainMenuScreen::OnDestroy() {
  if (IsBackgroundMusicPlaying()) StopBackgroundMusic();
  // Booked calls must be withdrawn before the screen is taken down, or they would run on an object
  // that is gone.
  DisableCallMethods();
  UIMenuScreen::OnDestroy();
  if (m_pNaviHintText) engine::ObjectManager().DeleteObject(m_pNaviHintText);
  m_pNaviHintText = nullptr;
}

void UIMainMenuScreen::Show(void* data) {
  m_bIgnoreDoublePress = false;
  // The exit that follows this showing may be heard again.
  ResetWhoosh();
  OnBeforeShow();
  UIMenuScreen::Show(data);
  // The mirror of HideScreen: a shown menu hears its own keys.
  EnableInputRequests();
  if (IUIElementControl* focus = GetRememberedFocus()) focus->SetFocus(true, 0);
  // A screen that is up again has nothing left to leave for, so a switch recorded earlier must not
  // be carried out at its next hide.
  m_bNextUIPending = false;
  m_bBackPending = false;
  UpdateNavigationHints();
  LayoutNaviButtons();
}

void UIMainMenuScreen::HideScreen(bool immediate) {
  // A call booked by RequestProcessMouse could otherwise still run after the screen is gone.
  CancelProcessMouse();
  DisableInputRequests();
  UIMenuScreen::HideScreen(immediate);
  if (IsBackgroundMusicPlaying()) StopBackgroundMusic();
  StopGameMusicFade();
  // Random images start afresh on the next screen.
  if (auto* level = dynamic_cast<Level*>(GetLevel())) level->GetRandomImageTables().Clear();
}

void UIMainMenuScreen::OnHide() {
  UIMenuScreen::OnHide();
  // Hidden by the engine at once, without HideScreen: the game's own input
  // requests must still come back.
  DisableInputRequests();
}

void UIMainMenuScreen::ShowScreenById(int id) {
  if (IMainMenuScreenHost* host = GetMainMenuHost()) host->ShowMenuScreen(id, nullptr, false, -1);
}

void UIMainMenuScreen::ResetScreenToShowOnHide() {
  // Clears all three things ShowScreenToShowOnHide looks at, so a hide after this brings up no
  // other screen.
  m_bBackPending = false;
  m_bNextUIPending = false;
  m_iScreenToShowOnHide = -1;
}

void UIMainMenuScreen::SetMenuCursorIcon(int icon) {
  IMainMenuScreenHost* host = GetMainMenuHost();
  if (IUICursor* cursor = host ? host->GetMenuCursor() : nullptr) cursor->SetCursorIcon(icon);
}

void UIMainMenuScreen::OnTransInStart() {
  SetMenuCursorIcon(kCursorBusy);
  // Set on the button class and not on one button, so it must be cleared again when the entry
  // ends.
  UIButton::SetMenuTransition(true);
  UIMenuScreen::OnTransInStart();
}

void UIMainMenuScreen::OnTransInEnd() {
  UIButton::SetMenuTransition(false);
  SetMenuCursorIcon(kCursorArrow);
  UIMenuScreen::OnTransInEnd();
  // Whatever speed the entry was played at ends with it.
  SetAnimationSpeed(1.0);
  m_bIgnoreDoublePress = false;
}

void UIMainMenuScreen::OnTransOutStart() {
  SetMenuCursorIcon(kCursorBusy);
  UIMenuScreen::OnTransOutStart();
  if (!g_bMenuWhooshPlayed) {
    PlayWhoosh();
    g_bMenuWhooshPlayed = true;
  }
}

void UIMainMenuScreen::OnFocusElementChange(int reason) {
  (void)reason;
  if (!g_pGame) return;
  // The key that moved the focus must not also press what it moved to: the
  // screen stops listening for a moment once the frame's focus moves are over.
  g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIMainMenuScreenDisableInputMethod));
  // The hint bar follows the focus.
  g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIMenuScreenUpdateEnableXNaviHintMethod));
}

void UIMainMenuScreen::PlayWhoosh() { SoundPlaySound2D(this, kWhooshSound, false, 1.0f, kMenuSfxGroup, 0); }

// A jump lands on the end's stop frame without passing it, so the timeline
// reports nothing: the end is told here, as the frame would have told it.
void UIMainMenuScreen::ForceFinishTransIn() {
  // Does nothing outside an entry, so a delayed call that comes too late does no harm. A negative
  // result of the jump counts as failure, and then no end is reported.
  if (!IsInTransition() || IsTransitionOut()) return;
  if (JumpToNamedFrame(engine::ui::kNFEndTransIn, 0.0) >= 0.0) OnNamedFrame(engine::ui::kNFEndTransIn, this);
}

void UIMainMenuScreen::ForceFinishTransOut() {
  if (!IsInTransition() || !IsTransitionOut()) return;
  if (JumpToNamedFrame(engine::ui::kNFEndTransOut, 0.0) >= 0.0) OnNamedFrame(engine::ui::kNFEndTransOut, this);
}

FrontEndTransitionMethods::FrontEndTransitionMethods(CRTTI* record)
    : forceFinishTransIn(record, "ForceFinishTransIn",
                         &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::ForceFinishTransIn>),
      forceFinishTransOut(record, "ForceFinishTransOut",
                          &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::ForceFinishTransOut>) {}

int UIMainMenuScreen::GetScreenState() const {
  // m_bLeaving counts as well, since it is set before the exit animation starts running.
  return (IsInTransition() || m_bLeaving) ? kScreenStateChanging : kScreenStateSettled;
}

// ---- keys and buttons -----------------------------------------------------------------------

bool UIMainMenuScreen::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  if (!IsActuallyVisible() || HasModalDialog()) return false;
  // A dialog answered by this very key is still leaving the screen.
  if (MenuModule* module = GetMenuModule(); module && module->IsYesNoDialogVisible()) return false;
  if (MenuYesNoDialog::IsAnswerOfThisInput()) return false;
  if (IMainMenuScreenHost* host = GetMainMenuHost(); host && host->IsInputBlocked()) return false;
  // The profile dashboard over the menu takes its keys: its Escape closes
  // the dashboard, not this screen as well.
  if (const auto* game = dynamic_cast<const BrimelGame*>(g_pGame); game && game->IsDashboardOpen()) return false;
  if (key == kKeyEscapeCode) {
    OnKeyEscape();
  } else if (key == kKeyEnter) {
    OnKeyEnter();
  } else if (key == kPadBack) {
    OnPadBack();
  }
  // The developers' hidden combination and keys reach every menu screen.
  CheckKeyCombination(key, false);
  // Both developer checks also see the keys handled above, but only after the tests for dialogs,
  // blocked input and the dashboard have let the key through.
  CheckGlobalHook(key);
  return false;
}

void UIMainMenuScreen::OnKeyEscape() {
  if (!GetYesNoDialogs().empty()) return;
  // The mark holds only for the duration of OnBack. SwitchToPreviousUI reads it when there is no
  // screen to go back to, and then stays instead of opening the main menu.
  m_bBackByKey = true;
  OnBack();
  m_bBackByKey = false;
}

void UIMainMenuScreen::SetInputRequests(bool on, bool all) {
  UIMenuScreen::SetInputRequests(on, all);
  // Switching on without "all" leaves the game controller's own requests alone; switching off goes
  // on in both cases.
  if (on && !all) return;
  // A repeated request stops here, for example when both HideScreen and OnHide switch off, so the
  // controller is not registered twice.
  if (on == m_bInputRequestsOn) return;
  m_bInputRequestsOn = on;
  // While menu input is on the menus alone hear the devices.
  if (g_pGameInputController) {
    if (on) {
      g_pGameInputController->UnregisterInputRequests();
    } else {
      g_pGameInputController->RegisterInputRequests();
    }
  }
}

void UIMainMenuScreen::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  const char* id = button->GetName();
  if (id && std::strncmp(id, kHiddenUnfocusedPrefix, std::strlen(kHiddenUnfocusedPrefix)) == 0) {
    // The whole prefix is 21 characters long but only the first 15 are cut, so "Button" stays part
    // of the target's name: HiddenUnfocusedButtonPlay presses ButtonPlay. A disabled target is not
    // pressed.
    auto* target = dynamic_cast<UIButton*>(FindElement(id + kHiddenUnfocusedLength));
    if (target && target->IsEnabled()) target->PerformPress(parameter);
    return;
  }
  if (button == m_pBackButton || button == m_pFocusedBackButton) {
    OnBack();
    return;
  }
  if (auto* navi = dynamic_cast<UINaviButton*>(button)) {
    ILevel* level = GetLevel();
    const int target = level ? level->GetUIScreenIdByScriptName(navi->GetScreenToShow().c_str()) : -1;
    if (target < 0) return;
    // A button that leads to the previous screen counts as a step back, so the return goes the way
    // of BackToPreviousUI and does not start a new forward switch.
    if (target == GetPreviousUI()) {
      OnBack();
    } else {
      SwitchToUI(target, nullptr, 17, m_bNaviSwitchFlag, true);
    }
  }
}

void UIMainMenuScreen::OnBack() {
  // A press during a transition is ignored, so a second one cannot start the exit over again.
  if (!IsActuallyVisible() || IsInTransition() || !IsShown()) return;
  m_bIgnoreDoublePress = true;
  BackToPreviousUI(-1, nullptr, true);
}

// ---- navigation -----------------------------------------------------------------------------

int UIMainMenuScreen::GetPreviousUI() const {
  // An explicit id wins. Otherwise the first id that is not negative counts, in the order forced,
  // actual, default: with -1, 7 and 3 the result is 7.
  if (m_nPreviousUI != -1) return m_nPreviousUI;
  for (int id : {m_nForcePreviousUI, m_nActualPreviousUI, m_nDefaultPreviousUI}) {
    if (id >= 0) return id;
  }
  return -1;
}

FadeOutWindow* UIMainMenuScreen::GetFadeWindow(int index) const {
  auto* fades = dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
  return fades ? fades->GetFadeWindow(index) : nullptr;
}

// OnShowScreenFade is called back when the picture is black. Until then m_bWaitingForFade keeps
// the end of the exit from carrying out the switch.
void UIMainMenuScreen::StartFadeToBlack() {
  FadeOutWindow* fade = GetFadeWindow(0);
  // A fade that cannot run would leave the switch waiting for ever.
  m_bWaitingForFade = fade && fade->FadeOutDefault(CRTTIVoidFunctor(this, &g_UIMainMenuScreenOnShowScreenFadeMethod),
                                                   "", false) > 0.0f;
}

void UIMainMenuScreen::ClearFade() {
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeInDefault(CRTTIVoidFunctor(), false);
}

void UIMainMenuScreen::PrepareSwitch(int id, bool sceneSwitch) {
  IMainMenuScreenHost* host = GetMainMenuHost();
  if (!host) return;
  // A target that is not found, or is no UIMainMenuScreen, is reported with a fill of -1.
  auto* target = dynamic_cast<UIMainMenuScreen*>(host->GetMenuScreen(id, true));
  host->OnScreenSwitchStarts(target ? target->m_BackgroundFill : -1, sceneSwitch);
}

void UIMainMenuScreen::SwitchToUI(int id, void* data, int mode, bool nextFlag, bool sceneSwitch) {
  // Leftovers of an earlier switch are reset first, and the new one is fully recorded before the
  // fade starts, because its callback reads these fields.
  m_bWaitingForFade = false;
  m_bLeaving = false;
  m_pNextUIData = data;
  m_nNextUI = id;
  m_eNextUIMode = mode;
  m_bNextUIFlag = nextFlag;
  m_bNextUIPending = true;
  if (mode & kModeFade) StartFadeToBlack();
  UpdateEnableXNaviHint();
  const bool wasVisible = IsActuallyVisible();
  m_bSceneSwitch = sceneSwitch;
  PrepareSwitch(id, sceneSwitch);
  if ((mode & kModeFade) || id >= 0) {
    // With a fade no id is stored here; the pending flag alone leads to the next screen. A
    // negative id without a fade starts no exit.
    if (!(mode & kModeFade)) m_iScreenToShowOnHide = id;
    // Must be set before RunTransOut, since the end of the exit clears it.
    m_bLeaving = true;
    RunTransOut();
  }
  // A screen that was not visible has no exit whose end would go on with the switch, so that is
  // done here. A screen that was visible and has just left is kept out by wasVisible.
  if (!wasVisible && !IsActuallyVisible()) ShowScreenToShowOnHide();
}

void UIMainMenuScreen::SwitchToUIOwned(int id, IUIData* data, int mode, bool nextFlag, bool sceneSwitch) {
  // SwitchToUI keeps only a raw pointer, so the screen owns the data and keeps it alive. The data
  // of the previous owned switch is freed here.
  m_pOwnedSwitchData.reset(data);
  SwitchToUI(id, data, mode, nextFlag, sceneSwitch);
}

void UIMainMenuScreen::BackToPreviousUI(int id, void* data, bool sceneSwitch) {
  // An id of -1 means the remembered previous screen, and that is allowed only when
  // m_bBackWithoutTarget is set.
  if (id == -1 && !m_bBackWithoutTarget) return;
  m_bWaitingForFade = false;
  m_bLeaving = false;
  m_bBackPending = true;
  m_pPreviousUIData = data;
  m_nPreviousUI = id;
  // A screen that was entered through a fade is also left through one.
  if (m_bEnteredWithFade) StartFadeToBlack();
  UpdateEnableXNaviHint();
  m_bSceneSwitch = sceneSwitch;
  PrepareSwitch(id, sceneSwitch);
  const bool wasVisible = IsActuallyVisible();
  if (const int previous = GetPreviousUI(); previous >= 0) {
    m_iScreenToShowOnHide = previous;
    // Leaving only while a TransOut runs: the fade's end then goes on.
    m_bLeaving = true;
    RunTransOut();
  }
  if (!wasVisible && !IsActuallyVisible()) ShowScreenToShowOnHide();
}

void UIMainMenuScreen::ShowScreenToShowOnHide() {
  // Cleared even if the fade is still running, so that OnShowScreenFade finds the exit finished
  // and carries out the switch.
  m_bLeaving = false;
  if (m_bWaitingForFade) return;
  if (m_bNextUIPending) {
    m_iScreenToShowOnHide = -1;
    SwitchToNextUI();
  } else if (m_bBackPending) {
    m_iScreenToShowOnHide = -1;
    SwitchToPreviousUI();
  } else if (m_iScreenToShowOnHide >= 0) {
    const int id = m_iScreenToShowOnHide;
    // Reset before the call, so that a further hide caused by it does not show the same screen
    // again.
    m_iScreenToShowOnHide = -1;
    ShowScreenById(id);
  }
}

void UIMainMenuScreen::OnShowScreenFade() {
  m_bWaitingForFade = false;
  if (m_bLeaving) {
    IMainMenuScreenHost* host = GetMainMenuHost();
    // While the exit still runs the switch waits for its end. The exception is a next screen that
    // the host allows to show early; a step back has no such exception.
    if (!(m_bNextUIPending && host && host->MayShowBeforePreviousLeft(m_nNextUI))) return;
  }
  if (m_bNextUIPending) {
    SwitchToNextUI();
  } else if (m_bBackPending) {
    SwitchToPreviousUI();
  }
}

void UIMainMenuScreen::SwitchToNextUI() {
  if (m_nNextUI >= 0) {
    if (IMainMenuScreenHost* host = GetMainMenuHost()) {
      host->ShowMenuScreen(m_nNextUI, m_pNextUIData, m_bNextUIFlag, -1);
      if (auto* target = dynamic_cast<UIMainMenuScreen*>(host->GetMenuScreen(m_nNextUI, true))) {
        // The target remembers how it was entered, and BackToPreviousUI uses that to fade on the
        // way out.
        target->m_bEnteredWithFade = (m_eNextUIMode & kModeFade) != 0;
      }
    }
  }
  m_nNextUI = -1;
  m_pNextUIData = nullptr;
  m_bNextUIPending = false;
  if (m_eNextUIMode & kModeClearFade) ClearFade();
}

void UIMainMenuScreen::SwitchToPreviousUI() {
  int target = m_nPreviousUI;
  if (target < 0) {
    for (int id : {m_nForcePreviousUI, m_nActualPreviousUI, m_nDefaultPreviousUI}) {
      if (id >= 0) {
        target = id;
        break;
      }
    }
  }
  // Cleared before anything is shown, since SwitchToUI below may record a new switch of its own.
  m_bBackPending = false;
  if (target >= 0) {
    ShowPreviousUI(target, m_pPreviousUIData);
  } else if (!m_bBackByKey) {
    if (IMainMenuScreenHost* host = GetMainMenuHost()) SwitchToUI(host->GetMainMenuScreenId(), nullptr, 17, false, true);
  }
  // A switch to the main menu waits on a fade of its own; clearing the
  // picture now would cut that fade short and the switch would never end.
  if (m_bEnteredWithFade && !m_bWaitingForFade) ClearFade();
}

void UIMainMenuScreen::ShowPreviousUI(int id, void* data) {
  IMainMenuScreenHost* host = GetMainMenuHost();
  if (!host) return;
  auto* screen = dynamic_cast<UIMainMenuScreen*>(host->GetMenuScreen(id, false));
  // The flag comes from the screen being returned to, not from this one. It is false for a screen
  // of another type.
  const bool flag = screen && screen->GetNaviSwitchFlag();
  host->SetTransitionType(1);
  host->ShowMenuScreen(id, data, flag, -1);
}

// ---- input block and the rest of the screen's own operations --------------------------------

void UIMainMenuScreen::DisableInput() {
  DisableCallMethod(&g_UIMainMenuScreenDisableInputMethod);
  // If input is already off, an EnableInput booked earlier stays in place and the pause is not
  // made longer. Past this line something was on, which is why the saved state is simply true.
  if (!IsProcessingKb() && !IsProcessingMouse()) return;
  m_bSavedInputState = true;
  ProcessInputs(false);
  CallMethodIn(&g_UIMainMenuScreenEnableInputMethod, m_fMenuKeyDelay);
}

void UIMainMenuScreen::EnableInput() {
  DisableCallMethod(&g_UIMainMenuScreenEnableInputMethod);
  ProcessInputs(m_bSavedInputState);
}

// Even with a delay of 0 this is a booked call and not a direct one, so CancelProcessMouse can
// still withdraw it.
void UIMainMenuScreen::RequestProcessMouse() { CallMethodIn(&g_UIMainMenuScreenSetProcessMouseMethod, 0.0f); }
void UIMainMenuScreen::CancelProcessMouse() { DisableCallMethod(&g_UIMainMenuScreenSetProcessMouseMethod); }

void UIMainMenuScreen::DimFromYesNoDialog() {
  MenuModule* module = GetMenuModule();
  MenuYesNoDialog* dialog = module ? module->GetYesNoDialog(0) : nullptr;
  IUIElementView* background = dialog ? dialog->GetBackground() : nullptr;
  // Carries the dimming of the open dialog over to this screen's dialogs. An alpha of 0 is left
  // out, so that a dialog which does not dim yet cannot switch the dimming off.
  if (background && background->GetAlpha() > 0.0f) SetDialogsAlpha(background->GetAlpha());
}

void UIMainMenuScreen::DimFromProgressDialog() {
  MenuModule* module = GetMenuModule();
  MenuYesNoDialog* dialog = module ? module->GetProgressDialog() : nullptr;
  IUIElementView* background = dialog ? dialog->GetBackground() : nullptr;
  if (background && background->GetAlpha() > 0.0f) SetDialogsAlpha(background->GetAlpha());
}

void UIMainMenuScreen::ShowSaveProgressWarning(int buttons, const char* title, const char* question, int code) {
  // Codes below 1 mean that the caller named none; CheckSaveProgress passes -1 for that.
  ShowYesNoDialog(code < 1 ? kCodeSaveWarning : code, buttons, title, question);
}

void UIMainMenuScreen::SaveSettings() {
  if (g_pSettings) g_pSettings->SaveSettings("");
}

bool UIMainMenuScreen::CanSaveProgress(int player) const {
  // The forced result replaces the real check completely, including the one for sign-in.
  if (m_bForceSaveCheck) return m_bForcedSaveCheckResult;
  return engine::Platform().IsSignedIn(player) && g_pSettings && !g_pSettings->m_GamerName.empty();
}

bool UIMainMenuScreen::CheckSaveProgress(int player, bool warn, int buttons, const char* title, const char* question,
                                         int code) {
  const bool can = CanSaveProgress(player);
  if (!can && warn) ShowSaveProgressWarning(buttons, title, question, code >= 1 ? code : -1);
  return can;
}

void UIMainMenuScreen::CheckKeyCombination(int key, bool force) {
  if (!g_DeveloperOptions.UseDeveloperCheats && !force) return;
  // A key outside the combination ends the check at once. For one that belongs to it, all its
  // buttons must be down on pad 0, so the order of pressing does not matter and the last one
  // triggers it.
  if (std::find(m_aKeyCombination.begin(), m_aKeyCombination.end(), key) == m_aKeyCombination.end()) return;
  const CDevices& devices = engine::Devices();
  for (int button : m_aKeyCombination) {
    if (!devices.IsJoyButtonDown(0, button)) return;
  }
  OnKeyCombination();
}

void UIMainMenuScreen::CheckGlobalHook(int value) {
  if (g_DeveloperOptions.UseDeveloperKeys) OnGlobalHook(value);
}

vec3 UIMainMenuScreen::GetMenuTextColour(bool active, bool bright) const {
  if (active && bright) return vec3(242.0f / 255.0f, 181.0f / 255.0f, 82.0f / 255.0f);
  if (active) return vec3(179.0f / 255.0f, 133.0f / 255.0f, 61.0f / 255.0f);
  // Text that is not active is black, whatever "bright" says.
  return vec3(0.0f, 0.0f, 0.0f);
}

// Press and release are separate methods so that they can be booked at different times. A press
// needs its release, or the key stays held down.
void UIMainMenuScreen::CallEnterKeyPressed() { engine::Devices().InjectKey(kKeyEnter, true); }
void UIMainMenuScreen::CallEnterKeyReleased() { engine::Devices().InjectKey(kKeyEnter, false); }
void UIMainMenuScreen::CallTabKeyPressed() { engine::Devices().InjectKey(kKeyTab, true); }
void UIMainMenuScreen::CallTabKeyReleased() { engine::Devices().InjectKey(kKeyTab, false); }

void UIMainMenuScreen::SetInGameMenuPreset() {
  // Writes just these flags; the elements 2, 3 and 5 of m_aModuleFlags keep their values.
  m_bShowCursor = true;
  m_aModuleFlags[0] = true;
  m_aModuleFlags[4] = true;
  m_aModuleFlags[1] = false;
  m_aModuleFlags[6] = false;
}

IUIElementControl* UIMainMenuScreen::GetRememberedFocus() const {
  // There are two memories for the focus, chosen by m_nShowUIMode, so a change of mode also
  // changes which control gets the focus back.
  return m_nShowUIMode == 1 ? m_pRememberedFocusAlt : m_pRememberedFocus;
}

void UIMainMenuScreen::ClearRememberedFocus() {
  (m_nShowUIMode == 1 ? m_pRememberedFocusAlt : m_pRememberedFocus) = nullptr;
}

void UIMainMenuScreen::FocusFirstButton(UIMainMenuScreen* screen) {
  if (!screen) return;
  // The first pass leaves the screen as it is when a visible button already has the focus. The
  // second takes the first visible button that accepts it. Both look at direct children only.
  for (IUIElement* child : screen->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible() && button->GetFocusElement() == button) return;
  }
  for (IUIElement* child : screen->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible() && button->CanFocus()) {
      screen->FocusControl(button, true);
      return;
    }
  }
}

// ---- dialogs --------------------------------------------------------------------------------

void UIMainMenuScreen::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  // The base handler runs first in both answers; the code then decides whether there is more to
  // do.
  UIMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  IMainMenuScreenHost* host = GetMainMenuHost();
  switch (typeCode) {
    case kCodeDisplayChange:
      if (host) host->QuitIfRequested();
      break;
    case kCodeDestructive:
      PlayWhoosh();
      // The dimming has to be read while the dialog is still there, so before the action starts.
      DimFromYesNoDialog();
      OnDestructiveActionConfirmed(false);
      break;
    case kCodeQuitGame: QuitGameLevel(); break;
    case kCodeNetworkError: LeaveNetworkGame(); break;
    case kCodeDisconnected: OnDisconnectedMessageClosed(); break;
    case kCodeLoadingSaveError: OnLoadingSaveErrorClosed(); break;
    default: break;
  }
}

void UIMainMenuScreen::QuitGameLevel() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Without an active game module there is no level to quit, and the request is dropped.
  if (!game || !g_BrimelGameState.activeGameModule) return;
  if (game->IsNetGame()) {
    game->ReturnToMenu(0);
  } else {
    game->QuitSinglePlayerGame();
  }
}

void UIMainMenuScreen::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  // Refusing the new display mode brings the old one back. Other codes have no action for No here.
  if (typeCode == kCodeDisplayChange) {
    if (IMainMenuScreenHost* host = GetMainMenuHost()) host->RevertResolutionChange();
  }
}

void UIMainMenuScreen::ShowDestructiveActionProgress(bool serverVariant) {
  const bool network = g_pGame && g_pGame->IsNetGame();
  // The server text takes precedence over the one for network games.
  ShowYesNoDialog(kCodeDestructive, MenuYesNoDialogInfo::kTwoButtons, "&X_DestructiveActionWarning_DlgTitle&",
                  serverVariant ? "&X_DestructiveActionWarningSrv_DlgInfo&"
                  : network     ? "&X_DestructiveActionWarning_DlgInfo&"
                                : "&X_DestructiveActionProgress_DlgInfo&");
}

void UIMainMenuScreen::ShowDestructiveActionWarning(const char* levelName, bool newGame, bool load, bool newMission) {
  const bool hasLevel = levelName && *levelName;
  // The first matching case wins. A load with a level name uses the long text and one without a
  // name the short text; newMission without newGame has no effect of its own.
  const char* question = newGame && newMission ? "&DestructActionNewMissionWarning_DlgInfo&"
                         : newGame             ? "&X_DestructActionNewGameWarning_DlgInfo&"
                         : load && hasLevel    ? "&DestructActionLoadWarning_DlgInfo&"
                         : load                ? "&DestructActionLoadWarningShort_DlgInfo&"
                                               : "&X_DestructActionRestartWarning_DlgInfo&";
  std::wstring text = MenuScreenTranslate(question);
  if (hasLevel) {
    // The name is put in after translation, at the first "%LEVEL", whose 6 characters are
    // replaced. A text without that mark stays as it is.
    if (const size_t at = text.find(L"%LEVEL"); at != std::wstring::npos) text.replace(at, 6, MenuScreenTranslate(levelName));
  }
  ShowYesNoDialogExplicit(kCodeDestructive, MenuYesNoDialogInfo::kTwoButtons,
                          MenuScreenTranslate("&X_DestructiveActionWarning_DlgTitle&"), text, L"", L"", "", L"", false);
}

void UIMainMenuScreen::ShowServerNotAvailable(const std::wstring& reasonText, const char* reasonKey) {
  std::wstring question = MenuScreenTranslate("&X_ServerNotAvailable_DlgInfo&");
  // A ready text replaces the whole question, and a key is only inserted into it. With neither,
  // the general message stays.
  if (!reasonText.empty()) {
    question = reasonText;
  } else if (reasonKey && *reasonKey) {
    question = MenuScreenTranslate("&X_ServerNotAvailable_DlgInfoReason&");
    // Replaced by hand and not used as a format string, so other percent signs in a translation
    // have no effect.
    if (const size_t at = question.find(L"%s"); at != std::wstring::npos) question.replace(at, 2, MenuScreenTranslate(reasonKey));
  }
  ShowYesNoDialogExplicit(kCodeServerNotAvailable, MenuYesNoDialogInfo::kOneButton, L" ", question, L"", L"", "", L"",
                          false);
}

void UIMainMenuScreen::ShowDisconnectedMessage() {
  // Has to come before the message is opened, or it would close the message as well. The fade is
  // cleared so that the message does not stand behind a black picture.
  if (IMainMenuScreenHost* host = GetMainMenuHost()) host->CloseAllDialogs();
  ClearFade();
  ShowYesNoDialog(kCodeDisconnected, MenuYesNoDialogInfo::kOneButton, "", "&Dashboard_Message_Disconnected&");
}

void UIMainMenuScreen::OnDisconnectedMessageClosed() {
  IMainMenuScreenHost* host = GetMainMenuHost();
  if (!host) return;
  host->CloseAllDialogs();
  host->ShowMenuScreen(host->GetMainMenuScreenId(), nullptr, false, -1);
}

bool UIMainMenuScreen::HasLoadingSaveError() const {
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    if (dialog->m_nType == kCodeLoadingSaveError) return true;
  }
  return false;
}

void UIMainMenuScreen::ShowLoadingSaveError(bool show) {
  // Asking for the state that already holds does nothing, so repeated calls do not stack up
  // dialogs.
  if (show == HasLoadingSaveError()) return;
  if (!show) {
    CloseYesNoDialogsOfType(kCodeLoadingSaveError, true);
    return;
  }
  MenuYesNoDialog* dialog = ShowYesNoDialog(kCodeLoadingSaveError, MenuYesNoDialogInfo::kOneButton,
                                            "&MenuDlg_LoadingSaveError_Title_$&", "&MenuDlg_LoadingSaveError_Info_$&");
  // A negative dialog alpha is taken as none being set, and the background then gets 0.75.
  if (dialog && GetDialogAlpha() < 0.0f) {
    if (IUIElementView* background = dialog->GetBackground()) background->SetAlpha(0.75f);
  }
}

void UIMainMenuScreen::CloseLoadingSaveError() {
  // Leaves for the main menu like a press on the button does and then closes all dialogs, whereas
  // ShowLoadingSaveError(false) just closes the ones of this type.
  OnLoadingSaveErrorClosed();
  CloseAllYesNoDialogs(true);
}

void UIMainMenuScreen::OnLoadingSaveErrorClosed() {
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->LeaveToMainMenu(false);
}

void UIMainMenuScreen::BuildPressToContinueText(std::wstring& out, bool noKeyName) {
  const qrv::wstring key = noKeyName || !g_pTools ? qrv::wstring() : g_pTools->GetContinueKeyName();
  // The general text is used when no key name is wanted, when the tools service is absent or when
  // it returns an empty name.
  if (key.empty()) {
    out = MenuScreenTranslate("&PressAnyKeyToContinue&");
    return;
  }
  out = MenuScreenTranslate("&PressXToContinue&");
  if (const size_t at = out.find(L"%s"); at != std::wstring::npos) out.replace(at, 2, key.c_str());
}

bool UIMainMenuScreen::IsSignedIn(int index) const {
  // Just the result 1 counts as signed in.
  return g_pSettings && g_pTools && g_pTools->IsProfileSignedIn(index) == 1;
}

void UIMainMenuScreen::OnPostUpdate() {
  // The front end fetches the player's leaderboard rows, one unread board at
  // a time, so that a later write never lowers what the service holds.
  if (GetLevel() != m_pHostLevel) {
    // The host is looked up again only when the level has changed, which spares a cast on each
    // update.
    m_pHostLevel = GetLevel();
    m_pHost = GetMainMenuHost();
  }
  // A hidden menu's bar and row wait for its next Show.
  if (IsActuallyVisible()) {
    UpdateNavigationHints();
    LayoutNaviButtons();
  }
  if (m_pHost && m_pHost->GetPackState() == kFrontEndPackState) {
    if (IMenuLeaderboards* boards = MenuLeaderboards()) boards->RequestInitialRead(this);
  }
  UIMenuScreen::OnPostUpdate();
}

void UIMainMenuScreen::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  (void)readKind;
  if (IMenuLeaderboards* boards = MenuLeaderboards()) boards->ApplyReadOffsets(results);
}

void UIMainMenuScreen::ShowPadDisconnected() {
  // One such dialog is enough: the first test covers a dialog shown anywhere, the loop one that
  // this screen already has in its list.
  if (!CanShowPadDisconnected() || MenuYesNoDialog::IsPadDialogShown()) return;
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    if (dialog->m_nType == kCodePadDisconnected) return;
  }
  if (!AcceptsUrgentDialogs()) return;
  ShowYesNoDialog(kCodePadDisconnected, MenuYesNoDialogInfo::kOneButton, "&MENUINGAME_PADDISCONNECTED_TITLE&",
                  "&MENUINGAME_PADDISCONNECTED_MESSAGE&");
}

// ---- what the in-game and result screens ask ------------------------------------------------

void UIMainMenuScreen::ShowGamerProfile(uint32_t idHigh, uint32_t idLow) {
  auto* dashboard = dynamic_cast<IGamerProfileDashboard*>(g_GameMenuModules.dashboard);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // Halves of 1 and 2 give 0x100000002.
  if (dashboard) dashboard->ShowGamerProfile((static_cast<uint64_t>(idHigh) << 32) | idLow);
}

void UIMainMenuScreen::CallDashboard(int value) {
  auto* menu = dynamic_cast<MainMenuModule*>(GetLevel());
  const float param = menu ? menu->GetMenuParam() : 0.0f;
  // The menu parameter is 1 only while ShowSignIn runs and is then put back to its earlier value.
  // Without a main menu module the sign-in opens all the same.
  if (menu) menu->SetMenuParam(1.0f);
  if (IDashboard* dashboard = g_GameMenuModules.dashboard) dashboard->ShowSignIn(value);
  if (menu) menu->SetMenuParam(param);
}

// Takes the low half first, the reverse of ShowGamerProfile. Both halves have the same type, so
// the compiler does not notice a mix-up.
void UIMainMenuScreen::CallDashboardGamerProfile(uint32_t idLow, uint32_t idHigh) {
  if (IDashboard* dashboard = g_GameMenuModules.dashboard) dashboard->ShowGamerProfile(idLow, idHigh);
}

void UIMainMenuScreen::CallDashboardLast(int value) {
  if (IDashboard* dashboard = g_GameMenuModules.dashboard) dashboard->ShowPlatformUi(value);
}

// Asks the main menu module, whichever level is active. A screen still moving in or out counts as
// not idle, and a missing module, a negative id or a screen of another type also gives false.
bool IsUIScreenVisibleAndIdle(int id) {
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  if (!menu || id < 0 || !menu->IsUIScreenVisible(id)) return false;
  auto* screen = dynamic_cast<UIScreen*>(menu->GetUIScreen(id, false));
  return screen && !screen->IsInTransition() && screen->IsShown();
}
