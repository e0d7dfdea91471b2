#pragma once
// What the race car needs of the track's parameter zones and special areas
// and of the controllers that drive it along a line. Those classes come with
// their own areas and take these interfaces as further bases; the car finds
// them through the race mode or by class name and skips what is missing.

#include <string>

#include "foundation/MathTypes.h"

class IGSObject;
class RaceCar;

// A zone that imposes up to three named parameters on the cars inside it.
class IRaceParamsZone {
 public:
  struct Slot {
    std::string name;
    int kind = -1;  // 0 string, 1 float, 2 int, 3 object; anything else: unused
    std::string stringValue;
    float floatValue = 0.0f;
    int intValue = 0;
    IGSObject* objectValue = nullptr;
  };
  virtual ~IRaceParamsZone() = default;
  virtual bool IsPointInside(const vec3& point) const = 0;
  virtual Slot GetParamSlot(int index) const = 0;
};

// A special area of the track with its three values.
class IRaceSpecialArea {
 public:
  virtual ~IRaceSpecialArea() = default;
  virtual bool IsPointInside(const vec3& point) const = 0;
  virtual float GetAreaValue(int index) const = 0;
};


// A roadside point that plays a fly-by when a fast car passes it.
class ISpeedSoundObject {
 public:
  static constexpr const char* kClassName = "SpeedSoundObject";
  virtual ~ISpeedSoundObject() = default;
  virtual void Start(IGSObject* vehicle) = 0;
};
