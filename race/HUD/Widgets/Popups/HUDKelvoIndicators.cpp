/*
 * Five small race widgets look up their layout elements in OnInit and afterwards move, show or
 * relabel them. Most showing and hiding goes through two helpers that switch visibility and
 * updating together, and animations are restarted by jumping an element to a named frame. Bound
 * pointers are tested before use, so an element that was not found is skipped. The brake hint also
 * shares a count of its showings across the whole program.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"

#include <algorithm>
#include <cstring>

#include "games/RoriRUR/Game/Input/GameInputController.h"

CRTTIGameScript<HUDEvoIndicator> HUDEvoIndicator::s_RTTI("HUDEvoIndicator", HUDEvoIndicator::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);
CRTTIGameScript<HUDArenaBadgeInfo> HUDArenaBadgeInfo::s_RTTI("HUDArenaBadgeInfo", HUDArenaBadgeInfo::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDCheckpoint> HUDCheckpoint::s_RTTI("HUDCheckpoint", HUDCheckpoint::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoBoostInfo> HUDKelvoBoostInfo::s_RTTI("HUDKelvoBoostInfo", HUDKelvoBoostInfo::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoBreakSteering> HUDKelvoBreakSteering::s_RTTI("HUDKelvoBreakSteering",
                                                                     HUDKelvoBreakSteering::kClassId, &NoRTTIFields,
                                                                     &HUDComponent::s_RTTI);

namespace {
// The brake hint counts its showings over the whole run of the program.
int g_BreakSteeringShows = 0;

// Shown with its timeline running, from hidden.
void MakeIndicatorVisible(HUDComponent& widget) {
  if (widget.IsVisible()) return;
  // The qualified call skips the widget's own Show. Those overrides call this helper, so a virtual
  // call would recurse without end while the widget is still hidden.
  widget.IUIGroup::Show();
  widget.SetCanUpdate(true);
}

// There is no visibility test here, so updating is switched off even for a widget that was already
// hidden.
void HideIndicator(HUDComponent& widget) {
  widget.IUIGroup::Hide();
  widget.SetCanUpdate(false);
}

// The widget translates the frame name into an id, and the element then jumps to that id. A null
// element is skipped.
void JumpIndicatorTo(HUDComponent& widget, IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(widget.GetNFIdByName(frame), 0.0);
}
}  // namespace

// ---- evolution marker ----

void HUDEvoIndicator::OnInit() {
  m_Marker = BindElement<IUIImage>("EVO_INDICATOR", false);
  m_Background = BindElement<IUIImage>("EVO_INDICATOR_BKG", false);
  // The ends of the scale are measured from the layout: the marker is put on each named frame in
  // turn and its y is read before the next jump. This must come before SetValue, which
  // interpolates between the two.
  if (m_Marker) {
    JumpIndicatorTo(*this, m_Marker, "Top");
    m_TopY = m_Marker->GetRelativePos().y;
    JumpIndicatorTo(*this, m_Marker, "Bottom");
    m_BottomY = m_Marker->GetRelativePos().y;
  }
  // The measuring left the marker on its bottom frame, and zero moves it to the middle of the
  // scale.
  SetValue(0.0f);
  HUDComponent::OnInit();
}

// Maps -1..1 linearly onto the measured ends and keeps x and z. With the top at 100 and the bottom
// at 300, 0.5 gives 300 - 200 * 1.5 * 0.5 = 150. Values outside the range stop at the ends.
void HUDEvoIndicator::SetValue(float value) {
  if (!m_Marker) return;
  value = std::clamp(value, -1.0f, 1.0f);
  const vec3 at = m_Marker->GetRelativePos();
  m_Marker->SetRelativePos(vec3(at.x, m_BottomY + (m_TopY - m_BottomY) * (value + 1.0f) * 0.5f, at.z));
}

// ---- arena badge laps ----

void HUDArenaBadgeInfo::OnInit() {
  m_Group = BindElement<IUIGroup>("ID_GROUP");
  if (m_Group) {
    // The texts are searched inside the group, so without a group they stay null; the cast also
    // gives null for an element of another type.
    m_Gold = dynamic_cast<IUIText*>(m_Group->FindElement("ID_LAPS_GOLD", true));
    m_Silver = dynamic_cast<IUIText*>(m_Group->FindElement("ID_LAPS_SILVER", true));
    m_Bronze = dynamic_cast<IUIText*>(m_Group->FindElement("ID_LAPS_BRONZE", true));
  }
  HUDComponent::OnInit();
}

void HUDArenaBadgeInfo::Show() {
  MakeIndicatorVisible(*this);
  // The group has its own visibility, which Hide switches off, so showing the widget alone would
  // not bring it back.
  if (m_Group && !m_Group->IsVisible()) m_Group->Show();
}

void HUDArenaBadgeInfo::Hide() {
  HideIndicator(*this);
  if (m_Group) m_Group->Hide();
}

// ---- checkpoint flash ----

void HUDCheckpoint::OnInit() {
  m_Image = BindElement<IUIImage>("CHECKPOINT_BKG");
  HUDComponent::OnInit();
}

void HUDCheckpoint::Show() {
  MakeIndicatorVisible(*this);
  // The jump happens on each call, so passing another checkpoint restarts the flash even while the
  // last one is still visible.
  JumpIndicatorTo(*this, m_Image, "Show");
}

// ---- boost hint ----

void HUDKelvoBoostInfo::OnInit() {
  m_Background = BindElement<IUIImage>("Background");
  m_Text = BindElement<IUIText>("Text");
  m_Text1 = BindElement<IUIText>("Text1");
  if (m_Text) {
    m_Text->SetOutline(true);
    m_Text->SetOutlineSize(2.0f);
  }
  // The hint leaves when its text's animation says so.
  for (IUIElement* element : {static_cast<IUIElement*>(m_Text), static_cast<IUIElement*>(m_Text1),
                              static_cast<IUIElement*>(m_Background)}) {
    // As supervisor, this widget is told of the named frames these elements reach, which is how
    // OnNamedFrame learns that the hint has ended.
    if (element) element->SetAnimationSupervisor(this);
  }
  HUDComponent::OnInit();
}

void HUDKelvoBoostInfo::Show() {
  // The background and the main text are required, while the key text is optional and tested
  // further down.
  if (!m_Background || !m_Text) return;
  MakeIndicatorVisible(*this);
  JumpIndicatorTo(*this, m_Background, "Show");
  JumpIndicatorTo(*this, m_Text, "Show");
  if (!m_Text1) return;
  // The key name is read on each showing, so a binding changed since the last one is picked up.
  m_Text1->SetTextExplicit(GetInputActionKeyName(kBoostAction, g_pGameInputController, false).c_str());
  JumpIndicatorTo(*this, m_Text1, "Show");
}

void HUDKelvoBoostInfo::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = GetNFNameById(frame);
  // Frames of the other two elements are ignored, since the main text alone decides the end. The
  // null test keeps a null timeline from matching an unbound text, and an id without a name is
  // passed over.
  if (m_Text && timeline == m_Text && name && std::strcmp(name, "Stop") == 0) HUDComponent::Hide();
}

// ---- brake hint ----

void HUDKelvoBreakSteering::OnInit() {
  HUDComponent::OnInit();
  m_Hint = BindElement<IUIText>("Text_AC_txt");
  m_Button = BindElement<IUIText>("BreakButton_txt");
  m_Group = BindElement<IUIGroup>("SteeringGrp");
}

int HUDKelvoBreakSteering::GetShowCount() { return g_BreakSteeringShows; }

void HUDKelvoBreakSteering::Show() {
  // A call while the hint is up does not count, so Hide must come between two counted showings.
  // The sixth showing raises the count to 6, and from then on each call returns here.
  if (m_Shown || g_BreakSteeringShows >= kMaxShows) return;
  MakeIndicatorVisible(*this);
  ++g_BreakSteeringShows;
  m_Shown = true;
  if (m_Hint) m_Hint->Show();
  JumpIndicatorTo(*this, m_Group, "Show");
  if (m_Button) {
    m_Button->SetTextExplicit(GetInputActionKeyName(kBrakeAction, g_pGameInputController, false).c_str());
  }
}

void HUDKelvoBreakSteering::Hide() {
  HideIndicator(*this);
  // Clearing the flag permits another showing; the program-wide count is left as it is.
  m_Shown = false;
}
