/*
 * Runs a timed chain that turns a body under physics back into an animated one. Setup only stores
 * the body, its user and the settings; BlendPhase3_FadeoutPhysicsToAnim has to be called to start.
 * The fade schedules a check part way through and the restore at its end, the restore schedules
 * the playing, and the playing schedules the finish. The phases share m_Animation, where -1 means
 * nothing is chosen. The fade, restore and play phases end the chain through Finish when no model
 * or animation is left.
 */
#include "games/RoriRUR/Game/AI/Placed/PABlender.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIInterface IPABlendingUser::s_RTTI("IPABlendingUser");

CRTTIGameScript<PABlender> PABlender::s_RTTI("PABlender", PABlender::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

template <void (PABlender::*Phase)()>
constexpr auto kPhase = &ScriptMethod<PABlender, Phase>;

}  // namespace

const CRTTIVoidMethod g_PABlenderPhase3Method(&PABlender::s_RTTI, "BlendPhase3_FadeoutPhysicsToAnim",
                                              kPhase<&PABlender::BlendPhase3_FadeoutPhysicsToAnim>);
const CRTTIVoidMethod g_PABlenderPhase3AMethod(&PABlender::s_RTTI, "BlendPhase3A_VerifyAnimationAdaptation",
                                               kPhase<&PABlender::BlendPhase3A_VerifyAnimationAdaptation>);
const CRTTIVoidMethod g_PABlenderPhase4Method(&PABlender::s_RTTI, "BlendPhase4_RestoreOriginalPhysics",
                                              kPhase<&PABlender::BlendPhase4_RestoreOriginalPhysics>);
const CRTTIVoidMethod g_PABlenderPhase6Method(&PABlender::s_RTTI, "BlendPhase6_PlayAnimation",
                                              kPhase<&PABlender::BlendPhase6_PlayAnimation>);
const CRTTIVoidMethod g_PABlenderPhase7Method(&PABlender::s_RTTI, "BlendPhase7_Finish",
                                              kPhase<&PABlender::BlendPhase7_Finish>);

namespace {

IOdePhysicsBind* PhysicsOf(ModelObject* model) {
  IControlObject* control = model ? model->GetControlObject() : nullptr;
  return control && control->HasPhysicsBind() ? control->OdePhysicsBind() : nullptr;
}

}  // namespace

// The timers are stopped before m_Model changes, so that a blend still running is ended on the old
// body; its user gets no OnBlendFinished for that. A user that is not also an IGSObject is stored
// as null and is not told anything.
void PABlender::Setup(ModelObject* model, IPABlendingUser* user, int rootElement, std::vector<int> bones,
                      PABlendParams params) {
  StopTimers();
  m_Model.Set(model);
  m_User.Set(dynamic_cast<IGSObject*>(user));
  m_RootElement = rootElement;
  m_Bones = std::move(bones);
  m_Params = std::move(params);
  m_Phase = kIdle;
}

IPABlendingUser* PABlender::User() const { return dynamic_cast<IPABlendingUser*>(m_User.Get()); }

// ---- choosing the animation -------------------------------------------------------------

std::vector<vec3> PABlender::SamplePose() const {
  ModelObject* model = Model();
  std::vector<vec3> sample;
  if (!model) return sample;
  const mtx43 root = model->GetRagdollBoneTransform(m_RootElement);
  mtx43 toRoot;
  // Root space makes the sample independent of where the body lies in the world. Without an
  // inverse the sample stays empty, which ScorePose treats as no match.
  if (!root.GetInverse(toRoot)) return sample;
  const vec3 origin = root.GetRow(3);
  // The two direction points come first and the bones follow in m_Bones order, so with 3 bones a
  // reference pose needs 5 points to be comparable.
  sample.push_back(toRoot.TransformPoint(origin + model->GetUpVector() * kSampleReach));
  sample.push_back(toRoot.TransformPoint(origin + model->GetForwardVector() * kSampleReach));
  for (int bone : m_Bones) sample.push_back(toRoot.TransformPoint(model->GetRagdollBoneTransform(bone).GetRow(3)));
  return sample;
}

float PABlender::ScorePose(const PABlendPose& pose, const std::vector<vec3>& sample) {
  const float a = std::clamp(1.0f - pose.weight, 0.1f, 1.0f);
  float d = 0.0f;
  if (pose.points.size() != sample.size() || sample.empty()) {
    d = kNoMatch;
  } else {
    for (size_t i = 0; i < sample.size(); ++i) d += (pose.points[i] - sample[i]).Length();
  }
  return d / a - d;
}

int PABlender::ChooseAnimation() const {
  ModelObject* model = Model();
  if (!model || m_Params.poses.empty()) return -1;
  const std::vector<vec3> sample = SamplePose();
  const PABlendPose* best = nullptr;
  float bestScore = 0.0f;
  for (const PABlendPose& pose : m_Params.poses) {
    const float score = ScorePose(pose, sample);
    // The first pose is taken whatever its score, and a tie keeps the earlier pose in the list.
    if (best && !(score < bestScore)) continue;
    best = &pose;
    bestScore = score;
  }
  return model->GetAnimID(best->animation.c_str());
}

// ---- the phases -------------------------------------------------------------------------

void PABlender::StopTimers() {
  // m_Phase is left alone but m_Animation is cleared below, so a caller that wants to go on with
  // an animation has to set it again afterwards.
  for (const CRTTIVoidMethod* phase : {&g_PABlenderPhase3Method, &g_PABlenderPhase3AMethod, &g_PABlenderPhase4Method,
                                       &g_PABlenderPhase6Method, &g_PABlenderPhase7Method}) {
    DisableCallMethod(phase);
  }
  if (IOdePhysicsBind* physics = PhysicsOf(Model())) physics->BlendToAnimation(-1, 0.0f, 0);
  m_Animation = -1;
}

void PABlender::Finish() {
  StopTimers();
  m_Phase = kIdle;
  ModelObject* model = Model();
  if (!model) return;
  model->ResetAllAnims();
  model->SetAnimMorphTime(0, kFinishMorphTime, true, m_Params.animLayer);
  // Called last, when the timers and the state are already cleared, so a new blend set up from
  // inside the call is not undone here.
  if (IPABlendingUser* user = User()) user->OnBlendFinished();
}

void PABlender::BlendPhase3_FadeoutPhysicsToAnim() {
  // An animation set by the verify phase is kept; only a fresh start chooses one.
  if (m_Animation < 0) m_Animation = ChooseAnimation();
  if (m_Animation < 0) {
    Finish();
    return;
  }
  m_Params.fadeTime = std::max(m_Params.fadeTime, kMinFadeTime);
  m_Phase = kFading;
  IOdePhysicsBind* physics = PhysicsOf(Model());
  if (physics && m_Params.physicsMode == 1) physics->BlendToAnimation(m_Animation, m_Params.fadeTime, 0);
  // Pending calls are dropped first so that a repeated start leaves one check and one restore.
  // With a fade of 1.0 the check comes after 0.4 and the restore after 1.0.
  DisableCallMethod(&g_PABlenderPhase3AMethod);
  DisableCallMethod(&g_PABlenderPhase4Method);
  CallMethodIn(&g_PABlenderPhase3AMethod, kVerifyShare * m_Params.fadeTime);
  CallMethodIn(&g_PABlenderPhase4Method, m_Params.fadeTime);
}

// The body may have settled into another pose while it faded.
void PABlender::BlendPhase3A_VerifyAnimationAdaptation() {
  const int again = ChooseAnimation();
  if (again < 0 || again == m_Animation) return;
  // This also cancels the pending restore. The fade then starts over at full length with a check
  // of its own, so the choice can change more than once.
  StopTimers();
  m_Animation = again;
  BlendPhase3_FadeoutPhysicsToAnim();
}

void PABlender::BlendPhase4_RestoreOriginalPhysics() {
  // The user is called before the model and the animation are read, so if the call ends the blend
  // or loses the body, the test below catches it.
  if (IPABlendingUser* user = User()) user->OnPhysicsRestoring();
  ModelObject* model = Model();
  if (!model || m_Animation < 0) {
    Finish();
    return;
  }
  model->StopAllAnim(0, true);
  model->ResetAllAnims();
  m_Phase = kRestoring;
  // A restore time of 0 skips this first start of the animation and leaves it to the play phase,
  // scheduled with no delay.
  if (m_Params.restoreTime > 0.0f) {
    model->SetAnimMorphTime(0, m_Params.restoreMorphTime, true, m_Params.animLayer);
    ModelPlayAnim(model, m_Animation, "", false, 0.0f, 1.0f);
  }
  CallMethodIn(&g_PABlenderPhase6Method, m_Params.restoreTime);
}

void PABlender::BlendPhase6_PlayAnimation() {
  ModelObject* model = Model();
  if (!model || m_Animation < 0) {
    Finish();
    return;
  }
  m_Phase = kPlaying;
  model->SetAnimMorphTime(0, m_Params.playMorphTime, true, m_Params.animLayer);
  ModelPlayAnim(model, m_Animation, "", false, 0.0f, -1.0f);
  CallMethodIn(&g_PABlenderPhase7Method, model->GetAnimLength(m_Animation));
}

void PABlender::OnDestroy() {
  StopTimers();
  GameObject::OnDestroy();
}

// ---- saves and the dump -----------------------------------------------------------------

void PABlender::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // Load reads in exactly this order; the unused settings are written too because they hold a
  // place in the layout.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(Model()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_User.Get()));
  out->WriteInt(m_Animation);
  out->WriteInt(m_RootElement);
  SgWriteIntVector(&chunk, m_Bones);
  out->WriteInt(m_Phase);
  out->WriteInt(static_cast<int>(m_Params.poses.size()));
  for (const PABlendPose& pose : m_Params.poses) {
    out->WriteString(pose.animation.c_str());
    out->WriteFloat(pose.weight);
    SgWriteVec3Vector(&chunk, pose.points);
  }
  for (float value : {m_Params.unused, m_Params.fadeTime, m_Params.restoreMorphTime, m_Params.restoreTime,
                      m_Params.playMorphTime}) {
    out->WriteFloat(value);
  }
  out->WriteInt(m_Params.animLayer);
  out->WriteInt(m_Params.physicsMode);
  out->WriteString(m_Params.unusedName.c_str());
}

void PABlender::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  m_Model.Set(dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk)));
  m_User.Set(dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)));
  m_Animation = in->ReadInt();
  m_RootElement = in->ReadInt();
  SgReadIntVector(&chunk, m_Bones);
  m_Phase = in->ReadInt();
  // The settings are gathered apart and replace m_Params only after a full read. A failed read
  // keeps the old ones, though the members read above have already changed.
  PABlendParams params;
  const int poses = in->ReadCount(ESGValue::String);
  for (int i = 0; i < poses && !in->Failed(); ++i) {
    PABlendPose pose;
    pose.animation = in->ReadString();
    pose.weight = in->ReadFloat();
    SgReadVec3Vector(&chunk, pose.points);
    params.poses.push_back(std::move(pose));
  }
  for (float* value : {&params.unused, &params.fadeTime, &params.restoreMorphTime, &params.restoreTime,
                       &params.playMorphTime}) {
    *value = in->ReadFloat();
  }
  params.animLayer = in->ReadInt();
  params.physicsMode = in->ReadInt();
  params.unusedName = in->ReadString();
  if (in->Failed()) return;
  m_Params = std::move(params);
}

void PABlender::DescribeState(std::string& out) {
  // EPhase has no value 1, so that slot is a filler that keeps the names in step with the numbers.
  static constexpr const char* kPhaseNames[] = {"idle", "?", "fading", "restoring", "playing"};
  const char* phase = m_Phase >= 0 && m_Phase <= kPlaying ? kPhaseNames[m_Phase] : "?";
  ModelObject* model = Model();
  const char* animation = "none";
  if (model && m_Animation >= 0) {
    for (const PABlendPose& pose : m_Params.poses) {
      if (model->GetAnimID(pose.animation.c_str()) == m_Animation) animation = pose.animation.c_str();
    }
  }
  char text[200];
  std::snprintf(text, sizeof text, "phase=%d(%s) animation=%d(%.60s) model=%s", m_Phase, phase, m_Animation,
                animation, model ? model->GetName() : "none");
  out += text;
}
