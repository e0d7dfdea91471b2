/*
 * Reduces an object to a conflict side and judges it hostile, allied or neutral to a pawn from
 * that side. A missing pawn or object is neutral, never hostile or allied.
 */
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

IGSObject* FindLevelPlayer(const ILevel* level) {
  auto* module = dynamic_cast<BrimelModule*>(const_cast<ILevel*>(level));
  if (!module) return nullptr;
  if (IGSObject* player = module->GetPlayer()) return player;
  return module->GetPlayerVehicleObject();
}

int ConflictSideOf(const IGSObject* object, const ILevel* level) {
  // The actor test comes first, so a player that is an actor answers with its own side; the player
  // test below serves a player object of another kind.
  if (const auto* actor = dynamic_cast<const BrimelActor*>(object)) return actor->GetConflictSide();
  // The null test keeps a missing object from matching a missing player.
  if (object && object == FindLevelPlayer(level)) return static_cast<int>(EConflictSide::_PRO_PLAYER);
  return static_cast<int>(EConflictSide::_NEUTRAL);
}

bool IsHostileTo(const BrimelActor* pawn, const IGSObject* other, const ILevel* level) {
  return pawn && other && IsConflictEnemyOfSide(ConflictSideOf(other, level), pawn);
}

bool IsAllyOf(const BrimelActor* pawn, const IGSObject* other, const ILevel* level) {
  if (!pawn || !other) return false;
  const int side = ConflictSideOf(other, level);
  // Sharing a side is not enough: a side that is neutral to the pawn makes no ally.
  return !IsConflictNeutral(pawn, side) && side == pawn->GetConflictSide();
}

bool IsNeutralTo(const BrimelActor* pawn, const IGSObject* other, const ILevel* level) {
  return !pawn || !other || IsConflictNeutral(pawn, ConflictSideOf(other, level));
}

bool IsPawnDead(const IGSObject* object) {
  const auto* target = dynamic_cast<const IDestroyTarget*>(object);
  return target && target->IsDestroyed();
}
