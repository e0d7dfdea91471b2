/*
 * Builds the list of classes for sale, keeps their owned and affordable state in step with the
 * profile, and sells them. The constructor makes the items and runs a first Update, which reads
 * the cash, refreshes each item and sorts by price. Buy takes the price, marks the purchase in the
 * profile and updates again, since the cash left may put other items out of reach. The items live
 * in one owning vector, and the lists by kind hold plain pointers into it.
 */
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemBits.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/host_readiness.h"

namespace {

std::unique_ptr<UnlockItemList>& UnlockListInstance() {
  static std::unique_ptr<UnlockItemList> list;
  return list;
}

}  // namespace

namespace unlock_items {

float ProfileCash() { return g_pSettings ? static_cast<float>(g_pSettings->m_Cash) : 0.0f; }

void SortByPrice(std::vector<UnlockItemInfo*>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const UnlockItemInfo* a, const UnlockItemInfo* b) { return a->GetPrice() < b->GetPrice(); });
}

void AppendCharacterItems(std::vector<std::unique_ptr<UnlockItemInfo>>& owned,
                          std::vector<UnlockItemInfo*>& characters) {
  // Each class is sold once, in no team and before any upgrade.
  const int teamIndex = 0;
  for (int index = 0; index < character_classes::kClassCount; ++index) {
    const auto id = static_cast<CharacterClassId>(index | teamIndex << 4);
    std::string title, textA, textB;
    float price = 0.0f;
    if (!GetCharacterClassInfo(id, title, price, textA, textB)) continue;
    owned.push_back(std::make_unique<UnlockItemInfo>(CharacterClassNameFromId(id), UnlockItemList::kCharacterItems,
                                                     index, title, price, textA, textB));
    // The pointer stays valid as the owning vector grows, because the item itself sits on the heap
    // and only its unique_ptr moves.
    characters.push_back(owned.back().get());
  }
}

void RefreshCharacterItem(UnlockItemInfo& item, float cash, bool init, std::vector<UnlockItemInfo*>& newlyAffordable) {
  // The low four bits are the class number, which is also its bit in the profile's masks: class 3
  // is tested with 8.
  const int n = item.GetIndex() & 15;
  const bool owned = engine::IsHostUnlockingAll() ||
                     (n < character_classes::kClassCount && IsCharacterClassFree(static_cast<CharacterClassId>(n))) ||
                     (g_pSettings && (g_pSettings->m_OwnedClassMask & (1u << n)) != 0);
  // A price equal to the cash is affordable. An owned item is not, so it is never reported as
  // newly affordable.
  const bool affordable = !owned && cash >= item.GetPrice();
  // IsOffered still holds the result of the refresh before, so this test has to come ahead of
  // SetOffered below; after it, no change would be seen.
  if (!init && affordable && !item.IsOffered()) newlyAffordable.push_back(&item);
  if (g_pSettings) g_pSettings->SetAffordableClassBit(n, affordable);
  item.SetPurchased(owned);
  item.SetOffered(affordable);
}

bool PayFor(const UnlockItemInfo& item) {
  if (item.IsPurchased() || !g_pSettings) return false;
  const float cash = ProfileCash();
  if (item.GetPrice() > cash) return false;
  // The rest is cut to a whole number: 1000 less a price of 250.5 leaves 749.
  g_pSettings->m_Cash = static_cast<int32_t>(cash - item.GetPrice());
  return true;
}

}  // namespace unlock_items

using namespace unlock_items;

UnlockItemList::UnlockItemList() {
  AppendCharacterItems(m_Owned, m_Characters);
  // A copy taken before the first sort, so the list of all items stays in class order while
  // m_Characters goes by price.
  m_All = m_Characters;
  Update(true);
}

void UnlockItemList::Update(bool init) {
  // Without init the list only grows: an entry stays after its item is bought, and an item that
  // drops out of reach and returns is entered again.
  if (init) m_NewlyAffordable.clear();
  m_Cash = ProfileCash();
  for (UnlockItemInfo* item : m_Characters) RefreshCharacterItem(*item, m_Cash, init, m_NewlyAffordable);
  for (UnlockItemInfo* item : m_Others) {
    SetItemMaskBit(item->GetIndex(), false);
    item->SetPurchased(true);
    item->SetOffered(false);
  }
  SortByPrice(m_Characters);
  SortByPrice(m_Others);
  // The network list's offers go into the profile with the refresh that made them.
  if (g_pSettings) g_pSettings->CommitChanges();
}

bool UnlockItemList::Buy(IUnlockItemInfo* face) {
  auto* item = dynamic_cast<UnlockItemInfo*>(face);
  if (!item || !PayFor(*item)) return false;
  item->SetPurchased(true);
  if (item->GetKind() == kCharacterItems) MarkCharacterClassOwned(static_cast<CharacterClassId>(item->GetIndex()));
  if (item->GetKind() == kOtherItems) MarkItemOwned(item->GetIndex());
  // Update works out ownership from the profile again, so the purchase has to be marked there
  // first; the flag set on the item alone would be overwritten.
  Update(false);
  return true;
}

// The newly affordable kind is not served here, so both counts give 0 for it; GetItem picks that
// list itself.
const std::vector<UnlockItemInfo*>* UnlockItemList::ListOf(int kind) const {
  switch (kind) {
    case kCharacterItems:
      return &m_Characters;
    case kOtherItems:
      return &m_Others;
    case kAllItems:
      return &m_All;
    default:
      return nullptr;
  }
}

int UnlockItemList::CountOwned(int kind) const {
  const std::vector<UnlockItemInfo*>* list = ListOf(kind);
  if (!list) return 0;
  return static_cast<int>(std::count_if(list->begin(), list->end(), [](auto* i) { return i->IsPurchased(); }));
}

int UnlockItemList::CountAffordable(int kind) const {
  const std::vector<UnlockItemInfo*>* list = ListOf(kind);
  if (!list) return 0;
  return static_cast<int>(std::count_if(list->begin(), list->end(), [](auto* i) { return i->IsOfferedForSale(); }));
}

// The index is a place in the list's own order: by price for characters, by class for all items,
// by time of entry for the newly affordable.
IUnlockItemInfo* UnlockItemList::GetItem(int index, int kind) const {
  const std::vector<UnlockItemInfo*>* list = kind == kNewlyAffordable ? &m_NewlyAffordable : ListOf(kind);
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

UnlockItemList* GetUnlockItemList() {
  if (g_BrimelGameState.activeGameModule && !engine::Network().IsNetGame()) return nullptr;
  if (engine::IsHostUnlockingAll()) return nullptr;
  std::unique_ptr<UnlockItemList>& list = UnlockListInstance();
  if (!list) list = std::make_unique<UnlockItemList>();
  return list.get();
}

// Pointers got from the list or its GetItem dangle after this; the next GetUnlockItemList that may
// make a list builds a new one from the profile.
void DeleteUnlockItemList() { UnlockListInstance().reset(); }
