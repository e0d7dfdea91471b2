// The duel on the main street booted as the program boots FrontierDuel: the
// duel action calls the player out, the two gunmen stand at their marks
// facing the player's quad, the duel fades in, runs with the gunmen drawing
// on the player, and ends with the run's report telling each step. The duel
// record itself on the bundled Frontier with its townsmen as the gunmen: a
// second duel ends the first, a gunman without a mark keeps his place, a
// step out of turn does nothing, and a fresh record's save keeps its
// defaults. A duel saved halfway goes on to its end after the load. At their
// marks the gunmen stand ready and draw after the start and their own delay.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Placed/DuelProgress.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// The steps the record reports, in order.
class StepLog : public IDuelProgressListener {
 public:
  void OnDuelProgressStarted() override { steps += "started "; }
  void OnDuelProgressStopped() override { steps += "stopped "; }
  void OnDuelProgressPlaced() override { steps += "placed "; }
  void OnDuelProgressDrawn() override { steps += "drawn "; }
  void OnDuelProgressRunning() override { steps += "running "; }
  void RunDuelFadeIn() override { steps += "fade "; }
  std::string steps;
};

class FrontierMainStreetDuelGameTest : public FrontierGameFixture {
 protected:
  BrimelModuleSingle* Single() { return dynamic_cast<BrimelModuleSingle*>(Module()); }
  int DuelState() { return Single() ? Single()->GetDuelProgress().GetState() : -1; }
  // Steps frames until the module's duel is in the state; false after `limit` frames.
  bool FramesUntil(int state, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (DuelState() == state) return true;
      Frames(1);
    }
    return DuelState() == state;
  }
  // A duel of the level's script, made at run time on the Frontier.
  act_Duel* MakeDuel(const char* name, const std::vector<const char*>& enemies,
                     const std::vector<const char*>& marks) {
    auto* duel = dynamic_cast<act_Duel*>(Module()->CreateObjectUncreated(&act_Duel::s_RTTI, name));
    if (!duel) return nullptr;
    for (const char* enemy : enemies) duel->acEnemy.push_back(Find<AnimActor>(enemy));
    for (const char* mark : marks) duel->acEnemyWaypoint.push_back(Find<ControlObject>(mark));
    duel->CompleteCreation(true);
    return duel;
  }
  // A mark of the duel's own on open ground of the street.
  Waypoint* MakeMark(const char* name, const vec3& at) {
    auto* mark = dynamic_cast<Waypoint*>(Module()->CreateObjectUncreated(&Waypoint::s_RTTI, name));
    if (!mark) return nullptr;
    mark->SetWorldPosition(at);
    mark->CompleteCreation(true);
    return mark;
  }
  static float Facing(const NewAI& body, const vec3& target) {
    vec3 to = target - body.GetWorldPosition();
    to.y = 0.0f;
    const float length = to.Length();
    return length > 0.0f ? Dot(body.GetForwardVector(), to * (1.0f / length)) : -2.0f;
  }
  static bool ReportHas(const std::string& text) { return engine::run_report::Lines().find(text) != std::string::npos; }
};

// At their marks the gunmen stand ready for the duel (the marks' duel
// behaviour): each waits to draw until the duel's start plus his own delay,
// the draw time the duel's script gives for the difficulty; once that has
// passed the wait is nothing.
TEST_F(FrontierMainStreetDuelGameTest, AtTheirMarksTheGunmenWaitForTheStartAndTheirOwnDelayToDraw) {
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierDuel"), nullptr);
  ASSERT_NE(Single(), nullptr);
  NewAIHuman* west = Find<NewAIHuman>("DuelGunmanWest");
  ASSERT_NE(west, nullptr);
  EXPECT_FLOAT_EQ(west->GetDuelDelay(), 0.0f) << "no duel, no delay";
  ASSERT_TRUE(FramesUntil(DuelProgress::kDrawn, 1100));
  Frames(2);
  AIController* brain = west->GetBrain();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->GetCurrScenarioIndex(), EditorScenarioIndex::kDuel);
  EXPECT_EQ(brain->GetCurrActivity(), Find<GameObject>("DuelStandWest"));
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 3) : 1;
  const float own = Single()->GetDuelProgress().GetParams().aiWeaponDrawTime[difficulty];
  EXPECT_GT(own, 0.5f) << "the script's draw times";
  EXPECT_FLOAT_EQ(west->GetDuelDelay(), own);
  const float now = static_cast<float>(brain->GetTime());
  const float start = Single()->GetDuelStartTime();
  ASSERT_GT(start, now) << "the start lies ahead while the duel is drawn";
  EXPECT_NEAR(EditorDuel::GetDrawWait(brain, 0.5f), start + own + 0.5f - now, 1e-3f);
  ASSERT_TRUE(FramesUntil(DuelProgress::kRunning, 6 * 70));
  Frames(static_cast<int>((own + 0.6f) * 60.0f));
  EXPECT_FLOAT_EQ(EditorDuel::GetDrawWait(brain, 0.1f), 0.0f) << "a start in the past waits nothing";
}

TEST_F(FrontierMainStreetDuelGameTest, TheGunmenTakeTheirMarksFacingThePlayerDrawAndTheReportTellsEachStep) {
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierDuel"), nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_NE(Single(), nullptr);
  NewAIHuman* west = Find<NewAIHuman>("DuelGunmanWest");
  NewAIHuman* east = Find<NewAIHuman>("DuelGunmanEast");
  ASSERT_NE(west, nullptr);
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(DuelState(), DuelProgress::kNone) << "nothing before the script calls the player out";
  EXPECT_FALSE(Has(Lines("act_Duel").at("MainStreetDuel"), " duel=")) << Lines("act_Duel").at("MainStreetDuel");

  ASSERT_TRUE(FramesUntil(DuelProgress::kPlaced, 900));
  IGSObject* player = FindLevelPlayer(Module());
  ASSERT_NE(player, nullptr);
  const vec3 quad = dynamic_cast<IControlObject*>(player)->GetWorldPosition();
  for (const auto& [body, mark] : {std::pair{west, "DuelMarkWest"}, std::pair{east, "DuelMarkEast"}}) {
    const vec3 at = Find<ControlObject>(mark)->GetWorldPosition();
    EXPECT_LT((body->GetWorldPosition() - at).Length(), 5.0f) << body->GetName() << " stands at his mark";
    EXPECT_GT(Facing(*body, quad), 0.95f) << body->GetName() << " faces the player";
    EXPECT_EQ(body->GetCurrentWaypoint(), dynamic_cast<IWaypoint*>(Find<Waypoint>(mark)));
    ASSERT_NE(body->GetBrain(), nullptr);
    EXPECT_EQ(body->GetBrain()->GetActiveEnemy(), player) << "he fights the player";
    EXPECT_FALSE(body->GetBrain()->IsFiringEnabled()) << "no shot before the duel runs";
  }
  EXPECT_TRUE(Has(Lines("act_Duel").at("MainStreetDuel"), " duel=placed"));
  EXPECT_TRUE(Single()->IsDuelPreparing());
  EXPECT_EQ(Single()->GetActiveDuel(), Find<act_Duel>("MainStreetDuel"));

  ASSERT_TRUE(FramesUntil(DuelProgress::kDrawn, 120)) << "the half-second fade";
  EXPECT_TRUE(Single()->IsDuelReady());
  EXPECT_FALSE(Single()->IsDuelFired());
  ASSERT_TRUE(FramesUntil(DuelProgress::kRunning, 6 * 70)) << "three to four seconds to the start";
  EXPECT_TRUE(Single()->IsDuelFired());
  EXPECT_TRUE(west->GetBrain()->IsFiringEnabled());
  Frames(120);
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("DuelGunmanWest"), " weapon=drawn")) << Lines("NewAIHuman").at("DuelGunmanWest");
  EXPECT_TRUE(Has(Lines("act_Duel").at("MainStreetDuel"), " duel=running"));

  ASSERT_TRUE(FramesUntil(DuelProgress::kNone, 11 * 70)) << "over within its ten seconds";
  EXPECT_TRUE(Single()->IsNoDuel());
  EXPECT_EQ(Single()->GetActiveDuel(), nullptr);
  EXPECT_EQ(west->GetBrain()->GetActiveEnemy(), nullptr) << "the duel's end lets the player go";
  EXPECT_FALSE(east->GetBrain()->IsFiringEnabled());
  EXPECT_FALSE(Has(Lines("act_Duel").at("MainStreetDuel"), " duel="));
  for (const char* step : {"duel \"MainStreetDuel\" placed at ", "duel \"MainStreetDuel\" drawn at ",
                           "duel \"MainStreetDuel\" running at ", "duel \"MainStreetDuel\" over at "}) {
    EXPECT_TRUE(ReportHas(step)) << step << "\n" << engine::run_report::Lines();
  }
  EXPECT_TRUE(ReportHas(": 2 of 2 gunmen standing")) << engine::run_report::Lines();
}

// The difficulty's duel hit chance is a percentage drawn against 0..100:
// while the duel runs a gunman's shots at the player hit about as often as
// it says, neither never nor always.
TEST_F(FrontierMainStreetDuelGameTest, WhileTheDuelRunsTheGunmensShotsHitAsOftenAsTheDifficultySays) {
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierDuel"), nullptr);
  ASSERT_TRUE(FramesUntil(DuelProgress::kRunning, 900 + 120 + 6 * 70));
  auto* brain = dynamic_cast<AIController*>(Find<NewAIHuman>("DuelGunmanWest")->GetBrain());
  IGSObject* player = FindLevelPlayer(Module());
  ASSERT_TRUE(brain && player);
  int hits = 0;
  constexpr int kShots = 400;
  for (int shot = 0; shot < kShots; ++shot) hits += brain->ShouldShotMiss(player, 0, false) ? 0 : 1;
  EXPECT_GT(hits, kShots / 5) << "the easiest duel hits three shots in ten";
  EXPECT_LT(hits, kShots * 4 / 5) << "the hardest seven in ten";
}

TEST_F(FrontierMainStreetDuelGameTest, ADuelSavedWhileTheGunmenWaitForTheStartRunsToItsEndAfterTheLoad) {
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierDuel"), nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_TRUE(FramesUntil(DuelProgress::kDrawn, 900));
  const std::vector<uint8_t> bytes = SaveToBytes("duel_drawn");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("duel_drawn", bytes));
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_NE(Single(), nullptr);
  EXPECT_EQ(DuelState(), DuelProgress::kDrawn);
  EXPECT_EQ(Single()->GetDuelProgress().GetDuel(), Find<act_Duel>("MainStreetDuel"));
  EXPECT_EQ(Single()->GetDuelProgress().GetDuelist(), FindLevelPlayer(Module()));
  EXPECT_FLOAT_EQ(Single()->GetDuelProgress().GetParams().duelDuration[0], 8.0f) << "the level's own difficulty";
  ASSERT_TRUE(FramesUntil(DuelProgress::kRunning, 6 * 70));
  ASSERT_TRUE(FramesUntil(DuelProgress::kNone, 11 * 70));
  EXPECT_TRUE(ReportHas("duel \"MainStreetDuel\" over at ")) << engine::run_report::Lines();
}

TEST_F(FrontierMainStreetDuelGameTest, TheRecordKeepsItsStepsInTurnAndPlacesOnlyTheGunmenWithAMark) {
  BootFrontier(600);
  IGSObject* player = FindLevelPlayer(Module());
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(MakeMark("MarkNorth", vec3(30000, 0, 16000)) && MakeMark("MarkSouth", vec3(30000, 0, 14000)));
  act_Duel* first = MakeDuel("TownDuel", {"Sheriff", "Bartender", "Courier"}, {"MarkNorth", "MarkSouth"});
  act_Duel* second = MakeDuel("BankDuel", {"Banker"}, {});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  NewAI* sheriff = Find<NewAI>("Sheriff");
  NewAI* bartender = Find<NewAI>("Bartender");
  NewAI* courier = Find<NewAI>("Courier");
  ASSERT_TRUE(sheriff && bartender && courier && sheriff->GetBrain() && courier->GetBrain());

  StepLog log;
  DuelProgress record;
  record.Init(&log);
  record.Draw();
  record.Run();
  EXPECT_EQ(record.GetState(), DuelProgress::kNone);
  EXPECT_FALSE(record.Start(nullptr, first)) << "no duel without a player";
  EXPECT_FALSE(record.Start(player, nullptr));
  EXPECT_EQ(log.steps, "");

  ASSERT_TRUE(record.Start(player, first));
  record.Draw();
  record.Run();
  EXPECT_EQ(record.GetState(), DuelProgress::kStarted) << "drawn and run come only after the placing";
  EXPECT_EQ(log.steps, "started ");
  EXPECT_EQ(sheriff->GetBrain()->GetActiveEnemy(), player);
  EXPECT_EQ(courier->GetBrain()->GetActiveEnemy(), player) << "a gunman without a mark still fights";

  courier->GetBrain()->EnableFiring(true);
  const vec3 courierAt = courier->GetWorldPosition();
  IWaypoint* courierWaypoint = courier->GetCurrentWaypoint();
  record.Update();
  EXPECT_EQ(record.GetState(), DuelProgress::kPlaced) << "the frame places a started duel";
  EXPECT_EQ(log.steps, "started placed ");
  EXPECT_LT((sheriff->GetWorldPosition() - Find<ControlObject>("MarkNorth")->GetWorldPosition()).Length(), 1.0f);
  EXPECT_LT((bartender->GetWorldPosition() - Find<ControlObject>("MarkSouth")->GetWorldPosition()).Length(), 1.0f);
  EXPECT_LT((courier->GetWorldPosition() - courierAt).Length(), 1.0f) << "no mark: he keeps his place";
  EXPECT_FALSE(courier->GetBrain()->IsFiringEnabled()) << "but he hears that the placing is done";
  EXPECT_EQ(sheriff->GetHomeWaypoint(), dynamic_cast<IWaypoint*>(Find<Waypoint>("MarkNorth")))
      << "the mark is where his brain goes back to now";
  // His round is given up. Placed while he opens the jail's cell door on it,
  // his brain starts again at once from his new home, the mark.
  IWaypoint* now = sheriff->GetCurrentWaypoint();
  EXPECT_TRUE(now == nullptr || now == dynamic_cast<IWaypoint*>(Find<Waypoint>("MarkNorth")))
      << "his round is given up: " << (dynamic_cast<Waypoint*>(now) ? dynamic_cast<Waypoint*>(now)->GetName() : "");
  EXPECT_EQ(courier->GetCurrentWaypoint(), courierWaypoint);
  record.Update();
  EXPECT_EQ(log.steps, "started placed fade ") << "placed, the frame brings the duel in";
  record.Run();
  EXPECT_EQ(record.GetState(), DuelProgress::kPlaced);

  // A gunman gone from the level drops out of the duel.
  EXPECT_EQ(record.CountStandingEnemies(), 3);
  engine::ObjectManager().DeleteObject(courier);
  record.Update();
  EXPECT_EQ(record.CountStandingEnemies(), 2);

  // A second duel ends the first before it begins.
  ASSERT_TRUE(record.Start(player, second));
  EXPECT_EQ(log.steps, "started placed fade fade stopped started ");
  EXPECT_EQ(record.GetDuel(), second);
  EXPECT_EQ(sheriff->GetBrain()->GetActiveEnemy(), nullptr) << "the first duel's gunmen were let go";
  EXPECT_EQ(Find<NewAI>("Banker")->GetBrain()->GetActiveEnemy(), player);
  record.Stop();
  record.Stop();
  EXPECT_EQ(log.steps, "started placed fade fade stopped started stopped ");
  EXPECT_EQ(record.GetDuel(), nullptr);
}

TEST_F(FrontierMainStreetDuelGameTest, AFreshRecordsSaveKeepsTheDefaultDifficultyOverAStartedDuel) {
  BootFrontier(30);
  DuelProgress fresh;
  fresh.Init(nullptr);
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  fresh.Save(&file);
  ISGChunk* written = file.GetChunk();

  act_Duel* duel = Find<act_Duel>("SheriffsDuel");
  ASSERT_NE(duel, nullptr);
  ASSERT_NE(duel->GetParams().duelDuration[0], SDuelParams{}.duelDuration[0]) << "the town's script has its own";
  DuelProgress loaded;
  loaded.Init(nullptr);
  ASSERT_TRUE(loaded.Start(FindLevelPlayer(Module()), duel));
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  loaded.Load(&read);
  const SDuelParams defaults;
  const SDuelParams& params = loaded.GetParams();
  EXPECT_EQ(loaded.GetState(), DuelProgress::kNone);
  EXPECT_EQ(loaded.GetDuel(), nullptr);
  EXPECT_EQ(params.aiKillFirstShot, defaults.aiKillFirstShot);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(params.aiWeaponDrawTime[i], defaults.aiWeaponDrawTime[i]) << i;
  EXPECT_FLOAT_EQ(params.aiWalkFrequency, 0.0f);
  EXPECT_FLOAT_EQ(params.aiWalkSpeedMultiplier, 0.99f);
  EXPECT_FLOAT_EQ(params.duelDuration[0], 20.0f);
  EXPECT_FLOAT_EQ(params.duelDuration[1], 30.0f);
  EXPECT_FLOAT_EQ(params.playerCrosshairSpeedMultiplier, 1.0f);
}

}  // namespace
}  // namespace frontier_test
