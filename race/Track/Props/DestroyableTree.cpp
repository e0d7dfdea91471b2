#include "race/Track/Props/DestroyableTree.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "foundation/Random.h"

CRTTIGameScript<DestroyableTree> DestroyableTree::s_RTTI("DestroyableTree", DestroyableTree::kClassId,
                                                         &DestroyableTree::RegisterFields, &BrimelASP::s_RTTI);

void DestroyableTree::RegisterFields() { s_RTTI.SetFlags(kClassRecordFlag); }

namespace destroyable_tree {

constexpr uint32_t kFallFrameMask = 1u << 21;
constexpr uint32_t kAnimatedModelFlag = 1u << 20;

// "Data/Trees/Pine.msh" -> "pine": lower case, no folders, cut at ".msh".
std::string MeshBaseName(const char* mesh) {
  std::string name = mesh ? mesh : "";
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t cut = name.find(".msh"); cut != std::string::npos) name.erase(cut);
  return name;
}

// The level's replay while it records; none in a level without replays.
ITrackReplay* RecordingReplay() {
  auto* replay = dynamic_cast<ITrackReplay*>(FindLiveObjectOfClass(track_faces::kReplayClassName));
  return replay && replay->IsRecording() ? replay : nullptr;
}

}  // namespace destroyable_tree

void DestroyableTree::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  const std::string base = destroyable_tree::MeshBaseName(GetMeshName());
  resources.push_back(qrv::string((base + "_anim.msh;skins=default").c_str()));
  resources.push_back(qrv::string((base + "_anim.anm").c_str()));
}

void DestroyableTree::OnCreate() {
  // The actor randomises its burning as it is made: on a stream of its own,
  // so a tree by the track never moves the race's shared stream.
  RandomStream(rnd::GetState()).Run([this] { ActorSinglePhysics::OnCreate(); });
  SetGSOFlags(1);
  CreateAnimatedModel();
  if (GetElementID("root_phx_hide") >= 0) m_ShowOwnMeshOnFall = false;
  m_LowSpeed = kLowBlendSpeed;
  m_HighSpeed = kHighBlendSpeed;
  EnableRendering(false);
  RegisterKeyRequest();
  if (ILevel* level = GetLevel()) level->SetVisibiltyParams(this);
  CreatePhysics(true);
  MakeInert();
}

void DestroyableTree::CreateAnimatedModel() {
  m_AnimatedModel = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
  if (!m_AnimatedModel) return;
  ChangeMesh((destroyable_tree::MeshBaseName(GetMeshName()) + "_anim.msh").c_str(), m_AnimatedModel);
  m_AnimatedModel->InitObject(nullptr);
  m_AnimatedModel->ActivateOnModule();
  m_AnimatedModel->SetFlag(destroyable_tree::kAnimatedModelFlag);
  m_AnimatedModel->ClearFlag(4 | kControlFlagCollision);
  m_AnimatedModel->EnableRendering(true);
  m_AnimatedModel->SetWorldMatrix(GetWorldMatrix());
  FindAnimations();
  // Riders see a standing tree through its copy: it draws as far as the tree does.
  if (ILevel* level = GetLevel()) level->SetVisibiltyParams(m_AnimatedModel);
}

void DestroyableTree::FindAnimations() {
  for (const char* root : {"dummy01", "root_bone", "root_dummy"}) {
    m_RootElement = m_AnimatedModel->GetElementID(root);
    if (m_RootElement >= 0) break;
  }
  if (m_RootElement < 0) return;
  m_SlowAnim = m_AnimatedModel->GetAnimID(m_RootElement, "destroy_anim_slow");
  m_FastAnim = m_AnimatedModel->GetAnimID(m_RootElement, "destroy_anim_fast");
  if (m_SlowAnim < 0) std::swap(m_SlowAnim, m_FastAnim);
  if (m_SlowAnim < 0) m_SlowAnim = m_AnimatedModel->GetAnimID(m_RootElement, "destroy_anim");
  m_FirstSlot = m_AnimatedModel->CreateAnimSlot(m_RootElement, 1, 1, 1);
  if (m_FastAnim >= 0) m_SecondSlot = m_AnimatedModel->CreateAnimSlot(m_RootElement, 1, 1, 1);
}

void DestroyableTree::MakeInert() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetContactResponse(0);
  bind->SetBodyHeld(0, true);
}

void DestroyableTree::WakePhysics() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The ground stops it at once; the riders around it pass until it is clear of them.
  bind->SetContactResponse(IOdePhysicsBind::kRespondFixed);
  bind->SetBodyHeld(0, false);
}

void DestroyableTree::KnockDown(IGSObject* vehicle, const vec3& contact) {
  (void)contact;
  if (m_Fallen) return;
  auto* control = dynamic_cast<IControlObject*>(vehicle);
  if (control && control->HasPhysicsBind()) {
    m_DriftVelocity = control->OdePhysicsBind()->GetBodyVelocity(0);
    m_ImpactSpeed = m_DriftVelocity.Length();
    ITrackReplay* replay = race_flow::IsNetworkGame() ? nullptr : destroyable_tree::RecordingReplay();
    if (replay && m_AnimatedModel) {
      // Played back, the animated copy drifts off with the hit and slows, as it does here.
      replay->RecordSimpleMovement(m_AnimatedModel, m_AnimatedModel->GetWorldPosition(), m_DriftVelocity, -1.0f,
                                   std::pow(0.98f, 150.0f));
    }
    const vec3 at = GetWorldPosition();
    IOdePhysicsBind* bind = OdePhysicsBind();
    WakePhysics();
    bind->AddBodyForceAtPoint(0, m_DriftVelocity * -5000.0f, at);
    bind->AddBodyForceAtPoint(0, m_DriftVelocity * 5000.0f, at + vec3(0.0f, 200.0f, 0.0f));
  } else {
    m_DriftVelocity = vec3();
    m_ImpactSpeed = 0.0f;
  }
  Fall();
}

void DestroyableTree::Fall() {
  if (m_Fallen) return;
  m_Fallen = true;
  WakePhysics();
  if (m_ShowOwnMeshOnFall) EnableRendering(true);
  if (m_AnimatedModel) m_AnimatedModel->HideMeshElement("root_phx", true);
  if (!m_AnimatedModel) return;
  PlayFall();
  RegisterFrameHandler(destroyable_tree::kFallFrameMask);
}

void DestroyableTree::PlayFall() {
  const float c = std::clamp((m_ImpactSpeed - m_LowSpeed) / (m_HighSpeed - m_LowSpeed), 0.0f, 1.0f);
  const int d = static_cast<int>(255.0f * c);
  if (m_SlowAnim >= 0) {
    m_AnimatedModel->PlayAnimInSlot(m_FirstSlot, m_SlowAnim, 0.0f, -1.0f);
    m_AnimatedModel->SetAnimSlotWeight(m_FirstSlot, m_RootElement, 255 - d);
  }
  if (m_FastAnim >= 0) {
    m_AnimatedModel->PlayAnimInSlot(m_SecondSlot, m_FastAnim, 0.0f, -1.0f);
    m_AnimatedModel->SetAnimSlotWeight(m_SecondSlot, m_RootElement, d);
  }
  if (ITrackReplay* replay = destroyable_tree::RecordingReplay()) {
    STrackAnimationBlend blend;
    blend.animations[0] = m_SlowAnim, blend.animations[1] = m_FastAnim;
    blend.slots[0] = m_FirstSlot, blend.slots[1] = m_SecondSlot;
    blend.rootElement = m_RootElement;
    blend.model = m_AnimatedModel;
    blend.weights[0] = 255 - d, blend.weights[1] = d;
    blend.time = replay->GetCurrentTime();
    replay->RecordAnimationBlend(blend);
  }
}

void DestroyableTree::OnODEPreStep(float step) {
  BrimelASP::OnODEPreStep(step);
  if (!m_Fallen || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 velocity = bind->GetBodyVelocity(0);
  if (velocity.Length() > 105.0f) bind->SetBodyVelocity(0, velocity * 0.98f);
  if (m_AnimatedModel && !m_AnimatedModelHidden) {
    m_AnimatedModel->SetWorldPosition(m_AnimatedModel->GetWorldPosition() + m_DriftVelocity * step);
    m_DriftVelocity = m_DriftVelocity * 0.95f;
  }
  if (!m_CollisionRestorePending) return;
  m_CollisionRestoreTimer -= step;
  if (m_CollisionRestoreTimer >= 0.0f) return;
  m_CollisionRestorePending = false;
  bind->SetContactResponse(IOdePhysicsBind::kRespondAll);
  ClearFlag(1u << 5);
  SetFlag(kControlFlagCollision | (1u << 3));
}

void DestroyableTree::OnFrame() {
  BrimelASP::OnFrame();
  if (m_AnimatedModelHidden) return;
  m_AnimatedModelHideTimer -= GetTimeDelta();
  if (m_AnimatedModelHideTimer >= 0.0f) return;
  if (m_AnimatedModel) m_AnimatedModel->EnableRendering(false);
  m_AnimatedModelHidden = true;
  UnregisterFrameHandler();
}

bool DestroyableTree::OnInputKey(int key, bool pressed) {
  if (key == kFallKey && pressed) Fall();
  return BrimelASP::OnInputKey(key, pressed);
}

void DestroyableTree::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  SgSaveObjectRef(&chunk, m_AnimatedModel);
  chunk.GetChunk()->WriteBool(m_Fallen);
  chunk.GetChunk()->WriteFloat(m_CollisionRestoreTimer);
  chunk.GetChunk()->WriteBool(m_CollisionRestorePending);
  chunk.GetChunk()->WriteFloat(m_AnimatedModelHideTimer);
  chunk.GetChunk()->WriteBool(m_AnimatedModelHidden);
}

void DestroyableTree::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  if (auto* model = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk))) m_AnimatedModel = model;
  m_Fallen = chunk.GetChunk()->ReadBool();
  m_CollisionRestoreTimer = chunk.GetChunk()->ReadFloat();
  m_CollisionRestorePending = chunk.GetChunk()->ReadBool();
  m_AnimatedModelHideTimer = chunk.GetChunk()->ReadFloat();
  m_AnimatedModelHidden = chunk.GetChunk()->ReadBool();
  if (m_AnimatedModel) m_AnimatedModel->EnableRendering(!m_AnimatedModelHidden);
  if (!m_Fallen) return;
  // A fallen tree's body lies free again; one that was down less than half
  // a second meets the riders once its timer runs out, as before the save.
  if (HasPhysicsBind()) {
    OdePhysicsBind()->SetBodyHeld(0, false);
    OdePhysicsBind()->SetContactResponse(m_CollisionRestorePending ? IOdePhysicsBind::kRespondFixed
                                                                   : IOdePhysicsBind::kRespondAll);
  }
  if (!m_AnimatedModelHidden) RegisterFrameHandler(destroyable_tree::kFallFrameMask);
}
