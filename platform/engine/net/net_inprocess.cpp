/*
 * Passes messages between numbered endpoints kept in one map, each with an inbox of events and a
 * table of links to its peers. Connecting, sending and disconnecting push events straight into
 * inboxes, and Poll hands an endpoint what has queued up for it. The two sides number a connection
 * independently, so a link stores the peer's endpoint together with the peer's number for that
 * connection. A transport is a handle of network and endpoint number, and destroying it removes
 * the endpoint.
 */
#include "platform/engine/net/net_inprocess.h"

#include <iterator>

#include "platform/engine/net/net_message.h"

std::unique_ptr<CInProcessTransport> CInProcessNetwork::Listen(const std::string& name) {
  if (listeners_.contains(name)) return nullptr;
  const int endpoint = AddEndpoint();
  listeners_[name] = endpoint;
  return std::unique_ptr<CInProcessTransport>(new CInProcessTransport(*this, endpoint));
}

std::unique_ptr<CInProcessTransport> CInProcessNetwork::Connect(const std::string& name, const std::string& address) {
  const auto listener = listeners_.find(name);
  if (listener == listeners_.end()) return nullptr;
  const int server = listener->second;
  const int client = AddEndpoint();
  endpoints_[client].address = address;
  // Both sides hear of the connection at their next poll, before anything
  // sent on it.
  Endpoint& clientSide = endpoints_[client];
  // Read without being taken, because the server's link must name the client's number before the
  // client is attached. On a new endpoint it is 1, and the Attach for the client below then takes
  // that same number.
  const int clientConnection = clientSide.nextConnection;
  const int serverConnection = Attach(server, Link{client, clientConnection});
  Attach(client, Link{server, serverConnection});
  return std::unique_ptr<CInProcessTransport>(new CInProcessTransport(*this, client));
}

int CInProcessNetwork::AddEndpoint() {
  const int endpoint = nextEndpoint_++;
  endpoints_[endpoint] = Endpoint{};
  return endpoint;
}

// Connection numbers count up from 1 per endpoint and are not reused, so an event still queued for
// a closed connection cannot be mistaken for one of a later connection.
int CInProcessNetwork::Attach(int endpoint, Link link) {
  Endpoint& side = endpoints_[endpoint];
  const int connection = side.nextConnection++;
  side.links[connection] = link;
  side.inbox.push_back(SNetEvent{SNetEvent::EKind::Connected, connection, {}});
  return connection;
}

bool CInProcessNetwork::Send(int endpoint, int connection, const uint8_t* bytes, size_t size) {
  if (size > net::kMaxMessageSize || (size > 0 && !bytes)) return false;
  const auto self = endpoints_.find(endpoint);
  if (self == endpoints_.end()) return false;
  const auto link = self->second.links.find(connection);
  if (link == self->second.links.end()) return false;
  // The peer exists as long as the link does: RemoveEndpoint disconnects every link first, which
  // erases both halves.
  Endpoint& peer = endpoints_[link->second.peerEndpoint];
  peer.inbox.push_back(
      SNetEvent{SNetEvent::EKind::Received, link->second.peerConnection, std::vector<uint8_t>(bytes, bytes + size)});
  return true;
}

void CInProcessNetwork::Disconnect(int endpoint, int connection) {
  const auto self = endpoints_.find(endpoint);
  if (self == endpoints_.end()) return;
  const auto link = self->second.links.find(connection);
  if (link == self->second.links.end()) return;
  // Copied, since the erase below destroys the map node it lives in.
  const Link peerLink = link->second;
  self->second.links.erase(link);
  self->second.inbox.push_back(SNetEvent{SNetEvent::EKind::Disconnected, connection, {}});
  const auto peer = endpoints_.find(peerLink.peerEndpoint);
  if (peer == endpoints_.end()) return;
  // Messages already in the peer's inbox stay there, ahead of the Disconnected event.
  peer->second.links.erase(peerLink.peerConnection);
  peer->second.inbox.push_back(SNetEvent{SNetEvent::EKind::Disconnected, peerLink.peerConnection, {}});
}

void CInProcessNetwork::Poll(int endpoint, std::vector<SNetEvent>& events) {
  const auto self = endpoints_.find(endpoint);
  if (self == endpoints_.end()) return;
  std::deque<SNetEvent>& inbox = self->second.inbox;
  events.insert(events.end(), std::make_move_iterator(inbox.begin()), std::make_move_iterator(inbox.end()));
  inbox.clear();
}

std::string CInProcessNetwork::PeerAddress(int endpoint, int connection) const {
  const auto self = endpoints_.find(endpoint);
  if (self == endpoints_.end()) return std::string();
  const auto link = self->second.links.find(connection);
  if (link == self->second.links.end()) return std::string();
  const auto peer = endpoints_.find(link->second.peerEndpoint);
  return peer == endpoints_.end() ? std::string() : peer->second.address;
}

void CInProcessNetwork::RemoveEndpoint(int endpoint) {
  const auto self = endpoints_.find(endpoint);
  if (self == endpoints_.end()) return;
  // Disconnect erases from the link map, so the numbers are collected before any is closed.
  std::vector<int> connections;
  for (const auto& [connection, link] : self->second.links) connections.push_back(connection);
  for (int connection : connections) Disconnect(endpoint, connection);
  // Frees the name for a later Listen.
  std::erase_if(listeners_, [&](const auto& entry) { return entry.second == endpoint; });
  endpoints_.erase(endpoint);
}

CInProcessTransport::~CInProcessTransport() { network_.RemoveEndpoint(endpoint_); }

bool CInProcessTransport::Send(int connection, const uint8_t* bytes, size_t size) {
  return network_.Send(endpoint_, connection, bytes, size);
}

void CInProcessTransport::Disconnect(int connection) { network_.Disconnect(endpoint_, connection); }

void CInProcessTransport::Poll(std::vector<SNetEvent>& events) { network_.Poll(endpoint_, events); }
