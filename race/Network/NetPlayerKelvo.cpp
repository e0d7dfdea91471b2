/*
 * Carries one network player's race record between machines: the chosen vehicle, the car built
 * from it, its motion, laps and finish, and the lobby countdown. The owner's machine fills the
 * replicated fields just before replication, and the other machines bound them and hand them to
 * their own copy of the car. The server decides whether the car exists: it builds first and
 * publishes the status, and clients build once they see it. Crashes, respawns and finish times
 * travel as separate messages, which the owner sends to the server and the server relays to the
 * rest. The finish time is the exception, since the server replaces the owner's value with its
 * own. The car is held by pointer and object ID together, so GetCar has to be asked before the
 * pointer is used.
 */
#include "race/Network/NetPlayerKelvo.h"

#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<NetPlayerKelvo> NetPlayerKelvo::s_RTTI("NetPlayerKelvo", NetPlayerKelvo::kClassId,
                                                       &NetPlayerKelvo::RegisterFields, &NetPlayer::s_RTTI);

namespace {
// These strings decide who writes a field. With the server strings the value comes from the
// server; with the owner strings the owner's machine sends it and the server passes it to everyone
// but the owner.
constexpr const char* kServerField = "f:S_REPLICATE;";
constexpr const char* kServerFieldF = "F:S_REPLICATE;";
constexpr const char* kOwnerField = "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
constexpr const char* kOwnerFieldF = "F:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
// Clients make copies only of the classes the network allows.
const bool g_NetPlayerKelvoAllowed = (net::AllowCreatedClass(&NetPlayerKelvo::s_RTTI), true);

// This object is also the handle by which the timed call is set and disabled, so all three uses
// must name the same one.
const CRTTIVoidMethod g_SendInquiryRepeatedly(&NetPlayerKelvo::s_RTTI, "SendInquiryRepeatedly",
                                              &ScriptMethod<NetPlayerKelvo, &NetPlayerKelvo::SendInquiryRepeatedly>);

// The array's size comes from kPartFields, so raising that constant without adding names here
// would leave null names at the end.
const char* const kPartNames[NetPlayerKelvo::kPartFields] = {
    "m_ReplicatedCarPart0",  "m_ReplicatedCarPart1",  "m_ReplicatedCarPart2",  "m_ReplicatedCarPart3",
    "m_ReplicatedCarPart4",  "m_ReplicatedCarPart5",  "m_ReplicatedCarPart6",  "m_ReplicatedCarPart7",
    "m_ReplicatedCarPart8",  "m_ReplicatedCarPart9",  "m_ReplicatedCarPart10", "m_ReplicatedCarPart11",
    "m_ReplicatedCarPart12", "m_ReplicatedCarPart13", "m_ReplicatedCarPart14", "m_ReplicatedCarPart15",
    "m_ReplicatedCarPart16", "m_ReplicatedCarPart17", "m_ReplicatedCarPart18", "m_ReplicatedCarPart19",
    "m_ReplicatedCarPart20"};

// The session has one writer and one reader. Values are written between MessageNew and a send
// call, and read before EndMessageRead.
CNetMessageWriter& Out() { return engine::Network().GetMessageWriter(); }
CNetMessageReader& In() { return engine::Network().GetMessageReader(); }
bool OnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
bool OnClient() { return engine::Network().GetRole() == CNetSession::ERole::Client; }

// One entry of the setup's part list, as a field of its own.
class PartField final : public CRTTIFieldInt {
 public:
  // The index is not checked here or in the accessors; the loop in RegisterFields keeps it below
  // kPartFields.
  explicit PartField(size_t index) : index_(index) {}
  // An object of another class reads as 0, and SetValue leaves it untouched.
  int GetValue(const CRTTIObject* object) const override {
    const auto* player = dynamic_cast<const NetPlayerKelvo*>(object);
    return player ? player->m_ReplicatedCarPart[index_] : 0;
  }
  void SetValue(CRTTIObject* object, const int& value) const override {
    if (auto* player = dynamic_cast<NetPlayerKelvo*>(object)) player->m_ReplicatedCarPart[index_] = value;
  }

 private:
  size_t index_;
};

// Reading stops at the first component that fails and the later ones keep their old values, so a
// caller must drop the whole vector on false.
bool ReadVec(vec3& v) { return In().ReadFloat(v.x) && In().ReadFloat(v.y) && In().ReadFloat(v.z); }
// The order x, y, z must stay the one ReadVec uses.
void WriteVec(const vec3& v) {
  Out().WriteFloat(v.x);
  Out().WriteFloat(v.y);
  Out().WriteFloat(v.z);
}
}  // namespace

// Ties each replicated member to its name and to the side that may write it. A member that is not
// listed here stays local to its machine, as m_DriverIndex does, which is why the driver needs
// messages of its own.
void NetPlayerKelvo::RegisterFields() {
  (void)g_NetPlayerKelvoAllowed;
  using P = NetPlayerKelvo;
  RTTIFields<P> f(s_RTTI);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedBestTimeOnMap, "m_ReplicatedBestTimeOnMap", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedRank, "m_ReplicatedRank", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedTournamentRank, "m_ReplicatedTournamentRank", kOwnerFieldF);
  f.Value<CRTTIFieldChar>(&P::m_CarCreationStatus, "m_CarCreationStatus", kServerField);
  f.Value<CRTTIFieldFloat>(&P::m_Points, "m_Points", kServerField);
  f.Value<CRTTIFieldFloat>(&P::m_BestTime, "m_BestTime", kOwnerField);
  f.Value<CRTTIFieldFloat>(&P::m_LastLapStartTime, "m_LastLapStartTime", kOwnerField);
  f.Value<CRTTIFieldBool>(&P::m_RepliInputNitro, "m_RepliInputNitro", kOwnerField).Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&P::m_RanOutOfTime, "m_RanOutOfTime", kServerField).Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldChar>(&P::m_ReplSelectedCarType, "m_ReplSelectedCarType", kOwnerFieldF);
  for (int i = 0; i < kPartFields; ++i) {
    f.Custom(new PartField(static_cast<size_t>(i)), kPartNames[i], kOwnerFieldF);
  }
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedCarId, "m_ReplicatedCarId", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedCarBaseMeshId, "m_ReplicatedCarBaseMeshId", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedSkin, "m_ReplicatedSkin", kOwnerFieldF);
  // The engine packs no vector fields, so the axes and velocities travel
  // whole; their ranges are checked where they are applied.
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedPos, "m_ReplicatedPos", kOwnerFieldF);
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedBaseX, "m_ReplicatedBaseX", kOwnerFieldF);
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedBaseY, "m_ReplicatedBaseY", kOwnerFieldF);
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedBaseZ, "m_ReplicatedBaseZ", kOwnerFieldF);
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedAngularVel, "m_ReplicatedAngularVel", kOwnerFieldF);
  f.Value<CRTTIFieldVec3>(&P::m_ReplicatedLinearVel, "m_ReplicatedLinearVel", kOwnerFieldF);
  f.Value<CRTTIFieldFloat>(&P::m_RepliInputFwd, "m_RepliInputFwd", kOwnerField).Compress<float>(5, -1.0f, 1.0f, 31);
  f.Value<CRTTIFieldFloat>(&P::m_RepliInputBwd, "m_RepliInputBwd", kOwnerField).Compress<float>(5, -1.0f, 1.0f, 31);
  f.Value<CRTTIFieldFloat>(&P::m_RepliInputTurn, "m_RepliInputTurn", kOwnerField)
      .Compress<float>(5, -1.0f, 1.0f, 31);
  f.Value<CRTTIFieldFloat>(&P::m_RepliInputGlide, "m_RepliInputGlide", kOwnerField)
      .Compress<float>(5, -1.0f, 1.0f, 31);
  f.Value<CRTTIFieldUChar>(&P::m_ReplicationForcer, "m_ReplicationForcer", kOwnerField);
  f.Value<CRTTIFieldBool>(&P::m_RepliReadyToRace, "m_RepliReadyToRace", kOwnerField)
      .Compress<bool>(4, false, true, 2);
  // The range 0 to 4 is the one CollectOwnerState clamps the gauge to before storing it; the two
  // must change together.
  f.Value<CRTTIFieldFloat>(&P::m_RepliNitroLevel, "m_RepliNitroLevel", kOwnerField).Compress<float>(5, 0.0f, 4.0f, 31);
  f.Value<CRTTIFieldChar>(&P::m_ReplPowerPoints, "m_ReplPowerPoints", kOwnerField);
  f.Value<CRTTIFieldBool>(&P::m_ReplicatedIsDead, "m_ReplicatedIsDead", kOwnerField)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldChar>(&P::m_ReplicatedCustomTournamentRunningState, "m_ReplicatedCustomTournamentRunningState",
                          kServerField);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedCustomTournamentPoints, "m_ReplicatedCustomTournamentPoints",
                         kServerFieldF);
  f.Value<CRTTIFieldBool>(&P::m_IsServer, "m_IsServer", kOwnerField).Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&P::m_WrittingStatsInProgress, "m_WrittingStatsInProgress", kOwnerField)
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldChar>(&P::m_ReplicatedLap, "m_ReplicatedLap", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplicatedLoopsToFinish, "m_ReplicatedLoopsToFinish", kServerFieldF);
  // Lap progress is a fraction of the lap. OnReplicateResolve clamps it to the same 0 to 1 on
  // arrival.
  f.Value<CRTTIFieldFloat>(&P::m_ReplicatedLocation, "m_ReplicatedLocation", kOwnerFieldF)
      .Compress<float>(5, 0.0f, 1.0f, 100000);
  f.Value<CRTTIFieldFloat>(&P::m_ReplEndRaceTime, "m_ReplEndRaceTime", kOwnerFieldF);
  f.Value<CRTTIFieldFloat>(&P::m_ReplicatedNitroCapacity, "m_ReplicatedNitroCapacity", kOwnerFieldF)
      .Compress<float>(5, 0.0f, 4.0f, 31);
  f.Value<CRTTIFieldInt>(&P::m_ReplMapID, "m_ReplMapID", kServerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_ReplTrackNum, "m_ReplTrackNum", kServerFieldF);
  f.Value<CRTTIFieldChar>(&P::m_PassedGates, "m_PassedGates", kOwnerFieldF);
  f.Value<CRTTIFieldInt>(&P::m_CurrentGate, "m_CurrentGate", kOwnerFieldF);
  f.Value<CRTTIFieldUChar>(&P::m_RepliTricksAndInAir, "m_RepliTricksAndInAir", kOwnerFieldF);
  // The flag carrier's time is the server's to keep.
  f.Value<CRTTIFieldFloat>(&P::m_FlagTime, "m_FlagTime", kServerField);
  s_RTTI.SetFlags(0x10);
}

// ---- setup ----

void NetPlayerKelvo::ClearSetupFields() {
  // A type of -1 means that no setup has been given, and it alone keeps OnReplicateResolve from
  // building a car.
  m_ReplSelectedCarType = -1;
  m_ReplicatedCarPart.fill(-1);
  m_ReplicatedCarId = m_ReplicatedCarBaseMeshId = m_ReplicatedSkin = -1;
}

// Only the sign of the index counts: 0 and 5 both take the current vehicle, while a negative value
// withdraws the choice.
void NetPlayerKelvo::SelectVehicle(int index) {
  if (!GetNetIsOwner()) return;
  if (index < 0) {
    SetVehicleSetup(nullptr);
    return;
  }
  // The lobby's choice is the player's current vehicle; a game without one
  // races the garage quad the record was made with.
  const CarInfo* current = KelvoGame::GetCurrentCarInfo();
  SetVehicleSetup(current ? current : GetCarInfo());
}

int NetPlayerKelvo::GetVehicleKind() const {
  return m_ReplSelectedCarType < 0 ? race_net::kNoVehicleKind : m_ReplSelectedCarType;
}

// Packs a vehicle into the replicated fields. It does nothing once a car exists, so the setup
// cannot drift away from the car already built. On a client the car follows later, through
// OnReplicateResolve, when the server reports its own as created; on the server it is built at
// once. A null vehicle clears the type only, which is enough to mark the setup as absent.
void NetPlayerKelvo::SetVehicleSetup(const CarInfo* vehicle) {
  if (!GetNetIsOwner() || GetCar()) return;
  m_ReplSelectedCarType = -1;
  if (!vehicle) return;
  const VehicleSetup& setup = vehicle->m_Setup;
  // The number of replicated entries is fixed, so entries past the vehicle's own part list are
  // sent as 0.
  for (size_t i = 0; i < kPartFields; ++i) {
    m_ReplicatedCarPart[i] = i < setup.parts.size() ? static_cast<int>(setup.PackPart(i)) : 0;
  }
  m_ReplicatedCarId = 0;
  if (const GarageDataManager* garage = GetGarageDataManager()) {
    // Finds the garage vehicle whose statistics match bit for bit, so that an index can travel
    // instead of the numbers. The search runs from the last vehicle down to index 1: with five
    // vehicles it tries 4, 3, 2, 1, and if 2 and 4 both match, 4 is sent. Index 0 is never
    // compared because it is already the answer when nothing matches. An empty garage ends the
    // loop at once.
    for (size_t i = garage->m_Vehicles.size(); i-- > 1;) {
      const VehicleStatistics& other = garage->m_Vehicles[i].statistics;
      if (std::memcmp(other.data(), setup.statistics.data(), sizeof(float) * other.size()) == 0) {
        m_ReplicatedCarId = static_cast<int>(i);
        break;
      }
    }
  }
  m_ReplicatedCarBaseMeshId = setup.baseMeshId;
  m_ReplicatedSkin = setup.paintJob;
  // The type is set last and turns the filled fields into a valid setup; CreateCar below reads
  // them straight away.
  m_ReplSelectedCarType = static_cast<int8_t>(EOffroadVehicleType_QUAD);
  if (OnServer()) CreateCar();
}

// Every index the owner sent is checked against the garage here, so a
// forged setup builds a valid quad or none.
void NetPlayerKelvo::FillCarInfoFromFields() {
  // m_CarInfo is used without a check, so GetCarInfo must have succeeded first, as it has in
  // CreateCar.
  VehicleSetup& setup = m_CarInfo->m_Setup;
  const GarageDataManager* garage = GetGarageDataManager();
  const size_t count = std::min<size_t>(setup.parts.size(), kPartFields);
  for (size_t i = 0; i < count; ++i) {
    setup.UnpackPart(static_cast<uint32_t>(m_ReplicatedCarPart[i]), i);
    const size_t parts = garage && i < garage->m_Slots.size() ? garage->m_Slots[i].parts.size() : 0;
    // An index outside the slot's list becomes 0: with four parts, 3 stays and 4 turns into 0.
    // Without a garage or a matching slot the list counts as empty, so every index ends as 0.
    if (setup.parts[i].partIndex < 0 || static_cast<size_t>(setup.parts[i].partIndex) >= parts) {
      setup.parts[i].partIndex = 0;
    }
  }
  // Without a garage the statistics, mesh and paint stay as the entry already had them.
  if (!garage) return;
  // An unknown vehicle keeps the entry's present statistics, whereas an unknown mesh or paint
  // below falls back to 0.
  if (m_ReplicatedCarId >= 0 && static_cast<size_t>(m_ReplicatedCarId) < garage->m_Vehicles.size()) {
    setup.statistics = garage->m_Vehicles[static_cast<size_t>(m_ReplicatedCarId)].statistics;
  }
  const bool meshKnown =
      m_ReplicatedCarBaseMeshId >= 0 && static_cast<size_t>(m_ReplicatedCarBaseMeshId) < garage->m_BaseMeshes.size();
  setup.baseMeshId = meshKnown ? m_ReplicatedCarBaseMeshId : 0;
  const bool paintKnown = m_ReplicatedSkin >= 0 && static_cast<size_t>(m_ReplicatedSkin) < garage->m_PaintJobs.size();
  setup.paintJob = paintKnown ? m_ReplicatedSkin : 0;
}

// ---- the car ----

RaceCarNet* NetPlayerKelvo::GetCar() const {
  // The engine can delete the car without telling this record. The ID is looked up on each call
  // and the stored pointer is only compared, never followed, so a deleted car is noticed without
  // touching its memory. All three members are then cleared together. Code that uses m_Car
  // directly relies on a GetCar call shortly before it.
  if (m_Car && engine::ObjectManager().FindObjectByID(m_CarId) != m_CarObject) {
    auto* self = const_cast<NetPlayerKelvo*>(this);
    self->m_Car = nullptr;
    self->m_CarObject = nullptr;
    self->m_CarId = 0;
  }
  return m_Car;
}

IRaceModeRacer* NetPlayerKelvo::GetRaceVehicle() const { return GetCar(); }

IGSObject* NetPlayerKelvo::GetRecordVehicle() const { return GetCar(); }

// Builds this machine's car from the replicated setup. With a car already there, no race mode or
// no vehicle entry it returns and leaves the creation status alone, so a later OnReplicateResolve
// can try again.
void NetPlayerKelvo::CreateCar() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (GetCar() || !mode || !GetCarInfo()) return;
  const GarageDataManager* garage = GetGarageDataManager();
  const int drivers = garage ? garage->GetDriverDefinitionCount() : 0;
  // The value -1 means the driver is not known yet. The owner takes its garage selection, or 0 if
  // that driver is not available; a client holding someone else's player has to ask the server.
  if (m_DriverIndex == -1) {
    if (GetNetIsOwner()) {
      const int selected = garage ? garage->GetSelectedDriver() : 0;
      const DriverDefinition* driver = garage ? garage->GetDriverDefinition(selected) : nullptr;
      m_DriverIndex = driver && driver->IsAvailable() ? selected : 0;
    } else if (OnServer()) {
      // Nobody tells the server another machine's rider; it races the
      // first one, and answers the clients' inquiries with it.
      m_DriverIndex = 0;
    } else {
      SendInquiryRepeatedly();
    }
  }
  FillCarInfoFromFields();
  // The car does not wait for the inquiry. While the driver is unknown -1 is passed on, and
  // OnDriverIndex sets the driver on the finished car later.
  const int driver = m_DriverIndex >= 0 && m_DriverIndex < drivers ? m_DriverIndex : -1;
  IRaceModeRacer* racer = mode->CreateRacer(m_CarInfo, driver, false, this, -1);
  IGSObject* object = racer ? racer->GetRacerObject() : nullptr;
  // Only a RaceCarNet can take part here. Any other object the mode returns is deleted below, so
  // that it does not stay behind without an owner.
  m_Car = dynamic_cast<RaceCarNet*>(object);
  m_CarObject = m_Car ? object : nullptr;
  m_CarId = m_Car ? m_Car->GetID() : 0;
  if (object && !m_Car) engine::ObjectManager().DeleteObject(object);
  // Clients wait for this status before building their copies, so only the server writes it.
  if (OnServer()) m_CarCreationStatus = m_Car ? kCarCreated : kCarFailed;
  if (m_Car) PlaceNewCar(mode);
}

// The order matters: the car joins the mode first, then gets its spawner, and only then is placed
// at it and told so.
void NetPlayerKelvo::PlaceNewCar(GameModeKelvo* mode) {
  mode->AddRacer(m_Car);
  if (GetNetIsOwner()) mode->SetLocalRacer(m_Car);
  mode->AssignSpawnerByIndex(m_Car, m_AssignedSpawnerId);
  mode->PlaceRacerAtSpawner(m_Car);
  m_Car->OnPlaced();
}

// In a network game the first vehicle of the garage list is copied into the current vehicle before
// the setup is packed; packing first would send the old one. If the base class refuses the
// respawn, nothing changes.
bool NetPlayerKelvo::TryRespawn() {
  if (!NetPlayer::TryRespawn()) return false;
  CarInfo* current = KelvoGame::GetCurrentCarInfo();
  if (GarageDataManager* garage = GetGarageDataManager(); garage && current && engine::Network().IsNetGame()) {
    garage->FixSelection(true);
    const std::vector<int> list = garage->GetVehicleList(true);
    if (!list.empty() && list.front() >= 0 && static_cast<size_t>(list.front()) < garage->m_Vehicles.size()) {
      current->m_Setup = garage->m_Vehicles[static_cast<size_t>(list.front())];
    }
  }
  SetVehicleSetup(current ? current : GetCarInfo());
  return true;
}

// ---- driver inquiry ----

void NetPlayerKelvo::SendInquiryRepeatedly() {
  // A known driver ends the repetition. Until then each call sets the next one, so a lost inquiry
  // or a server that has no answer yet only costs another period.
  if (m_DriverIndex != -1) {
    DisableCallMethod(&g_SendInquiryRepeatedly);
    return;
  }
  if (OnClient() && engine::Network().MessageNew(this, kMsgDriverInquiry)) engine::Network().SendToServer();
  // CreateCar calls this directly as well as the timer, so the pending call is disabled before the
  // next is set and only one chain keeps running.
  DisableCallMethod(&g_SendInquiryRepeatedly);
  CallMethodIn(&g_SendInquiryRepeatedly, kInquiryPeriod);
}

// The answer goes to all clients, so one inquiry can serve several of them; those that already
// know the driver ignore it. While the server has no driver itself it stays silent and the client
// asks again.
void NetPlayerKelvo::OnDriverInquiry() {
  CNetSession& net = engine::Network();
  if (!net.EndMessageRead() || !OnServer() || m_DriverIndex == -1) return;
  if (!net.MessageNew(this, kMsgDriverIndex)) return;
  Out().WriteInt32(m_DriverIndex);
  net.SendToAll();
}

// EndMessageRead stands first in the test so that the read is closed whatever the other conditions
// say. Only the server's word counts, and only the first answer is taken.
void NetPlayerKelvo::OnDriverIndex() {
  CNetSession& net = engine::Network();
  int32_t index = -1;
  In().ReadInt32(index);
  if (!net.EndMessageRead() || !OnClient() || net.GetMessageSender() != net::kServerOwnerID) return;
  if (m_DriverIndex != -1) return;
  const GarageDataManager* garage = GetGarageDataManager();
  const int drivers = garage ? garage->GetDriverDefinitionCount() : 0;
  // An index out of range becomes 0 rather than -1, because -1 would mean unknown: with eight
  // drivers, 7 is kept and 8 becomes 0.
  m_DriverIndex = index >= 0 && index < drivers ? index : 0;
  DisableCallMethod(&g_SendInquiryRepeatedly);
  // The car may have been built before the answer came, without a driver, so the driver is set on
  // it now.
  if (GameModeKelvo* mode = CurrentRaceMode(); mode && GetCar()) mode->SetRacerDriver(m_DriverIndex, m_Car);
}

// ---- the owner's race events ----

void NetPlayerKelvo::SendRespawn(float delay, float distance, const vec3& up, const vec3& forward,
                                 const vec3& position) {
  if (!GetNetIsOwner() || !engine::Network().MessageNew(this, kMsgRespawn)) return;
  // OnRespawn reads these values in this order and writes them again for the relay; a change here
  // must be made in both places there.
  Out().WriteFloat(delay);
  Out().WriteFloat(distance);
  WriteVec(up);
  WriteVec(forward);
  WriteVec(position);
  SendToOthers();
}

void NetPlayerKelvo::SendCrash(bool dead) {
  if (!GetNetIsOwner() || !engine::Network().MessageNew(this, kMsgCrash)) return;
  Out().WriteBool(dead);
  SendToOthers();
}

// On the way to the server this is only a claim: OnEndRaceTime there replaces it with the server's
// own time.
void NetPlayerKelvo::SendEndRaceTime(float time) {
  if (!GetNetIsOwner() || !engine::Network().MessageNew(this, kMsgEndRaceTime)) return;
  Out().WriteFloat(time);
  SendToOthers();
}

// From the owner's machine the server hears it; the server tells everyone
// but the owner.
void NetPlayerKelvo::SendToOthers() {
  // Sends the message just opened and filled. On the server it serves both the events of its own
  // player and the relay of another owner's, and skips the owner in either case.
  CNetSession& net = engine::Network();
  if (OnServer()) {
    net.SendToAllBut(GetNetOwnerID());
  } else {
    net.SendToServer();
  }
}

// The owner never takes its own events back; the server takes them only
// from the owner's connection, a client only from the server.
bool NetPlayerKelvo::AcceptOwnerEvent() {
  CNetSession& net = engine::Network();
  if (GetNetIsOwner()) return false;
  if (OnServer()) return net.IsMessageFromOwnerOf(this);
  return net.GetMessageSender() == net::kServerOwnerID;
}

void NetPlayerKelvo::OnCrash() {
  CNetSession& net = engine::Network();
  bool dead = false;
  In().ReadBool(dead);
  if (!net.EndMessageRead() || !AcceptOwnerEvent()) return;
  if (GetCar()) {
    m_Car->Wreck(dead);
    m_Car->m_HasReplicatedState = false;
  }
  // The relay does not depend on the server having a car for this player; the other machines may
  // have one.
  if (OnServer() && net.MessageNew(this, kMsgCrash)) {
    Out().WriteBool(dead);
    SendToOthers();
  }
}

void NetPlayerKelvo::OnRespawn() {
  CNetSession& net = engine::Network();
  float delay = 0.0f, distance = 0.0f;
  vec3 up, forward, position;
  // A value that fails stops the chain and the whole message is dropped, since half a respawn
  // would put the car in a wrong place. The read is still closed, because EndMessageRead is tested
  // first.
  const bool read = In().ReadFloat(delay) && In().ReadFloat(distance) && ReadVec(up) && ReadVec(forward) &&
                    ReadVec(position);
  if (!net.EndMessageRead() || !read || !AcceptOwnerEvent()) return;
  GameModeKelvo* mode = CurrentRaceMode();
  if (GetCar() && mode) {
    // Only the viewed car is put back here; any other copy follows its
    // owner's positions.
    if (mode->IsViewedRacer(m_Car)) m_Car->RespawnAt(delay, distance, up, forward, position);
    // The respawn is counted for every copy, including those that are not moved here.
    mode->CountRacerRespawn(m_Car);
  }
  if (OnServer() && net.MessageNew(this, kMsgRespawn)) {
    Out().WriteFloat(delay);
    Out().WriteFloat(distance);
    WriteVec(up);
    WriteVec(forward);
    WriteVec(position);
    SendToOthers();
  }
}

// Handles the finish time in three roles. The server checks that the racer is through, puts its
// own time in place of the claim and passes that on. Other clients take the server's time. The
// owner takes it only as a correction.
void NetPlayerKelvo::OnEndRaceTime() {
  CNetSession& net = engine::Network();
  float time = 0.0f;
  In().ReadFloat(time);
  if (!net.EndMessageRead() || !std::isfinite(time) || time < 0.0f) return;
  // The owner hears of its own finish only when the server's time is not
  // the one it sent, so that its table shows the server's time too.
  const bool correction = GetNetIsOwner() && OnClient() && net.GetMessageSender() == net::kServerOwnerID;
  // AcceptOwnerEvent turns the owner away in every case, so the correction needs this way around
  // it.
  if (!correction && !AcceptOwnerEvent()) return;
  // Passing this check also proves that the car is alive, which ServerFinishTime depends on.
  if (OnServer() && !HasCrossedTheLineHere()) {
    CrashLog("[NetPlayerKelvo] owner %d sent a finish time before its racer finished here: ignored\n",
             GetNetOwnerID());
    return;
  }
  const float claimed = time;
  if (OnServer()) {
    // The owner only tells that it finished; when is what this machine saw.
    time = ServerFinishTime();
    // The tolerance decides only whether the difference is logged; the server's time is used
    // either way.
    if (std::fabs(time - claimed) > kFinishTimeTolerance) {
      CrashLog("[NetPlayerKelvo] owner %d sent the finish time %.3f s, the server saw %.3f s: ignored\n",
               GetNetOwnerID(), static_cast<double>(claimed), static_cast<double>(time));
    }
  }
  if (GetCar()) m_Car->SetFinishTimeLocal(time);
  if (!OnServer()) {
    // The server's word may come after this machine's race came to its end:
    // the standings kept of it take the server's time.
    const GameModeKelvo* mode = CurrentRaceMode();
    if (mode && mode->IsRaceFinished()) race_results::KeepFinishedRace(*mode);
    return;
  }
  if (net.MessageNew(this, kMsgEndRaceTime)) {
    Out().WriteFloat(time);
    SendToOthers();
  }
  // The comparison is exact, without the tolerance. If the owner claims 61.25 and the server has
  // 61.5, the others get 61.5 from the message above and the owner gets 61.5 from this one; with
  // equal times the owner hears nothing.
  if (time != claimed && net.MessageNew(this, kMsgEndRaceTime)) {
    Out().WriteFloat(time);
    net.SendToClient(GetNetOwnerID());
  }
}

// The finish time the server's own race gave the racer; a racer the server
// counted through the line but has not finished yet finishes now.
float NetPlayerKelvo::ServerFinishTime() {
  // m_Car is used unchecked, so this may be called only after HasCrossedTheLineHere has returned
  // true.
  if (m_Car->HasFinishTime()) return m_Car->GetFinishTime();
  GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetRaceTime() : 0.0f;
}

// The server counts every racer's laps itself: its own count, never the
// owner's word, says whether the racer is through the finish.
bool NetPlayerKelvo::HasCrossedTheLineHere() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!GetCar() || !mode) return false;
  // A car that has finished counts even when the race is no longer running, so this test comes
  // before the one for racing.
  if (m_Car->HasFinished()) return true;
  if (!mode->IsRacing()) return false;
  if (mode->GetGameModeType() == race_mode::kModeFreeRace) return false;
  // Covers a claim that arrives after the last lap is counted but before the car is marked
  // finished: with three loops, a count of 2 is refused and 3 is accepted.
  return mode->GetRacerLapCount(m_Car) >= mode->GetLoopsToFinish();
}

// Each handler below closes the read itself with EndMessageRead; a new one has to do the same.
void NetPlayerKelvo::OnMessage() {
  switch (engine::Network().GetMessageType()) {
    case kMsgCrash: return OnCrash();
    case kMsgRespawn: return OnRespawn();
    case kMsgEndRaceTime: return OnEndRaceTime();
    case kMsgDriverIndex: return OnDriverIndex();
    case kMsgDriverInquiry: return OnDriverInquiry();
    default: NetPlayer::OnMessage();
  }
}

// ---- lifecycle ----

void NetPlayerKelvo::OnCreate() {
  NetPlayer::OnCreate();
  RegisterFrameHandler(0x2000000);
  // Each machine first enters its own role here. The field belongs to the owner, so on the other
  // copies the owner's value replaces it.
  m_IsServer = OnServer();
}

// Made at first need rather than while the network creates the player, so
// that the entry never stands in the player's place as the object created.
CarInfo* NetPlayerKelvo::GetCarInfo() {
  CObjectManager& objects = engine::ObjectManager();
  // As with the car, the entry is trusted only while its ID still leads to the same object;
  // otherwise a new one is made. The result is null if the class is not registered or creates
  // another type, so callers must test it.
  if (m_CarInfo && objects.FindObjectByID(m_CarInfoId) == m_CarInfoObject) return m_CarInfo;
  m_CarInfo = nullptr;
  m_CarInfoObject = nullptr;
  IGSObject* object = nullptr;
  if (CRTTI* record = FindGameClass("CarInfo")) object = objects.CreateObject(record, nullptr);
  m_CarInfo = dynamic_cast<CarInfo*>(object);
  if (object && !m_CarInfo) objects.DeleteObject(object);
  m_CarInfoObject = m_CarInfo ? object : nullptr;
  m_CarInfoId = m_CarInfo ? m_CarInfo->GetID() : 0;
  return m_CarInfo;
}

void NetPlayerKelvo::OnDestroy() {
  NetPlayer::OnDestroy();
  // The engine may have taken the entry first, as it empties itself; only
  // the engine part it was made as is compared, never the deleted entry.
  CObjectManager& objects = engine::ObjectManager();
  if (m_CarInfoObject && objects.FindObjectByID(m_CarInfoId) == m_CarInfoObject) {
    objects.DeleteObject(m_CarInfoObject);
  }
  m_CarInfo = nullptr;
  m_CarInfoObject = nullptr;
  m_CarInfoId = 0;
}

// Puts the record into its starting state for a new holder. This also wipes the car status, loop
// count and time-out flag, which OnReplicateResolve puts back on a client when they arrived
// together with the acquisition.
void NetPlayerKelvo::OnAcquired() {
  NetPlayer::OnAcquired();
  m_bEndTimeLocked = false;
  m_Car = nullptr;
  m_CarObject = nullptr;
  m_CarId = 0;
  m_CarCreationStatus = kCarNotTried;
  m_ReplicatedLoopsToFinish = 3;
  m_RanOutOfTime = false;
  ClearSetupFields();
  m_NetPlayerReadyState = 0;
}

// The car leaves the race mode and loses its link to this player before the pointers are cleared;
// afterwards nothing here could reach it to do so. The car object itself is not deleted here.
void NetPlayerKelvo::Reset() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (GetCar()) {
    if (mode && mode->HasRacer(m_Car)) mode->RemoveRacer(m_Car);
    m_Car->SetNetPlayer(nullptr);
  }
  m_bEndTimeLocked = false;
  m_Car = nullptr;
  m_CarObject = nullptr;
  m_CarId = 0;
  m_CarCreationStatus = kCarFailed;
  ClearSetupFields();
  m_ReplicatedBestTimeOnMap = m_ReplicatedRank = -1;
  m_WrittingStatsInProgress = false;
  // Makes the driver unknown again, so the next car chooses or asks for one afresh.
  m_DriverIndex = -1;
  m_bRemoteSetUp = false;
  NetPlayer::Reset();
  m_NetPlayerReadyState = 0;
}

// ---- replication ----

void NetPlayerKelvo::CollectOwnerState() {
  // Needs a live car, which OnReplicatePrepare has checked. The transform is split into three axis
  // rows and the position row, and ApplyRemoteState puts them back by the same row numbers.
  RaceCarNetState state;
  m_Car->CollectReplicatedState(state);
  m_ReplicatedBaseX = state.transform.GetRow(0);
  m_ReplicatedBaseY = state.transform.GetRow(1);
  m_ReplicatedBaseZ = state.transform.GetRow(2);
  m_ReplicatedPos = state.transform.GetRow(3);
  m_ReplicatedLinearVel = state.linearVelocity;
  m_ReplicatedAngularVel = state.angularVelocity;
  m_RepliInputFwd = state.throttle;
  m_RepliInputBwd = state.brake;
  m_RepliInputTurn = state.steering;
  m_RepliInputGlide = state.pressure;
  m_RepliInputNitro = state.nitro != 0;
  // The car's own gauge, not its getters: in a network race those read this
  // record back, and the owner's boost would never leave the record's start.
  m_RepliNitroLevel = std::clamp(m_Car->m_Nitro, 0.0f, 4.0f);
  m_ReplicatedNitroCapacity = std::clamp(m_Car->m_NitroCapacity, 0.0f, 4.0f);
  // The field is a signed byte, so the level is clamped before the cast: 200 is sent as 127, where
  // a bare cast would give -56.
  m_ReplPowerPoints = static_cast<int8_t>(std::clamp(m_Car->m_PowerPlayLevel, 0, 127));
  m_ReplicatedIsDead = m_Car->IsDead();
  // While the end time is locked the value already in the field goes on being sent, whatever the
  // car reports.
  if (!m_bEndTimeLocked) m_ReplEndRaceTime = m_Car->GetFinishTime();
  IRaceModeController* laps = m_Car->GetController();
  m_ReplicatedLap = static_cast<int8_t>(laps ? laps->GetLapCount() : 0);
  m_ReplicatedLocation = laps ? laps->GetLapProgress() : 0.0f;
}

void NetPlayerKelvo::OnReplicatePrepare() {
  NetPlayer::OnReplicatePrepare();
  // The ready flag follows the car's physics flag, and motion is collected only while it is set.
  // Copies use the same flag to decide whether the motion fields count.
  if (GetNetIsOwner() && GetCar()) {
    m_RepliReadyToRace = m_Car->m_ReplicatePhysics;
    if (m_RepliReadyToRace) CollectOwnerState();
  }
  // The lobby's ready state, as every machine's list shows it.
  if (GetNetIsOwner()) {
    // Being a spectator wins over being ready: a spectator gives 2 even with the ready flag set, a
    // ready racer 1 and anyone else 0.
    m_NetPlayerReadyState = m_nState == race_net::kStateSpectator ? 2 : m_RepliReadyToRace ? 1 : 0;
  }
  if (OnServer()) {
    if (GameModeKelvo* mode = CurrentRaceMode()) m_ReplicatedLoopsToFinish = mode->GetLoopsToFinish();
  }
}

// What the owner sent is bounded before a copy shows it.
void NetPlayerKelvo::ApplyRemoteState() {
  // The flag is passed on before the early return, so a copy also learns that its owner has
  // stopped being ready.
  m_Car->m_ReplicatePhysics = m_RepliReadyToRace;
  if (!m_RepliReadyToRace) return;
  RaceCarNetState state;
  // Identity supplies whatever the four three-component rows do not set.
  state.transform.SetIdentity();
  state.transform.SetRow(0, m_ReplicatedBaseX);
  state.transform.SetRow(1, m_ReplicatedBaseY);
  state.transform.SetRow(2, m_ReplicatedBaseZ);
  state.transform.SetRow(3, m_ReplicatedPos);
  state.linearVelocity = m_ReplicatedLinearVel;
  state.angularVelocity = m_ReplicatedAngularVel;
  state.throttle = m_RepliInputFwd;
  state.brake = m_RepliInputBwd;
  state.steering = m_RepliInputTurn;
  state.pressure = m_RepliInputGlide;
  state.nitro = m_RepliInputNitro ? 1 : 0;
  // The car may refuse the state. The player counts as set up remotely only after one has been
  // accepted, and stays so until Reset.
  if (!m_Car->ApplyReplicatedState(state)) return;
  m_bRemoteSetUp = true;
}

void NetPlayerKelvo::OnReplicateResolve() {
  // The server's values that announce an acquisition also say whether the
  // car exists: a client joining after the car was built hears both at once
  // and never again, so acquiring must not wipe what came with it.
  const int acquired = GetAcquisition();
  // These copies must be taken before the base class runs, because OnAcquired overwrites the
  // fields.
  const int8_t carStatus = m_CarCreationStatus;
  const int loops = m_ReplicatedLoopsToFinish;
  const bool ranOut = m_RanOutOfTime;
  NetPlayer::OnReplicateResolve();
  if (OnClient() && GetAcquisition() != acquired && GetAcquisition() != 0) {
    m_CarCreationStatus = carStatus;
    m_ReplicatedLoopsToFinish = loops;
    m_RanOutOfTime = ranOut;
  }
  GameModeKelvo* mode = CurrentRaceMode();
  const bool owner = GetNetIsOwner();
  if (!owner) {
    // The lap is held between 0 and the loop count, and never above what a signed byte can carry:
    // with three loops a received 7 becomes 3, and a negative loop count leaves only 0.
    const int laps = std::max(m_ReplicatedLoopsToFinish, 0);
    m_ReplicatedLap = static_cast<int8_t>(std::clamp<int>(m_ReplicatedLap, 0, std::min(laps, 127)));
    // The finite test has to come before the clamp, since std::clamp returns a NaN unchanged.
    if (!std::isfinite(m_ReplicatedLocation)) m_ReplicatedLocation = 0.0f;
    m_ReplicatedLocation = std::clamp(m_ReplicatedLocation, 0.0f, 1.0f);
    if (!std::isfinite(m_ReplEndRaceTime)) m_ReplEndRaceTime = 0.0f;
    m_ReplPowerPoints = std::max<int8_t>(m_ReplPowerPoints, 0);
  }
  // A car is built only for a racer whose setup has arrived. The server needs nothing more, while
  // a client, the owner's included, waits until the server reports success. GetCar also refreshes
  // m_Car here, which the test after this block relies on.
  if (!GetCar() && m_nState != race_net::kStateSpectator &&
      (OnServer() || m_CarCreationStatus == kCarCreated) && m_ReplSelectedCarType != -1) {
    CreateCar();
    if (mode) mode->RebuildPlayerNameLabels();
  }
  if (m_Car && !owner) ApplyRemoteState();
  FollowLobbyCountdown();
  // A count of 0 or less is not taken over, so the client's mode keeps the loops it has.
  if (OnClient() && mode && m_ReplicatedLoopsToFinish > 0) mode->m_LoopsToFinish = m_ReplicatedLoopsToFinish;
}

// ---- lobby countdown ----

int NetPlayerKelvo::CountdownNumber(float value) { return 1 - static_cast<int>(value - kCountdownEnd); }

// The server starts the clock from zero and publishes it. A client arrives here from
// FollowLobbyCountdown with the server's time already stored, so one that joins late starts at the
// right number.
void NetPlayerKelvo::StartLobbyCountdown() {
  m_bLobbyCountdownRunning = true;
  m_bCountdownRanOut = false;
  if (OnServer()) {
    repl_IsLobbyCountdown = true;
    repl_LobbyCountdown = m_LobbyCountdownTime = 0.0f;
  }
  m_ShownCountdown = CountdownNumber(m_LobbyCountdownTime);
  if (MenuNetPrepareRace* lobby = OwnLobby()) lobby->StartCountdownDisplay(m_ShownCountdown);
}

// The lobby shows the countdown of this machine's own player only.
MenuNetPrepareRace* NetPlayerKelvo::OwnLobby() const {
  if (session::GetLocalPlayer() != this) return nullptr;
  return FindShownPrepareRace();
}

// Clearing the replicated flag on the server is what stops the clients, through
// FollowLobbyCountdown.
void NetPlayerKelvo::StopLobbyCountdown() {
  m_bLobbyCountdownRunning = false;
  if (OnServer()) {
    repl_IsLobbyCountdown = false;
    repl_LobbyCountdown = 0.0f;
  }
  m_ShownCountdown = 0;
  if (MenuNetPrepareRace* lobby = OwnLobby()) lobby->StopCountdownDisplay();
}

void NetPlayerKelvo::FollowLobbyCountdown() {
  if (OnServer()) return;
  // The time is taken before the start is checked, because StartLobbyCountdown works out its first
  // number from it. A value that is not finite leaves the last good time in place.
  if (std::isfinite(repl_LobbyCountdown)) m_LobbyCountdownTime = repl_LobbyCountdown;
  if (repl_IsLobbyCountdown && !m_bLobbyCountdownRunning) StartLobbyCountdown();
  if (!repl_IsLobbyCountdown && m_bLobbyCountdownRunning) StopLobbyCountdown();
}

void NetPlayerKelvo::UpdateLobbyCountdown(GameModeKelvo* mode) {
  // Only the server advances the clock; clients show the time they last received.
  if (OnServer()) {
    m_LobbyCountdownTime += static_cast<float>(GetTimeDelta());
    repl_LobbyCountdown = m_LobbyCountdownTime;
  }
  MenuNetPrepareRace* lobby = OwnLobby();
  if (m_LobbyCountdownTime < kCountdownEnd) {
    // The number is 1 minus the truncated difference to the end. If the end were 5 seconds, 0.5
    // would give 1 - (-4) = 5 and 4.2 would give 1 - 0 = 1, so the last second shows 1 and never
    // 0.
    m_ShownCountdown = CountdownNumber(m_LobbyCountdownTime);
    if (lobby) lobby->SetCountdownTexts(m_ShownCountdown);
    return;
  }
  m_ShownCountdown = 0;
  if (lobby) lobby->StopCountdownDisplay();
  m_bCountdownRanOut = true;
  if (mode) mode->NotifyOnPreparingEnd();
}

void NetPlayerKelvo::OnPostUpdate() {
  NetPlayer::OnPostUpdate();
  // Changes on every update, so this replicated field never stands still; as an unsigned byte it
  // goes from 255 back to 0.
  ++m_ReplicationForcer;
  if (m_bLobbyCountdownRunning) UpdateLobbyCountdown(CurrentRaceMode());
}
