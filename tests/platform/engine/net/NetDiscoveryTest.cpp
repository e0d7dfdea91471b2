/*
 * Runs servers and searchers as separate discovery objects in one process, talking through real
 * UDP sockets on a small range of ports. A server announces a record on a port of the range; a
 * searcher asks with a filter and hands each matching record to its listener until the search
 * window closes. Nothing moves unless the objects are polled, so the fixture steps them by hand on
 * an invented clock, and one test lets the engine's frame loop drive the search instead. Further
 * tests cover bad datagrams, a full port range and the bounds of text fields.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_discovery.h"

namespace engine_test {
namespace {

namespace dsc = net::discovery;

// Ports of this test process alone, so that servers other programs announce
// at the same time on this machine stay outside the searches.
int TestFirstPort(int block) { return 31000 + (static_cast<int>(::getpid()) % 800) * 32 + block * 8; }

// Builds the record a server announces; fields not set here stay zero.
dsc::Record ServerRecord(const std::string& name, int32_t gameType, int32_t track, int32_t content) {
  dsc::Record record{};
  dsc::PutInt32(record, dsc::kKindOffset, dsc::kPlainServerKind);
  dsc::PutInt32(record, dsc::kContentOffset, content);
  // What a server claims of its own address counts for nothing.
  dsc::PutInt32(record, dsc::kAddressOffset, 0x0A0B0C0D);
  dsc::PutText(record, dsc::kNameOffset, dsc::kNameSize, name);
  dsc::PutInt32(record, dsc::kGameTypeOffset, gameType);
  dsc::PutInt32(record, dsc::kTrackOffset, track);
  // The level follows from the game type, so type 1 announces level 41 and type 0 level 40, which
  // lets the map filter tell two servers apart.
  dsc::PutInt32(record, dsc::kLevelIdOffset, 40 + gameType);
  return record;
}

// Collects what a search reports. Nothing is cleared between searches, so a listener used twice
// holds the results of both.
struct Listener : IServerSearchListener {
  void OnServerFound(const dsc::Record& record) override { found.push_back(record); }
  void OnServerFoundEnd() override { ++ends; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const dsc::Record& record : found) names.push_back(dsc::GetText(record, dsc::kNameOffset, dsc::kNameSize));
    return names;
  }
  std::vector<dsc::Record> found;
  int ends = 0;
};

class NetDiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // The range is four ports, offsets 0 to 3. Blocks start eight ports apart, so block 1 never
    // overlaps it.
    for (CServerDiscovery* side : {&first, &second, &searcher}) side->SetPortRange(TestFirstPort(0), 4);
  }
  void TearDown() override { engine::ResetEngine(); }
  // Steps the three sides as three engines would, one frame each.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Time is invented, so the one-second window takes about sixty steps however fast the
      // machine runs.
      now += 1.0 / 60.0;
      // The tests compare names in order and count on the first server answering before the
      // second.
      first.Poll(now);
      second.Poll(now);
      searcher.Poll(now);
    }
  }

  CServerDiscovery first;
  CServerDiscovery second;
  CServerDiscovery searcher;
  Listener listener;
  double now = 0.0;
};

TEST_F(NetDiscoveryTest, TwoServersOnTwoPortsAreEachFoundOnceThenTheWindowEnds) {
  ASSERT_TRUE(first.Announce(ServerRecord("North", 0, 3, 0)));
  ASSERT_TRUE(second.Announce(ServerRecord("South", 1, 5, 0)));
  EXPECT_EQ(first.GetAnnouncePort(), TestFirstPort(0));
  EXPECT_EQ(second.GetAnnouncePort(), TestFirstPort(0) + 1) << "the first free port of the range";
  ASSERT_TRUE(searcher.StartSearch(&listener, dsc::AnyFilter()));
  // Ten frames are about 0.17 s, well inside the window; the sixty that follow bring the clock to
  // about 1.17 s, past its end.
  Step(10);
  EXPECT_EQ(listener.Names(), (std::vector<std::string>{"North", "South"}));
  for (const dsc::Record& record : listener.found) {
    // The record was announced with 0x0A0B0C0D as its address and must arrive with the loopback
    // address in its place.
    EXPECT_EQ(static_cast<uint32_t>(dsc::GetInt32(record, dsc::kAddressOffset)), dsc::kLoopbackAddress);
    EXPECT_EQ(record[dsc::kAddressOffset], 127) << "the first octet at the lowest byte";
  }
  EXPECT_EQ(listener.ends, 0) << "the window is a second of engine time";
  EXPECT_TRUE(searcher.IsSearching());
  Step(60);
  EXPECT_EQ(listener.ends, 1);
  EXPECT_FALSE(searcher.IsSearching());
  EXPECT_EQ(listener.found.size(), 2u);
  // A new search asks again and hears both again.
  ASSERT_TRUE(searcher.StartSearch(&listener, dsc::AnyFilter()));
  Step(70);
  EXPECT_EQ(listener.found.size(), 4u);
  EXPECT_EQ(listener.ends, 2);
}

TEST_F(NetDiscoveryTest, TheFilterDecidesWhichServersAnswer) {
  ASSERT_TRUE(first.Announce(ServerRecord("Stunt", 1, 3, 0)));
  ASSERT_TRUE(second.Announce(ServerRecord("Packs", 0, 5, 0x6)));
  // An entry of -1 leaves that property open, so each case narrows the search by the other values
  // alone.
  const auto filterOf = [](int32_t gameType, int32_t track, int32_t content) {
    dsc::Filter filter = dsc::AnyFilter();
    filter[dsc::kFilterGameTypeEntry] = gameType;
    filter[dsc::kFilterTrackEntry] = track;
    // Content is a set of bits the searcher has, and a server answers only if all the bits it
    // needs are among them. Packs needs 0x6: a searcher with 0x2 lacks 0x4 and hears nothing from
    // it, while 0x7 covers both. With -1 every bit is set.
    filter[dsc::kFilterContentEntry] = content;
    return filter;
  };
  // The first announces level 41, the second level 40.
  const auto onLevel = [](int32_t level) {
    dsc::Filter filter = dsc::AnyFilter();
    filter[dsc::kFilterMapEntry] = level;
    return filter;
  };
  const struct {
    dsc::Filter filter;
    std::vector<std::string> names;
  } cases[] = {
      {filterOf(1, -1, -1), {"Stunt"}},
      {filterOf(-1, 5, -1), {"Packs"}},
      {filterOf(-1, -1, 0x2), {"Stunt"}},   // lacks pack 2 of the two the second needs
      {filterOf(-1, -1, 0x7), {"Stunt", "Packs"}},
      {filterOf(0, 3, -1), {}},
      {onLevel(41), {"Stunt"}},
      {onLevel(7), {}},
  };
  for (const auto& c : cases) {
    // A fresh listener for each case keeps the names apart. The seventy frames outlast the window,
    // so the search is over before the listener leaves its scope.
    Listener heard;
    ASSERT_TRUE(searcher.StartSearch(&heard, c.filter));
    Step(70);
    EXPECT_EQ(heard.Names(), c.names);
    EXPECT_EQ(heard.ends, 1);
  }
}

TEST_F(NetDiscoveryTest, ForeignAndMalformedDatagramsAreDroppedWhole) {
  ASSERT_TRUE(first.Announce(ServerRecord("Real", 0, 3, 0)));
  // A rogue program holding a port of the range answers short, long and twice.
  const int rogue = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(rogue, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The last port of the range: the server took the first, so this one is free and the searcher's
  // query still reaches it.
  at.sin_port = htons(static_cast<uint16_t>(TestFirstPort(0) + 3));
  ASSERT_EQ(::bind(rogue, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);
  ASSERT_TRUE(searcher.StartSearch(&listener, dsc::AnyFilter()));
  uint8_t query[64];
  sockaddr_in from{};
  socklen_t fromSize = sizeof(from);
  Step(1);
  // The query must already be waiting after one frame; without blocking, a missing one fails here
  // instead of hanging. The call also yields the searcher's address, to which the answers below
  // are sent.
  ASSERT_EQ(::recvfrom(rogue, query, sizeof(query), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize),
            static_cast<ssize_t>(dsc::kQuerySize));
  std::vector<uint8_t> bytes(dsc::kRecordSize + 1, 'x');
  // One byte short, one byte long and far too short: only a datagram of exactly the record's size
  // is read as a record.
  for (size_t size : {dsc::kRecordSize - 1, dsc::kRecordSize + 1, size_t{8}}) {
    ::sendto(rogue, bytes.data(), size, 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  }
  // This one has the right size and form, so it is reported once like any server, and its repeat
  // is dropped.
  const dsc::Record forged = ServerRecord("Forged", 0, 3, 0);
  ::sendto(rogue, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  ::sendto(rogue, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  // And a query that is not one: the server stays silent.
  const sockaddr_in server = [&] {
    sockaddr_in address = at;
    address.sin_port = htons(static_cast<uint16_t>(TestFirstPort(0)));
    return address;
  }();
  ::sendto(rogue, "ZXQ2pad", 7, 0, reinterpret_cast<const sockaddr*>(&server), sizeof(server));
  Step(70);
  ::close(rogue);
  EXPECT_EQ(listener.Names(), (std::vector<std::string>{"Real", "Forged"}));
  EXPECT_EQ(searcher.GetDroppedCount(), 4u) << "three sizes and the repeat";
  // The seven bytes of text are the one datagram the server dropped; the searcher's real query
  // does not count.
  EXPECT_EQ(first.GetDroppedCount(), 1u);
}

TEST_F(NetDiscoveryTest, TheEngineSearchRunsInTheFrameAndAListenerThatGoesHearsNothing) {
  ASSERT_TRUE(first.Announce(ServerRecord("Framed", 0, 3, 0)));
  engine::Discovery().SetPortRange(TestFirstPort(0), 4);
  {
    Listener gone;
    // The search holds a pointer to this listener, so it has to end when the listener leaves the
    // scope, or later frames would call a dead object.
    ASSERT_TRUE(engine::Discovery().StartSearch(&gone, dsc::AnyFilter()));
  }
  EXPECT_FALSE(engine::Discovery().IsSearching());
  ASSERT_TRUE(engine::Discovery().StartSearch(&listener, dsc::AnyFilter()));
  for (int i = 0; i < 70; ++i) {
    // The frame loop drives the engine's own search. The announcing server is not part of the
    // engine, so it is polled by hand, on a clock of its own that jumps a second each turn.
    engine::FrameLoop().RunFrame(nullptr);
    first.Poll(static_cast<double>(i));
  }
  EXPECT_EQ(listener.Names(), (std::vector<std::string>{"Framed"}));
  EXPECT_EQ(listener.ends, 1);
}

TEST_F(NetDiscoveryTest, AFullRangeRefusesAnotherServer) {
  CServerDiscovery extra[4];
  for (CServerDiscovery& side : extra) {
    // Three ports for four servers, so the fourth finds none free.
    side.SetPortRange(TestFirstPort(1), 3);
  }
  EXPECT_TRUE(extra[0].Announce(ServerRecord("a", 0, 0, 0)));
  EXPECT_TRUE(extra[1].Announce(ServerRecord("b", 0, 0, 0)));
  EXPECT_TRUE(extra[2].Announce(ServerRecord("c", 0, 0, 0)));
  EXPECT_FALSE(extra[3].Announce(ServerRecord("d", 0, 0, 0)));
  // Frees the middle port. The fourth server then gets offset 1, as the ports on either side are
  // still held.
  extra[1].StopAnnouncing();
  EXPECT_TRUE(extra[3].Announce(ServerRecord("d", 0, 0, 0)));
  EXPECT_EQ(extra[3].GetAnnouncePort(), TestFirstPort(1) + 1);
}

TEST(NetDiscoveryRecord, TextFieldsStayInsideTheirBytes) {
  dsc::Record record{};
  // Fills the record with a nonzero byte, so no field has a terminator and a write past a field's
  // end would show.
  record.fill('q');
  // No terminator within the name's bytes: the read stops at the field's end.
  EXPECT_EQ(dsc::GetText(record, dsc::kNameOffset, dsc::kNameSize).size(), dsc::kNameSize);
  // A length beyond the record is cut at the record's last byte.
  EXPECT_EQ(dsc::GetText(record, dsc::kMapNameOffset, 1000).size(), dsc::kRecordSize - dsc::kMapNameOffset);
  // A text too long for its field is cut one byte short of the field's size, which leaves room for
  // the terminator.
  dsc::PutText(record, dsc::kMapNameOffset, dsc::kMapNameSize, std::string(200, 'm'));
  EXPECT_EQ(dsc::GetText(record, dsc::kMapNameOffset, dsc::kMapNameSize), std::string(dsc::kMapNameSize - 1, 'm'));
  EXPECT_EQ(record[dsc::kMapNameOffset + dsc::kMapNameSize], 'q') << "nothing past the field";
}

}  // namespace
}  // namespace engine_test
