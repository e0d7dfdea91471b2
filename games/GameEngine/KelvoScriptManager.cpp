/*
 * Connects the engine to the library: it stores the services handed over, creates and deletes
 * objects, and builds loaded ones in place. Guarded pairs live in a multimap from watched object
 * to watcher, and an entry goes with one mark on both objects, so adding, removing and destroying
 * change entries and marks together. Initialize is the exception and drops entries without
 * touching the objects. When a watched object is destroyed, its entries go first, then its
 * watchers are told, and then it is deleted.
 */
#include "games/GameEngine/KelvoScriptManager.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "foundation/Assert.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

ITools* g_pTools = nullptr;
IObjectManager* g_pObjectManager = nullptr;
IClassLookup* g_pClassLookup = nullptr;
IGame* g_pGame = nullptr;

namespace {

constexpr uint32_t kGameObjectClassId = 0x20006;

// The engine asks for this one unsupported class only once per process.
std::atomic<bool> g_unsupportedClassReported{false};

ClassWriterConstructor g_gameObjectClassWriterConstructor = nullptr;

// RandomSeed's clock: the engine's host time, once the engine has handed us its services.
double EngineClockSeconds() { return g_pTools ? g_pTools->GetTime() : 0.0; }

void ReportUnsupportedClassOnce() {
  // exchange sets the flag and returns its old value in one step, so when several threads arrive
  // together just one gets past this line.
  if (g_unsupportedClassReported.exchange(true)) return;
  // Held to the end of the function, so that AssertBegin and AssertInfo stay together against
  // other users of this lock.
  std::lock_guard guard(smart_assert::write_access_cs());
  assertion::AssertBegin(226, "EngineScriptManager", "false");
  assertion::AssertInfo("%s", "[CEngineScriptManager::ConstructObjectLoadedByClassWriter] Trying to load unsupported class!");
}

}  // namespace

CKelvoScriptManager* GetScriptManager() {
  // Every class registration asks for it while the library loads, so the
  // registrations and the engine share this one instance.
  static CKelvoScriptManager manager;
  return &manager;
}

void SetGameObjectClassWriterConstructor(ClassWriterConstructor constructor) {
  g_gameObjectClassWriterConstructor = constructor;
}

void CKelvoScriptManager::Initialize(ITools* tools, IObjectManager* objectManager, IClassLookup* classLookup,
                                     bool skipSymbols, bool loadSymbolsNow) {
  InitializeXboxRTTI1();
  InitializeXboxRTTI2();
  InitializeXboxRTTI3();
  InitializeXboxRTTI4();
  InitializeXboxRTTI5();
  InitializeXboxRTTI6();
  InitializeXboxRTTI7();
  g_pTools = tools;
  g_pObjectManager = objectManager;
  g_pClassLookup = classLookup;
  rnd::SetTimeSource(&EngineClockSeconds);
  // The objects of the old pairs are not ours to touch.
  guardedPairs.clear();
  if (!skipSymbols) InitializePDB(loadSymbolsNow);
}

void CKelvoScriptManager::SetGlobalPointer(IGame* game) { g_pGame = game; }

CRTTIObject* CKelvoScriptManager::CreateClassInstance(CRTTI* record) {
  return record ? record->CreateInstance() : nullptr;
}

void CKelvoScriptManager::AddGuardedPair(IGSObject* object, IGSObject* watcher) {
  if (!object || !watcher || object == watcher) return;
  // Duplicates are kept: adding the same pair twice makes two entries and marks both objects
  // twice, so it takes two RemoveGuardedPair calls to undo.
  guardedPairs.emplace(object, watcher);
  object->MarkPointerGuarded(true);
  watcher->MarkPointerGuarded(true);
}

void CKelvoScriptManager::RemoveGuardedPair(IGSObject* object, IGSObject* watcher) {
  if (!object || !watcher) return;
  auto [first, last] = guardedPairs.equal_range(object);
  for (auto it = first; it != last; ++it) {
    if (it->second != watcher) continue;
    object->MarkPointerGuarded(false);
    watcher->MarkPointerGuarded(false);
    guardedPairs.erase(it);
    // The erase has invalidated `it`, and one call takes away one entry, so the walk must stop
    // here.
    return;
  }
}

void CKelvoScriptManager::ClearGuardedPairs() {
  for (const auto& [object, watcher] : guardedPairs) {
    object->MarkPointerGuarded(false);
    watcher->MarkPointerGuarded(false);
  }
  guardedPairs.clear();
}

size_t CKelvoScriptManager::CountGuardedPairs(const IGSObject* object, const IGSObject* watcher) const {
  auto [first, last] = guardedPairs.equal_range(const_cast<IGSObject*>(object));
  return static_cast<size_t>(std::count_if(first, last, [watcher](const auto& pair) { return pair.second == watcher; }));
}

void CKelvoScriptManager::OnObjectDestroyed(CRTTIObject* object) {
  IGSObject* guarded = dynamic_cast<IGSObject*>(object);
  if (guarded && guarded->GetGuardCount() > 0) {
    std::vector<IGSObject*> watchers;
    auto [first, last] = guardedPairs.equal_range(guarded);
    for (auto it = first; it != last; ++it) {
      guarded->MarkPointerGuarded(false);
      it->second->MarkPointerGuarded(false);
      // A watcher paired twice with this object loses two marks but is listed once, so it gets one
      // OnGuardedObjectDestroy call.
      if (std::find(watchers.begin(), watchers.end(), it->second) == watchers.end()) watchers.push_back(it->second);
    }
    guardedPairs.erase(first, last);
    // The object may itself watch others; those are not told it went.
    for (auto it = guardedPairs.begin(); it != guardedPairs.end() && guarded->GetGuardCount() > 0;) {
      // The map is keyed by the watched object, so finding entries where this object is the
      // watcher takes a scan from the start, cut short once its guard count reaches zero.
      if (it->second != guarded) {
        ++it;
        continue;
      }
      it->first->MarkPointerGuarded(false);
      guarded->MarkPointerGuarded(false);
      it = guardedPairs.erase(it);
    }
    // Runs after both walks, so a callback that adds or removes pairs cannot invalidate their
    // iterators, and before the delete, while the object still exists.
    for (IGSObject* watcher : watchers) watcher->OnGuardedObjectDestroy(guarded);
  }
  delete object;
}

bool CKelvoScriptManager::ConstructObjectLoadedByClassWriter(void* memory, uint32_t classId, int count,
                                                             ClassReaderResolve* resolver) {
  if (classId < static_cast<uint32_t>(kFirstGameClassId)) return false;
  if (classId != kGameObjectClassId) {
    ReportUnsupportedClassOnce();
    return false;
  }
  // An empty request succeeds even when no constructor is installed.
  if (count <= 0) return true;
  const CRTTI* record = engine::rtti::FindClassById(static_cast<int>(kGameObjectClassId));
  if (!record || !g_gameObjectClassWriterConstructor) {
    // Nothing of the image could be built: the engine must not read it as objects.
    CrashLog("[CKelvoScriptManager::ConstructObjectLoadedByClassWriter] no game object class in this library\n");
    return false;
  }
  const size_t size = static_cast<size_t>(record->GetSizeofClass());
  char* slots = static_cast<char*>(memory);
  for (int i = 0; i < count; ++i) {
    // Slots lie one record size apart: with a size of 64, slot 2 starts at byte 128.
    void* slot = slots ? slots + size * static_cast<size_t>(i) : nullptr;
    if (slot) g_gameObjectClassWriterConstructor(slot, resolver);
  }
  return true;
}
