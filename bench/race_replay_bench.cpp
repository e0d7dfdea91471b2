// The replay's own cost per 0.02 s frame on the Oval with eight quads (the
// player and seven AI, bench/oval_race.h): recording (the timelines sample
// every 0.1 s, so one frame in five records) and playback (every car posed
// and its wheels turned each frame). The race's own frames are not counted.
#include <benchmark/benchmark.h>

#include "bench/oval_race.h"
#include "race/Replay/Replay.h"

namespace {

constexpr int kReplaySevenAI = 7;
constexpr float kReplayFrameStep = 0.02f;

Replay* MakeReplay(bench::OvalRace& race) {
  return dynamic_cast<Replay*>(race.Mode()->CreateObject(&Replay::s_RTTI, true, nullptr));
}

void BM_ReplayRecordEightQuads(benchmark::State& state) {
  bench::OvalRace race(kReplaySevenAI);
  Replay* replay = race.error.empty() ? MakeReplay(race) : nullptr;
  if (!replay) {
    state.SkipWithError(race.error.empty() ? "no replay" : race.error.c_str());
    return;
  }
  race.Frames(50);
  float time = 0.0f;
  replay->StartRecording(time);
  for (auto _ : state) {
    time += kReplayFrameStep;
    replay->UpdateReplay(time);
  }
  state.counters["cars"] = static_cast<double>(replay->GetCars().size());
}
BENCHMARK(BM_ReplayRecordEightQuads)->Unit(benchmark::kNanosecond)->Iterations(15000);

void BM_ReplayPlaybackEightQuads(benchmark::State& state) {
  bench::OvalRace race(kReplaySevenAI);
  Replay* replay = race.error.empty() ? MakeReplay(race) : nullptr;
  if (!replay) {
    state.SkipWithError(race.error.empty() ? "no replay" : race.error.c_str());
    return;
  }
  // Thirty seconds of the race, recorded as the race mode records it.
  replay->StartRecording(0.0f);
  for (int i = 1; i <= 1500; ++i) {
    race.Frames(1);
    replay->UpdateReplay(i * kReplayFrameStep);
  }
  replay->StopRecording(1500 * kReplayFrameStep);
  replay->SetPlaybackSpeed(1.0f);
  replay->SetPaused(false);
  replay->StartPlayback();
  for (auto _ : state) {
    replay->Update(0.0f);
    if (replay->GetCurrentTime() >= replay->GetEndTime()) replay->RestartPlayback();
  }
  state.counters["cars"] = static_cast<double>(replay->GetCars().size());
}
BENCHMARK(BM_ReplayPlaybackEightQuads)->Unit(benchmark::kNanosecond)->Iterations(15000);

}  // namespace
