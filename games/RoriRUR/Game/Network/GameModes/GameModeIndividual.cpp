/*
 * Runs the free-for-all game modes: a common base with two variants, one a plain deathmatch and
 * one in which a single player is hunted. The server side spawns waiting players, checks the clock
 * and ends the game, deleting the objects that appeared since the start; StartGame therefore has
 * to run before FinishGame has anything to delete. Both variants take their time check from
 * CheckGameLength in the base. On the local player's machine the base also follows his state and
 * opens or closes the matching screens. The hunted player is a replicated pointer: the server
 * changes it through SetWanted, and clients notice the difference in UpdateGame and replay the
 * same call.
 */
#include "games/RoriRUR/Game/Network/GameModes/GameModeIndividual.h"

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

// The base's descriptor stands first because statics in one source file are constructed top to
// bottom, so it already exists when the script method and the two derived classes that point to it
// are constructed.
CRTTIGameScript<GameModeIndividual> GameModeIndividual::s_RTTI("GameModeIndividual", GameModeIndividual::kClassId,
                                                               &GameModeIndividual::RegisterFields,
                                                               &GameMode::s_RTTI);
const CRTTIVoidMethod g_GameModeIndividualAfterAFK(
    &GameModeIndividual::s_RTTI, "DelayedAfterAFKShowSelectCharacter",
    &ScriptMethod<GameModeIndividual, &GameModeIndividual::DelayedAfterAFKShowSelectCharacter>);
CRTTIGameScript<GameModeDM> GameModeDM::s_RTTI("GameModeDM", GameModeDM::kClassId, &GameModeDM::RegisterFields,
                                               &GameModeIndividual::s_RTTI);
CRTTIGameScript<GameModeWanted> GameModeWanted::s_RTTI("GameModeWanted", GameModeWanted::kClassId,
                                                       &GameModeWanted::RegisterFields, &GameModeIndividual::s_RTTI);

namespace {
constexpr float kIndividualThrownObjectsLife = 15.0f;
constexpr const char* kBecameWantedSound = "MP_TWInfo_05.ogg";
// Compared with summed frame deltas, so the wanted check runs on the first frame that takes the
// sum past 0.5, not exactly on it.
constexpr float kWantedCheckPeriod = 0.5f;
// The wanted game's notices: a player lost or took the status.
constexpr int kNoticeLostWanted = 121;
constexpr int kNoticeBecameWanted = 122;
constexpr int kSpecialDeathBit = 0x8000;
// Engine object flag 0: what the level file placed.
constexpr uint32_t kPlacedFlag = 0x1;
// Local player states the screens follow.
constexpr int kStateSelecting = 1;
constexpr int kStateWaiting = 4;
constexpr int kStateHidden = 5;

// -1 is the id for nobody, the same value the notices and AnnouncePlayerDied are given for an
// empty player slot.
int NetIdOf(const IGSObject* object) { return object ? object->GetNetID() : -1; }

// Null both for an object that is no pawn and for a pawn without a player. OnPlayerKilled relies
// on this to tell a player's kill from any other death.
const IGSObject* PlayerOfPawn(const IGSObject* object) {
  const auto* pawn = dynamic_cast<const Pawn*>(object);
  return pawn ? pawn->GetPlayerInterface() : nullptr;
}
}  // namespace

// ---- the individual game ------------------------------------------------------------------------

// A replicated class, with the second registration flag of its own.
void GameModeIndividual::RegisterFields() { s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag | 0x2); }

GameModeIndividual::GameModeIndividual() {
  m_TimeToAnihilateThrownObjects = kIndividualThrownObjectsLife;
  // Every man for himself, on foot, as the pool's armed pawns.
  GetClasses().pooledPawn = PawnArmedNet::s_RTTI.GetClassNameA();
}

// Without a local player, as on a dedicated server, there is nobody to show the screen to and the
// call does nothing.
void GameModeIndividual::DelayedAfterAFKShowSelectCharacter() {
  if (session::GetLocalPlayer()) ShowSelectScreenForLocalPlayer();
}

bool GameModeIndividual::InitServer() {
  // The base goes first, so friendly fire ends up on whatever it has set. The result is therefore
  // always true.
  GameMode::InitServer();
  m_FriendlyFire = true;
  return m_FriendlyFire;
}

void GameModeIndividual::UpdateServerState() {
  // A game in progress runs to its limit; the other states are the generic ones.
  if (m_State == game_mode::kInProgress) {
    SpawnWaitingPlayers();
    // CheckTimeLimit is virtual: both variants answer it with CheckGameLength. Waiting players are
    // spawned before the check, and the base's update is skipped for as long as the game is in
    // progress.
    if (CheckTimeLimit()) FinishGame();
    return;
  }
  GameMode::UpdateServerState();
}

bool GameModeIndividual::IsWaitingToPlay(const INetPlayer* player) const {
  return player && player->GetAcquisition() != 0;
}

void GameModeIndividual::UpdateLocalPlayer(INetPlayer* player) {
  WatchLocalPlayerState(player);
  if (!player || !IsGameInProgress()) return;
  UpdateLocalFire(player);
  UpdateLocalHold(player);
}

bool GameModeIndividual::HasPreIntervalPassed() {
  // Stamped on the first call, before the players are counted, so a player who becomes ready later
  // does not restart the timer.
  if (!m_PreTimerStamped) {
    m_PreTimerStamped = true;
    m_PreGameTimer = Now();
  }
  if (CountReadyPlayers() < m_PlayersToStart) return false;
  return GameMode::HasPreIntervalPassed();
}

void GameModeIndividual::StartGame() {
  // The base goes first, so whatever it creates while starting counts as the level's and outlives
  // the game.
  GameMode::StartGame();
  // What the level holds as the game starts: anything newer is the game's.
  m_GameFirstId = 0;
  if (ILevel* level = dynamic_cast<ILevel*>(GetLevel())) {
    // One past the highest id present: with ids 3, 7 and 12 the mark is 13, and IsGameObject takes
    // 13 and above. It rests on new objects getting higher ids than old ones. With no level or an
    // empty one the mark stays 0, which IsGameObject reads as nothing belonging to the game.
    for (IGSObject* object : level->GetObjects()) m_GameFirstId = std::max(m_GameFirstId, object->GetID() + 1);
  }
}

bool GameModeIndividual::IsGameObject(const IGSObject* object) const {
  if (!object || m_GameFirstId <= 0 || object->GetID() < m_GameFirstId || object == this) return false;
  if ((object->GetGSOFlags() & kPlacedFlag) != 0) return false;
  // The weapon class is looked up by name at run time. If no such class is found, only the armed
  // pawn test applies.
  CRTTI* weapon = FindGameClass("Weapon");
  if (dynamic_cast<const PawnArmed*>(object) || (weapon && object->GetRTTI()->FromClass(weapon))) return false;
  return dynamic_cast<const GameObject*>(object) != nullptr;
}

std::vector<GameObject*> GameModeIndividual::GetGameObjects() const {
  std::vector<GameObject*> made;
  // Gathered when asked: the level tells no one of a new object, and what
  // the game made and deleted itself is gone from it.
  if (ILevel* level = dynamic_cast<ILevel*>(GetLevel())) {
    // The result is a separate list, so FinishGame can delete the objects while walking it without
    // disturbing the level's own list under the loop.
    for (IGSObject* object : level->GetObjects()) {
      if (IsGameObject(object)) made.push_back(dynamic_cast<GameObject*>(object));
    }
  }
  return made;
}

void GameModeIndividual::FinishGame() {
  GameMode::FinishGame();
  // The base's finish runs on every machine, but only the authority deletes objects.
  if (!IsAuthority()) return;
  // Notices are blocked so that the deletions announce nothing. The earlier setting is put back
  // instead of a plain false, so a caller who had blocked them already keeps them blocked.
  const bool noticesWere = AreNoticesBlocked();
  SetNoticesBlocked(true);
  for (GameObject* object : GetGameObjects()) engine::ObjectManager().DeleteObject(object);
  SetNoticesBlocked(noticesWere);
}

void GameModeIndividual::ForceFinishGame() {
  // The lock is lifted only around the virtual FinishGame and then restored, so a lock held by the
  // caller outlasts the forced end.
  const bool lockWas = m_LockResultsCounting;
  m_LockResultsCounting = false;
  FinishGame();
  m_LockResultsCounting = lockWas;
}

bool GameModeIndividual::CheckGameLength() {
  // The lock only postpones the end. A clock already stamped keeps running, so a game past its
  // length ends at the first check after the lock is lifted.
  if (m_LockResultsCounting) return false;
  // Zero or less means not stamped yet, so the clock starts at the first unlocked check and not in
  // StartGame.
  if (m_GameStartTime <= 0.0f) m_GameStartTime = Now();
  // The exact comparison holds because SetTimeLimit converts whole seconds, and -1 converts
  // exactly. This value hands the decision to the base.
  if (m_GameInterval == -1.0f) return GameMode::CheckTimeLimit();
  const float elapsed = Now() - m_GameStartTime;
  // The limit itself is still in time: stamped at 40 with an interval of 600, the game goes on at
  // 640 and ends at the first check after it.
  if (elapsed <= m_GameInterval) return false;
  // Only a negative length is filled in, so one already recorded is kept. Clearing the start time
  // below makes the next check stamp a new clock.
  if (m_GameLength < 0.0f) m_GameLength = elapsed;
  m_GameStartTime = 0.0f;
  return true;
}

void GameModeIndividual::GetStatusText(std::wstring& text) const {
  // Before the game the waiting-for-players text has priority; the base's text is the fallback
  // when there is none, and is used in every other state.
  if (m_State != game_mode::kPre || !GetWaitingForPlayersText(text)) GameMode::GetStatusText(text);
}

// Called every frame, so it acts on changes by comparing the state with the one remembered from
// the last call. A player found waiting (4) with -1 remembered is moved to selecting (1), the
// selection screen opens and 4 is remembered. If the next frame reads 1, that is remembered, and a
// later return to 4 is left alone instead of opening the selection again.
void GameModeIndividual::WatchLocalPlayerState(INetPlayer* player) {
  if (!player || !m_LevelModule) return;
  const int state = player->GetPlayerState();
  const auto showWaiting = [&] {
    // Slot 3 holds the hold screen. A slot of -1 means the mode has no such screen, yet the flag
    // and state are still recorded so the caller does not try again.
    if (m_ScreenIds[3] != -1) m_LevelModule->ShowInGameScreen(m_ScreenIds[3]);
    m_WaitingScreenShown = true;
    m_LastLocalPlayerState = state;
  };
  // From here on no selection is opened: a waiting player gets the hold screen, and only if a next
  // map can follow.
  if (m_State >= game_mode::kPost) {
    if (state == kStateWaiting && CanGoToNextMap()) {
      showWaiting();
    } else {
      m_LastLocalPlayerState = state;
    }
    return;
  }
  if (state == kStateWaiting) {
    if (m_LastLocalPlayerState == kStateSelecting) return;
    player->SetPlayerState(kStateSelecting);
    if (m_ScreenIds[0] != -1) m_LevelModule->ShowInGameScreen(m_ScreenIds[0]);
    m_WaitingScreenShown = false;
    m_LastLocalPlayerState = kStateWaiting;
    return;
  }
  // The remembered state makes the screen close once, on the change to hidden, and not on every
  // frame.
  if (state == kStateHidden && m_LastLocalPlayerState != kStateHidden) {
    m_LevelModule->CloseInGameScreen();
    m_LastLocalPlayerState = kStateHidden;
    m_WaitingScreenShown = false;
    return;
  }
  // Somebody playing or still choosing must not have the hold screen put over him; only the state
  // is remembered.
  if (IsGameInProgress() || state == kStateSelecting) {
    m_LastLocalPlayerState = state;
    return;
  }
  if (!m_WaitingScreenShown) showWaiting();
  m_LastLocalPlayerState = state;
}

std::wstring GameModeIndividual::GetPlaceText() const {
  if (!session::GetLocalPlayer()) return std::wstring();
  const int place = 1;
  return L"<o>" + TranslateKeyWide("&PLACE_YOU_ARE&") + L"<font color=\"green\">" +
         TranslateKeyWide(("&PLACE_" + std::to_string(place) + "&").c_str()) + L" " + L"</font>" +
         L" (<font color=\"green\">" + L"$" + L"0" + L" </font>" + TranslateKeyWide("&PLACE_GAIN&") + L")" + L"</o>";
}

void GameModeIndividual::UpdateHud(INetHudGameModePanel* panel) {
  if (!panel) return;
  panel->SetPointsText(GetPlaceText());
  GameMode::UpdateHud(panel);
}

// ---- deathmatch ---------------------------------------------------------------------------------

void GameModeDM::RegisterFields() {
  RTTIFields<GameModeDM> f(s_RTTI);
  // The name means this class's own descriptor, which hides the base's, so the flags set for
  // GameModeIndividual stay as they are.
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  f.Value<CRTTIFieldInt>(&GameModeDM::nFragsLimit, "nFragsLimit",
                         "f:S_REPLICATE;f:EDIT;e:EDIT;d:max frag number, -1 -> no limit;c:GAMEMODE_DM;")
      .Compress<int>(1, -1, 100000, 0, "int");
}

GameModeDM::GameModeDM() {
  // One ready player is enough for HasPreIntervalPassed to go on to the base's timer.
  m_PlayersToStart = 1;
  // No class choice and no summary: the score table is the whole end.
  for (int slot : {0, 4, 5}) m_ScreenIds[static_cast<size_t>(slot)] = -1;
  m_ScreenIds[1] = MenuScreenId("MenuNetDMResults");
  m_ScreenIds[3] = MenuScreenId("MenuNetDMHold");
}

bool GameModeDM::CheckTimeLimit() { return CheckGameLength(); }

// ---- the wanted game ----------------------------------------------------------------------------

void GameModeWanted::RegisterFields() {
  RTTIFields<GameModeWanted> f(s_RTTI);
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  f.Value<CRTTIFieldInt>(&GameModeWanted::nFragsLimit, "nFragsLimit",
                         "f:S_REPLICATE;f:EDIT;e:EDIT;d:max frag number, -1 -> no limit;c:GAMEMODE_DM;")
      .Compress<int>(1, -1, 100000, 0, "int");
  // Clients receive the new pointer without SetWanted being called, which is why UpdateGame
  // compares it with m_SeenWanted.
  f.Pointer<NetPlayer>(&GameModeWanted::m_Wanted, NetPlayer::s_RTTI, "m_Wanted", "f:S_REPLICATE;c:GAMEMODE_DM;");
}

GameModeWanted::GameModeWanted() {
  m_PlayersToStart = 1;
  m_ScreenIds[1] = MenuScreenId("MenuNetWanted");
  m_ScreenIds[3] = MenuScreenId("MenuNetWantedHold");
  m_ScreenIds[4] = -1;
  m_ScreenIds[5] = MenuScreenId("MenuNetWantedSummary");
}

// True only on a client, in the gap between the replicated pointer arriving and the next
// UpdateGame replaying it.
bool GameModeWanted::HasWantedChanged() const { return !IsAuthority() && m_Wanted != m_SeenWanted; }

bool GameModeWanted::IsWanted(INetPlayer* player) const {
  return player && m_Wanted && static_cast<INetPlayer*>(m_Wanted) == player;
}

void GameModeWanted::SetWanted(NetPlayer* player) {
  // Naming the same player again must neither repeat the notice nor restart the wait measured from
  // m_WantedChangeTime.
  if (player == m_Wanted) return;
  // Only a change to nobody reports the loss, and it does so before the pointer is cleared, since
  // the notice needs the old player's id. A direct handover from one player to another takes the
  // other branch and reports just the new one.
  if (m_Wanted && !player) {
    if (auto notice = MakeNotice(kNoticeLostWanted)) {
      notice->SetPlayers(NetIdOf(m_Wanted), -1, -1);
      ShowNotice(*notice);
    }
    m_Wanted = nullptr;
    m_WantedChangeTime = Now();
  } else {
    m_Wanted = player;
    m_WantedChangeTime = Now();
    if (auto notice = MakeNotice(kNoticeBecameWanted)) {
      notice->SetPlayers(NetIdOf(player), -1, -1);
      // ShowNotice queues on this machine and sends nothing; clients show theirs when UpdateGame
      // replays the change.
      ShowNotice(*notice);
    }
    INetPlayer* local = session::GetLocalPlayer();
    // The sound is for the wanted player alone, so it plays only on the machine where he is the
    // local player.
    if (local && player && local == static_cast<INetPlayer*>(player)) {
      PlaySound2D(kBecameWantedSound, false, 1.0f, 0.0f, 0.0f, 0);
    }
  }
  CrashLog("[GameModeWanted] the wanted player is now %d\n", NetIdOf(m_Wanted));
  if (INetHudScreen* hud = GetNetHud()) hud->UpdateNet(this);
}

bool GameModeWanted::IsDamageAllowed(const IGSObject* victimPlayer, const IGSObject* attackerPlayer) const {
  // Hits that are no player's (the level's own, a fall) are not the game's business.
  if (!m_Wanted || !attackerPlayer) return true;
  const IGSObject* wanted = m_Wanted;
  return attackerPlayer == wanted || victimPlayer == wanted;
}

bool GameModeWanted::CheckTimeLimit() { return CheckGameLength(); }

void GameModeWanted::GetResourcesUsed(std::vector<std::string>& resources) const {
  GameModeIndividual::GetResourcesUsed(resources);
  resources.emplace_back(kBecameWantedSound);
}

void GameModeWanted::UpdateGame(double time, float delta) {
  GameModeIndividual::UpdateGame(time, delta);
  if (!IsAuthority()) {
    // A replicated change replays here, so notices, sound and HUD follow.
    if (m_Wanted != m_SeenWanted) {
      NetPlayer* now = m_Wanted;
      // The old value is put back first, because SetWanted returns at once when the player equals
      // m_Wanted and needs the old one for the loss notice. For a change from A to nobody,
      // m_Wanted goes back to A, SetWanted(nullptr) reports A's loss, and both pointers end up
      // null.
      m_Wanted = m_SeenWanted;
      SetWanted(now);
      m_SeenWanted = m_Wanted;
    }
    return;
  }
  // After a change at 50 the default wait of 3 keeps the checks off up to and including 53. They
  // also stay off while somebody is wanted.
  if (m_Wanted || Now() - m_WantedChangeTime <= m_WantedSearchWait) return;
  m_WantedCheckTime += delta;
  if (m_WantedCheckTime > kWantedCheckPeriod) {
    CheckWanted();
    m_WantedCheckTime = 0.0f;
  }
}

void GameModeWanted::CheckWanted() {
  // The server names nobody: the check only confirms that nobody is wanted.
}

void GameModeWanted::OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  if (!IsAuthority() || !victim) return;
  const IGSObject* victimPlayer = PlayerOfPawn(victim);
  const IGSObject* killerPlayer = PlayerOfPawn(killer);
  // Decided before the base handles the death, so nothing it changes can alter the answer.
  const bool wantedDied = m_Wanted && victimPlayer == static_cast<const IGSObject*>(m_Wanted);
  // A death no player caused is announced here with -1 as the killer, and the base is not called
  // for it.
  if (wantedDied && !killerPlayer) {
    AnnouncePlayerDied(NetIdOf(victimPlayer), -1, L"hud_gun_icon_selfkill", (flags & kSpecialDeathBit) != 0, 0, 0);
    SetWanted(nullptr);
    return;
  }
  GameModeIndividual::OnPlayerKilled(victim, killer, owner, weapon, flags);
  // The victim as his own killer goes through the base first and loses the status afterwards.
  if (wantedDied && killerPlayer == victimPlayer) SetWanted(nullptr);
}

void GameModeWanted::RemovePlayer(INetPlayer* player) {
  // Done before the base removes him, while his id can still go into the loss notice, and so that
  // m_Wanted does not go on pointing to a player who has left.
  if (player && m_Wanted && static_cast<INetPlayer*>(m_Wanted) == player) SetWanted(nullptr);
  GameModeIndividual::RemovePlayer(player);
}

void GameModeWanted::ResetPlayers() {
  GameModeIndividual::ResetPlayers();
  if (!IsAuthority()) return;
  // Cleared directly and not through SetWanted, so a reset brings no notice on the server.
  m_Wanted = nullptr;
  m_SeenWanted = nullptr;
}
