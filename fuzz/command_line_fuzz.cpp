// Reads arbitrary text as the program's command line, the way a start-up
// reads it: the launcher's argument table and its whole-token switch tests,
// the engine's switches, and the gate every file name from the command line
// passes before the game writes or reads it. Whatever the line holds, the
// table stays inside its buffers, accepted switches lie within their limits
// (a refused line changes none), and no accepted name leaves the game's files.
// Then the booted game's own switch parser reads the same line, as its
// start-up does: whatever it accepts, the names it keeps stay inside.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "launcher/CommandLine.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// The game the launcher boots, with its file system; "-record" without a
// level ends the run, which here only counts.
Game* BootedGame() {
  static Game* const game = [] {
    Game* booted = dynamic_cast<Game*>(fuzz_support::BootGame("zx-command-line-fuzz"));
    fs::crashlog::set_exit_handler([](int) {});
    return booted;
  }();
  if (!game) std::abort();
  return game;
}

// Rooted, on a drive, or climbing above where it starts at some point of
// its walk: a name that would leave the game's files.
bool ClimbsOrRoots(std::string_view path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':')) return true;
  int depth = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == ".." && --depth < 0) return true;
    if (part != ".." && part != "." && !part.empty()) ++depth;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

void CheckArgumentTable(std::string_view line) {
  launcher::CommandLineTable table;
  launcher::SplitCommandLine("Zephyrix", line, &table);
  if (table.argc() < 1 || table.argc() > static_cast<int>(launcher::kArgumentTableEntries)) std::abort();
  if (table.BufferUsed() > launcher::kArgumentBufferSize) std::abort();
  size_t used = 0;
  for (int i = 0; i < table.argc(); ++i) {
    const std::string_view arg = table.Arg(i);
    if (i > 0 && !launcher::HasCommandLineToken(line, arg)) std::abort();
    used += arg.size() + 1;
  }
  if (used != table.BufferUsed()) std::abort();
  (void)launcher::IniPathFromTable(table, "Zephyrix.ini");
}

void CheckEngineSwitches(const char* line) {
  const std::vector<std::string> tokens = engine::SplitCommandLine(line);
  const EngineSwitches before;
  EngineSwitches switches = before;
  std::string refused;
  if (!engine::ParseEngineSwitches(tokens, switches, &refused)) {
    const bool unchanged = switches.frameLimit == before.frameLimit && switches.secondsLimit == before.secondsLimit &&
                           switches.step == before.step && switches.port == before.port &&
                           switches.onlineFolder == before.onlineFolder;
    if (!unchanged || refused.empty()) std::abort();
    return;
  }
  if (switches.frameLimit < 0 || switches.frameLimit > 100'000'000) std::abort();
  if (!std::isfinite(switches.secondsLimit) || switches.secondsLimit < 0 || switches.secondsLimit > 7.0 * 24 * 3600) {
    std::abort();
  }
  if (!std::isfinite(switches.step) || switches.step < 0 || switches.step > CFrameLoop::kMaxStep) std::abort();
  if (switches.port < -1 || switches.port > 65535) std::abort();
  if (!switches.onlineFolder.empty() &&
      (switches.onlineFolder.rfind("out", 0) != 0 || ClimbsOrRoots(switches.onlineFolder))) {
    std::abort();
  }
}

// The game's file switches ("-input=", "-avi=" ...) hand their value here.
void CheckFileNames(const char* line) {
  for (const std::string& token : engine::SplitCommandLine(line)) {
    const size_t equals = token.find('=');
    const std::string name = equals == std::string::npos ? token : token.substr(equals + 1);
    if (game_paths::IsContainedPath(name.c_str()) && ClimbsOrRoots(name)) std::abort();
  }
}

// The game's own switches, read as its start-up reads them; what they set is
// put back after, so every input starts from the booted game.
void CheckGameSwitches(Game& game, const char* line) {
  std::vector<std::string> tokens = engine::SplitCommandLine(line);
  std::vector<char*> arguments;
  arguments.reserve(tokens.size() + 1);
  for (std::string& token : tokens) arguments.push_back(token.data());
  arguments.push_back(nullptr);
  const BrimelGameState state = g_BrimelGameState;
  game.ParseCommandLine(arguments.data(), static_cast<int>(tokens.size()));
  const std::string& level = g_BrimelGameState.levelName;
  if (level.find('\0') != std::string::npos || (!level.empty() && ClimbsOrRoots(level) && fs::exists(level))) {
    std::abort();
  }
  g_BrimelGameState = state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game* game = BootedGame();
  // A command line is a C string: it ends at the first zero.
  const std::string line(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  CheckArgumentTable(line);
  CheckEngineSwitches(line.c_str());
  CheckFileNames(line.c_str());
  CheckGameSwitches(*game, line.c_str());
  return 0;
}
