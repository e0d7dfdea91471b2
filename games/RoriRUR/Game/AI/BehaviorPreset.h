#pragma once
// How an AI fights, as multipliers of its own settings: how far it keeps,
// how long it stays at a fight node, how often it shoots, rushes, flanks and
// seeks, when an enemy is too far, and whether it may leave its first fight
// node. A preset index names a file ("<name>BehaviorPreset.scr"); each file
// is read once and kept, one store per preset kind.

#include <map>
#include <string>

class BehaviorPreset;

// What an AI offers to make the presets it loads: the kind it asks for.
class IBehaviorPresetFactory {
 public:
  virtual ~IBehaviorPresetFactory() = default;
  virtual BehaviorPreset* CreateBehaviorPreset() = 0;
};

class BehaviorPreset {
 public:
  using Cache = std::map<int, BehaviorPreset*>;

  BehaviorPreset() { SetDefaults(); }
  virtual ~BehaviorPreset() = default;

  // Takes the values of the index's preset, reading its file the first time
  // (through a preset the owner makes, so an aircraft AI gets aircraft
  // defaults). Without an owner that makes one, the file is read into this
  // preset and nothing is kept.
  virtual void Load(IBehaviorPresetFactory* owner, int index);
  virtual Cache& GetCache() const;
  virtual void Init() { SetDefaults(); }

  // "Standard", "Rusher", "Defender", "Sniper", "Retreater" + the file name;
  // any other index the bare file name.
  static std::string FileNameOf(int index);
  // Multiplies each named multiplier by the keyword's float (0 for any other
  // parameter, so a keyword given twice multiplies twice); the flag is
  // whether its parameter is the integer 1.
  void ReadFile(const std::string& path);
  void CopyValues(const BehaviorPreset& other);

  float m_OptimalDistanceMod = 1.0f;
  float m_FightNodeStayTimeMod = 1.0f;
  float m_ShotsNumMod = 1.0f;
  float m_RunToPlayerProbMod = 1.0f;
  float m_FlankProbMod = 1.0f;
  float m_SeekEnemyProbMod = 1.0f;
  float m_EnemyTooFarDistMod = 1.0f;
  bool m_AllowDistanceFromInitialFightNode = false;

 private:
  void SetDefaults();
};

class AircraftBehaviorPreset : public BehaviorPreset {
 public:
  AircraftBehaviorPreset() { SetAircraftDefaults(); }
  Cache& GetCache() const override;
  void Init() override { SetAircraftDefaults(); }

 private:
  void SetAircraftDefaults();
};

// Deletes every kept preset of both kinds; a level's end does it, so the next
// level reads the files again.
void ClearBehaviorPresetCache();
