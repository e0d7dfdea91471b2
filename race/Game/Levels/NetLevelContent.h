#pragma once
// One entry of the multiplayer level catalogue: a map played in one network
// game mode with one race script, with what lobbies and the in-game map show
// of it. The catalogue keeps the originals; everybody else works on copies.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/LevelContent.h"

struct MPObjectiveDescRecord {
  std::array<std::string, 4> texts;
  float third = 0.0f;
  float fourth = 0.0f;
  uint8_t flag = 0;
  float first = 0.0f;
  float second = 0.0f;
};

class NetLevelContent : public LevelContent {
 public:
  // A catalogue entry: reads the map's texts and its mode's track group.
  NetLevelContent(const std::string& mapPath, int32_t netGameMode, int32_t raceNumber,
                  const std::string& raceScriptPath);
  NetLevelContent(const NetLevelContent& source);
  NetLevelContent& operator=(const NetLevelContent&) = delete;

  virtual bool IsSameEntry(const NetLevelContent* other) const;
  virtual const std::string& GetNetBackgroundPicture() const { return m_NetBackgroundPicture; }
  virtual std::string GetShortDisplayName() const;
  virtual void GetMapTitleText(std::string& out, bool shortForm) const;
  virtual void GetModeTitleText(std::string& out, bool shortForm) const;
  virtual const std::string& GetInGameMapTexture() const { return m_InGameMapTexture; }
  // 0 for an index past the four numbers or the two extents.
  virtual int32_t GetInGameMapNumber(int index) const {
    return index >= 0 && index < 4 ? m_InGameMapNumbers[static_cast<size_t>(index)] : 0;
  }
  virtual float GetInGameMapExtent(int index) const {
    return index >= 0 && index < 2 ? m_InGameMapExtents[static_cast<size_t>(index)] : 0.0f;
  }
  virtual void CopyNetFields(const NetLevelContent& other);

  const std::string& GetDescriptionBackground() const override { return m_NetBackgroundPicture; }
  std::string GetDisplayName() const override;
  bool ReadModeKey(const ScriptRef& keyword) override;
  bool ReadArtworkItem(const ScriptRef& keyword, std::vector<LevelArtworkImage>& images,
                       std::vector<LevelArtworkText>& texts, float& fadeIn, float& fadeOut) override;
  int GetNetModeIndex() const override { return m_NetGameMode >= 0 && m_NetGameMode < 7 ? m_NetGameMode : -1; }

  int32_t GetNetGameMode() const { return m_NetGameMode; }
  const std::vector<MPObjectiveDescRecord>& GetObjectiveDescs() const { return m_ObjectiveDescs; }

  std::string m_NetBackgroundPicture;
  std::string m_InGameMapTexture;
  std::array<int32_t, 4> m_InGameMapNumbers{2048, 2048, 2048, 2048};
  std::array<float, 2> m_InGameMapExtents{10000.0f, 10000.0f};
  int32_t m_NetGameMode = 8;
  // What a tournament event's session plays: 0 a race, 1 a stunt challenge,
  // 3 a free race, 4 an arena.
  int32_t m_ContentKind = 0;
  std::vector<MPObjectiveDescRecord> m_ObjectiveDescs;
  std::string m_MapFlavour;

 private:
  void SetNetDefaults();
};
