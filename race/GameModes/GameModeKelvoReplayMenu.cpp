// The replay bar of a finished race: opening and closing it in place of the
// HUD, the replay input actions it and the pad send, and the speed they
// choose while it is up.
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/NetModeShared.h"
#include "race/Track/RaceFlowHelpers.h"

namespace {
constexpr const char* kReplayBarClass = "KelvoMenuInGameReplay";
// The bar's screen as the menus register it, by its layout's name.
constexpr const char* kReplayBarScreen = "GameMenuInGameReplay";
constexpr int kActionReplayForward = 12;
constexpr int kActionReplayFastForward = 13;
constexpr int kActionReplayBackward = 14;
constexpr int kActionReplayFastBackward = 15;
constexpr int kActionReplayStartStop = 16;
// Inputs below this are a resting stick, not a choice.
constexpr float kReplayInputDeadZone = 0.2f;
constexpr float kReplayFastFactor = 3.0f;
}  // namespace

int GameModeKelvo::GetReplayMenuScreenId() const {
  const ILevel* level = GetLevel();
  return level ? level->GetUIScreenIdByScriptName(kReplayBarScreen) : -1;
}

int GameModeKelvo::GetReturnScreenId() const {
  return m_OwnResultScreenId >= 0 ? m_OwnResultScreenId : net_modes::SimpleRaceResultScreenId();
}

void GameModeKelvo::OpenReplayMenu() {
  ILevel* level = GetLevel();
  const int screen = GetReplayMenuScreenId();
  if (!level || screen < 0) return;
  level->ShowUIScreen(screen, nullptr);
  if (!level->IsUIScreenVisible(screen)) return;
  m_ReplayMenuShown = true;
  if (HUDManagerKelvo* hud = GetHUDManager()) hud->DisableHud(true);
}

void GameModeKelvo::ToggleReplayMenu() {
  if (race_flow::IsNetworkGame() || !IsRaceFinished() || !GetReplay()) return;
  HUDManagerKelvo* hud = GetHUDManager();
  ILevel* level = GetLevel();
  const int screen = GetReplayMenuScreenId();
  if (!hud || !level || screen < 0) return;
  if (!level->IsUIScreenVisible(screen)) {
    OpenReplayMenu();
    return;
  }
  m_ReplayMenuShown = false;
  m_ReplaySpeedControl = false;
  level->HideUIScreen(screen);
  hud->ShowHud();
  UpdateHUD();
}

bool GameModeKelvo::RunReplayAction(int action, float value) {
  if (action < kActionReplayForward || action > kActionReplayStartStop) return false;
  const bool pressed = value > 0.0f;
  if (action == kActionReplayStartStop) {
    auto* bar = dynamic_cast<IRaceReplayBar*>(FindLiveObjectOfClass(kReplayBarClass));
    if (pressed && bar) bar->PressPause();
    return true;
  }
  IRaceReplay* replay = GetReplay();
  if (!m_ReplayMenuShown || !replay) return true;
  const bool fast = action == kActionReplayFastForward || action == kActionReplayFastBackward;
  if (action == kActionReplayFastForward) m_ReplayRight = value;
  if (action == kActionReplayFastBackward) m_ReplayLeft = value;
  if (!pressed) return true;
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
  if (fast) {
    replay->SetPlaybackSpeed(difference * kReplayFastFactor);
  } else if (directed) {
    replay->SetPlaybackSpeed(m_ReplayDirection < 0.0f ? -1.0f : 1.0f);
  }
}
