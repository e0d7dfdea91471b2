/*
 * Checks how a server list entry is filled from a raw query record, when its server can be joined,
 * and how the level checksum is formed and kept. The fixture mounts a small level on disk, with a
 * track file that names one prop file, so that the join and checksum tests work on real files. The
 * checksum is remembered outside the NetServerInfo objects, so tests that change a file or the
 * mounted directory must have it forgotten first.
 */
#include "games/RoriRUR/Game/Network/NetServerInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/ScriptCache.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/file_checksum.h"
#include "tests/support/TestDataDir.h"

namespace {

// Copies in the host's byte order; the offset needs no alignment, but four bytes must remain in
// the record after it.
void PutWord(server_info::QueryRecord& record, size_t offset, int32_t value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

class NetServerInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Each test mounts a new directory under the same level path, so a checksum or script kept
    // from the test before would answer for files that are gone.
    server_info::ForgetLevelChecksum();
    ClearScriptCache();
    dir = test_support::MountTestDataDir("srvinfo", "data", 0);
    const auto maps = dir / "data" / "Data" / "Maps" / "Pit";
    std::filesystem::create_directories(maps);
    std::ofstream(maps / "Pit.exp") << "module(\"KelvoModuleNet\")\n";
    // The group names its file without a directory; it is looked for beside the level, as the
    // checksum test shows.
    std::ofstream(maps / "Pit.trk") << "!Group(s)\n!Objects(s)\nGroup(\"simple\") {\n  Objects(\"pit_props.scr\")\n}\n";
    std::ofstream(maps / "pit_props.scr") << "// props\n";
  }
  void TearDown() override {
    server_info::ForgetLevelChecksum();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir);
  }
  std::filesystem::path dir;
};

TEST_F(NetServerInfoTest, AQueryRecordIsReadAtItsOffsetsAndTheNameWithinItsField) {
  server_info::QueryRecord record{};
  // The name fills all 96 bytes with no terminator and is followed at once by other letters, so a
  // reader that looked for a zero would run on into the Z's.
  std::memset(record.data() + server_info::kNameOffset, 'N', server_info::kNameEnd - server_info::kNameOffset);
  std::memset(record.data() + server_info::kNameEnd, 'Z', 8);
  // The ping is stored as a float and loses its fraction: 41.7 is reported as 41.
  const float ping = 41.7f;
  std::memcpy(record.data() + 172, &ping, sizeof ping);
  PutWord(record, 180, 10001);
  record[184] = 3;
  record[185] = 8;
  PutWord(record, 188, -1);
  PutWord(record, 192, 2);
  PutWord(record, 200, 0x1234);
  PutWord(record, 204, 2);
  // Two words make one 64-bit value, the low one first: 5 and 1 give 4294967301.
  PutWord(record, 224, 5);
  PutWord(record, 228, 1);
  NetServerInfo info;
  info.FromQueryRecord(record);
  EXPECT_EQ(info.GetName(), std::string(96, 'N')) << "nothing past the field";
  EXPECT_EQ(info.GetPing(), 41);
  EXPECT_EQ(info.GetVersion(), 10001);
  EXPECT_EQ(info.GetPlayers(), 3);
  EXPECT_EQ(info.GetSlots(), 8);
  EXPECT_EQ(info.GetLevelRaceNumber(), 2);
  EXPECT_EQ(info.GetLevelChecksum(), 0x1234);
  EXPECT_EQ(info.GetGameType(), 2) << "the announced network game type";
  EXPECT_EQ(info.GetQueryValue(), (int64_t{1} << 32) | 5);
  EXPECT_FALSE(info.IsPasswordProtected());

  // Every type stays itself (the free race is not read as the arena, nor the
  // flag race as a simple race); what no type is becomes 8.
  const struct {
    int32_t announced;
    int32_t type;
  } types[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 8}, {-1, 8}, {9, 8}};
  for (const auto& c : types) {
    PutWord(record, 204, c.announced);
    info.FromQueryRecord(record);
    EXPECT_EQ(info.GetGameType(), c.type) << c.announced;
  }
}

TEST_F(NetServerInfoTest, OnlyACompatibleRespondingServerWithRoomAndTheLevelCanBeJoined) {
  // Each row after the first spoils one condition only. With 8 slots, 2 players leave room and 8
  // do not.
  const struct {
    const char* what;
    int32_t version;
    int32_t players;
    bool responding;
    const char* level;
    bool canJoin;
  } cases[] = {
      {"all well", 10001, 2, true, "Data/Maps/Pit/Pit.exp", true},
      {"full", 10001, 8, true, "Data/Maps/Pit/Pit.exp", false},
      {"another version", 10000, 2, true, "Data/Maps/Pit/Pit.exp", false},
      {"silent", 10001, 2, false, "Data/Maps/Pit/Pit.exp", false},
      {"level missing", 10001, 2, true, "Data/Maps/Gone/Gone.exp", false},
  };
  for (const auto& c : cases) {
    NetServerInfo info;
    info.SetVersion(c.version);
    info.SetSlots(8);
    info.SetPlayers(c.players);
    info.SetResponding(c.responding);
    info.SetLevelPath(c.level);
    EXPECT_EQ(info.CanJoin(), c.canJoin) << c.what;
  }
  NetServerInfo silent;
  // The ping is set before the server falls silent, and -1 then hides the 30.
  silent.SetPing(30);
  silent.SetResponding(false);
  EXPECT_EQ(silent.GetPing(), -1);
}

TEST_F(NetServerInfoTest, TheLevelChecksumCoversTheLevelFilesAndIsKeptForTheSamePath) {
  const std::string level = "Data/Maps/Pit/Pit.exp";
  // The counter is not reset between tests, so only the difference between two readings counts.
  const uint64_t before = engine::FileChecksumReads();
  const int32_t sum = server_info::ComputeLevelChecksum(level);
  const uint64_t reads = engine::FileChecksumReads() - before;
  EXPECT_EQ(reads, 3u) << "the level, its track file and the file a group names; no script";
  EXPECT_EQ(sum, static_cast<int32_t>(engine::FileChecksum(level, 0, -1) +
                                      engine::FileChecksum("Data/Maps/Pit/Pit.trk", 0, -1) +
                                      engine::FileChecksum("Data/Maps/Pit/pit_props.scr", 0, -1)));
  // Read again here, because the direct FileChecksum calls above may have moved the counter.
  const uint64_t beforeAgain = engine::FileChecksumReads();
  EXPECT_EQ(server_info::ComputeLevelChecksum(level), sum);
  EXPECT_EQ(engine::FileChecksumReads(), beforeAgain) << "the same path reads no file again";

  NetServerInfo info;
  info.SetLevelPath(level);
  info.SetLevelChecksum(sum);
  EXPECT_TRUE(info.ChecksumMatches());
  // A changed prop file is another level.
  std::ofstream(dir / "data" / "Data" / "Maps" / "Pit" / "pit_props.scr") << "// other props\n";
  // Without this the unchanged path would still be answered with the old sum. The entry's own
  // state is dropped separately, and it matches again only after UpdateChecksum.
  server_info::ForgetLevelChecksum();
  info.InvalidateChecksum();
  EXPECT_FALSE(info.ChecksumMatches());
  info.UpdateChecksum();
  EXPECT_TRUE(info.ChecksumMatches());
}

TEST_F(NetServerInfoTest, Descriptions) {
  NetServerInfo info;
  server_info::Address address{};
  info.Set(address, "Yard", true, false, 20);
  // The text ends in a space, which is why two spaces stand before the level path in the longer
  // description below.
  EXPECT_EQ(info.Describe(), " Yard password ");
  info.SetLevelPath("Data/Maps/Pit/Pit.exp");
  info.SetGameType(4);
  info.SetPlayers(2);
  info.SetSlots(8);
  EXPECT_EQ(info.BuildDescription(), " Yard password  Data/Maps/Pit/Pit.exp [4] 2/8");
}

}  // namespace
