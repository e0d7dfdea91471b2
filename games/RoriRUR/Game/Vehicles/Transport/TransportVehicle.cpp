/*
 * Brings a vehicle along a route to a called spot, takes a pawn aboard through a child seat and
 * plans the route out again. CallToPosition sets the inbound path; using the seat runs GetIn, the
 * get-in actions and then Depart, which builds the outbound path from the end of the current one.
 * m_Driver is the shared state that decides much of this: whether the seat can be used, whether
 * the view is synchronised and whether leaving schedules the fade-out. While someone rides, his
 * look direction goes into a view anchor before each move and comes back out of it afterwards.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FireResources.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"

CRTTIInterface IDrivenVehicle::s_RTTI("IDrivenVehicle");
CRTTIInterface IVehiclePassenger::s_RTTI("IVehiclePassenger");

CRTTIGameScript<TransportSeat> TransportSeat::s_RTTI("TransportSeat", TransportSeat::kClassId, &NoRTTIFields,
                                                     &Actor::s_RTTI);
CRTTIAbstract<TransportVehicle> TransportVehicle::s_RTTI("TransportVehicle", TransportVehicle::kClassId,
                                                         &TransportVehicle::RegisterFields, &SplineVehicle::s_RTTI);

void TransportVehicle::RegisterFields() {
  using Self = TransportVehicle;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(IDrivenVehicle::s_RTTI);
  fields.Interface(IVehiclePassenger::s_RTTI);
  fields.Interface(iact_Appear::s_RTTI);
  fields.Pointers<ActionList, Action>(&Self::aOnGetIn, Action::s_RTTI, "aOnGetIn",
                                      "f:EDIT;e:EXPANDABLE;c:VEHICLE;d:Actions preformed when passenger got in;");
  fields.Pointers<ActionList, Action>(&Self::aOnGetOut, Action::s_RTTI, "aOnGetOut",
                                      "f:EDIT;e:EXPANDABLE;c:VEHICLE;d:Actions preformed when passenger got out;");
  fields.String<qrv::string, &Self::sSeatModel>("sSeatModel", "f:EDIT;e:EDIT;c:VEHICLE;d:Seat element to create;");
  fields.String<qrv::string, &Self::sSeatHookElement>("sSeatHookElement",
                                                        "f:EDIT;e:EDIT;c:VEHICLE;d:Hook to attach seat to;");
  fields.String<qrv::string, &Self::sDriverModel>("sDriverModel", "f:EDIT;e:EDIT;c:VEHICLE;d:Driver to create;");
  fields.String<qrv::string, &Self::sDriverHookElement>("sDriverHookElement",
                                                          "f:EDIT;e:EDIT;c:VEHICLE;d:Hook to attach driver to;");
}

namespace {

// Height is ignored: from (0, 0, 0) to (300, 900, 400) the result is 500.
float TransportFlatDistance(const vec3& a, const vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Gives null when the level is not a BrimelModule, so callers test the result before use.
BrimelModule* TransportModule(const IGSObject* object) { return dynamic_cast<BrimelModule*>(object->GetLevel()); }

}  // namespace


// Rotates with Rodrigues' formula: the part of v along the axis stays and the rest turns. The axis
// need not be unit length, and a zero axis returns v unchanged. Turning (1, 0, 0) by 90 degrees
// about (0, 1, 0) gives (0, 0, -1).
vec3 TransportVehicle::RotateAbout(const vec3& v, const vec3& axis, float degrees) {
  vec3 k = axis;
  const float length = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
  if (length <= 0.0f) return v;
  k = vec3(k.x / length, k.y / length, k.z / length);
  const float a = degrees * 0.017453292519943295f;
  const float c = std::cos(a), s = std::sin(a);
  const vec3 cross(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
  const float dot = k.x * v.x + k.y * v.y + k.z * v.z;
  return v * c + cross * s + k * (dot * (1.0f - c));
}

// ---- the seat ----

TransportSeat::TransportSeat() { bActiveTrigger = true; }

int TransportSeat::GetUseType(IUsingActor* user) {
  (void)user;
  // A driver aboard, or no vehicle set, gives -2, which GetIconUse turns into no icon. Whether the
  // vehicle has arrived is not considered here; HandleUse answers that when called with checkOnly.
  return !m_Vehicle || m_Vehicle->GetDriver() ? -2 : TransportVehicle::kUseGetIn;
}

int TransportSeat::GetIconUse(IUsingActor* user) {
  if (!m_Vehicle || GetUseType(user) == -2) return static_cast<int>(EIconUse::NONE);
  return static_cast<int>(EIconUse::GET_IN);
}

bool TransportSeat::HandleUse(IUsingActor* user, int type, bool checkOnly) {
  if (type != TransportVehicle::kUseGetIn) return Actor::HandleUse(user, type, checkOnly);
  if (!user || !m_Vehicle) return false;
  // A check must leave everything as it is, so it returns before anyone is moved.
  if (checkOnly) return m_Vehicle->IsReadyForBoarding();
  m_Vehicle->GetIn(dynamic_cast<PawnArmed*>(user), m_Vehicle->GetElementID(m_Vehicle->sSeatHookElement.c_str()));
  RunActionChain(m_Vehicle->aOnGetIn);
  // Has to follow GetIn: Depart looks at m_Driver both to decide whether it may leave and to
  // schedule the fade-out.
  m_Vehicle->Depart();
  return true;
}

// ---- the vehicle ----

TransportVehicle::TransportVehicle() { bActiveTrigger = true; }

void TransportVehicle::OnPostCreate() {
  SplineVehicle::OnPostCreate();
  if (!sSeatModel.empty() && !sSeatHookElement.empty()) {
    if (auto* seat = dynamic_cast<TransportSeat*>(CreateObject(&TransportSeat::s_RTTI, false, ""))) {
      seat->SetMeshName(sSeatModel.c_str());
      seat->LoadMesh();
      seat->ActivateOnModule();
      AttachChild(seat);
      seat->SetLocalPosition(vec3());
      // Without this link the seat reports -2 and cannot be used.
      seat->m_Vehicle = this;
      const int hook = GetElementID(sSeatHookElement.c_str());
      const int seatHook = seat->GetElementID("hook01");
      if (hook >= 0) {
        const vec3 local = seatHook >= 0 ? seat->GetElementLocalPos(seatHook) : vec3();
        // Moves the seat so that its own hook lands on the hull's: with the hull hook at (10, 50,
        // 0) and a seat hook offset of (0, 20, 0), the seat's origin goes to (10, 30, 0). If the
        // hull has no such hook, the seat stays at the vehicle's origin.
        seat->SetWorldPosition(GetElementWorldPos(hook) - local);
      }
      m_Seat = seat;
    }
  }
  if (!sDriverModel.empty() && !sDriverHookElement.empty()) {
    if (auto* model = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, ""))) {
      model->SetMeshName(sDriverModel.c_str());
      model->LoadMesh();
      model->ActivateOnModule();
      AttachChild(model);
      model->SetLocalPosition(vec3());
      m_DriverModel = model;
      PlaceDriverModel(model);
    }
  }
  SetFlag(0x10100000);
  // Starts hidden, and last, so that the seat and driver model made above are hidden too.
  // ResetMotion shows the vehicle again.
  Disappear(nullptr);
}

// The anchor of the rider's view is made with the first rider: a level
// loaded from a save then finds the same objects under the same ids as the
// run that saved it.
void TransportVehicle::EnsureViewAnchor() {
  if (m_ViewAnchor) return;
  auto* anchor = dynamic_cast<ControlObject*>(CreateObject(&ControlObject::s_RTTI, false, ""));
  if (!anchor) return;
  anchor->ActivateOnModule();
  AttachChild(anchor);
  anchor->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), GetForwardVector(), GetWorldPosition());
  m_ViewAnchor = anchor;
}

void TransportVehicle::Appear(IGSObject* reference) {
  Actor::Appear(reference);
  EnableRendering(true);
  // The exact RTTI comparison picks plain ModelObject children, such as the driver model, and
  // passes over derived classes. The seat has its own RTTI, so it is shown separately below.
  for (IControlObject* child : GetChildren())
    if (auto* model = dynamic_cast<ModelObject*>(child); model && model->GetRTTI() == &ModelObject::s_RTTI)
      model->Appear(reference);
  if (m_Seat) m_Seat->Appear(reference);
}

void TransportVehicle::Disappear(IGSObject* reference) {
  Actor::Disappear(reference);
  StopBurning();
  for (IControlObject* child : GetChildren())
    if (auto* model = dynamic_cast<ModelObject*>(child); model && model->GetRTTI() == &ModelObject::s_RTTI)
      model->Disappear(reference);
  if (m_Seat) m_Seat->Disappear(reference);
}

// UpdateMovement stores the rider's look in the anchor and then moves the hull, which carries the
// anchor as its child; afterwards the turned direction is handed back. A rider looking 30 degrees
// left of the nose therefore still does so after the hull turns by 10. The up vector comes from
// the hull, so his view tilts with it.
void TransportVehicle::UpdateAndSyncDriverView() {
  UpdateMovement();
  if (auto* rider = dynamic_cast<ITransportRider*>(m_Driver); rider && m_ViewAnchor) {
    rider->SetLookDirection(m_ViewAnchor->GetForwardVector());
    rider->SetLookUpVector(GetUpVector());
  }
}

void TransportVehicle::UpdateMovement() {
  if (auto* rider = dynamic_cast<ITransportRider*>(m_Driver); rider && m_ViewAnchor) {
    const vec3 look = rider->GetRiderLookDirection();
    const vec3 left = rider->GetRiderLeftVector();
    // Up is look cross left: look (0, 0, 1) and left (1, 0, 0) give (0, 1, 0). Swapping the
    // operands would turn the anchor upside down.
    const vec3 up(look.y * left.z - look.z * left.y, look.z * left.x - look.x * left.z, look.x * left.y - look.y * left.x);
    m_ViewAnchor->FromUpForwardPos(up, look, m_ViewAnchor->GetWorldPosition());
  }
  SplineVehicle::UpdateMovement();
  OnMovementUpdated();
}

void TransportVehicle::ResetMotion() {
  SplineVehicle::ResetMotion();
  // HasArrived reads the same flag, so this withdraws both the arrival and the permission to
  // board.
  m_bReadyForBoarding = false;
  if (m_Driver) {
    TransportSystem* system = GetTransportSystem();
    if (BrimelModule* module = TransportModule(this); module && system && system->GetTransportValue() != 0.0f) {
      module->ShowMovieBackground(0.0f);
      module->OnShowSubtitle("SKIP_MOVIE_INFO", 0, nullptr);
    }
  }
  // Undoes the hiding done in OnPostCreate or at the end of an earlier route.
  if (!IsActiveOnModule() || !IsRenderingEnabled()) Appear(nullptr);
}

void TransportVehicle::OnNavipointReached(Navipoint* navipoint) {
  if (!HasNextNavipoint() && navipoint) {
    const bool leadIn = navipoint->eLead == ENavipointLead::_LEAD_IN || navipoint->eLead == ENavipointLead::_LEAD_IN_OUT;
    // Hides the vehicle just at the outer ends of the network: a final navipoint with _LEAD_IN_OUT
    // and bIsLast hides it, while a stop at a spot with neither bIsFirst nor bIsLast leaves it
    // visible.
    if (leadIn && (navipoint->bIsFirst || navipoint->bIsLast)) Disappear(nullptr);
    if (m_Driver)
      if (BrimelModule* module = TransportModule(this)) module->HideMovieBackground();
  }
  SplineVehicle::OnNavipointReached(navipoint);
}

bool TransportVehicle::PlanRouteToSpot(const vec3& position, ENavipointLead lead, std::vector<Navipoint*>& outPath) {
  // A call comes for someone not aboard yet: an empty transport answers it
  // too. Only leaving again waits for a rider where the transport needs one.
  return SplineVehicle::PlanRouteToSpot(position, lead, outPath);
}

float TransportVehicle::RouteTimeFromInitInfo() const {
  // No level of ours gives a route time; the route's own length sets it.
  return -1.0f;
}

bool TransportVehicle::CallToPosition(const vec3& position) {
  std::vector<Navipoint*> path;
  // A failed plan returns before the path or the current transport is touched, so the vehicle
  // carries on as it was.
  if (!PlanRouteToSpot(position, ENavipointLead::_LEAD_OUT, path)) return false;
  KeepRouteTail(path, RouteTimeFromInitInfo());
  SetPath(path, true);
  if (TransportSystem* system = GetTransportSystem()) system->SetCurrentTransport(this);
  return true;
}

// Shortens the path to roughly its last given seconds of travel by walking back from the end and
// adding up leg times. Negative seconds or an empty path leave it unchanged.
void TransportVehicle::KeepRouteTail(std::vector<Navipoint*>& path, float seconds) {
  if (seconds < 0.0f || path.empty()) return;
  std::vector<Navipoint*> reversed(path.rbegin(), path.rend());
  std::vector<Navipoint*> kept{reversed[0]};
  float time = 0.0f;
  size_t k = 1;
  for (; k < reversed.size() && time < seconds; ++k) {
    kept.push_back(reversed[k]);
    const float ck = GetCornerSpeed(static_cast<int>(k), reversed);
    // The vehicle is taken to stand still at the route's end, so the first leg counted back starts
    // from speed 0.
    const float cPrev = k == 1 ? 0.0f : GetCornerSpeed(static_cast<int>(k - 1), reversed);
    const float mean = (ck + cPrev) * 0.5f;
    const float distance = TransportFlatDistance(reversed[k]->GetWorldPosition(), reversed[k - 1]->GetWorldPosition());
    // With corner speeds 800 and 0 and a leg of 1000, the mean is 400 and the leg takes 1.2 * 1000
    // / 400 = 3 seconds. A mean of zero would divide by zero, so it counts as a huge time, which
    // normally ends the loop.
    time += mean > 0.0f ? 1.2f * distance / mean : 1.0e9f;
  }
  // Tops the result up to three navipoints, as far as the route has them, however short the time
  // was.
  for (; kept.size() < 3 && k < reversed.size(); ++k) kept.push_back(reversed[k]);
  path.assign(kept.rbegin(), kept.rend());
}

float TransportVehicle::EstimateRouteLength(const std::vector<Navipoint*>& path) const {
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += path[i - 1]->GetDistanceTo(path[i]);
  // The straight legs are scaled up by 1.4: legs of 1000 and 500 give 2100. Depart divides this by
  // fMaxLinearSpeed, so at 700 the trip is put at 3 seconds.
  return length * 1.4f;
}

void TransportVehicle::Depart() {
  if (!m_Driver && !DepartsWithoutDriver()) return;
  if (m_Path.empty()) return;
  Navipoint* leadPoint = nullptr;
  // Searches back from the end for a navipoint that belongs to the network, meaning it has
  // neighbours or is marked last. Its lead type then chooses the way out, with _LEAD_OUT if none
  // is found.
  for (auto it = m_Path.rbegin(); it != m_Path.rend(); ++it)
    if ((*it)->bIsLast || !(*it)->aNeighbours.empty()) {
      leadPoint = *it;
      break;
    }
  const ENavipointLead lead = leadPoint ? leadPoint->eLead : ENavipointLead::_LEAD_OUT;
  const vec3 position = GetWorldPosition();
  Navipoint* start = FindNearestRouteNavipoint(position, lead);
  Navipoint* end = FindRouteEnd(start);
  TransportSystem* system = GetTransportSystem();
  std::vector<Navipoint*> path;
  // Up to this point nothing has been changed, so a failed search leaves the old path in place.
  if (!start || !end || !system || !system->FindRoute(start, end, path) || path.empty()) return;
  // TrimRouteEnd works on the end of a path, but here the beginning lies near the vehicle, so the
  // path is turned round for the call and then back.
  std::reverse(path.begin(), path.end());
  TrimRouteEnd(path, position);
  std::reverse(path.begin(), path.end());
  std::vector<Navipoint*> extra;
  AddRouteNavipoints(path.front(), position, extra);
  // Each insertion goes to the front, which reverses extra: [A, B] before [P, Q] becomes [B, A, P,
  // Q].
  for (Navipoint* navipoint : extra) path.insert(path.begin(), navipoint);
  // Taken from the old path, so it must be read before SetPath. The navipoint where the vehicle
  // stands becomes the first of the new route, with its action changed to takeoff.
  Navipoint* here = m_Path.back();
  here->eAction = ENavipointAction::_TAKEOFF;
  path.insert(path.begin(), here);
  SetPath(path, false);
  if (m_Driver) {
    float t = RouteTimeFromInitInfo();
    // A negative time means none was given, so it is estimated from the length; a maximum speed of
    // zero gives 0 rather than a division by zero.
    if (t < 0.0f) t = fMaxLinearSpeed > 0.0f ? EstimateRouteLength(path) / fMaxLinearSpeed : 0.0f;
    system->CallMethodIn(&g_TransportSystemFadeOutAndInvokeActionsMethod, t);
    system->SetTransportInProgress(true);
  }
}

// ---- the driver ----

void TransportVehicle::GetIn(PawnArmed* pawn, int element) {
  (void)element;
  auto* rider = dynamic_cast<ITransportRider*>(pawn);
  // A pawn that does not implement ITransportRider is refused before anything is attached or
  // changed.
  if (!pawn || !rider) return;
  EnsureViewAnchor();
  rider->OnTakeOverStarted();
  AttachChild(pawn);
  PlaceDriver(pawn);
  rider->SetFreeLook(false);
  pawn->ChangePhysicsType(0);
  rider->OnTakeOverCompleted();
  // From here on the seat reports -2 and the vehicle itself offers kUseGetOut.
  m_Driver = pawn;
  if (TransportSystem* system = GetTransportSystem()) system->SetCurrentTransport(this);
}

void TransportVehicle::GetOut(bool atSpot) {
  PawnArmed* pawn = m_Driver;
  // Cleared before the pawn is released, so code called during the release already finds the
  // vehicle without a driver.
  m_Driver = nullptr;
  if (!pawn) return;
  pawn->DetachFromParent();
  auto* rider = dynamic_cast<ITransportRider*>(pawn);
  // The ride tilted his up vector with the hull, so it is set upright again.
  if (rider) rider->SetLookUpVector(vec3(0.0f, 1.0f, 0.0f));
  if (atSpot) {
    pawn->SetWorldPosition(m_vSpot);
  } else {
    // Away from the spot he is put 300 units to the left of the hull, at terrain height if the
    // level has terrain and otherwise at the vehicle's height.
    vec3 out = GetWorldPosition() + GetLeftVector() * 300.0f;
    if (const ILevel* level = GetLevel(); level && level->HasTerrain()) out.y = level->TerrainHeight(out.x, out.z);
    pawn->SetWorldPosition(out);
  }
  if (rider) {
    rider->OnReleased();
    rider->SetFreeLook(true);
  }
  pawn->SetCollFlags(0x1000000);
}

void TransportVehicle::PlaceDriver(PawnArmed* pawn) {
  if (!pawn) return;
  vec3 at = GetWorldPosition();
  if (GetTransportType() == TransportSystem::kHelicopter) at = at + GetLeftVector() * 100.0f;
  pawn->SetWorldPosition(at);
  const vec3 forward = GetForwardVector();
  pawn->SetWorldDir(forward);
  if (auto* rider = dynamic_cast<ITransportRider*>(pawn)) {
    // View and body both start along the hull's forward vector, which is also what UpdateMovement
    // first reads into the anchor.
    rider->SetLookDirection(forward);
    rider->SetBodyDirection(forward);
  }
}

void TransportVehicle::PlaceDriverModel(ModelObject* model) {
  if (!model) return;
  const int hook = GetElementID(sDriverHookElement.c_str());
  // Without the hook the model stays at the vehicle's origin, where OnPostCreate put it.
  if (hook < 0) return;
  const int feet = model->GetElementID("bip01 footsteps");
  const vec3 local = feet >= 0 ? model->GetElementLocalPos(feet) : vec3();
  // Puts the model's footsteps element on the hook; if it has no such element, its origin goes
  // there instead.
  model->SetWorldPosition(GetElementWorldPos(hook) - local);
}

// ---- use ----

int TransportVehicle::GetUseType(IUsingActor* user) {
  (void)user;
  return m_Driver ? kUseGetOut : -2;
}

bool TransportVehicle::HandleUse(IUsingActor* user, int type, bool checkOnly) {
  if (type != kUseGetOut) return SplineVehicle::HandleUse(user, type, checkOnly);
  if (!m_Driver) return false;
  if (checkOnly) return m_bReadyForBoarding;
  GetOut(false);
  RunActionChain(aOnGetOut);
  // The driver is already gone, so Depart returns at once for a vehicle that needs one; others
  // leave empty and schedule no fade-out.
  Depart();
  return true;
}

// ---- the transport system's side ----

IGSObject* TransportVehicle::GetRider() const { return m_Driver; }

// Jumps to the last navipoint by making the segment's start, its target and the position the same
// point with the segment complete; a path of 5 points gives segment 4. It does not report the
// arrival, which is left to Arrive.
void TransportVehicle::SkipToRouteEnd(bool skip) {
  if (!skip || m_Path.empty()) return;
  m_iSegment = static_cast<int>(m_Path.size()) - 1;
  m_vSegmentStart = m_vPosition = m_Path.back()->GetWorldPosition();
  m_vTarget = m_vPosition;
  m_fSegmentT = 1.0f;
  SetWorldPosition(m_vPosition);
}

void TransportVehicle::Arrive() {
  // Goes through the virtual handler, so a subclass's own arrival work runs too.
  if (m_CurrentNavipoint) OnNavipointReached(m_CurrentNavipoint);
}

// ---- save ----

void TransportVehicle::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SplineVehicle::Save(&chunk);
  // The order from here to the view anchor must match Load, which reads the values back by
  // position.
  SgSaveObjectRef(&chunk, m_Driver);
  chunk.GetChunk()->WriteBool(m_bReadyForBoarding);
  // The movement steps at the physics' rate, not the frame's: where between
  // two steps the ride stood goes with it.
  chunk.GetChunk()->WriteFloat(m_fStepAccumulator);
  SgSaveObjectRef(&chunk, m_ViewAnchor);
}

void TransportVehicle::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and m_bPoseLoaded stays as it was, so PostLoad does
  // not apply a pose on its account.
  if (chunk.GetID() != kSaveChunkId) return;
  SplineVehicle::Load(&chunk);
  m_Driver = dynamic_cast<PawnArmed*>(SgLoadObjectRef(&chunk));
  m_bReadyForBoarding = chunk.GetChunk()->ReadBool();
  m_fLoadedAccumulator = chunk.GetChunk()->ReadFloat();
  m_ViewAnchor = dynamic_cast<ControlObject*>(SgLoadObjectRef(&chunk));
  // Read after the base has loaded and kept aside for PostLoad to put back.
  m_LoadedPose = GetWorldMatrix();
  m_bPoseLoaded = true;
}

void TransportVehicle::PostLoad() {
  SplineVehicle::PostLoad();
  // A ride loaded mid-route stays where it was saved rather than jump back
  // to its segment's start until its next step.
  m_fStepAccumulator = m_fLoadedAccumulator;
  if (m_bPoseLoaded) SetWorldMatrix(m_LoadedPose);
  // The pose is applied once per load; a later PostLoad must not pull the vehicle back to it.
  m_bPoseLoaded = false;
}

void TransportVehicle::DescribeState(std::string& out) {
  SplineVehicle::DescribeState(out);
  out += " driver=";
  // Prints the driver's name, "?" for a driver without one and "none" when nobody is aboard.
  out += m_Driver && *m_Driver->GetName() ? m_Driver->GetName() : (m_Driver ? "?" : "none");
  if (m_bReadyForBoarding) out += " ready";
}

void TransportVehicle::GetResourcesUsed(qrv::vector<qrv::string>& resources) const { AddFireResources(resources); }
