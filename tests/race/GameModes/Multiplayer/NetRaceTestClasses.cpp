/*
 * Implements the test doubles that let a server and its clients run in one process. The network
 * player publishes its race record through registered fields, and its acquisition number tells a
 * receiving machine whether the player belongs in the session list. The client level runs the
 * frames of the replicated mode inside that client's network scope. The transport wraps another
 * one and writes down traffic on its way through, so tests can count messages or compare runs.
 */
#include "NetRaceTestClasses.h"

#include <algorithm>

#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/net/net_session.h"

namespace kelvo_test {

CRTTIGameScript<TestRaceNetPlayer> TestRaceNetPlayer::s_RTTI("TestRaceNetPlayer", 0x2FD01,
                                                             &TestRaceNetPlayer::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<TestFlagRacer> TestFlagRacer::s_RTTI("TestFlagRacer", 0x2FD03, &NoRTTIFields, &TestRacer::s_RTTI);
CRTTIGameScript<NetRaceClientLevel> NetRaceClientLevel::s_RTTI("NetRaceClientLevel", 0x2FD02, &NoRTTIFields, nullptr,
                                                               ILevel::GetNativeClass());

void NetRaceClientLevel::RunModeFrames(CNetSession* machine) {
  machine_ = machine;
  RegisterFrameHandler(1);
}

// Builds on RunModeFrames, which stores the machine and registers the frame handler. The flag
// stays set afterwards, so a later RunModeFrames call does not turn the game flow off.
void NetRaceClientLevel::DriveGameFlow(CNetSession* machine) {
  RunModeFrames(machine);
  drivesGameFlow_ = true;
}

// As the game's level module: the mode's frame (the engine runs only its
// post-update), and its game flow when asked for.
void NetRaceClientLevel::OnFrame() {
  if (!machine_) return;
  engine::CNetworkScope scope(*machine_);
  for (IGSObject* object : GetObjects()) {
    if (auto* flow = dynamic_cast<IModuleGameModeFlow*>(object)) {
      // The flow update comes first, so the mode's own frame sees any state change made in the
      // same frame.
      if (drivesGameFlow_) flow->UpdateGame(GetTime(), GetTimeDelta());
      object->OnFrame();
    }
  }
}

// Only fields registered here replicate. Others, such as writingStats and vehicle, must be set on
// each machine that reads them.
void TestRaceNetPlayer::RegisterFields() {
  RTTIFields<TestRaceNetPlayer> f(s_RTTI);
  constexpr const char* kReplicate = "f:S_REPLICATE;";
  f.Interface(INetPlayer::s_RTTI);
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::slotIndex, "slotIndex", kReplicate);
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::acquisition, "acquisition", kReplicate);
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::useCounter, "useCounter", kReplicate);
  f.String<std::string, &TestRaceNetPlayer::nick>("nick", kReplicate);
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::m_ReplicatedRank, "m_ReplicatedRank", kReplicate);
  f.Value<CRTTIFieldFloat>(&TestRaceNetPlayer::m_BestTime, "m_BestTime", kReplicate);
  f.Value<CRTTIFieldFloat>(&TestRaceNetPlayer::m_LastLapStartTime, "m_LastLapStartTime", kReplicate);
  f.Value<CRTTIFieldBool>(&TestRaceNetPlayer::m_RanOutOfTime, "m_RanOutOfTime", kReplicate);
  f.Value<CRTTIFieldFloat>(&TestRaceNetPlayer::m_Points, "m_Points", kReplicate);
  // The owner's machine counts its own gates.
  constexpr const char* kOwnerReplicate = "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::m_PassedGates, "m_PassedGates", kOwnerReplicate);
  f.Value<CRTTIFieldInt>(&TestRaceNetPlayer::m_CurrentGate, "m_CurrentGate", kOwnerReplicate);
  f.Value<CRTTIFieldFloat>(&TestRaceNetPlayer::m_FlagTime, "m_FlagTime", kReplicate);
}

void TestRaceNetPlayer::Acquired() {
  // useCounter starts at 1 and grows on each release, so an acquisition is nonzero and differs
  // from the last: 1, then 2. Zero marks a free slot.
  acquisition = useCounter;
  session::AddPlayer(this);
}

void TestRaceNetPlayer::Release() {
  session::RemovePlayer(this);
  acquisition = 0;
  engine::Network().SetOwner(this, net::kServerOwnerID);
  ++useCounter;
}

// Brings the local player list in line with the replicated acquisition. The listed check keeps
// repeated resolves from adding a player twice. If a release and a new acquisition arrive
// together, as 1 to 2, the entry simply stays.
void TestRaceNetPlayer::OnReplicateResolve() {
  const std::vector<INetPlayer*>& players = session::GetPlayerList();
  const bool listed = std::find(players.begin(), players.end(), this) != players.end();
  if (acquisition != 0 && !listed) session::AddPlayer(this);
  if (acquisition == 0 && listed) session::RemovePlayer(this);
}

void TestRaceNetPlayer::OnDestroy() { session::RemoveNetPlayer(this); }

namespace {
std::string Hex(const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 15]);
  }
  return text;
}
}  // namespace

bool RecordingTransport::Send(int connection, const uint8_t* bytes, size_t size) {
  // Object messages: kind 1, target id, type.
  if (log_ && size >= 9 && bytes[0] == 1) {
    // The type is little-endian in bytes 5 to 8, hence the minimum size of 9: 51 00 00 00 in hex
    // sent to connection 1 logs "81 to 1".
    const int type = bytes[5] | (bytes[6] << 8) | (bytes[7] << 16) | (bytes[8] << 24);
    log_->push_back(std::to_string(type) + " to " + std::to_string(connection));
  }
  if (wire) wire->push_back("to " + std::to_string(connection) + " " + Hex(bytes, size));
  // Reports success without forwarding, so the sender sees no failure. The message has already
  // been recorded above.
  if (muted) return true;
  return inner_->Send(connection, bytes, size);
}

void RecordingTransport::Poll(std::vector<SNetEvent>& events) {
  // The caller's vector may already hold events; only those appended by this poll are recorded.
  const size_t before = events.size();
  inner_->Poll(events);
  if (!wire) return;
  for (size_t i = before; i < events.size(); ++i) {
    const SNetEvent& event = events[i];
    const char* kind = event.kind == SNetEvent::EKind::Received      ? "from "
                       : event.kind == SNetEvent::EKind::Connected ? "connected "
                                                                   : "disconnected ";
    wire->push_back(kind + std::to_string(event.connection) + " " + Hex(event.bytes.data(), event.bytes.size()));
  }
}

}  // namespace kelvo_test
