/*
 * Maps feat numbers to their names and reads the feat script into definitions. ReadBoostFeatScript
 * walks the top-level keywords, resolves each one's first argument to a feat number through the
 * name table, and lets ReadDefinition fill a record from the child keywords. Whatever the script
 * leaves out keeps the default of the struct.
 */
#include "race/BoostFeats/BoostFeatDefinition.h"

#include <algorithm>
#include <cstring>

#include "foundation/ScriptCache.h"

namespace {

struct FeatNames {
  const char* internal;
  const char* sound;
};

// The row is the feat's number: the name getters index by it and GetBoostFeatByName returns it, so
// rows must keep the order of the feat numbers. A row left out at the end would leave null names,
// which cannot become a std::string.
constexpr FeatNames kFeatNames[kBoostFeatCount] = {
    {"MONSTER_MTX", "MONSTER_ATV"},
    {"TERMINATOR", "TERMINATOR"},
    {"SWEET_REVENGE", "SWEET_REVENGE"},
    {"LOOKING_DOWN_ON_THEM", "LOOKING_DOWN_ON_THEM"},
    {"BOOST_MANIAC", "THUNDERBOLT"},
    {"PUNCH_BAG", "PUNCH_BAG"},
    {"SNAIL", "PLODDER"},
    {"SMASH_MASTER", "SMASH_MASTER"},
    {"SNIPER", "AIR_DROP"},
    {"ANTI_AIR", "ANTI_AIR"},
    {"PRO", "DING"},
    {"SLIDER", "SIDEWINDER"},
    {"WHEELIE", "WHEELIE"},
    {"FRONT_FLIP", "FRONT_FLIP"},
    {"BACK_FLIP", "BACK_FLIP"},
    {"FREESTYLE_FLIP", "FRESH_AIR"},
    {"WHIP", "WHIP"},
    {"PERFECT_LANDING", "PERFECT_LANDING"},
    {"TRICK_COMBO_X2", "PERFORMER"},
    {"TRICK_COMBO_X3", "STUNTMAN"},
    {"MULTI_TRICK_COMBO", "DAREDEVIL"},
};

bool IsFeat(int feat) { return feat >= 0 && feat < kBoostFeatCount; }

BoostFeatComboType ComboTypeOf(const std::string& text) {
  // Exact texts only: the designers' files spell them this way.
  if (text == "Air") return BoostFeatCombo_Air;
  if (text == "AirRepeatable") return BoostFeatCombo_AirRepeatable;
  if (text == "GroundRepeatable") return BoostFeatCombo_GroundRepeatable;
  if (text == "AirOrGround") return BoostFeatCombo_AirOrGround;
  // Any other spelling, such as "air", lands here, and the feat is then neither held back for a
  // combo nor penalised for repeats.
  return BoostFeatCombo_None;
}

BoostFeatDefinition ReadDefinition(ScriptRef keyword, int feat) {
  BoostFeatDefinition definition;
  definition.feat = feat;
  // Argument 0 is the feat's name, already used by the caller, so the boost is argument 1.
  definition.boost = keyword.GetFloat(1);
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Time")) {
      definition.time = child.GetFloat(0);
    } else if (child.IsKeyword("RepeatTime")) {
      definition.repeatTime = child.GetFloat(0);
    } else if (child.IsKeyword("MinSpeed")) {
      definition.minSpeed = child.GetFloat(0);
    } else if (child.IsKeyword("MaxSpeed")) {
      definition.maxSpeed = child.GetFloat(0);
    } else if (child.IsKeyword("TriggerOnLeave")) {
      // The keyword's presence is enough; its arguments are not read.
      definition.triggerOnLeave = true;
    } else if (child.IsKeyword("Disabled")) {
      definition.disabled = true;
    } else if (child.IsKeyword("Experience")) {
      definition.experience = child.GetInt(0);
    } else if (child.IsKeyword("ComboType")) {
      definition.comboType = ComboTypeOf(child.GetString(0).c_str());
    }
  }
  // Negative times become 0. A feat with time 0 is never won by holding its condition, since the
  // manager needs the time to be crossed from below.
  definition.time = std::max(definition.time, 0.0f);
  definition.repeatTime = std::max(definition.repeatTime, 0.0f);
  return definition;
}

}  // namespace

std::string GetBoostFeatName(int feat) { return IsFeat(feat) ? kFeatNames[feat].internal : "UNKNOWN"; }

std::string GetBoostFeatSoundName(int feat) { return IsFeat(feat) ? kFeatNames[feat].sound : "UNKNOWN"; }

int GetBoostFeatByName(std::string name) {
  for (int feat = 0; feat < kBoostFeatCount; ++feat) {
    if (name == kFeatNames[feat].internal) return feat;
  }
  return kNoBoostFeat;
}

BoostFeatScript ReadBoostFeatScript(const char* path) {
  BoostFeatScript script;
  ScriptRef root = LoadScript(path);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("RepeatingStuntPenalty")) {
      // Three values are taken, for the first, second and third repeat in a row.
      for (int i = 0; i < 3; ++i) script.repeatPenalties.push_back(keyword.GetFloat(i));
      continue;
    }
    const int feat = GetBoostFeatByName(keyword.GetString(0).c_str());
    // Keywords that name no known feat are skipped, so they cannot reach the manager.
    if (feat == kNoBoostFeat) continue;
    const auto known = std::find_if(script.definitions.begin(), script.definitions.end(),
                                    [feat](const BoostFeatDefinition& d) { return d.feat == feat; });
    if (known == script.definitions.end()) script.definitions.push_back(ReadDefinition(keyword, feat));
  }
  root.Release();
  return script;
}
