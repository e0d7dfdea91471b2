#pragma once
// An engine object that records the network messages it is sent, reading
// each the way game objects do: every field first, then the end of the read,
// and only then acting.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"

namespace engine_test {

struct NetReceived {
  int type = -1;
  int sender = net::kNoOwner;
  int32_t value = 0;
  bool complete = false;
};

class NetProbe : public IGSObject {
 public:
  explicit NetProbe(CNetSession& session) : session_(session) {}

  void OnMessage() override {
    NetReceived got;
    got.type = session_.GetMessageType();
    got.sender = session_.GetMessageSender();
    session_.GetMessageReader().ReadInt32(got.value);
    if (onRead) onRead(session_, got.value);
    got.complete = session_.EndMessageRead();
    received.push_back(got);
  }

  // Reads further fields before the end of the read; gets the first one.
  std::function<void(CNetSession&, int32_t first)> onRead;
  std::vector<NetReceived> received;

 private:
  CNetSession& session_;
};

// Opens a message to the object, writes the values and sends it to the server.
inline bool SendInts(CNetSession& session, const IGSObject* target, int type, std::vector<int32_t> values) {
  if (!session.MessageNew(target, type)) return false;
  for (int32_t value : values) session.GetMessageWriter().WriteInt32(value);
  return session.SendToServer();
}

}  // namespace engine_test
