/*
 * Creates the soundtrack manager when the module is activated and drives its timed calls from the
 * module's post-update. The manager is remembered in file-level state, and both the update and
 * SetSoundtrackState reach it through GetSoundtrackManager, which checks that it still exists.
 * Until the first activation, or after the manager is deleted, those calls do nothing.
 */
#include "games/RoriRUR/Game/Game/EverlastingModule.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<EverlastingModule> EverlastingModule::s_RTTI("EverlastingModule", EverlastingModule::kClassId,
                                                             &NoRTTIFields, &Level::s_RTTI,
                                                             ILevel::GetNativeClass());

namespace {

// Kept by id: the manager is an object of the module and may go with it, and
// a later object may take the id of a deleted one.
int g_everlastingSoundtrackManagerId = 0;
// Compared with the lookup result but not dereferenced, so it may outlive the object.
IGSObject* g_everlastingSoundtrackManager = nullptr;

ISoundtrackControl* SoundtrackControl() { return dynamic_cast<ISoundtrackControl*>(GetSoundtrackManager()); }

}  // namespace

IGSObject* GetSoundtrackManager() {
  if (!g_everlastingSoundtrackManagerId || !g_pObjectManager) return nullptr;
  IGSObject* found = g_pObjectManager->FindObjectByID(g_everlastingSoundtrackManagerId);
  return found == g_everlastingSoundtrackManager ? found : nullptr;
}

void EverlastingModule::OnCreate() {
  Level::OnCreate();
  TimerStart();
  // The post-update carries the soundtrack's timed calls.
  RegisterFrameHandler(1);
}

void EverlastingModule::OnActivate() {
  // Either kind being paused is enough to resume and unmute both.
  if (AreLevelSoundsPaused() || AreLevelStreamsPaused()) {
    UnPauseLevelSounds();
    UnPauseLevelStreams();
    UnMuteLevelSounds();
    UnMuteLevelStreams();
  }
  Level::OnActivate();
  // A repeated activation keeps the living manager; one that was deleted is created again.
  if (GetSoundtrackManager()) return;
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass(kSoundtrackManagerClassName)
                                 : engine::rtti::FindClassByName(kSoundtrackManagerClassName);
  IGSObject* manager = record ? CreateObject(record, false, nullptr) : nullptr;
  if (!manager) return;
  // Recorded before activation, so code run by ActivateOnModule can already find the manager.
  g_everlastingSoundtrackManagerId = manager->GetID();
  g_everlastingSoundtrackManager = manager;
  manager->ActivateOnModule();
}

void EverlastingModule::OnPostUpdate() {
  Level::OnPostUpdate();
  if (ISoundtrackControl* soundtrack = SoundtrackControl()) soundtrack->UpdateTimedCalls();
}

void SetSoundtrackState(int state) {
  ISoundtrackControl* soundtrack = SoundtrackControl();
  // With music disabled the state is not passed on, so it is not remembered for later.
  if (!soundtrack || !g_pTools || !g_pTools->IsMusicEnabled()) return;
  soundtrack->SetMusicState(state);
  soundtrack->StartNextTrack();
}
