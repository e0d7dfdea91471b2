// The console on a hosted game: lines typed on the server and on clients,
// parsed, checked for rights and carried out, with the texts each machine
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConsoleNetFixture.h"
#include "games/RoriRUR/Game/Network/Console/BuiltInCommands.h"
#include "games/RoriRUR/Game/Network/Console/NetPlayerList.h"

namespace console_test {
namespace {

// The constant ends in a blank so that an error text can follow it directly. kAccepted has none,
// so a test that expects more text after it adds the blank itself, as with "
// &NetMsg_ConCmd_YouLoggedAsAdmin&".
const std::string kNotAccepted = "1 -1 -1 0 &NetMsg_ConCmd_NotAccepted& ";
const std::string kAccepted = "1 -1 -1 0 &NetMsg_ConCmd_Accepted&";

// One standard account; its clear password becomes a key as the file loads.
const char* kAdminsFile = "!Admin( s, s, i )\r\nAdmin(\"ops\", \"Tr4ck-Marshal\", 0)\r\nAdmin(\"chief\", \"Fl4g-Chief\", 1)\r\n";

class ConsoleCommandsTest : public ConsoleNetFixture {
 protected:
  // The base SetUp comes first because Boot writes the accounts file into the directory it
  // prepares and builds the mode from the classes it chooses. The state can be set only after
  // Boot, which creates the mode.
  void SetUp() override {
    ConsoleNetFixture::SetUp();
    Boot(kAdminsFile);
    mode->SetState(game_mode::kInProgress);
  }
};

TEST_F(ConsoleCommandsTest, LinesTypedOnTheServerRunWithFullRightsOrAnswerTheirError) {
  // With this padding one row has 102 blanks after the command name and the other 103. One goes
  // with the name and 101 are skipped, so the first leaves "alpha" and finds the player, while the
  // second keeps a blank before "Alpha" and finds nobody.
  const std::wstring spaces101(101, L' ');
  const struct {
    std::wstring line;
    std::string shown;
    std::vector<int> killed;
    int mapChanges;
  } cases[] = {
      {L"/Kick", kNotAccepted + "&NetMsg_ConCmd_WrongParamNumber&", {}, 0},
      {L"/Kick Host", kNotAccepted + "&NetMsg_ConCmd_CannotKickHost&", {}, 0},
      {L"/Kick Rider7", kNotAccepted + "&NetMsg_ConCmd_PlayerNotFound&", {}, 0},
      // Digits name an owner id only when nothing else follows them.
      {L"/Kill 1abc", kNotAccepted + "&NetMsg_ConCmd_PlayerNotFound&", {}, 0},
      {L"/Kill Host", kAccepted, {0}, 0},
      // The name and one blank go; up to 101 more blanks are skipped.
      {L"/KILL " + spaces101 + L"alpha", kAccepted, {1}, 0},
      {L"/Kill  " + spaces101 + L"Alpha", kNotAccepted + "&NetMsg_ConCmd_PlayerNotFound&", {}, 0},
      {L"/Kill 2", kAccepted, {2}, 0},
      {L"/AdminLogout", kNotAccepted + "&NetMsg_ConCmd_YouCannotLogOutAsAdmin&", {}, 0},
      {L"/AdminLogin ops Tr4ck-Marshal", kNotAccepted + "&NetMsg_ConCmd_YouAreAlreadyLoggedIn&", {}, 0},
      {L"/Fly high", kNotAccepted + "&NetMsg_ConCmd_Unknown&", {}, 0},
      {L"/mapnext", kAccepted, {}, 1},
      {L"/MapNext", kNotAccepted + "&NetMsg_GameOver_$&", {}, 0},
  };
  // All rows run in one game, so their order counts: "/MapNext" gets the game-over refusal because
  // "/mapnext" has already succeeded. The two resets clear what the mode recorded, not the state
  // of the game.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    mode->killed.clear();
    mode->mapChanges = 0;
    Type(nullptr, c.line);
    EXPECT_EQ(LastShown(nullptr), c.shown);
    EXPECT_EQ(mode->killed, c.killed);
    EXPECT_EQ(mode->mapChanges, c.mapChanges);
  }
  EXPECT_TRUE(Kicker()->GetPendingKicks().empty()) << "no line above kicks";
  // The accepted map change is broadcast: every client shows it too.
  EXPECT_EQ(CountShown(&a, "&NetMsg_ConCmd_Accepted&"), 1);
  // The server accepted four lines, three kills and the map change, yet each client counts one
  // acceptance: the answers to the kills stayed on the server.
  EXPECT_EQ(CountShown(&b, "&NetMsg_ConCmd_Accepted&"), 1);
}

TEST_F(ConsoleCommandsTest, AKickTakesTheRestOfTheLineAsItsReasonAndAQuotedNickMayHoldSpaces) {
  // The nick gets a blank in it so that the second kick can find the player only through a quoted
  // name. That kick also writes it in lower case, since nicks are matched without regard to case.
  PlayerOf(2)->nick = "Big Rider";
  StepSeconds(0.5f);
  Type(nullptr, L"/kick 1 flooding  the chat");
  EXPECT_EQ(CountShown(nullptr, kAccepted), 1);
  ASSERT_EQ(Kicker()->GetPendingKicks().size(), 1u);
  EXPECT_EQ(Kicker()->GetPendingKicks()[0].ownerId, 1);
  EXPECT_EQ(a.mode()->GetKickedText(), L"&NetMsg_YouHaveBeenKickedOut_Reason& (flooding  the chat)");
  // The reason is also shown as a notice of type 20, whose first number is the net id of the
  // kicked player. The two blanks inside the reason survive because it is taken from the line as a
  // whole, not joined from split words.
  EXPECT_EQ(CountShown(nullptr, "20 " + std::to_string(session::NetIdOf(PlayerOf(1))) + " -1 0 flooding  the chat"),
            1);

  Type(nullptr, L"/Kick \"big rider\" spam now");
  // The first kick is still pending here, although two typed lines have run eight frames of 0.1
  // seconds. The new one is added behind it, hence index 1.
  ASSERT_EQ(Kicker()->GetPendingKicks().size(), 2u);
  EXPECT_EQ(Kicker()->GetPendingKicks()[1].ownerId, 2);
  EXPECT_EQ(b.mode()->GetKickedText(), L"&NetMsg_YouHaveBeenKickedOut_Reason& (spam now)");
}

TEST_F(ConsoleCommandsTest, AdminSayKeepsEverySpaceAndReachesEveryMachine) {
  // Of the two blanks after the command, one ends the name and the other is skipped. Those between
  // the words and the one at the end belong to the message and must come out unchanged.
  Type(nullptr, L"/AdminSay  hello   wide  world ");
  const std::string said = "51 -1 -1 0 Host: hello   wide  world ";
  EXPECT_EQ(LastShown(nullptr), said);
  EXPECT_EQ(LastShown(&a), said);
  EXPECT_EQ(LastShown(&b), said);
}

TEST_F(ConsoleCommandsTest, ClientLinesAreCheckedOnTheServerAndAnsweredToTheSender) {
  const struct {
    std::wstring line;
    std::string shownOnSender;
    std::vector<int> killed;
  } cases[] = {
      {L"/MapNext", kNotAccepted + "&NetMsg_ConCmd_YouAreNotAdmin&", {}},
      {L"/AdminSay hi", kNotAccepted + "&NetMsg_ConCmd_YouAreNotAdmin&", {}},
      {L"/Kick Bravo", kNotAccepted + "&NetMsg_ConCmd_YouAreNotAdmin&", {}},
      {L"/AdminLogout", kNotAccepted + "&NetMsg_ConCmd_YouAreNotLoggedIn&", {}},
      {L"/KillMe", kAccepted, {1}},
      {L"/Fly", kNotAccepted + "&NetMsg_ConCmd_Unknown&", {}},
      {L"/Nick", kNotAccepted + "&NetMsg_ConCmd_WrongParamNumber&", {}},
      // The refused characters travel with the error: the text with a
      // placeholder is the one shown.
      {L"/Nick Bad*Nick", kNotAccepted + "&NetMsg_ConCmd_UnsupportetCharacterX&", {}},
      {L"/Nick B*a?d", kNotAccepted + "&NetMsg_ConCmd_UnsupportetCharactersX&", {}},
      {L"/Nick host", kNotAccepted + "&NetMsg_ConCmd_NicksEquals&", {}},
      {L"/Nick BRAVO", kNotAccepted + "&NetMsg_ConCmd_NickAlreadyExists&", {}},
  };
  // Every line goes to the server and its answer comes back within the frames that Type runs. The
  // list of the other client is emptied for each row, so that anything found in it was caused by
  // this line. The refused nicks leave the player's name as it was, so later rows start from the
  // same names.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    mode->killed.clear();
    Shown(&b).clear();
    Type(&a, c.line);
    EXPECT_EQ(LastShown(&a), c.shownOnSender);
    EXPECT_EQ(mode->killed, c.killed);
    EXPECT_TRUE(Shown(&b).empty()) << "answers go to the sender alone";
  }
  // This rename succeeds, so it stands after the table, whose rows count on the nicks given by
  // Boot.
  Type(&a, L"/Nick Ace");
  EXPECT_EQ(PlayerOf(1)->nick, "Ace");
}

TEST_F(ConsoleCommandsTest, AClientLogsInWithoutSendingItsPasswordAndGainsTheAccountsRights) {
  Type(&a, L"/AdminLogin ops Tr4ck-Marshal");
  EXPECT_EQ(LastShown(&a), kAccepted + " &NetMsg_ConCmd_YouLoggedAsAdmin&");
  // Rights are the number at the end of the account's line: 0 for "ops", 1 for "chief". A player
  // who is not logged in has -1, so 0 is a valid login and must not be tested as false.
  EXPECT_EQ(Admins()->GetRights(1), 0);
  Type(&a, L"/AdminLogin ops Tr4ck-Marshal");
  EXPECT_EQ(LastShown(&a), kNotAccepted + "&NetMsg_ConCmd_YouAreAlreadyLoggedIn&");

  // A standard administrator changes the map for everybody but may not shut
  // the server down.
  Type(&a, L"/MapNext");
  EXPECT_EQ(mode->mapChanges, 1);
  EXPECT_EQ(LastShown(&b), kAccepted);
  Type(&a, L"/ServerShutdown");
  EXPECT_EQ(LastShown(&a), kNotAccepted + "&NetMsg_ConCmd_YouAreNotAuthToExecute&");

  // A wrong password and a login in another letter case are one refusal.
  for (const wchar_t* line : {L"/AdminLogin chief Fl4g-Chief!", L"/AdminLogin Chief Fl4g-Chief"}) {
    Type(&b, line);
    EXPECT_EQ(LastShown(&b), kNotAccepted + "&NetMsg_ConCmd_IncorrectLoginOrPasswd&");
  }
  EXPECT_EQ(Admins()->GetRights(2), -1);
  // Two refusals in a row do not bar the player: the right name and password are still taken on
  // the third attempt.
  Type(&b, L"/AdminLogin chief Fl4g-Chief");
  EXPECT_EQ(Admins()->GetRights(2), 1);
  Type(&b, L"/Exit");
  EXPECT_EQ(LastShown(&a), "51 -1 -1 0 &NetMsg_ConCmd_ServerWillBeShutdown&");
  // CountShown looks for part of a line, so the login answer counts too, although more text
  // follows its acceptance.
  EXPECT_EQ(CountShown(&a, kAccepted), 3) << "its login, the map change and the shut-down";
  const auto exits = [] {
    const auto& calls = engine::Network().Host().GetCalls();
    return std::count(calls.begin(), calls.end(), std::string("ExitGame"));
  };
  // Typing "/Exit" has already run four frames, 0.4 seconds. These 45 frames bring the total to
  // 4.9 seconds with no exit, and the next six to 5.5 seconds, by when it must have come exactly
  // once.
  StepSeconds(4.5f);
  EXPECT_EQ(exits(), 0);
  StepSeconds(0.6f);
  EXPECT_EQ(exits(), 1);

  // The exit is just a recorded call on the host, so the game goes on and the logout can still be
  // checked.
  Type(&a, L"/AdminLogout");
  EXPECT_EQ(LastShown(&a), kAccepted + " &NetMsg_ConCmd_YouLoggedOutAsAdmin&");
  EXPECT_EQ(Admins()->GetRights(1), -1);
}

TEST_F(ConsoleCommandsTest, ALoginEndsWithAKickAndTheKickedPlayerIsNoLongerHeard) {
  Type(&b, L"/AdminLogin chief Fl4g-Chief");
  ASSERT_EQ(Admins()->GetRights(2), 1);
  Type(&a, L"/AdminLogin ops Tr4ck-Marshal");
  // "ops" has rights 0 and kicks a player with rights 1: a kick does not compare the two accounts.
  Type(&a, L"/Kick Bravo bye");
  EXPECT_EQ(Admins()->GetRights(2), -1) << "the kick ends the login at once";
  mode->killed.clear();
  Type(&b, L"/KillMe");
  EXPECT_TRUE(mode->killed.empty());
  // The count is taken after the refused "/KillMe", so that it covers the chat line alone.
  const size_t shown = Shown(nullptr).size();
  {
    // The scope makes the client's session the current network, so the line leaves from that
    // client. It closes before the frames run, as the server needs its own session back.
    engine::CNetworkScope scope(b.session);
    b.mode()->HandleChatLine(L"let me back", false);
  }
  Step();
  Step();
  EXPECT_EQ(Shown(nullptr).size(), shown) << "its chat is dropped";

  // A login also ends with its connection.
  StepSeconds(2.5f);
  a.session.Stop();
  StepSeconds(1.0f);
  EXPECT_EQ(Admins()->GetRights(1), -1);
}

TEST_F(ConsoleCommandsTest, ARequestNeverRunsAsTheServerAndTheAnswerCommandIsNeverTaken) {
  auto* console = Console();
  // A client's request always carries its connection as sender; a request
  // that would run as owner 0 is refused whatever it holds.
  ConsoleCommand* say = console->ParseCommand(L"/AdminSay forged", false);
  ASSERT_NE(say, nullptr);
  say->SetIssuer(0);
  console->ExecuteReceived(say);
  // An announcement that ran would show on every machine, so its absence on one client is enough
  // to prove the refusal.
  EXPECT_EQ(CountShown(&a, "forged"), 0);

  // Id 0 from a client is dropped before it is read.
  {
    engine::CNetworkScope scope(a.session);
    CNetSession& net = engine::Network();
    ASSERT_TRUE(net.MessageNew(a.mode(), game_mode::kMsgConsoleCommand));
    // The request is written by hand, the command id first and then its text, because typing a
    // line gives no way to send id 0.
    net.GetMessageWriter().WriteInt32(0);
    net.GetMessageWriter().WriteWText(L"x");
    net.SendToServer();
  }
  const size_t before = Shown(&a).size();
  Step();
  Step();
  EXPECT_EQ(Shown(&a).size(), before);
}

TEST(ConsoleCommandParsing, ParametersSplitAtSpacesOrQuotesWithTheirRests) {
  CommandKick kick;
  kick.SetCommandLine(L"/Kick \"Big Rider\" spam now");
  EXPECT_EQ(kick.GetParamText(), L"\"Big Rider\" spam now");
  // The line holds three parts, but a kick counts two at most: the player and the reason.
  // GetParam(1) still gives a single word, and GetParamRest(1) the whole reason.
  ASSERT_EQ(kick.GetParamCount(), 2);
  EXPECT_EQ(kick.GetParam(0), L"Big Rider");
  EXPECT_EQ(kick.GetParam(1), L"spam");
  EXPECT_EQ(kick.GetParamRest(1), L"spam now");

  CommandAdminSay say;
  say.SetCommandLine(L"/adminsay a  b   c");
  ASSERT_EQ(say.GetParamCount(), 1);
  EXPECT_EQ(say.GetParamRest(0), L"a  b   c");

  const struct {
    const wchar_t* param;
    bool isInt;
    bool isFloat;
  } kinds[] = {{L"12", true, true}, {L"-3", true, true}, {L".5", false, true}, {L"1e3", false, false},
               {L"-", false, true}};
  // Whole numbers pass as floats too, while ".5" is a float only and the exponent form "1e3" is
  // neither.
  for (const auto& k : kinds) {
    ConsoleCommandParams params;
    params.SetParamText(k.param);
    EXPECT_EQ(params.IsParamInt(0), k.isInt) << std::wstring(k.param).size();
    EXPECT_EQ(params.IsParamFloat(0), k.isFloat);
  }
  ConsoleCommandParams typed;
  typed.SetParamText(L"x1 7");
  // The valid number is read first on purpose. Reading "x1" as a number returns 0 and sets the
  // error, after which even a parameter that was readable before comes back empty.
  EXPECT_EQ(typed.GetParamInt(1), 7);
  EXPECT_EQ(typed.GetParamInt(0), 0);
  EXPECT_EQ(typed.GetError(), console::kErrorWrongParamType);
  EXPECT_EQ(typed.GetParam(1), L"") << "nothing is read once an error is set";
}

TEST(ConsoleCommandParsing, TheLoginLineKeepsThePasswordOffTheRequestAndOutOfLogs) {
  CommandAdminLogin login;
  login.SetCommandLine(L"/AdminLogin ops Tr4ck-Marshal");
  EXPECT_TRUE(login.IsAwaitingChallenge());
  // The password is gone from the parameters as soon as the line is set, and the login is put in
  // quotes. DebugText leaves out the login as well, whereas a kick prints its parameters in full.
  EXPECT_EQ(login.GetParamText(), L"\"ops\"");
  EXPECT_EQ(login.DebugText().find(L"ops"), std::wstring::npos);
  // The same object takes a second line, so this also checks that the wait for a challenge does
  // not carry over.
  login.SetCommandLine(L"/AdminLogin ops");
  EXPECT_FALSE(login.IsAwaitingChallenge());
  EXPECT_EQ(login.GetParamText(), L"") << "half a login goes empty, for the count error";
  CommandKick kick;
  kick.SetCommandLine(L"/Kick Bravo now");
  EXPECT_EQ(kick.DebugText(), L"Kick id:0 Bravo now");
}

}  // namespace
}  // namespace console_test
