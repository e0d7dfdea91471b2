/*
 * Sets or clears one bit of a profile mask, picked by a pointer to member, and does nothing while
 * there are no settings.
 */
#include "games/RoriRUR/Game/Network/Framework/UnlockItemBits.h"

#include <cstdint>

#include "games/RoriRUR/Game/Settings/Settings.h"

namespace {

void ChangeUnlockBit(uint32_t Settings::*mask, int index, bool on) {
  if (!g_pSettings) return;
  if (index >= 0 && index <= 31) {
    // Index 3 gives 8; the range check keeps the shift within the 32 bits.
    const uint32_t bit = 1u << index;
    g_pSettings->*mask = on ? (g_pSettings->*mask | bit) : (g_pSettings->*mask & ~bit);
  }
  g_pSettings->MarkProfileChanged();
}

}  // namespace

void MarkItemOwned(int index) { ChangeUnlockBit(&Settings::m_OwnedItemsMask, index, true); }

void SetItemMaskBit(int index, bool on) { ChangeUnlockBit(&Settings::m_ItemMask, index, on); }
