#pragma once
// The launcher's start-up, main loop and shut-down as one function of the
// platform it runs on, so every stop and exit code can be driven by fakes.

#include <cstdint>
#include <memory>
#include <string_view>

#include "launcher/LauncherServices.h"
#include "platform/os/services.h"

namespace launcher {

inline constexpr std::string_view kProductFolder = "Zephyrix";
// The window title (string resource 160).
inline constexpr std::string_view kDisplayName = "Zephyrix";
inline constexpr int kRequiredEngineVersion = 0x10001;
inline constexpr std::string_view kInstanceMutexName = "Global\\VardexEngine4Wuq2Mutex";
inline constexpr std::string_view kDefaultIniPath = "game.ini";
inline constexpr int kSplashBitmapId = 159;
inline constexpr int kTitleStringId = 160;

inline constexpr int kWriteModeDocuments = 1;
inline constexpr int kWriteModeGameFolder = 5;
inline constexpr int kSourceArchive = 1;
inline constexpr int kSourceProductFolder = 2;
inline constexpr int kSourceDataFolder = 7;
inline constexpr int kArchiveCount = 64;
inline constexpr uint64_t kFreeSpaceWantedMegabytes = 200;

inline constexpr int kExitStopped = 0;
inline constexpr int kExitGameFailed = 1;
// Another copy holds the single-instance lock: a script that starts the game
// must see that nothing ran.
inline constexpr int kExitAlreadyRunning = 3;

struct LauncherPlatform {
  os::Services& services;
  ILauncherEngine& engine;
  ILauncherFileSystem& files;
  // The single-instance mutex, held for as long as this object lives (the
  // process, for the real launcher), even by an instance started with "-ami".
  std::unique_ptr<os::NamedMutex> instance_mutex;
};

// Runs the launcher on `command_line` (the program's arguments, without its
// own path) and answers the process exit code: 0 for every stop before the
// game runs but the refused second copy (3), 1 when the game cannot be created or initialised, else the quit
// message's code. Whatever was started is shut down in reverse order on every
// path, and the sticky-keys setting found at start is put back.
int RunLauncher(LauncherPlatform& platform, std::string_view command_line, int show_command);

}  // namespace launcher
