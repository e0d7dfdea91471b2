/*
 * Carries out the round and match rules shared by the team modes, then the two that score towards
 * a limit. GameModeTeamRules is told once, by its Scoring argument, whether points or rounds
 * decide, and the tests for the end of a round and of the game consult that choice. When a round
 * runs out without a winner, AwardRoundWinner asks the virtual GetTimedOutWinner for one. The
 * derived modes set their limits in the constructor, finish their setup in InitGameMode and clear
 * their round state in ResetWorld, calling the parent's version first.
 */
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeamModes.h"

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"

namespace {
constexpr float kTeamRespawnTime = 5.0f;
constexpr float kThrownObjectsLife = 10.0f;
constexpr float kEndRoundVisDelay = 2.0f;
constexpr const char* kEnemyScoredSound = "MP_TWInfo_10.ogg";
constexpr const char* kFriendScoredSound = "MP_TWInfo_09.ogg";

}  // namespace

// ---- what the four share ------------------------------------------------------------------------

GameModeTeamRules::GameModeTeamRules(Scoring scoring, bool shortThrownObjectsLife) : m_Scoring(scoring) {
  // Replaces the inherited -1, which means a side has no respawn time.
  fRespawnTimeRED = kTeamRespawnTime;
  fRespawnTimeBLUE = kTeamRespawnTime;
  m_PlayersToStart = 1;
  if (shortThrownObjectsLife) m_TimeToAnihilateThrownObjects = kThrownObjectsLife;
  // These modes end a round on the score line, not on a screen of its own.
  m_ScreenIds[4] = -1;
}

// Changes no team. It only opens the screen, and does nothing on a machine without a local player.
void GameModeTeamRules::DelayedZeroTeamAndShowSelectTeam() {
  if (session::GetLocalPlayer()) ShowSelectScreenForLocalPlayer();
}

// Gives -1 while respawning is blocked and 0 otherwise. The five seconds after a death are not
// added here; they sit in the two per-side fields set by the constructor.
float GameModeTeamRules::GetRespawnTime(INetPlayer* player) const {
  (void)player;
  return IsRespawnBlocked() ? -1.0f : 0.0f;
}

void GameModeTeamRules::ShowRoundEndScreen() {
  // Dropping a call still pending makes a repeated request restart the two seconds instead of
  // queueing a second call. The string must match the name under which each mode registers the
  // method.
  CancelScriptMethod("EndRoundVisDelayed");
  CallScriptMethodIn("EndRoundVisDelayed", kEndRoundVisDelay);
}

void GameModeTeamRules::FinishGame() {
  GameModeTeam::FinishGame();
  // Reads m_GameWinner, so it has to follow the base call that ends the game.
  LogMatchEnd();
}

void GameModeTeamRules::LogMatchEnd() const {
  // The cast gives null both for no winner and for a winner that is not a team, and both are
  // logged as a draw.
  const auto* winner = dynamic_cast<const NetTeam*>(m_GameWinner);
  const char* text = !winner ? "a draw" : winner->IsRed() ? "the red team wins" : "the blue team wins";
  CrashLog("[%s] the match ends: %s\n", GetRTTI()->GetClassNameA(), text);
}

void GameModeTeamRules::SetRoundTimeFromMenu(int seconds) {
  if (!m_NoTimeLimitFromMenu) fRoundInterval = static_cast<float>(seconds);
}

// Reaching the points limit counts as the time running out, which ends the round early. Under
// Scoring::kRounds the first test is false and the inherited clock alone decides.
bool GameModeTeamRules::HasRoundTimePassed() {
  return PointsLimitReached() || GameModeTeam::HasRoundTimePassed();
}

bool GameModeTeamRules::IsGameWinReached() const {
  return m_Scoring == Scoring::kPointsToLimit ? PointsLimitReached() : GameModeTeam::IsGameWinReached();
}

// A winner already set during the round is kept; only a timed-out round without one is given
// GetTimedOutWinner's answer, which may be null. The call then goes straight to GameModeRounded,
// so GameModeTeam's own override does not run.
void GameModeTeamRules::AwardRoundWinner() {
  if (RoundTimedOut && !m_cWinner) m_cWinner = GetTimedOutWinner();
  GameModeRounded::AwardRoundWinner();
}

// In the scoring modes m_nRoundsWon holds points. Later teams overwrite earlier ones whatever
// their counts: with a limit of 1000 and counts of 1010 and 1000, the second team is returned. The
// result is null while results are locked or when the limit is 0 or less.
NetTeam* GameModeTeamRules::LastTeamAtLimit() const {
  if (!ScoreLimitApplies()) return nullptr;
  NetTeam* last = nullptr;
  for (NetTeam* team : GetTeams()) {
    if (team->m_nRoundsWon >= nRoundsResultLimit) last = team;
  }
  return last;
}

NetTeam* GameModeTeamRules::TeamNamed(int teamId) const {
  return teamId == team_modes::kTeamNone ? nullptr : GetTeamById(teamId);
}

// ---- team wanted --------------------------------------------------------------------------------

CRTTIGameScript<GameModeTeamWanted> GameModeTeamWanted::s_RTTI("GameModeTeamWanted", GameModeTeamWanted::kClassId,
                                                               &GameModeTeamWanted::RegisterFields,
                                                               &GameModeTeam::s_RTTI);
// GameModeTeamRules has no RTTI of its own, so its script methods are registered again for each
// concrete mode.
const CRTTIVoidMethod g_GameModeTeamWantedEndRoundVis(
    &GameModeTeamWanted::s_RTTI, "EndRoundVisDelayed",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::EndRoundVisDelayed>);
const CRTTIVoidMethod g_GameModeTeamWantedSelectTeam(
    &GameModeTeamWanted::s_RTTI, "DelayedZeroTeamAndShowSelectTeam",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::DelayedZeroTeamAndShowSelectTeam>);
const CRTTIVoidMethod g_GameModeTeamWantedEnemy(
    &GameModeTeamWanted::s_RTTI, "DelayedScoreAnnoncementEnemy",
    &ScriptMethod<GameModeTeamWanted, &GameModeTeamWanted::DelayedScoreAnnoncementEnemy>);
const CRTTIVoidMethod g_GameModeTeamWantedFriend(
    &GameModeTeamWanted::s_RTTI, "DelayedScoreAnnoncementFriend",
    &ScriptMethod<GameModeTeamWanted, &GameModeTeamWanted::DelayedScoreAnnoncementFriend>);

void GameModeTeamWanted::RegisterFields() {
  RTTIFields<GameModeTeamWanted> f(s_RTTI);
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  f.Value<CRTTIFieldFloat>(&GameModeTeamWanted::m_fTimeOfFirstSpawnInRound, "m_fTimeOfFirstSpawnInRound",
                           "f:S_REPLICATE;");
  f.Pointer<NetPlayer>(&GameModeTeamWanted::m_Wanted, NetPlayer::s_RTTI, "m_Wanted", "f:S_REPLICATE;");
  f.Value<CRTTIFieldFloat>(&GameModeTeamWanted::m_WantedChangeTime, "m_WantedChangeTime", "f:S_REPLICATE;");
  team_modes::CompressTeamId(
      f.Value<CRTTIFieldInt>(&GameModeTeamWanted::m_LastWantedTeam, "m_LastWantedTeam", "f:S_REPLICATE;"));
  f.Pointers<std::vector<GameObject*>, GameObject>(
      &GameModeTeamWanted::m_OnFirstTeamWantedAssigned, GameObject::s_RTTI, "m_OnFirstTeamWantedAssigned",
      "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Called when first team wanted is assigned;");
  f.Value<CRTTIFieldVec3>(&GameModeTeamWanted::m_LastWantedPos, "m_LastWantedPos", "f:S_REPLICATE;")
      .ComponentSteps(100000, 50000, 100000);
}

GameModeTeamWanted::GameModeTeamWanted() : GameModeTeamRules(Scoring::kPointsToLimit) {
  m_ScreenIds[5] = MenuScreenId("MenuNetTeamWantedSummary");
  // Pads to two digits: 9 gives MP_TWInfo_09.ogg and 10 gives MP_TWInfo_10.ogg.
  for (int line = 1; line <= 12; ++line) {
    m_AnnouncerSounds.push_back("MP_TWInfo_" + std::string(line < 10 ? "0" : "") + std::to_string(line) + ".ogg");
  }
  m_AnnouncerSounds.push_back("WUQ2_MultiP_Won_01.ogg");
  m_AnnouncerSounds.push_back("WUQ2_MultiP_Loose_01.ogg");
  nRoundsResultLimit = 1;
  fRoundInterval = 900.0f;
  MoneyForTeamWinningRound = 0.0f;
}

// The draw depends only on the stable seed and m_WorldLoads, so repeated calls give the same side
// until one of them changes. A draw of 0 gives 1 (blue), a draw of 1 gives 2 (red).
int GameModeTeamWanted::DrawWantedTeam() const {
  // Its own stream: the side drawn must not move anything else's draws.
  RandomStream stream(GetStableSeed() + static_cast<uint64_t>(m_WorldLoads));
  return 1 + stream.Int(2);
}

void GameModeTeamWanted::InitGameMode() {
  // Tested before the parent runs, so a repeated call neither resets RoundsLeft nor draws again.
  if (m_Initialised) return;
  GameModeTeamRules::InitGameMode();
  if (IsAuthority()) {
    RoundsLeft = -1;
    m_LastWantedTeam = DrawWantedTeam();
  }
}

void GameModeTeamWanted::ResetWorld() {
  GameModeTeamRules::ResetWorld();
  m_Wanted = nullptr;
  m_WantedChangeTime = 0.0f;
  // StampFirstSpawn writes only while the stamp is 0, so without this the next round would keep
  // the old time.
  m_fTimeOfFirstSpawnInRound = 0.0f;
  m_LastWantedTeam = DrawWantedTeam();
}

void GameModeTeamWanted::StartRoundInProgress() {
  GameModeTeamRules::StartRoundInProgress();
  StopTeamBalanceCheck();
  // Counts the time without a wanted player from the start of play.
  m_WantedChangeTime = Now();
}


void GameModeTeamWanted::GetResourcesUsed(std::vector<std::string>& resources) const {
  GameModeTeamRules::GetResourcesUsed(resources);
  resources.insert(resources.end(), m_AnnouncerSounds.begin(), m_AnnouncerSounds.end());
}

bool GameModeTeamWanted::IsWanted(INetPlayer* player) const {
  // Testing both pointers keeps a null player from matching when nobody is wanted.
  return player && m_Wanted && static_cast<INetPlayer*>(m_Wanted) == player;
}

// Does nothing unless this player is the wanted one, so another player leaving does not restart
// m_WantedChangeTime.
void GameModeTeamWanted::ForgetWanted(const INetPlayer* player) {
  if (!player || !m_Wanted || static_cast<const INetPlayer*>(m_Wanted) != player) return;
  m_Wanted = nullptr;
  m_WantedChangeTime = Now();
}

void GameModeTeamWanted::RemovePlayer(INetPlayer* player) {
  // m_Wanted is a plain pointer, so it is cleared before the parent removes the player it may
  // point to.
  ForgetWanted(player);
  GameModeTeamRules::RemovePlayer(player);
}

bool GameModeTeamWanted::ChangePlayerTeam(INetPlayer* player, int team, bool announce) {
  // Clears the wanted status first, whatever the parent then answers to the change.
  ForgetWanted(player);
  return GameModeTeamRules::ChangePlayerTeam(player, team, announce);
}

void GameModeTeamWanted::DelayedScoreAnnoncementEnemy() { PlaySound2D(kEnemyScoredSound, false, 1.0f, 0.0f, 0.0f, 0); }

void GameModeTeamWanted::DelayedScoreAnnoncementFriend() {
  PlaySound2D(kFriendScoredSound, false, 1.0f, 0.0f, 0.0f, 0);
}

// ---- team deathmatch ----------------------------------------------------------------------------

CRTTIGameScript<GameModeTeamDeathmatch> GameModeTeamDeathmatch::s_RTTI("GameModeTeamDeathmatch",
                                                                       GameModeTeamDeathmatch::kClassId,
                                                                       &GameModeTeamDeathmatch::RegisterFields,
                                                                       &GameModeTeam::s_RTTI);
const CRTTIVoidMethod g_GameModeTeamDeathmatchEndRoundVis(
    &GameModeTeamDeathmatch::s_RTTI, "EndRoundVisDelayed",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::EndRoundVisDelayed>);
const CRTTIVoidMethod g_GameModeTeamDeathmatchSelectTeam(
    &GameModeTeamDeathmatch::s_RTTI, "DelayedZeroTeamAndShowSelectTeam",
    &ScriptMethod<GameModeTeamRules, &GameModeTeamRules::DelayedZeroTeamAndShowSelectTeam>);

void GameModeTeamDeathmatch::RegisterFields() {
  RTTIFields<GameModeTeamDeathmatch> f(s_RTTI);
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  f.Value<CRTTIFieldFloat>(&GameModeTeamDeathmatch::m_fTimeOfFirstSpawnInRound, "m_fTimeOfFirstSpawnInRound",
                           "f:S_REPLICATE;");
  f.Value<CRTTIFieldFloat>(&GameModeTeamDeathmatch::m_WalletForScore, "m_WalletForScore",
                           "f:EDIT;e:EDIT;c:EVENTS;d:Wallet money to add player when delivers flag to own base;");
}

GameModeTeamDeathmatch::GameModeTeamDeathmatch() : GameModeTeamRules(Scoring::kPointsToLimit) {
  nRoundsResultLimit = 1000;
  fRoundInterval = 900.0f;
  MoneyForTeamWinningRound = 0.0f;
}

void GameModeTeamDeathmatch::InitGameMode() {
  if (m_Initialised) return;
  GameModeTeamRules::InitGameMode();
  if (IsAuthority()) RoundsLeft = 1;
}

void GameModeTeamDeathmatch::ResetWorld() {
  GameModeTeamRules::ResetWorld();
  // Back to 0 so that the first spawn of the next round can stamp it again.
  m_fTimeOfFirstSpawnInRound = 0.0f;
}

void GameModeTeamDeathmatch::StartRoundInProgress() {
  GameModeTeamRules::StartRoundInProgress();
  StopTeamBalanceCheck();
}


// A team as competitor is dropped here, in keeping with CreditsTeamForKills returning false. A
// null competitor is not caught by the cast and goes on to the parent.
void GameModeTeamDeathmatch::AddScore(int kind, IGSObject* competitor, float amount) {
  // Scores are the server's, a player's own, and never while results wait.
  if (!IsAuthority() || m_LockResultsCounting || dynamic_cast<NetTeam*>(competitor)) return;
  GameModeTeamRules::AddScore(kind, competitor, amount);
}

void GameModeTeamDeathmatch::GetResourcesUsed(std::vector<std::string>& resources) const {
  GameModeTeamRules::GetResourcesUsed(resources);
  resources.insert(resources.end(), {"wuq_flag_is_mine.wav", "wuq_flag_is_mine.wav", "CTFOwnBaseLost.wav"});
}
