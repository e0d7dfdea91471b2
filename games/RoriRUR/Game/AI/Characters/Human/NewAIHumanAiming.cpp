// What the player's aim assistance asks of a human: where to aim and whether
// it may. The body itself is in the level module's list of targets while it
// is active in the level, so the module needs no binder for it.
#include <algorithm>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

namespace {

// The human record's bone slots (after the hand and the two holders).
constexpr int kPelvisSlot = 5;
constexpr int kHeadSlot = 10;
constexpr float kHeadAimRise = 15.0f;

}  // namespace

vec3 NewAIHuman::GetAimPoint() const {
  const int pelvis = m_HumanData ? m_HumanData->BoneElements[kPelvisSlot] : -1;
  if (pelvis >= 0) return GetElementWorldPos(pelvis);
  vec3 minimum, maximum;
  GetMeshExtentsInWorld(minimum, maximum);
  return (minimum + maximum) * 0.5f;
}

vec3 NewAIHuman::GetSecondaryAimPoint() const {
  const int head = m_HumanData ? m_HumanData->BoneElements[kHeadSlot] : -1;
  if (head >= 0) return GetElementWorldPos(head) + GetUpVector() * kHeadAimRise;
  vec3 minimum, maximum;
  GetMeshExtentsInWorld(minimum, maximum);
  return (minimum + maximum) * 0.5f;
}

bool NewAIHuman::IsAimable() const { return !IsDead() && IsActiveOnModule() && IsRenderable(); }

bool NewAIHuman::IsAimableStrict() const {
  const auto side = static_cast<EConflictSide>(GetConflictSide());
  return IsAimable() && (side == EConflictSide::_COUNTER_PLAYER || side == EConflictSide::_COUNTER_ALL);
}

void NewAIHuman::OnActivateOnModule() {
  NewAI::OnActivateOnModule();
  UpdateAutoAimingMembership();
}

void NewAIHuman::UpdateAutoAimingMembership() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return;
  if (IsActiveOnModule())
    module->AddAutoAimingBinder(this);
  else
    module->RemoveAutoAimingBinder(this);
}
