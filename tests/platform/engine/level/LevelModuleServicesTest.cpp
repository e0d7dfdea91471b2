/*
 * Checks a level's interaction map through a save and a load, then its sound category pauses and
 * movie lengths. Two placed objects share one level, so what they record about each other lands in
 * the map that SaveMap writes and LoadMap reads back.
 */
#include "platform/engine/level/level_module_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/engine/FrameTestClasses.h"
#include "tests/platform/engine/WorldTestClasses.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_chunks.h"

namespace engine_test {
namespace {

class LevelModuleServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    level = dynamic_cast<RecorderLevel*>(engine::ObjectManager().CreateObject(&RecorderLevel::s_RTTI, "L"));
    a.SetLevel(level);
    b.SetLevel(level);
  }
  void TearDown() override { engine::ResetEngine(); }
  // The bytes are copied out because the root chunk is destroyed on return.
  std::vector<uint8_t> SaveMap() {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    level->NativeSGSaveInteractionMap(root.get());
    const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
    return std::vector<uint8_t>(bytes, bytes + root->GetSize());
  }
  // The length is passed apart from the bytes so that a test can cut the image short.
  bool LoadMap(const std::vector<uint8_t>& bytes, int length) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::OpenRootChunk(length, bytes.data()));
    return level->NativeSGLoadInteractionMap(root.get());
  }
  RecorderLevel* level = nullptr;
  TestPlaced a;
  TestPlaced b;
};

TEST_F(LevelModuleServicesTest, TheInteractionMapComesBackFromASaveAndACutOneChangesNothing) {
  a.NativeModifyInteraction(&b, 1);
  // Each direction has its own entry, and 0 is a stored value, distinct from the -1 read when
  // there is none.
  b.NativeModifyInteraction(&a, 0);
  const std::vector<uint8_t> bytes = SaveMap();
  a.ResetInInteractionMap();
  b.ResetInInteractionMap();
  ASSERT_TRUE(LoadMap(bytes, static_cast<int>(bytes.size())));
  EXPECT_EQ(a.GetInteraction(&b), 1);
  EXPECT_EQ(b.GetInteraction(&a), 0);
  b.ResetInInteractionMap();
  // The entry was just cleared, so anything but -1 afterwards would mean the cut image was partly
  // applied.
  EXPECT_FALSE(LoadMap(bytes, static_cast<int>(bytes.size()) - 3));
  EXPECT_EQ(b.GetInteraction(&a), -1);
}

TEST_F(LevelModuleServicesTest, SoundCategoriesPauseByNameAndMoviesKeepTheirLength) {
  level->PauseSoundCategory("Speech");
  level->PauseSoundCategory("Speech");
  EXPECT_TRUE(level->IsSoundCategoryPaused("Speech"));
  EXPECT_FALSE(level->IsSoundCategoryPaused("Effect"));
  // Pauses are not counted: one call undoes both.
  level->UnPauseSoundCategory("Speech");
  EXPECT_FALSE(level->IsSoundCategoryPaused("Speech"));
  CLevelMedia::SetMovieLengthDirect("Outro", 12.5f);
  EXPECT_FLOAT_EQ(level->MovieGetLength("Outro"), 12.5f);
  EXPECT_FLOAT_EQ(level->MovieGetLength("Other"), 5.0f);
}

}  // namespace
}  // namespace engine_test
