#pragma once
// The ordered list of levels of a single-player game with a cursor on the
// current one, read from the single-player level list; the same file carries
// the AI's difficulty tables and the names of the global switches the
// settings keep between levels. The list owns its level descriptions: a
// description dropped from it is deleted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"

class AIParamsMod;

using AIParamsModList = std::vector<std::unique_ptr<AIParamsMod>>;

class LevelsManager {
 public:
  static constexpr int kGlobalSwitchCount = 32;
  static constexpr int kDifficultyCount = 5;

  LevelsManager();
  LevelsManager(const LevelsManager&) = delete;
  LevelsManager& operator=(const LevelsManager&) = delete;
  virtual ~LevelsManager();

  virtual void Load(const std::string& fileName, bool append, const std::string& raceScriptPath, int32_t raceNumber);
  virtual void Reload(const std::string& fileName, const std::string& raceScriptPath, int32_t raceNumber);
  // False when the keyword was a difficulty block (and has been read).
  virtual bool ReadDifficultyKeyword(const ScriptRef& keyword);
  virtual bool ReadListLevelKey(const ScriptRef& keyword, LevelContent& level);
  virtual void Clear();
  virtual LevelContent* GetCurrent() const;
  virtual LevelContent* GetCurrentForDisplay() const;
  virtual LevelContent* GetPrevious() const;
  virtual LevelContent* GetNext() const;
  virtual void FindBackgroundFromCurrent(std::string& out) const;
  virtual void FindPictureFromCurrent(std::string& out) const;
  virtual void GetNextPlayableMapPath(std::string& out) const;
  virtual void GetNextPlayableMapBaseName(std::string& out) const;
  virtual void GetNextPlayableMapFolder(std::string& out) const;
  virtual int FindByMapPath(const std::string& path) const;
  virtual LevelContent* GetAt(int index) const;
  virtual void RemoveAt(int index);
  virtual LevelContent* MakeSingleLevelList(const std::string& mapPath);
  virtual void Advance() { ++m_CurrentIndex; }
  virtual void Rewind() { m_CurrentIndex = 0; }
  virtual void GetLoadStatePath(std::string& out) const;
  virtual void GetSaveStatePath(std::string& out) const;
  virtual void GetSaveStateName(std::string& out) const;
  virtual void ClearDifficultyTables();
  virtual void ReadDifficultyBlock(const ScriptRef& keyword, AIParamsModList& list, int index);

  int32_t GetCurrentIndex() const { return m_CurrentIndex; }
  void SetCurrentIndex(int32_t index) { m_CurrentIndex = index; }
  const std::string& GetFileName() const { return m_FileName; }
  int GetCount() const { return static_cast<int>(m_Levels.size()); }
  const std::string& GetGlobalSwitchName(int index) const { return m_GlobalSwitchNames[static_cast<size_t>(index)]; }
  // Appends a level the list takes over.
  void Append(std::unique_ptr<LevelContent> level) { m_Levels.push_back(std::move(level)); }

  // The process-wide difficulty lists, one per difficulty name in the order
  // "VeryEasy", "Easy", "Normal", "Hard", "VeryHard".
  static const AIParamsModList& GetDifficultyList(int difficulty);

 protected:
  const LevelContent* FindNextPlayable() const;
  void ReadListTree(const ScriptRef& root, const std::string& raceScriptPath, int32_t raceNumber);

  int32_t m_CurrentIndex = 0;
  std::vector<std::unique_ptr<LevelContent>> m_Levels;
  std::string m_FileName;
  std::vector<std::string> m_GlobalSwitchNames;
};

// The engine's global switches named by the list, from and into the switch
// word of the settings (bit i for name i).
void ApplyGlobalSwitches(const LevelsManager& manager);
void StoreGlobalSwitches(const LevelsManager& manager);
// The levels of the extra-maps folder; the number collected.
int CollectExtraLevels(std::vector<std::unique_ptr<LevelContent>>& out, bool loadTexts);
// Extra levels that are none of the settings' own extra maps (given as
// "<name>.exp", compared without regard to case).
int CountNewExtraLevels(const std::vector<std::string>& extraMapNames);

// The single-player level list's tree, parsed on the first request and kept
// for the life of the process.
ScriptRef LevelsSingleScriptTree();
// Test seam: the next request parses the file again.
void ForgetLevelsSingleScriptTree();
