// Mesh-part cloth: pieces of an actor's mesh simulated as cloth, described
// in a small text file shared by every actor that names it, and switched by
// whether the actor lives and which mesh elements show.

#include <strings.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ActorCloth.h"
#include "platform/filesystem/fs.h"

namespace {

// Turns small keyword files into cloth descriptions and keeps an actor's mesh-part cloths in step
// with them. LoadClothDescription picks the file and gets its description from a cache shared
// between actors; SetupMeshPartClothes then walks the entries and lets UpdateMeshPartCloth create,
// keep or delete the cloth. ScheduleInitializeMPC enters this path through a delayed call. An
// actor stores a bare pointer into the cache, so the cache must outlive that use.
constexpr const char* kActorClothGrammar = "!MeshPartCloth(s,i,i)\r\n!MeshPartClothIfVisible(s,i,i,s)\r\n\r\n";

// The description sits behind a unique_ptr so that its address survives the vector growing and
// moving its entries; actors hold on to that address.
struct ActorClothCacheEntry {
  std::string path;
  std::unique_ptr<SActorClothDescription> description;
};

// Kept until the library unloads, as the actors keep pointers into it.
std::vector<ActorClothCacheEntry>& ActorClothCache() {
  static std::vector<ActorClothCacheEntry> cache;
  return cache;
}

ActorClothCacheEntry* FindCachedCloth(const std::string& path) {
  for (ActorClothCacheEntry& entry : ActorClothCache()) {
    if (strcasecmp(entry.path.c_str(), path.c_str()) == 0) return &entry;
  }
  return nullptr;
}

bool IsGameInEditorNow() { return g_pGame && g_pGame->IsGameInEditor(); }

void ReadClothDescription(const std::string& path, SActorClothDescription& out) {
  out.entries.clear();
  ScriptRef root = LoadScriptWithPrefix(path.c_str(), kActorClothGrammar);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    const bool visibleForm = keyword.IsKeyword("MeshPartClothIfVisible");
    if (!visibleForm && !keyword.IsKeyword("MeshPartCloth")) continue;
    SActorClothEntry entry;
    entry.path = keyword.GetString(0).c_str();
    const bool alive = keyword.GetInt(1) != 0;
    const bool deadOnly = keyword.GetInt(2) != 0;
    // The two flags cancel out when they agree: (1,0) gives kClothWhileAlive, (0,1) gives
    // kClothWhileDead, and both (1,1) and (0,0) give kClothAlways.
    entry.mode = alive && !deadOnly ? kClothWhileAlive : (deadOnly && !alive ? kClothWhileDead : kClothAlways);
    if (visibleForm) entry.visibility = keyword.GetString(3).c_str();
    out.entries.push_back(std::move(entry));
  }
  root.Release();
}

// Reads the file into the cache (again in the editor); none when it is not there.
const SActorClothDescription* LoadCachedCloth(const std::string& path, bool editor) {
  if (ActorClothCacheEntry* found = FindCachedCloth(path)) {
    // The editor refills the same object instead of replacing it, so actors already pointing at
    // this description see the new entries.
    if (editor) ReadClothDescription(path, *found->description);
    return found->description.get();
  }
  // A missing file leaves no cache entry, so the next actor that names it checks the file system
  // again.
  if (!fs::exists(path)) return nullptr;
  ActorClothCacheEntry entry{path, std::make_unique<SActorClothDescription>()};
  ReadClothDescription(path, *entry.description);
  ActorClothCache().push_back(std::move(entry));
  return ActorClothCache().back().description.get();
}

}  // namespace

void ClearActorClothCache() { ActorClothCache().clear(); }

void Actor::PreloadSharedClothDescriptions() {
  static bool preloaded = false;
  if (preloaded) return;
  preloaded = true;
  LoadCachedCloth("man.mpcloth", false);
  LoadCachedCloth("woman.mpcloth", false);
}

const SActorClothDescription* Actor::LoadClothDescription(const char* script) {
  const bool editor = IsGameInEditorNow();
  // The flag, not the pointer, marks the work as done: a failed lookup is remembered as null and
  // not repeated outside the editor. A different script name passed later has no effect there
  // either.
  if (clothDescriptionLoaded && !editor) return clothDescription;
  clothDescriptionLoaded = true;
  clothDescription = nullptr;
  std::string path = script ? script : "";
  if (path.empty()) return nullptr;
  // "auto" derives the file from the mesh name by swapping the extension, so a mesh "crate.x"
  // looks for "crate.mpcloth". A mesh name without a dot yields no description.
  if (strcasecmp(path.c_str(), "auto") == 0) {
    path = GetMeshName();
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return nullptr;
    path = path.substr(0, dot) + ".mpcloth";
  }
  clothDescription = LoadCachedCloth(path, editor);
  return clothDescription;
}

void Actor::ScheduleInitializeMPC() {
  // Dropping a pending call first keeps repeated scheduling from setting the cloths up twice.
  DisableCallMethod(&g_ActorInitializeMPCMethod);
  if (IsGameInEditorNow()) return;
  // The random delay of up to 0.3 seconds spreads cloth creation when many actors start together;
  // an actor in a movie gets no delay.
  CallMethodIn(&g_ActorInitializeMPCMethod, IsObjectOnSomeMovie() ? 0.0f : RandomFloatInRange(0.0f, 0.3f));
}

void Actor::InitializeMPC() { SetupMeshPartClothes(false, bEnableMPCOnStart); }

bool ActorClothVisible(const IModelObject& model, const std::string& visibility) {
  if (visibility.empty()) return true;
  qrv::vector<qrv::string> names;
  SplitString(names, qrv::string(visibility.c_str()), " ,|", false, true, false);
  for (uint32_t i = 0; i < names.size(); ++i) {
    // A name the model does not have gives a negative element and counts as not showing, so a list
    // made up of unknown names hides the cloth.
    const int element = model.GetElementID(names[i].c_str());
    if (element >= 0 && !model.IsElementHidden(element)) return true;
  }
  return false;
}

void Actor::SetupMeshPartClothes(bool recreate, bool enable) {
  if (sMeshPartClothScript.empty()) return;
  const SActorClothDescription* description = LoadClothDescription(sMeshPartClothScript.c_str());
  // Deletion finds the cloths through clothDescription, so the description has to be loaded before
  // this step.
  if (recreate) DeleteAllClothes();
  if (!description) return;
  for (const SActorClothEntry& entry : description->entries) {
    if (ActorClothVisible(*this, entry.visibility)) UpdateMeshPartCloth(entry.mode, entry.path.c_str(), recreate, enable);
  }
}

// Answers the index of the cloth that exists afterwards, or -1 when there is none. A cloth that is
// already present and not recreated is returned as it is, without applying `enable`.
int Actor::UpdateMeshPartCloth(int mode, const char* path, bool recreate, bool enable) {
  if (!IsGameInEditorNow() && !m_MpcWakeUpEnabled) return -1;
  int index = FindMeshPartCloth(path);
  // Depends on the current life state: after death an entry with kClothWhileAlive is no longer
  // wanted and its cloth is deleted below, while one with kClothWhileDead can now be created.
  const bool wanted = (mode == kClothWhileAlive && !dead) || (mode == kClothWhileDead && dead) || mode == kClothAlways;
  if (!wanted) {
    if (MeshPartClothExists(index)) DeleteMeshPartCloth(index);
    return -1;
  }
  if (recreate && MeshPartClothExists(index)) {
    DeleteMeshPartCloth(index);
    index = -1;
  }
  if (!MeshPartClothExists(index) && path && *path && fs::exists(path)) return CreateMeshPartCloth(path, enable);
  return MeshPartClothExists(index) ? index : -1;
}

int Actor::CountActiveClothes() const {
  // Does not load anything itself, so the count is 0 until a description has been loaded. Frozen
  // cloths are left out.
  if (!clothDescription) return 0;
  int count = 0;
  for (const SActorClothEntry& entry : clothDescription->entries) {
    const int index = FindMeshPartCloth(entry.path.c_str());
    if (MeshPartClothExists(index) && !MPC_IsFreezed(index)) ++count;
  }
  return count;
}

void Actor::DeleteAllClothes() {
  if (clothDescription) {
    for (const SActorClothEntry& entry : clothDescription->entries) DeleteMeshPartCloth(entry.path.c_str());
  }
  // A setup call still waiting would bring the cloths back after this deletion.
  DisableCallMethod(&g_ActorInitializeMPCMethod);
}

void EnableClothRigidSync(Actor* actor, bool enable) {
  if (!actor || !actor->GetClothDescription()) return;
  for (const SActorClothEntry& entry : actor->GetClothDescription()->entries) {
    const int index = actor->FindMeshPartCloth(entry.path.c_str());
    if (actor->MeshPartClothExists(index)) actor->MPC_EnableRigidMeshSynchro(index, enable);
  }
}
