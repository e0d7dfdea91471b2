// Masked noises on a booted level's clock: what a heard noise masks and
// until when, the masks everybody shares, and the module's save of them,
// which keeps one pair fewer than there are noise types.
#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {
namespace {

class MaskedNoiseManagerGameTest : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    WriteLevel("Quiet", "");
    module = BootWithLevel("Quiet");
    ASSERT_NE(module, nullptr);
  }
  // The masks are measured on the game's clock.
  static void At(double time) { static_cast<CTools&>(engine::Tools()).SetTime(time); }
  static std::vector<int> Masked(const MaskedNoiseManager& ears) {
    std::vector<int> types;
    for (int type = 0; type <= MaskedNoiseManager::kNoiseTypes + 1; ++type) {
      if (ears.IsNoiseMasked(type)) types.push_back(type);
    }
    return types;
  }
  BrimelModule* module = nullptr;
};

TEST_F(MaskedNoiseManagerGameTest, AFreshManagerHearsEverythingOnceTheClockHasMoved) {
  MaskedNoiseManager::ResetGlobalMasks();
  const MaskedNoiseManager ears(module);
  At(0.0);
  // A zero pair has not expired yet at time zero.
  EXPECT_EQ(Masked(ears).size(), static_cast<size_t>(MaskedNoiseManager::kNoiseTypes));
  At(0.01);
  EXPECT_TRUE(Masked(ears).empty());
}

TEST_F(MaskedNoiseManagerGameTest, AHeardNoiseMasksItsRowUntilItsDurationIsOver) {
  struct Case {
    int type;
    double probe;
    std::vector<int> masked;
  };
  const std::vector<int> gunfire = {1, 2, 3, 6, 10};
  for (const Case& c : {Case{7, 10.0, gunfire}, Case{7, 12.0, gunfire}, Case{7, 12.01, {}}, Case{5, 10.0, {}},
                        Case{9, 11.0, {1, 6, 10}}, Case{25, 10.0, {}}, Case{0, 10.0, {}}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.probe);
    MaskedNoiseManager ears(module);
    At(10.0);
    ears.MaskRow(c.type, 2.0f);
    At(c.probe);
    EXPECT_EQ(Masked(ears), c.masked);
  }
}

TEST_F(MaskedNoiseManagerGameTest, AGlobalMaskDeafensEveryManagerForThreeSeconds) {
  MaskedNoiseManager first(module), second(module);
  MaskedNoiseManager::MaskRowGlobally(8, 20.0f);
  for (double probe : {20.0, 21.5, 23.0}) {
    At(probe);
    EXPECT_EQ(Masked(first), (std::vector<int>{1, 6, 10})) << probe;
    EXPECT_EQ(Masked(second), (std::vector<int>{1, 6, 10})) << probe;
  }
  At(23.01);
  EXPECT_TRUE(Masked(first).empty());
  // The gunfire row index is 6: row 7.
  MaskedNoiseManager::MaskRowGlobally(6, 30.0f);
  At(31.0);
  EXPECT_EQ(Masked(second), (std::vector<int>{1, 2, 3, 6, 10}));
}

TEST_F(MaskedNoiseManagerGameTest, AManagersMasksComeBackFromItsSave) {
  MaskedNoiseManager ears(module);
  At(40.0);
  ears.MaskRow(7, 5.0f);
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  FileChunk file(root);
  ears.SaveMasks(root);
  const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root),
                                   engine::savechunks::GetRootBytes(root) + root->GetSize());
  MaskedNoiseManager loaded(module);
  FileChunk in(engine::Tools().SGOpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  loaded.LoadMasks(in.GetChunk());
  At(44.0);
  EXPECT_EQ(Masked(loaded), (std::vector<int>{1, 2, 3, 6, 10}));
}

TEST_F(MaskedNoiseManagerGameTest, TheModulesSaveKeepsTheGlobalMasksButTheLastTypes) {
  MaskedNoiseManager::ResetGlobalMasks();
  MaskedNoiseManager::MaskRowGlobally(8, 20.0f);
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  FileChunk file(root);
  module->Save(&file);
  const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root),
                                   engine::savechunks::GetRootBytes(root) + root->GetSize());
  MaskedNoiseManager::ResetGlobalMasks();
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Quiet/Quiet.exp"));
  ASSERT_NE(fresh, nullptr);
  // Masks made after the save are the loaded level's no longer.
  MaskedNoiseManager::MaskRowGlobally(6, 50.0f);
  FileChunk in(engine::Tools().SGOpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  fresh->Load(&in);
  for (int type = 1; type <= 23; ++type) {
    const MaskedNoiseManager::Mask& mask = MaskedNoiseManager::GetGlobalMask(type);
    const bool thunder = type == 1 || type == 6 || type == 10;
    EXPECT_FLOAT_EQ(mask.start, thunder ? 20.0f : 0.0f) << type;
    EXPECT_FLOAT_EQ(mask.duration, thunder ? 3.0f : 0.0f) << type;
  }
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
