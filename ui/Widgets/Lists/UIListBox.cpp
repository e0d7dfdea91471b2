/*
 * Keeps an ordered list of button rows and runs a selection, a focus and a page of visible rows
 * over it. New rows are cloned from a template and put into m_Items, after which OnItemsChanged
 * adjusts the selection and focus indices and lays the page out. Selection and focus are separate,
 * negative for none, and flags can make either follow the other. The focus row is also remembered
 * by object id, and gets the engine's focus only while the list has it. Removed rows are destroyed
 * later, in ExecuteOperation at the frame's end.
 */
#include "ui/Widgets/Lists/UIListBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Controls/UISlider.h"

CRTTIGameScript<UIListBox> UIListBox::s_RTTI("UIListBox", UIListBox::kClassId, &NoRTTIFields,
                                             &UIElementStateControl::s_RTTI);
const CRTTIVoidMethod g_UIListBoxExecuteOperationMethod(&UIListBox::s_RTTI, "ExecuteOperation",
                                                        &ScriptMethod<UIListBox, &UIListBox::ExecuteOperation>);

const char* const UIListBox::kDefaultTemplate = "ButtonDummy";
const char* const UIListBox::kServerListTemplate = "ListButtonV4_ServerList";
const char* const UIListBox::kLeaderboardTemplate = "LeaderboardButton";
const char* const UIListBox::kProfileTemplate = "ListButtonV6_Profile";

namespace {

constexpr const char* kListNumberedOptionTemplate = "OptionTextDummy_Short";
constexpr int kListDeleteOperation = 1;
// Rows the list focuses itself arrive as a step down would: the row plays
// its focus sound, which a direct focus never does.
constexpr int kListItemFocusReason = engine::ui::kFocusDown;
// Caps the option column at a share of the row's width; the margin below is a share of the
// screen's width instead.
constexpr float kListOptionColumnShare = 0.4f;
constexpr float kListOptionColumnMargin = 0.05f;

}  // namespace

// Asks for the control parent and does not look into m_Items; IndexOfItem tells whether a row is
// in the list.
bool UIListBox::IsListItem(const IUIElement* element) const {
  return element && element->GetControlParent() == this;
}

// ---- items ------------------------------------------------------------------------------------

UIButton* UIListBox::AddItem(const char* templateName, const char* textKey, IUIData* data) {
  std::string name = templateName ? templateName : "";
  // Ten numbered short-option templates take the rows in turn; a list with
  // the one unnumbered template clones that for every row.
  if (name == kListNumberedOptionTemplate) {
    // With no rows yet the suffix is 1, with nine it is 10, and with ten it starts again at 1.
    const std::string numbered = name + std::to_string(GetCount() % 10 + 1);
    // The numbered name also wins when neither template exists; CreateItem then falls back to its
    // default button.
    if (FindElement(numbered.c_str(), true) || !FindElement(name.c_str(), true)) name = numbered;
  }
  UIButton* item = CreateItem(name.c_str(), textKey, data);
  if (!item) return nullptr;
  InsertItem(item, 1, 0);
  return item;
}

UIButton* UIListBox::AddTextItem(const wchar_t* text, IUIData* data, const char* templateName) {
  UIButton* item = AddItem(templateName, "", data);
  if (item) item->SetTextExplicit(text);
  return item;
}

int UIListBox::InsertTextItem(const wchar_t* text, IUIData* data, int position, const char* templateName) {
  UIButton* item = CreateItem(templateName, "", data);
  const int index = InsertItem(item, 2, position);
  // A row that could not be created gives index -1, for which GetItem answers null, so the failure
  // passes through to the caller as -1.
  if (UIButton* inserted = GetItem(index)) inserted->SetTextExplicit(text);
  return index;
}

UIButton* UIListBox::CreateItem(const char* templateName, const char* textKey, IUIData* data) {
  UIButton* templ = FindTemplate(templateName);
  // A template that is not found is replaced by a plain default button, but one that is found and
  // fails to clone gives no row at all.
  UIButton* item = templ ? CloneTemplate(templ) : CreateDefaultItem();
  if (!item) return nullptr;
  item->SetData(data);
  item->SetText(textKey ? textKey : "");
  // A new row copies the list's present modes; the two mode setters bring existing rows up to
  // date.
  item->SetFocusSetSelection(HasMode(kFocusSelects));
  item->SetPressSelects(HasMode(kPressSelects));
  return item;
}

UIButton* UIListBox::FindTemplate(const char* name) {
  IUIElement* found = name && *name ? FindElement(name, true) : nullptr;
  if (!found) return nullptr;
  // Hidden at each lookup, even if it proves not to be a button, so that the original does not
  // show among its copies.
  found->Hide();
  return dynamic_cast<UIButton*>(found);
}

UIButton* UIListBox::CloneTemplate(UIButton* templ) {
  if (!templ || !m_ItemGroup) return nullptr;
  IUIElement* copy = templ->Clone(m_ItemGroup);
  auto* item = dynamic_cast<UIButton*>(copy);
  if (!item) {
    // A copy that is no button is in no list yet, so it can be destroyed at once without going
    // through the queue.
    if (copy) copy->DeleteThisRecursive();
    return nullptr;
  }
  item->SetCanFocus(m_bItemsCanFocus);
  // The counter is not lowered when a row is removed, unlike the row count, so ids do not repeat:
  // after two clones and one removal the next suffix is 2, not 1.
  item->SetId((std::string(templ->GetId()) + GetId() + "_" + std::to_string(m_CloneCounter++)).c_str());
  vec3 pos = templ->GetRelativePos();
  // Places the row below those already there: with two rows, spacing 4 and height 30 it starts 68
  // under the template.
  pos.y += static_cast<float>(GetCount()) * (static_cast<float>(m_Spacing) + item->GetHeight());
  item->SetRelativePos(pos);
  return item;
}

UIButton* UIListBox::CreateDefaultItem() {
  if (!m_ItemGroup) return nullptr;
  const std::string name = "UnknownDummy_" + std::to_string(GetCount());
  auto* item = dynamic_cast<UIButton*>(CreateObject(&UIButton::s_RTTI, true, name.c_str()));
  if (!item) return nullptr;
  item->AttachToElement(m_ItemGroup);
  const float spacing = static_cast<float>(m_Spacing);
  // Divides the group's height among the rows of a page: 300 high, capacity 10 and spacing 2 give
  // rows of 28. The max keeps a capacity of 0 from dividing by zero.
  item->SetSize(m_ItemGroup->GetWidth() - 2.0f * spacing,
                m_ItemGroup->GetHeight() / static_cast<float>(std::max(m_Capacity, 1)) - spacing);
  item->SetRelativePos(vec3(0.0f, 0.0f, 0.0f));
  item->OnInit();
  item->SetTextExplicit(L"test");
  return item;
}

int UIListBox::InsertItem(UIButton* item, int mode, int position) {
  if (!item) return -1;
  int index = GetCount();
  // Mode 0 inserts at the front, mode 2 at the given position, and other modes append. A position
  // out of range goes to the nearer end: in a list of five, 9 gives 5 and -3 gives 0.
  if (mode == 0 || (mode == 2 && position <= 0)) {
    index = 0;
  } else if (mode == 2 && position < GetCount()) {
    index = position;
  }
  if (m_bItemsKeepTextScale) {
    if (IUIText* text = item->FindTextPresenter(0)) text->SetScaleToResolution(false);
  }
  // The row must be in the vector before OnItemsChanged runs, since that looks rows up by index.
  m_Items.insert(m_Items.begin() + index, item);
  OnItemsChanged(index, true);
  if (m_bNotifyItemsOnInsert) item->RefreshContent();
  return index;
}

UIButton* UIListBox::RemoveItem(int index, bool deleteItem) {
  UIButton* item = GetItem(index);
  if (!item) return nullptr;
  // Done while the row is still listed, so the engine's focus is not left on a button about to go.
  UnfocusItem(item);
  // A page that reaches the end moves up one row to stay full: with ten rows, capacity 4 and first
  // row 6 it moves to 5, and the nine rows left fill it with 5 to 8.
  if (m_FirstVisible + m_Capacity >= GetCount()) m_FirstVisible = std::max(0, m_FirstVisible - 1);
  m_Items.erase(m_Items.begin() + index);
  OnItemsChanged(index, false);
  KeepSelectionVisible();
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
  // The caller gets the row back without its being detached here; detaching it from its parent is
  // up to the caller.
  if (!deleteItem) return item;
  QueueItemDeletion(item);
  return nullptr;
}

void UIListBox::SetItemCount(int count) {
  count = std::max(count, 0);
  while (GetCount() > count) RemoveItem(GetCount() - 1, true);
  while (GetCount() < count) {
    // A row that cannot be created ends the filling, because the count would never be reached and
    // the loop would not stop.
    if (!AddItem(kDefaultTemplate, "", nullptr)) return;
  }
}

void UIListBox::RemoveAllItems() {
  SetFocused(-1);
  for (UIButton* item : m_Items) {
    // SetFocused(-1) returns early when the index is already -1, so an element that is still
    // remembered is dropped here.
    if (GetListFocusElement() == item) SetListFocusElement(nullptr);
    QueueItemDeletion(item);
  }
  m_Items.clear();
  // Written directly and not through SetSelected, so clearing the list sends no selection message.
  m_Selected = -1;
  m_LastSelected = -1;
  m_FirstVisible = 0;
  m_CloneCounter = 0;
  UpdateScrollBarVisibility();
}

void UIListBox::QueueItemDeletion(IUIElement* element) {
  if (!element) return;
  // Only the id is queued, so a row destroyed by other means before the frame ends leaves no stale
  // pointer.
  m_Deferred.push_back({kListDeleteOperation, element->GetID()});
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIListBoxExecuteOperationMethod));
}

void UIListBox::ExecuteOperation() {
  std::vector<SDeferred> pending;
  // Swapped out first, because deleting a row could queue more records and so change the vector
  // during the walk. When several removals each scheduled a call, the first does all the work and
  // the others find the queue empty.
  pending.swap(m_Deferred);
  for (const SDeferred& record : pending) {
    if (record.operation != kListDeleteOperation) continue;
    auto* element = dynamic_cast<IUIElement*>(GetElementByObjectId(record.elementId));
    // An item detached by a caller of RemoveItem (false) may live elsewhere now.
    if (!element) element = dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(record.elementId));
    if (!element) continue;
    // The remembered focus is dropped before its element is destroyed.
    if (m_FocusElementId == record.elementId) SetListFocusElement(nullptr);
    element->DetachFromParent();
    element->DeleteThisRecursive();
  }
}

// An element that is not a row gives -1, which clears the selection.
void UIListBox::SelectItemByButton(IUIElement* element) { SetSelected(IndexOfItem(element)); }

UIButton* UIListBox::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? m_Items[static_cast<size_t>(index)] : nullptr;
}

IUIData* UIListBox::GetItemData(int index) const {
  const UIButton* item = GetItem(index);
  return item ? item->GetData() : nullptr;
}

void UIListBox::SetItemData(UIButton* item, IUIData* data) {
  if (item) item->SetData(data);
}

int UIListBox::IndexOfItem(const IUIElement* element) const {
  if (!element) return -1;
  const auto found = std::find(m_Items.begin(), m_Items.end(), element);
  return found == m_Items.end() ? -1 : static_cast<int>(found - m_Items.begin());
}

bool UIListBox::IsItemEnabled(int index) const {
  const UIButton* item = GetItem(index);
  return item && item->IsEnabled();
}

bool UIListBox::SelectByIntData(int value) {
  for (int i = 0; i < GetCount(); ++i) {
    const auto* holder = dynamic_cast<const UIDataInt*>(GetItemData(i));
    if (holder && holder->m_Value == value) {
      // The first match ends the search. If that row is disabled, SetSelected moves on to an
      // enabled one and the result is still true.
      SetSelected(i);
      return true;
    }
  }
  return false;
}

void UIListBox::SetItemsCanFocus(bool canFocus) {
  // Kept as well for rows cloned later, which read it in CloneTemplate.
  m_bItemsCanFocus = canFocus;
  for (UIButton* item : m_Items) item->SetCanFocus(canFocus);
}

void UIListBox::SetFocusSetsSelection(bool on) {
  m_ModeFlags = static_cast<uint8_t>(on ? (m_ModeFlags | kFocusSelects) : (m_ModeFlags & ~kFocusSelects));
  for (UIButton* item : m_Items) item->SetFocusSetSelection(on);
}

void UIListBox::SetSelectOnPress(bool on) {
  m_ModeFlags = static_cast<uint8_t>(on ? (m_ModeFlags | kPressSelects) : (m_ModeFlags & ~kPressSelects));
  for (UIButton* item : m_Items) item->SetPressSelects(on);
}

void UIListBox::AlignOptionColumns() {
  float widest = 0.0f;
  bool any = false;
  for (UIButton* item : m_Items) {
    auto* option = dynamic_cast<UIOptionTextSelect*>(item);
    if (!option) continue;
    any = true;
    // Each row's text counts up to 0.4 of the row's width: in rows 500 wide, texts of 120 and 260
    // give a widest of 200. A screen 1920 wide then adds a margin of 96.
    widest = std::max(widest, std::min(option->GetMaxOptionTextExtent().x, kListOptionColumnShare * option->GetWidth()));
  }
  if (!any) return;
  const float screenWidth = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f;
  const float width = widest + kListOptionColumnMargin * screenWidth;
  for (UIButton* item : m_Items) {
    if (auto* option = dynamic_cast<UIOptionTextSelect*>(item)) option->SetFrameWidth(width);
  }
}

// ---- selection --------------------------------------------------------------------------------

int UIListBox::ClampIndex(int index) const {
  const int count = GetCount();
  if (count == 0) return -1;
  if (Has(kWrapping)) {
    // Wrapping ignores how far past the end an index lies: with five rows, 7 gives 0 and -3 gives
    // 4.
    if (index >= count) return 0;
    return index < 0 ? count - 1 : index;
  }
  return std::clamp(index, 0, count - 1);
}

void UIListBox::SetSelected(int index, bool force) {
  // Forcing is for calls where the number stays but the row under it has changed.
  if (index == m_Selected && !force) return;
  const int old = m_Selected;
  if (index < 0 || GetCount() == 0) {
    m_Selected = -1;
    OnSelectionChanged(-1, old);
    return;
  }
  int n = ClampIndex(index);
  if (!IsItemEnabled(n)) {
    // On down the list, then once more from the top.
    int next = -1;
    for (int i = n + 1; i < GetCount() && next < 0; ++i) next = IsItemEnabled(i) ? i : -1;
    // With the last two of five rows disabled, asking for row 3 finds nothing below it and lands
    // on row 0 if that is enabled.
    for (int i = 0; i < GetCount() && next < 0; ++i) next = IsItemEnabled(i) ? i : -1;
    // No row is enabled, so the selection is cleared. This cannot recurse further, as a negative
    // index is handled above.
    if (next < 0) return SetSelected(-1);
    n = next;
  }
  m_Selected = n;
  OnSelectionChanged(n, old);
}

// Expects m_Selected to be set already. In a forced call both indices can be equal; the row is
// then deselected and selected again, and no message goes out.
void UIListBox::OnSelectionChanged(int selected, int old) {
  if (UIButton* before = GetItem(old)) {
    m_LastSelected = old;
    before->Deselect();
  }
  UIButton* now = GetItem(selected);
  // With the loose flag a row is marked only while the list has the focus, though its index is
  // kept either way.
  if (now && (!Has(kLooseSelectionOnFocusClear) || HasListFocus())) {
    now->Select();
    if (Has(kSelectionSetsFocus)) {
      SetListFocusElement(now);
      if (HasListFocus()) GiveRowEngineFocus(now);
    }
  } else if (!now && Has(kSelectionSetsFocus)) {
    SetFocused(-1);
  }
  if (selected != old && selected >= 0) SendMessageA(kMsgSelectionChanged, GetID(), selected);
}

bool UIListBox::MoveSelection(int delta, bool refresh) {
  if (delta == 0) {
    if (refresh) Refresh(0);
    return false;
  }
  const int n = WalkFrom(m_Selected, delta, false);
  if (n < 0 || n == m_Selected) return false;
  const int old = m_Selected;
  m_Selected = n;
  OnSelectionChanged(n, old);
  const int count = GetCount();
  const bool above = n < m_FirstVisible;
  const bool below = n > m_FirstVisible + m_Capacity - 1;
  if (delta == 1 || delta == -1) {
    // Scrolls by the distance really walked, not by delta: a step from row 4 over a disabled 5 to
    // row 6 scrolls by 2.
    if (above || below) Scroll(n - old);
  } else if (above && n < m_Capacity) {
    Scroll(-m_FirstVisible);
  } else if (below && n >= count - m_Capacity) {
    // A landing on the last page shows that page whole: with 20 rows, capacity 5 and first row 3,
    // scrolling by 12 starts the page at 15.
    Scroll(count - m_Capacity - m_FirstVisible);
  } else {
    // The page moves as far as the selection did, so the row keeps its place on it.
    Scroll(n - old);
  }
  KeepSelectionVisible();
  return true;
}

// The row a move of `delta` from `start` lands on, past disabled rows; -1
// ends the move unmoved. The focus's walk stops at the ends; the
// selection's bounces back once from an end full of disabled rows.
int UIListBox::WalkFrom(int start, int delta, bool focus) const {
  const int count = GetCount();
  if (count == 0) return -1;
  // The first jump is the full delta; after that the walk looks for an enabled row one at a time
  // in the same direction.
  int n = start + delta;
  int step = delta > 0 ? 1 : -1;
  int ends = 0;
  for (;;) {
    if (Has(kWrapping)) {
      if (n >= count || n < 0) {
        if (++ends >= 2) return -1;
        // Brings the index into range from both sides: of five rows, 7 becomes 2 and -1 becomes 4.
        // A second wrap ends the walk, so a list of disabled rows cannot loop forever.
        n = ((n % count) + count) % count;
      }
    } else if (n >= count || n < 0) {
      const bool top = n < 0;
      // MoveFocus needs to tell the ends apart: -2 means past the top, -1 past the bottom.
      if (focus) return top ? -2 : -1;
      if (++ends >= 3) return -1;
      // The second overrun turns the walk round. With the last of five rows disabled, a move of 3
      // from row 1 tries row 4, overruns twice and comes back to row 3.
      if (ends == 2) step = -step;
      n = top ? 0 : count - 1;
    }
    if (IsItemEnabled(n)) return n;
    n += step;
  }
}

bool UIListBox::MoveFocus(int delta, bool refresh) {
  SoundPlaySound2D(this, "highlight.wav", false, 1.0f, SoundGroups::kMenuSfx, 0);
  if (delta == 0) {
    if (refresh) Refresh(0);
    return false;
  }
  const int focused = GetFocused();
  const int n = WalkFrom(focused, delta, true);
  // Past the top the focus is gone from the list's rows, which counts as a move.
  if (n == -2) return true;
  if (n < 0 || n == focused) return false;
  SetFocused(n);
  return true;
}

void UIListBox::OnItemsChanged(int index, bool inserted) {
  if (!inserted) {
    // Forced, since the number may now name another row. When the selected last of five rows goes,
    // 4 becomes 3, or 0 in a wrapping list.
    if (m_Selected >= index && m_Selected >= 0) SetSelected(m_Selected, true);
    // A focus past the new end would name no row: it goes to the last one.
    if (m_Focused >= index && m_Focused >= 0) SetFocused(std::min(m_Focused, GetCount() - 1), true);
    // RemoveItem does the layout and the scroll bar itself after this returns.
    return;
  }
  // A selection that takes the focus has placed it on the right row already.
  const int focusBefore = m_Focused;
  if (HasMode(kInsertSelects)) {
    SetSelected(index, true);
  } else if (m_Selected >= index) {
    // A row inserted at or before the selection pushes it down: selected 2 becomes 3 after an
    // insert at 1. Raising the index before the forced call makes old and new equal, so an enabled
    // row sends no change message.
    ++m_Selected;
    SetSelected(m_Selected, true);
  } else if (m_Selected < 0 && (!Has(kLooseSelectionOnFocusClear) || HasListFocus())) {
    SetSelected(0);
  }
  if (HasMode(kInsertFocuses)) {
    SetFocused(index, true);
  } else if (m_Focused == focusBefore && m_Focused >= index) {
    ++m_Focused;
    SetFocused(m_Focused, true);
  } else if (m_Focused == focusBefore && m_Focused < 0) {
    SetFocused(0);
  }
  KeepSelectionVisible();
  LayoutItems();
  UpdateScrollBarPosition();
  UpdateScrollBarThumb();
}

// ---- focus ------------------------------------------------------------------------------------

bool UIListBox::HasListFocus() const {
  const IUIElementControl* focus = GetFocusElement();
  // Climbs from the focused control, so a focused row, or a control inside one, counts as focus of
  // the list.
  for (const IUIElement* up = focus; up; up = up->GetParent()) {
    if (up == this) return true;
  }
  return false;
}

IUIElementControl* UIListBox::GetListFocusElement() const {
  if (!m_FocusElementId) return nullptr;
  return dynamic_cast<IUIElementControl*>(engine::ObjectManager().FindObjectByID(m_FocusElementId));
}

void UIListBox::TakeFocusBack() {
  // Stands only during this call, so code that runs inside it can tell the list's own taking of
  // the focus from one that came from outside.
  m_bTakingFocusBack = true;
  IUIElementControl::SetFocusElement(this, engine::ui::kFocusDirect);
  m_bTakingFocusBack = false;
}

void UIListBox::UnfocusItem(UIButton* item) {
  if (item && item->IsFocus()) TakeFocusBack();
}

// The engine holds one focus a screen: a row of the list takes it while the
// list has it, or is only remembered for when the list gets it. Rows that
// cannot focus by themselves still take it from the list.
void UIListBox::FocusItem(UIButton* item) {
  SetListFocusElement(item);
  if (item && HasListFocus()) GiveRowEngineFocus(item);
}

// A row out of the page would hold the focus where no key reaches it: the
// list holds it instead until the row is laid out in sight.
void UIListBox::GiveRowEngineFocus(UIButton* item) {
  if (!item->IsVisible()) {
    // Only a row of this list gives up the focus here; a focus held elsewhere is left alone.
    if (const UIButton* focused = dynamic_cast<UIButton*>(GetFocusElement()); IndexOfItem(focused) >= 0) {
      TakeFocusBack();
    }
    return;
  }
  item->RequestFocusSound();
  IUIElementControl::SetFocusElement(item, kListItemFocusReason);
}

void UIListBox::FocusRowInSight() {
  // True only when the list itself holds the focus, which is how GiveRowEngineFocus leaves it for
  // a hidden row. Once the remembered row is visible, the focus is passed on to it.
  if (!IsFocus()) return;
  auto* item = dynamic_cast<UIButton*>(GetListFocusElement());
  if (item && item->IsVisible() && IndexOfItem(item) >= 0) GiveRowEngineFocus(item);
}

bool UIListBox::SetFocused(int index, bool force) {
  if (index == m_Focused && !force) return false;
  if (index < 0) {
    // Uses the old index, so it has to come before m_Focused is overwritten.
    UnfocusItem(GetItem(m_Focused));
    SetListFocusElement(nullptr);
    m_Focused = index;
    return true;
  }
  // An index past the end changes nothing, though the call still returns true.
  if (index < GetCount()) {
    m_Focused = index;
    FocusItem(GetItem(index));
    if (HasMode(kFocusSelects)) SetSelected(index);
  }
  return true;
}
