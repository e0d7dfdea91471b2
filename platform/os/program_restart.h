#pragma once
// Starting this program again in place of the running process: the game does
// it after a video change the renderer only takes at start-up. The new run is
// always the running program's own file, never a name looked up on the path
// or taken from input, with the one game switch "-ami" (the launcher then
// skips its single-instance check, which the old process may still hold).
// Headless, the run switches of this run follow it: the write directory
// ("--wd"), "-frames", "-seconds" and "-step" with their values, so that a
// restarted headless run ends as the first one would.

#include <string>
#include <vector>

namespace os {

inline constexpr const char* kRestartSwitch = "-ami";
// The longest path of the program's file taken; a longer one is no path.
inline constexpr size_t kMaxExecutablePath = 511;

class IProgramRestart {
 public:
  virtual ~IProgramRestart() = default;
  // The running program's own file, resolved.
  virtual bool GetOwnExecutable(std::string* path) = 0;
  // Replaces the process; returns (false) only when the new run cannot start.
  virtual bool Replace(const std::string& path, const std::vector<std::string>& arguments) = 0;
  // Ends the process at once with the code.
  virtual void EndProcess(int code) = 0;
};

// /proc/self/exe, execv (no path search) and _exit, with the standard
// streams flushed first.
class LinuxProgramRestart final : public IProgramRestart {
 public:
  bool GetOwnExecutable(std::string* path) override;
  bool Replace(const std::string& path, const std::vector<std::string>& arguments) override;
  void EndProcess(int code) override;
};

// The switches of this run's command line that a restart hands on, in order.
std::vector<std::string> RunSwitchesToKeep(const std::vector<std::string>& tokens);
// The new run's arguments after its path: "-ami", then the switches kept.
std::vector<std::string> RestartArguments(const std::vector<std::string>& tokens);

// The process's restarter: the Linux one unless a test set its own (null
// sets the Linux one back).
IProgramRestart& ProgramRestart();
void SetProgramRestart(IProgramRestart* restart);

// Replaces the process by a new run of its own file. Without the file's path
// the process ends at once with code 0; false when the new run cannot start.
bool RestartProgram(const std::vector<std::string>& runTokens);

}  // namespace os
