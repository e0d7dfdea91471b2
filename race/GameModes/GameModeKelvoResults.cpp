// The race's side of its result screens: announcing the result over the
// track, the tables the result screens return to, and what the menus ask of
// the race when the player restarts, moves on or leaves.
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/MenuInGameResultBase.h"

void GameModeKelvo::AnnounceResult() {
  if (HUDManagerKelvo* hud = GetHUDManager()) hud->DisableHud(false);
  if (m_Paused) return;
  GameMode::AnnounceResult();
  // A dedicated server has nobody to show the result to.
  if (INetServerRunningInfo* info = GetRunningServerInfo(); info && info->IsDedicated()) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const int screen = GetFinalResultInfoScreenId();
  // Remembered, so the in-game menu comes back to the result after a pause.
  if (module && screen >= 0) module->ShowInGameUi(screen, false, true);
}

void GameModeKelvo::UseOwnResultScreen(int screen, bool replacesInfo) {
  if (screen < 0) return;
  m_OwnResultScreenId = screen;
  if (replacesInfo) m_ScreenIds[4] = screen;
}

int GameModeKelvo::GetResultScreenId() const {
  if (GetResultsScreenId() >= 0) return GetResultsScreenId();
  if (m_OwnResultScreenId >= 0) return m_OwnResultScreenId;
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  return IsNetworkGame() ? ids._UI_NET_RESULT_SIMPLE_RACE : ids._UI_RESULT_SIMPLE_RACE;
}

IGSObject* GameModeKelvo::GetResultScreen() const {
  return m_ResultScreenId ? engine::ObjectManager().FindObjectByID(m_ResultScreenId) : nullptr;
}

void GameModeKelvo::OnLeaveRace() {
  // A race left from its result saves what the player changed during it once.
  if (!m_SettingsSavedOnLeave && g_pSettings) {
    g_pSettings->SaveSettings(std::string());
    m_SettingsSavedOnLeave = true;
  }
}

void GameModeKelvo::LoadNextMap() {
  if (!IsServerSide() || !IsNetworkGame() || !CanGoToNextMap()) return;
  FinishGame();
}

void GameModeKelvo::RestartRace() {
  ResetForRestart();
  m_Failed = false;
  m_SettingsSavedOnLeave = false;
  if (auto* screen = dynamic_cast<MenuInGameResultBase*>(GetResultScreen())) screen->ResetFirstShow();
  if (HUDKelvoBoostFeat* panel = GetBoostFeatPanel()) panel->Hide();
  // The race starts over from the level's start copy, as a quick load does,
  // without the result screen over it.
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  if (!module) return;
  module->HideInGameUi(false, true);
  module->RestartLevelFromStart();
}
