/*
 * Burns a stick's fuse down in short timed steps and ends it in a single blast. Ignite starts the
 * clock, and UpdateFuseFire takes the elapsed time off m_TimeToExplosion and books itself again
 * through ScheduleFuse until Explode is due. Die takes the same way out for a burning stick.
 * m_ReplFuseState and m_TimeToExplosion are saved but the booked calls are not, so PostLoad has to
 * start them again.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponDynamiteStick.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogicExplosive.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<WeaponDynamiteStick> WeaponDynamiteStick::s_RTTI("WeaponDynamiteStick", WeaponDynamiteStick::kClassId,
                                                                 &NoRTTIFields, &WeaponExplosive::s_RTTI);

namespace {
// Booking and cancelling both go by this one object's address.
const CRTTIVoidMethod g_UpdateFuseFireMethod(&WeaponDynamiteStick::s_RTTI, "UpdateFuseFire",
                                             &ScriptMethod<WeaponDynamiteStick, &WeaponDynamiteStick::UpdateFuseFire>);
// The fuse is looked at this often, so the blast comes within a step of its time.
constexpr float kFuseTick = 0.1f;
constexpr float kDefaultFuseNoisePeriod = 0.5f;
}  // namespace

CRTTI* WeaponDynamiteStick::GetDefaultLogicClass() const { return &WpnLogicExplosive::s_RTTI; }
CRTTI* WeaponDynamiteStick::GetDefaultVisualClass() const {
  return engine::rtti::FindClassByName("WpnVisualExplosive");
}

CRTTI* WeaponDynamiteStick::GetDefaultAttackClass(int kind, int index) const {
  // Only the blast's index has defaults: kind 0 there is the throw, any other kind the explosion
  // that GetBlastAttack asks for.
  if (index != kBlastAttackIndex) return nullptr;
  return kind != 0 ? &WpnAttackExplode::s_RTTI : engine::rtti::FindClassByName("WpnAttackThrow");
}

qrv::string WeaponDynamiteStick::GetMeshFileName() const {
  qrv::string mesh = WeaponExplosive::GetMeshFileName();
  return mesh.empty() ? qrv::string(kStickMesh) : mesh;
}

void WeaponDynamiteStick::Launch(float speed, const vec3& position, const vec3& direction, double time) {
  WeaponExplosive::Launch(speed, position, direction, time);
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  const vec3 grow(kFlightGrowth[0], kFlightGrowth[1], kFlightGrowth[2]);
  // Grows the box on both sides, so an axis from -2 to 2 with a growth of 3 runs from -5 to 5. It
  // starts from the mesh's extents, so repeated launches do not add up.
  SetExtents(low - grow, high + grow);
}

// The last step is cut to what is left: 0.25 burns as 0.1, 0.1 and 0.05.
float WeaponDynamiteStick::FuseStep() const { return std::clamp(m_TimeToExplosion, 0.0f, kFuseTick); }

void WeaponDynamiteStick::ScheduleFuse() {
  // Drops a call still waiting, so that two chains of ticks never run side by side.
  DisableCallMethod(&g_UpdateFuseFireMethod);
  CallMethodIn(&g_UpdateFuseFireMethod, FuseStep());
}

void WeaponDynamiteStick::Ignite() {
  // A lit or burnt stick ignores this; lighting it again would reset the clock and lose time
  // already burnt.
  if (m_ReplFuseState != kFuseUnlit) return;
  WeaponExplosive::Ignite();
  m_LastFuseUpdate = GetTime();
  // Due at once, so the first tick that finds the fuse still burning is heard.
  m_NextFuseNoise = m_LastFuseUpdate;
  ScheduleFuse();
}

void WeaponDynamiteStick::UpdateFuseFire() {
  // Returning without booking another call ends the chain.
  if (!IsBurning()) return;
  const double now = GetTime();
  // Takes off the time that really passed, not the planned step, so late ticks do not lengthen the
  // fuse: 0.3 left and a tick after 0.14 leaves 0.16.
  m_TimeToExplosion = std::max(0.0f, m_TimeToExplosion - static_cast<float>(now - m_LastFuseUpdate));
  m_LastFuseUpdate = now;
  if (!(m_TimeToExplosion > 0.0f)) {
    Explode();
    return;
  }
  // The hiss of a burning fuse is the danger the AI runs from or throws back.
  const WpnLogicExplosive* logic = GetExplosiveLogic(this);
  // Checked only on ticks, so a period of 0.25 sounds about every 0.3.
  if (logic && logic->m_fFuseFireNoise > 0.0f && now >= m_NextFuseNoise) {
    MakeNoiseAt(GetWorldPosition(), logic->m_fFuseFireNoise, logic->m_iFuseFireNoiseType, this);
    const float period = logic->m_fFuseFireNoiseUpdateTime > 0.0f ? logic->m_fFuseFireNoiseUpdateTime
                                                                   : kDefaultFuseNoisePeriod;
    m_NextFuseNoise = now + period;
  }
  ScheduleFuse();
}

// The logic's own blast comes first, then the weapon's attack of that index; the result may be
// null.
WpnAttackExplode* WeaponDynamiteStick::GetBlastAttack() const {
  if (const WpnLogicExplosive* logic = GetExplosiveLogic(this)) {
    if (WpnAttackExplode* blast = logic->GetExplodeAttack()) return blast;
  }
  return dynamic_cast<WpnAttackExplode*>(GetAttack(true, kBlastAttackIndex));
}

void WeaponDynamiteStick::Explode() {
  // A stick blows up only once, whether the fuse, Die or another caller gets here first.
  if (HasExploded()) return;
  DisableCallMethod(&g_UpdateFuseFireMethod);
  // Set before the explosion is created: if the blast reaches this stick too, it no longer counts
  // as burning and Die does not come back here.
  m_ReplFuseState = kFuseBurnt;
  m_TimeToExplosion = 0.0f;
  const vec3 at = GetWorldPosition();
  WpnAttackExplode* blast = GetBlastAttack();
  const float damage = blast ? blast->m_fDamage : 0.0f;
  const float radius = blast ? blast->m_fRadius : 0.0f;
  // Every blast says where it went off, so a run's log tells the chain.
  CrashLog("%s \"%s\" explodes at (%.0f, %.0f, %.0f): damage %.0f within %.0f\n", GetRTTI()->GetClassNameA(),
           GetName(), static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
           static_cast<double>(damage), static_cast<double>(radius));
  DetachFromParent();
  // Without a blast attack the stick still burns out and is removed, but harms nothing.
  if (blast) {
    if (blast->m_fExplosionNoise > 0.0f) MakeNoiseAt(at, blast->m_fExplosionNoise, blast->m_eExplosionNoiseType, this);
    CreateExplosion(radius, damage, blast->m_fPhysicsEffectRatio, blast->m_fSpeed, GetInstigator(), at,
                    blast->GetExplosionFX(), true, true, 0);
  }
  DeactivateOnModule();
  // The stick stays, deactivated, for kDeleteAfterBlast before it is deleted.
  CallMethodIn(&g_GameObjectDeleteMethod, kDeleteAfterBlast);
}

void WeaponDynamiteStick::Die() {
  if (IsBurning()) {
    Explode();
    return;
  }
  WeaponExplosive::Die();
}

void WeaponDynamiteStick::PostLoad() {
  WeaponExplosive::PostLoad();
  // Saved between blast and deletion: the booked delete was lost, so it is booked again.
  if (HasExploded()) {
    CallMethodIn(&g_GameObjectDeleteMethod, kDeleteAfterBlast);
    return;
  }
  if (!IsBurning()) return;
  // The clock restarts at load, so time between save and load burns nothing off.
  m_LastFuseUpdate = GetTime();
  m_NextFuseNoise = m_LastFuseUpdate;
  ScheduleFuse();
}

void WeaponDynamiteStick::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponExplosive::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteByte(static_cast<uint8_t>(m_ReplFuseState));
  out->WriteFloat(m_TimeToExplosion);
}

void WeaponDynamiteStick::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponExplosive::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // A byte above kFuseBurnt is read as burnt, which keeps the state within the known ones.
  m_ReplFuseState = static_cast<char>(std::min<uint8_t>(in->ReadByte(), static_cast<uint8_t>(kFuseBurnt)));
  // A negative time becomes 0, and a lit stick then explodes on its first tick after PostLoad.
  m_TimeToExplosion = std::max(0.0f, in->ReadFloat());
}

void WeaponDynamiteStick::DescribeState(std::string& out) {
  WeaponExplosive::DescribeState(out);
  char text[48];
  const char* fuse = IsBurning() ? "lit" : HasExploded() ? "burnt" : "unlit";
  std::snprintf(text, sizeof text, " fuse=%s %.1f", fuse, static_cast<double>(m_TimeToExplosion));
  out += text;
}
