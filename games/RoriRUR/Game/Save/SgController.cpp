/*
 * Turns a running level into a save image, stores and copies images through the save manager, and
 * answers small questions about named saves. SaveGame and SaveToWorkBuffer share one path: header
 * first, then object records, then the tables. Writing a record can reach new objects through
 * SaveObjectRef, which adds them to objectTable or plainTable, so the tables are complete only
 * when the last record is written. The state, level, tables and work buffer are members of the one
 * controller, so saves cannot be nested, and EndSave must close each one.
 */
#include "games/RoriRUR/Game/Save/SgController.h"

#include <algorithm>
#include <memory>

#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr size_t kSgObjectReserve = 4000;
constexpr size_t kSgPlainReserve = 1000;
constexpr size_t kSgScreenshotCopyBuffer = 0x8000;

using SgChunkPtr = std::unique_ptr<ISGChunk>;

// Needs g_pTools to be set. The chunk is closed when the pointer goes, so a child must go out of
// scope before its next sibling is opened.
SgChunkPtr SgNewChunk(ISGChunk* parent, int id) { return SgChunkPtr(g_pTools->SGCreateChunk(parent, id)); }

}  // namespace

// The old bytes are cleared first, so `data` must not point into this object's own bytes. Null
// data or a length of 0 leaves it empty.
void SgMemory::Assign(const uint8_t* data, int length) {
  bytes.clear();
  if (data && length > 0) bytes.assign(data, data + length);
}

SgController& SgController::GetInstance() {
  static SgController controller;
  return controller;
}

// The buffer of 0x200000 bytes (2 MiB) is allocated once and used again by every save.
SgController::SgController() : workBuffer(kWorkBufferSize) {}

// The file creator is registered on each call, so a manager set later through the override, or a
// new game's, has it before it is used. Code here should fetch the manager through this method.
ISaveManager* SgController::GetSaveManager() {
  ISaveManager* manager = saveManagerOverride ? saveManagerOverride : (g_pGame ? g_pGame->GetSaveManager() : nullptr);
  if (manager) manager->RegisterFileCreator(&fileCreator);
  return manager;
}

void SgController::StampTime() {
  if (g_pGame) timeStamp = static_cast<float>(g_pGame->GetGameTime());
}

// A return before `state` is set needs no clean-up; after that, each way out has to pass EndSave.
int SgController::SaveGame(ILevel* saveLevel, const char* name, SgMemory* image, ISgPreObject* preObject,
                           const wchar_t* description, const std::vector<IGSObject*>* objects) {
  if (!saveLevel) return SgResult::kNoLevel;
  StampTime();
  ISaveManager* manager = GetSaveManager();
  std::unique_ptr<ISaveFile> file(manager && g_pTools ? manager->CreateSaveFile(workBuffer.data(), kWorkBufferSize)
                                                      : nullptr);
  ISGChunk* root = file ? file->GetChunk() : nullptr;
  if (!root) return SgResult::kCommitFailed;
  // A list makes this a carry-over save even when it is empty; only null means an ordinary save of
  // the level.
  carryOver = objects != nullptr;
  state = kSaving;
  level = saveLevel;

  root->WriteBool(false);
  root->WriteInt(kSgMagic);
  root->WriteInt(kSgVersion);
  WriteHeader(root, preObject);
  WriteObjects(root, objects);

  // A failed root outgrew the work buffer; committing it would store a cut image.
  int result = SgResult::kOk;
  const uint8_t* bytes = nullptr;
  int length = 0;
  if (root->Failed()) {
    result = SgResult::kImageTooLarge;
  } else if (!manager->CommitSaveFile(file.get(), name, description, image ? &bytes : nullptr,
                                      image ? &length : nullptr)) {
    result = SgResult::kCommitFailed;
  } else if (image) {
    // The bytes belong to the manager, so they are copied before its image is released.
    image->Assign(bytes, length);
    manager->ReleaseMemoryImage();
  }
  file.reset();
  EndSave();
  return result;
}

// The chunks are written one after another as children of the header. Level info records
// carryOver, so it must be set before this call.
void SgController::WriteHeader(ISGChunk* root, ISgPreObject* preObject) {
  SgChunkPtr header = SgNewChunk(root, SgChunk::kHeader);
  if (!header) return;
  if (SgChunkPtr info = SgNewChunk(header.get(), SgChunk::kLevelInfo)) {
    info->WriteInt64(level->GetSaveVersion());
    info->WriteFloat(static_cast<float>(level->GetTime()));
    info->WriteInt(level->GetNextIDValue());
    info->WriteBool(carryOver);
  }
  {
    // This chunk is written even without a pre-object: its leading bool then says false and
    // nothing follows.
    FileChunk pre(g_pTools->SGCreateChunk(header.get(), SgChunk::kPreObject));
    if (pre) {
      pre.GetChunk()->WriteBool(preObject != nullptr);
      if (preObject) preObject->Save(&pre);
    }
  }
  if (SgChunkPtr engineState = SgNewChunk(header.get(), SgChunk::kEngineState)) {
    g_pTools->SGSaveEngineState(engineState.get(), level);
  }
}

// Starts from the objects marked saveable, then follows their references. If three objects are
// listed and the first one's record refers to a fourth, the first pass writes entries 0 to 2 and
// the next pass writes entry 3.
void SgController::WriteObjects(ISGChunk* root, const std::vector<IGSObject*>* objects) {
  objectTable.reserve(kSgObjectReserve);
  plainTable.reserve(kSgPlainReserve);
  std::vector<IGSObject*> candidates;
  if (objects) {
    candidates = *objects;
  } else {
    for (GameObject* object : SgLevelGameObjects(level)) candidates.push_back(object);
  }
  for (IGSObject* candidate : candidates) {
    auto* object = dynamic_cast<GameObject*>(candidate);
    if (object && object->HasMarks(SaveMarks::kSaveable)) ListObject(object);
  }
  // Records add entries through their references: write in batches until none is added.
  size_t objectsWritten = 0;
  size_t plainsWritten = 0;
  while (objectsWritten < objectTable.size() || plainsWritten < plainTable.size()) {
    // `end` is fixed before the batch starts, while the records written in it may lengthen the
    // table.
    for (const size_t end = objectTable.size(); objectsWritten < end; ++objectsWritten) {
      SaveObjectRecord(root, objectsWritten);
    }
    for (const size_t end = plainTable.size(); plainsWritten < end; ++plainsWritten) {
      SaveOtherRecord(root, plainsWritten);
    }
  }
  WriteTables(root);
}

// Adds an object once, together with its parents and children. For a child C whose parent P also
// has a child D, listing C gives the order P, D, C.
void SgController::ListObject(IGSObject* object) {
  // The object enters `listed` before the recursion below; without that, parent and child would
  // list each other without end.
  if (!object || !dynamic_cast<ISaveGame*>(object) || !listed.insert(object).second) return;
  // An object reached only through a reference or its hierarchy becomes saveable here as well.
  // EndSave clears the listed mark but leaves this one.
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) gameObject->SetMarks(SaveMarks::kSaveable | SaveMarks::kListed);
  // A placed object is restored into its hierarchy: its parent must stand
  // before it and its children come back with it.
  auto* placed = dynamic_cast<ControlObject*>(object);
  if (placed) ListObject(dynamic_cast<IGSObject*>(placed->GetParent()));
  // The level itself is known by id 0 in the save, whatever its own id is; GetTableId follows the
  // same rule.
  objectTable.push_back({object == level ? 0 : object->GetID(), object, object->GetRTTI(), std::string()});
  if (!placed) return;
  for (IControlObject* child : placed->GetChildren()) ListObject(dynamic_cast<IGSObject*>(child));
}

void SgController::SaveObjectRecord(ISGChunk* root, size_t index) {
  // The entry is copied because Save may add entries and so move the table's storage.
  const ObjectEntry entry = objectTable[index];
  FileChunk record(g_pTools->SGCreateChunk(root, SgChunk::kObjectRecord));
  if (!record) return;
  // Carried objects must not clash with the names of the level they move into.
  if (carryOver && (entry.object->GetGSOFlags() & kGSOFlagLevelLoad) == 0) {
    // The running object itself is renamed: one with id 37 becomes "FromPrevLevel37" and keeps
    // that name after the save.
    entry.object->SetName(("FromPrevLevel" + std::to_string(entry.id)).c_str());
  }
  record.GetChunk()->WriteInt(entry.id);
  dynamic_cast<ISaveGame*>(entry.object)->Save(&record);
}

void SgController::SaveOtherRecord(ISGChunk* root, size_t index) {
  // Only the pointer is kept, since Save may grow plainTable and leave a reference into it
  // dangling.
  ISaveGame* object = plainTable[index].object;
  FileChunk record(g_pTools->SGCreateChunk(root, SgChunk::kPlainRecord));
  if (!record) return;
  // This index is the number that SaveObjectRef writes for the object, so plainTable must keep its
  // order.
  record.GetChunk()->WriteInt(static_cast<int32_t>(index));
  object->Save(&record);
}

void SgController::WriteTables(ISGChunk* root) {
  // Sorting has to wait until every record is written, because WriteObjects walks the table by
  // index.
  std::stable_sort(objectTable.begin(), objectTable.end(),
                   [](const ObjectEntry& a, const ObjectEntry& b) { return a.id < b.id; });
  SgChunkPtr tables = SgNewChunk(root, SgChunk::kTables);
  if (!tables) return;
  if (SgChunkPtr objects = SgNewChunk(tables.get(), SgChunk::kObjectRecord)) {
    objects->WriteInt(static_cast<int32_t>(objectTable.size()));
    for (const ObjectEntry& entry : objectTable) {
      objects->WriteInt(entry.id);
      objects->WriteInt(entry.record ? entry.record->GetClassId() : -1);
      // Names are stored only in a carry-over save, so a reader must know the mode to stay in
      // step. An object the level file did not create gets an empty name.
      if (!carryOver) continue;
      const bool fromLevelFile = (entry.object->GetGSOFlags() & kGSOFlagLevelLoad) != 0;
      objects->WriteString(fromLevelFile ? entry.object->GetName() : "");
    }
  }
  if (SgChunkPtr plains = SgNewChunk(tables.get(), SgChunk::kPlainRecord)) {
    plains->WriteInt(static_cast<int32_t>(plainTable.size()));
    for (const PlainEntry& entry : plainTable) plains->WriteInt(entry.record ? entry.record->GetClassId() : -1);
  }
  // The game's random stream as the game goes on after the save: the records
  // above may have drawn from it.
  tables->WriteInt64(static_cast<int64_t>(rnd::GetState()));
  // The runtime's stream too: scenery draws from it as it moves, so a level
  // loaded afresh would otherwise go on from what its creation drew.
  tables->WriteInt(static_cast<int32_t>(RuntimeRandState()));
  // And the race's own: the riders draw on from where they stood.
  tables->WriteInt64(static_cast<int64_t>(RaceRandom().GetState()));
}

// In an ordinary save, an object from the level file is referred to by id alone and is not listed
// for it. Run-time objects, and all objects in a carry-over save, are listed so that their records
// get written.
int SgController::GetTableId(IGSObject* object) {
  if (carryOver || (object->GetGSOFlags() & kGSOFlagLevelLoad) == 0) ListObject(object);
  return object == level ? 0 : object->GetID();
}

// An object already in the table gives its old index, so several references to it share one
// record.
int SgController::GetPlainIndex(ISaveGame* object) {
  for (size_t i = 0; i < plainTable.size(); ++i) {
    if (plainTable[i].object == object) return static_cast<int>(i);
  }
  // Grows by a quarter and 32 more: a full capacity of 1000 becomes 1282.
  if (plainTable.size() == plainTable.capacity()) plainTable.reserve(plainTable.capacity() * 10 / 8 + 32);
  plainTable.push_back({object, object->GetRTTI()});
  return static_cast<int>(plainTable.size() - 1);
}

// Writes one of three forms: false and -1 for none, false and a table index for a plain object, or
// true, an id and a class id for an engine object. A reader has to look at the flag to know
// whether two or three values were written.
void SgController::SaveObjectRef(ISaveFile* file, ISaveGame* object) {
  ISGChunk* chunk = SgChunkOf(file);
  if ((state != kSaving && state != kSavingWorkBuffer) || !chunk) return;
  if (!object) {
    chunk->WriteBool(false);
    chunk->WriteInt(-1);
    return;
  }
  auto* engineObject = dynamic_cast<IGSObject*>(object);
  if (!engineObject) {
    chunk->WriteBool(false);
    chunk->WriteInt(GetPlainIndex(object));
    return;
  }
  // In a network game a replicated run-time object belongs to the session, not the save.
  const bool fromLevelFile = (engineObject->GetGSOFlags() & kGSOFlagLevelLoad) != 0;
  if (g_pGame && g_pGame->IsNetGame() && engineObject->GetNetID() != 0 && !fromLevelFile) {
    chunk->WriteBool(false);
    chunk->WriteInt(-1);
    return;
  }
  const int id = GetTableId(engineObject);
  chunk->WriteBool(true);
  chunk->WriteInt(id);
  chunk->WriteInt(object->GetClassId());
}

// With `keep`, the result is a whole image without a pre-object. Without it, the objects' Save
// methods still run and references are still followed, but writing is switched off.
int SgController::SaveToWorkBuffer(ILevel* saveLevel, SgMemory* keep) {
  if (!saveLevel) return SgResult::kNoLevel;
  state = kSavingWorkBuffer;
  carryOver = false;
  level = saveLevel;
  SgChunkPtr root(g_pTools->SGCreateRootChunk(workBuffer.data(), kWorkBufferSize));
  // Kept, it is a whole image the level can be loaded back from.
  if (keep) {
    root->WriteBool(false);
    root->WriteInt(kSgMagic);
    root->WriteInt(kSgVersion);
    WriteHeader(root.get(), nullptr);
  }
  root->SetWriteEnabled(keep != nullptr);
  WriteObjects(root.get(), nullptr);
  root->SetWriteEnabled(true);
  // If the image outgrew the buffer, `keep` is not touched and the result is still kOk, so a
  // caller should pass it empty and check it afterwards.
  if (keep && !root->Failed()) keep->Assign(workBuffer.data(), root->GetSize());
  EndSave();
  return SgResult::kOk;
}

// The marks are cleared through `level`, so it is reset last. SaveMemoryAsGame comes here with a
// null level, for which there are no marks to clear.
void SgController::EndSave() {
  for (GameObject* object : SgLevelGameObjects(level)) object->ClearMarks(SaveMarks::kListed | SaveMarks::kSaved);
  objectTable.clear();
  plainTable.clear();
  listed.clear();
  state = kIdle;
  carryOver = false;
  level = nullptr;
}

int SgController::SaveMemoryAsGame(const SgMemory& image, const char* name, const wchar_t* description) {
  ISaveManager* manager = GetSaveManager();
  const std::unique_ptr<CSaveHandle> handle =
      manager ? manager->CreateSaveHandle(image.bytes.data(), image.GetLength()) : nullptr;
  state = kSaving;
  level = nullptr;
  // A handle exists only if there was a manager, so testing the handle covers both.
  const bool written = handle && manager->WriteSaveHandle(handle.get(), name, description);
  EndSave();
  return written ? SgResult::kOk : SgResult::kCommitFailed;
}

// No level is read and no table filled, so the controller's state stays as it is and EndSave is
// not needed.
int SgController::RewriteSave(const CSaveHandle* handle, const char* name, const wchar_t* description) {
  ISaveManager* manager = GetSaveManager();
  const bool written = handle && manager && manager->WriteSaveHandle(handle, name, description);
  return written ? SgResult::kOk : SgResult::kCommitFailed;
}

int SgController::LoadSaveToMemory(SgMemory& image, const char* name) {
  ISaveManager* manager = GetSaveManager();
  const uint8_t* bytes = nullptr;
  int length = 0;
  // ReadSaveToMemory reports success with 0. On failure `image` keeps its former bytes.
  if (!manager || manager->ReadSaveToMemory(name, &bytes, &length) != 0) return SgResult::kReadFailed;
  image.Assign(bytes, length);
  manager->ReleaseMemoryImage();
  return SgResult::kOk;
}

void SgController::DeleteGameObject(IGSObject* object) {
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
}

// ---- free helpers

std::vector<GameObject*> SgLevelGameObjects(ILevel* level) {
  std::vector<GameObject*> objects;
  if (!level) return objects;
  if (auto* self = dynamic_cast<GameObject*>(level)) objects.push_back(self);
  for (IGSObject* object : level->GetObjects()) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) objects.push_back(gameObject);
  }
  return objects;
}

// Unmarked objects are no longer a starting point for WriteObjects, but a reference or a listed
// relative can still bring them into a save and mark them again.
void SgClearRuntimeSaveMarks(ILevel* level) {
  for (GameObject* object : SgLevelGameObjects(level)) {
    if ((object->GetGSOFlags() & kGSOFlagLevelLoad) == 0) object->ClearMarks(SaveMarks::kSaveable);
  }
}

bool SgQuerySave(const char* name) {
  auto* game = dynamic_cast<Game*>(g_pGame);
  // The game is asked first, so the save manager is not even fetched while queries are not
  // allowed.
  if (!game || !game->CanQuerySaves()) return false;
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  return manager && manager->QuerySave(name);
}

int64_t SgGetSaveStamp(const char* name) {
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  SaveEntry entry;
  return manager && manager->FindEntry(name, false, entry) ? entry.stamp : 0;
}

bool SgGetSaveInfo(const char* name, SaveEntry& entry) {
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  return manager && manager->FindEntry(name, true, entry);
}

// Returns false for a null path, a missing screenshot or a failed copy.
bool SgCopySaveScreenshot(const char* path) {
  if (!path || !fs::exists("Out/save.tga")) return false;
  return fs::copy("Out/save.tga", path, kSgScreenshotCopyBuffer);
}
