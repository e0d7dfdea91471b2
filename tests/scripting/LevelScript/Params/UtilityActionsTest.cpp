// The small actions: a random pick from a list (with its bag and the bag's
// save), a chain run, a script line, time of day and weather, named regions,
// occluders and reins.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../LevelScriptFixture.h"
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Params/UtilityActions.h"

namespace level_script_test {
namespace {

// A level's time-and-weather controller that keeps what it was asked; the
// action finds it as the controller class it derives from.
class TimeAndWeatherDouble : public CTimeAndWeatherController {
 public:
  static CRTTIGameScript<TimeAndWeatherDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  float GetDayTime() const override { return 8.0f; }
  float GetWeather() const override { return 0.25f; }
  void StartTransition(float dayTime, float weather, float seconds) override {
    transitions.push_back({dayTime, weather, seconds});
  }
  std::vector<std::vector<float>> transitions;
};
CRTTIGameScript<TimeAndWeatherDouble> TimeAndWeatherDouble::s_RTTI("TestTimeAndWeatherController", 0x2F9E1,
                                                                   &NoRTTIFields,
                                                                   &CTimeAndWeatherController::s_RTTI);

class UtilityActionsTest : public LevelScriptTest {
 protected:
  void SetUp() override {
    LevelScriptTest::SetUp();
    engine::HostCallLog().Clear();
    engine::GetValidator().Clear();
  }
  void Invoke(const char* name) {
    ActionList list;
    list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
  // `count` logging actions "A0".. and a random pick over them.
  static std::wstring RandomOver(int count, bool randomOrder) {
    std::wstring text;
    std::wstring refs;
    for (int i = 0; i < count; ++i) {
      text += L"object(\"ScriptTestAction\", \"A" + std::to_wstring(i) + L"\")\n";
      refs += L"  ref(\"aActions\", \"A" + std::to_wstring(i) + L"\")\n";
    }
    return text + L"object(\"act_RandomAction\", \"Pick\") {\n" + refs + L"  bool(\"bUseRandomOrder\", " +
           (randomOrder ? L"1" : L"0") + L")\n}\n";
  }
  std::string PickOnce() {
    ScriptLog().clear();
    Invoke("Pick");
    return ScriptLog().size() == 1 ? ScriptLog()[0].name : "none";
  }
  static std::vector<uint8_t> Record(GameObject& object) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    FileChunk file(root.release());
    object.Save(&file);
    const uint8_t* bytes = engine::savechunks::GetRootBytes(file.GetChunk());
    return std::vector<uint8_t>(bytes, bytes + file.GetChunk()->GetSize());
  }
  static void Load(GameObject& object, const std::vector<uint8_t>& record) {
    FileChunk file(engine::savechunks::OpenRootChunk(static_cast<int>(record.size()), record.data()));
    object.Load(&file);
  }
};

TEST_F(UtilityActionsTest, RandomOrderRunsEachActionOncePerRoundAndNeverRepeatsAcrossRounds) {
  ASSERT_TRUE(LoadLevel(RandomOver(3, true)));
  std::string last;
  for (int round = 0; round < 40; ++round) {
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
      const std::string picked = PickOnce();
      ASSERT_NE(picked, last) << "round " << round;
      seen.insert(picked);
      last = picked;
    }
    ASSERT_EQ(seen, (std::set<std::string>{"A0", "A1", "A2"})) << "round " << round;
  }
}

TEST_F(UtilityActionsTest, ASingleActionRunsEveryTimeAndAnEmptyListDoesNothing) {
  ASSERT_TRUE(LoadLevel(RandomOver(1, true) + L"object(\"act_RandomAction\", \"Empty\")\n"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PickOnce(), "A0");
  ScriptLog().clear();
  Invoke("Empty");
  EXPECT_TRUE(ScriptLog().empty());
}

// The bag holds 126 indices; past that every entry still gets its chance.
TEST_F(UtilityActionsTest, RandomOrderOverMoreActionsThanTheBagHoldsDrawsEveryEntry) {
  fs::crashlog::Capture log;
  ASSERT_TRUE(LoadLevel(RandomOver(130, true)));
  // One line tells it, on the terminal too; then the level says it loaded.
  ASSERT_EQ(log.lines().size(), 2u) << log.text();
  EXPECT_EQ(log.lines()[0].find("[act_RandomAction::OnCreate] Pick: 130 actions"), 0u) << log.text();
  EXPECT_EQ(log.lines()[1], "Level script.lvl loaded");
  EXPECT_EQ(log.terminal_text(), log.text());
  std::set<std::string> seen;
  for (int i = 0; i < 3000 && seen.size() < 130; ++i) seen.insert(PickOnce());
  EXPECT_EQ(seen.size(), 130u);
  EXPECT_EQ(seen.count("none"), 0u);
}

TEST_F(UtilityActionsTest, ASavedBagGoesOnWhereItStoodAndABadOneIsRefused) {
  ASSERT_TRUE(LoadLevel(RandomOver(3, true)));
  auto* pick = Find<act_RandomAction>("Pick");
  const std::string first = PickOnce();
  const std::vector<uint8_t> saved = Record(*pick);
  const std::string second = PickOnce();
  const std::string third = PickOnce();

  Load(*pick, saved);
  EXPECT_EQ(pick->GetBag()->GetRemaining(), 2);
  std::set<std::string> rest{PickOnce(), PickOnce()};
  EXPECT_EQ(rest, (std::set<std::string>{second, third}));
  EXPECT_EQ(rest.count(first), 0u);

  // The bag ends the record as four tagged bytes: remaining 2, size 3, then
  // the two indices. A
  // size past the remaining count, another size than the list's, an index
  // past the size or more entries than bytes left are all refused.
  for (const auto& [offset, value] : std::vector<std::pair<size_t, uint8_t>>{{1, 1}, {1, 9}, {2, 3}, {3, 200}, {0, 3}}) {
    SCOPED_TRACE(testing::Message() << offset << "=" << int(value));
    std::vector<uint8_t> bad = saved;
    bad[bad.size() - 8 + 2 * offset + 1] = value;
    Load(*pick, saved);
    fs::crashlog::Capture log;
    Load(*pick, bad);
    EXPECT_EQ(pick->GetBag()->GetRemaining(), 2);
    EXPECT_EQ(pick->GetBag()->GetCount(), 3);
    EXPECT_NE(log.text().find("[act_RandomAction::Load]"), std::string::npos);
  }
  std::set<std::string> after{PickOnce(), PickOnce()};
  EXPECT_EQ(after, (std::set<std::string>{second, third}));
}

TEST_F(UtilityActionsTest, RunStartsItsChainAndReportsAMissingOne) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Step\")\n"
                        L"object(\"ActionChain\", \"Chain\") {\n  ref(\"aChain\", \"Step\")\n}\n"
                        L"object(\"act_Run\", \"Run\") {\n  ref(\"cChain\", \"Chain\")\n}\n"
                        L"object(\"act_Run\", \"Nothing\")\n"));
  Invoke("Run");
  Invoke("Nothing");
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"Step"}));
  auto* run = Find<act_Run>("Run");
  auto* nothing = Find<act_Run>("Nothing");
  EXPECT_EQ(run->GetStatusEditor(nullptr), 0);
  EXPECT_EQ(nothing->GetStatusEditor(nullptr), 2);
  EXPECT_EQ(nothing->GetStatusEditor("cChain"), 2);
  EXPECT_EQ(nothing->GetStatusEditor("fDelay"), 0);
  run->Validate();
  nothing->Validate();
  const auto& reports = engine::GetValidator().GetReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].severity, 0);
  EXPECT_EQ(reports[0].objectId, nothing->GetID());
  EXPECT_EQ(reports[0].condition, "!cChain");
  EXPECT_EQ(reports[0].message, "act_Run id:" + std::to_string(nothing->GetID()) + " has no actions to run");
}

// Level data that makes an action start itself again: a pick that lists
// itself, a chain that holds its own runner, two chains that run each other.
// Each nested run of the same action is refused with one line however often
// the level sets it off, the work beside it still runs, and the level goes on.
TEST_F(UtilityActionsTest, AnActionThatStartsItselfAgainIsRefusedOnceWithOneLineAndTheRestRuns) {
  struct Case {
    const wchar_t* level;
    const char* refused;
    std::vector<std::string> work;
  };
  const Case cases[] = {
      {L"object(\"act_RandomAction\", \"Start\") {\n  ref(\"aActions\", \"Start\")\n}\n", "[act_RandomAction] Start",
       {}},
      {L"object(\"ScriptTestAction\", \"Step\")\n"
       L"object(\"ActionChain\", \"Chain\") {\n  ref(\"aChain\", \"Step\")\n  ref(\"aChain\", \"Start\")\n}\n"
       L"object(\"act_Run\", \"Start\") {\n  ref(\"cChain\", \"Chain\")\n}\n",
       "[act_Run] Start", {"Step"}},
      {L"object(\"ScriptTestAction\", \"Step\")\n"
       L"object(\"ActionChain\", \"ChainA\") {\n  ref(\"aChain\", \"Step\")\n  ref(\"aChain\", \"RunB\")\n}\n"
       L"object(\"ActionChain\", \"ChainB\") {\n  ref(\"aChain\", \"Start\")\n}\n"
       L"object(\"act_Run\", \"Start\") {\n  ref(\"cChain\", \"ChainA\")\n}\n"
       L"object(\"act_Run\", \"RunB\") {\n  ref(\"cChain\", \"ChainB\")\n}\n",
       "[act_Run] Start", {"Step"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    ASSERT_TRUE(LoadLevel(c.level));
    fs::crashlog::Capture log;
    // The second run does the same work: the first left nothing marked.
    for (int i = 0; i < 2; ++i) {
      ScriptLog().clear();
      Invoke("Start");
      EXPECT_EQ(ScriptLogNames(), c.work);
    }
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(log.text().rfind(c.refused, 0), 0u) << log.text();
    EXPECT_NE(log.text().find("started again inside its own run"), std::string::npos);
  }
}

// Runs nested through other objects, each a different action, stop at the
// depth limit: every act_Run and every list it runs is one level, and the
// test's own list run is the first, so 31 of the 100 steps run.
TEST_F(UtilityActionsTest, RunsNestedPastTheDepthLimitAreRefused) {
  std::wstring level;
  constexpr int kRuns = 100;
  for (int i = 0; i < kRuns; ++i) {
    const std::wstring n = std::to_wstring(i), next = std::to_wstring(i + 1);
    level += L"object(\"act_Run\", \"Run" + n + L"\") {\n  ref(\"cChain\", \"Chain" + n + L"\")\n}\n";
    level += L"object(\"ActionChain\", \"Chain" + n + L"\") {\n  ref(\"aChain\", \"Step" + n + L"\")\n" +
             (i + 1 < kRuns ? L"  ref(\"aChain\", \"Run" + next + L"\")\n" : L"") + L"}\n";
    level += L"object(\"ScriptTestAction\", \"Step" + n + L"\")\n";
  }
  ASSERT_TRUE(LoadLevel(level));
  fs::crashlog::Capture log;
  Invoke("Run0");
  static_assert(NestedActionRun::kMaxDepth == 64);
  EXPECT_EQ(ScriptLog().size(), 31u);
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_NE(log.text().find("nested too deep"), std::string::npos);
}

TEST_F(UtilityActionsTest, TimeAndWeatherKeepsWhatIsMinusOneAndNeedsAController) {
  ASSERT_TRUE(LoadLevel(L"object(\"act_TimeAndWeather\", \"Noon\") {\n  float(\"m_DayTime\", 12)\n  float(\"m_Time\", 30)\n}\n"
                        L"object(\"act_TimeAndWeather\", \"Rain\") {\n  float(\"m_Weather\", 1)\n}\n"
                        L"object(\"act_TimeAndWeather\", \"Same\")\n"));
  Invoke("Noon");  // no controller yet: nothing to ask
  ILevel* first = level;
  engine::UnloadLevel(first);
  level = nullptr;
  ASSERT_TRUE(LoadLevel(std::wstring(L"object(\"TestTimeAndWeatherController\", \"Weather\")\n") +
                        L"object(\"act_TimeAndWeather\", \"Noon\") {\n  float(\"m_DayTime\", 12)\n  float(\"m_Time\", 30)\n}\n"
                        L"object(\"act_TimeAndWeather\", \"Rain\") {\n  float(\"m_Weather\", 1)\n}\n"
                        L"object(\"act_TimeAndWeather\", \"Same\")\n"));
  Invoke("Noon");
  Invoke("Rain");
  Invoke("Same");
  EXPECT_EQ(Find<TimeAndWeatherDouble>("Weather")->transitions,
            (std::vector<std::vector<float>>{{12.0f, 0.25f, 30.0f}, {8.0f, 1.0f, 1.0f}}));
}

TEST_F(UtilityActionsTest, OccludersReachTheEngine) {
  ASSERT_TRUE(LoadLevel(L"object(\"act_Bubble\", \"In\") {\n  text(\"m_Name\", \"canyon\")\n}\n"
                        L"object(\"act_Bubble\", \"Out\") {\n  text(\"m_Name\", \"canyon\")\n"
                        L"  enum(\"m_BoundaryType\", \"EBubbleBoundary::END\")\n}\n"
                        L"object(\"act_OccluderActivity\", \"Hide\") {\n  int(\"iOccluderID\", 7)\n"
                        L"  enum(\"cType\", \"EAppear::_DISAPPEAR\")\n}\n"
                        L"object(\"act_OccluderActivity\", \"NoId\")\n"));
  engine::HostCallLog().Clear();
  for (const char* name : {"Hide", "NoId"}) Invoke(name);
  EXPECT_EQ(engine::HostCallLog().Entries(), (std::vector<std::string>{"EnableOccluder 7 0"}));
  // Bubbles are the game object's to hear: without one they go nowhere.
  for (const char* name : {"In", "Out"}) Invoke(name);
  EXPECT_EQ(engine::HostCallLog().Entries().size(), 1u);
}

// The rider holds reins only in the left hand: the right rein is let go.
TEST_F(UtilityActionsTest, ReinsArePinnedToTheHandsTheRiderHas) {
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  const std::wstring objects =
      L"object(\"Actor\", \"Rider\") {\n  text(\"m_sMeshName\", \"reins_rider.mdesc\")\n}\nobject(\"Actor\", \"Horse\")\n";
  const auto run = [&](const std::wstring& fields) {
    engine::HostCallLog().Clear();
    if (level) engine::UnloadLevel(level);
    level = nullptr;
    if (!LoadLevel(objects + L"object(\"act_MountHorseReins\", \"Reins\") {\n  ref(\"m_HorseRider\", \"Rider\")\n"
                             L"  ref(\"m_Horse\", \"Horse\")\n" + fields + L"}\n")) {
      return std::vector<std::string>{"no level"};
    }
    auto* horse = Find<Actor>("Horse");
    horse->CreateMeshPartCloth("HorseAReinL", true);
    horse->CreateMeshPartCloth("HorseAReinR", true);
    engine::HostCallLog().Clear();
    Invoke("Reins");
    return engine::HostCallLog().Entries();
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(run(L""), (V{"MPC_FixNodePos HorseAReinL 0 12 holder 1", "MPC_SetRuntimeStretchMul HorseAReinL 0.500000",
                         "MPC_SetRuntimeStretchMul HorseAReinR 1.000000", "MPC_FixNodePos HorseAReinR 0 12 none -1"}));
  EXPECT_EQ(run(L"  enum(\"m_RidersHand\", \"EMountReinsToHand::LEFT\")\n"),
            (V{"MPC_FixNodePos HorseAReinL 0 12 holder 1", "MPC_SetRuntimeStretchMul HorseAReinL 0.500000"}));
  EXPECT_EQ(run(L"  bool(\"m_Mount\", 0)\n  enum(\"m_RidersHand\", \"EMountReinsToHand::RIGHT\")\n"),
            (V{"MPC_SetRuntimeStretchMul HorseAReinR 1.000000", "MPC_FixNodePos HorseAReinR 0 12 none -1"}));
}

}  // namespace
}  // namespace level_script_test
