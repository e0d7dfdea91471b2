/*
 * Declares one object that the rest of the game reaches through several narrow interfaces: profile
 * loading and saving, race and quad events, popups and the unlock answers of the online service.
 * The event methods are thin and mostly forward to Dispatch with a list number, while the
 * achievements fetch their own figures. The achievements must be loaded by OnCreate before profile
 * data is applied, because loading and saving walk the achievements that exist.
 */
#pragma once
// The achievements manager: makes the achievements of the achievement
// script, hands them the game's events by list, unlocks each as soon as its
// condition holds (locally at once, on the platform service when it answers)
// and tells the race mode when a player's progress is worth a notice.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoPresenceHooks.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Progression/Achievements/Achievements.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Track/Script/RaceScriptFaces.h"

// Owns the achievements. Pointers handed out by the lookup methods belong to the manager, so
// callers must not delete them or keep them beyond its life.
class CAchievementsManager : public GameObject,
                             public IKelvoProfileData,
                             public IKelvoFrameManager,
                             public IRaceAchievements,
                             public IQuadAchievements,
                             public IRaceAchievementPopups,
                             public IRaceHiddenPlaces,
                             public engine::online::IAchievementUnlockListener {
 public:
  static constexpr int kClassId = 0x281E0;
  static constexpr const char* kAchievementsPath = "Data/Logic/Achievements.scr";
  static constexpr const char* kTutorialPath = "Data/Logic/Tutorial_achievements.scr";
  static CRTTIGameScript<CAchievementsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;

  void SaveAll();
  // With false, every achievement is set to locked and neither the platform nor the profile is
  // asked.
  void LoadAll(bool load);
  // Only raises a request on the game object; the states are written when SaveProfileData is
  // called.
  void RequestProfileSave();

  // ---- events, one list each ----
  void OnAcePlaysChanged() { Dispatch(kAchievementListAcePlays); }
  void OnOneValue(int value) { (void)value, Dispatch(kAchievementListOneValue); }
  // The four arguments are ignored; the call serves as the race-end event.
  void CheckProgress(int a, int b, float c, float d) override;
  // The level is not passed on. The achievements read it from the experience manager, which must
  // hold the new level before this is called.
  void OnLevelsChanged(int level) { (void)level, Dispatch(kAchievementListLevels); }
  void OnJump(float airDistance, float bestJump) override {
    (void)airDistance, (void)bestJump, Dispatch(kAchievementListJump);
  }
  void OnBoostFeat(int feat, float boost) { (void)feat, (void)boost, Dispatch(kAchievementListBoostFeat); }
  void OnRaceSecond() override;
  void OnRespawn() { Dispatch(kAchievementListRespawn); }
  // Call this after the statistic has been raised. If it comes earlier, the dispatch sees the old
  // count and completion waits for the next event.
  void OnGatesChanged() { Dispatch(kAchievementListGates); }
  void OnPerfectLandingsChanged() { Dispatch(kAchievementListPerfectLandings); }
  void OnRechargesChanged() { Dispatch(kAchievementListRecharges); }
  void OnHiddenAchievementSensor() { Dispatch(kAchievementListHiddenSensor); }
  // A level's hidden-place sensor holds the player.
  void OnHiddenPlaceFound() override { OnHiddenAchievementSensor(); }
  void OnStuntsChanged() { Dispatch(kAchievementListStunts); }
  void OnLandingZonesChanged() { Dispatch(kAchievementListLandingZones); }
  void OnCarHit() { Dispatch(kAchievementListCarHit); }
  void OnGhostBeaten(int ghostKind) override { (void)ghostKind, Dispatch(kAchievementListGhostBeaten); }
  void OnRaceStart() override;

  // Depends on the installed pack, 15 with it and 12 without, and not on how many achievements the
  // script produced; GetLoadedCount gives that number.
  int GetAchievementCount() const;
  // With true, counts only unlocks confirmed by the platform; with false, local ones too.
  int CountUnlocked(bool onPlatformOnly) const;
  // The position is the order of creation from the script, which need not match the index or the
  // platform id. Outside the range it gives null.
  CKelvoAchievementNumber* GetAchievementAt(int position) const;
  CKelvoAchievementNumber* FindByPlatformId(int platformId) const;
  // Takes the achievement index, unlike most lookups here, which take the platform id.
  static int GetPoints(int index);
  void ResaveAll();
  void Update() {}
  void UnlockAll();
  bool IsEnabledInTutorial(int platformId) const;
  void LoadTutorialList(const char* path);
  void LoadAchievements(const char* path);
  size_t GetLoadedCount() const { return m_Achievements.size(); }
  // Platform answers not yet handed on to the profile manager.
  int GetPendingUnlockAnswers() const { return m_PendingUnlockAnswers; }

  // IKelvoProfileData: the achievements go with the settings.
  void LoadProfileData(bool hadProfile) override { LoadAll(hadProfile); }
  void SaveProfileData() override { SaveAll(); }
  void UpdateFrame() override { Update(); }
  // IQuadAchievements: a stunt the quad reports by achievement id.
  void ReportAchievement(int id) override;
  // True means that the achievement was loaded, not that it is unlocked.
  bool HasAchievement(int id) const override { return FindByPlatformId(id) != nullptr; }
  bool IsAchievementComplete(int id) const override;
  const CAchievementBase* FindPopupAchievement(int id) const override { return FindByPlatformId(id); }
  void OnAchievementUnlockAnswered(int platformId, bool unlocked) override;

 private:
  bool PassesTutorialFilter(const CKelvoAchievementNumber& achievement) const;
  void Dispatch(int list);
  void Unlock(CKelvoAchievementNumber& achievement);
  void RememberProgress();

  // Each object sits on the heap behind its own pointer, so growth of this vector does not
  // invalidate the raw pointers in m_Lists.
  std::vector<std::unique_ptr<CKelvoAchievementNumber>> m_Achievements;
  int m_First = -1;
  // Borrowed pointers, grouped by event list. Each achievement stands in exactly one list, chosen
  // by its GetEventList when it is loaded.
  std::array<std::vector<CKelvoAchievementNumber*>, kAchievementListCount> m_Lists;
  // Runs parallel to m_Achievements: entry i is the last progress value seen for achievement i, so
  // both must keep the same order and size.
  std::vector<int> m_Progress;
  int m_PendingUnlockAnswers = 0;
};
