#pragma once
// The free camera's keys, DirectInput codes, and what its key handling
// shares with the rest of the camera.

namespace free_camera_keys {

enum FreeCameraKey {
  DIK_MINUS = 12, DIK_EQUALS = 13, DIK_Q = 16, DIK_W = 17, DIK_E = 18, DIK_T = 20, DIK_U = 22, DIK_P = 25,
  DIK_LBRACKET = 26, DIK_RBRACKET = 27, DIK_LCONTROL = 29, DIK_A = 30, DIK_S = 31, DIK_D = 32, DIK_G = 34,
  DIK_H = 35, DIK_J = 36, DIK_K = 37, DIK_LSHIFT = 42, DIK_C = 46, DIK_B = 48, DIK_N = 49, DIK_COMMA = 51,
  DIK_RSHIFT = 54, DIK_LMENU = 56, DIK_DECIMAL = 83, DIK_COLON = 146, DIK_RCONTROL = 157, DIK_RMENU = 184,
  DIK_UP = 200, DIK_PRIOR = 201, DIK_LEFT = 203, DIK_RIGHT = 205, DIK_DOWN = 208, DIK_NEXT = 209
};
inline constexpr float kFcPickLength = 10000.0f;
// Bits of the info display: DIK_N and DIK_B.
inline constexpr int kFcInfoFlagN = 1 << 1;
inline constexpr int kFcInfoFlagB = 1 << 2;

}  // namespace free_camera_keys
