#pragma once
// The thin base of everything that rides on the engine's rigid-body vehicle
// physics: an actor that knows which physics description to hand the engine
// and asks for the vehicle kind of physics. Wheels, drivetrain and steering
// belong to the car built on it.

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/Actor.h"

class ODEVehicle : public Actor {
 public:
  static constexpr int kClassId = 0x2004C;
  // The engine's rigid-body vehicle kind.
  static constexpr int kPhysicsTypeVehicle = 6;
  static constexpr const char* kDefaultPhysicsScript = "Data/Physics/Generic/ODEPhysicsVehicle.scr";

  static CRTTIGameScript<ODEVehicle> s_RTTI;
  static void RegisterFields();

  ODEVehicle();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Asks the engine for vehicle physics from the description named now;
  // whether the engine could read it is the engine's business.
  virtual void CreatePhysics();
  // "ODE_Trolley", the object's name and the binding's own text, one a line.
  virtual qrv::string& GetDebugInfo(qrv::string& text);

  qrv::string m_sPhysicsScript;
};
