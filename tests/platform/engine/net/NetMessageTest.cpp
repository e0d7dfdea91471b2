/*
 * Pins down the byte layout of network messages and how the writer and reader behave at their
 * limits. Values go through a writer into a byte vector and back through a reader, or hand-made
 * bytes go straight to a reader. Both sides share one rule: the first failure spoils the whole
 * message, so callers may check once at the end.
 */
#include "platform/engine/net/net_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine_test {
namespace {

// One field written alone, with the exact bytes it must put on the wire.
struct EncodingCase {
  const char* name;
  std::function<void(CNetMessageWriter&)> write;
  std::vector<uint8_t> bytes;
};

TEST(NetMessageTest, FieldsAreWrittenLittleEndianAndFixedWidth) {
  // Text carries a two-byte length in front. For wide text it counts UTF-16 units, not characters:
  // U+1F600 becomes D83D DE00, so with the A the length is 3, whatever the width of wchar_t.
  const std::vector<EncodingCase> cases = {
      {"uint8", [](CNetMessageWriter& w) { w.WriteUInt8(0xAB); }, {0xAB}},
      {"uint16", [](CNetMessageWriter& w) { w.WriteUInt16(0x1234); }, {0x34, 0x12}},
      {"int32 negative", [](CNetMessageWriter& w) { w.WriteInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"uint32", [](CNetMessageWriter& w) { w.WriteUInt32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
      {"float 1.0", [](CNetMessageWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"bool", [](CNetMessageWriter& w) { w.WriteBool(true); }, {0x01}},
      {"text", [](CNetMessageWriter& w) { w.WriteText("hi"); }, {0x02, 0x00, 'h', 'i'}},
      // A code point beyond the basic plane goes out as a surrogate pair.
      {"wide text", [](CNetMessageWriter& w) { w.WriteWText(L"A\U0001F600"); },
       {0x03, 0x00, 'A', 0x00, 0x3D, 0xD8, 0x00, 0xDE}},
  };
  for (const EncodingCase& c : cases) {
    CNetMessageWriter writer;
    c.write(writer);
    EXPECT_TRUE(writer.IsValid()) << c.name;
    EXPECT_EQ(writer.GetBytes(), c.bytes) << c.name;
  }
}

TEST(NetMessageTest, ReaderGivesBackWhatTheWriterWrote) {
  CNetMessageWriter writer;
  writer.WriteInt32(-123456);
  writer.WriteFloat(-2.5f);
  writer.WriteBool(false);
  writer.WriteText("track");
  writer.WriteWText(L"r\u00e9sum\u00e9");
  writer.WriteUInt16(65535);
  const std::vector<uint8_t>& bytes = writer.GetBytes();

  CNetMessageReader reader(bytes.data(), bytes.size());
  int32_t i = 0;
  float f = 0;
  bool b = true;
  std::string text;
  std::wstring wide;
  uint16_t u = 0;
  // Fields carry no tags, so they must be read in the order written. The chain stops at the first
  // failure.
  EXPECT_TRUE(reader.ReadInt32(i) && reader.ReadFloat(f) && reader.ReadBool(b) && reader.ReadText(text) &&
              reader.ReadWText(wide) && reader.ReadUInt16(u));
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(f, -2.5f);
  EXPECT_FALSE(b);
  EXPECT_EQ(text, "track");
  EXPECT_EQ(wide, L"r\u00e9sum\u00e9");
  EXPECT_EQ(u, 65535);
  // All 32 bytes are used up: 4, 4, 1, 2 + 5, 2 + 12 and 2.
  EXPECT_TRUE(reader.IsComplete());
}

TEST(NetMessageTest, AShortFieldFailsAndSpoilsEveryLaterRead) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  CNetMessageReader reader(bytes, sizeof(bytes));
  int32_t first = 0;
  // Only two bytes remain after the first read. The 7 shows that a failed read sets its output to
  // zero rather than leaving it alone.
  int32_t second = 7;
  EXPECT_TRUE(reader.ReadInt32(first));
  EXPECT_FALSE(reader.ReadInt32(second));
  EXPECT_EQ(second, 0);
  // Two bytes are still there, but the message is already known to be bad.
  uint8_t byte = 9;
  EXPECT_FALSE(reader.ReadUInt8(byte));
  EXPECT_EQ(byte, 0);
  EXPECT_FALSE(reader.IsValid());
  EXPECT_FALSE(reader.IsComplete());
}

TEST(NetMessageTest, MalformedFieldsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<bool(CNetMessageReader&)> read;
  };
  // The wide text claims two units, four bytes, but only three follow.
  const std::vector<Case> cases = {
      {"text longer than the message", {100, 0, 'a', 'b', 'c'},
       [](CNetMessageReader& r) { std::string t; return r.ReadText(t); }},
      {"wide text with an odd tail", {2, 0, 'a', 0, 'b'},
       [](CNetMessageReader& r) { std::wstring t; return r.ReadWText(t); }},
      {"bool other than 0 or 1", {2}, [](CNetMessageReader& r) { bool b; return r.ReadBool(b); }},
      {"skip past the end", {1, 2}, [](CNetMessageReader& r) { return r.Skip(3); }},
      {"empty message", {}, [](CNetMessageReader& r) { uint8_t b; return r.ReadUInt8(b); }},
      // Little-endian bit patterns of a quiet NaN, +infinity and -infinity.
      {"NaN float", {0x00, 0x00, 0xC0, 0x7F}, [](CNetMessageReader& r) { float f = 1; return r.ReadFloat(f); }},
      {"infinite float", {0x00, 0x00, 0x80, 0x7F}, [](CNetMessageReader& r) { float f = 1; return r.ReadFloat(f); }},
      {"negative infinite float", {0x00, 0x00, 0x80, 0xFF},
       [](CNetMessageReader& r) { float f = 1; return r.ReadFloat(f); }},
  };
  for (const Case& c : cases) {
    // A new reader for every case, since one failure spoils a reader for good.
    CNetMessageReader reader(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(c.read(reader)) << c.name;
    EXPECT_FALSE(reader.IsValid()) << c.name;
  }
}

TEST(NetMessageTest, UnreadBytesLeaveTheMessageIncomplete) {
  const uint8_t bytes[] = {1, 0, 0, 0, 9};
  CNetMessageReader reader(bytes, sizeof(bytes));
  int32_t value = 0;
  EXPECT_TRUE(reader.ReadInt32(value));
  EXPECT_TRUE(reader.IsValid());
  EXPECT_FALSE(reader.IsComplete());
  // Leftover bytes do not make the message invalid, but a receiver that does not want them has to
  // skip them before it counts as complete.
  reader.SkipAll();
  EXPECT_TRUE(reader.IsComplete());
}

TEST(NetMessageTest, AWriteBeyondTheLimitKeepsNothingOfItAndSpoilsTheMessage) {
  CNetMessageWriter writer(6);
  EXPECT_TRUE(writer.WriteInt32(1));
  // This would end at byte 8 of 6. The single byte tried next would have fitted, ending at 5.
  EXPECT_FALSE(writer.WriteInt32(2));
  EXPECT_EQ(writer.GetSize(), 4u);
  // Even a field that would fit is refused once the message is spoilt.
  EXPECT_FALSE(writer.WriteUInt8(3));
  EXPECT_FALSE(writer.IsValid());

  CNetMessageWriter text(5);
  // Needs 2 + 4 bytes with room for 5. The size of 0 shows that the length prefix is not left
  // behind without its text.
  EXPECT_FALSE(text.WriteText("four"));
  EXPECT_EQ(text.GetSize(), 0u);

  CNetMessageWriter full;
  const std::vector<uint8_t> payload(net::kMaxMessageSize, 0x55);
  // A payload of exactly the default limit is accepted; one more byte is not, until Clear lifts
  // the spoilt state.
  EXPECT_TRUE(full.WriteBytes(payload.data(), payload.size()));
  EXPECT_FALSE(full.WriteUInt8(0));
  full.Clear();
  EXPECT_TRUE(full.IsValid());
  EXPECT_TRUE(full.WriteUInt8(0));
}

}  // namespace
}  // namespace engine_test
