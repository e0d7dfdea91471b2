// The jeep's save and what the world dump says of it.
#include <cstdio>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "race/AI/CarDriverParams.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"

// Stores the jeep's own state after its base class's, field by field, and Load reads it back in
// exactly this order, so a field added or moved in one must be added or moved in the other.
// Objects go out as references, and Load casts them back to their type, so one of another type
// comes back as null. Lists are a count followed by their items. PostLoad then sets up what the
// save does not hold, and DescribeState prints a one-line summary of the same state.
void Jeep::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  CarWithSounds::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, m_Driver);
  out->WriteBool(m_bUnderControl);
  out->WriteBool(m_bPhysicsOff);
  out->WriteBool(m_bStarted);
  out->WriteVec3(m_vTarget);
  out->WriteBool(m_bDriving);
  out->WriteFloat(m_fArrivalRadius);
  out->WriteVec3(m_vFlatDir);
  out->WriteVec3(m_vLastPos);
  out->WriteFloat(m_fGotoPrecision);
  out->WriteFloat(m_fSteerDeadZone);
  SgSaveObjectRef(&chunk, cWaypoint);
  out->WriteVec3(m_vSegmentStart);
  out->WriteFloat(m_fThrottleSpeed);
  SgSaveObjectRef(&chunk, m_PlatformMounted);
  out->WriteFloat(fMoveSpeed);
  out->WriteFloat(m_fCtrlTargetSpeed);
  // This is a point in time on the clock of Now(), not the number of seconds left.
  out->WriteFloat(m_fCtrlDeadline);
  out->WriteFloat(m_fPedal);
  out->WriteFloat(m_fSpeedChange);
  out->WriteFloat(m_fLastSpeed);
  out->WriteFloat(m_fReserved);
  out->WriteBool(m_bSpeedReached);
  SgSaveObjectRef(&chunk, m_PrevWaypoint);
  out->WriteInt(static_cast<int>(m_Seats.size()));
  for (SeatInfo* seat : m_Seats) SgSaveObjectRef(&chunk, seat);
  out->WriteInt(static_cast<int>(m_ChildModels.size()));
  for (ModelObject* model : m_ChildModels) SgSaveObjectRef(&chunk, model);
  out->WriteFloat(m_fPostUpdateTime);
  // The engine note and the turn the drive last measured, which the next
  // step's speed choice reads: without them a load drives on differently.
  out->WriteBool(m_bEngineStopped);
  out->WriteFloat(m_fTurnAngle);
  out->WriteFloat(m_fLastNoiseTime);
  // The state passes through a signed field; Load's cast back to unsigned restores the same bits.
  out->WriteInt64(static_cast<int64_t>(m_Rng.GetState()));
}

void Jeep::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the jeep as it was, seats included.
  if (chunk.GetID() != kSaveChunkId) return;
  CarWithSounds::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Driver = dynamic_cast<BrimelActor*>(SgLoadObjectRef(&chunk));
  m_bUnderControl = in->ReadBool();
  m_bPhysicsOff = in->ReadBool();
  m_bStarted = in->ReadBool();
  m_vTarget = in->ReadVec3();
  m_bDriving = in->ReadBool();
  m_fArrivalRadius = in->ReadFloat();
  m_vFlatDir = in->ReadVec3();
  m_vLastPos = in->ReadVec3();
  m_fGotoPrecision = in->ReadFloat();
  m_fSteerDeadZone = in->ReadFloat();
  cWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  m_vSegmentStart = in->ReadVec3();
  m_fThrottleSpeed = in->ReadFloat();
  m_PlatformMounted = dynamic_cast<Actor*>(SgLoadObjectRef(&chunk));
  fMoveSpeed = in->ReadFloat();
  m_fCtrlTargetSpeed = in->ReadFloat();
  m_fCtrlDeadline = in->ReadFloat();
  m_fPedal = in->ReadFloat();
  m_fSpeedChange = in->ReadFloat();
  m_fLastSpeed = in->ReadFloat();
  m_fReserved = in->ReadFloat();
  m_bSpeedReached = in->ReadBool();
  m_PrevWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  // The loaded seats replace the ones this jeep was built with; the pawns
  // in them are loaded with references to the loaded ones too.
  for (SeatInfo* seat : m_Seats) delete seat;
  m_Seats.clear();
  const int seats = in->ReadCount(ESGValue::Bool);
  // A reference that is not a seat gives null, which AddSeat drops, so the loops over m_Seats can
  // use their entries unchecked. A failed read ends the loop with the seats read so far.
  for (int i = 0; i < seats && !in->Failed(); ++i) AddSeat(dynamic_cast<SeatInfo*>(SgLoadObjectRef(&chunk)));
  // Unlike the seats, the models are not deleted here; the list just lets go of them.
  m_ChildModels.clear();
  const int models = in->ReadCount(ESGValue::Bool);
  for (int i = 0; i < models && !in->Failed(); ++i) {
    if (auto* model = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk))) m_ChildModels.push_back(model);
  }
  m_fPostUpdateTime = in->ReadFloat();
  m_bEngineStopped = in->ReadBool();
  m_fTurnAngle = in->ReadFloat();
  m_fLastNoiseTime = in->ReadFloat();
  m_Rng = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
}

void Jeep::PostLoad() {
  // Neither of these two is written by Save, so a loaded jeep begins with no victim.
  m_DamageVictim = nullptr;
  m_bKillVictim = false;
  CarWithFX::PostLoad();
  // The driving table is the program's, read by a jeep's set-up: one loaded
  // asleep into a new program never ran it, and would drive at no speed.
  CarDriverParams& params = DriverParams();
  // Defaults go first, as in the other order they would overwrite what Load brings in.
  params.SetDefaults();
  params.Load();
  HoldOccupantsOnSeats();
}

void Jeep::DescribeState(std::string& out) {
  // A null object and one with an empty name both print as "none".
  auto name = [](const IGSObject* object) { return object && *object->GetName() ? object->GetName() : "none"; };
  std::string seats;
  for (SeatInfo* seat : m_Seats) {
    const IGSObject* occupant = SeatedOccupant(seat);
    // Any role other than the driver's prints as pilot, so a jeep with one man at the wheel might
    // give "driver:tom,pilot:none".
    seats += std::string(seats.empty() ? "" : ",") + (seat->GetRole() == kRoleDriver ? "driver:" : "pilot:") +
             name(occupant);
  }
  char text[400];
  // The waypoint printed is the one being approached and next is the one after it. A text longer
  // than 399 characters is cut, and the result is appended to what out already holds.
  std::snprintf(text, sizeof text,
                "jeep=%s physics=%s seats=%s waypoint=%s next=%s speed=%.1f target=%.1f move=%.1f engine=%s",
                m_bStarted ? "started" : "stopped",
                IsPhysicsOff() ? "off" : "on",
                seats.empty() ? "none" : seats.c_str(), name(m_PrevWaypoint), name(cWaypoint),
                static_cast<double>(HasPhysicsBind() ? GetChassisSpeed() : 0.0f),
                static_cast<double>(m_fCtrlTargetSpeed), static_cast<double>(fMoveSpeed),
                m_bEngineStopped ? "stopped" : "running");
  out += text;
}
