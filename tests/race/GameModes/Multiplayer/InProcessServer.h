// The engine serving a network game over an in-process link for as long as
// the object lives, so a test can look at what a game does in a session.
#pragma once

#include <memory>

#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"

namespace kelvo_test {

class InProcessServer {
 public:
  InProcessServer() : link_(network_.Listen("server")), started_(engine::Network().StartServer(link_.get())) {}
  ~InProcessServer() { engine::Network().Stop(); }
  InProcessServer(const InProcessServer&) = delete;
  InProcessServer& operator=(const InProcessServer&) = delete;
  bool Started() const { return started_; }

 private:
  CInProcessNetwork network_;
  std::unique_ptr<CInProcessTransport> link_;
  bool started_;
};

}  // namespace kelvo_test
