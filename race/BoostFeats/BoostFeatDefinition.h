#pragma once
// The boost-feat vocabulary: the feats' two name tables and the definitions
// "BoostFeats.scr" gives them. A definition doubles as one vehicle's tracking
// state of its feat, so both roles share the record.

#include <string>
#include <vector>

#include "race/RaceCar/BoostFeatClient.h"

// The value reporters give when nothing was done, and a failed name lookup.
constexpr int kNoBoostFeat = 22;
constexpr int kBoostFeatCount = 21;

std::string GetBoostFeatName(int feat);
std::string GetBoostFeatSoundName(int feat);
// Exact, case-sensitive; kNoBoostFeat when no feat has the name.
int GetBoostFeatByName(std::string name);

enum BoostFeatComboType : int {
  BoostFeatCombo_None = 0,
  BoostFeatCombo_Air = 1,
  BoostFeatCombo_AirRepeatable = 2,
  BoostFeatCombo_GroundRepeatable = 3,
  BoostFeatCombo_AirOrGround = 4,
};

struct BoostFeatDefinition {
  bool conditionMet = false;
  bool inZone = false;
  bool triggerOnLeave = false;
  bool broken = false;
  int feat = kNoBoostFeat;
  float boost = 0.0f;
  float accumulated = 0.0f;
  float time = 0.0f;
  float cooldown = 0.0f;
  float repeatTime = 0.0f;
  float minSpeed = 0.0f;
  float maxSpeed = 0.0f;
  float overrideMinSpeed = 0.0f;
  float overrideMaxSpeed = 0.0f;
  bool disabled = false;
  int experience = 0;
  BoostFeatComboType comboType = BoostFeatCombo_None;
};
using BoostFeatState = BoostFeatDefinition;

struct BoostFeatScript {
  // In file order, one per feat (the first keyword of a feat wins).
  std::vector<BoostFeatDefinition> definitions;
  std::vector<float> repeatPenalties;
};

// A missing or empty script gives no definitions.
BoostFeatScript ReadBoostFeatScript(const char* path);
