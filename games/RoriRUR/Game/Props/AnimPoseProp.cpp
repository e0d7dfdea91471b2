/*
 * Drives a model by two means: a channel plays the body clip, and a blender poses elements over
 * it. OnCreate turns the registered fields into a standing channel request and at most one blender
 * layer. OnFrame then repeats the request, updates the channel, ages the layers and writes the
 * poses last, so they are read from layers already moved on to this frame. Beyond the base class's
 * data, a save holds just the blender.
 */
#include "games/RoriRUR/Game/Props/AnimPoseProp.h"

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AnimPoseProp> AnimPoseProp::s_RTTI("AnimPoseProp", AnimPoseProp::kClassId,
                                                   &AnimPoseProp::RegisterFields, &ModelObject::s_RTTI);

void AnimPoseProp::RegisterFields() {
  RTTIFields<AnimPoseProp> fields(s_RTTI);
  fields.String<qrv::string, &AnimPoseProp::m_BodyAnim>("m_BodyAnim",
                                                        "f:EDIT;e:EDIT;c:POSE;d:Clip the body plays, looping;");
  fields.Value<CRTTIFieldFloat>(&AnimPoseProp::m_WantedSpeed, "m_WantedSpeed",
                                "f:EDIT;e:EDIT;c:POSE;d:Ground the body's clip should cover a second (0: its own pace);");
  fields.String<qrv::string, &AnimPoseProp::m_PoseAnim>("m_PoseAnim",
                                                        "f:EDIT;e:EDIT;c:POSE;d:Clip laid over the body as a pose;");
  fields.Value<CRTTIFieldFloat>(&AnimPoseProp::m_PoseBlendTime, "m_PoseBlendTime",
                                "f:EDIT;e:EDIT;c:POSE;d:Seconds the pose takes to fade in;");
}

void AnimPoseProp::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  m_Channel.Init(this, 0);
  m_Channel.SetWantedSpeed(m_WantedSpeed);
  m_Request = ModelAnimRequest{};
  // The request carries the clip id in its upper bits, so id 3 becomes 0x30000, while the blender
  // takes the same kind of id unshifted. With no clip named it is -1.
  m_Request.animation = m_BodyAnim.empty() ? -1 : GetAnimID(0, m_BodyAnim.c_str()) << 16;
  m_Request.loop = true;
  m_Blender.Reset(this, 0);
  if (!m_PoseAnim.empty()) m_Blender.AddLayer(GetAnimID(0, m_PoseAnim.c_str()), true, m_PoseBlendTime, -1);
  RegisterFrameHandler(kFrameMask);
}

// Each element the blender poses stands at its rest pivot moved by the pose.
void AnimPoseProp::ApplyPoses() {
  const int elements = GetElementsNumber();
  for (int element = 0; element < elements; ++element) {
    BoneTransform pose;
    // An element without a pose keeps the local matrix it has.
    if (!m_Blender.GetElementTransform(element, pose)) continue;
    mtx43 local = BoneTransform::ToMatrix(pose);
    const SMeshDescription* mesh = GetMeshDescription();
    // The pose's position is an offset: pivot (0, 10, 0) with pose (0, 2, 0) puts the element at
    // (0, 12, 0).
    local.SetRow(3, local.GetRow(3) + mesh->elements[static_cast<size_t>(element)].pivot);
    SetElementLocalMatrix(element, local);
  }
}

void AnimPoseProp::OnFrame() {
  m_Channel.Play(m_Request);
  m_Channel.Update();
  m_Blender.RemoveFinished(GetTimeDelta());
  ApplyPoses();
}

void AnimPoseProp::DescribeState(std::string& out) {
  out += "channel ";
  m_Channel.DescribeState(out);
  out += " blender ";
  m_Blender.DescribeState(out);
}

void AnimPoseProp::Save(ISaveFile* file) {
  ModelObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  m_Blender.Save(&chunk);
}

void AnimPoseProp::Load(ISaveFile* file) {
  ModelObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the blender as it stands.
  if (chunk.GetID() != kSaveChunkId) return;
  m_Blender.Load(&chunk);
}
