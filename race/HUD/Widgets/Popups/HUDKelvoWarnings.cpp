/*
 * Shows and hides the small race warnings and offers by jumping their elements to named frames.
 * Each widget binds its elements in OnInit, and its show method does nothing if a required one was
 * not found. Some keep a shown flag that turns repeated calls into no-ops, while others replay
 * their entry on each call. They also differ in leaving: the wrong-way warning waits for its
 * background to finish, the off-track one stays visible as a widget, and the rest that can hide
 * here switch off at once.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"

#include <initializer_list>
#include <string>

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "platform/engine/ui/ui_element.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

CRTTIGameScript<HUDKelvoWrongWay> HUDKelvoWrongWay::s_RTTI("HUDKelvoWrongWay", HUDKelvoWrongWay::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoStuntWarningInfo> HUDKelvoStuntWarningInfo::s_RTTI("HUDKelvoStuntWarningInfo",
                                                                           HUDKelvoStuntWarningInfo::kClassId,
                                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoOutOfTrack> HUDKelvoOutOfTrack::s_RTTI("HUDKelvoOutOfTrack", HUDKelvoOutOfTrack::kClassId,
                                                               &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoRespawn> HUDKelvoRespawn::s_RTTI("HUDKelvoRespawn", HUDKelvoRespawn::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoSkip> HUDKelvoSkip::s_RTTI("HUDKelvoSkip", HUDKelvoSkip::kClassId, &NoRTTIFields,
                                                   &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoHangoverObstacle> HUDKelvoHangoverObstacle::s_RTTI("HUDKelvoHangoverObstacle",
                                                                           HUDKelvoHangoverObstacle::kClassId,
                                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
// The frame name is resolved once on the widget, and that id is used for all its elements. Null
// entries are skipped, so callers may pass optional elements unchecked.
void JumpAll(IUIElement* widget, const char* frame, std::initializer_list<IUIElement*> elements) {
  const int id = widget->GetNFIdByName(frame);
  for (IUIElement* element : elements) {
    if (element) element->JumpToNamedFrame(id, 0.0);
  }
}

// Shows a widget that shows its parts itself, with its updates on.
void ShowIfHidden(HUDComponent* widget) {
  if (widget->IsVisible()) return;
  widget->Show();
  widget->SetCanUpdate(true);
}

// Without a current race mode the player counts as not spectating, so the warnings can still show.
bool LocalPlayerSpectates() {
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode && mode->IsSpectating();
}
}  // namespace

// ---- wrong way and stunt warning ----

void HUDKelvoWarningBase::OnInit() {
  m_Background = BindElement<IUIImage>("Background");
  m_Text = BindElement<IUIText>("Text");
  if (m_Text) {
    m_Text->SetOutline(true);
    m_Text->SetOutlineSize(2.0f);
    // Being the supervisor is what brings the elements' named frames to OnNamedFrame, which the
    // wrong-way warning needs to hide itself.
    m_Text->SetAnimationSupervisor(this);
  }
  if (m_Background) m_Background->SetAnimationSupervisor(this);
  HUDComponent::OnInit();
}

void HUDKelvoWrongWay::ShowWarning() {
  if (!m_Background || !m_Text || m_Shown) return;
  HUDComponent::ShowComponent();
  JumpAll(this, "Show", {m_Background, m_Text});
  m_Shown = true;
}

void HUDKelvoWrongWay::HideWarning() {
  if (!m_Shown) return;
  JumpAll(this, "Hide", {m_Background, m_Text});
  // The flag drops as the way out begins, not when it ends. ShowWarning can therefore bring the
  // warning back at once, and OnNamedFrame can tell a finished exit from an interrupted one.
  m_Shown = false;
}

void HUDKelvoWrongWay::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // A new warning before the background got there keeps the widget up.
  if (timeline == m_Background && frame == GetNFIdByName("Stop") && !m_Shown) Hide();
}

// No shown flag guards this: a call while the widget is visible skips the showing but still jumps
// the elements to "Show" again.
void HUDKelvoStuntWarningInfo::ShowInfo() {
  if (!m_Background || !m_Text) return;
  ShowIfHidden(this);
  JumpAll(this, "Show", {m_Background, m_Text});
}

// ---- out of track ----

void HUDKelvoOutOfTrack::OnInit() {
  m_Sign = BindElement<IUIImage>("OutOfTrackSign");
  m_Background = BindElement<IUIImage>("OutOfTrackBkg");
  HUDComponent::OnInit();
}

void HUDKelvoOutOfTrack::ShowWarning() {
  if (!m_Sign || !m_Background || m_Shown) return;
  HUDComponent::ShowComponent();
  JumpAll(this, "Show", {m_Sign, m_Background});
  m_Shown = true;
}

// A call before any ShowWarning, or a second one in a row, returns early, so the exit plays once
// per warning.
void HUDKelvoOutOfTrack::Hide() {
  if (!m_Sign || !m_Background || !m_Shown) return;
  JumpAll(this, "Hide", {m_Sign, m_Background});
  m_Shown = false;
}

// ---- respawn offer ----

void HUDKelvoRespawn::OnInit() {
  m_Sign = BindElement<IUIText>("RespawnSign");
  m_Background = BindElement<IUIImage>("RespawnBkg");
  m_Text = BindElement<IUIText>("RespawnText");
  HUDComponent::OnInit();
  // The offer starts out hidden and waits for ShowComponent, which does nothing while the widget
  // is visible.
  Hide();
}

void HUDKelvoRespawn::ShowComponent() {
  // The text element is optional, unlike the sign and background. Since a visible widget returns
  // here, the key name is read once per showing, and a binding changed meanwhile appears only at
  // the next one.
  if (!m_Sign || !m_Background || IsVisible() || LocalPlayerSpectates()) return;
  if (m_Text) {
    // The action name's translation starts with the blank after the key.
    const std::wstring text = GetInputActionKeyName(kRespawnAction, g_pGameInputController, false) +
                              hud_hint_texts::Translate(kActionNameKey);
    m_Text->SetTextExplicit(text.c_str());
  }
  HUDComponent::ShowComponent();
  JumpAll(this, "Show", {m_Sign, m_Background, m_Text});
}

void HUDKelvoRespawn::Hide() {
  IUIGroup::Hide();
  SetCanUpdate(false);
}

// ---- skip offer ----

void HUDKelvoSkip::OnInit() {
  m_Sign = BindElement<IUIImage>("SkipSign");
  m_Background = BindElement<IUIImage>("SkipBkg");
  HUDComponent::OnInit();
}

void HUDKelvoSkip::ShowSkip() {
  if (!m_Sign || !m_Background) return;
  ShowIfHidden(this);
  JumpAll(this, "Show", {m_Sign, m_Background});
}

// Works without a shown flag, so it may be called at any time. The group disappears immediately,
// and the jump leaves the elements at "Hide" until ShowSkip moves them to "Show".
void HUDKelvoSkip::Hide() {
  if (!m_Sign || !m_Background) return;
  IUIGroup::Hide();
  SetCanUpdate(false);
  JumpAll(this, "Hide", {m_Sign, m_Background});
}

// ---- overhang ahead ----

void HUDKelvoHangoverObstacle::OnInit() {
  m_Arrow = BindElement<IUIImage>("ObstacleArrow");
  HUDComponent::OnInit();
}

void HUDKelvoHangoverObstacle::ShowWarning() {
  // Spectating is checked only on the way in; a warning already up stays until Hide is called.
  if (LocalPlayerSpectates() || !m_Arrow || m_Shown) return;
  ShowIfHidden(this);
  JumpAll(this, "Show", {m_Arrow});
  m_Shown = true;
}

void HUDKelvoHangoverObstacle::Hide() {
  if (!m_Arrow || !m_Shown) return;
  IUIGroup::Hide();
  SetCanUpdate(false);
  JumpAll(this, "Hide", {m_Arrow});
  // Clearing the flag lets the next ShowWarning through; while it is set, further calls there
  // return early.
  m_Shown = false;
}
