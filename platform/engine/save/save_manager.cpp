/*
 * Keeps save images as files in one folder, each behind a header with a stamp, a description and
 * an optional record. A name becomes a path only through SavePath, and file content is used only
 * after ParseSaveFile accepts it. WriteSave and ReadSaveToMemory put start and finish notices to
 * the listener around the methods that do the file work. Commits and loads hand out pointers into
 * image_, which hold until it is next filled or cleared. Descriptions made by the generator are
 * cached by name and dropped when their save is written or deleted.
 */
#include "platform/engine/save/save_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/utf16.h"

namespace {

constexpr size_t kMaxSaveNameLength = 64;

void SavePutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads forward through a file's bytes. The position moves only after a check that enough bytes
// are left, so it never passes the end and the subtractions cannot wrap. A failed read leaves the
// position where it was.
struct SaveFileCursor {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;

  bool U32(uint32_t& value) {
    if (bytes.size() - pos < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += 4;
    return true;
  }
  bool U8(uint8_t& value) {
    if (bytes.size() - pos < 1) return false;
    value = bytes[pos++];
    return true;
  }
  bool Take(size_t count, const uint8_t*& at) {
    if (bytes.size() - pos < count) return false;
    at = bytes.data() + pos;
    pos += count;
    return true;
  }
};

// The image pointer leads into the parsed bytes, so that vector must outlive this struct or the
// image must be copied out first.
struct ParsedSave {
  SaveEntry entry;
  const uint8_t* image = nullptr;
  uint32_t imageLength = 0;
};

constexpr uint8_t kRecordNotLevelSave = 0x01;

// A first byte of 0 means no record and leaves the entry untouched, 1 means one follows, and
// anything else is refused as damage.
bool ParseDescriptionRecord(SaveFileCursor& cursor, SaveEntry& entry) {
  uint8_t present = 0, flags = 0;
  uint32_t pathBytes = 0;
  const uint8_t* path = nullptr;
  if (!cursor.U8(present) || present > 1) return false;
  if (present == 0) return true;
  if (!cursor.U32(pathBytes) || pathBytes > engine::saves::kMaxRecordPathBytes || !cursor.Take(pathBytes, path) ||
      !cursor.U8(flags)) {
    return false;
  }
  entry.hasRecord = true;
  entry.record.levelPath.assign(reinterpret_cast<const char*>(path), pathBytes);
  entry.record.notLevelSave = (flags & kRecordNotLevelSave) != 0;
  return true;
}

void PutDescriptionRecord(std::vector<uint8_t>& out, const SaveDescriptionRecord* record) {
  out.push_back(record ? 1 : 0);
  if (!record) return;
  std::string path = record->levelPath;
  // Cut to the bound that ParseDescriptionRecord enforces; a longer path would make the whole file
  // unreadable.
  if (path.size() > engine::saves::kMaxRecordPathBytes) path.resize(engine::saves::kMaxRecordPathBytes);
  SavePutU32(out, static_cast<uint32_t>(path.size()));
  out.insert(out.end(), path.begin(), path.end());
  out.push_back(record->notLevelSave ? kRecordNotLevelSave : 0);
}

// Every length is checked against the bytes left and its own bound.
bool ParseSaveFile(const std::vector<uint8_t>& bytes, ParsedSave& out) {
  SaveFileCursor cursor{bytes};
  uint32_t magic = 0, version = 0, stampLow = 0, stampHigh = 0, units = 0;
  if (!cursor.U32(magic) || !cursor.U32(version) || !cursor.U32(stampLow) || !cursor.U32(stampHigh)) return false;
  if (magic != engine::saves::kSaveFileMagic || version < engine::saves::kFirstSaveFileVersion ||
      version > engine::saves::kSaveFileVersion) {
    return false;
  }
  out.entry.stamp = static_cast<int64_t>(stampLow | (static_cast<uint64_t>(stampHigh) << 32));
  const uint8_t* text = nullptr;
  // The count is in UTF-16 units of two bytes each, so 10 units take 20 bytes. It is bounded
  // before being doubled.
  if (!cursor.U32(units) || units > engine::saves::kMaxDescriptionUnits || !cursor.Take(size_t{units} * 2, text)) {
    return false;
  }
  out.entry.description = fs::utf16::decode_le(text, size_t{units} * 2);
  // Files below version 2 have no record, so the image length follows the description directly.
  if (version >= 2 && !ParseDescriptionRecord(cursor, out.entry)) return false;
  if (!cursor.U32(out.imageLength) || out.imageLength > engine::saves::kMaxImageBytes) return false;
  // The image must end exactly at the end of the file; even one byte left over counts as damage.
  return cursor.Take(out.imageLength, out.image) && cursor.pos == bytes.size();
}

// Tells two failures apart. No value means the file could not be opened; an empty vector means it
// was too long or came up short, and since that cannot be parsed, ReadSaveFile treats it as
// damaged.
std::optional<std::vector<uint8_t>> ReadWholeSaveFile(const std::string& path) {
  fs::file file;
  if (!file.open(path, fs::kModeRead)) return std::nullopt;
  // The length is checked before memory is set aside for it. The 30 fixed bytes are 20 for magic,
  // version, stamp and unit count, 6 for the record's presence byte, path length and flags, and 4
  // for the image length.
  const uint64_t length = file.length();
  // Header, the largest description, the largest record and the largest image.
  if (length > 30 + 2 * uint64_t{engine::saves::kMaxDescriptionUnits} + engine::saves::kMaxRecordPathBytes +
                   engine::saves::kMaxImageBytes) {
    return std::vector<uint8_t>();
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::vector<uint8_t>();
  return bytes;
}

class CEngineSaveFile final : public ISaveFile {
 public:
  explicit CEngineSaveFile(ISGChunk* chunk) : chunk_(chunk) {}
  ISGChunk* GetChunk() override { return chunk_.get(); }

 private:
  std::unique_ptr<ISGChunk> chunk_;
};

// A registered creator is given the chunk to wrap; without one, the engine's own file takes
// ownership and deletes the chunk with itself. A null chunk gives a null file.
ISaveFile* WrapChunk(ISaveFileCreator* creator, ISGChunk* chunk) {
  if (!chunk) return nullptr;
  return creator ? creator->CreateSaveFile(chunk) : new CEngineSaveFile(chunk);
}

}  // namespace

namespace engine {

CSaveManager& SaveManager() {
  static CSaveManager manager;
  return manager;
}

}  // namespace engine

std::unique_ptr<CSaveHandle> ISaveManager::CreateSaveHandle(const void* bytes, int length) {
  // The sign is tested first, because a negative length would turn into a huge number in the
  // unsigned comparison. The handle then gets its own copy of the bytes.
  if (length < 0 || static_cast<uint32_t>(length) > engine::saves::kMaxImageBytes || (!bytes && length > 0)) {
    return nullptr;
  }
  const auto* data = static_cast<const uint8_t*>(bytes);
  return std::make_unique<CSaveHandle>(length > 0 ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>());
}

bool ISaveManager::WriteSaveHandle(const CSaveHandle* handle, const char* name, const wchar_t* description) {
  if (!handle) return false;
  const std::vector<uint8_t>& image = handle->GetImage();
  return WriteSave(name, description, image.data(), static_cast<int>(image.size()));
}

// True for "out/..." without a ".." component or a drive: below the write
// directory whatever the folder names.
static bool SaveFolderInWriteDirectory(const std::string& folder) {
  // Starts with one empty part so that back() is valid from the first character. "Out/saves"
  // passes, while "output/saves", "/out" and "out/../x" are refused.
  std::vector<std::string> parts(1);
  for (char c : folder) {
    if (c == '/' || c == '\\') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  std::string first = parts.front();
  // The character goes through unsigned char because tolower is undefined for negative values
  // other than EOF.
  std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (first != "out") return false;
  return std::none_of(parts.begin(), parts.end(),
                      [](const std::string& part) { return part == ".." || part.find(':') != std::string::npos; });
}

// Trailing separators are dropped because SavePath adds its own. A refused folder leaves the
// current one and its cached descriptions in place.
bool CSaveManager::SetSaveFolder(const char* folder) {
  std::string text = folder ? folder : "";
  while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  // Saves are the player's own files: they stay below the write directory.
  if (!SaveFolderInWriteDirectory(text)) {
    CrashLogWarning("[SaveManager] save folder \"%s\" is outside the write directory\n", folder ? folder : "");
    return false;
  }
  folder_ = text;
  // The cache is keyed by name alone, so entries from the old folder would be answered for saves
  // of the same name in the new one.
  descs_.clear();
  engine::HostCallLog().Add("SetSaveFolder " + folder_);
  return true;
}

void CSaveManager::Refresh() {
  engine::HostCallLog().Add("RefreshSaves");
  descs_.clear();
  const std::string path = fs::full_path(folder_);
  // Passing an error code keeps create_directories from throwing on a file system error; a failure
  // here shows later, when a save is written.
  std::error_code error;
  if (!path.empty()) std::filesystem::create_directories(path, error);
}

// Answers an empty string for a name it refuses, and callers must test for that before touching
// the file system. Only ASCII letters, digits, space, '_', '-' and '.' pass, so no separator or
// drive can get in. "slot 1.2" is accepted; "a..b" and "a/b" are not.
std::string CSaveManager::SavePath(const char* name) const {
  if (!name || !*name) return std::string();
  const std::string text = name;
  if (text.size() > kMaxSaveNameLength || text == "." || text.find("..") != std::string::npos) return std::string();
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
  });
  if (!plain) return std::string();
  return folder_ + "/" + text + engine::saves::kSaveExtension;
}

ISaveFile* CSaveManager::CreateSaveFile(void* bytes, int length) {
  return WrapChunk(creator_, engine::savechunks::CreateRootChunk(bytes, length));
}

// Sub-chunks must be deleted before this call, since their lengths are filled in only then. With a
// null or empty name no file is written and the image is only handed back.
bool CSaveManager::CommitSaveFile(ISaveFile* file, const char* name, const wchar_t* description,
                                  const uint8_t** imageBytes, int* imageLength) {
  ISGChunk* root = file ? file->GetChunk() : nullptr;
  if (!root || root->Failed()) {
    CrashLogWarning("[SaveManager] save image is damaged or outgrew its buffer\n");
    return false;
  }
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root);
  if (!bytes && root->GetSize() > 0) return false;
  const std::vector<uint8_t> written(bytes, bytes + root->GetSize());
  engine::HostCallLog().Add(std::string("CommitSaveFile ") + (name ? name : ""));
  if (name && *name && !WriteSave(name, description, written.data(), static_cast<int>(written.size()))) {
    return false;
  }
  if (imageBytes && imageLength) {
    image_ = written;
    *imageBytes = image_.data();
    *imageLength = static_cast<int>(image_.size());
  }
  return true;
}

void CSaveManager::RegisterDescGenerator(ISaveDescGenerator* generator) {
  descGenerator_ = generator;
  // Descriptions made by the previous generator must not be answered on behalf of the new one.
  descs_.clear();
}

// The manager owns the result, and the pointer is good only until the cached entry is dropped. A
// null from the generator is not cached, so the next call asks again.
ISaveDesc* CSaveManager::GetSaveDesc(const char* name) {
  if (!descGenerator_ || !name) return nullptr;
  auto found = descs_.find(name);
  if (found != descs_.end()) return found->second.get();
  // While this is set NotifyOperation stays silent, so loads the generator makes through this
  // manager do not reach the listener.
  describing_ = true;
  std::unique_ptr<ISaveDesc> desc(descGenerator_->CreateForSave(name));
  describing_ = false;
  ISaveDesc* made = desc.get();
  if (made) descs_[name] = std::move(desc);
  return made;
}

void CSaveManager::ForgetDesc(const char* name) {
  if (name) descs_.erase(name);
}

void CSaveManager::NotifyOperation(bool started, int kind) {
  if (!listener_ || describing_) return;
  // Lives only for the length of the call, so a listener has to copy what it wants to keep.
  SaveOperationInfo info;
  info.kind = kind;
  info.visible = 1;
  if (started) {
    listener_->OnOperationStarted(0, 1, &info);
  } else {
    listener_->OnOperationFinished(0, 1, &info);
  }
}

bool CSaveManager::WriteSave(const char* name, const wchar_t* description, const void* bytes, int length) {
  NotifyOperation(true, engine::saves::kOperationSave);
  const bool written = WriteSaveFile(name, description, bytes, length);
  // Dropped before the finish notice, so a listener that asks for the description then gets a new
  // one. This happens after a failed write too, as does the notice.
  ForgetDesc(name);
  NotifyOperation(false, engine::saves::kOperationSave);
  return written;
}

bool CSaveManager::WriteSaveFile(const char* name, const wchar_t* description, const void* bytes, int length) {
  const std::string path = SavePath(name);
  if (path.empty() || length < 0 || static_cast<uint32_t>(length) > engine::saves::kMaxImageBytes ||
      (!bytes && length > 0)) {
    CrashLogWarning("[SaveManager] cannot write save \"%s\"\n", name ? name : "");
    return false;
  }
  std::wstring text = description ? description : L"";
  // A character outside the basic plane takes two UTF-16 units, so half the bound in characters
  // always fits the full bound after encoding.
  if (text.size() > engine::saves::kMaxDescriptionUnits / 2) text.resize(engine::saves::kMaxDescriptionUnits / 2);
  const std::string utf16 = fs::utf16::encode_le(text);
  // Keeps stamps rising within a run even when the clock stands still or goes back: two saves in
  // second 1000 get 1000 and 1001.
  const int64_t stamp = std::max<int64_t>(static_cast<int64_t>(std::time(nullptr)), nextStamp_);
  nextStamp_ = stamp + 1;
  std::vector<uint8_t> out;
  SavePutU32(out, engine::saves::kSaveFileMagic);
  SavePutU32(out, engine::saves::kSaveFileVersion);
  SavePutU32(out, static_cast<uint32_t>(static_cast<uint64_t>(stamp)));
  SavePutU32(out, static_cast<uint32_t>(static_cast<uint64_t>(stamp) >> 32));
  SavePutU32(out, static_cast<uint32_t>(utf16.size() / 2));
  out.insert(out.end(), utf16.begin(), utf16.end());
  SaveDescriptionRecord record;
  const bool described = generator_ && generator_->DescribeSave(name, record);
  PutDescriptionRecord(out, described ? &record : nullptr);
  SavePutU32(out, static_cast<uint32_t>(length));
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (length > 0) out.insert(out.end(), data, data + length);
  fs::file file;
  if (!file.open(path, fs::kModeWrite)) return false;
  // Success is reported only after both the write and the close have succeeded; a short write ends
  // in abandon instead of close.
  if (file.write(out.data(), out.size()) != out.size()) {
    file.abandon();
    return false;
  }
  if (!file.close()) return false;
  engine::run_report::Note("save written to " + path);
  return true;
}

// The finish notice is sent whatever the result, so each start has its match.
int CSaveManager::ReadSaveToMemory(const char* name, const uint8_t** bytes, int* length) {
  NotifyOperation(true, engine::saves::kOperationLoad);
  const int result = ReadSaveFile(name, bytes, length);
  NotifyOperation(false, engine::saves::kOperationLoad);
  return result;
}

int CSaveManager::ReadSaveFile(const char* name, const uint8_t** bytes, int* length) {
  engine::HostCallLog().Add(std::string("ReadSaveToMemory ") + (name ? name : ""));
  const std::string path = SavePath(name);
  if (path.empty() || !fs::exists(path)) return engine::saves::kReadNoSave;
  const std::optional<std::vector<uint8_t>> content = ReadWholeSaveFile(path);
  if (!content) return engine::saves::kReadNoSave;
  ParsedSave parsed;
  if (!ParseSaveFile(*content, parsed)) {
    // Moved aside as it was: told once, and the name is free for the next save.
    const std::string aside = path + engine::saves::kDamagedSuffix;
    // The original is removed only if the copy succeeded, so the content is never lost in between.
    const bool moved = fs::copy(path, aside, 0) && fs::rem_file(path);
    CrashLogWarning("[SaveManager] save \"%s\" is damaged; %s\n", name,
                    moved ? ("kept aside as " + aside).c_str() : "it could not be kept aside");
    return engine::saves::kReadDamaged;
  }
  // Copied because the parsed image points into content, which ends with this call. The pointers
  // handed out lead into image_ instead.
  image_.assign(parsed.image, parsed.image + parsed.imageLength);
  loading_ = true;
  if (bytes) *bytes = image_.data();
  if (length) *length = static_cast<int>(image_.size());
  return 0;
}

// Makes no copy of the bytes, unlike ReadSaveFile, so they must stay valid while the file is in
// use.
ISaveFile* CSaveManager::OpenImage(const void* bytes, int length) {
  loading_ = true;
  return WrapChunk(creator_, engine::savechunks::OpenRootChunk(length, bytes));
}

bool CSaveManager::QuerySave(const char* name) {
  SaveEntry entry;
  return FindEntry(name, false, entry);
}

// Reads and checks the whole file, so a damaged save counts as absent here, but it is left where
// it is. Without info the name and stamp are still filled in, and the description and record are
// blanked.
bool CSaveManager::FindEntry(const char* name, bool withInfo, SaveEntry& entry) {
  const std::string path = SavePath(name);
  if (path.empty() || !fs::exists(path)) return false;
  const std::optional<std::vector<uint8_t>> content = ReadWholeSaveFile(path);
  ParsedSave parsed;
  if (!content || !ParseSaveFile(*content, parsed)) return false;
  entry.name = name;
  entry.stamp = parsed.entry.stamp;
  entry.description = withInfo ? parsed.entry.description : std::wstring();
  entry.hasRecord = withInfo && parsed.entry.hasRecord;
  entry.record = withInfo ? parsed.entry.record : SaveDescriptionRecord{};
  return true;
}

bool CSaveManager::DeleteSave(const char* name) {
  // Done before the name is checked or the file removed, so the description is gone even when
  // deleting fails.
  ForgetDesc(name);
  const std::string path = SavePath(name);
  return !path.empty() && fs::rem_file(path);
}

void CSaveManager::Reset() {
  creator_ = nullptr;
  generator_ = nullptr;
  descGenerator_ = nullptr;
  listener_ = nullptr;
  descs_.clear();
  describing_ = false;
  folder_ = engine::saves::kSaveFolder;
  // Ends the validity of the image pointers handed out by earlier commits and loads.
  image_.clear();
  loading_ = false;
  // Low enough that the clock decides the next stamp again.
  nextStamp_ = 1;
}
