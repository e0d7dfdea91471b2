#pragma once
// What the race car needs of the track's parameter zones and special areas
// and of the controllers that drive it along a line. Those classes come with
// their own areas and take these interfaces as further bases; the car finds
// them through the race mode or by class name and skips what is missing.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"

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


// A track zone that offers a shortcut (kind 0) or a recharge (kind 1).
class IRaceSpecialZone {
 public:
  virtual ~IRaceSpecialZone() = default;
  virtual int GetZoneKind() const = 0;
};

// A sensor that hears when it becomes, or stops being, a racer's current one.
class IRaceCurrentSensor {
 public:
  virtual ~IRaceCurrentSensor() = default;
  virtual void OnCurrentSensorEnter(RaceCar* car) = 0;
  virtual void OnCurrentSensorLeave(RaceCar* car) = 0;
  virtual int GetSensorIndex() const = 0;
};

namespace race_car_net {
inline constexpr const char* kNetPlayerClassName = "NetPlayerKelvo";
}  // namespace race_car_net

// What the car tells its network player record (NetPlayerKelvo) beyond the
// replicated values.
class IRacerNetRecord {
 public:
  virtual ~IRacerNetRecord() = default;
  virtual void SetBlackScreenShown(bool shown) = 0;
  virtual void SetCurrentSensorIndex(int index) = 0;
  virtual void SendRespawn(float delay, float distance, const vec3& up, const vec3& forward, const vec3& position) = 0;
};

// A definition of the garage data that the player may or may not have
// unlocked.
class VehicleDefinition {
 public:
  virtual ~VehicleDefinition() = default;
  virtual bool IsAvailable() const = 0;
};

// A rider of the garage data: meshes for the player and the AI, and a skin.
// The garage reads the rest of the driver line and its children along.
class DriverDefinition : public VehicleDefinition {
 public:
  // A content-pack rider ("dlc" in its name) needs the first pack; the
  // others need to be enabled, and unlocked unless the debug switch opens
  // them all.
  bool IsAvailable() const override;
  std::string playerMesh;
  std::string aiMesh;
  std::string skin;
  // The driver line's nine texts in order; the first is the rider's name.
  std::array<std::string, 9> texts;
  // Animation name and its flag, one per "AddAnim".
  std::vector<std::pair<std::string, bool>> animations;
  std::array<float, 9> statistics{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  int32_t unlockedAtLevel = 0;
  bool enabled = true;
  bool enabledForAI = true;
  bool unlocked = true;
  bool newlyUnlocked = false;
  bool blink = true;
};

// The garage data's riders (GarageDataManager): all of them, the ones not
// given to an AI racer yet (by index), and the player's selection.
class IGarageDrivers {
 public:
  virtual ~IGarageDrivers() = default;
  virtual int GetDriverDefinitionCount() const = 0;
  virtual const DriverDefinition* GetDriverDefinition(int index) const = 0;
  virtual std::vector<int>& GetDriversNotGivenOut() = 0;
  virtual int GetSelectedDriver() const = 0;
  virtual void SetSelectedDriver(int index) = 0;
};

// A roadside point that plays a fly-by when a fast car passes it.
class ISpeedSoundObject {
 public:
  static constexpr const char* kClassName = "SpeedSoundObject";
  virtual ~ISpeedSoundObject() = default;
  virtual void Start(IGSObject* vehicle) = 0;
};
