/*
 * Draws one key hint of a navigation bar as a caption of key glyphs and text, and passes presses
 * on it to the bar that owns it. Setup and the setters that change the caption store their values
 * and go through Refresh, which marks the hint in use, rebuilds the caption and reapplies the
 * active state. SetActive settles opacity and visibility and then tells the owner. Release takes
 * the hint out of use until the next Refresh.
 */
#include "games/RoriRUR/Game/Menu/Names/PadKeyGlyphs.h"
#include "games/RoriRUR/Game/Menu/Navigation/XUINavigationHint.h"

CRTTIGameScript<XUISingleNaviHint> XUISingleNaviHint::s_RTTI("XUISingleNaviHint", XUISingleNaviHint::kClassId,
                                                             &NoRTTIFields, &UIButton::s_RTTI);

namespace {

// The pad's accept and back buttons show the glyphs of the confirm and
// cancel buttons, which the platform draws as its own.
int ShownKey(int key) {
  if (key == 0xF00) return 0xF1A;
  if (key == 0xF01) return 0xF1B;
  return key;
}

// Slots on the right-hand side of the bar read text first, glyph after.
bool GlyphAfterText(int id) {
  switch (id) {
    case 9: case 14: case 15: case 16: case 22: case 23: case 24: return true;
    default: return false;
  }
}

}  // namespace

// A click on a hint must not pull the focus off the screen the bar serves.
XUISingleNaviHint::XUISingleNaviHint() { SetClickSetsFocus(false); }

int XUISingleNaviHint::Setup(int firstKey, int secondKey, const std::string& text, int id,
                             const std::string& textFirstOnly, const std::string& textSecondOnly, bool combineKeys,
                             bool playPressSound) {
  m_iFirstKey = firstKey;
  m_iSecondKey = secondKey;
  m_sText = text;
  m_iHintId = id;
  m_bPartialKeys = m_bFirstKeyAvailable = m_bSecondKeyAvailable = false;
  m_sTextFirstOnly = textFirstOnly;
  m_sTextSecondOnly = textSecondOnly;
  m_bCombineKeys = combineKeys;
  m_bPlayPressSound = playPressSound;
  return Refresh();
}

std::string XUISingleNaviHint::Caption() const {
  std::string first = HasFirstKey() ? KeyGlyph(ShownKey(m_iFirstKey)) : std::string();
  std::string second;
  if (HasSecondKey() && m_bShowSecondKey) {
    // Combined keys share one picture in the first slot, so second stays empty. If just the second
    // key is there, its own glyph takes that slot.
    if (!m_bCombineKeys) {
      second = KeyGlyph(ShownKey(m_iSecondKey));
    } else if (HasFirstKey()) {
      first = KeyPairGlyph(ShownKey(m_iFirstKey), ShownKey(m_iSecondKey));
    } else {
      first = KeyGlyph(ShownKey(m_iSecondKey));
    }
  }
  const bool swap = GlyphAfterText(m_iHintId);
  // With both keys shown apart the caption reads first glyph, text, second glyph, and a swapped id
  // turns the glyphs round. Id 9 with a first key alone has an empty left side, so its caption is
  // the text, a space and the glyph.
  std::string left = swap ? second : first;
  std::string right = swap ? first : second;
  if (m_iHintId == 17) left = "  " + left;
  if (m_iHintId == 24) right += "  ";

  const std::string* text = &m_sText;
  if (m_bPartialKeys) {
    // With neither key present this test wins and the second-only text is taken.
    if (!HasFirstKey()) {
      text = &m_sTextSecondOnly;
    } else if (!HasSecondKey()) {
      text = &m_sTextFirstOnly;
    }
  }
  std::string caption = left.empty() ? std::string() : left + " ";
  caption += *text;
  if (!right.empty()) caption += " " + right;
  return caption;
}

int XUISingleNaviHint::Refresh() {
  // A released hint comes back into use here, so a caption setter called after Release revives it
  // too.
  m_bInUse = true;
  m_sCaption = Caption();
  SetText(m_sCaption.c_str(), 0);
  ReapplyActive();
  return m_iHintId;
}

void XUISingleNaviHint::Release() {
  // Cleared before SetActive, whose visibility test reads it; the hint then hides even when it is
  // set to stay visible while inactive.
  m_bInUse = false;
  SetActive(false);
}

void XUISingleNaviHint::SetActive(bool active) {
  m_bActive = active;
  const bool inputEnabled = !m_pOwner || m_pOwner->IsInputEnabled();
  SetOpacity(active && inputEnabled ? 1.0f : kInactiveOpacity);
  SetVisible(m_bInUse && (m_bActive || m_bVisibleWhenInactive) && (HasFirstKey() || HasSecondKey()));
  NotifyOwner();
}

void XUISingleNaviHint::SetShowSecondKey(bool on) {
  m_bShowSecondKey = on;
  Refresh();
}

void XUISingleNaviHint::SetCombineKeys(bool on) {
  m_bCombineKeys = on;
  Refresh();
}

void XUISingleNaviHint::SetHintText(const std::string& text) {
  m_sText = text;
  Refresh();
}

void XUISingleNaviHint::SetFirstKey(int key) {
  m_iFirstKey = key;
  Refresh();
}

void XUISingleNaviHint::SetSecondKey(int key) {
  m_iSecondKey = key;
  Refresh();
}

void XUISingleNaviHint::SetKeyAvailability(bool partial, bool firstAvailable, bool secondAvailable) {
  m_bPartialKeys = partial;
  m_bFirstKeyAvailable = firstAvailable;
  m_bSecondKeyAvailable = secondAvailable;
  Refresh();
}

void XUISingleNaviHint::SetVisibleWhenInactive(bool on) {
  m_bVisibleWhenInactive = on;
  ReapplyActive();
}

bool XUISingleNaviHint::MatchesKey(int key) const {
  if (!m_bInUse || !m_bActive) return false;
  // Compares the keys as they were set, not as ShownKey maps them: a hint set to 0xF00 answers
  // 0xF00, though it draws the glyph of 0xF1A.
  return (HasFirstKey() && key == m_iFirstKey) || (HasSecondKey() && key == m_iSecondKey);
}

void XUISingleNaviHint::NotifyOwner() {
  if (m_pOwner) m_pOwner->RequestVisibilityUpdate();
}

// The bar answers for its hints: no UI message, no button sound, no selection.
void XUISingleNaviHint::PerformPress(int kind) {
  if (!m_pOwner || !m_bInUse || !m_bActive || !(HasFirstKey() || HasSecondKey())) return;
  m_pOwner->OnHintElementPressed(this, kind);
}
