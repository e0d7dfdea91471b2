// The two per-surface factors of the vehicle physics: a base factor per
// surface, reduced by a percentage that the calling code's column picks.
#include "games/RoriRUR/Game/World/SurfaceTables.h"

#include <cstddef>

namespace {

// The four base arrays hold one entry per SurfaceType value, in the order of that enum. Tarmac,
// the second entry, is 1.0 in each of them, so there the value goes on unchanged to the percentage
// step.
constexpr float kBlendBaseSet[kSurfaceCount] = {0.8f, 1.0f, 0.8f, 0.8f, 0.8f, 0.6f, 0.8f,
                                                0.95f, 0.7f, 0.7f, 0.75f, 0.55f, 0.55f};
constexpr float kBlendBaseClear[kSurfaceCount] = {0.8f, 1.0f, 0.9f, 0.9f, 0.7f, 0.55f, 0.65f,
                                                  0.8f, 0.8f, 0.8f, 0.75f, 0.55f, 0.55f};
constexpr float kScaleBaseSet[kSurfaceCount] = {0.8f, 1.0f, 0.93f, 0.93f, 0.9f, 0.75f, 0.85f,
                                                0.93f, 0.88f, 0.88f, 0.85f, 0.8f, 0.8f};
constexpr float kScaleBaseClear[kSurfaceCount] = {0.8f, 1.0f, 0.9f, 0.9f, 0.9f, 0.75f, 0.85f,
                                                  0.9f, 0.8f, 0.8f, 0.85f, 0.8f, 0.8f};

// The last column is 100 in this row and in the two below, so column 20 leaves the base factor
// whole.
constexpr SurfacePercentRow kUnknownSurfaceRow = {30, 33, 35, 40, 40, 40, 30, 40, 30, 50, 50,
                                                  50, 35, 30, 30, 35, 40, 40, 40, 35, 100};
constexpr SurfacePercentRow kBlendSetTarmacRow = {75, 70, 65, 80, 75, 70, 100, 90, 90, 90, 80,
                                                  70, 50, 90, 80, 80, 70, 70, 70, 50, 100};
constexpr SurfacePercentRow kBlendSetIceRow = {30, 40, 55, 30, 40, 60, 90, 30, 80, 100, 90,
                                               50, 100, 30, 30, 30, 30, 30, 40, 85, 100};

using PercentTable = std::array<SurfacePercentRow, kSurfaceCount>;

// Rows start at 100, which takes nothing off. The unknown surface's row goes into every table, the
// tarmac and ice rows only into the one for BlendSet.
PercentTable ShippedTable(bool blendSet) {
  PercentTable table;
  for (SurfacePercentRow& row : table) row.fill(100.0f);
  table[kSurfaceUnknown] = kUnknownSurfaceRow;
  if (blendSet) {
    table[kSurfaceTarmac] = kBlendSetTarmacRow;
    table[kSurfaceIce] = kBlendSetIceRow;
  }
  return table;
}

// The tables are built on the first call, so they are ready even for a caller that runs during
// static initialisation. Their order must follow SurfaceFactorTable, because TableOf uses the enum
// value as the index.
std::array<PercentTable, 4>& PercentTables() {
  static std::array<PercentTable, 4> tables = {ShippedTable(true), ShippedTable(false), ShippedTable(false),
                                               ShippedTable(false)};
  return tables;
}

PercentTable& TableOf(SurfaceFactorTable table) { return PercentTables()[static_cast<size_t>(table)]; }

// b, and the percentage as a fraction; false for a surface outside the tables
// or a column past the last (which applies no percentage).
bool FactorInputs(SurfaceFactorTable table, const float* bases, int column, int surface, float value, float& base,
                  float& fraction) {
  // The base is written before the column is tested, since the callers return it when this gives
  // false. The surface is not tested here: both callers have already turned away one outside the
  // arrays.
  base = bases[surface] * value;
  if (column < 0 || column >= kSurfacePercentColumns) return false;
  fraction = TableOf(table)[static_cast<size_t>(surface)][static_cast<size_t>(column)] / 100.0f;
  return true;
}

}  // namespace

float SurfaceBlendFactor(bool flag, int column, int surface, float value) {
  if (surface < 0 || surface >= kSurfaceCount) return 0.0f;
  float b = 0.0f, p = 0.0f;
  const SurfaceFactorTable table = flag ? SurfaceFactorTable::BlendSet : SurfaceFactorTable::BlendClear;
  if (!FactorInputs(table, flag ? kBlendBaseSet : kBlendBaseClear, column, surface, value, b, p)) return b;
  // Only 70% of the reduction counts. Ice with the flag set, column 0 and value 1 has b = 0.6 and
  // p = 0.3, which gives 0.6 - 0.42 * 0.7 = 0.306.
  return b - (b - b * p) * 0.7f;
}

float SurfaceScaleFactor(bool flag, int column, int surface, float value) {
  if (surface < 0 || surface >= kSurfaceCount) return 0.0f;
  float b = 0.0f, p = 0.0f;
  const SurfaceFactorTable table = flag ? SurfaceFactorTable::ScaleSet : SurfaceFactorTable::ScaleClear;
  if (!FactorInputs(table, flag ? kScaleBaseSet : kScaleBaseClear, column, surface, value, b, p)) return b;
  // Here the reduction counts in full, so the result is b * p: an unknown surface with column 0
  // and value 10 gives 8 * 0.3 = 2.4.
  return b - (b - b * p);
}

bool SetSurfacePercentRow(SurfaceFactorTable table, int surface, const SurfacePercentRow& row) {
  if (surface < 0 || surface >= kSurfaceCount) return false;
  // The whole row is replaced and serves every later factor call, until another row is set or the
  // tables are reset.
  TableOf(table)[static_cast<size_t>(surface)] = row;
  return true;
}

SurfacePercentRow GetSurfacePercentRow(SurfaceFactorTable table, int surface) {
  // A surface outside the table gives a row of zeros, which is not the neutral row: that one holds
  // 100 in each column.
  if (surface < 0 || surface >= kSurfaceCount) return SurfacePercentRow{};
  return TableOf(table)[static_cast<size_t>(surface)];
}

void ResetSurfacePercentTables() {
  PercentTables() = {ShippedTable(true), ShippedTable(false), ShippedTable(false), ShippedTable(false)};
}
