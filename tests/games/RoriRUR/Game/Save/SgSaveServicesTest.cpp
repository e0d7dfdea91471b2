/*
 * Saves a level into memory, stores that image under a name, rewrites it through a save handle and
 * loads it back. The tests that need a save build a level with one crate, have the shared
 * SgController save it into an SgMemory, and pass those bytes on to the controller or to the
 * engine's save manager. The fixture gives every test a file system root of its own, because slot
 * names such as "slot" repeat between tests. The controller is a singleton, so a test that swaps
 * its save manager must put the engine's one back before it ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SaveTestFixture.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/filesystem/fs.h"

namespace rorirur_test {
namespace {

// A manager that stores nothing; the save handles come from the interface.
class RefusingSaveManager final : public ISaveManager {
 public:
  void RegisterFileCreator(ISaveFileCreator*) override {}
  ISaveFile* CreateSaveFile(void*, int) override { return nullptr; }
  // CommitSaveFile and WriteSave both report false, so storing an image fails whichever of the two
  // the controller goes through.
  bool CommitSaveFile(ISaveFile*, const char*, const wchar_t*, const uint8_t**, int*) override { return false; }
  bool WriteSave(const char*, const wchar_t*, const void*, int) override { return false; }
  int ReadSaveToMemory(const char*, const uint8_t**, int*) override { return engine::saves::kReadNoSave; }
  ISaveFile* OpenImage(const void*, int) override { return nullptr; }
  void EndLoad() override {}
  void ReleaseMemoryImage() override {}
  bool QuerySave(const char*) override { return false; }
  bool FindEntry(const char*, bool, SaveEntry&) override { return false; }
  bool DeleteSave(const char*) override { return false; }
};

// Differs from Game in CanQuerySaves alone, so a changed answer from SgQuerySave comes from that
// override.
class GameWithoutSaves final : public Game {
 public:
  bool CanQuerySaves() override { return false; }
};

class SgSaveServicesTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The process id keeps test processes that run side by side apart, and the test name separates
    // the tests within one process.
    dir = std::filesystem::temp_directory_path() /
          ("zx_sg_services_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a directory left by an earlier run could otherwise bring its
    // saves into this test.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }
  void TearDown() override {
    // The games that g_pGame points to are locals of the test body and are already destroyed here,
    // so the pointer is cleared before the rest of the teardown runs.
    g_pGame = nullptr;
    fs::shutdown();
    std::filesystem::remove_all(dir);
    SaveTest::TearDown();
  }
  // A level with one crate saved into `image`.
  Crate* SaveCrate(SgMemory& image, int value) {
    MakeLevel();
    Crate* crate = Make<Crate>("Box");
    crate->value = value;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a pointer.
    EXPECT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
    return crate;
  }

  SgController& controller = SgController::GetInstance();
  std::filesystem::path dir;
};

TEST_F(SgSaveServicesTest, QuerySaveAnswersOnlyWhileTheGameMayAskForSaves) {
  SgMemory image;
  SaveCrate(image, 1);
  // Storing the image works before any game is set; only the query below depends on g_pGame.
  ASSERT_EQ(controller.SaveMemoryAsGame(image, "there", L""), SgResult::kOk);

  EXPECT_FALSE(SgQuerySave("there"));  // no game at all
  Game game;
  g_pGame = &game;
  EXPECT_TRUE(SgQuerySave("there"));
  EXPECT_FALSE(SgQuerySave("missing"));
  // The save "there" exists, yet a name that climbs out of the save folder is not resolved to it.
  EXPECT_FALSE(SgQuerySave("../there"));

  GameWithoutSaves quiet;
  g_pGame = &quiet;
  EXPECT_FALSE(SgQuerySave("there"));
}

TEST_F(SgSaveServicesTest, RewriteSaveWritesTheHandlesImageAgainUnderANewStamp) {
  SgMemory image;
  Crate* crate = SaveCrate(image, 7);
  // Copied before image.Free() empties the buffer, for the byte comparison after the rewrites.
  const std::vector<uint8_t> saved = image.bytes;
  const std::unique_ptr<CSaveHandle> handle =
      engine::SaveManager().CreateSaveHandle(image.bytes.data(), image.GetLength());
  ASSERT_NE(handle, nullptr);
  image.Free();  // the handle keeps its own copy

  ASSERT_EQ(controller.RewriteSave(handle.get(), "slot", L"First"), SgResult::kOk);
  const int64_t firstStamp = SgGetSaveStamp("slot");
  ASSERT_EQ(controller.RewriteSave(handle.get(), "slot", L"Second"), SgResult::kOk);
  // The two rewrites follow each other at once, so the stamp has to grow even when the clock has
  // hardly moved.
  EXPECT_GT(SgGetSaveStamp("slot"), firstStamp);
  SaveEntry entry;
  ASSERT_TRUE(SgGetSaveInfo("slot", entry));
  EXPECT_EQ(entry.description, L"Second");

  SgMemory readBack;
  ASSERT_EQ(controller.LoadSaveToMemory(readBack, "slot"), SgResult::kOk);
  // The description is kept outside the image: two rewrites with different descriptions leave the
  // bytes equal to the first save.
  EXPECT_EQ(readBack.bytes, saved);
  // Overwritten so that the 7 checked below can only have come from the loaded save.
  crate->value = -1;
  ASSERT_EQ(controller.LoadGame("slot", nullptr, level, false, false), SgResult::kOk);
  EXPECT_EQ(crate->value, 7);
  EXPECT_EQ(controller.GetState(), SgController::kIdle);
}

TEST_F(SgSaveServicesTest, ARewriteThatStoresNothingIsReportedAsAFailure) {
  SgMemory image;
  SaveCrate(image, 3);
  const std::unique_ptr<CSaveHandle> handle =
      engine::SaveManager().CreateSaveHandle(image.bytes.data(), image.GetLength());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(controller.RewriteSave(nullptr, "slot", L""), SgResult::kCommitFailed);
  EXPECT_EQ(controller.RewriteSave(handle.get(), "../slot", L""), SgResult::kCommitFailed);

  RefusingSaveManager refusing;
  controller.SetSaveManager(&refusing);
  // The handle and the name are both acceptable here, so the failure comes from the manager alone.
  EXPECT_EQ(controller.RewriteSave(handle.get(), "slot", L""), SgResult::kCommitFailed);
  EXPECT_EQ(controller.SaveMemoryAsGame(image, "slot", L""), SgResult::kCommitFailed);
  // The refusing manager is a local, and the singleton controller would keep a dangling pointer to
  // it after the test.
  controller.SetSaveManager(&engine::SaveManager());
  EXPECT_FALSE(engine::SaveManager().QuerySave("slot"));
}

TEST_F(SgSaveServicesTest, AHandleIsMadeOnlyFromABoundedImage) {
  CSaveManager& manager = engine::SaveManager();
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(manager.CreateSaveHandle(bytes, -1), nullptr);
  EXPECT_EQ(manager.CreateSaveHandle(nullptr, 4), nullptr);
  // Only four bytes stand behind the pointer, so a size one past the limit has to be turned down
  // before anything is copied.
  EXPECT_EQ(manager.CreateSaveHandle(bytes, static_cast<int>(engine::saves::kMaxImageBytes) + 1), nullptr);
  // A null pointer is accepted with size 0, which gives an empty image, but not with size 4 as
  // above.
  const std::unique_ptr<CSaveHandle> empty = manager.CreateSaveHandle(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->GetImage().empty());
  const std::unique_ptr<CSaveHandle> four = manager.CreateSaveHandle(bytes, 4);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->GetImage(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace rorirur_test
