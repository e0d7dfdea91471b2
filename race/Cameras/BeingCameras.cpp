/*
 * Places cameras from a being's eyes or body and feeds the first-person screen effects and the
 * HUD. An update goes in a fixed order: read the being, set the pose, set the field of view, then
 * blend from the previous camera's view, since the blend reads what the earlier steps wrote. The
 * forward vector handed to the pose points away from the view, so look directions are negated on
 * the way in. The first-person cameras share one splat-clear countdown. The death view takes its
 * pose from an emulator that works on game time, not from a being's eyes.
 */
#include "race/Cameras/BeingCameras.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CameraShake.h"
#include "race/HUD/HUDManager.h"

CRTTIGameScript<BeingCamera> BeingCamera::s_RTTI("BeingCamera", BeingCamera::kClassId, &NoRTTIFields,
                                                 &SimpleCamera::s_RTTI);
CRTTIGameScript<FPPCamera> FPPCamera::s_RTTI("FPPCamera", FPPCamera::kClassId, &NoRTTIFields, &BeingCamera::s_RTTI);
CRTTIGameScript<FPPCameraViewNetPlayer> FPPCameraViewNetPlayer::s_RTTI("FPPCameraViewNetPlayer",
                                                                       FPPCameraViewNetPlayer::kClassId, &NoRTTIFields,
                                                                       &FPPCamera::s_RTTI);
CRTTIGameScript<TPPCamera> TPPCamera::s_RTTI("TPPCamera", TPPCamera::kClassId, &NoRTTIFields, &BeingCamera::s_RTTI);
CRTTIGameScript<TPPDeadCamera> TPPDeadCamera::s_RTTI("TPPDeadCamera", TPPDeadCamera::kClassId, &NoRTTIFields,
                                                     &TPPCamera::s_RTTI);
CRTTIGameScript<CarCameraMercenary> CarCameraMercenary::s_RTTI("CarCameraMercenary", CarCameraMercenary::kClassId,
                                                               &NoRTTIFields, &CarCamera::s_RTTI);

namespace {

// Shared by every first-person camera: the splat-clear countdown, its stamp
// and the pawn whose effects are on screen.
struct FirstPersonEffects {
  // Distinct game times still to pass before the clear flags drop; 0 means no clear is under way.
  int clearCountdown = 0;
  float clearStamp = 0.0f;
  IPlayer* source = nullptr;
};
FirstPersonEffects g_FirstPersonEffects;


// Falls back to 60 degrees when the camera's level is not a Level.
float LevelFieldOfView(const IGSObject* camera) {
  const auto* level = dynamic_cast<const Level*>(camera->GetLevel());
  return level ? level->m_CameraFov : 60.0f;
}

}  // namespace

void BeingCamera::OnCreate() {
  SimpleCamera::OnCreate();
  SetFieldOfViewValue(LevelFieldOfView(this));
}

// Sets the unzoomed field of view. The factor is pi / 360, which halves the angle and turns it
// into radians: 60 degrees stores tan(30°), about 0.577, and UpdateFOV divides that by the zoom.
void BeingCamera::SetFieldOfViewValue(float degrees) {
  SimpleCamera::SetFieldOfViewValue(degrees);
  SetFOV(degrees);
  m_TanHalfFOV = std::tan(degrees * 0.008726646f);
}

void BeingCamera::OnFrame() {
  SimpleCamera::OnFrame();
  Update();
}

void BeingCamera::OnActivate() {
  active = true;
  Update();
}

// An unfinished fade is ended and the blend dropped, so neither carries over into the next
// activation.
void BeingCamera::OnDeactivate() {
  active = false;
  if (fadeOpacity != fadeTarget) EndFade();
  StopBlend();
}

// The look interface stays null for a being that does not offer it, and the first- and
// third-person updates then leave the pose alone. The blend is dropped because it led to the old
// being's view.
void BeingCamera::SetBeing(IGSObject* being, IGSObject*) {
  m_Being = being;
  m_Look = dynamic_cast<IPlayerLook*>(being);
  StopBlend();
}

void BeingCamera::Update() {
  UpdateFOV();
  UpdateBlend();
}

// Like the two getters below, leaves the output untouched when there is no look interface, so
// callers should initialise it.
void BeingCamera::GetEyePosition(vec3& out) const {
  if (m_Look) out = m_Look->GetEyePosition();
}
void BeingCamera::GetLookDirection(vec3& out) const {
  if (m_Look) out = m_Look->GetLookDirection();
}
void BeingCamera::GetUpVector(vec3& out) const {
  if (m_Look) out = m_Look->GetLookUpVector();
}

// An explicit field of view wins; 0 means none, and the zoom then narrows the base angle. With a
// 60 degree base and zoom 2, 0.577 / 2 gives an arctangent of about 16.1 degrees, so the result is
// about 32.2. A zoom of 0 counts as 1 to avoid the division.
void BeingCamera::UpdateFOV() {
  const auto* zoomed = dynamic_cast<const IPlayerZoom*>(m_Being);
  if (!m_Look || !zoomed) return;
  float f = zoomed->GetExplicitFOV();
  if (f == 0.0f) {
    const float zoom = zoomed->GetZoomFactor();
    f = 2.0f * std::atan(m_TanHalfFOV / (zoom != 0.0f ? zoom : 1.0f)) * 57.29578f;
  }
  // Goes through SetFOV because SetFieldOfViewValue would overwrite the stored tangent, and the
  // zoom would then compound with each update.
  SetFOV(f);
}

// Copies the other camera's view instead of keeping a pointer, so that camera may move or go away
// during the blend. A null camera cancels any blend under way.
void BeingCamera::StartBlendFrom(IBaseCamera* camera) {
  if (!camera) {
    StopBlend();
    return;
  }
  m_BlendPosition = camera->GetPosition();
  m_BlendForward = camera->GetForwardVector();
  m_BlendUp = camera->GetUpVector();
  m_BlendFOV = camera->GetFOV();
  m_BlendStart = static_cast<float>(GetTime());
  m_BlendDuration = kBlendDuration;
}

// The zero duration is what marks the blend as off; the other values are only defaults.
void BeingCamera::StopBlend() {
  m_BlendPosition = vec3(), m_BlendForward = vec3(0, 0, 1), m_BlendUp = vec3(0, 1, 0);
  m_BlendFOV = 1.0f, m_BlendStart = 0.0f, m_BlendDuration = 0.0f;
}

// Must run after the camera has set its own pose and field of view, which it reads as the target.
// The weight w belongs to the stored view and falls from 1 to 0 over the duration.
void BeingCamera::UpdateBlend() {
  if (!(m_BlendDuration > 0.0f)) return;
  const float w = 1.0f - (static_cast<float>(GetTime()) - m_BlendStart) / m_BlendDuration;
  if (w <= 0.0f) {
    StopBlend();
    return;
  }
  // The mix is stored back, so the weights compound and the view closes in faster than a straight
  // line. From 90 to 60 degrees, updates at 0.1 and 0.2 of a 0.5 blend give 84, then 84 * 0.6 + 60
  // * 0.4 = 74.4, not 78.
  m_BlendFOV = m_BlendFOV * w + GetFOV() * (1.0f - w);
  m_BlendPosition = cam::Lerp(GetPosition(), m_BlendPosition, w);
  m_BlendForward = cam::Lerp(GetForwardVector(), m_BlendForward, w);
  // Qualified because this class's GetUpVector(vec3&) hides the inherited one without arguments.
  m_BlendUp = cam::Lerp(SimpleCamera::GetUpVector(), m_BlendUp, w);
  SetFOV(m_BlendFOV);
  FromForwardUpPos(m_BlendForward, m_BlendUp, m_BlendPosition);
}

FPPCamera::FPPCamera() {
  // Each row holds the shader variable, its default, its minimum and maximum, and further names
  // that also block the state's value while a movie drives them.
  m_PostEffects = {{"fplayerunderwater", 0, 0, 1, {}},      {"fplayerburning", 0, 0, 1, {}},
                   {"fmotionblur_power", 0, 0, 0.99f, {}},  {"fplayerblur", 0, 0, 1, {}},
                   {"fplayerscope_power", 0, 0, 1, {}},     {"f_blur_camera_motion_factor", 0, 0, 1, {}},
                   {"f_player_hit", 0, 0, 1, {}},           {"f_player_hit_angle", 0, 0, 360, {}},
                   {"f_splat_opacity", 1, 0, 1, {}},        {"f_splat_offset", 0.4f, 0, 1, {}},
                   {"f_player_shoot", 0, 0, 1, {}},         {"f_player_shoot_angle", 0, -360, 360, {}},
                   {"f_cm1", 0, 0, 1, {}},                  {"f_cm2", 0, 0, 1, {}},
                   {"f_cm3", 0, 0, 1, {}},                  {"f_deform_lens", 0, 0, 1, {}},
                   {"f_player_shock", 0, 0, 1, {}}};
}

FPPCameraViewNetPlayer::FPPCameraViewNetPlayer() {
  // Replaces the table the base constructor filled: this view has no hit, shoot, splat or lens
  // rows, and its motion blur may reach 1 instead of 0.99.
  m_PostEffects = {{"fplayerunderwater", 0, 0, 1, {}},
                   {"fplayerburning", 0, 0, 1, {}},
                   {"fmotionblur_power", 0, 0, 1, {}},
                   {"fplayerblur", 0, 0, 1, {}},
                   {"fplayerscope_power", 0, 0, 1, {}}};
}

void FPPCamera::ResetSharedPostEffectState() { g_FirstPersonEffects = FirstPersonEffects{}; }
int FPPCamera::GetClearCountdown() { return g_FirstPersonEffects.clearCountdown; }

// Looked up anew at each use, so it follows a change of being. Null without a being, for a being
// that is not a Pawn, or for a pawn whose player interface is not an IPlayer.
IPlayer* FPPCamera::EffectState() const {
  const auto* pawn = dynamic_cast<const Pawn*>(m_Being);
  return pawn ? dynamic_cast<IPlayer*>(pawn->GetPlayerInterface()) : nullptr;
}

void FPPCamera::SetPostEffect(const char* name, float value) const {
  if (!g_pTools) return;
  const std::string n = name;
  // rfind with position 0 tests for a prefix, so f_player_hit also covers f_player_hit_angle,
  // while f_player_shock is not guarded. The two clear flags fall under the guard as well.
  const bool guarded = n.rfind("f_player_shoot", 0) == 0 || n.rfind("f_player_hit", 0) == 0 ||
                       n.rfind("f_splat", 0) == 0 || n.rfind("fplayerdamage", 0) == 0 ||
                       n.rfind("fPlayerDamage", 0) == 0;
  if (guarded && !g_pTools->AreHitScreenEffectsAllowed()) return;
  g_pTools->SetPostProcessFloat(name, value);
}

// Raises the clear flags and starts the countdown that later lowers them. The stamp keeps updates
// at the current game time from counting: raised at 10.0, the flags survive an update at 10.0,
// count down at 10.1 and drop at 10.2.
void FPPCamera::ClearSplat() {
  SetPostEffect("f_splat_clear", 1.0f);
  SetPostEffect("f_player_shoot_clear", 1.0f);
  g_FirstPersonEffects.clearStamp = static_cast<float>(GetTime());
  g_FirstPersonEffects.clearCountdown = 2;
  SetPostEffect("f_player_hit", 0.0f);
  SetPostEffect("f_player_shoot", 0.0f);
}

void FPPCamera::HighlightOff() {
  if (g_pTools) g_pTools->SetPostProcessVector("v_highlight", vec4());
}

void FPPCamera::OnCreate() {
  BeingCamera::OnCreate();
  RegisterAsMovieCamera();
}

// The effect values live in the engine's tools, not in this camera, so they must be put back here
// or they would stay on screen after it. The base class is torn down last.
void FPPCamera::OnDestroy() {
  ResetPostEffects(true);
  HighlightOff();
  Shutdown();
  BeingCamera::OnDestroy();
}

void FPPCamera::OnActivate() {
  active = true;
  Update();
  RestoreHUD();
  UpdatePostEffects();
  ClearSplat();
  if (g_FirstPersonEffects.clearCountdown == 0) SetPostEffect("f_splat_clear", 0.0f);
  g_FirstPersonEffects.source = EffectState();
}

// The effects are reset without a splat clear because ClearSplat follows as its own step.
void FPPCamera::OnDeactivate() {
  BeingCamera::OnDeactivate();
  HideHUDForCamera();
  ResetPostEffects(false);
  HighlightOff();
  ClearSplat();
  g_FirstPersonEffects.source = nullptr;
}

void FPPCamera::SetBeing(IGSObject* being, IGSObject* module) {
  // Kept before the base class overwrites it; NotifyHUD compares the two to tell a real change of
  // being.
  IGSObject* previous = m_Being;
  ResetPostEffects(true);
  HighlightOff();
  BeingCamera::SetBeing(being, module);
  NotifyHUD(being, previous, module);
}

void FPPCamera::Update() {
  if (!m_Look) return;
  vec3 position = m_Look->GetEyePosition();
  // Negated because the camera's forward vector points backwards, away from what it sees.
  vec3 direction = -m_Look->GetLookDirection();
  vec3 up = m_Look->GetLookUpVector();
  if (IPlayer* state = EffectState(); state && state->GetShakeList()) {
    // Shakes alter the local copies only, before the pose is built, so the being's own eye and
    // look are not disturbed.
    state->GetShakeList()->ApplyAll(position, direction, up, static_cast<float>(GetTime()), GetTimeDelta());
  }
  FromForwardUpPos(direction, up, position);
  UpdatePostEffects();
  if (IPlayer* state = EffectState(); state && g_pTools) {
    g_pTools->SetPostProcessVector("v_highlight", state->GetHighlightColour());
  }
  UpdateFOV();
  // Last, since it blends towards the pose and field of view set above.
  UpdateBlend();
}

// Order matters here: the table is written first, and the splat clear and the frozen level then
// override the hit and shoot values it wrote.
void FPPCamera::UpdatePostEffects() {
  FirstPersonEffects& shared = g_FirstPersonEffects;
  if (shared.clearCountdown == 0) SetPostEffect("f_splat_clear", 0.0f), SetPostEffect("f_player_shoot_clear", 0.0f);
  IPlayer* state = EffectState();
  if (!state) return;
  for (const PostEffectParameter& p : m_PostEffects) {
    // A variable driven by a movie is left alone, so the movie's value is not overwritten each
    // update.
    if (HeldByMovie(p.name)) continue;
    float value = p.defaultValue;
    const bool furtherHeld =
        std::any_of(p.furtherNames.begin(), p.furtherNames.end(), [this](const std::string& n) { return HeldByMovie(n); });
    // A movie holding one of the further names leaves this effect at its default. Otherwise the
    // state's value is clamped to the row's range: an f_player_hit of 1.4 is sent as 1.
    if (!furtherHeld && state->GetEffectValue(p.name.c_str(), value)) value = std::clamp(value, p.minimum, p.maximum);
    SetPostEffect(p.name.c_str(), value);
  }
  if (state->WantsSplatReset()) ClearSplat();
  if (shared.clearCountdown > 0) {
    SetPostEffect("f_player_hit", 0.0f);
    SetPostEffect("f_player_shoot", 0.0f);
    const float now = static_cast<float>(GetTime());
    // Several updates can run at one game time, as OnFrame and LateUpdate both call Update; the
    // stamp makes them count once.
    if (now != shared.clearStamp) {
      if (--shared.clearCountdown == 0) {
        shared.clearStamp = -1.0f;
        SetPostEffect("f_splat_clear", 0.0f);
        SetPostEffect("f_player_shoot_clear", 0.0f);
      } else {
        shared.clearStamp = now;
      }
    }
  }
  // Comes last so that a hit or shot does not stay on screen while the level is frozen.
  if (camera_hooks::IsLevelFrozen(this)) SetPostEffect("f_player_hit", 0.0f), SetPostEffect("f_player_shoot", 0.0f);
}

void FPPCamera::ResetPostEffects(bool clearSplat) {
  for (const PostEffectParameter& p : m_PostEffects) {
    if (!HeldByMovie(p.name)) SetPostEffect(p.name.c_str(), p.defaultValue);
  }
  if (clearSplat) ClearSplat();
}

void FPPCamera::SetMovieReferenceCamera() {
  if (ILevel* level = GetLevel()) level->MovieSetRefCamera(this);
}
void FPPCamera::ClearMovieReferenceCamera() {
  // Only gives up the role if this camera still holds it, so another camera's later registration
  // survives.
  if (ILevel* level = GetLevel(); level && level->GetMovieRefCamera() == this) level->MovieSetRefCamera(nullptr);
}

bool FPPCamera::HeldByMovie(const std::string& name) const {
  const ILevel* level = GetLevel();
  return level && level->IsVarlistVariableModifiedByMovie(name.c_str());
}

void FPPCamera::Shutdown() {
  ClearMovieReferenceCamera();
  ResetPostEffects(true);
  HighlightOff();
}

// Setting the same being again does nothing, so a HUD hidden in the meantime is not brought back
// by it. Without a being the viewer is detached before the HUD is hidden.
void FPPCamera::NotifyHUD(IGSObject* being, IGSObject* previous, IGSObject*) {
  HUDManager* hud = camera_hooks::FindHUD(this);
  if (!hud) return;
  if (!being) {
    hud->SetViewer(nullptr, nullptr);
    hud->HideHud(false);
  } else if (being != previous) {
    hud->SetViewer(being, this);
    hud->ShowHud();
  }
}

void FPPCamera::AddShake(float duration, float amplitude, float rumbleStrength) {
  IPlayer* state = EffectState();
  // The list takes amplitude before duration, the reverse of this method's own order.
  if (m_Look && state && state->GetShakeList()) state->GetShakeList()->AddShake(amplitude, duration, rumbleStrength);
}

void FPPCamera::AddShakeEx(float duration, float amplitude, float rumbleStrength, int, bool withRumble, float interval) {
  IPlayer* state = EffectState();
  if (!m_Look || !state || !state->GetShakeList()) return;
  state->GetShakeList()->Add()->Init(amplitude, duration, rumbleStrength, interval, withRumble);
}

void FPPCamera::AddLoopedShake(float amplitude, float interval, bool) {
  IPlayer* state = EffectState();
  if (m_Look && state && state->GetShakeList()) state->GetShakeList()->Add()->InitLooped(amplitude, interval);
}

void FPPCamera::StopLoopedShakes() {
  IPlayer* state = EffectState();
  if (m_Look && state && state->GetShakeList()) state->GetShakeList()->RemoveFinished();
}

// The visibility must be recorded before hiding, as RestoreHUD relies on it. A second call with
// the HUD already hidden records it as hidden, and RestoreHUD then leaves it so.
void FPPCamera::HideHUDForCamera() {
  m_HUDShown = IsHUDShown();
  HUDHook6();
}

void FPPCamera::RestoreHUD() {
  if (m_HUDShown) HUDHook5();
}

// A missing HUD counts as hidden.
bool FPPCamera::IsHUDShown() const {
  const HUDManager* hud = camera_hooks::FindHUD(this);
  return hud && hud->IsShown();
}

void FPPCamera::HUDHook1() {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->ResetComponents();
}
// The race HUD's managers take no notifications.
void FPPCamera::HUDHook2(int) {}
// The hit's direction turns the HUD's damage arrows.
void FPPCamera::HUDHook3(int value) {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->ShowDamage(static_cast<float>(value));
}
void FPPCamera::HUDHook4(int) {}
void FPPCamera::HUDHook5() {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->ShowHud();
}
void FPPCamera::HUDHook6() {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->HideHud(false);
}
void FPPCamera::HUDHook7() {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->HideAllScreens();
}
void FPPCamera::HUDHook8() {
  if (HUDManager* hud = camera_hooks::FindHUD(this)) hud->ShowAllScreens();
}

void TPPCamera::OnActivate() {
  active = true;
  Update();
  RegisterMouseAxisRequest();
  RegisterKeyRequest();
  // The key request is withdrawn while the camera is inactive, so a key released then would
  // otherwise still count as held.
  m_ControlHeld = m_MoveDown = m_MoveUp = m_MoveLeft = m_MoveRight = false;
}

void TPPCamera::OnDeactivate() {
  BeingCamera::OnDeactivate();
  UnregisterMouseAxisRequest();
  UnregisterKeyRequest();
}

// Key 29 is the modifier: without it the other keys do nothing, and letting it go also stops any
// movement under way. Returns false on every path, whether or not the key was used.
bool TPPCamera::OnInputKey(int key, bool pressed) {
  if (key == 29) m_ControlHeld = pressed;
  if (!m_ControlHeld) {
    m_MoveDown = m_MoveUp = m_MoveLeft = m_MoveRight = false;
    return false;
  }
  switch (key) {
    case 208: m_MoveDown = pressed; break;
    case 200: m_MoveUp = pressed; break;
    case 203: m_MoveLeft = pressed; break;
    case 205: m_MoveRight = pressed; break;
    case 19:
      // Toggles on the press only; reacting to the release too would undo it.
      if (pressed) m_FollowBody = !m_FollowBody;
      break;
    default: break;
  }
  return false;
}

bool TPPCamera::OnInputMouseAxis(int axis, float value) {
  if (!m_ControlHeld) return false;
  if (axis == 0) m_Yaw += value * 0.5f;
  if (axis == 1) m_Pitch -= value * 0.5f;
  // Kept at 0 or above so that the camera cannot pass through its target to the other side: 250
  // with an axis value of -600 would give -50 and becomes 0.
  if (axis == 2) m_Distance = std::max(m_Distance + value * 0.5f, 0.0f);
  return false;
}

void TPPCamera::Update() {
  if (!m_Look) return;
  // The offset moves 100 units per unit of game time, whatever the frame rate: a delta of 0.02
  // moves it by 2.
  const float step = GetTimeDelta() * 100.0f;
  if (m_MoveDown) m_LocalOffset.y -= step;
  if (m_MoveUp) m_LocalOffset.y += step;
  if (m_MoveLeft) m_LocalOffset.x -= step;
  if (m_MoveRight) m_LocalOffset.x += step;
  auto* body = dynamic_cast<IControlObject*>(m_Being);
  vec3 position = m_Look->GetEyePosition();
  vec3 direction = -m_Look->GetLookDirection();
  // The body's forward vector is used as it stands, unlike the look direction, which is negated.
  if (m_FollowBody && body) position = body->GetWorldPosition(), direction = body->GetForwardVector();
  const vec3 up(0, 1, 0);
  const vec3 side = cam::Normalized(Cross(direction, up));
  // Pitch goes first, about the side axis of the unturned direction; the yaw about world up then
  // turns the result without changing its tilt.
  direction = cam::Rotate(direction, m_Pitch, side);
  direction = cam::Rotate(direction, m_Yaw, up);
  // A being that is not a control object has no local frame, so the offset is applied in world
  // axes.
  const vec3 offset = body ? body->VectorLocalToWorld(m_LocalOffset) : m_LocalOffset;
  FromForwardUpPos(direction, up, position + offset + direction * m_Distance);
  UpdateFOV();
  UpdateBlend();
}

void TPPDeadCameraEmulator::Update() {
  IGSObject* clock = m_ClockId ? engine::ObjectManager().FindObjectByID(m_ClockId) : nullptr;
  if (!clock || m_StartTime == 0.0f) return;
  const float a = static_cast<float>(clock->GetTime()) - m_StartTime;
  vec3 eye = m_EndEye;
  vec3 lookAt = m_EndLookAt;
  if (a < m_FirstPhase) {
    // A quarter sine wave: fast at first, easing to a stop at the middle pose. Halfway through the
    // phase s is already about 0.71.
    const float s = std::sin(a / m_FirstPhase * 1.5707964f);
    eye = m_StartEye + (m_MiddleEye - m_StartEye) * s;
    lookAt = m_StartLookAt + (m_MiddleLookAt - m_StartLookAt) * s;
  } else if (a < m_FirstPhase + m_SecondPhase) {
    vec3 followed;
    // Stores the followed point in the end pose itself, so if the object vanishes, or once the
    // hold begins, the view keeps the last point it had.
    if (m_Follow && FollowedPosition(followed)) m_EndLookAt = followed + vec3(0.0f, m_HeightOffset, 0.0f);
    // With phases of 0.7 and 2.0, an age of 1.7 gives t = 0.5; from 2.7 on, the end pose holds.
    const float t = (a - m_FirstPhase) / m_SecondPhase;
    eye = m_MiddleEye + (m_EndEye - m_MiddleEye) * t;
    lookAt = m_MiddleLookAt + (m_EndLookAt - m_MiddleLookAt) * t;
  }
  const vec3 d = lookAt - eye;
  // Eye and look-at point nearly coincide, so there is no usable direction; the last outputs stay.
  if (std::fabs(d.x) <= 0.001f && std::fabs(d.y) <= 0.001f && std::fabs(d.z) <= 0.001f) return;
  m_OutputEye = eye;
  m_OutputUp = vec3(0.0f, 1.0f, 0.0f);
  m_OutputFacing = -d;
}

bool TPPDeadCameraEmulator::FollowedPosition(vec3& position) {
  IGSObject* object = m_FollowedId ? engine::ObjectManager().FindObjectByID(m_FollowedId) : nullptr;
  // Must come before the cached casts are used: they point into the object and are only valid
  // while its id still finds it.
  if (!object) return false;
  // Ids are not handed out twice, so the casts hold while the id finds an object.
  if (m_FollowCastId != m_FollowedId) {
    m_FollowCastId = m_FollowedId;
    m_FollowPlaced = dynamic_cast<const IControlObject*>(object);
    m_FollowCast = dynamic_cast<const ICameraBeing*>(object);
  }
  // Viewability is asked on each call, not cached with the casts, as it may change while the
  // object lives.
  if (!m_FollowPlaced || !m_FollowCast || !m_FollowCast->IsViewableBeing()) return false;
  position = m_FollowPlaced->GetWorldPosition();
  return true;
}

void TPPDeadCamera::OnCreate() {
  TPPCamera::OnCreate();
  // Until a death view starts, the camera stays where it was made.
  m_Emulator.m_OutputEye = GetPosition();
  m_Emulator.m_OutputUp = IBaseCamera::GetUpVector();
  m_Emulator.m_OutputFacing = GetForwardVector();
}

// Shows the emulator's pose and nothing else: the being, the mouse and key offsets, the zoom and
// the blend play no part.
void TPPDeadCamera::Update() {
  m_Emulator.Update();
  FromForwardUpPos(m_Emulator.m_OutputFacing, m_Emulator.m_OutputUp, m_Emulator.m_OutputEye);
}

void CarCameraMercenary::UpdateHUDVisibility() {
  if (m_HUDManager) m_HUDManager->UpdateVisibility();
}

// Unlike the first-person camera's NotifyHUD, does not compare with the previous being, so
// attaching the same one again shows the HUD again.
void CarCameraMercenary::AttachHUD(IGSObject* being, IGSObject*) {
  if (!m_HUDManager) return;
  if (being) {
    m_HUDManager->SetViewer(being, this);
    m_HUDManager->ShowHud();
  } else {
    m_HUDManager->SetViewer(nullptr, nullptr);
    m_HUDManager->HideHud(false);
  }
}
