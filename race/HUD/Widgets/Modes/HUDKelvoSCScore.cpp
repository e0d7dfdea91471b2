/*
 * Counts a displayed score towards its target. SetScore moves the target, UpdateScore then steps
 * the shown score frame by frame, and JumpToScore sets both with no counting. m_CountTimer serves
 * the wait and the count alike: below zero it is a delay, above zero it is time not yet turned
 * into points.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"

#include <algorithm>
#include <string>

CRTTIGameScript<HUDKelvoSCScore> HUDKelvoSCScore::s_RTTI("HUDKelvoSCScore", HUDKelvoSCScore::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);

void HUDKelvoSCScore::OnInit() {
  m_Score = BindElement<IUIText>("SC_SCORE");
  m_PlaceText = BindElement<IUIText>("SC_SCORE_PLACE");
  m_Background = BindElement<IUIImage>("SC_BACKGROUND");
  m_ScoreBackground = BindElement<IUIImage>("SC_SCORE_BACKGROUND");
  ResetScore();
  HUDComponent::OnInit();
}

void HUDKelvoSCScore::JumpAll(const char* frame) {
  const int id = GetNFIdByName(frame);
  for (IUIElement* element : {static_cast<IUIElement*>(m_Score), static_cast<IUIElement*>(m_PlaceText),
                              static_cast<IUIElement*>(m_Background)}) {
    if (element) element->JumpToNamedFrame(id, 0.0);
  }
}

void HUDKelvoSCScore::ShowScore() {
  ShowComponent();
  UpdateScoreTexts();
  JumpAll("Show");
  m_CountTimer = 0.0f;
  m_Pulse = 0.0f;
}

void HUDKelvoSCScore::Hide() {
  HUDComponent::Hide();
  UpdateScoreTexts();
  JumpAll("Hide");
}

void HUDKelvoSCScore::UpdateScore(float unused) {
  (void)unused;
  const float dt = GetTimeDelta();
  int count = 0;
  if (m_ShownScore != m_TargetScore) {
    // True on the frame in which the timer crosses -0.3, so a rise is announced once per wait, 0.3
    // seconds before its points can move.
    if (m_TargetScore > m_ShownScore && m_CountTimer < -kRiseAnnounce && m_CountTimer + dt > -kRiseAnnounce && m_Score) {
      m_Score->JumpToNamedFrame(GetNFIdByName("AnimPointsInc"), 1.0);
    }
    m_CountTimer += dt;
    if (m_CountTimer > 0.0f) {
      count = static_cast<int>(m_CountTimer * kCountRate);
      // The constant is 1 / kCountRate. Only whole points are taken out, so the fraction carries
      // over: a timer of 0.1 gives 3 points and keeps about 0.014 seconds.
      m_CountTimer -= static_cast<float>(count) * 0.028571429f;
    }
  }
  if (m_ShownScore < m_TargetScore && m_CountTimer > 0.0f) {
    m_Pulse = std::min(m_Pulse + 3.0f * dt, 1.25f);
  } else {
    m_Pulse = std::max(m_Pulse - 2.5f * dt, 0.0f);
  }
  if (m_ShownScore > m_TargetScore) {
    m_ShownScore = std::max(m_ShownScore - count, m_TargetScore);
    // A falling score skips the wait: the timer is lifted to zero, so the points start dropping
    // over the next frames.
    m_CountTimer = std::max(m_CountTimer, 0.0f);
    if (m_Score) m_Score->JumpToNamedFrame(GetNFIdByName("AnimPointsDec"), 1.0);
  } else if (m_ShownScore < m_TargetScore) {
    m_ShownScore = std::min(m_ShownScore + count, m_TargetScore);
  } else {
    // Equal scores rearm the wait. A target raised again mid-count leaves the timer alone, and the
    // count runs on without a new pause.
    m_CountTimer = -kRiseWait;
  }
  // A pulse of 0 to 1.25 gives a scale of 1.15 to 1.3375.
  const float scale = 1.15f + 0.15f * m_Pulse;
  if (m_Score) m_Score->SetScale(vec3(scale, scale, 1.0f));
  UpdateScoreTexts();
}

void HUDKelvoSCScore::SetScore(int score, int place) {
  m_TargetScore = score;
  if (place != -1) m_Place = place;
}

void HUDKelvoSCScore::JumpToScore(int score) {
  m_TargetScore = score;
  m_ShownScore = score;
}

void HUDKelvoSCScore::UpdateScoreTexts() {
  if (m_Score) SetTextIfChanged(m_Score, std::to_wstring(m_ShownScore).c_str());
  if (!m_PlaceText) return;
  const std::string key = m_Place > 0 ? "&SC_Place_" + std::to_string(m_Place) + "&" : std::string();
  if (key != m_PlaceText->GetText()) m_PlaceText->SetText(key.c_str());
}

void HUDKelvoSCScore::ResetScore() {
  m_TargetScore = 0;
  m_ShownScore = 0;
  m_Place = -1;
}
