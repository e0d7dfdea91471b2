// Dialogs on the bundled Oval: the level file places speakers, lines,
// dialogs and the actions that start them; triggers set them off and the
// game's frames play them on the single-player module.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/editor_notices.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"
#include "scripting/LevelScript/Dialogs/DialogActions.h"
#include "scripting/LevelScript/Dialogs/DialogConversation.h"
#include "scripting/LevelScript/Dialogs/DialogLine.h"
#include "scripting/LevelScript/Dialogs/DuelActions.h"
#include "scripting/LevelScript/Dialogs/MissionActions.h"
#include "scripting/LevelScript/Dialogs/Navipoint.h"
#include "scripting/LevelScript/Movie.h"
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// An AI character as dialogs see it: it screams unless a dialog holds it.
class DialogTestAI : public AnimActor {
 public:
  static CRTTIGameScript<DialogTestAI> s_RTTI;
  static void RegisterFields() {
    RTTIFields<DialogTestAI> fields(s_RTTI);
    fields.Value<CRTTIFieldBool>(&DialogTestAI::bScreamEnabled, "bScreamEnabled", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNewAI() const override { return true; }
  bool bScreamEnabled = true;
};
CRTTIGameScript<DialogTestAI> DialogTestAI::s_RTTI("DialogTestAI", 0x2FD6A, &DialogTestAI::RegisterFields,
                                                   &AnimActor::s_RTTI);

// A duel script as a level designer writes one: names in any case, a call
// short of a parameter, a call the duel does not know.
constexpr const char* kHardDuelScript = R"(
sub main() {
  aiweapondrawtime(2.0, 1.5, 1.0, 0.5);
  DUELDURATION(40.0);
  AIKillFirstShoot(false);
  SomethingElse(9.0);
}
)";

// Stands in for the anihilator the duel creates by class name.
class TestAnihilator : public ControlObject, public IObjectsAnihilator {
 public:
  static CRTTIGameScript<TestAnihilator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void AddExclusion(IGSObject* object) override { excluded.push_back(object ? object->GetName() : ""); }
  void SetAnihilatedClasses(const char* list) override { classes = list ? list : ""; }
  void SetBox(const vec3& offset, const vec3& half) override { boxOffset = offset, halfExtents = half; }
  void AnihilateOnce() override {
    ++runs;
    centre = GetWorldPosition();
  }
  static inline std::vector<std::string> excluded;
  static inline std::string classes;
  static inline vec3 boxOffset{-1.0f, -1.0f, -1.0f};
  static inline vec3 halfExtents;
  static inline vec3 centre;
  static inline int runs = 0;
};
CRTTIGameScript<TestAnihilator> TestAnihilator::s_RTTI("TestAnihilator", 0x2FD6B, &NoRTTIFields,
                                                       &ControlObject::s_RTTI);

constexpr const char* kDialogObjects = R"(
object("AnimActor", "Sheriff")
object("AnimActor", "Deputy")
object("DialogTestAI", "Bandit")
object("dlg_Line", "Hello") {
  ref("cCharacter", "Sheriff")
  text("sTextID", "&Dlg_01_Sheriff&")
  float("fDuration", 2)
}
object("dlg_Line", "Answer") {
  ref("cCharacter", "Bandit")
  text("sTextID", "&Dlg_02_Bandit&")
  float("fDuration", 3)
}
object("dlg_Line", "Aside") {
  text("sTextID", "&Dlg_03&")
  float("fDuration", 4)
}
object("Dialog", "Talk") {
  ref("aLines", "Hello")
  ref("aLines", "Answer")
  ref("aLines", "Aside")
}
object("dlg_Line", "Later") {
  ref("cCharacter", "Deputy")
  text("sTextID", "&Dlg_04_Deputy&")
  float("fDuration", 1)
}
object("Dialog", "Reply") {
  ref("aLines", "Later")
}
object("act_DialogWait", "WaitTalk") {
  ref("cDialog", "Talk")
}
object("act_DialogWait", "WaitReply") {
  ref("cDialog", "Reply")
}
object("TrackTestAction", "AfterTalk")
object("TrackTestAction", "AfterReply")
object("Trigger", "RunTalk") {
  ref("aActions", "WaitTalk")
  ref("aActions", "AfterTalk")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "RunReply") {
  ref("aActions", "WaitReply")
  ref("aActions", "AfterReply")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("dlg_Line", "Shout") {
  ref("cCharacter", "Deputy")
  text("sTextID", "&Dlg_05_Deputy&")
  float("fDuration", 1)
}
object("Dialog", "Centred") {
  ref("aLines", "Shout")
  bool("bCenterSubtitles", 1)
}
object("act_StopDialog", "Hush") {
  ref("cDialog", "Reply")
}
object("Trigger", "RunHush") {
  ref("aActions", "Hush")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("dlg_Line", "Spoken") {
  text("sTextID", "&Intro_01&")
}
object("dlg_Line", "Streamed") {
  text("sTextID", "&Intro_02&")
}
object("dlg_Line", "Unheard") {
  text("sTextID", "&Intro_03&")
  float("fDuration", 4)
}
object("dlg_Line", "Short") {
  text("sTextID", "&Short&")
}
object("dlg_Line", "Long") {
  text("sTextID", "&Long&")
}
object("dlg_Line", "Fixed") {
  text("sTextID", "&Long&")
  float("fDuration", 4)
}
object("dlg_Line", "One") {
  float("fDuration", 0.5)
}
object("dlg_Line", "Two") {
  float("fDuration", 0.5)
}
object("dlg_Line", "Three") {
  float("fDuration", 0.5)
}
object("Dialog", "PickOne") {
  ref("aLines", "One")
}
object("Dialog", "PickTwo") {
  ref("aLines", "Two")
}
object("Dialog", "PickThree") {
  ref("aLines", "Three")
}
object("act_Dialog", "Pick") {
  ref("aRandomDialogs", "PickOne")
  ref("aRandomDialogs", "PickTwo")
  ref("aRandomDialogs", "PickThree")
}
object("AnimActor", "Host")
object("TrackTestAction", "Picked0")
object("TrackTestAction", "Picked1")
object("TrackTestAction", "Picked2")
object("TrackTestAction", "AfterChat")
object("dlg_Option", "Opt0") {
  text("sText", "&Yes&")
  ref("aOnSelectActions", "Picked0")
}
object("dlg_Option", "Opt1") {
  text("sText", "&No&")
  ref("aOnSelectActions", "Picked1")
}
object("dlg_Option", "Opt2") {
  text("sText", "&Later&")
  ref("aOnSelectActions", "Picked2")
}
object("dlg_Line", "Ask") {
  ref("cCharacter", "Host")
  text("sTextID", "&Conv_01_Host&")
  float("fDuration", 1)
}
object("DialogChoice", "ThreeWays") {
  ref("cCharacter", "Host")
  text("sTextID", "&Conv_02_Host&")
  ref("aOptions", "Opt0")
  ref("aOptions", "Opt1")
  ref("aOptions", "Opt2")
}
object("DialogChoice", "TwoWays") {
  ref("cCharacter", "Host")
  text("sTextID", "&Conv_03_Host&")
  ref("aOptions", "Opt0")
  ref("aOptions", "Opt1")
}
object("DialogChoice", "Unspoken") {
  text("sTextID", "&Conv_04&")
  ref("aOptions", "Opt0")
}
object("DialogConversation", "Chat") {
  ref("aLines", "Ask")
  ref("aLines", "ThreeWays")
}
object("DialogConversation", "Duo") {
  ref("aLines", "TwoWays")
}
object("DialogConversation", "Nobody") {
  ref("aLines", "Unspoken")
}
object("Dialog", "Plain") {
  ref("aLines", "TwoWays")
}
object("act_DialogWait", "WaitChat") {
  ref("cDialog", "Chat")
}
object("Trigger", "RunChat") {
  ref("aActions", "WaitChat")
  ref("aActions", "AfterChat")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("TrackTestAction", "SaidYes")
object("TrackTestAction", "SaidNo")
object("TrackTestAction", "SaidNoToo")
object("InstantYesNoDialog", "Question") {
  text("m_DialogTitle", "&Ask_Title&")
  ref("m_ActionsOnYes", "SaidYes")
  ref("m_ActionsOnNo", "SaidNo")
  ref("m_ActionsOnNo", "")
  ref("m_ActionsOnNo", "SaidNoToo")
}
object("act_InstantActions", "AskIt") {
  ref("aInstantActions", "Question")
}
object("Trigger", "RunQuestion") {
  ref("aActions", "AskIt")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
!movie(s, f)
movie("Film07", 4)
object("MovieKelvo", "Intro") {
  int("nMovie", 7)
}
object("TrackTestAction", "AfterMovie")
object("TrackTestAction", "AfterNoMovie")
object("TrackTestAction", "AfterSkipped")
object("TrackTestAction", "AfterHint")
object("TrackTestAction", "AfterNoHint")
object("act_MovieEnd", "WatchIntro") {
  ref("cMovie", "Intro")
}
object("act_MovieEnd", "WatchNothing")
object("cnd_FALSE", "Never")
object("act_MovieEnd", "WatchNot") {
  ref("cMovie", "Intro")
  ref("cCondition", "Never")
}
object("act_HintWait", "HintNothing")
object("act_HintWait", "HintUnshown") {
  text("sHintId", "&Hint_Steer&")
}
object("Trigger", "RunMovies") {
  ref("aActions", "WatchNothing")
  ref("aActions", "AfterNoMovie")
  ref("aActions", "WatchNot")
  ref("aActions", "AfterSkipped")
  ref("aActions", "WatchIntro")
  ref("aActions", "AfterMovie")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "RunHints") {
  ref("aActions", "HintNothing")
  ref("aActions", "AfterNoHint")
  ref("aActions", "HintUnshown")
  ref("aActions", "AfterHint")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_MissionEnd", "Continued") {
  bool("bToBeContinue", 1)
}
object("act_MissionEnd", "Quiet") {
  bool("bShowComment", 0)
}
object("Trigger", "EndContinued") {
  ref("aActions", "Continued")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "EndQuiet") {
  ref("aActions", "Quiet")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Navipoint", "RouteA") {
  position([1000, 0, 1000])
}
object("Navipoint", "RouteEnd") {
  position([2000, 0, 1000])
  bool("bIsLast", 1)
  ref("aNeighbours", "RouteA")
}
object("AnimActor", "Gunman")
object("ControlObject", "PlayerSpot") {
  position([1000, 0, 500])
}
object("ControlObject", "GunmanSpot") {
  position([1100, 0, 500])
}
object("ModelObject", "Keep")
object("act_Duel", "HardDuel") {
  text("m_ParamsScriptName", "Hard.scr")
  ref("acEnemy", "Gunman")
  ref("acEnemyWaypoint", "GunmanSpot")
  ref("cPlayerWaypoint", "PlayerSpot")
  ref("m_Exclude", "Keep")
}
object("act_Duel", "LonelyDuel") {
  text("m_ParamsScriptName", "Missing.scr")
  ref("acEnemyWaypoint", "GunmanSpot")
  ref("cPlayerWaypoint", "PlayerSpot")
}
object("Trigger", "RunDuels") {
  ref("aActions", "LonelyDuel")
  ref("aActions", "HardDuel")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class DialogsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    Dialog::s_PlayingDialog = nullptr;
    names.names["Replay"] = &track_test::TrackTestReplay::s_RTTI;
    names.names["ObjectsAnihilator"] = &TestAnihilator::s_RTTI;
    TestAnihilator::runs = 0;
    TestAnihilator::excluded.clear();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kDialogObjects});
    ownDataFiles.push_back({"Hard.scr", kHardDuelScript});
    ownDataFiles.push_back({"Data/Sounds/Intro_01.wav", "RIFF"});
    ownDataFiles.push_back({"Data/Sounds/Intro_01.ogg", "OggS"});
    ownDataFiles.push_back({"Data/Sounds/Intro_02.ogg", "OggS"});
    ownDataFiles.push_back({"Data/Sounds/Dlg_01_Sheriff.wav", "RIFF"});
    // The game's texts: the lines measure theirs as the level creates them.
    ownDataFiles.push_back({"Data/texts.scr", "!text(s, s)\ntext(\"Sheriff_Name\", \"Sheriff\")\n"
                                              "text(\"Short\", \"Ten chars!\")\ntext(\"Long\", \"" +
                                                  std::string(400, 'x') + "\")\n"});
    TrackLog().clear();
  }
  void Boot() {
    engine::Sound().SetSoundLength("Intro_01.wav", 3.0);
    engine::Sound().SetSoundLength("Intro_02.ogg", 5.0);
    engine::Sound().SetSoundLength("Dlg_01_Sheriff.wav", 2.0);
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static void Run(const char* name) {
    ActionList list;
    list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
  static double Now() { return engine::Tools().GetTime(); }
  // Steps frames until `done` holds or `seconds` pass; the game time it took.
  template <typename Done>
  double RunUntil(Done done, double seconds) {
    const double from = Now();
    while (!done() && Now() - from < seconds) Frames(1);
    return Now() - from;
  }
  static double Step() { return engine::FrameLoop().GetStep(); }
};

TEST_F(DialogsGameTest, ALineFindsItsSpeechByItsKeyOrEstimatesItsLengthFromItsText) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  const struct Case {
    const char* line;
    const char* speech;
    float duration;
  } cases[] = {
      {"Spoken", "Intro_01.wav", 3.0f},  // the wave wins over the ogg
      {"Streamed", "Intro_02.ogg", 5.0f},
      {"Unheard", "", 4.0f},  // no file: the set duration stays
      {"Short", "", 1.0f},    // 10 characters: 0.6 s, raised to the shortest
      {"Long", "", 15.0f},    // 400 characters: 24 s, cut to the longest
      {"Fixed", "", 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto* line = Find<DialogLine>(c.line);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->GetSpeechFile().c_str(), c.speech);
    EXPECT_EQ(line->HasSpeech(), *c.speech != '\0');
    EXPECT_FLOAT_EQ(line->GetDuration(), c.duration);
  }
}

TEST_F(DialogsGameTest, ASpeakerlessLineWithSpeechPlaysIt2DAndStopsIt) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* line = Find<DialogLine>("Spoken");
  EXPECT_FLOAT_EQ(line->Play(1500.0f, 0.75f), 3.0f);
  const int handle = line->GetSoundHandle();
  ASSERT_GT(handle, 0);
  const engine::sound::Start* start = engine::Sound().GetStart(handle);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->name, "Intro_01.wav");
  EXPECT_TRUE(engine::Sound().IsPlaying(handle));
  line->Stop();
  EXPECT_FALSE(engine::Sound().IsPlaying(handle));
  EXPECT_EQ(line->GetSoundHandle(), 0);
}

// The audio device rebuilt under a line that is being heard starts it over;
// the level prepares every line's speech with it.
TEST_F(DialogsGameTest, ALineHeardThroughAnAudioRestartStartsOverAndItsSpeechIsPrecached) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* line = Find<DialogLine>("Spoken");
  line->Play(1500.0f, 0.75f);
  Frames(3);
  const int before = line->GetSoundHandle();
  engine::ReinitializeAudio();
  const int after = line->GetSoundHandle();
  ASSERT_GT(after, 0);
  EXPECT_NE(after, before) << "a new start of the line";
  ASSERT_NE(engine::Sound().GetStart(after), nullptr);
  EXPECT_EQ(engine::Sound().GetStart(after)->name, "Intro_01.wav");
  line->Stop();
  engine::ReinitializeAudio();
  EXPECT_EQ(line->GetSoundHandle(), 0) << "a stopped line stays silent";

  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), "Intro_01.wav;type=speech"), resources.end());
  EXPECT_NE(std::find(resources.begin(), resources.end(), "Dlg_01_Sheriff.wav;type=speech"), resources.end());
}

TEST_F(DialogsGameTest, TheSubtitleNamesTheSpeakerWhoseNameTranslates) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  const struct Case {
    const char* textID;
    const char* subtitle;
  } cases[] = {
      {"&Dlg_03_Sheriff&", "&Sheriff_Name&: &Dlg_03_Sheriff&"},
      {"&Dlg_03_Nobody&", "&Dlg_03_Nobody&"},  // no translation of the name key
      {"&Intro&", "&Intro&"},                  // no underscore
      {"&Sheriff_Name&: &Dlg_03_Sheriff&", "&Sheriff_Name&: &Dlg_03_Sheriff&"},
      {"&Dlg_", "&Dlg_"},  // ends at the underscore: nothing past the end is read
      {"_", "_"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textID);
    EXPECT_EQ(FormatDialogSubtitle(c.textID), c.subtitle);
  }
}

// Lines of 2, 3 and 4 s with the default pause of 0.5 s: they start at 0,
// 2.5 and 6 s; the dialog ends, and stops being the playing one, at 10.5 s.
TEST_F(DialogsGameTest, ADialogPlaysItsLinesOnTheClockAndItsWaitingChainGoesOnAtItsEnd) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* talk = Find<Dialog>("Talk");
  auto* sheriff = Find<AnimActor>("Sheriff");
  auto* bandit = Find<DialogTestAI>("Bandit");
  ASSERT_NE(talk, nullptr);
  auto& sheriffModel = *static_cast<IModelObject*>(sheriff);
  EXPECT_TRUE(sheriffModel.HasSpeechData("Dlg_01_Sheriff.wav")) << "the module prepared the dialog's speech";
  Find<Trigger>("RunTalk")->Enable();
  RunUntil([&] { return talk->GetCurrentLine() == 0; }, 5.0);
  const double started = Now();
  EXPECT_EQ(Dialog::s_PlayingDialog, talk);
  EXPECT_FLOAT_EQ(talk->GetTotalDuration(), 10.5f);
  EXPECT_STREQ(sheriff->m_SubtitleText.c_str(), "&Sheriff_Name&: &Dlg_01_Sheriff&");
  EXPECT_TRUE(sheriff->IsSubtitleShown());
  EXPECT_FALSE(bandit->bScreamEnabled) << "held while the dialog runs";
  EXPECT_TRUE(talk->IsLineVisible());
  EXPECT_TRUE(sheriffModel.IsSpeaking()) << "the line speaks through the speaker's model";
  EXPECT_EQ(sheriffModel.GetLastSpeech().speechFile, "Dlg_01_Sheriff.wav");
  EXPECT_EQ(sheriffModel.GetLastSpeech().boneName, "bip01 head");
  EXPECT_FLOAT_EQ(sheriffModel.GetLastSpeech().fadeStartDistance, 1500.0f);

  std::vector<double> starts{0.0};
  double finished = -1.0;
  int last = 0;
  RunUntil(
      [&] {
        const int now = talk->GetCurrentLine();
        if (now != last && now >= 0) starts.push_back(Now() - started);
        if (now == -1 && finished < 0) finished = Now() - started;
        last = now;
        return !TrackLog().empty();
      },
      15.0);
  const double slack = Step() + 1e-4;
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[1], 2.5, slack);
  EXPECT_NEAR(starts[2], 6.0, slack);
  EXPECT_NEAR(finished, 10.5, slack);
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"AfterTalk by nobody"}));
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr) << "released with the end of its total";
  EXPECT_TRUE(bandit->bScreamEnabled) << "given back at the end";
  EXPECT_FALSE(sheriff->IsSubtitleShown());
}

TEST_F(DialogsGameTest, ADialogThatCentresItsSubtitlesShowsItsSpeakersLinesMidScreenAndOthersDoNot) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  auto* deputy = Find<AnimActor>("Deputy");
  for (const char* name : {"Centred", "Reply", "Centred"}) {
    SCOPED_TRACE(name);
    auto* dialog = Find<Dialog>(name);
    ASSERT_NE(dialog, nullptr);
    dialog->Play(nullptr);
    RunUntil([&] { return dialog->GetCurrentLine() == 0; }, 2.0);
    ASSERT_TRUE(deputy->IsSubtitleShown());
    EXPECT_EQ(module->AreSubtitlesCentred(), dialog->bCenterSubtitles);
    EXPECT_EQ(deputy->m_bSubtitleCentred, dialog->bCenterSubtitles);
    RunUntil([&] { return Dialog::s_PlayingDialog == nullptr; }, 5.0);
  }
}

TEST_F(DialogsGameTest, ASecondQueuingDialogWaitsForTheFirstsTotalAndEachChainGoesOnAtItsOwnEnd) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* talk = Find<Dialog>("Talk");
  auto* reply = Find<Dialog>("Reply");
  Find<Trigger>("RunTalk")->Enable();
  Find<Trigger>("RunReply")->Enable();
  RunUntil([&] { return talk->GetCurrentLine() == 0; }, 5.0);
  const double started = Now();
  EXPECT_EQ(reply->GetCurrentLine(), -1) << "it waits";
  std::map<std::string, double> ends;
  double replyStarted = -1.0;
  RunUntil(
      [&] {
        if (replyStarted < 0 && reply->GetCurrentLine() == 0) replyStarted = Now() - started;
        for (const std::string& entry : TrackLog()) {
          if (!ends.count(entry)) ends[entry] = Now() - started;
        }
        return ends.size() == 2;
      },
      20.0);
  const double slack = 2 * Step() + 1e-4;
  EXPECT_NEAR(replyStarted, 10.5, slack);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends["AfterTalk by nobody"], 10.5, slack);
  EXPECT_NEAR(ends["AfterReply by nobody"], 10.5 + 1.5, slack);
}

TEST_F(DialogsGameTest, KillingTheSpeakerStopsTheDialogAndItsWaitingChainGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* reply = Find<Dialog>("Reply");
  auto* deputy = Find<AnimActor>("Deputy");
  Find<Trigger>("RunReply")->Enable();
  RunUntil([&] { return reply->GetCurrentLine() == 0; }, 5.0);
  ASSERT_EQ(Dialog::s_PlayingDialog, reply);
  ASSERT_TRUE(deputy->IsSubtitleShown());
  Frames(2);
  ASSERT_TRUE(TrackLog().empty());
  deputy->Die();
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"AfterReply by nobody"})) << "at once";
  EXPECT_EQ(reply->GetCurrentLine(), -1);
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr);
  EXPECT_FALSE(deputy->IsSubtitleShown());
  Seconds(3.0);
  EXPECT_EQ(TrackLog().size(), 1u) << "the dialog's own timers went with the stop";
}

// As the level script has it: stopping a dialog that is not playing still
// lets go of the one that is.
TEST_F(DialogsGameTest, StoppingADialogThatIsNotPlayingReleasesThePlayingOne) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* talk = Find<Dialog>("Talk");
  Find<Trigger>("RunTalk")->Enable();
  RunUntil([&] { return talk->GetCurrentLine() == 0; }, 5.0);
  ASSERT_EQ(Dialog::s_PlayingDialog, talk);
  Find<Trigger>("RunHush")->Enable();
  RunUntil([&] { return Dialog::s_PlayingDialog == nullptr; }, 2.0);
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr);
  EXPECT_GE(talk->GetCurrentLine(), 0) << "the dialog itself plays on";
}

TEST_F(DialogsGameTest, RandomDialogsPlayOnceEachPerRoundAndNeverTwiceInARowAcrossARefill) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  std::vector<Dialog*> played;
  for (int i = 0; i < 9; ++i) {
    Run("Pick");
    played.push_back(Dialog::s_PlayingDialog);
    Seconds(1.5);  // one line of 0.5 s and its pause
  }
  for (int round = 0; round < 3; ++round) {
    std::vector<Dialog*> cycle(played.begin() + 3 * round, played.begin() + 3 * round + 3);
    for (const char* name : {"PickOne", "PickTwo", "PickThree"}) {
      EXPECT_EQ(std::count(cycle.begin(), cycle.end(), Find<Dialog>(name)), 1) << name << " in round " << round;
    }
  }
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

// Key code 3 picks the second option: the conversation stops, the speaker's
// text goes, the option's actions run and the waiting chain goes on.
TEST_F(DialogsGameTest, AKeyPicksAnOptionOfTheSpokenChoiceAndEndsTheConversation) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* chat = Find<DialogConversation>("Chat");
  auto* host = Find<AnimActor>("Host");
  Find<Trigger>("RunChat")->Enable();
  RunUntil([&] { return chat->GetCurrentLine() == 1; }, 5.0);
  ASSERT_EQ(chat->GetCurrentLine(), 1);
  EXPECT_EQ(DialogChoice::s_CurrentOptions.size(), 3u);
  EXPECT_STREQ(host->m_SubtitleText.c_str(), "&Conv_02_Host&") << "a conversation shows the bare key";
  engine::Devices().InjectKey(3, true);
  Frames(1);
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"AfterChat by nobody", "Picked1 by nobody"}));
  EXPECT_EQ(chat->GetCurrentLine(), -1);
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr);
  EXPECT_FALSE(host->IsSubtitleShown());
  engine::Devices().InjectKey(3, false);
  engine::Devices().InjectKey(2, true);
  Frames(1);
  EXPECT_EQ(TrackLog().size(), 2u) << "the choice no longer listens";
}

TEST_F(DialogsGameTest, OnlyAChoiceSpokenByASpeakerInAConversationOffersItsOptions) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  const struct Case {
    const char* dialog;
    size_t options;
  } cases[] = {{"Duo", 2}, {"Plain", 0}, {"Nobody", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    DialogChoice::s_CurrentOptions.clear();
    auto* dialog = Find<Dialog>(c.dialog);
    dialog->Play(nullptr);
    EXPECT_EQ(dialog->GetCurrentLine(), 0);
    EXPECT_EQ(DialogChoice::s_CurrentOptions.size(), c.options);
    // Pad A is the fourth option: a two-option choice has none.
    engine::Devices().InjectJoyButton(0, 3840, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, 3840, false);
    EXPECT_EQ(dialog->GetCurrentLine(), 0);
    EXPECT_TRUE(TrackLog().empty());
    dialog->Stop();
  }
  EXPECT_FLOAT_EQ(Find<Dialog>("Plain")->GetTotalDuration(), 1000.5f) << "a silent choice waits 1000 s";
}

TEST_F(DialogsGameTest, ABitmapConversationOnlyListensToThePad) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* duo = Find<DialogConversation>("Duo");
  auto* host = Find<AnimActor>("Host");
  const struct Case {
    const char* bitmap;
    bool speaks;
  } cases[] = {{"abc", true}, {"abcd", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitmap);
    TrackLog().clear();
    duo->m_DialogBitmap = c.bitmap;
    duo->Play(nullptr);
    EXPECT_EQ(host->IsSubtitleShown(), c.speaks);
    engine::Devices().InjectJoyButton(0, 3842, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, 3842, false);
    // Spoken, X picks the first option of the choice; as a bitmap, X also
    // runs the first line's first option.
    EXPECT_EQ(TrackLog(), (std::vector<std::string>{"Picked0 by nobody"}));
    duo->m_DialogBitmap = "";
    duo->Stop();
    Frames(1);
  }
}

TEST_F(DialogsGameTest, AYesNoQuestionOpensTheModulesDialogAndNoRunsOnlyItsList) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  ASSERT_NE(module, nullptr);
  Find<Trigger>("RunQuestion")->Enable();
  RunUntil([&] { return module->IsYesNoDialogOpen(); }, 2.0);
  ASSERT_TRUE(module->IsYesNoDialogOpen());
  auto* view = dynamic_cast<IInstantYesNoDialog*>(module->GetYesNoDialog());
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->GetTitleKey().c_str(), "&Ask_Title&");
  EXPECT_STREQ(view->GetYesText().c_str(), "&MenuYes&");
  EXPECT_STREQ(view->GetNoText().c_str(), "&MenuNo&");
  EXPECT_TRUE(view->IsYesFocused());
  EXPECT_EQ(view->GetLayoutKind(), static_cast<int>(EInstantYesNoDialog::Normal));
  EXPECT_TRUE(TrackLog().empty()) << "nothing runs before the answer";
  module->OnNoFromYesNoDialog();
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"SaidNo by nobody", "SaidNoToo by nobody"}));
  EXPECT_FALSE(module->IsYesNoDialogOpen());
  EXPECT_EQ(module->GetYesNoDialog(), nullptr);
}

// A mission to be continued ends as a success; the playing dialog stops and
// the end screen follows after the fade time with the default comment.
TEST_F(DialogsGameTest, AMissionToBeContinuedEndsAsASuccessWithTheDefaultComment) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  auto* talk = Find<Dialog>("Talk");
  talk->Play(nullptr);
  ASSERT_EQ(Dialog::s_PlayingDialog, talk);
  Find<Trigger>("EndContinued")->Enable();
  RunUntil([&] { return module->IsMissionOver(); }, 2.0);
  ASSERT_TRUE(module->IsMissionOver());
  auto* end = Find<act_MissionEnd>("Continued");
  EXPECT_TRUE(end->bSuccess);
  EXPECT_FALSE(end->bToBeContinue);
  EXPECT_STREQ(end->sComment.c_str(), "&MissionEnd_SuccessComment&");
  EXPECT_EQ(module->GetMissionEndText(), "&MissionEnd_SuccessComment&");
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr) << "the mission end stops the dialog";
  EXPECT_EQ(talk->GetCurrentLine(), -1);
  talk->Play(nullptr);
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr) << "no dialog starts once the mission is over";
  const auto endScreenShown = [] {
    for (const std::string& entry : kelvo_test::SingleTestLog()) {
      if (entry.rfind("menu: mission end ", 0) == 0 &&
          entry.find("&MissionEnd_SuccessTitle&\n&MissionEnd_SuccessComment&") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  Seconds(1.8);
  EXPECT_FALSE(endScreenShown());
  Seconds(0.3);
  EXPECT_TRUE(endScreenShown()) << "after the fade time";
}

TEST_F(DialogsGameTest, AMissionEndWithoutItsCommentShownStillStoresTheDefaultKey) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  Find<Trigger>("EndQuiet")->Enable();
  RunUntil([&] { return module->IsMissionOver(); }, 2.0);
  ASSERT_TRUE(module->IsMissionOver());
  auto* end = Find<act_MissionEnd>("Quiet");
  EXPECT_FALSE(end->bSuccess);
  EXPECT_STREQ(end->sComment.c_str(), "&MissionEnd_FailureComment&");
  EXPECT_EQ(module->GetMissionEndText(), "");
}

// Nothing to wait for goes on at once: no movie, a failed condition, no
// hint id, a hint nobody can show. The movie itself holds its chain to its end.
TEST_F(DialogsGameTest, WaitingMovieAndHintActionsHoldTheirChainOnlyWhileThereIsSomethingToWaitFor) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  RunThroughIntroFilm();
  auto* intro = Find<Movie>("Intro");
  ASSERT_NE(intro, nullptr);
  Find<Trigger>("RunMovies")->Enable();
  Find<Trigger>("RunHints")->Enable();
  RunUntil([&] { return intro->IsPlaying(); }, 2.0);
  ASSERT_TRUE(intro->IsPlaying());
  const double started = Now();
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"AfterNoMovie by nobody", "AfterSkipped by nobody"}));
  RunUntil([&] { return TrackLog().size() == 5; }, 1.0);
  EXPECT_EQ(std::count(TrackLog().begin(), TrackLog().end(), "AfterNoHint by nobody"), 1);
  EXPECT_EQ(std::count(TrackLog().begin(), TrackLog().end(), "AfterHint by nobody"), 1);
  EXPECT_EQ(std::count(TrackLog().begin(), TrackLog().end(), "AfterMovie by nobody"), 0);
  RunUntil([&] { return !intro->IsPlaying(); }, 10.0);
  Frames(1);
  EXPECT_NEAR(Now() - started, 4.0, 2 * Step() + 1e-4);
  EXPECT_EQ(std::count(TrackLog().begin(), TrackLog().end(), "AfterMovie by nobody"), 1);
}

TEST_F(DialogsGameTest, NavipointsTakeNoPartInARunningLevelsFrames) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* a = Find<Navipoint>("RouteA");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->IsActiveOnModule());
  EXPECT_EQ(Find<Navipoint>("RouteEnd")->aNeighbours.size(), 1u);
}

TEST_F(DialogsGameTest, TheEditorLinksAddedNavipointsBothWaysAndCopiesFollowTheirSource) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  IGame::SetGameInEditor(true);
  auto* a = Find<Navipoint>("RouteA");
  auto* b = dynamic_cast<Navipoint*>(engine::EditorAddObject(a, &Navipoint::s_RTTI, "RouteB", false));
  ASSERT_NE(b, nullptr);
  a->OnEditorObjectAdd(b, false);  // added again: still listed once
  EXPECT_EQ(a->aNeighbours.size(), 1u);
  EXPECT_EQ(a->aNeighbours[0], b);
  ASSERT_EQ(b->aNeighbours.size(), 1u);
  EXPECT_EQ(b->aNeighbours[0], a);
  EXPECT_TRUE(a->IsEditorAttributeMarkedToSave("aNeighbours"));
  EXPECT_TRUE(b->IsEditorAttributeMarkedToSave("aNeighbours"));
  auto* placed = dynamic_cast<Navipoint*>(engine::EditorAddObject(a, &Navipoint::s_RTTI, "Placed", true));
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->aNeighbours.empty()) << "the editor's own placement mode links nothing";

  auto* end = Find<Navipoint>("RouteEnd");
  auto* copy = dynamic_cast<Navipoint*>(engine::EditorCloneObject(end, false, "RouteEnd2"));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->aNeighbours.size(), 1u) << "the source's links are not copied";
  EXPECT_EQ(copy->aNeighbours[0], end);
  EXPECT_FALSE(copy->bIsLast);
  EXPECT_FALSE(copy->bIsFirst);
  EXPECT_TRUE(end->bIsLast);
  EXPECT_EQ(end->aNeighbours.size(), 1u) << "the source keeps its own";
  auto* kept = dynamic_cast<Navipoint*>(engine::EditorCloneObject(end, true, "RouteEnd3"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->aNeighbours.size(), 2u) << "a clone keeping links adds its source";
  IGame::SetGameInEditor(false);
}

// A save in the middle of a dialog, loaded into a fresh level: the dialog
// plays on from its line, its chain goes on at its end, and a speaker-less
// line's own sound starts again where it was.
TEST_F(DialogsGameTest, ASaveMidDialogGoesOnInAFreshLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto* talk = Find<Dialog>("Talk");
  Find<Trigger>("RunTalk")->Enable();
  RunUntil([&] { return talk->GetCurrentLine() == 0; }, 5.0);
  const double started = Now();
  Seconds(2.0);
  Find<DialogLine>("Spoken")->Play(1500.0f, 0.5f);
  Seconds(1.0);
  ASSERT_EQ(talk->GetCurrentLine(), 1);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  const int firstId = Module()->GetID();
  engine::UnloadLevel(Module());
  EXPECT_EQ(Dialog::s_PlayingDialog, nullptr) << "the level took its dialogs with it";
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<Dialog*>(fresh->GetObjectByName("Talk"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Dialog::s_PlayingDialog, loaded);
  EXPECT_EQ(loaded->GetCurrentLine(), 1);
  EXPECT_EQ(loaded->GetListener(), fresh->GetObjectByName("WaitTalk"));

  auto* spoken = dynamic_cast<DialogLine*>(fresh->GetObjectByName("Spoken"));
  ASSERT_NE(spoken, nullptr);
  const engine::sound::Start* resumed = engine::Sound().GetStart(spoken->GetSoundHandle());
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(resumed->name, "Intro_01.wav");
  EXPECT_NEAR(resumed->startOffset, 1.0, 2 * Step());

  TrackLog().clear();
  double ended = -1.0;
  while (Now() - started < 15.0 && ended < 0) {
    engine::FrameLoop().RunFrames(1, booted);
    if (!TrackLog().empty()) ended = Now() - started;
  }
  EXPECT_NEAR(ended, 10.5, 2 * Step() + 1e-4);
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"AfterTalk by nobody"}));
  engine::UnloadLevel(fresh);
}

// More random dialogs than a shuffle holds is a level-data error: it is
// logged once and every draw picks among all of them.
TEST_F(DialogsGameTest, MoreRandomDialogsThanAShuffleHoldsAreDrawnAmongAll) {
  std::string objects;
  std::string refs;
  for (int i = 0; i < 127; ++i) {
    objects += "object(\"Dialog\", \"Many" + std::to_string(i) + "\")\n";
    refs += "  ref(\"aRandomDialogs\", \"Many" + std::to_string(i) + "\")\n";
  }
  ownDataFiles[0].second += objects + "object(\"act_Dialog\", \"PickMany\") {\n" + refs + "}\n";
  fs::crashlog::Capture log;
  ASSERT_NO_FATAL_FAILURE(Boot());
  size_t logged = 0;
  for (const std::string& line : log.lines()) logged += line.find("[act_Dialog::OnCreate]") != std::string::npos;
  EXPECT_EQ(logged, 1u);
  auto* pick = Find<act_Dialog>("PickMany");
  std::set<Dialog*> drawn;
  for (int i = 0; i < 200; ++i) {
    Dialog* dialog = pick->ChooseDialog();
    ASSERT_NE(dialog, nullptr);
    drawn.insert(dialog);
  }
  EXPECT_GT(drawn.size(), 50u) << "spread over the list, not stuck on a few";
}

// Lines spoken in a cut-scene stop with it; while it is being skipped they
// make no sound but keep their full duration, so the dialog keeps its timing.
TEST_F(DialogsGameTest, ASkippedCutSceneSilencesItsLinesWithoutShorteningThem) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  module->BeginSkippableMovie(Find<Movie>("Intro"));
  auto* spoken = Find<DialogLine>("Spoken");
  EXPECT_FLOAT_EQ(spoken->Play(1500.0f, 1.0f), 3.0f);
  const int handle = spoken->GetSoundHandle();
  ASSERT_GT(handle, 0);
  module->RequestMovieSkip();
  ASSERT_TRUE(module->IsMovieSkipRequested());
  auto* hello = Find<DialogLine>("Hello");
  auto& sheriff = *static_cast<IModelObject*>(Find<AnimActor>("Sheriff"));
  EXPECT_FLOAT_EQ(hello->Play(1500.0f, 1.0f), 2.0f);
  EXPECT_FALSE(sheriff.IsSpeaking());
  EXPECT_EQ(sheriff.GetSpeechCount(), 0);
  EXPECT_TRUE(engine::Sound().IsPlaying(handle));
  module->EndSkippableMovie();  // as the cut-scene's end reaches the module
  EXPECT_FALSE(engine::Sound().IsPlaying(handle)) << "the skip stopped the line spoken in the cut-scene";
}

class DuelsGameTest : public DialogsGameTest {};

TEST_F(DuelsGameTest, TheDuelReadsItsDifficultyFromItsScriptAndKeepsTheDefaultsWithoutOne) {
  fs::crashlog::Capture log;
  ASSERT_NO_FATAL_FAILURE(Boot());
  std::vector<std::string> parserLines;
  for (const std::string& line : log.lines())
    if (line.find("[ERROR PARSER") != std::string::npos) parserLines.push_back(line);
  EXPECT_EQ(parserLines, (std::vector<std::string>{"[ERROR PARSER] parser::param_iterator::get_float invalid param",
                                                   "[ERROR PARSER 'Missing.scr'] cannot open file"}));
  const SDuelParams& hard = Find<act_Duel>("HardDuel")->GetParams();
  EXPECT_FALSE(hard.aiKillFirstShot);
  EXPECT_EQ(std::vector<float>(hard.aiWeaponDrawTime, hard.aiWeaponDrawTime + 4),
            (std::vector<float>{2.0f, 1.5f, 1.0f, 0.5f}));
  EXPECT_FLOAT_EQ(hard.duelDuration[0], 40.0f);
  EXPECT_FLOAT_EQ(hard.duelDuration[1], 0.0f) << "a missing parameter reads as 0";
  EXPECT_FLOAT_EQ(hard.aiWalkSpeedMultiplier, 0.99f);
  const SDuelParams& lonely = Find<act_Duel>("LonelyDuel")->GetParams();
  EXPECT_TRUE(lonely.aiKillFirstShot);
  EXPECT_EQ(std::vector<float>(lonely.aiWeaponDrawTime, lonely.aiWeaponDrawTime + 4),
            (std::vector<float>{1.2f, 1.0f, 0.8f, 0.6f}));
  EXPECT_FLOAT_EQ(lonely.duelDuration[0], 20.0f);
  EXPECT_FLOAT_EQ(lonely.duelDuration[1], 30.0f);
}

// The duel without enemies does nothing, not even the clearing; the one with
// an enemy clears the box between the two waypoints 100 apart and starts.
TEST_F(DuelsGameTest, ADuelClearsTheBoxBetweenItsWaypointsAndStartsOnTheModuleOnlyWithEnemies) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  BrimelModuleSingle* module = Single();
  ASSERT_FALSE(module->IsDuelActive());
  Find<Trigger>("RunDuels")->Enable();
  RunUntil([&] { return module->IsDuelActive(); }, 2.0);
  EXPECT_TRUE(module->IsDuelActive());
  EXPECT_EQ(TestAnihilator::runs, 1) << "only the duel with an enemy cleared";
  EXPECT_EQ(TestAnihilator::halfExtents, vec3(50.0f, 0.0f, 0.0f));
  EXPECT_EQ(TestAnihilator::boxOffset, vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(TestAnihilator::centre, vec3(1050.0f, 0.0f, 500.0f));
  EXPECT_EQ(TestAnihilator::classes, "Horse");
  EXPECT_EQ(TestAnihilator::excluded, (std::vector<std::string>{"Keep"}));
  size_t left = 0;
  for (IGSObject* object : Module()->GetObjects()) left += dynamic_cast<TestAnihilator*>(object) ? 1 : 0;
  EXPECT_EQ(left, 0u) << "the anihilator is deleted after its one run";
}

}  // namespace
}  // namespace ai_test
