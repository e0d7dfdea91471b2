/*
 * Runs a button from input to report: keys and clicks reach StartPress, which enters a press state
 * and calls PerformPress to play the sound and send the press message. The press animation's end
 * frame then brings OnNamedFrame, which settles the button into its resting state. Focus, enabling
 * and disabling may change in mid-press; they swap between the four press states, with
 * FocusLostInPress letting a running animation go on. The double-press mark, the menu-transition
 * flag and the last press sound's time are shared by all buttons. UINaviButton reports the screen
 * to show in place of the kind of press.
 */
#include "ui/Widgets/Controls/UIButton.h"

#include <cstdlib>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<UIButton> UIButton::s_RTTI("UIButton", UIButton::kClassId, &NoRTTIFields,
                                           &UIElementStateControl::s_RTTI);
CRTTIGameScript<UIButtonLeft> UIButtonLeft::s_RTTI("UIButtonLeft", UIButtonLeft::kClassId, &NoRTTIFields,
                                                   &UIButton::s_RTTI);
CRTTIGameScript<UIButtonRight> UIButtonRight::s_RTTI("UIButtonRight", UIButtonRight::kClassId, &NoRTTIFields,
                                                     &UIButton::s_RTTI);
CRTTIGameScript<UIButtonCenter> UIButtonCenter::s_RTTI("UIButtonCenter", UIButtonCenter::kClassId, &NoRTTIFields,
                                                       &UIButton::s_RTTI);
CRTTIGameScript<UINaviButton> UINaviButton::s_RTTI("UINaviButton", UINaviButton::kClassId, &NoRTTIFields,
                                                   &UIButton::s_RTTI);

namespace {

using namespace EUIElementState;
using namespace EUIButtonState;

constexpr int kKeyTab = 0x0F, kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyLeft = 0xCB, kKeyRight = 0xCD;
constexpr int kLeftShift = 0x2A, kRightShift = 0x36;
constexpr int kPadAccept = 0xF00, kPadBack = 0xF01, kPadUp = 0xF0A, kPadDown = 0xF0B, kPadLeft = 0xF0C,
              kPadRight = 0xF0D;
// The menu module's in-game menus of single-player and network levels.
constexpr int kInGameMenuModes[] = {3, 4};

struct SShared {
  bool doublePress = false;
  bool menuTransition = false;
  double lastPressSound = 0.0;
};
// Built on first use, so it is ready even for a button constructed while globals are still being
// set up.
SShared& Shared() {
  static SShared shared;
  return shared;
}

// Just the exact lower-case "true" counts; "True", "1" and null read as false.
bool IsButtonFlagTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }
bool Is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// The text is read as a whole number and scaled: "10" at a scale of 1.5 gives 15. A null or
// non-numeric value gives 0. The result has to fit a byte, so the scaled margin must stay within 0
// to 255.
uint8_t ScaledMargin(const char* value, int axis) {
  const float scale = g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f;
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(std::atoi(value ? value : "")) * scale));
}

uint8_t ScaledMargin(uint8_t margin, int axis) {
  const float scale = g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f;
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(margin) * scale));
}

bool InGameMenuShown() {
  auto* source = dynamic_cast<IUIMenuModeSource*>(g_GameMenuModules.mainMenuModule);
  // With no menu module, or one that does not report a mode, the button counts as outside the
  // in-game menus.
  if (!source) return false;
  const int mode = source->GetMenuMode();
  for (int inGame : kInGameMenuModes) {
    if (mode == inGame) return true;
  }
  return false;
}

bool IsPressEndFrame(int frame) {
  // Each end frame is one above the start frame played by the PlayPress methods: 24 ends at 25, 58
  // at 59. A new press animation needs its end frame listed here, or the button stays in its press
  // state.
  for (int end : {25, 27, 29, 31, 57, 59, 61, 63}) {
    if (frame == end) return true;
  }
  return false;
}

}  // namespace

// The mark is shared, so creating a button also drops a double press noted for another one.
UIButton::UIButton() { ClearDoublePress(); }

void UIButton::SetMenuTransition(bool raised) { Shared().menuTransition = raised; }
bool UIButton::IsMenuTransition() { return Shared().menuTransition; }
bool UIButton::IsDoublePressMarked() { return Shared().doublePress; }
double UIButton::GetLastPressSoundTime() { return Shared().lastPressSound; }
void UIButton::SetLastPressSoundTime(double time) { Shared().lastPressSound = time; }
void UIButton::ResetSharedState() { Shared() = SShared{}; }
void UIButton::ClearDoublePress() { Shared().doublePress = false; }

const char* UIButton::GetStateName(int state) const {
  switch (state) {
    case PressNormal: return "EUIButtonState::PressNormal";
    case Press: return "EUIButtonState::Press";
    case PressNormalDisable: return "EUIButtonState::PressNormalDisable";
    case PressDisable: return "EUIButtonState::PressDisable";
    default: return UIElementStateControl::GetStateName(state);
  }
}

void UIButton::PlayCurrentState() {
  // Handles just the four states a button adds; the rest go to the base class, here as in the
  // selected variant and in GetStateName.
  switch (GetCurrentState()) {
    case PressNormal: return PlayPressNormal();
    case Press: return PlayPress();
    case PressNormalDisable: return PlayPressNormalDisable();
    case PressDisable: return PlayPressDisable();
    default: return UIElementStateControl::PlayCurrentState();
  }
}

void UIButton::PlayCurrentStateSelected() {
  switch (GetCurrentState()) {
    case PressNormal: return PlayPressNormalSelected();
    case Press: return PlayPressSelected();
    case PressNormalDisable: return PlayPressNormalDisableSelected();
    case PressDisable: return PlayPressDisableSelected();
    default: return UIElementStateControl::PlayCurrentStateSelected();
  }
}

// While the focus left during a press the running press animation goes on.
bool UIButton::PlayPressFrame(int frame) { return FocusLostInPress || PlayNamedFrame(frame); }

// A press without its animation is over at once; StartPress performs it,
// with the kind the player pressed by, so it is reported once.
void UIButton::PlayPressNormal() {
  if (!PlayPressFrame(26)) SetState(Normal);
}
void UIButton::PlayPress() {
  if (!PlayPressFrame(24)) SetState(Focus);
}
void UIButton::PlayPressNormalDisable() {
  if (!PlayPressFrame(30)) SetState(NormalDisable);
}
void UIButton::PlayPressDisable() {
  if (!PlayPressFrame(28)) SetState(FocusDisable);
}
void UIButton::PlayPressNormalSelected() {
  // Falls back in steps: the selected frame 58, then the plain frame 26, then no animation at all,
  // where PlayPressNormal goes straight to Normal. The other selected variants do the same.
  if (!PlayPressFrame(58)) PlayPressNormal();
}
void UIButton::PlayPressSelected() {
  if (!PlayPressFrame(56)) PlayPress();
}
void UIButton::PlayPressNormalDisableSelected() {
  if (!PlayPressFrame(62)) PlayPressNormalDisable();
}
void UIButton::PlayPressDisableSelected() {
  if (!PlayPressFrame(60)) PlayPressDisable();
}

bool UIButton::StartPress(int kind) {
  // False is returned just for a button that cannot be pressed. In a state that takes no press,
  // such as FocusDisable, nothing is performed, yet the result is still true and the caller treats
  // the input as used.
  if (!Pressable) return false;
  switch (GetCurrentState()) {
    case Normal:
      // The state comes before the press. Without an animation, SetState has already gone on to
      // the resting state by the time PerformPress runs.
      SetState(PressNormal);
      PerformPress(kind);
      break;
    case InitFocus:
    case Focus:
      SetState(Press);
      PerformPress(kind);
      break;
    case PressNormal:
    case Press:
      // Pressing again during a press reports again but leaves the running animation alone.
      PerformPress(kind);
      break;
    default:
      break;
  }
  return true;
}

void UIButton::PerformPress(int kind) {
  if (IsDisabled()) return;
  if (PressSelects) Select();
  if (!SupressesDefaultClick()) PlayPressSound();
  // Message 2 reports a double press and 1 a single one. The mark is cleared at the end; otherwise
  // a later key press, which does not go through CheckDoublePress, would also be sent as a double.
  const bool again = Shared().doublePress;
  SendMessageA(again ? 2 : 1, GetID(), kind);
  ClearDoublePress();
}

void UIButton::CheckDoublePress() {
  const uint32_t now = GetLevel() ? GetLevel()->GetAbsoluteTickCount() : 0u;
  // The last click's tick belongs to this button, while the mark is shared, so quick clicks on two
  // different buttons make no double press. The first test covers a clock that went back: last
  // click 80 and now 50 is not a double.
  Shared().doublePress =
      m_LastClickTick <= now && static_cast<double>(now - m_LastClickTick) < kDoublePressTicks;
  // Stored on each click, so of three quick clicks both the second and the third count as double.
  m_LastClickTick = now;
}

void UIButton::PlayFocusSound() {
  const bool wanted = (IsMouseSetsFocus() && (m_eSoundBehaviour & kFocusSoundOn)) || FocusSoundRequested;
  if (!wanted) return;
  // The request is used up before the checks below, so one made during a menu transition is
  // dropped, not played later.
  FocusSoundRequested = false;
  if (m_bFocusSoundPlayed || IsMenuTransition()) return;
  SoundPlaySound2D(this, m_sFocusSound.c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
  m_bFocusSoundPlayed = true;
}

void UIButton::PlayPressSound() {
  // A faded-out or hidden button can still be pressed, but does so silently.
  if (!PressSoundAllowed || GetOpacity() <= 0.0f || !(m_eSoundBehaviour & kPressSoundOn)) return;
  if (!IsActuallyVisible() || m_bPressSoundPlayed || IsMenuTransition()) return;
  // The time of the last sound is shared by all buttons, while m_bPressSoundPlayed is this
  // button's own. The comparison is strict: a press exactly kPressSoundSpacing after the last
  // sound stays silent.
  const double now = GetTime();
  // Buttons pressed together (a screen's press handler pressing another) make one click.
  if (!(now - kPressSoundSpacing > Shared().lastPressSound)) return;
  SoundPlaySound2D(this, m_sPressSound.c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
  Shared().lastPressSound = now;
  m_bPressSoundPlayed = true;
}

void UIButton::OnPostUpdate() {
  // These marks hold each sound to one per update, so a subclass that overrides this must call it,
  // as ContractTimeSelection does.
  m_bPressSoundPlayed = false;
  m_bFocusSoundPlayed = false;
  UIElementStateControl::OnPostUpdate();
}

void UIButton::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  UIElementStateControl::OnNamedFrame(frame, timeline);
  if (!IsPressEndFrame(frame)) return;
  // Called while the press state still stands. The state is read again afterwards, so if the call
  // changes it, the switch acts on the new one.
  OnPressAnimationEnd();
  // Copied before the switch clears it. The flag has to be off for the next press, as
  // PlayPressFrame plays nothing while it is set, yet its old value picks the state to end in.
  const bool lost = FocusLostInPress;
  switch (GetCurrentState()) {
    case PressNormal:
      FocusLostInPress = false;
      // OnFocusClear turned Press into PressNormal but let the focused animation run on, so the
      // button leaves through KillFocus. A press begun without the focus ends in Normal.
      SetState(lost ? KillFocus : Normal);
      break;
    case Press:
      FocusLostInPress = false;
      SetState(lost ? KillFocus : Focus);
      break;
    case PressNormalDisable:
      FocusLostInPress = false;
      SetState(NormalDisable);
      break;
    case PressDisable:
      FocusLostInPress = false;
      // The disabled states have no such way out here: a button that lost the focus goes directly
      // to NormalDisable.
      SetState(lost ? NormalDisable : FocusDisable);
      break;
    default:
      break;
  }
}

void UIButton::OnButtonFocusSet(int reason) {
  UIElementStateControl::OnFocusSet(reason);
  if (GetCurrentState() == PressNormal) {
    // Cleared before SetState, so PlayPressFrame is free to play the focused press animation.
    FocusLostInPress = false;
    SetState(Press);
  } else if (GetCurrentState() == PressNormalDisable) {
    FocusLostInPress = false;
    SetState(PressDisable);
  }
  // Sent after the press state is settled, so whoever receives it finds the button in its focused
  // form.
  SendMessageA(12, GetID(), 0);
}

void UIButton::OnFocusSet(int reason) {
  OnButtonFocusSet(reason);
  // Direct focus is silent, which covers the focus OnClickLB sets. An explicit request lets a
  // button sound even when it is not visible.
  if ((IsActuallyVisible() || FocusSoundRequested) && reason != engine::ui::kFocusDirect &&
      !IsFocusSoundSuppressed()) {
    PlayFocusSound();
  }
  MoveTop();
}

void UIButton::OnFocusClear(int reason) {
  UIElementStateControl::OnFocusClear(reason);
  if (GetCurrentState() == Press) {
    // Set before SetState: PlayPressFrame then reports success without playing anything, and the
    // animation already running reaches its end frame.
    FocusLostInPress = true;
    SetState(PressNormal);
  } else if (GetCurrentState() == PressDisable) {
    FocusLostInPress = true;
    SetState(PressNormalDisable);
  }
}

void UIButton::OnEnable() {
  UIElementStateControl::OnEnable();
  // Changes the state in mid-press without performing the press again; OnDisable does the reverse.
  // The focused and unfocused forms are kept apart, so at most one of the two lines applies unless
  // a missing animation ends the press.
  if (GetCurrentState() == PressNormalDisable) SetState(PressNormal);
  if (GetCurrentState() == PressDisable) SetState(Press);
}

void UIButton::OnDisable() {
  UIElementStateControl::OnDisable();
  if (GetCurrentState() == PressNormal) SetState(PressNormalDisable);
  if (GetCurrentState() == Press) SetState(PressDisable);
}

int UIButton::NavigationMessageOf(int key) {
  if (key == kKeyUp || key == kPadUp) return 3;
  if (key == kKeyDown || key == kPadDown) return 4;
  if (key == kKeyLeft || key == kPadLeft) return 5;
  if (key == kKeyRight || key == kPadRight) return 6;
  if (key != kKeyTab) return 0;
  // Tab moves on with 7 and, with either shift key held, back with 8. Without the tools object
  // shift cannot be read, so Tab counts as forward.
  const bool shift = g_pTools && (g_pTools->IsKeyDown(kLeftShift) || g_pTools->IsKeyDown(kRightShift));
  return shift ? 8 : 7;
}

int UIButton::PressKindOf(int key) {
  for (int pad : {0xF00, 0xF01, 0xF02, 0xF03, 0xF06, 0xF07, 0xF10, 0xF11}) {
    if (key == pad) return kPressGamepad;
  }
  // A key outside the list counts as the keyboard, so a new pad button that can press must be
  // added above.
  return kPressKeyboard;
}

bool UIButton::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // A button that cannot be pressed returns false here, leaving the key unused.
  if (IsPressKey(key)) return StartPress(PressKindOf(key));
  // Navigation is sent as a message with the key as its last value, but the key itself is still
  // answered as unused.
  if (const int message = NavigationMessageOf(key)) SendMessageA(message, GetID(), key);
  return false;
}

bool UIButton::OnKeyPressedUnfocused(int key, wchar_t character) {
  (void)character;
  // The pad's back button never presses from here, even where IsPressKey accepts it. Other press
  // keys are answered as used whether or not the button could be pressed.
  if (key == kPadBack || !IsPressKey(key)) return false;
  StartPress(key == kPadAccept ? kPressGamepad : PressKindOf(key));
  return true;
}

bool UIButton::OnClickLB(float x, float y) {
  (void)x, (void)y;
  // The focus is set first so that StartPress can find a focused state and use the focused press.
  // CheckDoublePress also has to come before it, because PerformPress reads the mark.
  if (ClickSetsFocus) SetFocus(true, engine::ui::kFocusDirect);
  CheckDoublePress();
  StartPress(kPressMouse);
  return true;
}

// Both mouse buttons feed the same click time, so a left click followed quickly by a right one
// counts as a double press.
bool UIButton::OnClickRB(float x, float y) { return OnClickLB(x, y); }

bool UIButton::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  const int type = message->type;
  // Types 1, 2 and 12 are what the button itself sends for a press, a double press and gained
  // focus; they are answered as not handled.
  if (type == 1 || type == 2 || type == 11 || type == 12) return false;
  const bool navigation = type >= engine::ui::kMsgNavigateFirst && type <= engine::ui::kMsgNavigateLast;
  switch (GetCurrentState()) {
    case InitFocus: case Focus: case InitFocusDisable: case FocusDisable: case InitNormalDisable: case NormalDisable:
    case KillNormalDisable:
      return ProcessNavigationMessage(message);
    case InitNormal: case Normal: case KillNormal: case KillFocus: case KillFocusDisable: case PressNormal:
    case Press: case PressNormalDisable: case PressDisable:
      // During a press or a loss of focus, navigation is answered as handled but not acted on, and
      // other messages are left unhandled.
      return navigation;
    default:
      // Not built yet or in its own transition: it takes nothing further.
      return true;
  }
}

void UIButton::SetText(const char* text, int presenter) {
  // Null is translated as empty text, and without the tools object the button shows nothing.
  const qrv::wstring shown = g_pTools ? g_pTools->TranslateText(text ? text : "") : qrv::wstring();
  SetTextExplicit(shown.c_str(), presenter);
}

void UIButton::SetTextExplicit(const wchar_t* text, int presenter) {
  UIElementStateControl::SetTextExplicit(text, presenter);
  // The size follows presenter 0 alone; texts set on others leave it unchanged.
  if (presenter == 0) AutoAdjustSize(text);
}

int UIButton::GetAlternateTextIndex(int index) const {
  return index == 0 && m_bAllowAlternateTextDataAssociation ? 1 : -1;
}

void UIButton::AdjustTextPresenters(int index, int alternate) {
  IUIText* first = FindTextPresenter(index, false);
  IUIText* second = FindTextPresenter(alternate, false);
  // One of the two is blanked just when both exist, so a button with a single presenter keeps its
  // text in either kind of menu.
  if (!first || !second) return;
  if (InGameMenuShown()) {
    first->ClearText();
  } else {
    second->ClearText();
  }
}

void UIButton::AutoAdjustSize(const wchar_t* text) {
  if (!m_bAutoAdjustWidth && !m_bAutoAdjustHeight) return;
  IUIText* presenter = FindTextPresenter(0, false);
  if (!presenter) return;
  // To measure a given text, it is put into the presenter for a moment and the size is fitted to
  // what is shown; the null argument ends the recursion after one step. The shown text is copied
  // first so that it can be put back.
  if (text) {
    const std::wstring kept = presenter->GetShownText();
    presenter->SetTextExplicit(text);
    AutoAdjustSize(nullptr);
    presenter->SetTextExplicit(kept.c_str());
    return;
  }
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  presenter->GetTextExtent(textWidth, textHeight);
  float width = GetSizeX();
  float height = GetSizeY();
  float x = GetX();
  float y = GetY();
  // One rule for both axes: left keeps the near edge, right the far one, neither the centre.
  auto fit = [this](float measured, uint8_t margin, float& size, float& pos) {
    // The margin counts on both sides: text 80 with margin 5 gives 90. For a button 100 wide at
    // 20, left alignment keeps 20, right moves to 30 so that the far edge stays at 120, and
    // centring moves to 25. When both flags are set, left wins.
    const float fitted = measured + 2.0f * static_cast<float>(margin);
    if (!m_bAdjustToLeft && m_bAdjustToRight) pos -= fitted - size;
    if (!m_bAdjustToLeft && !m_bAdjustToRight) pos += (size - fitted) * 0.5f;
    size = fitted;
  };
  if (m_bAutoAdjustWidth) fit(textWidth, m_WidthAdjust, width, x);
  if (m_bAutoAdjustHeight) fit(textHeight, m_HeightAdjust, height, y);
  SetRelativePos(x, y);
  SetSize(width, height);
}

void UIButton::OnCreate() {
  // Axis 1 goes with the width and axis 2 with the height, as in SetButtonProperty.
  m_WidthAdjust = ScaledMargin(m_WidthAdjust, 1);
  m_HeightAdjust = ScaledMargin(m_HeightAdjust, 2);
}

void UIButton::OnInit() {
  UIElementStateControl::OnInit();
  // Null fits the button to the text its presenter already holds.
  AutoAdjustSize(nullptr);
}

bool UIButton::SetButtonProperty(const char* name, const char* value, bool fromTemplate) {
  if (Is(name, "FocusSound")) {
    m_sFocusSound = value ? value : "";
    // An empty sound name switches that sound off. Naming one later does not switch it back on,
    // since just the bit is tested when playing.
    if (m_sFocusSound.empty()) m_eSoundBehaviour &= static_cast<uint8_t>(~kFocusSoundOn);
  } else if (Is(name, "PressSound")) {
    m_sPressSound = value ? value : "";
    if (m_sPressSound.empty()) m_eSoundBehaviour &= static_cast<uint8_t>(~kPressSoundOn);
  } else if (Is(name, "SupressDefaultClick")) {
    // Naming the property is enough; its value is not read.
    m_eSoundBehaviour |= kSupressDefaultClick;
  } else if (Is(name, "AdjustToLeft")) {
    m_bAdjustToLeft = IsButtonFlagTrue(value);
  } else if (Is(name, "AdjustToRight")) {
    m_bAdjustToRight = IsButtonFlagTrue(value);
  } else if (Is(name, "AllowAlternateTextDataAssociation")) {
    m_bAllowAlternateTextDataAssociation = IsButtonFlagTrue(value);
  } else if (fromTemplate) {
    // A template carries the sounds and the alignment, never sizes or margins.
    return false;
  } else if (Is(name, "AutoAdjustWidth")) {
    m_bAutoAdjustWidth = IsButtonFlagTrue(value);
  } else if (Is(name, "AutoAdjustHeight")) {
    m_bAutoAdjustHeight = IsButtonFlagTrue(value);
  } else if (Is(name, "WidthAdjust")) {
    m_WidthAdjust = ScaledMargin(value, 1);
  } else if (Is(name, "HeightAdjust")) {
    m_HeightAdjust = ScaledMargin(value, 2);
  } else {
    return false;
  }
  return true;
}

bool UIButton::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  // The base class has first claim on a name, so the button's own properties are tried just when
  // it declines.
  if (UIElementStateControl::SetObjectProperty(name, value)) return true;
  return SetButtonProperty(name, value, false);
}

void UIButton::SetObjectProperties(const SProperties& properties) {
  for (const auto& [name, value] : properties) SetButtonProperty(name.c_str(), value.c_str(), true);
  UIElementStateControl::SetObjectProperties(properties);
}

uint32_t UIButton::PackFlags() const {
  // The order is the saved format: bit 0 is the first entry, bit 9 the last. With just
  // PressSoundAllowed and ClickSetsFocus set, the result is 128 + 512 = 640. New flags belong at
  // the end, or stored layouts change meaning.
  const bool bits[] = {m_bAllowAlternateTextDataAssociation, m_bAdjustToRight, m_bAdjustToLeft, m_bAutoAdjustHeight,
                       m_bAutoAdjustWidth, FocusLostInPress, FocusSoundRequested, PressSoundAllowed,
                       PressSelects, ClickSetsFocus};
  uint32_t flags = 0;
  for (size_t bit = 0; bit < std::size(bits); ++bit) flags |= bits[bit] ? 1u << bit : 0u;
  return flags;
}

void UIButton::UnpackFlags(uint32_t flags) {
  // Must list the same flags in the same order as PackFlags. Each listed flag is overwritten;
  // higher bits are ignored.
  bool* bits[] = {&m_bAllowAlternateTextDataAssociation, &m_bAdjustToRight, &m_bAdjustToLeft, &m_bAutoAdjustHeight,
                  &m_bAutoAdjustWidth, &FocusLostInPress, &FocusSoundRequested, &PressSoundAllowed,
                  &PressSelects, &ClickSetsFocus};
  for (size_t bit = 0; bit < std::size(bits); ++bit) *bits[bit] = (flags >> bit) & 1u;
}

void UIButton::SaveObjectFields(IUIBinaryStream& stream) const {
  UIElementStateControl::SaveObjectFields(stream);
  // The base fields come first, and LoadObjectFields reads in exactly this order, so a change here
  // has to be made there too.
  stream.SaveInt("", static_cast<int32_t>(PackFlags()));
  stream.SaveByte("m_WidthAdjust", m_WidthAdjust);
  stream.SaveByte("m_HeightAdjust", m_HeightAdjust);
  stream.SaveByte("m_OpacityChange", m_OpacityChange);
  stream.SaveString("m_sFocusSound", m_sFocusSound.c_str());
  stream.SaveString("m_sPressSound", m_sPressSound.c_str());
  stream.SaveString("m_sClickRBSound", m_sClickRBSound.c_str());
  stream.SaveByte("(uchar)m_eSoundBehaviour", m_eSoundBehaviour);
}

void UIButton::LoadObjectFields(IUIBinaryStream& stream) {
  UIElementStateControl::LoadObjectFields(stream);
  UnpackFlags(static_cast<uint32_t>(stream.LoadInt(static_cast<int32_t>(PackFlags()))));
  m_WidthAdjust = stream.LoadByte(m_WidthAdjust);
  m_HeightAdjust = stream.LoadByte(m_HeightAdjust);
  m_OpacityChange = stream.LoadByte(m_OpacityChange);
  m_sFocusSound = stream.LoadString(m_sFocusSound.c_str());
  m_sPressSound = stream.LoadString(m_sPressSound.c_str());
  m_sClickRBSound = stream.LoadString(m_sClickRBSound.c_str());
  m_eSoundBehaviour = stream.LoadByte(m_eSoundBehaviour);
}

std::string UINaviButton::ScreenNameOfPath(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  // "menus/Main.scr" gives "Main". In "a.b/Main" the dot lies before the name's start and is
  // ignored, and a path ending in a separator gives an empty name.
  const size_t start = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: the name then runs to the end.
  if (dot == std::string::npos || dot < start) return path.substr(start);
  return path.substr(start, dot - start);
}

bool UINaviButton::SetObjectProperty(const char* name, const char* value) {
  if (name && Is(name, "PressPath")) {
    // The name is kept as text and turned into a screen id at each press, so the screen need not
    // be known when the property is set.
    m_sScreenToShow = ScreenNameOfPath(value ? value : "");
    return true;
  }
  return UIButton::SetObjectProperty(name, value);
}

// Reports the screen to show even while disabled, and leaves the double-press mark as it is.
void UINaviButton::PerformPress(int kind) {
  (void)kind;
  if (!SupressesDefaultClick()) PlayPressSound();
  const int screen = GetLevel() ? GetLevel()->GetUIScreenIdByScriptName(m_sScreenToShow.c_str()) : -1;
  // The third value is the screen id, where a plain button sends the kind of press; it is -1
  // without a level. The type stays 1 even for a double press.
  SendMessageA(1, GetID(), screen);
}

void UINaviButton::SaveObjectFields(IUIBinaryStream& stream) const {
  UIButton::SaveObjectFields(stream);
  stream.SaveString("m_sScreenToShow", m_sScreenToShow.c_str());
}

void UINaviButton::LoadObjectFields(IUIBinaryStream& stream) {
  UIButton::LoadObjectFields(stream);
  // Read after the button's own fields, matching the order in SaveObjectFields.
  m_sScreenToShow = stream.LoadString(m_sScreenToShow.c_str());
}
