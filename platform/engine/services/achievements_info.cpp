/*
 * Looks up achievement texts, points and visibility in records parsed from a script. The first
 * AchievementsInfo call runs ReadRecords and moves the result into one static slot, and later
 * calls return that same object or null. The records do not change once stored, so each query is a
 * linear search by id, and texts pass through the translator on every request. The slot owns the
 * object, so a pointer from AchievementsInfo must not be used after ResetAchievementsInfo.
 */
#include "platform/engine/services/achievements_info.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/ScriptCache.h"
#include "platform/engine/services/tools.h"

namespace engine {
namespace {

constexpr const char* kInfoPath = "Data/Logic/AchievementsInfo.scr";
// A platform's title holds a few hundred at most; a longer file is damaged.
constexpr size_t kMaxAchievements = 512;
constexpr int kMaxPoints = 1000;

struct InfoRecord {
  int id = 0;
  std::string name, description, unachieved;
  int points = 0;
  bool revealed = false;
};

class FileAchievementsInfo final : public IAchievementsInfoManager {
 public:
  explicit FileAchievementsInfo(std::vector<InfoRecord> records) : records_(std::move(records)) {}

  std::wstring GetName(int id) const override { return Translated(id, &InfoRecord::name); }
  std::wstring GetDescription(int id) const override { return Translated(id, &InfoRecord::description); }
  std::wstring GetUnachievedDescription(int id) const override { return Translated(id, &InfoRecord::unachieved); }
  int GetPoints(int id) const override {
    const InfoRecord* record = Find(id);
    return record ? record->points : 0;
  }
  int GetCount() const override { return static_cast<int>(records_.size()); }
  void GetIds(std::vector<int>& out) const override {
    out.clear();
    for (const InfoRecord& record : records_) out.push_back(record.id);
  }
  bool IsRevealed(int id) const override {
    const InfoRecord* record = Find(id);
    return record && record->revealed;
  }

 private:
  // The pointer goes into records_, which stays valid because nothing alters the vector after
  // construction. Null means an unknown id.
  const InfoRecord* Find(int id) const {
    const auto found = std::find_if(records_.begin(), records_.end(), [id](const InfoRecord& r) { return r.id == id; });
    return found == records_.end() ? nullptr : &*found;
  }
  // The member pointer picks which of the three texts to read. An unknown id and an empty text
  // both give an empty string without asking the translator.
  std::wstring Translated(int id, std::string InfoRecord::*text) const {
    const InfoRecord* record = Find(id);
    if (!record || (record->*text).empty()) return L"";
    return Tools().TranslateText((record->*text).c_str()).c_str();
  }

  std::vector<InfoRecord> records_;
};

std::vector<InfoRecord> ReadRecords() {
  std::vector<InfoRecord> records;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(kInfoPath);
  // The limit counts kept records, so other keywords and repeated ids do not use it up.
  for (ScriptRef keyword(list.get()); keyword && records.size() < kMaxAchievements; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("AchievementInfo")) continue;
    InfoRecord record;
    record.id = keyword.GetInt(0);
    // The first description of an id is the platform's; a repeat is a slip.
    const bool known = std::any_of(records.begin(), records.end(), [&](const InfoRecord& r) { return r.id == record.id; });
    if (known) continue;
    record.name = keyword.GetString(1).c_str();
    record.description = keyword.GetString(2).c_str();
    record.unachieved = keyword.GetString(3).c_str();
    // A score of 5000 is kept as 1000 and one of -3 as 0.
    record.points = std::clamp(keyword.GetInt(4), 0, kMaxPoints);
    record.revealed = keyword.GetInt(5) != 0;
    records.push_back(std::move(record));
  }
  return records;
}

// Two fields, because a null info alone could mean either not read yet or read with no records;
// read stops the second case from parsing again on each call.
struct InfoSlot {
  bool read = false;
  std::unique_ptr<FileAchievementsInfo> info;
};

InfoSlot& Slot() {
  static InfoSlot slot;
  return slot;
}

}  // namespace

IAchievementsInfoManager* AchievementsInfo() {
  InfoSlot& slot = Slot();
  if (!slot.read) {
    slot.read = true;
    std::vector<InfoRecord> records = ReadRecords();
    if (!records.empty()) slot.info = std::make_unique<FileAchievementsInfo>(std::move(records));
  }
  return slot.info.get();
}

void ResetAchievementsInfo() { Slot() = InfoSlot{}; }

}  // namespace engine
