/*
 * Keeps per-pose firing data in fixed arrays and one map, filled from a keyword script and read
 * back by number. Loading empties the table, then passes each known keyword to the same public
 * setters other callers may use, so the range checks live there and a later duplicate overwrites
 * an earlier one. Getters answer a bad or unset key with null, -1 or a zero vector. The module
 * builds its table on the first request.
 */
#include "games/RoriRUR/Game/Modules/FirePoseTable.h"

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

namespace {
// Guards the flat index below: a pose of 35 would otherwise land silently in the next kind's
// entries.
bool FirePoseInRange(int kind, int pose, int side) {
  return kind >= 0 && kind < FirePoseTable::kKinds && pose >= 0 && pose < FirePoseTable::kPoses && side >= 0 &&
         side < FirePoseTable::kSides;
}
// Side varies fastest, then pose, then kind: kind 1, pose 2, side 1 gives (1 * 35 + 2) * 2 + 1 =
// 75, and the highest valid key gives 349 of 350 entries.
size_t FirePoseMuzzleIndex(int kind, int pose, int side) {
  return static_cast<size_t>((kind * FirePoseTable::kPoses + pose) * FirePoseTable::kSides + side);
}
}  // namespace

void FirePoseTable::Clear() {
  m_Muzzles.fill(std::nullopt);
  m_SecondPoints.fill(std::nullopt);
  m_AimPoseValues.fill(-1);
  m_LeanMuzzles.fill(vec3());
  m_LeanAims.fill(vec3());
  m_ReloadAnims.clear();
}

void FirePoseTable::Load(const char* fileName) {
  // Without this, entries the new script doesn't name would survive from an earlier load.
  Clear();
  ScriptRef root = LoadScript(fileName);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Muzzle")) {
      SetMuzzleOffset(keyword.GetInt(0), keyword.GetInt(1), keyword.GetInt(2), keyword.GetVec3(3));
    } else if (keyword.IsKeyword("SecondPoint")) {
      SetSecondPoint(keyword.GetInt(0), keyword.GetInt(1), keyword.GetVec3(2));
    } else if (keyword.IsKeyword("AimPoseValue")) {
      SetAimPoseValue(keyword.GetInt(0), keyword.GetInt(1));
    } else if (keyword.IsKeyword("LeanFire")) {
      SetLeanFireOffsets(keyword.GetInt(0), keyword.GetVec3(1), keyword.GetVec3(2));
    } else if (keyword.IsKeyword("ReloadAnim")) {
      SetReloadAnim(keyword.GetInt(0), keyword.GetInt(1), keyword.GetInt(2));
    }
  }
  root.Release();
}

const vec3* FirePoseTable::GetMuzzleOffset(int kind, int pose, int side) const {
  if (!FirePoseInRange(kind, pose, side)) return nullptr;
  const std::optional<vec3>& entry = m_Muzzles[FirePoseMuzzleIndex(kind, pose, side)];
  // Points into the table's own storage, so a later Clear or Load invalidates it.
  return entry ? &*entry : nullptr;
}

const vec3* FirePoseTable::GetSecondPoint(int kind, int pose) const {
  // Second points have no side; 0 is passed only to satisfy the shared check.
  if (!FirePoseInRange(kind, pose, 0)) return nullptr;
  const std::optional<vec3>& entry = m_SecondPoints[static_cast<size_t>(kind * kPoses + pose)];
  return entry ? &*entry : nullptr;
}

int FirePoseTable::GetAimPoseValue(int n) const {
  return n >= 0 && n < kAimPoses ? m_AimPoseValues[static_cast<size_t>(n)] : -1;
}

void FirePoseTable::SetMuzzleOffset(int kind, int pose, int side, const vec3& offset) {
  if (FirePoseInRange(kind, pose, side)) m_Muzzles[FirePoseMuzzleIndex(kind, pose, side)] = offset;
}

void FirePoseTable::SetSecondPoint(int kind, int pose, const vec3& point) {
  if (FirePoseInRange(kind, pose, 0)) m_SecondPoints[static_cast<size_t>(kind * kPoses + pose)] = point;
}

void FirePoseTable::SetAimPoseValue(int n, int value) {
  if (n >= 0 && n < kAimPoses) m_AimPoseValues[static_cast<size_t>(n)] = value;
}

vec3 FirePoseTable::GetLeanMuzzleOffset(int slot) const {
  // Slots 173 to 178 map to 0 to 5.
  const int n = slot - kFirstLeanFire;
  return n >= 0 && n < kLeanFires ? m_LeanMuzzles[static_cast<size_t>(n)] : vec3();
}

vec3 FirePoseTable::GetLeanAimOffset(int slot) const {
  const int n = slot - kFirstLeanFire;
  return n >= 0 && n < kLeanFires ? m_LeanAims[static_cast<size_t>(n)] : vec3();
}

void FirePoseTable::SetLeanFireOffsets(int slot, const vec3& muzzle, const vec3& aim) {
  const int n = slot - kFirstLeanFire;
  if (n < 0 || n >= kLeanFires) return;
  m_LeanMuzzles[static_cast<size_t>(n)] = muzzle;
  m_LeanAims[static_cast<size_t>(n)] = aim;
}

int FirePoseTable::GetReloadAnim(int kind, int fireSlot) const {
  const auto entry = m_ReloadAnims.find({kind, fireSlot});
  return entry == m_ReloadAnims.end() ? -1 : entry->second;
}

void FirePoseTable::SetReloadAnim(int kind, int fireSlot, int reloadSlot) {
  // The fire slot needs no upper limit because it is a map key, not an array index.
  if (kind < 0 || kind >= kKinds || fireSlot < 0 || reloadSlot < 0) return;
  m_ReloadAnims[{kind, fireSlot}] = reloadSlot;
}

FirePoseTable& BrimelModule::GetFirePoseTable() {
  // Loading happens once; a table left empty by its script is kept and not read again.
  if (!m_FirePoseTable) {
    m_FirePoseTable = std::make_unique<FirePoseTable>();
    m_FirePoseTable->Load(FirePoseTable::kFileName);
  }
  return *m_FirePoseTable;
}
