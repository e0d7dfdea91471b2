/*
 * Turns the service's records into script text and back. Each save builds the complete text in
 * memory, a declaration line such as "!Row(s, s, s, s)" and then one keyword per record, and hands
 * it to WriteText. Each load walks the parsed keyword list, skips entries that do not fit and
 * stops at a cap. Boards have a second way in: when the whole file gives no list, its lines are
 * parsed singly. Nothing is kept between calls; the caller holds the records and the path.
 */
#include "platform/engine/services/online_store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "foundation/ScriptFileSource.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace engine::online::store {

namespace {

// Both words must match the declarations and records spelled out in SaveBoard and SaveUnlocks. The
// loaders compare them without regard to case.
constexpr const char* kRowKeyword = "Row";
constexpr const char* kUnlockedKeyword = "Unlocked";

// Sixteen digits, padded with zeros, and the terminator make the 17 bytes: 255 becomes
// "00000000000000ff". ParseHexId takes no other length, so the padding must stay.
std::string HexId(uint64_t id) {
  char text[17] = {};
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(id));
  return text;
}

// from_chars stops quietly at the first character that is no hex digit, so the end is compared
// too. Sixteen hex digits cannot overflow 64 bits.
bool ParseHexId(const std::string& text, uint64_t& id) {
  if (text.size() != 16) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
  return error == std::errc() && end == text.data() + text.size();
}

// The whole text must be a number that fits 64 bits: "-12" passes, while "12x", "+12" and an
// overflowing value are refused.
bool ParseDecimal(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The pointer leads into the keyword's own parameter, so it must not outlive the parsed list. Null
// means the parameter is absent or of another kind.
const std::string* StringParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Param(n);
  if (!param || param->kind != CWVPARSE_KIND_STRING) return nullptr;
  return &static_cast<const CWVPARSE_STRING*>(param)->ansi;
}

// A quoted literal the reader gives back unchanged; control characters, which
// a name has no use for, become spaces.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // turn into spaces. Replacing line breaks also keeps a record on one line, which
    // TakeRowsLineByLine relies on.
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  out.push_back('"');
  return out;
}

// A short write abandons the file instead of closing it. The result of close is passed on, so a
// failure that shows up only there still reaches the caller.
bool WriteText(const std::string& path, const std::string& text) {
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  if (out.write(text.data(), text.size()) != text.size()) {
    out.abandon();
    return false;
  }
  return out.close();
}

// On false the row may be half filled, so the caller must drop it. Id 0 is refused because the
// service uses it for "no player".
bool ReadRow(const CWVPARSE_KEYWORD& keyword, StatsRow& row) {
  const std::string* id = StringParam(keyword, 0);
  const std::string* name = StringParam(keyword, 1);
  const std::string* value = StringParam(keyword, 2);
  const std::string* second = StringParam(keyword, 3);
  if (!id || !name || !value || !second) return false;
  if (!ParseHexId(*id, row.playerId) || row.playerId == 0) return false;
  if (!ParseDecimal(*value, row.value) || !ParseDecimal(*second, row.secondValue)) return false;
  row.name = BoundName(*name);
  return true;
}

}  // namespace

std::string BoardPath(const std::string& folder, int32_t boardId) {
  return folder + "/Board_" + std::to_string(boardId) + ".scr";
}

std::string AchievementsPath(const std::string& folder) { return folder + "/Achievements.scr"; }

// Equal values still get different ranks: values 50, 70, 50 become 70 with rank 1, the first 50
// with rank 2 and the other with rank 3.
void RankRows(std::vector<StatsRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const StatsRow& a, const StatsRow& b) { return a.value > b.value; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int32_t>(i + 1);
}

namespace {

// False when a row had to be skipped.
bool TakeRows(const CWVPARSE_KEYWORD* list, std::vector<StatsRow>& rows) {
  // Rows are added to those already in the vector, so the cap and the duplicate check span several
  // calls. A null list adds nothing and counts as whole.
  bool whole = true;
  for (const CWVPARSE_KEYWORD* keyword = list; keyword && rows.size() < kMaxRowsPerBoard; keyword = keyword->next) {
    if (strcasecmp(keyword->name, kRowKeyword) != 0) continue;
    StatsRow row;
    if (!ReadRow(*keyword, row)) {
      whole = false;
      continue;
    }
    // The first row of a player wins; a later one is dropped without marking the board as damaged.
    const bool seen = std::any_of(rows.begin(), rows.end(), [&](const StatsRow& r) { return r.playerId == row.playerId; });
    if (!seen) rows.push_back(std::move(row));
  }
  return whole;
}

// A board the reader refuses as a whole is read a line at a time: a damaged
// row costs that row, not the board.
void TakeRowsLineByLine(const std::string& path, std::vector<StatsRow>& rows) {
  std::wstring text;
  if (!script_files::LoadWide(path.c_str(), text)) return;
  static const std::wstring kHeader = L"!Row(s, s, s, s)\n";
  size_t begin = 0;
  while (begin < text.size() && rows.size() < kMaxRowsPerBoard) {
    size_t end = text.find(L'\n', begin);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(begin, end - begin);
    begin = end + 1;
    // Tests for the prefix at position 0, which passes over the declaration line, as that begins
    // with "!".
    if (line.rfind(L"Row", 0) != 0) continue;
    // Each line becomes a little script of its own and so needs the declaration in front of it.
    const std::wstring one = kHeader + line + L"\n";
    std::unique_ptr<CWVPARSE_KEYWORD> list(ParseScriptBuffer(one.data(), one.size(), path.c_str()));
    TakeRows(list.get(), rows);
  }
}

}  // namespace

std::vector<StatsRow> LoadBoard(const std::string& path, bool* damaged) {
  std::vector<StatsRow> rows;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  bool whole = true;
  // A missing file comes through here with a null list and is not damaged. A file that exists but
  // yields no list goes to the line reader and counts as damaged, however many rows are recovered.
  if (list || !fs::exists(path)) {
    whole = TakeRows(list.get(), rows);
  } else {
    TakeRowsLineByLine(path, rows);
    whole = false;
  }
  if (damaged) *damaged = !whole;
  RankRows(rows);
  return rows;
}

// Ranks are not written, as LoadBoard numbers them again. The order of the rows does matter: it
// decides between equal values after loading.
bool SaveBoard(const std::string& path, const std::vector<StatsRow>& rows) {
  std::string text = "!Row(s, s, s, s)\n";
  for (const StatsRow& row : rows) {
    text += "Row(" + Quoted(HexId(row.playerId)) + ", " + Quoted(BoundName(row.name)) + ", \"" +
            std::to_string(row.value) + "\", \"" + std::to_string(row.secondValue) + "\")\n";
  }
  return WriteText(path, text);
}

// An entry with a bad id or a platform id that is not an integer is passed over, and a repeated
// pair is kept once.
std::vector<UnlockRecord> LoadUnlocks(const std::string& path) {
  std::vector<UnlockRecord> records;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword && records.size() < kMaxUnlockRecords;
       keyword = keyword->next) {
    if (strcasecmp(keyword->name, kUnlockedKeyword) != 0) continue;
    const std::string* id = StringParam(*keyword, 0);
    const CWVPARSE_PARAM* platformId = keyword->Param(1);
    uint64_t player = 0;
    if (!id || !ParseHexId(*id, player) || !platformId || platformId->kind != CWVPARSE_KIND_INT) continue;
    const UnlockRecord record{player, static_cast<const CWVPARSE_INT*>(platformId)->value};
    if (std::find(records.begin(), records.end(), record) == records.end()) records.push_back(record);
  }
  return records;
}

// The platform id is written bare to match the "i" of the declaration; the player id is quoted hex
// text for the "s".
bool SaveUnlocks(const std::string& path, const std::vector<UnlockRecord>& records) {
  std::string text = "!Unlocked(s, i)\n";
  for (const auto& [player, platformId] : records) {
    text += "Unlocked(" + Quoted(HexId(player)) + ", " + std::to_string(platformId) + ")\n";
  }
  return WriteText(path, text);
}

std::string AccountsPath(const std::string& folder) { return folder + "/Accounts.scr"; }

// Entries without a name or verifier are skipped. Repeated names are all kept, in file order,
// until maxRecords is reached.
std::vector<AccountRecord> LoadAccounts(const std::string& path, size_t maxRecords) {
  std::vector<AccountRecord> records;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword && records.size() < maxRecords; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Account") != 0) continue;
    const std::string* name = StringParam(*keyword, 0);
    const std::string* verifier = StringParam(*keyword, 1);
    if (!name || !verifier || name->empty()) continue;
    records.push_back({BoundName(*name), *verifier});
  }
  return records;
}

bool SaveAccounts(const std::string& path, const std::vector<AccountRecord>& records) {
  std::string text = "!Account(s, s)\n";
  for (const AccountRecord& record : records) {
    // Quoted escapes quotation marks and backslashes in both texts, so neither can end its literal
    // early.
    text += "Account(" + Quoted(record.name) + ", " + Quoted(record.verifier) + ")\n";
  }
  return WriteText(path, text);
}

}  // namespace engine::online::store
