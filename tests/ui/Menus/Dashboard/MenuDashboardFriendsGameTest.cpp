// The dashboard's friends, players and gamer-profile pages in the booted
// race game, signed in online, and the whole way between two accounts: Ann
// asks Bob to be her friend and writes to him from his page, Bob reads both
// at his next sign-in and accepts, and Ann's list then holds him as a
// friend; every step by the keys from the main menu's profile button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/Menus/Dashboard/DashboardMessagingFixture.h"
#include "ui/Menus/Dashboard/MenuDashboardFriends.h"
#include "ui/Menus/Dashboard/MenuDashboardGamerProfile.h"
#include "ui/Menus/Dashboard/MenuDashboardMain.h"
#include "ui/Menus/Dashboard/MenuDashboardMessage.h"
#include "ui/Menus/Dashboard/MenuDashboardMessages.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_friends_test {
namespace {

using namespace dashboard_messaging_test;
using Profile = MenuDashboardGamerProfile;

// Plays both sides of a friendship by signing in one account after the other and reading what the
// service stored for each. Pages are reached by keys through OpenFromMainMenu or opened directly
// by the fixture, and SendFrom ends a message by pressing send and waiting for the answer. The two
// friend lists mirror each other: a request is state 1 for the sender and 2 for the receiver, and
// a friendship is 3 for both. Tests that start in the middle therefore seed the other account's
// list, so that both sides fit.
class MenuDashboardFriendsGameTest : public DashboardMessagingFixture {
 protected:
  static MenuDashboardFriends* Friends() { return Page<MenuDashboardFriends>(Ids::kFriends); }
  static Profile* GamerPage() { return Page<Profile>(Ids::kGamerProfile); }
  static MenuDashboardMessageCompose* Compose() { return Page<MenuDashboardMessageCompose>(Ids::kMessageCompose); }
  // The gamer page of a nick, as the friends page opens it.
  Profile* ProfileOf(const char* nick) {
    nick_ = std::make_unique<UIDataString>(nick);
    Profile* page = Open<Profile>(Ids::kGamerProfile, nick_.get());
    Frames(10);
    return page;
  }
  // The main menu's profile button, then the way to a page of the main page.
  void OpenFromMainMenu(const char* button) {
    // Needs a signed-in account, because signed out the profile button leads to the sign-in page
    // and the lookup of the main page fails.
    auto* main = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
    ASSERT_NE(main, nullptr);
    FocusByKeys(main, "B_SelectProfile", kKeyDown);
    Tap(kKeyEnter);
    Frames(90);
    MenuDashboardMain* page = Page<MenuDashboardMain>(Ids::kMain);
    ASSERT_NE(page, nullptr);
    FocusByKeys(page, button, kKeyDown);
    // Makes sure the focus really arrived, as Enter would otherwise press some other button.
    ASSERT_EQ(FocusName(page), button);
    Tap(kKeyEnter);
    Frames(60);
  }
  // Closed as its close button does, back on the main menu.
  void CloseDashboard() {
    Dashboard()->CloseDashboard(false);
    Frames(60);
  }
  void SendFrom(IUIScreen* page) {
    FocusByKeys(page, "B_SendMessage", kKeyDown);
    ASSERT_EQ(FocusName(page), "B_SendMessage");
    Tap(kKeyEnter);
    // Gives the service time to answer, so callers see the final page or the error dialog.
    ui_.Advance(3.0);
  }

  // The gamer page receives this by raw pointer, so it lives in the fixture and not in ProfileOf,
  // where it would die on return. The next ProfileOf call replaces it.
  std::unique_ptr<UIDataString> nick_;
};

TEST_F(MenuDashboardFriendsGameTest, AnnAsksBobAndWritesToHimAndBobAcceptsAtHisNextSignIn) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob"}));
  SignInAs("Bob");
  // Signed in last, so Ann is the one the menu acts for.
  SignInAs("Ann");
  OpenFromMainMenu("B_Friends");
  MenuDashboardFriends* friends = Friends();
  ASSERT_NE(friends, nullptr) << "the main page's friends button";
  // With an empty list the focus goes to the add button, which is why the Enter below opens the
  // compose page without any walking.
  EXPECT_EQ(FocusName(friends), "B_AddFriend") << "no friends yet";
  EXPECT_FALSE(Button(friends, "B_ShowFriend")->IsEnabled());
  EXPECT_FALSE(Button(friends, "B_RemoveFriend")->IsEnabled());
  Tap(kKeyEnter);
  Frames(40);
  MenuDashboardMessageCompose* compose = Compose();
  ASSERT_NE(compose, nullptr);
  EXPECT_EQ(Shown(compose, "T_Title"), L"Friend request");
  EXPECT_EQ(FocusName(compose), "E_Recipient");
  TypeInto(Edit(compose, "E_Recipient"), "Bob");
  SendFrom(compose);
  ASSERT_EQ(Question(MenuDashboardMessageSender::kDlgSendError), nullptr)
      << QuestionText(Question(MenuDashboardMessageSender::kDlgSendError));
  ASSERT_EQ(Friends(), friends) << "sent, back on the friends page";
  EXPECT_EQ(Rows(List(friends, "L_Friends")), std::vector<std::wstring>{L"Bob (Friend request sent)"});

  // Bob's page from the list: the pending request can be cancelled; Ann writes.
  Tap(kKeyEnter);
  Frames(60);
  Profile* profile = GamerPage();
  ASSERT_NE(profile, nullptr) << "a press on a friend opens the friend's page";
  EXPECT_EQ(Label(Button(profile, "B_AddRemoveFriend")), L"Cancel the friend request");
  EXPECT_EQ(Shown(profile, "T_Title"), L"Bob's profile");
  FocusByKeys(profile, "B_SendMessage", kKeyUp);
  Tap(kKeyEnter);
  Frames(40);
  compose = Compose();
  ASSERT_NE(compose, nullptr);
  // The recipient comes from Bob's page, so only the text is typed here, while the request above
  // needed the nick.
  EXPECT_EQ(FocusName(compose), "E_Message") << "the recipient is known";
  TypeInto(Edit(compose, "E_Message"), "Race you at the oval");
  SendFrom(compose);
  EXPECT_EQ(GamerPage(), profile);
  // The dashboard is closed before the account changes, so Bob's pages are opened afresh from the
  // main menu.
  CloseDashboard();

  // Bob's next sign-in finds both in his inbox and accepts the request.
  SignInAs("Bob");
  OpenFromMainMenu("B_Messages");
  auto* inbox = Page<MenuDashboardMessages>(Ids::kMessages);
  ASSERT_NE(inbox, nullptr);
  // The request stands first and the text second, in the order Ann sent them, so the Enter below
  // opens the request.
  EXPECT_EQ(Rows(List(inbox, "L_Messages")),
            (std::vector<std::wstring>{L"[Ann] (Friend request) ", L"[Ann] (Text) "}));
  Tap(kKeyEnter);
  Frames(40);
  auto* view = Page<MenuDashboardMessage>(Ids::kMessage);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Shown(view, "T_Status"), L"Ann wants to be your friend.");
  FocusByKeys(view, "B_Accept", kKeyDown);
  ASSERT_EQ(FocusName(view), "B_Accept");
  Tap(kKeyEnter);
  ui_.Advance(3.0);
  // An answered request cannot be accepted a second time.
  EXPECT_FALSE(Button(view, "B_Accept")->IsEnabled());
  CloseDashboard();

  SignInAs("Ann");
  OpenFromMainMenu("B_Friends");
  friends = Friends();
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(Rows(List(friends, "L_Friends")), std::vector<std::wstring>{L"Bob"}) << "a friend shows the bare nick";
  // Kind 3 is the acceptance, the same number the table of the last test uses for it.
  EXPECT_NE(ReadOnline(UserFile("Ann", "Messages.scr")).find("Message(3, \"Bob\""), std::string::npos)
      << "Bob's acceptance waits in Ann's inbox";
}

TEST_F(MenuDashboardFriendsGameTest, TheListShowsWhereEachPlayerStandsAndLeavesOutTheUnlisted) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob", "Iris", "Owen"}));
  SignInAs("Ann");
  // Four states, of which 0 gets no row. Zoe is dropped, so Iris moves from the third place here
  // to index 1 in the list.
  engine::ProfileService().SetFriends({{COnlineService::PlayerIdFor("Bob"), "Bob", 3},
                                       {COnlineService::PlayerIdFor("Zoe"), "Zoe", 0},
                                       {COnlineService::PlayerIdFor("Iris"), "Iris", 2},
                                       {COnlineService::PlayerIdFor("Owen"), "Owen", 5}});
  UIDataULongLong iris(COnlineService::PlayerIdFor("Iris"));
  MenuDashboardFriends* page = Open<MenuDashboardFriends>(Ids::kFriends, &iris);
  ASSERT_NE(page, nullptr);
  UIListBox* list = List(page, "L_Friends");
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Bob", L"Iris (Wants to be your friend)", L"Owen (Declined)"}));
  EXPECT_EQ(list->GetSelected(), 1) << "the id handed over is selected";
  EXPECT_EQ(page->GetSelectedNick(), "Iris");
  EXPECT_TRUE(Button(page, "B_RemoveFriend")->IsEnabled());

  // Removing Bob asks first, then refreshes the list once the service confirms.
  SeedFriends("Bob", "Friend(\"Ann\", 3)\n");
  // Pressing the row opens Bob's page, and Esc comes back with Bob selected. That moves the
  // selection from Iris to the friend about to be removed.
  Press(list->GetItem(0));
  Frames(40);
  Tap(kKeyEsc);
  Frames(40);
  ASSERT_EQ(Friends(), page);
  ASSERT_EQ(page->GetSelectedNick(), "Bob");
  Press(Button(page, "B_RemoveFriend"));
  MenuYesNoDialog* ask = Question(MenuDashboardFriends::kDlgConfirmRemove);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->m_Question, L"Remove Bob from your friends?");
  AnswerYes(MenuDashboardFriends::kDlgConfirmRemove);
  // The list changes only after the service has answered, so time has to pass before the rows are
  // read.
  ui_.Advance(3.0);
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Iris (Wants to be your friend)", L"Owen (Declined)"}));
  EXPECT_EQ(ReadOnline(UserFile("Bob", "Friends.scr")).find("Ann"), std::string::npos) << "both lists lose it";
}

TEST_F(MenuDashboardFriendsGameTest, TheFriendActionFollowsTheStateAndInvitesAreRefusedWithTheirReason) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob", "Iris"}));
  SignInAs("Ann");
  // Set before the page opens, so that it finds the figures when it fetches Bob's record.
  engine::ProfileService().SetUserStatistics(COnlineService::PlayerIdFor("Bob"), 17, 123456);
  engine::ProfileService().SetFriends({{COnlineService::PlayerIdFor("Bob"), "Bob", 3},
                                       {COnlineService::PlayerIdFor("Iris"), "Iris", 1}});
  // Ann's state 1 for Iris is a request of her own, so Iris has to hold Ann with state 2.
  SeedFriends("Iris", "Friend(\"Ann\", 2)\n");

  // A friend: remove opens the compose page titled with that kind.
  Profile* page = ProfileOf("Bob");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRecord().secondStatistic, 123456u);
  auto* info = dynamic_cast<IUIHtml*>(page->FindElement("H_Info", true));
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->GetSourceString().find("<p align=\"left\">17</p>"), std::string::npos);
  // 123456 divided by 1000 is 123.456, shown as 123.5 with the k and the currency sign around it.
  EXPECT_NE(info->GetSourceString().find("<p align=\"left\">$123.5k</p>"), std::string::npos)
      << "above 100000 in thousands with one decimal, inside the money format";
  EXPECT_EQ(Label(Button(page, "B_AddRemoveFriend")), L"Remove from friends");
  Press(Button(page, "B_AddRemoveFriend"));
  Frames(40);
  ASSERT_NE(Compose(), nullptr);
  EXPECT_EQ(Shown(Compose(), "T_Title"), L"You were removed from a friend list");
  // Leaves the compose page without sending, as only the way there and its title are of interest.
  Tap(kKeyEsc);
  Frames(40);

  // A request of ours pending: cancelled at once, no compose page.
  page = ProfileOf("Iris");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Label(Button(page, "B_AddRemoveFriend")), L"Cancel the friend request");
  Press(Button(page, "B_AddRemoveFriend"));
  ui_.Advance(3.0);
  EXPECT_EQ(Compose(), nullptr);
  EXPECT_EQ(GamerPage(), page);
  // Iris is told as well: kind 10, the cancellation, arrives in her inbox.
  EXPECT_NE(ReadOnline(UserFile("Iris", "Messages.scr")).find("Message(10, \"Ann\""), std::string::npos);
  EXPECT_EQ(page->GetRecord().state, 0) << "fetched again: the request is gone";
  EXPECT_EQ(Label(Button(page, "B_AddRemoveFriend")), L"Send a friend request");

  // No game hosted: the refusal of reason 3.
  ASSERT_TRUE(Button(page, "B_InviteGame")->IsEnabled()) << "signed in online, invites may go out";
  Press(Button(page, "B_InviteGame"));
  MenuYesNoDialog* refusal = Question(Profile::kDlgInviteRefused);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(QuestionText(refusal), Translated("&DashboardDlg_CantInviteNoHost_T&") + L" | " +
                                       Translated("&DashboardDlg_CantInviteNoHost_I&"));
  // The refusal is decided before anything goes out, so no message of kind 5 reaches Iris.
  EXPECT_EQ(ReadOnline(UserFile("Iris", "Messages.scr")).find("Message(5"), std::string::npos);
}

TEST_F(MenuDashboardFriendsGameTest, APlayerNoServiceKnowsShowsQuestionMarksAndNoActions) {
  ASSERT_TRUE(BootOnline({"Ann"}));
  SignInAs("Ann");
  Profile* page = ProfileOf("Nobody");
  ASSERT_NE(page, nullptr);
  auto* info = dynamic_cast<IUIHtml*>(page->FindElement("H_Info", true));
  ASSERT_NE(info, nullptr);
  // The two literals join into one search text that spans two table rows, so both values have to
  // be question marks.
  EXPECT_NE(info->GetSourceString().find("<p align=\"left\">?</p></td></tr><tr><td><p align=\"right\">"
                                         "Dashboard_Gamer_Gamerscore</p></td>\t<td></td><td><p align=\"left\">?</p>"),
            std::string::npos);
  EXPECT_FALSE(Button(page, "B_AddRemoveFriend")->IsEnabled());
  EXPECT_FALSE(Button(page, "B_InviteGame")->IsEnabled());
  // Writing stays possible for an unknown nick, while the friend and invite actions are off.
  EXPECT_TRUE(Button(page, "B_SendMessage")->IsEnabled());
  EXPECT_EQ(FocusName(page), "B_Ok");
}

TEST_F(MenuDashboardFriendsGameTest, ThePlayersPageListsTheLocalProfilesInOrder) {
  ASSERT_TRUE(BootOnline({"Ann"}));
  // Bob was not passed to BootOnline, yet he must appear below, since the page lists local
  // profiles and not online accounts.
  SignInAs("Bob");
  SignInAs("Ann");
  auto* page = Open<MenuDashboardPlayers>(Ids::kPlayers);
  ASSERT_NE(page, nullptr);
  UIListBox* list = List(page, "PlayersList");
  EXPECT_EQ(FocusName(page), list->GetItem(0)->GetName()) << "the keys start in the list";
  std::vector<std::wstring> rows = Rows(list);
  // Other profiles may be present too, so the count has a lower bound and the two names are
  // searched for, not expected at fixed rows.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"Ann"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"Bob"), rows.end());
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* position = dynamic_cast<UIDataULongLong*>(list->GetItemData(i));
    ASSERT_NE(position, nullptr);
    // The item data counts from 1, so row 0 carries 1.
    EXPECT_EQ(position->m_Value, static_cast<uint64_t>(i + 1));
  }
}

TEST_F(MenuDashboardFriendsGameTest, TheServiceChangesBothListsOnlyWhereTheAnswerFits) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob"}));
  SignInAs("Ann");
  const uint64_t bob = COnlineService::PlayerIdFor("Bob");
  // The tools take the 64-bit id as two 32-bit halves, low one first. A request, kind 2, has a
  // call of its own, and the other kinds go through the answer call with the kind passed along.
  const auto send = [bob](int kind) {
    const uint32_t low = static_cast<uint32_t>(bob), high = static_cast<uint32_t>(bob >> 32);
    if (kind == 2) return g_pTools->SendFriendRequest(0, low, high, L"");
    return g_pTools->SendFriendAnswer(0, low, high, L"", kind);
  };
  struct Case {
    const char* annHas;  // Ann's list line for Bob, or empty
    const char* bobHas;  // Bob's list line for Ann, or empty
    int kind;
    int answer;
    int annAfter, bobAfter;  // 0: not listed
  };
  // In the decline row Ann holds Bob with 2 and he holds her with 1. After kind 4 she has no
  // entry, while he keeps one with state 5. An answer of 0 means done and 1 refused, and a refused
  // row expects both lists as they were.
  const Case cases[] = {
      {"", "", 2, 0, 1, 2},                                         // a request
      {"Friend(\"Bob\", 1)\n", "Friend(\"Ann\", 2)\n", 2, 1, 1, 2},   // asked already: refused
      {"Friend(\"Bob\", 2)\n", "Friend(\"Ann\", 1)\n", 3, 0, 3, 3},   // accept
      {"Friend(\"Bob\", 2)\n", "Friend(\"Ann\", 1)\n", 4, 0, 0, 5},   // decline
      {"Friend(\"Bob\", 3)\n", "Friend(\"Ann\", 3)\n", 9, 0, 0, 0},   // remove
      {"Friend(\"Bob\", 1)\n", "Friend(\"Ann\", 2)\n", 10, 0, 0, 0},  // cancel
      {"", "", 3, 1, 0, 0},                                         // accept of nothing: refused
      {"", "", 9, 1, 0, 0},                                         // remove of a stranger: refused
  };
  for (const Case& c : cases) {
    SeedFriends("Ann", c.annHas);
    SeedFriends("Bob", c.bobHas);
    // Signing in again after the seeding makes Ann's session start from the new lists and not from
    // the previous row's result.
    SignInAs("Ann");
    EXPECT_EQ(send(c.kind), c.answer) << c.kind << " " << c.annHas;
    EXPECT_EQ(Dashboard()->GetUserState(0, 0, "Bob"), c.annAfter) << c.kind << " " << c.annHas;
    const std::string bobs = ReadOnline(UserFile("Bob", "Friends.scr"));
    // With a state expected, the exact line must be in Bob's file. With 0 the search is for the
    // bare name "Ann", which must not occur, so the comparison below covers both directions.
    const std::string expected = c.bobAfter ? "Friend(\"Ann\", " + std::to_string(c.bobAfter) + ")" : "Ann";
    EXPECT_EQ(bobs.find(expected) != std::string::npos, c.bobAfter != 0) << c.kind << " " << bobs;
  }
  // The recipient must be a registered account other than the sender.
  const uint64_t ann = COnlineService::PlayerIdFor("Ann");
  // Any answer but 0 will do here, as no particular code is expected. The first call writes to Ann
  // herself, the second to an id that belongs to no account.
  EXPECT_NE(g_pTools->SendTextMessage(0, static_cast<uint32_t>(ann), static_cast<uint32_t>(ann >> 32), L"me"), 0);
  EXPECT_NE(g_pTools->SendTextMessage(0, 12345u, 0u, L"nobody"), 0);
}

}  // namespace
}  // namespace dashboard_friends_test
