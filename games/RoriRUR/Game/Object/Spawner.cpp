/*
 * Keeps the rules around a spawn while leaving the spawning to callers: CanSpawnHere is asked
 * before, OnSpawned is told after, and the enabled flag links the two. OnSpawned may clear that
 * flag through Disable, after which CanSpawnHere refuses until Enable sets it again. The flag is
 * also what Save and Load carry beyond the base object's data. The position test is one function
 * pointer shared by the whole program, so replacing it affects each spawner.
 */
#include "games/RoriRUR/Game/Object/Spawner.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/AI/SpawnPosition.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<Spawner> Spawner::s_RTTI("Spawner", Spawner::kClassId, &Spawner::RegisterFields,
                                         &EditorRenderableObject::s_RTTI);

namespace {

SpawnPositionCheck g_SpawnerPositionCheck = &CheckSpawnPosition;

}  // namespace

void SetSpawnPositionCheck(SpawnPositionCheck check) { g_SpawnerPositionCheck = check; }
SpawnPositionCheck GetSpawnPositionCheck() { return g_SpawnerPositionCheck; }

void Spawner::RegisterFields() {
  RTTIFields<Spawner> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Pointers<ActionList, Action>(&Spawner::aOnSpawn, actions, "aOnSpawn",
                                          "f:EDIT;e:EXPANDABLE;c:SPAWNER;d:Actions preformed when spawner has "
                                          "spawned an AI;");
  fields.Pointers<ActionList, Action>(&Spawner::aOnSpawnFailure, actions, "aOnSpawnFailure",
                                          "f:EDIT;e:EXPANDABLE;c:SPAWNER;d:Actions preformed when no AI were "
                                          "spawned;");
  fields.Value<CRTTIFieldBool>(&Spawner::bDisableOnSpawn, "bDisableOnSpawn", "f:EDIT;e:CHECKBOX;c:SPAWNER;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Spawner::bCheckVisibility, "bCheckVisibility", "f:EDIT;e:CHECKBOX;c:SPAWNER;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldInt>(&Spawner::nDisableAfterSpawned, "nDisableAfterSpawned", "f:EDIT;e:EDIT;c:SPAWNER;");
  fields.Value<CRTTIFieldInt>(&Spawner::m_SpawnerID, "m_SpawnerID", "f:EDIT;e:EDIT;c:SPAWNER;");
}

// Without the tools service the identifier stays 0, so code comparing m_SpawnerID values cannot
// count on 0 being unique.
Spawner::Spawner() {
  editorMeshName = qrv::string("waypoint.msh");
  cRenderType = 0;
  editorMeshColor = vec3(0.0f, 0.0f, 0.5f);
  m_SpawnerID = g_pTools ? g_pTools->NewIdentifier(&s_RTTI) : 0;
}

// The result has two meanings. While bDisableOnSpawn is set and the limit is not reached, it is
// the running count; otherwise it is 1 or 0 from the action chain. With nDisableAfterSpawned at 3,
// the first two spawns return 1 and 2, and the third disables the marker and returns the chain's
// result.
int Spawner::OnSpawned(IGSObject* spawned) {
  (void)spawned;
  const int result = RunActionChain(aOnSpawn) ? 1 : 0;
  if (!bDisableOnSpawn) return result;
  ++m_SpawnCount;
  if (m_SpawnCount < nDisableAfterSpawned) return m_SpawnCount;
  Disable();
  return result;
}

bool Spawner::CanSpawnHere(float minimum, float maximum) {
  if (!IsEnabled()) return false;
  if (!bCheckVisibility || !g_SpawnerPositionCheck) return true;
  // A level that is not an IPawnLevelModule yields no player, and the test then still runs with a
  // null observer, so a replacement test must accept null.
  auto* module = dynamic_cast<IPawnLevelModule*>(GetLevel());
  Pawn* player = module ? module->GetModulePlayerPawn() : nullptr;
  return g_SpawnerPositionCheck(player, GetWorldPosition(), minimum, maximum);
}

void Spawner::ShowInGame(bool on) {
  if (g_pGame) g_pGame->SetRenderDebugVis(on);
  // In the editor only the game's debug switch changes; the marker's activation and flags are left
  // alone.
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  if (on) {
    ActivateOnModule();
    ClearFlag(kControlFlagCollision);
  } else {
    DeactivateOnModule();
  }
}

void Spawner::OnCreate() {
  EditorRenderableObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ClearFlag(kCreateClearedFlags);
  const bool inEditor = g_pGame && g_pGame->IsGameInEditor();
  // Outside the editor a marker starts inactive. This has to come before the debug check below,
  // because ShowInGame(true) activates the marker again.
  if (!inEditor) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) ShowInGame(true);
}

void Spawner::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_bEnabled);
}

void Spawner::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the object as it was. Past this point the reads must follow the
  // order of Save: the ControlObject chunk first, then the flag.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  m_bEnabled = chunk.GetChunk()->ReadBool();
}
