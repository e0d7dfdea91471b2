#pragma once
// The save-game controller: turns a running level into a save image and back.
// A save image is, in order: bool false, int "SgSg", int "0101", the header
// chunk 101 (level info 104, pre-object 105, engine state 106), the object
// records (107) and plain-object records (108) in batches, and the tables
// chunk 103 that a load reads first.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Save/SaveGame.h"

class GameObject;
class IGSObject;
class ILevel;

namespace SgResult {
inline constexpr int kOk = 0;
inline constexpr int kNoLevel = 1;
// LoadGame: carry-over mode differs; CheckSaveImage: no bytes.
inline constexpr int kCarryOverMismatch = 2;
inline constexpr int kNoBytes = 2;
inline constexpr int kReadFailed = 3;
inline constexpr int kVersionMismatch = 4;
// Leading flag, magic or format version wrong; CheckSaveImage: save version not 50084.
inline constexpr int kBadHeader = 5;
inline constexpr int kBrokenChunks = 6;
inline constexpr int kPreObject = 7;
inline constexpr int kObjectTable = 8;
inline constexpr int kPlainTable = 9;
inline constexpr int kUnknownRecord = 10;
inline constexpr int kBadPlainRecord = 11;
inline constexpr int kNoSave = 12;
inline constexpr int kDamagedSave = 13;
// The save manager refused the commit (or the named write).
inline constexpr int kCommitFailed = 14;
// The image outgrew the work buffer; nothing was stored.
inline constexpr int kImageTooLarge = 15;
}  // namespace SgResult

namespace SgChunk {
inline constexpr int kHeader = 101;
inline constexpr int kTables = 103;
inline constexpr int kLevelInfo = 104;
inline constexpr int kPreObject = 105;
inline constexpr int kEngineState = 106;
inline constexpr int kObjectRecord = 107;
inline constexpr int kPlainRecord = 108;
}  // namespace SgChunk

inline constexpr int32_t kSgMagic = 0x67536753;    // "SgSg"
inline constexpr int32_t kSgVersion = 0x31303130;  // "0101"
// The only save version that save descriptions record.
inline constexpr int64_t kSgDescriptionSaveVersion = 50084;

// A save image held in memory. It keeps its own copy of the bytes, so the
// save manager's image may be released while it lives.
struct SgMemory {
  std::vector<uint8_t> bytes;

  bool IsEmpty() const { return bytes.empty(); }
  int GetLength() const { return static_cast<int>(bytes.size()); }
  void Assign(const uint8_t* data, int length);
  void Free() { bytes.clear(); }
};

struct SgLevelInfo {
  int64_t saveVersion = 0;
  float levelTime = 0.0f;
  int nextIDValue = 0;
  bool carryOver = false;
};

// An object saved in the header (chunk 105), such as a game-start description.
class ISgPreObject {
 public:
  virtual ~ISgPreObject() = default;
  virtual bool Load(ISaveFile* file) = 0;
  virtual void Save(ISaveFile* file) = 0;
};

class SgController {
 public:
  enum State { kIdle = 0, kReadingHeader = 1, kLoading = 2, kSaving = 3, kSavingWorkBuffer = 4 };
  static constexpr int kWorkBufferSize = 0x200000;

  static SgController& GetInstance();

  // Set by the level module while it takes the copy of a level's start,
  // which every run of the level takes alike; any other save is the
  // player's, and what it does must leave the race as it is.
  void SetTakingLevelStart(bool taking) { m_TakingLevelStart = taking; }
  bool IsTakingLevelStart() const { return m_TakingLevelStart; }

  SgController();
  SgController(const SgController&) = delete;
  SgController& operator=(const SgController&) = delete;

  // 0, 1 without a level, 14 when the commit fails, 15 when the image
  // outgrew the work buffer. An object list makes it a carry-over save.
  int SaveGame(ILevel* level, const char* name, SgMemory* image, ISgPreObject* preObject,
               const wchar_t* description, const std::vector<IGSObject*>* objects);
  // The whole header is checked before anything in the level changes.
  int LoadGame(const char* name, SgMemory* image, ILevel* level, bool carryOver, bool saveFirst);
  // Puts a running level back from an image taken earlier in the same game:
  // its objects come back, but the clocks run on, so every timer of the
  // game that counts against them keeps its place.
  int RestoreLevelState(SgMemory* image, ILevel* level);
  // While such a restore reads its records: how far the level's clock ran
  // on since the image was taken (0 in every other load). A level time an
  // object saved is that much older once it is put back.
  float GetRestoreTimeShift() const { return restoreTimeShift; }
  int ReadSaveHeader(SgMemory* image, const char* name, ISgPreObject* preObject, SgLevelInfo* info);
  int LoadSaveToMemory(SgMemory& image, const char* name);
  int CheckSaveImage(const uint8_t* bytes, int length, ISgPreObject* preObject);
  // Stores an image already in memory as a named save: 0, or 14 when the write fails.
  int SaveMemoryAsGame(const SgMemory& image, const char* name, const wchar_t* description);
  // Writes a handle's image again under the name: 0, or 14 without a handle
  // or when the write fails.
  int RewriteSave(const CSaveHandle* handle, const char* name, const wchar_t* description);

  void SaveObjectRef(ISaveFile* file, ISaveGame* object);
  ISaveGame* LoadObjectRef(ISaveFile* file);
  IGSObject* LoadGameObjectCreate(int id, CRTTI* record, const std::string& name, bool fromTable);
  void DeleteGameObject(IGSObject* object);
  bool IsDeletingStaleObjects() const { return deletingStale; }
  // An object's Load could not read its record in full (a nested chunk or
  // the engine's own part failed): the load refuses the save.
  void NoteRecordFailure() {
    if (state == kLoading) recordFailed = true;
  }

  int GetState() const { return state; }
  bool IsCarryOver() const { return carryOver; }
  float GetTimeStamp() const { return timeStamp; }
  // The game time of the last load (-1 before any).
  float GetLoadTimeStamp() const { return loadTimeStamp; }
  // The save manager used; by default the game's.
  void SetSaveManager(ISaveManager* manager) { saveManagerOverride = manager; }
  ISaveManager* GetSaveManager();

 private:
  bool m_TakingLevelStart = false;
  struct ObjectEntry {
    int id;
    IGSObject* object;
    CRTTI* record;
    std::string name;
    // The id the object had when the load took it: a record's own load may
    // delete another object of the table.
    int liveId = 0;
  };
  struct PlainEntry {
    ISaveGame* object;
    CRTTI* record;
    // Made by a load and not yet claimed through a reference: the load deletes it.
    bool unclaimed = false;
  };

  // Saving (SgController.cpp).
  void StampTime();
  void WriteHeader(ISGChunk* root, ISgPreObject* preObject);
  void WriteObjects(ISGChunk* root, const std::vector<IGSObject*>* objects);
  void ListObject(IGSObject* object);
  void SaveObjectRecord(ISGChunk* root, size_t index);
  void SaveOtherRecord(ISGChunk* root, size_t index);
  void WriteTables(ISGChunk* root);
  int GetTableId(IGSObject* object);
  int GetPlainIndex(ISaveGame* object);
  // With `keep`, the written image is copied there (left empty when it
  // outgrew the buffer).
  int SaveToWorkBuffer(ILevel* level, SgMemory* keep = nullptr);
  void EndSave();

  // Loading (SgControllerLoad.cpp).
  // What a header read does with the engine-state chunk.
  // kMatch finds the level's made objects the save stands for (matchedMade).
  enum class EngineStateUse { kSkip, kCheck, kLoad, kLoadKeepingClocks, kMatch };
  int ReadHeader(const SgMemory& image, ISgPreObject* preObject, SgLevelInfo* info, EngineStateUse engineState);
  int CheckHeader(const SgMemory& image, ILevel* loadLevel, bool wantCarryOver);
  void PrepareLevel();
  int DeleteUnclaimedObjects(const SgMemory& image);
  void IndexLevelObjects();
  int ReadTables(const SgMemory& image);
  int ReadObjectTable(ISGChunk* tables);
  int ReadPlainTable(ISGChunk* tables);
  // The objects of both tables, found or made (the tables are read first).
  int CreateObjects();
  int CreateTableObjects();
  int CreatePlainObjects();
  int LoadRecords(const SgMemory& image, bool objectSweep);
  int LoadRecord(FileChunk& record, bool objectSweep);
  const ObjectEntry* FindEntry(int id) const;
  // The entry's object while it lives; null once something deleted it.
  IGSObject* LiveEntryObject(const ObjectEntry& entry) const;
  IGSObject* FindHolder(int id);
  // A saved id the records name by value, while a load reads them: the live
  // object it stands for in the loading level.
  static IGSObject* ReadSavedObjectRef(int savedId);
  void FinishLoad();
  void EndLoad();
  int RunLoad(const SgMemory& image);
  // Loads the snapshot taken before a load that failed after the level was reset.
  void RollBack(ILevel* loadLevel, const SgMemory& snapshot);
  IGSObject* CreateInLevel(CRTTI* record, int id);
  bool IsLive(int id, const IGSObject* object) const;

  int state = kIdle;
  bool carryOver = false;
  bool keepingClocks = false;
  float restoreTimeShift = 0.0f;
  float timeStamp = -1.0f;
  float loadTimeStamp = -1.0f;
  ILevel* level = nullptr;
  bool deletingStale = false;
  bool recordFailed = false;
  // By id too: deleting one stale object may delete another.
  std::vector<std::pair<int, IGSObject*>> staleList;
  std::vector<IGSObject*> matchedMade;
  std::vector<ObjectEntry> objectTable;
  std::vector<PlainEntry> plainTable;
  std::vector<uint8_t> workBuffer;
  // The level's objects by the id the save knows them by: their own, or for
  // an object the level made while loading, the one its saved counterpart had.
  struct IndexedObject {
    IGSObject* object = nullptr;
    int liveId = 0;
  };
  std::map<int, IndexedObject> idIndex;
  // The game's random stream the save kept; saves made before it was kept
  // have none, and the stream goes on as it stands.
  std::optional<uint64_t> loadedRandomState;
  // The same for the runtime's stream.
  std::optional<uint32_t> loadedRuntimeRandState;
  // The same for the race's own stream.
  std::optional<uint64_t> loadedRaceRandomState;
  // Objects already in the object table (the level object need not be a game object).
  std::unordered_set<const IGSObject*> listed;
  ISaveManager* saveManagerOverride = nullptr;
  SgFileChunkCreator fileCreator;
};

// Every game object of the level, the level object first when it is one.
std::vector<GameObject*> SgLevelGameObjects(ILevel* level);
// Clears the saveable mark on objects of the level the level file did not create.
void SgClearRuntimeSaveMarks(ILevel* level);
// Whether the named save exists; false while the game may not ask for saves.
bool SgQuerySave(const char* name);
// The stamp of a named save, 0 without one.
int64_t SgGetSaveStamp(const char* name);
// The entry of a named save with its description; false without one.
bool SgGetSaveInfo(const char* name, SaveEntry& entry);
// Copies "Out/save.tga" to the path when it exists.
bool SgCopySaveScreenshot(const char* path);
