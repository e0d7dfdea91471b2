// Network data containers and server query records as a peer could send
// them: the first byte picks which, the rest is the message.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "platform/engine/net/net_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* body = data + 1;
  const size_t bodySize = size - 1;
  if (data[0] & 1) {
    server_info::QueryRecord record{};
    std::memcpy(record.data(), body, bodySize < record.size() ? bodySize : record.size());
    NetServerInfo info;
    info.FromQueryRecord(record);
    (void)info.BuildDescription();
    return 0;
  }
  NetDataContainer container;
  CNetMessageReader in(body, bodySize);
  if (!container.ReadFromStream(in)) return 0;
  // As a joining client takes the server's rules.
  NetServerSettingsBase settings;
  if (settings.ReadFrom(container) && settings.IsMaxPlayersInvalid()) __builtin_trap();
  CNetMessageWriter out;
  container.WriteToStream(out);
  return 0;
}
