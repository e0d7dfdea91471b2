// The level's ambient sound manager as the booted game makes it on the
// bundled Oval: the module creates it with its three tracks and reads the
// level's ambient script; the level's own script actions play, stop and
// toggle its sounds by name, the filter instant reaches its filters, and a
// save keeps the filters into a freshly loaded level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/Sounds/AmbientSoundManager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "scripting/LevelScript/AmbientSoundAction.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

// A line with an exclamation mark declares the kinds of a keyword's parameters, s for text, i for
// integer and f for float, and the uses below follow it. AmbientVolume gives the master volume,
// 0.5, and then the factors of the three tracks. Wind and gulls share track 0 while crowd has
// track 2, which gives the tests both a switch within one track and two tracks playing side by
// side.
constexpr const char* kOvalAmbient =
    "!AmbientSound(s, s, i, i, f, f, f)\n!AmbientVolume(f, f, f, f)\n"
    "AmbientVolume(0.5, 1.0, 0.8, 0.6)\n"
    "AmbientSound(\"wind\", \"Data/Sounds/Ambient/wind_loop.wav\", 0, 7, 0.8, 1.0, 2.0)\n"
    "AmbientSound(\"gulls\", \"Data/Sounds/Ambient/gulls_loop.wav\", 0, 0, 0.4, 0.5, 1.5)\n"
    "AmbientSound(\"crowd\", \"Data/Sounds/Ambient/crowd_loop.wav\", 2, 0, 1.0, 0.0, 3.0)\n";

// One "AmbientSound" as the reader types it, read on its own.
struct ReadCase {
  const char* what;
  // The parameter kinds declared for the keyword; use holds the arguments, and the fields after it
  // are what the manager must hold once the script is read.
  const char* declaration;
  const char* use;
  int track;
  float volume;
  float fadeIn;
  float fadeOut;
};
// Tracks 7 and -1 lie outside 0 to 2 and become 0. A value of the wrong kind is not converted but
// left at zero: a track written as 1.0 gives 0 and not 1, and an integer volume of 1 gives 0.0.
// Parameters left out are zero as well.
const ReadCase kReadCases[] = {
    {"a track past the three", "(s, s, i, i, f, f, f)", "(\"far\", \"a.wav\", 7, 0, 0.5, 1.0, 2.0)", 0, 0.5f, 1.0f, 2.0f},
    {"a negative track", "(s, s, i, i, f, f, f)", "(\"below\", \"a.wav\", -1, 0, 0.5, 1.0, 2.0)", 0, 0.5f, 1.0f, 2.0f},
    {"the last track", "(s, s, i, i, f, f, f)", "(\"last\", \"a.wav\", 2, 0, 0.5, 1.0, 2.0)", 2, 0.5f, 1.0f, 2.0f},
    {"a track typed as a float", "(s, s, f, i, f, f, f)", "(\"floaty\", \"a.wav\", 1.0, 0, 0.5, 1.0, 2.0)", 0, 0.5f, 1.0f,
     2.0f},
    {"volume and times typed as integers", "(s, s, i, i, i, i, i)", "(\"ints\", \"a.wav\", 1, 0, 1, 2, 3)", 1, 0.0f, 0.0f,
     0.0f},
    {"parameters left out", "(s, s)", "(\"short\", \"a.wav\")", 0, 0.0f, 0.0f, 0.0f},
};

// Boots the Oval with script files of the test's own. ownDataFiles has to be filled before the
// boot; afterwards the live manager is reached through the module, and the level's actions through
// their object names.
class AmbientSoundManagerGameTest : public track_test::OvalZoneFixture {
 protected:
  // The base class goes first, and the assignment then replaces whatever list it left. Each row of
  // kReadCases becomes a file of its own, Cases/read0.scr to Cases/read5.scr, which a test reads
  // by the same index.
  void SetUp() override {
    OvalZoneFixture::SetUp();
    ownDataFiles = {{"Oval_ambient.scr", kOvalAmbient}};
    for (size_t i = 0; i < std::size(kReadCases); ++i) {
      const ReadCase& c = kReadCases[i];
      ownDataFiles.emplace_back("Cases/read" + std::to_string(i) + ".scr",
                                std::string("!AmbientSound") + c.declaration + "\nAmbientSound" + c.use + "\n");
    }
    // The second use repeats the sound name with other values and has its keyword in lower case,
    // so a partial overwrite or a keyword matched by case would show.
    ownDataFiles.emplace_back("Cases/repeat.scr",
                              "!AmbientSound(s, s, i, i, f, f, f)\n"
                              "AmbientSound(\"twice\", \"first.wav\", 1, 0, 0.5, 1.0, 2.0)\n"
                              "ambientsound(\"twice\", \"second.wav\", 2, 0, 0.25, 0.5, 0.75)\n");
    ownDataFiles.emplace_back("Cases/master.scr", "!AmbientVolume(f)\nAmbientVolume(0.7)\n");
  }
  // The Oval with an action of each kind for each name given.
  GameModeKelvo* BootWithActions() {
    // Four names, one of them empty, times three kinds make twelve actions, from Ambient_wind1 to
    // Ambient_3. The number is the index in types: 1 starts, 2 stops and 3 toggles, with index 0
    // as a filler.
    std::string objects;
    const char* types[] = {"", "EStartStop::_START", "EStartStop::_STOP", "EStartStop::_TOGGLE"};
    for (const char* name : {"wind", "gulls", "crowd", ""}) {
      for (int type = 1; type <= 3; ++type) {
        objects += "object(\"act_AmbientSound\", \"Ambient_" + std::string(name) + std::to_string(type) + "\") {\n";
        objects += "  text(\"m_Id\", \"" + std::string(name) + "\")\n  enum(\"cType\", \"" + types[type] + "\")\n}\n";
      }
    }
    return BootWith(objects);
  }
  // The Oval with `objects` appended, beside the script files set up above.
  GameModeKelvo* BootWith(const std::string& objects) {
    // The extended text is filed under the map's own path, so the boot reads it in place of the
    // bundled map. It has to be added before BootGameOval.
    ownDataFiles.emplace_back("Data/Maps/Oval/Oval.exp",
                              BundledDataText("Data/Maps/Oval/Oval.exp") + "\n!vec3(s, v3)\n" + objects);
    return BootGameOval(1);
  }
  // Looked up anew on each call, since loading a level replaces the module and its manager. The
  // result is null without a module or when its manager is of another class.
  static AmbientSoundManager* Manager() {
    return Module() ? dynamic_cast<AmbientSoundManager*>(Module()->GetAmbientSoundManager()) : nullptr;
  }
  // A failed assertion leaves just this helper; the calling test is marked as failed but goes on.
  static void Invoke(const std::string& name, int type) {
    auto* action = Named<act_AmbientSound>(("Ambient_" + name + std::to_string(type)).c_str());
    ASSERT_NE(action, nullptr) << name << " " << type;
    action->InvokeAction();
  }
  // Handle 0 stands for no sound and is not passed on to the engine.
  static bool Playing(int handle) { return handle > 0 && engine::Sound().IsPlaying(handle); }
  static std::string FileOf(int handle) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    return start ? start->name : "";
  }
  // Frames are counted as 0.02 s long. Two seconds give 100 of them, and the extra one covers
  // rounding in the division and carries the time past the end of a fade.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f) + 1); }
};

TEST_F(AmbientSoundManagerGameTest, TheModuleMakesOneManagerWithThreeTracksAndReadsTheLevelsAmbientScript) {
  ASSERT_NE(BootWithActions(), nullptr);
  AmbientSoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetScriptPath(), "Oval_ambient.scr");
  ASSERT_EQ(manager->GetTrackCount(), AmbientSoundManager::kTrackCount);
  for (int i = 0; i < manager->GetTrackCount(); ++i) ASSERT_NE(manager->GetTrack(i), nullptr) << i;
  EXPECT_EQ(FindLiveObjectOfClass("AmbientSoundManager"), manager);

  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(manager->GetTrack(0)->GetVolumeFactor(), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetTrack(1)->GetVolumeFactor(), 0.8f);
  EXPECT_FLOAT_EQ(manager->GetTrack(2)->GetVolumeFactor(), 0.6f);
  const AmbientSoundDef* wind = manager->FindSound("wind");
  ASSERT_NE(wind, nullptr);
  EXPECT_EQ(wind->file, "Data/Sounds/Ambient/wind_loop.wav");
  EXPECT_FLOAT_EQ(wind->volume, 0.8f);
  EXPECT_FLOAT_EQ(wind->fadeIn, 1.0f);
  EXPECT_FLOAT_EQ(wind->fadeOut, 2.0f);
  EXPECT_EQ(manager->GetSoundTrack("crowd"), 2);
  EXPECT_EQ(manager->FindSound("Wind"), nullptr) << "names are matched exactly";

  // The script lists wind, gulls and crowd in that order, while the resources come out sorted,
  // with the sound type appended to each file.
  std::vector<std::string> resources;
  manager->GetResourcesUsed(resources);
  EXPECT_EQ(resources, (std::vector<std::string>{"Data/Sounds/Ambient/crowd_loop.wav;type=sfx_stream",
                                                 "Data/Sounds/Ambient/gulls_loop.wav;type=sfx_stream",
                                                 "Data/Sounds/Ambient/wind_loop.wav;type=sfx_stream"}))
      << "in name order";
  std::vector<std::string> levelResources;
  Module()->GetResourcesUsed(levelResources);
  EXPECT_NE(std::find(levelResources.begin(), levelResources.end(), resources[0]), levelResources.end());
}

TEST_F(AmbientSoundManagerGameTest, TheScriptReaderTakesEachParameterOnlyInTheKindItExpects) {
  ASSERT_NE(BootWithActions(), nullptr);
  AmbientSoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  // These names stand in the order of kReadCases, since one index picks both the row and the sound
  // it defines.
  const char* names[] = {"far", "below", "last", "floaty", "ints", "short"};
  for (size_t i = 0; i < std::size(kReadCases); ++i) {
    const ReadCase& c = kReadCases[i];
    // Reading adds to what the manager already holds: wind, from the level's own script, is still
    // found after all the reads of this test.
    manager->ReadScript("Cases/read" + std::to_string(i) + ".scr");
    const AmbientSoundDef* sound = manager->FindSound(names[i]);
    ASSERT_NE(sound, nullptr) << c.what;
    EXPECT_EQ(sound->file, "a.wav") << c.what;
    EXPECT_EQ(manager->GetSoundTrack(names[i]), c.track) << c.what;
    EXPECT_FLOAT_EQ(sound->volume, c.volume) << c.what;
    EXPECT_FLOAT_EQ(sound->fadeIn, c.fadeIn) << c.what;
    EXPECT_FLOAT_EQ(sound->fadeOut, c.fadeOut) << c.what;
  }

  manager->ReadScript("Cases/repeat.scr");
  const AmbientSoundDef* twice = manager->FindSound("twice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->file, "second.wav") << "the later keyword, whatever its case, replaces every field";
  EXPECT_EQ(manager->GetSoundTrack("twice"), 2);
  EXPECT_FLOAT_EQ(twice->volume, 0.25f);
  EXPECT_FLOAT_EQ(twice->fadeOut, 0.75f);

  // The script gives the master volume alone. The track factors, 1.0, 0.8 and 0.6 until now, fall
  // to 0, so a volume line sets all four values and missing ones count as zero.
  manager->ReadScript("Cases/master.scr");
  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.7f);
  for (int i = 0; i < manager->GetTrackCount(); ++i) EXPECT_FLOAT_EQ(manager->GetTrack(i)->GetVolumeFactor(), 0.0f) << i;

  const size_t before = manager->GetScriptPath().size();
  manager->ReadScript("Cases/none.scr");
  EXPECT_NE(manager->FindSound("wind"), nullptr) << "a missing script changes nothing";
  EXPECT_EQ(manager->GetScriptPath().size(), before);
}

TEST_F(AmbientSoundManagerGameTest, LevelScriptActionsStartStopAndToggleTheLevelsSoundsByName) {
  ASSERT_NE(BootWithActions(), nullptr);
  RunThroughIntroFilm();
  AmbientSoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  AmbientTrack* first = manager->GetTrack(0);
  AmbientTrack* third = manager->GetTrack(2);

  // Other sounds of the running game may be playing, so the count is compared with this one and
  // not with zero.
  const int playingBefore = engine::Sound().CountPlaying();
  Invoke("wind", 3);
  EXPECT_FALSE(first->GetPrimary().entry) << "toggling on a track that never played does nothing";
  Invoke("", 1);
  Invoke("", 3);
  EXPECT_FALSE(first->GetPrimary().entry) << "without a name only a stop does anything";
  EXPECT_EQ(engine::Sound().CountPlaying(), playingBefore);

  Invoke("wind", 1);
  // The track was empty, so the sound goes straight into its primary slot.
  const int wind = first->GetPrimary().handle;
  ASSERT_TRUE(Playing(wind));
  EXPECT_EQ(FileOf(wind), "Data/Sounds/Ambient/wind_loop.wav");
  EXPECT_TRUE(engine::Sound().GetStart(wind)->loop);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(wind), 1.0f * 0.8f * 0.5f) << "track, sound and master volume";

  Invoke("gulls", 3);
  // The new sound sits in the secondary slot while wind fades out over its 2 seconds; once that
  // time is over, gulls is found in the primary slot.
  const int gulls = first->GetSecondary().handle;
  EXPECT_TRUE(Playing(gulls)) << "toggling another sound of the playing track switches over to it";
  EXPECT_EQ(FileOf(gulls), "Data/Sounds/Ambient/gulls_loop.wav");
  Seconds(2.0f);
  EXPECT_FALSE(Playing(wind));
  ASSERT_TRUE(first->GetPrimary().entry);
  EXPECT_EQ(first->GetPrimary().entry->name, "gulls");

  Invoke("gulls", 3);
  // The slot is emptied at once, while the sound itself has 1.5 seconds to fade before it must be
  // silent.
  EXPECT_EQ(first->GetPrimary().handle, 0) << "toggling the current sound fades it out";
  Seconds(1.5f);
  EXPECT_FALSE(Playing(gulls));

  Invoke("crowd", 1);
  Invoke("wind", 1);
  const int crowd = third->GetPrimary().handle;
  // Wind is accepted in either slot, since its place depends on whether the track is still
  // changing over from another sound.
  const int windAgain = first->GetSecondary().handle ? first->GetSecondary().handle : first->GetPrimary().handle;
  ASSERT_TRUE(Playing(crowd));
  ASSERT_TRUE(Playing(windAgain));
  Invoke("crowd", 2);
  // Three seconds are crowd's own fade time; wind, on track 0, has to outlast them.
  Seconds(3.0f);
  EXPECT_FALSE(Playing(crowd)) << "a stop by name fades that sound out over its time";
  EXPECT_TRUE(Playing(windAgain)) << "and leaves the other tracks alone";
  Invoke("", 2);
  Seconds(2.0f);
  EXPECT_FALSE(Playing(windAgain)) << "a stop without a name ends every track";
}

TEST_F(AmbientSoundManagerGameTest, TheFilterInstantReachesTheManagersFiltersAndASaveKeepsThemIntoALoadedLevel) {
  // The controller is one shared instance that outlives the test, so the save manager set here is
  // taken away again on the last line.
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  names.names.erase("KelvoMenu");
  // FilterAll sets the default filter and FilterGulls one for the sound named gulls. The two kinds
  // read back below as 1 for low pass and 3 for high pass.
  const std::string filters =
      "object(\"InstantEnableSoundFilter\", \"FilterAll\") {\n  enum(\"m_EnableFilterForAmbientSounds\", \"EChooseAmbientSoundsForFilter::All\")\n"
      "  enum(\"m_AmbientFilter\", \"ESetSoundFilter::LowPass\")\n  float(\"m_FilterCutOffFrequency\", 800)\n  float(\"m_FilterResonance\", 2)\n}\n"
      "object(\"InstantEnableSoundFilter\", \"FilterGulls\") {\n  enum(\"m_EnableFilterForAmbientSounds\", \"EChooseAmbientSoundsForFilter::Specific\")\n"
      "  text(\"m_AmbientSoundId\", \"gulls\")\n  enum(\"m_AmbientFilter\", \"ESetSoundFilter::HighPass\")\n"
      "  float(\"m_FilterCutOffFrequency\", 3000)\n  float(\"m_FilterResonance\", 0.5)\n}\n";
  ASSERT_NE(BootWith(filters), nullptr);
  AmbientSoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  // Crowd starts before any filter is set, which shows that the default also reaches a sound
  // already playing. Gulls starts after its filter is set and has it from the start.
  manager->PlaySound("crowd");
  const int crowd = manager->GetTrack(2)->GetPrimary().handle;
  ASSERT_TRUE(Playing(crowd));

  auto* all = Named<InstantAction>("FilterAll");
  auto* gulls = Named<InstantAction>("FilterGulls");
  ASSERT_NE(all, nullptr);
  ASSERT_NE(gulls, nullptr);
  all->Execute();
  EXPECT_EQ(engine::Sound().GetFilter(crowd).kind, 1) << "the default filter reaches what plays at once";
  EXPECT_FLOAT_EQ(engine::Sound().GetFilter(crowd).first, 800.0f);
  gulls->Execute();
  AmbientFilter kept;
  // The result tells whether the sound has a filter of its own. The filter is filled in either
  // way, for wind with the default.
  EXPECT_TRUE(manager->GetFilterFor("gulls", kept));
  EXPECT_EQ(kept.kind, 3);
  EXPECT_FALSE(manager->GetFilterFor("wind", kept));
  EXPECT_EQ(kept.kind, 1) << "an unnamed sound answers the default";
  manager->PlaySound("gulls");
  const int gullsHandle = manager->GetTrack(0)->GetPrimary().handle;
  ASSERT_TRUE(Playing(gullsHandle));
  EXPECT_EQ(engine::Sound().GetFilter(gullsHandle).kind, 3) << "its own filter wins over the default";

  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  // The save is taken while gulls plays with its filter. The module is destroyed next, so what the
  // loaded manager knows can come only from the save and the level's files, and the old manager
  // pointer must not be used from there on.
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "ambient", nullptr, description, L"", nullptr), SgResult::kOk);
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("ambient", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  Frames(1);
  AmbientSoundManager* loaded = Manager();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetDefaultFilter().kind, 1);
  EXPECT_FLOAT_EQ(loaded->GetDefaultFilter().first, 800.0f);
  EXPECT_FLOAT_EQ(loaded->GetDefaultFilter().second, 2.0f);
  ASSERT_TRUE(loaded->GetFilterFor("gulls", kept));
  EXPECT_EQ(kept.kind, 3);
  EXPECT_FLOAT_EQ(kept.first, 3000.0f);
  ASSERT_EQ(loaded->GetTrackCount(), AmbientSoundManager::kTrackCount);
  int live = 0;
  for (int i = 0; i < loaded->GetTrackCount(); ++i) live += loaded->GetTrack(i) != nullptr;
  EXPECT_EQ(live, AmbientSoundManager::kTrackCount) << "the saved tracks, resolved in the loaded level";
  ASSERT_NE(loaded->GetTrack(0), nullptr);
  // Gulls was playing when the game was saved and must play again after the load, with its own
  // filter. The handle is asked of the loaded track, as the earlier one belonged to the destroyed
  // level.
  const int restarted = loaded->GetTrack(0)->GetPrimary().handle;
  EXPECT_TRUE(Playing(restarted));
  EXPECT_EQ(FileOf(restarted), "Data/Sounds/Ambient/gulls_loop.wav");
  EXPECT_EQ(engine::Sound().GetFilter(restarted).kind, 3);
  SgController::GetInstance().SetSaveManager(nullptr);
}

TEST_F(AmbientSoundManagerGameTest, TheBundledOvalStartsItsAmbienceWithTheLevelAndItsRegionsSoundsWithTheRace) {
  // With the test's own files gone, the boot reads the bundled map and its bundled ambient script.
  ownDataFiles.clear();
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  AmbientSoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  Frames(2);
  const struct {
    int track;
    const char* name;
    const char* file;
  } expected[] = {{0, "StandsCrowd", "Data/Sounds/Ambient/oval_stands_crowd_loop.wav"},
                  {1, "InfieldWind", "Data/Sounds/Ambient/oval_infield_wind_loop.wav"}};
  for (const auto& e : expected) {
    AmbientTrack* track = manager->GetTrack(e.track);
    ASSERT_NE(track, nullptr) << e.name;
    ASSERT_TRUE(track->GetPrimary().entry) << e.name;
    EXPECT_EQ(track->GetPrimary().entry->name, e.name);
    EXPECT_TRUE(Playing(track->GetPrimary().handle)) << e.name;
    EXPECT_EQ(FileOf(track->GetPrimary().handle), e.file);
  }
  EXPECT_FALSE(manager->GetTrack(2)->GetPrimary().entry);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(2);
  // The region's sound is looked for among all playing handles and not in the manager's tracks,
  // and only once the race is on.
  const std::vector<int> playing = engine::Sound().GetPlayingHandles();
  EXPECT_TRUE(std::any_of(playing.begin(), playing.end(),
                          [](int handle) { return FileOf(handle) == "ambient_lowlands_breeze_loop.wav"; }))
      << "the race's realm names the region whose sounds play";
}

}  // namespace
}  // namespace kelvo_test
