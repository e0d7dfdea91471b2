/*
 * Lets a level script change what the player hears, through three instants that each pass their
 * edited fields on in Execute. One forces or releases a reverb environment through g_pTools, one
 * sets script volumes on the Level, and one sets filters on the sound channels and the ambient
 * sound manager. The RegisterFields methods publish the fields and their choices to the editor,
 * and the environment list there is built from the same name table that sound_env::Name reads.
 * Services and level interfaces are looked up on each run, and a part whose receiver is absent is
 * skipped.
 */
#include "scripting/LevelScript/SoundInstants.h"

#include <algorithm>
#include <array>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/services/tools.h"

namespace {

// A name's position is the value stored in cEnv, so inserting or reordering entries changes what
// stored values mean. Too many names fail to compile, but too few leave null pointers at the end,
// and RegisterFields builds a std::string from each entry. A change in the number of names
// therefore needs kCount changed with it.
constexpr std::array<const char*, sound_env::kCount> kSoundEnvNames = {
    "NONE", "GENERIC", "PADDEDCELL", "ROOM", "BATHROOM", "LIVINGROOM", "STONEROOM", "AUDITORIUM", "CONCERTHALL",
    "CAVE", "ARENA", "HANGAR", "CARPETTEDHALLWAY", "HALLWAY", "STONECORRIDOR", "ALLEY", "FOREST", "CITY",
    "MOUNTAINS", "QUARRY", "PLAIN", "PARKINGLOT", "SEWERPIPE", "UNDERWATER", "DRUGGED", "DIZZY", "PSYCHOTIC",
    "CASTLE_SMALLROOM", "CASTLE_SHORTPASSAGE", "CASTLE_MEDIUMROOM", "CASTLE_LONGPASSAGE", "CASTLE_LARGEROOM",
    "CASTLE_HALL", "CASTLE_CUPBOARD", "CASTLE_COURTYARD", "CASTLE_ALCOVE", "FACTORY_ALCOVE",
    "FACTORY_SHORTPASSAGE", "FACTORY_MEDIUMROOM", "FACTORY_LONGPASSAGE", "FACTORY_LARGEROOM", "FACTORY_HALL",
    "FACTORY_CUPBOARD", "FACTORY_COURTYARD", "FACTORY_SMALLROOM", "ICEPALACE_ALCOVE", "ICEPALACE_SHORTPASSAGE",
    "ICEPALACE_MEDIUMROOM", "ICEPALACE_LONGPASSAGE", "ICEPALACE_LARGEROOM", "ICEPALACE_HALL", "ICEPALACE_CUPBOARD",
    "ICEPALACE_COURTYARD", "ICEPALACE_SMALLROOM", "SPACESTATION_ALCOVE", "SPACESTATION_MEDIUMROOM",
    "SPACESTATION_SHORTPASSAGE", "SPACESTATION_LONGPASSAGE", "SPACESTATION_LARGEROOM", "SPACESTATION_HALL",
    "SPACESTATION_CUPBOARD", "SPACESTATION_SMALLROOM", "WOODEN_ALCOVE", "WOODEN_SHORTPASSAGE",
    "WOODEN_MEDIUMROOM", "WOODEN_LONGPASSAGE", "WOODEN_LARGEROOM", "WOODEN_HALL", "WOODEN_CUPBOARD",
    "WOODEN_SMALLROOM", "WOODEN_COURTYARD", "SPORT_EMPTYSTADIUM", "SPORT_SQUASHCOURT", "SPORT_SMALLSWIMMINGPOOL",
    "SPORT_LARGESWIMMINGPOOL", "SPORT_GYMNASIUM", "SPORT_FULLSTADIUM", "SPORT_STADIUMTANNOY", "PREFAB_WORKSHOP",
    "PREFAB_SCHOOLROOM", "PREFAB_PRACTISEROOM", "PREFAB_OUTHOUSE", "PREFAB_CARAVAN", "DOME_TOMB", "PIPE_SMALL",
    "DOME_SAINTPAULS", "PIPE_LONGTHIN", "PIPE_LARGE", "PIPE_RESONANT", "OUTDOORS_BACKYARD",
    "OUTDOORS_ROLLINGPLAINS", "OUTDOORS_DEEPCANYON", "OUTDOORS_CREEK", "OUTDOORS_VALLEY", "MOOD_HEAVEN",
    "MOOD_HELL", "MOOD_MEMORY", "DRIVING_COMMENTATOR", "DRIVING_PITGARAGE", "DRIVING_INCAR_RACER",
    "DRIVING_INCAR_SPORTS", "DRIVING_INCAR_LUXURY", "DRIVING_FULLGRANDSTAND", "DRIVING_EMPTYGRANDSTAND",
    "DRIVING_TUNNEL", "CITY_STREETS", "CITY_SUBWAY", "CITY_MUSEUM", "CITY_LIBRARY", "CITY_UNDERPASS",
    "CITY_ABANDONED", "DUSTYROOM", "CHAPEL", "SMALLWATERROOM"};
// Index of "DUSTYROOM" in the table above, third from the end: 114 entries give 111, 112 and 113
// as the last three. It must move if names are inserted before it.
constexpr int kDustyRoom = 111;

constexpr RTTIEnumValue kFilterValues[] = {{InstantEnableSoundFilter::kLeave, "ESetSoundFilter::Leave", ""},
                                           {InstantEnableSoundFilter::kNone, "ESetSoundFilter::None", ""},
                                           {InstantEnableSoundFilter::kLowPass, "ESetSoundFilter::LowPass", ""},
                                           {InstantEnableSoundFilter::kBandPass, "ESetSoundFilter::BandPass", ""},
                                           {InstantEnableSoundFilter::kHighPass, "ESetSoundFilter::HighPass", ""}};

// Fills an enum field that was registered with an empty value list, so that the channel filters
// and the ambient filter can share one table. The "Leave" choice is optional, since it has a
// meaning just where Execute tests for it. A field that is not a CEnumInfo is left without
// choices.
void AddFilterValues(RTTIRegisteredField field, bool withLeave) {
  auto* values = dynamic_cast<CEnumInfo*>(field.Get());
  if (!values) return;
  for (const RTTIEnumValue& value : kFilterValues) {
    if (withLeave || value.value != InstantEnableSoundFilter::kLeave) values->Add(value.value, value.name, "");
  }
}

}  // namespace

const char* sound_env::Name(int env) {
  // The range test comes before the cast, so a negative number never turns into a huge index.
  return env >= 0 && env < kCount ? kSoundEnvNames[static_cast<size_t>(env)] : nullptr;
}

// ---- InstantForceEAXEnv ----

CRTTIGameScript<InstantForceEAXEnv> InstantForceEAXEnv::s_RTTI("InstantForceEAXEnv", InstantForceEAXEnv::kClassId,
                                                               &InstantForceEAXEnv::RegisterFields,
                                                               &InstantAction::s_RTTI);

void InstantForceEAXEnv::RegisterFields() {
  RTTIFields<InstantForceEAXEnv> fields(s_RTTI);
  // Registered with no values at first; the loop below adds them from the name table.
  auto field = fields.EnumValue(&InstantForceEAXEnv::cEnv, "cEnv", "F:EDIT;E:COMBO|SHOW_DESCRIPTION;D:EAX environment;",
                                {});
  auto* values = dynamic_cast<CEnumInfo*>(field.Get());
  if (!values) return;
  for (int env = 0; env < sound_env::kCount; ++env) {
    const std::string name = std::string("ESoundEnv::") + sound_env::Name(env);
    // The description is the bare name, so 1 gives "ESoundEnv::GENERIC" with the description
    // "GENERIC". Entry 111 alone gets a trailing space in its description, while its name has
    // none.
    const std::string description = std::string(sound_env::Name(env)) + (env == kDustyRoom ? " " : "");
    values->Add(env, name.c_str(), description.c_str());
  }
}

// Environment 0, "NONE", is not forced as an environment of its own: it lifts the one forced
// earlier. A script therefore ends a forced reverb by running a second instant with cEnv at 0.
void InstantForceEAXEnv::Execute() {
  if (!g_pTools) return;
  if (cEnv != 0) {
    g_pTools->ForceSoundEnvironment(cEnv, kAmount);
  } else {
    g_pTools->ReleaseForcedSoundEnvironment();
  }
}

// ---- InstantVolumeControl ----

CRTTIGameScript<InstantVolumeControl> InstantVolumeControl::s_RTTI("InstantVolumeControl",
                                                                   InstantVolumeControl::kClassId,
                                                                   &InstantVolumeControl::RegisterFields,
                                                                   &InstantAction::s_RTTI);

void InstantVolumeControl::RegisterFields() {
  RTTIFields<InstantVolumeControl> fields(s_RTTI);
  constexpr const char* kDescriptor =
      "f:EDIT;e:EDIT;d:Proper values: -1 = no change, [0,1] = new volume (default volume = 1);";
  fields.Value<CRTTIFieldFloat>(&InstantVolumeControl::m_SoundsVolume, "m_SoundsVolume", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantVolumeControl::m_SpeechVolume, "m_SpeechVolume", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantVolumeControl::m_MusicVolume, "m_MusicVolume", kDescriptor);
}

// Handles the three volumes in one loop, each paired with the Level setter it belongs to. A volume
// left at -1 keeps that channel as it is.
void InstantVolumeControl::Execute() {
  // Null when the current level is not a Level. The loop still runs then and clamps the fields,
  // but sets no volume.
  auto* level = dynamic_cast<Level*>(GetLevel());
  using Setter = void (Level::*)(float);
  // Pointers to the fields rather than copies, because the loop writes the clamped value back.
  const std::pair<float*, Setter> channels[] = {{&m_SoundsVolume, &Level::SetSoundsVolume},
                                                {&m_SpeechVolume, &Level::SetSpeechVolume},
                                                {&m_MusicVolume, &Level::SetMusicVolume}};
  for (const auto& [volume, set] : channels) {
    // The comparison is exact: just -1 means no change. A value of -0.5 goes on to the clamp and
    // silences the channel with 0, and 1.5 ends up as 1.
    if (*volume == kLeave) continue;
    // A later run sees the clamped value.
    *volume = std::clamp(*volume, 0.0f, 1.0f);
    if (level) (level->*set)(*volume);
  }
}

// ---- InstantEnableSoundFilter ----

CRTTIGameScript<InstantEnableSoundFilter> InstantEnableSoundFilter::s_RTTI("InstantEnableSoundFilter",
                                                                           InstantEnableSoundFilter::kClassId,
                                                                           &InstantEnableSoundFilter::RegisterFields,
                                                                           &InstantAction::s_RTTI);

void InstantEnableSoundFilter::RegisterFields() {
  RTTIFields<InstantEnableSoundFilter> fields(s_RTTI);
  using Self = InstantEnableSoundFilter;
  // Channel filters offer "Leave", which Execute skips, as well as "None", which it passes on to
  // the module as a filter type.
  AddFilterValues(fields.EnumValue(&Self::m_SoundsFilter, "m_SoundsFilter", "f:EDIT;e:COMBO;d:Choose filter for sounds;", {}),
                  true);
  AddFilterValues(fields.EnumValue(&Self::m_SpeechFilter, "m_SpeechFilter", "f:EDIT;e:COMBO;d:Choose filter for speech;", {}),
                  true);
  AddFilterValues(fields.EnumValue(&Self::m_MusicFilter, "m_MusicFilter", "f:EDIT;e:COMBO;d:Choose filter for music;", {}),
                  true);
  fields.EnumValue(&Self::m_EnableFilterForAmbientSounds, "m_EnableFilterForAmbientSounds",
                   "f:EDIT;e:COMBO;d:Choose if you want to apply filter to ambient sound(s).;",
                   {{kAmbientNone, "EChooseAmbientSoundsForFilter::None", ""},
                    {kAmbientSpecific, "EChooseAmbientSoundsForFilter::Specific", ""},
                    {kAmbientAll, "EChooseAmbientSoundsForFilter::All", ""}});
  // "Leave" is not offered here: whether the ambient sounds are touched at all is chosen by
  // m_EnableFilterForAmbientSounds, and Execute passes this filter on without testing for it.
  AddFilterValues(fields.EnumValue(&Self::m_AmbientFilter, "m_AmbientFilter", "f:EDIT;e:COMBO;d:Choose filter for music;", {}),
                  false);
  fields.String<qrv::string, &Self::m_AmbientSoundId>(
      "m_AmbientSoundId", "f:EDIT;e:EDIT;d:If you want to apply filter to specific ambient sound, enter it's id.;");
  fields.Value<CRTTIFieldFloat>(&Self::m_FilterCutOffFrequency, "m_FilterCutOffFrequency",
                                "f:EDIT;e:EDIT;d:Value between 0 and 1/6 of max sound frequency (8000 for 48kHz);");
  fields.Value<CRTTIFieldFloat>(&Self::m_FilterResonance, "m_FilterResonance", "f:EDIT;e:EDIT;");
}

// Works in two independent halves, first the script channels, then the ambient sounds. A level
// lacking the channel interface can still reach the second half. Cutoff and resonance are shared
// by both, so different settings for two channels need two instants.
void InstantEnableSoundFilter::Execute() {
  ILevel* level = GetLevel();
  if (!level) return;
  // The filter interface is optional for a level, so it is asked for at run time.
  if (auto* module = dynamic_cast<IScriptSoundFilterModule*>(level)) {
    // The channel numbers do not follow the order of the fields: speech is 2 and music is 1.
    const std::pair<int, int> channels[] = {
        {kSoundsChannel, m_SoundsFilter}, {kSpeechChannel, m_SpeechFilter}, {kMusicChannel, m_MusicFilter}};
    for (const auto& [channel, filter] : channels) {
      if (filter != kLeave) module->SetScriptSoundFilter(channel, filter, m_FilterCutOffFrequency, m_FilterResonance, true);
    }
  }
  // Ambient filters are applied just in a BrimelModuleSingle level; in other levels the instant
  // ends here, with its channel filters already set.
  if (m_EnableFilterForAmbientSounds == kAmbientNone || !dynamic_cast<BrimelModuleSingle*>(level)) return;
  // The manager is found by its class name among the live objects and then cast to the interface,
  // so either a missing object or one of another type gives null.
  auto* ambient = dynamic_cast<IAmbientSoundFilters*>(FindLiveObjectOfClass(IAmbientSoundFilters::kClassName));
  if (!ambient) return;
  // The choices are 0, 1 and 3. Any other number, 2 included, matches neither branch and changes
  // nothing.
  if (m_EnableFilterForAmbientSounds == kAmbientSpecific) {
    ambient->SetNamedFilter(m_AmbientSoundId.c_str(), m_AmbientFilter, m_FilterCutOffFrequency, m_FilterResonance);
  } else if (m_EnableFilterForAmbientSounds == kAmbientAll) {
    ambient->SetDefaultFilter(m_AmbientFilter, m_FilterCutOffFrequency, m_FilterResonance);
  }
}
