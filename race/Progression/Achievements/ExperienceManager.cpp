// Experience of the player's races, the two totals of the profile, levels
// and the garage rewards of each level.

#include "race/Progression/Achievements/ExperienceManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ScriptCache.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/ProgressBlob.h"
#include "race/Progression/Achievements/PendingAwards.h"

// The settings in script, the profile and the garage know this class by the name and id registered
// here, with GameObject as the parent type.
CRTTIGameScript<ExperienceManager> ExperienceManager::s_RTTI("ExperienceManager", ExperienceManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace {

constexpr int kLevelNoticeKind = 6;
// Upper bound of a stored total, the largest value an int32_t holds. Saving and loading share this
// one constant so that both describe the record with the same range.
constexpr int64_t kStoredMaximum = 2147483647;

// A result longer than 99 characters would be cut. With "paintjob_%02d" the number 4 gives
// "paintjob_04", while 12 stays "paintjob_12".
std::string NumberedName(const char* format, int number) {
  char buffer[100];
  std::snprintf(buffer, sizeof(buffer), format, number);
  return buffer;
}

}  // namespace

ExperienceManager::ExperienceManager() : ExperienceManager(LiveBadgeRaceView()) {}

// Only a reference to the view is kept, so the view has to outlive the manager. The settings come
// first because ResetRace also resets the badges they create.
ExperienceManager::ExperienceManager(IBadgeRaceView& race) : m_RaceView(race) {
  ReadSettings();
  ResetRace();
}

// Members are destroyed in reverse order of declaration, which would end the event lists before
// the badges. Clearing here lets the badges go while the lists still exist.
ExperienceManager::~ExperienceManager() { ClearBadges(); }

void ExperienceManager::ClearBadges() {
  // The lists hold plain pointers to badges that m_Badges owns, so they are emptied before the
  // badges are destroyed.
  for (std::vector<KelvoBadgeBase*>& list : m_EventLists) list.clear();
  m_Badges.clear();
}

// Can be called again: badges and thresholds are replaced, while the boost feat gain keeps its
// last value if the script names none.
void ExperienceManager::ReadSettings() {
  ClearBadges();
  m_Thresholds.clear();
  ScriptRef script = LoadScript(kSettingsPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Badge")) {
      if (auto badge = CreateBadge(keyword.GetInt(0), keyword, *this, m_RaceView)) {
        m_Badges.push_back(std::move(badge));
      }
    } else if (keyword.IsKeyword("Level")) {
      // The order of the "Level" keywords is the order of the levels. Each number is the
      // experience needed on top of the level before, not a running total.
      m_Thresholds.push_back(keyword.GetInt(0));
    } else if (keyword.IsKeyword("XPGainBoostFeat")) {
      m_BoostFeatGain = keyword.GetInt(0);
    }
  }
  script.Release();
}

// A bad list number or a null badge is ignored. Subscribing twice to one list delivers each of its
// events twice; UnsubscribeBadge removes every copy from all lists.
void ExperienceManager::SubscribeBadge(EventList list, KelvoBadgeBase* badge) {
  if (list >= 0 && list < kEventListCount && badge) m_EventLists[list].push_back(badge);
}

void ExperienceManager::UnsubscribeBadge(const KelvoBadgeBase* badge) {
  for (std::vector<KelvoBadgeBase*>& list : m_EventLists) std::erase(list, badge);
}

void ExperienceManager::ResetRace() {
  m_RaceExperience = 0;
  m_Overflow = 0;
  m_BoostFeatsInRace = 0;
  for (const auto& badge : m_Badges) badge->ResetRace();
  m_RaceResults.clear();
  // Lets OnBadgesRaceEnd evaluate the next race.
  m_RaceEvaluated = false;
}

void ExperienceManager::OnBoostFeat(int feat, float boost) {
  ++m_BoostFeatsInRace;
  // The loop walks the live list, so a handler must not subscribe or unsubscribe on it: that could
  // invalidate the iteration. The same holds for the other event methods.
  for (KelvoBadgeBase* badge : m_EventLists[kBoostFeatList]) badge->OnBoostFeat(feat, boost);
}

void ExperienceManager::OnCrash() {
  for (KelvoBadgeBase* badge : m_EventLists[kCrashList]) badge->OnCrash();
}

void ExperienceManager::OnLap() {
  for (KelvoBadgeBase* badge : m_EventLists[kLapList]) badge->OnLap();
}

void ExperienceManager::OnRespawn(int reason) {
  for (KelvoBadgeBase* badge : m_EventLists[kRespawnList]) badge->OnRespawn(reason);
}

void ExperienceManager::OnRaceFrame(float seconds) {
  for (KelvoBadgeBase* badge : m_EventLists[kRaceFrameList]) badge->OnRaceFrame(seconds);
}

void ExperienceManager::OnBoostFeatSensor(int sensorType) {
  for (KelvoBadgeBase* badge : m_EventLists[kBoostFeatSensorList]) badge->OnBoostFeatSensor(sensorType);
}

void ExperienceManager::OnAcePlay() {
  for (KelvoBadgeBase* badge : m_EventLists[kAcePlayList]) badge->OnAcePlay();
}

void ExperienceManager::OnCarHit() {
  for (KelvoBadgeBase* badge : m_EventLists[kCarHitList]) badge->OnCarHit();
}

void ExperienceManager::OnSensor(IGSObject* sensor) {
  for (KelvoBadgeBase* badge : m_EventLists[kSensorList]) badge->OnSensor(sensor);
}

// Returns the first match, or null when the settings define no such badge. The manager keeps
// ownership, and ReadSettings ends the pointer's life.
KelvoBadgeBase* ExperienceManager::FindRacePlaceBadge() const {
  for (const auto& badge : m_Badges) {
    if (badge->GetType() == badge::kRacePlace) return badge.get();
  }
  return nullptr;
}

void ExperienceManager::OnBadgesRaceEnd(const RaceEnd& race) {
  // A race already evaluated is not paid again. OnRaceFinished has no such check of its own, so a
  // direct second call would add the experience twice.
  if (!m_RaceEvaluated) OnRaceFinished(race);
}

void ExperienceManager::OnRaceFinished(const RaceEnd& race) {
  // The order matters: the badges judge the race first, the computation then reads their HasBadge
  // and reward, and the last step adds the finished sum to a total.
  for (KelvoBadgeBase* badge : m_EventLists[kRaceEndList]) badge->EvaluateRace();
  ComputeRaceExperience(race);
  AddRaceExperience(race);
}

void ExperienceManager::ComputeRaceExperience(const RaceEnd& race) {
  if (race.modeType == kCaptureTheFlag) return;
  m_RaceEvaluated = true;
  const double multiplier = m_RaceView.GetExperienceMultiplier();
  // A player who did not finish gets no points for the race, but experience already gathered and
  // an earned race place reward still count.
  const int64_t base = race.localFinished ? race.experiencePoints : 0;
  // Summed wide: a large multiplier must not wrap the total round.
  int64_t earned = static_cast<int64_t>(m_RaceExperience) +
                   static_cast<int64_t>(std::clamp(static_cast<double>(base) * multiplier, -9e15, 9e15));
  // With 50 already gathered, 200 points, a multiplier of 1.5 and a place reward of 100, the race
  // earns 50 + 300 + 100 = 450.
  for (const auto& badge : m_Badges) {
    if (badge->HasBadge() && badge->GetType() == badge::kRacePlace) earned += badge->GetReward();
  }
  m_RaceExperience = static_cast<int32_t>(std::clamp<int64_t>(earned, INT32_MIN, INT32_MAX));
  AddBadgeResults();
}

// Only the race place pays into the total; the others are shown.
void ExperienceManager::AddBadgeResults() {
  for (const auto& badge : m_Badges) {
    if (!badge->HasBadge()) continue;
    RaceResult result;
    badge->GetTitleText(result.title);
    result.reward = badge->GetReward();
    result.level = badge->GetLevel();
    m_RaceResults.push_back(std::move(result));
  }
}

void ExperienceManager::AddRaceExperience(const RaceEnd& race) {
  if (race.modeType == kCaptureTheFlag) return;
  // A reference, so the clamped sum below is written straight into the total that fits the kind of
  // game.
  int32_t& total = race.networkGame ? m_MultiExperience : m_SingleExperience;
  const int64_t sum = static_cast<int64_t>(total) + m_RaceExperience;
  // Taken from the sum before the cap cuts it. A total of 999999900 plus 250 gives 1000000150: the
  // overflow is 151 and the total stops at 999999999. A negative sum gives no overflow and a total
  // of 0.
  m_Overflow = static_cast<int32_t>(std::clamp<int64_t>(sum - kExperienceCap, 0, INT32_MAX));
  total = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kExperienceCap));
  ApplyLevelRewards(false);
}

// Subtracts one threshold after another. With thresholds 100, 200 and 300, an experience of 350
// leaves 250, then 50, which is below 300, so the level is 2.
int32_t ExperienceManager::GetLevelOf(int32_t experience) const {
  int32_t level = 0;
  int64_t left = experience;
  for (int32_t threshold : m_Thresholds) {
    if (left < threshold) break;
    left -= threshold;
    ++level;
  }
  return level;
}

int32_t ExperienceManager::GetExperienceForLevel(int level) const {
  // The index counts from 0: with thresholds 100, 200 and 300, index 0 gives 100 and index 1 gives
  // 300, the total at which GetLevelOf returns 2. This test comes first, so an empty list gives
  // the cap for index 0 and above.
  if (level >= static_cast<int>(m_Thresholds.size())) return kExperienceCap;
  if (m_Thresholds.empty() || level < 0) return 0;
  int64_t total = 0;
  for (int i = 0; i <= level; ++i) total += m_Thresholds[static_cast<size_t>(i)];
  return static_cast<int32_t>(std::min<int64_t>(total, kExperienceCap));
}

void ExperienceManager::ApplyLevelRewards(bool silent) {
  const int32_t reached = GetLevelOf(m_SingleExperience);
  const int32_t before = m_SingleLevel;
  if (!silent) {
    // Going from level 1 to level 3 queues notices for 2 and 3. If the level has not risen, the
    // loop does not run.
    for (int level = before + 1; level <= reached; ++level) {
      PendingAwards::AddAward(kLevelNoticeKind, qrv::wstring(std::to_wstring(level).c_str()), std::string(),
                              std::string());
    }
  }
  UnlockLevelParts(before + 1, reached, silent);
  // Both levels must be stored before UnlockLevelGoods, which reads them; the parts above need the
  // old level, so it was copied first.
  m_SingleLevel = reached;
  m_MultiLevel = GetLevelOf(m_MultiExperience);
  UnlockLevelGoods(silent);
}

// Parts open only at the levels just reached, so a part the player was
// given some other way is not marked new again.
void ExperienceManager::UnlockLevelParts(int fromLevel, int toLevel, bool silent) {
  GarageDataManager* garage = GetGarageDataManager();
  if (!garage) return;
  for (int level = fromLevel; level <= toLevel; ++level) {
    for (SlotDefinition& slot : garage->m_Slots) {
      for (PartDefinition& part : slot.parts) {
        if (part.unlocked || part.unlockedAtLevel > level) continue;
        auto* found = const_cast<PartDefinition*>(garage->FindPart(part.name));
        if (!found) continue;
        // The flags are set on the entry that FindPart returns for the name, which is why the
        // const is cast away.
        found->unlocked = true;
        if (!silent) found->newlyUnlocked = true;
      }
    }
  }
}

// Vehicles, paint jobs and riders of every level up to the one reached:
// opening them again changes nothing.
void ExperienceManager::UnlockLevelGoods(bool silent) {
  GarageDataManager* garage = GetGarageDataManager();
  if (!garage) return;
  const bool notify = !silent;
  for (int level = 1; level <= m_SingleLevel; ++level) garage->UnlockVehicleReward(level, "single", notify);
  // Two paint jobs per level from level 2 on: level 2 opens paintjob_04 and paintjob_05, level 3
  // opens 06 and 07.
  for (int level = 2; level <= m_SingleLevel; ++level) {
    garage->UnlockPaintJob(NumberedName("paintjob_%02d", 2 * level), notify);
    garage->UnlockPaintJob(NumberedName("paintjob_%02d", 2 * level + 1), notify);
  }
  for (const DriverDefinition& driver : garage->m_Drivers) {
    if (driver.unlockedAtLevel <= m_SingleLevel) garage->UnlockDriver(driver.texts[0], notify);
  }
  // Every second multiplayer level from 3 on opens a vehicle reward: level 3 gives number 6, level
  // 5 number 7, level 7 number 8.
  for (int level = 3; level <= m_MultiLevel; level += 2) {
    garage->UnlockVehicleReward((level - 3) / 2 + 6, "multi", notify);
  }
}

void ExperienceManager::SaveExperience() {
  ProgressBlob blob(kProfileRecord, ProgressBlob::Mode::kWrite);
  // The multiplayer total is written first, and LoadExperience must read in the same order.
  RangeCodec(blob, 0, kStoredMaximum, 0)(m_MultiExperience);
  RangeCodec(blob, 0, kStoredMaximum, 0)(m_SingleExperience);
}

void ExperienceManager::LoadExperience() {
  ProgressBlob blob(kProfileRecord, ProgressBlob::Mode::kRead);
  RangeCodec(blob, 0, kStoredMaximum, 0)(m_MultiExperience);
  RangeCodec(blob, 0, kStoredMaximum, 0)(m_SingleExperience);
  // Checked after both reads, so a failure in either one drops both totals rather than keeping
  // half a record.
  if (blob.IsBad()) {
    m_MultiExperience = 0;
    m_SingleExperience = 0;
  }
  // The record holds more than a total may reach; an edited one is cut.
  m_MultiExperience = std::min(m_MultiExperience, kExperienceCap);
  m_SingleExperience = std::min(m_SingleExperience, kExperienceCap);
  // Silent, because levels restored from the profile were earned earlier: no notices are queued
  // and nothing is marked new.
  ApplyLevelRewards(true);
}

void ExperienceManager::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  LoadExperience();
}

void ExperienceManager::GrantNextLevel() {
  const int last = static_cast<int>(m_Thresholds.size()) - 1;
  int64_t total = 0;
  // With thresholds 100, 200 and 300 at level 1, the sum is 100 + 200 = 300, which is level 2. The
  // index stops at the last threshold, and the total is set to the sum, not increased by it.
  for (int i = 0; i <= std::min(m_SingleLevel, last); ++i) total += m_Thresholds[static_cast<size_t>(i)];
  m_SingleExperience = static_cast<int32_t>(std::min<int64_t>(total, kExperienceCap));
  ApplyLevelRewards(false);
}

ExperienceManager* GetExperienceManager() {
  // Null when there is no manager or when it is of another type, so callers have to check.
  return dynamic_cast<ExperienceManager*>(KelvoGame::GetExperienceManager());
}
