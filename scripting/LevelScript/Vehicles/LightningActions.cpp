/*
 * Carries out two weather actions by passing their fields to the current level's BrimelModule.
 * Both look the module up with dynamic_cast on each run, so on a level of another kind, or with
 * none, they do nothing. One switches the random lightning and may change its delays, which stay
 * on the module afterwards; the other starts a single flash.
 */
#include "scripting/LevelScript/Vehicles/LightningActions.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIGameScript<act_EnableRandomLightnings> act_EnableRandomLightnings::s_RTTI(
    "act_EnableRandomLightnings", act_EnableRandomLightnings::kClassId, &act_EnableRandomLightnings::RegisterFields,
    &Action::s_RTTI);
CRTTIGameScript<act_Lightning> act_Lightning::s_RTTI("act_Lightning", act_Lightning::kClassId,
                                                     &act_Lightning::RegisterFields, &Action::s_RTTI);

void act_EnableRandomLightnings::RegisterFields() {
  using A = act_EnableRandomLightnings;
  RTTIFields<A> f(s_RTTI);
  script_fields::Flag(f, &A::bEnable, "bEnable", "f:EDIT;c:Lightning;");
  f.Value<CRTTIFieldFloat>(&A::fMinTimeBtwLightning, "fMinTimeBtwLightning", "f:EDIT;e:EDIT;c:Lightning;");
  f.Value<CRTTIFieldFloat>(&A::fMaxTimeBtwLightning, "fMaxTimeBtwLightning", "f:EDIT;e:EDIT;c:Lightning;");
}

void act_EnableRandomLightnings::InvokeAction() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return;
  // Scheduled with the times the level had; the new ones space the next.
  module->EnableRandomLightnings(bEnable);
  // Each delay is tested on its own against exactly -1: a minimum of 5 with a maximum of -1 writes
  // 5 and keeps the level's maximum. This runs when bEnable is false too, so the action that
  // switches lightning off can also change the delays.
  if (fMinTimeBtwLightning != kLeave) module->m_fRainMinLightningDelay = fMinTimeBtwLightning;
  if (fMaxTimeBtwLightning != kLeave) module->m_fRainMaxLightningDelay = fMaxTimeBtwLightning;
}

void act_Lightning::RegisterFields() {
  using A = act_Lightning;
  RTTIFields<A> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&A::fLightningDuration, "fLightningDuration",
                           "f:EDIT;c:Lightning;d:Lightning duration in seconds;");
  f.Value<CRTTIFieldFloat>(&A::fThunderDelay, "fThunderDelay", "f:EDIT;c:Lightning;d:Thunder delay in seconds;");
}

void act_Lightning::InvokeAction() {
  // The flash comes at once; only the thunder waits.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->StartLightning(fLightningDuration, fThunderDelay, 0.0f);
}
