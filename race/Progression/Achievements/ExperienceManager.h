#pragma once
// The player's experience: what each race earns, the single-player and
// multiplayer totals kept in the profile, the levels they reach and the
// garage rewards each level opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/Progression/Achievements/AchievementFaces.h"
#include "race/Progression/Achievements/Badges.h"

class ExperienceManager : public GameObject,
                          public IRaceExperienceBadges,
                          public IKelvoProfileData,
                          public IAchievementExperience {
 public:
  static constexpr int kClassId = 0x281F3;
  static constexpr const char* kSettingsPath = "Data/Logic/ExperienceSettings.scr";
  static constexpr const char* kProfileRecord = "exp";
  static constexpr int32_t kExperienceCap = 999999999;
  static constexpr int kCaptureTheFlag = 6;
  static CRTTIGameScript<ExperienceManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct RaceResult {
    qrv::wstring title;
    int32_t reward = 0;
    int32_t level = 0;
  };

  // The badges' event lists.
  enum EventList {
    kRaceEndList,
    kBoostFeatList,
    kBoostFeatSensorList,
    kRaceFrameList,
    kLapList,
    kRespawnList,
    kAcePlayList,
    kCrashList,
    kCarHitList,
    kSensorList,
    kEventListCount
  };

  ExperienceManager();
  // The badges judge the race this view shows.
  explicit ExperienceManager(IBadgeRaceView& race);
  ~ExperienceManager() override;

  void ReadSettings();
  void ResetRace();
  void SubscribeBadge(EventList list, KelvoBadgeBase* badge);
  void UnsubscribeBadge(const KelvoBadgeBase* badge);

  // The local player's race events, each handed to the badges of its list.
  // The boost feats of the race also count for the screens.
  void OnBoostFeat(int feat, float boost);
  void OnCrash();
  void OnLap();
  void OnRespawn(int reason);
  void OnRaceFrame(float seconds);
  void OnBoostFeatSensor(int sensorType);
  void OnAcePlay();
  void OnCarHit();
  void OnSensor(IGSObject* sensor);
  void OnRaceFinished(const RaceEnd& race);
  KelvoBadgeBase* FindRacePlaceBadge() const;
  const std::vector<std::unique_ptr<KelvoBadgeBase>>& GetBadges() const { return m_Badges; }
  void ComputeRaceExperience(const RaceEnd& race);
  void AddRaceExperience(const RaceEnd& race);
  // 0 below the first threshold; the cap past the last.
  int32_t GetExperienceForLevel(int level) const;
  int32_t GetLevelOf(int32_t experience) const;
  // What the last level needs.
  int32_t GetMaxExperience() const { return GetExperienceForLevel(static_cast<int>(m_Thresholds.size()) - 1); }
  static int32_t GetExperienceCap() { return kExperienceCap; }
  void ApplyLevelRewards(bool silent);
  void SaveExperience();
  void LoadExperience();
  // The developer's shortcut: the single-player total completes this level.
  void GrantNextLevel();

  int32_t GetSingleExperience() const { return m_SingleExperience; }
  int32_t GetMultiExperience() const { return m_MultiExperience; }
  void SetExperience(int32_t single, int32_t multi) { m_SingleExperience = single, m_MultiExperience = multi; }
  // IAchievementExperience.
  int32_t GetSingleLevel() const override { return m_SingleLevel; }
  int32_t GetMultiLevel() const override { return m_MultiLevel; }
  int32_t GetRaceExperience() const { return m_RaceExperience; }
  void SetRaceExperience(int32_t value) { m_RaceExperience = value; }
  int32_t GetOverflow() const { return m_Overflow; }
  int32_t GetBoostFeatsInRace() const { return m_BoostFeatsInRace; }
  int32_t GetBoostFeatGain() const { return m_BoostFeatGain; }
  bool IsRaceEvaluated() const { return m_RaceEvaluated; }
  const std::vector<RaceResult>& GetRaceResults() const { return m_RaceResults; }
  const std::vector<int32_t>& GetThresholds() const { return m_Thresholds; }

  // IRaceExperienceBadges.
  void OnPlayerBombed() override { OnCrash(); }
  void OnBadgeFeat(int feat, float score) override { OnBoostFeat(feat, score); }
  void OnBadgeSensor(IGSObject* sensor) override { OnSensor(sensor); }
  void OnBadgeEvent(int sensorType) override { OnBoostFeatSensor(sensorType); }
  void OnBadgeLap() override { OnLap(); }
  void OnBadgeRespawn(int reason) override { OnRespawn(reason); }
  void OnBadgeCrash() override { OnCrash(); }
  void OnBadgesRaceStart() override { ResetRace(); }
  void UpdateBadges(float seconds) override { OnRaceFrame(seconds); }
  void OnBadgesRaceEnd(const RaceEnd& race) override;

  // IKelvoProfileData.
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override { SaveExperience(); }

 private:
  void UnlockLevelParts(int fromLevel, int toLevel, bool silent);
  void UnlockLevelGoods(bool silent);
  void ClearBadges();
  void AddBadgeResults();

  IBadgeRaceView& m_RaceView;
  std::vector<std::unique_ptr<KelvoBadgeBase>> m_Badges;
  std::vector<KelvoBadgeBase*> m_EventLists[kEventListCount];
  std::vector<RaceResult> m_RaceResults;
  std::vector<int32_t> m_Thresholds;
  int32_t m_SingleExperience = 0;
  int32_t m_MultiExperience = 0;
  int32_t m_RaceExperience = 0;
  int32_t m_Overflow = 0;
  int32_t m_SingleLevel = 0;
  int32_t m_MultiLevel = 0;
  int32_t m_BoostFeatsInRace = 0;
  int32_t m_BoostFeatGain = 0;
  bool m_RaceEvaluated = false;
};

// The process-wide manager, made on first use; none without a game.
ExperienceManager* GetExperienceManager();
