/*
 * Raises platform events and opens message boxes, runs single frames and checks what reaches the
 * game. Raised events wait in the service's queue until RunFrame hands them to the game it is
 * given, so a test raises first, then calls Frame, then reads the strings the probe noted. Box
 * answers go to the owner named on opening, not to the frame's game. The service is global state,
 * so the engine is reset before and after each test.
 */
#include "platform/engine/services/platform_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/process_binding.h"

namespace {

// A game that records the platform events and box answers it hears, with
// the thread each came on.
class PlatformProbeGame : public IGame, public IPlatformEvents, public IMessageBoxOwner {
 public:
  void OnNetworkError(int code, const char* text) override { Note("error " + std::to_string(code) + " " + text); }
  // Index 431 needs a record of at least 432 bytes. A record filled with 7 for user 2 is noted as
  // "invite 2 7".
  void OnInviteAccepted(const uint8_t* session, int user) override {
    Note("invite " + std::to_string(user) + " " + std::to_string(session[431]));
  }
  void OnStorageDeviceSelectionCompleted(bool ok) override { Note(ok ? "selected" : "not selected"); }
  void OnMessageBoxClosed(int kind, int result) override {
    Note("box " + std::to_string(kind) + " " + std::to_string(result));
  }
  void Note(const std::string& entry) {
    heard.push_back(entry);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
};

class PlatformEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override {
    // The game goes first, so its destructor runs before the engine state is reset.
    game.reset();
    engine::ResetEngine();
  }
  void Frame() { engine::FrameLoop().RunFrame(game.get()); }
  bool Open(int kind) { return engine::Platform().OpenMessageBox(game.get(), kind, L"t", L"x", L"ok", L"", 0); }

  std::unique_ptr<PlatformProbeGame> game = std::make_unique<PlatformProbeGame>();
};

TEST_F(PlatformEventsTest, EventsFromAnyThreadReachTheGameOnTheFrameThreadInOrder) {
  CPlatformService& platform = engine::Platform();
  std::thread worker([&] {
    platform.RaiseNetworkError(12, "kicked");
    platform.RaiseInviteAccepted(std::vector<uint8_t>(engine::platform::kSessionRecordSize, 7), 2);
  });
  // Joining here fixes the order: the worker's two events are queued before the third is raised.
  worker.join();
  engine::platform::Event selection;
  selection.kind = engine::platform::EventKind::kStorageDeviceSelectionCompleted;
  platform.Raise(selection);
  EXPECT_TRUE(game->heard.empty());

  Frame();
  EXPECT_EQ(game->heard, (std::vector<std::string>{"error 12 kicked", "invite 2 7", "not selected"}));
  for (std::thread::id id : game->threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(platform.GetPendingCount(), 0);
}

TEST_F(PlatformEventsTest, MalformedInvitationsAreRefused) {
  CPlatformService& platform = engine::Platform();
  const std::vector<uint8_t> whole(engine::platform::kSessionRecordSize, 1);
  EXPECT_FALSE(platform.RaiseInviteAccepted(std::vector<uint8_t>(431, 1), 0));
  EXPECT_FALSE(platform.RaiseInviteAccepted(std::vector<uint8_t>(433, 1), 0));
  // User indices run from 0 to kUserCount - 1; the values just outside both ends are refused.
  EXPECT_FALSE(platform.RaiseInviteAccepted(whole, -1));
  EXPECT_FALSE(platform.RaiseInviteAccepted(whole, engine::platform::kUserCount));
  EXPECT_EQ(platform.GetPendingCount(), 0);
  EXPECT_FALSE(platform.JoinServer(std::vector<uint8_t>(10, 0), true, 0));
}

TEST_F(PlatformEventsTest, OneBoxAtATimeAnsweredNextFrameByScriptOrFirstButton) {
  CPlatformService& platform = engine::Platform();
  // A queued answer serves one box: box 4 gets 1, and box 6, with nothing queued, falls back to 0.
  platform.QueueMessageBoxAnswer(1);
  ASSERT_TRUE(Open(4));
  EXPECT_FALSE(Open(5));  // one box at a time
  Frame();
  ASSERT_TRUE(Open(6));
  Frame();
  EXPECT_EQ(game->heard, (std::vector<std::string>{"box 4 1", "box 6 0"}));
  // The refused box 5 leaves no record, while answered boxes stay listed.
  ASSERT_EQ(platform.GetMessageBoxes().size(), 2u);
  EXPECT_EQ(platform.GetMessageBoxes()[0].title, L"t");
  EXPECT_TRUE(platform.GetMessageBoxes()[1].answered);

  platform.SetBusy(true);
  EXPECT_FALSE(Open(7));
  platform.SetBusy(false);
  // A held box stays open across frames until AnswerMessageBox gives its result, which the owner
  // hears in the next frame.
  platform.SetHoldMessageBoxes(true);
  ASSERT_TRUE(Open(8));
  Frame();
  EXPECT_TRUE(platform.IsMessageBoxOpen());
  EXPECT_TRUE(platform.AnswerMessageBox(-1));
  Frame();
  EXPECT_EQ(game->heard.back(), "box 8 -1");
  EXPECT_FALSE(platform.AnswerMessageBox(0));
}

TEST_F(PlatformEventsTest, AnOwnerDeletedBeforeTheAnswerHearsNothing) {
  auto owner = std::make_unique<PlatformProbeGame>();
  ASSERT_TRUE(engine::Platform().OpenMessageBox(owner.get(), 3, L"", L"", L"", L"", 0));
  // The service was given a plain pointer, so the frame must notice that the owner is gone, close
  // the box and call nobody.
  owner.reset();
  Frame();
  EXPECT_TRUE(game->heard.empty());
  EXPECT_FALSE(engine::Platform().IsMessageBoxOpen());
}

}  // namespace
