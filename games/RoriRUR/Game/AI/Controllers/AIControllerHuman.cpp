#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/model/model_object.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/control_object.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<AIControllerHuman> AIControllerHuman::s_RTTI("AIControllerHuman", AIControllerHuman::kClassId,
                                                             &NoRTTIFields, &AIController::s_RTTI);

namespace {
void CallStoreBoxAnimsFPS(CRTTIObject* self) {
  if (auto* brain = dynamic_cast<AIControllerHuman*>(self)) brain->StoreBoxAnimsFPS();
}
}  // namespace

extern const CRTTIVoidMethod g_AICHGotOut;
const CRTTIVoidMethod g_AICHStoreBoxAnimsFPS(&AIControllerHuman::s_RTTI, "StoreBoxAnimsFPS", &CallStoreBoxAnimsFPS);

namespace {

constexpr float kHumanDegreesToRadians = 0.017453292f;
constexpr float kDefaultBoxAnimFPS = 30.0f;
constexpr int kNeutralSide = 2;
constexpr const char* kBodyFieldNames[AIControllerHuman::kRanges] = {
    "fHearingRange", "fSightRange", "fMinRecognitionRange", "fMaxRecognitionRange", "fMaxDistToSeeDeadBody"};
constexpr float kBodyFieldDefaults[AIControllerHuman::kRanges] = {8000.0f, 7000.0f, 4000.0f, 6000.0f, 2500.0f};

float HumanDistanceSq(const vec3& a, const vec3& b) {
  const vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

template <class T>
T* MakeSense(AIController& brain, bool activate, const char* name) {
  return dynamic_cast<T*>(brain.CreateObject(&T::s_RTTI, activate, name));
}

}  // namespace

AIControllerHuman::AIControllerHuman() : m_Trajectory(new TrajectoryInfo()) {
  for (float& fps : m_BoxAnimFPS) fps = kDefaultBoxAnimFPS;
}

AIControllerHuman::~AIControllerHuman() { delete m_Trajectory; }

void AIControllerHuman::OnCreate() {
  AIController::OnCreate();
  m_CosHalfFireAngle = std::cos(m_HalfFireAngle * kHumanDegreesToRadians);
  // The body's clips are read once it stands in the level with its mesh.
  CallMethodIn(&g_AICHStoreBoxAnimsFPS, 0.0f);
}

void AIControllerHuman::OnDestroy() {
  AIController::OnDestroy();
  delete m_Trajectory;
  m_Trajectory = nullptr;
  if (IsLevelShutdown()) return;
  if (IGSObject* hint = m_HintPoint.Get()) hint->DeleteThis();
  m_HintPoint = nullptr;
}

void AIControllerHuman::SetPawn(NewAI* pawn) {
  AIController::SetPawn(pawn);
  m_Body = pawn;
  // Each body's shots keep their own rhythm, the same in every run.
  m_ShotRandom = RandomStream(std::hash<std::string>{}(pawn ? pawn->GetName() : ""));
  FindBodyFields();
  UpdateWeaponParams();
  CreateSenses();
}

void AIControllerHuman::FindBodyFields() {
  for (int i = 0; i < kRanges; ++i) {
    CRTTIField* field = m_Body ? m_Body->GetRTTI()->FindField(kBodyFieldNames[i]) : nullptr;
    m_BodyFields[i] = dynamic_cast<const CRTTIFieldTyped<float>*>(field);
  }
}

float AIControllerHuman::GetBodyRange(BodyRange which) const {
  if (which < 0 || which >= kRanges) return 0.0f;
  const CRTTIFieldTyped<float>* field = m_BodyFields[which];
  return field && m_Body ? field->GetValue(m_Body) : kBodyFieldDefaults[which];
}

void AIControllerHuman::CreateSenses() {
  // The senses of a previous binding go first: a body has one of each.
  DeleteSenses();
  // Named after the body, as the brain is, so a dump shows whose they are.
  const std::string body = m_Body ? m_Body->GetName() : "";
  auto* hearing = MakeSense<HearingSense>(*this, true, ("Hearing_of_" + body).c_str());
  auto* pain = MakeSense<PainSense>(*this, true, ("Pain_of_" + body).c_str());
  IGSObject* made = CreateObjectUncreated(&ObjectsSense::s_RTTI, ("Sight_of_" + body).c_str());
  auto* sight = dynamic_cast<ObjectsSense*>(made);
  if (sight) {
    sight->SetSightRange(GetBodyRange(kSightRange));
    sight->SetDeadBodyRange(GetBodyRange(kDeadBodyRange));
    sight->SetMinRecognitionRange(GetBodyRange(kMinRecognitionRange));
    sight->SetMaxRecognitionRange(GetBodyRange(kMaxRecognitionRange));
  }
  if (made) made->CompleteCreation(false);
  SetSenses(hearing, pain, sight);
  for (IGSObject* sense : {static_cast<IGSObject*>(hearing), static_cast<IGSObject*>(pain),
                           static_cast<IGSObject*>(sight)}) {
    if (sense) sense->MakePrivate(this);
  }
  if (hearing) hearing->SetOwner(this);
  if (pain) pain->SetOwner(this);
  if (sight) sight->SetOwner(this);
}

void AIControllerHuman::ApplySightRange() {
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetSightRange(GetBodyRange(kSightRange));
}

void AIControllerHuman::ApplyMinRecognitionRange() {
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetMinRecognitionRange(GetBodyRange(kMinRecognitionRange));
}

void AIControllerHuman::ApplyMaxRecognitionRange() {
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetMaxRecognitionRange(GetBodyRange(kMaxRecognitionRange));
}

void AIControllerHuman::SetDeadBodySightRange(float distance) {
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetDeadBodyRange(distance);
}

// A rider's extents go back to the body's own whenever the alarm changes.
void AIControllerHuman::OnAlarmLevelChanged() {
  if (m_Body && m_Body->IsOnHorse()) m_Body->SetStandardExtents();
}

void AIControllerHuman::InitGenerators() {
  if (IScenarioGenerator* filter = CreateGenerator("ScenariosFilterHuman", this)) {
    filter->Recalc();
    m_AllowedScenarios = filter->GetMask();
    delete filter;
  } else {
    // Without the filter nothing is ruled out, as for every brain.
    m_AllowedScenarios.SetAll();
  }
  DeleteGenerators();
  for (const char* name : kGeneratorClasses) {
    if (IScenarioGenerator* generator = CreateGenerator(name, this)) AddGenerator(generator);
  }
}

bool AIControllerHuman::IsActivityDone() const { return AIController::IsActivityDone() || m_InVehicle; }

bool AIControllerHuman::IsWithinHearingRange(const IGSObject* source) const {
  const auto* placed = dynamic_cast<const IControlObject*>(source);
  if (!placed || !m_Body) return false;
  const float range = GetBodyRange(kHearingRange);
  return HumanDistanceSq(placed->GetWorldPosition(), m_Body->GetWorldPosition()) <= range * range;
}

void AIControllerHuman::OnNoise(Actor* source, float loudness, int type, bool delayed) {
  if (!source || !IsWithinHearingRange(source)) return;
  AIController::OnNoise(source, loudness, type, delayed);
}

void AIControllerHuman::ProcessSeenObjects(const std::vector<IGSObject*>& objects) {
  const float now = static_cast<float>(GetTime());
  for (IGSObject* object : objects) {
    if (object && object != static_cast<IGSObject*>(m_Pawn)) RegisterSeenPawn(object, now);
  }
}

void AIControllerHuman::SetConfusionState(int state) {
  AIController::SetConfusionState(state);
  if (state != 2 || !m_Body) return;
  RunActionChain(m_Body->aOnDie);
  if (auto* side = dynamic_cast<ipar_ConflictSide*>(static_cast<IGSObject*>(m_Body))) side->SetConflictSide(kNeutralSide);
}

void AIControllerHuman::Unfreeze() {
  AIController::Unfreeze();
  m_NextShootTime = 0.0f;
}

// A body that dies holding a node gives it up, and the node remembers the
// death so that the next fighter thinks twice before taking it.
void AIControllerHuman::SetDead() {
  DisableCallMethod(&g_AICHGotOut);
  FightData* data = IsDead() ? nullptr : GetFightData();
  if (data) {
    ReleaseReservedObjects(this);
    if (auto* node = dynamic_cast<FightNode*>(data->GetFightNode())) {
      node->AddDeath();
      node->Release(m_Pawn);
      data->m_FightNode = nullptr;
    }
  }
  AIController::SetDead();
}

void AIControllerHuman::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  AIController::Save(&chunk);
  out->WriteInt(m_ReservedInt);
  out->WriteBool(m_ReservedBool);
  out->WriteBool(m_ShootingBusy);
  out->WriteFloat(m_NextShootTime);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_DrivenVehicle.Get()));
  out->WriteBool(m_InVehicle);
  out->WriteBool(m_OnStationaryGun);
  out->WriteVec3(m_EnemyPos);
  out->WriteFloat(m_EnemyPosTime);
  out->WriteBool(m_EnemyMoved);
  out->WriteFloat(m_LastThrowCheckTime);
  out->WriteFloat(m_ReservedFloat);
  out->WriteFloat(m_ThrowArcHeight);
  out->WriteBool(m_ThrowPossible);
  out->WriteFloat(m_LastClearCheckTime);
  out->WriteBool(m_SurroundingClear);
  out->WriteBool(m_ReservedShotFlag);
  out->WriteInt(kBoxAnims);
  for (float fps : m_BoxAnimFPS) out->WriteFloat(fps);
  out->WriteInt(m_ReadyWeaponRequest);
  out->WriteBool(m_ReservedFlags[2]);
  out->WriteBool(m_ReservedFlags[0]);
  out->WriteBool(m_ReservedFlags[1]);
  out->WriteFloat(m_ReadyWeaponRequestTime);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_HintPoint.Get()));
  SgSaveObjectRef(&chunk, m_Body);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ReservedRef.Get()));
  SaveShooting(*out);
  out->WriteFloat(m_LaunchedArcHeight);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_SeatVehicle.Get()));
}

void AIControllerHuman::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  AIController::Load(&chunk);
  m_ReservedInt = in->ReadInt();
  m_ReservedBool = in->ReadBool();
  m_ShootingBusy = in->ReadBool();
  m_NextShootTime = in->ReadFloat();
  m_DrivenVehicle = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_InVehicle = in->ReadBool();
  m_OnStationaryGun = in->ReadBool();
  m_EnemyPos = in->ReadVec3();
  m_EnemyPosTime = in->ReadFloat();
  m_EnemyMoved = in->ReadBool();
  m_LastThrowCheckTime = in->ReadFloat();
  m_ReservedFloat = in->ReadFloat();
  m_ThrowArcHeight = in->ReadFloat();
  m_ThrowPossible = in->ReadBool();
  m_LastClearCheckTime = in->ReadFloat();
  m_SurroundingClear = in->ReadBool();
  m_ReservedShotFlag = in->ReadBool();
  // The frame rates come back by their count; more than ours keeps the first twelve.
  const int count = in->ReadCount(ESGValue::Float);
  for (int i = 0; i < count; ++i) {
    const float fps = in->ReadFloat();
    if (i < kBoxAnims) m_BoxAnimFPS[i] = fps;
  }
  m_ReadyWeaponRequest = in->ReadInt();
  m_ReservedFlags[2] = in->ReadBool();
  m_ReservedFlags[0] = in->ReadBool();
  m_ReservedFlags[1] = in->ReadBool();
  m_ReadyWeaponRequestTime = in->ReadFloat();
  m_HintPoint = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  if (auto* body = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk))) m_Body = body;
  m_ReservedRef = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  // A save from before the firing ends here.
  if (in->DataRemaining() > 0) LoadShooting(*in);
  // ... and one from before the launched arc was kept here.
  m_LaunchedArcHeight = in->DataRemaining() > 0 ? in->ReadFloat() : -1.0f;
  // ... and one from before the seat's vehicle was kept: it asks for a seat
  // anew as its get-in starts over.
  m_SeatVehicle = in->DataRemaining() > 0 ? dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)) : nullptr;
  m_VehicleSeat = nullptr;
}

void AIControllerHuman::PostLoad() {
  AIController::PostLoad();
  if (!m_Body) m_Body = m_Pawn;
  FindBodyFields();
  OnAlarmLevelChanged();
  // The body's fire and peek clips are those of the loaded alarm level: a
  // body leaning out when saved gets no motion update to resolve them. A
  // body that brought its prepared table back has the saving run's already.
  if (NewAIHuman* body = HumanBody(); body && !body->ClipIdsLoaded()) body->RefreshMotionClipIds();
  RestoreBoxAnimsFPS();
  // The seat itself is the vehicle's to save: it is found again by whom it holds.
  ISeatVehicle* vehicle = GetSeatVehicle();
  m_VehicleSeat = vehicle && m_Pawn ? vehicle->GetSeatOf(m_Pawn) : nullptr;
  if (!m_VehicleSeat) m_SeatVehicle = nullptr;
}

void AIControllerHuman::DescribeState(std::string& out) {
  AIController::DescribeState(out);
  if (m_InVehicle) out += " in-vehicle";
  DescribeSeat(out);
  const IGSObject* node = GetFightData() ? GetFightData()->GetFightNode() : nullptr;
  if (node) out += std::string(" fightnode ") + node->GetName();
  DescribeFightRoute(out);
  DescribeFireLines(out);
  DescribeShooting(out);
  DescribeThrowing(out);
}

// ---- seats: the seat he is given in a vehicle or on a gun, getting in and
// out of it, being thrown off it, and the vehicle he drives ----

const CRTTIVoidMethod g_AICHGotOut(&AIControllerHuman::s_RTTI, "GotOut",
                                          &ScriptMethod<AIControllerHuman, &AIControllerHuman::GotOut>);

namespace {
// While he sits, the body's collision takes the vehicle's groups and its
// control flag 32 is off.
constexpr uint32_t kSeatedBodyCollFlags = 0x7000;
constexpr uint32_t kSeatedBodyClearedFlag = 32;
constexpr int kNoticeVehicleReachedWaypoint = 106;
constexpr int kNoticeGotOut = 115;

const char* SeatRoleName(int role) {
  switch (role) {
    case 0: return "driver";
    case 1: return "passenger";
    default: return "seat";
  }
}
}  // namespace

ISeatVehicle* AIControllerHuman::GetSeatVehicle() const { return dynamic_cast<ISeatVehicle*>(m_SeatVehicle.Get()); }

void AIControllerHuman::SetVehicleSeat(ISeatVehicle* vehicle, int kind, float delay) {
  if (!vehicle) {
    m_VehicleSeat = nullptr;
    m_SeatVehicle = nullptr;
    return;
  }
  if (!m_Pawn || vehicle->IsOwnObject(m_Pawn)) return;
  // A body the vehicle holds already keeps the seat it holds there, also
  // when a load left the brain without its own note of it.
  if (SeatInfo* held = vehicle->GetSeatOf(m_Pawn)) {
    if (!GetSeat()) {
      m_VehicleSeat = held;
      m_SeatVehicle = dynamic_cast<IGSObject*>(vehicle);
    }
    return;
  }
  SeatInfo* seat = vehicle->GetFreeSeat(kind);
  m_VehicleSeat = seat;
  m_SeatVehicle = seat ? dynamic_cast<IGSObject*>(vehicle) : nullptr;
  if (!seat) return;
  // Kept for him while he walks up; he is its occupant once he sits.
  seat->Reserve(m_Pawn);
  if (delay > 0.0f) CallMethodIn(&g_AICHGotOut, delay);
}

void AIControllerHuman::ShowHandWeapons(bool show) {
  for (int hand = 0; hand < 2; ++hand) {
    if (auto* model = dynamic_cast<IModelObject*>(HandWeapon(hand))) model->EnableRendering(show);
  }
}

void AIControllerHuman::OnGotIn() {
  SeatInfo* seat = GetSeat();
  ISeatVehicle* vehicle = GetSeatVehicle();
  if (!seat || !vehicle || !m_Pawn) return;
  m_InVehicle = true;
  if (dynamic_cast<StationaryCannon*>(m_SeatVehicle.Get())) m_OnStationaryGun = true;
  vehicle->OnEnter(seat, m_Pawn);
  ShowHandWeapons(false);
  m_Pawn->SetHitReactionEnabled(false);
  m_Pawn->SetCollFlags(kSeatedBodyCollFlags);
  m_Pawn->ClearFlag(kSeatedBodyClearedFlag);
  // The vehicle carries him: his own physics stays off until he is out.
  m_Pawn->ChangePhysicsType(0);
}

void AIControllerHuman::GotOut() {
  m_InVehicle = false;
  m_OnStationaryGun = false;
  SeatInfo* seat = GetSeat();
  ISeatVehicle* vehicle = GetSeatVehicle();
  if (!seat || !vehicle || !m_Pawn) return;
  vehicle->OnLeave(seat, m_Pawn);
  ShowHandWeapons(true);
  if (seat->GetOccupant() == m_Pawn) seat->SetOccupant(nullptr);
  if (seat->GetReserver() == m_Pawn) seat->Release();
  SetVehicleSeat(nullptr, 0, -1.0f);
  m_Pawn->ClearCollFlags(kSeatedBodyCollFlags);
  m_Pawn->SetFlag(kSeatedBodyClearedFlag);
  m_Pawn->CreatePhysics();
  if (Task* task = GetCurrentTask()) task->OnNotice(kNoticeGotOut);
}

void AIControllerHuman::SetDrivenVehicle(IDrivenVehicle* vehicle) { m_DrivenVehicle = dynamic_cast<IGSObject*>(vehicle); }

IDrivenVehicle* AIControllerHuman::GetDrivenVehicle() const {
  return dynamic_cast<IDrivenVehicle*>(m_DrivenVehicle.Get());
}

IGSObject* AIControllerHuman::GetVehicleWaypointTarget() {
  IDrivenVehicle* vehicle = GetDrivenVehicle();
  return vehicle ? vehicle->GetWaypointTarget(GetCurrWaypoint(), m_Pawn) : nullptr;
}

void AIControllerHuman::OnVehicleReachedWaypoint() {
  if (IsDead()) return;
  if (IDrivenVehicle* vehicle = GetDrivenVehicle()) vehicle->OnWaypointReached();
  OnNotice(kNoticeVehicleReachedWaypoint);
}

void AIControllerHuman::OnVehicleWaitDone() {
  if (IDrivenVehicle* vehicle = GetDrivenVehicle()) {
    vehicle->OnWaitDone();
    vehicle->ResumeAfterWait();
  }
  // A dead driver's wait ends too: whatever waits on him goes on.
  OnNotice(kNoticeWaitForExternal);
}

void AIControllerHuman::OnThrownFromVehicle(const vec3& point, const vec3& direction) {
  (void)point, (void)direction;
  if (!m_Pawn) return;
  // He falls as a body at the end of the frame the gun went up in.
  m_Pawn->m_bDeferRagdoll = true;
  if (SeatInfo* seat = GetSeat()) {
    if (seat->GetOccupant() == m_Pawn) seat->SetOccupant(nullptr);
    if (seat->GetReserver() == m_Pawn) seat->Release();
  }
  m_VehicleSeat = nullptr;
  m_SeatVehicle = nullptr;
  SetDriving(false);
  // Off the seat he stays where he was thrown, in the world or in what
  // carried the vehicle.
  IControlObject* parent = m_Pawn->GetParent();
  IControlObject* grandparent = parent ? parent->GetParent() : nullptr;
  if (grandparent) {
    const mtx43 placed = m_Pawn->GetWorldXform();
    grandparent->AttachChild(m_Pawn);
    m_Pawn->SetWorldXform(placed);
  } else if (parent) {
    m_Pawn->DetachFromParent();
  }
}

void AIControllerHuman::DescribeSeat(std::string& out) const {
  const auto* vehicle = m_SeatVehicle.Get();
  if (SeatInfo* seat = GetSeat(); seat && vehicle) {
    out += std::string(" seat ") + vehicle->GetName() + "/" + SeatRoleName(seat->GetRole());
  }
  if (const IGSObject* driven = m_DrivenVehicle.Get()) out += std::string(" driven ") + driven->GetName();
}
