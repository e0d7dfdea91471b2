// The people in the game: connections, the pawn ring, respawn and first
// aid, kill reports, nicks, chat and console lines, and kicks.
#include <algorithm>
#include <climits>
#include <cwctype>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Random.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/net/net_session.h"

namespace {
// A pawn counts as human if a player is attached to it; the pawn ring is ordered by this.
bool IsHumanPawn(const Pawn* pawn) { return pawn && pawn->GetPlayerInterface() != nullptr; }

// The console prefix of team chat, compared in upper case.
constexpr std::wstring_view kTeamChatPrefix = L"/TEAM ";
}  // namespace

// ---- connections ----

// Every replicated object hears of a connection, a game mode the level placed
// but the server's settings overrode among them: only the mode that runs the
// level seats the newcomer, or each client would hold a player per mode.
bool GameMode::RunsTheLevel() const { return CurrentGameMode() == this; }

// Gives a new connection its player, on the server and in the running mode only. The slot comes
// first, because the search answer and the joined notice depend on it.
void GameMode::OnClientConnected(int ownerId) {
  if (!IsNetworkGame() || engine::Network().GetRole() != CNetSession::ERole::Server || !RunsTheLevel()) return;
  if (!m_JoiningAllowed) {
    engine::Network().DisconnectOwner(ownerId);
    return;
  }
  // After the match the newcomer stays connected but gets no player; SeatConnectedPlayers can call
  // here for him again.
  if (m_State == game_mode::kPost || m_State == game_mode::kFinished) return;
  INetPlayer* player = session::AssignPlayerSlot(ownerId);
  if (!player) {
    // The join gate keeps a full server closed; one let in all the same
    // must not stay without a player.
    server_console::PrintEvent(L"refused: owner " + std::to_wstring(ownerId) + L", the server is full");
    engine::Network().DisconnectOwner(ownerId);
    return;
  }
  server_console::PrintEvent(L"joined: owner " + std::to_wstring(ownerId));
  hosting::RefreshSearchAnswer();
  AnnouncePlayerJoined(player);
}

// The places of a level go with it: whoever is connected when the next one
// loads (a racer of the last race, or a player whose join came in while the
// server changed levels) takes a place in it as if joining now, or would
// load it and never be seated.
void GameMode::SeatConnectedPlayers() {
  if (!IsNetworkGame() || engine::Network().GetRole() != CNetSession::ERole::Server) return;
  for (const int owner : engine::Network().GetPeerOwnerIDs()) {
    // Owners who have a player already are skipped, so calling this again seats nobody twice. The
    // rest pass through the same checks as a fresh connection.
    if (!session::FindNetPlayerByOwnerID(owner)) OnClientConnected(owner);
  }
}

// Handles any owner that leaves the server.
void GameMode::OnHostLeftGame(int ownerId) {
  if (engine::Network().GetRole() != CNetSession::ERole::Server || !RunsTheLevel()) return;
  server_console::PrintEvent(L"left: owner " + std::to_wstring(ownerId));
  hosting::RefreshSearchAnswer();
  // A login ends with its connection: owner ids are never given out again,
  // but nothing of the session should outlive it.
  if (m_Admins) m_Admins->Logout(ownerId);
  m_ChatAllowances.erase(ownerId);
  INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId);
  if (!player) return;
  // The player is announced as gone before his slot is released, because the notice still reads
  // his nick and net id.
  RemovePlayer(player);
  session::ReleasePlayerSlot(dynamic_cast<IGSObject*>(player));
}

void GameMode::RemovePlayer(INetPlayer* player) {
  const int owner = session::OwnerOf(player);
  // Only owners above the server's own id are logged out, so removing a player held on the server
  // leaves its rights alone.
  if (m_Admins && owner > net::kServerOwnerID) m_Admins->Logout(owner);
  AnnouncePlayerLeft(player);
}

void GameMode::AnnouncePlayerJoined(INetPlayer* player) {
  if (!IsServerSide() || !player) return;
  // The joined notice is announced to the game, the welcome notice is sent to the newcomer alone.
  if (auto notice = MakeNotice(game_mode::kNoticeJoined)) {
    notice->SetPlayers(session::NetIdOf(player), -1, -1);
    AnnounceNotice(*notice);
  }
  if (m_WelcomeNotice) SendNoticeToPlayer(*m_WelcomeNotice, session::OwnerOf(player));
  RefreshObserver();
}

void GameMode::AnnouncePlayerLeft(INetPlayer* player) {
  if (!player) return;
  auto notice = MakeNotice(game_mode::kNoticeLeft);
  // A marked player goes without a notice. The observer below is refreshed either way.
  if (notice && IsServerSide() && !player->IsMarked()) {
    notice->SetPlayers(session::NetIdOf(player), -1, -1);
    // The nick travels in the notice itself, so the line can be shown without the player who left.
    notice->SetTexts(player->GetNick(), std::wstring());
    AnnounceNotice(*notice);
  }
  if (m_Observer) m_Observer->Refresh();
}

void GameMode::ResetPlayers() {
  ClearNetWarnings();
  INetPlayer* local = session::GetLocalPlayer();
  // Players in state 1 or 6 keep it; any other state becomes 4.
  if (local && local->GetPlayerState() != 1 && local->GetPlayerState() != 6) local->SetPlayerState(4);
  // Clears what ShowSelectScreen stored, which it would otherwise test on its next call.
  m_SelectionState = 0;
}

bool GameMode::ShowSelectScreen(INetPlayer* player) {
  if (!player || m_SelectionState == 1 || player->GetPlayerState() == 1) return false;
  // The screen must be up before any state changes, so a failed attempt leaves the player as he
  // was.
  if (!m_LevelModule || !m_LevelModule->ShowInGameScreen(m_ScreenIds[0])) return false;
  // The old state is saved before it is overwritten: from state 4 the selection state becomes 4
  // and the player's 1, and a second call then returns false.
  m_SelectionState = player->GetPlayerState();
  player->SetPlayerState(1);
  return true;
}

// ---- pawn ring ----

bool GameMode::HasPawn(Pawn* pawn) const { return std::find(m_Pawns.begin(), m_Pawns.end(), pawn) != m_Pawns.end(); }

// Humans go to the back of the ring, others to the front: bot A, human B and bot C end up as C, A,
// B. Null and pawns already in the ring are ignored.
void GameMode::RegisterPawn(Pawn* pawn) {
  if (!pawn || HasPawn(pawn)) return;
  const bool human = IsHumanPawn(pawn);
  if (human) {
    m_Pawns.push_back(pawn);
  } else {
    m_Pawns.insert(m_Pawns.begin(), pawn);
  }
  // Set for each pawn that enters the ring and taken back by UnregisterPawn when it leaves.
  pawn->MarkPointerGuarded(true);
  if (!human) return;
  if (!m_SinglePlayer) {
    // A copy that this machine neither has authority over nor owns stays in the ring but gets no
    // camera and no OnPawnRegistered.
    if (pawn->GetRole() < kRoleAuthority && engine::Network().GetOwner(pawn) != engine::Network().GetLocalOwnerID()) {
      return;
    }
    // In a network game the pawn is only noted here; the camera changes when
    // DelayedNetOwnerShowPawnCamera is called.
    m_CameraPendingPawn = pawn;
    OnPawnRegistered(pawn);
    return;
  }
  // In single player only the module's own player pawn gets the camera, and at once.
  if (m_LevelModule && m_LevelModule->GetModulePlayerPawn() == pawn) {
    m_CameraPendingPawn = pawn;
    DelayedNetOwnerShowPawnCamera();
  }
}

void GameMode::DelayedNetOwnerShowPawnCamera() {
  if (m_LevelModule && m_CameraPendingPawn) m_LevelModule->ShowPawnCamera(m_CameraPendingPawn);
  // Cleared even if there is no module, so one registration leads to one camera change at most.
  m_CameraPendingPawn = nullptr;
}

void GameMode::UnregisterPawn(Pawn* pawn) {
  // Dropped first and for any pawn, in the ring or not, so that the delayed camera call cannot
  // show a pawn that is gone.
  if (m_CameraPendingPawn == pawn) m_CameraPendingPawn = nullptr;
  const auto found = std::find(m_Pawns.begin(), m_Pawns.end(), pawn);
  if (found != m_Pawns.end()) {
    m_Pawns.erase(found);
    pawn->MarkPointerGuarded(false);
  }
  INetPhantom* phantom = GetPhantom();
  // A phantom that follows this pawn must let go now and is updated at once, without waiting for
  // the end of the frame.
  if (phantom && pawn && phantom->GetFollowed() == static_cast<IGSObject*>(pawn)) {
    phantom->Forget();
    phantom->UpdatePhantom();
  }
}

Pawn* GameMode::GetFirstPawn() const { return m_Pawns.empty() ? nullptr : m_Pawns.front(); }

// The ring closes on itself: in A, B, C the next after C is A, and GetPreviousPawn gives C for A.
// A lone pawn is its own neighbour; one not in the ring gives null.
Pawn* GameMode::GetNextPawn(Pawn* pawn) const {
  const auto found = std::find(m_Pawns.begin(), m_Pawns.end(), pawn);
  if (found == m_Pawns.end()) return nullptr;
  return std::next(found) == m_Pawns.end() ? m_Pawns.front() : *std::next(found);
}

Pawn* GameMode::GetPreviousPawn(Pawn* pawn) const {
  const auto found = std::find(m_Pawns.begin(), m_Pawns.end(), pawn);
  if (found == m_Pawns.end()) return nullptr;
  return found == m_Pawns.begin() ? m_Pawns.back() : *std::prev(found);
}

// ---- respawn and first aid ----

bool GameMode::CanPlayerRespawn(INetPlayer* player) const {
  return IsGameInProgress() && player && player->GetRespawnWait() <= 0.0f;
}

bool GameMode::IsRespawnCountdownShown() const { return IsGameInProgress() && ModuleShowsRespawnCountdown(); }

// Returns the whole number to show, or -1 for no countdown. Death at 100 with a wait of 5 gives 2
// at time 102.5.
int GameMode::ShowRespawnCountdown(float deathTime, float wait) {
  if (deathTime <= 0.0f || wait <= 0.0f || !IsRespawnCountdownShown() || m_LockResultsCounting) return -1;
  const float remaining = deathTime + wait - Now();
  if (remaining < 0.0f) return -1;
  // The cap matters if the death time lies ahead of this machine's clock: the number never exceeds
  // the full wait.
  return static_cast<int>(std::min(wait, remaining));
}

// Without a local player the answer is -1, which GetRespawnText treats like a finished wait and
// shows no text.
float GameMode::GetLocalRespawnWait() const {
  INetPlayer* local = session::GetLocalPlayer();
  return local ? local->GetRespawnWait() : -1.0f;
}

std::wstring GameMode::GetRespawnText() const {
  // A text set for the mode replaces the countdown entirely, even when no wait is running.
  if (!m_CustomRespawnText.empty()) return m_CustomRespawnText;
  const float wait = GetLocalRespawnWait();
  if (wait <= 0.0f) return std::wstring();
  // Cut to a whole number and raised by one, so the text never shows 0 while a wait runs: 4.3
  // reads 5 and 0.4 reads 1.
  return std::wstring(TranslateKey("&RespawnTimeLimit& ").c_str()) + std::to_wstring(static_cast<int>(wait) + 1) +
         TranslateKey(" &SecondsShort&").c_str();
}

bool GameMode::UseFirstAid(Actor* being, INetFirstAid* firstAid, bool checkOnly) {
  if (!m_UseFirstAid || !being || !firstAid || !firstAid->CanBeUsedBy(being) || firstAid->IsUsed()) return false;
  // A healthy being is refused, so the pack is not spent for nothing.
  if (being->fHealth >= being->fMaxHealth) return false;
  // The answer comes before the server test, so a client can ask whether a pack would work.
  if (checkOnly) return true;
  // A client's copy of a pack never heals: the server's use is replicated.
  if (!engine::Network().IsServer()) return false;
  if (CurrentGameMode() == this) {
    // The amount is a percentage of full health, capped at the maximum: 25 on a being with 170 of
    // 200 adds 50, and the result is 200.
    being->fHealth = std::min(being->fMaxHealth, being->fHealth + firstAid->GetAmount() * being->fMaxHealth * 0.01f);
  }
  firstAid->MarkUsed();
  return true;
}

// The delay is random between the two first aid limits; -1 stands for an item without a delay of
// its own.
float GameMode::GetNetItemRespawnDelay(IGSObject* item) const {
  if (!dynamic_cast<INetFirstAid*>(item)) return -1.0f;
  return GetRandomRespawnDelay(m_MinFirstAidRespawnTime, m_MaxFirstAidRespawnTime);
}

float GameMode::GetRandomRespawnDelay(float minimum, float maximum) const {
  // A negative minimum switches the delay off and is handed on as -1.
  if (minimum < 0.0f) return -1.0f;
  // A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10.
  return RandomFloatInRange(minimum, std::max(minimum, maximum));
}

// ---- kills ----

void GameMode::OnBeingKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  if (!IsNetworkGame() || !IsServerSide()) return;
  OnPlayerKilled(victim, killer, owner, weapon, flags);
}

// Turns a death into a notice: it picks the icon and finds the players behind the pawns.
void GameMode::OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) {
  (void)owner;
  if (!victim) return;
  // This icon stays if the weapon has no name or the victim killed himself; otherwise the name
  // completes the other one, so a weapon named mg gives hud_icon_idle_mg.
  std::wstring icon = L"hud_gun_icon_selfkill";
  const char* weaponName = weapon ? weapon->GetName() : "";
  if (weaponName && *weaponName && killer != victim) {
    const std::string name(weaponName);
    icon = L"hud_icon_idle_" + std::wstring(name.begin(), name.end());
  }
  const auto playerIdOf = [](IGSObject* object) {
    const auto* pawn = dynamic_cast<Pawn*>(object);
    IGSObject* player = pawn ? pawn->GetPlayerInterface() : nullptr;
    return player ? player->GetNetID() : -1;
  };
  // Bit 0 of the flags is the only one passed on. An id of -1 stands for a victim or killer
  // without a player.
  AnnouncePlayerDied(playerIdOf(victim), playerIdOf(killer), icon, (flags & 1) != 0, 0, 0);
  if (m_Observer) m_Observer->Refresh();
}

void GameMode::AnnouncePlayerDied(int victimId, int killerId, const std::wstring& icon, bool flag, int count1,
                                  int count2) {
  auto notice = MakeNotice(game_mode::kNoticeDied);
  if (!notice) return;
  // Packs three values into one word: count1 in bits 0 to 7, count2 in bits 8 to 14, the flag in
  // bit 15. The flag with counts 3 and 2 gives 0x8203. The caps of 255 and 127 keep a large count
  // out of its neighbour's bits.
  int word = flag ? 0x8000 : 0;
  if (count1 > 0) word |= std::min(count1, 255);
  if (count2 > 0) word |= std::min(count2, 127) << 8;
  notice->SetPlayers(victimId, killerId, -1);
  notice->SetTexts(icon, std::wstring());
  notice->SetValue(word);
  AnnounceNotice(*notice);
}

// ---- nicks ----

void GameMode::ChangePlayerNick(INetPlayer* player, const std::wstring& nick) {
  if (!player) return;
  // Copied before ApplyNick replaces it, as the notice names both the old nick and the new one.
  const std::wstring oldNick = player->GetNick();
  if (ApplyNick(player, nick, true)) AnnounceNickChange(player, oldNick);
}

// True only if the nick really changed, which is what ChangePlayerNick needs to know before it
// announces anything.
bool GameMode::ApplyNick(INetPlayer* player, const std::wstring& nick, bool announce) {
  if (!player || nick.empty() || nick == player->GetNick()) return false;
  const std::wstring cleaned = session::CleanNick(nick, player, true, nullptr);
  // Compared again because cleaning can turn a different text back into the current nick, or into
  // nothing.
  if (cleaned.empty() || cleaned == player->GetNick()) return false;
  player->SetNick(cleaned, announce);
  return true;
}

void GameMode::AnnounceNickChange(INetPlayer* player, const std::wstring& oldNick) {
  if (!IsServerSide() || !player) return;
  auto notice = MakeNotice(game_mode::kNoticeNickChanged);
  if (!notice) return;
  notice->SetPlayers(session::NetIdOf(player), -1, -1);
  notice->SetTexts(oldNick, player->GetNick());
  AnnounceNotice(*notice);
}

// ---- chat and console lines ----

void GameMode::HandleChatLine(const std::wstring& text, bool flag) {
  // Sorts a typed line: plain text is chat, the team prefix makes it team chat, and any other
  // slash line is a console command.
  if (text.empty()) return;
  if (text[0] != L'/') {
    SendChat(text, flag);
    return;
  }
  // A line shorter than the prefix gives a shorter piece and cannot match. The space belongs to
  // the prefix, so /teams stays a command, while /team go sends "go" to the team.
  std::wstring upper = text.substr(0, kTeamChatPrefix.size());
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  if (upper != kTeamChatPrefix) {
    RunConsoleCommandLine(text);
    return;
  }
  SendChat(text.substr(kTeamChatPrefix.size()), true);
}

void GameMode::SendChat(const std::wstring& text, bool teamOnly) {
  auto notice = MakeNotice(game_mode::kNoticeChat);
  if (!notice) return;
  notice->SetPlayers(session::NetIdOf(session::GetLocalPlayer()), -1, -1);
  notice->SetTexts(text, std::wstring());
  notice->SetTeamOnly(teamOnly);
  // The server relays its own line like one it received, with itself as the sender.
  if (IsServerSide()) {
    RelayNotice(*notice, net::kServerOwnerID, teamOnly);
    return;
  }
  SendNoticeToServer(*notice, teamOnly ? 1 : 0);
  // A client shows its line at once, because RelayNotice does not send it back to the machine it
  // came from.
  ShowNotice(*notice);
}

// Takes the same way as chat but always goes to everyone. Without a local player there is no
// speaker, and nothing is sent.
void GameMode::SendVoice(const NetVoiceItem& item) {
  auto* local = dynamic_cast<IGSObject*>(session::GetLocalPlayer());
  if (!local) return;
  const NetVoiceMessage notice(local, item);
  if (IsServerSide()) {
    RelayNotice(notice, net::kServerOwnerID, false);
    return;
  }
  SendNoticeToServer(notice, 0);
  ShowNotice(notice);
}

// Passes a line on to each player who may hear it, and shows it on the server at most once.
void GameMode::RelayNotice(const INetNotice& notice, int senderOwnerId, bool flag) {
  if (!IsServerSide()) return;
  // A team line goes to the speaker's side as this server knows it; the
  // machine it came from has no say in who that is.
  const bool teamOnly = flag || (notice.GetType() == game_mode::kNoticeChat && notice.IsTeamOnly());
  INetPlayer* speaker = senderOwnerId == net::kServerOwnerID ? session::GetLocalPlayer()
                                                             : session::FindNetPlayerByOwnerID(senderOwnerId);
  const auto hears = [&](const INetPlayer* listener) { return !teamOnly || HearsTeamLine(listener, speaker); };
  bool shownHere = false;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (session::IsHeldHere(player)) {
      // Players held on this machine get no message; it is enough that one of them hears the line,
      // and it is shown once after the loop.
      shownHere = shownHere || hears(player);
      continue;
    }
    const int owner = session::OwnerOf(player);
    if (owner != senderOwnerId && hears(player)) SendNoticeToPlayer(notice, owner);
  }
  // A server without a local player shows every line, team lines among them.
  if (shownHere || !session::GetLocalPlayer()) ShowNotice(notice);
}

void GameMode::RunConsoleCommandLine(const std::wstring& text) {
  if (!m_ConsoleCommands) return;
  // A line that parses to no command is dropped without an answer.
  if (IConsoleCommand* command = m_ConsoleCommands->Parse(text)) RunConsoleCommand(command);
}

void GameMode::RunConsoleCommand(IConsoleCommand* command) {
  if (!command || !m_ConsoleCommands) return;
  if (IsServerSide()) {
    // On the server the command runs here, and its issuer is set to the local owner first. A
    // client sends on the commands meant for the server and runs the rest itself.
    command->SetIssuer(engine::Network().GetLocalOwnerID());
    m_ConsoleCommands->ExecuteOnServer(command);
    return;
  }
  if (command->RunsOnServer()) {
    SendConsoleCommand(command);
    return;
  }
  m_ConsoleCommands->ExecuteLocally(command);
}

void GameMode::OpenChatInput() {
  m_ChatInputOpen = true;
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetTyping(true);
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) {
    // The value is kept the other way round: true means input was open before. CloseChatInput
    // negates it again, so input that was blocked before the chat stays blocked after it.
    m_SavedInputState = !module->IsInputBlocked();
    module->SetInputBlocked(true);
  }
  if (INetHudScreen* hud = GetNetHud()) hud->OpenChatEdit(0);
}

void GameMode::CloseChatInput() {
  m_ChatInputOpen = false;
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetTyping(false);
  // The controller is enabled again first, then the module gets back the block it had before the
  // chat.
  RefreshInputController();
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->SetInputBlocked(!m_SavedInputState);
}

// ---- kicks ----

void GameMode::KickPlayer(int ownerId, int mode, const std::wstring& text) {
  // The server's own owner id can never be kicked, and clients cannot kick at all.
  if (ownerId == net::kServerOwnerID || !IsNetworkGame() || !IsServerSide()) return;
  INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId);
  // A player already marked is left alone, so a repeated kick does nothing. An owner without a
  // player can still be kicked; only the public notice is left out then.
  if ((player && player->IsMarked()) || !m_Kicker) return;
  if (player) {
    // Mode -1 announces the given text, modes 0 to 6 announce their number. Any other mode kicks
    // without a public notice.
    if (mode == -1) {
      if (auto notice = MakeNotice(game_mode::kNoticeKickedReason)) {
        notice->SetPlayers(session::NetIdOf(player), -1, -1);
        notice->SetTexts(text, std::wstring());
        AnnounceNotice(*notice);
      }
    } else if (mode >= 0 && mode <= 6) {
      if (auto notice = MakeNotice(game_mode::kNoticeKicked)) {
        notice->SetPlayers(session::NetIdOf(player), -1, -1);
        notice->SetValue(mode);
        AnnounceNotice(*notice);
      }
    }
  }
  // Sent before the kick is scheduled, while the owner is still connected to receive it.
  SendKickMessage(ownerId, mode, text);
  m_Kicker->ScheduleKick(ownerId);
  // A kicked administrator's rights end with the kick, not with the drop.
  if (m_Admins) m_Admins->Logout(ownerId);
}

// ---- console callback ----

std::vector<INetPlayer*> GameMode::GetPlayerList() { return session::GetPlayerList(); }

// Without an administrator list only the server itself has rights, level 1; everyone else gets -1.
int GameMode::GetAdminLevel(int ownerId) {
  if (m_Admins) return m_Admins->GetRights(ownerId);
  return ownerId == net::kServerOwnerID ? 1 : -1;
}

// Shown on this machine only, and marked as literal text. AdminSay is local too but uses the
// notice kind for words from the server.
void GameMode::ShowTextNotice(const std::wstring& text) {
  if (auto notice = MakeNotice(game_mode::kNoticeText)) {
    notice->SetTexts(text, std::wstring());
    notice->SetTextIsLiteral(true);
    ShowNotice(*notice);
  }
}

void GameMode::AdminSay(const std::wstring& text) {
  if (auto notice = MakeNotice(game_mode::kNoticeFromServer)) {
    notice->SetTexts(text, std::wstring());
    ShowNotice(*notice);
  }
}

void GameMode::ScheduleServerShutdown() {
  // The flag is up at once, while the script method that does the work is called later.
  s_ServerShutdownScheduled = true;
  CallScriptMethodIn("ScheduledShutdownServer", 5.0f);
}

bool GameMode::NextMap() {
  if (!CanGoToNextMap()) return false;
  m_StartForced = true;
  const bool locked = m_LockResultsCounting;
  // The lock covers the change of level, so AddScore counts nothing during it. The former value is
  // put back after, in case the results were locked before.
  m_LockResultsCounting = true;
  GoToNextMap();
  m_LockResultsCounting = locked;
  return true;
}

void GameMode::ChangeNick(int ownerId, const std::wstring& nick) {
  if (INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId)) ChangePlayerNick(player, nick);
}

void GameMode::Kill(int ownerId) {
  if (!IsServerSide()) return;
  // An owner without a player is ignored.
  if (INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId)) KillPlayer(player, false, true, false);
}

// Kicks with mode 0, so the public notice carries only that number; the text goes out in the kick
// message.
void GameMode::Kick(int ownerId, const std::wstring& text) { KickPlayer(ownerId, 0, text); }

// INT_MAX means there is no administrator list, here and in the login and logout below. The login
// name is narrowed in the same way for both steps, so they refer to the same name.
int GameMode::AdminLoginChallenge(const std::wstring& login, int ownerId, NetDataContainer& challenge) {
  return m_Admins ? m_Admins->BeginLogin(ScriptWideToAnsi(login), ownerId, challenge) : INT_MAX;
}

int GameMode::AdminLogin(const std::wstring& login, const std::string& proof, int ownerId) {
  return m_Admins ? m_Admins->Login(ScriptWideToAnsi(login), proof, ownerId) : INT_MAX;
}

int GameMode::AdminLogout(int ownerId) { return m_Admins ? m_Admins->Logout(ownerId) : INT_MAX; }
