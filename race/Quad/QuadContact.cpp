/*
 * Turns a contact into its saved bytes and back, through a writer and a reader that each walk a
 * cursor along the record. Nothing in the bytes marks a field, so both sides must handle the
 * fields in the same order and widths.
 */
#include "race/Quad/QuadContact.h"

#include <cstring>

namespace {

struct QuadContactWriter {
  uint8_t* out;
  int at = 0;
  void U32(uint32_t v) {
    // Shifting makes the layout independent of the machine's byte order: 0x1234 is stored as 34 12
    // 00 00.
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void Byte(bool b) { out[at++] = b ? 1 : 0; }
  void F32(float f) {
    uint32_t v = 0;
    // Copies the bit pattern, so a float comes back exactly as it was.
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void V3(const vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
};

struct QuadContactReader {
  const uint8_t* in;
  int at = 0;
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at++]) << (8 * i);
    return v;
  }
  bool Byte() { return in[at++] != 0; }
  float F32() {
    const uint32_t v = U32();
    float f = 0.0f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  vec3 V3() {
    // Read into locals first, because C++ leaves the order of constructor arguments open.
    const float x = F32();
    const float y = F32();
    return vec3(x, y, F32());
  }
};

}  // namespace

void QuadContact::ToBytes(uint8_t (&bytes)[kRecordSize]) const {
  QuadContactWriter w{bytes};
  w.U32(static_cast<uint32_t>(geometry));
  w.Byte(isWheel);
  w.Byte(geometryFlag);
  w.Byte(notWheel);
  w.Byte(false);
  w.U32(static_cast<uint32_t>(slot));
  w.V3(position);
  w.V3(normal);
  w.V3(velocity);
  w.F32(strength);
  w.U32(static_cast<uint32_t>(material));
  w.U32(flags);
}

QuadContact QuadContact::FromBytes(const uint8_t (&bytes)[kRecordSize]) {
  QuadContactReader r{bytes};
  QuadContact c;
  c.geometry = static_cast<int32_t>(r.U32());
  c.isWheel = r.Byte();
  c.geometryFlag = r.Byte();
  c.notWheel = r.Byte();
  // Skips the padding byte, so that slot is read from offset 8.
  r.Byte();
  c.slot = static_cast<int32_t>(r.U32());
  c.position = r.V3();
  c.normal = r.V3();
  c.velocity = r.V3();
  c.strength = r.F32();
  c.material = static_cast<int32_t>(r.U32());
  c.flags = r.U32();
  return c;
}
