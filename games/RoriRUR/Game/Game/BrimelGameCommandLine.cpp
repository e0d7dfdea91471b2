// The framework's command-line switches, its options of the developer file,
// the dedicated server's settings file and the profile's file name.

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// A recording of the menus: an empty level line, then the recording itself.
bool HoldsMenuRecording(const std::string& file) {
  if (file.empty()) return false;
  const std::optional<std::wstring> text = fs::load_wide_string(file);
  // The first character has to be a line break, which makes the level line empty. "\r\n12" passes,
  // "Town\n12" fails here, and "\n\n" fails the next test because nothing follows the breaks.
  if (!text || text->empty() || ((*text)[0] != L'\n' && (*text)[0] != L'\r')) return false;
  return text->find_first_not_of(L"\r\n \t") != std::wstring::npos;
}

// The integer of a switch's value; out-of-range values clamp instead of
// overflowing.
int ParseSwitchInt(const char* text) {
  // A missing value counts as 0, as does text with no leading number; "12abc" gives 12.
  if (!text) return 0;
  const long value = std::strtol(text, nullptr, 10);
  // Where long is wider than int, 3000000000 arrives whole and is cut to 2147483647 here; where it
  // is not, strtol has already stopped at that limit.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Level paths as the file system compares them: "\\" or "/", any case.
bool SameLevelPath(std::string a, std::string b) {
  // The parameters are copies, so rewriting them leaves the caller's paths alone. "Data\Maps\A"
  // and "data/maps/a" both end as "data/maps/a".
  for (std::string* path : {&a, &b}) {
    std::replace(path->begin(), path->end(), '\\', '/');
    std::transform(path->begin(), path->end(), path->begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return a == b;
}

// Tests the beginning only, so longer arguments match too; switches that must match whole are
// compared through the string_view in ParseCommandLine.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A file the game writes or reads by a name from the command line must stay
// inside the game's files.
bool AcceptFileSwitch(const char* name, const char* what) {
  // On false the caller skips its assignment, so the file name set before stays in force.
  if (game_paths::IsContainedPath(name)) return true;
  CrashLogWarning("BrimelGame: %s '%s' lies outside the game's files; ignored\n", what, name);
  return false;
}

bool IsIntegerParam(const ScriptRef& keyword, int n) {
  // A missing keyword, a missing parameter and a parameter of another kind all give false.
  const CWVPARSE_PARAM* param = keyword.Get() ? keyword.Get()->Param(n) : nullptr;
  return param && param->kind == CWVPARSE_KIND_INT;
}

// Pairs a keyword with a pointer to a bool member, so the group readers need one loop instead of a
// branch per option.
struct BrimelFlagOption {
  const char* name;
  bool BrimelDebugFlags::*flag;
};

// A keyword listed here only switches its flag on; its parameters are not read, so a value of 0
// behind it does not switch the flag off.
constexpr BrimelFlagOption kFirstGroupFlags[] = {
    {"EnableLevelSelection", &BrimelDebugFlags::EnableLevelSelection},
    {"ShowSubLevels", &BrimelDebugFlags::ShowSubLevels},
    {"UnlockAllMaps", &BrimelDebugFlags::UnlockAllMaps},
    {"UnlockAllParts", &BrimelDebugFlags::UnlockAllParts},
    {"NOAIOptimization", &BrimelDebugFlags::NOAIOptimization},
    {"UnlockAllModes", &BrimelDebugFlags::UnlockAllModes},
    {"UnlockAllDrivers", &BrimelDebugFlags::UnlockAllDrivers},
    {"EditPredefinedQuads", &BrimelDebugFlags::EditPredefinedQuads},
    {"DisableAIManager", &BrimelDebugFlags::DisableAIManager},
    {"DisableOptionsMenu", &BrimelDebugFlags::DisableOptionsMenu},
    {"LoadCheatMenuParamsOnLevelStart", &BrimelDebugFlags::LoadCheatMenuParamsOnLevelStart},
    {"ShowIntroScreens", &BrimelDebugFlags::ShowIntroScreens},
    {"NoPrecacheUI", &BrimelDebugFlags::NoPrecacheUI},
};

constexpr BrimelFlagOption kSecondGroupFlags[] = {
    {"EnableEasyAchievements", &BrimelDebugFlags::EnableEasyAchievements},
    {"EnableAllDuels", &BrimelDebugFlags::EnableAllDuels},
    {"EnableTestDuels", &BrimelDebugFlags::EnableTestDuels},
    {"ShowAllStoryMaps", &BrimelDebugFlags::ShowAllStoryMaps},
    {"ShowAllExtraMaps", &BrimelDebugFlags::ShowAllExtraMaps},
    {"VoiceChatTalkWithEveryone", &BrimelDebugFlags::VoiceChatTalkWithEveryone},
    {"ShowDamageMessages", &BrimelDebugFlags::ShowDamageMessages},
    {"SkipFadeOutIn", &BrimelDebugFlags::SkipFadeOutIn},
    {"SkipPressAnyKeyOnStart", &BrimelDebugFlags::SkipPressAnyKeyOnStart},
    {"AutostartServer", &BrimelDebugFlags::AutostartServer},
    {"Autoplayer", &BrimelDebugFlags::Autoplayer},
};

}  // namespace

// The settings own the rule: a cut user name suspends saving, and the editor
// has a profile of its own.
std::string BrimelGame::MakeProfileFileName(const char* systemUserName) const {
  // Filled by -spy or the AutoProfile option; the name is settled by ChooseProfileFileName, which
  // also gets the system user name.
  const std::string& override = g_BrimelGameState.profileNameOverride;
  return profile_names::ChooseProfileFileName(override.c_str(), systemUserName, IsGameInEditor());
}

std::string BrimelGame::GetLevelPath(const std::string& level) const {
  if (level.empty()) return {};
  // The level name is both folder and file prefix: "Town" gives
  // "Data/Maps/Town/Town_StartProp.scr".
  const std::string maps = "Data/Maps/" + level + "/" + level + "_StartProp.scr";
  if (fs::exists(maps)) return maps;
  const std::string testMaps = "Data/MapsTest/" + level + "/" + level + "_StartProp.scr";
  // When neither file exists the Data/Maps path is returned all the same. A result that is not
  // empty therefore proves only that a name was given, and callers that need the file must check
  // for it.
  return fs::exists(testMaps) ? testMaps : maps;
}

std::string BrimelGame::RecordingLevelPath(const std::string& line) const {
  // The line comes out of a recording file, so it is held to the game's own files before it is
  // used as a path.
  if (line.empty() || !game_paths::IsContainedPath(line.c_str())) return {};
  // A bare name is the level's, as -level takes it; anything else its file.
  const bool bareName = line.find_first_of("/\\.") == std::string::npos;
  // "Town" is looked up as a level, while "Town.scr" or "Data/Town" is taken as a path because of
  // its dot or slash.
  const std::string path = bareName ? GetLevelPath(line) : line;
  return fs::exists(path) ? path : std::string();
}

// Returns the level's path. Empty means either a menu recording or a failure, and m_PlayInput
// tells them apart: it is set just before the two successful returns.
std::string BrimelGame::TakePlaybackRecording() {
  const std::string where = "Input recording '" + m_InputFile + "' cannot be played: ";
  std::string problem;
  // Runs on m_InputFile as it stands at this moment, so -input= has to come before the -play
  // switch on the command line.
  if (!CheckInputFile(m_InputFile.c_str(), problem)) {
    CrashExit((where + problem + "\n").c_str());
    return {};
  }
  const std::string line = ReadAdditionalTextFromInputFile(m_InputFile.c_str());
  // An empty level line records a walk through the menus.
  m_MenuPlayback = line.empty() && HoldsMenuRecording(m_InputFile);
  if (m_MenuPlayback) {
    m_PlayInput = true;
    return {};
  }
  const std::string level = RecordingLevelPath(line);
  if (level.empty()) {
    // At most 80 characters of the line go into the message, since a damaged file may have a very
    // long first line.
    const std::string shown = line.empty() ? "the level line" : "\"" + line.substr(0, 80) + "\"";
    CrashExit((where + "line 1: " + shown + " names no level\n").c_str());
    return {};
  }
  m_PlayInput = true;
  return level;
}

// levelSwitch is null when -level was not given, which differs from an empty name: an empty one
// resolves to no path and is refused. The switch is resolved through GetLevelPath before
// comparing, so a bare level name matches the full path of the recording.
bool BrimelGame::SettlePlaybackLevel(const std::string& played, const std::string* levelSwitch) {
  // The recording's frames belong to its level: another one named beside it
  // is a mistake to point out, not a choice to drop silently.
  if (levelSwitch && !SameLevelPath(GetLevelPath(*levelSwitch), played)) {
    CrashExit(("-level " + levelSwitch->substr(0, 80) + " names another level than the input recording '" +
               m_InputFile + "' (" + played + ")\n")
                  .c_str());
    return false;
  }
  // Puts the recording's path back, because a -level after -play has overwritten the state's level
  // name.
  g_BrimelGameState.levelName = played;
  return true;
}

void BrimelGame::ParseCommandLine(char** arguments, int count) {
  GameWithMenu::ParseCommandLine(arguments, count);
  BrimelGameState& state = g_BrimelGameState;
  BrimelDebugFlags& debug = state.debug;
  // Kept apart from state.levelName, which later switches can replace before the two are compared.
  std::string playedLevel;
  std::string levelSwitch;
  bool levelSwitchGiven = false;
  for (int i = 0; arguments && i < count; ++i) {
    const char* argument = arguments[i];
    // A null entry is skipped here, but it may still be seen as the next value of the switch
    // before it, so the switches below test next for null.
    if (!argument) continue;
    // A switch that takes a value reads the next argument without skipping it.
    const char* next = i + 1 < count ? arguments[i + 1] : nullptr;
    const std::string_view exact(argument);
    if (exact == "-notrees") {
      debug.NoTrees = true;
      SetEngineVariable("RenderTrees", 0);
    }
    if (StartsWith(argument, "-autocodec")) debug.AutoCodec = true;
    // The offset is the length of the prefix: "-input=" has 7 characters, so "-input=run.txt"
    // yields "run.txt". The switches with 5 work the same way.
    if (StartsWith(argument, "-input=") && AcceptFileSwitch(argument + 7, "input file")) m_InputFile = argument + 7;
    if (StartsWith(argument, "-avi=") && AcceptFileSwitch(argument + 5, "video file")) m_AviFile = argument + 5;
    if (StartsWith(argument, "-css=") && AcceptFileSwitch(argument + 5, "screenshot prefix")) {
      debug.ScreenshotSeriesPrefix = argument + 5;
    }
    if (StartsWith(argument, "-wav=") && AcceptFileSwitch(argument + 5, "sound file")) m_WavFile = argument + 5;
    if (StartsWith(argument, "-recsound")) m_RecordSound = true;
    if (exact == "-play" || exact == "-play2avi" || exact == "-play2css") {
      // For a menu recording both names become empty, and the check after the loop is passed over.
      state.levelName = playedLevel = TakePlaybackRecording();
      if (exact == "-play2avi") m_PlayToAvi = true;
      if (exact == "-play2css") m_PlayToScreenshots = true;
    }
    if (exact == "-record") {
      state.levelName = GetLevelPath(next ? next : "");
      // Empty only when no name was given, as GetLevelPath returns a path for every other name,
      // whether or not its file exists.
      if (state.levelName.empty()) {
        CrashExit("Trial of recording input without level specified!\n");
      } else {
        m_RecordInput = true;
      }
    }
    if (exact == "-level") {
      state.levelName = GetLevelPath(next ? next : "");
      // The name is kept as typed; SettlePlaybackLevel resolves it itself.
      levelSwitch = next ? next : "";
      levelSwitchGiven = true;
    }
    if (exact == "-load") state.loadName = next ? next : "";
    if (exact == "-selection" && next) state.levelSelection = next;
    if (exact == "-gamemode" && next) state.gameModeName = next;
    if (exact == "-callcheataction") debug.CallCheatActionOnLevelStart = ParseSwitchInt(next ? next : "0");
    if (exact == "-noprecacheui") debug.NoPrecacheUI = true;
    if (exact == "-server") m_AutostartServer = true;
    if (exact == "-internet") m_InternetServer = true;
    if (exact == "-dedicated") m_Dedicated = true;
    if (exact == "-nolocalplayer") m_NoLocalPlayer = true;
    if (exact == "-join") {
      m_AutostartClient = true;
      // Marks a join asked for by switch. OnJoinLinkClosed then ends the run when the join never
      // got in; the AutostartClient option leaves this unset.
      m_JoinSwitchGiven = true;
      m_JoinAddress = next ? next : "";
    }
    if (exact == "-autostartserver") debug.AutostartServer = true;
    if (exact == "-autoplayer") {
      debug.Autoplayer = true;
      // "red" selects team 2; any other value, or none, selects team 1.
      debug.AutoplayerTeam = next && std::strcmp(next, "red") == 0 ? 2 : 1;
    }
    if (exact == "-forcemaxplayers") {
      const int players = ParseSwitchInt(next ? next : "16");
      // Both entries get the same number, which is 16 when the switch is the last argument.
      debug.ForcedMaxPlayers[0] = debug.ForcedMaxPlayers[1] = players;
    }
    if (exact == "-spy") {
      debug.TelemetryRun = true;
      // The fixed name takes the place of the user's own through MakeProfileFileName.
      state.profileNameOverride = "bb";
      debug.SkipPressAnyKeyOnStart = true;
    }
    if (exact == "-ai" && next) debug.AIOpponents = ParseSwitchInt(next);
  }
  // Waits for the end of the loop because -level may stand before or after -play. On a mismatch
  // the method leaves before any video, screenshot or timing capture is enabled.
  if (!playedLevel.empty() && !SettlePlaybackLevel(playedLevel, levelSwitchGiven ? &levelSwitch : nullptr)) return;
  // Video name, screenshot prefix and codec choice come from switches in any order, so these calls
  // need the whole command line read first.
  if (m_PlayInput) {
    const float rate = g_GameDeveloperState.RecordingFrameRate;
    // The last argument is the reverse of the flag: giving -autocodec passes false.
    if (m_PlayToAvi) EnableAVIRecording(m_AviFile.c_str(), rate, !debug.AutoCodec);
    if (m_PlayToScreenshots) EnableContinuousScreenshotRecording(debug.ScreenshotSeriesPrefix.c_str(), rate);
  }
  EnableCaptureTiming();
}

bool BrimelGame::ReadDebugConfig(const ScriptRef& keyword) { return ReadDebugOptions(keyword); }

bool BrimelGame::ReadDebugOptions(const ScriptRef& keyword) {
  if (!keyword) return false;
  const bool first = ReadDebugOptionFirstGroup(keyword);
  // The second group is tried even when the first one matched. The base class gets the keyword
  // only if neither knew it, because first cuts the last expression short.
  if (ReadDebugOptionSecondGroup(keyword)) return true;
  return first || GameWithMenu::ReadDebugConfig(keyword);
}

bool BrimelGame::ReadDebugOptionFirstGroup(const ScriptRef& keyword) {
  BrimelDebugFlags& debug = g_BrimelGameState.debug;
  if (keyword.IsKeyword("AutostartLevel")) {
    ReadAutostartLevel(keyword);
    return true;
  }
  if (keyword.IsKeyword("CallCheatActionOnLevelStart")) {
    debug.CallCheatActionOnLevelStart = keyword.GetInt(0);
    return true;
  }
  for (const BrimelFlagOption& option : kFirstGroupFlags) {
    if (!keyword.IsKeyword(option.name)) continue;
    // The member access binds tighter than .*, so this sets the member of debug that option.flag
    // points to.
    debug.*option.flag = true;
    return true;
  }
  return false;
}

void BrimelGame::ReadAutostartLevel(const ScriptRef& keyword) {
  BrimelGameState& state = g_BrimelGameState;
  // Taken as a path just as written; unlike -level, it does not go through GetLevelPath.
  state.levelName = keyword.GetString(0).c_str();
  std::string fullPath = fs::full_path(state.levelName);
  std::transform(fullPath.begin(), fullPath.end(), fullPath.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::replace(fullPath.begin(), fullPath.end(), '\\', '/');
  // A multiplayer map starts a server with its game mode.
  if (fullPath.find("data/maps/") == std::string::npos) return;
  state.debug.AutostartServer = true;
  state.gameModeName = keyword.GetString(1).c_str();
}

bool BrimelGame::ReadDebugOptionSecondGroup(const ScriptRef& keyword) {
  BrimelGameState& state = g_BrimelGameState;
  BrimelDebugFlags& debug = state.debug;
  for (const BrimelFlagOption& option : kSecondGroupFlags) {
    if (!keyword.IsKeyword(option.name)) continue;
    debug.*option.flag = true;
    return true;
  }
  if (keyword.IsKeyword("EasyAchievements")) return true;
  if (keyword.IsKeyword("ForceControlsPreset")) {
    // The input settings read the choice where every developer option lives;
    // they turn it into the preset pair when they reset to their defaults.
    const int choice = keyword.GetInt(0);
    // A value outside 0 to 2 leaves the earlier choice in place, yet the keyword still counts as
    // handled.
    if (choice >= 0 && choice <= 2) g_DeveloperOptions.ForceControlsPreset = choice;
    return true;
  }
  if (keyword.IsKeyword("SaveGPAInfo")) {
    debug.SaveGPAInfo = true;
    debug.SaveGPAInfoParams[0] = keyword.GetFloat(0);
    debug.SaveGPAInfoParams[1] = keyword.GetFloat(1);
    return true;
  }
  if (keyword.IsKeyword("AutoProfile")) {
    state.profileNameOverride = keyword.GetString(0).c_str();
    return true;
  }
  if (keyword.IsKeyword("AutostartClient") || keyword.IsKeyword("AutostartClientXbox")) {
    (keyword.IsKeyword("AutostartClient") ? m_AutostartClient : m_AutostartClientXbox) = true;
    // Both keywords share this one address, so the later of the two in the file decides it.
    m_JoinAddress = keyword.GetString(0).c_str();
    return true;
  }
  if (keyword.IsKeyword("AutoDumpUsedFilesInterval")) {
    debug.AutoDumpUsedFilesInterval = keyword.GetFloat(0);
    return true;
  }
  return false;
}

namespace {
// One rule of the dedicated server's file, kept in the game state and put on
// the profile's server settings; false for a keyword that is no rule.
bool ApplyDedicatedServerRule(const ScriptRef& keyword, DedicatedServerSettings& server,
                              MultiplayerServerSettings* settings) {
  // A parameter that is missing or not an integer reads as 0, which turns the on/off rules off and
  // sets the numeric ones to 0.
  const int integer = IsIntegerParam(keyword, 0) ? keyword.GetInt(0) : 0;
  if (keyword.IsKeyword("PublicSlots")) {
    server.PublicSlots = integer;
    // Without a profile the settings pointer is null and the rule reaches the game state only.
    if (settings) settings->SetSlotCount(integer);
  } else if (keyword.IsKeyword("PrivateSlots")) {
    server.PrivateSlots = integer;
    if (settings) settings->SetPrivateSlots(integer);
  } else if (keyword.IsKeyword("PlayersToStart")) {
    server.PlayersToStart = integer;
    if (settings) settings->SetPlayersToStart(integer);
  } else if (keyword.IsKeyword("TimeLimit") || keyword.IsKeyword("BountyLimit") || keyword.IsKeyword("PointsLimit")) {
    // The kind is the index into Limits and is also passed to SetLimitForAll, so the order time,
    // bounty, points must agree in both. "BountyLimit(20)" gives kind 1 and Limits[1] = 20.
    const int kind = keyword.IsKeyword("TimeLimit") ? 0 : keyword.IsKeyword("BountyLimit") ? 1 : 2;
    server.Limits[kind] = integer;
    if (settings) settings->SetLimitForAll(kind, integer);
  } else if (keyword.IsKeyword("LoopMaps")) {
    server.LoopMaps = integer != 0;
    if (settings) settings->SetLoopMaps(integer != 0);
  } else if (keyword.IsKeyword("AutoAiming")) {
    server.AutoAiming = integer != 0;
    if (settings) settings->SetAutoAiming(integer != 0);
  } else if (keyword.IsKeyword("FriendlyFire")) {
    server.FriendlyFire = integer != 0;
    if (settings) settings->SetFriendlyFire(integer != 0);
  } else {
    // Lets ReadDedicatedServerSettings go on to test the keyword for Map and InternetServer.
    return false;
  }
  return true;
}
}  // namespace

void BrimelGame::ReadDedicatedServerSettings() {
  ScriptRef script = LoadScript(kDedicatedServerFile);
  BrimelGameState& state = g_BrimelGameState;
  // The hosted server reads its rules from the profile's server settings.
  MultiplayerServerSettings* settings = ProfileServerSettings();
  // A script that yields no keyword runs the loop zero times and leaves the state as it was. A
  // rule given twice ends with its later value.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (ApplyDedicatedServerRule(keyword, state.serverSettings, settings)) continue;
    if (keyword.IsKeyword("Map")) {
      // Stored as written, usually a bare map name; AutostartServer turns a name without slashes
      // into a path when it hosts.
      state.levelName = keyword.GetString(0).c_str();
      state.gameModeName = keyword.GetString(1).c_str();
    } else if (keyword.IsKeyword("InternetServer")) {
      // Needs an integer other than 0; a word such as "true" counts as off.
      state.InternetServer = IsIntegerParam(keyword, 0) && keyword.GetInt(0) != 0;
    }
  }
  // Released after the walk, since the keywords belong to this script.
  script.Release();
}

// Applies the rules alone: Map and InternetServer are passed over, so the level, mode and online
// choice already in the state survive. TakeStoredServerRules calls it just before a dedicated
// server starts hosting.
void BrimelGame::ReadDedicatedServerRules() {
  ScriptRef script = LoadScript(kDedicatedServerFile);
  MultiplayerServerSettings* settings = ProfileServerSettings();
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    ApplyDedicatedServerRule(keyword, g_BrimelGameState.serverSettings, settings);
  }
  script.Release();
}
