/*
 * Shows the running score with its combo multiplier, a blink, a fly-up of the committed score and
 * a progress bar. UpdateBlink is the repeated step: it sets the opacity, notices the end of the
 * fly-up and refreshes the score text. CommitScore hands the score to the fly-up and zeroes it,
 * and m_Updating guards the fly-up until it ends. The sign of m_Progress records whether the bar
 * is in.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"

#include <cmath>
#include <cstdlib>
#include <string>

CRTTIGameScript<HUDKelvoGCCurrentScore> HUDKelvoGCCurrentScore::s_RTTI("HUDKelvoGCCurrentScore",
                                                                       HUDKelvoGCCurrentScore::kClassId,
                                                                       &NoRTTIFields, &HUDComponent::s_RTTI);

void HUDKelvoGCCurrentScore::OnInit() {
  m_Score = BindElement<IUIText>("GC_SCORE");
  m_ScoreUpdate = BindElement<IUIText>("GC_SCORE_UPDATE");
  m_Label = BindElement<IUIText>("GC_SCORE_LABEL");
  m_ComboText = BindElement<IUIText>("GC_SCORE_COMBO");
  m_Background = BindElement<IUIImage>("GC_SCORE_BACKGROUND");
  m_ProgressGroup = BindElement<IUIGroup>("ID_PROGRESS_GROUP");
  m_ProgressBar = BindElement<IUIImage>("ID_PROGRESS");
  m_ProgressMask = FindElement("ID_PROGRESS_MASK", true);
  // Comes after the bindings because it moves the progress group and hides the combo text.
  Reset();
  if (m_Label) m_Label->SetText("&Hud_GC_CurrentScore&");
  HUDComponent::OnInit();
}

void HUDKelvoGCCurrentScore::JumpAll(const char* frame) {
  const int id = GetNFIdByName(frame);
  for (IUIElement* element : {static_cast<IUIElement*>(m_Score), static_cast<IUIElement*>(m_Label),
                              static_cast<IUIElement*>(m_ComboText), static_cast<IUIElement*>(m_Background)}) {
    if (element) element->JumpToNamedFrame(id, 0.0);
  }
}

void HUDKelvoGCCurrentScore::JumpProgressGroup(const char* frame) {
  if (m_ProgressGroup) m_ProgressGroup->JumpToNamedFrame(GetNFIdByName(frame), 0.0);
}

void HUDKelvoGCCurrentScore::HideCombo() {
  if (m_ComboText) m_ComboText->SetVisible(false);
}

void HUDKelvoGCCurrentScore::UpdateScoreText() {
  if (!m_Score || !m_ComboText) return;
  SetTextIfChanged(m_Score, std::to_wstring(m_CurrentScore).c_str());
  float width = 0.0f;
  float height = 0.0f;
  // Measured after the text is set, since the width depends on the digits. A score at (100, 40)
  // that is 60 wide and 20 high puts the multiplier at (160, 50).
  m_Score->GetTextExtentReal(width, height);
  const vec3 at = m_Score->GetRelativePos();
  // The multiplier follows the score's right edge at half its height.
  m_ComboText->SetRelativePos(vec3(at.x + width, at.y + height * 0.5f, at.z));
}

void HUDKelvoGCCurrentScore::Show() {
  if (!IsVisible()) {
    HUDComponent::Show();
    SetCanUpdate(true);
  }
  UpdateScoreText();
  JumpAll("Show");
  JumpProgressGroup("DisappearEnd");
  m_Updating = false;
  // Comes after JumpAll, which also moves the combo text; a combo below 2 stays invisible.
  if (m_ComboText) m_ComboText->SetVisible(m_Combo >= 2);
}

void HUDKelvoGCCurrentScore::Hide() {
  HUDComponent::Hide();
  UpdateScoreText();
  JumpAll("Hide");
  JumpProgressGroup("DisappearEnd");
  m_Updating = false;
}

void HUDKelvoGCCurrentScore::UpdateBlink(float frameTime) {
  (void)frameTime;
  float opacity = 1.0f;
  if (m_Blinking) {
    // A triangle from 1 down to 0 and back each second.
    const int phase = static_cast<int>((static_cast<float>(GetTime()) - m_BlinkStart) * 200.0f) % 200;
    // At 0.25 s after the start the phase is 50 and the opacity 0.5, at 0.5 s they are 100 and 0,
    // and at 0.75 s the opacity is 0.5 again.
    opacity = static_cast<float>(std::abs(phase - 100)) * 0.01f;
  }
  // Set on each call, so the first update after blinking ends puts full opacity back.
  if (m_Score) m_Score->SetOpacity(opacity);
  if (m_ComboText) m_ComboText->SetOpacity(opacity);
  if (m_Updating && m_ScoreUpdate) {
    const double progress =
        m_ScoreUpdate->GetAnimationProgress(m_ScoreUpdate->GetNFIdByName("Update"), m_ScoreUpdate->GetNFIdByName("Stop"));
    // The end is matched with a small margin; from then on CommitScore may start another fly-up.
    if (progress > 0.99 && progress < 1.01) m_Updating = false;
  }
  UpdateScoreText();
}

void HUDKelvoGCCurrentScore::Reset() {
  m_Progress = -1.0f;
  m_CurrentScore = 0;
  m_Combo = 0;
  JumpProgressGroup("DisappearEnd");
  m_BlinkStart = 0.0f;
  m_Updating = false;
  m_Blinking = false;
  HideCombo();
}

void HUDKelvoGCCurrentScore::SetCombo(int combo) {
  // The entry animation plays only for a new value above 1: going from 2 to 3 replays it, 3 again
  // does not, and 1 just hides the text.
  if (combo != m_Combo && m_ComboText && combo > 1) m_ComboText->JumpToNamedFrame(GetNFIdByName("Appear"), 0.0);
  m_Combo = combo;
  if (!m_ComboText) return;
  m_ComboText->SetTextExplicit((L"X" + std::to_wstring(combo)).c_str());
  m_ComboText->SetVisible(combo > 1);
}

void HUDKelvoGCCurrentScore::CommitScore() {
  // A fly-up still under way keeps its score; the new one is banked all the same.
  if (!m_Updating && m_ScoreUpdate) {
    m_ScoreUpdate->SetTextExplicit(std::to_wstring(m_CurrentScore).c_str());
    m_ScoreUpdate->JumpToNamedFrame(GetNFIdByName("Update"), 0.0);
    m_Updating = true;
  }
  m_CurrentScore = 0;
  m_Combo = 0;
  m_Blinking = false;
  HideCombo();
}

void HUDKelvoGCCurrentScore::SetWindowProgress(float fraction) {
  if (m_ProgressMask && m_ProgressBar && m_ProgressGroup) {
    // A negative fraction means no bar. Over the calls -1, 1, 0.5, -1, Appear plays at 1, 0.5 only
    // narrows the mask, to 100 for a bar 200 wide, and Disappear plays at the last.
    if (fraction >= 0.0f) {
      m_ProgressMask->SetSizeX(fraction * m_ProgressBar->GetSizeX());
      if (m_Progress < 0.0f) JumpProgressGroup("Appear");
    } else if (m_Progress >= 0.0f) {
      JumpProgressGroup("Disappear");
    }
  }
  // Stored last, as the tests above need the previous value.
  m_Progress = fraction;
}
