// The replay file: the counted list of the per-recording timelines, each
// with its type id, then the three persistent sections and the two times.
// The file has no header: its layout is only that sequence.
#include <memory>

#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"
#include "race/Replay/ReplayTimelines.h"

void Replay::SaveToFile(const std::string& path) {
  if (m_State == replay::kRecording) return;
  fs::file file;
  if (!file.open(path, fs::kModeWrite)) return;
  int32_t listed = 0;
  for (const ReplayTimeline* timeline : m_Timelines) listed += timeline->IsListed() ? 1 : 0;
  file.put_int(listed);
  for (const ReplayTimeline* timeline : m_Timelines) {
    if (!timeline->IsListed()) continue;
    file.put_int(timeline->GetTypeId());
    timeline->Save(file);
  }
  m_Animation->Save(file);
  m_Movement->Save(file);
  m_Arena->Save(file);
  file.put_float(m_EndTime);
  file.put_float(m_StartOffset);
  if (file.failed()) {
    file.abandon();
    return;
  }
  file.close();
}

bool Replay::LoadTimelines(fs::ifile& file) {
  int32_t count = 0;
  if (!file.get_int(count) || count <= 0) return false;
  replay_timeline::LoadContext context;
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = 0;
    if (!file.get_int(type)) return false;
    std::unique_ptr<ReplayTimeline> timeline(replay_timeline::CreateTimeline(type));
    // An entry of a type we cannot make carries data of unknown length:
    // nothing after it can be read in step.
    if (!timeline) return false;
    const bool loaded = timeline->Load(GetLevel(), file, context);
    // A section without its racer is skipped; a damaged one fails the file.
    if (file.failed() || context.damaged) return false;
    if (!loaded) continue;
    if (auto* car = dynamic_cast<CarTimeline*>(timeline.get()); car && car->GetCar()) {
      car->SetLevelEffects(&m_LevelEffects);
      m_Cars.push_back(car->GetCar());
      if (car->IsPlayerTimeline()) m_PlayerTimeline = car;
    }
    m_Timelines.push_back(timeline.release());
  }
  replay_timeline::LoadContext unused;
  m_Animation->Load(GetLevel(), file, unused);
  m_Movement->Load(GetLevel(), file, unused);
  m_Arena->Load(GetLevel(), file, unused);
  return replay_timeline::GetSample(file, m_EndTime) && replay_timeline::GetSample(file, m_StartOffset) && !file.failed();
}

bool Replay::LoadFromFile(const std::string& path) {
  Reset();
  fs::file file;
  if (!file.open(path, fs::kModeRead)) return false;
  // A file cut short or damaged anywhere leaves no half-loaded replay.
  if (LoadTimelines(file)) return true;
  Reset();
  return false;
}
