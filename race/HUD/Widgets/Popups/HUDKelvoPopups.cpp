/*
 * Drives three pop-up panels through the same cycle: Show makes the panel visible, jumps to its
 * "TransIn" frame, raises the showing flag and calls the time-left panel's fade-in; leaving jumps
 * to "TransOut", drops the flag and calls the fade-out. The flag falls as soon as leaving starts,
 * before the exit animation has played. Content is set separately from showing, and the music
 * panel can also hold texts back until they are applied.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"

#include <algorithm>
#include <cwchar>

#include "foundation/TextUtils.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/Progression/Achievements/Achievements.h"

CRTTIGameScript<HUDKelvoAchievement> HUDKelvoAchievement::s_RTTI("HUDKelvoAchievement", HUDKelvoAchievement::kClassId,
                                                                 &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoMusic> HUDKelvoMusic::s_RTTI("HUDKelvoMusic", HUDKelvoMusic::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoLanding> HUDKelvoLanding::s_RTTI("HUDKelvoLanding", HUDKelvoLanding::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);

void FadeRaceTimeLeft(bool in) {
  const GameModeKelvo* mode = CurrentRaceMode();
  const HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  HUDKelvoFETimeLeft* panel = hud ? hud->GetFETimeLeft() : nullptr;
  // Outside a race, or with a HUD that lacks this panel, the call does nothing, so the pop-ups
  // need no test of their own.
  if (!panel) return;
  if (in) {
    panel->FadeIn();
  } else {
    panel->FadeOut();
  }
}

namespace {

// Shown when hidden, with its timeline running, then to the entry frame.
void EnterPanel(HUDComponent& panel) {
  if (!panel.IsVisible()) {
    // The qualified call avoids the panel's own Show, which calls this helper and would recurse.
    panel.IUIGroup::Show();
    panel.SetCanUpdate(true);
  }
  // Outside the visibility test on purpose: a panel that is already up plays its entry again for
  // the new content.
  panel.JumpToNamedFrame(panel.GetNFIdByName("TransIn"), 0.0);
}

// Either frame counts as the end, so a layout may use one name or the other.
bool EndsPopup(const IUIElementTimeLine& widget, int frame) {
  return frame == widget.GetNFIdByName("TransOutEnd") || frame == widget.GetNFIdByName("Stop");
}

// An empty value leaves the text as it was instead of blanking it.
void SetIfGiven(IUIText* text, const std::wstring& value) {
  if (text && !value.empty()) text->SetTextExplicit(value.c_str());
}

}  // namespace

// ---- achievement ----

void HUDKelvoAchievement::OnInit() {
  m_Name = BindElement<IUIText>("T_AchName");
  m_Icon = BindElement<IUIImage>("I_Icon");
  m_ProgressGroup = FindElement("G_Progress", true);
  if (m_ProgressGroup) {
    m_ProgressFill = dynamic_cast<IUIImage*>(m_ProgressGroup->FindElement("I_ProgressFill", true));
    m_ProgressInfo = dynamic_cast<IUIText*>(m_ProgressGroup->FindElement("T_ProgressInfo", true));
    // The fill's timeline serves as a gauge that SetAchievement positions, so it must not run by
    // itself.
    if (m_ProgressFill) m_ProgressFill->StopAnimation();
  }
  m_Background = BindElement<IUIImage>("AchievementBackground");
  HUDComponent::OnInit();
  // Makes this panel receive the group's named frames, which OnNamedFrame needs to notice the end
  // of the animation.
  if (IUIElement* group = FindElement("G_Group", true)) group->SetAnimationSupervisor(this);
}

void HUDKelvoAchievement::Show() {
  EnterPanel(*this);
  m_Showing = true;
  FadeRaceTimeLeft(true);
  // Repeated after the entry jump so that the bar stays hidden for an achievement without steps.
  // The flag starts true, so a panel shown before SetAchievement has no bar either.
  if (m_NoProgress && m_ProgressGroup) m_ProgressGroup->SetVisible(false);
}

void HUDKelvoAchievement::Hide() {
  HUDComponent::Hide();
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
  m_Showing = false;
  FadeRaceTimeLeft(false);
}

void HUDKelvoAchievement::SetAchievement(const CAchievementBase& achievement, const std::wstring& name) {
  if (m_Name) m_Name->SetTextExplicit(UpperCase(name).c_str());
  if (m_Icon) {
    std::string texture;
    achievement.GetIconTexture(texture);
    m_Icon->SetTexture(texture.c_str());
  }
  int current = 0;
  int target = 0;
  achievement.GetProgress(current, target);
  // A target of 0 or 1 has no steps worth a bar. Returning early for it also keeps the division
  // below from dividing by zero.
  m_NoProgress = target <= 1;
  if (!m_ProgressGroup) return;
  if (m_NoProgress) {
    m_ProgressGroup->SetVisible(false);
    return;
  }
  m_ProgressGroup->SetVisible(true);
  if (m_ProgressFill) {
    // The conversion to float comes first, because integer division would lose the fraction. The
    // percentage is then used as a time on the fill's timeline: 3 of 12 gives 25, and 15 of 12
    // gives 125, which is cut to 100.
    const float percent = static_cast<float>(current) * 100.0f / static_cast<float>(target);
    m_ProgressFill->JumpToTime(std::clamp(percent, 0.0f, 100.0f));
    // Stopped again after the jump so that the bar holds its position.
    m_ProgressFill->StopAnimation();
  }
  if (m_ProgressInfo) {
    // Room for the longest case: two 32-bit numbers of 11 characters with sign, the 3 characters
    // between them and the terminator make 26.
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%d / %d", current, target);
    m_ProgressInfo->SetTextExplicit(text);
  }
}

void HUDKelvoAchievement::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  // Clears the flag only; the panel is not hidden here.
  if (EndsPopup(*this, frame)) m_Showing = false;
}

void HUDKelvoAchievement::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  list.push_back(kTrophyTexture);
}

// ---- music ----

void HUDKelvoMusic::OnInit() {
  m_Title = BindElement<IUIText>("MusicTitle");
  m_Band = BindElement<IUIText>("MusicBand");
  m_Album = BindElement<IUIText>("MusicAlbum");
  m_Background = BindElement<IUIImage>("MusicBackground");
  for (IUIText* text : {m_Title, m_Band, m_Album}) {
    if (text) text->SetFontScale(kFontScale);
  }
  HUDComponent::OnInit();
}

// Stops updating and drops the flag when the panel is hidden, but leaves the time-left panel
// alone, which TransOut handles.
void HUDKelvoMusic::OnHide() {
  m_Showing = false;
  SetCanUpdate(false);
}

void HUDKelvoMusic::Show() {
  EnterPanel(*this);
  m_Showing = true;
  FadeRaceTimeLeft(true);
}

void HUDKelvoMusic::TransOut() {
  // Updating stays on, since the exit animation still has to play.
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
  m_Showing = false;
  FadeRaceTimeLeft(false);
}

// Writes all three as given, so an empty string blanks its text, unlike ApplyPendingTexts.
void HUDKelvoMusic::SetTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album) {
  if (m_Title) m_Title->SetTextExplicit(title.c_str());
  if (m_Band) m_Band->SetTextExplicit(band.c_str());
  if (m_Album) m_Album->SetTextExplicit(album.c_str());
}

// Nothing on screen changes yet. A second call before ApplyPendingTexts replaces all three values,
// including with empty ones.
void HUDKelvoMusic::SetPendingTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album) {
  m_PendingTitle = title;
  m_PendingBand = band;
  m_PendingAlbum = album;
}

void HUDKelvoMusic::ApplyPendingTexts() {
  SetIfGiven(m_Title, m_PendingTitle);
  SetIfGiven(m_Band, m_PendingBand);
  SetIfGiven(m_Album, m_PendingAlbum);
  // Emptied after use, so applying twice changes nothing the second time. With just a title
  // pending, the band and album on screen stay as they were.
  m_PendingTitle.clear();
  m_PendingBand.clear();
  m_PendingAlbum.clear();
}

// ---- landing ----

void HUDKelvoLanding::OnInit() {
  m_Info = BindElement<IUIText>("T_LandingInfoLeft");
  m_Background = BindElement<IUIImage>("I_Background");
  HUDComponent::OnInit();
  if (IUIElement* group = FindElement("G_Group", true)) group->SetAnimationSupervisor(this);
}

void HUDKelvoLanding::Show() {
  EnterPanel(*this);
  m_Showing = true;
  FadeRaceTimeLeft(true);
}

void HUDKelvoLanding::Hide() {
  HUDComponent::Hide();
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
  m_Showing = false;
  FadeRaceTimeLeft(false);
}

void HUDKelvoLanding::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (EndsPopup(*this, frame)) m_Showing = false;
  // The background's own handler also gets each frame, with the timeline passed on unchanged.
  if (m_Background) m_Background->OnNamedFrame(frame, timeline);
}

void HUDKelvoLanding::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  // These two textures are added to whatever the base class lists.
  list.push_back("hud_landing_underline.dds");
  list.push_back("landing_score_bckg.dds");
}
