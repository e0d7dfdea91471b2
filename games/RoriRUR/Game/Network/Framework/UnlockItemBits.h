#pragma once
// The profile's bits of the shop's other items (index 0-31). Both tell the
// game the profile changed, even for an index outside the mask.

void MarkItemOwned(int index);
void SetItemMaskBit(int index, bool on);
