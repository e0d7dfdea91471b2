// Input of the network level: the scoreboard, the game-mode menu, the
// change of sides, the in-game screens' rules while the game closes, and
// the weapon-upgrade hint.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"

// Descriptors that let the engine call these methods later by reference. ClearMenuRequest queues
// the first for the end of the frame. ShowUpgradesInfo starts the last as a delayed call and
// HideNewUpgradesInfo takes it back.
extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamMethod;
extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamDoMethod;
extern const CRTTIVoidMethod g_BrimelModuleNetHideNewUpgradesInfoMethod;

namespace {

constexpr int kNetActionMenu = 17;
constexpr int kNetActionMenuAlternate = 20;
constexpr int kNetActionMenuHeld = 33;
constexpr int kNetActionMenuHeldAlternate = 35;
constexpr int kNetActionScoreboard = 43;
constexpr int kNetActionModeScreenAlt = 44;
constexpr int kNetActionModeScreen = 45;
constexpr int kNetActionChangeTeam = 46;
constexpr int kNetActionGameModeMenu = 47;
constexpr float kNetUpgradeHintSeconds = 10.0f;

// Either key counts. Without the tools service the answer is false, so ToggleModeScreen is not
// held back.
bool NetCtrlHeld() { return g_pTools && (g_pTools->IsKeyDown(29) || g_pTools->IsKeyDown(157)); }

}  // namespace

void BrimelModuleNet::HandleInputAction(int action, float value) {
  // A value of exactly 0.5 still counts as released.
  const bool pressed = value > 0.5f;
  switch (action) {
    case kNetActionMenu:
    case kNetActionMenuAlternate:
      if (pressed) OnControllerStateChanged(true);
      return;
    case kNetActionMenuHeld:
    case kNetActionMenuHeldAlternate:
      // Unlike the other cases this one also needs the release, which clears kMenuHeld. Press and
      // release both close the game-mode menu.
      m_MenuBits = pressed ? (m_MenuBits | kMenuHeld) : (m_MenuBits & ~kMenuHeld);
      CloseGameModeMenu();
      return;
    case kNetActionScoreboard:
      if (!pressed) return;
      // This bit holds the wish, kScoreboardShown the state on screen. The wish flips even when
      // ApplyScoreboardToggle then refuses because input is blocked.
      m_MenuBits ^= kScoreboardToggle;
      ApplyScoreboardToggle();
      return;
    case kNetActionModeScreenAlt:
      if (pressed) ToggleModeScreenAlt();
      return;
    case kNetActionModeScreen:
      if (pressed) ToggleModeScreen();
      return;
    case kNetActionChangeTeam:
      if (pressed) ApplyNetChangeTeam();
      return;
    case kNetActionGameModeMenu:
      if (pressed) GameModeMenuAction();
      return;
    default:
      BrimelModule::HandleInputAction(action, value);
  }
}

// A request to change sides.
bool BrimelModuleNet::ClearMenuRequest() {
  GameMode* mode = ActiveMode();
  if (!CanProcessInput()) return false;
  if (mode && IsMenuScreenVisible(mode->GetResultsScreenId())) return false;
  engine::Refresh();
  // The side screen waits for the end of the frame, and ApplyNetChangeTeam checks again then that
  // input is still allowed.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleNetApplyNetChangeTeamMethod));
  return true;
}

void BrimelModuleNet::GameModeMenuAction() {
  if (CanProcessInput()) SetGameModeMenuShown(!IsGameModeMenuShown());
}

void BrimelModuleNet::ApplyNetChangeTeam() {
  if (CanProcessInput()) ApplyNetChangeTeamDo();
}

void BrimelModuleNet::ApplyNetChangeTeamDo() {
  if (GameMode* mode = ActiveMode()) mode->ShowSelectScreenForLocalPlayer();
}

bool BrimelModuleNet::ShowInGameScreen(int screenId) {
  if (screenId < 0 || IsClosing()) return false;
  ShowInGameUi(screenId, false, true);
  // The answer is read back from the menu, because the request alone does not prove that the
  // screen came up.
  return IsInGameMenuScreen(screenId);
}

bool BrimelModuleNet::CanHideInGameMenu(bool weak) const {
  if (!IsInGameMenuShown()) return false;
  // A weak request skips the transition test below. Without a main menu module of the right
  // interface there is no transition to wait for, so hiding is allowed.
  if (weak) return true;
  const auto* ui = dynamic_cast<const IModuleMenuUi*>(g_GameMenuModules.mainMenuModule);
  return !ui || !ui->IsCurrentScreenInTransition();
}

bool BrimelModuleNet::HideInGameMenu(bool flag, bool weak) {
  if (!CanHideInGameMenu(weak)) return false;
  HideInGameUi(flag, true);
  return true;
}

void BrimelModuleNet::ToggleModeScreen() {
  if (!CanProcessInput() || !ActiveMode() || NetCtrlHeld()) return;
  SetScoreboardShown(!IsScoreboardShown());
}

void BrimelModuleNet::ToggleModeScreenAlt() { ToggleModeScreen(); }

void BrimelModuleNet::ApplyScoreboardToggle() {
  if (CanProcessInput()) SetScoreboardShown((m_MenuBits & kScoreboardToggle) != 0);
}

void BrimelModuleNet::CloseGameModeMenu() {
  if (CanProcessInput()) SetGameModeMenuShown(false);
}

void BrimelModuleNet::SetScoreboardShown(bool shown) {
  GameMode* mode = ActiveMode();
  // kScoreboardChanging stops a nested call made while the screens are being switched. Bit 2 of
  // the lock bits blocks showing and hiding alike.
  if (!mode || (m_StateA & kScoreboardChanging) || shown == IsScoreboardShown() || (m_MenuLockBits & 2)) return;
  // Closing or a finished game forbids only showing, so a scoreboard already up can still be taken
  // down. The hold on the next line forbids only hiding.
  if (shown && (IsClosing() || !mode->IsGameNotOver())) return;
  if (!shown && m_ScoreboardHeld) return;
  m_StateA |= kScoreboardChanging;
  // The bit changes before the screen calls, so code that asks IsScoreboardShown during them gets
  // the new state.
  m_MenuBits = shown ? (m_MenuBits | kScoreboardShown) : (m_MenuBits & ~kScoreboardShown);
  if (shown) {
    ShowInGameUi(mode->GetResultsScreenId(), false, false);
  } else {
    HideInGameUi(false, false);
    RestoreInGameUi();
  }
  m_StateA &= ~kScoreboardChanging;
}

void BrimelModuleNet::SetGameModeMenuShown(bool shown) {
  GameMode* mode = ActiveMode();
  if (!mode || shown == IsGameModeMenuShown()) return;
  if (shown && IsClosing()) return;
  // Written before the screen calls: a nested call with the same value then finds nothing to
  // change and returns, since this method has no guard bit of its own.
  m_MenuBits = shown ? (m_MenuBits | kGameModeMenuShown) : (m_MenuBits & ~kGameModeMenuShown);
  if (shown) {
    ShowInGameUi(mode->GetInGameMenuScreenId(), false, false);
  } else {
    HideInGameUi(false, false);
    RestoreInGameUi();
  }
}

void BrimelModuleNet::HideScoreboardIfOver() {
  GameMode* mode = ActiveMode();
  if (!IsScoreboardShown() || !(IsClosing() || (mode && !mode->IsGameNotOver()))) return;
  // The wish is cleared with the screen. Otherwise the next scoreboard press would flip it from 1
  // to 0 and ask to hide a board that is already gone.
  m_MenuBits &= ~kScoreboardToggle;
  SetScoreboardShown(false);
}

bool BrimelModuleNet::CanShowIngameScreen(bool use, bool otherAllowed, int screen, bool checkBusy) const {
  if (use && !m_RenderHold) return false;
  // While closing, a remembered screen (use false) is refused. Of the others, the mode's extra
  // screen passes, and its final result screen passes only with otherAllowed set.
  if (IsClosing()) {
    GameMode* mode = ActiveMode();
    if (!use || !mode) return false;
    const bool extra = screen == mode->GetExtraScreenId();
    const bool final = otherAllowed && screen == mode->GetFinalResultInfoScreenId();
    if (!extra && !final) return false;
  }
  if (IsScoreboardShown()) return false;
  // A direct request (use true) need not wait for m_Ready, as it has already passed the
  // render-hold test above. m_Break matters only when the caller asks for the busy check.
  return (m_Ready || use) && (!checkBusy || !m_Break);
}

void BrimelModuleNet::ShowWideNotice(const std::wstring& text) {
  if (GameMode* mode = ActiveMode()) mode->ShowTextNotice(text);
}

void BrimelModuleNet::ResetUpgrades() {
  m_CharacterClassCode = -1;
  m_UpgradeValues[0] = 0;
  m_UpgradeValues[1] = -1;
}

void BrimelModuleNet::ShowUpgradesInfo() {
  // Dropping the earlier hint and its pending call first gives a repeated hint its full time:
  // shown at second 0 and again at 6, it goes at 16, not at 10.
  HideNewUpgradesInfo();
  const std::vector<std::wstring> parameters;
  ShowHint("&NetWeaponsReadyToUpgrade_Class&", -1.0f, 5, &parameters);
  m_UpgradeHintShown = 1;
  CallMethodIn(&g_BrimelModuleNetHideNewUpgradesInfoMethod, kNetUpgradeHintSeconds);
}

void BrimelModuleNet::HideNewUpgradesInfo() {
  // The flag limits ClearHint to a hint put up by ShowUpgradesInfo, so a call without one leaves
  // other hints alone. The delayed call is disabled in both cases.
  if (m_UpgradeHintShown) {
    ClearHint();
    m_UpgradeHintShown = 0;
  }
  DisableCallMethod(&g_BrimelModuleNetHideNewUpgradesInfoMethod);
}
