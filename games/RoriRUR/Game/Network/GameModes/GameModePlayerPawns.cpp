// The players' pawns of an action match: who spawns when, the shots the
// server fires for its players' fire keys, and the local player's hold.
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Network/Framework/NetEventsExplodingObject.h"
#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"

// Null for anything that is no pawn and for a pawn nobody plays, which is how the loops below
// leave such pawns out.
INetPlayer* GameMode::PawnPlayer(const IGSObject* object) {
  const auto* pawn = dynamic_cast<const Pawn*>(object);
  return pawn ? dynamic_cast<INetPlayer*>(pawn->GetPlayerInterface()) : nullptr;
}

// Each wide character is cut to a narrow one without conversion; in the code below the result goes
// into log lines.
std::string GameMode::PlayerNick(const INetPlayer* player) {
  const std::wstring nick = player ? player->GetNick() : std::wstring();
  return std::string(nick.begin(), nick.end());
}

int GameMode::GetSpawnChoice(const INetPlayer* player) const {
  const auto* netPlayer = dynamic_cast<const NetPlayer*>(player);
  return netPlayer ? netPlayer->GetTeamChoice() : 0;
}

// Dead pawns are found as well, so callers test IsDead themselves. A pawn that is not acquired is
// passed over even if it still names the player.
Pawn* GameMode::FindPlayerPawn(const INetPlayer* player) const {
  if (!m_NetObjects || !player) return nullptr;
  for (Actor* actor : m_NetObjects->GetPawns()) {
    if (actor->IsAcquired() && PawnPlayer(actor) == player) return dynamic_cast<Pawn*>(actor);
  }
  return nullptr;
}

void GameMode::ReleasePlayerPawn(const INetPlayer* player) {
  Pawn* pawn = IsAuthority() ? FindPlayerPawn(player) : nullptr;
  if (!pawn) return;
  // Unregistering comes before the release, so the ring, the pending camera and the phantom let go
  // of the pawn before the pool can hand it out again.
  UnregisterPawn(pawn);
  m_NetObjects->ReleasePawn(pawn);
}

// Does nothing unless this is the authority and a game runs. It first makes sure of spawn points,
// then takes back pawns without a player, so that the pool has them for the players seated in the
// last loop.
void GameMode::SpawnWaitingPlayers() {
  if (!IsAuthority() || !m_NetObjects || !IsGameInProgress()) return;
  // A level that places its own mode makes it before its spawn points.
  ISpawnPointManager* points = CreateSpawnPointManager();
  // CreateSpawnPointManager collects only when it makes the manager; this gives one made too early
  // a second try.
  if (points && points->GetSpawnPoints().empty()) points->Collect(GetLevel());
  // A pawn whose player left the game goes back to the pool.
  for (Actor* actor : m_NetObjects->GetPawns()) {
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (!pawn || !pawn->IsAcquired() || PawnPlayer(pawn)) continue;
    UnregisterPawn(pawn);
    m_NetObjects->ReleasePawn(pawn);
  }
  for (INetPlayer* player : session::GetPlayerList()) {
    if (!IsWaitingToPlay(player)) continue;
    const int choice = GetSpawnChoice(player);
    Pawn* held = FindPlayerPawn(player);
    // A player with a living pawn keeps it. The dead pawn stays his until the delay is over: with
    // a death at 100 and a delay of 5, a call at 103 skips him and one at 105 goes on.
    if (held && !held->IsDead()) continue;
    if (held && Now() - held->m_fDeathTime < GetRespawnDelay(player)) continue;
    if (!CanPlayerRespawn(player)) continue;
    // The old pawn goes back before a new one is taken. Otherwise the player would hold two and
    // FindPlayerPawn could find the dead one.
    if (held) {
      UnregisterPawn(held);
      m_NetObjects->ReleasePawn(held);
    }
    RespawnPlayer(player, choice);
    // The pool hands the pawn its player's object id.
    const auto* object = dynamic_cast<const IGSObject*>(player);
    Pawn* pawn = object ? SpawnPlayerPawn(object->GetID(), choice, player) : nullptr;
    // If no pawn could be had, the player is tried again on a later call. His dead pawn is gone by
    // then, so the death delay above no longer applies to him.
    if (!pawn) continue;
    // Registered only now, as RegisterPawn reads the pawn's player to choose its end of the ring.
    RegisterPawn(pawn);
    const vec3 at = pawn->GetWorldPosition();
    CrashLog("[%s] %s spawns as %s, class %d, at (%.0f, %.0f, %.0f)\n", GetRTTI()->GetClassNameA(),
             PlayerNick(player).c_str(), pawn->GetName(), choice, at.x, at.y, at.z);
  }
}

// ---- the players' shots ----------------------------------------------------------------------

Pawn* GameMode::FindShotTarget(const Pawn* shooter) const {
  // Picks by distance alone: neither the shooter's aim nor what stands between the two is looked
  // at. Teammates count as well, so a nearer one is chosen before an enemy and TakeShot then asks
  // the friendly fire rule.
  if (!m_NetObjects || !shooter) return nullptr;
  const vec3 from = shooter->GetWorldPosition();
  Pawn* nearest = nullptr;
  float nearestDistance = kShotRange;
  for (Actor* actor : m_NetObjects->GetPawns()) {
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (!pawn || pawn == shooter || !pawn->IsAcquired() || pawn->IsDead() || !PawnPlayer(pawn)) continue;
    const float distance = (pawn->GetWorldPosition() - from).Length();
    // Starting from kShotRange makes the range the first limit, and a pawn exactly that far away
    // still counts. Of two at equal distance the later in the list wins.
    if (distance <= nearestDistance) {
      nearest = pawn;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Null means the request is granted; otherwise the text is the reason for the log. Shots and uses
// share these tests and differ only in their own last time, interval and wording.
const char* GameMode::RefusalOfPawnRequest(const Pawn* pawn, float lastTime, float interval,
                                           const char* tooSoon) const {
  if (!IsGameInProgress()) return "no round runs";
  if (!pawn || pawn->IsDead()) return "he holds no live pawn";
  // A negative last time means there was no earlier request, so there is nothing to wait for. With
  // a last time of 10.0 and an interval of 0.5, 10.3 is refused and 10.5 granted.
  if (lastTime >= 0.0f && Now() - lastTime < interval) return tooSoon;
  return nullptr;
}

// Server side of a fire key. True means the gun was fired, even if nobody was in range or the
// rules refused the hit; false means the request itself was turned down.
bool GameMode::TakeShot(INetPlayer* shooter) {
  auto* player = dynamic_cast<NetPlayer*>(shooter);
  if (!IsAuthority() || !player) return false;
  Pawn* pawn = FindPlayerPawn(player);
  const char* refusal = RefusalOfPawnRequest(pawn, player->GetLastShotTime(), kShotInterval, "his gun is not ready");
  const char* mode = GetRTTI()->GetClassNameA();
  const std::string nick = PlayerNick(player);
  if (refusal) {
    CrashLog("[%s] %s fires: refused, %s\n", mode, nick.c_str(), refusal);
    return false;
  }
  // Stamped before a target is sought, so a shot that hits nobody costs the full interval too.
  player->SetLastShotTime(Now());
  Pawn* target = FindShotTarget(pawn);
  if (!target) {
    CrashLog("[%s] %s fires: nobody within %.0f\n", mode, nick.c_str(), kShotRange);
    return true;
  }
  const std::string victim = PlayerNick(PawnPlayer(target));
  if (target->IsHitBlockedByFriendlyFire(pawn)) {
    CrashLog("[%s] %s fires at %s: the rules refuse the hit\n", mode, nick.c_str(), victim.c_str());
    return true;
  }
  // The direction runs from shooter to target, and the target's own position serves as the point
  // of impact.
  vec3 direction = target->GetWorldPosition() - pawn->GetWorldPosition();
  direction.Normalize();
  target->OnTakeDamage(kShotDamage, static_cast<int>(EDamageType::BULLET), pawn, target->GetWorldPosition(), direction,
                       0);
  CrashLog("[%s] %s fires at %s: the rules allow the hit, health %.0f%s\n", mode, nick.c_str(), victim.c_str(),
           target->fHealth, target->IsDead() ? ", dead" : "");
  return true;
}

// ---- the players' use key ---------------------------------------------------------------------

IGSObject* GameMode::FindUseTarget(Pawn* user) const {
  // Like the shot, the use takes the nearest candidate, up to and including kUseReach, but it
  // walks all objects of the level and not the pool.
  const ILevel* level = dynamic_cast<const ILevel*>(GetLevel());
  if (!level || !user) return nullptr;
  const vec3 from = user->GetWorldPosition();
  IGSObject* nearest = nullptr;
  float nearestDistance = kUseReach;
  for (IGSObject* object : level->GetObjects()) {
    bool usable = false;
    if (auto* invoke = dynamic_cast<NetInvokeObject*>(object)) {
      // A spent one-time object would do nothing: the press goes on to the next.
      usable = !(invoke->m_IsOneTimeInvokeObject && invoke->WasPerformed());
    } else if (auto* charge = dynamic_cast<NetEventsExplodingObject*>(object)) {
      // The charge decides for itself whether this pawn may use it, so the same charge can be a
      // target for one player and not for another.
      usable = charge->IsUsableBy(user);
    }
    const auto* placed = dynamic_cast<const IControlObject*>(object);
    // A usable object without a world position has no distance to measure and is left out.
    if (!usable || !placed) continue;
    const float distance = (placed->GetWorldPosition() - from).Length();
    if (distance <= nearestDistance) {
      nearest = object;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Unlike TakeShot, this returns false when nothing was in reach as well as when the request was
// refused.
bool GameMode::TakeUse(INetPlayer* user) {
  auto* player = dynamic_cast<NetPlayer*>(user);
  if (!IsAuthority() || !player) return false;
  Pawn* pawn = FindPlayerPawn(player);
  const char* refusal = RefusalOfPawnRequest(pawn, player->GetLastUseTime(), kUseInterval, "too soon after his last");
  const char* mode = GetRTTI()->GetClassNameA();
  const std::string nick = PlayerNick(player);
  if (refusal) {
    CrashLog("[%s] %s uses: refused, %s\n", mode, nick.c_str(), refusal);
    return false;
  }
  // A use that finds nothing also starts the interval, so searching the level is paced too.
  player->SetLastUseTime(Now());
  IGSObject* target = FindUseTarget(pawn);
  if (auto* invoke = dynamic_cast<NetInvokeObject*>(target)) {
    CrashLog("[%s] %s uses %s\n", mode, nick.c_str(), invoke->GetName());
    invoke->Invoke();
    return true;
  }
  if (auto* charge = dynamic_cast<NetEventsExplodingObject*>(target)) {
    // The word for the log is chosen before RunOnExecute, since that call may change the idle
    // state it is read from.
    CrashLog("[%s] %s %s %s\n", mode, nick.c_str(), charge->IsIdle() ? "plants" : "defuses", charge->GetName());
    charge->RunOnExecute(pawn);
    return true;
  }
  CrashLog("[%s] %s uses: nothing within %.0f\n", mode, nick.c_str(), kUseReach);
  return false;
}

// The checks here only save a pointless request: the server tests again in TakeUse. True means the
// request was made, not that anything was used.
bool GameMode::UseLocal(INetPlayer* player) {
  if (!player || !IsGameInProgress()) return false;
  const Pawn* pawn = FindLocalPawn(player);
  auto* netPlayer = dynamic_cast<NetPlayer*>(player);
  if (!pawn || pawn->IsDead() || !netPlayer) return false;
  netPlayer->SendUse();
  return true;
}

bool GameMode::OpenChatLocal(INetPlayer* player, bool teamOnly) {
  // While a fade holds the devices no key reaches the screens: a line
  // opened then could be neither typed into nor closed.
  if (!player || !IsGameInProgress() || m_ChatInputOpen || engine::Devices().IsInputBlocked()) return false;
  // The chat line needs a living local pawn and a HUD to show it; without either nothing is
  // opened.
  const Pawn* pawn = FindLocalPawn(player);
  INetHudScreen* hud = GetNetHud();
  if (!pawn || pawn->IsDead() || !hud) return false;
  hud->OpenChatEdit(teamOnly ? 1 : 0);
  return true;
}

// With a pool the pawn is looked up there. Without one the level's objects are walked for a
// PawnArmedNet that names the player.
const Pawn* GameMode::FindLocalPawn(const INetPlayer* player) const {
  if (m_NetObjects) return FindPlayerPawn(player);
  const auto* playerObject = dynamic_cast<const IGSObject*>(player);
  const ILevel* level = dynamic_cast<const ILevel*>(GetLevel());
  if (!playerObject || !level) return nullptr;
  for (IGSObject* object : level->GetObjects()) {
    const auto* pawn = dynamic_cast<const PawnArmedNet*>(object);
    if (pawn && pawn->GetPlayerInterface() == playerObject) return pawn;
  }
  return nullptr;
}

void GameMode::UpdateLocalFire(INetPlayer* player) {
  // A press, not a held key: each press is one request, and the server paces
  // them by the gun anyway.
  const bool down = g_pGameInputController && g_pGameInputController->IsActionActive(kFireAction);
  // Only the change from up to down counts: the frames up, down, down, up, down give two presses.
  const bool pressed = down && !m_FireKeyDown;
  // Stored before the returns below, so a key pressed during chat and still held when the line
  // closes does not fire.
  m_FireKeyDown = down;
  // The button pressed while the chat line is open is the line's, not the gun's.
  if (!pressed || m_ChatInputOpen || !IsGameInProgress()) return;
  const Pawn* pawn = FindLocalPawn(player);
  if (!pawn || pawn->IsDead()) return;
  if (auto* netPlayer = dynamic_cast<NetPlayer*>(player)) netPlayer->SendShot();
}

void GameMode::UpdateLocalHold(INetPlayer* player) {
  // The pawn found last is kept by id and checked every frame; the level is
  // walked again only once it is no longer the player's.
  IGSObject* kept = m_LocalPawnId != 0 ? engine::ObjectManager().FindObjectByID(m_LocalPawnId) : nullptr;
  const auto* pawn = dynamic_cast<const Pawn*>(kept);
  const auto* playerObject = dynamic_cast<const IGSObject*>(player);
  // The id may have gone to nothing or to a pawn that now has another player, so the owner is
  // compared every frame too.
  if (!pawn || pawn->GetPlayerInterface() != playerObject) {
    pawn = nullptr;
    m_LocalPawnId = 0;
    // A failed search is repeated once per period, not every frame. The second test covers a clock
    // that restarted: with a last search at 300 and the time now 2, the difference would stay
    // negative for a long while.
    if (Now() - m_LocalPawnSearchTime >= kLocalPawnSearchPeriod || Now() < m_LocalPawnSearchTime) {
      m_LocalPawnSearchTime = Now();
      pawn = FindLocalPawn(player);
      m_LocalPawnId = pawn ? pawn->GetID() : 0;
    }
  }
  // With no pawn found the last state is kept, so the gap between a dead pawn and its successor
  // does not close the hold screen.
  const bool down = pawn ? pawn->IsDead() : m_LocalPawnDown;
  if (down == m_LocalPawnDown) return;
  // The new state is kept even without a level module, so each change is handled once.
  m_LocalPawnDown = down;
  if (!m_LevelModule) return;
  if (down) {
    CrashLog("[%s] %s is down: the hold screen until he is back\n", GetRTTI()->GetClassNameA(),
             PlayerNick(player).c_str());
    // An id of -1 means that the mode has no hold screen, and nothing is shown.
    if (m_ScreenIds[3] != -1) m_LevelModule->ShowInGameScreen(m_ScreenIds[3]);
  } else {
    m_LevelModule->CloseInGameScreen();
  }
}
