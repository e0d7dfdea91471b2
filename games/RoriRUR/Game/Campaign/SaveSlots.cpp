/*
 * Builds the names of menu, quick and automatic saves from a kind and a slot, and searches those
 * names by asking the save manager which exist and how old they are. The continue search compares
 * the newest quick-list save, the newest menu save and the record of the last loaded save, and
 * takes the latest. That record is a small script file written by RememberLoadedSave and checked
 * against the save's present date when read. No state is kept here between calls, so each search
 * asks the manager and the file system again.
 */
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/TextWriter.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kLastScreenshot = "Out/save.tga";
// Declares Save with two string parameters, the save's name and its date; it must match the line
// RememberLoadedSave writes and the two GetString calls that read it.
constexpr const char* kLastLoadedDeclaration = "!Save(s,s)\n";

ISaveManager* SlotsSaveManager() { return SgController::GetInstance().GetSaveManager(); }

// The folder the manager keeps the profile's saves in; the record of the
// last load and the thumbnails lie beside them.
std::string SlotsSaveFolder() { return engine::SaveManager().GetSaveFolder(); }

// The host's formatting of a time stamp by pattern: "dd", "MM", "MMM",
// "yyyy", "H" and "mm"; anything else is copied.
std::string SlotsFormatStamp(int64_t stamp, const std::string& pattern) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = static_cast<std::time_t>(stamp);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  std::string out;
  char number[16];
  // Longer patterns are tested before their own beginnings: if \"MM\" came before \"MMM\", March
  // would give \"03M\" rather than \"Mar\". The letters are replaced wherever they occur, so a
  // literal H cannot appear in a pattern.
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 4, "yyyy") == 0) {
      std::snprintf(number, sizeof(number), "%04d", tm.tm_year + 1900);
      out += number, i += 4;
    } else if (pattern.compare(i, 3, "MMM") == 0) {
      out += kMonths[tm.tm_mon % 12], i += 3;
    } else if (pattern.compare(i, 2, "MM") == 0) {
      std::snprintf(number, sizeof(number), "%02d", tm.tm_mon + 1);
      out += number, i += 2;
    } else if (pattern.compare(i, 2, "dd") == 0) {
      std::snprintf(number, sizeof(number), "%02d", tm.tm_mday);
      out += number, i += 2;
    } else if (pattern.compare(i, 2, "mm") == 0) {
      std::snprintf(number, sizeof(number), "%02d", tm.tm_min);
      out += number, i += 2;
    } else if (pattern[i] == 'H') {
      out += std::to_string(tm.tm_hour), i += 1;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

// Widens char by char, which is right for ASCII; the stamp text it is given holds nothing else.
std::wstring SlotsWiden(const std::string& text) { return std::wstring(text.begin(), text.end()); }

int64_t SlotsFileTime(const std::string& path) {
  std::tm tm{};
  if (!fs::modification_time(path, tm)) return -1;
  return static_cast<int64_t>(timegm(&tm));
}

// Newest (or oldest) of the slots; a later slot wins only when strictly
// newer (older), so ties keep the lower slot.
template <typename PathOf>
int SlotsFindBest(int first, int last, bool newest, PathOf pathOf) {
  int best = -1;
  int64_t bestTime = 0;
  for (int slot = first; slot <= last; ++slot) {
    const std::string path = pathOf(slot);
    if (!SaveExists(path)) continue;
    const int64_t time = GetSaveTime(path);
    // The first existing save is taken whatever its time, because the starting bestTime of 0 is no
    // real stamp: in a search for the oldest, no positive stamp would ever be below it. For the
    // newest, stamps 50, 70, 70 in slots 0 to 2 give slot 1.
    if (best < 0 || (newest ? time > bestTime : time < bestTime)) best = slot, bestTime = time;
  }
  return best;
}

}  // namespace

// For the name \"quicksave_story2\" and source 0 this gives \"quicksave_story2 mode: _QUICKSAVE
// (0)\"; an empty choice shows \"_UNKNOWN (-1)\".
std::string ContinueModeInfo::ToString() const {
  const char* source = m_Source == kQuickList   ? "_QUICKSAVE"
                       : m_Source == kMenuSave  ? "_MENUSAVE"
                       : m_Source == kLastLoaded ? "_LASTLOADED"
                                                 : "_UNKNOWN";
  return m_Name + " mode: " + source + " (" + std::to_string(m_Source) + ")";
}

// These words are part of the file names, so changing one makes the existing saves of that kind
// impossible to find.
const char* SaveModeWord(SaveMode mode) {
  switch (mode) {
    case 1: return "story";
    case 2: return "extra";
    case 3: return "developer";
    default: return "unknown";
  }
}

int GetSaveGameKind(const char* name) { return GetLevelKind(name); }

int GetSaveKindFromDescription(const std::string& path) {
  ISaveManager* manager = SlotsSaveManager();
  if (!manager || !SaveExists(path)) return 0;
  const auto* description = dynamic_cast<const SaveGameDesc*>(manager->GetSaveDesc(path.c_str()));
  // The cast gives null both for no description and for one of another type, so either case ends
  // as kind 0.
  if (!description || description->m_Failed) return 0;
  return GetSaveGameKind(description->m_LevelMap.c_str());
}

std::string GetSaveFolder(bool perProfile) {
  (void)perProfile;
  return std::string();
}

// Slot 3 of kind 2 is \"menusave_extra3\". The slot comes first here but second in
// GetQuickSavePath; SaveMode is a plain int, so the compiler accepts swapped arguments.
std::string GetMenuSavePath(int slot, SaveMode mode) {
  return GetSaveFolder(true) + "menusave_" + SaveModeWord(mode) + std::to_string(slot);
}

// Kind 1 gives \"autosave_story\" for slot 0 and \"quicksave_story2\" for slot 2, so the autosave
// can take part in the quick-list searches as an ordinary slot.
std::string GetQuickSavePath(SaveMode mode, int slot) {
  if (slot == 0) return GetAutosavePath(mode);
  return GetSaveFolder(true) + "quicksave_" + SaveModeWord(mode) + std::to_string(slot);
}

std::string GetAutosavePath(SaveMode mode) { return GetSaveFolder(true) + "autosave_" + SaveModeWord(mode); }

// Unlike the save names above, this is a path with its folder, because the record is opened
// through the file system and not through the save manager.
std::string GetLastLoadedInfoPath(SaveMode kind) {
  return SlotsSaveFolder() + "/" + GetSaveFolder(true) + "lastloaded_" + SaveModeWord(kind) + ".info";
}

std::string GetSaveThumbnailPath(const std::string& path) {
  const std::string file = engine::SaveManager().SavePath(path.c_str());
  return file.empty() ? std::string() : file + ".tga";
}

bool SaveExists(const std::string& path) { return !path.empty() && SgQuerySave(path.c_str()); }

int64_t GetSaveTime(const std::string& path) { return path.empty() ? 0 : SgGetSaveStamp(path.c_str()); }

// Starts at slot 1 so that a quick save does not overwrite the autosave. With slots 1, 2 and 4 in
// use it returns 3; with all four in use and stamps 40, 20, 30, 20 it returns 2.
int GetQuickSaveSlotToWrite(SaveMode mode) {
  for (int slot = 1; slot <= 4; ++slot) {
    if (!SaveExists(GetQuickSavePath(mode, slot))) return slot;
  }
  const int oldest = SlotsFindBest(1, 4, false, [mode](int slot) { return GetQuickSavePath(mode, slot); });
  // No oldest save is found only when all four disappeared after the loop above saw them.
  return oldest < 0 ? 1 : oldest;
}

int FindNewestQuickSave(SaveMode mode) {
  // SlotsFindBest includes its last slot, hence the minus one: slots 0 to 4, autosave included.
  return SlotsFindBest(0, kQuickListSlots - 1, true, [mode](int slot) { return GetQuickSavePath(mode, slot); });
}

std::string GetNewestQuickSavePath(SaveMode mode) {
  const int slot = FindNewestQuickSave(mode);
  return slot < 0 ? std::string() : GetQuickSavePath(mode, slot);
}

int FindNewestMenuSave(SaveMode mode) {
  return SlotsFindBest(0, kMenuSaveSlots - 1, true, [mode](int slot) { return GetMenuSavePath(slot, mode); });
}

std::string GetNewestMenuSavePath(SaveMode mode) {
  const int slot = FindNewestMenuSave(mode);
  return slot < 0 ? std::string() : GetMenuSavePath(slot, mode);
}

int FindOldestMenuSave(SaveMode mode) {
  return SlotsFindBest(0, kMenuSaveSlots - 1, false, [mode](int slot) { return GetMenuSavePath(slot, mode); });
}

std::string GetOldestMenuSavePath(SaveMode mode) {
  const int slot = FindOldestMenuSave(mode);
  return slot < 0 ? std::string() : GetMenuSavePath(slot, mode);
}

// Fills info with the latest candidate and returns whether there is one; without any, info is left
// reset. ReadLastLoadedInfo searches for kind 4 alone, so for kinds 1 to 3 the choice lies between
// the quick list and the menu saves.
bool FindContinueSave(SaveMode mode, ContinueModeInfo& info) {
  const std::string quick = GetNewestQuickSavePath(mode);
  const int64_t quickTime = quick.empty() ? kNoSaveTime : GetSaveTime(quick);
  const std::string menu = GetNewestMenuSavePath(mode);
  const int64_t menuTime = menu.empty() ? kNoSaveTime : GetSaveTime(menu);
  LastLoadedInfo last;
  const bool hasLast = ReadLastLoadedInfo(last, mode);
  info.Reset();
  // Reset put m_Time at kNoSaveTime, far below zero, so even a save stamped 0 qualifies. The
  // comparisons are strict, so on equal times the quick list wins over the menu saves, and both
  // win over the last loaded one.
  if (!quick.empty() && quickTime > info.m_Time) {
    info.m_Source = ContinueModeInfo::kQuickList, info.m_Name = quick, info.m_Time = quickTime;
  }
  if (!menu.empty() && menuTime > info.m_Time) {
    info.m_Source = ContinueModeInfo::kMenuSave, info.m_Name = menu, info.m_Time = menuTime;
  }
  // The record's time is when it was written, that is when the save was loaded, so an old save
  // loaded recently can come out ahead of newer ones.
  if (hasLast && last.m_Time > info.m_Time) {
    info.m_Source = ContinueModeInfo::kLastLoaded, info.m_Name = last.m_Path, info.m_Time = last.m_Time;
  }
  return info.IsValid();
}

// Writes a line such as Save(\"autosave_story\", \"05 Mar 2027, 9:04\") into the record file of
// the save's kind. The caller's record is emptied, not filled; ReadLastLoadedInfo fills it again
// from the file. A missing save or a name with a quote leaves both untouched.
void RememberLoadedSave(const std::string& path, LastLoadedInfo& record) {
  if (!SaveExists(path)) return;
  const std::wstring date = FormatSaveDate(path);
  const int kind = GetSaveKindFromDescription(path);
  // The record is read back as a script: a name that could close its quotes
  // is never written (the manager's names hold none).
  if (path.find('"') != std::string::npos) return;
  STextWriter writer;
  if (OpenTextFile(writer, GetLastLoadedInfoPath(kind))) {
    WriteIndentedLine(writer, "Save(\"" + path + "\", \"" + ScriptWideToAnsi(date) + "\")");
    CloseTextFile(writer);
  }
  record = LastLoadedInfo{};
}

bool ReadLastLoadedInfo(LastLoadedInfo& record, SaveMode kind) {
  record = LastLoadedInfo{};
  if (kind == 4) {
    // All three calls share one record, so each kind must match or beat the time found so far.
    // Records written at 100, 80 and 100 leave the developer one, since an equal time replaces the
    // earlier find.
    for (int each = 1; each <= 3; ++each) ReadLastLoadedInfoOfKind(record, each);
  }
  return !record.m_Path.empty();
}

// Replaces the record only when this kind's file is no older and its save still exists with the
// same date. Each false return leaves the record as it came in, which lets the caller chain the
// kinds.
bool ReadLastLoadedInfoOfKind(LastLoadedInfo& record, SaveMode kind) {
  const std::string file = GetLastLoadedInfoPath(kind);
  if (!fs::exists(file)) return false;
  const int64_t written = SlotsFileTime(file);
  if (written < record.m_Time) return false;
  std::string path, date;
  // Read past the script cache: the record is written again whenever a save
  // loads, and a cached tree would answer the first one ever read.
  const std::unique_ptr<CWVPARSE_KEYWORD> script(ParseScriptFileWithPrefix(kLastLoadedDeclaration, file.c_str()));
  for (ScriptRef keyword(script.get()); keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Save")) continue;
    path = keyword.GetString(0).c_str();
    date = keyword.GetString(1).c_str();
  }
  if (path.empty() || date.empty() || !SaveExists(path)) return false;
  // A save written again since it was loaded is another game.
  if (ScriptWideToAnsi(FormatSaveDate(path)) != date) return false;
  record.m_Path = path;
  record.m_Time = written;
  return true;
}

void CopySaveThumbnail(const std::string& path) {
  const std::string thumbnail = GetSaveThumbnailPath(path);
  if (thumbnail.empty()) return;
  // The old picture goes first, so that without a screenshot the save has no thumbnail rather than
  // one of an earlier game.
  fs::rem_file(thumbnail);
  if (fs::exists(kLastScreenshot)) fs::copy(kLastScreenshot, thumbnail, 0x8000);
}

void DeleteSaveThumbnail(const std::string& path) {
  const std::string thumbnail = GetSaveThumbnailPath(path);
  if (!thumbnail.empty()) fs::rem_file(thumbnail);
}

std::wstring FormatSaveStamp(int64_t stamp) {
  const std::wstring text = SlotsWiden(SlotsFormatStamp(stamp, "dd MMM yyyy, ") + SlotsFormatStamp(stamp, "H:mm"));
  // The month number picks the text key, with its leading zero put back: March is read as 3 and
  // gives \"&Month03Short&\", October gives \"&Month10Short&\".
  const int month = std::atoi(SlotsFormatStamp(stamp, "MM").c_str());
  const std::string key = std::string("&Month") + (month <= 9 ? "0" : "") + std::to_string(month) + "Short&";
  const size_t first = text.find(L' ');
  const size_t second = first == std::wstring::npos ? std::wstring::npos : text.find(L' ', first + 1);
  if (second == std::wstring::npos) return text;
  // Swaps the English month between the first two spaces for the translated one. In \"05 Mar 2027,
  // 9:04\" the spaces are at 2 and 6, so \"05 \" and \" 2027, 9:04\" are kept around it.
  return text.substr(0, first + 1) + TranslateKeyWide(key.c_str()) + text.substr(second);
}

std::wstring FormatSaveDate(const std::string& path) { return FormatSaveStamp(GetSaveTime(path)); }
