/*
 * Drives a sign that alternates two skins while a condition on the local player's car holds. Start
 * registers the frame handler and Stop removes it; in between, OnFrame tests the speed and hill
 * conditions, advances two timers and has ShowPhase swap the skin. Phase 0 is the resting look,
 * shown on activation, on Stop and while no condition holds. The sign's type selects both the
 * condition tested and the column of the skin table.
 */
#include "race/Track/Props/SpeedDisplay.h"

#include <string>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Sensors/RaceZones.h"

namespace {

// The row is the phase and the column the numeric value of ESpeedDisplayType, so Boost (2) in
// phase 1 gives "boost_b". A new type needs a name in both rows, in enum order, and wider bounds
// in ShowPhase and GetResourcesUsed.
constexpr const char* kSkins[2][5] = {{"too_slow_a", "too_fast_a", "boost_a", "up_a", "down_a"},
                                      {"too_slow_b", "too_fast_b", "boost_b", "up_b", "down_b"}};

}  // namespace

CRTTIGameScript<SpeedDisplay> SpeedDisplay::s_RTTI("SpeedDisplay", SpeedDisplay::kClassId,
                                                   &SpeedDisplay::RegisterFields, &ModelObject::s_RTTI);

void SpeedDisplay::RegisterFields() {
  using Self = SpeedDisplay;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.EnumValue(&Self::m_Type, "m_Type", "f:EDIT;d:Type of action;c:SPEEDDISPLAY;",
                   {{ESpeedDisplayType::MinSpeed, "ESpeedDisplayType::MinSpeed", ""},
                    {ESpeedDisplayType::MaxSpeed, "ESpeedDisplayType::MaxSpeed", ""},
                    {ESpeedDisplayType::Boost, "ESpeedDisplayType::Boost", ""},
                    {ESpeedDisplayType::HillIndUp, "ESpeedDisplayType::HillIndUp", ""},
                    {ESpeedDisplayType::HillIndDown, "ESpeedDisplayType::HillIndDown", ""}});
  fields.Pointers<qrv::vector<HillCollider*>, HillCollider>(
      &Self::m_HillIndVec, HillCollider::s_RTTI, "m_HillIndVec",
      "f:EDIT;d:HillCollider trigger list;e:EXPANDABLE|BROWSE_OBJECT;c:HILLCOLLIDER;");
  fields.Value<CRTTIFieldFloat>(&Self::m_SpeedLimit, "m_SpeedLimit",
                                "f:EDIT;d:Speed limit value [kmph](for Min/MaxSpeed);c:PARAMS;");
  fields.Value<CRTTIFieldFloat>(&Self::m_FlashingFreq, "m_FlashingFreq",
                                "f:EDIT;d:Duration of one flash [sec](for All),;c:PARAMS;");
  fields.Value<CRTTIFieldFloat>(&Self::m_FlashingDur, "m_FlashingDur",
                                "f:EDIT;d:Max Flashing duration [sec](for Boost,Min/MaxSpeed);c:PARAMS;");
}

void SpeedDisplay::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
  ModelObject::OnCreate();
}

void SpeedDisplay::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  ShowPhase(0);
}

void SpeedDisplay::Start() {
  if (!IsActiveOnModule()) ActivateOnModule();
  m_SwitchedOn = true;
  RegisterFrameHandler(kFrameMask);
}

// Both timers and m_Phase keep their values, so a later Start carries on from them.
void SpeedDisplay::Stop() {
  ShowPhase(0);
  m_SwitchedOn = false;
  UnregisterFrameHandler();
}

void SpeedDisplay::ShowPhase(int phase) {
  const int type = static_cast<int>(m_Type);
  // Anything outside the table leaves the current skin in place instead of indexing past kSkins.
  if (phase < 0 || phase > 1 || type < 0 || type > 4) return;
  SetSkinName(kSkins[phase][type]);
  SetSkin();
}

// The comparisons are strict: with a limit of 100, MinSpeed holds at 99, MaxSpeed at 101 and
// neither at exactly 100. Hill types get false here and depend on IsHillConditionMet alone.
bool SpeedDisplay::IsSpeedConditionMet() {
  RaceCar* car = race_flow::LocalCar(CurrentRaceMode());
  if (!car) return false;
  const float v = car->GetSpeedKmh();
  switch (m_Type) {
    case ESpeedDisplayType::MinSpeed:
      return v < m_SpeedLimit;
    case ESpeedDisplayType::MaxSpeed:
      return v > m_SpeedLimit;
    case ESpeedDisplayType::Boost:
      return !car->CanUseBoost();
    default:
      return false;
  }
}

bool SpeedDisplay::IsHillConditionMet() {
  if (m_Type != ESpeedDisplayType::HillIndUp && m_Type != ESpeedDisplayType::HillIndDown) return false;
  const GameModeKelvo* mode = CurrentRaceMode();
  RaceCar* car = race_flow::LocalCar(mode);
  // The racer keeps the hill it is over (its hill check of every update).
  if (!car || !car->m_OnHill) return false;
  const bool wanted = m_Type == ESpeedDisplayType::HillIndUp ? !car->m_Uphill : car->m_Uphill;
  return wanted && IsHillColliderListed(car->m_HillCollider);
}

// Matches by pointer. An empty list matches nothing, so a hill sign without listed colliders stays
// at rest, and skipping null entries keeps a null collider from matching one.
bool SpeedDisplay::IsHillColliderListed(const IGSObject* collider) const {
  for (const HillCollider* listed : m_HillIndVec) {
    if (listed && listed == collider) return true;
  }
  return false;
}

void SpeedDisplay::OnFrame() {
  if (!m_SwitchedOn) return;
  const bool hill = IsHillConditionMet();
  if (hill) m_SwitchedOn = true;
  const float dt = static_cast<float>(GetTimeDelta());
  m_FlashingTime += dt;
  m_PhaseTimer += dt;
  // m_FlashingDur bounds only the speed and boost types; a hill sign flashes for as long as the
  // car stays on the hill. m_PhaseTimer keeps counting through this branch, so the first swap
  // after a rest can come at once.
  if ((!IsSpeedConditionMet() || m_FlashingTime >= m_FlashingDur) && !hill) {
    ShowPhase(0);
    m_FlashingTime = 0.0f;
    return;
  }
  // m_Phase names the skin to show next. With 0.2 s and frames of 0.06 s the timer reads 0.24 on
  // the fourth frame and the skin swaps; the extra 0.04 is dropped, so each skin lasts 0.24 s.
  if (m_PhaseTimer > m_FlashingFreq) {
    ShowPhase(m_Phase);
    m_PhaseTimer = 0.0f;
    m_Phase = 1 - m_Phase;
  }
}

// Every skin is preloaded with the mesh, so the first flash does not stall.
void SpeedDisplay::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  std::string name = m_sMeshName.c_str();
  name += ";skins=";
  for (int phase = 0; phase < 2; ++phase) {
    for (int type = 0; type < 5; ++type) {
      if (phase || type) name += ",";
      name += kSkins[phase][type];
    }
  }
  resources.push_back(qrv::string(name.c_str()));
}

void SpeedDisplay::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load must read these in the same order. m_Phase is not stored, as it only decides which skin
  // the next swap shows.
  out->WriteFloat(m_FlashingTime);
  out->WriteFloat(m_PhaseTimer);
  out->WriteBool(m_SwitchedOn);
}

void SpeedDisplay::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_FlashingTime = in->ReadFloat();
  m_PhaseTimer = in->ReadFloat();
  m_SwitchedOn = in->ReadBool();
  // A sign saved while on needs its frame handler again, or OnFrame would not advance the
  // flashing.
  if (m_SwitchedOn) RegisterFrameHandler(kFrameMask);
}
