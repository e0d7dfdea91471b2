/*
 * Starts the server and client processes of a scenario and talks to them in lines of text. A
 * server's settings files are written into its folder before its process starts, and the port it
 * then reports is the one players join. A player takes one command a line, and its output is read
 * two ways: Await moves on from the last line waited for, while Saw looks over the lines so far.
 * The hex helpers build message bodies with the same little-endian writer as the profile file.
 */
#include "tests/netsuite/SuitePlayers.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

namespace netsuite::players {
namespace {
std::filesystem::path GameProgram() { return ZX_PROGRAM_PATH; }
std::filesystem::path ClientProgram() { return ZX_CLIENT_PATH; }

std::string Transcript(const ChildProcess& process) {
  std::string text;
  for (const std::string& line : process.Lines()) text += line + "\n";
  return text;
}

// Writes the low `bytes` bytes, lowest first, and drops the rest: 0x0102 in two bytes gives 02 01.
// `bytes` must not exceed 4, since a 32-bit value cannot be shifted by 32 or more.
void AppendLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The profile file is named after the user, cut to what a file name allows.
std::string ProfileFileName() {
  // getpwuid gives null for a user without an entry; the name then stays empty and the file
  // becomes default.pro.
  const passwd* user = getpwuid(getuid());
  std::string name = user && user->pw_name ? std::string(user->pw_name).substr(0, 15) : std::string();
  static const std::string kAllowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _~!@#$^()+={}[-";
  // Works byte by byte after the cut to 15: "j.doe" becomes "j_doe", and a two-byte UTF-8 letter
  // becomes two underscores.
  for (char& c : name) {
    if (kAllowed.find(c) == std::string::npos) c = '_';
  }
  return (name.empty() ? std::string("default") : name) + ".pro";
}

// The profile's store as the game writes it: magic, version, value count,
// then kind, name and data of each value, little-endian.
bool WriteProfileTimeLimit(const ProcessFolder& folder, int seconds) {
  std::string bytes = "ZXPF";
  AppendLittleEndian(bytes, 1, 4);
  // The count of entries in `values` below; the two have to change together.
  AppendLittleEndian(bytes, 2, 4);
  const std::pair<std::string, int> values[] = {{"MP_Server_GameType", 0}, {"MP_Server_limitplayer0t", seconds}};
  for (const auto& [name, value] : values) {
    bytes.push_back('\1');
    AppendLittleEndian(bytes, static_cast<uint32_t>(name.size()), 2);
    bytes += name;
    AppendLittleEndian(bytes, 4, 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(value), 4);
  }
  std::filesystem::create_directories(folder.ProfilesDir());
  std::ofstream out(folder.ProfilesDir() / ProfileFileName(), std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

bool WriteAdmins(const ProcessFolder& folder, const std::vector<AdminAccount>& admins) {
  std::string text = "!Admin( s, s, i )\r\n";
  for (const AdminAccount& admin : admins) {
    const std::string stored = HashAdminPassword(admin.password);
    // A failed hash ends the whole write before the file is opened, so no account is stored with
    // an empty password.
    if (stored.empty()) return false;
    text += "Admin(\"" + admin.login + "\", \"" + stored + "\", " + std::to_string(admin.rights) + ")\r\n";
  }
  std::filesystem::create_directories(folder.ProfilesDir());
  std::ofstream out(folder.ProfilesDir() / "ServerAdmins.scr", std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// What a dedicated server hosts and its time limit, as its operator edits
// the bundled file.
bool WriteDedicatedRules(const ProcessFolder& folder, const std::string& map, int timeLimit) {
  const std::filesystem::path file = folder.GameDir() / "Zephyrix" / "DedicatedServerSettings.scr";
  std::string text;
  for (const std::string& line : ReadFileLines(file)) {
    // Only a line that begins with Map( is replaced; a declaration beginning with !Map( stays as
    // it is.
    const bool replaced = !map.empty() && line.rfind("Map(", 0) == 0;
    text += (replaced ? "Map(\"" + map + "\", \"simple\")" : line) + "\n";
  }
  if (timeLimit > 0) text += "!TimeLimit(i)\nTimeLimit(" + std::to_string(timeLimit) + ")\n";
  // Truncates the file just read, so it may be opened only once `text` holds all its lines.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The server's settings as its admin edits them: the bundled defaults with
// another away time.
bool WriteAwayTime(const ProcessFolder& folder, int seconds) {
  std::string text;
  for (const std::string& line : ReadFileLines(folder.GameDir() / "Zephyrix" / "Data" / "DefaultServerSettings.scr")) {
    const bool replaced = line.rfind("AwayFromKeyboardTime(", 0) == 0;
    text += (replaced ? "AwayFromKeyboardTime(" + std::to_string(seconds) + ")" : line) + "\r\n";
  }
  // Fails when the defaults had no line to replace; otherwise the scenario would run on with a
  // different away time.
  if (text.find("AwayFromKeyboardTime(" + std::to_string(seconds) + ")") == std::string::npos) return false;
  std::filesystem::create_directories(folder.ProfilesDir());
  std::ofstream out(folder.ProfilesDir() / "ServerSettings.scr", std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}
}  // namespace

// Each early return leaves no process and port 0, so a caller has to check Port() before it uses
// Process(), which dereferences the pointer.
SuiteServer::SuiteServer(const std::string& name, const ServerOptions& options, const std::string& map)
    : m_Folder(name) {
  if (!m_Folder.Ready()) return;
  if (!options.admins.empty() && !WriteAdmins(m_Folder, options.admins)) return;
  if (options.awayTime > 0 && !WriteAwayTime(m_Folder, options.awayTime)) return;
  // A dedicated server reads its rules from its own file, a listen server
  // from its player's profile.
  const bool dedicated = options.mode.size() == 1 && options.mode[0] == "-dedicated";
  // Runs even without a map or time limit; the lines are then written back with their text
  // unchanged.
  if (dedicated && !WriteDedicatedRules(m_Folder, map, options.timeLimit)) return;
  if (!dedicated && options.timeLimit > 0 && !WriteProfileTimeLimit(m_Folder, options.timeLimit)) return;
  // The suite reads the server's log lines from its terminal.
  std::vector<std::string> args{"--wd", "-realtime", "-verbose"};
  args.insert(args.end(), options.mode.begin(), options.mode.end());
  args.insert(args.end(), {"-port", "0"});
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  ChildProcess::Options command = m_Folder.Command(GameProgram(), args);
  command.environment.insert(command.environment.end(), options.environment.begin(), options.environment.end());
  m_Process = std::make_unique<ChildProcess>(command);
  // The command line passes port 0, so the number to join on is known only from the running
  // process.
  m_Port = WaitListeningPort(*m_Process, In(kStepBound)).value_or(0);
}

// The qualified name is needed: inside the class a plain Transcript would find this member, not
// the helper above.
std::string SuiteServer::Transcript() const { return m_Process ? players::Transcript(*m_Process) : "(not started)"; }

// Returns without waiting for the program to come up; Prepare does that, so several players can
// boot side by side.
ScriptedPlayer::ScriptedPlayer(const std::string& name, const std::vector<std::string>& environment,
                               const std::vector<std::string>& extraArgs)
    : m_Folder(name) {
  std::vector<std::string> args{"--wd", "-realtime"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  ChildProcess::Options command = m_Folder.Command(ClientProgram(), args);
  command.environment.insert(command.environment.end(), environment.begin(), environment.end());
  m_Process = std::make_unique<ChildProcess>(command);
}

bool ScriptedPlayer::Join(std::uint16_t port, const std::string& nick) { return Prepare(nick) && JoinNow(port); }

bool ScriptedPlayer::Prepare(const std::string& nick) {
  if (!Await("^ready$")) return false;
  // The race mode sends its list of racers ten times a second.
  Step("quiet 103");
  Step("nick " + nick);
  return true;
}

// The two waits depend on the order of the output: a mode line printed before the owner line would
// already be passed over. Ids of 0 or below count as a failed join.
bool ScriptedPlayer::JoinNow(std::uint16_t port) {
  Step("join 127.0.0.1:" + std::to_string(port));
  const std::optional<std::string> owner = Await("^owner [0-9]+$");
  if (!owner) return false;
  m_Owner = GroupInt(*owner, "^owner ([0-9]+)$");
  const std::optional<std::string> mode = Await("^mode [0-9]+$");
  if (!mode) return false;
  m_ModeNetId = GroupInt(*mode, "^mode ([0-9]+)$");
  return m_Owner > 0 && m_ModeNetId > 0;
}

std::optional<std::string> ScriptedPlayer::Await(const std::string& pattern, Clock::duration bound) {
  return m_Process->WaitForLine(std::regex(pattern), In(bound));
}

bool ScriptedPlayer::Saw(const std::string& pattern) const { return m_Process->SawLine(std::regex(pattern)); }

bool ScriptedPlayer::SeesEver(const std::string& pattern, Clock::duration bound) {
  // Saw comes first because Await would miss a line that earlier waits have passed.
  return Saw(pattern) || Await(pattern, bound).has_value();
}

int ScriptedPlayer::PlayerNetIdOf(int owner) {
  // The space at the end keeps owner 1 from matching a line of owner 12.
  const std::regex listed("^player ([0-9]+) owner " + std::to_string(owner) + " ");
  const Deadline deadline = In(kStepBound);
  while (Clock::now() < deadline) {
    for (const std::string& line : m_Process->Lines()) {
      std::smatch match;
      if (std::regex_search(line, match, listed)) return std::stoi(match[1].str());
    }
    // Asks the client to list its players and waits for the list's end.
    Step("players");
    // Waits only for what is left of the bound, so repeated listings together stay within one
    // kStepBound.
    if (!Await("^players [0-9]+$", deadline - Clock::now())) return 0;
  }
  return 0;
}

bool ScriptedPlayer::AwaitListed(const std::string& pattern) {
  const Deadline deadline = In(kStepBound);
  while (Clock::now() < deadline) {
    // Looks at earlier listings too, so a line that was true once still counts after the player's
    // state has changed.
    if (Saw(pattern)) return true;
    Step("players");
    if (!Await("^players [0-9]+$", deadline - Clock::now())) break;
  }
  // A last look, for a matching line that came in while the final wait ran out.
  return Saw(pattern);
}

std::string ScriptedPlayer::Transcript() const { return players::Transcript(*m_Process); }

void EndTheGame(SuiteServer& server, std::initializer_list<ScriptedPlayer*> players) {
  server.Process().WriteLine("/Exit");
  // An EXPECT rather than an ASSERT, so the players are still told to quit when the server ends
  // badly.
  EXPECT_EQ(server.Process().WaitExit(In(kStepBound)), 0) << server.Transcript();
  for (ScriptedPlayer* player : players) {
    player->Step("quit");
    EXPECT_EQ(player->Process().WaitExit(In(kStepBound)), 0) << player->Transcript();
  }
}

std::string HashAdminPassword(const std::string& password) {
  ChildProcess tool({{GameProgram().string(), "-hash-admin-password"}, {}, {}, {}});
  tool.WriteLine(password);
  tool.CloseInput();
  // Skips whatever else the tool prints; this line alone decides the result, as the exit status is
  // not looked at.
  const std::optional<std::string> line = tool.WaitForLine(std::regex("^argon2id\\$"), In(kStepBound));
  tool.WaitExit(In(kStepBound));
  return line.value_or(std::string());
}

// 9 gives "09000000" and -1 gives "ffffffff".
std::string HexInt32(int32_t value) {
  std::string bytes;
  AppendLittleEndian(bytes, static_cast<uint32_t>(value), 4);
  return HexOf(bytes);
}

// A two-byte character count, then two bytes a character with no terminator: L"A" gives "01004100"
// and an empty text "0000". Lengths and characters above 0xFFFF do not fit and lose their high
// bits.
std::string HexWText(const std::wstring& text) {
  std::string bytes;
  AppendLittleEndian(bytes, static_cast<uint32_t>(text.size()), 2);
  for (const wchar_t c : text) AppendLittleEndian(bytes, static_cast<uint32_t>(c), 2);
  return HexOf(bytes);
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside kDigits; as
    // unsigned, 0xE9 gives "e9".
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

size_t AwaitLogCount(const ProcessFolder& folder, const std::string& part, size_t count, Clock::duration bound) {
  const Clock::time_point until = Clock::now() + bound;
  for (;;) {
    const std::vector<std::string> lines = ReadFileLines(folder.StderrFile());
    const size_t found = static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    // Checked after the count, so the log is read at least once even with a zero bound. The result
    // can exceed `count`, and a line holding the text twice counts once.
    if (found >= count || Clock::now() >= until) return found;
    std::this_thread::sleep_for(50ms);
  }
}

int GroupInt(const std::string& line, const std::string& pattern, int group) {
  std::smatch match;
  // The -1 for no match also fails the checks for positive ids in JoinNow. A group that matched no
  // digits makes std::stoi throw instead.
  if (!std::regex_search(line, match, std::regex(pattern))) return -1;
  return std::stoi(match[group].str());
}

}  // namespace netsuite::players
