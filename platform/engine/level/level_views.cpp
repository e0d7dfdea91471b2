/*
 * Carries out assorted level requests that reach into the frame loop, the sound layer and the
 * level's own state. The requests for UI, sounds, timer and object adoption also leave a line in
 * the host call log, while the queries and the movie holds do not.
 */
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"

uint64_t ILevel::GetRenderCounter() const { return engine::FrameLoop().GetFrameCount(); }

void ILevel::ShowUIManager(bool show) {
  uiShown_ = show;
  engine::HostCallLog().Add(std::string("ILevel::ShowUIManager ") + (show ? "1" : "0"));
}

// Stops only sounds whose owning object still exists and belongs to this level; sounds without an
// owner play on.
void ILevel::DeleteAllSounds() {
  CSoundLayer& sounds = engine::Sound();
  for (int handle : sounds.GetPlayingHandles()) {
    const engine::sound::Start* start = sounds.GetStart(handle);
    IGSObject* owner = start && start->objectId ? engine::ObjectManager().FindObjectByID(start->objectId) : nullptr;
    if (owner && owner->GetLevel() == this) sounds.Stop(handle, 0.0f);
  }
  engine::HostCallLog().Add("ILevel::DeleteAllSounds");
}

void ILevel::ClearUIMouseState() { engine::HostCallLog().Add("ILevel::ClearUIMouseState"); }

void ILevel::TimerSetSpeedUp(float speedUp) {
  timerSpeedUp_ = speedUp;
  // A frozen timer keeps the clock at 0; the new speed is only remembered in timerSpeedUp_.
  SetLevelClockScale(timerFreezed_ ? 0.0 : static_cast<double>(speedUp));
  engine::HostCallLog().Add("ILevel::TimerSetSpeedUp " + std::to_string(speedUp));
}

void ILevel::AcquireObjectModule(IGSObject* object) {
  if (!object || object == this) return;
  object->SetLevel(this);
  engine::HostCallLog().Add("ILevel::AcquireObjectModule " + std::to_string(object->GetID()));
}

bool ILevel::IsVarlistVariableModifiedByMovie(const char* name) const {
  const std::string key = name ? name : "";
  for (const std::string& held : movieHeldVariables_) {
    if (held == key) return true;
  }
  return false;
}

void ILevel::SetVarlistVariableModifiedByMovie(const char* name, bool held) {
  const std::string key = name ? name : "";
  // Erasing first keeps a name in the list once at most, so holds do not add up: two holds are
  // undone by one release.
  std::erase(movieHeldVariables_, key);
  if (held) movieHeldVariables_.push_back(key);
}
