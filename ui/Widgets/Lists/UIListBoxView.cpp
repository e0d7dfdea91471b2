// The list's page, scroll bar, keys, messages, focus entry and lifecycle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UISlider.h"

namespace {

constexpr int kListKeyTab = 15, kListKeyUp = 200, kListKeyDown = 208, kListKeyLeft = 203, kListKeyRight = 205;
constexpr int kListPadUp = 3850, kListPadDown = 3851, kListPadLeft = 3852, kListPadRight = 3853;
constexpr int kListPageUpKeys[] = {73, 201, 3856};
constexpr int kListPageDownKeys[] = {81, 209, 3857};
constexpr int kListLeftShift = 0x2A, kListRightShift = 0x36;
// A fraction the thumb took from a step of exactly one row may fall a hair
// short of it; the row still counts.
constexpr float kListRowFractionSlack = 1.0e-3f;

bool IsListKeyOf(int key, const int (&keys)[3]) { return std::find(std::begin(keys), std::end(keys), key) != std::end(keys); }
// Only the exact lower-case word "true" counts. A null pointer, "True" or "1" all read as false.
bool IsListFlagTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }

}  // namespace

// ---- scrolling and layout ---------------------------------------------------------------------

void UIListBox::Scroll(int delta) {
  // When all rows fit there is nowhere to scroll, so the page stays and no refresh runs.
  const int count = GetCount();
  if (m_Capacity >= count) return;
  // The largest first row that still fills the page. With 10 records and a capacity of 4 it is 6,
  // which shows rows 6 to 9.
  const int last = count - m_Capacity;
  int first = m_FirstVisible + delta;
  if (Has(kWrapping)) {
    // Wrapping goes to the opposite end however far the step overshoots. With last at 6, a step of
    // 3 from row 5 gives 8 and lands on 0, not on 1. Without wrapping the same step stops at 6.
    if (first < 0) first = last;
    if (first > last) first = 0;
  } else {
    first = std::clamp(first, 0, last);
  }
  m_FirstVisible = first;
  Refresh(0);
}

// Moves the page only as far as the selection needs, then refreshes even if the first row did not
// change. The one early exit is for a list with no selection whose page does not run past the end.
void UIListBox::KeepSelectionVisible() {
  const int last = GetCount() - m_Capacity;
  if (m_Selected < 0) {
    if (m_FirstVisible <= last) return;
    m_FirstVisible = last;
  } else if (m_Selected < m_FirstVisible || m_Selected >= m_FirstVisible + m_Capacity) {
    // A selection out of sight becomes the top row, unless that would leave empty rows below. With
    // 10 records and a capacity of 4, selecting 5 makes 5 the first row, while selecting 8 gives
    // min(8, 6) = 6.
    m_FirstVisible = std::min(m_Selected, last);
  }
  // With fewer records than rows, last is negative, so the first row is brought back to 0 before
  // anything is laid out from it.
  m_FirstVisible = std::max(m_FirstVisible, 0);
  Refresh(0);
}

// Without centring the page moves by the least amount that brings the row in: a row above becomes
// the first, a row below becomes the last.
void UIListBox::ScrollToItem(int index, bool centred) {
  if (centred) {
    // Centring scrolls to half a page above the row and then to half a page below it. For index
    // 10, capacity 5 and 30 records starting at row 0, row 8 moves the first row to 4, then row 12
    // moves it to 8, so the page 8 to 12 has row 10 in the middle. Each inner call refreshes the
    // list as well.
    ScrollToItem(std::max(index - m_Capacity / 2, 0), false);
    ScrollToItem(std::min(index + m_Capacity / 2, GetCount() - 1), false);
  }
  if (index < m_FirstVisible) {
    m_FirstVisible = index;
  } else if (index > m_FirstVisible + m_Capacity - 1) {
    m_FirstVisible = index - m_Capacity + 1;
  }
  // The inner min stops the page at the last full one. The outer max must come second, because the
  // difference is negative for a list shorter than its page.
  m_FirstVisible = std::max(std::min(m_FirstVisible, GetCount() - m_Capacity), 0);
  Refresh(0);
}

// Rows and scroll bar are both derived from the first visible row, the capacity and the count, so
// callers change those first and refresh afterwards.
void UIListBox::Refresh(int delta) {
  (void)delta;
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
}

void UIListBox::UpdateLayout(bool resizeItems) {
  if (resizeItems) ResizeItemsToFit();
  Refresh(0);
}

void UIListBox::SetCapacity(int rows, bool resizeItems) {
  // A page has at least one row. ResizeItemsToFit divides by the capacity and relies on this.
  m_Capacity = std::max(rows, 1);
  UpdateLayout(resizeItems);
}

// Tries the given element, then the first row, then the template. An answer of -1 means there was
// nothing to measure, and callers must test for it before dividing.
float UIListBox::RowHeight(const char* templateName, IUIElement* element) const {
  if (element) return element->GetHeight();
  if (const UIButton* first = GetItem(0)) return first->GetHeight();
  auto* templ = dynamic_cast<UIButton*>(const_cast<UIListBox*>(this)->FindElement(templateName, true));
  return templ ? templ->GetHeight() : -1.0f;
}

void UIListBox::SetCapacityFromHeight(float height) {
  if (!m_ItemGroup) return;
  const float row = RowHeight(kDefaultTemplate, nullptr);
  // A row of no height with no spacing fits any number of rows: keep the page.
  if (row < 0.0f || row + static_cast<float>(m_Spacing) <= 0.0f) return;
  // The division rounds down, and each row is charged its spacing, the last one included. A height
  // of 110 with rows of 22 and a spacing of 3 gives 110 / 25, so 4 rows. A result of 0 is raised
  // to 1 by SetCapacity.
  SetCapacity(static_cast<int>(height / (row + static_cast<float>(m_Spacing))), false);
}

void UIListBox::FitCapacityToElement(IUIElement* element) {
  if (!m_ItemGroup || !element) return;
  const float row = element->GetHeight();
  // Row height and spacing together are the divisor below, so a sum of zero or less leaves the
  // capacity as it is.
  if (row + static_cast<float>(m_Spacing) <= 0.0f) return;
  SetCapacity(static_cast<int>(m_ItemGroup->GetHeight() / (row + static_cast<float>(m_Spacing))), false);
}

void UIListBox::FitCapacityToTemplate(const char* templateName) {
  if (!m_ItemGroup) return;
  // A null or empty name means the default template. The template is measured only while the list
  // has no first row, since RowHeight prefers an existing row.
  const float row = RowHeight(templateName && *templateName ? templateName : kDefaultTemplate, nullptr);
  if (row < 0.0f || row + static_cast<float>(m_Spacing) <= 0.0f) return;
  SetCapacity(static_cast<int>(m_ItemGroup->GetHeight() / (row + static_cast<float>(m_Spacing))), false);
}

// Uses the count as an index range into m_Items, so there must be an element for each counted row.
// A list that counts records instead, as UIListBoxFixed does, has to override this.
void UIListBox::LayoutItems() {
  if (m_Items.empty()) return;
  int row = 0;
  for (int i = 0; i < GetCount(); ++i) {
    UIButton* item = m_Items[static_cast<size_t>(i)];
    if (i < m_FirstVisible || i >= m_FirstVisible + m_Capacity) {
      // A hidden row takes no keys: the list holds the focus for it.
      if (item->IsFocus()) TakeFocusBack();
      item->Hide();
      continue;
    }
    item->Show();
    vec3 pos = item->GetRelativePos();
    // The position depends on the place in the page, not on the index. With first row 3, height 20
    // and spacing 2, item 5 is the third row shown and gets y = 2 * 22 = 44.
    pos.y = static_cast<float>(row++) * (item->GetHeight() + static_cast<float>(m_Spacing));
    item->SetRelativePos(pos);
    // The shade alternates by index, so a row keeps its shade while the page scrolls under it.
    item->SetOpacityChange(i % 2 ? 100 : 75);
  }
  FocusRowInSight();
}

void UIListBox::ReadLayoutDummies() {
  // The spacing is taken before the group is checked, so it is read even when there is no item
  // group.
  if (IUIElement* spacing = FindElement("SpacingDummy", false)) m_Spacing = static_cast<int>(spacing->GetHeight());
  if (!m_ItemGroup) return;
  if (auto* dummy = dynamic_cast<IUIGroup*>(FindElement("ItemGroup", false))) {
    m_ItemGroup->SetRelativePos(dummy->GetRelativePos());
    m_ItemGroup->SetOpacity(dummy->GetOpacity());
    m_ItemGroup->SetSize(dummy->GetSize());
  } else {
    // With no dummy to copy, the group covers the whole list at full opacity.
    m_ItemGroup->SetRelativePos(vec3(0.0f, 0.0f, 0.0f));
    m_ItemGroup->SetOpacity(1.0f);
    m_ItemGroup->SetSize(GetSize());
  }
  m_ItemGroup->SetAllowJumpsFromParents(false, false);
}

void UIListBox::ResizeItemsToFit() {
  if (!m_ItemGroup) return;
  const float capacity = static_cast<float>(m_Capacity);
  // Solves capacity * (height + spacing) = group height for the row height. A group of 100 with 4
  // rows and a spacing of 5 gives (100 - 20) / 4 = 20.
  const float height = (m_ItemGroup->GetHeight() - capacity * static_cast<float>(m_Spacing)) / capacity;
  auto fit = [height](UIButton* button) {
    const vec3 size = button->GetSize();
    button->SetSize(vec3(size.x, height, size.z));
  };
  for (UIButton* item : m_Items) fit(item);
  // The template gets the same height, so RowHeight gives a matching answer when the list has no
  // rows.
  if (auto* templ = dynamic_cast<UIButton*>(FindElement(kDefaultTemplate, false))) fit(templ);
}

// Needs a valid m_ItemGroup; SetSize checks it before calling.
void UIListBox::ScaleItemGroup(const vec3& from, const vec3& to) {
  // An axis whose old size is zero has no ratio, so it keeps a factor of 1 instead of dividing by
  // zero. Growing from 200 to 300 gives 1.5.
  const float sx = from.x != 0.0f ? to.x / from.x : 1.0f;
  const float sy = from.y != 0.0f ? to.y / from.y : 1.0f;
  const float sz = from.z != 0.0f ? to.z / from.z : 1.0f;
  auto scale = [&](IUIElement* element) {
    const vec3 size = element->GetSize();
    const vec3 pos = element->GetRelativePos();
    element->SetSize(vec3(size.x * sx, size.y * sy, size.z * sz));
    element->SetRelativePos(vec3(pos.x * sx, pos.y * sy, pos.z * sz));
  };
  scale(m_ItemGroup);
  // Walks a copy of the child list, so a change to the group's children during the resizing cannot
  // upset the loop.
  for (IUIElement* child : std::vector<IUIElement*>(m_ItemGroup->GetChildren())) scale(child);
}

void UIListBox::SetSize(const vec3& size) {
  // The layout sizes the list before it is built: then there is nothing to follow.
  if (!m_ItemGroup) return IUIElement::SetSize(size);
  // This must run before the base class stores the new size, because GetSize still has to answer
  // the old one. ReadLayoutDummies then sets the group's own size and position again, reading the
  // new list size if there is no dummy, so the scaling matters for the rows inside.
  ScaleItemGroup(GetSize(), size);
  IUIElement::SetSize(size);
  ReadLayoutDummies();
  Refresh(0);
}

// ---- scroll bar -------------------------------------------------------------------------------

void UIListBox::UpdateScrollBarPosition() {
  if (!m_pScrollBar || !m_pScrollBar->IsVisible()) return;
  const int extra = GetCount() - m_Capacity;
  // The first row as a share of the rows that can be scrolled away: first row 3 with 10 records
  // and a capacity of 4 gives 3 / 6 = 0.5. OnScrollBarMoved does the reverse.
  m_pScrollBar->SetPosition(extra > 0 ? static_cast<float>(m_FirstVisible) / static_cast<float>(extra) : 0.0f);
}

void UIListBox::UpdateScrollBarThumb() {
  if (m_pScrollBar && GetCount() > 0) {
    const int extra = GetCount() - m_Capacity;
    // These values stand when every row fits: the thumb fills the bar and neither kind of jump
    // moves it.
    float length = 1.0f;
    float button = 0.0f;
    float bar = 0.0f;
    if (extra >= 1) {
      const float rows = static_cast<float>(extra);
      // One press of a bar button moves one row, as a fraction of the scrollable rows.
      button = 1.0f / rows;
      // A third of the bar, but never less than two rows.
      bar = std::min(1.0f, std::max(2.0f, rows / 3.0f) / rows);
      // The thumb shows the page's share of the list, 4 of 10 being 0.4. The floor keeps it from
      // vanishing in long lists: 4 of 1000 would be 0.004 and becomes 0.01.
      length = std::max(0.01f, static_cast<float>(m_Capacity) / static_cast<float>(GetCount()));
    }
    if (UISlidingButton* thumb = m_pScrollBar->GetThumb()) {
      if (m_pScrollBar->IsVertical()) {
        thumb->SetLengthY(length);
      } else {
        thumb->SetLengthX(length);
      }
    }
    m_pScrollBar->SetButtonJumpAmount(button);
    m_pScrollBar->SetBarJumpAmount(bar);
  }
  // Runs for an empty list too, where the thumb and the jumps above are left as they were.
  UpdateScrollBarVisibility();
}

// Needs a valid m_pScrollBar. In enable mode the bar is only switched on or off and its visibility
// is left alone.
void UIListBox::SetScrollBarNeeded(bool needed) {
  m_pScrollBar->SetEnable(needed);
  if (!Has(kScrollBarEnableMode)) m_pScrollBar->SetVisible(needed);
}

void UIListBox::UpdateScrollBarVisibility() {
  if (!m_pScrollBar) return;
  SetScrollBarNeeded(Has(kAutoScrollBar) && GetCount() > m_Capacity);
}

void UIListBox::ShowScrollBar(bool show) {
  m_Behaviour &= ~kAutoScrollBar;
  if (!m_pScrollBar) return;
  if (Has(kScrollBarEnableMode)) {
    m_pScrollBar->SetEnable(show);
  } else {
    m_pScrollBar->SetVisible(show);
  }
  m_bScrollBarShown = show;
}

void UIListBox::OnScrollBarMoved() {
  // The flag is up only while the move is being laid out, and is taken down again at the end.
  m_ModeFlags |= kFromScrollBar;
  UISlidingButton* thumb = m_pScrollBar ? m_pScrollBar->GetThumb() : nullptr;
  const float fraction = !thumb ? 0.0f : m_pScrollBar->IsVertical() ? thumb->GetLogicY() : thumb->GetLogicX();
  const int extra = GetCount() - m_Capacity;
  // With 7 scrollable rows and a fraction of 0.4285 the product is 2.9995, which would cut down to
  // row 2; the slack lifts it to 3.0005 and row 3.
  m_FirstVisible = extra > 0 ? static_cast<int>(static_cast<float>(extra) * fraction + kListRowFractionSlack) : 0;
  // The upper bound is kept at zero or more because std::clamp needs its bounds in order, and
  // extra is negative for a short list.
  m_FirstVisible = std::clamp(m_FirstVisible, 0, std::max(extra, 0));
  // Lays out the rows without a full Refresh, so the bar that caused the move does not have its
  // position written back to it.
  LayoutItems();
  m_ModeFlags &= static_cast<uint8_t>(~kFromScrollBar);
}

bool UIListBox::ScrollBarContains(const IUIElement* element) const {
  // Climbs the parents, so the thumb or anything else inside the bar counts as the bar. A null
  // element gives false.
  for (const IUIElement* up = element; up && m_pScrollBar; up = up->GetParent()) {
    if (up == m_pScrollBar) return true;
  }
  return false;
}

// ---- keys and messages ------------------------------------------------------------------------

void UIListBox::OnMouseWheel(float delta) {
  if (!HasListFocus() || delta == 0.0f) return;
  // Only the sign of the wheel counts: any movement is one row, and positive values go down the
  // list.
  Scroll(delta > 0.0f ? 1 : -1);
}

// Answers true when the key was used for paging. Other keys, switched-off page keys and a focus
// inside the scroll bar give false, which lets the caller go on with the key.
bool UIListBox::HandlePageKey(int key) {
  const bool up = IsListKeyOf(key, kListPageUpKeys);
  if (!m_bPageKeysEnabled || (!up && !IsListKeyOf(key, kListPageDownKeys))) return false;
  if (ScrollBarContains(GetListFocusElement())) return false;
  // Paging carries the selection along if the list moves its selection and has one; otherwise only
  // the focus moves.
  if (Has(kMoveSelection) && m_Selected >= 0) {
    up ? SelectPageUp() : SelectPageDown();
  } else {
    up ? FocusPageUp() : FocusPageDown();
  }
  return true;
}

// Page keys come first, then the focused row, and only a key that neither takes is turned into a
// navigation message.
bool UIListBox::OnKeyPressed(int key, wchar_t character) {
  if (HandlePageKey(key)) return false;
  IUIElementControl* focus = GetListFocusElement();
  // A disabled selected row does not get the key. The list then handles it through the messages
  // below.
  if (GetCount() > 0 && (m_Selected < 0 || IsItemEnabled(m_Selected)) && focus && focus->IsActuallyVisible()) {
    // The list holds the engine's focus for its row: the row takes it back
    // and hears the key as its own.
    if (focus == this) return false;
    if (auto* item = dynamic_cast<UIButton*>(focus); item && IndexOfItem(item) >= 0) FocusItem(item);
    return focus->OnKeyPressed(key, character);
  }
  int message = 0;
  if (key == kListKeyTab) {
    // If the tools service is absent, Shift counts as released and Tab steps forward.
    const bool shift = g_pTools && (g_pTools->IsKeyDown(kListLeftShift) || g_pTools->IsKeyDown(kListRightShift));
    message = shift ? 8 : 7;
  } else if (key == kListKeyUp || key == kListPadUp) {
    // With no row focused, Up enters at the last row and Down at the first, and no message is sent
    // for that press.
    if (m_Focused < 0 && GetCount() > 0) return SetFocused(GetCount() - 1), false;
    message = 3;
  } else if (key == kListKeyDown || key == kListPadDown) {
    if (m_Focused < 0 && GetCount() > 0) return SetFocused(0), false;
    message = 4;
  } else if (key == kListKeyLeft || key == kListPadLeft) {
    message = 5;
  } else if (key == kListKeyRight || key == kListPadRight) {
    message = 6;
  }
  // ProcessMessage treats 3 and 4 as a step up or down and 7 and 8 as a step forward or back
  // within the page; it leaves 5 and 6 to the general navigation. Zero means the key has no
  // meaning here.
  if (message) SendMessageA(message, GetID(), key);
  return false;
}

// While a row holds the engine's focus the page keys, which a row ignores,
// still page the list.
bool UIListBox::OnKeyPressedUnfocused(int key, wchar_t character) {
  (void)character;
  // When the list itself has the focus, OnKeyPressed handles the page keys, so leaving here keeps
  // one press from paging twice.
  if (IsFocus() || !HasListFocus()) return false;
  HandlePageKey(key);
  return false;
}

bool UIListBox::StepMessage(int type) {
  const bool up = type == 3;
  const bool selection = Has(kMoveSelection) && m_Selected >= 0;
  // GetFocused is virtual and may count records rather than elements, as in UIListBoxFixed, which
  // keeps it comparable with GetCount below.
  const int current = selection ? m_Selected : GetFocused();
  // At the end of a list that does not wrap, false passes the message on to the general
  // navigation. With 10 records, a step down from 9 stops here.
  if (!Has(kWrapping) && current == (up ? 0 : GetCount() - 1)) return false;
  if (selection) return up ? SelectPrevious() : SelectNext();
  return up ? FocusUp() : FocusDown();
}

// Steps only while there is a row left on the visible page in that direction, and ignores
// wrapping. With first row 2 and capacity 4, a forward step is refused at row 5 and a backward one
// at row 2, and ProcessMessage then hands the message to the general navigation.
bool UIListBox::StepInsidePage(int type) {
  const bool selection = Has(kMoveSelection) && m_Selected >= 0;
  const int current = selection ? m_Selected : GetFocused();
  if (type == 7) {
    if (current >= m_FirstVisible + m_Capacity - 1 || current >= GetCount() - 1) return false;
    return selection ? SelectNext() : FocusDown();
  }
  if (current <= m_FirstVisible) return false;
  return selection ? SelectPrevious() : FocusUp();
}

bool UIListBox::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[UIListBox::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  switch (message->type) {
    case 3: case 4:
      if (StepMessage(message->type)) return true;
      break;
    case 7: case 8:
      if (StepInsidePage(message->type)) return true;
      break;
    case 11: case 12:
      // These two types end here and do not reach the general navigation.
      return false;
    case kMsgScrollBarMoved:
      OnScrollBarMoved();
      break;
    default:
      break;
  }
  return ProcessNavigationMessage(message);
}

// ---- focus ------------------------------------------------------------------------------------

void UIListBox::OnFocusSet(int reason) {
  UIElementStateControl::OnFocusSet(reason);
  // While the list takes the focus back on behalf of a row, the entry rules below must not choose
  // another one.
  if (m_bTakingFocusBack) return;
  const int count = GetCount();
  // A list with a selection is entered at that selection unless the mode asks for the visible
  // edge.
  const bool edge = HasMode(kEnterAtVisibleEdge) || m_Selected < 0;
  const bool canScroll = (m_pScrollBar && m_pScrollBar->IsVisible()) || count > m_Capacity;
  int target = m_Selected;
  if (edge && (reason == 1 || reason == 6)) {
    // Reasons 1 and 6 enter at the bottom, and 2, 5 and 8 at the top. With first row 3 and
    // capacity 4 the bottom is row 6. The min covers a visible bar on a short list: with 2
    // records, min(3, 1) gives row 1.
    target = canScroll ? std::min(m_FirstVisible + m_Capacity - 1, count - 1) : count - 1;
  } else if (edge && (reason == 2 || reason == 5 || reason == 8)) {
    target = canScroll ? m_FirstVisible : 0;
  }
  // An empty list fails this test for every target, so no row is focused.
  if (target >= 0 && target < count) {
    SetFocused(target, true);
    if (Has(kMoveSelection)) SetSelected(target);
    // The disabled row is focused first, so that the move has a place to start from.
    if (!IsItemEnabled(target)) Has(kMoveSelection) ? MoveSelection(-1, true) : MoveFocus(-1, true);
  }
  // Brings back the selection that OnFocusClear put aside, unless the entry above has already made
  // one.
  if (Has(kLooseSelectionOnFocusClear) && m_Selected < 0 && m_LastSelected >= 0) SetSelected(m_LastSelected);
  Refresh(0);
}

void UIListBox::OnFocusClear(int reason) {
  UIElementStateControl::OnFocusClear(reason);
  // The focus went to a row of the list: the list keeps it in the player's eyes.
  if (HasListFocus() || !Has(kLooseSelectionOnFocusClear)) return;
  const int selected = m_Selected;
  // The old selection is copied before this call and stored after it, so nothing SetSelected does
  // can replace the value that OnFocusSet restores. If nothing was selected, -1 is stored and
  // nothing is restored.
  SetSelected(-1);
  m_LastSelected = selected;
}

void UIListBox::OnFocusSetChild(IUIElementControl* child) {
  if (const int index = IndexOfItem(child); index >= 0) {
    m_Focused = index;
    SetListFocusElement(child);
  } else if (ScrollBarContains(child)) {
    SetListFocusElement(m_pScrollBar);
    if (GetCount() == 0) {
      CrashLog("[%s] Scrollbar has focus, when empty list.\n", "UIListBox::OnFocusSetChild");
    } else {
      // Left from the bar leads to the selected row, or to the first row if there is no selection.
      // The empty list is handled above, since it has no row to connect to.
      m_pScrollBar->SetNewNavigationConnection(engine::ui::kNavLeft, GetItem(std::max(m_Selected, 0)));
    }
  }
  UIElementStateControl::OnFocusSetChild(child);
}

void UIListBox::OnSelectChild(IUIElementControl* child) {
  if (const int index = IndexOfItem(child); index >= 0) SetSelected(index);
  UIElementStateControl::OnSelectChild(child);
}

// ---- lifecycle, properties and the saved record -----------------------------------------------

void UIListBox::OnInit() {
  UIElementStateControl::OnInit();
  // The old row is unfocused before the pointer to it is cleared on the next line.
  UnfocusItem(dynamic_cast<UIButton*>(GetListFocusElement()));
  SetListFocusElement(nullptr);
  m_FirstVisible = 0;
  m_Selected = -1;
  m_Items.clear();
  m_pScrollBar = dynamic_cast<UISlider*>(FindElement("LBScrollBar", true));
  if (!m_pScrollBar) CrashLog("[UIListBox::Initialize] %s : visual don't have ScrollBarGroup!\n", GetDebugId().c_str());
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
  // The name is built from the list's id, so a group that already exists under it is reused and a
  // new one is made only if none is found.
  const std::string groupName = std::string(GetId()) + "_ItemGroup";
  m_ItemGroup = dynamic_cast<IUIGroup*>(FindElement(groupName.c_str(), true));
  if (!m_ItemGroup) {
    m_ItemGroup = dynamic_cast<IUIGroup*>(CreateObject(IUIGroup::GetNativeClass(), true, groupName.c_str()));
    if (m_ItemGroup) m_ItemGroup->AttachToElement(this);
  }
  // Has to follow the creation of the group, which takes its place and size from the dummies.
  ReadLayoutDummies();
  // LoadObjectFields only notes the capacity, and it takes effect here once the group exists. A
  // negative value means none was noted.
  if (m_PendingCapacity >= 0) SetCapacity(m_PendingCapacity, false);
  // The page keys reach the list while one of its rows holds the focus.
  SetUnfocusedInput(true);
}

void UIListBox::PrepareForSave() {
  RemoveAllItems();
  ExecuteOperation();
}

bool UIListBox::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  // The base class is asked first, so a name it accepts never reaches the list's own table.
  if (UIElementStateControl::SetObjectProperty(name, value)) return true;
  static constexpr struct {
    const char* name;
    uint32_t bit;
  } kBits[] = {{"Wrapping", kWrapping},
               {"AutoScrollBar", kAutoScrollBar},
               {"MoveSelection", kMoveSelection},
               {"LooseSelectionOnFocusClear", kLooseSelectionOnFocusClear},
               {"SelectionSetsFocus", kSelectionSetsFocus}};
  for (const auto& entry : kBits) {
    if (std::strcmp(name, entry.name) != 0) continue;
    // Any value other than "true" clears the bit, so an unknown word switches the behaviour off
    // instead of leaving it unchanged.
    m_Behaviour = IsListFlagTrue(value) ? (m_Behaviour | entry.bit) : (m_Behaviour & ~entry.bit);
    return true;
  }
  if (std::strcmp(name, "ItemsCanFocus") != 0) return false;
  SetItemsCanFocus(IsListFlagTrue(value));
  return true;
}

void UIListBox::SetObjectProperties(const IUIElement* source) {
  if (const auto* list = dynamic_cast<const UIListBox*>(source)) {
    SetCapacity(list->m_Capacity, false);
    // Wrapping and the scroll bar's enable mode are not in this mask, so the list keeps its own
    // setting for both.
    constexpr uint32_t kCopied = kAutoScrollBar | kLooseSelectionOnFocusClear | kMoveSelection | kSelectionSetsFocus;
    m_Behaviour = (m_Behaviour & ~kCopied) | (list->m_Behaviour & kCopied);
  }
  // Any state control can supply these two settings, even one that is not a list. A null source
  // fails both casts and changes nothing.
  if (const auto* control = dynamic_cast<const UIElementStateControl*>(source)) {
    SetFocusSetSelection(control->IsFocusSetSelection());
    SetMouseSetsFocus(control->IsMouseSetsFocus());
  }
}

std::string UIListBox::GetDebugStateText() const {
  // Five integers of at most 11 characters and 39 characters of labels need 94, so the text fits.
  char text[128];
  std::snprintf(text, sizeof text, " items=%d selected=%d focused=%d first=%d rows=%d", GetCount(), m_Selected,
                m_Focused, m_FirstVisible, m_Capacity);
  return GetCurrentStateName() + std::string(text);
}

namespace {

// The unnamed word of the record: mode bits and the items' focus flag.
constexpr struct {
  // Pairs each bit of the saved word with its mode flag. The two run in opposite order, and flags
  // absent from the table are not saved.
  int wordBit;
  uint8_t modeBit;
} kListModeWord[] = {{6, 0x01}, {5, 0x02}, {4, 0x04}, {3, 0x08}, {2, 0x20}, {1, 0x40}};

}  // namespace

// LoadObjectFields reads these values by position, without names, so both methods must keep the
// same order.
void UIListBox::SaveObjectFields(IUIBinaryStream& stream) const {
  UIElementStateControl::SaveObjectFields(stream);
  stream.SaveInt("m_Behaviour", static_cast<int32_t>(m_Behaviour));
  uint32_t word = m_bItemsCanFocus ? 1u : 0u;
  // Bit 0 already holds the items' focus flag. With that set and mode flags 0x03, bits 6 and 5 are
  // added, giving 64 + 32 + 1 = 97.
  for (const auto& entry : kListModeWord) word |= (m_ModeFlags & entry.modeBit) ? 1u << entry.wordBit : 0u;
  stream.SaveInt("", static_cast<int32_t>(word));
  stream.SaveInt("m_LastSelected", m_LastSelected);
  stream.SaveInt("m_Capacity", m_Capacity);
  stream.SaveInt("m_Spacing", m_Spacing);
  stream.SaveInt("m_Selected", m_Selected);
  stream.SaveInt("m_Focused", m_Focused);
  stream.SaveInt("m_FirstVisible", m_FirstVisible);
}

void UIListBox::LoadObjectFields(IUIBinaryStream& stream) {
  UIElementStateControl::LoadObjectFields(stream);
  m_Behaviour = static_cast<uint32_t>(stream.LoadInt(static_cast<int32_t>(m_Behaviour)));
  const auto word = static_cast<uint32_t>(stream.LoadInt(-1));
  // All bits set is the fallback given to LoadInt. A saved word uses only bits 0 to 6, so it
  // cannot be mistaken for it, and the current modes stay when the fallback comes back.
  if (word != 0xFFFFFFFFu) {
    for (const auto& entry : kListModeWord) {
      // These two modes go through their setters below, so the bare flags are not touched here.
      if (entry.modeBit == kFocusSelects || entry.modeBit == kPressSelects) continue;
      m_ModeFlags = (word >> entry.wordBit) & 1u ? (m_ModeFlags | entry.modeBit)
                                                  : static_cast<uint8_t>(m_ModeFlags & ~entry.modeBit);
    }
    // These three reach the rows too.
    SetFocusSetsSelection((word >> 4) & 1u);
    SetSelectOnPress((word >> 3) & 1u);
    SetItemsCanFocus(word & 1u);
  }
  m_LastSelected = stream.LoadInt(m_LastSelected);
  const int capacity = stream.LoadInt(m_Capacity);
  // Limited to what the small field can hold: 300 becomes 127, and anything below -1 becomes -1,
  // which OnInit reads as no capacity to apply.
  m_PendingCapacity = static_cast<int8_t>(std::clamp(capacity, -1, 127));
  m_Spacing = stream.LoadInt(m_Spacing);
  m_Selected = stream.LoadInt(m_Selected);
  m_Focused = stream.LoadInt(m_Focused);
  m_FirstVisible = stream.LoadInt(m_FirstVisible);
}
