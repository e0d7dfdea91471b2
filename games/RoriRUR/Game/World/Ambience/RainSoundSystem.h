#pragma once
// Rain heard from where the player stands: one loop for the open sky and one
// for the drumming on a roof, blended from a 5 x 5 grid of downward traces
// that scrolls with the player, so a step or two costs a row of traces and
// standing still costs none. Beside it, the rain places: whether a point
// lies under the open sky, from lazily sampled 100 m tiles.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class RainSoundSystem : public ControlObject, public IResourceUser {
 public:
  static constexpr int kClassId = 140724;
  static constexpr int kSoundGroup = 6;
  static constexpr int kGridSize = 5;
  static constexpr float kCellSpacing = 300.0f;
  static constexpr float kSampleRise = 150.0f;
  static constexpr float kTraceHeight = 5000.0f;
  static constexpr float kShiftDistance = 300.0f;
  static constexpr float kRebuildDistance = 900.0f;
  static constexpr float kHeightTolerance = 50.0f;
  static constexpr uint32_t kTraceMask = 14;
  static constexpr const char* kOutsideSound = "heavy_rain_outside_02.ogg";
  static constexpr const char* kInsideSound = "heavy_rain_inside_02.ogg";

  static CRTTIGameScript<RainSoundSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Cell {
    bool outside = true;
    float coverHeight = 0.0f;
    vec3 sample;
  };

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void OnDestroy() override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  virtual void RebuildGrid();
  virtual void ResampleHeight(float height);
  virtual void ShiftLowXToHigh();
  virtual void ShiftHighXToLow();
  virtual void ShiftLowZToHigh();
  virtual void ShiftHighZToLow();
  virtual void UpdateVolumes();
  // (outside, inside) shares of the sky the grid hears.
  virtual std::pair<float, float> ComputeWeights() const;

  // The level-script action sets it, within 0..1, before UpdateVolumes.
  void SetStrength(float strength) { m_Strength = strength; }
  float GetStrength() const { return m_Strength; }
  int GetOutsideHandle() const { return m_OutsideSound; }
  int GetInsideHandle() const { return m_InsideSound; }
  float GetOutsideVolume() const { return m_OutsideVolume; }
  float GetInsideVolume() const { return m_InsideVolume; }
  float GetGridHeight() const { return m_GridHeight; }
  // The cell at grid position (i along x, j along z) counted from the
  // lowest x and z, whichever storage row the ring keeps it in.
  const Cell& GetCell(int i, int j) const;
  const Cell& GetCentreCell() const { return GetCell(2, 2); }

 private:
  void StartSounds();
  void StopSounds();
  vec3 PlayerPosition() const;
  void SampleCell(Cell& cell, float x, float height, float z);
  void ResampleRow(int storageRow, float xShift, float height);
  void ResampleColumn(int storageColumn, float zShift, float height);

  std::array<std::array<Cell, kGridSize>, kGridSize> m_Grid{};
  float m_GridHeight = 0.0f;
  int m_OriginX = 0;
  int m_OriginZ = 0;
  int m_OutsideSound = 0;
  int m_InsideSound = 0;
  float m_Strength = 1.0f;
  float m_OutsideVolume = 0.0f;
  float m_InsideVolume = 0.0f;
};

class RainPlacesIdentificationSystem : public ControlObject {
 public:
  static constexpr int kClassId = 140728;
  static constexpr int kTileCount = 10;
  static constexpr int kTileSamples = 50;
  static constexpr float kSampleSpacing = 200.0f;
  static constexpr float kTileSize = 10000.0f;
  static constexpr uint32_t kTraceMask = 14;

  static CRTTIGameScript<RainPlacesIdentificationSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Tile {
    std::vector<float> samples = std::vector<float>(kTileSamples * kTileSamples, 0.0f);
    vec3 minimum, centre, maximum;
    bool inUse = false;
  };

  virtual int GetTile(const vec3& point);
  virtual bool IsInRain(int tile, const vec3& point);
  void OnCreate() override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  const Tile& GetTileRecord(int tile) const { return m_Tiles[static_cast<size_t>(tile)]; }
  int CountTilesInUse() const;
  int CountSamplesTaken() const;

 private:
  int ChooseTile() const;
  float Sample(Tile& tile, int i, int j);

  std::array<Tile, kTileCount> m_Tiles{};
};
