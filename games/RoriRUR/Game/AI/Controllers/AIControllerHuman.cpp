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
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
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
}

void AIControllerHuman::DescribeState(std::string& out) {
  AIController::DescribeState(out);
  if (m_InVehicle) out += " in-vehicle";
  const IGSObject* node = GetFightData() ? GetFightData()->GetFightNode() : nullptr;
  if (node) out += std::string(" fightnode ") + node->GetName();
  DescribeFightRoute(out);
  DescribeFireLines(out);
  DescribeShooting(out);
  DescribeThrowing(out);
}

// ---- seats ----

namespace {
// While it sits, the body's collision takes the vehicle's groups and its
// control flag 32 is off.
constexpr uint32_t kSeatedCollFlags = 0x7000;
constexpr uint32_t kSeatedClearedFlag = 32;
}  // namespace

void AIControllerHuman::AssignSeat(ISeatVehicle* vehicle, int kind) {
  auto* jeep = dynamic_cast<IJeep*>(vehicle);
  if (!jeep || !m_Pawn) {
    // A gun's seat is manned through its own activity, not taken here.
    if (!vehicle) {
      m_VehicleSeat = nullptr;
      m_SeatVehicle = nullptr;
    }
    return;
  }
  // A body the jeep holds already, or one it keeps a seat for, keeps it.
  SeatInfo* seat = jeep->FindSeatReservedBy(m_Pawn);
  if (!seat && jeep->IsOccupant(m_Pawn)) return;
  if (!seat) seat = jeep->FindFreeSeat(kind);
  if (!seat) return;
  seat->Reserve(m_Pawn);
  m_VehicleSeat = seat;
  m_SeatVehicle = dynamic_cast<IGSObject*>(jeep);
}

bool AIControllerHuman::EnterVehicle() {
  SeatInfo* seat = GetVehicleSeat();
  auto* jeep = dynamic_cast<IJeep*>(m_SeatVehicle.Get());
  if (!seat || !jeep || !m_Pawn) return false;
  m_InVehicle = true;
  if (dynamic_cast<StationaryCannon*>(m_SeatVehicle.Get())) m_OnStationaryGun = true;
  jeep->TakeSeat(seat, m_Pawn);
  m_Pawn->SetCollFlags(kSeatedCollFlags);
  m_Pawn->ClearFlag(kSeatedClearedFlag);
  return true;
}
