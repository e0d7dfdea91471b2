/*
 * Runs a hosted network game from its settings to its loaded level, and keeps what a joined client
 * has heard of its server. HostNetGame reads the settings object and hands plain values to
 * StartHosting, which registers a fresh running record, publishes the session with PublishNetGame
 * and then loads through StartNetGameLevel; HostNextLevel repeats the last two steps for the
 * following level. These functions meet through the record behind GetRunningServerInfo, so it must
 * be registered before publishing or loading. On a client, HearServerSettings installs a handler
 * that unpacks the session data in the order SendSessionData wrote it.
 */
#include "games/RoriRUR/Game/Network/Hosting.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "ui/Menus/Multiplayer/MenuMplPaths.h"

namespace hosting {
namespace {

constexpr const char* kServerSettingsFile = "Out/Profiles/ServerSettings.scr";
constexpr const char* kDefaultServerSettingsFile = kDefaultServerSettingsPath;
// The description's fixed values: two sixteens and the port.
constexpr int32_t kDescriptionSixteen = 16;

// Game-kind codes by network game-mode number.
constexpr int kGameKindCodes[] = {0, 1, 0, 2, 3, 0, 0};
// A mode's position is its number, so the order must agree with kGameKindCodes and with the
// numbering in the header.
constexpr const char* kNetGameModeNames[] = {"simple", "stunt", "detonator", "freerace", "arena", "flag", "eliminator"};
// The position of a name is its bit in MutatorFlags, so inserting a name in the middle would
// change the meaning of the later bits.
constexpr const char* kMutatorNames[] = {"BoostMadness", "Event", "NoCollisions", "ForceFPP"};

const vec3 kDefaultTeamColour(0.8588f, 0.7961f, 0.6627f);

// The vector is allocated on first use and never freed, so it stays usable while other statics are
// destroyed at exit. The accessors for the joined and published data are built the same way.
std::vector<std::string>& RaceMutators() {
  static auto* mutators = new std::vector<std::string>;
  return *mutators;
}

// Writes the low byte first whatever the machine's byte order: 10001 (hex 2711) becomes 11 27 00
// 00, and -1 becomes four FF bytes. The index is unchecked, so offset + 3 must lie inside the
// array.
void PutInt32(SessionDescription& bytes, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// -1 means that no away kick applies; HostNetGame stores a time here only when it is above 0.
int& HostedAwayTime() {
  static int seconds = -1;
  return seconds;
}

std::unique_ptr<NetServerSettingsBase>& JoinedServerSettings() {
  static auto* settings = new std::unique_ptr<NetServerSettingsBase>;
  return *settings;
}

std::unique_ptr<LevelContent>& JoinedLevelDescription() {
  static auto* level = new std::unique_ptr<LevelContent>;
  return *level;
}

// The server's rules as last published; the session data is written again
// with them whenever the level changes.
std::unique_ptr<NetDataContainer>& PublishedSettings() {
  static auto* settings = new std::unique_ptr<NetDataContainer>;
  return *settings;
}

// Relies on TakeServerSettings having read the rules first, because the level description is the
// second container in the stream. Returning early leaves an earlier description in place.
void TakeLevelDescription() {
  NetDataContainer container;
  // A server without a level yet sends its rules alone.
  if (!container.ReadFromSetB(net::kServerOwnerID)) return;
  auto taken = std::make_unique<LevelContent>();
  if (!taken->ReadFrom(container)) {
    CrashLog("[hosting::TakeLevelDescription] the server's level description is malformed; kept what was there\n");
    return;
  }
  CrashLog("[hosting::TakeLevelDescription] the server plays \"%.200s\" (map id %d, race %d)\n",
           taken->m_MapPath.c_str(), taken->GetMapId(), taken->m_RaceNumber);
  // The new object is put in place only after it was read whole. The assignment frees the previous
  // description, so a pointer taken earlier from GetJoinedLevelDescription must not be kept across
  // session data.
  JoinedLevelDescription() = std::move(taken);
}

// Reads into a fresh object so that malformed data leaves the last good rules untouched. The level
// is looked for only after the rules were accepted, since it follows them in the same data.
void TakeServerSettings() {
  NetDataContainer container;
  auto taken = std::make_unique<NetServerSettingsBase>();
  if (!container.ReadFromSetB(net::kServerOwnerID) || !taken->ReadFrom(container)) {
    CrashLog("[hosting::TakeServerSettings] the server's settings are malformed; kept what was there\n");
    return;
  }
  CrashLog("[hosting::TakeServerSettings] the server \"%s\" takes %d players\n", taken->GetServerName().c_str(),
           taken->GetMaxPlayers());
  JoinedServerSettings() = std::move(taken);
  TakeLevelDescription();
}

// Session data: the rules, then the level description when a level runs.
bool SendSessionData(const LevelContent* level) {
  CNetSession& session = engine::Network();
  if (session.GetRole() != CNetSession::ERole::Server || !PublishedSettings()) return false;
  // The stream is rebuilt whole on each send: what an earlier call wrote must go first, or the
  // client would read old rules where it expects new ones. A failed write returns before
  // SendSessionData, so no half-written set goes out.
  session.GetSessionDataWriter().Clear();
  if (!PublishedSettings()->WriteToSetB(net::kServerOwnerID)) return false;
  if (level) {
    const std::unique_ptr<NetDataContainer> description = level->CreateContainer();
    if (!description || !description->WriteToSetB(net::kServerOwnerID)) return false;
  }
  return session.SendSessionData();
}

// Null when the init info is of another class, has no levels manager or is itself null; the caller
// then leaves the published session data as it is.
const LevelContent* CurrentLevelDescription(IGSObject* initInfo) {
  const auto* info = dynamic_cast<const GameInitInfo*>(initInfo);
  return info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrent() : nullptr;
}

// The record StartHosting made, so that the game's end deletes only its own
// and never one a caller set in its place.
INetServerRunningInfo* g_HostedRecord = nullptr;

INetServerRunningInfo* CreateRunningInfo() {
  CRTTIObject* object = CreateNetClassObject(Classes().runningInfo.c_str(), nullptr);
  auto* info = dynamic_cast<INetServerRunningInfo*>(object);
  // An object of a class that is not a running record is handed back for deletion here, because
  // the caller sees only the null and could not free it.
  if (!info) DeleteNetClassObject(object);
  return info;
}

}  // namespace

// The reference is writable, and the names are read each time an object is created, so a changed
// name takes effect from the next hosting on.
HostingClasses& Classes() {
  static HostingClasses classes;
  return classes;
}

void SetRaceMutators(const std::vector<std::string>& mutators) { RaceMutators() = mutators; }

// Several modes share code 0, so a code cannot be turned back into its mode: mode 4 gives 3, while
// modes 2 and 6 both give 0. Modes -1 and 7 give -1.
int GameKindCode(int netGameMode) {
  if (netGameMode < 0 || netGameMode >= static_cast<int>(std::size(kGameKindCodes))) return -1;
  return kGameKindCodes[netGameMode];
}

// The match is exact, including case. An empty name matches nothing, so a level hosted without a
// mode name reaches SetSingleLevel with -1.
int NetGameModeFromName(const std::string& name) {
  for (size_t i = 0; i < std::size(kNetGameModeNames); ++i) {
    if (name == kNetGameModeNames[i]) return static_cast<int>(i);
  }
  return -1;
}

const char* NetGameModeName(int netGameMode) {
  static_assert(std::size(kNetGameModeNames) == kNetGameModeCount);
  return netGameMode >= 0 && netGameMode < kNetGameModeCount ? kNetGameModeNames[netGameMode] : nullptr;
}

// Order and duplicates do not matter, and unknown names are ignored. Event and ForceFPP are bits 1
// and 3, so together they give 2 + 8 = 10.
int MutatorFlags(const std::vector<std::string>& mutators) {
  int flags = 0;
  for (size_t bit = 0; bit < std::size(kMutatorNames); ++bit) {
    if (std::find(mutators.begin(), mutators.end(), kMutatorNames[bit]) != mutators.end()) flags |= 1 << bit;
  }
  return flags;
}

void FillSessionDescription(SessionDescription& description, int publishArgument, const INetServerRunningInfo& info,
                            const std::vector<std::string>& mutators, int sessionValue) {
  // Clearing first leaves bytes 0 to 7 and the unused end of the name at zero. The eleven integers
  // fill bytes 8 to 51 and the name takes 52 to 83, which is exactly the 84 bytes of the array.
  description.fill(0);
  PutInt32(description, 8, GameKindCode(info.GetNetGameMode()));
  PutInt32(description, 12, publishArgument);
  // The session value is carried only for publish argument 1; with other arguments the field stays
  // 0 even in a ranked game.
  PutInt32(description, 16, publishArgument == 1 ? sessionValue : 0);
  PutInt32(description, 20, info.GetTrackId());
  PutInt32(description, 24, info.GetSecondLevelValue());
  PutInt32(description, 28, MutatorFlags(mutators));
  PutInt32(description, 32, kDescriptionSixteen);
  PutInt32(description, 36, kDescriptionSixteen);
  PutInt32(description, 40, kSessionPort);
  PutInt32(description, 44, info.GetPlayerValue());
  PutInt32(description, 48, -1);
  // At most 32 bytes; a name of exactly 32 carries no terminator.
  const std::string name = info.GetLevelDisplayName();
  std::memcpy(description.data() + 52, name.data(), std::min(name.size(), kSessionNameSize));
}

// "Data/Maps/Quarry/Quarry.exp" is "Quarry" to a browser.
static std::string QueryMapBaseName(const std::string& path) {
  // Both kinds of slash are accepted. The name then ends at its first dot, not its last, so
  // "Maps/Quarry.old.exp" also gives "Quarry".
  const size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

void FillQueryRecord(std::array<uint8_t, 432>& record, const INetServerRunningInfo& info) {
  namespace dsc = net::discovery;
  static_assert(dsc::kRecordSize == 432);
  record.fill(0);
  CNetSession& session = engine::Network();
  dsc::PutInt32(record, dsc::kKindOffset, dsc::kPlainServerKind);
  dsc::PutInt32(record, dsc::kGamePortOffset, engine::GetListenPort());
  // A browser reads the name within 64 bytes and the short map name after it.
  dsc::PutText(record, dsc::kNameOffset, dsc::kBrowserNameSize, info.GetServerName());
  dsc::PutText(record, dsc::kShortMapNameOffset, dsc::kShortMapNameSize, QueryMapBaseName(info.GetMapName()));
  dsc::PutInt32(record, dsc::kVersionOffset, server_info::kCompatibleVersion);
  // The peers do not include the host's own player, so a server that is not dedicated counts one
  // more: three peers make four players.
  const size_t players = session.GetPeerOwnerIDs().size() + (info.IsDedicated() ? 0 : 1);
  // Player and slot counts are single bytes in the record. Limiting them first keeps 300 at 255
  // instead of letting it wrap to 44.
  record[dsc::kPlayersOffset] = static_cast<uint8_t>(std::min<size_t>(players, 255));
  record[dsc::kSlotsOffset] = static_cast<uint8_t>(std::clamp(info.GetPlayerLimit(), 0, 255));
  // A searcher names the level by its map and race; -1 for both without one.
  NetLevelInfo level{-1, -1, 0};
  if (info.HasNetLevel()) info.GetLevelInfo(level);
  dsc::PutInt32(record, dsc::kLevelIdOffset, level.mapId);
  dsc::PutInt32(record, dsc::kRaceNumberOffset, level.raceNumber);
  record[dsc::kMutatorsOffset] = static_cast<uint8_t>(MutatorFlags(RaceMutators()));
  const std::string path = info.GetCurrentLevelName();
  // A record without a level path sends 0 and computes no checksum.
  dsc::PutInt32(record, dsc::kChecksumOffset, path.empty() ? 0 : server_info::ComputeLevelChecksum(path));
  // Browsers and the search's filter read the network game type itself (0-6),
  // not the session's kind code, which folds several types into one. A server
  // told no mode plays the level's own race: a simple race.
  dsc::PutInt32(record, dsc::kGameTypeOffset, std::max(info.GetNetGameMode(), 0));
  // The track a browser's map entries and filters name is the race number.
  dsc::PutInt32(record, dsc::kTrackOffset, level.raceNumber);
  dsc::PutText(record, dsc::kMapNameOffset, dsc::kMapNameSize, info.GetMapName());
}

// Renews a running announcement but does not start one: with an announce port of 0 it leaves, and
// PublishNetGame makes the first announcement.
void RefreshSearchAnswer() {
  const INetServerRunningInfo* info = GetRunningServerInfo();
  if (!info || engine::Discovery().GetAnnouncePort() == 0) return;
  net::discovery::Record record{};
  FillQueryRecord(record, *info);
  engine::Discovery().Announce(record);
}

bool HostNetGame(const std::string& levelName, bool onlineGame, bool startLevel, int publishArgument,
                 const std::string& modeName) {
  CRTTIObject* object = CreateNetClassObject(Classes().settings.c_str(), nullptr);
  auto* settings = dynamic_cast<INetServerSettings*>(object);
  bool dedicated = false;
  std::wstring password;
  std::string serverName;
  ModeTimeLimits modeTimeLimits{};
  // Reset before anything can fail, so that a game hosted without readable settings does not
  // inherit the away time of the one before.
  HostedAwayTime() = -1;
  if (settings) {
    // When the profile's file does not load, the defaults are read and saved in its place, so the
    // next start finds a profile file to load.
    if (!settings->Load(kServerSettingsFile)) {
      settings->Load(kDefaultServerSettingsFile);
      settings->Save(kServerSettingsFile);
    }
    dedicated = settings->IsDedicated();
    password = settings->GetPassword();
    // Publishing, the server name and the away time need this base class. A settings object of
    // another class still supplies the dedicated flag and the password, and the rest keeps its
    // defaults.
    if (auto* own = dynamic_cast<NetServerSettingsBase*>(object)) {
      PublishServerSettings(*own);
      serverName = own->GetServerName();
      HostedAwayTime() = own->GetAwayFromKeyboardTime() > 0 ? own->GetAwayFromKeyboardTime() : -1;
    }
    // The per-mode limits exist only in this class; otherwise they stay at 0, which means no
    // limit.
    if (const auto* rules = dynamic_cast<const NetServerSettings*>(object)) {
      for (int mode = 0; mode < kNetGameModeCount; ++mode) {
        modeTimeLimits[static_cast<size_t>(mode)] = rules->GetModeTimeLimit(mode);
      }
    }
  }
  // Everything StartHosting needs has been copied into locals by now, so the settings object can
  // go before the game starts.
  DeleteNetClassObject(object);
  return StartHosting(levelName, modeName, onlineGame, startLevel, publishArgument, dedicated, password, serverName,
                      modeTimeLimits);
}

int GetAwayFromKeyboardTime() { return HostedAwayTime(); }

// With no level name, StartHosting skips SetSingleLevel, and the level comes from the record
// itself.
bool HostNetGameWithDefaults() { return HostNetGame(std::string(), true, true, 1, std::string()); }

bool StartHosting(const std::string& levelName, const std::string& modeName, bool onlineGame, bool startLevel,
                  int publishArgument, bool dedicated, const std::wstring& password,
                  const std::string& serverName, const ModeTimeLimits& modeTimeLimits) {
  // Ends the previous game and deletes its record first. If no new record can be created, no
  // record is left registered.
  DestroyNetGameInitInfo();
  INetServerRunningInfo* info = CreateRunningInfo();
  if (!info) return false;
  info->Setup(onlineGame, dedicated, password);
  for (int mode = 0; mode < kNetGameModeCount; ++mode) {
    info->SetRulesTimeLimit(mode, modeTimeLimits[static_cast<size_t>(mode)]);
  }
  // The session and the search answer carry the name the admin gave.
  if (auto* record = dynamic_cast<NetServerInfoBase*>(info)) record->SetName(serverName);
  // Must precede PublishNetGame and StartNetGameLevel, which take no record as an argument and
  // fetch the registered one.
  SetRunningServerInfo(info);
  g_HostedRecord = info;
  // Clients of this server prove the password before they are let in, and
  // come in only while a player slot is free for them.
  engine::Network().EnableJoinChallenge(info->GetJoinPassword());
  engine::Network().SetJoinGate(HasRoomForAPlayer);
  // Set before publishing, because the session description, the search answer and the session map
  // are all filled from the record's level and mode.
  if (!levelName.empty()) info->SetSingleLevel(levelName, NetGameModeFromName(modeName));
  if (!PublishNetGame(publishArgument)) return false;
  // The result of the load is not passed on: true from this function means that the session was
  // published.
  if (startLevel) StartNetGameLevel();
  return true;
}

// While a level is loaded its slots tell; before, the server's player limit.
bool HasRoomForAPlayer() {
  const std::vector<INetPlayer*>& slots = session::GetSlotList();
  if (!slots.empty()) {
    // An acquisition value of 0 marks a free slot; a null slot does not count as room.
    return std::any_of(slots.begin(), slots.end(), [](INetPlayer* slot) { return slot && slot->GetAcquisition() == 0; });
  }
  const INetServerRunningInfo* info = GetRunningServerInfo();
  const int limit = info ? info->GetPlayerLimit() : server_settings::MaxPlayersLimit();
  // A limit below 1 is raised to 1, so an empty server still accepts one client. With a limit of
  // 8, a client is let in while 7 peers are connected and refused at 8.
  return static_cast<int>(engine::Network().GetPeerOwnerIDs().size()) < std::max(limit, 1);
}

bool PublishNetGame(int publishArgument) {
  INetServerRunningInfo* info = GetRunningServerInfo();
  if (!info) return false;
  // Comes first because everything published below is read from the record.
  info->RefreshFromDescription();
  CNetHost& host = engine::Network().Host();
  SessionDescription description{};
  FillSessionDescription(description, publishArgument, *info, RaceMutators(), host.IsRankedGame() ? 1 : 0);
  info->SetSessionDescription(description.data(), description.size());
  host.Request("PublishArgument " + std::to_string(publishArgument));
  // A search on the other side matches the session by the player's region.
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  if (choices) choices->GetServerSettings()->PublishContexts();
  if (!host.OpenSession(info->GetServerName(), kSessionPort, std::string())) return false;
  net::discovery::Record record{};
  FillQueryRecord(record, *info);
  // Failing to announce is only logged: the session is already open, so hosting goes on without
  // answering searches.
  if (!engine::Discovery().Announce(record)) CrashLogWarning("[hosting::PublishNetGame] no discovery port is free\n");
  // Publishing without a level counts as success only for argument 0. For the others the false
  // result keeps StartHosting and HostNextLevel from going on to a load.
  if (!info->HasNetLevel()) return publishArgument == 0;
  host.SetSessionMap(1, info->GetCurrentLevelName(), info->GetCurrentMapId());
  return true;
}

bool PublishServerSettings(const NetServerSettingsBase& settings) {
  if (engine::Network().GetRole() != CNetSession::ERole::Server) return false;
  // Kept after sending, because StartNetGameLevel sends the same rules again together with the
  // level description. A null container makes SendSessionData return false.
  PublishedSettings() = settings.CreateContainer();
  return SendSessionData(nullptr);
}

void HearServerSettings() {
  // Dropping what the last server sent keeps its rules from passing for those of the next one;
  // both getters return null until new data arrives whole.
  JoinedServerSettings().reset();
  JoinedLevelDescription().reset();
  engine::Network().SetSessionDataHandler(TakeServerSettings);
}

const NetServerSettingsBase* GetJoinedServerSettings() { return JoinedServerSettings().get(); }

const LevelContent* GetJoinedLevelDescription() { return JoinedLevelDescription().get(); }

bool StartNetGameLevel() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  if (!info) return false;
  CNetSession& session = engine::Network();
  CNetHost& host = session.Host();
  const std::string level = info->GetCurrentLevelName();
  if (session.IsServer()) host.SetSessionMap(2, level, info->GetCurrentMapId());
  host.Request("LoadNetLevel " + level);
  if (level.empty()) return false;
  // Joining clients compare the checksum with their own copy of the level.
  if (session.IsNetGame()) {
    session.SetSessionLevel(level, static_cast<uint32_t>(server_info::ComputeLevelChecksum(level)));
  }
  IGSObject* initInfo = info->GetGameInitInfo();
  if (session.IsServer()) {
    const LevelContent* description = CurrentLevelDescription(initInfo);
    // The level is loaded even when this send fails.
    if (description) SendSessionData(description);
  }
  // Without init info or a game object the session has still been given the level, so this counts
  // as success although nothing is loaded here.
  if (!initInfo || !g_pBrimelGame) return true;
  CrashLog("[hosting::StartNetGameLevel] loading %s\n", level.c_str());
  // The load takes no argument and works from the current init info, so that has to be set first.
  g_pBrimelGame->SetCurrentGameInitInfo(initInfo);
  g_pBrimelGame->LoadLevelFromCurrentInitInfo();
  return true;
}

std::string NetLevelFileOf(const std::string& levelPath) {
  static constexpr std::string_view kStartProp = "_StartProp.scr";
  // "Quarry_StartProp.scr" becomes "Quarry.exp". The strict comparison leaves a path that is
  // nothing but the suffix unchanged, since cutting it would give a bare ".exp".
  if (levelPath.size() > kStartProp.size() && levelPath.ends_with(kStartProp)) {
    return levelPath.substr(0, levelPath.size() - kStartProp.size()) + ".exp";
  }
  return levelPath;
}

void HostNextLevel() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  // A negative index means there is no current level to move on from.
  if (!info || info->GetCurrentLevelIndex() < 0) return;
  info->MoveToNextLevel();
  if (PublishNetGame(1)) StartNetGameLevel();
}

// The record is unregistered before it is deleted, so GetRunningServerInfo never hands out a freed
// pointer. Unlike ReleaseHostedRecord, this deletes whichever record is registered, including one
// a caller set.
void DestroyNetGameInitInfo() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  engine::Network().Host().Request("EndNetworkGame");
  engine::Discovery().StopAnnouncing();
  SetRunningServerInfo(nullptr);
  if (info == g_HostedRecord) g_HostedRecord = nullptr;
  DeleteNetClassObject(dynamic_cast<CRTTIObject*>(info));
}

void ReleaseHostedRecord() {
  INetServerRunningInfo* info = g_HostedRecord;
  g_HostedRecord = nullptr;
  HostedAwayTime() = -1;
  // If another record has been registered meanwhile, nothing is deleted. The remembered pointer is
  // merely compared, not followed, as its object may already be gone.
  if (!info || GetRunningServerInfo() != info) return;
  SetRunningServerInfo(nullptr);
  DeleteNetClassObject(dynamic_cast<CRTTIObject*>(info));
}

bool IsNetGameRunning() { return engine::Network().IsNetGame(); }

void InitTeamRecord(TeamRecord& record) {
  record.name.clear();
  record.flag = false;
  for (vec3& colour : record.colours) colour = kDefaultTeamColour;
}

}  // namespace hosting
