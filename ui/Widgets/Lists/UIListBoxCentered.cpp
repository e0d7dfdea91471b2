/*
 * Reworks the fixed list so that m_FirstVisible names the record on the middle row instead of the
 * top of a page. SetSelected moves m_FirstVisible first; LayoutItems then turns the pool to follow
 * and gives each slot the record m_FirstVisible + slot - m_SideRows. Refresh and SetFocused turn
 * the focused record into a slot by the same offset.
 */
#include "ui/Widgets/Lists/UIListBoxCentered.h"

#include <algorithm>
#include <cstdlib>

#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<UIListBoxCentered> UIListBoxCentered::s_RTTI("UIListBoxCentered", UIListBoxCentered::kClassId,
                                                             &NoRTTIFields, &UIListBoxFixed::s_RTTI);

// UIListBoxFixed::OnInit is passed over: at the default page of 5 it would build 5 + 6 = 11 rows,
// where this window needs 1 + 6 = 7.
void UIListBoxCentered::OnInit() {
  UIListBox::OnInit();
  m_Capacity = 1;
  UpdateLayout(false);
}

// The fixed version hides every row past m_Capacity, which here would leave one row of the seven.
void UIListBoxCentered::PositionPool() {
  for (int k = 0; k < GetPoolSize(); ++k) {
    UIButton* element = m_Items[static_cast<size_t>(k)];
    vec3 pos = element->GetRelativePos();
    pos.y = static_cast<float>(k) * (element->GetHeight() + static_cast<float>(m_Spacing));
    element->SetRelativePos(pos);
  }
}

void UIListBoxCentered::RotatePool(bool down) {
  if (GetPoolSize() < 2) return;
  if (down) {
    std::rotate(m_Items.begin(), m_Items.end() - 1, m_Items.end());
  } else {
    std::rotate(m_Items.begin(), m_Items.begin() + 1, m_Items.end());
  }
  PositionPool();
}

void UIListBoxCentered::LayoutItems() {
  if (m_FirstVisible != m_LastLaidOutRow && m_LastLaidOutRow >= 0) {
    // Going from record 5 to 6 gives -1: the top row goes to the bottom, and the row showing
    // record 3 moves from slot 1 to slot 0.
    const int rows = m_LastLaidOutRow - m_FirstVisible;
    Rotate(std::abs(rows), rows > 0);
    PositionPool();
  }
  m_LastLaidOutRow = m_FirstVisible;
  for (int slot = 0; slot < GetPoolSize(); ++slot) {
    UIButton* element = m_Items[static_cast<size_t>(slot)];
    // With record 0 in the middle, slots 0 to 2 come to -3 to -1 and are hidden.
    const int index = m_FirstVisible + slot - m_SideRows;
    // An emptied list shows no rows, not the last records' labels.
    if (slot <= 2 * m_SideRows && index >= 0 && index < GetCount()) {
      ShowRecord(element, index, index == m_FirstVisible);
      continue;
    }
    if (element->IsFocus()) TakeFocusBack();
    element->Hide();
  }
}

// The record count itself may be given as the first row: the window then
// shows the last record above an empty middle.
void UIListBoxCentered::SetSelected(int index, bool force) {
  if (index >= 0 && index <= GetCount()) m_FirstVisible = index;
  UIListBoxFixed::SetSelected(index, force);
  if (HasMode(kFromScrollBar)) return;
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
}

void UIListBoxCentered::Refresh(int delta) {
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
  const int slot = m_SideRows + delta + (m_FocusedRecord - m_FirstVisible);
  if (m_FocusedRecord >= 0 && slot >= 0 && slot < GetPoolSize()) return FocusPoolPosition(slot);
  auto* focus = dynamic_cast<UIButton*>(GetListFocusElement());
  if (!focus || std::find(m_Items.begin(), m_Items.end(), focus) == m_Items.end()) return;
  UnfocusItem(focus);
  SetListFocusElement(nullptr);
}

UIButton* UIListBoxCentered::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  // With a page of one, only the middle record has an item; records on the side rows answer null.
  const int offset = index - m_FirstVisible;
  return offset >= 0 && offset < m_Capacity ? GetPoolElement(m_SideRows + offset) : nullptr;
}

bool UIListBoxCentered::SetFocused(int index, bool force) {
  if (index == m_FocusedRecord && !force) return false;
  if (index < 0) return UIListBoxFixed::SetFocused(index, force);
  if (index >= GetCount()) return true;
  m_FocusedRecord = index;
  // The window is re-labelled where it stands, without turning the pool.
  m_LastLaidOutRow = m_FirstVisible;
  LayoutItems();
  const int slot = m_SideRows + index - m_FirstVisible;
  if (slot >= 0 && slot < GetPoolSize()) FocusPoolPosition(slot);
  // m_FocusedRecord is already set, so a SetFocused(index) coming back from OnSelectionChanged
  // ends at the first test.
  if (HasMode(kFocusSelects)) SetSelected(index);
  return true;
}

void UIListBoxCentered::OnMouseWheel(float delta) {
  if (!HasListFocus() || delta == 0.0f) return;
  MoveSelection(delta > 0.0f ? 1 : -1, false);
}
