// What a single-body physics actor keeps and says of itself: its save chunk,
// its resources and sounds, throwing, collisions and its line in the world
// dump.

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/host_readiness.h"
#include "scripting/LevelScript/Action.h"

namespace {

constexpr const char* kAspWoodTumble = "scratching_joint_wood_XX.wav";
constexpr const char* kAspMetalTumble = "scratching_joint_metal_XX.wav";
// Tumble sounds by contact material 0..18: none on soft or liquid ground.
const char* const kAspTumbleSounds[19] = {
    "",           "",           "",           "",           "",           kAspWoodTumble, kAspWoodTumble,
    kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspWoodTumble, kAspMetalTumble, kAspMetalTumble,
    kAspMetalTumble, kAspMetalTumble, kAspMetalTumble, kAspMetalTumble, ""};
// Roll sounds by contact material, played as "big_" or "small_" + name.
const char* const kAspRollSounds[19] = {"",          "",          "",          "",          "",
                                        "roll_ground", "roll_ground", "roll_ground", "roll_ground", "roll_ground",
                                        "roll_ground", "roll_wood",   "roll_wood",   "roll_wood",   "roll_wood",
                                        "roll_metal",  "roll_metal",  "roll_metal",  "roll_metal"};
const char* const kAspBreakSounds[] = {"break_single_XX.wav", "break_small_XX.wav", "break_big_XX.wav"};

void AddAspSoundVariants(const char* pattern, std::vector<std::string>& list) {
  const int variants = engine::CountFileVariants(pattern);
  for (int i = 0; i < variants; ++i) {
    std::string name = engine::GetFileVariantName(pattern, i);
    if (!name.empty()) list.push_back(std::move(name));
  }
}

const char* JointName(EODESingleJointType type) {
  static constexpr const char* kNames[] = {"NONE", "DIGIN", "BALL", "HINGE", "SLIDER", "FIXED", "UNIVERSAL"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? kNames[i] : "?";
}

}  // namespace

const char* ActorSinglePhysics::GetRollSoundEntry(int material) {
  return material >= 0 && material < 19 ? kAspRollSounds[material] : "";
}

void ActorSinglePhysics::AddSoundVariantResources(std::vector<std::string>& list) {
  for (const char* pattern : kAspTumbleSounds) {
    if (*pattern) AddAspSoundVariants(pattern, list);
  }
  for (const char* pattern : kAspBreakSounds) AddAspSoundVariants(pattern, list);
}

void ActorSinglePhysics::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (GetMeshName()[0] != '\0') resources.push_back(qrv::string(GetMeshName()));
  std::vector<std::string> sounds;
  AddSoundVariantResources(sounds);
  for (const std::string& sound : sounds) resources.push_back(qrv::string(sound.c_str()));
  resources.push_back(qrv::string("WaterSplash.wav"));
  resources.push_back(qrv::string("fire_throwing_to_water_big_thing"));
  const char* lastRoll = "";
  for (const char* roll : kAspRollSounds) {
    // The table repeats each name; an empty one names nothing to load.
    if (!*roll || std::string(roll) == lastRoll) continue;
    lastRoll = roll;
    for (const char* prefix : {"big_", "small_"}) resources.push_back(qrv::string((std::string(prefix) + roll + ".wav").c_str()));
  }
  if (!sRollingSound.empty()) resources.push_back(sRollingSound);
  if (!m_sDestroyFX.empty()) resources.push_back(qrv::string((std::string(m_sDestroyFX.c_str()) + "_sequence.fx").c_str()));
  if (!m_sDestroySound.empty()) resources.push_back(m_sDestroySound);
}

void ActorSinglePhysics::DetachFromCarrier() {
  IGSObject* const previous = carrier;
  carrier = nullptr;
  if (previous) InvokeOnCarryStopActions(previous);
}

void ActorSinglePhysics::LoadSequenceFx() {
  if (m_sDestroyFX.empty() || m_SequenceDef != 0) return;
  m_SequenceDef = engine::FXManager().LoadTemplate((std::string(m_sDestroyFX.c_str()) + "_sequence.fx").c_str());
}

void ActorSinglePhysics::UnloadSequenceFx() {
  if (m_SequenceDef != 0) engine::FXManager().ReleaseTemplate(m_SequenceDef);
  m_SequenceDef = 0;
}

void ActorSinglePhysics::StopSequenceFx() {
  if (m_SequenceFx != 0) engine::FXManager().RemoveEffect(m_SequenceFx);
  m_SequenceFx = 0;
}

void ActorSinglePhysics::StartSequenceFx() {
  if (m_SequenceDef != 0) m_SequenceFx = engine::FXManager().PlaySequenceAt(m_SequenceDef, GetWorldPosition());
}

void ActorSinglePhysics::StopRollSound() {
  if (m_RollSound != 0) StopSound(m_RollSound, 0.0f);
  m_RollSound = 0;
}

void ActorSinglePhysics::CheckDisableSounds() {
  if (GetPhysicsType() == 0) {
    StopRollSound();
    return;
  }
  if (m_RollSound != 0) CallMethodIn(&g_ActorSinglePhysicsCheckDisableSoundsMethod, 0.5f);
}

// The binding keeps no material per body: the last contact's stands for the
// ground the body scrapes along.
void ActorSinglePhysics::PlayTumbleSound() {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (IsCarried() || !bind || !bind->HasBody(0)) return;
  const float now = OdeManagerBind() ? static_cast<float>(OdeManagerBind()->GetPhysicsTime()) : 0.0f;
  if (!(now > m_NextTumbleTime) || m_LastMaterial < 0 || m_LastMaterial >= 19) return;
  const char* name = kAspTumbleSounds[m_LastMaterial];
  if (!*name) return;
  const bool upright = GetWorldMatrix().GetRow(1).y > 0.8f;
  if (!upright || !(bind->GetBodyAngularVelocity(0).Length() > 1.0f)) return;
  PlaySound3D(name, GetWorldPosition(), 30.0f, 1.0f, 1.0f, 1.0f, 0);
  m_NextTumbleTime = now + 1.0f;
}

void ActorSinglePhysics::UpdateRollSound() {
  if (!IsActiveOnModule()) return StopRollSound();
  const float mass = GetMass();
  std::string name = sRollingSound.c_str();
  if (name.empty() && *GetRollSoundEntry(m_LastMaterial)) {
    // The file names the resource list precaches.
    name = std::string(mass > 100.0f ? "big_" : "small_") + GetRollSoundEntry(m_LastMaterial) + ".wav";
  }
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (name.empty() || !bind || !bind->HasBody(0)) return;
  const float speed = bind->GetBodyAngularVelocity(0).Length();
  const float now = OdeManagerBind() ? static_cast<float>(OdeManagerBind()->GetPhysicsTime()) : 0.0f;
  const bool touching = m_LastSolidContact >= 0.0f && now - m_LastSolidContact <= 0.2f;
  if (!(mass >= 20.0f && speed > 1.0f && touching)) return StopRollSound();
  const float volume = std::clamp((speed - 1.0f) * 0.5f, 0.0f, 1.0f);
  if (m_RollSound == 0) {
    m_RollSound = AttachSoundLooping(name.c_str(), true, volume, 30.0f, vec3(), 1.0f, 0);
    CallMethodIn(&g_ActorSinglePhysicsCheckDisableSoundsMethod, 0.5f);
  }
  // Our mixer takes no third value (the body's weight, min(2 x mass, 800)).
  SetWaveVolume(m_RollSound, volume);
  engine::Sound().SetPitch(m_RollSound, std::clamp(volume + 0.2f, 0.9f, 1.0f));
}

// Categories 0, 2, 3 and 1 are what the body meets: bodies, the static
// world and its two kinds of props.
void ActorSinglePhysics::SetCollisionsEnabled(bool on) {
  constexpr uint32_t kCategories = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 1);
  collideMask = on ? (collideMask | kCategories) : (collideMask & ~kCategories);
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionMask(collideMask);
}

void ActorSinglePhysics::DisableCollisionWithStaticEnvironment() {
  collideMask &= ~((1u << 2) | (1u << 1));
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionMask(collideMask);
}

void ActorSinglePhysics::ResetInteractionMap() {
  if (aNotCollidedObjects.empty()) return;
  ResetInInteractionMap();
  for (ControlObject* other : aNotCollidedObjects) {
    if (!other || other == static_cast<ControlObject*>(this)) continue;
    NativeModifyInteraction(other, 1);
  }
}

void ActorSinglePhysics::Throw(float speed, const vec3& direction, double time) {
  Launch(speed, GetWorldPosition(), direction, time);
}

void ActorSinglePhysics::Launch(float speed, const vec3& position, const vec3& direction, double time) {
  (void)time;
  SetWorldPosition(position);
  if (direction.Length() > 1e-6f) SetWorldDir(direction);
  ActivateOnModule();
  RecreatePhysics();
  m_bWakeUpEnabled = true;
  ApplyWakeUpEnabled();
  OdePhysicsBind()->Enable(true);
  OdePhysicsBind()->SetBodyVelocity(0, direction * (speed * 100.0f));
}

void ActorSinglePhysics::OnDestroy() {
  StopRollSound();
  chunkInfo.clear();
  StopSequenceFx();
  UnloadSequenceFx();
  // The pieces of this one now belong to the piece it came from.
  for (ActorSinglePhysics* piece : m_ChildPieces) {
    if (!piece) continue;
    piece->m_ParentPiece = m_ParentPiece;
    if (m_ParentPiece) m_ParentPiece->m_ChildPieces.push_back(piece);
  }
  m_ChildPieces.clear();
  if (m_ParentPiece) {
    for (ActorSinglePhysics*& sibling : m_ParentPiece->m_ChildPieces) {
      if (sibling == this) sibling = nullptr;
    }
  }
  m_ParentPiece = nullptr;
  carrier = nullptr;
  Actor::OnDestroy();
}

void ActorSinglePhysics::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  c->WriteString(GetMeshName());
  c->WriteString(GetSkinName());
  Actor::Save(&chunk);
  c->WriteBool(m_bWakeUpEnabled);
  c->WriteBool(m_bDontEnablePhysicsJustDestroy);
  c->WriteInt(static_cast<int>(m_eVolumeType));
  c->WriteFloat(m_fMass);
  c->WriteBool(m_bCanBeCarried);
  c->WriteBool(carrier != nullptr);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(carrier));
  c->WriteFloat(m_PushTimeLeft);
  c->WriteVec3(m_PushForce);
  c->WriteBool(m_bBreakPending);
  c->WriteFloat(m_TimeInWater);
  c->WriteInt(static_cast<int>(m_eJointType));
  SgSaveObjectRef(&chunk, m_ParentPiece);
  c->WriteInt(static_cast<int>(m_ChildPieces.size()));
  for (ActorSinglePhysics* piece : m_ChildPieces) SgSaveObjectRef(&chunk, piece);
}

void ActorSinglePhysics::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  const std::string mesh = c->ReadString();
  const std::string skin = c->ReadString();
  if (!mesh.empty() && mesh != GetMeshName()) {
    SetMeshName(mesh.c_str());
    LoadMesh();
  }
  SetSkinName(skin.c_str());
  Actor::Load(&chunk);
  m_bWakeUpEnabled = c->ReadBool();
  m_bDontEnablePhysicsJustDestroy = c->ReadBool();
  m_eVolumeType = static_cast<EODESingleVolume>(c->ReadInt());
  m_fMass = c->ReadFloat();
  m_bCanBeCarried = c->ReadBool();
  m_bCarried = c->ReadBool();
  carrier = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_PushTimeLeft = c->ReadFloat();
  m_PushForce = c->ReadVec3();
  m_bBreakPending = c->ReadBool();
  m_TimeInWater = c->ReadFloat();
  m_eJointType = static_cast<EODESingleJointType>(c->ReadInt());
  m_ParentPiece = dynamic_cast<ActorSinglePhysics*>(SgLoadObjectRef(&chunk));
  const int pieces = c->ReadInt();
  m_ChildPieces.clear();
  // A count the chunk cannot hold is no count at all.
  for (int i = 0; i < pieces && i < 4096; ++i) {
    m_ChildPieces.push_back(dynamic_cast<ActorSinglePhysics*>(SgLoadObjectRef(&chunk)));
  }
}

void ActorSinglePhysics::PostLoad() {
  m_NextDamageTime = m_NextSplashTime = m_NextTumbleTime = -1.0f;
  if (chunkInfo.empty()) ReadChunkScript(GetMeshName(), chunkInfo);
  // The save brings the bodies back but not the shape they collide with,
  // their rolling friction or a piece's hold above the ground: without them
  // a barrel in mid-roll lands a box and a lid passes through the ground.
  // The shape set again is the one the body had: no move of the game's, so
  // a body the save left at rest is not pulled to the object and woken.
  const bool moved = TakeMovedByGame();
  if (HasPhysicsBind() && OdePhysicsBind()->GetBodyCount() > 0) {
    ApplyVolumeAndFriction();
    OdePhysicsBind()->SetKeptAboveGround(m_ParentPiece != nullptr);
  }
  SetMovedByGame(moved);
  RestoreJointAfterLoad();
}

// The binding's bodies come back from the save, its joint to the world does
// not. A joint measures its turn from where the object stood when it was
// made, which is where the level placed it: made there again and the body
// put back, a gate saved half open stays within the limits it had.
void ActorSinglePhysics::RestoreJointAfterLoad() {
  if (m_eJointType == EODESingleJointType::NONE || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind->HasBody(0) || bind->HasWorldJoint()) return;
  const mtx43 now = GetWorldMatrix();
  const mtx43 body = bind->GetBodyTransform(0);
  // The object goes back where it stood: no move of the game's either.
  const bool moved = TakeMovedByGame();
  mtx43 rest = m_PlacedFrame;
  rest.SetRow(3, m_PlacedFrame.TransformPoint(bind->GetCentreShift()));
  SetWorldMatrix(m_PlacedFrame);
  bind->SetBodyTransform(0, rest);
  ApplyJoint();
  bind->SetBodyTransform(0, body);
  SetWorldMatrix(now);
  SetMovedByGame(moved);
}

void ActorSinglePhysics::DescribeState(std::string& out) {
  const IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  const bool awake = bind && bind->IsEnabled() && bind->GetBodyCount() > 0 && GetPhysicsType() != 0;
  char text[320];
  std::snprintf(text, sizeof text, "awake=%s mass=%.1f health=%.1f joint=%s", awake ? "yes" : "no",
                static_cast<double>(GetMass()), static_cast<double>(fHealth), JointName(m_eJointType));
  out += text;
  if (bind && bind->HasWorldJoint() &&
      (m_eJointType == EODESingleJointType::HINGE || m_eJointType == EODESingleJointType::SLIDER ||
       m_eJointType == EODESingleJointType::UNIVERSAL)) {
    std::snprintf(text, sizeof text, "@%.1f[%.0f..%.0f]", static_cast<double>(bind->GetWorldJointPosition()),
                  static_cast<double>(m_fJointLowLimit), static_cast<double>(m_fJointHighLimit));
    out += text;
  }
  const auto* carrierObject = dynamic_cast<const IGSObject*>(carrier);
  int pieces = 0;
  for (const ActorSinglePhysics* piece : m_ChildPieces) pieces += piece ? 1 : 0;
  std::snprintf(text, sizeof text, " carrier=%.60s parent=%.80s pieces=%d%s", carrierObject ? carrierObject->GetName() : "-",
                m_ParentPiece ? m_ParentPiece->GetName() : "-", pieces,
                IsDead() ? " broken" : (chunkInfo.empty() ? "" : " whole"));
  out += text;
  if (IsPointInWater(GetWorldPosition(), this, nullptr)) out += " in water";
}
