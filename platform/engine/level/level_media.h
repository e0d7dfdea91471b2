#pragma once
// The media side of a level: activation, the level's sounds and streams,
// movies, the sky's sun, and the level's UI screens and packs. ILevel takes
// these from this base. The headless stand-in draws and plays nothing; it
// keeps the state a renderer, mixer and UI manager would and writes each
// request to the host-call log, so tests can ask what the game did.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
// Screens come back complete: callers show, hide and search them directly.
#include "platform/engine/ui/ui_classes.h"

#pragma GCC visibility push(default)

class CUIScreens;
class CWVPARSE_KEYWORD;
class ISGChunk;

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
  // What the level's music and emitters ask before they start anything.
  bool IsSoundMuted() const { return soundsMuted_; }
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
  // A model the film carries in a straight line over its length:
  // `carry("Wagon", [from], [to])` in the film's description.
  struct SMovieCarry {
    std::string model;
    vec3 from;
    vec3 to;
  };
  struct SMovieDescription {
    std::string name;
    float length = 0.0f;
    std::vector<std::string> models;
    std::vector<SMovieCarry> carries;
  };
  bool ReadMovieKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);
  // The names of the models any described film carries.
  std::vector<std::string> CarriedMovieModels() const;
  // Null for a movie the level file does not describe.
  const SMovieDescription* FindMovieDescription(const char* name) const;
  // Ends the movies whose stretch is over; the frame loop calls it while one plays.
  void UpdateMovies();
  // The renderer's shadow-map settings, which cut-scenes may force.
  float HSMGetFirstRadius() const { return hsmRadius_; }
  float HSMGetRadiusMul() const { return hsmRadiusMul_; }
  void HSMSetParams(float radius, float radiusMul);
  // The engine clock in milliseconds, to the nearest (24 frames of 1/60 s
  // read 400, not 399); it runs on while the level's timer is stopped, so
  // menus over a paused level keep their timing.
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
  // Speech a level prepares as it loads, by file name (kept only, headless).
  void LoadSpeechData(const char* speechFile) {
    if (speechFile && *speechFile) levelSpeech_.insert(speechFile);
  }
  bool HasSpeechData(const char* speechFile) const { return speechFile && levelSpeech_.count(speechFile) != 0; }
  void SkyExcludeFromRaytrace(bool exclude) { skyExcluded_ = exclude; }
  bool IsSkyExcludedFromRaytrace() const { return skyExcluded_; }

  // UI manager, screens and packs.
  void InitUIManager();
  bool IsUIManagerInitialised() const { return uiManagerInitialised_; }
  void SetRenderFlag(bool on) { renderFlag_ = on; }
  bool GetRenderFlag() const { return renderFlag_; }
  void SaveUIPacks();
  // The level's screens (ui_screens.h). Every registration is a new screen
  // id, from 0; the last argument is reserved (-1).
  int RegisterUIScreen(const char* layoutPath, int layer, int pack, const char* scriptName, int reserved);
  // Builds the screen from its layout, hidden until shown; false for an unknown id.
  bool LoadUIScreen(int screen);
  void UnloadUIScreen(int screen);
  // Appends the textures the screen's elements show (each once, not those
  // already listed); a screen not loaded adds nothing.
  void GatherUIResourcesUsedByScreen(int screen, std::vector<std::string>& resources) const;
  // The same for every loaded screen registered with the pack.
  void GatherUIResourcesUsedByPack(int pack, std::vector<std::string>& resources) const;
  // A texture a widget names for the level's UI to load with its screens
  // (each once); the widget need not show it yet.
  void AddUIResourceTextureId(const char* texture);
  const std::vector<std::string>& GetUIResourceTextures() const { return uiResourceTextures_; }
  // The level's UI fonts, in the order its file lists them
  // (uifont("Tahoma 16"), each name once, at most 64): what the font test
  // scene steps through. GetUIFontId answers "" outside the list.
  bool ReadUIFontKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);
  int GetUIFontsCnt() const { return static_cast<int>(uiFonts_.size()); }
  const char* GetUIFontId(int index) const;
  void UnloadUIScreens();
  // The loaded screen, null when not loaded; forced, it loads first.
  IUIScreen* GetUIScreen(int screen, bool force = false) const;
  // Loads the screen when it must and runs its Show with the data, which
  // only the screen reads.
  void ShowUIScreen(int screen, void* data);
  // At once, whatever exit the screen would play: the screen hears OnHide
  // and OnScreenHidden, the level OnUIScreenHidden.
  void HideUIScreen(int screen);
  // The visible screens of the layer; -1 every layer.
  void HideAllUIScreens(int layer = -1);
  bool IsUIScreenVisible(int screen) const;
  std::vector<int> GetVisibleUIScreens() const;
  void GetVisibleUIScreens(std::vector<int>& list, int layer = -1) const;
  // Where the level's screens stand against other levels' (higher is on
  // top, and takes keys first): game levels 0, the menu 10, the dashboard
  // 20, background loading 30, fades 40.
  // Where the level's UI draws its mouse cursor; each level keeps its own
  // (a module that takes the cursor over takes its position too).
  vec3 GetUICursorPos() const { return uiCursorPos_; }
  void SetUICursorPos(const vec3& position) { uiCursorPos_ = position; }
  void SetUIOrder(int order) { uiOrder_ = order; }
  int GetUIOrder() const { return uiOrder_; }
  // Off, the level's screens take no keys, pad buttons or mouse presses:
  // the UI passes them by as if they were not shown.
  void EnableInputs(bool on) { inputsEnabled_ = on; }
  bool AreInputsEnabled() const { return inputsEnabled_; }
  // The screen a SetFocus (true) made the level's focused one; null when none.
  void SetFocusedUIScreen(IUIScreen* screen);
  IUIScreen* GetFocusedUIScreen() const;
  virtual void OnUIScreenShown(int screen) { (void)screen; }
  virtual void OnUIScreenHidden(int screen) { (void)screen; }
  // By script name, else by the layout's file name without folder and
  // extension; -1 when no screen answers.
  int GetUIScreenIdByScriptName(const char* name) const;
  // Skin files by name; loading one adds its templates for the layouts
  // loaded afterwards.
  void RegisterUISkin(const char* name, const char* path);
  // By a registered name, else by the skin file's path.
  bool LoadUISkin(const char* name);
  void UnloadUISkins();
  void LoadUIPack(int pack);
  void UnloadUIPack(int pack);
  const std::vector<int>& GetLoadedUIPacks() const { return loadedPacks_; }
  // Numbers the name in the engine's named-frame table (ui_timeline.h).
  void AddUINamedFrameName(const char* name);

  // A pack id by name (registration order from 0; a name again answers its id).
  int RegisterUIPack(const char* name);
  // UI textures by name. The definitions file names textures to load; a file
  // that does not exist loads nothing (false). A texture file that does not
  // exist is not loaded (false).
  bool LoadUITextures(const char* definitionsFile);
  bool LoadUITexture(const char* name, const char* file, int width, int height);
  // The same with the part of the file that becomes the texture (source
  // corner and size), where it lands and the engine's last flag; headless
  // only the texture's name and size count.
  bool LoadUITexture(const char* name, const char* file, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, int targetX, int targetY, bool flag);
  void UnloadUITexture(const char* name);
  bool IsUITextureLoaded(const char* name) const;
  const std::vector<std::string>& GetUITextureDefinitions() const { return textureDefinitions_; }
  // A UI texture kept loaded for screens still to open, counted per name: it
  // goes when every precache of it has been released.
  void PrecacheUITexture(const char* name);
  void ReleasePrecachedUITexture(const char* name);
  // Every precache let go at once, whoever made it.
  void ClearPrecachedUITextures();
  int GetUITexturePrecacheCount(const char* name) const;
  // The sprite layer's clear colour and whether it clears the screen.
  void SpriteClearColor(float r, float g, float b, float a) { spriteClearColor_ = vec4(r, g, b, a); }
  vec4 GetSpriteClearColor() const { return spriteClearColor_; }
  void SpriteClearScreen(bool clear) { spriteClearScreen_ = clear; }
  bool GetSpriteClearScreen() const { return spriteClearScreen_; }
  // The level timer runs from the first start.
  void TimerStart();
  // A limited timer takes at most one frame's step after a long block (a
  // load); the stand-in's frames are of fixed length, so it is only kept.
  void TimerSetLimitDelta(bool limit) { timerLimitDelta_ = limit; }
  bool IsTimerDeltaLimited() const { return timerLimitDelta_; }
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
  std::set<std::string> levelSpeech_;
  vec4 lastGrassPush_;
  int lastGrassLayer_ = -1;
  int grassPushes_ = 0;
  CUIScreens& UIScreens() const;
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
    bool holdsLogic = false;  // played with the level's logic switched off
  };
  // While a film holds the level's logic the clock stands still; the films
  // go on by the frame's step.
  void HoldLogic(bool hold);
  void RunHeldFrame();
  static bool ReadMovieHolds(ISGChunk* chunk, std::vector<SPlayingMovie>& loaded);
  bool holdingLogic_ = false;
  void EndMovie(size_t index);
  // Puts the film's carried models where its clock has them (0 to 1 of its length).
  void CarryModels(const SPlayingMovie& playing, double now) const;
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
  int uiOrder_ = 0;
  vec3 uiCursorPos_{0.0f, 0.0f, 0.0f};
  std::vector<std::string> uiResourceTextures_;
  std::vector<std::string> uiFonts_;
  bool inputsEnabled_ = true;
  int focusedScreenId_ = 0;  // by object id: a screen deleted since reads as none
  bool renderFlag_ = false;
  mutable std::unique_ptr<CUIScreens> uiScreens_;
  std::vector<int> loadedPacks_;
  std::vector<std::string> uiPacks_;
  std::vector<std::string> textureDefinitions_;
  std::vector<std::string> uiTextures_;
  std::map<std::string, int> precachedUITextures_;
  vec4 spriteClearColor_{0.0f, 0.0f, 0.0f, 1.0f};
  bool spriteClearScreen_ = false;
  bool timerStarted_ = false;
  bool timerLimitDelta_ = false;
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
