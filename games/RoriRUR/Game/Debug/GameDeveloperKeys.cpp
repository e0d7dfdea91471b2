// The developer keys and the free-camera switch they drive.

#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/object_manager.h"

namespace {

// Reads as normal speed, 1.0, when the engine variable is not held as a float, so the time keys
// still have a value to compare with.
float CurrentTimeScale() {
  const EngineVariable scale = engine::GetEngineVariable("TimeScale");
  return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
}

template <typename Action>
void ForEachLevel(Action action) {
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (auto* level = dynamic_cast<ILevel*>(object)) action(*level);
  }
}

}  // namespace

bool Game::OnInputKey(int key, bool flag) {
  using namespace DeveloperKeyCodes;
  // Ctrl is tracked ahead of every test below, so its state is already right if the developer keys
  // become active while it is held.
  if (key == kLeftCtrl || key == kRightCtrl) ctrlHeld[key == kLeftCtrl ? 0 : 1] = flag;
  const GameDeveloperState& state = g_GameDeveloperState;
  // The flag is what ctrlHeld stores, true while a key is down, so the developer keys act when
  // they are let go.
  if (!developerKeysActive || !g_DeveloperOptions.EnableDebugKeys || flag) return false;
  // Holds back all the developer keys, not only those of the camera, until both a level and a free
  // camera are known.
  if (!state.freeCameraLevel || !state.freeCamera) return false;
  const bool ctrl = ctrlHeld[0] || ctrlHeld[1];
  return HandleFunctionKey(key, ctrl) || HandleNumpadKey(key);
}

bool Game::HandleFunctionKey(int key, bool ctrl) {
  using namespace DeveloperKeyCodes;
  GameDeveloperState& state = g_GameDeveloperState;
  const bool fKeyAllowed = !g_DeveloperOptions.UseFKeysWithCtrl || ctrl;
  switch (key) {
    case kF8:
      if (!g_DeveloperOptions.UseDeveloperKeys || !fKeyAllowed || !state.freeCameraSwitchedIn) return false;
      // Switches between 0 and the toggle value: with a toggle value of 3 it goes 0, 3, 0. Any
      // other non-zero setting goes to 0 first.
      state.freeCameraSetting = state.freeCameraSetting != 0 ? 0 : state.freeCameraToggleValue;
      return true;
    case kF9:
      // ToggleRecording reads timersStopped when it starts and again when it stops, to start the
      // timers and later stop them again. A change in between would break that pairing.
      if (state.recordingRunning || g_bNetTimerToggleBlocked) return false;
      ToggleTimers();
      return true;
    case kF10:
      if (state.inGameNoSprites) return false;
      ShowLevelsUI();
      return true;
    case kF11:
      if (!fKeyAllowed) return false;
      ToggleRecording();
      return true;
    case kF12:
      if (!ctrl) return false;
      ToggleEngineDebugSwitch();
      return true;
    default:
      return false;
  }
}

bool Game::HandleNumpadKey(int key) {
  using namespace DeveloperKeyCodes;
  GameDeveloperState& state = g_GameDeveloperState;
  if (!g_DeveloperOptions.UseDeveloperKeys) return false;
  switch (key) {
    case kNumLock:
      // From 1.0 this slows to 0.1, and from any other speed it returns to 1.0. The divide key
      // does the same with 10.0, so changing from slow to fast takes two presses.
      SetEngineVariable("TimeScale", CurrentTimeScale() != 1.0f ? 1.0f : 0.1f);
      return true;
    case kNumDecimal:
      // Runs through 0 to 5 and then wraps. Counting from 0, the fourth press turns the display
      // on, the fifth turns it off and the sixth returns to 0.
      state.developerKeyCounter = state.developerKeyCounter >= 5 ? 0 : state.developerKeyCounter + 1;
      SetEngineVariable("DisplaySwitch", state.developerKeyCounter == 4 ? 1 : 0);
      return true;
    case kNumDivide:
      SetEngineVariable("TimeScale", CurrentTimeScale() == 1.0f ? 10.0f : 1.0f);
      return true;
    case kPause:
      ToggleFreeCamera();
      return true;
    default:
      return false;
  }
}

void Game::ToggleTimers() {
  GameDeveloperState& state = g_GameDeveloperState;
  if (state.timersStopped) {
    TimersStart();
  } else {
    TimersStop();
  }
  state.timersStopped = !state.timersStopped;
}

void Game::ShowLevelsUI() {
  // Each level flips its own state, so two levels that differ swap over and do not end up alike.
  ForEachLevel([](ILevel& level) { level.ShowUIManager(!level.IsUIManagerShown()); });
}

// Recording runs at a constant frame step so the capture plays back at the
// recording rate; the timers stopped with F9 stay stopped in the capture.
void Game::ToggleRecording() {
  GameDeveloperState& state = g_GameDeveloperState;
  // Video and screenshots each have their own running flag, and one press handles both when both
  // are enabled. The timer calls here leave timersStopped unchanged, so it still tells the
  // stopping press what to restore.
  if (state.aviEnabled) {
    if (state.recordingRunning) {
      if (state.timersStopped) TimersStop();
      EnableConstantGrain(state.RecordingFrameRate);
      SetEngineVariable("FrameSetting", kFrameSettingNormal);
      IGame::StopAVIRecording();
    } else {
      EnableConstantGrain(state.RecordingFrameRate);
      SetEngineVariable("FrameSetting", kFrameSettingRecording);
      IGame::StartAVIRecording();
      if (state.timersStopped) TimersStart();
    }
    state.recordingRunning = !state.recordingRunning;
  }
  if (!state.screenshotsEnabled) return;
  if (state.screenshotsRunning) {
    if (state.timersStopped) TimersStop();
    EnableConstantGrain(state.RecordingFrameRate);
    SetEngineVariable("FrameSetting", kFrameSettingNormal);
    PauseContinuousScreenshotRecording(true);
  } else {
    EnableConstantGrain(state.RecordingFrameRate);
    SetEngineVariable("FrameSetting", kFrameSettingRecording);
    PauseContinuousScreenshotRecording(false);
    if (state.timersStopped) TimersStart();
  }
  state.screenshotsRunning = !state.screenshotsRunning;
}

void Game::ToggleFreeCamera() {
  GameDeveloperState& state = g_GameDeveloperState;
  ILevel* level = state.freeCameraLevel;
  if (!level || !state.freeCamera) return;
  // The camera flies by its own input requests, asked for while it is active.
  auto* free = dynamic_cast<IBaseCamera*>(state.freeCamera);
  if (!state.freeCameraSwitchedIn) {
    timersState = state.timersStopped;
    IBaseCamera* replaced = level->GetViewCamera(state.freeCameraViewIndex);
    // The current camera has to be fetched before SetViewCamera replaces it, or the free camera
    // would be recorded as the one to return to.
    state.replacedCamera = dynamic_cast<IGSObject*>(replaced);
    level->SetViewCamera(state.freeCameraViewIndex, free);
    // Starts the flight from the view just left, if the free camera is of the Camera type.
    if (auto* camera = dynamic_cast<Camera*>(state.freeCamera)) camera->CopyFromCamera(replaced);
    if (free) free->OnActivate();
  } else {
    if (free) free->OnDeactivate();
    level->SetViewCamera(state.freeCameraViewIndex, dynamic_cast<IBaseCamera*>(state.replacedCamera));
    // Coming back shows this level's interface again even if F10 had hidden it, unless the run was
    // started without sprites.
    if (!state.inGameNoSprites) {
      level->ShowUIManager(true);
      state.levelUIShown = true;
    }
    if (state.recordingRunning) IGame::StopAVIRecording();
  }
  state.freeCameraSwitchedIn = !state.freeCameraSwitchedIn;
}
