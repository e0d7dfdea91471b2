/*
 * Sells character classes and the weapons they carry for the profile's cash. The constructor lists
 * the classes, derives the weapons from them and gives each weapon a profile bit, then refreshes
 * the owned and affordable state. Unlock takes the price, records the purchase in the profile and
 * refreshes again. The lists hold pointers to items kept in m_Owned and may be sorted freely,
 * while m_WeaponBits keeps each weapon tied to its bit.
 */
#include "games/RoriRUR/Game/Network/Framework/UnlockStore.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"

using namespace unlock_items;

namespace {

std::unique_ptr<UnlockStore>& StoreInstance() {
  static std::unique_ptr<UnlockStore> store;
  return store;
}

// A weapon sits in no character slot: the menus show it with their default
// icon.
constexpr int kNoCharacterSlot = 15;

bool WeaponBitSet(int bit) { return g_pSettings && (g_pSettings->m_OwnedItemsMask & (1u << bit)) != 0; }

}  // namespace

UnlockStore::UnlockStore() {
  // The order matters: the weapons are found by walking the characters, and both must be listed
  // before Refresh sorts by price, or the weapon bits would follow the prices instead of the class
  // order.
  AppendCharacterItems(m_Owned, m_Lists[kCharacters]);
  AppendWeaponItems();
  Refresh(true);
}

// The weapons the listed characters carry, each once, in the order the
// classes and their properties name them; only a weapon whose own properties
// give its name, price and picture is for sale. The order of sale is the
// order of the profile's bits, so a weapon keeps its bit while the classes
// keep their weapons.
void UnlockStore::AppendWeaponItems() {
  std::vector<std::string> seen;
  ObjectPropertiesStore& cache = GetClassPropertiesCache();
  for (const UnlockItemInfo* character : m_Lists[kCharacters]) {
    const ObjectProperties* carrier = cache.GetObjectProperties(character->GetName().c_str());
    if (!carrier) continue;
    for (const qrv::string& weapon : carrier->m_NetWeapons) {
      const std::string name = weapon.c_str();
      if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      // Noted before the checks below, so a weapon that is turned down is not looked up again for
      // the next class that carries it.
      seen.push_back(name);
      const ObjectProperties* own = cache.GetObjectProperties(name.c_str());
      // Once kMaxWeapons are listed, further weapons are left out; those already in keep their
      // bits.
      if (!own || !own->m_FromScript || static_cast<int>(m_WeaponBits.size()) >= kMaxWeapons) continue;
      const std::string title = own->m_Name.empty() ? NetWeapon::DisplayNameKey(name) : own->m_Name.c_str();
      const std::string picture = own->m_SkinIcon.c_str();
      // The picture's name fills both text fields, and the price is the m_Cash of the weapon's own
      // properties.
      m_Owned.push_back(
          std::make_unique<UnlockItemInfo>(name, kWeapons, kNoCharacterSlot, title, own->m_Cash, picture, picture));
      // The count before the insertion is the bit: if one class carries A and B and the next B and
      // C, then A gets 0, B 1 and C 2.
      m_WeaponBits.emplace_back(m_Owned.back().get(), static_cast<int>(m_WeaponBits.size()));
      m_Lists[kWeapons].push_back(m_Owned.back().get());
    }
  }
}

void UnlockStore::Refresh(bool first) {
  if (first) m_Lists[kNewlyAffordable].clear();
  m_Cash = ProfileCash();
  for (UnlockItemInfo* item : m_Lists[kCharacters]) {
    RefreshCharacterItem(*item, m_Cash, first, m_Lists[kNewlyAffordable]);
  }
  // Goes through the pairs rather than the weapon list, because that list is sorted by price and a
  // place in it says nothing about the bit.
  for (const auto& [weapon, bit] : m_WeaponBits) {
    const bool owned = WeaponBitSet(bit);
    const bool affordable = !owned && m_Cash >= weapon->GetPrice();
    // Compares with the offer of the refresh before, so it has to run ahead of SetOffered. The
    // first refresh reports nothing as new.
    if (!first && affordable && !weapon->IsOffered()) m_Lists[kNewlyAffordable].push_back(weapon);
    weapon->SetPurchased(owned);
    weapon->SetOffered(affordable);
  }
  SortByPrice(m_Lists[kCharacters]);
  SortByPrice(m_Lists[kWeapons]);
}

bool UnlockStore::Unlock(IUnlockItemInfo* face) {
  auto* item = dynamic_cast<UnlockItemInfo*>(face);
  if (!item || !PayFor(*item)) return false;
  item->SetPurchased(true);
  if (item->GetKind() == kCharacters) {
    MarkCharacterClassOwned(static_cast<CharacterClassId>(item->GetIndex()));
  } else if (item->GetKind() == kWeapons) {
    // Looked up by the item's address, as every weapon has the same index, kNoCharacterSlot, and
    // so cannot be told apart by it.
    const auto found = std::find_if(m_WeaponBits.begin(), m_WeaponBits.end(),
                                    [item](const auto& entry) { return entry.first == item; });
    if (found != m_WeaponBits.end() && g_pSettings) {
      g_pSettings->SetItemOwned(found->second, true);
      g_pSettings->MarkProfileChanged();
    }
  }
  // Reads ownership back from the profile, so the bit has to be set before this; it also withdraws
  // offers the remaining cash no longer covers.
  Refresh(false);
  return true;
}

// The kind is itself the index into m_Lists, so the range check guards the array; the newly
// affordable can be counted here like the other kinds.
const std::vector<UnlockItemInfo*>* UnlockStore::ListOf(int kind) const {
  return kind >= kCharacters && kind <= kNewlyAffordable ? &m_Lists[kind] : nullptr;
}

IUnlockItemInfo* UnlockStore::GetItem(int index, int kind) const {
  const std::vector<UnlockItemInfo*>* list = ListOf(kind);
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

int UnlockStore::CountUnlocked(int kind) const {
  const std::vector<UnlockItemInfo*>* list = ListOf(kind);
  return list ? static_cast<int>(std::count_if(list->begin(), list->end(), [](auto* i) { return i->IsPurchased(); }))
              : 0;
}

int UnlockStore::CountAffordable(int kind) const {
  const std::vector<UnlockItemInfo*>* list = ListOf(kind);
  return list ? static_cast<int>(
                    std::count_if(list->begin(), list->end(), [](auto* i) { return i->IsOfferedForSale(); }))
              : 0;
}

// Does not ask whether the host opens every class: the store still exists then, with its
// characters shown as owned and its weapons going by their bits.
UnlockStore* GetUnlockStore() {
  if (g_BrimelGameState.activeGameModule && !engine::Network().IsNetGame()) return nullptr;
  std::unique_ptr<UnlockStore>& store = StoreInstance();
  if (!store) store = std::make_unique<UnlockStore>();
  return store.get();
}

// Accepts null, so the result of GetUnlockStore can be passed straight in.
void UpdateUnlockedUpgrades(UnlockStore* store, bool first) {
  if (store) store->Refresh(first);
}

// Destroys the items with the store, so pointers from GetItem must not be kept past this call.
void DeleteUnlockStore() { StoreInstance().reset(); }
