/*
 * Provides lookups and process-wide debug state for the AI code. The flag routines do bit
 * arithmetic on a set the caller owns, while the debug routines share one switch and one text,
 * with no locking. Event names come from a fixed table, and the aiming search composes clip names
 * and asks the model for each until one is found.
 */
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"

#include <utility>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "platform/engine/model/model_object.h"

namespace {

// Must match the two 64-bit words of FlagSet128, since the range checks are all that keeps the
// word index within the array.
constexpr int kFlagCount = 128;

bool g_AIDebugGlobal = false;

std::string& AIDebugText() {
  // Allocated once and never deleted, so the text can still be used while other static objects are
  // being destroyed at exit.
  static std::string* text = new std::string;
  return *text;
}

// The AI's events, then its notices from 100.
constexpr std::pair<int, const char*> kAIEventNames[] = {
    {0, "_EV_UNDEFINED"},
    {1, "_EV_START"},
    {2, "_EV_NOISE_BULLET_HIT"},
    {3, "_EV_OBJECTS_CHANGE"},
    {4, "_EV_ACTIVE_ENEMY_CHANGED"},
    {5, "_EV_FRIENDS_CHANGE"},
    {6, "_EV_PAIN"},
    {7, "_EV_FREEDOM"},
    {8, "_EV_SCENARIO_END"},
    {9, "_EV_NO_AMMO"},
    {10, "_EV_NOISE_ENEMY_SHOT"},
    {11, "_EV_NOISE_FRIEND_SHOT"},
    {12, "_EV_NOISE_SCREAM"},
    {13, "_EV_DANGEROUS_OBJECT"},
    {14, "_EV_NOISE_STEPS"},
    {15, "_EV_NOISE_PASSAGE"},
    {16, "_EV_ACTIVE_ENEMY_VISIBLE_FROM_GUN_CHANGE"},
    {17, "_EV_EDITOR_ACTIVITY"},
    {18, "_EV_NOISE_EXPLOSION"},
    {19, "_EV_TEST"},
    {20, "_EV_ALARM_LEVEL_INCREASED"},
    {21, "_EV_ALARM_LEVEL_DECREASED"},
    {22, "_EV_ACTIVE_ENEMY_IN_MELEE_RANGE"},
    {23, "_EV_CONFUSED"},
    {24, "_EV_REGENERATE_DUEL"},
    {25, "_EV_ENEMY_RECOGNIZED"},
    {26, "_EV_ENEMY_NOT_RECOGNIZED"},
    {27, "_EV_ORDER_CHANGED"},
    {28, "_EV_OBJ_TO_THROW_BACK_CHANGED"},
    {29, "_EV_CRITICAL_HIT"},
    {30, "_EV_STARTED_BURNING"},
    {31, "_EV_MICRO_BEHAVIOR_END"},
    {32, "_EV_SHOULD_STOP_AND_WAIT"},
    {33, "_EV_STOPPED_BURNING"},
    {100, "_NOTICE_END_TASK"},
    {101, "_NOTICE_ANIM_END"},
    {102, "_NOTICE_ANGLE_REACHED"},
    {103, "_NOTICE_DEST_POS"},
    {104, "_NOTICE_GLOBAL_TIME_PASSED"},
    {105, "_NOTICE_TASK_TIME_PASSED"},
    {106, "_NOTICE_VEHICLE_REACHED_WAYPOINT"},
    {107, "_NOTICE_WAIT_FOR_EXTERNAL_NOTICE"},
    {108, "_NOTICE_TRIGGER_OBJECT_NOTIFICATION"},
    {109, "_NOTICE_WEAPON_STATE_CHANGED"},
    {110, "_NOTICE_ANIM_STOPPED"},
    {111, "_NOTICE_ALARM_LEVEL_INCREASED"},
    {112, "_NOTICE_ALARM_LEVEL_DECREASED"},
    {113, "_NOTICE_DEST_RADIUS"},
    {114, "_NOTICE_OBSERVE_TIME_PASSED"},
    {115, "_NOTICE_GET_OUT"},
    {116, "_NOTICE_TAKE_DAMAGE"},
    {117, "_NOTICE_ENEMY_CHANGED"},
    {118, "_NOTICE_OBSTACLE_AVOIDING"},
};
// 34 events (0 to 33) and 19 notices (100 to 118); an entry added or dropped must change this
// count too.
static_assert(std::size(kAIEventNames) == 53);

// The bit in a weapon kind that marks the alternate variant; the rest is the plain kind.
constexpr int32_t kAlternateKind = 0x400;

}  // namespace

// ---- FlagSet128 -------------------------------------------------------------------------

void FlagSet128::Clear(int flag, FlagSet128& set) {
  if (flag < 0 || flag >= kFlagCount) return;
  // Flag 70 is bit 6 of word 1. The shifted one must be 64 bits wide, or bits from 32 up could not
  // be reached.
  set.words[flag / 64] &= ~(uint64_t{1} << (flag % 64));
}

bool FlagSet128::Test(int flag, const FlagSet128& set) {
  if (flag < 0 || flag >= kFlagCount) return false;
  return (set.words[flag / 64] >> (flag % 64)) & 1u;
}

// To walk all set flags, pass the last result plus one; a start of 128 or more gives -1 at once.
int FlagSet128::FindNext(int from, const FlagSet128& set) {
  for (int flag = from < 0 ? 0 : from; flag < kFlagCount; ++flag) {
    if (Test(flag, set)) return flag;
  }
  return -1;
}

// ---- the AI debug text ----------------------------------------------------------------

bool AIDebugSwitch::IsGlobalOn() { return g_AIDebugGlobal; }

void AIDebugSwitch::SetGlobalOn(bool on) { g_AIDebugGlobal = on; }

bool AIDebugSwitch::IsOnFor(const IAIDebugged* ai) { return g_AIDebugGlobal || (ai && ai->IsAIDebugOn()); }

void AppendAIDebugText(const IAIDebugged* ai, const char* text) {
  if (text && AIDebugSwitch::IsOnFor(ai)) AIDebugText() += text;
}

// Like appending, clearing needs debugging to be on, so text gathered earlier stays after it is
// switched off.
void ClearAIDebugText(const IAIDebugged* ai) {
  if (AIDebugSwitch::IsOnFor(ai)) AIDebugText().clear();
}

// Refers to the live text, so later appends and clears show through it; copy it to keep a
// snapshot.
const std::string& GetAIDebugText() { return AIDebugText(); }

// ---- texts ------------------------------------------------------------------------------

std::string PadRight(const std::string& text, size_t width) {
  if (text.size() >= width) return text;
  return text + std::string(width - text.size(), ' ');
}

std::string GetAIEventName(int eventId) {
  // Searched by id, not indexed, because the ids jump from 33 to 100.
  for (const auto& [id, name] : kAIEventNames) {
    if (id == eventId) return name;
  }
  return "<Unknown value>";
}

// ---- aiming animations ------------------------------------------------------------------

int FindAimAnimation(int32_t kind, int32_t variant, const IModelObject* model) {
  const int32_t plain = kind & ~kAlternateKind;
  // Tested without the alternate bit, so 0x402 is turned away just as 2 is.
  if (!model || plain == 0 || plain == 2) return -1;
  const GameBeingAnimations* animations = GameBeingAnimations::GetInstance();
  if (!animations) return -1;
  // The alternate bit counts only with a variant: 0x403 is looked up as 3 for variant 0, but stays
  // 0x403 for variant 5, even when the search falls back to variant 0.
  const int32_t used = variant != 0 ? kind : plain;
  const int32_t variants[] = {variant, 0};
  // With variant 0 both entries are the same, so one pass is enough.
  const int tried = variant != 0 ? 2 : 1;
  for (int i = 0; i < tried; ++i) {
    // Both hand values are tried for one variant before the next, which makes at most four
    // lookups; 0 is preferred to 2.
    for (int32_t hand : {0, 2}) {
      // The model knows its clips by name: the composed id's name.
      qrv::string name;
      animations->ComposeName(name, 0, 0, 0, variants[i], hand, used);
      const int id = model->GetAnimID(0, name.c_str());
      // 0 is a valid animation id; only negative values mean that the model lacks the clip.
      if (id >= 0) return id;
    }
  }
  return -1;
}
