#pragma once
// Animation poses layered over a model's own animation, per mesh element.
// Each layer samples one clip of the model at its own time, optionally
// relative to a reference pose, and fades in over its blend time; the
// blender folds the live layers into one transform per element, which the
// owner composes with the element's local frame. Owners: the AI body's
// upper-body and aiming poses, the wagon's reins and harness.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class IModelObject;
class ISaveFile;

// The engine's animation transform: a position, a rotation quaternion
// (x, y, z, w) and four scale values the blender keeps at 1.
struct BoneTransform {
  vec3 position;
  vec4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
  float scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  // t of T, from the default transform (t = 0) to T itself (t = 1).
  static BoneTransform Scale(float t, const BoneTransform& T);
  static BoneTransform Interpolate(float t, const BoneTransform& A, const BoneTransform& B);
  static BoneTransform Invert(const BoneTransform& T);
  static BoneTransform Multiply(const BoneTransform& A, const BoneTransform& B);
  static mtx43 ToMatrix(const BoneTransform& T);
};

class AnimPoseLayer {
 public:
  static constexpr uint8_t kLoop = 1, kStaticPose = 2;
  static constexpr uint16_t kNoSlot = 0xFFFF;

  void Init(IModelObject* model, uint16_t sparseSlots);
  void SetAnimation(int32_t animation, int32_t reference, bool loop, float blendTime);
  void SetPose(int32_t animation, float frame);
  bool IsFinished() const;
  // The layer's transform of a mesh element; null when it has none.
  const BoneTransform* GetTransform(int element);
  void SetTime(float time);
  void Advance(float seconds);
  // Fade-in weight: elapsed over blend time, 1 once it is reached.
  float GetWeight() const;

  IModelObject* GetModel() const { return m_Model; }
  int32_t GetAnimation() const { return m_Animation; }
  float GetTime() const { return m_Time; }
  float GetReferenceTime() const { return m_ReferenceTime; }
  float GetElapsed() const { return m_Elapsed; }
  float GetBlendTime() const { return m_BlendTime; }
  float GetLength() const { return m_Length; }
  bool IsLooping() const { return (m_Flags & kLoop) != 0; }
  bool IsStatic() const { return (m_Flags & kStaticPose) != 0; }
  uint16_t GetSlotCount() const { return m_SlotCount; }

  void Save(ISaveFile* file) const;
  // False when the chunk failed; the layer is then empty.
  bool Load(ISaveFile* file);

 private:
  static constexpr uint8_t kCached = 1, kMissing = 2, kReferenceReady = 4, kCurrentReady = 8;
  bool IsSparse() const { return !m_ElementMap.empty() || m_SparseSlots > 0; }
  void Empty();
  void RebuildCaches();
  int SlotOf(int element);
  bool Sample(int32_t animation, int element, float frame, BoneTransform& out) const;

  IModelObject* m_Model = nullptr;
  uint8_t m_Flags = 0;
  int32_t m_Animation = -1;
  float m_Time = -1.0f;
  int32_t m_ReferenceAnimation = -1;
  float m_ReferenceTime = -1.0f;
  float m_Elapsed = 0.0f;
  float m_BlendTime = 0.0f;
  float m_Speed = 1.0f;
  float m_FrameRate = 1.0f;
  float m_Length = 0.0f;
  bool m_Hold = true;
  uint16_t m_SlotCount = 0;
  uint16_t m_SlotCapacity = 0;
  uint16_t m_SparseSlots = 0;  // 0: dense, slot i is element i
  std::vector<uint8_t> m_SlotStates;
  std::vector<BoneTransform> m_Reference;
  std::vector<BoneTransform> m_Current;
  std::vector<uint16_t> m_ElementMap;
  uint16_t m_SlotsUsed = 0;
};

class AnimPoseBlender {
 public:
  static constexpr size_t kMaxLayers = 8;
  static constexpr float kPoseBlendTime = 0.3f;

  void Reset(IModelObject* model, uint16_t sparseSlots);
  // Null for a negative animation. A ninth layer pushes out the oldest.
  AnimPoseLayer* AddLayer(int32_t animation, bool loop, float blendTime, int32_t reference);
  AnimPoseLayer* AddPoseLayer(int32_t animation, float frame);
  AnimPoseLayer* AddLayerByName(const char* reference, const char* animation);
  void PopLayer();
  // Once a frame: drops layers that ended or that a newer layer covers, then
  // moves the rest on.
  void RemoveFinished(float seconds);
  bool GetElementTransform(int element, BoneTransform& out);
  float GetBlendFactor() const;
  // Fades the blender out over the duration from where its fade stands now.
  void FadeOut(float duration);
  // The newest layer, null when it has none.
  AnimPoseLayer* GetCurrentLayer() { return m_Layers.empty() ? nullptr : &m_Layers.back(); }

  size_t GetLayerCount() const { return m_Layers.size(); }
  const std::list<AnimPoseLayer>& GetLayers() const { return m_Layers; }
  IModelObject* GetModel() const { return m_Model; }
  float GetWeight() const { return m_Weight; }
  int32_t GetMode() const { return m_Mode; }
  void SetMode(int32_t mode) { m_Mode = mode; }
  // "layers=N" and each layer's animation, time and weight, for the world dump.
  void DescribeState(std::string& out) const;

  void Save(ISaveFile* file) const;
  // A damaged chunk, or more layers than a blender holds, changes nothing.
  bool Load(ISaveFile* file);

 private:
  float Now() const;
  AnimPoseLayer& Append();
  void RestartFade(float duration);

  std::list<AnimPoseLayer> m_Layers;  // oldest first
  IModelObject* m_Model = nullptr;
  uint16_t m_SparseSlots = 0;
  float m_Weight = 1.0f;
  bool m_FadeTarget = true;
  float m_FadeDuration = 0.0f;
  float m_FadeStart = 0.0f;
  int32_t m_Mode = 0;  // 0 interpolate, 1 additive
};
