/*
 * Runs a power-play zone, in which a racer with enough points can set off the zone's actions and
 * open a path area for a time. A periodic check compares the racers with their stored slots and
 * fires enters and leaves, which hand the zone to the racer or take it back and, for the local
 * car, show or hide the hint. Activate disables the zone and starts a frame handler, and
 * OnPostUpdate then steps through the actions, the post actions and the cooldown before enabling
 * the zone again. The phase lengths come from the movies measured in OnPostCreate, so that must
 * run before an activation. In a network game each machine tests its own car, and activations
 * travel as messages through the server.
 */
#include "race/Track/Sensors/PowerPlaySensor.h"

#include <algorithm>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "race/AI/PowerPlayArea.h"
#include "race/AI/TarskPathManager.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "foundation/Random.h"
#include "race/Track/Sensors/TrackSensorBox.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Movie.h"
#include "scripting/LevelScript/ObjectActions.h"

CRTTIGameScript<sensor_PowerPlay> sensor_PowerPlay::s_RTTI("sensor_PowerPlay", sensor_PowerPlay::kClassId,
                                                           &sensor_PowerPlay::RegisterFields, &sensor_Track::s_RTTI);

// The handle by which InvokePostActions can be scheduled or cancelled; RestartChecks cancels by
// it.
const CRTTIVoidMethod g_PowerPlayInvokePostActions(&sensor_PowerPlay::s_RTTI, "InvokePostActions",
                                                   &ScriptMethod<sensor_PowerPlay, &sensor_PowerPlay::InvokePostActions>);

void sensor_PowerPlay::RegisterFields() {
  using S = sensor_PowerPlay;
  s_RTTI.SetFlags(0x10);
  RTTIFields<S> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Value<CRTTIFieldFloat>(&S::fMaxObjectVelocity, "fMaxObjectVelocity",
                                "f:EDIT;e:EDIT|ADVANCED;c:SENSOR_POWERPLAY;d:Max movement per second (for "
                                "teleportation purposes);");
  fields.Pointer<Condition>(&S::m_Condition, Condition::s_RTTI, "m_Condition",
                            "f:EDIT;d:If condition will be true action will be executed;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldInt>(&S::m_PointCost, "m_PointCost", "f:EDIT;e:EDIT;c:SENSOR_POWERPLAY;d:Power play points needed;");
  fields.Value<CRTTIFieldFloat>(&S::m_CooldownTime, "m_CooldownTime",
                                "f:EDIT;e:EDIT;c:SENSOR_POWERPLAY;d:Time between actions end and power play "
                                "reactivation;");
  fields.Value<CRTTIFieldFloat>(&S::m_PostActionsDelay, "m_PostActionsDelay",
                                "f:EDIT;e:EDIT;c:SENSOR_POWERPLAY;d:Post actions delay;");
  fields.Pointers<ActionList, Action>(&S::m_PowerPlayActions, actions, "m_PowerPlayActions",
                                      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:SENSOR_POWERPLAY;d:Called when powerplay is "
                                      "activated;");
  fields.Pointers<ActionList, Action>(&S::m_PowerPlayPostActions, actions, "m_PowerPlayPostActions",
                                      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:SENSOR_POWERPLAY;d:Called after "
                                      "m_PowerPlayActions have finished + m_PostActionsDelay;");
  fields.Pointers<ActionList, Action>(&S::m_OnEnterActions, actions, "m_OnEnterActions",
                                      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:SENSOR_POWERPLAY;d:Called when player's car "
                                      "enters sensor with enough points to activate powerplay, act_Appear objects are "
                                      "used to display PowerPlay hint text;");
  fields.Pointers<ActionList, Action>(&S::m_OnLeaveActions, actions, "m_OnLeaveActions",
                                      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:SENSOR_POWERPLAY;d:Called when player's car "
                                      "leaves sensor (or runs powerplay) and m_OnEnterActions were activated;");
  fields.Value<CRTTIFieldInt>(&S::m_RunCountLimit, "m_RunCountLimit",
                              "f:EDIT;e:EDIT;c:SENSOR_POWERPLAY;d:Power play can be triggered only number of times "
                              "(-1 for unlimited);");
  fields.Pointer<PowerPlayArea>(&S::m_PowerPlayArea, PowerPlayArea::s_RTTI, "m_PowerPlayArea",
                                "f:EDIT;c:SENSOR_POWERPLAY;d:Area containing path to unlock;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<ModelObject>(&S::m_InfoMarker, ModelObject::s_RTTI, "m_InfoMarker",
                              "f:EDIT;c:SENSOR_POWERPLAY;d:Dummy to position hud info text (if NULL text will be "
                              "positioned under the movie);")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&S::m_UpdateInfoPosition, "m_UpdateInfoPosition",
                               "f:EDIT;c:SENSOR_POWERPLAY;e:CHECKBOX;d:Update indicator position on animated objects;")
      .Compress<bool>(4, false, true, 2);
  fields.EnumValue(&S::m_SoundOnEnter, "m_SoundOnEnter", "f:EDIT;e:COMBO;d:Type of sound;",
                   {{kSoundShortcut, "EPowerPlaySoundType::Shortcut", "Shortcut sound"},
                    {kSoundRecharge, "EPowerPlaySoundType::Recharge", "Recharge sound"}});
  // The check here calls the zone's own enter and leave methods with their own action lists, so
  // the inherited settings are kept out of the editor. bEnabled is switched by the code as the
  // power play runs.
  for (const char* hidden : {"cObject", "cOnEnter", "cOnLeave", "nOnEnterTimes", "nOnLeaveTimes",
                             "m_WalletForInvoking", "bEnabled", "cSide"}) {
    s_RTTI.HideField(hidden);
  }
}

sensor_PowerPlay::sensor_PowerPlay() {
  editorMeshName = qrv::string("SensorBox.msh");
  editorMeshColor = vec3(0.0f, 1.0f, 0.0f);
}

// A disabled zone contains no point. IsOwnersRacerInside tests the same box without looking at
// bEnabled.
bool sensor_PowerPlay::IsPointInside(const vec3& point) {
  return bEnabled && track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ToSensorSpace(point));
}

bool sensor_PowerPlay::IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal) {
  return track_box::IntersectsSegment(m_BoxCentre, m_BoxHalfExtents, previousLocal, currentLocal);
}

bool sensor_PowerPlay::ConditionHolds() const { return !m_Condition || m_Condition->Evaluate(nullptr); }

// Activate refuses a zone with an empty action list, so such a zone has no use for further checks.
void sensor_PowerPlay::StopWhenSpent() {
  if (m_PowerPlayActions.empty()) DisableCallMethod(&g_SensorCheckMethod);
}

// In a network game there is one slot, and TestedRacer gives the local car for it. Otherwise the
// slots follow the order in which racers were added, and the cap keeps the index within m_Slots:
// if kRacerSlots were 8, a race of 10 would test the first 8.
int sensor_PowerPlay::TestedRacerCount() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return 0;
  return race_flow::IsNetworkGame() ? 1 : std::min(kRacerSlots, mode->GetRacerCount());
}

RaceCar* sensor_PowerPlay::TestedRacer(int slot) const {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return nullptr;
  if (race_flow::IsNetworkGame()) return race_flow::LocalCar(mode);
  return race_flow::CarOf(mode->GetRacerInAddOrder(slot));
}

void sensor_PowerPlay::Check() {
  if (!CurrentRaceMode() || !bEnabled || !ConditionHolds()) return;
  // A negative limit means unlimited runs. A limit of 2 ends the checks once two activations have
  // been counted, and a limit of 0 ends them before any racer is tested.
  if (m_RunCountLimit >= 0 && m_RunCount >= m_RunCountLimit) {
    DisableCallMethod(&g_SensorCheckMethod);
    return;
  }
  const int count = TestedRacerCount();
  for (int slot = 0; slot < count; ++slot) {
    RaceCar* car = TestedRacer(slot);
    // Too few points: the racer is not seen at all, so it enters once it
    // has them.
    if (!car || car->GetPowerPlayLevel() < m_PointCost) continue;
    RacerSlot& state = m_Slots[slot];
    const vec3 position = car->GetWorldPosition();
    const vec3 local = ToSensorSpace(position);
    const bool inside = IsPointInside(position);
    bool enter = inside && !state.inside;
    bool leave = !inside && state.inside;
    // Both samples can lie outside while the way between them crosses the box; the racer then
    // enters and leaves in the same check. A move too long for the speed limit counts as a jump:
    // with 6000 per second and a check every 0.25 seconds, moves of 1500 or more are ignored.
    if (!inside && !state.inside && state.sampled && IntersectsSegment(state.previousLocal, local) &&
        (position - state.previousWorld).Length() < fMaxObjectVelocity * fCheckInterval) {
      enter = leave = true;
    }
    // The slot is updated before the handlers, because they run action chains, and Disable, if
    // called meanwhile, reads the inside flag.
    state = RacerSlot{inside, true, local, position};
    if (enter) OnRacerEnter(car);
    if (leave) OnRacerLeave(car);
  }
  StopWhenSpent();
}

void sensor_PowerPlay::OnRacerEnter(RaceCar* vehicle) {
  // A recharge zone asks for skill 2, a shortcut zone for skill 1. A car without the skill gets
  // neither hint nor zone, and since its slot already says inside, it is asked again only after it
  // has left and come back.
  if (!vehicle || !vehicle->IsSkillAvailable(IsRechargeSound() ? 2 : 1)) return;
  if (vehicle == race_flow::LocalCar(CurrentRaceMode())) ShowHint();
  vehicle->SetPowerPlaySensor(this);
}

void sensor_PowerPlay::OnRacerLeave(RaceCar* vehicle) {
  // Activate passes on whatever TestedRacer returns, which can be null.
  if (!vehicle) return;
  vehicle->SetPowerPlaySensor(nullptr);
  if (vehicle == race_flow::LocalCar(CurrentRaceMode())) HideHint();
}

void power_play::GrowHintBox(vec3& boxMin, vec3& boxMax, const vec3& addedMin, const vec3& addedMax) {
  // A lower bound of exactly zero stands for not set yet, since HintBox starts from zeros. With
  // first lows of 300 and then 250 the result is 250, where a plain minimum would stay at 0.
  const auto low = [](float& current, float added) { current = current == 0.0f ? added : std::min(current, added); };
  low(boxMin.x, addedMin.x);
  low(boxMin.y, addedMin.y);
  low(boxMin.z, addedMin.z);
  boxMax = vec3(std::max(boxMax.x, addedMax.x), std::max(boxMax.y, addedMax.y), std::max(boxMax.z, addedMax.z));
}

HUDKelvoPowerPlay* sensor_PowerPlay::HintElement() const {
  GameModeKelvo* mode = CurrentRaceMode();
  HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  return hud ? hud->GetPowerPlay() : nullptr;
}

// Picks one source for the box. An info marker is used alone; without one, the models shown by the
// enter actions are joined; and if those give nothing, the models of the power play's movies are
// used.
bool sensor_PowerPlay::HintBox(vec3& boxMin, vec3& boxMax) const {
  boxMin = boxMax = vec3(0.0f, 0.0f, 0.0f);
  const auto grow = [&](const IModelObject* model) {
    vec3 low;
    vec3 high;
    if (model && model->GetElementExtentsInWorld(0, low, high)) power_play::GrowHintBox(boxMin, boxMax, low, high);
  };
  const auto isZero = [](const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
  if (m_InfoMarker) {
    vec3 low;
    vec3 high;
    if (m_InfoMarker->GetElementExtentsInWorld(0, low, high)) boxMin = low, boxMax = high;
  } else {
    for (Action* action : m_OnEnterActions) {
      auto* appear = dynamic_cast<act_Appear*>(action);
      if (!appear) continue;
      grow(dynamic_cast<ModelObject*>(appear->cTarget));
      for (iact_Appear* target : appear->aTargets) grow(dynamic_cast<ModelObject*>(target));
    }
    if (isZero(boxMin) && isZero(boxMax)) {
      // Ids are kept instead of pointers, so each model is looked up afresh, and a lookup that
      // finds no ModelObject is skipped by grow.
      for (int id : m_MovieModels) grow(dynamic_cast<ModelObject*>(engine::ObjectManager().FindObjectByID(id)));
    }
  }
  // A corner still at the origin counts as missing. The callers then leave the HUD's zone as it
  // is.
  return !isZero(boxMin) && !isZero(boxMax);
}

// The enter actions run on each call, even without a HUD; the shown flag guards the HUD part
// alone.
void sensor_PowerPlay::ShowHint() {
  RunActionChain(m_OnEnterActions);
  HUDKelvoPowerPlay* hud = HintElement();
  if (!hud || m_HintShown) return;
  m_HintShown = true;
  vec3 boxMin;
  vec3 boxMax;
  if (!HintBox(boxMin, boxMax)) return;
  hud->SetZoneKind(m_SoundOnEnter);
  hud->SetZone(boxMin, boxMax, m_InfoMarker != nullptr, this);
  hud->SetState(HUDKelvoPowerPlay::kStateApproaching);
}

void sensor_PowerPlay::HideHint() {
  RunActionChain(m_OnLeaveActions);
  m_HintShown = false;
  if (HUDKelvoPowerPlay* hud = HintElement()) {
    // While Activate is running, this is reached through Disable and through the leaves it fires,
    // and the HUD must then change to active instead of off.
    hud->SetState(m_Activating ? HUDKelvoPowerPlay::kStateActive : HUDKelvoPowerPlay::kStateOff);
  }
}

// The inside flags are left set here. Activate calls this before its own loop over the slots,
// which relies on them to find the racers still in the zone.
void sensor_PowerPlay::Disable() {
  bEnabled = false;
  GameModeKelvo* mode = CurrentRaceMode();
  RaceCar* local = race_flow::LocalCar(mode);
  if (!local) return;
  for (int slot = 0; slot < TestedRacerCount(); ++slot) {
    if (TestedRacer(slot) == local && m_Slots[slot].inside) {
      HideHint();
      return;
    }
  }
}

// Activate opens the area and InvokePostActions closes it again. Without a race mode, or with a
// path manager of another type, nothing happens.
void sensor_PowerPlay::SetPathClosed(bool closed) {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* path = mode ? dynamic_cast<TarskPathManager*>(mode->GetPathManager()) : nullptr;
  if (path) path->SetAreaClosed(m_PowerPlayArea, closed);
}

void sensor_PowerPlay::Activate(RaceCar* activator, bool remote) {
  // Activate disables the zone further down, so a second activation is refused here until the
  // cooldown has enabled it again.
  if (m_PowerPlayActions.empty() || !IsEnabled()) return;
  m_Activating = true;
  m_Activator = activator;
  RunActionChain(m_PowerPlayActions);
  m_RunState = kActionsRunning;
  // The later phases are all timed from this moment.
  m_ActivationTime = static_cast<float>(GetTime());
  RegisterFrameHandler(0x2000000);
  Disable();
  ++m_RunCount;
  // A remote activation came in as a message, and the server passes that on in
  // OnActivationMessage, so sending it from here as well would repeat it.
  if (activator && !remote) {
    if (GameModeKelvo* mode = CurrentRaceMode()) mode->ClearPowerPlaySensor(this);
    if (race_flow::IsNetworkGame()) SendActivation();
  }
  for (int slot = 0; slot < TestedRacerCount(); ++slot) {
    if (!m_Slots[slot].inside) continue;
    // Clearing the flag lets a racer that stays in the box count as entering again once the zone
    // is enabled, so it gets the zone back without driving out first.
    m_Slots[slot].inside = false;
    OnRacerLeave(TestedRacer(slot));
  }
  // This stops the check and not the frame handler, so the last permitted run still goes through
  // its post actions and closes the path.
  if (m_RunCountLimit >= 0 && m_RunCount >= m_RunCountLimit) DisableCallMethod(&g_SensorCheckMethod);
  SetPathClosed(false);
  m_Activating = false;
}

// The message carries one 32-bit owner id, and OnActivationMessage must read exactly what is
// written here. The server tells everyone itself, while a client tells the server and leaves the
// passing on to it.
void sensor_PowerPlay::SendActivation() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || mode->GetGameModeType() == race_mode::kModeFreeRace) return;
  if (!MessageNew(kActivationMessage)) return;
  CNetSession& net = engine::Network();
  net.GetMessageWriter().WriteInt32(net.GetLocalOwnerID());
  if (net.IsServer()) {
    net.SendToAll();
  } else {
    net.SendToServer();
  }
}

void sensor_PowerPlay::OnMessage() {
  if (engine::Network().GetMessageType() == kActivationMessage) OnActivationMessage();
}

// Judges by the position this machine holds for the racer. A missing mode, racer or body counts as
// outside. Whether the zone is enabled is left to the caller.
bool sensor_PowerPlay::IsOwnersRacerInside(int ownerId) const {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* racer = mode ? mode->FindRacerOfOwner(ownerId) : nullptr;
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  return body && track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ToSensorSpace(body->GetWorldPosition()));
}

// The owner id in the payload is the sender's word alone: the server runs the
// power play for the connection the message came on, only while the zone is
// free and that player's racer stands in it here, and passes that id on; a
// client takes it only from the server.
void sensor_PowerPlay::OnActivationMessage() {
  CNetSession& net = engine::Network();
  int32_t owner = 0;
  net.GetMessageReader().ReadInt32(owner);
  // The message is read to its end before any decision, and one that does not end properly is
  // dropped.
  if (!net.EndMessageRead()) return;
  const int sender = net.GetMessageSender();
  if (net.IsServer()) {
    owner = sender;
    if (sender == net::kServerOwnerID || !IsEnabled() || !IsOwnersRacerInside(owner)) return;
    if (MessageNew(kActivationMessage)) {
      net.GetMessageWriter().WriteInt32(owner);
      // The sender is left out because it has already run its own activation before sending.
      net.SendToAllBut(sender);
    }
  } else if (sender != net::kServerOwnerID) {
    return;
  }
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || m_PowerPlayActions.empty()) return;
  // Passing true for remote keeps this activation from being sent again. Activate also tests
  // whether the zone is enabled, so a machine still in the middle of a run ignores the message.
  Activate(race_flow::CarOf(mode->FindRacerOfOwner(owner)), true);
}

// The path closes even when there are no post actions to run.
void sensor_PowerPlay::InvokePostActions() {
  if (!m_PowerPlayPostActions.empty()) RunActionChain(m_PowerPlayPostActions);
  SetPathClosed(true);
}

void sensor_PowerPlay::OnRacerFinishedPowerPlay(IGSObject* racer) {
  // Ends the wait after the actions early, for the activating racer alone. With activation at 100,
  // actions of 8 seconds and a delay of 5, the post actions come after 108 instead of 113.
  // OnPostUpdate puts the full delay back once the cooldown is over.
  if (m_Activator && static_cast<IGSObject*>(m_Activator) == racer) m_CurrentPostDelay = 0.0f;
}

// Takes the longest movie, not the sum: movies of 4 and 7 seconds give 7. Without a level or any
// movies the length is 0, and the phase then lasts no longer than its delay. When models is given,
// it also collects the ids of the movies' model objects.
float sensor_PowerPlay::MeasureMovies(const ActionList& actions, std::vector<int>* models) const {
  ILevel* level = GetLevel();
  float longest = 0.0f;
  if (!level) return longest;
  for (Action* action : actions) {
    auto* play = dynamic_cast<act_Movie*>(action);
    if (!play || !play->cMovie) continue;
    const qrv::string name = play->cMovie->GetMovieName();
    if (models) {
      for (IGSObject* model : level->GetMovieModelObjects(name.c_str())) models->push_back(model->GetID());
    }
    longest = std::max(longest, level->MovieGetLength(name.c_str()));
  }
  return longest;
}

// The checks' phase is drawn on a stream of its own: the AI riders never run
// a power play, and placing a zone must not change how they draw.
void sensor_PowerPlay::OnCreate() {
  RandomStream(rnd::GetState()).Run([this] { sensor_Track::OnCreate(); });
}

void sensor_PowerPlay::OnPostCreate() {
  sensor_Track::OnPostCreate();
  m_CurrentPostDelay = m_PostActionsDelay;
  // Emptied first, so that a repeated call does not list the same models twice.
  m_MovieModels.clear();
  m_ActionsLength = MeasureMovies(m_PowerPlayActions, &m_MovieModels);
  m_PostActionsLength = MeasureMovies(m_PowerPlayPostActions, nullptr);
}

// Moves on by at most one phase per call, against times counted from the activation, so a late
// frame does not push back the later phases. With activation at 100, actions of 8, a delay of 2,
// post actions of 3 and a cooldown of 5, the post actions run after 110, the cooldown begins after
// 113 and the zone opens after 118.
void sensor_PowerPlay::OnPostUpdate() {
  const float now = static_cast<float>(GetTime());
  const float actionsEnd = m_ActivationTime + m_ActionsLength + m_CurrentPostDelay;
  switch (m_RunState) {
    case kIdle:
      // The handler removes itself on the first call after the cooldown has ended.
      UnregisterFrameHandler();
      return;
    case kActionsRunning: {
      HUDKelvoPowerPlay* hud = HintElement();
      vec3 boxMin;
      vec3 boxMax;
      // The box is measured again on each call while the actions run, so the hint can follow
      // models that move.
      if (hud && m_UpdateInfoPosition && HintBox(boxMin, boxMax)) {
        hud->MoveZone(boxMin, boxMax, m_InfoMarker != nullptr, this);
      }
      if (now <= actionsEnd) return;
      // The state changes before the post actions run, so they run once per activation. Clearing
      // the activator afterwards means a racer finishing later no longer changes the delay, which
      // the remaining phases still count with.
      m_RunState = kPostActionsRunning;
      InvokePostActions();
      m_Activator = nullptr;
      if (hud) hud->ClearZone(this);
      return;
    }
    case kPostActionsRunning:
      if (now > actionsEnd + m_PostActionsLength) m_RunState = kCoolingDown;
      return;
    case kCoolingDown:
      // A negative cooldown counts as none.
      if (now <= actionsEnd + m_PostActionsLength + std::max(0.0f, m_CooldownTime)) return;
      // Restored here because OnRacerFinishedPowerPlay may have set it to zero for this run.
      m_CurrentPostDelay = m_PostActionsDelay;
      m_RunState = kIdle;
      Enable();
      return;
    default:
      return;
  }
}

// Load must read these values in the same order: three for each slot, then the activation time,
// the run count and the hint flag. The phase is not written, since Load ends in RestartChecks,
// which begins from idle.
void sensor_PowerPlay::Save(ISaveFile* file) {
  sensor_Track::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  for (const RacerSlot& state : m_Slots) {
    chunk.GetChunk()->WriteBool(state.inside);
    chunk.GetChunk()->WriteVec3(state.previousLocal);
    chunk.GetChunk()->WriteVec3(state.previousWorld);
  }
  chunk.GetChunk()->WriteFloat(m_ActivationTime);
  chunk.GetChunk()->WriteInt(m_RunCount);
  chunk.GetChunk()->WriteBool(m_HintShown);
}

void sensor_PowerPlay::Load(ISaveFile* file) {
  sensor_Track::Load(file);
  {
    FileChunk chunk(SgOpenChunk(file));
    // A chunk with another id leaves the zone's values as they are, and the checks are restarted
    // all the same.
    if (chunk.GetID() == kSaveChunkId) {
      for (RacerSlot& state : m_Slots) {
        state.inside = chunk.GetChunk()->ReadBool();
        state.previousLocal = chunk.GetChunk()->ReadVec3();
        state.previousWorld = chunk.GetChunk()->ReadVec3();
        // The restored positions count as a real sample, so the first check after loading can
        // already detect a racer crossing the box.
        state.sampled = true;
      }
      m_ActivationTime = chunk.GetChunk()->ReadFloat();
      m_RunCount = chunk.GetChunk()->ReadInt();
      m_HintShown = chunk.GetChunk()->ReadBool();
    }
  }
  RestartChecks();
}

// Brings the zone back to idle with its check running, whatever phase it was in. The frame handler
// goes first, so no old phase carries on.
void sensor_PowerPlay::RestartChecks() {
  UnregisterFrameHandler();
  DisableCallMethod(&g_PowerPlayInvokePostActions);
  m_RunState = kIdle;
  m_Activator = nullptr;
  m_Activating = false;
  Enable();
  // Any check already scheduled is cancelled before the new one is set up, so the zone is not
  // tested twice per interval.
  DisableCallMethod(&g_SensorCheckMethod);
  // A random phase within the interval spreads the checks of several zones over different frames.
  // With an interval of 0.5, one zone may start after 0.1 seconds and another after 0.4.
  const float phase = RandomStream(rnd::GetState()).Run([this] { return RandomFloat(fCheckInterval); });
  CallMethodEvery(&g_SensorCheckMethod, fCheckInterval, phase);
}
