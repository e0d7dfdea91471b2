// The replay bar of a finished race: opening and closing it in place of the
// HUD, the replay input actions it and the pad send, and the speed they
// choose while it is up.
#include <cmath>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/InGame/KelvoMenuInGameReplay.h"
#include "race/Track/Script/RaceFlowHelpers.h"

namespace {
constexpr int kReplayPlayingBack = 2;
// RunReplayAction accepts the whole span from the first to the last of these numbers, so they must
// stay consecutive.
constexpr int kActionReplayForward = 12;
constexpr int kActionReplayFastForward = 13;
constexpr int kActionReplayBackward = 14;
constexpr int kActionReplayFastBackward = 15;
constexpr int kActionReplayStartStop = 16;
// Inputs below this are a resting stick, not a choice.
constexpr float kReplayInputDeadZone = 0.2f;
constexpr float kReplayFastFactor = 3.0f;
}  // namespace

int GameModeKelvo::GetReplayMenuScreenId() const { return g_KelvoMenuScreenIds._UI_INGAME_REPLAY; }

// A negative own result screen id means none is set, and the mode's result screen is used; 0
// counts as a valid id.
int GameModeKelvo::GetReturnScreenId() const {
  return m_OwnResultScreenId >= 0 ? m_OwnResultScreenId : GetResultScreenId();
}

void GameModeKelvo::OpenReplayMenu() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const int screen = GetReplayMenuScreenId();
  if (!module || screen < 0) return;
  // Set only once the module and screen are known, as this flag lets RunReplayAction and
  // UpdateReplaySpeedControl touch the replay.
  m_ReplayMenuShown = true;
  // The bar is the module's in-game screen in the result screen's place.
  module->ShowInGameUi(screen, false, false);
  if (HUDManagerKelvo* hud = GetHUDManager()) hud->DisableHud(true);
}

void GameModeKelvo::PlayBackRecordedRace() {
  IRaceReplay* replay = GetReplay();
  // A replay already playing back is left running, so opening the bar again does not restart it.
  if (!replay || replay->GetReplayMode() == kReplayPlayingBack) return;
  StopReplayRecording();
  StartReplayPlayback();
}

bool GameModeKelvo::IsReplayMenuUp() const {
  const ILevel* menu = g_GameMenuModules.mainMenuModule;
  const int screen = GetReplayMenuScreenId();
  return menu && screen >= 0 && menu->IsUIScreenVisible(screen);
}

void GameModeKelvo::ToggleReplayMenu() {
  if (race_flow::IsNetworkGame() || !IsRaceFinished() || !GetReplay()) return;
  HUDManagerKelvo* hud = GetHUDManager();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const int screen = GetReplayMenuScreenId();
  if (!hud || !module || screen < 0) return;
  // The module's current screen, not m_ReplayMenuShown, decides between opening and closing.
  if (!module->IsInGameMenuScreen(screen)) {
    PlayBackRecordedRace();
    OpenReplayMenu();
    return;
  }
  m_ReplayMenuShown = false;
  m_ReplaySpeedControl = false;
  m_ReplayOpensPaused = false;
  module->HideInGameUi(false, false);
  hud->ShowHud();
  UpdateHUD();
}

// The result says whether the action belongs to the replay, not whether it had an effect: with the
// bar closed, 12 to 16 still return true.
bool GameModeKelvo::RunReplayAction(int action, float value) {
  if (action < kActionReplayForward || action > kActionReplayStartStop) return false;
  const bool pressed = value > 0.0f;
  if (action == kActionReplayStartStop) {
    KelvoMenuInGameReplay* bar = KelvoMenuInGameReplay::GetReplayMenu();
    if (pressed && bar) bar->PressPause();
    return true;
  }
  IRaceReplay* replay = GetReplay();
  if (!m_ReplayMenuShown || !replay) return true;
  // While this flag is set, the first forward press only clears it; pause, direction and speed
  // stay as they are.
  if (action == kActionReplayForward && pressed && m_ReplayOpensPaused) {
    m_ReplayOpensPaused = false;
    return true;
  }
  const bool fast = action == kActionReplayFastForward || action == kActionReplayFastBackward;
  // Stored before the release check below, so letting go writes the 0 that ends the fast input. A
  // plain direction is not cleared by its release and keeps playing.
  if (action == kActionReplayFastForward) m_ReplayRight = value;
  if (action == kActionReplayFastBackward) m_ReplayLeft = value;
  if (!pressed) return true;
  // The latest kind of press wins: a fast one drops the plain direction, a plain one zeroes both
  // fast values. Backward at 0.7 is kept as -0.7.
  if (fast) {
    m_ReplayDirection = 0.0f;
  } else {
    m_ReplayDirection = action == kActionReplayForward ? value : -value;
    m_ReplayLeft = m_ReplayRight = 0.0f;
  }
  if (replay->IsPaused()) {
    replay->SetPaused(false);
    replay->SetPlaybackSpeed(1.0f);
  }
  return true;
}

void GameModeKelvo::UpdateReplaySpeedControl() {
  IRaceReplay* replay = GetReplay();
  if (!m_ReplayMenuShown || !replay) return;
  const float difference = m_ReplayRight - m_ReplayLeft;
  const bool fast = std::fabs(difference) >= kReplayInputDeadZone;
  const bool directed = std::fabs(m_ReplayDirection) >= kReplayInputDeadZone;
  // Once an input took over, the resting sticks no longer reset the speed.
  if (fast || directed) m_ReplaySpeedControl = true;
  if (!m_ReplaySpeedControl) return;
  // Fast input outranks the plain direction and scales with the stick: right 0.5 and left 0 give
  // 1.5, left 1 alone gives -3. A plain direction gives exactly 1 or -1. With neither, the last
  // speed set stays.
  if (fast) {
    replay->SetPlaybackSpeed(difference * kReplayFastFactor);
  } else if (directed) {
    replay->SetPlaybackSpeed(m_ReplayDirection < 0.0f ? -1.0f : 1.0f);
  }
}
