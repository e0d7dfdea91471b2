/*
 * Runs the bomb race's text lines and its flashed event. For the lines, m_Shown holds the parts
 * asked for and m_Active those whose hide animation has not ended yet. ShowParts sets both;
 * HideParts clears m_Shown and starts the animation, and the hidden frame comes back through
 * OnNamedFrame and OnPartHidden to clear m_Active. ClearBits hides the whole component once both
 * are empty, so a line can finish leaving first. The event widget restarts from hidden for each
 * event it shows.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"

CRTTIGameScript<HUDKelvoDetonator> HUDKelvoDetonator::s_RTTI("HUDKelvoDetonator", HUDKelvoDetonator::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoBombSkip> HUDKelvoBombSkip::s_RTTI("HUDKelvoBombSkip", HUDKelvoBombSkip::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

// ---- the three lines ----

void HUDKelvoDetonator::OnInit() {
  HUDComponent::OnInit();
  m_Status = BindElement<IUIText>("StatusText");
  m_CountdownLabel = BindElement<IUIText>("CountdownTextLabel");
  m_CountdownValue = BindElement<IUIText>("CountdownTextValue");
  m_Pass = BindElement<IUIText>("PassText");
  m_ShowFrame = GetNFIdByName("ShowDetonator");
  m_HideFrame = GetNFIdByName("HideDetonator");
  m_HiddenFrame = GetNFIdByName("HiddenDetonator");
  // As their supervisor, this component gets the lines' named frames in OnNamedFrame; without that
  // no part would leave m_Active.
  for (IUIText* text : {m_Status, m_CountdownLabel, m_CountdownValue, m_Pass}) {
    if (text) text->SetAnimationSupervisor(this);
  }
  if (m_CountdownLabel) m_CountdownLabel->SetText("&Detonator_NextRandomBombInLabel&");
}

void HUDKelvoDetonator::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (frame == m_HiddenFrame) OnPartHidden(timeline);
}

void HUDKelvoDetonator::Hide() {
  m_Shown = 0;
  HUDComponent::Hide();
}

void HUDKelvoDetonator::OnPartHidden(IUIElementTimeLine* element) {
  if (!element) return;
  // The label has no bit of its own: the value's hidden frame clears kCountdown, so the label is
  // only made invisible.
  if (element == m_CountdownLabel) {
    m_CountdownLabel->SetVisible(false);
    return;
  }
  const std::pair<IUIText*, int> parts[] = {{m_CountdownValue, kCountdown}, {m_Status, kStatus}, {m_Pass, kPass}};
  for (const auto& [text, bit] : parts) {
    if (!text || element != text) continue;
    ClearBits(m_Active, bit);
    text->SetVisible(false);
    return;
  }
}

// Showing passes makeVisible because OnPartHidden switched the text off; hiding passes false, as
// the text must stay on while its animation plays out.
void HUDKelvoDetonator::JumpPart(int part, int frame, bool makeVisible) {
  auto jump = [&](IUIText* text) {
    if (!text) return;
    if (makeVisible) text->SetVisible(true);
    text->JumpToNamedFrame(frame, 0.0);
  };
  if (part == kCountdown) {
    jump(m_CountdownLabel);
    jump(m_CountdownValue);
  } else {
    jump(part == kPass ? m_Pass : m_Status);
  }
}

void HUDKelvoDetonator::ShowParts(int parts, const std::wstring& text1, const std::wstring& text2,
                                  const std::wstring& text3) {
  if (m_Shown == 0 && m_Shown != parts && !IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
  for (int part : {kCountdown, kPass, kStatus}) {
    // A line already in keeps its place in its animation; only its text changes.
    if ((parts & part) && !(m_Shown & part)) JumpPart(part, m_ShowFrame, true);
  }
  SetPartTexts(parts, text1, text2, text3);
  SetBits(m_Shown, parts);
  SetBits(m_Active, parts);
}

void HUDKelvoDetonator::HideParts(int parts, bool atOnce) {
  const int frame = atOnce ? m_HiddenFrame : m_HideFrame;
  for (int part : {kCountdown, kPass, kStatus}) {
    // Parts no longer in m_Shown are skipped, so a second call does not restart a hide animation
    // under way.
    if ((parts & part) && (m_Shown & part)) JumpPart(part, frame, false);
  }
  ClearBits(m_Shown, parts);
}

// The texts are handed out to the requested parts in the order countdown, pass, status, which is
// not the order of the bits. For kCountdown | kStatus, text1 goes to the countdown and text2 to
// the status. A part without an element still uses up its text.
void HUDKelvoDetonator::SetPartTexts(int parts, const std::wstring& text1, const std::wstring& text2,
                                     const std::wstring& text3) {
  const std::wstring* texts[] = {&text1, &text2, &text3};
  int next = 0;
  const std::pair<int, IUIText*> order[] = {{kCountdown, m_CountdownValue}, {kPass, m_Pass}, {kStatus, m_Status}};
  for (const auto& [part, text] : order) {
    if (!(parts & part)) continue;
    if (text) text->SetTextExplicit(texts[next]->c_str());
    ++next;
  }
}

void HUDKelvoDetonator::SetBits(int& set, int bits) { set |= bits; }

void HUDKelvoDetonator::ClearBits(int& set, int bits) {
  const int before = set;
  set &= ~bits;
  // The set passed in is m_Shown or m_Active, and the two may empty in either order. A call that
  // clears nothing does not hide again.
  if (set != before && m_Shown == 0 && m_Active == 0) Hide();
}

// ---- the bomb event ----

namespace {
// Both tables are indexed by event kind, so they must keep the order kSkippedDown,
// kSkippedForward, kSkippedBackward, kReceived.
const char* const kEventImages[] = {"BombSkipImage", "BombSkipImageForward", "BombSkipImageBackward",
                                    "BombReceiveImage"};
const char* const kEventKeys[] = {"&BombSkippedDown&", "&BombSkippedForward&", "&BombSkippedBackward&",
                                  "&BombReceived&"};
}  // namespace

void HUDKelvoBombSkip::OnInit() {
  m_Text = BindElement<IUIText>("BombSkipText");
  for (int kind = 0; kind < 4; ++kind) m_Images[kind] = BindElement<IUIImage>(kEventImages[kind]);
  HUDComponent::OnInit();
}

void HUDKelvoBombSkip::Hide() {
  HUDComponent::Hide();
  const int frame = GetNFIdByName("Hide");
  if (m_Text) m_Text->JumpToNamedFrame(frame, 0.0);
  for (IUIImage* image : m_Images) {
    if (image) image->JumpToNamedFrame(frame, 0.0);
  }
}

// An unknown kind such as 7 clears the text yet still restarts the widget, without a picture,
// while kClearText returns before visibility is touched.
void HUDKelvoBombSkip::ShowEvent(int kind, bool sticky) {
  const bool known = kind >= 0 && kind < 4;
  IUIImage* image = known ? m_Images[kind] : nullptr;
  if (m_Text) {
    if (known) {
      m_Text->SetText(kEventKeys[kind]);
    } else {
      m_Text->ClearText();
    }
  }
  if (kind == kClearText) return;
  // Hide puts all the images back on their hide frame, so the previous event's picture does not
  // stay beside the new one.
  Hide();
  IUIGroup::Show();
  SetCanUpdate(true);
  const int frame = GetNFIdByName(sticky ? "Visible" : "Show");
  if (m_Text) m_Text->JumpToNamedFrame(frame, 0.0);
  if (image) image->JumpToNamedFrame(frame, 0.0);
}

void HUDKelvoBombSkip::SetReceiveOpacity(float opacity) {
  if (m_Images[kReceived]) m_Images[kReceived]->SetOpacity(opacity);
}
