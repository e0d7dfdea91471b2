#pragma once
// Objects that outlive a save and a load. Each class of a saveable object
// writes its own part into a chunk under its own chunk id, nesting its base
// class's chunk inside first; its Load opens the next chunk and reads it only
// when the id is its own.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"

class IClassWriter;

class ISaveGame {
 public:
  static CRTTIInterface s_RTTI;
  static constexpr uint32_t kClassWriterId = 0x2008F;

  // The save interface's own class block in a class-writer image (empty:
  // the interface holds no state of its own).
  virtual void ClassWriterSave(IClassWriter* writer, bool flag) const;
  virtual ~ISaveGame() = default;
  // Game objects answer these through their primary base.
  virtual CRTTI* GetRTTI() const = 0;
  virtual int GetClassId() const = 0;
  virtual void Save(ISaveFile* file) = 0;
  virtual void Load(ISaveFile* file) = 0;
  // Once every record of a load has been read.
  virtual void PostLoad() {}
};

// A damaged chunk fails only itself, not the chunk it nests in: closing one
// tells a running load, so the record around it is refused as a whole.
void SgNoteChunkClosed(const ISGChunk* chunk);

// A save file over one engine chunk, which it owns: destroying it closes the chunk.
class FileChunk final : public ISaveFile {
 public:
  explicit FileChunk(ISGChunk* chunk) : chunk_(chunk) {}
  FileChunk(const FileChunk&) = delete;
  FileChunk& operator=(const FileChunk&) = delete;
  ~FileChunk() override {
    SgNoteChunkClosed(chunk_);
    delete chunk_;
  }

  ISGChunk* GetChunk() override { return chunk_; }
  explicit operator bool() const { return chunk_ != nullptr; }
  int GetID() const { return chunk_ ? chunk_->GetID() : -1; }

 private:
  ISGChunk* chunk_;
};

// The creator the save-game controller registers with the save manager.
class SgFileChunkCreator final : public ISaveFileCreator {
 public:
  ISaveFile* CreateSaveFile(ISGChunk* chunk) override { return new FileChunk(chunk); }
};

// A new chunk under the file's chunk (for writing), or null without one.
ISGChunk* SgCreateChunk(ISaveFile* file, int id);
// The next sub-chunk of the file's chunk (for reading), or null.
ISGChunk* SgOpenChunk(ISaveFile* file);
// The file's chunk, null-safe.
ISGChunk* SgChunkOf(ISaveFile* file);
// A level time read from a save, as the level's clock now counts it: a level
// put back while its clock runs on moves every saved stamp on by as much.
// A negative stamp (never started) stays as it is.
float SgRestoredLevelTime(float savedTime);
