// Cut-scene deaths, level music and hint clearing on the bundled Oval: the
// level file places the actions and the objects they drive; triggers set
// them off on the single-player module's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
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

// Stands in for the human AI a cut-scene kills; it blocks movement and traces.
class MovieDeathAIDouble : public ModelObject, public IMovieDeathTarget {
 public:
  static CRTTIGameScript<MovieDeathAIDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    ModelObject::OnCreate();
    SetFlag(act_MovieDie::kBlockMoveFlag | act_MovieDie::kBlockTraceFlag);
  }
  void DieInMovie() override { Log().push_back(std::string("dies ") + GetName()); }
};
CRTTIGameScript<MovieDeathAIDouble> MovieDeathAIDouble::s_RTTI("MovieDeathAIDouble", 0x2FBE0, &NoRTTIFields,
                                                               &ModelObject::s_RTTI);

// Stands in for a level music: starts, stops and the fade it was given.
class MusicDouble : public GameObject, public iact_StartStop, public IModuleMusic {
 public:
  static CRTTIGameScript<MusicDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Start() override { StartMusic(0); }
  void Stop() override { StopMusic(); }
  void Toggle() override { playing ? StopMusic() : StartMusic(0); }
  void StartMusic(int) override {
    playing = true;
    g_BrimelGameState.currentMusic = this;
    Log().push_back(std::string("start ") + GetName());
  }
  void StopMusic() override {
    playing = false;
    Log().push_back(std::string("stop ") + GetName() + " over " + std::to_string(fade));
  }
  bool IsMusicPlaying() const override { return playing; }
  void SetMusicFadeTime(float seconds) override { fade = seconds; }
  float GetMusicVolume() const override { return 1.0f; }
  void ApplyMusicVolume(float volume) override { (void)volume; }
  void OnDestroy() override {
    if (g_BrimelGameState.currentMusic == this) g_BrimelGameState.currentMusic = nullptr;
    GameObject::OnDestroy();
  }
  bool playing = false;
  float fade = -1.0f;
};
CRTTIGameScript<MusicDouble> MusicDouble::s_RTTI("MusicDouble", 0x2FBE1, &NoRTTIFields, &GameObject::s_RTTI);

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
object("MusicDouble", "Theme")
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
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kObjects});
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static void Run(std::initializer_list<const char*> names) {
    ActionList list;
    for (const char* name : names) list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
};

TEST_F(MovieMusicActionsGameTest, ACutSceneKillsItsTargetsInOrderPassingOverOthersAndFreesTheirMoves) {
  Find<Trigger>("RunAmbush")->Enable();
  for (int i = 0; i < 120 && Log().empty(); ++i) Frames(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"dies Outlaw", "dies Gunman"}));
  for (const char* name : {"Outlaw", "Gunman"}) {
    auto* ai = Find<MovieDeathAIDouble>(name);
    EXPECT_FALSE(ai->IsFlagSet(act_MovieDie::kBlockMoveFlag)) << name;
    EXPECT_TRUE(ai->IsFlagSet(act_MovieDie::kBlockTraceFlag)) << name << ": traces were not asked for";
  }
  EXPECT_TRUE(Find<MovieDeathAIDouble>("Bystander")->IsFlagSet(act_MovieDie::kBlockMoveFlag));
}

TEST_F(MovieMusicActionsGameTest, MusicStartsAndTogglesItsOwnAndWithoutOneOnlyStopsWhatPlaysFadingOut) {
  auto* theme = Find<MusicDouble>("Theme");
  ASSERT_NE(theme, nullptr);
  Run({"NothingOn", "NothingFlip", "AnyOff"});
  EXPECT_TRUE(Log().empty()) << "nothing plays, nothing to start";
  Run({"ThemeOn"});
  EXPECT_TRUE(theme->playing);
  Run({"ThemeFlip"});
  EXPECT_FALSE(theme->playing);
  Run({"ThemeFlip", "AnyOff"});
  EXPECT_EQ(Log(), (std::vector<std::string>{"start Theme", "stop Theme over -1.000000", "start Theme",
                                             "stop Theme over 2.500000"}));
}

TEST_F(MovieMusicActionsGameTest, AHintActionWithoutAnIdTakesDownTheModulesText) {
  BrimelModuleSingle* module = Single();
  module->ShowHint("&Hint_Steer&", 5.0f, 0, nullptr);
  Run({"HintOff"});
  EXPECT_EQ(module->GetHintText(), "");
  EXPECT_EQ(module->GetHintTimeLeft(), 0.0f);
}

}  // namespace
}  // namespace ai_test
