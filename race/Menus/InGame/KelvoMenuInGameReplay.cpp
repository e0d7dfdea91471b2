/*
 * Runs the bar shown over a race replay, turning button and pad presses into input actions for the
 * race mode or direct pause and speed calls on the replay. Handlers fetch the current race mode
 * and its replay anew and do nothing to them when either is absent. Update reads the replay's
 * position and pause state back into the bar and icon. Showing the bar raises the race mode's
 * replay menu flag, and both ways of hiding it meet in one cleanup that lowers it again.
 */
#include "race/Menus/InGame/KelvoMenuInGameReplay.h"

#include <iterator>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/GameModes/GameModeKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoMenuInGameReplay> KelvoMenuInGameReplay::s_RTTI("KelvoMenuInGameReplay",
                                                                     KelvoMenuInGameReplay::kClassId, &NoRTTIFields,
                                                                     &MenuNetBase::s_RTTI);
KelvoMenuInGameReplay* KelvoMenuInGameReplay::s_pReplayMenu = nullptr;

namespace {
// The race game's replay input actions, as the bar's buttons send them.
constexpr int kBarActionForward = 12;
// A button sends the pressed value to start an action and the released value to end one, so the
// opposite direction has to be released explicitly.
constexpr int kBarActionFastForward = 13;
constexpr int kBarActionBackward = 14;
constexpr int kBarActionFastBackward = 15;
constexpr float kBarPressed = 1.0f;
constexpr float kBarReleased = 0.0f;
constexpr int kBarPadPause = 0xF02;
constexpr int kBarPadBack = 0xF01;
// While it plays back, the replay's position counts from where its
// recording started.
constexpr int kBarReplayPlayingBack = 2;
// OnInit stores one element for each name in m_PadHints, so the list must not grow beyond that
// array's four places.
constexpr const char* kBarPadHintNames[] = {"ID_Pause", "ID_Back", "ID_Forward", "ID_Rewind"};
constexpr const char* kBarTextures[] = {"replay_bar.dds", "replay_inside_bar.dds", "hud3.dds"};

bool BarKeyboardLayoutUsed() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

// The mode is used unchecked. Callers test it first, or hold a replay from BarReplay, which is
// non-null only if the mode was too.
void BarAction(GameModeKelvo* mode, int action, float value) { mode->OnInputAction(action, value); }

IRaceReplay* BarReplay(GameModeKelvo* mode) { return mode ? mode->GetRaceReplay() : nullptr; }
}  // namespace

KelvoMenuInGameReplay::KelvoMenuInGameReplay() {
  // The track shows behind the bar, never the menus' background.
  m_aModuleFlags[0] = false;
  // The newest bar becomes the one that GetReplayMenu returns.
  s_pReplayMenu = this;
}

KelvoMenuInGameReplay::~KelvoMenuInGameReplay() {
  // An older bar destroyed after a new one was made must not clear the new one's pointer.
  if (s_pReplayMenu == this) s_pReplayMenu = nullptr;
}

// A child that is missing or of another type becomes null, and later uses allow for that, so a
// layout may leave elements out.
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
  MenuNetBase::OnInit();
}

void KelvoMenuInGameReplay::UpdateButtons() {
  const bool keyboard = BarKeyboardLayoutUsed();
  for (UIButton* button : {m_Pause, m_Back, m_Backward, m_Forward, m_SlowBackward, m_PlayForward}) {
    if (!button) continue;
    button->SetVisible(keyboard);
    // The hidden buttons are disabled as well, and both are undone together when the keyboard
    // layout returns.
    button->SetDisabled(!keyboard);
  }
  for (IUIElement* hint : m_PadHints) {
    if (hint) hint->SetVisible(!keyboard);
  }
}

void KelvoMenuInGameReplay::GetResourcesUsed(std::vector<std::string>& list) const {
  list.insert(list.end(), std::begin(kBarTextures), std::end(kBarTextures));
  MenuNetBase::GetResourcesUsed(list);
}

// ---- showing and hiding ---------------------------------------------------------------------

void KelvoMenuInGameReplay::Show(void* data) {
  MenuNetBase::Show(data);
  RegisterJoyButtonRequest();
  UpdateButtons();
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  mode->SetReplayMenuShown(true);
  // The bar always comes up playing forward.
  BarAction(mode, kBarActionForward, kBarPressed);
}

void KelvoMenuInGameReplay::HideScreen(bool immediate) {
  // OnHide runs the same cleanup, so one closing may reach it twice. The race mode's flags are set
  // to false rather than toggled, which makes the repeat harmless for them.
  MenuNetBase::HideScreen(immediate);
  OnBarHidden();
}

void KelvoMenuInGameReplay::OnHide() {
  MenuNetBase::OnHide();
  // The module closes its in-game menu without the screens' own exit.
  OnBarHidden();
}

void KelvoMenuInGameReplay::OnBarHidden() {
  UnregisterJoyButtonRequest();
  DisableCallMethod(&g_MenuNetBaseUpdateMethod);
  if (GameModeKelvo* mode = CurrentRaceMode()) {
    mode->SetReplayMenuShown(false);
    mode->SetReplaySpeedControlActive(false);
  }
}

// ---- the refresh ----------------------------------------------------------------------------

void KelvoMenuInGameReplay::Update() {
  IRaceReplay* replay = BarReplay(CurrentRaceMode());
  if (!replay) return;
  const bool playingBack = replay->GetReplayMode() == kBarReplayPlayingBack;
  const float position = playingBack ? replay->GetPlaybackTime() : replay->GetCurrentTime();
  const float length = replay->GetEndTime();
  // An empty recording has no way to go: the bar stays empty.
  const float scale = length > 0.0f ? position * kBarScale / length : 0.0f;
  if (m_ProgressBar) m_ProgressBar->SetScale(vec3(scale, 1.0f, 1.0f));
  // The icon shows what a press would do next: play while paused, pause while running.
  SetIcon(replay->IsPaused() ? kPlayIcon : kPauseIcon);
}

void KelvoMenuInGameReplay::SetIcon(const char* texture) {
  if (m_PlayIcon) m_PlayIcon->SetTexture(texture);
}

// ---- buttons and the pad ----------------------------------------------------------------------

bool KelvoMenuInGameReplay::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return true;
  return MenuNetBase::ProcessMessage(message);
}

// Needs a valid replay. Resetting the speed to 1 keeps an earlier fast or backward speed from
// carrying over past the pause.
void KelvoMenuInGameReplay::Resume(IRaceReplay* replay) {
  SetIcon(kPauseIcon);
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(1.0f);
}

void KelvoMenuInGameReplay::OnButtonPressed(UIButton* button, int parameter) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = BarReplay(mode);
  // Without a replay no press goes further, not even one meant for the base class. The pressed
  // button is non-null from here on, so a button missing from the layout cannot match it.
  if (!button || !replay) return;
  if (button == m_PlayForward) {
    BarAction(mode, kBarActionForward, kBarPressed);
  } else if (button == m_SlowBackward) {
    BarAction(mode, kBarActionBackward, kBarPressed);
  } else if (button == m_Pause) {
    TogglePause(true);
  } else if (button == m_Forward || button == m_Backward) {
    const bool forward = button == m_Forward;
    // A paused replay is resumed first, then plain play and the opposite fast action are released
    // before the wanted one is pressed. Fast forward thus sends 12 released, 15 released and 13
    // pressed.
    if (replay->IsPaused()) Resume(replay);
    BarAction(mode, kBarActionForward, kBarReleased);
    BarAction(mode, forward ? kBarActionFastBackward : kBarActionFastForward, kBarReleased);
    BarAction(mode, forward ? kBarActionFastForward : kBarActionFastBackward, kBarPressed);
  } else if (button == m_Back) {
    LeaveReplay();
  } else {
    MenuNetBase::OnButtonPressed(button, parameter);
  }
}

// Goes through the button's own handler, so it resumes with the input actions just like a click.
// It does nothing if the layout has no pause button.
void KelvoMenuInGameReplay::PressPause() {
  if (m_Pause) OnButtonPressed(m_Pause, 0);
}

// Pausing sends no actions either way. When resuming, withActions also presses play forward and
// releases both fast actions; the pad's pause passes false and leaves the actions alone.
void KelvoMenuInGameReplay::TogglePause(bool withActions) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = BarReplay(mode);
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
  // Reached after pausing and resuming alike. The mode is valid here because the replay came from
  // it.
  mode->SetReplaySpeedControlActive(false);
}

void KelvoMenuInGameReplay::LeaveReplay() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceReplay* replay = BarReplay(mode);
  if (!replay) return;
  // The return screen is opened only if the level is a BrimelModule, but the flags and the speed
  // are reset in either case.
  if (auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel())) {
    module->ShowInGameUi(mode->GetReturnScreenId(), true, true);
  }
  mode->SetReplayMenuShown(false);
  mode->SetReplaySpeedControlActive(false);
  replay->SetPlaybackSpeed(1.0f);
}

void KelvoMenuInGameReplay::OnBack() {
  GameModeKelvo* mode = CurrentRaceMode();
  // A return screen of -1 means none was set, and the previous screen then stays as it was. The
  // override has to be in place before the base class handles the step back.
  if (mode && mode->GetReturnScreenId() != -1) m_nForcePreviousUI = mode->GetReturnScreenId();
  if (!IsUIScreenVisibleAndIdle(GetScreenId())) return;
  MenuNetBase::OnBack();
}

bool KelvoMenuInGameReplay::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Releases and other codes return false, as does any press without a replay. True is returned
  // only when the press was acted on.
  if (!pressed || (code != kBarPadPause && code != kBarPadBack)) return false;
  if (!BarReplay(CurrentRaceMode())) return false;
  if (code == kBarPadPause) {
    TogglePause(false);
  } else {
    LeaveReplay();
  }
  return true;
}
