/*
 * Runs a fixed pool of cartridge shells, from building it to throwing single shells and hiding
 * them again. TakeShell puts a hidden shell of the asked kind in play, and the poses given through
 * SetTransformTracked or SetPreviousState are what Eject turns into a throwing velocity. Retire
 * ends the cycle, either called directly or through a delayed script call. The active flag ties
 * this together: TakeShell picks only shells where it is false, and Retire does its full work only
 * where it is true.
 */
#include "games/RoriRUR/Game/Weapons/Projectiles/VisualAmmo.h"

#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<VisualAmmo> VisualAmmo::s_RTTI("VisualAmmo", VisualAmmo::kClassId, &NoRTTIFields, &ModelObject::s_RTTI);
CRTTIGameScript<VisualAmmoManager> VisualAmmoManager::s_RTTI("VisualAmmoManager", VisualAmmoManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);
// The delayed calls below go through these method objects. The one named "DisablePhysics" runs the
// whole of Retire, so it also hides the shell and frees it for the pool.
const CRTTIVoidMethod g_VisualAmmoDisablePhysicsMethod(&VisualAmmo::s_RTTI, "DisablePhysics",
                                                       &ScriptMethod<VisualAmmo, &VisualAmmo::Retire>);
const CRTTIVoidMethod g_VisualAmmoDisableRenderingMethod(&VisualAmmo::s_RTTI, "DisableRendering",
                                                         &ScriptMethod<VisualAmmo, &VisualAmmo::DisableRendering>);

namespace {

constexpr uint32_t kVisualAmmoMovieGsoFlag = 1;
constexpr uint32_t kVisualAmmoSetFlags = 64 | 0xB8000;
constexpr uint32_t kVisualAmmoClearFlags = 1;
constexpr int kVisualAmmoEjectPhysicsType = 4;

}  // namespace

VisualAmmo::VisualAmmo() { m_sMeshName = "long_ammo_a.msh"; }

std::string VisualAmmo::GetShellMeshName(int kind) {
  switch (kind) {
    case 0: return "short_ammo_a.msh";
    case 1: return "long_ammo_a.msh";
    case 2: return "gauge_ammo_a.msh";
    case 16: return "short_ammo_b.msh";
    case 17: return "long_ammo_b.msh";
    case 18: return "gauge_ammo_b.msh";
    default: return std::string();
  }
}

// Plain kinds get an empty name here, which Eject takes as "no body to create".
std::string VisualAmmo::GetShellPhysicsScript(int kind) {
  switch (kind) {
    case 16: return "AmmoShell_Short.phx";
    case 17: return "AmmoShell_Long.phx";
    case 18: return "AmmoShell_Gauge.phx";
    default: return std::string();
  }
}

void VisualAmmo::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetGSOFlags(kVisualAmmoMovieGsoFlag);
  SetPhysicsType(0, nullptr, true);
  SetFlag(kVisualAmmoSetFlags);
  ClearFlag(kVisualAmmoClearFlags);
}

// The old position and time must be stored before the matrix changes, because Eject divides the
// distance between the two poses by the time between them.
void VisualAmmo::SetTransformTracked(const mtx43& transform) {
  previousPosition = GetWorldPosition();
  previousTime = currentTime;
  SetWorldMatrix(transform);
  currentTime = static_cast<float>(GetTime());
}

// Sets only the starting point of the throw and leaves the shell where it stands; row 3 of the
// matrix is its translation.
void VisualAmmo::SetPreviousState(const mtx43& transform, float time) {
  previousPosition = transform.GetRow(3);
  previousTime = time;
}

void VisualAmmo::DisableRendering() { EnableRendering(false); }

void VisualAmmo::Retire() {
  // Hiding comes before the active test, so it also happens for a shell that is already retired.
  // Dropping the pending call first keeps a single one queued.
  DisableCallMethod(&g_VisualAmmoDisableRenderingMethod);
  CallMethodIn(&g_VisualAmmoDisableRenderingMethod, 0.0f);
  EnableRendering(false);
  if (!active) return;
  active = false;
  slots[0] = -1;
  // A hidden shell lies still until it is thrown out again.
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  DeactivateOnModule();
  // A timer left over from this throw would otherwise fire during the shell's next use and retire
  // it too early.
  DisableCallMethod(&g_VisualAmmoDisablePhysicsMethod);
}

void VisualAmmo::PutInPlay() {
  // Retire queues a delayed hide; a shell taken again before that call runs would vanish in
  // mid-flight if it were not cancelled here.
  DisableCallMethod(&g_VisualAmmoDisableRenderingMethod);
  active = true;
  // Kind 1 stays without physics, while kind 17 gets it, since the limit is 16.
  physicsEnabled = kind >= kFirstPhysicalKind;
  ActivateOnModule();
  EnableRendering(true);
}

void VisualAmmo::Eject() {
  // Plain shells leave before the timer is set, so nothing here retires them later; whoever took
  // one has to call Retire.
  if (!physicsEnabled) {
    SetPhysicsType(0, nullptr, true);
    return;
  }
  if (autoRetire) {
    DisableCallMethod(&g_VisualAmmoDisablePhysicsMethod);
    CallMethodIn(&g_VisualAmmoDisablePhysicsMethod, kRetireAfter);
  }
  vec3 velocity;
  const float span = currentTime - previousTime;
  // A previous position of exactly zero counts as never set. Without this test the shell would be
  // thrown as if it had come all the way from the world origin.
  const bool fromZero = previousPosition.x == 0.0f && previousPosition.y == 0.0f && previousPosition.z == 0.0f;
  // Moving 5 units in 0.05 seconds gives 100 units per second. The span test keeps two poses with
  // the same time from dividing by zero.
  if (span != 0.0f && !fromZero) velocity = (GetWorldPosition() - previousPosition) * (1.0f / span);
  // Carries the shell one frame further along its motion before the body is made, so the body
  // starts from the advanced position.
  SetWorldPosition(GetWorldPosition() + velocity * GetTimeDelta());
  const std::string script = GetShellPhysicsScript(kind);
  if (script.empty()) {
    SetPhysicsType(0, nullptr, true);
    return;
  }
  SetPhysicsType(kVisualAmmoEjectPhysicsType, script.c_str(), true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->CreateBody();
  bind->Enable(true);
  bind->Wake();
  // The velocities below go to body 0, which exists only if the script produced at least one body.
  if (bind->GetBodyCount() <= 0) return;
  // Each axis is scaled on its own by 0.90 to 1.00, so a speed of 100 becomes 90 to 100: shells
  // scatter a little but never outrun the motion they were given.
  const vec3 thrown(velocity.x * (0.95f + RandomFloatInRange(-0.05f, 0.05f)),
                    velocity.y * (0.95f + RandomFloatInRange(-0.05f, 0.05f)),
                    velocity.z * (0.95f + RandomFloatInRange(-0.05f, 0.05f)));
  bind->SetBodyVelocity(0, thrown);
  const vec3 spin(RandomFloatInRange(-1.0f, 1.0f) * 10.0f, RandomFloatInRange(-1.0f, 1.0f) * 10.0f,
                  RandomFloatInRange(-1.0f, 1.0f) * 10.0f);
  bind->SetBodyAngularVelocity(0, spin);
}

void VisualAmmo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(kind);
  out->WriteBool(active);
  out->WriteBool(physicsEnabled);
  out->WriteVec3(previousPosition);
  out->WriteFloat(previousTime);
  out->WriteFloat(currentTime);
  out->WriteBool(autoRetire);
  for (const int slot : slots) out->WriteInt(slot);
}

// Reads in exactly the order Save writes. A chunk with another id is left before any field
// changes.
void VisualAmmo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  kind = in->ReadInt();
  active = in->ReadBool();
  physicsEnabled = in->ReadBool();
  previousPosition = in->ReadVec3();
  previousTime = in->ReadFloat();
  currentTime = in->ReadFloat();
  autoRetire = in->ReadBool();
  for (int& slot : slots) slot = in->ReadInt();
}

void VisualAmmo::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "kind=%d %s", kind, active ? "active" : "hidden");
  out = text;
}

// ---- the pool ----

void VisualAmmoManager::OnCreate() {
  GameObject::OnCreate();
  int next = 0;
  for (int cartridge = 0; cartridge < kCartridgeKinds; ++cartridge) {
    // Walks the kinds as 0, 16, 1, 17, 2, 18. Kind 1 thus fills indexes 18 to 23 and kind 17 fills
    // 24 to 35.
    for (const int kind : {cartridge, cartridge + VisualAmmo::kFirstPhysicalKind}) {
      const int count = kind < VisualAmmo::kFirstPhysicalKind ? kPlainPerKind : kPhysicalPerKind;
      for (int i = 0; i < count; ++i) {
        auto* shell = dynamic_cast<VisualAmmo*>(CreateObject(&VisualAmmo::s_RTTI, false, nullptr));
        // A shell that could not be made still uses up its index, as a null with id 0, so the
        // later ones keep their places.
        shellIds[next] = shell ? shell->GetID() : 0;
        shells[next++] = shell;
        if (!shell) continue;
        shell->kind = kind;
        const std::string mesh = VisualAmmo::GetShellMeshName(kind);
        shell->m_sMeshName = mesh.c_str();
        shell->SetMeshName(mesh.c_str());
        shell->LoadMesh();
        // Retire returns early on an inactive shell, so the flag is raised first to make it take
        // the new shell off the module as well.
        shell->active = true;
        shell->Retire();
      }
    }
  }
}

void VisualAmmoManager::OnDestroy() {
  // A level that ends may have taken some shells before their manager:
  // only those still alive under the id they had are deleted.
  CObjectManager& objects = engine::ObjectManager();
  for (VisualAmmo*& shell : shells) {
    const int id = shellIds[&shell - shells];
    // Compared as the live object found by id: the held pointer may be dead.
    IGSObject* live = shell && id > 0 ? objects.FindObjectByID(id) : nullptr;
    // The id may by now belong to some other object, so the found object must also be the very
    // shell held here.
    if (live && dynamic_cast<VisualAmmo*>(live) == shell) objects.DeleteObject(live);
    shell = nullptr;
  }
  GameObject::OnDestroy();
}

// Takes the first hidden shell in pool order and never recalls one still in play. The shell comes
// back shown but not yet thrown; that is left to Eject.
VisualAmmo* VisualAmmoManager::TakeShell(int kind) {
  for (VisualAmmo* shell : shells) {
    if (shell && shell->kind == kind && !shell->IsActive()) {
      shell->PutInPlay();
      return shell;
    }
  }
  return nullptr;
}

int VisualAmmoManager::CountActive() const {
  int count = 0;
  for (const VisualAmmo* shell : shells) count += shell && shell->IsActive() ? 1 : 0;
  return count;
}

void VisualAmmoManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  // Null entries are written too, because Load expects one reference for every index.
  for (VisualAmmo* shell : shells) SgSaveObjectRef(&chunk, shell);
}

void VisualAmmoManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  for (int i = 0; i < kShells; ++i) {
    shells[i] = dynamic_cast<VisualAmmo*>(SgLoadObjectRef(&chunk));
    // Until PostLoad fills in the ids, a zero makes OnDestroy leave the shell alone.
    shellIds[i] = 0;
  }
}

void VisualAmmoManager::PostLoad() {
  GameObject::PostLoad();
  // A load may move ids about until it is over.
  for (int i = 0; i < kShells; ++i) shellIds[i] = shells[i] ? shells[i]->GetID() : 0;
}

void VisualAmmoManager::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "active=%d shells=%d", CountActive(), kShells);
  out = text;
}

VisualAmmoManager* LevelVisualAmmoManager(IGSObject* anyObjectOfTheLevel) {
  ILevel* level = anyObjectOfTheLevel ? anyObjectOfTheLevel->GetLevel() : nullptr;
  if (!level) return nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(&VisualAmmoManager::s_RTTI)) {
    if (auto* manager = dynamic_cast<VisualAmmoManager*>(object)) return manager;
  }
  return nullptr;
}
