/*
 * Finds a container's edge controls, lays its children out in rows and passes incoming focus to a
 * suitable child. Properties or a stream set the options first; OnInit then sorts the child
 * controls by x, picks the edges from their authored positions and hands the same sorted list to
 * Arrange. UIMenuHorizontal overrides Arrange to group the list into rows and spread each over the
 * width. The edge pointers found in OnInit are what OnFocusSet later uses to choose where focus
 * enters.
 */
#include "ui/Widgets/UIMenuBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

CRTTIGameScript<UIMenuBase> UIMenuBase::s_RTTI("UIMenuBase", UIMenuBase::kClassId, &NoRTTIFields,
                                               IUIElementControl::GetNativeClass());
CRTTIGameScript<UIMenuHorizontal> UIMenuHorizontal::s_RTTI("UIMenuHorizontal", UIMenuHorizontal::kClassId,
                                                           &NoRTTIFields, &UIMenuBase::s_RTTI);

namespace {

// Start value for the smallest-edge searches; a control takes the lead only with an edge below it.
constexpr float kNoEdgeYet = 900000.0f;

// One side's extreme: the control that stands furthest, unless two share it.
struct SExtreme {
  float value;
  IUIElementControl* control = nullptr;
  bool ambiguous = false;
  void Offer(IUIElementControl* candidate, float edge, bool smaller) {
    // A tie marks the current extreme as shared, and a later control standing further out clears
    // the mark. For the left side, edges 40, 40, 12 end with the control at 12, while 12, 40, 12
    // end ambiguous and Found returns null.
    if (edge == value) {
      ambiguous = true;
    } else if (smaller ? edge < value : edge > value) {
      value = edge;
      control = candidate;
      ambiguous = false;
    }
  }
  IUIElementControl* Found() const { return ambiguous ? nullptr : control; }
};

}  // namespace

// The comparison is exact, so a null value, an empty one and "0" all set the flag.
bool UIMenuBase::FlagValue(const char* value) { return !value || std::strcmp(value, "false") != 0; }

// Text that does not start with a number gives 0, as atof does; a null value is caught first
// because atof may not be given one.
float UIMenuBase::SpacingValue(const char* value) {
  return value ? static_cast<float>(std::atof(value)) : 0.0f;
}

std::vector<IUIElementControl*> UIMenuBase::ChildControls() const {
  std::vector<IUIElementControl*> controls;
  for (IUIElement* child : GetChildren()) {
    if (auto* control = dynamic_cast<IUIElementControl*>(child)) controls.push_back(control);
  }
  return controls;
}

void UIMenuBase::OnInit() {
  IUIElementControl::OnInit();
  std::vector<IUIElementControl*> sorted = ChildControls();
  // The stable sort keeps child order among controls with equal x, so the outcome does not vary
  // between runs.
  std::stable_sort(sorted.begin(), sorted.end(), [](const IUIElementControl* a, const IUIElementControl* b) {
    return a->GetRelativePos().x < b->GetRelativePos().x;
  });
  // The edges must be found before Arrange, which may move the controls and so change which one
  // stands furthest out.
  FindEdgeElements(sorted);
  Arrange(sorted);
}

void UIMenuBase::FindEdgeElements(const std::vector<IUIElementControl*>& sorted) {
  // Right and bottom start at 0, so a control wins those sides only if its far edge lies above 0.
  SExtreme left{kNoEdgeYet}, top{kNoEdgeYet}, right{0.0f}, bottom{0.0f};
  for (IUIElementControl* control : sorted) {
    const vec3 p = control->GetRelativePos();
    left.Offer(control, p.x, true);
    top.Offer(control, p.y, true);
    right.Offer(control, p.x + control->GetWidth(), false);
    bottom.Offer(control, p.y + control->GetHeight(), false);
  }
  // A configured id decides alone: if it names nothing, or something that is not a control, the
  // edge stays null and the automatic choice is not tried.
  const auto pick = [this](const std::string& id, bool autoFind, const SExtreme& extreme) -> IUIElementControl* {
    if (!id.empty()) return dynamic_cast<IUIElementControl*>(FindElement(id.c_str(), true));
    return autoFind ? extreme.Found() : nullptr;
  };
  m_pTopElement = pick(m_TopElementId, m_AutoFindTopElement, top);
  m_pBottomElement = pick(m_BottomElementId, m_AutoFindBottomElement, bottom);
  m_pLeftElement = pick(m_LeftElementId, m_AutoFindLeftElement, left);
  m_pRightElement = pick(m_RightElementId, m_AutoFindRightElement, right);
}

void UIMenuBase::FocusEntry(IUIElementControl* element, int direction) {
  if (!element) return;
  // An element that is disabled, hidden or unable to take focus passes it on in the given
  // direction instead.
  if (element->IsEnabled() && element->IsVisible() && element->CanFocus()) {
    element->SetFocusElement(element, engine::ui::kFocusDirect);
  } else {
    element->FollowNavigation(direction, true, false);
  }
}

void UIMenuBase::OnFocusSet(int reason) {
  IUIElementControl::OnFocusSet(reason);
  // Reasons 1 to 4 each try one edge. Reasons 5 and 8 prefer the top edge and fall back to the
  // left; 6 prefers the bottom and falls back to the right. The fallback applies when the
  // preferred edge is null, not when it refuses the focus.
  switch (reason) {
    case 1: FocusEntry(m_pBottomElement, 0); break;
    case 2: FocusEntry(m_pTopElement, 1); break;
    case 3: FocusEntry(m_pRightElement, 2); break;
    case 4: FocusEntry(m_pLeftElement, 3); break;
    case 5:
    case 8: FocusEntry(m_pTopElement ? m_pTopElement : m_pLeftElement, 4); break;
    case 6: FocusEntry(m_pBottomElement ? m_pBottomElement : m_pRightElement, 4); break;
    default: break;
  }
  // The screen holds one focus: the entry worked when it lies inside.
  IUIElementControl* focus = GetFocusElement();
  // Focus still on the menu itself, or on a disabled control, does not count as a successful
  // entry.
  if (focus && focus != this && focus->IsEnabled()) {
    for (const IUIElement* up = focus->GetParent(); up; up = up->GetParent()) {
      if (up == this) return;
    }
  }
  // Nothing inside took the focus, so the edges are tried first and then the children in child
  // order, until one accepts. An edge control that is also a child may be tried twice, and null
  // edges are skipped.
  std::vector<IUIElementControl*> candidates{m_pLeftElement, m_pTopElement, m_pRightElement, m_pBottomElement};
  for (IUIElementControl* child : ChildControls()) candidates.push_back(child);
  for (IUIElementControl* candidate : candidates) {
    if (candidate && candidate->IsEnabled() && candidate->SetFocus(true, engine::ui::kFocusDirect)) return;
  }
}

bool UIMenuBase::SetObjectProperty(const char* name, const char* value) {
  const std::pair<const char*, bool*> flags[] = {{"AutoFindTopElement", &m_AutoFindTopElement},
                                                 {"AutoFindBottomElement", &m_AutoFindBottomElement},
                                                 {"AutoFindLeftElement", &m_AutoFindLeftElement},
                                                 {"AutoFindRightElement", &m_AutoFindRightElement}};
  for (const auto& [key, flag] : flags) {
    // The comma stores the value first and then returns true. The name goes straight to strcmp, so
    // it must not be null.
    if (std::strcmp(name, key) == 0) return *flag = FlagValue(value), true;
  }
  const std::pair<const char*, std::string*> ids[] = {{"TopElementId", &m_TopElementId},
                                                      {"BottomElementId", &m_BottomElementId},
                                                      {"LeftElementId", &m_LeftElementId},
                                                      {"RightElementId", &m_RightElementId}};
  for (const auto& [key, id] : ids) {
    if (std::strcmp(name, key) == 0) return *id = value ? value : "", true;
  }
  return false;
}

// Copies the settings but not the edge pointers, which refer to controls found for the other menu;
// this one finds its own in OnInit.
void UIMenuBase::SetObjectProperties(const UIMenuBase& other) {
  m_TopElementId = other.m_TopElementId;
  m_BottomElementId = other.m_BottomElementId;
  m_LeftElementId = other.m_LeftElementId;
  m_RightElementId = other.m_RightElementId;
  m_AutoFindTopElement = other.m_AutoFindTopElement;
  m_AutoFindBottomElement = other.m_AutoFindBottomElement;
  m_AutoFindLeftElement = other.m_AutoFindLeftElement;
  m_AutoFindRightElement = other.m_AutoFindRightElement;
}

void UIMenuBase::SaveObjectFields(IUIBinaryStream& stream) const {
  stream.SaveString("m_TopElementId", m_TopElementId.c_str());
  stream.SaveString("m_BottomElementId", m_BottomElementId.c_str());
  stream.SaveString("m_LeftElementId", m_LeftElementId.c_str());
  stream.SaveString("m_RightElementId", m_RightElementId.c_str());
  stream.SaveBool("m_AutoFindTopElement", m_AutoFindTopElement);
  stream.SaveBool("m_AutoFindBottomElement", m_AutoFindBottomElement);
  stream.SaveBool("m_AutoFindLeftElement", m_AutoFindLeftElement);
  stream.SaveBool("m_AutoFindRightElement", m_AutoFindRightElement);
}

// The load calls carry no field names, so their order must stay the same as in SaveObjectFields.
void UIMenuBase::LoadObjectFields(IUIBinaryStream& stream) {
  m_TopElementId = stream.LoadString(m_TopElementId.c_str());
  m_BottomElementId = stream.LoadString(m_BottomElementId.c_str());
  m_LeftElementId = stream.LoadString(m_LeftElementId.c_str());
  m_RightElementId = stream.LoadString(m_RightElementId.c_str());
  m_AutoFindTopElement = stream.LoadBool(m_AutoFindTopElement);
  m_AutoFindBottomElement = stream.LoadBool(m_AutoFindBottomElement);
  m_AutoFindLeftElement = stream.LoadBool(m_AutoFindLeftElement);
  m_AutoFindRightElement = stream.LoadBool(m_AutoFindRightElement);
}

// ---- the horizontal menu ----------------------------------------------------------------------

void UIMenuHorizontal::Arrange(const std::vector<IUIElementControl*>& controls) {
  std::vector<IUIElementControl*> remaining = controls;
  while (!remaining.empty()) {
    // The first control left sets the row's y, and members are compared with it rather than with
    // each other. With y values 100, 109 and 118, the first two share a row at 100 and 118 starts
    // another, though it is only 9 from 109.
    const float y = remaining.front()->GetRelativePos().y;
    std::vector<IUIElementControl*> row;
    std::vector<IUIElementControl*> rest;
    for (IUIElementControl* control : remaining) {
      const float cy = control->GetRelativePos().y;
      // The bounds are exclusive, so a difference of exactly 10 splits the row. Taking the front
      // control unconditionally removes at least one control per pass, which guarantees that the
      // loop ends.
      if (control == remaining.front() || (cy > y - kRowTolerance && cy < y + kRowTolerance)) {
        row.push_back(control);
      } else {
        rest.push_back(control);
      }
    }
    LayoutRow(row, y);
    remaining = std::move(rest);
  }
}

void UIMenuHorizontal::LayoutRow(const std::vector<IUIElementControl*>& row, float y) const {
  const float width = GetWidth();
  const size_t n = row.size();
  if (m_EqualSpacing) {
    float widths = 0.0f;
    for (const IUIElementControl* control : row) widths += control->GetWidth();
    // Width 300 with controls 60, 80 and 40 wide leaves 120, so the gap is 60 and they stand at 0,
    // 120 and 260, the last ending at 300. Controls wider in total than the container make the gap
    // negative and overlap. A single control stands at 0.
    const float gap = n > 1 ? (width - widths) / static_cast<float>(n - 1) : 0.0f;
    float x = 0.0f;
    for (IUIElementControl* control : row) {
      control->SetRelativePos(vec3(x, y, control->GetRelativePos().z));
      x += control->GetWidth() + gap;
    }
    return;
  }
  // A row of one stands left of the container, as the menus have always had it.
  const float step = n > 2 ? width / static_cast<float>(n - 1) : width;
  for (size_t i = 0; i < n; ++i) {
    IUIElementControl* control = row[i];
    float x = static_cast<float>(i) * step;
    // The first control starts at the left edge, the last ends at the right edge, and those
    // between are centred on their step. Three controls 60 wide in 300 have a step of 150 and
    // stand at 0, 120 and 240.
    if (i == n - 1) {
      x -= control->GetWidth();
    } else if (i > 0) {
      x -= control->GetWidth() * 0.5f;
    }
    control->SetRelativePos(vec3(x, y, control->GetRelativePos().z));
  }
}

bool UIMenuHorizontal::SetObjectProperty(const char* name, const char* value) {
  // The base gets the first look, and its names never reach the comparisons below.
  if (UIMenuBase::SetObjectProperty(name, value)) return true;
  if (std::strcmp(name, "ElementSpacingX") == 0) return m_ElementSpacingX = SpacingValue(value), true;
  if (std::strcmp(name, "ElementSpacingY") == 0) return m_ElementSpacingY = SpacingValue(value), true;
  if (std::strcmp(name, "EqualSpacing") == 0) return m_EqualSpacing = FlagValue(value), true;
  return false;
}

void UIMenuHorizontal::SetObjectProperties(const UIMenuHorizontal& other) {
  UIMenuBase::SetObjectProperties(other);
  m_ElementSpacingX = other.m_ElementSpacingX;
  m_ElementSpacingY = other.m_ElementSpacingY;
}

void UIMenuHorizontal::SaveObjectFields(IUIBinaryStream& stream) const {
  // The base fields come first in the stream, and LoadObjectFields reads them back in that order.
  UIMenuBase::SaveObjectFields(stream);
  stream.SaveFloat("m_ElementSpacingX", m_ElementSpacingX);
  stream.SaveFloat("m_ElementSpacingY", m_ElementSpacingY);
  stream.SaveBool("m_EqualSpacing", m_EqualSpacing);
}

void UIMenuHorizontal::LoadObjectFields(IUIBinaryStream& stream) {
  UIMenuBase::LoadObjectFields(stream);
  m_ElementSpacingX = stream.LoadFloat(m_ElementSpacingX);
  m_ElementSpacingY = stream.LoadFloat(m_ElementSpacingY);
  m_EqualSpacing = stream.LoadBool(m_EqualSpacing);
}
