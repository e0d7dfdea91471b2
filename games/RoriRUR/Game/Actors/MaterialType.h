#pragma once
// Surface materials of contacts and barriers, shared by the props that are
// hit and the vehicles that hit them; 19 stands for no material.

#include <cstdint>

enum class EMaterialType : int32_t {
  UNKNOWN = 0,
  FLEXIBLE = 1,
  FIRE = 2,
  WATER = 3,
  SNOW = 4,
  GRASS = 5,
  GROUND = 6,
  MUD = 7,
  GRAVEL = 8,
  FLESH = 9,
  RUBBER = 10,
  WOOD = 11,
  PLASTIC = 12,
  PLEXIGLASS = 13,
  GLASS = 14,
  ICE = 15,
  METAL = 16,
  STONE = 17,
  NORIDE = 18,
};
