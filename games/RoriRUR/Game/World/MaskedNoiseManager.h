#pragma once
// What an AI has just heard keeps it from hearing the same kind of noise
// again at once: a burst of shots or a run of footsteps gives one reaction,
// not one per sound. Each AI controller keeps its own masks; the level can
// also deafen everybody to some noise types for a moment (the thunder).
// Noise types run 1..24; a mask is a (start, duration) pair of game time.

#include <array>

class IGSObject;
class ISGChunk;

class MaskedNoiseManager {
 public:
  static constexpr int kNoiseTypes = 24;
  static constexpr int kRowSize = 5;
  // How long a global mask holds.
  static constexpr float kGlobalMaskSeconds = 3.0f;

  struct Mask {
    float start = 0.0f;
    float duration = 0.0f;
  };

  // The owner's clock measures the masks.
  explicit MaskedNoiseManager(IGSObject* owner);
  virtual ~MaskedNoiseManager() = default;

  // True while this manager's or the global mask of the type holds; false
  // for a type outside 1..24.
  virtual bool IsNoiseMasked(int type) const;
  virtual bool IsMaskExpired(const Mask& mask) const;
  // Masks every type of the type's row from now for the duration; an empty
  // row masks nothing, not even the type itself.
  virtual void MaskRow(int type, float duration);

  // Row `rowIndex` + 1 (so index 8 is row 9) masked for everybody from
  // `time` for kGlobalMaskSeconds.
  static void MaskRowGlobally(int rowIndex, float time);
  // The 24 pairs of this manager, as start and duration per type, types in
  // order.
  void SaveMasks(ISGChunk* chunk) const;
  void LoadMasks(ISGChunk* chunk);
  // Reads the first `count` global pairs in the same layout; the others keep
  // their values.
  static void LoadGlobalMasks(ISGChunk* chunk, int count = kNoiseTypes);

  static const Mask& GetGlobalMask(int type);
  // A new level or test starts without global masks.
  static void ResetGlobalMasks();
  // The row of a type (kRowSize types, 0 for none); an empty row outside
  // 1..24.
  static const std::array<int, kRowSize>& GetMaskRow(int type);

 private:
  double Now() const;

  std::array<Mask, kNoiseTypes> m_Masks{};
  IGSObject* m_Owner = nullptr;
};
