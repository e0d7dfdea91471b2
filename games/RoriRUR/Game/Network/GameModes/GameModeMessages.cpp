// The mode's network messages and notices.
//
// Every message names its sender by the connection it came on. A client
// takes the server's messages only from the server (owner 0): a client that
// sends a kick notice, a game over or a ping answer to another client's copy
// through the server is never heard. The server relays chat in the name of
// the sending connection's player, whatever the notice says, and runs a
// client's console command with that connection as its issuer.
#include <algorithm>

#include "foundation/ConfigScriptParser.h"
#include "platform/filesystem/crash_log.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"

namespace {
// The request text in OnNoticeMessage spells out the same 12, so the two must change together.
constexpr int kNetErrorKicked = 12;
// The console's command that carries answers for ids a machine lacks.
constexpr int32_t kConsoleAnswerCommandId = 0;
// Entries of the network-warning text table.
constexpr int kNetWarningTexts = 24;

// The senders here write only after MessageNew has returned true, and finish with one of the
// session's send calls.
CNetMessageWriter& MessageOut() { return engine::Network().GetMessageWriter(); }
// The single reads are not checked. Handlers start from preset values, read every field in the
// order it was written, and act only once EndMessageRead reports success. Notice types and command
// ids are used earlier, since they decide which object reads the rest.
CNetMessageReader& MessageIn() { return engine::Network().GetMessageReader(); }

std::wstring ReplaceFirst(std::wstring text, const std::wstring& value) {
  const size_t at = text.find(L"%s");
  const size_t atNumber = text.find(L"%d");
  // npos is the largest value, so the minimum picks whichever placeholder comes first, or the only
  // one present. With neither, the text comes back unchanged. Applied twice to "%s: %d" with Ann
  // and then 4, it gives "Ann: 4".
  const size_t pos = std::min(at, atNumber);
  if (pos != std::wstring::npos) text.replace(pos, 2, value);
  return text;
}
}  // namespace

// Creates the notice by the class name the mode has configured, so a mode can use its own notice
// class. The caller owns the result and must expect null when the class cannot be created or is no
// notice.
std::unique_ptr<INetNotice> GameMode::MakeNotice(int type) const {
  CRTTIObject* object = CreateNetClassObject(m_Classes.notice.c_str(), nullptr);
  auto* notice = dynamic_cast<INetNotice*>(object);
  // An object of the wrong class is deleted here, since nobody else holds it.
  if (!notice) {
    DeleteNetClassObject(object);
    return nullptr;
  }
  notice->SetType(type);
  return std::unique_ptr<INetNotice>(notice);
}

INetPlayer* GameMode::FindPlayerInterface(int netId) { return session::FindNetPlayerByNetID(netId); }

void GameMode::ShowLogMessage(const std::wstring& text, const NetColor& colour) {
  // With HUD notices off or no HUD present the text is dropped, not kept for later. The two
  // methods below follow the same rule.
  if (INetHudScreen* hud = m_HudNoticesOn ? GetNetHud() : nullptr) hud->ShowChatMessage(text, colour);
}

void GameMode::ShowUrgentMessage(const std::wstring& text, const NetColor& colour) {
  if (INetHudScreen* hud = m_HudNoticesOn ? GetNetHud() : nullptr) hud->ShowUrgentMessage(text, colour);
}

void GameMode::ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) {
  if (INetHudScreen* hud = m_HudNoticesOn ? GetNetHud() : nullptr) hud->ShowSymbolicMessage(html, colour);
}

// ---- dispatch ----

void GameMode::OnMessage() {
  CNetSession& net = engine::Network();
  const int id = net.GetMessageType();
  // Both tests are needed: the role keeps a server from acting on messages meant for clients, and
  // the sender keeps a client from obeying another client.
  const bool fromServer = net.GetRole() == CNetSession::ERole::Client && net.GetMessageSender() == net::kServerOwnerID;
  const bool onServer = net.GetRole() == CNetSession::ERole::Server;
  // A handler ends the read itself on each of its paths, so its case returns. A message refused
  // for its role or sender, or of an unknown type, breaks out instead and is ended below the
  // switch without being read.
  switch (id) {
    case game_mode::kMsgPingRequest:
      if (onServer) return AnswerPing();
      break;
    case game_mode::kMsgNoticeFromClient:
      if (onServer) return OnNoticeFromClient();
      break;
    case game_mode::kMsgConsoleCommand:
      if (onServer) return OnConsoleCommandMessage();
      break;
    case game_mode::kMsgTimeSyncRequest:
      if (onServer) return OnTimeSyncRequestMessage();
      break;
    case game_mode::kMsgGameOver:
      if (fromServer) return OnGameOverMessage();
      break;
    case game_mode::kMsgLevelChange:
      if (fromServer) return OnLevelChangeMessage();
      break;
    case game_mode::kMsgNotice:
      if (fromServer) return OnNoticeMessage();
      break;
    case game_mode::kMsgConsoleReply:
      if (fromServer) return OnConsoleReplyMessage();
      break;
    case game_mode::kMsgConsoleEvent:
      if (fromServer) return OnConsoleEventMessage();
      break;
    case game_mode::kMsgKick:
      if (fromServer) return OnKickMessage();
      break;
    case game_mode::kMsgTimeSyncAnswer:
      // The answer is read and dropped.
      break;
    case game_mode::kMsgPingAnswer:
      if (fromServer) return OnPingAnswer();
      break;
    default:
      break;
  }
  net.EndMessageRead();
}

// ---- sending ----

void GameMode::SendNotice(const INetNotice& notice, int ownerId, int team) {
  CNetSession& net = engine::Network();
  // The role is tested first, so no message is even opened on a machine that is not the server.
  if (net.GetRole() != CNetSession::ERole::Server || !MessageNew(game_mode::kMsgNotice)) return;
  // The type goes ahead of the notice's own data because the receiver has to build a notice of
  // that type before it can read the rest. The type, data order is the same for notices sent by
  // clients.
  MessageOut().WriteInt32(notice.GetType());
  notice.Write(MessageOut());
  // A given owner wins over a team: owner 3 with team 1 reaches client 3 alone. The value -1 means
  // not given, and with both at -1 everybody gets the notice.
  if (ownerId != -1) {
    net.SendToClient(ownerId);
  } else if (team == -1) {
    net.SendToAll();
  } else {
    std::vector<int> members;
    for (INetPlayer* player : session::GetPlayerList()) {
      // Teams are matched at the moment of sending, and the session is handed connection owners,
      // not player ids.
      if (player->GetTeamId() == team) members.push_back(session::OwnerOf(player));
    }
    net.SendToOwners(members);
  }
}

void GameMode::SendNoticeToServer(const INetNotice& notice, int flag) {
  if (!MessageNew(game_mode::kMsgNoticeFromClient)) return;
  MessageOut().WriteInt32(notice.GetType());
  notice.Write(MessageOut());
  // The flag follows the notice's data, and OnNoticeFromClient reads it in that place. A nonzero
  // flag asks for the line to go to the sender's own side only.
  MessageOut().WriteInt32(flag);
  engine::Network().SendToServer();
}

void GameMode::SendGameOver(bool nextLevel, const std::wstring& text) {
  if (!IsServerSide() || !MessageNew(game_mode::kMsgGameOver)) return;
  MessageOut().WriteBool(nextLevel);
  MessageOut().WriteWText(text);
  engine::Network().SendToAll();
}

void GameMode::SendLevelChange(bool hasNextMap, const std::string& mapName, float delay) {
  if (!IsServerSide() || !MessageNew(game_mode::kMsgLevelChange)) return;
  MessageOut().WriteBool(hasNextMap);
  // The name is widened character by character, and OnLevelChangeMessage narrows it the same way,
  // so plain ASCII map names arrive unchanged.
  MessageOut().WriteWText(std::wstring(mapName.begin(), mapName.end()));
  MessageOut().WriteFloat(delay);
  engine::Network().SendToAll();
}

void GameMode::SendConsoleCommand(IConsoleCommand* command) {
  if (!command || !MessageNew(game_mode::kMsgConsoleCommand)) return;
  // The id goes first because the server picks the command object by it, and that object then
  // reads its own data. WriteData and ReadData of a command must therefore agree on order and
  // types.
  MessageOut().WriteInt32(command->GetId());
  command->WriteData(MessageOut());
  engine::Network().SendToServer();
  command->OnSent();
}

void GameMode::SendConsoleReply(IConsoleCommand* command) {
  if (!command || !MessageNew(game_mode::kMsgConsoleReply)) return;
  MessageOut().WriteInt32(command->GetId());
  command->WriteReply(MessageOut());
  // The command itself decides who hears the answer. Otherwise it goes to the issuer, which for a
  // command received from a client is the connection OnConsoleCommandMessage stored before running
  // it.
  if (command->ReplyToAll()) {
    engine::Network().SendToAll();
  } else {
    engine::Network().SendToClient(command->GetIssuer());
  }
}

void GameMode::SendConsoleEvent(IConsoleCommand* command) {
  if (!command || !MessageNew(game_mode::kMsgConsoleEvent)) return;
  MessageOut().WriteInt32(command->GetId());
  command->WriteEvent(MessageOut());
  // Unlike a reply, an event goes to the issuer only.
  engine::Network().SendToClient(command->GetIssuer());
}

void GameMode::SendKickMessage(int ownerId, int mode, const std::wstring& text) {
  if (!MessageNew(game_mode::kMsgKick)) return;
  // Mode -1 tells the receiver to use the text as the reason; any other mode selects a translated
  // reason, and the text is then not shown.
  MessageOut().WriteInt32(mode);
  MessageOut().WriteWText(text);
  engine::Network().SendToClient(ownerId);
}

void GameMode::SendPingRequest() {
  if (IsServerSide() || !MessageNew(game_mode::kMsgPingRequest)) return;
  // The client's own clock is sent and comes back untouched. OnPingAnswer must subtract it from
  // the same GetTime, so the two machines' clocks need not agree.
  MessageOut().WriteFloat(static_cast<float>(GetTime()));
  engine::Network().SendToServer();
}

void GameMode::SendTimeSyncRequest() {
  if (IsServerSide() || !MessageNew(game_mode::kMsgTimeSyncRequest)) return;
  MessageOut().WriteFloat(Now());
  engine::Network().SendToServer();
}

// ---- receiving ----

void GameMode::AnswerPing() {
  CNetSession& net = engine::Network();
  float sent = 0.0f;
  MessageIn().ReadFloat(sent);
  // The sender is kept while the message is still open, because the answer is written after the
  // read has ended.
  const int requester = net.GetMessageSender();
  if (!net.EndMessageRead()) return;
  // The answer carries the requester's own time stamp, so it goes to the
  // requester only: any other client would take it for its own ping.
  if (!MessageNew(game_mode::kMsgPingAnswer)) return;
  MessageOut().WriteFloat(sent);
  net.SendToClient(requester);
}

void GameMode::OnPingAnswer() {
  float sent = 0.0f;
  MessageIn().ReadFloat(sent);
  if (!engine::Network().EndMessageRead()) return;
  // The full round trip in milliseconds: sent at 10.00 and answered at 10.08 gives 80.
  m_Ping = (static_cast<float>(GetTime()) - sent) * 1000.0f;
}

void GameMode::OnTimeSyncRequestMessage() {
  CNetSession& net = engine::Network();
  float sent = 0.0f;
  MessageIn().ReadFloat(sent);
  const int requester = net.GetMessageSender();
  // The read is ended before the answer is opened, and a malformed request gets no answer.
  if (!net.EndMessageRead() || !MessageNew(game_mode::kMsgTimeSyncAnswer)) return;
  MessageOut().WriteFloat(sent);
  net.SendToClient(requester);
}

void GameMode::OnGameOverMessage() {
  bool nextLevel = false;
  std::wstring text;
  MessageIn().ReadBool(nextLevel);
  MessageIn().ReadWText(text);
  if (!engine::Network().EndMessageRead()) return;
  ShowGameOver(nextLevel, text);
}

void GameMode::OnLevelChangeMessage() {
  bool hasNextMap = false;
  std::wstring mapName;
  float delay = 0.0f;
  MessageIn().ReadBool(hasNextMap);
  MessageIn().ReadWText(mapName);
  MessageIn().ReadFloat(delay);
  if (!engine::Network().EndMessageRead()) return;
  BeginLevelChange(hasNextMap, std::string(mapName.begin(), mapName.end()), delay);
}

void GameMode::OnNoticeMessage() {
  int32_t type = 0;
  MessageIn().ReadInt32(type);
  auto notice = MakeNotice(type);
  // Even a notice that cannot be built has to end the read before leaving.
  if (!notice) return (void)engine::Network().EndMessageRead();
  const bool read = notice->Read(MessageIn());
  // Reading may overwrite the type the notice was created with, so it is compared again; a notice
  // that turns out to be of another type is dropped. The read is ended first in the chain, so it
  // happens whatever the other tests say.
  if (!engine::Network().EndMessageRead() || !read || notice->GetType() != type || IsServerSide()) return;
  INetPlayer* local = session::GetLocalPlayer();
  switch (type) {
    case game_mode::kNoticeKicked: {
      if (!local) {
        ShowNotice(*notice);
        return;
      }
      // The kicked player is normally in the first slot; the second is used only when the first is
      // -1.
      const int id = notice->GetFirstPlayer() != -1 ? notice->GetFirstPlayer() : notice->GetSecondPlayer();
      // Everybody else reads who was kicked; the one kicked leaves instead.
      if (id == -1 || id != session::NetIdOf(local)) {
        ShowNotice(*notice);
        return;
      }
      // The local player is the one kicked: he gets no notice, and the host and the platform's
      // events are told of the network error instead.
      engine::Network().Host().Request("NetworkError 12");
      if (auto* events = dynamic_cast<IPlatformEvents*>(g_pGame)) events->OnNetworkError(kNetErrorKicked, "");
      return;
    }
    case game_mode::kNoticeJoined:
      // AnnounceNotice keeps the same rule for the server's own screen: no joining lines over the
      // main menu.
      if (!IsMainMenuVisible()) ShowNotice(*notice);
      return;
    case game_mode::kNoticeLeft:
      // Shown by the HUD's network part only, which is not there yet.
      return;
    default:
      ShowNotice(*notice);
      return;
  }
}

void GameMode::OnNoticeFromClient() {
  CNetSession& net = engine::Network();
  const int sender = net.GetMessageSender();
  // Tested before anything is read, so a connection on its way out costs no more than ending the
  // message.
  if (IsBeingKicked(sender)) return (void)net.EndMessageRead();
  int32_t type = 0;
  int32_t flag = 0;
  MessageIn().ReadInt32(type);
  // This object serves only to parse what came in. It is never relayed; text and value are copied
  // from it into a fresh notice below.
  auto received = MakeNotice(type);
  if (!received) return (void)net.EndMessageRead();
  const bool read = received->Read(MessageIn());
  MessageIn().ReadInt32(flag);
  if (!net.EndMessageRead() || !read || received->GetType() != type) return;
  // A client may only chat or speak a voice line: whatever else it sends
  // goes on as its chat. The line is rebuilt from its text and number alone,
  // in the name of the connection it came on, so a relayed line can never
  // kick, announce, name somebody else or choose a colour or a sound file.
  const bool voice = type == game_mode::kNoticeVoice;
  const int relayedType = voice ? type : game_mode::kNoticeChat;
  INetPlayer* player = session::FindNetPlayerByOwnerID(sender);
  auto notice = MakeNotice(relayedType);
  // The allowance is asked last, so it is spent only on a line that can be relayed. Malformed
  // messages and those of a connection without a player have left by now.
  if (!player || !notice || !TakeChatAllowance(sender)) return;
  std::wstring text = received->GetContentText();
  // Longer text is cut to the limit, not refused.
  if (text.size() > game_mode::kMaxChatLength) text.resize(game_mode::kMaxChatLength);
  // The name comes from the player found for the connection, so whatever ids the client wrote are
  // lost here.
  notice->SetPlayers(session::NetIdOf(player), -1, -1);
  notice->SetTexts(text, std::wstring());
  // Another type's number means something else than a chat mode.
  const int value = received->GetValue();
  // A voice line keeps its number, a chat line keeps only the known mode bits, and any other type
  // relayed as chat gets 0.
  notice->SetValue(voice ? value : type == game_mode::kNoticeChat ? value & game_mode::kChatModeBits : 0);
  // A line sent to the own side reads so wherever it is shown.
  const bool teamOnly = !voice && (flag != 0 || notice->IsTeamOnly());
  if (!voice) notice->SetTeamOnly(teamOnly);
  // The text comes from a player, so it is marked literal, to be shown as written.
  notice->SetTextIsLiteral(true);
  RelayNotice(*notice, sender, teamOnly);
}

// A few lines in a row, then about one a second: a flood of chat is
// dropped here, neither relayed nor printed.
bool GameMode::TakeChatAllowance(int sender) {
  const float now = static_cast<float>(GetTime());
  ChatAllowance& allowance = m_ChatAllowances[sender];
  // A first line, or a clock that has gone back, counts as no time passed. Otherwise a negative
  // difference would take lines away from the allowance.
  if (allowance.at < 0.0f || now < allowance.at) allowance.at = now;
  // The allowance refills with the time since the last attempt and is capped at the burst size, so
  // a long silence does not save up an endless run of lines.
  allowance.lines = std::min(game_mode::kChatBurstLines,
                             allowance.lines + (now - allowance.at) * game_mode::kChatLinesPerSecond);
  allowance.at = now;
  // A whole line is needed. With 1.6 left the line passes and 0.6 remains; the next needs another
  // 0.4 from the refill. A refused line costs nothing, and the part already gained is kept.
  if (allowance.lines < 1.0f) {
    ++m_ChatLinesDropped;
    return false;
  }
  allowance.lines -= 1.0f;
  return true;
}

void GameMode::OnConsoleCommandMessage() {
  CNetSession& net = engine::Network();
  int32_t id = 0;
  MessageIn().ReadInt32(id);
  const int sender = net.GetMessageSender();
  // Id 0 carries answers only; a peer never sends it. A kicked player is
  // not heard in the 2 seconds it keeps its connection.
  const bool heard = id != kConsoleAnswerCommandId && sender > net::kServerOwnerID && !IsBeingKicked(sender);
  // A sender who is not heard never reaches the lookup, and null then covers all refusals: wrong
  // sender, no command list and unknown id.
  IConsoleCommand* command = heard && m_ConsoleCommands ? m_ConsoleCommands->FindById(id, false) : nullptr;
  if (!command) return (void)net.EndMessageRead();
  const bool read = command->ReadData(MessageIn());
  if (!net.EndMessageRead() || !read) return;
  // Set after the data is read and taken from the connection, so the data cannot decide who the
  // issuer is. ExecuteReceived comes last, since the reply goes back to this issuer.
  command->SetIssuer(sender);
  m_ConsoleCommands->ExecuteReceived(command);
}

void GameMode::OnConsoleReplyMessage() { ReadConsoleAnswer(false); }

void GameMode::OnConsoleEventMessage() { ReadConsoleAnswer(true); }

// Replies and events share the path and differ only in which pair of the command's methods reads
// and shows them. The flag must match the message, because the two carry different data.
void GameMode::ReadConsoleAnswer(bool event) {
  CNetSession& net = engine::Network();
  int32_t id = 0;
  MessageIn().ReadInt32(id);
  IConsoleCommand* command = m_ConsoleCommands ? m_ConsoleCommands->FindById(id, true) : nullptr;
  if (!command) return (void)net.EndMessageRead();
  const bool read = event ? command->ReadEvent(MessageIn()) : command->ReadReply(MessageIn());
  // A short or overlong answer is dropped, never shown half read.
  if (!net.EndMessageRead() || !read) return;
  if (event) {
    command->ShowEvent();
  } else {
    command->ShowReply();
  }
}

void GameMode::OnKickMessage() {
  int32_t mode = 0;
  std::wstring text;
  MessageIn().ReadInt32(mode);
  MessageIn().ReadWText(text);
  if (!engine::Network().EndMessageRead()) return;
  std::wstring reason;
  // Mode -1 carries the reason as text. If that text is empty, the reason with index 0 stands in,
  // so mode -1 with no text reads the same as mode 0.
  if (mode == -1) {
    reason = text.empty() ? std::wstring(TranslateKey(game_mode::KickReasonKey(0)).c_str()) : text;
  } else {
    reason = TranslateKey(game_mode::KickReasonKey(mode)).c_str();
  }
  std::wstring shown;
  // A reason that translates to nothing selects the wording without one, so no empty brackets are
  // shown.
  if (!reason.empty()) {
    shown = std::wstring(TranslateKey("&NetMsg_YouHaveBeenKickedOut_Reason&").c_str()) + L" (" + reason + L")";
  } else {
    shown = TranslateKey("&NetMsg_YouHaveBeenKickedOut_NoReason&").c_str();
  }
  // Kept as well as shown, so the text is there even when the level module is missing or is no
  // network module and the last line shows nothing.
  m_KickedText = shown;
  // A player without a screen (a headless client) reads why on its terminal.
  CrashLog("[GameMode] %s\n", ScriptWideToAnsi(server_console::TerminalSafe(shown)).c_str());
  if (m_LevelModule && m_LevelModule->IsNetModule()) m_LevelModule->ShowKickedText(shown);
}

// ---- announcing and showing ----

void GameMode::AnnounceNotice(const INetNotice& notice) {
  // Blocking stops both the sending and the server's own display.
  if (!IsServerSide() || m_NoticesBlocked) return;
  SendNoticeToAll(notice);
  const int type = notice.GetType();
  // The notice has already gone to the clients here; only the server's own display is left out
  // while its main menu is open.
  if ((type == game_mode::kNoticeJoined || type == game_mode::kNoticeLeft) && IsMainMenuVisible()) return;
  ShowNotice(notice);
}

// Null when no notice can be built. SendNetMessage accepts that, so the result can be passed on
// without a test.
std::unique_ptr<INetNotice> GameMode::NetMessageSimple(const std::wstring& text) const {
  std::unique_ptr<INetNotice> notice = MakeNotice(game_mode::kNoticeText);
  if (notice) notice->SetTexts(text, std::wstring());
  return notice;
}

// Takes ownership, so the notice is destroyed on return whether or not it was sent.
void GameMode::SendNetMessage(std::unique_ptr<INetNotice> notice) {
  if (!notice || !IsAuthority()) return;
  AnnounceNotice(*notice);
}

void GameMode::OnNoticeShown(const std::wstring& text) {
  // The dedicated server's terminal reads what its manager shows, so a line
  // waiting for a player prints once it is shown, and never twice.
  if (IsServerSide()) server_console::PrintShown(text);
  constexpr size_t kKeptNotices = 32;
  // The oldest line goes before the new one is added: the 33rd pushes out the first, and the list
  // never grows past 32.
  if (m_ShownNotices.size() >= kKeptNotices) m_ShownNotices.erase(m_ShownNotices.begin());
  m_ShownNotices.push_back(text);
}

bool GameMode::ShowNotice(const INetNotice& notice) {
  // False means that nothing was queued: notices are blocked or there is no manager. Otherwise the
  // manager's own answer is passed on.
  if (m_NoticesBlocked || !m_NoticeManager) return false;
  return m_NoticeManager->QueueNotice(notice);
}

void GameMode::ShowTextNoticeKey(const char* key) { ShowTextNotice(TranslateKey(key).c_str()); }

void GameMode::SetNetWarning(int kind, int index) {
  // Only the server sets warnings. Kind 1 is blue, kind 2 is red and any other kind is the general
  // one, which alone is read by GetNetWarningText. An index of -1 stands for no warning.
  if (!IsServerSide()) return;
  if (kind == 1) {
    m_NetWarningMsgBlue = index;
  } else if (kind == 2) {
    m_NetWarningMsgRed = index;
  } else {
    m_NetWarningMsg = index;
  }
}

void GameMode::ClearNetWarnings() {
  m_NetWarningMsg = -1;
  m_NetWarningMsgBlue = -1;
  m_NetWarningMsgRed = -1;
}

std::wstring GameMode::GetNetWarningText() const {
  if (!session::GetLocalPlayer() || m_NetWarningMsg < 0) return std::wstring();
  const std::vector<std::string>& keys = game_mode::NetWarningTextKeys();
  // Too large an index falls back to the last entry: 30 becomes 23. The size test after it still
  // covers a table with fewer than 24 texts, where the result is empty.
  const int index = std::min(m_NetWarningMsg, kNetWarningTexts - 1);
  if (index >= static_cast<int>(keys.size())) return std::wstring();
  return TranslateKey(keys[index].c_str()).c_str();
}

void GameMode::AnnounceKillsWithoutDeath(INetPlayer* player, int count) {
  // Only multiples of four are announced, so 5, 6 and 7 pass in silence.
  if (!player || count % 4 != 0) return;
  const char* key = nullptr;
  const std::string* sound = nullptr;
  // Each step has its own text and sound. From 12 on they stay the same: a count of 16 uses the
  // text for 12 and m_Sounds[9], while the number added below still says 16.
  if (count == 4) {
    key = "&MP_PLAYER_KILLSWITHOUTDEATH_4&", sound = &m_Sounds[7];
  } else if (count == 8) {
    key = "&MP_PLAYER_KILLSWITHOUTDEATH_8&", sound = &m_Sounds[8];
  } else if (count >= 12) {
    key = "&MP_PLAYER_KILLSWITHOUTDEATH_12&", sound = &m_Sounds[9];
  }
  if (sound && !sound->empty()) PlaySound2D(sound->c_str(), false, 1.0f, 0.0f, 0.0f, 0);
  std::wstring text = key ? std::wstring(TranslateKey(key).c_str()) : std::wstring();
  // The local player's text holds only the count. For somebody else the inner call fills the first
  // placeholder with the nick and the outer one the next with the count, so the translated text
  // must keep that order.
  if (player == session::GetLocalPlayer()) {
    text += ReplaceFirst(TranslateKey("&MP_LOCAL_PLAYER_KILLSWITHOUTDEATH&").c_str(), std::to_wstring(count));
  } else {
    text += ReplaceFirst(ReplaceFirst(TranslateKey("&MP_SOME_PLAYER_KILLSWITHOUTDEATH&").c_str(), player->GetNick()),
                         std::to_wstring(count));
  }
  ShowTextNotice(text);
}

void GameMode::AnnounceKillsInRow(INetPlayer* player, int count) {
  // Kills in a row are shown to the player who made them only, unlike kills without a death, which
  // are announced for others too.
  if (!player || player != session::GetLocalPlayer()) return;
  const char* key = nullptr;
  // Both tables are offset by the count: 3 takes kKeys[1] and m_Sounds[4]. Counts 2 to 5 thus use
  // sounds 3 to 6, just below those of AnnounceKillsWithoutDeath. Any other count has no headline
  // and no sound, but the line with the number still appears.
  if (count >= 2 && count <= 5) {
    static constexpr const char* kKeys[] = {"&MP_PLAYER_KILLSINROW_2&", "&MP_PLAYER_KILLSINROW_3&",
                                            "&MP_PLAYER_KILLSINROW_4&", "&MP_PLAYER_KILLSINROW_5&"};
    key = kKeys[count - 2];
    PlaySound2D(m_Sounds[3 + count - 2].c_str(), false, 1.0f, 0.0f, 0.0f, 0);
  }
  std::wstring text = key ? std::wstring(TranslateKey(key).c_str()) : std::wstring();
  text += ReplaceFirst(TranslateKey("&MP_LOCAL_PLAYER_KILLSINROW&").c_str(), std::to_wstring(count));
  ShowTextNotice(text);
}

// ---- disconnect time-out ----

void GameMode::ScheduleDisconnectTimeout(float seconds) {
  // The pending call is cancelled first, so scheduling again replaces the time-out instead of
  // adding a second one.
  CancelDisconnectTimeout();
  CallScriptMethodIn("EnableDisconnectTimeout", seconds);
}

// Calls are found by this name, so it has to stay the same as the one ScheduleDisconnectTimeout
// uses.
void GameMode::CancelDisconnectTimeout() { CancelScriptMethod("EnableDisconnectTimeout"); }

void GameMode::EnableDisconnectTimeout() { CancelDisconnectTimeout(); }
