/*
 * Tests that a BrimelModule's state survives a save and a load, through SgController with a memory
 * image and through Save and Load on a raw chunk. A test changes a module, writes it out, then
 * loads the bytes into a second copy of the same level or back into the same module. Loads are
 * also made at another screen size, with fewer objects, from a chunk with a foreign id and from an
 * image cut short. The level file is written once in SetUp, so that it can be loaded several times
 * within one test.
 */
#include <gtest/gtest.h>

#include "LevelModuleFixture.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"

namespace kelvo_test {
namespace {

class BrimelModuleSaveTest : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    // Entered before a level is loaded, so that the emitter class name resolves to the simple test
    // child.
    names.names["SoundEmitter"] = &TestModuleChild::s_RTTI;
    WriteLevel("Saved", "");
  }
  static BrimelModule* FreshModule() {
    // Loads the file SetUp wrote, giving a module separate from the booted one. The tests release
    // it with UnloadLevel. The cast gives null if the load yields no BrimelModule.
    return dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Saved/Saved.exp"));
  }
  static std::vector<IGSObject*> AddEmitters(BrimelModule* module, int count) {
    std::vector<IGSObject*> emitters;
    // The emitters have no names, so a test tells them apart by their place in the returned
    // vector, which is the order of creation.
    for (int i = 0; i < count; ++i) emitters.push_back(module->CreateObject(&TestModuleChild::s_RTTI, true, nullptr));
    return emitters;
  }
};

TEST_F(BrimelModuleSaveTest, TheChunkLoadsIntoAFreshlyLoadedLevel) {
  engine::SetScreenSizeDirect(800, 600);
  BrimelModule* module = BootWithLevel("Saved");
  ASSERT_NE(module, nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  std::vector<IGSObject*> emitters = AddEmitters(module, 10);
  // Index 1 exists in both levels, while 8 and 9 exist only in the saved one, where there are ten
  // emitters. Their saved states will find no object on loading.
  for (int i : {1, 8, 9}) emitters[i]->DeactivateOnModule();
  const std::vector<std::wstring> parameters = {L"A", L"Bé"};
  module->ShowHint("&HINT&", -1.0f, 3, &parameters);
  module->SetFogType(2);
  // Disabling after choosing type 2 leaves the fog off with 2 suspended, so the save has to carry
  // the suspended type as well as the current one.
  module->DisableFog();
  module->SetHudSlotByte(5, 0);
  // Slot 123 is past the last valid slot, so this write must not disturb what is saved.
  module->SetHudSlotByte(123, 0);
  // The two slots differ in the last flag, so both kinds of effect entry pass through the save.
  module->SetEffectSlot(2, 11, 0.5f, 0.75f, true);
  module->SetEffectSlot(3, 12, 1.5f, 2.5f, false);
  module->SetActiveObjective("&GOAL&", true);
  module->SetLogEntry("&LOG&", true);
  module->SetMovieBorder(true, 60.0f, 0.0f);
  module->m_fRainMaxLightningDuration = 0.9f;
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The first module is gone before the load, so the values checked below cannot be read from it;
  // the image is a separate object and stays valid.
  engine::UnloadLevel(module);

  // Loaded at another screen height into a level with two emitters fewer.
  engine::SetScreenSizeDirect(1440, 1080);
  BrimelModule* fresh = FreshModule();
  ASSERT_NE(fresh, nullptr);
  std::vector<IGSObject*> fewer = AddEmitters(fresh, 8);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  EXPECT_EQ(fresh->GetHintText(), "&HINT&");
  EXPECT_EQ(fresh->GetHintParameters(), parameters);
  EXPECT_EQ(fresh->GetHintKind(), 3);
  EXPECT_EQ(fresh->IsHudComponentEnabled(5), 0);
  EXPECT_EQ(fresh->IsHudComponentEnabled(6), 1);
  EXPECT_EQ(fresh->GetActiveObjective(), "&GOAL&");
  EXPECT_EQ(fresh->GetLogEntry(), "&LOG&");
  EXPECT_FLOAT_EQ(fresh->m_fRainMaxLightningDuration, 0.9f);
  // The border height keeps the value it was given, 60, although the screen height has changed
  // from 600 to 1080.
  EXPECT_FLOAT_EQ(fresh->GetMovieBorderHeight(), 60.0f);
  EXPECT_TRUE(fresh->IsMovieBackgroundShown());
  // Eight emitters take the first eight saved states, so only index 1 is off. The surplus states
  // for 8 and 9 must neither fail the load nor land on another object.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fewer[i]->IsActiveOnModule(), i != 1) << i;
  // The fog restores to the type saved as suspended.
  fresh->RestoreFog();
  EXPECT_EQ(fresh->GetFogType(), 2);
  const auto& effects = engine::LevelServices().indexedEffects;
  ASSERT_FALSE(effects.empty());
  bool slotTwo = false, slotThree = false;
  // The whole record is searched because the order in which the slots reach the engine does not
  // matter here.
  for (const auto& effect : effects) {
    slotTwo = slotTwo || (effect.index == 2 && effect.id == 11);
    slotThree = slotThree || (effect.index == 3 && effect.id == 12);
  }
  EXPECT_TRUE(slotTwo && slotThree);
  engine::UnloadLevel(fresh);
}

TEST_F(BrimelModuleSaveTest, LoadsInPlaceForgetTheRememberedUiAndKeepTheBorderHeightsSign) {
  auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  BrimelModule* module = BootWithLevel("Saved");
  ASSERT_NE(module, nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  // A border set while the bars are hidden is not part of the save.
  module->SetMovieBorder(false, 40.0f, 0.0f);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Shown after the save, so the image knows nothing of this request and loading must drop it.
  module->ShowInGameUi(7, false, true);
  ASSERT_TRUE(module->IsInGameUiRemembered());
  // Loads three times because a sign flipped by each load would look right again after the second.
  // The background height has to stay the negative of the border height, -40 against 40, after
  // each one.
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE(load);
    ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
    EXPECT_FALSE(module->IsInGameUiRemembered()) << "the request belonged to the game before the load";
    EXPECT_FLOAT_EQ(module->GetMovieBorderHeight(), 40.0f);
    EXPECT_FLOAT_EQ(module->GetBackgroundBorderHeight(), -40.0f);
  }
  // Nothing remembered, nothing restored.
  const size_t calls = menu->calls.size();
  module->RestoreInGameUi();
  EXPECT_EQ(menu->calls.size(), calls);
  g_GameMenuModules.mainMenuModule = nullptr;
}

TEST_F(BrimelModuleSaveTest, BarsSavedAtOneHeightComeBackInProportionAtAnother) {
  engine::SetScreenSizeDirect(800, 600);
  BrimelModule* module = BootWithLevel("Saved");
  ASSERT_NE(module, nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  module->SetMovieBorder(true, 60.0f, 0.0f);
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  {
    FileChunk file(root);
    module->Save(&file);
    // The size is taken after Save, once the chunk has grown to hold the module.
    const int size = root->GetSize();
    const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root),
                                     engine::savechunks::GetRootBytes(root) + size);
    engine::SetScreenSizeDirect(1440, 1080);
    BrimelModule* fresh = FreshModule();
    ASSERT_NE(fresh, nullptr);
    // The byte vector is declared before this reader, so it is destroyed after it and the bytes
    // stay valid while the reader exists.
    FileChunk in(engine::Tools().SGOpenRootChunk(size, bytes.data()));
    fresh->Load(&in);
    // The bars are read after PostLoad, which completes the load.
    fresh->PostLoad();
    // 60 of 600 is a tenth: 108 of 1080.
    EXPECT_FLOAT_EQ(fresh->GetBarValue(0), 108.0f);
    // The second bar is measured from the other edge: 1080 - 108 = 972. Unscaled, the pair would
    // have been 60 and 1020.
    EXPECT_FLOAT_EQ(fresh->GetBarValue(1), 972.0f);
    engine::UnloadLevel(fresh);
  }
}

TEST_F(BrimelModuleSaveTest, AChunkOfAnotherIdIsSkippedWholeAndACutImageChangesNothing) {
  BrimelModule* module = BootWithLevel("Saved");
  ASSERT_NE(module, nullptr);
  // A negative time keeps the hint up, so a change of text can only come from the load.
  module->ShowHint("&KEEP&", -1.0f, 1, nullptr);
  {
    ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
    FileChunk file(root);
    ISGChunk* other = root->CreateChunk(999);
    other->WriteString("not the module");
    // The inner chunk is closed before the root's size is read.
    delete other;
    const int size = root->GetSize();
    const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root),
                                     engine::savechunks::GetRootBytes(root) + size);
    FileChunk in(engine::Tools().SGOpenRootChunk(size, bytes.data()));
    module->Load(&in);
    EXPECT_EQ(module->GetHintText(), "&KEEP&");
  }
  // An image cut short fails its chunk: the fresh module keeps its state.
  ISGChunk* root = engine::savechunks::CreateGrowingRootChunk();
  FileChunk file(root);
  module->Save(&file);
  const int size = root->GetSize();
  std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root), engine::savechunks::GetRootBytes(root) + size);
  BrimelModule* fresh = FreshModule();
  ASSERT_NE(fresh, nullptr);
  // Only a third of the size is announced. The saved module still holds the hint &KEEP&, so a
  // partly applied load could show up as that text in the fresh module.
  FileChunk in(engine::Tools().SGOpenRootChunk(size / 3, bytes.data()));
  fresh->Load(&in);
  EXPECT_EQ(fresh->GetHintText(), "");
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
