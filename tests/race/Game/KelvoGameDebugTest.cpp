/*
 * Exercises the game's developer helpers: recording and drawing a driven route, the debug keys,
 * the preload list, and the shared functions for names, sorting and text. A route passes through
 * several calls: StartRouteRecording arms it, RecordRoute samples the player's vehicle until there
 * is none and then writes Data/Route.rt, and the next KelvoGame to be constructed reads that file.
 * Recording, drawing and the keys depend on the global g_DeveloperOptions, which the fixture
 * resets before and after a test. A small race mode defined here supplies the vehicle and notes
 * what the game calls on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "platform/engine/media/debug_draw.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/SettingsKelvo.h"

namespace kelvo_test {
namespace {

// Implements the race mode interface with plain fields: a test sets vehicle to choose what the
// game finds, and reads the others to see which calls arrived.
class KdRaceMode : public GameObject, public IKelvoRaceMode {
 public:
  static CRTTIGameScript<KdRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IControlObject* GetPlayerVehicle() const override { return vehicle; }
  int GetRaceState() const override { return raceState; }
  void StartPreparing() override { raceState = 1; }
  void SetNetworkErrorCode(int code) override { errorCode = code; }
  void EndNetworkRace(int) override {}
  void ClearOnlineFlag() override {}
  void ToggleVehiclesDebugDraw() override { ++debugDrawToggles; }
  IControlObject* vehicle = nullptr;
  // Starts at -1 so that a code set by the game can be told from none at all.
  int errorCode = -1;
  int debugDrawToggles = 0;
  int raceState = 0;
};
CRTTIGameScript<KdRaceMode> KdRaceMode::s_RTTI("KdTestRaceMode", 0x2F7E1, &NoRTTIFields, &GameObject::s_RTTI);

// Writes the low byte first whatever the machine's own order: 2 becomes the bytes 02 00 00 00.
void PutLe32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Appends 12 bytes, three floats by their bit patterns. The memcpy reads the bits without breaking
// the aliasing rules.
void PutPoint(std::string& bytes, float x, float y, float z) {
  for (float f : {x, y, z}) {
    uint32_t raw = 0;
    std::memcpy(&raw, &f, sizeof(raw));
    PutLe32(bytes, raw);
  }
}

class KelvoGameDebugTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    game_thread::RecordMainThread();
    g_DeveloperOptions = DeveloperOptions{};
    engine::DebugDraw().Clear();
    // The game looks its mode up by class name, so this entry leads it to the class defined above.
    lookup.names["GameModeKelvo"] = &KdRaceMode::s_RTTI;
  }
  void TearDown() override {
    g_DeveloperOptions = DeveloperOptions{};
    KelvoGameFixture::TearDown();
  }

  KdRaceMode* MakeRaceMode(KelvoGame& made) {
    return dynamic_cast<KdRaceMode*>(made.CreateObject(&KdRaceMode::s_RTTI, true, nullptr));
  }
  ControlObject* MakeVehicle(KelvoGame& made) {
    return dynamic_cast<ControlObject*>(made.CreateObject(&ControlObject::s_RTTI, true, nullptr));
  }
  static std::filesystem::path WrittenRoute() { return fs::full_path("Data/Route.rt"); }
};

TEST_F(KelvoGameDebugTest, RecordsAPointEveryHundredUnitsAndWritesTheRouteWhenTheVehicleGoes) {
  g_DeveloperOptions.RecordRoute = true;
  KelvoGame& made = MakeGame();
  KdRaceMode* mode = MakeRaceMode(made);
  ControlObject* vehicle = MakeVehicle(made);
  ASSERT_TRUE(mode && vehicle);
  mode->vehicle = vehicle;
  made.StartRouteRecording();
  ASSERT_TRUE(made.IsRecordingRoute());
  for (float x : {50.0f, 150.0f, 200.0f, 250.0f, 260.0f}) {
    vehicle->SetWorldPosition(vec3(x, 0.0f, 0.0f));
    made.RecordRoute();
  }
  // The first point is the first one beyond 100 from the origin; after it,
  // beyond 100 from the last one kept (250 is exactly 100 away: not beyond).
  ASSERT_EQ(made.GetRoute().size(), 2u);
  EXPECT_FLOAT_EQ(made.GetRoute()[0].x, 150.0f);
  EXPECT_FLOAT_EQ(made.GetRoute()[1].x, 260.0f);

  made.DrawRoute();
  // A line joins two neighbouring points, so two points give one.
  ASSERT_EQ(engine::DebugDraw().GetLines().size(), 1u);
  EXPECT_EQ(engine::DebugDraw().GetLines()[0].color, vec4(0.0f, 1.0f, 0.0f, 1.0f));

  mode->vehicle = nullptr;
  // The missing vehicle is what ends the recording: this one call clears the recording state and
  // writes the file.
  made.RecordRoute();
  EXPECT_FALSE(made.IsRecordingRoute());
  ASSERT_TRUE(std::filesystem::exists(WrittenRoute()));
  // Tests for a prefix: the route must land under the test's own folder and nowhere else.
  EXPECT_EQ(WrittenRoute().string().rfind(dir_.string(), 0), 0u);
  // A count of 4 bytes and two points of 12 bytes each, 28 in all.
  EXPECT_EQ(std::filesystem::file_size(WrittenRoute()), 4u + 2u * 12u);
  // Nothing but the route itself is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WrittenRoute().parent_path()), {}), 1);

  // The constructor loads the route, so no further call is needed before reading it.
  KelvoGame reread;
  ASSERT_EQ(reread.GetRoute().size(), 2u);
  EXPECT_FLOAT_EQ(reread.GetRoute()[1].x, 260.0f);
}

// SetUp leaves the switch off. The vehicle stands 500 units out, far enough to be recorded, so
// only the switch can be what holds the point back, and a direct WriteRoute must not create a file
// either.
TEST_F(KelvoGameDebugTest, WithoutTheRouteSwitchNothingIsRecordedDrawnOrWritten) {
  KelvoGame& made = MakeGame();
  KdRaceMode* mode = MakeRaceMode(made);
  ControlObject* vehicle = MakeVehicle(made);
  mode->vehicle = vehicle;
  made.StartRouteRecording();
  vehicle->SetWorldPosition(vec3(500.0f, 0.0f, 0.0f));
  made.RecordRoute();
  made.WriteRoute();
  made.DrawRoute();
  EXPECT_FALSE(made.IsRecordingRoute());
  EXPECT_TRUE(made.GetRoute().empty());
  EXPECT_TRUE(engine::DebugDraw().GetLines().empty());
  EXPECT_FALSE(std::filesystem::exists(WrittenRoute()));
}

TEST_F(KelvoGameDebugTest, ARouteFileWhoseCountDoesNotFitItsBytesLoadsNothing) {
  std::string twoPoints;
  PutLe32(twoPoints, 2);
  PutPoint(twoPoints, 1, 2, 3);
  PutPoint(twoPoints, 4, 5, 6);
  // One byte short: the count promises 28 bytes and 27 are there.
  std::string cut = twoPoints.substr(0, twoPoints.size() - 1);
  std::string lying;
  // The largest positive count, with a single point behind it. Twelve bytes times this number does
  // not fit in 32 bits, so a reader must not trust the product or reserve room by it.
  PutLe32(lying, 0x7FFFFFFF);
  PutPoint(lying, 1, 2, 3);
  std::string negative;
  // Reads as -1 when the count is taken as signed.
  PutLe32(negative, 0xFFFFFFFF);
  PutPoint(negative, 1, 2, 3);
  const struct {
    const char* what;
    std::string bytes;
    size_t points;
  } cases[] = {{"whole", twoPoints, 2}, {"cut", cut, 0},         {"lying count", lying, 0},
               {"negative", negative, 0}, {"short count", "\x02\x00", 0}, {"empty", "", 0}};
  // The file has to be in place before the game is constructed, since that is when it is read. A
  // count that does not match the bytes gives no points at all, not the ones that would fit.
  for (const auto& c : cases) {
    WriteDataFile("Data/Route.rt", c.bytes);
    KelvoGame made;
    EXPECT_EQ(made.GetRoute().size(), c.points) << c.what;
  }
  WriteDataFile("Data/Route.rt", twoPoints);
  KelvoGame made;
  ASSERT_EQ(made.GetRoute().size(), 2u);
  EXPECT_EQ(made.GetRoute()[1], vec3(4, 5, 6));
  // One point, or none, draws nothing even with the switch on.
  g_DeveloperOptions.RecordRoute = true;
  // Keeps the count and the first point, 16 bytes, and changes the count's low byte from 2 to 1 so
  // that both agree.
  WriteDataFile("Data/Route.rt", twoPoints.substr(0, 4 + 12).replace(0, 1, "\x01"));
  KelvoGame single;
  ASSERT_EQ(single.GetRoute().size(), 1u);
  single.DrawRoute();
  EXPECT_TRUE(engine::DebugDraw().GetLines().empty());
}

TEST_F(KelvoGameDebugTest, DeveloperKeysActOnlyOnAPressWithTheSwitchOn) {
  const struct {
    bool keysOn;
    bool pressed;
    bool acts;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    g_DeveloperOptions.EnableDebugKeys = c.keysOn;
    // Each row needs new settings because the key pressed at its end empties the leaderboard name,
    // which would carry over into the next row.
    delete g_pSettings;
    auto* settings = new SettingsKelvo();
    g_pSettings = settings;
    KelvoGame& made = MakeGame();
    KdRaceMode* mode = MakeRaceMode(made);
    ASSERT_NE(mode, nullptr);

    // The return value tells whether the game took the key. Key 2 reaches the mode as one toggle
    // of the vehicles' debug drawing.
    EXPECT_EQ(made.OnInputKey(2, c.pressed), c.acts);
    EXPECT_EQ(mode->debugDrawToggles, c.acts ? 1 : 0);
    EXPECT_EQ(made.OnInputKey(9, c.pressed), c.acts);
    EXPECT_EQ(made.HasNetworkErrorOccurred(), c.acts);
    // Key 9 raises a network error in the game and passes code 22 to the mode; otherwise the field
    // keeps its initial -1.
    EXPECT_EQ(mode->errorCode, c.acts ? 22 : -1);
    made.OnInputKey(83, c.pressed);
    EXPECT_EQ(settings->GetLeaderboardName().empty(), c.acts);
    // Keys of no developer meaning are never taken.
    EXPECT_FALSE(made.OnInputKey(30, c.pressed));
    // Removes this row's mode so that the next row's game can't find it in place of its own.
    engine::ObjectManager().DeleteObject(mode);
  }
}

TEST_F(KelvoGameDebugTest, PreloadsFortyOneFilesThenTheLevelsOwnThenEight) {
  KelvoGame& made = MakeGame();
  qrv::vector<qrv::string> files;
  made.GetResourcesUsed(files);
  // 41 and 8 make 49, so the level's own part adds nothing here and index 41 is already the first
  // of the last eight.
  ASSERT_EQ(files.size(), 49u);
  EXPECT_STREQ(files[0].c_str(), "off_water_leftright_particle.fx");
  EXPECT_STREQ(files[40].c_str(), "burnoutsmokeam_particle.fx");
  EXPECT_STREQ(files[41].c_str(), "fx_long_trace.mat");
  EXPECT_STREQ(files[48].c_str(), "racecountdownend.wav");
}

TEST_F(KelvoGameDebugTest, SharedHelpers) {
  // The name is cut at its second underscore: A_1_DeadEnd_Rev gives A_1 and a__b gives a_. With
  // fewer than two it stays whole.
  for (auto [name, base] : {std::pair{"A_1_DeadEnd_Rev", "A_1"}, {"Quarry_2", "Quarry_2"}, {"Quarry", "Quarry"},
                            {"a__b", "a_"}}) {
    EXPECT_EQ(KelvoGame::GetTrackBaseName(name), base) << name;
  }
  EXPECT_FLOAT_EQ(KelvoGame::Distance(vec3(1, 2, 3), vec3(4, 6, 3)), 5.0f);

  // Descending by value; equal values keep the order they came in.
  std::vector<std::pair<int32_t, int32_t>> pairs = {{1, 5}, {2, 9}, {3, 5}, {4, -1}, {5, 9}, {6, 5}, {7, 0}};
  // The caller supplies a work buffer as long as the input, and the result ends up in pairs
  // itself.
  std::vector<std::pair<int32_t, int32_t>> scratch(pairs.size());
  KelvoGame::SortPairsByValue(pairs.data(), pairs.data() + pairs.size(), scratch.data());
  // The two nines keep the order 2, 5 and the three fives the order 1, 3, 6.
  const std::vector<std::pair<int32_t, int32_t>> sorted = {{2, 9}, {5, 9}, {1, 5}, {3, 5}, {6, 5}, {7, 0}, {4, -1}};
  EXPECT_EQ(pairs, sorted);

  // A break takes the place of a space, so words are never split. At width 7 "aaa bbb" fits
  // exactly and stays on one line, at width 5 each word stands alone, and a word longer than the
  // width gets its own line.
  const struct {
    const wchar_t* in;
    int width;
    const wchar_t* out;
  } wraps[] = {{L"aaa bbb ccc ddd", 7, L"aaa bbb\nccc ddd"},
               {L"aaa bbb ccc ddd", 5, L"aaa\nbbb\nccc\nddd"},
               {L"ab averyveryverylongword end", 4, L"ab\naveryveryverylongword\nend"},
               {L"short", 24, L"short"},
               {L"nospacesatallinthislongtext", 4, L"nospacesatallinthislongtext"}};
  for (const auto& w : wraps) {
    std::wstring text = w.in;
    KelvoGame::WrapMessageText(text, w.width);
    EXPECT_EQ(text, w.out) << w.width;
  }
}

}  // namespace
}  // namespace kelvo_test
