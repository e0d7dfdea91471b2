#pragma once
// In-process transport: endpoints of one CInProcessNetwork exchange messages
// through queues, so tests can run a server and clients in one process and
// step them frame by frame. The network must outlive its endpoints.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/net/net_transport.h"

#pragma GCC visibility push(default)

class CInProcessTransport;

class CInProcessNetwork {
 public:
  CInProcessNetwork() = default;
  CInProcessNetwork(const CInProcessNetwork&) = delete;
  CInProcessNetwork& operator=(const CInProcessNetwork&) = delete;

  // A server endpoint reachable under the name; null when the name is taken.
  std::unique_ptr<CInProcessTransport> Listen(const std::string& name);
  // A client endpoint connected to the named server (connection 1 on its
  // side); null when no server listens under that name. The server sees it
  // come from `address` (none by default).
  std::unique_ptr<CInProcessTransport> Connect(const std::string& name, const std::string& address = std::string());

 private:
  friend class CInProcessTransport;

  struct Link {
    int peerEndpoint;
    int peerConnection;
  };
  struct Endpoint {
    std::deque<SNetEvent> inbox;
    std::map<int, Link> links;
    int nextConnection = 1;
    std::string address;
  };

  int AddEndpoint();
  int Attach(int endpoint, Link link);
  bool Send(int endpoint, int connection, const uint8_t* bytes, size_t size);
  void Disconnect(int endpoint, int connection);
  void Poll(int endpoint, std::vector<SNetEvent>& events);
  std::string PeerAddress(int endpoint, int connection) const;
  void RemoveEndpoint(int endpoint);

  std::map<int, Endpoint> endpoints_;
  std::map<std::string, int> listeners_;
  int nextEndpoint_ = 1;
};

class CInProcessTransport final : public INetTransport {
 public:
  ~CInProcessTransport() override;

  bool Send(int connection, const uint8_t* bytes, size_t size) override;
  void Disconnect(int connection) override;
  void Poll(std::vector<SNetEvent>& events) override;
  std::string GetPeerAddress(int connection) const override { return network_.PeerAddress(endpoint_, connection); }

 private:
  friend class CInProcessNetwork;
  CInProcessTransport(CInProcessNetwork& network, int endpoint) : network_(network), endpoint_(endpoint) {}

  CInProcessNetwork& network_;
  int endpoint_;
};

#pragma GCC visibility pop
