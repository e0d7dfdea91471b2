/*
 * Applies a level's rain loudness and its controller rumble. Both actions start from the level's
 * BrimelModule and look up the system they need each time they run, keeping no pointer to it
 * between runs. If that system is missing or of another kind, they return without effect. The rain
 * action changes one strength and refreshes the volumes, while the rumble action copies its fields
 * into an effect and hands that to the manager.
 */
#include "scripting/LevelScript/Instants/RainAndRumbleInstants.h"

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"

CRTTIGameScript<InstantRainSndStrength> InstantRainSndStrength::s_RTTI("InstantRainSndStrength",
                                                                       InstantRainSndStrength::kClassId,
                                                                       &InstantRainSndStrength::RegisterFields,
                                                                       &InstantAction::s_RTTI);
CRTTIGameScript<InstantForceFeedback> InstantForceFeedback::s_RTTI("InstantForceFeedback",
                                                                   InstantForceFeedback::kClassId,
                                                                   &InstantForceFeedback::RegisterFields,
                                                                   &InstantAction::s_RTTI);

void InstantRainSndStrength::RegisterFields() {
  RTTIFields<InstantRainSndStrength> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&InstantRainSndStrength::m_Strength, "m_Strength", "f:EDIT;d:Strength to set <0,1>;");
}

// A strength out of 0..1 is no strength: the volumes are only refreshed.
void InstantRainSndStrength::Execute() {
  // The path goes from level to module to nature to rain sound. Each step passes null on to the
  // next, and a dynamic_cast of null gives null, so the single test of rain covers a break
  // anywhere along the way.
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  const auto* nature = dynamic_cast<const Nature*>(module ? module->GetNature() : nullptr);
  auto* rain = dynamic_cast<RainSoundSystem*>(nature ? nature->GetRainSoundSystem() : nullptr);
  if (!rain) return;
  // Both ends of the range are valid, so 0 and 1 are set as they are. A value such as -1 or 1.5,
  // and also NaN, which fails both comparisons, leaves the earlier strength in place.
  if (m_Strength >= 0.0f && m_Strength <= 1.0f) rain->SetStrength(m_Strength);
  // This comes after the strength is set, so that the refresh works with the new value.
  rain->UpdateVolumes();
}

void InstantForceFeedback::RegisterFields() {
  RTTIFields<InstantForceFeedback> f(s_RTTI);
  using A = InstantForceFeedback;
  f.Value<CRTTIFieldFloat>(&A::m_Power, "m_Power", "f:EDIT;e:EDIT;d:Vibration power (motor speed) <0,1>;");
  f.Value<CRTTIFieldFloat>(&A::m_Duration, "m_Duration", "f:EDIT;e:EDIT;d:Vibration duration [s];");
  f.Value<CRTTIFieldFloat>(&A::m_Delay, "m_Delay", "f:EDIT;e:EDIT;d:Vibration delay [s];");
  f.Value<CRTTIFieldFloat>(&A::m_FadeInLevel, "m_FadeInLevel",
                           "f:EDIT;e:EDIT;d:Vibration fade in start level <0,1>;");
  f.Value<CRTTIFieldFloat>(&A::m_FadeInTime, "m_FadeInTime", "f:EDIT;e:EDIT;d:Vibration fade in duration [s];");
  f.Value<CRTTIFieldFloat>(&A::m_FadeOutLevel, "m_FadeOutLevel",
                           "f:EDIT;e:EDIT;d:Vibration fade out end level <0,1>;");
  f.Value<CRTTIFieldFloat>(&A::m_FadeOutTime, "m_FadeOutTime", "f:EDIT;e:EDIT;d:Vibration fade out duration [s];");
  // The numbers must stay those of EForceFeedbackMotor, because Execute passes the chosen one on
  // as a bare integer.
  f.EnumValue(&A::m_Motor, "m_Motor", "f:EDIT;d:motor;",
              {{1, "EForceFeedbackMotor::RIGHT", "Hight vibraton frequency"},
               {0, "EForceFeedbackMotor::LEFT", "Low vibraton frequency"}});
}

// Only the action framework's own manager takes a level's rumble; the race's
// pad follows the quad and has a manager of its own kind.
void InstantForceFeedback::Execute() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  auto* manager = dynamic_cast<CForceFeedbackManager*>(module ? module->GetForceFeedbackManager() : nullptr);
  if (!manager) return;
  // The effect uses other names than the action: the delay becomes start, the fade in becomes
  // attack and the fade out becomes fade. Values go over unclamped. With the header's defaults
  // this is strength 1 on motor 0, start 0, duration 1, and 0.1 for both the attack and the fade
  // time.
  ForceFeedbackEffect effect;
  effect.strength = m_Power;
  effect.start = m_Delay;
  effect.duration = m_Duration;
  effect.motor = static_cast<int32_t>(m_Motor);
  effect.attackLevel = m_FadeInLevel;
  effect.attackTime = m_FadeInTime;
  effect.fadeLevel = m_FadeOutLevel;
  effect.fadeTime = m_FadeOutTime;
  // The action keeps no hold on the effect, so running it again adds another one and it has no
  // means to stop the first.
  manager->AddEffect(effect);
}
