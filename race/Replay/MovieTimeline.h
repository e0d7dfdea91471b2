#pragma once
// A level movie that was playing while the race recorded: when it started
// and at what rate, so that playback can put it back at the moment the
// replay shows.

#include <cstdint>

#include "foundation/qrv_vector.h"
#include "race/Replay/ReplayTimeline.h"

class Actor;
class Movie;

namespace replay_timeline {
// Where in a movie of `length` seconds playback stands `elapsed` seconds
// after its start: a looping movie starts over every length (a length of 0
// counts as one second).
float MovieLocalTime(float elapsed, float length, bool looping);
}  // namespace replay_timeline

class MovieTimeline : public ReplayTimeline {
 public:
  explicit MovieTimeline(Movie* movie);

  int GetMemoryUsage() const override;
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override;
  void Record(float time) override;
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;
  void StopPlayback() override;

  // The movie while the engine still holds it.
  Movie* GetMovie() const;
  bool HasStarted() const { return m_Started; }
  float GetStartTime() const { return m_StartTime; }
  float GetStartRate() const { return m_StartRate; }
  float GetLength() const { return m_Length; }

 private:
  void Bind(Movie* movie);

  Movie* m_Movie = nullptr;
  int m_MovieId = 0;
  const IGSObject* m_MovieObject = nullptr;
  bool m_Started = false;
  float m_Length = 0.0f;
  float m_SavedPosition = 0.0f;
  float m_SavedEnd = -1.0f;
  float m_StartTime = 0.0f;
  float m_StartRate = 1.0f;
  bool m_Looping = false;
  // The actors the movie holds still while it plays: during playback the
  // replay places them itself, so the movie lets go of them until it ends.
  qrv::vector<Actor*> m_SavedFrozenActors;
};
