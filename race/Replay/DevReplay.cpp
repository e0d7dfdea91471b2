/*
 * Samples the pose and race state of registered objects at a fixed rate and writes the result to a
 * binary file. Objects are registered by id, and each Update while recording either advances a
 * clock or, once a period has passed, appends one sample to every track. Starting a recording
 * empties the tracks but keeps the registrations, whereas Reset drops those too. Stopping leaves
 * the samples in memory, so a save can follow until the next start or reset.
 */
#include "race/Replay/DevReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/fs_file.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<DevReplay> DevReplay::s_RTTI("DevReplay", DevReplay::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

// A zero, negative or NaN rate fails the comparison and falls back to the default, which keeps the
// division by m_Rate in Update valid.
void DevReplay::Reset(float rate) {
  m_Recording = m_Paused = false;
  m_Clock = -1.0f;
  m_Rate = rate > 0.0f ? rate : kDefaultRate;
  m_Tracks.clear();
}

void DevReplay::ClearSamples() {
  for (auto& [id, entry] : m_Tracks) {
    Track& track = entry.second;
    track.samples.clear();
    // These values mark a track that has no sample yet; Update replaces them with its first one,
    // and a track saved while empty writes them as they are.
    track.firstTime = -1.0f;
    track.firstFlag = false;
    track.firstValue = -1;
  }
}

void DevReplay::AddObject(IGSObject* object, const std::string& name) {
  // An id that is already tracked keeps its samples and its first name.
  if (!object || m_Tracks.count(object->GetID())) return;
  Track track;
  track.name = name.empty() ? std::string(object->GetName()) : name;
  const GameModeKelvo* mode = CurrentRaceMode();
  // Decided once, on registration; with no race mode running the track counts as not local.
  track.localPlayer = mode && mode->IsPlayerVehicle(dynamic_cast<IRaceModeRacer*>(object));
  // The raw pointer is kept and used at each sample, so an object has to be removed before it is
  // destroyed.
  m_Tracks[object->GetID()] = {object, std::move(track)};
}

void DevReplay::RemoveObject(IGSObject* object) {
  if (object) m_Tracks.erase(object->GetID());
}

const DevReplay::Track* DevReplay::Find(const IGSObject* object) const {
  const auto found = object ? m_Tracks.find(object->GetID()) : m_Tracks.end();
  return found == m_Tracks.end() ? nullptr : &found->second.second;
}

void DevReplay::StartRecording() {
  ClearSamples();
  // A negative clock makes the next Update sample at once instead of waiting a period.
  m_Clock = -1.0f;
  m_Recording = true;
  m_Paused = false;
}

void DevReplay::StopRecording() { m_Recording = m_Paused = false; }

void DevReplay::Pause() {
  if (m_Recording) m_Paused = true;
}

void DevReplay::Resume() {
  if (m_Recording) m_Paused = false;
}

DevReplay::Sample DevReplay::SampleOf(IGSObject* object) const {
  Sample sample;
  const GameModeKelvo* mode = CurrentRaceMode();
  sample.raceTime = mode ? mode->GetRaceTime() : 0.0f;
  // An object that fails either cast keeps the Sample defaults for that group of fields.
  if (const auto* placed = dynamic_cast<const IControlObject*>(object)) {
    sample.position = placed->GetWorldPosition();
    sample.forward = placed->GetForwardVector();
    sample.left = placed->GetLeftVector();
    sample.up = placed->GetUpVector();
  }
  if (auto* car = dynamic_cast<RaceCar*>(object)) {
    IRaceModeController* controller = car->GetController();
    sample.progress = controller ? controller->GetLapCount() : 0;
    sample.finished = car->GetFinishTime() > 0.0f;
    sample.respawning = car->IsInRespawnState();
    sample.third = !car->IsCrashed();
  }
  return sample;
}

void DevReplay::Update() {
  if (!m_Recording || m_Paused) return;
  const GameModeKelvo* mode = CurrentRaceMode();
  const float step = mode ? mode->GetTimeDelta() : GetTimeDelta();
  const float period = 1.0f / m_Rate;
  const float next = m_Clock + step;
  // A sample is due once a whole period has gone by: "beyond the period"
  // alone would sample a 60 Hz race at 15 a second only every fifth frame,
  // and a sum of frame steps that lands an ulp short of the period must not
  // put the sample off by a frame.
  const float slack = period * 1e-4f;
  if (m_Clock >= 0.0f && next < period - slack) {
    m_Clock = next;
    return;
  }
  // The remainder carries over so that the average rate holds: with a period of 0.1, a next of
  // 0.25 leaves 0.05. That long step still yields one sample, not two. The max catches a next
  // accepted just below the period, where the subtraction turns slightly negative.
  m_Clock = m_Clock < 0.0f ? 0.0f : std::max(0.0f, next - period * std::floor((next + slack) / period));
  for (auto& [id, entry] : m_Tracks) {
    Track& track = entry.second;
    const Sample sample = SampleOf(entry.first);
    // An object added during a recording takes its first values from its own first sample, so
    // tracks may start at different race times.
    if (track.samples.empty()) {
      track.firstFlag = sample.finished;
      track.firstTime = sample.raceTime;
      track.firstValue = sample.progress;
    }
    track.samples.push_back(sample);
  }
}

void DevReplay::SaveTimestamped() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ILevel* level = GetLevel();
  const std::string levelName =
      level ? std::filesystem::path(level->GetLevelFileName()).stem().string() : std::string("level");
  char name[160];
  std::snprintf(name, sizeof(name), "replay_%02d%02d_%02d%02d%02d_%s.rpl", local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec, levelName.c_str());
  SaveToFile(name);
}

void DevReplay::SaveToFile(const std::string& path) const {
  fs::file file;
  if (!file.open(path, fs::kModeWrite)) return;
  file.put_int(static_cast<int32_t>(m_Tracks.size()));
  for (const auto& [id, entry] : m_Tracks) {
    const Track& track = entry.second;
    // The name is stored as its length and then its bytes, with no terminator.
    file.put_int(static_cast<int32_t>(track.name.size()));
    file.write(track.name.data(), track.name.size());
    file.put_bool(track.firstFlag);
    file.put_int(track.firstValue);
    file.put_float(track.firstTime);
    file.put_bool(track.localPlayer);
    file.put_int(static_cast<int32_t>(track.samples.size()));
    for (const Sample& s : track.samples) {
      file.put_int(s.progress);
      // The order is the file layout; the second slot is always zero and has to stay for the later
      // values to keep their places.
      const float values[14] = {s.raceTime,  0.0f,      s.position.x, s.position.y, s.position.z,
                                s.forward.x, s.forward.y, s.forward.z, s.left.x,     s.left.y,
                                s.left.z,    s.up.x,    s.up.y,       s.up.z};
      for (float v : values) file.put_float(v);
      file.put_bool(s.finished);
      file.put_bool(s.respawning);
      file.put_bool(s.third);
    }
  }
  file.close();
}
