/*
 * Checks the small read and write helpers that saved classes build their records from. Each test
 * writes into a growing root chunk, then calls Reader to open the bytes written so far and reads
 * them back in the order they were written. Values left behind a record, such as 99 or 42, show
 * that a helper consumed exactly its own data. The failure cases cover counts that are too large,
 * unknown classes, and references used while no save or load is running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SaveTestFixture.h"

namespace rorirur_test {
namespace {

// A growing image to write and a reader over what was written.
class SaveHelpersTest : public SaveTest {
 protected:
  // Each call opens a new reader at the start of everything written so far. It replaces the
  // previous reader, so a reference from an earlier call must not be used after the next one.
  FileChunk& Reader() {
    ISGChunk* root = written.GetChunk();
    reader = std::make_unique<FileChunk>(
        engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root)));
    return *reader;
  }
  FileChunk written{engine::savechunks::CreateGrowingRootChunk()};
  std::unique_ptr<FileChunk> reader;
};

TEST_F(SaveHelpersTest, SequencesReadBackAsWritten) {
  SgWriteIntVector(&written, {3, -1, 7});
  SgWriteByteVector(&written, {1, 255});
  SgWriteBoolVector(&written, {true, false, true});
  SgWriteFloatVector(&written, {});
  SgWriteVec3Vector(&written, {vec3(1, 2, 3)});
  SgWriteStringVector(&written, {"a", ""});
  // The rows are (0,1,2), (1,2,3), (2,3,4) and (3,4,5): three numbers for each of the four matrix
  // rows.
  for (int row = 0; row < 4; ++row) written.GetChunk()->WriteVec3(vec3(row, row + 1.0f, row + 2.0f));

  FileChunk& in = Reader();
  // The targets start with other contents to prove that reading replaces them: five nines become
  // three values, and the single float becomes an empty list.
  std::vector<int> ints{9, 9, 9, 9, 9};
  std::vector<uint8_t> bytes;
  std::vector<bool> bools;
  std::vector<float> floats{1.0f};
  std::vector<vec3> vecs;
  std::vector<std::string> texts;
  ASSERT_TRUE(SgReadIntVector(&in, ints));
  ASSERT_TRUE(SgReadByteVector(&in, bytes));
  ASSERT_TRUE(SgReadBoolVector(&in, bools));
  ASSERT_TRUE(SgReadFloatVector(&in, floats));
  ASSERT_TRUE(SgReadVec3Vector(&in, vecs));
  ASSERT_TRUE(SgReadStringVector(&in, texts));
  EXPECT_EQ(ints, (std::vector<int>{3, -1, 7}));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 255}));
  EXPECT_EQ(bools, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(floats.empty());
  ASSERT_EQ(vecs.size(), 1u);
  EXPECT_EQ(vecs[0].z, 3.0f);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", ""}));
  float matrix[4][4];
  SgReadMatrix(&in, matrix);
  EXPECT_EQ(matrix[3][0], 3.0f);
  EXPECT_EQ(matrix[2][2], 4.0f);
  // The fourth column is not in the data; the reader fills it in, with 0 in the first row and 1 in
  // the last.
  EXPECT_EQ(matrix[0][3], 0.0f);
  EXPECT_EQ(matrix[3][3], 1.0f);
}

TEST_F(SaveHelpersTest, FixedArraysNeverStoreBeyondTheirCapacity) {
  SgWriteIntVector(&written, {1, 2, 3});
  SgWriteFloatVector(&written, {0.5f, 1.5f});
  FileChunk& in = Reader();
  int ints[2] = {-7, -7};
  // Three saved values do not fit a room of two, so the call answers -1 and leaves the first
  // element at -7 instead of filling what fits.
  EXPECT_EQ(SgReadIntArray(&in, ints, 2), -1);
  EXPECT_EQ(ints[0], -7);
  FileChunk& again = Reader();
  int room[4] = {};
  float floats[2] = {};
  EXPECT_EQ(SgReadIntArray(&again, room, 4), 3);
  EXPECT_EQ(room[2], 3);
  // Two values in a room of two is the limit that still succeeds, and the result is the count
  // read.
  EXPECT_EQ(SgReadFloatArray(&again, floats, 2), 2);
  EXPECT_EQ(floats[1], 1.5f);
}

TEST_F(SaveHelpersTest, ACountLargerThanTheDataLeftFailsWithoutAllocating) {
  // The count claims 1073741824 elements while a single int follows, so it must be refused before
  // any memory is sized by it. The vectors come back empty, without their old contents.
  written.GetChunk()->WriteInt(1 << 30);
  written.GetChunk()->WriteInt(5);
  FileChunk& in = Reader();
  std::vector<int> values{1};
  EXPECT_FALSE(SgReadIntVector(&in, values));
  EXPECT_TRUE(values.empty());
  FileChunk& again = Reader();
  int array[4] = {};
  EXPECT_EQ(SgReadIntArray(&again, array, 4), -1);
  FileChunk& refs = Reader();
  std::vector<Cargo*> objects{nullptr};
  EXPECT_FALSE(SgReadActorRefs(&refs, objects));
  EXPECT_TRUE(objects.empty());
}

TEST_F(SaveHelpersTest, OwnedObjectsAreReusedReplacedOrDropped) {
  Cargo saved;
  saved.weight = 12;
  SgSaveOwnedObject(&saved, &written);
  SgSaveOwnedObject(nullptr, &written);
  written.GetChunk()->WriteInt(99);

  FileChunk& in = Reader();
  // The current object must come from new, because the helper deletes it when the record says
  // there is none.
  auto* current = new Cargo;
  ISaveGame* reused = SgLoadOwnedObject(current, &in, nullptr);
  EXPECT_EQ(reused, current);
  EXPECT_EQ(current->weight, 12);
  // Saved as none: the current one is deleted (ASan reports it otherwise).
  EXPECT_EQ(SgLoadOwnedObject(current, &in, nullptr), nullptr);
  EXPECT_EQ(in.GetChunk()->ReadInt(), 99);

  FileChunk& fresh = Reader();
  ISaveGame* made = SgLoadOwnedObject(nullptr, &fresh, nullptr);
  ASSERT_NE(dynamic_cast<Cargo*>(made), nullptr);
  EXPECT_EQ(static_cast<Cargo*>(made)->weight, 12);
  // An object the helper makes belongs to the caller.
  delete made;
}

TEST_F(SaveHelpersTest, AnUnknownOwnedClassIsSkippedSoTheOwnerReadsOnInStep) {
  // This lays out an owned object's record by hand: a flag, a class id and the object's own chunk.
  // With no class to create, the reader still has to pass over the chunk to reach the 42 behind
  // it.
  written.GetChunk()->WriteBool(false);
  written.GetChunk()->WriteInt(0x2F3FF);  // no such class
  { FileChunk record(SgCreateChunk(&written, kCargoChunk)); record.GetChunk()->WriteInt(5); }
  written.GetChunk()->WriteInt(42);
  FileChunk& in = Reader();
  EXPECT_EQ(SgLoadOwnedObject(nullptr, &in, nullptr), nullptr);
  EXPECT_EQ(in.GetChunk()->ReadInt(), 42);
  EXPECT_FALSE(in.GetChunk()->Failed());
}

TEST_F(SaveHelpersTest, ReferencesOutsideASaveOrLoadWriteAndReadNothing) {
  Cargo cargo;
  SgSaveObjectRef(&written, &cargo);
  // With no save running the reference leaves no bytes at all, and the load below likewise
  // consumes none, so the 4 is still next.
  EXPECT_EQ(written.GetChunk()->GetSize(), 0);
  written.GetChunk()->WriteInt(4);
  FileChunk& in = Reader();
  EXPECT_EQ(SgLoadObjectRef(&in), nullptr);
  EXPECT_EQ(in.GetChunk()->ReadInt(), 4);
}

}  // namespace
}  // namespace rorirur_test
