/*
 * Runs the Kelvo settings against a fake game and a fake intro, which record what the settings ask
 * of them and answer from plain fields. Each test builds the settings through one helper, sets
 * those fields, calls the settings and then reads the counters and regions back. Covered are the
 * binding sets, full loads held back during the logo, the leaderboard choice and the local region
 * file. The settings keep pointers to the fake game, so it has to outlive them.
 */
#include "race/Game/SettingsKelvo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KelvoSettingsFixture.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "race/Game/InputSettingsKelvo.h"

namespace kelvo_test {
namespace {

// Only the lock and the logo flag matter here; the remaining calls do nothing, so a test moves the
// logo on by setting logoPlaying itself.
class FakeIntro : public IIntroLogoGate {
 public:
  void Start() override {}
  std::mutex& FlagLock() override { return lock; }
  void BeginKeyWaitLocked() override {}
  bool IsLogoPlayingLocked() const override { return logoPlaying; }
  void RequestSkipLocked() override {}
  void WaitForLogoEnd() override {}
  void ContinueAfterStartUp() override {}

  std::mutex lock;
  bool logoPlaying = false;
};

// One object stands behind both interfaces, so a test sees profile loads and Kelvo calls in the
// same place.
class FakeRaceGame : public ISettingsGame, public ISettingsKelvoGame {
 public:
  // ISettingsGame
  void OnProfileLoaded(bool found) override { loads.push_back(found); }
  // ISettingsKelvoGame
  IIntroLogoGate* GetIntroLogoGate() override { return withIntro ? &intro : nullptr; }
  // Counts the request even when it is turned down, so a test can tell "asked and refused" from
  // "never asked".
  bool DeferFullSettingsLoad() override {
    ++deferred;
    return takesDeferredLoads;
  }
  void ClearContentFlags() override { ++contentFlagClears; }
  bool FindLeaderboardName(int id, std::string& name) override {
    const auto found = leaderboards.find(id);
    if (found == leaderboards.end()) return false;
    name = found->second;
    return true;
  }
  int FindLeaderboardId(const std::string& name) override {
    for (const auto& [id, known] : leaderboards) {
      if (known == name) return id;
    }
    // The same value the tests pass to OnRegionHook for no leaderboard.
    return -1;
  }
  void SetMacroregion(int region) override { macroregion = region; }
  void SetMicroregion(int region) override { microregion = region; }

  FakeIntro intro;
  bool withIntro = true;
  bool takesDeferredLoads = true;
  int deferred = 0;
  int contentFlagClears = 0;
  std::vector<bool> loads;
  std::map<int, std::string> leaderboards = {{4, "FRIENDS"}, {9, "NATIONAL"}};
  int macroregion = -1;
  int microregion = -1;
};

class SettingsKelvoTest : public KelvoSettingsTest {
 protected:
  // Made as the race game makes them: game hooks first, then Init.
  SettingsKelvo& MakeSettings(bool withGame = true) {
    // A second call destroys the previous settings, so a reference returned earlier must not be
    // used after it.
    settings = std::make_unique<SettingsKelvo>();
    g_pSettings = settings.get();
    if (withGame) {
      settings->SetGame(&game);
      settings->SetKelvoGame(&game);
    }
    settings->Init();
    return *settings;
  }

  // Declared before settings so that it is destroyed after them.
  FakeRaceGame game;
  std::unique_ptr<SettingsKelvo> settings;
};

TEST_F(SettingsKelvoTest, MakesRaceBindingSetsAndHandsTheEngineItsMaskAtStartUp) {
  SettingsKelvo& s = MakeSettings();
  ASSERT_NE(dynamic_cast<InputSettingsKelvo*>(s.GetInputSettings()), nullptr);
  // A preset other than the fresh set's 0, so the copy shows that it took its source's value.
  s.GetInputSettings()->SetPadPreset(2);
  std::unique_ptr<InputSettings> copy(s.CreateInputSettings(s.GetInputSettings()));
  ASSERT_NE(dynamic_cast<InputSettingsKelvo*>(copy.get()), nullptr);
  EXPECT_EQ(copy->GetPadPreset(), 2);
  std::unique_ptr<InputSettings> fresh(s.CreateInputSettings(nullptr));
  EXPECT_EQ(fresh->GetPadPreset(), 0);
  EXPECT_EQ(fresh->GetActionCount(), InputSettingsKelvo::kActionCount);
  EXPECT_EQ(engine::Tools().GetGameSettingsMask(), 0);
  s.OnStartUp();
  EXPECT_EQ(engine::Tools().GetGameSettingsMask(), 127);
}

TEST_F(SettingsKelvoTest, AFullLoadWaitsWhileTheLogoPlays) {
  SettingsKelvo& s = MakeSettings();
  // Init may load on its own, so the tests compare against the counts taken after it.
  const size_t loadsAfterInit = game.loads.size();
  const int clearsAfterInit = game.contentFlagClears;
  game.intro.logoPlaying = true;
  s.LoadSettings(true);
  EXPECT_EQ(game.deferred, 1);
  EXPECT_EQ(game.loads.size(), loadsAfterInit);
  EXPECT_EQ(game.contentFlagClears, clearsAfterInit);

  // A reduced load is not held back, nor is a full one once the logo is over.
  s.LoadSettings(false);
  game.intro.logoPlaying = false;
  s.LoadSettings(true);
  EXPECT_EQ(game.deferred, 1);
  // The reduced load and the later full one each clear the flags once; the deferred one added
  // nothing.
  EXPECT_EQ(game.contentFlagClears, clearsAfterInit + 2);
  ASSERT_FALSE(game.loads.empty());
  EXPECT_GT(game.loads.size(), loadsAfterInit);
}

TEST_F(SettingsKelvoTest, AFullLoadThatNobodyCanRunLaterRunsAtOnce) {
  SettingsKelvo& s = MakeSettings();
  const size_t loadsAfterInit = game.loads.size();
  game.intro.logoPlaying = true;
  game.takesDeferredLoads = false;
  // The game is asked once and declines, so the load runs within this same call.
  s.LoadSettings(true);
  EXPECT_EQ(game.deferred, 1);
  EXPECT_EQ(game.loads.size(), loadsAfterInit + 1);
}

TEST_F(SettingsKelvoTest, LeaderboardChoiceFallsBackToTheDefaultName) {
  SettingsKelvo& s = MakeSettings();
  EXPECT_EQ(s.GetLeaderboardName(), "WORLDWIDE");
  const struct {
    int id;
    const char* name;
  } choices[] = {{9, "NATIONAL"}, {-1, "WORLDWIDE"}, {4, "FRIENDS"}, {5, "WORLDWIDE"}};
  // Both unknown ids, -1 and 5, follow a known one, so keeping the previous name instead of
  // falling back to the default would fail.
  for (const auto& c : choices) {
    s.OnRegionHook(c.id);
    EXPECT_EQ(s.GetLeaderboardName(), c.name) << c.id;
  }
  EXPECT_EQ(s.FindRegionByName("NATIONAL"), 9);
  EXPECT_EQ(s.FindRegionByName("nowhere"), -1);

  // Id 4 is in the fake's table, but with no game attached there is nothing to look it up in.
  SettingsKelvo& alone = MakeSettings(false);
  alone.OnRegionHook(4);
  EXPECT_EQ(alone.GetLeaderboardName(), "WORLDWIDE");
  EXPECT_EQ(alone.FindRegionByName("FRIENDS"), -1);
}

TEST_F(SettingsKelvoTest, LocalRegionFileSetsBothRegions) {
  SettingsKelvo& s = MakeSettings();
  s.ReadLocalRegion();  // no file: nothing changes
  EXPECT_EQ(game.macroregion, -1);
  EXPECT_EQ(game.microregion, -1);
  ClearScriptCache();
  // The keyword in lower case still counts, and Other(8) touches neither region.
  WriteDataFile(SettingsKelvo::kLocalRegionPath,
                "!MacroregionIdent(i)\n!MicroregionIdent(i)\n!Other(i)\n"
                "macroregionident(3)\nOther(8)\nMicroregionIdent(12)\n");
  s.ReadLocalRegion();
  EXPECT_EQ(game.macroregion, 3);
  EXPECT_EQ(game.microregion, 12);
  ClearScriptCache();
  WriteDataFile(SettingsKelvo::kLocalRegionPath, "!MacroregionIdent(s)\nMacroregionIdent(\"north\")\n");
  s.ReadLocalRegion();
  // Macroregion drops from 3 to 0, while microregion keeps 12 because this file doesn't mention
  // it.
  EXPECT_EQ(game.macroregion, 0);  // not a number
  EXPECT_EQ(game.microregion, 12);
}

}  // namespace
}  // namespace kelvo_test
