#pragma once
// The race game booted through the engine with a level of the framework's
// level module: the level file is written into the test's data folder and
// started as the command line's level.

#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "tests/race/Game/KelvoGameFixture.h"
#include "tests/race/Modules/ModuleTestClasses.h"
#include "tests/support/LoadingScreen.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {

class LevelModuleFixture : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ModuleTestLog().clear();
    SetModuleRaceSource(nullptr);
  }
  void TearDown() override {
    SetModuleRaceSource(nullptr);
    if (booted) {
      UninitializeGameScript();
      booted = nullptr;
    }
    KelvoGameFixture::TearDown();
  }

  // A level "Data/Maps/<name>/<name>_StartProp.scr" naming the module class,
  // with the module's field lines and further objects.
  void WriteLevel(const std::string& name, const std::string& moduleFields, const std::string& objects = "",
                  const std::string& descriptionExtra = "", const std::string& moduleClass = "BrimelModule") {
    const std::string level = "Data/Maps/" + name + "/" + name + ".exp";
    WriteDataFile(level, "!module(s)\n!object(s, s)\n!float(s, f)\n!int(s, i)\n!bool(s, i)\n!text(s, s)\n"
                         "!position(v3)\nmodule(\"" + moduleClass + "\") {\n" +
                             moduleFields + "}\n" + objects);
    WriteDataFile("Data/Maps/" + name + "/" + name + "_StartProp.scr",
                  "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\n!DescriptionWave(s)\n"
                  "!DescriptionMusic(s)\n!GameCharacter()\n!AdditionalWave(s)\nTitle(\"" +
                      name + "\")\nIndex(1)\nLevelMap(\"" + level + "\") {\n  MapId(1)\n  SubmapId(0)\n" +
                      descriptionExtra + "}\n");
  }

  // Boots the race game through the engine and plays the level: the frames
  // step on until the level stands as a player first sees it running.
  BrimelModule* BootWithLevel(const std::string& name) {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    g_pClassLookup = &names;
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    if (!booted) return nullptr;
    EXPECT_EQ(booted->Initialize(("--wd " + levelSwitch + " " + name).c_str(), 1, nullptr, 0, 0), 0);
    Frames(1);
    RunThroughLoadingScreen();
    return Module();
  }

  // Steps through the menu's loading screen of a level being loaded (at
  // once when the menu is a double, which a test ends itself, or the data
  // has no loading screen); answers the frames stepped.
  int RunThroughLoadingScreen() {
    return test_support::RunThroughLoadingScreen([this](int frames) { Frames(frames); });
  }
  int RunThroughFadeIn() {
    return test_support::RunThroughFadeIn([this](int frames) { Frames(frames); });
  }
  // The command-line switch that names the level (with any switches before it).
  std::string levelSwitch = "-level";

  static BrimelModule* Module() { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, booted); }
  void Seconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }

  // Serves the race modes under every mode name.
  void ServeRaceModes() {
    for (const char* name :
         {"GameMode", "GameModeKelvo", "GameModeKelvoSimpleRace", "GameModeKelvoDetonator",
          "GameModeKelvoStuntChallenge", "GameModeKelvoTimeChallenge", "GameModeKelvoTimeAttack",
          "GameModeKelvoArena", "GameModeKelvoEliminator", "GameModeKelvoGateChallenge",
          "GameModeKelvoStuntChallengeMultiplayer", "GameModeKelvoDetonatorMultiplayer",
          "GameModeKelvoFreeRaceMultiplayer", "GameModeKelvoArenaMultiplayer", "GameModeKelvoFlag",
          "GameModeKelvoEliminatorMultiplayer", "GameModeKelvoSimpleRaceMultiplayer"}) {
      names.names[name] = &TestRaceMode::s_RTTI;
    }
    for (const char* name : {"MutatorBoostMadness", "MutatorFreeRace", "MutatorEvent", "MutatorNoBoost",
                             "MutatorNoCollisions", "MutatorForceFPP"}) {
      names.names[name] = &TestModuleChild::s_RTTI;
    }
  }
  TestRaceMode* Mode() const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* mode = dynamic_cast<TestRaceMode*>(object)) return mode;
    }
    return nullptr;
  }

  RecordingLookup names;
  IGame* booted = nullptr;
};

}  // namespace kelvo_test
