#include "platform/engine/core/main_loop.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/CommandLineSwitches.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

struct MainLoopState {
  std::deque<EngineMessage> messages;
  EngineSwitches switches;
  bool splashShown = false;
  bool quitPosted = false;
  uint64_t firstFrame = 0;
  // When the run began on the wall clock and the game clock, for the
  // summary's real-time factor (the headless race's speed is its figure).
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  double startedAtGameTime = 0.0;
  std::chrono::steady_clock::time_point nextFrameAt{};
  // LoadConfiguration may keep the argument pointers; they live here.
  std::vector<std::string> argumentTexts;
  std::vector<char*> arguments;
  std::string commandLine;
  engine::RunReporter reporter = nullptr;
};

MainLoopState& LoopState() {
  static MainLoopState state;
  return state;
}

// A run longer than this is a typo, not a test: a bound keeps a mistyped
// switch from holding a machine for days.
constexpr int64_t kMaxFrameLimit = 100'000'000;
constexpr double kMaxSecondsLimit = 7.0 * 24.0 * 3600.0;
// Past this, a frame's wall-clock share is shorter than a loopback round trip.
constexpr double kMaxRealtimeScale = 64.0;
// The link's patience is divided by the same pace: it takes every pace the run may.
static_assert(kMaxRealtimeScale == CEnetTransport::kMaxTimeScale);

bool ParseSwitchInt(const std::string& text, int64_t& out, int64_t most) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || value <= 0 || value > most) return false;
  out = value;
  return true;
}

// "1,30,120": each a frame count, at most kMaxDumpFrames of them.
constexpr size_t kMaxDumpFrames = 64;
bool ParseFrameList(const std::string& text, std::vector<int64_t>& out) {
  std::vector<int64_t> frames;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    int64_t frame = 0;
    if (!ParseSwitchInt(text.substr(start, comma - start), frame, kMaxFrameLimit)) return false;
    frames.push_back(frame);
    if (frames.size() > kMaxDumpFrames) return false;
    start = comma + 1;
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  out = std::move(frames);
  return true;
}

bool ParseSwitchPort(const std::string& text, int64_t& out) {
  if (text == "0") {
    out = 0;
    return true;
  }
  return ParseSwitchInt(text, out, 65535);
}

bool ParseSwitchSeconds(const std::string& text, double& out, double most) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.0 || value > most) return false;
  out = value;
  return true;
}

// Frames in real time wait for the wall clock; headless runs never wait.
// A frame that came late is made up by the next ones running sooner, so a
// busy moment does not leave the game's clock behind the players' for good;
// a stall longer than kMaxCatchUp (a stopped process) is not made up.
constexpr std::chrono::milliseconds kMaxCatchUp{500};

void PaceToWallClock(MainLoopState& state, double step, double scale) {
  const auto now = std::chrono::steady_clock::now();
  if (state.nextFrameAt > now) {
    std::this_thread::sleep_until(state.nextFrameAt);
  } else if (now - state.nextFrameAt > kMaxCatchUp) {
    state.nextFrameAt = now;
  }
  const auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(step / scale));
  state.nextFrameAt += length;
}

// The snapshots the run asked for after this frame: the UI's, then the world's.
void PrintDumpsAfterFrame(const EngineSwitches& switches, uint64_t frames) {
  const auto asked = [frames](const std::vector<int64_t>& list) {
    return std::binary_search(list.begin(), list.end(), static_cast<int64_t>(frames));
  };
  std::string text;
  if (asked(switches.dumpUIAt)) text += "UI at frame " + std::to_string(frames) + ":\n" + engine::ui::DumpUI();
  if (asked(switches.dumpWorldAt)) text += engine::world::DumpWorld(static_cast<long long>(frames));
  if (text.empty()) return;
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// A filter naming no class would print an empty dump that looks like an
// empty level: the run stops before it starts instead.
bool DumpWorldClassesKnown(const EngineSwitches& switches) {
  for (const std::string& name : switches.dumpWorldFilter) {
    if (engine::rtti::FindClassByName(name.c_str())) continue;
    CrashLogWarning("[IGame::Initialize] refused engine switch \"%.40s %.80s\": no class has that name\n",
                    std::string(command_line::kDumpWorldFilter).c_str(), name.c_str());
    return false;
  }
  return true;
}

}  // namespace

void PostQuitMessage(int code) {
  engine::PostEngineMessage(EngineMessage{kEngineMessageQuit, code});
  engine::HostCallLog().Add("PostQuitMessage " + std::to_string(code));
}

void ShowSplashscreen(void* /*instance*/, int bitmapId, int titleId, void* /*icon*/) {
  LoopState().splashShown = true;
  engine::HostCallLog().Add("ShowSplashscreen " + std::to_string(bitmapId) + " " + std::to_string(titleId));
}

void HideSplashscreen() {
  LoopState().splashShown = false;
  engine::HostCallLog().Add("HideSplashscreen");
}

int DeleteSaves(const char* writeDirectory) {
  engine::HostCallLog().Add(std::string("DeleteSaves ") + (writeDirectory ? writeDirectory : ""));
  // Only the file system's own write directory is ours to clean.
  // Where the save folder would be written tells which folder is the write directory.
  const std::string saveFolder = fs::full_path(engine::saves::kSaveFolder);
  std::error_code error;
  if (!writeDirectory || saveFolder.empty() ||
      !std::filesystem::equivalent(std::filesystem::path(writeDirectory),
                                   std::filesystem::path(saveFolder).parent_path(), error)) {
    CrashLogWarning("[DeleteSaves] %s is not the write directory\n", writeDirectory ? writeDirectory : "(null)");
    return 0;
  }
  int deleted = 0;
  // Profiles keep their saves in folders of their own below the save folder.
  for (const std::string& path :
       fs::search(engine::saves::kSaveFolder, std::string("*") + engine::saves::kSaveExtension, true)) {
    if (fs::rem_file(path)) ++deleted;
  }
  return deleted;
}

int IGame::Initialize(const char* commandLine, int /*showCommand*/, void* /*icon*/, int /*reserved1*/,
                      int /*reserved2*/) {
  MainLoopState& state = LoopState();
  const std::vector<std::string> tokens = engine::SplitCommandLine(commandLine);
  EngineSwitches switches;
  std::string refused;
  if (!engine::ParseEngineSwitches(tokens, switches, &refused)) {
    CrashLogWarning(
        "[IGame::Initialize] refused engine switch \"%.80s\" (-frames 1..100000000, -seconds up to one week, "
        "-step up to 1 s, -port 0..65535, at most 64 frames to -dump-ui-at and -dump-world-at)\n",
        refused.c_str());
    return 1;
  }
  if (!DumpWorldClassesKnown(switches)) return 1;
  const std::optional<double> scale = engine::RealtimeScaleFromEnvironment();
  if (!scale) {
    CrashLogWarning("[IGame::Initialize] refused ZX_REALTIME_SCALE (a number from 1 to 64)\n");
    return 1;
  }
  switches.realtimeScale = *scale;
  engine::SetEngineSwitches(switches);
  state.argumentTexts = tokens;
  state.commandLine = std::string(" ") + (commandLine ? commandLine : "");
  state.arguments.clear();
  for (std::string& text : state.argumentTexts) state.arguments.push_back(text.data());
  state.arguments.push_back(nullptr);
  engine::HostCallLog().Add("IGame::Initialize");
  OnCreate();
  LoadConfiguration(state.arguments.data(), static_cast<int>(state.argumentTexts.size()));
  SetDefaultEngineConfiguration();
  // The video values the last run stored, before the game reads them.
  engine::video::LoadStoredConfiguration();
  OnInitialize();
  OnRendererInitialized();
  return 0;
}

void IGame::OnPaint() {
  MainLoopState& state = LoopState();
  CFrameLoop& loop = engine::FrameLoop();
  if (state.switches.realtime) PaceToWallClock(state, loop.GetStep(), state.switches.realtimeScale);
  loop.RunFrame(this);
  const uint64_t frames = loop.GetFrameCount() - state.firstFrame;
  PrintDumpsAfterFrame(state.switches, frames);
  if (state.quitPosted) return;
  const bool framesDone = state.switches.frameLimit > 0 && frames >= static_cast<uint64_t>(state.switches.frameLimit);
  const bool secondsDone = state.switches.secondsLimit > 0 && GetTime() >= state.switches.secondsLimit - 1e-9;
  if (!framesDone && !secondsDone) return;
  state.quitPosted = true;
  PostQuitMessage(0);
}

void IGame::ExitGame() {
  engine::HostCallLog().Add("IGame::ExitGame");
  MainLoopState& state = LoopState();
  if (state.quitPosted) return;
  state.quitPosted = true;
  PostQuitMessage(0);
}

bool IGame::TryQuit() {
  engine::HostCallLog().Add("IGame::TryQuit");
  return true;
}

ISaveManager* IGame::GetSaveManager() { return &engine::SaveManager(); }

void IGame::OnBubbleEnter(const char* name) { engine::HostCallLog().Add(std::string("OnBubbleEnter ") + (name ? name : "")); }

void IGame::OnBubbleLeave(const char* name) { engine::HostCallLog().Add(std::string("OnBubbleLeave ") + (name ? name : "")); }

namespace engine {

const std::string& GetCommandLineText() { return LoopState().commandLine; }

bool PeekEngineMessage(EngineMessage& message) {
  const MainLoopState& state = LoopState();
  if (state.messages.empty()) return false;
  message = state.messages.front();
  return true;
}

bool GetEngineMessage(EngineMessage& message) {
  MainLoopState& state = LoopState();
  if (state.messages.empty()) return false;
  message = state.messages.front();
  state.messages.pop_front();
  return true;
}

void PostEngineMessage(const EngineMessage& message) { LoopState().messages.push_back(message); }

std::optional<double> RealtimeScaleFromEnvironment() {
  const char* text = std::getenv("ZX_REALTIME_SCALE");
  if (!text || !*text) return 1.0;
  double scale = 0.0;
  if (!ParseSwitchSeconds(text, scale, kMaxRealtimeScale) || scale < 1.0) return std::nullopt;
  return scale;
}

bool ParseEngineSwitches(const std::vector<std::string>& tokens, EngineSwitches& out, std::string* refused) {
  EngineSwitches parsed = out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    const bool hasValue = i + 1 < tokens.size();
    bool ok = true;
    // The program's one table of switches says which take a value.
    const command_line::KnownSwitch* known = command_line::FindKnownSwitch(token);
    const bool flag = known && known->value == command_line::SwitchValue::kNone;
    if (token == command_line::kRealtime) {
      parsed.realtime = true;
    } else if (token == command_line::kDumpUI) {
      parsed.dumpUI = true;
    } else if (token == command_line::kTraceUI) {
      parsed.traceUI = true;
    } else if (token == command_line::kVerbose) {
      parsed.verbose = true;
    } else if (token == command_line::kDumpWorld) {
      parsed.dumpWorld = true;
    } else if (token == command_line::kDumpUIAt) {
      ok = hasValue && ParseFrameList(tokens[i + 1], parsed.dumpUIAt);
    } else if (token == command_line::kDumpWorldAt) {
      ok = hasValue && ParseFrameList(tokens[i + 1], parsed.dumpWorldAt);
    } else if (token == command_line::kDumpWorldFilter) {
      // A class name is a word of the registry: bounded, no blanks to split.
      ok = hasValue && !tokens[i + 1].empty() && tokens[i + 1].size() <= 128 && tokens[i + 1][0] != '-';
      if (ok) parsed.dumpWorldFilter.push_back(tokens[i + 1]);
    } else if (token == command_line::kFrames) {
      ok = hasValue && ParseSwitchInt(tokens[i + 1], parsed.frameLimit, kMaxFrameLimit);
    } else if (token == command_line::kSeconds) {
      ok = hasValue && ParseSwitchSeconds(tokens[i + 1], parsed.secondsLimit, kMaxSecondsLimit);
    } else if (token == command_line::kStep) {
      ok = hasValue && ParseSwitchSeconds(tokens[i + 1], parsed.step, CFrameLoop::kMaxStep);
    } else if (token == command_line::kOnline) {
      // The folder is optional: a following switch is not taken for one.
      const bool given = hasValue && !tokens[i + 1].empty() && tokens[i + 1][0] != '-';
      const std::optional<std::string> folder =
          given ? engine::online::ResolveFolder(tokens[i + 1], fs::full_path("out"))
                : std::optional<std::string>(engine::online::kDefaultFolder);
      ok = folder.has_value();
      if (ok) parsed.onlineFolder = *folder;
      parsed.onlineFolderNamed = ok && given;
      // Without a folder there is no value to step over.
      if (!given) continue;
    } else if (token == command_line::kPort) {
      int64_t port = 0;
      ok = hasValue && ParseSwitchPort(tokens[i + 1], port);
      parsed.port = static_cast<int>(port);
    } else if (token == command_line::kDiscoveryPorts) {
      // Runs beside other servers of this machine keep their searches apart.
      int64_t first = 0;
      ok = hasValue && ParseSwitchInt(tokens[i + 1], first, 65536 - net::discovery::kDefaultPortCount);
      parsed.discoveryPort = static_cast<int>(first);
    } else {
      continue;
    }
    if (!ok) {
      if (refused) *refused = hasValue ? token + " " + tokens[i + 1] : token;
      return false;
    }
    if (!flag) ++i;
  }
  out = parsed;
  return true;
}

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> tokens;
  if (!commandLine) return tokens;
  std::string current;
  for (const char* c = commandLine; *c; ++c) {
    if (*c != ' ' && *c != '\t') {
      current.push_back(*c);
      continue;
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    current.clear();
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

void SetEngineSwitches(const EngineSwitches& switches) {
  MainLoopState& state = LoopState();
  state.switches = switches;
  state.quitPosted = false;
  state.firstFrame = FrameLoop().GetFrameCount();
  state.startedAt = std::chrono::steady_clock::now();
  state.startedAtGameTime = Tools().GetTime();
  if (switches.step > 0.0) FrameLoop().SetStep(switches.step);
  ui::SetUITracePrinted(switches.traceUI);
  fs::crashlog::set_verbose(switches.verbose);
  // A folder the player named may be a link he made (one folder shared by
  // several programs); the default name gets no such trust.
  if (switches.onlineFolderNamed) fs::trust_folder_link(switches.onlineFolder);
  if (!switches.onlineFolder.empty()) {
    Online().Enable(switches.onlineFolder);
    // On this machine the online service is the player's sign-in: with it
    // on, the platform's current user is signed in, as the menus that lead
    // to the leaderboards and online play ask.
    CPlatformService& platform = Platform();
    if (platform.IsCurrentUserValid()) platform.SetSignedIn(platform.GetCurrentUser(), true);
  }
  if (switches.discoveryPort > 0) Discovery().SetPortRange(switches.discoveryPort, net::discovery::kDefaultPortCount);
}

const EngineSwitches& GetEngineSwitches() { return LoopState().switches; }

bool IsSplashscreenShown() { return LoopState().splashShown; }

std::string LevelNameOfFile(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string RunSummary() {
  // The level as the player names it (-level takes "Oval", not the file the
  // engine loaded for it), which stays the run's level after the player has
  // gone back to the menu.
  const std::string level = LevelNameOfFile(GetLastLoadedLevelFile());
  const std::string log = fs::crashlog::path();
  const MainLoopState& state = LoopState();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - state.startedAt).count();
  const double simulated = Tools().GetTime() - state.startedAtGameTime;
  char clock[96];
  if (wall > 0.0 && simulated > 0.0) {
    std::snprintf(clock, sizeof(clock), "%.3f s of game time (%.1fx real time)", Tools().GetTime(), simulated / wall);
  } else {
    std::snprintf(clock, sizeof(clock), "%.3f s of game time", Tools().GetTime());
  }
  return "level " + (level.empty() ? std::string("(none)") : level) + ", " +
         std::to_string(FrameLoop().GetFrameCount() - LoopState().firstFrame) + " frames, " + clock +
         ", crash log " + (log.empty() ? std::string("(standard error)") : log);
}

void SetRunReporter(RunReporter reporter) { LoopState().reporter = reporter; }
RunReporter GetRunReporter() { return LoopState().reporter; }
std::string RunReport() {
  // The run is over: the screens its tear-down hides and deletes are no part
  // of it, and must not print behind the run's last line.
  ui::SetUITracePrinted(false);
  const RunReporter reporter = LoopState().reporter;
  // What the keys did comes first: the race's table stays next to the summary.
  std::string report = run_report::Lines();
  if (reporter) report += reporter();
  if (LoopState().switches.dumpUI) report += ui::DumpUI();
  if (LoopState().switches.dumpWorld) report += world::DumpWorld(-1);
  return report;
}

void ResetMainLoop() {
  MainLoopState& state = LoopState();
  state = MainLoopState{};
  run_report::Reset();
  fs::crashlog::set_verbose(false);
}

}  // namespace engine
