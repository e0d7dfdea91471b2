/*
 * Builds achievement objects from platform identifiers and answers how far each has come and
 * whether it completes now. Progress is read from the statistics, tournament and experience
 * managers at every question; what is stored per achievement is its state. An event reaches
 * HandleEvent, which defers to IsComplete; on true the caller is expected to call SetUnlocked.
 * LoadState takes the platform's word first and the profile's second, and SaveState writes only
 * what the platform does not already know.
 */
#include "race/Progression/Achievements/Achievements.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Achievements/AchievementFaces.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"

namespace {

// The position is the achievement index, so the order must match the indices passed in the
// constructors. The names also go into the icon names and profile keys: changing one makes
// LoadState look under a new key and miss the state saved before.
constexpr std::array<const char*, 15> kNames = {
    "Win First",     "Finish",         "Win All",        "Gate Master",          "Boostfeats Master",
    "Stunt Master",  "Sniper",         "Perfect Landing Master", "Ace Play Master", "Flawless Race",
    "First Ace Play", "Multiplayer Master", "Alpha And Omega", "Encore",            "Keep On Sharing"};

// Gives null both when the manager slot is empty and when the manager there does not implement
// this interface, so callers test the result each time.
const IAchievementTournamentProgress* Tournaments() {
  return dynamic_cast<const IAchievementTournamentProgress*>(g_KelvoManagers.tournamentManager);
}

const IAchievementExperience* Experience() {
  return dynamic_cast<const IAchievementExperience*>(g_KelvoManagers.experienceManager);
}

// Statistics are unsigned, while progress is compared as int. The clamp keeps a large count from
// turning negative: 3,000,000,000 is returned as 2,147,483,647. Without a statistics manager the
// value is 0.
int Statistic(int statistic, uint8_t kind) {
  const auto* statistics = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  if (!statistics) return 0;
  const uint32_t value = statistics->GetStatistic(statistic, kind);
  return value > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// An achievement whose progress is one statistic of one player kind.
class StatisticAchievement : public CKelvoAchievementNumber {
 public:
  StatisticAchievement(int index, int platformId, int list, int statistic, uint8_t kind, bool needsPack = false)
      : CKelvoAchievementNumber(index, platformId, list), m_Statistic(statistic), m_Kind(kind), m_NeedsPack(needsPack) {}
  // Read anew on each call, so the statistic has to be raised before the event that re-checks the
  // achievement is sent.
  int GetValue() const override { return Statistic(m_Statistic, m_Kind); }
  bool NeedsDownloadableContent() const override { return m_NeedsPack; }

 private:
  int m_Statistic;
  uint8_t m_Kind;
  bool m_NeedsPack;
};

// The target is fixed at 1 here, so the target given to Configure has no effect on this
// achievement; its notice step and text still count.
class CAchievementWinFirstRace : public StatisticAchievement {
 public:
  CAchievementWinFirstRace() : StatisticAchievement(0, 126, kAchievementListRaceEnd, STAT_RACES_WON, kSinglePlayer) {}
  int GetTarget() const override { return 1; }
  bool IsWinFirstRace() const override { return true; }
};

// Turns a yes-or-no medal into a count of 0 or 1 against a target of 1, so the ordinary
// value-against-target test works for it.
class CAchievementFinish : public CKelvoAchievementNumber {
 public:
  CAchievementFinish() : CKelvoAchievementNumber(1, 127, kAchievementListRaceEnd) {}
  int GetTarget() const override { return Tournaments() ? 1 : INT_MAX; }
  int GetValue() const override { return Tournaments() && Tournaments()->IsMedalEarned(1) ? 1 : 0; }
};

class CAchievementWinAll : public CKelvoAchievementNumber {
 public:
  CAchievementWinAll() : CKelvoAchievementNumber(2, 128, kAchievementListRaceEnd) {}
  // INT_MAX keeps the achievement out of reach while the manager is missing. A target of 0 would
  // meet the value of 0 and complete it at once.
  int GetTarget() const override { return Tournaments() ? Tournaments()->CountBaseEvents() : INT_MAX; }
  int GetValue() const override { return Tournaments() ? Tournaments()->CountBaseEventsWon() : 0; }
};

class CAchievementFlawlessRace : public CKelvoAchievementNumber {
 public:
  CAchievementFlawlessRace() : CKelvoAchievementNumber(9, 135, kAchievementListRaceEnd) {}
  int GetTarget() const override { return Tournaments() ? Tournaments()->CountChallengeEvents() : INT_MAX; }
  int GetValue() const override { return Tournaments() ? Tournaments()->CountChallengeEventsWon() : 0; }
};

// Only the value is overridden; the target comes from Configure. It is re-checked through the
// levels list, not at race end.
class CAchievementMultiMaster : public CKelvoAchievementNumber {
 public:
  CAchievementMultiMaster() : CKelvoAchievementNumber(11, 137, kAchievementListLevels) {}
  int GetValue() const override { return Experience() ? Experience()->GetMultiLevel() : 0; }
};

// Index 12 pairs with platform id 140 and index 13 with 139, so neither number can be worked out
// from the other by an offset.
class CAchievementAlphaAndOmega : public CKelvoAchievementNumber {
 public:
  CAchievementAlphaAndOmega() : CKelvoAchievementNumber(12, 140, kAchievementListLevels) {}
  int GetValue() const override { return IsFirstPackInstalled() && Experience() ? Experience()->GetSingleLevel() : 0; }
  bool NeedsDownloadableContent() const override { return true; }
};

class CAchievementEncore : public CKelvoAchievementNumber {
 public:
  CAchievementEncore() : CKelvoAchievementNumber(13, 139, kAchievementListRaceEnd) {}
  int GetTarget() const override {
    // Both the pack and the manager are needed for a real target. If either is missing the
    // progress reads 0 of INT_MAX, which cannot complete.
    return IsFirstPackInstalled() && Tournaments() ? Tournaments()->CountContentEvents() : INT_MAX;
  }
  int GetValue() const override {
    return IsFirstPackInstalled() && Tournaments() ? Tournaments()->CountContentEventsWon() : 0;
  }
  bool NeedsDownloadableContent() const override { return true; }
};

// Lists whose handlers never complete an achievement, whatever joins them.
bool IsSilentList(int list) {
  return list == kAchievementListOneValue || list == kAchievementListRespawn || list == kAchievementListJump ||
         list == kAchievementListCarHit || list == kAchievementListHiddenSensor || list == kAchievementListGhostBeaten;
}

uint64_t LocalOnlineId() { return engine::Online().GetLocalPlayerId(); }

}  // namespace

const char* GetAchievementName(int index) {
  return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(index)] : "Unknown";
}

// Tests one bit of the mask, whatever else is installed: a mask of 6 contains bit value 2 and
// passes, a mask of 5 does not.
bool IsFirstPackInstalled() { return (DLCManager::GetInstalledMask() & kAchievementPackBit) != 0; }

// The caller owns the result and must expect null for an unknown id. Each object starts locked
// with a target of 0 unless its class overrides GetTarget, so Configure has to run before
// completion is tested.
std::unique_ptr<CKelvoAchievementNumber> CreateAchievement(int platformId) {
  using P = std::unique_ptr<CKelvoAchievementNumber>;
  switch (platformId) {
    case 126: return P(new CAchievementWinFirstRace());
    case 127: return P(new CAchievementFinish());
    case 128: return P(new CAchievementWinAll());
    case 129: return P(new StatisticAchievement(3, 129, kAchievementListGates, STAT_GATES, kStatisticAll));
    // This achievement and the next read the same statistic on the same list; what tells their
    // completion apart is the target each gets from Configure.
    case 130: return P(new StatisticAchievement(4, 130, kAchievementListStunts, STAT_STUNTS, kStatisticAll));
    case 131: return P(new StatisticAchievement(5, 131, kAchievementListStunts, STAT_STUNTS, kStatisticAll));
    case 132: return P(new StatisticAchievement(6, 132, kAchievementListLandingZones, STAT_LANDING_ZONE, kStatisticAll));
    case 133: return P(new StatisticAchievement(7, 133, kAchievementListRecharges, STAT_RECHARGE, kStatisticAll));
    case 134: return P(new StatisticAchievement(8, 134, kAchievementListAcePlays, STAT_ACE_PLAYS, kStatisticAll));
    case 135: return P(new CAchievementFlawlessRace());
    case 136: return P(new StatisticAchievement(10, 136, kAchievementListRaceEnd, STAT_RACES_WON, kMultiPlayer));
    case 137: return P(new CAchievementMultiMaster());
    case 139: return P(new CAchievementEncore());
    case 140: return P(new CAchievementAlphaAndOmega());
    case 141:
      // The last argument marks it as needing the pack, which makes IsComplete refuse it until the
      // pack is installed, even if the statistic is high enough.
      return P(new StatisticAchievement(14, 141, kAchievementListRaceEnd, STAT_NET_RACES_WON_FROM_DLC, kStatisticAll, true));
    default: return nullptr;
  }
}

// ---- CAchievementBase ----

bool CAchievementBase::IsKnownOnPlatform() const {
  // An id of 0 is treated as no player, and the achievement then counts as not known on the
  // platform without asking the service.
  const uint64_t id = LocalOnlineId();
  return id != 0 && engine::Online().IsAchievementUnlocked(id, m_PlatformId);
}

void CAchievementBase::GetName(std::string& name) const { name = GetAchievementName(m_Index); }

// Spaces in the name are kept: index 0 gives "achievement_win first". The lambda takes unsigned
// char because tolower is undefined for negative char values.
void CAchievementBase::GetIconTexture(std::string& texture) const {
  texture = std::string("achievement_") + GetAchievementName(m_Index);
  std::transform(texture.begin(), texture.end(), texture.begin(), [](unsigned char c) { return std::tolower(c); });
}

// Index 0 with platform id 126 gives "Achievement_Win First_ID_126". SaveState and LoadState both
// append "G" to it, and the two must stay alike for a state to be found again.
void CAchievementBase::GetProfileKey(std::string& key) const {
  key = "Achievement_" + std::string(GetAchievementName(m_Index)) + "_ID_" + std::to_string(m_PlatformId);
}

void CAchievementBase::SaveState() const {
  // Nothing is written once the platform reports the unlock, since LoadState asks the platform
  // before it reads the profile.
  if (IsKnownOnPlatform() || !g_pTools) return;
  std::string key;
  GetProfileKey(key);
  g_pTools->SetProfileValueInt((key + "G").c_str(), m_State);
}

void CAchievementBase::LoadState(bool load) {
  // Resetting first means that every early way out, including a missing or unreadable profile
  // value, leaves a defined state instead of the previous player's.
  m_State = kLocked;
  if (!load) return;
  if (IsKnownOnPlatform()) {
    m_State = kOnPlatform;
    return;
  }
  std::string key;
  GetProfileKey(key);
  int stored = 0;
  // Only the three states are taken: a hand-edited value stays locked.
  if (g_pTools && g_pTools->GetProfileValueInt((key + "G").c_str(), stored) && stored >= kLocked &&
      stored <= kOnPlatform) {
    m_State = stored;
  }
}

// Sends nothing itself: true tells the caller to make the platform request. Only the step from
// locked gives true, so a second call does not cause a second request.
bool CAchievementBase::SetUnlocked(bool on) {
  if (!on) {
    m_State = kLocked;
    return false;
  }
  const bool ask = m_State == kLocked;
  m_State = kUnlocked;
  return ask;
}

// ---- CKelvoAchievementNumber ----

void CKelvoAchievementNumber::GetProgress(int& value, int& target) const {
  target = GetTarget();
  // An unlocked achievement reports full progress whatever its source says now: with a target of
  // 50 and a statistic of 30 it still shows 50 of 50.
  value = IsUnlocked() ? target : GetValue();
}

bool CKelvoAchievementNumber::HandleEvent(int list) const {
  if (IsSilentList(list) || list != m_EventList) return false;
  return IsComplete();
}

bool CKelvoAchievementNumber::IsComplete() const {
  // Already unlocked counts as not completing, so later events on the same list do not unlock it
  // again.
  if (IsUnlocked()) return false;
  if (NeedsDownloadableContent() && !IsFirstPackInstalled()) return false;
  // The comparison is not for equality because one event may carry the value past the target, for
  // example from 98 to 103 with a target of 100.
  return GetValue() >= GetTarget();
}
