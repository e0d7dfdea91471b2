// The enemy and friend records: a sighting's miss grace period, the chunk
// each record is saved in, and an enemy record's debug text.
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

// A sighting at `now` after earlier traces: whether it opens a grace
// period, and until when. Hidden longer than the hide time opens one of
// deviation (capped at 2) times the miss time; a quick glance after
// another opens none and ends one that has run out.
TEST(EnemyInfoTest, ASightingAfterHidingLongEnoughOpensAGracePeriodScaledByTheShooter) {
  constexpr float kMissTime = 1.5f, kHideTime = 3.0f;
  struct Case {
    float prevTrace, lastTrace, missUntil, deviation, now, expectedMissUntil;
  } const cases[] = {
      {-100.0f, -100.0f, -100.0f, 1.0f, 10.0f, 11.5f},  // first sighting ever
      {6.0f, 9.5f, -100.0f, 3.0f, 10.0f, 13.0f},        // deviation 3 counts as 2
      {6.0f, 9.5f, -100.0f, 0.5f, 10.0f, 10.75f},
      {8.0f, 9.9f, -100.0f, 1.0f, 10.0f, -100.0f},       // within the hide time: none
      {8.0f, 9.9f, 9.0f, 1.0f, 10.0f, -100.0f},          // a run-out period ends
      {8.0f, 9.9f, 12.0f, 1.0f, 10.0f, 12.0f},           // a running one stays
      {7.0f, 9.9f, -100.0f, 1.0f, 10.0f, -100.0f},       // exactly the hide time: none
  };
  for (const Case& c : cases) {
    EnemyInfo record;
    record.m_fPrevTraceVisibilityTime = c.prevTrace;
    record.m_fLastTraceVisibilityTime = c.lastTrace;
    record.m_fMissUntilTime = c.missUntil;
    StoreEnemySighting(record, c.now, vec3(1, 2, 3), c.deviation, kMissTime, kHideTime);
    EXPECT_FLOAT_EQ(record.m_fMissUntilTime, c.expectedMissUntil) << c.prevTrace << " " << c.deviation;
    EXPECT_EQ(record.m_fPrevTraceVisibilityTime, c.lastTrace);
    EXPECT_EQ(record.m_fLastTraceVisibilityTime, c.now);
    EXPECT_EQ(record.m_fLastSeenTime, c.now);
    EXPECT_TRUE(record.m_bTraceVisible);
    EXPECT_EQ(record.m_vLastSeenPos.y, 2.0f);
  }
}

TEST(EnemyInfoTest, ARecordForNoPawnIsNoPlayerAndItsTextSaysSo) {
  EnemyInfo record(nullptr);
  EXPECT_FALSE(record.m_bIsPlayer);
  EXPECT_EQ(record.m_fPriority, 1.0f);
  EXPECT_EQ(record.m_fLastTraceTimeCheck, 0.0f);
  const std::string text = record.GetDebugText();
  EXPECT_EQ(text.rfind("m_Reference:<null>\nm_fPriority:1.0000\n", 0), 0u) << text;
  EXPECT_NE(text.find("m_bTraceVisible:false\n"), std::string::npos);
  EXPECT_NE(text.find("m_vLastKnownPos:[0.0000 0.0000 0.0000]\n"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  FriendInfo friendRecord(nullptr);
  EXPECT_FALSE(friendRecord.WasBodySpotted());
  friendRecord.m_fBodySpottedTime = 0.0f;
  EXPECT_TRUE(friendRecord.WasBodySpotted());
}

class EnemyInfoSaveTest : public rorirur_test::SaveTest {};

template <class Record>
std::vector<uint8_t> SavedImage(Record& record) {
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  {
    FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
    record.Save(&file);
  }
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  return std::vector<uint8_t>(bytes, bytes + root->GetSize());
}

template <class Record>
void LoadImage(Record& record, const std::vector<uint8_t>& image) {
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()), image.data()));
  FileChunk file(engine::savechunks::OpenChunk(in.get()));
  record.Load(&file);
}

TEST_F(EnemyInfoSaveTest, EachRecordComesBackFromItsOwnChunkAndReadsNoOther) {
  EnemyInfo saved;
  saved.m_fPriority = 12.5f;
  saved.m_fLastAngleCos = 0.75f;
  saved.m_bInNearRange = true;
  saved.m_fMissUntilTime = 14.0f;
  saved.m_vLastKnownPos = vec3(5, 6, 7);
  saved.m_fDamageFromThis = 33.0f;
  saved.m_bRecognized = true;
  saved.m_bForced = true;
  saved.m_fRecognitionStartTime = 3.0f;
  saved.m_fRecognitionStopTime = 4.0f;
  saved.m_bIsPlayer = true;
  EnemyInfo loaded;
  LoadImage(loaded, SavedImage(saved));
  EXPECT_EQ(loaded.m_fPriority, 12.5f);
  EXPECT_EQ(loaded.m_fLastAngleCos, 0.75f);
  EXPECT_TRUE(loaded.m_bInNearRange);
  EXPECT_EQ(loaded.m_fMissUntilTime, 14.0f);
  EXPECT_EQ(loaded.m_vLastKnownPos.z, 7.0f);
  EXPECT_EQ(loaded.m_fDamageFromThis, 33.0f);
  EXPECT_TRUE(loaded.m_bRecognized);
  EXPECT_TRUE(loaded.m_bForced);
  EXPECT_EQ(loaded.m_fRecognitionStartTime, 3.0f);
  EXPECT_EQ(loaded.m_fRecognitionStopTime, 4.0f);
  EXPECT_TRUE(loaded.m_bIsPlayer);

  FriendInfo friendSaved;
  friendSaved.m_fLastCheckTime = 8.0f;
  friendSaved.m_fBodySpottedTime = 9.0f;
  FriendInfo friendLoaded;
  LoadImage(friendLoaded, SavedImage(friendSaved));
  EXPECT_EQ(friendLoaded.m_fLastCheckTime, 8.0f);
  EXPECT_EQ(friendLoaded.m_fBodySpottedTime, 9.0f);

  // A friend's chunk is no enemy's: the enemy record keeps its defaults.
  EnemyInfo untouched;
  LoadImage(untouched, SavedImage(friendSaved));
  EXPECT_EQ(untouched.m_fPriority, 1.0f);
  EXPECT_FALSE(untouched.m_bRecognized);
  FriendInfo friendUntouched;
  LoadImage(friendUntouched, SavedImage(saved));
  EXPECT_EQ(friendUntouched.m_fBodySpottedTime, -100.0f);
}

}  // namespace
