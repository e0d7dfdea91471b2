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

float ProfileCash() { return g_pSettings ? static_cast<float>(g_pSettings->m_Cash) : 0.0f; }

void SortByPrice(std::vector<UnlockItemInfo*>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const UnlockItemInfo* a, const UnlockItemInfo* b) { return a->GetPrice() < b->GetPrice(); });
}

}  // namespace

UnlockItemList::UnlockItemList() {
  // The shop sells each class once, in no team and before any upgrade.
  const int teamIndex = 0;
  for (int index = 0; index < character_classes::kClassCount; ++index) {
    const auto id = static_cast<CharacterClassId>(index | teamIndex << 4);
    std::string title, textA, textB;
    float price = 0.0f;
    if (!GetCharacterClassInfo(id, title, price, textA, textB)) continue;
    m_Owned.push_back(std::make_unique<UnlockItemInfo>(CharacterClassNameFromId(id), kCharacterItems, index, title,
                                                       price, textA, textB));
    m_All.push_back(m_Owned.back().get());
    m_Characters.push_back(m_Owned.back().get());
  }
  Update(true);
}

void UnlockItemList::UpdateCharacterItem(UnlockItemInfo& item, bool init) {
  const int n = item.GetIndex() & 15;
  const bool owned = engine::IsHostUnlockingAll() ||
                     (n < character_classes::kClassCount && IsCharacterClassFree(static_cast<CharacterClassId>(n))) ||
                     (g_pSettings && (g_pSettings->m_OwnedClassMask & (1u << n)) != 0);
  const bool affordable = !owned && m_Cash >= item.GetPrice();
  if (!init && affordable && !item.IsOffered()) m_NewlyAffordable.push_back(&item);
  if (g_pSettings) g_pSettings->SetAffordableClassBit(n, affordable);
  item.SetPurchased(owned);
  item.SetOffered(affordable);
}

void UnlockItemList::Update(bool init) {
  if (init) m_NewlyAffordable.clear();
  m_Cash = ProfileCash();
  for (UnlockItemInfo* item : m_Characters) UpdateCharacterItem(*item, init);
  for (UnlockItemInfo* item : m_Others) {
    SetItemMaskBit(item->GetIndex(), false);
    item->SetPurchased(true);
    item->SetOffered(false);
  }
  SortByPrice(m_Characters);
  SortByPrice(m_Others);
}

bool UnlockItemList::Buy(IUnlockItemInfo* face) {
  auto* item = dynamic_cast<UnlockItemInfo*>(face);
  if (!item || item->IsPurchased() || !g_pSettings) return false;
  const float cash = ProfileCash();
  if (item->GetPrice() > cash) return false;
  g_pSettings->m_Cash = static_cast<int32_t>(cash - item->GetPrice());
  item->SetPurchased(true);
  if (item->GetKind() == kCharacterItems) MarkCharacterClassOwned(static_cast<CharacterClassId>(item->GetIndex()));
  if (item->GetKind() == kOtherItems) MarkItemOwned(item->GetIndex());
  Update(false);
  return true;
}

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

void DeleteUnlockItemList() { UnlockListInstance().reset(); }
