/*
 * Runs a timed slow motion: Start sets the remaining time, and each Update slows the level, lowers
 * three sound groups and counts the time down. The Update that takes the time below zero also puts
 * the level speed and the sounds back. In a network game Update does nothing.
 */
#include "race/RaceCar/Effects/SlowMotionFX.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BulletTimeFaces.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/gs_object.h"

namespace slow_motion_fx {
// Engine, vehicle and environment sounds slow down with the level.
constexpr int kSlowedGroups[] = {SoundGroups::kEngineSfx, SoundGroups::kVehicleSfx, SoundGroups::kEnvironmentSfx};
constexpr float kSlowedFrequency = 0.5f;
}  // namespace slow_motion_fx

SlowMotionFX::SlowMotionFX(float remaining, float holdTime, float blendIn, float blendOut, float slowFactor,
                           BrimelModule* level, float savedFilter)
    : m_Remaining(remaining),
      m_HoldTime(holdTime),
      m_BlendInTime(blendIn),
      m_BlendOutTime(blendOut),
      m_SlowFactor(slowFactor),
      m_Level(level),
      m_SavedFilter(savedFilter) {}

void SlowMotionFX::Update(float dt) {
  if ((g_pGame && g_pGame->IsNetGame()) || m_Remaining < 0.0f) return;
  m_SavedFilter = 0.0f;
  if (m_Level && !m_Level->IsBulletTimeChanged()) {
    // Without such an effect the time scaling and the sound changes below still apply.
    if (auto* effect = dynamic_cast<IBulletTimeEffect*>(m_Level->GetBulletTime())) {
      effect->SetUpBulletTime(1.0f, 0.0f, 0.01f, m_HoldTime + m_BlendInTime + m_BlendOutTime, 0.001f, 0.001f, 0.001f);
      effect->ClearSetUpPending();
      effect->BeginBulletTime();
      effect->RunBulletTime();
    }
  }
  // A factor of 5 gives 0.2; a factor of 0 means normal speed and avoids the division.
  const float speed = m_SlowFactor != 0.0f ? 1.0f / m_SlowFactor : 1.0f;
  if (m_Level) m_Level->SetTimeSpeedUp(speed);
  // The countdown is slowed as well: at 0.2, a Start of 1 lasts for 5 seconds of dt.
  m_Remaining -= speed * dt;
  if (SoundGetFilterAmount() == 0.0f) SoundSetFilterAmount(1.0f);
  for (int group : slow_motion_fx::kSlowedGroups) {
    // A group another part has already retuned keeps its own frequency.
    if (SoundGetGroupPitch(group) == 1.0f) SoundSetGroupPitch(group, slow_motion_fx::kSlowedFrequency);
  }
  if (m_Remaining >= 0.0f) return;
  if (m_Level) {
    m_Level->SetTimeSpeedUp(1.0f);
    m_Level->StopBulletTime();
  }
  RestoreSounds(m_SavedFilter);
}

void SlowMotionFX::Reset() {
  // Below zero rather than 0, because IsRunning still counts 0 as running.
  m_Remaining = -1.0f;
  RestoreSounds(m_SavedFilter);
}

void SlowMotionFX::RestoreSounds(float filter) {
  SoundSetFilterAmount(filter);
  for (int group : slow_motion_fx::kSlowedGroups) SoundSetGroupPitch(group, 1.0f);
}
