#include "platform/engine/core/frame_loop.h"

#include <cmath>
#include <utility>

#include "platform/engine/media/debug_draw.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/matchmaking_files.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_timeline.h"

namespace engine {

CFrameLoop& FrameLoop() {
  static CFrameLoop loop;
  return loop;
}

}  // namespace engine

bool CFrameLoop::SetStep(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > kMaxStep) return false;
  baseTime_ = engine::Tools().GetTime();
  framesSinceBase_ = 0;
  step_ = seconds;
  return true;
}

int CFrameLoop::AddStageHook(EFrameStage stage, StageHook hook) {
  const int handle = nextHandle_++;
  hooks_.push_back(Hook{handle, stage, std::move(hook)});
  return handle;
}

void CFrameLoop::RemoveStageHook(int handle) {
  std::erase_if(hooks_, [&](const Hook& hook) { return hook.handle == handle; });
}

void CFrameLoop::RunStage(EFrameStage stage) {
  // A hook may add or remove hooks; run those present when the stage began.
  std::vector<int> handles;
  for (const Hook& hook : hooks_) {
    if (hook.stage == stage) handles.push_back(hook.handle);
  }
  for (int handle : handles) {
    for (const Hook& hook : hooks_) {
      if (hook.handle != handle) continue;
      const StageHook run = hook.hook;
      run();
      break;
    }
  }
}

void CFrameLoop::SetClockCount(const SClockCount& count) {
  baseTime_ = count.base;
  framesSinceBase_ = count.frames;
  engine::Tools().SetTime(baseTime_ + static_cast<double>(framesSinceBase_) * step_);
}

void CFrameLoop::AdvanceClock() {
  CTools& tools = engine::Tools();
  // A clock set from outside (a test, a loaded save) becomes the new base.
  const double expected = baseTime_ + static_cast<double>(framesSinceBase_) * step_;
  if (tools.GetTime() != expected) {
    baseTime_ = tools.GetTime();
    framesSinceBase_ = 0;
  }
  ++framesSinceBase_;
  tools.AdvanceTime(static_cast<float>(step_));
  tools.SetTime(baseTime_ + static_cast<double>(framesSinceBase_) * step_);
}

void CFrameLoop::HoldLogic(StageHook heldFrame, std::function<bool()> inForce) {
  heldFrame_ = std::move(heldFrame);
  holdInForce_ = std::move(inForce);
}

void CFrameLoop::ReleaseLogic() {
  heldFrame_ = nullptr;
  holdInForce_ = nullptr;
}

void CFrameLoop::RunFrame(IGame* game) {
  if (IsHoldInForce()) {
    RunHeldFrame(game);
    return;
  }
  AdvanceClock();
  ++frames_;
  // Debug lines live for one frame: the recorder holds the last frame's.
  engine::DebugDraw().Clear();
  RunInputPhase(game);
  engine::Scheduler().RunDue(engine::Tools().GetTime());
  if (IsHoldInForce()) return;
  RunFrameRest(game);
}

void CFrameLoop::RunInputPhase(IGame* game) {
  engine::capture::BeforeInputDelivery();
  engine::input::DeliverPending();
  engine::capture::AfterInputDelivery(game);
  engine::Platform().DeliverPending(game);
  engine::Online().DeliverPending();
  engine::Discovery().Poll(engine::Tools().GetTime());
  engine::FileMatchmaking().Poll();
  RunStage(EFrameStage::Input);
}

void CFrameLoop::RunFrameRest(IGame* game) {
  RunStage(EFrameStage::PhysicsPreStep);
  RunStage(EFrameStage::PhysicsStep);
  RunStage(EFrameStage::PhysicsPostUpdate);
  if (game && !engine::FrameHandlers().IsRegistered(game)) game->OnFrame();
  engine::FrameHandlers().Run();
  engine::ui::RunScreenPostUpdates();
  RunStage(EFrameStage::ObjectUpdates);
  if (game) game->DrawRoute();
  if (engine::GameRequests().renderDebugVis) {
    for (IGSObject* object : engine::ObjectManager().GetObjects()) object->OnRenderVis();
  }
  engine::ui::AdvanceTimelines(step_);
  RunStage(EFrameStage::UITimelines);
  engine::FrameEndQueue().Drain();
  engine::ui::DeleteDeferred();
}

// The player still reaches the menus and the film's own screens while the
// game stands: input, the screens and their timelines go on. So does the
// rest of the input phase: a connection, the online service or a server
// search left unpolled for the length of a film would time out.
void CFrameLoop::RunHeldFrame(IGame* game) {
  ++frames_;
  RunInputPhase(game);
  // The input phase may have ended the hold already (the level that held
  // the game went away); a copy, since the hook may release it too.
  if (heldFrame_) {
    const StageHook held = heldFrame_;
    held();
  }
  if (!heldFrame_) {
    RunFrameRest(game);
    return;
  }
  // The widgets' own frame work (key repeat, focus looks) goes on
  // with the screens: a menu over a film answers as it does over a race.
  engine::FrameHandlers().RunUiElements();
  engine::ui::RunScreenPostUpdates();
  engine::ui::AdvanceTimelines(step_);
  RunStage(EFrameStage::UITimelines);
  engine::FrameEndQueue().Drain();
  engine::ui::DeleteDeferred();
}

void CFrameLoop::RunFrames(int count, IGame* game) {
  for (int i = 0; i < count; ++i) RunFrame(game);
}

void CFrameLoop::RunSeconds(double seconds, IGame* game) {
  const double end = engine::Tools().GetTime() + seconds - 1e-9;
  while (engine::Tools().GetTime() < end) RunFrame(game);
}

void CFrameLoop::Reset() {
  step_ = kDefaultStep;
  // Handles keep counting, so one taken before the reset never names a later hook.
  hooks_.clear();
  heldFrame_ = nullptr;
  holdInForce_ = nullptr;
  frames_ = 0;
  baseTime_ = 0.0;
  framesSinceBase_ = 0;
}

bool CFrameLoop::HasStageHook(int handle) const {
  for (const Hook& hook : hooks_) {
    if (hook.handle == handle) return true;
  }
  return false;
}
