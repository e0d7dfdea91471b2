#pragma once
// The dust, smoke and spray a race car's wheels throw up on each of the
// first eight terrain surfaces, and the burst of dirt its rear wheels kick
// up as it pulls away. What each surface throws up is data: a translation
// file per car kind names a sequence and its speed bands for each surface,
// and a process-wide colour file tints the sequences per level.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class RaceCar;

// One level's tint for each surface slot; the name is matched against the
// level's file name.
struct SmokeColorMap {
  std::array<std::array<float, 4>, 8> colours;
  std::string name;
  SmokeColorMap() {
    for (auto& colour : colours) colour = {1.0f, 1.0f, 1.0f, 1.0f};
  }
};

inline constexpr const char* kSmokeColorsFile = "smoke_colors.scr";
// Reads the colour file once per process; later calls return at once.
void LoadSmokeColorMaps();
const std::vector<SmokeColorMap>& GetSmokeColorMaps();
// Forgets the colour maps and the shared start-dust templates (tests).
void ResetSmokeSharedStateForTests();

class WheelSmokeFX {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr int kWheelCount = 4;
  static constexpr int kStartingCount = 6;
  static constexpr int kMaxSplats = 12;

  struct Slot {
    float platformRate = 1.0f;
    float speedThreshold = 10.0f;
    uint8_t wheelMask = 0x0F;
    float speedBand[2] = {10.0f, 20.0f};
    float countBand[2] = {10.0f, 20.0f};
    float steeringFactor = 1.0f;
    std::string sequenceName;
    int sequenceTemplate = 0;
  };

  WheelSmokeFX();

  void Init(RaceCar* car, bool localPlayer);
  void UpdateWheelEffects(float speedKmh, bool force);
  void DeactivateAll();
  void RefreshPositions();
  void Release();
  void CollectResources(std::vector<std::string>& list) const;
  void UpdateStartingWheelFx();
  void StopStartingWheelFx();
  void CleanupStartingWheelFx(bool force);
  // After a saved game: the colour map, the sequences and the positions
  // again, with the car kept.
  void ReloadAfterLoad();

  // The translation file of a car kind: every slot back to its defaults,
  // then the file's lines.
  void LoadTranslation(const std::string& carKind);
  static float StartingIntensityBand(float speedKmh);

  bool m_SmokeAllowed = true;
  bool m_HasSequences = false;
  float m_RepositionTimer = -1.0f;
  RaceCar* m_Car = nullptr;
  std::array<Slot, kSlotCount> m_Slots;
  int m_Emitters[kSlotCount][kWheelCount] = {};
  float m_LifeTimers[kSlotCount][kWheelCount] = {};
  int m_CurrentSlot[kWheelCount] = {-1, -1, -1, -1};
  int m_StartingInstances[kStartingCount] = {};
  float m_StartingExpiry[kStartingCount] = {};
  bool m_StartingActive[kStartingCount] = {};
  float m_SplatTimes[kMaxSplats] = {};
  int m_SplatCount = 0;
  float m_PreviousSpeed = 0.0f;
  bool m_StartingStopped = false;

 private:
  void LoadSequences(bool localPlayer);
  const SmokeColorMap* ChooseColorMap() const;
  void UpdateWheel(bool suppress, int wheel, float speedKmh);
  void SwitchOff(int slot, int wheel);
  vec3 CreationPosition(int wheel) const;
  void StartStep(int index, int rearWheel, int surface, float intensity, bool player, float now);
  void DestroyStarting(int index);
};
