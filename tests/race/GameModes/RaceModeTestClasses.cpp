/*
 * Moves the test racers along the race and writes what happens to one shared log. On a frame a
 * racer turns its speed into distance and passes it to its controller, which counts laps and
 * reports them, and the finish, to the current race mode. The path manager answers from the points
 * the level holds at that moment. The type records of the level-object doubles are defined here as
 * well.
 */
#include "RaceModeTestClasses.h"

#include <cstdio>

#include "platform/engine/level/level.h"
#include "race/AI/TarskPathPoint.h"
#include "race/GameModes/GameModeKelvo.h"

namespace kelvo_test {

// The log is built on first use and shared by the whole process, so entries stay until a caller
// clears the returned vector.
std::vector<std::string>& RaceTestLog() {
  static std::vector<std::string> log;
  return log;
}

// The stamp has four decimals, so a lap at 12.5 starts with "12.5000 "; without a race mode it is
// "-1.0000 ".
void LogRaceEvent(const std::string& text) {
  const GameModeKelvo* mode = CurrentRaceMode();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.4f ", mode ? mode->GetRaceTime() : -1.0f);
  RaceTestLog().push_back(stamp + text);
}

namespace {
std::string RacerLabel(const TestRacer* racer) { return std::string(racer->name.begin(), racer->name.end()); }
}  // namespace

// The share of the whole race, not of the lap: with 2 loops of 100000 units, a distance of 50000
// gives 0.25.
float TestController::GetRaceProgress() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  const int loops = mode ? mode->GetLoopsToFinish() : 1;
  return distance / (static_cast<float>(loops) * lapLength);
}

void TestController::Advance(float units) {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || finished) return;
  const int loops = mode->GetLoopsToFinish();
  distance = std::min(distance + units, static_cast<float>(loops) * lapLength);
  while (!finished && distance >= static_cast<float>(laps + 1) * lapLength) {
    const float progress = GetRaceProgress();
    const float window = static_cast<float>(laps + 1) / static_cast<float>(loops);
    // With 3 loops the first lap counts between about 0.233 and 0.433 of the race: reaching 110000
    // of 300000 (0.367) counts, while a jump to 210000 (0.7) does not.
    if (progress <= window * 0.7f || progress >= window * 1.3f) break;
    ++laps;
    LogRaceEvent("lap " + RacerLabel(owner) + " " + std::to_string(laps));
    // The lap is added before the mode is told, so GetLapCount already includes it during this
    // call.
    mode->OnRacerLap(owner);
    if (laps < loops) continue;
    // Ends the loop and makes later Advance calls return at once, until ResetController clears it.
    finished = true;
    mode->OnRacerFinished(owner, -1.0f);
  }
}

CRTTIGameScript<TestRacer> TestRacer::s_RTTI("TestRacer", 0x7E1001, &NoRTTIFields, &ControlObject::s_RTTI);
CRTTIGameScript<TestStatistics> TestStatistics::s_RTTI("TestStatistics", 0x7E1002, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
CRTTIGameScript<TestPathManager> TestPathManager::s_RTTI("TestPathManager", 0x7E1003, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTIGameScript<TestAIManager> TestAIManager::s_RTTI("TestAIManager", 0x7E1004, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestFeatManager> TestFeatManager::s_RTTI("TestFeatManager", 0x7E1005, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTIGameScript<TestTournament> TestTournament::s_RTTI("TestTournament", 0x7E1008, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
CRTTIGameScript<TestSeriesMemory> TestSeriesMemory::s_RTTI("TestSeriesMemory", 0x7E1009, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

CRTTIGameScript<TestParkingSpot> TestParkingSpot::s_RTTI("TestParkingSpot", 0x7E100A, &NoRTTIFields,
                                                         &ControlObject::s_RTTI);

CRTTIGameScript<TestReplay> TestReplay::s_RTTI("TestReplay", 0x7E100B, &NoRTTIFields, &GameObject::s_RTTI);

void TestRacer::OnCreate() {
  ControlObject::OnCreate();
  RegisterFrameHandler(0x200000);
}

// At speed 500 a frame of 0.02 s advances 10 units; the default speed of 0 keeps a racer standing.
void TestRacer::OnFrame() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !mode->IsRacing() || HasFinished() || speed <= 0.0f) return;
  controller.Advance(speed * GetTimeDelta());
}

void TestRacer::Respawn(int reason, bool, bool) {
  respawns.push_back(reason);
  LogRaceEvent("respawn " + RacerLabel(this) + " " + std::to_string(reason));
}

// Index 2 makes an AI racer named AI2; a negative index makes a non-AI racer and keeps its name.
void TestRacer::SetUpRacer(IGSObject*, int, int, int index) {
  aiIndex = index;
  ai = index >= 0;
  if (ai) name = L"AI" + std::to_wstring(index);
}

// Zero and negative times are stored without a log entry.
void TestRacer::SetFinishTime(float seconds) {
  finishTime = seconds;
  if (seconds > 0.0f) LogRaceEvent("finish " + RacerLabel(this) + " " + std::to_string(seconds));
}

int TestPathManager::GetPathPointCount() const {
  ILevel* level = GetLevel();
  return level ? static_cast<int>(level->GetObjectsOfClass(&TarskPathPoint::s_RTTI).size()) : 0;
}

// The index is a position in the level's own list, fetched anew on every call; one out of range
// gives null.
IGSObject* TestPathManager::GetPathPoint(int index) const {
  ILevel* level = GetLevel();
  if (!level || index < 0) return nullptr;
  const auto points = level->GetObjectsOfClass(&TarskPathPoint::s_RTTI);
  return index < static_cast<int>(points.size()) ? points[static_cast<size_t>(index)] : nullptr;
}

}  // namespace kelvo_test
