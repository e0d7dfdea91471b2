/*
 * Drives a camera that follows a target or rides on it, in views numbered 0 to 14. SetView stores
 * the number and runs that view's setup, which loads built-in values, lays a loaded CamStateParams
 * record over them where the view uses one, and then calls OnPostUpdate to place the camera at
 * once. After that, OnFrame measures the time step and OnPostUpdate picks the chase or the
 * attached update from m_View. The records are filled from script blocks, owned by the camera,
 * saved with it and freed in OnDestroy.
 */
#include "race/Cameras/CarCamera.h"

#include <strings.h>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/services/tools.h"
#include "race/Cameras/CameraMath.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<CarCamera> CarCamera::s_RTTI("CarCamera", CarCamera::kClassId, &NoRTTIFields, &SimpleCamera::s_RTTI);

namespace {

// Indexed by view number, so the order has to match the cases in RunViewSetup.
const char* const kCarCameraViewNames[CarCamera::kViewCount] = {
    "BackCam1",      "BackCam2", "OrbitCam", "HelicopterCam", "BonnetCam", "FrontBumperCam", "DriverCam",
    "InsideSpyCam1", "InsideSpyCam2", "WheelCam", "ForCam", "ForCam2", "BackRear", "WheelRear", "FrontRear"};

struct CarCameraBlockName {
  const char* name;
  int view;
};
constexpr CarCameraBlockName kCarCameraBlockNames[] = {
    {"Back1", 0}, {"Back2", 1}, {"Bonnet", 4}, {"FrontBumper", 5}, {"Driver", 6}};

// Views 11 to 14 get chase values in SetupChaseView but count as attached here, in step with
// OnPostUpdate, which sends them to UpdateAttached. Changing one place without the other would mix
// the two kinds of state.
bool CarCameraIsChaseView(int view) { return (view >= 0 && view <= 3) || view == 10; }

// Attached values of the views that start from the chase values of view 10.
struct CarCameraRearView {
  float turn, tilt, left, up, forward;
};
// The row is the view number minus 11. View 12 takes row 1: turned 180 degrees, no tilt, 100 up
// and -350 forward.
constexpr CarCameraRearView kCarCameraRearViews[4] = {
    {180, 0, 0, 100, 500}, {180, 0, 0, 100, -350}, {170, 0, -210, 50, 260}, {145, 10, -250, 130, 400}};

}  // namespace

const char* CarCamera::GetViewName(int view) {
  return view >= 0 && view < kViewCount ? kCarCameraViewNames[view] : "";
}

// Letter case is ignored, so "bonnet" and "Bonnet" both give view 4. A null or unknown name gives
// -1, which SetView would refuse.
int CarCamera::ViewOfBlockName(const char* name) {
  for (const CarCameraBlockName& entry : kCarCameraBlockNames) {
    if (name && strcasecmp(entry.name, name) == 0) return entry.view;
  }
  return -1;
}

// Compares the key with each name in the tables and writes the value through a member pointer, so
// a new float or vector setting needs just a new row. A key that matches no name changes nothing.
void CamStateParams::ParseKey(const ScriptRef& k) {
  struct FloatKey {
    const char* name;
    float CamStateParams::*field;
  };
  static const FloatKey kFloats[] = {
      {"AngleH", &CamStateParams::AngleH},         {"AngleV", &CamStateParams::AngleV},
      {"FOV", &CamStateParams::FOV},               {"FOVStart", &CamStateParams::FOVStart},
      {"FOVEnd", &CamStateParams::FOVEnd},         {"FOVMinSpeed", &CamStateParams::FOVMinSpeed},
      {"FOVMaxSpeed", &CamStateParams::FOVMaxSpeed}, {"Speed", &CamStateParams::Speed},
      {"FOVSpeed", &CamStateParams::FOVSpeed},     {"AccelMin", &CamStateParams::AccelMin},
      {"AccelMax", &CamStateParams::AccelMax},     {"AccelSpeed", &CamStateParams::AccelSpeed},
      {"BrakeMin", &CamStateParams::BrakeMin},     {"BrakeMax", &CamStateParams::BrakeMax},
      {"BrakeSpeed", &CamStateParams::BrakeSpeed}, {"MRBMinSpeed", &CamStateParams::MRBMinSpeed},
      {"MRBMaxSpeed", &CamStateParams::MRBMaxSpeed}, {"MRBMax", &CamStateParams::MRBMax},
      {"TurningAngleLeft", &CamStateParams::TurningAngleLeft},
      {"TurningAngleRight", &CamStateParams::TurningAngleRight},
      {"TurningSpeed", &CamStateParams::TurningSpeed}, {"TurningSpeedReturn", &CamStateParams::TurningSpeedReturn},
      {"DirInterpolation", &CamStateParams::DirInterpolation},
      {"MinAngleToModifyInterpolation", &CamStateParams::MinAngleToModifyInterpolation},
      {"FollowCarLinVel", &CamStateParams::FollowCarLinVel}};
  struct VecKey {
    const char* name;
    vec3 CamStateParams::*field;
  };
  static const VecKey kVecs[] = {{"Offset", &CamStateParams::Offset},
                                 {"FOVOffset", &CamStateParams::FOVOffset},
                                 {"AccelOffsetMin", &CamStateParams::AccelOffsetMin},
                                 {"AccelOffsetMax", &CamStateParams::AccelOffsetMax},
                                 {"BrakeOffsetMin", &CamStateParams::BrakeOffsetMin},
                                 {"BrakeOffsetMax", &CamStateParams::BrakeOffsetMax}};
  for (const FloatKey& key : kFloats) {
    if (k.IsKeyword(key.name)) this->*key.field = k.GetFloat(0);
  }
  for (const VecKey& key : kVecs) {
    if (k.IsKeyword(key.name)) this->*key.field = vec3(k.GetFloat(0), k.GetFloat(1), k.GetFloat(2));
  }
  if (k.IsKeyword("HideTarget")) HideTarget = k.GetInt(0) != 0;
}

void CamStateParams::ParseBlock(const ScriptRef& block) {
  // Set even for a block without keys, after which the Apply methods take the record's offset and
  // angles over the view's built-in ones. Parsing a second block changes just the fields it names.
  Loaded = true;
  for (ScriptRef child = block.Child(); child; child = child.Next()) ParseKey(child);
}

// Writes the values that ApplyChaseRecord and ApplyAttachedRecord read, plus HideTarget; the
// speed, acceleration, brake and turning settings are not in the chunk. Load reads by position, so
// both methods must keep the same order.
void CamStateParams::Save(ISaveFile* file) const {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  c->WriteInt(Loaded ? 1 : 0);
  c->WriteVec3(Offset);
  c->WriteFloat(AngleH);
  c->WriteFloat(AngleV);
  c->WriteFloat(FOV);
  c->WriteInt(HideTarget ? 1 : 0);
  c->WriteFloat(DirInterpolation);
  c->WriteFloat(MinAngleToModifyInterpolation);
  c->WriteFloat(FollowCarLinVel);
}

void CamStateParams::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  Loaded = c->ReadInt() != 0;
  Offset = c->ReadVec3();
  AngleH = c->ReadFloat();
  AngleV = c->ReadFloat();
  FOV = c->ReadFloat();
  HideTarget = c->ReadInt() != 0;
  DirInterpolation = c->ReadFloat();
  MinAngleToModifyInterpolation = c->ReadFloat();
  FollowCarLinVel = c->ReadFloat();
}

IControlObject* CarCamera::TargetControl() const { return race_casts::LiveCast<IControlObject>(m_Target); }
ICameraTarget* CarCamera::TargetVehicle() const { return camera_hooks::AsCameraTarget(m_Target); }

// Prefers the vehicle's own chassis velocity, then that of the first physics body. The body count
// is checked because a target may have a physics bind with no body.
vec3 CarCamera::TargetChassisVelocity() const {
  if (const ICameraTarget* vehicle = TargetVehicle()) return vehicle->GetChassisVelocity();
  IControlObject* control = TargetControl();
  IOdePhysicsBind* body = control ? control->OdePhysicsBind() : nullptr;
  return body && body->GetBodyCount() > 0 ? body->GetBodyVelocity(0) : vec3();
}

float CarCamera::PhysicsTime() const {
  IOdeManagerBind* physics = OdeManagerBind();
  return physics ? static_cast<float>(physics->GetPhysicsTime()) : static_cast<float>(GetTime());
}

void CarCamera::OnCreate() {
  SimpleCamera::OnCreate();
  if (auto* level = dynamic_cast<Level*>(GetLevel())) m_FOV = level->m_CameraFov;
  fieldOfView = m_FOV;
  SetFOV(m_FOV);
  // Each slot gets its own record, which this camera owns until OnDestroy deletes it.
  for (CamStateParams*& record : m_ViewParams) record = new CamStateParams();
  SetClipFar(100000.0f);
  // The view records a vehicle tuned go into saves with the camera.
  SetMarks(SaveMarks::kSaveable);
}

void CarCamera::OnDestroy() {
  for (CamStateParams*& record : m_ViewParams) {
    delete record;
    record = nullptr;
  }
  SimpleCamera::OnDestroy();
}

void CarCamera::OnFrame() {
  SimpleCamera::OnFrame();
  const float now = static_cast<float>(GetTime());
  m_FrameTime = now - m_LastTime;
  m_LastTime = now;
}

void CarCamera::OnPostUpdate() {
  if (m_View == 0 || m_View == 1) {
    UpdateChaseWithObstacles();
  } else if (m_View == 2 || m_View == 3 || m_View == 10) {
    UpdateChaseFrame();
  } else if (m_View >= 4 && m_View < kViewCount) {
    UpdateAttached();
  }
}

void CarCamera::Save(ISaveFile* file) {
  SimpleCamera::Save(file);
  for (CamStateParams* record : m_ViewParams) {
    // A missing record is written as a default one, so Load, which reads one chunk per slot in
    // order, stays aligned.
    CamStateParams empty;
    (record ? *record : empty).Save(file);
  }
}

void CarCamera::Load(ISaveFile* file) {
  SimpleCamera::Load(file);
  for (CamStateParams*& record : m_ViewParams) {
    if (!record) record = new CamStateParams();
    record->Load(file);
  }
}

void CarCamera::Update() {
  if (m_View >= 0 && m_View < kViewCount) RunViewSetup(m_View);
}

void CarCamera::RunViewSetup(int view) {
  switch (view) {
    case 0: SetupBackCam1(); break;
    case 1: SetupBackCam2(); break;
    case 2: SetupOrbitCam(); break;
    case 3: SetupHelicopterCam(); break;
    case 4: SetupBonnetCam(); break;
    case 5: SetupFrontBumperCam(); break;
    case 6: SetupDriverCam(); break;
    case 7: SetupInsideSpyCam1(); break;
    case 8: SetupInsideSpyCam2(); break;
    case 9: SetupWheelCam(); break;
    case 10: SetupForCam(); break;
    case 11: SetupForCam2(); break;
    case 12: SetupBackRear(); break;
    case 13: SetupWheelRear(); break;
    case 14: SetupFrontRear(); break;
    default: return;
  }
  // Runs a first update with the fresh values, so the camera does not wait for the next frame to
  // take up the new view.
  OnPostUpdate();
}

void CarCamera::SetupChaseView(int view) {
  // Has to run before the assignments below: for a chase view it zeroes the shake frequencies, the
  // drifts and the orbit that views 2 and 3 then fill in.
  ResetViewState();
  struct ChaseValues {
    float gain, soft, weight, lookHeight, height, distance;
  };
  static const ChaseValues kValues[] = {{0.004f, 20, 0.25f, 110, 100, 460}, {0.003f, 20, 0.25f, 180, 160, 450},
                                        {0.0001f, 0, 0, 150, 100, 550},     {0.0001f, 0, 0, 0, 800, 2000},
                                        {100, 0, 0, 50, 50.1f, 450}};
  // Views 0 to 3 have their own rows and the others share the last one, so view 12 starts with
  // height 50.1 and distance 450.
  const int row = view <= 3 ? view : 4;
  const ChaseValues& v = kValues[row];
  m_TurnGain = v.gain, m_TurnSoftAngle = v.soft, m_VelocityWeight = v.weight;
  m_LookHeight = v.lookHeight, m_Height = v.height, m_Distance = v.distance;
  m_SwayRate = 0.0f;
  if (view == 1) m_FOV = 90.0f;
  if (view == 2) {
    m_ShakeA.frequency = 8, m_ShakeA.amplitude = 7, m_ShakeA.smoothing = 0.15f;
    m_ShakeB.frequency = 0.6f, m_ShakeB.amplitude = 140, m_ShakeB.smoothing = 0.01f;
    m_OrbitSpeed = 15.0f, m_OrbitAngle = ViewRandom().FloatInRange(0.0f, 360.0f);
    m_HeightDrift = {0.05f, -1.0f, 0.9975f, 20.0f, 100.0f};
    m_SwayRate = 0.05f, m_FOV = 75.0f;
  } else if (view == 3) {
    m_ShakeA.frequency = 8, m_ShakeA.amplitude = 20, m_ShakeA.smoothing = 0.25f;
    m_ShakeB.frequency = 0.4f, m_ShakeB.amplitude = 400, m_ShakeB.smoothing = 0.01f;
    m_OrbitSpeed = 1.0f, m_OrbitAngle = ViewRandom().FloatInRange(0.0f, 360.0f);
    m_FOVDrift = {0.05f, -1.0f, 0.9975f, 35.0f, 90.0f};
    m_HeightDrift = {0.05f, -1.0f, 0.9975f, 200.0f, 1300.0f};
    m_SwayRate = 0.01f, m_FOV = 65.0f;
  } else if (view >= 10) {
    m_OrbitAngle = 180.0f, m_OrbitSpeed = 0.0f, m_FOV = 75.0f;
  }
  ResetHeading();
  const float watchdog = view <= 1 ? -1.0f : 0.0f;
  m_OutOfViewTime = m_OccludedTime = m_FogTime = watchdog;
  // Comes after the built-in values and before SetFOV, so a loaded record wins and its field of
  // view is the one applied.
  if (view <= 1) ApplyChaseRecord(view);
  if (view >= 11) {
    const CarCameraRearView& r = kCarCameraRearViews[view - 11];
    m_Turn = r.turn, m_Tilt = r.tilt, m_OffsetLeft = r.left, m_OffsetUp = r.up, m_OffsetForward = r.forward;
    // Replaces the 75 that the branch for views 10 and up has just set.
    m_FOV = 80.0f;
  }
  SetFOV(m_FOV);
}

void CarCamera::SetupAttachedView(int view) {
  ResetAttachedView();
  ResetViewState();
  switch (view) {
    case 4: m_OffsetLeft = 0, m_OffsetUp = 110, m_OffsetForward = 160, m_FOV = 98; break;
    case 5: m_OffsetLeft = 0, m_OffsetUp = 40, m_OffsetForward = 100, m_FOV = 98; break;
    // No offsets are set for this view, so it depends on what the two resets above left, unless a
    // loaded record replaces them.
    case 6: m_AlwaysOnTop = true, m_FOV = 85; break;
    case 7: m_OffsetLeft = 0, m_OffsetUp = 115, m_OffsetForward = -40, m_AlwaysOnTop = true, m_FOV = 80; break;
    case 8:
      m_FOV = 110, m_Tilt = 30, m_Turn = 130, m_OffsetLeft = -50, m_OffsetUp = 125, m_OffsetForward = 40;
      m_AlwaysOnTop = true;
      break;
    default: m_FOV = 80, m_OffsetLeft = 40, m_OffsetUp = 50, m_OffsetForward = -80, m_WheelIndex = 2; break;
  }
  // ResetAttachedView has already switched the flag off on the target's model, so the model needs
  // another call just when a case turned it on.
  if (m_AlwaysOnTop) ApplyAlwaysOnTop();
  ApplyAttachedRecord(view, view >= 6 && view <= 8);
  SetFOV(m_FOV);
}

// Offset is read as x left, y height, z distance. AngleH feeds the tilt and AngleV the turn, the
// same pairing as in ApplyAttachedRecord and TuneViewByKey. Offset and angles are taken even when
// zero, while the other values count only above zero: an FOV of 0 keeps the view's own, such as 90
// for view 1.
void CarCamera::ApplyChaseRecord(int view) {
  const CamStateParams* r = GetViewParams(view);
  if (!r || !r->Loaded) return;
  m_Height = r->Offset.y, m_Distance = r->Offset.z, m_OffsetLeft = r->Offset.x;
  m_Tilt = r->AngleH, m_Turn = r->AngleV;
  if (r->DirInterpolation > 0.0f) m_TurnGain = r->DirInterpolation;
  if (r->MinAngleToModifyInterpolation > 0.0f) m_TurnSoftAngle = r->MinAngleToModifyInterpolation;
  if (r->FollowCarLinVel > 0.0f) m_VelocityWeight = r->FollowCarLinVel;
  if (r->FOV > 0.0f) m_FOV = r->FOV;
}

void CarCamera::ApplyAttachedRecord(int view, bool tune) {
  const CamStateParams* r = GetViewParams(view);
  if (!r || !r->Loaded) return;
  m_OffsetLeft = r->Offset.x, m_OffsetUp = r->Offset.y, m_OffsetForward = r->Offset.z;
  m_Tilt = r->AngleH, m_Turn = r->AngleV;
  // Gives the tuning keys their starting angles; without this the first Shift step would jump away
  // from the recorded angle.
  if (tune) m_TuneTilt = m_Tilt, m_TuneTurn = m_Turn;
  if (r->FOV > 0.0f) m_FOV = r->FOV;
}

void CarCamera::GetViewPosition(vec3& out) {
  if (m_View == 6) {
    GetDriverPosition(out);
  } else if (m_View == 9) {
    GetWheelPosition(out);
  } else {
    GetAttachedPosition(out);
  }
}

void CarCamera::LookFrom(const vec3& lookPoint, const vec3& position) {
  if (CarCameraIsChaseView(m_View)) {
    LookAtChase(lookPoint, position);
  } else {
    LookAtAttached(lookPoint, position);
  }
}

bool CarCamera::ClampToGround(vec3& point, float margin) {
  return CarCameraIsChaseView(m_View) ? GroundHeightChase(point, margin) : GroundHeight(point, margin);
}

void CarCamera::ResetViewState() {
  // Chooses by m_View, not by the view number handed to a setup method, so m_View must be set
  // before any setup runs, as SetView does.
  if (CarCameraIsChaseView(m_View)) {
    ResetChaseState();
  } else {
    ResetAttachedState();
  }
}

void CarCamera::TuneViewByKey(int key, bool pressed) {
  if (!pressed || !g_DeveloperOptions.EnableDebugKeys || !m_Tuning) return;
  const bool shift = g_pTools && g_pTools->IsKeyDown(42);
  switch (key) {
    case 199: m_OffsetForward += 1; break;
    // With Shift held the step is 5 on the tuning angle, which is then copied to the live one;
    // without it the offset moves by 1.
    case 207: shift ? (m_TuneTurn -= 5, m_Turn = m_TuneTurn) : (m_OffsetForward -= 1); break;
    case 201: shift ? (m_TuneTilt -= 5, m_Tilt = m_TuneTilt) : (m_OffsetUp += 1); break;
    case 209: shift ? (m_TuneTilt += 5, m_Tilt = m_TuneTilt) : (m_OffsetLeft -= 1); break;
    case 210: m_OffsetUp -= 1; break;
    case 211: shift ? (m_TuneTurn += 5, m_Turn = m_TuneTurn) : (m_OffsetLeft += 1); break;
    default: return;
  }
  // Writes the tuned values back into the record, so the view's next setup and a save both see
  // them. A record that was never loaded is left alone.
  CamStateParams* r = GetViewParams(m_View);
  if (!r || !r->Loaded) return;
  r->Offset = vec3(m_OffsetLeft, m_OffsetUp, m_OffsetForward);
  r->AngleH = m_Tilt, r->AngleV = m_Turn;
}

void CarCamera::ApplyAlwaysOnTop() {
  if (auto* model = dynamic_cast<IModelObject*>(m_Target)) model->SetAlwaysOnTop(m_AlwaysOnTop);
}

void CarCamera::SetView(int view) {
  // An out-of-range number is ignored and the current view goes on.
  if (view >= kViewCount || view < 0) return;
  m_View = view;
  AttachToTarget();
}

void CarCamera::AttachToTarget() {
  EnterView(GetViewName(m_View));
  HideFlash();
}

void CarCamera::EnterView(const char*) {
  // Takes the target's model off the top before the new setup, so leaving views 6 to 8 does not
  // carry the setting along; those setups turn it on again.
  m_AlwaysOnTop = false;
  ApplyAlwaysOnTop();
  Update();
}

void CarCamera::SetFOVAndTop() {
  m_OutOfViewTime = m_OccludedTime = m_FogTime = -1.0f;
  m_AlwaysOnTop = false;
  ApplyAlwaysOnTop();
  SetFOV(m_FOV);
}

// Raises the point and returns true only when it lies below terrain height plus margin. With
// terrain at 100 and a margin of 20, a point at 110 moves to 120, while one at 120 stays and gives
// false.
bool CarCamera::GroundHeight(vec3& point, float margin) {
  const ILevel* level = GetLevel();
  if (!level) return false;
  const float h = level->TerrainHeight(point.x, point.z);
  if (h + margin <= point.y) return false;
  point.y = h + margin;
  return true;
}

bool CarCamera::GroundHeightChase(vec3& point, float margin) {
  const bool raised = GroundHeight(point, margin);
  // While the ground keeps pushing the camera up, the drift's target height climbs by 300 per unit
  // of frame time, so a step of 0.02 adds 6. A rate of 0, as ResetChaseState leaves it, turns this
  // off.
  if (raised && m_HeightDrift.rate > 0.0f) m_HeightDrift.target += m_FrameTime * 300.0f;
  return raised;
}

void CarCamera::PointAlong(const vec3& direction, const vec3& position) {
  // The first argument is a point one unit from position, opposite to direction, not the direction
  // itself.
  FromForwardUpPos(position - cam::Normalized(direction), vec3(0, 1, 0), position);
}

void CarCamera::GetTargetPosition(vec3& out) {
  // The last known position is remembered, so a target that is gone still yields the place where
  // it was last seen.
  if (IControlObject* control = TargetControl()) m_TargetPosition = control->GetWorldPosition();
  out = m_TargetPosition;
}

// Without a live target the output is left untouched, here and in GetTargetForward, so the caller
// must give it a usable value first.
void CarCamera::GetTargetUp(vec3& out) {
  if (IControlObject* control = TargetControl()) out = control->GetUpVector();
}

void CarCamera::GetTargetForward(vec3& out) {
  if (IControlObject* control = TargetControl()) out = control->GetForwardVector();
}

// Shake amplitude and smoothing are left as they were, and so is the sway rate, which
// SetupChaseView sets itself. It must run before a setup fills these channels, or it would wipe
// the new values.
void CarCamera::ResetChaseState() {
  for (CarCameraShakeChannel* s : {&m_ShakeA, &m_ShakeB}) {
    s->previous = s->next = s->last = vec3();
    s->rate = s->phase = s->frequency = 0.0f;
  }
  m_SwayAngle = 0.0f, m_SwayStart = -1.0f;
  m_FOVDrift.rate = 0.0f, m_FOVDrift.target = -1.0f;
  m_HeightDrift.rate = 0.0f, m_HeightDrift.target = -1.0f;
  m_OrbitSpeed = 0.0f, m_OrbitAngle = 0.0f;
}

void CarCamera::ResetAttachedView() {
  m_Tilt = m_Turn = 0.0f;
  m_OffsetLeft = 0.0f, m_OffsetUp = 158.0f, m_OffsetForward = 65.0f;
  m_FOV = 80.0f;
  SetFOVAndTop();
  m_OutOfViewTime = m_OccludedTime = m_FogTime = -1.0f;
}

// Leaves m_View unchanged, so both ResetViewState and the closing OnPostUpdate still follow the
// current view number. The camera values become a tilt of 88 degrees and 300 up, with view 4's
// recorded field of view if that is above zero, else the one left by the resets.
void CarCamera::SetupTopView() {
  ResetAttachedView();
  ResetViewState();
  m_Tilt = 88.0f, m_Turn = 0.0f;
  m_OffsetLeft = 0.0f, m_OffsetUp = 300.0f, m_OffsetForward = 0.0f;
  if (const CamStateParams* bonnet = GetViewParams(4); bonnet && bonnet->FOV > 0.0f) m_FOV = bonnet->FOV;
  SetFOV(m_FOV);
  OnPostUpdate();
}
