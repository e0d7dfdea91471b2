// The environment and script-glue instants on the bundled Oval, from its
// level file: roads the level names are switched, draw ranges, fog, water
// and the far clip are set, and a script calls argument-less script methods
// of a placed object and of the level module by name, in a later frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/core/editor_notices.h"
#include "platform/engine/core/host_call_log.h"
#include "scripting/LevelScript/Instants/EnvironmentInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// An object with one script method, which logs the time it ran at.
class MethodTarget : public ControlObject {
 public:
  // Tied to the class name the level file creates objects by; GetRTTI hands the same descriptor to
  // engine lookups.
  static CRTTIGameScript<MethodTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Ring() { rings.push_back(GetLevel()->GetLevelTime()); }
  std::vector<double> rings;
};
// The quoted name has to match the one in the script's object("EnvironmentMethodTarget", "Bell");
// the C++ name MethodTarget does not appear in the level text. ControlObject's descriptor is
// passed as the base.
CRTTIGameScript<MethodTarget> MethodTarget::s_RTTI("EnvironmentMethodTarget", 0x7E6311, &NoRTTIFields,
                                                   &ControlObject::s_RTTI);
// Binds the string "Ring", as written in the script's sMethod, to the member function. It stands
// after s_RTTI because it takes that descriptor's address, and objects of one source file that
// need building at startup are built in the order of their definitions.
const CRTTIVoidMethod g_MethodTargetRing(&MethodTarget::s_RTTI, "Ring", &ScriptMethod<MethodTarget, &MethodTarget::Ring>);

// Both triggers start with bEnabled 0, so nothing here runs until a test asks for it. The list
// order in "Looks" matters: "Defaults", which sets no field, comes before "Haze", so the values
// checked afterwards are those of "Haze" or ones both left alone. "Calls" mixes two calls that can
// succeed, RingBell and AbandonQuest, with three that must come to nothing.
constexpr const char* kEnvironmentScript = R"(
!road(s)
road("NorthBridge")
road("OldTrack")
road("Ford")
object("InstantRoadControl", "CloseBridge") {
  text("m_RoadName", "NorthBridge")
  enum("m_Visibility", "EEnableDisableLeave::_DISABLE")
  enum("m_TraceCollisions", "EEnableDisableLeave::_DISABLE")
}
object("InstantRoadControl", "OnlyLook") {
  text("m_RoadName", "OldTrack")
}
object("InstantRoadControl", "Nowhere") {
  text("m_RoadName", "Nowhere")
  enum("m_Visibility", "EEnableDisableLeave::_DISABLE")
}
object("InstantShowRoad", "HideFord") {
  text("sRoadName", "Ford")
  bool("bShow", 0)
}
object("InstantChangeVisParams", "Defaults")
object("InstantChangeVisParams", "Haze") {
  float("fVisRangeObjects", 50000)
  float("fFogNear", 1000)
  float("fFogFar", -5)
  float("fFogDensity", 0.5)
  int("nWater", -1)
  float("fShadowsAndDynLightsRange", 2000)
  float("fClipFar", -300)
}
object("InstantWaterRender", "NoWater") {
  bool("bEnable", 0)
}
object("act_InstantActions", "Looks") {
  ref("aInstantActions", "CloseBridge")
  ref("aInstantActions", "OnlyLook")
  ref("aInstantActions", "Nowhere")
  ref("aInstantActions", "HideFord")
  ref("aInstantActions", "Defaults")
  ref("aInstantActions", "Haze")
  ref("aInstantActions", "NoWater")
}
object("Trigger", "LookScript") {
  ref("aActions", "Looks")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("EnvironmentMethodTarget", "Bell") {
  position([100, 0, 100])
}
object("InstantCallMethod", "RingBell") {
  ref("cTarget", "Bell")
  text("sMethod", "Ring")
}
object("InstantCallMethod", "RingModule") {
  text("sMethod", "Ring")
}
object("InstantCallMethod", "NoSuchMethod") {
  ref("cTarget", "Bell")
  text("sMethod", "Explode")
}
object("InstantCallMethod", "FieldNotMethod") {
  ref("cTarget", "Bell")
  text("sMethod", "position")
}
object("InstantCallMethod", "AbandonQuest") {
  text("sMethod", "StartAbandonQuestAction")
}
object("act_InstantActions", "Calls") {
  ref("aInstantActions", "RingBell")
  ref("aInstantActions", "RingModule")
  ref("aInstantActions", "NoSuchMethod")
  ref("aInstantActions", "FieldNotMethod")
  ref("aInstantActions", "AbandonQuest")
}
object("Trigger", "CallScript") {
  ref("aActions", "Calls")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("TrackTestAction", "Abandoned")
)";

class EnvironmentInstantsGameTest : public OvalRaceFixture {
 protected:
  // The extended level text must be in ownDataFiles before BootOval loads the level. A fatal
  // assertion here makes gtest skip the test body, so the tests can use module without checking it
  // again.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The script is appended to the bundled text rather than replacing it, so the Oval's own
    // objects stay in the level.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kEnvironmentScript});
    // The log is reached through a free function and outlives a single test, so entries of an
    // earlier one have to go.
    TrackLog().clear();
    ASSERT_NE(BootOval(1, 1), nullptr);
    module = Single();
    ASSERT_NE(module, nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    // The cast gives null for an object of another class as well as for a null lookup result, so a
    // wrong type in the script shows up like a missing object.
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  BrimelModuleSingle* module = nullptr;
};

TEST_F(EnvironmentInstantsGameTest, RoadsRangesFogAndWaterChangeOnlyWhereAValueAsksForIt) {
  // Shows that the script's roads reached the level; otherwise the null result for "Nowhere"
  // further down would prove nothing.
  ASSERT_NE(module->GetRoadByName("NorthBridge"), nullptr);
  // Read before the trigger runs, because the expected fog distance is whatever the level had, not
  // a number known here.
  const float fogFar = module->FogGetFar();
  const float clipFar = module->GetClipFar();
  Find<Trigger>("LookScript")->Enable();
  Seconds(1.0);

  // Expected state after the run. NorthBridge loses visibility and traces but keeps collisions,
  // which its instant does not mention. OldTrack's instant names the road and no switch, so all
  // three stay on. Ford is hidden by the other class, InstantShowRoad, which leaves both collision
  // switches alone.
  const struct {
    const char* road;
    bool visible, collisions, traces;
  } roads[] = {{"NorthBridge", false, true, false}, {"OldTrack", true, true, true}, {"Ford", false, true, true}};
  for (const auto& expected : roads) {
    const CLevelWorld::SRoad* road = module->GetRoadByName(expected.road);
    ASSERT_NE(road, nullptr) << expected.road;
    EXPECT_EQ(road->visible, expected.visible) << expected.road;
    EXPECT_EQ(road->collisions, expected.collisions) << expected.road;
    EXPECT_EQ(road->traceCollisions, expected.traces) << expected.road;
  }
  // An instant that names an unknown road neither creates it nor stops the list: HideFord and Haze
  // come after it and still take effect.
  EXPECT_EQ(module->GetRoadByName("Nowhere"), nullptr);

  EXPECT_EQ(module->GetObjectsVisibilityRange(), 50000.0f);
  EXPECT_EQ(module->FogGetNear(), 1000.0f);
  EXPECT_EQ(module->FogGetFar(), fogFar) << "a negative fog distance leaves it";
  EXPECT_EQ(module->FogGetDensity(), 0.5f);
  EXPECT_FALSE(module->GetViewRenderSwitches().water) << "a negative water mode switches rendering off";
  // Rules out that the level already had this clip distance, so the next check proves a change.
  EXPECT_NE(clipFar, -300.0f);
  EXPECT_EQ(module->GetClipFar(), -300.0f) << "a negative far clip is applied as written";
  EXPECT_EQ(module->GetDynamicLightsRange(), 2000.0f);
  EXPECT_FALSE(module->IsWaterEnabled());
}

TEST_F(EnvironmentInstantsGameTest, ACalledMethodRunsInALaterFrameOnlyWhenTheReceiverOffersIt) {
  auto* bell = Find<MethodTarget>("Bell");
  auto* calls = Find<act_InstantActions>("Calls");
  ASSERT_TRUE(bell && calls);
  // Gives the module's StartAbandonQuestAction something visible to do: the "Abandoned" action
  // writes a line to TrackLog when it is started.
  module->m_QuestAbandonAction.push_back(Find<Action>("Abandoned"));
  ActionList list;
  list.push_back(calls);
  // The chain is run directly instead of through the "CallScript" trigger, so the test can look at
  // the bell before any frame has passed.
  RunActionChain(list);
  EXPECT_TRUE(bell->rings.empty()) << "never inside the run";
  EXPECT_TRUE(TrackLog().empty());
  const double ranAt = module->GetLevelTime();
  // A second run with no frame in between leaves two sets of calls waiting. Two runs of RingBell
  // make two rings and two runs of AbandonQuest two log lines, while the other three instants add
  // nothing.
  RunActionChain(list);
  Frames(2);
  ASSERT_EQ(bell->rings.size(), 2u) << "one call per run; the module has no Ring, a field is no method";
  // The comparison is strict: a ring at exactly ranAt would mean the call ran without the level
  // clock moving on.
  EXPECT_GT(bell->rings[0], ranAt) << "the first run's call waited for the engine's timed calls";
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"Abandoned by nobody", "Abandoned by nobody"}))
      << "without a target the module's own method runs";
}

// The editor's notices of the host-call log, in order.
std::vector<std::string> EditorNotices() {
  std::vector<std::string> notices;
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    // rfind with start position 0 can match at the beginning alone, so this is a prefix test that
    // covers both EditorMessage and EditorWarning.
    if (entry.rfind("Editor", 0) == 0) notices.push_back(entry);
  }
  return notices;
}

TEST_F(EnvironmentInstantsGameTest, OnlyTheEditorHearsOfAMissingMethodOrTheOldRoadClassOncePerObject) {
  // The booted level already holds NoSuchMethod and HideFord, so an empty list shows that creating
  // them in the game gave no notice.
  EXPECT_TRUE(EditorNotices().empty()) << "the game reports nothing";
  IGame::SetGameInEditor(true);
  ASSERT_NE(engine::EditorCloneObject(Find<IGSObject>("NoSuchMethod"), false, "NoSuchMethod2"), nullptr);
  // The counter-example: Bell does offer Ring, so this clone must add no line between the other
  // two.
  ASSERT_NE(engine::EditorCloneObject(Find<IGSObject>("RingBell"), false, "RingBell2"), nullptr);
  ASSERT_NE(engine::EditorCloneObject(Find<IGSObject>("HideFord"), false, "HideFord2"), nullptr);
  // The flag is set through the class, not on this level, so it is put back once the clones are
  // made.
  IGame::SetGameInEditor(false);
  EXPECT_EQ(EditorNotices(),
            (std::vector<std::string>{"EditorMessage [InstantCallMethod] EnvironmentMethodTarget::Explode",
                                      "EditorWarning 0 Class 'InstantShowRoad' is DEPRECATED! Use 'InstantRoadControl' instead."}));
}

}  // namespace
}  // namespace ai_test
