#pragma once
// The processes of the console, spoofing and race scenarios: a server (the
// program, dedicated or hosting a listen game) and scripted players
// (netsuite_client), each in a folder of its own, and the byte forms the
// forged messages are written in.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/netsuite/ChildProcess.h"

namespace netsuite::players {

using namespace std::chrono_literals;

// The game's message numbers the scenarios look for or forge.
inline constexpr int kMsgNickFromClient = 51;
inline constexpr int kMsgConsoleCommand = 65;
inline constexpr int kMsgConsoleReply = 66;
inline constexpr int kMsgConsoleEvent = 67;
inline constexpr int kMsgKick = 68;
inline constexpr int kMsgCrash = 76;
inline constexpr int kMsgEndRaceTime = 78;
inline constexpr int kMsgPowerPlay = 114;
// Error numbers of the console's answers, as their event carries them.
inline constexpr int kNotAdmin = 10;

// How long a step of a scenario may take before it counts as failed: only a
// failure waits this long, so it is sized for a machine under full load
// (a client booting the level while the other suites run), not for speed.
inline constexpr Clock::duration kStepBound = 60s;

// An administrator account as the server's file lists it.
struct AdminAccount {
  std::string login;
  std::string password;
  int rights = 1;
};

struct ServerOptions {
  // "-dedicated" alone, or "-server -level Quarry".
  std::vector<std::string> mode{"-dedicated"};
  std::vector<AdminAccount> admins;
  // The race's time limit in seconds (0 keeps the default rules): in the
  // dedicated server's file, or in the listen server's player's profile.
  int timeLimit = 0;
  // The seconds the server's settings give a joined player to get ready (0
  // keeps the bundled settings' value).
  int awayTime = 0;
  // Extra environment entries ("NAME=value").
  std::vector<std::string> environment;
  std::vector<std::string> extraArgs;
};

class SuiteServer {
 public:
  // A dedicated server hosts `map` (the bundled settings' map when empty).
  SuiteServer(const std::string& name, const ServerOptions& options, const std::string& map = std::string());
  ProcessFolder& Folder() { return m_Folder; }
  ChildProcess& Process() { return *m_Process; }
  // 0 when it never said where it listens.
  std::uint16_t Port() const { return m_Port; }
  std::string Transcript() const;

 private:
  ProcessFolder m_Folder;
  std::unique_ptr<ChildProcess> m_Process;
  std::uint16_t m_Port = 0;
};

// A scripted player: one step a line in, what it sees line by line out.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(const std::string& name, const std::vector<std::string>& environment = {},
                          const std::vector<std::string>& extraArgs = {});
  ProcessFolder& Folder() { return m_Folder; }
  ChildProcess& Process() { return *m_Process; }
  // Takes the nick, joins and waits until it has its owner id and the mode.
  bool Join(std::uint16_t port, const std::string& nick);
  // Join in two steps, for a join that must come at a chosen moment: the
  // program is up and has its nick, then it joins at once.
  bool Prepare(const std::string& nick);
  bool JoinNow(std::uint16_t port);
  int Owner() const { return m_Owner; }
  int ModeNetId() const { return m_ModeNetId; }
  void Step(const std::string& line) { m_Process->WriteLine(line); }
  // The next line (after the last one waited for) the pattern finds.
  std::optional<std::string> Await(const std::string& pattern, Clock::duration bound = kStepBound);
  bool Saw(const std::string& pattern) const;
  // Whether a line the pattern finds came or comes by the bound, wherever it
  // falls: for a line whose order against the waits before it is free.
  bool SeesEver(const std::string& pattern, Clock::duration bound = kStepBound);
  // The network id of the player the owner has, as this machine knows it;
  // 0 when none is listed by the deadline.
  int PlayerNetIdOf(int owner);
  // Whether a "player ..." line the pattern finds comes, listing the
  // players until one does or the deadline passes.
  bool AwaitListed(const std::string& pattern);
  std::string Transcript() const;

 private:
  ProcessFolder m_Folder;
  std::unique_ptr<ChildProcess> m_Process;
  int m_Owner = -1;
  int m_ModeNetId = 0;
};

// The game's end as an admin gives it: the server leaves by its console,
// then each player quits; each must end cleanly.
void EndTheGame(SuiteServer& server, std::initializer_list<ScriptedPlayer*> players);

// The stored form of an administrator's password, from the program's own
// tool; empty when the tool failed.
std::string HashAdminPassword(const std::string& password);

// Byte forms as the game's messages write them, in hex.
std::string HexInt32(int32_t value);
std::string HexWText(const std::wstring& text);
std::string HexOf(const std::string& bytes);

// How many lines of the program's log hold the text once it has written
// that many, or what it has by the bound: a server's terminal goes to its
// log, not to the pipe the suite reads.
size_t AwaitLogCount(const ProcessFolder& folder, const std::string& part, size_t count, Clock::duration bound);

// The numbers in a line that matched "... (\d+) ...", by group.
int GroupInt(const std::string& line, const std::string& pattern, int group = 1);

}  // namespace netsuite::players
