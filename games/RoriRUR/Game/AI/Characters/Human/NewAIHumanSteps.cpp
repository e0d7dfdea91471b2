// A human body's footsteps: the step events of its walk clips trace the
// ground under the feet for the surface, make the step's noise for whoever
// listens and play the surface's step sound. Only within 16 m of the camera:
// nobody hears a step farther off, and the trace is not free.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level_world.h"
#include "platform/engine/physics/collision_world.h"

namespace {
constexpr float kHumanStepRange = 1600.0f;
constexpr float kHumanStepTraceAbove = 30.0f;
constexpr float kHumanStepTraceBelow = 50.0f;
constexpr uint8_t kHumanStepTraceGroup = 23;
constexpr int kHumanNoSurface = 6;
constexpr int kHumanWaterSurface = 3;
constexpr int kHumanQuietStep = 0;
constexpr int kHumanLoudStep = 2;
constexpr int kHumanNoStep = -1;
constexpr int kHumanStepNoiseKind = 1;
}  // namespace

extern const CRTTIVoidMethod g_NewAIHumanStepDoneMethod(&NewAIHuman::s_RTTI, "StepDone",
                                                 &ScriptMethod<NewAIHuman, &NewAIHuman::StepDone>);

void NewAIHuman::OnAnimEvent(const char* animation, const char* event) {
  // A clip's event may name a script method of the body, as the walks' steps do.
  if (event && *event && (*event < '0' || *event > '9')) {
    if (const CRTTIVoidMethod* method = GetRTTI()->FindMethod(event)) method->Invoke(this);
    return;
  }
  if (event && OnHumanAnimCode(animation, std::atoi(event))) return;
  NewAI::OnAnimEvent(animation, event);
}

bool NewAIHuman::OnHumanAnimCode(const char* animation, int code) {
  if (!m_HumanData) return false;
  switch (code) {
    case kFootEventLeft:
    case kFootEventRight: {
      // A foot of the clip that plays now: the phase the next clip takes up, and the step.
      const char* playing = IModelObject::GetAnimName();
      if (IsFrozen() || !animation || !playing || std::strcmp(animation, playing) != 0) return true;
      m_HumanData->LastAnimEvent = code;
      // A looping walk's clock runs on past its end: the frame is the one within the clip.
      const int clip = GetAnimID(animation);
      const float frames = clip >= 0 ? GetLastFrame(clip) - GetFirstFrame(clip) : 0.0f;
      const float frame = GetAnimTime() * IModelObject::kAnimFramesPerSecond;
      m_HumanData->LastAnimEventFrame = frames > 0.0f ? std::fmod(frame, frames) : frame;
      StepDone();
      return true;
    }
    case kMovingSpanStart:
    case kMovingSpanEnd: {
      // A stop clip's moving spans run at the pace that covers what is left of the way.
      const int clip = animation ? GetAnimID(animation) : -1;
      if (clip >= 0) SetAnimSpeed(clip, code == kMovingSpanStart ? m_HumanData->AnimSpeedFactor : 1.0f, true);
      return true;
    }
    case kSecondStateEvent:
      if (m_HumanData->StateFlags[4]) m_HumanData->StateFlags[1] = true;
      return true;
    case kEndRequestedEvent:
      if (m_HumanData->CurrentAnimation >= 0) {
        m_HumanData->CurrentAnimation = -1;
        StopCurrentAnimation(true);
      }
      return true;
    default:
      return false;
  }
}

void NewAIHuman::StepDone() {
  IPawnLevelModule* module = GetPawnModule();
  const IBaseCamera* camera = module ? module->GetActiveCamera() : nullptr;
  if (!camera) return;
  const vec3 feet = GetWorldPosition();
  const vec3 toCamera = camera->GetPosition() - feet;
  if (Dot(toCamera, toCamera) >= kHumanStepRange * kHumanStepRange) return;
  int surface = kHumanNoSurface;
  if (auto* level = dynamic_cast<CLevelWorld*>(GetLevel())) {
    SCollision hit;
    vec3 end = feet - vec3(0.0f, kHumanStepTraceBelow, 0.0f);
    if (level->Raytrace(kHumanStepTraceGroup, &hit, feet + vec3(0.0f, kHumanStepTraceAbove, 0.0f), end,
                        kTraceControlObjects | kTraceStatic, this, 0, 0)) {
      if (hit.material >= 0) surface = hit.material;
      OnStepSurface(surface, hit.position, hit.normal);
    }
  }
  ++m_StepsTaken;
  m_LastStepSurface = surface;
  MakeStepNoise(m_TargetMotion);
  PlayStepSound(m_TargetMotion, surface);
}

int NewAIHuman::GetStepSoundKind(const AIMotionState& motion, int surface) const {
  // Crouched steps are silent; water splashes the same however one steps in.
  if (motion.SpeedKind == 2 || motion.SpeedKind == 3) return kHumanNoStep;
  if (surface == kHumanWaterSurface) return kHumanQuietStep;
  return m_bLoudSteps ? kHumanLoudStep : kHumanQuietStep;
}

void NewAIHuman::PlayStepSound(const AIMotionState& motion, int surface) {
  const int kind = GetStepSoundKind(motion, surface);
  m_LastStepSoundKind = kind;
  if (kind != kHumanNoStep) PlayFootstep(surface, kind);
}

int NewAIHuman::GetStepNoiseClass(const AIMotionState& motion) const {
  switch (motion.SpeedKind) {
    case 1: return 1;
    case 4: return 4;
    case 5: case 6: case 9: case 10: case 11: case 12: return 5;
    default: return m_bLoudSteps ? 1 : -1;
  }
}

void NewAIHuman::MakeStepNoise(const AIMotionState& motion) {
  const int noiseClass = GetStepNoiseClass(motion);
  if (noiseClass < 0 || noiseClass >= kStepNoises) return;
  MakeNoise(m_StepNoise[noiseClass], kHumanStepNoiseKind, nullptr);
}
