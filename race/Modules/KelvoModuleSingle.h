#pragma once
// The race game's level modules. Single-player races and the vehicle test
// level play on the single-player module, network races on the network
// module; all three swap the framework's managers for the race game's
// (cameras, HUD, force feedback), keep the level's replay and area manager,
// classify the ground under a point and add the race game's resources.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "race/Game/KelvoGameHooks.h"

class IModuleRaceGameMode;

namespace kelvo_surface {
// Surface classes 1..6 of a terrain type and of a material index; 3 for
// anything outside the tables or a table value of 0.
int ClassOfTerrainType(int terrainType);
int ClassOfMaterial(int materialIndex);
// The class of the ground at a point of the level: water above both the
// terrain and the point is 6; a negative material index asks the level for
// its terrain type at (x, z).
int ClassifySurface(const ILevel& level, const vec3& position, int materialIndex);
}  // namespace kelvo_surface

// Both race modules make the game's instrumentation on their main view.
bool CreateRaceModuleInstrumentation(BrimelModule& module, bool automatic);

// The running race mode's answers to a change of the controllers.
bool RaceCountdownOrRacing();
bool LocalRacerFinished();

class KelvoModuleSingle : public BrimelModuleSingle,
                          public IKelvoInstrumentedModule,
                          public IModuleReplayPlayback {
 public:
  static constexpr int kClassId = 0x28001;
  static constexpr float kStrongWindRange = 20000.0f;
  static CRTTIGameScript<KelvoModuleSingle> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnMovieStarted(void* movie) override;
  bool IsRaceCountdownOrRacing() const override;
  bool HasLocalRacerFinished() const override;
  void OnMovieEnded(void* movie) override;
  void CreateCamerasManager() override;
  void CreateHUDManager() override;
  void CreateForceFeedbackManager() override;
  void PrecacheCommonEffects() override;
  void OnMissionFailed(const std::string& text) override { (void)text; }
  void OnMissionSuccess(const std::string& text, float delay) override { (void)text, (void)delay; }
  void OnLevelFinishedHandler() override;
  bool IsLoadingScreenClosed() const override { return false; }
  void GetResourcesUsed(std::vector<std::string>& list) override;
  vec3 GetPlayerPosition() override;
  IGSObject* GetPlayerVehicleObject() override;
  bool CreateInstrumentation(bool automatic) override { return CreateRaceModuleInstrumentation(*this, automatic); }
  // IKelvoInstrumentedModule: the game's debug key and session telemetry.
  bool IsInstrumentationRunning() const override { return IsInstrumentationActive(); }
  bool GetInstrumentationMode() const override { return IsInstrumentationRecording(); }
  bool ToggleInstrumentationMode() override;
  // A race is played from its player vehicle; no pawn stands in it.
  bool HasPlayer() const override;
  // Nor is there a pawn's controller to hold the game or to say whether the
  // race may be saved: the rider controls the quad whenever it stands in the
  // race, and the race may be saved while nothing else holds the game.
  bool IsPlayerControllerActive() const override;
  bool CanSave() const override;
  bool CanQuickSave() const override;

  virtual void CreateModuleScreens();
  virtual void CreateAreaManagerAndReplay();
  virtual void StopCutsceneMovie();
  virtual void RequestCutsceneMovieStop() { m_CutsceneStopRequested = true; }
  virtual void CancelCutsceneMovieStop() { m_CutsceneStopRequested = false; }
  virtual void UpdateStrongWindAreas();
  int ClassifySurface(const vec3& position, int materialIndex = -1) const;

  // Strong-wind areas add themselves when they are created; the module never
  // removes them.
  void AddStrongWindArea(IGSObject* area) {
    if (area) m_StrongWindAreas.push_back(area->GetID());
  }
  IGSObject* GetNearestStrongWindArea() const { return m_NearestStrongWindArea; }
  IGSObject* GetAreaManager() const { return m_AreaManager; }
  IGSObject* GetReplay() const { return m_Replay; }
  bool IsReplayPlayingBack() const override;
  // The replay hears of every clip started on the level's models.
  IGSObject* GetAnimObserver() const override { return m_Replay; }
  const std::vector<IGSObject*>& GetPushPoints() const { return m_PushPoints; }
  bool IsCutsceneStopRequested() const { return m_CutsceneStopRequested; }

 protected:
  IModuleRaceGameMode* RaceGameMode() const;
  void CollectPushPoints();
  // The random-skin part of the resource list (the log lines and the
  // replaced mesh entries).
  void AddRandomSkinResources(std::vector<std::string>& list, const std::string& levelName);

  // By id: a load may replace the areas' objects.
  std::vector<int> m_StrongWindAreas;
  IGSObject* m_NearestStrongWindArea = nullptr;
  IGSObject* m_AreaManager = nullptr;
  IGSObject* m_Replay = nullptr;
  std::vector<IGSObject*> m_PushPoints;
  bool m_CutsceneStopRequested = false;
};

class KelvoModuleSandbox : public KelvoModuleSingle {
 public:
  static constexpr int kClassId = 0x28003;
  static constexpr int kSwitchButton = 3846;
  static CRTTIGameScript<KelvoModuleSandbox> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  virtual void LayOutVehicles();
  virtual void SwitchVehicle();
  const std::vector<IGSObject*>& GetSandboxVehicles() const { return m_SandboxVehicles; }
  int GetActiveVehicleIndex() const { return m_ActiveVehicle; }

 protected:
  std::vector<IGSObject*> m_SandboxVehicles;
  int m_ActiveVehicle = 0;
};

class KelvoModuleNet : public BrimelModuleNet {
 public:
  static constexpr int kClassId = 0x28002;
  static CRTTIGameScript<KelvoModuleNet> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnMovieStarted(void* movie) override;
  bool IsRaceCountdownOrRacing() const override;
  bool HasLocalRacerFinished() const override;
  void OnMovieEnded(void* movie) override;
  void CreateCamerasManager() override;
  void CreateHUDManager() override;
  void CreateForceFeedbackManager() override;
  void CreateWeaponsParams() override {}
  bool CreateInstrumentation(bool automatic) override { return CreateRaceModuleInstrumentation(*this, automatic); }
  bool ClearMenuRequest() override;
  void LevelBreak() override;
  void GetResourcesUsed(std::vector<std::string>& list) override;
  vec3 GetPlayerPosition() override;
  IGSObject* GetPlayerVehicleObject() override;

  virtual void CreateModuleScreens();
  virtual void CreateAreaManagerAndNotify();
  // "ShowNetInGameMenu": the network race's pause menu over the race.
  virtual void ShowNetInGameMenu();
  int ClassifySurface(const vec3& position, int materialIndex = -1) const;
  bool IsRaceGameMode() const { return m_RaceGameMode; }
  IGSObject* GetAreaManager() const { return m_AreaManager; }

 protected:
  IModuleRaceGameMode* RaceGameMode() const;
  bool LocalPlayerRides() const;
  IGSObject* m_AreaManager = nullptr;
  IGSObject* m_Replay = nullptr;
  bool m_RaceGameMode = false;
};
