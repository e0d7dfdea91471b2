// Playing the animations of the AI's set on its model, the scheduled
// `AnimationFinished`, root motion from the clip's marker bone, what the
// head and body should look at (the bones that turn are the human kind's),
// and the activity locks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "platform/engine/core/scheduler.h"

// Starts clips on the model, times their end, turns the travel of a clip's marker bone into body
// velocity, and holds the tracking targets and activity locks. The play calls record a slot in
// m_CurrentAnimIndex and a clip id in m_CurrentAnimId; SetCurrentAnimation decides from the slot
// whether the clip moves the body, and ApplyRootMotion later reads the id. A scheduled
// AnimationFinished tells the brain that a clip has ended, so a new timed play first cancels the
// pending call. Tracking keeps a head target, a look-at target and a position side by side, and
// the getters choose between the two objects.
extern const CRTTIVoidMethod g_NewAIAnimationFinishedMethod;
extern const CRTTIVoidMethod g_NewAIStopTrackingObjectMethod;

namespace {
// The marker bone whose keys carry a clip's travel.
constexpr const char* kRootMotionBone = "OffsetHelper";
// The clips a body without a set plays: standing and walking.
constexpr const char* kOwnClipNames[2] = {"A_STAND", "A_FORWARD1"};
// Compared with the marker's displacement over the whole clip, so a clip whose marker ends within
// one unit of its start does not drive the body.
constexpr float kTravelThreshold = 1.0f;

// Null and empty both mean "no prefix". The timed play calls treat a real prefix as a side play
// that leaves the current slot alone.
bool HasPrefix(const char* prefix) { return prefix && *prefix; }
}  // namespace

// The body owns its set and deletes the old one here. The equality test keeps a repeated call from
// deleting the set it was just handed.
void NewAI::SetAnimations(AIAnimations* set) {
  if (set == m_Animations) return;
  delete m_Animations;
  m_Animations = set;
}

// Slots that may travel; SetCurrentAnimation still measures the clip before it lets it move the
// body. Slots 29 and 36 qualify, 30 does not.
bool NewAI::IsTravelAnimation(int index) {
  return (index >= 2 && index <= 29) || index == 36 || (index >= 253 && index <= 262) ||
         (index >= 388 && index <= 396);
}

// Returns the clip id, or -1 when nothing was played. A loop count below one returns before any
// state is touched.
int NewAI::PlayAnimByIndex(int index, int loops, bool keep, int element, const char* prefix, float startFrame,
                           bool scheduleFinish, float yawFactor) {
  if (loops < 1) return -1;
  // Another slot clears the data's CurrentAnimation, which StopCurrentAnimation checks before it
  // stops a clip. With 12 stored, playing 40 clears it, while playing 12 again keeps it.
  if (m_AIData && index != m_AIData->CurrentAnimation && !HasPrefix(prefix)) m_AIData->CurrentAnimation = -1;
  BeforeAnimPlay();
  // Saved because the model path below overwrites m_CurrentAnimId, and a prefixed play must put
  // the old id back.
  const int previousId = m_CurrentAnimId;
  if (!HasPrefix(prefix)) SetCurrentAnimation(index);
  SetRootMotionYawFactor(yawFactor, index);
  if (scheduleFinish) {
    // The finish comes after loops times the duration from startFrame: three plays of 2 seconds
    // give 6. The older call is cancelled first, or it would report an end in the middle of this
    // clip. A negative slot finishes with zero delay.
    const float duration = index < 0 ? 0.0f : GetAnimIndexDuration(index, startFrame);
    DisableCallMethod(&g_NewAIAnimationFinishedMethod);
    CallMethodIn(&g_NewAIAnimationFinishedMethod, static_cast<float>(loops) * duration);
  }
  // The element's block is set just around the play call and taken off right after it; -1 skips
  // both.
  if (element != -1) SetAnimBlock(element, true);
  // More than one play cycles the clip until the finish (or the task that
  // counted the plays) ends it; played once, it would stand still after it.
  const bool cycle = keep || loops > 1;
  int id = -1;
  // A set picks the clip itself. Without one the slot goes through the human name table, and the
  // id stays -1 if the model refuses to play it.
  if (m_Animations) {
    id = m_Animations->PlayAnim(index, 0, cycle, startFrame, prefix);
  } else if (const int own = GetSlotAnimId(index); own >= 0 && ModelPlayAnim(this, own, "", cycle, startFrame, -1.0f)) {
    id = own;
    m_CurrentAnimId = own;
  }
  if (element != -1) SetAnimBlock(element, false);
  if (HasPrefix(prefix)) m_CurrentAnimId = previousId;
  if (!keep && !HasPrefix(prefix)) m_LoopedAnimId = -1;
  return id;
}

// Plays a clip that has no slot. The returned id may be negative: the model call is then skipped,
// but a requested finish is still scheduled.
int NewAI::PlayAnimByName(const char* name, int loops, bool keep, int element, const char* prefix, float startFrame,
                          bool scheduleFinish, float yawFactor) {
  if (loops <= 0) return -1;
  if (!HasPrefix(prefix)) {
    if (!keep) m_LoopedAnimId = -1;
    if (m_AIData) m_AIData->CurrentAnimation = -1;
    // A clip by name has no slot; -2 says so, and lets its end be told.
    SetCurrentAnimation(-2);
  }
  BeforeAnimPlay();
  SetRootMotionYawFactor(yawFactor, -2);
  const char* setPrefix = m_Animations ? m_Animations->GetNamePrefix() : "";
  // A given prefix replaces the set's own instead of being added to it.
  const int id = GetAnimID(HasPrefix(prefix) ? prefix : setPrefix, name);
  if (scheduleFinish) {
    DisableCallMethod(&g_NewAIAnimationFinishedMethod);
    CallMethodIn(&g_NewAIAnimationFinishedMethod, GetAnimIdDuration(id, startFrame) * static_cast<float>(loops));
  }
  m_CurrentAnimId = id;
  if (element != -1) SetAnimBlock(element, true);
  if (id >= 0) ModelPlayAnim(this, id, "", keep || loops > 1, startFrame, -1.0f);
  if (element != -1) SetAnimBlock(element, false);
  // After a prefixed play the id returns to the current slot's clip. With slot -1 or -2 there is
  // nothing to look up, so the new id stays.
  if (HasPrefix(prefix) && m_CurrentAnimIndex >= 0 && m_Animations)
    m_CurrentAnimId = m_Animations->GetAnimId(m_CurrentAnimIndex);
  return id;
}

// Schedules no finish, as a loop has no end of its own. Unlike the timed calls it sets slot -2
// even when a prefix is given.
void NewAI::PlayLoopedByName(const char* name, int element, const char* prefix) {
  if (!HasPrefix(prefix) && m_AIData) m_AIData->CurrentAnimation = -1;
  BeforeAnimPlay();
  SetCurrentAnimation(-2);
  const char* setPrefix = m_Animations ? m_Animations->GetNamePrefix() : "";
  const int id = GetAnimID(HasPrefix(prefix) ? prefix : setPrefix, name);
  m_LoopedAnimId = id;
  // The running loop is stopped before the new one starts; the new id is recorded as current after
  // that.
  StopAnimLoop(prefix);
  m_CurrentAnimId = id;
  if (element != -1) SetAnimBlock(element, true);
  if (id >= 0) ModelPlayAnimLooped(this, -1, id);
  if (element != -1) SetAnimBlock(element, false);
}

// Without a set the slot is still recorded, but no clip starts and the looped id becomes -1.
void NewAI::PlayLoopedByIndex(int index, float startFrame, int element, const char* prefix) {
  if (m_AIData && index != m_AIData->CurrentAnimation && !HasPrefix(prefix)) m_AIData->CurrentAnimation = -1;
  SetCurrentAnimation(index);
  m_LoopedAnimId = m_Animations ? m_Animations->GetAnimId(index) : -1;
  BeforeAnimPlay();
  if (element != -1) SetAnimBlock(element, true);
  if (m_Animations) m_Animations->PlayAnim(index, 0, true, startFrame, prefix);
  if (element != -1) SetAnimBlock(element, false);
}

void NewAI::StopAnimLoop(const char* prefix) {
  if (m_Animations) {
    m_Animations->StopAnimLoop(prefix);
    return;
  }
  // Without a set the prefix is read as an element name, and no prefix gives element -1.
  IModelObject::StopAnimLoop(HasPrefix(prefix) ? GetElementID(prefix) : -1, true);
}

// Returns whether the clip now drives the body, which OnODEPreStep uses to choose between root
// motion and plain turning.
bool NewAI::SetCurrentAnimation(int index) {
  // A clip that carried the body leaves it standing.
  if (m_AnimDrivesBody) m_BodyVelocity = vec3();
  m_CurrentAnimIndex = index;
  // The layered slot is remembered apart from the current one, so the body can stay driven by it
  // when the current slot becomes -1 or -2.
  if (AdmitsLayeredAnimation(index)) m_LayeredAnimIndex = index;
  if (index == -1 || index == -2) {
    m_AnimDrivesBody = m_LayeredAnimIndex != -1;
    return m_AnimDrivesBody;
  }
  // This state flag makes any slot other than -1 and -2 drive the body, whether or not its marker
  // travels.
  const bool forced = m_AIData && m_AIData->StateFlags[3];
  bool travels = false;
  if (IsTravelAnimation(index) && m_Animations) {
    const int id = m_Animations->GetAnimId(index);
    vec3 move;
    float yaw = 0.0f;
    float next = 0.0f;
    // Step is the full length and speed the clip's own frequency, so first and last frames are
    // compared: length 2 at frequency 30 compares frames 0 and 60.
    const float length = GetAnimLength(id);
    travels = length > 0.0f && RootMotionDelta(id, length, 0.0f, GetAnimFreq(id), move, yaw, next) &&
              move.Length() > kTravelThreshold;
  }
  // In the saddle the horse carries the rider, never his own clip.
  m_AnimDrivesBody = (travels || forced) && !cHorse;
  return m_AnimDrivesBody;
}

// Entry 0 follows the latest play; entry 1 keeps the factor of the last slot that admits layering.
void NewAI::SetRootMotionYawFactor(float factor, int index) {
  m_RootYawFactor[0] = factor;
  if (AdmitsLayeredAnimation(index)) m_RootYawFactor[1] = factor;
}

// Returns the stopped slot, or -1 if none was current. A slot the data names as CurrentAnimation
// is not stopped: it is returned with its finish still pending.
int NewAI::StopCurrentAnimation(bool notify) {
  if (m_AIData && m_AIData->CurrentAnimation == m_CurrentAnimIndex) return m_CurrentAnimIndex;
  DisableCallMethod(&g_NewAIAnimationFinishedMethod);
  if (m_CurrentAnimIndex == -1) return -1;
  const int stopped = m_CurrentAnimIndex;
  m_LastAnimIndex = stopped;
  // The slot is cleared before the brain is told, so a brain that asks during the notice finds no
  // current clip.
  SetCurrentAnimation(-1);
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get()); brain && notify)
    brain->OnNotice(kNoticeAnimStopped);
  return stopped;
}

void NewAI::AnimationFinished() {
  // A clip stopped in the meantime sends no end notice. Slot -2 passes, so clips played by name do
  // report theirs.
  if (m_CurrentAnimIndex == -1) return;
  m_LastAnimIndex = m_CurrentAnimIndex;
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) brain->OnNotice(kNoticeAnimEnd);
}

float NewAI::GetAnimIndexDuration(int index, float startFrame) const {
  if (index < 0) return 0.0f;
  if (m_Animations) return m_Animations->GetAnimDuration(index, startFrame);
  return GetAnimIdDuration(GetSlotAnimId(index), startFrame);
}

int NewAI::GetSlotAnimId(int slot) const {
  if (slot < 0) return -1;
  if (m_Animations) return m_Animations->GetAnimId(slot);
  const char* name = GetHumanAIAnimNameText(slot);
  return name ? IModelObject::GetAnimID(name) : -1;
}

void NewAI::OnAnimEvent(const char* animation, const char* event) {
  int code = 0;
  const char* end = event ? event + std::strlen(event) : nullptr;
  // The whole text must be one integer: "12" and "-3" pass, while "12a", an empty text and null
  // are dropped.
  if (!event || std::from_chars(event, end, code).ptr != end || end == event) return;
  auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get());
  const int clip = IModelObject::GetAnimID(animation);
  // The clip id sits above the low 16 bits, which stay zero: id 5 is sent as 327680.
  if (brain && clip >= 0) brain->OnAnimEvent(clip << 16, GetAnimTime(), code);
}

float NewAI::GetAnimIdDuration(int id, float startFrame) const {
  if (m_Animations) return m_Animations->GetAnimIdDuration(id, startFrame);
  if (id < 0) return 0.0f;
  const float frames = std::fabs(GetLastFrame(id) - GetFirstFrame(id));
  if (frames == 0.0f) return 0.0f;
  // The length shrinks by the share of frames skipped: 60 frames, length 2 and start frame 15 give
  // 1.5. A start past the end gives zero, not a negative delay.
  return GetAnimLength(id) * std::max(0.0f, 1.0f - startFrame / frames);
}

int NewAI::GetAnimID(const char* prefix, const char* name) {
  if (!name) return -1;
  const std::string full = std::string(prefix ? prefix : "") + name;
  return IModelObject::GetAnimID(full.c_str());
}

int NewAI::GetAnimIDOfElement(int element, const char* name) { return IModelObject::GetAnimID(element, name); }

// Gives the marker's move over step without changing the body. A negative frame or speed asks for
// the live value, and false means translation and yaw were not written.
bool NewAI::RootMotionDelta(int animation, float step, float frame, float speed, vec3& translation, float& yaw,
                            float& nextFrame) const {
  if (step <= 0.0f || animation < 0) return false;
  const float frequency = GetAnimFreq(animation);
  if (frequency <= 0.0f) return false;
  if (speed <= 0.0f) speed = GetAnimSpeed() * frequency;
  const float c = step * speed / frequency;
  if (c <= 0.0f) return false;
  if (frame < 0.0f) frame = std::max(GetAnimFrame(animation), 0.0f);
  // This comes to frame plus step times speed: at speed 30 a step of 0.05 advances 1.5 frames.
  nextFrame = frequency * c + frame;
  mtx43 first;
  mtx43 second;
  if (!GetBoneTransformAtFrame(animation, kRootMotionBone, frame, first) ||
      !GetBoneTransformAtFrame(animation, kRootMotionBone, nextFrame, second))
    return false;
  // The marker's keys carry places only: the clip turns nothing.
  translation = second.GetRow(3) - first.GetRow(3);
  yaw = 0.0f;
  return true;
}

float NewAI::RootMotionSpeedFactor(int animation) const {
  if (!UsesRootScale() || !m_Animations) return 1.0f;
  // The ids are looked up from the set, since the caller holds a clip id and not a slot.
  if (animation == m_Animations->GetAnimId(395)) return 1.33f;
  if (animation == m_Animations->GetAnimId(396)) return 1.1f;
  return 1.0f;
}

// The body has no walking physics of its own yet: it is moved by the
// marker's travel, turned into the world, as a body without it would be.
void NewAI::ApplyRootMotion(float step) {
  vec3 move;
  float yaw = 0.0f;
  float next = 0.0f;
  // Without a usable marker the velocity is zeroed, or the body would slide on with the last
  // clip's speed.
  if (!RootMotionDelta(m_CurrentAnimId, step, -1.0f, -1.0f, move, yaw, next)) {
    m_BodyVelocity = vec3();
    return;
  }
  vec3 world = VectorLocalToWorld(move);
  world.y = 0.0f;
  const bool walking = m_AIData && m_AIData->StateFlags[4] && m_Walk.destination != vec3();
  // Dividing by step turns a distance into a speed: 3 units in 0.05 seconds is 60 per second.
  // RootMotionDelta has already refused a step of zero.
  m_BodyVelocity = world * ((walking ? m_AIData->AnimSpeedFactor : 1.0f) / step) *
                   RootMotionSpeedFactor(m_CurrentAnimId);
}

void NewAI::PlayOwnMotionClip() {
  if (m_Animations) return;
  // A clip someone else started plays on.
  const bool ownClip = m_CurrentAnimId == m_OwnClips[0] || m_CurrentAnimId == m_OwnClips[1];
  if (m_CurrentAnimId >= 0 && !ownClip && IsPlayingAnimOnElement(0, m_CurrentAnimId)) return;
  // Entry 0 is standing and 1 moving, in m_OwnClips as in kOwnClipNames. Both must keep this
  // order, because the id is tested here but the clip is played by name.
  const int clip = m_OwnClips[m_TargetMotion.IsMoving() ? 1 : 0];
  // Without the playing test, repeated calls would keep restarting the clip.
  if (clip < 0 || (clip == m_CurrentAnimId && IsPlayingAnimOnElement(0, clip))) return;
  PlayLoopedByName(kOwnClipNames[m_TargetMotion.IsMoving() ? 1 : 0], -1, nullptr);
}

// ---- tracking ----

void NewAI::GuardTracked(IGSObject*& slot, IGSObject* object) {
  CKelvoScriptManager* manager = GetScriptManager();
  // The slot is recognised by its address, so callers must pass the member itself and not a copy
  // of the pointer.
  IGSObject* other = &slot == &m_HeadObject ? m_LookAtObject : m_HeadObject;
  // The other reference may still hold the old object: its guard stays.
  if (slot && manager && slot != other) manager->RemoveGuardedPair(slot, this);
  slot = object;
  // An object held in both slots is guarded once; the pair goes when the second slot lets go of
  // it.
  if (object && manager && object != other) manager->AddGuardedPair(object, this);
}

// Returns whether an object is now set. The pending timed stop is cancelled first, since it
// belonged to the earlier target. The head variant leaves kind and speed as they were.
bool NewAI::SetTrackedObject(IGSObject* object, int kind, bool bodyToo, bool head, float speed, bool automatic) {
  m_AutomaticTracking = automatic;
  DisableCallMethod(&g_NewAIStopTrackingObjectMethod);
  if (head) {
    GuardTracked(m_HeadObject, object);
    m_HeadBodyToo = bodyToo;
  } else {
    GuardTracked(m_LookAtObject, object);
    m_TrackingSpeed = speed;
    m_TrackingKind = kind;
    m_LookAtBodyToo = bodyToo;
  }
  if (!object) return false;
  if (bodyToo) OnBodyTracking();
  // A new object replaces a tracked position. Passing null returns earlier and leaves the position
  // in place.
  m_TrackedPosition = vec3();
  return true;
}

// The zero vector stands for "no position": it returns true and keeps the look-at object. Any
// other point drops that object and returns false.
bool NewAI::SetTrackedPosition(const vec3& position, int kind, bool bodyToo, float speed) {
  m_AutomaticTracking = false;
  m_TrackedPosition = position;
  m_TrackingKind = kind;
  m_LookAtBodyToo = bodyToo;
  m_TrackingSpeed = speed;
  if (position == vec3()) return true;
  if (bodyToo) OnBodyTracking();
  GuardTracked(m_LookAtObject, nullptr);
  return false;
}

bool NewAI::StopTracking(bool head) {
  m_AutomaticTracking = false;
  IGSObject*& slot = head ? m_HeadObject : m_LookAtObject;
  bool stopped = slot != nullptr;
  GuardTracked(slot, nullptr);
  // The position is cleared whichever slot was asked for, and clearing it also counts as having
  // stopped something.
  if (m_TrackedPosition != vec3()) {
    m_TrackedPosition = vec3();
    stopped = true;
  }
  return stopped;
}

bool NewAI::IsTracking() const { return GetTrackedObject() || m_TrackedPosition != vec3(); }

IGSObject* NewAI::GetTrackedObject() const {
  // The look-at object wins unless a head object is set and has priority. IsHeadTrackingInEffect
  // must follow the same rule, or GetTrackingFlag would answer for the wrong target.
  if (m_LookAtObject && (!m_HeadObject || !m_HeadPriority)) return m_LookAtObject;
  return m_HeadObject;
}

bool NewAI::IsHeadTrackingInEffect() const { return m_HeadObject && (m_HeadPriority || !m_LookAtObject); }

bool NewAI::GetTrackingFlag() const { return IsHeadTrackingInEffect() ? m_HeadBodyToo : m_LookAtBodyToo; }

vec3& NewAI::PointBack(vec3& out, const vec3& point, const vec3& otherPoint, const vec3& direction, int kind) const {
  // The offset is the horizontal distance between the points, but at least 50, or 100 for kind 3:
  // 30 apart with kind 3 gives 100, 180 apart gives 180. This holds for a direction of unit
  // length.
  const float distance = std::max(vec3::DistanceXZ(point, otherPoint), kind == 3 ? 100.0f : 50.0f);
  out = point - direction * distance;
  return out;
}

// ---- activity locks ----

void NewAI::SetActivityLock(int level, int index) {
  if (!m_AIData || index < 0 || index >= static_cast<int>(m_AIData->BodyPartStates.size())) return;
  int& stored = m_AIData->BodyPartStates[static_cast<uint32_t>(index)];
  const bool changed = stored != level;
  stored = level;
  // Level 2 goes straight into the cached value without a scan, which matches the maximum as long
  // as no level exceeds 2. A changed lower level just marks the cache stale.
  if (level == 2) {
    m_AIData->BodyStateValue = 2;
    m_AIData->BodyStatesFlag = false;
  } else if (changed) {
    m_AIData->BodyStatesFlag = true;
  }
}

// Returns the highest level over the parts, rescanned when stale. Without AI data the answer is 2.
int NewAI::GetActivityLock() {
  if (!m_AIData) return 2;
  if (m_AIData->BodyStatesFlag) {
    int highest = 0;
    for (int state : m_AIData->BodyPartStates) highest = std::max(highest, state);
    m_AIData->BodyStateValue = highest;
    m_AIData->BodyStatesFlag = false;
  }
  return m_AIData->BodyStateValue;
}
