// The lookout on the hill, in the running race: he jumps off his 4 m perch
// in the four parts of the box jump and lands on his mark, walks to the foot
// of the 2.3 m rock, climbs it with the tall climb and its grunt and stands
// on top, where he was sent. Nothing but the end of each sequence breaks in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"
#include "tests/race/Game/FrontierBrainNames.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierLookoutGameTest : public FrontierGameFixture {
 protected:
  bool Boot() {
    BootFrontier(1);
    lookout = Find<NewAIHuman>("Lookout");
    brain = lookout ? dynamic_cast<AIController*>(lookout->GetAIControllerObject()) : nullptr;
    return lookout && brain;
  }
  std::string Activity() const { return ActivityOf(*brain); }
  std::string Scenario() const { return ScenarioOf(*brain); }
  float Now() const { return static_cast<float>(brain->GetTime()); }
  bool RunUntilActivity(const char* name, int limit = 3000) {
    for (int f = 0; f < limit && Activity() != name; ++f) Frames(1);
    return Activity() == name;
  }
  // One clip of a sequence and how long it played.
  struct Phase {
    std::string clip;
    float seconds;
  };
  // Steps while the named activity runs, noting each clip it plays, the
  // scenarios that run it and the sounds its queue holds.
  struct Sequence {
    std::vector<Phase> phases;
    std::vector<std::string> scenarios;
    std::vector<std::string> sounds;
  };
  Sequence Follow(const char* activity, int limit = 1200) {
    Sequence seen;
    float since = Now();
    for (int f = 0; f < limit && Activity() == activity; ++f) {
      const std::string clip = lookout->GetAnimName();
      if (seen.phases.empty() || seen.phases.back().clip != clip) {
        if (!seen.phases.empty()) seen.phases.back().seconds = Now() - since;
        since = Now();
        seen.phases.push_back({clip, 0.0f});
      }
      const std::string scenario = Scenario();
      if (seen.scenarios.empty() || seen.scenarios.back() != scenario) seen.scenarios.push_back(scenario);
      const TaskList& queue = brain->GetTasks();
      for (int i = 0; i < queue.Size(); ++i)
        if (auto* sound = dynamic_cast<TaskPlaySound3D*>(queue.At(i)))
          if (seen.sounds.empty() || seen.sounds.back() != sound->GetSound()) seen.sounds.push_back(sound->GetSound());
      Frames(1);
    }
    if (!seen.phases.empty()) seen.phases.back().seconds = Now() - since;
    return seen;
  }
  // The clips of the sequence that carry the prefix, in the order played.
  static std::vector<std::string> ClipsOf(const Sequence& seen, const std::string& prefix) {
    std::vector<std::string> clips;
    for (const Phase& phase : seen.phases)
      if (phase.clip.rfind(prefix, 0) == 0) clips.push_back(phase.clip.substr(prefix.size()));
    return clips;
  }
  static float SecondsOf(const Sequence& seen, const std::string& clip) {
    for (const Phase& phase : seen.phases)
      if (phase.clip == clip) return phase.seconds;
    return -1.0f;
  }
  float DistanceTo(const char* waypoint) const {
    auto* mark = Find<Waypoint>(waypoint);
    return mark ? (lookout->GetWorldPosition() - mark->GetWorldPosition()).Length() : 1e9f;
  }
  NewAIHuman* lookout = nullptr;
  AIController* brain = nullptr;
};

TEST_F(FrontierLookoutGameTest, HeJumpsOffHisPerchInFourPartsAndLandsOnHisMark) {
  ASSERT_TRUE(Boot());
  ASSERT_NEAR(lookout->GetWorldPosition().y, 3400.0f, 1.0f) << "he starts on his perch";
  ASSERT_TRUE(RunUntilActivity("mt_JumpDown"));
  const Sequence jump = Follow("mt_JumpDown");
  EXPECT_EQ(ClipsOf(jump, "C_N_S_BoxJumpDown_"),
            (std::vector<std::string>{"Prepare", "Jump", "Land", "Finalize"}));
  for (const std::string& scenario : jump.scenarios) EXPECT_EQ(scenario, "EJmp");
  // Each clip of his own plays out; only the jump itself is sped through
  // the 1.9 m of the fall the clips leave uncovered.
  EXPECT_GT(SecondsOf(jump, "C_N_S_BoxJumpDown_Prepare"), 0.4f);
  EXPECT_GT(SecondsOf(jump, "C_N_S_BoxJumpDown_Land"), 0.4f);
  EXPECT_GT(SecondsOf(jump, "C_N_S_BoxJumpDown_Finalize"), 0.5f);
  EXPECT_LT(SecondsOf(jump, "C_N_S_BoxJumpDown_Jump"), 0.4f);
  EXPECT_LT(DistanceTo("LookoutLanding"), 1.0f);
  EXPECT_EQ(Activity(), "mt_Move") << "on to the rock's foot";
  // On his feet on the ground, not sinking into it.
  Frames(30);
  EXPECT_NEAR(lookout->GetWorldPosition().y, 3000.0f, 3.0f);
}

TEST_F(FrontierLookoutGameTest, HeClimbsTheRockWithTheTallClimbAndStandsOnTopWhereHeWasSent) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilActivity("mt_Climb"));
  const Sequence climb = Follow("mt_Climb");
  EXPECT_EQ(ClipsOf(climb, "C_N_S_Climb250_"), (std::vector<std::string>{"Prepare", "Jump", "Climb", "Finalize"}));
  for (const std::string& scenario : climb.scenarios) EXPECT_EQ(scenario, "ECmb");
  EXPECT_EQ(climb.sounds, std::vector<std::string>{"GH_Ansel_02.wav"});
  EXPECT_GT(SecondsOf(climb, "C_N_S_Climb250_Prepare"), 0.3f);
  EXPECT_LT(DistanceTo("LookoutRock"), 1.0f);
  // The rock holds him: two seconds on he still stands on its top.
  Frames(120);
  EXPECT_LT(DistanceTo("LookoutRock"), 1.0f);
  const std::string line = Lines("NewAIHuman")["Lookout"];
  EXPECT_TRUE(Has(line, " waypoint none")) << line;
}

// Events that would break into a walk (a blast, a wound) wait until the
// sequence is over: the climb plays on to its end on its mark.
TEST_F(FrontierLookoutGameTest, WhileHeClimbsNothingButTheSequencesEndBreaksIn) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilActivity("mt_Climb"));
  for (int f = 0; f < 60 && Scenario() != "ECmb"; ++f) Frames(1);
  ASSERT_EQ(Scenario(), "ECmb");
  IAIScenario* climbing = brain->GetCurrScenario();
  for (int event : {_EV_PAIN, _EV_NOISE_EXPLOSION, _EV_NOISE_ENEMY_SHOT, _EV_EDITOR_ACTIVITY})
    EXPECT_TRUE(climbing->HandlesEvent(brain, event)) << event;
  EXPECT_FALSE(climbing->HandlesEvent(brain, _EV_SCENARIO_END));
  Frames(20);
  brain->RequestEvent(_EV_NOISE_EXPLOSION, true);
  Frames(2);
  EXPECT_EQ(Scenario(), "ECmb");
  const Sequence climb = Follow("mt_Climb");
  EXPECT_EQ(ClipsOf(climb, "C_N_S_Climb250_").back(), "Finalize");
  EXPECT_LT(DistanceTo("LookoutRock"), 1.0f);
}

}  // namespace
}  // namespace frontier_test
