#pragma once
// A vehicle entry of the game logic: a named vehicle with its menu textures,
// tune parameters, info tag and the quad it is built as. The logic's cars,
// the profile's vehicle slots and the AI cars of the races are CarInfos.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Progression/Garage/VehicleSetup.h"

class CarInfo;
class IKelvoLogicRecord;

// A logic record that keeps the profile's vehicle slots (it owns them).
class IKelvoProfileSlots {
 public:
  virtual ~IKelvoProfileSlots() = default;
  virtual std::vector<CarInfo*>& GetProfileSlots() = 0;
};

struct TuneParam {
  std::string name;
  float value = 0.0f;
};

class CarInfo : public GameObject {
 public:
  static constexpr int kClassId = 0x2813D;
  static CRTTIGameScript<CarInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A new entry starts as a random quad of the garage.
  void OnCreate() override;
  // Copies every field of the entry; the engine's part (id, name) stays.
  void CopyFrom(const CarInfo& other);

  // Rebuilds the current logic's profile vehicle slots ("SlotNr" of the
  // profile, else the last count) and makes the selected slot the current
  // vehicle.
  static void LoadProfileData();
  // More slots than this in a profile are not made (a damaged value).
  static constexpr int kMaxProfileSlots = 256;
  // The count used while a profile stores none; it keeps the last one.
  static int s_ProfileSlotCount;

  // Fills the entry from a "Car" keyword.
  virtual void Read(IKelvoLogicRecord* logic, ScriptRef keyword);

  // Compared with the class filter of the logic's car lookup.
  int32_t m_VehicleClass = 0;
  int32_t m_SecondInteger = 1;
  VehicleStatistics m_Statistics{};
  std::string m_IconTexture;
  std::string m_TitleTexture;
  std::vector<TuneParam> m_TuneParams;
  std::string m_InfoTag;
  VehicleSetup m_Setup;
  std::array<int32_t, 8> m_Slots{-1, -1, -1, -1, -1, -1, -1, -1};
};

// 0 for "MTX", 1 for "QUAD" (exact, upper case), -1 for anything else.
int VehicleClassFromName(const std::string& upperName);
