// Cut-scene deaths, level music and hint clearing on the bundled Oval: the
// level file places the actions and the objects they drive; triggers set
// them off on the single-player module's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Sounds/Music.h"
#include "scripting/LevelScript/Dialogs/MissionActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Stands in for the human AI a cut-scene kills (the field takes human
// bodies); it blocks movement and traces.
class MovieDeathAIDouble : public NewAIHuman {
 public:
  static CRTTIGameScript<MovieDeathAIDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    NewAIHuman::OnCreate();
    // Both flags are set so that the test can see one cleared and the other kept.
    SetFlag(act_MovieDie::kBlockMoveFlag | act_MovieDie::kBlockTraceFlag);
  }
  // Writes the name and does not call the base, so the log gives the order of the deaths.
  void DieInMovie() override { Log().push_back(std::string("dies ") + GetName()); }
};
// The name here is the one the level text uses in its object lines, so the two have to be changed
// together.
CRTTIGameScript<MovieDeathAIDouble> MovieDeathAIDouble::s_RTTI("MovieDeathAIDouble", 0x2FBE0, &NoRTTIFields,
                                                               &NewAIHuman::s_RTTI);


// Ordinary is an action listed between two humans, so the ambush meets a target it has to pass
// over. bTurnOffBlockMove is set with nothing said about traces. RunAmbush starts disabled and
// runs once, which leaves the moment to the test. For act_Music, cType 1 starts, 2 stops, and
// leaving it out toggles.
constexpr const char* kObjects = R"(
object("MovieDeathAIDouble", "Outlaw")
object("MovieDeathAIDouble", "Gunman")
object("MovieDeathAIDouble", "Bystander")
object("TrackTestAction", "Ordinary")
object("act_MovieDie", "Ambush") {
  ref("cTarget", "Outlaw")
  ref("aTargets", "Ordinary")
  ref("aTargets", "Gunman")
  bool("bTurnOffBlockMove", 1)
}
object("Trigger", "RunAmbush") {
  ref("aActions", "Ambush")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Music", "Theme") {
  text("sMusic", "Data/Sounds/Music/theme.wav")
  int("nLoops", -1)
  float("fFadeOutTime", 1)
}
object("act_Music", "ThemeOn") {
  ref("cMusic", "Theme")
  int("cType", 1)
}
object("act_Music", "ThemeFlip") {
  ref("cMusic", "Theme")
}
object("act_Music", "AnyOff") {
  int("cType", 2)
  float("fFadeOutTime", 2.5)
}
object("act_Music", "NothingOn") {
  int("cType", 1)
}
object("act_Music", "NothingFlip")
object("act_Hint", "HintOff")
)";

class MovieMusicActionsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    Log().clear();
    // The objects have to be in the level's text before the boot, which loads it.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kObjects});
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    // The cast gives null for an object of another type as well as for a name not found.
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Takes a point on the level clock, not a duration, so callers add the current level time
  // themselves.
  void Until(double time) {
    while (Module()->GetLevelTime() < time) Frames(1);
  }
  static void Run(std::initializer_list<const char*> names) {
    ActionList list;
    for (const char* name : names) list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
};

TEST_F(MovieMusicActionsGameTest, ACutSceneKillsItsTargetsInOrderPassingOverOthersAndFreesTheirMoves) {
  Find<Trigger>("RunAmbush")->Enable();
  // Waits at most 120 frames and stops at the first one with a death in the log. Both names are
  // expected right after, so the two deaths must fall into the same frame, cTarget before
  // aTargets.
  for (int i = 0; i < 120 && Log().empty(); ++i) Frames(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"dies Outlaw", "dies Gunman"}));
  for (const char* name : {"Outlaw", "Gunman"}) {
    auto* ai = Find<MovieDeathAIDouble>(name);
    EXPECT_FALSE(ai->IsFlagSet(act_MovieDie::kBlockMoveFlag)) << name;
    EXPECT_TRUE(ai->IsFlagSet(act_MovieDie::kBlockTraceFlag)) << name << ": traces were not asked for";
  }
  // Bystander is of the same class but no target, which shows that the flag is cleared by the
  // action and not by the level's start.
  EXPECT_TRUE(Find<MovieDeathAIDouble>("Bystander")->IsFlagSet(act_MovieDie::kBlockMoveFlag));
}

TEST_F(MovieMusicActionsGameTest, MusicStartsAndTogglesItsOwnAndWithoutOneOnlyStopsWhatPlaysFadingOut) {
  auto* theme = Find<Music>("Theme");
  ASSERT_NE(theme, nullptr);
  Run({"NothingOn", "NothingFlip", "AnyOff"});
  EXPECT_EQ(CurrentMusic(), nullptr) << "nothing plays, nothing to start";
  EXPECT_FALSE(theme->IsPlaying());
  Run({"ThemeOn"});
  ASSERT_TRUE(theme->IsPlaying());
  EXPECT_EQ(CurrentMusic(), theme);

  // Without a music of its own the action fades out what plays, over its own time.
  Run({"AnyOff"});
  EXPECT_TRUE(theme->IsFading());
  // 2.4 s and 0.2 s more enclose AnyOff's own 2.5 s. With the theme's 1 s fade the music would be
  // gone by the first check.
  Until(Module()->GetLevelTime() + 2.4);
  EXPECT_TRUE(theme->IsPlaying()) << "still fading";
  Until(Module()->GetLevelTime() + 0.2);
  EXPECT_FALSE(theme->IsPlaying());
  EXPECT_EQ(CurrentMusic(), nullptr);

  Run({"ThemeFlip"});
  EXPECT_TRUE(theme->IsPlaying()) << "a toggle starts a music that holds no wave";
  EXPECT_FALSE(theme->IsFading());
  // The same action now finds the theme playing and fades it. Having no time of its own in the
  // script, it ends within the music's 1 s, which the 1.1 s below covers.
  Run({"ThemeFlip"});
  EXPECT_TRUE(theme->IsFading()) << "and fades out one that plays, over the music's own time";
  Until(Module()->GetLevelTime() + 1.1);
  EXPECT_FALSE(theme->IsPlaying());
}

TEST_F(MovieMusicActionsGameTest, AHintActionWithoutAnIdTakesDownTheModulesText) {
  BrimelModuleSingle* module = Single();
  module->ShowHint("&Hint_Steer&", 5.0f, 0, nullptr);
  // No frame runs after ShowHint, so the 5 s cannot have run out by themselves: the text and the
  // time left are cleared by the action.
  Run({"HintOff"});
  EXPECT_EQ(module->GetHintText(), "");
  EXPECT_EQ(module->GetHintTimeLeft(), 0.0f);
}

}  // namespace
}  // namespace ai_test
