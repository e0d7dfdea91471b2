/*
 * Runs switchable devices whose TurnOn and TurnOff are called by switches, or which the player
 * uses directly. Lamps keep their light as a separate level object and look it up by id. Timed
 * behaviour goes through script method handles: the warning light's pulse repeats until cancelled,
 * while the bell and the radio book their own next call from the length of the wave just started.
 * The fan has no timer and moves between phases when a rotor clip ends. Where a device needs
 * power, TurnOn checks it and TurnOff does not.
 */
#include "games/RoriRUR/Game/Props/Devices/Consumers.h"

#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"

namespace {

// Registers the source under one name for every owner, so a device need only pass its member and
// editor text. The inner "template" keywords are required because the type of fields depends on
// Owner.
template <typename Owner>
void SourceField(RTTIFields<Owner>& fields, ISwitchable* Owner::*member, const char* descriptor) {
  fields.template Pointer<ISwitchable>(member, ISwitchable::s_RTTI, "m_PowerSource", descriptor)
      .template Compress<int>(1, -1, 1000, 0, "int");
}

template <typename Owner>
void OnField(RTTIFields<Owner>& fields, bool Owner::*member, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, "m_TurnedOn", descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

// The devices' 3D sounds: once, at full volume, with the engine's own range.
int PlaySoundOn(IControlObject& object, const char* wave) {
  return object.PlaySound3DAt(wave, false, 1.0f, -1.0f, vec3(), 1.0f);
}

void DescribeOn(std::string& out, bool on) { out += on ? "on" : "off"; }

}  // namespace

// ---- ElectricLamp ----

CRTTIGameScript<ElectricLamp> ElectricLamp::s_RTTI("ElectricLamp", ElectricLamp::kClassId,
                                                   &ElectricLamp::RegisterFields, &ModelObject::s_RTTI);

void ElectricLamp::RegisterFields() {
  RTTIFields<ElectricLamp> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  OnField(fields, &ElectricLamp::m_TurnedOn, "f:EDIT;e:CHECKBOX;d:enables/disables light;c:ELECTRIC_LAMP;");
  SourceField(fields, &ElectricLamp::m_PowerSource, "f:EDIT;e:EXPANDABLE;d:power supply or other switch;");
  fields.Value<CRTTIFieldVec3>(&ElectricLamp::m_Scale, "m_Scale", "f:EDIT;e:EDIT|EXPANDABLE;c:ELECTRIC_LAMP;");
  fields.Value<CRTTIFieldVec3>(&ElectricLamp::m_Color, "m_Color", "f:EDIT;e:EDIT|EXPANDABLE;c:ELECTRIC_LAMP;");
}

void ElectricLamp::OnDestroy() {
  // The light is a level object of its own: it goes with its lamp.
  if (LightObject* light = GetLight()) light->DeleteThis();
  m_LightId = 0;
  ModelObject::OnDestroy();
}

// Gives null when no light was made, when the object manager is absent, or when the id no longer
// finds a LightObject, so callers test the result each time instead of keeping the pointer.
LightObject* ElectricLamp::GetLight() const {
  IGSObject* light = m_LightId != 0 && g_pObjectManager ? g_pObjectManager->FindObjectByID(m_LightId) : nullptr;
  return dynamic_cast<LightObject*>(light);
}

// A model without a "DOmniLight" element gets its light at the object's own position.
void ElectricLamp::FindLightPoint() {
  m_LightElement = GetElementID("DOmniLight");
  m_LightPoint = m_LightElement >= 0 ? GetElementWorldPos(m_LightElement) : GetWorldPosition();
}

void ElectricLamp::OnCreate() {
  ModelObject::OnCreate();
  ChangePhysicsType(0);
  SetFlag(64);
  FindLightPoint();
  // A lamp the level lights burns from the start, source or not.
  if (m_TurnedOn) CreateLight();
}

void ElectricLamp::CreateLight() {
  // One lamp holds one light at a time, so repeated calls do nothing while the first light still
  // exists.
  if (GetLight()) return;
  // A switch placed before its lamps may light them before their own creation.
  FindLightPoint();
  auto* light = dynamic_cast<LightObject*>(CreateObject(&LightObject::s_RTTI, true, nullptr));
  if (!light) return;
  m_LightId = light->GetID();
  light->SetFlag(0x100000);
  light->SetLightType(4);
  light->FadeToColor(m_Color, 0.0f);
  light->SetLocalScale(m_Scale);
  light->SetLocalPosition(m_LightPoint);
  light->EnableDynLight(true);
  light->ActivateOnModule();
}

// Without power nothing changes, not even the on flag. The presence of a light is noted before
// CreateLight, since afterwards a new light and an old one look the same.
bool ElectricLamp::LightUp() {
  if (!IsPowered()) return false;
  const bool made = !GetLight();
  CreateLight();
  // A light kept from an earlier TurnOff is still dark and has to be enabled again here.
  if (LightObject* light = GetLight()) light->EnableDynLight(true);
  m_TurnedOn = true;
  return made && GetLight();
}

void ElectricLamp::TurnOn() { LightUp(); }

// The light is only darkened, not deleted, so the next LightUp reuses it and reports that it made
// none.
void ElectricLamp::TurnOff() {
  if (LightObject* light = GetLight()) light->EnableDynLight(false);
  m_TurnedOn = false;
}

void ElectricLamp::DescribeState(std::string& out) {
  DescribeOn(out, m_TurnedOn);
  devices::DescribePower(out, IsPowered(), m_PowerSource);
  const LightObject* light = GetLight();
  out += light ? (light->IsDynLightEnabled() ? " light=lit" : " light=dark") : " light=none";
}

// ---- WarningLight ----

CRTTIGameScript<WarningLight> WarningLight::s_RTTI("WarningLight", WarningLight::kClassId, &NoRTTIFields,
                                                   &ElectricLamp::s_RTTI);

// TurnOn books the beat with this handle and TurnOff cancels it with the same one.
const CRTTIVoidMethod g_WarningLightUpdateMethod(&WarningLight::s_RTTI, "Update",
                                                 &ScriptMethod<WarningLight, &WarningLight::Update>);

// The absolute sine gives a beat every pi / 1.5, about 2.09 seconds. At time 0 the factor is 0.4,
// and at about 1.05 the sine reaches 1 and the factor 2.0.
float WarningLight::PulseFactor(double now) {
  return kMinPulse + static_cast<float>(std::fabs(std::sin(1.5 * now))) * (kMaxPulse - kMinPulse);
}

void WarningLight::OnCreate() {
  ElectricLamp::OnCreate();
  if (LightObject* light = GetLight()) m_BaseScale = light->GetLocalScale();
}

void WarningLight::TurnOn() {
  // The base is read only from a newly made light. One that was turned off in mid-pulse still has
  // its pulsed scale: with a base of 200 stopped at 400, reading it again would double every later
  // pulse.
  if (LightUp()) m_BaseScale = GetLight()->GetLocalScale();
  // The beat starts powered or not: a light that stays dark just has nothing to scale.
  CallMethodEvery(&g_WarningLightUpdateMethod, kUpdateSeconds, kUpdateSeconds);
  m_PulseStart = GetTime();
}

void WarningLight::TurnOff() {
  ElectricLamp::TurnOff();
  DisableCallMethod(&g_WarningLightUpdateMethod);
}

void WarningLight::Update() {
  LightObject* light = GetLight();
  if (!light) return;
  // The scale is worked out from the stored base, not from the light's current scale, so the beats
  // do not build on one another.
  light->SetLocalScale(m_BaseScale * PulseFactor(GetTime()));
}

void WarningLight::DescribeState(std::string& out) {
  ElectricLamp::DescribeState(out);
  const LightObject* light = GetLight();
  // Without a positive base there is no ratio to print, and this test also keeps the division
  // below from dividing by zero.
  if (!light || !(m_BaseScale.x > 0.0f)) return;
  char text[48];
  std::snprintf(text, sizeof text, " scale_factor=%.3f", light->GetLocalScale().x / m_BaseScale.x);
  out += text;
}

// ---- DoorBell ----

CRTTIGameScript<DoorBell> DoorBell::s_RTTI("DoorBell", DoorBell::kClassId, &DoorBell::RegisterFields,
                                           &ModelObject::s_RTTI);

const CRTTIVoidMethod g_DoorBellPlayWaveMethod(&DoorBell::s_RTTI, "PlayWave",
                                               &ScriptMethod<DoorBell, &DoorBell::PlayWave>);

void DoorBell::RegisterFields() {
  RTTIFields<DoorBell> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  fields.String<qrv::string, &DoorBell::m_SoundName>("m_SoundName", "f:EDIT;");
  static constexpr const char* kLoopText =
      "f:EDIT;d:When set to true wav will be looped until m_LoopTime pass, or endless if m_LoopTime < 0;";
  fields.Value<CRTTIFieldBool>(&DoorBell::m_Looped, "m_Looped", kLoopText).Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&DoorBell::m_LoopTime, "m_LoopTime", kLoopText);
}

void DoorBell::TurnOn() {
  // The start time must be set before PlayWave, which measures the loop time from it.
  m_TurnedOnAt = GetTime();
  PlayWave();
}

void DoorBell::TurnOff() {
  // An unlooped bell rings on switching off as well, so one on and off makes two rings.
  if (!m_Looped) PlayWave();
}

void DoorBell::PlayWave() {
  m_Sound = PlaySoundOn(*this, m_SoundName.c_str());
  ++m_Rings;
  if (!m_Looped) return;
  const float duration = GetWaveDuration(m_SoundName.c_str());
  // A wave of no length would ring every frame for ever.
  if (!(duration > 0.0f)) return;
  // The test is made as a wave starts, so the last ring may begin after the loop time. With a 2
  // second wave and a loop time of 5, rings come at about 0, 2, 4 and 6: at 4 the next is still
  // booked, at 6 it is not. A loop time of 0 gives a single ring.
  if (m_LoopTime < 0.0f || GetTime() - m_TurnedOnAt < m_LoopTime) CallMethodIn(&g_DoorBellPlayWaveMethod, duration);
}

void DoorBell::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "rings=%d %s", m_Rings, m_Looped ? "looped" : "once");
  out += text;
}

// ---- Fan ----

CRTTIGameScript<Fan> Fan::s_RTTI("Fan", Fan::kClassId, &Fan::RegisterFields, &TriggerObject::s_RTTI);

void Fan::RegisterFields() {
  RTTIFields<Fan> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  OnField(fields, &Fan::m_TurnedOn, "f:EDIT;e:CHECKBOX;d:enables/disables fan;c:RADIO;");
  SourceField(fields, &Fan::m_PowerSource, "f:EDIT;e:EXPANDABLE;d:power supply or switch;");
}

Fan::Fan() { eIconUse = EIconUse::GET; }

void Fan::OnCreate() {
  TriggerObject::OnCreate();
  SetFlag(0x100000);
  ClearFlag(4);
}

void Fan::TurnOn() {
  if (IsPowered()) m_TurnedOn = true;
}

// Clip and phase are set together because OnAnimEnd acts only when the ended clip fits the current
// phase.
void Fan::PlayRotor(const char* clip, int phase) {
  devices::PlayClip(*this, "qx_fan_big_rotor", clip, 0.0f);
  m_Phase = phase;
}

bool Fan::PerformUse(IUsingActor* player, int type) {
  const bool done = TriggerObject::PerformUse(player, type);
  if (type != kUseTypeDefault) return done;
  const bool wasOn = m_TurnedOn;
  m_TurnedOn = !m_TurnedOn;
  // The wish is stored apart from the phase. Only a stopped rotor starts here; a moving one takes
  // up the wish when its clip ends. A fan used again while spinning down finishes "TurnOff" and
  // then plays "TurnOn".
  m_Requested = wasOn ? kStopped : kRunning;
  if (!wasOn && m_Phase == kStopped) PlayRotor("TurnOn", kSpinningUp);
  return true;
}

void Fan::OnAnimEnd(const char* animation) {
  TriggerObject::OnAnimEnd(animation);
  // A null name becomes an empty string, which matches none of the clips below.
  const std::string clip = animation ? animation : "";
  const bool running = m_Requested == kRunning;
  if (clip == "TurnOn" && running && m_Phase == kSpinningUp) PlayRotor("Loop", kRunning);
  // A fan always finishes its spin-up or spin-down before it turns about.
  if (clip == "TurnOn" && !running && m_Phase == kSpinningUp) {
    PlayRotor("TurnOff", kSpinningDown);
  } else if (clip == "Loop" && m_Phase == kRunning) {
    // The loop is kept going by starting the clip again at each end, which is also the moment a
    // stop request is noticed.
    PlayRotor(running ? "Loop" : "TurnOff", running ? kRunning : kSpinningDown);
  } else if (clip == "TurnOff" && m_Phase == kSpinningDown) {
    if (running) {
      PlayRotor("TurnOn", kSpinningUp);
    } else {
      m_Phase = kStopped;
    }
  }
}

void Fan::DescribeState(std::string& out) {
  // Indexed by m_Phase, so the order must follow EPhase from 0 to 3.
  static constexpr const char* kPhases[] = {"stopped", "spinning_up", "running", "spinning_down"};
  DescribeOn(out, m_TurnedOn);
  devices::DescribePower(out, IsPowered(), m_PowerSource);
  out += " rotor=";
  out += kPhases[m_Phase];
}

// ---- Radio ----

CRTTIGameScript<Radio> Radio::s_RTTI("Radio", Radio::kClassId, &Radio::RegisterFields, &TriggerObject::s_RTTI);

const CRTTIVoidMethod g_RadioPlayRandomSoundMethod(&Radio::s_RTTI, "PlayRandomSound",
                                                   &ScriptMethod<Radio, &Radio::PlayRandomSound>);

void Radio::RegisterFields() {
  RTTIFields<Radio> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  OnField(fields, &Radio::m_TurnedOn, "f:EDIT;e:CHECKBOX;d:enables/disables radio;c:RADIO;");
  SourceField(fields, &Radio::m_PowerSource, "f:EDIT;e:EXPANDABLE;d:power supply or  switch;");
  fields.String<qrv::string, &Radio::m_ScriptName>(
      "m_ScriptName", "f:EDIT;e:BROWSE_FILE;c:RADIO;p:all;d:Radio voices script file name or null if default;");
}

Radio::Radio() { eIconUse = EIconUse::GET; }

void Radio::LoadVoices() {
  // Clearing first keeps a second load from adding the same voices twice.
  m_Voices.clear();
  if (m_ScriptName.empty()) return;
  ScriptRef root = LoadScript(m_ScriptName.c_str());
  // A second reference walks the top-level keywords, since it is empty when the loop ends and root
  // is still needed for the release. Keywords other than "AddWave" are skipped.
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AddWave")) m_Voices.push_back(keyword.GetString(0));
  }
  root.Release();
}

void Radio::OnCreate() {
  TriggerObject::OnCreate();
  // Voices have to be loaded before the first play, because PlayRandomSound gives up on an empty
  // list and books nothing further.
  LoadVoices();
  if (m_TurnedOn) PlayRandomSound();
}

void Radio::TurnOn() {
  if (IsPowered()) m_TurnedOn = true;
}

int Radio::Play(const char* wave) {
  m_Sound = PlaySoundOn(*this, wave);
  return m_Sound;
}

bool Radio::PerformUse(IUsingActor* player, int type) {
  const bool done = TriggerObject::PerformUse(player, type);
  if (type != kUseTypeDefault) return done;
  const bool wasOn = m_TurnedOn;
  m_TurnedOn = !m_TurnedOn;
  if (wasOn) {
    StopSound(m_Sound, 0.0f);
    // Stopping the sound is not enough: the booked call would still start the next voice.
    DisableCallMethod(&g_RadioPlayRandomSoundMethod);
    return true;
  }
  Play(kSwitchOnSound);
  // The first voice waits for the switch-on sound to run its length.
  CallMethodIn(&g_RadioPlayRandomSoundMethod, GetWaveDuration(kSwitchOnSound));
  return true;
}

void Radio::PlayRandomSound() {
  // A radio without voices only hums its switch-on sound.
  if (m_Voices.empty()) return;
  const qrv::string& voice = m_Voices[static_cast<uint32_t>(RandomInt(static_cast<int32_t>(m_Voices.size())))];
  Play(voice.c_str());
  const float duration = GetWaveDuration(voice.c_str());
  // Each voice books the one after it. A wave without a length ends the chain, as it would
  // otherwise call itself again with no delay.
  if (duration > 0.0f) CallMethodIn(&g_RadioPlayRandomSoundMethod, duration);
}

void Radio::DescribeState(std::string& out) {
  DescribeOn(out, m_TurnedOn);
  devices::DescribePower(out, IsPowered(), m_PowerSource);
  char text[48];
  std::snprintf(text, sizeof text, " voices=%u", m_Voices.size());
  out += text;
}

// ---- RollerBlind ----

CRTTIGameScript<RollerBlind> RollerBlind::s_RTTI("RollerBlind", RollerBlind::kClassId, &RollerBlind::RegisterFields,
                                                 &ModelObject::s_RTTI);

void RollerBlind::RegisterFields() {
  RTTIFields<RollerBlind> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  SourceField(fields, &RollerBlind::m_PowerSource,
              "f:EDIT;e:EXPANDABLE;c:SWITCHONOFF;d:power supply or other switch;");
  OnField(fields, &RollerBlind::m_TurnedOn, "f:EDIT;e:CHECKBOX;d:enables/disables switch;c:SWITCHONOFF;");
}

void RollerBlind::OnCreate() {
  ModelObject::OnCreate();
  ChangePhysicsType(0);
  SetFlag(64);
  ClearFlag(4);
}

void RollerBlind::TurnOn() {
  // Rolling up needs power, but TurnOff has no such test, so a blind whose source has failed can
  // still be rolled down.
  if (!IsPowered()) return;
  devices::PlayClip(*this, "object01", "TurnOn", 0.1f);
  m_TurnedOn = true;
}

void RollerBlind::TurnOff() {
  devices::PlayClip(*this, "object01", "TurnOff", 0.1f);
  m_TurnedOn = false;
}

void RollerBlind::DescribeState(std::string& out) {
  out += m_TurnedOn ? "rolled_up" : "rolled_down";
  devices::DescribePower(out, IsPowered(), m_PowerSource);
}
