/*
 * Runs a match as a loop of rounds: a pause before the round, the round itself, a pause after it,
 * then another round or the end of the match. The server drives the loop from UpdateServerState,
 * while clients compare m_State with the state they last applied and run the matching entry step,
 * so several Start methods serve both sides and branch on IsAuthority. A snapshot of the level is
 * taken once at initialisation and put back between rounds, after the objects spawned during the
 * round have been deleted. That clean-up is a chain of delayed calls made by method name, each
 * step scheduling the next, and it has to fit inside the pause after the round.
 */
#include "games/RoriRUR/Game/Network/GameModes/GameModeRounded.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<GameModeRounded> GameModeRounded::s_RTTI("GameModeRounded", GameModeRounded::kClassId,
                                                         &GameModeRounded::RegisterFields, &GameMode::s_RTTI);

// These registrations let the timers and CallOnFrameEndByName reach a method through its string.
// The strings here must match those at the call sites exactly, since CallOnFrameEndByName drops a
// name it can't find without any message.
const CRTTIVoidMethod g_GameModeRoundedLoadWorldState(&GameModeRounded::s_RTTI, "LoadWorldState",
                                                      &ScriptMethod<GameModeRounded, &GameModeRounded::LoadWorldState>);
const CRTTIVoidMethod g_GameModeRoundedSaveWorldState(&GameModeRounded::s_RTTI, "SaveWorldState",
                                                      &ScriptMethod<GameModeRounded, &GameModeRounded::SaveWorldState>);
const CRTTIVoidMethod g_GameModeRoundedDelayedLoad(
    &GameModeRounded::s_RTTI, "EndRoundDelayedLoadWorldState",
    &ScriptMethod<GameModeRounded, &GameModeRounded::EndRoundDelayedLoadWorldState>);
const CRTTIVoidMethod g_GameModeRoundedEnableMove(
    &GameModeRounded::s_RTTI, "EnableLocalPlayerMoveAndShooting",
    &ScriptMethod<GameModeRounded, &GameModeRounded::EnableLocalPlayerMoveAndShooting>);
const CRTTIVoidMethod g_GameModeRoundedDelayedDelete(
    &GameModeRounded::s_RTTI, "EndRoundDelayedDelete",
    &ScriptMethod<GameModeRounded, &GameModeRounded::EndRoundDelayedDelete>);
const CRTTIVoidMethod g_GameModeRoundedUnlock(&GameModeRounded::s_RTTI, "ReplicationUnlock",
                                              &ScriptMethod<GameModeRounded, &GameModeRounded::ReplicationUnlock>);
const CRTTIVoidMethod g_GameModeRoundedLowFreq(
    &GameModeRounded::s_RTTI, "DisableLowReplicationFreq",
    &ScriptMethod<GameModeRounded, &GameModeRounded::DisableLowReplicationFreq>);

namespace {
constexpr const wchar_t* kSnapshotDescription = L"netstate - save to be removed";
constexpr float kDisconnectTimeoutAfterLoad = 10.0f;

bool IsOfGameClass(const IGSObject* object, const char* className) {
  CRTTI* record = FindGameClass(className);
  // A null object or an unregistered class name gives false, and the order of the tests keeps both
  // from being dereferenced.
  return object && record && object->GetRTTI()->FromClassOrInterface(record);
}

// What lives beside the rounds rather than in one: the players' beings and
// weapons, and the network game's own records.
bool OutlivesRounds(const IGSObject* object) {
  // Objects that came with the level are kept here because the snapshot, not deletion, is what
  // resets them.
  if ((object->GetGSOFlags() & kGSOFlagLevelLoad) != 0) return true;
  if (IsOfGameClass(object, "PawnArmed") || IsOfGameClass(object, "Weapon")) return true;
  return dynamic_cast<const INetPlayer*>(object) || dynamic_cast<const NetCompetitor*>(object) ||
         dynamic_cast<const GameMode*>(object) || dynamic_cast<const INetNotice*>(object) ||
         dynamic_cast<const ILevel*>(object);
}
}  // namespace

void GameModeRounded::RegisterFields() {
  RTTIFields<GameModeRounded> f(s_RTTI);
  f.Value<CRTTIFieldInt>(&GameModeRounded::nRoundsResultLimit, "nRoundsResultLimit",
                         "f:EDIT|S_REPLICATE;c:GAMEMODE_ROUNDED;d:first player reaching this amount of rounds won "
                         "will won whole game, -1 -> no limit;")
      .Compress<int>(1, -1, 1000000, 0, "int");
  f.Value<CRTTIFieldFloat>(&GameModeRounded::fRoundPreInterval, "fRoundPreInterval", "f:EDIT;c:GAMEMODE_ROUNDED;");
  f.Value<CRTTIFieldFloat>(&GameModeRounded::fRoundInterval, "fRoundInterval",
                           "f:EDIT|S_REPLICATE;c:GAMEMODE_ROUNDED;d:length of round, -1 -> no time limit;");
  f.Value<CRTTIFieldFloat>(&GameModeRounded::fRoundPostInterval, "fRoundPostInterval", "f:EDIT;c:GAMEMODE_ROUNDED;");
  f.Value<CRTTIFieldFloat>(&GameModeRounded::m_fRoundStartTime, "m_fRoundStartTime", "f:S_REPLICATE;");
  f.Pointer<GameObject>(&GameModeRounded::m_cWinner, GameObject::s_RTTI, "m_cWinner", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldFloat>(&GameModeRounded::MoneyForTeamWinningRound, "MoneyForTeamWinningRound",
                           "f:EDIT;c:GAMEMODE_ROUNDED;d:Money to add to winning team's players wallet;");
  f.Value<CRTTIFieldBool>(&GameModeRounded::m_NoTimeLimitFromMenu, "m_NoTimeLimitFromMenu",
                          "f:EDIT;e:CHECKBOX;c:GAMEMODE_ROUNDED;d:Indicates whether round time will be taken from "
                          "game settings setup in server menu;")
      .Compress<bool>(4, false, true, 2, "bool");
  // A level of its own sets how many rounds it plays; the clients show what is left.
  f.Value<CRTTIFieldInt>(&GameModeRounded::RoundsLeft, "RoundsLeft",
                         "f:EDIT|S_REPLICATE;c:GAMEMODE_ROUNDED;d:rounds still to be played, -1 -> unlimited;")
      .Compress<int>(1, -1, 1000, 0, "int");
  s_RTTI.SetFlags(0x10);
}

GameModeRounded::GameModeRounded() {
  // This is only spare capacity, not a limit on how many objects a round may make.
  RoundObjects.reserve(100);
  // A round game's players play on foot, as the pool's armed pawns.
  GetClasses().pooledPawn = PawnArmedNet::s_RTTI.GetClassNameA();
}

GameModeRounded::~GameModeRounded() { WorldSnapshot.Free(); }

void GameModeRounded::OnDestroy() {
  WorldSnapshot.Free();
  RoundObjects.clear();
  GameMode::OnDestroy();
}

const char* GameModeRounded::GetGameStateName() const {
  switch (m_State) {
    case game_mode::kRoundPre:
      return "_GAME_ROUND_PRE";
    case game_mode::kRoundInProgress:
      return "_GAME_ROUND_INPROGRESS";
    case game_mode::kRoundPost:
      return "_GAME_ROUND_POST";
    default:
      return GameMode::GetGameStateName();
  }
}

void GameModeRounded::CallOnFrameEndByName(const char* name) {
  const CRTTIVoidMethod* method = FindMethod(name);
  if (!method) return;
  // With a running game the method is queued for the end of the frame; without one it runs before
  // this call returns. Callers must cope with both timings.
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, method));
  } else {
    method->Invoke(this);
  }
}

void GameModeRounded::SetRoundState(int state) {
  // Once the match has reached kPost or kFinished, a late round step can't pull it back into the
  // round loop. Clients are refused too, as their state comes from the server.
  if (!IsAuthority() || m_State == game_mode::kPost || m_State == game_mode::kFinished) return;
  if (m_State != state) {
    CrashLog("[GameModeRounded] state %d -> %d (%s) at %.2f\n", m_State, state,
                         state == game_mode::kRoundPre          ? "_GAME_ROUND_PRE"
                         : state == game_mode::kRoundInProgress ? "_GAME_ROUND_INPROGRESS"
                                                                : "_GAME_ROUND_POST",
                         Now());
  }
  m_State = state;
}

void GameModeRounded::InitGameMode() {
  if (m_Initialised) return;
  GameMode::InitGameMode();
  // ExtendRoundTime overwrites fRoundInterval during a round, so the original length is kept here
  // for RestoreRoundInterval to put back.
  ConfiguredRoundInterval = fRoundInterval;
  // Taken at the end of the frame, so that what the rest of this frame sets up is part of the
  // snapshot as well.
  CallOnFrameEndByName("SaveWorldState");
}

void GameModeRounded::StartGame() {
  // The round state is set first, so OnGameStarted and the base class hook already run in
  // kRoundPre.
  StartRoundPre();
  OnGameStarted();
}

void GameModeRounded::OnGameStarted() {
  GameMode::OnGameStarted();
  if (!engine::Network().Host().IsRankedGame()) AnnounceNotice(NetMsgGameStarted());
}

// ---- the snapshot ------------------------------------------------------------------------------

void GameModeRounded::SaveWorldState() {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  // The editor's level is the designer's: nothing of it is put back.
  if (!level || (g_pGame && g_pGame->IsGameInEditor())) return;
  SgController::GetInstance().SaveGame(level, "", &WorldSnapshot, nullptr, kSnapshotDescription, nullptr);
}

void GameModeRounded::LoadWorldState() {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  // The snapshot stays empty when SaveWorldState declined to make one, as in the editor, and then
  // the level is left as it is.
  if (!level || WorldSnapshot.IsEmpty()) return;
  ScheduleDisconnectTimeout(kDisconnectTimeoutAfterLoad);
  // The load puts back every saved object of the level; the mode itself is
  // not saved, so this call outlives it. The clocks run on: the round's
  // timers and every peer's replicated times count against them.
  SgController::GetInstance().RestoreLevelState(&WorldSnapshot, level);
  ++m_WorldLoads;
  // Replication resumes as soon as the level is back. The timed ReplicationUnlock covers the cases
  // where this point isn't reached, such as an empty snapshot.
  m_ReplicationLocked = false;
  CrashLog("[GameModeRounded] the level is put back for the next round at %.2f\n", Now());
}

// ---- the server's and the clients' steps ------------------------------------------------------

void GameModeRounded::UpdateServerState() {
  // Each case returns, so one call makes at most one transition and the new state is first
  // examined on the next call.
  switch (m_State) {
    case game_mode::kPre:
      if (HasPreIntervalPassed()) StartGame();
      return;
    case game_mode::kRoundPre:
      if (HasRoundPreIntervalPassed()) StartRoundInProgress();
      return;
    case game_mode::kRoundInProgress:
      SpawnWaitingPlayers();
      if (HasRoundTimePassed()) StartRoundPost();
      return;
    case game_mode::kRoundPost:
      if (HasRoundPostIntervalPassed()) NextRoundOrFinish();
      return;
    default:
      GameMode::UpdateServerState();
      return;
  }
}

void GameModeRounded::UpdateClientState() {
  // Each state is applied once, on the first update that sees it; later updates with the same
  // state stop here.
  if (m_State == game_mode::kUndefined || m_State == m_LastAppliedState) return;
  const int previous = m_LastAppliedState;
  switch (m_State) {
    case game_mode::kRoundPre:
      CrashLog("[GameModeRounded] state %d -> %d (_GAME_ROUND_PRE) seen at %.2f\n", previous, m_State,
                           Now());
      // What gets cleared depends on where the client came from. From kPre or kUndefined there is
      // no earlier round, so nothing is reset; from kRoundInProgress, after a restart, the players
      // are reset but the level isn't reloaded; from kRoundPost both happen.
      if (previous != game_mode::kPre && previous != game_mode::kUndefined) {
        ResetWorld();
        // The server put the level back while this client's copy ran on.
        if (previous == game_mode::kRoundPost) LoadWorldState();
      }
      CloseRoundScreens();
      break;
    case game_mode::kRoundInProgress:
      CrashLog("[GameModeRounded] state %d -> %d (_GAME_ROUND_INPROGRESS) seen at %.2f\n", previous,
                           m_State, Now());
      StartRoundInProgress();
      break;
    case game_mode::kRoundPost:
      CrashLog("[GameModeRounded] state %d -> %d (_GAME_ROUND_POST) seen at %.2f\n", previous, m_State,
                           Now());
      StartRoundPost();
      break;
    default:
      GameMode::UpdateClientState();
      break;
  }
  // Written last, so the base class step above still sees the previous state. UpdateLocalPlayer
  // also relies on it to tell whether the new state has been applied.
  m_LastAppliedState = m_State;
}

bool GameModeRounded::HasRoundPreIntervalPassed() {
  // Zero means the timer isn't running, so the first call of each pause starts it.
  if (m_RoundPreTimer == 0.0f) m_RoundPreTimer = Now();
  if (Now() - m_RoundPreTimer <= fRoundPreInterval) return false;
  // The player check comes only after the interval, and a shortage leaves the timer running, so it
  // is repeated on each later call. With 4 players to start and 3 ready, missing is 1 and the
  // round waits unless MayStartRoundShortHanded allows it.
  const int missing = m_PlayersToStart - CountReadyPlayers();
  if (missing >= 1 && !MayStartRoundShortHanded()) return false;
  m_RoundPreTimer = 0.0f;
  return true;
}

bool GameModeRounded::HasRoundPostIntervalPassed() {
  if (m_RoundPostTimer == 0.0f) m_RoundPostTimer = Now();
  if (Now() - m_RoundPostTimer <= fRoundPostInterval) return false;
  m_RoundPostTimer = 0.0f;
  return true;
}

bool GameModeRounded::HasRoundTimePassed() {
  if (m_fRoundStartTime == 0.0f) {
    // The clock is set ahead by the start delay, so elapsed time is negative until play opens and
    // the delay costs no round time. At time 100 with a delay of 5 and an interval of 120, the
    // start is 105 and the round ends just after 225. It is set before the no-limit test because
    // the countdown text needs it in unlimited rounds too.
    m_fRoundStartTime = Now() + GetRoundStartDelay();
    m_GameStartTime = m_fRoundStartTime;
  }
  if (fRoundInterval == -1.0f || m_LockResultsCounting) return false;
  if (Now() - m_fRoundStartTime <= fRoundInterval) return false;
  // A negative length means not yet measured. StartRoundPost makes the same test, so whichever
  // runs first fixes the value.
  if (m_GameLength < 0.0f) m_GameLength = Now() - m_GameStartTime;
  m_fRoundStartTime = 0.0f;
  // The two flags are set together but live for different times. RestoreRoundInterval clears
  // RoundTimedOut during the pause after the round, while RoundEndedByTime has to last until
  // NextRoundOrFinish has read it.
  RoundTimedOut = true;
  RoundEndedByTime = true;
  return true;
}

// ---- the round's states -----------------------------------------------------------------------

void GameModeRounded::StartRoundPre() {
  if (IsAuthority()) {
    // This tests the state being left, so it must come before SetRoundState.
    if (m_State == game_mode::kRoundPost) ResetWorld();
    SetRoundState(game_mode::kRoundPre);
  }
  // Zeroing the timers makes the Has...Passed methods start them afresh, even if the last round
  // was cut short partway through an interval.
  m_RoundPreTimer = 0.0f;
  m_RoundPostTimer = 0.0f;
  m_fRoundStartTime = 0.0f;
  RoundEndedByTime = false;
  CloseRoundScreens();
}

void GameModeRounded::ResetWorld() {
  ResetPlayers();
  ReleasePlayerPawns();
  SetWinner(nullptr);
  m_PlayingCountdownSound = 0;
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  // Players, pawns and winner are already reset by now; without a level only the invoke objects
  // are passed over.
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&NetInvokeObject::s_RTTI)) {
    if (auto* invoke = dynamic_cast<NetInvokeObject*>(object)) invoke->OnRestartRound();
  }
}

void GameModeRounded::CloseRoundScreens() {
  INetPlayer* local = session::GetLocalPlayer();
  // A local player in state 1 keeps the open screen. With no local player at all the screens are
  // still closed.
  if (local && local->GetPlayerState() == 1) return;
  if (m_LevelModule) m_LevelModule->CloseInGameScreen();
}

void GameModeRounded::StartRoundInProgress() {
  // Marks the length as unmeasured, so the end of this round can record its own.
  m_GameLength = -1.0f;
  if (IsAuthority()) {
    SetRoundState(game_mode::kRoundInProgress);
    MarkRoundStart();
    ClearRoundEndFlags();
    SetRoundStartReplicationFreq();
  }
  // Cancelling first leaves a single pending call, so one left over from an earlier round can't
  // release the players too early. The delay is the one HasRoundTimePassed adds to the clock,
  // which keeps movement and round time in step.
  CancelScriptMethod("EnableLocalPlayerMoveAndShooting");
  CallScriptMethodIn("EnableLocalPlayerMoveAndShooting", GetRoundStartDelay());
}

void GameModeRounded::MarkRoundStart() {
  // Zero means no mark was made, and DeleteRoundObjects then gathers nothing from the level.
  m_RoundFirstId = 0;
  ILevel* level = dynamic_cast<ILevel*>(GetLevel());
  if (!level) return;
  int highest = 0;
  for (IGSObject* object : level->GetObjects()) highest = std::max(highest, object->GetID());
  // Anything with this id or a higher one counts as made during the round. If the highest id is
  // 412 the mark is 413, so an object numbered 415 is a candidate for deletion and 400 is not.
  m_RoundFirstId = highest + 1;
}

void GameModeRounded::SetRoundStartReplicationFreq() {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  if (!level) return;
  level->SetReplicationFreq(m_RoundStartRates[1], m_RoundStartRates[0]);
  CancelScriptMethod("DisableLowReplicationFreq");
  // The round-start rates are temporary; this timer brings back the usual ones.
  CallScriptMethodIn("DisableLowReplicationFreq", m_RoundStartDelay);
}

void GameModeRounded::DisableLowReplicationFreq() {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  if (!level) return;
  // Sorting the pair passes the lower rate first whichever way round the two are stored.
  level->SetReplicationFreq(std::min(m_ReplicationRates[0], m_ReplicationRates[1]),
                            std::max(m_ReplicationRates[0], m_ReplicationRates[1]));
}

void GameModeRounded::ClearRoundEndFlags() {
  RoundTimedOut = false;
  RoundEndedByTime = false;
  ClearNetWarnings();
}

void GameModeRounded::StartRoundPost() {
  // HasRoundTimePassed has already measured a round that ran out of time, so this serves rounds
  // ended early. A start of 105 and an end at 165 give 60.
  if (m_GameLength < 0.0f) m_GameLength = Now() - m_GameStartTime;
  if (IsAuthority()) {
    SetRoundState(game_mode::kRoundPost);
    AwardRoundWinner();
  } else {
    // Clients take over the winner the server replicated and award nothing themselves.
    m_GameWinner = m_cWinner;
  }
  ShowRoundEndScreen();
  CancelScriptMethod("EndRoundDelayedDelete");
  CallScriptMethodIn("EndRoundDelayedDelete", m_DeleteDelay);
}

void GameModeRounded::AwardRoundWinner() {
  // While results are locked the win isn't credited, yet m_GameWinner below is still set.
  if (m_cWinner && !m_LockResultsCounting) {
    if (auto* competitor = dynamic_cast<NetCompetitor*>(m_cWinner)) competitor->OnRoundWon();
  }
  m_GameWinner = m_cWinner;
}

void GameModeRounded::ShowRoundEndScreen() {
  INetPlayer* local = session::GetLocalPlayer();
  const int state = local ? local->GetPlayerState() : 0;
  // Without a local player the state counts as 0, so the screen is still shown if there is a
  // module for it.
  if (state == 1 || state == 6 || !m_LevelModule) return;
  if (m_ScreenIds[4] != -1) m_LevelModule->ShowInGameScreen(m_ScreenIds[4]);
}

void GameModeRounded::EndRoundDelayedDelete() {
  RestoreRoundInterval();
  DeleteRoundObjects();
  // Only the server goes on to reload the level, and not once the match has been won, when no
  // further round needs it.
  if (IsAuthority() && !IsGameWinReached()) {
    CancelScriptMethod("EndRoundDelayedLoadWorldState");
    CallScriptMethodIn("EndRoundDelayedLoadWorldState", m_ReloadDelay);
  }
}

void GameModeRounded::RestoreRoundInterval() {
  // Undoes whatever ExtendRoundTime did to the round just ended.
  fRoundInterval = ConfiguredRoundInterval;
  RoundTimedOut = false;
}

void GameModeRounded::DeleteRoundObjects() {
  if (!IsAuthority()) {
    // Clients only forget their entries; deleting the objects is left to the server.
    RoundObjects.clear();
    return;
  }
  // Gathered now rather than as they come: the level tells no one of a new
  // object, and what the round made and already deleted is gone from it.
  if (ILevel* level = dynamic_cast<ILevel*>(GetLevel()); level && m_RoundFirstId > 0) {
    // OnObjectAdded filters the candidates: it drops what outlives rounds and what is already
    // listed. It also ignores everything outside kRoundInProgress and kRoundPost, so this method
    // has to run before the state moves on.
    for (IGSObject* object : level->GetObjects()) {
      if (object->GetID() >= m_RoundFirstId) OnObjectAdded(object);
    }
  }
  // The list is moved out first because deleting an object can lead back to OnObjectRemoved, which
  // erases from RoundObjects and would upset a loop running over it.
  const std::vector<RoundObject> doomed = std::move(RoundObjects);
  RoundObjects.clear();
  for (const RoundObject& entry : doomed) {
    // Asked by id: an object the round made and deleted itself is not
    // deleted again.
    if (IGSObject* live = engine::ObjectManager().FindObjectByID(entry.id); live && live == entry.object) {
      // The stored pointer is only compared, not followed, so an entry whose object is gone does
      // no harm. An id that now belongs to a different object fails the comparison.
      engine::ObjectManager().DeleteObject(live);
    }
  }
}

void GameModeRounded::EndRoundDelayedLoadWorldState() {
  if (!IsAuthority()) return;
  // The lock is in place before the load is queued, and LoadWorldState or the timer below lifts
  // it.
  m_ReplicationLocked = true;
  OnReplicationLocked();
  CancelScriptMethod("ReplicationUnlock");
  CallScriptMethodIn("ReplicationUnlock", m_UnlockDelay);
}

void GameModeRounded::ReplicationUnlock() { m_ReplicationLocked = false; }

void GameModeRounded::OnReplicationLocked() {
  // The load is queued only while the pause after the round still lasts. With a delete delay of 2
  // and a reload delay of 1, this runs about 3 seconds into the pause, so a shorter
  // fRoundPostInterval would leave the server's level as it was.
  if (IsRoundPost()) CallOnFrameEndByName("LoadWorldState");
}

void GameModeRounded::NextRoundOrFinish() {
  if (!IsAuthority()) return;
  // A round played while results are locked isn't counted, and -1 stays as it is because it means
  // unlimited.
  if (!m_LockResultsCounting && RoundsLeft != -1) --RoundsLeft;
  // With 3 rounds left the count drops to 2 and play goes on. With 1 left it drops to 0 and the
  // match finishes, unless a win limit is set and the round didn't end by time; then it continues
  // until IsGameWinReached holds.
  if (RoundsLeft != 0 || (nRoundsResultLimit != -1 && !RoundEndedByTime)) {
    if (IsGameWinReached()) {
      FinishGame();
    } else {
      StartRoundPre();
    }
    return;
  }
  FinishGame();
}

bool GameModeRounded::IsLastRound() const {
  // Answers what NextRoundOrFinish would decide, on a copy of the count, so it has to be asked
  // before that method lowers RoundsLeft. The two conditions must be changed together.
  const int left = !m_LockResultsCounting && RoundsLeft != -1 ? RoundsLeft - 1 : RoundsLeft;
  if (left != 0 || (nRoundsResultLimit != -1 && !RoundEndedByTime)) return IsGameWinReached();
  return true;
}

void GameModeRounded::RestartRound() {
  ClearRoundEndFlags();
  // The deletion must precede StartRoundPre, because objects are no longer gathered once the state
  // is kRoundPre.
  DeleteRoundObjects();
  StartRoundPre();
}

void GameModeRounded::ExtendRoundTime(float seconds, bool fromConfiguredEnd) {
  if (!IsAuthority() || !IsRoundInProgress()) return;
  const float elapsed = m_fRoundStartTime != 0.0f ? Now() - m_fRoundStartTime : 0.0f;
  // Either adds to the full length or sets the end relative to now. With an interval of 120, 50
  // elapsed and 30 given, the first yields 150 and the second 80, which is an earlier end than
  // configured. Before the clock has begun to count, the seconds are added to the full length in
  // both cases.
  if (fromConfiguredEnd || elapsed <= 0.0f) {
    fRoundInterval += seconds;
  } else {
    fRoundInterval = elapsed + seconds;
  }
}

// ---- the level's objects ----------------------------------------------------------------------

void GameModeRounded::OnObjectAdded(IGSObject* object) {
  auto* made = dynamic_cast<GameObject*>(object);
  if (!made || (!IsRoundInProgress() && !IsRoundPost())) return;
  if (OutlivesRounds(object)) return;
  for (const RoundObject& entry : RoundObjects) {
    if (entry.object == made) return;
  }
  // The id is stored beside the pointer so that DeleteRoundObjects can look the object up again
  // before deleting it.
  RoundObjects.push_back({made, made->GetID()});
}

void GameModeRounded::OnObjectRemoved(IGSObject* object) {
  auto found = std::find_if(RoundObjects.begin(), RoundObjects.end(),
                            [object](const RoundObject& entry) { return entry.object == object; });
  // Objects that were not listed are simply ignored.
  if (found != RoundObjects.end()) RoundObjects.erase(found);
}

void GameModeRounded::OnObjectDeleted(IGSObject* object) {
  OnObjectRemoved(object);
  // Both winner pointers are dropped here, since they would otherwise dangle once the object is
  // gone.
  if (m_cWinner == object) m_cWinner = nullptr;
  if (m_GameWinner == object) m_GameWinner = nullptr;
}

// ---- queries and texts ------------------------------------------------------------------------

bool GameModeRounded::IsMatchInProgress() const {
  // The pauses before and after a round count as part of the match too.
  return m_State == game_mode::kInProgress || m_State == game_mode::kRoundPre ||
         m_State == game_mode::kRoundInProgress || m_State == game_mode::kRoundPost;
}

bool GameModeRounded::CanPlayerRespawn(INetPlayer* player) const {
  return IsRoundInProgress() && player && player->GetRespawnWait() <= 0.0f;
}

void GameModeRounded::AddScore(int kind, IGSObject* competitor, float amount) {
  // Points arriving after the round has ended, or before it starts, are discarded.
  if (!IsRoundInProgress()) return;
  GameMode::AddScore(kind, competitor, amount);
}

void GameModeRounded::UpdateLocalPlayer(INetPlayer* player) {
  if (!player || !IsMatchInProgress() || IsRoundPost()) return;
  UpdateLocalFire(player);
  UpdateLocalHold(player);
  // A client's new round state closes the last round's screens when it is
  // applied, later in the frame: the local player's screens wait for it, or
  // the choice shown now would be closed at once.
  if (!IsAuthority() && m_State != m_LastAppliedState) return;
  const int state = player->GetPlayerState();
  if (state != m_LastWatchedPlayerState) {
    if (state == 5 && m_LevelModule) m_LevelModule->CloseInGameScreen();
    if (state == 4) {
      player->SetPlayerState(3);
      if (m_LevelModule && m_ScreenIds[0] != -1) m_LevelModule->ShowInGameScreen(m_ScreenIds[0]);
    }
  }
  // Read again because the branch above may have moved the player from 4 to 3. Keeping the old 4
  // would hide a return to 4 before the next update.
  m_LastWatchedPlayerState = player->GetPlayerState();
}

void GameModeRounded::UpdateCountdownSounds() {
  if (m_PlayingCountdownSound != 0 && !IsWavePlaying(m_PlayingCountdownSound)) m_PlayingCountdownSound = 0;
}

void GameModeRounded::GetStatusText(std::wstring& text) const {
  // The waiting text is tried only in kRoundPre; when it has nothing to say, the base class
  // supplies the text.
  if (m_State != game_mode::kRoundPre || !GetWaitingForPlayersText(text)) GameMode::GetStatusText(text);
}

std::wstring GameModeRounded::GetRoundCountdownText() const {
  if (m_fRoundStartTime == 0.0f || m_fRoundStartTime <= Now()) return std::wstring();
  // Rounds to the nearest second: 3.6 seconds left shows 4, 3.4 shows 3, and the last half second
  // shows 0.
  const int seconds = static_cast<int>(m_fRoundStartTime - Now() + 0.5f);
  return TranslateKeyWide("&PleaseWait&") + L" " + std::to_wstring(seconds);
}

std::wstring GameModeRounded::GetRoundsLimitText() const {
  // Only negative limits give the empty element; a limit of 0 is written out as a number.
  if (nRoundsResultLimit < 0) return L"<o></o>";
  return L"<o>" + TranslateKeyWide("&NetSets_PointsLimit&") + L": " + std::to_wstring(nRoundsResultLimit) + L"</o>";
}

// ---- the level's round actions ----------------------------------------------------------------

void GameModeRounded::SetRoundWinner(ITeamPoints* team) {
  // A null team, or one that isn't a GameObject, passes null on to SetWinner, as ResetWorld does.
  // Call this before FinishRound, which awards the round to the winner known at that moment.
  if (IsAuthority()) SetWinner(dynamic_cast<GameObject*>(team));
}

void GameModeRounded::FinishRound() {
  // A second call in the same round does nothing, as the state has already left kRoundInProgress.
  // The time flags stay unset, so NextRoundOrFinish treats the round as decided by play.
  if (IsAuthority() && IsRoundInProgress()) StartRoundPost();
}
