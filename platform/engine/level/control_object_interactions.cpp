/*
 * Keeps the flags that decide which control objects meet in contact, and passes generated forces
 * to an object's body. An entry sits in the setter's interactions_ while the other object's
 * namedBy_ points back at the setter, so the two must change together. UnregisterInInteractionMap
 * clears both directions, leaving no pointer to this object in either.
 */
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"

void IControlObject::NativeModifyInteraction(IControlObject* other, int flag) {
  if (!other || other == this) return;
  interactions_[other] = flag;
  other->namedBy_.insert(this);
}

int IControlObject::GetInteraction(const IControlObject* other) const {
  const auto found = interactions_.find(const_cast<IControlObject*>(other));
  return found == interactions_.end() ? -1 : found->second;
}

bool IControlObject::MeetsInContact(const IControlObject* other) const {
  if (!filtersContacts_) return true;
  const bool meetsNone = (collFlags_ & kCollFlagMeetsNothing) != 0;
  const bool excepted = GetInteraction(other) == 1;
  // An entry of 1 turns the general rule round: with kCollFlagMeetsNothing set, only objects
  // entered as 1 are met; without it, those are the ones not met.
  return meetsNone == excepted;
}

void IControlObject::ResetInInteractionMap() {
  for (const auto& entry : interactions_) entry.first->namedBy_.erase(this);
  interactions_.clear();
}

void IControlObject::UnregisterInInteractionMap() {
  ResetInInteractionMap();
  // Moved out first: each holder's erase would otherwise change the set being walked.
  const std::set<IControlObject*> holders = std::move(namedBy_);
  namedBy_.clear();
  for (IControlObject* holder : holders) holder->interactions_.erase(this);
}

void IControlObject::TakeGeneratedForce(const vec3& force, float seconds) {
  (void)seconds;
  if (HasPhysicsBind() && OdePhysicsBind()->HasBody(0)) OdePhysicsBind()->AddBodyForce(0, force);
}
