// The same network session played twice on the booted race game gives the
// same messages, byte for byte, on every machine: two clients join the
// quarry server and pick nicks, one speaks to the console and logs in as an
// administrator, both race to the server's time limit, and the
// administrator kicks the other.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Network/NetPlayerKelvo.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "tests/race/Network/DedicatedRunningInfo.h"

namespace kelvo_test {
namespace {

class NetDeterminismGameTest : public NetPlayerKelvoFixture {
 protected:
  // What one run leaves: every machine's wire and the standings.
  struct Run {
    std::vector<std::string> server;
    std::vector<std::string> a;
    std::vector<std::string> b;
    std::string results;
  };

  static void Wire(INetTransport* link, std::vector<std::string>* log) {
    static_cast<RecordingTransport*>(link)->wire = log;
  }
  void TypeOn(Client& client, const std::wstring& line) {
    On(client, [&] { CurrentRaceMode()->HandleChatLine(line, false); });
    Frames(6);
  }
  std::wstring NickOf(int owner) { return session::FindNetPlayerByOwnerID(owner)->GetNick(); }

  Run Play() {
    Run run;
    admin_credentials::StoredKey key;
    EXPECT_TRUE(admin_credentials::MakeStoredKey("Gr1d-Keeper", key));
    const std::string accounts =
        "!Admin( s, s, i )\r\nAdmin(\"boss\", \"" + admin_credentials::FormatStoredKey(key) + "\", 1)\r\n";
    const fs::handle file = fs::open("Out/Profiles/ServerAdmins.scr", fs::kModeWrite);
    fs::write(file, accounts.data(), accounts.size());
    fs::close(file);
    DedicatedRunningInfo info{4, -1.0f, 9, "Quarry"};
    SetRunningServerInfo(&info);
    Wire(serverLink.get(), &run.server);
    GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
    EXPECT_NE(server, nullptr);
    if (!server) return run;
    std::vector<std::vector<std::string>*> logs = {&run.a, &run.b};
    prepareClientLevel = [&logs](Client& client) {
      Wire(client.link.get(), logs.front());
      logs.erase(logs.begin());
    };
    Client& a = Join();
    Client& b = Join();
    // Nicks: B asks for A's and is told it is taken.
    TypeOn(b, L"/Nick " + NickOf(1));
    EXPECT_NE(NickOf(2), NickOf(1));
    // The console: refused before the login, a wrong password, the right one.
    TypeOn(a, L"/MapNext");
    TypeOn(a, L"/AdminLogin boss Wrong-Key");
    TypeOn(a, L"/AdminLogin boss Gr1d-Keeper");
    TypeOn(a, L"/AdminSay green  flag");
    // The race, to the server's time limit.
    for (Client* owner : {&a, &b}) {
      On(*owner, [] { CurrentRaceMode()->SelectDefaultVehicle(session::GetLocalPlayer()); });
    }
    Frames(10);
    StartRaceEverywhere(server);
    RunUntil([server] { return server->IsRaceFinished(); }, 20 * 60);
    Frames(30);
    run.results = race_results::FormatResults(*server);
    TypeOn(a, L"/Kick 2 flooding");
    Frames(3 * 60);
    EXPECT_EQ(session::FindNetPlayerByOwnerID(2), nullptr) << "the kicked player is gone";
    EXPECT_NE(session::FindNetPlayerByOwnerID(1), nullptr);
    prepareClientLevel = nullptr;
    SetRunningServerInfo(nullptr);
    return run;
  }
};

// The object-message type of a wire entry ("to 1 0101..."), -1 for others.
int TypeOf(const std::string& entry) {
  const size_t hex = entry.find(' ', entry.find(' ') + 1) + 1;
  if (entry.size() < hex + 18 || entry.compare(hex, 2, "01") != 0) return -1;
  int type = 0;
  for (int i = 3; i >= 0; --i) type = type * 256 + std::stoi(entry.substr(hex + 10 + 2 * i, 2), nullptr, 16);
  return type;
}

// The types of the entries where two logs of one length differ, each
// difference of the same size.
std::vector<int> DifferingTypes(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::vector<int> types;
  EXPECT_EQ(first.size(), second.size());
  for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    if (first[i] == second[i]) continue;
    EXPECT_EQ(first[i].size(), second[i].size()) << i << "\n" << first[i] << "\n" << second[i];
    types.push_back(TypeOf(first[i]));
  }
  return types;
}

constexpr int kConsoleRequest = 65;
constexpr int kConsoleAnswer = 66;

TEST_F(NetDeterminismGameTest, TheSameSessionTwiceSendsTheSameMessagesEverywhere) {
  const Run first = Play();
  TearDown();
  SetUp();
  const Run second = Play();
  ASSERT_NE(first.results.find(", 2 racers\n"), std::string::npos) << first.results;
  EXPECT_EQ(first.results, second.results);
  // The wires carried the whole session, not just its start.
  EXPECT_GT(first.server.size(), 1000u);
  EXPECT_GT(first.a.size(), 1000u);
  EXPECT_GT(first.b.size(), 1000u);
  // Only the logins differ: each of the two asks a one-time challenge, which
  // must never repeat, and the proof that answers it. B saw none of them.
  const std::vector<int> login = {kConsoleAnswer, kConsoleRequest, kConsoleAnswer, kConsoleRequest};
  EXPECT_EQ(DifferingTypes(first.server, second.server), login);
  EXPECT_EQ(DifferingTypes(first.a, second.a), login);
  EXPECT_EQ(DifferingTypes(first.b, second.b), std::vector<int>{});
}

}  // namespace
}  // namespace kelvo_test
