#pragma once
// The garage's data: the part slots of a quad with the parts that fit each,
// the base meshes, the riders, the paint jobs and the predefined vehicles,
// read once from the garage scripts. One process-wide instance answers the
// lookups and builds the set-ups new vehicle entries start from; it also
// keeps the part meshes that currently show garage parts.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Game/KelvoGame.h"
#include "race/Parts/CarPartMesh.h"
#include "race/Progression/Garage/GarageFaces.h"
#include "race/Progression/Garage/VehicleSetup.h"
#include "race/RaceCar/RaceCarServiceFaces.h"

class ScriptRef;
struct SlotDefinition;

// "body" .. "shadow" are the types 0..13; anything else, case included, -1.
int PartSlotTypeFromName(const std::string& name);

struct PartDefinition {
  std::string name;
  std::string description;
  std::string logo;
  std::string meshName;
  std::string shortName;
  VehicleStatistics statistics{};
  float color[3] = {1.0f, 1.0f, 1.0f};
  int32_t unlockedAtLevel = 1;
  // The slot it was filed under, set once the parts script is read.
  const SlotDefinition* slot = nullptr;
  bool hasColor = false;
  bool unlocked = false;
  bool hidden = false;
  bool canBeMirrored = false;
  bool newlyUnlocked = false;

  // Fills the part from its "Part" keyword; the caller files it by "Slot".
  void Read(const ScriptRef& keyword);
  // "brake_a" for any "atv_brake…", the name without "atv_" or "buggy_",
  // else the name itself.
  static std::string ShortNameOf(const std::string& name);
  // The colour the part is installed in: its own when it has one, else white.
  uint32_t InstallColor() const;
};

struct SlotDefinition {
  std::vector<PartDefinition> parts;
  std::string name;
  std::string inGameMeshes[2];
  std::string defaultDummy;
  std::string installDummy;
  int32_t inGameType = -1;
  int32_t parent = -1;
  bool hasPaintJob = false;
  bool userCanChangeColor = false;
};

struct BaseMeshDefinition {
  std::string name;
  std::string secondText;
  int32_t kind = 0;
};

struct PaintJobDefinition {
  int32_t classId = -1;
  std::string name;
  std::string skinName;
  bool unlockedAtStart = false;
  bool unlocked = false;
  bool hidden = false;
  bool newlyUnlocked = false;
};

class GarageDataManager : public GameObject,
                          public IGarageDrivers,
                          public IPartMeshRegistry,
                          public IGarageRandomParts,
                          public IGarageVehicleMeshes,
                          public IKelvoProfileData {
 public:
  static constexpr int kClassId = 0x281A4;
  static constexpr const char* kDriversPath = "Data/Logic/Garage/drivers.scr";
  static constexpr const char* kSlotsPath = "Data/Logic/Garage/new_slots.scr";
  static constexpr const char* kPartsPath = "Data/Logic/Garage/new_parts.scr";
  static constexpr const char* kPaintJobsPath = "Data/Logic/Garage/Paintjobs.scr";
  static constexpr const char* kVehiclesPath = "Data/Logic/Garage/vehicles.scr";
  static CRTTIGameScript<GarageDataManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Reads every garage script.
  GarageDataManager();

  int FindSlotIndex(const std::string& name) const;
  const PartDefinition* FindPart(const std::string& name) const;
  int FindPaintJobIndex(const std::string& name) const;
  const PaintJobDefinition* FindPaintJob(const std::string& name) const;
  const VehicleSetup* FindVehicle(const std::string& name) const;
  const DriverDefinition* FindDriver(const std::string& name) const;
  std::vector<std::string> GetDriverHeads(const std::string& name) const;

  // One entry per slot: its first part in that part's own colour.
  VehicleSetup MakeDefaultSetup() const;
  // One entry per slot: a part drawn among the unlocked, visible ones.
  VehicleSetup MakeRandomSetup() const;
  // IGarageRandomParts: the random quad's parts, each with its own colour
  // (none when it has no colour of its own) as its one choice.
  std::vector<Part> GetRandomParts(const CarInfo& vehicle) override;

  // IGarageVehicleMeshes: the entry's vehicle index is its set-up's base
  // mesh id.
  std::string GetVehicleMeshName(const IGSObject* carInfo) const override;

  // Re-reads "vehicles.scr".
  void ReadVehicles();

  // ---- What the player has (GarageProgress.cpp).
  // The profile value the progress is stored in.
  static constexpr const char* kProgressName = "garage";
  // Class 5 vehicles keep their paint job but no colours of their own.
  static constexpr int kFixedColourClass = 5;
  // The vehicles back to the script's, riders and paint jobs to their start
  // flags, and the selections to their starts.
  void ResetVehicles();
  // The profile's "garage" value; a bad one gives the script defaults back.
  void LoadProgress();
  void SaveProgress();
  // IKelvoProfileData.
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override { SaveProgress(); }
  // Unlocked, DLC-permitted vehicles of that kind, by unlock order.
  std::vector<int> GetVehicleList(bool multiplayer) const;
  // The same list, as the garage screen keeps it.
  std::vector<unsigned> CollectSetups(bool multiplayer) const;
  // Keeps that selection on an available vehicle and returns it.
  uint32_t FixSelection(bool multiplayer);
  void SelectFirstMultiplayerVehicle();
  // Back to the first rider when the selected one is not available.
  uint32_t FixDriverSelection();
  // Opens an enabled rider, or a paint job of any class but the fixed-colour
  // one; with notify it is marked as newly unlocked for the menus.
  void UnlockDriver(const std::string& name, bool notify);
  void UnlockPaintJob(const std::string& name, bool notify);
  // Gives the vehicle of that name the next unlock order; nothing when it is
  // missing or open already.
  void UnlockVehicle(const std::string& name);
  // The vehicle named by the prefix and the number in two digits at least
  // ("single" and 1: "single01"); with notify the player is told first.
  void UnlockVehicleReward(int number, const std::string& prefix, bool notify);
  // The largest class 0..4 among the unlocked vehicles, 0 without one.
  int GetHighestUnlockedClass() const;

  // IPartMeshRegistry.
  void AddPartMesh(IGSObject* part) override;
  void RemovePartMesh(IGSObject* part) override;
  const std::vector<IGSObject*>& GetPartMeshes() const { return m_PartMeshes; }

  // IGarageDrivers.
  int GetDriverDefinitionCount() const override { return static_cast<int>(m_Drivers.size()); }
  const DriverDefinition* GetDriverDefinition(int index) const override;
  std::vector<int>& GetDriversNotGivenOut() override { return m_DriversNotGivenOut; }
  int GetSelectedDriver() const override { return static_cast<int>(m_SelectedDriver); }
  void SetSelectedDriver(int index) override { m_SelectedDriver = static_cast<uint32_t>(index < 0 ? 0 : index); }

  std::vector<SlotDefinition> m_Slots;
  std::vector<BaseMeshDefinition> m_BaseMeshes;
  std::vector<DriverDefinition> m_Drivers;
  std::multimap<std::string, std::string> m_DriverHeads;
  std::vector<PaintJobDefinition> m_PaintJobs;
  std::vector<VehicleSetup> m_Vehicles;
  uint32_t m_SelectedVehicle = 0;
  uint32_t m_SelectedMultiplayerVehicle = 0;
  uint32_t m_SelectedDriver = 0;

 private:
  void ReadDrivers();
  void ReadSlots();
  void ReadParts();
  void ReadPaintJobs();
  void ReadDriver(const ScriptRef& keyword);
  void ApplyVehicleChild(const ScriptRef& child, VehicleSetup& setup, bool& hasParams) const;
  // The slot and position of a part of the garage, or -1 for both.
  std::pair<int, int> LocatePart(const PartDefinition* part) const;

  std::vector<IGSObject*> m_PartMeshes;
  // The riders no AI racer rides yet.
  std::vector<int> m_DriversNotGivenOut;
};

inline bool IsPaintJobUnlocked(const PaintJobDefinition& job) { return job.unlocked; }

// The process-wide garage data, made on first use; none without a game.
GarageDataManager* GetGarageDataManager();

// "&VehicleName_<name>&" of the garage's vehicle at that index ("" outside).
std::string GetVehicleNameKey(int vehicleIndex);
std::string GetVehicleClassTextKey(int classNumber);
