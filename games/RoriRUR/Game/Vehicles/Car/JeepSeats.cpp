// The jeep's two seats, who gets in and out of them and how, the trigger use
// a pawn makes of the jeep, and the driver's camera.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCamera.h"

namespace {

// MakeSeat gives this reach to its seats, and FindSeatFor wants a pawn strictly inside it: 299
// units from the entry point will do, 300 will not.
constexpr float kSeatEntryRadius = 300.0f;
// Cleared when a pawn gets in and set when it gets out, so both places must use the same mask.
constexpr uint32_t kOccupantControlFlags = 0xB8000u;
constexpr uint32_t kOccupantTraceFlag = 1u;
constexpr uint32_t kExitSearchClearedFlag = 32u;
constexpr float kExitSideMargin = 150.0f;
constexpr float kExitDrop = 300.0f;
constexpr int kDriverCamera = 4;
constexpr int kDriverCameraView = 6;

}  // namespace

// Returns null when the model has no such element. AddSeat ignores null, so the result can be
// passed on unchecked.
SeatInfo* Jeep::MakeSeat(const char* element, int role, int side) {
  auto* seat = new SeatInfo;
  seat->m_Owner = this;
  seat->m_iSeatElement = GetElementID(element);
  seat->m_iRole = role;
  seat->m_iSide = side;
  seat->m_fBeginPosRadius = kSeatEntryRadius;
  if (seat->m_iSeatElement != -1) return seat;
  delete seat;
  return nullptr;
}

// The jeep owns a seat once it is listed: DeleteSeats and Load delete what they find in m_Seats.
void Jeep::AddSeat(SeatInfo* seat) {
  if (seat) m_Seats.push_back(seat);
}

// Pawns stand up first, then the seats are deleted, then the list is emptied, so no pointer to a
// deleted seat stays behind and a second call returns at once.
void Jeep::DeleteSeats() {
  if (m_Seats.empty()) return;
  // A pawn still seated keeps no reference to a seat that goes. Only the
  // pawns the object manager still holds are asked: an occupant the level
  // removed first is never read.
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    auto* pawn = dynamic_cast<Pawn*>(object);
    auto* seat = pawn ? dynamic_cast<SeatInfo*>(pawn->GetSeat()) : nullptr;
    if (seat && std::find(m_Seats.begin(), m_Seats.end(), seat) != m_Seats.end()) pawn->StandUp();
  }
  for (SeatInfo* seat : m_Seats) delete seat;
  m_Seats.clear();
}

// A seat is free when it has neither an occupant nor a reserver, so one that a pawn is still
// walking to counts as taken. The first match in list order wins.
SeatInfo* Jeep::FindFreeSeat(int role) const {
  for (SeatInfo* seat : m_Seats) {
    if ((role == kAnyRole || seat->GetRole() == role) && !seat->IsOccupied() && !seat->GetReserver()) return seat;
  }
  return nullptr;
}

void Jeep::GetSeats(std::vector<SeatInfo*>& out) const { out.assign(m_Seats.begin(), m_Seats.end()); }

// The pawn must not be null: an unreserved seat has a null reserver and would match.
SeatInfo* Jeep::FindSeatReservedBy(const Pawn* pawn) const {
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetReserver() == pawn) return seat;
  }
  return nullptr;
}

// The engine starts for the driver's seat alone; a passenger getting in does not change it.
void Jeep::OnOccupantGotIn(SeatInfo* seat, Pawn* pawn) {
  if (seat && seat->GetRole() == kRoleDriver) SetEngineStopped(false);
  if (pawn) pawn->ClearFlag(kOccupantControlFlags);
}

void Jeep::OnOccupantGotOut(SeatInfo* seat, Pawn* pawn) {
  if (seat && seat->GetRole() == kRoleDriver) {
    // The driver is forgotten here, so code that still needs m_Driver has to run before this call.
    m_Driver = nullptr;
    SetEngineStopped(true);
  }
  if (pawn) pawn->SetFlag(kOccupantControlFlags);
}

// Sitting counts here but a reservation does not; GetSeatOf accepts either.
bool Jeep::IsOccupant(const IGSObject* object) const {
  if (!object) return false;
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetOccupant() && static_cast<const IGSObject*>(seat->GetOccupant()) == object) return true;
  }
  return false;
}

// A seat that is reserved but not yet taken still counts as empty, and a jeep without seats is
// empty too.
bool Jeep::IsEmpty() const {
  for (SeatInfo* seat : m_Seats) {
    if (seat->IsOccupied()) return false;
  }
  return true;
}

// This and SetOccupantControlFlag each act on whoever is seated at the time of the call, so a pawn
// that leaves between the two does not get the flag back.
void Jeep::ClearOccupantControlFlag() {
  for (SeatInfo* seat : m_Seats) {
    if (Pawn* occupant = SeatedOccupant(seat)) occupant->ClearFlag(kOccupantTraceFlag);
  }
}

void Jeep::SetOccupantControlFlag() {
  for (SeatInfo* seat : m_Seats) {
    if (Pawn* occupant = SeatedOccupant(seat)) occupant->SetFlag(kOccupantTraceFlag);
  }
}

int Jeep::CountFreeSeats() const {
  int free = 0;
  for (SeatInfo* seat : m_Seats) free += !seat->IsOccupied() && !seat->GetReserver();
  return free;
}

void Jeep::CollectFreeSeats(std::vector<SeatInfo*>& out) const {
  out.clear();
  if (CountFreeSeats() == 0) return;
  for (SeatInfo* seat : m_Seats) {
    if (!seat->IsOccupied() && !seat->GetReserver()) out.push_back(seat);
  }
}

// The dead keep their seats, so this can be 0 while IsEmpty is false.
int Jeep::CountLivingOccupants() const {
  int living = 0;
  for (SeatInfo* seat : m_Seats) living += seat->GetOccupant() && !seat->GetOccupant()->IsDead();
  return living;
}

// The pawn's own reserved seat comes first if it is within reach, then the first free seat within
// reach. A reserved seat too far away is not found by the second search either, because a
// reservation makes it not free.
SeatInfo* Jeep::FindSeatFor(IGSObject* object) const {
  auto* pawn = dynamic_cast<Pawn*>(object);
  if (!pawn) return nullptr;
  const vec3 at = pawn->GetWorldPosition();
  auto near = [&at](const SeatInfo* seat) { return seat->GetBeginPosRadius() > (at - seat->GetEnterPosition()).Length(); };
  if (SeatInfo* reserved = FindSeatReservedBy(pawn); reserved && near(reserved)) return reserved;
  std::vector<SeatInfo*> free;
  CollectFreeSeats(free);
  for (SeatInfo* seat : free) {
    if (near(seat)) return seat;
  }
  return nullptr;
}

// This asks the seats and not m_Driver, so it also finds a pawn in the driver's seat that m_Driver
// does not name.
Pawn* Jeep::FirstDriverSeatOccupant() const {
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetRole() == kRoleDriver && seat->GetOccupant()) return seat->GetOccupant();
  }
  return nullptr;
}

bool Jeep::HasEnemyOccupant(IGSObject* actor) const {
  auto* brimel = dynamic_cast<BrimelActor*>(actor);
  // Whatever is not a BrimelActor, null included, counts as facing an enemy, so callers that ask
  // before letting someone in refuse it.
  if (!brimel) return true;
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetOccupant() && AreConflictEnemies(seat->GetOccupant(), brimel)) return true;
  }
  return false;
}

// ---- getting out ----

bool Jeep::TryExitPosition(SeatInfo* seat, const vec3& candidate, vec3* out) {
  ILevel* level = GetLevel();
  if (!out || !seat || !seat->GetOccupant() || !level || !level->HasTerrain()) return false;
  // The occupant's way out, traced over the level past the jeep itself: the
  // move as far as it gets, then the drop from there to the ground.
  const vec3 from = seat->GetSeatPosition();
  vec3 d = candidate - from;
  // The way out is tested level with the seat, so the candidate's own height plays no part.
  d.y = 0.0f;
  const uint32_t flags = kTraceControlObjects | kTraceStatic;
  vec3 reached = from + d;
  // The trace shortens reached to the first thing hit. Its return value is not needed, because the
  // distance covered is compared below.
  level->Raytrace(0, nullptr, from, reached, flags, this, 0, 0);
  const vec3 m = reached - from;
  // At least 80 percent of the way must be clear: for a move of 200 units, being stopped at 150
  // fails, as 160 are needed.
  if (0.8f * d.Length() > m.Length()) return false;
  vec3 ground = reached - vec3(0.0f, kExitDrop, 0.0f);
  // A place over nothing within the drop is no place to step out to.
  if (!level->Raytrace(0, nullptr, reached, ground, flags, this, 0, 0)) return false;
  *out = ground;
  return true;
}

// Gives a position whenever both arguments are set. It tries the entry point, then both sides of
// the jeep, then both ends, and at last falls back to a place above it. An empty seat gives its
// entry point untested, since there is nobody to trace a way out for.
bool Jeep::FindExitPosition(SeatInfo* seat, vec3* out) {
  if (!out || !seat) return false;
  if (!seat->GetOccupant()) {
    *out = seat->GetEnterPosition();
    return true;
  }
  // The flags are changed for the search and put back at the end, so a return added in between
  // would leave the jeep with the flag cleared.
  const uint32_t flags = GetFlags();
  ClearFlag(kExitSearchClearedFlag);
  bool found = TryExitPosition(seat, seat->GetEnterPosition(), out);
  if (!found) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    const float midZ = (lo.z + hi.z) * 0.5f;
    const float midX = (lo.x - kExitSideMargin + hi.x + kExitSideMargin) * 0.5f;
    // The places lie 150 units outside the mesh box: with lo.x at -100 the first is at x = -250.
    // They are in the jeep's own space and turn with it.
    const vec3 candidates[] = {vec3(lo.x - kExitSideMargin, lo.y, midZ), vec3(hi.x + kExitSideMargin, hi.y, midZ),
                               vec3(midX, lo.y, lo.z - kExitSideMargin), vec3(midX, hi.y, hi.z + kExitSideMargin)};
    const float height = seat->GetSeatPosition().y;
    for (const vec3& local : candidates) {
      vec3 world = PointLocalToWorld(local);
      world.y = height;
      if ((found = TryExitPosition(seat, world, out))) break;
    }
  }
  if (!found) {
    vec3 lo, hi;
    // With no way out on any side, the pawn goes above the jeep: a mesh 150 units high gives a
    // point 160 above the jeep's position.
    GetMeshExtentsInWorld(lo, hi);
    *out = GetWorldPosition() + vec3(0.0f, std::fabs(hi.y - lo.y) + 10.0f, 0.0f);
  }
  SetFlags(flags);
  return true;
}

// ---- the driver ----

void Jeep::ReleaseCarControls() {
  ReleaseThrottle(false);
  ReleaseBrake(false);
  // StopControls leaves the handbrake alone; here it is let go as well.
  HandbrakeOff();
  ReleaseSteerLeft();
  ReleaseSteerRight();
}

// This route puts the actor straight into a seat, with no reservation and no SitDown, unlike
// TakeSeat. GetOutDriver is its counterpart.
void Jeep::GetInAsDriver(BrimelActor* actor) {
  SetEngineStopped(false);
  if (SeatInfo* seat = FindFreeSeat(kAnyRole)) seat->SetOccupant(dynamic_cast<Pawn*>(actor));
  m_Driver = actor;
  RunActionChain(aOnGetIn);
}

void Jeep::GetOutDriver() {
  SetEngineStopped(true);
  for (SeatInfo* seat : m_Seats) {
    // The seat is found by comparing with m_Driver, so m_Driver may be cleared only after this
    // loop.
    if (m_Driver && seat->GetOccupant() && static_cast<BrimelActor*>(seat->GetOccupant()) == m_Driver) {
      seat->SetOccupant(nullptr);
    }
  }
  ReleaseCarControls();
  m_Driver = nullptr;
  RunActionChain(aOnGetOut);
  // The qualified name runs Car's version and not the override in this class.
  Car::DeactivateCarView();
}

void Jeep::GetIn(Actor* actor) {
  auto* pawn = dynamic_cast<Pawn*>(actor);
  if (!pawn || IsOccupant(pawn) || HasEnemyOccupant(pawn)) return;
  // With no free seat this passes null, and TakeSeat then does nothing.
  TakeSeat(FindFreeSeat(kAnyRole), pawn);
}

void Jeep::TakeSeat(SeatInfo* seat, Pawn* pawn) {
  if (!seat || !pawn) return;
  // A pawn that already sits somewhere gives up that seat before it takes this one.
  if (pawn->GetSeat()) pawn->StandUp();
  seat->Reserve(pawn);
  pawn->SitDown(seat);
  OnOccupantGotIn(seat, pawn);
  // A passenger neither becomes m_Driver nor starts the actions for getting in.
  if (seat->GetRole() == kRoleDriver) {
    m_Driver = pawn;
    RunActionChain(aOnGetIn);
  }
}

void Jeep::GetOut(Actor* actor) {
  auto* pawn = dynamic_cast<Pawn*>(actor);
  if (!pawn) return;
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetOccupant() != pawn) continue;
    OnLeave(seat, pawn);
    return;
  }
}

void Jeep::OnLeave(SeatInfo* seat, Pawn* pawn) {
  if (!seat || !pawn || seat->GetOccupant() != pawn) return;
  vec3 exit;
  // The exit has to be found while the pawn still sits: once the seat is empty, FindExitPosition
  // would return the entry point without testing it.
  FindExitPosition(seat, &exit);
  const bool driver = seat->GetRole() == kRoleDriver;
  if (pawn->GetSeat() == seat) {
    pawn->StandUp();
  } else {
    seat->SetOccupant(nullptr);
    seat->Reserve(nullptr);
  }
  // Out on its feet, facing the way the seat is entered.
  vec3 facing = seat->GetEnterDirection();
  facing.y = 0.0f;
  // An entry direction pointing straight up or down has nothing left once flattened, so the jeep's
  // own forward direction is used instead.
  if (facing.Normalize() <= 0.001f) facing = GetForwardVector();
  mtx43 placed;
  placed.SetFromDirectionUp(facing, vec3(0.0f, 1.0f, 0.0f), exit);
  pawn->SetWorldXform(placed);
  OnOccupantGotOut(seat, pawn);
  if (driver) {
    // Otherwise the pedals and the wheel would stay as the driver last held them.
    ReleaseCarControls();
    RunActionChain(aOnGetOut);
  }
}

SeatInfo* Jeep::GetSeatOf(const IGSObject* object) const {
  if (!object) return nullptr;
  for (SeatInfo* seat : m_Seats) {
    const IGSObject* occupant = seat->GetOccupant();
    const IGSObject* reserver = seat->GetReserver();
    if (occupant == object || reserver == object) return seat;
  }
  return nullptr;
}

bool Jeep::IsOwnObject(const IGSObject* object) const {
  if (!object) return false;
  if (object == static_cast<const IGSObject*>(this)) return true;
  for (const ModelObject* model : m_ChildModels) {
    if (static_cast<const IGSObject*>(model) == object) return true;
  }
  return false;
}

// A set m_Driver comes before any seat; without one, the first occupied seat in list order
// decides.
Actor* Jeep::GetOccupant() const {
  if (m_Driver) return m_Driver;
  for (SeatInfo* seat : m_Seats) {
    if (seat->GetOccupant()) return seat->GetOccupant();
  }
  return nullptr;
}

// ---- the trigger use ----

bool Jeep::IsUsableBy(IUsingActor* user) { return CarWithSounds::IsUsableBy(user) && !m_Driver; }

// A dead pawn at the wheel gives kUseDeadDriver whether or not m_Driver is set. Getting out is not
// offered here, so kUseGetOut must be asked for by its type.
int Jeep::GetUseType(IUsingActor* user) {
  (void)user;
  Pawn* occupant = FirstDriverSeatOccupant();
  if (!m_Driver) {
    if (!occupant) return kUseGetIn;
    return occupant->IsDead() ? kUseDeadDriver : kUseNone;
  }
  return occupant && occupant->IsDead() ? kUseDeadDriver : kUseNone;
}

// With checkOnly the get-in and get-out cases just answer whether the use is possible and change
// nothing.
bool Jeep::HandleUse(IUsingActor* user, int type, bool checkOnly) {
  Pawn* occupant = FirstDriverSeatOccupant();
  auto* userObject = dynamic_cast<IGSObject*>(user);
  switch (type) {
    case kUseNone: return false;
    case kUseGetIn:
      if (m_Driver || occupant) return false;
      if (checkOnly) return !HasEnemyOccupant(userObject) && CountFreeSeats() > 0;
      if (auto* actor = dynamic_cast<BrimelActor*>(user)) GetInAsDriver(actor);
      return true;
    case kUseGetOut:
      // Only the driver can ask to get out this way.
      if (!m_Driver || userObject != static_cast<IGSObject*>(m_Driver)) return false;
      if (!checkOnly) GetOutDriver();
      return true;
    case kUseDeadDriver: {
      const bool driverDead = m_Driver && m_Driver->IsDead();
      if (!driverDead && !(occupant && occupant->IsDead())) return false;
      // The use is passed on to the pawn itself, with checkOnly, so that it can answer or act on
      // it.
      TriggerObject* passedTo = m_Driver ? static_cast<TriggerObject*>(m_Driver) : occupant;
      passedTo->HandleUse(user, kUseDeadDriver, checkOnly);
      return true;
    }
    default: return CarWithSounds::HandleUse(user, type, checkOnly);
  }
}

int Jeep::UseDefault(IUsingActor* user) {
  if (dynamic_cast<NewAI*>(user)) return Use(user, -1);
  return Use(user, GetUseType(user));
}

// For a NewAI, type is a seat role, or -1 for whichever seat is within reach; for other users it
// is a use type handled by the base class. On the NewAI path the result is -1 whether or not a
// seat was found.
int Jeep::Use(IUsingActor* user, int type) {
  if (!dynamic_cast<NewAI*>(user)) return CarWithSounds::Use(user, type);
  auto* userObject = dynamic_cast<IGSObject*>(user);
  if (auto* level = dynamic_cast<Level*>(GetLevel())) level->OnObjectUsed(this, userObject);
  // These actions run before a seat is looked for, so they also run when none is found.
  RunActionChain(aOnExecute);
  auto* pawn = dynamic_cast<Pawn*>(user);
  if (!pawn) {
    CrashLog("[Vehicle.ActionExecute]: Vehicle can be executed only by Pawn\n");
    return -1;
  }
  SeatInfo* seat = type == -1 ? FindSeatFor(pawn) : FindFreeSeat(type);
  if (!seat) {
    CrashLog("Vehicle.Execute(): seat == null \n");
    return -1;
  }
  pawn->SetSeatRequest(seat);
  // A pawn that already holds the reservation sits down at once; for others just the request is
  // left on the pawn.
  if (seat->GetReserver() == pawn) {
    pawn->SitDown(seat);
    OnOccupantGotIn(seat, pawn);
  }
  return -1;
}

void Jeep::BeginSteps(IUsingActor* user) {
  auto* pawn = dynamic_cast<Pawn*>(user);
  auto* seat = pawn ? dynamic_cast<SeatInfo*>(pawn->GetSeat()) : nullptr;
  if (!seat && pawn) seat = FindSeatReservedBy(pawn);
  // A seat can be found only through a pawn, so from here on user is not null.
  if (!seat) return;
  DeleteSteps();
  // A pawn holding the reservation of an empty seat gets two steps, first to the entry point and
  // then onto the seat. If neither case fits, the list stays empty and no step is started.
  if (!seat->GetOccupant() && seat->GetReserver() == pawn) {
    AddStep(new ExecutionInfo(seat->GetEnterPositionLocal(), seat->GetEnterDirectionLocal(), 3, 1));
    AddStep(new ExecutionInfo(seat->GetSeatPositionLocal(), seat->GetSeatDirectionLocal(), 7, 0));
  } else if (seat->GetOccupant() == pawn) {
    AddStep(new ExecutionInfo(seat->GetEnterDirectionLocal(), seat->GetEnterPositionLocal(), 8, 0));
  }
  LinkSteps();
  if (!GetSteps().empty()) user->ExecuteStep(this, GetFirstStep(GetSteps()));
}

// ---- the driver's camera ----

void Jeep::ActivateCarView(ILevel* level, int viewId) {
  (void)viewId;
  // A null level casts to null, so the call then ends without touching a camera.
  auto* module = dynamic_cast<BrimelModule*>(level);
  auto* manager = module ? dynamic_cast<CamerasManager*>(module->GetCamerasManager()) : nullptr;
  if (!manager) return;
  manager->ActivateByIndex(kDriverCamera);
  if (auto* camera = dynamic_cast<CarCamera*>(manager->GetCamera(kDriverCamera))) {
    camera->SetTarget(this);
    camera->SetView(kDriverCameraView);
  }
}

void Jeep::DeactivateCarView() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* manager = module ? dynamic_cast<CamerasManager*>(module->GetCamerasManager()) : nullptr;
  if (!manager) return;
  manager->ActivateByIndex(0);
}

void Jeep::ActivateDriverView() {
  if (!m_Driver) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // This comes first because it sets a view of its own, which the next line then replaces.
  ActivateCarView(module, 0);
  if (auto* camera = dynamic_cast<CarCamera*>(GetCamera())) camera->SetView(1);
}

void Jeep::SetCameraView(int view) {
  // When the current camera is not a CarCamera, the call does nothing.
  if (auto* camera = dynamic_cast<CarCamera*>(GetCamera())) camera->SetView(view);
}
