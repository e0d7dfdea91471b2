#pragma once
// Why a race car goes back onto the track; the names are the ones the
// respawn log writes.

enum RespawnReason : int {
  kRespawnReason_NONE = 0,
  kRespawnReason_UNKNOWN,
  kRespawnReason_STUCK,
  kRespawnReason_WRONGAWAY,
  kRespawnReason_USER,
  kRespawnReason_BLOWNUP,
  kRespawnReason_OUTOFTRACK,
  kRespawnReason_ONEDGEHANG,
  kRespawnReason_DAMAGE,
  kRespawnReason_DETONATION,
  kRespawnReason_FORCEFALL,
  kRespawnReason_FALLFROMMODELOBJECT,
  kRespawnReason_FALLFROMSIMPLEOBJECT,
  kRespawnReason_FALLFROMHIGH,
  kRespawnReason_BADLANDING,
  kRespawnReason_CRASHWITHCAR,
  kRespawnReason_SURFACE,
  kRespawnReason_BARRIER,
  kRespawnReason_UPSIDEDOWN,
  kRespawnReason_RESET,
  kRespawnReason_NITRO,
  kRespawnReason_NITRO_LOOP,
  kRespawnReason_FLY,
  kRespawnReason_DESTROY,
  kRespawnReasonCount
};

// The reason's log name; "UNKNOWN" for a number outside the table.
const char* RespawnReasonName(int reason);
