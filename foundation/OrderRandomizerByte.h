#pragma once
// A shuffle bag of byte indices: hands out 0..N-1 in random order, each once
// per cycle, and never starts a cycle with the value that ended the previous
// one. Random dialogs and random-action chains draw from it, so a saved level
// must bring its bag back exactly.

#include <cstdint>
#include <memory>

class ISGChunk;

class OrderRandomizerByte {
 public:
  // The largest bag: remaining is a signed byte and 255 means "none".
  static constexpr int kMaxSize = 126;
  static constexpr uint8_t kNone = 255;

  // A size outside 0..kMaxSize leaves the bag empty: every draw answers kNone.
  explicit OrderRandomizerByte(int size);
  virtual ~OrderRandomizerByte();
  OrderRandomizerByte(const OrderRandomizerByte&) = delete;
  OrderRandomizerByte& operator=(const OrderRandomizerByte&) = delete;

  virtual void Refill();
  virtual int GetCount() const;
  virtual uint8_t Draw();
  virtual void Save(ISGChunk& chunk) const;
  // Saves are outside input: a bag whose counts or entries do not fit
  // (remaining past its size, a size past kMaxSize, an index past the size,
  // fewer bytes left than entries) is refused: false, the rest of the chunk
  // skipped and this bag as it was.
  virtual bool Load(ISGChunk& chunk);

  int GetRemaining() const { return m_Remaining; }

 private:
  std::unique_ptr<uint8_t[]> m_Data;
  int8_t m_Remaining = 0;
  uint8_t m_Size = 0;
};
