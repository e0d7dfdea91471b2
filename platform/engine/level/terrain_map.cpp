// Terrain value maps of a level and the terrain's extent.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"

namespace {

// Cells per side stay below this, so a map file cannot make the engine
// allocate without bound.
constexpr int kMaxValueMapCells = 4096;

// Expects exactly `count` numbers in the text: with a count of 3, "0 17 255" passes, while "0 17"
// and "0 17 256" fail. Values read before a failure stay in `out`, so the caller has to drop the
// whole map.
bool ReadValueRow(const std::string& text, int count, std::vector<uint8_t>& out) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success; a stale ERANGE would reject
    // a good number.
    errno = 0;
    const long value = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || value < 0 || value > 255) return false;
    out.push_back(static_cast<uint8_t>(value));
    p = end;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Only trailing blanks may follow the last number, so a row with too many cells is refused as
  // well.
  return *p == '\0';
}

bool ReadValueMap(const CWVPARSE_KEYWORD& keyword, STerrainValueMap& map) {
  const auto* sizeX = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(0));
  const auto* sizeZ = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(1));
  const auto* cellsX = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(2));
  const auto* cellsZ = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(3));
  if (!sizeX || !sizeZ || !cellsX || !cellsZ) return false;
  map.sizeX = sizeX->value;
  map.sizeZ = sizeZ->value;
  map.cellsX = cellsX->value;
  map.cellsZ = cellsZ->value;
  // The negated comparisons also turn away NaN sizes. With both counts checked before a row is
  // read, the values stay within 4096 * 4096 = 16,777,216 bytes.
  if (!(map.sizeX > 0.0f) || !(map.sizeZ > 0.0f) || map.cellsX < 1 || map.cellsZ < 1 ||
      map.cellsX > kMaxValueMapCells || map.cellsZ > kMaxValueMapCells) {
    return false;
  }
  int rows = 0;
  for (const CWVPARSE_KEYWORD* row = keyword.child; row; row = row->next) {
    const auto* text = dynamic_cast<const CWVPARSE_STRING*>(row->Param(0));
    // The row count is tested before ReadValueRow runs, so a surplus row is refused without its
    // values being appended.
    if (std::strcmp(row->name, "row") != 0 || !text || rows >= map.cellsZ ||
        !ReadValueRow(text->ansi, map.cellsX, map.values)) {
      return false;
    }
    ++rows;
  }
  // Too few rows fail too. Success therefore means `values` holds exactly cellsX * cellsZ entries,
  // which GetTerrainMapValue relies on when it indexes without a check.
  return rows == map.cellsZ;
}

}  // namespace

// The first "valuemap" keyword decides the result: a good one gives the map's id, a bad one gives
// 0 without trying later ones.
int ILevel::InitTerrainMap(const char* path) {
  if (!path || !*path) return 0;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path);
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "valuemap") != 0) continue;
    STerrainValueMap map;
    if (!ReadValueMap(*keyword, map)) {
      CrashLogWarning("[ILevel::InitTerrainMap] bad value map in \"%s\"\n", path);
      return 0;
    }
    // The id is taken after the map has been read whole, so a refused file uses up no id.
    const int id = nextTerrainMap_++;
    terrainMaps_[id] = std::move(map);
    return id;
  }
  return 0;
}

// Positions outside the map, NaN and unknown ids all read 0, which a cell may hold too, so callers
// cannot tell these cases apart.
int ILevel::GetTerrainMapValue(int id, float x, float z) const {
  const auto found = terrainMaps_.find(id);
  if (found == terrainMaps_.end()) return 0;
  const STerrainValueMap& map = found->second;
  if (!(x >= 0.0f) || !(z >= 0.0f) || x >= map.sizeX || z >= map.sizeZ) return 0;
  // With sizeX 100 and 4 cells, x = 60 gives 2.4 and so column 2. The min keeps float rounding
  // near the far edge from stepping past the last cell.
  const int i = std::min(static_cast<int>(x / map.sizeX * static_cast<float>(map.cellsX)), map.cellsX - 1);
  const int j = std::min(static_cast<int>(z / map.sizeZ * static_cast<float>(map.cellsZ)), map.cellsZ - 1);
  // Values lie row after row along x: column 2 of row 1 in a map 4 cells wide is entry 1 * 4 + 2 =
  // 6.
  return map.values[static_cast<size_t>(j) * static_cast<size_t>(map.cellsX) + static_cast<size_t>(i)];
}

void ILevel::ReleaseTerrainMap(int id) { terrainMaps_.erase(id); }

bool ILevel::HasTerrain() const { return const_cast<ILevel*>(this)->GetCollisionWorld().HasTerrain(); }

float ILevel::GetTerrainSizeX() const {
  return HasTerrain() ? const_cast<ILevel*>(this)->GetCollisionWorld().GetTerrain().sizeX : 0.0f;
}

float ILevel::GetTerrainSizeZ() const {
  return HasTerrain() ? const_cast<ILevel*>(this)->GetCollisionWorld().GetTerrain().sizeZ : 0.0f;
}

// The height is the span between the lowest and highest samples, not the top above zero: heights
// from 2 to 30 give 28.
vec3 ILevel::GetTerrainSize() const {
  if (!HasTerrain()) return vec3();
  const STerrain& terrain = const_cast<ILevel*>(this)->GetCollisionWorld().GetTerrain();
  const auto [lowest, highest] = std::minmax_element(terrain.heights.begin(), terrain.heights.end());
  // On an empty list minmax_element returns the end iterator twice, which must not be
  // dereferenced.
  const float height = terrain.heights.empty() ? 0.0f : *highest - *lowest;
  return vec3(terrain.sizeX, height, terrain.sizeZ);
}

vec3 ILevel::GetTerrainOrigin() const {
  return HasTerrain() ? const_cast<ILevel*>(this)->GetCollisionWorld().GetTerrain().origin : vec3();
}
