#pragma once
// The engine's save manager: save images in memory and named saves in files
// under the write directory ("out/saves/<name>.sav"). The game wraps each
// engine chunk in a save file object of its own through the creator it
// registers; without one the manager answers no save files.
//
// A save file is, little-endian and field by field:
//   uint32 magic "ZXSV", uint32 format version (2), int64 stamp,
//   uint32 description length in UTF-16 units, the description (UTF-16LE),
//   from version 2: uint8 1 when the game's description record follows (else
//     0), then uint32 level path length in bytes, the level path (UTF-8) and
//     uint8 flags (bit 0: not a level save),
//   uint32 image length, the image bytes (the root chunk's bytes).
// Version 1 files (no record) stay readable. Files are written to a temporary
// file and renamed into place.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class ISGChunk;

class ISaveFile {
 public:
  virtual ISGChunk* GetChunk() = 0;
  virtual ~ISaveFile() = default;
};

class ISaveFileCreator {
 public:
  // Takes ownership of the chunk.
  virtual ISaveFile* CreateSaveFile(ISGChunk* chunk) = 0;
  virtual ~ISaveFileCreator() = default;
};

// What the game's description generator tells of a save besides its text.
struct SaveDescriptionRecord {
  std::string levelPath;
  bool notLevelSave = false;
};

// The game's describer of every save the manager writes.
class ISaveDescriptionGenerator {
 public:
  virtual ~ISaveDescriptionGenerator() = default;
  // False when the game has no record to give for this save.
  virtual bool DescribeSave(const char* name, SaveDescriptionRecord& record) = 0;
};

// A save's description object, made by the game's description generator
// from the save's bytes; the save manager keeps and deletes it.
class ISaveDesc {
 public:
  virtual ~ISaveDesc() = default;
};

// The game's maker of description objects: the manager asks it for every
// save whose description it is asked for.
class ISaveDescGenerator {
 public:
  virtual ~ISaveDescGenerator() = default;
  virtual ISaveDesc* CreateFromData(const void* data, int length) = 0;
  // Reads the named save through the manager.
  virtual ISaveDesc* CreateForSave(const char* name) = 0;
};

// What the manager tells of a save or load it runs.
struct SaveOperationInfo {
  // 1 a save, 2 a load.
  int kind = 0;
  // Non-zero when the player is to see it (a named save read or written).
  int visible = 0;
};
namespace engine::saves {
inline constexpr int kOperationSave = 1;
inline constexpr int kOperationLoad = 2;
}  // namespace engine::saves

// The game's listener of the manager's saves and loads.
class ISaveOperationListener {
 public:
  virtual ~ISaveOperationListener() = default;
  virtual void OnOperationStarted(uint32_t ignored, int active, const SaveOperationInfo* info) = 0;
  virtual void OnOperationFinished(uint32_t ignored, int active, const SaveOperationInfo* info) = 0;
};

struct SaveEntry {
  std::string name;
  int64_t stamp = 0;
  std::wstring description;
  // The game's record, filled with the description; hasRecord is false for
  // saves written without a generator and for saves older than the record.
  bool hasRecord = false;
  SaveDescriptionRecord record;
};

namespace engine::saves {
inline constexpr const char* kSaveFolder = "out/saves";
inline constexpr const char* kSaveExtension = ".sav";
inline constexpr uint32_t kSaveFileMagic = 0x5653585A;  // "ZXSV"
inline constexpr uint32_t kSaveFileVersion = 2;
inline constexpr uint32_t kFirstSaveFileVersion = 1;
inline constexpr uint32_t kMaxDescriptionUnits = 1024;
inline constexpr uint32_t kMaxRecordPathBytes = 1024;
inline constexpr uint32_t kMaxImageBytes = 64u << 20;
// Read failures of ReadSaveToMemory.
inline constexpr int kReadNoSave = 1;
inline constexpr int kReadDamaged = 5;
// A damaged save file is moved aside under its own name and this.
inline constexpr const char* kDamagedSuffix = ".damaged";
}  // namespace engine::saves

// An image ready to be written as a named save, as often as wanted. It holds
// its own copy of the bytes, so the image it was made from may go away.
class CSaveHandle {
 public:
  explicit CSaveHandle(std::vector<uint8_t> image) : image_(std::move(image)) {}
  const std::vector<uint8_t>& GetImage() const { return image_; }

 private:
  std::vector<uint8_t> image_;
};

class ISaveManager {
 public:
  virtual ~ISaveManager() = default;

  virtual void RegisterFileCreator(ISaveFileCreator* creator) = 0;
  // The generator asked for the record of every save written from now on;
  // null forgets it. A manager without records ignores it.
  virtual void RegisterDescriptionGenerator(ISaveDescriptionGenerator* generator) { (void)generator; }
  // The maker of the saves' description objects; null forgets it.
  virtual void RegisterDescGenerator(ISaveDescGenerator* generator) { (void)generator; }
  virtual void RegisterOperationListener(ISaveOperationListener* listener) { (void)listener; }
  // The description of the named save, made when first asked and kept
  // until the save is written again or deleted; null without a generator.
  virtual ISaveDesc* GetSaveDesc(const char* name) { return (void)name, nullptr; }
  // The folder of the saves from now on (the profile's, "out/..."); a folder
  // outside the write directory is refused and the current one kept.
  virtual bool SetSaveFolder(const char* folder) { return (void)folder, false; }
  // Looks at the save folder afresh after it changed.
  virtual void Refresh() {}
  // A save file whose root chunk writes into the caller's buffer.
  virtual ISaveFile* CreateSaveFile(void* bytes, int length) = 0;
  // Stores what the file's root chunk holds: under the name as a save file
  // (no file for an empty name) and, when asked, as the memory image handed
  // out through imageBytes/imageLength. False when the chunk failed (it
  // outgrew its buffer), the name cannot be a file name or the write failed.
  virtual bool CommitSaveFile(ISaveFile* file, const char* name, const wchar_t* description,
                              const uint8_t** imageBytes, int* imageLength) = 0;
  // Stores bytes already in memory as a named save.
  virtual bool WriteSave(const char* name, const wchar_t* description, const void* bytes, int length) = 0;
  // Reads a named save into the manager's memory image and hands it out:
  // 0, kReadNoSave or kReadDamaged.
  virtual int ReadSaveToMemory(const char* name, const uint8_t** bytes, int* length) = 0;
  // A save file reading the bytes, which must outlive it.
  virtual ISaveFile* OpenImage(const void* bytes, int length) = 0;
  virtual void EndLoad() = 0;
  // The image handed out is invalid afterwards.
  virtual void ReleaseMemoryImage() = 0;
  virtual bool QuerySave(const char* name) = 0;
  // Fills the entry of a named save; the description only when withInfo.
  virtual bool FindEntry(const char* name, bool withInfo, SaveEntry& entry) = 0;
  virtual bool DeleteSave(const char* name) = 0;
  // Save handles. Every manager has them through WriteSave, so a manager
  // only overrides them to store handles its own way.
  // A handle over a copy of the image; null for a negative length, no bytes
  // or an image larger than a save may hold.
  virtual std::unique_ptr<CSaveHandle> CreateSaveHandle(const void* bytes, int length);
  // Writes the handle's image under the name; false without a handle or when the write fails.
  virtual bool WriteSaveHandle(const CSaveHandle* handle, const char* name, const wchar_t* description);
};

class CSaveManager final : public ISaveManager {
 public:
  void RegisterFileCreator(ISaveFileCreator* creator) override { creator_ = creator; }
  void RegisterDescriptionGenerator(ISaveDescriptionGenerator* generator) override { generator_ = generator; }
  void RegisterDescGenerator(ISaveDescGenerator* generator) override;
  void RegisterOperationListener(ISaveOperationListener* listener) override { listener_ = listener; }
  ISaveDesc* GetSaveDesc(const char* name) override;
  bool SetSaveFolder(const char* folder) override;
  // Makes the save folder, so that a profile's first look finds it empty
  // rather than missing.
  void Refresh() override;
  const std::string& GetSaveFolder() const { return folder_; }
  ISaveFile* CreateSaveFile(void* bytes, int length) override;
  bool CommitSaveFile(ISaveFile* file, const char* name, const wchar_t* description, const uint8_t** imageBytes,
                      int* imageLength) override;
  bool WriteSave(const char* name, const wchar_t* description, const void* bytes, int length) override;
  int ReadSaveToMemory(const char* name, const uint8_t** bytes, int* length) override;
  ISaveFile* OpenImage(const void* bytes, int length) override;
  void EndLoad() override { loading_ = false; }
  void ReleaseMemoryImage() override { image_.clear(); }
  bool QuerySave(const char* name) override;
  bool FindEntry(const char* name, bool withInfo, SaveEntry& entry) override;
  bool DeleteSave(const char* name) override;

  bool IsLoading() const { return loading_; }
  void Reset();

  // "<save folder>/<name>.sav" ("out/saves" unless a profile set its own),
  // or empty when the name is empty, too long or holds anything but letters,
  // digits, blanks, "_", "-" and "." (and not "..").
  std::string SavePath(const char* name) const;

 private:
  ISaveFileCreator* creator_ = nullptr;
  ISaveDescriptionGenerator* generator_ = nullptr;
  ISaveDescGenerator* descGenerator_ = nullptr;
  ISaveOperationListener* listener_ = nullptr;
  std::map<std::string, std::unique_ptr<ISaveDesc>> descs_;
  // While a description is made, its read is no load the player sees.
  bool describing_ = false;
  void ForgetDesc(const char* name);
  bool WriteSaveFile(const char* name, const wchar_t* description, const void* bytes, int length);
  int ReadSaveFile(const char* name, const uint8_t** bytes, int* length);
  void NotifyOperation(bool started, int kind);
  std::string folder_ = engine::saves::kSaveFolder;
  std::vector<uint8_t> image_;
  bool loading_ = false;
  int64_t nextStamp_ = 1;
};

namespace engine {
CSaveManager& SaveManager();
}

#pragma GCC visibility pop
