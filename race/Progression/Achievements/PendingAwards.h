#pragma once
// Rewards earned and not yet shown: the progression code queues them under
// an award kind as they are earned, and the pop-ups and menus take them a
// group at a time later. What is not taken stays queued for the whole run.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"

struct PendingAward {
  qrv::wstring title;
  std::string icon;
  std::string name;
  int group = -1;
};

class PendingAwards {
 public:
  static void AddAward(int kind, const qrv::wstring& title, const std::string& icon, const std::string& name,
                       int group = -1);
  // Group -1: 1 when the kind was ever queued (even emptied), else 0.
  // Otherwise the number of that kind's awards in that group.
  static int HasAwards(int kind, int group);
  // maxCount 0 takes every award of the kind; a name filter applies to kind
  // 13 only.
  static std::vector<PendingAward> TakeAwards(int kind, int maxCount, const std::string& nameFilter, int group);
  // The records of a kind still queued; empty when none are.
  static const std::vector<PendingAward>& Find(int kind);
  // Up to `most` records of the kind (0 takes them all), the lowest award
  // group first.
  static std::vector<PendingAward> Take(int kind, int most) { return TakeAwards(kind, most, std::string(), -1); }
  static void ResetForTests();
};
