/*
 * Keeps an integer position from 0 to MaxPosition and matches the bars and the focus marker to it.
 * Slide buttons, the wheel, clicks, drags and held directions all end in ApplyPosition, which
 * clamps the value, reports a change and moves the group timelines. Arrow presses take another
 * path: they set a left or right flag, and PerformPress sends message 5 or 6. The arrows' states
 * also choose the animation: GetStateFrame appends two letters to a frame name, and OnNamedFrame
 * strips them again before the base class sees it. OnInit must run first, since it looks up the
 * child ids the rest depends on.
 */
#include "ui/Widgets/Controls/UIOptionSlider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Text/UIRandomImage.h"

CRTTIGameScript<UIOptionSlider> UIOptionSlider::s_RTTI("UIOptionSlider", UIOptionSlider::kClassId, &NoRTTIFields,
                                                       &UIButton::s_RTTI);

namespace {

using namespace EUIElementState;

// The engine numbers the mouse buttons from 0, the left one first.
constexpr int kLeftMouseButton = 0;
constexpr int kRightMouseButton = 1;
constexpr int kOptionSliderMoved = 4098;
constexpr int kOsKeyUp = 0xC8, kOsKeyDown = 0xD0, kOsKeyLeft = 0xCB, kOsKeyRight = 0xCD, kOsKeyTab = 0x0F;
constexpr int kOsNumLeft = 0x4B, kOsNumRight = 0x4D;
constexpr int kOsPadUp = 0xF0A, kOsPadDown = 0xF0B, kOsPadLeft = 0xF0C, kOsPadRight = 0xF0D, kOsPadAccept = 0xF00;
constexpr float kStickDeadZone = 0.3f;
constexpr float kFirstRepeat = 0.101f;

// One flag serves all sliders, while each has its own m_RepeatAccumulator. A direction still held
// when the focus reaches another slider therefore counts as held there and does not get the
// first-press value.
bool& HeldLastFrame() {
  static bool held = false;
  return held;
}

bool InSliderRect(float x, float y, float left, float top, float width, float height) {
  return x >= left && x <= left + width && y >= top && y <= top + height;
}

}  // namespace

void UIOptionSlider::ResetHeldDirection() { HeldLastFrame() = false; }

float UIOptionSlider::TimeOf(float value) const {
  if (MaxPosition <= 0) return 0.0f;
  // Group timelines are addressed from 0 to 100: position 3 of 12 gives time 25.
  const float time = value / static_cast<float>(MaxPosition) * 100.0f;
  return std::isfinite(time) ? time : 0.0f;
}

void UIOptionSlider::DriveGroup(int id, float value) {
  IUIElement* group = Child(id);
  if (!group) return;
  // The jump picks the pose for the value, and the stop keeps the timeline from playing on past
  // it.
  group->JumpToTime(TimeOf(value));
  group->StopAnimationInHierarchy();
}

// The group's jump moved the bar's mask; the bar only reads it when told.
void UIOptionSlider::RefreshBarMask(int barId) {
  auto* bar = dynamic_cast<UIRandomImage*>(Child(barId));
  if (bar) bar->SetMaskPositionFrom(bar->GetMaskElement());
}

void UIOptionSlider::SetPosition(int position, bool notify) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // negative MaxPosition therefore gives position 0.
  Position = std::clamp(position, 0, std::max(0, MaxPosition));
  m_PositionFraction = MaxPosition > 0 ? static_cast<float>(Position) / static_cast<float>(MaxPosition) : 0.0f;
  ApplyPosition(notify);
}

void UIOptionSlider::ApplyPosition(bool notify) {
  // Clamped again because OnLBDown writes Position directly, without going through SetPosition.
  Position = std::clamp(Position, 0, std::max(0, MaxPosition));
  if (Position != m_LastNotifiedPosition) {
    // The value is recorded even when notify is false, so a later call with the same position
    // sends nothing.
    m_LastNotifiedPosition = Position;
    if (notify) SendMessageA(kOptionSliderMoved, GetID(), 0);
  }
  // A layout without the main group has no bar or marker to drive, so only the number is kept.
  if (!Child(m_GroupId)) return;
  DriveGroup(m_GroupId, static_cast<float>(Position));
  RefreshBarMask(m_BarId);
  DriveGroup(m_FocusGroupId, static_cast<float>(Position));
  DriveGroup(m_GroupFId, static_cast<float>(Position));
  RefreshBarMask(m_BarFId);
  ClearArrowPress();
}

std::string UIOptionSlider::GetDebugStateText() const {
  return UIButton::GetDebugStateText() + " position=" + std::to_string(Position) + "/" + std::to_string(MaxPosition);
}

void UIOptionSlider::ClearArrowPress() {
  m_bLeftPressed = false;
  m_bRightPressed = false;
}

void UIOptionSlider::SetLabelFontScale(float scale) {
  for (const char* name : {"OptionName", "OptionNameAlternate"}) {
    if (auto* text = dynamic_cast<IUIText*>(FindElement(name, false))) text->SetTextScale(scale);
  }
}

void UIOptionSlider::OnInit() {
  UIButton::OnInit();
  auto idOf = [this](const char* name) {
    IUIElement* element = FindElement(name);
    // A missing element is stored as id 0, which ProcessMessage tests for before it compares
    // senders.
    return element ? element->GetID() : 0;
  };
  m_GroupId = idOf("SubSliderGroup");
  m_GroupFId = idOf("SubSliderGroupF");
  m_FocusGroupId = idOf("SliderFocusGroup");
  m_SlideLeftId = idOf("SlideLeftButton");
  m_SlideRightId = idOf("SlideRightButton");
  auto barOf = [this](int groupId) {
    IUIElement* group = Child(groupId);
    // Both bars are named "Bar", so each is searched for inside its own group.
    IUIElement* bar = group ? group->FindElement("Bar", false) : nullptr;
    return bar ? bar->GetID() : 0;
  };
  m_BarId = barOf(m_GroupId);
  m_BarFId = barOf(m_GroupFId);
  for (int id : {m_GroupId, m_GroupFId}) {
    if (IUIElement* group = Child(id)) group->StopAnimationInHierarchy();
  }
  // A screen starts its children before itself: the first position is
  // recorded, never reported.
  ApplyPosition(false);
  if (IUIElement* marker = Child(m_FocusGroupId)) marker->Hide();
}

bool UIOptionSlider::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  if ((message->type == 1 || message->type == 2) && IsEnabled()) {
    // The id is checked for 0 first, so a message with sender 0 cannot match a button the layout
    // lacks.
    if (m_SlideRightId && message->senderId == m_SlideRightId) {
      SetPosition(Position + 1, true);
      return true;
    }
    if (m_SlideLeftId && message->senderId == m_SlideLeftId) {
      SetPosition(Position - 1, true);
      return true;
    }
  }
  return ProcessNavigationMessage(message);
}

void UIOptionSlider::OnMouseWheel(float delta) {
  if (!IsFocus() || delta == 0.0f) return;
  // Only the sign of delta counts: a large wheel movement still moves one step.
  SetPosition(Position + (delta > 0.0f ? 1 : -1), true);
}

void UIOptionSlider::OnLBDown(float x, float y) {
  IUIElement* group = Child(m_GroupId);
  // The width test also protects the division below.
  if (!group || !IsEnabled() || !group->InExtents(x, y) || group->GetWidth() <= 0.0f) return;
  m_PositionFraction = (x - group->GetScreenX()) / group->GetWidth();
  // Adding 0.5 before the cast rounds to the nearest step: with MaxPosition 10, a click at 0.37 of
  // the width gives 4.2 and so position 4.
  Position = static_cast<int>(static_cast<float>(MaxPosition) * m_PositionFraction + 0.5f);
  ApplyPosition(true);
}

void UIOptionSlider::MoveHoverMarker(float x, float y) {
  IUIElement* marker = Child(m_FocusGroupId);
  if (!marker || !IsEnabled()) return;
  IUIElement* group = Child(m_GroupId);
  float value = static_cast<float>(Position);
  if (group && group->InExtents(x, y) && group->GetWidth() > 0.0f && MaxPosition > 0) {
    // One whole step is added before truncating, so the marker stands at the far end of the step
    // under the pointer. With MaxPosition 10 and the pointer at 0.32 of the width, 10 × 0.42 = 4.2
    // gives 4.
    const float share = (x - group->GetScreenX()) / group->GetWidth() + 1.0f / static_cast<float>(MaxPosition);
    value = std::trunc(static_cast<float>(MaxPosition) * share);
  }
  marker->JumpToTime(TimeOf(value));
  marker->StopAnimationInHierarchy();
}

void UIOptionSlider::OnMouseMove(float x, float y) {
  UIElementStateControl::OnMouseMove(x, y);
  // The arrow rectangles are kept relative to the control, so the pointer is converted to match.
  const float atX = x - GetScreenX();
  const float atY = y - GetScreenY();
  bool changed = false;
  auto hover = [&](uint8_t& state, const SRect& rect) {
    const uint8_t was = state;
    state = InSliderRect(atX, atY, rect.x, rect.y, rect.width, rect.height) ? kArrowHovered : kArrowShown;
    // The sound is requested only on entering an arrow, not on each move inside it.
    if (state == kArrowHovered && was != kArrowHovered) PlayFocusSound();
    changed |= state != was;
  };
  // Until OnMouseEnter has measured the arrows there are no rectangles to test, and the states
  // stay as they are.
  if (m_bArrowsMeasured) {
    hover(m_LeftArrowState, m_LeftRect);
    hover(m_RightArrowState, m_RightRect);
  }
  // The arrow states are part of the frame name, so the look must be played again for a change to
  // show.
  if (changed) ReplayCurrentState();
  // This makes dragging work: while a button is down, each move is handled as a click at the new
  // point. OnLBDown ignores points outside the slider group.
  if (g_pTools && (g_pTools->IsMouseButtonDown(kLeftMouseButton) || g_pTools->IsMouseButtonDown(kRightMouseButton))) {
    OnLBDown(x, y);
  }
  IUIElement* group = Child(m_GroupId);
  IUIElement* marker = Child(m_FocusGroupId);
  if (!marker) return;
  if (group && group->InExtents(x, y)) {
    marker->Show();
    MoveHoverMarker(x, y);
  } else {
    marker->Hide();
  }
}

void UIOptionSlider::OnMouseEnter() {
  UIElementStateControl::OnMouseEnter();
  if (m_bArrowsMeasured) return;
  // Measured once, on the first entry; arrows that move later keep their old rectangles.
  m_bArrowsMeasured = true;
  if (IUIElement* left = FindElement("LeftArrow", false)) {
    // That arrow is placed by its far corner.
    m_LeftRect = {left->GetX() - left->GetWidth(), left->GetY() - left->GetHeight(), left->GetWidth(),
                  left->GetHeight()};
  }
  if (IUIElement* right = FindElement("RightArrow", false)) {
    m_RightRect = {right->GetX(), right->GetY(), right->GetWidth(), right->GetHeight()};
  }
}

bool UIOptionSlider::OnClickLB(float x, float y) {
  // The hover state from the last mouse move decides which arrow is pressed; the click's own
  // coordinates are not tested.
  if (m_LeftArrowState == kArrowHovered) {
    m_bLeftPressed = true;
    StartPress(kPressMouse);
  } else if (m_RightArrowState == kArrowHovered) {
    m_bRightPressed = true;
    StartPress(kPressMouse);
  } else {
    UIButton::OnClickLB(x, y);
  }
  return true;
}

bool UIOptionSlider::OnClickRB(float x, float y) {
  // Over an arrow the right button acts like the left. Elsewhere it starts a press too, but the
  // click is reported as not handled.
  if (m_LeftArrowState == kArrowHovered || m_RightArrowState == kArrowHovered) return OnClickLB(x, y);
  StartPress(kPressMouse);
  return false;
}

bool UIOptionSlider::StartPress(int kind) {
  if (!IsPressable()) return false;
  const int state = GetCurrentState();
  // In any other state the press is dropped, yet the method still returns true: the result says
  // that the control is pressable, not that a press ran.
  if (state == Normal || state == InitFocus || state == Focus || state == EUIButtonState::PressNormal ||
      state == EUIButtonState::Press) {
    PerformPress(kind);
  }
  return true;
}

void UIOptionSlider::PerformPress(int kind) {
  // An arrow press replaces the base press. The flag stays set here, so ArrowLetter can show the
  // arrow as pressed until ClearArrowPress resets it.
  if (m_bRightPressed) return (void)SendMessageA(6, GetID(), 0);
  if (m_bLeftPressed) return (void)SendMessageA(5, GetID(), 0);
  UIButton::PerformPress(kind);
}

void UIOptionSlider::PlayPressSound() {
  if (PlaySoundOnChange) UIButton::PlayPressSound();
}

// The option selectors' focus sound, spaced with theirs.
void UIOptionSlider::PlayFocusSound() {
  ClearFocusSoundRequest();
  if (m_bFocusSoundPlayed || IsMenuTransition()) return;
  const double now = GetTime();
  // The last sound time is shared with UIOptionTextSelect, so moving quickly between the two kinds
  // of row does not pile up sounds.
  if (!(now - kPressSoundSpacing > UIOptionTextSelect::GetLastOptionFocusSoundTime())) return;
  SoundPlaySound2D(this, GetFocusSound().c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
  m_bFocusSoundPlayed = true;
  UIOptionTextSelect::SetLastOptionFocusSoundTime(now);
}

bool UIOptionSlider::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  auto* left = dynamic_cast<IUIElementControl*>(Child(m_SlideLeftId));
  auto* right = dynamic_cast<IUIElementControl*>(Child(m_SlideRightId));
  const bool navigation = key == kOsKeyUp || key == kOsKeyDown || key == kOsKeyLeft || key == kOsKeyRight ||
                          key == kOsKeyTab || key == kOsPadUp || key == kOsPadDown || key == kOsPadLeft ||
                          key == kOsPadRight;
  if (left && right) {
    // With both slide buttons present and either one enabled, the key is left alone here;
    // RepeatHeldDirection polls the keys and does the stepping. Navigation is sent on only when
    // both are disabled.
    if (left->IsEnabled() || right->IsEnabled() || !navigation) return false;
    SendMessageA(NavigationMessageOf(key), GetID(), key);
    return false;
  }
  if (IsPressKey(key)) {
    StartPress(key == kOsPadAccept ? kPressGamepad : PressKindOf(key));
    return true;
  }
  if (key == kOsKeyTab || key == kOsKeyUp || key == kOsKeyDown) {
    SendMessageA(NavigationMessageOf(key), GetID(), key);
  } else if ((key == kOsKeyLeft || key == kOsPadLeft) && m_LeftArrowState != 0) {
    // Reached only when the arrow's state is not 0, so an arrow drawn with 'D' ignores its key.
    m_bLeftPressed = true;
    StartPress(key == kOsPadLeft ? kPressGamepad : kPressKeyboard);
  } else if ((key == kOsKeyRight || key == kOsPadRight) && m_RightArrowState != 0) {
    m_bRightPressed = true;
    StartPress(key == kOsPadRight ? kPressGamepad : kPressKeyboard);
  }
  return false;
}

void UIOptionSlider::OnFocusSet(int reason) {
  UIButton::OnFocusSet(reason);
  for (int id : {m_SlideLeftId, m_SlideRightId}) {
    if (auto* button = dynamic_cast<IUIElementControl*>(Child(id))) button->Select();
  }
  PlayFocusSound();
}

void UIOptionSlider::OnFocusClear(int reason) {
  UIButton::OnFocusClear(reason);
  if (IUIElement* marker = Child(m_FocusGroupId)) marker->Hide();
  // Without this a later click could still press the arrow, since OnClickLB goes by the stored
  // state.
  if (m_LeftArrowState == kArrowHovered) m_LeftArrowState = kArrowShown;
  if (m_RightArrowState == kArrowHovered) m_RightArrowState = kArrowShown;
}

void UIOptionSlider::EnableSlideButtons(bool enable) {
  for (int id : {m_SlideLeftId, m_SlideRightId}) {
    auto* button = dynamic_cast<IUIElementControl*>(Child(id));
    // Buttons already in the wanted state are skipped, so SetEnable is called only for a real
    // change.
    if (button && button->IsEnabled() != enable) button->SetEnable(enable);
  }
}

void UIOptionSlider::OnEnable() {
  UIButton::OnEnable();
  EnableSlideButtons(true);
}

void UIOptionSlider::OnDisable() {
  UIButton::OnDisable();
  EnableSlideButtons(false);
}

void UIOptionSlider::RepeatHeldDirection() {
  // Only the control the keys reach steps: a gone screen keeps its focus,
  // and a question over this one takes the arrows for its own buttons.
  if (!IsFocus() || engine::ui::KeyFocusControl(false) != this || !g_pTools) return;
  // A negative pad number is replaced by pad 0 so that the calls below get a usable index.
  const int pad = std::max(0, g_pTools->GetAssignedPad());
  const float axes[] = {g_pTools->GetJoyAxisState(pad, 3), g_pTools->GetJoyAxisState(pad, 0)};
  const bool stickLeft = axes[0] < -kStickDeadZone || axes[1] < -kStickDeadZone;
  const bool stickRight = axes[0] > kStickDeadZone || axes[1] > kStickDeadZone;
  const bool left = g_pTools->IsKeyDown(kOsKeyLeft) || g_pTools->IsKeyDown(kOsNumLeft) ||
                    g_pTools->IsJoyButtonDown(pad, kOsPadLeft) || stickLeft;
  const bool right = g_pTools->IsKeyDown(kOsKeyRight) || g_pTools->IsKeyDown(kOsNumRight) ||
                     g_pTools->IsJoyButtonDown(pad, kOsPadRight) || stickRight;
  // Neither direction and both at once are treated alike: the hold ends and the accumulated time
  // is dropped.
  if (left == right) {
    HeldLastFrame() = false;
    m_RepeatAccumulator = 0.0f;
    return;
  }
  const float step = GetTimeDelta();
  // The sign of the accumulator carries the direction, left negative and right positive. A new
  // hold starts at 0.101 instead of 0, which brings the first step forward; with frames of 0.016 a
  // held right then goes 0.101, 0.117, 0.133.
  if (left) m_RepeatAccumulator = HeldLastFrame() ? m_RepeatAccumulator - step : -kFirstRepeat;
  if (right) m_RepeatAccumulator = HeldLastFrame() ? m_RepeatAccumulator + step : kFirstRepeat;
  HeldLastFrame() = true;
  if (m_RepeatAccumulator > kRepeatPeriod) {
    SetPosition(Position + 1, true);
    PlayPressSound();
    // Subtracting the period keeps the time left over, so the repeat rate does not drift with the
    // frame length. One call makes at most one step.
    m_RepeatAccumulator -= kRepeatPeriod;
  } else if (m_RepeatAccumulator < -kRepeatPeriod) {
    SetPosition(Position - 1, true);
    PlayPressSound();
    m_RepeatAccumulator += kRepeatPeriod;
  }
}

void UIOptionSlider::OnPostUpdate() {
  RepeatHeldDirection();
  UIButton::OnPostUpdate();
}

void UIOptionSlider::ReplayCurrentState() {
  if (IsSelected()) {
    PlayCurrentStateSelected();
  } else {
    PlayCurrentState();
  }
}

char UIOptionSlider::ArrowLetter(bool pressed, uint8_t state) const {
  // In the two resting states a pressed or hovered arrow still gets 'N'; 'P' and 'F' appear only
  // in the other states.
  const bool resting = GetCurrentState() == Normal || GetCurrentState() == NormalDisable;
  if (pressed) return resting ? 'N' : 'P';
  if (state == 0) return 'D';
  if (state == kArrowShown) return 'N';
  return resting ? 'N' : 'F';
}

int UIOptionSlider::GetStateFrame(int frame) {
  // The resting disabled look, frame 14 or 46 when selected, has no arrow variants and keeps its
  // plain frame.
  if (frame == StartFrame(NormalDisable) || frame == StartFrame(NormalDisable) + kSelectedFrameOffset) return frame;
  const char* name = GetNFNameById(frame);
  if (!name) return -1;
  // A layout with this element ignores the arrow states: names get a fixed "NN", except the four
  // transition names, which stay plain.
  if (FindElement("visualKelvo", false)) {
    for (const char* kept : {"TransIn", "TransInEnd", "TransOut", "TransOutEnd"}) {
      if (std::strcmp(name, kept) == 0) return frame;
    }
    return GetNFIdByName((std::string(name) + "NN").c_str());
  }
  // The right arrow's letter comes first. In the "Focus" look, with the right arrow hovered and
  // the left one merely shown, the result is "FocusFN".
  const std::string letters{ArrowLetter(m_bRightPressed, m_RightArrowState), ArrowLetter(m_bLeftPressed, m_LeftArrowState)};
  return GetNFIdByName((std::string(name) + letters).c_str());
}

void UIOptionSlider::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Transition names carry no arrow letters, so they pass through whole; stripping would turn
  // "TransInEnd" into "TransInE".
  for (const char* kept : {"TransIn", "TransInEnd", "TransOut", "TransOutEnd"}) {
    if (frame == GetNFIdByName(kept)) return UIButton::OnNamedFrame(frame, timeline);
  }
  const char* name = GetNFNameById(frame);
  const size_t length = name ? std::strlen(name) : 0;
  if (length < 2) return UIButton::OnNamedFrame(frame, timeline);
  // Undoes the suffix from GetStateFrame, so the base class receives the plain frame it knows:
  // "FocusFN" becomes "Focus" again.
  UIButton::OnNamedFrame(GetNFIdByName(std::string(name, length - 2).c_str()), timeline);
}
