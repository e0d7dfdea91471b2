/*
 * Adds two sides, blue and red, to the round cycle. The server makes the team objects when it is
 * initialised, and they are kept in m_Teams, which lookups, balancing, scoring and winner
 * selection all go through. A player's choice of side and class enters at TakeTeamChoice, which
 * checks it before storing it; spawning, damage, kill credit and death actions then read the
 * stored side. Locked team changes and the switch of sides are decided on the server and reach
 * clients as replicated fields.
 */
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<GameModeTeam> GameModeTeam::s_RTTI("GameModeTeam", GameModeTeam::kClassId, &GameModeTeam::RegisterFields,
                                                   &GameModeRounded::s_RTTI);
const CRTTIVoidMethod g_GameModeTeamCheckTeamBalance(&GameModeTeam::s_RTTI, "CheckTeamBalance",
                                                     &ScriptMethod<GameModeTeam, &GameModeTeam::CheckTeamBalance>);

namespace {
constexpr const char* kSelectTeamLayout = "MenuNetSelectTeam.xui";
constexpr const char* kLevelFinishedLayout = "MenuNetLevelFinished.xui";
// These numbers are the ids the teams are initialised with, and also the sides carried by spawn
// points and by a player's packed choice. 0 means no side.
constexpr int kBlue = 1;
constexpr int kRed = 2;
// The notices of a player's team and the score kind of a team's bonus.
constexpr int kNoticeTeamAssigned = 12;
constexpr int kNoticeTeamChanged = 13;
constexpr int kScoreTeamBonus = 8;
// A ranked round closes team changes this long after it started.
constexpr float kTeamChangeWindow = 10.0f;
constexpr float kBalanceCheckDelay = 0.5f;
constexpr float kRankedStartBalancingWait = 1.5f;

// Rounds halves upwards: 12.4 gives 12 and 12.5 gives 13.
int RoundedSeconds(float seconds) { return static_cast<int>(std::floor(seconds + 0.5f)); }

std::wstring TeamValueText(const char* colour, int value) {
  // The colour is widened one character at a time, which suits plain ASCII names only.
  return L"<font color=\"" + std::wstring(colour, colour + std::char_traits<char>::length(colour)) + L"\">" +
         std::to_wstring(value) + L" </font>";
}
}  // namespace

void GameModeTeam::RegisterFields() {
  RTTIFields<GameModeTeam> f(s_RTTI);
  for (auto [member, name] : {std::pair{&GameModeTeam::aOnPlayerKilledBLUE, "aOnPlayerKilledBLUE"},
                              std::pair{&GameModeTeam::aOnPlayerKilledRED, "aOnPlayerKilledRED"},
                              std::pair{&GameModeTeam::aOnPlayerSuicideBLUE, "aOnPlayerSuicideBLUE"},
                              std::pair{&GameModeTeam::aOnPlayerSuicideRED, "aOnPlayerSuicideRED"}}) {
    f.Pointers<std::vector<GameObject*>, GameObject>(member, GameObject::s_RTTI, name,
                                                     "f:EDIT;e:EXPANDABLE;c:GAMEMODE_TEAM;");
  }
  for (auto [member, name] : {std::pair{&GameModeTeam::fRespawnTimeRED, "fRespawnTimeRED"},
                              std::pair{&GameModeTeam::fRespawnTimeBLUE, "fRespawnTimeBLUE"}}) {
    f.Value<CRTTIFieldFloat>(member, name,
                             "f:EDIT;e:EDIT;d:time that has to pass after player death to spawn, -1 -> no "
                             "limit;c:GAMEMODE_TEAM;");
  }
  f.Value<CRTTIFieldBool>(&GameModeTeam::m_TeamBalance, "m_TeamBalance",
                          "f:EDIT;e:CHECKBOX;d:Enables/disables team balance;c:GAMEMODE_TEAM;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldFloat>(&GameModeTeam::m_TeamBalanceTimeFromStartRound, "m_TeamBalanceTimeFromStartRound",
                           "f:EDIT;e:EDIT;d:time from start round to force team balance, -1 -> team balance "
                           "disabled;c:GAMEMODE_TEAM;");
  // Replicated because clients cannot work the lock out themselves: CanChangeTeam computes it on
  // the server and merely reads it on a client.
  f.Value<CRTTIFieldBool>(&GameModeTeam::bLockChangingTeam, "bLockChangingTeam", "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldInt>(&GameModeTeam::eScoreToDisplay, "eScoreToDisplay",
                         "f:EDIT;c:GAMEMODE_TEAM;d:Tells which value to display as score on HUD, team score or won "
                         "rounds;");
  f.Value<CRTTIFieldInt>(&GameModeTeam::m_SwitchingTeamsState, "m_SwitchingTeamsState", "f:S_REPLICATE;")
      .Compress<int>(1, 0, 2, 0, "int");
  f.Interface(IGameMode::s_RTTI);
  s_RTTI.SetFlags(0x10);
}

GameModeTeam::GameModeTeam() {
  m_Teams.reserve(128);
  // The team modes pick sides, with the class, on their own screen, and end
  // a level on the level-finished dialog.
  m_ScreenIds[0] = -1;
  // Without a main menu module that offers this interface the selection screen id stays -1, and
  // RefreshTeamSelection then does nothing.
  if (const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule)) {
    m_ScreenIds[0] = menus->GetMenuScreenId(kSelectTeamLayout);
    m_ScreenIds[6] = menus->GetMenuScreenId(kLevelFinishedLayout);
  }
  // The score table lists the sides, a player waiting to play again holds
  // on it, and the match ends on the level summary.
  m_ScreenIds[1] = MenuScreenId("MenuNetRoundResults");
  m_ScreenIds[3] = MenuScreenId("MenuNetRoundHold");
  m_ScreenIds[5] = MenuScreenId("MenuNetLevelSummary");
}

void GameModeTeam::OnDestroy() {
  // The list holds plain pointers to level objects, so it is emptied before the base class tears
  // down.
  m_Teams.clear();
  GameModeRounded::OnDestroy();
}

// ---- the teams ----------------------------------------------------------------------------------

void GameModeTeam::RegisterTeam(IGSObject* team) {
  if (auto* typed = dynamic_cast<NetTeam*>(team)) m_Teams.push_back(typed);
}

// Looks up by side number, 1 or 2. A team also has an object id, which players refer to, and a net
// id, which notices carry; the three must not be mixed. Callers have to handle null, since a team
// may not be registered yet.
NetTeam* GameModeTeam::GetTeamById(int teamId) const {
  for (NetTeam* team : m_Teams) {
    if (team->GetTeamId() == teamId) return team;
  }
  return nullptr;
}

NetTeam* GameModeTeam::GetTeamByNetId(int netId) const {
  for (NetTeam* team : m_Teams) {
    if (team->GetNetID() == netId) return team;
  }
  return nullptr;
}

void GameModeTeam::CreateTeams() {
  ILevel* level = dynamic_cast<ILevel*>(GetLevel());
  if (!level) return;
  const int numbers[] = {kRed, kBlue};
  for (int number : numbers) {
    // A networked object is tried first, with a plain level object as the fallback. Init gives the
    // team its side number; the entry in m_Teams comes from RegisterTeam, not from here.
    IGSObject* made = level->CreateObjectNet(&NetTeam::s_RTTI, 0, nullptr);
    if (!made) made = level->CreateObject(&NetTeam::s_RTTI, true, nullptr);
    if (auto* team = dynamic_cast<NetTeam*>(made)) team->Init(number);
  }
}

void GameModeTeam::OnCreate() {
  GameModeRounded::OnCreate();
  // A ranked game overrides the level's own balance setting.
  if (m_Ranked) m_TeamBalance = true;
}

bool GameModeTeam::InitServer() {
  const bool result = GameModeRounded::InitServer();
  // The teams are made whatever the base class returned, and its result is passed on unchanged.
  CreateTeams();
  return result;
}

ITeamPoints* GameModeTeam::FindTeam(int team) const { return GetTeamById(team); }

void GameModeTeam::AddTeamPoints(int team, float points) {
  if (!IsAuthority()) return;
  // The amount is cut to a whole number: 1.9 adds 1 and 0.5 adds nothing. An unknown side is
  // ignored.
  if (NetTeam* found = GetTeamById(team)) found->m_Points += static_cast<int>(points);
}

void GameModeTeam::ResetWorld() {
  GameModeRounded::ResetWorld();
  for (NetTeam* team : m_Teams) team->OnWorldReset();
}

// ---- changing sides and balance ----------------------------------------------------------------

int GameModeTeam::TeamIdOf(const INetPlayer* player) const {
  if (!player) return 0;
  for (NetTeam* team : m_Teams) {
    // The player's team id is matched against the team's object id, but the answer is the side
    // number. 0 means the player has no registered team.
    if (team->GetID() == player->GetTeamId()) return team->GetTeamId();
  }
  return 0;
}

bool GameModeTeam::ChangePlayerTeam(INetPlayer* player, int team, bool announce) {
  (void)team, (void)announce;
  // Moves nobody by itself: it only answers whether a change may go ahead, which is so on the
  // server for a non-null player. TakeTeamChoice stores the new side once it gets a yes.
  return IsAuthority() && player;
}

bool GameModeTeam::CanSelectTeam(INetPlayer* player, int team) const {
  (void)team;
  if (!player) return false;
  // Picking is closed only while a ranked start is under way with balancing on; otherwise a player
  // could undo the balance as it is being made.
  return !(m_Ranked && m_TeamBalance && IsRankedStartInProgress());
}

bool GameModeTeam::OnTeamChangeRequested(INetPlayer* player, int team) { return ChangePlayerTeam(player, team, false); }

void GameModeTeam::RefreshTeamSelection(bool onlyIfPrepared) {
  const auto* menus = dynamic_cast<const IMainMenuScreenHost*>(g_GameMenuModules.mainMenuModule);
  auto* screen = menus && m_ScreenIds[0] >= 0
                     ? dynamic_cast<ITeamSelectionScreen*>(menus->GetMenuScreen(m_ScreenIds[0], false))
                     : nullptr;
  // With onlyIfPrepared set, a screen that has not yet prepared its selection is left alone.
  if (!screen || (onlyIfPrepared && !screen->IsSelectionPrepared())) return;
  screen->RefreshSelection();
}

void GameModeTeam::StartRankedGamePre() {
  GameModeRounded::StartRankedGamePre();
  RefreshTeamSelection(true);
}

void GameModeTeam::ResetCompetitors() {
  if (!IsAuthority()) return;
  for (NetTeam* team : m_Teams) team->ResetSession();
}

float GameModeTeam::GetTeamBalancingDelay() {
  if (!IsAuthority()) return -1.0f;
  // Any check still pending is dropped first, so repeated calls leave one scheduled. It runs after
  // 0.5 seconds, inside the 1.5 seconds the caller is told to wait. Clients schedule nothing and
  // get -1.
  StopTeamBalanceCheck();
  CallScriptMethodIn("CheckTeamBalance", kBalanceCheckDelay);
  return kRankedStartBalancingWait;
}

bool GameModeTeam::CanChangeTeam() {
  // A client answers from the last replicated flag. On the server the call has a side effect: it
  // works the lock out again and stores it for replication.
  if (!IsAuthority()) return !bLockChangingTeam;
  bool locked = false;
  if (engine::Network().Host().IsRankedGame() && !m_LockResultsCounting) {
    // With a start time of 100 the sides may change up to 110 and are locked after that. A start
    // time of 0 means none is set, and one still in the future gives a negative difference, so
    // both leave changes open.
    if (IsRoundInProgress()) locked = m_fRoundStartTime != 0.0f && Now() - m_fRoundStartTime > kTeamChangeWindow;
    // Once the rounds are running out or a team has its wins, a change could only put a player on
    // the winning side.
    if (IsRoundPost()) locked = RoundsLeft == 1 || HasReachedRoundLimit();
  }
  bLockChangingTeam = locked;
  return !locked;
}

bool GameModeTeam::IsTeamBalanced() const {
  // False on a client says nothing about the teams; only the server's answer counts. Switched-off
  // balancing is reported as balanced, so that CheckTeamBalance leaves the teams alone.
  if (!IsAuthority()) return false;
  if (!m_TeamBalance) return true;
  NetTeam* blue = GetTeamById(kBlue);
  NetTeam* red = GetTeamById(kRed);
  if (!blue || !red) return false;
  // A difference of one is accepted, as an odd number of players cannot be split evenly: 5 against
  // 4 is balanced, 5 against 3 is not.
  return std::abs(blue->GetMemberCount() - red->GetMemberCount()) < 2;
}

void GameModeTeam::BalanceTeams() {
  NetTeam* blue = GetTeamById(kBlue);
  NetTeam* red = GetTeamById(kRed);
  if (!blue || !red) return;
  const int a = blue->GetMemberCount();
  const int b = red->GetMemberCount();
  NetTeam* from = a - b >= 2 ? blue : b - a >= 2 ? red : nullptr;
  if (!from) return;
  // Half the difference, rounded down, evens the sides without tipping them the other way. 7
  // against 3 moves two players and gives 5 against 5; 6 against 3 moves one and gives 5 against
  // 4.
  const int moves = std::abs(a - b) / 2;
  const int destination = from == blue ? kRed : kBlue;
  std::vector<INetPlayer*> members;
  // The members are copied out first, so a move that alters the team's own list cannot disturb the
  // loop.
  from->GetMembers(members);
  for (int i = 0; i < moves && i < static_cast<int>(members.size()); ++i) {
    if (members[i]) ChangePlayerTeam(members[i], destination, true);
  }
}

void GameModeTeam::CheckTeamBalance() {
  // Cancels a scheduled call too, so a direct call is not followed by a second check.
  CancelScriptMethod("CheckTeamBalance");
  if (!IsAuthority() || !m_TeamBalance || IsTeamBalanced()) return;
  if (auto notice = MakeNotice(game_mode::kNoticeGameText)) {
    notice->SetTexts(L"&NetMsg_TeamBalancing&", std::wstring());
    AnnounceNotice(*notice);
  }
  BalanceTeams();
}

void GameModeTeam::StopTeamBalanceCheck() { CancelScriptMethod("CheckTeamBalance"); }

// ---- winners ------------------------------------------------------------------------------------

NetTeam* GameModeTeam::GetWinningTeam(int& blueRounds, int& redRounds, float& blueTime, float& redTime) const {
  NetTeam* blue = GetTeamById(kBlue);
  NetTeam* red = GetTeamById(kRed);
  blueRounds = blue ? blue->m_nRoundsWon : 0;
  redRounds = red ? red->m_nRoundsWon : 0;
  // Both times stay -1 unless the times decide the winner, which tells a caller whether to show
  // them.
  blueTime = -1.0f;
  redTime = -1.0f;
  if (blueRounds != redRounds) return blueRounds > redRounds ? blue : red;
  const int blueSeconds = blue ? RoundedSeconds(blue->m_LastRoundWonTime) : -1;
  const int redSeconds = red ? RoundedSeconds(red->m_LastRoundWonTime) : -1;
  // Times break a tie in rounds only if both teams have one of at least a second after rounding.
  // Equal whole seconds remain a draw, and null is returned.
  if (blueSeconds <= 0 || redSeconds <= 0 || blueSeconds == redSeconds) return nullptr;
  blueTime = static_cast<float>(blueSeconds);
  redTime = static_cast<float>(redSeconds);
  // The shorter time wins. 41.4 against 42.4 compares as 41 and 42, so the first team wins; 41.6
  // against 42.4 is 42 on both sides and a draw.
  return blueSeconds < redSeconds ? blue : red;
}

bool GameModeTeam::HasReachedRoundLimit() const {
  // A limit of -1 means the number of wins never ends the game.
  if (nRoundsResultLimit == -1 || m_LockResultsCounting || m_Teams.empty()) return false;
  for (NetTeam* team : m_Teams) {
    if (team->m_nRoundsWon >= nRoundsResultLimit) return true;
  }
  return false;
}

void GameModeTeam::AwardRoundWinner() {
  if (!m_LockResultsCounting && nRoundsResultLimit >= 0) {
    for (NetTeam* team : m_Teams) {
      // Done before the base class awards the round, so a team that has reached the limit replaces
      // the round's winner. If several have reached it, the last in the list stays.
      if (team->m_nRoundsWon >= nRoundsResultLimit) m_cWinner = team;
    }
  }
  GameModeRounded::AwardRoundWinner();
}

void GameModeTeam::FinishGame() {
  if (IsAuthority() && !m_LockResultsCounting) {
    m_GameWinner = nullptr;
    // Starting below zero lets a team without a won round be picked as well.
    int best = -1;
    bool allEqual = true;
    for (NetTeam* team : m_Teams) {
      if (team->m_nRoundsWon != m_Teams.front()->m_nRoundsWon) allEqual = false;
      // A strict comparison keeps the earlier team when two are level at the top.
      if (team->m_nRoundsWon > best) {
        best = team->m_nRoundsWon;
        m_GameWinner = team;
      }
    }
    // Equal wins for all teams mean a draw: 3 and 3 leave no winner, 3 and 5 keep the second team.
    // A lone team is always equal to itself, so it is excluded and keeps its win.
    if (allEqual && m_Teams.size() > 1) m_GameWinner = nullptr;
  }
  GameModeRounded::FinishGame();
}

IGSObject* GameModeTeam::GetDrawWinner() const {
  int blueRounds = 0, redRounds = 0;
  float blueTime = 0.0f, redTime = 0.0f;
  // Only the team matters here; the counts and times are dropped. Null means that the times did
  // not separate the sides either.
  return GetWinningTeam(blueRounds, redRounds, blueTime, redTime);
}

bool GameModeTeam::CanPlayerRespawn(INetPlayer* player) const {
  return !IsRespawnBlocked() && GameModeRounded::CanPlayerRespawn(player);
}

void GameModeTeam::AnnounceTeamAssignment(INetPlayer* player, bool changed) {
  if (!IsAuthority() || !player) return;
  auto notice = MakeNotice(changed ? kNoticeTeamChanged : kNoticeTeamAssigned);
  if (!notice) return;
  const auto* object = dynamic_cast<const IGSObject*>(player);
  NetTeam* team = GetTeamById(TeamIdOf(player));
  // -1 fills the place of a player object or team that was not found, and of the second player,
  // whom this notice does not have.
  notice->SetPlayers(object ? object->GetNetID() : -1, -1, team ? team->GetNetID() : -1);
  AnnounceNotice(*notice);
}

void GameModeTeam::AwardTeamBonus(int team, float amount) {
  if (!IsAuthority()) return;
  // Goes through AddScore under its own score kind instead of raising the team's points directly.
  if (NetTeam* found = GetTeamById(team)) AddScore(kScoreTeamBonus, found, amount);
}

// ---- the switch of sides -----------------------------------------------------------------------

void GameModeTeam::SetSwitchingTeamsState(int state) {
  if (!IsAuthority() || state == m_SwitchingTeamsState) return;
  m_SwitchingTeamsState = state;
  ApplySwitchingTeamsState(state);
}

void GameModeTeam::ApplySwitchingTeamsState(int state) {
  // Reached from the server's setter and again after each replication resolve. Remembering the
  // last state applied keeps the sound from playing again when some other field was updated.
  if (state == m_AppliedSwitchingState) return;
  m_AppliedSwitchingState = state;
  // State 1 only changes the text on screen; the switch itself takes effect at 2.
  if (state == 2) {
    m_TeamsSwitched = true;
    PlaySound2D("MP_FEinfo_04.ogg", false, 1.0f, 0.0f, 0.0f, 0);
  }
}

std::string GameModeTeam::GetSwitchingTeamsText() const {
  if (m_SwitchingTeamsState == 1) return "&NET_REVENGE_MATCH_TEAMS_SWITCHING_$&";
  if (m_SwitchingTeamsState == 2) return "&NET_REVENGE_MATCH_TEAMS_SWITCHED_$&";
  return std::string();
}

void GameModeTeam::OnReplicateResolve() {
  GameModeRounded::OnReplicateResolve();
  // Runs after the base class has resolved, and is how a client comes to act on a state the server
  // set.
  ApplySwitchingTeamsState(m_SwitchingTeamsState);
}

// ---- the HUD's texts ----------------------------------------------------------------------------

std::wstring GameModeTeam::GetScoreText() const {
  const NetTeam* blue = GetTeamById(kBlue);
  const NetTeam* red = GetTeamById(kRed);
  const auto value = [this](const NetTeam* team) {
    // A team that does not exist yet shows as 0.
    if (!team) return 0;
    return eScoreToDisplay == TEAM_SCORE ? team->m_Points : team->m_nRoundsWon;
  };
  const int blueValue = value(blue);
  const int redValue = value(red);
  std::wstring blueText = TeamValueText("blue", blueValue);
  std::wstring redText = TeamValueText("red", redValue);
  // Only a side strictly ahead is set in bold: at 3 against 1 blue stands out, at 2 against 2
  // neither does.
  if (blueValue > redValue) blueText = L"<b>" + blueText + L"</b>";
  if (redValue > blueValue) redText = L"<b>" + redText + L"</b>";
  return L"<outline>" + blueText + L": " + redText + L"</outline>";
}

void GameModeTeam::UpdateHudScore(INetHudGameModePanel* panel) {
  if (panel) panel->SetPointsText(GetScoreText());
}

void GameModeTeam::GetStatusText(std::wstring& text) const {
  const auto* winner = dynamic_cast<const NetTeam*>(m_cWinner);
  // A winner that is not a team, or a finished game, falls through to the base class's text.
  if (m_State != game_mode::kFinished && winner) {
    text = TranslateKeyWide("&MP_the_winners_are&") + L" " +
           TranslateKeyWide(winner->IsRed() ? "&TeamRed&" : "&TeamBlue&");
    return;
  }
  GameModeRounded::GetStatusText(text);
}

// ---- the players' pawns -------------------------------------------------------------------------

namespace {
int ChosenTeamOf(const INetPlayer* player) {
  const auto* netPlayer = dynamic_cast<const NetPlayer*>(player);
  // 0 covers a null player, one of another class and one who has not chosen yet.
  return netPlayer ? netPlayer->GetChosenTeam() : 0;
}
}  // namespace

bool GameModeTeam::IsDamageAllowed(const IGSObject* victimPlayer, const IGSObject* attackerPlayer) const {
  // Damage without a player on both ends, and damage a player does to himself, is allowed whatever
  // the friendly fire setting.
  if (m_FriendlyFire || !victimPlayer || !attackerPlayer || victimPlayer == attackerPlayer) return true;
  const int side = ChosenTeamOf(dynamic_cast<const INetPlayer*>(victimPlayer));
  // A victim without a side has no teammates, so anyone may hurt him.
  return side == 0 || side != ChosenTeamOf(dynamic_cast<const INetPlayer*>(attackerPlayer));
}

bool GameModeTeam::HearsTeamLine(const INetPlayer* listener, const INetPlayer* speaker) const {
  // Two players who have not chosen a side share side 0 and so hear each other.
  return listener && speaker && (listener == speaker || ChosenTeamOf(listener) == ChosenTeamOf(speaker));
}

bool GameModeTeam::AcceptSpawnPoint(INetPlayer* player, IGSObject* point) const {
  if (!GameModeRounded::AcceptSpawnPoint(player, point)) return false;
  const auto* spawn = dynamic_cast<const ISpawnPoint*>(point);
  // A point that names no side, or is no spawn point by interface, counts as 0 and is open to
  // both.
  const int side = spawn ? spawn->GetTeam() : 0;
  return side == 0 || side == ChosenTeamOf(player);
}

float GameModeTeam::GetRespawnDelay(const INetPlayer* player) const {
  // A player without a side gets blue's time. A negative setting such as -1 ends up as no delay.
  const float delay = ChosenTeamOf(player) == kRed ? fRespawnTimeRED : fRespawnTimeBLUE;
  return std::max(delay, 0.0f);
}

void GameModeTeam::CreditKill(INetPlayer* killer, INetPlayer* victim) {
  const int killerTeam = ChosenTeamOf(killer);
  // Suicides, team kills and kills by a player without a side earn nothing. A victim without a
  // side still counts, since 0 differs from the killer's side.
  if (!killer || killer == victim || killerTeam == 0 || killerTeam == ChosenTeamOf(victim)) return;
  GameModeRounded::CreditKill(killer, victim);
  // The player's own point is given either way; whether the team gains one too depends on the
  // mode.
  if (CreditsTeamForKills()) AddTeamPoints(killerTeam, 1.0f);
}

void GameModeTeam::AnnouncePlayerDied(int victimId, int killerId, const std::wstring& icon, bool flag, int count1,
                                      int count2) {
  // Players are looked up on the server only. Elsewhere both stay null, so the call goes straight
  // to the base class.
  INetPlayer* victim = IsAuthority() ? FindPlayerInterface(victimId) : nullptr;
  INetPlayer* killer = IsAuthority() ? FindPlayerInterface(killerId) : nullptr;
  // Only a kill within one side is a team kill: a kill of the other side
  // told as one would blame every fair kill of the game.
  const int side = ChosenTeamOf(victim);
  if (victim && killer && victim != killer && side != 0 && side == ChosenTeamOf(killer)) {
    AnnounceTeamKill(victim, killer, icon, flag);
    return;
  }
  GameModeRounded::AnnouncePlayerDied(victimId, killerId, icon, flag, count1, count2);
}

void GameModeTeam::AnnounceTeamKill(INetPlayer* victim, INetPlayer* killer, const std::wstring& icon, bool flag) {
  if (!IsAuthority()) return;
  AnnounceNotice(NetMsgPlayerDiedTeamKill(dynamic_cast<IGSObject*>(victim), dynamic_cast<IGSObject*>(killer), icon, flag));
}

void GameModeTeam::RunDeathActions(INetPlayer* victim, bool suicide) {
  const int side = ChosenTeamOf(victim);
  // The base class's common lists are not run here, so the death of a player without a side
  // triggers no actions at all.
  if (side != kRed && side != kBlue) return;
  const bool red = side == kRed;
  if (suicide) {
    RunActions(red ? aOnPlayerSuicideRED : aOnPlayerSuicideBLUE);
  } else {
    RunActions(red ? aOnPlayerKilledRED : aOnPlayerKilledBLUE);
  }
}

// ---- the side and class a player chose -----------------------------------------------------------

int GameModeTeam::GetTeamObjectId(int team) const {
  // Gives the team's object id, the kind TeamIdOf compares with, and not its side number. Anything
  // but the two sides gives -1.
  const NetTeam* found = team == kBlue || team == kRed ? GetTeamById(team) : nullptr;
  return found ? found->GetID() : -1;
}

// What a client sends is outside input: a side that is no team of this game,
// a class past the table or a change of sides while they are locked is
// refused, and the player keeps the side the server gave it.
bool GameModeTeam::TakeTeamChoice(INetPlayer* player, int packed) {
  auto* netPlayer = dynamic_cast<NetPlayer*>(player);
  if (!IsAuthority() || !netPlayer) return false;
  // Bits 4 and 5 hold the side and the lowest four the class. 0x25 therefore means side 2, red,
  // and class 5.
  const int team = (packed >> 4) & 3;
  const int classNumber = packed & 15;
  const int before = netPlayer->GetChosenTeam();
  const char* refusal = nullptr;
  // The whole value is checked as well as its parts, because the masks drop higher bits: 0x65
  // would otherwise pass for 0x25.
  if (packed < 0 || packed > 0x3F || (team != kBlue && team != kRed) || classNumber > 12) {
    refusal = "no such side or class";
  } else if (!GetTeamById(team)) {
    refusal = "the game has no such team";
  } else if (!CanSelectTeam(player, team)) {
    refusal = "sides cannot be picked while the ranked game balances its teams";
  } else if (before != 0 && before != team && !CanChangeTeam()) {
    // Concerns only a player who already has a side and asks for the other one. A first pick, or a
    // new class on the same side, goes through even while changes are locked.
    refusal = "sides cannot change now";
  } else if (!OnTeamChangeRequested(player, team)) {
    // The mode is asked last, so it never acts on a choice that an earlier check has refused.
    refusal = "the mode keeps the player's side";
  }
  const std::string nick = ScriptWideToAnsi(player->GetNick());
  if (refusal) {
    CrashLog("[GameModeTeam] %s asked for choice %d: refused, %s\n", nick.c_str(), packed, refusal);
    return false;
  }
  // The old side was read into before at the top, so the comparison below still works once the new
  // choice is stored.
  netPlayer->SetTeamChoice(packed);
  CrashLog("[GameModeTeam] %s plays for the %s team as class %d\n", nick.c_str(), team == kRed ? "red" : "blue",
           classNumber);
  // A change of class alone sends no notice and leaves the player's pawn in play.
  if (before != team) {
    // A player who had no side before is told that he was assigned one, not that he changed.
    AnnounceTeamAssignment(player, before != 0);
    // A pawn of the old side stands in the wrong base: the player comes back
    // on his new side.
    ReleasePlayerPawn(player);
  }
  return true;
}
