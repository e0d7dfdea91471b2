// The players' pawns of a round game: who spawns when, what a kill scores,
// and the pool taken back when a round starts again.
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeRounded.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Action.h"

namespace {
INetPlayer* PlayerOf(const IGSObject* object) {
  const auto* pawn = dynamic_cast<const Pawn*>(object);
  return pawn ? dynamic_cast<INetPlayer*>(pawn->GetPlayerInterface()) : nullptr;
}

std::string NickOf(const INetPlayer* player) {
  const std::wstring nick = player ? player->GetNick() : std::wstring();
  return std::string(nick.begin(), nick.end());
}
}  // namespace

int GameModeRounded::GetSpawnChoice(const INetPlayer* player) const {
  const auto* netPlayer = dynamic_cast<const NetPlayer*>(player);
  return netPlayer ? netPlayer->GetTeamChoice() : 0;
}

Pawn* GameModeRounded::FindPlayerPawn(const INetPlayer* player) const {
  if (!m_NetObjects || !player) return nullptr;
  for (Actor* actor : m_NetObjects->GetPawns()) {
    if (actor->IsAcquired() && PlayerOf(actor) == player) return dynamic_cast<Pawn*>(actor);
  }
  return nullptr;
}

void GameModeRounded::ReleasePlayerPawns() {
  if (!IsAuthority() || !m_NetObjects) return;
  for (Actor* actor : m_NetObjects->GetPawns()) {
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (!pawn || !pawn->IsAcquired()) continue;
    UnregisterPawn(pawn);
    m_NetObjects->ReleasePawn(pawn);
  }
}

void GameModeRounded::ReleasePlayerPawn(const INetPlayer* player) {
  Pawn* pawn = IsAuthority() ? FindPlayerPawn(player) : nullptr;
  if (!pawn) return;
  UnregisterPawn(pawn);
  m_NetObjects->ReleasePawn(pawn);
}

void GameModeRounded::SpawnWaitingPlayers() {
  if (!IsAuthority() || !m_NetObjects || !IsRoundInProgress()) return;
  // A level that places its own mode makes it before its spawn points.
  ISpawnPointManager* points = CreateSpawnPointManager();
  if (points && points->GetSpawnPoints().empty()) points->Collect(GetLevel());
  // A pawn whose player left the game goes back to the pool.
  for (Actor* actor : m_NetObjects->GetPawns()) {
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (!pawn || !pawn->IsAcquired() || PlayerOf(pawn)) continue;
    UnregisterPawn(pawn);
    m_NetObjects->ReleasePawn(pawn);
  }
  for (INetPlayer* player : session::GetPlayerList()) {
    const int choice = GetSpawnChoice(player);
    if (choice <= 0) continue;
    Pawn* held = FindPlayerPawn(player);
    if (held && !held->IsDead()) continue;
    if (held && Now() - held->m_fDeathTime < GetRespawnDelay(player)) continue;
    if (!CanPlayerRespawn(player)) continue;
    if (held) {
      UnregisterPawn(held);
      m_NetObjects->ReleasePawn(held);
    }
    RespawnPlayer(player, choice);
    // The pool hands the pawn its player's object id.
    const auto* object = dynamic_cast<const IGSObject*>(player);
    Pawn* pawn = object ? SpawnPlayerPawn(object->GetID(), choice, player) : nullptr;
    if (!pawn) continue;
    RegisterPawn(pawn);
    const vec3 at = pawn->GetWorldPosition();
    CrashLog("[%s] %s spawns as %s, class %d, at (%.0f, %.0f, %.0f)\n", GetRTTI()->GetClassNameA(),
             NickOf(player).c_str(), pawn->GetName(), choice, at.x, at.y, at.z);
  }
}

void GameModeRounded::OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  GameMode::OnPlayerKilled(victim, killer, owner, weapon, flags);
  INetPlayer* victimPlayer = PlayerOf(victim);
  INetPlayer* killerPlayer = PlayerOf(killer);
  CrashLog("[%s] %s was killed by %s\n", GetRTTI()->GetClassNameA(), NickOf(victimPlayer).c_str(),
           killerPlayer ? NickOf(killerPlayer).c_str() : killer ? killer->GetName() : "nobody");
  if (!IsAuthority() || !IsRoundInProgress() || !victimPlayer) return;
  if (!m_LockResultsCounting) CreditKill(killerPlayer, victimPlayer);
  RunDeathActions(victimPlayer, !killerPlayer || killerPlayer == victimPlayer);
}

void GameModeRounded::RunDeathActions(INetPlayer* victim, bool suicide) {
  (void)victim;
  RunActions(suicide ? aOnPlayerSuicide : aOnPlayerKilled);
}

void GameModeRounded::RunActions(const std::vector<GameObject*>& actions) {
  ActionList list;
  for (GameObject* object : actions) {
    if (auto* action = dynamic_cast<Action*>(object)) list.push_back(action);
  }
  if (!list.empty()) RunActionChain(list);
}

void GameModeRounded::CreditKill(INetPlayer* killer, INetPlayer* victim) {
  auto* scorer = dynamic_cast<NetPlayer*>(killer);
  if (scorer && killer != victim) scorer->AddScore(1);
}
