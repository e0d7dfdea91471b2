#include "games/RoriRUR/Game/Network/NetPlayer.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetPlayerSettings.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<NetPlayer> NetPlayer::s_RTTI("NetPlayer", NetPlayer::kClassId, &NetPlayer::RegisterFields,
                                             &GameObject::s_RTTI);

namespace {
constexpr const char* kServerReplicate = "f:S_REPLICATE;";
constexpr const char* kOwnerReplicate = "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
// The server's player slots are created by the game mode; clients make
// their copies only of classes the network allows.
const bool g_NetPlayerAllowed = (net::AllowCreatedClass(&NetPlayer::s_RTTI), true);

const CRTTIVoidMethod g_NetPlayerSendProfile(&NetPlayer::s_RTTI, "SendServerPlayerProfile",
                                             &ScriptMethod<NetPlayer, &NetPlayer::SendServerPlayerProfile>);
const CRTTIVoidMethod g_NetPlayerCheckNick(&NetPlayer::s_RTTI, "CheckNick",
                                           &ScriptMethod<NetPlayer, &NetPlayer::CheckNick>);
const CRTTIVoidMethod g_NetPlayerCheckAddress(&NetPlayer::s_RTTI, "VoiceChat_CheckClientAddress",
                                              &ScriptMethod<NetPlayer, &NetPlayer::VoiceChat_CheckClientAddress>);
const CRTTIVoidMethod g_NetPlayerVoiceUpdate(&NetPlayer::s_RTTI, "VoiceChat_Update",
                                             &ScriptMethod<NetPlayer, &NetPlayer::VoiceChat_Update>);
const CRTTIVoidMethod g_NetPlayerVoiceReinit(&NetPlayer::s_RTTI, "VoiceChat_Reinit",
                                             &ScriptMethod<NetPlayer, &NetPlayer::RunVoiceChatReinit>);

const std::wstring& UnnamedNick() {
  // Translated once: every unnamed player shows the same text all game.
  static const std::wstring* text = new std::wstring(TranslateKey("&UnnamedPlayer_Nick&").c_str());
  return *text;
}

CNetMessageWriter& PlayerOut() { return engine::Network().GetMessageWriter(); }
CNetMessageReader& PlayerIn() { return engine::Network().GetMessageReader(); }
bool OnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
bool OnClient() { return engine::Network().GetRole() == CNetSession::ERole::Client; }
bool FromServer() { return OnClient() && engine::Network().GetMessageSender() == net::kServerOwnerID; }
}  // namespace

void NetPlayer::RegisterFields() {
  (void)g_NetPlayerAllowed;
  RTTIFields<NetPlayer> f(s_RTTI);
  f.Interface(INetPlayer::s_RTTI);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_AssignedSpawnerId, "m_AssignedSpawnerId", kServerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::repl_nNetObjectAcquired, "repl_nNetObjectAcquired", kServerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_nState, "m_nState", kOwnerReplicate).Compress<int>(1, 0, 7);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_NetPlayerReadyState, "m_NetPlayerReadyState", kOwnerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_LocalClientID, "m_LocalClientID", kOwnerReplicate);
  f.Value<CRTTIFieldUInt64>(&NetPlayer::m_nMPLUID, "m_nMPLUID", kOwnerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_LatencyToServer, "m_LatencyToServer", kOwnerReplicate);
  f.Value<CRTTIFieldBool>(&NetPlayer::m_bRegisteredInArbitration, "m_bRegisteredInArbitration", kOwnerReplicate)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&NetPlayer::m_bSessionStarted, "m_bSessionStarted", kOwnerReplicate)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&NetPlayer::m_IsTalking, "m_IsTalking", kOwnerReplicate).Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&NetPlayer::m_IsHeadsetConnected, "m_IsHeadsetConnected", kOwnerReplicate)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&NetPlayer::repl_LobbyCountdown, "repl_LobbyCountdown", kServerReplicate);
  f.Value<CRTTIFieldBool>(&NetPlayer::repl_IsLobbyCountdown, "repl_IsLobbyCountdown", kServerReplicate)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&NetPlayer::m_ShowBlackScreen, "m_ShowBlackScreen", kOwnerReplicate)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_TakenParkingSpot, "m_TakenParkingSpot", kOwnerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_ReinitRemotely, "m_ReinitRemotely", kOwnerReplicate);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_TeamChoice, "m_TeamChoice", kServerReplicate).Compress<int>(1, 0, 63);
  f.Value<CRTTIFieldInt>(&NetPlayer::m_Score, "m_Score", kServerReplicate);
  s_RTTI.SetFlags(0x10);
}

NetPlayer::NetPlayer() : m_LatencySamples(kLatencySampleCount, -1) {}

bool NetPlayer::IsOwnerHere() const { return GetNetIsOwner(); }

void NetPlayer::ScheduleAtFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}

// ---- nick ----

std::wstring NetPlayer::GetNick() const {
  if (m_bNickValid) return m_Nick;
  if (OnServer() && engine::Network().IsNetGame()) {
    const_cast<NetPlayer*>(this)->ScheduleAtFrameEnd(g_NetPlayerCheckNick);
  }
  return UnnamedNick();
}

std::wstring NetPlayer::GetDisplayNick(bool highlight) const {
  const std::wstring nick = GetNick();
  return highlight ? L"<o>" + nick + L"</o>" : nick;
}

void NetPlayer::SetNick(const std::wstring& nick, bool notify) {
  SetName(std::string(nick.begin(), nick.end()).c_str());
  m_Nick = nick;
  m_bNickValid = true;
  // The joined notice is the game mode's, given when the slot was assigned.
  if (OnServer()) BroadcastNick(notify);
}

std::wstring NetPlayer::ProfileNick() const { return NetPlayerSettings().GetNick(); }

std::wstring NetPlayer::MakeNickUnique(const std::wstring& nick) const {
  return session::CleanNick(nick, this, true, nullptr);
}

void NetPlayer::SendServerPlayerProfile() {
  if (IsOwnerHere()) SendNickToServer(GetNick());
}

void NetPlayer::SendNickToServer(const std::wstring& nick) {
  if (!OnClient() || !engine::Network().MessageNew(this, kMsgNickFromClient)) return;
  PlayerOut().WriteWText(nick);
  engine::Network().SendToServer();
}

void NetPlayer::SendNickToClients(int client, bool notify) {
  if (!OnServer() || !engine::Network().MessageNew(this, kMsgNickFromServer)) return;
  PlayerOut().WriteBool(notify);
  PlayerOut().WriteBool(m_bNickValid);
  PlayerOut().WriteWText(m_bNickValid ? m_Nick : UnnamedNick());
  if (client < 0) {
    engine::Network().SendToAll();
  } else {
    engine::Network().SendToClient(client);
  }
}

void NetPlayer::RequestNickFromOwner(int client) {
  if (!OnServer() || !engine::Network().MessageNew(this, kMsgNickRequestFromServer)) return;
  if (client < 0) {
    engine::Network().SendToAll();
  } else {
    engine::Network().SendToClient(client);
  }
}

void NetPlayer::RequestNickFromServer() {
  if (!OnClient() || !engine::Network().MessageNew(this, kMsgNickRequestFromClient)) return;
  engine::Network().SendToServer();
}

void NetPlayer::CheckNick() {
  CNetHost& host = engine::Network().Host();
  host.Trace("CheckNick", GetNetID());
  if (m_bNickValid) {
    DisableCallMethod(&g_NetPlayerCheckNick);
    host.Trace("ValidNickDetected", GetNetID());
    return;
  }
  if (IsOwnerHere()) {
    SetNick(MakeNickUnique(ProfileNick()), false);
    return;
  }
  if (OnServer()) {
    RequestNickFromOwner(GetNetOwnerID());
    host.Trace("MsgSendClientRequestNick", GetNetID());
  } else {
    RequestNickFromServer();
    host.Trace("MsgSendServerRequestPlayerNick", GetNetID());
  }
  // Several checks may be due at once (each GetNick asks for one); one retry
  // stands for them all.
  DisableCallMethod(&g_NetPlayerCheckNick);
  const float wait = m_bNickCheckStarted ? m_NickCheckPeriod : 2.0f * m_NickCheckPeriod;
  m_bNickCheckStarted = 1;
  CallMethodIn(&g_NetPlayerCheckNick, wait);
}

void NetPlayer::OnNickFromClient() {
  std::wstring nick;
  PlayerIn().ReadWText(nick);
  CNetSession& net = engine::Network();
  // Only the machine holding this player names it.
  if (!net.EndMessageRead() || !OnServer() || !net.IsMessageFromOwnerOf(this)) return;
  SetNick(MakeNickUnique(nick), false);
}

void NetPlayer::OnNickFromServer() {
  bool notify = false;
  bool valid = false;
  std::wstring nick;
  PlayerIn().ReadBool(notify);
  PlayerIn().ReadBool(valid);
  PlayerIn().ReadWText(nick);
  if (!engine::Network().EndMessageRead() || !FromServer()) return;
  SetNick(nick.substr(0, session::kMaxNickLength), notify);
  m_bNickValid = valid;
  if (IsOwnerHere()) ApplyProfileNick(GetNick());
}

void NetPlayer::OnNickRequestedByServer() {
  if (!engine::Network().EndMessageRead() || !FromServer()) return;
  if (m_bNickValid && IsOwnerHere()) SendNickToServer(GetNick());
}

void NetPlayer::OnNickRequestedByClient() {
  CNetSession& net = engine::Network();
  const int sender = net.GetMessageSender();
  if (!net.EndMessageRead() || !OnServer()) return;
  SendNickToClients(sender, false);
}

void NetPlayer::OnMessage() {
  switch (engine::Network().GetMessageType()) {
    case kMsgNickFromClient:
      return OnNickFromClient();
    case kMsgNickFromServer:
      return OnNickFromServer();
    case kMsgNickRequestFromClient:
      return OnNickRequestedByClient();
    case kMsgNickRequestFromServer:
      return OnNickRequestedByServer();
    case kMsgArbitrationNonce:
      return OnArbitrationNonce();
    case kMsgTeamChoiceFromClient:
      return OnTeamChoiceFromClient();
    case kMsgShotFromClient:
      return OnPawnRequestFromClient(&GameMode::TakeShot);
    case kMsgUseFromClient:
      return OnPawnRequestFromClient(&GameMode::TakeUse);
    default:
      engine::Network().EndMessageRead();
  }
}

// ---- the chosen side and class ----

void NetPlayer::SendTeamChoice(int packed) {
  if (OnServer()) {
    if (GameMode* mode = GetGameMode()) mode->TakeTeamChoice(this, packed);
    return;
  }
  if (!OnClient() || !IsOwnerHere() || !engine::Network().MessageNew(this, kMsgTeamChoiceFromClient)) return;
  PlayerOut().WriteUInt8(static_cast<uint8_t>(packed));
  engine::Network().SendToServer();
}

void NetPlayer::OnTeamChoiceFromClient() {
  uint8_t packed = 0;
  PlayerIn().ReadUInt8(packed);
  CNetSession& net = engine::Network();
  // Only the machine holding this player chooses for it; the mode checks
  // the choice itself.
  if (!net.EndMessageRead() || !OnServer() || !net.IsMessageFromOwnerOf(this)) return;
  if (GameMode* mode = GetGameMode()) mode->TakeTeamChoice(this, packed);
}

// ---- the fire and use keys ----

void NetPlayer::SendShot() { SendPawnRequest(kMsgShotFromClient, &GameMode::TakeShot); }

void NetPlayer::SendUse() { SendPawnRequest(kMsgUseFromClient, &GameMode::TakeUse); }

void NetPlayer::SendPawnRequest(int message, PawnRequest take) {
  if (OnServer()) {
    if (GameMode* mode = GetGameMode()) (mode->*take)(this);
    return;
  }
  if (!OnClient() || !IsOwnerHere() || !engine::Network().MessageNew(this, message)) return;
  engine::Network().SendToServer();
}

void NetPlayer::OnPawnRequestFromClient(PawnRequest take) {
  CNetSession& net = engine::Network();
  // Only the machine holding this player asks for it; whether his pawn may
  // fire or use, and what it reaches, the mode decides.
  if (!net.EndMessageRead() || !OnServer() || !net.IsMessageFromOwnerOf(this)) return;
  if (GameMode* mode = GetGameMode()) (mode->*take)(this);
}

int NetPlayer::GetTeamId() const {
  const GameMode* mode = GetGameMode();
  return mode ? mode->GetTeamObjectId(GetChosenTeam()) : -1;
}

void NetPlayer::OnClientConnected(int ownerId) {
  if (m_bNickValid && ownerId != GetNetOwnerID()) SendNickToClients(ownerId, false);
}

// ---- readiness, respawn ----

void NetPlayer::BindNetModule(IGSObject* level) { m_NetModule = dynamic_cast<BrimelModuleNet*>(level); }

bool NetPlayer::UpdateReady() {
  m_bReady = m_bForceReady || !m_NetModule || !m_NetModule->IsActive();
  return m_bReady;
}

GameMode* NetPlayer::GetGameMode() const { return CurrentGameMode(); }

bool NetPlayer::CanRespawn() const {
  const GameMode* mode = GetGameMode();
  return m_NetModule && mode && mode->CanPlayerRespawn(const_cast<NetPlayer*>(this));
}

float NetPlayer::GetRespawnTimeLeft() const {
  const GameMode* mode = GetGameMode();
  if (!mode) return 0.0f;
  const float at = mode->GetRespawnTime(const_cast<NetPlayer*>(this));
  if (at == -1.0f) return 0.0f;
  return std::max(0.0f, at - static_cast<float>(GetTime()));
}

bool NetPlayer::TryRespawn() {
  const uint32_t now = static_cast<uint32_t>(GetTime() * 1000.0);
  // Our clock starts with the level, so 0 stands for "never tried" rather
  // than for a try at the start.
  const bool tooSoon = m_LastRespawnTryMs != 0 && now - m_LastRespawnTryMs < kRespawnTryGapMs;
  if (!CanRespawn() || tooSoon) return false;
  m_LastRespawnTryMs = now;
  SetState(5);
  m_bRespawnRequested = true;
  return true;
}

int NetPlayer::MeasureLatency() {
  m_LatencySamples[m_LatencySamplePos] = engine::Network().Host().TakePingSample(net::kServerOwnerID);
  m_LatencySamplePos = (m_LatencySamplePos + 1) % kLatencySampleCount;
  int sum = 0;
  int count = 0;
  for (int sample : m_LatencySamples) {
    if (sample < 0) continue;
    sum += sample;
    ++count;
  }
  return count ? sum / count : 0;
}

bool NetPlayer::IsHostPlayer() const { return GetNetOwnerID() == net::kServerOwnerID; }

// ---- arbitration ----

void NetPlayer::RequestArbitration() {
  if (!OnServer() || m_bArbitrationRequested) return;
  CNetSession& net = engine::Network();
  const uint64_t value = net.Host().GetArbitrationValue();
  if (IsOwnerHere()) {
    net.Host().RegisterArbitration(value, GetNetID());
    m_bArbitrationRequested = true;
    return;
  }
  // The flag stays down for a remote player: a lost message is sent again
  // at the mode's next request.
  SendArbitrationNonce(value);
}

void NetPlayer::OnClientArbitrated(int, bool arbitrated) {
  // A refusal leaves the request standing: the mode asks again.
  if (!arbitrated) return;
  m_bRegisteredInArbitration = true;
  m_bArbitrationRequested = false;
}

void NetPlayer::SendArbitrationNonce(uint64_t value) {
  CNetSession& net = engine::Network();
  if (!net.MessageNew(this, kMsgArbitrationNonce)) return;
  PlayerOut().WriteUInt32(static_cast<uint32_t>(value));
  PlayerOut().WriteUInt32(static_cast<uint32_t>(value >> 32));
  net.SendToClient(GetNetOwnerID());
}

void NetPlayer::OnArbitrationNonce() {
  uint32_t low = 0;
  uint32_t high = 0;
  PlayerIn().ReadUInt32(low);
  PlayerIn().ReadUInt32(high);
  if (!engine::Network().EndMessageRead() || !FromServer()) return;
  engine::Network().Host().RegisterArbitration(static_cast<uint64_t>(high) << 32 | low, GetNetID());
  m_bArbitrationRequested = true;
}

// ---- acquisition ----

void NetPlayer::ClearObjectFlag() { ClearMarks(SaveMarks::kSaveable); }

void NetPlayer::Acquire() {
  m_AcquiredId = OnServer() ? m_AcquireCounter : repl_nNetObjectAcquired;
  OnAcquired();
}

void NetPlayer::OnAcquired() {
  CNetSession& net = engine::Network();
  if (IsOwnerHere()) m_LocalClientID = net.GetLocalOwnerID();
  session::AddPlayer(this);
  BindNetModule(GetLevel());
  m_VoiceAddress = {};
  m_OwnerAddress = {};
  m_bRespawnRequested = false;
  m_bVoiceRegistered = false;
  net.Host().Trace("NetPlayerId", GetNetID());
  if (IsOwnerHere()) {
    net.Host().Trace("NetPlayer::OnCreate::Owner", GetNetID());
    SetNick(MakeNickUnique(ProfileNick()), false);
    if (OnClient()) ScheduleAtFrameEnd(g_NetPlayerSendProfile);
  } else {
    ScheduleAtFrameEnd(g_NetPlayerCheckNick);
    net.Host().Trace("NetPlayer::OnCreate::NotOwner", GetNetID());
  }
  if (OnClient()) {
    VoiceChat_CheckClientAddress();
    CallMethodEvery(&g_NetPlayerVoiceUpdate, 2.0f, 2.0f);
  }
}

void NetPlayer::Release() {
  UnregisterTalker();
  m_AcquiredId = 0;
  if (OnServer()) {
    engine::Network().SetOwner(this, net::kServerOwnerID);
    // 0 always means free, so the counter never takes it.
    if (++m_AcquireCounter == 0) m_AcquireCounter = 1;
  }
  Reset();
  ClearObjectFlag();
}

void NetPlayer::FollowAcquisition() {
  if (OnServer() || repl_nNetObjectAcquired == m_AcquiredId) return;
  if (repl_nNetObjectAcquired != 0) {
    if (m_AcquiredId != 0) Release();
    Acquire();
  } else {
    Release();
  }
}

void NetPlayer::Reset() {
  session::RemovePlayer(this);
  DisableCallMethods();
  if (g_pGame) {
    for (const CRTTIVoidMethod* method : {&g_NetPlayerSendProfile, &g_NetPlayerCheckNick, &g_NetPlayerCheckAddress,
                                          &g_NetPlayerVoiceUpdate, &g_NetPlayerVoiceReinit}) {
      g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(this, method));
    }
  }
  m_nState = 4;
  m_Score = 0;
  m_bReady = m_bForceReady = false;
  m_LatencyToServer = -1;
  m_Nick.clear();
  m_bNickValid = false;
  m_bNickCheckStarted = 0;
  m_LastLatencyTime = 0.0f;
  m_bMarker = m_bRegisteredInArbitration = m_bSessionStarted = m_bArbitrationRequested = false;
  m_bVoiceRegistered = m_IsTalking = m_IsHeadsetConnected = false;
  m_LastRespawnTryMs = 0;
  m_VoiceAddress = {};
  m_OwnerAddress = {};
  m_bRespawnRequested = false;
  // The slot goes to the next client that joins: it chooses its own side and
  // class, and its gun is not held back by the last holder's shot.
  m_TeamChoice = 0;
  m_LastShotTime = -1.0f;
  m_LastUseTime = -1.0f;
}

// ---- voice ----

void NetPlayer::UnregisterTalker() {
  if (m_bVoiceRegistered) engine::Network().Host().UnregisterRemoteTalker(m_nMPLUID);
  m_bVoiceRegistered = false;
}

const NetPlayer::AddressRecord& NetPlayer::GetOwnerAddress() {
  if (CNetHost::IsAddressEmpty(m_OwnerAddress)) m_OwnerAddress = engine::Network().Host().GetUserAddress(m_nMPLUID);
  return m_OwnerAddress;
}

void NetPlayer::FillVoiceAddress() {
  CNetHost& host = engine::Network().Host();
  if (GetNetOwnerID() != net::kServerOwnerID) {
    m_VoiceAddress = GetOwnerAddress();
    host.Request("RegisterRemoteAddress " + std::to_string(m_nMPLUID));
  } else {
    m_VoiceAddress = host.GetClientAddress(net::kServerOwnerID);
  }
}

void NetPlayer::VoiceChat_CheckClientAddress() {
  if (m_nMPLUID != 0 && !OnServer() && !CNetHost::IsAddressEmpty(GetOwnerAddress()) &&
      CNetHost::IsAddressEmpty(m_VoiceAddress)) {
    FillVoiceAddress();
    VoiceChat_Update();
    return;
  }
  CallMethodIn(&g_NetPlayerCheckAddress, 0.5f);
}

void NetPlayer::VoiceChat_Update() {
  if (CNetHost::IsAddressEmpty(m_VoiceAddress)) return;
  const INetPlayer* local = session::GetLocalPlayer();
  const bool everyone = g_BrimelGameState.debug.VoiceChatTalkWithEveryone;
  const bool wanted = m_AcquiredId != 0 && local && local != this && m_nMPLUID != 0 && everyone;
  if (wanted == m_bVoiceRegistered) return;
  m_bVoiceRegistered = wanted;
  CNetHost& host = engine::Network().Host();
  if (wanted) {
    host.RegisterRemoteTalker(m_nMPLUID, m_VoiceAddress);
  } else {
    host.UnregisterRemoteTalker(m_nMPLUID);
  }
}

bool NetPlayer::VoiceChat_Reinit() {
  CNetHost& host = engine::Network().Host();
  if (IsOwnerHere()) {
    const uint64_t id = host.GetLocalUserId();
    if (id == m_nMPLUID) {
      CallMethodIn(&g_NetPlayerVoiceReinit, 1.0f);
      return false;
    }
    m_nMPLUID = id;
  }
  if (m_nMPLUID == 0) {
    CallMethodIn(&g_NetPlayerVoiceReinit, 1.0f);
    return false;
  }
  INetPlayer* local = session::GetLocalPlayer();
  const std::vector<INetPlayer*> players = session::GetPlayerList();
  for (INetPlayer* player : players) {
    auto* other = dynamic_cast<NetPlayer*>(player);
    if (other && player != local) other->UnregisterTalker();
  }
  m_VoiceAddress = {};
  FillVoiceAddress();
  host.ReregisterLocalTalker(m_nMPLUID, m_VoiceAddress);
  host.RefreshVoice();
  for (INetPlayer* player : players) {
    if (auto* other = dynamic_cast<NetPlayer*>(player)) other->VoiceChat_Update();
  }
  if (IsOwnerHere()) {
    if (auto* own = dynamic_cast<NetPlayer*>(local)) ++own->m_ReinitRemotely;
  }
  return true;
}

// ---- engine ----

void NetPlayer::OnCreate() {
  GameObject::OnCreate();
  ClearObjectFlag();
  SetName("");
  if (IsOwnerHere()) m_LocalClientID = engine::Network().GetLocalOwnerID();
}

void NetPlayer::OnDestroy() {
  UnregisterTalker();
  Reset();
  session::RemoveNetPlayer(this);
  GameObject::OnDestroy();
}

void NetPlayer::OnReplicatePrepare() {
  CNetSession& net = engine::Network();
  CNetHost& host = net.Host();
  const bool owner = IsOwnerHere();
  if (OnServer() && CNetHost::IsAddressEmpty(m_VoiceAddress)) {
    m_VoiceAddress = m_OwnerAddress = host.GetClientAddress(GetNetOwnerID());
  }
  if (owner) UpdateReady();
  if (owner && OnClient()) {
    const float now = static_cast<float>(GetTime());
    if (m_LastLatencyTime == 0.0f) {
      m_LastLatencyTime = now;
    } else if (now - m_LastLatencyTime > m_LatencyPeriod) {
      m_LastLatencyTime = now;
      m_LatencyToServer = MeasureLatency();
    }
  }
  if (owner && session::GetLocalPlayer() == this) m_nMPLUID = host.GetLocalUserId();
  if (owner) {
    m_IsTalking = host.IsLocalUserTalking();
    m_IsHeadsetConnected = host.HasLocalHeadset();
  }
  if (OnServer()) repl_nNetObjectAcquired = m_AcquiredId;
}

void NetPlayer::OnReplicateResolve() {
  FollowAcquisition();
  const bool owner = IsOwnerHere();
  if (owner && session::GetLocalPlayer() == this && !m_bWasOwner) {
    m_nMPLUID = engine::Network().Host().GetLocalUserId();
  }
  if (owner && m_AcquiredId != 0 && !session::GetLocalPlayer()) session::SetLocalPlayer(this);
  if (!owner && m_ReinitRemotely != m_LastReinitRemotely) {
    m_LastReinitRemotely = m_ReinitRemotely;
    VoiceChat_Reinit();
  }
  m_bWasOwner = owner;
  VoiceChat_Update();
}
