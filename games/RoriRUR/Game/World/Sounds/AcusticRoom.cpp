/*
 * Turns the designer's settings of one placed box into reverb and echo records for the audio
 * channels, and tells whether a point lies in that box. RegisterFields offers the settings to the
 * editor, and OnCreate or OnCreateEditor sets the object's flags and decides whether it is drawn.
 * After that the object is passive: ApplyTo reads the settings and appends records to the caller's
 * lists, and IsPointInside tests a point against the mesh extents. Nothing about the listener is
 * stored, so DescribeState asks the level for the view position each time it is called.
 */
#include "games/RoriRUR/Game/World/Sounds/AcusticRoom.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"

CRTTIGameScript<AcusticRoom> AcusticRoom::s_RTTI("AcusticRoom", AcusticRoom::kClassId, &AcusticRoom::RegisterFields,
                                                 &ModelObject::s_RTTI);

namespace {

// By value; the editor lists them by name.
constexpr std::array<const char*, 30> kPresetNames = {
    "EReverbPreset::Default",      "EReverbPreset::Generic",         "EReverbPreset::PaddedCell",
    "EReverbPreset::Room",         "EReverbPreset::Bathroom",        "EReverbPreset::LivingRoom",
    "EReverbPreset::StoneRoom",    "EReverbPreset::Auditorium",      "EReverbPreset::ConcertHall",
    "EReverbPreset::Cave",         "EReverbPreset::Arena",           "EReverbPreset::Hangar",
    "EReverbPreset::CarpetedHallway", "EReverbPreset::Hallway",      "EReverbPreset::StoneCorridor",
    "EReverbPreset::Alley",        "EReverbPreset::Forest",          "EReverbPreset::City",
    "EReverbPreset::Mountains",    "EReverbPreset::Quarry",          "EReverbPreset::Plain",
    "EReverbPreset::ParkingLot",   "EReverbPreset::Sewerpipe",       "EReverbPreset::Underwater",
    "EReverbPreset::SmallRoom",    "EReverbPreset::MediumRoom",      "EReverbPreset::LargeRoom",
    "EReverbPreset::MediumHall",   "EReverbPreset::LargeHall",       "EReverbPreset::Plate"};

// The combo list is sorted for reading, but each entry keeps the number it had before the sort.
// Alley, value 15, comes first, while Default, value 0, comes ninth.
std::vector<RTTIEnumValue> PresetsByName() {
  std::vector<RTTIEnumValue> values;
  // The array index becomes the stored value, so kPresetNames must stay in the order of the enum's
  // numbers. A name inserted in the middle would shift the value of each one after it.
  for (size_t i = 0; i < kPresetNames.size(); ++i) values.push_back({static_cast<int>(i), kPresetNames[i], ""});
  // The names are C strings, so they need strcmp; a plain less-than would order them by address.
  // The prefix they share does not affect the result.
  std::sort(values.begin(), values.end(),
            [](const RTTIEnumValue& a, const RTTIEnumValue& b) { return std::strcmp(a.name, b.name) < 0; });
  return values;
}

// The room is a volume, never a thing to hit or to update.
constexpr uint32_t kRoomSetFlags = 0x40 | 0x8000004;
// Shares no bit with kRoomSetFlags, so clearing these after setting those takes none of them back.
constexpr uint32_t kRoomClearedFlags = 0x141BB029;

using engine::sound::EffectRecord;

// The box shows only to the designer who places it.
bool InEditor() { return g_pGame && g_pGame->IsGameInEditor(); }

// Fills just the fields a reverb needs; the rest keep the defaults of EffectRecord. The mix goes
// through as the designer set it, without clamping.
EffectRecord Reverb(float mix, EReverbPreset preset) {
  EffectRecord record;
  record.kind = AudioChannels::kReverbKind;
  record.power = mix;
  record.preset = static_cast<int32_t>(preset);
  return record;
}

// The delay is in seconds, as the editor's field text says. The preset is left at its default,
// since an echo has none to give.
EffectRecord Echo(float mix, float feedback, float delay) {
  EffectRecord record;
  record.kind = AudioChannels::kEchoKind;
  record.power = mix;
  record.feedback = feedback;
  record.delay = delay;
  return record;
}

}  // namespace

// The reverb has one mix and one preset behind three switches, whereas each of the four echoes has
// its own switch, mix, feedback and delay. A new echo therefore needs four fields here and a
// branch in ApplyTo.
void AcusticRoom::RegisterFields() {
  RTTIFields<AcusticRoom> fields(s_RTTI);
  // Holds fields by reference, which is sound because the lambda is used only within this call.
  auto flag = [&fields](bool AcusticRoom::*member, const char* name, const char* descriptor) {
    fields.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2, "bool");
  };
  auto number = [&fields](float AcusticRoom::*member, const char* name, const char* descriptor) {
    fields.Value<CRTTIFieldFloat>(member, name, descriptor);
  };
  flag(&AcusticRoom::m_ReverbSoundOn, "m_ReverbSoundOn",
       "f:EDIT;e:CHECKBOX;c:Reverb - sounds;d:If the reverb effect for non-player sounds is on;");
  number(&AcusticRoom::m_WetDryReverbMixSound, "m_WetDryReverbMixSound",
         "f:EDIT;e:EDIT;c:Reverb - global;d:Amout of wet and dry signal for effect <0,1>;");
  // The choices are listed by name, but the number paired with the chosen name is what identifies
  // the preset.
  fields.EnumValue<EReverbPreset>(&AcusticRoom::m_ReverbPresetSound, "m_ReverbPresetSound",
                                  "f:EDIT;e:COMBO;c:Reverb - global;d:What kind of reverb is it;", PresetsByName());
  flag(&AcusticRoom::m_ReverbSoundPlayerOn, "m_ReverbSoundPlayerOn",
       "f:EDIT;e:CHECKBOX;c:Reverb - sounds player;d:If the reverb effect for player sounds is on;");
  flag(&AcusticRoom::m_ReverbMusicOn, "m_ReverbMusicOn",
       "f:EDIT;e:CHECKBOX;c:Reverb - music;d:If the reverb effect for music is on;");
  flag(&AcusticRoom::m_EchoSoundOn, "m_EchoSoundOn",
       "f:EDIT;e:CHECKBOX;c:Echo - sounds;d:If the echo effect for sounds is on;");
  number(&AcusticRoom::m_WetDryEchoMixSound, "m_WetDryEchoMixSound",
         "f:EDIT;e:EDIT;c:Echo - sounds;d:Amout of wet and dry signal for effect <0,1>;");
  number(&AcusticRoom::m_EchoFeedbackSound, "m_EchoFeedbackSound",
         "f:EDIT;e:EDIT;c:Echo - sounds;d:How much of the sound signal comes back as echo <0,1>;");
  number(&AcusticRoom::m_EchoDelaySound, "m_EchoDelaySound", "f:EDIT;e:EDIT;c:Echo - sounds;d:Echo delay in seconds;");
  flag(&AcusticRoom::m_EchoSoundPlayerOn, "m_EchoSoundPlayerOn",
       "f:EDIT;e:CHECKBOX;c:Echo - sounds player;d:If the echo effect for sounds player is on;");
  number(&AcusticRoom::m_WetDryEchoMixSoundPlayer, "m_WetDryEchoMixSoundPlayer",
         "f:EDIT;e:EDIT;c:Echo - sounds player;d:Amout of wet and dry signal for effect <0,1>;");
  number(&AcusticRoom::m_EchoFeedbackSoundPlayer, "m_EchoFeedbackSoundPlayer",
         "f:EDIT;e:EDIT;c:Echo - sounds player;d:How much of the sound signal comes back as echo <0,1>;");
  number(&AcusticRoom::m_EchoDelaySoundPlayer, "m_EchoDelaySoundPlayer",
         "f:EDIT;e:EDIT;c:Echo - sounds player;d:Echo delay in seconds;");
  flag(&AcusticRoom::m_EchoSpeechPlayerOn, "m_EchoSpeechPlayerOn",
       "f:EDIT;e:CHECKBOX;c:Echo - speech player;d:If the echo effect for player speech is on;");
  number(&AcusticRoom::m_WetDryEchoMixSpeechPlayer, "m_WetDryEchoMixSpeechPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech player;d:Amout of wet and dry signal for effect <0,1>;");
  number(&AcusticRoom::m_EchoFeedbackSpeechPlayer, "m_EchoFeedbackSpeechPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech player;d:How much of the sound signal comes back as echo <0,1>;");
  number(&AcusticRoom::m_EchoDelaySpeechPlayer, "m_EchoDelaySpeechPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech player;d:Echo delay in seconds;");
  flag(&AcusticRoom::m_EchoSpeechNonPlayerOn, "m_EchoSpeechNonPlayerOn",
       "f:EDIT;e:CHECKBOX;c:Echo - speech non-player;d:If the echo effect for speech non-player is on;");
  number(&AcusticRoom::m_WetDryEchoMixSpeechNonPlayer, "m_WetDryEchoMixSpeechNonPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech non-player;d:Amout of wet and dry signal for effect <0,1>;");
  number(&AcusticRoom::m_EchoFeedbackSpeechNonPlayer, "m_EchoFeedbackSpeechNonPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech non-player;d:How much of the sound signal comes back as echo <0,1>;");
  number(&AcusticRoom::m_EchoDelaySpeechNonPlayer, "m_EchoDelaySpeechNonPlayer",
         "f:EDIT;e:EDIT;c:Echo - speech non-player;d:Echo delay in seconds;");
}

// Only appends, so the caller must hand in lists emptied of the last room's records, and chains
// must reach index 4. A room with the default settings adds a Plain reverb at mix 0.2 to lists 0,
// 4 and 1, and no echo.
void AcusticRoom::ApplyTo(AudioEffectChains& chains) const {
  // One record is built and copied into up to three lists, so sounds, player sounds and music
  // share the same mix and preset. The two speech lists get no reverb.
  const EffectRecord reverb = Reverb(m_WetDryReverbMixSound, m_ReverbPresetSound);
  if (m_ReverbSoundOn) chains[kNonPlayerSounds].push_back(reverb);
  if (m_ReverbSoundPlayerOn) chains[kPlayerSounds].push_back(reverb);
  if (m_ReverbMusicOn) chains[kMusic].push_back(reverb);
  // The echoes come after the reverb, so a list that gets both holds the reverb record first.
  if (m_EchoSoundOn) {
    chains[kNonPlayerSounds].push_back(Echo(m_WetDryEchoMixSound, m_EchoFeedbackSound, m_EchoDelaySound));
  }
  if (m_EchoSoundPlayerOn) {
    chains[kPlayerSounds].push_back(
        Echo(m_WetDryEchoMixSoundPlayer, m_EchoFeedbackSoundPlayer, m_EchoDelaySoundPlayer));
  }
  if (m_EchoSpeechPlayerOn) {
    chains[kPlayerSpeech].push_back(
        Echo(m_WetDryEchoMixSpeechPlayer, m_EchoFeedbackSpeechPlayer, m_EchoDelaySpeechPlayer));
  }
  if (m_EchoSpeechNonPlayerOn) {
    chains[kNonPlayerSpeech].push_back(
        Echo(m_WetDryEchoMixSpeechNonPlayer, m_EchoFeedbackSpeechNonPlayer, m_EchoDelaySpeechNonPlayer));
  }
}

// Projects the offset from the room's origin onto its three axes and compares each length with the
// mesh extents. With the origin at x = 10, the left axis along world x and extents of -2 to 2, a
// point at x = 12 gives 2 and is inside, while 12.1 gives 2.1 and is outside.
bool AcusticRoom::IsPointInside(const vec3& point) const {
  // The local extents come scaled already.
  vec3 min, max;
  // Since scale is already in the extents, the axes below must have unit length, or it would count
  // twice.
  GetMeshExtentsLocal(min, max);
  // The extents are measured from the object's origin, which need not be the middle of the box.
  const vec3 d = point - GetWorldPosition();
  // A NaN coordinate fails both comparisons and so counts as outside.
  auto within = [](float value, float low, float high) { return low <= value && value <= high; };
  return within(Dot(d, GetLeftVector()), min.x, max.x) && within(Dot(d, GetUpVector()), min.y, max.y) &&
         within(Dot(d, GetForwardVector()), min.z, max.z);
}

// The base class runs first, so the flags set here have the last word over whatever it sets.
void AcusticRoom::OnCreate() {
  ModelObject::OnCreate();
  SetFlag(kRoomSetFlags);
  ClearFlag(kRoomClearedFlags);
  // Decided once, at creation; without a game object the box stays hidden.
  EnableRendering(InEditor());
}

// Does not go through OnCreate, so it repeats the flag and drawing steps itself. A change to one
// of the two usually needs a look at the other.
void AcusticRoom::OnCreateEditor() {
  EnableHierarchySerialization(false);
  SetFlag(0x8000004);
  ClearFlag(kRoomClearedFlags);
  EnableRendering(InEditor());
}

void AcusticRoom::DescribeState(std::string& out) {
  const auto preset = static_cast<size_t>(m_ReverbPresetSound);
  // A negative preset turns into a huge size_t and so fails the same test as one that is too
  // large; both print a question mark. Otherwise the pointer moves past the 15 characters of the
  // prefix, so Plain is printed alone.
  const char* name = preset < kPresetNames.size() ? kPresetNames[preset] + std::strlen("EReverbPreset::") : "?";
  // Without a level of this type there is no view position to test, and the listener is reported
  // outside.
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  const bool inside = level && IsPointInside(level->GetViewPosition());
  char text[160];
  // The default settings give "reverb=Plain mix=0.200 echo=off", then the listener. The preset is
  // printed even when the three reverb switches are off.
  std::snprintf(text, sizeof(text), "reverb=%s mix=%.3f echo=%s listener %s", name, m_WetDryReverbMixSound,
                m_EchoSoundOn || m_EchoSoundPlayerOn || m_EchoSpeechPlayerOn || m_EchoSpeechNonPlayerOn ? "on" : "off",
                inside ? "inside" : "outside");
  out += text;
}
