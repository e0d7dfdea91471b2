/*
 * Checks how the telemetry client gets its collector and what the client library keeps of the
 * events sent to it. The first test runs AcquireCollector against a scripted entry function and
 * needs no library. The others load the real library, take a second handle to it and look up its
 * exported functions by name, so that what goes in through the collector can be read back from the
 * library's own store. The store is reset before and after each of these tests.
 */
#include "race/Telemetry/TelemetryClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/core/process_binding.h"

namespace {

// The entry answers in turn from this script (null, or a collector).
std::vector<VardexSpy::IDataCollector*> g_entryAnswers;
size_t g_entryCalls = 0;

// Counts its calls and answers null past the end of the script, so one try too many shows up in
// the count.
VardexSpy::IDataCollector* ScriptedEntry() {
  const size_t call = g_entryCalls++;
  return call < g_entryAnswers.size() ? g_entryAnswers[call] : nullptr;
}

TEST(TelemetryClientTest, EntryIsAskedUpToThreeTimesWithAWaitAfterEachNull) {
  // This pointer is compared and not called through, so any distinct address will do.
  auto* collector = reinterpret_cast<VardexSpy::IDataCollector*>(&g_entryCalls);
  struct Case {
    std::vector<VardexSpy::IDataCollector*> answers;
    size_t calls;
    std::vector<int> waits;
    VardexSpy::IDataCollector* result;
  };
  // A null is followed by a wait of 500 ms, the last one included. The collector in fourth place
  // of the third script is not reached, so the result there is null.
  const std::vector<Case> cases = {
      {{collector}, 1, {}, collector},
      {{nullptr, nullptr, collector}, 3, {500, 500}, collector},
      {{nullptr, nullptr, nullptr, collector}, 3, {500, 500, 500}, nullptr},
  };
  for (const Case& c : cases) {
    g_entryAnswers = c.answers;
    g_entryCalls = 0;
    std::vector<int> waits;
    EXPECT_EQ(telemetry_client::AcquireCollector(&ScriptedEntry, [&](int ms) { waits.push_back(ms); }), c.result);
    EXPECT_EQ(g_entryCalls, c.calls);
    EXPECT_EQ(waits, c.waits);
  }
  EXPECT_EQ(telemetry_client::AcquireCollector(nullptr, {}), nullptr);
}

// The real client library beside this test program, read back through its
// own entries.
class TelemetryClientLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DeveloperOptions = DeveloperOptions{};
    ASSERT_TRUE(telemetry_client::LoadTelemetryClient([](int) { FAIL() << "the client answers at once"; }));
    // RTLD_NOLOAD yields a handle only when the library is already in the process, which proves
    // the load above. It also adds a reference, so this handle needs its own dlclose.
    handle = dlopen(telemetry_client::ClientLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    Entry(reset, "VardexSpyClient_Reset");
    reset();
  }
  // This also runs when SetUp failed half way, hence the null checks. The reset function lives in
  // the library and has to be called before the handles are given up.
  void TearDown() override {
    if (reset) reset();
    if (handle) dlclose(handle);
    telemetry_client::UnloadTelemetryClient();
    g_DeveloperOptions = DeveloperOptions{};
  }
  template <typename Fn>
  void Entry(Fn& fn, const char* name) {
    // dlsym knows nothing of types, so the pointer type a test declares has to match the exported
    // function exactly.
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    ASSERT_NE(fn, nullptr) << name;
  }

  void* handle = nullptr;
  void (*reset)() = nullptr;
};

TEST_F(TelemetryClientLibraryTest, LoadsOnlyFromTheProgramFolderUnderItsFixedName) {
  const std::string path = telemetry_client::ClientLibraryPath();
  EXPECT_EQ(path, engine::ProgramFolder() + "/VardexSpyClient_rd.so");
  EXPECT_TRUE(std::filesystem::path(path).is_absolute());
  EXPECT_TRUE(telemetry_client::IsTelemetryClientLoaded());
  EXPECT_NE(VardexSpy::GetLoadedCollector(), nullptr);
  // Loaded, but off until the developer file says otherwise.
  EXPECT_EQ(VardexSpy::GetDataCollector(), nullptr);
  // The fixture's handle still holds the library in memory, so TearDown can call reset after this.
  // Its own unload is then the second in a row.
  telemetry_client::UnloadTelemetryClient();
  EXPECT_EQ(VardexSpy::GetLoadedCollector(), nullptr);
  EXPECT_FALSE(telemetry_client::IsTelemetryClientLoaded());
}

TEST_F(TelemetryClientLibraryTest, SentEventsAreKeptInTheClientAsTheirBytes) {
  int (*count)() = nullptr;
  int (*get)(int, void*, int) = nullptr;
  int (*pending)() = nullptr;
  int (*flushes)() = nullptr;
  void (*setCategory)(int, int) = nullptr;
  int (*host)(char*, int) = nullptr;
  int (*port)() = nullptr;
  Entry(count, "VardexSpyClient_GetEventCount");
  Entry(get, "VardexSpyClient_GetEvent");
  Entry(pending, "VardexSpyClient_GetPendingCount");
  Entry(flushes, "VardexSpyClient_GetFlushCount");
  Entry(setCategory, "VardexSpyClient_SetCategoryEnabled");
  Entry(host, "VardexSpyClient_GetHost");
  Entry(port, "VardexSpyClient_GetPort");

  g_DeveloperOptions.VardexSpyEnable = true;
  VardexSpy::ConfigureHost("stats.example");
  VardexSpy::ConfigurePort(9000);
  char hostText[64] = {};
  EXPECT_EQ(host(hostText, sizeof hostText), 13);
  EXPECT_STREQ(hostText, "stats.example");
  // The text is 13 characters long, so a buffer of 13 has no room for the terminator and gets -1.
  EXPECT_EQ(host(hostText, 13), -1);
  EXPECT_EQ(port(), 9000);

  VardexSpy::SEventLoad load;
  load.levelName = "quarry_03";
  load.loadTime = 4.5f;
  VardexSpy::IDataCollector* collector = VardexSpy::GetCollectorFor(VardexSpy::kEventLoad);
  ASSERT_NE(collector, nullptr);
  collector->Submit(load);
  EXPECT_EQ(pending(), 1);
  // A flush brings the pending count to zero but leaves the event in the store, where it can still
  // be counted and read.
  collector->Flush();
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(flushes(), 1);
  ASSERT_EQ(count(), 1);

  std::vector<uint8_t> bytes(256);
  const int size = get(0, bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_GT(size, 0);
  EXPECT_EQ(get(0, bytes.data(), size - 1), -1);
  EXPECT_EQ(get(1, bytes.data(), static_cast<int>(bytes.size())), -1);
  VardexSpy::SEventLoad read;
  VardexSpy::CByteReader reader(bytes.data(), static_cast<size_t>(size));
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.levelName, "quarry_03");
  EXPECT_EQ(read.loadTime, 4.5f);

  setCategory(VardexSpy::kEventLoad, 0);
  EXPECT_EQ(VardexSpy::GetCollectorFor(VardexSpy::kEventLoad), nullptr);
  EXPECT_NE(VardexSpy::GetCollectorFor(VardexSpy::kEventDeath), nullptr);
}

TEST_F(TelemetryClientLibraryTest, StoreKeepsTheNewestEventsWhenFull) {
  int (*count)() = nullptr;
  int (*dropped)() = nullptr;
  int (*get)(int, void*, int) = nullptr;
  Entry(count, "VardexSpyClient_GetEventCount");
  Entry(dropped, "VardexSpyClient_GetDroppedCount");
  Entry(get, "VardexSpyClient_GetEvent");
  // The developer option is off here, so the loaded collector is used directly and not asked for
  // by event type.
  VardexSpy::IDataCollector* collector = VardexSpy::GetLoadedCollector();
  VardexSpy::SEventStatistics event;
  for (int i = 0; i < VardexSpy::kMaxStoredEvents + 3; ++i) {
    event.value = i;
    collector->Submit(event);
  }
  EXPECT_EQ(count(), VardexSpy::kMaxStoredEvents);
  EXPECT_EQ(dropped(), 3);
  uint8_t bytes[32];
  const int size = get(0, bytes, sizeof bytes);
  VardexSpy::SEventStatistics oldest;
  VardexSpy::CByteReader reader(bytes, static_cast<size_t>(size));
  ASSERT_TRUE(oldest.Read(reader));
  // Values 0, 1 and 2 were pushed out, so index 0 now holds 3.
  EXPECT_EQ(oldest.value, 3);
}

TEST_F(TelemetryClientLibraryTest, SessionIsKeptInTheProcessWithItsTextsBounded) {
  int (*count)() = nullptr;
  int (*get)(int32_t*, float*, float*, char*, int, char*, int) = nullptr;
  Entry(count, "VardexSpyClient_GetSessionCount");
  Entry(get, "VardexSpyClient_GetSession");
  char build[300];
  char map[300];
  int32_t counter = 0;
  float hostTime = 0.0f;
  float levelTime = 0.0f;
  // Zero means that no session is kept yet and 1 that one was read. The -1 further down means a
  // text buffer too small: the build text needs 11 bytes and gets 4.
  EXPECT_EQ(get(&counter, &hostTime, &levelTime, build, sizeof build, map, sizeof map), 0);

  const std::string longMap(400, 'm');
  VardexSpy::GetLoadedCollector()->SetSession(7, 1.5f, 0.25f, "1.0.0.1207", longMap.c_str());
  EXPECT_EQ(count(), 1);
  ASSERT_EQ(get(&counter, &hostTime, &levelTime, build, sizeof build, map, sizeof map), 1);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(hostTime, 1.5f);
  EXPECT_EQ(levelTime, 0.25f);
  EXPECT_STREQ(build, "1.0.0.1207");
  EXPECT_EQ(std::string(map), longMap.substr(0, VardexSpy::kMaxSessionTextBytes));
  EXPECT_EQ(get(&counter, &hostTime, &levelTime, build, 4, map, sizeof map), -1);
  reset();
  EXPECT_EQ(count(), 0);
}

}  // namespace
