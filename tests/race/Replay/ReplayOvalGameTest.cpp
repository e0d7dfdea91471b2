// The replay as the game runs it: the bundled Oval booted through the game
// with its real quads, recorded from the end of the countdown, saved, loaded
// and played back through the race mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/media/game_requests.h"
#include "platform/filesystem/fs_file.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/devices.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/MovieTimeline.h"
#include "race/Replay/Replay.h"
#include "race/Replay/ReplayTimelines.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Movie.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace replay_test {
namespace {

// These tests drive one replay through its whole life: boot the Oval, record, stop, save, load,
// and play back by frames or by calling one timeline's Playback with chosen times. The fixture's
// mode member ties the steps together, since recording and playback are started and stopped
// through the race mode, so a test must boot before it uses the helpers. Files pass through the
// out/ directory as raw bytes, which lets a test compare, cut, patch or carry them into a second
// boot. Several tests overwrite the recorded frames with a few hand-made ones, so that the
// expected values can be worked out by hand.
struct CarState {
  mtx43 world;
  // Compares the bits of the matrix, not its float values, so the smallest drift between two runs
  // counts as a difference. Even 0.0 and -0.0 are unequal here.
  bool operator==(const CarState& other) const { return std::memcmp(&world, &other.world, sizeof(world)) == 0; }
};

class ReplayOvalGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.erase("Replay");
    UseGameRace();
  }
  // Leaves the replay idle, with a finished recording of about the given number of seconds, and
  // the mode member set for PlayBack. Returns null if the boot fails or no live Replay is found,
  // so callers assert on the result before using it. The pointer belongs to the booted level and
  // must be looked up again after a TearDown and a new boot.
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
  // Goes through a real file rather than a memory stream, so the bytes compared are those a later
  // load would read. The name is relative to out/, while LoadFromFile in the tests takes the path
  // with out/ in front.
  std::vector<uint8_t> Saved(Replay* replay, const std::string& name) {
    const std::string path = "out/" + name;
    replay->SaveToFile(path);
    return ReadFile(path);
  }
  // A file that cannot be opened and a file of length zero both give an empty vector, so callers
  // that need content check the size. The read is skipped for an empty file, as the vector then
  // has no buffer to hand over.
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    fs::file in;
    if (!in.open(path, fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    if (!bytes.empty()) in.read(bytes.data(), bytes.size());
    return bytes;
  }
  // Returns void because the ASSERT macros need that. A failed assertion leaves only this helper,
  // and the calling test goes on with the failure recorded. The file is closed before returning,
  // so a load right after it finds the whole content.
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
      // The states are stored in the order of GetCars, so two playbacks compare equal only if both
      // list their cars in the same order.
      for (RaceCar* car : replay->GetCars()) now.push_back({car->GetWorldMatrix()});
      states.push_back(now);
    }
    // Playback is ended here, so the caller can load a file or start another playback straight
    // away.
    replay->StopPlayback();
    return states;
  }
  // Set by BootAndRecord or by a test that boots for itself, and null before that. A second boot
  // in the same test must set it again, because PlayBack starts the replay through it.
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
  // The second file is written from what the load rebuilt, not from the live recording, so a value
  // lost or rounded on the way in would show as a differing byte.
  EXPECT_EQ(Saved(replay, "second.rpl"), first) << "save, load, save gives the same bytes";

  // At each recorded frame's time the car stands in that frame's pose.
  CarTimeline* player = replay->GetPlayerTimeline();
  ASSERT_NE(player, nullptr);
  RaceCar* car = player->GetCar();
  ASSERT_NE(car, nullptr);
  // The timeline is driven directly here, without the replay's clock, so Playback can be given
  // exactly a frame's time. At such a time there is nothing to interpolate and the pose has to
  // match to the bit.
  player->StartPlayback();
  const vec3 scale(1.0f, 1.0f, 1.0f);
  for (size_t i = 0; i < player->Frames().size(); i += 7) {
    const car_timeline::Frame frame = player->Frames()[i];
    player->Playback(frame.time);
    // The exploded frame is still played before it is skipped, so the timeline passes through it
    // in order. Only the comparison of the pose is left out.
    if (frame.flags & car_timeline::kExploded) continue;
    const vec4 q(frame.orientation[0], frame.orientation[1], frame.orientation[2], frame.orientation[3]);
    const mtx43 expected =
        replay_timeline::TransformOf(q, vec3(frame.position[0], frame.position[1], frame.position[2]), scale);
    const mtx43 played = car->GetWorldMatrix();
    EXPECT_EQ(std::memcmp(&played, &expected, sizeof(mtx43)), 0) << "frame " << i;
  }

  // Two playbacks of the loaded file move every car the same way.
  const auto once = PlayBack(replay, 300);
  // Loaded again so that the second run starts from the file and not from whatever the first run
  // left behind. The 300 frames of 0.02 s cover 6 of the 12 recorded seconds, which keeps both
  // runs clear of the restart at the end.
  ASSERT_TRUE(replay->LoadFromFile("out/first.rpl"));
  const auto twice = PlayBack(replay, 300);
  ASSERT_EQ(once.size(), twice.size());
  EXPECT_TRUE(once == twice);
  // The cars moved during playback.
  ASSERT_FALSE(once.empty());
  // Without this check, two playbacks in which no car moved at all would also pass as equal.
  EXPECT_FALSE(once.front() == once.back());
}

// Both playbacks come from a loaded file, the first in the level that recorded it and the second
// after a complete new boot. A difference would mean that playback leans on something left in the
// level and not written to the file.
TEST_F(ReplayOvalGameTest, AFileLoadedIntoAFreshLevelPlaysAsInTheLevelThatRecordedIt) {
  Replay* replay = BootAndRecord(8.0f);
  ASSERT_NE(replay, nullptr);
  const std::vector<uint8_t> bytes = Saved(replay, "race.rpl");
  ASSERT_TRUE(replay->LoadFromFile("out/race.rpl"));
  const auto here = PlayBack(replay, 200);

  // From here on the old replay pointer is dead. What is carried over is held by value: the file's
  // bytes and the recorded car states. The mode member is set again below, because PlayBack uses
  // it.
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
  // The cuts fall in different places: an empty file, one byte short of the 4-byte count, the
  // count alone, inside the first entry, the middle, and one byte short of the end. With a car
  // first, its frames begin at byte 13, so a cut at 40 ends 27 bytes into the first frame.
  const std::vector<size_t> cuts = {0, 3, 4, 40, bytes.size() / 2, bytes.size() - 1};
  for (size_t cut : cuts) {
    write(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl")) << cut;
    // The first cut is loaded over a finished recording and the later ones over a replay that is
    // already reset. Both must end with no cars and an end time of zero.
    EXPECT_TRUE(replay->GetCars().empty()) << cut;
    EXPECT_EQ(replay->GetEndTime(), 0.0f) << cut;
  }
  // A count of 0 is refused even with whole sections after it.
  std::vector<uint8_t> zero = bytes;
  zero[0] = zero[1] = zero[2] = zero[3] = 0;
  write(zero);
  EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl"));
  // The file ends with its end time and start offset: a sample that is not a
  // number or larger than any race records is refused like a cut file.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e20f, -2.0e6f}) {
    std::vector<uint8_t> damaged = bytes;
    // The last eight bytes are two floats, so size minus 8 is the end time and size minus 4 the
    // start offset. NaN is among the values because it compares false with every number, so a
    // plain "larger than the limit" test would let it through.
    std::memcpy(damaged.data() + damaged.size() - 8, &bad, sizeof(bad));
    write(damaged);
    EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl")) << bad;
    EXPECT_EQ(replay->GetEndTime(), 0.0f) << bad;
  }
  // The first car section with a rider count of -1: its racer is there,
  // the section is damaged, and the file fails rather than playing without it.
  std::vector<uint8_t> riders = bytes;
  // Copies the bytes out because the offsets need not be aligned, such as the frame count at byte
  // 9. It reads riders through a reference, so it sees the vector as it stands at the call.
  const auto int32At = [&riders](size_t at) {
    int32_t value = 0;
    std::memcpy(&value, riders.data() + at, sizeof(value));
    return value;
  };
  ASSERT_EQ(int32At(4), replay_timeline::kCar) << "the recording starts with a car";
  // The sum is the entry count (4), the entry type (4), the player flag (1) and the frame count
  // (4), then 112 bytes for each frame. With 40 frames the rider count would sit at 13 + 4480 =
  // 4493.
  const size_t riderCountAt = 4 + 4 + 1 + 4 + static_cast<size_t>(int32At(9)) * 112;
  ASSERT_LT(riderCountAt + 4, riders.size());
  const int32_t minusOne = -1;
  std::memcpy(riders.data() + riderCountAt, &minusOne, sizeof(minusOne));
  write(riders);
  EXPECT_FALSE(replay->LoadFromFile("out/cut.rpl"));
  EXPECT_TRUE(replay->GetCars().empty());
  // The whole file under the same name must load, which shows that the refusals came from the
  // damage and that a failed load does not spoil the replay for the next one.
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
  // Runs until the clock falls back, which marks the restart, so latest keeps the highest time
  // seen before it. Three seconds at double speed take about 75 frames of 0.02 s, and the limit of
  // 200 only keeps a stuck clock from looping on.
  for (int i = 0; i < 200 && replay->GetCurrentTime() >= latest; ++i) {
    latest = replay->GetCurrentTime();
    Frames(1);
  }
  EXPECT_LE(latest, end);
  // The race mode started it over from exactly the end time.
  EXPECT_EQ(replay->GetCurrentTime(), 0.0f);
  // The step is the new time minus the old one, 0 - end. It equals -end exactly only if the clock
  // was held at the end time and did not run past it.
  EXPECT_EQ(replay->GetTimeStep(), -end);
  replay->SetPlaybackSpeed(1.0f);
  Frames(50);
  // Backwards it stops at 0 and stays there.
  replay->SetPlaybackSpeed(-1.0f);
  // 100 frames back are two seconds, twice the one second played forward just before, so the clock
  // has to run into 0. The ten frames after that show it staying there.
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
  // Speed 0 reaches the engine's TimeScale too, so the freeze covers more than the replay's own
  // clock. Once the speed is 1 again, two frames are enough for the variable to follow.
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").floatValue, 0.0f);
  replay->SetPlaybackSpeed(1.0f);
  Frames(2);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").floatValue, 1.0f);
  EXPECT_GT(replay->GetCurrentTime(), held);
  replay->StopPlayback();
}


// The byte length of one listed entry's data in a replay file.
size_t EntryLength(const std::vector<uint8_t>& bytes, size_t at, int type) {
  // The offset is counted from the start of the file, not of the entry. The bytes are copied
  // because entries with a one-byte flag leave later integers unaligned.
  auto intAt = [&](size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return static_cast<size_t>(v);
  };
  switch (type) {
    // The offset given must point just past the entry's type. Here the count stands first and each
    // record takes 32 bytes, with 32 fixed bytes after them, so two records make 4 + 64 + 4 + 28 =
    // 100.
    case 2:
      return 4 + 32 * intAt(at) + 4 + 28;
    case 3:
      return 4 + 44 * intAt(at) + 4;
    // A flag byte, the frame count, frames of 112 bytes, the rider count, then riders of 24 bytes.
    // The rider count can be found only after the frame count is read. With 30 frames and 30
    // riders the length is 1 + 4 + 3360 + 4 + 720 = 4089.
    case 4: {
      const size_t frames = intAt(at + 1);
      return 1 + 4 + 112 * frames + 4 + 24 * intAt(at + 5 + 112 * frames);
    }
    default:
      return 0;
  }
}

TEST_F(ReplayOvalGameTest, AnEntryThatFindsNoRacerIsReadWholeSoTheEntriesAfterItStayInStep) {
  Replay* replay = BootAndRecord(3.0f);
  ASSERT_NE(replay, nullptr);
  const std::vector<uint8_t> bytes = Saved(replay, "race.rpl");
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  // The player's entry listed twice: the second finds the player taken.
  size_t at = 4;
  std::vector<uint8_t> player;
  // Walks the listed entries one by one, as each length depends on the counts inside it. When the
  // loop ends, at stands just behind the last entry, and that is where the duplicate is put in
  // below.
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = 0;
    std::memcpy(&type, bytes.data() + at, 4);
    const size_t length = 4 + EntryLength(bytes, at + 4, type);
    // The byte after the type is the player flag, so this copies the one car entry that belongs to
    // the player, its type included.
    if (type == 4 && bytes[at + 4] == 1) player.assign(bytes.begin() + at, bytes.begin() + at + length);
    at += length;
  }
  ASSERT_FALSE(player.empty());
  // The new file is the raised count, the original entries, the player's entry again, and then the
  // untouched rest. The count must go up by one, or the reader would take the extra entry for the
  // start of the sections that follow.
  std::vector<uint8_t> doubled(bytes.begin(), bytes.begin() + 4);
  const int32_t more = count + 1;
  std::memcpy(doubled.data(), &more, 4);
  doubled.insert(doubled.end(), bytes.begin() + 4, bytes.begin() + at);
  doubled.insert(doubled.end(), player.begin(), player.end());
  doubled.insert(doubled.end(), bytes.begin() + at, bytes.end());
  WriteFile("out/doubled.rpl", doubled);
  ASSERT_TRUE(replay->LoadFromFile("out/doubled.rpl"));
  EXPECT_EQ(static_cast<int>(replay->GetCars().size()), mode->GetRacerCount());
  // The dropped entry may leave no trace, so saving has to give back the original bytes. A reader
  // that gave up partway through it would read the remaining sections from the wrong offset.
  EXPECT_EQ(Saved(replay, "again.rpl"), bytes) << "the sections after the dropped entry were read in step";
}

TEST_F(ReplayOvalGameTest, ANewRecordingDropsAnOldOneThatWasNeverPlayed) {
  Replay* replay = BootAndRecord(2.0f);
  ASSERT_NE(replay, nullptr);
  const size_t timelines = replay->GetTimelines().size();
  const size_t firstRun = replay->GetPlayerTimeline()->Frames().size();
  // Recording starts again with no playback in between. If the old timelines were kept, their
  // number would grow. The first run's frame count was taken as a plain number, as the new
  // recording replaces those frames.
  replay->StartRecording(mode->GetRaceTime());
  Seconds(1.0);
  mode->StopReplayRecording();
  EXPECT_EQ(replay->GetTimelines().size(), timelines);
  const auto& frames = replay->GetPlayerTimeline()->Frames();
  EXPECT_LT(frames.size(), firstRun);
  // Frames left over from the first run would show here as a time that jumps backwards where the
  // new recording begins.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i - 1].time, frames[i].time) << i;
}

TEST_F(ReplayOvalGameTest, ARespawnFrameStopsTheSplineAndTheEndsClamp) {
  Replay* replay = BootAndRecord(1.0f);
  ASSERT_NE(replay, nullptr);
  CarTimeline* timeline = replay->GetPlayerTimeline();
  ASSERT_NE(timeline, nullptr);
  RaceCar* car = timeline->GetCar();
  // Only time, x, height and flags are set, and the other fields keep the defaults of Frame. The
  // cars are told apart by x alone.
  auto frameAt = [](float t, float x, uint32_t flags) {
    car_timeline::Frame f;
    f.time = t;
    f.position[0] = x;
    f.position[1] = 200.0f;
    f.flags = flags;
    return f;
  };
  // The same four frames are played twice, with the third marked as a respawn and then without the
  // mark. Time 1.5 lies halfway between x = 100 and x = 5000, so the flag alone decides between
  // holding at 100 and moving on the curve.
  for (uint32_t respawn : {car_timeline::kRespawn, 0u}) {
    timeline->Frames() = {frameAt(0.0f, 0.0f, 0), frameAt(1.0f, 100.0f, 0), frameAt(2.0f, 5000.0f, respawn),
                          frameAt(3.0f, 5100.0f, 0)};
    timeline->StartPlayback();
    timeline->Playback(1.5f);
    const float x = car->GetWorldPosition().x;
    if (respawn) {
      EXPECT_EQ(x, 100.0f) << "it stays until it jumps to the respawn";
    } else {
      EXPECT_GT(x, 100.0f);
      EXPECT_LT(x, 5000.0f);
    }
  }
  // Uses the frames left by the last pass of the loop above, which end at 3 s. Times before the
  // first frame give its x of 0, and times after the last one give 5100.
  const std::pair<float, float> ends[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {3.0f, 5100.0f}, {60.0f, 5100.0f}};
  for (const auto& [t, x] : ends) {
    timeline->Playback(t);
    EXPECT_EQ(car->GetWorldPosition().x, x) << t;
  }
}

TEST_F(ReplayOvalGameTest, AClipStartedWhileRecordingPlaysBackFromItsStart) {
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  // The test boots for itself instead of calling BootAndRecord, because the clips have to start
  // while the recording is still running.
  auto* crowd = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, "Crowd"));
  ASSERT_NE(crowd, nullptr);
  crowd->SetMeshName("audience.msh");
  ASSERT_TRUE(crowd->LoadMesh());
  const int idle = crowd->GetAnimID("idle");    // 2 s, looping
  const int cheer = crowd->GetAnimID("cheer");  // 7 s, once
  ASSERT_GE(idle, 0);
  ASSERT_GE(cheer, 0);
  Seconds(1.0);
  // The clock is read directly before the clip starts, with no frame in between, so the recorded
  // start can be compared for exact equality.
  const float idleStart = replay->GetCurrentTime();
  ModelPlayAnim(crowd, idle, "", true, 0.0f, -1.0f);
  Seconds(1.0);
  const float cheerStart = replay->GetCurrentTime();
  ModelPlayAnim(crowd, cheer, "", false, 0.0f, -1.0f);
  Seconds(1.0);
  mode->StopReplayRecording();
  const auto& starts = replay->GetAnimationTimeline()->GetStarts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].time, idleStart);
  EXPECT_TRUE(starts[0].looping);
  // Through the file and back, then played at chosen times.
  replay->SaveToFile("out/clips.rpl");
  ASSERT_TRUE(replay->LoadFromFile("out/clips.rpl"));
  ASSERT_EQ(replay->GetAnimationTimeline()->GetStarts().size(), 2u);
  AnimationTimeline& clips = *replay->GetAnimationTimeline();
  const float idleSpan = crowd->GetLastFrame(idle) - crowd->GetFirstFrame(idle);
  const float cheerSpan = crowd->GetLastFrame(cheer) - crowd->GetFirstFrame(cheer);
  clips.Playback(idleStart + 2.5f * 2.0f);
  EXPECT_STREQ(crowd->GetPoseName(), "cheer") << "the later clip is shown last";
  // The cheer clip started about one second after the idle one, so at idleStart + 5 it is about 4
  // s into its 7 s and stands near four sevenths of its span.
  EXPECT_FLOAT_EQ(crowd->GetPoseFrame(), cheerSpan * (idleStart + 5.0f - cheerStart) / 7.0f);
  clips.Playback(cheerStart + 30.0f);
  EXPECT_FLOAT_EQ(crowd->GetPoseFrame(), cheerSpan) << "a clip that does not loop stays on its last frame";
  // The looping clip alone, two and a half lengths on: half its span.
  std::vector<uint8_t> only;
  // One record written by hand: its count, the clip, the looping flag, the model's ID and the
  // start time, then two zeros that end the data. The order must match what
  // AnimationTimeline::Load reads.
  fs::vectorfile out(only);
  out.put_int(1);
  out.put_int(idle);
  out.put_bool(true);
  out.put_int(crowd->GetID());
  out.put_float(idleStart);
  out.put_int(0);
  out.put_int(0);
  fs::vectorfile in(only);
  replay_timeline::LoadContext context;
  AnimationTimeline alone;
  ASSERT_TRUE(alone.Load(crowd->GetLevel(), in, context));
  alone.Playback(idleStart + 5.0f);
  EXPECT_STREQ(crowd->GetPoseName(), "idle");
  // Five seconds into a 2 s loop leave 1 s, which is half the clip. The tolerance allows for
  // rounding when whole loops are taken off the elapsed time.
  EXPECT_NEAR(crowd->GetPoseFrame(), idleSpan / 2.0f, 1e-3f);
  // A start whose model is gone is dropped and the load reported failed;
  // the other records still load.
  std::vector<uint8_t> gone;
  fs::vectorfile write(gone);
  write.put_int(2);
  // The second ID stands for a model that is not in the level, while the first record stays valid.
  for (int id : {crowd->GetID(), 0x7FFFFFF0}) {
    write.put_int(idle);
    write.put_bool(true);
    write.put_int(id);
    write.put_float(idleStart);
  }
  write.put_int(0);
  write.put_int(0);
  fs::vectorfile read(gone);
  AnimationTimeline partly;
  EXPECT_FALSE(partly.Load(crowd->GetLevel(), read, context));
  EXPECT_EQ(partly.GetStarts().size(), 1u);
  // The load reports failure, yet it must have read to the very end. The record without a model is
  // consumed in full, and what follows is still read from the right place.
  EXPECT_EQ(read.position(), gone.size());
}

// Choices turns a run of the director into a list of cuts, each with its time and the new choice.
// The camera parameters are copied and the helicopter flag stays set once it was heard, so tests
// can look at both afterwards.
class ReplayDirectorGameTest : public ReplayOvalGameTest {
 protected:
  // The director's choices over a paused replay (the director goes on).
  std::vector<std::pair<float, int>> Choices(const std::string& params, float seconds) {
    // Must be set before the boot, because the camera script is read while the level loads.
    ownDataFiles = {{"ReplayCamParams.scr", params}};
    Replay* replay = BootAndRecord(1.0f);
    std::vector<std::pair<float, int>> changes;
    if (!replay) return changes;
    mode->StartReplayPlayback();
    // Paused, the clock cannot reach the end and start over, so a test can watch the director for
    // far longer than the single second recorded.
    replay->SetPaused(true);
    changes.push_back({0.0f, replay->GetCameraChoice()});
    // One frame is 0.02 s, so 30 seconds are about 1500 frames. Only changes are stored, and the
    // entry for time 0 pushed above makes back() valid from the first pass.
    for (int i = 1; i <= static_cast<int>(seconds / 0.02f); ++i) {
      Frames(1);
      heliHeard = heliHeard || replay->IsHeliSoundPlaying();
      if (replay->GetCameraChoice() != changes.back().second) changes.push_back({i * 0.02f, replay->GetCameraChoice()});
    }
    params_ = replay->GetCameraParams();
    return changes;
  }
  std::vector<replay::CameraParams> params_;
  bool heliHeard = false;
};

TEST_F(ReplayDirectorGameTest, WithoutParametrizedCamerasItCutsBetweenTwoViewsEveryTwoToFourSeconds) {
  const auto changes = Choices("// none\n", 30.0f);
  // The helicopter belongs to a kind the director never picks.
  EXPECT_FALSE(heliHeard);
  // In 30 s, views held for 4 s give 7 cuts and views held for 2 s give 15. With the opening view
  // that makes 8 to 16 entries.
  ASSERT_GE(changes.size(), 8u);
  EXPECT_LE(changes.size(), 16u);
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_NE(changes[i].second, changes[i - 1].second);
    EXPECT_TRUE(changes[i].second == 0 || changes[i].second == 1) << changes[i].second;
    // The first stretch is left out because it begins at the start of the count, not at a cut that
    // was seen. The bounds below leave one frame of 0.02 s around 2 and 4 seconds.
    if (i >= 2) {
      const float held = changes[i].first - changes[i - 1].first;
      EXPECT_GE(held, 1.98f) << i;
      EXPECT_LE(held, 4.02f) << i;
    }
  }
}

TEST_F(ReplayDirectorGameTest, TheRaceCameraHeldAsAnyCameraAnswersTheViewTheDirectorChose) {
  // The director reads the view back through the base camera; a base that
  // answered its own unused number made it select the view again every frame.
  ownDataFiles = {{"ReplayCamParams.scr", "// none\n"}};
  Replay* replay = BootAndRecord(1.0f);
  ASSERT_NE(replay, nullptr);
  mode->StartReplayPlayback();
  replay->SetPaused(true);
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(race, nullptr);
  const CarCamera& base = *race;
  std::vector<int> seen;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    // Checked on each frame and not only at cuts, since the base and the race camera must also
    // agree while a view is held.
    ASSERT_EQ(base.GetView(), race->GetRaceView()) << "frame " << i;
    if (seen.empty() || seen.back() != race->GetRaceView()) seen.push_back(race->GetRaceView());
  }
  // Twelve seconds hold more than one cut, and a cut lands on the chase view.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
}

TEST_F(ReplayDirectorGameTest, DisabledCamerasStayOnTheFirstView) {
  const auto changes = Choices("!DisableReplayCameras()\nDisableReplayCameras()\n", 20.0f);
  // The one entry is the choice stored at time 0, so 20 seconds passed without a cut.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, 0);
  TearDown();
  SetUp();
  // The switch belongs to the file of the level that read it.
  EXPECT_GE(Choices("// none\n", 10.0f).size(), 3u);
}

TEST_F(ReplayDirectorGameTest, OnlyFloatLiteralsGiveACameraItsValues) {
  // A camera written with integer literals reads as zeros.
  Choices("!ParametrizedCam(i, i, i, i, i, i)\nParametrizedCam(90, 10, 20, 300, 5, 6)\n", 0.1f);
  // The camera is still listed, so the integer literals cost it only its values.
  ASSERT_EQ(params_.size(), 1u);
  for (float v : params_[0].values) EXPECT_EQ(v, 0.0f);
  TearDown();
  SetUp();
  // The bundled file's cameras, written as floats, keep their values.
  ownDataFiles.clear();
  mode = BootGameOval(1);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  ASSERT_EQ(replay->GetCameraParams().size(), 2u);
  EXPECT_EQ(replay->GetCameraParams()[0].values[0], 70.0f);
  EXPECT_EQ(replay->GetCameraParams()[1].values[4], 80.0f);
}

// Played back, a recorded car gets its recorded throttle, speed and wheel
// surfaces, blows up at its first exploded frame going forward only, throws
// its rider and seats it again when played back before the blast, and wears
// the ghost skin exactly over its ghosted frames.
TEST_F(ReplayOvalGameTest, PlaybackHandsBackTheRecordedStateAndSetsOffTheBlastGoingForwardOnly) {
  RaceCar::ResetSharedFXStateForTests();
  Replay* replay = BootAndRecord(1.0f);
  ASSERT_NE(replay, nullptr);
  CarTimeline* timeline = replay->GetPlayerTimeline();
  ASSERT_NE(timeline, nullptr);
  RaceCar* car = timeline->GetCar();
  ASSERT_NE(car, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(car->GetDriver());
  ASSERT_NE(rider, nullptr);
  IFXManager& fx = engine::FXManager();
  const int blast = fx.FindTemplateHandle(RaceCar::kExplosionSequenceFile);
  ASSERT_NE(blast, 0) << "the race car loads the blast it plays";
  using namespace car_timeline;
  auto frameAt = [](float t, float throttle, float speed, uint32_t flags) {
    Frame f;
    f.time = t;
    f.position[1] = 200.0f;
    f.throttle = throttle;
    f.speed = speed;
    f.flags = flags;
    return f;
  };
  constexpr uint32_t kAllWheels = kWheelGroundMask;
  // Six frames, one second apart: all wheels down, one wheel down, two exploded frames, one that
  // is ghosted and boosting, and a plain one. The checks below pick times between them, in an
  // order that matters, because the blast and the boost sound depend on the direction of play.
  timeline->Frames() = {frameAt(0.0f, 0.2f, 1000.0f, kAllWheels), frameAt(1.0f, 0.8f, 2000.0f, 0x1),
                        frameAt(2.0f, 0.0f, 0.0f, kExploded), frameAt(3.0f, 0.0f, 0.0f, kExploded),
                        frameAt(4.0f, 0.5f, 500.0f, kNonColliding | kBoosting), frameAt(5.0f, 0.5f, 500.0f, 0)};
  auto riderAt = [](float t, float throttle, float control, int32_t animation) {
    RiderRecord r;
    r.time = t;
    r.throttle = throttle;
    r.control = control;
    r.speed = 0.0f;
    r.animation = animation;
    return r;
  };
  timeline->Riders() = {riderAt(0.0f, 0.2f, -1.0f, RaceCarDriver::kStateFrontIdle),
                        riderAt(1.0f, 0.8f, 0.5f, RaceCarDriver::kStateBadLanding01)};
  // The race sets up a quad's sounds only where a sound device is asked for.
  car->GetSoundPlayer()->SetBaseName("RaceCarQuad_");
  car->GetSoundPlayer()->LoadSoundLists();
  // The sound must have at least one variant, or the later check that the blast is heard could not
  // succeed.
  ASSERT_GT(car->GetSoundPlayer()->GetVariantCount(CSC_DESTROY), 0);
  timeline->StartPlayback();

  // Halfway between the first two records, the throttle is (0.2 + 0.8) / 2 = 0.5 and the steering
  // (-1 + 0.5) / 2 = -0.25. The speed is 1500 * 0.036 = 54, and as the rider records hold a speed
  // of 0, it must come from the car's frames.
  timeline->Playback(0.5f);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.5f);
  EXPECT_FLOAT_EQ(car->GetSteerInput(), -0.25f) << "the rider's record hands back the steering";
  EXPECT_EQ(rider->GetAnimStateId(), RaceCarDriver::kStateBadLanding01)
      << "the landing the next record shows is started on the way to it";
  EXPECT_FLOAT_EQ(car->GetSpeedKmh(), 1500.0f * 0.036f) << "the car's own frame gives its speed";
  auto* wheel = dynamic_cast<WheelOffRoad*>(car->GetWheel(0));
  ASSERT_NE(wheel, nullptr);
  const vec3 at = wheel->GetWorldPosition();
  EXPECT_EQ(wheel->m_iSurface, car->GetTerrainSurface(at.x, at.y, at.z));
  EXPECT_FLOAT_EQ(car->GetAirTime(), 0.0f);
  timeline->Playback(1.5f);
  EXPECT_FLOAT_EQ(car->GetAirTime(), 1.0f) << "a second since all four wheels were down";
  EXPECT_EQ(fx.CountInstancesOf(blast), 0);
  EXPECT_TRUE(rider->IsSeated());

  // Passes the first exploded frame at 2.0 going forward, which sets off the blast and throws the
  // rider. At 1.5, with that frame next in line, nothing had happened yet.
  timeline->Playback(2.2f);
  EXPECT_EQ(fx.CountInstancesOf(blast), 1);
  EXPECT_NE(car->GetSoundPlayer()->GetCategoryHandle(CSC_DESTROY), 0) << "the blast is heard with its effect ";
  EXPECT_FALSE(rider->IsSeated());
  timeline->Playback(2.5f);
  EXPECT_EQ(fx.CountInstancesOf(blast), 0) << "held for the step that passed the blast";
  timeline->Playback(3.5f);
  // Lands in the same exploded stretch as before, but coming from 3.5, so the time alone does not
  // set off the blast.
  timeline->Playback(2.2f);
  EXPECT_EQ(fx.CountInstancesOf(blast), 0) << "played backwards, nothing blows up";
  timeline->Playback(0.5f);
  EXPECT_TRUE(rider->IsSeated()) << "before the blast the rider is on its quad again";

  timeline->Playback(4.5f);
  EXPECT_TRUE(car->IsGhostApplied());
  EXPECT_TRUE(car->m_NitroSoundOn) << "a boosting frame played forward is heard";
  timeline->Playback(5.0f);
  EXPECT_FALSE(car->IsGhostApplied());
  EXPECT_FALSE(car->m_NitroSoundOn);
  // Time 4.2 lies in the stretch of the frame at 4.0, which is ghosted and boosting. The skin
  // follows the time alone, while the sound also needs forward play, so only the skin returns.
  timeline->Playback(4.2f);
  EXPECT_TRUE(car->IsGhostApplied()) << "a second ghosted stretch shows the ghost again";
  EXPECT_FALSE(car->m_NitroSoundOn) << "played backwards the boost is silent";
  timeline->StopPlayback();
}

// A level movie started while the race records is played again at the
// replay time it started, from the right place in the film, and the movie
// gets back its own settings and level-script lists once playback ends.
TEST_F(ReplayOvalGameTest, AMovieStartedWhileRecordingPlaysAgainFromItsStart) {
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  ILevel* level = replay->GetLevel();
  ASSERT_NE(level, nullptr);
  CLevelMedia::SetMovieLengthDirect("Film07", 1.5f);
  auto* movie = dynamic_cast<Movie*>(level->CreateObject(FindGameClass("Movie"), true, "Flyby"));
  ASSERT_NE(movie, nullptr);
  // The start and end times differ from the values playback sets on the movie, so the last two
  // checks can tell whether its own were given back.
  movie->nMovie = 7;
  movie->fSpeed = 2.0f;
  movie->fStartTime = 0.25f;
  movie->fEndTime = 1.25f;
  auto* excluded = dynamic_cast<Movie*>(level->CreateObject(FindGameClass("Movie"), true, "Private"));
  ASSERT_NE(excluded, nullptr);
  excluded->nMovie = 8;
  excluded->bDoNotRecordInReplays = true;
  RunRace(mode, 1.0f);
  ASSERT_NE(movie->Play(nullptr, nullptr, false), 0);
  ASSERT_NE(excluded->Play(nullptr, nullptr, false), 0);
  RunRace(mode, 2.0f);
  mode->StopReplayRecording();

  // Searches the replay's list at each call, so after a load it finds the timelines that are there
  // then and not those of the recording.
  auto movieTimelines = [&] {
    std::vector<MovieTimeline*> found;
    for (ReplayTimeline* timeline : replay->GetTimelines()) {
      if (auto* m = dynamic_cast<MovieTimeline*>(timeline)) found.push_back(m);
    }
    return found;
  };
  ASSERT_EQ(movieTimelines().size(), 1u) << "the movie kept out of replays gets no timeline";
  const MovieTimeline* recorded = movieTimelines().front();
  EXPECT_EQ(recorded->GetMovie(), movie);
  ASSERT_TRUE(recorded->HasStarted());
  // Kept as a plain number so that it can still be compared after the file has been loaded.
  const float start = recorded->GetStartTime();
  EXPECT_NEAR(start, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(recorded->GetStartRate(), 2.0f);
  EXPECT_FLOAT_EQ(recorded->GetLength(), 1.5f);

  const std::vector<uint8_t> bytes = Saved(replay, "movie.rpl");
  ASSERT_TRUE(replay->LoadFromFile("out/movie.rpl"));
  ASSERT_EQ(movieTimelines().size(), 1u);
  EXPECT_EQ(movieTimelines().front()->GetStartTime(), start);
  EXPECT_EQ(Saved(replay, "movie2.rpl"), bytes);

  mode->StartReplayPlayback();
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(1.0f);
  EXPECT_FALSE(movie->IsPlaying()) << "playback stops the movies the race left playing";
  bool playedInside = false;
  float latest = 0.0f;
  // 400 frames are 8 s, more than the 3 s recorded, so the loop normally ends at the break when
  // the clock falls back.
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    const float t = replay->GetCurrentTime();
    // At the end the race mode starts the replay over.
    if (t < latest) break;
    latest = t;
    // The start belongs to the stretch and the end does not. With a start of 1.0 and a length of
    // 1.5, the movie plays from 1.0 up to just before 2.5.
    const bool inside = t >= start && t < start + 1.5f;
    ASSERT_EQ(movie->IsPlaying(), inside) << t;
    if (!inside) continue;
    playedInside = true;
    // The place in the film follows the replay's clock: at 1.5, for a start at 1.0, it is 0.5. The
    // movie's own start time of 0.25 is not added.
    EXPECT_FLOAT_EQ(movie->fStartTime, t - start) << t;
    EXPECT_FLOAT_EQ(movie->fEndTime, -1.0f);
    EXPECT_FLOAT_EQ(movie->fSpeed, 2.0f);
  }
  EXPECT_TRUE(playedInside);
  EXPECT_GT(latest, start + 1.5f) << "played on past the movie's end";
  replay->StopPlayback();
  EXPECT_FLOAT_EQ(movie->fStartTime, 0.25f);
  EXPECT_FLOAT_EQ(movie->fEndTime, 1.25f);
}

// A bomb race records when each car took and lost its bomb; playback hangs
// it on the car again for the stretch it carried it, going either way.
TEST_F(ReplayOvalGameTest, TheBombsTheCarsCarriedAreHungOnThemAgainInPlayback) {
  // The race mode has to be chosen before the boot, which builds the level with it.
  source.race.mode = GameModeKelvoDetonator::kModeType;
  BootOval(1, 2);
  auto* detonator = dynamic_cast<GameModeKelvoDetonator*>(CurrentRaceMode());
  ASSERT_NE(detonator, nullptr);
  mode = detonator;
  RunToStart(detonator);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  auto* car = dynamic_cast<RaceCar*>(detonator->GetLocalRacer());
  ASSERT_NE(car, nullptr);
  RunRace(detonator, 1.0f);
  detonator->PlantBomb(car);
  ASSERT_TRUE(detonator->HasBomb(car));
  RunRace(detonator, 1.0f);
  detonator->RemoveBomb(car);
  RunRace(detonator, 1.0f);
  detonator->StopReplayRecording();

  CarTimeline* timeline = replay->GetPlayerTimeline();
  ASSERT_NE(timeline, nullptr);
  const auto bombs = timeline->Bombs();
  // The three records are no bomb at the start, the bomb taken at about 1 s, and the bomb lost at
  // about 2 s.
  ASSERT_EQ(bombs.size(), 3u) << "a record only when the bomb comes or goes";
  EXPECT_FALSE(bombs[0].carries);
  EXPECT_TRUE(bombs[1].carries);
  EXPECT_FALSE(bombs[2].carries);
  EXPECT_NEAR(bombs[1].time, 1.0f, 0.15f);
  EXPECT_NEAR(bombs[2].time, 2.0f, 0.15f);

  timeline->StartPlayback();
  // The first three times go forward through all three stretches, and the last two go back into
  // the carried stretch and out before it. The order counts, as each case starts from the state
  // the one before it left.
  const struct Case {
    float time;
    bool carries;
  } cases[] = {{0.5f, false}, {bombs[1].time + 0.5f, true}, {bombs[2].time + 0.5f, false},
               {bombs[1].time + 0.1f, true}, {bombs[1].time - 0.1f, false}};
  for (const Case& c : cases) {
    timeline->Playback(c.time);
    EXPECT_EQ(detonator->HasBomb(car), c.carries) << c.time;
    // The mode's answer and its bomb record are both checked, so playback has to bring the two
    // back together.
    EXPECT_EQ(detonator->GetBombRecord().HasBomb(car), c.carries) << c.time;
  }
  timeline->StopPlayback();
}

// The developer keys on the booted race: R ends the recording, Ctrl+S keeps
// it in the write directory, R plays it paused (the race's other times are
// made up, so the race is over, and the player's counts as no finish), 1 to
// 3 pause it and pick its way, R rewinds
// it, and Ctrl+L while racing plays the kept file again.
TEST_F(ReplayOvalGameTest, TheDevelopersKeysKeepTheReplayInAFileAndDriveItsPlayback) {
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  RunRace(mode, 3.0f);
  constexpr int kCtrl = 0x1D, kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04, kKeyR = 0x13, kKeyS = 0x1F, kKeyL = 0x26;
  // The held key goes down first and comes up last, so the mode sees the pair together. One frame
  // runs with the key down and one with it up, so the next press of the same key counts as a new
  // one.
  const auto press = [&](int key, int held = 0) {
    if (held) engine::Devices().InjectKey(held, true);
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    if (held) engine::Devices().InjectKey(held, false);
    Frames(1);
  };
  press(kKeyR);
  EXPECT_EQ(replay->GetReplayMode(), replay::kRecording) << "nothing without the debug keys";
  g_DeveloperOptions.EnableDebugKeys = true;
  press(kKeyR);
  EXPECT_EQ(replay->GetReplayMode(), replay::kIdle);
  press(kKeyS, kCtrl);
  EXPECT_GT(ReadFile("out/Data/Replay001.rpl").size(), 1000u) << "kept in the write directory";

  // The same key that ended the recording now starts playback, because the replay is idle and
  // holds a recording.
  press(kKeyR);
  ASSERT_EQ(replay->GetReplayMode(), replay::kPlaying);
  EXPECT_TRUE(replay->IsPaused());
  // The player never crossed the line: the made-up time is listed DNF and
  // kept nowhere as the track's best.
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsTimeSimulated());
  EXPECT_FALSE(player->HasFinishedOnTrack());
  EXPECT_NE(race_results::FormatResults(*mode).find("DNF"), std::string::npos) << race_results::FormatResults(*mode);
  IRaceStatistics* statistics = mode->GetRaceStatistics();
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->GetMapStatistic(mode->GetStatisticsMapName(), mode->GetStatisticsModeByte(), "BEST_TIME"), 0.0f);
  const float start = replay->GetCurrentTime();
  Frames(10);
  EXPECT_EQ(replay->GetCurrentTime(), start);
  // Playback began paused, so this press lets it run. The 30 frames after it give the clock room
  // to go back when 3 is pressed.
  press(kKey1);
  EXPECT_FALSE(replay->IsPaused());
  Frames(30);
  const float forward = replay->GetCurrentTime();
  EXPECT_GT(forward, start);
  press(kKey3);
  Frames(10);
  EXPECT_LT(replay->GetCurrentTime(), forward) << "3 plays backwards";
  press(kKey2);
  // Read after the press, which runs two frames of its own, so only the ten frames that follow are
  // judged.
  const float again = replay->GetCurrentTime();
  Frames(10);
  EXPECT_GT(replay->GetCurrentTime(), again);
  press(kKeyR);
  EXPECT_TRUE(replay->IsPaused());
  EXPECT_EQ(replay->GetCurrentTime(), 0.0f) << "rewound";

  replay->StopPlayback();
  EXPECT_FALSE(mode->IsRacing());
  press(kKeyL, kCtrl);
  EXPECT_EQ(replay->GetReplayMode(), replay::kIdle) << "the kept replay is loaded only while racing";
  g_DeveloperOptions.EnableDebugKeys = false;
}

TEST_F(ReplayOvalGameTest, CtrlLWhileRacingPlaysTheKeptReplay) {
  // Declared outside the block so that the bytes outlive the first boot, while the replay pointer
  // goes out of scope before TearDown makes it invalid.
  std::vector<uint8_t> kept;
  {
    Replay* replay = BootAndRecord(2.0f);
    ASSERT_NE(replay, nullptr);
    kept = Saved(replay, "Data/Replay001.rpl");
  }
  TearDown();
  SetUp();
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  // This race records for only one second against the two of the kept file, so an end time above
  // 1.5 shows which of them is playing.
  RunRace(mode, 1.0f);
  ASSERT_TRUE(mode->IsRacing());
  WriteFile("out/Data/Replay001.rpl", kept);
  g_DeveloperOptions.EnableDebugKeys = true;
  constexpr int kCtrl = 0x1D, kKeyL = 0x26;
  engine::Devices().InjectKey(kCtrl, true);
  engine::Devices().InjectKey(kKeyL, true);
  Frames(1);
  engine::Devices().InjectKey(kKeyL, false);
  engine::Devices().InjectKey(kCtrl, false);
  Frames(1);
  g_DeveloperOptions.EnableDebugKeys = false;
  EXPECT_EQ(replay->GetReplayMode(), replay::kPlaying);
  // Playback from the kept file runs at once, unlike the one started with R, which begins paused.
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_GT(replay->GetEndTime(), 1.5f) << "the kept two seconds, not this race's one";
}

}  // namespace
}  // namespace replay_test
