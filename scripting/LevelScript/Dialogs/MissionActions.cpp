/*
 * Implements script actions that end a mission, play a movie, kill movie actors, control music and
 * show hints. Each finds what it needs at run time by casting the level or the target, and a
 * missing part usually means the action does nothing. The two waiting actions, act_MovieEnd and
 * act_HintWait, take over InvokeIfConditionMet because they decide themselves when the chain goes
 * on. Whatever path they take, they must either call InvokeNext or hand on the means to do so, or
 * the later actions would never run.
 */
#include "scripting/LevelScript/Dialogs/MissionActions.h"

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Movie.h"
#include "scripting/LevelScript/Params/ParamFields.h"

CRTTIGameScript<act_MissionEnd> act_MissionEnd::s_RTTI("act_MissionEnd", act_MissionEnd::kClassId,
                                                       &act_MissionEnd::RegisterFields, &Action::s_RTTI);
// The parent is act_MissionEnd, so a movie end also carries the mission fields, although its own
// InvokeAction does not use them.
CRTTIGameScript<act_MovieEnd> act_MovieEnd::s_RTTI("act_MovieEnd", act_MovieEnd::kClassId,
                                                   &act_MovieEnd::RegisterFields, &act_MissionEnd::s_RTTI);
CRTTIGameScript<act_Hint> act_Hint::s_RTTI("act_Hint", act_Hint::kClassId, &act_Hint::RegisterFields,
                                           &Action::s_RTTI);
CRTTIGameScript<act_MovieDie> act_MovieDie::s_RTTI("act_MovieDie", act_MovieDie::kClassId,
                                                   &act_MovieDie::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Music> act_Music::s_RTTI("act_Music", act_Music::kClassId, &act_Music::RegisterFields,
                                             &Action::s_RTTI);
// Registers nothing of its own; sHintId comes from the act_Hint record.
CRTTIGameScript<act_HintWait> act_HintWait::s_RTTI("act_HintWait", act_HintWait::kClassId, &NoRTTIFields,
                                                   &act_Hint::s_RTTI);

void act_MissionEnd::RegisterFields() {
  RTTIFields<act_MissionEnd> fields(s_RTTI);
  script_fields::Flag(fields, &act_MissionEnd::bSuccess, "bSuccess", "f:EDIT;");
  script_fields::Flag(fields, &act_MissionEnd::bToBeContinue, "bToBeContinue",
       "f:EDIT;d: if bToBeContinue == true then bSuccess = true ;");
  fields.String<qrv::string, &act_MissionEnd::sComment>("sComment", "f:EDIT;");
  script_fields::Flag(fields, &act_MissionEnd::bShowComment, "bShowComment", "f:EDIT;d:sComment will be shown;");
  fields.Pointer<ModelObject>(&act_MissionEnd::cCameraTarget, ModelObject::s_RTTI, "cCameraTarget",
                              "f:EDIT;e:BROWSE_OBJECT;d:Camera will keep tracking this object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &act_MissionEnd::sCameraTargetElement>(
      "sCameraTargetElement", "f:EDIT;d:Camera will keep tracking this object element;");
  fields.Value<CRTTIFieldFloat>(&act_MissionEnd::fFadeoutTime, "fFadeoutTime",
                                "f:EDIT;d:Time to wait before showing MenuEpisodeFinish;");
}

void act_MovieEnd::RegisterFields() {
  RTTIFields<act_MovieEnd> fields(s_RTTI);
  fields.Pointer<Movie>(&act_MovieEnd::cMovie, Movie::s_RTTI, "cMovie", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void act_Hint::RegisterFields() {
  RTTIFields<act_Hint> fields(s_RTTI);
  fields.String<qrv::string, &act_Hint::sHintId>("sHintId",
                                                 "f:EDIT;d:Hint id to enable, if null then disable current hint;");
}

void act_MovieDie::RegisterFields() {
  RTTIFields<act_MovieDie> fields(s_RTTI);
  // The fields hold plain GameObject pointers, and Kill looks up the death interface by a cast, so
  // the class given here narrows the choice but is not what the action depends on.
  CRTTI& ai = param_fields::ClassOrGameObject(IMovieDeathTarget::kClass);
  param_fields::Ref(fields, &act_MovieDie::cTarget, ai, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  param_fields::List(fields, &act_MovieDie::aTargets, ai, "aTargets", "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;d:Objects to die;");
  script_fields::Flag(fields, &act_MovieDie::bTurnOffBlockMove, "bTurnOffBlockMove",
                      "f:EDIT;e:CHECKBOX;d:Turn off block move flag;");
  script_fields::Flag(fields, &act_MovieDie::bTurnOffBlockTrace, "bTurnOffBlockTrace",
                      "f:EDIT;e:CHECKBOX;d:Turn off block trace flag;");
}

void act_Music::RegisterFields() {
  RTTIFields<act_Music> fields(s_RTTI);
  param_fields::Ref(fields, &act_Music::cMusic, param_fields::ClassOrGameObject(kMusicClass), "cMusic",
                    "f:EDIT;e:BROWSE_OBJECT;");
  fields.Value<CRTTIFieldFloat>(&act_Music::fFadeOutTime, "fFadeOutTime", "f:EDIT;e:EDIT;");
  // The numbers tie stored values to EStartStop, so they have to agree with the enum that
  // InvokeAction switches on.
  fields.EnumValue<EStartStop>(&act_Music::cType, "cType", "f:EDIT;",
                               {{1, "EStartStop::_START", ""}, {2, "EStartStop::_STOP", ""},
                                {3, "EStartStop::_TOGGLE", ""}});
}

// These records let a method be called later through a pointer. Delayed calls and the movie are
// given their addresses, so they are kept at namespace scope and not as locals.
const CRTTIVoidMethod g_MovieEndInvokeActionMethod(&act_MovieEnd::s_RTTI, "InvokeAction",
                                                   &ScriptMethod<act_MovieEnd, &act_MovieEnd::InvokeAction>);
const CRTTIVoidMethod g_MovieEndInvokeNextMethod(&act_MovieEnd::s_RTTI, "InvokeNext",
                                                 &ScriptMethod<Action, &Action::InvokeNext>);
const CRTTIVoidMethod g_HintWaitInvokeActionMethod(&act_HintWait::s_RTTI, "InvokeAction",
                                                   &ScriptMethod<act_HintWait, &act_HintWait::InvokeAction>);

namespace {
// A level module that runs a game mode; mission and hint actions need both.
BrimelModule* ModuleWithGameMode(ILevel* level) {
  // The cast gives null for a null level or another kind of module, so callers need a single test
  // to cover that and the missing game mode.
  auto* module = dynamic_cast<BrimelModule*>(level);
  return module && module->GetCurrentGameMode() ? module : nullptr;
}
}  // namespace

// ---- mission end ----

void act_MissionEnd::InvokeAction() {
  BrimelModule* module = ModuleWithGameMode(m_Level);
  if (!module) return;
  auto* single = dynamic_cast<BrimelModuleSingle*>(module);
  // The camera target is set before the result is reported below. Other modules skip both.
  if (single) single->SetMissionEndCameraTarget(cCameraTarget, sCameraTargetElement.c_str());
  // A mission to be continued ends as a success, as the level script says.
  if (bToBeContinue) {
    // The flag is turned into a plain success and stored that way: with bToBeContinue true and
    // bSuccess false, the action goes on as bSuccess true and calls MissionSucceeded.
    bToBeContinue = false;
    bSuccess = true;
  }
  // Filled in after the success flag is settled, since the default text depends on it. The default
  // stays in sComment for later runs.
  if (sComment.empty()) sComment = bSuccess ? kSuccessComment : kFailureComment;
  // With bShowComment off the module gets an empty text, but the result and the fade time are
  // still passed on.
  const std::string comment = bShowComment ? sComment.c_str() : "";
  if (!single) return;
  if (bSuccess) {
    single->MissionSucceeded(comment, fFadeoutTime);
  } else {
    single->MissionFailed(comment, fFadeoutTime);
  }
}

// ---- movie end ----

void act_MovieEnd::InvokeIfConditionMet() {
  // An unmet condition skips only this action; the chain itself goes on at once.
  if (!IsConditionMet()) {
    InvokeNext();
    return;
  }
  // A zero delay runs the action within this call, and any other value schedules it through the
  // method record.
  if (fDelay != 0.0f) {
    CallMethodIn(&g_MovieEndInvokeActionMethod, fDelay);
    return;
  }
  InvokeAction();
}

// Without a movie there is nothing to wait for: the chain goes on, as the
// other waiting actions do.
void act_MovieEnd::InvokeAction() {
  if (!cMovie) {
    InvokeNext();
    return;
  }
  // The chain is not continued here. The movie receives this action together with the InvokeNext
  // method, which makes the movie responsible for going on.
  cMovie->Play(this, &g_MovieEndInvokeNextMethod, false);
}

// ---- movie deaths ----

void act_MovieDie::InvokeAction() {
  // cTarget comes first, then the list in its order. Null entries need no test because the cast in
  // Kill gives null for them.
  Kill(cTarget);
  for (GameObject* target : aTargets) Kill(target);
}

void act_MovieDie::Kill(GameObject* target) const {
  auto* ai = dynamic_cast<IMovieDeathTarget*>(target);
  if (!ai) return;
  ai->DieInMovie();
  // The object has already been told to die at this point. A target without the control interface
  // only misses the flag changes, and each flag is cleared only if its own option is set.
  auto* control = dynamic_cast<IControlObject*>(target);
  if (!control) return;
  if (bTurnOffBlockMove) control->ClearFlag(kBlockMoveFlag);
  if (bTurnOffBlockTrace) control->ClearFlag(kBlockTraceFlag);
}

// ---- music ----

namespace {
// A music asked to stop goes at once for no fade time, else fades out over it.
void StopMusicFading(IModuleMusic* music, float seconds) {
  if (!music) return;
  // The fade time has to be set first, because StopMusic takes no time of its own.
  music->SetMusicFadeTime(seconds);
  music->StopMusic();
}
}  // namespace

void act_Music::InvokeAction() {
  if (!cMusic) {
    // Without a music of its own the action can only stop what plays.
    if (cType == EStartStop::_STOP) StopMusicFading(BrimelModule::GetCurrentMusic(), fFadeOutTime);
    return;
  }
  switch (cType) {
    case EStartStop::_START:
      if (auto* music = dynamic_cast<iact_StartStop*>(cMusic)) music->Start();
      break;
    case EStartStop::_STOP:
      // Stopping goes through IModuleMusic, which accepts a fade time, while start and toggle use
      // iact_StartStop. fFadeOutTime therefore plays no part when a toggle ends the music.
      StopMusicFading(dynamic_cast<IModuleMusic*>(cMusic), fFadeOutTime);
      break;
    case EStartStop::_TOGGLE:
      if (auto* music = dynamic_cast<iact_StartStop*>(cMusic)) music->Toggle();
      break;
  }
}

// ---- hints ----

IScriptHintManager* act_Hint::HintManager() const {
  BrimelModule* module = ModuleWithGameMode(m_Level);
  auto* mode = module ? dynamic_cast<GameMode*>(module->GetCurrentGameMode()) : nullptr;
  return mode ? dynamic_cast<IScriptHintManager*>(mode->GetHintManager()) : nullptr;
}

void act_Hint::InvokeAction() {
  BrimelModule* module = ModuleWithGameMode(m_Level);
  if (!module) return;
  IScriptHintManager* hints = HintManager();
  if (!sHintId.empty()) {
    // Passes no action to be told about the hint, unlike act_HintWait, which passes itself.
    if (hints) hints->StartHint(sHintId.c_str(), nullptr);
    return;
  }
  if (hints) hints->StopHint();
  // An empty id means "stop": the message text is cleared even when no hint manager was found.
  module->ClearMessageText();
}

void act_HintWait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    InvokeNext();
    return;
  }
  // Goes through the scheduler even for a delay of 0, whereas act_MovieEnd runs directly in that
  // case.
  CallMethodIn(&g_HintWaitInvokeActionMethod, fDelay);
}

// A hint that cannot be shown is never gone: the chain must not wait for it.
void act_HintWait::InvokeAction() {
  // An empty id does not stop the current hint as it does in act_Hint; it only lets the chain go
  // on.
  IScriptHintManager* hints = sHintId.empty() ? nullptr : HintManager();
  // When StartHint returns true, InvokeNext is not called here: the manager holds this action and
  // the chain waits on it.
  if (!hints || !hints->StartHint(sHintId.c_str(), this)) InvokeNext();
}
