/*
 * Steps a BrimelGame through single frames and checks how it queues, shows and clears platform
 * messages, network errors and invitations. Events enter either through the platform service,
 * which delivers them during a frame, or by calling the game's handlers directly. The results are
 * read from the game's pending flags, from the message boxes the platform recorded and from a
 * probe menu that notes what it was asked. Many checks depend on which frame something happens in,
 * so the number of frames run between two checks is part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"

namespace {

// The game with the state these tests set up or check in reach.
class FrameProbeGame : public BrimelGame {
 public:
  using BrimelGame::m_ConfirmDialogOpen;
  using BrimelGame::m_InNetworkGame;
  using BrimelGame::m_InvitePending;
  using BrimelGame::m_NetErrorActive;
  using BrimelGame::m_NetErrorBeingHandled;
  using BrimelGame::m_NetErrorCode;
  using BrimelGame::m_NetErrorDialogOpen;
  using BrimelGame::m_NetErrorDialogPending;
  using BrimelGame::m_NoStorageSelectedPending;
  using BrimelGame::m_PendingNetMessage;
  using BrimelGame::m_ProfileSaveRetry;
  using BrimelGame::m_ProfileSaveToDevice;
  using BrimelGame::m_SessionEnded;
  using BrimelGame::m_StorageRemovedPending;
};

// The countdown starts at -1, so a join countdown that was never started can be told from a very
// short one.
class ProbeScreen : public IGSObject, public IMenuScreenPlatform {
 public:
  bool IsOnlineScreen() const override { return online; }
  void StartJoinCountdown(float seconds) override { countdown = seconds; }
  bool online = false;
  float countdown = -1.0f;
};

// A menu module that can hold a yes/no dialog and reports what it was asked.
class ProbeMenu : public ILevel, public IMenuPlatformDialogs {
 public:
  IGSObject* GetCurrentMenuScreen() const override { return screen; }
  IGSObject* GetMainMenuScreen() const override { return screen; }
  bool HasModalWindow() const override { return dialogShown; }
  void SwitchToMainMenuScreen() override { ++switches; }
  // The text is noted even when the dialog is refused. The answer is also what HasModalWindow
  // reports from then on, so a refused dialog leaves no modal window behind.
  bool ShowYesNoDialog(int, const std::wstring&, const std::wstring& text, IGSObject*, const CRTTIVoidMethod*,
                       const CRTTIVoidMethod*, const CRTTIVoidMethod*) override {
    dialogText = text;
    return dialogShown = acceptsDialogs;
  }
  void ShowPendingDialogAgain() override { ++reoffers; }
  ProbeScreen* screen = nullptr;
  bool acceptsDialogs = true;
  bool dialogShown = false;
  std::wstring dialogText;
  int switches = 0;
  int reoffers = 0;
};

class BrimelGameFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    game_thread::RecordMainThread();
    game = std::make_unique<FrameProbeGame>();
  }
  void TearDown() override {
    // The game goes first, while the menu it can reach through the globals is still alive, and the
    // menu goes before the screen it points to.
    game.reset();
    menu.reset();
    screen.reset();
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    game_thread::ForgetMainThread();
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }
  void Frame(int count = 1) { engine::FrameLoop().RunFrames(count, game.get()); }
  // A second call replaces the earlier menu and screen, so a reference returned before that must
  // no longer be used.
  ProbeMenu& AddMenu() {
    screen = std::make_unique<ProbeScreen>();
    menu = std::make_unique<ProbeMenu>();
    menu->screen = screen.get();
    g_GameMenuModules.mainMenuModule = menu.get();
    return *menu;
  }
  // Returns the platform's own list by reference; it keeps growing until the platform is reset,
  // which the tests with several cases do before each case.
  static const std::vector<engine::platform::MessageBoxRecord>& Boxes() {
    return engine::Platform().GetMessageBoxes();
  }
  static bool Logged(const std::string& entry) {
    for (const std::string& line : engine::HostCallLog().Entries()) {
      // Entries must match in full, including the numbers at the end.
      if (line == entry) return true;
    }
    return false;
  }

  std::unique_ptr<FrameProbeGame> game;
  std::unique_ptr<ProbeScreen> screen;
  std::unique_ptr<ProbeMenu> menu;
};

TEST(BrimelGameFrameTables, ModeIndicesAndNetworkErrorKeys) {
  // The mapping is not the identity: 2 becomes 3 and 3 becomes 4. Both 4 and -1 answer 8.
  const std::pair<int, int> modes[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 8}, {-1, 8}};
  for (const auto& [number, index] : modes) EXPECT_EQ(BrimelGame::MpModeIndexOfGameMode(number), index) << number;
  // Codes as far apart as 40 and -3 give the same text, so an unexpected code still has something
  // to show.
  const std::pair<int, const char*> keys[] = {{1, "&NetError_Unknown_$&"},
                                              {21, "&NetError_NetworkConnectionProblem_$&"},
                                              {15, "&NetMsg_CouldntConnectToServer&"},
                                              {22, "&NetError_CableUnpluged&"},
                                              {40, "&X_ServerNotAvailable_DlgInfo&"},
                                              {-3, "&X_ServerNotAvailable_DlgInfo&"}};
  for (const auto& [code, key] : keys) EXPECT_STREQ(BrimelGame::NetworkErrorTextKey(code), key) << code;
}

TEST_F(BrimelGameFrameTest, FrameTimeIsZeroWhenTheTickGoesBack) {
  engine::Tools().SetTime(10.0);
  // Two frames give the second one an earlier tick to measure from. At 60 frames a second the step
  // is about 16.7 ms, which lies between the two bounds.
  Frame(2);
  EXPECT_GT(game->GetFrameTimeMs(), 0u);
  EXPECT_LT(game->GetFrameTimeMs(), 20u);
  // The clock jumps from 10 back to 1. An unsigned difference would wrap to a huge frame time, so
  // the result has to be held at zero.
  engine::Tools().SetTime(1.0);
  Frame();
  EXPECT_EQ(game->GetFrameTimeMs(), 0u);
}

TEST_F(BrimelGameFrameTest, StoragePromptWaitsForABoxAndItsAnswerArmsTheProfileSave) {
  CPlatformService& platform = engine::Platform();
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kStorageDeviceSelectionCompleted;
  platform.Raise(event);
  // While the platform is busy no box can be shown, so the request has to survive the frame as a
  // pending flag.
  platform.SetBusy(true);
  Frame();
  EXPECT_TRUE(game->m_NoStorageSelectedPending);
  EXPECT_TRUE(Boxes().empty());

  platform.SetBusy(false);
  // With storage not ready the prompt is still needed, so the first free frame shows the box and
  // clears the pending flag.
  platform.SetProfileStorageReady(false);
  Frame();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, 2);
  EXPECT_EQ(Boxes()[0].text, L"&X_StorageDevice_SelectedNoDevice&");
  EXPECT_EQ(Boxes()[0].secondButton, L"&X_StorageDeviceProfile_NotPresent_Cont&");
  EXPECT_FALSE(game->m_NoStorageSelectedPending);

  Frame();  // answered with the first button
  EXPECT_TRUE(game->m_ProfileSaveRetry);
  EXPECT_TRUE(game->m_ProfileSaveToDevice);
  // Once storage is ready the armed retry finishes on the next frame, and the box count stays at
  // one because the question is not asked again.
  platform.SetProfileStorageReady(true);
  Frame();
  EXPECT_FALSE(game->m_ProfileSaveRetry);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BrimelGameFrameTest, ANewErrorReplacesOnlyAConnectionOrNotEnoughPlayersError) {
  struct Case {
    int first, second, handled;
  };
  // Error 12 is kept when 5 follows, while 4 and 23 give way to it.
  for (const Case& c : {Case{12, 5, 12}, Case{4, 5, 5}, Case{23, 5, 5}}) {
    SCOPED_TRACE(c.first);
    // Clears the recorded boxes, and the new game below clears the flags, so each case counts its
    // boxes from zero.
    engine::Platform().Reset();
    game = std::make_unique<FrameProbeGame>();
    game->OnNetworkError(c.first, "");
    game->OnNetworkError(c.second, "");
    EXPECT_EQ(game->m_NetErrorCode, c.handled);
    Frame();  // handled at the end of the frame; no menu, so the platform box shows it
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, 7);
    const std::string key = BrimelGame::NetworkErrorTextKey(c.handled);
    // Copying character by character widens the key correctly because it holds plain ASCII only.
    EXPECT_EQ(Boxes()[0].text, std::wstring(key.begin(), key.end()));
    EXPECT_TRUE(game->m_NetErrorDialogOpen);
    Frame();  // the box closes
    EXPECT_FALSE(game->m_NetErrorDialogOpen);
    EXPECT_FALSE(game->m_NetErrorActive);
    EXPECT_FALSE(game->m_NetErrorDialogPending);
    EXPECT_FALSE(game->m_NetErrorBeingHandled);
    EXPECT_EQ(Boxes().size(), 1u);
  }
}

TEST_F(BrimelGameFrameTest, AnErrorRaisedOnAnotherThreadIsHandledOnTheMainThread) {
  std::thread worker([this] { game->OnNetworkError(12, "from the network thread"); });
  // Joining first means the worker has finished before the members are read, so the checks do not
  // race with it.
  worker.join();
  // Raised off the main thread, code 12 is stored as 23, and nothing is handled until the main
  // thread runs a frame. The box then shows the text about being kicked out.
  EXPECT_EQ(game->m_NetErrorCode, 23);
  EXPECT_FALSE(game->m_NetErrorBeingHandled);
  Frame();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, L"&NetMsg_YouHaveBeenKickedOut&");
}

TEST_F(BrimelGameFrameTest, CableUnplugInTheMenuAfterARequestedMapReportsTheReturnKey) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online);
    engine::Platform().Reset();
    ProbeMenu& probe = AddMenu();
    // The screen's online flag alone decides which of the two keys is shown.
    screen->online = online;
    game->m_InNetworkGame = true;
    // The first pass leaves this flag set, so it is put back; otherwise the check at the end of
    // the second pass would prove nothing.
    game->m_SessionEnded = false;
    game->OnNetworkCableUnplugged();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, online ? L"&NetError_CableUnplugedOnlineRet&" : L"&NetError_CableUnplugedRet&");
    EXPECT_EQ(probe.switches, 1);
    EXPECT_TRUE(game->m_SessionEnded);
  }
}

TEST_F(BrimelGameFrameTest, AnOpenDashboardHoldsTheMessageUntilItCloses) {
  game->m_InNetworkGame = true;
  game->OnSystemUiOpened(0);
  // The dashboard is open, so the key is stored and not shown. Closing the dashboard shows it at
  // once, with no frame in between, and empties the store.
  game->OnNetworkCableUnplugged();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(game->m_PendingNetMessage, "&NetError_CableUnplugedRet&");
  game->OnSystemUiClosed();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, L"&NetError_CableUnplugedRet&");
  EXPECT_TRUE(game->m_PendingNetMessage.empty());
}

TEST_F(BrimelGameFrameTest, AcceptedInvitationSignsTheInviteeInAndStartsTheJoin) {
  ProbeMenu& probe = AddMenu();
  CPlatformService& platform = engine::Platform();
  // The invitation is addressed to user 1, and that number has to reappear as the current user, in
  // the closed connection and in the join call.
  platform.RaiseInviteAccepted(std::vector<uint8_t>(engine::platform::kSessionRecordSize, 0), 1);
  Frame();  // delivered, accepted, the fade runs at the frame's end
  EXPECT_TRUE(game->IsInviteReady());
  EXPECT_EQ(platform.GetCurrentUser(), 1);
  EXPECT_TRUE(Logged("platform: close connection 1"));
  EXPECT_FLOAT_EQ(screen->countdown, 0.01f);
  EXPECT_EQ(probe.switches, 1);

  // The join uses up the invitation: it is ready before the call and no longer pending after it.
  game->JoinInvitedSession();
  EXPECT_TRUE(Logged("platform: join server 1 0"));
  EXPECT_FALSE(game->m_InvitePending);
}

TEST_F(BrimelGameFrameTest, AnInvitationTheInviteeCannotSignInForIsDeclined) {
  // With sign-in refused the invitation is dropped at once, and the failed attempt must not be
  // taken for a removed storage device.
  engine::Platform().SetSignInAnswer(false);
  const std::vector<uint8_t> session(engine::platform::kSessionRecordSize, 0);
  game->OnInviteAccepted(session.data(), 2);
  EXPECT_FALSE(game->IsInvitePending());
  EXPECT_FALSE(game->m_StorageRemovedPending);
}

TEST_F(BrimelGameFrameTest, InLevelInvitationAsksOnceEveryOneAndAHalfSecondsAndNoDeclines) {
  ProbeMenu& probe = AddMenu();
  probe.Activate(false);  // the level, not the menu, is running
  auto level = std::make_unique<ProbeMenu>();
  // The second probe serves merely as a running level. It is a local object, so the pointer is
  // cleared before the test ends and the fixture destroys the game.
  g_BrimelGameState.activeGameModule = level.get();
  const std::vector<uint8_t> session(engine::platform::kSessionRecordSize, 0);

  // If the menu cannot show the question, the invitation is dropped and does not wait for an
  // answer that cannot come.
  probe.acceptsDialogs = false;
  game->OnInviteAccepted(session.data(), 0);
  EXPECT_FALSE(game->IsInvitePending());
  EXPECT_FALSE(game->m_ConfirmDialogOpen);

  probe.acceptsDialogs = true;
  game->OnInviteAccepted(session.data(), 0);
  EXPECT_TRUE(game->IsInviteWaiting());
  EXPECT_TRUE(game->m_ConfirmDialogOpen);
  EXPECT_EQ(probe.dialogText, L"&ConfirmInvitation_DlgInfo&");
  Frame(60);  // one second
  EXPECT_EQ(probe.reoffers, 0);
  // 60 and 40 frames make 100, about 1.67 seconds. That is past the first repeat at 1.5 seconds,
  // or 90 frames, and well before a second one at 3 seconds.
  Frame(40);
  EXPECT_EQ(probe.reoffers, 1);

  game->OnNoFromConfirmInvitationDialog();
  EXPECT_FALSE(game->IsInvitePending());
  EXPECT_FALSE(game->m_ConfirmDialogOpen);
  g_BrimelGameState.activeGameModule = nullptr;
}

}  // namespace
