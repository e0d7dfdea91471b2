/*
 * Carries messages between processes on this machine over ENet, hiding its peers behind integer
 * connection numbers. OnConnect gives a peer its number, kept both in peers_ and in the peer's
 * data pointer, and the two must change together. Zero in that pointer means no connection, so
 * late events from a peer closed here are recognised and ignored. Sends and closes act on the ENet
 * host directly, while the caller learns of connects, messages and closes, its own included, from
 * Poll.
 */
#include "platform/engine/net/net_enet.h"

#include <enet/enet.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/net/net_capture.h"
#include "platform/engine/net/net_message.h"

namespace {

constexpr size_t kEnetChannels = 1;
constexpr enet_uint8 kEnetChannel = 0;
constexpr enet_uint32 kConnectTimeoutMs = 4000;

// Runs enet_initialize once, when the first host is made; a failure is remembered and not retried.
bool EnetStarted() {
  static const bool started = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return started;
}

ENetAddress EnetLoopback(uint16_t port) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  return address;
}

bool TimeScaleValid(double timeScale) {
  return std::isfinite(timeScale) && timeScale >= 1.0 && timeScale <= CEnetTransport::kMaxTimeScale;
}

enet_uint32 Scaled(enet_uint32 milliseconds, double timeScale) {
  // ENet counts real milliseconds: at time scale 10, 4000 becomes 400. The floor is 1 because ENet
  // reads 0 as a request for its default.
  return std::max<enet_uint32>(1, static_cast<enet_uint32>(std::lround(milliseconds / timeScale)));
}

ENetHost* EnetCreateHost(uint16_t port, size_t peers) {
  if (!EnetStarted()) return nullptr;
  const ENetAddress address = EnetLoopback(port);
  ENetHost* host = enet_host_create(&address, peers, kEnetChannels, 0, 0);
  // ENet then refuses larger packets on both sending and receiving.
  if (host) host->maximumPacketSize = net::kMaxMessageSize;
  return host;
}

int EnetConnectionOf(const ENetPeer* peer) {
  return static_cast<int>(reinterpret_cast<intptr_t>(peer->data));
}

}  // namespace

std::unique_ptr<CEnetTransport> CEnetTransport::Listen(uint16_t port, int maxClients, double timeScale) {
  if (maxClients < 1 || !TimeScaleValid(timeScale)) return nullptr;
  // Spare slots let ENet accept links beyond maxClients; with every slot taken it ignores new
  // connects.
  ENetHost* host = EnetCreateHost(port, static_cast<size_t>(maxClients) + kSparePeers);
  if (!host) return nullptr;
  host->maximumWaitingData = kMaxWaitingBytes;
  return std::unique_ptr<CEnetTransport>(new CEnetTransport(host, timeScale));
}

std::unique_ptr<CEnetTransport> CEnetTransport::Connect(uint16_t port, double timeScale) {
  if (port == 0 || !TimeScaleValid(timeScale)) return nullptr;
  // Port 0 lets the system choose the client's own port, and one peer is enough for its server.
  ENetHost* host = EnetCreateHost(0, 1);
  if (!host) return nullptr;
  const ENetAddress server = EnetLoopback(port);
  ENetPeer* peer = enet_host_connect(host, &server, kEnetChannels, 0);
  if (!peer) {
    enet_host_destroy(host);
    return nullptr;
  }
  peer->data = nullptr;
  auto transport = std::unique_ptr<CEnetTransport>(new CEnetTransport(host, timeScale));
  transport->client_ = true;
  transport->SetPatience(peer, true);
  enet_host_flush(host);
  return transport;
}

void CEnetTransport::SetPatience(ENetPeer* peer, bool connecting) const {
  enet_peer_ping_interval(peer, Scaled(ENET_PEER_PING_INTERVAL, timeScale_));
  // Nothing listening must not keep a player waiting half a minute.
  if (connecting) {
    const enet_uint32 wait = Scaled(kConnectTimeoutMs, timeScale_);
    // Equal minimum and maximum give an unanswered connect one fixed limit; the 0 keeps ENet's
    // default retry factor.
    enet_peer_timeout(peer, 0, wait, wait);
    return;
  }
  enet_peer_timeout(peer, 0, Scaled(ENET_PEER_TIMEOUT_MINIMUM, timeScale_),
                    Scaled(ENET_PEER_TIMEOUT_MAXIMUM, timeScale_));
}

CEnetTransport::~CEnetTransport() {
  // Peers still linked, closing or still connecting all hear the end now:
  // a closing one may wait behind its queue no longer.
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* peer = &host_->peers[i];
    if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->state == ENET_PEER_STATE_ZOMBIE) continue;
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, 0);
  }
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

uint16_t CEnetTransport::GetPort() const { return host_->address.port; }

size_t CEnetTransport::GetWaitingBytes(int connection) const {
  const auto found = peers_.find(connection);
  // These are received bytes ENet holds for delivery, not what waits to be sent.
  return found == peers_.end() ? 0 : found->second->totalWaitingData;
}

size_t CEnetTransport::GetTotalWaitingBytes() const {
  size_t waiting = 0;
  // Goes over the host's slots rather than peers_, so links closed locally but not yet gone still
  // count.
  for (size_t i = 0; i < host_->peerCount; ++i) waiting += host_->peers[i].totalWaitingData;
  return waiting;
}

size_t CEnetTransport::GetBusyPeerCount() const {
  size_t busy = 0;
  for (size_t i = 0; i < host_->peerCount; ++i) busy += host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED ? 1 : 0;
  return busy;
}

void CEnetTransport::ReleaseFreedMemory() {
#if defined(__GLIBC__)
  // Asks glibc to give freed heap memory back to the system; with another C library this method
  // does nothing.
  malloc_trim(0);
#endif
}

bool CEnetTransport::Send(int connection, const uint8_t* bytes, size_t size) {
  if (size > net::kMaxMessageSize || (size > 0 && !bytes)) return false;
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return false;
  ENetPacket* packet = enet_packet_create(bytes, size, ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return false;
  if (enet_peer_send(found->second, kEnetChannel, packet) != 0) {
    // A refused packet still belongs to this side; an accepted one is freed by ENet.
    enet_packet_destroy(packet);
    return false;
  }
  net_capture::RecordPacket("send", connection, bytes, size);
  return true;
}

void CEnetTransport::Disconnect(int connection) {
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return;
  // A graceful close: what was queued still goes out first. ENet's own
  // disconnect event for this peer is ignored, since it is no longer mapped.
  found->second->data = nullptr;
  enet_peer_disconnect_later(found->second, 0);
  enet_host_flush(host_);
  peers_.erase(found);
  // The caller hears of its own close from the next Poll, as it would of a remote one.
  closedLocally_.push_back(connection);
}

void CEnetTransport::Flush() { enet_host_flush(host_); }

// A frame for several peers is one packet they share: ENet counts who holds
// it and frees it with the last. A copy for each was most of what a server
// held after a flood, for peers slow to take its frames: flooders, and
// their last links, which stay until their time-out once they are gone.
size_t CEnetTransport::SendToEach(const std::vector<int>& connections, const uint8_t* bytes, size_t size) {
  if (connections.empty() || size > net::kMaxMessageSize || (size > 0 && !bytes)) return 0;
  ENetPacket* packet = enet_packet_create(bytes, size, ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return 0;
  size_t sent = 0;
  for (const int connection : connections) {
    const auto found = peers_.find(connection);
    // A connection that is unknown or refuses the packet is skipped, and the rest still get
    // theirs.
    if (found == peers_.end() || enet_peer_send(found->second, kEnetChannel, packet) != 0) continue;
    net_capture::RecordPacket("send", connection, bytes, size);
    ++sent;
  }
  // No peer took it, so ENet will never free it; with a count above 0, destroying it here would
  // pull it from under the peers' queues.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
  return sent;
}

void CEnetTransport::Drop(int connection) {
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return;
  found->second->data = nullptr;
  // Closes without waiting for queued messages to arrive, and ENet raises no event for it, so the
  // entry in closedLocally_ is the only report.
  enet_peer_disconnect_now(found->second, 0);
  peers_.erase(found);
  closedLocally_.push_back(connection);
  releaseDue_ = true;
}

// The far side gets no notice and finds out only through its own time-out.
void CEnetTransport::Forget(int connection) {
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return;
  found->second->data = nullptr;
  // The peer is free for the next connect at once; nothing goes out.
  enet_peer_reset(found->second);
  peers_.erase(found);
  closedLocally_.push_back(connection);
  releaseDue_ = true;
}

std::string CEnetTransport::GetPeerAddress(int connection) const {
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return std::string();
  char text[64] = {};
  if (enet_address_get_host_ip(&found->second->address, text, sizeof text) != 0) return std::string();
  return text;
}

void CEnetTransport::OnConnect(ENetPeer* peer, std::vector<SNetEvent>& events) {
  // Connected, the link keeps ENet's usual patience (in game time).
  SetPatience(peer, false);
  everConnected_ = true;
  // Numbers only count up, so one kept from a closed link does not come to mean a newer peer.
  const int connection = nextConnection_++;
  // The pointer field holds the number itself, not an address, and must not be dereferenced.
  peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(connection));
  peers_[connection] = peer;
  events.push_back(SNetEvent{SNetEvent::EKind::Connected, connection, {}});
}

void CEnetTransport::OnDisconnect(ENetPeer* peer, std::vector<SNetEvent>& events) {
  const int connection = EnetConnectionOf(peer);
  peer->data = nullptr;
  releaseDue_ = true;
  // A client's failed connect attempt has no number yet, so it is reported once as connection 0;
  // setting everConnected_ prevents a repeat.
  if (connection == 0 && client_ && !everConnected_) {
    everConnected_ = true;
    events.push_back(SNetEvent{SNetEvent::EKind::Disconnected, 0, {}});
    return;
  }
  // Peers closed by Disconnect arrive here with 0 and are reported through closedLocally_ instead.
  if (connection == 0 || peers_.erase(connection) == 0) return;
  events.push_back(SNetEvent{SNetEvent::EKind::Disconnected, connection, {}});
}

void CEnetTransport::Poll(std::vector<SNetEvent>& events) {
  for (int connection : closedLocally_) events.push_back(SNetEvent{SNetEvent::EKind::Disconnected, connection, {}});
  closedLocally_.clear();
  ENetEvent event{};
  // The limit keeps a flood from holding the frame; further events wait for the next Poll.
  for (int serviced = 0; serviced < kMaxServicePerPoll; ++serviced) {
    if (enet_host_service(host_, &event, 0) <= 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(event.peer, events);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        OnDisconnect(event.peer, events);
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        const int connection = EnetConnectionOf(event.peer);
        const ENetPacket* packet = event.packet;
        // Messages still arriving from a peer closed here are discarded.
        if (connection != 0 && packet->dataLength <= net::kMaxMessageSize) {
          net_capture::RecordPacket("recv", connection, packet->data, packet->dataLength);
          events.push_back(SNetEvent{SNetEvent::EKind::Received, connection,
                                     std::vector<uint8_t>(packet->data, packet->data + packet->dataLength)});
        }
        // The receiver owns the packet: its bytes were copied into the event above, and a
        // discarded one must be freed as well.
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (pollsSinceRelease_ < kPollsBetweenReleases) ++pollsSinceRelease_;
  // Many closes in a short time share one release: the flag waits until enough polls have passed
  // since the last.
  if (releaseDue_ && pollsSinceRelease_ >= kPollsBetweenReleases) {
    ReleaseFreedMemory();
    releaseDue_ = false;
    pollsSinceRelease_ = 0;
  }
}
