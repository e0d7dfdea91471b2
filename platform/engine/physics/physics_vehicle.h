#pragma once
// Vehicle descriptions (".phx", and the generic ".scr" of the same syntax):
// what the engine builds for physics type 6. A configuration script of our
// own; lengths in cm, object space of the vehicle (x left, y up, z forward),
// masses in kg.
//
//   !chassis(f)             mass of the chassis body
//   !box(v3, v3)            one box of the chassis: min and max corner
//   !rider(f, v3, v3)       the rider proxy: mass, box min, box max (at most one)
//   !wheel(v3, f, f)        hub, radius, mass; exactly four, in wheel order
//                           (front left, front right, rear left, rear right)
//   !suspension(f, f, f)    error reduction, constraint-force mixing and
//                           travel (how far a hub may move up or down from
//                           where the file puts it) of every wheel
//
// A name without a folder is looked up under "Data/Physics/Vehicle/". A
// file that does not parse, an unknown keyword, no chassis mass or box, a
// count of wheels other than four, a box with its min above its max, a
// non-positive mass, radius or travel, or an error reduction outside (0, 1]
// fails the load.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

struct SVehicleBox {
  vec3 boxMin;
  vec3 boxMax;
};

struct SVehicleWheelDesc {
  vec3 hub;
  float radius = 0.0f;
  float mass = 0.0f;
};

struct SVehicleDescription {
  float chassisMass = 0.0f;
  std::vector<SVehicleBox> boxes;
  bool hasRider = false;
  float riderMass = 0.0f;
  SVehicleBox rider;
  std::vector<SVehicleWheelDesc> wheels;
  float suspensionErp = 0.2f;
  float suspensionCfm = 0.001f;
  float suspensionTravel = 20.0f;
};

namespace engine {

inline constexpr const char* kVehicleDescriptionFolder = "Data/Physics/Vehicle/";

// The path a vehicle's physics script names: bare names sit in the folder above.
std::string VehicleDescriptionPath(const char* name);
// False (with a crash-log line naming the file) when the description fails.
bool LoadVehicleDescription(const char* name, SVehicleDescription& out);
// Where the chassis boxes put the chassis's centre of mass (object space),
// each box weighing its share by volume.
vec3 VehicleChassisCentre(const SVehicleDescription& desc);
bool LoadVehicleDescriptionFromText(const wchar_t* text, size_t count, const char* sourceName,
                                    SVehicleDescription& out);

}  // namespace engine

#pragma GCC visibility pop
