/*
 * Turns the end of a single-player level into one outcome and hands it to the level module. A
 * death arrives through OnBeingKilled and a delayed script call, while failure, completion and
 * finishing are called directly. Each of them checks m_LevelOver, goes through EndSingleGame,
 * which raises that flag, and then tells the module which outcome it was. ResumeLevel lowers the
 * flag again.
 */
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"

#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<GameModeSingle> GameModeSingle::s_RTTI("GameModeSingle", GameModeSingle::kClassId, &NoRTTIFields,
                                                       &GameMode::s_RTTI);
const CRTTIVoidMethod g_GameModeSinglePlayerDied(&GameModeSingle::s_RTTI, "PlayerDied",
                                                 &ScriptMethod<GameModeSingle, &GameModeSingle::PlayerDied>);

namespace {
// A dead player is told after this long, so the death can be seen.
constexpr float kPlayerDiedDelay = 1.0f;
}  // namespace

GameModeSingle::GameModeSingle() {
  // The single-player mode goes into saves with its level.
  SetMarks(SaveMarks::kSaveable);
  (void)m_Spare;
}

void GameModeSingle::InitGameMode() {
  // A second call must not bind the module again or create another observer.
  if (m_Initialised) return;
  m_Initialised = true;
  BindLevelModule();
  CreateObserver();
  // The single-player level's tutorial hints live as long as its mode.
  CreateHintManager();
}

void GameModeSingle::OnBeingKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  GameMode::OnBeingKilled(victim, killer, owner, weapon, flags);
  // Other pawns die without ending the level; only the module's own player pawn counts.
  if (victim && m_LevelModule && m_LevelModule->GetModulePlayerPawn() == victim) {
    CallScriptMethodIn("PlayerDied", kPlayerDiedDelay);
  }
}

void GameModeSingle::CreateHintManager() {
  if (m_HintManager) return;
  // If the configured class yields no hint manager, the pointer stays null and GetHintQuery
  // answers null.
  m_HintManager = dynamic_cast<IHintManager*>(CreateAuxiliary(m_Classes.hints));
  if (m_HintManager) m_HintManager->Start();
}

IGSObject* GameModeSingle::GetHintQuery() const { return m_HintManager ? m_HintManager->GetCurrentHint() : nullptr; }

bool GameModeSingle::EndSingleGame() {
  // Raised before the module runs its end of level, so an outcome triggered from there is already
  // ignored.
  m_LevelOver = true;
  StopHints();
  engine::Network().Host().Request("SingleGameEnded");
  return m_LevelModule ? m_LevelModule->RunEndOfLevel() : false;
}

void GameModeSingle::PlayerDied() {
  // Another outcome may have come in during the second between the death and this call, and it
  // then stands.
  if (m_LevelOver) return;
  EndSingleGame();
  m_LevelCompleted = false;
  if (m_LevelModule) m_LevelModule->OnPlayerDeath();
}

void GameModeSingle::FailLevel(const std::wstring& text, float delay) {
  if (m_LevelOver) return;
  EndSingleGame();
  m_LevelCompleted = false;
  if (m_LevelModule) m_LevelModule->OnLevelFailed(text, delay);
}

void GameModeSingle::CompleteLevel(const std::wstring& text, float delay) {
  if (m_LevelOver) return;
  // Set before EndSingleGame, so the module's end-of-level code already reads the level as
  // completed.
  m_LevelCompleted = true;
  EndSingleGame();
  if (m_LevelModule) m_LevelModule->OnLevelCompleted(text, delay);
}

void GameModeSingle::FinishLevel(IGSObject* player, float time) {
  // The module is required here, which is why the last line uses it without a check.
  if (m_LevelOver || !m_LevelModule || !m_LevelModule->GetModulePlayerPawn()) return;
  m_LevelCompleted = true;
  UpdateLevelProgress();
  EndSingleGame();
  m_LevelModule->OnLevelFinished(player, time);
}

void GameModeSingle::ResumeLevel() {
  if (!m_LevelOver) return;
  m_LevelOver = false;
  if (m_LevelModule) m_LevelModule->ResumeLevel();
}
