/*
 * Turns button clicks and pad presses into replay control: play direction and fast play go to the
 * race mode as input actions, while pausing, resuming and resetting the speed act on the replay
 * directly. OnInit caches the widgets, Show registers for keys, pad and frames and starts forward
 * play, and OnScreenHidden undoes those registrations and the mode's flags. In between, the frame
 * handler redraws the progress bar and icon at most four times a second. The replay is fetched
 * through the current race mode on each use and never stored, so the handlers do nothing when
 * there is none.
 */
#include "race/Menus/KelvoMenuInGameReplay.h"

#include <cstdint>
#include <iterator>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "ui/Widgets/UIButton.h"

CRTTIGameScript<KelvoMenuInGameReplay> KelvoMenuInGameReplay::s_RTTI("KelvoMenuInGameReplay",
                                                                     KelvoMenuInGameReplay::kClassId, &NoRTTIFields,
                                                                     IUIScreen::GetNativeClass());
namespace {
// The refresh runs on the frame's time: the level's clock stands while its
// finished race plays back.
constexpr uint32_t kBarPostUpdateOnly = 0x2000000;
constexpr int kBarMsgButtonPressed = 1;
// A quick second click is still a press of the bar's button.
constexpr int kBarMsgButtonPressedAgain = 2;
// The race game's replay input actions, as the bar's buttons send them.
constexpr int kBarActionForward = 12;
constexpr int kBarActionFastForward = 13;
constexpr int kBarActionBackward = 14;
constexpr int kBarActionFastBackward = 15;
constexpr float kBarPressed = 1.0f;
constexpr float kBarReleased = 0.0f;
constexpr int kBarPadPause = 0xF02;
constexpr int kBarPadBack = 0xF01;
// OnInit stores the elements in m_PadHints under the same index, so this list must not outgrow
// that array's four slots.
constexpr const char* kBarPadHintNames[] = {"ID_Pause", "ID_Back", "ID_Forward", "ID_Rewind"};

// Gives false when there is no game object, so the bar then shows the pad hints.
bool BarKeyboardLayoutUsed() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

// The mode must not be null: callers check it, or the replay they got from it, first.
void BarAction(GameModeKelvo* mode, int action, float value) { mode->OnInputAction(action, value); }
}  // namespace

// A widget that is missing or of another type leaves its pointer null, and the other methods test
// for that before use.
void KelvoMenuInGameReplay::OnInit() {
  const auto child = [this](const char* name) { return FindElement(name, false); };
  m_ProgressBar = dynamic_cast<IUIImage*>(child("ID_ReplayInsideBar"));
  m_PlayIcon = dynamic_cast<IUIImage*>(child("PlayIcon"));
  m_Pause = dynamic_cast<UIButton*>(child("KB_Pause"));
  m_Back = dynamic_cast<UIButton*>(child("KB_Back"));
  m_Backward = dynamic_cast<UIButton*>(child("KB_Bwd"));
  m_Forward = dynamic_cast<UIButton*>(child("KB_Fwd"));
  m_SlowBackward = dynamic_cast<UIButton*>(child("KB_SBwd"));
  m_PlayForward = dynamic_cast<UIButton*>(child("KB_Fwd2"));
  for (size_t i = 0; i < std::size(kBarPadHintNames); ++i) m_PadHints[i] = child(kBarPadHintNames[i]);
  UpdateButtons();
  IUIScreen::OnInit();
}

void KelvoMenuInGameReplay::UpdateButtons() {
  const bool keyboard = BarKeyboardLayoutUsed();
  for (UIButton* button : {m_Pause, m_Back, m_Backward, m_Forward, m_SlowBackward, m_PlayForward}) {
    if (!button) continue;
    button->SetVisible(keyboard);
    button->SetDisabled(!keyboard);
  }
  for (IUIElement* hint : m_PadHints) {
    if (hint) hint->SetVisible(!keyboard);
  }
}

void KelvoMenuInGameReplay::Show(void* data) {
  IUIScreen::Show(data);
  RegisterKeyRequest();
  RegisterJoyButtonRequest();
  m_RefreshTimer = 0.0f;
  RegisterFrameHandler(kBarPostUpdateOnly);
  // Drawn at once, as the frame handler's first refresh comes only after a full period.
  Update();
  UpdateButtons();
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  mode->SetReplayMenuShown(true);
  // The bar always comes up playing forward.
  BarAction(mode, kBarActionForward, kBarPressed);
}

void KelvoMenuInGameReplay::OnScreenHidden() {
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
  UnregisterFrameHandler();
  if (GameModeKelvo* mode = CurrentRaceMode()) {
    mode->SetReplayMenuShown(false);
    mode->SetReplaySpeedControlActive(false);
  }
}

// Adds up frame time and drops what runs over the period. With frames of 0.1 s the sum goes 0.1,
// 0.2, 0.3, so the third frame refreshes and the next count starts from 0, not 0.05.
void KelvoMenuInGameReplay::OnPostUpdate() {
  m_RefreshTimer += GetTimeDelta();
  if (m_RefreshTimer < kRefreshPeriod) return;
  m_RefreshTimer = 0.0f;
  Update();
}

void KelvoMenuInGameReplay::Update() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = mode ? mode->GetRaceReplay() : nullptr;
  if (!replay) return;
  const float length = replay->GetEndTime();
  // A replay of zero length would divide by zero, so the bar keeps its scale. Otherwise 30 s into
  // 120 s gives 30 * 62 / 120 = 15.5, a quarter of the full 62.
  if (m_ProgressBar && length > 0.0f) {
    m_ProgressBar->SetScale(vec3(replay->GetCurrentTime() * kBarScale / length, 1.0f, 1.0f));
  }
  // The icon shows what a press would do next, not the present state: play while paused, pause
  // while running.
  SetIcon(replay->IsPaused() ? kPlayIcon : kPauseIcon);
}

void KelvoMenuInGameReplay::SetIcon(const char* texture) {
  if (m_PlayIcon) m_PlayIcon->SetTexture(texture);
}

bool KelvoMenuInGameReplay::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return true;
  if (message->type != kBarMsgButtonPressed && message->type != kBarMsgButtonPressedAgain) {
    return IUIScreen::ProcessMessage(message);
  }
  // A press is consumed here even if its sender is none of the bar's buttons; OnButtonPressed then
  // ignores it.
  OnButtonPressed(GetElementByObjectId(message->senderId));
  return true;
}

void KelvoMenuInGameReplay::Resume(IRaceReplay* replay) {
  SetIcon(kPauseIcon);
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(1.0f);
}

void KelvoMenuInGameReplay::OnButtonPressed(IUIElement* button) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = mode ? mode->GetRaceReplay() : nullptr;
  // A null button must go no further, since it would match the pointer of a widget the layout
  // lacks. A replay also proves that the mode is not null.
  if (!button || !replay) return;
  if (button == m_PlayForward) {
    BarAction(mode, kBarActionForward, kBarPressed);
  } else if (button == m_SlowBackward) {
    BarAction(mode, kBarActionBackward, kBarPressed);
  } else if (button == m_Pause) {
    TogglePause(true);
  } else if (button == m_Forward || button == m_Backward) {
    const bool forward = button == m_Forward;
    // Fast play first wakes a paused replay; the two plain play buttons above send only their
    // action.
    if (replay->IsPaused()) Resume(replay);
    // Plain forward and the opposite fast direction are released before the wanted one is pressed,
    // so that no two are held together. The forward button sends 12 = 0, 15 = 0, 13 = 1; the
    // backward one 12 = 0, 13 = 0, 15 = 1.
    BarAction(mode, kBarActionForward, kBarReleased);
    BarAction(mode, forward ? kBarActionFastBackward : kBarActionFastForward, kBarReleased);
    BarAction(mode, forward ? kBarActionFastForward : kBarActionFastBackward, kBarPressed);
  } else if (button == m_Back) {
    LeaveReplay();
  }
}

void KelvoMenuInGameReplay::PressPause() {
  if (m_Pause) OnButtonPressed(m_Pause);
}

// The bar's button passes true, so resuming also presses forward and releases both fast actions.
// The pad passes false and leaves the mode's actions as they were.
void KelvoMenuInGameReplay::TogglePause(bool withActions) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = mode ? mode->GetRaceReplay() : nullptr;
  if (!replay) return;
  if (!replay->IsPaused()) {
    SetIcon(kPlayIcon);
    replay->SetPaused(true);
  } else {
    Resume(replay);
    if (withActions) {
      BarAction(mode, kBarActionForward, kBarPressed);
      BarAction(mode, kBarActionFastBackward, kBarReleased);
      BarAction(mode, kBarActionFastForward, kBarReleased);
    }
  }
  mode->SetReplaySpeedControlActive(false);
}

void KelvoMenuInGameReplay::LeaveReplay() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = mode ? mode->GetRaceReplay() : nullptr;
  if (!replay) return;
  ILevel* level = GetLevel();
  // A negative id stands for no screen, both here and for this bar's own id, and skips that step.
  const int returnScreen = mode->GetReturnScreenId();
  if (level && GetScreenId() >= 0) level->HideUIScreen(GetScreenId());
  if (level && returnScreen >= 0) level->ShowUIScreen(returnScreen, nullptr);
  // OnScreenHidden clears the same flags, but the hide above is skipped without a level or a valid
  // id.
  mode->SetReplayMenuShown(false);
  mode->SetReplaySpeedControlActive(false);
  replay->SetPlaybackSpeed(1.0f);
}

bool KelvoMenuInGameReplay::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Releases and other codes return false as unhandled, and so do the bar's own codes while no
  // replay exists.
  if (!pressed || (code != kBarPadPause && code != kBarPadBack)) return false;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !mode->GetRaceReplay()) return false;
  if (code == kBarPadPause) {
    TogglePause(false);
  } else {
    LeaveReplay();
  }
  return true;
}
