/*
 * Carries a prop from damage through its demolished mesh to its death and blast. OnTakeDamage
 * filters a hit and marks whether it was heavy, TakeFireDamage decides on the mesh swap and
 * applies the damage, and Die either stops early or plays the destruction, passes death on to the
 * children and schedules DelayedBlow. OnCreate must settle the effect name before it loads the
 * templates, and it turns the mesh swap off when there is no demolished mesh. Effect handles use 0
 * for none, so loading, unloading and stopping can be repeated.
 */
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<Destroyable> Destroyable::s_RTTI("Destroyable", Destroyable::kClassId, &Destroyable::RegisterFields,
                                                 &BrimelActor::s_RTTI);

// These descriptors let CallMethodIn run the methods after a delay: Demolish uses the first two
// and Die the last.
const CRTTIVoidMethod g_DestroyableDeleteFXesMethod(
    &Destroyable::s_RTTI, "DeleteAttachedFXes", &ScriptMethod<Destroyable, &Destroyable::DeleteAttachedFXesNow>);
const CRTTIVoidMethod g_DestroyableDieChildrenMethod(
    &Destroyable::s_RTTI, "DieAllDestroyableChildren",
    &ScriptMethod<Destroyable, &Destroyable::DieAllDestroyableChildren>);
const CRTTIVoidMethod g_DestroyableDelayedBlowMethod(&Destroyable::s_RTTI, "DelayedBlow",
                                                     &ScriptMethod<Destroyable, &Destroyable::DelayedBlow>);

namespace {

constexpr const char* kDestroyableCategory = "f:EDIT;c:DESTROYABLE;";
constexpr int kDestroyableBlastKind = static_cast<int>(EDamageType::BLAST);
constexpr const char* kDemolishedSuffix = "dem00.msh";

struct SSizeDefault {
  float below;  // the row holds for sizes under this (the last row for all)
  const char* fx;
  const char* sound;
  float health;
  float range;
};
// The middle row takes 200 itself: only what is larger than 200 is large.
constexpr SSizeDefault kSizeDefaults[] = {
    {100.0f, "FXDemolishSmall", "Data/Sounds/Demolish/DemolishSmall", 300.0f, 300.0f},
    {200.0001f, "FXDemolishCrate", "Data/Sounds/Demolish/DemolishMedium", 400.0f, 500.0f},
    {3.4e38f, "FXDemolishCrate", "Data/Sounds/Demolish/DemolishLarge", 500.0f, 800.0f},
};

const SSizeDefault& SizeDefaultFor(float size) {
  for (const SSizeDefault& row : kSizeDefaults) {
    // The first row whose limit is above the size wins: 99 is small, 100 and 150 are medium, 201
    // is large.
    if (size < row.below) return row;
  }
  return kSizeDefaults[2];
}

std::string DestroyableLowered(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void Destroyable::RegisterFields() {
  RTTIFields<Destroyable> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Destroyable::bDeleteAfterDestroy, "bDeleteAfterDestroy",
                               "f:EDIT;c:DESTROYABLE;d:When set to true object will be deleted after destoying;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlastRange, "fBlastRange", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlastDamage, "fBlastDamage", kDestroyableCategory);
  fields.String<qrv::string, &Destroyable::sBlowFX>("sBlowFX", kDestroyableCategory);
  fields.String<qrv::string, &Destroyable::sBlowSound>("sBlowSound", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlowUpShakeStrength, "fBlowUpShakeStrength", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlowUpShakeDistMin, "fBlowUpShakeDistMin", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlowUpShakeDistMax, "fBlowUpShakeDistMax", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fDelayTime, "fDelayTime", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fBlowThreshold, "fBlowThreshold", kDestroyableCategory);
  fields.Value<CRTTIFieldFloat>(&Destroyable::fDemolishThreshold, "fDemolishThreshold", kDestroyableCategory);
  fields.Value<CRTTIFieldBool>(&Destroyable::bInvisible, "bInvisible", kDestroyableCategory)
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Destroyable::m_fDestroyableHealth, "m_fDestroyableHealth", kDestroyableCategory);
}

// A negative health means "not set": the size table or OnCreate fills it in, while a value from
// the level data is kept.
Destroyable::Destroyable() { fHealth = -1.0f; }

float Destroyable::MeshSize() const {
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const vec3 span = hi - lo;
  return std::max(span.x, std::max(span.y, span.z));
}

void Destroyable::ApplySizeDefaults() {
  // An effect name turns the whole table off, so the sound stays as set and m_SoundRange stays -1.
  // Without one, the sound is replaced together with the effect, whatever it was.
  if (!sBlowFX.empty()) return;
  const SSizeDefault& row = SizeDefaultFor(MeshSize());
  sBlowFX = row.fx;
  sBlowSound = row.sound;
  m_SoundRange = row.range;
  if (fHealth < 0.0f) fHealth = row.health;
}

void Destroyable::OnCreate() {
  BrimelActor::OnCreate();
  if (bIsAITarget) SetFlag(kAITargetControlFlag);
  ApplySizeDefaults();
  // Reached with a negative health only when the prop has its own effect and the table was
  // skipped.
  if (fHealth < 0.0f) fHealth = 300.0f;
  const std::string demolished = GetDemolishedMeshName();
  if (demolished.empty() || !fs::exists(engine::MeshLibrary().DescriptionPath(demolished.c_str()))) {
    // Zero tells TakeFireDamage to play the destruction on a hit instead of swapping to a mesh
    // that does not exist.
    fDemolishThreshold = 0.0f;
  }
  LoadBlowFX();
}

void Destroyable::OnDestroy() {
  BrimelActor::OnDestroy();
  UnloadBlowFX();
  StopBlowFX();
}

// "Crate.msh" becomes "Cratedem00.msh", while a name that is already demolished comes back
// unchanged, so demolishing twice does not add the suffix twice. The search runs on a lowered copy
// of the same length, which is why its position also fits the original name. A name without ".msh"
// gives an empty string.
std::string Destroyable::GetDemolishedMeshName() const {
  const std::string mesh = GetMeshName();
  const std::string lowered = DestroyableLowered(mesh);
  const size_t dot = lowered.find(".msh");
  if (dot == std::string::npos) return std::string();
  if (lowered.find(kDemolishedSuffix) != std::string::npos) return mesh;
  return mesh.substr(0, dot) + kDemolishedSuffix;
}

void Destroyable::LoadBlowFX() {
  if (sBlowFX.empty()) return;
  const std::string base = sBlowFX.c_str();
  // Only a missing template is loaded, so another call does not take a second one that
  // UnloadBlowFX would never release.
  if (m_BlowEmitter == 0) m_BlowEmitter = engine::FXManager().LoadTemplate((base + "_emiter.fx").c_str());
  if (m_BlowParticle == 0) m_BlowParticle = engine::FXManager().LoadTemplate((base + "_particle.fx").c_str());
}

void Destroyable::UnloadBlowFX() {
  if (m_BlowEmitter != 0) engine::FXManager().ReleaseTemplate(m_BlowEmitter);
  if (m_BlowParticle != 0) engine::FXManager().ReleaseTemplate(m_BlowParticle);
  m_BlowEmitter = m_BlowParticle = 0;
}

void Destroyable::StopBlowFX() {
  if (m_BlowInstance != 0) engine::FXManager().ReleaseAttached(m_BlowInstance);
  m_BlowInstance = 0;
}

void Destroyable::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  (void)point, (void)direction, (void)element;
  if (m_bIgnoreDamage || amount < fDamageThreshold || damageType == kIgnoredDamageKind) return;
  // A hit of exactly fBlowThreshold is not heavy: with 50, an amount of 50 leaves the flag false
  // and 51 sets it. The flag and the attacker hold only while this hit is being applied, and Die
  // reads the flag to choose its path.
  m_bBlown = amount > fBlowThreshold;
  m_Instigator = attacker;
  TakeFireDamage(amount, damageType);
  m_bBlown = false;
  m_Instigator = nullptr;
}

void Destroyable::TakeFireDamage(float amount, int damageType) {
  if (!CanBeDamagedBy(damageType)) return;
  // The swap happens only on the hit that carries health across the threshold. With a threshold of
  // 50 and health 300, a hit of 260 leaves 40 and demolishes; a following hit of 10 does not,
  // since 50 is no longer at or below the health of 40. This must be tested before ApplyDamage
  // changes the health.
  if (fDemolishThreshold == 0.0f) {
    PlayDestruction();
  } else if (fHealth - amount < fDemolishThreshold && fDemolishThreshold <= fHealth) {
    Demolish(false);
  }
  ApplyDamage(amount);
}

// Quiet is for loading: the mesh and the collision category change, but no effects play and no
// children die.
void Destroyable::Demolish(bool quiet) {
  if (!quiet) {
    CallMethodIn(&g_DestroyableDeleteFXesMethod, 0.0f);
    CallMethodIn(&g_DestroyableDieChildrenMethod, 0.0f);
  }
  SetMeshName(GetDemolishedMeshName().c_str());
  LoadMesh();
  m_bDemolished = true;
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionCategory(0);
  if (!quiet) PlayDestruction();
}

// Plays at once when the prop is to be deleted or the level is not a BrimelModuleSingle. Otherwise
// the module queues it, and ExplodeQueued later plays the same effects.
void Destroyable::PlayDestruction() {
  auto* single = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  if (bDeleteAfterDestroy || !single) {
    PlayBlowEffects();
    return;
  }
  single->QueueDestroyableExplosion(this);
}

void Destroyable::PlayBlowEffects() {
  if (!sBlowFX.empty() && m_BlowEmitter != 0 && m_BlowParticle != 0) {
    // Only one handle is kept, so the previous effect has to be released before it is overwritten.
    StopBlowFX();
    m_BlowInstance = engine::FXManager().CreateAttached(0, m_BlowEmitter, m_BlowParticle);
    engine::FXManager().PlaceAttached(m_BlowInstance, GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f),
                                      vec3(0.0f, 1.0f, 0.0f));
  }
  if (sBlowSound.empty()) return;
  const std::string sound = std::string(sBlowSound.c_str()) + ".wav";
  // A range of -1 means the size table gave none, and the sound is then played without one.
  if (m_SoundRange == -1.0f) {
    PlaySound3DAt(sound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  } else {
    PlaySound3D(sound.c_str(), GetWorldPosition(), m_SoundRange, 1.0f, 1.0f, 1.0f, 0);
  }
}

void Destroyable::Die() {
  BrimelActor::Die();
  // A prop killed by light damage stops here: no destruction, no chain, no blast. A heavy hit or
  // bDeleteAfterDestroy lets it go on.
  if (!m_bBlown && !bDeleteAfterDestroy) {
    m_bIgnoreDamage = false;
    return;
  }
  // Set before the rest, so OnTakeDamage turns away hits that arrive while the prop is going up.
  m_bIgnoreDamage = true;
  PlayDestruction();
  DeleteAttachedFXes();
  DetachFromParent();
  DeactivateOnModule();
  DieAllDestroyableChildren();
  const float delay = fDelayTime * PropRandom([] { return RandomFloat(1.0f); });
  // Kept for DescribeState; the blast itself is started by the scheduled call below.
  m_BlastDue = GetTime() + delay;
  CallMethodIn(&g_DestroyableDelayedBlowMethod, delay);
}

void Destroyable::DieAllDestroyableChildren() {
  // Copied first: a dying child detaches itself from this list.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    auto* destroyable = dynamic_cast<Destroyable*>(child);
    // The dead are skipped, so objects that reach each other again end the chain.
    if (!destroyable || destroyable->IsDead()) continue;
    // Lets the child past the early return in Die without a heavy hit of its own, and makes its
    // effects play at once instead of being queued.
    destroyable->bDeleteAfterDestroy = true;
    destroyable->Die();
  }
}

void Destroyable::DelayedBlow() {
  m_BlastDue = -1.0;
  // Either value is enough for a blast; with both at zero the prop just goes away.
  if (fBlastRange > 0.0f || fBlastDamage > 0.0f) Blast();
}

void Destroyable::Blast() {
  m_bBlasted = true;
  SpawnBlast(fBlastDamage, 1.0f, GetWorldPosition(), fBlastRange, true, dynamic_cast<Actor*>(m_Instigator),
             kDestroyableBlastKind);
}

void Destroyable::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelActor::Save(&chunk);
  // The mesh name is saved because it may have changed since creation. Load reads it and the
  // health in this order.
  chunk.GetChunk()->WriteString(GetMeshName());
  chunk.GetChunk()->WriteFloat(fHealth);
}

void Destroyable::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelActor::Load(&chunk);
  const std::string mesh = chunk.GetChunk()->ReadString();
  fHealth = chunk.GetChunk()->ReadFloat();
  if (!mesh.empty() && mesh != GetMeshName()) {
    SetMeshName(mesh.c_str());
    LoadMesh();
  }
  // Loading the saved mesh alone would leave m_bDemolished and the collision category unset. The
  // demolished state is not stored but worked out from the health: with a threshold of 50, 40
  // counts as demolished and 50 does not.
  if (fHealth < fDemolishThreshold) Demolish(true);
}

void Destroyable::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  std::string fx = sBlowFX.c_str();
  std::string sound = sBlowSound.c_str();
  // Makes the same choice as ApplySizeDefaults without writing it to the fields, so the list is
  // right even before the defaults have been applied.
  if (fx.empty()) {
    const SSizeDefault& row = SizeDefaultFor(MeshSize());
    fx = row.fx;
    sound = row.sound;
  }
  resources.push_back(qrv::string((fx + "_emiter.fx").c_str()));
  resources.push_back(qrv::string((fx + "_particle.fx").c_str()));
  if (!sound.empty()) resources.push_back(qrv::string((sound + ".wav").c_str()));
}

void Destroyable::DescribeState(std::string& out) {
  char text[200];
  // snprintf cuts the text to the buffer, so a very long mesh name is shortened.
  std::snprintf(text, sizeof text, "health=%.1f alive=%s demolished=%s blasted=%s mesh=%s",
                static_cast<double>(fHealth), IsDead() ? "no" : "yes", m_bDemolished ? "yes" : "no",
                m_bBlasted ? "yes" : "no", GetMeshName());
  out += text;
  if (m_BlastDue >= 0.0) {
    std::snprintf(text, sizeof text, " blast_due=%.3f", m_BlastDue);
    out += text;
  }
  if (!IsRenderingEnabled()) out += " removed";
}
