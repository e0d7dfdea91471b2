#pragma once
// The map rotation of a network game: which network level loads next and
// which follow, either the maps chosen for the server or one named level.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"

class MultiplayerServerSettings;
class NetLevelContent;
class NetLevelsManager;

class NetGameInitInfo : public GameInitInfo, public IGameInitInfo, public INetLevelRotation {
 public:
  static constexpr int kClassId = 0x224A3;
  static CRTTIGameScript<NetGameInitInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetGameInitInfo();
  // The loop flag follows the server settings; null leaves it off.
  explicit NetGameInitInfo(const MultiplayerServerSettings* settings);

  // "arena_01.scr", race 3: "arena_01_race_03.scr".
  static std::string BuildRaceScriptPath(const std::string& levelName, int raceNumber);
  // A rotation of that one level, never written to the map list file: the
  // game a client plays on the server it joined. Null without an object
  // manager.
  static NetGameInitInfo* FromSingleLevel(const std::string& levelName, int gameTypeIndex, int raceNumber);
  static void SetSingleLevel(NetGameInitInfo& info, const std::string& levelName, const std::string& modeName,
                             int raceNumber);
  // The same with the game type given by its index.
  void SetSingleLevelOfType(const std::string& levelName, int gameTypeIndex, int raceNumber);
  void SetSingleNetLevel(const std::string& levelPath, int gameTypeIndex, int raceNumber) override {
    SetSingleLevelOfType(levelPath, gameTypeIndex, raceNumber);
  }

  NetLevelsManager* GetNetLevels() const { return m_NetLevels; }
  NetLevelContent* GetCurrentNetLevel() const;
  std::string GetLevelPath() const;
  int GetGameTypeIndex() const;
  NetLevelContent* PeekNextLevel() const;
  int GetMapId() const;
  int GetLevelRaceNumber() const;
  // Advances the rotation; the new level's index, 0 when none is current.
  int AdvanceRotation();
  void SetLoop(bool loop) { m_Loop = loop; }
  bool GetLoop() const { return m_Loop; }
  void SetLevelNumberCache(int32_t value) { m_LevelNumberCache = value; }
  int32_t GetLevelNumberCache() const { return m_LevelNumberCache; }
  int32_t GetRaceNumber() const { return m_RaceNumber; }
  void SetRaceNumber(int32_t number) { m_RaceNumber = number; }

  ILevel* LoadLevel(IGSObject* owner) override;
  void NextLevel() override { AdvanceRotation(); }
  void ReleaseLevels() override;

  // IGameInitInfo
  bool IsNetGameInitInfo() const override { return true; }
  bool IsFreshStart() const override { return true; }
  void SetDifficulty(int32_t) override {}
  ILevel* LoadLevelModule(IGSObject* owner) override { return LoadLevel(owner); }
  bool IsRestoringFromSave() const override { return false; }
  bool IsLevelAvailable() const override;
  std::string GetRequiredMapName() const override { return GetLevelPath(); }
  std::string GetResourceName() const override { return std::string(); }
  void SetLevel(const char*, const char*) override {}
  void AddLevel(const char*) override {}
  void OnMadeCurrent() override {}

 private:
  NetLevelsManager* m_NetLevels = nullptr;
  int32_t m_LevelNumberCache = 0;
  // A hosted level names its race; -1 until one is given.
  int32_t m_RaceNumber = -1;
  bool m_Loop = false;
};
