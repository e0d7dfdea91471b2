// Reads arbitrary bytes as a save image: every value kind, nested chunks and
// counts, the way a save loader walks a record. Nothing may read out of
// bounds, leak or hang, whatever the bytes claim.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/save/save_chunks.h"

namespace {

void WalkSaveChunk(ISGChunk& chunk, int depth) {
  while (chunk.DataRemaining() > 0 && !chunk.Failed()) {
    if (depth < 64) {
      std::unique_ptr<ISGChunk> child(chunk.OpenChunk());
      if (child) {
        WalkSaveChunk(*child, depth + 1);
        continue;
      }
    }
    // Try the kinds in turn; a wrong kind fails the chunk and ends the walk.
    switch (chunk.DataRemaining() % 8) {
      case 0: chunk.ReadBool(); break;
      case 1: chunk.ReadByte(); break;
      case 2: chunk.ReadInt64(); break;
      case 3: chunk.ReadFloat(); break;
      case 4: chunk.ReadVec3(); break;
      case 5: chunk.ReadString(); break;
      case 6: {
        const int count = chunk.ReadCount(ESGValue::Int);
        for (int i = 0; i < count; ++i) chunk.ReadInt();
        break;
      }
      default: chunk.ReadInt(); break;
    }
  }
  chunk.SkipToEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<ISGChunk> root(engine::savechunks::OpenRootChunk(static_cast<int>(size), data));
  WalkSaveChunk(*root, 0);
  return 0;
}
