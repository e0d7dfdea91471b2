/*
 * Stores what the game asks of a level: view cameras, UI visibility, timer speed-up and ownership
 * of objects. Each accepted request is also added to the host-call log.
 */
#include <string>

#include "platform/engine/host_call_log.h"
#include "platform/engine/level.h"
#include "platform/engine/object_manager.h"

namespace {

// Views beyond this are refused: no screen splits further.
constexpr int kMaxLevelViews = 8;

}  // namespace

// A null camera empties the view by storing id 0. The list grows on demand: setting view 2 on an
// empty list makes three entries, the first two 0.
void ILevel::SetViewCamera(int index, IGSObject* camera) {
  if (index < 0 || index >= kMaxLevelViews) return;
  if (viewCameraIds_.size() <= static_cast<size_t>(index)) viewCameraIds_.resize(static_cast<size_t>(index) + 1, 0);
  viewCameraIds_[static_cast<size_t>(index)] = camera ? camera->GetID() : 0;
  engine::HostCallLog().Add("ILevel::SetViewCamera " + std::to_string(index) + " " +
                            std::to_string(camera ? camera->GetID() : 0));
}

IGSObject* ILevel::GetViewCamera(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= viewCameraIds_.size()) return nullptr;
  const int id = viewCameraIds_[static_cast<size_t>(index)];
  // The id is resolved at each call, so the level holds no camera pointer that could outlive its
  // object.
  return id ? engine::ObjectManager().FindObjectByID(id) : nullptr;
}

void ILevel::ShowUIManager(bool show) {
  uiShown_ = show;
  engine::HostCallLog().Add(std::string("ILevel::ShowUIManager ") + (show ? "1" : "0"));
}

void ILevel::TimerSetSpeedUp(float speedUp) {
  timerSpeedUp_ = speedUp;
  engine::HostCallLog().Add("ILevel::TimerSetSpeedUp " + std::to_string(speedUp));
}

void ILevel::AcquireObjectModule(IGSObject* object) {
  if (!object || object == this) return;
  object->SetLevel(this);
  engine::HostCallLog().Add("ILevel::AcquireObjectModule " + std::to_string(object->GetID()));
}
