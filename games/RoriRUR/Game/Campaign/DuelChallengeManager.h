#pragma once
// The duel challenges, an ordered series that opens one duel after another as
// the player gets on in the story: read once from "Data/DuelChallenge.scr",
// each challenge's state and best time kept in the profile, and the duel
// maps of "Data/MapsDuel/". One per game, made on demand by the game object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Campaign/DuelChallenge.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class LevelContent;

class DuelChallengeManager : public GameObject {
 public:
  static constexpr int kClassId = 0x22167;
  static constexpr const char* kChallengeFile = "Data/DuelChallenge.scr";
  static constexpr const char* kDuelMapsFolder = "Data/MapsDuel/";
  static constexpr const char* kDefaultMovie = "Data/menu/movies/flaga0";
  static CRTTIGameScript<DuelChallengeManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A challenge's state.
  enum State : int32_t { kHidden = 0, kLocked = 1, kOpen = 2, kCurrent = 3, kCompleted = 4 };
  // How many challenges past the last open one are shown locked.
  static constexpr int kLockedShown = 3;

  DuelChallengeManager();
  ~DuelChallengeManager() override;

  void OnCreate() override;

  virtual void LoadChallenges();
  virtual void ScanDuelMaps();
  virtual LevelContent* FindDuelLevel(const std::string& name) const;
  virtual int GetDuelLevelCount() const { return static_cast<int>(m_DuelLevels.size()); }
  virtual LevelContent* GetDuelLevel(int index) const;
  virtual void ResetProgress();
  virtual void LoadProgress(bool profilePresent);
  virtual void StoreProgress();
  virtual DuelChallenge* FindChallenge(const std::string& name) const;
  virtual DuelChallenge* GetChallenge(int index) const;
  virtual int GetChallengeCount() const { return static_cast<int>(m_Challenges.size()); }
  virtual int FindCurrentChallenge() const;
  virtual int FindLastCompleted() const;
  virtual std::string GetBackgroundMovie() const;
  virtual void OnChallengesLoaded() {}
  virtual void SaveProfile();
  virtual const char* GetChallengeFileName() const { return kChallengeFile; }
  virtual void Refresh(bool save);
  // The challenges the story progress reaches open, without a profile save.
  virtual void RefreshAvailability() { UpdateStates(); }
  // Script method: a cheat or a debug switch changed states.
  virtual void CheatStateChanged();
  // A duel of the challenge won in that many seconds; only a current or
  // completed challenge takes it.
  virtual void ReportResult(const std::string& name, float seconds);
  virtual void UpdateStates();
  virtual int FindLastWithStateAtLeast(int32_t state) const;
  int FindLastOpen() const { return FindLastWithStateAtLeast(kOpen); }
  int FindLastCurrent() const { return FindLastWithStateAtLeast(kCurrent); }
  int FindLastCompletedOrLater() const { return FindLastWithStateAtLeast(kCompleted); }
  virtual DuelChallenge* SetStateByName(const std::string& name, int32_t state);
  virtual DuelChallenge* SetState(int index, int32_t state);
  virtual void SetAllStates(int32_t state);
  virtual void OpenAll() { SetAllStates(kCurrent); }
  virtual void CompleteFirstChallenges();
  virtual void ReportResultAt(int index, float seconds);
  virtual void UpdateStatesNow(int ignored) {
    (void)ignored;
    UpdateStates();
  }

  // The world dump's line: each challenge's name, state and best time.
  void DescribeState(std::string& out) override;

 private:
  void ScheduleCheatStateChanged();
  static int StoryProgress();

  std::vector<std::unique_ptr<DuelChallenge>> m_Challenges;
  std::vector<std::unique_ptr<LevelContent>> m_DuelLevels;
};

// The game's switch for saving the profile after a cheat changed progress.
extern bool g_SaveAfterCheatSwitch;
