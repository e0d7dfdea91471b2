/*
 * Fires a weapon at a chosen target on a repeating timer. Starting, and each timed call after
 * that, picks the target, tries a shot and books the next call; stopping cancels the pending call.
 * A shot that is refused for lack of a target or a clear line does not end the cycle, so firing
 * resumes once the conditions return. The weapon is either set through its field or created by
 * default, takes the shooter as its controller, and must be attached before the cycle starts.
 * Target, visibility result, timing and random state are shared by these steps and saved together.
 */
#include "games/RoriRUR/Game/Props/Fire/Shooter.h"

#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/core/editor_notices.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"

CRTTIGameScript<Shooter> Shooter::s_RTTI("Shooter", Shooter::kClassId, &Shooter::RegisterFields,
                                         &EditorRenderableObject::s_RTTI);

// Identifies the timed call: scheduling and cancelling must both pass this same record, or Start
// and Stop would leave the pending call running.
const CRTTIVoidMethod g_ShooterUpdateFireMethod(&Shooter::s_RTTI, "UpdateFire",
                                                &ScriptMethod<Shooter, &Shooter::UpdateFire>);

namespace {

// Cleared from the shooter in OnCreate and from its weapon in OnPostCreate, so a change here
// affects both objects.
constexpr uint32_t kShooterClearedFlags = 0x40002029u;
constexpr int kShooterSightTraceKind = 2;
constexpr float kShooterDegrees = 3.14159265f / 180.0f;

// The weapon reference: a weapon set here, even none, is the level's choice
// and no default weapon is made for it.
class ShooterWeaponField final : public CRTTIFieldPtr {
 public:
  ShooterWeaponField() : CRTTIFieldPtr(&Weapon::s_RTTI) {}
  CRTTIObject* GetObject(const CRTTIObject* object) const override {
    const auto* shooter = dynamic_cast<const Shooter*>(object);
    return shooter ? dynamic_cast<CRTTIObject*>(shooter->m_Weapon) : nullptr;
  }

 protected:
  void Store(CRTTIObject* object, CRTTIObject* value) const override {
    if (auto* shooter = dynamic_cast<Shooter*>(object)) shooter->SetWeaponField(dynamic_cast<Weapon*>(value));
  }
};

// Rotates v about axis, which must have unit length for the formula to hold. For example, (1,0,0)
// turned 90 degrees about (0,1,0) has c = 0 and s = 1, leaving only the cross product, (0,0,-1).
vec3 ShooterRotate(const vec3& v, const vec3& axis, float degrees) {
  const float a = degrees * kShooterDegrees;
  const float c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

// Gives either a unit vector or, for a length of 1e-6 or less, vec3() instead of dividing by
// almost nothing. ComputeAim relies on there being no lengths in between.
vec3 ShooterUnit(const vec3& v) {
  const float length = v.Length();
  return length > 1e-6f ? v * (1.0f / length) : vec3();
}

}  // namespace

void Shooter::RegisterFields() {
  RTTIFields<Shooter> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Pointer<ControlObject>(&Shooter::m_Target, ControlObject::s_RTTI, "m_Target",
                                "f:EDIT;e:BROWSE_OBJECT;c:Shooter;d:Target to hit;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Custom(new ShooterWeaponField(), "m_Weapon", "f:EDIT;e:BROWSE_OBJECT;c:Shooter;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&Shooter::m_ShotDeviation, "m_ShotDeviation",
                                "f:EDIT;c:Shooter;d:Shot deviation in degrees;");
  fields.Value<CRTTIFieldFloat>(&Shooter::m_FireDelay, "m_FireDelay", "f:EDIT;c:Shooter;d:Time btw. shots;");
  fields.Value<CRTTIFieldBool>(&Shooter::m_CheckTargetVisibility, "m_CheckTargetVisibility",
                               "f:EDIT;e:CHECKBOX;c:Shooter;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Shooter::m_Started, "m_Started", "f:EDIT;e:CHECKBOX;c:Shooter;")
      .Compress<bool>(4, false, true, 2, "bool");
}

Shooter::Shooter() { editorMeshName = "shadowbox.msh"; }

void Shooter::SetWeaponField(Weapon* weapon) {
  m_Weapon = weapon;
  m_WantsDefaultWeapon = false;
}

// Both OnCreate and OnCreateEditor come here; clearing the flag before anything else lets only the
// first call create a weapon. If the class is not found or the object is no Weapon, the pointer
// stays null, which the other methods check for.
void Shooter::CreateDefaultWeapon() {
  if (!m_WantsDefaultWeapon) return;
  m_WantsDefaultWeapon = false;
  m_Weapon = nullptr;
  // The loader brings the saved weapon back itself.
  if (SgController::GetInstance().GetState() == SgController::kLoading) return;
  CRTTI* record = engine::rtti::FindClassByName(kDefaultWeaponClass);
  if (!record) return;
  m_Weapon = dynamic_cast<Weapon*>(CreateObject(record, true, ""));
  if (!m_Weapon) return;
  m_Weapon->MakePrivate(this);
  engine::InformEditorAboutObjectCreation(m_Weapon);
}

void Shooter::OnCreate() {
  EditorRenderableObject::OnCreate();
  CreateDefaultWeapon();
  ClearFlag(kShooterClearedFlags);
  // The generator is seeded from the object's own seed, so delays and deviations follow from it;
  // adding 1 keeps a seed of 0 from giving 0.
  m_Random = RandomStream(GetStableSeed() * 69069ull + 1ull);
}

void Shooter::OnCreateEditor() {
  EditorRenderableObject::OnCreateEditor();
  CreateDefaultWeapon();
}

void Shooter::OnPostCreate() {
  EditorRenderableObject::OnPostCreate();
  // A group target overrides the level's visibility setting: its members are chosen by distance
  // alone and shot at without a sight test.
  if (dynamic_cast<AIGroup*>(m_Target)) m_CheckTargetVisibility = false;
  if (m_Weapon) {
    m_Weapon->SetController(this);
    m_Weapon->SetWorldPosition(GetWorldPosition());
    AttachChild(m_Weapon);
    m_Weapon->ClearFlag(kShooterClearedFlags);
    m_Weapon->Disable();
  }
  // Runs after the weapon has its controller and position, because Start fires at once.
  if (m_Started) {
    Start();
  } else {
    Stop();
  }
}

// For a group, picks the nearest living, active member by squared distance, which orders the same
// as distance without a root; on a tie the earlier member stays. An empty group or one with nobody
// eligible gives null, and Fire then does nothing.
ControlObject* Shooter::ChooseTarget() {
  ControlObject* chosen = m_Target;
  if (auto* group = dynamic_cast<AIGroup*>(m_Target)) {
    chosen = nullptr;
    float best = 0.0f;
    const vec3 here = GetWorldPosition();
    for (NewAI* member : group->aMembers) {
      if (!member || member->IsDead() || !member->IsActiveOnModule()) continue;
      const vec3 to = member->GetWorldPosition() - here;
      const float d = Dot(to, to);
      if (!chosen || d < best) chosen = member, best = d;
    }
  }
  // A new target makes the old sight result stale. The value -100 lies below the -99 limit in
  // CanShoot and forces a fresh test there.
  if (chosen != m_CurrentTarget) m_LastVisibilityTest = -100.0f;
  m_CurrentTarget = chosen;
  return chosen;
}

// Varies the delay by up to a quarter either way: with m_FireDelay at 2, spread is 0.5 and the
// next shot comes after 1.5 to 2.5 seconds. The booked call does the firing; m_NextShotTime is the
// record of it that is saved and reported.
void Shooter::ScheduleNextShot() {
  const float spread = m_FireDelay / 4.0f;
  const float delay = m_FireDelay + m_Random.FloatInRange(-spread, spread);
  m_NextShotTime = static_cast<float>(GetTime()) + delay;
  CallMethodIn(&g_ShooterUpdateFireMethod, delay);
}

void Shooter::Start() {
  if (m_Weapon) m_Weapon->EnableRendering(false);
  m_Started = true;
  // Drops a call still pending from an earlier Start, which would otherwise go on rebooking itself
  // beside the new one and double the rate of fire.
  DisableCallMethod(&g_ShooterUpdateFireMethod);
  ChooseTarget();
  Fire();
  ScheduleNextShot();
}

void Shooter::UpdateFire() {
  ChooseTarget();
  Fire();
  ScheduleNextShot();
}

void Shooter::Stop() {
  if (m_Weapon) m_Weapon->EnableRendering(false);
  m_Started = false;
  m_NextShotTime = -1.0f;
  DisableCallMethod(&g_ShooterUpdateFireMethod);
}

// The ray is cast at most once per kVisibilityPeriod for the same target, and the stored result
// serves in between. After sight is lost, shots are still allowed for kKeepFiringUnseen seconds
// from m_LastSeen.
bool Shooter::CanShoot() {
  if (!m_CurrentTarget) return false;
  if (!m_CheckTargetVisibility) return true;
  if (!m_Weapon) return false;
  const float now = static_cast<float>(GetTime());
  if (m_LastVisibilityTest < -99.0f || now - m_LastVisibilityTest >= kVisibilityPeriod) {
    // The target counted as visible up to this test, so the grace time starts from now and not
    // from the previous test.
    if (m_Visible) m_LastSeen = now;
    m_LastVisibilityTest = now;
    ILevel* level = GetLevel();
    const vec3 from = BarrelPoint();
    const vec3 to = m_CurrentTarget->GetReferencePosition(false);
    // The target's own body is no obstacle to the line of sight.
    const bool blocked =
        level && level->Raytest(kShooterSightTraceKind, from, to, kTraceControlObjects | kTraceStatic, m_CurrentTarget, 0, 0);
    m_Visible = !blocked;
    if (m_Visible) m_LastSeen = now;
  }
  return m_Visible || now - m_LastSeen < kKeepFiringUnseen;
}

void Shooter::Fire() {
  if (!m_Weapon || !m_CurrentTarget || !CanShoot()) return;
  // The device never runs dry: every shot is loaded first.
  for (int slot = 0; slot < m_Weapon->GetAmmoSlotCount(); ++slot) m_Weapon->SetAmmo(slot, m_Weapon->GetMaxAmmo(slot));
  // Counts attacks ordered, not projectiles launched; DescribeState prints the two separately.
  ++m_TriggerPulls;
  m_Weapon->AttackNow();
}

vec3 Shooter::BarrelPoint() { return m_Weapon ? m_Weapon->GetBarrelPosition() : vec3(); }

vec3 Shooter::BarrelDirection() { return m_Weapon ? m_Weapon->GetBarrelDirection() : vec3(1.0f, 0.0f, 0.0f); }

// Also turns the weapon itself toward the target, so calling it is not a mere query. Without a
// target, or with one at the barrel point, the weapon's current forward direction is returned.
vec3 Shooter::ComputeAim(bool withDeviation) {
  if (!m_Weapon) return vec3();
  if (!m_CurrentTarget) return m_Weapon->GetForwardVector();
  vec3 d = ShooterUnit(m_CurrentTarget->GetReferencePosition(false) - BarrelPoint());
  if (d.Length() < 0.5f) return m_Weapon->GetForwardVector();
  // The up vector must not be parallel to the aim, or no sideways axis could be built. Aiming
  // straight up gives d.y = 1, so the z axis is used instead.
  const vec3 up = std::fabs(d.y) > 0.99f ? vec3(0.0f, 0.0f, 1.0f) : vec3(0.0f, 1.0f, 0.0f);
  m_Weapon->FromUpForwardPos(up, d, m_Weapon->GetWorldPosition());
  // Deviation changes only the returned direction; the weapon stays pointed at the target. A
  // setting of 4 gives up to 2 degrees either way about each world axis in turn.
  if (withDeviation) {
    const float half = m_ShotDeviation / 2.0f;
    d = ShooterRotate(d, vec3(0.0f, 1.0f, 0.0f), m_Random.FloatInRange(-half, half));
    d = ShooterRotate(d, vec3(1.0f, 0.0f, 0.0f), m_Random.FloatInRange(-half, half));
    d = ShooterRotate(d, vec3(0.0f, 0.0f, 1.0f), m_Random.FloatInRange(-half, half));
  }
  return ShooterUnit(d);
}

void Shooter::PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) {
  if (!name || !*name) return;
  // With no item, or one that is not an IControlObject, the shooter carries the sound.
  auto* on = item ? dynamic_cast<IControlObject*>(item) : static_cast<IControlObject*>(this);
  if (!on) on = this;
  on->AttachSound(name, flat, b, a, vec3(), 1.0f, 0);
}

void Shooter::PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) {
  (void)c;
  if (!name || !*name) return;
  PlaySound3D(name, position, b, a, 1.0f, 1.0f, 0);
}

void Shooter::PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) {
  if (!name || !*name) return;
  auto* on = item ? dynamic_cast<IControlObject*>(item) : static_cast<IControlObject*>(this);
  if (!on) on = this;
  on->AttachSoundLooping(name, loop, volume, 0.0f, vec3(), 1.0f, 1);
}

void Shooter::Appear(IGSObject* reference) {
  EditorRenderableObject::Appear(reference);
  if (m_Weapon) m_Weapon->Appear(reference);
}

void Shooter::Disappear(IGSObject* reference) {
  EditorRenderableObject::Disappear(reference);
  if (m_Weapon) m_Weapon->Disappear(reference);
}

// The order of the writes is the format: Load must read the same values in the same sequence.
void Shooter::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  EditorRenderableObject::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteBool(m_Started);
  SgSaveObjectRef(&chunk, m_Weapon);
  SgSaveObjectRef(&chunk, m_CurrentTarget);
  c->WriteFloat(m_LastVisibilityTest);
  c->WriteFloat(m_LastSeen);
  c->WriteBool(m_Visible);
  c->WriteFloat(m_NextShotTime);
  c->WriteInt(m_TriggerPulls);
  c->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
}

void Shooter::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  EditorRenderableObject::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_Started = c->ReadBool();
  m_Weapon = dynamic_cast<Weapon*>(SgLoadObjectRef(&chunk));
  // A shooter saved without a weapon stays without one, as no default is made after this.
  m_WantsDefaultWeapon = false;
  m_CurrentTarget = dynamic_cast<ControlObject*>(SgLoadObjectRef(&chunk));
  m_LastVisibilityTest = c->ReadFloat();
  m_LastSeen = c->ReadFloat();
  m_Visible = c->ReadBool();
  m_NextShotTime = c->ReadFloat();
  m_TriggerPulls = c->ReadInt();
  m_Random = RandomStream(static_cast<uint64_t>(c->ReadInt64()));
}

void Shooter::PostLoad() {
  EditorRenderableObject::PostLoad();
  // The weapon answers to the shooter again; the firing schedule came back
  // with the save's pending calls.
  if (m_Weapon) m_Weapon->SetController(this);
}

void Shooter::DescribeState(std::string& out) {
  char text[200];
  // A weapon that is not a WeaponFire reports shots=0. Long names are cut to fit the buffer, and a
  // stopped shooter shows next=-1.00.
  const auto* fire = dynamic_cast<const WeaponFire*>(m_Weapon);
  std::snprintf(text, sizeof text, "started=%d target=%s weapon=%s pulls=%d shots=%d next=%.2f visible=%d",
                m_Started ? 1 : 0, m_CurrentTarget ? m_CurrentTarget->GetName() : "none",
                m_Weapon ? m_Weapon->GetName() : "none", m_TriggerPulls, fire ? fire->GetLaunched() : 0,
                static_cast<double>(m_Started ? m_NextShotTime : -1.0f), m_Visible ? 1 : 0);
  out += text;
}
