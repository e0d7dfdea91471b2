/*
 * Tests the lookups a BrimelModule keeps, such as weapon parameters, acoustic rooms and HUD slots,
 * and its screenshots, break render, remembered menu UI and precache list. Each test writes a
 * level, boots a module from it and drives that module directly. Results are read back from the
 * module, from the engine's LevelServices record, from a collector or from the call log of a test
 * menu. Globals such as the menu module and the developer options are set by the test that needs
 * them and put back at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelModuleFixture.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/filesystem/fs.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"

namespace kelvo_test {
namespace {

class BrimelModuleRegistriesTest : public LevelModuleFixture {
 protected:
  // Class names a test needs are entered in the name table before this call, because the level is
  // created here. Callers assert the result before using it.
  BrimelModule* Boot(const std::string& objects = "") {
    WriteLevel("Hub", "", objects);
    return BootWithLevel("Hub");
  }
};

TEST_F(BrimelModuleRegistriesTest, WeaponParametersAreSharedPerClassAndViewsCacheOnlyTheirKind) {
  // The module looks these classes up by name, so the table leads it to the test's own classes.
  names.names["WpnLogic"] = &TestWpnLogic::s_RTTI;
  names.names["WpnAI"] = &TestWpnAI::s_RTTI;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  WpnParam* first = module->GetWeaponLogic(&TestWpnLogic::s_RTTI);
  ASSERT_NE(first, nullptr);
  // The first request made the parameter object; later requests, through either getter, hand back
  // the same pointer. The count of one below shows that no second object was created.
  EXPECT_EQ(module->GetWeaponLogic(&TestWpnLogic::s_RTTI), first);
  EXPECT_EQ(module->GetParamOfClass(&TestWpnLogic::s_RTTI), first);
  EXPECT_EQ(std::string(first->GetName()), "TestWpnLogic");
  EXPECT_EQ(first->GetOwnerModule(), module);
  EXPECT_EQ(module->GetObjectsOfClass(&TestWpnLogic::s_RTTI).size(), 1u);
  // The class is already registered, but as weapon logic, so the AI view must answer null instead
  // of returning an object of the wrong kind.
  EXPECT_EQ(module->GetWeaponAI(&TestWpnLogic::s_RTTI), nullptr);
  EXPECT_EQ(module->GetWeaponParam(nullptr), nullptr);
  // Clearing also takes the parameter objects out of the module's own object list, not just out of
  // the lookup.
  module->ClearWeaponParams();
  EXPECT_TRUE(module->GetObjectsOfClass(&TestWpnLogic::s_RTTI).empty());
}

TEST_F(BrimelModuleRegistriesTest, APointInNestedAcousticRoomsFindsTheSmallerOne) {
  names.names["AcusticRoom"] = &TestRoom::s_RTTI;
  BrimelModule* module = Boot(
      "!vec3(s, v3)\n"
      "object(\"TestRoom\", \"Hall\") {\n  vec3(\"vMin\", [-100, -100, -100])\n  vec3(\"vMax\", [100, 100, 100])\n}\n"
      "object(\"TestRoom\", \"Closet\") {\n  vec3(\"vMin\", [0, 0, 0])\n  vec3(\"vMax\", [10, 10, 10])\n}\n");
  ASSERT_NE(module, nullptr);
  // x = 10 lies exactly on the Closet's upper face, so the bounds are inclusive. The Hall contains
  // the point too, and the smaller room wins although it is declared second.
  EXPECT_EQ(module->FindAcousticRoom(vec3(10.0f, 5.0f, 5.0f)), module->GetObjectByName("Closet"));
  EXPECT_EQ(module->FindAcousticRoom(vec3(50.0f, 0.0f, 0.0f)), module->GetObjectByName("Hall"));
  // x = 500 is beyond both boxes, and a point in no room gives null.
  EXPECT_EQ(module->FindAcousticRoom(vec3(500.0f, 0.0f, 0.0f)), nullptr);
}

TEST_F(BrimelModuleRegistriesTest, HudSlotsPast122AreIgnoredAndBindersAreListedOnce) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // 122 is the last valid slot. The write to 123 must be dropped, and reading 123 answers 0, the
  // same as a disabled slot.
  module->SetHudSlotByte(122, 0);
  module->SetHudSlotByte(123, 0);
  EXPECT_EQ(module->IsHudComponentEnabled(122), 0);
  // Slot 121 was never written, so it shows that slots start enabled and that the write to 122 did
  // not touch its neighbour.
  EXPECT_EQ(module->IsHudComponentEnabled(121), 1);
  EXPECT_EQ(module->IsHudComponentEnabled(123), 0);
  IGSObject* binder = module->CreateObject(&TestModuleChild::s_RTTI, true, "binder");
  module->AddAutoAimingBinder(binder);
  // The second add of the same object must leave the list at one entry.
  module->AddAutoAimingBinder(binder);
  EXPECT_EQ(module->GetAutoAimingBinders().size(), 1u);
}

TEST_F(BrimelModuleRegistriesTest, MissionEventsScreenshotsTheBreakRenderAndTheCollisionDump) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  g_DeveloperOptions.VardexSpyEnable = true;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // Drops whatever was sent while the level booted, so the comparison below sees just the two
  // mission events.
  collector.sent.clear();
  module->SendMissionStartEvent();
  module->SendMissionEndEvent();
  EXPECT_EQ(collector.Types(), (std::vector<int32_t>{VardexSpy::kEventMission, VardexSpy::kEventMission}));
  VardexSpy::SEventMission last;
  ASSERT_TRUE(collector.Last(last));
  // Both events share one type, so the value tells them apart: the last one sent, the mission end,
  // carries 1.
  EXPECT_EQ(last.value, 1);
  // The collector is a local object, so it is detached while it is still alive.
  VardexSpy::SetDataCollector(nullptr);
  g_DeveloperOptions.VardexSpyEnable = false;

  module->TakeScreenshot();
  ASSERT_EQ(engine::LevelServices().screenshots.size(), 1u);
  EXPECT_EQ(engine::LevelServices().screenshots[0].width, 640);
  EXPECT_EQ(engine::LevelServices().screenshots[0].height, 360);
  EXPECT_TRUE(std::filesystem::exists(fs::full_path("out/save.tga")));
  // rfind with position 0 tests for a prefix: the screenshot's full path must begin with the full
  // path of out/.
  EXPECT_EQ(fs::full_path("out/save.tga").rfind(fs::full_path("out/"), 0), 0u);

  module->ShowUIManager(true);
  module->LevelBreak();
  // The break renders one frame itself, with this module left out of the UI levels drawn. The UI
  // manager still counts as shown afterwards, so the omission holds for that frame alone.
  EXPECT_EQ(engine::LevelServices().framesRendered, 1);
  const std::vector<int>& shown = engine::LevelServices().lastRenderUiLevels;
  EXPECT_EQ(std::find(shown.begin(), shown.end(), module->GetID()), shown.end());
  EXPECT_TRUE(module->IsUIManagerShown());
  EXPECT_TRUE(module->IsBreakSet());
  // The break flag lasts until the module is deactivated and activated again.
  module->Activate(false);
  module->Activate(true);
  EXPECT_FALSE(module->IsBreakSet());

  // The count below is 3 cells along x times 3 along z; the height of 50 adds none.
  module->SetSimulationExtents(vec3(100.0f, 50.0f, 100.0f));
  module->DumpCollision();
  EXPECT_EQ(engine::LevelServices().faceExtractions.size(), 9u);  // x and z from -100 to 100 in cells of 100
  EXPECT_TRUE(std::filesystem::exists(fs::full_path("CollisionSpy_raw.log")));
  EXPECT_TRUE(std::filesystem::exists(fs::full_path("CollisionSpy_mx.log")));
}

TEST_F(BrimelModuleRegistriesTest, TheInGameUiIsRememberedHiddenAndRestored) {
  auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  menu->calls.clear();
  // Showing screen 7 makes three calls on the menu, in this order. The same three are expected
  // again when the UI is restored.
  module->ShowInGameUi(7, false, true);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"prepare 7", "mode 2", "screen 7"}));
  EXPECT_TRUE(module->IsInGameMenuShown());
  // With the second argument false the UI is hidden but stays remembered, so the restore below can
  // bring back screen 7.
  module->HideInGameUi(false, false);
  EXPECT_FALSE(module->IsInGameMenuShown());
  menu->calls.clear();
  module->RestoreInGameUi();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"prepare 7", "mode 2", "screen 7"}));
  // With the second argument true the UI is forgotten as well, and the next restore makes no menu
  // call.
  module->HideInGameUi(false, true);
  menu->calls.clear();
  module->RestoreInGameUi();
  EXPECT_TRUE(menu->calls.empty());
  g_GameMenuModules.mainMenuModule = nullptr;
}

TEST_F(BrimelModuleRegistriesTest, TheLevelsPrecacheGathersTheSpeechAndMusicOfItsDescriptionAndStartScript) {
  // The script names intro.wav and more.wav at its top level and extra.wav inside GameCharacter,
  // so both depths are covered.
  WriteLevel("Hub", "", "",
             "  DescriptionWave(\"intro.wav\")\n  DescriptionMusic(\"\")\n  AdditionalWave(\"more.wav\")\n"
             "  GameCharacter() {\n    AdditionalWave(\"extra.wav\")\n  }\n");
  BrimelModule* module = BootWithLevel("Hub");
  ASSERT_NE(module, nullptr);
  // The engine gathered the list once, as the level loaded.
  EXPECT_EQ(engine::LevelServices().levelPrecaches, 1);
  const std::vector<std::string>& list = engine::LevelServices().lastPrecacheResources;
  // Once from the game's description of the level, once from its start script.
  EXPECT_EQ(std::count(list.begin(), list.end(), "intro.wav;type=speech"), 2);
  EXPECT_EQ(std::count(list.begin(), list.end(), "more.wav;type=speech"), 2);
  // The arena gates' arrow is precached on every level.
  EXPECT_EQ(std::count(list.begin(), list.end(), "arrow_x.msh"), 1);
  // Checked for presence only, since this entry comes from the nested block.
  EXPECT_NE(std::find(list.begin(), list.end(), "extra.wav;type=speech"), list.end());
  // The description names no music: the one music is the module's alarm.
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [](const std::string& name) { return name.find(";type=music") != std::string::npos; }),
            1);
  EXPECT_EQ(std::count(list.begin(), list.end(), "Data/Music/g_ai_alarmed_loop.ogg;type=music"), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), "sky_b.mat"), 1);
}

}  // namespace
}  // namespace kelvo_test
