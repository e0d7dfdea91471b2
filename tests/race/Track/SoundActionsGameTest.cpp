// Sound actions from the bundled Oval's level file: where and what they
// play, how long the waiting form holds its chain, that every run's sound
// stops after its own time, and what the level preloads for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/SoundActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// Appended to the Oval's own level text. The volumes 5 and -1 lie on either side of the range, so
// both ends of the clamp show. This is a raw string, so Silent's doubled backslashes reach the
// level parser as they stand; the tests expect it to make single ones of them.
constexpr const char* kSounds = R"(
object("ModelObject", "Horn") {
  position([1000, 0, 1000])
}
object("act_PlaySound", "Loud") {
  ref("cPlace", "Horn")
  float("fPlaceVol", 5)
  text("sSoundFile", "a/b/c.wav")
}
object("act_PlaySound", "Silent") {
  ref("cPlace", "Horn")
  float("fPlaceVol", -1)
  text("sSoundFile", "a\\b\\c.wav")
}
object("act_PlaySound", "Siren") {
  ref("cPlace", "Horn")
  bool("bLooped", 1)
  float("fDuration", 2)
  text("sSoundFile", "siren.wav")
}
object("act_PlaySound", "Alarm") {
  bool("bLooped", 1)
  float("fDuration", 2)
  text("sSoundFile", "alarm.wav")
}
object("act_PlaySound", "Music") {
  bool("bLooped", 1)
  text("sSoundFile", "music.wav")
}
object("act_PlaySoundWait", "Speech") {
  float("fDelay", 1)
  text("sSoundFile", "Data/Sounds/c.wav")
}
object("TrackTestAction", "After")
object("Trigger", "Talk") {
  ref("aActions", "Speech")
  ref("aActions", "After")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class SoundActionsGameTest : public OvalRaceFixture {
 protected:
  // The extra level text has to be in place before a test calls BootOval. The log is shared by the
  // tests, so entries of an earlier one would end the waiting test's loop too soon.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kSounds});
    TrackLog().clear();
  }
  // Gives null when the object is of another type, so a wrong class shows up in the same way as a
  // missing one.
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Runs the action as a one-action list, as a trigger would.
  static void Run(const char* name) {
    ActionList list;
    list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
  // Handle 0 means that nothing was started, so it counts as silent without asking the engine.
  static bool Plays(int handle) { return handle > 0 && engine::Sound().IsKnown(handle); }
  // A handle without a start gives an empty name, so a sound that never began fails the comparison
  // instead of crashing the test.
  static std::string NameOf(int handle) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    return start ? start->name : "";
  }
};

// Only forward slashes count as folders: "a/b/c.wav" becomes "c.wav", while the name with
// backslashes stays whole. The volume is read back from the action's own field after the run: 5
// has become 2 and -1 has become 0.
TEST_F(SoundActionsGameTest, TheFileIsNamedWithoutItsFoldersAndThePlaceVolumeIsClampedWhereItIsKept) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  const struct Case {
    const char* action;
    const char* file;
    float volume;
  } cases[] = {{"Loud", "c.wav", 2.0f}, {"Silent", "a\\b\\c.wav", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    auto* sound = Find<act_PlaySound>(c.action);
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->sSoundFile.c_str(), c.file);
    Run(c.action);
    EXPECT_FLOAT_EQ(sound->fPlaceVol, c.volume);
    EXPECT_EQ(NameOf(sound->GetAttachedHandle()), c.file);
  }
}

TEST_F(SoundActionsGameTest, TheLevelsPreloadListNamesEachActionsFileAsItIsPlayed) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  // Emptied after the boot, so that the list asked for below meets an action without a file.
  Find<act_PlaySound>("Music")->sSoundFile = qrv::string("");
  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  const auto count = [&](const char* name) { return std::count(resources.begin(), resources.end(), name); };
  // Loud's "a/b/c.wav" and Speech's "Data/Sounds/c.wav" both shorten to "c.wav". The list keeps
  // duplicates, hence two entries.
  EXPECT_EQ(count("c.wav"), 2) << "the placed sound and the waiting form's speech";
  EXPECT_EQ(count("a\\b\\c.wav"), 1);
  EXPECT_EQ(count("siren.wav"), 1);
  EXPECT_EQ(count("a/b/c.wav"), 0);
  EXPECT_EQ(count(""), 0) << "an action without a file lists nothing";
}

TEST_F(SoundActionsGameTest, AfterTheAudioIsRebuiltThe2DSoundGoesOnFromWhereItWasAndThePlacedOneDoesNot) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  Run("Music");
  Run("Siren");
  auto* music = Find<act_PlaySound>("Music");
  auto* siren = Find<act_PlaySound>("Siren");
  const int before = music->Get2DHandle();
  ASSERT_TRUE(Plays(before));
  ASSERT_TRUE(Plays(siren->GetAttachedHandle()));
  // Shorter than Siren's stop time of 2 s, so it is the rebuild and not its own timer that
  // silences it below. It is also long enough to tell a resumed start from one at offset 0.
  Seconds(1.5);
  engine::ReinitializeAudio();
  EXPECT_FALSE(Plays(before));
  EXPECT_FALSE(Plays(siren->GetAttachedHandle()));
  const int after = music->Get2DHandle();
  ASSERT_TRUE(Plays(after));
  EXPECT_NE(after, before);
  const engine::sound::Start* start = engine::Sound().GetStart(after);
  EXPECT_EQ(start->name, "music.wav");
  EXPECT_FALSE(start->loop) << "started again as a plain wave";
  EXPECT_NEAR(start->startOffset, 1.5f, 0.05f);
  // A second rebuild with nothing noted does not start it twice.
  engine::Sound().Stop(after, 0.0f);
  // The action still holds the handle of the stopped sound. An unchanged handle therefore shows
  // that this rebuild started nothing new.
  engine::ReinitializeAudio();
  EXPECT_EQ(music->Get2DHandle(), after);
}

// The chain is held for the delay and then the wave: 1 s + 3 s = 4 s until the next action logs
// itself.
TEST_F(SoundActionsGameTest, TheWaitingFormHandsOverTheFilesLengthAfterItsDelay) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  RunThroughIntroFilm();
  // Has to be known before the trigger runs the chain, because the wait is made from this length.
  // Talk is disabled in the level text, so the clock starts with Enable and not with the boot.
  engine::Sound().SetSoundLength("c.wav", 3.0);
  Find<Trigger>("Talk")->Enable();
  double waited = 0.0;
  const double step = engine::FrameLoop().GetStep();
  bool played = false;
  // Ends with the first log entry; the 10 s limit keeps a chain that never goes on from hanging
  // the test.
  while (TrackLog().empty() && waited < 10.0) {
    Frames(1);
    waited += step;
    played = played || Find<act_PlaySound>("Speech")->Get2DHandle() != 0;
    // Stops checking a little before the full second, so that rounding to whole frames cannot fail
    // it.
    if (waited < 0.9) {
      EXPECT_EQ(Find<act_PlaySound>("Speech")->Get2DHandle(), 0) << "the delay comes first";
    }
  }
  EXPECT_TRUE(played);
  EXPECT_NEAR(waited, 4.0, 2 * step + 1e-6);
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"After by nobody"}));
}

// The stop time holds for a looped sound too. With fDuration 2 it is looked at after 1.9 s, still
// playing, and after 2.1 s, gone.
TEST_F(SoundActionsGameTest, APlacedSoundWithAStopTimeIsDetachedThen) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  auto* siren = Find<act_PlaySound>("Siren");
  Run("Siren");
  const int handle = siren->GetAttachedHandle();
  ASSERT_TRUE(Plays(handle));
  Seconds(1.9);
  EXPECT_TRUE(Plays(handle));
  Seconds(0.2);
  EXPECT_FALSE(Plays(handle)) << "detached after 2 s";
}

// Each run keeps its own sound: the first run's must not loop on once a
// second run took over the action's handle.
TEST_F(SoundActionsGameTest, EveryRunOfALoopedSoundStopsAfterItsOwnTime) {
  ASSERT_NE(BootOval(1, 1), nullptr);
  auto* alarm = Find<act_PlaySound>("Alarm");
  Run("Alarm");
  const int first = alarm->Get2DHandle();
  Seconds(1.0);
  Run("Alarm");
  const int second = alarm->Get2DHandle();
  ASSERT_NE(first, second);
  // The first run began at 0 s and the second at 1 s. At 2.1 s the first is past its end at 2 s
  // while the second has until 3 s; the next look is at 3.1 s.
  Seconds(1.1);
  EXPECT_FALSE(Plays(first));
  EXPECT_TRUE(Plays(second));
  Seconds(1.0);
  EXPECT_FALSE(Plays(second));

  Run("Music");
  const int music = Find<act_PlaySound>("Music")->Get2DHandle();
  Seconds(60.0);
  EXPECT_TRUE(Plays(music)) << "a looped sound without a stop time plays on";
}

}  // namespace
}  // namespace ai_test
