/*
 * Shows any number of records through a small pool of reused buttons. m_Records holds text, data
 * and state, while m_Items holds the pool, whose position j shows record m_FirstVisible + j.
 * Changes go into the record first; LayoutItems then turns the pool to follow the page and copies
 * the records onto the rows. So m_FocusedRecord is a record index, but m_Focused is a pool
 * position. Rows only borrow a record's data, and must let go of it before ReleaseUIData.
 */
#include "ui/Widgets/Lists/UIListBoxFixed.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<UIListBoxFixed> UIListBoxFixed::s_RTTI("UIListBoxFixed", UIListBoxFixed::kClassId, &NoRTTIFields,
                                                       &UIListBox::s_RTTI);

namespace {

const std::wstring& ShownText(UIButton* element) {
  // Static because the function returns a reference, which must outlive the call when there is no
  // text to show.
  static const std::wstring kNone;
  const IUIText* text = element ? element->FindTextPresenter(0) : nullptr;
  return text ? text->GetShownText() : kNone;
}

}  // namespace

UIListBoxFixed::~UIListBoxFixed() {
  for (SRecord& record : m_Records) ReleaseUIData(record.data);
}

// ---- records ----------------------------------------------------------------------------------

int UIListBoxFixed::AddRecord(const wchar_t* text) {
  m_Records.push_back(SRecord{text ? text : L"", nullptr, false, false});
  RefreshRecords();
  // The answer is the first record with this text: after "A" and "B", adding "A" again gives 0,
  // not 2.
  const auto first = std::find_if(m_Records.begin(), m_Records.end(),
                                  [&](const SRecord& record) { return record.text == m_Records.back().text; });
  return static_cast<int>(first - m_Records.begin());
}

void UIListBoxFixed::SetRecordDisabled(int index, bool disabled) {
  if (index < 0 || index >= GetCount()) return;
  m_Records[static_cast<size_t>(index)].disabled = disabled;
  LayoutItems();
}

const UIListBoxFixed::SRecord* UIListBoxFixed::GetRecord(int index) const {
  return index >= 0 && index < GetCount() ? &m_Records[static_cast<size_t>(index)] : nullptr;
}

UIButton* UIListBoxFixed::GetPoolElement(int position) const {
  return position >= 0 && position < GetPoolSize() ? m_Items[static_cast<size_t>(position)] : nullptr;
}

IUIData* UIListBoxFixed::GetItemData(int index) const {
  const SRecord* record = GetRecord(index);
  return record ? record->data : nullptr;
}

void UIListBoxFixed::SetItemDataAt(int index, IUIData* data) {
  if (index < 0 || index >= GetCount()) return;
  IUIData* old = m_Records[static_cast<size_t>(index)].data;
  // Setting the same holder again must stop here, or the release at the end would give up data the
  // record still uses.
  if (old == data) return;
  m_Records[static_cast<size_t>(index)].data = data;
  // No row may keep the old holder once it is gone.
  UIButton* shown = GetItem(index);
  for (UIButton* element : m_Items) {
    if (element == shown) {
      element->LendData(data);
    } else if (element->GetData() == old) {
      element->LendData(nullptr);
    }
  }
  ReleaseUIData(old);
}

UIButton* UIListBoxFixed::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  // With first record 10 and a page of 5, record 12 is at position 2 and record 15 has no item. A
  // record above the page gives a negative position, which GetPoolElement turns into null.
  const int position = index - m_FirstVisible;
  return position < m_Capacity ? GetPoolElement(position) : nullptr;
}

// A row's user value names its record only while it still shows that record's text.
int UIListBoxFixed::IndexOfItem(const IUIElement* element) const {
  const auto found = std::find(m_Items.begin(), m_Items.end(), element);
  if (found == m_Items.end()) return -1;
  const int index = (*found)->GetUserValue();
  const SRecord* record = GetRecord(index);
  return record && record->text == ShownText(*found) ? index : -1;
}

bool UIListBoxFixed::IsItemEnabled(int index) const {
  const SRecord* record = GetRecord(index);
  return record && !record->disabled;
}

void UIListBoxFixed::RemoveAllItems() {
  SetFocused(-1);
  // The buttons stay in the pool for the next records; they only give back what they borrowed,
  // before the data is released below.
  for (UIButton* element : m_Items) {
    element->LendData(nullptr);
    element->Deselect();
    UnfocusItem(element);
  }
  for (SRecord& record : m_Records) ReleaseUIData(record.data);
  m_Records.clear();
  // Written directly rather than through SetSelected, so OnSelectionChanged does not run for
  // records that are already gone.
  m_Selected = -1;
  m_LastSelected = -1;
  m_LastLaidOutRow = -1;
  m_FocusedRecord = -1;
  m_FirstVisible = 0;
  m_CloneCounter = 0;
  // With no records left, this hides every row of the pool.
  LayoutItems();
  UpdateScrollBarVisibility();
}

// ---- selection and focus ----------------------------------------------------------------------

void UIListBoxFixed::OnSelectionChanged(int selected, int old) {
  if (old >= 0 && old < GetCount()) {
    m_Records[static_cast<size_t>(old)].selected = false;
    m_LastSelected = old;
    if (UIButton* element = GetItem(old)) element->Deselect();
  }
  if (selected >= 0 && selected < GetCount()) {
    // The flag is kept even when the record is off the page and has no item; ShowRecord selects
    // the row once the record scrolls into view.
    m_Records[static_cast<size_t>(selected)].selected = true;
    if (UIButton* element = GetItem(selected)) element->Select();
    if (Has(kSelectionSetsFocus) && !HasMode(kFromScrollBar)) SetFocused(selected);
  } else if (Has(kSelectionSetsFocus)) {
    SetFocused(-1);
  }
  // A forced selection of the same record renews flags and focus above, but screens are not told.
  if (selected == old) return;
  if (selected >= 0 && m_LastLaidOutRow != kNothingLaidOut) SendMessageA(kMsgSelectionChanged, GetID(), selected);
}

void UIListBoxFixed::FocusPoolPosition(int position) {
  UIButton* element = GetPoolElement(position);
  if (!element) return;
  m_Focused = position;
  // The row may already have the engine's focus, for instance after a turn of the pool; then only
  // the list's own note is brought up to date.
  if (element->IsFocus()) return SetListFocusElement(element);
  FocusItem(element);
}

bool UIListBoxFixed::SetFocused(int index, bool force) {
  if (index == m_FocusedRecord && !force) return false;
  if (index < 0) {
    if (UIButton* element = GetPoolElement(m_Focused)) UnfocusItem(element);
    SetListFocusElement(nullptr);
    m_Focused = index;
    m_FocusedRecord = -1;
    return true;
  }
  // An index past the end counts as handled, though the focus stays where it was.
  if (index >= GetCount()) return true;
  m_FocusedRecord = index;
  // The rows follow the page first, so the row focused is the one that shows the record.
  LayoutItems();
  const int position = index - m_FirstVisible;
  // With first record 10 and a page of 5, record 17 is at position 7, held to 4, and no row is
  // focused. m_FocusedRecord still says 17, so Refresh can focus its row once the page reaches it.
  m_Focused = std::clamp(position, 0, std::max(m_Capacity - 1, 0));
  if (position >= 0 && position < m_Capacity) FocusPoolPosition(position);
  if (HasMode(kFocusSelects)) SetSelected(index);
  return true;
}

void UIListBoxFixed::OnFocusSetChild(IUIElementControl* child) {
  UIListBox::OnFocusSetChild(child);
  const auto found = std::find(m_Items.begin(), m_Items.end(), child);
  const int index = IndexOfItem(child);
  if (found == m_Items.end() || index < 0) return;
  // Set after the base call, so that m_Focused ends as a pool position. A child outside the pool,
  // or a row whose text no longer matches its record, changes neither value.
  m_FocusedRecord = index;
  m_Focused = static_cast<int>(found - m_Items.begin());
}

void UIListBoxFixed::OnSelectChild(IUIElementControl* child) {
  // Select() inside ShowRecord only repaints a known state, so it goes past UIListBox, which would
  // take it for a new choice.
  if (m_bLayingOut) return UIElementStateControl::OnSelectChild(child);
  UIListBox::OnSelectChild(child);
}

// ---- the pool ---------------------------------------------------------------------------------

void UIListBoxFixed::ResizePool(int size) {
  while (GetPoolSize() > std::max(size, 0)) {
    UIButton* element = m_Items.back();
    m_Items.pop_back();
    UnfocusItem(element);
    // The button lives until the queued deletion runs, so the list must forget it and hide it now.
    if (GetListFocusElement() == element) SetListFocusElement(nullptr);
    element->Hide();
    QueueItemDeletion(element);
  }
  while (GetPoolSize() < size) {
    UIButton* element = CreateItem(kDefaultTemplate, "", nullptr);
    // Without an item the loop would never end. The pool may then be smaller than asked, which is
    // why the other loops count by GetPoolSize().
    if (!element) return;
    // Straight into the pool: the records' selection is no row's business.
    m_Items.push_back(element);
  }
}

void UIListBoxFixed::UpdateLayout(bool resizeItems) {
  ResizePool(GetPoolCapacity());
  PositionPool();
  LayoutItems();
  if (resizeItems) {
    ResizeItemsToFit();
    // Row tops are computed from row heights, which the resize has just changed.
    PositionPool();
  }
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
}

void UIListBoxFixed::PositionPool() {
  for (int k = 0; k < GetPoolSize(); ++k) {
    UIButton* element = m_Items[static_cast<size_t>(k)];
    if (k >= m_Capacity) {
      // The focus goes back to the list first, so that it is not left on a hidden row.
      if (element->IsFocus()) TakeFocusBack();
      element->Hide();
      continue;
    }
    vec3 pos = element->GetRelativePos();
    // Rows 30 high with a spacing of 5 start at 0, 35, 70 and so on.
    pos.y = static_cast<float>(k) * (element->GetHeight() + static_cast<float>(m_Spacing));
    element->SetRelativePos(pos);
    element->SetOpacityChange(k % 2 ? 100 : 75);
  }
}

void UIListBoxFixed::RotatePool(bool down) {
  if (m_Capacity < 2 || GetPoolSize() < 2) return;
  if (down) {
    std::rotate(m_Items.begin(), m_Items.end() - 1, m_Items.end());
  } else {
    std::rotate(m_Items.begin(), m_Items.begin() + 1, m_Items.end());
  }
  PositionPool();
}

// A whole turn of the pool puts every row back where it was.
void UIListBoxFixed::Rotate(int times, bool down) {
  const int size = GetPoolSize();
  // Also keeps the modulo below from dividing by zero.
  if (size == 0) return;
  for (int i = 0; i < times % size; ++i) RotatePool(down);
}

// The index must name an existing record, as it is not checked here; LayoutItems tests it before
// calling. The user value set here is what IndexOfItem later reads back.
void UIListBoxFixed::ShowRecord(UIButton* element, int index, bool selected) {
  const SRecord& record = m_Records[static_cast<size_t>(index)];
  if (ShownText(element) != record.text) element->SetTextExplicit(record.text.c_str());
  element->LendData(record.data);
  element->SetUserValue(index);
  // The earlier value is put back rather than false, so a nested call does not end the outer one's
  // layout.
  const bool layingOut = m_bLayingOut;
  m_bLayingOut = true;
  if (selected) {
    element->Select();
  } else {
    element->Deselect();
  }
  m_bLayingOut = layingOut;
  element->SetEnable(!record.disabled);
  element->Show();
}

void UIListBoxFixed::LayoutItems() {
  if (m_FirstVisible != m_LastLaidOutRow && m_LastLaidOutRow != kNothingLaidOut) {
    // Positive when the page moved up. From first record 4 to 5 it is -1: the top row goes to the
    // bottom and the row already showing record 5 moves from position 1 to 0, keeping its text.
    const int rows = m_LastLaidOutRow - m_FirstVisible;
    // A jump up past a page re-labels every row anyway.
    if (rows <= m_Capacity) Rotate(std::abs(rows), rows > 0);
    PositionPool();
  }
  m_LastLaidOutRow = m_FirstVisible;
  for (int j = 0; j < GetPoolSize(); ++j) {
    UIButton* element = m_Items[static_cast<size_t>(j)];
    const int index = m_FirstVisible + j;
    if (j < m_Capacity && index >= 0 && index < GetCount()) {
      ShowRecord(element, index, m_Records[static_cast<size_t>(index)].selected);
      // Shaded by record rather than by position as in PositionPool, so a record keeps its stripe
      // while the page scrolls.
      element->SetOpacityChange(index % 2 ? 100 : 75);
      continue;
    }
    if (element->IsFocus()) TakeFocusBack();
    element->Hide();
  }
}

void UIListBoxFixed::RefreshRecords() {
  UpdateScrollBarVisibility();
  UpdateScrollBarThumb();
  UpdateScrollBarPosition();
  PositionPool();
  LayoutItems();
}

void UIListBoxFixed::Refresh(int delta) {
  (void)delta;
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
  // The focus follows the record, not the row: with record 7 focused, moving the first record from
  // 4 to 5 takes it from position 3 to 2.
  const int position = m_FocusedRecord - m_FirstVisible;
  if (m_FocusedRecord >= 0 && position >= 0 && position < m_Capacity && position < GetPoolSize()) {
    return FocusPoolPosition(position);
  }
  auto* focus = dynamic_cast<UIButton*>(GetListFocusElement());
  // Only a pool row loses the focus when its record has left the page; another focused child, such
  // as the scroll bar, keeps it.
  if (!focus || std::find(m_Items.begin(), m_Items.end(), focus) == m_Items.end()) return;
  UnfocusItem(focus);
  SetListFocusElement(nullptr);
}

// ---- engine operations ------------------------------------------------------------------------

void UIListBoxFixed::OnInit() {
  UIListBox::OnInit();
  // A layout that loads no page of its own gets its pool at the default page.
  UpdateLayout(false);
}

std::string UIListBoxFixed::GetDebugStateText() const {
  // The labels take 45 characters and six 32-bit numbers at most 66, so 111 and the terminator
  // fit.
  char text[160];
  std::snprintf(text, sizeof text, " items=%d selected=%d focused=%d first=%d rows=%d pool=%d", GetCount(),
                m_Selected, m_FocusedRecord, m_FirstVisible, m_Capacity, GetPoolSize());
  return GetCurrentStateName() + std::string(text);
}
