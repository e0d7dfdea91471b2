/*
 * Plays a film as a level object, with actions before and after it, and lets script actions start
 * it, wait for it or stop it. Play stores a callback and asks the level to start the film.
 * OnStartMovie then runs the pre-actions and may force shadow settings; OnEndMovie puts those
 * back, delivers the callback and queues the post-actions. The callback is held as object, method
 * record and method name, so that a save can store the name and PostLoad can find the record
 * again.
 */
#include "scripting/LevelScript/Movie.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/scheduler.h"

CRTTIGameScript<Movie> Movie::s_RTTI("Movie", Movie::kClassId, &Movie::RegisterFields, &GameObject::s_RTTI);

namespace {

constexpr const char* kParams = "f:EDIT;e:CHECKBOX;c:PARAMS;";
constexpr const char* kMovieParam = "f:EDIT;e:EDIT;c:MOVIE;";
constexpr const char* kAdvancedMovieParam = "f:EDIT;e:EDIT|ADVANCED;c:MOVIE;";

void Flag(RTTIFields<Movie>& fields, bool Movie::*member, const char* name, const char* descriptor = kParams) {
  fields.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2, "bool");
}

// Start and end reports that arrive while a save loads run nothing: the
// load puts back what they would have done.
bool SaveIsLoading() { return SgController::GetInstance().GetState() == SgController::kLoading; }

}  // namespace

void Movie::RegisterFields() {
  RTTIFields<Movie> fields(s_RTTI);
  Flag(fields, &Movie::bFreezeGame, "bFreezeGame");
  Flag(fields, &Movie::bNoFreezePlayer, "bNoFreezePlayer");
  fields.Pointers<qrv::vector<Actor*>, Actor>(&Movie::m_FreezedActors, Actor::s_RTTI, "m_FreezedActors",
                                              "f:EDIT;e:EXPANDABLE;c:PARAMS;");
  Flag(fields, &Movie::bNoSubtitles, "bNoSubtitles");
  Flag(fields, &Movie::bNoBlackBelts, "bNoBlackBelts");
  Flag(fields, &Movie::bBreakable, "bBreakable");
  Flag(fields, &Movie::bUpdateToEndOnBreak, "bUpdateToEndOnBreak");
  Flag(fields, &Movie::bUseLevelTrack, "bUseLevelTrack");
  Flag(fields, &Movie::bIsIntroMovie, "bIsIntroMovie");
  Flag(fields, &Movie::bNoHidePlayer, "bNoHidePlayer");
  Flag(fields, &Movie::bSetPlayerPositionFromCamera, "bSetPlayerPositionFromCamera");
  Flag(fields, &Movie::m_Loop, "m_Loop");
  fields.Value<CRTTIFieldFloat>(&Movie::fWorldFadeIn, "fWorldFadeIn",
                                "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading in world after movie;");
  fields.Value<CRTTIFieldFloat>(&Movie::fWorldFadeOut, "fWorldFadeOut",
                                "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading out world before movie;");
  fields.Value<CRTTIFieldFloat>(&Movie::fMovieFadeIn, "fMovieFadeIn",
                                "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading in movie on start;");
  fields.Value<CRTTIFieldFloat>(&Movie::fMovieFadeOut, "fMovieFadeOut",
                                "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading out movie before end;");
  fields.Pointers<ActionList, Action>(&Movie::aPreActions, Action::s_RTTI, "aPreActions",
                                      "f:EDIT;e:EXPANDABLE;c:ACTIONS;");
  fields.Pointers<ActionList, Action>(&Movie::aPostActions, Action::s_RTTI, "aPostActions",
                                      "f:EDIT;e:EXPANDABLE;c:ACTIONS;");
  fields.Value<CRTTIFieldInt>(&Movie::nMovie, "nMovie", "f:EDIT;e:EDIT;c:MOVIE;");
  Flag(fields, &Movie::bForceShadowMapParams, "bForceShadowMapParams", kMovieParam);
  fields.Value<CRTTIFieldFloat>(&Movie::fForceShadowMapRadius, "fForceShadowMapRadius", kMovieParam);
  fields.Value<CRTTIFieldFloat>(&Movie::fForceShadowMapRadiusMul, "fForceShadowMapRadiusMul", kMovieParam);
  fields.String<qrv::string, &Movie::sComment>("sComment", kMovieParam);
  fields.Value<CRTTIFieldFloat>(&Movie::fStartTime, "fStartTime", kAdvancedMovieParam);
  fields.Value<CRTTIFieldFloat>(&Movie::fEndTime, "fEndTime", kAdvancedMovieParam);
  fields.Value<CRTTIFieldFloat>(&Movie::fSpeed, "fSpeed", kAdvancedMovieParam);
  Flag(fields, &Movie::bDoNotRecordInReplays, "bDoNotRecordInReplays");
}

// CallOnFrameEnd takes an object with a method record, so OnEndMovie needs this record to put off
// the post-actions.
const CRTTIVoidMethod g_MovieInvokePostActionsMethod(&Movie::s_RTTI, "InvokePostActions",
                                                     &ScriptMethod<Movie, &Movie::InvokePostActions>);

Movie::Movie() { SetMarks(SaveMarks::kSaveable); }

void Movie::OnCreate() {
  if (g_GameDeveloperState.noMovieView) bUseLevelTrack = false;
}

// The callback is stored before the level is asked to play, so a film that reports back during
// that call already finds it. A second Play replaces the earlier callback without calling it. The
// result is the level's handle, or 0 when the level is no Level.
int Movie::Play(GameObject* callbackObject, const CRTTIVoidMethod* callback, bool callDirectly) {
  m_CallbackObject.Set(callbackObject);
  m_CallbackMethod = callback;
  m_CallbackMethodName = callback ? callback->GetName() : "";
  m_CallDirectly = callDirectly;
  auto* level = dynamic_cast<Level*>(GetLevel());
  m_Handle = level ? level->PlayMovie(this) : 0;
  return m_Handle;
}

// The level is told first, while the handle is still known. If it reports the end during that
// call, the callback is still in place; an end reported later finds none.
void Movie::Stop() {
  if (ILevel* level = GetLevel()) level->MovieStop(m_Handle, bUpdateToEndOnBreak);
  ClearCallback();
  m_Handle = 0;
}

// Film07, Film12; below ten a "0" goes in front, minus sign or not (Film0-1).
qrv::string Movie::GetMovieName() const {
  std::string name = "Film";
  if (nMovie < 10) name += "0";
  name += std::to_string(nMovie);
  return qrv::string(name.c_str());
}

void Movie::InvokePostActions() { RunActionChain(aPostActions); }

void Movie::ClearCallback() {
  m_CallbackObject.Set(nullptr);
  m_CallbackMethod = nullptr;
  m_CallbackMethodName.clear();
}

void Movie::OnStartMovie() {
  // A repeated start report must not get through: it would run the pre-actions again and save the
  // forced shadow values as if they were the level's own.
  if (SaveIsLoading() || m_Playing) return;
  ILevel* level = GetLevel();
  // A film that was not started through Play has no handle yet, so it is looked up by its name.
  if (!m_Handle && level) m_Handle = level->MovieFind(GetMovieName().c_str());
  RunActionChain(aPreActions);
  if (auto* game = dynamic_cast<Level*>(level)) game->OnMovieStart(this);
  // The level's values are read before they are replaced. If its radius is 50 and the forced one
  // 10, 50 is kept, 10 is set, and OnEndMovie sets 50 again.
  if (bForceShadowMapParams && level) {
    m_SavedShadowRadius = level->HSMGetFirstRadius();
    m_SavedShadowRadiusMul = level->HSMGetRadiusMul();
    level->HSMSetParams(fForceShadowMapRadius, fForceShadowMapRadiusMul);
  }
  m_Playing = true;
}

void Movie::OnEndMovie() {
  ILevel* level = GetLevel();
  if (bForceShadowMapParams && level) level->HSMSetParams(m_SavedShadowRadius, m_SavedShadowRadiusMul);
  // The shadow values above go back even during a load; only the callback and the post-actions are
  // held off.
  const bool loading = SaveIsLoading();
  GameObject* callbackObject = m_CallbackObject.Get();
  if (!loading && callbackObject && m_CallbackMethod) {
    const CRTTIVoidFunctor callback(callbackObject, m_CallbackMethod);
    // A direct callback runs inside this end report. Otherwise it waits for the end of the frame,
    // and without a game object it is not called.
    if (m_CallDirectly) {
      callback.Invoke();
    } else if (g_pGame) {
      g_pGame->CallOnFrameEnd(callback);
    }
  }
  // The callback is dropped even if a load kept it from running, so one Play leads to at most one
  // call.
  ClearCallback();
  // The post-actions are queued whether or not there was a callback, and after it was run or
  // queued.
  if (!loading && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MovieInvokePostActionsMethod));
  if (auto* game = dynamic_cast<Level*>(level)) game->OnMovieEnd(this);
  m_Playing = false;
}

// Load reads these values back in the same order, so a change to the order or the types here needs
// the same change there.
void Movie::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  SgSaveObjectRef(&chunk, m_CallbackObject.Get());
  ISGChunk* out = chunk.GetChunk();
  out->WriteString(m_CallbackMethod ? m_CallbackMethodName.c_str() : "");
  // Load reads this constant and drops it. It holds a place in the chunk: taken out on one side
  // only, it would shift the two flags behind it.
  out->WriteBool(false);
  out->WriteBool(m_Playing);
  out->WriteBool(m_CallDirectly);
}

void Movie::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the movie keeps its present state.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  m_CallbackObject.Set(dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk)));
  ISGChunk* in = chunk.GetChunk();
  m_CallbackMethodName = in->ReadString();
  // Only the name is known at this point; PostLoad turns it into a method once the callback object
  // can be asked.
  m_CallbackMethod = nullptr;
  in->ReadBool();
  m_Playing = in->ReadBool();
  // The handle is not saved. For a film that was playing it is found again by name, so that Stop
  // can reach the film after a load.
  if (m_Playing && GetLevel()) m_Handle = GetLevel()->MovieFind(GetMovieName().c_str());
  m_CallDirectly = in->ReadBool();
}

// Methods are saved by name: the method records are this process's.
void Movie::PostLoad() {
  GameObject* callbackObject = m_CallbackObject.Get();
  m_CallbackMethod = !m_CallbackMethodName.empty() && callbackObject
                         ? callbackObject->FindMethod(m_CallbackMethodName.c_str())
                         : nullptr;
  // If the object is gone or does not know the method, the name goes too, and the movie simply has
  // no callback.
  if (!m_CallbackMethod) m_CallbackMethodName.clear();
}

// ---- movie actions ----

CRTTIGameScript<act_Movie> act_Movie::s_RTTI("act_Movie", act_Movie::kClassId, &act_Movie::RegisterFields,
                                             &Action::s_RTTI);
// It registers no fields of its own: cMovie comes from act_Movie, its base.
CRTTIGameScript<act_MovieWait> act_MovieWait::s_RTTI("act_MovieWait", act_MovieWait::kClassId, &NoRTTIFields,
                                                     &act_Movie::s_RTTI);
CRTTIGameScript<act_StopMovie> act_StopMovie::s_RTTI("act_StopMovie", act_StopMovie::kClassId,
                                                     &act_StopMovie::RegisterFields, &Action::s_RTTI);

void act_Movie::RegisterFields() {
  RTTIFields<act_Movie> fields(s_RTTI);
  fields.Pointer<Movie>(&act_Movie::cMovie, Movie::s_RTTI, "cMovie", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void act_StopMovie::RegisterFields() {
  RTTIFields<act_StopMovie> fields(s_RTTI);
  fields.Pointer<Movie>(&act_StopMovie::cMovie, Movie::s_RTTI, "cMovie", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

const CRTTIVoidMethod g_MovieWaitInvokeActionMethod(&act_MovieWait::s_RTTI, "InvokeAction",
                                                    &ScriptMethod<act_MovieWait, &act_MovieWait::InvokeAction>);

// A missing movie counts as a failed condition. For act_MovieWait this matters: the chain moves on
// at once instead of waiting for a film that never ends.
bool act_Movie::IsConditionMet() { return Action::IsConditionMet() && cMovie; }

// No callback is given, so nothing here waits for the film's end; act_MovieWait differs in exactly
// this.
void act_Movie::InvokeAction() {
  if (cMovie) cMovie->Play(nullptr, nullptr, false);
}

// InvokeNext is called here only when the condition fails. Otherwise the chain rests until the
// film's end calls it, which is what makes this action wait.
void act_MovieWait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    Action::InvokeNext();
    return;
  }
  // Only a delay of exactly 0 acts at once; any other value goes through the timed call and its
  // method record.
  if (fDelay == 0.0f) {
    InvokeAction();
    return;
  }
  CallMethodIn(&g_MovieWaitInvokeActionMethod, fDelay);
}

void act_MovieWait::InvokeAction() {
  if (!cMovie) return;
  // The film is placed at the player only the first time this action runs. The flag is cleared
  // even when the game is no BrimelGame, so the placing is not tried again later.
  if (m_FirstRun) {
    m_FirstRun = false;
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
      game->PlaceMovieAtPlayer(cMovie->GetMovieName().c_str(), kMoveMarker);
    }
  }
  // InvokeNext is looked up by name and given as the callback, not direct, so the next action runs
  // at the end of the frame in which the film ends. Saving stores that same name, which lets the
  // wait go on after a load.
  cMovie->Play(this, FindMethod("InvokeNext"), false);
}

void act_StopMovie::InvokeAction() {
  if (cMovie) cMovie->Stop();
}
