/*
 * Gives small trigger volumes their effects: shifting the race camera, showing a warning,
 * reporting a hidden place, opening a tutorial page, or running an action list at activation or
 * across a network game. Some sensors override FireEnter and FireLeave, while the hidden-place and
 * tutorial sensors replace Check and test the player's position themselves. The mode, HUD and
 * camera are looked up at the moment of use, and a missing camera or HUD means no effect. The
 * movie sensor alone keeps state between its enter and its network message: a count of enters to
 * skip, because the message has already run the list.
 */
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/Track/Sensors/SmallSensors.h"

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/net/net_session.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Sensors/RaceZones.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"

namespace small_sensors {

// Looked up anew for each enter and leave. The result can be null, and both callers test it.
CarCameraOffRoad* RaceCameraOf() { return CamerasManagerKelvo::GetRaceCamera(); }

// The comparison is exact and needs all three components at zero: (0, 0, 0.5) counts as a set
// shift.
bool IsZero(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Any missing link from mode to HUD to warning drops the request quietly; it is not kept for
// later.
void ShowHangoverWarning(bool show) {
  GameModeKelvo* mode = CurrentRaceMode();
  HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  HUDKelvoHangoverObstacle* warning = hud ? hud->GetHangoverObstacle() : nullptr;
  if (!warning) return;
  show ? warning->ShowWarning() : warning->Hide();
}

// The race-mode types whose races show tutorial pages.
bool ShowsTutorials(int modeType) { return modeType == 0 || modeType == 2; }

// All conditions must hold together. The race and the script logic are tested first because the
// later calls use them. sensor_Tutorial::Check takes a false as final and stops its checks.
bool TutorialSensorsOnForRace() {
  const RaceInfo* race = race_flow::SelectedSingleRace();
  const IRaceScriptLogic* logic = race_flow::ScriptLogic();
  return race && logic && g_DeveloperOptions.TutorialAvailable && logic->IsTutorialRace(race) &&
         logic->IsTournamentStart(race);
}

}  // namespace small_sensors

using namespace small_sensors;

// ---- sensor_Camera ----

CRTTIGameScript<sensor_Camera> sensor_Camera::s_RTTI("sensor_Camera", sensor_Camera::kClassId,
                                                     &sensor_Camera::RegisterFields, &sensor_TrackBox::s_RTTI);

void sensor_Camera::RegisterFields() {
  RTTIFields<sensor_Camera> fields(s_RTTI);
  fields.Value<CRTTIFieldVec3>(&sensor_Camera::m_PosShift, "m_PosShift", "f:EDIT;");
  fields.Value<CRTTIFieldVec3>(&sensor_Camera::m_TargetShift, "m_TargetShift", "f:EDIT;");
}

// The base's enter handling comes first, so it happens even without a race camera. With m_PosShift
// at (0, 2, 0) and m_TargetShift at zero, only the position shift is changed.
void sensor_Camera::FireEnter(GameObject* object) {
  sensor_TrackBox::FireEnter(object);
  CarCameraOffRoad* camera = RaceCameraOf();
  if (!camera) return;
  // A zone that leaves a shift at zero leaves the camera's own.
  if (!IsZero(m_PosShift)) camera->SetPositionShift(m_PosShift);
  if (!IsZero(m_TargetShift)) camera->SetTargetShift(m_TargetShift);
}

// Both shifts go back to zero, whichever of them this zone had set. No earlier value is
// remembered, so shifts do not stack across overlapping zones.
void sensor_Camera::FireLeave(GameObject* object) {
  sensor_TrackBox::FireLeave(object);
  if (CarCameraOffRoad* camera = RaceCameraOf()) {
    camera->SetPositionShift(vec3(0.0f, 0.0f, 0.0f));
    camera->SetTargetShift(vec3(0.0f, 0.0f, 0.0f));
  }
}

// Checks stop only when both counts have reached zero. With no enters left but one leave remaining
// they go on, so that the leave can still reset the camera.
void sensor_Camera::StopWhenSpent() {
  if (nOnEnterTimes == 0 && nOnLeaveTimes == 0) DisableCallMethod(&g_SensorCheckMethod);
}

// ---- sensor_HangoverObstacle ----

CRTTIGameScript<sensor_HangoverObstacle> sensor_HangoverObstacle::s_RTTI("sensor_HangoverObstacle",
                                                                         sensor_HangoverObstacle::kClassId,
                                                                         &NoRTTIFields, &sensor_TrackBox::s_RTTI);

// The base version is not called, so the box sensor's own enter handling does not run; the warning
// is the whole effect, whatever object enters.
void sensor_HangoverObstacle::FireEnter(GameObject* object) {
  (void)object;
  ShowHangoverWarning(true);
}

void sensor_HangoverObstacle::FireLeave(GameObject* object) {
  (void)object;
  ShowHangoverWarning(false);
}

void HangoverObstacle::RegisterFields() {
  RTTIFields<HangoverObstacle> fields(s_RTTI);
  fields.Pointers<qrv::vector<sensor_HangoverObstacle*>, sensor_HangoverObstacle>(
      &HangoverObstacle::m_Sensors, sensor_HangoverObstacle::s_RTTI, "m_Sensors", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
}

// ---- sensor_HiddenAchievement ----

CRTTIGameScript<sensor_HiddenAchievement> sensor_HiddenAchievement::s_RTTI("sensor_HiddenAchievement",
                                                                           sensor_HiddenAchievement::kClassId,
                                                                           &NoRTTIFields, &sensor_TrackBox::s_RTTI);

// Told at every check while the player stands in the place.
void sensor_HiddenAchievement::Check() {
  if (!bEnabled || !m_Module) return;
  // No enter or leave is tracked here, so the receiver must cope with repeated reports of the same
  // place.
  if (!IsPointInside(GetPlayerPosition())) return;
  // The search runs only once the player is known to be inside. If no live object is found, or it
  // lacks the interface, the cast gives null and nothing is reported.
  if (auto* places = dynamic_cast<IRaceHiddenPlaces*>(FindLiveObjectOfClass(IRaceHiddenPlaces::kClassName))) {
    places->OnHiddenPlaceFound();
  }
}

// ---- sensor_Parachute ----

CRTTIGameScript<sensor_Parachute> sensor_Parachute::s_RTTI("sensor_Parachute", sensor_Parachute::kClassId,
                                                           &NoRTTIFields, &sensor_TrackBox::s_RTTI);

// ---- sensor_Init ----

CRTTIGameScript<sensor_Init> sensor_Init::s_RTTI("sensor_Init", sensor_Init::kClassId, &sensor_Init::RegisterFields,
                                                 &EditorRenderableObject::s_RTTI);

void sensor_Init::RegisterFields() {
  RTTIFields<sensor_Init> fields(s_RTTI);
  fields.Pointers<ActionList, Action>(&sensor_Init::cOnInit, Action::s_RTTI, "cOnInit",
                                      "f:EDIT;e:EXPANDABLE;c:SENSOR;");
}

// The base activates first, then the list runs. Nothing records an earlier run, so a further
// activation runs the list again.
void sensor_Init::OnActivateOnModule() {
  EditorRenderableObject::OnActivateOnModule();
  if (!cOnInit.empty()) RunActionChain(cOnInit);
}

// ---- sensor_Tutorial ----

CRTTIGameScript<sensor_Tutorial> sensor_Tutorial::s_RTTI("sensor_Tutorial", sensor_Tutorial::kClassId,
                                                         &sensor_Tutorial::RegisterFields, &sensor_TrackBox::s_RTTI);

void sensor_Tutorial::RegisterFields() {
  RTTIFields<sensor_Tutorial> fields(s_RTTI);
  fields.String<qrv::string, &sensor_Tutorial::m_InfoId>("m_InfoId", "f:EDIT;d:Tutorial info id;");
  fields.Pointer<ModelObject>(&sensor_Tutorial::m_Target, ModelObject::s_RTTI, "m_Target",
                              "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // The chosen number is passed to ShowTutorialInfo unchanged, so these values must agree with the
  // pointer types that call expects.
  fields.EnumValue(&sensor_Tutorial::m_Type, "m_Type", "f:EDIT;e:COMBO;c:SENSOR_TUTORIAL;d:Sensor pointer type;",
                   {{0, "ETutorialSensorPointer::NONE", "None"},
                    {1, "ETutorialSensorPointer::ARROW", "Arrow"},
                    {2, "ETutorialSensorPointer::HIGHLIGHT", "Highlight"},
                    {3, "ETutorialSensorPointer::ARROW_AND_SPOT_HIGHLIGHT", "Arrow and highlight"}});
}

// There are two kinds of exit. A network game or a race without tutorials switches the checks off
// for good, while the other early returns only wait for a later check. The order matters: a
// missing car returns before the tutorial test, so the sensor is not switched off on that account.
void sensor_Tutorial::Check() {
  if (race_flow::IsNetworkGame()) {
    DisableCallMethods();
    return;
  }
  GameModeKelvo* mode = CurrentRaceMode();
  RaceCar* car = race_flow::LocalCar(mode);
  if (!car || car->HasFinished()) return;
  m_TutorialsEnabled = TutorialSensorsOnForRace();
  if (!m_TutorialsEnabled) {
    DisableCallMethods();
    return;
  }
  if (!bEnabled || !m_Module) return;
  // A sensor without a condition passes. The condition is evaluated before the position test, so
  // it also runs while the player is outside the box.
  if (m_Condition && !m_Condition->Evaluate(nullptr)) return;
  if (mode->IsRaceFinished() || !ShowsTutorials(mode->GetGameModeType())) return;
  if (!IsPointInside(GetPlayerPosition())) return;
  mode->ShowTutorialInfo(false, m_InfoId.c_str(), m_Target, m_Type);
  // One page per sensor and level run.
  DisableCallMethods();
}

// ---- sensor_GlobalMovie ----

CRTTIGameScript<sensor_GlobalMovie> sensor_GlobalMovie::s_RTTI("sensor_GlobalMovie", sensor_GlobalMovie::kClassId,
                                                               &sensor_GlobalMovie::RegisterFields,
                                                               &sensor_TrackBox::s_RTTI);

void sensor_GlobalMovie::RegisterFields() { s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag); }

// Outside a network game the list runs at once. In one, only the machine whose local racer leads
// starts it. If a client leads, it sends to the server and runs the list; the server's OnMessage
// passes the message to the others and runs the list too. Each receiving machine then skips its
// next own enter.
void sensor_GlobalMovie::FireEnter(GameObject*) {
  if (!race_flow::IsNetworkGame()) {
    FireEnterNoObject();
    return;
  }
  // This machine already ran the list for the leader's enter.
  if (m_ReceivedCount > 0) {
    // The count drops from 1 to 0, so the enter after this one is handled as new and may send
    // again.
    --m_ReceivedCount;
    return;
  }
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceNetPlayer* local = mode ? GameModeKelvo::GetLocalNetRecord() : nullptr;
  IRaceModeRacer* racer = local ? local->GetRaceVehicle() : nullptr;
  // A racer who is not leading neither sends nor runs the list here; that machine runs it when the
  // message arrives.
  if (!racer || !mode->IsLeadingRacer(racer)) return;
  if (MessageNew(kMovieMessage)) {
    CNetSession& net = engine::Network();
    // The server reaches everyone directly, while a client's message goes through the server. If
    // no message can be started, the list still runs on this machine.
    if (net.IsServer()) {
      net.SendToAll();
    } else {
      net.SendToServer();
    }
  }
  FireEnterNoObject();
}

// The message carries nothing to trust: the server takes it only from the
// owner of the leading racer and passes it on as its own, and a client only
// from the server. At most one pending enter is skipped, whatever arrives.
void sensor_GlobalMovie::OnMessage() {
  CNetSession& net = engine::Network();
  // A message of another type, or one whose read does not end properly, is dropped before any
  // state changes.
  if (net.GetMessageType() != kMovieMessage || !net.EndMessageRead()) return;
  const int sender = net.GetMessageSender();
  if (net.IsServer()) {
    GameModeKelvo* mode = CurrentRaceMode();
    IRaceModeRacer* racer = mode ? mode->FindRacerOfOwner(sender) : nullptr;
    // The server's own enter is already spread by SendToAll in FireEnter, so its id is refused
    // here. Leadership is judged by the server's own race mode at the time of arrival.
    if (sender == net::kServerOwnerID || !racer || !mode->IsLeadingRacer(racer)) return;
    // The sender is left out because it ran the list in FireEnter before the message arrived;
    // sending it back would run the list there twice.
    if (MessageNew(kMovieMessage)) net.SendToAllBut(sender);
  } else if (sender != net::kServerOwnerID) {
    return;
  }
  // The count is set and not added to: two messages before the next enter still leave 1. The list
  // is then run directly and not through FireEnter, which could send the message again.
  m_ReceivedCount = 1;
  FireEnterNoObject();
}
