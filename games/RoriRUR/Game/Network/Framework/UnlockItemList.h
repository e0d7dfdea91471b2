#pragma once
// The classes and items the player can buy with the profile's cash, sorted
// by price, with the owned and affordable state of each kept in the item
// and in the profile. One list per process while the menus or a network
// game use it; the network level module drops it when it ends.

#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/UnlockItemInfo.h"

class UnlockItemList {
 public:
  static constexpr int kCharacterItems = 0;
  static constexpr int kOtherItems = 1;
  static constexpr int kAllItems = 2;
  static constexpr int kNewlyAffordable = 3;

  UnlockItemList();
  UnlockItemList(const UnlockItemList&) = delete;
  UnlockItemList& operator=(const UnlockItemList&) = delete;

  // `init` forgets which items turned affordable since the last update.
  void Update(bool init);
  // False for an item owned already or dearer than the cash.
  bool Buy(IUnlockItemInfo* item);
  int CountOwned(int kind) const;
  int CountAffordable(int kind) const;
  // Null outside the list.
  IUnlockItemInfo* GetItem(int index, int kind) const;
  int GetNewlyAffordableCount() const { return static_cast<int>(m_NewlyAffordable.size()); }

 private:
  const std::vector<UnlockItemInfo*>* ListOf(int kind) const;

  float m_Cash = 0.0f;
  std::vector<std::unique_ptr<UnlockItemInfo>> m_Owned;
  std::vector<UnlockItemInfo*> m_All;
  std::vector<UnlockItemInfo*> m_Characters;
  std::vector<UnlockItemInfo*> m_Others;
  std::vector<UnlockItemInfo*> m_NewlyAffordable;
};

// What the network list and the menus' store share of their items.
namespace unlock_items {
float ProfileCash();
// By price, lowest first; equal prices keep their order.
void SortByPrice(std::vector<UnlockItemInfo*>& items);
// One item per class the properties name, in class order.
void AppendCharacterItems(std::vector<std::unique_ptr<UnlockItemInfo>>& owned,
                          std::vector<UnlockItemInfo*>& characters);
// Owned and affordable from the host, the class table, the profile and the
// cash; a class that turns affordable outside `init` joins the list given.
void RefreshCharacterItem(UnlockItemInfo& item, float cash, bool init, std::vector<UnlockItemInfo*>& newlyAffordable);
// Takes the price from the profile's cash; false, and nothing taken, for an
// owned item or one dearer than the cash.
bool PayFor(const UnlockItemInfo& item);
}  // namespace unlock_items

// Made on first use; null in a level that is not a network game and while
// the host opens every class.
UnlockItemList* GetUnlockItemList();
void DeleteUnlockItemList();
