/*
 * Keeps class records in a vector in registration order, with a map from name to index beside it.
 * Registration gets an index from Record and uses it to add bases and details, while the queries
 * by name go from name to index to record and copy the result out. Records are appended and never
 * removed, so an index stays valid while the table grows.
 */
#include "games/GameEngine/DebugInfoTable.h"

namespace {

constexpr uint64_t kTableFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kTableFnvPrime = 0x100000001b3ull;

void MixTableBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kTableFnvPrime;
  }
}

void MixTableText(uint64_t& hash, const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" mixes
  // different bytes from "a" then "bc".
  MixTableBytes(hash, &length, sizeof(length));
  MixTableBytes(hash, text.data(), text.size());
}

}  // namespace

size_t DebugInfoTable::Record(const char* name) {
  const std::string key(name != nullptr ? name : "");
  const auto found = byName_.find(key);
  if (found != byName_.end()) return found->second;
  classes_.push_back(ClassRecord{DebugClassInfo{key, {}}, {}});
  byName_.emplace(key, classes_.size() - 1);
  return classes_.size() - 1;
}

void DebugInfoTable::AddBase(size_t index, const char* name, int32_t offset) {
  std::vector<DebugBaseInfo>& bases = classes_[index].info.bases;
  const std::string key(name != nullptr ? name : "");
  // On a repeated name the first offset stays and the new one is dropped.
  for (const DebugBaseInfo& base : bases) {
    if (base.name == key) return;  // a class has each direct base once
  }
  bases.push_back(DebugBaseInfo{key, offset});
}

bool DebugInfoTable::Open(const std::string&) { return true; }

uint64_t DebugInfoTable::GetStamp() const {
  uint64_t hash = kTableFnvOffset;
  for (const ClassRecord& record : classes_) {
    MixTableText(hash, record.info.name);
    const uint32_t count = static_cast<uint32_t>(record.info.bases.size());
    MixTableBytes(hash, &count, sizeof(count));
    for (const DebugBaseInfo& base : record.info.bases) {
      MixTableText(hash, base.name);
      MixTableBytes(hash, &base.offset, sizeof(base.offset));
    }
  }
  return hash;
}

bool DebugInfoTable::EnumerateClasses(std::vector<DebugClassInfo>& out) const {
  out.clear();
  out.reserve(classes_.size());
  for (const ClassRecord& record : classes_) out.push_back(record.info);
  return true;
}

// An unknown name returns false and leaves `out` as the caller passed it, whereas EnumerateClasses
// clears it first.
bool DebugInfoTable::GetClassBases(const std::string& name, std::vector<DebugBaseInfo>& out) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return false;
  out = classes_[found->second].info.bases;
  return true;
}

bool DebugInfoTable::LoadClassDetails(const std::string& name, DebugClassDetails& out) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return false;
  out = classes_[found->second].details;
  return true;
}

DebugInfoTable& GameDebugInfoTable() {
  // Built on the first call, so registrations that run during static initialization find it ready
  // whatever the order of the files.
  static DebugInfoTable table;
  return table;
}
