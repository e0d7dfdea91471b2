/*
 * Pins down the byte layout of NetDataContainer and its rules for reading, refusing and carrying
 * mixed values. A container is filled through its Add calls, written out as bytes, and read into a
 * second container whose values come back through the Next and Get calls. The last test sends the
 * same kinds of value between two sessions joined by an in-process link, where a scope names the
 * session a container works on.
 */
#include "games/RoriRUR/Game/Network/NetDataContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"

namespace {

// A failed write is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with whatever bytes were written.
std::vector<uint8_t> WireOf(const NetDataContainer& container) {
  CNetMessageWriter out;
  EXPECT_TRUE(container.WriteToStream(out));
  return out.GetBytes();
}

// Lowest byte first, whatever the host's own order. The shifts work on the unsigned copy, so -1
// gives four bytes of 0xFF.
std::vector<uint8_t> Int32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24)};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(NetDataContainerTest, ValuesGoOutTypeByTypeAndComeBackInOrderPerType) {
  NetDataContainer sent;
  sent.AddInt(5);
  sent.AddString("a");
  sent.AddInt(7);
  sent.AddByte(1);
  // The lists go out as ints, floats, bytes, strings and wide strings, each behind a 32-bit count.
  // A string has a two-byte length in front, so "a" is 1, 0, 'a'. The 5 and the 7 stand together
  // although a string was added between them.
  const std::vector<uint8_t> expected =
      Join({Int32(2), Int32(5), Int32(7), Int32(0), Int32(1), {1}, Int32(1), {1, 0, 'a'}, Int32(0)});
  const std::vector<uint8_t> wire = WireOf(sent);
  EXPECT_EQ(wire, expected);

  NetDataContainer got;
  CNetMessageReader in(wire.data(), wire.size());
  ASSERT_TRUE(got.ReadFromStream(in));
  EXPECT_TRUE(in.IsComplete());
  EXPECT_EQ(got.NextInt(), 5);
  EXPECT_EQ(got.NextInt(), 7);
  EXPECT_EQ(got.NextInt(), 0) << "past the end";
  EXPECT_FALSE(got.IsFullyRead());
  EXPECT_EQ(got.NextByte(), 1);
  EXPECT_FALSE(got.IsFullyRead());
  EXPECT_EQ(got.NextString(), "a");
  EXPECT_TRUE(got.IsFullyRead());
  EXPECT_EQ(got.NextString(), "");
  EXPECT_EQ(got.NextWString(), L"");
  EXPECT_EQ(got.NextFloat(), 0.0f);
  // Get goes by index and still finds values that Next has already passed.
  EXPECT_EQ(got.GetInt(1), 7);
  EXPECT_EQ(got.GetInt(2), 0) << "an index past the count is empty";
  EXPECT_EQ(got.GetString(-1), "");

  // Every value goes out again whatever has been read, and an empty bag is
  // five zero counts.
  EXPECT_EQ(WireOf(got), expected);
  got.Clear();
  EXPECT_EQ(WireOf(got), Join({Int32(0), Int32(0), Int32(0), Int32(0), Int32(0)}));
}

TEST(NetDataContainerTest, EveryTypeSurvivesTheWire) {
  NetDataContainer sent;
  sent.AddFloat(-2.5f);
  sent.AddByte(200);
  sent.AddWString(L"B\u00e9la");
  sent.AddString("");
  const std::vector<uint8_t> wire = WireOf(sent);
  NetDataContainer got;
  got.AddInt(9);
  CNetMessageReader in(wire.data(), wire.size());
  ASSERT_TRUE(got.ReadFromStream(in));
  EXPECT_EQ(got.NextInt(), 9) << "what was there stays before what was read";
  EXPECT_EQ(got.NextFloat(), -2.5f);
  EXPECT_EQ(got.NextByte(), 200);
  EXPECT_EQ(got.NextWString(), L"B\u00e9la");
  EXPECT_EQ(got.GetStringCount(), 1);
}

TEST(NetDataContainerTest, ABadStreamIsRefusedWithoutChangingTheContainer) {
  NetDataContainer sent;
  sent.AddInt(1);
  sent.AddString("abc");
  const std::vector<uint8_t> good = WireOf(sent);
  // Two bytes less leaves half of the last count. The int and the string before it are whole, so
  // the reader meets the fault only after good values, and none of those may show in the
  // container.
  std::vector<uint8_t> cut(good.begin(), good.end() - 2);
  // The cap row carries the bytes of 1100 ints, so with a cap below 1100 it is the cap that
  // refuses it and not a shortage of bytes. The row of 1000 has bytes for one int only.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut short", cut},
      {"negative count", Join({Int32(-1)})},
      {"count beyond the bytes left", Join({Int32(1000), Int32(1)})},
      {"count beyond the cap", Join({Int32(NetDataContainer::kMaxValuesPerList + 1), std::vector<uint8_t>(4 * 1100)})},
      {"a float that is no number", Join({Int32(0), Int32(1), {0, 0, 0xC0, 0x7F}})},
      {"nothing at all", {}},
  };
  for (const auto& c : cases) {
    NetDataContainer got;
    got.AddInt(42);
    CNetMessageReader in(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(got.ReadFromStream(in)) << c.what;
    EXPECT_EQ(got.GetIntCount(), 1) << c.what;
    EXPECT_EQ(got.GetStringCount(), 0) << c.what;
    EXPECT_EQ(got.NextInt(), 42) << c.what;
  }
}

// The second stream is the session's data: written on the server, read on
// each client as it is let in. Every type, bytes above 127 too, comes back.
TEST(NetDataContainerTest, StreamSetBCarriesEveryTypeFromServerToClient) {
  engine::ResetEngine();
  CInProcessNetwork network;
  auto serverLink = network.Listen("server");
  auto clientLink = network.Connect("server");
  CNetSession server;
  CNetSession client;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  {
    engine::CNetworkScope scope(server);
    NetDataContainer sent;
    sent.AddByte(1);
    sent.AddByte(255);
    sent.AddInt(-3);
    sent.AddFloat(2.5f);
    sent.AddString("a");
    sent.AddWString(L"B\u00e9la");
    ASSERT_TRUE(sent.WriteToSetB(7));
    EXPECT_TRUE(sent.IsStreamSetB());
    EXPECT_EQ(sent.GetTarget(), 7);
    ASSERT_TRUE(server.SendSessionData());
  }
  NetDataContainer got;
  bool read = false;
  // The handler fills both locals by reference while the sessions are pumped, so they must outlive
  // the loop below. It opens a scope of its own because the server's ended with the block above.
  client.SetSessionDataHandler([&] {
    engine::CNetworkScope scope(client);
    read = got.ReadFromSetB(0);
  });
  // Joining and the data that follows it need several exchanges; if four rounds were too few, read
  // would still be false.
  for (int i = 0; i < 4; ++i) {
    server.Pump();
    client.Pump();
  }
  ASSERT_TRUE(read);
  EXPECT_EQ(got.NextByte(), 1);
  EXPECT_EQ(got.NextByte(), 255);
  EXPECT_EQ(got.NextInt(), -3);
  EXPECT_EQ(got.NextFloat(), 2.5f);
  EXPECT_EQ(got.NextString(), "a");
  EXPECT_EQ(got.NextWString(), L"B\u00e9la");
  EXPECT_TRUE(got.IsFullyRead());

  // Neither set is open outside its message or its handler.
  engine::CNetworkScope scope(client);
  // The set B read comes first, so that the plain ReadFrom after it has a selection to switch
  // back.
  NetDataContainer outside;
  EXPECT_FALSE(outside.ReadFromSetB(0));
  EXPECT_FALSE(outside.ReadFrom(0));
  EXPECT_FALSE(outside.IsStreamSetB()) << "ReadFrom selects set A again";
  EXPECT_FALSE(outside.WriteTo(0));
  client.Stop();
  server.Stop();
}

}  // namespace
