/*
 * Loads binary animation-id tables, registers them, and reads and hashes the text lists of a
 * mesh's animations. Load reads a file whole, has ParseAnimIdFile check it, then files the table
 * under its name and under its handle. Find answers from the names, while Release works from the
 * handles. Registry keys, list names, script names and the list hash all ignore letter case.
 */
#include "platform/engine/model/anim_id_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptFileSource.h"

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

// Cache files are a few kilobytes; anything far larger is not one of ours.
constexpr uint64_t kMaxAnimIdFileBytes = uint64_t{16} << 20;

// Builds the word byte by byte, so neither the machine's byte order nor alignment matters: 18 00
// 00 00 in hex reads as 24. The caller must make sure four bytes remain at `offset`.
uint32_t ReadWord(const uint8_t* data, size_t offset) {
  return static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
         static_cast<uint32_t>(data[offset + 2]) << 16 | static_cast<uint32_t>(data[offset + 3]) << 24;
}

std::string AnimIdKey(const std::string& name) {
  std::string key = name;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string FilePart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadWholeFile(const std::string& path, int flags, std::vector<uint8_t>& bytes) {
  fs::file file;
  if (!file.open(path, fs::kModeRead, flags)) return false;
  const uint64_t length = file.length();
  // Checked before the resize, so an oversized file never costs its memory.
  if (length > kMaxAnimIdFileBytes) return false;
  bytes.resize(static_cast<size_t>(length));
  // An empty file counts as read; ParseAnimIdFile then refuses it as shorter than its header.
  return bytes.empty() || file.read(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

namespace engine {

// A binary search, valid only because ParseAnimIdFile accepts nothing but strictly ascending ids.
int SAnimIdTable::Find(int32_t id) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), id,
                             [](const std::pair<int32_t, int32_t>& entry, int32_t wanted) { return entry.first < wanted; });
  return it != entries.end() && it->first == id ? it->second : -1;
}

// Tests for damage come before the test for staleness, so a malformed file is reported even when
// its hash differs too. `out` is touched only on acceptance, and `why` is set only for damage.
AnimIdFileCheck ParseAnimIdFile(const uint8_t* data, size_t size, uint32_t animHash, uint32_t checksum,
                                SAnimIdTable& out, std::string& why) {
  if (!data || size < kAnimIdHeaderBytes) {
    why = "shorter than its header";
    return AnimIdFileCheck::kDamaged;
  }
  if (ReadWord(data, 0) != kAnimIdFileMagic || ReadWord(data, 4) != kAnimIdFileVersion) {
    why = "not an animation-id table of this version";
    return AnimIdFileCheck::kDamaged;
  }
  const uint64_t count = ReadWord(data, 8);
  // Computed in 64 bits so that a large count cannot wrap: 0x20000000 entries times 8 would be 0
  // in 32 bits and would pass as an empty table of 24 bytes.
  const uint64_t expected = kAnimIdHeaderBytes + kAnimIdEntryBytes * count;
  // The size stored in the file and the real size must both match: 3 entries need 24 + 24 = 48
  // bytes. After this the reads below stay inside the data, and the reserve is bounded by the
  // file's size.
  if (ReadWord(data, 12) != expected || expected != size) {
    why = "its entry count does not match its size";
    return AnimIdFileCheck::kDamaged;
  }
  std::vector<std::pair<int32_t, int32_t>> entries;
  entries.reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kAnimIdHeaderBytes + kAnimIdEntryBytes * i;
    const auto id = static_cast<int32_t>(ReadWord(data, at));
    // Ids compare as signed numbers, so 0xFFFFFFFF is -1 and belongs before 0. An equal id is
    // refused as well.
    if (!entries.empty() && id <= entries.back().first) {
      why = "its ids are not in ascending order";
      return AnimIdFileCheck::kDamaged;
    }
    entries.emplace_back(id, static_cast<int32_t>(ReadWord(data, at + 4)));
  }
  if (ReadWord(data, 16) != animHash || ReadWord(data, 20) != checksum) return AnimIdFileCheck::kStale;
  out.animHash = animHash;
  out.checksum = checksum;
  out.entries = std::move(entries);
  out.flags = out.entries.empty() ? kAnimIdTableEmpty : 0;
  return AnimIdFileCheck::kAccepted;
}

SAnimIdTableHandle* CAnimIdTables::Load(const std::string& fileName, const std::string& animationFolder,
                                        uint32_t animHash, uint32_t checksum) {
  if (fileName.empty()) return nullptr;
  const bool bare = fileName.find_first_of("/\\") == std::string::npos;
  std::vector<uint8_t> bytes;
  // A bare name is joined to the folder as it stands, so `animationFolder` must bring its own
  // trailing separator. A name with a path is opened as given, without the cache flag.
  if (!ReadWholeFile(bare ? animationFolder + fileName : fileName, bare ? fs::kFlagCache : 0, bytes)) return nullptr;
  auto table = std::make_shared<SAnimIdTable>();
  std::string why;
  const AnimIdFileCheck check = ParseAnimIdFile(bytes.data(), bytes.size(), animHash, checksum, *table, why);
  if (check == AnimIdFileCheck::kDamaged) {
    CrashLogWarning("[AnimIdTable] %s refused: %s\n", fileName.c_str(), why.c_str());
  }
  if (check != AnimIdFileCheck::kAccepted) return nullptr;
  table->nameText = FilePart(fileName);
  // Points into nameText, so that string must not change while the handle is in use. The table
  // stays at one address on the heap, which keeps the pointer good.
  table->name = table->nameText.c_str();
  // Taken before the table pointer is moved into loaded_, which leaves `table` empty.
  SAnimIdTable* handle = table.get();
  byName_[AnimIdKey(table->nameText)] = table;
  loaded_[handle] = std::move(table);
  return handle;
}

// The handle is only compared by address until it is found, so null or an already released handle
// does nothing.
void CAnimIdTables::Release(SAnimIdTableHandle* handle) {
  auto owned = loaded_.find(handle);
  if (owned == loaded_.end()) return;
  auto it = byName_.find(AnimIdKey(owned->second->nameText));
  // When a newer table has taken the name, its entry must stay; only this table's own entry goes.
  if (it != byName_.end() && it->second.get() == handle) byName_.erase(it);
  loaded_.erase(owned);
}

std::shared_ptr<const SAnimIdTable> CAnimIdTables::Find(const char* name) const {
  if (!name || !*name) return nullptr;
  auto it = byName_.find(AnimIdKey(name));
  return it == byName_.end() ? nullptr : it->second;
}

CAnimIdTables& AnimIdTables() {
  // Never destroyed: the game's caches hand their tables back as late as the
  // process exit.
  static auto* tables = new CAnimIdTables;
  return *tables;
}

}  // namespace engine

namespace {

bool AnimListFail(const std::string& path, const char* why) {
  CrashLogWarning("[AnimList] %s: %s\n", path.c_str(), why);
  return false;
}

bool ReadAnimListEntry(const CWVPARSE_KEYWORD& keyword, std::vector<engine::SAnimListEntry>& out,
                       std::set<std::string>& seen) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* number = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(1));
  if (!name || name->ansi.empty() || !number || number->value < 0 || number->value > 0x7FFF) return false;
  // The insert fails for a name already seen, so "Walk" and "walk" clash.
  if (!seen.insert(AnimIdKey(name->ansi)).second) return false;
  out.push_back({name->ansi, number->value});
  return true;
}

}  // namespace

namespace engine {

// "Data/Wolf/Wolf.v2.msh" gives "wolf.v2.scr": only the last extension goes. A name with nothing
// before its only dot, or ending in a slash, gives an empty string.
std::string AnimListScriptName(const std::string& meshName) {
  std::string base = FilePart(meshName);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  return base.empty() ? std::string() : AnimIdKey(base) + ".scr";
}

bool ReadAnimList(const std::string& path, std::vector<SAnimListEntry>& out) {
  // Most meshes have no list: a missing file says nothing.
  std::wstring text;
  if (!fs::exists(path) || !script_files::LoadWide(path.c_str(), text)) return false;
  text += L"\r\n";
  CWVParse parser(text.c_str(), text.size(), path.c_str());
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  if (error) return AnimListFail(path, "cannot parse");
  // Collected aside, so a refused script leaves the caller's list as it was. A script without
  // keywords or a parse error gives an empty list and true.
  std::vector<SAnimListEntry> entries;
  std::set<std::string> seen;
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "anim") != 0) return AnimListFail(path, "unknown keyword");
    if (!ReadAnimListEntry(*keyword, entries, seen)) return AnimListFail(path, "bad anim");
  }
  out = std::move(entries);
  return true;
}

// The order of entries counts, and overflow wraps as unsigned arithmetic does. One entry "A" with
// number 0 gives 5381 * 33 + 97 = 177670, then 177670 * 33 + 0 + 1 = 5863111; an empty list gives
// 5381.
uint32_t HashAnimList(const std::vector<SAnimListEntry>& list) {
  uint32_t h = 5381;
  for (const SAnimListEntry& entry : list) {
    for (char c : entry.name) h = h * 33 + static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)));
    h = h * 33 + static_cast<uint32_t>(entry.number) + 1;
  }
  return h == 0 ? 1 : h;
}

}  // namespace engine
