#pragma once
// What all AI of a level share: when a grenade last flew, when an AI last
// went for a fight node or engaged, the last time each kind of event was
// aimed at the player or at an AI of a side, how many AI live and how many
// copies spawners made. The single-player module resets it when it is
// created and carries it through its save; the AI's profiler sections are
// registered with it and their counters released when the module goes.

#include <cstdint>

class IGSObject;
class ISGChunk;

struct SAISharedState {
  float LastFightNodeTime = -100.0f;
  float LastGrenadeTime = -100.0f;
  float ReservedTime1 = -100.0f;
  float ReservedTime2 = -100.0f;
  float ReservedTime3 = -100.0f;
  int32_t LiveAICount = 0;
  int32_t SpawnedCopies = 0;
  int32_t ClonedAIs = 0;
  float LastHostileEventTime = -100.0f;
  // By event type: 1, 3, 4, then every other type.
  float PlayerEventTimes[4] = {-100.0f, -100.0f, -100.0f, -100.0f};
  float SideEventTimesOther[4] = {-100.0f, -100.0f, -100.0f, -100.0f};
  float SideEventTimesPro[4] = {-100.0f, -100.0f, -100.0f, -100.0f};
  float LastDamageTime = -100.0f;
};

namespace ai_shared {

SAISharedState& State();
// Every field but the second reserved time back to its start; the spawn
// colour presets are emptied too.
void ResetSharedAIState();
void SetPlayerEventTime(int type, float time);
// Side 1 is the player's; side 3 the others; any other side keeps nothing.
void SetSideEventTime(int type, int side, float time);
// -100 for a target that is neither the player nor an AI.
float GetEventTime(int type, IGSObject* target);
void WriteSharedAIState(ISGChunk& out);
void ReadSharedAIState(ISGChunk& in);

// The AI profiling sections, in the order they register.
enum ESection : int {
  kRequestEvent,
  kGettingBestScenario,
  kPrepareScenario,
  kCheckGeneratorsCnds,
  kOnTaskUpdate,
  kAICalculation,
  kUpdateTrackingDir,
  kStopAnimCalculations,
  kCollisionAvoiding,
  kAITraces,
  kObjectsMessage,
  kPainMessage,
  kRecognition,
  kFindPath,
  kFindNodesNeighbours,
  kSectionCount
};
enum ECounter : int { kActiveAIs, kDeadVisibleAIs, kCounterCount };
constexpr const char* kProfilingGroup = "AI Profiling";

void RegisterAIProfiling();
void ReleaseAIProfilingCounters();
// 0 until registered.
int SectionId(ESection section);
int CounterId(ECounter counter);

// Opens the section for its scope; nothing before the sections register.
class ProfilingSection {
 public:
  explicit ProfilingSection(ESection section);
  ~ProfilingSection();
  ProfilingSection(const ProfilingSection&) = delete;
  ProfilingSection& operator=(const ProfilingSection&) = delete;

 private:
  int id_;
};

}  // namespace ai_shared
