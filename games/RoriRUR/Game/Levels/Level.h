#pragma once
// The base of every level module: playable levels, menu modules and the
// always-on module. It joins the engine's level with the library's object
// base and owns what every module shares: camera defaults, wind and ambient
// values, the process-wide debug renderer, sound muting on deactivation, the
// three pairs of volume factors, the UI start-up with its "UIScreenPackage"
// screen, the movie view and the developer's free-camera tools.

#include <cstdint>
#include <list>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Levels/RandomImageTables.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/level.h"

class Level : public ILevel, public GameObject {
 public:
  static constexpr int kClassId = 0x20004;
  static constexpr int kSaveChunkId = 125;
  // Engine sound channels and the factor pair that drives each.
  static constexpr int kChannelCount = 5;
  // Developer input of the free-camera tools.
  static constexpr int kGrabMouseButton = 61440;
  static constexpr int kShootMouseButton = 61441;
  static constexpr int kGrabJoyAxis = 2;
  static constexpr int kShootJoyAxis = 5;
  static constexpr float kJoyAxisThreshold = 0.8f;

  static CRTTIGameScript<Level> s_RTTI;
  static void RegisterFields();

  Level();
  ~Level() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // ILevel.
  void OnActivate() override;
  void OnDeactivate() override;

  // Own operations.
  virtual IGSObject* GetFireLightManager() const;
  virtual void SetFireLightManager(IGSObject* manager);
  virtual void OnObjectUsed(IGSObject* object, IGSObject* user) { (void)object, (void)user; }
  virtual void AddMovieView();
  virtual void RemoveMovieView();
  virtual void OnMovieViewBegin() {}
  virtual void OnMovieViewEnd() {}
  // Run as each subtitle-enabled movie starts, and as the last one running ends.
  virtual void OnSubtitlesBegin() {}
  virtual void OnSubtitlesEnd() {}
  virtual void SetMovieViewEnabled(bool enabled) { movieViewEnabled = enabled; }
  virtual void SetDefaultFontName(const char* name) { defaultFontName = name ? name : ""; }
  // The HUD element the level's subtitle lines are shown in.
  virtual void SetSubtitleElementName(const char* name) { subtitleElementName = name ? name : ""; }
  const char* GetSubtitleElementName() const { return subtitleElementName.c_str(); }
  // The view the level is played in; -1 for a level that has none.
  virtual int GetMainViewId() const { return -1; }
  virtual void OnMovieStart(IGSObject* movie);
  virtual void OnMovieEnd(IGSObject* movie);
  virtual void SetStoredId(int ignored, int id) { (void)ignored, storedId = id; }
  // Plays a level-script movie with the settings it carries in its fields;
  // answers the engine's handle (0: nothing plays yet).
  virtual int PlayMovie(IGSObject* movie);
  // The engine's name of the object's movie: a Movie names its film, any
  // other object plays the movie of its own name.
  static qrv::string GetMovieNameOf(const IGSObject* movie);
  virtual void StopAllMovies() { MovieStopAll(false); }
  virtual bool LoadLevelObjectsSelection(const char* name) { return LoadObjectsSelection(name); }
  virtual void UpdateSunShadowDirection();
  virtual void RegisterActor(IGSObject* actor) { (void)actor; }
  virtual void UnregisterActor(IGSObject* actor) { (void)actor; }
  virtual bool CanUseFreeCameraTools() const;
  virtual bool FreeCameraShoot();
  virtual void FreeCameraGrab();
  virtual void FreeCameraRelease();
  // The free camera without a laser pointer gets one for this level in
  // place of the tools' first pick; the level takes it away when it goes.
  bool AskFreeCameraForLaser();
  void DropFreeCameraLaser();
  virtual void ShowDebugMessage(const char* text) { (void)text; }
  virtual vec3 GetViewPosition() const;
  // Where the level's sounds are heard from: nowhere (the origin) in a
  // plain level; the action framework's modules follow their camera.
  virtual vec3 GetSoundListenerPosition() const { return vec3(); }
  virtual vec3 GetViewDirection() const;
  virtual void InitUI();
  virtual void RegisterUiElements() {}
  virtual void LoadStartUI();
  virtual void OnUIPackLoading() {}
  virtual void LoadStartUIPack();
  virtual void UnloadUI();
  // After the start pack and screen loaded: keeps the start screen as the
  // level's screen package and hides it; modules bind their screens here.
  virtual void BindUIScreens();
  virtual void OnUIUnloaded() {}
  virtual void OnUIScreenPackageTaken() {}
  virtual void ReloadUI();
  virtual void LoadUIPackAndNotify(int pack);
  virtual void UnloadUIPackAndNotify(int pack);
  virtual void OnBeforeUIPackLoad(int pack) { (void)pack; }
  virtual void OnAfterUIPackUnload(int pack) { (void)pack; }
  virtual int GetStartUIPack() const { return 0; }
  virtual qrv::string GetCommonPackName() const;
  virtual void UpdateScreenSize();
  virtual void OnChangeResolution() { ReloadUI(); }
  // The script volumes of effects, speech and music: each its level factor.
  void SetSoundsVolume(float volume) { SetLevelFactor1(volume); }
  void SetSpeechVolume(float volume) { SetLevelFactor2(volume); }
  void SetMusicVolume(float volume) { SetLevelFactor3(volume); }
  virtual float GetLevelFactor1() const;
  virtual void SetLevelFactor1(float value);
  virtual float GetLevelFactor2() const;
  virtual void SetLevelFactor2(float value);
  virtual float GetLevelFactor3() const;
  virtual void SetLevelFactor3(float value);
  virtual float GetVolumeFactor1() const;
  virtual void SetVolumeFactor1(float value);
  virtual float GetVolumeFactor2() const;
  virtual void SetVolumeFactor2(float value);
  virtual float GetVolumeFactor3() const;
  virtual void SetVolumeFactor3(float value);
  virtual void SetVolumeFactor3Again(float value) { SetVolumeFactor3(value); }
  virtual void ApplyVolumeFactors();
  virtual void ApplyBaseVolumes();
  virtual void ResetLevelFactors();
  virtual IGSObject* GetAnimObserver() const { return nullptr; }
  virtual void PushGrassDefault() { PushGrass(); }

  // Script method "MuteLevelSoundsAndStreams".
  void MuteLevelSoundsAndStreams();

  // GameObject part.
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  // Carries a held object along with the free camera.
  void OnPostUpdate() override;
  bool OnInputMouseButton(int button, bool pressed) override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  void OnGuardedObjectDestroy(IGSObject* object) override;

  // ISaveGame, chunk 125 around GameObject's.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // The process-wide debug renderer, or null; it outlives single levels.
  static IGSObject* GetDebugRenderer();
  // The debug renderer's unit installs how it is refreshed after a load.
  using DebugRendererRefresh = void (*)(IGSObject* renderer);
  static void SetDebugRendererRefresh(DebugRendererRefresh refresh);

  // The level's time-and-weather controller; null for a level without a
  // time-and-weather script.
  class CTimeAndWeatherController* GetTimeAndWeatherController() const;

  // Read by tests and by the level modules.
  int GetStoredId() const { return storedId; }
  int GetMovieViewId() const { return movieView; }
  IGSObject* GetHeldObject() const;
  float GetHoldDistance() const { return holdDistance; }
  IUIScreen* GetUIScreenPackageElement() const { return uiScreenPackage; }
  void SetUIScreenPackageElement(IUIScreen* package) { uiScreenPackage = package; }
  float GetStoredScreenWidth() const { return screenWidth; }
  float GetStoredScreenHeight() const { return screenHeight; }
  void SetStartScreen(int screen) { startScreen = screen; }
  // Shared by every random image of the level's screens.
  RandomImageTables& GetRandomImageTables() { return randomImageTables; }

  vec3 m_vWindDir{1.0f, 0.0f, 0.0f};
  float m_fWindPower = 1.0f;
  float m_fWindChangeFactor = 1.0f;
  vec3 vSimulationExtents{40000.0f, 100000.0f, 40000.0f};
  float fIndoorAmbientR = 0.5f;
  float fIndoorAmbientG = 0.5f;
  float fIndoorAmbientB = 0.5f;
  float m_CameraFov = 46.8f;
  float m_CameraNear = 5.0f;
  float m_CameraFar = 40000.0f;
  bool silenceSoundsOnDeactivation = true;
  bool resumeSoundsOnActivation = true;
  bool createFireLightManager = false;
  bool movieViewEnabled = true;
  qrv::string defaultFontName = "MSSansSerif10";
  qrv::string subtitleElementName;
  bool movieWasPlaying = false;
  qrv::string m_DayTimeAndWeatherScript;
  float m_InitialTime = 0.33f;
  float m_InitialWeather = 0.0f;
  bool freeCameraToolsEnabled = true;
  float shotDamage = 100.0f;
  float toolReach = 10000.0f;
  bool volumeFactorsEnabled = true;

 protected:
  // Values only the level-module subclasses give a meaning.
  float moduleValueA = 20.0f;
  int moduleWordA = 0;
  float moduleValueB = 30.0f;
  int moduleWordB = 0;
  float moduleValueC = 50.0f;
  int moduleWordC = 0;
  int moduleCount = 20;
  int moduleWordD = 0;
  int moduleInt = 0;
  float moduleFactor = 0.4f;
  float moduleRange = 100.0f;
  bool moduleFlag = true;
  float moduleScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::list<IGSObject*> moduleList;
  std::vector<IGSObject*> moduleVector;
  uint8_t moduleBlock[1024] = {};

 private:
  // The kind-2 trace from the view that both tools use; false without a hit.
  bool TraceFromView(SCollision& hit, vec3& end);
  void DeleteFireLightManager();
  void CreateTimeAndWeather();
  // Makes the controller's interpolation set from the level's script again.
  void CreateTimeAndWeatherSet();
  void DeleteTimeAndWeather();

  // Kept by address while the guarded pair holds: a load may give its id to
  // another object and move it to a new one.
  IGSObject* fireLightManager = nullptr;
  int timeAndWeatherId = 0;
  int movieView = 0;
  int storedId = -1;
  int heldObjectId = 0;
  float holdDistance = 0.0f;
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  int startScreen = -1;
  IUIScreen* uiScreenPackage = nullptr;
  RandomImageTables randomImageTables;
};

extern const CRTTIVoidMethod g_LevelMuteLevelSoundsAndStreamsMethod;

// Attaches the level's "UIScreenPackage" screen, creating it on first use.
IUIScreen* GetUIScreenPackage(Level* level);
float GetDayLightAmount();
void RegisterUINamedFrames(ILevel* level);
