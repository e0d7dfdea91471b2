/*
 * Checks GameObject, the root of the game's own classes: its class record, save marks, ordering,
 * script deletion and saved chunk. Most tests build the object on the stack, while those about
 * creation and deletion go through the object manager, which then owns the result. The save test
 * writes into a bare chunk and reads it back without a controller, relying on each Load call
 * consuming exactly one chunk.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/GameEngine/KelvoScriptManager.h"

namespace rorirur_test {
namespace {

class GameObjectTest : public SaveTest {};

TEST_F(GameObjectTest, RegistersAsTheEnginesGameObjectBase) {
  CRTTI* record = engine::rtti::FindClassById(0x20006);
  ASSERT_EQ(record, &GameObject::s_RTTI);
  EXPECT_STREQ(record->GetClassNameA(), "GameObject");
  // GameObject has no base among the script classes; its link to the engine is the native record
  // checked next.
  EXPECT_EQ(record->GetBaseClass(), nullptr);
  EXPECT_EQ(record->GetNativeRecord(), IGSObject::GetNativeClass());
  EXPECT_FALSE(record->IsInterface());
  EXPECT_TRUE(record->IsImplementingInterface("ISaveGame"));
  EXPECT_EQ(ISaveGame::s_RTTI.GetClassId(), 0x10019);
  EXPECT_TRUE(Crate::s_RTTI.IsImplementingInterface(&ISaveGame::s_RTTI));

  // Creation by name goes through the class record, so this also shows that the record can build
  // an object.
  IGSObject* created = engine::ObjectManager().CreateObjectByClassName("GameObject", "Plain");
  auto* object = dynamic_cast<GameObject*>(created);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetMarks(), 0u);
  // The save interface answers the same record and id as the engine part.
  ISaveGame* saveable = object;
  EXPECT_EQ(saveable->GetRTTI(), &GameObject::s_RTTI);
  EXPECT_EQ(saveable->GetClassId(), 0x20006);
}

TEST_F(GameObjectTest, KindQueriesAnswerFalseAndTheDebugNameShowsTheAddress) {
  GameObject object;
  const bool kinds[] = {object.IsReservedKind2(), object.IsReservedKind3(), object.IsReservedKind4(),
                        object.IsNewAI(),         object.IsReservedKind6(), object.IsBrimelActor(),
                        object.IsPawn(),          object.IsDeadRagdoll(),   object.IsActor(),
                        object.IsInvObject(),     object.IsControlObject(), object.IsModelObject(),
                        object.IsTriggerObject(), object.IsLightObject()};
  for (bool kind : kinds) EXPECT_FALSE(kind);
  char expected[64];
  // The expected text is built from the object's own address, as it differs from run to run.
  std::snprintf(expected, sizeof(expected), "GameObject@0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&object)));
  EXPECT_STREQ(object.GetDebugName().c_str(), expected);
}

TEST_F(GameObjectTest, MarksSetAndClearBitByBit) {
  GameObject object;
  object.SetMarks(SaveMarks::kSaveable | SaveMarks::kListed | SaveMarks::kRestored);
  object.ClearMarks(SaveMarks::kListed);
  // Saveable and restored together make 0x41; clearing the listed bit leaves both alone.
  EXPECT_EQ(object.GetMarks(), 0x41u);
  EXPECT_TRUE(object.HasMarks(SaveMarks::kRestored));
  EXPECT_FALSE(object.HasMarks(SaveMarks::kSaved | SaveMarks::kLoaded));
}

TEST_F(GameObjectTest, CompareOrdersByEngineIdAndPutsOthersFirst) {
  GameObject first;
  GameObject second;
  // The object built first has the lower engine id, so it sorts before the second.
  EXPECT_EQ(first.Compare(&second), -1);
  EXPECT_EQ(second.Compare(&first), 1);
  EXPECT_EQ(first.Compare(&first), 0);
  // An IComparable that is no game object: 1, whichever it is.
  class Other : public IComparable {
    int Compare(const IComparable*) const override { return 0; }
  } other;
  EXPECT_EQ(first.Compare(&other), 1);
  // Null is treated like a foreign object and gives 1 instead of being followed.
  EXPECT_EQ(first.Compare(nullptr), 1);
}

TEST_F(GameObjectTest, DeleteScriptMethodHandsTheObjectToTheObjectManager) {
  IGSObject* object = engine::ObjectManager().CreateObjectByClassName("TestBarrel", "B");
  ASSERT_NE(object, nullptr);
  const CRTTIVoidMethod* method = object->FindMethod("Delete");
  // The method is found through the barrel's class although it is defined for GameObject.
  ASSERT_EQ(method, &g_GameObjectDeleteMethod);
  method->Invoke(object);
  // No level was made, so the barrel was the only owned object and the count falls to zero. The
  // pointer must not be used after the call.
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
}

TEST_F(GameObjectTest, TheEngineBuildsGameObjectsInPlaceFromClassWriterImages) {
  // Raw storage for two objects, aligned for the class because the objects are constructed
  // directly in it.
  alignas(GameObject) unsigned char memory[2][sizeof(GameObject)];
  ASSERT_TRUE(GetScriptManager()->ConstructObjectLoadedByClassWriter(memory, 0x20006, 2, nullptr));
  for (auto& slot : memory) {
    // The bytes were declared as unsigned char, so std::launder is needed to get a valid pointer
    // to the object now living there.
    auto* object = std::launder(reinterpret_cast<GameObject*>(slot));
    EXPECT_EQ(object->GetRTTI(), &GameObject::s_RTTI);
    EXPECT_EQ(object->GetMarks(), 0u);
    // The storage belongs to the stack, so the destructor is called by hand and nothing is
    // deleted.
    object->~GameObject();
  }
}

// Chunk 117 written into a bare chunk: no controller save runs, so the owner
// reference is left out on both sides.
TEST_F(GameObjectTest, SaveNestsChunk117AndLoadSkipsAnyOtherChunk) {
  GameObject source;
  source.SetName("Saved");
  source.SetGSOFlags(0x10);
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  // release gives up the unique_ptr's hold, so the root is not deleted a second time by it.
  FileChunk file(root.release());
  source.Save(&file);
  { FileChunk other(SgCreateChunk(&file, 999)); other.GetChunk()->WriteInt(7); }
  EXPECT_TRUE(source.HasMarks(SaveMarks::kSaved));

  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  GameObject target;
  // This call consumes chunk 117 and leaves the reader at chunk 999, which the second Load then
  // meets. The order of the two calls matters.
  target.Load(&read);
  EXPECT_STREQ(target.GetName(), "Saved");
  EXPECT_EQ(target.GetGSOFlags(), 0x10u);
  EXPECT_TRUE(target.HasMarks(SaveMarks::kLoaded));

  GameObject untouched;
  untouched.SetName("Kept");
  untouched.Load(&read);  // meets chunk 999: consumed, nothing read
  EXPECT_STREQ(untouched.GetName(), "Kept");
  EXPECT_FALSE(untouched.HasMarks(SaveMarks::kLoaded));
  // Nothing is left to read, so the foreign chunk was stepped over whole and a following object
  // would start at its own chunk.
  EXPECT_LE(read.GetChunk()->DataRemaining(), 0);
}

}  // namespace
}  // namespace rorirur_test
