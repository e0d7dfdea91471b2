// Reads arbitrary bytes as a replay file or as a ghost run in a game booted
// once on the bundled Oval, then plays what loaded for a few frames. Counts,
// type ids and sample times come from the file, so nothing may read out of
// bounds, allocate for bytes that are not there, hang or leave a half-loaded
// replay behind a failed load.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/booted_game.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"

namespace {

constexpr int kFramesPerInput = 3;
constexpr int kBootFrames = 300;

IGame* BootOval() {
  IGame* game = fuzz_support::BootGame("zx-replay-fuzz");
  if (!game) return nullptr;
  static int ovalId = 0;
  ILevel* oval = game->LoadModule("Data/Maps/Oval/Oval.exp", nullptr, "", 0);
  ovalId = oval ? oval->GetID() : 0;
  engine::FrameLoop().RunFrames(kBootFrames, game);
  // One recording played back first, so every engine service playback uses
  // exists before the teardown below is registered: at exit the level's
  // objects go while the services they leave are still there.
  if (auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"))) {
    replay->StartRecording(0.0f);
    for (int i = 1; i <= 50; ++i) {
      engine::FrameLoop().RunFrames(1, game);
      replay->UpdateReplay(0.02f * i);
    }
    replay->StopRecording(1.0f);
    replay->SetPaused(false);
    replay->SetPlaybackSpeed(1.0f);
    replay->StartPlayback();
    engine::FrameLoop().RunFrames(kFramesPerInput, game);
    replay->StopPlayback();
  }
  // The level goes first, while the game it asks about is still there.
  std::atexit([] {
    if (ILevel* oval = fuzz_support::LiveLevel(ovalId)) engine::UnloadLevel(oval);
    fuzz_support::ShutDown();
  });
  return game;
}

void FuzzReplayFile(IGame* game, Replay& replay, const uint8_t* data, size_t size) {
  {
    fs::file out;
    if (!out.open("out/fuzz.rpl", fs::kModeWrite)) std::abort();
    out.write(data, size);
    out.close();
  }
  if (!replay.LoadFromFile("out/fuzz.rpl")) {
    // A refused file leaves the replay as a reset one.
    if (!replay.GetCars().empty() || replay.GetEndTime() != 0.0f || replay.GetPlayerTimeline()) std::abort();
    return;
  }
  replay.SetPaused(false);
  replay.SetPlaybackSpeed(1.0f);
  replay.StartPlayback();
  engine::FrameLoop().RunFrames(kFramesPerInput, game);
  replay.StopPlayback();
}

void FuzzGhostRun(const uint8_t* data, size_t size) {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* car = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
  if (!car) return;
  std::vector<uint8_t> bytes(data, data + size);
  fs::vectorfile in(bytes);
  CarTimeline timeline(car);
  if (!timeline.LoadUnbound(in)) return;
  timeline.StartPlayback();
  for (float t : {-1.0f, 0.0f, 0.05f, 1.0f, 1e6f}) timeline.PlaybackPose(t, true);
  timeline.TruncateAfter(0.5f);
  (void)timeline.PhysicsStateAt(0.5f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IGame* const game = BootOval();
  if (!game) std::abort();
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  if (!replay || size == 0) return 0;
  // The first byte chooses the reader; the rest is the file.
  if (data[0] & 1) {
    FuzzGhostRun(data + 1, size - 1);
  } else {
    FuzzReplayFile(game, *replay, data + 1, size - 1);
  }
  return 0;
}
