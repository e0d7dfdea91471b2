// The Frontier's courier driven through her brain as scenarios will drive
// it: tasks appended, kept and cleared; she walks to the trough, turns to
// the stable and waits, and the world dump tells each step. A level
// script's freeze holds her brain, and the people on paths walk them as
// queued tasks. A save taken on her way to the trough, loaded into a fresh
// game, walks, turns and waits on as the saving game did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_courier_test {
namespace {

const vec3 kTrough(23500.0f, 0.0f, 31000.0f);
const vec3 kStable(22000.0f, 0.0f, 24000.0f);

class FrontierCourierTasksGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
    Frames(600);
    courier = Person("Courier");
    ASSERT_NE(courier, nullptr);
    brain = dynamic_cast<AIController*>(courier->GetAIControllerObject());
    ASSERT_NE(brain, nullptr);
  }
  static NewAI* Person(const char* name) {
    for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
      if (std::strcmp(object->GetName(), name) == 0) return dynamic_cast<NewAI*>(object);
    return nullptr;
  }
  // The object's line of the world dump.
  static std::string Line(const char* className, const char* name) {
    const CRTTI* record = engine::rtti::FindClassByName(className);
    std::istringstream in(engine::world::DumpObjects(*engine::world::RunningLevel(), {record}));
    const std::string key = std::string(className) + " \"" + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  // She has the human body.
  std::string Courier() const { return Line("NewAIHuman", "Courier"); }
  NewAI* courier = nullptr;
  AIController* brain = nullptr;
};

TEST_F(FrontierCourierTasksGameTest, SheWalksToTheTroughTurnsToTheStableAndWaitsAndTheDumpTellsEachStep) {
  EXPECT_NE(Courier().find(" task none queue 0"), std::string::npos) << Courier();
  // What a scenario queues; a plan change keeps only the kept steps.
  brain->AppendTask(new TaskWaitForExternalNotice());
  brain->AppendKeptTask(new TaskGoToPos(vec3(), vec3(), kTrough, 0.0f, 100.0f, false, true, true, false, true));
  brain->AppendKeptTask(new TaskTurnAtPos(kStable, 180.0f, false));
  brain->AppendKeptTask(new TaskWait(2.0f, 0, 0.2f));
  brain->ClearTasks(0);
  ASSERT_EQ(brain->GetTasks().Size(), 3);
  courier->RequestedMotion().SpeedKind = 4;  // _WALK
  ASSERT_TRUE(brain->PerformNextTask());

  const vec3 start = courier->GetWorldPosition();
  Seconds(5.0);
  std::string line = Courier();
  // Set off by her start stride, she may still be squaring up to the way.
  const size_t walking = line.find(" motion _WALK walk=");
  ASSERT_NE(walking, std::string::npos) << line;
  EXPECT_NEAR(std::stof(line.substr(walking + 19)), 160.0f, 0.5f) << line;
  EXPECT_NE(line.find(" task GoToPos("), std::string::npos) << line;
  EXPECT_NE(line.find(",100.0,true) queue 2"), std::string::npos) << line;
  EXPECT_LT(vec3::DistanceXZ(courier->GetWorldPosition(), kTrough), vec3::DistanceXZ(start, kTrough) - 600.0f);
  EXPECT_NE(Line("AIControllerHuman", "Controller_of_Courier").find(" task TaskGoToPos queue 2"), std::string::npos);

  // 16.6 m at 1.6 m/s: there within two minutes, then the turn and the wait.
  bool sawTurn = false;
  bool sawWait = false;
  for (int tenth = 0; tenth < 1300 && !sawWait; ++tenth) {
    Seconds(0.1);
    line = Courier();
    sawTurn = sawTurn || line.find(" task TaskTurnAtPos() {generic info} queue 1") != std::string::npos;
    sawWait = line.find(" task TaskWait(2.00) queue 0") != std::string::npos;
  }
  ASSERT_TRUE(sawWait) << line;
  EXPECT_TRUE(sawTurn) << "the turn shows while it lasts";
  EXPECT_LT(vec3::DistanceXZ(courier->GetWorldPosition(), kTrough), 100.0f) << line;
  EXPECT_NE(line.find(" destination none"), std::string::npos) << line;
  EXPECT_NEAR(courier->AngleTo(kStable - courier->GetWorldPosition()), 0.0f, 3.5f) << "faces the stable";
  Seconds(1.9);
  EXPECT_NE(Courier().find(" task TaskWait(2.00) queue 0"), std::string::npos) << Courier();
  Seconds(0.2);
  EXPECT_NE(Courier().find(" task none queue 0"), std::string::npos) << Courier();
}

TEST_F(FrontierCourierTasksGameTest, ALevelScriptsFreezeHoldsHerBrainAndItsWait) {
  brain->AppendTask(new TaskWait(2.0f, 0, 0.2f));
  brain->PerformNextTask();
  Seconds(1.0);
  auto* freeze = dynamic_cast<act_Freeze*>(
      courier->CreateObject(engine::rtti::FindClassByName("act_Freeze"), true, "FreezeCourierBrain"));
  ASSERT_NE(freeze, nullptr);
  freeze->cTarget = brain;
  freeze->cType = EFreeze::_FREEZE;
  ActionList script;
  script.push_back(freeze);
  ASSERT_TRUE(RunActionChain(script));
  Frames(1);
  EXPECT_NE(Line("AIControllerHuman", "Controller_of_Courier").find(" task TaskWait queue 0 frozen"), std::string::npos)
      << Line("AIControllerHuman", "Controller_of_Courier");
  Seconds(3.0);
  EXPECT_NE(Courier().find(" task TaskWait(2.00) queue 0"), std::string::npos) << "held: " << Courier();
  freeze->cType = EFreeze::_UNFREEZE;
  ASSERT_TRUE(RunActionChain(script));
  Frames(1);
  EXPECT_EQ(Line("AIControllerHuman", "Controller_of_Courier").find(" frozen"), std::string::npos);
  Seconds(0.9);
  EXPECT_NE(Courier().find(" task TaskWait(2.00) queue 0"), std::string::npos) << Courier();
  Seconds(0.2);
  EXPECT_NE(Courier().find(" task none queue 0"), std::string::npos) << "the second left when frozen: " << Courier();
}

TEST_F(FrontierCourierTasksGameTest, ThePeopleOnPathsWalkThemOneQueuedLegAtATime) {
  const std::string sheriff = Line("NewAIHuman", "Sheriff");
  EXPECT_NE(sheriff.find(" task GoToPos("), std::string::npos) << sheriff;
  // His round takes him first to the jail's cell door at his office: the
  // door's batch walks him to its street side.
  EXPECT_NE(sheriff.find(" scenario EOD task GoToPos("), std::string::npos) << sheriff;
  // The town's people stand in the human body: the neutral ones with
  // nothing to do, the storekeeper, who takes a side, waiting for an enemy.
  for (const char* standing : {"Bartender", "Banker"})
    EXPECT_NE(Line("NewAIHuman", standing).find(" task none queue 0"), std::string::npos)
        << Line("NewAIHuman", standing);
  EXPECT_NE(Line("NewAIHuman", "Storekeeper").find(" scenario WfEA task TaskWait(2.00)"), std::string::npos)
      << Line("NewAIHuman", "Storekeeper");
}


// Booted without the walk queued, so that a fresh game can load the save.
class FrontierCourierSaveGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::string CourierLine() { return WalkPart(Lines("NewAIHuman")["Courier"]); }
  // What her walk is made of in her dump line: place and heading, motion,
  // pace and destination, and her task with the queue behind it. Her alarm
  // is left out: what startles her is not the walk's.
  static std::string WalkPart(const std::string& line) {
    auto span = [&line](const char* from, const char* to) {
      const size_t at = line.find(from);
      if (at == std::string::npos) return std::string("<no") + from + ">";
      const size_t end = line.find(to, at + 1);
      return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const size_t queue = line.find(" queue ", line.find(" task "));
    const size_t queueEnd = queue == std::string::npos ? queue : line.find(' ', queue + 7);
    return span(" pos=(", " speed=") + span(" motion ", " animation ") + span(" task ", " queue ") +
           (queue == std::string::npos ? "<no queue>" : line.substr(queue, queueEnd - queue));
  }
  // Her dump lines, one a frame, until her queue has run dry and she stands.
  std::vector<std::string> FramesUntilSheStands(int limit) {
    std::vector<std::string> lines;
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      lines.push_back(CourierLine());
      if (Has(lines.back(), " task none queue 0")) break;
    }
    return lines;
  }
};

TEST_F(FrontierCourierSaveGameTest, ASaveOnHerWayToTheTroughLoadsIntoAFreshGameThatFinishesTheWalkAlike) {
  BootFrontier(600);
  auto* courier = Find<NewAI>("Courier");
  ASSERT_NE(courier, nullptr);
  auto* brain = dynamic_cast<AIController*>(courier->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  brain->AppendKeptTask(new TaskGoToPos(vec3(), vec3(), kTrough, 0.0f, 100.0f, false, true, true, false, true));
  brain->AppendKeptTask(new TaskTurnAtPos(kStable, 180.0f, false));
  brain->AppendKeptTask(new TaskWait(2.0f, 0, 0.2f));
  courier->RequestedMotion().SpeedKind = 4;  // _WALK
  ASSERT_TRUE(brain->PerformNextTask());
  Seconds(4.0);
  ASSERT_TRUE(Has(CourierLine(), " task GoToPos(")) << CourierLine();
  ASSERT_TRUE(Has(CourierLine(), " queue 2")) << CourierLine();

  const std::vector<uint8_t> bytes = SaveToBytes("courier_walk");
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::string> saving = FramesUntilSheStands(150 * 60);
  ASSERT_TRUE(Has(saving.back(), " task none queue 0")) << saving.back();
  bool turned = false;
  bool waited = false;
  for (const std::string& line : saving) {
    turned = turned || Has(line, " task TaskTurnAtPos() {generic info} queue 1");
    waited = waited || Has(line, " task TaskWait(2.00) queue 0");
  }
  ASSERT_TRUE(turned && waited) << "the saving game walks, turns and waits";

  ASSERT_TRUE(LoadInFreshGame("courier_walk", bytes));
  ASSERT_NE(Find<NewAI>("Courier"), nullptr);
  // The loaded level may stand a few frames behind its loading screen; from
  // the frame it shows the saving game's next line it must go on alike.
  size_t at = 0;
  std::string line = CourierLine();
  for (int i = 0; i < 120 && line != saving[0]; ++i) {
    Frames(1);
    line = CourierLine();
  }
  ASSERT_EQ(line, saving[0]) << "the loaded game never came to the saving game's first frame after the save";
  for (at = 1; at < saving.size(); ++at) {
    Frames(1);
    ASSERT_EQ(CourierLine(), saving[at]) << "frame " << at << " after the save";
  }
}

}  // namespace
}  // namespace frontier_courier_test
