#pragma once
// What the AI set-up asks of the garage data: a random set of parts for a
// vehicle, each part with the colours it may be painted in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class CarInfo;
class IGSObject;

class IGarageRandomParts {
 public:
  struct Part {
    // Within the parts of its slot; the set holds one part per slot, in
    // slot order.
    int32_t partIndex = 0;
    // A choice without a colour of its own paints the part white.
    std::vector<std::optional<vec3>> colourChoices;
  };
  virtual ~IGarageRandomParts() = default;
  virtual std::vector<Part> GetRandomParts(const CarInfo& vehicle) = 0;
};

// What the race asks of the garage when it makes a racer: the body mesh of
// its vehicle entry.
class IGarageVehicleMeshes {
 public:
  virtual ~IGarageVehicleMeshes() = default;
  // The base mesh at the entry's vehicle index, the first one when the index
  // lies outside the list (or the entry is none of the garage's); empty
  // without base meshes.
  virtual std::string GetVehicleMeshName(const IGSObject* carInfo) const = 0;
};
