// Weather (random lightning, flashes and thunder), fog suspension, footstep
// sound tables, alarm music, sound categories, proximity listeners and the
// screen-effect slots of the level module. Every delay is level time.

#include <algorithm>
#include <array>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "platform/engine/level/light_object.h"
#include "platform/engine/media/sound_layer.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/DynamicLight.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

// Runs the weather as a chain of delayed calls: RandomLightning draws the timings, StartLightning
// queues flash, thunder and the end of the strike, and RandomLightning then queues itself again.
// Step and spur lookups depend on variant counts that CountStepSounds and CountHorseStepSounds
// take from disk beforehand; until then a lookup has no counts to choose from. The alarm remembers
// the music it interrupts and hands back to it when it stops. Screen effects and channel filters
// are each kept in two tables, and the engine is given the combined result after a change.
extern const CRTTIVoidMethod g_BrimelModuleSGReinitializeSoundEmittersMethod;
// Ties a member to a descriptor that carries its name. The descriptor's address identifies the
// call, so CallMethodIn and DisableCallMethod must be given the same variable for a cancel to find
// its queued call.
#define BRIMEL_SOUND_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_SOUND_METHOD(g_BrimelModuleRandomLightningMethod, RandomLightning);
BRIMEL_SOUND_METHOD(g_BrimelModuleDeactivateThunderMethod, DeactivateThunder);
BRIMEL_SOUND_METHOD(g_BrimelModuleActivateThunderMethod, ActivateThunder);
BRIMEL_SOUND_METHOD(g_BrimelModuleDeactivateLightingMethod, DeactivateLighting);
BRIMEL_SOUND_METHOD(g_BrimelModuleExecPreLightningMethod, ExecPreLightning);
BRIMEL_SOUND_METHOD(g_BrimelModuleExecLightningMethod, ExecLightning);
BRIMEL_SOUND_METHOD(g_BrimelModuleDisableLightningFlashMethod, DisableLightningFlash);
BRIMEL_SOUND_METHOD(g_BrimelModuleDisableLightningFlashEffectMethod, DisableLightningFlashEffect);
// The extern declaration above gives this const external linkage; the other descriptors are const
// at namespace scope and stay private to this source.
BRIMEL_SOUND_METHOD(g_BrimelModuleSGReinitializeSoundEmittersMethod, SGReinitializeSoundEmitters);
#undef BRIMEL_SOUND_METHOD

namespace {

constexpr float kLightningRadius = 1000.0f;
constexpr float kPreDelayMin = 0.5f;
constexpr float kPreDelayMax = 1.5f;
constexpr float kPreFlashMin = 0.1f;
// Equal to the minimum, so a pre-flash lasts 0.1 s. SchedulePreLightning also uses it as the
// smallest step between two pre-flashes.
constexpr float kPreFlashMax = 0.1f;
constexpr float kPreFlashSpacingMin = 0.2f;
constexpr float kPreFlashSpacingMax = 1.0f;
constexpr float kFlashEffectSeconds = 0.75f;
// The lightning light's rise and fall, each.
constexpr float kLightningFadeSeconds = 0.1f;
constexpr float kThunderSeconds = 3.0f;
constexpr int kThunderMaskRow = 8;
constexpr float kAlarmFadeSeconds = 1.9f;
// Kept squared so that the distance test needs no square root: 150 units become 22500.
constexpr float kProximityRangeSquared = 150.0f * 150.0f;
constexpr const char* kStepFolder = "Data/Sounds/Pawn/Steps/";
constexpr const char* kHorseFolder = "Data/Sounds/Pawn/Horse/";
constexpr const char* kSpurFolder = "Data/Sounds/Pawn/Spurs/";
constexpr const char* kSpurPrefix = "spur_";
// The trailing 0 is part of the file name. CountVariants and GetHorseStepSound append one more
// digit, which gives names ending in _00 to _09.
constexpr const char* kSoftHorse = "horse_soft_surface_steps/horse_soft_surface_steps_0";
constexpr const char* kHardHorse = "horse_hard_surface_steps/horse_hard_surface_steps_0";

using StepTable = std::array<const char*, BrimelModule::kStepEntries>;

// Row = surface kind, three step kinds each.
StepTable BuildStepTable(bool horse) {
  StepTable table{};
  for (int surface = 0; surface < BrimelModule::kSurfaceCount; ++surface) {
    for (int kind = 0; kind < BrimelModule::kStepKinds; ++kind) {
      // An empty name means that this surface is silent. Surface 14, like any other number without
      // a case, keeps it, and the counting methods then store 0 variants.
      const char* name = "";
      switch (surface) {
        case 0: case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 10: case 15:
          name = horse ? kSoftHorse : "StepDirt";
          break;
        // Horses have no water step, so their entry stays empty and GetHorseStepSound returns an
        // empty path for it.
        case 3: name = horse ? "" : "StepWater"; break;
        case 9: name = horse ? kSoftHorse : "StepBody"; break;
        case 11: name = horse ? kHardHorse : "StepWood"; break;
        // Only the first step kind sounds like plexi on these two surfaces; the other kinds share
        // the concrete files of surface 17.
        case 12: case 13: name = horse ? kHardHorse : (kind == 0 ? "StepPlexi" : "StepConcrete"); break;
        case 16: name = horse ? kHardHorse : "StepMetal"; break;
        case 17: name = horse ? kHardHorse : "StepConcrete"; break;
        default: break;
      }
      // Same index formula as in GetStepSound and GetHorseStepSound; all three must change
      // together. With three kinds, surface 12 and kind 1 land in entry 37.
      table[surface * BrimelModule::kStepKinds + kind] = name;
    }
  }
  return table;
}

const StepTable& StepNames() {
  // Built on the first call and kept for the life of the program, so the returned reference and
  // its name pointers stay valid.
  static const StepTable table = BuildStepTable(false);
  return table;
}

const StepTable& HorseStepNames() {
  static const StepTable table = BuildStepTable(true);
  return table;
}

// The highest variant digit 9..0 that exists, plus one; gaps below count.
int CountVariants(const std::string& prefix) {
  // Searches from the top so the first hit settles the count. One digit is tried, which limits a
  // sound to ten variants; a prefix with no file gives 0.
  for (int digit = 9; digit >= 0; --digit) {
    if (fs::exists(prefix + std::to_string(digit) + ".wav")) return digit + 1;
  }
  return 0;
}

// A sound of the level, through the sound system's 2D start.
void PlayModuleSound2D(IGSObject* source, const char* name, float volume) {
  if (source) SoundPlaySound2D(source, name, false, volume, 0, 0);
}

}  // namespace

const char* BrimelModule::GetStepTableName(int entry, bool horse) {
  // An index outside the table yields an empty string and never null, so a caller can build a
  // string from the result directly.
  if (entry < 0 || entry >= kStepEntries) return "";
  return horse ? HorseStepNames()[entry] : StepNames()[entry];
}

// ---- lightning ---------------------------------------------------------------------

void BrimelModule::EnableRandomLightnings(bool on) {
  // The queued strike is dropped first even when switching on, otherwise a second call would start
  // a second chain beside the first. Switching off ends the chain but leaves the flashes and
  // thunder of a strike already started in the queue.
  DisableCallMethod(&g_BrimelModuleRandomLightningMethod);
  if (on) {
    CallMethodIn(&g_BrimelModuleRandomLightningMethod,
                 RandomFloatInRange(m_fRainMinLightningDelay, m_fRainMaxLightningDelay));
  }
}

void BrimelModule::RandomLightning() {
  const float preDelay = RandomFloatInRange(kPreDelayMin, kPreDelayMax);
  const float thunderDelay = RandomFloatInRange(m_fRainMinThunderDelay, m_fRainMaxThunderDelay);
  const float duration = RandomFloatInRange(m_fRainMinLightningDuration, m_fRainMaxLightningDuration);
  StartLightning(duration, thunderDelay, preDelay);
  // The wait for the next strike runs from now, not from the end of this one, so with short delays
  // two strikes can overlap.
  CallMethodIn(&g_BrimelModuleRandomLightningMethod,
               RandomFloatInRange(m_fRainMinLightningDelay, m_fRainMaxLightningDelay));
}

// Queues one strike. With a pre-delay of 1.0, a duration of 0.5 and a thunder delay of 0.4, the
// flash comes at 1.0, the active flag drops at 1.5 and the thunder sounds at 1.0. With flashes
// switched off, the thunder and the flag reset are still queued.
void BrimelModule::StartLightning(float duration, float thunderDelay, float preDelay) {
  if (m_bRainLightningShowFlash) {
    // ExecLightning runs later without arguments, so the duration has to wait in a member. A
    // strike started before that call replaces the value.
    m_FlashDuration = duration;
    if (preDelay > 0.0f) {
      SchedulePreLightning(preDelay);
      CallMethodIn(&g_BrimelModuleExecLightningMethod, preDelay);
    } else {
      ExecLightning();
    }
  }
  CallMethodIn(&g_BrimelModuleDeactivateLightingMethod, preDelay + duration);
  // Thunder is held back to the flash at the earliest, so it is never heard before the lightning
  // is seen.
  CallMethodIn(&g_BrimelModuleActivateThunderMethod, std::max(thunderDelay, preDelay));
}

void BrimelModule::StartLightningCapped(float duration, float thunderDelay) {
  // The flash waits as long as the thunder, but at most 5 seconds: a thunder delay of 3 puts both
  // at 3, a delay of 8 puts the flash at 5 and the thunder at 8.
  StartLightning(duration, thunderDelay, std::min(thunderDelay, 5.0f));
}

// Scatters short flashes before the main one. With a limit of 1.5 and draws of 0.4, 0.7 and 0.6,
// flashes are queued at 0.4 and 1.1, and 1.7 ends the loop. If the first draw already reaches the
// limit, none is queued.
void BrimelModule::SchedulePreLightning(float until) {
  float t = RandomFloatInRange(kPreFlashSpacingMin, kPreFlashSpacingMax);
  while (t < until) {
    CallMethodIn(&g_BrimelModuleExecPreLightningMethod, t);
    // The lower bound keeps the time moving forward, so the loop ends even if the spacing range
    // were set down to zero.
    t += std::max(kPreFlashMax, RandomFloatInRange(kPreFlashSpacingMin, kPreFlashSpacingMax));
  }
}

void BrimelModule::ExecPreLightning() { Flash(RandomFloatInRange(kPreFlashMin, kPreFlashMax)); }

void BrimelModule::ExecLightning() { Flash(m_FlashDuration); }

void BrimelModule::Flash(float duration) {
  LightningFlashOn();
  // The light and sun effect ends at this time or after kFlashEffectSeconds, whichever comes
  // first. For a duration of 2 s the sun returns at 0.75 s, while m_FlashShown stays set until 2
  // s.
  CallMethodIn(&g_BrimelModuleDisableLightningFlashMethod, duration);
}

void BrimelModule::LightningFlashOn() {
  // Separate from m_FlashShown: this flag covers the whole strike and is cleared by
  // DeactivateLighting, not when the flash goes out.
  m_LightningActive = true;
  ShowLightningFlash();
  m_FlashShown = true;
}

void BrimelModule::DisableLightningFlash() {
  DisableLightningFlashEffect();
  m_FlashShown = false;
}

void BrimelModule::ShowLightningFlash() {
  CreateLightningLight();
  IBaseCamera* camera = GetMainCamera();
  if (auto* flash = dynamic_cast<DynamicLight*>(m_LightningLight)) {
    // The flash is set up anew each time: a level script may have changed
    // the light between two storms.
    m_LightningLight->ActivateOnModule();
    flash->SetRange(kLightningRadius);
    flash->m_Colour = vec3(1.0f, 1.0f, 1.0f);
    flash->m_FadeInTime = kLightningFadeSeconds;
    flash->m_FadeOutTime = kLightningFadeSeconds;
    // The flash sits at the camera so that it lights what the player sees; without a camera it
    // goes off where the light already stands.
    flash->Flash(camera ? camera->GetPosition() : flash->GetWorldPosition(), nullptr);
  } else if (auto* light = dynamic_cast<IControlObject*>(m_LightningLight)) {
    // A light that is not a DynamicLight but can be placed is only moved to the camera; the fade
    // and range settings above do not apply to it.
    if (camera) light->SetWorldPosition(camera->GetPosition());
  }
  // Far above the normal range of 0 to 1, to overexpose the scene. DisableLightningFlashEffect
  // puts back the colour held in m_SunColor.
  SetSunColor(vec4(10.0f, 10.0f, 10.0f, 10.0f));
  // Restarts the time limit, so that the pending call of an earlier pre-flash does not cut this
  // flash short.
  DisableCallMethod(&g_BrimelModuleDisableLightningFlashEffectMethod);
  CallMethodIn(&g_BrimelModuleDisableLightningFlashEffectMethod, kFlashEffectSeconds);
}

void BrimelModule::DisableLightningFlashEffect() {
  // An x of -1 marks that no colour has been captured, and then nothing is written back.
  // ReadSunColor therefore has to run before the first flash.
  if (m_SunColor.x != -1.0f) SetSunColor(m_SunColor);
  if (m_LightningLight) m_LightningLight->DeactivateOnModule();
}

void BrimelModule::ActivateThunder() {
  m_ThunderActive = true;
  const qrv::string sound = GetRandomThunderSound();
  PlayModuleSound2D(this, sound.c_str(), 1.0f);
  // Thunder drowns the small noises of the town for everybody a moment.
  MaskedNoiseManager::MaskRowGlobally(kThunderMaskRow, static_cast<float>(GetTime()));
  // The thunder flag lasts a fixed time from the start of the sound, whatever the length of the
  // chosen file.
  CallMethodIn(&g_BrimelModuleDeactivateThunderMethod, kThunderSeconds);
}

void BrimelModule::DeactivateThunder() { m_ThunderActive = false; }

void BrimelModule::DeactivateLighting() { m_LightningActive = false; }

qrv::string BrimelModule::GetRandomThunderSound() {
  // Advances the shared random state by one step and stores it, so each thunder changes what later
  // users of that generator draw.
  rnd::SetState(rnd::Step(rnd::GetState()));
  const uint32_t low = static_cast<uint32_t>(rnd::GetState() & 0xFFFFFFFFu);
  // Bits 17 and 18 of the state choose among four sounds with equal weight. A low word of 0x60000
  // shifts down to 3 and takes the default case, the fourth sound.
  switch ((low >> 17) & 3u) {
    case 0: return m_sRainThunderSound1;
    case 1: return m_sRainThunderSound2;
    case 2: return m_sRainThunderSound3;
    default: return m_sRainThunderSound4;
  }
}

void BrimelModule::CreateLightningLight() {
  // One light serves all strikes: it is created at the first flash and afterwards only activated
  // and deactivated.
  if (m_LightningLight) return;
  m_LightningLight = CreateChild("DynamicLight", true);
  // A white flash that reaches 1000 units around the camera.
  if (auto* light = dynamic_cast<ILightObject*>(m_LightningLight)) {
    light->SetMaxDistance(kLightningRadius);
    light->SetColor(vec3(1.0f, 1.0f, 1.0f));
  }
}

void BrimelModule::ReadSunColor() {
  // Captures once only. A later call, perhaps in the middle of a flash, cannot overwrite the
  // stored colour with the flash's white.
  if (m_SunColor.x == -1.0f) m_SunColor = GetSunColor();
}

// ---- fog -----------------------------------------------------------------------------

void BrimelModule::DisableFog() {
  // A saved type of -1 means that fog is not suspended. A second call in a row returns here, so it
  // cannot replace the saved type with 0; a level without fog saves nothing either.
  if (m_SavedFogType != -1 || GetFogType() == 0) return;
  m_SavedFogType = GetFogType();
  SetFogType(0);
}

void BrimelModule::RestoreFog() {
  // If fog has been set again since the suspension, that newer type wins and the saved one is left
  // where it is.
  if (m_SavedFogType == -1 || GetFogType() != 0) return;
  SetFogType(m_SavedFogType);
  m_SavedFogType = -1;
}

// ---- footsteps --------------------------------------------------------------------------

void BrimelModule::CountStepSounds() {
  for (int i = 0; i < kStepEntries; ++i) {
    const std::string name = StepNames()[i];
    // The empty name is caught first, because the bare folder would otherwise be searched for
    // files named with a single digit.
    m_StepCounts[i] = name.empty() ? 0 : CountVariants(kStepFolder + name);
  }
  // The 0 belongs to the file name, so the files counted are spur_00.wav to spur_09.wav.
  // GetSpurSound builds the same path and must stay in step.
  m_SpurCount = CountVariants(std::string(kSpurFolder) + kSpurPrefix + "0");
}

void BrimelModule::CountHorseStepSounds() {
  for (int i = 0; i < kStepEntries; ++i) {
    const std::string name = HorseStepNames()[i];
    m_HorseStepCounts[i] = name.empty() ? 0 : CountVariants(kHorseFolder + name);
  }
}

namespace {

// The next of `count` variants after a counter, wrapped at the count; an
// object's counter from a save may hold anything.
int NextVariant(int counter, int count) {
  const int next = counter + 1;
  // With three variants the counter runs 0, 1, 2, 0. A stored -7 becomes -6, which fails the range
  // test and restarts at 0.
  return next >= 0 && next < count ? next : 0;
}

}  // namespace

std::string BrimelModule::GetStepSound(int surface, int kind, IGSObject* pawn) {
  // An unknown surface counts as surface 2, which is dirt. This must come before the range check,
  // which would reject -1.
  if (surface == -1) surface = 2;
  if (surface < 0 || surface >= kSurfaceCount || kind < 0 || kind >= kStepKinds) return "";
  const int entry = surface * kStepKinds + kind;
  const int count = m_StepCounts[entry];
  // A silent surface leaves here, so the random choice and the counter below always work with at
  // least one variant.
  if (count == 0) return "";
  auto* stepper = dynamic_cast<Pawn*>(pawn);
  // A pawn steps through the variants by its own counter; any other object, or null, gets a random
  // one.
  int variant = stepper ? stepper->NextCounter(count) : RandomInt(count);
  if (variant < 0 || variant >= count) variant = 0;
  // Surface 11 with variant 2 gives Data/Sounds/Pawn/Steps/StepWood2.wav.
  return kStepFolder + std::string(StepNames()[entry]) + std::to_string(variant) + ".wav";
}

std::string BrimelModule::GetHorseStepSound(int surface, int kind, IGSObject* horse) {
  if (surface == -1) surface = 2;
  if (surface < 0 || surface >= kSurfaceCount || kind < 0 || kind >= kStepKinds) return "";
  const int entry = surface * kStepKinds + kind;
  const int count = m_HorseStepCounts[entry];
  if (count == 0) return "";
  int variant = 0;
  if (auto* steps = dynamic_cast<IModuleStepCounter*>(horse)) {
    variant = NextVariant(steps->GetStepCounter(), count);
    // The counter lives in the horse, so each horse keeps its own sequence. Writing the wrapped
    // value back also repairs one that was out of range.
    steps->SetStepCounter(variant);
  } else {
    variant = RandomInt(count);
  }
  return kHorseFolder + std::string(HorseStepNames()[entry]) + std::to_string(variant) + ".wav";
}

std::string BrimelModule::GetSpurSound(IGSObject* rider) {
  if (m_SpurCount == 0) return "";
  int variant = 0;
  if (auto* spurs = dynamic_cast<IModuleSpurCounter*>(rider)) {
    variant = NextVariant(spurs->GetSpurCounter(), m_SpurCount);
    spurs->SetSpurCounter(variant);
  } else {
    // A rider without a spur counter, or a null one, gets a random variant instead of a sequence.
    variant = RandomInt(m_SpurCount);
  }
  return std::string(kSpurFolder) + kSpurPrefix + "0" + std::to_string(variant) + ".wav";
}

// ---- music and sounds -----------------------------------------------------------------------

namespace {

// The bullet-time object's music while it runs, else null.
IGSObject* ActiveBulletTimeMusic(IGSObject* bulletTime) {
  auto* slowed = dynamic_cast<IModuleBulletTimeMusic*>(bulletTime);
  // Null also covers a missing bullet-time object and one that is not running, so callers need a
  // single test.
  return slowed && slowed->IsBulletTimeActive() ? slowed->GetBulletTimeMusic() : nullptr;
}

}  // namespace

void BrimelModule::StartAlarmMusic() {
  auto* alarm = dynamic_cast<IModuleMusic*>(m_AlarmMusic);
  if (!alarm) return;
  IModuleMusic* current = GetCurrentMusic();
  if (current == alarm) {
    // An alarm already sounding is left alone: no restart and no second alert sound.
    if (!alarm->IsMusicStopping() && alarm->IsMusicPlaying()) return;
    // When the alarm is itself the current music, m_ReplacedMusic is not touched. Otherwise the
    // alarm would be remembered as the music to return to.
    if (alarm->IsMusicStopping()) alarm->StopMusic();
  } else {
    // The music the alarm interrupts is the one to come back to.
    IGSObject* slowed = ActiveBulletTimeMusic(GetBulletTime());
    // Bullet-time music takes precedence over the current one. With neither, null is stored, and
    // StopAlarmMusic then simply stops the alarm.
    m_ReplacedMusic = slowed ? slowed : (current ? g_BrimelGameState.currentMusic : nullptr);
  }
  alarm->SetMusicFadeTime(kAlarmFadeSeconds);
  alarm->StartMusic(0);
  PlayModuleSound2D(this, "Data/Sounds/AI/AI_alarmed_sfx.wav", 0.7f);
}

void BrimelModule::StopAlarmMusic() {
  auto* alarm = dynamic_cast<IModuleMusic*>(m_AlarmMusic);
  if (!alarm) return;
  // An alarm that has not begun to play may still have a start waiting; that start is cancelled so
  // it cannot sound after the stop.
  if (!alarm->IsMusicPlaying()) alarm->CancelPendingStart();
  if (!m_ReplacedMusic) {
    alarm->StopMusic();
    return;
  }
  if (IGSObject* slowed = ActiveBulletTimeMusic(GetBulletTime())) {
    // While bullet time runs, its music becomes the one to return to, and this call neither stops
    // the alarm nor starts other music.
    m_ReplacedMusic = slowed;
    return;
  }
  // The music remembered may have gone with its level meanwhile.
  if (!IsLiveObject(m_ReplacedMusic)) {
    // The pointer is cleared without being followed, so that a later stop does not meet the same
    // dead object.
    m_ReplacedMusic = nullptr;
    alarm->StopMusic();
    return;
  }
  // The cast reads the object itself, so it may only come after the live check above.
  if (auto* back = dynamic_cast<IModuleMusic*>(m_ReplacedMusic)) back->StartMusic(1);
}

void BrimelModule::SGReinitializeSoundEmitters() {
  CRTTI* emitter = FindGameClass("SoundEmitter");
  if (!emitter) return;
  for (IGSObject* object : GetObjectsOfClass(emitter)) object->OnPostCreate();
}

void BrimelModule::ResetSoundState() {
  // Gives up ownership only if this level still holds it; a level that has taken over in the
  // meantime keeps its claim.
  if (SoundGetOwningLevel() == this) SoundSetOwningLevel(nullptr);
}

namespace {

// Row n belongs to bit n of the mask. The null fills the unused second place of the last row and
// is skipped by both loops.
constexpr const char* kCategoriesOfBit[3][2] = {
    {"Default", "SoundPlayer"}, {"Speech", "SpeechPlayer"}, {"Effect", nullptr}};

}  // namespace

// A mask of 5 has bits 0 and 2 set and pauses Default, SoundPlayer and Effect. Bits above 2 are
// ignored.
void BrimelModule::PauseSoundCategories(int mask) {
  for (int bit = 0; bit < 3; ++bit) {
    if (!(mask & (1 << bit))) continue;
    for (const char* name : kCategoriesOfBit[bit]) {
      if (name) PauseSoundCategory(name);
    }
  }
}

// Only the categories in this mask are resumed, so pass the mask used for pausing to undo it
// fully.
void BrimelModule::ResumeSoundCategories(int mask) {
  for (int bit = 0; bit < 3; ++bit) {
    if (!(mask & (1 << bit))) continue;
    for (const char* name : kCategoriesOfBit[bit]) {
      if (name) UnPauseSoundCategory(name);
    }
  }
}

// ---- proximity listeners and effect slots ---------------------------------------------------------

void BrimelModule::RemoveProximityListener(IGSObject* listener) {
  const auto found = std::find(m_ProximityListeners.begin(), m_ProximityListeners.end(), listener);
  // Removes the first match only: a listener entered twice needs two calls, and an unknown one
  // changes nothing.
  if (found != m_ProximityListeners.end()) m_ProximityListeners.erase(found);
}

void BrimelModule::NotifyProximityListeners(const vec3& point) {
  // Works on a copy, since a listener may add or remove entries while it is being notified, which
  // would invalidate the loop over the member.
  const std::vector<IGSObject*> listeners = m_ProximityListeners;
  for (IGSObject* listener : listeners) {
    auto* control = dynamic_cast<IControlObject*>(listener);
    if (!control) continue;
    const vec3 at = control->GetWorldPosition();
    const float dx = at.x - point.x, dy = at.y - point.y, dz = at.z - point.z;
    auto* notified = dynamic_cast<IModuleProximityListener*>(listener);
    // The limit itself is outside: offsets of 90, 120 and 0 give 8100 + 14400 = 22500, which is
    // not below the limit, so there is no call.
    if (notified && dx * dx + dy * dy + dz * dz < kProximityRangeSquared) notified->OnProximity(true, point, true, false);
  }
}

void BrimelModule::SetEffectSlot(int index, int id, float a, float b, bool firstLayer) {
  if (index < 0 || index >= kEffectSlotCount) return;
  // Only the chosen layer is overwritten; the other keeps its entry and can show again later.
  m_EffectSlots[firstLayer ? 0 : 1][index] = EffectSlot{id, a, b};
  ApplyScreenEffect(index);
}

void BrimelModule::ApplyScreenEffect(int index) {
  if (index < 0 || index >= kEffectSlotCount) return;
  const EffectSlot& second = m_EffectSlots[1][index];
  // The second layer covers the first unless its id is 0. With 4 in the first and 7 in the second,
  // 7 is shown; setting the second to 0 brings 4 back.
  const EffectSlot& slot = second.id != 0 ? second : m_EffectSlots[0][index];
  engine::SetIndexedEffect(index, slot.id, slot.a, slot.b);
}

void BrimelModule::ApplyScreenEffects() {
  // Sends every slot to the engine again from the stored layers, without changing them.
  for (int i = 0; i < kEffectSlotCount; ++i) ApplyScreenEffect(i);
}

// ---- the pawns' side --------------------------------------------------------------------------

Pawn* BrimelModule::GetModulePlayerPawn() const { return dynamic_cast<Pawn*>(GetPlayer()); }

void BrimelModule::GetStepSoundName(qrv::string& out, int material, int stepKind, Pawn* pawn) {
  out = qrv::string(GetStepSound(material, stepKind, pawn).c_str());
}

// A rider's second step is the ring of its spurs.
void BrimelModule::GetSecondStepSoundName(qrv::string& out, Pawn* pawn) {
  out = qrv::string(GetSpurSound(pawn).c_str());
}

bool BrimelModule::ConsumePlayerCollisionRestore() {
  // Reading the request also clears it, so one request is reported to one caller only; keep the
  // result if it is needed twice.
  const bool requested = m_PlayerCollisionRestore;
  m_PlayerCollisionRestore = false;
  return requested;
}

// ---- channel filters ----------------------------------------------------------------

void BrimelModule::SetScriptSoundFilter(int channel, int type, float cutoff, float resonance, bool script) {
  if (channel < 0 || channel >= kFilteredChannels) return;
  auto& table = script ? m_ScriptSoundFilters : m_GameSoundFilters;
  // Stored before the engine is reached, so the setting is kept even when g_pTools is null and
  // goes out with the next change to this channel.
  table[static_cast<size_t>(channel)] = SoundFilter{type, cutoff, resonance};
  // The game's filter (under water, say) and the script's both stay on the
  // channel: neither takes the other off.
  std::array<engine::sound::Filter, 2> applied{};
  int count = 0;
  for (const SoundFilter* filter : {&m_GameSoundFilters[static_cast<size_t>(channel)],
                                    &m_ScriptSoundFilters[static_cast<size_t>(channel)]}) {
    // Type 0 means no filter and is left out, so the active ones sit at the front, the game's
    // before the script's. With only the script's set, it moves to place 0 and the count is 1.
    if (filter->type != 0) applied[static_cast<size_t>(count++)] = {filter->type, filter->cutoff, filter->resonance};
  }
  // A count of 0 is passed on as well, which is how the last filter comes off the channel.
  if (g_pTools) g_pTools->SetChannelFilters(channel, applied.data(), count);
}

void BrimelModule::SetChannelLowPassFilter(int channel, bool on, float cutoffHz, float resonance, float gain) {
  (void)gain;  // the engine's low-pass takes a cut-off and a resonance only
  // Writes to the game's table, so switching the low-pass off leaves a filter set by a script on
  // the same channel.
  SetScriptSoundFilter(channel, on ? engine::sound::EAudioFilter::LowPass : engine::sound::EAudioFilter::None, cutoffHz,
                       resonance, false);
}
