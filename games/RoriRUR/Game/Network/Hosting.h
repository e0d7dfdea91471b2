#pragma once
// Starting, restarting and ending the hosting of a network game: the server
// settings, the running server information the game mode reads, the session
// the host publishes and the load of the network level.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class INetServerRunningInfo;
class NetServerSettingsBase;
class LevelContent;

namespace hosting {
inline constexpr size_t kSessionDescriptionSize = 84;
inline constexpr int kSessionPort = 10001;
// Network game modes by number: simple race, stunt challenge, detonator,
// free race, arena, capture the flag, eliminator.
inline constexpr int kNetGameModeCount = 7;
inline constexpr size_t kSessionNameSize = 32;
using SessionDescription = std::array<uint8_t, kSessionDescriptionSize>;

// Classes of the framework objects the hosting creates.
struct HostingClasses {
  std::string runningInfo = "NetServerRunningInfo";
  std::string settings = "NetServerSettings";
};
HostingClasses& Classes();

bool HostNetGame(const std::string& levelName, bool onlineGame, bool startLevel, int publishArgument,
                 const std::string& modeName);
bool HostNetGameWithDefaults();
// The server rules' time limit of each network mode, in seconds (0: none).
using ModeTimeLimits = std::array<int32_t, kNetGameModeCount>;
// Server: the game seconds the hosted server's settings give a joined player
// to be ready for the race before it is kicked as away; -1 (no such kick)
// when no settings were read or they turn the kick off.
int GetAwayFromKeyboardTime();
bool StartHosting(const std::string& levelName, const std::string& modeName, bool onlineGame, bool startLevel,
                  int publishArgument, bool dedicated, const std::wstring& password,
                  const std::string& serverName, const ModeTimeLimits& modeTimeLimits = {});
void HostNextLevel();
void DestroyNetGameInitInfo();
// The game's end: the record it hosted goes with it, without ending a
// network game the engine is already tearing down.
void ReleaseHostedRecord();
// The game-kind code of a network game-mode number; -1 outside the table.
int GameKindCode(int netGameMode);
// The mutator flags of a list of mutator names.
int MutatorFlags(const std::vector<std::string>& mutators);
void FillSessionDescription(SessionDescription& description, int publishArgument, const INetServerRunningInfo& info,
                            const std::vector<std::string>& mutators, int sessionValue);
bool PublishNetGame(int publishArgument);
// Whether one more client may join: a free player slot (or, before the
// level is loaded, room under the player limit). A full server refuses.
bool HasRoomForAPlayer();
// What a search on this machine hears of the hosted server.
void FillQueryRecord(std::array<uint8_t, 432>& record, const INetServerRunningInfo& info);
// A hosted server that answers searches answers with its players of now.
void RefreshSearchAnswer();
// Server: every client holds these rules from its join on (they go in the
// session's stream set B).
bool PublishServerSettings(const NetServerSettingsBase& settings);
// Client: takes the rules the server sends from now on; the last ones taken,
// null before any came whole.
void HearServerSettings();
const NetServerSettingsBase* GetJoinedServerSettings();
// Client: the description of the level the server plays (it follows the
// rules in the session data once a level runs); null before one came whole.
const LevelContent* GetJoinedLevelDescription();
bool StartNetGameLevel();
bool IsNetGameRunning();
// The level file a network game loads for a start level path (the
// "_StartProp.scr" of a map gives its ".exp").
std::string NetLevelFileOf(const std::string& levelPath);
// The network game mode of a name (-1 when unknown), and back (null
// outside the table).
int NetGameModeFromName(const std::string& name);
const char* NetGameModeName(int netGameMode);

// A team record of the network level module.
struct TeamRecord {
  std::wstring name;
  bool flag = false;
  vec3 colours[3];
};
void InitTeamRecord(TeamRecord& record);

// Tests and the race game: the mutators of the selected race.
void SetRaceMutators(const std::vector<std::string>& mutators);
}  // namespace hosting
