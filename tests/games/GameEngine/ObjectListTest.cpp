/*
 * Checks ObjectList, which holds pointers to comparable objects and takes null as an ordinary
 * entry, through indexing, editing, sorting, destruction and search by network id. The fixture
 * points g_pObjectManager at the engine's manager for each test, then resets the manager and
 * clears the pointer.
 */
#include "games/GameEngine/ObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestClasses.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"

namespace game_engine_test {
namespace {

class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_pObjectManager = &engine::ObjectManager(); }
  void TearDown() override {
    engine::ObjectManager().Reset();
    g_pObjectManager = nullptr;
  }

  ObjectList list;
  // These two belong to the fixture, so a list holding them may be released but not given to
  // DestroyAll, which deletes plain items.
  PlainItem a{1};
  PlainItem b{2};
};

TEST_F(ObjectListTest, IndexingOutsideAnswersNull) {
  list.Add(&a);
  list.Add(nullptr);
  // A null answer alone doesn't tell an index outside the list from a stored null;
  // IndexOf(nullptr) does find the stored one.
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
  EXPECT_EQ(list.GetAt(0), &a);
  EXPECT_EQ(list.IndexOf(nullptr), 1);
  EXPECT_EQ(list.IndexOf(&b), -1);
  EXPECT_FALSE(list.Contains(&b));
}

TEST_F(ObjectListTest, InsertAndRemoveKeepTheOrder) {
  list.Add(&a);
  list.Add(&b);
  list.InsertAt(&b, 0);  // b, a, b
  // An index equal to the count is still valid and appends.
  list.InsertAt(&a, 3);  // b, a, b, a
  list.InsertAt(&a, 9);  // outside: ignored
  ASSERT_EQ(list.GetCount(), 4);
  list.Remove(&b);  // only the first b goes
  EXPECT_EQ(list.GetAt(0), &a);
  EXPECT_EQ(list.GetAt(1), &b);
  EXPECT_EQ(list.GetAt(2), &a);
  list.RemoveAt(1);
  // Only two entries are left, so index 5 changes nothing.
  list.RemoveAt(5);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(1), &a);
  list.Release();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ObjectListTest, SortPutsNullsFirst) {
  list.Add(&b);
  list.Add(nullptr);
  list.Add(&a);
  list.Sort();
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetAt(1), &a);
  EXPECT_EQ(list.GetAt(2), &b);

  // Beyond the short-run threshold as well.
  std::vector<std::unique_ptr<PlainItem>> many;
  ObjectList big;
  for (int i = 0; i < 100; ++i) {
    // 37 and 100 share no factor, so each value from 0 to 99 comes once, out of order: 0, 37, 74,
    // 11 and so on.
    many.push_back(std::make_unique<PlainItem>((i * 37) % 100));
    big.Add(many.back().get());
    if (i % 10 == 0) big.Add(nullptr);
  }
  big.Sort();
  for (int i = 1; i < big.GetCount(); ++i) {
    const IComparable* before = big.GetAt(i - 1);
    const IComparable* after = big.GetAt(i);
    // A null may stand before anything, but a null after a value fails.
    EXPECT_TRUE(before == nullptr || (after != nullptr && before->Compare(after) <= 0)) << i;
  }
}

TEST_F(ObjectListTest, DestroyAllHandsGameObjectsToTheEngine) {
  auto* object = static_cast<WatchedObject*>(engine::ObjectManager().CreateObject(&WatchedObject::s_RTTI, "item"));
  ASSERT_NE(object, nullptr);
  int deletions = 0;
  list.Add(object);
  list.Add(new PlainItem(3, &deletions));
  list.Add(nullptr);
  list.DestroyAll();
  EXPECT_EQ(list.GetCount(), 0);
  // Only the plain item is deleted directly; the game object leaves through the manager, whose
  // owned count drops to 0.
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
}

TEST_F(ObjectListTest, FindsEngineObjectsByNetworkId) {
  WatchedObject first;
  WatchedObject second;
  first.SetNetID(10);
  second.SetNetID(11);
  // Has the same number as the second object's network id and comes first, but isn't an engine
  // object, so the search must pass it over.
  PlainItem plain(11);
  list.Add(&plain);
  list.Add(&first);
  list.Add(nullptr);
  list.Add(&second);
  EXPECT_EQ(list.FindByNetID(11), &second);
  EXPECT_EQ(list.FindByNetID(10), &first);
  EXPECT_EQ(list.FindByNetID(12), nullptr);
}

}  // namespace
}  // namespace game_engine_test
