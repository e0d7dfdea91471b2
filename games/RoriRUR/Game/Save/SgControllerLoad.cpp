// The loading half of the save-game controller.

#include <algorithm>
#include <memory>
#include <set>

#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace {

using SgLoadChunkPtr = std::unique_ptr<ISGChunk>;

// Opens the root over the image and checks its leading flag, magic and version.
int SgOpenImage(const SgMemory& image, SgLoadChunkPtr& root) {
  root.reset(g_pTools->SGOpenRootChunk(image.GetLength(), image.bytes.data()));
  if (!root) return SgResult::kBadHeader;
  const bool flag = root->ReadBool();
  const int32_t magic = root->ReadInt();
  const int32_t version = root->ReadInt();
  if (root->Failed() || flag || magic != kSgMagic || version != kSgVersion) return SgResult::kBadHeader;
  return SgResult::kOk;
}

SgLoadChunkPtr SgOpenNext(ISGChunk* parent) { return SgLoadChunkPtr(g_pTools->SGOpenChunk(parent)); }

// Skips the next sub-chunk, which must carry the id.
bool SgSkipChunk(ISGChunk* parent, int id) {
  SgLoadChunkPtr chunk = SgOpenNext(parent);
  if (!chunk || chunk->GetID() != id) return false;
  chunk->SkipToEnd();
  return true;
}

CRTTI* SgFindClass(int classId) { return g_pClassLookup ? g_pClassLookup->FindClass(classId) : nullptr; }

// Opens the root and moves past the header: the records and tables follow.
int SgOpenBody(const SgMemory& image, SgLoadChunkPtr& root) {
  if (const int result = SgOpenImage(image, root)) return result;
  return SgSkipChunk(root.get(), SgChunk::kHeader) ? SgResult::kOk : SgResult::kBrokenChunks;
}

}  // namespace

int SgController::ReadHeader(const SgMemory& image, ISgPreObject* preObject, SgLevelInfo* info,
                             EngineStateUse engineState) {
  SgLoadChunkPtr root;
  if (const int result = SgOpenImage(image, root)) return result;
  SgLoadChunkPtr header = SgOpenNext(root.get());
  if (!header || header->GetID() != SgChunk::kHeader) return SgResult::kBrokenChunks;
  {
    SgLoadChunkPtr levelInfo = SgOpenNext(header.get());
    if (!levelInfo || levelInfo->GetID() != SgChunk::kLevelInfo) return SgResult::kBrokenChunks;
    SgLevelInfo read;
    read.saveVersion = levelInfo->ReadInt64();
    read.levelTime = levelInfo->ReadFloat();
    read.nextIDValue = levelInfo->ReadInt();
    read.carryOver = levelInfo->ReadBool();
    if (levelInfo->Failed()) return SgResult::kBrokenChunks;
    if (info) *info = read;
  }
  {
    FileChunk pre(g_pTools->SGOpenChunk(header.get()));
    if (pre.GetID() != SgChunk::kPreObject) return preObject ? SgResult::kPreObject : SgResult::kBrokenChunks;
    if (preObject && (!pre.GetChunk()->ReadBool() || !preObject->Load(&pre))) return SgResult::kPreObject;
  }
  SgLoadChunkPtr state = SgOpenNext(header.get());
  if (!state || state->GetID() != SgChunk::kEngineState) return SgResult::kBrokenChunks;
  if (engineState == EngineStateUse::kCheck && !g_pTools->SGCheckEngineState(state.get())) {
    return SgResult::kBrokenChunks;
  }
  if (engineState == EngineStateUse::kLoad && !g_pTools->SGLoadEngineState(state.get(), level)) {
    return SgResult::kBrokenChunks;
  }
  if (engineState == EngineStateUse::kLoadKeepingClocks &&
      !g_pTools->SGLoadEngineStateKeepingClocks(state.get(), level)) {
    return SgResult::kBrokenChunks;
  }
  if (engineState == EngineStateUse::kMatch && !g_pTools->SGFindMatchedMadeObjects(state.get(), level, matchedMade)) {
    return SgResult::kBrokenChunks;
  }
  return SgResult::kOk;
}

int SgController::CheckHeader(const SgMemory& image, ILevel* loadLevel, bool wantCarryOver) {
  SgLevelInfo info;
  // Carry-over loads leave the engine state alone, so only a normal load needs it sound.
  const EngineStateUse engineState = wantCarryOver ? EngineStateUse::kSkip : EngineStateUse::kCheck;
  if (const int result = ReadHeader(image, nullptr, &info, engineState)) return result;
  if (info.carryOver != wantCarryOver) return SgResult::kCarryOverMismatch;
  if (info.saveVersion != loadLevel->GetSaveVersion()) return SgResult::kVersionMismatch;
  return SgResult::kOk;
}

int SgController::LoadGame(const char* name, SgMemory* image, ILevel* loadLevel, bool carryOverMode, bool saveFirst) {
  if (!loadLevel) return SgResult::kNoLevel;
  if (!g_pTools) return SgResult::kReadFailed;
  StampTime();
  loadTimeStamp = timeStamp;
  SgMemory localImage;
  SgMemory& source = image ? *image : localImage;
  ISaveManager* manager = GetSaveManager();
  if (source.IsEmpty() && LoadSaveToMemory(source, name) != SgResult::kOk) {
    if (manager) manager->EndLoad();
    return SgResult::kReadFailed;
  }
  // A foreign or damaged save is refused before anything in the level changes.
  int result = CheckHeader(source, loadLevel, carryOverMode);
  // The level as it stood, when it is a level played on (save first): a load
  // resets it before it reads the records, and should one of them turn out
  // damaged, the level goes back to this.
  SgMemory snapshot;
  if (result == SgResult::kOk && !carryOverMode && saveFirst) result = SaveToWorkBuffer(loadLevel, &snapshot);
  if (result != SgResult::kOk) {
    if (manager) manager->EndLoad();
    return result;
  }
  const bool canRollBack = !snapshot.IsEmpty();
  state = kLoading;
  carryOver = carryOverMode;
  level = loadLevel;
  result = RunLoad(source);
  EndLoad();
  if (result != SgResult::kOk && canRollBack) RollBack(loadLevel, snapshot);
  if (manager) manager->EndLoad();
  return result;
}

int SgController::RestoreLevelState(SgMemory* image, ILevel* loadLevel) {
  if (!image || image->IsEmpty()) return SgResult::kReadFailed;
  keepingClocks = true;
  const int result = LoadGame("", image, loadLevel, false, false);
  keepingClocks = false;
  restoreTimeShift = 0.0f;
  return result;
}

void SgController::RollBack(ILevel* loadLevel, const SgMemory& snapshot) {
  state = kLoading;
  carryOver = false;
  level = loadLevel;
  RunLoad(snapshot);
  EndLoad();
}

int SgController::RunLoad(const SgMemory& image) {
  // The tables are read before the level is reset, so a broken table leaves it alone too.
  if (const int result = ReadTables(image)) return result;
  if (!carryOver) PrepareLevel();
  if (!carryOver) {
    if (const int result = DeleteUnclaimedObjects(image)) return result;
  }
  SgLevelInfo info;
  const EngineStateUse engineState = carryOver       ? EngineStateUse::kSkip
                                    : keepingClocks ? EngineStateUse::kLoadKeepingClocks
                                                    : EngineStateUse::kLoad;
  if (const int result = ReadHeader(image, nullptr, &info, engineState)) return result;
  restoreTimeShift = keepingClocks ? static_cast<float>(level->GetTime()) - info.levelTime : 0.0f;
  if (level->GetNextIDValue() < info.nextIDValue) level->SetNextIDValue(info.nextIDValue);
  IndexLevelObjects();
  // A record may hold an object by its bare id (an AI's data does): made as
  // the game ran (the race's quads), it kept the id this process gave it,
  // and its saved id may now be another object's.
  if (!carryOver) engine::savechunks::SetObjectRefReader(&SgController::ReadSavedObjectRef);
  if (const int result = CreateObjects()) return result;
  if (const int result = LoadRecords(image, false)) return result;
  if (const int result = LoadRecords(image, true)) return result;
  FinishLoad();
  // Drawn on from where the saved game stood, not from what loading the
  // level afresh drew.
  if (!carryOver && loadedRandomState) rnd::SetState(*loadedRandomState);
  if (!carryOver && loadedRuntimeRandState) RuntimeSRand(*loadedRuntimeRandState);
  if (!carryOver && loadedRaceRandomState) RaceRandom() = RandomStream(*loadedRaceRandomState);
  return SgResult::kOk;
}

void SgController::PrepareLevel() {
  level->ResetForLoad();
  // No interaction outlives the state it was made in.
  for (IGSObject* object : level->GetObjects()) {
    if (auto* placed = dynamic_cast<ControlObject*>(object)) placed->UnregisterInInteractionMap();
  }
  // Effects belong to the moment that made them; the save's objects make their own again.
  if (IFXManager* effects = level->GetFXManager()) effects->Clear();
}

// What the level made or spawned that the save will not stand for goes
// before any id moves to a saved object: an object holds what it made by id
// (a racer its wheels and sounds), and deleted once that id was given to a
// saved object, it would take the saved one with it. Kept: what the level
// file placed, what the engine matches with the save's made objects, and
// an object already holding a saved id with the saved object's class.
int SgController::DeleteUnclaimedObjects(const SgMemory& image) {
  if (const int result = ReadHeader(image, nullptr, nullptr, EngineStateUse::kMatch)) return result;
  std::set<const IGSObject*> kept(matchedMade.begin(), matchedMade.end());
  matchedMade.clear();
  for (const ObjectEntry& entry : objectTable) {
    IGSObject* holder = g_pObjectManager ? g_pObjectManager->FindObjectByID(entry.id) : nullptr;
    if (holder && holder->GetRTTI() == entry.record) kept.insert(holder);
  }
  std::vector<std::pair<int, IGSObject*>> unclaimed;
  for (GameObject* object : SgLevelGameObjects(level)) {
    const bool placed = (object->GetGSOFlags() & kGSOFlagLevelLoad) != 0;
    if (static_cast<IGSObject*>(object) == level || placed || !object->HasMarks(SaveMarks::kSaveable)) continue;
    if (kept.count(object) == 0) unclaimed.emplace_back(object->GetID(), object);
  }
  deletingStale = true;
  for (const auto& [id, object] : unclaimed) {
    if (IsLive(id, object)) DeleteGameObject(object);
  }
  deletingStale = false;
  return SgResult::kOk;
}

void SgController::IndexLevelObjects() {
  idIndex.clear();
  for (IGSObject* object : level->GetObjects()) idIndex[object->GetID()] = {object, object->GetID()};
  const std::vector<std::pair<int, IGSObject*>> matched = g_pTools->SGTakeMatchedMadeObjects();
  if (carryOver) return;
  for (const auto& [savedId, object] : matched) {
    auto own = idIndex.find(object->GetID());
    if (own != idIndex.end() && own->second.object == object) idIndex.erase(own);
  }
  for (const auto& [savedId, object] : matched) idIndex[savedId] = {object, object->GetID()};
}

int SgController::ReadTables(const SgMemory& image) {
  SgLoadChunkPtr root;
  if (const int result = SgOpenBody(image, root)) return result;
  while (root->DataRemaining() > 0) {
    SgLoadChunkPtr chunk = SgOpenNext(root.get());
    if (!chunk) return SgResult::kBrokenChunks;
    const int id = chunk->GetID();
    if (id == SgChunk::kObjectRecord || id == SgChunk::kPlainRecord) continue;
    if (id != SgChunk::kTables) return SgResult::kBrokenChunks;
    if (const int result = ReadObjectTable(chunk.get())) return result;
    if (const int result = ReadPlainTable(chunk.get())) return result;
    if (chunk->DataRemaining() > 0) {
      const uint64_t stream = static_cast<uint64_t>(chunk->ReadInt64());
      if (chunk->Failed()) return SgResult::kBrokenChunks;
      loadedRandomState = stream & rnd::kMask;
    }
    if (chunk->DataRemaining() > 0) {
      const auto runtime = static_cast<uint32_t>(chunk->ReadInt());
      if (chunk->Failed()) return SgResult::kBrokenChunks;
      loadedRuntimeRandState = runtime;
    }
    if (chunk->DataRemaining() > 0) {
      const uint64_t race = static_cast<uint64_t>(chunk->ReadInt64());
      if (chunk->Failed()) return SgResult::kBrokenChunks;
      loadedRaceRandomState = race & rnd::kMask;
    }
    return SgResult::kOk;
  }
  return SgResult::kBrokenChunks;
}

int SgController::ReadObjectTable(ISGChunk* tables) {
  SgLoadChunkPtr objects = SgOpenNext(tables);
  if (!objects || objects->GetID() != SgChunk::kObjectRecord) return SgResult::kObjectTable;
  // Each entry holds at least two ints; a count the chunk cannot hold is refused.
  const int count = objects->ReadCount(ESGValue::Int);
  if (objects->Failed()) return SgResult::kObjectTable;
  objectTable.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int id = objects->ReadInt();
    const int classId = objects->ReadInt();
    std::string name = carryOver ? objects->ReadString() : std::string();
    if (objects->Failed()) return SgResult::kObjectTable;
    // Lookups search by id: the table must ascend.
    if (!objectTable.empty() && objectTable.back().id >= id) return SgResult::kObjectTable;
    objectTable.push_back({id, nullptr, SgFindClass(classId), std::move(name)});
  }
  return SgResult::kOk;
}

int SgController::ReadPlainTable(ISGChunk* tables) {
  SgLoadChunkPtr plains = SgOpenNext(tables);
  if (!plains || plains->GetID() != SgChunk::kPlainRecord) return SgResult::kPlainTable;
  const int count = plains->ReadCount(ESGValue::Int);
  if (plains->Failed()) return SgResult::kPlainTable;
  plainTable.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int classId = plains->ReadInt();
    if (plains->Failed()) return SgResult::kPlainTable;
    plainTable.push_back({nullptr, SgFindClass(classId)});
  }
  return SgResult::kOk;
}

int SgController::CreateObjects() {
  if (const int result = CreateTableObjects()) return result;
  return CreatePlainObjects();
}

int SgController::CreateTableObjects() {
  for (ObjectEntry& entry : objectTable) {
    IGSObject* object = LoadGameObjectCreate(entry.id, entry.record, entry.name, true);
    if (!object || !dynamic_cast<ISaveGame*>(object)) return SgResult::kObjectTable;
    entry.object = object;
    entry.liveId = object->GetID();
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
      gameObject->SetMarks(SaveMarks::kSaveable | SaveMarks::kRestored);
    }
  }
  return SgResult::kOk;
}

int SgController::CreatePlainObjects() {
  for (PlainEntry& entry : plainTable) {
    CRTTIObject* made = entry.record ? entry.record->CreateNativeInstance() : nullptr;
    auto* object = dynamic_cast<ISaveGame*>(made);
    if (!object) {
      delete made;
      return SgResult::kPlainTable;
    }
    entry.object = object;
    entry.unclaimed = true;
  }
  return SgResult::kOk;
}

const SgController::ObjectEntry* SgController::FindEntry(int id) const {
  auto it = std::lower_bound(objectTable.begin(), objectTable.end(), id,
                             [](const ObjectEntry& entry, int value) { return entry.id < value; });
  return it != objectTable.end() && it->id == id ? &*it : nullptr;
}

IGSObject* SgController::LiveEntryObject(const ObjectEntry& entry) const {
  return entry.object && IsLive(entry.liveId, entry.object) ? entry.object : nullptr;
}

int SgController::LoadRecords(const SgMemory& image, bool objectSweep) {
  SgLoadChunkPtr root;
  if (const int result = SgOpenBody(image, root)) return result;
  while (root->DataRemaining() > 0) {
    FileChunk record(g_pTools->SGOpenChunk(root.get()));
    const int id = record.GetID();
    if (id == SgChunk::kTables) return SgResult::kOk;
    if (id != SgChunk::kObjectRecord && id != SgChunk::kPlainRecord) return SgResult::kBrokenChunks;
    if ((id == SgChunk::kObjectRecord) != objectSweep) continue;
    if (const int result = LoadRecord(record, objectSweep)) return result;
  }
  return SgResult::kBrokenChunks;
}

int SgController::LoadRecord(FileChunk& record, bool objectSweep) {
  ISGChunk* chunk = record.GetChunk();
  const int value = chunk->ReadInt();
  if (chunk->Failed()) return SgResult::kBrokenChunks;
  ISaveGame* target = nullptr;
  if (objectSweep) {
    const ObjectEntry* entry = FindEntry(value);
    if (!entry || !entry->object) return SgResult::kUnknownRecord;
    target = dynamic_cast<ISaveGame*>(LiveEntryObject(*entry));
    // An object an earlier record took with it has no state left to take.
    if (!target) {
      chunk->SkipToEnd();
      return SgResult::kOk;
    }
  } else {
    if (static_cast<uint32_t>(value) >= plainTable.size() || !plainTable[static_cast<size_t>(value)].object) {
      return SgResult::kBadPlainRecord;
    }
    target = plainTable[static_cast<size_t>(value)].object;
  }
  recordFailed = false;
  target->Load(&record);
  // A record its object could not read in full leaves the load unsound.
  if (chunk->Failed() || recordFailed) return SgResult::kBrokenChunks;
  chunk->SkipToEnd();
  return SgResult::kOk;
}

ISaveGame* SgController::LoadObjectRef(ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (state != kLoading || !chunk) return nullptr;
  if (!chunk->ReadBool()) {
    const int index = chunk->ReadInt();
    if (chunk->Failed() || index < 0 || static_cast<size_t>(index) >= plainTable.size()) return nullptr;
    PlainEntry& entry = plainTable[static_cast<size_t>(index)];
    entry.unclaimed = false;
    return entry.object;
  }
  const int id = chunk->ReadInt();
  const int classId = chunk->ReadInt();
  if (chunk->Failed()) return nullptr;
  if (const ObjectEntry* entry = FindEntry(id)) return dynamic_cast<ISaveGame*>(LiveEntryObject(*entry));
  return dynamic_cast<ISaveGame*>(LoadGameObjectCreate(id, SgFindClass(classId), std::string(), false));
}

bool SgController::IsLive(int id, const IGSObject* object) const {
  return g_pObjectManager && g_pObjectManager->FindObjectByID(id) == object;
}

IGSObject* SgController::ReadSavedObjectRef(int savedId) {
  SgController& self = GetInstance();
  if (self.state == kLoading) {
    auto it = self.idIndex.find(savedId);
    // Gone by now: nothing else took its place.
    if (it != self.idIndex.end()) return self.IsLive(it->second.liveId, it->second.object) ? it->second.object : nullptr;
  }
  return g_pObjectManager ? g_pObjectManager->FindObjectByID(savedId) : nullptr;
}

IGSObject* SgController::FindHolder(int id) {
  if (idIndex.empty()) {
    IGSObject* holder = level->GetObjectByID(id);
    return holder == level ? nullptr : holder;
  }
  auto it = idIndex.find(id);
  if (it == idIndex.end()) return nullptr;
  if (!IsLive(it->second.liveId, it->second.object)) {
    idIndex.erase(it);
    return nullptr;
  }
  return it->second.object;
}

IGSObject* SgController::CreateInLevel(CRTTI* record, int id) {
  // A made object keeps its new id, which may be one the saving run gave to
  // what it made later in play (a blast's pieces): the saved object takes its
  // own id back and the made one moves on, found by its new one.
  // The level itself stands in the save as id 0, so the id the loading
  // process gave it may be one a saved object needs: it moves on too.
  IGSObject* occupant = id > 0 && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr;
  if (occupant) {
    occupant->AssignNewID();
    for (auto& [savedId, held] : idIndex) {
      if (held.object == occupant) held.liveId = occupant->GetID();
    }
    for (ObjectEntry& entry : objectTable) {
      if (entry.object == occupant) entry.liveId = occupant->GetID();
    }
  }
  IGSObject* created = id > 0 ? level->CreateObjectWithID(record, id, true, nullptr)
                              : level->CreateObject(record, true, nullptr);
  if (created && id > 0) idIndex[id] = {created, created->GetID()};
  return created;
}

IGSObject* SgController::LoadGameObjectCreate(int id, CRTTI* record, const std::string& name, bool fromTable) {
  if (!record || !level) return nullptr;
  if (id == 0) return level;
  if (carryOver) {
    if (!fromTable) return nullptr;
    for (GameObject* object : SgLevelGameObjects(level)) {
      if (!name.empty() && static_cast<IGSObject*>(object) != level && name == object->GetName() && object->GetRTTI() == record) return object;
    }
    return CreateInLevel(record, 0);
  }
  IGSObject* holder = FindHolder(id);
  const auto moveAside = [this, id](IGSObject* object) {
    object->AssignNewID();
    idIndex.erase(id);
    idIndex[object->GetID()] = {object, object->GetID()};
  };
  // An engine object never keeps a game object's saved id.
  if (holder && !dynamic_cast<GameObject*>(holder)) {
    moveAside(holder);
    holder = nullptr;
  }
  if (!fromTable) return holder && holder->GetRTTI() == record ? holder : nullptr;
  if (holder && holder->GetRTTI() == record) return holder;
  if (holder) {
    if (holder->GetGSOFlags() & kGSOFlagLevelLoad) return nullptr;
    moveAside(holder);
  }
  IGSObject* created = CreateInLevel(record, id);
  if (!created) idIndex.erase(id);
  return created;
}

void SgController::FinishLoad() {
  if (carryOver) {
    // Carried objects arrive without the partners their interactions named.
    for (GameObject* object : SgLevelGameObjects(level)) {
      auto* placed = dynamic_cast<ControlObject*>(object);
      if (placed && object->HasMarks(SaveMarks::kLoaded)) placed->ResetInInteractionMap();
    }
  } else {
    for (GameObject* object : SgLevelGameObjects(level)) {
      if (object->HasMarks(SaveMarks::kSaveable) && !object->HasMarks(SaveMarks::kRestored) &&
          (object->GetGSOFlags() & kGSOFlagLevelLoad) == 0 && static_cast<IGSObject*>(object) != level) {
        staleList.emplace_back(object->GetID(), object);
      }
    }
  }
  deletingStale = true;
  for (const auto& [id, object] : staleList) {
    if (IsLive(id, object)) DeleteGameObject(object);
  }
  deletingStale = false;
  staleList.clear();
  for (PlainEntry& entry : plainTable) {
    if (!entry.unclaimed) entry.object->PostLoad();
  }
  for (const ObjectEntry& entry : objectTable) {
    if (carryOver && entry.id == 0) continue;
    if (auto* object = dynamic_cast<ISaveGame*>(LiveEntryObject(entry))) object->PostLoad();
  }
}

void SgController::EndLoad() {
  engine::savechunks::SetObjectRefReader(nullptr);
  idIndex.clear();
  for (GameObject* object : SgLevelGameObjects(level)) object->ClearMarks(SaveMarks::kRestored | SaveMarks::kLoaded);
  // Plain objects no reference claimed have no owner but this load.
  for (PlainEntry& entry : plainTable) {
    if (entry.unclaimed) delete entry.object;
  }
  objectTable.clear();
  plainTable.clear();
  staleList.clear();
  loadedRandomState.reset();
  loadedRuntimeRandState.reset();
  loadedRaceRandomState.reset();
  state = kIdle;
  carryOver = false;
  level = nullptr;
}

void SgNoteChunkClosed(const ISGChunk* chunk) {
  if (chunk && chunk->Failed()) SgController::GetInstance().NoteRecordFailure();
}

int SgController::ReadSaveHeader(SgMemory* image, const char* name, ISgPreObject* preObject, SgLevelInfo* info) {
  if (!g_pTools) return SgResult::kReadFailed;
  SgMemory localImage;
  SgMemory& source = image ? *image : localImage;
  ISaveManager* manager = GetSaveManager();
  if (source.IsEmpty()) {
    const uint8_t* bytes = nullptr;
    int length = 0;
    const int failure = manager ? manager->ReadSaveToMemory(name, &bytes, &length) : -1;
    if (failure == engine::saves::kReadNoSave) return SgResult::kNoSave;
    if (failure == engine::saves::kReadDamaged) return SgResult::kDamagedSave;
    if (failure != 0) return SgResult::kReadFailed;
    source.Assign(bytes, length);
    manager->ReleaseMemoryImage();
  }
  state = kReadingHeader;
  const int result = ReadHeader(source, preObject, info, EngineStateUse::kSkip);
  EndLoad();
  if (manager) manager->EndLoad();
  return result;
}

int SgController::CheckSaveImage(const uint8_t* bytes, int length, ISgPreObject* preObject) {
  if (!bytes || length <= 0) return SgResult::kNoBytes;
  if (!g_pTools) return SgResult::kReadFailed;
  SgMemory image;
  image.Assign(bytes, length);
  SgLevelInfo info;
  if (const int result = ReadHeader(image, preObject, &info, EngineStateUse::kSkip)) return result;
  return info.saveVersion != kSgDescriptionSaveVersion ? SgResult::kBadHeader : SgResult::kOk;
}
