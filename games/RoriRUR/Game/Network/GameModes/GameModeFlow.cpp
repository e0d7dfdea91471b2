// The game's states: the pre-game interval, the running game with its time
// limit, the finish, the post-game interval and the change of level; the
// start of a ranked game; the time warnings and the match log.
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/fs_file.h"

namespace {
// Ranked lobbies wait this long for players before warning, then ending.
constexpr float kRankedTerminateWarning = 1800.0f;
// Ten seconds past the warning threshold, which is how long the termination warning stands before
// CheckRankedStart ends the game.
constexpr float kRankedTerminate = 1810.0f;
constexpr float kArbitrationWindow = 10.0f;
constexpr float kLocalArbitrationRetry = 5.0f;
// The longest wait for players to report a started session. HasSessionStartPassed moves on without
// the stragglers after that.
constexpr float kSessionStartWait = 10.0f;
constexpr float kLevelChangeDelay = 5.0f;

// Each byte becomes one wide character with no decoding, so this suits ASCII map names only.
std::wstring FlowWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
}  // namespace

// The end of a game is one-way. From kPost only kFinished is accepted, and from kFinished nothing
// is, so a delayed StartGame that fires after the finish can't bring the game back. Refused
// changes are dropped without a report.
void GameMode::SetState(int state) {
  if (state != game_mode::kFinished && (m_State == game_mode::kPost || m_State == game_mode::kFinished)) return;
  if (state == game_mode::kFinished && m_State == game_mode::kFinished) return;
  m_State = state;
}

void GameMode::UpdateGame(double time, float delta) {
  ILevel* level = GetLevel();
  engine::Profiler().PublishValue("GameMode::LevelTime", level ? level->GetLevelTime() : time);
  engine::Profiler().PublishValue("GameMode::GameTime", engine::Tools().GetTime());
  CNetSession& net = engine::Network();
  // While the host has no game running, only the two profiler values above are published; no timer
  // or state moves.
  if (!net.Host().IsGameRunning()) return;
  INetPlayer* local = session::GetLocalPlayer();
  if (local && (!m_LevelModule || m_LevelModule->AcceptsLocalPlayer())) UpdateLocalPlayer(local);
  UpdateCountdownSounds();
  if (IsAuthority()) {
    if (m_Observer) m_Observer->ObserveFrame(time, delta);
    UpdateServerState();
    if (m_Ranked) CheckRankedStart();
    // The authority drives the states itself and leaves here. The other machines go on to follow
    // the state they have been given.
    return;
  }
  UpdateClientState();
  UpdatePlayers();
}

// Polled each frame. A ranked game passes from kRankedArbitration to kRankedSession and on to team
// balancing, which is left by the delayed StartGame and not from here. The running game has no
// case either: its time limit is tested in CheckTimeLimit.
void GameMode::UpdateServerState() {
  switch (m_State) {
    case game_mode::kPre:
      if (HasPreIntervalPassed()) StartGame();
      return;
    case game_mode::kPost:
      if (HasPostIntervalPassed()) EndGame();
      return;
    case game_mode::kRankedArbitration:
      if (HasArbitrationPassed()) BeginRankedSession();
      return;
    case game_mode::kRankedSession:
      if (HasSessionStartPassed()) BeginTeamBalancing();
      return;
    default:
      return;
  }
}

// Runs the same transition methods as the server, once for each change of m_State. That works
// because the SetState calls inside them are guarded by IsServerSide, so a client carries out the
// effects without choosing the state.
void GameMode::UpdateClientState() {
  if (m_State == game_mode::kUndefined || m_State == m_LastAppliedState) return;
  switch (m_State) {
    case game_mode::kInProgress:
      StartGame();
      break;
    case game_mode::kPost:
      FinishGame();
      break;
    case game_mode::kFinished:
      EndGame();
      break;
    case game_mode::kRankedArbitration:
      StartRankedGamePre();
      break;
    case game_mode::kRankedSession:
      BeginRankedSession();
      break;
    default:
      break;
  }
  // States without a case are recorded as well, so that coming back to an earlier state counts as
  // a change.
  m_LastAppliedState = m_State;
}

void GameMode::UpdatePlayers() {
  const std::vector<INetPlayer*> players = session::GetPlayerList();
  for (INetPlayer* player : players) player->ClientUpdate();
}

// A timer of 0 means "not started", so the first call only starts it. With an interval of 15 and a
// first call at 40, the result is true once the clock is past 55, and the timer is then reset for
// its next use.
bool GameMode::HasPreIntervalPassed() {
  if (m_PreGameTimer == 0.0f) m_PreGameTimer = Now();
  if (Now() - m_PreGameTimer <= m_GamePreInterval) return false;
  m_PreGameTimer = 0.0f;
  return true;
}

bool GameMode::HasPostIntervalPassed() {
  // Works like the pre-game timer: the interval is counted from the first poll in kPost, not from
  // the call to FinishGame.
  if (m_PostGameTimer == 0.0f) m_PostGameTimer = Now();
  if (Now() - m_PostGameTimer <= m_GamePostInterval) return false;
  m_PostGameTimer = 0.0f;
  return true;
}

void GameMode::StartGame() {
  // A negative length means "not measured yet". CheckTimeLimit and FinishGame fill it in only
  // while it is negative, so the first measurement stands.
  m_GameLength = -1.0f;
  if (IsAuthority()) m_GameStartTime = Now();
  if (IsServerSide()) SetState(game_mode::kInProgress);
  OnGameStarted();
}

void GameMode::OnGameStarted() {
  // m_RankedGameStartTime is set by HasArbitrationPassed, so a game that never went through
  // arbitration shows no notice. It is shown locally, since clients get here through their own
  // StartGame.
  if (!engine::Network().Host().IsRankedGame() || m_RankedGameStartTime <= 0.0f) return;
  if (auto notice = MakeNotice(game_mode::kNoticeGameText)) {
    notice->SetTexts(L"&X_NetMsg_RankedMatchStarted&", std::wstring());
    ShowNotice(*notice);
  }
}

bool GameMode::CheckTimeLimit() {
  // An interval of -1 means no time limit, and locked results suspend the check.
  if (m_GameInterval == -1.0f || m_LockResultsCounting) return false;
  if (IsAuthority() && m_GameStartTime <= 0.0f) m_GameStartTime = Now();
  const float elapsed = Now() - m_GameStartTime;
  // With a start at 100 and an interval of 600, the limit isn't reached at 700 but is at 700.5,
  // which records a length of 600.5.
  if (elapsed <= m_GameInterval) return false;
  // The length must be taken before the start time is cleared below. Otherwise FinishGame would
  // measure from zero and get the whole clock as the length.
  if (m_GameLength < 0.0f) m_GameLength = elapsed;
  m_GameStartTime = 0.0f;
  return true;
}

void GameMode::FinishGame() {
  m_GameFinished = true;
  if (m_GameLength < 0.0f) m_GameLength = Now() - m_GameStartTime;
  // With results locked, the game is marked finished and its length kept, but it neither enters
  // kPost nor announces a winner.
  if (m_LockResultsCounting) return;
  if (IsServerSide()) SetState(game_mode::kPost);
  AnnounceResult();
}

void GameMode::AnnounceResult() {
  if (IsServerSide()) {
    if (auto notice = MakeNotice(game_mode::kNoticeGameFinished)) {
      // The winner may be a player or a team. A player's id goes in the first slot, and a team's
      // or the draw object's in the third, with -1 for an empty slot.
      auto* winnerPlayer = dynamic_cast<INetPlayer*>(m_GameWinner);
      if (winnerPlayer) {
        notice->SetPlayers(m_GameWinner->GetNetID(), -1, -1);
      } else if (m_GameWinner) {
        notice->SetPlayers(-1, -1, m_GameWinner->GetNetID());
      } else {
        IGSObject* draw = GetDrawWinner();
        notice->SetPlayers(-1, -1, draw ? draw->GetNetID() : -1);
      }
      AnnounceNotice(*notice);
    }
    // The notice names the map that follows this one.
    INetServerRunningInfo* info = GetRunningServerInfo();
    // Without running server info or a network level the name stays empty, and no next-level text
    // is shown.
    const std::string next = info && info->HasNetLevel() ? info->GetNextMapName() : std::string();
    if (!next.empty()) ShowGameOver(true, FlowWide(next));
  }
  INetServerRunningInfo* info = GetRunningServerInfo();
  // A dedicated server has no one to show the end screen to. Missing server info counts as not
  // dedicated.
  const bool dedicated = info && info->IsDedicated();
  if (!dedicated && m_LevelModule) m_LevelModule->ShowInGameScreen(GetMatchEndScreenId());
}

// The server passes the message on, then each side builds its own respawn text from it. The text
// argument is used locally only when a next level follows; otherwise a fixed key replaces it.
void GameMode::ShowGameOver(bool nextLevel, const std::wstring& text) {
  if (IsServerSide()) SendGameOver(nextLevel, text);
  auto notice = MakeNotice(nextLevel ? game_mode::kNoticeNextLevel : game_mode::kNoticeGameText);
  if (!notice) {
    m_CustomRespawnText.clear();
    return;
  }
  notice->SetTexts(nextLevel ? text : std::wstring(L"&NetMsg_GameOver_$&"), std::wstring());
  m_CustomRespawnText = notice->Format(this);
}

// Reached when the post-game interval is over, when a ranked lobby times out, and on clients that
// see kFinished. The state change and the level change act on the server side only, while stopping
// the session and closing the screen happen on both.
void GameMode::EndGame() {
  if (IsServerSide()) SetState(game_mode::kFinished);
  engine::Network().Host().Request("StopSession");
  AnnounceLevelChange();
  CloseIngameScreen();
}

void GameMode::CloseIngameScreen() {
  if (m_LevelModule) m_LevelModule->CloseInGameScreen();
}

void GameMode::AnnounceLevelChange() {
  if (!IsNetworkGame() || !IsServerSide()) return;
  INetServerRunningInfo* info = GetRunningServerInfo();
  // The rotation decides: on its last map without the loop no map follows.
  const std::string mapName = info && info->HasNetLevel() ? info->GetNextMapName() : std::string();
  const bool hasNextMap = !mapName.empty();
  // The server begins its own change and then tells the clients, with the same delay for both.
  BeginLevelChange(hasNextMap, mapName, kLevelChangeDelay);
  SendLevelChange(hasNextMap, mapName, kLevelChangeDelay);
}

void GameMode::BeginLevelChange(bool hasNextMap, const std::string& mapName, float delay) {
  (void)mapName;
  if (m_LevelModule) m_LevelModule->CloseMenuScreen();
  m_LevelChangePending = true;
  // The mode is 0 on the server and 1 on a client. Having no next map overrides both with 2.
  int mode = IsServerSide() ? 0 : 1;
  if (!hasNextMap) {
    m_NoNextMap = true;
    mode = 2;
  }
  // The received name is not passed on: the module takes the next map from
  // its own list.
  if (m_LevelModule && m_LevelModule->IsNetModule()) m_LevelModule->BeginLevelChange(hasNextMap, mode, delay, std::string());
}

void GameMode::ScheduledShutdownServer() {
  if (!IsAuthority()) return;
  ShutDownServerNow();
}

bool GameMode::IsServerShutdownScheduled() { return s_ServerShutdownScheduled; }

// Doesn't check for authority itself; ScheduledShutdownServer does that before calling. The
// session is ended before the exit is requested.
void GameMode::ShutDownServerNow() {
  s_ServerShutdownScheduled = false;
  engine::Network().Host().EndSession();
  engine::Network().Host().Request("ExitGame");
  // A dedicated server has nothing to return to: the process ends.
  if (g_pGame && g_pGame->IsDedicatedServer()) PostQuitMessage(0);
}

bool GameMode::CanGoToNextMap() const { return !m_StartForced && m_State != game_mode::kPre; }

// ---- ranked start ----

void GameMode::CheckRankedStart() {
  // Called each frame, so the start must be triggered just once. The stamp covers the delay before
  // StartRankedGamePre, the two states cover arbitration and session start, and
  // m_RankingGameInProgress covers the rest.
  if (m_RankingGameInProgress || m_State == game_mode::kRankedArbitration || m_State == game_mode::kRankedSession ||
      m_RankedStartingStamp != 0.0f) {
    m_RankedWarningTerminate = false;
    return;
  }
  if (CountReadyPlayers() < CountPlayers(false)) {
    if (m_NotEnoughPlayersTimer == 0.0f) m_NotEnoughPlayersTimer = Now();
    // If the wait began at 50, the warning comes on after 1850 and the game ends after 1860.
    const float waited = Now() - m_NotEnoughPlayersTimer;
    if (waited > kRankedTerminateWarning) m_RankedWarningTerminate = true;
    if (waited > kRankedTerminate) EndGame();
    return;
  }
  m_RankedWarningTerminate = false;
  engine::Network().Host().Request("LockRankedSession");
  m_JoiningAllowed = false;
  engine::Network().Host().Request("RankedGameStarting");
  // ForceStartGame has already sent its own notice when this is set, so players don't get a second
  // one.
  if (!m_ForcedNoticeSent) {
    if (auto notice = MakeNotice(game_mode::kNoticeGameText)) {
      notice->SetTexts(L"&NetMsg_RankedGameStarting_$&", std::wstring());
      AnnounceNotice(*notice);
    }
  }
  m_RankedStartingStamp = Now();
  CallScriptMethodIn("StartRankedGamePre", m_RankedPreDelay);
}

void GameMode::StartRankedGamePre() {
  ResetPlayers();
  ResetCompetitors();
  // Clients only reset their players and competitors. Arbitration is run by the server.
  if (!IsServerSide()) return;
  // The stamp is cleared together with the move to kRankedArbitration, so CheckRankedStart stays
  // shut without a gap.
  m_RankedStartingStamp = 0.0f;
  SetState(game_mode::kRankedArbitration);
  m_LockResultsCounting = false;
  SetRankedWarning(false);
  for (INetPlayer* player : session::GetPlayerList()) {
    // Only remote players are asked now. The player held on this machine is asked by
    // HasArbitrationPassed, after the remote ones have registered.
    if (!session::IsHeldHere(player)) player->RequestArbitration();
  }
}

bool GameMode::HasArbitrationPassed() {
  if (m_ArbitrationFirstCall == 0.0f) {
    m_ArbitrationFirstCall = Now();
    // This is also the time ShowLobbyStatus counts down to. A first call at 100 sets it to 110.
    m_RankedGameStartTime = Now() + kArbitrationWindow;
  }
  bool allRemote = true;
  bool localReady = true;
  INetPlayer* local = nullptr;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (session::IsHeldHere(player)) {
      local = player;
      localReady = player->IsRegisteredInArbitration();
    } else if (!player->IsRegisteredInArbitration()) {
      allRemote = false;
    }
  }
  // The local player comes last: all remote players must be registered and five seconds of the
  // window gone. The request is repeated on each poll until it succeeds.
  if (allRemote && local && !localReady && Now() - m_ArbitrationFirstCall > kLocalArbitrationRetry) {
    local->RequestArbitration();
  }
  const bool reached = Now() >= m_RankedGameStartTime;
  // A window that ends without everybody opens a new one.
  if (reached) m_ArbitrationFirstCall = 0.0f;
  // Even when everybody registers early, the window runs its full length. With no player held
  // here, localReady keeps its initial true and doesn't block the start.
  return reached && allRemote && localReady;
}

void GameMode::BeginRankedSession() {
  if (IsServerSide()) {
    SetState(game_mode::kRankedSession);
    // The loop runs over its own copy of the list, so a kick that changes the session's list can't
    // disturb it.
    const std::vector<INetPlayer*> players = session::GetPlayerList();
    for (INetPlayer* player : players) {
      if (!session::IsHeldHere(player) && !player->IsRegisteredInArbitration()) {
        KickPlayer(session::OwnerOf(player), 0, std::wstring());
      }
    }
  }
  engine::Network().Host().Request("StartRankedSession");
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetSessionStarted(true);
}

// Passes as soon as all players have started their session, or after ten seconds regardless, so
// one silent player can't hold up the game.
bool GameMode::HasSessionStartPassed() {
  if (m_SessionFirstCall == 0.0f) m_SessionFirstCall = Now();
  if (Now() - m_SessionFirstCall > kSessionStartWait) {
    m_SessionFirstCall = 0.0f;
    return true;
  }
  for (INetPlayer* player : session::GetPlayerList()) {
    if (!player->IsSessionStarted()) return false;
  }
  return true;
}

void GameMode::BeginTeamBalancing() {
  // Set before the state leaves kRankedSession, because from then on only this flag keeps
  // CheckRankedStart from starting over.
  m_RankingGameInProgress = true;
  const float delay = GetTeamBalancingDelay();
  // A negative delay means no balancing phase. A delay of 0 still enters it and starts through the
  // scheduled call.
  if (delay < 0.0f) {
    StartGame();
    return;
  }
  SetState(game_mode::kRankedTeamBalancing);
  CancelScriptMethod("StartGame");
  CallScriptMethodIn("StartGame", delay);
}

// Doesn't start the game directly. It readies the way by calling StartWaitingPlayer for those not
// ready, and CheckRankedStart proceeds once the ready count has caught up with the player count.
// The flag set here also makes a second call return false.
bool GameMode::ForceStartGame() {
  if (!CanForceStartGame()) return false;
  m_ForcedNoticeSent = true;
  if (auto notice = MakeNotice(game_mode::kNoticeGameText)) {
    notice->SetTexts(L"&NetMsg_StartGameForced_$&", std::wstring());
    AnnounceNotice(*notice);
  }
  if (CountReadyPlayers() < CountPlayers(false)) StartWaitingPlayers();
  return true;
}

bool GameMode::CanForceStartGame() const {
  if (m_ForcedNoticeSent || !m_Ranked || m_RankingGameInProgress) return false;
  // There must be enough players present but too few of them ready. With both thresholds at 4,
  // five players of whom three are ready may be forced; with four ready there is no need.
  return CountPlayers(false) >= m_PlayersToStart && CountReadyPlayers() < GetPlayersToStart();
}

int GameMode::CountPlayers(bool readyOnly) const {
  int count = 0;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (!readyOnly || IsPlayerReady(player)) ++count;
  }
  return count;
}

void GameMode::StartWaitingPlayers() {
  for (INetPlayer* player : session::GetPlayerList()) {
    if (!IsPlayerReady(player)) StartWaitingPlayer(player);
  }
}

void GameMode::SetRankedWarning(bool on) {
  if (IsServerSide()) m_RankedWarning = on;
}

void GameMode::UpdateRankedWarning() {
  if (m_RankedWarningTerminate) {
    std::wstring text = TranslateKey("&Ranked_TimeOut_Termination_$&").c_str();
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, L"30");
    m_WarningText = text;
    return;
  }
  // The translation is looked up again only when the warning changes.
  if (m_RankedWarning == m_LastShownWarning) return;
  m_WarningText = m_RankedWarning ? std::wstring(TranslateKey("&X_WaitingForRankedGameWarning&").c_str()) : L"";
  m_LastShownWarning = m_RankedWarning;
}

// Balancing comes first, then the waiting warnings while no start time is set, then the countdown.
std::wstring GameMode::ShowLobbyStatus() {
  if (m_State == game_mode::kRankedTeamBalancing) return TranslateKey("&NetMsg_TeamBalancing&").c_str();
  if (m_RankedGameStartTime == 0.0f) {
    UpdateRankedWarning();
    return m_WarningText;
  }
  // Adding a half rounds to the nearest second: 9.6 seconds left shows 10, and less than half a
  // second shows nothing.
  const int seconds = static_cast<int>(m_RankedGameStartTime - Now() + 0.5f);
  if (seconds <= 0) return std::wstring();
  std::wstring text = TranslateKey("&X_RankedMatchWillStartInXSec&").c_str();
  const size_t at = text.find(L"%d");
  if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(seconds));
  return text;
}

std::wstring GameMode::GetGameInfoText() const {
  std::wstring text;
  // A limit below 1 is worded as no limit. The player limit falls back to 12 when there is no
  // server info.
  if (GetPointsLimit() < 1) {
    text = TranslateKey("&NetGameSettings_NoPointsLimit&").c_str();
  } else {
    text = std::wstring(TranslateKey("&X_ServerSettings_MapsPointsLimit&").c_str()) + L": " +
           std::to_wstring(GetPointsLimit());
  }
  INetServerRunningInfo* info = GetRunningServerInfo();
  const int limit = info ? info->GetPlayerLimit() : 12;
  return text + L"   " + TranslateKey("&MenuNetSrvSets_MaxPlayers&").c_str() + L": " + std::to_wstring(limit);
}

// ---- time warnings ----

void GameMode::UpdateCountdownSounds() {
  // The first call sets the clock to now, so its elapsed time is about zero and no threshold seems
  // crossed.
  if (!m_CountdownClockSet) {
    m_CountdownClock = Now();
    m_CountdownClockSet = true;
  }
  if (IsGameInProgress() && !m_LockResultsCounting) {
    const float remaining = m_GameInterval - Now() + m_GameStartTime;
    const float elapsed = Now() - m_CountdownClock;
    static constexpr float kThresholds[] = {180.0f, 60.0f, 1.0f};
    const char* chosen = nullptr;
    for (int i = 0; i < 3; ++i) {
      const float t = kThresholds[i];
      // Uses the last frame's length to foresee a crossing before the next frame. With 60.01
      // seconds left and a frame of 0.02, 60.01 is at least 60 and 59.99 is below it, so the
      // second sound is chosen. A game no longer than a threshold skips that warning, and if one
      // long frame spans several, the lowest wins.
      if (remaining >= t && remaining - elapsed < t && m_GameInterval > t) chosen = m_Sounds[i].c_str();
    }
    // A warning that falls due while another is playing is dropped, not queued.
    if (chosen && m_PlayingCountdownSound == 0) PlayCountdownSound(chosen);
  }
  if (m_PlayingCountdownSound != 0 && !IsWavePlaying(m_PlayingCountdownSound)) m_PlayingCountdownSound = 0;
  // Updated even when no game is in progress, so the elapsed time stays one frame long and doesn't
  // build up over a pause.
  m_CountdownClock = Now();
}

void GameMode::PlayCountdownSound(const char* sound) { m_PlayingCountdownSound = PlaySound2D(sound, false, 1.0f, 0.0f, 0.0f, 0); }

// ---- match log ----

void GameMode::WriteMatchLog(int mode) {
  (void)mode;
  if (!m_LevelModule) return;
  // Under the write directory like every file the game writes; the file
  // system replaces files whole, so appending is reading and writing back.
  constexpr const char* kMatchLog = "Out/mp_matches.log";
  std::string text;
  fs::file old;
  // A log that can't be opened for reading is treated as empty, so the first match creates it.
  if (old.open(kMatchLog, fs::kModeRead)) {
    text.resize(static_cast<size_t>(old.length()));
    // The second resize cuts the text to what was actually read, so a short read leaves no zero
    // bytes in the middle of the log.
    text.resize(old.read(text.data(), text.size()));
    old.close();
  }
  text += "map: " + m_LevelModule->GetCurrentNetMapName() + "\n\n";
  fs::file log;
  if (!log.open(kMatchLog, fs::kModeWrite)) return;
  log.write(text.data(), text.size());
  log.close();
}
