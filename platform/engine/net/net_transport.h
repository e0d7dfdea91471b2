#pragma once
// How messages cross between engine instances. A transport is one endpoint:
// a server endpoint holds a connection per client, a client endpoint one
// connection to its server. Connection ids are the endpoint's own (1 and up,
// never reused by that endpoint). Delivery is reliable and in order per
// connection; nothing arrives until the endpoint is polled, which the engine
// does in the input stage of a frame.
//
// Two kinds exist: in-process queues (net_inprocess.h), for tests and for
// several engine instances in one process, and ENet over UDP on the loopback
// address (net_enet.h), for real processes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

struct SNetEvent {
  enum class EKind : uint8_t { Connected, Disconnected, Received };

  EKind kind = EKind::Received;
  int connection = 0;
  // Received only.
  std::vector<uint8_t> bytes;
};

class INetTransport {
 public:
  virtual ~INetTransport() = default;

  // Queues the bytes for the connection. False, with nothing sent, for an
  // unknown or closed connection or more than net::kMaxMessageSize bytes.
  virtual bool Send(int connection, const uint8_t* bytes, size_t size) = 0;
  // Queues the same bytes for each of the connections, as Send would; how
  // many took them. A transport may share one copy among them.
  virtual size_t SendToEach(const std::vector<int>& connections, const uint8_t* bytes, size_t size) {
    size_t sent = 0;
    for (const int connection : connections) sent += Send(connection, bytes, size) ? 1 : 0;
    return sent;
  }
  // Closes the connection; both ends get a Disconnected event at their next
  // poll, after whatever was sent on it before.
  virtual void Disconnect(int connection) = 0;
  // Appends the events that arrived since the last poll, oldest first.
  virtual void Poll(std::vector<SNetEvent>& events) = 0;
  // Puts what Send queued on the wire. A transport that sends at once has
  // nothing to do; the session flushes once a frame, so that a burst of
  // replies leaves as one batch rather than one system call each.
  virtual void Flush() {}
  // Closes the connection at once, dropping whatever it still has queued
  // either way: for a peer that floods, whose backlog is worth nothing.
  // Reported like Disconnect.
  virtual void Drop(int connection) { Disconnect(connection); }
  // Forgets the connection here without a word to the far side, which finds
  // out only by its own time-out: for a silent peer that would otherwise be
  // back the moment it heard it was closed. Reported like Disconnect here.
  virtual void Forget(int connection) { Drop(connection); }
  // Where the far side of the connection sends from (its host, without the
  // port), for limits that must outlast a reconnect; empty when unknown.
  virtual std::string GetPeerAddress(int /*connection*/) const { return std::string(); }
  // What arrived on the connection that the endpoint has not handed out yet,
  // in payload bytes; 0 when unknown.
  virtual size_t GetWaitingBytes(int /*connection*/) const { return 0; }
};

#pragma GCC visibility pop
