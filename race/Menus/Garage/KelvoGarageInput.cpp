// Clicks in the garage: the numbered strip and its arrows pick a vehicle,
// the arrows beside the rider and paint-job buttons step them.
#include <algorithm>
#include <string>

#include "platform/engine/ui/ui_classes.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/UIButton.h"

namespace {

// The dummy buttons' press kind of a click.
constexpr int kGarageClickPress = 1;

bool GarageHit(IUIElement* element, float x, float y) {
  if (!element) return false;
  const float left = element->GetScreenX(), top = element->GetScreenY();
  return x >= left && y >= top && x < left + element->GetWidth() && y < top + element->GetHeight();
}

}  // namespace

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
