/*
 * Mixes two looping rain sounds by how much open sky lies around the player, and answers whether a
 * given point is rained on. For the sounds, a ring-buffer grid of downward traces is compared with
 * the player's position each frame; what is out of date is traced again and the volumes follow.
 * For the points, traces are cached in ten reusable tiles: GetTile yields the index that IsInRain
 * needs, and samples are traced on first use. Both share one trace helper, which reports a miss
 * when there is no level.
 */
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"

CRTTIGameScript<RainSoundSystem> RainSoundSystem::s_RTTI("RainSoundSystem", RainSoundSystem::kClassId, &NoRTTIFields,
                                                         &ControlObject::s_RTTI);
CRTTIGameScript<RainPlacesIdentificationSystem> RainPlacesIdentificationSystem::s_RTTI(
    "RainPlacesIdentificationSystem", RainPlacesIdentificationSystem::kClassId, &NoRTTIFields, &ControlObject::s_RTTI);

namespace {

constexpr uint32_t kRainFrameMask = 0x200000;
// The farthest cell of the grid lies 3 * sqrt(2) cells from the centre.
constexpr float kRainFarthestCell = 4.2426405f;
constexpr float kRainCoverFade = 0.0001f;
constexpr float kRainCoverLimit = 10000.0f;
constexpr float kRainOpenSkyFloor = 0.5f;
constexpr float kRainPlaceTraceHeight = 10000.0f;
constexpr float kRainPlaceClearance = 30.0f;

// In C++ % keeps the sign, so -1 % 5 is -1; adding the size and wrapping again gives 4.
int RainRingWrap(int index) { return (index % RainSoundSystem::kGridSize + RainSoundSystem::kGridSize) % RainSoundSystem::kGridSize; }

// A downward trace over the level: true on a hit, `to` then at it. The
// player's own vehicle is no roof over him.
bool RainTraceDown(ILevel* level, const vec3& from, vec3& to, uint32_t mask) {
  if (!level) return false;
  auto* module = dynamic_cast<BrimelModule*>(level);
  const auto* player = module ? dynamic_cast<const IControlObject*>(module->GetPlayer()) : nullptr;
  SCollision hit;
  return level->Raytrace(0, &hit, from, to, mask, player, 0, 0);
}

}  // namespace

// ---- RainSoundSystem ----

vec3 RainSoundSystem::PlayerPosition() const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  return module ? module->GetPlayerPosition() : vec3();
}

const RainSoundSystem::Cell& RainSoundSystem::GetCell(int i, int j) const {
  // Grid positions reach storage through the ring's origin: with m_OriginX at 1, grid row 4 is
  // storage row 0.
  return m_Grid[static_cast<size_t>(RainRingWrap(m_OriginX + i))][static_cast<size_t>(RainRingWrap(m_OriginZ + j))];
}

// Made by the nature a second into the level, it goes into saves with the
// level's objects so a loaded level keeps its rain.
void RainSoundSystem::OnCreate() {
  ControlObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

void RainSoundSystem::OnActivateOnModule() {
  RegisterFrameHandler(kRainFrameMask);
  StartSounds();
}

// Both loops start again from a load; the ones a level saved with were the
// engine's and went with it, but a system loaded over itself must not play
// its rain twice.
void RainSoundSystem::PostLoad() {
  ControlObject::PostLoad();
  StartSounds();
}

void RainSoundSystem::StartSounds() {
  StopSounds();
  // The engine is asked about each file once per start: a level without
  // the roof's loop still hears the open sky.
  if (engine::Sound().SoundFileExists(kOutsideSound)) {
    m_OutsideSound = SoundPlaySound2D(this, kOutsideSound, true, 1.0f, kSoundGroup, 0);
  }
  if (engine::Sound().SoundFileExists(kInsideSound)) {
    m_InsideSound = SoundPlaySound2D(this, kInsideSound, true, 1.0f, kSoundGroup, 0);
  }
  // The loops begin at full volume, so the mix is set at once, and the grid has to be built before
  // it can be weighed.
  RebuildGrid();
  UpdateVolumes();
}

// Clearing each handle makes a second call harmless, so StartSounds can begin with a stop.
void RainSoundSystem::StopSounds() {
  for (int* handle : {&m_OutsideSound, &m_InsideSound}) {
    if (*handle > 0) StopSound(*handle, 0.0f);
    *handle = 0;
  }
}

// Looped rain heard by no one would play on after its level is gone.
void RainSoundSystem::OnDestroy() {
  StopSounds();
  ControlObject::OnDestroy();
}

void RainSoundSystem::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(qrv::string(kOutsideSound));
  resources.push_back(qrv::string(kInsideSound));
}

// The trace ends at the sample height, so anything lower is no cover. With the player at 0 that
// height is 150, and a roof at 450 gives a coverHeight of 300. The x and z are kept in the sample
// because the resampling methods move cells relative to them.
void RainSoundSystem::SampleCell(Cell& cell, float x, float height, float z) {
  const vec3 from(x, height + kTraceHeight, z);
  vec3 to(x, height, z);
  const bool hit = RainTraceDown(GetLevel(), from, to, kTraceMask);
  cell.outside = !hit;
  cell.coverHeight = hit ? to.y - height : 0.0f;
  cell.sample = vec3(x, hit ? to.y : height, z);
}

// Traces all 25 cells and drops any ring offset, so storage and grid positions agree again. Two
// cells of 300 to either side make the -600, which puts cell (2, 2) on the player.
void RainSoundSystem::RebuildGrid() {
  m_OriginX = 0;
  m_OriginZ = 0;
  const vec3 player = PlayerPosition();
  m_GridHeight = player.y + kSampleRise;
  for (int i = 0; i < kGridSize; ++i) {
    for (int j = 0; j < kGridSize; ++j) {
      SampleCell(m_Grid[static_cast<size_t>(i)][static_cast<size_t>(j)], player.x - 600.0f + kCellSpacing * i,
                 m_GridHeight, player.z - 600.0f + kCellSpacing * j);
    }
  }
}

// Traces every cell again in place. The shifts leave m_GridHeight alone; only this and RebuildGrid
// set it, because only they bring the whole grid to one height.
void RainSoundSystem::ResampleHeight(float height) {
  for (auto& row : m_Grid) {
    for (Cell& cell : row) SampleCell(cell, cell.sample.x, height, cell.sample.z);
  }
  m_GridHeight = height;
}

void RainSoundSystem::ResampleRow(int storageRow, float xShift, float height) {
  for (Cell& cell : m_Grid[static_cast<size_t>(storageRow)]) {
    SampleCell(cell, cell.sample.x + xShift, height, cell.sample.z);
  }
}

void RainSoundSystem::ResampleColumn(int storageColumn, float zShift, float height) {
  for (auto& row : m_Grid) {
    Cell& cell = row[static_cast<size_t>(storageColumn)];
    SampleCell(cell, cell.sample.x, height, cell.sample.z + zShift);
  }
}

// The player went past the centre towards +x: the row he left behind
// becomes the row ahead of him.
void RainSoundSystem::ShiftLowXToHigh() {
  // A move of 5 * 300 = 1500 takes the row from -600 to 900, one cell past the old top at 600. It
  // is resampled before the origin moves on, while m_OriginX still names it.
  ResampleRow(m_OriginX, kCellSpacing * kGridSize, PlayerPosition().y + kSampleRise);
  m_OriginX = RainRingWrap(m_OriginX + 1);
}

void RainSoundSystem::ShiftHighXToLow() {
  // The highest row sits just before the origin in the ring, storage row 4 while the origin is 0,
  // and becomes the new origin.
  const int highest = RainRingWrap(m_OriginX + kGridSize - 1);
  ResampleRow(highest, -kCellSpacing * kGridSize, PlayerPosition().y + kSampleRise);
  m_OriginX = highest;
}

void RainSoundSystem::ShiftLowZToHigh() {
  ResampleColumn(m_OriginZ, kCellSpacing * kGridSize, PlayerPosition().y + kSampleRise);
  m_OriginZ = RainRingWrap(m_OriginZ + 1);
}

void RainSoundSystem::ShiftHighZToLow() {
  const int highest = RainRingWrap(m_OriginZ + kGridSize - 1);
  ResampleColumn(highest, -kCellSpacing * kGridSize, PlayerPosition().y + kSampleRise);
  m_OriginZ = highest;
}

void RainSoundSystem::OnFrame() {
  const vec3 player = PlayerPosition();
  const float height = player.y + kSampleRise;
  const Cell& centre = GetCentreCell();
  // Centre minus player, so a negative value means the player went towards plus. Both differences
  // are taken before any shift changes the centre cell.
  const float dx = centre.sample.x - player.x;
  const float dz = centre.sample.z - player.z;
  const bool heightMoved = std::fabs(m_GridHeight - height) > kHeightTolerance;
  if (std::fabs(dx) > kRebuildDistance || std::fabs(dz) > kRebuildDistance) {
    RebuildGrid();
  } else {
    // Shifting only past a full cell keeps a player near a border from swapping rows back and
    // forth: at 301 off, one shift leaves 1. Each axis shifts once a frame at most, so 700 off
    // takes two frames, to 400 and then to 100.
    if (std::fabs(dx) <= kShiftDistance && std::fabs(dz) <= kShiftDistance && !heightMoved) return;
    if (dx < -kShiftDistance) ShiftLowXToHigh();
    if (dx > kShiftDistance) ShiftHighXToLow();
    if (dz < -kShiftDistance) ShiftLowZToHigh();
    if (dz > kShiftDistance) ShiftHighZToLow();
    if (heightMoved) ResampleHeight(height);
  }
  UpdateVolumes();
}

std::pair<float, float> RainSoundSystem::ComputeWeights() const {
  float total = 0.0f, outside = 0.0f, inside = 0.0f;
  for (int i = 0; i < kGridSize; ++i) {
    for (int j = 0; j < kGridSize; ++j) {
      const float d = std::sqrt(static_cast<float>((i - 2) * (i - 2) + (j - 2) * (j - 2)));
      // The centre weighs 1 and a corner, 2.83 cells off, about 0.47, so the total cannot be zero.
      const float w = 1.0f - 0.8f * d / kRainFarthestCell;
      const Cell& cell = GetCell(i, j);
      total += w;
      if (cell.outside) {
        outside += w;
      } else if (cell.coverHeight < kRainCoverLimit) {
        // A higher roof is heard less: 300 above the sample height keeps 0.97 of the cell's
        // weight, and 5000, the trace's full length, keeps 0.5.
        inside += w * (1.0f - cell.coverHeight * kRainCoverFade);
      }
    }
  }
  return {outside / total, inside / total};
}

void RainSoundSystem::UpdateVolumes() {
  auto [outside, inside] = ComputeWeights();
  // With open sky overhead the roof loop is muted however many cells are covered, and the outside
  // share is held at 0.5 or more. Strength scales afterwards, so at 0.4 that floor becomes 0.2 and
  // at 0 both loops fall silent.
  if (GetCentreCell().outside) {
    inside = 0.0f;
    outside = std::max(outside, kRainOpenSkyFloor);
  }
  m_OutsideVolume = outside * m_Strength;
  m_InsideVolume = inside * m_Strength;
  if (m_OutsideSound > 0) SoundSetVolume(kSoundGroup, m_OutsideSound, m_OutsideVolume);
  if (m_InsideSound > 0) SoundSetVolume(kSoundGroup, m_InsideSound, m_InsideVolume);
}

void RainSoundSystem::DescribeState(std::string& out) {
  const vec3 origin = GetCell(0, 0).sample;
  char text[192];
  std::snprintf(text, sizeof(text), "strength=%.2f outside=%.2f%s inside=%.2f%s grid-origin=(%.1f,%.1f) centre=%s",
                m_Strength, m_OutsideVolume, m_OutsideSound > 0 ? "" : "(silent)", m_InsideVolume,
                m_InsideSound > 0 ? "" : "(silent)", origin.x, origin.z, GetCentreCell().outside ? "open" : "covered");
  out += text;
}

// ---- RainPlacesIdentificationSystem ----

int RainPlacesIdentificationSystem::GetTile(const vec3& point) {
  for (int t = 0; t < kTileCount; ++t) {
    const Tile& tile = m_Tiles[static_cast<size_t>(t)];
    // Both borders count, so a point on an edge shared by two tiles goes to the lower index.
    if (tile.inUse && point.x >= tile.minimum.x && point.x <= tile.maximum.x && point.z >= tile.minimum.z &&
        point.z <= tile.maximum.z) {
      return t;
    }
  }
  const int chosen = ChooseTile();
  Tile& tile = m_Tiles[static_cast<size_t>(chosen)];
  tile.inUse = true;
  // Zero marks a sample as not taken; without the refill a reused tile would answer with values
  // from its former area.
  std::fill(tile.samples.begin(), tile.samples.end(), 0.0f);
  // Floor, unlike truncation, keeps negative coordinates right: x = -1 belongs to the tile that
  // starts at -10000.
  tile.minimum = vec3(kTileSize * std::floor(point.x / kTileSize), 0.0f, kTileSize * std::floor(point.z / kTileSize));
  tile.maximum = tile.minimum + vec3(kTileSize, 0.0f, kTileSize);
  tile.centre = (tile.minimum + tile.maximum) * 0.5f;
  return chosen;
}

// A free tile first; else the one whose centre lies farthest from the camera.
int RainPlacesIdentificationSystem::ChooseTile() const {
  for (int t = 0; t < kTileCount; ++t) {
    if (!m_Tiles[static_cast<size_t>(t)].inUse) return t;
  }
  const ILevel* level = GetLevel();
  const IBaseCamera* camera = level ? level->GetCurrentViewer() : nullptr;
  const vec3 eye = camera ? camera->GetPosition() : vec3();
  int farthest = 0;
  float farthestDistance = -1.0f;
  for (int t = 0; t < kTileCount; ++t) {
    // Every centre has y = 0, so the camera's height does not change which tile is farthest.
    const float distance = (m_Tiles[static_cast<size_t>(t)].centre - eye).Length();
    if (distance > farthestDistance) {
      farthestDistance = distance;
      farthest = t;
    }
  }
  return farthest;
}

// Traces on the first request and caches the result in the tile; the zeros GetTile fills in fail
// the first test. A surface at 530 is stored as 500 after a hit and as -500 after a miss.
float RainPlacesIdentificationSystem::Sample(Tile& tile, int i, int j) {
  float& value = tile.samples[static_cast<size_t>(i * kTileSamples + j)];
  if (std::fabs(value) > 1.0f) return value;
  const float x = tile.minimum.x + kSampleSpacing * i;
  const float z = tile.minimum.z + kSampleSpacing * j;
  ILevel* level = GetLevel();
  const float ground = level ? level->TerrainHeight(x, z) : 0.0f;
  vec3 to(x, ground, z);
  const bool hit = RainTraceDown(level, vec3(x, ground + kRainPlaceTraceHeight, z), to, kTraceMask);
  const float reached = hit ? to.y : ground;
  value = hit ? reached - kRainPlaceClearance : -(reached - kRainPlaceClearance);
  return value;
}

bool RainPlacesIdentificationSystem::IsInRain(int tileIndex, const vec3& point) {
  if (tileIndex < 0 || tileIndex >= kTileCount) return false;
  Tile& tile = m_Tiles[static_cast<size_t>(tileIndex)];
  // 0.005 is one over the spacing of 200: an offset of 450 gives 2, between the samples at 400 and
  // 600. The clamp to 48 leaves room for the neighbour at 49, the last index.
  const int i = std::clamp(static_cast<int>(std::floor((point.x - tile.minimum.x) * 0.005f)), 0, kTileSamples - 2);
  const int j = std::clamp(static_cast<int>(std::floor((point.z - tile.minimum.z) * 0.005f)), 0, kTileSamples - 2);
  int exposed = 0;
  for (const auto& [di, dj] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
    const float value = Sample(tile, i + di, j + dj);
    // A negative sample counts as exposed at any height. Otherwise the point has to reach the
    // stored value: with 500 stored, a point at 520 is exposed and one at 200 is not. Two of the
    // four corners are enough.
    if (value < 0.0f || value <= point.y) ++exposed;
  }
  return exposed >= 2;
}

void RainPlacesIdentificationSystem::OnCreate() {
  ControlObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

void RainPlacesIdentificationSystem::PostLoad() {
  ControlObject::PostLoad();
  // The samples need no clearing here, since GetTile refills a tile when it takes it.
  for (Tile& tile : m_Tiles) tile.inUse = false;
}

int RainPlacesIdentificationSystem::CountTilesInUse() const {
  return static_cast<int>(std::count_if(m_Tiles.begin(), m_Tiles.end(), [](const Tile& t) { return t.inUse; }));
}

int RainPlacesIdentificationSystem::CountSamplesTaken() const {
  int taken = 0;
  for (const Tile& tile : m_Tiles) {
    // Tiles dropped by PostLoad still hold their old samples, which must not be counted.
    if (!tile.inUse) continue;
    taken += static_cast<int>(
        std::count_if(tile.samples.begin(), tile.samples.end(), [](float v) { return std::fabs(v) > 1.0f; }));
  }
  return taken;
}

void RainPlacesIdentificationSystem::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof(text), "tiles=%d samples=%d", CountTilesInUse(), CountSamplesTaken());
  out += text;
}
