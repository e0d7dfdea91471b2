/*
 * Blends a stack of animation layers into one offset per model element. Each layer samples its
 * clip, expresses the sample relative to a reference frame and caches the result in a slot; the
 * blender folds the layers from oldest to newest and applies its own weight. Adding a layer
 * appends it at the back and restarts the overall fade. RemoveFinished is the per-step call: it
 * drops layers that no longer count and then moves the rest forward in time. Saving keeps the
 * settings but not the cached samples, which are taken again on demand after a load.
 */
#include "games/RoriRUR/Game/Props/AnimPoseBlender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Math/Matrix.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"

namespace {

// Just under 1, so that a ratio which rounding leaves a hair short of full still counts as faded
// in.
constexpr float kPoseFadeCompleteRatio = 0.999999f;
// A static pose is sampled against its own clip at this frame.
constexpr float kPoseReferenceTime = 60.0f;

vec4 PoseNormalised(const vec4& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // The negated test also catches a NaN length; that and a length too small to divide by return q
  // unchanged.
  if (!(length > 1e-9f)) return q;
  return vec4(q.x / length, q.y / length, q.z / length, q.w / length);
}

// R(q) times v, the rows written out for a unit quaternion.
vec3 PoseRotate(const vec4& q, const vec3& v) {
  // A quarter turn about z, q = (0, 0, 0.7071, 0.7071), takes (1, 0, 0) to (0, 1, 0). A q that is
  // not of unit length also scales the result by its squared length: length 2 gives four times the
  // vector.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return vec3((w * w + x * x - y * y - z * z) * v.x + (2 * x * y - 2 * w * z) * v.y + (2 * x * z + 2 * w * y) * v.z,
              (2 * x * y + 2 * w * z) * v.x + (w * w - x * x + y * y - z * z) * v.y + (2 * y * z - 2 * w * x) * v.z,
              (2 * x * z - 2 * w * y) * v.x + (2 * y * z + 2 * w * x) * v.y + (w * w - x * x - y * y + z * z) * v.z);
}

// Hamilton product. Under PoseRotate the result turns by b first and then by a, so the arguments
// cannot be swapped.
vec4 PoseHamilton(const vec4& a, const vec4& b) {
  return vec4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
              a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// A run-time cast across interfaces: a null model, or one that does not have the other interface,
// gives null.
IGSObject* PoseGameObject(IModelObject* model) { return dynamic_cast<IGSObject*>(model); }

ISaveGame* PoseSaveable(IModelObject* model) { return dynamic_cast<ISaveGame*>(model); }

IModelObject* PoseModelOf(ISaveGame* saved) { return dynamic_cast<IModelObject*>(saved); }

}  // namespace

// ---- transforms ----

BoneTransform BoneTransform::Scale(float t, const BoneTransform& T) {
  // Both ends skip the slerp, so weight 1 returns T exactly, without normalising it. In between, t
  // = 0.5 turns a 90 degree rotation into 45 degrees and a position of (2, 0, 0) into (1, 0, 0).
  if (t == 0.0f) return BoneTransform{};
  if (t == 1.0f) return T;
  BoneTransform out = T;
  out.rotation = QuaternionSlerp(vec4(0.0f, 0.0f, 0.0f, 1.0f), PoseNormalised(T.rotation), t);
  out.position = T.position * t;
  return out;
}

BoneTransform BoneTransform::Interpolate(float t, const BoneTransform& A, const BoneTransform& B) {
  if (t == 0.0f) return A;
  if (t == 1.0f) return B;
  BoneTransform out = A;
  out.rotation = QuaternionSlerp(PoseNormalised(A.rotation), PoseNormalised(B.rotation), t);
  out.position = A.position * (1.0f - t) + B.position * t;
  return out;
}

// Expects a unit rotation, since the conjugate is the inverse only then. Multiply(Invert(T), T)
// cancels both parts, giving position 0 and rotation (0, 0, 0, 1); GetTransform relies on this to
// make a sample relative to its reference.
BoneTransform BoneTransform::Invert(const BoneTransform& T) {
  BoneTransform out = T;
  out.position = PoseRotate(T.rotation, T.position) * -1.0f;
  out.rotation = vec4(-T.rotation.x, -T.rotation.y, -T.rotation.z, T.rotation.w);
  return out;
}

BoneTransform BoneTransform::Multiply(const BoneTransform& A, const BoneTransform& B) {
  const vec4& q = A.rotation;
  const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // Dividing the conjugate by the squared length gives the true inverse quaternion. A zero
  // quaternion gives k = 0 instead of a division by zero, and B's position then adds nothing.
  const float k = norm > 0.0f ? 1.0f / norm : 0.0f;
  BoneTransform out = A;
  out.position = A.position + PoseRotate(vec4(-q.x * k, -q.y * k, -q.z * k, q.w * k), B.position);
  out.rotation = PoseHamilton(A.rotation, B.rotation);
  return out;
}

mtx43 BoneTransform::ToMatrix(const BoneTransform& T) {
  mtx43 out;
  out.FromQuaternion(PoseNormalised(T.rotation));
  // Row 3 holds the position, the same row Sample reads it from.
  out.SetRow(3, T.position);
  return out;
}

// ---- layer ----

void AnimPoseLayer::Init(IModelObject* model, uint16_t sparseSlots) {
  *this = AnimPoseLayer{};
  m_Model = model;
  // With no sparse slots the layer gets no element map, and SlotOf uses the element number itself
  // as the slot.
  if (!model || sparseSlots == 0) return;
  m_SparseSlots = m_SlotCount = sparseSlots;
  m_ElementMap.assign(static_cast<size_t>(std::max(1, model->GetElementsNumber())), kNoSlot);
}

// Drops the clip but keeps the model and the slot layout. A slot count that SlotOf had raised
// falls back to the number first asked for.
void AnimPoseLayer::Empty() {
  IModelObject* model = m_Model;
  const uint16_t sparse = m_SparseSlots;
  Init(model, sparse);
}

void AnimPoseLayer::RebuildCaches() {
  const int elements = m_Model ? m_Model->GetElementsNumber() : 0;
  if (IsSparse()) {
    m_ElementMap.assign(static_cast<size_t>(std::max(1, elements)), kNoSlot);
    m_SlotsUsed = 0;
  } else {
    // In the dense layout there is one slot per element; an element past the clamp gets -1 from
    // SlotOf and so no transform.
    m_SlotCount = static_cast<uint16_t>(std::clamp(elements, 0, 0xFFFE));
  }
  // Storage only grows. When the present arrays are large enough they are reused, and clearing the
  // states below is what keeps the previous clip's transforms from being returned.
  if (m_SlotCapacity < m_SlotCount) {
    m_SlotStates.assign(m_SlotCount, 0);
    m_Current.assign(m_SlotCount, BoneTransform{});
    m_Reference.clear();
    m_SlotCapacity = m_SlotCount;
  }
  if (m_ReferenceTime >= 0.0f && m_Reference.empty()) m_Reference.assign(m_SlotCapacity, BoneTransform{});
  std::fill(m_SlotStates.begin(), m_SlotStates.end(), 0);
}

void AnimPoseLayer::SetAnimation(int32_t animation, int32_t reference, bool loop, float blendTime) {
  if (animation < 0) return Empty();
  m_Animation = animation;
  m_Time = 0.0f, m_ReferenceTime = 0.0f, m_Elapsed = 0.0f;
  m_BlendTime = blendTime;
  m_Flags = loop ? kLoop : 0;
  // Without a reference clip the clip is measured against its own frame 0, so the layer starts
  // with no offset and adds only the motion since then.
  m_ReferenceAnimation = reference < 0 ? animation : reference;
  m_Speed = 1.0f;
  m_FrameRate = m_Model ? m_Model->GetAnimFreq(animation) : 0.0f;
  // The length is a distance in frames: a clip from frame 10 to 40 gives 30, and m_Time runs from
  // 0 to 30.
  m_Length = m_Model ? std::fabs(m_Model->GetLastFrame(animation) - m_Model->GetFirstFrame(animation)) : 0.0f;
  // Must come after the reference time is set, because that decides whether reference storage is
  // allocated.
  RebuildCaches();
}

// Meant for a layer fresh from Init: m_Elapsed is not reset here, so the blend-in goes on from
// whatever it holds. A negative animation is turned away by AddPoseLayer, not here.
void AnimPoseLayer::SetPose(int32_t animation, float frame) {
  m_Animation = animation;
  m_Time = frame;
  m_ReferenceAnimation = animation;
  m_ReferenceTime = kPoseReferenceTime;
  m_Flags = kStaticPose;
  m_BlendTime = AnimPoseBlender::kPoseBlendTime;
  m_Speed = 1.0f, m_FrameRate = 1.0f;
  m_Length = m_Model ? std::fabs(m_Model->GetLastFrame(animation) - m_Model->GetFirstFrame(animation)) : 0.0f;
  RebuildCaches();
}

bool AnimPoseLayer::IsFinished() const {
  if (m_Animation < 0) return true;
  // The exact comparison works because Advance and SetTime cap the time at m_Length itself. The
  // clip ends only if m_Hold is set; with it clear, the layer stays on its last frame and keeps
  // contributing.
  return !(m_Flags & (kLoop | kStaticPose)) && m_Time == m_Length && m_ReferenceTime != -1.0f && m_Hold;
}

float AnimPoseLayer::GetWeight() const {
  // The weight rises linearly: 0.1 s into a 0.4 s blend gives 0.25. A blend time of zero means
  // full weight from the start.
  if (!(m_BlendTime > 0.0f) || m_Elapsed >= m_BlendTime) return 1.0f;
  return m_Elapsed / m_BlendTime;
}

bool AnimPoseLayer::Sample(int32_t animation, int element, float frame, BoneTransform& out) const {
  mtx43 sampled;
  // The clip goes in the upper 16 bits and the element in the lower: animation 3, element 5 gives
  // 0x30005. An element of 65536 or more would spill into the clip number.
  const int packed = static_cast<int>((static_cast<uint32_t>(animation) << 16) | static_cast<uint32_t>(element));
  if (!m_Model || !m_Model->GetAnimXform(packed, frame, sampled)) return false;
  out = BoneTransform{};
  out.position = sampled.GetRow(3);
  out.rotation = PoseNormalised(sampled.ToQuaternion());
  return true;
}

int AnimPoseLayer::SlotOf(int element) {
  if (element < 0) return -1;
  if (!IsSparse()) return element < m_SlotCount ? element : -1;
  if (static_cast<size_t>(element) >= m_ElementMap.size()) return -1;
  // In the sparse layout an element gets its slot on first request, so even a lookup can change
  // the layer.
  if (m_ElementMap[static_cast<size_t>(element)] != kNoSlot) return m_ElementMap[static_cast<size_t>(element)];
  if (m_SlotsUsed >= m_SlotCount) {
    // Every slot is taken: one more, and the map starts again.
    ++m_SlotCount;
    // With two slots held by elements 4 and 9, a request for 12 raises the count to 3, clears the
    // map and gives 12 slot 0; 4 and 9 get new slots when next asked for. The arrays may be
    // reallocated, so a pointer GetTransform returned earlier must not be used after this.
    RebuildCaches();
  }
  m_ElementMap[static_cast<size_t>(element)] = m_SlotsUsed;
  return m_SlotsUsed++;
}

const BoneTransform* AnimPoseLayer::GetTransform(int element) {
  if (IsFinished()) return nullptr;
  const int slot = SlotOf(element);
  if (slot < 0 || static_cast<size_t>(slot) >= m_SlotStates.size()) return nullptr;
  // Taken only after SlotOf, which may replace the state array.
  uint8_t& state = m_SlotStates[static_cast<size_t>(slot)];
  // A failed sample is remembered and not tried again until RebuildCaches clears the states.
  if (state & kMissing) return nullptr;
  if (!(state & kCurrentReady)) {
    BoneTransform current;
    if (!Sample(m_Animation, element, m_Time, current)) return state |= kMissing, nullptr;
    if (m_ReferenceAnimation >= 0) {
      // RebuildCaches leaves this array empty when the reference time is negative, so it is sized
      // here before the slot is indexed.
      if (m_Reference.size() < m_SlotStates.size()) m_Reference.resize(m_SlotStates.size());
      BoneTransform& reference = m_Reference[static_cast<size_t>(slot)];
      if (!(state & kReferenceReady)) {
        if (!Sample(m_ReferenceAnimation, element, m_ReferenceTime, reference)) return state |= kMissing, nullptr;
        // Stored already inverted and kept across time changes, since the reference frame is
        // fixed; only the current sample is taken again.
        reference = BoneTransform::Invert(reference);
        state |= kReferenceReady;
      }
      current = BoneTransform::Multiply(reference, current);
    }
    m_Current[static_cast<size_t>(slot)] = current;
    state |= kCached | kCurrentReady;
  }
  return &m_Current[static_cast<size_t>(slot)];
}

void AnimPoseLayer::SetTime(float time) {
  if (!m_Model || time == m_Time) return;
  m_Time = std::clamp(time, 0.0f, m_Length);
  const int elements = m_Model->GetElementsNumber();
  // Refreshes only the elements that have been asked for before. The map is read directly instead
  // of through SlotOf, which would hand a slot to every element of the model.
  for (int element = 0; element < elements; ++element) {
    int slot = -1;
    if (!IsSparse()) {
      slot = element < m_SlotCount ? element : -1;
    } else if (static_cast<size_t>(element) < m_ElementMap.size() && m_ElementMap[static_cast<size_t>(element)] != kNoSlot) {
      slot = m_ElementMap[static_cast<size_t>(element)];
    }
    if (slot < 0 || static_cast<size_t>(slot) >= m_SlotStates.size()) continue;
    uint8_t& state = m_SlotStates[static_cast<size_t>(slot)];
    if (!(state & kCached)) continue;
    state &= static_cast<uint8_t>(~kCurrentReady);
    GetTransform(element);
  }
}

void AnimPoseLayer::Advance(float seconds) {
  if (!m_Model) return;
  // Counted before the early return, so a static pose still blends in although its frame never
  // moves.
  m_Elapsed += seconds;
  if (!(seconds > 0.0f) || IsStatic() || IsFinished()) return;
  float t = m_Time + seconds * m_FrameRate * m_Speed;
  if (IsLooping()) {
    // Wraps with the remainder kept: at frame 28 of 30, a step of 3 frames gives 31 and then 1.
    if (m_Length > 0.0f) t = std::fmod(t, m_Length);
  } else {
    t = std::min(t, m_Length);
  }
  SetTime(t);
}

void AnimPoseLayer::Save(ISaveFile* file) const {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  // The reference comes first because Load decides by it whether any fields follow. The order of
  // the writes below must match the reads there.
  SgSaveObjectRef(file, PoseSaveable(m_Model));
  if (!m_Model) return;
  chunk->WriteInt(m_Flags);
  chunk->WriteInt(m_Animation);
  chunk->WriteFloat(m_Time);
  chunk->WriteInt(m_ReferenceAnimation);
  for (float value : {m_ReferenceTime, m_Elapsed, m_BlendTime, m_Speed, m_FrameRate, m_Length}) chunk->WriteFloat(value);
  chunk->WriteBool(m_Hold);
  chunk->WriteInt(m_SparseSlots);
}

bool AnimPoseLayer::Load(ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return false;
  ISaveGame* saved = SgLoadObjectRef(file);
  IModelObject* model = PoseModelOf(saved);
  if (!saved) {
    Init(nullptr, 0);
    return !chunk->Failed();
  }
  // All fields are read even when the saved object turns out not to be a model, so that the next
  // layer starts at the right place in the chunk. They wait in locals because Init resets the
  // whole layer.
  const int flags = chunk->ReadInt();
  const int32_t animation = chunk->ReadInt();
  const float time = chunk->ReadFloat();
  const int32_t reference = chunk->ReadInt();
  float values[6];
  for (float& value : values) value = chunk->ReadFloat();
  const bool hold = chunk->ReadBool();
  const int sparse = chunk->ReadInt();
  // A model that did not come back leaves the layer empty.
  Init(chunk->Failed() ? nullptr : model, static_cast<uint16_t>(std::clamp(sparse, 0, 0xFFFE)));
  if (chunk->Failed() || !model) return !chunk->Failed();
  // Keeps just the two known flag bits from the file.
  m_Flags = static_cast<uint8_t>(flags & (kLoop | kStaticPose));
  m_Animation = animation, m_Time = time, m_ReferenceAnimation = reference;
  m_ReferenceTime = values[0], m_Elapsed = values[1], m_BlendTime = values[2];
  m_Speed = values[3], m_FrameRate = values[4], m_Length = values[5];
  m_Hold = hold;
  RebuildCaches();
  return true;
}

// ---- blender ----

float AnimPoseBlender::Now() const {
  // Without a game object the clock stands at 0, and timed fades do not progress.
  IGSObject* object = PoseGameObject(m_Model);
  return object ? static_cast<float>(object->GetTime()) : 0.0f;
}

void AnimPoseBlender::Reset(IModelObject* model, uint16_t sparseSlots) {
  while (!m_Layers.empty()) m_Layers.pop_back();
  m_Weight = 1.0f;
  m_Model = model;
  m_SparseSlots = sparseSlots;
  m_FadeDuration = 0.0f, m_FadeStart = 0.0f, m_FadeTarget = true;
  m_Mode = 0;
}

AnimPoseLayer& AnimPoseBlender::Append() {
  // At the limit the oldest layer gives way. Layers are list nodes, so pointers to the others stay
  // valid.
  if (m_Layers.size() >= kMaxLayers) m_Layers.pop_front();
  m_Layers.emplace_back();
  m_Layers.back().Init(m_Model, m_SparseSlots);
  return m_Layers.back();
}

void AnimPoseBlender::RestartFade(float duration) {
  // Read before the fade fields change, then used to backdate the start so the factor does not
  // jump: at 0.25 with a duration of 0.4 the start is set 0.1 back, which gives 0.25 again. After
  // Reset the factor is already 1 and stays there when the first layer is added.
  const float factor = GetBlendFactor();
  m_FadeDuration = duration;
  m_FadeTarget = true;
  m_FadeStart = Now() - duration * factor;
}

AnimPoseLayer* AnimPoseBlender::AddLayer(int32_t animation, bool loop, float blendTime, int32_t reference) {
  if (animation < 0) return nullptr;
  AnimPoseLayer& layer = Append();
  layer.SetAnimation(animation, reference, loop, blendTime);
  RestartFade(layer.GetBlendTime());
  return &layer;
}

AnimPoseLayer* AnimPoseBlender::AddPoseLayer(int32_t animation, float frame) {
  if (animation < 0) return nullptr;
  AnimPoseLayer& layer = Append();
  layer.SetPose(animation, frame);
  RestartFade(kPoseBlendTime);
  return &layer;
}

AnimPoseLayer* AnimPoseBlender::AddLayerByName(const char* reference, const char* animation) {
  if (!m_Model) return nullptr;
  const int referenceId = reference && *reference ? m_Model->GetAnimID(0, reference) : -1;
  const int animationId = animation && *animation ? m_Model->GetAnimID(0, animation) : -1;
  // The blend time of 0 gives the layer full weight at once. A missing animation name becomes -1,
  // which AddLayer refuses; a missing reference name makes the clip its own reference.
  return AddLayer(animationId, false, 0.0f, referenceId);
}

void AnimPoseBlender::PopLayer() {
  if (!m_Layers.empty()) m_Layers.pop_back();
}

void AnimPoseBlender::FadeOut(float duration) {
  // A repeated call leaves a running fade-out alone instead of restarting it.
  if (!m_FadeTarget) return;
  const float factor = GetBlendFactor();
  m_FadeDuration = duration;
  m_FadeTarget = false;
  // Backdated by the part already faded: at factor 0.75 with a duration of 2 the start lies 0.5
  // back, and 1 - 0.5 / 2 gives 0.75 again.
  m_FadeStart = Now() - (1.0f - factor) * duration;
}

float AnimPoseBlender::GetBlendFactor() const {
  // Without a duration the factor switches straight to its end value. GetElementTransform applies
  // m_Weight, not this factor.
  if (!(m_FadeDuration > 0.0f)) return m_FadeTarget ? 1.0f : 0.0f;
  const float c = std::min(1.0f, (Now() - m_FadeStart) / m_FadeDuration);
  return m_FadeTarget ? c : 1.0f - c;
}

// A layer under one that has faded in fully adds nothing to any element:
// it goes, however many layers lie between.
void AnimPoseBlender::RemoveFinished(float seconds) {
  if (!(seconds > 0.0f)) return;
  bool covered = false;
  for (auto it = m_Layers.end(); it != m_Layers.begin();) {
    --it;
    if (it->IsFinished() || covered) {
      // erase returns the next newer layer, so the decrement at the top of the loop lands on the
      // next older one.
      it = m_Layers.erase(it);
      continue;
    }
    // Looks ahead by this step, because the layers advance only after the loop: 0.19 s elapsed of
    // a 0.2 s blend plus a step of 0.02 s already covers the older layers.
    const float elapsed = it->GetElapsed() + seconds;
    const float blend = it->GetBlendTime();
    covered = elapsed >= blend || !(blend > 0.0f) || elapsed / blend >= kPoseFadeCompleteRatio;
  }
  for (AnimPoseLayer& layer : m_Layers) layer.Advance(seconds);
}

bool AnimPoseBlender::GetElementTransform(int element, BoneTransform& out) {
  if (m_Weight == 0.0f) return false;
  BoneTransform result;
  bool any = false;
  for (AnimPoseLayer& layer : m_Layers) {
    const BoneTransform* sampled = layer.GetTransform(element);
    if (!sampled) continue;
    if (m_Mode == 1) {
      // Here the weight is applied to each layer before the offsets are chained, so the result is
      // not scaled again at the end.
      result = BoneTransform::Multiply(result, BoneTransform::Scale(layer.GetWeight() * m_Weight, *sampled));
    } else {
      // Each layer pulls the result so far towards itself: position 2 at full weight, then 6 at
      // weight 0.25, gives 3, and an m_Weight of 0.5 makes that 1.5. The first layer blends from
      // the default transform.
      result = BoneTransform::Interpolate(layer.GetWeight(), any ? result : BoneTransform{}, *sampled);
    }
    any = true;
  }
  // On false `out` is untouched, so the caller's own value stands.
  if (!any) return false;
  out = m_Mode == 1 ? result : BoneTransform::Scale(m_Weight, result);
  return true;
}

void AnimPoseBlender::DescribeState(std::string& out) const {
  char text[96];
  std::snprintf(text, sizeof text, "layers=%zu factor=%.2f", m_Layers.size(), GetBlendFactor());
  out += text;
  for (const AnimPoseLayer& layer : m_Layers) {
    std::snprintf(text, sizeof text, " [anim=%d t=%.1f w=%.2f%s]", layer.GetAnimation(), layer.GetTime(),
                  layer.GetWeight(), layer.IsFinished() ? " done" : "");
    out += text;
  }
}

void AnimPoseBlender::Save(ISaveFile* file) const {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  chunk->WriteInt(static_cast<int32_t>(m_Layers.size()));
  for (const AnimPoseLayer& layer : m_Layers) layer.Save(file);
  SgSaveObjectRef(file, PoseSaveable(m_Model));
  chunk->WriteInt(m_SparseSlots);
  chunk->WriteFloat(m_Weight);
  chunk->WriteBool(m_FadeTarget);
  chunk->WriteFloat(m_FadeDuration);
  // An absolute reading of the Now() clock, so a restored fade continues correctly only if the
  // object's time is restored as well.
  chunk->WriteFloat(m_FadeStart);
  chunk->WriteInt(m_Mode);
}

bool AnimPoseBlender::Load(ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return false;
  const int count = chunk->ReadCount(ESGValue::ObjectRef);
  if (chunk->Failed() || count > static_cast<int>(kMaxLayers)) return false;
  // Everything is read into locals and taken over only after the last check, so a failed load
  // leaves the blender as it was.
  std::list<AnimPoseLayer> layers;
  for (int i = 0; i < count; ++i) {
    layers.emplace_back();
    if (!layers.back().Load(file)) return false;
  }
  IModelObject* model = PoseModelOf(SgLoadObjectRef(file));
  const int sparse = chunk->ReadInt();
  const float weight = chunk->ReadFloat();
  const bool target = chunk->ReadBool();
  const float duration = chunk->ReadFloat();
  const float start = chunk->ReadFloat();
  const int mode = chunk->ReadInt();
  if (chunk->Failed()) return false;
  m_Layers = std::move(layers);
  m_Model = model;
  m_SparseSlots = static_cast<uint16_t>(std::clamp(sparse, 0, 0xFFFE));
  m_Weight = weight, m_FadeTarget = target, m_FadeDuration = duration, m_FadeStart = start, m_Mode = mode;
  return true;
}
