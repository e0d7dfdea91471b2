/*
 * Checks how BrimelGame compares the free storage with the room it needs and how it reports the
 * outcome. A fake storage sets the free bytes, a derived game sets the needs, a fake dashboard
 * records the dialogs, and a receiver collects the answers. A check either answers its receiver
 * straight away or opens a dialog and stays unanswered until that dialog is resolved, so most
 * tests look at both the boxes and the answers. The last test leaves the fakes aside and reads the
 * real disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Dashboard.h"
#include "games/RoriRUR/Game/Game/FreeSpaceCheck.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/storage_space.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

// The 64-bit type matters: 5 times this value does not fit in 32 bits.
constexpr uint64_t kGiB = uint64_t{1} << 30;

class FsFakeStorage : public IStorageSpace {
 public:
  uint64_t GetFreeBytes() override { return free; }
  // The comma operator counts the call and then answers true, so opening the utility always
  // succeeds here.
  bool OpenDeleteSaveGameUtility() override { return ++utilityOpened, true; }
  uint64_t free = 0;
  int utilityOpened = 0;
};

// Keeps all answers and not just the last, so the tests can also catch a receiver that is told
// twice or not at all.
class FsReceiver : public ICheckFreeSpaceOnHddCallback {
 public:
  void OnCheckFreeSpaceOnHddResult(bool success, int32_t result) override { answers.emplace_back(success, result); }
  std::vector<std::pair<bool, int>> answers;
};

class FsDashboard : public IDashboard, public IDashboardMessageBoxes {
 public:
  void SetOwner(IDashboardOwner*) override {}
  // The button set is worked out from the labels: an empty first label means no buttons, an empty
  // second one means a single button, and two labels mean a pair. The box is reported as opened
  // every time.
  bool OpenMessageBox(int boxKind, const std::wstring&, const std::wstring& text, const std::wstring& first,
                      const std::wstring& second, int, IDashboardMsgBoxOwner*) override {
    // The button set as the game chose it: none, OK, or a pair.
    boxes.push_back({first.empty() ? 3 : second.empty() ? 1 : 0, boxKind, text});
    return true;
  }
  struct Box {
    int buttonSet;  // 3 no buttons, 1 one button, 0 two buttons
    int boxKind;
    std::wstring text;
  };
  std::vector<Box> boxes;
};

// A game with room needs of its own, as a derived game would give them.
class FsGame : public BrimelGame {
 public:
  // The test's texts stand in for the game's text file.
  FsGame() { m_GameTextsLoaded = true; }
  // Kind 4 is always checked and kind 2 only when a test asks for it; the other kinds count as
  // unchecked.
  bool IsSpaceCheckRequired(int kind) const override { return kind == 4 || (checkSaves && kind == 2); }
  bool checkSaves = false;
  // The index must be 0 or 1, as the array holds two entries and is not range checked.
  uint64_t GetUserSpace(int userIndex) override { return userSpace[userIndex]; }
  uint64_t GetSaveGameSlotBytes() override { return saveBytes; }
  // One slot if a size is set and none otherwise, so the total room for saves equals saveBytes.
  uint64_t GetSaveGameSlotCount() override { return saveBytes ? 1 : 0; }
  uint64_t userSpace[2] = {0, 0};
  uint64_t saveBytes = 0;
};

class BrimelGameFreeSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_GameMenuModules = GameMenuModules{};
    g_GameMenuModules.dashboard = &dashboard;
    engine::SetStorageSpaceOverride(&storage);
    // The four texts differ in wording, so the recorded text shows which one was chosen as well as
    // the number put into it.
    engine::Tools().Texts().Set("Dlg_InsufficientSpaceOnHdd", L"Free %s KB");
    engine::Tools().Texts().Set("Dlg_InsufficientSpaceOnHddB", L"Free %s KB (part)");
    engine::Tools().Texts().Set("Dlg_InsufficientSpace_Save", L"Saves need %s");
    engine::Tools().Texts().Set("Dlg_StillInsufficientSpace_Save", L"Still %s");
    game_thread::RecordMainThread();
    game = std::make_unique<FsGame>();
  }
  void TearDown() override {
    game.reset();
    // The override points to a fixture member, so it is removed before that member is destroyed.
    engine::SetStorageSpaceOverride(nullptr);
    engine::ResetEngine();
    g_GameMenuModules = GameMenuModules{};
    game_thread::ForgetMainThread();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }

  FsFakeStorage storage;
  FsDashboard dashboard;
  FsReceiver receiver;
  std::unique_ptr<FsGame> game;
};

TEST_F(BrimelGameFreeSpaceTest, UncheckedKindsAndTheGamesOwnNeedsAnswerAtOnce) {
  struct Case {
    int kind;
    int result;
  };
  // Kinds 1 to 3 are not checked; kind 4 needs nothing of this game.
  for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 1}}) {
    FsReceiver answer;
    game->CheckFreeSpace(c.kind, &answer);
    ASSERT_EQ(answer.answers.size(), 1u) << c.kind;
    EXPECT_EQ(answer.answers[0], std::make_pair(true, c.result)) << c.kind;
  }
  EXPECT_TRUE(dashboard.boxes.empty());
}

TEST_F(BrimelGameFreeSpaceTest, MissingRoomIsShownInWholeKilobytesWithThePartialText) {
  struct Case {
    uint64_t user0, user1;
    const wchar_t* text;
  };
  storage.free = 10000;
  // With 10000 bytes free, 13000 lack 3000, or 2.93 KB, which is shown as 3 and not cut to 2;
  // 11024 lack exactly 1024, which stays 1. The partial text appears when the second user's need
  // is zero.
  for (const Case c : {Case{13000, 0, L"Free 3 KB (part)"}, Case{13000, 1, L"Free 3 KB"}, Case{11024, 1, L"Free 1 KB"}}) {
    game->userSpace[0] = c.user0;
    game->userSpace[1] = c.user1;
    dashboard.boxes.clear();
    game->CheckFreeSpace(4, &receiver);
    ASSERT_EQ(dashboard.boxes.size(), 1u);
    EXPECT_EQ(dashboard.boxes[0].text, c.text);
    EXPECT_EQ(dashboard.boxes[0].buttonSet, 3);
    EXPECT_EQ(dashboard.boxes[0].boxKind, BrimelGame::kSpaceCheckBoxKind);
  }
  // A box without buttons is open after each request, and until it is resolved the receiver hears
  // nothing.
  EXPECT_TRUE(receiver.answers.empty());
}

TEST_F(BrimelGameFreeSpaceTest, FreeRoomBeyondFourGigabytesIsNotWrapped) {
  // 5 GiB free against 1.5 GiB needed: cut to 32 bits the free room would
  // read as 1 GiB and the check would fail.
  storage.free = 5 * kGiB;
  game->userSpace[0] = game->userSpace[1] = kGiB + kGiB / 2;
  game->CheckFreeSpace(4, &receiver);
  ASSERT_EQ(receiver.answers.size(), 1u);
  EXPECT_EQ(receiver.answers[0], std::make_pair(true, 1));
  EXPECT_TRUE(dashboard.boxes.empty());
}

TEST_F(BrimelGameFreeSpaceTest, SaveRoomRetriesAfterTheDeleteUtilityOrIsDeclined) {
  game->saveBytes = 5000;
  game->checkSaves = true;
  storage.free = 1000;
  // 5000 bytes needed less 1000 free leaves 4000. Unlike the kind 4 texts, the number here is in
  // bytes.
  game->CheckFreeSpace(2, &receiver);
  ASSERT_EQ(dashboard.boxes.size(), 1u);
  EXPECT_EQ(dashboard.boxes[0].text, L"Saves need 4000");
  EXPECT_EQ(dashboard.boxes[0].buttonSet, 0);

  // Answer 1 asks for the delete utility, which has been opened once the next frame has run.
  game->OnMessageBoxResult(BrimelGame::kSpaceCheckBoxKind, 1);
  engine::FrameLoop().RunFrame(game.get());
  EXPECT_EQ(storage.utilityOpened, 1);
  // Still 1000 bytes short of 5000, so the check runs again, shows the other text and leaves the
  // receiver waiting.
  storage.free = 4000;
  game->OnDeleteSaveGameUtilityFinished();
  engine::FrameLoop().RunFrame(game.get());
  ASSERT_EQ(dashboard.boxes.size(), 2u);
  EXPECT_EQ(dashboard.boxes[1].text, L"Still 1000");
  EXPECT_TRUE(receiver.answers.empty());

  // Now there is enough room, and the original receiver gets its single answer, with result 2 for
  // saves where kind 4 gives 1.
  storage.free = 6000;
  game->OnDeleteSaveGameUtilityFinished();
  engine::FrameLoop().RunFrame(game.get());
  ASSERT_EQ(receiver.answers.size(), 1u);
  EXPECT_EQ(receiver.answers[0], std::make_pair(true, 2));

  storage.free = 0;
  FsReceiver declined;
  game->CheckFreeSpace(2, &declined);
  // Answer 0 declines: the receiver is told of failure with result 3 and is not left waiting.
  game->OnInsufficientSpaceDialogResult(0);
  ASSERT_EQ(declined.answers.size(), 1u);
  EXPECT_EQ(declined.answers[0], std::make_pair(false, 3));
}

TEST_F(BrimelGameFreeSpaceTest, ASecondRequestReplacesTheFirstWhoseReceiverHearsNothing) {
  storage.free = 0;
  game->userSpace[0] = game->userSpace[1] = 4096;
  FsReceiver first;
  game->CheckFreeSpace(4, &first);
  ASSERT_TRUE(first.answers.empty());
  FsReceiver second;
  // Kind 1 is not checked, so the second receiver is answered at once although the dialog of the
  // first request is still open.
  game->CheckFreeSpace(1, &second);
  EXPECT_TRUE(first.answers.empty());
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0], std::make_pair(true, 0));
  // Nor later, when the dialog the first opened is answered.
  game->OnInsufficientSpaceDialogResult(0);
  EXPECT_TRUE(first.answers.empty());
}

TEST(StorageSpaceTest, TheWriteDirectorysDeviceReportsItsRoom) {
  // The write directory sits one level below a folder named after the process, so removing the
  // parent at the end clears everything the test created.
  const auto dir = std::filesystem::temp_directory_path() / ("zx_space_" + std::to_string(::getpid())) / "out";
  ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  const std::filesystem::space_info expected = std::filesystem::space(std::filesystem::temp_directory_path());
  // Read while the file system is still set up, because the figure belongs to the device of the
  // write directory.
  const uint64_t reported = engine::StorageSpace().GetFreeBytes();
  fs::shutdown();
  std::filesystem::remove_all(dir.parent_path());
  // Both read the same device; other writers may change it a little between the two.
  EXPECT_GT(reported, 0u);
  // The tolerance is 64 MiB either way.
  EXPECT_NEAR(static_cast<double>(reported), static_cast<double>(expected.available), 64.0 * 1024 * 1024);
}

}  // namespace
