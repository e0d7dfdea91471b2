#pragma once
// What the launcher's loop drives besides the game object: the engine's
// message queue, the splash screen record, save deletion, and the engine
// switches of our own that shape a headless run.
//
// Engine switches (whole command-line tokens, read by IGame::Initialize or
// set with engine::SetEngineSwitches):
//   -frames N    post the quit message (code 0) after exactly N frames,
//                1 <= N <= 100,000,000
//   -seconds S   post the quit message (code 0) once the game clock reaches S,
//                0 < S <= one week
//   -step S      fixed frame step in seconds, 0 < S <= 1 (default 1/60)
//   -online [F]  turn the online services on, kept in folder F under the write
//                directory (default "out/Online"; ".." or an absolute path
//                outside the write directory is refused)
//   -realtime    pace frames to the wall clock instead of running as fast as
//                the machine allows; the environment's ZX_REALTIME_SCALE
//                (1 to 64, default 1) runs that many game seconds to each
//                wall second, so runs of several programs over loopback keep
//                their order of events in a fraction of the time; the ENet
//                link's time-outs are divided by it too (net_program.cpp)
//   -dump-ui     the run's report ends with the UI snapshot
//   -dump-ui-at F1,F2,...  print the UI snapshot after each of those frames
//                (1..100,000,000 each, at most 64 of them)
//   -dump-world  the run's report ends with the world dump (world_dump.h)
//   -dump-world-at F1,F2,...  print the world dump after each of those
//                frames (as -dump-ui-at)
//   -dump-world-filter CLASS  (repeatable) the world dumps keep only the
//                objects of that class and its subclasses; a name no class
//                has fails IGame::Initialize
//   -trace-ui    print each UI trace entry (screens shown and hidden, focus,
//                messages and who took them, 2D sounds) with its frame
//   -verbose     every crash-log line also on standard error (without it
//                the terminal shows the run's stages and the warnings only)
// A switch whose value is missing or malformed fails IGame::Initialize.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

struct EngineSwitches {
  int64_t frameLimit = 0;    // 0: none
  double secondsLimit = 0;   // 0: none
  double step = 0;           // 0: keep the frame loop's step
  bool realtime = false;
  double realtimeScale = 1.0;  // game seconds per wall second under -realtime
  bool dumpUI = false;       // the run's report ends with the UI snapshot
  std::vector<int64_t> dumpUIAt;  // frames after which the snapshot is printed
  bool dumpWorld = false;    // the run's report ends with the world dump
  std::vector<int64_t> dumpWorldAt;  // frames after which the world dump is printed
  std::vector<std::string> dumpWorldFilter;  // classes the world dumps keep; empty: all
  bool traceUI = false;      // UI trace entries printed as they happen
  bool verbose = false;      // every crash-log line on standard error
  int port = -1;             // -1: none given; 0: a free one
  int discoveryPort = -1;    // first port of the server search's range; -1: the default
  std::string onlineFolder;  // empty: the online services stay off
  bool onlineFolderNamed = false;  // given on the command line, not the default
};

// The one message the headless engine knows; other ids pass through unchanged.
inline constexpr int kEngineMessageQuit = 0x12;

struct EngineMessage {
  int id = 0;
  int code = 0;
};

// Queues the quit message; the launcher's loop ends with its code.
void PostQuitMessage(int code);

void ShowSplashscreen(void* instance, int bitmapId, int titleId, void* icon);
void HideSplashscreen();
// Deletes the engine's own save files ("saves/*.sav") under the write
// directory; the directory itself and everything else in it stay. Answers the
// number of files deleted.
int DeleteSaves(const char* writeDirectory);

namespace engine {

// Looks at the next message without taking it; false when the queue is empty.
bool PeekEngineMessage(EngineMessage& message);
// Takes the next message; false when the queue is empty.
bool GetEngineMessage(EngineMessage& message);
void PostEngineMessage(const EngineMessage& message);

// Parses the engine switches out of the tokens; false (changing nothing) for a
// malformed one. Tokens the engine does not know are left alone.
// On failure, *refused (when given) names the switch and the value refused.
// The game-time pace of -realtime read from ZX_REALTIME_SCALE: 1 when unset;
// a value that is no number from 1 to 64 is refused (nullopt).
std::optional<double> RealtimeScaleFromEnvironment();
bool ParseEngineSwitches(const std::vector<std::string>& tokens, EngineSwitches& out, std::string* refused = nullptr);
// Splits at blanks and tabs, no quoting.
std::vector<std::string> SplitCommandLine(const char* commandLine);
void SetEngineSwitches(const EngineSwitches& switches);
const EngineSwitches& GetEngineSwitches();
// The whole command line the game was started with, a blank before it so that
// a switch is found as " -name"; empty before the game starts.
const std::string& GetCommandLineText();

bool IsSplashscreenShown();
// One line on how the run went: the last level that ran (by its name, "Oval";
// "(none)" when none did), frames run, the game clock and where the crash
// log is.
std::string RunSummary();
// "Oval" for "Data/Maps/Oval/Oval.exp": the file's name without its folders
// and extension.
std::string LevelNameOfFile(const std::string& file);
// The run's closing lines: what the player's keys did (run_report.h), then
// the game's own (a race's results), asked for once the run is over and while
// the game still stands. Once asked, the UI trace (-trace-ui) stops printing:
// the summary stays the run's last line. The game
// takes its reporter away before it goes.
using RunReporter = std::string (*)();
void SetRunReporter(RunReporter reporter);
RunReporter GetRunReporter();
std::string RunReport();
// The message queue, splash state, switches and frame limits back to a fresh start.
void ResetMainLoop();

}  // namespace engine

#pragma GCC visibility pop
