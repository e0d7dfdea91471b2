#pragma once
// What happens on the surface under a wheel: the effect to emit when sliding
// or accelerating, the sound to play when sliding, rolling or accelerating,
// whether the surface counts as tarmac, and two per-surface factors of the
// vehicle physics. The vehicles decide when to ask.

#include <array>

#include "foundation/qrv_string.h"

enum SurfaceType {
  kSurfaceUnknown = 0,
  kSurfaceTarmac = 1,
  kSurfaceSand = 2,
  kSurfaceGravel = 3,
  kSurfaceSnow = 4,
  kSurfaceIce = 5,
  kSurfaceWater = 6,
  kSurfaceWetTarmac = 7,
  kSurfaceWetSand = 8,
  kSurfaceWetGravel = 9,
  kSurfaceIcyTarmac = 10,
  kSurfaceIcySand = 11,
  kSurfaceIcyGravel = 12,
};

inline constexpr int kSurfaceCount = 13;
inline constexpr int kSurfacePercentColumns = 21;

using SurfaceStringTable = std::array<const char*, kSurfaceCount>;
using SurfacePercentRow = std::array<float, kSurfacePercentColumns>;

extern const SurfaceStringTable SurfaceNames;
extern const SurfaceStringTable SurfaceSlideFX;
extern const SurfaceStringTable SurfaceSlideFX2;
extern const SurfaceStringTable SurfaceAccelFX;
extern const SurfaceStringTable SurfaceAccelFX2;
extern const SurfaceStringTable SurfaceQuadAccelFX;
extern const SurfaceStringTable SurfaceSlideSounds;
extern const SurfaceStringTable SurfaceRoadSounds;
extern const SurfaceStringTable SurfaceAccelSounds;

bool IsTarmacSurface(int surface);
// An empty text for a surface outside the table.
const char* GetSurfaceTableEntry(int surface, const SurfaceStringTable& table);
qrv::string GetSlideSoundName(int surface);
qrv::string GetRoadSoundName(int surface);
qrv::string GetAccelSoundName(int surface);

// `flag` picks the set-flag or clear-flag tables; a column above 20 takes the
// base factor alone. 0 for a surface outside the tables.
float SurfaceBlendFactor(bool flag, int column, int surface, float value);
float SurfaceScaleFactor(bool flag, int column, int surface, float value);

// The vehicle data brings the percentage rows that are its tuning; rows it
// does not bring apply no percentage (100 in every column).
enum class SurfaceFactorTable { BlendSet, BlendClear, ScaleSet, ScaleClear };
bool SetSurfacePercentRow(SurfaceFactorTable table, int surface, const SurfacePercentRow& row);
SurfacePercentRow GetSurfacePercentRow(SurfaceFactorTable table, int surface);
// Back to the rows the game ships with.
void ResetSurfacePercentTables();

// One variant of a "name_XX.ext" pattern: the count after the pattern's last
// "?", else probed on disk from 00 upwards.
qrv::string PickSoundVariant(const char* pattern);
// The pattern with "_XX." replaced by the number in at least two digits and
// cut at its first "?"; empty for a name without "_XX.".
qrv::string MakeNumberedName(const char* pattern, int number);

// The grip of a tyre on a surface: the base times the surface's lateral or
// longitudinal factor (arcade or normal column), reduced by the percentage of
// the surface and tyre index; a tyre index above 20 takes the factor alone.
inline float LatGrip(bool arcade, int tyreIndex, int surface, float base) {
  return SurfaceBlendFactor(arcade, tyreIndex, surface, base);
}
inline float LongGrip(bool arcade, int tyreIndex, int surface, float base) {
  return SurfaceScaleFactor(arcade, tyreIndex, surface, base);
}
