#pragma once
// The HUD of a level: loads its skin, textures and layouts, keeps the HUD
// screens the layouts build and a table of 123 widget entries, each filled by
// the widget of that index as it initialises, and shows and hides the HUD as
// a whole. Race code never looks a widget up by name: it asks the race
// manager's typed getters, which read fixed entries.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "games/RoriRUR/Game/Modules/ModuleHudElements.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class HUDComponent;
class HUDDamageIndicator;
class HUDIntroCutScene;
class HUDKinectDebug;
class HUDNetMessages;
class HUDOffroadAIDebugConsole;
class HUDOffroadCarDebugConsole;
class HUDOffroadDirt;
class HUDOffroadMPLDebugConsole;
class HUDKelvoCompetitorsGhost;
class HUDKelvoFRTimes;
class HUDKelvoFreeRace;
class HUDKelvoLapSplitTime;
class HUDKelvoSCPointsOutput;
class HUDKelvoSplitTimes;
class HUDNetScreen;
class HUDScreen;
class HUDTimer;
class HUDKelvoBoost;
class HUDKelvoBoostFeat;
class HUDKelvoBoostFeatProgress;
class HUDKelvoCompass;
class HUDKelvoPowerPlay;
class HUDKelvoPowerPlayBar;
class HUDKelvoDragTimer;
class HUDKelvoHints;
class HUDKelvoSpectator;
class HUDKelvoFETimeLeft;
class HUDKelvoTCTimer;
class HUDKelvoSCScore;
class HUDKelvoGCCurrentScore;
class HUDKelvoDetonator;
class HUDKelvoBombSkip;
class HUDKelvoFRScore;
class HUDKelvoFRToLead;
class HUDKelvoFlagCountdown;
class HUDKelvoFlagCarrierPoints;
class HUDArenaPointer;
class HUDEvoIndicator;
class HUDArenaBadgeInfo;
class HUDCheckpoint;
class HUDKelvoBoostInfo;
class HUDKelvoBreakSteering;
class HUDKelvoVerticalSteering;
class HUDKelvoRank;
class HUDKinectInfo;
class HUDLapIndicator;
class HUDOffroadSpeedometer;
class HUDPlayerInfo;
class HUDRespawn;
class RaceCar;
class HUDKelvoTutorial;
class HUDKelvoWrongWay;
class HUDKelvoStuntWarningInfo;
class HUDKelvoOutOfTrack;
class HUDKelvoRespawn;
class HUDKelvoSkip;
class HUDKelvoHangoverObstacle;
class HUDKelvoHillIndicator;
class HUDKelvoWindIndicator;
// The pop-ups, the respawn black screen and the online-race offer.
class HUDKelvoAchievement;
class HUDKelvoMusic;
class HUDKelvoLanding;
class HUDKelvoBlackScreen;
class HUDKelvoMpFromSp;

class HUDManager : public GameObject,
                   public IModuleHudElements,
                   public IModuleHudScreens,
                   public IHudHintDisplay,
                   public INetHudManager {
 public:
  static constexpr int kClassId = 0x220D1;
  static constexpr int kTableSize = 123;
  static constexpr int kActiveTriggerIndex = 9;
  static constexpr int kNetVisibilityIndex = 45;
  static constexpr const char* kTextureDefinitions = "data\\menu\\TextureDefs\\HUDTextures.def";
  static CRTTIGameScript<HUDManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDManager();
  ~HUDManager() override;

  // The most recently created manager; widgets register with it.
  static HUDManager* GetCurrent();

  // Engine operations.
  void OnCreate() override;
  void OnDestroy() override;
  void PostLoad() override;
  // The game object's chunk, then each widget's own state in screen order,
  // then the manager's own: whether the HUD and each screen were shown.
  static constexpr int kSaveChunkId = 1350;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Own operations.
  virtual void LoadHudLayouts(bool withNetLayout) { (void)withNetLayout; }
  virtual void UnloadHudScreens();
  virtual void HideAllScreens();
  virtual void ShowAllScreens();
  virtual void ResetComponents();
  virtual void SetViewer(IGSObject* viewer, IGSObject* camera);
  virtual void UpdateVisibility();
  virtual void ReleaseHudScreens() { UnloadHudScreens(); }
  virtual void ToggleActiveTrigger();
  virtual void ShowActiveTrigger(bool visible);
  void EnableComponent(int index, bool enabled) override;
  virtual void ShowHud();
  void HideHud(bool immediate) override;
  virtual void DisableHud(bool immediate) { HideHud(immediate); }
  virtual void GatherResources(std::vector<std::string>& resources);
  // The level module tells every screen that its level was activated.
  void NotifyLevelActivated() override;

  // Loads and keeps one layout; its UI-screen id, negative when it failed.
  int LoadHudScreen(const std::string& path, int netLayout);
  void LoadHudTextures();
  HUDNetScreen* GetNetScreen() const;
  INetHudScreen* GetNetHudScreen() const override;
  HUDScreen* GetFirstHUDScreen() const;

  // A widget of that index initialised: the later one owns the entry.
  void RegisterComponent(int index, HUDComponent* component);
  HUDComponent* GetComponent(int index) const;
  bool IsShown() const { return m_Shown; }
  bool IsHidden() const { return m_Hidden; }
  const std::vector<HUDScreen*>& GetHudScreens() const { return m_HudScreens; }
  IGSObject* GetViewer() const { return m_Viewer; }
  IGSObject* GetViewerCamera() const { return m_ViewerCamera; }

  // The single-player tutorial hint the HUD carries.
  void ShowHudHint(const std::string& textKey, const std::wstring& text) override;
  int GetHudHintState() const override { return m_HintState; }
  bool CanRemoveHudHintAtOnce() const override { return true; }
  void RemoveHudHint() override;
  const std::string& GetHudHintKey() const { return m_HintKey; }
  const std::wstring& GetHudHintText() const { return m_HintText; }

  // The hit-direction arrows; the first-person camera reports its hits.
  HUDDamageIndicator* GetDamageIndicator() const;
  void ShowDamage(float angle);

  // Whether a manager has loaded the HUD textures since the last one was made.
  static bool AreHudTexturesLoaded();

  // The entry when it holds a widget of the entry's class, else null; the
  // class test runs once, when the widget registers.
  HUDComponent* GetTyped(int index) const { return index >= 0 && index < kTableSize ? m_Typed[index] : nullptr; }

 protected:
  // The class an entry's getter answers; null (no getter) when the class is
  // not part of this game.
  virtual CRTTI* GetEntryClass(int index) const;
  void SetHudFlags(bool shown, bool hidden) { m_Shown = shown, m_Hidden = hidden; }

 private:
  bool m_Shown = true;
  bool m_Hidden = false;
  // Read by a load, put back once every record is in.
  struct ShownAtSave {
    bool read = false;
    bool shown = false;
    bool hidden = false;
    std::vector<bool> screens;
  };
  ShownAtSave m_ShownAtSave;
  std::array<HUDComponent*, kTableSize> m_Components{};
  std::array<HUDComponent*, kTableSize> m_Typed{};
  IGSObject* m_Viewer = nullptr;
  IGSObject* m_ViewerCamera = nullptr;
  std::vector<HUDScreen*> m_HudScreens;
  int m_LayoutScreenId = -1;
  std::string m_HintKey;
  std::wstring m_HintText;
  int m_HintState = kStateNone;
};

// The race game's HUD manager: the race layouts and the race widgets' getters.
class HUDManagerKelvo : public HUDManager {
 public:
  static constexpr int kClassId = 0x2803D;
  static constexpr const char* kSkinPath = "data\\menu\\hud\\HUD_Skin.xui";
  static constexpr const char* kCommonLayoutPath = "data\\menu\\hud\\HUD_OFFROAD_Common2.xui";
  static constexpr const char* kNetLayoutPath = "data\\menu\\hud\\HUD_Net.xui";
  static CRTTIGameScript<HUDManagerKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPostCreate() override {}
  void LoadHudLayouts(bool withNetLayout) override;
  // The vehicle the race camera follows; null outside a race.
  virtual RaceCar* GetViewedVehicle() const;

  // The textures the level's HUD effects use, for the race's resource list.
  static void AddHudResourceTextures(std::vector<std::string>& resources);

  // The race widgets; each null when the layouts hold none.
  // Gaps, splits and standings.
  HUDKelvoSplitTimes* GetSplitTimes() const;
  HUDKelvoLapSplitTime* GetLapSplitTime() const;
  HUDKelvoCompetitorsGhost* GetCompetitorsGhost() const;
  HUDKelvoFRTimes* GetFRTimes() const;
  HUDKelvoSCPointsOutput* GetSCPointsOutput() const;
  HUDKelvoFreeRace* GetFreeRace() const;
  HUDTimer* GetTimer() const;
  HUDKelvoCompass* GetCompass() const;
  HUDOffroadSpeedometer* GetSpeedometer() const;
  HUDLapIndicator* GetLapIndicator() const;
  HUDKelvoRank* GetRank() const;
  HUDKelvoDragTimer* GetDragTimer() const;
  HUDRespawn* GetRespawn() const;
  HUDPlayerInfo* GetPlayerInfo() const;
  HUDKinectInfo* GetKinectInfo() const;
  HUDKelvoBoost* GetBoost() const;
  HUDKelvoPowerPlay* GetPowerPlay() const;
  HUDKelvoPowerPlayBar* GetPowerPlayBar() const;
  HUDKelvoHints* GetHints() const;
  HUDKelvoVerticalSteering* GetVerticalSteering() const;
  HUDKelvoSpectator* GetSpectator() const;
  HUDKelvoBoostFeat* GetBoostFeat() const;
  HUDKelvoBoostFeatProgress* GetBoostFeatProgress() const;
  // The challenges' clocks and scores.
  HUDKelvoFETimeLeft* GetFETimeLeft() const;
  HUDKelvoTCTimer* GetTCTimer() const;
  HUDKelvoSCScore* GetSCScore() const;
  HUDKelvoGCCurrentScore* GetGCCurrentScore() const;
  // The tutorial window, the warnings and offers, the hill and the wind.
  HUDKelvoTutorial* GetTutorial() const;
  HUDKelvoWrongWay* GetWrongWay() const;
  HUDKelvoStuntWarningInfo* GetStuntWarningInfo() const;
  HUDKelvoOutOfTrack* GetOutOfTrack() const;
  HUDKelvoRespawn* GetKelvoRespawn() const;
  HUDKelvoSkip* GetSkip() const;
  HUDKelvoHangoverObstacle* GetHangoverObstacle() const;
  HUDKelvoHillIndicator* GetKelvoHillIndicator() const;
  HUDKelvoWindIndicator* GetWindIndicator() const;

  // The race's opening panel, the mud, the developer consoles and the
  // network and motion-controller boxes.
  HUDIntroCutScene* GetIntroCutScene() const;
  HUDOffroadDirt* GetOffroadDirt() const;
  HUDOffroadAIDebugConsole* GetAIDebugConsole() const;
  HUDOffroadCarDebugConsole* GetCarDebugConsole() const;
  void UpdateCarDebugConsole();
  void ShowMPLDebugInfo(std::string line1, std::string line2, std::string line3);
  HUDNetMessages* GetNetMessages() const;
  HUDKinectDebug* GetKinectDebug() const;
  // The pop-ups, the respawn black screen and the online-race offer.
  HUDKelvoAchievement* GetAchievement() const;
  HUDKelvoMusic* GetMusic() const;
  HUDKelvoLanding* GetLanding() const;
  HUDKelvoBlackScreen* GetBlackScreen() const;
  HUDKelvoMpFromSp* GetMpFromSp() const;
  HUDKelvoDetonator* GetDetonator() const;
  HUDKelvoBombSkip* GetBombSkip() const;
  HUDKelvoFRScore* GetFRScore() const;
  HUDKelvoFRToLead* GetFRToLead() const;
  HUDKelvoFlagCountdown* GetFlagCountdown() const;
  HUDKelvoFlagCarrierPoints* GetFlagCarrierPoints() const;
  // The pointer at the next target, and the small indicators.
  HUDArenaPointer* GetArenaPointer() const;
  HUDEvoIndicator* GetEvoIndicator() const;
  // The same entry as GetEvoIndicator.
  HUDEvoIndicator* GetEvoIndicator2() const;
  HUDArenaBadgeInfo* GetArenaBadgeInfo() const;
  HUDCheckpoint* GetCheckpoint() const;
  HUDKelvoBoostInfo* GetBoostInfo() const;
  HUDKelvoBreakSteering* GetBreakSteering() const;

  // The race's per-frame fills of its widgets.
  // The boost gauge, then the power-play meter.
  void UpdateBoost();
  void UpdateSpeedometer();
  void UpdateRank(bool reset);
  // The replay's playback time while a replay plays back, else the race clock.
  void UpdateDragTimer();
  void UpdateHillIndicator();
  void UpdateWindIndicator();

 protected:
  CRTTI* GetEntryClass(int index) const override;
};
