// The garage data read from its scripts: slots, parts, riders, paint jobs and
// vehicles, their lookups, the default and random quads, and the rules of
// set-ups and their colours.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "foundation/Random.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// The lines that begin with "!" declare the argument types of each block, the rest is data. Slots
// are numbered in script order (frame 0, bars 1, wheels 2, empty 3), and the tests use those
// numbers, so a new slot belongs at the end and also raises every expected slot and part count.
constexpr const char* kSlots =
    "!BaseMesh(s, s, i)\n!Slot(s)\n!InstallDummy(s)\n!InGameMesh(s, s)\n!InGameType(s)\n!HasPaintJob(i)\n"
    "!UserCanChangeColor(i)\n!Parent(s)\n"
    "BaseMesh(\"atv\", \"atv_body\", 0)\nBaseMesh(\"buggy\", \"buggy_body\", 1)\n"
    "Slot(\"frame\") {\n InstallDummy(\"Dframe\")\n InGameMesh(\"f0.msh\", \"f1.msh\")\n InGameType(\"frame\")\n"
    " HasPaintJob(1)\n}\n"
    "Slot(\"bars\") {\n Parent(\"frame\")\n InGameType(\"Handlebar\")\n UserCanChangeColor(1)\n}\n"
    "Slot(\"wheels\") {\n Parent(\"nothing\")\n InGameType(\"wheel\")\n}\n"
    "Slot(\"empty\") {\n InGameType(\"seat\")\n}\n";

// A part's index is its place among the parts of its own slot: atv_frame_b is 1, bars_b is 1.
// Traction is declared with "i" on purpose, to show what becomes of a statistic that is not a
// float. Exactly two frames and one pair of bars are both unlocked and visible; the random quad
// test counts on that.
constexpr const char* kParts =
    "!Part(s)\n!Slot(s)\n!MeshName(s)\n!Color(f, f, f)\n!IsUnlockedAtLevel(i)\n!IsHidden(i)\n!Acceleration(f)\n"
    "!Traction(i)\n!MaxSpeed(f)\n!Logo(s)\n"
    "Part(\"atv_frame_a\") {\n Slot(\"frame\")\n MeshName(\"frame_mesh\")\n Color(0.5, 1.0, 0.0)\n"
    " Acceleration(0.25)\n Traction(3)\n Logo(\"logo_a\")\n}\n"
    "Part(\"atv_frame_b\") {\n Slot(\"frame\")\n Acceleration(0.5)\n MaxSpeed(1.5)\n}\n"
    "Part(\"atv_frame_locked\") {\n Slot(\"frame\")\n MeshName(\"x.mshes\")\n IsUnlockedAtLevel(2)\n}\n"
    "Part(\"bars_a\") {\n Slot(\"bars\")\n MeshName(\"\")\n IsHidden(1)\n}\n"
    "Part(\"bars_b\") {\n Slot(\"bars\")\n MeshName(\"bars.msh.old\")\n}\n"
    "Part(\"wheels_a\") {\n Slot(\"wheels\")\n IsUnlockedAtLevel(0)\n}\n"
    "Part(\"stray\") {\n Slot(\"no such slot\")\n}\n";

// The two heads of kai stand on either side of mira's, so the lookup has to pick by rider and
// still keep script order. Only mira has a Params block, with one float and one integer statistic.
constexpr const char* kDrivers =
    "!DriverHead(s, s)\n!Driver(s, s, s, s, s, s, s, s, s)\n!AddAnim(s, i)\n!Params()\n!Traction(f)\n"
    "!AirTurn(i)\n!IsEnabled(i)\n!IsUnlockedAtLevel(i)\n!NoBlink()\n"
    "DriverHead(\"kai\", \"h2\")\nDriverHead(\"mira\", \"m1\")\nDriverHead(\"kai\", \"h1\")\n"
    "Driver(\"kai\", \"p.msh\", \"ai.msh\", \"skin\", \"f.msh\", \"fs\", \"7\", \"8\", \"9\") {\n"
    " AddAnim(\"win\", 1)\n AddAnim(\"lose\", 0)\n IsUnlockedAtLevel(1)\n}\n"
    "Driver(\"mira\", \"p2.msh\", \"\", \"\", \"\", \"\", \"\", \"\", \"\") {\n Params() {\n  Traction(0.5)\n"
    "  AirTurn(2)\n }\n IsUnlockedAtLevel(2)\n IsEnabled(0)\n NoBlink()\n}\n";

// The second job's name and its skin name differ only in case, which lets a test tell a lookup by
// name from one by skin.
constexpr const char* kPaintJobs =
    "!PaintJob(s)\n!SkinName(s)\n!Unlocked(i)\n!Hidden(i)\n!ClassId(i)\n"
    "PaintJob(\"plain\") {\n SkinName(\"default\")\n Unlocked(1)\n}\n"
    "PaintJob(\"fire\") {\n SkinName(\"Fire\")\n Hidden(1)\n ClassId(2)\n}\n";

// One vehicle has no Params and must get its statistics from its parts; the other has Params that
// must win over the 0.25 of its frame. The part "nobody" and the paint job "unknown" match nothing
// in the other scripts.
constexpr const char* kVehicles =
    "!Vehicle(s)\n!IsUnlocked(i)\n!ForceNotAvailable(i)\n!IsMultiplayer(i)\n!DLCRequired(i)\n!PaintJob(s)\n"
    "!BaseMeshId(i)\n!ClassId(i)\n!Params()\n!Acceleration(f)\n!Part(s)\n!CPart(s, f, f, f)\n"
    "Vehicle(\"summed\") {\n IsUnlocked(1)\n ForceNotAvailable(0)\n PaintJob(\"fire\")\n BaseMeshId(1)\n"
    " ClassId(3)\n Part(\"atv_frame_b\")\n CPart(\"bars_b\", 1.0, 0.5, 0.0)\n Part(\"nobody\")\n}\n"
    "Vehicle(\"given\") {\n PaintJob(\"unknown\")\n IsMultiplayer(2)\n DLCRequired(1)\n"
    " Params() {\n  Acceleration(2.0)\n }\n Part(\"atv_frame_a\")\n}\n";

class GarageDataManagerTest : public KelvoGameFixture {
 protected:
  // Must run before Read(), as the scripts are read while the manager is constructed. Only slots
  // and parts can be replaced; the vehicles stay the same and may then name parts that the
  // replaced script lacks.
  void WriteGarage(const char* slots = kSlots, const char* parts = kParts) {
    WriteDataFile(GarageDataManager::kSlotsPath, slots);
    WriteDataFile(GarageDataManager::kPartsPath, parts);
    WriteDataFile(GarageDataManager::kDriversPath, kDrivers);
    WriteDataFile(GarageDataManager::kPaintJobsPath, kPaintJobs);
    WriteDataFile(GarageDataManager::kVehiclesPath, kVehicles);
  }
  // The caller owns the manager, and the tests keep pointers into its lists, so it has to stay
  // alive until their last check.
  std::unique_ptr<GarageDataManager> Read() { return std::make_unique<GarageDataManager>(); }
};

TEST(GarageRulesTest, SlotTypesAreTheExactNamesInOrder) {
  const char* names[] = {"body",   "boost",   "exhaust", "frame", "bumper", "suspension", "swingarm",
                         "handlebar", "engine", "nerfbar", "seat",  "fender", "wheel",      "shadow"};
  // The place in the list is the type number itself, the value kept in a slot's inGameType:
  // "frame" is 3. A reordered name would change the meaning of every stored number.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(PartSlotTypeFromName(names[i]), i) << names[i];
  // Wrong case, a plural, a space on either side and the empty text all miss; the name is neither
  // trimmed nor folded.
  for (const char* other : {"Body", "wheels", " seat", "", "shadow "}) EXPECT_EQ(PartSlotTypeFromName(other), -1);
}

TEST(GarageRulesTest, ShortNamesDropTheirMakersPrefixOnlyAtTheStart) {
  // The prefix needs its underscore and lower case: "buggy" and "ATV_frame" stay whole, while
  // "atv_" leaves an empty name. Brakes are the exception to plain cutting, as "atv_brakes_heavy"
  // gives "brake_a" and not "brakes_heavy".
  const std::pair<const char*, const char*> cases[] = {
      {"atv_brake", "brake_a"},          {"atv_brakes_heavy", "brake_a"}, {"atv_frame_01", "frame_01"},
      {"buggy_wheels", "wheels"},        {"ATV_frame", "ATV_frame"},      {"my_atv_frame", "my_atv_frame"},
      {"atv_", ""},                      {"buggy", "buggy"},              {"Buggy_seat", "Buggy_seat"}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(PartDefinition::ShortNameOf(name), expected) << name;
}

TEST(GarageRulesTest, PackColorTruncatesClampsAndIsOpaque) {
  // Each channel is clamped to 0..1, multiplied by 255 and cut to a whole number, with red above
  // green above blue and alpha always 0xFF. So 0.5 gives 127.5 and then 0x7F, and 0.999 gives
  // 254.7 and then 0xFE, where rounding would give 0xFF.
  struct Case {
    float r, g, b;
    uint32_t packed;
  } cases[] = {{1.2f, -0.5f, 0.5f, 0xFFFF007Fu},
               {1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
               {0.0f, 0.0f, 0.0f, 0xFF000000u},
               {0.999f, 0.5019608f, 0.004f, 0xFFFE8001u}};
  for (const Case& c : cases) EXPECT_EQ(PackColor(c.r, c.g, c.b), c.packed) << c.r << " " << c.g << " " << c.b;
}

TEST(GarageRulesTest, APartPacksIntoOneWordAndBackWithAnOpaqueColour) {
  VehicleSetup setup;
  setup.parts.resize(2);
  setup.parts[0] = {3, 0x000A141Eu};  // red 10, green 20, blue 30, no alpha
  // Three colour bytes leave one byte for the part index and no room for alpha. Here 0x1E, 0x14
  // and 0x0A are followed by index 0x03.
  const uint32_t code = setup.PackPart(0);
  EXPECT_EQ(code, 0x1E140A03u) << "blue, green, red from the highest byte, then the index";
  // Unpacking into the other entry shows that the word alone carries the part; the alpha, 0 before
  // packing, comes back as 0xFF.
  setup.UnpackPart(code, 1);
  EXPECT_EQ(setup.parts[1].partIndex, 3);
  EXPECT_EQ(setup.parts[1].color, 0xFF0A141Eu);

  // Colours are stored as bytes, so a float does not survive exactly: 0.5 is kept as 127 and read
  // back as 127/255, about 0.498.
  setup.SetPartColour(0, 1.0f, 0.5f, 0.0f);
  const std::array<float, 3> rgb = setup.GetPartColour(0);
  EXPECT_FLOAT_EQ(rgb[0], 1.0f);
  EXPECT_FLOAT_EQ(rgb[1], 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgb[2], 0.0f);
}

TEST(GarageRulesTest, SetupsCompareByTheirLookAlone) {
  VehicleSetup a;
  a.parts = {{1, 0xFF102030u}, {0, 0xFFFFFFFFu}};
  a.name = "quad";
  a.baseMeshId = 0;
  a.paintJob = 1;
  VehicleSetup b = a;
  // Same red, green and blue as the original with only the alpha changed from 0xFF to 0, so the
  // comparison has to mask the top byte.
  b.parts[0].color = 0x00102030u;
  b.statistics[2] = 5.0f;
  b.classId = 4;
  b.flags[0] = 1;
  b.unlockOrder = 3;
  b.defaultPaintJob = 7;
  EXPECT_TRUE(a == b) << "alpha, statistics, class, order and flags do not count";
  // Changes a single field in a fresh copy of the first setup, so each check below stands for that
  // field alone. A new field that belongs to the look needs its own line here.
  const auto differs = [&a](void (*change)(VehicleSetup&)) {
    VehicleSetup c = a;
    change(c);
    return !(a == c);
  };
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.parts[1].partIndex = 1; }));
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.parts[0].color = 0xFF102031u; }));
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.parts.pop_back(); }));
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.name = "other"; }));
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.baseMeshId = 1; }));
  EXPECT_TRUE(differs([](VehicleSetup& c) { c.paintJob = 0; }));
}

TEST(GarageRulesTest, StatisticsMultiplyChannelByChannel) {
  VehicleStatistics a, b;
  // Nine channels with different values, so a channel that is skipped or mixed up with another
  // shows. The product goes into the first argument: channel 4 becomes 4 * 0.5 = 2.
  for (size_t i = 0; i < 9; ++i) a[i] = static_cast<float>(i), b[i] = 0.5f;
  VehicleStatistics::Multiply(a, b);
  for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(a[i], 0.5f * static_cast<float>(i));
}

TEST_F(GarageDataManagerTest, SlotsAndPartsReadWithTheirDefaultsAndRules) {
  WriteGarage();
  auto garage = Read();
  ASSERT_EQ(garage->m_BaseMeshes.size(), 2u);
  EXPECT_EQ(garage->m_BaseMeshes[1].secondText, "buggy_body");
  EXPECT_EQ(garage->m_BaseMeshes[1].kind, 1);
  ASSERT_EQ(garage->m_Slots.size(), 4u);
  const SlotDefinition& frame = garage->m_Slots[0];
  EXPECT_EQ(frame.defaultDummy, "frame_a");
  EXPECT_EQ(frame.installDummy, "Dframe");
  EXPECT_EQ(frame.inGameMeshes[1], "f1.msh");
  // The script's "frame" turned into its number in the type list.
  EXPECT_EQ(frame.inGameType, 3);
  EXPECT_TRUE(frame.hasPaintJob);
  EXPECT_EQ(frame.parent, -1);
  // A parent is named in the script but kept as a slot index, with -1 for none: bars names
  // "frame", which is slot 0.
  EXPECT_EQ(garage->m_Slots[1].parent, 0);
  EXPECT_EQ(garage->m_Slots[1].inGameType, -1) << "slot type names are case-sensitive";
  EXPECT_TRUE(garage->m_Slots[1].userCanChangeColor);
  EXPECT_EQ(garage->m_Slots[2].parent, -1) << "a parent nobody is";
  EXPECT_TRUE(garage->m_Slots[3].parts.empty());

  ASSERT_EQ(frame.parts.size(), 3u);
  const PartDefinition& a = frame.parts[0];
  // The script says "frame_mesh"; the extension is added because the name holds no ".msh".
  EXPECT_EQ(a.meshName, "frame_mesh.msh");
  EXPECT_EQ(a.shortName, "frame_a");
  EXPECT_EQ(a.logo, "logo_a");
  EXPECT_TRUE(a.hasColor);
  EXPECT_FLOAT_EQ(a.color[0], 0.5f);
  EXPECT_FLOAT_EQ(a.statistics[0], 0.25f);
  EXPECT_FLOAT_EQ(a.statistics[4], 0.0f) << "an integer statistic reads 0.0";
  EXPECT_TRUE(a.unlocked);
  // Each part points back at its slot inside m_Slots, so that vector must not reallocate once the
  // parts are linked.
  EXPECT_EQ(a.slot, &frame);
  EXPECT_EQ(frame.parts[1].meshName, "frame_mesh.msh") << "no mesh: the slot's first part's";
  EXPECT_FALSE(frame.parts[1].hasColor);
  EXPECT_FLOAT_EQ(frame.parts[1].color[1], 1.0f);
  EXPECT_EQ(frame.parts[2].meshName, "x.mshes") << "contains \".msh\"";
  EXPECT_FALSE(frame.parts[2].unlocked);
  // An empty mesh name that the script does give stays empty: it gets no extension and does not
  // fall back to another part's mesh.
  EXPECT_EQ(garage->m_Slots[1].parts[0].meshName, "");
  EXPECT_TRUE(garage->m_Slots[1].parts[0].hidden);
  EXPECT_EQ(garage->m_Slots[1].parts[1].meshName, "bars.msh.old");
  EXPECT_FALSE(garage->m_Slots[2].parts[0].unlocked) << "unlocked at level 0 is not level 1";
  EXPECT_EQ(garage->FindPart("stray"), nullptr) << "a part for no slot is dropped";

  EXPECT_EQ(garage->FindSlotIndex("wheels"), 2);
  EXPECT_EQ(garage->FindSlotIndex("Wheels"), -1);
  EXPECT_EQ(garage->FindPart("bars_b"), &garage->m_Slots[1].parts[1]);
  EXPECT_EQ(garage->FindPart("BARS_B"), nullptr);
}

TEST_F(GarageDataManagerTest, AColourWrittenInIntegersIsBlack) {
  WriteGarage(kSlots,
              "!Part(s)\n!Slot(s)\n!Color(i, i, i)\nPart(\"atv_frame_a\") {\n Slot(\"frame\")\n Color(1, 1, 1)\n}\n");
  auto garage = Read();
  ASSERT_EQ(garage->m_Slots[0].parts.size(), 1u);
  const PartDefinition& part = garage->m_Slots[0].parts[0];
  // The channels declared as integers read as 0, yet the colour still counts as given. The part
  // therefore installs as opaque black and not as the white of a part without a colour.
  EXPECT_TRUE(part.hasColor);
  EXPECT_EQ(part.InstallColor(), 0xFF000000u);
}

TEST_F(GarageDataManagerTest, RidersHeadsAndPaintJobs) {
  WriteGarage();
  auto garage = Read();
  ASSERT_EQ(garage->GetDriverDefinitionCount(), 2);
  const DriverDefinition* kai = garage->FindDriver("kai");
  ASSERT_NE(kai, nullptr);
  EXPECT_EQ(kai->texts[8], "9");
  EXPECT_EQ(kai->playerMesh, "p.msh");
  EXPECT_EQ(kai->aiMesh, "ai.msh");
  EXPECT_EQ(kai->skin, "skin");
  ASSERT_EQ(kai->animations.size(), 2u);
  EXPECT_EQ(kai->animations[0], (std::pair<std::string, bool>{"win", true}));
  EXPECT_FALSE(kai->animations[1].second);
  // A rider without Params has 1.0 in every statistic, the neutral value for multiplying, whereas
  // parts start from 0.0.
  for (float value : kai->statistics) EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_TRUE(kai->unlocked);
  EXPECT_TRUE(kai->blink);
  EXPECT_TRUE(kai->IsAvailable());
  const DriverDefinition* mira = garage->GetDriverDefinition(1);
  ASSERT_NE(mira, nullptr);
  // Traction is statistic 4 and AirTurn statistic 7; those that Params does not name, such as 0,
  // keep their 1.0.
  EXPECT_FLOAT_EQ(mira->statistics[4], 0.5f);
  EXPECT_FLOAT_EQ(mira->statistics[7], 0.0f) << "an integer statistic reads 0.0";
  EXPECT_FLOAT_EQ(mira->statistics[0], 1.0f);
  EXPECT_FALSE(mira->unlocked);
  EXPECT_FALSE(mira->enabled);
  EXPECT_FALSE(mira->blink);
  EXPECT_EQ(garage->FindDriver("Kai"), nullptr);
  EXPECT_EQ(garage->GetDriverDefinition(2), nullptr);
  EXPECT_EQ(garage->GetDriverHeads("kai"), (std::vector<std::string>{"h2", "h1"}));
  EXPECT_TRUE(garage->GetDriverHeads("nobody").empty());

  ASSERT_EQ(garage->m_PaintJobs.size(), 2u);
  EXPECT_TRUE(garage->m_PaintJobs[0].unlocked && garage->m_PaintJobs[0].unlockedAtStart);
  EXPECT_EQ(garage->m_PaintJobs[0].classId, -1);
  const PaintJobDefinition* fire = garage->FindPaintJob("fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->skinName, "Fire");
  EXPECT_TRUE(fire->hidden);
  EXPECT_EQ(fire->classId, 2);
  EXPECT_EQ(garage->FindPaintJobIndex("Fire"), -1);
}

TEST_F(GarageDataManagerTest, VehiclesStartFromTheDefaultQuadAndTakeTheirParts) {
  WriteGarage();
  auto garage = Read();
  ASSERT_EQ(garage->m_Vehicles.size(), 2u);
  const VehicleSetup* summed = garage->FindVehicle("summed");
  ASSERT_NE(summed, nullptr);
  // A vehicle has one entry for each garage slot, in slot order, however many parts its script
  // names. Code may thus index its parts by slot.
  ASSERT_EQ(summed->parts.size(), 4u);
  EXPECT_EQ(summed->parts[0].partIndex, 1);
  EXPECT_EQ(summed->parts[0].color, 0xFFFFFFFFu) << "a part without a colour is white";
  EXPECT_EQ(summed->parts[1].partIndex, 1);
  EXPECT_EQ(summed->parts[1].color, 0xFFFF7F00u);
  EXPECT_EQ(summed->parts[3].partIndex, 0) << "a slot without parts keeps part 0";
  EXPECT_EQ(summed->paintJob, 1);
  EXPECT_EQ(summed->defaultPaintJob, 1);
  EXPECT_EQ(summed->baseMeshId, 1);
  EXPECT_EQ(summed->classId, 3);
  // The flags are, in order, unlocked, force-not-available, multiplayer and DLC required. The
  // second is set by the mere presence of its line, here ForceNotAvailable(0).
  EXPECT_EQ(summed->flags, (std::array<uint8_t, 4>{1, 1, 0, 0})) << "force-not-available whatever its value";
  EXPECT_FLOAT_EQ(summed->statistics[0], 0.5f) << "no Params: its parts' statistics summed";
  EXPECT_FLOAT_EQ(summed->statistics[2], 1.5f);

  const VehicleSetup* given = garage->FindVehicle("given");
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->paintJob, 0) << "an unknown paint job is the first";
  // Flags are stored as 0 or 1, so IsMultiplayer(2) becomes 1.
  EXPECT_EQ(given->flags, (std::array<uint8_t, 4>{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(given->statistics[0], 2.0f);
  // With Params given, a statistic it leaves out is 0.0; nothing is filled in from the parts.
  EXPECT_FLOAT_EQ(given->statistics[2], 0.0f);
  EXPECT_EQ(given->parts[0].color, PackColor(0.5f, 1.0f, 0.0f)) << "a part with a colour keeps it";
  EXPECT_EQ(given->baseMeshId, -1);
  EXPECT_EQ(garage->FindVehicle("Given"), nullptr);

  const VehicleSetup fallback = garage->MakeDefaultSetup();
  ASSERT_EQ(fallback.parts.size(), 4u);
  EXPECT_EQ(fallback.parts[0].color, PackColor(0.5f, 1.0f, 0.0f));
  // The default takes part 0 of every slot without asking whether it may be used: the bars' part 0
  // is hidden, and the empty slot has no part at all.
  for (const auto& entry : fallback.parts) EXPECT_EQ(entry.partIndex, 0);
  EXPECT_TRUE(fallback.name.empty());
  EXPECT_EQ(fallback.classId, -1);
}

TEST_F(GarageDataManagerTest, ARandomQuadDrawsOnlyUnlockedVisiblePartsFromTheSharedStream) {
  WriteGarage();
  auto garage = Read();
  std::set<int> frames;
  RandomSetSeed(7);
  for (int draw = 0; draw < 200; ++draw) {
    // The state is noted before the draw so that the test can replay the same steps and know the
    // result in advance.
    const uint64_t before = rnd::GetState();
    const VehicleSetup setup = garage->MakeRandomSetup();
    ASSERT_EQ(setup.parts.size(), 4u);
    // Only the frame and the bars have usable parts: two steps.
    const uint64_t first = rnd::Step(before);
    // The bars take a step although only one of them is usable, while slots with no usable part
    // take none. One step more or less would shift every later draw from the shared stream.
    EXPECT_EQ(rnd::GetState(), rnd::Step(first));
    // The draw takes 31 bits of the state from bit 16 up, modulo the number of usable parts. With
    // two frames an odd value gives atv_frame_b. The result equals the part index only because the
    // usable frames are the first two.
    EXPECT_EQ(setup.parts[0].partIndex, static_cast<int>(((first >> 16) & 0x7FFFFFFFu) % 2));
    frames.insert(setup.parts[0].partIndex);
    EXPECT_EQ(setup.parts[1].partIndex, 1) << "the hidden bars are never drawn";
    EXPECT_EQ(setup.parts[2].partIndex, 0);
    EXPECT_EQ(setup.parts[2].color, 0xFFFFFFFFu) << "no usable wheels: part 0 in white";
    const uint32_t frameColour = setup.parts[0].partIndex == 0 ? PackColor(0.5f, 1.0f, 0.0f) : 0xFFFFFFFFu;
    EXPECT_EQ(setup.parts[0].color, frameColour);
  }
  EXPECT_EQ(frames, (std::set<int>{0, 1})) << "both unlocked frames come up, the locked one never";
}

TEST_F(GarageDataManagerTest, MissingScriptsLeaveEverythingEmpty) {
  // No script was written in this test, so the constructor meets missing files; lookups must then
  // answer null or -1 and the random quad must cope with no slots.
  auto garage = Read();
  EXPECT_TRUE(garage->m_Slots.empty());
  EXPECT_TRUE(garage->m_Drivers.empty());
  EXPECT_TRUE(garage->m_PaintJobs.empty());
  EXPECT_TRUE(garage->m_Vehicles.empty());
  EXPECT_TRUE(garage->MakeRandomSetup().parts.empty());
  EXPECT_EQ(garage->FindPart("atv_frame_a"), nullptr);
  EXPECT_EQ(garage->FindSlotIndex("frame"), -1);
}

TEST_F(GarageDataManagerTest, PartMeshesLeaveTheListInOrder) {
  auto garage = Read();
  GameObject a, b, c;
  for (IGSObject* part : {static_cast<IGSObject*>(&a), static_cast<IGSObject*>(&b), static_cast<IGSObject*>(&c)}) {
    garage->AddPartMesh(part);
  }
  garage->RemovePartMesh(&b);
  // Removing an object that is no longer in the list does nothing, and the others keep their
  // order.
  garage->RemovePartMesh(&b);
  EXPECT_EQ(garage->GetPartMeshes(), (std::vector<IGSObject*>{&a, &c}));
}

TEST_F(GarageDataManagerTest, TheBundledGarageReadsAndNamesMeshesThatExist) {
  const std::filesystem::path bundled = ZX_TEST_DATA_DIR "/../../data/Zephyrix";
  // The copy goes into the test's own data folder, where the manager reads. Without
  // overwrite_existing, a file already there would make the copy throw.
  std::filesystem::copy(bundled / "Data", dir_ / "data" / "Data",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  auto garage = Read();
  ASSERT_GE(garage->m_Slots.size(), 3u);
  EXPECT_EQ(garage->m_Drivers.size(), 2u);
  // Two of their own, then the rewards of the experience levels.
  EXPECT_EQ(garage->m_PaintJobs.size(), 6u);
  EXPECT_EQ(garage->m_Vehicles.size(), 7u);
  ASSERT_NE(garage->FindPaintJob("paintjob_05"), nullptr);
  EXPECT_FALSE(garage->FindPaintJob("paintjob_05")->unlocked);
  ASSERT_NE(garage->FindVehicle("single01"), nullptr);
  for (const SlotDefinition& slot : garage->m_Slots) {
    // An unknown type name reads as -1, so this catches a misspelt or wrongly cased type in the
    // bundled slots.
    EXPECT_GE(slot.inGameType, 0) << slot.name;
    EXPECT_GE(slot.parts.size(), 2u) << slot.name;
    for (const std::string& mesh : slot.inGameMeshes) {
      // The script names a ".msh", but the data holds a description beside it: the name is cut at
      // its first dot, so "f0.msh" is looked up as "f0.mdesc".
      const std::string desc = mesh.substr(0, mesh.find('.')) + ".mdesc";
      EXPECT_TRUE(std::filesystem::exists(bundled / "Data/Meshes" / desc)) << mesh;
    }
    for (const PartDefinition& part : slot.parts) {
      const std::string desc = part.meshName.substr(0, part.meshName.find('.')) + ".mdesc";
      EXPECT_TRUE(std::filesystem::exists(bundled / "Data/Meshes" / desc)) << part.name;
    }
  }
  const VehicleSetup* raptor = garage->FindVehicle("Raptor");
  ASSERT_NE(raptor, nullptr);
  ASSERT_EQ(raptor->parts.size(), garage->m_Slots.size());
  EXPECT_EQ(raptor->parts[1].color, PackColor(0.1f, 0.4f, 0.9f));
  // Part 0 is what the default quad would give, so another index shows that the vehicle's own
  // frame line was applied.
  EXPECT_NE(raptor->parts[0].partIndex, 0);
}

}  // namespace
}  // namespace kelvo_test
