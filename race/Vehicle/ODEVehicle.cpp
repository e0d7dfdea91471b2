/*
 * Gives an actor a script-editable physics description path and passes it to the engine when
 * vehicle physics is created. The constructor fills in the default path, so CreatePhysics has a
 * description even if no script sets the field.
 */
#include "race/Vehicle/ODEVehicle.h"

#include <string>

#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<ODEVehicle> ODEVehicle::s_RTTI("ODEVehicle", ODEVehicle::kClassId, &ODEVehicle::RegisterFields,
                                               &Actor::s_RTTI);

void ODEVehicle::RegisterFields() {
  RTTIFields<ODEVehicle> fields(s_RTTI);
  fields.String<qrv::string, &ODEVehicle::m_sPhysicsScript>("m_sPhysicsScript",
                                                            "f:EDIT;e:EDIT|BROWSE_FILE;c:TROLLEY;p:all;");
}

ODEVehicle::ODEVehicle() : m_sPhysicsScript(kDefaultPhysicsScript) {}

void ODEVehicle::CreatePhysics() { SetPhysicsType(kPhysicsTypeVehicle, m_sPhysicsScript.c_str(), false); }

// The text passed in is input too: the binding receives it to append to, and the heading goes in
// front.
qrv::string& ODEVehicle::GetDebugInfo(qrv::string& text) {
  std::string bindText = text.c_str();
  OdePhysicsBind()->AppendDebugText(bindText);
  text = qrv::string(("ODE_Trolley\nname: " + std::string(GetName()) + "\n" + bindText).c_str());
  return text;
}
