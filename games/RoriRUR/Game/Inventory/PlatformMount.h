#pragma once
// Riding a moving platform (a wagon, a boat, an object on a spline): the
// rider keeps its place in the frame of one element of the platform's model,
// and the platform, as it moves, tells each rider to follow.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"

class IGSObject;
class ModelObject;
class ControlObject;
class iact_PlatformMountedObject;

class iact_Platform {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_Platform() = default;
  // Adds (true) or removes (false) a rider; the third value is the caller's.
  virtual void SetMounted(iact_PlatformMountedObject* mounted, bool mount, bool updateFromPlatform) = 0;
  virtual ModelObject* GetModel() = 0;
  virtual IGSObject* GetPlatformObject() = 0;
  virtual void GetVelocity(vec3& out) const = 0;
  // Whether every object of the list rides it (an empty list does).
  virtual bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const = 0;
};

class iact_PlatformMountedObject {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_PlatformMountedObject() = default;
  virtual IGSObject* GetPlatformObject() const = 0;
  // No platform: the rider gets off the one it is on.
  virtual void MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                               bool setPositionAndDirection) = 0;
  virtual void UpdateOnPlatform() = 0;
  virtual iact_Platform* GetPlatform() const = 0;
  virtual IGSObject* GetMountedObject() = 0;
};

// The rider's hold on its platform: the platform, its model, the element
// (-1: the model itself) and the rider's place and axes in that frame.
struct SPlatformMount {
  iact_Platform* platform = nullptr;
  ModelObject* model = nullptr;
  int element = -1;
  vec3 position;
  vec3 forward;
  vec3 up;
};

namespace platform_mount {

// Leaves the old platform, joins the new one, optionally stands the rider on
// the element facing the model's way, and keeps its place in the element's frame.
void Mount(SPlatformMount& mount, iact_PlatformMountedObject& rider, ControlObject& body, iact_Platform* platform,
           const char* element, bool updateFromPlatform, bool setPositionAndDirection);
// The rider stands where its kept place is now; nothing off a platform.
void Follow(const SPlatformMount& mount, ControlObject& body);
// The rider's place in the mount's element frame.
void Keep(SPlatformMount& mount, const ControlObject& body);

}  // namespace platform_mount
