#pragma once
// The names of the single-player saves and the searches over them: seven
// menu slots and a quick list (the autosave and four quick slots) for each
// campaign kind, the thumbnail beside a save, the record of the save last
// loaded and the choice of the save the player continues from. Saves are
// named for the engine's save manager, which keeps them in the profile's
// save folder: a name never carries a folder of its own.

#include <cstdint>
#include <string>

// 1 story, 2 extra missions, 3 developer saves; 4 every kind (the continue
// search only); anything else none.
using SaveMode = int;

inline constexpr int kMenuSaveSlots = 7;
inline constexpr int kQuickListSlots = 5;
// The empty time of a continue choice.
inline constexpr int64_t kNoSaveTime = -2147483648LL;

class ContinueModeInfo {
 public:
  enum Source { kNone = -1, kQuickList = 0, kMenuSave = 1, kLastLoaded = 2 };
  virtual ~ContinueModeInfo() = default;
  virtual bool IsValid() const { return !m_Name.empty() && m_Source != kNone; }
  virtual const std::string& GetName() const { return m_Name; }
  virtual int GetSource() const { return m_Source; }
  virtual std::string ToString() const;
  void Reset() {
    m_Source = kNone;
    m_Name.clear();
    m_Time = kNoSaveTime;
  }

  int32_t m_Source = kNone;
  std::string m_Name;
  int64_t m_Time = kNoSaveTime;
};

// What the last-loaded search found: the save and the record's write time.
struct LastLoadedInfo {
  std::string m_Path;
  int64_t m_Time = -1;
};

// The word of a kind in file names ("story", "extra", "developer", "unknown").
const char* SaveModeWord(SaveMode mode);
// The kind of a level or save file name (the extra folder, the story list).
int GetSaveGameKind(const char* name);
// The kind of the level the save's description names; 0 for a missing save
// or a failed description.
int GetSaveKindFromDescription(const std::string& path);

// The manager's own folder is the profile's, so this is only the part of a
// name below it: empty, for every profile keeps its saves apart already.
std::string GetSaveFolder(bool perProfile);
std::string GetMenuSavePath(int slot, SaveMode mode);
// Slot 0 is the autosave.
std::string GetQuickSavePath(SaveMode mode, int slot);
std::string GetAutosavePath(SaveMode mode);
// The record of the save last loaded, a file beside the saves.
std::string GetLastLoadedInfoPath(SaveMode kind);
// The file beside a save that shows it; empty for a name the manager refuses.
std::string GetSaveThumbnailPath(const std::string& path);

// Slots 1 to 4: the first free one, else the oldest (ties keep the lower).
int GetQuickSaveSlotToWrite(SaveMode mode);
// 0 to 4, or -1; ties keep the lower slot.
int FindNewestQuickSave(SaveMode mode);
std::string GetNewestQuickSavePath(SaveMode mode);
int FindNewestMenuSave(SaveMode mode);
std::string GetNewestMenuSavePath(SaveMode mode);
int FindOldestMenuSave(SaveMode mode);
std::string GetOldestMenuSavePath(SaveMode mode);
bool FindContinueSave(SaveMode mode, ContinueModeInfo& info);

// The save exists and its manager's time stamp (0 without one).
bool SaveExists(const std::string& path);
int64_t GetSaveTime(const std::string& path);

void RememberLoadedSave(const std::string& path, LastLoadedInfo& record);
bool ReadLastLoadedInfo(LastLoadedInfo& record, SaveMode kind);
bool ReadLastLoadedInfoOfKind(LastLoadedInfo& record, SaveMode kind);

// The last screenshot ("Out/save.tga") beside the save, any older one gone.
void CopySaveThumbnail(const std::string& path);
void DeleteSaveThumbnail(const std::string& path);

// "05 <the month's short name> 2027, 9:04": the month from the texts.
std::wstring FormatSaveDate(const std::string& path);
// The same of a time stamp (seconds since 1970, read as universal time).
std::wstring FormatSaveStamp(int64_t stamp);
