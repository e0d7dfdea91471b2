// The events game and the skirmish: team rounds whose timed-out winner the
// level names.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeamModes.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"

namespace {
constexpr float kSecondRoundPreInterval = 10.0f;
// Two seconds lie well inside the ten of kSecondRoundPreInterval, so the scores change sides while
// the second round is still in its pre-round interval.
constexpr float kSwitchTeamsDelay = 2.0f;
// Player states of the objectives movie: playing the round, watching it.
constexpr int kPlayerPlaying = 4;
constexpr int kPlayerWatchingMovie = 6;
constexpr int kSkirmishRoundInterval = 300;
constexpr float kSkirmishMoneyForRound = 500.0f;


// The method is looked up by name when called. A null object or a name the object doesn't have is
// passed over silently, so the movie calls below need no checks of their own.
void CallObjectMethod(GameObject* object, const char* name) {
  if (!object) return;
  if (const CRTTIVoidMethod* method = object->FindMethod(name)) method->Invoke(object);
}
}  // namespace

// ---- events -------------------------------------------------------------------------------------

CRTTIGameScript<GameModeEvents> GameModeEvents::s_RTTI("GameModeEvents", GameModeEvents::kClassId,
                                                       &GameModeEvents::RegisterFields, &GameModeTeam::s_RTTI);
const CRTTIVoidMethod g_GameModeEventsEndRoundVis(&GameModeEvents::s_RTTI, "EndRoundVisDelayed",
                                                  &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::EndRoundVisDelayed>);
const CRTTIVoidMethod g_GameModeEventsSelectTeam(
    &GameModeEvents::s_RTTI, "DelayedZeroTeamAndShowSelectTeam",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::DelayedZeroTeamAndShowSelectTeam>);
// The string has to match the one StartRoundPre hands to CancelScriptMethod and
// CallScriptMethodIn. Rename them together, since the compiler can't notice a mismatch.
const CRTTIVoidMethod g_GameModeEventsSwitchTeams(
    &GameModeEvents::s_RTTI, "DelayedSwitchTeamsOnPreRound",
    &ScriptMethod<GameModeEvents, &GameModeEvents::DelayedSwitchTeamsOnPreRound>);

void GameModeEvents::RegisterFields() {
  RTTIFields<GameModeEvents> f(s_RTTI);
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  f.Value<CRTTIFieldFloat>(&GameModeEvents::m_fTimeOfFirstSpawnInRound, "m_fTimeOfFirstSpawnInRound",
                           "f:S_REPLICATE;");
  f.Value<CRTTIFieldInt>(&GameModeEvents::eWinnerWhenRoundTimePasses, "eWinnerWhenRoundTimePasses",
                         "f:EDIT;e:EDIT;c:GAMEMODE_EVENTS;d:This team will win the round when time of round will "
                         "pass;");
  f.Value<CRTTIFieldFloat>(&GameModeEvents::m_RespawnInterval, "m_RespawnInterval",
                           "f:EDIT;e:EDIT;c:GAMEMODE_EVENTS;d:Interval between respawns;");
  // Written by RespawnPlayer on the authority, and zero until a round has had its first respawn.
  // GetRespawnTime reads that zero as "spawn at once".
  f.Value<CRTTIFieldFloat>(&GameModeEvents::m_FirstRespawnTime, "m_FirstRespawnTime", "f:S_REPLICATE;");
  f.Pointer<GameObject>(&GameModeEvents::m_NetObjectivesMovie, GameObject::s_RTTI, "m_NetObjectivesMovie",
                        "f:EDIT|S_REPLICATE;e:BROWSE_OBJECT|ADVANCED;c:GAMEMODE_EVENTS;");
}

// The match length is fixed at two rounds by InitGameMode, so the result limit stays at -1. A
// round lasts 600 seconds unless the level says otherwise, and winning one pays nothing.
GameModeEvents::GameModeEvents() : GameModeTeamRules(Scoring::kRounds) {
  m_ScreenIds[5] = MenuScreenId("MenuNetFamousEventsSummary");
  nRoundsResultLimit = -1;
  fRoundInterval = 600.0f;
  MoneyForTeamWinningRound = 0.0f;
}

// Once m_Initialised is set, a further call returns before it could put RoundsLeft back to 2 in
// the middle of a match.
void GameModeEvents::InitGameMode() {
  if (m_Initialised) return;
  GameModeTeamRules::InitGameMode();
  if (IsAuthority()) RoundsLeft = 2;
  // A level without an objectives movie never has one pending.
  m_MoviePending = m_NetObjectivesMovie != nullptr;
}

// Only the round's winner is forgotten here. The match winner, m_GameWinner, is left as it is.
void GameModeEvents::ResetWorld() {
  GameModeTeamRules::ResetWorld();
  m_cWinner = nullptr;
}

// RoundsLeft starts at 2, so a value of 1 picks out the second round, the one before which the
// teams change sides. The switching state then runs 1 here, 2 once DelayedSwitchTeamsOnPreRound
// has swapped the scores, and 0 when play begins.
void GameModeEvents::StartRoundPre() {
  GameModeTeamRules::StartRoundPre();
  if (!IsAuthority() || RoundsLeft != 1) return;
  fRoundPreInterval = kSecondRoundPreInterval;
  // Cancelling first keeps a single swap pending. Two of them would exchange the scores and then
  // exchange them back.
  CancelScriptMethod("DelayedSwitchTeamsOnPreRound");
  CallScriptMethodIn("DelayedSwitchTeamsOnPreRound", kSwitchTeamsDelay);
  SetSwitchingTeamsState(1);
}

// Exchanges the round results of the two team objects. If blue has won 1 round and red 0, blue
// leaves with 0 and red with 1, and the times of the last wins move along with them. Should either
// team be missing, nothing is exchanged, but the state still goes on to 2.
void GameModeEvents::DelayedSwitchTeamsOnPreRound() {
  if (!IsAuthority()) return;
  // The earlier values are remembered and put back, not simply cleared, so a block or lock that
  // was already in force outlives the swap.
  const bool noticesWere = AreNoticesBlocked();
  const bool lockWas = m_LockResultsCounting;
  SetNoticesBlocked(true);
  m_LockResultsCounting = true;
  NetTeam* blue = GetTeamById(team_modes::kTeamBlue);
  NetTeam* red = GetTeamById(team_modes::kTeamRed);
  if (blue && red) {
    std::swap(blue->m_nRoundsWon, red->m_nRoundsWon);
    std::swap(blue->m_LastRoundWonTime, red->m_LastRoundWonTime);
  }
  m_LockResultsCounting = lockWas;
  SetNoticesBlocked(noticesWere);
  SetSwitchingTeamsState(2);
}

void GameModeEvents::StartRoundInProgress() {
  GameModeTeamRules::StartRoundInProgress();
  // This and the balance check come before the movie test because they must also happen on a
  // machine without a local player, where the test returns early.
  SetSwitchingTeamsState(0);
  StopTeamBalanceCheck();
  INetPlayer* local = session::GetLocalPlayer();
  // The movie plays only for a local player who is in the playing state, and only while
  // m_MovieShown is set. StopObjectivesMovie clears that flag, so later rounds skip the movie
  // unless something sets it again.
  if (!local || !m_NetObjectivesMovie || !m_MovieShown || local->GetPlayerState() != kPlayerPlaying) return;
  local->SetPlayerState(kPlayerWatchingMovie);
  CallObjectMethod(m_NetObjectivesMovie, "Play");
  if (m_LevelModule) m_LevelModule->CloseInGameScreen();
}

// Puts the local player into the playing state whatever state it was in, which is why
// ShowRoundEndScreen first checks that the player is watching.
void GameModeEvents::StopObjectivesMovie() {
  CallObjectMethod(m_NetObjectivesMovie, "Stop");
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetPlayerState(kPlayerPlaying);
  m_MoviePending = false;
  m_MovieShown = false;
}

void GameModeEvents::ShowRoundEndScreen() {
  INetPlayer* local = session::GetLocalPlayer();
  // The movie is stopped before the base class brings up its screen, so a round that ends during
  // the movie doesn't leave the player in the watching state.
  if (local && local->GetPlayerState() == kPlayerWatchingMovie) StopObjectivesMovie();
  GameModeTeamRules::ShowRoundEndScreen();
}

// The team chosen in the level wins a round that runs out of time. If the setting names no team,
// the choice falls to LastTeamAtLimit.
NetTeam* GameModeEvents::GetTimedOutWinner() const {
  NetTeam* named = TeamNamed(eWinnerWhenRoundTimePasses);
  return named ? named : LastTeamAtLimit();
}

void GameModeEvents::AwardRoundWinner() {
  GameModeTeamRules::AwardRoundWinner();
  // The base class has already awarded the round by now. While results are locked, or when more
  // rounds follow, the match winner is left alone.
  if (m_LockResultsCounting || !IsLastRound()) return;
  // The last round decides the match: more rounds, else the faster last win
  // in whole seconds, else a draw.
  int blueRounds = 0, redRounds = 0;
  // These four locals exist to satisfy the call, and only the returned team is kept. A null winner
  // is later announced by AnnounceResult through GetDrawWinner.
  float blueTime = 0.0f, redTime = 0.0f;
  m_GameWinner = GetWinningTeam(blueRounds, redRounds, blueTime, redTime);
}

void GameModeEvents::FinishGame() {
  // The winner is the last round's, kept as it named it.
  GameModeRounded::FinishGame();
  LogMatchEnd();
}

void GameModeEvents::RestoreRoundInterval() {
  GameModeTeamRules::RestoreRoundInterval();
  // Zero marks that nobody has respawned yet, so GetRespawnTime lets players in at once until
  // RespawnPlayer stamps a new time.
  m_FirstRespawnTime = 0.0f;
}

// Respawns come in waves of m_RespawnInterval. The result is -1 while respawning is blocked and 0
// for an immediate spawn; otherwise it is a wait between zero and the interval, raised when the
// generic mode asks for longer.
float GameModeEvents::GetRespawnTime(INetPlayer* player) const {
  if (IsRespawnBlocked()) return -1.0f;
  // This test has to stay ahead of the clamp below, which would turn the "nobody yet" zero into
  // the round's start time.
  if (m_FirstRespawnTime == 0.0f) return 0.0f;
  const float start = m_fRoundStartTime;
  const float interval = m_RespawnInterval;
  if (m_FirstRespawnTime < start) m_FirstRespawnTime = start;
  // Besides meaning "no waves", this keeps the division below from dividing by zero.
  if (interval <= 0.0f) return 0.0f;
  // With a round start of 125, an interval of 20 and a first respawn at 128, floor(6.25) + 1 gives
  // wave 7, and 140 + 3 - 125 gives 18. A first respawn at 135 would give 25, which is cut to 20.
  const float waves = std::floor(start / interval) + 1.0f;
  float moment = waves * interval + (m_FirstRespawnTime - start) - start;
  if (moment < 0.0f) moment += interval;
  moment = std::min(moment, interval);
  const float earliest = GameMode::GetRespawnTime(player);
  // The generic wait wins when it is longer, with one second added: a wave at 18 against a generic
  // wait of 19 returns 20.
  return moment < earliest ? earliest + 1.0f : moment;
}

void GameModeEvents::RespawnPlayer(INetPlayer* player, int data) {
  // Stamped before the base respawns the player, and only for the first respawn after a reset,
  // since later ones find it non-zero.
  if (m_FirstRespawnTime == 0.0f && IsAuthority()) m_FirstRespawnTime = Now();
  GameModeTeamRules::RespawnPlayer(player, data);
}

// The menu's score is ignored, because this mode is always played over two rounds without a result
// limit.
void GameModeEvents::SetScoreLimitFromMenu(int score) {
  (void)score;
  RoundsLeft = 2;
  nRoundsResultLimit = -1;
}

// ---- skirmish -----------------------------------------------------------------------------------

CRTTIGameScript<GameModeSkirmish> GameModeSkirmish::s_RTTI("GameModeSkirmish", GameModeSkirmish::kClassId,
                                                           &GameModeSkirmish::RegisterFields, &GameModeTeam::s_RTTI);
const CRTTIVoidMethod g_GameModeSkirmishEndRoundVis(
    &GameModeSkirmish::s_RTTI, "EndRoundVisDelayed",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::EndRoundVisDelayed>);
const CRTTIVoidMethod g_GameModeSkirmishSelectTeam(
    &GameModeSkirmish::s_RTTI, "DelayedZeroTeamAndShowSelectTeam",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::DelayedZeroTeamAndShowSelectTeam>);

void GameModeSkirmish::RegisterFields() {
  RTTIFields<GameModeSkirmish> f(s_RTTI);
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  // One loop registers both teams' fields so that their editor settings can't drift apart. Each
  // pair ties a member to the name it is registered under.
  for (auto [member, name] : {std::pair{&GameModeSkirmish::nDeathLimitBLUE, "nDeathLimitBLUE"},
                              std::pair{&GameModeSkirmish::nDeathLimitRED, "nDeathLimitRED"}}) {
    f.Value<CRTTIFieldInt>(member, name, "f:EDIT;e:EDIT;c:GAMEMODE_SKIRMISH;d:max respawns, -1 -> no limit;");
  }
  for (auto [member, name] : {std::pair{&GameModeSkirmish::aOnDeathLimitOutBLUE, "aOnDeathLimitOutBLUE"},
                              std::pair{&GameModeSkirmish::aOnDeathLimitOutRED, "aOnDeathLimitOutRED"}}) {
    f.Pointers<std::vector<GameObject*>, GameObject>(member, GameObject::s_RTTI, name,
                                                     "f:EDIT;e:EXPANDABLE;c:GAMEMODE_SKIRMISH;");
  }
  f.Value<CRTTIFieldFloat>(&GameModeSkirmish::fTimeFromStartRoundToSpawn, "fTimeFromStartRoundToSpawn",
                           "f:EDIT;e:EDIT;c:GAMEMODE_SKIRMISH;d:max respawns, -1 -> no limit;");
  f.Value<CRTTIFieldInt>(&GameModeSkirmish::eWinnerWhenRoundTimePasses, "eWinnerWhenRoundTimePasses",
                         "f:EDIT;e:EDIT;c:GAMEMODE_ROBBERY;d:This team will win the round when time of round will "
                         "pass;");
  f.Value<CRTTIFieldFloat>(&GameModeSkirmish::m_fTimeOfFirstSpawnInRound, "m_fTimeOfFirstSpawnInRound",
                           "f:S_REPLICATE;");
  f.Pointers<std::vector<GameObject*>, GameObject>(&GameModeSkirmish::aWarrningObjects, GameObject::s_RTTI,
                                                   "aWarrningObjects",
                                                   "f:EDIT;e:EXPANDABLE;c:GAMEMODE_ROBBERY;d:Taking of this object "
                                                   "will casuse warning to be raised;");
  team_modes::CompressTeamId(f.Value<CRTTIFieldInt>(&GameModeSkirmish::eWarnTeam, "eWarnTeam",
                                     "f:EDIT;e:EDIT;c:GAMEMODE_ROBBERY;d:Team that will be warn about taking "
                                     "object;"));
  f.String<std::string, &GameModeSkirmish::sWarnMessageOnCarry>(
      "sWarnMessageOnCarry", "f:EDIT;e:EDIT;c:GAMEMODE_ROBBERY;d:Warning message when object carried;");
  f.Value<CRTTIFieldBool>(&GameModeSkirmish::m_bWarrningObjectCarried, "m_bWarrningObjectCarried", "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// The skirmish leaves what is thrown for as long as the generic game does.
GameModeSkirmish::GameModeSkirmish() : GameModeTeamRules(Scoring::kRounds, false) {
  fRoundInterval = static_cast<float>(kSkirmishRoundInterval);
  MoneyForTeamWinningRound = kSkirmishMoneyForRound;
}

// Just brings up the selection screen for the local player. No team is changed here, and without a
// local player nothing happens.
void GameModeSkirmish::DelayedZeroTeamAndShowSelectTeam() {
  if (INetPlayer* local = session::GetLocalPlayer()) ShowSelectScreen(local);
}

void GameModeSkirmish::ResetWorld() {
  GameModeTeamRules::ResetWorld();
  // Zero stands for "nobody has spawned this round", which IsSpawnTimeOver relies on.
  m_fTimeOfFirstSpawnInRound = 0.0f;
  m_DeliveredObject = nullptr;
  // The level put back has every object lying where it was placed.
  m_CarriedWarningObjects.clear();
  m_WarningCarrier = nullptr;
  // The flag is replicated, so only the authority writes it, while the lists and pointers above
  // are local and are cleared on whichever machine resets.
  if (IsAuthority()) m_bWarrningObjectCarried = false;
}

// Two values switch the limit off: a limit of -1, and a first spawn time of 0. With a limit of 30
// and a first spawn at 100, spawning is still open at 130 and over at 130.5.
bool GameModeSkirmish::IsSpawnTimeOver() const {
  return fTimeFromStartRoundToSpawn != -1.0f && m_fTimeOfFirstSpawnInRound != 0.0f &&
         Now() - m_fTimeOfFirstSpawnInRound > fTimeFromStartRoundToSpawn;
}

void GameModeSkirmish::AwardRoundWinner() {
  // This has to precede the base call, so that on a timed-out round with no winner a Pawn no
  // longer counts as carrier when the round is awarded. A carrier of another type is kept, as is
  // one in a round that already has a winner.
  if (RoundTimedOut && !m_cWinner && dynamic_cast<Pawn*>(m_WarningCarrier)) m_WarningCarrier = nullptr;
  GameModeTeamRules::AwardRoundWinner();
}

void GameModeSkirmish::ShowRoundEndScreen() {
  // The round-finished notice is held back while a warning object is being carried. The screen
  // itself is shown either way.
  if (IsAuthority() && !m_bWarrningObjectCarried) {
    SendNoticeToAll(NetMsgRoundFinished());
  }
  GameModeTeamRules::ShowRoundEndScreen();
}

// Only the authority keeps track, and only of objects listed in aWarrningObjects; others are
// ignored.
void GameModeSkirmish::OnWarningObjectTaken(GameObject* object, IGSObject* carrier) {
  if (!IsAuthority() || !object ||
      std::find(aWarrningObjects.begin(), aWarrningObjects.end(), object) == aWarrningObjects.end()) {
    return;
  }
  // An object is held in the list once, however often its taking is reported, so that a single
  // drop removes it entirely.
  if (std::find(m_CarriedWarningObjects.begin(), m_CarriedWarningObjects.end(), object) ==
      m_CarriedWarningObjects.end()) {
    m_CarriedWarningObjects.push_back(object);
  }
  // The latest taker replaces the one before. If one player takes A and another then takes B, the
  // second is the carrier.
  m_WarningCarrier = carrier;
  m_bWarrningObjectCarried = true;
}

// Drops of objects not recorded as carried are ignored and don't touch the drop time.
void GameModeSkirmish::OnWarningObjectDropped(GameObject* object) {
  if (!IsAuthority()) return;
  const auto carried = std::find(m_CarriedWarningObjects.begin(), m_CarriedWarningObjects.end(), object);
  if (carried == m_CarriedWarningObjects.end()) return;
  m_CarriedWarningObjects.erase(carried);
  m_WarningDropTime = Now();
  // The warning ends with the last object. After A and B are taken, dropping A updates the drop
  // time but leaves the flag and the carrier standing until B is dropped too.
  if (m_CarriedWarningObjects.empty()) {
    m_bWarrningObjectCarried = false;
    m_WarningCarrier = nullptr;
  }
}

void GameModeSkirmish::UpdateHud(INetHudGameModePanel* panel) {
  GameModeTeamRules::UpdateHud(panel);
  // The text is rebuilt only when the replicated flag changes, then handed to the panel on each
  // call. The change is noted even with a null panel, so a panel that appears later gets the
  // current text.
  if (m_bWarrningObjectCarried != m_PreviousWarningCarried) {
    m_WarningText = m_bWarrningObjectCarried ? sWarnMessageOnCarry : std::string();
    m_PreviousWarningCarried = m_bWarrningObjectCarried;
  }
  if (panel) panel->SetWarningText(m_WarningText);
}
