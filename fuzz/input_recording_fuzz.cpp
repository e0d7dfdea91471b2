// Plays arbitrary bytes as an input recording (the file "-input=" names and
// "-play" replays) in a game booted once into the bundled Oval: the engine
// reads the recording, and each frame injects its events into the devices
// the riders are steered from. Whatever the lines claim (kinds, pads, codes,
// axis values, frame counts), nothing may read out of bounds, leak or hang;
// a refused recording plays nothing, and playback never outlasts its frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/booted_game.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "platform/filesystem/fs_file.h"

namespace {

constexpr const char* kRecordingPath = "out/fuzz_recording.inp";
// Enough frames for a few events to reach the riders, few enough to keep
// the fuzzer fast.
constexpr int kMostFrames = 24;

// The Oval's id: a recording may quit the race from the pause menu, and the
// level goes with it.
int g_ovalId = 0;

// Past the start, so the riders take what the recording steers.
bool LoadOval(IGame* game) {
  ILevel* oval = game->LoadModule("Data/Maps/Oval/Oval.exp", nullptr, "", 0);
  g_ovalId = oval ? oval->GetID() : 0;
  engine::FrameLoop().RunFrames(300, game);
  return oval != nullptr;
}

IGame* BootOval() {
  IGame* game = fuzz_support::BootGame("zx-input-recording-fuzz");
  if (!game || !LoadOval(game)) return nullptr;
  // Every engine service the race uses exists before the teardown below is
  // registered, so at exit the level's objects go while those are there.
  std::atexit([] {
    if (ILevel* oval = fuzz_support::LiveLevel(g_ovalId)) engine::UnloadLevel(oval);
    fuzz_support::ShutDown();
  });
  return game;
}

IGame* Game() {
  static IGame* const game = BootOval();
  if (!game) std::abort();
  // A race quit by an earlier input is raced again, so each input still
  // reaches riders.
  if (!fuzz_support::LiveLevel(g_ovalId) && !LoadOval(game)) std::abort();
  return game;
}

// The frames the recording asks for, read as the player reads them: a
// "frame" line is one frame, "frame N" N of them. Capped at the run's length.
long long CountFrames(const uint8_t* data, size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  long long frames = 0;
  while (std::getline(lines, line) && frames < kMostFrames) {
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word != "frame") continue;
    long long count = 1;
    if (!(fields >> count)) count = 1;
    frames += std::max(count, 1LL);
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IGame* game = Game();
  {
    fs::file out;
    if (!out.open(kRecordingPath, fs::kModeWrite) || out.write(data, size) != size || !out.close()) std::abort();
  }
  const bool playing = game->EnableInputPlaying(kRecordingPath, 60.0f);
  const engine::capture::CaptureState& capture = engine::capture::Capture();
  if (playing != (capture.mode == engine::capture::Mode::kPlaying)) std::abort();
  const long long recorded = CountFrames(data, size);
  engine::FrameLoop().RunFrames(kMostFrames, game);
  if (capture.frames > std::min<long long>(recorded, kMostFrames)) std::abort();
  engine::capture::ResetCapture();
  engine::Devices().Reset();
  return 0;
}
