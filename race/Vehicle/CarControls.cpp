// The car's tuning curves, the rider's controls, its own camera view and the
// camera attachments of its parameter script.

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CarCamera.h"
#include "race/Vehicle/Car.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"

// Both tables are indexed by surface id and shared by all cars, so the car that runs LoadCurves
// last also decides the entries UpdateWheels reads for the others. A null entry counts as a factor
// of 1 there.
Curve* g_apSlipLatCurves[13] = {};
Curve* g_apSlipLongCurves[13] = {};

// Clearing slot 0 matters beyond the pointers themselves: LoadCurves tests it to decide whether an
// arcade car must first do a normal load.
void Car::ResetSlipCurveTables() {
  std::fill(std::begin(g_apSlipLatCurves), std::end(g_apSlipLatCurves), nullptr);
  std::fill(std::begin(g_apSlipLongCurves), std::end(g_apSlipLongCurves), nullptr);
}

namespace car_controls {

constexpr int kTarmacSurfaces[3] = {1, 7, 10};
constexpr float kAnalogFullSpeedKmh = 120.0f;
constexpr const char* kAttachmentNames[5] = {"Driver", "FrontBumper", "Back1", "Back2", "Bonnet"};

void FillAll(Curve* table[13], Curve* curve) { std::fill(table, table + 13, curve); }
void FillTarmac(Curve* table[13], Curve* curve) {
  for (int s : kTarmacSurfaces) table[s] = curve;
}

// The view a camera attachment feeds, for the five names only (exact case).
CamStateParams* AttachmentPoint(CarCamera* camera, const qrv::string& name) {
  if (!camera) return nullptr;
  for (const char* known : kAttachmentNames) {
    if (std::strcmp(name.c_str(), known) == 0) return camera->GetViewParams(CarCamera::ViewOfBlockName(known));
  }
  return nullptr;
}

}  // namespace car_controls

// A slot the physics step reads must never be empty: a curve the file lacks
// is said once in the crash log and replaced by a flat curve of 1, which
// leaves whatever it multiplies unchanged.
Curve* Car::RequiredCurve(const char* name) {
  CurveManager* manager = CurveManager::Get();
  // Despite the name, the result is null when there is no curve manager, so readers of these slots
  // still need their null checks.
  if (!manager) return nullptr;
  if (Curve* curve = manager->GetCurve(name)) return curve;
  CrashLogWarning("Car: the curve file has no curve \"%s\"; a flat curve of 1 stands in for it\n", name);
  auto* flat = new CurveSpline();
  for (int i = 0; i < 3; ++i) flat->RemovePoint(0);
  flat->AddPoint(0.0f, 1.0f);
  flat->AddPoint(1.0f, 1.0f);
  flat->SetName(name);
  flat->SetSampleCount(2);
  flat->Sample(2);
  manager->Add(flat);
  return flat;
}

// Engine and gearbox must exist before this runs, because their curves are handed over here only
// when the pointers are set.
void Car::LoadCurves() {
  CurveManager* manager = CurveManager::Get();
  if (!manager) return;
  auto optional = [manager](const char* name) { return manager->GetCurve(name); };
  m_pCurveTorqueNormal = optional("car_engine_torque_normal");
  m_pCurveTorqueSport = optional("car_engine_torque_sport");
  m_pCurveTorqueCoeff = optional("car_engine_torque_coeff");
  m_pCurveEngineResistance = optional("engine_resistance_coeff");
  m_pCurveMaxTurnAngleTarmac = RequiredCurve("car_max_turn_angle_tarmac");
  m_pCurveMaxTurnAngleLoose = RequiredCurve("car_max_turn_angle_loose");
  m_pCurveTurnSpeedTarmac = RequiredCurve("car_turn_speed_tarmac");
  m_pCurveTurnSpeedLoose = RequiredCurve("car_turn_speed_loose");
  m_pCurveKeyTurnTarmac = RequiredCurve("wheel_turn_ratio");
  m_pCurveAnalogSteerKey = RequiredCurve("tarmac_car_turn_speed_key");
  m_pCurveKeyTurnLoose2WD = RequiredCurve("loose_car_turn_speed_key_2WD");
  m_pCurveKeyTurnLoose4WD = RequiredCurve("loose_car_turn_speed_key_4WD");
  m_pCurveBrakeKey = RequiredCurve("car_brake_strength_key");
  m_pCurveSlipLatByLongLoose = RequiredCurve("loose_slip_ratio_lat_by_long_modifier");
  m_pCurveSlipLongByLatLoose = RequiredCurve("loose_slip_ratio_long_by_lat_modifier");
  m_pCurveSlopeSlip = optional("slope_slip");
  // Loose goes into every slot first and tarmac then replaces 1, 7 and 10; the other order would
  // wipe the tarmac entries.
  car_controls::FillAll(g_apSlipLongCurves, RequiredCurve("loose_slip_ratio_long"));
  car_controls::FillTarmac(g_apSlipLongCurves, RequiredCurve("tarmac_slip_ratio_long"));
  m_pCurveTireResistanceLat = optional("tire_resistance_lat");
  m_pCurveSlipBySpeedLoose = RequiredCurve("loose_slip_by_speed_modifier");
  m_pCurveBrakeStrength = RequiredCurve("brake_strength");
  if (m_pEngine) {
    m_pEngine->SetTorqueCurves(m_pCurveTorqueNormal, m_pCurveTorqueSport, m_pCurveTorqueCoeff);
    m_pEngine->SetResistanceCurve(m_pCurveEngineResistance);
  }
  Curve* pressureIncrease = optional("engine_pressure_increase_curve");
  Curve* pressureMax = optional("engine_max_pressure_curve");
  if (m_pEngine) m_pEngine->SetPressureCurves(pressureMax, pressureIncrease);
  Curve* accelLoose = optional("differ_accel_loose");
  Curve* accelTarmac = optional("differ_accel_tarmac");
  Curve* speed = optional("differ_speed");
  Curve* turning = optional("differ_turning");
  Curve* slide = optional("differ_slide");
  // Each tuple is kind, ground, curve. Kind 0 is read with drive input, 1 with steering, 2 with
  // sideways slide and 3 with speed; ground 0 is tarmac and 1 loose. The loose slots for slide and
  // speed are not written here, and a null slot evaluates to 1.
  for (auto [kind, ground, curve] : {std::tuple{0, 0, accelTarmac}, std::tuple{3, 0, speed}, std::tuple{2, 0, slide},
                                     std::tuple{1, 0, turning}, std::tuple{0, 1, accelLoose}, std::tuple{1, 1, turning}}) {
    for (int axle = 0; axle < 3; ++axle) SetDiffCurve(kind, ground, axle, curve);
  }
  m_pCurveTurnHelpTimeLoose = optional("digital_turning_help_time_loose");
  m_pCurveTurnHelpTimeTarmac = RequiredCurve("digital_turning_help_time_tarmac");
  m_pCurveTurnHelpSpeedLoose = optional("digital_turning_help_speed_coeff_loose");
  m_pCurveTurnHelpSpeedTarmac = RequiredCurve("digital_turning_help_speed_coeff_tarmac");
  m_pCurveAirResistance = RequiredCurve("air_resistance");
  m_pCurveAirResistanceMod = optional("air_resistance_mod");
  if (m_pGearbox) m_pGearbox->SetLaunchCurve(optional("change_to_first_gear_time"));
  m_pCurveArcadeTurnSpeed = RequiredCurve("arcade_turn_speed_modifier");
  if (m_pEngine) m_pEngine->SetLoadCurve(optional("engine_load_curve"));
  if (!m_bArcadeHandling) {
    LoadSlipCurves();
    return;
  }
  // The arcade curves replace only the tarmac entries: the loose ones must
  // come from a normal load, which no car may have done yet.
  if (!g_apSlipLatCurves[0]) LoadSlipCurves();
  LoadArcadeSlipCurves();
}

void Car::LoadSlipCurves() {
  if (!CurveManager::Get()) return;
  m_pCurveSlipLatByLongTarmac = RequiredCurve("tarmac_slip_ratio_lat_by_long_modifier");
  m_pCurveSlipLongByLatTarmac = RequiredCurve("tarmac_slip_ratio_long_by_lat_modifier");
  car_controls::FillAll(g_apSlipLatCurves, RequiredCurve("loose_slip_ratio_lat"));
  car_controls::FillTarmac(g_apSlipLatCurves, RequiredCurve("tarmac_slip_ratio_lat"));
  m_pCurveSlipBySpeedTarmac = RequiredCurve("tarmac_slip_by_speed_modifier");
}

// Replaces entries 1, 7 and 10 in both tables and leaves the loose ones alone. Running it before
// LoadSlipCurves would lose the lateral tarmac curve again.
void Car::LoadArcadeSlipCurves() {
  if (!CurveManager::Get()) return;
  m_pCurveSlipLatByLongTarmac = RequiredCurve("tarmac_slip_ratio_lat_by_long_modifier_arcade");
  m_pCurveSlipLongByLatTarmac = RequiredCurve("tarmac_slip_ratio_long_by_lat_modifier_arcade");
  car_controls::FillTarmac(g_apSlipLatCurves, RequiredCurve("tarmac_slip_ratio_lat_arcade"));
  car_controls::FillTarmac(g_apSlipLongCurves, RequiredCurve("tarmac_slip_ratio_long_arcade"));
}

void Car::Accelerate(float x, bool releaseBrake) {
  if (m_bInputBlocked || IsDead()) return;
  const float request = std::min(x, m_fMaxThrottle);
  // The cap comes first and the cut takes a share of what is left: x 1.0 with a cap of 0.8 and a
  // cut of 0.25 gives 0.8 - 0.2 = 0.6.
  m_fThrottle = request - request * m_fThrottleCut;
  if (releaseBrake) m_fBrake = 0.0f;
  OnBrakeStop();
}

void Car::ReleaseThrottle(bool releaseBrake) {
  m_fThrottle = 0.0f;
  if (releaseBrake) m_fBrake = 0.0f;
}

void Car::Brake(float x, bool releaseThrottle) {
  if (m_bInputBlocked || IsDead()) return;
  if (releaseThrottle) m_fThrottle = 0.0f;
  m_fBrake = std::min(x, m_fMaxBrake);
  OnBrakeStart();
  // ApplyBrakes reads m_pCurveBrakeKey at the time elapsed since this stamp; ReleaseBrake sets it
  // to -1, which switches that curve off.
  m_fBrakeKeyTime = PhysicsNow();
}

void Car::ReleaseBrake(bool releaseThrottle) {
  if (releaseThrottle) m_fThrottle = 0.0f;
  m_fBrake = 0.0f;
  OnBrakeStop();
  m_fBrakeKeyTime = -1.0f;
}

// Takes a positive amount and applies the sign itself: 0.7 becomes a target of -0.7. The returned
// value is the shaped and capped amount, still positive in that case.
float Car::SteerLeft(float x) {
  if (ShapeLeftSteerInput()) x = ShapeSteerInput(x);
  x = std::min(x, GetMaxSteerLeft());
  m_fSteerTarget = -x;
  m_bSteerLeftHeld = true;
  if (GetSteerInputRate() == FLT_MAX) m_fSteerInput = -x;
  m_fSteerKeyTime = PhysicsNow();
  // Easing off counts as a reversal: going from -0.8 to -0.5 gives -0.5 > -0.8, and ApplyYawHelp
  // then damps the spin instead of adding to it. The comparison must precede the next line, which
  // overwrites the old value.
  m_bSteerReversal = m_fSteerInput > m_fLastSteerLeft;
  m_fLastSteerLeft = m_fSteerInput;
  return x;
}

float Car::SteerRight(float x) {
  if (ShapeRightSteerInput()) x = ShapeSteerInput(x);
  x = std::min(x, GetMaxSteerRight());
  m_fSteerTarget = x;
  m_bSteerRightHeld = true;
  if (GetSteerInputRate() == FLT_MAX) m_fSteerInput = x;
  m_fSteerKeyTime = PhysicsNow();
  m_bSteerReversal = m_fSteerInput < m_fLastSteerRight;
  m_fLastSteerRight = m_fSteerInput;
  return x;
}

void Car::SteerLeftFull() {
  SteerLeft(1.0f);
  // Drops a reversal SteerLeft may have found, so ApplyYawHelp steers on a full-lock request
  // instead of damping.
  m_bSteerReversal = false;
}

void Car::SteerRightFull() {
  SteerRight(1.0f);
  m_bSteerReversal = false;
}

void Car::ReleaseSteerLeft() {
  m_bSteerLeftHeld = false;
  // If the right side is still held, steering goes straight to full right, 1.0, and otherwise to
  // centre. Input and target are set together, so no ramp follows.
  m_fSteerTarget = m_fSteerInput = m_bSteerRightHeld ? 1.0f : 0.0f;
  m_fSteerKeyTime = -1.0f;
}

void Car::ReleaseSteerRight() {
  m_bSteerRightHeld = false;
  m_fSteerTarget = m_fSteerInput = m_bSteerLeftHeld ? -1.0f : 0.0f;
  m_fSteerKeyTime = -1.0f;
}

// At standstill x comes back unchanged. With a blend of 1 at 60 km/h, x 0.5 and a curve value of
// 0.3 give 0.5 + (0.3 - 0.5) * 1 * 0.5 = 0.4.
float Car::ShapeSteerInput(float x) {
  const float s = std::min(GetSpeedKmh() / car_controls::kAnalogFullSpeedKmh, 1.0f);
  const float shaped = m_pCurveAnalogSteerKey ? m_pCurveAnalogSteerKey->GetValue(x) : x;
  return x + (shaped - x) * m_fAnalogSteerKeyBlend * s;
}

float Car::GetSteerInputRate() { return FLT_MAX; }

void Car::UpdateSteerInput() {
  const float rate = GetSteerInputRate();
  if (m_fSteerInput == m_fSteerTarget) return;
  if (rate == FLT_MAX) {
    m_fSteerInput = m_fSteerTarget;
    return;
  }
  // When input and target lie on opposite sides, the way back to centre is skipped: from -0.6
  // toward 1.0 the ramp starts at 0.
  if (m_fSteerInput * m_fSteerTarget < 0.0f) m_fSteerInput = 0.0f;
  const float step = rate * GetTimeDelta();
  m_fSteerInput = m_fSteerInput < m_fSteerTarget ? std::min(m_fSteerInput + step, m_fSteerTarget)
                                                 : std::max(m_fSteerInput - step, m_fSteerTarget);
}

// The bare file name of the mesh, lower case: "Data/Quads/Quad01.MSH" is "quad01".
qrv::string& Car::GetCarName(qrv::string& out) {
  std::string name = GetMeshName();
  // Lower case comes before the search for ".msh", or an upper-case extension would stay in the
  // name. The unsigned char parameter matters because std::tolower is undefined for negative
  // values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const auto ext = name.find(".msh");
  if (ext != std::string::npos) name.erase(ext);
  out = qrv::string(name.c_str());
  return out;
}

IGSObject* Car::EnsureCamera() {
  if (m_pCamera) return m_pCamera;
  CRTTI* cameraClass = FindGameClass(kCameraClassName);
  IGSObject* camera = cameraClass ? CreateObject(cameraClass, true, nullptr) : nullptr;
  if (!camera) return nullptr;
  // Pointer and id are stored before InitObject, so a nested call to EnsureCamera returns this
  // camera instead of creating a second.
  m_pCamera = camera;
  m_iCameraId = camera->GetID();
  if (auto* carCamera = dynamic_cast<CarCamera*>(camera)) carCamera->SetTarget(this);
  camera->InitObject(this);
  return camera;
}

void Car::ActivateCarView(ILevel* level, int viewId) {
  if (!level) return;
  m_pPrevViewLevel = level;
  m_iPrevViewId = viewId;
  level->ListenerOnViewActive(viewId, false);
  level->DeactivateView(viewId);
  IGSObject* camera = EnsureCamera();
  if (!camera) return;
  if (m_iOwnViewId == -1) m_iOwnViewId = level->AddView(camera->GetName(), dynamic_cast<IBaseCamera*>(camera), 0, 0, 1, 1);
  level->ActivateView(m_iOwnViewId);
  level->ListenerOnViewActive(m_iOwnViewId, true);
}

void Car::DeactivateCarView() {
  if (m_iPrevViewId == -1) return;
  // A level going away may have deleted the camera first: trust it only
  // while the engine still holds it under its id.
  IGSObject* live = m_iCameraId > 0 ? engine::ObjectManager().FindObjectByID(m_iCameraId) : nullptr;
  // If both pointers are null the comparison holds, but the cast of null gives null and SetView is
  // skipped.
  if (auto* camera = live == m_pCamera ? dynamic_cast<CarCamera*>(live) : nullptr) camera->SetView(0);
  if (auto* level = dynamic_cast<ILevel*>(m_pPrevViewLevel)) {
    level->ListenerOnViewActive(m_iPrevViewId, true);
    level->ActivateView(m_iPrevViewId);
    level->DeactivateView(m_iOwnViewId);
    level->ListenerOnViewActive(m_iOwnViewId, false);
  }
  m_iPrevViewId = -1;
  m_pPrevViewLevel = nullptr;
}

bool Car::CreateAttachments(const ScriptRef& keyword) {
  if (!keyword.IsKeyword("Camera")) return false;
  const qrv::string name = keyword.GetString(0);
  if (CamStateParams* point = car_controls::AttachmentPoint(dynamic_cast<CarCamera*>(EnsureCamera()), name))
    point->ParseBlock(keyword);
  // A Camera block counts as handled even when its name is not one of the five, so the result says
  // who owns the keyword, not that it was applied.
  return true;
}

// The script name comes from the mesh: "Data/Quads/Quad01.MSH" leads to "quad01_Params.scr". A car
// without such a script returns early and keeps its view parameters.
void Car::ReadAttachments(IGSObject* camera) {
  qrv::string name;
  GetCarName(name);
  ScriptRef script = LoadScript((std::string(name.c_str()) + "_Params.scr").c_str());
  if (!script) return;
  auto* carCamera = dynamic_cast<CarCamera*>(camera);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Camera")) continue;
    if (CamStateParams* point = car_controls::AttachmentPoint(carCamera, keyword.GetString(0)))
      point->ParseBlock(keyword);
  }
  script.Release();
}
