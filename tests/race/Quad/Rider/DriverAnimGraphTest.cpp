// The rider's animation graph driving a real rider model in a loaded level:
// script reading, choices, state changes by mode, crash clips, pausing and
// the hands it lets onto the handlebars.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/RuntimeRand.h"
#include "tests/race/Quad/RiderLevelFixture.h"

namespace quad_test {
namespace {

constexpr const char* kGraphDeclarations =
    "!UseKelvoDriverAnims()\n!UseFppAnim()\n!SetDefaultMoprhTime(f)\n!State(s)\n!Link(s, s, s, f, f, s)\n"
    "!SetAnimPlayChance(f)\n!SetAnimMoprhTime(f)\n!SetAnimNextAvoid(s)\n";

enum : int { kFront = 0, kRight = 1, kLeft = 2, kCrash01 = 38 };

// Everything a graph holds, in order, as text.
std::string DumpGraph(const DriverAnimGraph& graph) {
  std::ostringstream out;
  for (const auto& state : graph.GetStates()) {
    out << state->m_Name << '#' << state->m_Id << '\n';
    for (const auto& group : state->m_Groups) {
      out << "  " << group->m_FromState << "->" << group->m_TargetState;
      for (const auto& [a, b] : group->m_AvoidPairs) out << " avoid(" << a << ',' << b << ')';
      out << '\n';
      for (const auto& link : group->m_Links) {
        out << "    " << link->m_Animation << ' ' << int(link->m_Sides) << ' ' << link->m_ExtraMorph << ' '
            << link->m_MorphCarry << ' ' << link->m_Chance << ' ' << link->m_MorphTime << '\n';
      }
    }
  }
  return out.str();
}

class DriverAnimGraphTest : public RiderLevelTest {
 protected:
  void SetUp() override {
    RiderLevelTest::SetUp();
    rider = LoadRiderLevel();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->GetMeshDescription(), nullptr) << "the rider mesh of the sample data";
  }
  // Loads a graph script written here into the rider's graph.
  void LoadGraph(const std::string& body) {
    WriteDataFile("Data/Characters/TestAnims.scr", std::string(kGraphDeclarations) + body);
    rider->graph.Load("Data/Characters/TestAnims.scr");
  }
  DriverAnimState& State(int id) {
    DriverAnimState* state = rider->graph.FindState(id);
    EXPECT_NE(state, nullptr) << id;
    return *state;
  }
  DriverAnimLink* LinkOf(int id, const std::string& animation) {
    for (const auto& group : State(id).m_Groups) {
      for (const auto& link : group->m_Links) {
        if (link->m_Animation == animation) return link.get();
      }
    }
    return nullptr;
  }

  AnimGraphTestRider* rider = nullptr;
};

TEST_F(DriverAnimGraphTest, TheSampleScriptGivesTheRiderItsStatesAndPlaysThem) {
  DriverAnimGraph& graph = rider->graph;
  ASSERT_NE(graph.FindState(kFront), nullptr);
  EXPECT_EQ(graph.FindState(kFront)->m_Name, "FRONT");
  EXPECT_EQ(graph.FindState(kCrash01)->m_Name, "CRASH_01");
  EXPECT_FLOAT_EQ(DriverAnimGraph::GetDefaultMorphTime(), 0.3f);
  EXPECT_EQ(graph.GetCurrentState(), nullptr) << "nothing is current before the first request";

  graph.SetState(kFront, 2, true);
  RunSeconds(0.2);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, kFront);
  EXPECT_EQ(graph.GetCurrentState()->m_Status, DriverAnimState::kPlayingOwn);
  const std::string playing = rider->GetAnimName();
  EXPECT_TRUE(playing == "front_01" || playing == "front_02") << playing;
  EXPECT_TRUE(rider->IsAnimLooping());

  EXPECT_FLOAT_EQ(rider->GetAnimMorphTime(), 0.0f) << "a forced change does not blend";

  // Landing: no transition from FRONT, so the landing blends in by its
  // link's own morph time; its empty link back to FRONT passes at once.
  graph.SetState(15, 3, false);
  RunSeconds(0.1);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, 15);
  EXPECT_EQ(std::string(rider->GetAnimName()), "landing_good_01");
  EXPECT_FLOAT_EQ(rider->GetAnimMorphTime(), 0.15f);
  graph.SetState(kFront, 3, false);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, kFront);
  EXPECT_EQ(graph.GetCurrentState()->m_Status, DriverAnimState::kPlayingOwn);

  graph.SetState(99, 2, true);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, kFront) << "an id without a state changes nothing";
}

struct OldAnimsCase {
  const char* name;
  const char* script;
};

class DriverAnimGraphOldAnimsTest : public DriverAnimGraphTest, public ::testing::WithParamInterface<OldAnimsCase> {};

TEST_P(DriverAnimGraphOldAnimsTest, UseKelvoDriverAnimsAnywhereGivesExactlyTheOldGraph) {
  rider->graph.Load(DriverAnimGraph::kOldAnimsPath);
  const std::string old = DumpGraph(rider->graph);
  ASSERT_NE(old.find("old_front"), std::string::npos);

  LoadGraph(GetParam().script);
  EXPECT_EQ(DumpGraph(rider->graph), old);
  EXPECT_FALSE(rider->graph.UsesFppAnim()) << "the old set does not ask for first-person animations";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, DriverAnimGraphOldAnimsTest,
    ::testing::Values(
        OldAnimsCase{"First", "UseKelvoDriverAnims()\nLink(\"WIN\", \"WIN\", \"win_01\", 0.0, 0.0, \"\")\n"},
        OldAnimsCase{"AfterStatesAndFpp",
                     "UseFppAnim()\nState(\"FRONT\")\nLink(\"FRONT\", \"FRONT\", \"front_01\", 0.0, 0.0, \"LR\")\n"
                     "Link(\"LOSE\", \"LOSE\", \"lose_01\", 0.0, 0.0, \"\")\nUseKelvoDriverAnims()\n"
                     "State(\"WIN\")\nUseFppAnim()\n"},
        OldAnimsCase{"Last", "Link(\"RIGHT\", \"RIGHT\", \"right_01\", 0.0, 0.0, \"L\")\nuseKELVOdriveranims()\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverAnimGraphTest, StateIdsComeFromTheRiderAnimationNamesElse71) {
  LoadGraph(
      "State(\"FRONT\")\nState(\"WIN\")\nState(\"MY_POSE\")\nState(\"front\")\nState(\"UNDEFINED\")\n"
      "State(\"UNSUPPORTED_20\")\nLink(\"MY_POSE\", \"MY_POSE\", \"win_01\", 0.0, 0.0, \"\")\n");
  const std::vector<std::pair<std::string, int>> expected = {
      {"FRONT", 0}, {"WIN", 36}, {"MY_POSE", 71}, {"front", 71}, {"UNDEFINED", 71}, {"UNSUPPORTED_20", 70}};
  const auto& states = rider->graph.GetStates();
  ASSERT_EQ(states.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(states[i]->m_Name, expected[i].first);
    EXPECT_EQ(states[i]->m_Id, expected[i].second) << expected[i].first;
  }
  // The first state named outside the table is the one 71 reaches.
  rider->graph.SetState(71, 2, true);
  RunSeconds(0.1);
  EXPECT_EQ(rider->graph.GetCurrentState()->m_Name, "MY_POSE");
  EXPECT_EQ(std::string(rider->GetAnimName()), "win_01");
}

struct ChanceCase {
  const char* name;
  float chances[3];
  double share[3];  // expected share of each link, within 5 points
};

class DriverAnimGraphChanceTest : public DriverAnimGraphTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(DriverAnimGraphChanceTest, LinksAreChosenByTheirChancesOrEvenlyWhenTheyComeToNoMoreThanAThousandth) {
  const ChanceCase& c = GetParam();
  std::ostringstream script;
  const char* clips[3] = {"front_01", "front_02", "right_01"};
  for (int i = 0; i < 3; ++i) {
    script << "Link(\"FRONT\", \"FRONT\", \"" << clips[i] << "\", 0.0, 0.0, \"LR\")\nSetAnimPlayChance("
           << std::fixed << c.chances[i] << ")\n";
  }
  LoadGraph(script.str());
  DriverAnimState& front = State(kFront);
  const DriverAnimLinkGroup& own = *front.FindGroup(kFront);
  std::map<std::string, int> counts;
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) ++counts[front.ChooseLink(own)->m_Animation];
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(counts[clips[i]] / double(kDraws), c.share[i], 0.05) << clips[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chances, DriverAnimGraphChanceTest,
    ::testing::Values(ChanceCase{"AllZero", {0.0f, 0.0f, 0.0f}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
                      ChanceCase{"SumBelowAThousandth", {0.0004f, 0.0003f, 0.0002f}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
                      // Just above: weighed, and the first link fills the one thousandth there is.
                      ChanceCase{"SumJustAboveAThousandth", {0.0008f, 0.0001f, 0.0002f}, {1.0, 0.0, 0.0}},
                      ChanceCase{"Weighed", {0.9f, 0.1f, 0.0f}, {0.9, 0.1, 0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

class DriverAnimGraphAvoidTest : public DriverAnimGraphTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DriverAnimGraphAvoidTest, AListedPairBarsItsSecondAnimationAfterItsFirst) {
  const bool listed = GetParam();
  // A and B: two short clips of one state's own loop.
  LoadGraph(std::string("Link(\"FRONT\", \"FRONT\", \"front_to_right\", 0.0, 0.0, \"LR\")\n") +
            (listed ? "SetAnimNextAvoid(\"front_to_left\")\n" : "") +
            "Link(\"FRONT\", \"FRONT\", \"front_to_left\", 0.0, 0.0, \"LR\")\n");
  DriverAnimState& front = State(kFront);
  ASSERT_EQ(front.FindGroup(kFront)->m_AvoidPairs.size(), listed ? 1u : 0u);

  // Played: every turn of the loop picks again.
  rider->graph.SetState(kFront, 2, true);
  RunSeconds(30.0);
  const std::vector<std::string>& played = rider->started;
  ASSERT_GT(played.size(), 40u);
  int aThenB = 0;
  for (size_t i = 1; i < played.size(); ++i) {
    aThenB += played[i - 1] == "front_to_right" && played[i] == "front_to_left";
  }
  if (listed) {
    EXPECT_EQ(aThenB, 0);
  } else {
    EXPECT_GT(aThenB, 0);
  }

  // Asked directly: after A only A; after B both.
  const DriverAnimLinkGroup& own = *front.FindGroup(kFront);
  std::map<std::string, int> afterA, afterB;
  front.m_CurrentGroup = front.FindGroup(kFront);
  for (int i = 0; i < 400; ++i) {
    front.m_CurrentLink = LinkOf(kFront, "front_to_right");
    ++afterA[front.ChooseLink(own)->m_Animation];
    front.m_CurrentLink = LinkOf(kFront, "front_to_left");
    ++afterB[front.ChooseLink(own)->m_Animation];
  }
  EXPECT_EQ(afterA["front_to_left"] == 0, listed);
  EXPECT_GT(afterB["front_to_left"], 100);
  EXPECT_GT(afterB["front_to_right"], 100);
}

INSTANTIATE_TEST_SUITE_P(Pairs, DriverAnimGraphAvoidTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Listed" : "NotListed"; });

struct ModeCase {
  int mode;
  int currentRightAfter;  // id of the current state right after the request
  const char* clipRightAfter;
  int finalStatus;  // of RIGHT, once everything played out
  const char* finalClip;  // "" when the model plays nothing
};

class DriverAnimGraphModeTest : public DriverAnimGraphTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DriverAnimGraphModeTest, ModesWaitResetTransitAndLoopAsTheyShould) {
  const ModeCase& c = GetParam();
  // FRONT loops a 1 s clip; its transition to RIGHT lasts 0.4 s.
  LoadGraph(
      "Link(\"FRONT\", \"FRONT\", \"front_01\", 0.0, 0.0, \"LR\")\n"
      "Link(\"FRONT\", \"RIGHT\", \"front_to_right\", 0.0, 0.0, \"L\")\n"
      "Link(\"RIGHT\", \"RIGHT\", \"right_01\", 0.0, 0.0, \"L\")\n");
  DriverAnimGraph& graph = rider->graph;
  graph.SetState(kFront, 2, true);
  RunSeconds(0.25);
  graph.SetState(kRight, c.mode, false);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, c.currentRightAfter);
  EXPECT_EQ(std::string(rider->GetAnimName()), c.clipRightAfter);
  const bool waits = c.mode == 0 || c.mode == 1;
  EXPECT_EQ(graph.GetPendingState() == graph.FindState(kRight), waits);
  if (waits) {
    RunSeconds(0.5);
    EXPECT_EQ(graph.GetCurrentState()->m_Id, kFront) << "the running animation has not ended yet";
    EXPECT_EQ(std::string(rider->GetAnimName()), "front_01");
  }
  RunSeconds(1.5);
  EXPECT_EQ(graph.GetCurrentState()->m_Id, kRight);
  EXPECT_EQ(graph.GetCurrentState()->m_Status, c.finalStatus);
  EXPECT_EQ(graph.GetPendingState(), nullptr);
  EXPECT_EQ(std::string(rider->GetAnimName()), c.finalClip);
}

INSTANTIATE_TEST_SUITE_P(Modes, DriverAnimGraphModeTest,
                         ::testing::Values(ModeCase{0, kFront, "front_01", 6, "right_01"},
                                           ModeCase{1, kFront, "front_01", 1, ""},
                                           ModeCase{2, kRight, "right_01", 6, "right_01"},
                                           ModeCase{3, kFront, "front_to_right", 6, "right_01"},
                                           // Plays nothing: the clip before goes on.
                                           ModeCase{4, kRight, "front_01", 1, "front_01"},
                                           ModeCase{5, kFront, "front_to_right", 1, ""}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

struct OnceCase {
  int state;
  const char* clip;
  bool loops;
};

class DriverAnimGraphOnceTest : public DriverAnimGraphTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(DriverAnimGraphOnceTest, CrashClipsPlayOnceAndASingleLoopIsCountedNotRestarted) {
  const OnceCase& c = GetParam();
  LoadGraph(
      "Link(\"CRASH_01\", \"CRASH_01\", \"CRASH_fall_01\", 0.0, 0.0, \"\")\n"
      "Link(\"FRONT\", \"FRONT\", \"front_01\", 0.0, 0.0, \"LR\")\n");
  rider->graph.SetState(c.state, 2, true);
  RunSeconds(0.1);
  EXPECT_EQ(std::string(rider->GetAnimName()), c.clip);
  EXPECT_EQ(rider->IsAnimLooping(), c.loops);
  EXPECT_EQ(rider->GetAnimBlendIn(), c.loops);
  const double started = rider->GetAnimStartTime();
  RunSeconds(3.0);
  EXPECT_EQ(rider->IsAnimPlaying(), c.loops) << "a crash holds its last pose";
  if (c.loops) {
    EXPECT_EQ(rider->GetAnimStartTime(), started) << "the engine repeats the one clip by itself";
  }
  EXPECT_EQ(rider->started.size(), 1u);
  DriverAnimState& state = *rider->graph.GetCurrentState();
  EXPECT_EQ(state.m_Id, c.state);
  EXPECT_EQ(state.m_Status, DriverAnimState::kPlayingOwn);
  EXPECT_GE(state.m_PlayCount, 1) << "each end is counted";
}

INSTANTIATE_TEST_SUITE_P(Clips, DriverAnimGraphOnceTest,
                         ::testing::Values(OnceCase{kCrash01, "CRASH_fall_01", false}, OnceCase{kFront, "front_01", true}),
                         [](const auto& info) { return std::string(info.param.clip); });

TEST_F(DriverAnimGraphTest, TheLevelStartSeedsTheChoicesSoTwoRunsChooseAlike) {
  rider->graph.SetState(kFront, 2, true);
  RunSeconds(20.0);
  const std::vector<std::string> first = rider->started;
  ASSERT_GT(first.size(), 10u);
  EXPECT_NE(std::find(first.begin(), first.end(), "front_02"), first.end()) << "both clips get their turn";
  for (int i = 0; i < 17; ++i) RuntimeRand();

  rider = LoadRiderLevel();
  ASSERT_NE(rider, nullptr);
  rider->graph.SetState(kFront, 2, true);
  RunSeconds(20.0);
  EXPECT_EQ(rider->started, first);
}

TEST_F(DriverAnimGraphTest, HandsStayOnTheBarsOnlyWhileEveryVisibleAnimationAllowsIt) {
  DriverAnimGraph& graph = rider->graph;
  graph.SetState(kFront, 2, true);
  RunSeconds(0.1);
  EXPECT_TRUE(graph.AllowsRight());
  EXPECT_TRUE(graph.AllowsLeft());

  // Turning right: the transition frees the right hand while FRONT's clip
  // is still blending out.
  graph.SetState(kRight, 3, false);
  RunSeconds(0.1);
  EXPECT_EQ(std::string(rider->GetAnimName()), "front_to_right");
  EXPECT_FALSE(graph.AllowsRight());
  EXPECT_TRUE(graph.AllowsLeft());

  RunSeconds(2.0);
  EXPECT_EQ(std::string(rider->GetAnimName()), "right_01");
  EXPECT_FALSE(graph.AllowsRight());
  EXPECT_TRUE(graph.AllowsLeft());
  EXPECT_LE(graph.GetHistory().size(), 2u) << "animations blended out leave the history";

  // A reset forgets what was visible.
  graph.SetState(kLeft, 2, true);
  EXPECT_TRUE(graph.AllowsRight());
  EXPECT_FALSE(graph.AllowsLeft());
}

TEST_F(DriverAnimGraphTest, APausedRiderHoldsItsPoseUntilResumed) {
  DriverAnimGraph& graph = rider->graph;
  graph.SetState(kFront, 2, true);
  RunSeconds(0.3);
  rider->active = false;
  RunSeconds(0.1);
  EXPECT_TRUE(graph.IsPaused());
  EXPECT_TRUE(rider->IsAnimPaused());
  const float held = rider->GetAnimTime();
  RunSeconds(1.0);
  EXPECT_EQ(rider->GetAnimTime(), held);
  EXPECT_EQ(graph.GetCurrentState()->m_Status, DriverAnimState::kPlayingOwn) << "a pause changes no state";

  rider->active = true;
  RunSeconds(0.5);
  EXPECT_FALSE(graph.IsPaused());
  EXPECT_FALSE(rider->IsAnimPaused());
  EXPECT_GT(rider->GetAnimTime(), held);
  // The states stay stopped until a change starts an animation again.
  graph.SetState(kCrash01, 2, true);
  RunSeconds(0.1);
  EXPECT_EQ(std::string(rider->GetAnimName()), "CRASH_fall_01");
}

}  // namespace
}  // namespace quad_test
