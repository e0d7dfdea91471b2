/*
 * Queues mesh and effect names without duplicates, then turns each queue into hidden models or
 * effect handles that a later call releases. Loading empties the name queue, so a name can be
 * queued again for the next round. Mesh and skin pairs skip the queue: their model is made at
 * once, and the pair is remembered until its models are deleted. All of it works on one set of
 * lists shared by the whole process, so a load needs its matching release.
 */
#include "games/RoriRUR/Game/Game/GamePrecache.h"

#include <strings.h>

#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<GamePrecache> GamePrecache::s_RTTI("GamePrecache", GamePrecache::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI);

namespace {

struct PrecacheMeshSkin {
  // Zero when no model could be made; PrecacheDeleteById skips that id.
  int modelId;
  qrv::string meshName;
  qrv::string skinName;
};

struct PrecacheLists {
  qrv::vector<qrv::string> meshNames;
  qrv::vector<qrv::string> emitterNames;
  qrv::vector<qrv::string> particleNames;
  std::vector<PrecacheMeshSkin> meshSkinPairs;
  // Models are kept by id: a level unloaded first takes them with it.
  std::vector<int> meshModelIds;
  std::vector<int> emitterHandles;
  std::vector<int> particleHandles;
};

// Built on first use, so the lists are ready however early something is announced.
PrecacheLists& Precache() {
  static PrecacheLists lists;
  return lists;
}

// The name must not be null, as strcasecmp reads it directly; the callers test it first.
bool PrecacheSameName(const qrv::string& listed, const char* name) { return strcasecmp(listed.c_str(), name) == 0; }

void PrecacheAddName(qrv::vector<qrv::string>& list, const char* name) {
  if (!name || !*name || ContainsNoCase(list, name)) return;
  list.push_back(qrv::string(name));
}

bool AnyRPackLoaded() { return g_pGame && g_pGame->IsAnyRPackLoaded(); }

// A hidden model of the mesh in the level, or null when models cannot be made.
IModelObject* PrecacheCreateModel(ILevel* level, const char* meshName) {
  // The model is returned before InitObject has run, so that the caller can still set a skin. An
  // object that is not a model is deleted here, since nobody else would hold it.
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass("ModelObject") : nullptr;
  IGSObject* object = level && record ? level->CreateObject(record, false, nullptr) : nullptr;
  auto* model = dynamic_cast<IModelObject*>(object);
  if (!model) {
    if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
    return nullptr;
  }
  model->SetMeshName(meshName);
  return model;
}

void PrecacheDeleteById(int id) {
  if (!g_pObjectManager || !id) return;
  if (IGSObject* object = g_pObjectManager->FindObjectByID(id)) g_pObjectManager->DeleteObject(object);
}

void PrecacheLoadFx(qrv::vector<qrv::string>& names, std::vector<int>& handles, const char* suffix) {
  // Without the tools service the names stay queued for a later call.
  if (!g_pTools) return;
  for (uint32_t i = 0; i < names.size(); ++i) {
    // The suffix completes the file name: "sparks" with "_particle.fx" loads "sparks_particle.fx".
    qrv::string path(names[i]);
    path += qrv::string(suffix);
    handles.push_back(g_pTools->LoadEffectFile(path.c_str()));
  }
  names.clear();
}

void PrecacheReleaseFx(std::vector<int>& handles) {
  // The handles are forgotten even without the tools service, so a second call releases nothing
  // twice.
  if (g_pTools) {
    for (int handle : handles) g_pTools->ReleaseEffectFile(handle);
  }
  handles.clear();
}

}  // namespace

bool ContainsNoCase(const qrv::vector<qrv::string>& list, const char* name) {
  if (!name) return false;
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (PrecacheSameName(list[i], name)) return true;
  }
  return false;
}

void PrecacheAddEmitterFx(const char* name) { PrecacheAddName(Precache().emitterNames, name); }
void PrecacheAddParticleFx(const char* name) { PrecacheAddName(Precache().particleNames, name); }

void PrecacheAddMesh(const char* name) {
  // With a resource pack loaded, meshes are not queued at all; effects are still queued.
  if (AnyRPackLoaded()) return;
  PrecacheAddName(Precache().meshNames, name);
}

void PrecacheMesh(const char* name) { PrecacheAddMesh(name); }
void PrecacheEmitter(const char* effectName) { PrecacheAddEmitterFx(effectName); }
void PrecacheParticle(const char* effectName) { PrecacheAddParticleFx(effectName); }

void PrecacheMeshAndSkin(ILevel* level, const char* meshName, const char* skinName) {
  if (AnyRPackLoaded() || !meshName || !*meshName || !skinName || !*skinName) return;
  // Both names must match for a pair to count as known: the same mesh with another skin gets a
  // model of its own.
  for (const PrecacheMeshSkin& pair : Precache().meshSkinPairs) {
    if (PrecacheSameName(pair.meshName, meshName) && PrecacheSameName(pair.skinName, skinName)) return;
  }
  IModelObject* model = PrecacheCreateModel(level, meshName);
  IGSObject* object = dynamic_cast<IGSObject*>(model);
  if (model) {
    // The skin is set before InitObject, so the model initialises with it.
    model->SetSkinName(skinName);
    object->InitObject(nullptr);
  }
  // The pair is recorded even when no model was made, with id 0, so the same request is not tried
  // again until the pairs are cleared.
  Precache().meshSkinPairs.push_back(
      PrecacheMeshSkin{object ? object->GetID() : 0, qrv::string(meshName), qrv::string(skinName)});
}

void PrecacheCreateMeshes(ILevel* module) {
  PrecacheLists& lists = Precache();
  for (uint32_t i = 0; i < lists.meshNames.size(); ++i) {
    IModelObject* model = PrecacheCreateModel(module, lists.meshNames[i].c_str());
    auto* object = dynamic_cast<IGSObject*>(model);
    // A mesh whose model cannot be made is passed over, and its name still leaves the queue below.
    if (!object) continue;
    object->InitObject(nullptr);
    lists.meshModelIds.push_back(object->GetID());
  }
  lists.meshNames.clear();
}

void PrecacheDeleteMeshes() {
  // An id whose object went with its level finds nothing and is skipped, which a stored pointer
  // could not tell.
  for (int id : Precache().meshModelIds) PrecacheDeleteById(id);
  Precache().meshModelIds.clear();
}

void PrecacheDeleteMeshSkinModels() {
  // Clearing the pairs also lets the same mesh and skin be prepared again.
  for (const PrecacheMeshSkin& pair : Precache().meshSkinPairs) PrecacheDeleteById(pair.modelId);
  Precache().meshSkinPairs.clear();
}

void PrecacheLoadParticleFx() { PrecacheLoadFx(Precache().particleNames, Precache().particleHandles, "_particle.fx"); }
void PrecacheReleaseParticleFx() { PrecacheReleaseFx(Precache().particleHandles); }
// The suffix is spelled "_emiter" with one t; it is part of the file name that gets loaded.
void PrecacheLoadEmitterFx() { PrecacheLoadFx(Precache().emitterNames, Precache().emitterHandles, "_emiter.fx"); }
void PrecacheReleaseEmitterFx() { PrecacheReleaseFx(Precache().emitterHandles); }

PrecacheCounts GetPrecacheCounts() {
  const PrecacheLists& lists = Precache();
  // The values are matched to PrecacheCounts by position, so their order must follow the struct.
  return PrecacheCounts{static_cast<int>(lists.meshNames.size()),     static_cast<int>(lists.emitterNames.size()),
                        static_cast<int>(lists.particleNames.size()), static_cast<int>(lists.meshSkinPairs.size()),
                        static_cast<int>(lists.meshModelIds.size()),  static_cast<int>(lists.emitterHandles.size()),
                        static_cast<int>(lists.particleHandles.size())};
}
