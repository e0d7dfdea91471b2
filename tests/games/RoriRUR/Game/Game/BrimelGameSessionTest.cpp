#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "platform/engine/services/platform_events.h"
#include "tests/games/RoriRUR/Game/Game/BrimelGameTestFixture.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"

namespace brimel_test {
namespace {

// The statistics stand-in scores a value as the value itself.
class SessionStatistics : public GameObject, public IStatisticsScore {
 public:
  static CRTTIGameScript<SessionStatistics> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int32_t GetScore(int value) const override { return value; }
};
CRTTIGameScript<SessionStatistics> SessionStatistics::s_RTTI("BsTestStatistics", 0x2F7F0, &NoRTTIFields,
                                                             &GameObject::s_RTTI);

// One object plays both the init info and its level content, so a test can change a field and the
// next query sees it. With hasContent false it is an init info without content.
class SessionInitInfo : public IGSObject, public IInitInfoLevelContent, public ILevelContent {
 public:
  const ILevelContent* GetLevelContent() const override { return hasContent ? this : nullptr; }
  std::string GetLocationNameKey(int difficulty) const override { return "&Loc" + std::to_string(difficulty) + "&"; }
  std::string GetLevelTitleKey() const override { return "&Title&"; }
  int GetMapId() const override { return mapId; }
  int GetSubMapId() const override { return subMapId; }
  int GetNetModeIndex() const override { return netMode; }
  bool hasContent = true;
  int mapId = 3;
  int subMapId = 2;
  int netMode = -1;
};

// Used only as a local object placed into activeGameModule; it exists to supply a map name for the
// session report.
class SessionModule : public ILevel, public IModuleMapObject {
 public:
  bool HasMapObject() const override { return true; }
  std::string GetMapName() const override { return "canyon_02"; }
};

class SessionContent : public IMapContentService {
 public:
  std::string GetTrackMapName(int track) const override { return track == 1 ? "tor_01" : "desert_00"; }
  std::string GetMapName(int mapId) const override { return "map" + std::to_string(mapId); }
};

class SessionInput : public InputSettings {
 public:
  const char* GetActionName(int) const override { return ""; }
  int GetActionGroup(int) const override { return 0; }
  int GetActionCount() const override { return 0; }
};

class BrimelGameSessionTest : public BrimelGameFixture {
 protected:
  void SetUp() override {
    BrimelGameFixture::SetUp();
    g_pSettings = new BrimelTestSettings();
    VardexSpy::SetDataCollector(&collector);
  }
  // The collector is a member of this fixture, so it is unhooked before the fixture goes; the
  // developer options are global and would leak into later tests.
  void TearDown() override {
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    BrimelGameFixture::TearDown();
  }
  void ServeStatistics(TestBrimelGame& made) {
    lookup.names["KelvoStatisticsManager"] = &SessionStatistics::s_RTTI;
    ASSERT_NE(made.CreateObject(&SessionStatistics::s_RTTI, true, nullptr), nullptr);
  }

  spy_test::RecordingCollector collector;
};

// The counter doubles and adds the score; past 32 bits it wraps as an
// unsigned value (the sanitizer build fails on a signed overflow here).
TEST_F(BrimelGameSessionTest, SessionCounterDoublesAddsTheScoreAndWrapsAtThirtyTwoBits) {
  TestBrimelGame& made = MakeGame();
  ServeStatistics(made);
  struct Case {
    int32_t old;
    int score;
    int32_t expected;
  };
  // The new value is twice the old plus the score, cut to 32 bits: INT32_MAX with score 1 gives
  // 0xFFFFFFFF, read as -1, and 0x40000000 doubles to 0x80000000, which is INT32_MIN. INT32_MIN
  // doubled loses its only bit and gives 0.
  const std::vector<Case> cases = {
      {0, 1, 1},   {1, 1, 3},           {5, 0, 10},          {INT32_MAX, 1, -1},
      {-1, 1, -1}, {INT32_MIN, 0, 0},   {0x40000000, 0, INT32_MIN},
  };
  for (const Case& c : cases) {
    g_pSettings->m_SessionCounter = c.old;
    made.AddSettingsCounter(c.score);
    EXPECT_EQ(g_pSettings->m_SessionCounter, c.expected) << c.old << " + " << c.score;
  }
}

TEST_F(BrimelGameSessionTest, WithoutStatisticsTheCounterStays) {
  TestBrimelGame& made = MakeGame();
  g_pSettings->m_SessionCounter = 5;
  made.AddSettingsCounter(1);
  // The step is skipped as a whole: doubling without a score would have given 10.
  EXPECT_EQ(g_pSettings->m_SessionCounter, 5);
}

TEST_F(BrimelGameSessionTest, SessionReachesOnlyAnEnabledInProcessCollectorAndNamesNoPlayer) {
  TestBrimelGame& made = MakeGame();
  // A signed-in player with a known name gives the search for "PlayerOne" below something it could
  // find.
  engine::Platform().SetProfile(0, "PlayerOne", 0x1122334455667788ull);
  engine::Platform().SetSignedIn(0, true);
  g_pSettings->m_SessionCounter = 3;

  made.ReportSessionTelemetry();
  EXPECT_TRUE(collector.sessions.empty()) << "telemetry is off unless the developer file switches it on";

  g_DeveloperOptions.VardexSpyEnable = true;
  made.ReportSessionTelemetry();
  // Of the three reports the first is dropped with telemetry off, the second runs without a module
  // and has an empty map name, and the third takes the name from this module.
  SessionModule module;
  g_BrimelGameState.activeGameModule = &module;
  made.ReportSessionTelemetry();
  // Cleared before the ASSERT below, which may leave the test early while module is a local
  // object.
  g_BrimelGameState.activeGameModule = nullptr;

  ASSERT_EQ(collector.sessions.size(), 2u);
  const std::string build = "1.0.0." + std::string(CTools::kBuildText);
  for (const auto& session : collector.sessions) {
    EXPECT_EQ(session.counter, 3);
    EXPECT_EQ(session.build, build);
    // The exact comparison relies on the engine clock standing still between the report and this
    // check.
    EXPECT_EQ(session.hostTime, static_cast<float>(engine::Tools().GetTime()));
    EXPECT_EQ(session.levelTime, 0.0f);
    for (const std::string& text : {session.build, session.mapName}) {
      EXPECT_EQ(text.find("PlayerOne"), std::string::npos);
    }
  }
  EXPECT_EQ(collector.sessions[0].mapName, "");
  EXPECT_EQ(collector.sessions[1].mapName, "canyon_02");
  // The session is a hand-over, not an event: nothing was submitted.
  EXPECT_TRUE(collector.sent.empty());
}

TEST_F(BrimelGameSessionTest, BuildTextIsThePackedNumberDottedElseTheEngineVersion) {
  EXPECT_EQ(BrimelGame::FormatBuildText(0, "1.0.0.1207"), "1.0.0.1207");
  // Each byte becomes one part, highest first and unsigned: 0xFF000010 gives 255.0.0.16. Zero
  // means no packed number and hands back the second argument.
  EXPECT_EQ(BrimelGame::FormatBuildText(0x01020304u, "x"), "1.2.3.4");
  EXPECT_EQ(BrimelGame::FormatBuildText(0xFF000010u, "x"), "255.0.0.16");
}

TEST_F(BrimelGameSessionTest, TrackMapNamesAreAdjustedForTheRace) {
  struct Case {
    const char* name;
    int race;
    const char* expected;
  };
  // The race replaces the ending as two digits, so canyon_00 in race 7 becomes canyon_07, and
  // "tor" also changes its name. Arena names do not take the race number: arena_05 in race 1 gives
  // arena_03, while arena_01 and arena_09 stay. A name as short as "ab" comes back unchanged.
  const std::vector<Case> cases = {
      {"tor_01", 0, "race track 00"},  {"mexico_panama", 3, "mexico_03"}, {"canyon_00", 7, "canyon_07"},
      {"canyon_00", 42, "canyon_42"},  {"arena_05", 1, "arena_03"},       {"arena_13", 2, "arena_07"},
      {"arena_01", 0, "arena_01"},     {"arena_09", 4, "arena_09"},       {"ab", 5, "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(BrimelGame::AdjustTrackMapName(c.name, c.race), c.expected) << c.name;

  TestBrimelGame& made = MakeGame();
  EXPECT_EQ(made.GetTrackMapName(1, 0), "");
  EXPECT_EQ(made.LookUpMapName(4), "");
  SessionContent content;
  g_pSettings->m_ContentService = &content;
  EXPECT_EQ(made.GetTrackMapName(1, 0), "race track 00");
  // The content service names track 2 desert_00, and the adjustment for race 11 then turns it into
  // desert_11.
  EXPECT_EQ(made.GetTrackMapName(2, 11), "desert_11");
  EXPECT_EQ(made.LookUpMapName(4), "map4");
}

TEST_F(BrimelGameSessionTest, LevelQueriesReadTheCurrentLevelContent) {
  TestBrimelGame& made = MakeGame();
  EXPECT_EQ(made.GetCurrentLevelMapId(), -1);
  EXPECT_EQ(made.GetCurrentLevelSortKey(), -1);
  EXPECT_EQ(made.GetCurrentNetMapModeNumber(), -1);
  EXPECT_EQ(made.BuildSaveDescription(), L"");

  SessionInitInfo info;
  g_BrimelGameState.currentInitInfo = &info;
  g_Difficulty = 2;
  EXPECT_EQ(made.GetCurrentLevelMapId(), 3);
  EXPECT_EQ(made.GetCurrentLevelSortKey(), 32);
  // The difficulty of 2 goes into the location key, followed by a comma and the title key; the
  // keys are joined as they are, not translated.
  EXPECT_EQ(made.BuildSaveDescription(), L"&Loc2&, &Title&");
  // The numbers are not the indexes: 2 and 6 both give 0, 3 gives 2 and 4 gives 3. Both -1 and 7
  // give -1.
  const std::vector<std::pair<int, int>> modes = {{-1, -1}, {0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {6, 0}, {7, -1}};
  for (const auto& [index, number] : modes) {
    info.netMode = index;
    EXPECT_EQ(made.GetCurrentNetMapModeNumber(), number) << index;
  }
  info.hasContent = false;
  EXPECT_EQ(made.GetCurrentLevelSortKey(), -1);
  // The info is a local object, so the global pointer must not keep it, and the difficulty is
  // global as well.
  g_BrimelGameState.currentInitInfo = nullptr;
  g_Difficulty = 1;
}

TEST_F(BrimelGameSessionTest, KeyboardLayoutIsUsedForPadPresetsZeroAndSevenUnlessPadIsForced) {
  TestBrimelGame& made = MakeGame();
  EXPECT_FALSE(made.IsKeyboardLayoutUsed());
  SessionInput input;
  g_pSettings->m_InputSettings = &input;
  for (const auto& [preset, used] : std::vector<std::pair<int, bool>>{{0, true}, {7, true}, {1, false}, {6, false}}) {
    input.m_PadPreset = preset;
    EXPECT_EQ(made.IsKeyboardLayoutUsed(), used) << preset;
  }
  // Preset 0 alone would mean keyboard, as shown above, so the false below can only come from the
  // forced pad.
  input.m_PadPreset = 0;
  g_DeveloperOptions.ForceGamepadInput = true;
  EXPECT_FALSE(made.IsKeyboardLayoutUsed());
  g_pSettings->m_InputSettings = nullptr;
}

}  // namespace
}  // namespace brimel_test
