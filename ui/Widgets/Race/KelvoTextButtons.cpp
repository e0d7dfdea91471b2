/*
 * Implements four small controls for the race menus that share only the text lookup helper. The
 * profile row replaces its kill-focus animation once after a deselect, the edit box sends text
 * from outside through the typing filters, and the two-line button splits its label at a space
 * near the middle. The scaled button picks its font size from the screen width before it sets its
 * text.
 */
#include "ui/Widgets/Race/KelvoTextButtons.h"

#include <algorithm>
#include <cstdlib>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/utf8.h"

CRTTIGameScript<KelvoProfileListButton> KelvoProfileListButton::s_RTTI("KelvoProfileListButton",
                                                                       KelvoProfileListButton::kClassId, &NoRTTIFields,
                                                                       &UIButton::s_RTTI);
CRTTIGameScript<EditBoxKelvo> EditBoxKelvo::s_RTTI("EditBoxKelvo", EditBoxKelvo::kClassId, &NoRTTIFields,
                                                   &UIEditBox::s_RTTI);
CRTTIGameScript<ButtonMultilineKelvo> ButtonMultilineKelvo::s_RTTI("ButtonMultilineKelvo",
                                                                   ButtonMultilineKelvo::kClassId, &NoRTTIFields,
                                                                   &UIButton::s_RTTI);
CRTTIGameScript<ButtonTextKelvo> ButtonTextKelvo::s_RTTI("ButtonTextKelvo", ButtonTextKelvo::kClassId, &NoRTTIFields,
                                                         &UIButton::s_RTTI);

namespace {
// The selected start frame of the kill-normal look.
constexpr int kRowKillNormalSelectedFrame = 36;
// Counts spaces, not words, so a run of blanks uses up several candidates.
constexpr size_t kRowSplitCandidates = 11;
constexpr size_t kRowShortSecondLine = 10;

IUIText* RowTextNamed(IUIElement& owner, const char* name) { return dynamic_cast<IUIText*>(owner.FindElement(name)); }
}  // namespace

// ---- the profile row ---------------------------------------------------------------------

void KelvoProfileListButton::OnDeselect() {
  // Set before the calls below, so that a PlayKillFocus that follows already sees the mark.
  m_bDeselected = true;
  PlayCurrentState();
  UIButton::OnDeselect();
}

void KelvoProfileListButton::PlayKillFocus() {
  if (!m_bDeselected) return UIButton::PlayKillFocus();
  // The mark serves once; the next kill-focus plays the base animation again.
  m_bDeselected = false;
  // A negative result means the jump failed, and the kill-normal animation is played instead.
  if (JumpToNamedFrame(kRowKillNormalSelectedFrame, 0.0) < 0.0) PlayKillNormal();
}

void KelvoProfileListButton::SetProfileName(const wchar_t* text) {
  IUIText* name = RowTextNamed(*this, "T_Name");
  if (!name) return;
  name->SetItalic(true);
  name->SetItalicSlope(0.6f);
  name->SetTextExplicit(text ? text : L"");
}

void KelvoProfileListButton::SetProfileMarks(bool locked, bool online) {
  IUIElement* lock = FindElement("I_Lock");
  IUIElement* internet = FindElement("I_Internet");
  // Both marks must exist, or neither is changed.
  if (!lock || !internet) return;
  locked ? lock->Show() : lock->Hide();
  online ? internet->Show() : internet->Hide();
}

// ---- the edit box ------------------------------------------------------------------------

void EditBoxKelvo::SetFilteredText(const std::wstring& text) {
  std::wstring kept;
  for (wchar_t c : text) {
    // The limit counts kept characters, not offered ones: with a limit of 3 and '?' refused,
    // "a?bcd" becomes "abc". Zero or less means no limit.
    if (m_nMaxChar > 0 && static_cast<int>(kept.size()) >= m_nMaxChar) break;
    if (TakesCharacter(c)) kept += c;
  }
  SetEditText(kept.c_str());
}

// Decoded from UTF-8 before filtering, so the filter and the limit see characters and not bytes;
// null gives an empty text.
void EditBoxKelvo::SetEditTextNarrow(const char* text) { SetFilteredText(fs::utf8::decode(text ? text : "")); }

void EditBoxKelvo::OnKeyboardClosed(const wchar_t* result) { SetFilteredText(result ? result : L""); }

// ---- the two-line button -----------------------------------------------------------------

size_t ButtonMultilineKelvo::SplitPosition(const std::wstring& text) {
  // Signed, because the distances below can be negative and would wrap around in size_t.
  const long middle = static_cast<long>(text.size() / 2);
  size_t best = 0;
  size_t candidates = 0;
  for (size_t i = 0; i < text.size() && candidates < kRowSplitCandidates; ++i) {
    if (text[i] != L' ') continue;
    ++candidates;
    // Strictly nearer, so the earlier space wins a tie. "Start new race" has its middle at 7 and
    // spaces at 5 and 9, both 2 away, and splits at 5.
    if (std::labs(static_cast<long>(i) - middle) < std::labs(static_cast<long>(best) - middle)) best = i;
  }
  return best;
}

void ButtonMultilineKelvo::SetTextSplit(const wchar_t* text) {
  const std::wstring label = text ? text : L"";
  if (label.empty()) return;
  IUIText* center = RowTextNamed(*this, "MyText_Center");
  if (center) center->ClearText();
  StopAnimation();
  IUIText* up = RowTextNamed(*this, "MyText_Up");
  IUIText* down = RowTextNamed(*this, "MyText_Down");
  if (!up || !down) return;
  const size_t split = SplitPosition(label);
  std::wstring first = label.substr(0, split);
  // The space at the split stays at the head of the second line, so the two parts joined give the
  // whole label.
  std::wstring second = label.substr(split);
  if (!first.empty() && !second.empty()) {
    up->SetTextExplicit(first.c_str());
    // The length includes that leading space: " new race" has 9 characters and is indented by four
    // more.
    if (second.size() < kRowShortSecondLine) second = L"    " + second;
    down->SetTextExplicit(second.c_str());
  } else {
    // Without a split the first part is empty, and the whole label goes to the centre text.
    up->ClearText();
    down->ClearText();
    if (center) center->SetTextExplicit((first + second).c_str());
  }
  // Kept as shown, indent included; GetTextSplit joins these two.
  m_FirstLine = first;
  m_SecondLine = second;
  JumpToNamedFrame(static_cast<int>(EUIElementState::Normal), 0.0);
}

// ---- the scaled text button --------------------------------------------------------------

float ButtonTextKelvo::FontScaleForWidth(int screenWidth) {
  if (screenWidth <= 0) return 1.5f;
  // Halfway between 1 and the ratio to 1280: 960 gives about 1.17, 640 reaches the upper limit of
  // 1.5, and 1280 or wider stays at 1.
  return std::clamp((1280.0f / static_cast<float>(screenWidth) + 1.0f) * 0.5f, 1.0f, 1.5f);
}

void ButtonTextKelvo::SetTextScaled(const wchar_t* text, int presenter) {
  if (IUIText* shown = RowTextNamed(*this, "TextPrezenter")) {
    // Without a game object a width of 1280 is assumed, which leaves the scale at 1.
    shown->SetFontScale(FontScaleForWidth(g_pGame ? g_pGame->GetScreenWidth() : 1280));
  }
  SetTextExplicit(text, presenter);
}
