// Race definitions read from "Race" keywords, their mode scripts and movies,
// the logic's content-pack bits, and the vehicle entries they race with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// A logic record with the cars and races a test gives it.
class PgLogic : public GameObject, public IKelvoLogicRecord, public IKelvoProfileSlots {
 public:
  static CRTTIGameScript<PgLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return static_cast<int>(cars.size()); }
  // The index is not checked, so a caller has to keep it below GetCarCount(); GetRace() relies on
  // GetRaceCount() in the same way.
  CarInfo* GetCar(int index) const override { return cars[static_cast<size_t>(index)]; }
  int FindRaceContentIndex(const char*, int) const override { return -1; }
  // Hands out the vector itself, so what CarInfo::LoadProfileData() does to the list shows
  // directly in `slots`, where the profile slot test reads it.
  std::vector<CarInfo*>& GetProfileSlots() override { return slots; }
  int GetRaceCount() const override { return static_cast<int>(races.size()); }
  RaceInfo* GetRace(int index) const override { return races[static_cast<size_t>(index)]; }
  // Plain pointers that this class never deletes. The tests fill both lists with objects on their
  // own stack, which have to outlive the calls that use the logic.
  std::vector<CarInfo*> cars;
  std::vector<RaceInfo*> races;
  std::vector<CarInfo*> slots;
};
CRTTIGameScript<PgLogic> PgLogic::s_RTTI("PgTestLogic", 0x7E6001, &NoRTTIFields, &GameObject::s_RTTI);

class RaceInfoTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    MakeGame();
  }
  void TearDown() override {
    // Keyword() keeps its references here, and they are given back while the base fixture is still
    // standing.
    for (ScriptRef& root : roots) root.Release();
    KelvoGameFixture::TearDown();
  }
  // The declarations a data file gives its keywords, each parameter of the
  // kind its first use is written in.
  static std::string Declarations(const std::string& text) {
    std::string out;
    std::set<std::string> declared;
    // Each opening parenthesis marks a possible keyword use. The search goes on one character
    // later, so the children inside a block are found as well as the keyword that owns them.
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
      // Walks back over letters, digits and underscores to find where the name before the
      // parenthesis starts. If nothing is there, `begin` stays equal to `open` and the parenthesis
      // is skipped.
      size_t begin = open;
      while (begin > 0 && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '_')) --begin;
      const size_t close = text.find(')', open);
      if (begin == open || close == std::string::npos) continue;
      std::string name = text.substr(begin, open - begin);
      // Names are lowered before the duplicate check, so "AICount(4)" followed by "aicount(6)"
      // yields a single declaration, with the kinds of the first use.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (!declared.insert(name).second) continue;
      std::string kinds;
      // Arguments are split at plain commas and end at the first closing parenthesis, with no
      // regard for quotes, so a text given to this helper must keep both characters out of its
      // strings.
      std::stringstream args(text.substr(open + 1, close - open - 1));
      for (std::string arg; std::getline(args, arg, ',');) {
        // The quote is tested before the dot, since a string such as "icon.dds" holds a dot too.
        // For example, TuneParam("Grip", 1.25) becomes "!tuneparam(s, f)", while the same keyword
        // written with 2 would declare an integer.
        const char kind = arg.find('"') != std::string::npos ? 's' : arg.find('.') != std::string::npos ? 'f' : 'i';
        kinds += (kinds.empty() ? "" : ", ") + std::string(1, kind);
      }
      out += "!" + name + "(" + kinds + ")\n";
    }
    return out;
  }
  // The first keyword of a script written from `text`.
  ScriptRef Keyword(const std::string& text) {
    // The number of roots held so far names the file, so a test that reads several keywords writes
    // t0.scr, t1.scr and so on instead of overwriting one script.
    const std::string path = "Logic/t" + std::to_string(roots.size()) + ".scr";
    WriteDataFile(path, Declarations(text) + text);
    roots.push_back(LoadScript(path.c_str()));
    return roots.back();
  }
  // A race read from the children `body` of a "Race" keyword.
  void ReadRace(RaceInfo& race, const std::string& body, IKelvoLogicRecord* logic = nullptr) {
    // The declarations are derived from the whole wrapped text, so the kind a child is declared
    // with follows from how `body` writes its value. Changing 60.0 to 60 in a body changes what is
    // being tested.
    race.Read(logic, Keyword("Race(\"track_07\")\n{\n" + body + "}\n"));
  }
  std::vector<ScriptRef> roots;
};

TEST_F(RaceInfoTest, AnEmptyRaceKeepsTheDefaultsAndTakesItsName) {
  RaceInfo race;
  ReadRace(race, "");
  EXPECT_STREQ(race.GetName(), "track_07");
  EXPECT_EQ(race.m_AICount, 9);
  EXPECT_EQ(race.m_Loops, 3);
  EXPECT_EQ(race.m_LoopsMax, -1);
  EXPECT_FLOAT_EQ(race.m_ReferenceTime, -1.0f);
  EXPECT_EQ(race.m_ReferenceSCPoints, -1);
  EXPECT_FLOAT_EQ(race.m_ReferenceEliminatorDifficulty, 1.0f);
  EXPECT_FLOAT_EQ(race.m_SCPointDrain, 5.0f);
  EXPECT_EQ(race.m_MultiplayerIndex, -1);
  EXPECT_EQ(race.m_ShownInMenu, 1);
  EXPECT_EQ(race.m_Unlocked, 0);
  EXPECT_TRUE(race.m_AiCars.empty());
  EXPECT_TRUE(race.m_Movie.empty());
}

// Each case: the children of the race and what one field reads afterwards.
struct RaceReadCase {
  const char* body;
  // Returns a float whatever the field's type, so one table covers integers and floats; the small
  // integers used here convert exactly. The lambdas in the table capture nothing, which is what
  // lets them convert to this pointer type.
  float (*field)(const RaceInfo&);
  float expected;
};

float RaceLoops(const RaceInfo& r) { return static_cast<float>(r.m_Loops); }

TEST_F(RaceInfoTest, ChildrenReadWithTheirParameterKinds) {
  // LoopsMax caps Loops in either order: 5 with a cap of 2 gives 2, a cap of -1 leaves 5, and a
  // cap of 4 leaves the default 3 alone. ReferenceTime takes minutes and seconds, so (1, 30) is 60
  // + 30 = 90. A value of the wrong kind reads as zero instead of keeping the default:
  // SC_PointDrain(3) ends at 0, not 5. Names match without regard to case, and the later of two
  // uses wins.
  const RaceReadCase cases[] = {
      {"Loops(5)\nLoopsMax(2)\n", &RaceLoops, 2.0f},
      {"LoopsMax(2)\nLoops(5)\n", &RaceLoops, 2.0f},
      {"LoopsMax(-1)\nLoops(5)\n", &RaceLoops, 5.0f},
      {"Loops(5)\nLoopsMax(-1)\n", &RaceLoops, 5.0f},
      {"LoopsMax(4)\n", &RaceLoops, 3.0f},
      {"ReferenceTime(1, 30)\n", [](const RaceInfo& r) { return r.m_ReferenceTime; }, 90.0f},
      {"ReferenceTime(1.5, 0)\n", [](const RaceInfo& r) { return r.m_ReferenceTime; }, 0.0f},
      {"ReferenceTimeEasy(60)\n", [](const RaceInfo& r) { return r.m_ReferenceTimeEasy; }, 0.0f},
      {"ReferenceTimeEasy(60.0)\n", [](const RaceInfo& r) { return r.m_ReferenceTimeEasy; }, 60.0f},
      {"SC_PointDrain(3)\n", [](const RaceInfo& r) { return r.m_SCPointDrain; }, 0.0f},
      {"SC_PointDrain(2.5)\n", [](const RaceInfo& r) { return r.GetPointDrain(); }, 2.5f},
      {"AICount(4.0)\n", [](const RaceInfo& r) { return static_cast<float>(r.m_AICount); }, 0.0f},
      {"AICount(4)\naicount(6)\n", [](const RaceInfo& r) { return static_cast<float>(r.GetOpponentCount()); }, 6.0f},
      {"GameMode(3)\n", [](const RaceInfo& r) { return static_cast<float>(r.GetGameMode()); }, 3.0f},
      {"TrackNum(12)\n", [](const RaceInfo& r) { return static_cast<float>(r.GetTrackId()); }, 12.0f},
      {"DLCMask(2)\n", [](const RaceInfo& r) { return static_cast<float>(r.m_DLCMask); }, 2.0f},
      {"ShownInMenu(0)\n", [](const RaceInfo& r) { return static_cast<float>(r.m_ShownInMenu); }, 0.0f},
      {"FireGatesCount(7)\n", [](const RaceInfo& r) { return static_cast<float>(r.m_FireGatesCount); }, 7.0f},
      {"Unknown(7)\n", [](const RaceInfo& r) { return static_cast<float>(r.m_FireGatesCount); }, 0.0f},
  };
  for (const RaceReadCase& c : cases) {
    // A fresh race for each case, so a value left by the previous body cannot satisfy the next
    // expectation.
    RaceInfo race;
    ReadRace(race, c.body);
    EXPECT_FLOAT_EQ(c.field(race), c.expected) << c.body;
  }
}

TEST_F(RaceInfoTest, TextsMutatorsAndUnlockFlags) {
  RaceInfo race;
  // ShowName is given twice to show that the later text replaces the earlier one, whereas repeated
  // Mutator children add up in the order written.
  ReadRace(race,
           "StartScript(\"Data/a.scr\")\nRealm(\"Desert\")\nShowName(\"&T7&\")\nShowName(\"&T8&\")\n"
           "Mutator(\"NoBoost\")\nMutator(\"ForceFPP\")\nIsUnlocked(1)\nAIPreset(\"Hard\")\n");
  EXPECT_EQ(race.m_StartScript, "Data/a.scr");
  EXPECT_EQ(race.m_Realm, "Desert");
  EXPECT_EQ(race.m_ShowName, "&T8&");
  EXPECT_EQ(race.m_AIPreset, "Hard");
  EXPECT_EQ(race.GetMutators(), (std::vector<std::string>{"NoBoost", "ForceFPP"}));
  EXPECT_EQ(race.m_Unlocked, 1);
  EXPECT_EQ(race.m_UnlockedAtStart, 1);
  // Progression opens a race later; where it started stays.
  RaceInfo locked;
  ReadRace(locked, "IsUnlocked(0)\n");
  locked.m_Unlocked = 1;
  EXPECT_EQ(locked.m_UnlockedAtStart, 0);
  // A second read starts the mutators over.
  ReadRace(race, "Mutator(\"Event\")\n");
  EXPECT_EQ(race.GetMutators(), (std::vector<std::string>{"Event"}));
}

TEST_F(RaceInfoTest, ModeScriptPathTakesTheModesEnding) {
  struct Case {
    int mode;
    const char* selections;
    const char* expected;
  };
  // The path is cut at its first dot, then the mode's ending is added: "_tc.scr" for 3,
  // "_gate.scr" for 11. So "Sel/a.b.scr" loses ".b" as well, and "../Sel/race.scr" is cut at its
  // very first character, leaving the bare ending. A path without a dot is kept whole before the
  // ending. Modes 0 and 5 return the path as it was, here including an empty one.
  const Case cases[] = {{3, "Sel/race.scr", "Sel/race_tc.scr"},  {11, "Sel/race.scr", "Sel/race_gate.scr"},
                        {3, "../Sel/race.scr", "_tc.scr"},        {11, "Sel/race", "Sel/race_gate.scr"},
                        {0, "Sel/race.scr", "Sel/race.scr"},      {5, "", ""},
                        {3, "Sel/a.b.scr", "Sel/a_tc.scr"}};
  for (const Case& c : cases) {
    RaceInfo race;
    race.m_GameMode = c.mode;
    race.m_SelectionsScript = c.selections;
    EXPECT_EQ(race.GetModeScriptPath(), c.expected) << c.mode << " " << c.selections;
  }
}

TEST_F(RaceInfoTest, MovieIsTheFirstMovieOfTheSelectionsScript) {
  // The wanted keyword is neither first in the script nor written in its declared case, so the
  // lookup has to pass over "Other", ignore case and stop before the second movie.
  WriteDataFile("Sel/canyon.scr", "!Other(s)\n!Movie(s)\nOther(\"x\")\nmovie(\"canyon.bik\")\nMovie(\"second.bik\")\n");
  WriteDataFile("Sel/none.scr", "!Other(s)\nOther(\"x\")\n");
  EXPECT_EQ(RaceInfo::GetMovie("Sel/canyon.scr"), "canyon.bik");
  EXPECT_EQ(RaceInfo::GetMovie("Sel/none.scr"), "");
  EXPECT_EQ(RaceInfo::GetMovie("Sel/missing.scr"), "");
  EXPECT_EQ(RaceInfo::GetMovie(""), "");
  RaceInfo race;
  ReadRace(race, "SelectionsScript(\"Sel/canyon.scr\")\n");
  EXPECT_EQ(race.m_Movie, "canyon.bik");
}

TEST_F(RaceInfoTest, AiCarsDrawFromTheLogicsCarsOfTheirClass) {
  // The two classes alternate in the logic's list, so picking by position without looking at the
  // class would soon hand an MTX entry a quad.
  CarInfo quadA, mtxA, quadB, mtxB;
  mtxA.m_VehicleClass = mtxB.m_VehicleClass = 0;
  quadA.m_VehicleClass = quadB.m_VehicleClass = 1;
  PgLogic logic;
  logic.cars = {&quadA, &mtxA, &quadB, &mtxB};
  // A fixed seed makes the draws repeat from run to run; without it, twelve draws could now and
  // then all land on the same MTX car and fail the check that both appear.
  RandomSetSeed(1234);
  RaceInfo race;
  std::string body;
  for (int i = 0; i < 12; ++i) body += "AiCar(\"mtx\")\n";
  // "Bike" is neither of the two class names, yet it still produces an entry with a car. The check
  // on these last two entries asks just for a car, not for its class.
  body += "AiCar(\"Bike\")\nAiCar(\"QUAD\")\n";
  ReadRace(race, body, &logic);
  ASSERT_EQ(race.m_AiCars.size(), 14u);
  bool sawEachMtx[2] = {false, false};
  for (size_t i = 0; i < 12; ++i) {
    const CarInfo* car = race.m_AiCars[i].car;
    ASSERT_TRUE(car == &mtxA || car == &mtxB);
    sawEachMtx[car == &mtxB ? 1 : 0] = true;
    EXPECT_EQ(race.m_AiCars[i].count, 1);
  }
  EXPECT_TRUE(sawEachMtx[0] && sawEachMtx[1]);
  for (size_t i = 12; i < 14; ++i) EXPECT_NE(race.m_AiCars[i].car, nullptr);

  // Without cars (or without a logic) nothing is added and nothing is drawn.
  PgLogic empty;
  // Taken before the reads so the comparison at the end proves that no random number was used up;
  // a stray draw would shift the sequence for whatever draws next.
  const uint64_t state = rnd::GetState();
  RaceInfo bare;
  ReadRace(bare, "AiCar(\"QUAD\")\nAiCar(\"MTX\")\n", &empty);
  ReadRace(bare, "AiCar(\"QUAD\")\n", nullptr);
  EXPECT_TRUE(bare.m_AiCars.empty());
  EXPECT_EQ(rnd::GetState(), state);
}

TEST_F(RaceInfoTest, VehicleClassNamesAreExactUpperCase) {
  // The whole name has to match: "QUADS" gives -1 although it begins with a valid name, and so
  // does a lower-case "quad".
  EXPECT_EQ(VehicleClassFromName("MTX"), 0);
  EXPECT_EQ(VehicleClassFromName("QUAD"), 1);
  EXPECT_EQ(VehicleClassFromName("quad"), -1);
  EXPECT_EQ(VehicleClassFromName("QUADS"), -1);
  EXPECT_EQ(VehicleClassFromName(""), -1);
}

TEST_F(RaceInfoTest, RaceMaskBitComesFromTheCurrentLogicsRaceOfThatName) {
  EXPECT_EQ(GetRaceMaskBit("Canyon"), 0u);  // no logic at all
  RaceInfo pack, base;
  ReadRace(pack, "DLCMask(2)\n");
  // The name is set after the read, because reading takes the name from the keyword and would put
  // "track_07" back.
  pack.SetName("Canyon_East");
  base.SetName("Quarry");
  PgLogic logic;
  logic.races = {&base, &pack};
  g_KelvoLogic.logic = {&logic};
  g_KelvoLogic.currentLogicIndex = 0;
  // DLCMask is a bit position: 2 gives 1 << 2 = 4. A race that sets no mask, such as "Quarry",
  // gives 0 rather than the bit for position 0, the same answer as an unknown or null name.
  EXPECT_EQ(GetRaceMaskBit("Canyon_East"), 4u);
  EXPECT_EQ(GetRaceMaskBit("canyon_east"), 4u);
  EXPECT_EQ(GetRaceMaskBit("Quarry"), 0u);
  EXPECT_EQ(GetRaceMaskBit("Nowhere"), 0u);
  EXPECT_EQ(GetRaceMaskBit(nullptr), 0u);
  // The global list points at a logic on this test's stack, so it is emptied before that object
  // goes away.
  g_KelvoLogic.logic.clear();
  g_KelvoLogic.currentLogicIndex = -1;
}

TEST_F(RaceInfoTest, TheModulesAndRaceModesViewsReadTheDefinition) {
  RaceInfo race;
  ReadRace(race, "AICount(5)\nLoops(4)\nGameMode(2)\nSC_PointDrain(1.5)\n");
  // Both interfaces refer to the same object, so a value set through either must show up in the
  // race's own fields.
  IModuleRaceInfo& module = race;
  IRaceModeRaceInfo& details = race;
  EXPECT_EQ(module.GetLoops(), 4);
  module.SetLoops(1000);
  EXPECT_EQ(race.m_Loops, 1000);
  module.SetLoopsMax(3);
  EXPECT_EQ(race.m_LoopsMax, 3);
  EXPECT_EQ(module.GetGameMode(), 2);
  EXPECT_TRUE(module.GetCandidateMutators().empty());
  EXPECT_EQ(module.GetTournamentRace(), nullptr);
  EXPECT_EQ(details.GetRaceName(), "track_07");
  EXPECT_EQ(details.GetOpponentCount(), 5);
  EXPECT_FLOAT_EQ(details.GetPointDrain(), 1.5f);
  EXPECT_FALSE(details.IsTournamentEvent());
  details.SetTournamentEvent(true);
  EXPECT_EQ(race.m_FromEvent, 1);
  EXPECT_EQ(details.GetGhostKind(), 2);
  details.SetGhostKind(0);
  EXPECT_EQ(race.m_GhostKind, 0);
}

TEST_F(RaceInfoTest, CarEntryReadsItsTexturesTuneParamsAndTag) {
  CarInfo car;
  // Starts at a value the script does not mention, to show that Read() puts the class back to 0
  // instead of leaving the old one.
  car.m_VehicleClass = 3;
  car.Read(nullptr, Keyword("Car(\"atv_red\")\n{\nIconTexture(\"icon.dds\")\ntitletexture(\"title.dds\")\n"
                            "TuneParam(\"Grip\", 1.25)\nTuneParam(\"Boost\", 2.0)\nInfoTag(\"&Red&\")\n"
                            "Colour(\"x\")\n}\n"));
  EXPECT_STREQ(car.GetName(), "atv_red");
  EXPECT_EQ(car.m_VehicleClass, 0);
  EXPECT_EQ(car.m_SecondInteger, 1);
  EXPECT_EQ(car.m_IconTexture, "icon.dds");
  EXPECT_EQ(car.m_TitleTexture, "title.dds");
  EXPECT_EQ(car.m_InfoTag, "&Red&");
  ASSERT_EQ(car.m_TuneParams.size(), 2u);
  EXPECT_EQ(car.m_TuneParams[0].name, "Grip");
  EXPECT_FLOAT_EQ(car.m_TuneParams[0].value, 1.25f);
  EXPECT_EQ(car.m_TuneParams[1].name, "Boost");
  EXPECT_FLOAT_EQ(car.m_TuneParams[1].value, 2.0f);
  CarInfo whole;
  // This needs a script of its own: placed after TuneParam("Grip", 1.25) in one text, the keyword
  // would already be declared with a float value, and the integer kind would not be tested.
  whole.Read(nullptr, Keyword("Car(\"atv_blue\")\n{\nTuneParam(\"Boost\", 2)\n}\n"));
  ASSERT_EQ(whole.m_TuneParams.size(), 1u);
  EXPECT_FLOAT_EQ(whole.m_TuneParams[0].value, 0.0f);  // an integer value reads as 0.0
  for (int32_t slot : car.m_Slots) EXPECT_EQ(slot, -1);
  EXPECT_EQ(car.m_Setup.baseMeshId, -1);
  EXPECT_TRUE(car.m_Setup.parts.empty());

  CarInfo copy;
  // CopyFrom() has to leave the target's name alone, so the copy gets a different one first. The
  // slot, statistic and setup name changed below differ from a new entry's, so a field left
  // uncopied would be noticed.
  copy.SetName("slot_0");
  car.m_Slots[2] = 7;
  car.m_Statistics[4] = 0.5f;
  car.m_Setup.name = "Red";
  copy.CopyFrom(car);
  EXPECT_STREQ(copy.GetName(), "slot_0");
  EXPECT_EQ(copy.m_IconTexture, "icon.dds");
  EXPECT_EQ(copy.m_TuneParams.size(), 2u);
  EXPECT_EQ(copy.m_Slots[2], 7);
  EXPECT_FLOAT_EQ(copy.m_Statistics[4], 0.5f);
  EXPECT_EQ(copy.m_Setup.name, "Red");
  EXPECT_EQ(copy.m_InfoTag, "&Red&");
}

TEST_F(RaceInfoTest, ProfileSlotsFollowTheStoredCountAndTheSelectedSlotBecomesCurrent) {
  {
    fs::crashlog::Capture log;
    // No logic has been registered yet, so this call has no slot list to fill and reports that
    // instead.
    CarInfo::LoadProfileData();
    EXPECT_NE(log.text().find("[CarInfo::LoadProfileData] Logic not initialised!"), std::string::npos);
  }
  PgLogic logic;
  g_KelvoLogic.logic = {&logic};
  g_KelvoLogic.currentLogicIndex = 0;
  g_KelvoLogic.rememberedCarIndex = 0;
  // The count is static and outlives a test, so it is set here to be independent of earlier tests
  // and put back to 1 at the end.
  CarInfo::s_ProfileSlotCount = 1;
  CarInfo::LoadProfileData();  // no "SlotNr": one slot
  ASSERT_EQ(logic.slots.size(), 1u);
  ASSERT_NE(logic.slots[0], nullptr);
  EXPECT_EQ(g_KelvoLogic.currentCar, logic.slots[0]);
  // The id is kept rather than the pointer, because the reloads below delete this slot and the
  // final lookup must not touch a dead object.
  const int firstId = logic.slots[0]->GetID();

  struct Case {
    int stored;
    int selected;
    size_t slots;
  };
  // Selecting slot 3 of 3 is one past the end, so no car becomes current. A stored count of zero
  // or below gives no slots, and a huge one is held at kMaxProfileSlots, which is why the expected
  // size can differ from the stored value.
  const Case cases[] = {{3, 2, 3}, {3, 3, 3}, {0, 0, 0}, {-5, 0, 0}, {1 << 30, 1, CarInfo::kMaxProfileSlots}};
  for (const Case& c : cases) {
    engine::Tools().SetProfileValueInt("SlotNr", c.stored);
    g_KelvoLogic.rememberedCarIndex = c.selected;
    CarInfo::LoadProfileData();
    ASSERT_EQ(logic.slots.size(), c.slots) << c.stored;
    const bool inside = static_cast<size_t>(c.selected) < c.slots;
    EXPECT_EQ(g_KelvoLogic.currentCar, inside ? logic.slots[static_cast<size_t>(c.selected)] : nullptr) << c.stored;
  }
  // The slots are rebuilt every time: the first one is gone.
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(firstId), nullptr);
  // PgLogic does not delete its slots, so the last set built is deleted here through the object
  // manager. The globals are cleared afterwards, since they would otherwise keep pointing at the
  // deleted slots and at the local logic.
  for (CarInfo* slot : logic.slots) engine::ObjectManager().DeleteObject(slot);
  g_KelvoLogic.logic.clear();
  g_KelvoLogic.currentLogicIndex = -1;
  g_KelvoLogic.currentCar = nullptr;
  CarInfo::s_ProfileSlotCount = 1;
}

}  // namespace
}  // namespace kelvo_test
