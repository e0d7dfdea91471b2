// The module command instants on the bundled Oval, from its level file: a
// trigger's instant-actions list switches HUD elements, shows a subtitle
// line, the cut-scene belts and the countdown, lists bosses, starts and ends
// a skippable cut-scene and drives the race mode's hint manager.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleHudElements.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// Takes the HUD manager's place and keeps each element switch as an (element, enable) pair in call
// order, so a test can check both how many calls came and their sequence. Being a GameObject with
// its own RTTI lets the game create it like a class of its own, after which the test gets it back
// with a dynamic_cast.
class HudDouble : public GameObject, public IModuleHudElements {
 public:
  static CRTTIGameScript<HudDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void EnableComponent(int element, bool enable) override { calls.emplace_back(element, enable); }
  void HideHud(bool immediate) override { (void)immediate; }
  std::vector<std::pair<int, bool>> calls;
};
// The name and id registered here are the double's own; the game reaches it only because SetUp
// maps the HUD manager's class name to this RTTI.
CRTTIGameScript<HudDouble> HudDouble::s_RTTI("ModuleInstantsHudDouble", 0x7E6301, &NoRTTIFields, &GameObject::s_RTTI);

class CountdownDouble : public GameObject, public IModuleCountdownTimer {
 public:
  static CRTTIGameScript<CountdownDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // std::to_string writes a float with six decimals, so 30 seconds on hud type 1 is logged as
  // "start 30.000000 1".
  void StartCountdown(float seconds, int hudType) override { log.push_back("start " + std::to_string(seconds) + " " + std::to_string(hudType)); }
  void StopCountdown() override { log.push_back("stop"); }
  std::vector<std::string> log;
};
CRTTIGameScript<CountdownDouble> CountdownDouble::s_RTTI("ModuleInstantsCountdownDouble", 0x7E6302, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

// The race modes make no hint manager: this one logs what the instant asks.
class HintManagerDouble : public IHintManager, public IHintManagerControl {
 public:
  void Start() override {}
  void StopShowingHints() override {}
  IGSObject* GetCurrentHint() const override { return nullptr; }
  void HandGameEvent(int) override {}
  void EnableHintByName(const std::string&, act_HintWait*) override {}
  void DeactivateCurrentHint() override {}
  void LockHintsNow() override {}
  void UnlockHintsIn(float) override {}
  // The request is logged before the answer is chosen, so a search that finds nothing still leaves
  // a line. Only the id "known" gives an object, and that is null until a test sets the pointer.
  IGSObject* FindHint(const std::string& id) override {
    log.push_back("find " + id);
    return id == "known" ? known : nullptr;
  }
  // Reads the hint's name through the pointer, so it must not be called with the null that
  // FindHint gives for other ids.
  void SetHintUsed(IGSObject* hint) override { log.push_back(std::string("used ") + hint->GetName()); }
  void Lock(float seconds) override { log.push_back("lock " + std::to_string(seconds)); }
  void Unlock() override { log.push_back("unlock"); }
  void ClearWaitingHints() override { log.push_back("clear"); }
  IGSObject* known = nullptr;
  std::vector<std::string> log;
};

// A race mode that differs from its base only in having a hint manager to hand out. Mapping it
// over the simple race mode's name in SetUp is what gives the hint instants something to drive.
class HintedRace : public TestRecordingRace {
 public:
  static CRTTIGameScript<HintedRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IHintManager* GetHintManager() const override { return &manager; }
  // Static, so that a test can reach the manager without looking up the mode object, and so that
  // the const getter can return it as non-const. It outlives each test, and its log and known hint
  // carry over until they are set again.
  static HintManagerDouble manager;
};
HintManagerDouble HintedRace::manager;
CRTTIGameScript<HintedRace> HintedRace::s_RTTI("ModuleInstantsHintedRace", 0x7E6303, &NoRTTIFields,
                                               &TestRecordingRace::s_RTTI);

// Appended to the Oval's level text. The triggers start disabled with a single run, so nothing
// happens until a test enables one. Several instants leave fields out on purpose to pin the
// defaults: MapOn names no enable mode, Nothing no element, Line no action and LockForever no
// time.
constexpr const char* kModuleScript = R"(
object("ModelObject", "Boss") {
  position([1000, 0, 1000])
}
object("InstantEnableHud", "AllOff") {
  enum("eEnableDisable", "EEnableDisableLeave::_DISABLE")
  enum("eHudElement", "EHudElements::_ALL")
}
object("InstantEnableHud", "MapOn") {
  enum("eHudElement", "EHudElements::HUD_MAP")
}
object("InstantEnableHud", "LeaveCompass") {
  enum("eEnableDisable", "EEnableDisableLeave::_LEAVE")
  enum("eHudElement", "EHudElements::HUD_COMPASS_NEW")
}
object("InstantEnableHud", "Nothing")
object("InstantEnableHud", "Recognition") {
  enum("eHudElement", "EHudElements::_RECOGNITION")
}
object("InstantIngameSubtitles", "Line") {
  text("m_SubtitlesText", "&Sub_Line&")
  bool("m_SubtitlesBackground", 1)
}
object("InstantBoss", "AddBoss") {
  enum("eAction", "EBossAction::_ADD")
  ref("cBoss", "Boss")
}
object("InstantBoss", "AddBossAgain") {
  enum("eAction", "EBossAction::_ADD")
  ref("cBoss", "Boss")
}
object("InstantBoss", "AddNobody") {
  enum("eAction", "EBossAction::_ADD")
}
object("InstantEnableBlackMoviesBelt", "Belts") {
  float("fTime", 0.75)
}
object("InstantCountdownTimerStart", "Countdown") {
  float("fTime", 30)
  enum("eHudTarget", "EHudCountdownTimerType::Huge")
}
object("act_InstantActions", "Commands") {
  ref("aInstantActions", "AllOff")
  ref("aInstantActions", "MapOn")
  ref("aInstantActions", "LeaveCompass")
  ref("aInstantActions", "Nothing")
  ref("aInstantActions", "Recognition")
  ref("aInstantActions", "Line")
  ref("aInstantActions", "AddBoss")
  ref("aInstantActions", "AddBossAgain")
  ref("aInstantActions", "AddNobody")
  ref("aInstantActions", "Belts")
  ref("aInstantActions", "Countdown")
}
object("Trigger", "Script") {
  ref("aActions", "Commands")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("TrackTestAction", "Skipped")
object("InstantSkipableMovieStart", "MovieStart") {
  ref("aOnMovieSkip", "Skipped")
  float("m_TimeSpeedUp", 20)
}
object("act_InstantActions", "StartMovie") {
  ref("aInstantActions", "MovieStart")
}
object("InstantSkipableMovieEnd", "MovieEnd")
object("act_InstantActions", "EndMovie") {
  ref("aInstantActions", "MovieEnd")
}
object("Trigger", "MovieScript") {
  ref("aActions", "StartMovie")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "MovieEndScript") {
  ref("aActions", "EndMovie")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("ModelObject", "KnownHint")
object("InstantHintControl", "MarkUsed") {
  enum("eAction", "EHintControl::SET_HINT_USED")
  text("sHintId", "known")
}
object("InstantHintControl", "MarkUnknown") {
  enum("eAction", "EHintControl::SET_HINT_USED")
  text("sHintId", "unknown")
}
object("InstantHintControl", "LockForNoTime") {
  enum("eAction", "EHintControl::LOCK_HINT_MENAGER")
  text("sHintId", "known")
  float("fTime", 0)
}
object("InstantHintControl", "LockForever") {
  enum("eAction", "EHintControl::LOCK_HINT_MENAGER")
  text("sHintId", "known")
}
object("InstantHintControl", "UnlockWithoutId") {
  enum("eAction", "EHintControl::UNLOCK_HINT_MENAGER")
}
object("InstantHintControl", "Unlock") {
  enum("eAction", "EHintControl::UNLOCK_HINT_MENAGER")
  text("sHintId", "known")
}
object("InstantHintControl", "Clear") {
  enum("eAction", "EHintControl::CLEAR_WAITING_HINTS_QUEUE")
  text("sHintId", "known")
}
object("act_InstantActions", "Hints") {
  ref("aInstantActions", "MarkUsed")
  ref("aInstantActions", "MarkUnknown")
  ref("aInstantActions", "LockForNoTime")
  ref("aInstantActions", "LockForever")
  ref("aInstantActions", "UnlockWithoutId")
  ref("aInstantActions", "Unlock")
  ref("aInstantActions", "Clear")
}
object("Trigger", "HintScript") {
  ref("aActions", "Hints")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class ModuleInstantsGameTest : public OvalRaceFixture {
 protected:
  // The level text and the class replacements have to be in place before BootOval, because the
  // boot reads the level and creates the module's objects from them.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // Registered under the level file's own path: the bundled text comes first and the script
    // follows it, so the normal track is still there for the race to boot.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kModuleScript});
    names.names["HUDManagerKelvo"] = &HudDouble::s_RTTI;
    names.names["CountdownTimer"] = &CountdownDouble::s_RTTI;
    names.names["GameModeKelvoSimpleRace"] = &HintedRace::s_RTTI;
    // The track log is shared between tests, and entries left by an earlier one would break the
    // exact comparison in the cut-scene test.
    TrackLog().clear();
    ASSERT_NE(BootOval(1, 1), nullptr);
    module = Single();
    ASSERT_NE(module, nullptr);
  }
  // Gives null when the object is of another type, so callers assert on the result before they use
  // it.
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Enables the waiting trigger and then lets the game run for a second, since the actions are
  // carried out by the running game and not by Enable itself. Each trigger has nTimes 1, so a
  // script is good for one run per boot. A failed assertion here leaves only this helper, not the
  // calling test.
  void RunScript(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Seconds(1.0);
  }
  BrimelModuleSingle* module = nullptr;
};

TEST_F(ModuleInstantsGameTest, TheScriptSwitchesHudElementsShowsItsLinesAndListsEachBossOnce) {
  RunThroughIntroFilm();
  auto* hud = dynamic_cast<HudDouble*>(module->GetHUDManager());
  auto* countdown = dynamic_cast<CountdownDouble*>(module->GetCountdownTimer());
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(countdown, nullptr);
  hud->calls.clear();
  // The compass is switched on first so that finding it off later proves _ALL reached it. The
  // second clear keeps this preparing call out of the count.
  module->SetHudComponentEnabled(39, true);
  hud->calls.clear();
  RunScript("Script");

  ASSERT_EQ(hud->calls.size(), 124u) << "_ALL: 123 element calls, then the map; _LEAVE, _NONE and _RECOGNITION none";
  // _ALL must visit elements 0 to 122 in rising order, each one once and each switched off.
  for (int element = 0; element < 123; ++element) {
    EXPECT_EQ(hud->calls[static_cast<size_t>(element)], std::make_pair(element, false));
  }
  EXPECT_EQ(hud->calls.back(), std::make_pair(26, true));
  // The map was switched off by AllOff and on again by MapOn, so this also depends on the list
  // running in its written order.
  EXPECT_EQ(module->IsHudComponentEnabled(26), 1);
  EXPECT_EQ(module->IsHudComponentEnabled(39), 0) << "_LEAVE left the compass as _ALL set it";

  EXPECT_EQ(module->GetScriptSubtitles(), "&Sub_Line&") << "Show is the action never set";
  EXPECT_TRUE(module->HasScriptSubtitlesBackground());
  // Three instants add a boss, two of them the same one and one without a reference. The list must
  // hold a single entry, with neither a duplicate nor a null.
  EXPECT_EQ(module->GetBosses(), (std::vector<IGSObject*>{Find<IGSObject>("Boss")}));
  EXPECT_TRUE(module->IsMovieBackgroundShown());
  EXPECT_EQ(module->GetMovieBeltsTime(), 0.75f);
  // The script's Huge timer type arrives as 1, and the countdown is started exactly once.
  EXPECT_EQ(countdown->log, (std::vector<std::string>{"start 30.000000 1"}));
}

// Goes through the cut-scene in three stages: start, skip request, end. The skip request only
// speeds the timer up; the actions listed in aOnMovieSkip wait for the end instant.
TEST_F(ModuleInstantsGameTest, ASkippedCutSceneRunsItsSkipActionsWhenTheScriptEndsIt) {
  RunScript("MovieScript");
  EXPECT_TRUE(module->IsSkippableMoviePlaying());
  module->RequestMovieSkip();
  Seconds(1.0);
  EXPECT_EQ(module->GetTimerSpeedUp(), 20.0f) << "the skip runs at the instant's speed-up";
  // A full second after the request the skip action still has not run, which rules out its being
  // started by the request.
  EXPECT_TRUE(TrackLog().empty());
  RunScript("MovieEndScript");
  EXPECT_FALSE(module->IsSkippableMoviePlaying());
  // One entry means that the skip action ran once, on the end of the scene.
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"Skipped by nobody"}));
}

TEST_F(ModuleInstantsGameTest, HintControlNeedsAnIdAndLocksForZeroSecondsAsATimedLock) {
  HintedRace::manager.log.clear();
  // The hint object comes from the booted level, so the pointer has to be set anew here, after
  // SetUp.
  HintedRace::manager.known = Find<IGSObject>("KnownHint");
  RunScript("HintScript");
  // Seven instants give seven lines, but not one each. MarkUsed gives two, the search and the
  // marking; MarkUnknown stops after its search; UnlockWithoutId gives none. A time of 0 is passed
  // on as 0, while a time left out arrives as -1, so the two locks stay distinct.
  EXPECT_EQ(HintedRace::manager.log,
            (std::vector<std::string>{"find known", "used KnownHint", "find unknown", "lock 0.000000", "lock -1.000000",
                                      "unlock", "clear"}));
}

}  // namespace
}  // namespace ai_test
