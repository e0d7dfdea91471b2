// What a waypoint's first behaviour holds in store for the body bound there,
// on a booted race level: the clip it will play (a sequence of the body's own
// set, or a clip named outright), whether it fights from the fight nodes, and
// where the body looks on its way there, which the walker follows with its
// eyes as it goes. A behaviour whose condition does not hold yet holds nothing.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimalKinds.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/BehaviorQueries.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

std::string Body(const char* cls, const char* name, const char* waypoint, float x, float z) {
  const bool human = std::string(cls) == "NewAIHuman";
  return std::string("object(\"") + cls + "\", \"" + name + "\") {\n  bool(\"bDisappearOnStart\", 0)\n" +
         (human ? "  text(\"m_sMeshName\", \"frontier_townsman_human.msh\")\n" : "") +
         "  enum(\"cConflictSide\", \"EConflictSide::_PRO_PLAYER\")\n  position([" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "])\n  forward([0, 0, 1])\n  ref(\"cWaypoint\", \"" + waypoint + "\")\n}\n";
}

std::string Waypoint(const char* name, float x, float z, const std::string& fields) {
  return std::string("object(\"Waypoint\", \"") + name + "\") {\n  position([" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "])\n" + fields + "}\n";
}

class WaypointBehaviorGameTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    // The wolf's mesh is the bundled one.
    engine::MeshLibrary().Reset();
  }
  void BootBehaviors() {
    source.race.loops = 1;
    source.race.opponents = 0;
    const std::string spawner =
        "object(\"Spawner\", \"Start0\") {\n  int(\"m_SpawnerID\", 0)\n  position([2000, 0, 2000])\n}\n";
    const std::string level =
        "!enum(s, s)\n!forward(v3)\n!ref(s, s)\n!text(s, s)\n"
        "object(\"ControlObject\", \"Sign\") {\n  position([9500, 0, 5000])\n}\n"
        "object(\"cnd_FALSE\", \"Never\")\n"
        // Walked to: a look at the sign, in a loop of the townsman's stand.
        "object(\"bhv_LookAt\", \"WatchSign\") {\n  ref(\"cTarget\", \"Sign\")\n"
        "  text(\"sForcedLoopAnimName\", \"C_N_W_Stand3\")\n}\n" +
        Waypoint("SignPost", 7000, 4000, "  ref(\"aBehaviors\", \"WatchSign\")\n") +
        // The same look, held back by its condition.
        "object(\"bhv_LookAt\", \"WatchLater\") {\n  ref(\"cTarget\", \"Sign\")\n  ref(\"cCondition\", \"Never\")\n}\n" +
        Waypoint("LaterPost", 4000, 4000, "  ref(\"aBehaviors\", \"WatchLater\")\n") +
        // The wolf's den: its set's aggressive idle, played from the sequence.
        "object(\"AnimsSetAIAnimal\", \"Snarl\") {\n  enum(\"cSequence\", \"EAIAnimationsAnimal::A_AGGRESION_IDLE\")\n}\n"
        "object(\"bhv_PlayAnimation\", \"SnarlAtDen\") {\n  ref(\"cAnimFromSet\", \"Snarl\")\n  ref(\"cEndCondition\", \"Never\")\n}\n" +
        Waypoint("Den", 8000, 8000, "  ref(\"aBehaviors\", \"SnarlAtDen\")\n") +
        // A fight from the nodes.
        "object(\"FightNode\", \"YardNode\") {\n  position([4000, 0, 7000])\n}\n"
        "object(\"bhv_EditorAttack\", \"HoldTheYard\") {\n  ref(\"cFirstFightNode\", \"YardNode\")\n"
        "  ref(\"cEndCondition\", \"Never\")\n}\n" +
        Waypoint("YardPost", 4000, 7000, "  ref(\"aBehaviors\", \"HoldTheYard\")\n") +
        // A foot of a ledge with nothing to do there: the climb up is next.
        "object(\"mt_Climb\", \"ClimbUp\")\n" +
        Waypoint("Ledge", 6000, 9000, "  ref(\"cMotion\", \"ClimbUp\")\n") +
        Waypoint("LedgeFoot", 6000, 8600, "  ref(\"cNext\", \"Ledge\")\n") +
        Body("NewAIHuman", "Watcher", "SignPost", 7000, 3000) + Body("NewAIHuman", "Waiter", "LaterPost", 4000, 4000) +
        Body("NewAIWolfBeast", "DenWolf", "Den", 8000, 8000) + Body("NewAIHuman", "Guard", "YardPost", 4000, 7000) +
        Body("NewAIHuman", "Climber", "LedgeFoot", 6000, 7600);
    ASSERT_NE(BootRace(0, FlatTerrain(10000.0f) + spawner + level), nullptr);
    Frames(2);
  }
  static NewAI* Find(const char* name) {
    for (IGSObject* object : Module()->GetObjects())
      if (std::string(object->GetName()) == name) return dynamic_cast<NewAI*>(object);
    return nullptr;
  }
  static std::string Dump(AIController* brain) {
    std::string out;
    brain->DescribeState(out);
    return out;
  }
};

TEST_F(WaypointBehaviorGameTest, EachBodyKnowsWhatItsWaypointsFirstBehaviourHoldsOnceItMayStart) {
  BootBehaviors();
  Frames(30);
  struct Case {
    const char* body;
    const char* clip;
    bool fights;
    const char* look;
  };
  for (const Case& c : {Case{"Watcher", "C_N_W_Stand3", false, "Sign"}, Case{"Waiter", "", false, nullptr},
                        Case{"DenWolf", "aggression_idle", false, nullptr}, Case{"Guard", "", true, nullptr},
                        Case{"Climber", "", false, "Ledge"}}) {
    NewAI* body = Find(c.body);
    ASSERT_NE(body, nullptr) << c.body;
    AIController* brain = body->GetBrain();
    ASSERT_NE(brain, nullptr) << c.body;
    std::string clip = "stale";
    EXPECT_EQ(GetBehaviorAnimName(clip, brain), c.clip) << c.body;
    EXPECT_EQ(QueryBehaviorFlag(brain), c.fights) << c.body;
    const IGSObject* look = GetBehaviorLookTarget(brain);
    EXPECT_EQ(look ? std::string(look->GetName()) : std::string(), c.look ? c.look : "") << c.body;
    const std::string line = Dump(brain);
    EXPECT_EQ(line.find(" behaviour-clip ") != std::string::npos, *c.clip != '\0') << line;
    EXPECT_EQ(line.find(" behaviour-fights-from-nodes") != std::string::npos, c.fights) << line;
    EXPECT_EQ(line.find(std::string(" look-ahead ") + (c.look ? c.look : "")) != std::string::npos, c.look != nullptr)
        << line;
  }
}

// On his way to the sign post the watcher already follows the sign with his
// eyes; the waiter, whose look is held back, follows nothing.
TEST_F(WaypointBehaviorGameTest, OnHisWayToTheWaypointTheWalkerLooksWhereItsBehaviourWillHaveHimLook) {
  BootBehaviors();
  auto* watcher = dynamic_cast<NewAIHuman*>(Find("Watcher"));
  auto* waiter = dynamic_cast<NewAIHuman*>(Find("Waiter"));
  ASSERT_TRUE(watcher && waiter);
  IGSObject* sign = nullptr;
  for (IGSObject* object : Module()->GetObjects())
    if (std::string(object->GetName()) == "Sign") sign = object;
  ASSERT_NE(sign, nullptr);
  bool walkedLooking = false;
  for (int frame = 0; frame < 600 && !walkedLooking; ++frame) {
    Frames(1);
    walkedLooking = watcher->IsWalking() && !watcher->GetBrain()->GetCurrentBehavior() &&
                    watcher->GetTrackedObject() == sign;
  }
  EXPECT_TRUE(walkedLooking) << Dump(watcher->GetBrain());
  EXPECT_NE(waiter->GetTrackedObject(), sign);
}

}  // namespace
}  // namespace kelvo_test
