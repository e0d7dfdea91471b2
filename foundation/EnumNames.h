#pragma once
// Names of the race game's enumerations as scripts, profiles and debug output
// write them, indexed by the enumeration's value. Callers check the range.
// The tables are built on first use, so objects registered at start-up may
// use them too.

#include "foundation/qrv_string.h"

#include <cstdint>

struct EnumNameTable {
  const qrv::string* entries;
  uint32_t count;

  const qrv::string& operator[](uint32_t i) const { return entries[i]; }
  uint32_t size() const { return count; }
  const qrv::string* begin() const { return entries; }
  const qrv::string* end() const { return entries + count; }
  // The index of the first entry equal to name (case-sensitive), or -1.
  int32_t IndexOf(const qrv::string& name) const;
};

inline constexpr uint32_t kStatisticNameCount = 28;
inline constexpr uint32_t kPlayerKindNameCount = 3;
inline constexpr uint32_t kRiderAnimationNameCount = 72;
inline constexpr uint32_t kElementStateNameCount = 8;
inline constexpr uint32_t kVehicleKindNameCount = 2;
inline constexpr uint32_t kBoostKindNameCount = 3;

const EnumNameTable& StatisticNames();
const EnumNameTable& PlayerKindNames();
const EnumNameTable& RiderAnimationNames();
const EnumNameTable& ElementStateNames();
const EnumNameTable& VehicleKindNames();
const EnumNameTable& BoostKindNames();

// Written where no vehicle kind applies.
inline constexpr char kVehicleKindNone[] = "NONE";

// 0 "MTX", 1 "QUAD", -1 for anything else.
int32_t VehicleKindFromName(qrv::string name);
// 0, 1 or 2 for the boost kinds; 4 for anything else.
int32_t BoostKindFromName(qrv::string name);
