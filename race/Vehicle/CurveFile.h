#pragma once
// The binary curve file: records back to back up to the end of the file, no
// header and no count. Numbers are big-endian (the authoring tool's byte
// order, kept as it was shipped); floats are IEEE-754 single precision.
//
//   type u8 (1: spline) | name length u16 | name | sample count u16 |
//   min x f32 | max x f32 | min y f32 | max y f32 |
//   point count u16 | points: x f32, y f32 each

#include <cstdint>
#include <string>

namespace fs {
class ifile;
}

namespace curve_file {

// Reads big-endian fields from a stream of known length and keeps the
// position, so the caller can tell the end of the file from a cut record.
class Reader {
 public:
  Reader(fs::ifile& in, uint64_t length) : in_(in), length_(length) {}

  bool AtEnd() const { return position_ >= length_; }
  uint64_t Remaining() const { return AtEnd() ? 0 : length_ - position_; }

  // False, with the value left as it was, when the bytes are not there.
  bool ReadU8(uint8_t& value);
  bool ReadU16(uint16_t& value);
  bool ReadFloat(float& value);
  bool ReadText(std::string& text, uint16_t length);

 private:
  bool ReadRaw(void* buffer, size_t size);

  fs::ifile& in_;
  uint64_t length_;
  uint64_t position_ = 0;
};

}  // namespace curve_file
