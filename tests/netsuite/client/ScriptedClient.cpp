#include "tests/netsuite/client/ScriptedClient.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/Quad/RaceCarNet.h"

namespace netsuite_client {
namespace {
constexpr size_t kMaxLineBytes = 4096;
// The pad the player drives with, and the axes of its quad's actions.
constexpr int kPad = 0;
constexpr int kAxisSteer = 0;
constexpr int kAxisBrake = 2;
constexpr int kAxisThrottle = 5;

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 15]);
  }
  return text;
}

bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    uint8_t byte = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || end != text.data() + i + 2) return false;
    bytes.push_back(byte);
  }
  return true;
}

bool ParseInt(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The first word and the rest after one blank.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, std::string()};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

std::string Narrow(const std::wstring& text) {
  std::wstring flat = text;
  for (wchar_t& c : flat) {
    if (c == L'\n' || c == L'\r') c = L' ';
  }
  return ScriptWideToAnsi(flat);
}

// "owner <id> slot <index> nick <nick>": a nick not heard yet shows as "?",
// since reading it would ask the server for it.
std::string DescribePlayer(INetPlayer* player) {
  const std::string nick = player->HasNick() ? Narrow(player->GetNick()) : std::string("?");
  return "owner " + std::to_string(session::OwnerOf(player)) + " slot " + std::to_string(player->GetSlotIndex()) +
         " nick " + nick;
}
}  // namespace

ScriptedClient& Client() {
  // Never destroyed: the crash log may still write while the process exits.
  static ScriptedClient* client = new ScriptedClient;
  return *client;
}

void ScriptedClient::Start() { engine::FrameLoop().AddStageHook(EFrameStage::Input, [this] { OnFrame(); }); }

void ScriptedClient::Emit(const std::string& line) {
  std::lock_guard<std::mutex> guard(m_EmitLock);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  m_Lines.push_back(line);
}

void ScriptedClient::TakeLogText(std::string_view text) {
  // Also on standard error, as the program writes its log.
  std::fwrite(text.data(), 1, text.size(), stderr);
  for (const char c : text) {
    if (c != '\n') {
      if (m_LogPartial.size() < kMaxLineBytes) m_LogPartial.push_back(c);
      continue;
    }
    Emit("log " + m_LogPartial);
    m_LogPartial.clear();
  }
}

void ScriptedClient::OnFrame() {
  if (!engine::Network().HasMessageObserver()) {
    engine::Network().SetMessageObserver(
        [this](int sender, int netId, int type, const std::vector<uint8_t>& payload) {
          OnMessage(sender, netId, type, payload);
        });
  }
  WatchSession();
  WatchPlayers();
  WatchMode();
  // Steps wait for the game's start-up: the initialisation leaves the menu
  // (and the autostart it decides on) to the end of the first frame.
  if (!m_Ready) {
    if (++m_FramesSeen < 2) return;
    m_Ready = true;
    Emit("ready");
  }
  ReadInput();
  RunSteps();
}

void ScriptedClient::ReadInput() {
  if (m_InputEnded) return;
  char buffer[4096];
  for (int reads = 0; reads < 16; ++reads) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP))) return;
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      // Whoever drove this player is gone: so is the player.
      m_InputEnded = true;
      m_Steps.push_back("quit");
      return;
    }
    m_InputLines.Feed(buffer, static_cast<size_t>(got), [this](const std::string& line) {
      if (!line.empty()) m_Steps.push_back(line);
    });
  }
}

void ScriptedClient::RunSteps() {
  if (m_Waiting && !CheckWait()) return;
  while (!m_Steps.empty()) {
    const std::string step = m_Steps.front();
    m_Steps.pop_front();
    if (!RunStep(step)) return;
  }
}

bool ScriptedClient::RunStep(const std::string& line) {
  const auto [verb, rest] = SplitWord(line);
  if (verb == "wait") return RunWait(rest);
  if (verb == "join") {
    RunJoin(rest);
  } else if (verb == "nick") {
    RunNick(rest);
  } else if (verb == "say") {
    RunSay(rest);
  } else if (verb == "hold" || verb == "release") {
    RunInput(verb == "hold", rest);
  } else if (verb == "raw") {
    RunRaw(rest);
  } else if (verb == "notice") {
    RunForgedNotice(rest);
  } else if (verb == "quiet") {
    int type = 0;
    if (ParseInt(rest, type)) m_QuietTypes.push_back(type);
    Emit(ParseInt(rest, type) ? "quiet " + rest : "error quiet needs a message type: " + rest);
  } else if (verb == "cars") {
    RunCars();
  } else if (verb == "players") {
    RunPlayers();
  } else if (verb == "find") {
    RunFind(rest);
  } else if (verb == "quit") {
    Emit("quitting");
    m_InputEnded = true;
    m_Steps.clear();
    PostQuitMessage(0);
    return false;
  } else {
    Emit("error unknown step: " + line);
  }
  return true;
}

bool ScriptedClient::RunWait(const std::string& arguments) {
  const auto [seconds, pattern] = SplitWord(arguments);
  int limit = 0;
  if (!ParseInt(seconds, limit) || limit <= 0 || pattern.empty()) {
    Emit("error wait needs seconds and a pattern: " + arguments);
    return true;
  }
  try {
    m_Wait = PendingWait{std::regex(pattern), pattern, engine::Tools().GetTime() + limit};
  } catch (const std::regex_error&) {
    Emit("error not a pattern: " + pattern);
    return true;
  }
  m_Waiting = true;
  return CheckWait();
}

// A wait looks at the lines printed since the line the last wait matched.
bool ScriptedClient::CheckWait() {
  std::string matched;
  {
    std::lock_guard<std::mutex> guard(m_EmitLock);
    for (size_t i = m_WaitCursor; i < m_Lines.size() && matched.empty(); ++i) {
      if (!std::regex_search(m_Lines[i], m_Wait.pattern)) continue;
      matched = m_Lines[i];
      m_WaitCursor = i + 1;
    }
  }
  if (!matched.empty()) {
    m_Waiting = false;
    Emit("waited " + matched);
    std::lock_guard<std::mutex> guard(m_EmitLock);
    m_WaitCursor = m_Lines.size();
    return true;
  }
  if (engine::Tools().GetTime() < m_Wait.deadline) return false;
  m_Waiting = false;
  Emit("timeout " + m_Wait.text);
  return true;
}

// The same switch and the same start as the program's own "-join".
void ScriptedClient::RunJoin(const std::string& address) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (!game || address.empty()) {
    Emit("error no game to join with, or no address");
    return;
  }
  std::string switchText = "-join";
  std::string value = address;
  char* arguments[] = {switchText.data(), value.data()};
  game->ParseCommandLine(arguments, 2);
  game->AutostartClient();
  Emit("joining " + address);
}

// Before the join this is the profile's nick, the one the join asks for;
// once this machine has its player, its owner asks the server for it.
void ScriptedClient::RunNick(const std::string& nick) {
  const std::wstring wide = ScriptAnsiToWide(nick);
  if (g_pSettings) g_pSettings->m_NetNick = wide;
  if (auto* player = dynamic_cast<NetPlayer*>(session::GetLocalPlayer())) player->SendNickToServer(wide);
  Emit("nick " + nick);
}

// What the chat input does with a typed line: "/..." is a console command.
void ScriptedClient::RunSay(const std::string& text) {
  GameMode* mode = CurrentGameMode();
  if (!mode) {
    Emit("error no game mode to say it in");
    return;
  }
  mode->HandleChatLine(ScriptAnsiToWide(text), false);
  Emit("said " + text);
}

void ScriptedClient::RunInput(bool hold, const std::string& control) {
  int axis = -1;
  float value = hold ? 1.0f : 0.0f;
  if (control == "throttle") axis = kAxisThrottle;
  if (control == "brake") axis = kAxisBrake;
  if (control == "right" || control == "steer") axis = kAxisSteer;
  if (control == "left") {
    axis = kAxisSteer;
    value = -value;
  }
  if (axis < 0 || !engine::Devices().InjectJoyAxis(kPad, axis, value)) {
    Emit("error no such control: " + control);
    return;
  }
  Emit(std::string(hold ? "holding " : "released ") + control);
}

// "raw <target> <type> <hex>": the target is a network id, "mode" or
// "player:<owner id>".
void ScriptedClient::RunRaw(const std::string& arguments) {
  std::istringstream words(arguments);
  std::string target, typeText, hexText;
  words >> target >> typeText >> hexText;
  int netId = 0;
  if (target == "mode") {
    netId = m_ModeNetId;
  } else if (target.rfind("player:", 0) == 0) {
    int owner = -1;
    if (ParseInt(target.substr(7), owner)) {
      if (INetPlayer* player = session::FindNetPlayerByOwnerID(owner)) netId = session::NetIdOf(player);
    }
  } else {
    ParseInt(target, netId);
  }
  int type = 0;
  std::vector<uint8_t> payload;
  CNetSession& net = engine::Network();
  IGSObject* object = netId > 0 ? net.FindObjectByNetID(netId) : nullptr;
  if (!object || !ParseInt(typeText, type) || !ParseHex(hexText, payload)) {
    Emit("error raw needs a known object, a type and hex bytes: " + arguments);
    return;
  }
  if (!net.MessageNew(object, type) || !net.GetMessageWriter().WriteBytes(payload.data(), payload.size()) ||
      !net.SendToServer()) {
    Emit("error raw message not sent: " + arguments);
    return;
  }
  Emit("sent " + std::to_string(netId) + " " + std::to_string(type) + " " + hexText);
}

// "notice <type> <first player net id> <second> <value> <text>": a notice
// of the mode's class with every field as given, sent as a client's chat
// is, so a forger can claim to be anybody.
void ScriptedClient::RunForgedNotice(const std::string& arguments) {
  std::istringstream words(arguments);
  int type = 0, first = -1, second = -1, value = 0;
  words >> type >> first >> second >> value;
  GameMode* mode = CurrentGameMode();
  auto notice = mode && !words.fail() ? mode->MakeNotice(type) : nullptr;
  if (!notice) {
    Emit("error notice needs a mode and type, players, value and text: " + arguments);
    return;
  }
  std::string text;
  std::getline(words >> std::ws, text);
  notice->SetPlayers(first, second, -1);
  notice->SetTexts(ScriptAnsiToWide(text), std::wstring());
  notice->SetValue(value);
  mode->SendNoticeToServer(*notice, 0);
  Emit("sent notice " + std::to_string(type));
}

void ScriptedClient::RunCars() {
  int count = 0;
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* racer = dynamic_cast<NetPlayerKelvo*>(player);
    RaceCarNet* car = racer ? racer->GetCar() : nullptr;
    if (!car) continue;
    const vec3 at = car->GetWorldPosition();
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "car " << session::NetIdOf(player) << " owner "
         << session::OwnerOf(player) << " at " << at.x << ' ' << at.y << ' ' << at.z;
    Emit(line.str());
    ++count;
  }
  Emit("cars " + std::to_string(count));
}

void ScriptedClient::RunPlayers() {
  for (INetPlayer* player : session::GetPlayerList()) {
    Emit("player " + std::to_string(session::NetIdOf(player)) + " " + DescribePlayer(player));
  }
  Emit("players " + std::to_string(session::GetPlayerList().size()));
}

void ScriptedClient::RunFind(const std::string& className) {
  int count = 0;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetNetID() <= 0 || className != object->GetClassNameA()) continue;
    Emit("object " + std::to_string(object->GetNetID()) + " " + className);
    ++count;
  }
  Emit("found " + std::to_string(count));
}

// ---- what this machine sees ----

void ScriptedClient::WatchSession() {
  CNetSession& net = engine::Network();
  const bool connected = net.IsConnectedToServer();
  const int owner = connected ? net.GetLocalOwnerID() : -1;
  if (connected && owner != net::kNoOwner && owner != m_OwnerId) Emit("owner " + std::to_string(owner));
  if (connected && !m_Connected) Emit("connected");
  if (!connected && m_Connected) Emit("disconnected");
  m_Connected = connected;
  if (owner != net::kNoOwner) m_OwnerId = owner;
}

void ScriptedClient::WatchPlayers() {
  std::vector<std::pair<int, std::string>> now;
  for (INetPlayer* player : session::GetPlayerList()) {
    now.emplace_back(session::NetIdOf(player), DescribePlayer(player));
  }
  for (const auto& entry : now) {
    bool same = false;
    for (const auto& old : m_Players) same = same || old == entry;
    if (!same) Emit("player " + std::to_string(entry.first) + " " + entry.second);
  }
  for (const auto& old : m_Players) {
    bool kept = false;
    for (const auto& entry : now) kept = kept || entry.first == old.first;
    if (!kept) Emit("gone " + std::to_string(old.first));
  }
  m_Players = std::move(now);
}

void ScriptedClient::WatchMode() {
  GameMode* mode = CurrentGameMode();
  if (mode != m_Mode) {
    m_Mode = mode;
    m_Shown.clear();
    m_Kicked.clear();
    m_ModeNetId = mode ? mode->GetNetID() : 0;
    if (mode) Emit("mode " + std::to_string(m_ModeNetId));
  }
  if (!mode) return;
  if (m_ModeNetId != mode->GetNetID()) {
    m_ModeNetId = mode->GetNetID();
    Emit("mode " + std::to_string(m_ModeNetId));
  }
  // The mode keeps its latest notices; the new ones follow what was seen.
  const std::vector<std::wstring>& shown = mode->GetShownNotices();
  size_t overlap = std::min(m_Shown.size(), shown.size());
  while (overlap > 0 && !std::equal(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(overlap),
                                    m_Shown.end() - static_cast<std::ptrdiff_t>(overlap))) {
    --overlap;
  }
  for (size_t i = overlap; i < shown.size(); ++i) Emit("shown " + Narrow(shown[i]));
  m_Shown = shown;
  if (mode->GetKickedText() != m_Kicked) {
    m_Kicked = mode->GetKickedText();
    if (!m_Kicked.empty()) Emit("kicked " + Narrow(m_Kicked));
  }
}

void ScriptedClient::OnMessage(int sender, int netId, int type, const std::vector<uint8_t>& payload) {
  if (std::find(m_QuietTypes.begin(), m_QuietTypes.end(), type) != m_QuietTypes.end()) return;
  Emit("msg " + std::to_string(sender) + " " + std::to_string(netId) + " " + std::to_string(type) + " " +
       Hex(payload));
  // The mode's notices may come before this machine's mode was first seen.
  GameMode* mode = CurrentGameMode();
  if (mode && netId == mode->GetNetID() && type == game_mode::kMsgNotice) PrintNotice(*mode, sender, payload);
}

// A notice as the mode's own class reads it.
void ScriptedClient::PrintNotice(GameMode& mode, int sender, const std::vector<uint8_t>& payload) {
  CNetMessageReader reader(payload.data(), payload.size());
  int32_t type = 0;
  reader.ReadInt32(type);
  auto notice = mode.MakeNotice(type);
  if (!notice || !notice->Read(reader)) return;
  Emit("notice " + std::to_string(type) + " sender " + std::to_string(sender) + " players " +
       std::to_string(notice->GetFirstPlayer()) + " " + std::to_string(notice->GetSecondPlayer()) + " value " +
       std::to_string(notice->GetValue()) + " text " + Narrow(notice->GetContentText()));
}

}  // namespace netsuite_client
