#pragma once
// What the scenarios share: the program's command lines, the files an admin
// writes before starting a server, and a dedicated server started and
// listening in a folder of its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/netsuite/ChildProcess.h"

namespace netsuite {

std::filesystem::path Program();
std::filesystem::path SearchProgram();

// The program with these arguments in the folder, its crash-log lines
// (standard error) in the same stream as its standard output, so that a
// wait sees both in the order they were written.
ChildProcess::Options GameCommand(const ProcessFolder& folder, const std::vector<std::string>& args);

// While it lives, the programs this test starts pace their game clocks to
// the wall clock one to one, whatever the suite's ZX_REALTIME_SCALE: for the
// scenarios whose order of events a clock running ahead of its peers could
// change. A span of game seconds is measured at the pace instead, with the
// helpers below.
class WallClockPace {
 public:
  WallClockPace();
  ~WallClockPace();
  WallClockPace(const WallClockPace&) = delete;
  WallClockPace& operator=(const WallClockPace&) = delete;

 private:
  std::string m_Previous;
  bool m_HadPrevious = false;
};

// The game seconds to each wall second that the programs this test starts
// run at under -realtime: the suite's ZX_REALTIME_SCALE, 1 without one.
double SuitePace();
// How long the programs' game clock takes for so many of its seconds, on
// the wall clock the suite waits by.
Clock::duration WallTimeOf(double gameSeconds);
// The game seconds the suite's programs ran since then, at their pace.
double GameSecondsSince(Clock::time_point since);

// A unique name for this run's servers.
std::string RunName(const std::string& base);
// The first of this run's eight server-search ports: servers of other runs
// on this machine answer neither its searches nor its lone racers.
int DiscoveryFirstPort();

// The server's rules as the admin writes them (a password in the clear, as
// typed by hand; the game seals it at its next save).
struct ServerRules {
  std::string name;
  std::string password;
};
bool WriteServerSettings(const ProcessFolder& folder, const ServerRules& rules);
// What a dedicated server hosts: the map and the network mode's name.
bool WriteDedicatedSettings(const ProcessFolder& folder, const std::string& map, const std::string& mode);

// A dedicated server on a free port, started in its folder; Port() is 0 when
// it never said where it listens.
class DedicatedServer {
 public:
  DedicatedServer(const std::string& name, const ServerRules& rules, const std::string& mode = "simple",
                  const std::vector<std::string>& extraArgs = {});
  ProcessFolder& Folder() { return m_Folder; }
  ChildProcess& Process() { return *m_Process; }
  std::uint16_t Port() const { return m_Port; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }
  // Everything it printed so far, for a failure's message.
  std::string Transcript() const;

 private:
  ProcessFolder m_Folder;
  std::unique_ptr<ChildProcess> m_Process;
  std::uint16_t m_Port = 0;
};

// The lines joined, one a line, for failure messages.
std::string Joined(const std::vector<std::string>& lines);
// How often line was written, counting the log's notes of repeats after it.
size_t CountWithRepeats(const std::vector<std::string>& lines, const std::string& line);

}  // namespace netsuite
