/*
 * Keeps the scores of a competitor and of a team on the server and brings them to the clients. The
 * counters are registered as replicated fields, so the server writes them and the clients react to
 * new values in OnReplicateResolve. The resets, Init and OnRoundWon do nothing away from the
 * server. A team's engine name is no such field and travels as a message, from SendName to
 * ReceiveName. After creation a team looks for the level's game mode and joins it, trying again
 * while there is none.
 */
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"

#include <algorithm>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIGameScript<NetCompetitor> NetCompetitor::s_RTTI("NetCompetitor", NetCompetitor::kClassId,
                                                     &NetCompetitor::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<NetTeam> NetTeam::s_RTTI("NetTeam", NetTeam::kClassId, &NetTeam::RegisterFields,
                                         &NetCompetitor::s_RTTI);

namespace {
constexpr const char* kCompetitorReplicate = "f:S_REPLICATE;";
constexpr float kRegisterRetry = 0.1f;
// An engine name longer than this is no name a server sends.
constexpr size_t kMaxTeamNameLength = 256;
// The team mode makes the teams on the server; clients copy them.
const bool g_NetCompetitorAllowed = (net::AllowCreatedClass(&NetCompetitor::s_RTTI), true);

// The handle under which RegisterInGameMode is both scheduled for a retry and cancelled.
const CRTTIVoidMethod g_NetTeamRegisterInGameMode(&NetTeam::s_RTTI, "RegisterInGameMode",
                                                  &ScriptMethod<NetTeam, &NetTeam::RegisterInGameMode>);
}  // namespace

void NetCompetitor::RegisterFields() {
  (void)g_NetCompetitorAllowed;
  RTTIFields<NetCompetitor> f(s_RTTI);
  f.Interface(INetInfo::s_RTTI);
  // A new counter needs a row here to be registered and an entry in ResetSession to be cleared.
  // m_nMenuTeamId has flags of its own, because its owner's client sends it as well.
  const struct {
    int NetCompetitor::*member;
    const char* name;
    const char* descriptor;
    int maximum;
  } counters[] = {
      {&NetCompetitor::m_nTeamId, "m_nTeamId", kCompetitorReplicate, 2},
      {&NetCompetitor::m_nMenuTeamId, "m_nMenuTeamId", "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;", 2},
      {&NetCompetitor::m_Points, "m_Points", kCompetitorReplicate, 100000},
      {&NetCompetitor::m_SessionKillsWithoutDeath, "m_SessionKillsWithoutDeath", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_SessionMaxKillsWithoutDeath, "m_SessionMaxKillsWithoutDeath", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_nPlayerFires, "m_nPlayerFires", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_nPlayerShots, "m_nPlayerShots", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_nPlayerHeadShots, "m_nPlayerHeadShots", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_nPlayerKills, "m_nPlayerKills", kCompetitorReplicate, 1000},
      {&NetCompetitor::m_nPlayerTopStreak, "m_nPlayerTopStreak", kCompetitorReplicate, 100},
      {&NetCompetitor::m_nPlayerTopMultiple, "m_nPlayerTopMultiple", kCompetitorReplicate, 100},
  };
  for (const auto& c : counters) {
    f.Value<CRTTIFieldInt>(c.member, c.name, c.descriptor).Compress<int>(1, 0, c.maximum, 0, "int");
  }
  s_RTTI.SetFlags(0x10);
}

bool NetCompetitor::OnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }

// Clears the score but leaves m_nTeamId and m_nMenuTeamId, so the competitor stays in its team.
void NetCompetitor::ResetSession() {
  if (!OnServer()) return;
  m_Points = 0;
  for (int NetCompetitor::*counter :
       {&NetCompetitor::m_SessionKillsWithoutDeath, &NetCompetitor::m_SessionMaxKillsWithoutDeath,
        &NetCompetitor::m_nPlayerFires, &NetCompetitor::m_nPlayerShots, &NetCompetitor::m_nPlayerHeadShots,
        &NetCompetitor::m_nPlayerKills, &NetCompetitor::m_nPlayerTopStreak, &NetCompetitor::m_nPlayerTopMultiple}) {
    this->*counter = 0;
  }
}

// Kills and streaks are kept from round to round; ResetSession clears those.
void NetCompetitor::ResetRoundStatistics() {
  if (!OnServer()) return;
  m_Points = m_nPlayerFires = m_nPlayerShots = m_nPlayerHeadShots = 0;
}

qrv::string NetCompetitor::GetDebugName() const { return qrv::string(GetName()) + " "; }

void NetCompetitor::OnDestroy() {
  // A winner that goes must not be announced afterwards.
  if (GameMode* mode = CurrentGameMode()) mode->ClearWinnerIfEquals(this);
  GameObject::OnDestroy();
}

// The menu's team follows the real team only when that team changes. If the server moves the owner
// from 1 to 2, the menu team becomes 2; if the owner then picks 1 in the menu, further updates
// that still say 2 leave the pick alone.
void NetCompetitor::OnReplicateResolve() {
  if (!GetNetIsOwner() || m_nTeamId == m_ResolvedTeamId) return;
  m_ResolvedTeamId = m_nTeamId;
  m_nMenuTeamId = m_nTeamId;
}

// ---- the team ----

void NetTeam::RegisterFields() {
  RTTIFields<NetTeam> f(s_RTTI);
  f.Interface(INetTeam::s_RTTI);
  f.Value<CRTTIFieldInt>(&NetTeam::m_nRoundsWon, "m_nRoundsWon", kCompetitorReplicate)
      .Compress<int>(1, -10000, 100000, 0, "int");
  f.Value<CRTTIFieldFloat>(&NetTeam::m_Reward, "m_Reward", kCompetitorReplicate)
      .Compress<float>(5, 0.0f, 100000.0f, 1000000, "float");
  f.Value<CRTTIFieldFloat>(&NetTeam::m_LastRoundWonTime, "m_LastRoundWonTime", kCompetitorReplicate);
  s_RTTI.SetFlags(0x10);
}

void NetTeam::OnCreate() {
  NetCompetitor::OnCreate();
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  RegisterInGameMode();
}

// Without a BrimelModule level the team gives up, and without a mode it schedules itself again. A
// mode that is no team mode ends the attempts. Cancelling the pending call first keeps a direct
// call from leaving an older retry behind.
void NetTeam::RegisterInGameMode() {
  DisableCallMethod(&g_NetTeamRegisterInGameMode);
  IGSObject* mode = m_Module ? m_Module->GetCurrentGameMode() : nullptr;
  if (!m_Module) return;
  if (!mode) {
    CallMethodIn(&g_NetTeamRegisterInGameMode, kRegisterRetry);
    return;
  }
  auto* teams = dynamic_cast<IGameModeTeam*>(mode);
  if (!teams || mode->GetID() == m_RegisteredModeId) return;
  m_RegisteredModeId = mode->GetID();
  teams->RegisterTeam(this);
}

// The number reaches the clients as a replicated field, the name by the message sent here.
void NetTeam::Init(int teamId) {
  if (!OnServer()) return;
  SetTeamId(teamId);
  SendName();
}

void NetTeam::SetTeamId(int teamId) {
  m_nTeamId = teamId;
  RefreshDisplayName();
}

// A number other than 1 or 2 leaves the earlier display name in place.
void NetTeam::RefreshDisplayName() {
  if (m_nTeamId == 1) SetDisplayName("&NetMsg_TeamBlue&");
  if (m_nTeamId == 2) SetDisplayName("&NetMsg_TeamRed&");
}

void NetTeam::SetDisplayName(const std::string& name) {
  m_DisplayName = name;
  m_HasDisplayName = true;
}

// A player's team id is compared with this team's object id, not with the number 1 or 2 in
// m_nTeamId. Members are added to the list without clearing it, and a team with no positive id
// finds nobody.
void NetTeam::GetMembers(std::vector<INetPlayer*>& members) const {
  const ILevel* level = GetLevel();
  if (!level || GetID() <= 0) return;
  for (IGSObject* object : level->GetObjects()) {
    auto* player = dynamic_cast<INetPlayer*>(object);
    if (player && player->GetTeamId() == GetID()) members.push_back(player);
  }
}

int NetTeam::GetMemberCount() const {
  std::vector<INetPlayer*> members;
  GetMembers(members);
  return static_cast<int>(members.size());
}

int NetTeam::GetActiveMemberCount() const {
  std::vector<INetPlayer*> members;
  GetMembers(members);
  return static_cast<int>(std::count_if(members.begin(), members.end(),
                                        [](const INetPlayer* player) { return player->GetAcquisition() != 0; }));
}

qrv::string NetTeam::GetDebugName() const {
  return m_HasDisplayName ? qrv::string(m_DisplayName.c_str()) : NetCompetitor::GetDebugName();
}

void NetTeam::SendName() {
  CNetSession& net = engine::Network();
  // The role is tested first, so no message is begun on a machine that may not send it.
  if (!OnServer() || !net.MessageNew(this, kMessageName)) return;
  net.GetMessageWriter().WriteText(GetName());
  net.SendToAll();
}

void NetTeam::ReceiveName() {
  CNetSession& net = engine::Network();
  std::string name;
  net.GetMessageReader().ReadText(name);
  // Only the server names teams, and only with the one text it sends.
  const bool fromServer = net.GetRole() == CNetSession::ERole::Client && net.GetMessageSender() == net::kServerOwnerID;
  // EndMessageRead stands first in the test so that the message is closed even when its sender or
  // length is then refused.
  if (!net.EndMessageRead() || !fromServer || name.size() > kMaxTeamNameLength) return;
  SetName(name.c_str());
}

void NetTeam::OnMessage() {
  if (engine::Network().GetMessageType() == kMessageName) return ReceiveName();
  // A message of another type is still closed, without reading its content.
  engine::Network().EndMessageRead();
}

// Unlike the base version this runs for every client, not just the owner, because each one needs
// the display name for the new number.
void NetTeam::OnReplicateResolve() {
  if (m_nTeamId == m_ResolvedTeamId) return;
  m_ResolvedTeamId = m_nTeamId;
  RefreshDisplayName();
}

void NetTeam::ResetSession() {
  if (!OnServer()) return;
  m_nRoundsWon = 0;
  m_Reward = 0.0f;
  NetCompetitor::ResetSession();
}

void NetTeam::OnRoundWon() {
  if (!OnServer()) return;
  IGSObject* mode = m_Module ? m_Module->GetCurrentGameMode() : nullptr;
  auto* rounds = dynamic_cast<IGameModeRounded*>(mode);
  if (!rounds) return;
  // A round that ran out of time counts as its full limit. Otherwise the time is measured from the
  // round's start: begun at 120 and won at 165.5 gives 45.5.
  m_LastRoundWonTime = rounds->RoundRanOutOfTime() ? rounds->GetRoundTimeLimit()
                                                   : static_cast<float>(GetTime()) - rounds->GetRoundStartTime();
  if (!rounds->CountsRoundsWon()) ++m_nRoundsWon;
}
