// The mode's per-frame pawn work, spawning, damage reports and the smaller
// services the framework's objects ask of it.
#include <algorithm>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

namespace {
// Score kinds the base mode understands: a team's reward and its rounds won.
constexpr int kScoreReward = 10;
constexpr int kScoreRoundsWon = 11;
constexpr int kScoreKindLast = 12;

// Null comes back both for a pawn without the IControlledPawn side and for one that has no
// controller, so callers test the result before handing over a spawn point.
IPawnSpawnController* SpawnControllerOf(Pawn* pawn) {
  auto* controlled = dynamic_cast<IControlledPawn*>(pawn);
  return controlled ? controlled->GetSpawnController() : nullptr;
}

// The level's live objects of the class or one derived from it, in the
// engine's order.
std::vector<IGSObject*> ObjectsOfClassOn(IGSObject* level, CRTTI* record) {
  // The list is a snapshot: an object made afterwards shows up only in a new call, which is why
  // CreateLocalPawn asks twice.
  std::vector<IGSObject*> found;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetLevel() == level && object->GetRTTI() && object->GetRTTI()->FromClass(record)) {
      found.push_back(object);
    }
  }
  return found;
}

// A null object, or one without a place in the world, gives a default vec3.
vec3 PlaceOf(IGSObject* object) {
  auto* placed = dynamic_cast<IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}
}  // namespace

// On the server the paced network pass runs first, then the per-frame work of the pawns. The
// second loop runs on clients and in single player too.
void GameMode::UpdatePawnsBeforeFrame() {
  if (m_Stopped) return;
  if (IsNetworkGame() && engine::Network().GetRole() == CNetSession::ERole::Server) {
    UpdatePawnsNetwork(GetTime(), GetTimeDelta());
  }
  for (Pawn* pawn : m_Pawns) {
    if (auto* part = dynamic_cast<INetPawnPart*>(pawn)) part->BeforeFrame();
  }
}

void GameMode::UpdatePawnsAfterFrame() {
  if (m_Stopped) return;
  for (Pawn* pawn : m_Pawns) {
    if (auto* part = dynamic_cast<INetPawnPart*>(pawn)) part->AfterFrame();
  }
  // The phantom is updated last, once the pawns have done their after-frame work.
  if (INetPhantom* phantom = GetPhantom()) phantom->UpdatePhantom();
}

void GameMode::UpdatePawnsNetwork(double now, float delta) {
  (void)delta;
  if (m_Stopped || m_SinglePlayer) return;
  // Paces the pass: with an interval of 0.1 and a last pass at 5.0, a call at 5.05 does nothing
  // and one at 5.2 runs.
  if (now - m_LastPawnUpdate <= m_PawnUpdateInterval) return;
  // RegisterPawn puts pawns with a player at the back of the ring, so the backward walk reaches
  // them before the others.
  for (auto it = m_Pawns.rbegin(); it != m_Pawns.rend(); ++it) {
    auto* part = dynamic_cast<INetPawnPart*>(*it);
    if (part && part->NeedsNetUpdate(now)) part->NetUpdate(now);
  }
  // Stamped even if no pawn needed an update, so the next look also waits out the interval.
  m_LastPawnUpdate = static_cast<float>(now);
}

// The pawn that caused the event does not hear of it; with a null cause every pawn that has the
// network part does.
void GameMode::BroadcastToPawns(int kind, Pawn* cause) {
  for (auto it = m_Pawns.rbegin(); it != m_Pawns.rend(); ++it) {
    if (*it == cause) continue;
    if (auto* part = dynamic_cast<INetPawnPart*>(*it)) part->OnNetEvent(kind, cause);
  }
}

// Made on the first call and kept. If the auxiliary class gives no spawn point manager the member
// stays null and the next call tries again.
ISpawnPointManager* GameMode::CreateSpawnPointManager() {
  if (!m_SpawnPoints) {
    m_SpawnPoints = dynamic_cast<ISpawnPointManager*>(CreateAuxiliary(m_Classes.spawnPoints));
    // The points are collected here only at creation; SpawnWaitingPlayers collects again if the
    // list is still empty.
    if (m_SpawnPoints && IsNetworkGame() && IsServerSide()) m_SpawnPoints->Collect(GetLevel());
  }
  return m_SpawnPoints;
}

void GameMode::GetSpawnPoints(std::vector<IGSObject*>& list) const {
  // Cleared first, so a mode without a manager gives an empty list and not what the caller had in
  // it.
  list.clear();
  if (m_SpawnPoints) list = m_SpawnPoints->GetSpawnPoints();
}

IGSObject* GameMode::GetSpawnPoint(int index) const {
  if (!m_SpawnPoints) return nullptr;
  const std::vector<IGSObject*>& points = m_SpawnPoints->GetSpawnPoints();
  return index >= 0 && index < static_cast<int>(points.size()) ? points[index] : nullptr;
}

// The index is a position in the manager's current list and fits GetSpawnPoint only while that
// list is unchanged. The -1 for an unknown point makes GetSpawnPoint return null.
int GameMode::GetSpawnPointIndex(IGSObject* spawnPoint) const {
  if (!m_SpawnPoints) return -1;
  const std::vector<IGSObject*>& points = m_SpawnPoints->GetSpawnPoints();
  const auto found = std::find(points.begin(), points.end(), spawnPoint);
  return found == points.end() ? -1 : static_cast<int>(found - points.begin());
}

IGSObject* GameMode::ChooseSpawnPoint(Pawn* pawn) { return m_SpawnPoints ? m_SpawnPoints->Choose(pawn) : nullptr; }

// Takes a pawn from the pool for the player and makes it ready. Null means that no pawn stays
// taken. SpawnWaitingPlayers passes the player's object id as the index and his class choice as
// the spawn data, then registers the result.
Pawn* GameMode::SpawnPlayerPawn(int index, int spawnData, INetPlayer* player) {
  auto* owner = dynamic_cast<IGSObject*>(player);
  if (!m_NetObjects || !owner) return nullptr;
  IGSObject* taken = m_NetObjects->AcquirePawn(owner, index);
  auto* pawn = dynamic_cast<Pawn*>(taken);
  if (!pawn) {
    // Whatever the game pools is no pawn: it goes back rather than stay taken.
    if (taken) m_NetObjects->ReleasePawn(taken);
    return nullptr;
  }
  IPawnSpawnController* controller = SpawnControllerOf(pawn);
  auto* inventory = dynamic_cast<PawnInventory*>(pawn);
  // A pawn that cannot be equipped is still returned and stays taken, but it is neither activated
  // nor reported through OnPlayerPawnSpawned.
  if (!controller || !inventory || !pawn->HasInventory()) return pawn;
  inventory->ResetInventory();
  // Spawn data and point are set before ActivateOnModule, so the activation finds both in place.
  controller->SetSpawnData(spawnData);
  if (IGSObject* point = ChooseSpawnPoint(pawn)) controller->SetSpawnPoint(point);
  pawn->ActivateOnModule();
  OnPlayerPawnSpawned(player, pawn);
  return pawn;
}

// Reuses the level's first object of the class and creates one only if there is none. An unknown
// class name, or null, gives no pawn.
PawnArmed* GameMode::CreateLocalPawn(const char* className) {
  IGSObject* level = GetLevel();
  CRTTI* record = FindGameClass(className ? className : "");
  if (!level || !record) return nullptr;
  std::vector<IGSObject*> existing = ObjectsOfClassOn(level, record);
  IGSObject* object = existing.empty() ? level->CreateObject(record, true, nullptr) : existing.front();
  auto* pawn = dynamic_cast<PawnArmed*>(object);
  if (!pawn) {
    // Only an object created by this call is deleted; one that was in the level before stays, even
    // if it is no PawnArmed.
    if (object && existing.empty()) engine::ObjectManager().DeleteObject(object);
    return nullptr;
  }
  pawn->ActivateOnModule();
  const std::vector<IGSObject*> points = ObjectsOfClassOn(level, &SpawnPoint::s_RTTI);
  IGSObject* spawnPoint = points.empty() ? nullptr : points.front();
  // A level without spawn points gets one made from the pawn's own axes and position, so the
  // controller has a point to use.
  if (!spawnPoint) {
    auto* made = dynamic_cast<SpawnPoint*>(level->CreateObject(&SpawnPoint::s_RTTI, true, nullptr));
    if (made) made->FromUpForwardPos(pawn->GetUpVector(), pawn->GetForwardVector(), pawn->GetWorldPosition());
    spawnPoint = made;
  }
  if (IPawnSpawnController* controller = SpawnControllerOf(pawn)) controller->SetSpawnPoint(spawnPoint);
  // Looked up again, the new pawn among them.
  const std::vector<IGSObject*> pawns = ObjectsOfClassOn(level, record);
  // The points were listed before one was made, so the list is still empty in that case. The pawn
  // then takes the place of the first object of its class, which is its own place if it is the
  // only one.
  pawn->SetWorldPosition(points.empty() ? PlaceOf(pawns.front()) : PlaceOf(points.front()));
  return pawn;
}

// The player plays no part in the base rule: a point must have the enable switch and be enabled,
// so null is refused.
bool GameMode::AcceptSpawnPoint(INetPlayer*, IGSObject* point) const {
  const auto* switched = dynamic_cast<const iact_EnableDisable*>(point);
  return switched && switched->IsEnabled();
}

// First aid is the one kind of item handled here; any other item, or null, is refused. With
// checkOnly the question is answered and nothing is used up.
bool GameMode::UseNetItem(Actor* being, IGSObject* item, int data, bool checkOnly) {
  (void)data;
  auto* firstAid = dynamic_cast<INetFirstAid*>(item);
  return firstAid && UseFirstAid(being, firstAid, checkOnly);
}

// The damage is recorded on the server side only, while the weapon hit is passed on wherever this
// runs.
void GameMode::OnDamage(Pawn* victim, IGSObject* attacker, float damage) {
  if (IsServerSide()) OnPlayerDamaged(victim, attacker, damage);
  NotifyWeaponHit(victim, attacker);
}

void GameMode::OnPlayerDamaged(Pawn* victim, IGSObject* attacker, float damage) {
  if (!victim) return;
  // An object that is no pawn, or a pawn without a player, is recorded under id -1.
  const auto playerIdOf = [](IGSObject* object) {
    const auto* pawn = dynamic_cast<Pawn*>(object);
    IGSObject* player = pawn ? pawn->GetPlayerInterface() : nullptr;
    return player ? player->GetNetID() : -1;
  };
  const float maximum = victim->fMaxHealth;
  // Damage is recorded as a percentage of the victim's full health: 30 points from a maximum of
  // 150 give 20. A maximum of zero gives 0 instead of a division by zero.
  RecordDamage(playerIdOf(victim), playerIdOf(attacker), maximum > 0.0f ? damage / maximum * 100.0f : 0.0f);
  RefreshObserver();
}

void GameMode::RefreshObserver() {
  if (m_Observer) m_Observer->Refresh();
}

void GameMode::RefreshInputController() {
  if (g_pGameInputController) g_pGameInputController->Reenable();
}

void GameMode::QuietPlayerHook() {
  // Nothing is announced or counted while the hook runs; both come back after.
  const bool blocked = m_NoticesBlocked;
  const bool locked = m_LockResultsCounting;
  m_NoticesBlocked = true;
  m_LockResultsCounting = true;
  m_NoticesBlocked = blocked;
  m_LockResultsCounting = locked;
}

// Kinds 1 to 12 pass the check, but only 10 and 11 change anything here. Nothing counts outside a
// running game or while the results are locked, as NextMap does during its level change.
void GameMode::AddScore(int kind, IGSObject* competitor, float amount) {
  if (!IsServerSide() || m_LockResultsCounting || !IsGameInProgress() || kind < 1 || kind > kScoreKindLast) return;
  auto* team = dynamic_cast<INetTeamScore*>(competitor);
  if (!team) return;
  if (kind == kScoreReward) team->AddReward(amount);
  // Rounds are whole numbers, so the fraction is cut off: 2.9 adds 2.
  if (kind == kScoreRoundsWon) team->AddRoundsWon(static_cast<int>(amount));
}

bool GameMode::ModuleShowsRespawnCountdown() const { return m_LevelModule && m_LevelModule->ShowsRespawnCountdown(); }

void GameMode::ClearWinnerIfEquals(IGSObject* competitor) {
  if (competitor && m_GameWinner == competitor) m_GameWinner = nullptr;
}

bool GameMode::IsNetSessionActive() const { return engine::Network().Host().IsSessionOpen(); }

void GameMode::CloseNetSession() { engine::Network().Host().EndSession(); }

// Asks whether this machine may shout with the pawn, so the pawn must belong to the local owner.
// IsPlayerTalking has no such test and answers for other machines' pawns too.
bool GameMode::CanShout(Pawn* pawn) const {
  if (!m_ShoutAllowed || !IsNetworkGame() || !pawn) return false;
  if (engine::Network().GetOwner(pawn) != engine::Network().GetLocalOwnerID()) return false;
  const auto* shout = dynamic_cast<const INetShout*>(pawn);
  return shout && shout->MayShout();
}

bool GameMode::IsPlayerTalking(IGSObject* pawn) const {
  if (!m_ShoutAllowed || !IsNetworkGame()) return false;
  const auto* shout = dynamic_cast<const INetShout*>(pawn);
  return shout && shout->IsTalking();
}

// The listener is answered at once if nothing has to be written, otherwise later through
// OnStatsWritten. It is stored first because both ways read the member.
void GameMode::WriteRankedStats(IRankedStatsListener* listener) {
  m_StatsListener = listener;
  CNetHost& host = engine::Network().Host();
  INetPlayer* local = session::GetLocalPlayer();
  // Each condition must hold. Once a request was made m_StatsWritten is set, so a further call
  // takes the direct answer below and sends nothing.
  const bool needed = IsNetworkGame() && !host.IsLanGame() && m_Ranked && host.HasPlatformSession() &&
                      !m_StatsWritten && local && local->IsRegisteredInArbitration();
  if (needed) {
    DoWriteRankedStats();
    return;
  }
  if (m_StatsListener) m_StatsListener->OnRankedStatsWritten();
}

void GameMode::DoWriteRankedStats() {
  // The platform writes them and answers through OnStatsWritten.
  m_StatsWritten = true;
  // The request carries the number of players only: eight players give "WriteRankedStats 8".
  engine::Network().Host().Request("WriteRankedStats " + std::to_string(BuildRankedStatsList().size()));
}

void GameMode::OnStatsWritten() {
  if (m_StatsListener) m_StatsListener->OnRankedStatsWritten();
}

std::vector<INetPlayer*> GameMode::BuildRankedStatsList() const {
  std::vector<INetPlayer*> players = session::GetPlayerList();
  // Lowest place value first. The stable sort keeps players of equal place in session order, so
  // places 2, 1, 2 become 1, then the first 2, then the second.
  std::stable_sort(players.begin(), players.end(),
                   [](const INetPlayer* a, const INetPlayer* b) { return a->GetPlaceValue() < b->GetPlaceValue(); });
  return players;
}
