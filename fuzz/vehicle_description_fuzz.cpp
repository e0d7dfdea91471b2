// Reads arbitrary bytes as a vehicle description (UTF-8 text). What the
// reader accepts goes to the physics as it stands, so it must hold what the
// solver can step: finite, positive masses and radii, boxes the right way out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/script_text_input.h"
#include "platform/engine/physics/physics_vehicle.h"

namespace {

using fuzz_support::Finite;
bool Mass(float m) { return std::isfinite(m) && m > 0.0f; }
bool Box(const SVehicleBox& box) {
  return Finite(box.boxMin) && Finite(box.boxMax) && box.boxMin.x <= box.boxMax.x && box.boxMin.y <= box.boxMax.y &&
         box.boxMin.z <= box.boxMax.z;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = fuzz_support::ScriptTextOf(data, size);
  SVehicleDescription desc;
  if (!engine::LoadVehicleDescriptionFromText(text.c_str(), text.size(), "fuzz.phx", desc)) return 0;
  if (!Mass(desc.chassisMass) || desc.boxes.empty() || desc.wheels.size() != 4) std::abort();
  for (const SVehicleBox& box : desc.boxes) {
    if (!Box(box)) std::abort();
  }
  if (desc.hasRider && (!Mass(desc.riderMass) || !Box(desc.rider))) std::abort();
  for (const SVehicleWheelDesc& wheel : desc.wheels) {
    if (!Finite(wheel.hub) || !Mass(wheel.radius) || !Mass(wheel.mass)) std::abort();
  }
  if (!Finite(engine::VehicleChassisCentre(desc))) std::abort();
  return 0;
}
