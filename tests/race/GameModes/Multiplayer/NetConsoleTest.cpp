// The console on the booted race game: a client of the quarry server logs in
// with a hashed account from the administrators file and speaks as one, as
// the chat input routes its lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetRaceFixture.h"
#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"
#include "games/RoriRUR/Game/Network/Console/AdminsManager.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Network/NetServerRunningInfo.h"

namespace kelvo_test {
namespace {

// An administrator account goes through its whole life here, from the accounts file to a logout.
// The file is written before the quarry server boots, a joined client types chat lines, and the
// results are read from the server's AdminsManager and from the lines the console sink collects in
// shown. SetUp installs the sink and the running server info, both reached through globals, and
// TearDown unhooks them before the fixture goes down.
class NetConsoleTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    // The lambda holds this, so the sink must be removed in TearDown before the test object dies.
    server_console::SetSinkForTests([this](const std::string& line) { shown.push_back(line); });
    // What hosting sets up: the server's side of the mode needs it.
    running = std::make_unique<NetServerRunningInfo>();
    running->Setup(false, false, std::wstring());
    SetRunningServerInfo(running.get());
  }
  void TearDown() override {
    // The global pointer goes first, so that nothing can reach the info through it once running is
    // reset.
    SetRunningServerInfo(nullptr);
    server_console::SetSinkForTests(nullptr);
    engine::Tools().Texts().Clear();
    running.reset();
    NetRaceFixture::TearDown();
  }
  // A failed ASSERT returns from this helper only: the test is marked failed, but its caller runs
  // on.
  void WriteAccounts(const std::string& text) {
    const fs::handle file = fs::open("Out/Profiles/ServerAdmins.scr", fs::kModeWrite);
    ASSERT_NE(file, 0);
    fs::write(file, text.data(), text.size());
    ASSERT_TRUE(fs::close(file));
  }
  void TypeOn(Client& client, const std::wstring& line) {
    On(client, [&] { CurrentRaceMode()->HandleChatLine(line, false); });
    Frames(6);
  }
  // Counts lines, not occurrences: a line holding the part twice still adds one.
  int CountShown(const std::string& part) const {
    int count = 0;
    for (const std::string& line : shown) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }
  std::vector<std::string> shown;
  std::unique_ptr<NetServerRunningInfo> running;
};

TEST_F(NetConsoleTest, AClientLogsInWithAHashedAccountAndItsServerMessageIsShown) {
  admin_credentials::StoredKey key;
  ASSERT_TRUE(admin_credentials::MakeStoredKey("Gr1d-Keeper", key));
  // The first line declares the entry as two strings and an integer. The closing 1 is the rights
  // value that GetRights gives after the login; -1 stands for nobody logged in.
  WriteAccounts("!Admin( s, s, i )\r\nAdmin(\"boss\", \"" + admin_credentials::FormatStoredKey(key) + "\", 1)\r\n");
  fs::crashlog::Capture log;
  ASSERT_NE(BootQuarry(), nullptr);
  // The terminal prints a server message as the manager shows it.
  engine::Tools().Texts().Set("NetMsg_ServerMessage", L"%s");
  Client& client = Join();

  AdminsManager* admins = nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (auto* found = dynamic_cast<AdminsManager*>(object)) admins = found;
  }
  ASSERT_NE(admins, nullptr) << "the server's mode made its administrators";

  TypeOn(client, L"/AdminSay too early");
  EXPECT_EQ(CountShown("too early"), 0) << "refused: the sender is no administrator";
  TypeOn(client, L"/AdminLogin boss Gr1d-Keeper");
  EXPECT_EQ(admins->GetRights(1), 1) << log.text();
  // The two blanks between the words matter: a line split into words and joined again with single
  // blanks would not match.
  TypeOn(client, L"/AdminSay green  flag");
  EXPECT_EQ(CountShown("green  flag"), 1) << "the server shows it, blanks and all";
  TypeOn(client, L"/AdminLogout");
  EXPECT_EQ(admins->GetRights(1), -1);
  EXPECT_EQ(log.text().find("Gr1d-Keeper"), std::string::npos);
}

}  // namespace
}  // namespace kelvo_test
