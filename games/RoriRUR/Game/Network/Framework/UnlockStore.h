#pragma once
// The menus' store: the characters and the weapons the single-player game's
// cash buys for network play, each kind sorted by price, with what was
// bought kept in the profile. One store per process, made on first use.

#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/UnlockItemInfo.h"

class UnlockStore {
 public:
  static constexpr int kCharacters = 0;
  static constexpr int kWeapons = 1;
  static constexpr int kThirdList = 2;
  static constexpr int kNewlyAffordable = 3;
  // The largest number of weapons the profile's item bits keep.
  static constexpr int kMaxWeapons = 32;

  UnlockStore();
  UnlockStore(const UnlockStore&) = delete;
  UnlockStore& operator=(const UnlockStore&) = delete;

  float GetCash() const { return m_Cash; }
  // Null outside the kind's list.
  IUnlockItemInfo* GetItem(int index, int kind) const;
  int CountUnlocked(int kind) const;
  int CountAffordable(int kind) const;
  // False for an item unlocked already or dearer than the cash; otherwise the
  // price leaves the cash and the profile keeps the item.
  bool Unlock(IUnlockItemInfo* item);
  // `first` forgets which items turned affordable since the last refresh.
  void Refresh(bool first);

 private:
  const std::vector<UnlockItemInfo*>* ListOf(int kind) const;
  void AppendWeaponItems();

  float m_Cash = 0.0f;
  std::vector<std::unique_ptr<UnlockItemInfo>> m_Owned;
  std::vector<UnlockItemInfo*> m_Lists[4];
  // The profile's item bit of each weapon, by the weapon's item.
  std::vector<std::pair<UnlockItemInfo*, int>> m_WeaponBits;
};

// Null while a level that is not a network game runs.
UnlockStore* GetUnlockStore();
// Recomputes what is unlocked and affordable and sorts the lists.
void UpdateUnlockedUpgrades(UnlockStore* store, bool first);
void DeleteUnlockStore();
