/*
 * Switches the nature's repeating ground effects as cars play forward or backwards. OnCarStep
 * compares the sign of the step with m_Running and calls Start or Stop only when they disagree, so
 * several cars moving the same way cause one switch. OnPlaybackEnd restarts what Stop halted and
 * resets both flags for the next playback.
 */
#include "race/Replay/ReplayLevelEffects.h"

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleNatureLinks.h"
#include "platform/engine/core/gs_object.h"

IGSObject* ReplayLevelEffects::Nature() const {
  auto* module = m_Owner ? dynamic_cast<BrimelModule*>(m_Owner->GetLevel()) : nullptr;
  return module ? module->GetNature() : nullptr;
}

void ReplayLevelEffects::OnCarStep(float step) {
  if (step < 0.0f) {
    if (!m_Running) return;
    m_Running = false;
    if (IGSObject* nature = Nature()) Stop(nature);
    return;
  }
  if (m_Running) return;
  m_Running = true;
  if (IGSObject* nature = Nature()) Start(nature);
}

void ReplayLevelEffects::OnPlaybackEnd() {
  // m_Stopped stays false unless Stop reached a nature, so a playback that only ran forward
  // changes nothing here but m_Running.
  if (m_Stopped) {
    if (IGSObject* nature = Nature()) Start(nature);
  }
  m_Running = false;
  m_Stopped = false;
}

// The nature may refresh on its own schedule already: that one is replaced,
// so the effects never refresh twice as often as the race shows them.
void ReplayLevelEffects::Start(IGSObject* nature) {
  const CRTTIVoidMethod* method = nature->GetRTTI()->FindMethod(kNatureGroundEffectsMethod);
  if (!method) return;
  nature->DisableCallMethod(method);
  nature->CallMethodEvery(method, kNatureGroundEffectsPeriod, 0.0f);
  m_Stopped = false;
}

void ReplayLevelEffects::Stop(IGSObject* nature) {
  if (const CRTTIVoidMethod* method = nature->GetRTTI()->FindMethod(kNatureGroundEffectsMethod)) {
    nature->DisableCallMethod(method);
  }
  if (auto* effects = dynamic_cast<INatureReplayEffects*>(nature)) effects->PauseGroundEffects();
  m_Stopped = true;
}
