// The race car's saved-game record. It has no version: one walk over the
// fields serves saving and loading, so the order read is the order written.
// Loading first reads the whole record aside and only then applies it, so a
// cut or damaged chunk leaves the car as it was.

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "race/AI/TarskPathPoint.h"
#include "race/RaceCar/RaceCar.h"

namespace race_car_save {

// Values the record holds beyond the largest carried array are not ours to
// keep; they read and write through one scratch slot.
template <typename T, int N>
T& Slot(T (&values)[N], int& next, T& scratch) {
  // A full array leaves next where it is, so with N = 3 the fourth and later calls all get
  // scratch. The walk can then go on asking for values without writing past the array.
  if (next >= N) return scratch;
  return values[next++];
}

// Hands out the carried values one after another, with a separate cursor for each type. A fresh
// one starts at zero in every walk, so the same position in the record meets the same array
// element whether it is written, staged or applied.
struct Carried {
  explicit Carried(RaceCar::SaveCarried& carried) : c(carried) {}
  RaceCar::SaveCarried& c;
  int nf = 0, nb = 0, ni = 0, nv = 0, nk = 0;
  float sf = 0.0f;
  bool sb = false;
  int si = 0;
  vec3 sv;
  float& F() { return Slot(c.f, nf, sf); }
  bool& B() { return Slot(c.b, nb, sb); }
  int& I() { return Slot(c.i, ni, si); }
  vec3& V() { return Slot(c.v, nv, sv); }
};

// A null object or one without RTTI counts as no match, so the result of a failed cast can be
// passed straight in.
bool IsOfClass(IGSObject* object, const char* className) {
  return object && object->GetRTTI() && object->GetRTTI()->FromClass(className);
}

class Writer : public run_state::Writer {
 public:
  using run_state::Writer::Writer;
  // The text is stored narrow and Stager::S widens it again; the c_str() calls end it at the first
  // null character.
  void S(std::wstring& v) { data_->WriteString(ToAnsiString(v.c_str()).c_str()); }
  void Bytes(uint8_t* bytes, int size) {
    // The size goes in front of the bytes because Stager::Bytes reads it first to learn how many
    // follow.
    data_->WriteInt(size);
    for (int i = 0; i < size; ++i) data_->WriteByte(bytes[i]);
  }
  template <typename T>
  void Ref(T*& object, const char*) {
    // The class name is only of use when loading, where Stager::Ref checks the object against it.
    R(object);
  }
};

// Reads every value of the record into queues without touching the car.
class Stager : public run_state::Stager {
 public:
  explicit Stager(FileChunk& chunk) : run_state::Stager(chunk, false) {}
  // The field passed in is ignored. Each call adds exactly one entry to its queue, and Applier
  // takes one entry per call, which keeps the two walks in step.
  void S(std::wstring&) {
    const std::string text = data_->ReadString();
    strings.push_back(std::wstring(ToWideString(text.c_str()).c_str()));
  }
  // The stored count is consumed whole; at most our size is kept.
  void Bytes(uint8_t*, int size) {
    const int count = data_->ReadInt();
    // A count that is negative or larger than what is left in the chunk cannot be real. It marks
    // the stage as bad before the loop below would run on it, and still queues an empty block so
    // that there is one entry per call.
    if (count < 0 || count > data_->DataRemaining()) {
      bad_ = true;
      bytes.push_back({});
      return;
    }
    std::vector<uint8_t> kept;
    for (int i = 0; i < count; ++i) {
      const uint8_t byte = data_->ReadByte();
      // For a 16-byte block stored with 20 bytes, all 20 are read but only the first 16 are kept,
      // so the next value is read from its right place.
      if (i < size) kept.push_back(byte);
    }
    bytes.push_back(std::move(kept));
  }
  template <typename T>
  void Ref(T*&, const char* className) {
    IGSObject* object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk_));
    // An object of another class becomes null but is still queued; leaving it out would hand every
    // later reference to the wrong field.
    objects.push_back(IsOfClass(object, className) ? object : nullptr);
  }

  std::deque<std::wstring> strings;
  std::deque<std::vector<uint8_t>> bytes;
  std::deque<IGSObject*> objects;
};

// Puts the staged values into the fields, in the same walk.
class Applier : public run_state::Applier {
 public:
  explicit Applier(Stager& staged) : run_state::Applier(staged), s_(staged) {}
  void S(std::wstring& v) { v = Pop(s_.strings); }
  void Bytes(uint8_t* bytes, int size) {
    const std::vector<uint8_t> kept = Pop(s_.bytes);
    // Bytes the record did not hold keep their present value: 3 stored bytes for a 16-byte block
    // change the first 3 and leave the other 13.
    for (int i = 0; i < size && i < static_cast<int>(kept.size()); ++i) bytes[i] = kept[static_cast<size_t>(i)];
  }
  template <typename T>
  void Ref(T*& object, const char*) {
    // The object must also pass the C++ cast. A null result overwrites the field too, so the car
    // does not keep a reference from before the load.
    object = dynamic_cast<T*>(Pop(s_.objects));
  }

 private:
  Stager& s_;
};

// Stores the float's bit pattern lowest byte first, whatever the machine's own byte order: 1.0f is
// 0x3F800000 and becomes 00 00 80 3F.
void PutFloat(uint8_t* bytes, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The inverse of PutFloat: byte i goes back to bits 8 * i and up, so every bit pattern comes back
// exactly.
float GetFloat(const uint8_t* bytes) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

template <typename IO>
void Floats(IO& io, Carried& c, int count) {
  for (int i = 0; i < count; ++i) io.F(c.F());
}
template <typename IO>
void Bools(IO& io, Carried& c, int count) {
  for (int i = 0; i < count; ++i) io.B(c.B());
}
template <typename IO>
void Ints(IO& io, Carried& c, int count) {
  for (int i = 0; i < count; ++i) io.I(c.I());
}
template <typename IO>
void Vecs(IO& io, Carried& c, int count) {
  for (int i = 0; i < count; ++i) io.V(c.V());
}
// Three floats saved as one vector.
template <typename IO>
void Triple(IO& io, float& x, float& y, float& z) {
  // The walk needs a single vec3 to refer to, so the three floats pass through a local one.
  // Writing and staging leave it alone, and the copy back then changes nothing.
  vec3 v{x, y, z};
  io.V(v);
  x = v.x, y = v.y, z = v.z;
}

}  // namespace race_car_save

// Block B: a run of 35 floats, some of which have names elsewhere in the car.
float& RaceCar::SaveBlockValue(int index) {
  // Indices run from 1 to 35. 27 to 29 lead to m_WheelSettingValues[0] to [2] and 30 to
  // m_RespawnTime; the rest use the block at index - 1, so 31 gives (31 - 1 + 35) % 35 = 30.
  // Callers get a reference, so a load writes to the field itself.
  if (index >= 27 && index <= 29) return m_WheelSettingValues[index - 27];
  if (index == 30) return m_RespawnTime;
  return m_SaveCarried.block[(index - 1 + 35) % 35];
}

// Save runs this with a Writer; LoadRaceCarRecord runs it with a Stager and then an Applier. The
// calls must come in the same number, types and order in all three, so no call may depend on a
// loaded value: the car still holds its old ones while staging. Adding, removing or moving a call
// shifts everything behind it in saves that already exist.
template <typename IO>
void RaceCar::TransferRaceCarRecord(IO& io) {
  using namespace race_car_save;
  Carried c(m_SaveCarried);
  SaveCarried& k = m_SaveCarried;
  io.F(c.F());                                                        // 1
  vec3 groundPos = m_LastValidGroundPos, groundForward = m_LastValidGroundForward;
  io.V(groundPos), io.V(groundForward);                               // 2: read back and dropped
  Vecs(io, c, 1), Bools(io, c, 2), Floats(io, c, 1);                  // 3, 4
  // The eleventh float belongs to m_EngineTuning. c.F() is not evaluated for it, so these 20
  // floats use only 19 carried slots.
  for (int i = 0; i < 20; ++i) io.F(i == 10 ? m_EngineTuning : c.F());  // 5
  Floats(io, c, 8);                                                   // 6
  io.B(m_GhostMode), io.F(m_WheelSetting);                            // 7, 8
  // m_fDownForce comes again further down, as do m_ModeMark, m_ModeMarkPrev and
  // m_iWheelsContactFlag. A save writes the same value in both places; on loading, the later one
  // stays.
  io.F(m_fDownForce), io.F(m_fStabilityCurrent);                      // 9
  io.B(m_ModeMark), io.B(m_ModeMarkPrev);                             // 10
  // Nearly the whole block is repeated later, in the runs 27 to 29, 31 to 35 and 1 to 26, and
  // those later values win on loading. Only index 30, the respawn time, is held once.
  for (int i = 1; i <= 35; ++i) io.F(SaveBlockValue(i));              // 11
  // The slot is taken once and passed to the walk twice. Calling c.V() again for the second place
  // would use up another slot and move every later vector along by one.
  vec3& repeated13 = c.V();
  Floats(io, c, 1), io.V(repeated13), Bools(io, c, 1);                // 12 - 14
  io.I(m_iWheelsTouching), io.I(m_iWheelsContactFlag);                // 15
  io.B(m_bAirborne), io.F(m_fSteer);                                  // 16, 17
  Bools(io, c, 2), Floats(io, c, 3);                                  // 18, 19
  for (int i = 27; i <= 29; ++i) io.F(SaveBlockValue(i));             // 20
  Floats(io, c, 3), io.F(m_fDownForce), io.V(repeated13);             // 21 - 23
  Floats(io, c, 1), io.I(m_iWheelsContactFlag), Ints(io, c, 1);       // 24 - 26
  Floats(io, c, 6), io.B(m_NitroRequested[0]);                        // 27, 28
  Floats(io, c, 10), Bools(io, c, 1), io.B(m_bArcadeHandling);        // 29 - 32
  Vecs(io, c, 2), Bools(io, c, 1), Floats(io, c, 5), Bools(io, c, 3); // 33 - 36
  Floats(io, c, 1), Vecs(io, c, 3), Floats(io, c, 2);                 // 37 - 39
  io.F(m_fSteerInput), io.F(m_fSteerAngle), io.F(m_fSteerKeyTime);    // 40
  Bools(io, c, 1), Floats(io, c, 2), Bools(io, c, 1), Ints(io, c, 1); // 41 - 44
  Bools(io, c, 1), Floats(io, c, 1), Bools(io, c, 1);                 // 45, 46
  Floats(io, c, 4), Bools(io, c, 1);                                  // 47
  for (int i = 31; i <= 35; ++i) io.F(SaveBlockValue(i));             // 48
  io.B(m_ImpactPending), io.V(m_ImpactPoint), io.V(m_ImpactVelocity), Vecs(io, c, 1);  // 49, 50
  Floats(io, c, 1), io.F(m_SoftImpactScale), io.B(m_ImpactSoft);      // 51, 52
  io.F(m_ImpactDecay), io.F(m_ImpactValue);                           // 53
  io.B(m_ModeMark), io.B(m_ModeMarkPrev);                             // 54
  for (int i = 1; i <= 26; ++i) io.F(SaveBlockValue(i));
  Floats(io, c, 1), io.B(m_ContactSettled);                           // 55, 56
  // The walk takes an int by reference, so the enum goes through a local one. Outside the applying
  // walk it comes back unchanged.
  int vehicleType = m_VehicleType;
  io.I(vehicleType);                                                  // 57
  m_VehicleType = static_cast<EOffroadVehicleType>(vehicleType);
  io.F(SuspensionERP), io.F(SuspensionCFM), Floats(io, c, 1);         // 58
  io.B(m_ShowNameLabel);                                              // 59
  io.F(SetMaxBump), io.F(MinTimeToNextBump), io.F(MaxTimeToNextBump), io.F(VisSuspensionLength);  // 60
  Bools(io, c, 1);                                                    // 61
  io.F(SuspensionAnimYMax), io.F(SuspensionAnimYMin), io.F(VisWheelRadius);  // 62
  Vecs(io, c, 1), io.F(m_Nitro), io.F(m_NitroRegeneration), io.F(m_NitroConsumption);  // 63, 64
  io.S(m_DriverDisplayName), io.B(m_UnreadFlags[0]), io.F(m_AdhesionScale);  // 65 - 67
  Bools(io, c, 1), Floats(io, c, 7), io.B(m_UnreadFlags[1]);          // 68 - 70
  Floats(io, c, 2), Bools(io, c, 1), Floats(io, c, 2);                // 71 - 73
  io.F(m_DriveSkew), io.B(m_bApplyForces), io.F(m_SlideDriveGain);    // 74 - 76
  // One carried slot stands for both floats here, so it is taken once, as with repeated13.
  float& repeated77 = c.F();
  io.F(repeated77), io.F(repeated77);                                 // 77
  Vecs(io, c, 1), Floats(io, c, 2), io.F(m_FlightTime);               // 78, 79
  io.B(m_PostRespawnFlag), Ints(io, c, 4);                            // 80, 81
  io.B(m_Stuck), io.F(m_StuckTimer), io.F(m_StuckDistance), io.V(m_StuckLastPosition);  // 82
  Vecs(io, c, 1), Floats(io, c, 1);                                   // 83, 84
  io.F(m_AirTurnRate), io.F(m_LatSlipSmooth), io.F(m_LeanInput);      // 85 - 87
  Triple(io, m_AirPitchRate, m_AirYawRate, m_AirRollStep);            // 88
  Triple(io, m_BodyPitchDeg, m_BodyHeadingDeg, m_AirRollSum);         // 89
  Bools(io, c, 1), io.F(m_AirPitchFactorGain), Floats(io, c, 2);      // 90 - 92
  io.F(m_AirLeanGain), io.F(m_AirLeanDecayBase), Bools(io, c, 1);     // 93 - 95
  io.F(m_AirGravityPitchBase), io.F(m_RespawnPitchOffset), io.F(m_RespawnPitchBias);  // 96, 97
  Floats(io, c, 1), io.F(m_ThrottleGlow);                             // 98, 99
  io.B(m_Wrecked), Vecs(io, c, 1);                                    // 100, 101
  io.B(m_Covered), Bools(io, c, 3);                                   // 102
  io.Ref(m_LinkedRaceCar, "RaceCar");                                 // 103
  Floats(io, c, 1), io.F(m_AirNoseDownGain), Vecs(io, c, 3);          // 104 - 107
  io.F(m_GroundTime), io.F(m_AirTime), io.F(m_LastAirTime), Bools(io, c, 1);  // 108, 109
  // The first 4 bytes hold the camera distance and bytes16 has to fill the 12 behind them. The
  // buffer is filled before io.Bytes in every walk, so when staging leaves it alone, or the stored
  // block is short, the car's own values are copied back.
  uint8_t state[16];
  PutFloat(state, m_CameraDistance);
  std::memcpy(state + 4, k.bytes16, sizeof(k.bytes16));
  io.Bytes(state, 16);                                                // 110
  m_CameraDistance = GetFloat(state);
  std::memcpy(k.bytes16, state + 4, sizeof(k.bytes16));
  Floats(io, c, 1), io.B(m_PhysicsHeld), Bools(io, c, 1);             // 111, 112
  io.F(m_HeldControlA), io.F(m_HeldControlB), Vecs(io, c, 2);         // 113, 114
  Bools(io, c, 1), Floats(io, c, 1), Vecs(io, c, 1);                  // 115 - 117
  io.B(m_ManualRespawnAllowed), io.B(m_RespawnKeyFlag), Ints(io, c, 1);  // 118, 119
  // A 4 by 4 matrix of floats, row by row, makes 64 bytes. Only three columns exist in the car;
  // the fourth is written as 0, 0, 0, 1, the 1 landing at byte (3 * 4 + 3) * 4 = 60.
  uint8_t handlebars[64];
  for (int row = 0; row < 4; ++row) {
    const vec3 v = m_HandlebarsLocal.GetRow(row);
    const float cells[4] = {v.x, v.y, v.z, row == 3 ? 1.0f : 0.0f};
    for (int col = 0; col < 4; ++col) PutFloat(handlebars + (row * 4 + col) * 4, cells[col]);
  }
  io.Bytes(handlebars, 64);                                           // 120
  for (int row = 0; row < 4; ++row) {
    const uint8_t* cells = handlebars + row * 16;
    // Only the first 12 of a row's 16 bytes are taken back; the fourth column is read past.
    m_HandlebarsLocal.SetRow(row, vec3{GetFloat(cells), GetFloat(cells + 4), GetFloat(cells + 8)});
  }
  Floats(io, c, 1), io.F(m_LastContactTime), io.F(m_UpsideDownTime);  // 121, 122
  // The curves stay those of set-up; only whether each was found is kept.
  for (Curve* curve : {m_SlideCoeffCurve, m_MaxAngVelYCurve, m_DriftPowerTransferCurve}) {
    // Nothing looks at this array after io.Bytes, so a load uses up the four bytes and leaves the
    // curve pointers alone.
    uint8_t reference[4] = {static_cast<uint8_t>(curve ? 1 : 0), 0, 0, 0};
    io.Bytes(reference, 4);                                           // 123
  }
  io.F(TempomatSpeed), io.F(m_DriveInput), io.F(TorqueMod);           // 124 - 126
  Ints(io, c, 1), Bools(io, c, 1);                                    // 127, 128
  io.Ref(m_HillCollider, "HillCollider");                             // 129
  io.F(SpeedModByTurn), io.B(m_WaterShake), Floats(io, c, 2);         // 130 - 132
  io.V(m_RespawnPosition), io.V(m_RespawnForward), io.I(m_RespawnReason), io.V(m_RespawnUp);  // 133
  Vecs(io, c, 1), Ints(io, c, 1);                                     // 133, 134
  Bools(io, c, 1), io.F(m_InAirEffectTimer);                          // 135
  io.F(m_FrameAirTime), io.F(m_FrameLastAirTime), io.F(m_FrameGroundTime);  // 136
  io.B(m_WheelsOnGround), io.B(m_JustLanded);
  io.F(m_AirTimeRun), io.F(m_GroundTimeRun), io.F(m_BrakeHeldTime), Floats(io, c, 1);
  Floats(io, c, 1);                                                   // 137
  io.B(m_IsGhostCar), Floats(io, c, 5), io.B(m_SkinLocked);           // 138 - 141
  Bools(io, c, 1), Floats(io, c, 2), io.I(m_FrameCounter), io.F(m_RiderReseatTimer);  // 142 - 144
  io.Ref(m_PowerPlaySensor, "sensor_PowerPlay");                      // 145
  io.I(m_PowerPlayLevel), Floats(io, c, 1), Ints(io, c, 2);           // 146 - 148
  Floats(io, c, 1), Bools(io, c, 1), Floats(io, c, 3), io.F(m_SpeedSetTime), Bools(io, c, 1);  // 149 - 153
  io.F(m_LastFlightTime);                                             // 154
}

// A second walk under the same rule as the record: one order for every direction. Some fields,
// such as the stuck values and m_WaterShake, are in both walks.
template <typename IO>
void RaceCar::TransferRunState(IO& io) {
  io.F(m_NitroKick), io.F(m_SinceLanding), io.F(m_ZoneTimer), io.F(m_AreaTimer);
  io.V(m_LastPlacementPosition), io.V(m_LastPlacementForward), io.F(m_LandingTimer), io.I(m_ContactStateCounter);
  io.F(m_LastProgress);
  // No element count is stored for this or the other arrays below, so a load must find as many
  // elements as the save wrote; another array size would shift all that follows.
  for (vec3& position : m_ValidGroundPositions) io.V(position);
  io.V(m_StartPosition), io.F(m_ForcedSteerTimePrev);
  io.F(m_HitTime), io.R(m_LastHitter), io.B(m_HitFlag);
  for (DifficultSurface& surface : m_DifficultSurfaces) {
    io.F(surface.SlowingFactor), io.F(surface.SlowingTimeDelta), io.F(surface.EnginePowerMul);
    io.F(surface.TargetSpeedKMH), io.F(surface.SlidingFrictionMul), io.B(surface.active);
  }
  for (SensorCooldown& cooldown : m_SensorCooldowns) io.R(cooldown.sensor), io.F(cooldown.endTime);
  io.I(m_SensorCooldownWrite);
  for (ContactSlot& slot : m_ContactCars) io.R(slot.car), io.F(slot.time);
  io.I(m_Place), io.V(m_PreviousPosition), io.I(m_RollSurface), io.F(m_RollSwitchTime);
  for (float& timer : m_ImpactTimers) io.F(timer);
  io.F(m_SurfaceTimerStamp), io.B(m_NearCamera), io.B(m_WheelSmoke.m_SmokeAllowed);
  io.I(m_CrashRespawnCount), io.F(m_HardHitTimer), io.F(m_DirtTimer), io.F(m_DirtAccumulator), io.B(m_WaterShake);
  io.F(m_StuckTimer), io.F(m_StuckDistance), io.V(m_StuckLastPosition), io.B(m_Stuck);
  io.B(m_NoProgressEnabled), io.B(m_NoProgress), io.F(m_NoProgressTimer), io.F(m_ProgressChange);
  io.R(m_NearestPathPoint), io.F(m_WrongWayTimer), io.F(m_WrongWayStamp), io.I(m_AirborneGates);
  io.F(m_GrassPushPoint.x), io.F(m_GrassPushPoint.y), io.F(m_GrassPushPoint.z), io.F(m_GrassPushPoint.w);
  io.F(m_LastWreckEffectTime);
  // The speed first asked after a step answers until the next step ends,
  // that step's drivetrain included: a load that asked afresh would drive on
  // from another speed.
  io.F(m_SpeedKmhCache), io.B(m_SpeedKmhDirty);
}

void RaceCar::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kRaceCarSaveChunkId));
  if (!chunk) return;
  // The base class part, the record and the run state follow each other in one chunk, and
  // LoadRaceCarRecord must read them in this order.
  CarWithSounds::Save(&chunk);
  race_car_save::Writer writer(chunk);
  TransferRaceCarRecord(writer);
  SgSaveRunState(&chunk, *this);
}

void RaceCar::Load(ISaveFile* file) {
  // The record has its own method so that its early returns do not skip the clean-up below, which
  // is due after a failed load as well.
  LoadRaceCarRecord(file);
  // Pieces that broke off belong to the game that was left: whatever the
  // chunk held, none of them survives a load.
  DeleteDetachedParts();
  // The effects a loaded car shows come from this game's files again.
  m_WheelSmoke.ReloadAfterLoad();
  // The old effect is let go before its translation and sequences are loaded anew.
  m_LandingFX.Release();
  m_LandingFX.LoadTranslation();
  m_LandingFX.LoadSequences();
}

void RaceCar::LoadRaceCarRecord(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left before anything is read from it.
  if (chunk.GetID() != kRaceCarSaveChunkId) return;
  CarWithSounds::Load(&chunk);
  race_car_save::Stager staged(chunk);
  TransferRaceCarRecord(staged);
  // Without a good stage neither the record nor the run state is applied; the run state's place in
  // the chunk depends on the record having been read in full.
  if (!staged.Ok()) return;
  // The applier takes its values from the stager's queues, so staged must outlive it and be walked
  // only once.
  race_car_save::Applier applier(staged);
  TransferRaceCarRecord(applier);
  SgLoadRunState(&chunk, *this);
}
