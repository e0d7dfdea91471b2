#pragma once
// Per-race distinctions of the local player, each at bronze, silver or gold.
// The experience manager owns them, hands them the race's events and asks
// them to judge the race when it ends.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"

class ExperienceManager;
class IGSObject;

// What the badges read of the race being played; the live one reads the
// current race mode, tests give their own.
class IBadgeRaceView {
 public:
  struct Racer {
    bool exists = false;
    int place = -1;
    bool finished = false;
    float raceTime = 0.0f;
    bool nitroInUse = false;
    // The car's controls are held: nitro burnt then is not the rider's.
    bool blocked = false;
  };

  virtual ~IBadgeRaceView() = default;
  virtual bool HasRaceMode() const = 0;
  virtual int GetModeType() const = 0;
  virtual bool IsNetworkGame() const = 0;
  virtual int GetRacerCount() const = 0;
  virtual Racer GetPlayerRacer() const = 0;
  virtual Racer GetViewedRacer() const = 0;
  // The time challenge's seconds left at its end, negative when it ran out
  // or there is none; its grade 1 to 3 (0 without one).
  virtual float GetTimeChallengeResult() const = 0;
  virtual int GetTimeChallengeGrade() const = 0;
  virtual int GetFireGatesPerLap() const = 0;
  // The kind of the selected race's tournament event, -1 without one.
  virtual int GetEventKind() const = 0;
  virtual float GetExperienceMultiplier() const = 0;
  virtual void CountWheelieStunt() = 0;
};

// The race mode playing now.
IBadgeRaceView& LiveBadgeRaceView();

namespace badge {
enum Type {
  kRacePlace = 0,
  kFlawlessLap,
  kBoostFeat,
  kStuntBackFlip,
  kStuntFrontFlip,
  kPilot,
  kSafeVictory,
  kBully,
  kRoadChooser,
  kNitroUser,
  kWheelieUser,
  kFireRing,
  kBombDisposal,
  kTypeCount
};
enum Level { kNone = -1, kBronze = 0, kSilver = 1, kGold = 2 };
const char* TypeName(int type);
const char* LevelName(int level);
}  // namespace badge

class KelvoBadgeBase {
 public:
  // Reads the keyword's rewards and thresholds; the maker subscribes it.
  KelvoBadgeBase(int type, ScriptRef keyword, IBadgeRaceView& race);
  virtual ~KelvoBadgeBase() = default;

  virtual void Subscribe(ExperienceManager& manager) { (void)manager; }
  virtual void Unsubscribe(ExperienceManager& manager);
  virtual bool EvaluateRace() { return false; }
  virtual bool OnLap() { return false; }
  virtual bool OnRespawn(int reason) { (void)reason; return false; }
  virtual bool OnBoostFeat(int feat, float boost) { (void)feat, (void)boost; return false; }
  virtual bool OnBoostFeatSensor(int sensorType) { (void)sensorType; return false; }
  // The frame's seconds: the timed badges add them up.
  virtual bool OnRaceFrame(float seconds) { (void)seconds; return false; }
  virtual bool OnAcePlay() { return false; }
  virtual bool OnCrash() { return false; }
  virtual bool OnCarHit() { return false; }
  virtual bool OnSensor(IGSObject* sensor) { (void)sensor; return false; }
  virtual bool HasBadge() const { return level != badge::kNone; }
  virtual int32_t GetReward() const;
  virtual void ResetRace();
  virtual void GetDescriptionText(qrv::wstring& out) const;
  virtual void GetTitleText(qrv::wstring& out) const;
  virtual int GetType() const { return type; }
  virtual int GetLevel() const { return level; }
  virtual void GetComment(qrv::wstring& out) const { out = qrv::wstring(); }

  int32_t xpRewards[3] = {};
  int32_t thresholds[3] = {};
  float percentageThresholds[3] = {};
  int32_t counter = 0;
  int32_t type = 0;
  int32_t level = badge::kNone;

 protected:
  // One level per counted event, up to gold; false once past gold.
  bool Count();
  // Gold, silver, bronze: the first whose ratio (and count, when asked) the
  // value reaches; false when none does or there is no base.
  bool JudgeRatio(float value, float base, bool withCounts);
  // The level name the text keys use while the badge is unearned.
  virtual const char* UnearnedLevelName() const { return "BRONZE"; }
  std::string TextKey(const char* suffix) const;

  IBadgeRaceView& m_Race;
};

// The badge of that type read from its "Badge" keyword and entered into the
// manager's event lists; null for the types that make none.
std::unique_ptr<KelvoBadgeBase> CreateBadge(int type, ScriptRef keyword, ExperienceManager& manager,
                                            IBadgeRaceView& race);

class BadgeRacePlace : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  int32_t GetReward() const override;
  void ResetRace() override;
  int GetPlace() const { return m_Place; }

 private:
  int32_t m_Place = -1;
};

class BadgeFlawlessLap : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnLap() override;
  bool OnRespawn(int reason) override;
  bool OnCrash() override;
  void ResetRace() override;
  void GetRaceTitleText(qrv::wstring& out) const;

 private:
  bool Fault();
  const char* UnearnedLevelName() const override { return "SILVER"; }
  bool m_FaultInLap = false;
  bool m_FaultInRace = false;
  bool m_CleanLap = false;
};

// Counts one kind of awarded feat (every feat when the kind is none).
class BadgeFeatCounter : public KelvoBadgeBase {
 public:
  BadgeFeatCounter(int type, ScriptRef keyword, IBadgeRaceView& race, int feat);
  void Subscribe(ExperienceManager& manager) override;
  bool OnBoostFeat(int feat, float boost) override;

 private:
  int m_Feat;
};

class BadgeBoostFeat : public BadgeFeatCounter {
 public:
  BadgeBoostFeat(int type, ScriptRef keyword, IBadgeRaceView& race) : BadgeFeatCounter(type, keyword, race, -1) {}
};

class BadgeStuntBackFlip : public BadgeFeatCounter {
 public:
  BadgeStuntBackFlip(int type, ScriptRef keyword, IBadgeRaceView& race);
};

class BadgeStuntFrontFlip : public BadgeFeatCounter {
 public:
  BadgeStuntFrontFlip(int type, ScriptRef keyword, IBadgeRaceView& race);
};

// Every wheelie is also a stunt of the player's statistics.
class BadgeWheelieUser : public BadgeFeatCounter {
 public:
  BadgeWheelieUser(int type, ScriptRef keyword, IBadgeRaceView& race);
  bool OnBoostFeat(int feat, float boost) override;
};

class BadgePilot : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool OnBoostFeatSensor(int sensorType) override;
};

class BadgeSafeVictory : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnRaceFrame(float seconds) override;
  void ResetRace() override;

 private:
  float m_TimeFirst = 0.0f;
};

class BadgeNitroUser : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnRaceFrame(float seconds) override;
  void ResetRace() override;

 private:
  float m_NitroTime = 0.0f;
};

class BadgeRoadChooser : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnAcePlay() override;
  void ResetRace() override;

 private:
  int32_t m_AcePlays = 0;
};

class BadgeFireRing : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnBoostFeatSensor(int sensorType) override;
  bool OnLap() override;
  void ResetRace() override;

 private:
  int32_t m_Passed = 0;
  int32_t m_Laps = 0;
};

class BadgeBombDisposal : public KelvoBadgeBase {
 public:
  using KelvoBadgeBase::KelvoBadgeBase;
  void Subscribe(ExperienceManager& manager) override;
  bool EvaluateRace() override;
  bool OnCrash() override;
  void ResetRace() override;

 private:
  const char* UnearnedLevelName() const override { return "GOLD"; }
  bool m_NoCrash = true;
};
