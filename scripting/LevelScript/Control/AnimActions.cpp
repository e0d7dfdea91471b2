/*
 * Plays a named animation on models for the level script and keeps their extents in step with the
 * movement. act_PlayAnim starts it on one target and a list of others, while act_PlayAnimWait has
 * a single target and holds back the next action until the counted cycles are over. In both,
 * InvokeAction starts the clip and queues timer calls: UpdateExtents queues itself again and
 * again, and StopUpdateExtents does a last round and cancels what is queued. Saves carry the
 * targets, not the queued calls.
 */
#include "scripting/LevelScript/Control/AnimActions.h"

#include <algorithm>
#include <initializer_list>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"

// These descriptors must stay above the method objects further down: within one source file
// globals are constructed from top to bottom, and the method objects take the descriptors'
// addresses.
CRTTIGameScript<act_PlayAnim> act_PlayAnim::s_RTTI("act_PlayAnim", act_PlayAnim::kClassId, &act_PlayAnim::RegisterFields,
                                                   &Action::s_RTTI);
CRTTIGameScript<act_PlayAnimWait> act_PlayAnimWait::s_RTTI("act_PlayAnimWait", act_PlayAnimWait::kClassId,
                                                           &act_PlayAnimWait::RegisterFields, &Action::s_RTTI);

namespace {

// Delay between two rounds of extents refreshing, as given to CallMethodIn.
constexpr float kRefreshPeriod = 0.01f;
// Cleared on a model before its clip is started.
constexpr uint32_t kNotAnimatedFlag = 4;

// Used by the registrations of both actions, like the texts below, so a change here shows in both.
constexpr std::initializer_list<RTTIEnumValue> kRefreshModes = {
    {0, "ERefreshMode::None", ""}, {1, "ERefreshMode::Single", ""}, {2, "ERefreshMode::Continuous", ""}};

constexpr const char* kTargetText = "f:EDIT;e:BROWSE_OBJECT;d:Object which should play animation;";
constexpr const char* kElementText = "f:EDIT;d:Hierarchy element to play anim on;";
constexpr const char* kSeqText = "f:EDIT;d:Animation to play;";
constexpr const char* kCountText = "f:EDIT;d:Number of animation cycles (-1 = loop);";
constexpr const char* kRefreshText =
    "f:EDIT;d:Mode of extents refreshing (single - once at end, cont - every frame);";

// The animated models are written to save games with the action.
void MarkSaveable(ModelObject* model) {
  if (model) model->SetMarks(SaveMarks::kSaveable);
}

// A named element the mesh lacks finds no clip; no name means the whole model.
int FindAnim(const ModelObject& model, const qrv::string& element, const qrv::string& name) {
  if (name.empty()) return -1;
  // An empty element name stands for element 0. A lookup that fails gives -1, which must not go on
  // to GetAnimID.
  const int id = element.empty() ? 0 : model.GetElementID(element.c_str());
  return id == -1 ? -1 : model.GetAnimID(id, name.c_str());
}

}  // namespace

// Handles for the timer calls. The object queued with CallMethodIn is the same one passed to
// DisableCallMethod, and each class has its own pair because the member functions differ.
const CRTTIVoidMethod g_PlayAnimInvokeActionMethod(&act_PlayAnim::s_RTTI, "InvokeAction",
                                                   &ScriptMethod<act_PlayAnim, &act_PlayAnim::InvokeAction>);
const CRTTIVoidMethod g_PlayAnimUpdateExtentsMethod(&act_PlayAnim::s_RTTI, "UpdateExtents",
                                                    &ScriptMethod<act_PlayAnim, &act_PlayAnim::UpdateExtents>);
const CRTTIVoidMethod g_PlayAnimStopUpdateExtentsMethod(&act_PlayAnim::s_RTTI, "StopUpdateExtents",
                                                        &ScriptMethod<act_PlayAnim, &act_PlayAnim::StopUpdateExtents>);
const CRTTIVoidMethod g_PlayAnimWaitUpdateExtentsMethod(
    &act_PlayAnimWait::s_RTTI, "UpdateExtents", &ScriptMethod<act_PlayAnimWait, &act_PlayAnimWait::UpdateExtents>);
const CRTTIVoidMethod g_PlayAnimWaitStopUpdateExtentsMethod(
    &act_PlayAnimWait::s_RTTI, "StopUpdateExtents",
    &ScriptMethod<act_PlayAnimWait, &act_PlayAnimWait::StopUpdateExtents>);

// ---- act_PlayAnim ----

void act_PlayAnim::RegisterFields() {
  RTTIFields<act_PlayAnim> f(s_RTTI);
  using A = act_PlayAnim;
  f.Pointer<ModelObject>(&A::cTarget, ModelObject::s_RTTI, "cTarget", kTargetText).Compress<int>(1, -1, 1000, 0, "int");
  f.Pointers<qrv::vector<ModelObject*>, ModelObject>(&A::m_Targets, ModelObject::s_RTTI, "m_Targets",
                                                     "f:EDIT;e:BROWSE_OBJECT;d:Objects which should play animation;");
  f.String<qrv::string, &A::sElementName>("sElementName", kElementText);
  f.String<qrv::string, &A::sSeqName>("sSeqName", kSeqText);
  f.Value<CRTTIFieldInt>(&A::iCount, "iCount", kCountText);
  f.Value<CRTTIFieldFloat>(&A::m_MorphTime, "m_MorphTime", "f:EDIT;d:Morph Time;");
  f.EnumValue<ERefreshMode>(&A::eExtentsRefreshMode, "eExtentsRefreshMode", kRefreshText, kRefreshModes);
}

void act_PlayAnim::OnPostCreate() {
  Action::OnPostCreate();
  // Done once the object has been created, when the registered fields can hold their models. Null
  // entries are tolerated by MarkSaveable.
  MarkSaveable(cTarget);
  for (ModelObject* model : m_Targets) MarkSaveable(model);
}

// Returns the length of a single cycle, whatever iCount says, or 0 when the model lacks the clip.
// The model must not be null; InvokeAction filters for that.
float act_PlayAnim::PlayOn(ModelObject* model) {
  const int id = FindAnim(*model, sElementName, sSeqName);
  if (id == -1) return 0.0f;
  const float length = model->GetAnimLength(id);
  // The morph time is set before the clip starts. A negative m_MorphTime leaves the model's own
  // value alone.
  if (m_MorphTime >= 0.0f) SetMorphTimeOfRootElement(model, m_MorphTime);
  model->ClearFlag(kNotAnimatedFlag);
  ModelPlayAnimLooped(model, iCount, id);
  return length;
}

void act_PlayAnim::InvokeAction() {
  // Clears calls left from an earlier run. The flag must be reset after this and not before, since
  // StopUpdateExtents sets it and UpdateExtents would then not queue its next round.
  StopUpdateExtents();
  m_ExtentsStopped = false;
  qrv::vector<ModelObject*> models;
  if (cTarget) models.push_back(cTarget);
  for (ModelObject* model : m_Targets) {
    if (model) models.push_back(model);
  }
  for (ModelObject* model : models) {
    const float length = PlayOn(model);
    // A length of 0 means nothing was started on this model, so it asks for no continuous
    // refreshing.
    if (eExtentsRefreshMode == ERefreshMode::Continuous && length > 0.0f) {
      CallMethodIn(&g_PlayAnimUpdateExtentsMethod, kRefreshPeriod);
    }
    // In Single mode this call does the one refresh, as StopUpdateExtents runs UpdateExtents
    // before cancelling. The clamp bounds the delay on both sides, so the 0 of a missing clip is
    // raised to kMinRefreshTime.
    CallMethodIn(&g_PlayAnimStopUpdateExtentsMethod, std::clamp(length, kMinRefreshTime, kMaxRefreshTime));
  }
}

void act_PlayAnim::UpdateExtents() {
  if (cTarget) cTarget->AdjustExtentsToAllElements(true, true);
  for (ModelObject* model : m_Targets) {
    if (model) model->AdjustExtentsToAllElements(true, true);
  }
  // Keeps the chain of rounds going until the flag is set.
  if (!m_ExtentsStopped) CallMethodIn(&g_PlayAnimUpdateExtentsMethod, kRefreshPeriod);
}

void act_PlayAnim::StopUpdateExtents() {
  // The last round must come before the cancelling: it may queue another UpdateExtents, which the
  // calls below then remove.
  UpdateExtents();
  m_ExtentsStopped = true;
  DisableCallMethod(&g_PlayAnimUpdateExtentsMethod);
  DisableCallMethod(&g_PlayAnimStopUpdateExtentsMethod);
}

void act_PlayAnim::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // Lists the files of sSeqName for the target and each non-null entry of the list; sElementName
  // plays no part here.
  if (cTarget) CollectAnimationFiles(cTarget, nullptr, sSeqName.c_str(), resources);
  for (ModelObject* model : m_Targets) {
    if (model) CollectAnimationFiles(model, nullptr, sSeqName.c_str(), resources);
  }
}

void act_PlayAnim::Save(ISaveFile* file) {
  Action::Save(file);
  // A save ends the refreshing: scheduled calls are not saved.
  StopUpdateExtents();
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, cTarget);
  // Null entries are neither counted nor written, so the count equals the number of references
  // that Load will read.
  const int count = static_cast<int>(std::count_if(m_Targets.begin(), m_Targets.end(), [](ModelObject* m) { return m; }));
  chunk.GetChunk()->WriteInt(count);
  for (ModelObject* model : m_Targets) {
    if (model) SgSaveObjectRef(&chunk, model);
  }
}

void act_PlayAnim::Load(ISaveFile* file) {
  Action::Load(file);
  // Ends refreshing for the targets held so far, before the record brings in others.
  StopUpdateExtents();
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  cTarget = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  const int count = chunk.GetChunk()->ReadInt();
  // Every reference takes at least a byte: a larger count is a damaged record.
  if (count < 0 || count > chunk.GetChunk()->DataRemaining()) return;
  for (int i = 0; i < count; ++i) {
    // A reference that is no ModelObject is read but dropped, which keeps the reading position
    // right for the next one.
    if (auto* model = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk))) m_Targets.push_back(model);
  }
}

// ---- act_PlayAnimWait ----

void act_PlayAnimWait::RegisterFields() {
  RTTIFields<act_PlayAnimWait> f(s_RTTI);
  using A = act_PlayAnimWait;
  f.Pointer<ModelObject>(&A::cTarget, ModelObject::s_RTTI, "cTarget", kTargetText).Compress<int>(1, -1, 1000, 0, "int");
  f.String<qrv::string, &A::sElementName>("sElementName", kElementText);
  f.String<qrv::string, &A::sSeqName>("sSeqName", kSeqText);
  f.Value<CRTTIFieldInt>(&A::iCount, "iCount", kCountText);
  f.EnumValue<ERefreshMode>(&A::eExtentsRefreshMode, "eExtentsRefreshMode", kRefreshText, kRefreshModes);
}

void act_PlayAnimWait::Invoke() {
  // An unmet condition skips the animation, not the chain: the next action runs at once, without
  // fDelay.
  if (!IsConditionMet()) {
    InvokeNext();
    return;
  }
  // Through the timer even without a delay, as the hand-over is.
  CallMethodIn(FindMethod("InvokeAction"), fDelay);
}

void act_PlayAnimWait::InvokeAction() {
  float wait = 0.0f;
  // With no target or no such clip the wait stays 0 and the chain still goes on through the timer.
  const int id = cTarget ? FindAnim(*cTarget, sElementName, sSeqName) : -1;
  if (id != -1) {
    float cycle = cTarget->GetAnimLength(id);
    const int element = cTarget->GetElementID(sElementName.c_str());
    // The morph into the clip counts as part of each cycle. A length of 2 and a morph of 0.5 make
    // 2.5, so iCount 3 waits 7.5, and -1 waits 0.
    if (element != -1) cycle += cTarget->GetAnimMorphTime(element);
    cTarget->ClearFlag(kNotAnimatedFlag);
    ModelPlayAnimLooped(cTarget, iCount, id);
    MarkSaveable(cTarget);
    // A looping animation does not hold the chain.
    wait = iCount > 0 ? static_cast<float>(iCount) * cycle : 0.0f;
    if (eExtentsRefreshMode == ERefreshMode::Continuous) {
      CallMethodIn(&g_PlayAnimWaitUpdateExtentsMethod, kRefreshPeriod);
    }
    // The stop comes after one cycle, so a looping clip also gets an end to its refreshing. Single
    // has only this call, whose last round is its one refresh.
    if (eExtentsRefreshMode != ERefreshMode::None) CallMethodIn(&g_PlayAnimWaitStopUpdateExtentsMethod, cycle);
  }
  CallMethodIn(FindMethod("InvokeNext"), wait);
}

void act_PlayAnimWait::UpdateExtents() {
  if (cTarget) cTarget->AdjustExtentsToAllElements(true, true);
  // Queues itself without any check, so only StopUpdateExtents ends the rounds.
  CallMethodIn(&g_PlayAnimWaitUpdateExtentsMethod, kRefreshPeriod);
}

void act_PlayAnimWait::StopUpdateExtents() {
  // This round queues a further one, so the cancelling has to follow it.
  UpdateExtents();
  DisableCallMethod(&g_PlayAnimWaitUpdateExtentsMethod);
  DisableCallMethod(&g_PlayAnimWaitStopUpdateExtentsMethod);
}

void act_PlayAnimWait::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (cTarget) CollectAnimationFiles(cTarget, nullptr, sSeqName.c_str(), resources);
}

void act_PlayAnimWait::Save(ISaveFile* file) {
  Action::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Only the target is written; the clip name, the count and the mode are not part of this chunk.
  SgSaveObjectRef(&chunk, cTarget);
}

void act_PlayAnimWait::Load(ISaveFile* file) {
  Action::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // With another chunk id the target stays as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  cTarget = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
}
