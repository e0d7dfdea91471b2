// The race car's drive controller: normal driving, or a level's controller
// taking the quad along waypoints.

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/Quad/VehicleController.h"
#include "race/RaceCar/RaceCar.h"

namespace {

// A null name tells SetVehicleController to make nothing for that kind.
const char* DriveControllerClass(int kind) {
  if (kind == vehicle_control::kNormal) return "VehicleControllerNormal";
  if (kind == vehicle_control::kLine) return "VehicleControllerLine";
  return nullptr;
}

}  // namespace

// The kept pointer is used only if its id still finds an object at the same address. A controller
// deleted elsewhere, or an id now held by another object, gives null.
VehicleController* RaceCar::GetDriveController() const {
  IGSObject* live = m_DriveControllerId > 0 ? engine::ObjectManager().FindObjectByID(m_DriveControllerId) : nullptr;
  if (!live || live != static_cast<IGSObject*>(m_DriveController)) return nullptr;
  return m_DriveController;
}

// A live controller of the same kind is kept and simply started again with the new target. Null
// means that no controller is left.
VehicleController* RaceCar::SetVehicleController(int kind, IGSObject* target, bool deleteOld) {
  VehicleController* current = GetDriveController();
  if (!current || current->GetControllerType() != kind) {
    // Without deleteOld the old object lives on, but the car no longer refers to it.
    if (deleteOld) DeleteOwnedObject(m_DriveControllerId);
    // A kind that makes nothing leaves no controller behind: a pointer to
    // the one just deleted would be driven on the next step.
    m_DriveController = nullptr;
    m_DriveControllerId = 0;
    const char* className = DriveControllerClass(kind);
    CRTTI* record = className ? FindGameClass(className) : nullptr;
    IGSObject* made = record ? CreateObject(record, true, nullptr) : nullptr;
    m_DriveController = dynamic_cast<VehicleController*>(made);
    if (!m_DriveController) {
      // An object that is not a VehicleController would have no holder, so it goes at once.
      if (made) engine::ObjectManager().DeleteObject(made);
      return nullptr;
    }
    m_DriveControllerId = m_DriveController->GetID();
  }
  m_DriveController->SetVehicle(this);
  m_DriveController->Start(target);
  return m_DriveController;
}

void RaceCar::ResetVehicleController() {
  // Input is disabled while the old controller still exists. Its replacement gets the car but is
  // not started.
  if (VehicleController* current = GetDriveController()) current->DisableInput();
  DeleteOwnedObject(m_DriveControllerId);
  m_DriveController = nullptr;
  m_DriveControllerId = 0;
  CRTTI* record = FindGameClass("VehicleControllerNormal");
  m_DriveController = dynamic_cast<VehicleController*>(record ? CreateObject(record, true, nullptr) : nullptr);
  if (!m_DriveController) return;
  m_DriveControllerId = m_DriveController->GetID();
  m_DriveController->SetVehicle(this);
}
