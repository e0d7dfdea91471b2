/*
 * Turns a button into a text field, with one variant that recalls accepted lines and one that
 * takes several lines. A press, a mouse button going down or focus by Tab leads to StartEditing;
 * from then on OnKeyPressed hands keys to HandleEditKey, which changes the text, moves the caret
 * or calls EndEditing. Caret, selection and window are all character indexes into m_sEditText, and
 * the presenter is given the masked slice between m_WindowStart and m_WindowEnd. After a change of
 * text or window the slice must go out through RefreshText, or the screen keeps showing the old
 * one.
 */
#include "ui/Widgets/Controls/UIEditBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/filesystem/utf8.h"

CRTTIGameScript<UIEditBox> UIEditBox::s_RTTI("UIEditBox", UIEditBox::kClassId, &NoRTTIFields, &UIButton::s_RTTI);
CRTTIGameScript<UIEditBoxWithHistory> UIEditBoxWithHistory::s_RTTI("UIEditBoxWithHistory",
                                                                   UIEditBoxWithHistory::kClassId, &NoRTTIFields,
                                                                   &UIEditBox::s_RTTI);
CRTTIGameScript<UIEditBoxMultiline> UIEditBoxMultiline::s_RTTI("UIEditBoxMultiline", UIEditBoxMultiline::kClassId,
                                                               &NoRTTIFields, &UIEditBox::s_RTTI);
// The address of this object is also the handle of the repeat timer: CallMethodEvery starts it and
// DisableCallMethod stops it by the same pointer. The speed-up method below works the same way.
const CRTTIVoidMethod g_UIEditBoxAutoRepeatKeyMethod(&UIEditBox::s_RTTI, "AutoRepeatKey",
                                                     &ScriptMethod<UIEditBox, &UIEditBox::AutoRepeatKey>);
const CRTTIVoidMethod g_UIEditBoxAutoRepeatKeySpeedUpMethod(
    &UIEditBox::s_RTTI, "AutoRepeatKeySpeedUp", &ScriptMethod<UIEditBox, &UIEditBox::AutoRepeatKeySpeedUp>);

namespace {

// The history and multi-line boxes at the end compare with some of these codes as plain numbers
// (1, 15, 28, 156, 200, 208), so a change here has to be made there too.
constexpr int kEditKeyEscape = 1, kEditKeyBackspace = 14, kEditKeyTab = 15, kEditKeyEnter = 28, kEditKeyPadEnter = 156,
              kEditKeyLeftShift = 42, kEditKeyRightShift = 54, kEditKeyHome = 199, kEditKeyUp = 200, kEditKeyLeft = 203,
              kEditKeyRight = 205, kEditKeyEnd = 207, kEditKeyDown = 208, kEditKeyInsert = 210, kEditKeyDelete = 211;
constexpr int kEditPadAccept = 3840, kEditPadBack = 3841, kEditPadUp = 3850, kEditPadDown = 3851;
// Clear opens the window past any text.
constexpr int kEditWindowPastAnyText = 25000;

bool EditIsEditFlagTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }
bool EditIsShiftKey(int key) { return key == kEditKeyLeftShift || key == kEditKeyRightShift; }

// Num Lock turns the numpad's keys into digits and signs.
wchar_t EditNumpadCharacter(int key) {
  // HandleEditKey asks this table when a key came without a character and Num Lock is on: key 75
  // then types L'4'. A key that is not listed gives 0, which inserts nothing.
  static constexpr std::pair<int, wchar_t> kNumpad[] = {
      {82, L'0'}, {79, L'1'}, {80, L'2'}, {81, L'3'}, {75, L'4'}, {76, L'5'}, {77, L'6'},
      {71, L'7'}, {72, L'8'}, {73, L'9'}, {179, L','}, {181, L','}, {83, L'='}, {141, L'='}};
  for (const auto& [code, character] : kNumpad) {
    if (code == key) return character;
  }
  return 0;
}

bool EditContains(const std::string& set, wchar_t character) {
  // The sets are UTF-8, so they are decoded before the search; a byte search could not match a
  // character beyond ASCII.
  return fs::utf8::decode(set).find(character) != std::wstring::npos;
}

// Every character of the part is in one of the sets, and the dots only
// separate.
bool EditIsValidEmailPart(const std::string& part, const std::string& extra) {
  // An empty part fails here, so "@host" and "name@" are both refused, as are ".a", "a." and
  // "a..b".
  if (part.empty() || part.front() == '.' || part.back() == '.' || part.find("..") != std::string::npos) return false;
  for (char c : part) {
    const bool known = UIEditBox::Letters().find(c) != std::string::npos ||
                       UIEditBox::Digits().find(c) != std::string::npos || extra.find(c) != std::string::npos;
    // The letters' leading space is there for the name fields, never for an address.
    if (!known || c == ' ') return false;
  }
  return true;
}

std::string EditPrintable(const std::wstring& text) {
  std::string out;
  // One output character for each input character, so the caret index printed beside the text in
  // the trace still points at the right place.
  for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

int EditBlinkFrame() {
  static const int id = engine::ui::RegisterNFName("Blink");
  return id;
}

}  // namespace

// ---- the character sets ------------------------------------------------------------------

const std::string& UIEditBox::Letters() {
  // Used for membership tests, so the order of the letters does not matter. The sets are
  // function-local statics: EmailLocalChars and HostNameChars can build on them whatever order the
  // program's globals are initialised in.
  static const std::string letters = " abcdefghijklmnoprstquwvxyzABCDEFGHIJKLMNOPRSTQUWVXYZ";
  return letters;
}
const std::string& UIEditBox::Digits() {
  static const std::string digits = "0123456789";
  return digits;
}
const std::string& UIEditBox::EmailLocalChars() {
  static const std::string chars = Letters() + Digits() + ".!#$%&'*+-/=?^_`{|}~";
  return chars;
}
const std::string& UIEditBox::HostNameChars() {
  static const std::string chars = Letters() + Digits() + ".-";
  return chars;
}

bool UIEditBox::IsValidEmail(const std::string& text) {
  // The split is at the first '@'. A second one ends up in the host part, whose extra characters
  // are just '.' and '-', so "a@b@c" fails.
  const size_t at = text.find('@');
  if (at == std::string::npos) return false;
  return EditIsValidEmailPart(text.substr(0, at), ".!#$%&'*+-/=?^_`{|}~") && EditIsValidEmailPart(text.substr(at + 1), ".-");
}

// ---- construction and the layout ---------------------------------------------------------

UIEditBox::UIEditBox() {
  // The default refusals are '&' and the control codes 1 to 8 and 14 to 28; codes 9 to 13 are left
  // out of the list. A loaded record or a copy from another box can replace the whole string.
  m_ForbiddenChars = "&";
  for (char c = 1; c <= 8; ++c) m_ForbiddenChars += c;
  for (char c = 14; c <= 28; ++c) m_ForbiddenChars += c;
}

bool UIEditBox::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  if (std::strcmp(name, "MaxChars") == 0) {
    // Text that is not a number gives 0, and CanAcceptText takes 0 or less as "no character
    // count", falling back to what fits the presenter's width.
    m_nMaxChar = std::atoi(value ? value : "");
  } else if (std::strcmp(name, "MouseBtnOutAsEnter") == 0) {
    // Just the exact lower-case "true" raises a flag; a null or any other spelling lowers it.
    SetFlag(kMouseBtnOutAsEnter, EditIsEditFlagTrue(value));
  } else if (std::strcmp(name, "MouseBtnOutAsEscape") == 0) {
    SetFlag(kMouseBtnOutAsEscape, EditIsEditFlagTrue(value));
  } else if (std::strcmp(name, "TabAsEnter") == 0) {
    SetFlag(kTabAsEnter, EditIsEditFlagTrue(value));
  } else {
    return false;
  }
  return true;
}

void UIEditBox::SetObjectProperties(const SProperties& properties) {
  for (const auto& [name, value] : properties) SetObjectProperty(name.c_str(), value.c_str());
}

// Copies the typing rules of another box: its limit, its ending flags and its character sets.
// Text, caret, scrolling and password mode stay as they are here.
void UIEditBox::SetObjectProperties(const UIEditBox& other) {
  m_nMaxChar = other.m_nMaxChar;
  for (uint8_t flag : {kMouseBtnOutAsEnter, kMouseBtnOutAsEscape, kTabAsEnter}) SetFlag(flag, other.m_Flags & flag);
  m_AllowedChars = other.m_AllowedChars;
  m_ForbiddenChars = other.m_ForbiddenChars;
}

void UIEditBox::OnInit() {
  UIButton::OnInit();
  ProcessMouseBtnOutside(true);
  m_pCursor = FindElement("Cursor");
  // The child may be absent or not be a text element, and both give null. The same goes for the
  // other children, so each use of these pointers is preceded by a null check.
  m_pTextPresenter = dynamic_cast<IUIText*>(FindElement("Text"));
  m_pSelector = FindElement("Selector");
  m_pCapsLock = FindElement("T_CapsLocks");
  if (m_pCursor) m_pCursor->Hide();
  if (m_pSelector) m_pSelector->Hide();
  if (m_pCapsLock) m_pCapsLock->Hide();
  ShowCursor(false);
}

// A password never reaches a layout or a clone: the record carries its box empty.
void UIEditBox::SaveObjectFields(IUIBinaryStream& stream) const {
  UIButton::SaveObjectFields(stream);
  stream.SaveWString("m_sEditText", IsPasswordEdit() ? L"" : m_sEditText.c_str());
  stream.SaveString("m_ForbiddenChars", m_ForbiddenChars.c_str());
  stream.SaveString("m_AllowedChars", m_AllowedChars.c_str());
  stream.SaveInt("m_nMaxChar", m_nMaxChar);
  stream.SaveBool("m_bMouseBtnOutAsEnter", m_Flags & kMouseBtnOutAsEnter);
  stream.SaveBool("m_bMouseBtnOutAsEscape", m_Flags & kMouseBtnOutAsEscape);
  stream.SaveBool("m_bCanScroll", m_Flags & kCanScroll);
  stream.SaveBool("m_bPasswordEdit", m_Flags & kPasswordEdit);
}

void UIEditBox::LoadObjectFields(IUIBinaryStream& stream) {
  UIButton::LoadObjectFields(stream);
  m_sEditText = stream.LoadWString(m_sEditText.c_str());
  m_ForbiddenChars = stream.LoadString(m_ForbiddenChars.c_str());
  m_AllowedChars = stream.LoadString(m_AllowedChars.c_str());
  m_nMaxChar = stream.LoadInt(m_nMaxChar);
  SetFlag(kMouseBtnOutAsEnter, stream.LoadBool(m_Flags & kMouseBtnOutAsEnter));
  SetFlag(kMouseBtnOutAsEscape, stream.LoadBool(m_Flags & kMouseBtnOutAsEscape));
  SetFlag(kCanScroll, stream.LoadBool(m_Flags & kCanScroll));
  SetFlag(kPasswordEdit, stream.LoadBool(m_Flags & kPasswordEdit));
  // Has to come after the password flag is read: only then is it known whether the text loaded
  // above must be dropped.
  if (IsPasswordEdit()) m_sEditText.clear();
}

std::string UIEditBox::GetDebugStateText() const {
  std::string state = UIButton::GetDebugStateText() + " edit=\"" + EditPrintable(MaskText(m_sEditText)) +
                      "\" caret=" + std::to_string(m_Caret);
  if (IsEditing()) state += " editing";
  if (IsSelectionShown()) state += " selection=" + std::to_string(m_SelectionStart) + ".." + std::to_string(m_SelectionEnd);
  return state;
}

// ---- what the box shows ------------------------------------------------------------------

std::wstring UIEditBox::MaskText(const std::wstring& text) const {
  // One star for each character keeps the length, so caret, window and selection indexes mean the
  // same in the masked text, and widths are measured on what is really drawn.
  return IsPasswordEdit() ? std::wstring(text.size(), L'*') : text;
}

// Takes any indexes and cuts them to the text; a negative end means the end of the text. With
// "hello", Shown(2, 25000) gives "llo", and Shown(4, 2) gives an empty string because the end is
// raised to the start.
std::wstring UIEditBox::Shown(int from, int to) const {
  const int length = Length();
  from = std::clamp(from, 0, length);
  to = std::clamp(to < 0 ? length : to, from, length);
  return MaskText(m_sEditText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

float UIEditBox::MeasureWidth(const std::wstring& text) const {
  float width = 0.0f, height = 0.0f;
  if (m_pTextPresenter) m_pTextPresenter->GetTextExtentOf(text, width, height);
  return width;
}

IUIText* UIEditBox::GetTextPresenter() const { return m_pTextPresenter; }

void UIEditBox::SetTextPosFlags(int flags) {
  if (m_pTextPresenter) m_pTextPresenter->SetTextPosFlags(flags);
}
void UIEditBox::SetFont(const char* font) {
  if (m_pTextPresenter) m_pTextPresenter->SetFont(font);
}
void UIEditBox::SetFontScale(float scale) {
  if (m_pTextPresenter) m_pTextPresenter->SetFontScale(scale);
}

void UIEditBox::ShowBox() {
  Show();
  StopKeyRepeat();
}

// A key still held when the box disappears would otherwise keep its repeat timers running.
void UIEditBox::Hide() {
  UIButton::Hide();
  StopKeyRepeat();
}

// The trace line lets a run show what the player typed, masked as shown.
void UIEditBox::NotifyTextChanged() {
  engine::ui::TraceUI("EditBox " + engine::ui::ElementPath(this) + " \"" + EditPrintable(MaskText(m_sEditText)) +
                      "\" caret " + std::to_string(m_Caret));
  // Goes out on each refresh, also when just the caret moved or the window scrolled, so a receiver
  // cannot take it as proof that the text differs.
  SendMessageA(kMsgTextRefreshed, GetID(), 0);
}

void UIEditBox::RefreshText() {
  if (m_pTextPresenter) m_pTextPresenter->SetTextExplicit(Shown(m_WindowStart, m_WindowEnd).c_str());
  NotifyTextChanged();
}

// Finds the largest window end that fits the presenter's width, trying the longest slice first.
// With room for 100, characters 10 wide and 15 of them, start 0 gives 10. If not even one
// character fits, the start comes back and the window is empty; without a presenter nothing is
// cut.
int UIEditBox::FitWindowEnd(int start) const {
  const int length = Length();
  start = std::clamp(start, 0, length);
  if (!m_pTextPresenter) return length;
  const float room = m_pTextPresenter->GetWidth();
  for (int end = length; end > start; --end) {
    if (MeasureWidth(Shown(start, end)) <= room) return end;
  }
  return start;
}

// The mirror of FitWindowEnd: the end is fixed and the leftmost start that still fits is returned.
// With the same 15 characters and room for ten, end 15 gives 5.
int UIEditBox::FitWindowStart(int end) const {
  if (!m_pTextPresenter) return 0;
  const float room = m_pTextPresenter->GetWidth();
  for (int start = 0; start < end; ++start) {
    if (MeasureWidth(Shown(start, end)) <= room) return start;
  }
  return end;
}

void UIEditBox::PositionCursor() {
  if (!m_pTextPresenter || !m_pCursor) return;
  const vec3 anchor = m_pTextPresenter->GetRelativePosLeftAnchor();
  // Measured from the window's start, not the text's, since the characters scrolled off to the
  // left take no room on the screen.
  const float after = m_pTextPresenter->GetTextLastCharPos(Shown(m_WindowStart, m_Caret));
  m_pCursor->SetRelativePos(anchor.x + after, anchor.y);
}

void UIEditBox::ShowCursor(bool show) {
  if (!show) {
    if (m_pCursor) m_pCursor->Hide();
    // Hiding the cursor also drops the selection, and does so even when the layout has no cursor
    // element. EndEditing and Clear count on this.
    SetSelection(false, m_SelectionEnd, m_SelectionStart);
    return;
  }
  if (!m_pCursor) return;
  m_pCursor->Show();
  m_pCursor->JumpToNamedFrame(EditBlinkFrame(), 0.0);
  PositionCursor();
}

// Mind the order of the arguments: the end comes before the start. The flag and the selector's
// visibility change just on a switch between shown and hidden, but the indexes are stored on each
// call, and the selector is placed anew whenever it is shown.
void UIEditBox::SetSelection(bool shown, int end, int start) {
  if (shown != IsSelectionShown()) {
    m_EditFlags = static_cast<uint8_t>(shown ? (m_EditFlags | kSelectionShown) : (m_EditFlags & ~kSelectionShown));
    if (m_pSelector) shown ? m_pSelector->Show() : m_pSelector->Hide();
  }
  m_SelectionStart = start;
  m_SelectionEnd = end;
  if (!shown || !m_pSelector || !m_pTextPresenter) return;
  const vec3 anchor = m_pTextPresenter->GetRelativePosLeftAnchor();
  // The highlight is cut to the visible slice. With window 5 to 15, characters 10 wide and
  // selection 3 to 8, left is 0 and right is the width of characters 5 to 8, so 30.
  const float left = start < m_WindowStart ? 0.0f : MeasureWidth(Shown(m_WindowStart, start));
  const float right = end > m_WindowEnd ? m_pTextPresenter->GetWidth() : MeasureWidth(Shown(m_WindowStart, end));
  m_pSelector->SetRelativePos(anchor.x + left, anchor.y);
  // A selection that starts beyond the window's right edge would give a negative width; it becomes
  // 0.
  m_pSelector->SetSize(std::max(0.0f, right - left), m_pSelector->GetHeight());
}

// Depends on the editing flag, so StartEditing and EndEditing call it after they have changed that
// flag.
void UIEditBox::UpdateCapsLockIndicator() {
  if (!m_pCapsLock) return;
  const bool shown = IsEditing() && IsPasswordEdit() && engine::Devices().IsCapsLockOn();
  shown ? m_pCapsLock->Show() : m_pCapsLock->Hide();
}

// ---- starting and ending -----------------------------------------------------------------

void UIEditBox::Clear() {
  m_sEditText.clear();
  m_sPreviousText.clear();
  SetTextExplicit(MaskText(m_sEditText).c_str(), 0);
  SetFlag(kEditing, false);
  SetUnfocusedInput(false);
  m_WindowStart = 0;
  // Harmless as an index because Shown cuts it to the length; the next insertion replaces it with
  // a fitted end.
  m_WindowEnd = kEditWindowPastAnyText;
  m_Caret = 0;
  ShowCursor(false);
}

void UIEditBox::ClearSecret() {
  // The wiping comes before Clear because clear() need not overwrite the characters it drops, and
  // afterwards the strings would be empty. The previous text needs it too: StartEditing put a full
  // copy of the entry there.
  engine::protection::Wipe(m_sEditText);
  engine::protection::Wipe(m_sPreviousText);
  Clear();
}

// Replaces the text from code; null counts as empty. The character sets and the length limit are
// not consulted here, they apply to typing. The caret is pulled back to the new length, and the
// selection is dropped because its indexes belonged to the old text.
void UIEditBox::SetEditText(const wchar_t* text) {
  m_sEditText = text ? text : L"";
  m_Caret = std::min(m_Caret, Length());
  SetSelection(false, m_SelectionEnd, m_SelectionStart);
  if (!IsEditing()) {
    m_WindowStart = 0;
    m_WindowEnd = FitWindowEnd(0);
    SetTextExplicit(Shown(m_WindowStart, m_WindowEnd).c_str(), 0);
  } else {
    // While editing, the window keeps its start so the view does not jump back to the beginning
    // under the player's caret.
    m_WindowEnd = FitWindowEnd(m_WindowStart);
  }
  RefreshText();
  PositionCursor();
}

// Unlike EndEditing, this keeps what was typed and tells nobody: neither the closed nor the
// cancelled message is sent.
void UIEditBox::StopEditingSilently() {
  if (m_pCapsLock) m_pCapsLock->Hide();
  if (m_pCursor) m_pCursor->Hide();
  m_WindowStart = 0;
  m_WindowEnd = FitWindowEnd(0);
  SetTextExplicit(Shown(m_WindowStart, m_WindowEnd).c_str(), 0);
  SetFlag(kEditing, false);
  SetUnfocusedInput(false);
  StopKeyRepeat();
  SetState(EUIElementState::Normal);
}

// With toEnd the caret goes to the end and the caret argument is ignored; otherwise a value from 0
// up is cut to the length, and a negative one leaves the caret where it was. Callers check
// IsEditing first: a second start would overwrite m_sPreviousText with half-typed text, and Escape
// could no longer restore the original.
void UIEditBox::StartEditing(bool toEnd, int caret) {
  m_sPreviousText = m_sEditText;
  // Shift may already be down when editing starts, and its key press then did not pass through
  // HandleEditKey, so the real key state is read once here.
  const bool shift = g_pTools && (g_pTools->IsKeyDown(kEditKeyLeftShift) || g_pTools->IsKeyDown(kEditKeyRightShift));
  SetFlag(kShiftHeld, shift);
  ShowCursor(true);
  SetUnfocusedInput(true);
  RefreshText();
  SetFlag(kEditing, true);
  UpdateCapsLockIndicator();
  if (toEnd) {
    MoveCursorEnd();
  } else if (caret >= 0) {
    m_Caret = std::clamp(caret, 0, Length());
    PositionCursor();
  }
  StopKeyRepeat();
}

// Accepting keeps m_sEditText and shows its beginning; cancelling puts back the copy StartEditing
// made. A cancel reports its reason in the cancelled message, while an accept sends the closed
// message for kEndEnter alone: Tab, the arrows and a click outside accept without one.
void UIEditBox::EndEditing(bool accept, int reason) {
  ShowCursor(false);
  // Editing is over before the screen hears of it: a screen that moves the
  // focus on the message finds the box idle.
  SetFlag(kEditing, false);
  SetUnfocusedInput(false);
  UpdateCapsLockIndicator();
  StopKeyRepeat();
  if (accept) {
    m_WindowStart = 0;
    m_WindowEnd = FitWindowEnd(0);
    SetTextExplicit(Shown(m_WindowStart, m_WindowEnd).c_str(), 0);
    if (reason == kEndEnter) SendMessageA(kMsgClosed, GetID(), 1);
    return;
  }
  SetTextExplicit(MaskText(m_sPreviousText).c_str(), 0);
  m_sEditText = m_sPreviousText;
  // The restored text can be shorter than the one just edited, so the caret is cut to it.
  m_Caret = std::min(m_Caret, Length());
  if (m_Flags & kCanScroll) {
    m_WindowStart = 0;
    m_WindowEnd = FitWindowEnd(0);
    RefreshText();
    SetSelection(IsSelectionShown(), m_SelectionEnd, m_SelectionStart);
  }
  SendMessageA(kMsgCancelled, GetID(), reason);
}

// A press opens the box for typing, whatever kind of press it was. It does nothing without the
// focus, while disabled or when editing is already under way.
void UIEditBox::PerformPress(int kind) {
  (void)kind;
  if (IsFocus() && IsEnabled() && !IsEditing()) StartEditing(true, -1);
}

void UIEditBox::OnFocusSet(int reason) {
  UIButton::OnFocusSet(reason);
  // Moving in with Tab starts typing at once; focus gained for another reason waits for a press or
  // a mouse button.
  const bool tabbed = reason == engine::ui::kFocusTab || reason == engine::ui::kFocusShiftTab;
  if (tabbed && IsEnabled() && !IsEditing()) StartEditing(true, -1);
}

void UIEditBox::ForceFocus() {
  UIButton::ForceFocus();
  // The focus call above can already have started editing through OnFocusSet, hence the IsEditing
  // test.
  if (IsFocus() && IsEnabled() && !IsEditing()) StartEditing(true, -1);
}

void UIEditBox::OnLBDown(float x, float y) {
  (void)x, (void)y;
  if (!IsEditing() && IsEnabled()) StartEditing(true, -1);
}
void UIEditBox::OnRBDown(float x, float y) { OnLBDown(x, y); }

void UIEditBox::OnLBDownOut(float x, float y) {
  (void)x, (void)y;
  // With neither flag set, a click elsewhere leaves the box editing. With both set, accepting
  // wins, because the call below looks at the Enter flag alone.
  if (!IsEditing() || !(m_Flags & (kMouseBtnOutAsEnter | kMouseBtnOutAsEscape))) return;
  EndEditing((m_Flags & kMouseBtnOutAsEnter) != 0, kEndMouseOutside);
}
void UIEditBox::OnRBDownOut(float x, float y) { OnLBDownOut(x, y); }

bool UIEditBox::OnClickLB(float x, float y) {
  (void)x, (void)y;
  // The focus comes before the press, since PerformPress ignores a box that does not have it.
  if (IsClickSetsFocus()) SetFocus(true, engine::ui::kFocusDirect);
  CheckDoublePress();
  StartPress(kPressMouse);
  return false;
}

bool UIEditBox::ProcessMessage(const EUIMessage::SUIMessage* message) {
  // The box's own closing messages are kept from the button's message handling.
  if (message && (message->type == kMsgClosed || message->type == kMsgCancelled)) return false;
  return UIButton::ProcessMessage(message);
}

// ---- keys --------------------------------------------------------------------------------

bool UIEditBox::OnKeyPressed(int key, wchar_t character) {
  UpdateCapsLockIndicator();
  if (!IsEditing()) return UIButton::OnKeyPressed(key, character);
  m_RepeatKey = key;
  m_RepeatChar = character;
  m_bKeyHeld = true;
  m_bSpeedUpDue = false;
  m_RepeatRate = 1.0f;
  m_LastRepeatTime = -1.0;
  // The timers are started before the key is handled. A key that ends editing stops them through
  // EndEditing; started afterwards, they would run on in a closed box.
  CallMethodEvery(&g_UIEditBoxAutoRepeatKeyMethod, kRepeatPeriod, kRepeatDelay);
  CallMethodEvery(&g_UIEditBoxAutoRepeatKeySpeedUpMethod, kSpeedUpPeriod, kSpeedUpDelay);
  if (HandleEditKey(key, character)) return true;
  return UIButton::OnKeyPressed(key, character);
}

bool UIEditBox::OnKeyPressedUnfocused(int key, wchar_t character) {
  // Editing turns on unfocused input, so the box goes on typing after it has lost the focus.
  if (IsEditing()) return OnKeyPressed(key, character);
  return UIButton::OnKeyPressedUnfocused(key, character);
}

bool UIEditBox::OnKeyReleased(int key, wchar_t character) {
  (void)character;
  UpdateCapsLockIndicator();
  // The release of any key ends the repeat, whichever key was repeating.
  StopKeyRepeat();
  if (EditIsShiftKey(key)) SetFlag(kShiftHeld, false);
  return false;
}

void UIEditBox::AutoRepeatKey() {
  if (!IsEditing() || !m_bKeyHeld) return;
  const double now = GetTime();
  // Limits the repeat to one for each time value, should the timer fire more than once at the same
  // moment.
  if (now == m_LastRepeatTime) return;
  m_LastRepeatTime = now;
  HandleEditKey(m_RepeatKey, static_cast<wchar_t>(m_RepeatChar));
  // The key just handled may have ended editing. StopKeyRepeat has then cleared both flags and set
  // the rate to 0, and going on would divide by that 0 and start the timer again.
  if (!m_bSpeedUpDue || !m_bKeyHeld) return;
  m_bSpeedUpDue = false;
  // Each speed-up halves the period: the rate goes 1, 2, 4, so the timer runs at a half and then a
  // quarter of kRepeatPeriod.
  m_RepeatRate *= 2.0f;
  const float period = kRepeatPeriod / m_RepeatRate;
  CallMethodEvery(&g_UIEditBoxAutoRepeatKeyMethod, period, period);
}

// Just leaves a note; AutoRepeatKey changes the period after its next repeat.
void UIEditBox::AutoRepeatKeySpeedUp() { m_bSpeedUpDue = true; }

void UIEditBox::StopKeyRepeat() {
  m_RepeatKey = -1;
  m_RepeatChar = -1;
  m_bKeyHeld = false;
  DisableCallMethod(&g_UIEditBoxAutoRepeatKeyMethod);
  DisableCallMethod(&g_UIEditBoxAutoRepeatKeySpeedUpMethod);
  m_bSpeedUpDue = false;
  m_RepeatRate = 0.0f;
}

// With Shift held the selection edge at the caret moves along with it, so the edges are worked out
// from the old caret before MoveCursor. In "hello" with the caret at 2, Shift+Right selects 2 to 3
// and moves to 3; Shift+Left then lowers the end to 2, and the empty selection is hidden.
void UIEditBox::EditKeyLeftRight(bool right) {
  const bool shift = (m_Flags & kShiftHeld) != 0;
  if (!shift) {
    SetSelection(false, m_SelectionEnd, m_SelectionStart);
  } else if (IsSelectionShown()) {
    int start = m_SelectionStart, end = m_SelectionEnd;
    if (!right && m_Caret == start && start > 0) --start;
    else if (!right && m_Caret != start) --end;
    else if (right && m_Caret == end && end < Length()) ++end;
    else if (right && m_Caret != end) ++start;
    SetSelection(start < end, end, start);
  } else if (!right && m_Caret > 0) {
    SetSelection(true, m_Caret, m_Caret - 1);
  } else if (right && m_Caret < Length()) {
    SetSelection(true, m_Caret + 1, m_Caret);
  }
  MoveCursor(right);
  RefreshText();
  // MoveCursor may have scrolled the window, so the highlight is placed again from the same
  // indexes.
  if (IsSelectionShown()) SetSelection(true, m_SelectionEnd, m_SelectionStart);
}

// True means the key was used up, false lets OnKeyPressed pass it to the button. Keys without a
// case insert their character if they have one and count as used either way, so they do not act as
// button keys during an edit.
bool UIEditBox::HandleEditKey(int key, wchar_t character) {
  if (character == 0 && engine::Devices().IsNumLockOn()) character = EditNumpadCharacter(key);
  const bool shift = (m_Flags & kShiftHeld) != 0;
  switch (key) {
    case kEditKeyEscape: case kEditPadBack:
      EndEditing(false, kEndEscape);
      return true;
    case kEditKeyBackspace:
      Backspace();
      return true;
    case kEditKeyTab:
      if (!(m_Flags & kTabAsEnter)) break;
      // Shift+Tab cancels and returns false, so the button still sees the key; plain Tab accepts
      // and is used up here.
      if (shift) {
        EndEditing(false, kEndShiftTab);
        return false;
      }
      EndEditing(true, IsFocus() ? kEndTab : kEndShiftTab);
      return true;
    case kEditKeyEnter: case kEditKeyPadEnter: case kEditPadAccept:
      EndEditing(true, kEndEnter);
      return true;
    case kEditKeyLeftShift: case kEditKeyRightShift:
      SetFlag(kShiftHeld, true);
      return true;
    case kEditKeyHome:
      if (shift) {
        // Shift+Home stretches the selection to the start and keeps its end: 2 to 4 becomes 0 to
        // 4, and with nothing selected and the caret at 3 it becomes 0 to 3. The caret is read
        // here before MoveCursorHome resets it.
        SetSelection(true, IsSelectionShown() ? m_SelectionEnd : m_Caret, 0);
      } else {
        SetSelection(false, m_SelectionEnd, m_SelectionStart);
      }
      MoveCursorHome();
      return true;
    case kEditKeyEnd:
      if (shift) {
        SetSelection(true, Length(), IsSelectionShown() ? m_SelectionStart : m_Caret);
      } else {
        SetSelection(false, m_SelectionEnd, m_SelectionStart);
      }
      MoveCursorEnd();
      return true;
    case kEditKeyLeft: case kEditKeyRight:
      EditKeyLeftRight(key == kEditKeyRight);
      return true;
    case kEditKeyUp: case kEditPadUp:
      // The text is kept, and false lets the same key move on through the menu. The history box
      // catches the keyboard's Up and Down before they get here.
      EndEditing(true, kEndUp);
      return false;
    case kEditKeyDown: case kEditPadDown:
      EndEditing(true, kEndDown);
      return false;
    case kEditKeyInsert:
      m_EditFlags ^= kOverwrite;
      return true;
    case kEditKeyDelete:
      DeleteChar();
      return true;
    default:
      break;
  }
  if (character > 0) InsertChar(character);
  return true;
}

// ---- text changes ------------------------------------------------------------------------

bool UIEditBox::TakesCharacter(wchar_t character) const {
  // The forbidden set is asked first and wins over the allowed one. An empty allowed set lets
  // through whatever is not forbidden.
  if (!m_ForbiddenChars.empty() && EditContains(m_ForbiddenChars, character)) return false;
  return m_AllowedChars.empty() || EditContains(m_AllowedChars, character);
}

bool UIEditBox::InsertChar(wchar_t character) {
  if (!TakesCharacter(character)) return false;
  // The selection goes first, so its room counts for the check below: with a limit of 5 and two of
  // five characters selected, the length is 3 when the new character is judged.
  if (IsSelectionShown()) DeleteChar();
  const size_t caret = static_cast<size_t>(std::clamp(m_Caret, 0, Length()));
  // Overwriting skips one old character: "abc" with the caret at 1 and 'x' becomes "axc",
  // inserting gives "axbc". At the end of the text there is nothing to skip, and both append.
  const size_t after = std::min(m_sEditText.size(), caret + (IsOverwrite() ? 1 : 0));
  const std::wstring text = m_sEditText.substr(0, caret) + character + m_sEditText.substr(after);
  if (!CanAcceptText(text)) return false;
  m_sEditText = text;
  // The window is refitted before the caret moves, because MoveCursor compares the caret with
  // m_WindowEnd to decide whether to scroll.
  m_WindowEnd = FitWindowEnd(m_WindowStart);
  MoveCursor(true);
  RefreshText();
  return true;
}

// The argument is the text as it would become, while Length() is still the text before the
// insertion; hence "less than": with a limit of 5, a length of 4 still takes one more. A character
// limit replaces the width check entirely. Without a limit the whole text must fit the presenter,
// and without a presenter nothing is accepted.
bool UIEditBox::CanAcceptText(const std::wstring& text) {
  if (m_nMaxChar > 0) return Length() < m_nMaxChar;
  if (!m_pTextPresenter) return false;
  return m_pTextPresenter->GetWidth() + 0.1f >= MeasureWidth(MaskText(text)) && Length() < GetMaxLength();
}

// Removes the selection if there is one, else the character before the caret. At caret 0 with
// nothing selected the text stays the same, but the refresh message still goes out.
void UIEditBox::Backspace() {
  if (IsSelectionShown()) {
    const int start = std::clamp(m_SelectionStart, 0, Length());
    const int end = std::clamp(m_SelectionEnd, start, Length());
    m_sEditText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    m_Caret = start;
    SetSelection(false, start, start);
  } else if (m_Caret > 0) {
    m_sEditText.erase(static_cast<size_t>(m_Caret - 1), 1);
    MoveCursor(false);
  }
  m_WindowEnd = FitWindowEnd(m_WindowStart);
  RefreshText();
  PositionCursor();
}

void UIEditBox::DeleteChar() {
  // Removing a selection is the same work for both keys, and InsertChar relies on it as well.
  // Without a selection the character after the caret goes and the caret stays.
  if (IsSelectionShown()) return Backspace();
  if (m_Caret < Length()) m_sEditText.erase(static_cast<size_t>(m_Caret), 1);
  m_WindowEnd = FitWindowEnd(m_WindowStart);
  RefreshText();
  PositionCursor();
}

// ---- the window and the caret ------------------------------------------------------------

void UIEditBox::MoveCursor(bool right) {
  const bool scroll = (m_Flags & kCanScroll) != 0;
  if (right && m_Caret < Length()) {
    ++m_Caret;
    if (scroll && m_Caret > m_WindowEnd) {
      m_WindowEnd = std::min(m_WindowEnd + 1, Length());
      // With room for ten and window 0 to 10, typing an eleventh character at the end puts the
      // caret at 11, so the window becomes 1 to 11.
      m_WindowStart = FitWindowStart(m_WindowEnd);
    }
  } else if (!right && m_Caret > 0) {
    --m_Caret;
    if (scroll && m_WindowStart >= m_Caret && m_WindowStart > 0) {
      // Steps back four characters at once, so some text before the caret comes into view. With
      // window 5 to 15, moving from 6 to 5 makes the start 1 and the end 11.
      m_WindowStart = std::max(m_WindowStart - 4, 0);
      m_WindowEnd = FitWindowEnd(m_WindowStart);
    }
  }
  PositionCursor();
}

void UIEditBox::MoveCursorHome() {
  m_Caret = 0;
  if (m_Flags & kCanScroll) {
    m_WindowStart = 0;
    m_WindowEnd = FitWindowEnd(0);
    RefreshText();
  }
  PositionCursor();
}

void UIEditBox::MoveCursorEnd() {
  m_Caret = Length();
  if (m_Flags & kCanScroll) {
    m_WindowEnd = Length();
    // The end is fixed first and the start fitted to it, so the last characters are the ones in
    // view.
    m_WindowStart = FitWindowStart(Length());
    RefreshText();
  }
  PositionCursor();
}

// ---- the history box ---------------------------------------------------------------------

UIEditBoxWithHistory::UIEditBoxWithHistory() { DisableScrolling(); }

void UIEditBoxWithHistory::StartEditing(bool toEnd, int caret) {
  // -1 means no entry is being browsed; the first Up or Down of an edit then shows entry 0, the
  // newest.
  m_HistoryPosition = -1;
  UIEditBox::StartEditing(toEnd, caret);
}

void UIEditBoxWithHistory::EndEditing(bool accept, int reason) {
  if (accept) {
    // New lines go to the front. A line already in the list is not added again and keeps its old
    // place. This happens before the base call, whose closed message may lead a receiver to change
    // the text.
    if (std::find(m_History.begin(), m_History.end(), m_sEditText) == m_History.end()) {
      m_History.insert(m_History.begin(), m_sEditText);
    }
    m_HistoryPosition = -1;
  }
  UIEditBox::EndEditing(accept, reason);
}

bool UIEditBoxWithHistory::HandleEditKey(int key, wchar_t character) {
  if (key != 200 && key != 208) return UIEditBox::HandleEditKey(key, character);
  // Up goes to older entries and Down to newer ones, stopping at both ends. With "c", "b", "a"
  // stored newest first, Up, Up, Down shows c, b, c. The shown entry replaces the typed text, but
  // Escape still brings back what the box held when editing began.
  if (m_HistoryPosition < 0) {
    m_HistoryPosition = 0;
  } else if (key == 200 && m_HistoryPosition + 1 < static_cast<int>(m_History.size())) {
    ++m_HistoryPosition;
  } else if (key == 208 && m_HistoryPosition > 0) {
    --m_HistoryPosition;
  }
  // Reached with an empty history: position 0 has no entry, so browsing is called off and the text
  // stays.
  if (m_HistoryPosition >= static_cast<int>(m_History.size())) {
    m_HistoryPosition = -1;
    return true;
  }
  SetEditText(m_History[static_cast<size_t>(m_HistoryPosition)].c_str());
  MoveCursorEnd();
  return true;
}

// ---- the multi-line box ------------------------------------------------------------------

void UIEditBoxMultiline::OnInit() {
  DisableScrolling();
  UIEditBox::OnInit();
  // Comes after the base setup and drops the whole list, whether it came from the constructor or
  // from a loaded record.
  m_ForbiddenChars.clear();
}

bool UIEditBoxMultiline::CanAcceptText(const std::wstring& text) {
  if (!m_pTextPresenter) return UIEditBox::CanAcceptText(text);
  float width = 0.0f, height = 0.0f;
  m_pTextPresenter->GetTextExtentOf(MaskText(text), width, height);
  // The height is the limit here: with a presenter, neither the character count nor the width is
  // consulted. It must be strictly greater, so with a height of 60 a text measuring 60 is refused.
  return m_pTextPresenter->GetHeight() > height;
}

bool UIEditBoxMultiline::HandleEditKey(int key, wchar_t character) {
  switch (key) {
    case 1:
      // Escape keeps what was written; only Enter's reason sends 4103.
      EndEditing(true, kEndEscape);
      return true;
    case 15: case 28: case 156:
      // A line break passes the same checks as a typed character, and the key is used up even when
      // the box is full. The pad's accept key is not listed here, so it still reaches the base box
      // and ends the edit with Enter's reason.
      InsertChar(L'\n');
      return true;
    default:
      return UIEditBox::HandleEditKey(key, character);
  }
}
