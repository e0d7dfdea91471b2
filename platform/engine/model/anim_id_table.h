#pragma once
// Animation-id tables: a mesh's map from the packed ids the game asks for to
// the mesh's own animation numbers. The game builds a table once per mesh and
// keeps it as a cache file; the engine only loads such files, checks them and
// answers a model's lookups through the table set on it by name.
//
// The file, little-endian 32-bit words:
//   0  "AID1"           4  version 0x00010002   8  entry count N
//   12 24 + 8·N         16 animation hash       20 naming-table checksum
//   24 + 8·i            id of entry i (ascending, never repeated)
//   28 + 8·i            animation number of entry i
//
// A file for another hash or checksum is stale and passes silently (the game
// rebuilds it); a damaged one is refused with one crash-log line.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

// What the game may read of a loaded table: its name (the file's own name,
// what IModelObject::SetUserSeqID takes) and a flags word.
struct SAnimIdTableHandle {
  const char* name = nullptr;
  uint32_t flags = 0;
};

namespace engine {

inline constexpr uint32_t kAnimIdFileMagic = 0x31444941;  // "AID1"
inline constexpr uint32_t kAnimIdFileVersion = 0x00010002;
inline constexpr size_t kAnimIdHeaderBytes = 24;
inline constexpr size_t kAnimIdEntryBytes = 8;
// Flags bit: the table holds no ids, so no other mesh should take it over.
inline constexpr uint32_t kAnimIdTableEmpty = 0x1;

struct SAnimIdTable : SAnimIdTableHandle {
  std::string nameText;
  uint32_t animHash = 0;
  uint32_t checksum = 0;
  std::vector<std::pair<int32_t, int32_t>> entries;  // by id

  // The animation number of a packed id, -1 when the table lacks it.
  int Find(int32_t id) const;
};

enum class AnimIdFileCheck { kAccepted, kStale, kDamaged };

// Checks a whole file for the hash and checksum; `why` names the fault of a
// damaged one. On acceptance `out` holds the entries.
AnimIdFileCheck ParseAnimIdFile(const uint8_t* data, size_t size, uint32_t animHash, uint32_t checksum,
                                SAnimIdTable& out, std::string& why);

// The tables loaded, by lower-case name. A model keeps its own reference, so
// releasing a table never leaves a model pointing at freed memory.
class CAnimIdTables {
 public:
  // Reads the file (a bare name is taken in the cache folder's animation
  // folder); null for a missing, stale or damaged file.
  SAnimIdTableHandle* Load(const std::string& fileName, const std::string& animationFolder, uint32_t animHash,
                           uint32_t checksum);
  void Release(SAnimIdTableHandle* handle);
  std::shared_ptr<const SAnimIdTable> Find(const char* name) const;
  // Tables loaded and not yet released.
  size_t Count() const { return loaded_.size(); }
  // Forgets the names: no model finds a table any more. A table is freed
  // only by its own release, so a cache of the game that outlives an engine
  // reset still hands back a handle that is its own.
  void Reset() { byName_.clear(); }

 private:
  // A name loaded twice answers with the newer table; the older one lives
  // until its own handle is released.
  std::map<std::string, std::shared_ptr<SAnimIdTable>> byName_;
  std::map<const SAnimIdTableHandle*, std::shared_ptr<SAnimIdTable>> loaded_;
};

CAnimIdTables& AnimIdTables();

// The animation list of a mesh: "<base name without extension>.scr".
std::string AnimListScriptName(const std::string& meshName);

// One animation of a list: its name as written and its number.
struct SAnimListEntry {
  std::string name;
  int32_t number = 0;
};
// Reads a list script; false (with a crash-log line when the file exists)
// for a file that does not parse, a nameless entry, a number outside
// 0 to 32767 or a name given twice in any letter case.
bool ReadAnimList(const std::string& path, std::vector<SAnimListEntry>& out);
// Changes with any name (in any letter case) or number of the list; never 0.
uint32_t HashAnimList(const std::vector<SAnimListEntry>& list);

}  // namespace engine

#pragma GCC visibility pop
