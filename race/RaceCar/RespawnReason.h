#pragma once
// Why a racer is put back on the track; the names are also the log texts of
// the respawn requests.

enum class ERespawnReason : int {
  NONE = 0,
  UNKNOWN = 1,
  STUCK = 2,
  WRONGAWAY = 3,
  USER = 4,
  BLOWNUP = 5,
  OUTOFTRACK = 6,
  ONEDGEHANG = 7,
  DAMAGE = 8,
  DETONATION = 9,
  FORCEFALL = 10,
  FALLFROMMODELOBJECT = 11,
  FALLFROMSIMPLEOBJECT = 12,
  FALLFROMHIGH = 13,
  BADLANDING = 14,
  CRASHWITHCAR = 15,
  SURFACE = 16,
  BARRIER = 17,
  UPSIDEDOWN = 18,
  RESET = 19,
};
