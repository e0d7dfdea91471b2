// The race mode's part of a network race: its messages, the ping probing a
// start waits for, the lobby's client list, the server's map rotation, the
// players who leave, the local network player's way into the race and
// spectating.
//
// The sender of every message is the connection it came on. A client takes
// the server's messages only from the server; a probe answer is stored under
// its sender, whatever id the answer carries.
#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Status/HUDKelvoWatchBanner.h"

namespace {
constexpr double kProbeIntervalMs = 5000.0;
constexpr uint32_t kGoodPingMs = 500;
constexpr int kRotationBits = 5;
constexpr size_t kMaxRotationMaps = 10;
constexpr uint32_t kMaxRotationIndex = (1u << kRotationBits) - 1;
constexpr const char* kAloneFile = "alone_mp.scr";
constexpr const char* kServerTimeoutKey = "&NetError_Client_ServerTimeout&";

CNetMessageWriter& RaceOut() { return engine::Network().GetMessageWriter(); }
CNetMessageReader& RaceIn() { return engine::Network().GetMessageReader(); }

double NowMs() { return engine::Tools().GetTime() * 1000.0; }

bool OnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
bool FromServer() {
  CNetSession& net = engine::Network();
  return net.GetRole() == CNetSession::ERole::Client && net.GetMessageSender() == net::kServerOwnerID;
}

void WriteClientRecord(const race_mode::ClientRecord& record) {
  RaceOut().WriteWText(record.name);
  RaceOut().WriteInt32(record.kind);
  RaceOut().WriteInt32(record.rank);
  RaceOut().WriteFloat(static_cast<float>(record.bestTime));
  RaceOut().WriteInt32(record.ready);
  RaceOut().WriteUInt32(static_cast<uint32_t>(record.playerId));
  RaceOut().WriteUInt32(static_cast<uint32_t>(record.playerId >> 32));
}

bool ReadClientRecord(race_mode::ClientRecord& record) {
  int32_t kind = 0, rank = 0, ready = 0;
  float best = 0.0f;
  uint32_t low = 0, high = 0;
  CNetMessageReader& in = RaceIn();
  const bool read = in.ReadWText(record.name) && in.ReadInt32(kind) && in.ReadInt32(rank) && in.ReadFloat(best) &&
                    in.ReadInt32(ready) && in.ReadUInt32(low) && in.ReadUInt32(high);
  record.kind = static_cast<uint8_t>(kind);
  record.rank = rank;
  record.bestTime = static_cast<int32_t>(best);
  record.ready = ready ? 1 : 0;
  record.playerId = (static_cast<uint64_t>(high) << 32) | low;
  return read;
}
}  // namespace

namespace race_mode {
std::vector<std::wstring>& PlayersWhoLeft() {
  static auto* names = new std::vector<std::wstring>;
  return *names;
}

uint64_t EncodeMapRotation(const std::vector<std::string>& rotation, const std::vector<std::string>& mapList) {
  if (rotation.size() > kMaxRotationMaps) return 0;
  uint64_t flags = 0;
  int group = 0;
  for (const std::string& map : rotation) {
    const auto found = std::find(mapList.begin(), mapList.end(), map);
    if (found == mapList.end()) continue;
    const auto index = static_cast<uint32_t>(found - mapList.begin());
    // Index 0 reads as an empty group; an index past five bits would spill
    // into the next map's group.
    if (index == 0 || index > kMaxRotationIndex) continue;
    flags |= static_cast<uint64_t>(index) << (group++ * kRotationBits);
  }
  return flags;
}
}  // namespace race_mode

// ---- records ----

IRaceNetPlayer* GameModeKelvo::GetNetRecord(const IRaceModeRacer* racer) const {
  if (!racer) return nullptr;
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    if (record && record->GetRaceVehicle() == racer) return record;
  }
  return nullptr;
}

IRaceNetPlayer* GameModeKelvo::GetLocalNetRecord() { return dynamic_cast<IRaceNetPlayer*>(session::GetLocalPlayer()); }

int GameModeKelvo::OwnerOfRecord(const IRaceNetPlayer* record) {
  return session::OwnerOf(dynamic_cast<const INetPlayer*>(record));
}

IRaceModeRacer* GameModeKelvo::FindRacerOfOwner(int ownerId) const {
  for (IRaceModeRacer* racer : m_Racers) {
    const IRaceNetPlayer* record = GetNetRecord(racer);
    if (record && OwnerOfRecord(record) == ownerId) return racer;
  }
  return nullptr;
}

bool GameModeKelvo::OpenRaceMessage(int type) const { return IsNetworkGame() && MessageNew(type); }

void GameModeKelvo::SendFeatShown(int owner, int feat, int value, int except) {
  if (!OpenRaceMessage(race_mode::kMsgFeatShown)) return;
  CNetMessageWriter& out = engine::Network().GetMessageWriter();
  out.WriteInt32(owner), out.WriteInt32(feat), out.WriteInt32(value);
  if (!IsServerSide()) {
    engine::Network().SendToServer();
  } else if (except > 0) {
    engine::Network().SendToAllBut(except);
  } else {
    engine::Network().SendToAll();
  }
}

// ---- messages and replication ----

void GameModeKelvo::OnMessage() {
  CNetSession& net = engine::Network();
  CNetMessageReader& in = RaceIn();
  switch (net.GetMessageType()) {
    case race_mode::kMsgFeatShown: {
      int32_t owner = 0, feat = 0, value = 0;
      in.ReadInt32(owner), in.ReadInt32(feat), in.ReadInt32(value);
      if (!net.EndMessageRead()) return;
      // Whoever sends it, a feat notice only changes what this machine shows
      // and hears; the server passes it on to the machines it did not come from.
      if (IsServerSide()) SendFeatShown(owner, feat, value, net.GetMessageSender());
      IRaceModeRacer* racer = FindRacerOfOwner(owner);
      HUDKelvoBoostFeat* panel = GetBoostFeatPanel();
      if (!racer || !IsViewedRacer(racer) || !panel || feat == kFeatNoDisplay) return;
      panel->ShowBoostFeat(GetBoostFeatName(feat), value, false);
      panel->Show();
      QueueCommentatorFeat(feat);
      return;
    }
    case race_mode::kMsgClientList: {
      if (!FromServer()) break;
      std::vector<race_mode::ClientRecord> list;
      for (int i = 0; i < race_mode::kClientListRecords; ++i) {
        race_mode::ClientRecord record;
        ReadClientRecord(record);
        if (!record.name.empty()) list.push_back(record);
      }
      if (net.EndMessageRead()) {
        m_ClientList = std::move(list);
        HandClientListToLobby();
      }
      return;
    }
    case race_mode::kMsgPingProbe: {
      int32_t probe = 0;
      in.ReadInt32(probe);
      if (!FromServer() || !net.EndMessageRead()) return;
      if (!OpenRaceMessage(race_mode::kMsgPingProbeAnswer)) return;
      INetPlayer* local = session::GetLocalPlayer();
      RaceOut().WriteInt32(probe);
      RaceOut().WriteInt32(local ? session::OwnerOf(local) : 0);
      net.SendToServer();
      return;
    }
    case race_mode::kMsgPingProbeAnswer: {
      int32_t probe = 0, claimed = 0;
      in.ReadInt32(probe), in.ReadInt32(claimed);
      if (!OnServer() || !net.EndMessageRead() || probe != m_Probe.number) return;
      const auto answer = static_cast<uint32_t>(std::max(0.0, NowMs() - m_Probe.lastProbeMs));
      m_Probe.answers[net.GetMessageSender()] = answer;
      m_Probe.highest = std::max(m_Probe.highest, answer);
      return;
    }
    default:
      break;
  }
  GameMode::OnMessage();
}

void GameModeKelvo::OnReplicatePrepare() {
  GameMode::OnReplicatePrepare();
  m_ReplicatedRaceState = static_cast<uint8_t>(m_RaceState);
  // The lobby screens of the clients count the probing down with the server.
  if (IsServerSide()) GetPingProbingTimeLeft();
}

void GameModeKelvo::OnReplicateResolve() {
  GameMode::OnReplicateResolve();
  if (m_ReplicatedRaceState != m_RaceState) SetRaceState(m_ReplicatedRaceState);
}

// ---- ping probing ----

void GameModeKelvo::CheckPing() {
  if (m_Probe.done) return;
  const double now = NowMs();
  if (m_Probe.startMs == 0.0) {
    m_Probe.startMs = now;
    m_ReplicatedPingProbingTimeLeft = 0;
  }
  if (now - m_Probe.startMs > m_Probe.durationMs) {
    m_Probe.done = true;
    return;
  }
  if (m_Probe.number > 0 && now - m_Probe.lastProbeMs < kProbeIntervalMs) return;
  if (m_Probe.highest > 0 && m_Probe.highest < kGoodPingMs) {
    m_Probe.done = true;
    return;
  }
  ++m_Probe.number;
  if (OpenRaceMessage(race_mode::kMsgPingProbe)) {
    RaceOut().WriteInt32(m_Probe.number);
    engine::Network().SendToAll();
  }
  m_Probe.lastProbeMs = now;
  m_Probe.highest = 0;
  m_Probe.answers.clear();
  ScheduleMethod("CheckPing", 5.0f);
}

int GameModeKelvo::GetPingProbingTimeLeft() {
  if (!IsServerSide()) return m_ReplicatedPingProbingTimeLeft;
  if (m_Probe.done) {
    m_ReplicatedPingProbingTimeLeft = 0;
  } else {
    const double left = (m_Probe.startMs + m_Probe.durationMs - NowMs()) / 1000.0;
    m_ReplicatedPingProbingTimeLeft = static_cast<int>(std::min(left, m_Probe.durationMs / 1000.0));
  }
  return m_ReplicatedPingProbingTimeLeft;
}

// ---- readiness ----

bool GameModeKelvo::AreClientsReady() {
  // The lobby's first seconds are its players' own: the start waits for them.
  if (const MenuNetPrepareRace* lobby = FindShownPrepareRace(); lobby && lobby->m_InputBlock) return false;
  if (fs::exists(kAloneFile)) return true;
  const bool enough = CountReadyPlayers() >= GetPlayersToStart();
  if (enough && !m_Probe.done) CheckPing();
  if (enough && m_Probe.done) return true;
  if (m_StartForced && session::GetPlayerList().size() >= 2) {
    if (!m_Probe.done) CheckPing();
    return m_Probe.done;
  }
  return false;
}

bool GameModeKelvo::CanForceStart() {
  if (!IsServerSide() || CountReadyPlayers() < 2) return false;
  if (!m_Probe.done) CheckPing();
  return m_Probe.done;
}

void GameModeKelvo::RequestSpectate() {
  INetPlayer* local = session::GetLocalPlayer();
  if (!IsNetworkGame() || IsRaceFinished() || !local) return;
  local->SetPlayerState(race_net::kStateSpectator);
}

bool GameModeKelvo::IsPlayerReady(INetPlayer* player) const {
  auto* record = dynamic_cast<IRaceNetPlayer*>(player);
  return record && record->IsReadyToRace();
}

void GameModeKelvo::CheckClients() {
  if (!AreClientsReady()) return;
  StopMethod("CheckClients");
  m_CheckClientsRunning = false;
  NotifyOnPreparingEnd();
}

// ---- client list ----

// A server without a player of its own (a dedicated one) has no lobby whose
// end ends the preparation: it ends it itself, and the readiness poll holds
// the countdown until enough clients are ready.
void GameModeKelvo::EndPreparingWithoutHost() {
  if (session::GetLocalPlayer() || m_RaceState != race_mode::kPreparing || m_CheckClientsRunning) return;
  if (m_CountdownStarted) return;
  NotifyOnPreparingEnd();
}

void GameModeKelvo::UpdateClientsList() {
  if (!IsNetworkGame() || !IsServerSide()) return;
  EndPreparingWithoutHost();
  KickPlayersNeverReady();
  std::vector<race_mode::ClientRecord> list;
  int ready = 0, connected = 0, withId = 0;
  INetPlayer* local = session::GetLocalPlayer();
  std::vector<INetPlayer*> players;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (player != local) players.push_back(player);
  }
  // The host's own record comes last.
  if (local) players.push_back(local);
  for (INetPlayer* player : players) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    if (!record) continue;
    race_mode::ClientRecord entry;
    entry.name = player->GetNick();
    const int kind = record->GetVehicleKind();
    entry.kind = static_cast<uint8_t>(kind < 0 || kind > 255 ? race_net::kNoVehicleKind : kind);
    entry.rank = record->GetReplicatedRank();
    if (entry.rank >= 0) entry.bestTime = static_cast<int32_t>(record->GetBestTimeOnMap());
    entry.ready = player == local || record->IsReadyToRace() ? 1 : 0;
    entry.playerId = static_cast<uint64_t>(record->GetPlayerId());
    ready += entry.ready;
    connected += player->GetPlayerState() == race_net::kStateConnected;
    withId += entry.playerId != 0;
    list.push_back(entry);
  }
  m_ClientList = list;
  HandClientListToLobby();
  const int counts[4] = {ready, connected, withId, static_cast<int>(list.size())};
  const bool changed = !std::equal(std::begin(counts), std::end(counts), std::begin(m_SentCounts));
  if (list.empty() || (!changed && !IsBeforeStart())) return;
  if (!OpenRaceMessage(race_mode::kMsgClientList)) return;
  for (int i = 0; i < race_mode::kClientListRecords; ++i) {
    WriteClientRecord(i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : race_mode::ClientRecord{});
  }
  if (engine::Network().SendToAll()) std::copy(std::begin(counts), std::end(counts), std::begin(m_SentCounts));
}

// A joined peer that keeps its link alive but never gets ready holds a
// player slot for nothing. Only the time the race waits for its players
// counts against them: one who joined a running race waits for the next
// start through no fault of its own, and a spectator has chosen to watch.
void GameModeKelvo::KickPlayersNeverReady() {
  const int away = hosting::GetAwayFromKeyboardTime();
  const float now = Now();
  const bool waiting = m_RaceState == race_mode::kPreparing && m_UnreadyCountedAt >= 0.0f;
  const float elapsed = waiting ? std::max(now - m_UnreadyCountedAt, 0.0f) : 0.0f;
  m_UnreadyCountedAt = now;
  std::map<int, float> counted;
  INetPlayer* local = session::GetLocalPlayer();
  for (INetPlayer* player : session::GetPlayerList()) {
    const int owner = session::OwnerOf(player);
    if (player == local || owner == net::kServerOwnerID || owner == net::kNoOwner || IsPlayerReady(player) ||
        player->GetPlayerState() == race_net::kStateSpectator) {
      continue;
    }
    // A player new to the count starts it now.
    const auto before = m_UnreadySeconds.find(owner);
    float& seconds = counted[owner];
    if (before != m_UnreadySeconds.end()) seconds = before->second + elapsed;
    if (away <= 0 || seconds < static_cast<float>(away) || player->IsMarked() || IsBeingKicked(owner)) continue;
    CrashLogWarning("[GameModeKelvo] player %d was not ready in %d s of the race's preparation: kicked as away\n",
                    owner, away);
    KickPlayerWithMode(owner, game_mode::kKickModeIdle);
    counted.erase(owner);
  }
  m_UnreadySeconds = std::move(counted);
}

void GameModeKelvo::HandClientListToLobby() {
  MenuNetPrepareRace* lobby = FindShownPrepareRace();
  if (lobby && lobby->IsVisible()) lobby->SetClientsList(m_ClientList);
}

// ---- server set-up, rotation ----

bool GameModeKelvo::InitServer() {
  const bool result = GameMode::InitServer();
  if (!g_pSettings || g_pSettings->m_MapRotation.empty()) return result;
  m_ReplicatedMaplistFlags = 0;
  if (!g_KelvoManagers.statisticsManager) return result;
  m_ReplicatedMaplistFlags = race_mode::EncodeMapRotation(g_pSettings->m_MapRotation, g_pSettings->m_MultiplayerMaps);
  return result;
}

void GameModeKelvo::BindLevelModule() {
  CollectSpawners();
  CollectParkingSpots();
  GameMode::BindLevelModule();
}

// ---- players leaving ----

void GameModeKelvo::RemovePlayer(INetPlayer* player) {
  auto* record = dynamic_cast<IRaceNetPlayer*>(player);
  IRaceModeRacer* racer = record ? record->GetRaceVehicle() : nullptr;
  if (racer && HasRacer(racer)) {
    IGSObject* object = racer->GetRacerObject();
    RemoveRacer(racer);
    if (object) engine::ObjectManager().DeleteObject(object);
  }
  GameMode::RemovePlayer(player);
  // The lobby and result lists drop the player's row.
  if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
    if (UIMainMenuScreen* screen = menu->GetMenuScreenById(menu->GetCurrentScreenId())) screen->OnPlayerLeftGame(player);
  }
  if (IsNetworkGame() && IsServerSide() && IsFinishing() &&
      std::all_of(m_Racers.begin(), m_Racers.end(), [](IRaceModeRacer* each) { return each->HasFinished(); })) {
    EndRace();
  }
}

void GameModeKelvo::OnHostLeftGame(int ownerId) {
  INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId);
  const std::wstring name = player ? player->GetNick() : std::wstring();
  GameMode::OnHostLeftGame(ownerId);
  if (fs::exists(kAloneFile)) return;
  if (m_LevelChangeStarted || m_RaceState <= race_mode::kPreparing) race_mode::PlayersWhoLeft().push_back(name);
  int withVehicle = 0;
  int total = 0;
  for (INetPlayer* each : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(each);
    withVehicle += record && record->GetRaceVehicle();
    ++total;
  }
  if (withVehicle >= 2) return;
  m_TooFewPlayers = true;
  if (m_RaceState >= race_mode::kCountdown && total > 1) {
    m_ForcedRaceFinishCountdown = true;
    m_TimeLeftToForcedRaceFinish = 0.1f;
    if (IRaceNetPlayer* local = GetLocalNetRecord()) local->SetResultsNotCounted(true);
    return;
  }
  // Too few to race, before the start as after it: the game ends here.
  if (!m_LevelChangeStarted) {
    // On the server's terminal: a dedicated server starts its level again,
    // and players may join while it does.
    if (IsServerSide()) CrashLog("[GameModeKelvo] too few players to race: the game ends\n");
    if (auto* module = dynamic_cast<BrimelModuleNet*>(GetLevel())) {
      BrimelModuleNet::CloseNetGameWithText(module, false, 0, 0.0f, std::wstring());
    }
    StopMethod("DefferedNextLevelAfterRaceEnd");
    m_NextLevelAllowed = false;
    OnNotEnoughPlayers(false);
  }
  if (m_RaceState <= race_mode::kPreparing) {
    ShowNotEnoughPlayersDialog();
    OnNotEnoughPlayers(false);
  }
}

// Dialog 63 is a dialog type of the menu screen on show, not a screen: shown
// as a screen id it opened whichever screen held that number (the garage,
// once the menus registered a few more screens). A server showing no menu
// screen has nobody to tell, and an urgent question would pause its level.
void GameModeKelvo::ShowNotEnoughPlayersDialog() {
  auto* dialogs = dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule);
  const auto* ui = dynamic_cast<const IModuleMenuUi*>(g_GameMenuModules.mainMenuModule);
  auto* screen = dialogs ? dynamic_cast<UIMenuScreen*>(dialogs->GetCurrentMenuScreen()) : nullptr;
  if (!screen || (ui && ui->IsCurrentScreenInTransition())) return;
  screen->ShowYesNoDialog(kNotEnoughPlayersDialog, MenuYesNoDialogInfo::kOneButton, "", kNotEnoughPlayersText);
}

void GameModeKelvo::RemoveDisconnectedRacers() {
  if (!IsNetworkGame() || IsServerSide()) return;
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    IRaceNetPlayer* record = GetNetRecord(racer);
    const INetPlayer* player = dynamic_cast<const INetPlayer*>(record);
    if (record && player->GetAcquisition() != 0) continue;
    if (!record && racer->IsAIRacer()) continue;
    const bool viewed = IsViewedRacer(racer) || !GetViewedRacer();
    IGSObject* object = racer->GetRacerObject();
    RemoveRacer(racer);
    if (object) engine::ObjectManager().DeleteObject(object);
    if (m_Spectating && viewed) CycleCameraTargetNext();
  }
}

// ---- the local network player ----

bool GameModeKelvo::ShowSelectScreenForLocalPlayer() {
  INetPlayer* player = session::GetLocalPlayer();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  if (!player || !module || !menus) return false;
  const int selectScreen = menus->GetMenuScreenId(kSelectVehicleLayout);
  const int state = player->GetPlayerState();
  if (state == race_net::kStateSelecting) {
    if (!module->IsInGameMenuScreen(selectScreen)) return false;
    module->HideInGameUi(false, true);
    player->SetPlayerState(race_net::kStateWaiting);
    if (!IsRacing()) module->ShowInGameUi(menus->GetMenuScreenId(kPrepareRaceLayout), false, false);
    return true;
  }
  if (state != race_net::kStateWaiting && state != race_net::kStateRacing && state != race_net::kStateSpectator) {
    return false;
  }
  if (!module->IsInGameMenuShown()) module->ShowInGameUi(selectScreen, false, false);
  if (!module->IsInGameMenuScreen(selectScreen)) return false;
  player->SetPlayerState(race_net::kStateSelecting);
  return true;
}

void GameModeKelvo::UpdateLocalPlayer(INetPlayer* player) {
  auto* record = dynamic_cast<IRaceNetPlayer*>(player);
  if (!record || m_RaceState == race_mode::kIdle) return;
  const int state = player->GetPlayerState();
  const bool freeRace = m_GameModeType == race_mode::kModeFreeRace;
  if (IsCountingDown() || IsRacing()) {
    if (record->GetRaceVehicle()) {
      if (state != race_net::kStateSpectator) player->SetPlayerState(race_net::kStateRacing);
    } else if (state != race_net::kStateSpectator && state != race_net::kStateSelecting) {
      // A watcher who opened the vehicle choice keeps it until the menu key
      // closes it; turned back to watching at once, the key would only
      // open it again. A free race takes players in at any moment: one who
      // comes in while the others ride chooses as the lobby does, and the
      // server makes the quad it chose.
      if (freeRace && ChooseInLobby(player, *record)) {
        m_JoinPending = true;
      } else {
        player->SetPlayerState(race_net::kStateSpectator);
      }
    }
  } else if (state == race_net::kStateWaiting && !record->GetRaceVehicle() && ChooseInLobby(player, *record)) {
    if (!record->IsReadyToRace()) {
      player->SetPlayerState(race_net::kStateChosen);
    } else if (freeRace) {
      m_JoinPending = true;
    } else {
      player->SetPlayerState(race_net::kStateSpectator);
    }
  } else if (state == race_net::kStateChosen && record->HasSelectedVehicle()) {
    if (record->GetRaceVehicle()) {
      player->SetPlayerState(race_net::kStateWaiting);
      ScheduleMethod("NotifyOnPreparingEnd", 1.0f);
    } else if (IsNetworkGame() && !record->IsVehicleRequestPending()) {
      if (auto* events = dynamic_cast<IPlatformEvents*>(g_pGame)) events->OnNetworkError(9, kServerTimeoutKey);
      record->SetNetSubState(0);
    }
  }
  m_LastLocalNetState = player->GetPlayerState();
  ShowLobbyForLocalPlayer(player);
}

// The player who waits for the start waits in the lobby, unless another
// in-game screen (the vehicle choice, the in-game menu) is up.
void GameModeKelvo::ShowLobbyForLocalPlayer(INetPlayer* player) {
  if (!IsNetworkGame() || m_RaceState != race_mode::kPreparing) return;
  if (player->GetPlayerState() != race_net::kStateWaiting) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  if (!module || !menus || module->IsInGameMenuShown()) return;
  const int lobby = menus->GetMenuScreenId(kPrepareRaceLayout);
  if (lobby >= 0) module->ShowInGameUi(lobby, false, false);
}

// The race leaves the lobby: its list keeps what it showed while the race
// loads, then the lobby goes.
void GameModeKelvo::LeaveLobbyForRace() {
  MenuNetPrepareRace* lobby = FindShownPrepareRace();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  if (!lobby || !module || !menus) return;
  lobby->m_WaitingForServerInfo = true;
  lobby->ReapplyClientsList();
  if (module->IsInGameMenuScreen(menus->GetMenuScreenId(kPrepareRaceLayout))) module->HideInGameUi(false, true);
}

void GameModeKelvo::StartLobbyCountdown() {
  if (IRaceNetPlayer* local = GetLocalNetRecord()) local->StartLobbyCountdown();
}

bool GameModeKelvo::IsLocalNetPlayerInLobby() const {
  INetPlayer* local = session::GetLocalPlayer();
  if (!local || !GetLevelModule()) return false;
  const int state = local->GetPlayerState();
  return state == race_net::kStateSelecting || state == race_net::kStateWaiting || state == race_net::kStateRacing ||
         state == race_net::kStateSpectator;
}

// Asked in the lobby only: a player who joins a race under way watches it.
// Whoever waits without a vehicle of their own races the region's default
// quad: the vehicle-select screen picks the player's car (its ratings and
// set-up), never the network race's vehicle, so a lobby that waited for it
// would wait forever.
bool GameModeKelvo::ChooseInLobby(INetPlayer* player, IRaceNetPlayer& record) {
  if (!record.HasSelectedVehicle()) SelectDefaultVehicle(player);
  return record.HasSelectedVehicle();
}

void GameModeKelvo::SelectDefaultVehicle(INetPlayer* player) {
  auto* record = dynamic_cast<IRaceNetPlayer*>(player);
  // The region's vehicle list starts with the default vehicle.
  if (record) record->SelectVehicle(0);
}

// ---- spectating ----

bool GameModeKelvo::CanSpectate() const {
  if (!IsNetworkGame() || IsRaceFinished()) return false;
  INetPlayer* local = session::GetLocalPlayer();
  IRaceNetPlayer* record = GetLocalNetRecord();
  return local && (local->GetPlayerState() == race_net::kStateSpectator || (record && record->IsRaceFinished()));
}

void GameModeKelvo::StartSpectating() {
  if (m_Spectating || !CanSpectate()) return;
  const auto unfinished = std::find_if(m_Racers.begin(), m_Racers.end(),
                                       [](IRaceModeRacer* racer) { return !racer->HasFinished(); });
  if (unfinished == m_Racers.end()) return;
  SetRaceState(race_mode::kFinishing);
  UpdatePlaces(false);
  SetCameraTarget(*unfinished);
  m_ScreenFade = 1.0f;
  for (IRaceModeRacer* racer : m_Racers) racer->SetControlsEnabled(true);
  m_Spectating = true;
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    if (HUDKelvoHints* hints = hud->GetHints()) hints->SetHintActive(kHudHintChangeSpectatorView, true);
    // The banner shows its title and the line naming the change-racer keys.
    if (HUDKelvoSpectator* banner = hud->GetSpectator()) banner->ShowSpectator();
  }
  // The racer given up is one of the others now: it gets its label too.
  RebuildPlayerNameLabels();
}

void GameModeKelvo::AnnouncePlayerJoined(INetPlayer* player) {
  GameMode::AnnouncePlayerJoined(player);
  RebuildPlayerNameLabels();
}

void GameModeKelvo::UpdateSpectatorBlackScreen() {
  const HUDManagerKelvo* hud = GetHUDManager();
  HUDKelvoBlackScreen* screen = hud ? hud->GetBlackScreen() : nullptr;
  IRaceModeRacer* followed = GetViewedRacer();
  const IRaceNetPlayer* record = followed ? GetNetRecord(followed) : nullptr;
  if (!screen || !record) return;
  // The watcher sees the watched player's respawn as that player does.
  const bool respawning = record->IsRespawning();
  if (screen->IsShown() && !respawning) {
    screen->Hide();
  } else if (!screen->IsShown() && respawning) {
    screen->Show();
  }
}

void GameModeKelvo::StopSpectating() {
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDKelvoHints* hints = hud ? hud->GetHints() : nullptr) {
    hints->SetHintActive(kHudHintChangeSpectatorView, false);
    hints->SetHintActive(kHudHintStopSpectator, false);
  }
  SetCameraTarget(m_LocalRacer);
  m_Spectating = false;
}

// ---- the base mode's round tests ----

bool GameModeKelvo::HasPreIntervalPassed() {
  m_PreIntervalStart = Now();
  if (!session::GetPlayerList().empty()) return true;
  return GameMode::HasPreIntervalPassed();
}

bool GameModeKelvo::CheckTimeLimit() {
  if (m_LockResultsCounting || m_GameInterval == -1.0f) return GameMode::CheckTimeLimit();
  if (m_TimeLimitStart < 0.0f) m_TimeLimitStart = Now();
  if (Now() - m_TimeLimitStart > m_GameInterval) {
    m_TimeLimitStart = -1.0f;
    return true;
  }
  return GameMode::CheckTimeLimit();
}

bool GameModeKelvo::HasPostIntervalPassed() {
  if (m_RoundOverRequested) {
    m_RoundOverRequested = false;
    return true;
  }
  if (m_LocalRacer && m_LocalRacer->HasFinished()) return true;
  return GameMode::HasPostIntervalPassed();
}

void GameModeKelvo::FinishGame() {
  GameMode::FinishGame();
  if (!IsNetworkGame() || !IsServerSide()) return;
  const bool blocked = AreNoticesBlocked();
  SetNoticesBlocked(true);
  WriteMatchLog(0);
  SetNoticesBlocked(blocked);
}

int GameModeKelvo::GetResultInfoScreenId() const {
  if (!m_Spectating && m_LocalRacer) return GameMode::GetResultInfoScreenId();
  if (!IsNetworkGame()) return GetResultsScreenId();
  // The final screen falls back on the result information, never on this
  // question again.
  return HasFinalResultInfoScreen() ? GameMode::GetFinalResultInfoScreenId() : GameMode::GetResultInfoScreenId();
}

void GameModeKelvo::DelayedNetOwnerShowPawnCamera() {
  if (m_LevelModule && m_CameraPendingPawn) m_LevelModule->ShowPawnCamera(m_CameraPendingPawn);
  m_CameraPendingPawn = nullptr;
}
