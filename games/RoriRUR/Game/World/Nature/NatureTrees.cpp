// Static trees turning into physics trees and back: which instances may,
// how the stand-in is set up, how many get full physics, the trees by the
// walking player, and the deletions a revert leaves for the post-update.

#include <cfloat>

#include "foundation/Math/Aabb.h"
#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

namespace {

bool InUnitRange(float value) { return value >= 0.5f && value <= 1.5f; }

// Scaled or squashed instances stay static: the physics tree has one shape.
bool HasUnitScale(const mtx43& matrix) {
  const vec3 up = matrix.GetRow(1);
  const vec3 forward = matrix.GetRow(2);
  const vec3 scale = matrix.GetScale();
  return InUnitRange(Dot(up, up)) && InUnitRange(Dot(forward, forward)) && InUnitRange(scale.x) &&
         InUnitRange(scale.y) && InUnitRange(scale.z);
}

bool Given(const std::string& text) { return text != Nature::PhysicsTree::kNotGiven; }

}  // namespace

bool Nature::MayActivate(int instance, IGSObject* instigator) const {
  ILevel* level = GetLevel();
  ISimpleObjects* objects = SimpleObjects();
  if (instance == 0 || !level || !objects || !objects->IsInstanceShown(instance)) return false;
  mtx43 matrix;
  if (!objects->GetInstanceMatrix(instance, matrix) || !HasUnitScale(matrix)) return false;
  const vec3 at = matrix.GetRow(3);
  if (IBaseCamera* camera = level->GetViewCamera(0)) {
    const vec3 away = at - camera->GetPosition();
    if (Dot(away, away) > kViewLimit * kViewLimit) return false;
  }
  // Birds wake trees only close to the view once many are awake already.
  if (dynamic_cast<ITreeBird*>(instigator) && m_PhysicsTreesAlive > 15) {
    const auto* view = dynamic_cast<const Level*>(level);
    const vec3 away = at - (view ? view->GetViewPosition() : vec3());
    const float limit = 3500.0f - 100.0f * static_cast<float>(m_PhysicsTreesAlive);
    if (away.Length() > limit) return false;
  }
  return true;
}

::PhysicsTree* Nature::ActivateSimpleObject(int instance, IGSObject* instigator) {
  if (!MayActivate(instance, instigator)) return nullptr;
  const int mesh = SimpleObjects()->GetInstanceMeshIndex(instance);
  for (const PhysicsTree& record : m_PhysicsTrees) {
    if (record.staticMeshIndex == mesh) return CreatePhysicsTree(instance, record, instigator);
  }
  return nullptr;
}

::PhysicsTree* Nature::CreatePhysicsTree(int instance, const PhysicsTree& record, IGSObject* instigator) {
  ISimpleObjects* objects = SimpleObjects();
  if (instance == 0 || !GetLevel() || !objects) return nullptr;
  mtx43 matrix;
  objects->GetInstanceMatrix(instance, matrix);
  ::PhysicsTree* tree = nullptr;
  // A tree's own chances (its rest delay, how it burns) come from the
  // nature's stream: a tree waking by the track never changes the race.
  Random().Run([&] {
    tree = dynamic_cast<::PhysicsTree*>(CreateObjectUncreated(&::PhysicsTree::s_RTTI, ""));
    if (!tree) return;
    objects->ShowInstance(instance, false);
    tree->SetSimpleObject(instance);
    // The model's creation loads the mesh its field names.
    tree->m_sMeshName = qrv::string(record.dynamicMesh.c_str());
    if (Given(record.odeScript)) tree->m_sODELeavesPhysicsScript = qrv::string(record.odeScript.c_str());
    if (Given(record.mpcScript)) tree->sMeshPartClothScript = qrv::string(record.mpcScript.c_str());
    if (Given(record.hitLeafSound)) tree->m_sHitLeafSoundName = qrv::string(record.hitLeafSound.c_str());
    tree->SetLeavesEffectNames(Given(record.smallLeavesFX) ? record.smallLeavesFX : "PalmLeafsSmall",
                               Given(record.bigLeavesFX) ? record.bigLeavesFX : "PalmLeafsBig");
    tree->SetSolidBones(record.solidBones);
    tree->fHealth = record.health;
    tree->fDamageThreshold = record.damageThreshold;
    tree->FromUpForwardPos(matrix.GetRow(1), matrix.GetRow(2), matrix.GetRow(3));
    tree->SetLocalScale(matrix.GetScale());
    if (m_PhysicsTreesAlive <= kMaxFullPhysicsTrees) {
      ++m_PhysicsTreesAlive;
      tree->SetCounted(true);
    } else {
      // Past the cap a tree still stands in, but neither sways nor breaks apart.
      tree->m_sODELeavesPhysicsScript = qrv::string();
      tree->sMeshPartClothScript = qrv::string();
    }
    tree->CompleteCreation(false);
    tree->InitObject(this);
  });
  if (!tree) return nullptr;
  m_LiveTrees.push_back(tree->GetID());
  OnTreeTouched(instance, instigator, nullptr);
  AttachBeetlesToPhysicsTree(instance, tree);
  return tree;
}

void Nature::ActivateSimpleObjectsInRadius(const vec3& centre, bool walkExtractOnly, IGSObject* instigator,
                                           float radius) {
  ILevel* level = GetLevel();
  ISimpleObjects* objects = SimpleObjects();
  if (m_PhysicsTrees.empty() || !level || !objects) return;
  const aabb box = aabb::FromExtents(vec3(centre.x - radius, centre.y - FLT_MAX, centre.z - radius),
                                     vec3(centre.x + radius, centre.y + FLT_MAX, centre.z + radius));
  KeepTreesAwakeIn(box);
  objects->FindInstancesInBox(box, kMaxBoxInstances, m_BoxSearch);
  const std::vector<int> instances = m_BoxSearch;
  for (int instance : instances) {
    const int mesh = objects->GetInstanceMeshIndex(instance);
    for (const PhysicsTree& record : m_PhysicsTrees) {
      if (record.staticMeshIndex != mesh || (walkExtractOnly && !record.extractNearWalkingPawn)) continue;
      if (ActivateSimpleObject(instance, instigator)) break;
    }
  }
}

// The trees standing in the box stay awake. Trees gone since are forgotten.
void Nature::KeepTreesAwakeIn(const aabb& box) {
  std::erase_if(m_LiveTrees, [&box](int id) {
    auto* tree = dynamic_cast<::PhysicsTree*>(engine::ObjectManager().FindObjectByID(id));
    if (!tree) return true;
    if (box.Contains(tree->GetWorldPosition())) tree->SetRestTime(0.0f);
    return false;
  });
}

void Nature::RevertPhysicsTree(::PhysicsTree* tree) {
  if (!tree) return;
  m_TreesToDelete.emplace(tree->GetID(), tree);
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return;
  const int instance = objects->GetInstanceByPersistentId(tree->GetSourceId());
  if (instance == 0) return;
  objects->ShowInstance(instance, true);
  DetachBeetlesFromPhysicsTrees(tree);
}

void Nature::OnPhysicsTreeRemoved(int treeId) {
  StopBeetlesOnTree(treeId);
  --m_PhysicsTreesAlive;
}

void Nature::OnPhysicsTreeLoaded(::PhysicsTree& tree) {
  ISimpleObjects* objects = SimpleObjects();
  const int instance = objects ? objects->GetInstanceByPersistentId(tree.GetInitialSourceId()) : 0;
  if (instance != 0) objects->ShowInstance(instance, false);
  m_LiveTrees.push_back(tree.GetID());
  // A felled tree no longer counts; one standing in still does.
  tree.SetCounted(tree.GetSourceId() != -1);
  if (tree.IsCounted()) ++m_PhysicsTreesAlive;
}

void Nature::DeleteRevertedTrees() {
  // The count drops for the trees it holds: a broken tree left it when it
  // broke, and one past the cap never joined.
  for (const auto& [id, tree] : m_TreesToDelete) {
    if (tree->IsCounted()) --m_PhysicsTreesAlive;
    engine::ObjectManager().DeleteObject(tree);
  }
  m_TreesToDelete.clear();
}

void Nature::ActivateNearWalkingPlayer() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* placed = dynamic_cast<const IControlObject*>(player);
  if (!placed) return;
  ActivateSimpleObjectsInRadius(placed->GetWorldPosition(), true, player, kWalkingPawnRadius);
}

int Nature::StartLeavesEffect(int emitter, int particle, const vec3& position, const vec3& direction) {
  if (emitter <= 0 || particle <= 0) return 0;
  IFXManager& fx = engine::FXManager();
  const int handle = fx.CreateAttached(0, emitter, particle);
  if (handle == 0) return 0;
  fx.PlaceAttached(handle, position, direction, vec3(0.0f, 1.0f, 0.0f));
  m_LeavesEffects.push_back(LeavesEffect{handle, GetTime() + kLeavesEffectLife});
  return handle;
}

void Nature::ReleaseSpentLeavesEffects() {
  const double now = GetTime();
  size_t kept = 0;
  for (const LeavesEffect& effect : m_LeavesEffects) {
    if (effect.until > now) {
      m_LeavesEffects[kept++] = effect;
    } else {
      engine::FXManager().ReleaseAttached(effect.handle);
    }
  }
  m_LeavesEffects.resize(kept);
}
