#pragma once
// Small fast bodies against the ground. The heightfield gives contacts only
// to a geom that reaches its surface: a crate's lid falling 40 cm a step
// passes from above the ground to wholly under it in one step and meets
// nothing there, so it falls on for ever. For a binding that asks for it
// (SetKeptAboveGround: a broken prop's pieces) the step notes the awake
// single body whose owner's box has its middle above the ground; one whose
// middle it carried below the ground goes up until the box's lowest corner
// stands on it, its speed into the ground taken away, as an impact the step
// missed, and meets the surface the next step. Ground its contacts are
// switched off for it falls through.
#include <vector>

#include "platform/engine/physics/physics_water.h"

class CCollisionWorld;
class CPhysicsBind;

namespace engine::physics {

class CTerrainCrossings {
 public:
  // Before the world steps: the awake bodies of the live bindings standing
  // above the ground of their level.
  void Note(const std::vector<SLiveBody>& live);
  // After it: those the step carried under the ground come up. Returns how
  // many came up.
  int Mend();

 private:
  struct SStart {
    CPhysicsBind* bind = nullptr;
    const CCollisionWorld* ground = nullptr;
  };
  std::vector<SStart> starts_;
};

}  // namespace engine::physics
