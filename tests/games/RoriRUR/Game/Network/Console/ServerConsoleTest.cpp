// The dedicated server's terminal: typed bytes become lines for the mode,
// and what the server shows becomes one printed line an event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleNetFixture.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "platform/engine/services/tools.h"

namespace console_test {
namespace {

TEST(ServerConsoleLines, WholeLinesArePassedOnWithoutTheirEndsAndLongOnesAreCut) {
  server_console::LineReader reader;
  std::vector<std::string> lines;
  const auto take = [&](const std::string& line) { lines.push_back(line); };
  reader.Feed("/AdminSay he", 12, take);
  EXPECT_TRUE(lines.empty()) << "half a line waits";
  const std::string rest = "llo\r\n\nsecond\n";
  reader.Feed(rest.data(), rest.size(), take);
  const std::string longLine = std::string(2000, 'x') + "\nafter\n";
  reader.Feed(longLine.data(), longLine.size(), take);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "/AdminSay hello");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "second");
  EXPECT_EQ(lines[3], std::string(server_console::LineReader::kMaxLineBytes, 'x'));
  EXPECT_EQ(lines[4], "after");
}

class ServerConsoleTest : public ConsoleNetFixture {
 protected:
  void SetUp() override {
    ConsoleNetFixture::SetUp();
    // The terminal prints what the game's own manager shows, so the server
    // runs the real notices and manager rather than the recording doubles.
    GameMode::DefaultClasses().notice = "NetMessage";
    GameMode::DefaultClasses().noticeManager = "NetMessageManager";
    auto& texts = engine::Tools().Texts();
    texts.Set("NetMsg_PlayerJoinedGame", L"%s joined");
    texts.Set("NetMsg_PlayerLeftGame", L"%s left");
    texts.Set("NetMsg_ServerMessage", L"%s");
    server_console::SetSinkForTests([this](const std::string& line) { printed.push_back(line); });
    Boot("");
  }
  void TearDown() override {
    server_console::SetSinkForTests(nullptr);
    engine::Tools().Texts().Clear();
    ConsoleNetFixture::TearDown();
  }
  std::vector<std::string> printed;
};

TEST_F(ServerConsoleTest, ATypedLineIsTheServersOwnAndItsAnswersAndLeavingsArePrinted) {
  server_console::RunTypedLine(L"/Kill Alpha");
  Step();
  EXPECT_EQ(mode->killed, (std::vector<int>{1})) << "a terminal line has full rights";
  server_console::RunTypedLine(L"/Kick Nobody");
  server_console::RunTypedLine(L"/AdminSay two\nlines");
  a.session.Stop();
  StepSeconds(1.0f);
  // The joins wait in the manager until the players have their nicks, and
  // each line prints once.
  EXPECT_EQ(printed, (std::vector<std::string>{"joined: owner 1", "joined: owner 2", "Alpha joined", "Bravo joined",
                                               "&NetMsg_ConCmd_Accepted&",
                                               "&NetMsg_ConCmd_NotAccepted& &NetMsg_ConCmd_PlayerNotFound&",
                                               "Host: two lines", "left: owner 1", "Alpha left"}));
}

}  // namespace
}  // namespace console_test
