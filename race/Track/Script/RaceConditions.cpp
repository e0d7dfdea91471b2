/*
 * Answers level scripts' questions about the running race and turns the local racer's speed into
 * sound, camera shake and rumble. Scripts call Test on the conditions and Invoke on the actions;
 * both look up the current race, car or camera afresh each time and keep no result between calls.
 * The editable fields reach the level editor through each class's RegisterFields. A missing race,
 * car or camera is an ordinary case: the actions skip the part that needs it, and most conditions
 * answer false, though cnd_Speed lets a context that is not a car pass.
 */
#include "race/Track/Script/RaceConditions.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Progression/RaceInfo.h"
#include "race/Track/Script/RaceFlowHelpers.h"

namespace {

// The chase camera the level shows now; null for any other camera.
CarCameraOffRoad* ActiveChaseCamera(const IGSObject* object) {
  // The casts give null when the level or its main camera is of another kind, so callers need only
  // the one null test.
  auto* module = object ? dynamic_cast<BrimelModule*>(object->GetLevel()) : nullptr;
  return module ? dynamic_cast<CarCameraOffRoad*>(module->GetMainCamera()) : nullptr;
}

KelvoForceFeedbackManager* LevelRumble(const IGSObject* object) {
  auto* module = object ? dynamic_cast<BrimelModule*>(object->GetLevel()) : nullptr;
  return module ? dynamic_cast<KelvoForceFeedbackManager*>(module->GetForceFeedbackManager()) : nullptr;
}

}  // namespace

// Clamps to the bounds: with 60 and 120, a speed of 40 gives 0, 90 gives 30 / 60 = 0.5 and 150
// gives 1. Bounds in the wrong order step at low, as equal ones do. Any value that is not finite
// gives 0, so NaN never reaches the comparisons.
float SpeedFraction(float speed, float low, float high) {
  if (!std::isfinite(speed) || !std::isfinite(low) || !std::isfinite(high)) return 0.0f;
  const float span = high - low;
  // A zero span would divide by zero: the fraction steps from 0 to 1 at the bound.
  if (span <= 0.0f) return speed >= low ? 1.0f : 0.0f;
  return std::min(std::max(speed - low, 0.0f), span) / span;
}

CRTTIGameScript<cnd_IsLap> cnd_IsLap::s_RTTI("cnd_IsLap", cnd_IsLap::kClassId, &cnd_IsLap::RegisterFields,
                                             &Condition::s_RTTI);

void cnd_IsLap::RegisterFields() {
  RTTIFields<cnd_IsLap> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&cnd_IsLap::m_Lap, "m_Lap", "f:EDIT;d:Lap that fits the condition;");
}

bool cnd_IsLap::Test() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* local = mode ? mode->GetLocalRacer() : nullptr;
  // The lap must match exactly, so the condition stops holding once the count moves on. Without a
  // race or a local racer it is false, even for m_Lap 0.
  return local && mode->GetRacerLapCount(local) == m_Lap;
}

CRTTIGameScript<cnd_Speed> cnd_Speed::s_RTTI("cnd_Speed", cnd_Speed::kClassId, &cnd_Speed::RegisterFields,
                                             &Condition::s_RTTI);

void cnd_Speed::RegisterFields() {
  RTTIFields<cnd_Speed> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&cnd_Speed::m_MinSpeed, "m_MinSpeed",
                                "f:EDIT;d:Min speed (kmh) for condition check to return true (-1 = not set);");
  fields.Value<CRTTIFieldFloat>(&cnd_Speed::m_MaxSpeed, "m_MaxSpeed",
                                "f:EDIT;d:Max speed (kmh) for condition check to return true (-1 = not set);");
}

bool cnd_Speed::Test() {
  // Tests the object the script passes as context, which need not be the local player's car.
  auto* car = dynamic_cast<RaceCar*>(GetContext());
  // With no car to measure, or with both bounds unset, the condition does not block its script.
  if (!car || (m_MinSpeed < 0.0f && m_MaxSpeed < 0.0f)) return true;
  const float v = car->GetSpeedKmh();
  // A negative bound is off by itself and a set bound is inclusive: with a minimum of 60 and a
  // maximum of -1, 60 passes and 59.9 fails. A minimum above the maximum passes no speed.
  return (m_MinSpeed < 0.0f || v >= m_MinSpeed) && (m_MaxSpeed < 0.0f || v <= m_MaxSpeed);
}

CRTTIGameScript<cnd_TrackNum> cnd_TrackNum::s_RTTI("cnd_TrackNum", cnd_TrackNum::kClassId,
                                                   &cnd_TrackNum::RegisterFields, &Condition::s_RTTI);

void cnd_TrackNum::RegisterFields() {
  RTTIFields<cnd_TrackNum> fields(s_RTTI);
  // The order must match kTrackFlags, since one index picks both the name and the member; a
  // swapped pair would store one track's checkbox in another's flag.
  static const char* const kNames[kTracks] = {"m_Track0", "m_Track1", "m_Track2", "m_Track3", "m_Track4",
                                              "m_Track5", "m_Track6", "m_Track7", "m_Track8", "m_Track9"};
  for (int i = 0; i < kTracks; ++i) {
    fields.Value<CRTTIFieldBool>(kTrackFlags[i], kNames[i], "f:EDIT;e:CHECKBOX;d:Track that fits the condition;")
        .Compress<bool>(4, false, true, 2, "bool");
  }
}

int cnd_TrackNum::CurrentTrackNumber() {
  // The two kinds of game keep the number in different places, and SelectedSingleRace gives null
  // in a network game, so the kind is settled first.
  if (race_flow::IsNetworkGame()) {
    // The hosted server's race number; its track id is the map's.
    const INetServerRunningInfo* info = GetRunningServerInfo();
    return info ? info->GetSecondLevelValue() : -1;
  }
  const RaceInfo* race = race_flow::SelectedSingleRace();
  return race ? race->m_TrackNum : -1;
}

bool cnd_TrackNum::Test() {
  const int track = CurrentTrackNumber();
  // The range tests come before the index and keep it inside the array. Track 3 reads m_Track3; -1
  // or 12 fails even with every box ticked.
  return track >= 0 && track < kTracks && this->*kTrackFlags[track];
}

CRTTIGameScript<cnd_IsNetGame> cnd_IsNetGame::s_RTTI("cnd_IsNetGame", cnd_IsNetGame::kClassId, &NoRTTIFields,
                                                     &Condition::s_RTTI);
bool cnd_IsNetGame::Test() { return race_flow::IsNetworkGame(); }

CRTTIGameScript<cnd_IsSightEnabled> cnd_IsSightEnabled::s_RTTI("cnd_IsSightEnabled", cnd_IsSightEnabled::kClassId,
                                                               &NoRTTIFields, &Condition::s_RTTI);
bool cnd_IsSightEnabled::Test() { return g_DeveloperOptions.EnableSight; }

CRTTIGameScript<cnd_IsSkippingKelvoCutscene> cnd_IsSkippingKelvoCutscene::s_RTTI(
    "cnd_IsSkippingKelvoCutscene", cnd_IsSkippingKelvoCutscene::kClassId, &NoRTTIFields, &Condition::s_RTTI);

CRTTIGameScript<cnd_IsSpaceSafe> cnd_IsSpaceSafe::s_RTTI("cnd_IsSpaceSafe", cnd_IsSpaceSafe::kClassId,
                                                         &cnd_IsSpaceSafe::RegisterFields, &Condition::s_RTTI);

void cnd_IsSpaceSafe::RegisterFields() {
  RTTIFields<cnd_IsSpaceSafe> fields(s_RTTI);
  fields.Pointer<ModelObject>(&cnd_IsSpaceSafe::target, ModelObject::s_RTTI, "target",
                              "f:EDIT;e:BROWSE_OBJECT;c:AI;d:Object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&cnd_IsSpaceSafe::radius, "radius", "f:EDIT;");
  fields.Value<CRTTIFieldInt>(&cnd_IsSpaceSafe::maxEnemies, "maxEnemies", "f:EDIT;d:Max number of enemies;");
}

// ---- speed effects ----------------------------------------------------------------------

CRTTIGameScript<ActionShakeCameraAndPlaySound> ActionShakeCameraAndPlaySound::s_RTTI(
    "ActionShakeCameraAndPlaySound", ActionShakeCameraAndPlaySound::kClassId,
    &ActionShakeCameraAndPlaySound::RegisterFields, &Action::s_RTTI);

void ActionShakeCameraAndPlaySound::RegisterFields() {
  using Self = ActionShakeCameraAndPlaySound;
  RTTIFields<Self> fields(s_RTTI);
  fields.String<qrv::string, &Self::mSoundName>("mSoundName", "f:EDIT;e:BROWSE_FILE;p:sound;");
  // These floats share one field type and one attribute string, so a table of member pointers
  // registers them. A new float needs its own row here to be editable.
  const std::pair<float Self::*, const char*> floats[] = {
      {&Self::mMinSpeedForSound, "mMinSpeedForSound"}, {&Self::mMaxSpeedForSound, "mMaxSpeedForSound"},
      {&Self::mMaxSoundVolume, "mMaxSoundVolume"},     {&Self::mMinSpeedForShake, "mMinSpeedForShake"},
      {&Self::mMaxSpeedForShake, "mMaxSpeedForShake"}, {&Self::mMaxShakeAmpMod, "mMaxShakeAmpMod"},
      {&Self::mShakeLifeTime, "mShakeLifeTime"},       {&Self::mShakeStartDelay, "mShakeStartDelay"}};
  for (const auto& [member, name] : floats) fields.Value<CRTTIFieldFloat>(member, name, "f:EDIT;");
}

// Sound, shake and rumble are handled in turn, all from one reading of the local player's speed,
// whoever set off the trigger. A missing chase camera skips only the shake, and an empty sound
// name only the sound.
void ActionShakeCameraAndPlaySound::Invoke() {
  RaceCar* car = race_flow::LocalCar(CurrentRaceMode());
  if (!car) return;
  const float v = car->GetSpeedKmh();
  if (!std::isfinite(v)) return;
  if (!mSoundName.empty()) {
    // With the defaults, 90 km/h plays at half volume. At 60 or below the sound is still started,
    // at volume 0.
    const float volume = mMaxSoundVolume * SpeedFraction(v, mMinSpeedForSound, mMaxSpeedForSound);
    if (std::isfinite(volume)) SoundPlaySound2D(car, mSoundName.c_str(), false, volume, kSoundGroup, 0);
  }
  // Written as a negation so that NaN is turned away as well as zero and negative values. It ends
  // the rumble too, not just the shake.
  if (!(mMaxShakeAmpMod > 0.0f)) return;
  if (CarCameraOffRoad* camera = ActiveChaseCamera(this)) {
    // With the defaults, 110 km/h lies halfway between 80 and 140 and gives an amplitude of 1.
    const float amplitude = mMaxShakeAmpMod * SpeedFraction(v, mMinSpeedForShake, mMaxSpeedForShake);
    // The start is a point in time, not a delay: invoked at 100 seconds with the default 0.25, the
    // shake is set for 100.25.
    camera->SetScriptSpeedShake(std::isfinite(amplitude) ? amplitude : 0.0f,
                                static_cast<float>(GetTime()) + mShakeStartDelay, mShakeLifeTime);
  }
  // The rumble is measured against the shake's lower bound; without a
  // positive bound there is nothing to measure against.
  if (!(mMinSpeedForShake > 0.0f)) return;
  // Unlike volume and amplitude this is a plain ratio, with no clamp at either end: with a bound
  // of 80, 40 km/h gives 12.5, 80 gives 25 and 160 gives 50.
  const float strength = v / mMinSpeedForShake * 25.0f;
  if (KelvoForceFeedbackManager* rumble = LevelRumble(this); rumble && std::isfinite(strength)) {
    rumble->PlayImpactRumble(strength);
  }
}

CRTTIGameScript<ActionWaterSplat> ActionWaterSplat::s_RTTI("ActionWaterSplat", ActionWaterSplat::kClassId,
                                                           &ActionWaterSplat::RegisterFields, &Action::s_RTTI);

void ActionWaterSplat::RegisterFields() {
  RTTIFields<ActionWaterSplat> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&ActionWaterSplat::mLifeTime, "mLifeTime", "f:EDIT;");
  fields.Value<CRTTIFieldBool>(&ActionWaterSplat::mOnLeave, "mOnLeave", "f:EDIT;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void ActionWaterSplat::Invoke() {
  // The car itself is not used further; this only keeps the splash to a race with a local player's
  // car.
  if (!race_flow::LocalCar(CurrentRaceMode())) return;
  // m_Length is not an editable field and starts at 1, so in effect a life time of 0.05 or less
  // shows no splash. A zero or negative life time stops here as well.
  if (m_Length * mLifeTime <= 0.05f) return;
  if (CarCameraOffRoad* camera = ActiveChaseCamera(this)) {
    camera->StartWaterSplat(m_Strength, mLifeTime, m_SecondRate, m_Length, mOnLeave);
  }
}
