#pragma once
// What the game object asks about the level in play: the content the current
// game-initialisation information describes, the running module's map object,
// the content service's map names and the statistics' score. Those classes
// come with the level-module, menu and progression code; the game reaches
// them with dynamic_cast (or by class name), and a class without the
// interface leaves every query at its "none" answer.

#include <cstdint>
#include <string>

// A level content: which map and sub-map a level start plays.
class ILevelContent {
 public:
  virtual ~ILevelContent() = default;
  virtual int GetMapId() const = 0;
  virtual int GetSubMapId() const = 0;
  // The mode index 0..6 of a network level's content; -1 for any other.
  virtual int GetNetModeIndex() const = 0;
};

// The game-initialisation information's side.
class IInitInfoLevelContent {
 public:
  virtual ~IInitInfoLevelContent() = default;
  // Null without a level content.
  virtual const ILevelContent* GetLevelContent() const = 0;
  // Text keys of the save description: the location of a difficulty and the
  // level's title.
  virtual std::string GetLocationNameKey(int difficulty) const = 0;
  virtual std::string GetLevelTitleKey() const = 0;
};

// The level module's map object.
class IModuleMapObject {
 public:
  virtual ~IModuleMapObject() = default;
  virtual bool HasMapObject() const = 0;
  virtual std::string GetMapName() const = 0;
};

// The content service the settings carry.
class IMapContentService {
 public:
  virtual ~IMapContentService() = default;
  virtual std::string GetTrackMapName(int track) const = 0;
  virtual std::string GetMapName(int mapId) const = 0;
};

// The statistics' score of a value (found by class name).
class IStatisticsScore {
 public:
  virtual ~IStatisticsScore() = default;
  virtual int32_t GetScore(int value) const = 0;
};
