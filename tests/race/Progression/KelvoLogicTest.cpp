// The game-logic record: what it reads from the logic scripts, its car and
// region lookups, the progression flags, and the car list it ends with.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// Runs the logic record inside a made game. The object manager owns the record, so the fixture
// deletes it through the manager and a test that deletes it early has to set logic to null.
class KelvoLogicTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    MakeGame();
  }
  void TearDown() override {
    // Deleted before the base TearDown, while the object manager is still there. The null check
    // covers tests that made no logic or have already deleted it.
    if (logic && g_pObjectManager) g_pObjectManager->DeleteObject(logic);
    logic = nullptr;
    KelvoGameFixture::TearDown();
  }
  // Made the way the game's loader makes it.
  KelvoLogic& MakeLogic() {
    logic = dynamic_cast<KelvoLogic*>(game->CreateObject(engine::rtti::FindClassByName("KelvoLogic"), true, nullptr));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to return
    // a reference.
    EXPECT_NE(logic, nullptr);
    return *logic;
  }
  // Writes one race for each letter: "ABC" gives the races A, B and C, each with 4 loops.
  static std::string Races(const std::string& names) {
    std::string text = "!Race(s)\n!Loops(i)\n";
    for (char name : names) text += std::string("Race(\"") + name + "\")\n{\n  Loops(4)\n}\n";
    return text;
  }
  KelvoLogic* logic = nullptr;
};

TEST_F(KelvoLogicTest, RacesAreNumberedWithinTheirScriptAndEveryKeywordLandsInItsList) {
  WriteDataFile("a.scr", Races("ABC"));
  // Unknown is declared but has no list of its own. The realm after it must still be read, so such
  // a keyword is passed over without ending the script.
  WriteDataFile("b.scr", Races("DEF") +
                             "!Suit(s, s)\n!AvailableSuit(s, s)\n!Realm(s)\n!ShowName(s)\n!MenuTexture(s)\n"
                             "!Unknown(s)\nSuit(\"skin\", \"rider\")\nAvailableSuit(\"skin2\", \"rider2\")\n"
                             "Unknown(\"x\")\nRealm(\"Hills\")\n{\n  ShowName(\"one\")\n  MenuTexture(\"t.tga\")\n"
                             "  ShowName(\"two\")\n}\n");
  KelvoLogic& made = MakeLogic();
  made.ReadScript("a.scr");
  // A script that is not there adds nothing and does not disturb the next one.
  made.ReadScript("missing.scr");
  made.ReadScript("b.scr");
  ASSERT_EQ(made.GetRaceCount(), 6);
  std::vector<int> numbers;
  std::string names;
  for (int i = 0; i < made.GetRaceCount(); ++i) {
    numbers.push_back(made.GetRace(i)->m_NumberInFile);
    names += made.GetRace(i)->GetName();
    EXPECT_EQ(made.GetRace(i)->m_Loops, 4);
  }
  // m_NumberInFile starts at 1 again in each script, while the index of GetRace runs on from 0
  // through both. Race D is number 1 but index 3.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(names, "ABCDEF");
  // One past the last index gives null.
  EXPECT_EQ(made.GetRace(6), nullptr);
  EXPECT_EQ(made.m_Suits, (std::vector<KelvoLogic::SuitPair>{{"skin", "rider"}}));
  EXPECT_EQ(made.m_AvailableSuits, (std::vector<KelvoLogic::SuitPair>{{"skin2", "rider2"}}));
  ASSERT_EQ(made.m_Realms.size(), 1u);
  // A later child of the same name overwrites the earlier one.
  EXPECT_EQ(made.m_Realms[0].showName, "two");
  EXPECT_EQ(made.m_Realms[0].menuTexture, "t.tga");
  // FindRealm hands out the list's own element, not a copy.
  EXPECT_EQ(made.FindRealm("Hills"), &made.m_Realms[0]);

  // The records are the engine's objects and go with the logic.
  const int raceId = made.GetRace(0)->GetID();
  // The ID was taken beforehand, so the check after deletion needs no pointer to a race that is
  // gone.
  g_pObjectManager->DeleteObject(logic);
  // Without this, TearDown would delete the same logic a second time.
  logic = nullptr;
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(raceId), nullptr);
}

TEST_F(KelvoLogicTest, MacroregionsHoldTheirMicroregionsAndAnyVisibleInMenuShowsThem) {
  const std::string declarations =
      "!Macroregion(s)\n!Microregion(s)\n!Ident(i)\n!RegionName(s)\n!TextureName(s)\n!Other(i)\n";
  // Ident and TextureName occur on both levels, so each has to land in the block it stands in: 4
  // belongs to North, 41 to Pass. Other has no field and is passed over.
  WriteDataFile("bare.scr", declarations + "!VisibleInMenu()\nMacroregion(\"North\")\n{\n  Ident(4)\n"
                                           "  RegionName(\"n\")\n  TextureName(\"n.tga\")\n  Other(9)\n"
                                           "  VisibleInMenu()\n  Microregion(\"Pass\")\n  {\n    Ident(41)\n"
                                           "    TextureName(\"p.tga\")\n  }\n  Microregion(\"Lake\")\n  {\n"
                                           "    Ident(42)\n  }\n}\n");
  // A second script is used because VisibleInMenu is declared here with a number and in the first
  // without one.
  WriteDataFile("zero.scr", declarations + "!VisibleInMenu(i)\nMacroregion(\"South\")\n{\n  VisibleInMenu(0)\n}\n"
                                           "Macroregion(\"East\")\n{\n  Ident(6)\n}\n");
  KelvoLogic& made = MakeLogic();
  // Both scripts add to the same list, so North, South and East have the indexes 0, 1 and 2.
  made.ReadScript("bare.scr");
  made.ReadScript("zero.scr");
  ASSERT_EQ(made.m_Macroregions.size(), 3u);
  const MacroregionInfo& north = *made.m_Macroregions[0];
  EXPECT_EQ(north.GetName(), std::string("North"));
  EXPECT_EQ(north.m_Ident, 4);
  EXPECT_EQ(north.m_RegionName, "n");
  EXPECT_EQ(north.m_TextureName, "n.tga");
  ASSERT_EQ(north.m_Microregions.size(), 2u);
  // The lookup goes by Ident and returns the listed object itself.
  EXPECT_EQ(north.FindMicroregion(42), north.m_Microregions[1]);
  EXPECT_EQ(north.FindMicroregion(41)->m_TextureName, "p.tga");
  EXPECT_EQ(north.FindMicroregion(41)->GetName(), std::string("Pass"));
  // 4 is the Ident of the macroregion, and the search covers just its microregions.
  EXPECT_EQ(north.FindMicroregion(4), nullptr);
  const struct {
    size_t region;
    int visible;
  } kVisible[] = {{0, 1}, {1, 1}, {2, 0}};
  // The keyword's presence counts and not its number: South says VisibleInMenu(0) and is shown all
  // the same, while East has no such line and stays at 0.
  for (const auto& c : kVisible) EXPECT_EQ(made.m_Macroregions[c.region]->m_VisibleInMenu, c.visible) << c.region;

  const int microId = north.m_Microregions[0]->GetID();
  g_pObjectManager->DeleteObject(logic);
  logic = nullptr;
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(microId), nullptr);
}

TEST_F(KelvoLogicTest, CarLookupTakesAnyCarForNoFilterOrTheQuadClassAndCountsWithinAnyOtherClass) {
  KelvoLogic& made = MakeLogic();
  CRTTI* record = engine::rtti::FindClassByName("CarInfo");
  // The classes are mixed so that an index into the whole list and an index within one class lead
  // to different cars.
  for (int vehicleClass : {1, 0, 2, 0}) {
    auto* car = dynamic_cast<CarInfo*>(game->CreateObject(record, true, nullptr));
    ASSERT_NE(car, nullptr);
    car->m_VehicleClass = vehicleClass;
    made.m_Cars.push_back(car);
  }
  const auto& cars = made.m_Cars;
  const struct {
    int index, filter;
    // Filters -1 and 1 both count through the whole list, so index 3 with filter 1 gives cars[3]
    // although its class is 0. With filter 0 the count runs over cars[1] and cars[3], so index 1
    // is cars[3]. An index outside the counted cars, negative or too large, gives null.
    CarInfo* expected;
  } kCases[] = {{0, -1, cars[0]}, {0, 1, cars[0]}, {3, 1, cars[3]}, {4, -1, nullptr}, {-1, -1, nullptr},
                {0, 0, cars[1]},  {1, 0, cars[3]}, {2, 0, nullptr},  {0, 2, cars[2]},  {0, 5, nullptr}};
  for (const auto& c : kCases) EXPECT_EQ(made.GetCar(c.index, c.filter), c.expected) << c.index << "/" << c.filter;
}

TEST_F(KelvoLogicTest, ProgressionFlagsOpenOnlyWhatIsSetAndANetworkGameOpensEveryFeat) {
  KelvoLogic& made = MakeLogic();
  // fill sets the whole array, so the closed feat 21 below lies outside it and 20 is the last one
  // inside. Any value but 0 counts as open, 255 included.
  made.m_BoostFeatFlags.fill(1);
  made.m_BoostFeatFlags[3] = 0;
  made.m_BoostFeatFlags[4] = 255;
  made.m_SpecialRaceFlags = {0, 255, 0};
  const struct {
    int feat;
    bool open;
  } kFeats[] = {{0, true}, {3, false}, {4, true}, {20, true}, {21, false}, {-1, false}};
  for (const auto& c : kFeats) EXPECT_EQ(made.IsBoostFeatUnlocked(c.feat), c.open) << c.feat;
  EXPECT_FALSE(made.IsSpecialRaceUnlocked(0, nullptr));
  EXPECT_TRUE(made.IsSpecialRaceUnlocked(1, nullptr));
  // There are three flags, so index 3 lies outside them and counts as closed.
  EXPECT_FALSE(made.IsSpecialRaceUnlocked(3, nullptr));
  // The race car asks for its skills through the career face.
  const ICareerUnlocks& career = made;
  // Skills follow the special-race flags: entry 1 is 255 and entry 2 is 0, while the feat flags of
  // both are set and would open both.
  EXPECT_TRUE(career.IsSkillUnlocked(1));
  EXPECT_FALSE(career.IsSkillUnlocked(2));

  CInProcessNetwork network;
  auto link = network.Listen("logic");
  // From here on a network game is running, and the same record with the same flags gives other
  // answers.
  ASSERT_TRUE(engine::Network().StartServer(link.get()));
  EXPECT_TRUE(made.IsBoostFeatUnlocked(3));
  // The network check comes before the range check, so even a feat without a flag is open.
  EXPECT_TRUE(made.IsBoostFeatUnlocked(21));
  EXPECT_TRUE(made.IsSpecialRaceUnlocked(0, nullptr));
  EXPECT_TRUE(career.IsSkillUnlocked(2));
  // The network and the link are locals of this test and the session was given a plain pointer to
  // the link, so it is reset while both still exist. It also keeps later tests from seeing a
  // running server.
  engine::Network().Reset();
}

TEST_F(KelvoLogicTest, UnlockedModesStayUniqueAndOnlyModesSomeContentProvidesAreAvailable) {
  // Has to be written before AddDLC reads which modes the content provides.
  WriteDataFile("GameContent.scr", "!GAMEMODE(s)\nGAMEMODE(\"SimpleRace\")\nGAMEMODE(\"Arena\")\n"
                                   "GAMEMODE(\"GhostChallenge\")\n");
  DLCManager::AddDLC();
  KelvoLogic& made = MakeLogic();
  for (int mode : {8, 0, 8, 13, 2, 12, -1, 0}) made.AddUnlockedGameMode(mode);
  // Adding removes duplicates and keeps the order of first arrival, but it does not check the
  // number: 13 and -1 go into the list and are sorted out when the available modes are asked for.
  EXPECT_EQ(made.m_UnlockedGameModes, (std::vector<int32_t>{8, 0, 13, 2, 12, -1}));
  // Mode 2 has no content; 13 and -1 are no modes.
  EXPECT_EQ(made.GetAvailableGameModes(), (std::vector<int>{8, 0, 12}));

  made.AddUnlockedMutator("NoBoost");
  made.AddUnlockedMutator("NoBoost");
  EXPECT_EQ(made.m_UnlockedMutators.size(), 1u);
  EXPECT_TRUE(made.IsMutatorUnlocked("NoBoost"));
  // Unlike the race names, mutator names have to match in case as well.
  EXPECT_FALSE(made.IsMutatorUnlocked("noboost"));
  EXPECT_FALSE(made.IsMutatorUnlocked(""));
}

TEST_F(KelvoLogicTest, NewCarSlotsLeaveNoRaceAndNoCurrentVehicleOnADeletedCar) {
  WriteDataFile("cars.scr", "!Car(s)\nCar(\"a\")\nCar(\"b\")\n");
  // The cars are named twice in different case and once by another name, which gives three
  // entries, each with a car pointer that CreateCarSlots has to renew.
  WriteDataFile("races.scr", "!Race(s)\n!AiCar(s)\nRace(\"r\")\n{\n  AiCar(\"quad\")\n  AiCar(\"QUAD\")\n"
                             "  AiCar(\"mtx\")\n}\n");
  KelvoLogic& made = MakeLogic();
  // The cars are read before the races, so there are cars the AiCar entries can point to.
  made.ReadScript("cars.scr");
  made.ReadScript("races.scr");
  ASSERT_EQ(made.GetCarCount(), 2);
  EXPECT_EQ(g_KelvoLogic.currentCar, made.GetCar(0)) << "the first car of the scripts is the vehicle";
  const RaceInfo& race = *made.GetRace(0);
  ASSERT_EQ(race.m_AiCars.size(), 3u);
  std::vector<int> oldIds;
  // The IDs are kept because the old cars can no longer be touched after the next call.
  for (int i = 0; i < made.GetCarCount(); ++i) oldIds.push_back(made.GetCar(i)->GetID());

  // Replaces the whole car list. The races' AiCar entries and the current car point into the old
  // list, so both have to be moved to the new cars in the same step.
  made.CreateCarSlots();
  ASSERT_EQ(made.GetCarCount(), KelvoLogic::kCarSlotCount);
  for (int id : oldIds) EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
  // Goes by address: the pointer has to be one of those now in m_Cars.
  const auto isNewCar = [&](const CarInfo* car) {
    return std::find(made.m_Cars.begin(), made.m_Cars.end(), car) != made.m_Cars.end();
  };
  for (const AiCarEntry& entry : race.m_AiCars) {
    EXPECT_TRUE(isNewCar(entry.car));
    // Read through the pointer: a dangling one shows under the sanitizers.
    EXPECT_EQ(entry.car->m_SecondInteger, 1);
  }
  EXPECT_TRUE(isNewCar(g_KelvoLogic.currentCar));
  EXPECT_EQ(g_KelvoLogic.currentCar, made.GetCar(0));
}

TEST_F(KelvoLogicTest, AStoredProfileRebuildsTheSlotsWithinTheirBoundsAndNoSlotMeansNoVehicle) {
  // The mode list leads to the folder whose cars.scr is read, so the game's own logic can be made
  // from these two files.
  WriteDataFile("Data/Logic/GameModes.scr", "!AddMode(s, s)\nAddMode(\"SimpleRace\", \"Modes/Simple/\")\n");
  WriteDataFile("Modes/Simple/cars.scr", "!Car(s)\nCar(\"a\")\n");
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  // This record belongs to the game, so it is not put into the fixture's logic member, which
  // TearDown would delete.
  auto* record = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(record, nullptr);
  // Slot 1 is the remembered one, so a vehicle exists from two slots on. With a single slot the
  // current car is null and does not fall back to slot 0.
  g_KelvoLogic.rememberedCarIndex = 1;
  const struct {
    int stored;
    size_t slots;
    bool vehicle;
  } kCases[] = {{3, 3, true}, {0, 0, false}, {100000, 256, true}, {-4, 0, false}, {1, 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    engine::Tools().SetProfileValueInt("SlotNr", c.stored);
    game->OnProfileLoaded(true);
    ASSERT_EQ(record->GetProfileSlots().size(), c.slots);
    EXPECT_EQ(g_KelvoLogic.currentCar, c.vehicle ? record->GetProfileSlots()[1] : nullptr);
  }
  // A profile without stored settings keeps the slots as they are.
  CarInfo* kept = record->GetProfileSlots()[0];
  engine::Tools().SetProfileValueInt("SlotNr", 5);
  game->OnProfileLoaded(false);
  // Compares the pointer as well as the count: the slot is the same object, so it was not rebuilt
  // even though 5 is stored.
  EXPECT_EQ(record->GetProfileSlots(), std::vector<CarInfo*>{kept});
}

}  // namespace
}  // namespace kelvo_test
