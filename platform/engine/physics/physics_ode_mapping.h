#pragma once
// The game's physics data speaks the flag and parameter numbers of the ODE
// release it was tuned on. ODE 0.16 moved both: contact-mode bits above
// SoftCFM shifted when MotionN came in, and joint parameters 3 and up moved by
// two when LoVel and HiVel were inserted. Every number from game data goes
// through these tables by name, never straight to ODE.

#include <cstdint>

#include "platform/engine/physics/ode_physics_bind.h"

#pragma GCC visibility push(default)

namespace engine::physics {

// Contact-mode bits in the game's (older) layout.
inline constexpr int kOldContactMu2 = 0x001;
inline constexpr int kOldContactFDir1 = 0x002;
inline constexpr int kOldContactBounce = 0x004;
inline constexpr int kOldContactSoftERP = 0x008;
inline constexpr int kOldContactSoftCFM = 0x010;
inline constexpr int kOldContactMotion1 = 0x020;
inline constexpr int kOldContactMotion2 = 0x040;
inline constexpr int kOldContactSlip1 = 0x080;
inline constexpr int kOldContactSlip2 = 0x100;
inline constexpr int kOldContactApprox1_1 = 0x1000;
inline constexpr int kOldContactApprox1_2 = 0x2000;

// The ODE 0.16 contact mode for a mode in the game's layout; bits the old
// layout did not have are dropped.
int ContactModeFromGame(int gameMode);

// The ODE 0.16 joint parameter for a game parameter number (group in the
// high byte: 0x000, 0x100, 0x200); -1 for a number that names none.
int JointParamFromGame(int gameParam);
// The parameter's name without its group ("SuspensionERP"); null for none.
const char* GameJointParamName(int gameParam);

// What one contact joint gets, in ODE 0.16 terms.
struct SOdeContactSurface {
  int mode = 0;
  float mu = 0.0f;
  float mu2 = 0.0f;
  float bounce = 0.0f;
  float bounceVelocity = 0.0f;
  float softErp = 0.0f;
  float softCfm = 0.0f;
  float slip1 = 0.0f;
  float slip2 = 0.0f;
};

// Contacts no table entry speaks for: friction proportional to the load
// (coefficient 1 in both directions), no bounce, a firm but damped surface.
SOdeContactSurface DefaultContactSurface();
// A table entry's contact: its mode translated, its values as they stand;
// the softness is the error reduction, the constraint mixing ours.
SOdeContactSurface ContactSurfaceFromGame(const SContactParams& params);

}  // namespace engine::physics

#pragma GCC visibility pop
