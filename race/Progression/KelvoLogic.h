#pragma once
// The game logic of one game mode: its realms, races, vehicles, macroregions
// and suits, read from the logic scripts, and the progression flags that say
// which modes, mutators, boost feats and special races are open. The game's
// loader makes one per mode and one for the multiplayer races.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/RegionInfo.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/Track/Script/RaceScriptFaces.h"

class MacroregionInfo;
class RaceInfo;

// The tournament data's list of the races that open each special race.
class IKelvoSpecialRaces {
 public:
  virtual ~IKelvoSpecialRaces() = default;
  virtual bool IsListedRace(int specialRace, const RaceInfo* race) const = 0;
};

class KelvoLogic : public GameObject,
                   public IKelvoLogicRecord,
                   public IKelvoProfileSlots,
                   public ICareerUnlocks,
                   public IRaceScriptLogic {
 public:
  static constexpr int kClassId = 0x2813B;
  static constexpr int kBoostFeatCount = 21;
  static constexpr int kSpecialRaceCount = 3;
  // Game-mode numbers a logic can offer: 0..12.
  static constexpr int kGameModeCount = 13;
  // The car list every mode logic ends with.
  static constexpr int kCarSlotCount = 10;
  using SuitPair = std::pair<std::string, std::string>;
  static CRTTIGameScript<KelvoLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetGameMode(int mode) { m_GameMode = mode; }
  virtual int GetGameMode() const { return m_GameMode; }

  void OnCreate() override;
  // The cars, races, regions and profile slots are engine objects it owns.
  void OnDestroy() override;

  // IKelvoLogicRecord.
  void SetGameModeType(int type) override { SetGameMode(type); }
  void ReadScript(const char* path) override;
  // Ten fresh cars replace the scripts' ones; races and the current vehicle
  // that pointed at a replaced car take the new car at its place (none when
  // there is no such place).
  void CreateCarSlots() override;
  int GetCarCount() const override { return static_cast<int>(m_Cars.size()); }
  CarInfo* GetCar(int index) const override { return GetCar(index, -1); }
  int GetRaceCount() const override { return static_cast<int>(m_Races.size()); }
  RaceInfo* GetRace(int index) const override;
  // The race of that engine name (ignoring case) and track number.
  int FindRaceContentIndex(const char* trackName, int variant) const override;

  // IKelvoProfileSlots.
  std::vector<CarInfo*>& GetProfileSlots() override { return m_ProfileSlots; }

  // A filter below 0 or of the quad class takes any car; another filter the
  // index-th car of that class.
  CarInfo* GetCar(int index, int classFilter) const;
  // The first realm of that name (exact), or null.
  const RealmInfo* FindRealm(const std::string& name) const;

  // ICareerUnlocks and IRaceScriptLogic: a network game opens everything.
  bool IsBoostFeatUnlocked(int feat) const override;
  // The skills are the special races of the tournament data, asked for the
  // race being played.
  bool IsSkillUnlocked(int skill) const override;
  bool IsSpecialRaceUnlocked(int specialRace, const RaceInfo* race) const;
  bool IsMutatorUnlocked(const std::string& name) const;
  void AddUnlockedGameMode(int mode);
  void AddUnlockedMutator(const std::string& name);
  // The unlocked modes 0..12, in their order, that some installed content
  // provides.
  std::vector<int> GetAvailableGameModes() const;

  // IRaceScriptLogic.
  bool IsTutorialRace(const RaceInfo* race) const override;
  bool IsTournamentStart(const RaceInfo* race) const override;
  bool IsPlayerDriverKind1() const override;

  std::vector<RealmInfo> m_Realms;
  std::vector<CarInfo*> m_ProfileSlots;
  std::vector<CarInfo*> m_Cars;
  std::vector<RaceInfo*> m_Races;
  std::vector<MacroregionInfo*> m_Macroregions;
  std::vector<SuitPair> m_Suits;
  std::vector<SuitPair> m_AvailableSuits;
  int32_t m_GameMode = -1;
  std::vector<int32_t> m_UnlockedGameModes;
  std::vector<std::string> m_UnlockedMutators;
  std::array<uint8_t, kBoostFeatCount> m_BoostFeatFlags{};
  std::array<uint8_t, kSpecialRaceCount> m_SpecialRaceFlags{};

 private:
  void ReadKeyword(ScriptRef keyword, int& raceNumber);
  template <class T>
  T* CreateOwned(const char* className);
  void RepointToNewCars(const std::vector<CarInfo*>& oldCars);
};
