/*
 * Chooses the pad glyph for a hint button and decides which keys press it. The layout's properties
 * fill m_aPressKeys and m_nHintMode, and UpdateGlyph, run on init and on each show, looks the
 * glyph up through FindGlyph. A key or mode changed later therefore shows only after the next
 * UpdateGlyph.
 */
#include "ui/Widgets/Race/KelvoNaviHintButton.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "games/RoriRUR/Game/Game/BrimelGame.h"

CRTTIGameScript<KelvoNaviHintButton> KelvoNaviHintButton::s_RTTI("KelvoNaviHintButton", KelvoNaviHintButton::kClassId,
                                                                 &NoRTTIFields, &UINaviButton::s_RTTI);

namespace {

struct SGlyphRow {
  int mode;
  int key;  // -1: the mode alone decides
  const char* glyph;
};
// Searched in order: the first row of the mode whose key presses the button.
constexpr SGlyphRow kGlyphs[] = {
    {0, 3840, "&[A]&"},        {0, 3841, "&[B]&"},           {0, 3842, "&[X]&"},          {0, 3843, "&[Y]&"},
    {0, 3846, "&[Back]&"},     {0, 3847, "&[Start]&"},       {0, 3848, "&[LThumb]&"},     {0, 3849, "&[RThumb]&"},
    {0, 3844, "&[LB]&"},       {0, 3845, "&[RB]&"},          {0, 3856, "&[LT]&"},         {0, 3857, "&[RT]&"},
    {0, 3852, "&[DpadLeft]&"}, {0, 3853, "&[DpadRight]&"},   {0, 3850, "&[DpadUp]&"},     {0, 3851, "&[DpadDown]&"},
    {1, -1, "&[LT]& &[RT]&"},  {2, -1, "&[LB]& &[RB]&"},
};

constexpr const char* kNaviIcon = "GarageNaviIcon";
constexpr const char* kLabelPresenter = "Switch_txt_presenter";
// The icon's bottom sits this far down the label, in label heights.
constexpr float kIconDrop = 1.1f;
// The engine's codes of the pad's buttons start here.
constexpr int kFirstPadKey = 0xF00;

}  // namespace

// In single-key mode the table order decides, not the order of the button's keys: with 3843 and
// 3841 both listed the result is "&[B]&". The other modes take their row without testing its key
// of -1. The result is never null, which UpdateGlyph relies on when it reads the first character.
const char* KelvoNaviHintButton::FindGlyph(int mode, const IUIElementControl& control) {
  for (const SGlyphRow& row : kGlyphs) {
    if (row.mode != mode) continue;
    if (mode != kHintSingleKey || control.IsPressKey(row.key)) return row.glyph;
  }
  return "";
}

bool KelvoNaviHintButton::IsKeyboardMode() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

void KelvoNaviHintButton::OnInit() {
  UINaviButton::OnInit();
  m_bHasNaviIcon = FindElement(kNaviIcon, false) != nullptr;
  UpdateGlyph();
}

void KelvoNaviHintButton::OnShow() {
  UINaviButton::OnShow();
  UpdateGlyph();
}

bool KelvoNaviHintButton::SetObjectProperty(const char* name, const char* value) {
  if (name && value && std::strcmp(name, "PressKey") == 0) {
    char* end = nullptr;
    const long key = std::strtol(value, &end, 0);
    // Base 0 accepts both "3840" and "0xF00". Text without a number, or with anything after it, is
    // refused. Each accepted property adds one more key.
    if (end == value || *end) return false;
    AddPressKey(static_cast<int>(key));
    return true;
  }
  if (name && value && std::strcmp(name, "HintMode") == 0) {
    const int mode = std::atoi(value);
    // A mode outside 0 to 2 is refused and the earlier one stays.
    if (mode < kHintSingleKey || mode > kHintShoulders) return false;
    m_nHintMode = mode;
    return true;
  }
  return UINaviButton::SetObjectProperty(name, value);
}

// With only 3842 listed, 3842 presses and 3840 does not, whatever the base says. Keys below 0xF00
// (3840) still reach the base, and with no keys listed it decides alone.
bool KelvoNaviHintButton::IsPressKey(int key) const {
  const bool listed = std::find(m_aPressKeys.begin(), m_aPressKeys.end(), key) != m_aPressKeys.end();
  // The pad keys the layout names replace the accept button; Enter still presses.
  if (!m_aPressKeys.empty() && key >= kFirstPadKey) return listed;
  return listed || UINaviButton::IsPressKey(key);
}

void KelvoNaviHintButton::UpdateGlyph() {
  const bool keyboard = IsKeyboardMode();
  if (m_bHasNaviIcon) {
    auto* icon = dynamic_cast<IUIText*>(FindElement(kNaviIcon, true));
    auto* label = dynamic_cast<IUIText*>(FindElement(kLabelPresenter, true));
    if (icon && label) {
      const vec3 at = label->GetRelativePos();
      // Only the height is aligned; x is kept. With a label at y 100 of height 20 and an icon 30
      // high, y becomes 100 + 22 - 30 = 92.
      icon->SetRelativePos(vec3(icon->GetX(), at.y + kIconDrop * label->GetHeight() - icon->GetHeight(), 0.0f));
    }
  }
  const char* glyph = FindGlyph(m_nHintMode, *this);
  SetText("", 1);
  SetText(!keyboard && *glyph ? glyph : "", 2);
}
