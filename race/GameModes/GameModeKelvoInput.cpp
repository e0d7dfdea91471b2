// Camera targets, the player's input actions, developer keys, replays and
// the pause of a race.
#include <algorithm>
#include <iterator>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/level/level.h"
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/AI/TarskAI.h"
#include "race/Cameras/FreeCamera.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Status/HUDPlayerInfo.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/Debug/TarskAnimationTestScreen.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Quad/RaceCarNet.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Sound/SoundtrackManager.h"

namespace {
// DirectInput scan codes of the keys the race mode answers.
constexpr int kKeyEnter = 0x1C;
// A key's twin on the keypad or the right has the main code plus 0x80: Enter 0x1C gives 0x9C, Ctrl
// 0x1D gives 0x9D and Alt 0x38 gives 0xB8. The right Shift does not follow this and has a code of
// its own.
constexpr int kKeyPadEnter = 0x9C;
constexpr int kKey3 = 0x04;
constexpr int kKey4 = 0x05;
constexpr int kKeyK = 0x25;
constexpr int kKeyL = 0x26;
constexpr int kKeyX = 0x2D;
constexpr int kKeyF3 = 0x3D;
constexpr int kKeyF4 = 0x3E;
constexpr int kKeySpace = 0x39;
// The same code as kKey9. With Ctrl held RunDeveloperSessionKey takes it first to stop watching,
// so only a 9 without Ctrl gets as far as the phantom.
constexpr int kKeyPhantom = 0x0A;
constexpr int kKeyFreeCameraInput = 0x21;
constexpr int kKeyAltLeft = 0x38;
constexpr int kKeyAltRight = 0xB8;
constexpr int kKeyPad2 = 0x50;
constexpr int kKeyF1 = 0x3B;
constexpr int kKeyCtrlLeft = 0x1D;
constexpr int kKey1 = 0x02;
constexpr int kKey2 = 0x03;
constexpr int kKeyR = 0x13;
constexpr int kKeyS = 0x1F;
constexpr int kKeyShiftLeft = 0x2A;
constexpr int kKeyShiftRight = 0x36;
// Where the developer keys keep a race's replay: in the write directory,
// the one place a file saved can be read back from.
constexpr const char* kDeveloperReplayFile = "out/Data/Replay001.rpl";
constexpr int kKeyCtrlRight = 0x9D;
// The car camera's free view for looking round the track while testing.
constexpr int kDebugCameraView = 12;

constexpr int kKey7 = 0x08;
constexpr int kKey8 = 0x09;
constexpr int kKey9 = 0x0A;
constexpr int kKeySlash = 0x35;
constexpr int kKeyPad0 = 0x52;
// Why the developer's key left the race for the main menu.
constexpr int kDeveloperMenuReturn = 0;
// The developer's camera shake: a knock from above, over half a second.
constexpr float kDeveloperShakeStrength = 30.0f;
constexpr float kDeveloperShakeTime = 0.5f;
// Each Shift+3 or Shift+4 grows or shrinks the arena pointer by this.
constexpr float kArenaPointerScaleStep = 0.05f;

// The feat each of the developer's keypad keys performs for the player.
struct FeatKey {
  int key;
  int feat;
};
// Keypad 2 performs feat 4 by itself and kAltPad2Feat with Alt held. RunFeatKey makes that swap
// after finding the row, so the row has to stay for the Alt form to work.
constexpr FeatKey kFeatKeys[] = {{0x47, 8}, {0x4D, 6}, {0x4F, 14}, {kKeyPad2, 4}, {0x51, 13}};
constexpr int kAltPad2Feat = 12;

// The developer orbit's movement keys, in pairs along each of its axes.
struct ViewKey {
  int key;
  int axis;
  float value;
};
constexpr ViewKey kViewKeys[] = {{0x1E, 0, -1.0f}, {0x20, 0, 1.0f},   // A, D
                                 {0x10, 1, -1.0f}, {0x12, 1, 1.0f},   // Q, E
                                 {0x1F, 2, -1.0f}, {0x11, 2, 1.0f}};  // S, W

// Passing one code twice asks about a single key, as RunDeveloperKey does with F4. Without
// g_pTools nothing counts as held, and a shortcut falls back to the key's plain meaning.
bool Held(int left, int right) { return g_pTools && (g_pTools->IsKeyDown(left) || g_pTools->IsKeyDown(right)); }

// The pad's special-camera buttons, in both controller layouts, and the
// shoulder button that turns them from the mode's own use to the camera's.
constexpr int kPadSpecialCameraButtons[] = {3851, 3852, 3853, 3840, 3841, 3842};
constexpr int kPadSpecialCameraHold = 3844;

// Input actions.
constexpr int kActionCameraPrevious = 4;
constexpr int kActionCameraNext = 5;
constexpr int kActionTutorialOk = 18;
constexpr int kActionSkipTrack = 19;
constexpr int kActionSpectate = 40;
}  // namespace

CarCameraOffRoad* GameModeKelvo::GetOwnRaceCamera(bool second) const {
  // The race cameras are published process-wide; a machine whose level has
  // none (another level in the same process) must not follow someone else's.
  CarCameraOffRoad* camera = second ? CamerasManagerKelvo::GetSecondRaceCamera() : CamerasManagerKelvo::GetRaceCamera();
  return camera && camera->GetLevel() == GetLevel() ? camera : nullptr;
}

// The cast is repeated only when the viewed racer changes, as UpdateHUD asks several times in one
// pass. The result is null when nobody is viewed or the racer is not a RaceCar.
RaceCar* GameModeKelvo::GetViewedVehicle() const {
  const IRaceModeRacer* racer = GetViewedRacer();
  if (racer != m_ViewedCastRacer) {
    m_ViewedCastRacer = racer;
    m_ViewedCastCar = racer ? dynamic_cast<RaceCar*>(const_cast<IRaceModeRacer*>(racer)) : nullptr;
  }
  return m_ViewedCastCar;
}

// The camera's target decides whenever this level has a race camera. m_ViewedRacer stands in only
// without one, and only while HasRacer still knows it. A camera aimed at something other than a
// racer's object gives null, not the last racer.
IRaceModeRacer* GameModeKelvo::GetViewedRacer() const {
  const CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!camera) return HasRacer(m_ViewedRacer) ? m_ViewedRacer : nullptr;
  const IGSObject* target = camera->GetTarget();
  if (!target) return nullptr;
  for (IRaceModeRacer* racer : m_Racers) {
    if (racer->GetRacerObject() == target) return racer;
  }
  return nullptr;
}

bool GameModeKelvo::IsViewedRacer(const IRaceModeRacer* racer) const {
  return racer && racer == GetViewedRacer();
}

// The racer is remembered even without a camera, because GetViewedRacer falls back on it. Null is
// accepted and clears the camera's target.
void GameModeKelvo::SetCameraTarget(IRaceModeRacer* racer) {
  m_ViewedRacer = racer;
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  IGSObject* object = racer ? racer->GetRacerObject() : nullptr;
  if (camera && camera->GetTarget() != object) camera->SetTarget(object);
}

void GameModeKelvo::FocusCameraOnLocalRacer() {
  if (!m_Racers.empty()) SetCameraTarget(m_LocalRacer);
}

void GameModeKelvo::CycleCameraTarget(bool next) {
  if (m_Racers.empty()) return;
  IRaceModeRacer* current = GetViewedRacer();
  // The mark comes off before it is known whether there is anyone to switch to, so the refusal
  // below has to put it back.
  if (current) current->SetCameraFollowed(false);
  const auto unfinished = std::count_if(m_Racers.begin(), m_Racers.end(),
                                        [](IRaceModeRacer* racer) { return !racer->HasFinished(); });
  if (unfinished < 2) {
    if (current) current->SetCameraFollowed(true);
    return;
  }
  IRaceModeRacer* target = nullptr;
  if (!current) {
    // At least two racers are unfinished at this point, so the search finds one and its result can
    // be dereferenced.
    target = *std::find_if(m_Racers.begin(), m_Racers.end(), [](IRaceModeRacer* racer) { return !racer->HasFinished(); });
  } else {
    const int count = static_cast<int>(m_Racers.size());
    const int start = static_cast<int>(std::find(m_Racers.begin(), m_Racers.end(), current) - m_Racers.begin());
    for (int step = 1; step <= count && !target; ++step) {
      // The count is added because % keeps the sign of a negative number. With 4 racers, one step
      // back from index 0 gives -1 % 4 = -1, plus 4 is 3, the last racer; one step forward from 3
      // gives 4 % 4 = 0.
      const int index = ((start + (next ? step : -step)) % count + count) % count;
      IRaceModeRacer* candidate = m_Racers[static_cast<size_t>(index)];
      if (!candidate->HasFinished()) target = candidate;
    }
  }
  if (!target) return;
  SetCameraTarget(target);
  target->SetCameraFollowed(true);
}

// A replay that takes the action ends it here, so it cannot also switch the camera or close a
// card. Only values above zero act, so letting go does nothing. The camera actions are answered
// only while spectating.
void GameModeKelvo::OnInputAction(int action, float value) {
  if (RunReplayAction(action, value)) return;
  const bool pressed = value > 0.0f;
  if ((action == kActionCameraPrevious || action == kActionCameraNext) && m_Spectating && pressed) {
    CycleCameraTarget(action == kActionCameraNext);
    return;
  }
  if (action == kActionTutorialOk && pressed) OnActionTutorialOk();
  if (action == kActionSkipTrack && pressed) {
    if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->SkipTrack();
  }
  if (action == kActionSpectate && pressed) m_Spectating ? StopSpectating() : StartSpectating();
}

bool GameModeKelvo::OnInputKey(int key, bool pressed) {
  // Comes before the test for a press, because the debug view must hear a key let go to stop its
  // movement.
  if (g_DeveloperOptions.EnableDebugKeys && RunDebugViewKey(key, pressed)) return true;
  if (!pressed) return false;
  if (key == kKeyEnter || key == kKeyPadEnter) {
    HUDKelvoTutorial* tutorial = GetTutorialWindow();
    // With no card up, Enter is reported as not handled. When one is closed, the timers follow the
    // same rule as in OnActionTutorialOk: only a card that did not pause had frozen them.
    if (!tutorial || !tutorial->IsVisible()) return false;
    tutorial->CloseTutorial();
    if (!m_TutorialPause) m_TimersFrozen = false;
    return true;
  }
  if (!g_DeveloperOptions.EnableDebugKeys) return false;
  return RunDeveloperKey(key);
}

bool GameModeKelvo::OnInputJoyButton(int pad, int code, bool pressed) {
  // A button is claimed only when the camera has really been given it; each condition that fails
  // returns false and leaves the button to its other use.
  if (!g_DeveloperOptions.EnableDebugKeys || !pressed) return false;
  if (std::find(std::begin(kPadSpecialCameraButtons), std::end(kPadSpecialCameraButtons), code) ==
      std::end(kPadSpecialCameraButtons)) {
    return false;
  }
  if (!g_pTools || !g_pTools->IsJoyButtonDown(pad, kPadSpecialCameraHold)) return false;
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!camera) return false;
  camera->SelectSpecialCamera(code);
  return true;
}

bool GameModeKelvo::RunDebugViewKey(int key, bool pressed) {
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  // In any other view the keys pass on untouched. In the debug view S and R belong to the camera,
  // with or without Ctrl, so their presses do not reach RunReplayKey.
  if (!camera || camera->GetRaceView() != kDebugCameraView) return false;
  const bool shift = Held(kKeyShiftLeft, kKeyShiftRight);
  const auto found = std::find_if(std::begin(kViewKeys), std::end(kViewKeys),
                                  [key](const ViewKey& entry) { return entry.key == key; });
  if (found != std::end(kViewKeys)) {
    // Shift may come or go while the key is held: letting go stops both sets.
    if (!pressed) {
      camera->SetDeveloperViewInput(found->axis, false, 0.0f);
      camera->SetDeveloperViewInput(found->axis, true, 0.0f);
    } else {
      // The middle argument picks one of two sets of movement on the same axis, so Shift turns a
      // key from one set to the other.
      camera->SetDeveloperViewInput(found->axis, shift, found->value);
    }
    return true;
  }
  if (!pressed) return false;
  if (key == kKeyR) {
    camera->ToggleDeveloperViewHeading();
    return true;
  }
  if (key == kKeyX && shift) {
    camera->ResetDeveloperViewOffset();
    return true;
  }
  return false;
}

// Only the AI's own quads: one whose flag is cleared drives on as a human
// in everything that asks, and must be found again to get it back.
void GameModeKelvo::ToggleAIRacersFlag() {
  for (IRaceModeRacer* racer : m_Racers) {
    if (auto* ai = dynamic_cast<TarskAI*>(racer->GetRacerObject())) ai->ToggleAIFlag();
  }
}

bool GameModeKelvo::RunFeatKey(int key) {
  const auto found = std::find_if(std::begin(kFeatKeys), std::end(kFeatKeys),
                                  [key](const FeatKey& entry) { return entry.key == key; });
  if (found == std::end(kFeatKeys)) return false;
  // The key counts as handled even with nobody to perform the feat, so it does not go on to the
  // switch in RunDeveloperKey.
  if (!m_FeatManager || !m_LocalRacer) return true;
  const bool alt = key == kKeyPad2 && Held(kKeyAltLeft, kKeyAltRight);
  m_FeatManager->PerformFeat(m_LocalRacer, alt ? kAltPad2Feat : found->feat);
  return true;
}

// Ctrl+S and Ctrl+L keep and replay a race; R and S drive recording and
// playback; while a replay plays back, 1 to 3 pause it and pick its way.
bool GameModeKelvo::RunReplayKey(int key) {
  IRaceReplay* replay = GetReplay();
  const bool ctrl = Held(kKeyCtrlLeft, kKeyCtrlRight);
  const bool racingOrOver = IsRacing() || IsRaceFinished();
  // The Ctrl forms are tested first, since S alone starts or stops a recording. A race still being
  // recorded is not saved, but the key is used up all the same.
  if (ctrl && key == kKeyS) {
    if (replay && replay->GetReplayMode() != 1) replay->SaveToFile(kDeveloperReplayFile);
    return true;
  }
  if (ctrl && key == kKeyL) {
    if (replay && IsRacing() && replay->LoadFromFile(kDeveloperReplayFile)) {
      StartReplayPlayback();
      OpenReplayMenu();
    }
    return true;
  }
  if (!replay) return false;
  // Mode 0 is idle, 1 is recording and 2 is playback. R therefore stops a recording, opens a
  // playback from idle, or takes a running playback back to its start and holds it there.
  const int state = replay->GetReplayMode();
  if (key == kKeyR && racingOrOver) {
    if (state == 1) {
      replay->StopRecording(m_LocalReplayTime);
    } else if (state == 0) {
      StartReplayPlayback();
      OpenReplayMenu();
      // StartReplayPlayback clears the pause, so this must follow it for the replay to open
      // standing still.
      replay->SetPaused(true);
      m_ReplayOpensPaused = !IsReplayMenuUp();
    } else {
      replay->SetPaused(true);
      replay->Rewind();
    }
    return true;
  }
  if (key == kKeyS && racingOrOver) {
    if (state == 1) {
      replay->StopRecording(m_LocalReplayTime);
    } else if (state == 0) {
      replay->StartRecording(m_LocalReplayTime);
    }
    return true;
  }
  // Returning false with no playback running lets a plain 3 go on to RunDeveloperKey, where it
  // finishes the player's race.
  if (state != 2 || (key != kKey1 && key != kKey2 && key != kKey3)) return false;
  if (key == kKey1) {
    replay->SetPaused(!replay->IsPaused());
  } else {
    replay->SetPaused(false);
    const bool shift = Held(kKeyShiftLeft, kKeyShiftRight);
    // 3 plays backwards, 2 forwards at normal speed and Shift+2 at double speed. Shift+3 does not
    // get here, as RunDeveloperSessionKey has already taken it for the arena pointer.
    replay->SetPlaybackSpeed(key == kKey3 ? -1.0f : (shift ? 2.0f : 1.0f));
  }
  return true;
}

// Ctrl+7 to 9 leave the race, pull the cable or stop watching; "/" stands
// the engine's timers still; Shift+3 and Shift+4 size the arena pointer.
bool GameModeKelvo::RunDeveloperSessionKey(int key) {
  // Other keys held with Ctrl fall through to the checks below and on to the later handlers, which
  // is how Ctrl+S and Ctrl+L reach RunReplayKey.
  if (Held(kKeyCtrlLeft, kKeyCtrlRight)) {
    switch (key) {
      case kKey7:
        if (g_pBrimelGame) g_pBrimelGame->GoToMainMenu(kDeveloperMenuReturn);
        return true;
      case kKey8:
        if (g_pBrimelGame) g_pBrimelGame->OnNetworkCableUnplugged();
        return true;
      case kKey9:
        StopSpectating();
        return true;
      default:
        break;
    }
  }
  if (key == kKeySlash) {
    if (!g_pGame) return true;
    // A reference to the shared flag, so the flip below records the new state. The old value has
    // to be read first, as it chooses between starting and stopping.
    bool& stopped = g_GameDeveloperState.timersStopped;
    stopped ? g_pGame->TimersStart() : g_pGame->TimersStop();
    stopped = !stopped;
    return true;
  }
  // Both are used up even when the HUD has no pointer; otherwise they would go on to handlers
  // where 3 and 4 finish the race.
  if ((key == kKey3 || key == kKey4) && Held(kKeyShiftLeft, kKeyShiftRight)) {
    HUDArenaPointer* pointer = GetHUDManager() ? GetHUDManager()->GetArenaPointer() : nullptr;
    if (pointer) {
      const float step = key == kKey3 ? kArenaPointerScaleStep : -kArenaPointerScaleStep;
      pointer->SetPointerScale(pointer->GetPointerScale() + step);
    }
    return true;
  }
  return false;
}

void GameModeKelvo::ToggleAnimationTestScreen() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  HUDManagerKelvo* hud = GetHUDManager();
  // The same keys open and close the screen: a menu module already active is shut and the HUD
  // comes back.
  if (menu->IsModuleActive()) {
    menu->Deactivate();
    if (hud) hud->ShowHud();
    return;
  }
  menu->Activate(true);
  const int id = g_MainMenuScreenIds.animationTest;
  menu->ShowMenuScreen(id, nullptr, false, -1);
  if (hud) hud->HideHud(false);
  // A negative id has no screen to fetch. Without a player car or a live rider the menu still
  // opens, but no rider or state icons are handed to the screen.
  auto* screen = id >= 0 ? dynamic_cast<TarskAnimationTestScreen*>(menu->GetUIScreen(id, false)) : nullptr;
  auto* car = dynamic_cast<RaceCar*>(GetPlayerVehicle());
  auto* rider = car ? race_casts::LiveCast<RaceCarDriver>(car->GetDriver()) : nullptr;
  if (screen && rider) {
    screen->SetRider(rider);
    screen->BuildStateIcons(rider->GetAnimGraph());
  }
}

// The handlers are asked in turn and the first to return true ends the search. This order settles
// keys with several uses: F3 with F4 held opens the test screen, and F3 alone gets down to the
// switch and toggles collisions.
bool GameModeKelvo::RunDeveloperKey(int key) {
  if (key == kKeyF3 && Held(kKeyF4, kKeyF4)) {
    ToggleAnimationTestScreen();
    return true;
  }
  if (RunDeveloperSessionKey(key)) return true;
  if (RunReplayKey(key)) return true;
  if (RunFeatKey(key)) return true;
  switch (key) {
    case kKey3:
    case kKey4: {
      // 4 asks for at least one other racer and 3 does not; otherwise they do the same. The
      // controller is told before the mode, which gets -1 in place of a finishing time.
      if (!m_LocalRacer || (key == kKey4 && m_Racers.size() < 2)) return false;
      if (IRaceModeController* controller = m_LocalRacer->GetController()) controller->FinishRace();
      OnRacerFinished(m_LocalRacer, -1.0f);
      return true;
    }
    case kKeyK:
      if (m_LocalRacer) m_LocalRacer->Respawn(race_mode::kRespawnUser, false, false);
      return true;
    case kKeyL:
    case kKeyX:
      for (IRaceModeRacer* racer : m_Racers) {
        // The player's own racer is left out. L respawns the others as on a user's request, X as
        // after damage.
        if (racer != m_LocalRacer) {
          racer->Respawn(key == kKeyL ? race_mode::kRespawnUser : race_mode::kRespawnDamage, false, false);
        }
      }
      return true;
    case kKeyF3:
      SetRacerCollisions(!m_RacerCollisions, false);
      return true;
    case kKeyF1: {
      CarCameraOffRoad* camera = GetOwnRaceCamera(false);
      if (!camera) return false;
      if (Held(kKeyCtrlLeft, kKeyCtrlRight)) {
        camera->SetView(kDebugCameraView);
      } else {
        camera->ReturnToRaceView();
      }
      return true;
    }
    case kKeySpace:
      if (m_AIManager) m_AIManager->SetAIEnabled(!m_AIManager->IsAIEnabled());
      return true;
    case kKeyPad0:
      // The camera's water and knock effects, tried out together.
      if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) camera->StartWaterSplat(1.0f, 4.0f, 1.0f, 0.0f, false);
      if (CarCameraOffRoad* camera = GetOwnRaceCamera(false)) {
        camera->AddImpactShake(0.0f, 0.0f, -kDeveloperShakeStrength, kDeveloperShakeTime);
      }
      return true;
    case kKeyFreeCameraInput: {
      if (IsRacing()) ToggleAIRacersFlag();
      ILevel* level = GetLevel();
      auto* camera = level ? dynamic_cast<FreeCamera*>(level->GetViewCamera(0)) : nullptr;
      // During a race the AI flags have already been toggled, so the key counts as handled even
      // without a free camera.
      if (!camera) return IsRacing();
      if (camera->IsInputSuspended()) {
        camera->ResumeInput();
      } else {
        camera->SuspendInput();
      }
      return true;
    }
    case kKeyPhantom: {
      // Shows where another machine's quad really is; the quad ignores it on its owner.
      if (!race_flow::IsNetworkGame()) return false;
      CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
      ICameraTarget* viewed = camera ? camera->GetViewedCar() : nullptr;
      if (!viewed) return true;
      // The camera holds a view of the car, so the racer is found by its view.
      for (IRaceModeRacer* racer : m_Racers) {
        IGSObject* object = racer->GetRacerObject();
        auto* quad = dynamic_cast<RaceCarNet*>(object);
        if (quad && camera_hooks::AsCameraTarget(object) == viewed) quad->TogglePhantom();
      }
      return true;
    }
    default:
      // OnInputKey has turned releases away before this point, so the base class can be told of a
      // press outright.
      return GameMode::OnInputKey(key, true);
  }
}

// ---- replays ----

void GameModeKelvo::StopReplayRecording() {
  IRaceReplay* replay = GetReplay();
  if (replay && replay->GetReplayMode() == 1) replay->StopRecording(m_LocalReplayTime);
}

void GameModeKelvo::FadeOutAndStartReplayPlayback() { SimulateAITimes(); }

// Speed and pause are reset before playback starts, so nothing carries over from the last viewing.
// A caller that wants it paused must do so afterwards. The AI times are simulated even when there
// is no replay.
void GameModeKelvo::StartReplayPlayback() {
  SimulateAITimes();
  IRaceReplay* replay = GetReplay();
  if (!replay) return;
  replay->SetPlaybackSpeed(1.0f);
  replay->SetPaused(false);
  replay->StartPlayback();
  if (m_AIManager) m_AIManager->ShowAllRacers();
}

void GameModeKelvo::UpdateReplayPlayback() {
  IRaceReplay* replay = GetReplay();
  if (!replay) return;
  // Recording is fed until the local racer finishes, and goes on if there is none. After the
  // finish the mode is still 1, so the next test returns.
  if (replay->GetReplayMode() == 1 && !(m_LocalRacer && m_LocalRacer->HasFinished())) {
    replay->UpdateReplay(m_LocalReplayTime);
    return;
  }
  if (replay->GetReplayMode() != 2 || replay->GetCurrentTime() < replay->GetEndTime()) return;
  // At its end the replay starts over.
  replay->SetPlaybackSpeed(1.0f);
  // With the speed put back to 1 as well, a replay watched at double speed comes round again at
  // normal speed.
  replay->Rewind();
  replay->SetPaused(false);
}

// ---- pause ----

void GameModeKelvo::EnterPause() {
  // UpdateHUD reads this flag to take the race widgets down. FailLevel and FinishLevel both come
  // here, and ResumeLevel clears it.
  m_Paused = true;
}

void GameModeKelvo::FailLevel(int reason, float time) {
  (void)reason, (void)time;
  // A race already paused ignores the call. Neither the reason nor the time is used, so failing
  // and finishing leave the mode in the same state.
  if (m_Paused) return;
  EnterPause();
}

void GameModeKelvo::FinishLevel(int reason, float time) {
  (void)reason, (void)time;
  if (m_Paused) return;
  EnterPause();
}

void GameModeKelvo::ResumeLevel() {
  // Cleared before the level module resumes, so the mode already counts as running by then, and is
  // cleared even when there is no module.
  m_Paused = false;
  if (m_LevelModule) m_LevelModule->ResumeLevel();
}

// Only the two casts are kept, each until its pointer changes. The HUD object itself is asked for
// at each call, so one that is replaced while the level stays the same is noticed. The callers
// here test the result for null.
HUDManagerKelvo* GameModeKelvo::GetHUDManager() const {
  const ILevel* level = GetLevel();
  if (level != m_HudLevel) {
    m_HudLevel = level;
    m_HudModule = dynamic_cast<const BrimelModule*>(level);
  }
  IGSObject* object = m_HudModule ? m_HudModule->GetHUDManager() : nullptr;
  if (object != m_HudObject) {
    m_HudObject = object;
    m_Hud = dynamic_cast<HUDManagerKelvo*>(object);
  }
  return m_Hud;
}

void GameModeKelvo::HideHUDInfo() {
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDPlayerInfo* panel = hud ? hud->GetPlayerInfo() : nullptr) panel->Hide();
}
