// The second half of the pawn: creation, seats, the ground probe, footsteps,
// hit sounds and blood, ground-material effects, the camera box, collision
// actions, use handling and the resources a pawn needs.

#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/FrameEndCall.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "games/RoriRUR/Game/World/PhysicsMovie.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"

// Runs a pawn's contact with the world: what it stands on, sits on, is hit with and sees from.
// UpdateGroundMaterial traces downwards and reports a change to OnGroundMaterialChanged, which
// switches the looping effects. Those effects pass through three stages: shared names, shared id
// pairs from LoadMaterialFXDefinitions, then one handle per material in each pawn from InitFXs, so
// the definitions must be loaded before a pawn makes its effects. SitDown stores physics state and
// scale that StandUp puts back. The camera box is kept as pointer and id together and is reached
// through GetCameraBox.
qrv::string Pawn::s_MaterialFXNames[Pawn::kMaterialFXCount];
// Two ids per material: the emitter at 2 * i and the particle at 2 * i + 1, so material 3 uses
// entries 6 and 7. Zero means there is no effect.
int Pawn::s_MaterialFXIds[Pawn::kMaterialFXCount * 2] = {};
int Pawn::s_LocalisationIndex = -1;
// Kept apart from the index so that any answer, -1 included, counts as asked and is not fetched
// again.
bool Pawn::s_LocalisationAsked = false;

namespace {

constexpr uint8_t kPawnProbeTraceKind = 2;
constexpr uint8_t kPawnStaticTraceKind = 4;
constexpr float kPawnProbeExtraDepth = 2500.0f;
constexpr uint32_t kPawnCreateClearedFlags = 4096 | 64 | 8192;
constexpr uint32_t kPawnPlayerCollisionBit = 0x1000000;
constexpr uint32_t kCameraBoxClearedFlags = 0x2028;
constexpr const char* kCameraBoxMesh = "PirrelCameraBox.msh";
constexpr const char* kPawnHeadElements[] = {"Lip_eye_R.Target", "Bip01 Head", "Bip01"};

}  // namespace

// ---- creation and destruction ----

void Pawn::OnCreate() {
  // A second creation (a mesh arriving late) must not double the hit sounds.
  m_HitSounds.clear();
  // GetHitEffects also appends to m_HitSounds, which is why the list is emptied before this call.
  m_sBloodFX = GetHitEffects(GetLocalisationIndex());
  AnimActor::OnCreate();
  SetTraceCollType(3);
  ClearFlag(kPawnCreateClearedFlags);
  if (IsNetGame()) {
    // In a net game the effects wait for the end of the frame, so code running straight after
    // OnCreate can't count on the handles in m_MaterialFX.
    CallAtFrameEnd(this, &g_PawnInitFXsMethod);
    return;
  }
  InitFXs();
}

void Pawn::OnDestroy() {
  AnimActor::OnDestroy();
  // The box is kept by id: a level that unloads may have deleted it first.
  IGSObject* box = g_pObjectManager ? g_pObjectManager->FindObjectByID(m_CameraBoxId) : nullptr;
  // Deletes only when the id still finds the same object that was stored. A box already gone gives
  // null, and an id that now belongs to something else fails the comparison.
  if (box && box == static_cast<IGSObject*>(m_CameraBox)) g_pObjectManager->DeleteObject(box);
  m_CameraBox = nullptr;
  m_CameraBoxId = 0;
  m_HitSounds.clear();
  ReleaseFXs();
}

int Pawn::GetLocalisationIndex() {
  // Asked once and shared by all pawns; a language change after the first call is not picked up
  // here.
  if (!s_LocalisationAsked) {
    s_LocalisationIndex = GetLanguageIndex();
    s_LocalisationAsked = true;
  }
  return s_LocalisationIndex;
}

// ---- hit sounds and blood ----

qrv::string Pawn::GetHitEffects(int localisationIndex) {
  // Index 1 swaps flesh and blood for ricochets and metal sparks. Both branches append without
  // clearing, so the caller empties the list first.
  if (localisationIndex == 1) {
    m_HitSounds.push_back(qrv::string("Data/Sounds/Weapon/ricwoodpistol.wav"));
    m_HitSounds.push_back(qrv::string("Data/Sounds/Weapon/ricwoodpistol.wav"));
    m_HitSounds.push_back(qrv::string("Data/Sounds/Weapon/ricplasticpistol.wav"));
    m_HitSounds.push_back(qrv::string("Data/Sounds/Weapon/ricplasticpistol.wav"));
    return qrv::string("MetalBulletSmall");
  }
  m_HitSounds.push_back(qrv::string("Data/Sounds/Player/HitFlesh_01.wav"));
  m_HitSounds.push_back(qrv::string("Data/Sounds/Player/HitFlesh_02.wav"));
  m_HitSounds.push_back(qrv::string("Data/Sounds/Player/HitFlesh_03.wav"));
  return qrv::string("FXBlood");
}

void Pawn::GetRandomHitSound(qrv::string& out) {
  const int count = static_cast<int>(m_HitSounds.size());
  // With no sounds loaded the result is an empty name, and RandomInt is not asked to choose from
  // nothing.
  out = count > 0 ? m_HitSounds[static_cast<size_t>(RandomInt(count))] : qrv::string();
}

void Pawn::GetImpactSoundName(qrv::string& out, int a, int b) {
  (void)a, (void)b;
  GetRandomHitSound(out);
}

void Pawn::PlayImpactSound(int a, int b) {
  qrv::string name;
  GetImpactSoundName(name, a, b);
  AttachSound(name.c_str(), false, m_fImpactSoundVolume, m_fImpactSoundRange, vec3(), 1.0f, 0);
}

void Pawn::GetResourcesUsed(qrv::vector<qrv::string>& out) {
  // Rebuilds the list instead of reading it, so the sounds are reported even before OnCreate has
  // run, and repeated calls don't double them.
  m_HitSounds.clear();
  m_sBloodFX = GetHitEffects(GetLocalisationIndex());
  out.push_back(m_sBloodFX);
  out.push_back(m_sFallSound);
  for (const qrv::string& sound : m_HitSounds) out.push_back(sound);
}

// ---- seats ----

bool Pawn::SitDown(IPawnSeat* seat) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Each old value is read before it is overwritten, because StandUp restores exactly these. Call
  // this on a standing pawn: a second call would store the seated state as the one to return to.
  m_bSavedPhysicsEnabled = bind->IsEnabled();
  bind->Enable(false);
  m_bSavedBodyFlag = bind->GetBodyFlag(3, 0);
  bind->SetBodyFlag(3, 0, true);
  m_SavedScale = GetLocalScale();
  m_Seat = seat;
  if (!seat) return false;
  // PlaceOccupant takes no pawn, so the seat must be told its occupant first.
  seat->SetOccupant(this);
  return seat->PlaceOccupant();
}

bool Pawn::StandUp() {
  // False covers both a pawn that isn't seated and a seat that won't let go; in either case
  // nothing has changed.
  if (!m_Seat || !m_Seat->CanLeave()) return false;
  m_Seat->SetOccupant(nullptr);
  m_Seat->Release();
  // From here on GetPositionAndAxes answers for the pawn itself again and no longer for the seat's
  // owner.
  m_Seat = nullptr;
  DetachFromParent();
  SetLocalScale(m_SavedScale);
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Restores the stored state instead of simply enabling, so a pawn whose physics were off before
  // it sat down stays off.
  bind->Enable(m_bSavedPhysicsEnabled);
  bind->SetBodyFlag(3, 0, m_bSavedBodyFlag);
  return true;
}

void Pawn::ResetSeatFlags() {
  m_bSeatFlagA = false;
  m_bSeatFlagB = false;
  m_bSeatShadow = false;
  if (ModelObject* box = GetCameraBox()) box->DeactivateOnModule();
}

void Pawn::GetPositionAndAxes(vec3& position, vec3* forward, vec3* left) const {
  // A seated pawn reports the place of the object that owns the seat; a seat without an owner
  // falls back to the pawn's own.
  TriggerObject* owner = m_Seat ? m_Seat->GetOwnerObject() : nullptr;
  if (owner) {
    owner->GetPositionAndAxes(position, forward, left);
    return;
  }
  AnimActor::GetPositionAndAxes(position, forward, left);
}

// ---- ground probe ----

bool Pawn::ProbeTrace(uint8_t kind, const vec3& from, const vec3& to, bool ignoreSelf, int& material,
                      IControlObject** object) const {
  ILevel* level = GetLevel();
  if (!level) return false;
  SCollision hit;
  vec3 end = to;
  // The static kind sees only the level's own geometry.
  const uint32_t flags = kind == kPawnStaticTraceKind ? kTraceStatic : (kTraceControlObjects | kTraceStatic);
  // On a miss, material and object are left untouched, so callers set their "nothing found" values
  // beforehand.
  if (!level->Raytrace(kind, &hit, from, end, flags, ignoreSelf ? this : nullptr, 0, 0)) return false;
  material = hit.material;
  if (object) *object = hit.object;
  return true;
}

void Pawn::UpdateGroundMaterial() {
  BeforeGroundProbe();
  const int old = m_GroundMaterial;
  m_GroundMaterial = -1;
  const vec3 p = GetWorldPosition();
  // Starts 10 above the origin so that ground slightly higher than the pawn's feet is still found.
  // At height 100 with a probe length of 60, the ray runs from 110 down to 50.
  const vec3 from(p.x, p.y + 10.0f, p.z);
  vec3 to(p.x, p.y + 10.0f - m_fGroundProbeLength, p.z);
  for (int attempt = 0; attempt < 2; ++attempt) {
    int material = -1;
    IControlObject* object = nullptr;
    if (ProbeTrace(kPawnProbeTraceKind, from, to, true, material, &object)) {
      m_GroundMaterial = material;
      m_GroundObject = object ? dynamic_cast<ModelObject*>(object->GetGSObject()) : nullptr;
    } else {
      m_GroundObject = nullptr;
    }
    // The level's own geometry may carry no material; such a hit keeps the first answer.
    material = -1;
    // Level geometry with a material overrides the material from the first trace, while
    // m_GroundObject still holds that trace's result.
    if (ProbeTrace(kPawnStaticTraceKind, from, to, false, material, nullptr) && material != -1) {
      m_GroundMaterial = material;
    }
    if (m_GroundMaterial != -1) break;
    const ILevel* level = GetLevel();
    const float ground = level ? level->TerrainHeight(p.x, p.z) : 0.0f;
    // Terrain inside the ray settles it with the default material: for a ray from 110 to 50, a
    // terrain height of 80 does. Otherwise the ray is lengthened once, here down to -2450, and a
    // second miss also takes the default.
    if ((ground < from.y && ground > to.y) || attempt == 1) {
      m_GroundMaterial = kDefaultGroundMaterial;
      break;
    }
    to.y -= kPawnProbeExtraDepth;
  }
  IPawnLevelModule* module = GetPawnModule();
  // The consuming call stands last so that a pawn other than the player's can't use up the
  // request.
  if (module && module->GetModulePlayerPawn() == this && module->ConsumePlayerCollisionRestore()) {
    m_bPlayerCollisionRestore = false;
    SetCollFlags(kPawnPlayerCollisionBit);
  }
  if (m_GroundMaterial != old) OnGroundMaterialChanged(old, m_GroundMaterial);
}

// ---- footsteps ----

void Pawn::PlayFootstep(int material, int stepKind) {
  IPawnLevelModule* module = GetPawnModule();
  const IBaseCamera* camera = module ? module->GetActiveCamera() : nullptr;
  if (!camera) return;
  const vec3 d = camera->GetPosition() - GetWorldPosition();
  // Compares squared lengths, which spares a square root on each step.
  if (Dot(d, d) < kFootstepDistance * kFootstepDistance) PlayStepSounds(material, stepKind, false, false);
}

void Pawn::PlayStepSounds(int material, int stepKind, bool flat, bool both) {
  if (material == -1) return;
  IPawnLevelModule* module = GetPawnModule();
  if (!module) return;
  // Emptied first, so if the module supplies no name, the previous step's sound isn't played
  // again.
  m_StepSoundName = qrv::string();
  module->GetStepSoundName(m_StepSoundName, material, stepKind, this);
  if (!m_StepSoundName.empty()) {
    if (flat) {
      PlaySound2D(m_StepSoundName.c_str(), false, m_fStepSoundFlatVolume, 0.0f, 0.0f, 0);
    } else {
      AttachSound(m_StepSoundName.c_str(), false, m_fStepSoundVolume, m_fStepSoundRange, vec3(), 1.0f, 0);
    }
  }
  // The second sound doesn't depend on the first: it is still looked up when the first name came
  // back empty.
  if (!both) return;
  m_SecondStepSoundName = qrv::string();
  module->GetSecondStepSoundName(m_SecondStepSoundName, this);
  if (m_SecondStepSoundName.empty()) return;
  if (flat) {
    PlaySound2D(m_SecondStepSoundName.c_str(), false, m_fSecondStepSoundFlatVolume, 0.0f, 0.0f, 0);
  } else {
    AttachSound(m_SecondStepSoundName.c_str(), false, m_fSecondStepSoundVolume, m_fSecondStepSoundRange, vec3(),
                1.0f, 0);
  }
}

int Pawn::NextCounter(int limit) {
  ++m_Counter;
  // With a limit of 3, calls starting from 0 return 1, 2, 0, 1. Callers with different limits
  // advance the same counter.
  if (m_Counter >= limit) m_Counter = 0;
  return m_Counter;
}

// ---- ground-material effects ----

void Pawn::LoadMaterialFXDefinitions(FXIdLookup lookup) {
  for (int i = 0; i < kMaterialFXCount; ++i) {
    // Without a name or a lookup the pair keeps its earlier ids.
    if (s_MaterialFXNames[i].empty() || !lookup) continue;
    s_MaterialFXIds[2 * i] = lookup(s_MaterialFXNames[i].c_str(), false);
    s_MaterialFXIds[2 * i + 1] = lookup(s_MaterialFXNames[i].c_str(), true);
  }
}

void Pawn::ClearMaterialFXDefinitions() {
  // The names stay, so LoadMaterialFXDefinitions can fill the ids again. Handles that pawns
  // already hold are not affected.
  for (int& id : s_MaterialFXIds) id = 0;
}

void Pawn::InitFXs() {
  for (int& handle : m_MaterialFX) handle = 0;
  for (int i = 0; i < kMaterialFXCount; ++i) {
    const int emitter = s_MaterialFXIds[2 * i];
    const int particle = s_MaterialFXIds[2 * i + 1];
    // Both ids are needed. A material lacking either keeps handle 0, which EnableMaterialFX and
    // ReleaseFXs skip.
    if (emitter == 0 || particle == 0) continue;
    m_MaterialFX[i] = engine::FXManager().CreateAttached(GetID(), emitter, particle);
    // Created switched off; a later change of ground material turns it on.
    engine::FXManager().EnableAttached(m_MaterialFX[i], false);
  }
}

void Pawn::ReleaseFXs() {
  for (int& handle : m_MaterialFX) {
    if (handle != 0) engine::FXManager().ReleaseAttached(handle);
    // Zeroing the handle makes a second release do nothing.
    handle = 0;
  }
}

void Pawn::EnableMaterialFX(int index, bool on) {
  // Material numbers arrive here unfiltered, so -1 for "no ground yet" and numbers beyond the
  // table are dropped.
  if (index < 0 || index >= kMaterialFXCount || m_MaterialFX[index] == 0) return;
  engine::FXManager().EnableAttached(m_MaterialFX[index], on);
}

void Pawn::OnGroundMaterialChanged(int oldMaterial, int newMaterial) {
  if (!m_bMaterialFXEnabled) return;
  EnableMaterialFX(oldMaterial, false);
  EnableMaterialFX(newMaterial, true);
}

// ---- camera box ----

ModelObject* Pawn::GetCameraBox() const {
  if (!m_CameraBox || !g_pObjectManager) return nullptr;
  // Hands out the pointer only while the id still leads to the same object, so callers get null
  // once the box has been deleted.
  return g_pObjectManager->FindObjectByID(m_CameraBoxId) == static_cast<IGSObject*>(m_CameraBox) ? m_CameraBox
                                                                                                 : nullptr;
}

bool Pawn::CreateCameraBox() {
  auto* box = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, ""));
  if (!box) return false;
  m_CameraBox = box;
  m_CameraBoxId = box->GetID();
  box->SetMeshName(kCameraBoxMesh);
  box->LoadMesh();
  box->DeactivateOnModule();
  box->EnableRendering(false);
  ModifyInteraction(this, box, 1);
  box->SetFlag(kControlFlagCollision);
  box->ClearFlag(kCameraBoxClearedFlags);
  // The first element the model has wins, from the eye target through the head to the root. If
  // none exists the result is false, though the box is already stored and GetCameraBox returns it.
  for (const char* name : kPawnHeadElements) {
    const int element = GetElementID(name);
    if (element < 0) continue;
    AttachChildAt(box, name, false);
    // Runs after the attachment because it keeps the position the box got there and replaces only
    // its axes with the pawn's.
    box->FromUpForwardPos(GetUpVector(), GetForwardVector(), box->GetWorldPosition());
    return true;
  }
  return false;
}

vec3 Pawn::GetEyePosition() const {
  const ModelObject* box = GetCameraBox();
  return box ? box->GetWorldPosition() : GetWorldPosition();
}

vec3 Pawn::GetEyeForward() const {
  const ModelObject* box = GetCameraBox();
  return box ? box->GetForwardVector() : GetForwardVector();
}

// ---- collisions and use ----

void Pawn::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                          int second, int material, int third) {
  AnimActor::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (other && m_CollisionObj && other == static_cast<IControlObject*>(m_CollisionObj)) {
    RunActionChain(aOnCollisionWithObj);
  }
}

bool Pawn::HandleUse(IUsingActor* user, int type, bool queryOnly) {
  // With queryOnly set, the cases here only answer whether the use is possible; type 0 passes the
  // flag on to HasExecuteActions. An unlisted type says yes to a query and no to a real use.
  switch (type) {
    case 0:
      return HasExecuteActions(user, queryOnly);
    case 1:
      if (!queryOnly) PickUpBy(user);
      return true;
    case 2:
      if (!queryOnly) UseTypeTwoBy(user);
      return true;
    case 3:
      if (!queryOnly) UseTypeThreeBy(user);
      return true;
    case 30:
      if (!queryOnly) OnUseTypeThirty(user);
      return true;
    case -1:
      return true;
    default:
      return queryOnly;
  }
}

bool Pawn::IsUsableBy(IUsingActor* user) {
  // A living pawn can't be used. A dead one can, unless m_bNoCorpseUse is set and the base class
  // refuses as well.
  if (fHealth > 0.0f) return false;
  return AnimActor::IsUsableBy(user) || !m_bNoCorpseUse;
}
