/*
 * Runs an animal body on the shared brain, with senses made from the animal's own ranges. Sight
 * flows from ProcessSeenObjects, which registers other AI bodies and the player, into
 * ReactToActor, which notices an enemy and chooses the active one in the same call. Recognition,
 * noise, damage and sense updates go through OnOwnStream to draw from the animal's generator.
 * Every path here that can change the alarm level ends in MirrorAggression, which keeps the body's
 * aggression in step with it.
 */
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAnimal.h"

#include <iterator>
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
  // Both calls read the bound pawn, so they follow the base; the mirror gives a newly bound body
  // the level the brain already has.
  MirrorAggression();
}

void AIControllerAnimal::CreateSenses() {
  BodySight sight;
  if (const NewAIAnimal* animal = GetAnimal()) {
    sight = BodySight{animal->fSightRange, animal->fMinRecognitionRange, animal->fMaxRecognitionRange,
                      animal->GetViewAngle()};
  }
  // A null sight, rather than a default one, is passed when the pawn is no animal.
  CreateBodySenses(GetAnimal() ? &sight : nullptr);
}

void AIControllerAnimal::InitGenerators() {
  CreateNamedGenerators("ScenariosFilterAnimal", scenario_generators::kAnimal, std::size(scenario_generators::kAnimal));
}

bool AIControllerAnimal::ReactToActor(IGSObject* object) {
  // Actors only; in a race the player is the local racer's quad.
  if (!object || (!dynamic_cast<BrimelActor*>(object) && object != FindLevelPlayer(GetLevel()))) return false;
  EnemyInfo* record = GetEnemyInfo(object);
  // True is returned only after NoticeEnemy has accepted the record; otherwise ranking and choice
  // stay as they were.
  if (!record || !NoticeEnemy(record)) return false;
  // Noticed enemies are ranked and the active one chosen as the brain's
  // own recognition does; an animal takes no time to recognise.
  RefreshEnemies();
  // Selection comes after the refresh so that it works on the new ranks.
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
    // Registered first, because the lookup below reacts only to an object that has an enemy
    // record.
    RegisterSeenPawn(object, now);
    // What the animal sees hostile is its enemy at once.
    if (FindEnemyInfo(object)) ReactToActor(object);
  }
}

template <class Draw>
void AIControllerAnimal::OnOwnStream(Draw&& draw) {
  if (NewAIAnimal* animal = GetAnimal()) {
    // Lambdas passed here hold references to the caller's arguments, so they must run before this
    // call returns.
    animal->OwnRandom().Run(std::forward<Draw>(draw));
    return;
  }
  draw();
}

void AIControllerAnimal::UpdateNpcEnemiesRecognition() {
  // Named with its class to reach the base version; without that the override would call itself.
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

void AIControllerAnimal::UpdateSenses() {
  OnOwnStream([this] {
    // Ranked before the base update, so that the update starts from fresh ranks.
    RefreshEnemies();
    AIController::UpdateSenses();
  });
}

float AIControllerAnimal::GetAttackRange() const {
  const NewAIAnimal* animal = GetAnimal();
  // A pawn that is no animal falls back to the base's range.
  return animal ? animal->GetAttackDistance() : AIController::GetAttackRange();
}

float AIControllerAnimal::GetBiteDelay() const {
  const NewAIAnimal* animal = GetAnimal();
  return animal ? animal->GetBiteDelay() : AIController::GetBiteDelay();
}

void AIControllerAnimal::SetAlarmLevel(int level) {
  AIController::SetAlarmLevel(level);
  // The base may refuse the change, so the mirror reads the level that really holds instead of the
  // argument.
  MirrorAggression();
}

void AIControllerAnimal::SetAlarmLevelRaw(int level) {
  AIController::SetAlarmLevelRaw(level);
  MirrorAggression();
}

void AIControllerAnimal::MirrorAggression() {
  // Only level 2 makes the animal aggressive; falling to 1 already ends it.
  if (NewAIAnimal* animal = GetAnimal()) animal->SetAggressive(GetAlarmLevel() == 2);
}

// The base's chunk nests inside this class's own.
void AIControllerAnimal::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The base's data comes before the float, and Load depends on that order.
  AIController::Save(&chunk);
  out->WriteFloat(m_ReservedValue);
}

void AIControllerAnimal::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // On a foreign id nothing is read, and the value stays as it was.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  AIController::Load(&chunk);
  m_ReservedValue = in->ReadFloat();
}
