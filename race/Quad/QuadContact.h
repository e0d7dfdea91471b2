#pragma once
// One contact of a quad's bodies as the collision callback records it for
// the contact handling after the step, with the surface it touched. The
// record is 60 bytes in saved games and keeps that layout.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/MaterialType.h"

namespace FSurfaceFlags {
constexpr uint32_t RESPAWN = 0x800;
constexpr uint32_t DESTROY = 0x1000;
constexpr uint32_t NO_RIDE = 0x2000;
}  // namespace FSurfaceFlags

struct QuadContact {
  static constexpr int kRecordSize = 60;
  static constexpr int kChassisSlot = -1;

  int32_t geometry = 0;
  bool isWheel = false;
  bool geometryFlag = false;
  bool notWheel = false;
  int32_t slot = kChassisSlot;
  vec3 position;
  vec3 normal;
  vec3 velocity;
  float strength = 0.0f;
  int32_t material = 0;
  uint32_t flags = 0;

  // The saved form, little-endian, padding byte 7 zero.
  void ToBytes(uint8_t (&bytes)[kRecordSize]) const;
  static QuadContact FromBytes(const uint8_t (&bytes)[kRecordSize]);
};

using QuadContactList = qrv::vector<QuadContact>;
