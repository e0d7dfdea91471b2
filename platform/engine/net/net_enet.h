#pragma once
// ENet transport over UDP. It binds and connects on the loopback address
// only: the stand-in runs its server and clients on one machine, and nothing
// outside it can reach them. One reliable channel keeps messages in order.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/net/net_transport.h"

#pragma GCC visibility push(default)

struct _ENetHost;
struct _ENetPeer;

class CEnetTransport final : public INetTransport {
 public:
  // A server on 127.0.0.1 at the port (0 picks a free one; GetPort tells
  // which). Null when ENet cannot start or the port is taken. Beside the
  // clients' peers it keeps kSparePeers for connections that have not
  // joined yet: ENet itself ignores a connect when every peer is taken, so
  // a crowd of silent connections must never use up the players' peers.
  //
  // timeScale is the game seconds that pass in each wall second (the pace of
  // -realtime): ENet's patience counts wall milliseconds, and a link that
  // gave up after 30 s of wall clock would outlast 30 s of the game's own
  // network rules by that factor. Its time-outs and pings are divided by it
  // so that they keep their length in game time; 1 is ENet's own.
  static std::unique_ptr<CEnetTransport> Listen(uint16_t port, int maxClients, double timeScale = 1.0);
  static constexpr int kSparePeers = 512;
  // What one peer may have waiting on the server, received but not yet
  // read. ENet's own bound is 32 MB a peer, so a few flooders that send
  // faster than a frame reads grew the server by hundreds of megabytes,
  // which the allocator kept once they were dropped. The budget a peer is
  // read under (net_session.h) is a fifth of this, so an honest player never
  // comes near it; what a flooder sends beyond it is dropped on arrival.
  static constexpr size_t kMaxWaitingBytes = 1024 * 1024;
  // A client of the server at 127.0.0.1 and the port. Its Connected event
  // comes once the server answered, at some later poll.
  static std::unique_ptr<CEnetTransport> Connect(uint16_t port, double timeScale = 1.0);
  // Past this a time-out would be shorter than a busy machine's pause
  // between two frames; a scale outside 1..kMaxTimeScale is refused (null).
  static constexpr double kMaxTimeScale = 64.0;

  ~CEnetTransport() override;
  CEnetTransport(const CEnetTransport&) = delete;
  CEnetTransport& operator=(const CEnetTransport&) = delete;

  // Queues only; Flush (or the next Poll) puts it on the wire.
  bool Send(int connection, const uint8_t* bytes, size_t size) override;
  void Disconnect(int connection) override;
  void Flush() override;
  void Drop(int connection) override;
  void Forget(int connection) override;
  std::string GetPeerAddress(int connection) const override;
  // Services the host without waiting, at most kMaxServicePerPoll events, so
  // a flood cannot hold the frame.
  void Poll(std::vector<SNetEvent>& events) override;

  uint16_t GetPort() const;

  static constexpr int kMaxServicePerPoll = 2048;

 private:
  CEnetTransport(_ENetHost* host, double timeScale) : host_(host), timeScale_(timeScale) {}
  // ENet's time-outs and ping interval (wall milliseconds) at this scale;
  // connecting, a client waits only kConnectTimeoutMs.
  void SetPatience(_ENetPeer* peer, bool connecting) const;
  void OnConnect(_ENetPeer* peer, std::vector<SNetEvent>& events);
  void OnDisconnect(_ENetPeer* peer, std::vector<SNetEvent>& events);

  _ENetHost* host_;
  double timeScale_ = 1.0;
  std::map<int, _ENetPeer*> peers_;
  // Closed here, reported at the next poll like a closing by the far side.
  std::vector<int> closedLocally_;
  int nextConnection_ = 1;
  // A client's connect that ENet gave up on is reported as connection 0
  // closing: the session then knows no server answered.
  bool client_ = false;
  bool everConnected_ = false;
};

#pragma GCC visibility pop
