#pragma once
// A named byte string of the player's profile that progress is kept in, and
// the two codecs that fill it: a ranged value in as few bytes as its range
// needs, and a plain little-endian value of a fixed width. One routine per
// layout serves both directions: the codecs read or write as the blob does.

#include <cstdint>
#include <string>
#include <vector>

class ProgressBlob {
 public:
  enum class Mode { kRead, kWrite };
  // For reading it loads the named value (none: empty, with the error flag);
  // for writing it starts empty and stores its bytes when it goes.
  ProgressBlob(std::string name, Mode mode);
  ~ProgressBlob();
  ProgressBlob(const ProgressBlob&) = delete;
  ProgressBlob& operator=(const ProgressBlob&) = delete;

  bool IsReading() const { return m_Mode == Mode::kRead; }
  // The read failed somewhere, or bytes are left over after it.
  bool IsBad() const;
  void MarkError() { m_Error = true; }
  bool HasError() const { return m_Error; }

  void WriteBytes(uint64_t value, int width);
  // Past the end: 0 and the error flag.
  uint64_t ReadBytes(int width);

  // A value that is there but does not read is told once and kept aside
  // under its name and the suffix, so the next write of the progress,
  // from the defaults, loses nothing a player could still recover.
  void KeepDamagedAside(const char* what) const;
  static constexpr const char* kDamagedSuffix = "_Damaged";

  size_t GetRemaining() const { return m_Bytes.size() - m_ReadPosition; }
  const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
  const std::string& GetName() const { return m_Name; }

 private:
  std::vector<uint8_t> m_Bytes;
  std::string m_Name;
  size_t m_ReadPosition = 0;
  Mode m_Mode;
  bool m_Error = false;
};

// value − minimum in 1 to 4 bytes, the fewest that hold every value of the
// range. Counted in 64 bits: the widest ranges have more values than a
// 32-bit count holds.
class RangeCodec {
 public:
  RangeCodec(ProgressBlob& blob, int64_t minimum, int64_t maximum, int64_t fallback)
      : m_Blob(blob), m_Minimum(minimum), m_Maximum(maximum), m_Default(fallback) {}
  static int ByteWidth(int64_t minimum, int64_t maximum);

  // Writes the value, or reads it (a value outside the range or past the end
  // gives the default and marks the blob).
  template <class T>
  void operator()(T& value) {
    int64_t wide = static_cast<int64_t>(value);
    Apply(wide);
    value = static_cast<T>(wide);
  }

 private:
  void Apply(int64_t& value);
  ProgressBlob& m_Blob;
  int64_t m_Minimum;
  int64_t m_Maximum;
  int64_t m_Default;
};

// A plain value of `width` little-endian bytes.
class RawCodec {
 public:
  RawCodec(ProgressBlob& blob, int width) : m_Blob(blob), m_Width(width) {}
  template <class T>
  void operator()(T& value) {
    if (m_Blob.IsReading()) {
      value = static_cast<T>(m_Blob.ReadBytes(m_Width));
    } else {
      m_Blob.WriteBytes(static_cast<uint64_t>(value), m_Width);
    }
  }

 private:
  ProgressBlob& m_Blob;
  int m_Width;
};
