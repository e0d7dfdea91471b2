// Quick requests, saves and the single-player module's save chunk, on a
// level loaded from the menu.

#include <gtest/gtest.h>

#include <vector>

#include "SingleModuleFixture.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace kelvo_test {
namespace {

// A level object that counts the post-loads it is given.
class TestPostLoadCounter : public GameObject {
 public:
  // GetRTTI below hands out this descriptor, so a test can register it under an engine class name
  // and have the module find these objects by that name.
  static CRTTIGameScript<TestPostLoadCounter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void PostLoad() override { ++postLoads; }
  int postLoads = 0;
};
// The descriptor adds no fields and names GameObject's as its parent. The two counters in this
// file take different ids, 0x7E10F2 and 0x7E10F3.
CRTTIGameScript<TestPostLoadCounter> TestPostLoadCounter::s_RTTI("TestPostLoadCounter", 0x7E10F2, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);
// Counts post-loads like the class above, but under a class of its own. One test registers this
// one as the cannon and the other as the manager, and a lookup by class must not mix them up.
class TestCannonCounter : public GameObject {
 public:
  static CRTTIGameScript<TestCannonCounter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void PostLoad() override { ++postLoads; }
  int postLoads = 0;
};
CRTTIGameScript<TestCannonCounter> TestCannonCounter::s_RTTI("TestCannonCounter", 0x7E10F3, &NoRTTIFields,
                                                             &GameObject::s_RTTI);

// SetUp leaves a plain level on disk and loads nothing. A test may therefore still change the
// class names or rewrite the level, as long as it does so before it calls Boot.
class BrimelModuleSingleSaveTest : public SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    WriteSingleLevel("Solo", "BrimelModuleSingle");
  }
  // The checks are EXPECT and not ASSERT because a fatal assertion cannot be used in a function
  // that returns a value. A null module is passed on, so the caller has to assert the result
  // before using it.
  BrimelModuleSingle* Boot() {
    BrimelModuleSingle* module = BootSingle("Solo");
    EXPECT_NE(module, nullptr);
    EXPECT_NE(module ? module->GetPlayer() : nullptr, nullptr) << "the player told the module";
    return module;
  }
  // Returned by value: the copy stays as it was when a later save rewrites the module's memory,
  // which is what the before-and-after comparisons rely on.
  static std::vector<uint8_t> Memory(BrimelModuleSingle* module) { return module->GetStartSaveMemory()->bytes; }
  // Copies the root's bytes from its start up to its present size. Both callers delete the child
  // chunks first and then open the copy as a new root for reading.
  static std::vector<uint8_t> ImageOf(ISGChunk* root) {
    return std::vector<uint8_t>(engine::savechunks::GetRootBytes(root),
                                engine::savechunks::GetRootBytes(root) + root->GetSize());
  }
};

// The kept number is the rank of the request: quick save 1, save for a duel 2, automatic save 3,
// quick load 5, load after a failure 6. A load followed by an automatic save keeps 5, so the order
// of asking does not matter.
TEST_F(BrimelModuleSingleSaveTest, TheHighestRequestOfAFrameWinsAndRunsOnceAtItsEnd) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  using Request = void (BrimelModuleSingle::*)();
  const Request save = &BrimelModuleSingle::RequestQuickSave;
  const Request autoSave = &BrimelModuleSingle::RequestAutoSave;
  const Request load = &BrimelModuleSingle::RequestQuickLoad;
  const Request failure = &BrimelModuleSingle::RequestQuickLoadAfterFailure;
  const Request duel = &BrimelModuleSingle::QuickSaveForDuel;
  const struct {
    std::vector<Request> requests;
    int kept;
  } cases[] = {
      {{save, save}, 1},   {{save, autoSave}, 3}, {{autoSave, save}, 3}, {{autoSave, duel}, 3},
      {{duel, save}, 2},   {{load, autoSave}, 5}, {{save, save, load}, 5}, {{failure, load}, 6},
  };
  for (const auto& c : cases) {
    for (Request request : c.requests) (module->*request)();
    EXPECT_EQ(module->GetQuickRequest(), c.kept);
    // Carried out here, so the frame's own queued call finds nothing left.
    module->BrimelModuleSingle::QuickLoadSaveOnFrameEnd();
    // Zero stands for no request waiting. The request has to be cleared as it is carried out, or
    // the frame's own call would run it a second time.
    EXPECT_EQ(module->GetQuickRequest(), 0);
    // A row may have started a load and its fade. Finishing the fade and moving on a frame keeps
    // the next row's requests out of the frame of that load, where they would be dropped.
    FinishFade();
    Frames(1);
    FinishFade();
  }
}

// Follows the ranks: a waiting quick save (1) gives way to an automatic save (3), while a waiting
// quick load (5) does not.
TEST_F(BrimelModuleSingleSaveTest, AnAutoSaveMayBeAskedForUnlessALoadWaits) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->CanAutoSave());
  module->RequestQuickSave();
  EXPECT_TRUE(module->CanAutoSave()) << "an automatic save outranks a quick one";
  module->RequestQuickLoad();
  EXPECT_FALSE(module->CanAutoSave());
  // Asked for although CanAutoSave says no: the request is ignored quietly and the waiting load
  // stays in place.
  module->RequestAutoSave();
  EXPECT_EQ(module->GetQuickRequest(), BrimelModuleSingle::kRequestQuickLoad);
}

TEST_F(BrimelModuleSingleSaveTest, TwoQuickSavesAndAQuickLoadInOneFrameLoad) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  // Taken before the requests. Had one of the quick saves run ahead of the load, the memory would
  // differ from this copy.
  const std::vector<uint8_t> levelStart = Memory(module);
  module->RequestQuickSave();
  module->RequestQuickSave();
  module->RequestQuickLoad();
  // The requests are only noted when made; the end of this frame carries out the one that was
  // kept.
  Frames(1);
  EXPECT_TRUE(module->IsRestarting()) << "the load ran";
  EXPECT_EQ(Memory(module), levelStart) << "and no save was taken";
  EXPECT_FALSE(SgQuerySave("quicksave_story1"));
}

TEST_F(BrimelModuleSingleSaveTest, ARequestInTheFrameOfALoadIsDropped) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  module->RestartLevelFromStart();
  Frames(1);
  FinishFade();
  const std::vector<uint8_t> loaded = Memory(module);
  // Still the frame of the load: the request belongs to the level replaced.
  module->RequestQuickSave();
  // Called by hand because Frames would first move on to a later frame, and the request would then
  // no longer fall in the frame of the load. The qualified name calls this class's own version.
  module->BrimelModuleSingle::QuickLoadSaveOnFrameEnd();
  // The request is dropped and not put off: nothing waits any more, and the memory still holds the
  // bytes taken after the load.
  EXPECT_EQ(module->GetQuickRequest(), 0);
  EXPECT_EQ(Memory(module), loaded);
  // A frame later the same request is carried out.
  Frames(1);
  module->RequestQuickSave();
  Frames(1);
  EXPECT_NE(Memory(module), loaded);
}

TEST_F(BrimelModuleSingleSaveTest, WithoutTheMenuModuleNothingIsSavedAndRestartDoesNothing) {
  // A build without a menu module.
  names.names["KelvoMenu"] = nullptr;
  names.names["MainMenuModule"] = nullptr;
  // Started without Boot, so Boot's check that the player told the module is not made here.
  BrimelModuleSingle* module = BootWithLevel("Solo") ? Single() : nullptr;
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetMenuModule(), nullptr);
  EXPECT_TRUE(module->GetStartSaveMemory()->IsEmpty()) << "the level-start save is dropped";
  // Counted before both calls, so an equal number afterwards shows that neither the restart nor
  // the quick load reached the host.
  const uint32_t calls = static_cast<uint32_t>(engine::HostCallLog().Entries().size());
  module->RestartLevelFromStart();
  module->PerformQuickLoad();
  EXPECT_FALSE(module->IsRestarting());
  EXPECT_FALSE(BrimelGame::GetLevelLoadState().loadInProgress);
  EXPECT_EQ(engine::HostCallLog().Entries().size(), calls) << "nothing was asked of the engine";
}

TEST_F(BrimelModuleSingleSaveTest, AQuickSaveStoresItsPictureUnlessTheBusyScreenIsUp) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "idle");
    BrimelModuleSingle* module = Boot();
    ASSERT_NE(module, nullptr);
    // Puts a picture in place before the save, so both outcomes can be seen: the idle row gives
    // the save its picture, and the busy row ends with neither file.
    ASSERT_TRUE(engine::TakeScreenshot("Out/save.tga", 4, 4));
    Menu()->busy = busy;
    const std::vector<uint8_t> before = Memory(module);
    module->RequestQuickSave();
    Frames(1);
    EXPECT_NE(Memory(module), before) << "the memory copy is always taken";
    EXPECT_TRUE(SgQuerySave("quicksave_story1"));
    EXPECT_EQ(fs::exists("out/saves/quicksave_story1.sav.tga"), !busy);
    EXPECT_EQ(fs::exists("Out/save.tga"), !busy) << "the busy screen leaves no picture behind";
    // Run by hand so that the busy row starts without the saves and pictures of the idle one. The
    // pair stays balanced, as the test framework adds its own SetUp before the body and TearDown
    // after it.
    TearDown();
    SetUp();
  }
}

TEST_F(BrimelModuleSingleSaveTest, WithoutStorageTheSaveStaysInMemoryAndStillLoads) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  g_pBrimelGame->SetSavingAllowed(false);
  // Set before the save, so the saved image differs from the level start and carries a text to
  // recognise it by.
  module->SetQuestText("&Q_Kept&");
  const std::vector<uint8_t> before = Memory(module);
  module->RequestQuickSave();
  Frames(1);
  EXPECT_NE(Memory(module), before);
  EXPECT_FALSE(SgQuerySave("quicksave_story1"));
  EXPECT_FALSE(fs::exists("out/saves/quicksave_story1.sav.tga"));
  // Overwrites the text after the save. As storage holds no save, the kept text can only come back
  // from the copy in memory.
  module->SetQuestText("&Q_Lost&");
  module->PerformQuickLoad();
  Frames(1);
  FinishFade();
  EXPECT_EQ(module->GetQuestText(), "&Q_Kept&");
}

TEST_F(BrimelModuleSingleSaveTest, AHostThatNeverGetsReadyHoldsTheSaveForBoundedPollsOnly) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  const std::vector<uint8_t> before = Memory(module);
  engine::ScriptHostReady({false});
  // The counter runs on from earlier polls, so the test compares differences: with 3 polls before
  // the save, 503 or 504 are accepted after it.
  const int polls = engine::GetHostReadyPolls();
  module->RequestQuickSave();
  Frames(1);
  EXPECT_NE(Memory(module), before) << "the save completes all the same";
  EXPECT_GE(engine::GetHostReadyPolls() - polls, 500);
  EXPECT_LE(engine::GetHostReadyPolls() - polls, 501);
}

TEST_F(BrimelModuleSingleSaveTest, TheChunkComesBackInAFreshlyLoadedLevelAndOtherIdsReadNothing) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  module->SetQuestText("&Q_Bridge&");
  // The bow hint is switched off and the gatling hint left alone. Reading back one false and one
  // true shows that the two flags are stored apart.
  module->m_ShowBowHint = false;
  // The two calls take the duel from started to preparing, so the image holds a state other than
  // that of a level without a duel.
  module->StartDuelWith(nullptr);
  module->OnDuelFadeOutEnd();
  IGSObject* listed = module->GetObjectByName("Player");
  // The id is noted now because the object goes with its level. After the load it identifies the
  // restored player, where the old pointer could not be used.
  const int listedId = listed ? listed->GetID() : -1;
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(module);
  // Cleared by hand so that the global does not go on pointing at the unloaded module while the
  // next level is loaded.
  g_BrimelGameState.activeGameModule = nullptr;

  auto* fresh = dynamic_cast<BrimelModuleSingle*>(engine::LoadModule("Data/Maps/Solo/Solo.exp"));
  ASSERT_NE(fresh, nullptr);
  // Checked ahead of the load, so the text found afterwards must have come from the image.
  EXPECT_EQ(fresh->GetQuestText(), "");
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  EXPECT_EQ(fresh->GetQuestText(), "&Q_Bridge&");
  EXPECT_FALSE(fresh->m_ShowBowHint);
  EXPECT_TRUE(fresh->m_ShowGatlingHint);
  EXPECT_EQ(fresh->GetDuelState(), BrimelModuleSingle::kDuelPreparing);
  ASSERT_EQ(fresh->GetListedObjects().size(), 1u);
  EXPECT_EQ(fresh->GetListedObjects()[0]->GetID(), listedId);
  EXPECT_TRUE(fresh->WasRecentlyLoaded());

  // A chunk of another id is not the module's: nothing is read.
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  FileChunk file(root);
  ISGChunk* other = root->CreateChunk(1001);
  other->WriteString("the base module's");
  // The child chunk is ended before the root's bytes are copied, so that the image is complete.
  delete other;
  const std::vector<uint8_t> bytes = ImageOf(root);
  FileChunk in(engine::Tools().SGOpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  fresh->Load(&in);
  EXPECT_EQ(fresh->GetQuestText(), "&Q_Bridge&");
  engine::UnloadLevel(fresh);
}

TEST_F(BrimelModuleSingleSaveTest, AListCountBeyondTheBytesLeftReadsNoObjects) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  FileChunk file(root);
  ISGChunk* chunk = root->CreateChunk(BrimelModuleSingle::kSaveChunkId);
  ISGChunk* base = chunk->CreateChunk(5);  // not the base module's: it reads nothing of it
  // Ended before the writes that follow, so that those values belong to the module's chunk and not
  // to the nested one.
  delete base;
  // From here on the values must stand in the order and with the types in which the module's Load
  // reads them. The quest text further down comes back intact only if everything before it lines
  // up.
  chunk->WriteBool(false);
  chunk->WriteFloat(0.0f);
  chunk->WriteInt(-1);
  chunk->WriteInt(-1);
  // Object references read nothing outside a load of the controller.
  chunk->WriteInt(BrimelModuleSingle::kDuelNone);
  chunk->WriteFloat(0.0f);
  chunk->WriteFloat(0.0f);
  chunk->WriteBool(false);
  chunk->WriteString("&Q_Short&");
  chunk->WriteFloat(0.0f);
  chunk->WriteInt(1000000);  // human AIs the image does not hold
  delete chunk;
  // The image ends right after the count. One million entries would need far more bytes than are
  // left, so Load has to compare the count with the remaining size before it makes room or reads.
  const std::vector<uint8_t> bytes = ImageOf(root);
  FileChunk in(engine::Tools().SGOpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  module->Load(&in);
  // What stood before the bad count is still taken over; the count alone is treated as zero.
  EXPECT_EQ(module->GetQuestText(), "&Q_Short&");
  EXPECT_EQ(module->GetHumanAICount(), 0);
  EXPECT_TRUE(module->GetListedObjects().empty());
}

TEST_F(BrimelModuleSingleSaveTest, ALoadFinishesTheOperatedCannonAndTheLevelsManagersAfterTheModule) {
  // Registered before Boot, so the module finds these classes under the engine's names when the
  // level starts.
  names.names["StationaryCannon"] = &TestCannonCounter::s_RTTI;
  names.names["CalcManager"] = &TestPostLoadCounter::s_RTTI;
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* player = Player(module);
  ASSERT_NE(player, nullptr);
  // Made while the level runs: the save holds the manager only through the
  // module's reference to it, and the cannon not at all.
  auto* cannon = dynamic_cast<TestCannonCounter*>(module->CreateObject(&TestCannonCounter::s_RTTI, true, "Cannon"));
  auto* calc = dynamic_cast<TestPostLoadCounter*>(module->CreateObject(&TestPostLoadCounter::s_RTTI, true, "Calc"));
  // Made after the other object of its class. The module looks after the first one it finds, so
  // this one shows that a second is passed over.
  auto* crate = dynamic_cast<TestPostLoadCounter*>(module->CreateObject(&TestPostLoadCounter::s_RTTI, true, "Crate"));
  ASSERT_TRUE(cannon && calc && crate);
  // Action 37 asks for a quick save and 36 for a quick load, and the end of the following frame
  // carries each out. The load also waits for its fade, and the last frame lets it finish.
  const auto quickSaveAndLoad = [&] {
    module->HandleInputAction(37, 1.0f);
    Frames(1);
    module->HandleInputAction(36, 1.0f);
    Frames(1);
    FinishFade();
    Frames(1);
  };
  player->operated = cannon;
  quickSaveAndLoad();
  EXPECT_EQ(cannon->postLoads, 1) << "the cannon the player operates";
  EXPECT_EQ(calc->postLoads, 2) << "the load's own and the module's, for the first object of the class";
  EXPECT_EQ(crate->postLoads, 0);
  // A player at an object that is no cannon, or on foot: the cannon is left alone.
  for (IGSObject* operated : {static_cast<IGSObject*>(crate), static_cast<IGSObject*>(nullptr)}) {
    player->operated = operated;
    quickSaveAndLoad();
  }
  // Two more loads have run since the first check, one with a crate operated and one with nothing,
  // and the count has not moved.
  EXPECT_EQ(cannon->postLoads, 1);
}

// The player's HUD layer decides whether a later save may be taken again;
// the level start asks the game's init info and not the HUD.
TEST_F(BrimelModuleSingleSaveTest, TheSaveAllowedBitComesFromTheInitInfoAtLevelStartAndFromTheHudLater) {
  names.names["HUDManager"] = &TestHudLayers::s_RTTI;
  // The flag is static and has to be set before Boot, because the module makes its HUD manager
  // while the level starts. It is put back right after Boot, ahead of the first assertion that
  // could leave the test early.
  TestHudLayers::s_StartHidden = true;
  BrimelModuleSingle* module = Boot();
  TestHudLayers::s_StartHidden = false;
  ASSERT_NE(module, nullptr);
  auto* hud = dynamic_cast<TestHudLayers*>(module->GetHUDManager());
  ASSERT_NE(hud, nullptr) << "the module made the HUD manager by its class name";
  ASSERT_FALSE(module->GetStartSaveMemory()->IsEmpty()) << "the level-start save was taken";
  EXPECT_TRUE(module->IsSaveAllowed()) << "a single-player game's init info allows the level-start save";
  // Going back to false at the end shows that each save works the bit out anew: it can be cleared
  // again as well as set.
  for (const bool shown : {false, true, false}) {
    hud->shown[1] = shown;
    module->HandleInputAction(37, 1.0f);
    Frames(1);
    EXPECT_EQ(module->IsSaveAllowed(), shown);
  }
}

// The game's current music and the host's render values come back with a
// quick load into the running level; the music playing then gives way.
TEST_F(BrimelModuleSingleSaveTest, AQuickLoadBringsBackTheCurrentMusicAndTheHostsRenderValues) {
  // Replaces the level written by SetUp with one that holds two pieces of music, so it has to come
  // before Boot.
  WriteSingleLevel("Solo", "BrimelModuleSingle", "",
                   "object(\"TestMusic\", \"Calm\") {\n}\nobject(\"TestMusic\", \"Chase\") {\n}\n");
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  IGSObject* calm = module->GetObjectByName("Calm");
  IGSObject* chase = module->GetObjectByName("Chase");
  ASSERT_TRUE(calm && chase);
  g_BrimelGameState.currentMusic = calm;
  engine::SetRenderVariable("strong_wind_enabled", 1.0f);
  engine::SetRenderVector("strong_wind_pos_radius", vec4(1.0f, 2.0f, 3.0f, 400.0f));
  module->HandleInputAction(37, 1.0f);
  Frames(1);

  // Everything the save holds is changed first; otherwise the checks after the load would pass
  // even if it restored nothing.
  g_BrimelGameState.currentMusic = chase;
  engine::SetRenderVariable("strong_wind_enabled", 0.0f);
  engine::SetRenderVector("strong_wind_pos_radius", vec4());
  // Cleared just before the load, so the log holds what the load itself stopped: the music playing
  // at that moment.
  ModuleTestLog().clear();
  module->HandleInputAction(36, 1.0f);
  Frames(1);
  FinishFade();
  Frames(1);
  ASSERT_EQ(Single(), module) << "loaded in place";
  // Looked up by name again, so the check does not rest on a pointer taken before the load.
  EXPECT_EQ(g_BrimelGameState.currentMusic, module->GetObjectByName("Calm"));
  EXPECT_EQ(ModuleTestLog(), std::vector<std::string>{"music stop Chase"});
  float enabled = -1.0f;
  vec4 area;
  ASSERT_TRUE(engine::GetRenderVariable("strong_wind_enabled", enabled));
  ASSERT_TRUE(engine::GetRenderVector("strong_wind_pos_radius", area));
  EXPECT_EQ(enabled, 1.0f);
  EXPECT_EQ(area.w, 400.0f);
  EXPECT_EQ(area.y, 2.0f);

  // The module that goes stops a music that outlives its level and forgets it.
  IGSObject* menuMusic = engine::ObjectManager().CreateObject(&TestMusic::s_RTTI, "MenuTheme");
  g_BrimelGameState.currentMusic = menuMusic;
  engine::UnloadLevel(module);
  EXPECT_EQ(g_BrimelGameState.currentMusic, nullptr);
  EXPECT_EQ(ModuleTestLog().back(), "music stop MenuTheme");
  // This music was made through the object manager and not by the module, so unloading the level
  // leaves it alive and the test must delete it.
  engine::ObjectManager().DeleteObject(menuMusic);
}

}  // namespace
}  // namespace kelvo_test
