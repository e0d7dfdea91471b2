/*
 * Answers a character's call for covering fire by ordering a nearby friend to cover it, and
 * withdraws such orders once the need is over. Notify rebuilds the shared friend list through
 * FindFriends for both events, then walks it. The statics hold one current advisor and one list of
 * raw pointers, so the list is only good until the next search, destruction or load.
 */
#include "games/RoriRUR/Game/AI/Orders/TacticalAdvisor.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Orders/Orders.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<TacticalAdvisor> TacticalAdvisor::s_RTTI("TacticalAdvisor", TacticalAdvisor::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

TacticalAdvisor* TacticalAdvisor::s_Current = nullptr;
std::vector<NewAI*> TacticalAdvisor::s_Friends;

void TacticalAdvisor::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  s_Current = this;
}

void TacticalAdvisor::OnDestroy() {
  // An older advisor destroyed after a newer one took over must not clear the newer one's entry.
  if (s_Current == this) s_Current = nullptr;
  s_Friends.clear();
  GameObject::OnDestroy();
}

void TacticalAdvisor::PostLoad() {
  GameObject::PostLoad();
  s_Current = this;
  s_Friends.clear();
}

void TacticalAdvisor::FindFriends(float radius, const vec3& position, NewAI* character) {
  if (position == vec3() && radius == -1.0f) return;
  s_Friends.clear();
  ILevel* level = GetLevel();
  // Without a level the list stays empty, since the old one is already gone.
  if (!level) return;
  for (IGSObject* found : level->FindObjectsInRadius(&NewAI::s_RTTI, position, radius)) {
    auto* other = dynamic_cast<NewAI*>(found);
    if (!other || other == character) continue;
    if (character && AreConflictEnemies(character, other)) continue;
    s_Friends.push_back(other);
  }
}

void TacticalAdvisor::Notify(NewAI* character, int event) {
  if (!character || (event != kAskForCover && event != kCoverNoLongerNeeded)) return;
  FindFriends(kFriendsRadius, character->GetWorldPosition(), character);
  for (NewAI* other : s_Friends) {
    AIController* brain = other->GetBrain();
    if (!brain) continue;
    if (event == kAskForCover) {
      // A brain that makes no choice of its own would hold the order for ever.
      if (brain->GetCurrentOrder() || !brain->CarriesOutOrders()) continue;
      // Only the first free friend gets the order; the return keeps the others out of it.
      brain->AddOrder(odr_CoveringFire::Given(character));
      return;
    }
    auto* order = dynamic_cast<odr_CoveringFire*>(brain->GetCurrentOrder());
    // Another kind of order, or cover given to somebody else, stays in place.
    if (order && order->GetTarget() == character) brain->DropOrder();
  }
}
