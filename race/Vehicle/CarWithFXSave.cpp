// The effects layer's save chunk and what a load must set up again: effect
// instances and tracks belong to the engine, so the handles read back are
// dropped and the shared definitions taken afresh.

#include "platform/engine/media/fx_manager.h"
#include "race/Vehicle/CarWithFX.h"
#include "race/Vehicle/VehicleSaveIO.h"

// Saving and loading share this one list, so both use the same field order. Moving, adding or
// dropping a line changes the layout and breaks reading of existing saves. Fields not listed, such
// as the spin rate settings, keep the values they had.
template <typename IO>
bool CarWithFX::TransferFXFields(IO& io) {
  io.F(m_fFrontWheelSpeed);
  io.F(m_fFrontWheelSideSpeed);
  io.I(m_nEffectFrame);
  for (bool* b : {&m_bRearSpeedEffectsOn, &m_bSideSlipEffectsOn, &m_bWheelSpinEffectsOn, &m_bEffectsHidden,
                  &m_bSavedFlag, &m_bAltWaterSet})
    io.B(*b);
  for (vec3* points : {m_avSavedPointsA, m_avSavedPointsB}) {
    // The element count goes ahead of the array; a false result stops the transfer there, with the
    // fields after it left alone.
    if (!io.N(4)) return false;
    for (int i = 0; i < 4; ++i) io.V(points[i]);
  }
  io.I(m_nSavedInt);
  io.I(m_nForcedSurface);
  io.B(m_bSavedFlag2);
  for (int* table : {m_aRearSpeedInstances, m_aSideSlipInstances, m_aWheelSpinInstances}) {
    if (!io.N(kSurfaceCount * 4)) return false;
    for (int i = 0; i < kSurfaceCount * 4; ++i) io.I(table[i]);
  }
  for (int* table : {m_aRearSpeedCurrent, m_aSideSlipCurrent, m_aWheelSpinCurrent}) {
    if (!io.N(4)) return false;
    for (int i = 0; i < 4; ++i) io.I(table[i]);
  }
  for (int* effect : {&m_hExhaust1, &m_hExhaust2, &m_hSparks, &m_hBlowFire, &m_hFire, &m_hBlowSmoke, &m_hWaterRings})
    io.I(*effect);
  for (int& effect : m_ahBowWaves) io.I(effect);
  for (float& size : m_afBowWaveSizes) io.F(size);
  for (int* table : m_ahSplashes) {
    if (!io.N(4)) return false;
    for (int i = 0; i < 4; ++i) io.I(table[i]);
  }
  io.B(m_bResetOnPlace);
  io.F(m_fWaterHeightOffset);
  io.I(m_nExhaustElement1);
  io.I(m_nExhaustElement2);
  if (!io.N(4)) return false;
  // The surface under each track is kept, but the m_hTrack handles are not part of the chunk.
  for (int& surface : m_nTrackSurface) io.I(surface);
  io.B(m_bTracksOff);
  if (!io.N(4)) return false;
  for (int& track : m_hSnowTrack) io.I(track);
  io.B(m_bSnowTracksOff);
  io.F(m_fSparkHoldTime);
  return io.Ok();
}

void CarWithFX::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base class data is nested inside this chunk ahead of the effect fields, and Load has to
  // read it in the same order.
  Car::Save(&chunk);
  vehicle_save::Writer writer(chunk);
  TransferFXFields(writer);
}

void CarWithFX::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // Another chunk id leaves the whole car unread, base class included.
  if (chunk.GetID() != kSaveChunkId) return;
  Car::Load(&chunk);
  vehicle_save::Reader reader(chunk);
  TransferFXFields(reader);
}

void CarWithFX::PostLoad() {
  Car::PostLoad();
  Effects().ResetAttachedTo(GetID());
  ReleaseEffects();
  // Giving up this car's share and taking it again leaves the user count unchanged. A lone car
  // goes from 1 to 0 and back, which reloads the definitions; with three cars the count goes 3, 2,
  // 3 and nothing is reloaded.
  ReleaseSharedFXDefs();
  InitFXDefs();
  EndTyreTracks();
}
