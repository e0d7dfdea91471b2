// The badges: what each counts during a race and how it judges the race.

#include "race/Progression/Achievements/Badges.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Tournaments/TournamentEventFace.h"
#include "race/RaceCar/BoostFeatClient.h"

namespace badge {

namespace {
// Keeps each badge's tally for a race and turns it into a level, a reward and text keys.
// CreateBadge builds the badge for a type number, reads its rewards and thresholds from the script
// and enters it into the manager's event lists. During the race the handlers add to counters,
// times or flags; some badges climb at once through Count, others wait for EvaluateRace to pick
// the level. ResetRace has to run between races, since level and tallies otherwise carry over.
// Facts about the race come through the IBadgeRaceView each badge refers to.
constexpr const char* kTypeNames[kTypeCount] = {
    "RACE_PLACE", "FLAWLESS_LAP", "BOOST_FEAT",  "STUNTMAN_BACK_FLIP", "STUNTMAN_FRONT_FLIP",
    "PILOT",      "SAFE_VICTORY", "BULLY",       "ROAD_CHOOSER",       "NITRO_USER",
    "WHEELIE_USER", "FIRE_RING",  "BOMB_DISPOSAL"};
constexpr const char* kLevelNames[3] = {"BRONZE", "SILVER", "GOLD"};
}  // namespace

// The table is indexed by badge::Type, so names must stay in the enum's order. A type added to the
// enum without a name would leave a null entry, which TextKey cannot append to a string.
const char* TypeName(int type) { return type >= 0 && type < kTypeCount ? kTypeNames[type] : "UNKNOWN"; }
const char* LevelName(int level) { return level >= kBronze && level <= kGold ? kLevelNames[level] : "UNKNOWN"; }

}  // namespace badge

namespace {

// Compared with GetModeType, so the kMode values must match the numbers the race modes report; the
// -1 given without a mode equals none of them.
constexpr int kModeDetonator = 1;
constexpr int kModeTimeChallenge = 3;
constexpr int kModeTimeAttack = 5;
constexpr int kModeGateChallenge = 11;
constexpr int kModeGhostChallenge = 12;
constexpr int kSensorGate = 0;
constexpr int kSensorFireRing = 1;
constexpr int kSensorLandingZone = 2;
constexpr int kFirstFaultReason = 5;
constexpr int kLastFaultReason = 8;

qrv::wstring Translate(const std::string& key) {
  // Without the tools service the text is empty rather than the bare key.
  return g_pTools ? g_pTools->TranslateText(key.c_str()) : qrv::wstring();
}

// Fills out from the first child called name and ignores later ones. When there is no such child
// the array keeps its values, which for a badge under construction are zeros.
template <typename T, typename Read>
void ReadTriple(ScriptRef keyword, const char* name, T (&out)[3], Read read) {
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (!child.IsKeyword(name)) continue;
    for (int i = 0; i < 3; ++i) out[i] = read(child, i);
    return;
  }
}

}  // namespace

KelvoBadgeBase::KelvoBadgeBase(int badgeType, ScriptRef keyword, IBadgeRaceView& race)
    : type(badgeType), m_Race(race) {
  ReadTriple(keyword, "BadgeXPRewards", xpRewards, [](ScriptRef k, int i) { return k.GetInt(i); });
  ReadTriple(keyword, "RewardTresholds", thresholds, [](ScriptRef k, int i) { return k.GetInt(i); });
  ReadTriple(keyword, "RewardPercentageTresholds", percentageThresholds,
             [](ScriptRef k, int i) { return k.GetFloat(i); });
}

// The defaulted destructor does not call this, so destroying a badge does not by itself tell the
// manager to drop it.
void KelvoBadgeBase::Unsubscribe(ExperienceManager& manager) { manager.UnsubscribeBadge(this); }

// The HasBadge test also guards the index: an unearned level is -1.
int32_t KelvoBadgeBase::GetReward() const { return HasBadge() ? xpRewards[level] : 0; }

// Overrides call this first and then clear their own tallies; rewards and thresholds stay, as they
// are read just once in the constructor.
void KelvoBadgeBase::ResetRace() {
  counter = 0;
  level = badge::kNone;
}

// A gold pilot badge with "_title&" gives "&Badge_PILOT_GOLD_title&"; while unearned it gives
// "&Badge_PILOT_BRONZE_title&", unless the class names another level.
std::string KelvoBadgeBase::TextKey(const char* suffix) const {
  const char* levelName = HasBadge() ? badge::LevelName(level) : UnearnedLevelName();
  return std::string("&Badge_") + badge::TypeName(type) + "_" + levelName + suffix;
}

void KelvoBadgeBase::GetDescriptionText(qrv::wstring& out) const { out = Translate(TextKey("_desc&")); }

void KelvoBadgeBase::GetTitleText(qrv::wstring& out) const { out = Translate(TextKey("_title&")); }

// With thresholds 2, 4 and 6 the second event gives bronze, the fourth silver and the sixth gold.
// The seventh is still counted and returns true; from the eighth on the counter stays at 7 and the
// result is false.
bool KelvoBadgeBase::Count() {
  if (counter > thresholds[badge::kGold]) return false;
  ++counter;
  if (level < badge::kGold && counter >= thresholds[level + 1]) ++level;
  return true;
}

// With percentage thresholds 0.3, 0.5 and 0.8, a value of 30 over a base of 50 gives 0.6: gold
// fails and silver is taken. The thresholds are therefore fractions, not numbers up to 100. On
// false the level is left as it was.
bool KelvoBadgeBase::JudgeRatio(float value, float base, bool withCounts) {
  // Keeps a race with no time, laps or gates from dividing by zero.
  if (base == 0.0f) return false;
  const float ratio = value / base;
  for (int candidate = badge::kGold; candidate >= badge::kBronze; --candidate) {
    if (percentageThresholds[candidate] > ratio) continue;
    if (withCounts && static_cast<float>(thresholds[candidate]) > value) continue;
    level = candidate;
    return true;
  }
  return false;
}

std::unique_ptr<KelvoBadgeBase> CreateBadge(int type, ScriptRef keyword, ExperienceManager& manager,
                                            IBadgeRaceView& race) {
  std::unique_ptr<KelvoBadgeBase> made;
  switch (type) {
    case badge::kRacePlace: made = std::make_unique<BadgeRacePlace>(type, keyword, race); break;
    case badge::kFlawlessLap: made = std::make_unique<BadgeFlawlessLap>(type, keyword, race); break;
    case badge::kBoostFeat: made = std::make_unique<BadgeBoostFeat>(type, keyword, race); break;
    case badge::kStuntBackFlip: made = std::make_unique<BadgeStuntBackFlip>(type, keyword, race); break;
    case badge::kStuntFrontFlip: made = std::make_unique<BadgeStuntFrontFlip>(type, keyword, race); break;
    case badge::kPilot: made = std::make_unique<BadgePilot>(type, keyword, race); break;
    case badge::kSafeVictory: made = std::make_unique<BadgeSafeVictory>(type, keyword, race); break;
    case badge::kRoadChooser: made = std::make_unique<BadgeRoadChooser>(type, keyword, race); break;
    case badge::kNitroUser: made = std::make_unique<BadgeNitroUser>(type, keyword, race); break;
    case badge::kWheelieUser: made = std::make_unique<BadgeWheelieUser>(type, keyword, race); break;
    case badge::kFireRing: made = std::make_unique<BadgeFireRing>(type, keyword, race); break;
    case badge::kBombDisposal: made = std::make_unique<BadgeBombDisposal>(type, keyword, race); break;
    // kBully lands here along with numbers outside the enum, so callers must expect null.
    default: return nullptr;
  }
  // Subscribe is virtual and has to wait until the object is complete; called from the base
  // constructor it would reach the empty base version.
  made->Subscribe(manager);
  return made;
}

// ---- race place ----

void BadgeRacePlace::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
}

void BadgeRacePlace::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_Place = -1;
}

bool BadgeRacePlace::EvaluateRace() {
  if (!m_Race.HasRaceMode()) return false;
  const int mode = m_Race.GetModeType();
  const IBadgeRaceView::Racer player = m_Race.GetPlayerRacer();
  if (mode == kModeTimeAttack || mode == kModeGhostChallenge) {
    // Place 0 is first. These two modes do not ask whether the player finished, and they leave
    // m_Place untouched.
    if (player.exists && player.place == 0) level = badge::kGold;
    return HasBadge();
  }
  m_Place = player.exists && player.finished ? player.place : -1;
  if (mode == kModeTimeChallenge) {
    if (m_Race.GetTimeChallengeResult() < 0.0f) return false;
    // In a challenge event any result of zero seconds or more is gold, whatever the grade.
    if (m_Race.GetEventKind() == IKelvoTournamentEvent::kKindChallenge) {
      level = badge::kGold;
    } else {
      // Grades 1 to 3 become levels 0 to 2; grade 0 becomes -1, which is kNone.
      const int grade = m_Race.GetTimeChallengeGrade() - 1;
      level = grade >= badge::kBronze && grade <= badge::kGold ? grade : badge::kNone;
    }
    return HasBadge();
  }
  switch (m_Place) {
    case 0: level = badge::kGold; break;
    case 1: level = badge::kSilver; break;
    case 2: level = badge::kBronze; break;
    default: break;
  }
  // Gold here lets the racer past the HasBadge test in GetReward, where m_Place sets the amount. A
  // racer who did not finish has place -1 and is paid 0.
  if (m_Race.IsNetworkGame()) level = badge::kGold;
  return HasBadge();
}

int32_t BadgeRacePlace::GetReward() const {
  if (!HasBadge()) return 0;
  if (!m_Race.IsNetworkGame()) {
    // A tournament's multiplier may take the pay past what an int holds.
    const double pay = static_cast<double>(xpRewards[level]) * m_Race.GetExperienceMultiplier();
    // The clamp must come before the cast, since converting a double outside the int32_t range is
    // undefined. The fraction is dropped: 25 times 1.5 is 37.5 and pays 37.
    return static_cast<int32_t>(std::clamp(pay, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
  }
  // Places between the medals pay half way; summed wide so large rewards
  // cannot wrap.
  const int64_t gold = xpRewards[badge::kGold], silver = xpRewards[badge::kSilver];
  const int64_t bronze = xpRewards[badge::kBronze];
  // With rewards of 100 for gold, 60 for silver and 30 for bronze, the first six places pay 100,
  // 80, 60, 45, 30 and 15, and the rest nothing.
  switch (m_Place) {
    case 0: return static_cast<int32_t>(gold);
    case 1: return static_cast<int32_t>((gold + silver) / 2);
    case 2: return static_cast<int32_t>(silver);
    case 3: return static_cast<int32_t>((silver + bronze) / 2);
    case 4: return static_cast<int32_t>(bronze);
    case 5: return static_cast<int32_t>(bronze / 2);
    default: return 0;
  }
}

// ---- flawless lap ----

void BadgeFlawlessLap::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kLapList, this);
  manager.SubscribeBadge(ExperienceManager::kRespawnList, this);
  manager.SubscribeBadge(ExperienceManager::kCrashList, this);
}

void BadgeFlawlessLap::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_FaultInLap = m_FaultInRace = m_CleanLap = false;
}

// Marks both spans: OnLap clears the lap's flag, while the race's flag stays until ResetRace.
bool BadgeFlawlessLap::Fault() {
  m_FaultInLap = m_FaultInRace = true;
  return true;
}

bool BadgeFlawlessLap::OnCrash() { return Fault(); }

// A respawn the rider asked for or was put back by the track is no fault.
bool BadgeFlawlessLap::OnRespawn(int reason) {
  return reason >= kFirstFaultReason && reason <= kLastFaultReason && Fault();
}

bool BadgeFlawlessLap::OnLap() {
  // Must be tested before the flag is cleared for the next lap. After a crash in lap 1 and a clean
  // lap 2, m_CleanLap is true and the race can still earn silver.
  if (!m_FaultInLap) m_CleanLap = true;
  m_FaultInLap = false;
  return true;
}

bool BadgeFlawlessLap::EvaluateRace() {
  if (!m_FaultInRace) {
    level = badge::kGold;
  } else if (m_CleanLap) {
    level = badge::kSilver;
  }
  return HasBadge();
}

// Reads the flags and not the level, so it does not depend on EvaluateRace having run. The order
// matters: a race without a fault overrides the silver title.
void BadgeFlawlessLap::GetRaceTitleText(qrv::wstring& out) const {
  const char* key = "&Badge_FLAWLESS_LAP_ERROR_title&";
  if (m_CleanLap) key = "&Badge_FLAWLESS_LAP_SILVER_title&";
  if (!m_FaultInRace) key = "&Badge_FLAWLESS_LAP_GOLD_title&";
  out = Translate(key);
}

// ---- counted feats and sensors ----

BadgeFeatCounter::BadgeFeatCounter(int badgeType, ScriptRef keyword, IBadgeRaceView& race, int feat)
    : KelvoBadgeBase(badgeType, keyword, race), m_Feat(feat) {}

// No race-end list is needed, because Count raises the level as the feats come in.
void BadgeFeatCounter::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kBoostFeatList, this);
}

bool BadgeFeatCounter::OnBoostFeat(int feat, float boost) {
  (void)boost;
  return (m_Feat < 0 || feat == m_Feat) && Count();
}

BadgeStuntBackFlip::BadgeStuntBackFlip(int badgeType, ScriptRef keyword, IBadgeRaceView& race)
    : BadgeFeatCounter(badgeType, keyword, race, BACK_FLIP) {}

BadgeStuntFrontFlip::BadgeStuntFrontFlip(int badgeType, ScriptRef keyword, IBadgeRaceView& race)
    : BadgeFeatCounter(badgeType, keyword, race, FRONT_FLIP) {}

BadgeWheelieUser::BadgeWheelieUser(int badgeType, ScriptRef keyword, IBadgeRaceView& race)
    : BadgeFeatCounter(badgeType, keyword, race, WHEELIE) {}

bool BadgeWheelieUser::OnBoostFeat(int feat, float boost) {
  // Comes before the badge's own count and apart from it, so wheelies still reach the statistics
  // once Count has stopped past gold.
  if (feat == WHEELIE) m_Race.CountWheelieStunt();
  return BadgeFeatCounter::OnBoostFeat(feat, boost);
}

void BadgePilot::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kBoostFeatSensorList, this);
}

// Other sensor types return false without touching the counter.
bool BadgePilot::OnBoostFeatSensor(int sensorType) { return sensorType == kSensorLandingZone && Count(); }

// ---- timed badges ----

void BadgeSafeVictory::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kRaceFrameList, this);
}

void BadgeSafeVictory::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_TimeFirst = 0.0f;
}

bool BadgeSafeVictory::OnRaceFrame(float seconds) {
  const IBadgeRaceView::Racer viewed = m_Race.GetViewedRacer();
  // Time in the lead is that of the viewed racer, and EvaluateRace divides by the same racer's
  // time.
  if (!viewed.exists || viewed.place != 0) return false;
  m_TimeFirst += seconds;
  return true;
}

bool BadgeSafeVictory::EvaluateRace() {
  const int mode = m_Race.GetModeType();
  if (mode == kModeTimeChallenge || mode == kModeTimeAttack || mode == kModeGateChallenge) return false;
  // A lone racer has nobody to lead, so no share of time in front is judged.
  if (m_Race.GetRacerCount() <= 1) return false;
  const IBadgeRaceView::Racer viewed = m_Race.GetViewedRacer();
  // 45 seconds in front of a 60 second race give a ratio of 0.75; the count thresholds are not
  // consulted.
  return viewed.exists && JudgeRatio(m_TimeFirst, viewed.raceTime, false);
}

void BadgeNitroUser::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kRaceFrameList, this);
}

void BadgeNitroUser::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_NitroTime = 0.0f;
}

bool BadgeNitroUser::OnRaceFrame(float seconds) {
  const IBadgeRaceView::Racer viewed = m_Race.GetViewedRacer();
  // Frames with the controls held add nothing, though they still lengthen the race time the nitro
  // time is divided by.
  if (!viewed.exists || !viewed.nitroInUse || viewed.blocked) return false;
  m_NitroTime += seconds;
  return true;
}

bool BadgeNitroUser::EvaluateRace() {
  const IBadgeRaceView::Racer viewed = m_Race.GetViewedRacer();
  return viewed.exists && JudgeRatio(m_NitroTime, viewed.raceTime, false);
}

// ---- judged by counts ----

void BadgeRoadChooser::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kLapList, this);
  manager.SubscribeBadge(ExperienceManager::kAcePlayList, this);
}

void BadgeRoadChooser::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_AcePlays = 0;
}

bool BadgeRoadChooser::OnAcePlay() {
  ++m_AcePlays;
  return true;
}

// A base of 1 makes the ratio the number of plays itself, so both threshold sets are compared with
// that number. With percentages met and counts of 1, 3 and 5, three plays give silver.
bool BadgeRoadChooser::EvaluateRace() { return JudgeRatio(static_cast<float>(m_AcePlays), 1.0f, true); }

void BadgeFireRing::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kBoostFeatSensorList, this);
  manager.SubscribeBadge(ExperienceManager::kLapList, this);
}

void BadgeFireRing::ResetRace() {
  KelvoBadgeBase::ResetRace();
  m_Passed = m_Laps = 0;
}

bool BadgeFireRing::OnBoostFeatSensor(int sensorType) {
  // Gates and fire rings add to the same tally.
  if (sensorType != kSensorGate && sensorType != kSensorFireRing) return false;
  ++m_Passed;
  return true;
}

bool BadgeFireRing::OnLap() {
  ++m_Laps;
  return true;
}

bool BadgeFireRing::EvaluateRace() {
  // Widened before multiplying so the product cannot overflow an int. Two gates per lap over three
  // laps make a base of 6, and five passed give about 0.83. OnLap for the last lap must arrive
  // before this, or the base is one lap short.
  const float base = static_cast<float>(static_cast<int64_t>(m_Race.GetFireGatesPerLap()) * m_Laps);
  return JudgeRatio(static_cast<float>(m_Passed), base, true);
}

void BadgeBombDisposal::Subscribe(ExperienceManager& manager) {
  manager.SubscribeBadge(ExperienceManager::kRaceEndList, this);
  manager.SubscribeBadge(ExperienceManager::kCrashList, this);
}

void BadgeBombDisposal::ResetRace() {
  KelvoBadgeBase::ResetRace();
  // Starts true because the badge is lost by a crash rather than earned by an event.
  m_NoCrash = true;
}

bool BadgeBombDisposal::OnCrash() {
  m_NoCrash = false;
  return true;
}

bool BadgeBombDisposal::EvaluateRace() {
  // Gold or nothing: there is no lesser level for a race with a crash, and other modes never give
  // the badge.
  if (m_Race.GetModeType() == kModeDetonator && m_NoCrash) level = badge::kGold;
  return HasBadge();
}
