// The mode's side of the network HUD: its link to the network screen and
// the game-mode panel it fills every frame.
#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/object_manager.h"

// With 4 players needed and 3 ready, one is missing and the singular text is used; with 2 ready,
// the plural text has its number filled in. When nobody is missing, the result is false and the
// text is left untouched.
bool GameMode::GetWaitingForPlayersText(std::wstring& text) const {
  const int missing = m_PlayersToStart - CountReadyPlayers();
  if (missing <= 0) return false;
  text = missing == 1 ? TranslateKeyWide("&MP_WaitingForPlayerToStartGame&")
                      : FillTextPlaceholders(TranslateKeyWide("&MP_WaitingForPlayersToStartGame&"),
                                             {std::to_wstring(missing)});
  return true;
}

INetHudScreen* GameMode::GetNetHud() {
  // The screen is remembered by id and looked up on each call, so one that has been destroyed is
  // noticed and the link is dropped, where a kept pointer would dangle.
  if (m_NetHudId != 0) {
    IGSObject* linked = g_pObjectManager ? g_pObjectManager->FindObjectByID(m_NetHudId) : nullptr;
    if (auto* screen = dynamic_cast<INetHudScreen*>(linked)) return screen;
    m_NetHudId = 0;
  }
  // Each step passes null on to the next, so a level of another type or one without a HUD manager
  // ends in a null result.
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  const auto* manager = module ? dynamic_cast<const INetHudManager*>(module->GetHUDManager()) : nullptr;
  INetHudScreen* screen = manager ? manager->GetNetHudScreen() : nullptr;
  const auto* object = dynamic_cast<const IGSObject*>(screen);
  if (!object) return nullptr;
  // Linked once: the screen shows as the mode takes it on.
  m_NetHudId = object->GetID();
  screen->ShowNetScreen();
  return screen;
}

void GameMode::UpdateHud(INetHudGameModePanel* panel) {
  if (!panel) return;
  UpdateHudScore(panel);
  UpdateHudInfo(panel);
  UpdateHudMode(panel);
}

void GameMode::UpdateHudInfo(INetHudGameModePanel* panel) {
  std::wstring text;
  ShowGameInfo(text);
  panel->SetInfoText(text);
  UpdateRemainingTime(panel);
}

// Returns -1 when there is no time to show: no limit, no game in progress, locked results or time
// run out. With 539.5 seconds left it gives 539, and the last fraction of a second gives 0. The
// value is returned even without a panel.
int GameMode::UpdateRemainingTime(INetHudGameModePanel* panel) {
  int seconds = -1;
  if (m_GameInterval > 0.0f && IsGameInProgress() && !m_LockResultsCounting) {
    const float left = m_GameInterval - (Now() - m_GameStartTime);
    if (left > 0.0f) seconds = static_cast<int>(std::min(std::floor(left), m_GameInterval));
  }
  if (panel) panel->SetTimeSeconds(seconds);
  return seconds;
}

void GameMode::GetStatusText(std::wstring& text) const {
  text = m_FixedStatusMessage.empty() ? GetRespawnText() : m_FixedStatusMessage;
}

void GameMode::SetConnectionLevel(int level) {
  // Stored first, so the level is kept even when there is no screen to show it.
  m_ConnectionLevel = level;
  if (INetHudScreen* hud = GetNetHud()) hud->ShowConnectionProblems(level);
}
