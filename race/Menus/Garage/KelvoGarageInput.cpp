// The garage's input: Enter confirms, the pad's sticks orbit the camera and
// scroll the part list, its buttons drive the debug camera; left and right
// step the active list through the two dummy buttons; clicks on the
// numbered strip and its arrows pick a vehicle, the arrows beside the rider
// and paint-job buttons step them, a click on the part list picks the entry
// nearest to it; the arrows light up under the mouse.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "ui/Widgets/Race/KelvoColorPicker.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace {

// The dummy buttons' press kind of a click.
constexpr int kGarageClickPress = 1;
// Enter and the pad's accept on the strip press the confirm button so.
constexpr int kGarageEnterPress = 4;
constexpr int kGaragePadPress = 3;
constexpr int kGarageKeyboardPress = 2;
// The engine's pad codes the screen hears itself.
constexpr int kGaragePadAccept = 0xF00;
constexpr int kGaragePadFirst = 0xF00;
// The navigation messages of the left and right keys.
constexpr int kGarageNavLeft = engine::ui::kMsgNavigateFirst + engine::ui::kNavLeft;
constexpr int kGarageNavRight = engine::ui::kMsgNavigateFirst + engine::ui::kNavRight;
// Held-stick scrolling of the part list.
constexpr float kGarageScrollDeadZone = 0.4f;
constexpr float kGarageScrollHold = 0.2f;
constexpr float kGarageScrollDecay = 0.95f;
constexpr float kGarageScrollMin = 0.75f, kGarageScrollMax = 3.0f;
// The part list's entries lean: the line runs this share of the width.
constexpr float kGarageEntrySlant = 0.145f;
constexpr float kGarageStripArrowLit = 0.8f, kGarageStripArrowDim = 0.4f;
constexpr float kGarageButtonArrowLit = 1.0f, kGarageButtonArrowDim = 0.7f;

bool GarageHit(IUIElement* element, float x, float y) {
  if (!element) return false;
  const float left = element->GetScreenX(), top = element->GetScreenY();
  return x >= left && y >= top && x < left + element->GetWidth() && y < top + element->GetHeight();
}

void GarageHoverOpacity(IUIElement* element, float x, float y, float lit, float dim) {
  if (element) element->SetOpacity(GarageHit(element, x, y) ? lit : dim);
}

}  // namespace

// ---- keys and pad -------------------------------------------------------------------------------

void KelvoGarageMenu::OnKeyEnter() {
  if (m_State == GarageState::None || !m_pContinueButton) {
    UIMainMenuScreen::OnKeyEnter();
    return;
  }
  OnButtonPressed(m_pContinueButton, kGarageEnterPress);
}

bool KelvoGarageMenu::OnInputJoyAxis(int pad, int axis, float value) {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  const float vertical = input && input->m_YAxisInverted ? value : -value;
  switch (axis) {
    case 0: m_aInput[kStickX] = value; break;
    case 1: m_aInput[kStickY] = vertical; break;
    case 3: m_aInput[kYaw] = value; break;
    case 4: m_aInput[kPitch] = vertical; break;
    default: break;
  }
  if (m_State == GarageState::Colour && m_pColourPicker) m_pColourPicker->OnInputJoyAxis(pad, axis, value);
  // Heard, never taken: the menu's converters hear the stick too.
  return false;
}

bool KelvoGarageMenu::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  const float c = pressed ? 1.0f : -1.0f;
  switch (code) {
    case 0xF0C: m_aInput[kSideways] -= c; break;
    case 0xF0D: m_aInput[kSideways] += c; break;
    case 0xF0B: m_aInput[kForward] -= c; break;
    case 0xF0A: m_aInput[kForward] += c; break;
    case 0xF04: m_aInput[kYawNudge] -= c; break;
    case 0xF05: m_aInput[kYawNudge] += c; break;
    default: break;
  }
  if (pressed && code == kGaragePadAccept && m_pFakeFocusButton && m_pContinueButton &&
      GetFocusElement() == m_pFakeFocusButton) {
    OnButtonPressed(m_pContinueButton, kGaragePadPress);
  }
  for (Input held : {kSideways, kForward, kYawNudge}) m_aInput[held] = std::clamp(m_aInput[held], -1.0f, 1.0f);
  return false;
}

bool KelvoGarageMenu::ProcessMessage(const EUIMessage::SUIMessage* message) {
  // Left and right lead nowhere in the layout: they come up to the screen,
  // which takes them as the dummy buttons' presses.
  if (message && (message->type == kGarageNavLeft || message->type == kGarageNavRight) && CanProcessMessage() &&
      m_State != GarageState::None) {
    UIButton* dummy = message->type == kGarageNavLeft ? m_pDummyLeft : m_pDummyRight;
    if (dummy) OnButtonPressed(dummy, message->value >= kGaragePadFirst ? kGaragePadPress : kGarageKeyboardPress);
    return true;
  }
  return UIMainMenuScreen::ProcessMessage(message);
}

void KelvoGarageMenu::SetInputRequests(bool keysAndMouse, bool second) {
  UIMainMenuScreen::SetInputRequests(keysAndMouse, second);
  // The menu screens leave the pad to the focused control; the garage's
  // camera hears the sticks whatever has the focus.
  if (m_bPadRequests) {
    RegisterJoyAxisRequest();
    RegisterJoyButtonRequest();
  }
}

bool KelvoGarageMenu::StepActiveList(UIButton* button) {
  if (!m_pActiveList || (button != m_pDummyLeft && button != m_pDummyRight)) return false;
  if (KelvoNaviHintButton::IsKeyboardMode() && (!m_pFakeFocusButton || GetFocusElement() != m_pFakeFocusButton)) {
    return false;
  }
  const int before = m_pActiveList->GetSelectedId();
  const int after = m_pActiveList->Step(button == m_pDummyLeft);
  if (after == -1 || after == before) return false;
  // The vehicles' list stays hidden behind the strip: its slots never play,
  // so it lands at once, or it would stay busy and refuse every press.
  if (!m_pActiveList->IsVisible()) m_pActiveList->RefreshSlots();
  OnListSelectionChanged(after, before);
  return true;
}

// ---- the held stick ------------------------------------------------------------------------------

void KelvoGarageMenu::UpdateListScroll(float dt, float f60) {
  if (m_State != GarageState::Parts || !m_pActiveList) return;
  const float stick = m_aInput[kStickX];
  const float beyond = std::max(0.0f, std::fabs(stick) - kGarageScrollDeadZone);
  const float m = beyond * beyond;
  int direction = stick < -kGarageScrollDeadZone ? -1 : stick > kGarageScrollDeadZone ? 1 : 0;
  // One slide at most a frame: the list steps again only once it has landed.
  const int reached = m_pActiveList->Slide(direction, m_fScrollSpeed);
  if (reached == -1 || direction == 0) {
    direction = 0;
    m_fScrollHoldTime = 0.0f;
  } else {
    m_fScrollHoldTime += dt;
  }
  const float gain = (m > 0.2f || 4.0f * m > m_fScrollSpeed) ? std::fabs(stick * 0.025f) + 1.0f : 1.0f;
  const float factor = m_fScrollHoldTime > kGarageScrollHold ? gain : kGarageScrollDecay;
  m_fScrollSpeed = std::clamp(m_fScrollSpeed * std::pow(factor, f60), kGarageScrollMin, kGarageScrollMax);
  KelvoGarageListBox* other = m_pActiveList == m_pLeftList ? m_pRightList : m_pLeftList;
  if (other) other->Slide(0, 1.0f);
  const int previous = m_nScrollDirection;
  m_nScrollDirection = direction;
  // Let go: the slot reached is the one chosen, and the camera goes there.
  if (direction == 0 && previous != 0) OnListSelectionChanged(m_pActiveList->GetSelectedId(), -1);
}

// ---- the mouse ----------------------------------------------------------------------------------

void KelvoGarageMenu::UpdateHoverOpacities() {
  float x = 0.0f, y = 0.0f;
  engine::Devices().GetCursorPos(x, y);
  if (m_pQuadArrows) {
    GarageHoverOpacity(m_pQuadArrows->FindElement("ID_LEFT", true), x, y, kGarageStripArrowLit, kGarageStripArrowDim);
  }
  GarageHoverOpacity(m_pQuadArrowRight, x, y, kGarageStripArrowLit, kGarageStripArrowDim);
  for (IUIElement* arrows : m_apArrowGroups) GarageHoverOpacity(arrows, x, y, kGarageButtonArrowLit, kGarageButtonArrowDim);
}

float KelvoGarageMenu::DistanceToLine(float x, float y, float cx, float cy, float w, float h) {
  const float ax = cx - kGarageEntrySlant * w, ay = cy - h / 2.0f;
  const float dx = 2.0f * kGarageEntrySlant * w, dy = h;
  const float length = std::hypot(dx, dy);
  // An entry of no size is a point.
  if (length <= 0.0f) return std::hypot(x - cx, y - cy);
  return std::fabs(dx * (y - ay) - dy * (x - ax)) / length;
}

void KelvoGarageMenu::ClickInParts(float x, float y) {
  if (!m_pActiveList || m_pActiveList->IsBusy() || !GarageHit(m_pActiveList, x, y)) return;
  int best = 0;
  bool found = false;
  float nearest = std::numeric_limits<float>::max();
  for (int relative = -2; relative <= 2; ++relative) {
    IUIElement* entry = m_pActiveList->FindElement(("B" + std::to_string(relative + 3)).c_str(), true);
    if (!entry || !entry->IsVisible()) continue;
    const float w = entry->GetWidth(), h = entry->GetHeight();
    const float d = DistanceToLine(x, y, entry->GetScreenX() + w / 2.0f, entry->GetScreenY() + h / 2.0f, w, h);
    if (d < nearest) {
      nearest = d;
      best = relative;
      found = true;
    }
  }
  if (!found) return;
  UIButton* pressed = best == 0 ? m_pContinueButton : best < 0 ? m_pDummyLeft : m_pDummyRight;
  // The list steps for the strip's focus holder: a click on a neighbour
  // would do nothing while the confirm or cancel button has the focus.
  if (best != 0 && KelvoNaviHintButton::IsKeyboardMode()) FocusFakeFocusButton();
  if (pressed) OnButtonPressed(pressed, kGarageClickPress);
}

void KelvoGarageMenu::ClickInVehicles(float x, float y) {
  if (!m_pActiveList || m_UsableSetups.empty()) return;
  const int n = static_cast<int>(m_UsableSetups.size());
  const int selectedId = m_pActiveList->GetSelectedId();
  const auto found = std::find(m_UsableSetups.begin(), m_UsableSetups.end(), static_cast<unsigned>(selectedId));
  const int pos = found != m_UsableSetups.end() ? static_cast<int>(found - m_UsableSetups.begin()) : selectedId;
  int clicked = -1;
  for (int b = 0; m_pProgressQuads && b < 10; ++b) {
    IUIElement* box = m_pProgressQuads->FindElement(("G_Quad" + std::to_string(b)).c_str(), true);
    if (box && box->IsVisible() && GarageHit(box, x, y)) clicked = m_nStripStart + b;
  }
  IUIElement* stripRight = m_pProgressQuads ? m_pProgressQuads->FindElement("I_Right", true) : nullptr;
  IUIElement* stripLeft = m_pProgressQuads ? m_pProgressQuads->FindElement("I_Left", true) : nullptr;
  IUIElement* arrowLeft = m_pQuadArrows ? m_pQuadArrows->FindElement("ID_LEFT", true) : nullptr;
  int target = clicked;
  if (GarageHit(stripRight, x, y) || GarageHit(m_pQuadArrowRight, x, y)) target = pos + 1;
  if (GarageHit(stripLeft, x, y) || GarageHit(arrowLeft, x, y)) target = pos - 1;
  if (target >= 0 && target < n) {
    const int id = static_cast<int>(m_UsableSetups[static_cast<size_t>(target)]);
    m_pActiveList->SelectById(id);
    OnListSelectionChanged(id, selectedId);
  }
  for (int i = 0; i < 2; ++i) {
    UIButton* dummy = i == 0 ? m_pDummyLeft : m_pDummyRight;
    if (m_pDriverButton && GarageHit(m_apArrowGroups[i], x, y)) {
      FocusControl(m_pDriverButton, false);
      OnButtonPressed(dummy, kGarageClickPress);
    }
    if (m_pPaintJobButton && GarageHit(m_apArrowGroups[2 + i], x, y)) {
      FocusControl(m_pPaintJobButton, false);
      OnButtonPressed(dummy, kGarageClickPress);
    }
  }
}

bool KelvoGarageMenu::PressDummyOnFocusedButton(UIButton* button) {
  if (!button || (button != m_pDummyLeft && button != m_pDummyRight)) return false;
  const bool right = button == m_pDummyRight;
  if (!right && !KelvoNaviHintButton::IsKeyboardMode()) return false;
  IUIElementControl* focus = GetFocusElement();
  KelvoNaviHintButton* owner = nullptr;
  KelvoNaviHintButton* pressed = nullptr;
  if (focus && focus == m_pDriverButton) {
    owner = m_pDriverButton;
    pressed = right ? m_pDriverButton : m_pDriverPrevButton;
  } else if (focus && focus == m_pPaintJobButton) {
    owner = m_pPaintJobButton;
    pressed = right ? m_pPaintJobButton : m_pPaintJobPrevButton;
  }
  if (!owner || !pressed) return false;
  owner->JumpToNamedFrame(owner->GetNFIdByName("Press"), 0.0);
  PressInVehicles(pressed);
  return true;
}
