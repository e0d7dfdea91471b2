// The waypoint, alarm, scream and lock actions on the bundled Oval, from its
// level file: a squad and a straggler are sent to waypoints, guards are
// alarmed, a scout screams a file found under one of its tried names. No AI
// character or waypoint class stands in this game yet; the doubles record
// what the actions asked of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Trigger.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/ScreamDebugActions.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "scripting/LevelScript/Vehicles/WaypointActions.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// A waypoint the level file can place. It reports the model's world position as its own, so the
// script's position lines set the distances the waypoint actions choose by.
class PathWaypointDouble : public ModelObject, public IWaypoint {
 public:
  static CRTTIGameScript<PathWaypointDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<PathWaypointDouble> f(s_RTTI);
    // Makes the interface known to the RTTI system; cNext is typed on IWaypoint, not on this
    // class, so a reference to another double goes through it.
    f.Interface(IWaypoint::s_RTTI);
    f.Pointer<IWaypoint>(&PathWaypointDouble::cNext, IWaypoint::s_RTTI, "cNext", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetWaypointPosition() const override { return GetWorldPosition(); }
  IWaypoint* GetNextWaypoint() const override { return cNext; }
  // Filled from the script's cNext; null marks the end of the path, as for A, B, Left and Right.
  IWaypoint* cNext = nullptr;
};
CRTTIGameScript<PathWaypointDouble> PathWaypointDouble::s_RTTI("AIPathWaypointDouble", 0x2FA86,
                                                               &PathWaypointDouble::RegisterFields,
                                                               &ModelObject::s_RTTI);

// One object carries both controller faces. The sight and enemy questions get fixed answers, while
// the alarm calls go into a single list, so the test can check their order as well as their
// number.
struct Brain : IAIController, IAIAlarmController {
  bool CanSee(IGSObject*, float) override { return false; }
  IGSObject* GetEnemy() const override { return nullptr; }
  float GetLastSeenTime(IGSObject*) const override { return -1.0f; }
  IGSObject* GetCurrentStep() const override { return nullptr; }
  // The level is written into the entry: level 2 is noted as "Alarm2".
  void SetAlarmLevel(int level) override { calls.push_back("Alarm" + std::to_string(level)); }
  void ClearAlarmReason() override { calls.push_back("Clear"); }
  std::vector<std::string> calls;
};

class AIDouble : public ModelObject, public iact_ChangeWaypoint, public INewAI, public IAIPendingAlarm,
                 public IAISpeaker {
 public:
  static CRTTIGameScript<AIDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<AIDouble> f(s_RTTI);
    // Two of the four interfaces are registered with the RTTI; the pending alarm and the speaker
    // are plain C++ bases here.
    f.Interface(iact_ChangeWaypoint::s_RTTI);
    f.Interface(INewAI::s_RTTI);
    // Lets the script put a character to sleep: Sleeper sets it to 0, and the others keep the
    // default of true.
    f.Value<CRTTIFieldBool>(&AIDouble::activated, "activated", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Shares its list with OverwriteWaypoint, so the list shows the order in which waypoints arrived
  // but not by which call. The expectation on the flags runs inside the game's own update, at each
  // call.
  void SetWaypoint(IWaypoint* waypoint, bool stop, bool instant) override {
    waypoints.push_back(waypoint);
    EXPECT_TRUE(stop && instant) << "the defaults stop the activity and go at once";
  }
  void OverwriteWaypoint(IWaypoint* waypoint) override { waypoints.push_back(waypoint); }
  bool IsActivated() const override { return activated; }
  // The method is const, but the caller needs a controller it can change. The brain is a member,
  // so the pointer is good for as long as the character is.
  IAIController* GetAIController() const override { return const_cast<Brain*>(&brain); }
  int GetAlarmLevel() const override { return 0; }
  void SetPendingAlarmLevel(int level) override { pending = level; }
  // Records the path the action settled on and checks that the other three arguments are the
  // expected defaults, since no scream in the script sets them.
  void Say(const qrv::string& path, float fade, float volume, float last) override {
    said.push_back(path.c_str());
    EXPECT_EQ(fade, 650.0f);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(last, 0.5f);
  }
  void SetSpeechEnabled(bool on) override { speech = on; }

  bool activated = true;
  std::vector<IWaypoint*> waypoints;
  Brain brain;
  // Stays at -1 until a level is left for later, so "never asked" differs from level 0.
  int pending = -1;
  std::vector<std::string> said;
  // An int and not a bool, to keep three states apart: -1 never told, 0 switched off, 1 switched
  // on.
  int speech = -1;
};
CRTTIGameScript<AIDouble> AIDouble::s_RTTI("AICharacterDouble", 0x2FA87, &AIDouble::RegisterFields,
                                           &ModelObject::s_RTTI);

// A group whose members the test fills in by hand, since no field for them is registered for the
// script. GetMember does not check its index, so callers must stay below GetMemberCount; a group
// left unfilled reports 0.
class GroupDouble : public ModelObject, public IAIGroup {
 public:
  static CRTTIGameScript<GroupDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<GroupDouble>(s_RTTI).Interface(IAIGroup::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetMemberCount() const override { return static_cast<int>(members.size()); }
  IGSObject* GetMember(int index) const override { return members[index]; }
  std::vector<IGSObject*> members;
};
CRTTIGameScript<GroupDouble> GroupDouble::s_RTTI("AIGroupDouble", 0x2FA88, &GroupDouble::RegisterFields,
                                                 &ModelObject::s_RTTI);

// Counts the calls, so a lock opened twice would not pass for one opened once.
class LockDouble : public ModelObject, public iact_LockOpened {
 public:
  static CRTTIGameScript<LockDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<LockDouble>(s_RTTI).Interface(iact_LockOpened::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LockOpened() override { ++opened; }
  int opened = 0;
};
CRTTIGameScript<LockDouble> LockDouble::s_RTTI("AILockDouble", 0x2FA89, &LockDouble::RegisterFields,
                                               &ModelObject::s_RTTI);

// A is beside the squad, B far off; Left and Right lie at equal distances.
// Ahead's path runs on past the scout, Behind's away from it.
constexpr const char* kAIScript = R"(
object("AIPathWaypointDouble", "A") {
  position([1000, 0, 0])
}
object("AIPathWaypointDouble", "B") {
  position([9000, 0, 0])
}
object("AIPathWaypointDouble", "Left") {
  position([-500, 0, 3000])
}
object("AIPathWaypointDouble", "Right") {
  position([500, 0, 3000])
}
object("AIPathWaypointDouble", "AheadNext") {
  position([0, 0, -4000])
}
object("AIPathWaypointDouble", "Ahead") {
  position([0, 0, 1000])
  ref("cNext", "AheadNext")
}
object("AIPathWaypointDouble", "BehindNext") {
  position([0, 0, 9000])
}
object("AIPathWaypointDouble", "Behind") {
  position([0, 0, 2000])
  ref("cNext", "BehindNext")
}
object("AICharacterDouble", "First") {
  position([1000, 0, 100])
}
object("AICharacterDouble", "Second") {
  position([1000, 0, 200])
}
object("AICharacterDouble", "Straggler") {
  position([1000, 0, 300])
}
object("AIGroupDouble", "Squad")
object("AICharacterDouble", "Scout") {
  position([0, 0, 0])
}
object("act_ChangeWaypoint", "Regroup") {
  ref("cTarget", "Squad")
  ref("aTargets", "Straggler")
  ref("aWaypointsArray", "A")
  ref("aWaypointsArray", "B")
  enum("cChangeMode", "EChangeWaypointMode::_NEAREST")
  bool("bNoRepetition", 1)
}
object("act_ChangeWaypoint", "Tie") {
  ref("cTarget", "Scout")
  ref("aWaypointsArray", "Right")
  ref("aWaypointsArray", "Left")
  enum("cChangeMode", "EChangeWaypointMode::_NEAREST")
}
object("act_ChangeWaypoint", "Onwards") {
  ref("cTarget", "Scout")
  ref("aWaypointsArray", "Ahead")
  ref("aWaypointsArray", "Behind")
  enum("cChangeMode", "EChangeWaypointMode::_NEAREST_NOBACKTRACK")
}
object("act_ChangeWaypoint", "Everyone") {
  ref("aTargets", "First")
  ref("aTargets", "Second")
  ref("cNewWaypoint", "B")
  ref("aWaypointsArray", "B")
  bool("bNoRepetition", 1)
}
object("Trigger", "WaypointScript") {
  ref("aActions", "Regroup")
  ref("aActions", "Tie")
  ref("aActions", "Onwards")
  ref("aActions", "Everyone")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_ChangeWaypoint", "Nowhere")

object("AICharacterDouble", "Sleeper") {
  bool("activated", 0)
}
object("act_SetAlarmLevel", "Alarm") {
  ref("aTargets", "Sleeper")
  ref("aTargets", "Scout")
  enum("cAlarmLevel", "EAlarmLevels::_ALARMED")
}
object("act_Scream", "Shout") {
  ref("cTarget", "Scout")
  text("sWaveToScream", "HELP.WAV")
}
object("act_Scream", "Yell") {
  ref("cTarget", "First")
  text("sWaveToScream", "Yell.ogg")
}
object("act_Scream", "Hush") {
  ref("cTarget", "Second")
  bool("bScreamToggle", 1)
}
object("AILockDouble", "Chest")
object("act_LockOpened", "Unlock") {
  ref("cTarget", "Chest")
}
object("Trigger", "AlarmScript") {
  ref("aActions", "Alarm")
  ref("aActions", "Shout")
  ref("aActions", "Yell")
  ref("aActions", "Hush")
  ref("aActions", "Unlock")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class AIActionsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The script is appended to the bundled level's own text, so the Oval loads as usual with
    // these objects added. Both files must be in the list before BootOval reads the level.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kAIScript});
    // Yell exists as a .wav while the script asks for Yell.ogg, and HELP is given no file. That
    // makes one scream succeed on a later try and the other run out of tries.
    ownDataFiles.push_back({"Data/Sounds/Speech/Yell.wav", "RIFF"});
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    // Null both for a name not in the level and for an object of another class, so the tests'
    // assertions catch either.
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static IWaypoint* Waypoint(const char* name) { return Find<PathWaypointDouble>(name); }
  void RunScript(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Seconds(1.0);
  }
  static std::vector<std::string> SoundTries() {
    std::vector<std::string> tries;
    // Keeps the lines that begin with "SoundExists " and cuts off those 12 characters, leaving the
    // tried path and a 0 or 1 for whether it was found, such as "HELP.WAV 0".
    for (const std::string& line : engine::Sound().GetLog())
      if (line.rfind("SoundExists ", 0) == 0) tries.push_back(line.substr(12));
    return tries;
  }
};

// The trigger runs its actions in the order listed, and the recorded lists depend on it: First and
// Second hear from Regroup and then Everyone, Scout from Tie and then Onwards.
TEST_F(AIActionsGameTest, WaypointScriptSendsEachCharacterToItsWaypoint) {
  auto* first = Find<AIDouble>("First");
  auto* second = Find<AIDouble>("Second");
  auto* straggler = Find<AIDouble>("Straggler");
  // Scout stands at the origin. Right and Left are both about 3041 units away (500 across, 3000
  // along). Ahead is 1000 away, but its path goes on to z -4000, through the scout's place; Behind
  // is 2000 away and goes on to z 9000.
  auto* scout = Find<AIDouble>("Scout");
  auto* squad = Find<GroupDouble>("Squad");
  ASSERT_TRUE(first && second && straggler && scout && squad);
  // The script cannot name the members, so they have to be set before the trigger runs, or Regroup
  // would find an empty squad.
  squad->members = {first, second};
  RunScript("WaypointScript");

  using Waypoints = std::vector<IWaypoint*>;
  // The squad's members come first; no repetition gives the second the far
  // one and leaves the straggler with nothing left to take. Single mode
  // sends everyone to the same one, repetition or not.
  EXPECT_EQ(first->waypoints, (Waypoints{Waypoint("A"), Waypoint("B")}));
  // A is just 200 units from Second, but First, 100 units away, has already taken it, so Regroup
  // leaves B, about 8000 units off. The second B comes from Everyone.
  EXPECT_EQ(second->waypoints, (Waypoints{Waypoint("B"), Waypoint("B")}));
  // Everyone does not list the straggler, so an empty list means that Regroup sent it nowhere
  // rather than to a waypoint already taken.
  EXPECT_TRUE(straggler->waypoints.empty());
  // Equals: the one listed first. Ahead is nearer but its path runs back
  // past the scout; Behind leads on.
  EXPECT_EQ(scout->waypoints, (Waypoints{Waypoint("Right"), Waypoint("Behind")}));
}

TEST_F(AIActionsGameTest, EditorChecksReportAWaypointChangeWithNothingToDo) {
  auto* nowhere = Find<act_ChangeWaypoint>("Nowhere");
  auto* regroup = Find<act_ChangeWaypoint>("Regroup");
  ASSERT_TRUE(nowhere && regroup);
  // The validator is shared, and loading the level may have left reports in it; the counts below
  // need it empty.
  engine::GetValidator().Clear();
  // The sound action goes first and must add nothing, so the two reports counted later belong to
  // Nowhere.
  regroup->Validate();
  EXPECT_TRUE(engine::GetValidator().GetReports().empty());
  EXPECT_NE(regroup->GetStatusEditor(nullptr), 2);

  nowhere->Validate();
  const std::string id = "act_ChangeWaypoint id:" + std::to_string(nowhere->GetID());
  const auto& reports = engine::GetValidator().GetReports();
  // Fatal, because the lines below index both entries. Their order matters too: targets are
  // checked before waypoints.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].condition, "all_targets_null");
  EXPECT_EQ(reports[0].message, id + " has no targets");
  EXPECT_EQ(reports[1].condition, "all_wp_null");
  EXPECT_EQ(reports[1].message, id + " has no waypoint assigned");
  EXPECT_EQ(reports[0].severity, 0);
  EXPECT_EQ(nowhere->GetStatusEditor(nullptr), 2);
}

TEST_F(AIActionsGameTest, AlarmScreamAndLockScriptReachTheCharacters) {
  auto* sleeper = Find<AIDouble>("Sleeper");
  auto* scout = Find<AIDouble>("Scout");
  auto* first = Find<AIDouble>("First");
  auto* second = Find<AIDouble>("Second");
  auto* chest = Find<LockDouble>("Chest");
  ASSERT_TRUE(sleeper && scout && first && second && chest);
  // Drops the lookups made while the level loaded, since the tries are later compared as a
  // complete list.
  engine::Sound().ClearLog();
  RunScript("AlarmScript");

  // The script's _ALARMED arrives as 2. Sleeper is not activated, so the level goes to the pending
  // field and its brain is not called; Scout is awake, and for it the reverse holds.
  EXPECT_EQ(sleeper->pending, 2) << "a brain not awake yet keeps the level for later";
  EXPECT_TRUE(sleeper->brain.calls.empty());
  // The order is part of the check: the level is set first and the reason cleared after it.
  EXPECT_EQ(scout->brain.calls, (std::vector<std::string>{"Alarm2", "Clear"}));
  EXPECT_EQ(scout->pending, -1);

  EXPECT_EQ(scout->said, (std::vector<std::string>{"Data\\Sounds\\Speech\\HELP.ogg"})) << "found nowhere: the ogg";
  EXPECT_EQ(first->said, (std::vector<std::string>{"Data\\Sounds\\Speech\\Yell.wav"}));
  // Each wave is tried as written, then in the speech folder, then there with its ending changed
  // to .wav. HELP fails three times and falls back to .ogg without a further lookup; Yell is found
  // on the third try.
  const std::vector<std::string> tries = {
      "HELP.WAV 0", "Data\\Sounds\\Speech\\HELP.WAV 0", "Data\\Sounds\\Speech\\HELP.wav 0",
      "Yell.ogg 0", "Data\\Sounds\\Speech\\Yell.ogg 0", "Data\\Sounds\\Speech\\Yell.wav 1"};
  EXPECT_EQ(SoundTries(), tries);
  EXPECT_TRUE(second->said.empty()) << "no wave named: only the switch changes";
  // Hush sets bScreamToggle to 1, and that switches speech off. Scout's -1 on the next line shows
  // that an ordinary scream leaves the switch untouched.
  EXPECT_EQ(second->speech, 0);
  EXPECT_EQ(scout->speech, -1);
  EXPECT_EQ(chest->opened, 1);
}

// No trigger is run here: the data must be there from loading alone. It is looked up by the wave
// name as the script writes it, not by the path the scream later resolves.
TEST_F(AIActionsGameTest, TheLevelPreparesEveryScreamsSpeechAsItLoads) {
  ILevel* level = Find<GameObject>("Shout")->GetLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->HasSpeechData("HELP.WAV"));
  EXPECT_TRUE(level->HasSpeechData("Yell.ogg"));
  EXPECT_FALSE(level->HasSpeechData("")) << "a scream without a wave prepares nothing";
}

}  // namespace
}  // namespace ai_test
