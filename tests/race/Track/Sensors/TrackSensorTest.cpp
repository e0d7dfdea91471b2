// The sensor base and the race's sphere sensor, placed in a track level of
// the booted race game and checked by the engine's timer as the racers move.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/race/Track/TrackSensorFixture.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/core/scheduler.h"
#include "race/Track/Sensors/TrackSensor.h"

namespace track_test {
namespace {

// The racer starts 5000 units down the x axis, clear of each sensor in kBudgetTrack, so those
// tests see no entry by it until they move it.
constexpr const char* kPlayer = "object(\"TrackTestRacer\", \"Player\") {\n  position([-5000, 0, 0])\n}\n";

class TrackSensorTest : public TrackSensorFixture {};

// GetBaseClass gives the direct parent, so the table proves the tree link by link:
// sensor_TrackBoxOneWay to sensor_TrackBox to sensor_Track to Sensor to EditorRenderableObject.
// The ids follow no such order: sensor_TrackBoxOneWay has 0x22249, below its parent's 0x223BB, so
// a new class needs its id spelled out here.
TEST_F(TrackSensorTest, TheSensorClassesRegisterAsTheEditorAndLevelScriptsKnowThem) {
  ASSERT_NE(BootTrack("Empty", ""), nullptr);
  const struct {
    const char* name;
    int id;
    const char* parent;
  } classes[] = {{"Sensor", 0x20019, "EditorRenderableObject"},     {"sensor_Track", 0x223BA, "Sensor"},
                 {"sensor_TrackBox", 0x223BB, "sensor_Track"},       {"sensor_TrackBoxWithAI", 0x223BC, "sensor_Track"},
                 {"sensor_TrackBoxOneWay", 0x22249, "sensor_TrackBox"}, {"sensor_TrackCylinder", 0x223C1, "sensor_Track"},
                 {"sensor_Gate", 0x2817A, "sensor_TrackBoxWithAI"},  {"sensor_BoostFeat", 0x28179, "sensor_TrackBoxWithAI"},
                 {"sensor_ArenaGate", 0x223BE, "sensor_TrackBox"}};
  for (const auto& c : classes) {
    CRTTI* record = engine::rtti::FindClassByName(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->GetClassId(), c.id) << c.name;
    ASSERT_NE(record->GetBaseClass(), nullptr) << c.name;
    EXPECT_STREQ(record->GetBaseClass()->GetClassNameA(), c.parent) << c.name;
    EXPECT_TRUE(record->IsImplementingInterface("IEnterLeave")) << c.name;
    EXPECT_TRUE(record->IsImplementingInterface("iact_EnableDisable")) << c.name;
    EXPECT_NE(record->FindMethod("Check"), nullptr) << c.name;
  }
  CRTTI* face = engine::rtti::FindClassByName("IEnterLeave");
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->IsInterface());
  EXPECT_EQ(face->GetClassId(), 0x10019);
  // The lookup is used without a null check because the loop above has already asserted that
  // Sensor is registered.
  EXPECT_TRUE(engine::rtti::FindClassByName("Sensor")->IsAbstract()) << "no factory";
}

// The radius is 100 times the larger of the x and y scales. Wide has [2, 5, 1], which gives 500
// and a square of 250000; Tall has [1, 1, 9], which gives 100 because z is left out.
TEST_F(TrackSensorTest, TheRadiusComesFromTheLargerOfTheFlatScalesAndTheInitListRunsOnceAtActivation) {
  ServeRace();
  ASSERT_NE(BootTrack("Radius", std::string(kPlayer) +
                                    "object(\"TrackTestAction\", \"Init\")\n"
                                    "object(\"sensor_Track\", \"Wide\") {\n  scale([2, 5, 1])\n  ref(\"cOnInit\", \"Init\")\n}\n"
                                    "object(\"sensor_Track\", \"Tall\") {\n  scale([1, 1, 9])\n}\n"),
            nullptr);
  auto* wide = Find<sensor_Track>("Wide");
  auto* tall = Find<sensor_Track>("Tall");
  ASSERT_TRUE(wide && tall);
  EXPECT_FLOAT_EQ(wide->GetRadius(), 500.0f);
  EXPECT_FLOAT_EQ(wide->GetRadiusSquared(), 250000.0f);
  EXPECT_FLOAT_EQ(tall->GetRadius(), 100.0f) << "the height never counts";
  // Both check every 0.1 s, each from its own random start.
  const std::vector<SScheduledCall> wideCalls = engine::Scheduler().GetCalls(wide);
  const std::vector<SScheduledCall> tallCalls = engine::Scheduler().GetCalls(tall);
  ASSERT_EQ(wideCalls.size(), 1u);
  ASSERT_EQ(tallCalls.size(), 1u);
  EXPECT_TRUE(wideCalls[0].repeating);
  EXPECT_DOUBLE_EQ(wideCalls[0].period, tallCalls[0].period);
  EXPECT_NE(wideCalls[0].due, tallCalls[0].due);
  // No test time has been stepped since the boot, so this one run belongs to the boot itself. The
  // second that follows spans about ten checks, and none of them may run the list again.
  EXPECT_EQ(CountLogged("Init by nobody"), 1u);
  Seconds(1.0);
  EXPECT_EQ(CountLogged("Init by nobody"), 1u) << "only when the sensor went live";
  // A point on the sphere is inside; the surface of a cylinder is not.
  EXPECT_TRUE(wide->IsPointInside(wide->GetWorldPosition() + vec3(0, 0, 500)));
  // The limit is inclusive: a distance of exactly 500 is in and 500.5 is out. Height counts in
  // full here, although the z scale has no part in the radius.
  EXPECT_FALSE(wide->IsPointInside(wide->GetWorldPosition() + vec3(0, 0, 500.5f)));
  // Comparisons with NaN are false, so the test has to ask whether the distance is within the
  // radius. Asking whether it is beyond the radius and negating the answer would let a NaN
  // position in.
  EXPECT_FALSE(wide->IsPointInside(vec3(NAN, 0, 0)));
}

// Four sensors 10000 apart on the x axis; the player visits them in turn.
constexpr const char* kBudgetTrack =
    "object(\"TrackTestAction\", \"Enter1\")\n"
    "object(\"sensor_Track\", \"Once\") {\n  ref(\"cOnEnter\", \"Enter1\")\n  int(\"nOnEnterTimes\", 1)\n}\n"
    "object(\"TrackTestAction\", \"Leave2\")\n"
    "object(\"sensor_Track\", \"EmptyEnter\") {\n  position([10000, 0, 0])\n  int(\"nOnEnterTimes\", 1)\n"
    "  ref(\"cOnLeave\", \"Leave2\")\n}\n"
    "object(\"sensor_Track\", \"Nothing\") {\n  position([20000, 0, 0])\n}\n"
    "object(\"TrackTestAction\", \"Off4\") {\n  ref(\"cSwitchOff\", \"SwitchesOff\")\n}\n"
    "object(\"sensor_Track\", \"SwitchesOff\") {\n  position([30000, 0, 0])\n  ref(\"cOnEnter\", \"Off4\")\n}\n";

// A budget drops by one when a list with something in it runs, and a sensor with no list left to
// run takes itself off the scheduler. The player visits the sensors in turn to show a spent
// budget, an unspent one and a sensor with nothing to do.
TEST_F(TrackSensorTest, BudgetsCountRunsOfNonEmptyListsAndASpentSensorStopsChecking) {
  ServeRace();
  ASSERT_NE(BootTrack("Budgets", std::string(kPlayer) + kBudgetTrack), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* once = Find<sensor_Track>("Once");
  auto* emptyEnter = Find<sensor_Track>("EmptyEnter");
  auto* nothing = Find<sensor_Track>("Nothing");
  ASSERT_TRUE(player && once && emptyEnter && nothing);
  // Three check periods pass with the player still outside, so a later entry is a real change from
  // outside to inside.
  Seconds(0.3);

  // A budget of one with a list: one run, then no leave list left, so it stops.
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("Enter1 by nobody"), 1u);
  // The one run took the budget from 1 to 0, while HasEntered stays true as a record that the
  // entry happened.
  EXPECT_EQ(once->nOnEnterTimes, 0);
  EXPECT_TRUE(once->HasEntered());
  MoveAndRun(player, vec3(-5000, 0, 0));
  // Out and back in again: a sensor that was still checking would see a leave here and then a
  // second entry.
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("Enter1 by nobody"), 1u);
  EXPECT_FALSE(once->HasLeft()) << "stopped: the leave was never seen";
  EXPECT_TRUE(engine::Scheduler().GetCalls(once).empty());

  // An empty enter list: the flag turns, the budget stays, the leave list keeps it going.
  MoveAndRun(player, vec3(10000, 0, 0));
  EXPECT_TRUE(emptyEnter->HasEntered());
  EXPECT_EQ(emptyEnter->nOnEnterTimes, 1);
  // 15000 lies midway between the sensors at 10000 and 20000, 5000 from both centres, so the
  // player is out of one without being in the other.
  MoveAndRun(player, vec3(15000, 0, 0));
  MoveAndRun(player, vec3(10000, 0, 0));
  MoveAndRun(player, vec3(15000, 0, 0));
  EXPECT_EQ(CountLogged("Leave2 by nobody"), 2u);
  // Two leaves have run and the value is still -1, so a negative budget is not counted down and
  // sets no limit.
  EXPECT_EQ(emptyEnter->nOnLeaveTimes, -1);

  // Both lists empty: the first check was the last.
  MoveAndRun(player, vec3(20000, 0, 0));
  // The player stands at this sensor's centre, yet both flags stay false because it had stopped
  // checking before the player came.
  EXPECT_FALSE(nothing->HasEntered());
  EXPECT_FALSE(nothing->IsInside());
  EXPECT_TRUE(engine::Scheduler().GetCalls(nothing).empty());
  // The sensor that still has a leave list keeps its one call, so stopping one sensor leaves the
  // others' schedules alone.
  EXPECT_EQ(engine::Scheduler().GetCalls(emptyEnter).size(), 1u);
}

TEST_F(TrackSensorTest, AnEnterActionThatSwitchesTheSensorOffEndsThatCheckBeforeTheInsideFlagIsSet) {
  ServeRace();
  ASSERT_NE(BootTrack("Off", std::string(kPlayer) + kBudgetTrack), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* sensor = Find<sensor_Track>("SwitchesOff");
  ASSERT_TRUE(player && sensor);
  MoveAndRun(player, vec3(30000, 0, 0));
  EXPECT_EQ(CountLogged("Off4 by nobody"), 1u);
  EXPECT_FALSE(sensor->IsEnabled());
  // The action disabled the sensor in the middle of its own check, and the check must notice that
  // before it stores the flag. With the flag set, the player would count as already inside after
  // Enable, and no second entry would fire.
  EXPECT_FALSE(sensor->IsInside());
  EXPECT_EQ(engine::Scheduler().GetCalls(sensor).size(), 1u) << "switched off, still scheduled";
  // Switched on again while the player is still there, it sees a new entry.
  sensor->Enable();
  // This spans three check periods but adds only one run, since Off4 switches the sensor off again
  // the first time it fires.
  Seconds(0.3);
  EXPECT_EQ(CountLogged("Off4 by nobody"), 2u);
}

TEST_F(TrackSensorTest, WithoutARaceModeNothingFiresButTheInsideFlagFollowsThePlayer) {
  // No race mode is served: the module makes none.
  names.names["GameModeKelvoSimpleRace"] = nullptr;
  // The race mode's name has to be cleared before this call, because the mode is made during the
  // boot.
  ASSERT_NE(BootTrack("NoRace", std::string(kPlayer) + kBudgetTrack), nullptr);
  ASSERT_EQ(RaceMode(), nullptr);
  auto* sensor = Find<sensor_Track>("Once");
  ASSERT_NE(sensor, nullptr);
  // Without a race there is no local racer: the player's position is the
  // origin, inside this sensor.
  Seconds(0.3);
  // The racer placed at -5000 is not consulted; if it were, this flag would be false.
  EXPECT_TRUE(sensor->IsInside());
  EXPECT_FALSE(sensor->HasEntered());
  // An entry seen without a race does not use up the budget.
  EXPECT_EQ(sensor->nOnEnterTimes, 1);
  EXPECT_TRUE(TrackLog().empty());
}

// Crate stands at 900 and Watch at 1000 with a radius of 100, so the crate is exactly on the
// surface, which counts as inside. The player is 6000 away from Watch and cannot be what sets it
// off.
TEST_F(TrackSensorTest, APlacedObjectOverridesTheSideAndTeamSidesStopInSinglePlayer) {
  ServeRace();
  ASSERT_NE(BootTrack("Sides", std::string(kPlayer) +
                                   "object(\"TrackTestRacer\", \"Crate\") {\n  position([900, 0, 0])\n}\n"
                                   "object(\"TrackTestAction\", \"CrateIn\")\n"
                                   "object(\"sensor_Track\", \"Watch\") {\n  position([1000, 0, 0])\n"
                                   "  ref(\"cObject\", \"Crate\")\n  enum(\"cSide\", \"ESensorType::_NET_TEAM_RED\")\n"
                                   "  ref(\"cOnEnter\", \"CrateIn\")\n}\n"
                                   "object(\"TrackTestAction\", \"RedIn\")\n"
                                   "object(\"sensor_Track\", \"Red\") {\n  position([-5000, 0, 0])\n"
                                   "  enum(\"cSide\", \"ESensorType::_NET_TEAM_RED\")\n  ref(\"cOnEnter\", \"RedIn\")\n}\n"),
            nullptr);
  auto* watch = Find<sensor_Track>("Watch");
  auto* red = Find<sensor_Track>("Red");
  ASSERT_TRUE(watch && red);
  // Watch names both an object and the red team, and the object wins. Red differs in having no
  // object, so its team side stands.
  EXPECT_EQ(watch->GetSideState(), sensor_Track::kSideObject);
  EXPECT_EQ(red->GetSideState(), sensor_Track::kSideTeamRed);
  Seconds(0.5);
  EXPECT_EQ(CountLogged("CrateIn by nobody"), 1u) << "the crate, not the player, is tested";
  EXPECT_EQ(CountLogged("RedIn by nobody"), 0u) << "the player stands in it, but teams are for network games";
  // Unlike the case without a race mode, the inside flag does not follow the player here: a team
  // side in single player ends the check before the flag is touched.
  EXPECT_FALSE(red->IsInside());
}

TEST_F(TrackSensorTest, ASaveLoadedIntoTheLevelLoadedAgainKeepsFlagsAndBudgets) {
  ServeRace();
  ASSERT_NE(BootTrack("SavedTrack", std::string(kPlayer) + kBudgetTrack), nullptr);
  // The controller is a single shared instance, so the manager set here would carry over into
  // later tests if the last line did not clear it.
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  auto* player = Find<TrackTestRacer>("Player");
  MoveAndRun(player, vec3(10000, 0, 0));
  MoveAndRun(player, vec3(15000, 0, 0));
  // Going in, out and in again leaves HasEntered, HasLeft and IsInside all true, so the save has
  // three flags to bring back that a fresh sensor does not have.
  MoveAndRun(player, vec3(10000, 0, 0));
  ASSERT_TRUE(Find<sensor_Track>("EmptyEnter")->IsInside());
  // The value 2 differs from the -1 the sensor had before, and Once is disabled for the same
  // reason: only values that differ from a fresh level prove that the load restored them.
  Find<sensor_Track>("EmptyEnter")->nOnLeaveTimes = 2;
  Find<sensor_Track>("Once")->Disable();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Unloading ends the life of the old level's objects, so sensors and player are looked up again
  // by name afterwards and the earlier player pointer must not be used.
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/SavedTrack/SavedTrack.exp"));
  ASSERT_NE(fresh, nullptr);
  // The flags are clear before the load, so what is found after it must come from the image.
  ASSERT_FALSE(Find<sensor_Track>("EmptyEnter")->HasEntered()) << "a level loaded again starts afresh";
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* sensor = Find<sensor_Track>("EmptyEnter");
  EXPECT_TRUE(sensor->HasEntered());
  EXPECT_TRUE(sensor->HasLeft());
  EXPECT_TRUE(sensor->IsInside());
  EXPECT_EQ(sensor->nOnLeaveTimes, 2);
  EXPECT_EQ(sensor->nOnEnterTimes, 1);
  EXPECT_FALSE(Find<sensor_Track>("Once")->IsEnabled());

  // The budget goes on from where it was: two more leaves, then no more.
  TrackLog().clear();
  player = Find<TrackTestRacer>("Player");
  // The first move out counts as a leave only because the inside flag was restored. The budget
  // goes 2, 1, 0 over the first two rounds, and the third leave runs nothing.
  for (int i = 0; i < 3; ++i) {
    MoveAndRun(player, vec3(15000, 0, 0));
    MoveAndRun(player, vec3(10000, 0, 0));
  }
  EXPECT_EQ(CountLogged("Leave2 by nobody"), 2u);
  EXPECT_EQ(sensor->nOnLeaveTimes, 0);
  SgController::GetInstance().SetSaveManager(nullptr);
}

}  // namespace
}  // namespace track_test
