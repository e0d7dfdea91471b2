/*
 * Lets a level script steer a race: its steps end the preparation, start the race, move or speed
 * up a car, slow time, block paths, award power play and hide riders. Control enters through
 * Execute for the instants and through InvokeAction for the actions, and each type describes
 * itself to the script system in a static s_RTTI. Steps that need the race ask CurrentRaceMode on
 * every run instead of keeping a pointer, and give up quietly when the mode or car is missing.
 * InstantStartCountdown alone tries again later, since it can run before the race mode is ready.
 */
#include "race/Track/Script/RaceFlowScript.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/model/model_object.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Script/RaceScriptFaces.h"


using race_flow::CarOf;
using race_flow::LocalCar;

// ---- instants ---------------------------------------------------------------------------

CRTTIGameScript<InstantStartCountdown> InstantStartCountdown::s_RTTI("InstantStartCountdown",
                                                                     InstantStartCountdown::kClassId, &NoRTTIFields,
                                                                     &InstantAction::s_RTTI);
// The handle through which the delayed call finds ReInvoke. Cancelling and scheduling must both
// pass this same object, or the cancel would not match the pending retry.
const CRTTIVoidMethod g_InstantStartCountdownReInvoke(
    &InstantStartCountdown::s_RTTI, "ReInvoke", &ScriptMethod<InstantStartCountdown, &InstantStartCountdown::ReInvoke>);

// A missing mode and a race state of 0 both count as not ready and lead to a retry after
// kRetrySeconds. If the state leaves 0 three seconds after the first run, the attempts fall at
// about 0, 2 and 4 seconds, and the third one ends the preparation.
void InstantStartCountdown::ReInvoke() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->GetRaceState() != 0) {
    // In a network game the step is finished here without telling the mode anything, and no retry
    // is left behind either.
    if (!race_flow::IsNetworkGame()) mode->NotifyOnPreparingEnd();
    return;
  }
  // Executed again while a retry is pending (a trigger firing twice), the
  // one pending retry stays: each further one would end the preparation
  // again once the race mode is there.
  DisableCallMethod(&g_InstantStartCountdownReInvoke);
  CallMethodIn(&g_InstantStartCountdownReInvoke, kRetrySeconds);
}

CRTTIGameScript<InstantStartRace> InstantStartRace::s_RTTI("InstantStartRace", InstantStartRace::kClassId,
                                                           &NoRTTIFields, &InstantAction::s_RTTI);

// The state test differs by game kind. A network game must be exactly in kFinalCountdown, so both
// an earlier and a later state are refused; a single-player game accepts whatever lies below
// kRunning. Running the step a second time is therefore harmless once the state has moved on.
void InstantStartRace::Execute() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  // A client's race starts when the server says so: its own copy of the
  // level would start it again, wiping its racers' times.
  if (race_flow::IsNetworkGame() && g_pGame && !g_pGame->IsServer()) return;
  // The countdown's "GO" may have started the race first: a mode's own start
  // steps (a ghost's recording, a challenge's clock) must not run again for
  // a race under way. The server's starts once its final countdown runs; a
  // single-player race loaded from a save made in its countdown waits in that
  // countdown for this start.
  if (race_flow::IsNetworkGame() ? mode->GetRaceState() != race_mode::kFinalCountdown
                                 : mode->GetRaceState() >= race_mode::kRunning) {
    return;
  }
  mode->StartRace();
}

CRTTIGameScript<InstantRespawn> InstantRespawn::s_RTTI("InstantRespawn", InstantRespawn::kClassId,
                                                       &InstantRespawn::RegisterFields, &InstantAction::s_RTTI);

void InstantRespawn::RegisterFields() {
  RTTIFields<InstantRespawn> fields(s_RTTI);
  // The field is registered with Spawner's own descriptor, so the script system knows which type
  // the pointer refers to.
  fields.Pointer<Spawner>(&InstantRespawn::m_Marker, Spawner::s_RTTI, "m_Marker",
                          "f:EDIT;c:InstantRespawn;d:InstantRespawn;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// Moves the local player's car only; other racers stay where they are. The marker supplies the
// heading as well as the place, so turning it in the level changes the way the car faces after the
// respawn.
void InstantRespawn::Execute() {
  if (!m_Marker) return;
  RaceCar* car = LocalCar(CurrentRaceMode());
  if (!car) return;
  car->RespawnAt(m_Marker->GetWorldPosition(), m_Marker->GetForwardVector());
}

CRTTIGameScript<InstantSlomo> InstantSlomo::s_RTTI("InstantSlomo", InstantSlomo::kClassId,
                                                   &InstantSlomo::RegisterFields, &InstantAction::s_RTTI);

// The seven settings are handed to Configure in this same order. They are all floats, so the
// compiler would not notice two of them being swapped there.
void InstantSlomo::RegisterFields() {
  RTTIFields<InstantSlomo> fields(s_RTTI);
  constexpr const char* kDescriptor = "f:EDIT;c:InstantSlomo;d:InstantSlomo;";
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_Slomo, "m_Slomo", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_DurationInit, "m_DurationInit", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_DurationStart, "m_DurationStart", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_Duration, "m_Duration", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_DurationStop, "m_DurationStop", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_DurationBreak, "m_DurationBreak", kDescriptor);
  fields.Value<CRTTIFieldFloat>(&InstantSlomo::m_TimeBetweenBulletTime, "m_TimeBetweenBulletTime", kDescriptor);
}

// The slow-motion controller belongs to the level module, not to the race mode, so this step works
// without a race. A level of another module type, or one whose bullet time lacks the interface,
// turns the pointer null and the step is skipped.
void InstantSlomo::Execute() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* slowMotion = module ? dynamic_cast<IRaceSlowMotion*>(module->GetBulletTime()) : nullptr;
  if (!slowMotion) return;
  slowMotion->Configure(m_Slomo, m_DurationInit, m_DurationStart, m_Duration, m_DurationStop, m_DurationBreak,
                        m_TimeBetweenBulletTime);
  // The order matters: the settings are in place and the cooldown is cleared before the start is
  // asked for, so this run does not depend on what an earlier slow motion left behind.
  slowMotion->ResetCooldown();
  slowMotion->StartSlowMotion();
}

CRTTIGameScript<InstantMaxSpeed> InstantMaxSpeed::s_RTTI("InstantMaxSpeed", InstantMaxSpeed::kClassId, &NoRTTIFields,
                                                         &InstantAction::s_RTTI);

// Acts on the racer the mode reports as viewed, whereas InstantRespawn takes the local car.
// Without a mode the condition yields null and nothing happens.
void InstantMaxSpeed::Execute() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (RaceCar* car = mode ? CarOf(mode->GetViewedRacer()) : nullptr) car->SnapToTopGear();
}

CRTTIGameScript<InstantHintDev> InstantHintDev::s_RTTI("InstantHintDev", InstantHintDev::kClassId, &NoRTTIFields,
                                                       &InstantHint::s_RTTI);

// ---- actions ----------------------------------------------------------------------------

CRTTIGameScript<act_ArenaInit> act_ArenaInit::s_RTTI("act_ArenaInit", act_ArenaInit::kClassId,
                                                     &act_ArenaInit::RegisterFields, &Action::s_RTTI);

void act_ArenaInit::RegisterFields() {
  RTTIFields<act_ArenaInit> fields(s_RTTI);
  // The member is declared as a plain GameObject pointer but registered with sensor_ArenaGate's
  // descriptor, so the narrower type is stated here and not in the class.
  fields.Pointer<GameObject>(&act_ArenaInit::m_FirstArenaGate, sensor_ArenaGate::s_RTTI, "m_FirstArenaGate",
                             "f:EDIT;e:BROWSE_OBJECT;d:;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

CRTTIGameScript<act_FadeInOutKelvoCutscene> act_FadeInOutKelvoCutscene::s_RTTI(
    "act_FadeInOutKelvoCutscene", act_FadeInOutKelvoCutscene::kClassId, &NoRTTIFields, &act_FadeInOut::s_RTTI);

CRTTIGameScript<act_BlockPath> act_BlockPath::s_RTTI("act_BlockPath", act_BlockPath::kClassId,
                                                     &act_BlockPath::RegisterFields, &Action::s_RTTI);

void act_BlockPath::RegisterFields() {
  RTTIFields<act_BlockPath> fields(s_RTTI);
  constexpr const char* kDescriptor = "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;";
  fields.Pointers<std::vector<TarskPathPoint*>, TarskPathPoint>(&act_BlockPath::m_BlockPathPoints,
                                                                TarskPathPoint::s_RTTI, "m_BlockPathPoints",
                                                                kDescriptor);
  fields.Pointers<std::vector<TarskPathPoint*>, TarskPathPoint>(&act_BlockPath::m_UnblockPathPoints,
                                                                TarskPathPoint::s_RTTI, "m_UnblockPathPoints",
                                                                kDescriptor);
  fields.Value<CRTTIFieldBool>(&act_BlockPath::m_OnlyForAI, "m_OnlyForAI", "f:EDIT;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// m_OnlyForAI picks which of two independent flags is written; the other keeps its value. A point
// closed with m_OnlyForAI off is thus not reopened by an unblocking step with it on: that one
// clears m_BlockAI and leaves m_Closed true.
void act_BlockPath::InvokeAction() {
  // Blocking first: a point named in both lists ends up open.
  for (auto [points, blocked] : {std::pair{&m_BlockPathPoints, true}, std::pair{&m_UnblockPathPoints, false}}) {
    for (TarskPathPoint* point : *points) {
      // An empty entry in the list is passed over and the points after it are still handled.
      if (!point) continue;
      (m_OnlyForAI ? point->m_BlockAI : point->m_Closed) = blocked;
    }
  }
}

CRTTIGameScript<act_DisableBodyCollision> act_DisableBodyCollision::s_RTTI("act_DisableBodyCollision",
                                                                           act_DisableBodyCollision::kClassId,
                                                                           &NoRTTIFields, &Action::s_RTTI);

CRTTIGameScript<act_PowerPlayFinish> act_PowerPlayFinish::s_RTTI("act_PowerPlayFinish", act_PowerPlayFinish::kClassId,
                                                                 &act_PowerPlayFinish::RegisterFields,
                                                                 &Action::s_RTTI);

void act_PowerPlayFinish::RegisterFields() {
  RTTIFields<act_PowerPlayFinish> fields(s_RTTI);
  fields.Pointer<GameObject>(&act_PowerPlayFinish::m_InitiatingSensor, GameObject::s_RTTI, "m_InitiatingSensor",
                             "f:EDIT;e:BROWSE_OBJECT;d:;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// The sensor is reached through its interface, so an object of another kind, or no object, makes
// the cast null and ends the step. Whether the instigator is the racer being tracked is left to
// the sensor to decide.
void act_PowerPlayFinish::InvokeAction() {
  if (auto* sensor = dynamic_cast<IRacePowerPlaySensor*>(m_InitiatingSensor)) {
    sensor->OnRacerFinishedPowerPlay(GetInstigator());
  }
}

CRTTIGameScript<act_PowerPlayPoints> act_PowerPlayPoints::s_RTTI("act_PowerPlayPoints", act_PowerPlayPoints::kClassId,
                                                                 &act_PowerPlayPoints::RegisterFields,
                                                                 &Action::s_RTTI);

void act_PowerPlayPoints::RegisterFields() {
  RTTIFields<act_PowerPlayPoints> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&act_PowerPlayPoints::m_Points, "m_Points",
                              "f:EDIT;e:EDIT;c:ACT_POWERPLAYPOINTS;d:Points awarded;");
  // Both fields are inherited, not registered above; they are hidden through this class's own
  // descriptor.
  s_RTTI.HideField("fDelay");
  s_RTTI.HideField("bDelayWaits");
}

void act_PowerPlayPoints::InvokeAction() {
  // Points earned by a racer gone before they arrived belong to nobody else.
  if (HasLostInstigator()) return;
  // With an instigator that is a car, that car earns the points. With none, or one that is not a
  // car, they go to the local player's car.
  RaceCar* car = dynamic_cast<RaceCar*>(GetInstigator());
  if (!car) car = LocalCar(CurrentRaceMode());
  if (!car) return;
  // Either skill is enough; the award is dropped only when both are unavailable.
  if (!car->IsSkillAvailable(1) && !car->IsSkillAvailable(2)) return;
  // The false asks for the points to be added to the level instead of replacing it.
  car->AddPowerPlayLevel(m_Points, false);
}

// The amount is stored in the field, so it outlasts this call: with m_Points at 5, AwardPoints(20)
// awards 20, and a later plain InvokeAction awards 20 as well. The checks in InvokeAction on the
// lost instigator and the skills still apply.
void act_PowerPlayPoints::AwardPoints(int points) {
  m_Points = points;
  InvokeAction();
}

CRTTIGameScript<act_ShowCars> act_ShowCars::s_RTTI("act_ShowCars", act_ShowCars::kClassId,
                                                   &act_ShowCars::RegisterFields, &Action::s_RTTI);

void act_ShowCars::RegisterFields() {
  RTTIFields<act_ShowCars> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&act_ShowCars::m_ShowCars, "m_ShowCars", "f:EDIT;e:CHECKBOX;d:Show/hide cars;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Treats each racer in three parts: the car's attachments, the rider's model and the rider's
// second model. A racer without a car is skipped whole, while a car without a rider still has its
// attachments switched.
void act_ShowCars::InvokeAction() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  // The count is read anew each time: showing a racer may change the field.
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    RaceCar* car = CarOf(mode->GetRacer(i));
    if (!car) continue;
    if (m_ShowCars) {
      car->ShowAttachments();
    } else {
      car->HideAttachments();
    }
    IGSObject* rider = car->GetDriver();
    if (!rider) continue;
    if (auto* model = dynamic_cast<IModelObject*>(rider)) model->EnableRendering(m_ShowCars);
    const auto* models = dynamic_cast<const IRaceRiderModels*>(rider);
    // The second model is switched along with the first, or it would stay behind when the rider is
    // hidden. A rider without the interface and one that returns null both end up as null here.
    if (auto* second = models ? dynamic_cast<IModelObject*>(models->GetSecondModel()) : nullptr) {
      second->EnableRendering(m_ShowCars);
    }
  }
}
