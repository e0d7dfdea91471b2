// The engine's own state in a save image (the header's engine-state chunk):
//   int64  the clock in whole microseconds
//   bool   whether a level was saved; then
//   int64  the level's clock in whole microseconds, float its speed, bool
//          whether it stands
//   int    count of the level's file objects alive at the save, and per
//          object: int its place among the file's objects, int its id;
//   int    count of the objects the level made while it loaded (its module's
//          cameras, managers and racers) alive at the save, and per object
//          in the order they were made: int its class id, int its id;
//   int64  the physics frame time not stepped yet (the bits of a double) and
//   int64  the solver's random seed, so the loaded level steps as the saved
//          one would have, and
//   int64  the physics steps taken (the clock of contacts and landings),
//   int64  how many times bindings made their bodies, and then, to the bit:
//   int64  the engine clock, the frame loop's base (double bits) and
//          frames since it, the level clock's two bases (double bits), and
//   int64  the place the scheduler gives its next call.
// Saves written before the made objects, the stepping or the steps were kept
// end before them.
// Ids are handed out as objects are made, so a level loaded afresh numbers its
// objects differently from the one saved. The load gives each file object
// back the id it had, so the object records find them; a file object the save
// does not list was gone when the game saved, and goes again. A made object
// keeps its new id (what holds it by id would lose it) and is matched with
// the saved one it stands for, which the game's save reader takes
// (SGTakeMatchedMadeObjects). It is known by its class and its place among
// the made objects of that class: what the game makes once per process (a
// debug renderer, say) may or may not be among them, and shifts no other
// class. One the save does not list stays for the records to decide about;
// the game may ask for the matches first (SGFindMatchedMadeObjects), moving
// nothing, to remove what the save will not restore before any id moves.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/physics/physics_world.h"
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
  bool hasMadeList = false;
  bool hasStepping = false;
  CPhysicsWorld::SSteppingState stepping;
  // The clocks to the bit and the scheduler's next place (saves before them end earlier).
  bool hasExactClocks = false;
  std::vector<CPhysicsWorld::SRestState> rests;
  // What the game had moved in the last step (saves before it end earlier).
  bool hasMoved = false;
  std::vector<int> moved;
  double engineTime = 0.0;
  CFrameLoop::SClockCount frameClock;
  CLevelMedia::SClockBases levelBases;
  uint64_t nextCallOrder = 0;
  // (class id, place among the made objects of that class) -> id.
  std::map<std::pair<int, int>, int> idOfMadeClassPlace;
};

// Whole microseconds of a clock that ran for longer than any game session.
constexpr int64_t kEngineStateMaxMicros = INT64_C(1) << 52;

double ReadExactTime(ISGChunk* chunk, bool& fits) {
  const double time = std::bit_cast<double>(chunk->ReadInt64());
  fits = fits && std::isfinite(time) && std::fabs(time) < static_cast<double>(kEngineStateMaxMicros) / 1e6;
  return time;
}

bool ReadExactClocks(ISGChunk* chunk, SEngineState& state) {
  bool fits = true;
  state.engineTime = ReadExactTime(chunk, fits);
  state.frameClock.base = ReadExactTime(chunk, fits);
  const int64_t frames = chunk->ReadInt64();
  state.levelBases.level = ReadExactTime(chunk, fits);
  state.levelBases.engine = ReadExactTime(chunk, fits);
  const int64_t order = chunk->ReadInt64();
  state.frameClock.frames = static_cast<uint64_t>(frames);
  state.nextCallOrder = static_cast<uint64_t>(order);
  return fits && frames >= 0 && frames < kEngineStateMaxMicros && order >= 0 && !chunk->Failed();
}

bool ReadRestStates(ISGChunk* chunk, SEngineState& state) {
  const int count = chunk->ReadCount(ESGValue::Int);
  for (int i = 0; i < count && !chunk->Failed(); ++i) {
    CPhysicsWorld::SRestState rest;
    rest.id = chunk->ReadInt();
    rest.asleep = chunk->ReadBool();
    rest.stillSteps = chunk->ReadInt();
    if (rest.id <= 0 || rest.id > CObjectManager::kMaxObjectID || rest.stillSteps < 0 ||
        rest.stillSteps > CPhysicsWorld::kMaxStillSteps) {
      return false;
    }
    state.rests.push_back(rest);
  }
  return !chunk->Failed();
}

bool ReadMovedIds(ISGChunk* chunk, SEngineState& state) {
  const int count = chunk->ReadCount(ESGValue::Int);
  for (int i = 0; i < count && !chunk->Failed(); ++i) {
    const int id = chunk->ReadInt();
    if (id <= 0 || id > CObjectManager::kMaxObjectID) return false;
    state.moved.push_back(id);
  }
  state.hasMoved = true;
  return !chunk->Failed();
}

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
    if (index < 0 || id <= 0 || id > CObjectManager::kMaxObjectID || !ids.insert(id).second || !state.idOfFileIndex.emplace(index, id).second) {
      return false;
    }
  }
  if (chunk->Failed()) return false;
  state.hasMadeList = state.hasLevel && chunk->DataRemaining() > 0;
  const int made = state.hasMadeList ? chunk->ReadCount(ESGValue::Int) : 0;
  std::map<int, int> placesOfClass;
  for (int i = 0; i < made && !chunk->Failed(); ++i) {
    const int classId = chunk->ReadInt();
    const int id = chunk->ReadInt();
    if (id <= 0 || id > CObjectManager::kMaxObjectID || !ids.insert(id).second) return false;
    state.idOfMadeClassPlace[{classId, placesOfClass[classId]++}] = id;
  }
  state.hasStepping = state.hasMadeList && chunk->DataRemaining() > 0;
  if (state.hasStepping) {
    state.stepping.pending = std::bit_cast<double>(chunk->ReadInt64());
    state.stepping.solverSteps = static_cast<uint64_t>(chunk->ReadInt64());
    const bool fits = std::isfinite(state.stepping.pending) && state.stepping.pending >= 0.0 &&
                      state.stepping.pending < CPhysicsWorld::kWholeStep;
    if (!fits) return false;
    // Saves from before the physics clock went with them leave it running on.
    state.stepping.hasSteps = chunk->DataRemaining() > 0;
    if (state.stepping.hasSteps) {
      const int64_t steps = chunk->ReadInt64();
      if (steps < 0 || steps > kEngineStateMaxMicros) return false;
      state.stepping.steps = static_cast<uint64_t>(steps);
      const int64_t made = chunk->ReadInt64();
      if (made < 0 || made > kEngineStateMaxMicros) return false;
      state.stepping.bodiesMade = static_cast<uint64_t>(made);
    }
    state.hasExactClocks = state.stepping.hasSteps && chunk->DataRemaining() > 0;
    if (state.hasExactClocks && !ReadExactClocks(chunk, state)) return false;
    // Saves from before bodies rested have none.
    if (state.hasExactClocks && chunk->DataRemaining() > 0 && !ReadRestStates(chunk, state)) return false;
    // Saves from before then have no list of what had just moved.
    if (state.hasExactClocks && chunk->DataRemaining() > 0 && !ReadMovedIds(chunk, state)) return false;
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

std::vector<IGSObject*> LevelMadeObjects(ILevel* level) {
  std::vector<IGSObject*> objects;
  for (IGSObject* object : level->GetObjects()) {
    if (object->GetLevelMadeIndex() >= 0) objects.push_back(object);
  }
  // A load moves ids about; the order they were made in stays.
  std::sort(objects.begin(), objects.end(),
            [](IGSObject* a, IGSObject* b) { return a->GetLevelMadeIndex() < b->GetLevelMadeIndex(); });
  return objects;
}

// Each made object the save lists, by its class and place: (saved id, object, its own id).
std::vector<std::tuple<int, IGSObject*, int>> MatchMadeObjects(ILevel* level, const SEngineState& state) {
  std::vector<std::tuple<int, IGSObject*, int>> matched;
  std::map<int, int> placesOfClass;
  for (IGSObject* object : state.hasMadeList ? LevelMadeObjects(level) : std::vector<IGSObject*>{}) {
    const int classId = object->GetRTTI()->GetClassId();
    auto it = state.idOfMadeClassPlace.find({classId, placesOfClass[classId]++});
    if (it != state.idOfMadeClassPlace.end()) matched.emplace_back(it->second, object, object->GetID());
  }
  return matched;
}

std::vector<std::pair<int, IGSObject*>> RestoreLevelObjectIds(ILevel* level, const SEngineState& state) {
  CObjectManager& manager = engine::ObjectManager();
  std::vector<IGSObject*> gone;
  for (IGSObject* object : LevelFileObjects(level)) {
    auto it = state.idOfFileIndex.find(object->GetLevelFileIndex());
    if (it == state.idOfFileIndex.end()) {
      gone.push_back(object);
    } else {
      manager.MoveToID(object, it->second);
    }
  }
  // Matched now, before a deleted file object takes a made one with it.
  const std::vector<std::tuple<int, IGSObject*, int>> matched = MatchMadeObjects(level, state);
  for (IGSObject* object : gone) {
    // Deleting one object may take others with it.
    if (manager.FindObjectByID(object->GetID()) == object) manager.DeleteObject(object);
  }
  std::vector<std::pair<int, IGSObject*>> live;
  for (const auto& [savedId, object, ownId] : matched) {
    if (manager.FindObjectByID(ownId) == object) live.emplace_back(savedId, object);
  }
  return live;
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
  const std::vector<IGSObject*> made = LevelMadeObjects(level);
  chunk->WriteInt(static_cast<int32_t>(made.size()));
  for (IGSObject* object : made) {
    chunk->WriteInt(object->GetRTTI()->GetClassId());
    chunk->WriteInt(object->GetID());
  }
  const CPhysicsWorld::SSteppingState stepping = engine::PhysicsWorld().GetSteppingState();
  chunk->WriteInt64(std::bit_cast<int64_t>(stepping.pending));
  chunk->WriteInt64(static_cast<int64_t>(stepping.solverSteps));
  chunk->WriteInt64(static_cast<int64_t>(stepping.steps));
  chunk->WriteInt64(static_cast<int64_t>(stepping.bodiesMade));
  const CFrameLoop::SClockCount frameClock = engine::FrameLoop().GetClockCount();
  const CLevelMedia::SClockBases bases = level->GetLevelClockBases();
  chunk->WriteInt64(std::bit_cast<int64_t>(time_));
  chunk->WriteInt64(std::bit_cast<int64_t>(frameClock.base));
  chunk->WriteInt64(static_cast<int64_t>(frameClock.frames));
  chunk->WriteInt64(std::bit_cast<int64_t>(bases.level));
  chunk->WriteInt64(std::bit_cast<int64_t>(bases.engine));
  chunk->WriteInt64(static_cast<int64_t>(engine::Scheduler().GetNextOrder()));
  const std::vector<CPhysicsWorld::SRestState> rests = engine::PhysicsWorld().GetRestStates();
  chunk->WriteInt(static_cast<int32_t>(rests.size()));
  for (const CPhysicsWorld::SRestState& rest : rests) {
    chunk->WriteInt(rest.id);
    chunk->WriteBool(rest.asleep);
    chunk->WriteInt(rest.stillSteps);
  }
  const std::vector<int> moved = engine::PhysicsWorld().GetMovedIds();
  chunk->WriteInt(static_cast<int32_t>(moved.size()));
  for (int id : moved) chunk->WriteInt(id);
}

std::vector<std::pair<int, IGSObject*>> CTools::SGTakeMatchedMadeObjects() {
  return std::exchange(matchedMadeObjects_, {});
}

bool CTools::SGFindMatchedMadeObjects(ISGChunk* chunk, ILevel* level, std::vector<IGSObject*>& found) {
  SEngineState state;
  found.clear();
  if (!ReadEngineState(chunk, state)) return false;
  if (!level || !state.hasLevel) return true;
  for (const auto& [savedId, object, ownId] : MatchMadeObjects(level, state)) found.push_back(object);
  return true;
}

bool CTools::SGCheckEngineState(ISGChunk* chunk) {
  SEngineState state;
  return ReadEngineState(chunk, state);
}

bool CTools::SGLoadEngineState(ISGChunk* chunk, ILevel* level) { return LoadEngineState(chunk, level, false); }

bool CTools::SGLoadEngineStateKeepingClocks(ISGChunk* chunk, ILevel* level) {
  return LoadEngineState(chunk, level, true);
}

bool CTools::LoadEngineState(ISGChunk* chunk, ILevel* level, bool keepClocks) {
  SEngineState state;
  if (!ReadEngineState(chunk, state)) return false;
  if (!keepClocks) time_ = static_cast<double>(state.clockMicros) / 1e6;
  if (!level || !state.hasLevel) return true;
  if (!keepClocks) {
    level->RestoreLevelClock(static_cast<double>(state.levelClockMicros) / 1e6, state.levelClockScale,
                             state.levelClockStopped);
  }
  matchedMadeObjects_ = RestoreLevelObjectIds(level, state);
  // The physics owes the time between its last step and the clock: with the
  // clock kept, so is what it owes.
  if (state.hasStepping && !keepClocks) engine::PhysicsWorld().SetSteppingState(state.stepping);
  engine::PhysicsWorld().SetPendingRestStates(std::move(state.rests));
  if (state.hasMoved) engine::PhysicsWorld().SetPendingMovedIds(std::move(state.moved));
  if (state.hasExactClocks) {
    // Calls scheduled after the save keep their places after the load.
    engine::Scheduler().SetNextOrderAtLeast(state.nextCallOrder);
    if (keepClocks) return true;
    time_ = state.engineTime;
    // The frame loop counts on from the saved base when its count gives the
    // saved time (a run at another frame step starts a new base).
    CFrameLoop& loop = engine::FrameLoop();
    const double counted = state.frameClock.base + static_cast<double>(state.frameClock.frames) * loop.GetStep();
    if (counted == state.engineTime) loop.SetClockCount(state.frameClock);
    level->SetLevelClockBases(state.levelBases);
  }
  return true;
}
