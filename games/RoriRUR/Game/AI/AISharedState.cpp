/*
 * Keeps one process-wide record of AI timings and head counts, together with the functions that
 * reset it, update it and carry it through a save. Event times are filed under a slot worked out
 * from the event type, in one table for the player and two for the sides, and are read back
 * through the same mapping. Saving and loading walk the fields in one fixed order, so the two
 * functions have to change together. The rest registers profiler sections and counters and keeps
 * their ids, which a scoped object uses to open a section and close it again.
 */
#include "games/RoriRUR/Game/AI/AISharedState.h"

#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/save/save_chunks.h"

namespace ai_shared {
namespace {

SAISharedState g_AISharedState;

struct SSectionName {
  const char* name;
  int flag;
};
// Rows match ESection by position: kFindPath is 13 and so takes the row "Find path" with flag 1. A
// new enum value needs its row at the same place, or the later names shift.
constexpr SSectionName kSections[kSectionCount] = {
    {"Request Event", 1},       {"GettingBestScenario", 0}, {"PrepareScenario", 0},     {"CheckGeneratorsCnds", 1},
    {"OnTaskUpdate", 0},        {"AI Calculation", 0},      {"UpdateTrackingDir", 1},   {"StopAnimCalculations", 1},
    {"CollisionAvoiding", 1},   {"AI Traces", 1},           {"Objects Message", 0},     {"Pain Message", 0},
    {"Recognition", 0},         {"Find path", 1},           {"Find nodes neighbours", 1}};
constexpr const char* kCounters[kCounterCount] = {"Active AIs", "Dead & Visible AIs"};

// Zero stands for "not registered". SectionId and CounterId also give zero for an index out of
// range, and ProfilingSection then does nothing.
int g_SectionIds[kSectionCount] = {};
int g_CounterIds[kCounterCount] = {};

// Folds any type into 0 to 3, so the result can index the four-entry tables without a check. Type
// 3 gives slot 1, while 2, 7 and -1 all share slot 3.
int TypeSlot(int type) {
  switch (type) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return 3;
  }
}

}  // namespace

SAISharedState& State() { return g_AISharedState; }

void ResetSharedAIState() {
  // Held aside because the assignment below puts the whole struct back to its defaults, which
  // would turn this time into -100.
  const float kept = g_AISharedState.ReservedTime2;
  g_AISharedState = SAISharedState();
  g_AISharedState.ReservedTime2 = kept;
  NewAISpawnData::ColorPresets().clear();
}

void SetPlayerEventTime(int type, float time) { g_AISharedState.PlayerEventTimes[TypeSlot(type)] = time; }

void SetSideEventTime(int type, int side, float time) {
  if (side == static_cast<int>(EConflictSide::_PRO_PLAYER)) g_AISharedState.SideEventTimesPro[TypeSlot(type)] = time;
  if (side == static_cast<int>(EConflictSide::_COUNTER_PLAYER))
    g_AISharedState.SideEventTimesOther[TypeSlot(type)] = time;
}

// The -100 returned for an unsuitable target is also the start value of the times, so a caller
// cannot tell it from an event that has not happened yet.
float GetEventTime(int type, IGSObject* target) {
  const auto* object = dynamic_cast<const GameObject*>(target);
  if (!object) return -100.0f;
  const auto* module = dynamic_cast<const BrimelModule*>(object->GetLevel());
  // A target counts as the player either by its own answer or by being the module's player object.
  // This comes before the AI test, so the player never reads a side's table.
  if (object->IsPlayer() || (module && module->GetPlayer() == target)) return g_AISharedState.PlayerEventTimes[TypeSlot(type)];
  if (!object->IsNewAI()) return -100.0f;
  const auto* actor = dynamic_cast<const BrimelActor*>(object);
  const bool pro = actor && actor->GetConflictSide() == static_cast<int>(EConflictSide::_PRO_PLAYER);
  // An AI that is no BrimelActor, or whose side is not the player's, reads the other side's table.
  return pro ? g_AISharedState.SideEventTimesPro[TypeSlot(type)] : g_AISharedState.SideEventTimesOther[TypeSlot(type)];
}

void WriteSharedAIState(ISGChunk& out) {
  const SAISharedState& s = g_AISharedState;
  // This is not the declaration order: the third reserved time leads here, and ClonedAIs comes
  // before SpawnedCopies below. The values carry no names, so ReadSharedAIState depends on exactly
  // this sequence.
  for (float value : {s.ReservedTime3, s.LastFightNodeTime, s.LastGrenadeTime, s.ReservedTime1, s.ReservedTime2})
    out.WriteFloat(value);
  for (int32_t value : {s.LiveAICount, s.ClonedAIs, s.SpawnedCopies}) out.WriteInt(value);
  out.WriteFloat(s.LastHostileEventTime);
  for (float value : s.PlayerEventTimes) out.WriteFloat(value);
  for (float value : s.SideEventTimesOther) out.WriteFloat(value);
  for (float value : s.SideEventTimesPro) out.WriteFloat(value);
  out.WriteFloat(s.LastDamageTime);
}

void ReadSharedAIState(ISGChunk& in) {
  SAISharedState& s = g_AISharedState;
  for (float* value : {&s.ReservedTime3, &s.LastFightNodeTime, &s.LastGrenadeTime, &s.ReservedTime1, &s.ReservedTime2})
    *value = in.ReadFloat();
  for (int32_t* value : {&s.LiveAICount, &s.ClonedAIs, &s.SpawnedCopies}) *value = in.ReadInt();
  s.LastHostileEventTime = in.ReadFloat();
  for (float& value : s.PlayerEventTimes) value = in.ReadFloat();
  for (float& value : s.SideEventTimesOther) value = in.ReadFloat();
  for (float& value : s.SideEventTimesPro) value = in.ReadFloat();
  s.LastDamageTime = in.ReadFloat();
}

void RegisterAIProfiling() {
  CProfiler& profiler = engine::Profiler();
  for (int i = 0; i < kSectionCount; ++i)
    g_SectionIds[i] = profiler.CreateSection(kProfilingGroup, kSections[i].name, kSections[i].flag);
  for (int i = 0; i < kCounterCount; ++i) g_CounterIds[i] = profiler.CreateCounter(kProfilingGroup, kCounters[i]);
}

// Clearing the id makes a second call harmless and lets CounterId answer 0 again. Section ids stay
// as they are.
void ReleaseAIProfilingCounters() {
  for (int& id : g_CounterIds) {
    if (!id) continue;
    engine::Profiler().ReleaseCounter(id);
    id = 0;
  }
}

int SectionId(ESection section) { return section >= 0 && section < kSectionCount ? g_SectionIds[section] : 0; }

int CounterId(ECounter counter) { return counter >= 0 && counter < kCounterCount ? g_CounterIds[counter] : 0; }

// The id is looked up once and kept, so the destructor closes the section that was opened here,
// even if registration takes place during the scope.
ProfilingSection::ProfilingSection(ESection section) : id_(SectionId(section)) {
  if (id_) engine::Profiler().OpenSection(id_);
}

ProfilingSection::~ProfilingSection() {
  if (id_) engine::Profiler().CloseSection(id_);
}

}  // namespace ai_shared
