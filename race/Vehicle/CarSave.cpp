// The car's save chunk. One list of items serves both directions, so what is
// written and what is read can never drift apart.

#include <cstdint>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Vehicle/Car.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

// Saves and restores the car's state in one chunk, behind the data of the base vehicle. A single
// template walk visits the fields, driven by a writer or a reader with matching method names, so
// the order of its calls is the chunk's format. Saving stores base data, fields and run state;
// loading takes them in the same order and gives up at the first array count that differs. What
// the chunk doesn't hold, such as curves and effects, is put right in the post-load step.
vec3 Car::s_vLastSuspensionDebug;

namespace car_save {

// The methods take non-const references though they only read them, so that the same walk compiles
// against Writer and Reader alike. The chunk is held by reference and must outlive this object.
class Writer {
 public:
  explicit Writer(FileChunk& chunk) : chunk_(chunk), data_(chunk.GetChunk()) {}
  void F(float& v) { data_->WriteFloat(v); }
  void I(int& v) { data_->WriteInt(v); }
  void B(bool& v) { data_->WriteByte(v ? 1 : 0); }
  void V(vec3& v) { data_->WriteVec3(v); }
  void LowByte(int& v) { data_->WriteByte(static_cast<uint8_t>(v & 0xFF)); }
  // Returns true unconditionally, so the early exits in TransferFields can't cut a save short.
  bool N(int count) {
    data_->WriteInt(count);
    return true;
  }
  template <typename T>
  void R(T*& object) {
    SgSaveObjectRef(&chunk_, dynamic_cast<ISaveGame*>(object));
  }

 private:
  FileChunk& chunk_;
  ISGChunk* data_;
};

class Reader {
 public:
  explicit Reader(FileChunk& chunk) : chunk_(chunk), data_(chunk.GetChunk()) {}
  void F(float& v) { v = data_->ReadFloat(); }
  void I(int& v) { v = data_->ReadInt(); }
  void B(bool& v) { v = data_->ReadByte() != 0; }
  void V(vec3& v) { v = data_->ReadVec3(); }
  // Replaces the whole int, so higher bits are lost in a round trip: 0x1234 is written as 0x34 and
  // comes back as 0x34.
  void LowByte(int& v) { v = data_->ReadByte(); }
  // An array whose stored length is not ours means the chunk is not what we
  // wrote: stop rather than read the rest out of step.
  bool N(int count) { return data_->ReadInt() == count; }
  // The cast gives null when the loaded object isn't a T, so a reference of another type ends as a
  // null pointer.
  template <typename T>
  void R(T*& object) {
    object = dynamic_cast<T*>(SgLoadObjectRef(&chunk_));
  }

 private:
  FileChunk& chunk_;
  ISGChunk* data_;
};

}  // namespace car_save

// On false, fields already read keep their loaded values and the rest stay as they were; nothing
// is rolled back. Inserting, removing or moving a call changes the format for existing saves.
template <typename IO>
bool Car::TransferFields(IO& io) {
  io.R(m_pEngine);
  io.R(m_pGearbox);
  for (Wheel*& wheel : m_apWheels) io.R(wheel);
  // A braced list is walked left to right, so reordering these addresses reorders the stored data.
  for (float* f : {&m_fStabilityAirborne, &m_fStabilityGrounded, &m_fStabilityCurrent, &m_fDownForce, &m_fBrakeScale,
                   &m_fBrakeBalance, &m_fWheelSpeed, &m_fAnalogSteerKeyBlend, &m_fSteerAngle, &m_fSteerKeyTime,
                   &m_fBrakeKeyTime, &m_fStabilityTimer, &m_fAverageSlipSpeed})
    io.F(*f);
  io.B(m_bInWater);
  for (float* f : {&m_fSteerInput, &m_fSteerSpeedSetting, &m_fThrottle, &m_fBrake}) io.F(*f);
  for (bool* b : {&m_bHandbrake, &m_bSteerLeftHeld, &m_bSteerRightHeld}) io.B(*b);
  io.F(m_fSteer);
  // The loop below covers the whole array whatever this literal says, so the two must be changed
  // together.
  if (!io.N(5)) return false;
  for (float& f : m_afEngineSpeedRing) io.F(f);
  io.I(m_iEngineSpeedRingIndex);
  io.F(m_fEngineSpeedPeak);
  io.F(m_fEngineSpeedPeakPrev);
  io.B(m_bStoppedInNeutral);
  io.B(m_bInputBlocked);
  if (!io.N(4)) return false;
  for (float& f : m_afWheelLoad) io.F(f);
  for (float* f : {&m_fDriveSplit, &m_fLongGrip, &m_fLatGrip, &m_fBrakeBase}) io.F(*f);
  io.I(m_iDifferentialMode);
  for (float* f : {&m_fMaxThrottle, &m_fMaxBrake, &m_fMaxSteerLeft, &m_fMaxSteerRight}) io.F(*f);
  if (!io.N(4)) return false;
  for (float& f : m_afFiltered) io.F(f);
  if (!io.N(4)) return false;
  for (vec3& v : m_avWheelForceAvg) io.V(v);
  io.B(m_bDigitalTurnHelp);
  io.F(m_fLastSteerRight);
  io.F(m_fLastSteerLeft);
  io.B(m_bSteerReversal);
  io.I(m_iWheelsContactFlag);
  io.I(m_iWheelsTouching);
  io.B(m_bAirborne);
  for (float* f : {&m_fYawSteerGain, &m_fYawDamping, &m_fYawRateLimit}) io.F(*f);
  io.B(m_bYawLimitEnabled);
  io.F(m_fReservedHalf);
  io.R(m_pCamera);
  io.I(m_iOwnViewId);
  io.I(m_iPrevViewId);
  io.R(m_pPrevViewLevel);
  for (float* f : {&m_fRollingResistanceScale, &m_fVehicleSetting, &m_fWheelbase, &m_fTrack, &m_fRideHeightRatio,
                   &m_fRideHeight})
    io.F(*f);
  io.B(m_bAllWheelsTouched);
  io.F(m_fJointLock);
  io.V(m_vAngularVelocityDeg);
  for (float* f : {&m_fYawCheckTime, &m_fYawAccelLimit, &m_fYawAccelLimitAirborne, &m_fYawAccelLimitGrounded})
    io.F(*f);
  io.B(m_bUprightDamping);
  if (!io.N(2)) return false;
  io.F(m_afDiffBias[0]);
  io.F(m_afDiffBias[1]);
  // This 2 stands before four floats. The reader only compares it and never uses it as a loop
  // bound, so both directions stay in step.
  if (!io.N(2)) return false;
  io.F(m_afDiffBias[2]);
  io.F(m_afDiffBias[3]);
  io.F(m_afDiffBias[4]);
  io.F(m_afDiffBias[5]);
  if (!io.N(4)) return false;
  for (vec3& v : m_avSuspensionQuery) io.V(v);
  if (!io.N(4)) return false;
  for (float& f : m_afWheelBodyForwardSpeed) io.F(f);
  // This one is static: loading any car overwrites the value shared by all cars.
  io.V(s_vLastSuspensionDebug);
  io.B(m_bTorqueLimiter);
  for (float* f : {&m_fTorqueLimiter, &m_fLimiterBounceRange, &m_fLimiterBounceValue, &m_fLimiterBounceDir,
                   &m_fAtLimitSince})
    io.F(*f);
  io.B(m_bAtLimit);
  io.B(m_bInitDone);
  io.B(m_bArcadeHandling);
  // The flag travels as an int through a local. On save the last assignment puts back the same
  // value; on load any nonzero number becomes true.
  int handling = m_bHandlingFlag ? 1 : 0;
  io.I(handling);
  m_bHandlingFlag = handling != 0;
  // Only the low byte of the reserved word travels.
  io.LowByte(m_iReserved);
  for (float* f : {&m_fAirDragScale, &m_fWaterDragScale, &m_fSteerOutput, &m_fEngineLoadScale}) io.F(*f);
  io.B(m_bApplyForces);
  io.B(m_bAuxFlag);
  if (!io.N(4)) return false;
  for (bool& b : m_abWheelBroken) io.B(b);
  io.F(m_fAirborneTime);
  io.V(m_vLiftOffPosition);
  io.B(m_bLiftOffPositionKnown);
  io.F(m_fLiftOffTime);
  if (!io.N(6)) return false;
  for (vec3& v : m_avWheelSideCorrection) io.V(v);
  io.V(m_vChassisVelocity);
  io.V(m_vSideCorrectionSum);
  io.B(m_ShowNameLabel);
  io.B(m_bAttachSpinning);
  io.V(m_vLiftOffForward);
  io.B(m_bWasAirborne);
  io.F(m_fLandingTime);
  return true;
}

void Car::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ODEVehicle::Save(&chunk);
  car_save::Writer writer(chunk);
  // The result can be ignored here because the writer never reports a mismatch.
  TransferFields(writer);
  SgSaveRunState(&chunk, *this);
}

void Car::PostLoad() {
  Actor::PostLoad();
  // The curves are the program's, never saved: a car whose set-up ran only
  // in the game that saved it (one asleep when this level was made) takes
  // them now, with its loaded engine and gearbox.
  if (!m_pCurveAirResistance) LoadCurves();
  ForgetBurning();
  // The refresh is skipped when the car has no level or the level has no effects manager.
  if (ILevel* level = GetLevel()) {
    if (IFXManager* fx = level->GetFXManager()) fx->RefreshEffects();
  }
}

void Car::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another ID leaves the car untouched, base data included.
  if (chunk.GetID() != kSaveChunkId) return;
  ODEVehicle::Load(&chunk);
  car_save::Reader reader(chunk);
  // The run state lies directly behind the last field, so it is read only after a complete walk;
  // after a mismatch the read position would be somewhere inside the fields.
  if (TransferFields(reader)) SgLoadRunState(&chunk, *this);
}
