/*
 * Cycles a text through the statistics' names, driven by a timer that OnPostUpdate advances.
 * OnInit fills the timer and runs one update by hand, while OnActivateOnModule registers for
 * further updates only if the statistics manager exists.
 */
#include "ui/Widgets/Race/StatisticPresenter.h"

#include <string>

#include "platform/engine/core/scheduler.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Stats/StatisticKeys.h"

CRTTIGameScript<StatisticPresenter> StatisticPresenter::s_RTTI("StatisticPresenter", StatisticPresenter::kClassId,
                                                               &NoRTTIFields, IUIText::GetNativeClass());

void StatisticPresenter::OnInit() {
  IUIText::OnInit();
  m_nIndex = 0;
  // Past the step time, so the first statistic shows at once.
  m_fTimer = 5.0f;
  OnPostUpdate();
}

void StatisticPresenter::OnActivateOnModule() {
  IUIText::OnActivateOnModule();
  if (g_KelvoManagers.statisticsManager) RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
}

void StatisticPresenter::OnPostUpdate() {
  m_fTimer += GetTimeDelta();
  // The timer restarts from zero, so time beyond the step is dropped.
  if (m_fTimer <= kStepSeconds) return;
  m_fTimer = 0.0f;
  ShowNextStatistic();
}

void StatisticPresenter::ShowNextStatistic() {
  for (int tried = 0; tried <= kLastIndex; ++tried) {
    // Advances before showing: after OnInit the search starts at 1, and index 0 comes round after
    // 28.
    m_nIndex = m_nIndex + 1 > kLastIndex ? 0 : m_nIndex + 1;
    if (!g_KelvoManagers.statisticsManager) return;
    const std::string name = GetStatisticName(m_nIndex);
    // A name shorter than two characters counts as nameless.
    if (name.size() < 2) continue;
    SetText(("&" + name + "&").c_str());
    return;
  }
}

void StatisticPresenter::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  IUIText::OnNamedFrame(frame, timeline);
  // The text's own animation loops.
  if (frame >= 0 && frame == GetNFIdByName("end")) JumpToNamedFrame(GetNFIdByName("start"), 0.0);
}
