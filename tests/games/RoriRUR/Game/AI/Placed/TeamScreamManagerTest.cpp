// The level's scream clocks: shared clocks of the paired types, the
// intervals, the saved times, and the one process-wide manager.
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Each test runs on a fresh level with one manager that SetUp makes there. The tests set scream
// times and then ask whether a type may scream at a given moment. A type reaches its clock through
// its group, so a scream of one type can hold back another, each under its own interval. The save
// tests pass a manager's state through a chunk held in memory into a second manager and compare
// the clocks.
class TeamScreamManagerTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    manager = Make<TeamScreamManager>("Screams");
  }
  // The manager's save, with its own part written by `writeOwn`, read back
  // into `into`.
  template <typename WriteOwn>
  static void RoundTrip(TeamScreamManager& from, TeamScreamManager& into, WriteOwn writeOwn) {
    FileChunk file(engine::savechunks::CreateGrowingRootChunk());
    // The qualified call writes the base part alone; the manager's own Save would add its real
    // chunk beside the one written below.
    from.GameObject::Save(&file);
    {
      // The inner scope closes this chunk before the root's size and bytes are taken.
      FileChunk own(SgCreateChunk(&file, TeamScreamManager::kSaveChunkId));
      writeOwn(*own.GetChunk());
    }
    ISGChunk* written = file.GetChunk();
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    into.Load(&read);
  }
  TeamScreamManager* manager = nullptr;
};

TEST_F(TeamScreamManagerTest, AtLevelStartEveryTypeMayScream) {
  for (int type = 0; type < TeamScreamManager::kTypeCount; ++type) {
    // Time 0 is the hard case: a clock that started at 0 would refuse type 23, which waits 30 s.
    EXPECT_TRUE(manager->CanScream(type, 0.0f)) << type;
    EXPECT_EQ(manager->GetClock(type), TeamScreamManager::kNeverScreamed);
  }
}

TEST_F(TeamScreamManagerTest, PairedTypesShareOneClockUnderTheirOwnIntervals) {
  struct Case {
    int screamed;
    float at;
    int asked;
    float when;
    bool allowed;
  };
  // Type 8 and 9 share 8's clock, 3 s each; 0 shares 11's but waits 0 s.
  const Case cases[] = {
      {8, 10.0f, 8, 12.9f, false}, {8, 10.0f, 9, 12.9f, false}, {8, 10.0f, 9, 13.0f, true},
      {9, 10.0f, 8, 12.0f, false}, {11, 10.0f, 0, 10.0f, true},  {11, 10.0f, 11, 12.5f, false},
      {0, 10.0f, 11, 12.5f, false}, {0, 10.0f, 12, 10.5f, true}, {23, 10.0f, 23, 39.5f, false},
      {23, 10.0f, 23, 40.0f, true}, {4, 10.0f, 3, 10.0f, true},  {4, 10.0f, 4, 14.0f, false},
  };
  for (const Case& c : cases) {
    // A new manager for each row, so that no clock carries over from the row before.
    TeamScreamManager* fresh = Make<TeamScreamManager>("Fresh");
    fresh->SetScreamTime(c.screamed, c.at);
    // An interval that has just run out allows the scream: 13.0 - 10.0 is the full 3 s for type 9,
    // while 12.9 is still refused.
    EXPECT_EQ(fresh->CanScream(c.asked, c.when), c.allowed)
        << "type " << c.asked << " at " << c.when << " after type " << c.screamed << " at " << c.at;
    engine::ObjectManager().DeleteObject(fresh);
  }
  // Type 0 therefore moves group 1's clock and leaves type 12, in group 2, free at 10.5.
  EXPECT_EQ(manager->GetGroup(0), 1) << "type 0 takes the first group that lists it";
  EXPECT_EQ(manager->GetGroup(12), 2);
  EXPECT_EQ(manager->GetGroup(5), -1);
}

TEST_F(TeamScreamManagerTest, ATypeZeroScreamMovesTheClockTypeElevenWaitsOn) {
  manager->SetScreamTime(11, 10.0f);
  ASSERT_TRUE(manager->CanScream(11, 13.0f));
  // Type 0 waits for nothing itself but sets the shared clock to 12: type 11 is refused at 13, 1 s
  // later, and allowed at 15.
  manager->SetScreamTime(0, 12.0f);
  EXPECT_FALSE(manager->CanScream(11, 13.0f));
  EXPECT_TRUE(manager->CanScream(11, 15.0f));
}

TEST_F(TeamScreamManagerTest, SavedTimesComeBackAndALongerListKeepsItsFirstTwentyFive) {
  for (int type = 0; type < TeamScreamManager::kTypeCount; ++type) manager->SetScreamTime(type, 100.0f + type);
  {
    FileChunk file(engine::savechunks::CreateGrowingRootChunk());
    manager->Save(&file);
    ISGChunk* written = file.GetChunk();
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    TeamScreamManager* loaded = Make<TeamScreamManager>("Loaded");
    loaded->Load(&read);
    // Compared with the source and not with 100 + type, since types 8 and 9 write one clock and
    // 9's 109 replaces 8's 108.
    for (int type : {1, 8, 11, 24}) EXPECT_EQ(loaded->GetClock(type), manager->GetClock(type)) << type;
  }
  TeamScreamManager* longer = Make<TeamScreamManager>("Longer");
  RoundTrip(*manager, *longer, [](ISGChunk& out) {
    // Times 200 to 226 go in; index 24 is the last one kept and the two after it are dropped.
    out.WriteInt(27);
    for (int i = 0; i < 27; ++i) out.WriteFloat(200.0f + i);
  });
  EXPECT_EQ(longer->GetClock(24), 224.0f);
  EXPECT_EQ(longer->GetClock(1), 201.0f);
  TeamScreamManager* damaged = Make<TeamScreamManager>("Damaged");
  RoundTrip(*manager, *damaged, [](ISGChunk& out) {
    out.WriteInt(1000);  // more times than the chunk holds
    out.WriteFloat(5.0f);
  });
  EXPECT_EQ(damaged->GetClock(0), TeamScreamManager::kNeverScreamed) << "a damaged count reads nothing";
}

TEST_F(TeamScreamManagerTest, TheProcessWidePointerFollowsTheNewestManagerAndClearsWithIt) {
  EXPECT_EQ(g_pTeamScreamManager, manager);
  // The fixture's own pointer is not cleared by this, so nothing may use it afterwards.
  engine::ObjectManager().DeleteObject(manager);
  EXPECT_EQ(g_pTeamScreamManager, nullptr);
}

TEST_F(TeamScreamManagerTest, TheDumpListsTheTypesRefusedNowWithTheTimeLeft) {
  std::string idle;
  manager->DescribeState(idle);
  EXPECT_EQ(idle, "refused=none");
  const float now = static_cast<float>(manager->GetTime());
  // Set 1 s back from the level's own time: of the 3 s interval 2 s remain, for type 9 as well
  // through the shared clock.
  manager->SetScreamTime(8, now - 1.0f);
  std::string after;
  manager->DescribeState(after);
  EXPECT_EQ(after, "refused=8:2.00s 9:2.00s");
}

}  // namespace
}  // namespace rorirur_test
