/*
 * Turns a vehicle script into an SVehicleDescription and works out the chassis's centre of mass
 * from its boxes. Both loaders, from a path and from text in memory, meet in
 * ParseVehicleDescription, which walks the parser's keyword list, hands each entry to
 * ReadVehicleKeyword and checks the whole at the end. Values gather in a local description that is
 * moved to the caller only when everything holds, so a failed load leaves the caller's object as
 * it was. Failures are logged with their source and reason through VehicleDescFail.
 */
#include "platform/engine/physics/physics_vehicle.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/world_limits.h"
#include "platform/filesystem/crash_log.h"

namespace {

bool VehicleDescFail(const char* source, const std::string& why) {
  CrashLogWarning("[LoadVehicleDescription] %s: %s\n", source ? source : "", why.c_str());
  return false;
}

// A vehicle's parts lie within this of its origin (cm); its bodies within
// what the solver can step.
constexpr float kVehicleExtent = 1.0e5f;

// A whole number counts as a float, so a script may write 5 for 5.0. A parameter of another type
// fails both casts, and out keeps its value.
bool VehicleDescFloat(const CWVPARSE_KEYWORD& keyword, int n, float& out) {
  const auto* v = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(n));
  if (const auto* i = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(n)); !v && i) {
    out = static_cast<float>(i->value);
    return true;
  }
  if (!v || !std::isfinite(v->value)) return false;
  out = v->value;
  return true;
}

bool VehicleDescVec3(const CWVPARSE_KEYWORD& keyword, int n, vec3& out) {
  const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(n));
  if (!v) return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(v->value[i]) || std::fabs(v->value[i]) > kVehicleExtent) return false;
  }
  out = vec3(v->value[0], v->value[1], v->value[2]);
  return true;
}

// The strict comparison also turns down a flat box, say from y 10 to y 10, so no box that loads
// has a side of zero, which the weighting by volume counts on.
bool VehicleDescBox(const CWVPARSE_KEYWORD& keyword, int first, SVehicleBox& out) {
  return VehicleDescVec3(keyword, first, out.boxMin) && VehicleDescVec3(keyword, first + 1, out.boxMax) &&
         out.boxMin.x < out.boxMax.x && out.boxMin.y < out.boxMax.y && out.boxMin.z < out.boxMax.z;
}

// Gives two answers: the return value says whether the keyword is known, ok whether its parameters
// are good. The caller words its log line by which one failed.
bool ReadVehicleKeyword(const CWVPARSE_KEYWORD& keyword, SVehicleDescription& desc, bool& ok) {
  const char* name = keyword.name;
  if (std::strcmp(name, "chassis") == 0) {
    ok = VehicleDescFloat(keyword, 0, desc.chassisMass) && engine::IsBodyMass(desc.chassisMass);
  } else if (std::strcmp(name, "box") == 0) {
    SVehicleBox box;
    ok = VehicleDescBox(keyword, 0, box);
    if (ok) desc.boxes.push_back(box);
  } else if (std::strcmp(name, "rider") == 0) {
    // A second rider fails here because the first has already set hasRider.
    ok = !desc.hasRider && VehicleDescFloat(keyword, 0, desc.riderMass) && engine::IsBodyMass(desc.riderMass) &&
         VehicleDescBox(keyword, 1, desc.rider);
    desc.hasRider = true;
  } else if (std::strcmp(name, "wheel") == 0) {
    SVehicleWheelDesc wheel;
    ok = VehicleDescVec3(keyword, 0, wheel.hub) && VehicleDescFloat(keyword, 1, wheel.radius) &&
         VehicleDescFloat(keyword, 2, wheel.mass) && wheel.radius > 0.0f && wheel.radius <= kVehicleExtent &&
         engine::IsBodyMass(wheel.mass);
    if (ok) desc.wheels.push_back(wheel);
  } else if (std::strcmp(name, "suspension") == 0) {
    ok = VehicleDescFloat(keyword, 0, desc.suspensionErp) && VehicleDescFloat(keyword, 1, desc.suspensionCfm) &&
         VehicleDescFloat(keyword, 2, desc.suspensionTravel) && desc.suspensionErp > 0.0f &&
         desc.suspensionErp <= 1.0f && desc.suspensionCfm >= 0.0f && desc.suspensionCfm <= 1.0f &&
         desc.suspensionTravel > 0.0f && desc.suspensionTravel <= kVehicleExtent;
  } else {
    return false;
  }
  return true;
}

bool ParseVehicleDescription(CWVParse& parser, const char* source, SVehicleDescription& out) {
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  if (error || !root) return VehicleDescFail(source, "cannot parse");
  SVehicleDescription desc;
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    bool ok = false;
    if (!ReadVehicleKeyword(*keyword, desc, ok)) {
      return VehicleDescFail(source, std::string("unknown keyword ") + keyword->name);
    }
    if (!ok) return VehicleDescFail(source, std::string("bad ") + keyword->name);
  }
  // Checked after the loop because keywords may come in any order; a script without a chassis
  // keyword leaves the mass at 0 and is caught here.
  if (!(desc.chassisMass > 0.0f) || desc.boxes.empty()) return VehicleDescFail(source, "no chassis");
  if (desc.wheels.size() != 4) return VehicleDescFail(source, "a vehicle has four wheels");
  out = std::move(desc);
  return true;
}

}  // namespace

namespace engine {

// Sums centre times volume and divides by the total volume. Boxes of volume 2 and 6 centred at x 0
// and x 4 give (0 + 24) / 8 = 3. Where boxes overlap, the shared space counts twice.
vec3 VehicleChassisCentre(const SVehicleDescription& desc) {
  vec3 sum;
  float volume = 0.0f;
  for (const SVehicleBox& box : desc.boxes) {
    const vec3 side = box.boxMax - box.boxMin;
    const float part = side.x * side.y * side.z;
    sum += (box.boxMin + box.boxMax) * (0.5f * part);
    volume += part;
  }
  return volume > 0.0f ? sum * (1.0f / volume) : vec3();
}

// A name with either kind of slash is taken as a path and returned unchanged; car.phx becomes
// Data/Physics/Vehicle/car.phx.
std::string VehicleDescriptionPath(const char* name) {
  const std::string given = name ? name : "";
  if (given.find_first_of("/\\") != std::string::npos) return given;
  return std::string(kVehicleDescriptionFolder) + given;
}

bool LoadVehicleDescription(const char* name, SVehicleDescription& out) {
  // An empty name would otherwise come out as the bare folder.
  if (!name || !*name) return VehicleDescFail(name, "no file name");
  const std::string path = VehicleDescriptionPath(name);
  CWVParse parser(path.c_str());
  return ParseVehicleDescription(parser, path.c_str(), out);
}

bool LoadVehicleDescriptionFromText(const wchar_t* text, size_t count, const char* sourceName,
                                    SVehicleDescription& out) {
  if (!text) return VehicleDescFail(sourceName, "no text");
  CWVParse parser(text, count, sourceName);
  return ParseVehicleDescription(parser, sourceName, out);
}

}  // namespace engine
