// The body's side of a fire plan: which poses reach the target and which
// sources hold the motion clips while a pose plays over them.
#include <cstdint>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

bool NewAI::CanShootFromPose(int hand, int slot, IGSObject* target, const vec3& targetPoint, const vec3& fromPoint,
                             bool availabilityOnly) {
  (void)hand, (void)slot, (void)target, (void)targetPoint, (void)fromPoint, (void)availabilityOnly;
  return false;
}

void NewAI::EnableUpdateMotionAnim(int mode, int index) {
  if (index < 0 || index >= 32) return;
  const uint32_t bit = 1u << index;
  const uint32_t before = m_MotionAnimHolds;
  m_MotionAnimHolds = mode == 2 ? (m_MotionAnimHolds | bit) : (m_MotionAnimHolds & ~bit);
  // Freed of its last hold, the body takes up the clip its motion wants now.
  if (before != 0 && m_MotionAnimHolds == 0) UpdateMotion();
}
