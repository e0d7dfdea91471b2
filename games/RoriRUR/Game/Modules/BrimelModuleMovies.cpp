// Movies, screen fades and subtitles of the level module: the level state
// machine, the black fade screen and the movie background with its
// letterbox bars and subtitle lines.

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Campaign/LogsManager.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/utf8.h"

// Plays movies with fades around them and shows the black belts and subtitle lines on the movie
// background. For a movie with fades, PlayMovie sets the movie state, BeginMovie darkens the
// world, and the finished fade starts the movie. A delayed call later darkens the screen again,
// and that second black screen stops the movie. The fades advance only when UpdateFade is called,
// so the whole chain depends on it. m_MovieStartPending and m_MovieEnding tell the two black
// screens apart, and m_CurrentMovieId names the movie they concern.
#define BRIMEL_MOVIES_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_MOVIES_METHOD(g_BrimelModuleFadeOutMovieBeforeEndMethod, FadeOutMovieBeforeEnd);
#undef BRIMEL_MOVIES_METHOD

namespace {

// Shared by all module instances. It counts the subtitled movies now running, so that overlapping
// ones end the subtitles only once.
int g_SubtitleMovieCount = 0;
// The two fades pause the force feedback under different reasons, and each must resume it with the
// value it paused with.
constexpr uint32_t kFadeFromBlackReason = 8;
constexpr uint32_t kFadeToBlackReason = 4;
// The fade module's window kind that covers the running level.
constexpr int kFrontFadeWindow = 1;

// Reads a movie property by name. The fallback covers a null movie, a missing field and a field of
// another type, since the cast then fails; T must therefore match the declared type exactly.
template <typename T>
T MovieField(const IGSObject* movie, const char* name, T fallback) {
  if (!movie) return fallback;
  const auto* field = dynamic_cast<const CRTTIFieldTyped<T>*>(movie->GetRTTI()->FindField(name));
  return field ? field->GetValue(const_cast<IGSObject*>(movie)) : fallback;
}

// The start of a fade and its progress must both be read from this one clock. The time is kept as
// a double, as small differences are taken from it.
double FadeClock() { return engine::Tools().GetTime(); }

}  // namespace

int BrimelModule::GetSubtitleMovieCount() { return g_SubtitleMovieCount; }
void BrimelModule::ResetSubtitleMovieCount() { g_SubtitleMovieCount = 0; }

// Looks the movie up by ID each time instead of keeping a pointer; ID 0 means no movie. Callers
// have to expect null.
IGSObject* BrimelModule::GetCurrentMovie() const {
  return m_CurrentMovieId ? engine::ObjectManager().FindObjectByID(m_CurrentMovieId) : nullptr;
}

// ---- level state machine ------------------------------------------------------------

void BrimelModule::SetLevelState(const char* name) {
  // A null name becomes an empty string. A name that isn't listed below leaves the state as it is,
  // and the action of that state is run again.
  const std::string state = name ? name : "";
  if (state == "PrepareToMission") m_LevelState = kStatePrepareToMission;
  if (state == "FadeScene") m_LevelState = kStateFadeScene;
  if (state == "Idle") m_LevelState = kStateIdle;
  if (state == "MovieState") m_LevelState = kStateMovie;
  RunLevelStateAction();
}

// Only two of the states do something on entry; the others just change what later checks see.
void BrimelModule::RunLevelStateAction() {
  if (m_LevelState == kStatePrepareToMission) OpenDefaultInventoryMenu();
  if (m_LevelState == kStateMovie) BeginMovie();
}

// A level-track movie may wait for a fade: it then answers no handle yet,
// and the movie finds its handle by name when it starts.
int BrimelModule::PlayMovie(IGSObject* movie) {
  if (!movie) return 0;
  // Movies that don't use the level track go straight to the base class and never become the
  // current movie here, so they get no fades from this code.
  if (!MovieField<bool>(movie, "bUseLevelTrack", false)) return Level::PlayMovie(movie);
  // Has to be stored before the state changes, because BeginMovie finds its movie through this ID.
  m_CurrentMovieId = movie->GetID();
  // A single fade time other than 0 is enough to take the route through the state machine.
  const bool noFades = MovieField<float>(movie, "fWorldFadeIn", 0.0f) == 0.0f &&
                       MovieField<float>(movie, "fWorldFadeOut", 0.0f) == 0.0f &&
                       MovieField<float>(movie, "fMovieFadeIn", 0.0f) == 0.0f &&
                       MovieField<float>(movie, "fMovieFadeOut", 0.0f) == 0.0f;
  if (!noFades) {
    SetLevelState("MovieState");
    return 0;
  }
  PlayCurrentMovie();
  return MovieFind(GetMovieNameOf(movie).c_str());
}

void BrimelModule::BeginMovie() {
  IGSObject* movie = GetCurrentMovie();
  if (!movie) return;
  const float worldFadeOut = MovieField<float>(movie, "fWorldFadeOut", 0.0f);
  // With a time of 0.5 the world first darkens for half a second and the movie starts at black;
  // with 0 it starts in this same call.
  if (worldFadeOut > 0.0f) {
    m_MovieStartPending = true;
    FadeToBlackQuiet(worldFadeOut);
    return;
  }
  StartMovieWithFade();
}

// Called when a fade to black ends in the movie state. The first black screen starts the movie and
// the second stops it; any other passes without effect.
void BrimelModule::OnBlackScreenReached() {
  if (m_MovieStartPending) {
    m_MovieStartPending = false;
    StartMovieWithFade();
  } else if (m_MovieEnding) {
    MovieStopAll(false);
    m_MovieEnding = false;
  }
}

void BrimelModule::StartMovieWithFade() {
  IGSObject* movie = GetCurrentMovie();
  PlayCurrentMovie();
  const float length = MovieGetLength(GetMovieNameOf(movie).c_str());
  FadeFromBlack(MovieField<float>(movie, "fMovieFadeIn", 0.0f));
  const float fadeOut = MovieField<float>(movie, "fMovieFadeOut", 0.0f);
  if (fadeOut > 0.0f) {
    DisableCallMethod(&g_BrimelModuleFadeOutMovieBeforeEndMethod);
    // Timed so that the screen is black just as the movie ends: a movie of 10 seconds with a fade
    // of 1.5 starts to darken at 8.5. A call left over from an earlier movie is removed first.
    CallMethodIn(&g_BrimelModuleFadeOutMovieBeforeEndMethod, length - fadeOut);
  }
  m_MovieEnding = false;
}

void BrimelModule::PlayCurrentMovie() {
  IGSObject* movie = GetCurrentMovie();
  if (!movie) return;
  // A movie without the bBreakable field counts as not breakable.
  m_MovieNotBreakable = !MovieField<bool>(movie, "bBreakable", false);
  // Must be set before MoviePlay, since OnMovieStarted reads it to decide whether the movie counts
  // as subtitled.
  m_SubtitlesShown = !MovieField<bool>(movie, "bNoSubtitles", false);
  MovieEnableLevelLogic(!MovieField<bool>(movie, "bFreezeGame", false));
  MovieRestoreViews(true);
  MoviePlay(GetMovieNameOf(movie).c_str(), MovieField<bool>(movie, "m_Loop", false), MovieField<bool>(movie, "bUseLevelTrack", false),
            movie, MovieField<float>(movie, "fStartTime", 0.0f), MovieField<float>(movie, "fEndTime", 0.0f),
            MovieField<float>(movie, "fSpeed", 1.0f), MovieField<bool>(movie, "bIsIntroMovie", false));
}

void BrimelModule::FadeOutMovieBeforeEnd() {
  // From here on SkipMovie and StopMovie do nothing, and the next black screen stops the movie.
  m_MovieEnding = true;
  const float fadeOut = MovieField<float>(GetCurrentMovie(), "fMovieFadeOut", 0.0f);
  if (fadeOut > 0.0f) FadeToBlack(fadeOut);
}

void BrimelModule::SkipMovie() {
  IGSObject* movie = GetCurrentMovie();
  if (!MovieIsPlaying() || m_MovieEnding || !movie) return;
  // A skip takes the same way out as the natural end, only earlier. The scheduled fade is removed
  // so that it can't darken the screen a second time.
  if (m_LevelState == kStateMovie && MovieField<float>(movie, "fMovieFadeOut", 0.0f) > 0.0f) {
    DisableCallMethod(&g_BrimelModuleFadeOutMovieBeforeEndMethod);
    FadeOutMovieBeforeEnd();
    return;
  }
  MovieStopAll(false);
}

void BrimelModule::StopMovie() {
  // Stops at once without a fade, but leaves a movie alone that is already fading out.
  if (MovieIsPlaying() && !m_MovieEnding && GetCurrentMovie()) MovieStopAll(false);
}

void BrimelModule::OnMovieStarted(void* movie) {
  IGSObject* current = GetCurrentMovie();
  // The main view is switched off only for the module's own movie; subtitles, player and actors
  // are handled for other movies as well.
  if (current && movie == current) {
    if (m_MainView >= 0) DeactivateView(m_MainView);
    OnMovieStart(current);
  }
  if (m_SubtitlesShown) {
    ++g_SubtitleMovieCount;
    OnSubtitlesBegin();
  }
  SetPlayerHiddenForMovie(true);
  FreezeMovieActors(FindMovieObject(movie), true);
  if (auto* observer = dynamic_cast<IModuleMovieObserver*>(GetAnimObserver())) {
    observer->OnMovieStarted(FindMovieObject(movie));
  }
}

void BrimelModule::OnMovieEnded(void* movie) {
  IGSObject* current = GetCurrentMovie();
  // Pairs with OnMovieStarted: the main view comes back for the same movie that switched it off.
  if (current && movie == current) {
    OnMovieEnd(current);
    if (m_MainView >= 0) {
      ActivateView(m_MainView);
      ListenerOnViewActive(m_MainView, true);
    }
  }
  // The test for a count above 0 keeps it from turning negative if it was reset while a movie ran.
  // With two subtitled movies, the first end leaves 1 and the second reaches 0 and ends the
  // subtitles.
  if (m_SubtitlesShown && g_SubtitleMovieCount > 0) {
    if (--g_SubtitleMovieCount == 0) OnSubtitlesEnd();
  }
  SetPlayerHiddenForMovie(false);
  // Cleared only after OnMovieEnd has had the movie. From then on SetIdleState may leave the movie
  // state.
  if (current && movie == current) m_CurrentMovieId = 0;
  FreezeMovieActors(FindMovieObject(movie), false);
  if (auto* observer = dynamic_cast<IModuleMovieObserver*>(GetAnimObserver())) {
    observer->OnMovieEnded(FindMovieObject(movie));
  }
}

// The engine hands the movie back as it was given: only a live object of
// the level counts, so a movie deleted meanwhile is passed over.
IGSObject* BrimelModule::FindMovieObject(void* movie) const {
  if (!movie) return nullptr;
  // The pointer is only compared, never followed, until it proves to be a live object.
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object == movie) return object;
  }
  return nullptr;
}

void BrimelModule::SetPlayerHiddenForMovie(bool hidden) {
  if (auto* view = dynamic_cast<IModuleMoviePlayerView*>(GetPlayer())) view->SetHiddenForMovie(hidden);
}

void BrimelModule::FreezeMovieActors(IGSObject* movie, bool frozen) {
  if (!movie) return;
  // A movie class without this list simply freezes nobody.
  const auto* actors = dynamic_cast<const CRTTIFieldPtrContainer*>(movie->GetRTTI()->FindField("m_FreezedActors"));
  if (!actors) return;
  for (int i = 0; i < actors->GetCount(movie); ++i) {
    // Entries that are null or don't have the actor interface are skipped.
    if (auto* actor = dynamic_cast<IModuleMovieActor*>(actors->GetAt(movie, i))) actor->SetFrozenByMovie(frozen);
  }
}

void BrimelModule::OnMovieViewChange(bool ending) {
  if (!ending) {
    const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f;
    const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f;
    // Height of each bar around a 16:9 picture. A 1280 by 1024 screen needs 720 lines for the
    // picture, which leaves (1024 - 720) / 2 = 152; at 1920 by 1080 the result is 0 and no border
    // is set.
    const float bars = (height - width * 0.5625f) / 2.0f;
    if (GetUIScreen(m_MovieBackgroundScreen) && bars > 0.0f) SetMovieBorder(true, bars, 0.0f);
    OnMovieFadeIn();
    return;
  }
  SetMovieBorder(false, m_MovieBorderHeight, 0.0f);
  OnMovieFadeOut();
}

void BrimelModule::OnMovieFadeIn() {
  IGSObject* movie = GetCurrentMovie();
  // Without a current movie no belts are shown. The time 0 puts them in place at once.
  if (movie && !MovieField<bool>(movie, "bNoBlackBelts", false)) ShowMovieBackground(0.0f);
  m_MovieViewActive = true;
}

void BrimelModule::OnMovieFadeOut() {
  IGSObject* movie = GetCurrentMovie();
  if (movie && !MovieField<bool>(movie, "bNoBlackBelts", false)) HideMovieBackground();
  m_MovieViewActive = false;
}

// ---- movie background -------------------------------------------------------------------

IModuleMovieBackground* BrimelModule::GetMovieBackground() const {
  // Null also when the screen exists but is of another class; showing and hiding then fall back to
  // plain visibility.
  return dynamic_cast<IModuleMovieBackground*>(GetUIScreen(m_MovieBackgroundScreen));
}

void BrimelModule::MovieBackgroundFadeOut(float time, bool fromCurrent) {
  if (IModuleMovieBackground* background = GetMovieBackground()) background->FadeOut(time, fromCurrent);
}

void BrimelModule::MovieBackgroundFadeIn(float time, bool fromCurrent) {
  if (IModuleMovieBackground* background = GetMovieBackground()) background->FadeIn(time, fromCurrent);
}

IFadeWindowLink* BrimelModule::GetFrontFadeWindow() const {
  auto* windows = dynamic_cast<IFadeWindowsLink*>(g_GameMenuModules.fadeOutModule);
  return windows ? windows->GetFadeWindowLink(kFrontFadeWindow) : nullptr;
}

float BrimelModule::GetMovieBackgroundTimeScale() const { return m_SpeedUp * m_TimeFactor; }

// A show without a time puts the belts in place at once; with one they
// slide in. A screen of another class is only shown and hidden.
void BrimelModule::ShowMovieBackground(float time) {
  m_BarsShown = true;
  if (IModuleMovieBackground* background = GetMovieBackground()) {
    // The height comes from m_BackgroundBorderHeight, so SetMovieBorder has to store it before it
    // calls this method.
    background->SetBelts(true, time <= 0.0f, m_BackgroundBorderHeight);
  } else if (IUIScreen* screen = GetUIScreen(m_MovieBackgroundScreen)) {
    screen->SetVisible(true);
  }
  if (auto* cameras = dynamic_cast<IModuleCamerasHooks*>(m_CamerasManager)) cameras->OnMovieBackgroundShown(time);
}

void BrimelModule::ShowMovieText(bool show, const std::string& text) {
  m_MovieBackgroundText = show ? text : std::string();
  // The pointer is taken from the member, not from the argument, so it doesn't depend on the
  // caller's string.
  if (IModuleMovieBackground* background = GetMovieBackground()) background->SetBeltText(m_MovieBackgroundText.c_str());
}

void BrimelModule::HideMovieBackground() {
  m_BarsShown = false;
  if (IModuleMovieBackground* background = GetMovieBackground()) {
    background->ShowBelts(false, true);
  } else if (IUIScreen* screen = GetUIScreen(m_MovieBackgroundScreen)) {
    screen->SetVisible(false);
  }
}

void BrimelModule::ShowBlackBelts(bool show, float moveTime, float time) {
  (void)moveTime;
  // Only showing makes use of the time; hiding ignores it, and moveTime plays no part in either.
  if (show) {
    ShowMovieBackground(time);
  } else {
    HideMovieBackground();
  }
}

void BrimelModule::SetMovieBorder(bool show, float height, float time) {
  m_MovieBorderHeight = height;
  m_BackgroundBorderHeight = height;
  const float screenHeight = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f;
  // The bottom edge of the upper bar, the top edge of the lower one and the time: a height of 152
  // on 1024 lines gives 152 and 872.
  m_BarValues = {height, screenHeight - height, time};
  if (show) {
    ShowMovieBackground(time);
  } else {
    HideMovieBackground();
  }
}

// ---- fades --------------------------------------------------------------------------------

void BrimelModule::SetFadeOpacity(float value) { m_FadeOpacity = value; }

bool BrimelModule::IsFadeVisible() const {
  const IUIScreen* screen = GetUIScreen(m_FadeScreen);
  return screen && screen->IsVisible();
}

void BrimelModule::SetFadeVisible(bool visible) {
  if (IUIScreen* screen = GetUIScreen(m_FadeScreen)) screen->SetVisible(visible);
}

void BrimelModule::FadeFromBlackEx(float time, bool notify) {
  // Starts fully black and becomes clear. Starting a fade overwrites the values of one still
  // running, so only one direction is active at a time.
  SetFadeOpacity(1.0f);
  SetFadeVisible(true);
  m_FadeStart = FadeClock();
  m_FadeDuration = time;
  m_Fading = true;
  m_FadingFromBlack = true;
  m_FadingToBlack = false;
  m_FadeNotify = notify;
  if (auto* feedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager)) {
    feedback->Pause(kFadeFromBlackReason);
  }
  // A fade without length is over at once (its first update would divide by 0).
  if (time <= 0.0f) UpdateFade();
}

void BrimelModule::FadeToBlackEx(float time, bool notify) {
  // The mirror image of FadeFromBlackEx: starts clear and stays visible once black.
  SetFadeOpacity(0.0f);
  SetFadeVisible(true);
  m_FadeStart = FadeClock();
  m_FadeDuration = time;
  m_Fading = true;
  m_FadingFromBlack = false;
  m_FadingToBlack = true;
  m_FadeNotify = notify;
  if (auto* feedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager)) {
    feedback->Pause(kFadeToBlackReason);
  }
  // A fade of length 0 completes inside this call, so OnFadeToBlackDone has already run when it
  // returns.
  if (time <= 0.0f) UpdateFade();
}

bool BrimelModule::IsFading() const {
  // The movie state counts as fading for its whole length, even while the picture is fully
  // visible.
  return m_LevelState == kStateFadeScene || m_LevelState == kStateMovie || m_Fading;
}

void BrimelModule::UpdateFade() {
  if (!m_Fading) return;
  const double elapsed = FadeClock() - m_FadeStart;
  // The test for a zero length comes first, so the division below is reached only with a positive
  // duration.
  if (m_FadeDuration <= 0.0f || elapsed > m_FadeDuration) {
    m_Fading = false;
    if (m_FadingFromBlack) {
      m_FadingFromBlack = false;
      OnFadeFromBlackDone();
      SetFadeOpacity(0.0f);
      SetFadeVisible(false);
    } else if (m_FadingToBlack) {
      // The flags are cleared before the callback, because reaching black can start the movie and
      // with it a fade from black. Clearing them afterwards would wipe out the new fade.
      m_FadingToBlack = false;
      OnFadeToBlackDone();
      SetFadeOpacity(1.0f);
    }
    return;
  }
  // After 0.5 seconds of a 2 second fade the part is 0.25, so the opacity is 0.75 on the way from
  // black and 0.25 on the way to it.
  const float part = static_cast<float>(elapsed / m_FadeDuration);
  SetFadeOpacity(m_FadingFromBlack ? 1.0f - part : part);
}

void BrimelModule::OnFadeFromBlackDone() {
  // The fade-in at the start of a movie ends here as well, but SetIdleState keeps the state while
  // the movie object is still found.
  if (m_LevelState == kStateMovie) SetIdleState();
  m_FadeBusy = false;
  if (auto* feedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager)) {
    feedback->Resume(kFadeFromBlackReason);
  }
}

void BrimelModule::OnFadeToBlackDone() {
  // This is the link that moves the movie chain on; in other states a black screen has no such
  // effect.
  if (m_LevelState == kStateMovie) OnBlackScreenReached();
  m_FadeBusy = false;
  if (auto* feedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager)) {
    feedback->Resume(kFadeToBlackReason);
  }
}

void BrimelModule::SetIdleState() {
  if (!GetCurrentMovie()) SetLevelState("Idle");
}

void BrimelModule::ShowInfoScreen(const std::string& text, const std::string& text2) {
  m_InfoText = text;
  m_InfoText2 = text2;
  m_FadeBusy = true;
  SetLevelState("ShowInfo");
}

// ---- subtitles ---------------------------------------------------------------------------------

void BrimelModule::OnShowSubtitle(const char* text, int speaker, IGSObject* speakerObject) {
  const std::string line = text ? text : "";
  // What is said stays in the level's log for the logs screen.
  if (speaker != -2 && !line.empty()) {
    // Speaker -2 is not treated as a real speaker: its lines are neither logged nor translated,
    // and the player's view isn't told.
    if (auto* logs = dynamic_cast<LogsManager*>(m_LogsManager)) logs->AddLog(line.c_str());
  }
  PresentSubtitle(text, speaker, speakerObject);
}

void BrimelModule::PresentSubtitle(const char* text, int speaker, IGSObject* speakerObject) {
  m_SubtitleSpeaker = speaker;
  const std::string line = text ? text : "";
  const bool realSpeaker = speaker != -2;
  const bool option = g_pSettings && g_pSettings->m_Subtitles != 0;
  // The subtitle option, the movie's own setting and the background screen must all allow it;
  // otherwise the line is neither stored nor shown.
  if (option && m_SubtitlesShown && GetUIScreen(m_MovieBackgroundScreen)) {
    // Translations carry accented and non-Latin text: the line stays wide.
    std::wstring shown;
    if (realSpeaker && g_pTools) {
      const qrv::wstring translated = g_pTools->TranslateText(line.c_str());
      shown = translated.c_str() ? translated.c_str() : L"";
    } else {
      shown = fs::utf8::decode(line);
    }
    // Each speaker has at most one line: a new one replaces the old and goes to the end, while the
    // lines of other speakers stay.
    std::erase_if(m_SubtitleLines, [&](const auto& entry) { return entry.second == speaker; });
    m_SubtitleLines.emplace_back(shown, speaker);
    if (IModuleMovieBackground* background = GetMovieBackground()) {
      background->ShowSubtitles(fs::utf8::encode(shown), speaker);
    }
  }
  // The player's view is told about a real speaker's line even if subtitles are turned off.
  if (!realSpeaker) return;
  IGSObject* player = GetPlayer();
  if (auto* view = dynamic_cast<IModuleMoviePlayerView*>(player)) {
    // True if the player is the one speaking; the null test keeps a missing player from matching a
    // missing speaker.
    view->OnSubtitleShown(player != nullptr && player == speakerObject);
  }
}

void BrimelModule::OnHideSubtitle(int speaker) {
  if (speaker != -2) {
    if (auto* view = dynamic_cast<IModuleMoviePlayerView*>(GetPlayer())) view->OnSubtitleHidden();
  }
  m_SubtitleSpeaker = -1;
  // Removes only this speaker's line, so others can stay in view, whereas m_SubtitleSpeaker is
  // reset in any case.
  std::erase_if(m_SubtitleLines, [&](const auto& entry) { return entry.second == speaker; });
  if (IModuleMovieBackground* background = GetMovieBackground()) background->HideSubtitles(speaker);
}

// ---- cameras -------------------------------------------------------------------------------------

void BrimelModule::SetViewCamera(IBaseCamera* camera) {
  // The view is created on first use, and again if the name no longer leads to the stored index.
  // Later calls only exchange the camera.
  if (m_MainView < 0 || FindView("Main") != m_MainView) {
    m_MainView = AddView("Main", camera, 0.0f, 0.0f, 1.0f, 1.0f);
    EnableViewUnderwaterEffects(m_MainView, false);
    ListenerOnViewActive(m_MainView, true);
    return;
  }
  // The qualification is needed: the one-argument method of the same name in this class hides the
  // inherited version.
  CLevelWorld::SetViewCamera(m_MainView, camera);
}

IBaseCamera* BrimelModule::GetMainCamera() const { return m_MainView >= 0 ? GetViewCamera(m_MainView) : nullptr; }

vec3 BrimelModule::GetOffsetToCamera(const vec3& point) const {
  const IBaseCamera* camera = GetMainCamera();
  const vec3 at = camera ? camera->GetPosition() : vec3();
  // Points from the given point to the camera: a camera at x = 10 and a point at x = 4 give 6.
  return vec3(at.x - point.x, at.y - point.y, at.z - point.z);
}

// Offsets of 3, 4 and 0 give a square of 25 and a distance of 5. For comparing distances the
// squared version is enough and saves the root.
float BrimelModule::DistanceToCamera(const vec3& point) const { return std::sqrt(DistanceToCameraSquared(point)); }

float BrimelModule::DistanceToCameraSquared(const vec3& point) const {
  const vec3 d = GetOffsetToCamera(point);
  return d.x * d.x + d.y * d.y + d.z * d.z;
}
