/*
 * Turns a camera by pitch and yaw and runs two effects on one attached overlay image: a decaying
 * overlay and a fade. Rotate rebuilds the axes from the stored angles. ShowOverlay and StartFade
 * set a start value, a rate and a time, and OnFrame then advances both effects by the clock.
 * Starting an effect needs an active camera, while the frame step needs only an attached image.
 */
#include "games/RoriRUR/Game/Object/BaseCamera.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<BaseCamera> BaseCamera::s_RTTI("BaseCamera", BaseCamera::kClassId, &NoRTTIFields, &Camera::s_RTTI);

void BaseCamera::OnDeactivate() {
  m_Active = false;
  IUIImage* view = m_OverlayView.Get();
  if (!view || !(m_OverlayStrength > 0.0f)) return;
  m_OverlayStrength = 0.0f;
  view->Hide();
}

// The axes start afresh from +z and +y and the whole angles are applied again, so rounding errors
// do not build up in them. Pitch comes first because Yaw turns the axes that Pitch leaves.
void BaseCamera::Rotate(float yawInput, float pitchInput) {
  m_Forward = vec3(0.0f, 0.0f, 1.0f);
  m_Up = vec3(0.0f, 1.0f, 0.0f);
  Pitch(pitchInput);
  Yaw(yawInput);
  FromForwardUpPos(m_Forward, m_Up, GetPosition());
}

void BaseCamera::Pitch(float input) {
  // A step that would reach or pass a limit is dropped whole, not clamped: with a maximum of 1.0,
  // a step of 0.1 from 0.95 leaves 0.95.
  const float turned = m_Pitch - m_PitchSpeed * input;
  if (turned > m_PitchMin && turned < m_PitchMax) m_Pitch = turned;
  camera_turn::PitchAxes(m_Pitch, m_Forward, m_Up);
}

void BaseCamera::Yaw(float input) {
  m_Yaw += m_YawSpeed * input;
  camera_turn::YawAxes(m_Yaw, m_Forward, m_Up);
}

void BaseCamera::LookAlong(const vec3& position, const vec3& direction) {
  camera_turn::LookAlongAxes(direction, m_Pitch, m_Yaw, m_Forward, m_Up);
  FromForwardUpPos(m_Forward, m_Up, position);
}

void BaseCamera::UpdateMarker() {
  if (ControlObject* marker = m_Marker.Get()) marker->SetLocalPosition(GetPosition());
}

void BaseCamera::CreateMarker(IGSObject* levelModule) {
  // An existing marker is kept, so repeated calls do not create a second one.
  if (m_Marker.Get() || !levelModule) return;
  auto* marker = dynamic_cast<ControlObject*>(levelModule->CreateObject(&ControlObject::s_RTTI, false, nullptr));
  if (!marker) return;
  marker->ActivateOnModule();
  m_Marker = marker;
}

// The gate for ShowOverlay, HideOverlay and StartFade: on an inactive camera they do nothing.
IUIImage* BaseCamera::ActiveOverlay() const { return m_Active ? m_OverlayView.Get() : nullptr; }

void BaseCamera::SetOverlay(IUIImage* view, std::vector<std::string> textures) {
  m_OverlayView = view;
  m_OverlayTextures = std::move(textures);
}

// Repeated calls add up to the maximum. Strength 0.5 plus 0.4 with a maximum of 0.8 gives 0.8, and
// a duration of 2 sets a decay of 0.4 per second. An index outside the list keeps the present
// texture.
void BaseCamera::ShowOverlay(int textureIndex, float duration, float amount, float maximum) {
  IUIImage* view = ActiveOverlay();
  if (!view) return;
  m_OverlayStrength = std::min(m_OverlayStrength + amount, maximum);
  m_OverlayTime = static_cast<float>(GetTime());
  m_OverlayDecayRate = m_OverlayStrength / duration;
  if (textureIndex >= 0 && static_cast<size_t>(textureIndex) < m_OverlayTextures.size()) {
    view->SetTexture(m_OverlayTextures[static_cast<size_t>(textureIndex)].c_str());
  }
  view->Show();
}

void BaseCamera::HideOverlay() {
  IUIImage* view = ActiveOverlay();
  if (!view) return;
  view->Hide();
  m_OverlayStrength = 0.0f;
  // Alpha equal to its target is what RunFade takes as finished, so this also ends a running fade.
  m_FadeAlpha = m_FadeTarget;
}

void BaseCamera::StartFade(float seconds, bool fromBlack, bool hideAtEnd) {
  IUIImage* view = ActiveOverlay();
  if (!view) return;
  m_FadeAlpha = fromBlack ? 1.0f : 0.0f;
  m_FadeTarget = fromBlack ? 0.0f : 1.0f;
  m_FadeTime = static_cast<float>(GetTime());
  // RunFade subtracts the rate, so a rising fade needs a negative one: over 2 seconds the rate is
  // -0.5, and after 0.5 seconds alpha is 0.25. With 0 seconds the rate is infinite, and the first
  // frame on which time has passed lands on the target.
  m_FadeRate = fromBlack ? 1.0f / seconds : -1.0f / seconds;
  m_HideAtFadeEnd = hideAtEnd;
  if (kFadeTexture < m_OverlayTextures.size()) view->SetTexture(m_OverlayTextures[kFadeTexture].c_str());
  view->MoveTop();
  view->SetAlpha(m_FadeAlpha);
  view->Show();
}

// Ends a fade at once, even on an inactive camera. The flag from the last StartFade decides
// whether the image is hidden or left fully opaque.
void BaseCamera::ResetFade() {
  m_FadeAlpha = 1.0f;
  m_FadeTarget = 1.0f;
  IUIImage* view = m_OverlayView.Get();
  if (!view) return;
  if (m_HideAtFadeEnd) {
    view->Hide();
  } else {
    view->SetAlpha(1.0f);
  }
}

void BaseCamera::OnCreate() {
  Camera::OnCreate();
  SetFOV(m_FOV);
  RegisterFrameHandler(1);
}

void BaseCamera::OnFrame() {
  IUIImage* view = m_OverlayView.Get();
  if (!view) return;
  const float now = static_cast<float>(GetTime());
  // Both steps set the alpha of the same image; the fade runs second, so its value stands while
  // both are running.
  RunOverlayDecay(view, now);
  RunFade(view, now);
}

void BaseCamera::RunOverlayDecay(IUIImage* view, float now) {
  if (!(m_OverlayStrength > 0.0f)) return;
  // No time passed, no decay: a zero duration would otherwise give 0 x infinity.
  if (now > m_OverlayTime) m_OverlayStrength -= (now - m_OverlayTime) * m_OverlayDecayRate;
  m_OverlayTime = now;
  if (m_OverlayStrength <= 0.0f) {
    m_OverlayStrength = 0.0f;
    view->Hide();
    return;
  }
  view->SetAlpha(m_OverlayStrength);
}

void BaseCamera::RunFade(IUIImage* view, float now) {
  if (m_FadeAlpha == m_FadeTarget) return;
  const float before = m_FadeAlpha - m_FadeTarget;
  if (now > m_FadeTime) m_FadeAlpha -= (now - m_FadeTime) * m_FadeRate;
  m_FadeTime = now;
  const float after = m_FadeAlpha - m_FadeTarget;
  // A changed sign means the step went past the target: from 0.1 towards 0, a step of 0.25 gives
  // -0.15 and alpha becomes exactly 0. The equality tests here and at the top rely on that exact
  // value.
  if (after == 0.0f || (before > 0.0f) != (after > 0.0f)) m_FadeAlpha = m_FadeTarget;
  view->SetAlpha(m_FadeAlpha);
  if (m_FadeAlpha == m_FadeTarget && m_HideAtFadeEnd) view->Hide();
}

void BaseCamera::OnDestroy() {
  // The marker is the camera's own; the overlay view belongs to whoever attached it.
  if (ControlObject* marker = m_Marker.Get()) g_pObjectManager->DeleteObject(marker);
  m_Marker = nullptr;
  Camera::OnDestroy();
}

void BaseCamera::DescribeState(std::string& out) {
  // A longer text is cut to fit the buffer, and the result is appended to what the caller already
  // has.
  char text[160];
  std::snprintf(text, sizeof text, "pitch=%.3f yaw=%.3f fov=%.1f fade=%.2f->%.2f active=%s", m_Pitch, m_Yaw, m_FOV,
                m_FadeAlpha, m_FadeTarget, m_Active ? "yes" : "no");
  out += text;
}
