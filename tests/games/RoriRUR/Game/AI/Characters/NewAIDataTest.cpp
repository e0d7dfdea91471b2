// The AI data records: their pools, their start values, what their save
// carries and what it leaves, and the human record's trace cache.
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/save/save_chunks.h"

namespace rorirur_test {
namespace {

// Hands a record back through Destroy() instead of delete, so the pool counts fall as soon as a
// handle goes out of scope, also when a failed ASSERT leaves a test early. It takes the base
// pointer and serves handles of NewAIHumanData too. unique_ptr never calls its deleter on null, so
// the check matters only for a direct call.
struct RecordDeleter {
  void operator()(NewAIData* record) const {
    if (record) record->Destroy();
  }
};
using Record = std::unique_ptr<NewAIData, RecordDeleter>;

// A written record read back through real chunk bytes.
template <typename Data>
void RoundTrip(const Data& from, Data& to) {
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  from.Write(root.get());
  // The bytes are copied only after Write has finished, and the copy is as long as the root says
  // it is. The vector is declared before the reading chunk, so it outlives that chunk.
  std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root.get()),
                             engine::savechunks::GetRootBytes(root.get()) + root->GetSize());
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  to.Read(in.get());
  EXPECT_FALSE(in->Failed());
  // A trailing field that Write puts out and Read forgets would spoil no value the tests compare.
  // Only the bytes left over here would show it.
  EXPECT_EQ(in->DataRemaining(), 0) << "the reader stops exactly where the writer did";
}

TEST(NewAIDataPoolTest, TheFiftyFirstRecordOpensASecondBlockAndReturningEveryRecordFreesThem) {
  // The pools are shared by the whole test program, so the block counts below hold only if no
  // earlier test left a record out.
  ASSERT_EQ(NewAIData::PoolUsedCount(), 0u);
  std::vector<Record> records;
  for (int i = 0; i < 50; ++i) records.emplace_back(NewAIData::Create());
  EXPECT_EQ(NewAIData::PoolBlockCount(), 1u);
  records.emplace_back(NewAIData::Create());
  EXPECT_EQ(NewAIData::PoolBlockCount(), 2u);
  EXPECT_EQ(NewAIData::PoolUsedCount(), 51u);
  // A human record is bigger: it never takes a slot cut for the bare one.
  Record human(NewAIHumanData::Create());
  // The block count covers the human pool as well: two blocks for the 51 bare records and one for
  // the human record make three.
  EXPECT_EQ(NewAIData::PoolBlockCount(), 3u);
  human.reset();
  EXPECT_EQ(NewAIData::PoolBlockCount(), 2u) << "the human pool's last record took its block with it";
  // The 50 records left would fit in one block again, yet the count stays at two: a block is not
  // given back when it merely could be spared.
  records.pop_back();
  EXPECT_EQ(NewAIData::PoolBlockCount(), 2u) << "blocks stay while any record is out";
  records.clear();
  EXPECT_EQ(NewAIData::PoolBlockCount(), 0u);
  EXPECT_EQ(NewAIData::PoolUsedCount(), 0u);
}

TEST(NewAIDataTest, ResetGivesTheSetUpValues) {
  Record record(NewAIData::Create());
  // Three fields are spoiled first, so the checks show that Reset writes them itself and does not
  // lean on what Create left: the time must go from 5 back to -100, and the emptied list must have
  // its 28 entries again.
  record->ControllerTime = 5.0f;
  record->BodyPartStates.clear();
  record->ChaseEnabled = false;
  record->Reset();
  EXPECT_STREQ(record->TrackBoneName.c_str(), "Spine");
  EXPECT_STREQ(record->RightClavicleName.c_str(), "rclavicle");
  EXPECT_STREQ(record->LeftClavicleName.c_str(), "lclavicle");
  const float limits[6] = {30, 55, 70, 90, 82, 50};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(record->MovementModeLimits[i], limits[i]) << i;
  EXPECT_EQ(record->BodyPartStates.size(), 28u);
  EXPECT_EQ(record->ControllerTime, -100.0f);
  EXPECT_FALSE(record->ControllerFlags[0]);
  EXPECT_TRUE(record->ControllerFlags[1]);
  EXPECT_EQ(record->LastAnimEvent, 129);
  EXPECT_EQ(record->EventNoiseRange[24], -1.0f);
  EXPECT_EQ(record->ChaseDistances[0], 1000.0f);
  EXPECT_EQ(record->ChaseDistances[1], 2000.0f);
  EXPECT_EQ(record->ChaseDistances[2], 250.0f);
  EXPECT_TRUE(record->ChaseEnabled);
  EXPECT_TRUE(record->ControllerFlagD);
  EXPECT_EQ(record->ControllerRecords[1].values[2], -1);
}

TEST(NewAIDataTest, ResetTransientClearsOnlyTheTransientFields) {
  Record record(NewAIData::Create());
  record->Reset();
  // The address of the local handle serves as a non-null pointer that is no object. ResetTransient
  // may therefore only overwrite these fields; releasing or calling through one of them would run
  // on the handle's own memory.
  auto* marker = reinterpret_cast<IGSObject*>(&record);  // compared, never followed
  record->ControllerObject = marker;
  record->LastContact.other = marker;
  record->LastContact.time = 7.0f;
  record->ChaseRoute = marker;
  record->ChaseTarget = marker;
  record->ResetTransient();
  EXPECT_EQ(record->ControllerObject, nullptr);
  EXPECT_EQ(record->LastContact.other, nullptr);
  EXPECT_EQ(record->LastContact.time, -100.0f);
  EXPECT_EQ(record->ChaseRoute, nullptr);
  // The chase's route is dropped but its target is not, so a caller that wants a record without a
  // target must clear that field itself.
  EXPECT_EQ(record->ChaseTarget, marker);
}

TEST(NewAIDataTest, TheSaveCarriesTheSavedFieldsAndLeavesTheOthers) {
  Record written(NewAIData::Create());
  written->Reset();
  for (int i = 0; i < NewAIData::kStateFlags; ++i) written->StateFlags[i] = (i % 3) == 0;
  // Flags 0, 3, 6 and so on are set by the loop, and 5 breaks that pattern. Without it, flags read
  // back three places off would look almost the same as the right ones.
  written->StateFlags[5] = true;
  written->FightNodeState = 4;
  written->ControllerPositions[1] = vec3(1, 2, 3);
  // Index 27 is the last of the 28 body parts, and index 24 below is the last of the 25 event
  // times, so a loop that stops one short on either side loses a checked value.
  written->BodyPartStates[27] = 2;
  written->NextEventTime[24] = 9.5f;
  written->ChaseNodeName = "FordRoad";
  written->ChaseDistances[2] = 333.0f;
  written->WeaponHolstering = true;
  written->ControllerRecords[1].values[0] = 11;
  written->ControllerRecords[1].position = vec3(4, 5, 6);
  // Not saved: these start again from their set-up values after a load.
  written->UnarmedMeleeReach = 42.0f;
  written->ControllerFlagB = true;
  written->EventNoiseRange[3] = 8.0f;

  Record read(NewAIData::Create());
  read->Reset();
  RoundTrip(*written, *read);
  for (int i = 0; i < NewAIData::kStateFlags; ++i) EXPECT_EQ(read->StateFlags[i], written->StateFlags[i]) << i;
  EXPECT_EQ(read->FightNodeState, 4);
  EXPECT_EQ(read->ControllerPositions[1].z, 3.0f);
  ASSERT_EQ(read->BodyPartStates.size(), 28u);
  EXPECT_EQ(read->BodyPartStates[27], 2);
  EXPECT_EQ(read->NextEventTime[24], 9.5f);
  EXPECT_STREQ(read->ChaseNodeName.c_str(), "FordRoad");
  EXPECT_EQ(read->ChaseDistances[2], 333.0f);
  EXPECT_TRUE(read->WeaponHolstering);
  EXPECT_EQ(read->ControllerRecords[1].values[0], 11);
  EXPECT_EQ(read->ControllerRecords[1].position.y, 5.0f);
  // The 100 comes from read->Reset() before the load, not from the save: Read must neither bring
  // the 42 across nor touch the field.
  EXPECT_EQ(read->UnarmedMeleeReach, 100.0f);
  EXPECT_FALSE(read->ControllerFlagB);
  EXPECT_EQ(read->EventNoiseRange[3], -1.0f);
}

// Passes writes through, but writes the sound events' count as an older
// save did, with only that many event times after it.
class FewerEventsChunk {
 public:
  FewerEventsChunk(ISGChunk* target, int events) : target_(target), events_(events) {}
  // Runs the record's own Write against a local chunk class that forwards to the target. Being
  // local to this method, Proxy may reach the private counters. CreateChunk hands out the target's
  // own child chunk, so the count and the times are changed only if the record writes them
  // directly into the chunk it was given.
  void Write(const NewAIData& record) {
    // The record writes the count once, right before the 25 times.
    struct Proxy final : ISGChunk {
      FewerEventsChunk* self;
      explicit Proxy(FewerEventsChunk* s) : self(s) {}
      int GetID() const override { return self->target_->GetID(); }
      bool Failed() const override { return self->target_->Failed(); }
      ISGChunk* CreateChunk(int id) override { return self->target_->CreateChunk(id); }
      void WriteBool(bool v) override { self->target_->WriteBool(v); }
      void WriteByte(uint8_t v) override { self->target_->WriteByte(v); }
      void WriteInt(int32_t v) override {
        // The count is recognised by its value alone: the first int equal to kSoundEvents is taken
        // for it, so no int written earlier may be 25. With 20 events, skip_ becomes 5, keep_
        // becomes 20 and 20 is written. As skip_ is then no longer negative, a later 25 passes
        // unchanged.
        if (v == NewAIData::kSoundEvents && self->skip_ < 0) {
          self->skip_ = NewAIData::kSoundEvents - self->events_;
          self->keep_ = self->events_;
          v = self->events_;
        }
        self->target_->WriteInt(v);
      }
      void WriteInt64(int64_t v) override { self->target_->WriteInt64(v); }
      void WriteFloat(float v) override {
        // keep_ has to be tested first, since both counters are above zero after the count. For 20
        // events the first 20 floats pass, the next 5 are dropped and later ones pass again.
        // Floats before the count pass too, as keep_ is 0 and skip_ is -1.
        if (self->keep_ > 0) {
          --self->keep_;
        } else if (self->skip_ > 0) {
          --self->skip_;
          return;
        }
        self->target_->WriteFloat(v);
      }
      void WriteVec3(const vec3& v) override { self->target_->WriteVec3(v); }
      void WriteString(const char* t) override { self->target_->WriteString(t); }
      void WriteObjectRef(const IGSObject* o) override { self->target_->WriteObjectRef(o); }
      void SetWriteEnabled(bool e) override { self->target_->SetWriteEnabled(e); }
      int GetSize() const override { return self->target_->GetSize(); }
      // The reading half is not forwarded. A Write that came to read through the proxy would get
      // zeros and nulls, not the target's data.
      ISGChunk* OpenChunk() override { return nullptr; }
      bool ReadBool() override { return false; }
      uint8_t ReadByte() override { return 0; }
      int32_t ReadInt() override { return 0; }
      int64_t ReadInt64() override { return 0; }
      float ReadFloat() override { return 0; }
      vec3 ReadVec3() override { return {}; }
      std::string ReadString() override { return {}; }
      IGSObject* ReadObjectRef() override { return nullptr; }
      int ReadCount(ESGValue) override { return 0; }
      int DataRemaining() const override { return 0; }
      void SkipToEnd() override {}
    } proxy(this);
    record.Write(&proxy);
  }

 private:
  ISGChunk* target_;
  int events_;
  int skip_ = -1;
  int keep_ = 0;
};

TEST(NewAIDataTest, AnOlderSaveWithFewerSoundEventsLeavesTheRestAtZero) {
  Record written(NewAIData::Create());
  written->Reset();
  for (int i = 0; i < NewAIData::kSoundEvents; ++i) written->NextEventTime[i] = 1.0f + static_cast<float>(i);
  written->WeaponHolstering = true;
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  FewerEventsChunk(root.get(), 20).Write(*written);
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());

  Record read(NewAIData::Create());
  read->Reset();
  // Reset is not enough here: with 77 in each slot, the zeros found at 20 to 24 can only have been
  // written by Read.
  for (float& time : read->NextEventTime) time = 77.0f;
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(root->GetSize(), bytes));
  read->Read(in.get());
  EXPECT_FALSE(in->Failed());
  EXPECT_EQ(read->NextEventTime[19], 20.0f);
  for (int i = 20; i < NewAIData::kSoundEvents; ++i) EXPECT_EQ(read->NextEventTime[i], 0.0f) << i;
  EXPECT_TRUE(read->WeaponHolstering) << "what follows the events is read from its own place";
}

class TraceCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TraceCacheEntry::PoolUsedCount(), 0u); }
  // The test's own records are gone by the time this runs. No test returns an entry by hand, so a
  // count of zero shows that a destroyed record gives its cached entries back.
  void TearDown() override { EXPECT_EQ(TraceCacheEntry::PoolUsedCount(), 0u); }
  static TraceCacheEntry* Add(NewAIHumanData& data, float time, const vec3& from = {}, const vec3& to = {}) {
    TraceCacheEntry* entry = data.AddTrace();
    entry->time = time;
    entry->from = from;
    entry->to = to;
    return entry;
  }
};

TEST_F(TraceCacheTest, AnEntryExactlyOneSecondOldIsUsedAndAnOlderOneIsDropped) {
  std::unique_ptr<NewAIHumanData, RecordDeleter> data(NewAIHumanData::Create());
  data->ResetHuman();
  // Seen from time 10, this entry is 1.01 seconds old and the next one exactly 1. The look-up must
  // drop the first and keep the second.
  TraceCacheEntry* stale = Add(*data, 8.99f, vec3(500, 0, 0));
  TraceCacheEntry* second = Add(*data, 9.0f);
  ASSERT_NE(stale, second);
  EXPECT_EQ(data->FindTrace(vec3(9, 0, 0), vec3(0, 0, 9), 10.0f), second) << "within 10 units at both ends";
  EXPECT_EQ(data->TraceCache.size(), 1u) << "the older entry went on the way";
  EXPECT_EQ(TraceCacheEntry::PoolUsedCount(), 1u);
  EXPECT_EQ(data->FindTrace(vec3(10, 0, 0), vec3(), 10.0f), nullptr) << "10 units away is another trace";
}

TEST_F(TraceCacheTest, TheHumanRecordCarriesItsCacheAndTableThroughTheSave) {
  std::unique_ptr<NewAIHumanData, RecordDeleter> written(NewAIHumanData::Create());
  written->ResetHuman();
  Add(*written, 3.0f, vec3(1, 2, 3), vec3(4, 5, 6))->blocked = true;
  Add(*written, 4.0f);
  written->ShootingLineTable[69] = true;
  written->StairsRamp = 12.5f;
  written->StateFlags[7] = true;

  std::unique_ptr<NewAIHumanData, RecordDeleter> read(NewAIHumanData::Create());
  read->ResetHuman();
  Add(*read, 1.0f);
  RoundTrip(*written, *read);
  ASSERT_EQ(read->TraceCache.size(), 2u) << "the reader's own entries went back to the pool first";
  // Two entries belong to the written record and two to the read one. If Read had only forgotten
  // its own entry from time 1, the pool would count five.
  EXPECT_EQ(TraceCacheEntry::PoolUsedCount(), 4u);
  EXPECT_TRUE(read->TraceCache[0]->blocked);
  EXPECT_EQ(read->TraceCache[0]->to.z, 6.0f);
  EXPECT_EQ(read->TraceCache[1]->time, 4.0f);
  EXPECT_TRUE(read->ShootingLineTable[69]);
  EXPECT_EQ(read->StairsRamp, 12.5f);
  EXPECT_TRUE(read->StateFlags[7]);
  EXPECT_STREQ(read->RightHolderName.c_str(), "DHolderR");
  EXPECT_EQ(read->AimAngles[19], 50.0f);
}

}  // namespace
}  // namespace rorirur_test
