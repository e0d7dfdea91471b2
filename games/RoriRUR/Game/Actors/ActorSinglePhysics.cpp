#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"

#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<ActorSinglePhysics> ActorSinglePhysics::s_RTTI("ActorSinglePhysics", ActorSinglePhysics::kClassId,
                                                               &ActorSinglePhysics::RegisterFields, &Actor::s_RTTI);

void ActorSinglePhysics::RegisterFields() {
  RTTIFields<ActorSinglePhysics> fields(s_RTTI);
  fields.String<qrv::string, &ActorSinglePhysics::m_sPhysicsScript>("m_sPhysicsScript",
                                                                    "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
  fields.EnumValue<EODESingleVolume>(&ActorSinglePhysics::m_eVolumeType, "m_eVolumeType", "f:EDIT;e:COMBO;c:PHYSICS;",
                                     {{0, "EODESingleVolume::SPHERE", ""},
                                      {1, "EODESingleVolume::BOX", ""},
                                      {2, "EODESingleVolume::CAPSULE", ""},
                                      {3, "EODESingleVolume::CYLINDER", ""},
                                      {10, "EODESingleVolume::HAT", ""},
                                      {11, "EODESingleVolume::BARREL", ""},
                                      {12, "EODESingleVolume::PYRAMID", ""},
                                      {13, "EODESingleVolume::FROM_MESH_HELPERS", ""},
                                      {14, "EODESingleVolume::SIMPLE_CHAIR", ""}});
  fields.Value<CRTTIFieldFloat>(&ActorSinglePhysics::m_fMass, "m_fMass", "f:EDIT;c:PHYSICS;");
  fields.Value<CRTTIFieldVec3>(&ActorSinglePhysics::m_vMassTranslation, "m_vMassTranslation",
                               "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldBool>(&ActorSinglePhysics::m_bEnableOnStart, "m_bEnableOnStart",
                               "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldBool>(&ActorSinglePhysics::m_bWakeUpEnabled, "m_bWakeUpEnabled", "f:EDIT;c:PHYSICS;");
}

namespace {
void AspStopSimulationEntry(CRTTIObject* object) {
  if (auto* self = dynamic_cast<ActorSinglePhysics*>(object)) self->StopSimulation();
}
void AspDieEntry(CRTTIObject* object) {
  if (auto* self = dynamic_cast<ActorSinglePhysics*>(object)) self->Die();
}
}  // namespace

const CRTTIVoidMethod g_ActorSinglePhysicsDisableWakeUpMethod(&ActorSinglePhysics::s_RTTI, "DisableWakeUp",
                                                              &AspStopSimulationEntry);
const CRTTIVoidMethod g_ActorSinglePhysicsDieMethod(&ActorSinglePhysics::s_RTTI, "Die", &AspDieEntry);

void ActorSinglePhysics::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                        int first, int second, int material, int third) {
  (void)position, (void)normal, (void)speed, (void)other, (void)first, (void)second, (void)material, (void)third;
}

int ActorSinglePhysics::EnsurePushPhysics() {
  if (!HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) CreatePhysics(true);
  return GetPhysicsType();
}

// A crate standing as scenery has no body yet: the push it is given makes one.
void ActorSinglePhysics::SetPush(const vec3& force, float seconds) {
  m_PushForce = force;
  m_PushTimeLeft = seconds;
  if (seconds > 0.0f) EnsurePushPhysics();
}

void ActorSinglePhysics::OnODEPreStep(float step) {
  if (!(m_PushTimeLeft > 0.0f)) return;
  m_PushTimeLeft -= step;
  if (HasPhysicsBind() && OdePhysicsBind()->HasBody(0)) OdePhysicsBind()->AddBodyForce(0, m_PushForce);
}

void ActorSinglePhysics::ApplyWakeUpEnabled() { OdePhysicsBind()->SetSwitch(0, m_bWakeUpEnabled); }

void ActorSinglePhysics::CreatePhysics(bool now) {
  SetPhysicsType(kPhysicsTypeSingle, m_sPhysicsScript.c_str(), now);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->CreateBody();
  // The centre of mass sits where the object's description moves it.
  bind->SetMass(m_fMass > 0.0f ? m_fMass : bind->GetMass(), vec3(1.0f, 1.0f, 1.0f), m_vMassTranslation);
  bind->SetCollisionCategory(categoryBits);
  bind->SetCollisionMask(collideMask);
  ApplyWakeUpEnabled();
}

void ActorSinglePhysics::CopyFrom(ActorSinglePhysics* source) {
  if (!source) return;
  m_sPhysicsScript = source->m_sPhysicsScript;
  m_eVolumeType = source->m_eVolumeType;
  m_fMass = source->m_fMass;
  categoryBits = source->categoryBits;
  collideMask = source->collideMask;
}

void ActorSinglePhysics::NotifyHolder() {
  if (!carrier) return;
  // The carrier hears of it through its guard on this object; the carry ends here.
  EndCarry();
}

void ActorSinglePhysics::StopSimulation() {
  m_bWakeUpEnabled = false;
  ApplyWakeUpEnabled();
}

namespace {

constexpr const char* kAspWoodTumble = "scratching_joint_wood_XX.wav";
constexpr const char* kAspMetalTumble = "scratching_joint_metal_XX.wav";
// Tumble sounds by contact material 0..18: none on soft or liquid ground.
const char* const kAspTumbleSounds[19] = {
    "",           "",           "",           "",           "",           kAspWoodTumble, kAspWoodTumble,
    kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspMetalTumble, kAspMetalTumble,
    kAspMetalTumble, kAspMetalTumble, kAspMetalTumble, kAspMetalTumble, ""};
const char* const kAspBreakSounds[] = {"break_single_XX.wav", "break_small_XX.wav", "break_big_XX.wav"};

void AddAspSoundVariants(const char* pattern, std::vector<std::string>& list) {
  const int variants = engine::CountFileVariants(pattern);
  for (int i = 0; i < variants; ++i) {
    std::string name = engine::GetFileVariantName(pattern, i);
    if (!name.empty()) list.push_back(std::move(name));
  }
}

}  // namespace

void ActorSinglePhysics::AddSoundVariantResources(std::vector<std::string>& list) {
  for (const char* pattern : kAspTumbleSounds) {
    if (*pattern) AddAspSoundVariants(pattern, list);
  }
  for (const char* pattern : kAspBreakSounds) AddAspSoundVariants(pattern, list);
}

void ActorSinglePhysics::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (GetMeshName()[0] != '\0') resources.push_back(qrv::string(GetMeshName()));
}

bool ActorSinglePhysics::CanBeCarriedBy(IGSObject* candidate) const {
  return candidate != nullptr && !IsDead() && (carrier == nullptr || carrier == candidate);
}

bool ActorSinglePhysics::BeginCarry(IGSObject* candidate) {
  if (!CanBeCarriedBy(candidate)) return false;
  carrier = candidate;
  return true;
}

qrv::string ActorSinglePhysics::GetGrabInfo() const {
  char text[96];
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<ActorSinglePhysics*>(this)->OdePhysicsBind() : nullptr;
  if (!bind) return qrv::string("ASP: no body");
  std::snprintf(text, sizeof(text), "ASP: bodies %d mass %.2f", bind->GetBodyCount(),
                static_cast<double>(bind->GetMass()));
  return qrv::string(text);
}

void ActorSinglePhysics::OnCreate() {
  Actor::OnCreate();
  ActivateOnModule();
  ApplyWakeUpEnabled();
}

void ActorSinglePhysics::OnPostCreate() {
  Actor::OnPostCreate();
  // A body placed to be live from the start falls and collides from the first
  // step; classes that place themselves have made theirs by now.
  if (!m_bEnableOnStart || !m_bWakeUpEnabled || editorCreated) return;
  if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) CreatePhysics(true);
}

void ActorSinglePhysics::OnDestroy() {
  carrier = nullptr;
  Actor::OnDestroy();
}

void ActorSinglePhysics::OnGuardedObjectDestroy(IGSObject* object) {
  if (object && object == carrier) carrier = nullptr;
  Actor::OnGuardedObjectDestroy(object);
}

void ActorSinglePhysics::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                      const vec3& direction, int element) {
  Actor::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  ApplyTakenDamage(amount, damageType);
}

void ActorSinglePhysics::ApplyTakenDamage(float amount, int damageType) {
  if (!CanBeDamagedBy(damageType)) return;
  const bool blast = damageType == static_cast<int>(EDamageType::BLAST) ||
                     damageType == static_cast<int>(EDamageType::BLAST_SPECIAL);
  // Eight blasts in ten leave a breakable object a tenth of their damage.
  if (blast && !chunkInfo.empty() && RandomInt(10) <= 7) {
    const float before = fHealth;
    fHealth += 0.9f * amount;
    ApplyDamage(amount);
    if (fHealth > before) fHealth = before;
    return;
  }
  ApplyDamage(amount);
}

void ActorSinglePhysics::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_bWakeUpEnabled);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(carrier));
}

void ActorSinglePhysics::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  m_bWakeUpEnabled = chunk.GetChunk()->ReadBool();
  carrier = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
}
