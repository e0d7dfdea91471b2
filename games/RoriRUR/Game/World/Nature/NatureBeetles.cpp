// Beetles on the bark of the trees near the camera: the search ahead of the
// view, the tree and the spot a new beetle takes, and the ten slots the
// nature keeps them in.

#include <cfloat>
#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

// Keeps a few beetles on trees ahead of the camera. SpawnTreeBeetles runs as a repeating cycle: it
// refills m_BeetleSearch with tree instances and m_BeetlePhysicsTrees with live physics trees, and
// SpawnBeetle then picks one tree from both lists, so it relies on that search having just run. A
// beetle that spawns is stored in m_BeetleSlots, which the per-tree counts, stops and model
// changes walk. Those walks compare persistent tree ids, while searches and transforms use
// instance numbers, so the two must not be mixed.
extern const CRTTIVoidMethod g_NatureSpawnTreeBeetlesMethod;

namespace {

constexpr float kBeetleCycle = 1.0f;
constexpr int kMaxLivingBeetles = 10;

// One beetle on a tree of even id, two on a positive odd id, none on a
// negative odd one: the remainder keeps the id's sign.
int BeetlesAllowedOn(int treeId) { return treeId % 2 + 1; }

float DistanceSq(const vec3& a, const vec3& b) {
  const vec3 d = a - b;
  return Dot(d, d);
}

}  // namespace

void Nature::SpawnTreeBeetles() {
  vec3 position, direction;
  if (!CameraView(position, direction)) return;
  // Lone birds are pruned on this cycle, ahead of the pitch test, so it also happens while the
  // camera looks steeply up or down.
  ForgetLandedBirds();
  if (std::fabs(direction.y) < kMaxCameraPitch) {
    // Only x and z move ahead; the centre stays at camera height.
    const vec3 centre(position.x + m_BeetleSearchAhead * direction.x, position.y,
                      position.z + m_BeetleSearchAhead * direction.z);
    SimpleObjects()->FindInstancesInRadius(centre, m_BeetleSearchRadius, kMaxSearchResults, m_BeetleSearch);
    m_BeetlePhysicsTrees.clear();
    for (int id : m_LiveTrees) {
      auto* tree = dynamic_cast<::PhysicsTree*>(engine::ObjectManager().FindObjectByID(id));
      if (tree && DistanceSq(tree->GetWorldPosition(), centre) <= m_BeetleSearchRadius * m_BeetleSearchRadius) {
        m_BeetlePhysicsTrees.push_back(tree);
      }
    }
    const bool anyTree = !m_BeetleSearch.empty() || !m_BeetlePhysicsTrees.empty();
    // At most one beetle is added per cycle, so the bark fills up gradually.
    if (anyTree && CountLivingBeetles() < kMaxLivingBeetles) SpawnBeetle();
  }
  CallMethodIn(&g_NatureSpawnTreeBeetlesMethod, kBeetleCycle);
}

// Picks the spawn point farthest from the viewer, which favours the far side of the trunk. Squared
// distances 4, 9, 9 give index 1, as a tie keeps the earlier point. Returns -1 without a matrix or
// without points.
int Nature::ChooseBeetleSpawnPoint(const TreeMesh& record, int instance, const vec3& from) const {
  mtx43 matrix;
  if (!SimpleObjects() || !SimpleObjects()->GetInstanceMatrix(instance, matrix)) return -1;
  int best = -1;
  float farthest = 0.0f;
  for (size_t i = 0; i < record.beetleSpawnPoints.size(); ++i) {
    const float d = DistanceSq(matrix.TransformPoint(record.beetleSpawnPoints[i]), from);
    if (d > farthest) farthest = d, best = static_cast<int>(i);
  }
  return best;
}

void Nature::SpawnBeetle() {
  ISimpleObjects* objects = SimpleObjects();
  vec3 from, direction;
  if (m_BeetleSlotCount >= kBeetleSlots || !objects || !CameraView(from, direction)) return;
  // Both loops share this distance, so the nearest tree wins whichever list it came from. A chosen
  // value of 0 stands for no tree.
  float best = FLT_MAX;
  int chosen = 0;
  ::PhysicsTree* chosenTree = nullptr;
  vec3 at, forward;
  for (int instance : m_BeetleSearch) {
    const TreeMesh* record = FindTree(instance);
    if (!record || !record->hasBeetleSpawnPoints || !objects->GetInstanceTransform(instance, at, forward)) continue;
    const float d = DistanceSq(from, at);
    // An instance from the plain search must have no beetle yet; only physics trees may take a
    // second one.
    if (d < best && CountBeetlesOnTree(objects->GetInstancePersistentId(instance)) < 1) best = d, chosen = instance;
  }
  for (GameObject* object : m_BeetlePhysicsTrees) {
    auto* tree = dynamic_cast<::PhysicsTree*>(object);
    const int source = tree ? tree->GetSourceId() : -1;
    const int instance = objects->GetInstanceByPersistentId(source);
    const TreeMesh* record = instance ? FindTree(instance) : nullptr;
    if (!record || !record->hasBeetleSpawnPoints || !objects->GetInstanceTransform(instance, at, forward)) continue;
    const float d = DistanceSq(from, at);
    // A missing source id of -1 is allowed -1 % 2 + 1 = 0 beetles, so it can never be chosen.
    if (d < best && CountBeetlesOnTree(source) < BeetlesAllowedOn(source)) best = d, chosen = instance, chosenTree = tree;
  }
  TreeMesh record;
  if (chosen == 0 || !GetTreeInfo(record, chosen)) return;
  const int point = ChooseBeetleSpawnPoint(record, chosen, from);
  if (point < 0) return;
  mtx43 matrix;
  objects->GetInstanceMatrix(chosen, matrix);
  const vec3 spot = matrix.TransformPoint(record.beetleSpawnPoints[static_cast<size_t>(point)]);
  vec3 hit, normal;
  // The line runs from the camera through the spot and as far again beyond it: from 0 with the
  // spot at 10 it ends at 20. Only the normal is used, to turn the beetle's back away from the
  // bark.
  if (!objects->LineTest(chosen, from, spot * 2.0f - from, hit, normal)) return;
  // Taken from the pool only once tree, spot and normal are settled, so a failed search creates no
  // beetle.
  ITreeBeetle* beetle = GetFreeTreeBeetle();
  auto* object = dynamic_cast<GameObject*>(beetle);
  if (!beetle || !object) return;
  beetle->SetPosition(spot);
  if (auto* placed = dynamic_cast<IControlObject*>(object)) placed->SetWorldPosition(spot);
  beetle->SetUp(normal);
  beetle->SetForward(vec3(1.0f, 0.0f, 0.0f));
  if (!beetle->Spawn(chosen)) {
    object->DeactivateOnModule();
    return;
  }
  beetle->SetTreeModel(chosenTree);
  object->ActivateOnModule();
  if (auto* model = dynamic_cast<IModelObject*>(object)) model->EnableRendering(true);
  beetle->SetLastUpdateTime(static_cast<float>(GetTime()));
  beetle->SetOwner(this);
  beetle->SetHeightBand(record.beetleLow, record.beetleHigh);
  // Stored last, so the slots hold only beetles whose Spawn succeeded. The slot count test at the
  // top ensures there is room.
  AddBeetle(beetle);
}

// Takes the first empty slot; with none left the beetle is not stored and the count stays. Don't
// add a beetle twice, since RemoveBeetle clears one slot per call.
void Nature::AddBeetle(ITreeBeetle* beetle) {
  for (ITreeBeetle*& slot : m_BeetleSlots) {
    if (slot) continue;
    slot = beetle;
    ++m_BeetleSlotCount;
    return;
  }
}

void Nature::RemoveBeetle(ITreeBeetle* beetle) {
  for (ITreeBeetle*& slot : m_BeetleSlots) {
    // The null test keeps a null argument from matching an empty slot and lowering the count.
    if (slot != beetle || !beetle) continue;
    slot = nullptr;
    --m_BeetleSlotCount;
    return;
  }
}

int Nature::CountBeetlesOnTree(int treeId) const {
  int count = 0;
  for (const ITreeBeetle* beetle : m_BeetleSlots) count += beetle && beetle->GetTreeId() == treeId ? 1 : 0;
  return count;
}

// Removing a beetle empties its slot through RemoveBeetle: walk a copy.
void Nature::StopAllBeetles() {
  const auto slots = m_BeetleSlots;
  for (ITreeBeetle* beetle : slots) {
    if (beetle) beetle->Remove();
  }
}

void Nature::StopBeetlesOnTree(int treeId) {
  const auto slots = m_BeetleSlots;
  for (ITreeBeetle* beetle : slots) {
    if (beetle && beetle->GetTreeId() == treeId) beetle->Remove();
  }
}

// Beetles are matched by persistent id, so the instance number is translated first.
void Nature::AttachBeetlesToPhysicsTree(int instance, ::PhysicsTree* tree) {
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return;
  const int id = objects->GetInstancePersistentId(instance);
  for (ITreeBeetle* beetle : m_BeetleSlots) {
    if (beetle && beetle->GetTreeId() == id) beetle->SetTreeModel(tree);
  }
}

// Every beetle lets go, whatever tree it is on, as the game always did.
void Nature::DetachBeetlesFromPhysicsTrees(::PhysicsTree* tree) {
  (void)tree;
  for (ITreeBeetle* beetle : m_BeetleSlots) {
    if (beetle) beetle->SetTreeModel(nullptr);
  }
}
