/*
 * Checks hosting in three stages: the packed session description alone, a full start against the
 * recorded calls of the network host, and the server's rules travelling to a client over an
 * in-process network. The fixture puts the test doubles' names into the hosting class table, so
 * the code under test creates objects that the tests can inspect. The table, the running server
 * information and the race mutators are global, so they are put back after each test.
 */
#include "games/RoriRUR/Game/Network/Hosting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "GameModeTestDoubles.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "tests/support/TestDataDir.h"

namespace gamemode_test {
namespace {

// Builds the number from single bytes, lowest first, so alignment and the machine's byte order do
// not matter: bytes 11 27 00 00 in hex give 10001. The unsigned type keeps the shift of the top
// byte well defined.
int32_t DescriptionInt(const hosting::SessionDescription& d, size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(d[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

class HostingTest : public rorirur_test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // A copy by value, taken before the names are overwritten; TearDown has nothing else to
    // restore from.
    saved = hosting::Classes();
    hosting::Classes().runningInfo = "TestRunningInfo";
    hosting::Classes().settings = "TestServerSettings";
  }
  void TearDown() override {
    // The running information goes first and the base fixture last, so hosting is cleaned up while
    // the base's surroundings still exist.
    hosting::DestroyNetGameInitInfo();
    hosting::Classes() = saved;
    hosting::SetRaceMutators({});
    SaveTest::TearDown();
  }
  hosting::HostingClasses saved;
};

TEST_F(HostingTest, TheSessionDescriptionFieldByField) {
  TestRunningInfo info;
  info.netGameMode = 4;
  info.displayName = std::string(40, 'n');
  hosting::SessionDescription d{};
  hosting::FillSessionDescription(d, 1, info, {"Event", "ForceFPP"}, 77);
  // Pairs of byte offset and expected value. Mode 4 becomes 3 at offset 8. At offset 28 the
  // mutators add up as bits: Event alone gives 2 in the next test, so ForceFPP contributes 8 to
  // the 10.
  const std::pair<size_t, int32_t> fields[] = {{0, 0},   {4, 0},   {8, 3},      {12, 1},  {16, 77}, {20, 3},
                                               {24, 9},  {28, 10}, {32, 16},    {36, 16}, {40, 10001},
                                               {44, 12}, {48, -1}};
  for (const auto& [offset, value] : fields) EXPECT_EQ(DescriptionInt(d, offset), value) << offset;
  EXPECT_EQ(std::string(d.begin() + 52, d.end()), std::string(32, 'n')) << "cut to 32 bytes, unterminated";

  // The buffer is reused uncleared, so the old 77 and the row of n's must really be overwritten.
  // Reading "Quarry" as a C string works only if a zero follows it.
  info.netGameMode = 7;
  info.displayName = "Quarry";
  hosting::FillSessionDescription(d, 0, info, {"BoostMadness", "NoCollisions", "Unknown"}, 77);
  EXPECT_EQ(DescriptionInt(d, 8), -1);
  EXPECT_EQ(DescriptionInt(d, 16), 0) << "the session value only for publish argument 1";
  EXPECT_EQ(DescriptionInt(d, 28), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data() + 52)), "Quarry");
  // Indexed by game mode. Modes 0, 2, 5 and 6 share code 0, so the code cannot be turned back into
  // a mode; modes outside the table give minus one.
  const int codes[] = {0, 1, 0, 2, 3, 0, 0};
  for (int mode = 0; mode < 7; ++mode) EXPECT_EQ(hosting::GameKindCode(mode), codes[mode]);
  EXPECT_EQ(hosting::GameKindCode(-1), -1);
}

TEST_F(HostingTest, AFirstStartWritesTheProfileSettingsAndPublishesTheSession) {
  const auto dir = test_support::MountTestDataDir("hosting", "data", 0);
  std::filesystem::create_directories(dir / "data" / "Data");
  // Supplies the defaults that a first start needs, since the profile has no settings file yet.
  std::ofstream(dir / "data" / "Data" / "DefaultServerSettings.scr") << "!ServerName(s)\n!MaxPlayers(i)\nMaxPlayers(8)\n";
  hosting::SetRaceMutators({"Event"});
  // Must exist before the start, or the search for the password below would miss what was logged
  // earlier.
  fs::crashlog::Capture log;
  CNetHost& host = engine::Network().Host();
  EXPECT_TRUE(hosting::HostNetGame("Quarry", true, true, 1, "arena"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Profiles" / "ServerSettings.scr"));
  // The cast succeeds only if hosting created the object by the class name set in the fixture.
  auto* info = dynamic_cast<TestRunningInfo*>(GetRunningServerInfo());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->password, L"hunter2") << "handed on unchanged";
  EXPECT_TRUE(info->online);
  EXPECT_EQ(info->netGameMode, 4);
  ASSERT_EQ(info->description.size(), hosting::kSessionDescriptionSize);
  EXPECT_EQ(info->description[28], 2) << "the race's mutators";
  // The exact order matters: the old game ends first, the session opens before its maps are set,
  // and the level loads last.
  EXPECT_EQ(host.GetCalls(), (std::vector<std::string>{"EndNetworkGame", "PublishArgument 1", "OpenSession Yard 10001",
                                                       "SetSessionMap 1 Quarry 7", "SetSessionMap 2 Quarry 7",
                                                       "LoadNetLevel Quarry"}));
  EXPECT_EQ(log.text().find("hunter2"), std::string::npos) << "the password is never logged";

  // A refused session fails the start and keeps the information until the next.
  host.ClearCalls();
  host.SetOpenSessionAnswer(false);
  EXPECT_FALSE(hosting::StartHosting("Quarry", "simple", false, true, 1, false, L"", "Yard"));
  EXPECT_NE(GetRunningServerInfo(), nullptr);
  // The calls were cleared before the second start, so a count of 0 means the refused start never
  // reached the level load.
  EXPECT_EQ(std::count(host.GetCalls().begin(), host.GetCalls().end(), "LoadNetLevel Quarry"), 0);
  hosting::DestroyNetGameInitInfo();
  EXPECT_EQ(GetRunningServerInfo(), nullptr);
  test_support::UnmountTestDataDir(dir);
}

// The server's rules go to every client it admits; the client holds them only
// when they came whole, and keeps what it had otherwise.
TEST_F(HostingTest, AJoiningClientTakesTheServersRulesOnlyWhole) {
  CInProcessNetwork network;
  auto serverLink = network.Listen("server");
  CNetSession& server = engine::Network();
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  // The session gets a bare pointer, so the caller's unique_ptr must keep the link alive while the
  // client runs.
  const auto join = [&network](CNetSession& client, std::unique_ptr<CInProcessTransport>& link) {
    link = network.Connect("server");
    EXPECT_TRUE(client.StartClient(link.get()));
    // HearServerSettings takes no session and works on the current one, so the scope makes that
    // the client. It runs before the first pump, so the client is already listening when the rules
    // arrive.
    engine::CNetworkScope scope(client);
    hosting::HearServerSettings();
  };
  const auto pump = [&server](CNetSession& client) {
    // Several rounds, because a connection needs messages to go back and forth before the rules
    // can arrive.
    for (int i = 0; i < 4; ++i) {
      server.Pump();
      engine::CNetworkScope scope(client);
      client.Pump();
    }
  };
  NetServerSettings rules;
  rules.SetServerName("Yard");
  rules.SetMaxPlayers(6);
  rules.SetPassword("hunter2");
  // Published before anyone joins, so the client can get the rules only through its admission.
  ASSERT_TRUE(hosting::PublishServerSettings(rules));
  CNetSession first;
  std::unique_ptr<CInProcessTransport> firstLink;
  fs::crashlog::Capture log;
  join(first, firstLink);
  pump(first);
  const NetServerSettingsBase* taken = hosting::GetJoinedServerSettings();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetServerName(), "Yard");
  EXPECT_EQ(taken->GetMaxPlayers(), 6);
  // The client is asked only whether a password is set, not for the password.
  EXPECT_TRUE(taken->GetPasswordFlag());
  EXPECT_EQ(log.text().find("hunter2"), std::string::npos);

  // A server that sends more than the two groups changes nothing there.
  server.GetSessionDataWriter().Clear();
  NetDataContainer spoilt;
  rules.WriteTo(spoilt);
  spoilt.AddInt(99);
  ASSERT_TRUE(spoilt.WriteToSetB(0));
  ASSERT_TRUE(server.SendSessionData());
  pump(first);
  // The same pointer with the same name shows that the rejected message neither replaced nor
  // altered the rules.
  EXPECT_EQ(hosting::GetJoinedServerSettings(), taken);
  EXPECT_EQ(taken->GetServerName(), "Yard");
  EXPECT_NE(log.text().find("the server's settings are malformed"), std::string::npos);
  {
    engine::CNetworkScope scope(first);
    // Stopped by hand because firstLink, declared after the session, is destroyed before it.
    first.Stop();
  }
  server.Stop();
}

TEST_F(HostingTest, TeamRecordsStartEmptyInTheDefaultColour) {
  hosting::TeamRecord record;
  // Filled with other values first, so the checks prove that the call resets them.
  record.name = L"Blue";
  record.flag = true;
  hosting::InitTeamRecord(record);
  EXPECT_TRUE(record.name.empty());
  EXPECT_FALSE(record.flag);
  for (const vec3& colour : record.colours) EXPECT_EQ(colour, vec3(0.8588f, 0.7961f, 0.6627f));
}

}  // namespace
}  // namespace gamemode_test
