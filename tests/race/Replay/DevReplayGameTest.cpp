// The developer recorder on the bundled Oval: it samples the race's quads at
// its rate, and its file lists them by object id whatever order they were
// added in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/filesystem/fs_file.h"
#include "race/Replay/DevReplay.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace replay_test {
namespace {

// Boots a one-lap-setting Oval race, creates a DevReplay through the race module and drives it by
// hand: a test adds racer objects, starts recording, then calls Update after each frame. One test
// watches the sample count in memory to check the rate and the pause. The other saves to disk and
// parses the bytes back field by field, so it also pins down the file layout.
class DevReplayGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // Null if the race does not boot or the created object is not a DevReplay, so callers assert on
  // the result before using it.
  DevReplay* Boot() {
    mode = BootGameOval(1);
    if (!mode) return nullptr;
    RunToStart(mode);
    return dynamic_cast<DevReplay*>(Module()->CreateObject(&DevReplay::s_RTTI, true, nullptr));
  }
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    fs::file in;
    // A file that can't be opened reads as no bytes, which the size check on the empty recording
    // tells apart from a written file.
    if (!in.open(path, fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    if (!bytes.empty()) in.read(bytes.data(), bytes.size());
    return bytes;
  }
  GameModeKelvo* mode = nullptr;
};

TEST_F(DevReplayGameTest, AtFifteenASecondA60HzRaceIsSampledEveryFourthFrameFromTheFirst) {
  DevReplay* recorder = Boot();
  ASSERT_NE(recorder, nullptr);
  // At 60 frames a second, 15 samples a second means one every 60 / 15 = 4 frames: 1, 5, 9 and so
  // on.
  engine::FrameLoop().SetStep(1.0 / 60.0);
  IRaceModeRacer* player = mode->GetLocalRacer();
  recorder->AddObject(player->GetRacerObject(), "");
  recorder->StartRecording();
  std::vector<int> sampledAt;
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    // Counted after the frame but before Update, so growth can only come from Update.
    const size_t before = recorder->Find(player->GetRacerObject())->samples.size();
    recorder->Update();
    if (recorder->Find(player->GetRacerObject())->samples.size() > before) sampledAt.push_back(frame);
  }
  ASSERT_FALSE(sampledAt.empty());
  EXPECT_EQ(sampledAt.front(), 1);
  for (size_t i = 1; i < sampledAt.size(); ++i) EXPECT_EQ(sampledAt[i] - sampledAt[i - 1], 4) << i;
  const DevReplay::Track* track = recorder->Find(player->GetRacerObject());
  EXPECT_TRUE(track->localPlayer);
  EXPECT_EQ(track->firstTime, track->samples.front().raceTime);
  // Paused, it samples nothing.
  recorder->Pause();
  for (int i = 0; i < 10; ++i) recorder->Update();
  EXPECT_EQ(track->samples.size(), sampledAt.size());
}

TEST_F(DevReplayGameTest, ItsFileListsTheCarsByIdAndIsEmptyWithoutThem) {
  DevReplay* recorder = Boot();
  ASSERT_NE(recorder, nullptr);
  // A negative rate is not kept: the recorder falls back to its default.
  recorder->Reset(-5.0f);
  EXPECT_EQ(recorder->GetRate(), DevReplay::kDefaultRate);
  recorder->SaveToFile("out/empty.rpl");
  // With no tracks the file is just the 32-bit track count.
  EXPECT_EQ(ReadFile("out/empty.rpl").size(), 4u);

  std::vector<IGSObject*> cars;
  for (IRaceModeRacer* racer : mode->GetRacers()) cars.push_back(racer->GetRacerObject());
  ASSERT_GE(cars.size(), 3u);
  std::vector<int> ids;
  for (IGSObject* car : cars) ids.push_back(car->GetID());
  std::sort(ids.begin(), ids.end());
  // Added newest id first: the file still starts at the oldest.
  std::sort(cars.begin(), cars.end(), [](IGSObject* a, IGSObject* b) { return a->GetID() > b->GetID(); });
  // The id in the name lets the reader below tell which car each track belongs to.
  for (IGSObject* car : cars) recorder->AddObject(car, "car" + std::to_string(car->GetID()));
  recorder->StartRecording();
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    recorder->Update();
  }
  recorder->SaveToFile("out/cars.rpl");
  const std::vector<uint8_t> bytes = ReadFile("out/cars.rpl");
  fs::vectorfile in(const_cast<std::vector<uint8_t>&>(bytes));
  int32_t count = 0;
  ASSERT_TRUE(in.get_int(count));
  ASSERT_EQ(count, static_cast<int32_t>(ids.size()));
  for (int id : ids) {
    int32_t length = 0;
    ASSERT_TRUE(in.get_int(length));
    // Names are stored as a length and then that many characters: "car7" is 4 and four bytes.
    std::string name(static_cast<size_t>(length), '\0');
    ASSERT_EQ(in.read(name.data(), name.size()), name.size());
    EXPECT_EQ(name, "car" + std::to_string(id));
    bool flag = false, local = false;
    int32_t value = 0, samples = 0;
    float time = 0.0f;
    ASSERT_TRUE(in.get_bool(flag) && in.get_int(value) && in.get_float(time) && in.get_bool(local) &&
                in.get_int(samples));
    EXPECT_GT(samples, 0);
    // Each sample takes 4 + 56 + 3 = 63 bytes, so 5 samples skip 315; a wrong size would misalign
    // the next track.
    std::vector<uint8_t> skip(static_cast<size_t>(samples) * (4 + 14 * 4 + 3));
    ASSERT_EQ(in.read(skip.data(), skip.size()), skip.size());
  }
  // Nothing may follow the last track.
  EXPECT_EQ(in.position(), bytes.size());
}

}  // namespace
}  // namespace replay_test
