/*
 * Fills four flag race widgets from the race mode, the racers' network records and direct calls.
 * The score and to-lead widgets look the mode up through FlagRaceMode and change nothing outside a
 * flag race; both cut scores with WholePoints, so their numbers agree. The countdown notice is
 * driven by calls: Show cancels a pending hide, and ShowText sets the text and books the next
 * HideNow. The carrier panel just shows the number it is given.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoFlagRace.h"

#include <cstring>

#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoFRScore> HUDKelvoFRScore::s_RTTI("HUDKelvoFRScore", HUDKelvoFRScore::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoFRToLead> HUDKelvoFRToLead::s_RTTI("HUDKelvoFRToLead", HUDKelvoFRToLead::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoFlagCountdown> HUDKelvoFlagCountdown::s_RTTI("HUDKelvoFlagCountdown",
                                                                     HUDKelvoFlagCountdown::kClassId, &NoRTTIFields,
                                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoFlagCarrierPoints> HUDKelvoFlagCarrierPoints::s_RTTI("HUDKelvoFlagCarrierPoints",
                                                                             HUDKelvoFlagCarrierPoints::kClassId,
                                                                             &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
// CallMethodIn and DisableCallMethod are both given this object, which is how Show cancels the
// hide that ShowText booked.
const CRTTIVoidMethod g_HUDKelvoFlagCountdownHideNow(
    &HUDKelvoFlagCountdown::s_RTTI, "HideNow", &ScriptMethod<HUDKelvoFlagCountdown, &HUDKelvoFlagCountdown::HideNow>);

// The running race mode when it is a flag race.
GameModeKelvo* FlagRaceMode() {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode && mode->GetGameModeType() == race_mode::kModeFlag ? mode : nullptr;
}

// The racer's network record; scores count in whole points.
const NetPlayer* NetRecordOf(IRaceModeRacer* racer) {
  // A null racer or one that is not a RaceCar gives null, as does a car whose player is no
  // NetPlayer, so callers must check.
  auto* car = dynamic_cast<RaceCar*>(racer);
  return car ? dynamic_cast<const NetPlayer*>(car->GetNetPlayer()) : nullptr;
}

// The cast drops a fraction, so 12.9 counts as 12.
int WholePoints(const NetPlayer& record) { return static_cast<int>(record.GetScore()); }
}  // namespace

// ---- score ----

void HUDKelvoFRScore::OnInit() {
  m_Title = BindElement<IUIText>("ID_SCORE_TITLE");
  m_Points = BindElement<IUIText>("Points");
  m_MaxPoints = BindElement<IUIText>("MaxPoints");
  if (m_Title) m_Title->SetText("&SC_SCORE&");
  HUDComponent::OnInit();
}

void HUDKelvoFRScore::SetTitle(const std::string& key) {
  // An unchanged key is skipped here and an unchanged text in SetTitleExplicit, so repeated calls
  // do not set the text anew.
  if (!m_Title || key == m_Title->GetText()) return;
  m_Title->SetText(key.c_str());
}

void HUDKelvoFRScore::SetTitleExplicit(const std::wstring& text) {
  if (!m_Title || m_Title->GetShownText() == text) return;
  m_Title->SetTextExplicit(text.c_str());
}

void HUDKelvoFRScore::Update() {
  GameModeKelvo* mode = FlagRaceMode();
  if (!mode || !m_Points || !m_MaxPoints) return;
  const NetPlayer* record = NetRecordOf(mode->GetViewedVehicle());
  // Without a record the last texts stay as they are.
  if (!record) return;
  const auto* flag = dynamic_cast<const GameModeKelvoFlag*>(mode);
  const int target = flag ? static_cast<int>(flag->GetScoreTarget()) : -1;
  // For 12.7 points and a target of 50 the two texts read 12 and /50.
  m_Points->SetTextExplicit(std::to_wstring(WholePoints(*record)).c_str());
  m_MaxPoints->SetTextExplicit((L"/" + std::to_wstring(target)).c_str());
}

// ---- to lead ----

void HUDKelvoFRToLead::OnInit() {
  m_Diff = BindElement<IUIText>("txt_Diff");
  m_Title = BindElement<IUIText>("ID_TOLEAD_TITLE");
  HUDComponent::OnInit();
}

void HUDKelvoFRToLead::ShowComponent() {
  HUDComponent::ShowComponent();
  if (m_Title) m_Title->SetText("&FR_TO_LEAD&");
}

// This can hide the widget but does not show it: once the viewed racer falls behind again, it
// takes a ShowComponent call to bring it back.
void HUDKelvoFRToLead::UpdateToLead(IRaceModeRacer* viewed, IRaceModeRacer* leader) {
  if (!FlagRaceMode() || !m_Diff) return;
  const NetPlayer* own = NetRecordOf(viewed);
  const NetPlayer* best = NetRecordOf(leader);
  if (!own || !best) return;
  if (viewed == leader) {
    Hide();
    return;
  }
  // Each score is cut before subtracting, so 10.2 against 9.9 gives 1 behind, while 10.9 against
  // 10.1 gives 0 and hides the widget.
  const int behind = WholePoints(*best) - WholePoints(*own);
  if (behind > 0) {
    m_Diff->SetTextExplicit(std::to_wstring(behind).c_str());
  } else {
    Hide();
  }
}

// ---- flag notice ----

void HUDKelvoFlagCountdown::OnInit() {
  m_Time = BindElement<IUIText>("T_Time");
  m_Background = BindElement<IUIImage>("I_Background");
  HUDComponent::OnInit();
  // The animated group's frames then arrive in OnNamedFrame, which watches for the end of the
  // transition.
  if (IUIElement* group = FindElement("G_Group", true)) group->SetAnimationSupervisor(this);
}

void HUDKelvoFlagCountdown::Show() {
  if (!IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
  JumpToNamedFrame(GetNFIdByName("TransIn"), 0.0);
  m_Showing = true;
  FadeRaceTimeLeft(true);
  // A notice shown again stays for its full time from the new text.
  DisableCallMethod(&g_HUDKelvoFlagCountdownHideNow);
}

void HUDKelvoFlagCountdown::Hide() {
  HUDComponent::Hide();
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
  m_Showing = false;
  FadeRaceTimeLeft(false);
}

// Does not call Show, so the notice must already be up. Each call books a hide after kShowSeconds.
void HUDKelvoFlagCountdown::SetSeconds(int seconds) {
  ShowText(std::to_wstring(seconds) + hud_hint_texts::Translate("&SecondsShort&"));
}

void HUDKelvoFlagCountdown::ShowFlagLost() {
  // Show must come first: it cancels the pending HideNow, and after ShowText it would cancel the
  // one just booked and leave the notice up.
  Show();
  ShowText(hud_hint_texts::Translate("&Flag_lost&"));
}

void HUDKelvoFlagCountdown::ShowText(const std::wstring& text) {
  if (m_Time) m_Time->SetTextExplicit(text.c_str());
  if (m_Background) {
    const vec4 colour = m_Background->GetColor();
    // Only the colour turns red; w is carried over so the background keeps its current alpha.
    m_Background->SetColor(vec4(0.95f, 0.0f, 0.0f, colour.w));
  }
  CallMethodIn(&g_HUDKelvoFlagCountdownHideNow, kShowSeconds);
}

void HUDKelvoFlagCountdown::HideNow() { Hide(); }

void HUDKelvoFlagCountdown::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = GetNFNameById(frame);
  // Either end frame clears m_Showing, so IsShowing also turns false when the animation ends
  // without a call to Hide.
  if (name && (std::strcmp(name, "TransOutEnd") == 0 || std::strcmp(name, "Stop") == 0)) m_Showing = false;
  if (m_Background) m_Background->OnNamedFrame(frame, timeline);
}

void HUDKelvoFlagCountdown::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  list.push_back("hud_landing_underline.dds");
  list.push_back("landing_score_bckg.dds");
}

// ---- carrier points ----

void HUDKelvoFlagCarrierPoints::OnInit() {
  m_Points = BindElement<IUIText>("FLAG_CP_POINTS");
  m_Title = BindElement<IUIText>("FLAG_CP_TITLE");
  m_Background = BindElement<IUIImage>("FLAG_CP_BACKGROUND");
  m_Title->SetText("&FLAG_CARRIER_POINTS&");
  HUDComponent::OnInit();
}

void HUDKelvoFlagCarrierPoints::JumpAll(const char* frame) {
  // The frame id is looked up once on this component and used for all three elements.
  const int id = GetNFIdByName(frame);
  m_Points->JumpToNamedFrame(id, 0.0);
  m_Title->JumpToNamedFrame(id, 0.0);
  m_Background->JumpToNamedFrame(id, 0.0);
}

void HUDKelvoFlagCarrierPoints::Show() {
  if (!IsVisible()) IUIGroup::Show();
  SetCanUpdate(true);
  // Outside the visibility test, so each call replays the entry even when the panel is already up.
  JumpAll("Show");
}

void HUDKelvoFlagCarrierPoints::Hide() {
  if (IsVisible()) IUIGroup::Hide();
  SetCanUpdate(false);
  JumpAll("Hide");
}

void HUDKelvoFlagCarrierPoints::SetPoints(int points) {
  m_Points->SetTextExplicit(std::to_wstring(points).c_str());
}
