#pragma once
// What the game is asked to start: the list of levels to play and the one to
// load next. The single-player form reads its list from the single-player
// level list (or from one level's description script), keeps the difficulty
// and survives in the save header so that loading a save knows the list.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Levels/LevelContentBases.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"

class ILevel;
class ISGChunk;

// The race selected for the next level, as far as level loading cares: a
// race with a script of its own plays that script instead of the level's.
class ISelectedRaceScript {
 public:
  virtual ~ISelectedRaceScript() = default;
  virtual bool IsRaceActive() const = 0;
  virtual std::string GetOwnRaceScript() const = 0;
};
// Set by the race definitions while a race is selected; null otherwise.
extern ISelectedRaceScript* g_pSelectedRaceScript;

class GameInitInfo : public IGSObject, public ISgPreObject, public IUIData {
 public:
  static constexpr int kClassId = 0x2A160;
  static CRTTIGameScript<GameInitInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameInitInfo();
  ~GameInitInfo() override;

  LevelsManager* GetLevelsManager() const { return m_Levels.get(); }

  // The save header's part of the description.
  bool Load(ISaveFile* file) override;
  void Save(ISaveFile* file) override;
  virtual bool RestoreFromSave(ISGChunk& reader) { return (void)reader, true; }
  virtual void StoreToSave(ISGChunk& writer) { (void)writer; }
  virtual ILevel* LoadLevel(IGSObject* owner) { return (void)owner, nullptr; }
  virtual void NextLevel() {}
  virtual bool IsExpLevel() const { return false; }
  virtual int32_t GetDifficulty() const { return 0; }
  virtual void SetDifficulty(int32_t difficulty) { (void)difficulty; }
  // Drops the level list; the queries then answer as without a level. An
  // empty list stands in for none, so no caller meets a missing one.
  virtual void ReleaseLevels() { m_Levels = std::make_unique<LevelsManager>(); }
  // From the first level on, the first whose map path is the name; none
  // current when no level has it.
  virtual void SelectLevelByName(const std::string& name);
  // Goes back to the level that began the current episode; false when the
  // current level begins it or no level up to it names an episode.
  virtual bool SelectEpisodeStartLevel();
  // The episode of the current level: the nearest name at or before it.
  virtual std::string GetEpisodeName() const;
  virtual std::string GetSaveName() const;

 protected:
  int32_t m_Reserved = 0;
  std::unique_ptr<LevelsManager> m_Levels;
};

// Two texts and a list kept per level of the list, dropped when the list is
// read again.
struct LevelRecord {
  int32_t counter = 0;
  std::vector<std::string> list;
  std::string first;
  std::string second;
};

class GameInitInfoSingle : public GameInitInfo,
                           public IGameInitInfo,
                           public IInitInfoLevelContent,
                           public IInitInfoLevelName {
 public:
  static constexpr int kClassId = 0x2A161;
  static CRTTIGameScript<GameInitInfoSingle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameInitInfoSingle();
  GameInitInfoSingle(const std::string& listFile, const std::string& secondText, int32_t number);
  ~GameInitInfoSingle() override;

  bool RestoreFromSave(ISGChunk& reader) override;
  void StoreToSave(ISGChunk& writer) override;
  ILevel* LoadLevel(IGSObject* owner) override;
  void NextLevel() override;
  bool IsExpLevel() const override;
  int32_t GetDifficulty() const override { return m_Difficulty; }
  void SetDifficulty(int32_t difficulty) override { m_Difficulty = difficulty; }

  // IGameInitInfo: what level loading asks.
  bool IsNetGameInitInfo() const override { return false; }
  bool IsFreshStart() const override { return m_ListReloaded != 0; }
  ILevel* LoadLevelModule(IGSObject* owner) override { return LoadLevel(owner); }
  bool IsRestoringFromSave() const override { return true; }
  bool IsLevelAvailable() const override;
  std::string GetRequiredMapName() const override;
  std::string GetResourceName() const override;
  void SetLevel(const char* levelPath, const char* selection) override;
  void AddLevel(const char* levelPath) override;
  void OnMadeCurrent() override {}

  // IInitInfoLevelContent and IInitInfoLevelName.
  const ILevelContent* GetLevelContent() const override;
  std::string GetLocationNameKey(int difficulty) const override;
  std::string GetLevelTitleKey() const override;
  std::string GetLevelName() const override;

  ILevel* GetLevel() const { return m_Level; }
  bool IsListReloaded() const { return m_ListReloaded != 0; }
  int32_t GetCurrentLevelIndex() const { return m_CurrentLevelIndex; }
  const std::map<int32_t, LevelRecord>& GetLevelRecords() const { return m_LevelRecords; }
  std::map<int32_t, LevelRecord>& LevelRecords() { return m_LevelRecords; }

 private:
  ILevel* m_Level = nullptr;
  uint8_t m_ListReloaded = 1;
  std::map<int32_t, LevelRecord> m_LevelRecords;
  int32_t m_CurrentLevelIndex = -1;
  int32_t m_Difficulty = 0;
};

// Whether a level-list file a save names may be opened: a path inside the
// game's folders (not absolute, no "..").
bool IsLevelListPathInsideGame(const std::string& path);
