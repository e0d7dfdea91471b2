#include "games/RoriRUR/Game/AI/Controllers/AIControllerAnimal.h"

#include <string>
#include <utility>

#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimal.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"

CRTTIGameScript<AIControllerAnimal> AIControllerAnimal::s_RTTI("AIControllerAnimal", AIControllerAnimal::kClassId,
                                                               &NoRTTIFields, &AIController::s_RTTI);

NewAIAnimal* AIControllerAnimal::GetAnimal() const { return dynamic_cast<NewAIAnimal*>(m_Pawn); }

void AIControllerAnimal::SetPawn(NewAI* pawn) {
  AIController::SetPawn(pawn);
  CreateSenses();
  MirrorAggression();
}

void AIControllerAnimal::CreateSenses() {
  // Named after the animal, as the brain is, so a dump shows whose they are.
  const std::string body = m_Pawn ? m_Pawn->GetName() : "";
  auto* hearing = dynamic_cast<HearingSense*>(CreateObject(&HearingSense::s_RTTI, true, ("Hearing_of_" + body).c_str()));
  auto* pain = dynamic_cast<PainSense*>(CreateObject(&PainSense::s_RTTI, true, ("Pain_of_" + body).c_str()));
  IGSObject* made = CreateObjectUncreated(&ObjectsSense::s_RTTI, ("Sight_of_" + body).c_str());
  auto* sight = dynamic_cast<ObjectsSense*>(made);
  if (const NewAIAnimal* animal = GetAnimal(); sight && animal) {
    sight->SetSightRange(animal->fSightRange);
    sight->SetMinRecognitionRange(animal->fMinRecognitionRange);
    sight->SetMaxRecognitionRange(animal->fMaxRecognitionRange);
    sight->SetViewAngle(animal->GetViewAngle());
  }
  if (made) made->CompleteCreation(false);
  SetSenses(hearing, pain, sight);
  for (IGSObject* sense :
       {static_cast<IGSObject*>(hearing), static_cast<IGSObject*>(pain), static_cast<IGSObject*>(sight)}) {
    if (sense) sense->MakePrivate(this);
  }
  if (hearing) hearing->SetOwner(this);
  if (pain) pain->SetOwner(this);
  if (sight) sight->SetOwner(this);
}

void AIControllerAnimal::CreateGenerators() {
  m_AllowedScenarios.SetAll();
  // With the AI debug switch on, only what the animal filter allows.
  if (AIDebugSwitch::IsGlobalOn()) {
    if (IScenarioGenerator* filter = CreateGenerator("ScenariosFilterAnimal", this)) {
      filter->Recalc();
      m_AllowedScenarios = filter->GetMask();
      delete filter;
    }
  }
  DeleteGenerators();
  // The animal generators come with the animal scenarios; a name not yet
  // registered makes none.
  for (const char* name : scenario_generators::kAnimal) {
    if (IScenarioGenerator* generator = CreateGenerator(name, this)) AddGenerator(generator);
  }
}

bool AIControllerAnimal::ReactToActor(IGSObject* object) {
  // Actors only; in a race the player is the local racer's quad.
  if (!object || (!dynamic_cast<BrimelActor*>(object) && object != FindLevelPlayer(GetLevel()))) return false;
  EnemyInfo* record = GetEnemyInfo(object);
  if (!record || !NoticeEnemy(record)) return false;
  // Noticed enemies are ranked and the active one chosen as the brain's
  // own recognition does; an animal takes no time to recognise.
  RefreshEnemies();
  SelectActiveEnemy();
  return true;
}

void AIControllerAnimal::ProcessSeenObjects(const std::vector<IGSObject*>& objects) {
  const float now = static_cast<float>(GetTime());
  // In a race the player is the local racer's quad.
  const IGSObject* player = FindLevelPlayer(GetLevel());
  for (IGSObject* object : objects) {
    if (!object || object == static_cast<IGSObject*>(m_Pawn)) continue;
    const auto* placed = dynamic_cast<const GameObject*>(object);
    const bool isPlayer = object == player || (placed && placed->IsPlayer());
    if (!dynamic_cast<NewAI*>(object) && !isPlayer) continue;
    RegisterSeenPawn(object, now);
    // What the animal sees hostile is its enemy at once.
    if (FindEnemyInfo(object)) ReactToActor(object);
  }
}

template <class Draw>
void AIControllerAnimal::OnOwnStream(Draw&& draw) {
  if (NewAIAnimal* animal = GetAnimal()) {
    animal->OwnRandom().Run(std::forward<Draw>(draw));
    return;
  }
  draw();
}

void AIControllerAnimal::UpdateNpcEnemiesRecognition() {
  OnOwnStream([this] { AIController::UpdateNpcEnemiesRecognition(); });
}

void AIControllerAnimal::UpdatePlayerEnemiesRecognition() {
  OnOwnStream([this] { AIController::UpdatePlayerEnemiesRecognition(); });
}

void AIControllerAnimal::OnNoise(Actor* source, float loudness, int type, bool delayed) {
  OnOwnStream([&] { AIController::OnNoise(source, loudness, type, delayed); });
}

void AIControllerAnimal::OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                     const vec3& direction, int element) {
  OnOwnStream([&] { AIController::OnDamagedBy(amount, damageType, attacker, point, direction, element); });
}

void AIControllerAnimal::SetAlarmLevel(int level) {
  AIController::SetAlarmLevel(level);
  MirrorAggression();
}

void AIControllerAnimal::SetAlarmLevelRaw(int level) {
  AIController::SetAlarmLevelRaw(level);
  MirrorAggression();
}

void AIControllerAnimal::MirrorAggression() {
  if (NewAIAnimal* animal = GetAnimal()) animal->SetAggressive(GetAlarmLevel() == 2);
}

void AIControllerAnimal::Save(ISaveFile* file) {
  AIController::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (ISGChunk* out = chunk.GetChunk()) out->WriteFloat(m_ReservedValue);
}

void AIControllerAnimal::Load(ISaveFile* file) {
  AIController::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  m_ReservedValue = in->ReadFloat();
}
