/*
 * Turns arrays of literals into string tables and finds a value by its name. Each accessor keeps
 * one store in a function-local static; the store copies the literals into strings and exposes a
 * table that points at them, so later calls return the same table. A text's position in its array
 * is the enumeration value, so reordering an array changes what its names mean. The name lookups
 * go through the same accessors and a linear search.
 */
#include "foundation/EnumNames.h"

#include <cstdio>

namespace {

// The strings and the table that points into them, built in place.
template <uint32_t N>
struct EnumNameStore {
  explicit EnumNameStore(const char* const (&texts)[N]) {
    for (uint32_t i = 0; i < N; ++i) names[i] = texts[i];
  }
  // N cannot be deduced from a fill function, so a store built this way must spell it out, as
  // RiderAnimationNames does.
  template <typename Fill>
  explicit EnumNameStore(Fill fill) {
    fill(names);
  }
  // A copy's table would still point at the strings of the store it was copied from.
  EnumNameStore(const EnumNameStore&) = delete;
  EnumNameStore& operator=(const EnumNameStore&) = delete;

  qrv::string names[N];
  EnumNameTable table{names, N};
};

// The count comes from the header. A surplus text does not compile, but a missing one leaves a
// null pointer at the end of the array, so change both together.
constexpr const char* kStatisticTexts[kStatisticNameCount] = {
    "RANKING_POINTS", "BEST_TIME", "MAX_POINTS", "RACES_WON", "RACES_SECOND", "RACES_THIRD", "RACES_ENTERED",
    "RACES_FINISHED", "RACES_WON_IN_ROW", "RACES_WON_IN_ROW_BEST", "NET_RACES_WON_IN_ROW_WITHOUT_CRASH",
    "TIME_TOTAL", "TIME_ON_GROUND", "TIME_IN_AIR", "TRAVELLED_DIST", "TRAVELLED_DIST_ON_GROUND",
    "TRAVELLED_DIST_IN_AIR", "BOOSTFEATS", "BEST_JUMP", "ACE_PLAYS", "RECHARGE", "STUNTS", "STUNT_POINTS",
    "GATES", "LANDING_ZONE", "PERFECT_LANDING", "NET_RACES_WON", "NET_RACES_WON_FROM_DLC"};

constexpr const char* kPlayerKindTexts[kPlayerKindNameCount] = {"SPlayer", "MPlayer", "SandMPlayer"};

// The named rider animations; the UNSUPPORTED_ slots and UNDEFINED follow them.
constexpr uint32_t kNamedRiderAnimations = 51;
constexpr const char* kRiderAnimationTexts[kNamedRiderAnimations] = {
    "FRONT", "RIGHT", "LEFT", "RIGHT_HARD", "LEFT_HARD", "RIGHT_HARD_BALANCE", "LEFT_HARD_BALANCE", "AIR_FRONT",
    "AIR_RIGHT", "AIR_LEFT", "FRONT_FLIP", "BACK_FLIP", "AIR_PUSH_FRONT", "AIR_PULL_FRONT", "AIR_FALLING",
    "GOOD_LANDING", "BAD_LANDING_01", "BAD_LANDING_03", "BOOST_START", "BOOST_LEFT", "BOOST_FRONT", "BOOST_RIGHT",
    "BRAKE_LEFT", "BRAKE_FRONT", "BRAKE_RIGHT", "BACKWARD_LEFT", "BACKWARD_FRONT", "BACKWARD_RIGHT", "PUSH_FRONT",
    "PULL_FRONT", "WHEELE", "WHEELE_PUSH", "OVERTAKING_RIGHT", "OVERTAKING_LEFT", "PREPARE_TO_START", "FRONT_IDLE",
    "WIN", "LOSE", "CRASH_01", "CRASH_02", "CRASH_03", "CRASH_04", "CRASH_BACKWARD_01", "FPP_FRONT", "BUGGY_FRONT",
    "TRICK_FRESH_AIR", "TRICK_WHIP_LEFT", "TRICK_WHIP_RIGHT", "POWER_JUMP_PREPARE", "POWER_JUMP_POSE",
    "POWER_JUMP_TAKE_OFF"};

constexpr const char* kElementStateTexts[kElementStateNameCount] = {
    "STATE_OFF", "STATE_ON", "STATE_IN", "STATE_IN_PAUSE", "STATE_OUT", "STATE_OUT_PAUSE", "STATE_LOOP",
    "STATE_LOOP_PAUSE"};

constexpr const char* kVehicleKindTexts[kVehicleKindNameCount] = {"MTX", "QUAD"};
constexpr const char* kBoostKindTexts[kBoostKindNameCount] = {"BOOST", "SHORT_CUT", "BOOST_CUT"};

// Indices 0 to 50 take the named texts, 51 to 70 UNSUPPORTED_1 to UNSUPPORTED_20, and 71 the
// closing UNDEFINED.
void FillRiderAnimationNames(qrv::string (&names)[kRiderAnimationNameCount]) {
  for (uint32_t i = 0; i < kNamedRiderAnimations; ++i) names[i] = kRiderAnimationTexts[i];
  // Entry 50 + k is UNSUPPORTED_k, k = 1..20.
  for (uint32_t k = 1; k < kRiderAnimationNameCount - kNamedRiderAnimations; ++k) {
    // The prefix has 12 characters and a 32-bit number at most 10 digits, so 23 with the
    // terminator fit.
    char text[24];
    std::snprintf(text, sizeof text, "UNSUPPORTED_%u", k);
    names[kNamedRiderAnimations - 1 + k] = text;
  }
  names[kRiderAnimationNameCount - 1] = "UNDEFINED";
}

}  // namespace

int32_t EnumNameTable::IndexOf(const qrv::string& name) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// The first caller builds each table; it is freed at exit.
const EnumNameTable& StatisticNames() {
  // The language runs this initialisation once, even when several threads make the first call
  // together.
  static const EnumNameStore store(kStatisticTexts);
  return store.table;
}

const EnumNameTable& PlayerKindNames() {
  static const EnumNameStore store(kPlayerKindTexts);
  return store.table;
}

const EnumNameTable& RiderAnimationNames() {
  static const EnumNameStore<kRiderAnimationNameCount> store(FillRiderAnimationNames);
  return store.table;
}

const EnumNameTable& ElementStateNames() {
  static const EnumNameStore store(kElementStateTexts);
  return store.table;
}

const EnumNameTable& VehicleKindNames() {
  static const EnumNameStore store(kVehicleKindTexts);
  return store.table;
}

const EnumNameTable& BoostKindNames() {
  static const EnumNameStore store(kBoostKindTexts);
  return store.table;
}

int32_t VehicleKindFromName(qrv::string name) { return VehicleKindNames().IndexOf(name); }

int32_t BoostKindFromName(qrv::string name) {
  int32_t kind = BoostKindNames().IndexOf(name);
  // The 4 lies outside the table's indices 0 to 2, so check the result before using it as an
  // index.
  return kind < 0 ? 4 : kind;
}
