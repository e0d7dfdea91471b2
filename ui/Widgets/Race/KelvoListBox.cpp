/*
 * Runs two list boxes: one whose option rows enter one at a time from a repeating engine callback,
 * and one that turns selection commands into scrolling. StartItemsAnimation hides the row visuals,
 * resets m_NextTransInIndex and schedules NextTransInElementClbk, which brings in one option row
 * per call and unschedules itself when none is left. StopItemsAnimation reads the same index to
 * decide where to begin. LayoutItems works apart from the animation: it places the rows inside the
 * scroll window and hides the others.
 */
#include "ui/Widgets/Race/KelvoListBox.h"

#include <algorithm>
#include <string>

#include "foundation/Random.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionKeySelect.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Controls/UISlider.h"

CRTTIGameScript<KelvoListBox> KelvoListBox::s_RTTI("KelvoListBox", KelvoListBox::kClassId, &NoRTTIFields,
                                                   &UIListBoxExcludable::s_RTTI);
CRTTIGameScript<KelvoTextListBox> KelvoTextListBox::s_RTTI("KelvoTextListBox", KelvoTextListBox::kClassId,
                                                           &NoRTTIFields, &UIListBoxExcludable::s_RTTI);
// The callback is both scheduled and disabled through this one object, so the two calls must keep
// naming the same one.
const CRTTIVoidMethod g_KelvoListBoxNextTransInMethod(
    &KelvoListBox::s_RTTI, "NextTransInElementClbk", &ScriptMethod<KelvoListBox, &KelvoListBox::NextTransInElementClbk>);

namespace {

constexpr int kTransOutEndFrame = 67;
constexpr int kTyreTrackPictures = 4;
constexpr const char* kRowVisualLayer = "visualKelvo";

// Rows without this layer are never put into the TransIn or TransOut state, so row templates may
// leave it out.
bool KelvoRowHasVisual(UIOptionTextSelect& row) { return row.FindElement(kRowVisualLayer, false) != nullptr; }

// True when the layout names the frame (some row template has it).
bool KelvoJumpToNamed(IUIElementTimeLine& timeline, const char* name) {
  const int id = timeline.GetNFIdByName(name);
  if (id < 0) return false;
  timeline.JumpToNamedFrame(id, 0.0);
  return true;
}

}  // namespace

// ---- KelvoListBox --------------------------------------------------------------------------

UIOptionTextSelect* KelvoListBox::OptionRow(int index) const { return dynamic_cast<UIOptionTextSelect*>(GetItem(index)); }

// Modes 0 and 1 let the focus carry the selection; modes 2 and 3 keep the two apart and stop a
// press from selecting. Another value leaves those flags as they were but still gets the capacity,
// scroll bar and wrap settings below.
void KelvoListBox::SetListMode(int mode) {
  if (mode == 0 || mode == 1) {
    SetFocusSetsSelection(true);
    m_Behaviour |= kLooseSelectionOnFocusClear;
  } else if (mode == 2 || mode == 3) {
    SetFocusSetsSelection(false);
    SetSelectOnPress(false);
    m_Behaviour &= ~(kMoveSelection | kLooseSelectionOnFocusClear);
  }
  FitCapacityToTemplate("");
  m_Behaviour &= ~(kAutoScrollBar | kScrollBarEnableMode);
  ShowScrollBar(false);
  // Both arrows of every row stay lit: a row wraps round its options.
  for (int i = 0; i < GetCount(); ++i) {
    if (UIOptionTextSelect* row = OptionRow(i)) {
      row->SetWrap(true);
      row->UpdateButtonsState();
    }
  }
}

void KelvoListBox::SetItemsLocked(IUIElement* element, bool locked) {
  if (!dynamic_cast<UIOptionKeySelect*>(element)) return;
  // While one action waits for its key, the other bindings keep still.
  for (UIButton* item : m_Items) {
    auto* other = dynamic_cast<UIOptionKeySelect*>(item);
    if (other && other != element) other->SetEnable(!locked);
  }
}

void KelvoListBox::StartItemsAnimation() {
  HideRowVisuals();
  // -1 stands for "no step taken yet"; the readers clamp it to row 0.
  m_NextTransInIndex = -1;
  CallMethodEvery(&g_KelvoListBoxNextTransInMethod, kTransInPeriod, kTransInPeriod);
}

void KelvoListBox::StopItemsAnimation(bool keepFrame) {
  // Rows the trans-in has already brought in are left alone: with the index at 3, rows 0 to 2
  // stay. Before the first step and after a finished run the index is -1, so the loop covers the
  // whole list.
  for (int i = std::max(m_NextTransInIndex, 0); i < GetCount(); ++i) {
    UIOptionTextSelect* row = OptionRow(i);
    if (!row || !row->IsEnabled() || !KelvoRowHasVisual(*row)) continue;
    row->SetState(EUIElementState::TransOut);
    if (!keepFrame) row->JumpToNamedFrame(kTransOutEndFrame, 0.0);
  }
}

void KelvoListBox::NextTransInElementClbk() {
  // Rows that are not option rows are passed over within the same call, so they cost no period.
  // With rows option, plain, option the calls take row 0, then row 2, and the third finds nothing
  // and ends the run. The index may then equal GetCount(), so GetItem has to give null past the
  // end.
  int index = std::max(m_NextTransInIndex, 0);
  while (index < GetCount() && !OptionRow(index)) ++index;
  UIOptionTextSelect* row = OptionRow(index);
  if (!row) {
    DisableCallMethod(&g_KelvoListBoxNextTransInMethod);
    m_NextTransInIndex = -1;
    return;
  }
  // The game's own generator: two runs show the same tracks.
  const int picture = RandomInt(kTyreTrackPictures);
  row->SetDecorationTexture(("eventmenu_tire_tracks_" + std::to_string(picture)).c_str());
  if (row->IsEnabled()) {
    if (KelvoRowHasVisual(*row)) row->SetState(EUIElementState::TransIn);
  } else if (!KelvoJumpToNamed(*row, "TransInHidden") && !KelvoJumpToNamed(*row, "NormalDisableNN") && KelvoRowHasVisual(*row)) {
    row->SetState(EUIElementState::TransIn);
  }
  m_NextTransInIndex = index + 1;
}

void KelvoListBox::LayoutItems() {
  if (m_Items.empty()) return;
  int row = 0;
  int extra = 0;
  for (int i = 0; i < GetCount(); ++i) {
    UIButton* item = m_Items[static_cast<size_t>(i)];
    if (i < m_FirstVisible || i >= m_FirstVisible + m_Capacity) {
      // The focus is taken back before the row is hidden, so it does not stay on a row out of
      // sight.
      if (item->IsFocus()) TakeFocusBack();
      item->Hide();
      continue;
    }
    item->Show();
    // Rows that need more height (several lines) push the rows below down.
    const int grow = item->GetUserValue();
    vec3 pos = item->GetRelativePos();
    // A row moves down by half its own growth plus the whole growth of the rows above. With
    // spacing 4, height 40 and growths 0, 20, 0 the rows land at y 0, 54 and 108.
    pos.y = (static_cast<float>(m_Spacing) + item->GetHeight()) * static_cast<float>(row) +
            static_cast<float>(grow / 2 + extra);
    extra += grow;
    item->SetRelativePos(pos);
    ++row;
    // Goes by the list index, not the place on screen, so a row keeps its opacity while the list
    // scrolls.
    item->SetOpacityChange(i % 2 ? 100 : 75);
  }
  FocusRowInSight();
}

int KelvoListBox::IncludeItem(UIButton* element, int mode, int position) {
  const int index = UIListBoxExcludable::IncludeItem(element, mode, position);
  // IsSelected and IsEnabled ask the list itself here, not the row that was added.
  if (dynamic_cast<UIOptionTextSelect*>(element) && !IsSelected() && IsEnabled()) {
    element->SetState(EUIElementState::Normal);
  }
  return index;
}

void KelvoListBox::ShowWithItemsHidden() {
  Show();
  // Passing false makes the rows jump straight to the trans-out frame, so they are not seen
  // playing it.
  StopItemsAnimation(false);
}

// The shade follows the current index, so it has to be set again after rows are added, removed or
// reordered.
void KelvoListBox::UpdateRowShading() {
  for (int i = 0; i < GetCount(); ++i) {
    if (auto* row = dynamic_cast<UIButtonListBoxKelvo*>(GetItem(i))) row->SetWhiteBackgroundVisible(i % 2 == 0);
  }
}

void KelvoListBox::HideRowVisuals() {
  for (int i = 0; i < GetCount(); ++i) {
    UIOptionTextSelect* row = OptionRow(i);
    if (row && KelvoRowHasVisual(*row)) KelvoJumpToNamed(*row, "Hide");
  }
}

// ---- KelvoTextListBox ----------------------------------------------------------------------

bool KelvoTextListBox::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (message && (message->type == 3 || message->type == 4)) {
    Scroll(message->type == 3 ? -1 : 1);
    return true;
  }
  return UIListBoxExcludable::ProcessMessage(message);
}

// The four selection commands scroll and then return false, because no selection has moved. The
// page versions move by m_Capacity rows.
bool KelvoTextListBox::SelectNext() { return Scroll(1), false; }
bool KelvoTextListBox::SelectPrevious() { return Scroll(-1), false; }
bool KelvoTextListBox::SelectPageUp() { return Scroll(-m_Capacity), false; }
bool KelvoTextListBox::SelectPageDown() { return Scroll(m_Capacity), false; }

void KelvoTextListBox::UpdateScrollBarVisibility() {
  // The base call comes first because it may change the bar whose state decides the focus below.
  // Without a bar the panel cannot take the focus.
  UIListBoxExcludable::UpdateScrollBarVisibility();
  // Only a panel with more to read takes the focus. A list that switches
  // its bar off instead of hiding it counts an idle bar as not shown.
  SetCanFocus(m_pScrollBar && m_pScrollBar->IsVisible() && m_pScrollBar->IsEnabled());
}
