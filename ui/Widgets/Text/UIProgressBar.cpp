/*
 * Maps an integer value onto the "Progress" child's timeline and holds it there. Each setter that
 * changes something ends in UpdateProgress, which does nothing until OnInit has found the child;
 * values set earlier are kept and shown then.
 */
#include "ui/Widgets/Text/UIProgressBar.h"

#include <algorithm>

CRTTIGameScript<UIProgressBar> UIProgressBar::s_RTTI("UIProgressBar", UIProgressBar::kClassId, &NoRTTIFields,
                                                     IUIElementControl::GetNativeClass());

namespace {

constexpr double kProgressBarFullTime = 100.0;

}  // namespace

void UIProgressBar::OnInit() {
  m_pProgress = FindElement("Progress", true);
  UpdateProgress();
  IUIElementControl::OnInit();
}

void UIProgressBar::Setup(void* data, int maximum) {
  m_pData = data;
  SetMaximum(maximum);
}

void UIProgressBar::SetMaximum(int maximum) {
  m_nMaximum = maximum;
  UpdateProgress();
}

void UIProgressBar::SetValue(int value) {
  if (value == m_nValue) return;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a
  // negative maximum gives 0.
  m_nValue = std::clamp(value, 0, std::max(m_nMaximum, 0));
  UpdateProgress();
}

void UIProgressBar::UpdateProgress() {
  if (!m_pProgress) return;
  // A bar without a range stands empty rather than dividing by nothing.
  const double time = m_nMaximum > 0 ? static_cast<double>(m_nValue) / m_nMaximum * kProgressBarFullTime : 0.0;
  // Value 30 of 120 jumps to time 25. Stopping afterwards keeps the timeline from playing on from
  // there.
  m_pProgress->JumpToTime(time);
  m_pProgress->StopAnimation();
  UpdatePropertiesInHierarchy();
  m_pProgress->OnPostUpdate();
}
