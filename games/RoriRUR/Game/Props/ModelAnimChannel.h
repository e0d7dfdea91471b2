#pragma once
// One animation of one animation block of a model, kept in step with
// something else: a master channel, a wanted movement speed or a given
// cycle time. A model's owner holds its channels by value; the model
// outlives them.

#include <cstdint>
#include <string>

class IModelObject;
class ModelAnimChannel;

// What a caller wants a channel to play. Callers state it every frame; a
// request the channel already plays changes nothing.
struct ModelAnimRequest {
  const ModelAnimChannel* master = nullptr;
  // The animation index in the high 16 bits; negative stops the channel.
  int32_t animation = -1;
  bool loop = false;
  // Game time; negative when any start will do.
  float start = -1.0f;
  float morphTime = 0.0f;
  int32_t morphMode = 0;
  // Seconds a cycle; 0 or less plays the animation at its own length.
  float duration = 0.0f;
  bool keepPhase = false;
};

class ModelAnimChannel {
 public:
  // Control flags a model with a channel runs with, and without.
  static constexpr uint32_t kAnimatedControlFlag = 0x100000;
  static constexpr uint32_t kStaticControlFlag = 4;

  // Binds the channel to the model and the animation block of one of its
  // elements (-1: none). Nothing plays yet; the speed multiplier is 1.
  void Init(IModelObject* model, int32_t block);
  void Play(const ModelAnimRequest& request);
  // Once a frame: starts what a request asked for and keeps the speed in
  // step with the master, the wanted speed or the cycle time.
  void Update();
  // Where the animation stands in its cycle, 0 to 1.
  float GetPhase() const;
  // "animation=A phase=P speed=S" for the world dump.
  void DescribeState(std::string& out) const;

  // The ground a walk should cover each second (0: none), and a scale on the
  // speed handed to the model.
  void SetWantedSpeed(float speed) { m_WantedSpeed = speed; }
  void SetSpeedMultiplier(float multiplier) { m_SpeedMultiplier = multiplier; }
  // The frame time the morph times and speeds were made for (0: any).
  void SetReferenceTimeStep(float seconds) { m_ReferenceTimeStep = seconds; }
  float GetLength() const { return m_Length; }
  float GetFrameRate() const { return m_FrameRate; }
  float GetDuration() const { return m_Duration; }
  float GetCycleDistance() const { return m_CycleDistance; }
  float GetCycleTurn() const { return m_CycleTurn; }
  bool IsLooping() const { return m_Loop; }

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
  // The model's own clip id: the animation index of the packed id.
  int32_t Clip() const { return m_Animation < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(m_Animation) >> 16); }
  bool Satisfies(const ModelAnimRequest& request, float now) const;
  void Stop();
  void MeasureCycle(const ModelAnimRequest& request);
  void StartPending();
  float WrapPhase(float phase) const;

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
