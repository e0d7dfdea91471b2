#pragma once
// The engine frame. Its order is fixed:
//   1. input delivery, then platform events and message-box answers
//      (platform_events.h), the online service's answers, server discovery
//      (net_discovery.h), the joined matchmaking session's takeover
//      question (matchmaking_files.h)       (stage hooks, Input)
//   2. due CallMethodIn / CallMethodEvery calls, by due time, then by the
//      order they were scheduled
//   3. physics pre-step, step, post-update  (stage hooks, PhysicsPreStep,
//      PhysicsStep, PhysicsPostUpdate)
//   1b. within input delivery, the UI takes its events first (ui_input.h)
//   4. object updates: the game's OnFrame, then the frame handlers' OnFrame,
//      then their OnPostUpdate, then OnPostUpdate of the visible screens
//      that are not handlers                (then stage hooks, ObjectUpdates)
//   4b. while the game asked for debug visualisation (IGame::SetRenderDebugVis),
//      OnRenderVis of every live object, in id order
//   5. UI timelines (ui_timeline.h)         (then stage hooks, UITimelines)
//   6. the CallOnFrameEnd queue, FIFO; calls posted while it drains run at
//      the end of the next frame; then the UI elements deleted while the UI
//      dispatched
// The clock moves by one fixed step at the start of a frame, so everything in
// a frame sees the same time; the debug lines of the frame before are dropped
// then too. Subsystems that live in later layers (input,
// physics, UI) fill their stage through a hook.

#include <cstdint>
#include <functional>
#include <vector>

#pragma GCC visibility push(default)

class IGame;

enum class EFrameStage : int {
  Input = 0,
  PhysicsPreStep,
  PhysicsStep,
  PhysicsPostUpdate,
  ObjectUpdates,
  UITimelines,
  Count
};

class CFrameLoop {
 public:
  static constexpr double kDefaultStep = 1.0 / 60.0;

  using StageHook = std::function<void()>;

  // Longer frames would step the physics dozens of times in one frame and
  // fire every game timer as if the whole frame passed at once.
  static constexpr double kMaxStep = 1.0;
  // False for a step that is not finite, not positive or above kMaxStep.
  bool SetStep(double seconds);
  double GetStep() const { return step_; }
  // The clock counts frames from a base, so its times are the same bits
  // however the run went; a save keeps both for the load to go on exactly.
  struct SClockCount {
    double base = 0.0;
    uint64_t frames = 0;
  };
  SClockCount GetClockCount() const { return {baseTime_, framesSinceBase_}; }
  void SetClockCount(const SClockCount& count);

  // Hooks of a stage run in the order added. Answers a handle for RemoveStageHook.
  int AddStageHook(EFrameStage stage, StageHook hook);
  void RemoveStageHook(int handle);
  bool HasStageHook(int handle) const;

  // Runs one frame; the game (may be null) gets OnFrame before the handlers.
  void RunFrame(IGame* game);
  void RunFrames(int count, IGame* game);
  // Frames until the clock has moved by at least `seconds`.
  void RunSeconds(double seconds, IGame* game);
  uint64_t GetFrameCount() const { return frames_; }

  // A film that stops the game holds its logic: the frame's own work stops
  // where it stands and the clock stands still; each frame then runs only
  // input, `heldFrame`, the UI elements' frame handlers, the screens, their
  // timelines and the frame's end,
  // until ReleaseLogic, whereupon the held frame goes on from where it
  // stopped. So the game's time passes as if the film took none. "Input"
  // is the whole of stage 1, the network pump included.
  // While `inForce` (when given) answers false the hold waits and frames
  // run whole: a film of a level that stands still anyway (behind its
  // loading screen) goes on only once that level runs again.
  void HoldLogic(StageHook heldFrame, std::function<bool()> inForce = nullptr);
  void ReleaseLogic();
  bool IsLogicHeld() const { return static_cast<bool>(heldFrame_); }
  bool IsHoldInForce() const { return heldFrame_ && (!holdInForce_ || holdInForce_()); }

  // Step, hooks, frame count and clock back to a fresh start.
  void Reset();

 private:
  // Input, platform events, the online service, server search and the
  // Input stage's hooks (the network pump among them).
  void RunInputPhase(IGame* game);
  // Everything of a frame after its scheduled calls.
  void RunFrameRest(IGame* game);
  void RunHeldFrame(IGame* game);
  StageHook heldFrame_;
  std::function<bool()> holdInForce_;
  struct Hook {
    int handle;
    EFrameStage stage;
    StageHook hook;
  };
  void RunStage(EFrameStage stage);
  void AdvanceClock();

  double step_ = kDefaultStep;
  std::vector<Hook> hooks_;
  int nextHandle_ = 1;
  uint64_t frames_ = 0;
  // The clock is the time at the last step change plus whole steps since, so
  // long runs do not gather rounding errors.
  double baseTime_ = 0.0;
  uint64_t framesSinceBase_ = 0;
};

namespace engine {
CFrameLoop& FrameLoop();
}

#pragma GCC visibility pop
