/*
 * Hands the player's vehicle to a controller when a track box is entered and can give it back when
 * the box is left. The registered fields hold the level's settings, and OnVehicleEnter passes the
 * chosen type and the sensor itself to the vehicle. The vehicle is remembered from entering to
 * leaving, and through a save, because leaving acts on that pointer.
 */
#include "race/Quad/VehicleSensor.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/VehicleWaypoint.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<sensor_Vehicle> sensor_Vehicle::s_RTTI("sensor_Vehicle", sensor_Vehicle::kClassId,
                                                       &sensor_Vehicle::RegisterFields, &sensor_TrackBox::s_RTTI);

void sensor_Vehicle::RegisterFields() {
  RTTIFields<sensor_Vehicle> fields(s_RTTI);
  // The enter and leave overrides below replace the inherited ones without calling them; these
  // inherited fields are hidden here.
  for (const char* hidden : {"cSide", "cOnEnter", "cOnLeave", "nOnEnterTimes", "nOnLeaveTimes"}) {
    s_RTTI.HideField(hidden);
  }
  // The value 2 must stay equal to vehicle_control::kLine, since m_Type is passed on unchanged as
  // the controller type.
  fields.EnumValue(&sensor_Vehicle::m_Type, "m_Type", "f:EDIT;d:Type of action;",
                   {{2, "VehicleControllerType::Line", "d:Drive along vehicle waypoints;"}});
  // VehicleControllerPoint copies this list in Start, while VehicleControllerLine ignores its
  // sensor argument and finds its own first waypoint.
  fields.Pointers<std::vector<VehicleWaypoint*>, VehicleWaypoint>(
      &sensor_Vehicle::m_PathPoints, VehicleWaypoint::s_RTTI, "m_PathPoints",
      "f:EDIT;d:Targets list;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLE WAYPOINTS;");
  fields.Value<CRTTIFieldFloat>(&sensor_Vehicle::m_Timeout, "m_Timeout",
                                "f:EDIT;d:Timeout to complete;c: LINE CONTROLLER;");
  fields.Value<CRTTIFieldFloat>(&sensor_Vehicle::m_Proximity, "m_Proximity",
                                "f:EDIT;d:Waypoint distance that switches to next waypoint;c: LINE CONTROLLER;");
  // The 0.5 sec in the description is the sample interval written into
  // VehicleControllerLine::Update; change both together.
  fields.Value<CRTTIFieldFloat>(
      &sensor_Vehicle::m_DistanceDelta, "m_DistanceDelta",
      "f:EDIT;d:Distance increase delta on 0.5sec to activate next waypoint;c: LINE CONTROLLER;");
  fields.Value<CRTTIFieldFloat>(&sensor_Vehicle::m_AutoModeRatio, "m_AutoModeRatio",
                                "f:EDIT;d:Auto-controll ratio (1.0 - full auto, 0.0 - manual);c: LINE CONTROLLER;");
  fields.Value<CRTTIFieldFloat>(&sensor_Vehicle::m_AngleTollerance, "m_AngleTollerance",
                                "f:EDIT;d:On entering sensor: Vehicle forward vector consistency with next "
                                "waypoint position (deg);c: LINE CONTROLLER;");
  fields.Value<CRTTIFieldBool>(&sensor_Vehicle::m_StopOnLeave, "m_StopOnLeave",
                               "f:EDIT;d:Reset controlls after leaving sensor;c: LINE CONTROLLER;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldFloat>(
      &sensor_Vehicle::m_DriveSoft, "m_DriveSoft",
      "f:EDIT;d:How agressive will drivers actions be (0-super agressive, 40-softy);c: LINE CONTROLLER;");
}

void sensor_Vehicle::OnCreate() {
  sensor_TrackBox::OnCreate();
  SetGSOFlags(1u);
}

void sensor_Vehicle::FireEnter(GameObject* object) {
  (void)object;
  // The entering object is not needed, because OnVehicleEnter asks the race mode for the player's
  // vehicle.
  OnVehicleEnter();
}
void sensor_Vehicle::FireEnterNoObject() { OnVehicleEnter(); }
void sensor_Vehicle::FireLeave(GameObject* object) {
  (void)object;
  OnVehicleLeave();
}
void sensor_Vehicle::FireLeaveNoObject() { OnVehicleLeave(); }

void sensor_Vehicle::OnVehicleEnter() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  // If the player's vehicle is not a RaceCar this becomes null, which also drops the one
  // remembered before, and a later leave resets nothing.
  m_Vehicle = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
  if (m_Vehicle) m_Vehicle->SetVehicleController(m_Type, this, true);
}

void sensor_Vehicle::OnVehicleLeave() {
  if (!CurrentRaceMode()) return;
  // Without m_StopOnLeave the controller stays in charge after the vehicle has left the box.
  if (m_StopOnLeave && m_Vehicle) m_Vehicle->ResetVehicleController();
}

void sensor_Vehicle::Save(ISaveFile* file) {
  sensor_TrackBox::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Saving the reference lets a game loaded inside the box still reset the vehicle on leaving.
  // Load has to read in the same order, base class first.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Vehicle));
}

void sensor_Vehicle::Load(ISaveFile* file) {
  sensor_TrackBox::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another ID leaves m_Vehicle as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  m_Vehicle = dynamic_cast<RaceCar*>(SgLoadObjectRef(&chunk));
}
