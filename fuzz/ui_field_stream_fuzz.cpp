// Feeds arbitrary bytes to the UI field stream's reader, loading kinds in
// the order the first byte picks: every load stays inside the bytes, and
// once a load misses, the stream answers defaults to the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/ui/ui_field_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  IUIBinaryStream stream(std::vector<uint8_t>(data + 1, data + size));
  unsigned pick = data[0];
  for (int i = 0; i < 64; ++i, pick = pick * 5 + 1) {
    const bool wasGood = stream.IsGood();
    switch (pick % 6) {
      case 0: stream.LoadBool(); break;
      case 1: stream.LoadByte(); break;
      case 2: stream.LoadInt(); break;
      case 3: stream.LoadFloat(); break;
      case 4: stream.LoadString(); break;
      default: stream.LoadWString(); break;
    }
    if (!wasGood && stream.IsGood()) __builtin_trap();
    (void)stream.PeekName();
  }
  return 0;
}
