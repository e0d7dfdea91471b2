// What an AI character carries into the level: the items placed with it,
// spare dynamite, the default items its designer listed with their chances,
// its three weapons and rounds for them; and the small questions the rest
// of the AI asks about the weapons it holds.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"

namespace {

// Used both to give spare sticks and to recognise a listed group that begins with dynamite.
constexpr const char* kInventoryDynamite = "WeaponDynamiteStick";
// Kinds of ammunition a weapon slot may take: rifle, shotgun, pistol, arrows.
constexpr int kInventoryAmmoKinds = 4;
// The slots after the three weapon slots take anything.
constexpr int kGeneralSlotKind = 10;

// Any other character, a tab included, becomes part of a word.
bool InventoryIsSeparator(char c) { return c == ' ' || c == ',' || c == '+' || c == '%'; }

// The list cut at its separators, each separator a token of its own.
std::vector<std::string> InventoryTokens(const std::string& text) {
  // For example "A+B 50%,C" becomes A, +, B, a space, 50, %, a comma and C. Empty words between
  // neighbouring separators are left out.
  std::vector<std::string> tokens;
  std::string word;
  for (char c : text) {
    if (!InventoryIsSeparator(c)) {
      word += c;
      continue;
    }
    if (!word.empty()) tokens.push_back(word);
    word.clear();
    tokens.emplace_back(1, c);
  }
  if (!word.empty()) tokens.push_back(word);
  return tokens;
}

// Text that does not begin with a number gives 0, and a chance of 0 means the group is not given.
int InventoryNumber(const std::string& token) { return std::atoi(token.c_str()); }

}  // namespace

// Makes ten slots, three for weapons and seven general. It appends, so it expects an empty list.
void NewAI::InitInventorySlots() {
  for (int kind : {1, 2, 0}) m_Slots.push_back(SSlot{kind, nullptr});
  for (int i = 0; i < 7; ++i) m_Slots.push_back(SSlot{kGeneralSlotKind, nullptr});
}

// With no slot mode set, plain items and weapons without an inventory index take the first empty
// general slot. Everything else, and the case where no such slot is empty, is left to PawnArmed.
PawnInventory::SSlot* NewAI::FindFreeSlotFor(InvObject* item) {
  const auto* weapon = dynamic_cast<const Weapon*>(item);
  if (item && (!weapon || weapon->GetInvIndex() < 0) && GetSlotMode() < 0) {
    for (SSlot& slot : m_Slots)
      if (!slot.item && slot.type == kGeneralSlotKind) return &slot;
  }
  return PawnArmed::FindFreeSlotFor(item);
}

void NewAI::HandOutKit() {
  ClearInventorySlotMark();
  // Items come before weapons because SetupWeapons fills magazines through DrawReserve, which can
  // use only the pool and the boxes already in the slots.
  GiveDefaultItems();
  SetupWeapons();
}

void NewAI::OnItemGiven(InvObject* item) {
  m_PendingInventoryItem = item;
  ExecuteAIInventory();
}

// Pours the box into held boxes of the same type and returns true only if all of it fits. With 30
// rounds and room for 10 and 15, 5 stay in the box and the result is false. An empty box counts as
// merged. After true without testOnly the box is deleted, so the caller must not touch it again;
// with testOnly nothing changes.
bool NewAI::MergeAmmo(Ammo* ammo, bool testOnly) {
  if (!ammo) return false;
  int left = ammo->GetAmount();
  for (const SSlot& slot : GetSlots()) {
    auto* held = dynamic_cast<Ammo*>(slot.item);
    if (left <= 0) break;
    // The box may itself be in a slot already, and must not be poured into itself.
    if (!held || held == ammo || held->GetAmmoType() != ammo->GetAmmoType()) continue;
    const int room = held->GetAmmoKindMaximum(0) - held->GetAmount();
    if (room <= 0) continue;
    const int moved = std::min(room, left);
    if (!testOnly) held->SetAmmo(held->GetAmount() + moved);
    left -= moved;
  }
  if (left > 0) {
    if (!testOnly) ammo->SetAmmo(left);
    return false;
  }
  if (!testOnly) {
    // The emptied box is no longer among what the AI was placed with.
    for (uint32_t i = 0; i < aItems.size(); ++i)
      if (aItems[i] == ammo) aItems.remove_at(i--);
    ammo->SetAmmo(0);
    ammo->DeleteThis();
  }
  return true;
}

bool NewAI::PickUpAmmoItem(InvObject* pickup, bool checkOnly) {
  // A pickup that is not ammunition casts to null, which MergeAmmo answers with false.
  return MergeAmmo(dynamic_cast<Ammo*>(pickup), checkOnly);
}

// A count beyond the list is cut to its length. A name that cannot be made into an item is skipped
// and the rest are still given.
void NewAI::GiveItemsByClassName(const qrv::vector<qrv::string>& classNames, int count) {
  const int names = std::min<int>(count, static_cast<int>(classNames.size()));
  for (int i = 0; i < names; ++i) {
    CRTTI* record = engine::rtti::FindClassByName(classNames[static_cast<uint32_t>(i)].c_str());
    if (!record) continue;
    IGSObject* object = CreateObject(record, true, nullptr);
    auto* item = dynamic_cast<InvObject*>(object);
    if (!item) {
      // An object of another kind would be left without an owner, so it is deleted here.
      if (object) object->DeleteThis();
      continue;
    }
    item->TakeIntoDefault(this);
  }
}

void NewAI::GiveDefaultItems() {
  // Without settings the difficulty counts as 0, which leaves the placed boxes at full size.
  const int difficulty = g_pSettings ? g_pSettings->GetDifficulty() : 0;
  // A box poured into another leaves the list as it goes.
  const std::vector<InvObject*> placed(aItems.begin(), aItems.end());
  for (InvObject* item : placed) {
    // An item already held is passed over, which also keeps a held box from being cut a second
    // time by the difficulty.
    if (!item || item->HasHolder()) continue;
    if (auto* ammo = dynamic_cast<Ammo*>(item)) {
      // Whole-number division: a box of 15 becomes 7 at difficulty 1 and 3 at difficulty 2, and a
      // box of 3 becomes empty at 2.
      if (difficulty == 1) ammo->SetAmmo(ammo->GetAmount() / 2);
      if (difficulty == 2) ammo->SetAmmo(ammo->GetAmount() / 4);
    }
    item->TakeIntoDefault(this);
  }
  for (int i = 0; i < m_Spare.maxGrenades; ++i) {
    // Each stick has its own roll, so maxGrenades is the upper limit and not the number given.
    if (RandomInt(100) >= m_Spare.grenadeProbability) continue;
    qrv::vector<qrv::string> one;
    one.push_back(qrv::string(kInventoryDynamite));
    GiveItemsByClassName(one, 1);
  }
  const int side = GetConflictSide();
  // Neutral characters have their placed items and spare dynamite by now, but get nothing from the
  // list.
  if (sDefaultItems.empty() || side == static_cast<int>(EConflictSide::_NEUTRAL) ||
      side == static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE))
    return;
  const std::vector<std::string> tokens = InventoryTokens(sDefaultItems.c_str());
  qrv::vector<qrv::string> group;
  // Commas part the groups, and each group is given whole or not at all on one roll. In "A+B
  // 50%,C" A and B come together half the time, and C uses the default chance.
  int probability = nDefaultItemProbability;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == "%") {
      // A percent sign with nothing after it ends the list, its group unsaid.
      if (i + 1 >= tokens.size()) return;
      // The sign may also stand before its number, as in "A %50"; the number is then consumed here
      // so that it is not taken for a class name.
      probability = InventoryNumber(tokens[++i]);
    } else if (i + 1 < tokens.size() && tokens[i + 1] == "%" && token != " " && token != "+" && token != ",") {
      // A word directly before a percent sign is read as the number, so a class name needs a
      // separator between itself and the sign.
      probability = InventoryNumber(token);
      ++i;
    } else if (token == " " || token == "+") {
      continue;
    } else if (token == ",") {
      // Kept as written: a group led by dynamite is never given before the last.
      const bool dynamite = !group.empty() && group[0] == kInventoryDynamite;
      if (!dynamite && RandomInt(100) < probability) GiveItemsByClassName(group, static_cast<int>(group.size()));
      group.clear();
      // A chance holds for its own group only.
      probability = nDefaultItemProbability;
    } else {
      group.push_back(qrv::string(token.c_str()));
    }
  }
  // No comma follows the last group, so it is rolled here, and without the dynamite test. An empty
  // group gives nothing.
  if (RandomInt(100) < probability) GiveItemsByClassName(group, static_cast<int>(group.size()));
}

void NewAI::SetupWeapons() {
  static bool s_SettingUpWeapons = false;
  const bool wasSettingUp = s_SettingUpWeapons;
  s_SettingUpWeapons = true;
  Weapon* held = GetHandWeapon(0);
  if (held && held != GetActiveRightWeapon()) {
    // The weapon leaves the hand and the inventory before it is deleted, so that neither keeps a
    // pointer to it.
    PutWeaponInHand(nullptr, 0);
    RemoveItem(held);
    held->DeleteThis();
  }
  for (WeaponSlot slot : {kPrimaryRight, kPrimaryLeft, kSecondaryRight}) {
    Weapon* weapon = GetWeapon(slot);
    if (!weapon) continue;
    RandomizeWeaponClass(weapon);
    // CopyWeapons later deletes only weapons that are private to this AI, so this mark decides who
    // disposes of the weapon.
    weapon->MakePrivate(this);
    weapon->TakeIntoDefault(this);
    // Given before the refill below, so that the new boxes can already feed the magazine.
    GiveAmmoForWeapon(weapon);
    // The limit of -1 means fill to capacity. Only the primary pair is filled here; the secondary
    // weapon gets its boxes but no refill.
    if (slot == kPrimaryRight) RefillWeapon(0, -1);
    if (slot == kPrimaryLeft) RefillWeapon(1, -1);
  }
  if (m_AIData) m_AIData->Grenades = nGrenades;
  s_SettingUpWeapons = wasSettingUp;
}

void NewAI::GiveAmmoForWeapon(Weapon* weapon) {
  if (!bCanDropAmmo || !weapon || weapon->GetAmmoSlotCount() <= 0) return;
  const int present = weapon->GetTotalAmmo();
  // A weapon with several ammo slots gets rounds for one of them, picked at random.
  const int slot = RandomInt(weapon->GetAmmoSlotCount());
  const WpnAmmo* component = weapon->GetAmmoComponent(slot);
  const int kind = component ? component->GetAmmoType() : -1;
  if (kind < 0 || kind >= kInventoryAmmoKinds) return;
  const int chance = m_Spare.ammoProbability[kind];
  int least = static_cast<int>(m_Spare.minClips);
  const int most = static_cast<int>(m_Spare.maxClips);
  // Rounds already loaded raise the factor, up to maxClips. With clips from 2 to 4, an empty
  // weapon keeps 2 and gets 4 to 8 rounds; one holding 5 is raised to 4 and gets 8 to 16.
  if (present > least) least = std::min(present, most);
  if (RandomInt(100) >= chance) return;
  const int total = static_cast<int>(RandomFloatInRange(m_Spare.minClips, m_Spare.maxClips) * least);
  for (int given = 0; given < total;) {
    CRTTI* record = engine::rtti::FindClassByName("Ammo");
    auto* ammo = record ? dynamic_cast<Ammo*>(CreateObject(record, true, nullptr)) : nullptr;
    if (!ammo) return;
    ammo->SetAmmoType(kind);
    // The total is split into full boxes and a rest: 14 rounds at 6 to a box make 6, 6 and 2.
    ammo->SetAmmo(std::min(ammo->GetAmmoKindMaximum(0), total - given));
    // A box that takes no rounds would never bring the loop nearer its total, so giving stops
    // here.
    if (ammo->GetAmount() <= 0) {
      ammo->DeleteThis();
      return;
    }
    given += ammo->GetAmount();
    ammo->TakeIntoDefault(this);
  }
}

namespace {

// The ammunition kind a weapon loads; -1 for one that loads none.
int LoadedAmmoKind(const Weapon* weapon) {
  // A classic weapon names its kind in a field; the others are asked about their first ammo slot.
  // A null weapon passes through both casts and gives -1.
  if (const auto* classic = dynamic_cast<const WeaponOld*>(weapon)) return classic->m_iAmmoType;
  const auto* fire = dynamic_cast<const WeaponFire*>(weapon);
  return fire && fire->GetAmmoSlotCount() > 0 ? fire->GetAmmoType(0) : -1;
}

}  // namespace

// Counts the boxes in the slots, not the rounds loaded in the weapon or those in the pool.
int NewAI::GetCarriedRounds(const Weapon* weapon) const {
  const int kind = LoadedAmmoKind(weapon);
  if (kind < 0) return 0;
  int rounds = 0;
  for (const SSlot& slot : GetSlots())
    if (const auto* box = dynamic_cast<const Ammo*>(slot.item); box && box->GetAmmoType() == kind)
      rounds += box->GetAmount();
  return rounds;
}

int NewAI::GetSpareAmmo() const {
  const Weapon* right = GetHandWeapon(0);
  // Without a weapon in the right hand the answer is 0, even if the pool still holds rounds.
  return right ? m_SpareAmmoPool + GetCarriedRounds(right) : 0;
}

// Takes up to `rounds` for the weapon: the pool first, then its boxes.
int NewAI::DrawReserve(const Weapon* weapon, int rounds) {
  // A negative request or pool takes nothing. Asked for 12 with 5 in the pool and boxes of 4 and
  // 10, the draw is 5, 4 and 3, which leaves 7 in the last box.
  const int fromPool = std::max(0, std::min(rounds, m_SpareAmmoPool));
  m_SpareAmmoPool -= fromPool;
  int drawn = fromPool;
  const int kind = LoadedAmmoKind(weapon);
  for (const SSlot& slot : GetSlots()) {
    // A weapon that names no ammunition kind can draw on the pool but not on the boxes.
    if (drawn >= rounds || kind < 0) break;
    auto* box = dynamic_cast<Ammo*>(slot.item);
    if (!box || box->GetAmmoType() != kind) continue;
    const int taken = std::min(box->GetAmount(), rounds - drawn);
    // A box drained to 0 stays in its slot, where MergeAmmo can fill it again.
    box->SetAmmo(box->GetAmount() - taken);
    drawn += taken;
  }
  return drawn;
}

// Returns whether the hand holds a weapon, not whether any rounds were added. A negative limit
// means none; otherwise it applies to each ammo slot separately.
bool NewAI::RefillWeapon(int hand, int limit) {
  Weapon* weapon = GetHandWeapon(hand);
  if (!weapon) return false;
  // A classic firearm keeps its rounds in its own magazine, not in slots.
  if (auto* classic = dynamic_cast<WeaponOld*>(weapon)) {
    int room = classic->GetMagazineCapacity() - classic->GetMagazine();
    if (limit >= 0 && limit < room) room = limit;
    // A magazine above its capacity gives negative room; raising that to 0 draws nothing and
    // leaves the extra rounds in place.
    classic->SetAmmo(classic->GetMagazine() + DrawReserve(weapon, std::max(0, room)));
    return true;
  }
  for (int slot = 0; slot < weapon->GetAmmoSlotCount(); ++slot) {
    const int present = weapon->GetAmmo(slot);
    int room = weapon->GetMaxAmmo(slot) - present;
    if (limit >= 0 && limit < room) room = limit;
    weapon->SetAmmo(slot, present + DrawReserve(weapon, std::max(0, room)));
  }
  return true;
}

// Empties the slots in order: 5 rounds from slots holding 3 and 4 leave 0 and 2. What the weapon
// cannot cover is dropped, and the reserve is not touched.
void NewAI::UseRounds(int hand, int amount) {
  Weapon* weapon = GetHandWeapon(hand);
  if (!weapon) return;
  for (int slot = 0; slot < weapon->GetAmmoSlotCount() && amount > 0; ++slot) {
    const int taken = std::min(weapon->GetAmmo(slot), amount);
    weapon->SetAmmo(slot, weapon->GetAmmo(slot) - taken);
    amount -= taken;
  }
}

// ---- what the AI holds ----

Weapon* NewAI::GetActiveRightWeapon() const {
  // The secondary set has a right weapon only, so the left one is null while that set is active.
  return m_PrimarySetActive ? GetWeapon(kPrimaryRight) : GetWeapon(kSecondaryRight);
}

Weapon* NewAI::GetActiveLeftWeapon() const { return m_PrimarySetActive ? GetWeapon(kPrimaryLeft) : nullptr; }

int NewAI::GetWeaponStance() const {
  return StanceOfWeapons(GetActiveRightWeapon(), m_PrimarySetActive && GetActiveLeftWeapon());
}

// Two guns decide the stance before the weapon's animation type is looked at. No right weapon, or
// a type not listed, gives -1.
int NewAI::StanceOfWeapons(const Weapon* right, bool twoGuns) {
  if (!right) return -1;
  if (twoGuns) return 2;
  switch (right->GetWeaponAnimType()) {
    case 0: return 0;
    case 1: return 1;
    case 6: return 3;
    case 11: return 4;
    default: return -1;
  }
}

bool NewAI::HasLongWeapon() const {
  const Weapon* right = GetActiveRightWeapon();
  // Without a weapon the type is -1, which matches none of the long ones.
  const int type = right ? right->GetWeaponType() : -1;
  return type == 3 || type == 5 || type == 12;
}

float NewAI::GetMinOptimalDistToEnemy() const {
  const float mod = m_BehaviorPreset ? m_BehaviorPreset->m_OptimalDistanceMod : 1.0f;
  return mod * fMinOptimalDistToEnemy;
}

float NewAI::GetMaxOptimalDistToEnemy() const {
  const float mod = m_BehaviorPreset ? m_BehaviorPreset->m_OptimalDistanceMod : 1.0f;
  // Only the far limit grows with a long weapon: 20 becomes 30 with a modifier of 1, while the
  // near limit stays.
  return mod * fMaxOptimalDistToEnemy * (HasLongWeapon() ? 1.5f : 1.0f);
}

qrv::string NewAI::GetWeaponAnimPrefix() const {
  const Weapon* right = GetActiveRightWeapon();
  if (!right) return qrv::string("P_");
  // Tested before the weapon type, so a pair has its own prefix whatever the right weapon is.
  if (GetActiveLeftWeapon()) return qrv::string("2P_");
  return qrv::string(right->GetWeaponType() == 3 ? "R_" : "P_");
}

bool NewAI::IsWeaponDrawn(int hand) const { return GetHandWeapon(hand) != nullptr; }

float NewAI::GetWeaponReach() const {
  if (IsWeaponDrawn(0)) {
    // The drawn check above ensures there is a weapon to ask. One without a WpnAI component falls
    // through to the unarmed reach.
    if (const auto* ai = dynamic_cast<const WpnAI*>(GetHandWeapon(0)->GetAIComponent())) return ai->m_fMeleeAttackRange;
  }
  // Without a drawn weapon the AI reaches as far as its record says.
  return m_AIData ? m_AIData->UnarmedMeleeReach : 100.0f;
}

bool NewAI::SelectWeaponOperation(bool second, const Weapon* weapon) const {
  return second || (weapon && weapon->GetWeaponType() == 5);
}

bool NewAI::GetWeaponParamFlag() const {
  const Weapon* right = GetActiveRightWeapon();
  const auto* ai = right ? dynamic_cast<const WpnAI*>(right->GetAIComponent()) : nullptr;
  return ai && ai->m_Special;
}

void NewAI::SetWeaponDamageMultiplier(float multiplier) {
  // Without an active record the call does nothing, and the multiplier is not kept for later.
  if (!m_AIDataActive) return;
  Weapon* right = GetHandWeapon(0);
  if (!right) return;
  right->SetWeaponDamageMultiplier(multiplier);
  if (AIController* brain = GetBrain()) brain->RefreshWeaponParams();
}

// Appends to the text it is given, each field led by a space, so several descriptions can share
// one line.
void NewAI::DescribeInventory(std::string& out) const {
  for (int hand = 0; hand < kHands; ++hand) {
    const Weapon* weapon = GetHandWeapon(hand);
    out += hand == 0 ? " right=" : " left=";
    // An unnamed weapon is shown by its class, an empty hand as none.
    out += weapon && *weapon->GetName() ? weapon->GetName() : (weapon ? weapon->GetClassNameA() : "none");
  }
  // What it carries besides: the weapons not in a hand.
  std::string carried;
  for (const SSlot& slot : GetSlots()) {
    const auto* weapon = dynamic_cast<const Weapon*>(slot.item);
    if (!weapon || weapon == GetHandWeapon(0) || weapon == GetHandWeapon(1)) continue;
    carried += carried.empty() ? "" : ",";
    carried += *weapon->GetName() ? weapon->GetName() : weapon->GetClassNameA();
  }
  if (!carried.empty()) out += " carries=" + carried;
  int rounds = 0;
  int boxes = 0;
  for (const SSlot& slot : GetSlots())
    if (const auto* ammo = dynamic_cast<const Ammo*>(slot.item)) {
      rounds += ammo->GetAmount();
      ++boxes;
    }
  out += " ammo=" + std::to_string(rounds) + " in " + std::to_string(boxes) + " boxes";
  const int scream = GetLastScreamEvent();
  // Event 5 has a fixed word and skips the table. Below, a negative event prints none, and one
  // without a keyword prints its number.
  const char* keyword = scream == 5 ? "file" : GetScreamEventKeyword(scream);
  out += " scream=";
  out += scream < 0 ? "none" : keyword ? keyword : std::to_string(scream).c_str();
}
