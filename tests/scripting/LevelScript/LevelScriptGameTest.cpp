// Level scripting as the race game runs it: the game booted by the engine, a
// level file loaded, frames stepped, and a save taken mid-chain restored into
// a freshly loaded level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/main_loop.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace level_script_test {
namespace {

constexpr const char* kLevelFile = ZX_TEST_DATA_DIR "/levels/level_script.lvl";

class LevelScriptGameTest : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ScriptLog().clear();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    created = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(dynamic_cast<KelvoGame*>(created), nullptr);
    ASSERT_EQ(created->Initialize("--wd -nologos", 1, nullptr, 0, 0), 0);
    engine::FrameLoop().SetStep(0.25);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    // The game's own objects stand before any level does.
    Run(1.0);
    ScriptLog().clear();
    LoadLevelFile();
  }
  void TearDown() override {
    if (module) engine::UnloadLevel(module);
    SgController::GetInstance().SetSaveManager(nullptr);
    if (created) created->TryQuit();
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }

  void LoadLevelFile() {
    module = engine::LoadLevel("BrimelModule", kLevelFile);
    ASSERT_NE(module, nullptr);
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, created); }
  template <typename T>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  // When the stand-in of the name did its work, relative to `from`; -1 when it did not.
  static std::vector<double> TimesOf(const char* name, double from) {
    std::vector<double> times;
    for (const ScriptEvent& event : ScriptLog()) {
      if (event.name == name) times.push_back(event.time - from);
    }
    return times;
  }

  // Saves the game, unloads the level and loads the save into the level loaded anew.
  void SaveAndLoadIntoAFreshLevel() {
    SgMemory image;
    ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
    const int firstId = module->GetID();
    engine::UnloadLevel(module);
    module = nullptr;
    // The engine numbers the fresh level's objects as it did the first time.
    engine::ObjectManager().SetNextIDValue(firstId);
    LoadLevelFile();
    ASSERT_EQ(module->GetID(), firstId);
    ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
  }

  IGame* created = nullptr;
  ILevel* module = nullptr;
};

TEST_F(LevelScriptGameTest, TheLevelsTriggersConditionsAndChainsRunOnTheGamesClock) {
  const double loaded = engine::Tools().GetTime();
  Run(8.0);
  // Enabled at the first frame (0.25 s); the time condition starts at the first
  // check and holds at the first check more than a second later (1.75 s).
  EXPECT_EQ(TimesOf("Start", loaded), (std::vector<double>{1.75}));
  EXPECT_EQ(TimesOf("Finish", loaded), (std::vector<double>{4.75}));
  EXPECT_EQ(TimesOf("Beat", loaded), (std::vector<double>{1.25, 2.25, 3.25, 4.25, 5.25}));
  EXPECT_EQ(TimesOf("Done", loaded), (std::vector<double>{6.25}));
  EXPECT_EQ(Find<Trigger>("Go")->nTimes, 0);
  EXPECT_FALSE(Find<TriggerCyclic>("Pulse")->IsEnabled());
  EXPECT_EQ(Find<Action>("Start")->GetNext(), Find<Action>("Hold"));
  auto* hints = dynamic_cast<IModuleHints*>(module);
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->GetHintText(), "&Hint_Go&") << "the instants ran when the hold ended";
}

TEST_F(LevelScriptGameTest, ASaveMidChainRestoresEveryValueIntoAFreshLevel) {
  Run(3.0);  // the start ran at 1.75 s; the hold runs until 4.75 s; three beats so far
  auto* go = Find<Trigger>("Go");
  auto* pulse = Find<TriggerCyclic>("Pulse");
  ASSERT_EQ(TimesOf("Start", 0).size(), 1u);
  ASSERT_EQ(pulse->GetCyclesLeft(), 3);
  ASSERT_EQ(go->nTimes, 0);
  auto* later = Find<cnd_TimePassed>("Later");
  later->bNegate = true;
  later->m_And = Find<Condition>("Never");
  pulse->Disable();
  pulse->Enable();  // counts afresh from five
  pulse->nCyclicTimes = 7;
  ASSERT_EQ(pulse->GetCyclesLeft(), 5);

  ASSERT_NO_FATAL_FAILURE(SaveAndLoadIntoAFreshLevel());

  go = Find<Trigger>("Go");
  pulse = Find<TriggerCyclic>("Pulse");
  auto* ready = Find<Condition>("Ready");
  EXPECT_EQ(go->nTimes, 0);
  EXPECT_TRUE(go->IsEnabled());
  EXPECT_EQ(go->cCondition, ready);
  EXPECT_EQ(ready->m_And, Find<Condition>("Later"));
  later = Find<cnd_TimePassed>("Later");
  EXPECT_TRUE(later->bNegate);
  EXPECT_EQ(later->m_And, Find<Condition>("Never"));
  EXPECT_TRUE(later->IsStarted());
  later->bNegate = false;
  later->m_And = nullptr;
  EXPECT_TRUE(later->EvaluateQuiet()) << "its start time came back";
  EXPECT_EQ(Find<Action>("Start")->GetNext(), Find<Action>("Hold"));
  EXPECT_EQ(Find<Action>("Instants")->GetNext(), Find<Action>("Finish"));
  EXPECT_EQ(pulse->GetCyclesLeft(), 5);
  EXPECT_TRUE(pulse->IsEnabled());
  EXPECT_EQ(pulse->cEndCondition, Find<Condition>("Never"));
}

// The chain and the pulse go on from the load as if no save had happened:
// pending waits and cycles come back with the save, and what the fresh level
// would start by itself does not run a second time.
TEST_F(LevelScriptGameTest, APendingChainGoesOnAfterTheLoad) {
  const double loaded = engine::Tools().GetTime();
  Run(3.0);
  ASSERT_EQ(TimesOf("Start", loaded), (std::vector<double>{1.75}));
  ASSERT_EQ(TimesOf("Beat", loaded).size(), 2u);
  ASSERT_NO_FATAL_FAILURE(SaveAndLoadIntoAFreshLevel());
  Run(6.0);
  EXPECT_EQ(TimesOf("Start", loaded), (std::vector<double>{1.75}));
  EXPECT_EQ(TimesOf("Finish", loaded), (std::vector<double>{4.75}));
  EXPECT_EQ(TimesOf("Beat", loaded), (std::vector<double>{1.25, 2.25, 3.25, 4.25, 5.25}));
  EXPECT_EQ(TimesOf("Done", loaded), (std::vector<double>{6.25}));
}

}  // namespace
}  // namespace level_script_test
