#pragma once
// The object manager: creates engine objects by class and deletes them. A
// game class is deleted through its script manager's OnObjectDestroyed, so
// its guarded pairs are resolved by the library that keeps them.

#include <cstddef>
#include <map>
#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

class CRTTI;
class CRTTIObject;
class IGSObject;
class IScriptManager;

class IObjectManager {
 public:
  virtual ~IObjectManager() = default;
  // Creates, names and registers an object of the class, then calls its
  // OnCreate. Null for unknown, abstract or interface classes.
  virtual IGSObject* CreateObject(CRTTI* record, const char* name) = 0;
  virtual IGSObject* CreateObjectByClassName(const char* className, const char* name) = 0;
  // Calls OnDestroy and deletes the object. Objects the engine did not create
  // (or already deleted) are left alone.
  virtual void DeleteObject(IGSObject* object) = 0;
  virtual IGSObject* FindObjectByID(int id) = 0;
};

class CObjectManager final : public IObjectManager {
 public:
  IGSObject* CreateObject(CRTTI* record, const char* name) override;
  IGSObject* CreateObjectByClassName(const char* className, const char* name) override;
  void DeleteObject(IGSObject* object) override;
  IGSObject* FindObjectByID(int id) override;

  // Creates, names and adopts an object of the class without calling
  // OnCreate, for callers that set it up first.
  IGSObject* Instantiate(CRTTI* record, const char* name);
  // Ids come from saves and the network as well: one past this is refused,
  // so the next id after any object's never overflows.
  static constexpr int kMaxObjectID = 0x3fffffff;
  // Instantiate under the given id when it is above 0, at most kMaxObjectID and free.
  IGSObject* InstantiateWithID(CRTTI* record, const char* name, int id);
  // Moves a live object to the next free id.
  void AssignNewID(IGSObject* object);
  // Moves a live object to the id; another holder of it moves to the next
  // free id. False for an id of 0 or less or above kMaxObjectID, or an
  // object the manager lacks.
  bool MoveToID(IGSObject* object, int id);
  int GetNextIDValue() const { return nextId_; }
  // Never below an id a live object holds; a value above kMaxObjectID + 1 is
  // ignored.
  void SetNextIDValue(int value);

  // Every live object, engine-created or not, in id order.
  std::vector<IGSObject*> GetObjects() const;
  // The live object of lowest id whose class is the record or derives from
  // it, or null. Game code asks this many times a frame for a handful of
  // classes, so each answer is kept until the objects change.
  IGSObject* FindFirstOfClass(const CRTTI* record) const;
  // Changes whenever an object joins, leaves, changes id or changes level, so
  // per-step lists built from the objects can be kept until it moves.
  uint64_t GetGeneration() const { return generation_; }
  // What the table of objects by id holds in memory now.
  size_t GetIdTableBytes() const;
  // Where the generation lives, for callers that read it per object per
  // step: the manager is never rebuilt, so the address holds for the run.
  const uint64_t* GetGenerationCounter() const { return &generation_; }
  void NoteObjectsChanged() { ++generation_; }
  // Objects the engine created and has not deleted yet.
  int GetOwnedCount() const;
  // Whether the manager made the object and will delete it.
  bool IsOwned(const IGSObject* object) const;
  // Script manager for game classes whose record names none.
  void SetScriptManager(IScriptManager* scriptManager) { scriptManager_ = scriptManager; }
  IScriptManager* GetScriptManager() const { return scriptManager_; }

  // Deletes every engine-created object (newest first), forgets the script
  // manager and starts ids again at 1 when no object is left.
  void Reset();

  // Called by IGSObject's constructor and destructor.
  void Register(IGSObject* object);
  void Unregister(IGSObject* object);

 private:

  IScriptManager* ScriptManagerFor(const IGSObject* object) const;
  // Every change to live_ goes through these, so byId_ never disagrees.
  void Place(int id, IGSObject* object);
  void Drop(int id);

  std::map<int, IGSObject*> live_;
  // The same objects by id for the ids below kDenseIds: racers look their
  // controllers, wheels and cameras up by id many thousand times a frame.
  // Ids only ever grow, level after level, so the table is kept in pages
  // that go once their last object has: a table as long as the highest id
  // grew with every level loaded.
  static constexpr int kDenseIds = 1 << 20;
  static constexpr int kIdPageBits = 10;
  static constexpr int kIdPageIds = 1 << kIdPageBits;
  struct SIdPage {
    std::array<IGSObject*, kIdPageIds> objects{};
    int live = 0;
  };
  std::vector<std::unique_ptr<SIdPage>> idPages_;
  // Compared by address only: a deleted object is never read again.
  std::unordered_set<const IGSObject*> owned_;
  int nextId_ = 1;
  uint64_t generation_ = 0;
  struct SClassAnswer {
    uint64_t generation = 0;
    IGSObject* object = nullptr;
  };
  mutable std::unordered_map<const CRTTI*, SClassAnswer> classAnswers_;
  IScriptManager* scriptManager_ = nullptr;
};

namespace engine {
CObjectManager& ObjectManager();
// What every live object reports through IGSObject::CalcMemoryUsage, summed.
size_t CalcObjectsMemoryUsage();
}

#pragma GCC visibility pop
