// Which fire poses reach the target: the shooting line of the pose, with
// the object that blocks it written into the fight record, where a plan
// looks for something light enough to kick out of the way.
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"

bool NewAIHuman::CanShootFromPose(int hand, int slot, IGSObject* target, const vec3& targetPoint,
                                  const vec3& fromPoint, bool availabilityOnly) {
  const int pose = slot >= kFirstFightPose && slot < kFirstFightPose + kFightPoses ? slot : kFirstFightPose;
  const bool clear = CheckShootingLine(hand, pose, target, targetPoint, fromPoint, availabilityOnly);
  if (AIController* brain = GetBrain(); brain && brain->GetFightData() && !availabilityOnly) {
    IGSObject*& blocker = brain->GetFightData()->m_ObjectSlots[static_cast<size_t>(pose - kFirstFightPose)];
    if (IGSObject* obstacle = GetShootingLineObstacle(pose)) blocker = obstacle;
  }
  return clear;
}

int NewAIHuman::GetPoseExitAnim(int pose) const { return GetCoverPoseTableEntry(pose); }
