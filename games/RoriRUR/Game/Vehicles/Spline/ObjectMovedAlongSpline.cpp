/*
 * Carries an actor through its life on a waypoint path: registration, creation, the per-frame
 * hook, riders, script orders, saving and a text dump of its state. OnPostUpdate is the heart:
 * while the mover runs, it updates the chase, the sound and then the step, all three of which work
 * on the shared speed, segment and travelled distance. Script orders change the moving flag or the
 * waypoint between or during those steps. Riders enter and leave the mounted list through
 * SetMounted, except on loading, when the list is filled directly and PostLoad then checks it
 * against what the riders themselves say.
 */
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FireResources.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/rtti_field.h"

CRTTIGameScript<ObjectMovedAlongSpline> ObjectMovedAlongSpline::s_RTTI("ObjectMovedAlongSpline",
                                                                       ObjectMovedAlongSpline::kClassId,
                                                                       &ObjectMovedAlongSpline::RegisterFields,
                                                                       &BrimelActor::s_RTTI);

// Handed to the s_RTTI constructor as a callback. It registers the three script interfaces and the
// two fields a level designer edits.
void ObjectMovedAlongSpline::RegisterFields() {
  using Self = ObjectMovedAlongSpline;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_Platform::s_RTTI);
  fields.Interface(iact_ChangeWaypoint::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Pointer(&Self::cWaypoint, Waypoint::s_RTTI, "cWaypoint",
                 "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:ObjectMovedAlongSpline;d:First waypoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&Self::m_RideOverObjects, "m_RideOverObjects",
                               "f:EDIT;e:CHECKBOX;c:ObjectMovedAlongSpline;d:If the object should consider objects "
                               "as things to ride over;")
      .Compress<bool>(4, false, true, 2, "bool");
}

ObjectMovedAlongSpline::ObjectMovedAlongSpline() = default;

ObjectMovedAlongSpline::~ObjectMovedAlongSpline() = default;

const qrv::string& ObjectMovedAlongSpline::GetMoveSoundName() const {
  // The caller gets a reference, so the string has to outlive the call; one static serves every
  // mover whose class does not override this.
  static const qrv::string kNone;
  return kNone;
}

// ---- engine hooks ----

void ObjectMovedAlongSpline::OnCreate() {
  BrimelActor::OnCreate();
  SetFlag(kCreateControlFlags);
  // Parts come before the first pose, so that a derived class's ApplyPose can already find them.
  InitParts();
  // Read before either branch below, since posing may turn the actor and the original heading
  // would be lost.
  m_vInitialForward = GetForwardVector();
  if (cWaypoint) StartFromCurrentPosition();
  else ApplyPose(GetWorldPosition(), m_vInitialForward);
  m_ProfilerCounter = engine::Profiler().RegisterCounter(kProfilerCounter);
}

void ObjectMovedAlongSpline::OnDestroy() {
  // Riders get off first, so none keeps a platform that is going.
  const std::vector<iact_PlatformMountedObject*> riders = m_Mounted;
  // The loop runs over a copy because getting off can come back through SetMounted, which erases
  // from m_Mounted and would invalidate the iterator. A rider that already names another platform
  // is left on it.
  for (iact_PlatformMountedObject* rider : riders)
    if (rider->GetPlatform() == this) rider->MountOnPlatform(nullptr, nullptr, false, false);
  m_Mounted.clear();
  m_ExpectedRiders.clear();
  ReleaseParts();
  BrimelActor::OnDestroy();
}

void ObjectMovedAlongSpline::OnActivateOnModule() {
  BrimelActor::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlerMask);
}

void ObjectMovedAlongSpline::OnPostUpdate() {
  BrimelActor::OnPostUpdate();
  if (!m_bMoving) {
    // No time piles up while stopped, so a restart does not jump.
    m_fLastMoveTime = static_cast<float>(GetTime());
    return;
  }
  // Taken before the chase and the step can change the travelled distance, so PreviousDistance()
  // tells where this frame began. A stopped frame returns earlier and leaves the old value.
  m_fPrevious = m_fTravelled;
  if (m_ChaseTarget) UpdateChase();
  UpdateMoveSound();
  UpdateMovement();
}

void ObjectMovedAlongSpline::Appear(IGSObject* reference) {
  GroupObject::Appear(reference);
  EnableRendering(true);
  // The clock is set to now before the step, so time spent out of sight is not travelled in one
  // leap.
  m_fLastMoveTime = static_cast<float>(GetTime());
  // A waypoint action can make the mover appear in the middle of its own step. Stepping again
  // there would nest two steps, which the shared flag table does not allow for.
  if (!m_bInStep) UpdateMovement();
  AppearChildItems(this, 2);
}

void ObjectMovedAlongSpline::Disappear(IGSObject* reference) {
  BrimelActor::Disappear(reference);
  StopMoveSound();
  // Both sound values go back to their starting -1, as in PostLoad, so the next sound begins as on
  // a new mover and not from a stale time or pitch.
  m_fNextSoundTime = -1.0f;
  m_fLastPitchSpeed = -1.0f;
  DisappearChildItems(this, 2);
}

void ObjectMovedAlongSpline::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddFireResources(resources);
}

// ---- child items ----

namespace spline_mover {

// Recurses through the children until depth runs out: with depth 2 it reaches children and
// grandchildren, no further. An item somebody holds is skipped, as its holder decides whether it
// shows, but its own children are still visited.
void WalkChildItems(IControlObject* control, int depth, bool appear) {
  if (!control || depth <= 0) return;
  for (IControlObject* child : control->GetChildren()) {
    auto* item = dynamic_cast<InvObject*>(child);
    if (item && !item->HasHolder()) {
      if (appear) item->Appear(nullptr);
      else item->Disappear(nullptr);
    }
    WalkChildItems(child, depth - 1, appear);
  }
}

}  // namespace spline_mover

using spline_mover::WalkChildItems;

void ObjectMovedAlongSpline::AppearChildItems(IControlObject* control, int depth) {
  WalkChildItems(control, depth, true);
}

void ObjectMovedAlongSpline::DisappearChildItems(IControlObject* control, int depth) {
  WalkChildItems(control, depth, false);
}

// ---- platform ----

void ObjectMovedAlongSpline::SetMounted(iact_PlatformMountedObject* mounted, bool mount, bool extra) {
  (void)extra;
  // Mounting twice keeps a single entry, though the player hook runs again; dismounting an object
  // that is not on the list calls no hook.
  if (!mounted) return;
  auto* object = dynamic_cast<GameObject*>(mounted->GetMountedObject());
  const bool isPlayer = object && object->IsPlayer();
  const auto at = std::find(m_Mounted.begin(), m_Mounted.end(), mounted);
  if (mount) {
    if (at == m_Mounted.end()) m_Mounted.push_back(mounted);
    if (isPlayer) OnPlayerMounted(object);
  } else if (at != m_Mounted.end()) {
    m_Mounted.erase(at);
    if (isPlayer) OnPlayerDismounted(object);
  }
  // Done for getting on and getting off alike, so a rider that has come or gone is no longer
  // expected.
  m_ExpectedRiders.erase(std::remove(m_ExpectedRiders.begin(), m_ExpectedRiders.end(), mounted),
                         m_ExpectedRiders.end());
}

// True for an empty list, as all_of is.
bool ObjectMovedAlongSpline::AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const {
  return std::all_of(objects.begin(), objects.end(), [this](iact_PlatformMountedObject* object) {
    return std::find(m_Mounted.begin(), m_Mounted.end(), object) != m_Mounted.end();
  });
}

void ObjectMovedAlongSpline::AddExpectedRider(iact_PlatformMountedObject* rider) {
  if (rider && std::find(m_ExpectedRiders.begin(), m_ExpectedRiders.end(), rider) == m_ExpectedRiders.end())
    m_ExpectedRiders.push_back(rider);
}

iact_PlatformMountedObject* ObjectMovedAlongSpline::GetMountedPlayer() const {
  for (iact_PlatformMountedObject* mounted : m_Mounted) {
    auto* object = dynamic_cast<GameObject*>(mounted->GetMountedObject());
    if (object && object->IsPlayer()) return mounted;
  }
  return nullptr;
}

void ObjectMovedAlongSpline::UpdateMountedObjects() {
  for (iact_PlatformMountedObject* mounted : m_Mounted) mounted->UpdateOnPlatform();
}

// ---- script orders ----

void ObjectMovedAlongSpline::Stop() {
  // Only the flag changes here; speed and place on the segment stay, so Start() resumes from them.
  m_bMoving = false;
  StopMoveSound();
}

void ObjectMovedAlongSpline::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  (void)stopActivity;
  // A waypoint of another class casts to null, which clears the path just as a null order does.
  ChangeWaypoint(dynamic_cast<Waypoint*>(waypoint), instant);
}

void ObjectMovedAlongSpline::OverwriteWaypoint(IWaypoint* waypoint) { cWaypoint = dynamic_cast<Waypoint*>(waypoint); }

void ObjectMovedAlongSpline::ChangeWaypoint(Waypoint* waypoint, bool teleport) {
  cWaypoint = waypoint;
  // Teleporting needs a next waypoint to give the heading; without one the mover stays where it is
  // and only the path changes.
  if (teleport && waypoint && waypoint->cNext) {
    vec3 direction = waypoint->cNext->GetWorldPosition() - waypoint->GetWorldPosition();
    direction.Normalize();
    // Placed short of the waypoint so that it arrives at it moving. With the waypoint at x = 1000,
    // the next at x = 2000 and a lead-in of 300, the mover lands at x = 700 facing +x. This has to
    // precede StartFromCurrentPosition, which starts from the new place.
    ApplyPose(waypoint->GetWorldPosition() - direction * m_fTeleportLeadIn, direction);
  }
  StartFromCurrentPosition();
  // A step under way (this came from a waypoint's actions) ends here.
  m_bAbort = true;
}

// ---- save ----

void ObjectMovedAlongSpline::Save(ISaveFile* file) {
  // Load reads these values back in exactly this order, so a value added, dropped or moved here
  // must change there too, m_fUnused included.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelActor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(cWaypoint));
  for (float value : {m_fCurrentSpeed, m_fTargetSpeed, m_fAcceleration, m_fLastMoveTime}) out->WriteFloat(value);
  for (const vec3& point : {m_Segment.p0, m_Segment.p1, m_Segment.p2, m_Segment.p3}) out->WriteVec3(point);
  out->WriteFloat(m_fSegmentLength);
  out->WriteFloat(m_fTravelled);
  out->WriteVec3(m_vVelocity);
  // The count is of references written, one per rider, even where the cast yields null; LoadRiders
  // relies on that to stay in line.
  out->WriteInt(static_cast<int32_t>(m_Mounted.size()));
  for (iact_PlatformMountedObject* mounted : m_Mounted)
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(mounted->GetMountedObject()));
  out->WriteBool(m_bMoving);
  out->WriteVec3(m_vLastPosition);
  out->WriteVec3(m_vLastDirection);
  for (float value : {m_fWanted, m_fPrevious}) out->WriteFloat(value);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ChaseTarget));
  for (float value : {m_fChaseFar, m_fChaseNear, m_fLastChaseTime, m_fChaseDistance, m_fChaseRate,
                      m_fPrevChaseDistance, m_fPrevChaseRate})
    out->WriteFloat(value);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ChaseWaypoint));
  out->WriteInt(static_cast<int32_t>(m_ExpectedRiders.size()));
  for (iact_PlatformMountedObject* rider : m_ExpectedRiders)
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(rider->GetMountedObject()));
  out->WriteVec3(m_vInitialForward);
  out->WriteFloat(m_fUnused);
}

namespace spline_mover {

// Riders come back by reference; one that is no longer a rider is dropped.
void LoadRiders(FileChunk& chunk, std::vector<iact_PlatformMountedObject*>& riders) {
  riders.clear();
  const int count = chunk.GetChunk()->ReadInt();
  // Every counted reference is read even if it is dropped: a count of 3 with one that is no rider
  // leaves 2 entries, and the fields after it still line up. The Failed() test ends the loop early
  // when a broken chunk gives a huge count.
  for (int i = 0; i < count && !chunk.GetChunk()->Failed(); ++i) {
    if (auto* rider = dynamic_cast<iact_PlatformMountedObject*>(SgLoadObjectRef(&chunk))) riders.push_back(rider);
  }
}

}  // namespace spline_mover

using spline_mover::LoadRiders;

void ObjectMovedAlongSpline::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the mover untouched.
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelActor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  cWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  for (float* value : {&m_fCurrentSpeed, &m_fTargetSpeed, &m_fAcceleration, &m_fLastMoveTime}) *value = in->ReadFloat();
  for (vec3* point : {&m_Segment.p0, &m_Segment.p1, &m_Segment.p2, &m_Segment.p3}) *point = in->ReadVec3();
  m_fSegmentLength = in->ReadFloat();
  m_fTravelled = in->ReadFloat();
  m_vVelocity = in->ReadVec3();
  // Fills the list without SetMounted, so no player hook runs for riders restored from a save.
  LoadRiders(chunk, m_Mounted);
  m_bMoving = in->ReadBool();
  m_vLastPosition = in->ReadVec3();
  m_vLastDirection = in->ReadVec3();
  for (float* value : {&m_fWanted, &m_fPrevious}) *value = in->ReadFloat();
  m_ChaseTarget = dynamic_cast<IChaseTarget*>(SgLoadObjectRef(&chunk));
  for (float* value : {&m_fChaseFar, &m_fChaseNear, &m_fLastChaseTime, &m_fChaseDistance, &m_fChaseRate,
                       &m_fPrevChaseDistance, &m_fPrevChaseRate})
    *value = in->ReadFloat();
  m_ChaseWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  LoadRiders(chunk, m_ExpectedRiders);
  m_vInitialForward = in->ReadVec3();
  m_fUnused = in->ReadFloat();
}

void ObjectMovedAlongSpline::PostLoad() {
  BrimelActor::PostLoad();
  // A rider whose own save forgot its platform would never get off it: the
  // platform would hold it past its end.
  m_Mounted.erase(std::remove_if(m_Mounted.begin(), m_Mounted.end(),
                                 [this](iact_PlatformMountedObject* rider) { return rider->GetPlatform() != this; }),
                  m_Mounted.end());
  ChangePhysicsType(0);
  // The sound handle is not saved, so the sound is stopped and left to start afresh.
  StopMoveSound();
  m_fNextSoundTime = -1.0f;
  m_fLastPitchSpeed = -1.0f;
}

// ---- what the world dump shows ----

void ObjectMovedAlongSpline::DescribeState(std::string& out) { DescribeMotion(out); }

void ObjectMovedAlongSpline::DescribeMotion(std::string& out) const {
  const char* waypoint = cWaypoint && *cWaypoint->GetName() ? cWaypoint->GetName() : "none";
  char text[200];
  // The fixed buffer holds only the numbers and the waypoint's name, and snprintf cuts a name too
  // long for it. Rider names go straight into the string, so their number is not limited. A
  // stopped mover may read "waypoint none speed=0.0 target=300.0 stopped riders=none".
  std::snprintf(text, sizeof text, "waypoint %s speed=%.1f target=%.1f%s riders=", waypoint,
                static_cast<double>(m_fCurrentSpeed), static_cast<double>(m_fTargetSpeed),
                m_bMoving ? "" : " stopped");
  out += text;
  if (m_Mounted.empty()) out += "none";
  for (size_t i = 0; i < m_Mounted.size(); ++i) {
    const IGSObject* rider = m_Mounted[i]->GetMountedObject();
    if (i) out += ',';
    out += rider && *rider->GetName() ? rider->GetName() : "?";
  }
}
