/*
 * Translates the game's contact flags and joint parameter numbers into those of the ODE release in
 * use, and builds contact surfaces from them. Both translations go through constant tables, so no
 * numeric value is assumed equal on the two sides. Joint numbers pass through a name: the game's
 * number picks a name, and the name picks ODE's number.
 */
#include "platform/engine/physics/physics_ode_mapping.h"

#include <ode/ode.h>

#include <cstring>
#include <iterator>

namespace {

struct SContactBitName {
  int game;
  int ode;
};

constexpr SContactBitName kContactBits[] = {
    {engine::physics::kOldContactMu2, dContactMu2},
    {engine::physics::kOldContactFDir1, dContactFDir1},
    {engine::physics::kOldContactBounce, dContactBounce},
    {engine::physics::kOldContactSoftERP, dContactSoftERP},
    {engine::physics::kOldContactSoftCFM, dContactSoftCFM},
    {engine::physics::kOldContactMotion1, dContactMotion1},
    {engine::physics::kOldContactMotion2, dContactMotion2},
    {engine::physics::kOldContactSlip1, dContactSlip1},
    {engine::physics::kOldContactSlip2, dContactSlip2},
    {engine::physics::kOldContactApprox1_1, dContactApprox1_1},
    {engine::physics::kOldContactApprox1_2, dContactApprox1_2},
};

// The parameters of one group in the order the game's numbers count them.
constexpr const char* kGameJointParams[] = {
    "LoStop", "HiStop", "Vel", "FMax", "FudgeFactor", "Bounce", "CFM", "StopERP", "StopCFM", "SuspensionERP",
    "SuspensionCFM", "ERP",
};

struct SOdeJointParamName {
  const char* name;
  int ode;
};

// LoVel and HiVel are absent from the game's list, so no game number leads to them.
constexpr SOdeJointParamName kOdeJointParams[] = {
    {"LoStop", dParamLoStop},
    {"HiStop", dParamHiStop},
    {"Vel", dParamVel},
    {"LoVel", dParamLoVel},
    {"HiVel", dParamHiVel},
    {"FMax", dParamFMax},
    {"FudgeFactor", dParamFudgeFactor},
    {"Bounce", dParamBounce},
    {"CFM", dParamCFM},
    {"StopERP", dParamStopERP},
    {"StopCFM", dParamStopCFM},
    {"SuspensionERP", dParamSuspensionERP},
    {"SuspensionCFM", dParamSuspensionCFM},
    {"ERP", dParamERP},
};

constexpr int kJointGroupMask = 0xff00;
// Constraint mixing of every contact: keeps resting stacks from jittering
// without letting a 200 kg body sink into the ground.
constexpr float kContactSoftCfm = 1e-6f;
// ODE corrects this share of the penetration each step, here a fifth.
constexpr float kDefaultContactErp = 0.2f;
// Closing speeds below this (cm/s) never bounce.
constexpr float kContactBounceVelocity = 10.0f;
constexpr int kJointGroupCount = 3;

}  // namespace

namespace engine::physics {

int ContactModeFromGame(int gameMode) {
  int mode = 0;
  for (const SContactBitName& bit : kContactBits) {
    if ((gameMode & bit.game) != 0) mode |= bit.ode;
  }
  return mode;
}

// The high byte is the group and the low byte the index: 0x109 is group 1, index 9,
// "SuspensionERP". The group is checked but not part of the name.
const char* GameJointParamName(int gameParam) {
  if (gameParam < 0) return nullptr;
  const int group = (gameParam & kJointGroupMask) / dParamGroup;
  const int index = gameParam & ~kJointGroupMask;
  if (group >= kJointGroupCount || gameParam > 0xffff) return nullptr;
  if (index >= static_cast<int>(std::size(kGameJointParams))) return nullptr;
  return kGameJointParams[index];
}

int JointParamFromGame(int gameParam) {
  const char* name = GameJointParamName(gameParam);
  if (!name) return -1;
  for (const SOdeJointParamName& param : kOdeJointParams) {
    // The group is added back unchanged: 0x103 is "FMax" in the second group and becomes 0x100 +
    // dParamFMax. Passed on untranslated, its 3 would mean LoVel to ODE.
    if (std::strcmp(param.name, name) == 0) return (gameParam & kJointGroupMask) + param.ode;
  }
  return -1;
}

}  // namespace engine::physics

namespace engine::physics {

SOdeContactSurface DefaultContactSurface() {
  SOdeContactSurface surface;
  // ODE reads mu2, soft ERP and soft CFM only when their mode bits are set, so the values below
  // depend on this line. The Approx1 bits make mu a coefficient of the normal force; without them
  // it would be a plain force limit.
  surface.mode = dContactMu2 | dContactSoftERP | dContactSoftCFM | dContactApprox1;
  surface.mu = 1.0f;
  surface.mu2 = 1.0f;
  surface.softErp = kDefaultContactErp;
  surface.softCfm = kContactSoftCfm;
  return surface;
}

SOdeContactSurface ContactSurfaceFromGame(const SContactParams& params) {
  SOdeContactSurface surface;
  // The translated mode decides which of the values below count: a bounce or slip has no effect
  // unless the game's mode carries its bit.
  surface.mode = ContactModeFromGame(params.mode);
  surface.mu = params.friction;
  surface.mu2 = params.friction2;
  surface.bounce = params.bounce;
  surface.bounceVelocity = kContactBounceVelocity;
  surface.softErp = params.softness;
  surface.softCfm = kContactSoftCfm;
  // The game gives one slip value, which serves both friction directions.
  surface.slip1 = params.slip;
  surface.slip2 = params.slip;
  return surface;
}

}  // namespace engine::physics
