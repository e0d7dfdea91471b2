/*
 * Turns damage, impacts and use into damaged meshes and thrown contents. Hard contacts are parked
 * during the physics step and delivered as damage after it; damage lowers the box's own health,
 * which selects the mesh and at zero calls Break. Breaking, or opening on use after a delay, leads
 * to EjectItems, which gathers the contents in m_Ejected and gives each a physics body. OnFrame
 * then drives those bodies until the launch timer runs out. An object's index in m_Ejected fixes
 * its direction, so that order matters.
 */
#include "race/Track/Props/SupplyBox.h"

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "foundation/Random.h"

CRTTIGameScript<SupplyBox> SupplyBox::s_RTTI("SupplyBox", SupplyBox::kClassId, &SupplyBox::RegisterFields,
                                             &BrimelASP::s_RTTI);

void SupplyBox::RegisterFields() {
  RTTIFields<SupplyBox> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&SupplyBox::m_StartHealth, "m_StartHealth", "f:EDIT;e:EDIT;c:SUPPLY_BOX;");
  fields.Value<CRTTIFieldInt>(&SupplyBox::m_NoDamagedLevels, "m_NoDamagedLevels", "f:EDIT;e:EDIT;c:SUPPLY_BOX;");
  fields.Value<CRTTIFieldInt>(&SupplyBox::m_EjectProbality, "m_EjectProbality", "f:EDIT;e:EDIT;c:SUPPLY_BOX;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&SupplyBox::m_CopyItems, ModelObject::s_RTTI, "m_CopyItems",
                                                          "f:EDIT;e:EXPANDABLE;c:SUPPLY_BOX;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&SupplyBox::m_OtherItems, ModelObject::s_RTTI,
                                                          "m_OtherItems", "f:EDIT;e:EXPANDABLE;c:SUPPLY_BOX;");
  fields.Value<CRTTIFieldBool>(&SupplyBox::m_OpenOnUse, "m_OpenOnUse", "f:EDIT;e:CHECKBOX;c:SUPPLY_BOX;")
      .Compress<bool>(4, false, true, 2);
}

// Lets CallMethodIn run EjectItems by a delayed call, as UseDefault does.
const CRTTIVoidMethod g_SupplyBoxEjectItemsMethod(&SupplyBox::s_RTTI, "EjectItems",
                                                  &ScriptMethod<SupplyBox, &SupplyBox::EjectItems>);

void SupplyBox::OnCreate() {
  m_Health = m_StartHealth;
  m_HidePending = true;
  // The actor randomises its burning as it is made: on a stream of its own,
  // so a crate by the track never moves the race's shared stream.
  RandomStream(rnd::GetState()).Run([this] { ActorSinglePhysics::OnCreate(); });
  eIconUse = EIconUse::OPEN;
  RegisterFrameHandler(0x200000);
}

int SupplyBox::GetUseType(IUsingActor* player) {
  (void)player;
  return m_OpenOnUse ? 0 : 1;
}

// The base Use runs on every call, but the opening happens once: m_Opened blocks a second
// animation and a second ejection. The contents follow kLaunchTime (0.4 s) after the animation
// starts.
int SupplyBox::UseDefault(IUsingActor* player) {
  const int result = Use(player, GetUseType(player));
  if (!m_OpenOnUse || m_Opened) return result;
  SetFlag(1u << 20);
  ClearFlag(1u << 2);
  ModelPlayAnimLooped(this, "", GetAnimID(0, "Open"));
  CallMethodIn(&g_SupplyBoxEjectItemsMethod, kLaunchTime);
  m_Opened = true;
  return result;
}

// Index 0 gives sin 0 and cos 1, so it points straight away from the left vector; index 1 gives
// about -0.96 forward and -0.29 left. The absolute value keeps the left part from turning
// positive, so everything leaves on the same side of the box.
vec3 SupplyBox::GetEjectDirection(int index) const {
  const float a = static_cast<float>(index) * 4.4156833f;
  return GetForwardVector() * std::sin(a) - GetLeftVector() * std::fabs(std::cos(a));
}

void SupplyBox::OnFrame() {
  BrimelASP::OnFrame();
  if (m_HidePending) HideOtherItems();
  if (!(m_LaunchTimer > 0.0f)) return;
  // The lift fades with the timer: for a level direction the upward speed is 50 * 2.4 = 120 at 0.4
  // s left and 60 at 0.2 s, while the sideways speed stays 50. Setting the velocity every frame
  // overrides gravity and contacts until the launch ends.
  const float lift = m_LaunchTimer * 6.0f;
  for (size_t i = 0; i < m_Ejected.size(); ++i) {
    ModelObject* object = m_Ejected[i];
    if (!object || !object->HasPhysicsBind()) continue;
    const vec3 d = GetEjectDirection(static_cast<int>(i));
    object->OdePhysicsBind()->SetBodyVelocity(0, vec3(50.0f * d.x, 50.0f * (d.y + lift), 50.0f * d.z));
  }
  // The exact comparison works because EjectItems assigns this same constant. The first frame
  // costs a fixed 0.01 s, so one long frame cannot use up the whole launch.
  m_LaunchTimer -= m_LaunchTimer == kLaunchTime ? 0.01f : GetTimeDelta();
}

namespace {
// Contact speeds (cm/s) over this break crates: a quad at walking pace does not.
constexpr float kImpactDamageSpeed = 300.0f;
// Damage per unit of contact speed. Any contact that counts is above 300 and so asks for more than
// 450, well over the default start health of 100.
constexpr float kImpactDamageFactor = 1.5f;
constexpr float kImpactDamageInterval = 1.0f;
constexpr int kImpactDamageType = 8;  // a collision the physics reported
}  // namespace

void SupplyBox::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                               int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  // Written as a negated test so that a NaN speed is turned away too.
  if (!(speed > kImpactDamageSpeed) || m_Health <= 0.0f) return;
  // A pawn walking into the box pushes it; only vehicles and thrown things break it.
  auto* otherGame = other ? dynamic_cast<GameObject*>(other) : nullptr;
  if (otherGame && otherGame->IsPlayer()) return;
  const float now = static_cast<float>(GetTime());
  // A negative time means no impact has been delivered yet, so the first one does not wait out the
  // interval.
  if (m_LastImpactDamage >= 0.0f && now - m_LastImpactDamage <= kImpactDamageInterval) return;
  const float damage = speed * kImpactDamageFactor;
  // One step can report many contacts, and only the hardest survives: speeds of 320 and 400 ask
  // for 480 and 600, and 600 is delivered once, with that contact's attacker, point and direction.
  if (damage <= m_PendingImpactDamage) return;
  m_PendingImpactDamage = damage;
  m_ImpactAttacker.Set(otherGame);
  m_ImpactPoint = position;
  m_ImpactDirection = -normal;
}

void SupplyBox::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (!(m_PendingImpactDamage > 0.0f)) return;
  const float damage = m_PendingImpactDamage;
  // The pending values are cleared before TakeDamage, so whatever the damage sets off finds no
  // impact still waiting.
  m_PendingImpactDamage = 0.0f;
  m_LastImpactDamage = static_cast<float>(GetTime());
  GameObject* attacker = m_ImpactAttacker.Get();
  m_ImpactAttacker.Set(nullptr);
  TakeDamage(damage, kImpactDamageType, attacker, m_ImpactPoint, m_ImpactDirection, 0);
}

void SupplyBox::HideOtherItems() {
  m_HidePending = false;
  for (ModelObject* object : m_OtherItems) {
    if (!object) continue;
    object->EnableRendering(false);
    object->DeactivateOnModule();
  }
}

void SupplyBox::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                             const vec3& direction, int element) {
  // Health stops at zero and Break needs it to have been above zero, so further hits on a broken
  // box do not eject again. The base class is told of each hit either way.
  if (m_Health > 0.0f) {
    m_Health -= amount;
    if (m_Health <= 0.0f) {
      m_Health = 0.0f;
      Break();
    } else {
      UpdateDamageMesh(false);
    }
  }
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

// With `force` the stage already in m_DamageStage is shown; otherwise it is worked out from health
// and the mesh changes only when the stage does. With no damage levels the mesh and physics stay
// as they are, even on Break.
void SupplyBox::UpdateDamageMesh(bool force) {
  if (m_NoDamagedLevels <= 0) return;
  if (!force) {
    // A box without health to lose, or healed past its start, has no stage to show.
    if (!(m_StartHealth > 0.0f)) return;
    // With start health 100 and 2 levels, health 60 gives 0.8 and stage 0, and health 40 gives 1.2
    // and stage 1. Truncation means a stage shows only once its full share of health is gone.
    const int stage = std::clamp(static_cast<int>((m_StartHealth - m_Health) / m_StartHealth *
                                                  static_cast<float>(m_NoDamagedLevels)),
                                 0, m_NoDamagedLevels);
    if (stage == m_DamageStage) return;
    m_DamageStage = stage;
  }
  const std::string skin = GetSkinName();
  // The base name is taken once, from the undamaged mesh: "crate.msh" gives "crate", then
  // "crate_d1.msh" and "crate_broken.msh". Taken again after a swap, it would carry the earlier
  // suffix along.
  if (m_MeshBase.empty()) {
    const std::string mesh = GetMeshName();
    const size_t dot = mesh.find_last_of('.');
    m_MeshBase = dot == std::string::npos ? std::string() : mesh.substr(0, dot);
  }
  std::string name;
  if (m_DamageStage <= 0) {
    name = m_MeshBase + ".msh";
  } else if (m_DamageStage < m_NoDamagedLevels) {
    name = m_MeshBase + "_d" + std::to_string(m_DamageStage) + ".msh";
  } else {
    name = m_MeshBase + "_broken.msh";
    // The broken mesh gets no working physics, so the wreck does not block anything.
    SetPhysicsType(0, "", true);
    if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  }
  ChangeMesh(name.c_str(), this);
  SetSkinName(skin.c_str());
}

void SupplyBox::Break() {
  m_DamageStage = m_NoDamagedLevels;
  UpdateDamageMesh(true);
  // A box that opens on use keeps its contents when broken; they come out through UseDefault or
  // the script method.
  if (m_OpenOnUse) return;
  Die();
  EjectItems();
}

// Mixes the object's ID, its list index and the seed into a remainder. ID 1000 at index 3 gives
// 125, seed 16 turns that into 109, and the remainder 9 passes a probability of 50. At 100
// everything passes, as the remainder cannot exceed 99. The modulo keeps the shift within 0 to 31.
bool SupplyBox::Selected(const ModelObject* object, int index) const {
  const int r = ((object->GetID() >> (index % 32)) ^ m_EjectionSeed) % 100;
  return r <= m_EjectProbality;
}

void SupplyBox::EjectItems() {
  m_LaunchTimer = kLaunchTime;
  // The frame time in whole milliseconds serves as seed, so 0.0167 s gives 16; no random stream is
  // drawn from.
  m_EjectionSeed = static_cast<int>(GetTimeDelta() * 1000.0f);
  for (size_t i = 0; i < m_OtherItems.size(); ++i) {
    ModelObject* object = m_OtherItems[i];
    if (!object || !Selected(object, static_cast<int>(i))) continue;
    object->EnableRendering(true);
    m_Ejected.push_back(object);
  }
  for (size_t i = 0; i < m_CopyItems.size(); ++i) {
    ModelObject* source = m_CopyItems[i];
    if (!source || !Selected(source, static_cast<int>(i))) continue;
    auto* copy = dynamic_cast<ModelObject*>(CreateObject(source->GetRTTI(), false, nullptr));
    if (!copy) continue;
    // Fields are copied before InitObject so that the copy initialises with the template's values.
    copy->CopyFields(source, true);
    copy->InitObject(nullptr);
    m_Ejected.push_back(copy);
  }
  for (size_t i = 0; i < m_Ejected.size(); ++i) Launch(m_Ejected[i], static_cast<int>(i));
}

// Places the object at the box, 30 units out along its direction and 30 up, before its body is
// made there. The speed comes from OnFrame.
void SupplyBox::Launch(ModelObject* object, int index) {
  if (!object) return;
  object->ActivateOnModule();
  object->SetWorldMatrix(GetWorldMatrix());
  const vec3 d = GetEjectDirection(index);
  object->SetWorldPosition(GetWorldPosition() + vec3(d.x, d.y + 1.0f, d.z) * 30.0f);
  object->SetPhysicsType(ActorSinglePhysics::kPhysicsTypeSingle, "", true);
  object->OdePhysicsBind()->CreateBody();
}

void SupplyBox::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_Health);
  out->WriteInt(m_DamageStage);
  out->WriteInt(m_EjectionSeed);
  out->WriteFloat(m_LaunchTimer);
  out->WriteString(m_MeshBase.c_str());
  out->WriteBool(m_Opened);
  SgWriteActorRefs(m_Ejected, &chunk);
}

void SupplyBox::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Health = in->ReadFloat();
  // The stage is held to the current number of levels, which the level data may have set
  // differently from when the game was saved.
  m_DamageStage = std::clamp(in->ReadInt(), 0, std::max(m_NoDamagedLevels, 0));
  m_EjectionSeed = in->ReadInt();
  m_LaunchTimer = in->ReadFloat();
  m_MeshBase = in->ReadString();
  m_Opened = in->ReadBool();
  // Dropping lost objects moves later ones to lower indices, so in an unfinished launch they take
  // the direction of their new index.
  SgReadActorRefs(&chunk, m_Ejected);
  // A copy that did not come back has nothing left to launch.
  std::erase(m_Ejected, nullptr);
}

// Rebuilds the mesh from the loaded stage and forgets impacts from before the load, whose times
// should not be compared with the clock after it.
void SupplyBox::PostLoad() {
  UpdateDamageMesh(true);
  m_HidePending = true;
  ActorSinglePhysics::PostLoad();
  ResetImpactTimes(-1.0f);
  pendingNoise = 0.0f;
  m_PendingImpactDamage = 0.0f;
  m_ImpactAttacker.Set(nullptr);
  m_LastImpactDamage = -1.0f;
}
