/*
 * Checks that the object manager keeps creation, ownership, ids and deletion in step with one
 * another. Objects are made through class records, found again by id or class, and destroyed
 * through a test script manager that notes what it created and destroyed. The engine's manager and
 * that script manager are shared by all tests here, so both are emptied around each one. Later
 * tests move, reuse and exhaust ids and compare the lookups with the plain listing of objects
 * after each step.
 */
#include "platform/engine/core/object_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include <map>
#include <vector>

#include "tests/platform/engine/TestClasses.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/module_display.h"

namespace engine_test {
namespace {

class ObjectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Cleared after the reset and not before it: deleting the objects still owned goes through the
    // script manager, which would note them as destroyed.
    ScriptManager().Clear();
  }
  void TearDown() override {
    engine::ResetEngine();
    ScriptManager().Clear();
  }
  // The engine's own manager, not a copy, so objects left over by a test are still in it when
  // TearDown resets the engine.
  CObjectManager& objects = engine::ObjectManager();
};

TEST_F(ObjectManagerTest, CreatesRegisteredClassesByNameThroughTheirScriptManager) {
  IGSObject* object = objects.CreateObjectByClassName("TestDerived", "Quad01");
  // The cast gives null if the name led to another class, so the check below tests the class as
  // well as the creation.
  auto* derived = dynamic_cast<TestDerived*>(object);
  ASSERT_NE(derived, nullptr);
  EXPECT_STREQ(derived->GetName(), "Quad01");
  EXPECT_EQ(derived->created, 1);
  EXPECT_EQ(derived->GetRole(), IGSObject::kRoleAuthority);
  ASSERT_EQ(ScriptManager().createdClasses.size(), 1u);
  EXPECT_EQ(ScriptManager().createdClasses[0], &TestDerived::s_RTTI);
  EXPECT_EQ(objects.FindObjectByID(derived->GetID()), derived);

  // An unknown name, an abstract class and a class that cannot be made by name all give null, and
  // none adds to the owned count: it stays 1, for "Quad01".
  EXPECT_EQ(objects.CreateObjectByClassName("NoSuchClass", "x"), nullptr);
  EXPECT_EQ(objects.CreateObjectByClassName("TestAbstract", "x"), nullptr);
  EXPECT_EQ(objects.CreateObjectByClassName("TestWatchable", "x"), nullptr);
  EXPECT_EQ(objects.GetOwnedCount(), 1);
}

TEST_F(ObjectManagerTest, ObjectsGetDistinctIdsAndCreatedChildrenShareTheLevel) {
  auto* parent = dynamic_cast<TestBase*>(objects.CreateObjectByClassName("TestBase", "Parent"));
  ASSERT_NE(parent, nullptr);
  auto* level = reinterpret_cast<ILevel*>(parent);  // only compared, never used
  // Set before the children are made, because a child takes over its parent's level as it is
  // created.
  parent->SetLevel(level);
  IGSObject* active = parent->CreateObject(&TestDerived::s_RTTI, true, "Active");
  // A null name turns into an empty one, so GetName can be compared as a string afterwards.
  IGSObject* idle = parent->CreateObject(&TestBase::s_RTTI, false, nullptr);
  ASSERT_NE(active, nullptr);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(active->GetLevel(), level);
  EXPECT_TRUE(active->IsActiveOnModule());
  EXPECT_FALSE(idle->IsActiveOnModule());
  EXPECT_STREQ(idle->GetName(), "");
  EXPECT_NE(active->GetID(), idle->GetID());
  EXPECT_NE(parent->GetID(), active->GetID());
  // Handing over the record directly does not get round the check: an abstract class still gives
  // null.
  EXPECT_EQ(parent->CreateObject(&g_TestAbstractRecord, true, "x"), nullptr);
}

TEST_F(ObjectManagerTest, DeletingAGameObjectGoesThroughTheScriptManager) {
  auto* object = dynamic_cast<TestBase*>(objects.CreateObjectByClassName("TestBase", "Doomed"));
  auto* watcher = dynamic_cast<TestBase*>(objects.CreateObjectByClassName("TestBase", "Watcher"));
  ASSERT_NE(object, nullptr);
  ASSERT_NE(watcher, nullptr);
  // The pair is added twice on purpose. Guards are counted and not merged, so both sides hold 2,
  // and the deletion tells the watcher twice and takes its count back to 0.
  ScriptManager().AddGuardedPair(object, watcher);
  ScriptManager().AddGuardedPair(object, watcher);
  EXPECT_EQ(object->GetGuardCount(), 2);
  EXPECT_EQ(watcher->GetGuardCount(), 2);
  // Read while the object still exists; after the deletion its pointer is only compared.
  const int id = object->GetID();

  // Drops the entries made by the two creations, so the comparison below sees the deletion alone.
  engine::HostCallLog().Clear();
  objects.DeleteObject(object);
  ASSERT_EQ(ScriptManager().destroyed.size(), 1u);
  EXPECT_EQ(ScriptManager().destroyed[0], object);
  EXPECT_EQ(watcher->notifiedOf, (std::vector<IGSObject*>{object, object}));
  EXPECT_EQ(watcher->GetGuardCount(), 0);
  EXPECT_EQ(objects.FindObjectByID(id), nullptr);
  EXPECT_EQ(engine::HostCallLog().Entries(), (std::vector<std::string>{"DeleteObject TestBase Doomed"}));

  // A second delete of the same pointer is not a second destruction.
  objects.DeleteObject(object);
  EXPECT_EQ(ScriptManager().destroyed.size(), 1u);
}

TEST_F(ObjectManagerTest, OnlyEngineCreatedObjectsAreDeleted) {
  // Building an object is enough to give it an id and make it findable, but the manager does not
  // own it. Deleting it through the manager does nothing, and it is still found afterwards.
  TestBase onStack;
  objects.DeleteObject(&onStack);
  objects.DeleteObject(nullptr);
  EXPECT_TRUE(ScriptManager().destroyed.empty());
  EXPECT_EQ(onStack.destroyed, 0);
  EXPECT_EQ(objects.FindObjectByID(onStack.GetID()), &onStack);
}

TEST_F(ObjectManagerTest, EngineClassesAreDeletedDirectly) {
  // Derives straight from the engine's base class and reports its own destruction through the
  // flag.
  struct Plain : IGSObject {
    bool* gone;
    explicit Plain(bool* flag) : gone(flag) {}
    ~Plain() override { *gone = true; }
  };
  // Static, because the creation function captures nothing and still has to reach the flag.
  static bool plainGone = false;
  static CRTTI plainRecord("TestPlainEngineObject", 0x1F001, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr,
                           false, false, 16, [] { return static_cast<CRTTIObject*>(new Plain(&plainGone)); });
  // The initial value is set once per process, so this line makes a repeated run of the test start
  // from false again.
  plainGone = false;
  IGSObject* plain = objects.CreateObject(&plainRecord, "plain");
  ASSERT_NE(plain, nullptr);
  objects.DeleteObject(plain);
  EXPECT_TRUE(plainGone);
  // The destructor ran without the script manager hearing of it, which is right for a class that
  // does not come from scripts.
  EXPECT_TRUE(ScriptManager().destroyed.empty());
}

TEST_F(ObjectManagerTest, ResetDeletesEveryOwnedObjectAndRestartsIds) {
  objects.CreateObjectByClassName("TestBase", "a");
  objects.CreateObjectByClassName("TestDerived", "b");
  EXPECT_EQ(objects.GetOwnedCount(), 2);
  objects.Reset();
  EXPECT_EQ(objects.GetOwnedCount(), 0);
  EXPECT_EQ(ScriptManager().destroyed.size(), 2u);
  // Ids start at 1 again after a reset, so an id kept from before may now name another object.
  EXPECT_EQ(objects.CreateObjectByClassName("TestBase", "c")->GetID(), 1);
}

TEST_F(ObjectManagerTest, TheFirstObjectOfAClassFollowsCreationDeletionAndIdMoves) {
  const CRTTI* base = &TestBase::s_RTTI;
  const CRTTI* derived = &TestDerived::s_RTTI;
  // Asked before any such object exists, so a remembered "none" has to be dropped when "b" is
  // created.
  EXPECT_EQ(objects.FindFirstOfClass(derived), nullptr);
  IGSObject* a = objects.CreateObjectByClassName("TestBase", "a");
  EXPECT_EQ(objects.FindFirstOfClass(derived), nullptr) << "a base object is not of the derived class";
  EXPECT_EQ(objects.FindFirstOfClass(base), a);
  IGSObject* b = objects.CreateObjectByClassName("TestDerived", "b");
  EXPECT_EQ(objects.FindFirstOfClass(derived), b) << "a kept empty answer goes when an object joins";
  EXPECT_EQ(objects.FindFirstOfClass(base), a) << "the lowest id wins";
  // Kept so that "c" can be moved there later. It is lower than the id of "b".
  const int freed = a->GetID();
  objects.DeleteObject(a);
  EXPECT_EQ(objects.FindFirstOfClass(base), b) << "a derived object answers for its base";
  IGSObject* c = objects.CreateObjectByClassName("TestBase", "c");
  // The freed id is not handed out again by itself: "c" gets a higher one, so "b" stays first
  // until the move.
  EXPECT_EQ(objects.FindFirstOfClass(base), b);
  ASSERT_TRUE(objects.MoveToID(c, freed));
  EXPECT_EQ(objects.FindFirstOfClass(base), c) << "an id move reorders the answer";
  objects.DeleteObject(b);
  EXPECT_EQ(objects.FindFirstOfClass(derived), nullptr);
  EXPECT_EQ(objects.FindFirstOfClass(nullptr), nullptr);
}

// The lookup by id is kept beside the id-ordered listing; every way an id
// changes hands must reach both, including ids past the directly indexed
// range and ids given back.
TEST_F(ObjectManagerTest, LookupByIdFollowsEveryIdChange) {
  std::vector<int> asked;
  // Takes the listing as the truth: each listed object must be found under its id, and each id in
  // "asked" that is not listed must give null. "asked" is held by reference, so ids added later
  // are checked as well.
  auto expectAgreement = [&](const char* step) {
    std::map<int, IGSObject*> listed;
    for (IGSObject* object : objects.GetObjects()) listed[object->GetID()] = object;
    for (const auto& [id, object] : listed) EXPECT_EQ(objects.FindObjectByID(id), object) << step << " id " << id;
    for (int id : asked) {
      if (listed.count(id) != 0) continue;
      EXPECT_EQ(objects.FindObjectByID(id), nullptr) << step << " id " << id;
    }
  };
  // 2^24 + 7 = 16777223, beyond the ids that are indexed directly.
  constexpr int kFar = (1 << 24) + 7;
  IGSObject* a = objects.CreateObjectByClassName("TestBase", "a");
  IGSObject* b = objects.CreateObjectByClassName("TestBase", "b");
  const int aId = a->GetID(), bId = b->GetID();
  // Includes 0, -1 and ids nobody holds yet, so the lookup is also tried where it has to find
  // nothing.
  asked = {0, -1, aId, bId, 40, 41, kFar, kFar + 1};
  expectAgreement("created");

  ASSERT_TRUE(objects.MoveToID(a, 40));
  expectAgreement("moved to a free id");
  EXPECT_EQ(objects.FindObjectByID(aId), nullptr) << "the old id is given back";

  // 40 is held by "a". The newcomer gets it and the holder is given another id, so both entries
  // change in one call.
  ASSERT_TRUE(objects.MoveToID(b, 40));
  expectAgreement("moved onto a held id");
  EXPECT_EQ(objects.FindObjectByID(40), b);
  EXPECT_NE(a->GetID(), 40) << "the holder moved on";
  asked.push_back(a->GetID());

  ASSERT_TRUE(objects.MoveToID(a, kFar));
  expectAgreement("moved past the indexed range");
  EXPECT_EQ(objects.FindObjectByID(kFar), a);

  IGSObject* c = objects.InstantiateWithID(&TestBase::s_RTTI, "c", 41);
  // Here the taken id is only a wish: "d" is still created, under another id. That is the reverse
  // of MoveToID, where the newcomer wins.
  IGSObject* d = objects.InstantiateWithID(&TestBase::s_RTTI, "d", 41);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(c->GetID(), 41);
  EXPECT_NE(d->GetID(), 41) << "a taken id is not handed out twice";
  asked.push_back(d->GetID());
  expectAgreement("instantiated under ids");

  objects.AssignNewID(c);
  asked.push_back(c->GetID());
  expectAgreement("given a new id");
  EXPECT_EQ(objects.FindObjectByID(41), nullptr);

  objects.DeleteObject(a);
  objects.DeleteObject(b);
  expectAgreement("deleted");
  EXPECT_EQ(objects.FindObjectByID(kFar), nullptr);
  EXPECT_EQ(objects.FindObjectByID(40), nullptr);

  // The objects are gone after the reset, so their ids are read first.
  const int cId = c->GetID(), dId = d->GetID();
  objects.Reset();
  expectAgreement("reset");
  EXPECT_EQ(objects.FindObjectByID(cId), nullptr);
  EXPECT_EQ(objects.FindObjectByID(dId), nullptr);
}

// Ids only grow, level after level: the table of objects by id keeps room
// for the objects alive, not for every id ever handed out. A long-lived
// object among them keeps its own lookups.
TEST_F(ObjectManagerTest, TheIdTableStaysTheSizeOfTheLiveObjectsAsIdsGrow) {
  IGSObject* kept = objects.CreateObjectByClassName("TestBase", "kept");
  const int keptId = kept->GetID();
  for (int level = 0; level < 200; ++level) {
    std::vector<IGSObject*> made;
    for (int i = 0; i < 1500; ++i) made.push_back(objects.CreateObjectByClassName("TestBase", "x"));
    // Looked up while all 1500 objects are alive, which is also when the table is measured against
    // its limit of 65536 bytes.
    ASSERT_EQ(objects.FindObjectByID(made.back()->GetID()), made.back());
    // The few pages those objects fill and the one the kept object stands
    // in, and a directory that grows by a pointer per thousand ids: a table
    // as long as the highest id would take 2.4 MB by the last level.
    EXPECT_LE(objects.GetIdTableBytes(), size_t{64} << 10) << "level " << level;
    for (IGSObject* object : made) objects.DeleteObject(object);
    // Pages are given up as their objects go, and the one that holds the oldest object has to
    // survive every round.
    ASSERT_EQ(objects.FindObjectByID(keptId), kept) << "level " << level;
  }
  // Shows that the rounds used up at least 300000 ids. If ids were handed out again, the size
  // limit above would prove nothing.
  EXPECT_GE(objects.GetNextIDValue(), 200 * 1500);
  // The last id handed out belongs to a deleted object, so it has to give null.
  EXPECT_EQ(objects.FindObjectByID(objects.GetNextIDValue() - 1), nullptr);
}

// Ids come from saves and the network: one at the top of the int range must
// not make the next id overflow, whichever way it arrives.
TEST_F(ObjectManagerTest, IdsFromOutsideNeverMakeTheNextIdOverflow) {
  IGSObject* a = objects.CreateObjectByClassName("TestBase", "a");
  const int aId = a->GetID();
  // The smallest of these is one past the highest id allowed. Creation falls back to another id, a
  // move is refused and leaves the object as it was, and a new starting value is held to the
  // limit.
  for (const int id : {INT_MAX, INT_MAX - 1, CObjectManager::kMaxObjectID + 1}) {
    IGSObject* made = objects.InstantiateWithID(&TestBase::s_RTTI, "far", id);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetID(), id) << id;
    EXPECT_FALSE(objects.MoveToID(a, id)) << id;
    EXPECT_EQ(a->GetID(), aId);
    objects.SetNextIDValue(id);
    EXPECT_LE(objects.GetNextIDValue(), CObjectManager::kMaxObjectID + 1) << id;
  }
  // The highest id itself can be used. The next value then stands one above it, still inside the
  // int range.
  ASSERT_TRUE(objects.MoveToID(a, CObjectManager::kMaxObjectID));
  EXPECT_EQ(objects.GetNextIDValue(), CObjectManager::kMaxObjectID + 1);
}


// A shown module's display frames read its elements, and a reset deletes
// elements before levels: the frames must stop before the first deletion,
// even for a module the reset would reach last or not at all.
class DisplayedModule final : public TestBase, public IDisplayUpdatedModule {
 public:
  void OnDisplayUpdate(double) override {}
};

TEST_F(ObjectManagerTest, AResetStopsTheDisplayFramesBeforeItDeletesAnything) {
  objects.CreateObjectByClassName("TestBase", "element");
  // Lives on the stack and is not owned by the manager, so the reset does not delete it. Its
  // frames have to be stopped all the same, since they might read the deleted element.
  DisplayedModule module;
  engine::ModuleDisplay().Show(&module, 1.0 / 60.0);
  ASSERT_TRUE(engine::ModuleDisplay().IsUpdating());
  objects.Reset();
  EXPECT_FALSE(engine::ModuleDisplay().IsUpdating());
  EXPECT_EQ(objects.GetOwnedCount(), 0);
}
}  // namespace
}  // namespace engine_test
