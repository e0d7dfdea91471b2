// Copies of a placed AI that spawners bring into the level. The template
// stands hidden; each copy takes its settings, its group, weapons and skin
// drawn from its spawn data, and a name after the template and the spawn
// point. Copies that disappear wait in the level's pool for the next spawn,
// so a level that spawns all game long keeps a steady number of bodies.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/scheduler.h"

// SpawnCopy takes a body from the level's reuse pool or builds a new one, copies the template over
// it, applies the spawn data and only then initialises and activates it. AddToReusePool is the
// other end of that loop and takes spawned copies only. The drawn colour presets sit in a static
// list shared by all spawn data, so DressCopy has to run for one copy before the next is spawned.
extern const CRTTIVoidMethod g_NewAIPostDisappearMethod;

namespace {

constexpr const char* kCapHolder = "CapHolder";

std::vector<IGSObject*>* ReusePoolOf(const NewAI& ai) {
  auto* module = dynamic_cast<BrimelModuleSingle*>(ai.GetLevel());
  return module ? &module->GetReusePool() : nullptr;
}

}  // namespace

void NewAI::HoldForSpawning() {
  m_HeldForSpawning = true;
  // An AI that is already active is only marked; hiding is for one that has not started yet.
  if (!m_Activated && !m_AIDataActive) {
    DeactivateOnModule();
    EnableRendering(false);
  }
}

NewAI* NewAI::CreateSameClassObject() {
  return dynamic_cast<NewAI*>(CreateObject(GetRTTI(), false, nullptr));
}

// Returns null only when a new body cannot be created, and then no counter has moved. ClonedAIs
// counts bodies built, SpawnedCopies counts every spawn, reused or new.
IGSObject* NewAI::SpawnCopy(IGSObject* spawner) {
  SAISharedState& shared = ai_shared::State();
  NewAI* copy = nullptr;
  std::vector<IGSObject*>* pool = ReusePoolOf(*this);
  if (pool && !pool->empty()) {
    copy = dynamic_cast<NewAI*>(pool->front());
    pool->erase(pool->begin());
  }
  if (copy) {
    copy->OnDestroy();
    // A reused body may still have its after-disappear call waiting for the end of the frame; left
    // there, it would run on the new copy.
    if (g_pGame) g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(copy, &g_NewAIPostDisappearMethod));
    copy->m_Destroying = false;
  } else {
    copy = CreateSameClassObject();
    if (!copy) return nullptr;
    ++shared.ClonedAIs;
  }
  copy->CopyFrom(*this);
  ++shared.SpawnedCopies;
  // Set after CopyFrom, so that the template's own held state cannot stay on the copy.
  // AddToReusePool depends on the first flag.
  copy->m_IsSpawnedCopy = true;
  copy->m_HeldForSpawning = false;
  copy->SetAIGroup(m_AIGroup);
  if (auto* group = dynamic_cast<AIGroup*>(m_AIGroup)) group->OnSpawnedCopy(copy);
  if (m_NewAISpawnData) {
    // Spawn data without skins draws no presets, so without this the copy could wear those of the
    // one before.
    NewAISpawnData::ColorPresets().clear();
    m_NewAISpawnData->ApplyToAI(copy);
  }
  copy->InitObject(nullptr);
  copy->ActivateOnModule();
  std::string name = std::string("Spawned_copy_of_") + GetName();
  if (spawner) name += std::string("_") + spawner->GetName();
  copy->SetName(name.c_str());
  return copy;
}

void NewAI::DressCopy(IGSObject* copy) {
  auto* model = dynamic_cast<IModelObject*>(copy);
  if (m_NewAISpawnData && model) m_NewAISpawnData->ApplyColorPreset(model);
}

bool NewAI::HasEventActions(const char* list) const {
  // A name unknown to the class, or null, is answered with false before the table is searched.
  const auto* field = list ? GetRTTI()->FindField(list) : nullptr;
  if (!field) return false;
  const ActionList* lists[] = {&aOnEnemyDetected,        &aOnDamageFromFriend,  &aOnDamageFromEnemy,
                               &aOnDamageFromPlayer,     &aOnAlarmLevel_High,   &aOnAlarmLevel_Medium,
                               &aOnAlarmLevel_Low,       &aOnAlarmLevel_Increased, &aOnAlarmLevel_Decreased,
                               &aOnHeardNoise};
  const char* names[] = {"aOnEnemyDetected",   "aOnDamageFromFriend",     "aOnDamageFromEnemy",
                         "aOnDamageFromPlayer", "aOnAlarmLevel_High",      "aOnAlarmLevel_Medium",
                         "aOnAlarmLevel_Low",   "aOnAlarmLevel_Increased", "aOnAlarmLevel_Decreased",
                         "aOnHeardNoise"};
  // The two arrays are matched by index, so an entry added to one needs its partner at the same
  // place in the other.
  for (size_t i = 0; i < std::size(names); ++i)
    if (std::string(names[i]) == list) return !lists[i]->empty();
  return false;
}

void NewAI::ShrinkToNoMesh(NewAI& character, bool keepWhenAttached) {
  if (keepWhenAttached) {
    // A child hung on a named mesh element needs that mesh, so the character is left whole.
    for (const IControlObject* child : character.GetChildren())
      if (child && *child->GetParentMeshElementName()) return;
  }
  character.SetSkinName("default");
  character.SetSkin();
  character.m_sMeshName = kNoMesh;
  ChangeMesh(kNoMesh, &character);
  character.StopSpeech();
}

void NewAI::ShrinkToNoMesh() { ShrinkToNoMesh(*this, false); }

void NewAI::SetupBodyElements() {
  EnableBodyBoneCollisions(this, false);
  const int capHolder = GetElementID(kCapHolder);
  if (capHolder >= 0) SetAnimBlock(capHolder, true);
}

void NewAI::AddToReusePool() {
  if (!m_IsSpawnedCopy) return;
  std::vector<IGSObject*>* pool = ReusePoolOf(*this);
  // A body listed twice would be handed out to two spawns, hence the search before adding.
  if (!pool || std::find(pool->begin(), pool->end(), this) != pool->end()) return;
  pool->push_back(this);
}
