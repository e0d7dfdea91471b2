/*
 * Holds a list of option records that it owns and lets the player step one selection through it. A
 * press on an arrow, from mouse, keyboard or pad, sets a pressed flag and starts a button press.
 * PerformPress then turns the flag into message 6 or 5 addressed to the selector itself, and
 * ProcessMessage moves the selection and drops the flag. Selecting a new record reports 4099,
 * recomputes the arrow states and rewrites the shown text. The arrow states and pressed flags also
 * become a two-letter suffix on frame names, which is stripped again before the base button sees a
 * frame.
 */
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<UIOptionTextSelect> UIOptionTextSelect::s_RTTI("UIOptionTextSelect", UIOptionTextSelect::kClassId,
                                                               &NoRTTIFields, &UIButton::s_RTTI);
const CRTTIVoidMethod g_UIOptionTextSelectUpdateButtonsStateMethod(
    &UIOptionTextSelect::s_RTTI, "UpdateButtonsState",
    &ScriptMethod<UIOptionTextSelect, &UIOptionTextSelect::UpdateButtonsState>);
// SetFrameWidth hands this method object to the frame-end queue, so it is more than a script
// binding.
const CRTTIVoidMethod g_UIOptionTextSelectSetTextSelectedMethod(
    &UIOptionTextSelect::s_RTTI, "SetTextSelected",
    &ScriptMethod<UIOptionTextSelect, &UIOptionTextSelect::SetTextSelected>);

namespace {

using namespace EUIElementState;

constexpr int kSelectKeyUp = 0xC8, kSelectKeyDown = 0xD0, kSelectKeyLeft = 0xCB, kSelectKeyRight = 0xCD,
              kSelectKeyTab = 0x0F;
constexpr int kSelectPadLeft = 0xF0C, kSelectPadRight = 0xF0D;
constexpr float kFrameWidthShare = 0.48f;

// One time shared by all selectors, returned by reference so that the same function serves reading
// and writing. It spaces out focus sounds when the focus runs quickly over several selectors.
double& LastOptionFocusSound() {
  static double time = 0.0;
  return time;
}

// All four edges count as inside.
bool InRect(float x, float y, float left, float top, float width, float height) {
  return x >= left && x <= left + width && y >= top && y <= top + height;
}

}  // namespace

// The record lets go of its data here, so a pointer obtained from GetData or GetSelectedData must
// not be relied on after the option is removed or the list cleared.
OptionSelectOptionInfo::~OptionSelectOptionInfo() { ReleaseUIData(m_pData); }
bool OptionSelectOptionInfo::IsInt() const { return dynamic_cast<const UIDataInt*>(m_pData) != nullptr; }
bool OptionSelectOptionInfo::IsBool() const { return dynamic_cast<const UIDataBool*>(m_pData) != nullptr; }
bool OptionSelectOptionInfo::IsString() const { return dynamic_cast<const UIDataString*>(m_pData) != nullptr; }
// Returns -1 for data that is not an integer, which a caller cannot tell from a stored -1; IsInt
// settles it.
int OptionSelectOptionInfo::GetInt() const {
  const auto* value = dynamic_cast<const UIDataInt*>(m_pData);
  return value ? value->m_Value : -1;
}
// Integer data also answers, true above 0, so the 0 and 1 stored by FillOffOn and FillNoYes can be
// read as flags. Text or missing data gives false.
bool OptionSelectOptionInfo::GetBool() const {
  if (const auto* flag = dynamic_cast<const UIDataBool*>(m_pData)) return flag->m_Value;
  if (const auto* value = dynamic_cast<const UIDataInt*>(m_pData)) return value->m_Value > 0;
  return false;
}
std::string OptionSelectOptionInfo::GetString() const {
  const auto* text = dynamic_cast<const UIDataString*>(m_pData);
  return text ? std::string(text->m_Value.c_str()) : std::string();
}

UIOptionTextSelect::~UIOptionTextSelect() {
  for (OptionSelectOptionInfo* record : m_Options) delete record;
}

double UIOptionTextSelect::GetLastOptionFocusSoundTime() { return LastOptionFocusSound(); }
void UIOptionTextSelect::SetLastOptionFocusSoundTime(double time) { LastOptionFocusSound() = time; }

IUIElement* UIOptionTextSelect::Child(int id) { return id ? GetElementByObjectId(id) : nullptr; }

// A null key is translated as an empty one. Without the tools service the option is still added,
// with empty text, so positions and values stay as the caller expects.
OptionSelectOptionInfo* UIOptionTextSelect::AddOptionByKey(const char* key, IUIData* data) {
  const qrv::wstring text = g_pTools ? g_pTools->TranslateText(key ? key : "") : qrv::wstring();
  return AddOption(text.c_str(), data);
}

OptionSelectOptionInfo* UIOptionTextSelect::AddOption(const wchar_t* text, IUIData* data) {
  auto* record = new OptionSelectOptionInfo(text, data);
  AddOptionInfo(record);
  return record;
}

// Takes ownership: the record is later freed with delete, so it must come from new and be added to
// one list once. The returned or passed pointer stays valid until the option is removed or the
// list is cleared.
void UIOptionTextSelect::AddOptionInfo(OptionSelectOptionInfo* record) {
  if (!record) return;
  m_Options.push_back(record);
  OnOptionsChanged();
}

void UIOptionTextSelect::FillOffOn() {
  AddOptionByKey("&MenuOptionOff&", new UIDataInt(0));
  AddOptionByKey("&MenuOptionOn&", new UIDataInt(1));
}

void UIOptionTextSelect::FillNoYes() {
  AddOptionByKey("&MenuNo&", new UIDataInt(0));
  AddOptionByKey("&MenuYes&", new UIDataInt(1));
}

// The selection is dropped along with the records because it points into them. The arrows are
// hidden by hand before UpdateButtonsState, since with Wrap set and no options that method leaves
// the states as they are. Unmeasuring the arrows makes the next mouse entry read their rectangles
// again.
void UIOptionTextSelect::ClearOptions() {
  for (OptionSelectOptionInfo* record : m_Options) delete record;
  m_Options.clear();
  m_pSelected = nullptr;
  m_SelectedIndex = -1;
  m_LeftArrowState = kArrowHidden;
  m_RightArrowState = kArrowHidden;
  UpdateButtonsState();
  m_bArrowsMeasured = false;
  m_bLeftPressed = false;
  m_bRightPressed = false;
  m_bDeselectMark = false;
}

// The index stays on the record it named: one less when an earlier record
// goes; the first record when the selected one goes, none when none is left.
void UIOptionTextSelect::RemoveOption(int position) {
  if (position < 0 || position >= GetOptionCount()) return;
  OptionSelectOptionInfo* record = m_Options[static_cast<size_t>(position)];
  m_Options.erase(m_Options.begin() + position);
  // Compared before the delete, while the pointer still names a live record.
  const bool wasSelected = record == m_pSelected;
  delete record;
  if (!wasSelected) {
    // With the selection at index 2, removing position 0 makes it 1. The selected record is the
    // same one, so neither its text nor a change message is needed.
    if (position < m_SelectedIndex) --m_SelectedIndex;
    return;
  }
  m_pSelected = m_Options.empty() ? nullptr : m_Options.front();
  m_SelectedIndex = m_Options.empty() ? -1 : 0;
  UpdateButtonsState();
  SetTextSelected();
}

// Removes the first integer match and stops, as the removal shifts the positions behind it.
void UIOptionTextSelect::RemoveOptionByValue(int value) {
  for (int i = 0; i < GetOptionCount(); ++i) {
    if (m_Options[static_cast<size_t>(i)]->IsInt() && m_Options[static_cast<size_t>(i)]->GetInt() == value) {
      RemoveOption(i);
      return;
    }
  }
}

// An index past the end is refused and changes nothing. A change is judged by record, not by
// index, so choosing the current record again sends no message and redraws nothing.
void UIOptionTextSelect::SelectOption(int index) {
  if (index >= GetOptionCount()) return;
  m_SelectedIndex = index;
  if (index < 0) return;
  OptionSelectOptionInfo* record = m_Options[static_cast<size_t>(index)];
  if (record == m_pSelected) return;
  m_pSelected = record;
  // Sent after the index and record are set, so a handler that asks for the selection gets the new
  // one. The arrows and the text are brought up to date only afterwards.
  if (NotifyChange) SendMessageA(4099, GetID(), index);
  UpdateButtonsState();
  SetTextSelected();
}

// With three options and index 2, the next one is 0 when wrapping; otherwise it stays 2 and
// SelectOption finds the same record and does nothing. On an empty list the index ends as 0, which
// SelectOption refuses, or as -1, which the last test stops.
void UIOptionTextSelect::SelectNextOption() {
  int index = m_SelectedIndex + 1;
  if (index >= GetOptionCount()) index = Wrap ? 0 : GetOptionCount() - 1;
  if (index >= 0) SelectOption(index);
}

void UIOptionTextSelect::SelectPreviousOption() {
  int index = m_SelectedIndex - 1;
  if (index < 0) index = Wrap ? GetOptionCount() - 1 : 0;
  if (index >= 0) SelectOption(index);
}

// Looks for the same record object, not for equal text or data; -1 when it is not in the list.
int UIOptionTextSelect::IndexOf(const OptionSelectOptionInfo* record) const {
  const auto at = std::find(m_Options.begin(), m_Options.end(), record);
  return at == m_Options.end() ? -1 : static_cast<int>(at - m_Options.begin());
}

void UIOptionTextSelect::SelectOptionInfo(OptionSelectOptionInfo* record) {
  if (const int index = IndexOf(record); index >= 0) SelectOption(index);
}

bool UIOptionTextSelect::SelectOptionByValue(int value) {
  for (int i = 0; i < GetOptionCount(); ++i) {
    const OptionSelectOptionInfo* record = m_Options[static_cast<size_t>(i)];
    if (record->IsInt() && record->GetInt() == value) {
      SelectOption(i);
      return true;
    }
  }
  return false;
}

// Widens the search one step at a time, the higher value first. For value 10 and distance 2 the
// order is 10, 11, 9, 12, 8, so 11 wins over 9 when both exist. The selection is left alone when
// nothing matches.
bool UIOptionTextSelect::SelectNearestOptionByValue(int value, int distance) {
  if (SelectOptionByValue(value)) return true;
  for (int step = 1; step <= distance; ++step) {
    if (SelectOptionByValue(value + step) || SelectOptionByValue(value - step)) return true;
  }
  return false;
}

// Matches the string stored as the option's data, not the translated text on screen. Options with
// integer or boolean data never match.
bool UIOptionTextSelect::SelectOptionByText(const char* text) {
  if (!text || !*text) return false;
  for (int i = 0; i < GetOptionCount(); ++i) {
    const OptionSelectOptionInfo* record = m_Options[static_cast<size_t>(i)];
    if (record->IsString() && record->GetString() == text) {
      SelectOption(i);
      return true;
    }
  }
  return false;
}

bool UIOptionTextSelect::HasOptionWithText(const char* text) const {
  if (!text || !*text) return false;
  return std::any_of(m_Options.begin(), m_Options.end(), [text](const OptionSelectOptionInfo* record) {
    return record->IsString() && record->GetString() == text;
  });
}

OptionSelectOptionInfo* UIOptionTextSelect::GetSelectedOptionInfo() const {
  return m_Options.empty() ? nullptr : m_pSelected;
}

IUIData* UIOptionTextSelect::GetSelectedData() const {
  const OptionSelectOptionInfo* record = GetSelectedOptionInfo();
  return record ? record->GetData() : nullptr;
}

OptionSelectOptionInfo* UIOptionTextSelect::GetOptionInfo(int index) const {
  if (index < 0 || index >= GetOptionCount()) return nullptr;
  return m_Options[static_cast<size_t>(index)];
}

void UIOptionTextSelect::SetTextSelected() {
  const OptionSelectOptionInfo* record = GetSelectedOptionInfo();
  SetTextExplicit(record ? record->GetText().c_str() : L"", 1);
}

// OnInit stores id 0 when the layout has no such image; Child turns that into null and the call
// does nothing.
void UIOptionTextSelect::SetDecorationTexture(const char* texture) {
  if (auto* image = dynamic_cast<IUIImage*>(Child(m_DecorationId))) image->SetTexture(texture);
}

void UIOptionTextSelect::SetOptionFontScale(float scale) {
  for (const char* name : {"OptionName", "OptionNameAlternate", "OptionText", "OptionTextAlternate"}) {
    if (auto* text = dynamic_cast<IUIText*>(FindElement(name, false))) text->SetTextScale(scale);
  }
}

void UIOptionTextSelect::SetLabelScale(float scale) {
  for (const char* name : {"OptionName", "OptionNameAlternate"}) {
    if (auto* text = dynamic_cast<IUIText*>(FindElement(name, false))) text->SetTextScale(scale);
  }
}

// The first option added becomes the selection, which reports 4099 if NotifyChange is set. The
// arrows are recomputed even when the selection stays, because a new last option can give the
// right arrow somewhere to go.
void UIOptionTextSelect::OnOptionsChanged() {
  if (!m_pSelected) SelectOption(0);
  UpdateButtonsState();
  if (!IsFocus()) return;
  float x = 0.0f;
  float y = 0.0f;
  GetMousePos(x, y);
  // OnMouseMove expects screen coordinates and subtracts the element's position, so it is added
  // here first. This lets an arrow that has just appeared under a resting cursor become hovered
  // without a mouse movement.
  OnMouseMove(x + GetScreenX(), y + GetScreenY());
}

// Decides only between hidden and not hidden; an arrow that is already hovered stays hovered. With
// Wrap and an empty list neither branch applies and the states are kept.
void UIOptionTextSelect::UpdateButtonsState() {
  const uint8_t left = m_LeftArrowState;
  const uint8_t right = m_RightArrowState;
  const int count = GetOptionCount();
  if (Wrap) {
    // One option has nowhere to step to, wrapping or not: no arrow invites it.
    if (count == 1) {
      m_LeftArrowState = kArrowHidden;
      m_RightArrowState = kArrowHidden;
    } else if (count > 1) {
      if (m_LeftArrowState == kArrowHidden) m_LeftArrowState = kArrowShown;
      if (m_RightArrowState == kArrowHidden) m_RightArrowState = kArrowShown;
    }
  } else {
    // Without wrapping, each end hides its own arrow. With three options, index 0 hides the left,
    // index 2 hides the right and index 1 shows both. An empty list at index -1 hides both, as -1
    // >= 0 - 1.
    if (m_SelectedIndex <= 0) m_LeftArrowState = kArrowHidden;
    else if (m_LeftArrowState == kArrowHidden) m_LeftArrowState = kArrowShown;
    if (m_SelectedIndex >= count - 1) m_RightArrowState = kArrowHidden;
    else if (m_RightArrowState == kArrowHidden) m_RightArrowState = kArrowShown;
  }
  ShowArrowElements();
  // Compared with the states on entry, so the current look is restarted only when its arrow
  // letters may differ.
  if (left != m_LeftArrowState || right != m_RightArrowState) ReplayCurrentState();
}

// A layout without a look per arrow combination would draw both arrows
// whatever the states say; the arrow elements themselves follow the states.
void UIOptionTextSelect::ShowArrowElements() {
  const std::pair<const char*, uint8_t> arrows[] = {{"LeftArrow", m_LeftArrowState},   {"LeftArrowKelvo", m_LeftArrowState},
                                                    {"RightArrow", m_RightArrowState}, {"RightArrowKelvo", m_RightArrowState}};
  for (const auto& [name, state] : arrows) {
    IUIElement* arrow = FindElement(name, false);
    const bool shown = state != kArrowHidden;
    if (arrow && arrow->IsVisible() != shown) arrow->SetVisible(shown);
  }
}

void UIOptionTextSelect::ReplayCurrentState() {
  if (IsSelected()) {
    PlayCurrentStateSelected();
  } else {
    PlayCurrentState();
  }
}

// Applies the width to the group if it is there now, and keeps it for
// FillElementInstanceParameters to apply when the group's parameters are filled. The selected text
// is set again at the end of the frame.
void UIOptionTextSelect::SetFrameWidth(float width) {
  FrameWidth = width;
  if (IUIElement* group = FindElement("Grp_", false)) group->SetLogicSizeX(width);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIOptionTextSelectSetTextSelectedMethod));
}

void UIOptionTextSelect::FillElementInstanceParameters(IUIElement* element) {
  if (dynamic_cast<IUIGroup*>(element) && std::strcmp(element->GetName(), "Grp_") == 0) {
    element->SetLogicSizeX(FrameWidth);
  }
}

// Measures by putting each option's text into the real text element, then restores what it showed.
// Width and height are maximised separately: texts of 80 by 20 and 60 by 30 give 80 by 30, which
// no single option needs to have.
vec3 UIOptionTextSelect::GetMaxOptionTextExtent() {
  auto* measure = dynamic_cast<IUIText*>(FindElement("OptionText", false));
  if (!measure) return vec3(0.0f, 0.0f, 0.0f);
  const std::wstring shown = measure->GetShownText();
  vec3 most(0.0f, 0.0f, 0.0f);
  for (const OptionSelectOptionInfo* record : m_Options) {
    measure->SetTextExplicit(record->GetText().c_str());
    float width = 0.0f;
    float height = 0.0f;
    measure->GetTextExtent(width, height);
    most.x = std::max(most.x, width);
    most.y = std::max(most.y, height);
  }
  measure->SetTextExplicit(shown.c_str());
  return most;
}

bool UIOptionTextSelect::HasVisualChild() { return FindElement("visualKelvo", false) != nullptr; }

void UIOptionTextSelect::HideVisual() {
  if (HasVisualChild()) JumpToNamedFrame(GetNFIdByName("Hide"), 0.0);
}

// Ends by clearing the list, so options have to be added after initialisation. The frame starts at
// 0.48 of the width, for example 240 for a selector 500 wide.
void UIOptionTextSelect::OnInit() {
  UIButton::OnInit();
  IUIElement* left = FindElement("LeftArrowKelvo", false);
  IUIElement* right = FindElement("RightArrowKelvo", false);
  auto* decoration = dynamic_cast<IUIImage*>(FindElement("eventmenu_tire_tracks", false));
  m_LeftArrowId = left ? left->GetID() : 0;
  m_RightArrowId = right ? right->GetID() : 0;
  m_DecorationId = decoration ? decoration->GetID() : 0;
  FrameWidth = kFrameWidthShare * GetWidth();
  ClearOptions();
}

// A pressed flag outranks the arrow state, so an arrow hidden by its own step still reads as
// pressed until the flag drops. In the two resting states pressed and hovered arrows both get N,
// but a hidden one still gets D.
char UIOptionTextSelect::ArrowLetter(bool pressed, uint8_t state) const {
  const bool resting = GetCurrentState() == Normal || GetCurrentState() == NormalDisable;
  if (pressed) return resting ? 'N' : 'P';
  if (state == kArrowHidden) return 'D';
  if (state == kArrowShown) return 'N';
  return resting ? 'N' : 'F';
}

// A look is drawn per arrow combination: its name carries the right arrow's
// letter, then the left's.
int UIOptionTextSelect::GetStateFrame(int frame) {
  if (frame == StartFrame(NormalDisable) || frame == StartFrame(NormalDisable) + kSelectedFrameOffset) {
    return GetNFIdByName("NormalDisableNN");
  }
  if (frame == engine::ui::kNFTransIn) return GetNFIdByName("TransIn");
  if (frame == engine::ui::kNFTransOut) return GetNFIdByName("TransOut");
  if (frame == engine::ui::kNFEndTransOut) return GetNFIdByName("TransOutEnd");
  const char* name = GetNFNameById(frame);
  if (!name) return -1;
  std::string letters = "NN";
  // A layout with the visual child uses NN for every other frame, whatever the arrows do.
  if (!HasVisualChild() || frame == 24 || frame == 26 || frame == 56) {
    letters[0] = ArrowLetter(m_bRightPressed, m_RightArrowState);
    letters[1] = ArrowLetter(m_bLeftPressed, m_LeftArrowState);
  }
  return GetNFIdByName((std::string(name) + letters).c_str());
}

// Undoes the suffix from GetStateFrame so the base button recognises its own frames:
// NormalDisableNN is passed on as NormalDisable. The listed names carry no letters and must go
// through whole, or TransIn would be cut to Trans.
void UIOptionTextSelect::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  for (const char* kept : {"Hide", "TransIn", "TransInEnd", "TransOut", "TransOutEnd"}) {
    if (frame == GetNFIdByName(kept)) return UIButton::OnNamedFrame(frame, timeline);
  }
  const char* name = GetNFNameById(frame);
  const size_t length = name ? std::strlen(name) : 0;
  if (length < 2) return UIButton::OnNamedFrame(frame, timeline);
  UIButton::OnNamedFrame(GetNFIdByName(std::string(name, length - 2).c_str()), timeline);
}

// Stores the rectangles relative to the selector, the space in which OnMouseMove tests the cursor.
// The plain arrow names are preferred over the others. The flag is set even when no arrow was
// found, so the lookup is not repeated on each entry.
void UIOptionTextSelect::MeasureArrows() {
  IUIElement* left = FindElement("LeftArrow", false);
  const bool plainLeft = left != nullptr;
  if (!left) left = FindElement("LeftArrowKelvo", false);
  IUIElement* right = FindElement("RightArrow", false);
  if (!right) right = FindElement("RightArrowKelvo", false);
  if (left) {
    m_LeftRect = {left->GetX(), left->GetY(), left->GetWidth(), left->GetHeight()};
    // That element is placed by its far corner.
    if (plainLeft) {
      // An element at x 30 with width 20 covers 10 to 30, so its near edge is 10.
      m_LeftRect.x -= m_LeftRect.width;
      m_LeftRect.y -= m_LeftRect.height;
    }
  }
  if (right) m_RightRect = {right->GetX(), right->GetY(), right->GetWidth(), right->GetHeight()};
  m_bArrowsMeasured = true;
}

void UIOptionTextSelect::OnMouseEnter() {
  UIElementStateControl::OnMouseEnter();
  if (!m_bArrowsMeasured) MeasureArrows();
}

void UIOptionTextSelect::OnMouseMove(float x, float y) {
  if (!IsFocus() && IsMouseSetsFocus()) SetFocus(true, engine::ui::kFocusDirect);
  const float atX = x - GetScreenX();
  const float atY = y - GetScreenY();
  bool changed = false;
  // A hidden arrow cannot become hovered; only UpdateButtonsState brings it back. The sound is
  // asked for on entering an arrow, not on each move within it.
  auto hover = [&](uint8_t& state, const SRect& rect) {
    if (state == kArrowHidden) return;
    const uint8_t was = state;
    state = InRect(atX, atY, rect.x, rect.y, rect.width, rect.height) ? kArrowHovered : kArrowShown;
    if (state == kArrowHovered && was != kArrowHovered) PlayFocusSound();
    changed |= state != was;
  };
  hover(m_LeftArrowState, m_LeftRect);
  hover(m_RightArrowState, m_RightRect);
  // One replay covers both arrows, after both states are settled, so the look is never chosen from
  // one new and one old state.
  if (changed) ReplayCurrentState();
}

bool UIOptionTextSelect::OnInputMouseButton(int button, bool pressed, float x, float y) {
  if (button != 0 || !pressed) return false;
  // Each left press starts afresh, so a click is not credited to an arrow pressed earlier.
  m_bArrowClick = false;
  for (bool right : {false, true}) {
    IUIElement* arrow = Child(right ? m_RightArrowId : m_LeftArrowId);
    if (!arrow || !arrow->InExtents(x, y)) continue;
    m_bArrowClick = true;
    OnMouseMove(x, y);
    (right ? m_bRightPressed : m_bLeftPressed) = true;
    // The pressed flag has to be set by now, because PerformPress reads it to tell an arrow's step
    // from a press of the button itself.
    StartPress(kPressMouse);
  }
  return false;
}

// A click that began on an arrow was that arrow's step, also when the step
// hid the arrow under the cursor (the last option reached).
bool UIOptionTextSelect::TakeArrowClick() {
  const bool arrow = m_bArrowClick || ArrowHovered();
  // Cleared as it is read, so one press on an arrow accounts for one click.
  m_bArrowClick = false;
  return arrow;
}

// An arrow's click is reported as handled without reaching the base button, which would otherwise
// treat the same click as a press of the whole selector.
bool UIOptionTextSelect::OnClickLB(float x, float y) { return TakeArrowClick() || UIButton::OnClickLB(x, y); }
bool UIOptionTextSelect::OnClickRB(float x, float y) { return TakeArrowClick() || UIButton::OnClickRB(x, y); }

// Only the press keys return true; the stepping and navigation keys return false even when they
// acted. A left or right key whose arrow is hidden does nothing, which is what stops stepping at
// the ends without wrapping.
bool UIOptionTextSelect::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  if (IsPressKey(key)) {
    StartPress(PressKindOf(key));
    return true;
  }
  if ((key == kSelectKeyLeft || key == kSelectPadLeft) && m_LeftArrowState != kArrowHidden) {
    m_bLeftPressed = true;
    StartPress(key == kSelectPadLeft ? kPressGamepad : kPressKeyboard);
  } else if ((key == kSelectKeyRight || key == kSelectPadRight) && m_RightArrowState != kArrowHidden) {
    m_bRightPressed = true;
    StartPress(key == kSelectPadRight ? kPressGamepad : kPressKeyboard);
  } else if (key == kSelectKeyUp || key == kSelectKeyDown || key == kSelectKeyTab || key == 0xF0A || key == 0xF0B) {
    if (const int message = NavigationMessageOf(key)) SendMessageA(message, GetID(), key);
  }
  return false;
}

// The right flag is tested first, so it wins if both are set.
void UIOptionTextSelect::PerformPress(int kind) {
  // An arrow's press goes to the selector itself, which steps the option.
  if (m_bRightPressed) return (void)SendMessageA(6, GetID(), 0);
  if (m_bLeftPressed) return (void)SendMessageA(5, GetID(), 0);
  UIButton::PerformPress(kind);
}

// The pressed flag is dropped after the step, so a look replayed during the step still draws the
// arrow as pressed.
bool UIOptionTextSelect::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (message && message->type == 6) {
    SelectNextOption();
    PlayPressSound();
    m_bRightPressed = false;
    return true;
  }
  if (message && message->type == 5) {
    SelectPreviousOption();
    PlayPressSound();
    m_bLeftPressed = false;
    return true;
  }
  return UIButton::ProcessMessage(message);
}

// Drops both flags at the end of the animation too, so a press that never became a step message
// cannot turn the next ordinary press into a step.
void UIOptionTextSelect::OnPressAnimationEnd() {
  m_bLeftPressed = false;
  m_bRightPressed = false;
}

void UIOptionTextSelect::OnFocusSet(int reason) {
  OnButtonFocusSet(reason);
  PlayFocusSound();
  MoveTop();
}

// Stays silent if this selector's sound has already been played, during a menu transition, or
// within kPressSoundSpacing of the last sound from any selector. The time is stored only when a
// sound really plays, so refused requests do not extend the silence. The pending request is
// cleared in every case.
void UIOptionTextSelect::PlayFocusSound() {
  ClearFocusSoundRequest();
  if (m_bFocusSoundPlayed || IsMenuTransition()) return;
  const double now = GetTime();
  if (!(now - kPressSoundSpacing > LastOptionFocusSound())) return;
  SoundPlaySound2D(this, GetFocusSound().c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
  m_bFocusSoundPlayed = true;
  LastOptionFocusSound() = now;
}

// Hovered arrows fall back to shown, since the mouse may never move over the selector again to
// correct them. Hidden arrows stay hidden.
void UIOptionTextSelect::OnFocusClear(int reason) {
  UIButton::OnFocusClear(reason);
  if (m_LeftArrowState == kArrowHovered) m_LeftArrowState = kArrowShown;
  if (m_RightArrowState == kArrowHovered) m_RightArrowState = kArrowShown;
}

void UIOptionTextSelect::OnEnable() {
  UIButton::OnEnable();
  UpdateButtonsState();
}

void UIOptionTextSelect::OnDisable() {
  UIButton::OnDisable();
  UpdateButtonsState();
}

void UIOptionTextSelect::OnDeselect() {
  // Set before the current state is played, so that a PlayKillFocus reached from there can pick
  // the selected variant.
  m_bDeselectMark = true;
  PlayCurrentState();
  IUIElementControl::OnDeselect();
}

// The mark is used up by this call even when there is no visual child, so it cannot affect a later
// loss of focus. Each path has a fallback: a missing selected frame plays the normal one, and a
// missing kill-focus frame goes straight to Normal.
void UIOptionTextSelect::PlayKillFocus() {
  const bool deselected = m_bDeselectMark;
  m_bDeselectMark = false;
  if (deselected && HasVisualChild()) {
    if (!PlayNamedFrame(StartFrame(KillNormal) + kSelectedFrameOffset)) PlayKillNormal();
    return;
  }
  if (!PlayNamedFrame(StartFrame(KillFocus))) SetState(Normal);
}
