/*
 * Registers the player instants with the script type system and runs the ones that act. Each
 * s_RTTI record ties a class to its id, its field registration and the InstantAction base, and
 * RegisterFields lists the fields a level can set. Execute works from those fields: emptying
 * ammunition finds the player through the level's module, while hiding weapons and adding items
 * act on the pawn in cTarget. Adding items is the one that branches: OfferItems hands the list
 * over and its answer picks the success or the failure chain.
 */
#include "scripting/LevelScript/Instants/PlayerInstants.h"

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/FieldHelpers.h"

namespace {
// Registers one object pointer with the compression settings that the references in this file
// share. The target record has to describe the class T points to; the compiler does not tie the
// two together, so a mismatch would still build.
template <typename Owner, typename T>
void PlayerReference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name,
                     const char* descriptor) {
  fields.template Pointer<T>(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}
}  // namespace

// ---- InstantPlayerRemoveAllAmmo ----

CRTTIGameScript<InstantPlayerRemoveAllAmmo> InstantPlayerRemoveAllAmmo::s_RTTI(
    "InstantPlayerRemoveAllAmmo", InstantPlayerRemoveAllAmmo::kClassId, &NoRTTIFields, &InstantAction::s_RTTI);

// The level must be a BrimelModule and its player a PawnInventory. A failed or null cast at either
// step leaves player null, and the action then does nothing.
void InstantPlayerRemoveAllAmmo::Execute() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* player = module ? dynamic_cast<PawnInventory*>(module->GetPlayer()) : nullptr;
  if (player) player->RemoveAllAmmo();
}

// ---- InstantHideActiveWeapon ----

CRTTIGameScript<InstantHideActiveWeapon> InstantHideActiveWeapon::s_RTTI("InstantHideActiveWeapon",
                                                                         InstantHideActiveWeapon::kClassId,
                                                                         &InstantHideActiveWeapon::RegisterFields,
                                                                         &InstantAction::s_RTTI);

void InstantHideActiveWeapon::RegisterFields() {
  RTTIFields<InstantHideActiveWeapon> fields(s_RTTI);
  PlayerReference(fields, &InstantHideActiveWeapon::cTarget, PawnArmed::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  script_fields::Flag(fields, &InstantHideActiveWeapon::bRenderWeapon, "bRenderWeapon", "f:EDIT;e:CHECKBOX;");
}

// bRenderWeapon is the state to set, not a request to hide: false, the default, hides the weapons
// and true shows them again, so the same action serves both ways.
void InstantHideActiveWeapon::Execute() {
  if (!cTarget) return;
  for (int hand = 0; hand < PawnArmed::kHands; ++hand) {
    // A hand without a weapon gives null and is passed over; the other hand is still handled.
    if (Weapon* weapon = cTarget->GetHandWeapon(hand)) weapon->EnableRendering(bRenderWeapon);
  }
}

// ---- InstantAddToInventory ----

CRTTIGameScript<InstantAddToInventory> InstantAddToInventory::s_RTTI("InstantAddToInventory",
                                                                     InstantAddToInventory::kClassId,
                                                                     &InstantAddToInventory::RegisterFields,
                                                                     &InstantAction::s_RTTI);

void InstantAddToInventory::RegisterFields() {
  using A = InstantAddToInventory;
  RTTIFields<A> fields(s_RTTI);
  PlayerReference(fields, &A::cTarget, Pawn::s_RTTI, "cTarget",
                  "f:EDIT;e:BROWSE_OBJECT;d:Object with destination inventory;");
  fields.Pointers<qrv::vector<InvObjectInst*>, InvObjectInst>(
      &A::aItemsToAdd, InvObjectInst::s_RTTI, "aItemsToAdd",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Items from module to add to inventory;");
  fields.Pointers<ActionList, Action>(&A::aOnSuccess, Action::s_RTTI, "aOnSuccess",
                                      "f:EDIT;e:EXPANDABLE;d:Actions performed when all items are successfully added;");
  fields.Pointers<ActionList, Action>(
      &A::aOnFailure, Action::s_RTTI, "aOnFailure",
      "f:EDIT;e:EXPANDABLE;d:Actions performed when at least one object can't fit in inventory;");
  script_fields::Flag(fields, &A::bSilent, "bSilent", "f:EDIT;e:CHECKBOX;d:If true do not play weapon sounds;");
  // _RIGHT (0) and _LEFT (1) are passed on as hand numbers to PutWeaponInHand. The negative
  // values, _BOTH (-1) and _LEAVE (-2), name no single hand and must not reach it.
  fields.EnumValue(&A::eInvHand, "eInvHand", "f:EDIT;e:ADVANCED;d:Hand to take weapon;",
                   {{_BOTH, "EInvHand::_BOTH", ""},
                    {_LEAVE, "EInvHand::_LEAVE", ""},
                    {_LEFT, "EInvHand::_LEFT", ""},
                    {_RIGHT, "EInvHand::_RIGHT", ""}});
}

// Sets the sound mute and the active hand, offers the items, runs one chain, then puts both
// settings back. The chain therefore runs under the same mute and hand as the items did. With an
// empty list or no target it returns first, and neither chain runs.
void InstantAddToInventory::Execute() {
  if (aItemsToAdd.empty() || !cTarget) return;
  // The mute is a static setting of Weapon, not of one weapon, so the former value is kept and put
  // back at the end. A mute that was already on is on again afterwards, even if bSilent was false
  // here.
  const bool wasMuted = Weapon::SetSoundsMuted(bSilent);
  LiveObjectRef<PawnInventory> inventory;
  // With _LEAVE, or a target that is no PawnInventory, the reference stays empty, and the active
  // hand is neither changed now nor restored later.
  inventory.Set(eInvHand != _LEAVE ? dynamic_cast<PawnInventory*>(cTarget) : nullptr);
  // The 0 is never used as a hand: when the reference is empty here, it is also empty at the
  // restore below.
  const int previousHand = inventory.Get() ? inventory.Get()->SetActiveHand(eInvHand) : 0;
  RunActionChain(OfferItems() ? aOnSuccess : aOnFailure);
  // The chain may have removed the pawn.
  if (PawnInventory* pawn = inventory.Get()) pawn->SetActiveHand(previousHand);
  Weapon::SetSoundsMuted(wasMuted);
}

// Lets the target use each item and then judges by who holds it, not by any result of the use. One
// miss makes the answer false but does not end the loop: if the second of three items is not
// taken, the third is still offered and the failure chain runs.
bool InstantAddToInventory::OfferItems() {
  // A use may run code that removes the target, so it is asked for again through Get() after each
  // use. Once it is gone, no further item is used and the remaining ones count as not taken.
  LiveObjectRef<Pawn> target;
  target.Set(cTarget);
  // This is a plain pointer to the same object as target, good only while target.Get() is not
  // null; that is why the two are tested together below.
  auto* user = dynamic_cast<IUsingActor*>(cTarget);
  bool all = true;
  for (InvObjectInst* listed : aItemsToAdd) {
    // An empty entry is no failure. A list of nothing but empty entries leaves the answer true and
    // runs aOnSuccess.
    if (!listed) continue;
    // Using an item may use it up (ammunition): it is read only while it lives.
    LiveObjectRef<InvObjectInst> item;
    item.Set(listed);
    // The item appears before it is used, and does so even when the target cannot use things or is
    // gone.
    listed->Appear(nullptr);
    if (user && target.Get()) listed->UseDefault(user);
    InvObjectInst* kept = item.Get();
    // Taken means that the item still exists and its holder is this very target; an item held by
    // another pawn does not count.
    const bool taken = kept && target.Get() && kept->GetHolderModel() == target.Get();
    // A weapon handed to a named hand is drawn into it, not left in the pack.
    if (taken && (eInvHand == _RIGHT || eInvHand == _LEFT)) {
      // The draw needs an armed pawn and an item that is a weapon. If either cast fails, the item
      // stays where the use put it and still counts as taken.
      auto* armed = dynamic_cast<PawnArmed*>(target.Get());
      if (auto* weapon = dynamic_cast<Weapon*>(kept); armed && weapon) armed->PutWeaponInHand(weapon, eInvHand);
    }
    all = all && taken;
  }
  return all;
}

// ---- level data without an effect here ----


CRTTIGameScript<InstantPlayerRemoveAllInventory> InstantPlayerRemoveAllInventory::s_RTTI(
    "InstantPlayerRemoveAllInventory", InstantPlayerRemoveAllInventory::kClassId,
    &InstantPlayerRemoveAllInventory::RegisterFields, &InstantAction::s_RTTI);

// All three flags start as true in the header, so an untouched instant describes the full wipe,
// locked items and ammunition included.
void InstantPlayerRemoveAllInventory::RegisterFields() {
  using A = InstantPlayerRemoveAllInventory;
  RTTIFields<A> fields(s_RTTI);
  script_fields::Flag(fields, &A::bRemoveLocked, "bRemoveLocked", "f:EDIT;e:CHECKBOX;d:Remove locked;");
  script_fields::Flag(fields, &A::bAnihilate, "bAnihilate", "f:EDIT;e:CHECKBOX;d:Anihilate;");
  script_fields::Flag(fields, &A::bClearAmmo, "bClearAmmo", "f:EDIT;e:CHECKBOX;d:Remove all ammo;");
}

CRTTIGameScript<InstantPlayerReplaceWeapons> InstantPlayerReplaceWeapons::s_RTTI(
    "InstantPlayerReplaceWeapons", InstantPlayerReplaceWeapons::kClassId, &InstantPlayerReplaceWeapons::RegisterFields,
    &InstantAction::s_RTTI);

// eWeaponSlotType is a plain int, and both knife entries carry 6, so no entry stands for 8: the
// values go from 7 for the hands to 9 for the whip.
void InstantPlayerReplaceWeapons::RegisterFields() {
  using A = InstantPlayerReplaceWeapons;
  RTTIFields<A> fields(s_RTTI);
  PlayerReference(fields, &A::cWeapon, Weapon::s_RTTI, "cWeapon", "f:EDIT;e:BROWSE_OBJECT;d:Weapon to replace;");
  // The knife is listed twice, as the weapon definitions have it.
  fields.EnumValue(&A::eWeaponSlotType, "eWeaponSlotType", "f:EDIT;e:COMBO;d:Weapon slot to replace;",
                   {{0, "EWeaponSlotType::_SLOT_RIFLE", ""},
                    {1, "EWeaponSlotType::_SLOT_PISTOL_RIGHT", ""},
                    {2, "EWeaponSlotType::_SLOT_PISTOL_LEFT", ""},
                    {3, "EWeaponSlotType::_SLOT_LASSO", ""},
                    {4, "EWeaponSlotType::_SLOT_DYNAMITE", ""},
                    {5, "EWeaponSlotType::_SLOT_BOW", ""},
                    {6, "EWeaponSlotType::_SLOT_KNIFE", ""},
                    {7, "EWeaponSlotType::_SLOT_HANDS", ""},
                    {6, "EWeaponSlotType::_SLOT_KNIFE", ""},
                    {9, "EWeaponSlotType::_SLOT_WHIP", ""}});
}

CRTTIGameScript<InstantPlayerWeaponDamage> InstantPlayerWeaponDamage::s_RTTI(
    "InstantPlayerWeaponDamage", InstantPlayerWeaponDamage::kClassId, &InstantPlayerWeaponDamage::RegisterFields,
    &InstantAction::s_RTTI);

void InstantPlayerWeaponDamage::RegisterFields() {
  RTTIFields<InstantPlayerWeaponDamage> fields(s_RTTI);
  script_fields::Flag(fields, &InstantPlayerWeaponDamage::bEnabled, "bEnabled", "f:EDIT;e:CHECKBOX;d:Enable/disable weapon damage;");
}

CRTTIGameScript<InstantPlayerMoneyIncome> InstantPlayerMoneyIncome::s_RTTI(
    "InstantPlayerMoneyIncome", InstantPlayerMoneyIncome::kClassId, &InstantPlayerMoneyIncome::RegisterFields,
    &InstantAction::s_RTTI);

void InstantPlayerMoneyIncome::RegisterFields() {
  using A = InstantPlayerMoneyIncome;
  RTTIFields<A> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&A::Delta, "Delta", "f:EDIT;e:EDIT;d:Money amount to add (negative to subtract);");
  script_fields::Flag(fields, &A::m_Silent, "m_Silent",
       "f:EDIT;e:CHECKBOX;d:If the add should be silent - no notification for player;");
  script_fields::Flag(fields, &A::m_NotifOnly, "m_NotifOnly",
       "f:EDIT;e:CHECKBOX;d:If this is a fake add that should only display notification about the income without "
       "changing money amount;");
}

CRTTIGameScript<InstantPlayerDamageVisualization> InstantPlayerDamageVisualization::s_RTTI(
    "InstantPlayerDamageVisualization", InstantPlayerDamageVisualization::kClassId,
    &InstantPlayerDamageVisualization::RegisterFields, &InstantAction::s_RTTI);

// Whether the angle is shown is a flag of its own, so an fAngle of 0 is an ordinary direction and
// does not mean "no angle".
void InstantPlayerDamageVisualization::RegisterFields() {
  using A = InstantPlayerDamageVisualization;
  RTTIFields<A> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&A::fAngle, "fAngle", "f:EDIT;e:EDIT;d:Angle in player space [deg];");
  script_fields::Flag(fields, &A::bShowAngle, "bShowAngle", "f:EDIT;e:CHECKBOX;d:Show angle;");
  fields.Value<CRTTIFieldFloat>(&A::fDamage, "fDamage", "f:EDIT;e:EDIT;d:Damage value;");
  fields.Value<CRTTIFieldFloat>(&A::fBurning, "fBurning", "f:EDIT;e:EDIT;d:Burning value;");
}

CRTTIGameScript<InstantCameraShake> InstantCameraShake::s_RTTI("InstantCameraShake", InstantCameraShake::kClassId,
                                                               &InstantCameraShake::RegisterFields,
                                                               &InstantAction::s_RTTI);

// The 0 to 1 range of m_BlurPower stands in the description text alone; no limit is passed along
// with the field.
void InstantCameraShake::RegisterFields() {
  using A = InstantCameraShake;
  RTTIFields<A> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&A::m_Time, "m_Time", "f:EDIT;e:EDIT;d:Time of the shake;");
  fields.Value<CRTTIFieldFloat>(&A::m_Power, "m_Power", "f:EDIT;e:EDIT;d:Power of the shake;");
  fields.Value<CRTTIFieldFloat>(&A::m_Period, "m_Period", "f:EDIT;e:EDIT;d:Period in [s] of the shakes;");
  fields.Value<CRTTIFieldFloat>(&A::m_BlurPower, "m_BlurPower",
                                "f:EDIT;e:EDIT;d:If to add blur to the shake and with what power (0 - 1);");
  fields.Value<CRTTIFieldFloat>(&A::m_BlurTime, "m_BlurTime", "f:EDIT;e:EDIT;d:How long should the blur last;");
}
