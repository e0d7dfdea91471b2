// The players' pawns of a round game: who spawns when, what a kill scores,
// and the pool taken back when a round starts again.
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeRounded.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Action.h"

// Runs only on the authority, and only once the net object manager exists. Pool entries nobody has
// acquired are skipped. Each pawn leaves the mode's own register before it goes back, so the mode
// no longer counts a pawn that the pool can hand out again.
void GameModeRounded::ReleasePlayerPawns() {
  if (!IsAuthority() || !m_NetObjects) return;
  for (Actor* actor : m_NetObjects->GetPawns()) {
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (!pawn || !pawn->IsAcquired()) continue;
    UnregisterPawn(pawn);
    m_NetObjects->ReleasePawn(pawn);
  }
}

void GameModeRounded::OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  GameMode::OnPlayerKilled(victim, killer, owner, weapon, flags);
  INetPlayer* victimPlayer = PawnPlayer(victim);
  INetPlayer* killerPlayer = PawnPlayer(killer);
  CrashLog("[%s] %s was killed by %s\n", GetRTTI()->GetClassNameA(), PlayerNick(victimPlayer).c_str(),
           killerPlayer ? PlayerNick(killerPlayer).c_str() : killer ? killer->GetName() : "nobody");
  // The log line above is written for every death, but a death before or after a round, or of a
  // pawn without a player, stops here: no score, no level actions.
  if (!IsAuthority() || !IsRoundInProgress() || !victimPlayer) return;
  if (!m_LockResultsCounting) CreditKill(killerPlayer, victimPlayer);
  // A death without a killing player, such as one caused by the level, counts as a suicide here.
  // Locked results stop the scoring above but not these actions.
  RunDeathActions(victimPlayer, !killerPlayer || killerPlayer == victimPlayer);
}

void GameModeRounded::RunDeathActions(INetPlayer* victim, bool suicide) {
  (void)victim;
  RunActions(suicide ? aOnPlayerSuicide : aOnPlayerKilled);
}

void GameModeRounded::RunActions(const std::vector<GameObject*>& actions) {
  ActionList list;
  for (GameObject* object : actions) {
    // Entries that are null or not actions fail the cast and are left out.
    if (auto* action = dynamic_cast<Action*>(object)) list.push_back(action);
  }
  if (!list.empty()) RunActionChain(list);
}

void GameModeRounded::CreditKill(INetPlayer* killer, INetPlayer* victim) {
  // A null killer gives a null scorer, so such a death scores nothing.
  auto* scorer = dynamic_cast<NetPlayer*>(killer);
  if (scorer && killer != victim) scorer->AddScore(1);
}
