// The engine's own state in a save image (the header's engine-state chunk):
//   int64  the clock in whole microseconds
//   bool   whether a level was saved; then
//   int64  the level's clock in whole microseconds, float its speed, bool
//          whether it stands
//   int    count of the level's file objects alive at the save, and per
//          object: int its place among the file's objects, int its id.
// Ids are handed out as objects are made, so a level loaded afresh numbers its
// file objects differently from the one saved; the load gives each of them
// back the id it had, so the object records find them. A file object the save
// does not list was gone when the game saved, and goes again.

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace {

struct SEngineState {
  int64_t clockMicros = 0;
  bool hasLevel = false;
  int64_t levelClockMicros = 0;
  float levelClockScale = 1.0f;
  bool levelClockStopped = false;
  std::map<int, int> idOfFileIndex;
};

// Whole microseconds of a clock that ran for longer than any game session.
constexpr int64_t kEngineStateMaxMicros = INT64_C(1) << 52;

bool ReadEngineState(ISGChunk* chunk, SEngineState& state) {
  if (!chunk) return false;
  state.clockMicros = chunk->ReadInt64();
  state.hasLevel = chunk->ReadBool();
  if (state.hasLevel) {
    state.levelClockMicros = chunk->ReadInt64();
    state.levelClockScale = chunk->ReadFloat();
    state.levelClockStopped = chunk->ReadBool();
    const bool clockFits = state.levelClockMicros > -kEngineStateMaxMicros &&
                           state.levelClockMicros < kEngineStateMaxMicros && std::isfinite(state.levelClockScale) &&
                           state.levelClockScale >= 0.0f;
    if (!clockFits) return false;
  }
  const int count = state.hasLevel ? chunk->ReadCount(ESGValue::Int) : 0;
  std::set<int> ids;
  for (int i = 0; i < count && !chunk->Failed(); ++i) {
    const int index = chunk->ReadInt();
    const int id = chunk->ReadInt();
    // Each place and each id once: two objects cannot share either.
    if (index < 0 || id <= 0 || !ids.insert(id).second || !state.idOfFileIndex.emplace(index, id).second) {
      return false;
    }
  }
  if (chunk->Failed()) return false;
  return state.clockMicros > -kEngineStateMaxMicros && state.clockMicros < kEngineStateMaxMicros;
}

std::vector<IGSObject*> LevelFileObjects(ILevel* level) {
  std::vector<IGSObject*> objects;
  for (IGSObject* object : level->GetObjects()) {
    if ((object->GetGSOFlags() & kGSOFlagLevelLoad) != 0 && object->GetLevelFileIndex() >= 0) objects.push_back(object);
  }
  return objects;
}

void RestoreFileObjectIds(ILevel* level, const std::map<int, int>& idOfFileIndex) {
  CObjectManager& manager = engine::ObjectManager();
  std::vector<IGSObject*> gone;
  for (IGSObject* object : LevelFileObjects(level)) {
    auto it = idOfFileIndex.find(object->GetLevelFileIndex());
    if (it == idOfFileIndex.end()) {
      gone.push_back(object);
    } else {
      manager.MoveToID(object, it->second);
    }
  }
  for (IGSObject* object : gone) {
    // Deleting one object may take others with it.
    if (manager.FindObjectByID(object->GetID()) == object) manager.DeleteObject(object);
  }
}

}  // namespace

void CTools::SGSaveEngineState(ISGChunk* chunk, ILevel* level) {
  if (!chunk) return;
  chunk->WriteInt64(std::llround(time_ * 1e6));
  chunk->WriteBool(level != nullptr);
  if (!level) return;
  chunk->WriteInt64(std::llround(level->GetLevelTime() * 1e6));
  chunk->WriteFloat(static_cast<float>(level->GetLevelClockScale()));
  chunk->WriteBool(level->IsTimerStopped());
  const std::vector<IGSObject*> objects = LevelFileObjects(level);
  chunk->WriteInt(static_cast<int32_t>(objects.size()));
  for (IGSObject* object : objects) {
    chunk->WriteInt(object->GetLevelFileIndex());
    chunk->WriteInt(object->GetID());
  }
}

bool CTools::SGCheckEngineState(ISGChunk* chunk) {
  SEngineState state;
  return ReadEngineState(chunk, state);
}

bool CTools::SGLoadEngineState(ISGChunk* chunk, ILevel* level) {
  SEngineState state;
  if (!ReadEngineState(chunk, state)) return false;
  time_ = static_cast<double>(state.clockMicros) / 1e6;
  if (!level || !state.hasLevel) return true;
  level->RestoreLevelClock(static_cast<double>(state.levelClockMicros) / 1e6, state.levelClockScale,
                           state.levelClockStopped);
  RestoreFileObjectIds(level, state.idOfFileIndex);
  return true;
}
