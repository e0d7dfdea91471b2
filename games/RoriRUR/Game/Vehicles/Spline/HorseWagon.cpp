/*
 * Runs a horse that pulls a wagon or carries a rider: gait, head idles, hoof effects and the push
 * it gives to actors in its way. SetRunSpeed is the centre of the movement; it picks a gait by
 * speed and plays it at a rate worked out from the strides InitGaits measured. OnFrame looks after
 * the physics and the hooves, while OnPostUpdate follows the rider and poses the head. Head idles,
 * hoof updates and the push need a wagon, whereas FollowRider needs a rider. Effect definitions
 * must be loaded before emitters are created from them, and emitters go before the definitions do.
 */
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<HorseWagon> HorseWagon::s_RTTI("HorseWagon", HorseWagon::kClassId, &HorseWagon::RegisterFields,
                                               &BrimelActor::s_RTTI);

namespace {

const vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// Declared with the horse, taken by no class yet.
CRTTIInterface g_HorseControlledBeing("IControlledBeing");

// A gait's animation and the speeds it covers, both bounds included. Neighbouring bands overlap on
// purpose of GetGaitForSpeed, which uses the overlap to keep a horse from flickering between two
// gaits.
struct HorseSGait {
  const char* animation;
  float minimum;
  float maximum;
};
constexpr float kHorseLowest = -std::numeric_limits<float>::max();
constexpr float kHorseHighest = std::numeric_limits<float>::max();
constexpr HorseSGait kHorseGaits[HorseWagon::kGaitCount] = {{"Wagon_Stand", kHorseLowest, 2.0f},
                                                  {"Wagon_Walk", 1.0f, 210.0f},
                                                  {"Wagon_Trot", 200.0f, 500.0f},
                                                  {"Wagon_Run", 480.0f, 1100.0f},
                                                  {"Wagon_Sprint", 1000.0f, kHorseHighest}};
constexpr const char* kHorseHiddenHarness[] = {"saddle", "stirrups", "rein"};
constexpr const char* kHorseHeadIdles[] = {"horse_head_idle0", "horse_head_idle3"};
constexpr const char* kHorseHeadSounds[] = {"horse_head_moving.wav", "horse_standing_02.wav"};
constexpr const char* kHorseDustRain = "HorseDirt";
constexpr const char* kHorseDustDry = "HorseSmoke";
constexpr const char* kHorseWater = "HorseWater";
constexpr float kHorseHeadSoundHeight = 180.0f;
// Squared distances, to match GetViewerDistance2: 2000 units for any horse, and 5000 for one in
// sight.
constexpr float kHorseHeadNear = 4000000.0f;
constexpr float kHorseHeadFarSeen = 25000000.0f;
constexpr float kHorsePushHealth = 200.0f;

// Draws from 0 up to but not including 1. A float holds whole numbers up to 2^24 exactly, so no
// draw is rounded up to 1.
float HorseDraw01() { return static_cast<float>(RandomInt(1 << 24)) / static_cast<float>(1 << 24); }

bool HorseStartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

void HorseWagon::RegisterFields() {
  RTTIFields<HorseWagon> fields(s_RTTI);
  fields.Interface(IHorse::s_RTTI);
  fields.Value<CRTTIFieldBool>(&HorseWagon::m_HasDestructivePushPower, "m_HasDestructivePushPower",
                               "f:EDIT;e:CHECKBOX;c:HorseWagon;d:If it destroyes and pushes objects aside while it "
                               "is going;")
      .Compress<bool>(4, false, true, 2, "bool");
}

HorseWagon::HorseWagon() { m_fHeadIdleTimer = 10.0f + 10.0f * HorseDraw01(); }

HorseWagon::~HorseWagon() = default;

// ---- engine hooks ----

void HorseWagon::OnCreate() {
  BrimelActor::OnCreate();
  ActivateOnModule();
  EnableRendering(true);
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetAnimMorphTime("", 0.4f, true, 0);
  for (const char* element : kHorseHiddenHarness) HideMeshElement(element, true);
  // The steps from here on build on each other: the emitters at the end need the effect
  // definitions loaded just before them.
  InitGaits();
  while (m_PoseBlender.GetLayerCount() > 0) m_PoseBlender.PopLayer();
  m_PoseBlender.Reset(this, 0);
  LoadHoofEffects();
  CreateHoofEmitters();
}

void HorseWagon::OnActivateOnModule() {
  BrimelActor::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlerMask);
}

void HorseWagon::OnDestroy() {
  // Emitters are released before the definitions they were created from, and both before the base
  // class tears the object down.
  DestroyHoofEmitters();
  ReleaseHoofEffects();
  BrimelActor::OnDestroy();
}

void HorseWagon::Appear(IGSObject* reference) {
  // Resets the gait to none, so the next SetRunSpeed starts an animation even at an unchanged
  // speed.
  InitGaits();
  GroupObject::Appear(reference);
  EnableRendering(true);
}

void HorseWagon::Disappear(IGSObject* reference) {
  BrimelActor::Disappear(reference);
  DisableHoofEmitters();
}

void HorseWagon::OnFrame() {
  BrimelActor::OnFrame();
  // The physics bind is made when the wagon first goes faster than 1; after that HasPhysicsBind
  // keeps this from running each frame.
  if (m_HasDestructivePushPower && m_Wagon && m_Wagon->GetCurrentSpeedValue() > 1.0f && !HasPhysicsBind()) {
    SetPhysicsType(3, kPhysicsScript, true);
    SetFlag(32);
  }
  UpdateHoofEffects();
}

void HorseWagon::OnPostUpdate() {
  BrimelActor::OnPostUpdate();
  // The horse moves under its rider first, so the head idle measures the viewer's distance from
  // the new place.
  FollowRider();
  UpdateHeadIdle();
}

// ---- the rider ----

// The rider's own box stands for both of them: the horse's would push him
// off its back.
void HorseWagon::SetRider(IGSObject* rider) {
  // Stored before the cast, so a rider that is no IControlObject is remembered but neither placed
  // nor followed.
  m_Rider = rider;
  auto* body = dynamic_cast<IControlObject*>(rider);
  if (!body) return;
  ClearFlag(kControlFlagCollision);
  // At mounting the rider takes the horse's place and heading; from then on FollowRider works the
  // other way round.
  body->FromUpForwardPos(kWorldUp, GetForwardVector(), GetWorldPosition());
}

void HorseWagon::RemoveRider() {
  // Gives back the collision that SetRider took away, and only if there was a rider to take it
  // for.
  if (m_Rider.Get()) SetFlag(kControlFlagCollision);
  m_Rider = nullptr;
  m_WantedSpeed = 0.0f;
  // Speed 0 falls in the standing gait alone, so the horse stops striding at once.
  SetRunSpeed(0.0f);
}

float HorseWagon::GetSpeedValue(int motionType) const {
  // Each in the middle of its gait's band.
  constexpr float kPaces[] = {0.0f, 150.0f, 350.0f, 900.0f, 600.0f};
  // Motion types 8 to 12 index the table: 10 gives 350, and types outside the range, such as 7 or
  // 13, give 0. The last two entries do not rise with the type: 11 is faster than 12.
  const int index = motionType - 8;
  return index >= 0 && index < static_cast<int>(std::size(kPaces)) ? kPaces[index] : 0.0f;
}

void HorseWagon::SteerTowards(const vec3& direction, float turnRate) {
  (void)turnRate;
  m_SteerDirection = direction;
}

void HorseWagon::GetSteeringDirections(vec3& heading, vec3& wanted) const {
  heading = GetForwardVector();
  // A zero vector means that no steering was asked for, and the horse then wants to go where it
  // already faces.
  wanted = m_SteerDirection == vec3() ? heading : m_SteerDirection;
}

// The rider's body makes the way; the horse stays under it and strides at
// the pace it went.
void HorseWagon::FollowRider() {
  auto* body = dynamic_cast<IControlObject*>(m_Rider.Get());
  if (!body) return;
  const float dt = GetTimeDelta();
  const vec3 from = GetWorldPosition();
  const vec3 to = body->GetWorldPosition();
  vec3 forward = body->GetForwardVector();
  // Flattened so the horse stays upright when the rider looks up or down. A rider facing almost
  // straight up or down leaves nothing to normalize, so the horse keeps its own heading.
  forward.y = 0.0f;
  if (forward.Length() < 1e-4f) forward = GetForwardVector();
  forward.Normalize();
  FromUpForwardPos(kWorldUp, forward, to);
  // The old position was read before the horse was moved; read afterwards, the step would be zero
  // and the horse would slide along standing.
  vec3 step = to - from;
  step.y = 0.0f;
  // Height is left out, so a drop does not count as running. A step of 7 units in 0.02 s makes
  // 350, a trot; a frame without time makes 0 and avoids dividing by zero.
  SetRunSpeed(dt > 0.0f ? step.Length() / dt : 0.0f);
}

void HorseWagon::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  for (const char* sound : kHorseHeadSounds) resources.push_back(qrv::string(sound));
  for (const char* effect : {kHorseDustRain, kHorseWater, kHorseDustDry})
    resources.push_back(qrv::string(GetSequenceFxName(effect).c_str()));
}

// ---- gaits ----

void HorseWagon::InitGaits() {
  // No gait yet: the next SetRunSpeed has to start an animation.
  m_iGait = -1;
  for (int i = 0; i < kGaitCount; ++i) {
    const int id = GetAnimID(kHorseGaits[i].animation);
    m_GaitAnims[i] = id;
    // A missing animation keeps its negative id, which SetRunSpeed checks before playing or timing
    // it.
    if (id < 0) continue;
    const float first = GetFirstFrame(id), last = GetLastFrame(id);
    const float frames = std::fabs(last - first);
    mtx43 from, to;
    float stride = 0.0f;
    // The stride is how far the stride element travels from the first frame to the last; if either
    // transform cannot be had, GetAnimFreq stands in for it.
    if (GetBoneTransformAtFrame(id, kStrideElement, first, from) && GetBoneTransformAtFrame(id, kStrideElement, last, to))
      stride = (to.GetRow(3) - from.GetRow(3)).Length();
    else
      stride = GetAnimFreq(id);
    // Each horse of a team strides a little differently.
    stride *= 0.95f + 0.1f * HorseDraw01();
    // Frames per unit of ground: 30 frames over a stride of 300 give 0.1, so a speed of 300 needs
    // 30 frames per second. A stride close to zero keeps the earlier rate and avoids the division.
    if (stride > 0.001f) m_GaitRates[i] = frames / stride;
  }
  // This method runs again on Appear and after loading, so the lists start empty. They are filled
  // together, and an index means the same bone in both.
  m_HeadBones.clear();
  m_HeadRest.clear();
  const int neck = GetElementID("Bip01 Neck");
  if (neck < 0) return;
  // Goes by element order, not by hierarchy: from the neck to the end of the mesh, every element
  // named with "Bip01" is taken, except the ponytail.
  for (int element = neck; const char* name = GetElementName(element); ++element) {
    if (HorseStartsWith(name, "Bip01 ponytail") || HorseStartsWith(name, "bone")) continue;
    if (element == neck || HorseStartsWith(name, "Bip01")) {
      m_HeadBones.push_back(element);
      m_HeadRest.push_back(RestMatrixOf(element));
    }
  }
}

// Finds the lowest and highest gait whose band holds the speed. At 205 both walk (to 210) and trot
// (from 200) fit: a walking horse goes on walking, and one already trotting or faster trots. An
// infinite speed fits no band and gives -1.
int HorseWagon::GetGaitForSpeed(float speed, int current) const {
  int lowest = -1, highest = -1;
  for (int i = 0; i < kGaitCount; ++i) {
    if (speed < kHorseGaits[i].minimum || speed > kHorseGaits[i].maximum) continue;
    if (lowest < 0) lowest = i;
    highest = i;
  }
  if (lowest == highest) return highest;
  // In the overlap the faster gait holds once the horse is in it.
  return current > lowest ? highest : lowest;
}

void HorseWagon::SetRunSpeed(float speed) {
  m_fRunSpeed = speed;
  const int gait = GetGaitForSpeed(speed, m_iGait);
  if (gait < 0) return;
  if (gait != m_iGait) {
    // Coming from standing or from no gait there is no stride to carry over, so the new gait's own
    // animation serves as the source.
    const int source = m_iGait <= 0 ? gait : m_iGait;
    const int sourceAnim = m_GaitAnims[source];
    const float sourceFrames = sourceAnim >= 0 ? GetLastFrame(sourceAnim) - GetFirstFrame(sourceAnim) : 0.0f;
    const float frame = sourceAnim >= 0 ? GetAnimFrame(sourceAnim) : -1.0f;
    // The stride goes on at the same point in the new gait, so the legs do not jump. Frame 45 of a
    // 30-frame walk is phase 0.5, and a 20-frame trot then starts at frame 10.
    const float phase = sourceFrames > 0.0f && frame > 0.0f ? std::fmod(frame, sourceFrames) / sourceFrames : 0.0f;
    const int anim = m_GaitAnims[gait];
    const float frames = anim >= 0 ? GetLastFrame(anim) - GetFirstFrame(anim) : 0.0f;
    float start = frames * phase;
    // The first standing animation starts at a random frame, so the horses of a team do not move
    // in step. This reads m_iGait before it is updated below.
    if (gait == 0 && m_iGait == -1) start = frames * HorseDraw01();
    if (anim >= 0) PlayAnim(anim, -1, false, start, -1.0f);
    m_iGait = gait;
  }
  // Frames per second that keep the hooves on the ground, as a playing rate.
  if (gait > 0 && m_GaitAnims[gait] >= 0)
    SetAnimSpeed(m_GaitAnims[gait], speed * m_GaitRates[gait] / kAnimFramesPerSecond, true);
}

// ---- head ----

// Where the mesh puts an element: its pivot, unturned. Taken from the mesh,
// not the model, so a loaded horse never takes a pose for its rest.
mtx43 HorseWagon::RestMatrixOf(int element) const {
  mtx43 rest;
  rest.FromQuaternion(vec4(0.0f, 0.0f, 0.0f, 1.0f));
  const SMeshDescription* mesh = GetMeshDescription();
  // Without a mesh, or for an index outside it, the result stays the identity matrix.
  if (mesh && element >= 0 && static_cast<size_t>(element) < mesh->elements.size())
    rest.SetRow(3, mesh->elements[static_cast<size_t>(element)].pivot);
  return rest;
}

// Only for a horse pulling a moving wagon, near the viewer or a little
// farther while it is in sight.
void HorseWagon::UpdateHeadIdle() {
  if (!m_Wagon || !m_Wagon->IsMoving()) return;
  const ILevel* level = GetLevel();
  if (!level) return;
  const float distance2 = level->GetViewerDistance2(GetWorldPosition());
  // The horse counts as seen if it was last visible in the frame the level is rendering now.
  const bool seen = GetLastVisibleFrame() == level->GetRenderCounter();
  if (!(distance2 < kHorseHeadNear || (seen && distance2 < kHorseHeadFarSeen))) return;
  const float dt = GetTimeDelta();
  m_PoseBlender.RemoveFinished(dt);
  // The timer also runs while an idle plays, but stands still whenever the checks above return
  // early. The next idle needs both an elapsed timer, 10 to 20 s, and a blender with no layer
  // left.
  if (m_PoseBlender.GetLayerCount() == 0 && m_fHeadIdleTimer < 0.0f) {
    m_fHeadIdleTimer = 10.0f + 10.0f * HorseDraw01();
    const int idle = GetAnimID(kHorseHeadIdles[RandomInt(2)]);
    if (idle >= 0) m_PoseBlender.AddLayer(idle, false, 0.0f, -1);
    // Sound and movement are drawn separately, so either sound can go with either idle, and it
    // plays even if the animation is missing.
    PlaySound3D(kHorseHeadSounds[RandomInt(2)], GetWorldPosition() + vec3(0.0f, kHorseHeadSoundHeight, 0.0f), 2500.0f,
                1.0f, 0.0f, 1.0f, 0);
  } else {
    m_fHeadIdleTimer -= dt;
  }
  ApplyHeadPose();
}

// Each head bone the idle poses stands at its rest place with the pose laid
// on it; the others keep their rest.
void HorseWagon::ApplyHeadPose() {
  for (size_t i = 0; i < m_HeadBones.size() && i < m_HeadRest.size(); ++i) {
    const mtx43& rest = m_HeadRest[i];
    BoneTransform pose;
    if (!m_PoseBlender.GetElementTransform(m_HeadBones[i], pose)) {
      // Written back on each pass, so a bone does not stay stuck in the last pose of a finished
      // idle.
      SetElementLocalMatrix(m_HeadBones[i], rest);
      continue;
    }
    BoneTransform base;
    base.position = rest.GetRow(3);
    base.rotation = rest.ToQuaternion();
    SetElementLocalMatrix(m_HeadBones[i], BoneTransform::ToMatrix(BoneTransform::Multiply(base, pose)));
  }
}

// ---- hooves ----

void HorseWagon::LoadHoofEffects() {
  const ILevel* level = GetLevel();
  // The weather is read only when the effects are loaded; rain that starts later does not change
  // the dust until they are loaded again.
  const bool rain = level && level->GetRainStrength() > 0.0f;
  m_HoofDustEffect = LoadEffectDefOf(this, GetSequenceFxName(rain ? kHorseDustRain : kHorseDustDry), FXDefEntry::kSequence);
  m_HoofWaterEffect = LoadEffectDefOf(this, GetSequenceFxName(kHorseWater), FXDefEntry::kSequence);
}

void HorseWagon::ReleaseHoofEffects() {
  ReleaseEffectDefOf(m_HoofDustEffect, FXDefEntry::kSequence);
  ReleaseEffectDefOf(m_HoofWaterEffect, FXDefEntry::kSequence);
}

void HorseWagon::CreateHoofEmitters() {
  m_HoofOffsets[0] = vec3(0.0f, 0.0f, 70.0f);
  m_HoofOffsets[1] = vec3(0.0f, 0.0f, -70.0f);
  IFXManager& fx = engine::FXManager();
  // A handle of 0 means no emitter, and the other hoof methods skip it. A missing definition
  // therefore only drops its own effect.
  for (int i = 0; i < 2; ++i) {
    if (m_HoofDustEffect > 0) m_DustEmitters[i] = fx.CreateSequence(m_HoofDustEffect, GetID(), &m_HoofOffsets[i]);
    if (m_HoofWaterEffect > 0) m_WaterEmitters[i] = fx.CreateSequence(m_HoofWaterEffect, GetID(), &m_HoofOffsets[i]);
  }
  // New emitters start switched off, and UpdateHoofEffects turns them on once the wagon is fast
  // enough.
  DisableHoofEmitters();
}

void HorseWagon::DestroyHoofEmitters() {
  IFXManager& fx = engine::FXManager();
  for (int* handles : {m_DustEmitters, m_WaterEmitters}) {
    for (int i = 0; i < 2; ++i) {
      if (handles[i] > 0) fx.ReleaseAttached(handles[i]);
      // Cleared so that a second call, such as OnDestroy after PostLoad failed to create new ones,
      // does not release a handle twice.
      handles[i] = 0;
    }
  }
}

void HorseWagon::DisableHoofEmitters() {
  IFXManager& fx = engine::FXManager();
  for (int* handles : {m_DustEmitters, m_WaterEmitters})
    for (int i = 0; i < 2; ++i)
      if (handles[i] > 0) fx.EnableAttached(handles[i], false);
  m_DustOn = m_WaterOn = false;
}

void HorseWagon::UpdateHoofEffects() {
  if (!m_Wagon) return;
  const bool moving = m_Wagon->GetCurrentSpeedValue() > kMinEffectSpeed;
  float waterHeight = 0.0f;
  const bool inWater = IsPointInWater(GetWorldPosition(), this, &waterHeight);
  IFXManager& fx = engine::FXManager();
  const vec3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
  // Dust and splashes exclude each other, and a slow or standing wagon has neither.
  m_DustOn = moving && !inWater;
  m_WaterOn = moving && inWater;
  for (int i = 0; i < 2; ++i) {
    if (m_DustEmitters[i] > 0) {
      fx.PlaceAttached(m_DustEmitters[i], m_HoofOffsets[i], forward, up);
      fx.EnableAttached(m_DustEmitters[i], m_DustOn);
    }
    if (m_WaterEmitters[i] <= 0) continue;
    if (inWater) {
      // The splashes sit on the surface, the height given in the horse's frame.
      vec3 place = m_HoofOffsets[i];
      // With the surface at 130 and the horse at 100, the splash sits 30 above the horse's origin.
      place.y = waterHeight - GetWorldPosition().y;
      m_WaterPlace = GetWorldPosition() + place;
      fx.PlaceAttached(m_WaterEmitters[i], place, forward, up);
    }
    fx.EnableAttached(m_WaterEmitters[i], m_WaterOn);
  }
}

// ---- the push ----

void HorseWagon::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                int first, int second, int material, int third) {
  BrimelActor::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (!m_Wagon || m_Wagon->GetCurrentSpeedValue() <= 1.0f || !m_HasDestructivePushPower) return;
  // The normal is turned round to give the direction in which the other object is pushed.
  Push(position, normal * -1.0f, speed, other);
}

void HorseWagon::Push(const vec3& position, const vec3& direction, float impact, IControlObject* other) {
  auto* actor = dynamic_cast<Actor*>(other);
  // Actors with kHorsePushHealth or more stand their ground, and an object that is no Actor, or
  // null, is ignored.
  if (!actor || !(actor->fHealth < kHorsePushHealth)) return;
  vec3 c = direction;
  // A push never points down. (0.6, -0.8, 0) becomes (1, 0, 0), while one that points almost
  // straight down has no sideways part to normalize and is dropped.
  if (c.y < 0.0f) {
    c.y = 0.0f;
    if (std::fabs(c.x) < 0.01f && std::fabs(c.z) < 0.01f) return;
  }
  c.Normalize();
  const float e = std::max(impact, 50.0f);
  IOdePhysicsBind* bind = actor->HasPhysicsBind() ? actor->OdePhysicsBind() : nullptr;
  for (int body = 0; bind && body < bind->GetBodyCount(); ++body) bind->AddBodyVelocity(body, c * e);
  const auto* target = dynamic_cast<IDestroyTarget*>(actor);
  // Things that are no pawns, and targets already destroyed, get the first push and the damage but
  // not the fling below.
  if (!actor->IsPawn() || (target && target->IsDestroyed())) {
    actor->TakeDamageToKillOfType(0);
    return;
  }
  // Added on top of the first push. An impact of 20 counts as 50, so with c = (1, 0, 0) the bodies
  // gain 50 and then (250, 300, 0). An actor without a physics bind gains no speed but still takes
  // the damage.
  const vec3 fling(5.0f * e * c.x, 5.0f * e * c.y + 300.0f, 5.0f * e * c.z);
  for (int body = 0; bind && body < bind->GetBodyCount(); ++body) bind->AddBodyVelocity(body, fling);
  actor->TakeDamageToKillAt(2, position, c);
}

// ---- save ----

void HorseWagon::Save(ISaveFile* file) {
  // Load reads in this same order. The rider and what follows it must stay at the end, because
  // Load takes a chunk that stops before them as complete.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelActor::Save(&chunk);
  m_PoseBlender.Save(&chunk);
  chunk.GetChunk()->WriteFloat(m_fHeadIdleTimer);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Rider.Get()));
  chunk.GetChunk()->WriteFloat(m_AccelerationTime);
}

void HorseWagon::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelActor::Load(&chunk);
  // A blender that cannot be read back is reset, so the horse starts with no head idle rather than
  // half of one.
  if (!m_PoseBlender.Load(&chunk)) m_PoseBlender.Reset(this, 0);
  m_fHeadIdleTimer = chunk.GetChunk()->ReadFloat();
  // Saves from before horses took riders end here.
  if (chunk.GetChunk()->DataRemaining() <= 0) return;
  m_Rider = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_AccelerationTime = chunk.GetChunk()->ReadFloat();
}

void HorseWagon::PostLoad() {
  BrimelActor::PostLoad();
  // Gait, stride rates and effect handles are not in the save, so they are built again here. The
  // old emitters and definitions go first, so that the new handles do not overwrite live ones.
  InitGaits();
  DestroyHoofEmitters();
  ReleaseHoofEffects();
  LoadHoofEffects();
  CreateHoofEmitters();
}

void HorseWagon::DescribeState(std::string& out) {
  const char* gait = m_iGait >= 0 ? kHorseGaits[m_iGait].animation : "none";
  // Shown in animation frames per second, before the division that SetRunSpeed does to get a
  // playing rate.
  const float rate = m_iGait > 0 ? m_fRunSpeed * m_GaitRates[m_iGait] : 0.0f;
  char text[160];
  std::snprintf(text, sizeof text, "gait=%s rate=%.1f wagon=%s hooves=%s", gait, static_cast<double>(rate),
                m_Wagon && *m_Wagon->GetName() ? m_Wagon->GetName() : "none",
                m_WaterOn ? "water" : (m_DustOn ? "dust" : "still"));
  out += text;
  if (const IGSObject* rider = m_Rider.Get()) {
    out += " rider=";
    out += *rider->GetName() ? rider->GetName() : "?";
  }
}
