#pragma once
// The single-player career: groups of tournaments (0 the base game, n the
// content pack n), each a short series of events opened by the points of the
// tournament before it, with its rewards; and the player's progress through
// them, kept in the profile.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/AI/TarskAIRaceFaces.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoPresenceHooks.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Progression/Achievements/AchievementFaces.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Tournaments/TournamentEventFace.h"
#include "race/Progression/UnlockSequence.h"
#include "race/Track/Script/TrackRaceFaces.h"

class NetLevelContent;
class ProgressBlob;
class RaceInfo;
class Tournament;
class TournamentEvent;

struct TournamentReward {
  enum Kind { kRegion = 3, kTrack = 4, kSpecialQuad = 7, kPaintJob = 11, kGameMode = 14, kMutator = 15, kGarageSlot = 16 };
  std::string name;
  int32_t kind = 0;
};

struct SkillUnlock {
  int32_t skill = -1;
  int32_t tournament = 0;
  std::string raceName;
  int32_t group = 0;
};

struct BoostFeatUnlock {
  int32_t feat = 22;
  int32_t podiums = 0;
  int32_t extra = 0;
};

struct VictoryUnlockEntry {
  std::string vehicle;
  int32_t medal = 0;
};

// What an event is and how far the player got in it, apart from its engine
// object, so that an event card can hold a copy of it.
struct TournamentEventData {
  enum Kind { kOpen = 0, kOrdinary = 1, kFinale = 2, kChallenge = 3 };

  std::string m_Name;
  std::string m_EdsFile;
  std::string m_RaceName;
  std::vector<std::string> m_Mutators;
  int32_t m_GameMode = -1;
  Tournament* m_Tournament = nullptr;
  int32_t m_Loops = 3;
  std::array<float, 3> m_ReferenceTimeMult{1.0f, 1.0f, 1.0f};
  std::array<float, 3> m_FirstPlaceTime{-1.0f, -1.0f, -1.0f};
  float m_FirstPlaceTimeExtra = 0.0f;
  int32_t m_FirstPlaceTimeCount = 0;
  std::array<float, 3> m_ReferenceSCPointsMult{1.0f, 1.0f, 1.0f};
  std::array<float, 3> m_FirstPlaceSCPoints{-1.0f, -1.0f, -1.0f};
  std::array<float, 3> m_EliminatorDifficultyMult{1.0f, 1.0f, 1.0f};
  int32_t m_GateTime = -1;
  int32_t m_GateTimeExtra = -1;
  int32_t m_Gates = -1;
  int32_t m_Medal = 0;
  int32_t m_Kind = kOpen;
  int32_t m_BestPlace = -1;
  int32_t m_Played = 0;
  int32_t m_Rating = 0;
  bool m_Available = false;
  bool m_New = false;
  bool m_ForceBlocked = false;
  bool m_IsTutorial = false;
  bool m_IsFreeRaceInMulti = false;
  std::vector<std::pair<std::string, int32_t>> m_Results;
  std::string m_ResultText;
  int32_t m_ChallengeRequirement = -1;
  RaceInfo* m_Race = nullptr;
  ITarskAIRaceInfo::Record m_AIRecord;
  // On an event card's copy: the group event it was copied from.
  TournamentEvent* m_CardSource = nullptr;
};

// An engine object so that the race definition can point at the event it
// was started from.
class TournamentEvent : public IGSObject,
                        public IKelvoTournamentEvent,
                        public IModuleTournamentRace,
                        public ITarskAIRaceRecord,
                        public TournamentEventData {
 public:
  // IKelvoTournamentEvent.
  int GetEventKind() const override { return m_Kind; }
  float GetTournamentExperienceMultiplier() const override;
  // IModuleTournamentRace: the gate time is minutes and seconds.
  int GetGameMode() const override { return m_GameMode; }
  int GetLoops() const override { return m_Loops; }
  int GetTimeMinutes() const override { return m_GateTime; }
  int GetTimeSeconds() const override { return m_GateTimeExtra; }
  int GetGates() const override { return m_Gates; }
  // ITarskAIRaceRecord.
  const ITarskAIRaceInfo::Record& GetAIRecord() const override { return m_AIRecord; }

  void ClearProgress();
  bool IsPlaced() const { return m_BestPlace >= 0 && m_BestPlace <= 2; }
};

class Tournament {
 public:
  bool HasChallengeEvent() const;

  std::string m_Name;
  std::string m_DisplayText;
  std::string m_Icon;
  int32_t m_Group = 0;
  std::array<float, 3> m_CardColor{0.0f, 0.0f, 0.0f};
  std::vector<std::unique_ptr<TournamentEvent>> m_Events;
  std::vector<TournamentReward> m_Rewards;
  int32_t m_RequiredPoints = 0;
  float m_ExperienceMultiplier = 0.0f;
  bool m_Unlocked = false;
  bool m_Completed = false;
  bool m_New = false;
};

using TournamentGroup = std::vector<std::unique_ptr<Tournament>>;

// Points of a finishing place (the flag: the twelve-place scale).
int GetPlacePoints(int place, bool flag);
int GetEventPoints(const TournamentEvent& event);
int GetTournamentPoints(const Tournament& tournament);

// The race setup's lookup of a base-game event by race and mode, kept apart
// from the manager's own lookup by race and group, which has the same name.
class TournamentRaceRecords : public IKelvoTournamentRaces {
 public:
  const IModuleTournamentRace* FindRaceByName(const std::string& name, int gameMode) final {
    return FindRaceRecord(name, gameMode);
  }
  virtual const IModuleTournamentRace* FindRaceRecord(const std::string& name, int gameMode) const = 0;
};

class TournamentManager : public GameObject,
                          public IKelvoProfileData,
                          public IRaceTournament,
                          public TournamentRaceRecords,
                          public ITrackTournament,
                          public IKelvoSpecialRaces,
                          public IAchievementTournamentProgress,
                          public IKelvoTournamentUnlocks {
 public:
  static constexpr int kClassId = 0x281F4;
  static constexpr int kGroupFileCount = 8;
  // The base game and the eight content packs.
  static constexpr int kGroupLimit = 9;
  static constexpr const char* kCardColorsPath = "Logic/GameModeCardColors.scr";
  static CRTTIGameScript<TournamentManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Totals {
    int32_t basePodiums = 0;
    int32_t baseWins = 0;
    int32_t dlcEvents = 0;
    int32_t dlcWins = 0;
  };
  struct EventPlace {
    int group = -1;
    int tournament = -1;
    int event = -1;
  };

  // The base game's tournaments and the card colours.
  TournamentManager();
  ~TournamentManager() override;

  static std::string GroupFileName(int group);
  void LoadTournaments(bool all);
  void LoadCardColors();
  // The card colours, and the open tracks of each realm as the unlock
  // sequence gives them.
  void LoadGroupCardColors();
  const std::vector<RealmTracks>& GetOpenTracksByRealm() const { return m_OpenTracksByRealm; }
  void ReloadAll();
  void SetEventsMode(bool on) { m_EventsMode = on; }
  // The tournament of the current list a return from a race comes back to.
  void SetCurrentTournament(int index) { m_CurrentTournament = index; }
  int GetCurrentTournament() const { return m_CurrentTournament; }
  bool SelectGroup(int group);
  int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
  int GetCurrentGroup() const { return m_CurrentGroup; }
  const TournamentGroup* GetGroup(int group) const;
  int GetEventCount(bool all) const;
  Tournament* GetTournament(int i) const;
  TournamentEvent* GetEvent(int i, int j) const;
  int GetChallengeTournamentIndex() const;
  // The unlocked challenge events of the current list; with true only
  // those not played yet.
  int CountChallengeEvents(bool unplayedOnly) const;
  TournamentEvent* FindRaceByName(const std::string& raceName, int group) const;
  EventPlace LocateEvent(const TournamentEvent* event) const;
  // IKelvoSpecialRaces: the race is that skill unlock's race.
  bool IsListedRace(int skillUnlock, const RaceInfo* race) const override;
  void LinkEventRaces();
  // What the tournament menu does as it starts an available event: the
  // event's race becomes the selected race, set up for the event, and the
  // event counts as played. Null, and nothing changed, when the event is
  // closed or names no race of the logic.
  RaceInfo* SelectEventRace(TournamentEvent& event);
  void BuildEventCards();
  // A network session's copy of the level of the event's race, its content
  // kind set by the event; the caller owns it. Null without one.
  std::unique_ptr<NetLevelContent> CreateLevelContent(TournamentEvent* event);
  const std::vector<std::unique_ptr<Tournament>>& GetEventCards() const { return m_EventCards; }
  bool IsEventsMode() const { return m_EventsMode; }
  // True when no card holds the mode.
  bool IsGameModeCardUnlocked(int gameMode) const;
  void UpdateCounters();
  int GetGroupPoints() const;
  // Stars: three, two or one for the first three places of each event that
  // is no challenge, a time challenge's own stars; over the shown list.
  static int GetTournamentStars(const Tournament& tournament);
  int GetTotalStars() const;
  // 100 without a placed race, 1 with wins, top-two places and podiums of
  // the base game's tournaments all at their caps.
  int GetPlayerRank() const;

  const std::vector<SkillUnlock>& GetSkillUnlocks() const { return m_SkillUnlocks; }
  const std::vector<BoostFeatUnlock>& GetBoostFeatUnlocks() const { return m_BoostFeatUnlocks; }
  const std::vector<VictoryUnlockEntry>& GetVictoryUnlocks() const { return m_VictoryUnlocks; }
  const std::array<float, 4>& GetLockedCardColor() const { return m_LockedCardColor; }
  // Black for a card the colour file does not name.
  std::array<float, 3> GetCardColor(const std::string& card) const;
  bool HasRaceLinkFailed() const { return m_RaceLinkFailed; }
  uint32_t GetLoadedFilesMask() const { return m_LoadedFiles; }
  int GetCurrentEventCount() const { return m_CurrentEvents; }
  int GetNonChallengeEventCount() const { return m_NonChallengeEvents; }
  int GetChallengeEventCount() const { return m_ChallengeEvents; }
  int GetBaseChallengeEventCount() const { return m_BaseChallengeEvents; }

  // Progress.
  void LoadProgress();
  void SaveProgress();
  void ApplyRaceResult(const RaceResults& result, TournamentEvent& event);
  void ResetEventResult(TournamentEvent& event);
  void RefreshUnlocks(bool silent);
  // The tournament menu's action: every event of the group won at best.
  void CompleteCurrentGroup();
  bool IsMedalEarned(int medal) const override;
  // The garage's trophies 0..3 are the four medals.
  bool IsTrophyWon(int trophy) const { return IsMedalEarned(trophy); }
  bool HasMedalFlag(int medal) const { return medal >= 0 && medal < 4 && m_MedalFlags[static_cast<size_t>(medal)]; }
  int GetRating() const;
  bool IsEventWon(const std::string& raceName) const;
  // The group's tournaments that hold no challenge are all completed.
  bool IsCurrentGroupCompleted() const;
  void UpdateTotals();
  const Totals& GetTotals() const { return m_Totals; }
  int CountEvents() const;
  int CountWonEvents() const;
  size_t GetKeptBlobCount() const { return m_KeptBlobs.size(); }

  // IAchievementTournamentProgress, over the base game's tournaments.
  int CountBaseEvents() const override;
  int CountBaseEventsWon() const override;
  int CountChallengeEvents() const override;
  int CountChallengeEventsWon() const override;
  int CountContentEvents() const override { return m_Totals.dlcEvents; }
  int CountContentEventsWon() const override { return m_Totals.dlcWins; }

  // IKelvoProfileData.
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override { SaveProgress(); }
  // IRaceTournament: the race definition's event takes the result.
  void RecordEventResults(const RaceResults& results, IGSObject* raceInfo) override;
  void ResetEvent(const RaceResults& results, IGSObject* raceInfo) override;
  // A base-game event of that race (and mode, -1 any).
  const IModuleTournamentRace* FindRaceRecord(const std::string& name, int gameMode) const override;
  // ITrackTournament: the race being played is a skill unlock's race.
  bool IsListedRace(int slot) const override;
  // IKelvoTournamentUnlocks: a track's shortcuts are open with the shortcut
  // skill, its blue gates with the boost-cut skill, each for that race.
  bool AreShortcutsUnlocked(const RaceInfo* race) const override;
  bool AreGatesUnlocked(const RaceInfo* race) const override;

 private:
  struct KeptBlob {
    std::string name;
    std::vector<uint8_t> bytes;
  };

  void ReadGroupFile(int file);
  void ReadTournament(ScriptRef keyword, int file);
  void ResetGroupProgress(int group);
  void ClearAllProgress();
  bool ReadGroupProgress(int group, const std::string& places, const std::string& ratings);
  void WriteGroupProgress(int group, const std::string& places, const std::string& ratings) const;
  void RefreshTournament(TournamentGroup& group, int index, bool silent, KelvoLogic* logic);
  void RefreshEvents(TournamentGroup& group, int index, int played, bool silent);
  void ApplyRewards(Tournament& tournament, bool opened, bool silent, KelvoLogic* logic);
  void RefreshMedals(bool silent);
  void MarkTutorialDone(const TournamentEvent& event);
  void RepointCardRaces(const std::vector<std::unique_ptr<Tournament>>& old);
  TournamentGroup& CurrentGroup();
  const TournamentGroup* CurrentGroupOrNull() const;

  std::vector<TournamentGroup> m_Groups;
  std::vector<std::unique_ptr<Tournament>> m_EventCards;
  std::vector<SkillUnlock> m_SkillUnlocks;
  std::vector<BoostFeatUnlock> m_BoostFeatUnlocks;
  std::vector<VictoryUnlockEntry> m_VictoryUnlocks;
  std::vector<std::pair<std::string, std::array<float, 3>>> m_CardColors;
  std::array<float, 4> m_LockedCardColor{0.8f, 0.8f, 0.8f, 1.0f};
  std::vector<KeptBlob> m_KeptBlobs;
  std::vector<RealmTracks> m_OpenTracksByRealm;
  std::array<bool, 4> m_MedalFlags{};
  Totals m_Totals;
  int m_CurrentEvents = 0;
  int m_NonChallengeEvents = 0;
  int m_ChallengeEvents = 0;
  int m_BaseChallengeEvents = 0;
  int m_CurrentGroup = 0;
  int m_CurrentTournament = 0;
  uint32_t m_LoadedFiles = 0;
  bool m_EventsMode = false;
  bool m_RaceLinkFailed = false;
};

// The game's manager, made on first use; none without a game.
TournamentManager* GetTournamentManager();
