// The Frontier's townspeople booted as the program boots them: six AI
// bodies standing where the level placed them, calm and without a brain,
// shown in the world dump; the level's script puts the sheriff on alarm
// before frame 900, the alarm condition reads it, and the module pauses
// and resumes them all. A damaged copy of their block is refused in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Control/AIConditions.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

struct Placed {
  const char* name;
  float x, z;
  const char* health;
  bool walks;  // placed on a path, so it has left its place by frame 600
};
// Where the level file stands each of them.
constexpr Placed kPeople[] = {
    // The bartender takes the level's blow of 30 three seconds in.
    {"Sheriff", 36000, 34000, "150.0", true},     {"Bartender", 36100, 18400, "70.0", false},
    {"Courier", 36200, 41400, "100.0", false},    {"Banker", 36000, 27000, "100.0", false},
    {"Storekeeper", 36000, 40600, "100.0", false}, {"StableHand", 23600, 24000, "100.0", true},
    {"Hostler", 21900, 25400, "100.0", false},    {"Gunman", 36300, 30700, "100.0", false},
    {"Drover", 13000, 44600, "100.0", true},      {"JailWatchman", 36700, 34300, "120.0", false},
    {"Showman", 10000, -10000, "100.0", false},   {"StreetDynamiter", 31500, 40000, "100.0", false},
    {"HillThrower", 42500, 16500, "100.0", false},
    // The stable's rider waits by the stable's wall until he is sent to his horse.
    {"StableRider", 23100, 23800, "100.0", false},
    {"RiverChaser", 29100, 27000, "100.0", false}};

class FrontierPeopleGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  // The people's lines of the running level's world dump, by name.
  static std::map<std::string, std::string> PeopleLines() {
    std::map<std::string, std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* record = engine::rtti::FindClassByName("NewAI");
    if (!level || !record) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {record}));
    for (std::string line; std::getline(in, line);) {
      const size_t open = line.find('"');
      // The storekeeper has the human body, a kind of NewAI of its own.
      if ((line.rfind("NewAI ", 0) != 0 && line.rfind("NewAIHuman ", 0) != 0) || open == std::string::npos) continue;
      // The town's own people; a vehicle's rider stands in the vehicles' group.
      if (line.find(" parent=People ") == std::string::npos) continue;
      lines[line.substr(open + 1, line.find('"', open + 1) - open - 1)] = line;
    }
    return lines;
  }
  static IGSObject* FindObject(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    for (IGSObject* object : level->GetObjects())
      if (std::string(object->GetName()) == name) return object;
    return nullptr;
  }
  static NewAI* Person(const char* name) { return dynamic_cast<NewAI*>(FindObject(name)); }
};

TEST_F(FrontierPeopleGameTest, TheSixStandWhereTheyWerePlacedCalmUntilTheScriptAlarmsTheSheriff) {
  BrimelModule* module = BootWithLevel("Frontier");
  ASSERT_NE(module, nullptr);
  Frames(600);
  std::map<std::string, std::string> lines = PeopleLines();
  // The posse, a group of its own, is out of the corral by now, on its way
  // to the ford, its deputy by the saloon's door (FrontierPosseGameTest).
  for (const char* posse : {"PosseLeader", "PosseTracker", "PosseDeputy"}) {
    EXPECT_EQ(lines[posse].find(" hidden "), std::string::npos) << lines[posse];
    EXPECT_EQ(lines[posse].find(" frozen "), std::string::npos) << lines[posse];
    const char* first = std::string(posse) == "PosseDeputy" ? " waypoint PosseSaloonDoor " : " waypoint PosseFord ";
    EXPECT_NE(lines[posse].find(first), std::string::npos) << lines[posse];
    lines.erase(posse);
  }
  // The deputy is alarmed from the start, by the shooting yard's dummies
  // (FrontierLeanGameTest).
  ASSERT_EQ(lines.erase("Deputy"), 1u);
  // The hill's trapper paces a beat of five metres beside the wolves, so he
  // may stand anywhere on it (FrontierAnimalsGameTest).
  const std::string trapper = lines["HillTrapper"];
  EXPECT_NE(trapper.find(" waypoint TrapperBeat"), std::string::npos) << trapper;
  EXPECT_NE(trapper.find(" activity mt_Move started "), std::string::npos) << trapper;
  ASSERT_EQ(lines.erase("HillTrapper"), 1u);
  // The hill's lookout leaves his perch for the rock he climbs, where he
  // stays (FrontierLookoutGameTest).
  const std::string lookout = lines["Lookout"];
  EXPECT_NE(lookout.find(" calm "), std::string::npos) << lookout;
  EXPECT_NE(lookout.find(" activity mt_"), std::string::npos) << lookout;
  ASSERT_EQ(lines.erase("Lookout"), 1u);
  // The hill's deputy mans the gatling beside him, hung on it
  // (FrontierHillGatlingGameTest), and is the gun's, not the group's; the
  // jeep's rider is on his way to its seat (FrontierJeepRiderGameTest).
  EXPECT_EQ(lines.count("HillDeputy"), 0u);
  const std::string rider = lines["JeepRider"];
  EXPECT_NE(rider.find(" activity mt_"), std::string::npos) << rider;
  ASSERT_EQ(lines.erase("JeepRider"), 1u);
  ASSERT_EQ(lines.size(), std::size(kPeople));
  for (const Placed& p : kPeople) {
    const std::string& line = lines[p.name];
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(ReadPos(line, x, y, z)) << line;
    if (p.walks) {
      EXPECT_GT(std::hypot(x - p.x, z - p.z), 400.0f) << line;
    } else {
      EXPECT_NEAR(x, p.x, 1.0f) << line;
      EXPECT_NEAR(z, p.z, 1.0f) << line;
    }
    EXPECT_NE(line.find(std::string(" calm health=") + p.health + " controller AIController"), std::string::npos) << line;
    EXPECT_EQ(line.find(" hidden"), std::string::npos) << line;
  }
  Frames(300);
  lines = PeopleLines();
  EXPECT_NE(lines["Sheriff"].find(" alarmed health=150.0 controller AIController"), std::string::npos) << lines["Sheriff"];
  for (const Placed& p : kPeople) {
    if (std::string(p.name) == "Sheriff") continue;
    EXPECT_NE(lines[p.name].find(" calm "), std::string::npos) << lines[p.name];
  }
}

TEST_F(FrontierPeopleGameTest, TheAlarmConditionAndTheModulesPauseReachTheRealBodies) {
  BrimelModule* module = BootWithLevel("Frontier");
  ASSERT_NE(module, nullptr);
  Frames(900);
  NewAI* sheriff = Person("Sheriff");
  NewAI* banker = Person("Banker");
  ASSERT_TRUE(sheriff && banker);
  EXPECT_EQ(banker->GetSequenceNumber(), sheriff->GetSequenceNumber() + 3) << "post-created in the level's order";
  auto* condition = dynamic_cast<cnd_AIAlarmLevel*>(
      sheriff->CreateObject(engine::rtti::FindClassByName("cnd_AIAlarmLevel"), true, "SheriffIsAlarmed"));
  ASSERT_NE(condition, nullptr);
  condition->cAlarmLevel = EAlarmLevels::_ALARMED;
  condition->cTarget = sheriff;
  EXPECT_TRUE(condition->Test());
  condition->cTarget = banker;
  EXPECT_FALSE(condition->Test());

  module->PauseAllAI();
  for (const Placed& p : kPeople) EXPECT_TRUE(Person(p.name)->IsControllerPaused()) << p.name;
  module->ResumeAllAI();
  for (const Placed& p : kPeople) EXPECT_FALSE(Person(p.name)->IsControllerPaused()) << p.name;
}

// Each body that came without a waypoint gets one generated where it stood
// when it appeared: its home, left behind as the previous waypoint. A
// return waypoint leads back to what was current and becomes the new home.
TEST_F(FrontierPeopleGameTest, ABodyWithoutAWaypointGetsAHomeWhereItAppearedAndAReturnLeadsBack) {
  ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  Frames(2);
  NewAI* banker = Person("Banker");
  ASSERT_NE(banker, nullptr);
  auto* home = dynamic_cast<Waypoint*>(banker->GetHomeWaypoint());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(banker->GetCurrentWaypoint(), nullptr);
  EXPECT_EQ(banker->GetPreviousWaypoint(), home);
  EXPECT_EQ(banker->GetReturnWaypoint(), home);
  EXPECT_EQ(home->GetPrivateOwner(), banker);
  EXPECT_NEAR(home->GetWorldPosition().x, 36000.0f, 1.0f);
  EXPECT_NEAR(home->GetWorldPosition().z, 27000.0f, 1.0f);
  EXPECT_EQ(home->cNext, nullptr);
  ASSERT_EQ(home->aBehaviors.empty(), engine::rtti::FindClassByName("bhv_EditorAttack") == nullptr);
  EXPECT_EQ(home->cMotion == nullptr, engine::rtti::FindClassByName("mt_None") == nullptr);
  NewAI* other = Person("Courier");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->GetHomeWaypoint(), home) << "one home each";

  // Away on an errand to the bank's patrol point, the banker is called back.
  auto* errand = dynamic_cast<Waypoint*>(FindObject("PatrolBank"));
  ASSERT_NE(errand, nullptr);
  banker->OverwriteWaypoint(errand);
  banker->CreateReturnWaypoint();
  auto* back = dynamic_cast<Waypoint*>(banker->GetReturnWaypoint());
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, home);
  EXPECT_EQ(back->cNext, errand);
  EXPECT_EQ(banker->GetHomeWaypoint(), back);
  EXPECT_EQ(banker->GetCurrentWaypoint(), nullptr);
  EXPECT_EQ(banker->GetPreviousWaypoint(), back);
  EXPECT_EQ(back->GetParent(), banker->GetParent()) << "hangs in the banker's group";

  // Already on the way back: no second return waypoint.
  banker->OverwriteWaypoint(back);
  banker->CreateReturnWaypoint();
  EXPECT_EQ(banker->GetReturnWaypoint(), back);
  // A body with a home never gets a second one.
  banker->OverwriteWaypoint(nullptr);
  banker->CreateHomeWaypoint();
  EXPECT_EQ(banker->GetHomeWaypoint(), back);
}

TEST_F(FrontierPeopleGameTest, ADamagedPeopleBlockIsRefusedInOneLine) {
  const std::string level = "Data/Maps/Frontier/Frontier.exp";
  const std::string whole = BundledDataText(level.c_str());
  const std::string sound = "ref(\"aTargets\", \"Sheriff\")";
  const size_t at = whole.find(sound);
  ASSERT_NE(at, std::string::npos);
  WriteDataFile(level.c_str(), whole.substr(0, at) + "ref(\"aTargets\", \"NoSuchPerson\")" +
                                   whole.substr(at + sound.size()));
  fs::crashlog::Capture log;
  BootWithLevel("Frontier");
  int refusals = 0;
  for (const std::string& line : log.lines()) refusals += line.rfind("[LoadLevel]", 0) == 0 ? 1 : 0;
  EXPECT_EQ(refusals, 1) << log.text();
  EXPECT_NE(log.text().find("NoSuchPerson"), std::string::npos) << log.text();
  EXPECT_TRUE(PeopleLines().empty()) << "no AI of the refused level stands";
}

}  // namespace
}  // namespace frontier_test
