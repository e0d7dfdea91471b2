/*
 * Plays one clip on one animation block and keeps its pace. A request passes through Play, which
 * drops it if it is already met, and otherwise records the clip, measures its cycle and marks a
 * restart. The model hears of it only in Update, which advances the channel's own clock, starts
 * the pending clip at the right phase and then corrects the speed. A channel with a master reads
 * the master's phase, length and speed directly, so updating the master first gives it this
 * frame's values.
 */
#include "games/RoriRUR/Game/Props/ModelAnimChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"

// Everything goes back to its default, including the wanted speed, the multiplier and the
// reference time step, so those setters must be called after Init.
void ModelAnimChannel::Init(IModelObject* model, int32_t block) {
  *this = ModelAnimChannel{};
  m_Model = model;
  m_AnimBlock = block < 0 ? -1 : block;
  if (!model) return;
  // A model animated in parts is no static model any more: the engine poses
  // it every frame.
  if (auto* control = dynamic_cast<IControlObject*>(model)) {
    control->SetFlag(kAnimatedControlFlag);
    control->ClearFlag(kStaticControlFlag);
  }
  if (m_AnimBlock >= 0) model->SetAnimBlock(m_AnimBlock, true);
}

namespace {

constexpr float kChannelSameTime = 0.0001f;
// Speed changes smaller than this do not reach the model: re-timing a clip
// every frame for a rounding of the wanted speed would only jitter it.
constexpr float kSpeedChangeToApply = 0.1f;
constexpr const char* kChannelCycleHelper = "offsethelper";

IGSObject* ChannelObject(IModelObject* model) { return dynamic_cast<IGSObject*>(model); }

float ChannelNow(IModelObject* model) {
  IGSObject* object = ChannelObject(model);
  return object ? static_cast<float>(object->GetTime()) : 0.0f;
}

float ChannelTimeDelta(IModelObject* model) {
  IGSObject* object = ChannelObject(model);
  return object ? object->GetTimeDelta() : 0.0f;
}

// The shift is done unsigned so no sign bit is dragged down: 0x00050002 gives index 5. Negative
// ids stay -1 instead of turning into a large index.
int32_t ChannelIndexOf(int32_t animation) {
  return animation < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(animation) >> 16);
}

}  // namespace

// A loop keeps the fraction, and floor makes negative phases wrap too: 2.25 and -0.75 both give
// 0.25. A one-shot is held at its ends.
float ModelAnimChannel::WrapPhase(float phase) const {
  if (m_Loop) return phase - std::floor(phase);
  return std::clamp(phase, 0.0f, 1.0f);
}

float ModelAnimChannel::GetPhase() const {
  if (!m_Model || m_Animation < 0 || !(m_Length > 0.0f)) return 0.0f;
  return WrapPhase(m_Model->GetAnimFrame(Clip()) / m_Length);
}

// The block bits of the request are ignored, since Play puts in the channel's own block. Loop,
// morph and keepPhase are not compared either: changing those alone restarts nothing.
bool ModelAnimChannel::Satisfies(const ModelAnimRequest& request, float now) const {
  if (request.master != m_Master || ChannelIndexOf(request.animation) != ChannelIndexOf(m_Animation)) return false;
  if (request.duration > 0.0f) {
    // Length is in frames, so 30 frames at 15 a second make a cycle of 2 seconds.
    const float own = m_FrameRate > 0.0f ? m_Length / m_FrameRate : 0.0f;
    if (std::fabs(request.duration - own) > kChannelSameTime) return false;
  }
  // m_Start is on the channel's clock and is brought back to game time here: with now 100, clock 7
  // and start 5, the clip began at 98.
  return request.start < 0.0f || std::fabs(request.start - (now + m_Start - m_Clock)) <= kChannelSameTime;
}

// Clears the channel's own state without calling the model. The master, the clock and the wanted
// speed stay.
void ModelAnimChannel::Stop() {
  m_Start = 0.0f, m_Animation = -1, m_Duration = 0.0f, m_PlayHandle = -1, m_MorphTime = 0.0f;
  m_Loop = false, m_Length = 0.0f, m_MorphMode = 0, m_FrameRate = 0.0f, m_Speed = 0.0f;
  m_RestartPending = true;
}

// The clip's own cycle: how far its motion helper carries the body in one
// turn (or how far it turns, for a clip that turns on the spot).
void ModelAnimChannel::MeasureCycle(const ModelAnimRequest& request) {
  const int32_t clip = Clip();
  if (request.duration > 0.0f) {
    m_Duration = request.duration;
    // The rate is bent to fit the wanted time: 60 frames in 2 seconds play at 30 a second.
    m_FrameRate = m_Length / m_Duration;
    return;
  }
  m_Duration = clip < 0 ? 0.0f : std::max(0.0f, m_Model->GetAnimLength(clip));
  m_FrameRate = m_Model->GetAnimFreq(clip);
  // The frame rate stands in as the distance when the clip has no helper to measure.
  m_CycleDistance = m_FrameRate;
  m_CycleTurn = 0.0f;
  mtx43 first, last;
  if (!m_Model->GetAnimXform(clip, kChannelCycleHelper, 0.0f, first) ||
      !m_Model->GetAnimXform(clip, kChannelCycleHelper, m_Length, last)) {
    return;
  }
  // The first pose is taken relative to the last, so where the helper stands in the model drops
  // out and only the motion between the two is left.
  mtx43 relative = first, inverse;
  last.GetInverse(inverse);
  relative *= inverse;
  vec3 position, angles;
  relative.Decompose(&position, &angles, nullptr);
  m_CycleDistance = position.Length();
  m_CycleTurn = angles.y;
  // A clip that travels one unit or less counts as standing: its turn then serves as the distance,
  // so a travel of 0.2 with a turn of -90 gives 90. With hardly any turn either, the frame rate is
  // used.
  if (m_CycleDistance <= 1.0f) m_CycleDistance = std::fabs(angles.y) > 1.0f ? std::fabs(angles.y) : m_FrameRate;
}

void ModelAnimChannel::Play(const ModelAnimRequest& request) {
  if (!m_Model) return;
  const float now = ChannelNow(m_Model);
  if (Satisfies(request, now)) return;
  m_Master = request.master;
  if (!m_RestartPending && m_Master) m_RestartPending = m_Master->IsRestartPending();
  if (request.animation < 0) return Stop();
  // The old phase must be read before the fields below are overwritten, because GetPhase depends
  // on the old clip, length and loop flag.
  const bool keep = request.keepPhase && m_Loop && m_Length > 0.0f;
  const float phase = keep ? GetPhase() : 0.0f;
  const int32_t index = ChannelIndexOf(request.animation);
  // Index 5 on block 2 packs to 0x00050002. Without a block there is no clip at all.
  m_Animation = m_AnimBlock < 0 || index < 0 ? -1 : static_cast<int32_t>((static_cast<uint32_t>(index) << 16) |
                                                                           static_cast<uint32_t>(m_AnimBlock));
  m_PlayHandle = -1;
  // Game time becomes channel time: start 98 at now 100 and clock 7 is stored as 5.
  m_Start = request.start >= 0.0f ? request.start - now + m_Clock : m_Clock;
  m_Loop = request.loop, m_MorphTime = request.morphTime, m_MorphMode = request.morphMode;
  const int32_t clip = Clip();
  // Must be set before MeasureCycle, which divides by the duration and samples the last pose with
  // it.
  m_Length = clip < 0 ? 0.0f : std::fabs(m_Model->GetLastFrame(clip) - m_Model->GetFirstFrame(clip));
  MeasureCycle(request);
  if (!m_Loop) m_MorphTime = std::min(m_MorphTime, m_Duration);
  m_Speed = m_FrameRate;
  // Moving the start back makes StartPending arrive at the kept phase: phase 0.25 of 40 frames at
  // 20 a second is half a second earlier.
  if (keep && m_FrameRate > 0.0f) m_Start -= phase * m_Length / m_FrameRate;
  m_RestartPending = true;
}

void ModelAnimChannel::StartPending() {
  // Cleared before the early return, so a stopped channel or a failed play is not tried again
  // every frame.
  m_RestartPending = false;
  if (m_Animation < 0) return;
  float phase = 0.0f;
  if (m_Master) {
    phase = m_Master->GetPhase();
  } else if (m_Duration > 0.0f) {
    // With clock 7.5, start 5 and duration 2 the quotient is 1.25: a loop enters at 0.25, a
    // one-shot at its end.
    phase = WrapPhase((m_Clock - m_Start) / m_Duration);
  }
  const float step = ChannelTimeDelta(m_Model);
  float morph = m_MorphTime;
  // The blend grows with the frame time: 0.2 made for steps of 0.02 becomes 0.4 at 0.04.
  if (m_ReferenceTimeStep > 0.0f && step > 0.0f) morph *= step / m_ReferenceTimeStep;
  m_Model->SetAnimMorphTime(m_AnimBlock, morph, false, m_MorphMode);
  auto* model = dynamic_cast<ModelObject*>(m_Model);
  const char* element = m_AnimBlock > 0 ? m_Model->GetElementName(m_AnimBlock) : "";
  const bool played = model && ModelPlayAnim(model, Clip(), element ? element : "", m_Loop, phase * m_Length, -1.0f);
  m_PlayHandle = played ? Clip() : -1;
  // Update compares against m_Speed, so it has to hold what the model was last told.
  m_Speed = m_FrameRate;
  m_Model->SetAnimSpeedFast(m_Speed);
}

void ModelAnimChannel::Update() {
  if (!m_Model) return;
  const float step = ChannelTimeDelta(m_Model);
  m_Clock += step;
  if (m_RestartPending) StartPending();
  if (!(m_Length > 0.0f)) return;
  float wanted = 0.0f;
  if (m_Master) {
    if (!(m_Master->m_Length > 0.0f) || !(m_Master->m_Speed > 0.0f)) return;
    // Both run the same number of cycles a second: a master at 30 over 60 frames makes half a
    // cycle, so a clip of 40 frames runs at 20. The master's speed already carries its time step
    // scaling.
    wanted = m_Master->m_Speed / m_Master->m_Length * m_Length;
  } else {
    // Ground speed over distance a cycle gives cycles a second: speed 3 with a cycle of 1.5 and 30
    // frames needs 60 frames a second.
    wanted = m_WantedSpeed > 0.0f && m_CycleDistance > 0.0f ? m_WantedSpeed * m_Length / m_CycleDistance : m_FrameRate;
    if (m_ReferenceTimeStep > 0.0f && step > 0.0f) wanted *= m_ReferenceTimeStep / step;
  }
  const float speed = wanted * m_SpeedMultiplier;
  // The comparison is with the last speed sent, not the last one wanted, so a slow drift still
  // gets through once it adds up.
  if (std::fabs(speed - m_Speed) <= kSpeedChangeToApply) return;
  m_Speed = speed;
  m_Model->SetAnimSpeedFast(m_Speed);
}

void ModelAnimChannel::DescribeState(std::string& out) const {
  char text[96];
  std::snprintf(text, sizeof text, "animation=%d phase=%.3f speed=%.2f", ChannelIndexOf(m_Animation), GetPhase(), m_Speed);
  out += text;
}
