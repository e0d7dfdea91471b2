// The game-logic records and the content-pack queries of the race game object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"

namespace kelvo_test {
namespace {

// Records what the game hands it; races are given by the test.
class KgLogic : public GameObject, public IKelvoLogicRecord {
 public:
  // The fixture maps the name KelvoLogic to this class record, so the records the game makes are
  // KgLogic objects that the tests can cast back to.
  static CRTTIGameScript<KgLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetGameModeType(int type) override { modeType = type; }
  void ReadScript(const char* path) override { scripts.emplace_back(path); }
  // All ten entries hold the address of this record's own carSlots. They can be compared to tell
  // one record from another, but must not be followed, since no CarInfo lies behind them.
  void CreateCarSlots() override { cars.assign(10, reinterpret_cast<CarInfo*>(&carSlots)); }
  int GetCarCount() const override { return static_cast<int>(cars.size()); }
  // There is no range check: index must lie in 0 to GetCarCount() - 1, and a negative one turns
  // into a huge size_t.
  CarInfo* GetCar(int index) const override { return cars[static_cast<size_t>(index)]; }
  // Returns the content of the first entry that matches both name and variant. With {"Glacier", 1,
  // 3} in races, ("Glacier", 1) gives 3, while an unlisted pair gives -1. trackName must not be
  // null, as it is compared with a std::string.
  int FindRaceContentIndex(const char* trackName, int variant) const override {
    for (const auto& [name, v, content] : races) {
      if (name == trackName && v == variant) return content;
    }
    return -1;
  }

  // Starts at a number the tests never expect from SetGameModeType, so a record whose type was
  // never set can be told from one set to -1.
  int modeType = -100;
  std::vector<std::string> scripts;
  std::vector<CarInfo*> cars;
  int carSlots = 0;
  struct Race {
    std::string name;
    int variant;
    int content;
  };
  std::vector<Race> races;
};
CRTTIGameScript<KgLogic> KgLogic::s_RTTI("KgTestLogic", 0x2F7B0, &NoRTTIFields, &GameObject::s_RTTI);

// Gives null both for a list that is too short and for a record of another class, so callers need
// one check for either.
KgLogic* LogicAt(const std::vector<IKelvoLogicRecord*>& list, size_t index) {
  return index < list.size() ? dynamic_cast<KgLogic*>(list[index]) : nullptr;
}

class KelvoGameLogicTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    // Records are made when an accessor first asks for them, not in MakeGame, so a test may still
    // write its script files after SetUp.
    lookup.names["KelvoLogic"] = &KgLogic::s_RTTI;
    MakeGame();
  }
};

TEST_F(KelvoGameLogicTest, EachModeReadsItsScriptsInOrderAndOnlyAnUnbrokenRunOfNumberedRaces) {
  // Lines with "!" declare a command's signature. The Other call between the two modes must be
  // passed over and the lower-case addmode accepted, which leaves two records.
  WriteDataFile("Data/Logic/GameModes.scr",
                "!AddMode(s, s)\n!Other(s)\n"
                "AddMode(\"SimpleRace\", \"Modes/Simple/\")\nOther(\"x\")\naddmode(\"Hover\", \"Modes/Hover/\")\n");
  // The files are empty because KgLogic notes paths without reading them. For Simple the gap at 2
  // ends the run, so races_3 is not read; for Hover the run ends at once, since races_0 is absent.
  for (const char* file : {"Modes/Simple/cars.scr", "Modes/Simple/races_0.scr", "Modes/Simple/races_1.scr",
                           "Modes/Simple/races_3.scr", "Modes/Simple/races.scr", "Modes/Simple/realms.scr",
                           "Data/Logic/Garage/parts.scr", "Modes/Hover/races_1.scr", "Modes/Hover/drivers.scr",
                           "Data/Logic/MultiplayerRaces_0.scr", "Data/Logic/MultiplayerRaces.scr"}) {
    WriteDataFile(file, "");
  }
  ASSERT_NE(KelvoGame::GetKelvoLogic(), nullptr);
  ASSERT_EQ(g_KelvoLogic.logic.size(), 2u);
  // The test writes none of these eight files, yet both modes must ask for them: unlike the
  // numbered races, they are read without regard to whether they exist.
  const std::vector<std::string> packsAndRegions = {"races_DLC_1.scr", "races_DLC_2.scr", "races_DLC_3.scr",
                                                    "races_DLC_4.scr", "races_DLC_5.scr", "races_DLC_6.scr",
                                                    "races_DLC_7.scr", "Data/Logic/Regions_Kelvo.scr"};
  std::vector<std::string> simple = {"Modes/Simple/cars.scr",   "Modes/Simple/races_0.scr",
                                     "Modes/Simple/races_1.scr", "Modes/Simple/races.scr",
                                     "Modes/Simple/realms.scr",  "Data/Logic/Garage/parts.scr"};
  simple.insert(simple.end(), packsAndRegions.begin(), packsAndRegions.end());
  std::vector<std::string> hover = {"Modes/Hover/drivers.scr", "Data/Logic/Garage/parts.scr"};
  hover.insert(hover.end(), packsAndRegions.begin(), packsAndRegions.end());

  KgLogic* first = LogicAt(g_KelvoLogic.logic, 0);
  KgLogic* second = LogicAt(g_KelvoLogic.logic, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetName(), std::string("SimpleRace"));
  EXPECT_EQ(first->modeType, 0);
  EXPECT_EQ(first->scripts, simple);
  EXPECT_EQ(first->GetCarCount(), 10);
  // A name that is no game mode still gets its record, of no mode type.
  EXPECT_EQ(second->GetName(), std::string("Hover"));
  EXPECT_EQ(second->modeType, -1);
  EXPECT_EQ(second->scripts, hover);
  EXPECT_EQ(g_KelvoLogic.currentLogicIndex, 0);

  KgLogic* multiplayer = LogicAt(g_KelvoLogic.multiplayerLogic, 0);
  ASSERT_NE(multiplayer, nullptr);
  EXPECT_EQ(g_KelvoLogic.multiplayerLogic.size(), 1u);
  EXPECT_EQ(multiplayer->GetName(), std::string("Multiplayer"));
  // Still the starting value, so SetGameModeType was not called on the multiplayer record; the
  // empty car list below shows the same for CreateCarSlots.
  EXPECT_EQ(multiplayer->modeType, -100);
  // The game passes these paths with backslashes although the files were written with forward
  // slashes, and the strings are compared exactly.
  EXPECT_EQ(multiplayer->scripts,
            (std::vector<std::string>{"Data\\Logic\\MultiplayerRaces_0.scr", "Data\\Logic\\MultiplayerRaces.scr"}));
  EXPECT_EQ(multiplayer->GetCarCount(), 0);

  // Deleting the records goes through the engine and empties both lists.
  const int firstId = first->GetID();
  KelvoGame::DeleteLogic();
  EXPECT_TRUE(g_KelvoLogic.logic.empty());
  EXPECT_TRUE(g_KelvoLogic.multiplayerLogic.empty());
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(firstId), nullptr);
}

TEST_F(KelvoGameLogicTest, AccessorsReadTheLogicOnFirstUseAndAnswerTheCurrentRecord) {
  WriteDataFile("Data/Logic/GameModes.scr",
                "!AddMode(s, s)\nAddMode(\"SimpleRace\", \"A/\")\nAddMode(\"Arena\", \"B/\")\n");
  // An index asked of an empty list gives way to the current one.
  IKelvoLogicRecord* record = KelvoGame::GetKelvoLogicAt(5);
  ASSERT_EQ(g_KelvoLogic.logic.size(), 2u);
  EXPECT_EQ(record, g_KelvoLogic.logic[0]);
  EXPECT_EQ(KelvoGame::GetKelvoLogicAt(1), g_KelvoLogic.logic[1]);
  // With the list filled, an index outside 0 to 1 gives null and no longer falls back to the
  // current record as the 5 above did.
  EXPECT_EQ(KelvoGame::GetKelvoLogicAt(2), nullptr);
  EXPECT_EQ(KelvoGame::GetKelvoLogicAt(-1), nullptr);
  g_KelvoLogic.currentLogicIndex = 1;
  EXPECT_EQ(KelvoGame::GetKelvoLogic(), g_KelvoLogic.logic[1]);
  g_KelvoLogic.currentLogicIndex = 7;
  EXPECT_EQ(KelvoGame::GetKelvoLogic(), nullptr);

  // Outside the editor no vehicle is made up; the editor takes the mode's first.
  g_KelvoLogic.currentLogicIndex = 0;
  EXPECT_EQ(KelvoGame::GetCurrentCarInfo(), nullptr);
  engine::SetGameInEditorDirect(true);
  // The pointer is the address of carSlots inside record 0, so equality also proves which record
  // the vehicle came from.
  EXPECT_EQ(KelvoGame::GetCurrentCarInfo(), LogicAt(g_KelvoLogic.logic, 0)->cars[0]);
  engine::SetGameInEditorDirect(false);
}

TEST_F(KelvoGameLogicTest, WithoutModesOrWithoutTheRecordClassThereIsNoCurrentRecord) {
  // No modes file: the multiplayer record is still made, and reading again
  // (as every accessor does while there are no modes) keeps just one.
  const size_t objectsBefore = engine::ObjectManager().GetObjects().size();
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(KelvoGame::GetKelvoLogic(), nullptr);
    EXPECT_EQ(KelvoGame::GetKelvoLogicAt(0), nullptr);
    EXPECT_EQ(g_KelvoLogic.currentLogicIndex, -1);
    EXPECT_EQ(g_KelvoLogic.multiplayerLogic.size(), 1u);
  }
  // Six accessor calls ran in the loop, yet the engine holds one object more than before, so the
  // replaced records were really deleted and not just dropped from the list.
  EXPECT_EQ(engine::ObjectManager().GetObjects().size(), objectsBefore + 1);
  KelvoGame::DeleteLogic();

  // KelvoLogic now resolves to no class, so even a valid modes file yields no record in either
  // list.
  lookup.names.erase("KelvoLogic");
  lookup.hideUnserved = true;
  WriteDataFile("Data/Logic/GameModes.scr", "!AddMode(s, s)\nAddMode(\"SimpleRace\", \"A/\")\n");
  EXPECT_EQ(KelvoGame::GetKelvoLogic(), nullptr);
  EXPECT_TRUE(g_KelvoLogic.logic.empty());
  EXPECT_TRUE(g_KelvoLogic.multiplayerLogic.empty());
}

TEST_F(KelvoGameLogicTest, ContentPacksDecideWhichTracksAndModesArePlayable) {
  WriteDataFile("Data/Logic/GameModes.scr", "!AddMode(s, s)\nAddMode(\"SimpleRace\", \"A/\")\n");
  ASSERT_NE(KelvoGame::GetKelvoLogic(), nullptr);
  // Has to follow the first accessor call, which makes the record. The last number is the content
  // pack: 0 for the base game, otherwise the bit to look for in the installed mask.
  LogicAt(g_KelvoLogic.logic, 0)->races = {{"Quarry", 0, 0}, {"Glacier", 0, 2}, {"Glacier", 1, 3}};
  KelvoLogicState& state = g_KelvoLogic;
  state.installedContentMask = 1u << 2;
  state.contentFeatures[4 + 0] = 1;   // simple race: base game
  state.contentFeatures[4 + 2] = 4;   // stunt challenge: pack 2
  state.contentFeatures[4 + 7] = 4;   // team flag only, not the plain flag mode
  state.contentFeatures[1] = 1;
  const KelvoGame& made = *game;

  // Pack 3 gives 1 << 3 = 8. Base content and an unknown track both give 0, so a zero alone does
  // not tell them apart.
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("Glacier", 1), 1u << 3);
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("Quarry", 0), 0u);
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("Nowhere", 0), 0u);
  struct TrackCase {
    const char* track;
    int variant;
    int modeIndex;
    bool available;
  } tracks[] = {{"Quarry", 0, 0, true},   {"Glacier", 0, 0, true}, {"Glacier", 1, 0, false},
                {"Quarry", 0, 1, false},  {"Quarry", 0, 13, false}, {"Quarry", 0, -1, false}};
  // Glacier 0 needs pack 2: 1 << 2 = 4 is in the mask, so it passes. Glacier 1 needs 8, which is
  // not. Mode 1 fails because its entry, 4 + 1, is zero, and modes 13 and -1 are out of range.
  for (const TrackCase& c : tracks) {
    EXPECT_EQ(made.IsTrackAvailable(c.track, c.variant, c.modeIndex), c.available) << c.track << c.variant << c.modeIndex;
  }
  // Mode types map onto feature entries: type 1 is entry 2; 7 and up never.
  struct ModeCase {
    int type;
    bool available;
  } modes[] = {{0, true}, {1, true}, {2, false}, {7, false}, {-1, false}};
  for (const ModeCase& c : modes) EXPECT_EQ(made.IsTrackAvailableForMode("Quarry", 0, c.type), c.available) << c.type;

  struct FeatureCase {
    int group;
    int kind;
    bool available;
  } features[] = {{0, 0, true},  {0, 1, false}, {0, 13, false}, {1, 1, true},  {1, 0, false}, {1, 4, false},
                  {2, 0, true},  {2, 1, true},  {2, 2, false},  {2, 5, true},  {2, 6, false}, {2, 7, false},
                  {3, 0, false}, {-1, 0, false}};
  // Group 1 with kind 4 is refused although entry 4 is set: that entry belongs to group 0, and the
  // lookup must not run on into it.
  for (const FeatureCase& c : features) {
    EXPECT_EQ(made.IsContentFeatureAvailable(c.group, c.kind), c.available) << c.group << "/" << c.kind;
  }

  struct InstalledCase {
    uint32_t mask;
    int pack;
    bool installed;
  } installed[] = {{0, -1, false}, {0, 0, true}, {4, -1, true}, {4, 2, true}, {4, 3, false}, {4, 40, false}};
  // Pack 0 counts as installed even with an empty mask, and -1 asks whether any pack is. Pack 40
  // must be turned down before any shift, since shifting a 32-bit value by 40 is undefined.
  for (const InstalledCase& c : installed) {
    state.installedContentMask = c.mask;
    EXPECT_EQ(KelvoGame::IsContentInstalled(c.pack), c.installed) << c.mask << "/" << c.pack;
  }
  // Reads the mask left by the last case of the loop, as state refers to g_KelvoLogic itself.
  EXPECT_EQ(made.GetInstalledContentMask(), 4u);
}

TEST(GameModeTypeNamesTest, NamesAndNumbersMatchExactly) {
  struct Case {
    const char* name;
    int type;
  } cases[] = {{"SimpleRace", 0}, {"EliminatorMP", 10}, {"GhostChallenge", 12}, {"simplerace", -1},
               {"", -1},          {"UNKNOWN", -1}};
  // Case matters here, unlike for the AddMode command. "UNKNOWN" is the text given for a number
  // out of range and does not convert back to a type.
  for (const Case& c : cases) EXPECT_EQ(GameModeFromName(c.name), c.type) << c.name;
  EXPECT_STREQ(GameModeTypeName(5), "TimeAttack");
  EXPECT_STREQ(GameModeTypeName(13), "UNKNOWN");
  EXPECT_STREQ(GameModeTypeName(-1), "UNKNOWN");
}

}  // namespace
}  // namespace kelvo_test
