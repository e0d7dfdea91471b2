/*
 * Implements the level's spawn markers and the server's choice among them. Collect gathers the
 * markers and spawn areas from the object manager, and has to run before a choice can find
 * anything. Choose goes through FindFreeSpawnPoint, which calls TryFindSpawnPoint with looser and
 * looser conditions until a point is accepted. The chosen point is stamped with the current time,
 * and IsFree reads that stamp to keep the next players away from it for a while.
 */
#include "games/RoriRUR/Game/Network/SpawnPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/net/net_session.h"

CRTTIInterface ISpawnPoint::s_RTTI("ISpawnPoint");
CRTTIGameScript<SpawnPoint> SpawnPoint::s_RTTI("SpawnPoint", SpawnPoint::kClassId, &SpawnPoint::RegisterFields,
                                               &ModelObject::s_RTTI);
CRTTIGameScript<SpawnpointManager> SpawnpointManager::s_RTTI("SpawnpointManager", SpawnpointManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

void SpawnPoint::RegisterFields() {
  RTTIFields<SpawnPoint> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Interface(ISpawnPoint::s_RTTI);
  fields.EnumValue<int>(&SpawnPoint::cTeam, "cTeam", "f:EDIT;e:COMBO;c:SPAWN;",
                        {{0, "ETeam::NONE", ""}, {1, "ETeam::BLUE", ""}, {2, "ETeam::RED", ""}});
  fields.Value<CRTTIFieldBool>(&SpawnPoint::m_Enabled, "m_Enabled", "f:EDIT;e:CHECKBOX;c:SPAWN;")
      .Compress<bool>(4, false, true, 2, "bool");
}

SpawnPoint::SpawnPoint() { m_sMeshName = "dot.msh"; }

void SpawnPoint::OnCreate() {
  ModelObject::OnCreate();
  // The designer's marker only: a player never sees it nor bumps into it.
  EnableRendering(false);
  ClearFlag(1u);
  SetMarks(SaveMarks::kSaveable);
}

// The base class writes its part first and the enabled flag follows; Load has to read in the same
// order. The last use time is not written.
void SpawnPoint::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
}

void SpawnPoint::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the point keeps the state it has.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  const bool enabled = chunk.GetChunk()->ReadBool();
  // The flag is taken over only after a successful read, so a truncated chunk does not switch the
  // point.
  if (!chunk.GetChunk()->Failed()) m_Enabled = enabled;
}

// A point used at 12.0 is free again just after 17.0. A fresh one has -6, so at time 0 the
// difference is 6 and it is free at once. Force skips both tests, so even a disabled point passes.
bool SpawnPoint::IsFree(bool force) const {
  if (force) return true;
  const double now = g_pGame ? g_pGame->GetGameTime() : GetTime();
  return m_Enabled && now - m_LastUseTime > kReuseWait;
}

void SpawnpointManager::Collect(IGSObject*) {
  // Cleared before the role test, so a client or an offline game ends up with no points instead of
  // those of an earlier run.
  m_Points.clear();
  CNetSession& net = engine::Network();
  if (!net.IsNetGame() || !net.IsServer()) return;
  CollectSpawnPoints("SpawnPoint");
  CollectSpawnAreas();
}

void SpawnpointManager::CollectSpawnAreas() {
  m_Areas.clear();
  CRTTI* record = engine::rtti::FindClassById(kSpawnAreaClassId);
  if (!record) return;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    // The id is stored beside the pointer so that FindNearestSpawnArea can tell whether the area
    // still exists.
    if (object->GetRTTI()->FromClass(record)) m_Areas.emplace_back(object, object->GetID());
  }
}

IGSObject* SpawnpointManager::FindNearestSpawnArea(const vec3& position) const {
  constexpr float kFarthest = 1000000.0f;
  IGSObject* nearest = nullptr;
  float best = kFarthest;
  for (const auto& [area, id] : m_Areas) {
    // Checked before the pointer is used: a deleted area is no longer found under its id, and its
    // stored pointer must not be followed.
    if (engine::ObjectManager().FindObjectByID(id) != area) continue;
    const auto* control = dynamic_cast<const IControlObject*>(area);
    if (!control) continue;
    const vec3 at = control->GetWorldPosition();
    const float dx = at.x - position.x;
    const float dz = at.z - position.z;
    // Height is ignored: from the origin, an area at (3, 50, 4) is 5 away.
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance >= 0.0f && distance < best) {
      best = distance;
      nearest = area;
    }
  }
  return nearest;
}

void SpawnpointManager::CollectSpawnPoints(const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record) return;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (!object->GetRTTI()->FromClass(record) || !dynamic_cast<ISpawnPoint*>(object)) continue;
    // The search keeps a point from being listed twice when collections for several class names
    // overlap.
    if (std::find(m_Points.begin(), m_Points.end(), object) == m_Points.end()) m_Points.push_back(object);
  }
}

// The bounds are kept for the modes that measure a distance; ours measures
// none, so every point passes and the first tier with a free one decides.
bool SpawnpointManager::SpawnDistanceOk(IGSObject*, float minimum, float maximum) {
  // The largest float stands in for a distance, so a point passes only if the maximum is that same
  // value, as FindFreeSpawnPoint passes it. A smaller maximum would refuse every point.
  const float distance = std::numeric_limits<float>::max();
  return minimum <= distance && distance <= maximum;
}

// Draws at random from a copy and removes each refused candidate, so none is tested twice and the
// loop ends. Without a pawn that has a player object, or without a running mode, all candidates
// are refused and the result is null.
IGSObject* SpawnpointManager::TryFindSpawnPoint(IGSObject* pawn, float minimum, float maximum, bool force) {
  if (m_Points.empty()) return nullptr;
  GameMode* mode = CurrentGameMode();
  auto* being = dynamic_cast<Pawn*>(pawn);
  IGSObject* playerObject = being ? being->GetPlayerInterface() : nullptr;
  auto* player = dynamic_cast<INetPlayer*>(playerObject);
  std::vector<IGSObject*> candidates = m_Points;
  while (!candidates.empty()) {
    const int index = RandomInt(static_cast<int32_t>(candidates.size()));
    IGSObject* candidate = candidates[static_cast<size_t>(index)];
    auto* point = dynamic_cast<ISpawnPoint*>(candidate);
    if (playerObject && point && mode && point->IsFree(force) && mode->AcceptSpawnPoint(player, candidate) &&
        SpawnDistanceOk(candidate, minimum, maximum)) {
      // Stamped with the clock IsFree compares against; a stamp from another clock would make the
      // wait meaningless.
      point->SetLastUseTime(static_cast<float>(g_pGame ? g_pGame->GetGameTime() : candidate->GetTime()));
      return candidate;
    }
    candidates.erase(candidates.begin() + index);
  }
  return nullptr;
}

IGSObject* SpawnpointManager::FindFreeSpawnPoint(IGSObject* pawn) {
  constexpr float kFar = std::numeric_limits<float>::max();
  // If all points were used 2 seconds ago, the five unforced tiers find nothing and the sixth
  // returns one anyway. Force lifts the wait and the enabled flag, but the mode must still accept
  // the point, so null remains possible.
  const struct {
    float minimum;
    bool force;
  } tiers[] = {{2000.0f, false}, {1000.0f, false}, {200.0f, false}, {100.0f, false}, {0.0f, false}, {0.0f, true}};
  for (const auto& tier : tiers) {
    if (IGSObject* point = TryFindSpawnPoint(pawn, tier.minimum, kFar, tier.force)) return point;
  }
  return nullptr;
}
