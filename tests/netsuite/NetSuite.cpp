/*
 * Sets up what the scenarios run: settings files go into a process's folder first, then the
 * program starts there with its log and output in one stream. The dedicated server's constructor
 * follows that order and keeps port 0 unless a listening port is read from the output. Names and
 * search ports derive from the test's process id, which keeps parallel runs apart. The pace
 * helpers convert between game and wall seconds through one environment variable, which the
 * wall-clock guard sets to 1 and later puts back.
 */
#include "tests/netsuite/NetSuite.h"

#include <regex>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace netsuite {

std::filesystem::path Program() { return ZX_PROGRAM_PATH; }
std::filesystem::path SearchProgram() { return ZX_SEARCH_PATH; }

WallClockPace::WallClockPace() {
  if (const char* scale = std::getenv("ZX_REALTIME_SCALE")) {
    // Copied because the setenv below may invalidate the pointer getenv returned.
    m_Previous = scale;
    m_HadPrevious = true;
  }
  ::setenv("ZX_REALTIME_SCALE", "1", 1);
}

WallClockPace::~WallClockPace() {
  if (m_HadPrevious) {
    ::setenv("ZX_REALTIME_SCALE", m_Previous.c_str(), 1);
  } else {
    ::unsetenv("ZX_REALTIME_SCALE");
  }
}

double SuitePace() {
  const char* text = std::getenv("ZX_REALTIME_SCALE");
  if (!text || !*text) return 1.0;
  char* end = nullptr;
  // "4" gives 4; "4x" stops before the x, and "0.5" is below the range, so both give 1.
  const double scale = std::strtod(text, &end);
  // The program refuses anything else and would never start.
  return *end == '\0' && scale >= 1.0 && scale <= 64.0 ? scale : 1.0;
}

Clock::duration WallTimeOf(double gameSeconds) {
  // At a pace of 4, 20 game seconds are 5 wall seconds.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gameSeconds / SuitePace()));
}

double GameSecondsSince(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count() * SuitePace();
}

ChildProcess::Options GameCommand(const ProcessFolder& folder, const std::vector<std::string>& args) {
  ChildProcess::Options options = folder.Command("/bin/sh", {});
  // The shell becomes the program: the pid signalled is the program's own.
  // Its log lines come on its terminal, where the suite reads them.
  options.argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", Program().string(), "--wd", "-verbose",
                  "-discovery-ports", std::to_string(DiscoveryFirstPort())};
  // The shell takes the program's path as $0 and everything after it as "$@", so these arguments
  // arrive unsplit, behind the fixed ones.
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  return options;
}

std::string RunName(const std::string& base) { return base + "-" + std::to_string(::getpid()); }

// Below the kernel's ephemeral ports, where servers on "-port 0" land.
int DiscoveryFirstPort() { return 20000 + static_cast<int>(::getpid() % 1500) * 8; }

namespace {
// The game's own script files end their lines with a carriage return.
bool WriteScript(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  // An ofstream creates no directories, so a missing folder shows here as false.
  return static_cast<bool>(out);
}
}  // namespace

bool WriteServerSettings(const ProcessFolder& folder, const ServerRules& rules) {
  std::vector<std::string> lines = {"!ServerName(s)", "!MaxPlayers(i)", "!Password(s)", "",
                                    "ServerName(\"" + rules.name + "\")", "MaxPlayers(8)"};
  // Without a password the line is left out altogether, not written with an empty value.
  if (!rules.password.empty()) lines.push_back("Password(\"" + rules.password + "\")");
  return WriteScript(folder.ProfilesDir() / "ServerSettings.scr", lines);
}

bool WriteDedicatedSettings(const ProcessFolder& folder, const std::string& map, const std::string& mode) {
  return WriteScript(folder.GameDir() / "Zephyrix" / "DedicatedServerSettings.scr",
                     {"!Map(s, s)", "!InternetServer(i)", "!PublicSlots(i)", "!PrivateSlots(i)", "!PlayersToStart(i)",
                      "!LoopMaps(i)", "", "Map(\"" + map + "\", \"" + mode + "\")", "InternetServer(0)",
                      "PublicSlots(8)", "PrivateSlots(0)", "PlayersToStart(1)", "LoopMaps(1)"});
}

DedicatedServer::DedicatedServer(const std::string& name, const ServerRules& rules, const std::string& mode,
                                 const std::vector<std::string>& extraArgs)
    : m_Folder(name) {
  // Giving up here leaves no process and port 0. Process() dereferences the pointer, so a test
  // must check Port() before using it; Transcript() copes with either state.
  if (!m_Folder.Ready() || !WriteServerSettings(m_Folder, rules) || !WriteDedicatedSettings(m_Folder, "Quarry", mode)) {
    return;
  }
  std::vector<std::string> args = {"-dedicated", "-port", "0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  m_Process = std::make_unique<ChildProcess>(GameCommand(m_Folder, args));
  if (const std::optional<std::uint16_t> port = WaitListeningPort(*m_Process, In(std::chrono::seconds(30)))) {
    m_Port = *port;
  }
}

std::string DedicatedServer::Transcript() const { return m_Process ? Joined(m_Process->Lines()) : std::string(); }

// One plain line followed by "[log] 3 more times: " and the same text counts as 1 + 3 = 4.
size_t CountWithRepeats(const std::vector<std::string>& lines, const std::string& line) {
  static const std::regex note("^\\[log\\] ([0-9]+) more times: (.*)$");
  size_t count = 0;
  for (const std::string& each : lines) {
    std::smatch match;
    if (each == line) {
      ++count;
    } else if (std::regex_match(each, match, note) && match[2].str() == line) {
      count += std::stoul(match[1].str());
    }
  }
  return count;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace netsuite
