// Sound emitters placed in the bundled Oval of the booted race game: their
// volume and distances, the simple emitter's reach, fade and loop count, the
// random emitter's list, the event emitter's burst, and a save that keeps a
// disabled emitter disabled and silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/Sounds/SoundEmitter.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace kelvo_test {
namespace {

// Most entries differ from Default in one setting that is clamped, ignored or accepted. Loud is
// above full volume, FarFade fades beyond the normal reach, Backwards has its delays in the wrong
// order, and Birds has an empty name between two semicolons. Crash hangs on a condition that is
// meant to hold all the time, so what limits its burst is its own count.
constexpr const char* kEmitters = R"(
object("SoundEmitterSimple", "Default") {
  text("sSoundName", "Data/Sounds/Test/hum_loop.wav")
}
object("SoundEmitterSimple", "Loud") {
  text("sSoundName", "hum_loop.wav")
  float("fVolume", 1.5)
}
object("SoundEmitterSimple", "FarFade") {
  text("sSoundName", "hum_loop.wav")
  float("fFadeOutDistance", 5000)
}
object("SoundEmitterSimple", "NearFade") {
  text("sSoundName", "hum_loop.wav")
  float("fFadeOutDistance", 1000)
}
object("SoundEmitterSimple", "Backwards") {
  text("sSoundName", "hum_loop.wav")
  float("fRepeatDelayMin", 2)
  float("fRepeatDelayMax", 1)
}
object("SoundEmitterSimple", "Repeats") {
  text("sSoundName", "bell.wav")
  float("fRepeatDelayMin", 1)
  float("fRepeatDelayMax", 3)
}
object("SoundEmitterSimple", "Counted") {
  text("sSoundName", "bell.wav")
  int("nLoopCount", 3)
}
object("SoundEmitterSimple", "Forever") {
  text("sSoundName", "bell.wav")
  int("nLoopCount", 0)
}
object("SoundEmitterRandom", "Birds") {
  text("sSounds", "lark.wav;;crow.wav")
}
object("cnd_TRUE", "Always")
object("SoundEmitterEvent", "Crash") {
  text("sSounds", "glass.wav;shout.wav")
  int("nSoundsToPlay", 3)
  ref("cCondition", "Always")
}
)";

class SoundEmittersGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The Oval with the emitters, booted as the program boots it: the race's
  // camera is the listener.
  BrimelModule* Boot() {
    // The steps before BootWithLevel prepare the files that the boot reads, so they cannot move
    // below it. The list is assigned rather than added to, which leaves the extended Oval as its
    // only entry.
    UseTheProgramsGame();
    CopyBundledData();
    ownDataFiles = {{"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kEmitters}};
    WriteOwnDataFiles();
    BrimelModule* module = BootWithLevel("Oval");
    // Gives the bell emitters a known wave length: Counted's three loops then last 3 x 2 s = 6 s.
    engine::Sound().SetSoundLength("bell.wav", 2.0);
    // The camera takes its place in the first frames, and the emitters
    // their "Init".
    if (module) Seconds(1.0);
    // Null when the boot failed, so callers check it before they look up an emitter.
    return module;
  }
  // Also gives null without a module, so a failed boot is reported by the caller's check and not
  // by a crash here.
  template <typename T>
  static T* Named(const char* name) {
    return Module() ? dynamic_cast<T*>(Module()->GetObjectByName(name)) : nullptr;
  }
  // Hides the fixture's own Seconds and goes by the level's clock instead of a number of frames.
  // It steps whole frames and so may run past the mark by part of one.
  void Seconds(double seconds) {
    const double until = Module()->GetLevelTime() + seconds;
    while (Module()->GetLevelTime() < until) Frames(1);
  }
  // Puts the emitter that far east of the listener, which stays where the
  // race's camera looks from.
  static void PlaceAway(ControlObject* emitter, float distance) {
    emitter->SetWorldPosition(Module()->GetListenerPosition() + vec3(distance, 0.0f, 0.0f));
  }
  // Counts from the start of the log, so a test that wants only new starts has to compare with an
  // earlier count. The spaces around the name keep a longer file name that contains it from
  // matching.
  static size_t CountStarts(const std::string& file) {
    const std::vector<std::string>& log = engine::Sound().GetLog();
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind("Play3D ", 0) == 0 && line.find(" " + file + " ") != std::string::npos;
    }));
  }
};

TEST_F(SoundEmittersGameTest, VolumesAndDistancesTakeTheirClampsAndTheRepeatNeedsAnOrderedRange) {
  ASSERT_NE(Boot(), nullptr);
  struct Case {
    const char* name;
    float volume, maxDistance;
    bool customFade, repeat;
  };
  // The reach is 3200 unless the fade ends sooner: NearFade's 1000 replaces it and counts as a
  // custom fade, while FarFade's 5000 is ignored. Repeating needs a minimum below the maximum, so
  // 1 to 3 is taken and 2 to 1 is not.
  const Case cases[] = {{"Default", 1.0f, 3200.0f, false, false},  {"Loud", 1.0f, 3200.0f, false, false},
                        {"FarFade", 1.0f, 3200.0f, false, false},  {"NearFade", 1.0f, 1000.0f, true, false},
                        {"Backwards", 1.0f, 3200.0f, false, false}, {"Repeats", 1.0f, 3200.0f, false, true}};
  Seconds(0.1);
  for (const Case& c : cases) {
    auto* emitter = Named<SoundEmitterSimple>(c.name);
    ASSERT_NE(emitter, nullptr) << c.name;
    EXPECT_FLOAT_EQ(emitter->fVolume, c.volume) << c.name;
    EXPECT_FLOAT_EQ(emitter->GetMaxDistance(), c.maxDistance) << c.name;
    EXPECT_EQ(emitter->HasCustomFade(), c.customFade) << c.name;
    EXPECT_EQ(emitter->IsRepeatMode(), c.repeat) << c.name;
  }
  auto* emitter = Named<SoundEmitterSimple>("Default");
  EXPECT_EQ(emitter->sSoundName, qrv::string("hum_loop.wav")) << "the folder goes";
  // The designer's edits are clamped too; a silent emitter reaches nowhere.
  for (const auto& [typed, kept, reach] : {std::tuple{1.5f, 1.0f, 3200.0f}, std::tuple{-0.2f, 0.0f, 0.0f}}) {
    emitter->fVolume = typed;
    // Writing the field does not clamp it; this call does, and it also brings the reach up to
    // date. So 1.5 becomes 1 with a reach of 3200, and -0.2 becomes 0 with a reach of 0.
    emitter->OnUpdateEditorAttributes();
    EXPECT_FLOAT_EQ(emitter->fVolume, kept);
    EXPECT_FLOAT_EQ(emitter->GetMaxDistance(), reach);
  }
}

TEST_F(SoundEmittersGameTest, ASimpleEmitterPlaysWithinItsReachAndFadesOverItsOwnDistance) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_FALSE(Module()->GetListenerPosition() == vec3()) << "the race's camera is the listener";
  auto* hum = Named<SoundEmitterSimple>("Default");
  ASSERT_NE(hum, nullptr);
  PlaceAway(hum, 3900.0f);
  // The emitter looks for the listener from time to time and not in every frame, so each move in
  // or out of reach gets this long to be noticed.
  Seconds(2.5);
  EXPECT_EQ(hum->GetSoundHandle(), 0) << "3200 and the 600 a check allows: 3800";
  PlaceAway(hum, 3700.0f);
  Seconds(2.5);
  ASSERT_GT(hum->GetSoundHandle(), 0);
  EXPECT_TRUE(engine::Sound().IsPlaying(hum->GetSoundHandle()));
  EXPECT_TRUE(engine::Sound().GetStart(hum->GetSoundHandle())->loop);
  EXPECT_FLOAT_EQ(engine::Sound().GetMinDistance(hum->GetSoundHandle()), 200.0f);
  PlaceAway(hum, 4000.0f);
  // Kept before the wait, because the emitter sets its own handle back to 0 when it stops, and the
  // engine still has to be asked about the old one.
  const int stopped = hum->GetSoundHandle();
  Seconds(2.5);
  EXPECT_EQ(hum->GetSoundHandle(), 0);
  EXPECT_FALSE(engine::Sound().IsPlaying(stopped)) << "the listener went out of reach";

  auto* fade = Named<SoundEmitterSimple>("NearFade");
  PlaceAway(fade, 200.0f);
  Seconds(2.5);
  const int handle = fade->GetSoundHandle();
  ASSERT_GT(handle, 0);
  // Taken at 200, the distance where the fade begins, so the later volumes can be compared with
  // it.
  const float full = engine::Sound().GetVolume(handle);
  ASSERT_GT(full, 0.0f);
  // The fade is linear between 200 and 1000: (1000 - 600) / (1000 - 200) = 0.5. The volume follows
  // within a tenth of a second, without the long wait that starting and stopping need.
  PlaceAway(fade, 600.0f);
  Seconds(0.1);
  EXPECT_NEAR(engine::Sound().GetVolume(handle), 0.5f * full, 1e-4f) << "half way from 200 to 1000";
  PlaceAway(fade, 1000.0f);
  Seconds(0.1);
  EXPECT_NEAR(engine::Sound().GetVolume(handle), 0.0f, 1e-6f);
}

TEST_F(SoundEmittersGameTest, ALoopCountEndsTheSoundAfterItsLoopsAndZeroLoopsForever) {
  ASSERT_NE(Boot(), nullptr);
  auto* counted = Named<SoundEmitterSimple>("Counted");
  auto* forever = Named<SoundEmitterSimple>("Forever");
  ASSERT_TRUE(counted && forever);
  PlaceAway(counted, 100.0f);
  PlaceAway(forever, 100.0f);
  // Both may have been running since the boot. Turning them off and on makes the loops count from
  // here, and Enable starts the sound without a frame in between.
  counted->Disable();
  forever->Disable();
  counted->Enable();
  forever->Enable();
  ASSERT_GT(counted->GetSoundHandle(), 0) << "enabling looks at once";
  // Three loops of 2 s end at 6 s, so the looks at 5.9 s and 6.1 s lie on either side. When the
  // count runs out the emitter disables itself as well as dropping its handle.
  Seconds(5.9);
  EXPECT_TRUE(counted->IsEnabled());
  EXPECT_TRUE(engine::Sound().IsPlaying(counted->GetSoundHandle()));
  Seconds(0.2);
  EXPECT_FALSE(counted->IsEnabled()) << "three loops of a two-second wave";
  EXPECT_EQ(counted->GetSoundHandle(), 0);
  // Ten lengths of the wave, far past any small loop count that 0 could have been taken for.
  Seconds(20.0);
  EXPECT_TRUE(forever->IsEnabled());
  EXPECT_TRUE(engine::Sound().IsPlaying(forever->GetSoundHandle()));
}

TEST_F(SoundEmittersGameTest, TheRandomListDropsEmptyNamesAndAnEventBurstPlaysOnceWithoutRecovery) {
  ASSERT_NE(Boot(), nullptr);
  Seconds(0.1);
  auto* birds = Named<SoundEmitterRandom>("Birds");
  ASSERT_NE(birds, nullptr);
  const qrv::vector<qrv::string>& list = birds->GetSoundList();
  // "lark.wav;;crow.wav" splits into three pieces and the empty one is dropped. Unlike the simple
  // emitter, which strips the folder from its name, the list's names are given with "Data/Sounds/"
  // in front.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], qrv::string("Data/Sounds/lark.wav"));
  EXPECT_EQ(list[1], qrv::string("Data/Sounds/crow.wav"));

  auto* crash = Named<SoundEmitterEvent>("Crash");
  ASSERT_NE(crash, nullptr);
  Seconds(15.0);
  // Which of the two files is picked for each sound is left open, so only the sum of both is
  // compared with nSoundsToPlay.
  const size_t played = CountStarts("Data/Sounds/glass.wav") + CountStarts("Data/Sounds/shout.wav");
  EXPECT_EQ(played, 3u);
  EXPECT_EQ(crash->GetBurstCount(), 3);
  EXPECT_FALSE(crash->IsEnabled()) << "no recovery time: it stays off";
  // The condition still holds all this time, so the unchanged count shows that the emitter being
  // off is what keeps it quiet.
  Seconds(30.0);
  EXPECT_EQ(CountStarts("Data/Sounds/glass.wav") + CountStarts("Data/Sounds/shout.wav"), played);
  crash->Enable();
  Seconds(15.0);
  EXPECT_EQ(CountStarts("Data/Sounds/glass.wav") + CountStarts("Data/Sounds/shout.wav"), played + 3)
      << "a script's enable lets the condition set it off again";
}

TEST_F(SoundEmittersGameTest, ASaveKeepsAnEmitterAScriptDisabledDisabledAndSilentInTheLoadedLevel) {
  // The controller is a single shared object that outlives the test, so the manager set here is
  // taken out again at the end.
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  names.names.erase("KelvoMenu");
  ASSERT_NE(Boot(), nullptr);
  auto* hum = Named<SoundEmitterSimple>("Default");
  auto* forever = Named<SoundEmitterSimple>("Forever");
  ASSERT_TRUE(hum && forever);
  PlaceAway(hum, 100.0f);
  PlaceAway(forever, 100.0f);
  Seconds(2.5);
  ASSERT_GT(hum->GetSoundHandle(), 0);
  hum->Disable();
  EXPECT_EQ(hum->GetSoundHandle(), 0);

  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "emitters", nullptr, description, L"", nullptr),
            SgResult::kOk);
  // The running level goes before the load, and hum and forever go with it. They must not be used
  // after this, which is why the emitters are looked up again by name.
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("emitters", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  // Longer than the 2.5 s in which hum was heard before the save, so silence now is not just a
  // check that is still to come.
  Seconds(3.0);
  auto* loaded = Named<SoundEmitterSimple>("Default");
  auto* loadedForever = Named<SoundEmitterSimple>("Forever");
  ASSERT_TRUE(loaded && loadedForever);
  EXPECT_FALSE(loaded->IsEnabled());
  EXPECT_EQ(loaded->GetSoundHandle(), 0) << "disabled and silent";
  // The counterpart to the disabled one: it rules out a load that simply leaves every emitter off.
  EXPECT_TRUE(loadedForever->IsEnabled()) << "an enabled one comes back enabled";
  SgController::GetInstance().SetSaveManager(nullptr);
}

}  // namespace
}  // namespace kelvo_test
