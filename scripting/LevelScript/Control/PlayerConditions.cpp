/*
 * Evaluates yes-or-no conditions for level scripts by querying live game state in Test. The usual
 * path runs from GetLevel() through a cast to the module, then to its player, then to an interface
 * of that player; a failed cast yields null, which the tests check before use. cnd_Inventory
 * splits its work in two: OnCreate caches the module and turns the class list into counts, so it
 * has to run before Test. cnd_IsSecretTaken goes through the global game object instead, and
 * cnd_OnHorse starts from its own actor and horse fields.
 */
#include "scripting/LevelScript/Control/PlayerConditions.h"

#include <array>
#include <map>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

namespace {

// Gives null for a null level, for a level that is not a BrimelModule and for a player that is not
// a PawnArmed, so callers need just one null check.
const PawnArmed* ModulePlayer(const ILevel* level) {
  const auto* module = dynamic_cast<const BrimelModule*>(level);
  return module ? dynamic_cast<const PawnArmed*>(module->GetPlayer()) : nullptr;
}

// The weapon types of the weapon definitions that fire bullets.
bool FiresBullets(int type) { return type == 2 || type == 3 || type == 4 || type == 5 || type == 8; }

// Both ends are inclusive, so {12, 14} covers 12, 13 and 14.
struct StateRange {
  int first, last;
};
// The array size must match the number of rows. A larger size would still compile, but the spare
// rows would be {0, 0} and state 0 would then count as an attack. The row {30, 88} also spans
// 40..48, which IsAttackState rules out before it looks here.
constexpr std::array<StateRange, 49> kAttackStates = {{
    {12, 14},   {30, 88},   {99, 104},  {108, 113}, {116, 118}, {124, 126}, {132, 137}, {140, 145}, {148, 156},
    {160, 162}, {166, 171}, {220, 225}, {228, 233}, {236, 238}, {252, 254}, {260, 265}, {268, 273}, {276, 278},
    {284, 286}, {292, 297}, {300, 305}, {308, 313}, {316, 321}, {324, 329}, {332, 337}, {340, 345}, {348, 353},
    {356, 361}, {364, 369}, {372, 377}, {470, 472}, {478, 480}, {486, 488}, {494, 496}, {502, 504}, {510, 512},
    {518, 520}, {526, 528}, {534, 536}, {542, 544}, {550, 552}, {558, 560}, {566, 568}, {574, 576}, {582, 584},
    {590, 592}, {598, 600}, {606, 608}, {614, 616}}};

bool InRange(int state, int first, int last) { return state >= first && state <= last; }

}  // namespace

// ---- cnd_Inventory ----

CRTTIGameScript<cnd_Inventory> cnd_Inventory::s_RTTI("cnd_Inventory", cnd_Inventory::kClassId,
                                                     &cnd_Inventory::RegisterFields, &Condition::s_RTTI);

// Both lists hold pointers, but they are used differently: an entry of aItemTypes lends its class
// to a count, while an entry of aItems names one particular object.
void cnd_Inventory::RegisterFields() {
  RTTIFields<cnd_Inventory> fields(s_RTTI);
  fields.Pointers<qrv::vector<InvObject*>, InvObject>(&cnd_Inventory::aItemTypes, InvObject::s_RTTI, "aItemTypes",
                                                     "f:EDIT;e:EXPANDABLE;d:Array of item classes;");
  fields.Pointers<qrv::vector<InvObjectInst*>, InvObjectInst>(&cnd_Inventory::aItems, InvObjectInst::s_RTTI, "aItems",
                                                             "f:EDIT;e:EXPANDABLE;d:Array of items;");
}

// Prepares what Test reads. Later changes to aItemTypes have no effect until this runs again,
// whereas aItems is read afresh on each Test.
void cnd_Inventory::OnCreate() {
  Condition::OnCreate();
  m_Module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  // Grouping by class record merges repeated entries: two entries of class A and one of class B
  // become {A, 2} and {B, 1}. The map orders by pointer value, which does no harm because Test
  // requires each group to pass.
  std::map<const CRTTI*, int> counts;
  for (const InvObject* type : aItemTypes) {
    // An empty entry asks for nothing and is left out of the counts.
    if (type) ++counts[type->GetRTTI()];
  }
  // Without the clear, a second OnCreate would append the same classes again.
  m_RequiredClasses.clear();
  for (const auto& [record, count] : counts) m_RequiredClasses.push_back({record, count});
}

// Relies on m_Module from OnCreate; before that it is null and the result is null as well.
const PawnArmed* cnd_Inventory::Player() const {
  return m_Module ? dynamic_cast<const PawnArmed*>(m_Module->GetPlayer()) : nullptr;
}

// Joins all requirements with a logical and. With both lists empty nothing is asked for and the
// result is true, even when there is no player.
bool cnd_Inventory::Test() {
  for (const auto& [record, count] : m_RequiredClasses) {
    if (!HasItemsOfClass(record, count)) return false;
  }
  // A null entry here makes the whole condition false, because HasItem rejects null. This differs
  // from aItemTypes, where null entries are dropped.
  for (const InvObjectInst* item : aItems) {
    if (!HasItem(item)) return false;
  }
  return true;
}

// Counts inventory slots whose item matches the record and stops once the count is reached. Each
// call counts from zero, so one item that matches two different records helps to meet both
// requirements.
bool cnd_Inventory::HasItemsOfClass(const CRTTI* record, int count) const {
  // Asking for no items, or for no class, is met before the player is looked up, so it holds
  // without a player too.
  if (count == 0 || !record) return true;
  const PawnArmed* player = Player();
  if (!player) return false;
  int found = 0;
  for (const PawnInventory::SSlot& slot : player->GetSlots()) {
    // The order of the operands matters: the slot must hold an item before its class is read, and
    // found grows just for a match. With count 2, the first match makes found 1 and the loop goes
    // on; the second makes it 2 and ends the search.
    if (slot.item && slot.item->GetRTTI()->FromClassOrInterface(record) && ++found >= count) return true;
  }
  return false;
}

// Compares addresses, so another item of the same class does not satisfy it.
bool cnd_Inventory::HasItem(const InvObject* item) const {
  const PawnArmed* player = Player();
  if (!player || !item) return false;
  for (const PawnInventory::SSlot& slot : player->GetSlots()) {
    if (slot.item == item) return true;
  }
  return false;
}

// ---- cnd_IsPlayerArmed, cnd_PlayerAmmo ----

CRTTIGameScript<cnd_IsPlayerArmed> cnd_IsPlayerArmed::s_RTTI("cnd_IsPlayerArmed", cnd_IsPlayerArmed::kClassId,
                                                             &cnd_IsPlayerArmed::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_PlayerAmmo> cnd_PlayerAmmo::s_RTTI("cnd_PlayerAmmo", cnd_PlayerAmmo::kClassId,
                                                       &cnd_PlayerAmmo::RegisterFields, &Condition::s_RTTI);

// The flag is true by default, so a condition left as it is accepts just the weapon types listed
// in FiresBullets.
void cnd_IsPlayerArmed::RegisterFields() {
  RTTIFields<cnd_IsPlayerArmed> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&cnd_IsPlayerArmed::bBulletWeaponsOnly, "bBulletWeaponsOnly",
                               "f:EDIT;d:true means - ignore any non-bullet weapon;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// One suitable weapon in either hand is enough. With bBulletWeaponsOnly set, a non-bullet weapon
// in hand 0 does not spoil a bullet weapon in hand 1.
bool cnd_IsPlayerArmed::Test() {
  const PawnArmed* player = ModulePlayer(GetLevel());
  return player && (IsArmedWith(player->GetHandWeapon(0)) || IsArmedWith(player->GetHandWeapon(1)));
}

// An empty hand is never armed. With the flag off, any weapon counts and its type is not looked
// at.
bool cnd_IsPlayerArmed::IsArmedWith(const Weapon* weapon) const {
  if (!weapon) return false;
  return !bBulletWeaponsOnly || FiresBullets(weapon->GetWeaponType());
}

// The stored numbers are what count, not the order of the rows: _Knife is 7 although it stands
// before _Unlimited with 5. They have to agree with the enum values in the header.
void cnd_PlayerAmmo::RegisterFields() {
  RTTIFields<cnd_PlayerAmmo> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&cnd_PlayerAmmo::iAmmoCount, "iAmmoCount", "f:EDIT;");
  fields.EnumValue<ERelation>(
      &cnd_PlayerAmmo::cRelation, "cRelation", "f:EDIT;",
      {{3, "ERelation::_EQUAL", ""}, {2, "ERelation::_GREATER", ""}, {1, "ERelation::_LESS", ""}});
  fields.EnumValue<EAmmoType>(&cnd_PlayerAmmo::cAmmoType, "cAmmoType", "f:EDIT;",
                              {{0, "EAmmoType::_RifleBullet", ""},
                               {1, "EAmmoType::_ShotgunShell", ""},
                               {2, "EAmmoType::_PistolBullet", ""},
                               {3, "EAmmoType::_Arrow", ""},
                               {4, "EAmmoType::_Dynamite", ""},
                               {7, "EAmmoType::_Knife", ""},
                               {5, "EAmmoType::_Unlimited", ""},
                               {6, "EAmmoType::_WaterSplash", ""}});
}

// Compares the player's ammunition of one type with iAmmoCount. The default fields ask whether
// there is less than 1 pistol bullet: 0 < 1 gives true, and 1 < 1 gives false.
bool cnd_PlayerAmmo::Test() {
  const PawnArmed* player = ModulePlayer(GetLevel());
  // Without an armed player each relation fails, _LESS included; a missing player is not treated
  // as one with zero ammunition.
  if (!player) return false;
  // The enum value is handed over as a plain number, so EAmmoType must keep the numbering that
  // GetAmmoCount expects.
  const int ammo = player->GetAmmoCount(static_cast<int>(cAmmoType));
  switch (cRelation) {
    case ERelation::_LESS: return ammo < iAmmoCount;
    case ERelation::_GREATER: return iAmmoCount < ammo;
    case ERelation::_EQUAL: return ammo == iAmmoCount;
  }
  // Reached just when cRelation holds a number outside the three listed relations.
  return false;
}

// ---- cnd_IsPlayerCarring ----

CRTTIGameScript<cnd_IsPlayerCarring> cnd_IsPlayerCarring::s_RTTI("cnd_IsPlayerCarring",
                                                                 cnd_IsPlayerCarring::kClassId,
                                                                 &cnd_IsPlayerCarring::RegisterFields,
                                                                 &Condition::s_RTTI);

// The object and the money check are independent settings. With m_CheckType at NONE the amount is
// ignored.
void cnd_IsPlayerCarring::RegisterFields() {
  RTTIFields<cnd_IsPlayerCarring> fields(s_RTTI);
  fields.Pointer<ControlObject>(&cnd_IsPlayerCarring::cCarriedObject, ControlObject::s_RTTI, "cCarriedObject",
                                "f:EDIT;e:BROWSE_OBJECT;d:Carried object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldInt>(&cnd_IsPlayerCarring::m_MoneyAmountToCompare, "m_MoneyAmountToCompare",
                              "f:EDIT;e:BROWSE_OBJECT;d:The money amount to compare with the players money amount;");
  fields.EnumValue<ECheck>(&cnd_IsPlayerCarring::m_CheckType, "m_CheckType",
                           "f:EDIT;d:The compare operation to perform with m_MoneyAmountToCompare;",
                           {{0, "NONE", "Do not perform the money check"},
                            {1, "LESS", "Player money < m_MoneyAmountToCompare"},
                            {2, "GREATER", "Player money > m_MoneyAmountToCompare"},
                            {3, "EQUAL", "Player money == m_MoneyAmountToCompare"},
                            {4, "LESS_OR_EQUAL", "Player money <= m_MoneyAmountToCompare"},
                            {5, "GREATER_OR_EQUAL", "Player money >= m_MoneyAmountToCompare"}});
}

// Combines a carried-object check with an optional money check. With neither set up, carrying
// anything at all is enough; with a money check but no cCarriedObject, the money alone decides and
// the hands may be empty.
bool cnd_IsPlayerCarring::Test() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  if (!module) return false;
  const auto* player = dynamic_cast<const Actor*>(module->GetPlayer());
  const IControlObject* carried = player ? player->GetCarriedObject() : nullptr;
  if (!carried && m_CheckType == ECheck::NONE) return false;
  // The cast brings both pointers to the same interface type, so that the comparison is between
  // addresses of the same base. Empty hands fail here too when a certain object is asked for.
  if (cCarriedObject && carried != static_cast<const IControlObject*>(cCarriedObject)) return false;
  return MoneyCheck(module->GetPlayer());
}

// Places the player's money on the left of the comparison. With 50 money and an amount of 50, LESS
// and GREATER fail while EQUAL, LESS_OR_EQUAL and GREATER_OR_EQUAL hold.
bool cnd_IsPlayerCarring::MoneyCheck(const IGSObject* player) const {
  if (m_CheckType == ECheck::NONE) return true;
  // Only a player being has a purse; any other player passes the check.
  const auto* being = dynamic_cast<const GameObject*>(player);
  const auto* purse = dynamic_cast<const IPlayerMoney*>(player);
  if (!being || !being->IsPlayer() || !purse) return true;
  const int money = purse->GetMoney();
  const int amount = m_MoneyAmountToCompare;
  switch (m_CheckType) {
    case ECheck::LESS: return money < amount;
    case ECheck::GREATER: return amount < money;
    case ECheck::EQUAL: return money == amount;
    case ECheck::LESS_OR_EQUAL: return money <= amount;
    case ECheck::GREATER_OR_EQUAL: return money >= amount;
    case ECheck::NONE: break;
  }
  return true;
}

// ---- cnd_IsPlayerAttacking ----

CRTTIGameScript<cnd_IsPlayerAttacking> cnd_IsPlayerAttacking::s_RTTI("cnd_IsPlayerAttacking",
                                                                     cnd_IsPlayerAttacking::kClassId, &NoRTTIFields,
                                                                     &Condition::s_RTTI);

// Takes a raw hand state and classifies it without touching any object. The order of the three
// checks after the mask matters.
bool cnd_IsPlayerAttacking::IsAttackState(int state) {
  // Clears the flag bit first, so a state gives the same answer with and without it: 1059 (0x400 +
  // 35) becomes 35, which lies in the row {30, 88}.
  const int s = state & ~kStateFlag;
  // No row of kAttackStates covers these three states; the table jumps from 88 to 99.
  if (InRange(s, 93, 95)) return true;
  // Has to come before the table search: state 44 would otherwise match {30, 88} and count as an
  // attack.
  if (InRange(s, 40, 48)) return false;
  for (const StateRange& range : kAttackStates) {
    if (InRange(s, range.first, range.last)) return true;
  }
  return false;
}

// Needs a player that has hand states and also reports itself as a player. It is true when either
// of the two hands is in an attack state.
bool cnd_IsPlayerAttacking::Test() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* hands = dynamic_cast<const IHandStateMachine*>(player);
  const auto* being = dynamic_cast<const GameObject*>(player);
  if (!hands || !being || !being->IsPlayer()) return false;
  return IsAttackState(hands->GetHandState(0)) || IsAttackState(hands->GetHandState(1));
}

// ---- cnd_IsSecretTaken, cnd_DuringLightning ----

CRTTIGameScript<cnd_IsSecretTaken> cnd_IsSecretTaken::s_RTTI("cnd_IsSecretTaken", cnd_IsSecretTaken::kClassId,
                                                             &cnd_IsSecretTaken::RegisterFields, &Condition::s_RTTI);
// Has no fields to edit, hence NoRTTIFields in place of a registration function.
CRTTIGameScript<cnd_DuringLightning> cnd_DuringLightning::s_RTTI("cnd_DuringLightning", cnd_DuringLightning::kClassId,
                                                                 &NoRTTIFields, &Condition::s_RTTI);

void cnd_IsSecretTaken::RegisterFields() {
  RTTIFields<cnd_IsSecretTaken> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&cnd_IsSecretTaken::m_SecretId, "m_SecretId", "f:EDIT;d:Id of secret.;");
}

// A negative id, such as the default -1, names no secret and gives false before the secrets
// manager is asked.
bool cnd_IsSecretTaken::Test() {
  if (m_SecretId < 0 || !g_pBrimelGame) return false;
  const auto* secrets = dynamic_cast<const ISecretsRecord*>(g_pBrimelGame->GetSecretsManager(false));
  return secrets && secrets->IsSecretTaken(m_SecretId);
}

bool cnd_DuringLightning::Test() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  return module && module->IsLightningActive();
}

// ---- cnd_IsPlayerInVehicle, cnd_CanGetIn, cnd_OnHorse ----

CRTTIGameScript<cnd_IsPlayerInVehicle> cnd_IsPlayerInVehicle::s_RTTI("cnd_IsPlayerInVehicle",
                                                                     cnd_IsPlayerInVehicle::kClassId,
                                                                     &cnd_IsPlayerInVehicle::RegisterFields,
                                                                     &Condition::s_RTTI);
CRTTIGameScript<cnd_CanGetIn> cnd_CanGetIn::s_RTTI("cnd_CanGetIn", cnd_CanGetIn::kClassId,
                                                   &cnd_CanGetIn::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_OnHorse> cnd_OnHorse::s_RTTI("cnd_OnHorse", cnd_OnHorse::kClassId, &cnd_OnHorse::RegisterFields,
                                                 &Condition::s_RTTI);

namespace {

// Shared by cnd_IsPlayerInVehicle and cnd_CanGetIn, so a change to the text shows in both.
constexpr const char* kVehicleDescriptor = "f:EDIT;e:BROWSE_OBJECT;d:Vehicle to check;";

}  // namespace

void cnd_IsPlayerInVehicle::RegisterFields() {
  RTTIFields<cnd_IsPlayerInVehicle> fields(s_RTTI);
  fields.Pointer<ISeatVehicle>(&cnd_IsPlayerInVehicle::cVehicle, ISeatVehicle::s_RTTI, "cVehicle", kVehicleDescriptor)
      .Compress<int>(1, -1, 1000, 0, "int");
}

// False when no vehicle is set, rather than asking whether the player sits in any vehicle.
bool cnd_IsPlayerInVehicle::Test() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  return cVehicle && player && cVehicle->IsSeated(player);
}

void cnd_CanGetIn::RegisterFields() {
  RTTIFields<cnd_CanGetIn> fields(s_RTTI);
  fields.Pointer<ISeatVehicle>(&cnd_CanGetIn::cVehicle, ISeatVehicle::s_RTTI, "cVehicle", kVehicleDescriptor)
      .Compress<int>(1, -1, 1000, 0, "int");
}

// Asks about the vehicle's seats alone: neither the player nor the distance to the vehicle enters
// into the result.
bool cnd_CanGetIn::Test() { return dynamic_cast<const BrimelModule*>(GetLevel()) && cVehicle && cVehicle->AreSeatsFree(); }

void cnd_OnHorse::RegisterFields() {
  RTTIFields<cnd_OnHorse> fields(s_RTTI);
  fields.Pointer<BrimelActor>(&cnd_OnHorse::cActor, BrimelActor::s_RTTI, "cActor",
                              "f:EDIT;e:BROWSE_OBJECT;d:Conditions target object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<IHorse>(&cnd_OnHorse::cHorse, IHorse::s_RTTI, "cHorse", "f:EDIT;e:BROWSE_OBJECT;d:Horse;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&cnd_OnHorse::m_TreatMountingAiAsMounted, "m_TreatMountingAiAsMounted",
                               "f:EDIT;e:CHECKBOX;d:Mounting up AI will be treaten as mounted if true;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&cnd_OnHorse::m_TreatDismountingAiAsMounted, "m_TreatDismountingAiAsMounted",
                               "f:EDIT;e:CHECKBOX;d:Dismounting AI will be treaten as mounted if true;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// There are two questions here. With cHorse set, it asks about that horse, and with no actor about
// any rider on it. Without cHorse, it asks whether the actor is on any horse; with both unset the
// result is false.
bool cnd_OnHorse::Test() {
  const auto* horseman = dynamic_cast<const IAIHorseman*>(cActor);
  // Both interfaces are required, so isAI being true also guarantees that horseman is not null in
  // the calls below.
  const bool isAI = dynamic_cast<const INewAI*>(cActor) != nullptr && horseman;
  if (cHorse) {
    if (!cActor) return cHorse->GetRider() != nullptr;
    // Compares the addresses as IGSObject pointers, since the same object may have different
    // addresses under its different bases.
    bool riding = cHorse->GetRider() == static_cast<IGSObject*>(cActor);
    if (!isAI) return riding;
    // The flags can turn a false into a true but not the reverse. An AI still climbing onto
    // cHorse, and not yet its rider, counts when m_TreatMountingAiAsMounted is set.
    if (m_TreatMountingAiAsMounted) riding = riding || horseman->IsMountingHorse(cHorse);
    if (m_TreatDismountingAiAsMounted) riding = riding || horseman->IsDismountingHorse(cHorse);
    return riding;
  }
  // An actor with the IHorseRider interface answers for itself, so the two flags for AI have no
  // effect on it. A null actor fails this cast and then leaves through the isAI check.
  if (const auto* rider = dynamic_cast<const IHorseRider*>(cActor)) return rider->IsOnHorse();
  if (!isAI) return false;
  bool riding = horseman->IsMounted();
  if (m_TreatMountingAiAsMounted) riding = riding || horseman->IsMounting();
  if (m_TreatDismountingAiAsMounted) riding = riding || horseman->IsDismounting();
  return riding;
}
