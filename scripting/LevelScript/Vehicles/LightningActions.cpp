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
  module->EnableRandomLightning(bEnable);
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

// ---- act_AmbientSound ----

CRTTIGameScript<act_AmbientSound> act_AmbientSound::s_RTTI("act_AmbientSound", act_AmbientSound::kClassId,
                                                           &act_AmbientSound::RegisterFields, &Action::s_RTTI);

void act_AmbientSound::RegisterFields() {
  RTTIFields<act_AmbientSound> f(s_RTTI);
  f.String<qrv::string, &act_AmbientSound::m_Id>("m_Id", "f:EDIT;e:EDIT;d:ID from script;");
  f.EnumValue<EStartStop>(&act_AmbientSound::cType, "cType", "f:EDIT;",
                          {{1, "EStartStop::_START", ""}, {2, "EStartStop::_STOP", ""}, {3, "EStartStop::_TOGGLE", ""}});
}

void act_AmbientSound::InvokeAction() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return;
  switch (cType) {
    case EStartStop::_START:
      if (!m_Id.empty()) module->StartAmbientSound(m_Id);
      return;
    case EStartStop::_STOP:
      module->StopAmbientSound(m_Id);
      return;
    case EStartStop::_TOGGLE:
      if (!m_Id.empty()) module->ToggleAmbientSound(m_Id);
      return;
    default:
      return;
  }
}
