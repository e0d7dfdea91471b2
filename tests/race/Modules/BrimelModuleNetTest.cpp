// The network level module on a level loaded by the race game: closing a
// network game, the end of the level, critical errors, the spectator
// camera, the scoreboard action and the precache list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/WatchingCamera.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "platform/engine/media/fx_manager.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "race/Modules/KelvoModuleSingle.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {
namespace {

// Adds a server on an in-process network to the level fixture. Tests that need a running network
// call StartServer, and the others stay offline on purpose.
class BrimelModuleNetTest : public LevelModuleFixture {
 protected:
  void TearDown() override {
    // The network is global and was given only a raw pointer to serverLink, so it has to stop
    // while the fixture still owns the transport and before the level is torn down.
    engine::Network().Stop();
    LevelModuleFixture::TearDown();
  }
  void StartServer() {
    serverLink = network.Listen("server");
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  }
  // Gives null when the level's module is not a BrimelModuleNet, so callers check the result
  // first. The class name goes into the level file: by default it is KelvoModuleNet, and tests of
  // the framework's own module pass BrimelModuleNet.
  BrimelModuleNet* BootNet(const std::string& objects = "", const char* moduleClass = "KelvoModuleNet") {
    WriteLevel("Arena", "", objects, "", moduleClass);
    BootWithLevel("Arena");
    return dynamic_cast<BrimelModuleNet*>(Module());
  }
  // The whole call text has to match, spaces included. A server status without a map name
  // therefore has two blanks in a row, as in "ServerStatus 3  -1".
  static bool HostWasAsked(const std::string& call) {
    const std::vector<std::string>& calls = engine::Network().Host().GetCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  CInProcessNetwork network;
  // Declared after the network, the link is destroyed before it, so the transport never outlives
  // the network it came from.
  std::unique_ptr<CInProcessTransport> serverLink;
};

TEST_F(BrimelModuleNetTest, ClosingSetsTheCodeTheServerReportAndTheMessageByReason) {
  StartServer();
  // Reason 0 is the only one reported to the server as kind 3. The text "Bye" is passed in every
  // round but kept only for reason 7, the other reasons having a fixed message or none.
  const struct {
    int reason;
    int code;
    int serverKind;
    std::wstring message;
  } cases[] = {{0, 4, 3, L""},
               {1, 5, 4, L""},
               {2, 0, 4, L"&NetMsg_GameOver_$&"},
               {3, 7, 4, L""},
               {4, 7, 4, L"&NetMsg_ServerHasBeenClosed&"},
               {7, 7, 4, L"Bye"}};
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Five of the six rows expect a report of kind 4, so without clearing, a report left from one
    // round would satisfy the next.
    engine::Network().Host().ClearCalls();
    // The delay of -1 keeps the level from ending, which is what lets one module be closed six
    // times in a row.
    BrimelModuleNet::CloseNetGameWithText(module, true, c.reason, -1.0f, L"Bye");
    EXPECT_TRUE(module->IsClosing());
    EXPECT_EQ(module->GetCloseCode(), c.code);
    EXPECT_EQ(module->GetCloseMessage(), c.message);
    // Started from the command line the game has no network description:
    // the report names no map.
    EXPECT_TRUE(HostWasAsked("ServerStatus " + std::to_string(c.serverKind) + "  -1"));
  }
}

TEST_F(BrimelModuleNetTest, ADelayOfMinusOneClosesWithoutEndingTheLevelAndZeroEndsItThroughTheFade) {
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  // A returned code of -1 means that the level has not ended. Three seconds are far longer than
  // the fade, so a level end that was merely late would show here.
  BrimelModuleNet::CloseNetGame(module, true, 0, -1.0f);
  Seconds(3.0);
  EXPECT_EQ(module->GetReturnedCode(), -1);
  BrimelModuleNet::CloseNetGame(module, true, 0, 0.0f);
  // Half a second lies inside the one-second fade and the next check, at 1.5 seconds, behind it.
  // The code 4 that then appears is the one listed for reason 0 above.
  Seconds(0.5);
  EXPECT_EQ(module->GetReturnedCode(), -1) << "the fade out takes its second";
  Seconds(1.0);
  EXPECT_EQ(module->GetReturnedCode(), 4);
}

TEST_F(BrimelModuleNetTest, ALevelEndWhileTheFinishedScreenIsBusyRunsASecondAfterItIsFree) {
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  module->SetLevelFinishedBusy(true);
  module->LevelEnd();
  // The wait is long on purpose: while the screen is busy the level end must be held back, not
  // just delayed by its usual second.
  Seconds(3.0);
  EXPECT_EQ(module->GetReturnedCode(), -1);
  module->SetLevelFinishedBusy(false);
  // The checks at 0.9 and 1.1 seconds after the release enclose the one-second wait, which counts
  // from the release and not from the call to LevelEnd.
  Seconds(0.9);
  EXPECT_FALSE(module->IsFading()) << "not yet: the level end waits its second";
  Seconds(0.2);
  EXPECT_TRUE(module->IsFading());
  // The fade's end hands the level's code over and the ended level goes,
  // possibly in the same frame: read the code only while its module stands.
  bool ended = false;
  // At 60 frames a second this allows two seconds, twice the length of the fade, and leaves the
  // loop early once the level has ended.
  for (int frame = 0; frame < 120 && !ended; ++frame) {
    Frames(1);
    // The order of the two conditions matters: the module is asked for its code only if the first
    // comparison found it still in place.
    ended = Module() != module || module->GetReturnedCode() == 0;
  }
  EXPECT_TRUE(ended) << "the level end ran once the fade was over";
}

TEST_F(BrimelModuleNetTest, TheFinishedScreenOfAGameNotKeptStopsAndShutsTheNetworkDown) {
  StartServer();
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  // The second argument, false here and true in the tests above, marks the game as not kept. That
  // is what makes the finished screen take the network down.
  BrimelModuleNet::CloseNetGame(module, false, 2, -1.0f);
  module->ShowLevelFinishedMenu();
  // Showing the screen must not stop the network by itself. The stop follows in a later frame, so
  // the calls are looked at again after 0.2 seconds.
  EXPECT_FALSE(HostWasAsked("StopNetwork 1"));
  Seconds(0.2);
  const std::vector<std::string>& calls = engine::Network().Host().GetCalls();
  const auto stop = std::find(calls.begin(), calls.end(), "StopNetwork 1");
  ASSERT_NE(stop, calls.end());
  // The search begins at the stop and not at the start of the list, so a shutdown made before the
  // stop would not count.
  EXPECT_NE(std::find(stop, calls.end(), "ShutdownNetwork"), calls.end()) << "after the stop";
  EXPECT_FALSE(engine::Network().IsNetGame());
}

TEST_F(BrimelModuleNetTest, CriticalErrorsReachTheGameOnlyWhileTheNetworkRuns) {
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  // The code standing before the error is kept for comparison, so the offline check does not
  // depend on what the game starts with.
  const int before = g_pBrimelGame->GetNetErrorCode();
  module->OnCriticalNetworkError(1);
  EXPECT_EQ(g_pBrimelGame->GetNetErrorCode(), before) << "offline there is no network to fail";
  StartServer();
  // Kind 1 becomes code 13 and kind 2 becomes 21. Both go through the same module with one frame
  // between them, so the second also shows that a new error replaces the code of the earlier one.
  for (const auto& [kind, code] : {std::pair{1, 13}, std::pair{2, 21}}) {
    module->OnCriticalNetworkError(kind);
    EXPECT_EQ(g_pBrimelGame->GetNetErrorCode(), code) << kind;
    Frames(1);
  }
}

TEST_F(BrimelModuleNetTest, TheWatchingCameraStands160AboveTheFirstSpawnPoint) {
  // Makes both control objects in the level count as spawn points, so the test can tell which of
  // them the camera picks.
  names.names["SpawnPoint"] = &ControlObject::s_RTTI;
  BrimelModuleNet* module = BootNet("object(\"ControlObject\", \"Spawn\") {\n  position([100, 20, 300])\n}\n"
                                    "object(\"ControlObject\", \"Spawn2\") {\n  position([-100, 0, 0])\n}\n");
  ASSERT_NE(module, nullptr);
  IBaseCamera* camera = module->GetWatchingCamera();
  ASSERT_NE(dynamic_cast<SpectateCamera*>(camera), nullptr) << "the spectator class answers the module";
  // Only the height changes: 20 + 160 = 180, while x and z are those of the first spawn point. Had
  // the second one been chosen, the camera would stand at -100, 160, 0.
  EXPECT_EQ(camera->GetPosition(), vec3(100.0f, 180.0f, 300.0f));
  EXPECT_EQ(module->GetMainCamera(), camera);
}

TEST_F(BrimelModuleNetTest, TheScoreboardActionShowsThenHidesTheScoreboard) {
  // The mapping is made before the boot, since the module already has to have its mode when the
  // test first looks.
  names.names["GameModeKelvoSimpleRaceMultiplayer"] = &GameMode::s_RTTI;
  StartServer();
  BrimelModuleNet* module = BootNet();
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->GetGameMode(), nullptr) << "the generic mode binds to the module";
  // A value of 1 is a press and 0 a release. Only presses switch the scoreboard, so it takes a
  // second press to hide it; reacting to releases as well would close it as soon as the key is let
  // go.
  module->HandleInputAction(43, 1.0f);
  EXPECT_TRUE(module->IsScoreboardShown());
  module->HandleInputAction(43, 0.0f);
  EXPECT_TRUE(module->IsScoreboardShown()) << "a release changes nothing";
  module->HandleInputAction(43, 1.0f);
  EXPECT_FALSE(module->IsScoreboardShown());
}

TEST_F(BrimelModuleNetTest, ThePrecacheListNamesEverythingInOrderAndKeepsDuplicates) {
  // The first group names two maps and the second none. Both maps are expected in file order, and
  // the empty group must add nothing, not even an empty name.
  WriteDataFile("Arena.trk", "!Group(s)\n!InGameMap(s)\nGroup(\"a\") {\n  InGameMap(\"map_a.dds\")\n"
                             "  InGameMap(\"map_b.dds\")\n}\nGroup(\"b\") {\n}\n");
  // Numbered sounds are found by what exists on disk, so one file is written for each variant
  // expected below. Only names are collected, which is why a single letter will do as content. Of
  // the six water effects just the first has a file, and the others are listed all the same.
  for (const char* file : {"gun_moving_00.wav", "gun_moving_01.wav", "scratching_joint_wood_00.wav", "break_big_00.wav",
                           "break_big_01.wav", "Sounds/Weapons/rifle_shot_00.wav", "Sounds/Weapons/rifle_shot_01.wav",
                           "Sounds/Weapons/rifle_reload_00.wav", "Sounds/Weapons/rifle_empty_00.wav",
                           "Sounds/Bow/twang_00.wav", "Sounds/Bow/string.wav", "Sounds/Bow.wav", "DuckOut_00.wav",
                           "WaterRings_L_emiter.fx"}) {
    WriteDataFile(file, "x");
  }
  // A weapon sound with an empty base name names the single file "folder".wav.
  WriteDataFile("WeaponSoundsDef.scr",
                "!WeaponSound(s, s, s, s, s)\nWeaponSound(\"rifle\", \"Sounds/Weapons\", \"rifle_shot\", "
                "\"rifle_reload\", \"rifle_empty\")\nWeaponSound(\"bow\", \"Sounds/Bow\", \"twang\", \"\", \"\")\n");
  BrimelModuleNet* module = BootNet("", "BrimelModuleNet");
  ASSERT_NE(module, nullptr);
  std::vector<std::string> base;
  // The qualified call gives the list of the base class alone. Its length is the offset at which
  // the network module's own names begin.
  module->BrimelModule::GetResourcesUsed(base);
  std::vector<std::string> list;
  module->GetResourcesUsed(list);
  // Checked before any slicing, because the iterators below would otherwise run past the end.
  // After the base names come 32 shared names and then 109 world sounds, so the rest starts at
  // base + 141.
  ASSERT_GE(list.size(), base.size() + 32 + 109);
  const std::vector<std::string> shared(list.begin() + static_cast<long>(base.size()),
                                        list.begin() + static_cast<long>(base.size()) + 32);
  EXPECT_EQ(shared.front(), "WUQ2_MultiP_Won_01.ogg");
  EXPECT_EQ(shared[4], "") << "the two empty HUD names are kept";
  EXPECT_EQ(shared[7], "Data/Sounds/Net/Msg/Default");
  EXPECT_EQ(shared.back(), "reward.wav");
  EXPECT_EQ(list[base.size() + 32], "data/sounds/explosion/dynamite_explosion_new.wav");
  // The last of the 109 world sounds, at offset 108. Together with the first one above it fixes
  // both ends of the block.
  EXPECT_EQ(list[base.size() + 32 + 108], "data/sounds/pawn/steps/stepwood3.wav");
  // Two entries of the same name are correct here: the list is not freed of duplicates, and
  // removing them would shift every offset used in this test.
  EXPECT_EQ(std::count(list.begin(), list.end(), "Dace_Heart_Beat.wav"), 2);
  EXPECT_EQ(std::count(list.begin(), list.end(), "MPPlayer1_Hit_7.wav"), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), "MPPlayer2_Hit_7.wav"), 0);
  // Only names that begin with "Weapon" are looked for, so the sound files under "Sounds/Weapons"
  // do not disturb the check.
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const std::string& name) { return name.rfind("Weapon", 0) == 0; }))
      << "without a weapons table no weapon is listed";
  const std::vector<std::string> tail(list.begin() + static_cast<long>(base.size()) + 32 + 109, list.end());
  const std::string wood = "scratching_joint_wood_00.wav";
  // The tail is compared as a whole, so an extra, missing or moved name fails. For the rifle the
  // empty click comes before the reload, unlike in the script. The bow's two empty names both give
  // "Sounds/Bow.wav", and "Sounds/Bow/string.wav", although on disk, is not listed: an empty base
  // name does not sweep the folder.
  const std::vector<std::string> expected = {
      // The tumble sound of each of the seven wooden materials, then the break sounds.
      wood, wood, wood, wood, wood, wood, wood, "break_big_00.wav", "break_big_01.wav",
      "map_a.dds", "map_b.dds",
      "Sounds/Weapons/rifle_shot_00.wav", "Sounds/Weapons/rifle_shot_01.wav", "Sounds/Weapons/rifle_empty_00.wav",
      "Sounds/Weapons/rifle_reload_00.wav", "Sounds/Bow/twang_00.wav", "Sounds/Bow.wav", "Sounds/Bow.wav",
      // Voice events 29 to 31 all name the duck-out sound.
      "DuckOut_00.wav", "DuckOut_00.wav", "DuckOut_00.wav",
      "gun_moving_00.wav", "gun_moving_01.wav",
      "WaterRings_L_emiter.fx", "WaterRings_particle.fx", "OneWaterRing_emiter.fx", "OneWaterRing_particle.fx",
      "HorseWater_emiter.fx", "HorseWater_particle.fx"};
  EXPECT_EQ(tail, expected);
}

// The framework's network module makes its weapons table from the bundled
// weapon scripts; the precache lists the voice-event sounds any player may
// play, and the module answers weapon components by name.
TEST_F(BrimelModuleNetTest, TheNetworkModulesWeaponsTableAndVoiceEventsReachThePrecache) {
  // The scripts and sounds have to be in the level's data folder before the boot, because the
  // module builds its weapons table from them. The sounds are needed for the voice events checked
  // at the end.
  for (const char* file : {"WeaponsParams.scr", "Traces.scr", "DuckIn.wav", "DuckOut_1.wav", "DuckOut_2.wav",
                           "WallStart.wav"}) {
    std::filesystem::copy_file(std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix") / file,
                               dir_ / "data" / file);
  }
  BrimelModuleNet* module = BootNet("", "BrimelModuleNet");
  ASSERT_NE(module, nullptr);
  auto* table = dynamic_cast<WeaponsParamsObject*>(module->GetWeaponsParams());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetTable(), nullptr);
  const WeaponDefinition* winchester = table->GetTable()->FindWeapon("WeaponRifleWinchesterAlphaNet");
  ASSERT_NE(winchester, nullptr) << "the network copies of a rifle come from a called sub";
  auto* ammo = dynamic_cast<WpnAmmo*>(module->FindParam("AmmoWinchester"));
  ASSERT_NE(ammo, nullptr);
  // Both sides are pointers, so this asks for the very same ammo object and not for an equal copy
  // made while inheriting.
  EXPECT_EQ(winchester->FindAmmo(0), ammo) << "inherited from the rifle through its network parent";
  EXPECT_EQ(ammo->m_iCapacity, 12);
  EXPECT_EQ(ammo->GetAmmoType(), 0);
  EXPECT_NE(table->GetTable()->FindTraces("AttackRifleButt"), nullptr);
  std::vector<std::string> list;
  module->GetResourcesUsed(list);
  // These variants are numbered with one digit, while the test before uses two, and both forms
  // have to be found. The three names must also stand next to each other in this order.
  const std::vector<std::string> voices = {"DuckIn.wav", "DuckOut_1.wav", "DuckOut_2.wav"};
  const auto duckIn = std::find(list.begin(), list.end(), "DuckIn.wav");
  ASSERT_NE(duckIn, list.end());
  EXPECT_EQ(std::vector<std::string>(duckIn, duckIn + 3), voices);
  EXPECT_EQ(std::count(list.begin(), list.end(), "DuckOut_2.wav"), 3) << "three duck-out events share one sound";
  EXPECT_EQ(std::count(list.begin(), list.end(), "WallStart.wav"), 1);
}

// With our weapon script and its effect files, the network module's precache
// names the muzzle and hit effects a client must have, and a rifle shot's
// muzzle pairs start where the shot is fired.
TEST_F(BrimelModuleNetTest, OurWeaponEffectsReachThePrecacheAndARifleShotStartsItsMuzzleFlash) {
  const std::filesystem::path source = ZX_TEST_DATA_DIR "/../../data/Zephyrix";
  for (const char* file : {"WeaponsParams.scr", "Traces.scr", "BulletBehaviour.scr"})
    std::filesystem::copy_file(source / file, dir_ / "data" / file);
  for (const char* folder : {"Data/Fx/Weapon", "Data/Sounds/weapon"}) {
    // The recursive copy does not create missing parents of its target, so the whole folder chain
    // is made first. The contents of the source folder then land directly inside it.
    std::filesystem::create_directories(dir_ / "data" / folder);
    std::filesystem::copy(source / folder, dir_ / "data" / folder, std::filesystem::copy_options::recursive);
  }
  BrimelModuleNet* module = BootNet("", "BrimelModuleNet");
  ASSERT_NE(module, nullptr);
  std::vector<std::string> list;
  module->GetResourcesUsed(list);
  // Only presence is checked here, not order or number, since this list depends on everything the
  // weapon script refers to.
  for (const char* file : {"Data/Fx/Weapon/RifleMuzzleComb_emiter.fx", "Data/Fx/Weapon/RifleMuzzlesparks_particle.fx",
                           "Data/Fx/Weapon/PistolMuzzleComb_emiter.fx", "Data/Fx/Weapon/HitDust_emiter.fx",
                           "Data/Fx/Weapon/HitDust2_particle.fx", "Data/Fx/Weapon/HitSparks_emiter.fx",
                           "Data/Fx/Weapon/BulletTrail_emiter.fx", "Data/Sounds/weapon/Rifle/Rifle_Shot_2.wav"}) {
    EXPECT_NE(std::find(list.begin(), list.end(), file), list.end()) << file;
  }

  auto* shot = dynamic_cast<WpnAttackFire*>(module->FindParam("AttackRifleShot"));
  ASSERT_NE(shot, nullptr);
  const WpnFXFire* muzzle = shot->GetFireFX();
  ASSERT_NE(muzzle, nullptr);
  const FxPairList& flash = muzzle->GetFireFX(0);
  // Asserted rather than expected, because the loop at the end indexes the pairs by the number of
  // started effects.
  ASSERT_EQ(flash.pairs.size(), 3u) << "the flash, its smoke and its sparks";
  IFXManager* fx = module->GetFXManager();
  ASSERT_NE(fx, nullptr);
  FxPlacement where;
  where.position = vec3(120.0f, 80.0f, -300.0f);
  where.direction = vec3(0.0f, 0.0f, 1.0f);
  // Receives one id for each started pair, in the order of the list, so entry i can be compared
  // with pair i below.
  std::vector<int> started;
  StartFxPairs(flash, where, &started, false, fx);
  ASSERT_EQ(started.size(), 3u);
  for (size_t i = 0; i < started.size(); ++i) {
    // The running instance is looked up by its id. It has to carry the emitter and particle of its
    // own pair and stand exactly where the shot was placed, not at the origin.
    const IFXManager::SAttached* instance = fx->FindAttached(started[i]);
    ASSERT_NE(instance, nullptr) << i;
    EXPECT_EQ(instance->emitterId, flash.pairs[i].emitter);
    EXPECT_EQ(instance->particleId, flash.pairs[i].particle);
    EXPECT_EQ(instance->position, where.position);
  }
}

// The name is cut at the last slash, which stays in front, and only the part after the last dot is
// replaced. So "Data/Maps/a.b/track.v2.exp" gives "/track.v2.trk": neither the dot in the folder
// nor the first one in the name counts. Without a slash the whole name is used.
TEST(NetPrecacheTrackGroupTest, TheTrackGroupFileKeepsTheLastSlash) {
  const std::pair<const char*, const char*> cases[] = {{"Data/Maps/arena_01/arena_01.exp", "/arena_01.trk"},
                                                       {"arena_02.exp", "arena_02.trk"},
                                                       {"Data/Maps/a.b/track.v2.exp", "/track.v2.trk"}};
  for (const auto& [path, file] : cases) EXPECT_EQ(net_precache::TrackGroupFileName(path), file) << path;
}

TEST_F(BrimelModuleNetTest, ABreakToTheMenuStopsRenderingTheLevelAndTheReturnStartsIt) {
  BrimelModuleNet* module = BootNet("", "BrimelModuleNet");
  ASSERT_NE(module, nullptr);
  // The break is reached by its name through the module's method table, not by a direct C++ call,
  // so this also checks that LevelBreak is registered there.
  module->FindMethod("LevelBreak")->Invoke(module);
  EXPECT_FALSE(engine::LevelServices().renderingEnabled);
  EXPECT_TRUE(module->IsBreakSet());
  // The return has to undo both effects of the break. The rendering switch belongs to the level
  // services and not to the module, so clearing the module's own flag alone would leave the level
  // undrawn.
  module->ReturnFromMenu();
  EXPECT_TRUE(engine::LevelServices().renderingEnabled);
  EXPECT_FALSE(module->IsBreakSet());
}

}  // namespace
}  // namespace kelvo_test
