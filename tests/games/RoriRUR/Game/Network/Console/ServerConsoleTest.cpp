// The dedicated server's terminal: typed bytes become lines for the mode,
// and what the server shows becomes one printed line an event.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ServerConsoleLines, ControlCharactersOfAPeerShowAsTheirCodes) {
  const struct {
    const wchar_t* text;
    const wchar_t* shown;
  } cases[] = {
      {L"plain chat", L"plain chat"},
      {L"\x1b[2Jclear", L"\\x1b[2Jclear"},
      {L"\x1b]0;title\x07", L"\\x1b]0;title\\x07"},
      {L"back\b\b\bforged", L"back\\x08\\x08\\x08forged"},
      {L"two\nlines\r\tand", L"two lines  and"},
      {L"del\x7f c1\x9b", L"del\\x7f c1\\x9b"},
      {L"caf\u00e9", L"caf\u00e9"},
  };
  for (const auto& c : cases) EXPECT_EQ(server_console::TerminalSafe(c.text), c.shown);
}

TEST_F(ServerConsoleTest, APlayersChatReachesTheTerminalEscapedAndAFloodOfItIsDropped) {
  Type(&a, L"\x1b[2J\x1b[Hjoined: owner 9\x07");
  StepSeconds(0.5f);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back().find('\x1b'), std::string::npos) << printed.back();
  EXPECT_NE(printed.back().find("\\x1b[2J\\x1b[Hjoined: owner 9\\x07"), std::string::npos) << printed.back();

  // A burst of lines comes through, a flood beyond it does not.
  printed.clear();
  {
    // Typed as fast as a script can, all within one frame.
    engine::CNetworkScope scope(a.session);
    for (int i = 0; i < 40; ++i) a.mode()->HandleChatLine(L"spam " + std::to_wstring(i), false);
  }
  Type(&b, L"honest line");
  StepSeconds(0.5f);
  const auto count = [this](const std::string& part) {
    return std::count_if(printed.begin(), printed.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("spam "), static_cast<long>(game_mode::kChatBurstLines) - 1) << "the first line above took one";
  EXPECT_EQ(count("honest line"), 1) << "another player's allowance is its own";
  EXPECT_EQ(mode->GetChatLinesDropped(), 40 - count("spam "));
  // Once the allowance has come back the player is heard again.
  StepSeconds(3.0f);
  Type(&a, L"later");
  StepSeconds(0.5f);
  EXPECT_EQ(count("later"), 1);
}

}  // namespace
}  // namespace console_test
