// Water volumes in the physics step: a body inside an active volume's box is
// held up in proportion to how deep it lies, dragged towards the volume's
// current and told it is in water, as a contact with the water surface.
#include <ode/ode.h>

#include <algorithm>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_water.h"
#include "platform/engine/physics/physics_world.h"

namespace engine::physics::water {
namespace {

// Fully under, a body is held up with twice its weight, so it floats half
// sunk; the drag brings it to the current's speed within about a second.
constexpr float kBuoyancy = 2.0f;
constexpr float kCurrentDrag = 1.5f;
constexpr float kVerticalDrag = 2.0f;
// The half height of a body whose owner gives no single box.
constexpr float kDefaultHalfHeight = 25.0f;

struct SBox {
  vec3 position, left, up, forward;
  vec3 low, high;
  vec3 current;
  vec3 worldLow, worldHigh;
};

void TakeBoxes(const ILevel& level, const std::vector<int>& volumes, std::vector<SBox>& boxes) {
  boxes.clear();
  for (int id : volumes) {
    IGSObject* object = engine::ObjectManager().FindObjectByID(id);
    auto* control = dynamic_cast<IControlObject*>(object);
    if (!object || !control || object->GetLevel() != &level || !object->IsActiveOnModule()) continue;
    if (!control->IsFlagSet(kControlFlagWaterVolume)) continue;
    SBox box;
    box.position = control->GetWorldPosition();
    box.left = control->GetLeftVector();
    box.up = control->GetUpVector();
    box.forward = control->GetForwardVector();
    control->GetMeshExtentsLocal(box.low, box.high);
    control->GetMeshExtentsInWorld(box.worldLow, box.worldHigh);
    const auto* model = dynamic_cast<const IModelObject*>(object);
    box.current = box.forward * (model ? model->GetWaterCurrentSpeed() : 0.0f);
    boxes.push_back(box);
  }
}

// The box whose column holds the point, and the height of its surface there.
const SBox* BoxAt(const std::vector<SBox>& boxes, const vec3& p, float reach, float& surface) {
  for (const SBox& box : boxes) {
    if (p.x < box.worldLow.x || p.x > box.worldHigh.x || p.z < box.worldLow.z || p.z > box.worldHigh.z) continue;
    const vec3 d = p - box.position;
    const float x = Dot(d, box.left), y = Dot(d, box.up), z = Dot(d, box.forward);
    if (x < box.low.x || x > box.high.x || z < box.low.z || z > box.high.z) continue;
    if (y - reach > box.high.y || y + reach < box.low.y) continue;
    surface = (box.position + box.left * x + box.up * box.high.y + box.forward * z).y;
    return &box;
  }
  return nullptr;
}

}  // namespace

void Apply(const std::vector<SLiveBody>& bodies, const std::vector<int>& volumes, float gravity,
           std::vector<SWaterHit>& hits) {
  hits.clear();
  if (volumes.empty()) return;
  const ILevel* boxesOf = nullptr;
  std::vector<SBox> boxes;
  for (const SLiveBody& entry : bodies) {
    const ILevel* level = entry.gsObject ? entry.gsObject->GetLevel() : nullptr;
    if (!level) continue;
    if (level != boxesOf) {
      TakeBoxes(*level, volumes, boxes);
      boxesOf = level;
    }
    if (boxes.empty()) continue;
    // A single body floats on its owner's box; the parts of a larger rig
    // each on a fixed half height.
    float half = kDefaultHalfHeight;
    if (entry.bind->GetBodyCount() == 1) {
      vec3 low, high;
      entry.object->GetMeshExtentsLocal(low, high);
      if (high.y - low.y > 2.0f) half = (high.y - low.y) * 0.5f;
    }
    for (int i = 0; i < entry.bind->GetBodyCount(); ++i) {
      const vec3 p = entry.bind->GetBodyPosition(i);
      float surface = 0.0f;
      const SBox* box = BoxAt(boxes, p, half, surface);
      if (!box) continue;
      const float sunk = std::clamp((surface - (p.y - half)) / (2.0f * half), 0.0f, 1.0f);
      if (!(sunk > 0.0f)) continue;
      const float mass = entry.bind->GetBodyMass(i);
      const vec3 v = entry.bind->GetBodyVelocity(i);
      vec3 force(kCurrentDrag * (box->current.x - v.x), kBuoyancy * gravity - kVerticalDrag * v.y,
                 kCurrentDrag * (box->current.z - v.z));
      force = force * (mass * sunk);
      if (dxBody* body = entry.bind->GetBodyHandle(i); body && !dBodyIsEnabled(body)) dBodyEnable(body);
      entry.bind->AddBodyForce(i, force);
      entry.bind->NoteInWater(i);
      hits.push_back(SWaterHit{entry.id, entry.gsObject, vec3(p.x, surface, p.z), std::max(-v.y, 0.0f)});
    }
  }
}

}  // namespace engine::physics::water
