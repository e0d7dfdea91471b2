// Animation actions and the actions that hold their chain, on the bundled
// Oval: banners placed in the level file animate on a test mesh, triggers
// run the chains, and frames are stepped on the engine clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Control/AnimActions.h"
#include "scripting/LevelScript/Control/WaitActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// One chain per case: a marker, the action under test, a marker.
struct WaitCase {
  // Prefix of every object of the case: "Cycles" gives CyclesBanner, CyclesWave, CyclesStart,
  // CyclesDone and the trigger CyclesRun. It has to be unique, since all cases share one level.
  const char* name;
  // Level script lines pasted as they are into the body of the action.
  const char* fields;
  // Name of a condition object in the same script; empty leaves the cCondition line out.
  const char* condition;
  double handOver;  // seconds from the first marker to the second
  // Whether the animation starts at all, which is separate from holding the chain: Loop plays but
  // hands over at once.
  bool plays;
};

// Only the first case holds its chain. An endless count of -1 would never finish, so it does not
// wait; a refused condition and an element without the clip start nothing, and the chain still
// goes on.
const WaitCase kWaitCases[] = {
    {"Cycles", "float(\"fDelay\", 1)\n  int(\"iCount\", 3)\n  text(\"sElementName\", \"root\")", "", 8.5, true},
    {"Loop", "int(\"iCount\", -1)\n  text(\"sElementName\", \"root\")", "", 0.0, true},
    {"Refused", "int(\"iCount\", 3)", "Never", 0.0, false},
    {"NoClip", "int(\"iCount\", 3)\n  text(\"sElementName\", \"mast\")", "", 0.0, false},
};

std::string Banner(const std::string& name) {
  return "object(\"ModelObject\", \"" + name + "\") {\n  text(\"m_sMeshName\", \"banner.msh\")\n}\n";
}

// Puts all cases into one level script. The shared condition "Never" comes first, then a banner,
// an action, two markers and a trigger for each case.
std::string WaitScript() {
  std::string script = "object(\"cnd_FALSE\", \"Never\")\n";
  for (const WaitCase& c : kWaitCases) {
    const std::string n = c.name;
    script += Banner(n + "Banner");
    script += "object(\"act_PlayAnimWait\", \"" + n + "Wave\") {\n  ref(\"cTarget\", \"" + n +
              "Banner\")\n  text(\"sSeqName\", \"wave\")\n  " + c.fields + "\n";
    if (*c.condition) script += std::string("  ref(\"cCondition\", \"") + c.condition + "\")\n";
    script += "}\n";
    script += "object(\"TrackTestAction\", \"" + n + "Start\")\nobject(\"TrackTestAction\", \"" + n + "Done\")\n";
    // The order of the aActions lines is the order of the chain, so the two markers enclose the
    // action under test. The trigger starts disabled and runs once, so a chain waits until the
    // test enables it.
    script += "object(\"Trigger\", \"" + n + "Run\") {\n  ref(\"aActions\", \"" + n + "Start\")\n  ref(\"aActions\", \"" +
              n + "Wave\")\n  ref(\"aActions\", \"" + n + "Done\")\n  int(\"nTimes\", 1)\n  bool(\"bEnabled\", 0)\n}\n";
  }
  return script;
}

// The animation has two models, one as cTarget and one listed in m_Targets, to show that both are
// refreshed alike. The marker behind it shows that act_PlayAnim does not hold the chain.
constexpr const char* kSwayScript = R"(
object("ModelObject", "SwayBanner") {
  text("m_sMeshName", "banner.msh")
}
object("ModelObject", "SwayFlag") {
  text("m_sMeshName", "banner.msh")
}
object("act_PlayAnim", "Sway") {
  ref("cTarget", "SwayBanner")
  ref("m_Targets", "SwayFlag")
  text("sSeqName", "sway")
  enum("eExtentsRefreshMode", "ERefreshMode::Continuous")
}
object("TrackTestAction", "Swaying")
object("Trigger", "SwayRun") {
  ref("aActions", "Sway")
  ref("aActions", "Swaying")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

// Two separate chains, each with a waiting action and a marker behind it. Both triggers start
// disabled, so a test runs just the one it enables.
constexpr const char* kHoldScript = R"(
object("PlayerBeingKelvo", "Rider")
object("act_DuelFinishWait", "EndOfDuel")
object("TrackTestAction", "AfterDuel")
object("Trigger", "DuelRun") {
  ref("aActions", "EndOfDuel")
  ref("aActions", "AfterDuel")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_PlayerControlWait", "HideAndWait") {
  enum("eRender", "EEnableDisableLeave::_DISABLE")
  float("fZoom", 2)
}
object("TrackTestAction", "AfterControl")
object("Trigger", "ControlRun") {
  ref("aActions", "HideAndWait")
  ref("aActions", "AfterControl")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class AnimWaitActionsGameTest : public OvalZoneFixture {
 protected:
  GameModeKelvo* Boot(const std::string& script) {
    // The log outlives a level, so a marker left by an earlier test would make Logged true before
    // the chain has run.
    TrackLog().clear();
    return BootOvalWith(script);
  }
  static double Now() { return engine::Tools().GetTime(); }
  static bool Logged(const std::string& name) {
    // The marker writes its name and who set it off; these chains are run by a trigger without
    // anyone, hence "by nobody".
    return std::find(TrackLog().begin(), TrackLog().end(), name + " by nobody") != TrackLog().end();
  }
  // Steps frames until the marker was logged; its game time, or -1.
  double RunUntilLogged(const std::string& name, double seconds) {
    // The log is checked after each single frame, so the returned time is exact to one frame. A
    // marker already logged returns the current time without a step, so call this before the
    // marker can appear.
    const double until = Now() + seconds;
    while (!Logged(name) && Now() < until) Frames(1);
    return Logged(name) ? Now() : -1.0;
  }
  // The model has to exist, as the lookup is not checked for null.
  static int Refreshes(const char* model) { return Named<ModelObject>(model)->GetExtentsRefreshCount(); }
};

TEST_F(AnimWaitActionsGameTest, TheWaitingAnimationHandsOverWhenEveryCycleWithItsMorphHasPlayed) {
  ASSERT_NE(Boot(WaitScript()), nullptr);
  // The action and its hand-over each run on the next timer run: two frames.
  const double frame = 0.05;
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    const std::string n = c.name;
    auto* banner = Named<ModelObject>((n + "Banner").c_str());
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->GetMeshDescription(), nullptr) << "the test mesh loads";
    // Set before the trigger is enabled, because the morph time counts towards the 8.5 s of the
    // Cycles case.
    SetMorphTimeOfRootElement(banner, 0.5f);
    // Raised beforehand so that its clearing can be seen: starting an animation takes the flag
    // away, while a case that plays nothing leaves it set.
    banner->SetFlag(4);
    Named<Trigger>((n + "Run").c_str())->Enable();
    const double start = RunUntilLogged(n + "Start", 1.0);
    ASSERT_GE(start, 0.0);
    // The limit has to stay above the longest hand-over, 8.5 s.
    const double done = RunUntilLogged(n + "Done", 12.0);
    ASSERT_GE(done, 0.0);
    EXPECT_NEAR(done - start, c.handOver, frame);
    const int wave = banner->GetAnimID(0, "wave");
    // The Cycles animation may already be over when its marker is logged, so a valid frame also
    // counts as having played.
    EXPECT_EQ(banner->IsPlayingAnimOnElement(0, wave) || banner->GetAnimFrame(wave) >= 0.0f, c.plays);
    EXPECT_EQ((banner->GetFlags() & 4) == 0, c.plays) << "a model that animates is updated";
  }
  // The cycled banner refreshed its extents once, at the end of its first cycle.
  EXPECT_EQ(Refreshes("CyclesBanner"), 1);
  // A refused action never starts the animation, so it does not touch the extents either.
  EXPECT_EQ(Refreshes("RefusedBanner"), 0);
}

TEST_F(AnimWaitActionsGameTest, ALongAnimationRefreshesItsModelsExtentsForThirtySecondsAndHandsOverAtOnce) {
  ASSERT_NE(Boot(kSwayScript), nullptr);
  auto* sway = Named<act_PlayAnim>("Sway");
  ASSERT_NE(sway, nullptr);
  // Checked before the trigger is enabled, so the mark comes from loading the action and not from
  // playing it.
  EXPECT_TRUE(Named<ModelObject>("SwayFlag")->HasMarks(SaveMarks::kSaveable)) << "listed models are saved";
  Named<Trigger>("SwayRun")->Enable();
  const double start = RunUntilLogged("Swaying", 1.0);
  ASSERT_GE(start, 0.0);
  EXPECT_FALSE(sway->IsRefreshStopped());
  EXPECT_TRUE(Named<ModelObject>("SwayBanner")->IsPlayingAnimOnElement(0, -1));
  // Measured from the marker, so the checks fall at 29.8 s and, after the next 0.4 s, at 30.2 s,
  // on both sides of the 30 s limit.
  Seconds(29.8 - (Now() - start));
  const int banner = Refreshes("SwayBanner");
  EXPECT_GT(banner, 1000) << "refreshed about every frame";
  EXPECT_EQ(Refreshes("SwayFlag"), banner) << "the listed model with the target";
  Seconds(0.4);
  EXPECT_TRUE(sway->IsRefreshStopped()) << "the 45 s clip holds the refreshing 30 s at most";
  const int stopped = Refreshes("SwayBanner");
  // Between 29.8 s and the limit the refreshing still went on, so it did not stop early.
  EXPECT_GT(stopped, banner);
  Seconds(2.0);
  // The 45 s clip is still running at about 32 s, so the count stands still because of the limit
  // and not because the animation ended.
  EXPECT_EQ(Refreshes("SwayBanner"), stopped);
  EXPECT_EQ(Refreshes("SwayFlag"), stopped);
}

TEST_F(AnimWaitActionsGameTest, SavingDuringARunStopsTheRefreshing) {
  ASSERT_NE(Boot(kSwayScript), nullptr);
  auto* sway = Named<act_PlayAnim>("Sway");
  ASSERT_NE(sway, nullptr);
  Named<Trigger>("SwayRun")->Enable();
  ASSERT_GE(RunUntilLogged("Swaying", 1.0), 0.0);
  Seconds(1.0);
  // One second is far from the 30 s limit, so the stop seen below can only come from Save.
  ASSERT_FALSE(sway->IsRefreshStopped());
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  FileChunk file(root.release());
  // Saving changes the running action: it ends the refreshing at once, and the count has to stay
  // where it is afterwards.
  sway->Save(&file);
  EXPECT_TRUE(sway->IsRefreshStopped());
  const int saved = Refreshes("SwayBanner");
  Seconds(1.0);
  EXPECT_EQ(Refreshes("SwayBanner"), saved);
}

TEST_F(AnimWaitActionsGameTest, TheDuelWaitHandsOverAtTheFirstCheckAfterTheDuel) {
  ASSERT_NE(Boot(kHoldScript), nullptr);
  BrimelModuleSingle* module = Single();
  ASSERT_NE(module, nullptr);
  // A duel without an opponent is enough here, since the wait depends on the duel being active.
  module->StartDuelWith(nullptr);
  ASSERT_TRUE(module->IsDuelActive());
  Named<Trigger>("DuelRun")->Enable();
  Seconds(2.3);
  EXPECT_FALSE(Logged("AfterDuel")) << "the duel still runs";
  module->EndDuel();
  const double ended = Now();
  const double after = RunUntilLogged("AfterDuel", 1.0);
  ASSERT_GE(after, 0.0);
  // The wait looks at the duel once per check period, so the chain goes on at most one period
  // after the end, with 0.03 s allowed for frames.
  EXPECT_LE(after - ended, act_DuelFinishWait::kCheckPeriod + 0.03);
}

TEST_F(AnimWaitActionsGameTest, TheControlWaitPassesAtOnceOverAPlayerThatIsNoPlayerBeing) {
  ASSERT_NE(Boot(kHoldScript), nullptr);
  auto* rider = Named<PlayerBeingKelvo>("Rider");
  ASSERT_NE(rider, nullptr);
  Single()->SetPlayer(rider);
  // The rider is set as the module's player and still does not count as one, which is the case the
  // action has to pass over without waiting.
  ASSERT_FALSE(rider->IsPlayer());
  Named<Trigger>("ControlRun")->Enable();
  // This chain has no marker in front, so the time runs from enabling the trigger and the 0.2 s
  // limit includes the trigger's own start.
  const double start = Now();
  const double after = RunUntilLogged("AfterControl", 1.0);
  ASSERT_GE(after, 0.0);
  EXPECT_LE(after - start, 0.2);
  // The action asks for rendering to be disabled, so a rider still rendered shows that the action
  // left it alone.
  EXPECT_TRUE(rider->IsRenderingEnabled()) << "the control work is skipped";
}

}  // namespace
}  // namespace track_test
