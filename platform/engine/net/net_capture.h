#pragma once
// An optional record of every packet the ENet transport sends or takes, for
// checking from outside what crossed the wire (that no secret ever does).
// Off unless the environment names a file: ZX_NET_CAPTURE=<file name> writes
// one line a packet, "send <connection> <hex>" or "recv <connection> <hex>",
// to that file in the write directory. Only a plain file name is taken.
// The variable is read at every packet, so a test can switch it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace net_capture {
inline constexpr const char* kCaptureVariable = "ZX_NET_CAPTURE";

// Whether the name may stand for a file of the write directory: letters,
// digits, '.', '-' and '_', not starting with '.', at most 64 characters.
bool IsPlainFileName(const std::string& name);

void RecordPacket(const char* direction, int connection, const uint8_t* bytes, size_t size);
}  // namespace net_capture
