/*
 * Holds a rider in the local frame of a platform element. Mount joins the platform and ends with
 * Keep, which turns the rider's world place into local values; Follow turns them back with the
 * element's present frame. With an unrotated frame at x = 10, a rider at x = 12 keeps 2, and
 * stands at 17 once the frame is at 15.
 */
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"

#include "games/RoriRUR/Game/Object/ModelObject.h"

CRTTIInterface iact_Platform::s_RTTI("iact_Platform");
CRTTIInterface iact_PlatformMountedObject::s_RTTI("iact_PlatformMountedObject");

namespace platform_mount {
namespace {

mtx43 ElementFrame(const SPlatformMount& mount) { return mount.model->GetElementWorldMatrix(mount.element); }

vec3 RotateBy(const mtx43& frame, const vec3& v) {
  // TransformPoint also adds the frame's translation; taking row 3 away leaves only the rotation,
  // as a direction needs.
  return frame.TransformPoint(v) - frame.GetRow(3);
}

}  // namespace

void Keep(SPlatformMount& mount, const ControlObject& body) {
  if (!mount.model) return;
  mtx43 toLocal;
  ElementFrame(mount).GetInverse(toLocal);
  mount.position = toLocal.TransformPoint(body.GetWorldPosition());
  mount.forward = RotateBy(toLocal, body.GetForwardVector());
  mount.up = RotateBy(toLocal, body.GetUpVector());
}

void Mount(SPlatformMount& mount, iact_PlatformMountedObject& rider, ControlObject& body, iact_Platform* platform,
           const char* element, bool updateFromPlatform, bool setPositionAndDirection) {
  // The old platform must drop the rider before the pointer to it is overwritten. With no new
  // platform the work ends there.
  if (mount.platform) mount.platform->SetMounted(&rider, false, updateFromPlatform);
  mount.platform = platform;
  if (!platform) return;
  platform->SetMounted(&rider, true, updateFromPlatform);
  mount.model = platform->GetModel();
  if (!mount.model) return;
  mount.element = element && *element ? mount.model->GetElementID(element) : -1;
  if (setPositionAndDirection) {
    body.SetWorldPosition(mount.element == -1 ? mount.model->GetWorldPosition()
                                              : mount.model->GetElementWorldPos(mount.element));
    body.SetWorldDir(mount.model->GetForwardVector());
  }
  // Keep comes last so that it records the place set just above.
  Keep(mount, body);
}

void Follow(const SPlatformMount& mount, ControlObject& body) {
  if (!mount.platform || !mount.model) return;
  const mtx43 frame = ElementFrame(mount);
  body.FromUpForwardPos(RotateBy(frame, mount.up), RotateBy(frame, mount.forward), frame.TransformPoint(mount.position));
}

}  // namespace platform_mount
