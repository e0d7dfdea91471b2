/*
 * Drives SgController through whole saves and loads, in memory and through files, and checks both
 * the result code and what is left of the level. Populate builds three linked crates, a test saves
 * them, changes or damages something, and loads again. Refused saves and loads must leave the
 * controller idle, and those refused by their header must not touch the level. The last part
 * builds images chunk by chunk to reach errors that a normal save cannot produce.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SaveTestFixture.h"
#include "platform/filesystem/fs.h"

namespace rorirur_test {
namespace {

// Creating files and opening images still goes to a real manager, so the controller can build a
// complete image and fails only when it commits, writes or reads.
class FailingSaveManager final : public ISaveManager {
 public:
  void RegisterFileCreator(ISaveFileCreator* creator) override { real.RegisterFileCreator(creator); }
  ISaveFile* CreateSaveFile(void* bytes, int length) override { return real.CreateSaveFile(bytes, length); }
  bool CommitSaveFile(ISaveFile*, const char*, const wchar_t*, const uint8_t**, int*) override { return false; }
  bool WriteSave(const char*, const wchar_t*, const void*, int) override { return false; }
  int ReadSaveToMemory(const char*, const uint8_t**, int*) override { return readFailure; }
  ISaveFile* OpenImage(const void* bytes, int length) override { return real.OpenImage(bytes, length); }
  void EndLoad() override {}
  void ReleaseMemoryImage() override {}
  bool QuerySave(const char*) override { return false; }
  bool FindEntry(const char*, bool, SaveEntry&) override { return false; }
  bool DeleteSave(const char*) override { return false; }

  CSaveManager real;
  // Tests set this to choose what a read reports, including a number the controller has no case
  // for.
  int readFailure = engine::saves::kReadNoSave;
};

class PreObject final : public ISgPreObject {
 public:
  bool Load(ISaveFile* file) override {
    value = SgChunkOf(file)->ReadInt();
    // A negative value makes the pre object refuse its data.
    return value >= 0;
  }
  void Save(ISaveFile* file) override { SgChunkOf(file)->WriteInt(value); }
  int value = 0;
};

// Takes the object named "B" with it as its record loads, as a level object
// whose state says a neighbour is gone would.
class Wrecker : public GameObject {
 public:
  static CRTTIGameScript<Wrecker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Load(ISaveFile* file) override {
    GameObject::Load(file);
    // If there is no level or B has already gone, nothing is deleted.
    if (IGSObject* victim = GetLevel() ? GetLevel()->GetObjectByName("B") : nullptr) {
      engine::ObjectManager().DeleteObject(victim);
    }
  }
};
CRTTIGameScript<Wrecker> Wrecker::s_RTTI("SgTestWrecker", 0x7E5A71, &NoRTTIFields, &GameObject::s_RTTI);

class SgControllerTest : public SaveTest {
 protected:
  // The controller is a single shared instance, so its save manager and state carry over between
  // tests unless they are put back.
  SgController& controller = SgController::GetInstance();

  // Level-file crates a and b, a run-time crate c that a refers to and that owns cargo.
  void Populate() {
    MakeLevel();
    a = Make<Crate>("A");
    b = Make<Crate>("B");
    c = Make<Crate>("C", false);
    a->value = 1;
    b->value = 2;
    c->value = 3;
    // This link and the one to the level cover two kinds of reference: to an object that may have
    // to be made again, and to the level itself.
    a->target = c;
    b->target = level;
    c->cargo = new Cargo;
    c->cargo->weight = 40;
    level->score = 77;
  }
  // With an empty name the image is kept in memory, yet the save still passes through the
  // manager's commit and fails if that does.
  int Save(SgMemory& image) { return controller.SaveGame(level, "", &image, nullptr, L"", nullptr); }

  Crate* a = nullptr;
  Crate* b = nullptr;
  Crate* c = nullptr;
};

TEST_F(SgControllerTest, ALevelRoundTripsThroughMemoryWithNestedChunksAndReferences) {
  Populate();
  SgMemory image;
  ASSERT_EQ(Save(image), SgResult::kOk);
  ASSERT_FALSE(image.IsEmpty());
  const int cId = c->GetID();
  EXPECT_EQ(a->GetMarks(), SaveMarks::kSaveable);  // listed and saved are gone again

  a->value = 100;
  level->score = 0;
  // Deleting c leaves a's target pointing at a dead object, so the load has to create the crate
  // and also renew the link.
  engine::ObjectManager().DeleteObject(c);  // the load recreates it under its id
  Crate* stray = Make<Crate>("Stray", false);
  const int strayId = stray->GetID();

  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(level->score, 77);
  auto* restored = dynamic_cast<Crate*>(level->GetObjectByID(cId));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(a->target, restored);
  // The cast picks the level's ISaveGame part, the type the target is stored as.
  EXPECT_EQ(b->target, static_cast<ISaveGame*>(level));
  ASSERT_NE(restored->cargo, nullptr);
  EXPECT_EQ(restored->cargo->weight, 40);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(strayId), nullptr);  // stale run-time object
  EXPECT_EQ(Crate::postLoadOrder, (std::vector<int>{a->GetID(), b->GetID(), cId}));
  EXPECT_EQ(a->GetMarks(), SaveMarks::kSaveable);
  EXPECT_EQ(controller.GetState(), SgController::kIdle);
}

TEST_F(SgControllerTest, ARunTimeObjectTakesItsIdBackFromTheLevelThatALoadingProcessGaveIt) {
  Populate();
  SgMemory image;
  ASSERT_EQ(Save(image), SgResult::kOk);
  const int cId = c->GetID();
  // A new process makes its level after other objects: its id may be one
  // the save gave to an object made in play.
  engine::ObjectManager().DeleteObject(c);
  // The level now holds the id that the save lists for c. The load must give that id to the crate
  // and move the level to another, without breaking references to either.
  ASSERT_TRUE(engine::ObjectManager().MoveToID(level, cId));
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  auto* restored = dynamic_cast<Crate*>(engine::ObjectManager().FindObjectByID(cId));
  ASSERT_NE(restored, nullptr) << "the crate under its own id";
  EXPECT_EQ(restored->value, 3);
  EXPECT_EQ(a->target, restored);
  EXPECT_NE(level->GetID(), cId);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(level->GetID()), level) << "the level found by its new id";
  EXPECT_EQ(b->target, static_cast<ISaveGame*>(level));
}

TEST_F(SgControllerTest, AnObjectTheLoadDeletedGetsNoPostLoad) {
  Populate();
  Make<Wrecker>("Wrecker", false);
  SgMemory image;
  ASSERT_EQ(Save(image), SgResult::kOk);
  // The ids are taken beforehand because b is deleted during the load and can no longer be asked.
  const int aId = a->GetID(), bId = b->GetID(), cId = c->GetID();
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(bId), nullptr);
  // Every other saved object still gets it, in the table's order.
  EXPECT_EQ(Crate::postLoadOrder, (std::vector<int>{aId, cId}));
}

TEST_F(SgControllerTest, ANamedSaveRoundTripsThroughAFile) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directories.
  const auto dir = std::filesystem::temp_directory_path() / ("zx_sg_" + std::to_string(::getpid()));
  ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  struct Cleanup {
    std::filesystem::path dir;
    // This also runs when an assertion leaves the test early. The file system is shut down before
    // its directory is removed.
    ~Cleanup() {
      fs::shutdown();
      std::filesystem::remove_all(dir);
    }
  } cleanup{dir};
  Populate();
  PreObject pre;
  pre.value = 5;
  ASSERT_EQ(controller.SaveGame(level, "slot1", nullptr, &pre, L"First", nullptr), SgResult::kOk);
  EXPECT_GT(SgGetSaveStamp("slot1"), 0);
  a->value = -5;
  ASSERT_EQ(controller.LoadGame("slot1", nullptr, level, false, true), SgResult::kOk);
  EXPECT_EQ(a->value, 1);

  // It starts at 0, so the 5 checked below can only come from the file.
  PreObject readBack;
  SgLevelInfo info;
  EXPECT_EQ(controller.ReadSaveHeader(nullptr, "slot1", &readBack, &info), SgResult::kOk);
  EXPECT_EQ(readBack.value, 5);
  EXPECT_EQ(info.saveVersion, kSgDescriptionSaveVersion);
  SgMemory image;
  ASSERT_EQ(controller.LoadSaveToMemory(image, "slot1"), SgResult::kOk);
  EXPECT_EQ(controller.CheckSaveImage(image.bytes.data(), image.GetLength(), &readBack), SgResult::kOk);
  // The image read from slot1 is written unchanged under a new name, and reading slot2 back shows
  // that it is a save in its own right.
  EXPECT_EQ(controller.SaveMemoryAsGame(image, "slot2", L"Copy"), SgResult::kOk);
  EXPECT_EQ(controller.LoadSaveToMemory(image, "slot2"), SgResult::kOk);
}

TEST_F(SgControllerTest, AForeignOrDamagedSaveChangesNothingInTheLevel) {
  Populate();
  SgMemory good;
  ASSERT_EQ(Save(good), SgResult::kOk);
  Crate* stray = Make<Crate>("Stray", false);
  const int strayId = stray->GetID();
  struct Case {
    size_t offset;  // byte to damage
    int expected;
  };
  // Bytes 0-1 the flag, 2-6 the magic, 7-11 the version; the save version sits in chunk 104.
  for (const Case& damage : {Case{1, SgResult::kBadHeader}, Case{3, SgResult::kBadHeader},
                             Case{8, SgResult::kBadHeader}}) {
    // Each round starts from a fresh copy, so only one byte is wrong at a time. The XOR with a
    // nonzero value is certain to change it.
    SgMemory bad = good;
    bad.bytes[damage.offset] ^= 0x5A;
    EXPECT_EQ(controller.LoadGame("", &bad, level, false, false), damage.expected);
  }
  // The image is intact here; it is the level that now expects another version.
  level->saveVersion = 1;
  EXPECT_EQ(controller.LoadGame("", &good, level, false, false), SgResult::kVersionMismatch);
  level->saveVersion = kSgDescriptionSaveVersion;
  EXPECT_EQ(controller.LoadGame("", &good, level, true, false), SgResult::kCarryOverMismatch);
  // No reset and a living stray show that the header was refused before anything in the level was
  // changed.
  EXPECT_EQ(level->GetResetCount(), 0);
  EXPECT_NE(engine::ObjectManager().FindObjectByID(strayId), nullptr);
  EXPECT_EQ(stray->GetMarks(), SaveMarks::kSaveable);
}

TEST_F(SgControllerTest, SaveReportsAFailedCommitAndAnImageThatOutgrowsItsBuffer) {
  Populate();
  FailingSaveManager failing;
  controller.SetSaveManager(&failing);
  SgMemory image;
  EXPECT_EQ(Save(image), SgResult::kCommitFailed);
  // The image was complete before the commit failed, but the caller is not given it.
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(controller.SaveMemoryAsGame(image, "x", L""), SgResult::kCommitFailed);
  // The same missing save gives two answers: LoadGame reports a general read failure, while
  // ReadSaveHeader tells no save, a damaged save and other failures apart.
  EXPECT_EQ(controller.LoadGame("missing", nullptr, level, false, false), SgResult::kReadFailed);
  EXPECT_EQ(controller.ReadSaveHeader(nullptr, "missing", nullptr, nullptr), SgResult::kNoSave);
  failing.readFailure = engine::saves::kReadDamaged;
  EXPECT_EQ(controller.ReadSaveHeader(nullptr, "x", nullptr, nullptr), SgResult::kDamagedSave);
  failing.readFailure = 9;
  EXPECT_EQ(controller.ReadSaveHeader(nullptr, "x", nullptr, nullptr), SgResult::kReadFailed);

  // The failing manager is a local object, so the controller must be pointed away from it before
  // the test ends.
  controller.SetSaveManager(&engine::SaveManager());
  // The payload alone is as large as the work buffer, so with the headers and the other records
  // the image cannot fit.
  c->payload.assign(SgController::kWorkBufferSize, 'x');
  EXPECT_EQ(controller.SaveGame(level, "big", &image, nullptr, L"", nullptr), SgResult::kImageTooLarge);
  EXPECT_FALSE(engine::SaveManager().QuerySave("big"));
  EXPECT_EQ(controller.GetState(), SgController::kIdle);
  // The marks set while saving are taken off again on the failing path too.
  EXPECT_EQ(a->GetMarks(), SaveMarks::kSaveable);
}

// A class chunk nested in a record that its Load cannot read in full (here a
// crate's payload claims more bytes than there are) fails only that chunk;
// the load still refuses the whole record. Played on (save first), the level
// goes back to how it stood; from the menu it at least hears of the failure.
TEST_F(SgControllerTest, ADamagedNestedChunkFailsTheLoadAndALevelPlayedOnIsPutBack) {
  for (const bool saveFirst : {true, false}) {
    SCOPED_TRACE(saveFirst ? "played on" : "from the menu");
    Populate();
    // A text that is easy to find in the image leads to the length stored right before it.
    b->payload = "payload-of-b";
    SgMemory image;
    ASSERT_EQ(Save(image), SgResult::kOk);
    const std::string text = b->payload;
    auto at = std::search(image.bytes.begin(), image.bytes.end(), text.begin(), text.end());
    ASSERT_NE(at, image.bytes.end());
    // With 0x7f as its top byte the length stays positive but exceeds two billion, far more than
    // the image holds.
    at[-1] = 0x7f;  // the length's high byte

    // These differ from the saved 1, 2 and 77, so the checks below can tell the level put back
    // from one that was half loaded.
    a->value = 10;
    b->value = 20;
    level->score = 5;
    // Only the id is kept, since the load deletes this object and the one that comes back is
    // another.
    const int strayId = Make<Crate>("Stray", false)->GetID();
    EXPECT_EQ(controller.LoadGame("", &image, level, false, saveFirst), SgResult::kBrokenChunks);
    EXPECT_EQ(controller.GetState(), SgController::kIdle);
    if (saveFirst) {
      EXPECT_EQ(a->value, 10);
      EXPECT_EQ(b->value, 20);
      EXPECT_EQ(level->score, 5);
      // The stray goes before the records load (the save does not hold it)
      // and comes back with the level put back: the same id, name and class.
      IGSObject* back = engine::ObjectManager().FindObjectByID(strayId);
      ASSERT_NE(back, nullptr);
      EXPECT_STREQ(back->GetName(), "Stray");
      EXPECT_NE(dynamic_cast<Crate*>(back), nullptr);
      EXPECT_EQ(c->cargo ? c->cargo->weight : -1, 40);
    }
    // Populate makes a new level each round, so the old one goes first. Clearing the pointer keeps
    // TearDown from unloading it a second time.
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

TEST_F(SgControllerTest, EveryOtherResultCodeIsReachable) {
  EXPECT_EQ(controller.SaveGame(nullptr, "", nullptr, nullptr, L"", nullptr), SgResult::kNoLevel);
  EXPECT_EQ(controller.LoadGame("", nullptr, nullptr, false, false), SgResult::kNoLevel);
  EXPECT_EQ(controller.CheckSaveImage(nullptr, 0, nullptr), SgResult::kNoBytes);
  Populate();
  SgMemory image;
  ASSERT_EQ(Save(image), SgResult::kOk);
  PreObject pre;
  // Asking for a pre object that was not saved is an error of its own, although the rest of the
  // header is good.
  EXPECT_EQ(controller.ReadSaveHeader(&image, "", &pre, nullptr), SgResult::kPreObject);  // saved without one
  level->saveVersion = 7;
  ASSERT_EQ(Save(image = SgMemory()), SgResult::kOk);
  // The check is given no level to compare with, so an image whose version is 7 instead of
  // kSgDescriptionSaveVersion counts as a bad header.
  EXPECT_EQ(controller.CheckSaveImage(image.bytes.data(), image.GetLength(), nullptr), SgResult::kBadHeader);
  level->saveVersion = kSgDescriptionSaveVersion;

  // A saved id now held by a level-file object of another class: the entry gets no object.
  ASSERT_EQ(Save(image = SgMemory()), SgResult::kOk);
  const int cId = c->GetID();
  engine::ObjectManager().DeleteObject(c);
  IGSObject* squatter = level->CreateObjectWithID(&Barrel::s_RTTI, cId, true, "Squatter");
  ASSERT_EQ(squatter->GetID(), cId);
  // The flag makes it a level-file object, which the load does not clear away, so the id stays
  // taken by a barrel where the save expects a crate.
  squatter->SetGSOFlags(kGSOFlagLevelLoad);
  EXPECT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kObjectTable);
  EXPECT_EQ(controller.GetState(), SgController::kIdle);
}

}  // namespace
}  // namespace rorirur_test

namespace rorirur_test {
namespace {

// Images written by hand: the header of a normal save, then what the case needs.
struct CraftedImage {
  // Each value names the one thing wrong with the image; the rest is kept in order so that the
  // load gets as far as that point.
  enum Body {
    kNoTables,
    kPlainClassUnknown,
    kUnknownRecordId,
    kPlainIndexOutOfRange,
    kEngineStateCut,
    kEngineStateTwoObjectsOneId,
  };

  static SgMemory Make(Body body) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    root->WriteBool(false);
    root->WriteInt(kSgMagic);
    root->WriteInt(kSgVersion);
    {
      std::unique_ptr<ISGChunk> header(root->CreateChunk(SgChunk::kHeader));
      std::unique_ptr<ISGChunk> info(header->CreateChunk(SgChunk::kLevelInfo));
      // This matches the level's default version, so the version check passes and the load goes on
      // to the part under test.
      info->WriteInt64(kSgDescriptionSaveVersion);
      info->WriteFloat(0.0f);
      info->WriteInt(1);
      info->WriteBool(false);
      // A chunk ends when its object is destroyed, so it is reset before the next one beside it is
      // begun.
      info.reset();
      std::unique_ptr<ISGChunk> pre(header->CreateChunk(SgChunk::kPreObject));
      pre->WriteBool(false);
      pre.reset();
      std::unique_ptr<ISGChunk> state(header->CreateChunk(SgChunk::kEngineState));
      state->WriteInt64(0);
      // The cut state ends after its first number, leaving the load short of the values it expects
      // next.
      if (body != kEngineStateCut) {
        state->WriteBool(true);
        state->WriteInt64(0);  // the level's clock, its speed, whether it stands
        state->WriteFloat(1.0f);
        state->WriteBool(false);
        state->WriteInt(body == kEngineStateTwoObjectsOneId ? 2 : 0);
        // The two entries are (0, 7) and (1, 7): different indexes with the same id. For other
        // bodies the count is 0 and the loop writes nothing.
        for (int index = 0; body == kEngineStateTwoObjectsOneId && index < 2; ++index) {
          state->WriteInt(index);
          state->WriteInt(7);
        }
      }
    }
    // The object table below is empty, so no entry can answer to id 55; index 3 fails in the same
    // way against a plain table with no entries.
    if (body == kUnknownRecordId) Record(*root, SgChunk::kObjectRecord, 55);
    if (body == kPlainIndexOutOfRange) Record(*root, SgChunk::kPlainRecord, 3);
    if (body != kNoTables) {
      std::unique_ptr<ISGChunk> tables(root->CreateChunk(SgChunk::kTables));
      std::unique_ptr<ISGChunk> objects(tables->CreateChunk(SgChunk::kObjectRecord));
      objects->WriteInt(0);
      objects.reset();
      std::unique_ptr<ISGChunk> plains(tables->CreateChunk(SgChunk::kPlainRecord));
      plains->WriteInt(body == kPlainClassUnknown ? 1 : 0);
      // The table's single entry carries a class id that the tests do not register, so no object
      // can be made for it.
      if (body == kPlainClassUnknown) plains->WriteInt(0x2F3FE);
    }
    SgMemory image;
    // The bytes belong to the root chunk, so they are handed to the image while the root is still
    // alive.
    image.Assign(engine::savechunks::GetRootBytes(root.get()), root->GetSize());
    return image;
  }
  static void Record(ISGChunk& root, int id, int value) {
    std::unique_ptr<ISGChunk> record(root.CreateChunk(id));
    record->WriteInt(value);
  }
};

class SgControllerCraftedTest : public SaveTest {};

TEST_F(SgControllerCraftedTest, BrokenStructureUnknownClassesAndBadRecordsFailTheLoad) {
  MakeLevel();
  struct Case {
    CraftedImage::Body body;
    int expected;
    bool resetsLevel;  // found only once the level was reset for the load
  };
  const Case cases[] = {
      {CraftedImage::kNoTables, SgResult::kBrokenChunks, false},
      {CraftedImage::kPlainClassUnknown, SgResult::kPlainTable, true},
      {CraftedImage::kUnknownRecordId, SgResult::kUnknownRecord, true},
      {CraftedImage::kPlainIndexOutOfRange, SgResult::kBadPlainRecord, true},
      {CraftedImage::kEngineStateCut, SgResult::kBrokenChunks, false},
      {CraftedImage::kEngineStateTwoObjectsOneId, SgResult::kBrokenChunks, false},
  };
  // One level serves all the cases, so resets are counted as a difference and the clock is set to
  // 4 before each load. A refusal of the header or engine state leaves 4 and no new reset; a later
  // failure shows 0 and exactly one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    SgMemory image = CraftedImage::Make(c.body);
    const int resets = level->GetResetCount();
    engine::Tools().SetTime(4.0);
    EXPECT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), c.expected);
    EXPECT_EQ(SgController::GetInstance().GetState(), SgController::kIdle);
    EXPECT_EQ(level->GetResetCount() - resets, c.resetsLevel ? 1 : 0);
    // The crafted engine state holds clock 0: only a load past its checks sets it.
    EXPECT_EQ(engine::Tools().GetTime(), c.resetsLevel ? 0.0 : 4.0);
  }
}

}  // namespace
}  // namespace rorirur_test
