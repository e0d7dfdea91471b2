// What the player has of the garage: the unlock order, the selections and
// the "garage" profile value with its ranged and plain codecs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/ProgressBlob.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace garage_progress_test {

// The order of the slots sets the part indexes used below: parts[0] is the frame and parts[1] the
// bars. The bars alone carry UserCanChangeColor, so theirs is the one colour per vehicle that can
// reach the stored value.
constexpr const char* kSlots =
    "!BaseMesh(s, s, i)\n!Slot(s)\n!InGameType(s)\n!UserCanChangeColor(i)\n"
    "BaseMesh(\"atv\", \"atv_body\", 0)\n"
    "Slot(\"frame\") {\n InGameType(\"frame\")\n}\n"
    "Slot(\"bars\") {\n InGameType(\"Handlebar\")\n UserCanChangeColor(1)\n}\n";
// The bars are pure red, which appears as the bytes 255, 0, 0 in the expected layout wherever a
// vehicle keeps the default colour.
constexpr const char* kParts =
    "!Part(s)\n!Slot(s)\n!Color(f, f, f)\n"
    "Part(\"frame_a\") {\n Slot(\"frame\")\n}\nPart(\"bars_a\") {\n Slot(\"bars\")\n Color(1.0, 0.0, 0.0)\n}\n";
// With two drivers the selection ranges over 0 to 1 and takes one byte; the test with 300 drivers
// widens it.
constexpr const char* kDrivers =
    "!Driver(s, s, s, s, s, s, s, s, s)\n"
    "Driver(\"kai\", \"p.msh\", \"\", \"\", \"\", \"\", \"\", \"\", \"\")\n"
    "Driver(\"mira\", \"p.msh\", \"\", \"\", \"\", \"\", \"\", \"\", \"\")\n";
// Paint jobs are stored by index: plain is 0 and fire is 1.
constexpr const char* kPaintJobs = "!PaintJob(s)\nPaintJob(\"plain\")\nPaintJob(\"fire\")\n";
// Five vehicles: a, b and e open, c a multiplayer one, d of the fixed-colour
// class.
constexpr const char* kVehicles =
    "!Vehicle(s)\n!IsUnlocked(i)\n!IsMultiplayer(i)\n!PaintJob(s)\n!ClassId(i)\n!Part(s)\n"
    "Vehicle(\"a\") {\n IsUnlocked(1)\n ClassId(1)\n Part(\"bars_a\")\n}\n"
    "Vehicle(\"b\") {\n IsUnlocked(1)\n ClassId(2)\n}\n"
    "Vehicle(\"c\") {\n IsMultiplayer(1)\n ClassId(3)\n}\n"
    "Vehicle(\"d\") {\n ClassId(5)\n PaintJob(\"fire\")\n}\n"
    "Vehicle(\"e\") {\n IsUnlocked(1)\n ClassId(0)\n}\n";

class GarageProgressTest : public KelvoGameFixture {
 protected:
  // The manager is made last. The tests use its vehicles, drivers and paint jobs without a load
  // call, so the five scripts have to be in place when it is constructed. The profile is loaded
  // first because SaveProgress and LoadProgress work on its values.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    WriteDataFile(GarageDataManager::kSlotsPath, kSlots);
    WriteDataFile(GarageDataManager::kPartsPath, kParts);
    WriteDataFile(GarageDataManager::kDriversPath, kDrivers);
    WriteDataFile(GarageDataManager::kPaintJobsPath, kPaintJobs);
    WriteDataFile(GarageDataManager::kVehiclesPath, kVehicles);
    garage = std::make_unique<GarageDataManager>();
  }
  static std::vector<uint8_t> Stored() {
    const int size = engine::Tools().GetProfileValueBinarySize(GarageDataManager::kProgressName);
    // A size below zero is taken as empty, since cast to size_t it would ask for an enormous
    // vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0) engine::Tools().GetProfileValueBinary(GarageDataManager::kProgressName, bytes.data(), size);
    return bytes;
  }
  // Puts raw bytes in place of the progress value, past the codecs, so that a test can plant
  // damaged data.
  static void Store(const std::vector<uint8_t>& bytes) {
    engine::Tools().SetProfileValueBinary(GarageDataManager::kProgressName, bytes.data(), static_cast<int>(bytes.size()));
  }
  // flags[0] is the open flag; the index follows the order of the vehicle script, so 0 is a and 4
  // is e.
  bool Unlocked(size_t vehicle) const { return garage->m_Vehicles[vehicle].flags[0] != 0; }
  std::unique_ptr<GarageDataManager> garage;
};

// The width follows from the span, maximum minus minimum: -1 to 2 spans 3 and takes one byte. The
// steps lie at 0xFF, 0xFF00 and 0xFF0000 rather than at powers of 256, so a span of 255 already
// takes two bytes, 65280 three and 16711680 four. The last case spans 4294967295, which is why the
// bounds are 64-bit.
TEST(RangeCodecTest, TheWidthGrowsPastEachThresholdAndTheWidestRangeTakesFourBytes) {
  const struct {
    int64_t minimum, maximum;
    int width;
  } kCases[] = {{0, 254, 1},       {0, 255, 2},        {-1, 2, 1},          {0, 65279, 2},
                {0, 65280, 3},     {0, 16711679, 3},   {0, 16711680, 4},    {0, 2147483647, 4},
                {-2147483648LL, 2147483647, 4}};
  for (const auto& c : kCases) EXPECT_EQ(RangeCodec::ByteWidth(c.minimum, c.maximum), c.width) << c.maximum;
}

TEST_F(GarageProgressTest, CodecsWriteLittleEndianAndAShortOrOutOfRangeReadGivesTheDefault) {
  {
    // The writing blob has a block of its own, so it is gone before the value is looked for in the
    // profile.
    ProgressBlob blob("t", ProgressBlob::Mode::kWrite);
    int place = 1;
    int64_t points = 2147483647;
    int raw = 0x0A0B0C;
    // A ranged value is stored as its distance from the minimum: 1 - (-1) = 2 is the first byte.
    // The second range takes four bytes, lowest first, and the raw codec writes exactly the three
    // it is given.
    RangeCodec(blob, -1, 2, -1)(place);
    RangeCodec(blob, 0, 2147483647, 0)(points);
    RawCodec(blob, 3)(raw);
  }
  std::vector<uint8_t> bytes(8);
  // One, four and three bytes make the 8 expected here.
  ASSERT_EQ(engine::Tools().GetProfileValueBinary("t", bytes.data(), 8), 8);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0xFF, 0xFF, 0xFF, 0x7F, 0x0C, 0x0B, 0x0A}));

  ProgressBlob read("t", ProgressBlob::Mode::kRead);
  // The starting values differ from the written ones, so a codec that left its argument alone
  // would be noticed.
  int place = 9, raw = 0;
  int64_t points = 0;
  RangeCodec(read, -1, 2, -1)(place);
  RangeCodec(read, 0, 2147483647, 0)(points);
  RawCodec(read, 3)(raw);
  EXPECT_EQ(place, 1);
  EXPECT_EQ(points, 2147483647);
  EXPECT_EQ(raw, 0x0A0B0C);
  EXPECT_FALSE(read.IsBad());
  int more = 5;
  // All 8 bytes are used up by now. A read past the end gives the default 15 instead of keeping
  // the 5, and marks the blob bad.
  RangeCodec(read, 10, 20, 15)(more);
  EXPECT_EQ(more, 15);
  EXPECT_TRUE(read.IsBad());

  // The byte 7 decodes to 0 + 7, which is above the maximum of 1, so the default replaces it and
  // the blob turns bad although enough bytes were there. The temporary vector lives until the call
  // has ended.
  engine::Tools().SetProfileValueBinary("u", std::vector<uint8_t>{7}.data(), 1);
  ProgressBlob outside("u", ProgressBlob::Mode::kRead);
  int flag = 0;
  RangeCodec(outside, 0, 1, 1)(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(outside.IsBad());
  // A value that does not exist makes the blob bad on opening, before any codec has run.
  ProgressBlob missing("none", ProgressBlob::Mode::kRead);
  EXPECT_TRUE(missing.IsBad());
}

TEST_F(GarageProgressTest, AWonVehicleComesAfterTheLatestAndOnlyOnce) {
  // The open vehicles a, b and e get the orders 0, 4 and 2, with the highest in the middle of the
  // list, so c has to receive 4 + 1 = 5 from a search for the maximum and not from a count.
  garage->m_Vehicles[0].unlockOrder = 0;
  garage->m_Vehicles[1].unlockOrder = 4;
  garage->m_Vehicles[4].unlockOrder = 2;
  garage->UnlockVehicle("c");
  EXPECT_TRUE(Unlocked(2));
  EXPECT_EQ(garage->m_Vehicles[2].unlockOrder, 5);
  // Unlocking again would give 6 if an open vehicle were numbered anew; an unknown name changes
  // nothing either.
  garage->UnlockVehicle("c");
  garage->UnlockVehicle("nobody");
  EXPECT_EQ(garage->m_Vehicles[2].unlockOrder, 5);
  // The open vehicles have the classes 1, 2, 3 and 0. The locked d, of class 5, does not count.
  EXPECT_EQ(garage->GetHighestUnlockedClass(), 3);
  // The list is sorted by unlock order, not by index: a (0), e (2), b (4). The multiplayer vehicle
  // c stands in the other list alone.
  EXPECT_EQ(garage->GetVehicleList(false), (std::vector<int>{0, 4, 1}));
  EXPECT_EQ(garage->GetVehicleList(true), (std::vector<int>{2}));
}

TEST_F(GarageProgressTest, SelectionsMoveToTheFirstVehicleOfTheirKindThatIsStillAvailable) {
  garage->m_Vehicles[0].flags[0] = 0;
  garage->m_SelectedVehicle = 0;
  // With a locked, the first open vehicle that is not a multiplayer one is b.
  EXPECT_EQ(garage->FixSelection(false), 1u);
  garage->m_Vehicles[1].flags[3] = 1;  // b needs the first pack, which is not there
  garage->m_SelectedVehicle = 1;
  // Neither a nor b can be taken now, c is a multiplayer vehicle and d is locked, so the choice
  // falls on e at index 4.
  EXPECT_EQ(garage->FixSelection(false), 4u);
  // The value 2 is bit 1 of the mask, the bit that makes the first pack count as installed. It
  // makes b available again, so the selection stays where it is.
  g_KelvoLogic.installedContentMask = 2;
  garage->m_SelectedVehicle = 1;
  EXPECT_EQ(garage->FixSelection(false), 1u);

  garage->m_SelectedMultiplayerVehicle = 4;  // open, but no multiplayer vehicle
  // 0 is also the answer when nothing fits, so it does not promise that vehicle 0 may be used:
  // here a is locked and no multiplayer vehicle.
  EXPECT_EQ(garage->FixSelection(true), 0u) << "no multiplayer vehicle is open yet";
  garage->UnlockVehicle("c");
  // The selection is set anew before each call, because FixSelection may have moved it.
  garage->m_SelectedMultiplayerVehicle = 4;
  EXPECT_EQ(garage->FixSelection(true), 2u);
}

TEST_F(GarageProgressTest, TheLayoutStoresColoursOnlyWhereTheyMayChangeAndNotForTheFixedClass) {
  garage->m_Vehicles[1].flags[0] = 0;
  garage->m_Vehicles[0].paintJob = 1;
  garage->m_Vehicles[0].parts[1].color = 0xFF0A141E;  // red 10, green 20, blue 30
  // This colour has to be missing from the stored bytes: d belongs to the fixed-colour class,
  // although its bars are in the changeable slot.
  garage->m_Vehicles[3].parts[1].color = 0xFF010203;
  garage->m_SelectedDriver = 1;
  garage->SaveProgress();
  // The value has no names or lengths, so its meaning rests on this order and on the lists the
  // scripts give. The colour's top byte is not stored either; it comes back as 0xFF on loading. In
  // all it is 15 bytes of selections, flags and orders and 17 of looks.
  const std::vector<uint8_t> expected = {
      0, 0, 0, 0, 1,  // selections: two bytes each for the vehicles, one for two drivers
      1, 0, 0, 0, 1,  // unlocked
      0, 0, 0, 0, 0,  // unlock orders
      1, 10, 20, 30,  // a: paint job and its changeable bar colour (red, green, blue)
      0, 255, 0, 0,   // b: the default quad's red bars
      0, 255, 0, 0,   // c
      1,              // d: the fixed-colour class keeps its paint job only
      0, 255, 0, 0};  // e
  EXPECT_EQ(Stored(), expected);

  // A fresh garage reads it all back.
  GarageDataManager loaded;
  // The scripts open b and give a the paint job 0, so the values checked below can come from
  // nowhere but the profile.
  loaded.LoadProgress();
  EXPECT_EQ(loaded.m_Vehicles[1].flags[0], 0);
  EXPECT_EQ(loaded.m_Vehicles[0].paintJob, 1);
  EXPECT_EQ(loaded.m_Vehicles[0].parts[1].color, 0xFF0A141Eu);
  EXPECT_EQ(loaded.m_SelectedDriver, 1u);
}

TEST_F(GarageProgressTest, StoredSelectionsOutsideTheListsAreCorrectedAndADamagedValueGivesTheDefaults) {
  // 7 and 200 lie past the five vehicles but still fit the two stored bytes. Saving lets them
  // through, and loading moves them to a usable vehicle.
  garage->m_SelectedVehicle = 7;
  garage->m_SelectedMultiplayerVehicle = 200;
  garage->SaveProgress();
  const std::vector<uint8_t> good = Stored();
  garage->LoadProgress();
  EXPECT_EQ(garage->m_SelectedVehicle, 0u);
  EXPECT_EQ(garage->m_SelectedMultiplayerVehicle, 0u) << "no multiplayer vehicle is open";

  // One byte too few and one too many: a value with bytes left over is refused just as a short one
  // is.
  for (const int change : {-1, +1}) {
    SCOPED_TRACE(change);
    std::vector<uint8_t> damaged = good;
    if (change < 0) damaged.pop_back();
    if (change > 0) damaged.push_back(0);
    // Five bytes of selections come first, so offset 5 is the open flag of a and offset 6 that of
    // b.
    damaged[6] = 0;  // b locked in the stored value
    Store(damaged);
    // Opening d in memory shows that a refused value resets the vehicles to the scripts' state
    // rather than leaving them as they were.
    garage->m_Vehicles[3].flags[0] = 1;
    garage->LoadProgress();
    EXPECT_TRUE(Unlocked(1)) << "the scripts' b";
    EXPECT_FALSE(Unlocked(3)) << "nothing of the partial read stays";
  }
  std::vector<uint8_t> outside = good;
  // The length is right this time; the flag's range of 0 to 1 alone makes the value bad.
  outside[5] = 2;  // a flag of 2 lies outside its range
  Store(outside);
  garage->m_Vehicles[3].flags[0] = 1;
  garage->LoadProgress();
  EXPECT_FALSE(Unlocked(3));
}

TEST_F(GarageProgressTest, ThreeHundredDriversTakeATwoByteSelection) {
  garage->SaveProgress();
  const size_t withTwo = Stored().size();
  // 255 drivers give the range 0 to 254, the widest that still fits one byte, so the size must not
  // change.
  garage->m_Drivers.resize(255);
  garage->SaveProgress();
  EXPECT_EQ(Stored().size(), withTwo);
  garage->m_Drivers.resize(300);
  garage->m_SelectedDriver = 299;
  garage->SaveProgress();
  const std::vector<uint8_t> bytes = Stored();
  // 300 drivers give the range 0 to 299, which takes two bytes. The one added byte moves
  // everything after the driver selection along.
  ASSERT_EQ(bytes.size(), withTwo + 1);
  // The driver selection follows the two vehicle selections of two bytes each. 299 is 0x12B,
  // stored as 43 and then 1.
  EXPECT_EQ(bytes[4], 299 & 0xFF);
  EXPECT_EQ(bytes[5], 299 >> 8);
  // Cleared in memory, so that the 299 below has to come from the stored value.
  garage->m_SelectedDriver = 0;
  garage->LoadProgress();
  EXPECT_EQ(garage->m_SelectedDriver, 299u);
}

TEST_F(GarageProgressTest, WhileThePredefinedQuadsAreEditedTheStoredLooksAreReadPast) {
  garage->m_Vehicles[0].paintJob = 1;
  garage->m_Vehicles[0].parts[1].color = 0xFF0A141E;
  garage->m_Vehicles[1].flags[0] = 0;
  garage->SaveProgress();
  // Set after saving, so the stored value holds the looks like any other.
  g_BrimelGameState.debug.EditPredefinedQuads = true;
  GarageDataManager loaded;
  // The bytes of the looks have to be consumed though they are not applied. Bytes left over make
  // the value bad, and then the scripts' open b would come back instead of the stored locked one.
  loaded.LoadProgress();
  EXPECT_EQ(loaded.m_Vehicles[0].paintJob, 0);
  EXPECT_EQ(loaded.m_Vehicles[0].parts[1].color, garage->MakeDefaultSetup().parts[1].color);
  EXPECT_EQ(loaded.m_Vehicles[1].flags[0], 0) << "the rest of the value still applies";
}

TEST_F(GarageProgressTest, RidersAndPaintJobsOpenOnceAndOnlyWhereTheyMay) {
  // A reference into m_Drivers, so it follows what the manager changes; the list must not be
  // resized while it is in use.
  DriverDefinition& mira = garage->m_Drivers[1];
  mira.unlocked = false;
  garage->m_SelectedDriver = 1;
  EXPECT_EQ(garage->FixDriverSelection(), 0u) << "a locked rider is no selection";
  // The debug switch makes a rider available without touching its own unlocked flag. It is cleared
  // again so that it cannot hide what UnlockDriver does.
  g_BrimelGameState.debug.UnlockAllDrivers = true;
  EXPECT_TRUE(mira.IsAvailable());
  g_BrimelGameState.debug.UnlockAllDrivers = false;
  garage->UnlockDriver("mira", true);
  EXPECT_TRUE(mira.unlocked && mira.newlyUnlocked);
  garage->m_SelectedDriver = 1;
  EXPECT_EQ(garage->FixDriverSelection(), 1u);
  // A content-pack rider needs the first pack even with every rider open.
  mira.texts[0] = "mira_dlc";
  g_BrimelGameState.debug.UnlockAllDrivers = true;
  // The switch overrides the lock but not the missing pack: both conditions have to hold for a
  // rider whose first text marks it as pack content.
  EXPECT_FALSE(mira.IsAvailable());
  g_KelvoLogic.installedContentMask = 2;
  EXPECT_TRUE(mira.IsAvailable());

  PaintJobDefinition& fire = garage->m_PaintJobs[1];
  // A paint job of the fixed-colour class cannot be opened by name; the same call works once the
  // class is 0.
  fire.classId = GarageDataManager::kFixedColourClass;
  garage->UnlockPaintJob("fire", true);
  EXPECT_FALSE(fire.unlocked);
  fire.classId = 0;
  // The second argument decides whether a newly opened paint job is also marked as new.
  garage->UnlockPaintJob("fire", false);
  EXPECT_TRUE(fire.unlocked);
  EXPECT_FALSE(fire.newlyUnlocked);
  // This call would set the mark if it got that far, but an open paint job is left alone.
  garage->UnlockPaintJob("fire", true);
  EXPECT_FALSE(fire.newlyUnlocked) << "open already: nothing happens";
}

}  // namespace garage_progress_test
}  // namespace kelvo_test
