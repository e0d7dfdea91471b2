#include "platform/os/program_restart.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace os {
namespace {

IProgramRestart*& Current() {
  static IProgramRestart* current = nullptr;
  return current;
}

}  // namespace

bool LinuxProgramRestart::GetOwnExecutable(std::string* path) {
  char buffer[kMaxExecutablePath + 1];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) > kMaxExecutablePath) return false;
  path->assign(buffer, static_cast<size_t>(length));
  return true;
}

bool LinuxProgramRestart::Replace(const std::string& path, const std::vector<std::string>& arguments) {
  if (path.empty() || path[0] != '/') return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // What this run has printed stays in front of what the new one prints.
  std::fflush(nullptr);
  execv(path.c_str(), argv.data());
  return false;
}

void LinuxProgramRestart::EndProcess(int code) {
  std::fflush(nullptr);
  _exit(code);
}

std::vector<std::string> RunSwitchesToKeep(const std::vector<std::string>& tokens) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == "--wd") {
      kept.push_back(token);
    } else if ((token == "-frames" || token == "-seconds" || token == "-step") && i + 1 < tokens.size()) {
      kept.push_back(token);
      kept.push_back(tokens[++i]);
    }
  }
  return kept;
}

std::vector<std::string> RestartArguments(const std::vector<std::string>& tokens) {
  std::vector<std::string> arguments{kRestartSwitch};
  for (std::string& kept : RunSwitchesToKeep(tokens)) arguments.push_back(std::move(kept));
  return arguments;
}

IProgramRestart& ProgramRestart() {
  static LinuxProgramRestart linux_restart;
  return Current() ? *Current() : linux_restart;
}

void SetProgramRestart(IProgramRestart* restart) { Current() = restart; }

bool RestartProgram(const std::vector<std::string>& runTokens) {
  IProgramRestart& restart = ProgramRestart();
  std::string path;
  if (!restart.GetOwnExecutable(&path) || path.empty()) {
    restart.EndProcess(0);
    return false;
  }
  return restart.Replace(path, RestartArguments(runTokens));
}

}  // namespace os
