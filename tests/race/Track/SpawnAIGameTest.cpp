// Spawning AI copies from a level script on the bundled Oval: spawners and a
// template stand in the level file, the rider pawn is the player, and the
// AI's spawn-position test is a distance rule the test installs.
#include <gtest/gtest.h>

#include "foundation/Math/MathHelpers.h"

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/SpawnPosition.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "race/Track/Sensors/TrackAreas.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Control/SpawnActions.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Trigger.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// The AI character class is not in the game yet: a placed object that makes
// copies of its own class.
class SpawnTemplateDouble : public ControlObject, public IAISpawnTemplate, public iact_ChangeWaypoint {
 public:
  // The object created in SpawnCopy uses this type record, so a copy is a SpawnTemplateDouble just
  // like its template.
  static CRTTIGameScript<SpawnTemplateDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<SpawnTemplateDouble> fields(s_RTTI);
    // ControlObject is the only parent given to s_RTTI, so the two interfaces are registered
    // separately here.
    fields.Interface(IAISpawnTemplate::s_RTTI);
    fields.Interface(iact_ChangeWaypoint::s_RTTI);
    // Lets the level script switch the flag on, as it does for Bandit.
    script_fields::Flag(fields, &SpawnTemplateDouble::hasOnDie, "hasOnDie", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only notes the call. The first test expects it to have happened on Bandit by the end of Boot,
  // before any spawn action runs.
  void HoldForSpawning() override { held = true; }
  // Makes a plain new object and notes which spawner asked for it. Position, hasOnDie and the rest
  // of the template's state are not carried over here; placing the copy is left to the caller. If
  // creation fails, null is returned and Copies() stays as it was.
  IGSObject* SpawnCopy(IGSObject* spawner) override {
    auto* copy = dynamic_cast<SpawnTemplateDouble*>(CreateObject(&s_RTTI, true, nullptr));
    if (copy) copy->from = spawner;
    if (copy) Copies().push_back(copy);
    return copy;
  }
  // The copy must be one that SpawnCopy returned, because the result of the cast is used directly.
  void DressCopy(IGSObject* copy) override { dynamic_cast<SpawnTemplateDouble*>(copy)->dressed = true; }
  // Answers yes for the one list name "aOnDie" and only while the flag is set, which is why the
  // editor check test can expect a single report for Bandit.
  bool HasEventActions(const char* list) const override { return hasOnDie && std::string(list) == "aOnDie"; }
  // Waypoints are appended, so a test can tell no call, one call and repeated calls apart.
  // walkAtOnce keeps the flags of the last call only and needs both to be true.
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override {
    waypoints.push_back(waypoint);
    walkAtOnce = stopActivity && instant;
  }
  // Leaves no trace on purpose of the record: a waypoint handed over this way would not show up in
  // waypoints.
  void OverwriteWaypoint(IWaypoint* waypoint) override { (void)waypoint; }
  bool IsActivated() const override { return true; }
  // One list for the whole test program, in spawn order, so index 0 is the first copy made. It
  // holds plain pointers and does not own the objects, so SetUp empties it before a new level is
  // booted.
  static std::vector<SpawnTemplateDouble*>& Copies() {
    static std::vector<SpawnTemplateDouble*> copies;
    return copies;
  }

  bool hasOnDie = false;
  bool held = false;
  bool dressed = false;
  IGSObject* from = nullptr;
  std::vector<IWaypoint*> waypoints;
  bool walkAtOnce = false;
};
CRTTIGameScript<SpawnTemplateDouble> SpawnTemplateDouble::s_RTTI("SpawnTemplateDouble", 0x2FA62,
                                                                 &SpawnTemplateDouble::RegisterFields,
                                                                 &ControlObject::s_RTTI);

// No waypoint class stands in the game yet.
class WaypointDouble : public ControlObject, public IWaypoint {
 public:
  static CRTTIGameScript<WaypointDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<WaypointDouble>(s_RTTI).Interface(IWaypoint::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetWaypointPosition() const override { return GetWorldPosition(); }
  // Null ends the path at this waypoint.
  IWaypoint* GetNextWaypoint() const override { return nullptr; }
};
CRTTIGameScript<WaypointDouble> WaypointDouble::s_RTTI("WaypointDouble", 0x2FF80, &WaypointDouble::RegisterFields,
                                                       &ControlObject::s_RTTI);

// Straight-line distance in three dimensions, with both limits included; without an observer every
// place is refused. From the rider at [9400, 0, 3300], Bandit at z 3500 is 200 away and fails a
// minimum of 1500, while at z 5300 it is 2000 away and passes.
bool WithinRange(IControlObject* observer, const vec3& p, float minimum, float maximum) {
  if (!observer) return false;
  const vec3 o = observer->GetWorldPosition();
  const float d = std::sqrt((p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y) + (p.z - o.z) * (p.z - o.z));
  return d >= minimum && d <= maximum;
}

// East and West lie 3000 to either side of the rider, and the "Once" spawners repeat that pair
// 2000 further along z with switching off turned on. Bandit is the template for every action
// except Nobody, which has none; InPlace has a template but no spawners. Text passed to Boot is
// appended after this, so it can refer to Bandit, AllSpawned and NoneSpawned.
constexpr const char* kSpawnScript = R"(
object("PlayerBeingKelvo", "Rider") {
  position([9400, 0, 3300])
}
object("Spawner", "East") {
  position([12400, 0, 3300])
  bool("bCheckVisibility", 0)
}
object("Spawner", "West") {
  position([6400, 0, 3300])
  bool("bCheckVisibility", 0)
}
object("Spawner", "EastOnce") {
  position([12400, 0, 5300])
  bool("bCheckVisibility", 0)
  bool("bDisableOnSpawn", 1)
}
object("Spawner", "WestOnce") {
  position([6400, 0, 5300])
  bool("bCheckVisibility", 0)
  bool("bDisableOnSpawn", 1)
}
object("SpawnTemplateDouble", "Bandit") {
  position([9400, 0, 3500])
  bool("hasOnDie", 1)
}
object("TrackTestAction", "OneSpawned")
object("TrackTestAction", "AllSpawned")
object("TrackTestAction", "NoneSpawned")
object("act_SpawnAI", "Pair") {
  ref("aAIs", "Bandit")
  ref("aSpawners", "East")
  ref("aSpawners", "West")
  int("nAIToSpawn", 2)
  ref("aOnSingleSpawn", "OneSpawned")
  ref("aOnSpawn", "AllSpawned")
  ref("aOnFailure", "NoneSpawned")
}
object("act_SpawnAI", "PairOnce") {
  ref("aAIs", "Bandit")
  ref("aSpawners", "EastOnce")
  ref("aSpawners", "WestOnce")
  int("nAIToSpawn", 2)
}
object("act_SpawnAI", "InPlace") {
  ref("aAIs", "Bandit")
  ref("aOnSpawn", "AllSpawned")
  ref("aOnFailure", "NoneSpawned")
}
object("WaypointDouble", "Gate") {
  position([9400, 0, 9000])
}
object("SpawnerQX", "Walk") {
  position([12400, 0, 7300])
  bool("bCheckVisibility", 0)
  ref("m_pWaypoint", "Gate")
}
object("SpawnerQX", "WalkOnce") {
  position([6400, 0, 7300])
  bool("bCheckVisibility", 0)
  bool("bDisableOnSpawn", 1)
  int("nDisableAfterSpawned", 2)
  ref("m_pWaypoint", "Gate")
}
object("act_SpawnAI", "ToWalk") {
  ref("aAIs", "Bandit")
  ref("aSpawners", "Walk")
}
object("act_SpawnAI", "ToWalkOnce") {
  ref("aAIs", "Bandit")
  ref("aSpawners", "WalkOnce")
}
object("act_SpawnAI", "Nobody") {
  ref("aOnSpawn", "AllSpawned")
  ref("aOnFailure", "NoneSpawned")
}
)";

class SpawnAIGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    SpawnTemplateDouble::Copies().clear();
    // The current check has to be saved before it is replaced, both for TearDown and for the test
    // that runs with the game's own rule.
    gameCheck = GetSpawnPositionCheck();
    SetSpawnPositionCheck(&WithinRange);
  }
  void TearDown() override {
    // The check is set outside the fixture object, so leaving WithinRange installed would carry it
    // over into later tests.
    SetSpawnPositionCheck(gameCheck);
    OvalZoneFixture::TearDown();
  }
  SpawnPositionCheck gameCheck = nullptr;
  // Clears the log first, since it outlives a level and the tests count its entries from zero.
  // Returns false when the level does not boot or holds no rider, so callers wrap it in
  // ASSERT_TRUE.
  bool Boot(const char* extra = "") {
    TrackLog().clear();
    if (!BootOvalWith(std::string(kSpawnScript) + extra)) return false;
    auto* rider = Named<PlayerBeingKelvo>("Rider");
    // The rider becomes the player whose distance decides a spawn, as in the InPlace test, where
    // 200 from it is too near.
    if (rider) Single()->SetPlayer(rider);
    return rider != nullptr;
  }
  // The list runs through a trigger, as a level runs it.
  void RunThroughTrigger(const char* action) {
    // A new trigger for each call lets the same action run again, even though each trigger is
    // limited to one run.
    auto* trigger = dynamic_cast<Trigger*>(Module()->CreateObject(&Trigger::s_RTTI, true, nullptr));
    // A fatal assertion leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(trigger, nullptr);
    trigger->aActions.push_back(Named<Action>(action));
    // One run only, because the tests expect exact numbers of copies and log entries.
    trigger->nTimes = 1;
    trigger->Enable();
    // Gives the trigger time to run its action before the caller looks at the log and the copies.
    Seconds(0.5);
  }
  // TrackTestAction logs its instigator after the name, and "nobody" stands for none. Only runs
  // without an instigator are therefore counted here.
  static int Count(const std::string& name) {
    return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), name + " by nobody"));
  }
  // Compares exactly, without a tolerance: a copy must take over the spawner's position unchanged.
  // The spawner name must exist in the level.
  static bool At(const SpawnTemplateDouble* copy, const char* spawner) {
    const vec3 a = copy->GetWorldPosition();
    const vec3 b = Named<Spawner>(spawner)->GetWorldPosition();
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
};

TEST_F(SpawnAIGameTest, TheFirstCopyGoesToARandomFreeSpawnerAndTheNextToTheFreeOneNearestIt) {
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(Named<SpawnTemplateDouble>("Bandit")->held) << "templates wait to be copied";
  RunThroughTrigger("Pair");
  auto& copies = SpawnTemplateDouble::Copies();
  ASSERT_EQ(copies.size(), 2u);
  // The first spawner is chosen at random, so the test works out which one it was. Anything not at
  // East is taken to be West, and the next check confirms that guess.
  const char* first = At(copies[0], "East") ? "East" : "West";
  EXPECT_TRUE(At(copies[0], first));
  // Pair's spawners stay on after a spawn. The one just used is at distance 0 from itself and the
  // other is 6000 away, so both copies land on the same spot.
  EXPECT_TRUE(At(copies[1], first)) << "the anchor is still free and nearest to itself";
  EXPECT_EQ(copies[0]->from, Named<Spawner>(first));
  EXPECT_TRUE(copies[0]->dressed && copies[1]->dressed);
  // aOnSingleSpawn runs once per copy, aOnSpawn once for the whole action.
  EXPECT_EQ(Count("OneSpawned"), 2);
  EXPECT_EQ(Count("AllSpawned"), 1);
  EXPECT_EQ(Count("NoneSpawned"), 0);

  // Spawners that switch off after a spawn send the second copy elsewhere.
  copies.clear();
  RunThroughTrigger("PairOnce");
  ASSERT_EQ(copies.size(), 2u);
  // Passes only if exactly one copy is at EastOnce; two there or none there would compare equal.
  // The next check then puts a copy at WestOnce as well.
  EXPECT_NE(At(copies[0], "EastOnce"), At(copies[1], "EastOnce"));
  EXPECT_TRUE(At(copies[0], "WestOnce") || At(copies[1], "WestOnce"));
}

TEST_F(SpawnAIGameTest, OnlyAWaypointSpawnerThatStaysOnSendsItsCopyToTheWaypoint) {
  ASSERT_TRUE(Boot());
  auto* gate = Named<WaypointDouble>("Gate");
  ASSERT_NE(gate, nullptr);
  auto& copies = SpawnTemplateDouble::Copies();
  RunThroughTrigger("ToWalk");
  ASSERT_EQ(copies.size(), 1u);
  // Comparing the whole list also proves that the waypoint was set only once.
  EXPECT_EQ(copies[0]->waypoints, std::vector<IWaypoint*>{gate});
  EXPECT_TRUE(copies[0]->walkAtOnce);
  // It switches off after two spawns, and gives neither of them the waypoint.
  auto* once = Named<SpawnerQX>("WalkOnce");
  // nDisableAfterSpawned is 2 in the script, so runs 0 and 1 give one copy each and run 2 gives
  // none.
  for (int run = 0; run < 3; ++run) {
    // Emptied before each run, so the size below counts that run alone.
    copies.clear();
    RunThroughTrigger("ToWalkOnce");
    ASSERT_EQ(copies.size(), run < 2 ? 1u : 0u) << run;
    if (run < 2) {
      EXPECT_TRUE(copies[0]->waypoints.empty()) << run;
    }
  }
  EXPECT_FALSE(once->IsEnabled());
}

TEST_F(SpawnAIGameTest, WithoutSpawnersATemplateTooNearThePlayerFailsAndAFarOneSpawnsInPlace) {
  ASSERT_TRUE(Boot());
  RunThroughTrigger("Nobody");
  // An action without templates reports neither success nor failure.
  EXPECT_TRUE(TrackLog().empty()) << "no templates: no list runs";
  RunThroughTrigger("InPlace");
  EXPECT_TRUE(SpawnTemplateDouble::Copies().empty());
  EXPECT_EQ(Count("NoneSpawned"), 1) << "200 from the player, nearer than 1500";
  auto* bandit = Named<SpawnTemplateDouble>("Bandit");
  // Moves the template itself to 2000 from the rider, past the minimum of 1500, so the same action
  // now succeeds.
  bandit->SetWorldPosition(vec3(9400.0f, 0.0f, 5300.0f));
  RunThroughTrigger("InPlace");
  ASSERT_EQ(SpawnTemplateDouble::Copies().size(), 1u);
  const vec3 p = SpawnTemplateDouble::Copies()[0]->GetWorldPosition();
  EXPECT_FLOAT_EQ(p.z, 5300.0f);
  // The log still holds the entry of the failed run, but under another name, so it does not
  // disturb this count.
  EXPECT_EQ(Count("AllSpawned"), 1);
}

// Spawners that ask for the view test, around the rider (at [9400, 0, 3300],
// facing +z), each 2000 away unless said otherwise.
constexpr const char* kWatchedSpawners = R"(
object("Spawner", "Ahead") {
  position([9400, 0, 5300])
}
object("Spawner", "Beside") {
  position([11400, 0, 3300])
}
object("Spawner", "TooNear") {
  position([10400, 0, 3300])
}
object("Spawner", "Crowded") {
  position([7400, 0, 3300])
}
object("ModelObject", "Crate") {
  position([7440, 0, 3320])
}
object("Spawner", "Behind") {
  position([9400, 0, 1300])
}
object("act_SpawnAI", "Watched") {
  ref("aAIs", "Bandit")
  ref("aSpawners", "Ahead")
  ref("aOnSpawn", "AllSpawned")
  ref("aOnFailure", "NoneSpawned")
}
)";

TEST_F(SpawnAIGameTest, TheGamesOwnPositionTestRefusesWhatTheRiderSeesTooNearOrCrowded) {
  // SetUp has installed the distance rule; this test needs the saved one back before anything is
  // spawned.
  SetSpawnPositionCheck(gameCheck);
  ASSERT_EQ(GetSpawnPositionCheck(), &CheckSpawnPosition) << "the game's own test is in place";
  ASSERT_TRUE(Boot(kWatchedSpawners));
  // The view cases depend on this direction: Ahead lies straight along it, Beside at a right angle
  // to it.
  Named<PlayerBeingKelvo>("Rider")->SetWorldDir(vec3(0.0f, 0.0f, 1.0f));
  // All but TooNear are 2000 from the rider, so distance alone does not refuse them. The crate is
  // offset from Crowded by 40 in x and 20 in z, which is about 44.7 and so inside 70.
  const struct {
    const char* spawner;
    bool accepted;
  } cases[] = {
      {"Ahead", false},    // in plain view
      {"Beside", true},    // out of the rider's view cone
      {"TooNear", false},  // 1000, below the 1500 minimum
      {"Crowded", false},  // a crate stands within 70
      {"Behind", false},   // behind, with nothing between to hide it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Named<Spawner>(c.spawner)->CanSpawnHere(1500.0f, 3000.0f), c.accepted) << c.spawner;
  }
  // Paired with the next line, where only the maximum changes: 2000 fits under 3000 but not under
  // 1999.
  EXPECT_TRUE(Named<Spawner>("Beside")->CanSpawnHere(1500.0f, 3000.0f));
  EXPECT_FALSE(Named<Spawner>("Beside")->CanSpawnHere(1500.0f, 1999.0f)) << "beyond the maximum";
  // Nothing else changes for Crowded, so its acceptance afterwards shows that the crate alone had
  // blocked it.
  Named<ControlObject>("Crate")->DeactivateOnModule();
  EXPECT_TRUE(Named<Spawner>("Crowded")->CanSpawnHere(1500.0f, 3000.0f)) << "a hidden object is not in the way";

  // The level's spawn action meets the same test.
  RunThroughTrigger("Watched");
  EXPECT_TRUE(SpawnTemplateDouble::Copies().empty());
  EXPECT_EQ(Count("NoneSpawned"), 1);
  auto* watched = Named<act_SpawnAI>("Watched");
  // Swapping the spawner list on the live action keeps its template and event lists, so only the
  // place differs between the two runs.
  watched->aSpawners.clear();
  watched->aSpawners.push_back(Named<Spawner>("Beside"));
  RunThroughTrigger("Watched");
  ASSERT_EQ(SpawnTemplateDouble::Copies().size(), 1u);
  EXPECT_TRUE(At(SpawnTemplateDouble::Copies()[0], "Beside"));
  EXPECT_EQ(Count("AllSpawned"), 1);
}

// Only x and z count. {1, 50, 0} and {2, -9, 0} give 2 / (1 * 2) = 1, and {1, 0, 1} with {0, 0,
// -1} gives -1 / sqrt(2), about -0.7071. {0, 5, 0} has no horizontal length, and the expected
// answer is 0 instead of a division by zero.
TEST(SpawnPositionTest, TheHorizontalCosineIgnoresHeightAndAFlatZeroVector) {
  const struct {
    vec3 a, b;
    float cosine;
  } cases[] = {
      {{1, 0, 0}, {1, 0, 0}, 1.0f},     {{1, 50, 0}, {2, -9, 0}, 1.0f}, {{1, 0, 0}, {0, 0, 1}, 0.0f},
      {{1, 0, 1}, {0, 0, -1}, -0.70710677f}, {{0, 5, 0}, {1, 0, 0}, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(::CosAngleXZ(c.a, c.b), c.cosine, 1e-6f);
}

TEST_F(SpawnAIGameTest, TheEditorCheckNamesEachTemplatesEventListOnceAndTheForcedShortfall) {
  ASSERT_TRUE(Boot());
  auto* pair = Named<act_SpawnAI>("Pair");
  auto* bandit = Named<SpawnTemplateDouble>("Bandit");
  // The validator is reached through a global function and keeps its reports, so it is cleared to
  // count only those of the next call.
  engine::GetValidator().Clear();
  pair->Validate();
  // The id is given at run time, so the expected text is built from the object.
  const std::string expected = "Bandit[" + std::to_string(bandit->GetID()) + "] (spawner base) has defined aOnDie";
  ASSERT_EQ(engine::GetValidator().GetReports().size(), 1u);
  EXPECT_EQ(engine::GetValidator().GetReports()[0].message, expected);
  EXPECT_EQ(engine::GetValidator().GetReports()[0].condition, "!aAIs[i]->aOnDie.empty()");
  engine::GetValidator().Clear();
  pair->bForceSpawnOnSpawners = true;
  // Three copies against Pair's two spawners make the shortfall. Bandit's event list is still
  // reported first, so the new message is at index 1.
  pair->nAIToSpawn = 3;
  pair->Validate();
  ASSERT_EQ(engine::GetValidator().GetReports().size(), 2u);
  EXPECT_EQ(engine::GetValidator().GetReports()[1].message, "nAIToSpawn exceeds aSpawners number");
  // Nobody has no templates and gets status 2, while Pair gets 0 even with the shortfall still
  // set.
  EXPECT_EQ(Named<act_SpawnAI>("Nobody")->GetStatusEditor(nullptr), 2);
  EXPECT_EQ(pair->GetStatusEditor(nullptr), 0);
}

}  // namespace
}  // namespace track_test
