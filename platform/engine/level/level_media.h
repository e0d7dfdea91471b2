#pragma once
// The media side of a level: activation, the level's sounds and streams,
// movies, the sky's sun, and the level's UI screens and packs. ILevel takes
// these from this base. The headless stand-in draws and plays nothing; it
// keeps the state a renderer, mixer and UI manager would and writes each
// request to the host-call log, so tests can ask what the game did.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CWVPARSE_KEYWORD;
class ISGChunk;
class IUIElement;

// A UI element with a place, a size and children it owns. A screen is the
// root element of a loaded UI screen.
class CUIElement {
 public:
  CUIElement(std::string name, bool isScreen) : name_(std::move(name)), screen_(isScreen) {}
  CUIElement(const CUIElement&) = delete;
  CUIElement& operator=(const CUIElement&) = delete;

  const std::string& GetName() const { return name_; }
  bool IsScreen() const { return screen_; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  vec3 GetPosition() const { return position_; }
  void SetPosition(const vec3& position) { position_ = position; }
  vec3 GetSize() const { return size_; }
  void SetSize(const vec3& size) { size_ = size; }

  int GetChildCount() const { return static_cast<int>(children_.size()); }
  CUIElement* GetChild(int index) const;
  CUIElement* AttachChild(std::unique_ptr<CUIElement> child);
  // The child leaves this element; null outside the range.
  std::unique_ptr<CUIElement> DetachChild(int index);

  // Engine UI elements shown on this element (labels and the like). They
  // stay the object manager's: one deleted meanwhile simply drops out.
  void AttachElement(const IUIElement* element);
  std::vector<IUIElement*> GetAttachedElements() const;

 private:
  std::vector<int> attachedIds_;
  std::string name_;
  bool screen_;
  bool visible_ = true;
  vec3 position_;
  vec3 size_;
  std::vector<std::unique_ptr<CUIElement>> children_;
};

class CLevelMedia {
 public:
  CLevelMedia();
  CLevelMedia(const CLevelMedia&) = delete;
  CLevelMedia& operator=(const CLevelMedia&) = delete;
  virtual ~CLevelMedia();

  // Activation by the game; a change of state calls OnActivate or OnDeactivate.
  void Activate(bool active);
  bool IsActive() const { return active_; }
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

  // Sounds and streams of the level.
  void MuteLevelSounds();
  void MuteLevelStreams();
  void PauseLevelSounds();
  void PauseLevelStreams();
  void UnMuteLevelSounds();
  void UnMuteLevelStreams();
  void UnPauseLevelSounds();
  void UnPauseLevelStreams();
  bool AreLevelSoundsMuted() const { return soundsMuted_; }
  bool AreLevelStreamsMuted() const { return streamsMuted_; }
  bool AreLevelSoundsPaused() const { return soundsPaused_; }
  bool AreLevelStreamsPaused() const { return streamsPaused_; }
  // The listener follows the view while it is active.
  void ListenerOnViewActive(int view, bool follow);
  int GetListenerView() const { return listenerView_; }

  // Movies of the level, shown in one view (level_movies.cpp). Each play
  // answers a handle (0: a movie without a name, which does not play). A
  // movie that does not loop ends by itself once its stretch of the level
  // clock has gone by: from the start time to the end time (to its length
  // when the end time is not past the start), at the speed given. The
  // object handed in hears OnStartMovie and OnEndMovie, the level
  // OnMovieStarted and OnMovieEnded.
  void MovieSetView(int view) { movieView_ = view; }
  int GetMovieView() const { return movieView_; }
  int MoviePlay(const char* name, bool loop, bool useLevelTrack, void* movie, float startTime, float endTime,
                float speed, bool isIntro);
  // The handle of a playing movie of the name, 0 when none plays.
  int MovieFind(const char* name) const;
  // Ends one movie; its end is reported before this returns. `toEnd` would
  // run the movie's animation to its last frame, which the stand-in lacks.
  void MovieStop(int handle, bool toEnd);
  void MovieStopAll(bool flag);
  bool MovieIsPlaying() const { return !movies_.empty(); }
  // The name of the movie started last of those playing ("" when none plays).
  const std::string& GetPlayingMovie() const;
  // The playing movies into a save, and back: each goes on from where it was,
  // without a second start report.
  void MovieSaveState(ISGChunk* chunk) const;
  bool MovieLoadState(ISGChunk* chunk);
  // A level file describes its movies: movie("Film07", length) with a
  // model("name") line for each object the movie animates.
  struct SMovieDescription {
    std::string name;
    float length = 0.0f;
    std::vector<std::string> models;
  };
  bool ReadMovieKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);
  // Null for a movie the level file does not describe.
  const SMovieDescription* FindMovieDescription(const char* name) const;
  // Ends the movies whose stretch is over; the frame loop calls it while one plays.
  void UpdateMovies();
  // The renderer's shadow-map settings, which cut-scenes may force.
  float HSMGetFirstRadius() const { return hsmRadius_; }
  float HSMGetRadiusMul() const { return hsmRadiusMul_; }
  void HSMSetParams(float radius, float radiusMul);
  // The level clock in whole milliseconds.
  uint32_t GetAbsoluteTickCount() const;
  // Moves a movie of the level to a world transform; the second name is the
  // movie's node the transform applies to (empty: the whole movie). The
  // stand-in keeps the last placement of each movie; a movie without a name
  // is not placed.
  struct MoviePlacement {
    std::string movie;
    std::string node;
    mtx43 xform;
  };
  void SetMovieNewXform(const char* name, const mtx43& xform, const char* node);
  const std::vector<MoviePlacement>& GetMoviePlacements() const { return moviePlacements_; }

  // The sky's sun; the shadow direction is the renderer's.
  vec3 SkyGetSunDir() const { return sunDir_; }
  void SkySetSunDir(const vec3& direction) { sunDir_ = direction; }
  void SkySetSunShadowDir(const vec3& direction);
  vec3 SkyGetSunShadowDir() const { return sunShadowDir_; }
  // The sun's colour (the engine variable "vSunColor").
  vec4 GetSunColor() const { return sunColor_; }
  void SetSunColor(const vec4& color) { sunColor_ = color; }
  void SkyExcludeFromRaytrace(bool exclude) { skyExcluded_ = exclude; }
  bool IsSkyExcludedFromRaytrace() const { return skyExcluded_; }

  // UI manager, screens and packs.
  void InitUIManager();
  bool IsUIManagerInitialised() const { return uiManagerInitialised_; }
  void SetRenderFlag(bool on) { renderFlag_ = on; }
  bool GetRenderFlag() const { return renderFlag_; }
  void SaveUIPacks();
  // The screen's id (registration order from 0); a second registration of a
  // name answers the first id.
  int RegisterUIScreen(const char* layoutPath, int priority, const char* className, const char* name, int pack);
  // Builds the screen's root element; false for an unknown id.
  bool LoadUIScreen(int screen);
  // The loaded screen's root element, null when not loaded.
  CUIElement* GetUIScreen(int screen) const;
  void HideUIScreen(int screen);
  void UnloadUIScreens();
  void UnloadUISkins();
  void LoadUIPack(int pack);
  void UnloadUIPack(int pack);
  const std::vector<int>& GetLoadedUIPacks() const { return loadedPacks_; }
  void AddUINamedFrameName(const char* name);
  const std::vector<std::string>& GetUINamedFrameNames() const { return namedFrameNames_; }

  // The elements a loaded screen's layout file built (ui_layout.h), under a
  // root named after the screen; null when not loaded. The layout file is a
  // screen's first argument at registration; a missing file builds a root
  // without children.
  IUIElement* GetUIScreenRoot(int screen) const;
  // A pack id by name (registration order from 0; a name again answers its id).
  int RegisterUIPack(const char* name);
  // UI textures by name. The definitions file names textures to load; a file
  // that does not exist loads nothing (false). A texture file that does not
  // exist is not loaded (false).
  bool LoadUITextures(const char* definitionsFile);
  bool LoadUITexture(const char* name, const char* file, int width, int height);
  void UnloadUITexture(const char* name);
  bool IsUITextureLoaded(const char* name) const;
  const std::vector<std::string>& GetUITextureDefinitions() const { return textureDefinitions_; }
  // The sprite layer's clear colour and whether it clears the screen.
  void SpriteClearColor(float r, float g, float b, float a) { spriteClearColor_ = vec4(r, g, b, a); }
  vec4 GetSpriteClearColor() const { return spriteClearColor_; }
  void SpriteClearScreen(bool clear) { spriteClearScreen_ = clear; }
  bool GetSpriteClearScreen() const { return spriteClearScreen_; }
  // The level timer runs from the first start.
  void TimerStart();
  bool IsTimerStarted() const { return timerStarted_; }
  // The level's own clock. It follows the engine clock (scaled by the
  // timer's speed-up) and stands still while the timer is stopped or frozen;
  // calls that the level's objects schedule run on it.
  double GetLevelTime() const;
  void TimerStop();
  bool IsTimerStopped() const { return timerStopped_; }
  // The clock as a save left it (engine_state_save.cpp): it reads the time
  // given from the engine's time now on, at its own speed, or stands.
  double GetLevelClockScale() const { return clockScale_; }
  void RestoreLevelClock(double levelTime, double scale, bool stopped);
  // The clock's two bases to the bit, for a save that must go on exactly.
  struct SClockBases {
    double level = 0.0;
    double engine = 0.0;
  };
  SClockBases GetLevelClockBases() const { return {levelTimeBase_, engineTimeBase_}; }
  void SetLevelClockBases(const SClockBases& bases) {
    levelTimeBase_ = bases.level;
    engineTimeBase_ = bases.engine;
  }

  // Sound categories of the level, paused by name.
  void PauseSoundCategory(const char* name);
  void UnPauseSoundCategory(const char* name);
  bool IsSoundCategoryPaused(const char* name) const;
  void MuteAllSounds();
  void UnMuteAllSounds();
  bool AreAllSoundsMuted() const { return allSoundsMuted_; }

  // Level-track movies: their length (the stand-in's default unless a test
  // sets one by name), whether level logic runs meanwhile and whether the
  // views come back when they end.
  float MovieGetLength(const char* name) const;
  static void SetMovieLengthDirect(const char* name, float seconds);
  void MovieEnableLevelLogic(bool enable);
  bool IsMovieLevelLogicEnabled() const { return movieLevelLogic_; }
  void MovieRestoreViews(bool restore);
  bool GetMovieRestoreViews() const { return movieRestoreViews_; }
  // The engine tells the level when a movie it plays starts and ends, and
  // when the movie view of a level-track movie begins and ends.
  virtual void OnMovieStarted(void* movie) { (void)movie; }
  virtual void OnMovieEnded(void* movie) { (void)movie; }
  virtual void OnMovieViewChange(bool ending) { (void)ending; }
  void Deactivate() { Activate(false); }

  // Physics and state of the level.
  void InitODE();
  void NativeUpdateState();
  bool LoadObjectsSelection(const char* name);
  void PushGrass();
  // Bends the grass of a layer away from a sphere (x, y, z, radius); the
  // stand-in draws no grass and keeps the last push and a count.
  void PushGrass(int layer, const vec4& sphere) {
    lastGrassPush_ = sphere;
    lastGrassLayer_ = layer;
    ++grassPushes_;
  }
  const vec4& GetLastGrassPush() const { return lastGrassPush_; }
  int GetLastGrassLayer() const { return lastGrassLayer_; }
  int GetGrassPushCount() const { return grassPushes_; }

 private:
  vec4 lastGrassPush_;
  int lastGrassLayer_ = -1;
  int grassPushes_ = 0;
  struct SScreen {
    std::string name;
    std::string layoutPath;
    std::string className;
    int priority = 0;
    int pack = -1;
    std::unique_ptr<CUIElement> root;
    int elementRootId = 0;  // by id: a reset of the engine may delete the elements first
  };
  void UnloadUIScreenElements(SScreen& screen);
  void RebaseLevelClock();

 protected:
  // The speed-up and freezing that ILevel keeps scale this clock.
  void SetLevelClockScale(double scale);

 private:

  bool active_ = true;
  bool soundsMuted_ = false;
  bool streamsMuted_ = false;
  bool soundsPaused_ = false;
  bool streamsPaused_ = false;
  int listenerView_ = -1;
  int movieView_ = -1;
  struct SPlayingMovie {
    int handle = 0;
    std::string name;
    bool loop = false;
    bool levelTrack = false;
    void* movie = nullptr;
    int movieId = 0;  // the object by id: one deleted meanwhile hears nothing
    double endTime = 0.0;  // on the level clock
  };
  void EndMovie(size_t index);
  void ReportMovieStart(const SPlayingMovie& playing);
  void WatchMovies(bool watch);
  std::vector<SPlayingMovie> movies_;
  std::vector<SMovieDescription> movieDescriptions_;
  int nextMovieHandle_ = 1;
  int movieHook_ = 0;
  float hsmRadius_ = 250.0f;
  float hsmRadiusMul_ = 4.0f;
  std::vector<MoviePlacement> moviePlacements_;
  vec3 sunDir_{0.0f, 1.0f, 0.0f};
  vec3 sunShadowDir_{0.0f, 1.0f, 0.0f};
  bool skyExcluded_ = false;
  vec4 sunColor_{1.0f, 1.0f, 1.0f, 1.0f};
  bool uiManagerInitialised_ = false;
  bool renderFlag_ = false;
  std::vector<SScreen> screens_;
  std::vector<int> loadedPacks_;
  std::vector<std::string> namedFrameNames_;
  std::vector<std::string> uiPacks_;
  std::vector<std::string> textureDefinitions_;
  std::vector<std::string> uiTextures_;
  vec4 spriteClearColor_{0.0f, 0.0f, 0.0f, 1.0f};
  bool spriteClearScreen_ = false;
  bool timerStarted_ = false;
  // Level time = base + (engine time - engine base) * rate; rebased at every
  // change of rate, so it never jumps.
  double levelTimeBase_ = 0.0;
  double engineTimeBase_ = 0.0;
  double clockScale_ = 1.0;
  bool timerStopped_ = false;
  std::vector<std::string> pausedCategories_;
  bool allSoundsMuted_ = false;
  bool movieLevelLogic_ = true;
  bool movieRestoreViews_ = false;
};

#pragma GCC visibility pop
