/*
 * Keeps timed masks per noise type, one array in each manager and one static array shared by all
 * managers. Masking a type looks up its row in a fixed table and stamps the listed types with a
 * start and a duration; nothing removes a mask later, as each query compares it with the owner's
 * clock. A type counts as masked while either array still holds it. The shared array outlives its
 * managers, so it has to be reset separately.
 */
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"

#include "platform/engine/core/gs_object.h"
#include "platform/engine/save/save_chunks.h"

namespace {

using Row = std::array<int, MaskedNoiseManager::kRowSize>;

// Only gunfire (7) and the storm's row (9) mask anything: a shot drowns the
// footsteps, voices and small noises around it.
const std::array<Row, MaskedNoiseManager::kNoiseTypes>& MaskRows() {
  static const std::array<Row, MaskedNoiseManager::kNoiseTypes> rows = [] {
    std::array<Row, MaskedNoiseManager::kNoiseTypes> table{};
    // Types start at 1 and the table at 0, hence the - 1. Neither row lists its own type, so a
    // shot does not mask the next shot.
    table[7 - 1] = {1, 2, 3, 6, 10};
    table[9 - 1] = {1, 6, 10, 0, 0};
    return table;
  }();
  return rows;
}

std::array<MaskedNoiseManager::Mask, MaskedNoiseManager::kNoiseTypes>& GlobalMasks() {
  static std::array<MaskedNoiseManager::Mask, MaskedNoiseManager::kNoiseTypes> masks{};
  return masks;
}

bool IsType(int type) { return type >= 1 && type <= MaskedNoiseManager::kNoiseTypes; }

}  // namespace

MaskedNoiseManager::MaskedNoiseManager(IGSObject* owner) : m_Owner(owner) {}

double MaskedNoiseManager::Now() const { return m_Owner ? m_Owner->GetTime() : 0.0; }

bool MaskedNoiseManager::IsMaskExpired(const Mask& mask) const {
  // The end itself still counts as masked: start 100 with duration 2 holds at 102 and has expired
  // just after.
  return Now() > static_cast<double>(mask.start) + mask.duration;
}

bool MaskedNoiseManager::IsNoiseMasked(int type) const {
  if (!IsType(type)) return false;
  return !IsMaskExpired(m_Masks[type - 1]) || !IsMaskExpired(GlobalMasks()[type - 1]);
}

void MaskedNoiseManager::MaskRow(int type, float duration) {
  const Row& row = GetMaskRow(type);
  if (row[0] == 0) return;
  const float now = static_cast<float>(Now());
  for (int masked : row) {
    // A new mask replaces the old one even when the old one would have lasted longer. The zeros
    // that pad a row fail IsType and are skipped.
    if (IsType(masked)) m_Masks[masked - 1] = Mask{now, duration};
  }
}

void MaskedNoiseManager::MaskRowGlobally(int rowIndex, float time) {
  for (int masked : GetMaskRow(rowIndex + 1)) {
    // IsNoiseMasked measures this against the owner's clock, so the time passed in must come from
    // the same clock.
    if (IsType(masked)) GlobalMasks()[masked - 1] = Mask{time, kGlobalMaskSeconds};
  }
}

const std::array<int, MaskedNoiseManager::kRowSize>& MaskedNoiseManager::GetMaskRow(int type) {
  static const Row empty{};
  return IsType(type) ? MaskRows()[type - 1] : empty;
}

void MaskedNoiseManager::SaveMasks(ISGChunk* chunk) const {
  if (!chunk) return;
  // Bare floats with no count or type number: LoadMasks must read the same 24 pairs in the same
  // order, or whatever follows in the chunk shifts.
  for (const Mask& mask : m_Masks) {
    chunk->WriteFloat(mask.start);
    chunk->WriteFloat(mask.duration);
  }
}

void MaskedNoiseManager::LoadMasks(ISGChunk* chunk) {
  if (!chunk) return;
  for (Mask& mask : m_Masks) {
    mask.start = chunk->ReadFloat();
    mask.duration = chunk->ReadFloat();
  }
}

void MaskedNoiseManager::LoadGlobalMasks(ISGChunk* chunk, int count) {
  if (!chunk) return;
  // A count above 24 stops at the array's end, leaving the surplus pairs unread in the chunk.
  for (int i = 0; i < count && i < kNoiseTypes; ++i) {
    GlobalMasks()[i].start = chunk->ReadFloat();
    GlobalMasks()[i].duration = chunk->ReadFloat();
  }
}

const MaskedNoiseManager::Mask& MaskedNoiseManager::GetGlobalMask(int type) {
  static const Mask none{};
  return IsType(type) ? GlobalMasks()[type - 1] : none;
}

void MaskedNoiseManager::ResetGlobalMasks() { GlobalMasks().fill(Mask{}); }
