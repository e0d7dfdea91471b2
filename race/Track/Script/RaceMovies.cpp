/*
 * Connects cut-scenes to the race's script actions. MovieKelvo decides at the end of a movie
 * whether its post actions run, depending on the replay; MovieActionExecutor is an unrendered
 * level object holding ten action chains, each started by its own Execute method. Those methods
 * are registered by name so that they can be called from outside the class.
 */
#include "race/Track/Script/RaceMovies.h"

#include "games/GameEngine/EngineServices.h"
#include "race/Track/Script/TrackRaceFaces.h"

CRTTIGameScript<MovieKelvo> MovieKelvo::s_RTTI("MovieKelvo", MovieKelvo::kClassId, &MovieKelvo::RegisterFields,
                                               &Movie::s_RTTI);

void MovieKelvo::RegisterFields() {
  RTTIFields<MovieKelvo> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&MovieKelvo::m_RunPostActionOnReplay, "m_RunPostActionOnReplay",
                               "f:EDIT;e:CHECKBOX;c:PARAMS;d:Run postaction also when replay is active;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// A replay shows the race again: what the post actions did is already in it.
void MovieKelvo::InvokePostActions() {
  // The setting counts only during playback: in a live race the post actions run whatever its
  // value. It is off by default, so a replay skips them unless the level asks otherwise.
  if (IsReplayPlayingBack() && !m_RunPostActionOnReplay) return;
  Movie::InvokePostActions();
}

CRTTIGameScript<MovieActionExecutor> MovieActionExecutor::s_RTTI("MovieActionExecutor", MovieActionExecutor::kClassId,
                                                                 &MovieActionExecutor::RegisterFields,
                                                                 &ModelObject::s_RTTI);

void MovieActionExecutor::RegisterFields() {
  RTTIFields<MovieActionExecutor> fields(s_RTTI);
  constexpr const char* kChain = "f:EDIT;e:EXPANDABLE;c:ACTION;d:Actions to run;";
  // This array and the names below are matched by index, so index 3 ties aChain3 to "aChain3".
  // Both must grow together with kChainCount; raising the count alone would leave null entries
  // that the loop still registers.
  ActionList MovieActionExecutor::*const chains[kChainCount] = {
      &MovieActionExecutor::aChain,  &MovieActionExecutor::aChain1, &MovieActionExecutor::aChain2,
      &MovieActionExecutor::aChain3, &MovieActionExecutor::aChain4, &MovieActionExecutor::aChain5,
      &MovieActionExecutor::aChain6, &MovieActionExecutor::aChain7, &MovieActionExecutor::aChain8,
      &MovieActionExecutor::aChain9};
  const char* const names[kChainCount] = {"aChain",  "aChain1", "aChain2", "aChain3", "aChain4",
                                          "aChain5", "aChain6", "aChain7", "aChain8", "aChain9"};
  for (int i = 0; i < kChainCount; ++i) {
    fields.Pointers<ActionList, Action>(chains[i], Action::s_RTTI, names[i], kChain);
  }
}

// The one argument gives both the variable and the registered name: Execute3 becomes
// g_MovieActionExecutorExecute3Method, known as "Execute3". A further chain needs its own line
// below.
#define MOVIE_EXECUTOR_METHOD(name)                                               \
  const CRTTIVoidMethod g_MovieActionExecutor##name##Method(&MovieActionExecutor::s_RTTI, #name, \
                                                            &ScriptMethod<MovieActionExecutor, &MovieActionExecutor::name>)
MOVIE_EXECUTOR_METHOD(Execute);
MOVIE_EXECUTOR_METHOD(Execute1);
MOVIE_EXECUTOR_METHOD(Execute2);
MOVIE_EXECUTOR_METHOD(Execute3);
MOVIE_EXECUTOR_METHOD(Execute4);
MOVIE_EXECUTOR_METHOD(Execute5);
MOVIE_EXECUTOR_METHOD(Execute6);
MOVIE_EXECUTOR_METHOD(Execute7);
MOVIE_EXECUTOR_METHOD(Execute8);
MOVIE_EXECUTOR_METHOD(Execute9);
#undef MOVIE_EXECUTOR_METHOD

// The base class goes first, so the mark, flags and rendering state set afterwards are the ones
// that remain. Hiding the model does not affect the chains, which the Execute methods run
// directly.
void MovieActionExecutor::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ActivateOnModule();
  ClearFlag(kHiddenClearedFlags);
  EnableRendering(false);
}

// Clears the same flags as OnCreate but leaves rendering alone, and does not call the base class.
void MovieActionExecutor::OnCreateEditor() {
  EnableHierarchySerialization(false);
  ClearFlag(kHiddenClearedFlags);
}
