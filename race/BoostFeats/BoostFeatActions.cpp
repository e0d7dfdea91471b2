/*
 * Turns level-script triggers into calls on the current race's boost-feat manager. Each action
 * finds the race mode when it runs, then the manager and a client vehicle, and does nothing if
 * either is absent. Entering and leaving a zone are two separate actions that meet only in the
 * state the manager keeps for that client and feat. The instant action skips zones and asks for
 * the award directly.
 */
#include "race/BoostFeats/BoostFeatActions.h"

#include "games/GameEngine/ClassRegistration.h"
#include "race/BoostFeats/BoostFeatManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<BoostFeatAction> BoostFeatAction::s_RTTI("BoostFeatAction", BoostFeatAction::kClassId,
                                                         &BoostFeatAction::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<BoostFeatEnterAction> BoostFeatEnterAction::s_RTTI("BoostFeatEnterAction",
                                                                   BoostFeatEnterAction::kClassId,
                                                                   &BoostFeatEnterAction::RegisterFields,
                                                                   &BoostFeatAction::s_RTTI);
// Registers no fields of its own; the feat to give is the FeatType that the base action registers.
CRTTIGameScript<BoostFeatInstantAction> BoostFeatInstantAction::s_RTTI("BoostFeatInstantAction",
                                                                       BoostFeatInstantAction::kClassId,
                                                                       &NoRTTIFields, &BoostFeatAction::s_RTTI);
CRTTIGameScript<BoostFeatLeaveAction> BoostFeatLeaveAction::s_RTTI("BoostFeatLeaveAction",
                                                                   BoostFeatLeaveAction::kClassId, &NoRTTIFields,
                                                                   &BoostFeatAction::s_RTTI);

void BoostFeatAction::RegisterFields() {
  RTTIFields<BoostFeatAction> fields(s_RTTI);
  // The editor offers the feats a level places; the rest come from racers.
  fields.EnumValue(&BoostFeatAction::FeatType, "FeatType", "f:EDIT;d:Feat type;",
                   {{MONSTER_MTX, "EBoostFeat::MONSTER_MTX", ""},
                    {TERMINATOR, "EBoostFeat::TERMINATOR", ""},
                    {SWEET_REVENGE, "EBoostFeat::SWEET_REVENGE", ""},
                    {LOOKING_DOWN_ON_THEM, "EBoostFeat::LOOKING_DOWN_ON_THEM", ""},
                    {BOOST_MANIAC, "EBoostFeat::BOOST_MANIAC", ""},
                    {PUNCH_BAG, "EBoostFeat::PUNCH_BAG", ""},
                    {SNAIL, "EBoostFeat::SNAIL", ""},
                    {SMASH_MASTER, "EBoostFeat::SMASH_MASTER", ""},
                    {SNIPER, "EBoostFeat::SNIPER", ""},
                    {PRO, "EBoostFeat::PRO", ""},
                    {ANTI_AIR, "EBoostFeat::ANTI_AIR", ""}});
}

void BoostFeatEnterAction::RegisterFields() {
  RTTIFields<BoostFeatEnterAction> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&BoostFeatEnterAction::m_OverrideMinSpeed, "m_OverrideMinSpeed",
                                "f:EDIT;d:Minimum speed in km/h. If 0 default value is used.;");
  fields.Value<CRTTIFieldFloat>(&BoostFeatEnterAction::m_OverrideMaxSpeed, "m_OverrideMaxSpeed",
                                "f:EDIT;d:Maximum speed in km/h. If 0 default value is used.;");
}

namespace {

// Null when no race is running or the mode's manager is of another type, so callers have to test
// the result before using it.
BoostFeatManager* FeatManagerOf(const GameModeKelvo* mode) {
  return mode ? dynamic_cast<BoostFeatManager*>(mode->GetBoostFeatManager()) : nullptr;
}

// The local player's vehicle as the manager knows its racers.
IGSObject* LocalClient(const GameModeKelvo* mode) {
  auto* racer = mode ? dynamic_cast<ITrackRacer*>(mode->GetLocalRacer()) : nullptr;
  return racer ? racer->GetBoostFeatClient() : nullptr;
}

}  // namespace

void BoostFeatEnterAction::InvokeAction() {
  GameModeKelvo* mode = CurrentRaceMode();
  BoostFeatManager* manager = FeatManagerOf(mode);
  IGSObject* client = LocalClient(mode);
  // The two speeds go along as they are, and a 0 stays 0: it stands for the feat's own limit, not
  // for a limit of zero.
  if (manager && client) manager->EnterZone(client, FeatType, m_OverrideMinSpeed, m_OverrideMaxSpeed);
}

void BoostFeatLeaveAction::InvokeAction() {
  GameModeKelvo* mode = CurrentRaceMode();
  BoostFeatManager* manager = FeatManagerOf(mode);
  IGSObject* client = LocalClient(mode);
  // The manager finds the zone by client and feat, so this FeatType must equal the one the enter
  // action used; otherwise the zone entered stays open. Leaving pays only for feats marked to
  // trigger on leave.
  if (manager && client) manager->LeaveZone(client, FeatType);
}

void BoostFeatInstantAction::InvokeAction() {
  GameModeKelvo* mode = CurrentRaceMode();
  BoostFeatManager* manager = FeatManagerOf(mode);
  if (!manager) return;
  auto* racer = dynamic_cast<ITrackRacer*>(static_cast<IGSObject*>(GetInstigator()));
  // The local player stands in only when the instigator is no track racer. A track racer without a
  // feat client gets nothing, and its feat does not pass to the player.
  IGSObject* client = racer ? racer->GetBoostFeatClient() : LocalClient(mode);
  // A negative boost asks the manager for the amount in the feat's definition.
  if (client) manager->AwardBoostFeat(client, FeatType, -1.0f);
}
