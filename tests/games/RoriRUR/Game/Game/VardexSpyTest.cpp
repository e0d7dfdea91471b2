/*
 * Checks the telemetry events byte by byte and the switch that stands between the game and its
 * collector. The event tests write an event into a byte writer, then compare the bytes with fixed
 * values or read them back through a byte reader. The fixture tests install a recording collector
 * in the global slot, and the developer options decide whether a caller gets it. Those tests share
 * global engine state, which is reset before and after each one.
 */
#include "games/RoriRUR/Game/Game/VardexSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/core/process_binding.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"

namespace {

std::vector<uint8_t> BytesOf(const VardexSpy::IEvent& event) {
  VardexSpy::CByteWriter writer;
  event.Write(writer);
  return writer.Take();
}

TEST(VardexSpyEventTest, TypeNamesComeFromTheTableAndOthersAreEmpty) {
  // The types -1 and 14 lie just outside the named range 0 to 13, so both ends of the lookup are
  // covered.
  const std::vector<std::pair<int, std::string>> cases = {
      {-1, ""}, {0, "SEventSession"}, {2, "SEventPerformanceEx"}, {5, "SEventDeath"},
      {9, "SEventAutomation"}, {13, "SEventCustom"}, {14, ""}};
  for (const auto& [type, name] : cases) EXPECT_EQ(VardexSpy::GetEventTypeName(type), name) << type;
}

TEST(VardexSpyEventTest, LoadEventBytesAreLittleEndianInFieldOrder) {
  VardexSpy::SEventLoad load;
  load.time = 1.5f;
  load.levelTime = 2.0f;
  load.levelName = "map";
  load.loadTime = 0.25f;
  // Floats appear as their IEEE bits, low byte first: 1.5f is 0x3FC00000, hence 0, 0, 0xC0, 0x3F.
  // Text is a four-byte length followed by its bytes, with no terminator.
  const std::vector<uint8_t> expected = {
      0x07, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0xC0, 0x3F,  0, 0, 0, 0x40,  // type, reserved, time, levelTime
      0x03, 0, 0, 0,  'm', 'a', 'p',                                    // levelName
      0, 0, 0x80, 0x3E};                                                // loadTime
  EXPECT_EQ(BytesOf(load), expected);
}

// Each event with every field off its default: read back, it writes the same
// bytes, so no field is lost or moved.
TEST(VardexSpyEventTest, EveryEventReadsBackWhatItWrote) {
  // make(true) gives the event to write and make(false) an untouched one of the same type to read
  // into; size is the whole record in bytes.
  struct Case {
    std::function<std::unique_ptr<VardexSpy::SEventBase>(bool filled)> make;
    size_t size;
  };
  auto fillBase = [](VardexSpy::SEventBase& e) { e.time = 3.25f, e.levelTime = 7.5f; };
  auto fillPerformance = [](VardexSpy::SPerformanceCommon& p) {
    // These fields account for the 100 bytes of the plain performance record: 16 of header, 12
    // each for position and direction, 8 for fps and quality, 44 for the eleven stats and 8 for
    // the two engine floats. The extended event adds two four-byte fields, which makes 108.
    p.position = {1, 2, 3}, p.direction = {0, 0, 1}, p.fps = 59.5f, p.quality = 0.75f;
    for (int i = 0; i < 11; ++i) p.stat[i] = 100 + i;
    p.engineFloat1 = 4.5f, p.engineFloat2 = -8.0f;
  };
  const std::vector<Case> cases = {
      {[&](bool f) {
         auto e = std::make_unique<VardexSpy::SEventPerformance>();
         if (f) fillBase(*e), fillPerformance(*e);
         return e;
       },
       100},
      {[&](bool f) {
         auto e = std::make_unique<VardexSpy::SEventPerformanceEx>();
         if (f) fillBase(*e), fillPerformance(*e), e->minFps = 12.0f, e->maxStat = 77;
         return e;
       },
       108},
      {[&](bool f) {
         auto e = std::make_unique<VardexSpy::SEventStatistics>();
         if (f) fillBase(*e), e->value = -42;
         return e;
       },
       20},
      {[&](bool f) {
         auto e = std::make_unique<VardexSpy::SEventDeath>();
         if (f) fillBase(*e), e->name = "Pawn_07", e->position = {-1, 0.5f, 9};
         return e;
       },
       16 + 4 + 7 + 12},
  };
  for (const Case& c : cases) {
    const auto written = c.make(true);
    const std::vector<uint8_t> bytes = BytesOf(*written);
    EXPECT_EQ(bytes.size(), c.size) << written->name;
    // The target starts at its defaults, so a field that Read skipped would keep its default and
    // show up as a difference when the bytes are compared.
    auto read = c.make(false);
    VardexSpy::CByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(read->Read(reader)) << written->name;
    // Leftover bytes would mean that Read takes in less than Write puts out.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(BytesOf(*read), bytes) << written->name;
    EXPECT_EQ(read->SEventBase::name, written->SEventBase::name);
  }
}

TEST(VardexSpyEventTest, ExtendedPerformanceKeepsMinimumAfterRateAndMaximumAfterFirstStat) {
  VardexSpy::SEventPerformanceEx event;
  event.fps = 30.0f;
  event.minFps = 12.0f;
  event.stat[0] = 5;
  event.maxStat = 77;
  event.stat[1] = 6;
  const std::vector<uint8_t> bytes = BytesOf(event);
  // Skips the 16-byte header, position and direction (16 + 12 + 12 = 40), so the first float read
  // is fps. Quality is never set here and is expected at its default of 1.0.
  VardexSpy::CByteReader reader(bytes.data() + 40, bytes.size() - 40);
  float fps = 0, minFps = 0, quality = 0;
  int32_t stat0 = 0, maxStat = 0, stat1 = 0;
  ASSERT_TRUE(reader.ReadFloat(fps) && reader.ReadFloat(minFps) && reader.ReadFloat(quality) &&
              reader.ReadInt(stat0) && reader.ReadInt(maxStat) && reader.ReadInt(stat1));
  EXPECT_EQ(std::vector<float>({fps, minFps, quality}), std::vector<float>({30.0f, 12.0f, 1.0f}));
  EXPECT_EQ(std::vector<int32_t>({stat0, maxStat, stat1}), std::vector<int32_t>({5, 77, 6}));
}

TEST(VardexSpyEventTest, ShortOrOversizedRecordsFailTheirRead) {
  VardexSpy::SEventDeath death;
  death.name = "Rider";
  const std::vector<uint8_t> bytes = BytesOf(death);
  // Tries each proper prefix of the 37-byte record (16 + 4 + 5 + 12), so a cut inside the header,
  // the length, the name or the position must make Read return false.
  for (size_t length = 0; length < bytes.size(); ++length) {
    VardexSpy::SEventDeath read;
    VardexSpy::CByteReader reader(bytes.data(), length);
    EXPECT_FALSE(read.Read(reader)) << length;
  }
  std::vector<uint8_t> huge = bytes;
  // The name length sits right after the 16-byte header. Setting its two low bytes turns 5 into
  // 65535, which Read has to check against the bytes that remain.
  huge[16] = 0xFF, huge[17] = 0xFF;  // a name length far past the record
  VardexSpy::SEventDeath read;
  VardexSpy::CByteReader reader(huge.data(), huge.size());
  EXPECT_FALSE(read.Read(reader));
}

TEST(VardexSpyEventTest, OverlongTextIsCutAtACharacterStart) {
  VardexSpy::SEventLoad load;
  // The two-byte character starts on the last byte allowed, so its second byte would fall past the
  // limit. The cut has to move back and drop the whole character, leaving only the run of 'a'.
  load.levelName = std::string(VardexSpy::kMaxTextBytes - 1, 'a') + "\xC3\xA9" + "tail";
  const std::vector<uint8_t> bytes = BytesOf(load);
  VardexSpy::SEventLoad read;
  VardexSpy::CByteReader reader(bytes.data(), bytes.size());
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.levelName, std::string(VardexSpy::kMaxTextBytes - 1, 'a'));
}

// Puts the recording collector behind the global pointer for one test. The collector is a member
// of the fixture, so TearDown must clear that pointer before the fixture is destroyed.
class VardexSpyCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Taken after the reset, so that the pointer refers to the tools of the freshly reset engine.
    g_pTools = &engine::Tools();
    g_DeveloperOptions = DeveloperOptions{};
    VardexSpy::SetDataCollector(&collector);
  }
  void TearDown() override {
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    engine::ResetEngine();
    g_pTools = nullptr;
  }
  spy_test::RecordingCollector collector;
};

TEST_F(VardexSpyCollectorTest, NothingReachesTheCollectorUntilTheDeveloperSwitchesTelemetryOn) {
  EXPECT_EQ(VardexSpy::GetDataCollector(), nullptr);
  EXPECT_EQ(VardexSpy::GetCollectorFor(VardexSpy::kEventDeath), nullptr);
  g_DeveloperOptions.VardexSpyEnable = true;
  EXPECT_EQ(VardexSpy::GetCollectorFor(VardexSpy::kEventDeath), &collector);
  // A refusal concerns one event type: GetCollectorFor then returns null for it, while
  // GetDataCollector still returns the collector.
  collector.refused = {VardexSpy::kEventDeath};
  EXPECT_EQ(VardexSpy::GetCollectorFor(VardexSpy::kEventDeath), nullptr);
  EXPECT_EQ(VardexSpy::GetDataCollector(), &collector);
}

TEST_F(VardexSpyCollectorTest, DeveloperFileSwitchesTelemetryAndAddressesTheCollector) {
  const std::wstring text =
      L"!VardexSpyEnable(i)\n!VardexSpyHost(s)\n!VardexSpyPort(i)\n"
      L"VardexSpyHost(\"collector.local\")\nVardexSpyPort(4711)\nVardexSpyEnable(1)\n";
  // The tree owns the parsed keywords and has to outlive the loop that walks them through
  // ScriptRef.
  std::unique_ptr<CWVPARSE_KEYWORD> tree(ParseScriptBuffer(text.c_str(), text.size(), "spy_test"));
  ASSERT_NE(tree, nullptr);
  Game game;
  for (ScriptRef keyword(tree.get()); keyword; keyword = keyword.Next()) EXPECT_TRUE(game.ReadDebugConfig(keyword));
  EXPECT_TRUE(g_DeveloperOptions.VardexSpyEnable);
  EXPECT_EQ(collector.host, "collector.local");
  EXPECT_EQ(collector.port, 4711);
}

TEST_F(VardexSpyCollectorTest, StampTakesBothClocksAndNeverCarriesAnId) {
  engine::Tools().SetTime(12.5);
  VardexSpy::SEventDeath death;
  // Starts nonzero so that the check for 0 proves Stamp clears the field.
  death.reserved = 0x1234;
  IGSObject pawn;
  death.Stamp(&pawn);
  EXPECT_EQ(death.reserved, 0);
  EXPECT_FLOAT_EQ(death.time, 12.5f);
  EXPECT_FLOAT_EQ(death.levelTime, 12.5f);
  // Without an object there is no level clock to read, so levelTime must drop to 0 and not keep
  // the 12.5 of the stamp before.
  death.Stamp(nullptr);
  EXPECT_FLOAT_EQ(death.levelTime, 0.0f);
}

}  // namespace
