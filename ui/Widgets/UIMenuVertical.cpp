/*
 * Flows a menu's child controls into rows that fit its width, stacked upwards from a bottom row
 * that takes the dialog buttons first. UIMenuRowFlow holds the settings and does the work;
 * UIMenuVertical and UIMenuHorizontalRearrange each own one and call it after their base class.
 * Run, called from OnInit, places the controls and may record two of them, which EnterFocus uses
 * later when focus arrives. Settings must be in place before OnInit, since changing them does not
 * move anything by itself.
 */
#include "ui/Widgets/UIMenuVertical.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

CRTTIGameScript<UIMenuVertical> UIMenuVertical::s_RTTI("UIMenuVertical", UIMenuVertical::kClassId, &NoRTTIFields,
                                                       &UIMenuBase::s_RTTI);
// Registered under the engine's control, as the menus' scripts know it.
CRTTIGameScript<UIMenuHorizontalRearrange> UIMenuHorizontalRearrange::s_RTTI(
    "UIMenuHorizontalRearrange", UIMenuHorizontalRearrange::kClassId, &NoRTTIFields,
    IUIElementControl::GetNativeClass());

namespace {

bool IsDialogButton(const IUIElementControl* control) {
  const char* name = control->GetName();
  return name && (std::strcmp(name, "ButtonOk") == 0 || std::strcmp(name, "ButtonCancel") == 0 ||
                  std::strcmp(name, "ButtonDefault") == 0);
}

// A row being built: remaining is the width still free, which turns negative when the controls are
// wider than the container, and height is that of the tallest control.
struct SRow {
  std::vector<IUIElementControl*> controls;
  float remaining = 0.0f;
  float height = 0.0f;
};

// Takes pending controls into the row while they fit; the first round of the
// bottom row takes the dialog buttons whatever their width.
void Fill(SRow& row, std::vector<IUIElementControl*>& pending, bool dialogButtons) {
  // A control that does not fit is skipped, not a stop, so a later, narrower one may move ahead of
  // it. At width 300, controls of 200, 150 and 80 give a row of 200 and 80 with 20 left, and 150
  // waits for another row. A row with no width left takes nothing more.
  for (auto it = pending.begin(); it != pending.end() && row.remaining > 0.0f;) {
    IUIElementControl* control = *it;
    const bool joins = dialogButtons ? IsDialogButton(control) : control->GetWidth() <= row.remaining;
    if (!joins) {
      ++it;
      continue;
    }
    row.controls.push_back(control);
    row.remaining -= control->GetWidth();
    row.height = std::max(row.height, control->GetHeight());
    // erase returns the iterator to the next control, so this path must not advance it again.
    it = pending.erase(it);
  }
}

void MoveTo(std::vector<IUIElementControl*>& row, const char* name, size_t place) {
  // A place beyond the row changes nothing, nor does a name the row does not contain.
  if (place >= row.size()) return;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i]->GetName() && std::strcmp(row[i]->GetName(), name) == 0) {
      // A swap, so the control that stood at the place goes to where the named one was, and the
      // rest keep their order.
      std::swap(row[i], row[place]);
      return;
    }
  }
}

void PlaceRow(const SRow& row, float y, float width, const UIMenuRowFlow& flow) {
  const size_t n = row.controls.size();
  float x = 0.0f;
  float gap = row.remaining;
  if (flow.m_AlignLeft && flow.m_AlignRight) {
    // With both alignments the free width is shared between neighbours, so the first control
    // starts at 0 and the last ends at the right edge. A lone control has no neighbour and stands
    // at 0.
    gap = n > 1 ? row.remaining / static_cast<float>(n - 1) : 0.0f;
  } else if (flow.m_AlignLeft) {
    gap = flow.m_ElementSpacingX;
  } else if (flow.m_AlignRight) {
    gap = flow.m_ElementSpacingX;
    float used = 0.0f;
    for (const IUIElementControl* control : row.controls) used += control->GetWidth() + gap;
    x = width - used;
  }
  for (IUIElementControl* control : row.controls) {
    control->SetRelativePos(vec3(x, y, control->GetRelativePos().z));
    x += control->GetWidth() + gap;
  }
}

}  // namespace

bool UIMenuRowFlow::SetProperty(const char* name, const char* value) {
  const std::pair<const char*, bool*> flags[] = {{"Vertical", &m_Vertical},   {"AlignTop", &m_AlignTop},
                                                 {"AlignBottom", &m_AlignBottom}, {"AlignLeft", &m_AlignLeft},
                                                 {"AlignRight", &m_AlignRight}};
  for (const auto& [key, flag] : flags) {
    if (std::strcmp(name, key) == 0) return *flag = UIMenuBase::FlagValue(value), true;
  }
  if (std::strcmp(name, "ElementSpacingX") == 0) return m_ElementSpacingX = UIMenuBase::SpacingValue(value), true;
  if (std::strcmp(name, "ElementSpacingY") == 0) return m_ElementSpacingY = UIMenuBase::SpacingValue(value), true;
  return false;
}

// The recorded focus controls are left out because they belong to the other menu's children.
void UIMenuRowFlow::CopySettings(const UIMenuRowFlow& other) {
  m_ElementSpacingX = other.m_ElementSpacingX;
  m_ElementSpacingY = other.m_ElementSpacingY;
  m_Vertical = other.m_Vertical;
  m_AlignTop = other.m_AlignTop;
  m_AlignBottom = other.m_AlignBottom;
  m_AlignLeft = other.m_AlignLeft;
  m_AlignRight = other.m_AlignRight;
}

void UIMenuRowFlow::Run(const std::vector<IUIElementControl*>& controls, float width, float height) {
  // Works on a copy, since Fill removes the controls it places.
  std::vector<IUIElementControl*> pending = controls;
  // With m_Vertical set nothing is moved here, and the positions the base class left stand.
  if (pending.empty() || m_Vertical) return;
  std::vector<SRow> rows;
  SRow bottom{{}, width, 0.0f};
  // Dialog buttons go first so that other controls cannot use up their room; the second call fills
  // what width is left.
  Fill(bottom, pending, true);
  Fill(bottom, pending, false);
  // The order of these moves matters, as each may displace an earlier one. Ok, Cancel, Default
  // becomes Cancel, Ok, Default, then Cancel, Default, Ok, and the last move keeps Ok at the end.
  // Without a Cancel button, Ok, Default becomes Default, Ok.
  MoveTo(bottom.controls, "ButtonCancel", 0);
  if (bottom.controls.size() >= 2) MoveTo(bottom.controls, "ButtonDefault", 1);
  if (!bottom.controls.empty()) MoveTo(bottom.controls, "ButtonOk", bottom.controls.size() - 1);
  // The bottom row is stored even when empty, so rows[0] always exists and the indices grow
  // upwards.
  rows.push_back(std::move(bottom));
  while (!pending.empty()) {
    SRow row{{}, width, 0.0f};
    Fill(row, pending, false);
    // A control wider than the container fits no row: it takes one alone.
    if (row.controls.empty()) {
      // Taking the control out of pending here is also what lets the loop finish, since Fill would
      // refuse it each time.
      row.controls.push_back(pending.front());
      row.remaining = width - pending.front()->GetWidth();
      row.height = pending.front()->GetHeight();
      pending.erase(pending.begin());
    }
    rows.push_back(std::move(row));
  }
  float heights = 0.0f;
  for (const SRow& row : rows) heights += row.height;
  const float free = height - heights;
  std::vector<float> ys(rows.size(), 0.0f);
  if (m_AlignTop && !m_AlignBottom) {
    float y = 0.0f;
    // Top alignment counts down from the last row, the topmost. The test decrements after
    // comparing, so the unsigned index stops at 0. Heights 40, 30 and 50 from the bottom up with
    // spacing 10 give y values 100, 60 and 0.
    for (size_t k = rows.size(); k-- > 0;) {
      ys[k] = y;
      y += rows[k].height + m_ElementSpacingY;
    }
  } else {
    float gap = free;
    // Aligned to both ends, the free height is shared between the rows. Height 200 with rows of
    // 40, 30 and 50 leaves 80, a gap of 40, and y values 160, 90 and 0.
    if (m_AlignTop && m_AlignBottom) gap = rows.size() > 1 ? free / static_cast<float>(rows.size() - 1) : free;
    else if (m_AlignBottom) gap = m_ElementSpacingY;
    ys[0] = height - rows[0].height;
    for (size_t k = 1; k < rows.size(); ++k) ys[k] = ys[k - 1] - gap - rows[k].height;
    // rows.back() is the top row and rows.front() the bottom one, so these are the first and last
    // controls in reading order.
    if (!rows.back().controls.empty()) m_pFirstTopRowElement = rows.back().controls.front();
    if (!rows.front().controls.empty()) m_pLastBottomRowElement = rows.front().controls.back();
  }
  for (size_t k = 0; k < rows.size(); ++k) PlaceRow(rows[k], ys[k], width, *this);
}

void UIMenuRowFlow::EnterFocus(int reason) const {
  if (reason == 5 && m_pFirstTopRowElement) {
    m_pFirstTopRowElement->SetFocusElement(m_pFirstTopRowElement, engine::ui::kFocusDirect);
  } else if (reason == 6 && m_pLastBottomRowElement) {
    m_pLastBottomRowElement->SetFocusElement(m_pLastBottomRowElement, engine::ui::kFocusDirect);
  }
  if (!m_Vertical) {
    // FocusEntry ignores a null control, so no check is needed here.
    if (reason == 3) UIMenuBase::FocusEntry(m_pFirstTopRowElement, 4);
    if (reason == 4) UIMenuBase::FocusEntry(m_pLastBottomRowElement, 5);
  } else {
    if (reason == 1) UIMenuBase::FocusEntry(m_pFirstTopRowElement, 4);
    if (reason == 2) UIMenuBase::FocusEntry(m_pLastBottomRowElement, 5);
  }
}

// ---- the vertical menu -----------------------------------------------------------------------

void UIMenuVertical::OnInit() {
  UIMenuBase::OnInit();
  // Runs after the base has picked its edge controls, so those reflect the authored positions. The
  // flow takes the controls in child order, not sorted by x.
  m_Flow.Run(ChildControls(), GetWidth(), GetHeight());
}

void UIMenuVertical::OnFocusSet(int reason) {
  // The flow has the last word: it may move the focus again even after the base has found an
  // entry.
  UIMenuBase::OnFocusSet(reason);
  m_Flow.EnterFocus(reason);
}

bool UIMenuVertical::SetObjectProperty(const char* name, const char* value) {
  // The base is asked first, and the flow sees only names the base did not take.
  return UIMenuBase::SetObjectProperty(name, value) || m_Flow.SetProperty(name, value);
}

void UIMenuVertical::SetObjectProperties(const UIMenuVertical& other) {
  UIMenuBase::SetObjectProperties(other);
  m_Flow.CopySettings(other.m_Flow);
}

void UIMenuVertical::SaveObjectFields(IUIBinaryStream& stream) const {
  UIMenuBase::SaveObjectFields(stream);
  stream.SaveFloat("m_ElementSpacingX", m_Flow.m_ElementSpacingX);
  stream.SaveFloat("m_ElementSpacingY", m_Flow.m_ElementSpacingY);
  stream.SaveBool("m_Vertical", m_Flow.m_Vertical);
  stream.SaveBool("m_AlignTop", m_Flow.m_AlignTop);
  stream.SaveBool("m_AlignBottom", m_Flow.m_AlignBottom);
  stream.SaveBool("m_AlignLeft", m_Flow.m_AlignLeft);
  stream.SaveBool("m_AlignRight", m_Flow.m_AlignRight);
}

void UIMenuVertical::LoadObjectFields(IUIBinaryStream& stream) {
  // Base fields first, then the flow's, in the order SaveObjectFields writes them.
  UIMenuBase::LoadObjectFields(stream);
  m_Flow.m_ElementSpacingX = stream.LoadFloat(m_Flow.m_ElementSpacingX);
  m_Flow.m_ElementSpacingY = stream.LoadFloat(m_Flow.m_ElementSpacingY);
  m_Flow.m_Vertical = stream.LoadBool(m_Flow.m_Vertical);
  m_Flow.m_AlignTop = stream.LoadBool(m_Flow.m_AlignTop);
  m_Flow.m_AlignBottom = stream.LoadBool(m_Flow.m_AlignBottom);
  m_Flow.m_AlignLeft = stream.LoadBool(m_Flow.m_AlignLeft);
  m_Flow.m_AlignRight = stream.LoadBool(m_Flow.m_AlignRight);
}

// ---- the horizontal menu that flows its rows --------------------------------------------------

void UIMenuHorizontalRearrange::OnInit() {
  UIMenuHorizontal::OnInit();
  // Replaces the positions set by the base OnInit, unless the flow's m_Vertical is set and Run
  // returns at once.
  m_Flow.Run(ChildControls(), GetWidth(), GetHeight());
}

void UIMenuHorizontalRearrange::OnFocusSet(int reason) {
  UIMenuHorizontal::OnFocusSet(reason);
  m_Flow.EnterFocus(reason);
}

// The spacings set both the rows' and the flow's.
bool UIMenuHorizontalRearrange::SetObjectProperty(const char* name, const char* value) {
  // Both calls are made before the results are joined; joining the calls directly with || would
  // keep a spacing the horizontal menu accepts from reaching the flow.
  const bool horizontal = UIMenuHorizontal::SetObjectProperty(name, value);
  const bool flow = m_Flow.SetProperty(name, value);
  return horizontal || flow;
}

void UIMenuHorizontalRearrange::SetObjectProperties(const UIMenuHorizontalRearrange& other) {
  UIMenuHorizontal::SetObjectProperties(other);
  m_Flow.CopySettings(other.m_Flow);
}
