// The console dashboards in the booted race game, chosen the way the game
// chooses them (its platform queries): the save-notification drum shows
// exactly while a request stands, invites are announced when their count
// rises, and a platform message box reports its answer once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/services/platform_events.h"
#include "tests/support/ui/UIDriver.h"
#include "tests/ui/Menus/Dashboard/DashboardPagesFixture.h"
#include "ui/Menus/Dashboard/ExternalDashboards.h"
#include "ui/Menus/Dashboard/MenuDashboardLayers.h"

namespace external_dashboards_test {
namespace {

using Ids = DashboardScreenIds;

// Keeps every answer rather than the last, so a repeated report would show as a second entry.
class Receiver : public IDashboardMsgBoxOwner {
 public:
  void OnMessageBoxResult(int type, int button) override { answers.emplace_back(type, button); }
  std::vector<std::pair<int, int>> answers;
};

class ExternalDashboardsGameTest : public dashboard_pages_test::DashboardPagesFixture {
 protected:
  void TearDown() override {
    // The queries are set on the engine's shared tools, so they are put back for whichever test
    // boots next.
    engine::Tools().SetPlatformQueries(false, false, false);
    DashboardPagesFixture::TearDown();
  }
  bool BootOn(bool xbox) {
    // Set before Boot, because the game picks its dashboard from these answers.
    engine::Tools().SetPlatformQueries(true, xbox, !xbox);
    return Boot();
  }
  // Counts 60 frames to the second, plus one to step past the mark: 0.6 gives 37 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }
  static DashboardModule* Module() { return dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard); }
  static bool LayerVisible(int index) { return Module() && Module()->IsScreenVisible(index); }
  std::string Dump() { return ui_driver::UIDriver([this](int frames) { Frames(frames); }).Dump(); }
};

TEST_F(ExternalDashboardsGameTest, TheSaveDrumShowsWhileARequestStandsAndTheDumpShowsIt) {
  ASSERT_TRUE(BootOn(true));
  auto* xbox = dynamic_cast<DashboardXbox*>(g_GameMenuModules.dashboard);
  ASSERT_NE(xbox, nullptr) << "the game names its console's dashboard";
  EXPECT_EQ(g_GameMenuModules.saveNotificationDashboard, static_cast<ISaveNotificationDashboard*>(xbox));
  EXPECT_EQ(g_GameMenuModules.internalDashboard, nullptr);
  engine::Platform().SetProfileSaving(true);

  const uint32_t timed = xbox->AddSaveNotification(2.0f);
  Seconds(0.6);
  ASSERT_TRUE(LayerVisible(Ids::kSaveNotification)) << "the 0.5 s poll shows the layer";
  const std::string dump = Dump();
  EXPECT_NE(dump.find("DashboardSaveNotification.xui"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Saving. Please do not switch off."), std::string::npos) << dump;
  // With the 37 frames before, these 97 make 134, about 2.23 s: past the 2 s the request lasts and
  // the 0.1 s until the layer goes.
  Seconds(1.6);
  EXPECT_FALSE(LayerVisible(Ids::kSaveNotification)) << "gone 0.1 s after the request ran out";

  // Untimed: stays until updated with 0.
  const uint32_t untimed = xbox->AddSaveNotification(0.0f);
  // Handles go on counting after an earlier request has expired.
  EXPECT_EQ(untimed, timed + 1);
  Seconds(5.0);
  EXPECT_TRUE(LayerVisible(Ids::kSaveNotification));
  xbox->UpdateSaveNotification(untimed + 100, 0.0f);
  EXPECT_EQ(xbox->GetQueue().Size(), 1u) << "an unknown handle changes nothing";
  xbox->UpdateSaveNotification(untimed, 0.0f);
  EXPECT_EQ(xbox->GetQueue().Size(), 0u);
  EXPECT_TRUE(LayerVisible(Ids::kSaveNotification)) << "until the next look";
  // Emptying the queue does not hide the layer by itself; this call makes the look directly,
  // without waiting for the poll.
  xbox->UpdateNotificationState();
  EXPECT_FALSE(LayerVisible(Ids::kSaveNotification));

  // A time shorter than the request's age removes it at once; a clear keeps the count.
  const uint32_t aged = xbox->AddSaveNotification(0.0f);
  Seconds(1.0);
  // The request is about 1 s old, so a new time of 0.5 s has already passed and the update itself
  // removes it, with no frame run.
  xbox->UpdateSaveNotification(aged, 0.5f);
  EXPECT_EQ(xbox->GetQueue().Size(), 0u);
  xbox->AddSaveNotification(0.0f);
  xbox->ClearSaveNotifications();
  // The cleared request had taken aged + 1, so the next handle is aged + 2.
  EXPECT_EQ(xbox->AddSaveNotification(1.0f), aged + 2);
  xbox->ClearSaveNotifications();
}

TEST_F(ExternalDashboardsGameTest, SaveRequestsFromTwoThreadsAtOnceAreAllKept) {
  ASSERT_TRUE(BootOn(true));
  auto* xbox = dynamic_cast<DashboardXbox*>(g_GameMenuModules.dashboard);
  ASSERT_NE(xbox, nullptr);
  constexpr int kEach = 2000;
  auto add = [xbox] {
    // The requests are untimed and the test steps no frames while the threads run, so the final
    // count depends on the adds alone.
    for (int i = 0; i < kEach; ++i) xbox->AddSaveNotification(0.0f);
  };
  std::thread first(add);
  std::thread second(add);
  first.join();
  second.join();
  // The size would fall short of 4000 if an insertion were lost; the next handle would fall short
  // of 4001 if two calls had counted up from the same value.
  EXPECT_EQ(xbox->GetQueue().Size(), static_cast<size_t>(2 * kEach));
  EXPECT_EQ(xbox->AddSaveNotification(0.0f), static_cast<uint32_t>(2 * kEach + 1)) << "no handle given twice";
}

TEST_F(ExternalDashboardsGameTest, APlatformBoxReportsItsAnswerOnce) {
  ASSERT_TRUE(BootOn(true));
  Receiver receiver;
  // Queued first, so the answer is waiting when the box opens.
  engine::Platform().QueueMessageBoxAnswer(1);
  ASSERT_TRUE(g_GameMenuModules.dashboard->ShowMessageBox(31, L"Title", L"Sure?", L"Yes", L"No", 2, &receiver));
  Frames(3);
  EXPECT_EQ(receiver.answers, (std::vector<std::pair<int, int>>{{31, 1}}));
  ASSERT_FALSE(engine::Platform().GetMessageBoxes().empty());
  EXPECT_EQ(engine::Platform().GetMessageBoxes().back().flag, 2) << "the kind shapes the platform's box";
  // Repeats the close callback by hand with another button; had the receiver still been held, {31,
  // 0} would be added to its answers.
  dynamic_cast<IMessageBoxOwner*>(g_GameMenuModules.dashboard)->OnMessageBoxClosed(31, 0);
  EXPECT_EQ(receiver.answers.size(), 1u) << "a second callback finds no receiver";
}

TEST_F(ExternalDashboardsGameTest, RisingInviteCountsAreAnnouncedPluralOnlyForSeveral) {
  ASSERT_TRUE(BootOn(false));
  auto* ps3 = dynamic_cast<DashboardPs3*>(g_GameMenuModules.dashboard);
  ASSERT_NE(ps3, nullptr);
  auto strip = [] {
    return dynamic_cast<MenuDashboardNotification*>(Module()->GetDashboardScreen(Ids::kNotification, false));
  };
  // A missing layer, a hidden one and one without a text element all read as empty text.
  auto shown = [&strip] {
    MenuDashboardNotification* layer = strip();
    return layer && layer->IsVisible() && layer->GetMainPanel().text ? layer->GetMainPanel().text->GetShownText()
                                                                     : std::wstring();
  };
  EXPECT_EQ(shown(), L"");
  engine::Platform().SetReceivedInviteCount(2);
  Seconds(2.1);
  EXPECT_EQ(shown(), L"You have new race invitations.");
  // The count is still 2, so this also shows that an unchanged count is not announced again.
  Seconds(6.5);
  EXPECT_EQ(shown(), L"") << "the announcement stays 6 s";
  // Back to 0 first, since going from 2 straight to 1 would be a fall, not a rise.
  engine::Platform().SetReceivedInviteCount(0);
  Seconds(2.1);
  EXPECT_EQ(shown(), L"");
  engine::Platform().SetReceivedInviteCount(1);
  Seconds(2.1);
  EXPECT_EQ(shown(), L"You have a new race invitation.");
}

}  // namespace
}  // namespace external_dashboards_test
