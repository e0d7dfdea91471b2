/*
 * Camera's pose goes to and from save chunks and can be copied from another engine camera;
 * SimpleCamera adds steering and a screen overlay. Pitch and Yaw change only the stored angles and
 * axes, while LookAlong also hands the pose to the engine camera. Flashes and fades share one
 * overlay image: Flash and StartFade set a level, a clock and a rate, and OnFrame then advances
 * them through RunFlash and RunFade. The fade runs second, so its alpha wins while both are
 * running.
 */
#include "games/RoriRUR/Game/Object/Camera.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<Camera> Camera::s_RTTI("Camera", Camera::kClassId, &NoRTTIFields, &GameObject::s_RTTI,
                                       IBaseCamera::GetNativeClass());
CRTTIGameScript<SimpleCamera> SimpleCamera::s_RTTI("SimpleCamera", SimpleCamera::kClassId, &NoRTTIFields,
                                                   &Camera::s_RTTI);

namespace {

// The forward argument must already have unit length; direction is a copy and is normalised here.
// Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. The result
// lies between 0 and pi and has no sign.
float CameraAngleBetween(const vec3& forward, vec3 direction) {
  direction.Normalize();
  return std::acos(std::clamp(Dot(forward, direction), -1.0f, 1.0f));
}

}  // namespace

// A null camera changes nothing. Only the engine's pose and field of view are set, not the angles,
// axes and fieldOfView that SimpleCamera stores.
void Camera::CopyFromCamera(IBaseCamera* camera) {
  if (!camera) return;
  FromForwardUpPos(camera->GetForwardVector(), camera->GetUpVector(), camera->GetPosition());
  SetFOV(camera->GetFOV());
}

void Camera::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  chunk.GetChunk()->WriteVec3(GetUpVector());
  chunk.GetChunk()->WriteVec3(GetForwardVector());
  chunk.GetChunk()->WriteVec3(GetPosition());
}

void Camera::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  // Read in the order Save wrote them. The locals fix that order, since C++ leaves the evaluation
  // order of call arguments open and FromForwardUpPos takes forward before up.
  const vec3 up = chunk.GetChunk()->ReadVec3();
  const vec3 forward = chunk.GetChunk()->ReadVec3();
  const vec3 position = chunk.GetChunk()->ReadVec3();
  FromForwardUpPos(forward, up, position);
}

// Turns both vectors in place, so the angle adds to any turn they already hold. A quarter turn
// takes forward (0, 0, 1) to (0, 1, 0) and up (0, 1, 0) to (0, 0, -1).
void camera_turn::PitchAxes(float angle, vec3& forward, vec3& up) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  for (vec3* v : {&forward, &up}) *v = vec3(v->x, v->z * s + v->y * c, v->z * c - v->y * s);
}

void camera_turn::YawAxes(float angle, vec3& forward, vec3& up) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  for (vec3* v : {&forward, &up}) *v = vec3(v->z * s + v->x * c, v->y, v->z * c - v->x * s);
}

// The resulting forward is the reverse of the direction given, so both angles are measured from
// negated components.
void camera_turn::LookAlongAxes(const vec3& direction, float& pitch, float& yaw, vec3& forward, vec3& up) {
  const vec3 ahead(0.0f, 0.0f, 1.0f);
  pitch = CameraAngleBetween(ahead, vec3(0.0f, -direction.y, -direction.z));
  yaw = CameraAngleBetween(ahead, vec3(-direction.x, 0.0f, -direction.z));
  // The measured angle has no side, so it is put back here: direction (1, 0, -1) gives a yaw of
  // -pi/4, and YawAxes turns +z by that to the same forward as computed below.
  if (direction.x > 0.0f) yaw = -yaw;
  forward = -direction;
  forward.Normalize();
  vec3 right = Cross(forward, vec3(0.0f, 1.0f, 0.0f));
  if (right.Length() < 1e-6f) right = Cross(forward, vec3(0.0f, 0.0f, 1.0f));
  right.Normalize();
  up = Cross(right, forward);
}

void SimpleCamera::Pitch(float input) {
  const float turned = pitch - pitchRate * input;
  // A step past a limit is dropped whole, not clamped: at pitch 1.2 with a maximum of 1.3, a step
  // to 1.35 leaves 1.2.
  if (turned > pitchMin && turned < pitchMax) pitch = turned;
  camera_turn::PitchAxes(pitch, forwardVector, upVector);
}

void SimpleCamera::Yaw(float input) {
  yaw += yawRate * input;
  camera_turn::YawAxes(yaw, forwardVector, upVector);
}

void SimpleCamera::LookAlong(const vec3& position, const vec3& direction) {
  camera_turn::LookAlongAxes(direction, pitch, yaw, forwardVector, upVector);
  FromForwardUpPos(forwardVector, upVector, position);
}

void SimpleCamera::UpdateAttachedObject() {
  if (ControlObject* object = attachedObject.Get()) object->SetLocalPosition(GetPosition());
}

void SimpleCamera::Flash(int textureIndex, float decayTime, float amount, float maximum) {
  IUIImage* image = overlay.Get();
  if (!active || !image) return;
  // Flashes add up to the maximum, and the whole sum then decays over the new decay time: 0.3 plus
  // 0.5 capped at 0.6, over 2 seconds, fades by 0.3 a second.
  flashLevel = std::min(flashLevel + amount, maximum);
  flashTime = static_cast<float>(GetTime());
  flashDecayRate = flashLevel / decayTime;
  // An index outside the four textures keeps the texture the overlay has.
  if (textureIndex >= 0 && textureIndex < kOverlayTextureCount) image->SetTexture(overlayTextures[textureIndex].c_str());
  image->Show();
}

void SimpleCamera::HideFlash() {
  IUIImage* image = overlay.Get();
  if (!active || !image) return;
  image->Hide();
  flashLevel = 0.0f;
  // Equal opacity and target mean that no fade is running, so this also stops a fade under way.
  fadeOpacity = fadeTarget;
}

void SimpleCamera::StartFade(float time, bool fromOpaque, bool hideFaded) {
  IUIImage* image = overlay.Get();
  if (!active || !image) return;
  fadeOpacity = fromOpaque ? 1.0f : 0.0f;
  fadeTarget = fromOpaque ? 0.0f : 1.0f;
  fadeStartTime = static_cast<float>(GetTime());
  // RunFade subtracts elapsed time times this rate, so a fade towards opaque needs a negative one:
  // over 2 seconds it is -0.5, and the opacity rises.
  fadeRate = fromOpaque ? 1.0f / time : -1.0f / time;
  image->SetTexture(overlayTextures[kFadeTexture].c_str());
  image->MoveTop();
  image->SetAlpha(fadeOpacity);
  image->Show();
  hideWhenFaded = hideFaded;
}

void SimpleCamera::EndFade() {
  fadeOpacity = 1.0f;
  fadeTarget = 1.0f;
  IUIImage* image = overlay.Get();
  if (!image) return;
  if (hideWhenFaded) {
    image->Hide();
  } else {
    image->SetAlpha(1.0f);
  }
}

void SimpleCamera::OnCreate() {
  // Every camera of a level sees with the level's own field of view.
  if (const auto* level = dynamic_cast<const Level*>(GetLevel())) fieldOfView = level->m_CameraFov;
  SetFOV(fieldOfView);
  RegisterFrameHandler(1);
}

void SimpleCamera::OnDestroy() {
  if (IUIImage* image = overlay.Get()) {
    image->DetachFromParent();
    g_pObjectManager->DeleteObject(image);
  }
  // Cleared so that later overlay calls find no image and return.
  overlay = nullptr;
  if (ControlObject* object = attachedObject.Get()) g_pObjectManager->DeleteObject(object);
  attachedObject = nullptr;
}

void SimpleCamera::OnFrame() {
  IUIImage* image = overlay.Get();
  if (!image) return;
  const float now = static_cast<float>(GetTime());
  RunFlash(image, now);
  RunFade(image, now);
}

void SimpleCamera::RunFlash(IUIImage* image, float now) {
  if (!(flashLevel > 0.0f)) return;
  // No time passed, no decay (a zero decay time would otherwise give 0 x infinity).
  if (now > flashTime) flashLevel -= (now - flashTime) * flashDecayRate;
  // The clock moves on each frame, so the next step subtracts only the time since this one.
  flashTime = now;
  if (flashLevel <= 0.0f) {
    flashLevel = 0.0f;
    image->Hide();
    return;
  }
  image->SetAlpha(flashLevel);
}

void SimpleCamera::RunFade(IUIImage* image, float now) {
  if (fadeOpacity == fadeTarget) return;
  const float before = fadeOpacity - fadeTarget;
  if (now > fadeStartTime) fadeOpacity -= (now - fadeStartTime) * fadeRate;
  fadeStartTime = now;
  const float after = fadeOpacity - fadeTarget;
  // A step rarely lands exactly on the target, so a change of sign shows it was passed: 0.05 above
  // it, a step of 0.1 ends 0.05 below and is snapped back. The exact comparisons with fadeTarget
  // rely on this.
  if (after == 0.0f || (before > 0.0f) != (after > 0.0f)) fadeOpacity = fadeTarget;
  image->SetAlpha(fadeOpacity);
  if (fadeOpacity == fadeTarget && hideWhenFaded) image->Hide();
}

void SimpleCamera::PostLoad() {
  flashLevel = 0.0f;
  fadeOpacity = 0.0f;
  fadeTarget = 0.0f;
}
