// The replay as the game runs it: the bundled Oval booted through the game
// with its real quads, recorded from the end of the countdown, saved, loaded
// and played back through the race mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/media/game_requests.h"
#include "platform/filesystem/fs_file.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace replay_test {
namespace {

struct CarState {
  mtx43 world;
  bool operator==(const CarState& other) const { return std::memcmp(&world, &other.world, sizeof(world)) == 0; }
};

class ReplayOvalGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.erase("Replay");
    UseGameRace();
  }
  Replay* BootAndRecord(float seconds) {
    mode = BootGameOval(1);
    if (!mode) return nullptr;
    RunToStart(mode);
    auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
    if (!replay) return nullptr;
    RunRace(mode, seconds);
    mode->StopReplayRecording();
    return replay;
  }
  std::vector<uint8_t> Saved(Replay* replay, const std::string& name) {
    const std::string path = "out/" + name;
    replay->SaveToFile(path);
    return ReadFile(path);
  }
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    fs::file in;
    if (!in.open(path, fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    if (!bytes.empty()) in.read(bytes.data(), bytes.size());
    return bytes;
  }
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::file out;
    ASSERT_TRUE(out.open(path, fs::kModeWrite));
    if (!bytes.empty()) out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.close());
  }
  // Every car's world transform at each playback frame.
  std::vector<std::vector<CarState>> PlayBack(Replay* replay, int frames) {
    mode->StartReplayPlayback();
    std::vector<std::vector<CarState>> states;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::vector<CarState> now;
      for (RaceCar* car : replay->GetCars()) now.push_back({car->GetWorldMatrix()});
      states.push_back(now);
    }
    replay->StopPlayback();
    return states;
  }
  GameModeKelvo* mode = nullptr;
};

TEST_F(ReplayOvalGameTest, ARecordedRaceSavesLoadsAndPlaysBackBitForBit) {
  Replay* replay = BootAndRecord(12.0f);
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(replay->GetReplayMode(), 0);
  ASSERT_EQ(static_cast<int>(replay->GetCars().size()), mode->GetRacerCount());
  ASSERT_NE(replay->GetPlayerTimeline(), nullptr);
  EXPECT_GT(replay->GetEndTime(), 10.0f);
  // Sampled every 0.1 s of the twelve seconds.
  EXPECT_GE(replay->GetPlayerTimeline()->Frames().size(), 100u);

  const std::vector<uint8_t> first = Saved(replay, "first.rpl");
  ASSERT_GT(first.size(), 1000u);
  ASSERT_TRUE(replay->LoadFromFile("out/first.rpl"));
  EXPECT_EQ(static_cast<int>(replay->GetCars().size()), mode->GetRacerCount());
  EXPECT_EQ(Saved(replay, "second.rpl"), first) << "save, load, save gives the same bytes";

  // At each recorded frame's time the car stands in that frame's pose.
  CarTimeline* player = replay->GetPlayerTimeline();
  ASSERT_NE(player, nullptr);
  RaceCar* car = player->GetCar();
  ASSERT_NE(car, nullptr);
  player->StartPlayback();
  const vec3 scale(1.0f, 1.0f, 1.0f);
  for (size_t i = 0; i < player->Frames().size(); i += 7) {
    const car_timeline::Frame frame = player->Frames()[i];
    player->Playback(frame.time);
    if (frame.flags & car_timeline::kExploded) continue;
    const vec4 q(frame.orientation[0], frame.orientation[1], frame.orientation[2], frame.orientation[3]);
    const mtx43 expected =
        replay_timeline::TransformOf(q, vec3(frame.position[0], frame.position[1], frame.position[2]), scale);
    const mtx43 played = car->GetWorldMatrix();
    EXPECT_EQ(std::memcmp(&played, &expected, sizeof(mtx43)), 0) << "frame " << i;
  }

  // Two playbacks of the loaded file move every car the same way.
  const auto once = PlayBack(replay, 300);
  ASSERT_TRUE(replay->LoadFromFile("out/first.rpl"));
  const auto twice = PlayBack(replay, 300);
  ASSERT_EQ(once.size(), twice.size());
  EXPECT_TRUE(once == twice);
  // The cars moved during playback.
  ASSERT_FALSE(once.empty());
  EXPECT_FALSE(once.front() == once.back());
}

TEST_F(ReplayOvalGameTest, AFileLoadedIntoAFreshLevelPlaysAsInTheLevelThatRecordedIt) {
  Replay* replay = BootAndRecord(8.0f);
  ASSERT_NE(replay, nullptr);
  const std::vector<uint8_t> bytes = Saved(replay, "race.rpl");
  ASSERT_TRUE(replay->LoadFromFile("out/race.rpl"));
  const auto here = PlayBack(replay, 200);

  TearDown();
  SetUp();
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* fresh = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(fresh, nullptr);
  WriteFile("out/race.rpl", bytes);
  ASSERT_TRUE(fresh->LoadFromFile("out/race.rpl"));
  const auto there = PlayBack(fresh, 200);
  EXPECT_TRUE(here == there);
}

TEST_F(ReplayOvalGameTest, ADamagedFileFailsItsLoadAndLeavesTheReplayReset) {
  Replay* replay = BootAndRecord(4.0f);
  ASSERT_NE(replay, nullptr);
  const std::vector<uint8_t> bytes = Saved(replay, "whole.rpl");
  auto write = [&](const std::vector<uint8_t>& content) { WriteFile("out/cut.rpl", content); };
  const std::vector<size_t> cuts = {0, 3, 4, 40, bytes.size() / 2, bytes.size() - 1};
  for (size_t cut : cuts) {
    write(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl")) << cut;
    EXPECT_TRUE(replay->GetCars().empty()) << cut;
    EXPECT_EQ(replay->GetEndTime(), 0.0f) << cut;
  }
  // A count of 0 is refused even with whole sections after it.
  std::vector<uint8_t> zero = bytes;
  zero[0] = zero[1] = zero[2] = zero[3] = 0;
  write(zero);
  EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl"));
  write(bytes);
  EXPECT_TRUE(replay->LoadFromFile("out/cut.rpl"));
}

TEST_F(ReplayOvalGameTest, PlaybackSpeedsStopAtTheEndsAndZeroFreezesTheClock) {
  Replay* replay = BootAndRecord(3.0f);
  ASSERT_NE(replay, nullptr);
  const float end = replay->GetEndTime();
  mode->StartReplayPlayback();
  // At double speed the clock stops on the end time (where the race mode
  // then starts the replay over).
  replay->SetPlaybackSpeed(2.0f);
  float latest = 0.0f;
  for (int i = 0; i < 200 && replay->GetCurrentTime() >= latest; ++i) {
    latest = replay->GetCurrentTime();
    Frames(1);
  }
  EXPECT_LE(latest, end);
  // The race mode started it over from exactly the end time.
  EXPECT_EQ(replay->GetCurrentTime(), 0.0f);
  EXPECT_EQ(replay->GetTimeStep(), -end);
  replay->SetPlaybackSpeed(1.0f);
  Frames(50);
  // Backwards it stops at 0 and stays there.
  replay->SetPlaybackSpeed(-1.0f);
  Frames(100);
  EXPECT_EQ(replay->GetCurrentTime(), 0.0f);
  Frames(10);
  EXPECT_EQ(replay->GetCurrentTime(), 0.0f);
  replay->SetPlaybackSpeed(1.0f);
  Frames(20);
  const float held = replay->GetCurrentTime();
  EXPECT_GT(held, 0.0f);
  replay->SetPlaybackSpeed(0.0f);
  Frames(20);
  EXPECT_EQ(replay->GetCurrentTime(), held);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").floatValue, 0.0f);
  replay->SetPlaybackSpeed(1.0f);
  Frames(2);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").floatValue, 1.0f);
  EXPECT_GT(replay->GetCurrentTime(), held);
  replay->StopPlayback();
}

}  // namespace
}  // namespace replay_test
