// The developer switches of the command line and the developer file
// "debugconf.scr".

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/media/game_requests.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

// Starts with the defaults from the struct, so an option that neither the command line nor the
// developer file names keeps its default.
DeveloperOptions g_DeveloperOptions;
bool g_bDeveloperSwitchedOnInMenu = false;

namespace {

// Presence sets the option as soon as the key appears, whatever follows it, and can never clear
// it. IntAsBool needs a whole number after the key and can switch the option either way.
enum class DebugValueKind { Presence, IntAsBool };

// The member pointer lets one loop in ReadDebugConfig write whichever option the entry names, so a
// plain switch needs only a new table row.
struct DebugBoolKey {
  const char* key;
  DebugValueKind kind;
  bool DeveloperOptions::*option;
};

// Keys that only switch one developer option.
constexpr DebugBoolKey kDebugBoolKeys[] = {
    {"EnableSight", DebugValueKind::Presence, &DeveloperOptions::EnableSight},
    {"UseDeveloperCheats", DebugValueKind::Presence, &DeveloperOptions::UseDeveloperCheats},
    {"UseFKeysWithCtrl", DebugValueKind::Presence, &DeveloperOptions::UseFKeysWithCtrl},
    {"NoLogos", DebugValueKind::Presence, &DeveloperOptions::NoLogos},
    {"SaveUiPacks", DebugValueKind::Presence, &DeveloperOptions::SaveUiPacks},
    {"ShowLDMessages", DebugValueKind::IntAsBool, &DeveloperOptions::ShowLDMessages},
    {"EnableDebugKeys", DebugValueKind::IntAsBool, &DeveloperOptions::EnableDebugKeys},
    {"RecordRoute", DebugValueKind::Presence, &DeveloperOptions::RecordRoute},
    {"EnableObservedChange", DebugValueKind::Presence, &DeveloperOptions::EnableObservedChange},
    {"DisableGhostMode", DebugValueKind::Presence, &DeveloperOptions::DisableGhostMode},
    {"UseGhostManager", DebugValueKind::IntAsBool, &DeveloperOptions::UseGhostManager},
    {"ForceGhostSave", DebugValueKind::IntAsBool, &DeveloperOptions::ForceGhostSave},
    {"ExportCheckpointTimes", DebugValueKind::IntAsBool, &DeveloperOptions::ExportCheckpointTimes},
    {"MarchForward", DebugValueKind::IntAsBool, &DeveloperOptions::MarchForward},
    {"SandsOfTime", DebugValueKind::IntAsBool, &DeveloperOptions::SandsOfTime},
    {"ShowNetworkDebugInfo", DebugValueKind::IntAsBool, &DeveloperOptions::ShowNetworkDebugInfo},
    {"DirectionInputCurveSwitch", DebugValueKind::IntAsBool, &DeveloperOptions::DirectionInputCurveSwitch},
    {"ShowSpeedometer", DebugValueKind::IntAsBool, &DeveloperOptions::ShowSpeedometer},
    {"SingleLapRace", DebugValueKind::IntAsBool, &DeveloperOptions::SingleLapRace},
    {"ShowCarAdvanceOnTrack", DebugValueKind::IntAsBool, &DeveloperOptions::ShowCarAdvanceOnTrack},
    {"ShowBoostfeats", DebugValueKind::IntAsBool, &DeveloperOptions::ShowBoostfeats},
    {"ForceGamepadInput", DebugValueKind::IntAsBool, &DeveloperOptions::ForceGamepadInput},
    {"EnableSurfaceShowing", DebugValueKind::Presence, &DeveloperOptions::EnableSurfaceShowing},
    {"CanMoveHud", DebugValueKind::IntAsBool, &DeveloperOptions::CanMoveHud},
    {"DebugVisualiseMatrices", DebugValueKind::Presence, &DeveloperOptions::DebugVisualiseMatrices},
    {"EnableUnlockAllQuadsButton", DebugValueKind::IntAsBool, &DeveloperOptions::EnableUnlockAllQuadsButton},
    {"EnableQuickEventButton", DebugValueKind::IntAsBool, &DeveloperOptions::EnableQuickEventButton},
    {"EnableTimeAttackButton", DebugValueKind::IntAsBool, &DeveloperOptions::EnableTimeAttackButton},
    {"VardexSpyEnable", DebugValueKind::IntAsBool, &DeveloperOptions::VardexSpyEnable},
};

// Accepted for older files; they change nothing any more.
constexpr const char* kDebugIgnoredKeys[] = {"SaveGame", "SaveGameCtrl", "SetLogLevel", "ShowCollidingObject",
                                             "EnableEchoFX"};

// The keys that turn the developer keys on, and with them the rest of the file.
constexpr const char* kDebugEnablingKeys[] = {"UseDeveloperKeys", "LogDofAndBlurVars"};

// Checks the kind as well as the presence of the parameter, so a parameter of another kind counts
// as none. An empty keyword answers false too.
bool IsIntParam(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Get() ? keyword.Get()->Param(n) : nullptr;
  return param && param->kind == CWVPARSE_KIND_INT;
}

// Compares without regard to case, so "PS3" and "ps3" both give 2. An unknown or empty name gives
// 0.
int UiWorkModeFromName(const qrv::string& name) {
  if (strcasecmp(name.c_str(), "xbox") == 0) return 1;
  if (strcasecmp(name.c_str(), "ps3") == 0) return 2;
  return 0;
}

// Looks through the file's whole keyword chain before any key is applied, so the enabling key may
// stand anywhere, even last. The reference is taken by value, which leaves the caller's at the
// head of the chain. A key in the enabling list must also set developerKeysActive in
// ReadDebugConfigSpecial, or the file would be read while RunConsoleCommands still refused its
// commands.
bool FileEnablesDeveloperKeys(ScriptRef keyword) {
  for (; keyword; keyword = keyword.Next()) {
    for (const char* key : kDebugEnablingKeys) {
      if (keyword.IsKeyword(key)) return true;
    }
  }
  return false;
}

// The value of a command-line switch that takes one: the next argument when
// there is one.
const char* NextArgument(char** arguments, int count, int& i) {
  if (i + 1 >= count || !arguments[i + 1]) return nullptr;
  // Moves the caller's index on to the value, so the loop in ParseCommandLine does not read it
  // again as a switch.
  return arguments[++i];
}

}  // namespace

// Takes the switches from left to right, matching them exactly and with regard to case; unknown
// ones are passed over. Order matters for recording: "-fps=60 -avirec a.avi" enables the video at
// 60, while with the two swapped the enabling call still gets the earlier rate. A null array or a
// null entry is tolerated.
void Game::ParseCommandLine(char** arguments, int count) {
  GameDeveloperState& state = g_GameDeveloperState;
  for (int i = 0; arguments && i < count; ++i) {
    const char* argument = arguments[i];
    if (!argument) continue;
    if (std::strcmp(argument, "-avicodec") == 0) {
      ChooseAVICodecAndExit();
    } else if (std::strncmp(argument, "-fps=", 5) == 0) {
      // A rate of zero or less would stall the capture clock; such a value keeps the rate.
      const float rate = std::strtof(argument + 5, nullptr);
      // Text that is not a number parses as 0 and is dropped by the same test; infinity and NaN
      // fail the finite check.
      if (std::isfinite(rate) && rate > 0.0f) state.RecordingFrameRate = rate;
    } else if (std::strcmp(argument, "-cssrec") == 0) {
      const char* name = NextArgument(arguments, count, i);
      if (!name) name = "SSCapture";
      // The default name goes through this check as well. A refusal skips the rest of the branch,
      // so screenshotsEnabled is not set here and ToggleRecording has no screenshot capture to
      // start on its account.
      if (!game_paths::IsContainedPath(name)) {
        CrashLogWarning("Game: screenshot name '%s' lies outside the write directory; no recording\n", name);
        continue;
      }
      state.screenshotsEnabled = true;
      EnableContinuousScreenshotRecording(name, state.RecordingFrameRate);
    } else if (std::strcmp(argument, "-avirec") == 0) {
      const char* file = NextArgument(arguments, count, i);
      if (!file) file = "VideoCapture.avi";
      if (!game_paths::IsContainedPath(file)) {
        CrashLogWarning("Game: video file '%s' lies outside the write directory; no recording\n", file);
        continue;
      }
      state.aviEnabled = true;
      EnableAVIRecording(file, state.RecordingFrameRate, true);
    } else if (std::strcmp(argument, "-reconstart") == 0) {
      // Only marks recording as running; nothing is started at this point. Together with "-avirec"
      // it makes the first ToggleRecording take the stopping branch, and it blocks the F9 timer
      // key meanwhile.
      state.recordingRunning = true;
    } else if (std::strcmp(argument, "-sssize") == 0) {
      const char* slices = NextArgument(arguments, count, i);
      // A missing value and one that is not a number both come out as 0.
      SetScreenshotSlices(slices ? std::atoi(slices) : 0);
    } else if (std::strcmp(argument, "-safemode") == 0) {
      state.safeMode = true;
      SetSafeMode(true);
    } else if (std::strcmp(argument, "-nohyperthreading") == 0) {
      DebugDisableHyperThreading();
    } else if (std::strcmp(argument, "-nomovieview") == 0) {
      state.noMovieView = true;
    } else if (std::strcmp(argument, "-ingamenosprites") == 0) {
      state.inGameNoSprites = true;
    } else if (std::strcmp(argument, "-nologos") == 0) {
      // The same option as the file's "NoLogos" key. That key can only set it, so either source is
      // enough and neither undoes the other.
      g_DeveloperOptions.NoLogos = true;
    } else if (std::strcmp(argument, "-drawmovieframe") == 0) {
      SetEngineVariable("DrawMovieFrame", 1);
    }
  }
}

void Game::ReadDebugConfigFile(const char* path) {
  ScriptRef script = LoadScript(path);
  if (!script) return;
  // A file anyone can drop into the write directory must not switch on
  // cheats or run console commands on a player's machine: without the
  // developer keys the file changes nothing.
  if (!developerKeysActive && !FileEnablesDeveloperKeys(script)) {
    CrashLogWarning("Game: developer keys are off; developer file '%s' ignored\n", path);
    script.Release();
    return;
  }
  debugConfigLoaded = true;
  // Walks with a second reference, because script has to stay at the head of the chain for the
  // Release that follows. The answer of ReadDebugConfig is not used, so an unknown key passes
  // without a message.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) ReadDebugConfig(keyword);
  script.Release();
}

// Answers whether the key was recognised, not whether it changed anything: an ignored key also
// gives true. The first match ends the search, so a key listed in the table never reaches the two
// functions called at the end.
bool Game::ReadDebugConfig(const ScriptRef& keyword) {
  if (!keyword) return false;
  for (const char* key : kDebugIgnoredKeys) {
    if (keyword.IsKeyword(key)) return true;
  }
  for (const DebugBoolKey& entry : kDebugBoolKeys) {
    if (!keyword.IsKeyword(entry.key)) continue;
    if (entry.kind == DebugValueKind::Presence) {
      g_DeveloperOptions.*entry.option = true;
    } else {
      // "UseGhostManager 0" and a bare "UseGhostManager" both give false, although the default is
      // true; "ShowLDMessages 2" gives true, as any number but 0 does.
      g_DeveloperOptions.*entry.option = IsIntParam(keyword, 0) && keyword.GetInt(0) != 0;
    }
    return true;
  }
  return ReadDebugConfigValue(keyword) || ReadDebugConfigSpecial(keyword);
}

// Keys that carry a value of their own kind.
bool Game::ReadDebugConfigValue(const ScriptRef& keyword) {
  DeveloperOptions& options = g_DeveloperOptions;
  if (keyword.IsKeyword("DebugActionEnabled")) {
    options.DebugActionEnabled = keyword.GetInt(0);
  } else if (keyword.IsKeyword("ShowPlayingSounds")) {
    playingSoundsKind = keyword.GetInt(0);
  } else if (keyword.IsKeyword("ConsoleCommand")) {
    // Only collected here; RunConsoleCommands carries them out later, in the order of the file. A
    // repeated key adds another command instead of replacing the first.
    consoleCommands.emplace_back(keyword.GetString(0).c_str());
  } else if (keyword.IsKeyword("UiWorkMode")) {
    SetEngineVariable("UiWorkMode", UiWorkModeFromName(keyword.GetString(0)));
  } else if (keyword.IsKeyword("SandsOfTimeAmount")) {
    options.SandsOfTimeAmount = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("DieInfo")) {
    // Parameters 0 and 1 are the two switches and the colour starts at parameter 2, so the order
    // in the file is fixed. RestartInfo below has the same layout.
    options.DieInfo = keyword.GetInt(0) != 0;
    options.DieInfoSecond = keyword.GetInt(1) != 0;
    options.DieInfoColour = keyword.GetVec3(2);
  } else if (keyword.IsKeyword("RestartInfo")) {
    options.RestartInfo = keyword.GetInt(0) != 0;
    options.RestartInfoSecond = keyword.GetInt(1) != 0;
    options.RestartInfoColour = keyword.GetVec3(2);
  } else if (keyword.IsKeyword("VardexSpyHost")) {
    VardexSpy::ConfigureHost(keyword.GetString(0).c_str());
  } else if (keyword.IsKeyword("VardexSpyPort")) {
    VardexSpy::ConfigurePort(keyword.GetInt(0));
  } else {
    return false;
  }
  return true;
}

// Keys that switch the game's own fields or the engine.
bool Game::ReadDebugConfigSpecial(const ScriptRef& keyword) {
  if (keyword.IsKeyword("LogDofAndBlurVars")) {
    // Unlike "UseDeveloperKeys", this leaves the option of that name alone. OnInputKey can then
    // pass its first test, but F8 and the numpad keys stay off because they ask for the option
    // itself.
    developerKeysActive = true;
  } else if (keyword.IsKeyword("UseDeveloperKeys")) {
    g_DeveloperOptions.UseDeveloperKeys = true;
    developerKeysActive = true;
  } else if (keyword.IsKeyword("RenderComments")) {
    renderComments = true;
  } else if (keyword.IsKeyword("DebugVisualisation")) {
    debugVisualisation = true;
  } else if (keyword.IsKeyword("EnableAudioLog")) {
    SetEngineVariable("AudioLog", 1);
  } else if (keyword.IsKeyword("FSReadMemBuffer")) {
    fs::enable_read_membuffer(true);
  } else if (keyword.IsKeyword("TutorialUnavailable")) {
    // The key states the opposite of the option, which is true by default, so its presence clears
    // it.
    g_DeveloperOptions.TutorialAvailable = false;
  } else if (keyword.IsKeyword("ForceUiFromXML")) {
    SetEngineVariable("ForceUiFromXml", 1);
  } else {
    return false;
  }
  return true;
}

void Game::RunConsoleCommands() {
  // Console commands reach deep into the engine; only a developer set-up runs them.
  if (!developerKeysActive) return;
  // The list is not emptied afterwards, so a second call would run every command again.
  for (const std::string& command : consoleCommands) {
    // A trace of what the developer file did to this run.
    CrashLog("Game: console command '%s'\n", command.c_str());
    ExecuteConsoleCommand(command.c_str());
  }
}
