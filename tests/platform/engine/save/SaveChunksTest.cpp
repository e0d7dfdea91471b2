#include "platform/engine/save/save_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/platform/engine/FrameTestClasses.h"
#include "tests/platform/engine/TestClasses.h"
#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"

namespace engine_test {
namespace {

using Chunk = std::unique_ptr<ISGChunk>;

class SaveChunksTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }

  // Root: int 7, chunk 101 { bool, byte, int64, float, vec3, string, ref, chunk 104 { int -3 } }, string "end".
  std::vector<uint8_t> WriteSample(IGSObject* object) {
    std::vector<uint8_t> buffer(1024);
    Chunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    root->WriteInt(7);
    {
      Chunk header(engine::Tools().SGCreateChunk(root.get(), 101));
      header->WriteBool(true);
      header->WriteByte(200);
      header->WriteInt64(-5000000000LL);
      header->WriteFloat(1.5f);
      header->WriteVec3(vec3(1.0f, -2.0f, 3.5f));
      header->WriteString("Dunes");
      header->WriteObjectRef(object);
      header->WriteObjectRef(nullptr);
      Chunk inner(header->CreateChunk(104));
      inner->WriteInt(-3);
    }
    root->WriteString("end");
    EXPECT_FALSE(root->Failed());
    buffer.resize(static_cast<size_t>(root->GetSize()));
    return buffer;
  }
};

TEST_F(SaveChunksTest, NestedChunksOfEveryTypeReadBackAsWritten) {
  IGSObject* object = engine::ObjectManager().CreateObject(&Recorder::s_RTTI, "r");
  const std::vector<uint8_t> bytes = WriteSample(object);
  Chunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  EXPECT_EQ(root->ReadInt(), 7);
  Chunk header(engine::Tools().SGOpenChunk(root.get()));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetID(), 101);
  EXPECT_TRUE(header->ReadBool());
  EXPECT_EQ(header->ReadByte(), 200);
  EXPECT_EQ(header->ReadInt64(), -5000000000LL);
  EXPECT_EQ(header->ReadFloat(), 1.5f);
  const vec3 v = header->ReadVec3();
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 3.5f);
  EXPECT_EQ(header->ReadString(), "Dunes");
  EXPECT_EQ(header->ReadObjectRef(), object);
  EXPECT_EQ(header->ReadObjectRef(), nullptr);
  Chunk inner(header->OpenChunk());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetID(), 104);
  EXPECT_EQ(inner->ReadInt(), -3);
  EXPECT_EQ(inner->DataRemaining(), 0);
  EXPECT_EQ(header->DataRemaining(), 0);
  EXPECT_FALSE(header->Failed());
  // The parent is past the whole sub-chunk, read or not.
  EXPECT_EQ(root->ReadString(), "end");
  EXPECT_EQ(root->DataRemaining(), 0);
  EXPECT_EQ(root->OpenChunk(), nullptr);
  EXPECT_FALSE(root->Failed());
  // Bytes are little-endian, field by field: tag then int 7.
  const uint8_t head[] = {static_cast<uint8_t>(ESGValue::Int), 7, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof(head)), 0);
}

TEST_F(SaveChunksTest, DamagedChunksFailCleanly) {
  const std::vector<uint8_t> good = WriteSample(nullptr);
  // Cut anywhere: nothing reads past the end, and the damage shows.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    Chunk root(engine::savechunks::OpenRootChunk(static_cast<int>(cut), good.data()));
    root->ReadInt();
    Chunk header(root->OpenChunk());
    if (header) {
      header->ReadBool();
      header->ReadString();
    }
    root->ReadString();
    EXPECT_TRUE(root->Failed() || (header && header->Failed())) << cut;
  }
  // A chunk length beyond the bytes left.
  std::vector<uint8_t> oversized = good;
  oversized[5 + 5] = 0xFF;  // high byte of chunk 101's length
  Chunk root(engine::savechunks::OpenRootChunk(static_cast<int>(oversized.size()), oversized.data()));
  EXPECT_EQ(root->ReadInt(), 7);
  EXPECT_EQ(root->OpenChunk(), nullptr);
  EXPECT_TRUE(root->Failed());
  EXPECT_EQ(root->ReadString(), "");
  // Counts larger than the bytes left, negative counts and wrong kinds.
  std::vector<uint8_t> buffer(64);
  Chunk writer(engine::savechunks::CreateRootChunk(buffer.data(), 64));
  writer->WriteInt(4);
  writer->WriteInt(1);
  writer->WriteInt(2);
  writer->WriteInt(-1);
  const int size = writer->GetSize();
  Chunk counts(engine::savechunks::OpenRootChunk(size, buffer.data()));
  EXPECT_EQ(counts->ReadCount(ESGValue::Int), 0);  // 4 ints announced, 3 follow
  EXPECT_TRUE(counts->Failed());
  Chunk negative(engine::savechunks::OpenRootChunk(size - 15, buffer.data() + 15));
  EXPECT_EQ(negative->ReadCount(ESGValue::Int), 0);
  EXPECT_TRUE(negative->Failed());
  Chunk kind(engine::savechunks::OpenRootChunk(size, buffer.data()));
  EXPECT_EQ(kind->ReadFloat(), 0.0f);
  EXPECT_TRUE(kind->Failed());
}

TEST_F(SaveChunksTest, WritingPastTheBufferFailsAndDryRunsStoreNothing) {
  std::vector<uint8_t> buffer(8);
  Chunk root(engine::savechunks::CreateRootChunk(buffer.data(), 8));
  root->SetWriteEnabled(false);
  root->WriteString("far more than eight bytes");
  EXPECT_EQ(root->GetSize(), 0);
  root->SetWriteEnabled(true);
  root->WriteInt(1);
  EXPECT_FALSE(root->Failed());
  root->WriteInt(2);
  EXPECT_TRUE(root->Failed());
}

TEST_F(SaveChunksTest, EngineStateKeepsTheClock) {
  engine::Tools().SetTime(12.345678);
  Chunk root(engine::savechunks::CreateGrowingRootChunk());
  engine::Tools().SGSaveEngineState(root.get(), nullptr);
  engine::Tools().SetTime(0.0);
  Chunk reader(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  ASSERT_TRUE(engine::Tools().SGLoadEngineState(reader.get(), nullptr));
  EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), 12.345678);
}

// Objects a level made while it loaded are found again in a level loaded
// afresh by their class and their place among that class's made objects: one
// more object of another class made first shifts nothing, and each keeps the
// id the new level gave it.
TEST_F(SaveChunksTest, ObjectsALevelMadeAreMatchedByClassAndPlaceAndKeepTheirIds) {
  const auto load = [] { return engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/two_recorders.lvl"); };
  const auto made = [](ILevel* level, CRTTI* record, int index) {
    IGSObject* object = level->CreateObject(record, true, nullptr);
    object->SetLevelMadeIndex(index);
    return object;
  };
  ILevel* saved = load();
  ASSERT_NE(saved, nullptr);
  const int first = made(saved, &Recorder::s_RTTI, 0)->GetID();
  const int camera = made(saved, &TestDerived::s_RTTI, 1)->GetID();
  const int second = made(saved, &Recorder::s_RTTI, 2)->GetID();
  Chunk root(engine::savechunks::CreateGrowingRootChunk());
  engine::Tools().SGSaveEngineState(root.get(), saved);
  engine::UnloadLevel(saved);

  ILevel* fresh = load();
  ASSERT_NE(fresh, nullptr);
  IGSObject* extra = made(fresh, &TestBase::s_RTTI, 0);
  IGSObject* freshCamera = made(fresh, &TestDerived::s_RTTI, 1);
  IGSObject* freshFirst = made(fresh, &Recorder::s_RTTI, 2);
  IGSObject* freshSecond = made(fresh, &Recorder::s_RTTI, 3);
  const int cameraId = freshCamera->GetID();
  {
    // Asked before the load, the same three, and nothing is left to take.
    Chunk peek(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
    std::vector<IGSObject*> found;
    ASSERT_TRUE(engine::Tools().SGFindMatchedMadeObjects(peek.get(), fresh, found));
    std::sort(found.begin(), found.end());
    std::vector<IGSObject*> three = {freshFirst, freshCamera, freshSecond};
    std::sort(three.begin(), three.end());
    EXPECT_EQ(found, three);
    EXPECT_TRUE(engine::Tools().SGTakeMatchedMadeObjects().empty()) << "finding loads nothing";
  }
  Chunk reader(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  ASSERT_TRUE(engine::Tools().SGLoadEngineState(reader.get(), fresh));
  std::vector<std::pair<int, IGSObject*>> matched = engine::Tools().SGTakeMatchedMadeObjects();
  std::sort(matched.begin(), matched.end());
  std::vector<std::pair<int, IGSObject*>> expected = {{first, freshFirst}, {camera, freshCamera}, {second, freshSecond}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(matched, expected);
  EXPECT_EQ(freshCamera->GetID(), cameraId);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(extra->GetID()), extra) << "an unlisted made object stays";
  EXPECT_TRUE(engine::Tools().SGTakeMatchedMadeObjects().empty()) << "taken once";
  engine::UnloadLevel(fresh);
}

// A level loaded from a save steps on from where the saved one stood: the
// frame time it had not stepped yet and the solver's random stream.
TEST_F(SaveChunksTest, TheStepPhaseAndTheSolversStreamComeBackWithTheLevel) {
  ILevel* level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/two_recorders.lvl");
  ASSERT_NE(level, nullptr);
  CPhysicsWorld& world = engine::PhysicsWorld();
  // A clock whose time is no whole number of microseconds, on a level clock
  // that was rebased along the way.
  CFrameLoop& loop = engine::FrameLoop();
  loop.SetStep(1.0 / 60.0);
  loop.RunFrames(3, nullptr);
  level->TimerSetSpeedUp(0.5f);
  loop.RunFrames(7, nullptr);
  const double engineTime = engine::Tools().GetTime();
  const double levelTime = level->GetLevelTime();
  const CFrameLoop::SClockCount count = loop.GetClockCount();
  world.SetSteppingState({0.0125, 4242, 1234, 56, true});
  Chunk root(engine::savechunks::CreateGrowingRootChunk());
  engine::Tools().SGSaveEngineState(root.get(), level);

  world.SetSteppingState({0.0, 7, 3, 2, true});
  engine::Tools().SetTime(engineTime + 40.0);
  loop.RunFrames(2, nullptr);
  level->TimerSetSpeedUp(1.0f);
  Chunk reader(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  ASSERT_TRUE(engine::Tools().SGLoadEngineState(reader.get(), level));
  EXPECT_EQ(world.GetSteppingState().pending, 0.0125);
  EXPECT_EQ(world.GetSteppingState().solverSteps, 4242u);
  EXPECT_EQ(world.GetSteppingState().steps, 1234u) << "the physics clock the game stamps contacts with";
  EXPECT_EQ(world.GetSteppingState().bodiesMade, 56u);
  // Both clocks to the bit, and the frame loop counting on from the saved
  // base, so the next frame's time is the one the saved game would have had.
  EXPECT_EQ(engine::Tools().GetTime(), engineTime);
  EXPECT_EQ(level->GetLevelTime(), levelTime);
  EXPECT_EQ(loop.GetClockCount().base, count.base);
  EXPECT_EQ(loop.GetClockCount().frames, count.frames);
  loop.RunFrames(1, nullptr);
  EXPECT_EQ(engine::Tools().GetTime(), count.base + static_cast<double>(count.frames + 1) * (1.0 / 60.0));
  engine::UnloadLevel(level);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// An object the save keeps no record of takes its pending calls along on
// their own: put back on another object of the class, each runs on the
// frame it would have run on; a chunk cut short leaves the calls the object
// has as they were.
TEST_F(SaveChunksTest, PendingCallsSavedOnTheirOwnRunOnTheirFramesAndADamagedChunkChangesNone) {
  CFrameLoop& loop = engine::FrameLoop();
  loop.SetStep(1.0 / 60.0);
  auto* saved = dynamic_cast<Recorder*>(engine::ObjectManager().CreateObject(&Recorder::s_RTTI, "saved"));
  auto* loaded = dynamic_cast<Recorder*>(engine::ObjectManager().CreateObject(&Recorder::s_RTTI, "loaded"));
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(loaded, nullptr);
  loop.RunFrames(7, nullptr);
  saved->CallMethodIn(&g_TickMethod, 0.3f);
  saved->CallMethodEvery(&g_TickMethod, 0.2f, 0.25f);
  Chunk root(engine::savechunks::CreateGrowingRootChunk());
  saved->SGSaveCalls(root.get());
  ASSERT_FALSE(root->Failed());
  const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root.get()),
                                   engine::savechunks::GetRootBytes(root.get()) + root->GetSize());

  // Cut short anywhere: all the calls or none. Cut right before the block
  // of exact times it is a save of the older form, which loads; every other
  // cut is refused and the call the object has stays.
  size_t refused = 0;
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    engine::Scheduler().DisableAll(loaded);
    loaded->CallMethodIn(&g_TickMethod, 0.1f);
    Chunk reader(engine::savechunks::OpenRootChunk(static_cast<int>(cut), bytes.data()));
    const bool ok = loaded->SGLoadCalls(reader.get());
    refused += ok ? 0 : 1;
    EXPECT_EQ(engine::Scheduler().GetCalls(loaded).size(), ok ? 2u : 1u) << cut;
  }
  EXPECT_EQ(refused, bytes.size() - 1);

  Chunk reader(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  ASSERT_TRUE(loaded->SGLoadCalls(reader.get()));
  loop.RunFrames(60, nullptr);
  ASSERT_EQ(saved->tickTimes.size(), 5u);  // 0.25, 0.3, 0.45, 0.65 and 0.85 s after the save
  EXPECT_EQ(loaded->tickTimes, saved->tickTimes) << "the call the object had gave way to the saved ones";
}

}  // namespace
}  // namespace engine_test
