// The dashboard's inbox, compose and message pages in the booted race game,
// signed in online: rows as the inbox shows them, deletion that keeps a row
// selected and reaches the account's inbox file, the compose page's
// recipient box and the sender's failures by reason, and the answers of a
// friend request and a game invite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/Menus/Dashboard/DashboardMessagingFixture.h"
#include "tests/ui/Menus/Dashboard/DialogButtons.h"
#include "ui/Menus/Dashboard/MenuDashboardMessage.h"
#include "ui/Menus/Dashboard/MenuDashboardMessages.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_messages_test {
namespace {

using namespace dashboard_messaging_test;
using Sender = MenuDashboardMessageSender;

// AnnsInbox and ComposeWith bring the pages up; the tests then act through Press or keys and judge
// the outcome by the page and by the account files, which show what really arrived.
class MenuDashboardMessagesGameTest : public DashboardMessagingFixture {
 protected:
  // Ann signed in with the inbox lines, her inbox page open.
  MenuDashboardMessages* AnnsInbox(const std::string& lines) {
    if (!BootOnline({"Ann", "Bob", "Tomas"})) return nullptr;
    // The inbox is written before Ann signs in, so it is there when her session begins, and the
    // accounts are made before both. A null result means that the boot or the page failed, and the
    // tests assert on it.
    SeedInbox("Ann", lines);
    SignInAs("Ann");
    return Open<MenuDashboardMessages>(Ids::kMessages);
  }
  static MenuDashboardMessageCompose* Compose() { return Page<MenuDashboardMessageCompose>(Ids::kMessageCompose); }
  static MenuDashboardMessage* View() { return Page<MenuDashboardMessage>(Ids::kMessage); }
  // A prepared message on the compose page, as a page that opens it hands it over.
  MenuDashboardMessageCompose* ComposeWith(const DashboardOutgoingMessage& message) {
    held_ = message;
    // The holder is given the address of held_, so the message has to outlive the page's use of
    // it. A local variable would be gone when this method returns, while the page is still open;
    // hence the two members.
    holder_ = std::make_unique<UIDataVoid>(&held_, false);
    return Open<MenuDashboardMessageCompose>(Ids::kMessageCompose, holder_.get());
  }
  // Sends what the compose page holds and lets the progress dialog run out.
  void SendAndWait(MenuDashboardMessageCompose* page, double seconds = 3.0) {
    Press(Button(page, "B_SendMessage"));
    ui_.Advance(seconds);
  }

  // Declared before holder_, so C++ destroys it after the holder that points at it.
  DashboardOutgoingMessage held_;
  std::unique_ptr<UIDataVoid> holder_;
};

TEST_F(MenuDashboardMessagesGameTest, RowsNameSenderAndKindAndDeletingTheLastRowSelectsTheNewLast) {
  // The fields are kind, sender, read flag, text and answered flag. Kind 1 is a text, 2 a friend
  // request and 5 an invitation, as the rows below show.
  MenuDashboardMessages* page = AnnsInbox(
      "Message(1, \"Tomas\", 0, \"See you at the oval\", 0)\n"
      "Message(2, \"Iris\", 1, \"\", 0)\n"
      "Message(5, \"Owen\", 0, \"\", 0)\n");
  ASSERT_NE(page, nullptr);
  UIListBox* list = List(page, "L_Messages");
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"[Tomas] (Text) ", L"[Iris] (Friend request) ",
                                                   L"[Owen] (Invitation) "}));
  EXPECT_EQ(FocusName(page), list->GetItem(0)->GetName()) << "a filled inbox takes the focus into the list";

  // Down twice and Enter read Owen's invite; back from it selects his row again.
  Tap(kKeyDown);
  Tap(kKeyDown);
  Tap(kKeyEnter);
  Frames(40);
  ASSERT_NE(View(), nullptr) << "a press on a row reads its message";
  Tap(kKeyEsc);
  Frames(40);
  ASSERT_EQ(Page<MenuDashboardMessages>(Ids::kMessages), page);
  EXPECT_EQ(list->GetSelected(), 2);
  EXPECT_TRUE(Button(page, "B_DeleteMessage")->IsEnabled());

  for (const int remaining : {2, 1}) {
    // First pass: 3 rows with row 2 selected become 2 rows with row 1 selected. Second pass: those
    // become 1 row with row 0 selected. Without a valid selection the read button would go off, as
    // it does for the empty list further down.
    Press(Button(page, "B_DeleteMessage"));
    ASSERT_NE(Question(MenuDashboardMessages::kDlgConfirmDelete), nullptr);
    EXPECT_EQ(dashboard_test::ShownButtons(Question(MenuDashboardMessages::kDlgConfirmDelete)),
              "ButtonYes ButtonNo");
    AnswerYes(MenuDashboardMessages::kDlgConfirmDelete);
    ASSERT_EQ(list->GetCount(), remaining);
    EXPECT_EQ(list->GetSelected(), remaining - 1) << "the row before the deleted last one";
    EXPECT_TRUE(Button(page, "B_ReadMessage")->IsEnabled());
  }
  EXPECT_EQ(Rows(list), std::vector<std::wstring>{L"[Tomas] (Text) "});
  const std::string file = ReadOnline(UserFile("Ann", "Messages.scr"));
  EXPECT_NE(file.find("Tomas"), std::string::npos);
  EXPECT_EQ(file.find("Owen"), std::string::npos) << "a deleted message leaves the account's inbox";

  Press(Button(page, "B_DeleteMessage"));
  AnswerYes(MenuDashboardMessages::kDlgConfirmDelete);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_FALSE(Button(page, "B_ReadMessage")->IsEnabled());
  EXPECT_FALSE(Button(page, "B_DeleteMessage")->IsEnabled());
  Tap(kKeyEsc);
  Frames(40);
  // The page is opened anew because the check is about where the focus lands on opening; the first
  // opening above had rows and went into the list.
  page = Open<MenuDashboardMessages>(Ids::kMessages);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(FocusName(page), "B_NewMessage") << "an empty inbox offers a new message";
}

TEST_F(MenuDashboardMessagesGameTest, TheRecipientBoxTakesItsCharactersOnlyAndAtMostFifteen) {
  MenuDashboardMessages* inbox = AnnsInbox("");
  ASSERT_NE(inbox, nullptr);
  Press(Button(inbox, "B_NewMessage"));
  Frames(40);
  MenuDashboardMessageCompose* page = Compose();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Shown(page, "T_Title"), L"Text message");
  EXPECT_FALSE(page->FindElement("S_Type", true)->IsVisible()) << "a text message has no answer to choose";
  EXPECT_EQ(FocusName(page), "E_Recipient") << "no recipient yet";
  // 21 characters are typed. The two refused ones take up no room, which leaves 19, and the box
  // keeps the first 15: "Bob" and twelve digits.
  TypeInto(Edit(page, "E_Recipient"), "Bo.b,1234567890123456");
  EXPECT_EQ(Edit(page, "E_Recipient")->GetEditText(), L"Bob123456789012") << "'.' and ',' are refused; 15 kept";

  // Sending without a recipient asks for one, and nothing goes out.
  Edit(page, "E_Recipient")->Clear();
  SendAndWait(page);
  MenuYesNoDialog* dialog = Question(Sender::kDlgWrongData);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(QuestionText(dialog),
            Translated("&DashboardDlg_SendMessageWrongData_Title&") + L" | " +
                Translated("&Dashboard_Message_NoRecipient&"));
  EXPECT_EQ(ReadOnline(UserFile("Bob", "Messages.scr")), "");
}

TEST_F(MenuDashboardMessagesGameTest, FailuresAreToldByReasonKindAndFriendState) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob"}));
  SignInAs("Ann");
  engine::ProfileService().SetPlayerInOnlineGame(COnlineService::PlayerIdFor("Bob"));
  const std::wstring errorTitle = Translated("&DashboardDlg_SendMessageError_Title&");
  struct Case {
    int type;
    const char* recipient;
    std::wstring expected;
  };
  // Zed has no account; 8 is a type without a reason of its own and gets the general message; 5
  // brings its own title; 3 depends on the friend list. Bob has an account, so in the last three
  // rows the name cannot be the reason.
  const Case cases[] = {
      {1, "Zed", errorTitle + L" | There is no player called Zed."},
      {8, "Bob", errorTitle + L" | " + Translated("&DashboardDlg_SendMessageError_Info&")},
      {5, "Bob", Translated("&Dashboard_CantInviteToGame&") + L" | Bob is playing an online game already."},
      // Bob is not on Ann's list: an accept of his request cannot be.
      {3, "Bob", errorTitle + L" | Bob is not on your friend list."},
  };
  for (const Case& c : cases) {
    DashboardOutgoingMessage message = DashboardOutgoingMessage::OfType(c.type);
    message.recipient = c.recipient;
    MenuDashboardMessageCompose* page = ComposeWith(message);
    ASSERT_NE(page, nullptr) << c.type;
    SendAndWait(page);
    MenuYesNoDialog* dialog = Question(Sender::kDlgSendError);
    ASSERT_NE(dialog, nullptr) << c.type;
    EXPECT_EQ(QuestionText(dialog), c.expected) << c.type;
    Tap(kKeyEnter);
    Frames(20);
    // The dialog must be gone before the next case, which would otherwise find this one and
    // compare the wrong text.
    ASSERT_EQ(Question(Sender::kDlgSendError), nullptr) << "OK closes it";
    EXPECT_NE(Compose(), nullptr) << "a failed send stays on the compose page";
  }
  EXPECT_EQ(ReadOnline(UserFile("Bob", "Messages.scr")), "") << "nothing reached Bob";
}

TEST_F(MenuDashboardMessagesGameTest, AKnownIdSkipsTheLookupAndCancelOrSilenceEndTheSendWithoutOrWithTheTimeOut) {
  ASSERT_TRUE(BootOnline({"Ann", "Bob"}));
  SignInAs("Ann");
  // An id and no nick: the progress dialog's first check sends at once.
  DashboardOutgoingMessage byId = DashboardOutgoingMessage::OfType(1);
  const uint64_t bob = COnlineService::PlayerIdFor("Bob");
  // The 64-bit id travels as two 32-bit halves: the cast keeps the lower one and the shift brings
  // down the upper. An id of 0x100000002 would give low 2 and high 1.
  byId.recipientIdLow = static_cast<uint32_t>(bob);
  byId.recipientIdHigh = static_cast<uint32_t>(bob >> 32);
  MenuDashboardMessageCompose* page = ComposeWith(byId);
  ASSERT_NE(page, nullptr);
  // A lookup would never answer now: only a send that skips it arrives.
  engine::ProfileService().HoldLookups(true);
  TypeInto(Edit(page, "E_Message"), "hello");
  SendAndWait(page);
  EXPECT_EQ(Compose(), nullptr) << "sent, the page went back";
  EXPECT_NE(ReadOnline(UserFile("Bob", "Messages.scr")).find("Message(1, \"Ann\", 0, \"hello\", 0)"),
            std::string::npos);

  // A nick whose lookup never answers: cancel leaves no error behind...
  DashboardOutgoingMessage byNick = DashboardOutgoingMessage::OfType(1);
  // Lookups are still held from above, so with a nick and no id the send has to wait for an answer
  // that does not come.
  byNick.recipient = "Bob";
  page = ComposeWith(byNick);
  ASSERT_NE(page, nullptr);
  Press(Button(page, "B_SendMessage"));
  ui_.Advance(3.0);
  ASSERT_TRUE(page->IsProgressDialogShown());
  page->OnProgressDialogCancel(Sender::kProgressSend);
  Frames(20);
  EXPECT_FALSE(page->IsProgressDialogShown());
  EXPECT_EQ(Question(Sender::kDlgSendError), nullptr);
  // ... and 20 s of silence are a time-out.
  Press(Button(page, "B_SendMessage"));
  // The count starts afresh with this press. Had the 3 s of the cancelled send been carried over,
  // 3 + 19 = 22 s would have raised the error already; 19 + 2 = 21 s is the first look past the
  // limit.
  ui_.Advance(19.0);
  EXPECT_EQ(Question(Sender::kDlgSendError), nullptr);
  ui_.Advance(2.0);
  ASSERT_NE(Question(Sender::kDlgSendError), nullptr);
  EXPECT_EQ(Question(Sender::kDlgSendError)->m_Question, Translated("&TimeOut&"));
}

TEST_F(MenuDashboardMessagesGameTest, TheViewAnswersRequestsAndInvitesOnlyWhileTheyCanBeAnswered) {
  MenuDashboardMessages* inbox = AnnsInbox(
      "Message(1, \"Tomas\", 0, \"See you at the oval\", 0)\n"
      "Message(5, \"Owen\", 0, \"Race me\", 0)\n"
      "Message(2, \"Bob\", 0, \"\", 0)\n");
  ASSERT_NE(inbox, nullptr);
  // Bob asked Ann to be her friend.
  SeedFriends("Bob", "Friend(\"Ann\", 1)\n");
  // Both sides of the friendship are set: Bob's file holds Ann in state 1, and the service's list
  // holds Bob in state 2, which makes his request one that can be answered.
  engine::ProfileService().SetFriends({{COnlineService::PlayerIdFor("Bob"), "Bob", 2}});
  // Works from the inbox, so the test presses Esc between two calls to come back to it. Reading
  // takes no row away, so 0, 1 and 2 stay Tomas, Owen and Bob.
  const auto open = [&](int row) {
    UIListBox* list = List(inbox, "L_Messages");
    Press(list->GetItem(row));
    Frames(40);
    return View();
  };
  MenuDashboardMessage* view = open(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Shown(view, "T_Title"), L"Text message");
  EXPECT_FALSE(Button(view, "B_Accept")->IsVisible());
  EXPECT_FALSE(Button(view, "B_Decline")->IsEnabled());
  EXPECT_EQ(Shown(view, "T_Status"), L"");
  auto* html = dynamic_cast<IUIHtml*>(view->FindElement("H_Message", true));
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(std::string(html->GetSourceString()),
            "<outline><font color=\"white\"><p align=\"center\">From: Tomas</p></font><p><font "
            "color=\"yellow\">See you at the oval</font></p></outline>");
  EXPECT_TRUE(Dashboard()->GetMessages()[0].IsRead()) << "reading marks it read";
  Tap(kKeyEsc);
  Frames(40);

  view = open(1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Shown(view, "T_Status"), L"(Expired)") << "Owen's game is gone";
  // An expired invite keeps its accept button on show but disabled, unlike the text message above,
  // where that button is hidden.
  EXPECT_TRUE(Button(view, "B_Accept")->IsVisible());
  EXPECT_FALSE(Button(view, "B_Accept")->IsEnabled());
  EXPECT_FALSE(Button(view, "B_Decline")->IsEnabled());
  Tap(kKeyEsc);
  Frames(40);

  view = open(2);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Shown(view, "T_Status"), dash_text::WithNick("&Dashboard_PlayerWantsToBeYourFriend&", "Bob"));
  ASSERT_TRUE(Button(view, "B_Accept")->IsEnabled());
  Press(Button(view, "B_Accept"));
  // Checked right after the press: switching the buttons off here would show an accept that the
  // service might still refuse.
  EXPECT_TRUE(Button(view, "B_Accept")->IsEnabled()) << "nothing changes before the service confirms";
  ui_.Advance(3.0);
  EXPECT_FALSE(Button(view, "B_Accept")->IsEnabled());
  EXPECT_FALSE(Button(view, "B_Decline")->IsEnabled());
  EXPECT_EQ(Shown(view, "T_Status"), L"Bob is on your friend list already.");
  // One accept changes three files: Ann's entry in Bob's friend list goes from state 1 to 3, Bob
  // receives a message of kind 3 from her, and her own copy of his request gets both flags set to
  // 1.
  EXPECT_NE(ReadOnline(UserFile("Bob", "Friends.scr")).find("Friend(\"Ann\", 3)"), std::string::npos);
  EXPECT_NE(ReadOnline(UserFile("Bob", "Messages.scr")).find("Message(3, \"Ann\""), std::string::npos);
  EXPECT_NE(ReadOnline(UserFile("Ann", "Messages.scr")).find("Message(2, \"Bob\", 1, \"\", 1)"), std::string::npos)
      << "the request is kept read and answered";
}

}  // namespace
}  // namespace dashboard_messages_test
