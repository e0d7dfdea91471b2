/*
 * Loads a real level file through the engine and drives the resulting Level from outside:
 * reflected fields, sound channels, sun shadow, UI, movies and save chunks. LoadModule keeps the
 * pointer that TearDown unloads, so a test normally just loads and checks. Results are read back
 * from engine services such as the sound layer, the object manager and the host call log, not only
 * from the level's getters. These services are shared, which is why some tests clear the log or
 * reset a global pointer partway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/media/sound_layer.h"

namespace rorirur_test {
namespace {

// Owns at most one level through `module`. A test that unloads it by hand must set the pointer to
// null, or TearDown would unload it a second time.
class LevelTest : public SaveTest {
 protected:
  // The level goes first, while the environment set up by SaveTest still stands.
  void TearDown() override {
    if (module) engine::UnloadLevel(module);
    module = nullptr;
    SaveTest::TearDown();
  }
  // Gives null when the engine returns nothing or an object of another class, hence the ASSERT_NE
  // at the start of the tests.
  Level* LoadModule() {
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/rorirur_level.lvl"));
    return module;
  }
  static float Channel(int channel) { return engine::Sound().GetChannelVolume(channel); }
  // Compares whole log entries, so arguments count: "ILevel::Activate 0" does not match
  // "ILevel::Activate".
  static bool Logged(const std::string& entry) {
    const auto& entries = engine::HostCallLog().Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }

  Level* module = nullptr;
};

TEST_F(LevelTest, LoadsAsALevelModuleByClassNameWithItsFieldsAndDefaults) {
  ASSERT_NE(LoadModule(), nullptr);
  EXPECT_EQ(module->GetClassId(), Level::kClassId);
  EXPECT_TRUE(Level::s_RTTI.FromClass(ILevel::GetNativeClass()));
  EXPECT_TRUE(Level::s_RTTI.FromClass(&GameObject::s_RTTI));
  // The two barrels of the file, and the debug renderer every level makes.
  EXPECT_EQ(module->GetObjects().size(), 3u);
  EXPECT_NE(module->GetObjectByName("BarrelB"), nullptr);
  EXPECT_NE(module->GetDebugRenderer(), nullptr);
  EXPECT_TRUE(module->HasMarks(SaveMarks::kSaveable));
  EXPECT_FLOAT_EQ(engine::Tools().GetDefaultFOV(), 46.8f);
  EXPECT_FLOAT_EQ(engine::Tools().GetDefaultClipNear(), 5.0f);
  EXPECT_FLOAT_EQ(engine::Tools().GetDefaultClipFar(), 40000.0f);
  EXPECT_FLOAT_EQ(module->GetSimulationExtents().y, 100000.0f);
  EXPECT_EQ(module->GetStoredId(), -1);
  EXPECT_EQ(module->GetCommonPackName(), qrv::string("Level_Common"));

  const char* names[] = {"m_vWindDir",      "m_fWindPower",   "m_fWindChangeFactor",       "vSimulationExtents",
                         "fIndoorAmbientR", "fIndoorAmbientG", "fIndoorAmbientB",          "m_DayTimeAndWeatherScript",
                         "m_InitialTime",   "m_InitialWeather", "m_CameraFov",              "m_CameraNear",
                         "m_CameraFar"};
  // Fields are looked up by their registered names, so renaming a member without keeping its
  // registered name breaks this list.
  for (const char* name : names) EXPECT_NE(Level::s_RTTI.FindField(name), nullptr) << name;
  auto* fov = dynamic_cast<CRTTIFieldTyped<float>*>(Level::s_RTTI.FindField("m_CameraFov"));
  ASSERT_NE(fov, nullptr);
  // Written through the reflection field and read from the member, which shows that the registered
  // field really refers to m_CameraFov.
  fov->SetValue(module, 70.0f);
  EXPECT_FLOAT_EQ(module->m_CameraFov, 70.0f);
}

// The debug renderer is the level's that made it: a second level loaded
// beside it and ended (a side scene, a file refused on the way in) leaves it.
TEST_F(LevelTest, OnlyTheLevelThatMadeTheDebugRendererEndsIt) {
  ASSERT_NE(LoadModule(), nullptr);
  IGSObject* renderer = module->GetDebugRenderer();
  ASSERT_NE(renderer, nullptr);
  // Taken while the renderer exists. After the unload the pointer must not be followed, but the id
  // can still be looked up to see whether the object is gone.
  const int id = renderer->GetID();
  auto* beside = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/rorirur_level.lvl"));
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->GetDebugRenderer(), renderer) << "one renderer for the levels that run together";
  // `beside` uses the renderer without having made it, so ending that level must leave the object
  // and the first level's pointer intact.
  engine::UnloadLevel(beside);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), renderer);
  EXPECT_EQ(module->GetDebugRenderer(), renderer);
  // Now the maker ends, and the lookup by id must fail. The pointer is cleared so that TearDown
  // does not unload the level again.
  engine::UnloadLevel(module);
  module = nullptr;
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
}

// A channel's volume is level factor times volume factor. Pair 1 drives channels 0 and 4 (0.8 *
// 0.5 = 0.4), pair 2 drives 2 and 3 (0.5 * 0.6 = 0.3), pair 3 drives 1 (0.25 * 2.0 = 0.5). A
// volume factor above 1 is not clamped.
TEST_F(LevelTest, VolumeFactorsDriveTheirChannelsAndDeactivationFollowsTheSilenceFlag) {
  ASSERT_NE(LoadModule(), nullptr);
  module->SetLevelFactor1(0.8f);
  module->SetVolumeFactor1(0.5f);
  EXPECT_FLOAT_EQ(Channel(0), 0.4f);
  EXPECT_FLOAT_EQ(Channel(4), 0.4f);
  module->SetLevelFactor2(0.5f);
  module->SetVolumeFactor2(0.6f);
  EXPECT_FLOAT_EQ(Channel(2), 0.3f);
  EXPECT_FLOAT_EQ(Channel(3), 0.3f);
  module->SetLevelFactor3(0.25f);
  module->SetVolumeFactor3Again(2.0f);
  EXPECT_FLOAT_EQ(Channel(1), 0.5f);

  // Silence off: only the level factors go back to 1; channels follow V1-V3.
  module->silenceSoundsOnDeactivation = false;
  module->Activate(false);
  EXPECT_FLOAT_EQ(module->GetLevelFactor1(), 1.0f);
  // With the level factor back at 1, the channel equals its volume factor: 0.5 here, then 0.6 and
  // 2.0 below.
  EXPECT_FLOAT_EQ(Channel(0), 0.5f);
  EXPECT_FLOAT_EQ(Channel(2), 0.6f);
  EXPECT_FLOAT_EQ(Channel(1), 2.0f);
  EXPECT_FALSE(module->AreLevelSoundsMuted());

  // Silence on: muted and paused, then the base volumes.
  module->Activate(true);
  module->SetLevelFactor1(0.1f);
  module->silenceSoundsOnDeactivation = true;
  // The comparison below takes the whole log, so entries from the loading and the earlier
  // activations have to go first.
  engine::HostCallLog().Clear();
  module->Activate(false);
  const std::vector<std::string> expected = {"ILevel::Activate 0", "ILevel::MuteLevelSounds",
                                             "ILevel::MuteLevelStreams", "ILevel::PauseLevelSounds",
                                             "ILevel::PauseLevelStreams"};
  // Comparing the vectors pins the order as well as the calls: the base Activate, then both mutes,
  // then both pauses.
  EXPECT_EQ(engine::HostCallLog().Entries(), expected);
  // The channel is back at 0.5 while the level factor keeps its 0.1. The factor is left out for
  // the time the level is inactive, not reset as in the branch above.
  EXPECT_FLOAT_EQ(Channel(0), 0.5f);
  EXPECT_FLOAT_EQ(module->GetLevelFactor1(), 0.1f);

  module->Activate(true);
  EXPECT_FALSE(module->AreLevelSoundsMuted());
  EXPECT_FALSE(module->AreLevelStreamsPaused());
  // Activation applies the remembered factor again: 0.1 * 0.5 = 0.05.
  EXPECT_NEAR(Channel(0), 0.05f, 1e-6f);
}

// A sun that stands high enough is copied as it is, without normalising: (0.3, 0.9, 0.3) has
// length 0.995 and must come back unchanged. A lower one keeps its horizontal direction, gets a
// larger height and is then normalised.
TEST_F(LevelTest, TheSunShadowIsRaisedOnlyBelowItsMinimumHeight) {
  ASSERT_NE(LoadModule(), nullptr);
  struct Case {
    vec3 sun;
    vec3 shadow;
  };
  // For (0.6, 0.1, 0.5) the horizontal square is 0.61, which gives a raised height of about 0.781
  // and a length of about 1.104. After the division y is about 0.707, and x and z keep their ratio
  // of 6 to 5.
  const float raised = 0.707f * std::sqrt(1.9993963f * (0.6f * 0.6f + 0.5f * 0.5f));
  const float length = std::sqrt(0.6f * 0.6f + raised * raised + 0.5f * 0.5f);
  const Case cases[] = {
      {vec3(0.3f, 0.9f, 0.3f), vec3(0.3f, 0.9f, 0.3f)},
      {vec3(0.6f, 0.1f, 0.5f), vec3(0.6f / length, raised / length, 0.5f / length)},
  };
  for (const Case& c : cases) {
    module->SkySetSunDir(c.sun);
    module->UpdateSunShadowDirection();
    EXPECT_NEAR(module->SkyGetSunShadowDir().x, c.shadow.x, 1e-5f);
    EXPECT_NEAR(module->SkyGetSunShadowDir().y, c.shadow.y, 1e-5f);
    EXPECT_NEAR(module->SkyGetSunShadowDir().z, c.shadow.z, 1e-5f);
  }
  // Set by hand to a value the calculation would not produce, so that a write caused by the zero
  // sun would show.
  module->SkySetSunShadowDir(vec3(1.0f, 2.0f, 3.0f));
  module->SkySetSunDir(vec3());
  module->UpdateSunShadowDirection();
  EXPECT_FLOAT_EQ(module->SkyGetSunShadowDir().z, 3.0f);  // a zero sun leaves it
}

// A delay of 0 still means a later frame: CallMethodIn only queues the method, and the mute must
// not have happened when the call returns.
TEST_F(LevelTest, TheScheduledMuteRunsOnALaterFrame) {
  ASSERT_NE(LoadModule(), nullptr);
  module->CallMethodIn(&g_LevelMuteLevelSoundsAndStreamsMethod, 0.0f);
  EXPECT_FALSE(module->AreLevelSoundsMuted());
  engine::FrameLoop().RunFrames(2, nullptr);
  EXPECT_TRUE(module->AreLevelSoundsMuted());
  EXPECT_TRUE(module->AreLevelStreamsMuted());
}

TEST_F(LevelTest, UIStartsWithThePackageScreenAndAReloadScalesItsChildren) {
  ASSERT_NE(LoadModule(), nullptr);
  IGame game;
  // The game lives on this test's stack, so the global pointer is cleared at the end, before the
  // object dies.
  g_pGame = &game;
  // The name is unknown until RegisterUINamedFrames announces it.
  EXPECT_EQ(engine::ui::GetNFIdByName("FocusEndShowValue"), -1);
  RegisterUINamedFrames(module);
  // Numbered past the engine's own in the order announced; the second
  // announcement of the focus names keeps their numbers.
  const int show = engine::ui::GetNFIdByName("Show");
  // The engine's own ids end at kNFEndTransOut, so the game's names must start past it. The
  // numbers run on from "Show": the two focus names checked here sit at show + 4 and show + 12.
  EXPECT_GE(show, engine::ui::kNFEndTransOut + 1);
  EXPECT_EQ(engine::ui::GetNFIdByName("FocusEndShowValue"), show + 4);
  EXPECT_EQ(engine::ui::GetNFIdByName("FocusEndDisableShowValue"), show + 12);
  EXPECT_STREQ(engine::ui::GetNFNameById(show + 12), "FocusEndDisableShowValue");

  module->InitUI();
  EXPECT_TRUE(module->IsUIManagerInitialised());
  EXPECT_EQ(module->GetLoadedUIPacks(), std::vector<int>{0});
  IUIScreen* package = GetUIScreenPackage(module);
  ASSERT_NE(package, nullptr);
  // A second request returns the screen that the first one gave; no further package is made.
  EXPECT_EQ(GetUIScreenPackage(module), package);
  EXPECT_FALSE(package->IsVisible());

  engine::SetScreenSizeDirect(1280, 720);
  // Makes 1280 x 720 the size the child's numbers refer to; the later scaling is measured against
  // it.
  module->UpdateScreenSize();
  auto* child = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "Label"));
  ASSERT_NE(child, nullptr);
  child->SetRelativePos(100.0f, 40.0f);
  child->SetSize(200.0f, 20.0f);
  package->AttachChild(child);
  engine::SetScreenSizeDirect(1920, 1080);
  // The package is replaced in this call, so the old `package` pointer is stale afterwards and is
  // fetched again from the level.
  module->OnChangeResolution();
  package = module->GetUIScreenPackageElement();
  ASSERT_NE(package, nullptr);
  // The label outlived the unload of the old package and moved to the new one.
  ASSERT_EQ(package->GetChildren().size(), 1u);
  EXPECT_EQ(package->GetChildren()[0], child);
  // 1920/1280 and 1080/720 are both 1.5, so position (100, 40) becomes (150, 60) and size 200 x 20
  // becomes 300 x 30.
  EXPECT_FLOAT_EQ(child->GetX(), 150.0f);
  EXPECT_FLOAT_EQ(child->GetY(), 60.0f);
  EXPECT_FLOAT_EQ(child->GetSizeX(), 300.0f);
  EXPECT_FLOAT_EQ(child->GetSizeY(), 30.0f);
  g_pGame = nullptr;
}

// Adding the movie view also makes it the listener's view, and removal makes the lookup by name
// give -1 again. A null object is refused, and an object passed to PlayMovie gives the movie its
// name.
TEST_F(LevelTest, MovieViewAndMovieNotices) {
  ASSERT_NE(LoadModule(), nullptr);
  module->AddMovieView();
  const int view = module->GetMovieViewId();
  EXPECT_EQ(module->FindView("MovieView"), view);
  EXPECT_EQ(module->GetMovieView(), view);
  EXPECT_EQ(module->GetListenerView(), view);
  module->RemoveMovieView();
  EXPECT_EQ(module->FindView("MovieView"), -1);
  EXPECT_FALSE(module->PlayMovie(nullptr));
  IGSObject* barrel = module->GetObjectByName("BarrelA");
  EXPECT_TRUE(module->PlayMovie(barrel));
  EXPECT_EQ(module->GetPlayingMovie(), "BarrelA");
  module->StopAllMovies();
  EXPECT_FALSE(module->MovieIsPlaying());
}

// The level chunk holds GameObject's chunk first, then the level's values.
TEST_F(LevelTest, SaveNestsChunk125AroundChunk117AndRoundTripsThroughTheController) {
  ASSERT_NE(LoadModule(), nullptr);
  {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    // release() ends the unique_ptr's ownership; from here the root is reached through `file`.
    FileChunk file(root.release());
    module->Save(&file);
    ISGChunk* written = file.GetChunk();
    // Opens the written bytes as a new root, so the nesting is read from the data itself and not
    // from the writer's state.
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    FileChunk levelChunk(SgOpenChunk(&read));
    EXPECT_EQ(levelChunk.GetID(), Level::kSaveChunkId);
    // Opened through levelChunk, not through `read`: the object's chunk has to lie inside the
    // level's chunk, and in front of its values.
    FileChunk objectChunk(SgOpenChunk(&levelChunk));
    EXPECT_EQ(objectChunk.GetID(), GameObject::kSaveChunkId);
  }

  // State to be saved: a running movie and two factors that differ from 1.
  module->MoviePlay("Intro", true, false, nullptr, 0.0f, 0.0f, 1.0f, false);
  module->SetVolumeFactor2(0.7f);
  module->SetLevelFactor3(0.2f);
  SgMemory image;
  SgController& controller = SgController::GetInstance();
  ASSERT_EQ(controller.SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Everything just saved is changed before loading, so the values checked below can only have
  // come from the image.
  module->MovieStopAll(false);
  module->SetVolumeFactor2(1.0f);
  module->SetLevelFactor3(1.0f);
  // Cleared so that the NativeUpdateState entry found at the end belongs to the load.
  engine::HostCallLog().Clear();
  ASSERT_EQ(controller.LoadGame("", &image, module, false, false), SgResult::kOk);
  EXPECT_EQ(module->GetPlayingMovie(), "Intro");
  EXPECT_TRUE(module->movieWasPlaying);
  EXPECT_FLOAT_EQ(module->GetVolumeFactor2(), 0.7f);
  EXPECT_FLOAT_EQ(module->GetLevelFactor3(), 0.2f);
  EXPECT_FLOAT_EQ(Channel(2), 0.7f);  // PostLoad applied the factors
  EXPECT_TRUE(Logged("ILevel::NativeUpdateState"));
}

}  // namespace
}  // namespace rorirur_test
