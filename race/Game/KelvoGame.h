#pragma once
// The race game's one game object. On top of the action framework's start-up
// it makes the race's own singletons (settings with the race bindings, the
// progression managers), brings up the race intro and the always-on module,
// hands the managers their per-profile data when the settings load and save,
// and owns the game-logic records every race subsystem reads its rules from.

#include <cstdint>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Game/SettingsKelvo.h"

class ILevel;

// The process-wide objects the race game object creates. Every one is made
// by class name: a build without the class runs without it, so every user
// tests the pointer first.
struct KelvoGameManagers {
  IGSObject* achievementsManager = nullptr;
  IGSObject* statisticsManager = nullptr;
  IGSObject* leaderboardHelper = nullptr;
  IGSObject* leaderboardStatistics = nullptr;
  IGSObject* tournamentManager = nullptr;
  IGSObject* unlockSequence = nullptr;
  IGSObject* experienceManager = nullptr;
  IGSObject* garageDataManager = nullptr;
  IGSObject* pickLockManager = nullptr;
  ILevel* everlastingModule = nullptr;
};
extern KelvoGameManagers g_KelvoManagers;

// What the game-logic records and the content packs leave for everybody.
struct KelvoLogicState {
  std::vector<IKelvoLogicRecord*> logic;
  std::vector<IKelvoLogicRecord*> multiplayerLogic;
  int32_t currentLogicIndex = -1;
  CarInfo* currentCar = nullptr;
  RaceInfo* currentRace = nullptr;
  int32_t rememberedCarIndex = -1;
  // Bit n: content pack n is installed.
  uint32_t installedContentMask = 0;
  // Entries 0-3: the four features of group 1; 4-16: game modes 0-12. Each is
  // a mask of what provides it (bit 0 the base game, bit n pack n), 0 if none.
  uint8_t contentFeatures[17] = {};
};
extern KelvoLogicState g_KelvoLogic;

// A manager that keeps data in the player's profile. Each manager the game
// makes that has such data derives from it; the game calls them in a fixed
// order whenever the settings load or save.
class IKelvoProfileData {
 public:
  virtual ~IKelvoProfileData() = default;
  // hadProfile: the settings found stored data for this player.
  virtual void LoadProfileData(bool hadProfile) = 0;
  virtual void SaveProfileData() = 0;
};

// The menu module's entry mode, set before it is first activated.
class IMenuStartAction {
 public:
  virtual ~IMenuStartAction() = default;
  virtual void SetStartAction(int action) = 0;
};

// The menu module's own quit question (the game never quits directly).
class IMenuQuitQuestion {
 public:
  virtual ~IMenuQuitQuestion() = default;
  virtual void AskToQuit() = 0;
};

class KelvoGame : public BrimelGame, public ISettingsGame, public ISettingsKelvoGame {
 public:
  static constexpr int kClassId = 163856;
  static constexpr const char* kMenuModuleClassName = "KelvoMenu";
  static constexpr const char* kIntroModuleClassName = "KelvoIntroModule";
  static constexpr const char* kEverlastingModuleClassName = "EverlastingModule";
  static constexpr const char* kLogicRecordClassName = "KelvoLogic";
  static constexpr const char* kGameModesPath = "Data\\Logic\\GameModes.scr";
  // The menu's entry mode when a level given at start-up runs first.
  static constexpr int kMenuStartActionCommandLineLevel = 10;
  // The main-menu start state while a level given at start-up runs.
  static constexpr int kMenuStartStateCommandLineLevel = 6;
  static CRTTIGameScript<KelvoGame> s_RTTI;

  KelvoGame();
  ~KelvoGame() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // ---- Start-up, managers and modules.
  void LoadConfiguration(char** arguments, int count) override;
  void OnInitialize() override;
  void OnRendererInitialized() override;
  void CreateManagers() override;
  void RunLevelOrMenu() override;
  // Marks the menu for a level given at start-up before that level starts.
  void StartCommandLineLevel() override;
  const char* GetMenuModuleClassName() const override { return kMenuModuleClassName; }
  int GetLocalProfileSlotCount() const override { return 8; }
  bool IsOwnUIClassId(int classId) const override;
  bool TryQuit() override;
  // The menu module asks for a fresh start state.
  void ResetMenuStartState();
  int32_t GetMenuStartState() const { return m_MenuStartState; }
  void SetMenuStartState(int32_t state) { m_MenuStartState = state; }
  // The engine's sign-in notice: the profile may be another one now.
  void OnProfileSignedIn() override;
  void ReloadConfiguration(bool force) override;

  // Created on first use; null when the build lacks the class.
  static IGSObject* GetTournamentManager();
  static IGSObject* GetUnlockSequence();
  static IGSObject* GetExperienceManager();
  static IGSObject* GetGarageDataManager();

  // ---- Game logic and content.
  static void ReadLogic();
  // Deletes every record of both lists through the object manager.
  static void DeleteLogic();
  static IKelvoLogicRecord* GetKelvoLogic();
  static IKelvoLogicRecord* GetKelvoLogicAt(int index);
  static CarInfo* GetCurrentCarInfo();
  static bool IsContentInstalled(int pack);
  // The content-pack bit of a race (0 for the base game or an unknown race).
  static uint32_t GetRaceMaskBit(const char* trackName, int variant);
  virtual uint32_t GetInstalledContentMask() const { return g_KelvoLogic.installedContentMask; }
  virtual bool IsTrackAvailable(const char* trackName, int variant, int modeIndex) const;
  virtual bool IsTrackAvailableForMode(const char* trackName, int variant, int gameModeType) const;
  virtual bool IsContentFeatureAvailable(int group, int kind) const;

  // ISettingsGame: the managers' per-profile data.
  void OnProfileLoaded(bool hadProfile) override;
  void SaveProfileData() override;
  // ISettingsKelvoGame.
  IIntroLogoGate* GetIntroLogoGate() override;

  // GameObject part.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Start-up's one optional library: the collector must exist before the
  // developer file names its host and port.
  void LoadTelemetryClient();
  void CreateMenuModuleForCommandLineLevel();
  static void DestroyManagers();

  int32_t m_MenuStartState = 0;
};

// The race game object (null before its construction).
extern KelvoGame* g_pKelvoGame;
