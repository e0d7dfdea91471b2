#pragma once
// One animation of one animation block of a model, kept in step with
// something else: a master channel, a wanted movement speed or a given
// cycle time. A model's owner holds its channels by value; the model
// outlives them.

#include <cstdint>

class IModelObject;

class ModelAnimChannel {
 public:
  // Control flags a model with a channel runs with, and without.
  static constexpr uint32_t kAnimatedControlFlag = 0x100000;
  static constexpr uint32_t kStaticControlFlag = 4;

  // Binds the channel to the model and the animation block of one of its
  // elements (-1: none). Nothing plays yet; the speed multiplier is 1.
  void Init(IModelObject* model, int32_t block);

  IModelObject* GetModel() const { return m_Model; }
  const ModelAnimChannel* GetMaster() const { return m_Master; }
  int32_t GetAnimBlock() const { return m_AnimBlock; }
  // Block in the low 16 bits, animation index in the high 16; -1 none.
  int32_t GetAnimation() const { return m_Animation; }
  int32_t GetPlayHandle() const { return m_PlayHandle; }
  float GetSpeed() const { return m_Speed; }
  float GetSpeedMultiplier() const { return m_SpeedMultiplier; }
  bool IsRestartPending() const { return m_RestartPending; }

 private:
  const ModelAnimChannel* m_Master = nullptr;
  IModelObject* m_Model = nullptr;
  int32_t m_AnimBlock = -1;
  int32_t m_Animation = -1;
  int32_t m_PlayHandle = -1;
  bool m_Loop = false;
  float m_Start = 0.0f;
  float m_Duration = 0.0f;
  float m_MorphTime = 0.0f;
  int32_t m_MorphMode = 0;
  float m_Length = 0.0f;
  float m_FrameRate = 0.0f;
  float m_Speed = 0.0f;
  float m_SpeedMultiplier = 1.0f;
  float m_CycleDistance = 0.0f;
  float m_CycleTurn = 0.0f;
  bool m_RestartPending = false;
  float m_WantedSpeed = 0.0f;
  float m_Clock = 0.0f;
  float m_ReferenceTimeStep = 0.0f;
};
