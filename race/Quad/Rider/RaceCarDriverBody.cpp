// The rider's own body: its ragdoll when it leaves the quad, its voice, its
// mesh, skin and colours, and the animated transforms the camera asks for.

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"

const CRTTIVoidMethod RaceCarDriver::s_UpdatePhysicsParams(&RaceCarDriver::s_RTTI, "UpdatePhysicsParams",
                                                           &ScriptMethod<RaceCarDriver,
                                                                         &RaceCarDriver::UpdatePhysicsParams>);
const CRTTIVoidMethod RaceCarDriver::s_RestoreColorPreset(&RaceCarDriver::s_RTTI, "RestoreColorPreset",
                                                          &ScriptMethod<RaceCarDriver,
                                                                        &RaceCarDriver::RestoreColorPreset>);

namespace {

constexpr int kPhysicsNone = 0;
constexpr int kPhysicsRagdoll = 2;
constexpr int kPhysicsKinematic = 4;
constexpr uint32_t kRagdollGroup = 32;
constexpr uint32_t kEngineFlag8 = 8;
// The voice gets a breath between two calls.
constexpr float kVoicePause = 0.5f;
constexpr int kSavedAttributeSlots[3] = {0, 2, 3};

}  // namespace

void RaceCarDriver::SetScale(float s) {
  m_Scale = s;
  SetLocalScale(vec3(s, s, s));
}

// The stand-in poses bones without clips of their own: the pose an element
// has now is what any clip and time give.
bool RaceCarDriver::GetAnimXform(int bone, int anim, float time, mtx43* out) {
  (void)time;
  const SMeshDescription* mesh = GetMeshDescription();
  if (!out || !mesh || bone < 0 || bone >= static_cast<int>(mesh->elements.size()) || anim < 0) return false;
  mtx43 pose = GetElementLocalMatrix(bone);
  pose.SetUniformScale(m_Scale);
  pose.SetRow(3, pose.GetRow(3) * m_Scale);
  *out = pose;
  return true;
}

bool RaceCarDriver::GetAnimXform(const char* bone, int anim, float time, mtx43* out) {
  return GetAnimXform(GetElementID(bone), anim, time, out);
}

bool RaceCarDriver::GetAnimXform(int bone, const char* anim, float time, mtx43* out) {
  return GetAnimXform(bone, anim ? GetAnimID(anim) : -1, time, out);
}

bool RaceCarDriver::GetAnimXform(const char* bone, const char* anim, float time, mtx43* out) {
  return GetAnimXform(GetElementID(bone), anim ? GetAnimID(anim) : -1, time, out);
}

// ---- ragdoll ----

void RaceCarDriver::SwitchToRagdoll() {
  if (IsReplayPlayingBack()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->Reset();
  ClearFlag(kSeatedCollisionFlag);
  bind->SetCollisionCategory(kRagdollGroup);
  bind->Enable(true);
  IDriverVehicle* vehicle = GetVehicle();
  const bool local = vehicle && vehicle->IsLocalPlayerVehicle();
  SetPhysicsType(kPhysicsRagdoll, local ? kLocalRagdollScript : kOtherRagdollScript, true);
  bind->EnableRagdoll(GetBoneElementNames());
  if (race_car_net::InNetworkGame()) ClearFlag(kEngineFlag8);
  bind->SetCollisionMask(kRagdollCollisionMask);
}

void RaceCarDriver::SetSimplePhysics() { SetPhysicsType(kPhysicsNone, "Zombie.phx", true); }

void RaceCarDriver::PreparePhysics() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind || bind->GetBodyCount() == 0) SetSimplePhysics();
  SetPhysicsType(kPhysicsKinematic, GetPhysicsScript(), true);
  bind = OdePhysicsBind();
  if (bind && bind->GetState() != 3) bind->Enable(true);
}

void RaceCarDriver::SetRagdollVelocity(const vec3& v, bool absolute) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (GetPhysicsType() != kPhysicsRagdoll || !bind) return;
  for (int i = 0; i < bind->GetBodyCount(); ++i) {
    if (absolute) bind->SetBodyVelocity(i, v);
    else bind->AddBodyVelocity(i, v);
  }
}

vec3 RaceCarDriver::GetRagdollCenter() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const int count = bind && GetPhysicsType() == kPhysicsRagdoll ? bind->GetBodyCount() : 0;
  if (count == 0) return GetWorldPosition();
  vec3 sum;
  for (int i = 0; i < count; ++i) sum += bind->GetBodyPosition(i);
  return sum * (1.0f / static_cast<float>(count));
}

vec3 RaceCarDriver::GetRagdollVelocity() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const int count = bind && GetPhysicsType() == kPhysicsRagdoll ? bind->GetBodyCount() : 0;
  if (count == 0) return vec3();
  vec3 sum;
  for (int i = 0; i < count; ++i) sum += bind->GetBodyVelocity(i);
  return sum * (1.0f / static_cast<float>(count));
}

void RaceCarDriver::DetachFromVehicle() {
  if (m_Car) {
    // The loose rider and its quad pass through each other.
    if (!race_car_net::InNetworkGame()) {
      m_Car->NativeModifyInteraction(this, 1);
      NativeModifyInteraction(m_Car, 1);
    }
    DetachFromParent();
  }
  SwitchToRagdoll();
  UpdatePhysicsParams();
  m_Seated = false;
}

// The check that hides a dead rider belongs to a later part of the game;
// the rider only starts it when that part is there.
void RaceCarDriver::StartDisappearCheck() {
  const CRTTIVoidMethod* check = GetRTTI()->FindMethod("DisappearAfterDeathCheck");
  if (check) CallMethodEvery(check, 0.3f, 3.0f);
}

void RaceCarDriver::OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other,
                                   int reserved, int geometry, int material, int flags) {
  TakeLethalDamage(this, other);
  ModelObject::OnODECollision(position, normal, strength, other, reserved, geometry, material, flags);
}

// The rider keeps no health of its own: the hurt is told, the quad's fall
// does the rest.
void RaceCarDriver::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                 const vec3& direction, int element) {
  ModelObject::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  CrashLog("[RaceCarDriver] %s hurt: damage %.0f of type %d\n", GetName(), amount, damageType);
}

// ---- voice, mesh and colours ----

void RaceCarDriver::PlayRiderSound(int id) {
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle || vehicle->IsVehicleDead() || m_SoundTimer <= kVoicePause) return;
  m_SoundTimer = 0.0f;
  if (m_Voice) m_Voice->Play(id);
}

void RaceCarDriver::SetMeshAndSkin(const char* mesh, const char* skin) {
  if (!mesh || !skin || !*mesh || !*skin) return;
  const bool newSkin = m_SkinName != skin;
  const bool newMesh = m_MeshName != mesh;
  m_MeshName = mesh;
  m_SkinName = skin;
  if (newSkin) SetSkinName(skin);
  if (newMesh) {
    SetMeshName(mesh);
    LoadMesh();
    ApplyAnimatedMeshProperties(this);
    return;
  }
  if (newSkin) SetSkin();
}

// The preset's colours are kept, so that whatever paints the rider in the
// meantime (a ghost tint, a race reset) gives way to them at the frame's end.
void RaceCarDriver::ApplyColorPreset(const char* name) {
  m_ColorPresetName = name ? name : "";
  IModelObject::ApplyColorPreset(m_ColorPresetName.c_str());
  for (int i = 0; i < 3; ++i) m_SavedAttributes[i] = GetMeshAttribute(kSavedAttributeSlots[i]);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &s_RestoreColorPreset));
}

void RaceCarDriver::RestoreColorPreset() {
  for (int i = 0; i < 3; ++i) SetMeshAttribute(kSavedAttributeSlots[i], m_SavedAttributes[i]);
}

void RaceCarDriver::RestoreSkin() {
  SetSkinName(m_SkinName.c_str());
  SetSkin();
}
