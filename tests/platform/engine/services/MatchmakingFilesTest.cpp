/*
 * Plays a host and a guest against each other in one process, with session files in a scratch
 * write directory between them. A session can only be created once the engine listens for peers,
 * and its file is named by the listening port. The guest's search runs frames until the records
 * have come in; joining and accepting then write to the session file, and the host sees them when
 * it calls RefreshMembers. Both sides share the engine's one current profile, so the tests set the
 * profile name before the side that acts. Further tests feed in records and files with bad or
 * excessive values.
 */
#include "platform/engine/services/matchmaking_files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace engine_test {
namespace {

namespace dsc = net::discovery;
namespace mm = engine::matchmaking;

// Writes four bytes, lowest first: 4 becomes 04 00 00 00 and -1 becomes four FF bytes. The cast to
// unsigned makes the shift a plain move of bits for negative values. Nothing checks the offset, so
// offset + 4 must stay within N.
template <size_t N>
void PutWord(std::array<uint8_t, N>& record, size_t offset, int32_t value) {
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A host's session record: game type, map, public and private slots.
mm::HostRecord Hosted(int32_t gameType = 0, int32_t map = 4, int32_t publicSlots = 6, int32_t privateSlots = 0) {
  mm::HostRecord record{};
  // The version sits at offset 4 in a host's record but at offset 0 in a search record. Words that
  // are not written stay zero.
  PutWord(record, 4, mm::kRecordVersion);
  PutWord(record, 8, gameType);
  PutWord(record, 20, map);
  PutWord(record, 32, publicSlots);
  PutWord(record, 36, privateSlots);
  return record;
}

// A criterion of -1 leaves that question open, while 0 is a real value: game type 0 does not match
// a session of type 1. The last two arguments are inclusive bounds on the public slots.
mm::SearchRecord Asking(int32_t gameType, int32_t map, int32_t fewest, int32_t most) {
  mm::SearchRecord search{};
  PutWord(search, 0, mm::kRecordVersion);
  PutWord(search, 4, gameType);
  PutWord(search, 8, map);
  PutWord(search, 16, fewest);
  PutWord(search, 20, most);
  return search;
}

// Keeps the records in the order they arrive and counts the end calls, so that a missing or
// repeated end shows up.
struct Heard : IServerSearchListener {
  void OnServerFound(const dsc::Record& record) override { found.push_back(record); }
  void OnServerFoundEnd() override { ++ends; }
  std::vector<dsc::Record> found;
  int ends = 0;
};

class MatchmakingFilesTest : public ScratchWriteDirTest {
 protected:
  // The base fixture goes up first and comes down last. The port base depends on the process id:
  // 1234 gives 33000 + 234 * 8 = 34872. Steps of 8 keep test processes that run side by side on
  // different ports, unless their ids are equal modulo 500.
  void SetUp() override {
    ScratchWriteDirTest::SetUp();
    engine::Online().Enable(engine::online::kDefaultFolder);
    // Plain servers of other programs on this machine stay out of the searches.
    engine::Discovery().SetPortRange(33000 + (static_cast<int>(::getpid()) % 500) * 8, 4);
  }
  void TearDown() override {
    engine::CloseProgramNetwork();
    ScratchWriteDirTest::TearDown();
  }
  // A search of the guest's, to its end.
  std::vector<dsc::Record> Search(const mm::SearchRecord& criteria = mm::AnySearch()) {
    Heard heard;
    EXPECT_TRUE(guest.StartSearch(&heard, 0, 5, dsc::AnyFilter(), 0, criteria));
    // Records arrive only while frames run. The listener lives on this stack, so the search has to
    // end within this time, which the count below checks.
    engine::FrameLoop().RunSeconds(1.2, nullptr);
    EXPECT_EQ(heard.ends, 1);
    return heard.found;
  }
  static std::string PathOf(int port) { return mm::SessionPath(engine::online::kDefaultFolder, port); }

  CFileMatchmaking host;
  CFileMatchmaking guest;
};

TEST_F(MatchmakingFilesTest, ASessionIsCreatedFoundJoinedCountedClosedEndedAndDeleted) {
  EXPECT_FALSE(host.CreateSession(Hosted())) << "no server listens yet";
  ASSERT_TRUE(engine::ListenForPeers(0, 4));
  const int port = engine::GetListenPort();
  engine::Profiles().SetProfileFileName("host");
  ASSERT_TRUE(host.CreateSession(Hosted()));
  EXPECT_TRUE(host.HasSession());
  EXPECT_TRUE(host.IsServerRunning());
  // This number comes back as the expected count, both from the host and from the session file.
  host.SetPlayersToWaitFor(1);
  host.SetSessionValue(0x800B, 0);

  engine::Profiles().SetProfileFileName("guest");
  const std::vector<dsc::Record> found = Search();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(dsc::GetInt32(found[0], dsc::kKindOffset), mm::kSessionKind);
  EXPECT_EQ(dsc::GetInt32(found[0], dsc::kGamePortOffset), port);
  EXPECT_EQ(static_cast<uint32_t>(dsc::GetInt32(found[0], dsc::kAddressOffset)), dsc::kLoopbackAddress);
  ASSERT_TRUE(guest.JoinSession(found[0], 0, 1));
  // The member is already in the file, so the second join succeeds without adding a line.
  ASSERT_TRUE(guest.JoinSession(found[0], 0, 1)) << "joining twice counts once";
  host.RefreshMembers();
  EXPECT_EQ(host.GetMemberCount(), 1);
  EXPECT_EQ(host.GetExpectedCount(), 1);
  // Reads the file directly, so the counts are checked on disk and not just in the host's memory.
  const std::optional<mm::SessionFile> file = mm::LoadSession(PathOf(port));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->expected, 1);
  EXPECT_EQ(file->members.size(), 1u);

  host.CloseForTakeover();
  EXPECT_TRUE(Search().empty()) << "a session closed for the takeover is found no more";
  // For the guest, leaving already counts as deleted, although the host's own session has not
  // ended yet.
  guest.LeaveSession();
  EXPECT_TRUE(guest.IsSessionDeleted());
  host.RefreshMembers();
  EXPECT_EQ(host.GetMemberCount(), 0);

  EXPECT_FALSE(host.IsSessionEnded());
  // Ending and deleting are separate steps; the file is checked for absence only after the delete.
  host.EndSession();
  EXPECT_TRUE(host.IsSessionEnded());
  host.DeleteSession();
  EXPECT_TRUE(host.IsSessionDeleted());
  EXPECT_FALSE(fs::exists(PathOf(port)));
}

TEST_F(MatchmakingFilesTest, TheTakeoverAsksEachMemberOnceAndOnlyAMembersOwnAcceptIsMarked) {
  ASSERT_TRUE(engine::ListenForPeers(0, 4));
  const int port = engine::GetListenPort();
  engine::Profiles().SetProfileFileName("host");
  ASSERT_TRUE(host.CreateSession(Hosted()));
  engine::Profiles().SetProfileFileName("guest");
  const std::vector<dsc::Record> found = Search();
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(guest.JoinSession(found[0], 0, 1));
  CFileMatchmaking stranger;

  // Other events may already be waiting, so the test compares against this count and not against
  // zero.
  const int before = engine::Platform().GetPendingCount();
  guest.Poll();
  EXPECT_EQ(engine::Platform().GetPendingCount(), before) << "nobody is asked while the host still waits";
  host.CloseForTakeover();
  // Several polls show that the question is put once per membership and not once per frame.
  for (int frame = 0; frame < 3; ++frame) {
    guest.Poll();
    stranger.Poll();
  }
  EXPECT_EQ(engine::Platform().GetPendingCount(), before + 1) << "the member is asked once, the stranger never";

  guest.Notify(mm::Notice::kAccept);
  guest.Notify(mm::Notice::kAccept);
  // The stranger acts under a profile name of its own, so a wrongly accepted notice would show as
  // a second name in the list.
  engine::Profiles().SetProfileFileName("stranger");
  stranger.Notify(mm::Notice::kAccept);
  const std::optional<mm::SessionFile> file = mm::LoadSession(PathOf(port));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->accepted, (std::vector<std::string>{file->members.at(0)})) << "one accept, the member's own";
  host.RefreshMembers();
  EXPECT_EQ(host.GetJoinedCount(), 0) << "an accept counts only once its player is connected";

  // A new session asks again.
  guest.LeaveSession();
  // The record found before the takeover still serves to join again. Leaving and joining resets
  // the guest's memory of having been asked, hence the second event.
  ASSERT_TRUE(guest.JoinSession(found[0], 0, 1));
  guest.Poll();
  EXPECT_EQ(engine::Platform().GetPendingCount(), before + 2);
}

// The host's session record is what the session offers: a search hears it
// only when every criterion it asks for is met, and a record of another
// version opens no session and starts no search.
TEST_F(MatchmakingFilesTest, ASearchHearsTheSessionsWhoseRecordMeetsItsCriteria) {
  ASSERT_TRUE(engine::ListenForPeers(0, 4));
  const int port = engine::GetListenPort();
  engine::Profiles().SetProfileFileName("host");
  mm::HostRecord stale = Hosted();
  // Overwrites the version word alone, so the refusal can only come from the version.
  PutWord(stale, 4, 2);
  EXPECT_FALSE(host.CreateSession(stale));
  EXPECT_FALSE(host.HasSession());
  ASSERT_TRUE(host.CreateSession(Hosted(1, 4, 6, 2)));
  const std::optional<mm::SessionFile> file = mm::LoadSession(PathOf(port));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->terms.gameType, 1);
  EXPECT_EQ(file->terms.map, 4);
  EXPECT_EQ(file->terms.publicSlots, 6);
  EXPECT_EQ(file->terms.privateSlots, 2);

  engine::Profiles().SetProfileFileName("guest");
  struct Case {
    const char* what;
    mm::SearchRecord criteria;
    bool heard;
  };
  // The slot bounds are held against the 6 public slots alone. A search for at least 7 fails,
  // though 6 public and 2 private make 8.
  const Case cases[] = {{"any", mm::AnySearch(), true},
                        {"its game type and map", Asking(1, 4, -1, -1), true},
                        {"another game type", Asking(0, -1, -1, -1), false},
                        {"another map", Asking(-1, 5, -1, -1), false},
                        {"as many slots as it offers", Asking(-1, -1, 6, 6), true},
                        {"more slots", Asking(-1, -1, 7, -1), false},
                        {"fewer slots", Asking(-1, -1, -1, 5), false}};
  for (const Case& c : cases) {
    const std::vector<dsc::Record> found = Search(c.criteria);
    // Only a record of the session kind counts as hearing the session; a record of another kind
    // would not.
    const bool session = std::any_of(found.begin(), found.end(), [](const dsc::Record& r) {
      return dsc::GetInt32(r, dsc::kKindOffset) == mm::kSessionKind;
    });
    EXPECT_EQ(session, c.heard) << c.what;
    if (session) {
      EXPECT_EQ(found.front()[dsc::kSlotsOffset], 6) << "it advertises its public slots";
    }
  }
  mm::SearchRecord stranger = mm::AnySearch();
  PutWord(stranger, 0, 0);
  Heard heard;
  EXPECT_FALSE(guest.StartSearch(&heard, 0, 5, dsc::AnyFilter(), 0, stranger));
}

TEST_F(MatchmakingFilesTest, SessionFilesAreReadBoundedAndABadOneIsNoSession) {
  const std::string folder = std::string(engine::online::kDefaultFolder) + "/Sessions/";
  const auto write = [&folder](const std::string& name, const std::string& text) {
    const std::string path = folder + name;
    fs::file out;
    EXPECT_TRUE(out.open(path, fs::kModeWrite));
    out.write(text.data(), text.size());
    EXPECT_TRUE(out.close());
    return path;
  };
  // These lines declare the statements and their argument types; the texts below add the
  // statements themselves.
  const std::string header = "!Session(i, i, i, i, i, i)\n!Name(s)\n!Member(s)\n";
  EXPECT_FALSE(mm::LoadSession(write("a.scr", "Session(12, 10001")).has_value()) << "damaged";
  // Port 0 is refused here, and 70000 below lies beyond the highest port, 65535.
  EXPECT_FALSE(mm::LoadSession(write("b.scr", header + "Session(0, 10001, 0, 1, 0, 0)\n")).has_value());
  EXPECT_FALSE(mm::LoadSession(write("c.scr", header + "Session(70000, 10001, 0, 1, 0, 0)\n")).has_value());
  // Too much of everything: 900 expected players, a name of 300 bytes and 100 members. The file
  // still loads, with each of these cut to its limit.
  std::string crowd = header + "Session(4000, 10001, 0, 900, 0, 0)\nName(\"" + std::string(300, 'n') + "\")\n";
  for (int i = 0; i < 100; ++i) crowd += "Member(\"m" + std::to_string(i) + "\")\n";
  const std::optional<mm::SessionFile> session = mm::LoadSession(write("d.scr", crowd));
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->members.size(), static_cast<size_t>(mm::kMaxMembers));
  EXPECT_EQ(session->expected, mm::kMaxMembers);
  EXPECT_LE(session->name.size(), engine::online::kMaxNameBytes);
  // Slots beyond the members a session can hold are no offer of more.
  const std::optional<mm::SessionFile> offer =
      mm::LoadSession(write("f.scr", "!Session(i, i, i, i, i, i)\n!Terms(i, i, i, i)\n"
                                     "Session(4001, 10001, 0, 1, 0, 0)\nTerms(1, 4, 1000, -5)\n"));
  // The 1000 public slots come down to kMaxMembers and the -5 private slots up to 0, so values out
  // of range do not cost the session.
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->terms.publicSlots, mm::kMaxMembers);
  EXPECT_EQ(offer->terms.privateSlots, 0);
  // A name cannot add a line of its own.
  mm::SessionFile tricky = *session;
  // Written as it stands, the quote would close the string and the next line would read as a
  // second Session statement with port 1. The port must still be 4000 after the round trip.
  tricky.name = "x\")\nSession(1, 1, 1, 1, 1, 1)\nName(\"y";
  tricky.members.clear();
  ASSERT_TRUE(mm::SaveSession(folder + "e.scr", tricky));
  const std::optional<mm::SessionFile> back = mm::LoadSession(folder + "e.scr");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->port, 4000);
  EXPECT_FALSE(back->closed);
}

TEST_F(MatchmakingFilesTest, WithTheOnlineServiceOffTheEngineOffersNoMatchmaking) {
  EXPECT_TRUE(engine::Matchmaking().IsServiceAvailable());
  // The engine's matchmaking is fetched anew in each line below, so the answers reflect the switch
  // and not a reference held from before.
  engine::Online().Disable();
  EXPECT_FALSE(engine::Matchmaking().IsServiceAvailable());
  EXPECT_FALSE(engine::Matchmaking().CreateClient(mm::kServiceId, 0, 0, 1));
  Heard heard;
  EXPECT_FALSE(engine::Matchmaking().StartSearch(&heard, 0, 5, dsc::AnyFilter(), 0, mm::AnySearch()));
}

}  // namespace
}  // namespace engine_test
