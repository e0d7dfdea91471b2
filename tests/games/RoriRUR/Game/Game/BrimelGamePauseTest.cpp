#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "BrimelGameTestFixture.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"

namespace {

using brimel_test::BrimelGameFixture;
using brimel_test::TestBrimelGame;

// The overlays the loading module was asked to show, in order.
std::vector<int> g_bgShownReasons;

class BgLoading : public ILevel, public IPauseScreenModule {
 public:
  static CRTTIGameScript<BgLoading> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowPauseScreen(int reason) override { g_bgShownReasons.push_back(reason); }
};

CRTTIGameScript<BgLoading> BgLoading::s_RTTI("BgTestLoading", 0x2F6A2, &NoRTTIFields, nullptr,
                                             ILevel::GetNativeClass());

// One long-lived worker thread: each Run hands it a step and returns once
// the step is done, so every step of a test comes from the same thread id.
class BgWorker {
 public:
  BgWorker() : thread_([this] { Loop(); }) {}
  ~BgWorker() {
    Run(nullptr);
    thread_.join();
  }
  void Run(std::function<void()> step) {
    std::unique_lock<std::mutex> guard(lock_);
    step_ = std::move(step);
    hasStep_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return !hasStep_; });
  }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock<std::mutex> guard(lock_);
      changed_.wait(guard, [this] { return hasStep_; });
      std::function<void()> step = std::move(step_);
      if (step) step();
      hasStep_ = false;
      changed_.notify_all();
      if (!step) return;
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::function<void()> step_;
  bool hasStep_ = false;
  std::thread thread_;
};

class BrimelGamePauseTest : public BrimelGameFixture {
 protected:
  void SetUp() override {
    BrimelGameFixture::SetUp();
    g_bgShownReasons.clear();
    lookup.names["BackgroundLoadingModule"] = &BgLoading::s_RTTI;
    MakeGame().CreateMenuModules();
    game_thread::RecordMainThread();
  }
  void Frame() { engine::FrameLoop().RunFrame(game.get()); }
  // Runs the requests on a thread of their own, as the save thread would.
  template <typename Work>
  static void OnWorker(Work work) {
    std::thread worker(work);
    worker.join();
  }
  static bool OutputBufferOn() { return engine::GetEngineVariable("i_out_buffer_on").intValue != 0; }
};

TEST_F(BrimelGamePauseTest, WorkerRequestsRunOnTheMainThreadOnePerFrame) {
  BgWorker saver;
  saver.Run([this] { game->ShowPauseScreenOnAnyThread(_PAUSE_SAVEGAME); });
  EXPECT_TRUE(g_bgShownReasons.empty());  // nothing switched on the worker
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown());
  Frame();
  EXPECT_EQ(g_bgShownReasons, std::vector<int>{_PAUSE_SAVEGAME});
  EXPECT_TRUE(BrimelGame::IsPauseScreenShown());
  EXPECT_TRUE(OutputBufferOn());
  Frame();  // the shown request stays until its thread asks to hide
  EXPECT_EQ(BrimelGame::GetPauseQueueSnapshot().size(), 1u);

  // The main thread owns no entry: its hide changes nothing.
  game->QueueHidePauseScreen();
  Frame();
  EXPECT_TRUE(BrimelGame::IsPauseScreenShown());
  saver.Run([this] { game->HidePauseWait(); });
  Frame();
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown());
  EXPECT_FALSE(OutputBufferOn());
  EXPECT_TRUE(BrimelGame::GetPauseQueueSnapshot().empty());
}

TEST_F(BrimelGamePauseTest, TwoThreadsAreShownInOrderAndHideOnlyTheirOwn) {
  // Both threads stay alive, so that neither can inherit the other's id.
  std::promise<void> firstQueued;
  std::promise<void> finish;
  std::shared_future<void> finished = finish.get_future().share();
  std::thread first([this, &firstQueued, finished] {
    game->QueueShowPauseScreen(_PAUSE_LOADING_LEVEL);
    firstQueued.set_value();
    finished.wait();
  });
  firstQueued.get_future().wait();
  std::promise<void> queued;
  std::promise<void> hideNow;
  std::thread second([this, &queued, &hideNow] {
    game->QueueShowPauseScreen(_PAUSE_SAVEGAME);
    queued.set_value();
    hideNow.get_future().wait();
    game->QueueHidePauseScreen();
  });
  queued.get_future().wait();
  Frame();
  Frame();
  EXPECT_EQ(g_bgShownReasons, (std::vector<int>{_PAUSE_LOADING_LEVEL, _PAUSE_SAVEGAME}));
  hideNow.set_value();
  second.join();
  Frame();
  const std::vector<PauseRequest> left = BrimelGame::GetPauseQueueSnapshot();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].reason, _PAUSE_LOADING_LEVEL);
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown());  // each hide takes the overlay down
  Frame();
  EXPECT_EQ(g_bgShownReasons.size(), 2u);  // a shown entry is not shown again
  finish.set_value();
  first.join();
}

TEST_F(BrimelGamePauseTest, HideBeforeTheShowRemovesTheEntryWithoutShowing) {
  OnWorker([this] {
    game->QueueShowPauseScreen(_PAUSE_WAIT);
    game->QueueHidePauseScreen();
  });
  Frame();
  EXPECT_TRUE(g_bgShownReasons.empty());
  EXPECT_TRUE(BrimelGame::GetPauseQueueSnapshot().empty());
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown());
}

TEST_F(BrimelGamePauseTest, NetworkWaitScreenOfABackgroundRenderStaysUp) {
  engine::SetBackgroundRenderDirect(true);
  game->ShowNetworkWaitScreen(true);
  engine::SetBackgroundRenderDirect(false);
  game->ShowNetworkWaitScreen(false);
  EXPECT_EQ(g_bgShownReasons, std::vector<int>{_PAUSE_WAIT});
  EXPECT_TRUE(BrimelGame::IsPauseScreenShown());

  // Blocked: neither shown nor hidden.
  game->m_WaitScreenFlags = 0;
  game->BlockNetworkWaitScreen(true);
  game->ShowNetworkWaitScreen(false);
  EXPECT_TRUE(BrimelGame::IsPauseScreenShown());
  game->BlockNetworkWaitScreen(false);
  game->ShowNetworkWaitScreen(false);
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown());
}

}  // namespace
