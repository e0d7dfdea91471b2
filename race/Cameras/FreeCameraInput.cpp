// The free camera's keyboard, mouse and joystick: flying, the displays the
// keys hold or toggle, and which keys it keeps from the rest of the game.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "race/Cameras/FreeCamera.h"
#include "race/Cameras/FreeCameraKeys.h"

namespace {

using namespace free_camera_keys;

// The keys the camera acts on; the modifiers are not among them, everyone
// reads those held.
constexpr FreeCameraKey kFcOwnKeys[] = {
    DIK_MINUS, DIK_EQUALS, DIK_Q, DIK_W, DIK_E, DIK_T, DIK_U, DIK_P, DIK_LBRACKET, DIK_RBRACKET, DIK_A, DIK_S,
    DIK_D, DIK_G, DIK_H, DIK_J, DIK_K, DIK_C, DIK_B, DIK_N, DIK_COMMA, DIK_DECIMAL, DIK_COLON, DIK_UP, DIK_PRIOR,
    DIK_LEFT, DIK_RIGHT, DIK_DOWN, DIK_NEXT};
// The range guard for m_KeysTaken rests on this list: the highest code in it is 209, so a key that
// passes fits the 256-bit set.
bool IsFreeCameraKey(int key) { return std::find(std::begin(kFcOwnKeys), std::end(kFcOwnKeys), key) != std::end(kFcOwnKeys); }

}  // namespace

// One key has up to three meanings. Shift is tested first and steps the constant cruise speeds,
// left Control steps the constant turn rates, and with neither the key sets a held movement. The
// zoom, speed and roll keys sit after that chain and so work under any modifier.
void FreeCamera::PressMovementKey(int key) {
  const bool alt = IsHeld(DIK_LMENU) || IsHeld(DIK_RMENU);
  if (ShiftHeld()) {
    // Each press adds a step that outlasts the key: from rest, with the step at 100, two presses
    // of Shift+W give -200 and one Shift+S brings it back to -100. Forward is negative, as in
    // m_MoveForward.
    if (key == DIK_W || key == DIK_UP) m_CruiseForward -= m_CruiseStep;
    if (key == DIK_S || key == DIK_DOWN) m_CruiseForward += m_CruiseStep;
    if (key == DIK_A || key == DIK_LEFT) m_CruiseSide -= m_CruiseStep;
    if (key == DIK_D || key == DIK_RIGHT) m_CruiseSide += m_CruiseStep;
    if (key == DIK_PRIOR) m_CruiseUp += m_CruiseStep;
    if (key == DIK_NEXT) m_CruiseUp -= m_CruiseStep;
    if (key == DIK_DECIMAL) m_CruiseForward = m_CruiseSide = m_CruiseUp = 0.0f;
  } else if (IsHeld(DIK_LCONTROL)) {
    if (key == DIK_W || key == DIK_UP) m_TurnRatePitch += m_TurnStep;
    if (key == DIK_A || key == DIK_LEFT) m_TurnRateYaw += m_TurnStep;
    if (key == DIK_S || key == DIK_DOWN) m_TurnRatePitch -= m_TurnStep;
    if (key == DIK_D || key == DIK_RIGHT) m_TurnRateYaw -= m_TurnStep;
    if (key == DIK_DECIMAL) m_TurnRatePitch = m_TurnRateYaw = 0.0f;
  } else {
    // With Alt held, Up and Left control the roll further down, so they must not start a movement
    // as well.
    if ((key == DIK_W || key == DIK_UP) && !alt) m_MoveForward = -8;
    if (key == DIK_S || key == DIK_DOWN) m_MoveForward = 8;
    if ((key == DIK_A || key == DIK_LEFT) && !alt) m_MoveSide = -8;
    if (key == DIK_D || key == DIK_RIGHT) m_MoveSide = 8;
    if (key == DIK_PRIOR) m_MoveUp = 8;
    if (key == DIK_NEXT) m_MoveUp = -8;
  }
  if (key == DIK_MINUS) m_FovInput = -1;
  if (key == DIK_EQUALS) m_FovInput = 1;
  if (key == DIK_COMMA) m_Speed *= 2.0f;
  if (key == DIK_COLON) m_Speed *= 0.5f;
  if (alt && key == DIK_UP) m_Roll = 0.0f;
  if (alt && key == DIK_LEFT) m_RollInput = 1;
  if (alt && key == DIK_RIGHT) m_RollInput = -1;
}

void FreeCamera::ReleaseMovementKey(int key) {
  if (ShiftHeld()) return;
  if (key == DIK_MINUS || key == DIK_EQUALS) m_FovInput = 0;
  if (key == DIK_W || key == DIK_S || key == DIK_UP || key == DIK_DOWN) m_MoveForward = 0;
  // The roll ends here whether or not Alt is still down, so letting go of Alt before the arrow
  // does not leave the camera rolling.
  if (key == DIK_A || key == DIK_D || key == DIK_LEFT || key == DIK_RIGHT) m_MoveSide = 0, m_RollInput = 0;
  if (key == DIK_PRIOR || key == DIK_NEXT) m_MoveUp = 0;
}

// While the camera flies its keys are its own: the race's developer keys
// (K respawns) and the bindings (J is one) hear them only with another
// camera in view. A release goes where its press went, so that nothing
// pressed before the camera came in stays held.
bool FreeCamera::OnInputKey(int key, bool down) {
  // Runs for every key, before the filter, because the modifiers must update their held flags even
  // though they are passed on to the other listeners.
  HandleKey(key, down);
  if (!IsFreeCameraKey(key)) return false;
  const auto bit = static_cast<size_t>(key);
  // The old bit has to be read before the next line overwrites it, since a release always stores
  // false.
  const bool taken = down || m_KeysTaken.test(bit);
  m_KeysTaken.set(bit, down);
  return taken;
}

void FreeCamera::HandleKey(int key, bool down) {
  // Must come before the switch: stepping or toggling the selection works with picked models, and
  // one may have been removed since the last key.
  LetGoOfGoneModels();
  // Cases that break go on to the movement code at the end; those that return are finished with
  // the key.
  switch (key) {
    case DIK_Q:
      if (down) ToggleDepthOfField();
      break;
    case DIK_T: m_TraceOn = down; return;
    case DIK_C:
      m_ShowCoarseBox = down;
      down ? RefreshCoarseBoxes() : ClearCoarseBoxes();
      break;
    case DIK_E:
      m_ShowElementBoxes = down;
      down ? RefreshElementBoxes() : ClearElementBoxes();
      if (down) return;
      break;
    case DIK_G:
      if (!down) break;
      m_ShowHulls = !m_ShowHulls;
      m_ShowHulls ? RefreshHulls() : ClearHulls();
      return;
    case DIK_H:
      if (!down) break;
      HasLaser() ? ReleaseLaser() : CreateLaser();
      return;
    case DIK_U: {
      SCollision hit;
      if (NearestViewHit(kFcPickLength, {14}, hit)) {
        // The cast gives null both for a missing object and for one that is not an Actor, so such
        // hits are ignored.
        if (auto* actor = dynamic_cast<Actor*>(hit.object)) actor->StartBurning(1, 1, hit.element);
      }
      return;
    }
    case DIK_B: case DIK_N: {
      // The two keys can be held together: N sets 2, B sets 4, both make 6. Releasing B hides the
      // texts, clears its bit and passes on the remaining 2.
      const int bit = key == DIK_B ? kFcInfoFlagB : kFcInfoFlagN;
      if (down) {
        m_InfoFlags |= bit;
        ShowObjectInfo(true, m_InfoFlags);
      } else {
        HideInfoTexts();
        m_InfoFlags &= ~bit;
        ShowObjectInfo(false, m_InfoFlags);
      }
      return;
    }
    case DIK_P: case DIK_J: case DIK_K:
      if (down) ToggleSelectionMode(key);
      return;
    case DIK_LBRACKET: case DIK_RBRACKET:
      if (down && m_SelectionMode) key == DIK_LBRACKET ? SelectPrevious() : SelectNext();
      return;
    case DIK_LSHIFT: m_ModifierLShift = down; break;
    case DIK_RSHIFT: m_ModifierRShift = down; break;
    case DIK_RCONTROL: m_ModifierRCtrl[0] = m_ModifierRCtrl[1] = down; break;
    case DIK_RMENU: m_ModifierRAlt[0] = m_ModifierRAlt[1] = down; break;
    default: break;
  }
  if (down) {
    PressMovementKey(key);
  } else {
    ReleaseMovementKey(key);
  }
}

// Sliding overwrites its value with each event, while turning adds up until it is used. With
// sensitivity 2, an input of 3 makes an amount of 6: a slide of 3, or 6 more on the yaw.
bool FreeCamera::OnInputMouseAxis(int axis, float value) {
  const float amount = value * m_MouseSensitivity;
  if (axis == 0) m_MouseMoves ? void(m_MouseSide = amount * 0.5f) : void(m_YawAccum += amount);
  if (axis == 1) m_MouseMoves ? void(m_MouseUp = amount * 0.5f) : void(m_PitchAccum += amount);
  // Axis 2 moves the camera along its view by the raw value, without the sensitivity, and rebuilds
  // the pose with the world's up.
  if (axis == 2) FromForwardUpPos(GetForwardVector(), vec3(0, 1, 0), GetPosition() + GetForwardVector() * value);
  return false;
}

bool FreeCamera::OnInputJoyAxis(int, int axis, float value) {
  // Deflections below half count as zero, which is also what stops a movement when the stick
  // returns. At speed 1, 0.75 on axis 0 gives a side movement of 6, and on axis 3 a yaw rate of
  // -37, as the cast drops the fraction of -37.5.
  if (std::fabs(value) < 0.5f) value = 0.0f;
  switch (axis) {
    case 0: m_MoveSide = static_cast<int>(value * m_JoySpeed * 8.0f); break;
    case 1: m_MoveForward = static_cast<int>(value * m_JoySpeed * -8.0f); break;
    // Scales the other axes from their next event on: a centred axis gives 1, and 0.5 gives 1.5.
    case 2: m_JoySpeed = value + 1.0f; break;
    case 3: m_JoyYawRate = static_cast<int>(value * m_JoySpeed * -50.0f); break;
    case 4: m_JoyPitchRate = static_cast<int>(value * m_JoySpeed * 50.0f); break;
    default: break;
  }
  return false;
}

