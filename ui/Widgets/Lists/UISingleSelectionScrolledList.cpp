/*
 * Maps an owner's records onto a fixed ring of row buttons and eases a fractional scroll position
 * towards a whole-number target. Messages, wheel and keys change the selection and the target at
 * once; OnPostUpdate then moves the position and redraws over the following frames. DrawRows gives
 * the rows their place, text, highlight and focus, so a changed index shows only once it runs.
 * OnInit must have collected the rows first, as drawing does nothing without them.
 */
#include "ui/Widgets/Lists/UISingleSelectionScrolledList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/filesystem/crash_log.h"

CRTTIGameScript<UISingleSelectionScrolledList> UISingleSelectionScrolledList::s_RTTI(
    "UISingleSelectionScrolledList", UISingleSelectionScrolledList::kClassId, &NoRTTIFields, &UIButton::s_RTTI);

const char* const UISingleSelectionScrolledList::kRowMaterial = "menu_button_back_mask_tex.mat";
const char* const UISingleSelectionScrolledList::kTextMaterial = "text_mask_vc.mat";
const char* const UISingleSelectionScrolledList::kMaskTexture = "list_mask";

namespace {

constexpr int kScrolledPageUpKeys[] = {73, 201};
constexpr int kScrolledPageDownKeys[] = {81, 209};
// The glide covers a tenth of a second's share of the distance a frame.
constexpr float kApproachRate = 10.0f;
constexpr float kSnapDistance = 0.01f;

bool IsKeyOf(int key, const int (&keys)[2]) { return key == keys[0] || key == keys[1]; }

// Returns a reference, so a missing row or text yields a shared empty string that outlives the
// call.
const std::wstring& RowText(UIButton* row) {
  static const std::wstring kNone;
  const IUIText* text = row ? row->FindTextPresenter(0) : nullptr;
  return text ? text->GetShownText() : kNone;
}

}  // namespace

bool UISingleSelectionScrolledList::IsListItem(const IUIElement* element) const { return RowIndex(element) >= 0; }

// Compares pointers only: null, an arrow or an element inside a row gives -1.
int UISingleSelectionScrolledList::RowIndex(const IUIElement* element) const {
  const auto found = std::find(m_Rows.begin(), m_Rows.end(), element);
  return found == m_Rows.end() ? -1 : static_cast<int>(found - m_Rows.begin());
}

// Walks up the parents from the focused element, so the list itself, a row or anything deeper
// counts.
bool UISingleSelectionScrolledList::HasFocusWithin() const {
  for (const IUIElement* up = GetFocusElement(); up; up = up->GetParent()) {
    if (up == this) return true;
  }
  return false;
}

// ---- lifecycle --------------------------------------------------------------------------------

void UISingleSelectionScrolledList::OnInit() {
  UIButton::OnInit();
  m_Rows.clear();
  m_MaskedViews.clear();
  m_pMask = FindElement("MASK", true);
  // Rows are looked up under the mask from ITEM_0 to the first missing number; without a mask
  // there are none.
  for (int i = 0; m_pMask; ++i) {
    auto* row = dynamic_cast<UIButton*>(m_pMask->FindElement(("ITEM_" + std::to_string(i)).c_str(), true));
    if (!row) break;
    m_Rows.push_back(row);
  }
  for (UIButton* row : m_Rows) {
    if (auto* back = dynamic_cast<IUIImage*>(row->FindElement("RandomBack", true))) {
      back->SetSpriteMaterial(kRowMaterial);
      back->SetMaskPositionFrom(m_pMask);
      back->SetMaskTexture(kMaskTexture);
      m_MaskedViews.push_back(back);
    }
    if (auto* text = dynamic_cast<IUIText*>(row->FindElement("TextPrezenter", true))) {
      text->SetSpriteMaterial(kTextMaterial);
      text->SetMaskPositionFrom(m_pMask);
      text->SetUseMask(true);
      text->SetMaskTexture(kMaskTexture);
      m_MaskedViews.push_back(text);
    }
  }
  m_pArrowDown = dynamic_cast<UIButton*>(FindElement("ARROW_D", true));
  m_pArrowUp = dynamic_cast<UIButton*>(FindElement("ARROW_U", true));
  // This and the pitch come from the layout, so they must be read before DrawRows starts moving
  // the rows.
  m_TopRowY = m_Rows.empty() ? 0.0f : m_Rows[0]->GetRelativePos().y;
  // One row has no pitch: every row then stands at the top.
  m_RowPitch = m_Rows.size() < 2 ? 0.0f : m_Rows[1]->GetRelativePos().y - m_TopRowY;
  // The page keys reach the list while one of its rows holds the focus.
  SetUnfocusedInput(true);
}

void UISingleSelectionScrolledList::PrepareForSave() {
  // A position equal to m_SideRows puts record 0 in the top slot with no offset: floor(3 - 3) = 0.
  m_Position = static_cast<float>(m_SideRows);
  m_Target = m_SideRows;
  DrawRows(false);
}

void UISingleSelectionScrolledList::GetResourcesUsed(std::vector<std::string>& list) const {
  list.emplace_back(kTextMaterial);
  list.emplace_back(kRowMaterial);
}

// ---- drawing ----------------------------------------------------------------------------------

void UISingleSelectionScrolledList::FocusRow(UIButton* row, bool focus) {
  // The rows take the screen's one focus only from the list itself or its
  // rows, never from an arrow the player went to.
  const IUIElementControl* holder = GetFocusElement();
  const bool ours = holder && (holder == this || RowIndex(holder) >= 0);
  if (m_bDrawingOnFocusSet || !ours || row->IsFocus() == focus) return;
  if (focus) {
    IUIElementControl::SetFocusElement(row, engine::ui::kFocusDirect);
  } else {
    // The list counts as a holder in the check above, so a focus handed back here can still pass
    // to another row in the same draw.
    IUIElementControl::SetFocusElement(this, engine::ui::kFocusDirect);
  }
}

void UISingleSelectionScrolledList::DrawRows(bool focusRows) {
  const int buttons = GetRowCount();
  if (buttons == 0) return;
  KeepInsideRecords();
  // The window starts m_SideRows records before the position, which puts the target in the middle
  // slot. With 3 side rows and position 5.25 the first record is 2 and the rows shift up by a
  // quarter of the pitch. At position 0 the first is -3, so three hidden slots precede record 0.
  const float base = std::floor(m_Position - static_cast<float>(m_SideRows));
  const float offset = (m_Position - std::floor(m_Position)) * m_RowPitch;
  for (int i = 0; i < buttons; ++i) {
    const int record = static_cast<int>(base) + i;
    // A record keeps the same button while it stays in the window: with 8 rows, record 9 is in row
    // 1 whatever the position. Adding the count before the second modulo keeps negative records in
    // range: -1 % 8 is -1, which becomes 7.
    UIButton* row = m_Rows[static_cast<size_t>(((record % buttons) + buttons) % buttons)];
    if (record < 0 || record >= GetCount()) {
      if (row->IsFocus()) FocusRow(row, false);
      row->Hide();
      row->ProcessMouse(false);
      continue;
    }
    row->Show();
    vec3 pos = row->GetRelativePos();
    pos.y = static_cast<float>(i) * m_RowPitch + m_TopRowY - offset;
    row->SetRelativePos(pos);
    if (focusRows) FocusRow(row, record == m_Focused);
    const std::wstring& text = m_Records[static_cast<size_t>(record)]->GetText();
    // A row that still carries its record's text is left alone, so a glide does not reset it every
    // frame.
    if (RowText(row) != text) row->SetTextExplicit(text.c_str());
    if (record == m_Selected) {
      row->Select();
    } else {
      row->Deselect();
    }
    // With 3 side rows, slots 0 to 6 take the mouse; a further row sliding in at the bottom is
    // drawn but does not.
    row->ProcessMouse(i <= 2 * m_SideRows);
  }
  // The rows have just moved, so their views need the mask's position again.
  for (IUIElementView* view : m_MaskedViews) view->SetMaskPositionFrom(m_pMask);
}

// With no records left both indices become -1. No message is sent, and m_Target is not touched.
void UISingleSelectionScrolledList::KeepInsideRecords() {
  const int last = GetCount() - 1;
  m_Selected = std::min(m_Selected, last);
  m_Focused = std::min(m_Focused, last);
}

// ---- moving -----------------------------------------------------------------------------------

void UISingleSelectionScrolledList::SetSelection(int index) {
  if (index == m_Selected) return;
  m_Selected = index;
  if (index >= 0) SendMessageA(kMsgSelectionChanged, GetID(), index);
}

void UISingleSelectionScrolledList::SetSelectedIndex(int index) {
  index = GetCount() == 0 ? -1 : std::clamp(index, -1, GetCount() - 1);
  SetSelection(index);
  m_Focused = index;
  // Clearing the selection leaves the window heading where it was.
  if (index >= 0) m_Target = index;
  DrawRows(true);
}

// Returns false at the last record, and for an empty list since -1 >= -1; ProcessMessage then lets
// the message go on to navigation. A move from an arrow draws without focusing a row, so the arrow
// keeps the focus for the next press.
bool UISingleSelectionScrolledList::MoveDown(bool fromArrow) {
  if (m_Selected >= GetCount() - 1) return false;
  SetSelection(m_Selected + 1);
  ++m_Target;
  m_Focused = m_Selected;
  DrawRows(!fromArrow);
  return true;
}

bool UISingleSelectionScrolledList::MoveUp(bool fromArrow) {
  if (m_Selected <= 0) return false;
  SetSelection(m_Selected - 1);
  --m_Target;
  m_Focused = m_Selected;
  DrawRows(!fromArrow);
  return true;
}

// A page is m_SideRows records, clamped at the ends: with 10 records, paging down from 8 gives 9.
// With nothing selected and 3 side rows, down gives 2 and up gives 0.
bool UISingleSelectionScrolledList::PageMove(bool up) {
  if (GetCount() == 0) return false;
  const int step = up ? -static_cast<int>(m_SideRows) : static_cast<int>(m_SideRows);
  SetSelection(std::clamp(m_Selected + step, 0, GetCount() - 1));
  m_Target = m_Selected;
  m_Focused = m_Selected;
  DrawRows(true);
  return true;
}

void UISingleSelectionScrolledList::OnPostUpdate() {
  // The exact comparison can end the glide because the snap below assigns the target itself.
  if (m_Position != static_cast<float>(m_Target)) {
    const float target = static_cast<float>(m_Target);
    // Capped at 1, so a frame longer than 0.1 s lands on the target instead of passing it.
    const float t = std::min(GetTimeDelta() * kApproachRate, 1.0f);
    m_Position = (1.0f - t) * m_Position + t * target;
    const float side = static_cast<float>(m_SideRows);
    if (std::fabs(m_Position - target) < kSnapDistance) {
      m_Position = target;
    } else if (m_Position < target - side) {
      // A far jump is cut short: going from 0 to 20, a 16 ms frame reaches only 3.2, so the
      // position is put at 18 and just the last two rows are glided.
      m_Position = target - (side - 1.0f);
    } else if (m_Position > target + side) {
      m_Position = target + (side - 1.0f);
    }
    DrawRows(true);
  }
  const IUIElementControl* focus = GetFocusElement();
  char status[128];
  std::snprintf(status, sizeof status, "FV:%d C:%.2f FOC:%d SEL:%d %s", m_Target, static_cast<double>(m_Position),
                m_Focused, m_Selected, focus ? focus->GetId() : "null");
  SetText(status, 0);
  UIButton::OnPostUpdate();
}

// ---- messages, keys, wheel and focus ----------------------------------------------------------

bool UISingleSelectionScrolledList::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  const IUIElement* sender = GetElementByObjectId(message->senderId);
  const bool fromUp = sender && sender == m_pArrowUp;
  const bool fromDown = sender && sender == m_pArrowDown;
  switch (message->type) {
    case 1: case 2: {
      // The comma drops the move's result: an arrow press counts as handled even at the end of the
      // list.
      if (fromUp) return MoveUp(true), true;
      if (fromDown) return MoveDown(true), true;
      const int row = RowIndex(sender);
      if (row < 0) break;
      // Rows repeat texts as records may: the press takes the last record of that text.
      const std::wstring& text = RowText(m_Rows[static_cast<size_t>(row)]);
      for (int r = GetCount() - 1; r >= 0; --r) {
        if (m_Records[static_cast<size_t>(r)]->GetText() != text) continue;
        SetSelection(r);
        m_Target = r;
        break;
      }
      // A row press is not consumed here; it still goes on to ProcessNavigationMessage.
      break;
    }
    case 3:
      // The up arrow's own message, and a move refused at the first record, both go on to
      // navigation.
      if (!fromUp && MoveUp(false)) return true;
      break;
    case 4:
      if (!fromDown && MoveDown(false)) return true;
      break;
    default:
      break;
  }
  return ProcessNavigationMessage(message);
}

// A positive delta moves down. While an arrow holds the focus the move counts as coming from it,
// so the focus stays there.
void UISingleSelectionScrolledList::OnMouseWheel(float delta) {
  if (!HasFocusWithin() || delta == 0.0f) return;
  const IUIElementControl* focus = GetFocusElement();
  const bool arrow = focus && (focus == m_pArrowUp || focus == m_pArrowDown);
  if (delta > 0.0f) {
    MoveDown(arrow);
  } else {
    MoveUp(arrow);
  }
}

bool UISingleSelectionScrolledList::OnKeyPressed(int key, wchar_t character) {
  const bool up = IsKeyOf(key, kScrolledPageUpKeys);
  if (up || IsKeyOf(key, kScrolledPageDownKeys)) return PageMove(up), false;
  return UIButton::OnKeyPressed(key, character);
}

bool UISingleSelectionScrolledList::OnKeyPressedUnfocused(int key, wchar_t character) {
  const bool up = IsKeyOf(key, kScrolledPageUpKeys);
  // A list that holds the focus itself is left to OnKeyPressed, so the two handlers do not both
  // page for one press.
  if (!IsFocus() && HasFocusWithin() && (up || IsKeyOf(key, kScrolledPageDownKeys))) PageMove(up);
  return UIButton::OnKeyPressedUnfocused(key, character);
}

void UISingleSelectionScrolledList::OnFocusSet(int reason) {
  if (m_Selected >= 0 && m_Selected < GetCount()) {
    // The focus is still arriving: the rows are drawn, the focus stays on the list.
    m_bDrawingOnFocusSet = true;
    DrawRows(true);
    m_bDrawingOnFocusSet = false;
  }
  UIButton::OnFocusSet(reason);
}

void UISingleSelectionScrolledList::OnFocusSetChild(IUIElementControl* child) {
  const int row = RowIndex(child);
  if (row >= 0) {
    const std::wstring& text = RowText(m_Rows[static_cast<size_t>(row)]);
    // Takes the first record with this text, where a press takes the last. The index found decides
    // which row the next focusing draw gives the focus to.
    for (int r = 0; r < GetCount(); ++r) {
      if (m_Records[static_cast<size_t>(r)]->GetText() == text) {
        m_Focused = r;
        break;
      }
    }
  }
  UIButton::OnFocusSetChild(child);
}
