#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/AdminPassword.h"
#include "launcher/EngineBinding.h"
#include "launcher/Launcher.h"

// The command line as the launcher reads it: the arguments joined by blanks,
// without the program's own path.
int main(int argc, char** argv) {
  std::string command_line;
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
    args.emplace_back(argv[i]);
  }
  // A tool for the server's operator: no game, no instance lock.
  switch (launcher::AskedToHashAdminPassword(args)) {
    case launcher::EHashAdminPasswordAsk::kAlone:
      return launcher::RunHashAdminPassword(stdin, stdout, stderr);
    case launcher::EHashAdminPasswordAsk::kMixed:
      std::fwrite(launcher::kHashAdminPasswordMixedLine.data(), 1, launcher::kHashAdminPasswordMixedLine.size(),
                  stderr);
      return launcher::kHashAdminPasswordMixedCode;
    case launcher::EHashAdminPasswordAsk::kNone:
      break;
  }
  launcher::EngineX86Binding engine;
  launcher::FileSystemBinding files;
  launcher::LauncherPlatform platform{os::LinuxServices(), engine, files, nullptr};
  constexpr int kShowNormal = 1;
  return launcher::RunLauncher(platform, command_line, kShowNormal);
}
