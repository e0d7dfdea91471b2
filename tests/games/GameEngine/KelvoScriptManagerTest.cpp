/*
 * Drives the script manager directly, without loading a library. The pair tests build small sets
 * of objects that watch each other and follow the pair count, the guard counts of both objects and
 * the notices sent when one is destroyed. The other tests cover class images, initialisation, the
 * debug-information bridge and creation through a record. Destroying an object through the manager
 * deletes it, so the fixture tracks which objects are still its own.
 */
#include "games/GameEngine/KelvoScriptManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameTestClasses.h"
#include "foundation/Assert.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/NativeCallBridge.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace game_engine_test {
namespace {

// A fresh manager per test; its pair map frees its nodes without touching objects.
class ScriptManagerPairsTest : public ::testing::Test {
 protected:
  // Frees what the test did not hand to the manager. The manager is a fixture member and is
  // destroyed later, possibly with pairs that still name these objects.
  void TearDown() override {
    for (WatchedObject* object : survivors) delete object;
  }
  WatchedObject* Make() {
    auto* object = new WatchedObject;
    survivors.push_back(object);
    return object;
  }
  // The manager deletes the object; the test must not.
  void Destroy(WatchedObject* object) {
    // Taken off the list first, because the next call deletes the object and TearDown would
    // otherwise delete it again.
    std::erase(survivors, object);
    manager.OnObjectDestroyed(object);
  }

  CKelvoScriptManager manager;
  std::vector<WatchedObject*> survivors;
};

TEST_F(ScriptManagerPairsTest, SelfAndNullPairsChangeNothing) {
  WatchedObject* a = Make();
  WatchedObject* b = Make();
  // An object cannot guard itself and both ends must be given; otherwise neither the map nor a
  // guard count may change.
  manager.AddGuardedPair(a, a);
  manager.AddGuardedPair(nullptr, b);
  manager.AddGuardedPair(a, nullptr);
  EXPECT_EQ(manager.GetGuardedPairCount(), 0u);
  EXPECT_EQ(a->GetGuardCount(), 0);
  EXPECT_EQ(b->GetGuardCount(), 0);
}

TEST_F(ScriptManagerPairsTest, DuplicatePairsStayAndTheWatcherHearsOnce) {
  WatchedObject* a = Make();
  WatchedObject* w = Make();
  // The first argument is the watched object and the second the watcher. Each call adds a pair and
  // raises the count of both, even if an equal pair exists, so two calls leave 2 on each side.
  manager.AddGuardedPair(a, w);
  manager.AddGuardedPair(a, w);
  EXPECT_EQ(manager.CountGuardedPairs(a, w), 2u);
  EXPECT_EQ(a->GetGuardCount(), 2);
  EXPECT_EQ(w->GetGuardCount(), 2);

  // Both pairs go and the watcher's count falls from 2 to 0, yet it is told once, not once per
  // pair.
  Destroy(a);
  EXPECT_EQ(manager.GetGuardedPairCount(), 0u);
  EXPECT_EQ(w->GetGuardCount(), 0);
  ASSERT_EQ(w->notifiedOf.size(), 1u);
  // The watcher stores IGSObject pointers, so the address is converted to that base before
  // comparing. The object itself is already gone.
  EXPECT_EQ(w->notifiedOf[0], static_cast<IGSObject*>(a));
}

TEST_F(ScriptManagerPairsTest, DestroyingTheWatcherDropsItsPairsSilently) {
  WatchedObject* a = Make();
  WatchedObject* w = Make();
  WatchedObject* other = Make();
  manager.AddGuardedPair(a, w);
  manager.AddGuardedPair(w, other);  // w is watched as well as watching
  // Both roles of w are cleared in one call. The object it watched hears nothing, while the one
  // watching it gets a notice.
  Destroy(w);
  EXPECT_EQ(manager.GetGuardedPairCount(), 0u);
  EXPECT_EQ(a->GetGuardCount(), 0);
  EXPECT_EQ(other->GetGuardCount(), 0);
  EXPECT_TRUE(a->notifiedOf.empty());
  EXPECT_EQ(other->notifiedOf.size(), 1u);
}

TEST_F(ScriptManagerPairsTest, RemoveTakesAtMostOnePair) {
  WatchedObject* a = Make();
  WatchedObject* w = Make();
  WatchedObject* stranger = Make();
  manager.AddGuardedPair(a, w);
  manager.AddGuardedPair(a, w);
  // No such pair exists, so nothing is removed and the stranger's count must not drop below 0.
  manager.RemoveGuardedPair(a, stranger);
  manager.RemoveGuardedPair(nullptr, w);
  EXPECT_EQ(manager.CountGuardedPairs(a, w), 2u);
  EXPECT_EQ(stranger->GetGuardCount(), 0);
  // One of the two equal pairs goes, and each count drops from 2 to 1.
  manager.RemoveGuardedPair(a, w);
  EXPECT_EQ(manager.CountGuardedPairs(a, w), 1u);
  EXPECT_EQ(a->GetGuardCount(), 1);
  EXPECT_EQ(w->GetGuardCount(), 1);
  // Clearing lowers the guard counts of the objects still paired, unlike Initialize, which drops
  // pairs without touching them.
  manager.ClearGuardedPairs();
  EXPECT_EQ(manager.GetGuardedPairCount(), 0u);
  EXPECT_EQ(a->GetGuardCount(), 0);
  EXPECT_EQ(w->GetGuardCount(), 0);
}

TEST_F(ScriptManagerPairsTest, UnguardedObjectIsDeletedWithoutWalkingThePairs) {
  WatchedObject* a = Make();
  WatchedObject* b = Make();
  manager.AddGuardedPair(b, a);
  // Brings the count of a from 1 to 0 while its pair stays in the map.
  a->MarkPointerGuarded(false);  // the count says a is in no pair
  Destroy(a);
  // The pair left behind shows that the search was skipped on the strength of the count alone. The
  // guard count therefore has to stay in step with the pairs.
  EXPECT_EQ(manager.GetGuardedPairCount(), 1u);
  EXPECT_EQ(b->GetGuardCount(), 1);
}

TEST_F(ScriptManagerPairsTest, ObjectsOutsideTheEngineModelAreStillDeleted) {
  WatchedObject* a = Make();
  WatchedObject* w = Make();
  manager.AddGuardedPair(a, w);
  // TurretTask derives from CRTTIObject but not from IGSObject, so it has no guard count and can
  // be in no pair.
  manager.OnObjectDestroyed(new TurretTask);  // ASan reports a leak if it is kept
  manager.OnObjectDestroyed(nullptr);
  EXPECT_EQ(manager.GetGuardedPairCount(), 1u);
}

TEST(ScriptManagerTest, UnsupportedClassImagesAssertOnceAndFailEveryTime) {
  fs::crashlog::Capture capture;
  CKelvoScriptManager& manager = *GetScriptManager();
  // An id below the game classes is refused without any report.
  EXPECT_FALSE(manager.ConstructObjectLoadedByClassWriter(nullptr, 0x1FFFF, 3, nullptr));
  EXPECT_TRUE(capture.text().empty());
  // With a third argument of 0 the call succeeds although no memory is given.
  EXPECT_TRUE(manager.ConstructObjectLoadedByClassWriter(nullptr, 0x20006, 0, nullptr));

  EXPECT_FALSE(manager.ConstructObjectLoadedByClassWriter(nullptr, 0x20007, 1, nullptr));
  EXPECT_STREQ(assertion::LastReport(),
               "Assertion failed !!! =8-O\n"
               "EngineScriptManager(226) : \n"
               "Condition: false\n"
               "Info: [CEngineScriptManager::ConstructObjectLoadedByClassWriter] Trying to load unsupported class!\n");
  EXPECT_NE(capture.text().find("EngineScriptManager(226)"), std::string::npos);

  // The text is cleared so that the silence of the next call can be seen: it fails as well, but
  // the report has already been given.
  capture.clear();
  EXPECT_FALSE(manager.ConstructObjectLoadedByClassWriter(nullptr, 0x28001, 1, nullptr));
  EXPECT_TRUE(capture.text().empty());
}

TEST(ScriptManagerTest, GameObjectImagesNeedTheGameObjectClass) {
  // This library has no class 0x20006 yet: nothing can be built in place.
  char memory[64] = {};
  fs::crashlog::Capture capture;
  EXPECT_FALSE(GetScriptManager()->ConstructObjectLoadedByClassWriter(memory, 0x20006, 1, nullptr));
}

TEST(ScriptManagerTest, InitializeMarksEveryRecordAndTakesTheServices) {
  CKelvoScriptManager manager;
  // These objects live on the stack, so they must never be passed to OnObjectDestroyed, which
  // would delete them.
  WatchedObject a;
  WatchedObject w;
  manager.AddGuardedPair(&a, &w);
  CTools tools;
  CObjectManager objects;
  manager.Initialize(&tools, &objects, &engine::rtti::ClassLookup(), true, false);

  EXPECT_EQ(g_pTools, &tools);
  EXPECT_EQ(g_pObjectManager, &objects);
  EXPECT_EQ(g_pClassLookup, &engine::rtti::ClassLookup());
  EXPECT_EQ(manager.GetGuardedPairCount(), 0u);
  EXPECT_EQ(a.GetGuardCount(), 1);  // the objects of dropped pairs are not touched
  EXPECT_TRUE(manager.GetPDBPath().empty());  // symbols skipped

  // The checksum is the sum of the record addresses cut to 32 bits, with the record of IGSObject
  // included. It differs from run to run, so the test adds it up itself.
  uint32_t expected = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(IGSObject::GetNativeClass()));
  for (CRTTI* record : LibraryClassRecords()) {
    EXPECT_NE(record->GetFlags() & kRTTIFlagMarked, 0u) << record->GetClassNameA();
    expected += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record));
  }
  // The engine's UI records count too, those the engine has.
  for (const char* name : {"IUIImageAdvancedTexture", "IUICanvas", "IUICursor", "IUIElement", "IUIElementControl",
                           "IUIElementTimeLine", "IUIElementView", "IUIGroup", "IUIImage", "IUIImagePresenter",
                           "IUIScene", "IUIScreen", "IUIText", "IUITextPresenter", "IUIHtml", "IUIHtmlPresenter",
                           "IUIHtmlControl", "IUIHtmlBackground", "IUIVisual"}) {
    // An interface the engine does not have is skipped and adds nothing to the sum.
    if (CRTTI* record = engine::rtti::FindClassByName(name)) {
      EXPECT_NE(record->GetFlags() & kRTTIFlagMarked, 0u) << name;
      expected += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record));
    }
  }
  EXPECT_EQ(manager.GetRTTIChecksum(), expected);
  EXPECT_NE(IGSObject::GetNativeClass()->GetFlags() & kRTTIFlagMarked, 0u);

  // A second call adds the same addresses to the old sum instead of starting again, so the result
  // doubles, wrapping at 32 bits.
  manager.Initialize(&tools, &objects, &engine::rtti::ClassLookup(), true, false);
  EXPECT_EQ(manager.GetRTTIChecksum(), static_cast<uint32_t>(expected * 2u));
  // The globals point to locals of this test and have to be cleared before those go out of scope.
  g_pTools = nullptr;
  g_pObjectManager = nullptr;
  g_pClassLookup = nullptr;
}

TEST(ScriptManagerTest, WithoutABridgeTheToolCallsAnswerEmpty) {
  CKelvoScriptManager manager;
  WatchedObject object;
  // A null object has its own answer, with or without a bridge; for a real object the missing
  // bridge gives empty text.
  EXPECT_STREQ(manager.CallObjectFunction(nullptr), "null call");
  EXPECT_STREQ(manager.CallObjectFunction(&object), "");
  EXPECT_EQ(manager.CallStaticFunction(nullptr, "GetTime", {}), nullptr);
  EXPECT_TRUE(manager.GetMemberValue(&object, "rank").empty());
  // The write is dropped without an error, so rank keeps its initial 0.
  manager.SetMemberValue(&object, "rank", "5");
  EXPECT_EQ(object.rank, 0);
  qrv::vector<qrv::string> members;
  manager.ListClassMembers("TestWatchedObject", members, "", true, true);
  EXPECT_TRUE(members.empty());
}

TEST(ScriptManagerTest, InitializePDBCreatesTheBridgeOnce) {
  CKelvoScriptManager manager;
  // With false the bridge is created and given its path, but no symbols are loaded.
  manager.InitializePDB(false);
  NativeCallBridge* bridge = manager.GetBridge();
  ASSERT_NE(bridge, nullptr);
  EXPECT_FALSE(bridge->IsLoaded());
  // No debug information beside the test program: the development tree's folder.
  const std::string& path = manager.GetPDBPath();
  // The start of the path depends on where the tree lies, so only its end is checked.
  EXPECT_NE(path.find("/bin/lib/x86/vs2008/Release/Kelvo_x86.pdb"), std::string::npos) << path;
  EXPECT_EQ(bridge->GetPdbPath(), path);

  manager.InitializePDB(true);
  EXPECT_EQ(manager.GetBridge(), bridge);
  EXPECT_FALSE(bridge->IsLoaded());  // the second call did not load it either

  // Shutdown gives up the bridge, so the calls fall back to the answers of a manager that never
  // had one.
  manager.Shutdown();
  EXPECT_EQ(manager.GetBridge(), nullptr);
  EXPECT_STREQ(manager.CallObjectFunction(nullptr), "null call");
  EXPECT_EQ(manager.CallStaticFunction(nullptr, "GetTime", {}), nullptr);
}

TEST(ScriptManagerTest, CreatesInstancesThroughTheRecord) {
  CKelvoScriptManager& manager = *GetScriptManager();
  CRTTIObject* created = manager.CreateClassInstance(&Turret::s_RTTI);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetRTTI(), &Turret::s_RTTI);
  // The manager deletes what it created, so no smart pointer may own the object.
  manager.OnObjectDestroyed(created);
  // A record that cannot create and a null record both give null.
  EXPECT_EQ(manager.CreateClassInstance(&g_AbstractBaseRTTI), nullptr);
  EXPECT_EQ(manager.CreateClassInstance(nullptr), nullptr);
}

}  // namespace
}  // namespace game_engine_test
