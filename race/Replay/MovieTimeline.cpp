/*
 * Remembers one movie's start time and rate during recording, and in playback restarts the movie
 * every frame at the matching position. StartPlayback and StopPlayback form a pair: the first
 * takes over the movie's settings and frozen actors, the second gives them back. The movie is
 * looked up again on each use, so the calls do nothing once the engine has dropped it.
 */
#include "race/Replay/MovieTimeline.h"

#include <cmath>
#include <utility>

#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Movie.h"

namespace replay_timeline {

// With length 10, 25 seconds elapsed gives 5. floor rounds down, so a negative time also lands
// inside the movie: -3 gives 7.
float MovieLocalTime(float elapsed, float length, bool looping) {
  if (!looping) return elapsed;
  const float span = length != 0.0f ? length : 1.0f;
  return elapsed - span * std::floor(elapsed / span);
}

}  // namespace replay_timeline

// The movie's own start and end are kept here, before playback overwrites them, for StopPlayback
// to put back. A null movie leaves the defaults.
MovieTimeline::MovieTimeline(Movie* movie) : ReplayTimeline(replay_timeline::kMovie) {
  Bind(movie);
  if (!movie) return;
  if (ILevel* level = movie->GetLevel()) m_Length = level->MovieGetLength(movie->GetMovieName().c_str());
  m_SavedPosition = movie->fStartTime;
  m_SavedEnd = movie->fEndTime;
  m_Looping = movie->m_Loop;
}

void MovieTimeline::Bind(Movie* movie) {
  m_Movie = movie;
  m_MovieObject = movie;
  m_MovieId = movie ? movie->GetID() : 0;
}

Movie* MovieTimeline::GetMovie() const {
  return m_Movie && engine::ObjectManager().FindObjectByID(m_MovieId) == m_MovieObject ? m_Movie : nullptr;
}

int MovieTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_SavedFrozenActors.capacity() * sizeof(Actor*));
}

// Only the first call that finds the movie playing counts; later calls keep that start time and
// rate.
void MovieTimeline::Record(float time) {
  Movie* movie = GetMovie();
  if (m_Started || !movie || !movie->IsPlaying()) return;
  m_StartTime = time;
  m_StartRate = movie->fSpeed;
  m_Started = true;
}

// The frozen actors are taken away before Play, and even if no start was recorded, because the
// replay still places them.
void MovieTimeline::StartPlayback() {
  Movie* movie = GetMovie();
  if (!movie) return;
  movie->m_Loop = m_Looping;
  m_SavedFrozenActors = std::exchange(movie->m_FreezedActors, {});
  if (!m_Started) return;
  movie->fStartTime = 0.0f;
  movie->fEndTime = -1.0f;
  movie->Play(nullptr, nullptr, false);
  movie->Stop();
}

// For a start at 12 and a length of 8, time 15 plays from 3. At 21 a movie that does not loop
// stays stopped, while a looping one plays from 1. Stop comes first, so the movie also rests
// before its start.
void MovieTimeline::Playback(float time) {
  static replay_timeline::SectionId s_Section{"PlaybackMovie"};
  replay_timeline::Section section(s_Section);
  Movie* movie = GetMovie();
  if (!movie) return;
  movie->Stop();
  if (!m_Started || time < m_StartTime) return;
  if (time >= m_StartTime + m_Length && !m_Looping) return;
  movie->fStartTime = replay_timeline::MovieLocalTime(time - m_StartTime, m_Length, m_Looping);
  movie->fEndTime = -1.0f;
  movie->fSpeed = m_StartRate;
  movie->Play(nullptr, nullptr, false);
}

// Call only after StartPlayback: otherwise the saved list is empty and would replace the movie's
// own actors.
void MovieTimeline::StopPlayback() {
  Movie* movie = GetMovie();
  if (!movie) return;
  movie->fStartTime = m_SavedPosition;
  movie->fEndTime = m_SavedEnd;
  movie->m_FreezedActors = std::move(m_SavedFrozenActors);
  m_SavedFrozenActors.clear();
}

// Load reads these fields in exactly this order, so a change here needs the same change there.
void MovieTimeline::Save(fs::ifile& file) const {
  file.put_bool(m_Started);
  file.put_float(m_Length);
  file.put_int(replay_timeline::IdOf(GetMovie()));
  file.put_float(m_SavedEnd);
  file.put_float(m_SavedPosition);
  file.put_float(m_StartTime);
  file.put_float(m_StartRate);
  file.put_bool(m_Looping);
}

bool MovieTimeline::Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) {
  (void)context;
  int32_t id = 0;
  // Reading stops at the first field that fails. The result is also false when the id finds no
  // movie in the level.
  const bool read = file.get_bool(m_Started) && replay_timeline::GetSample(file, m_Length) && file.get_int(id) &&
                    replay_timeline::GetSample(file, m_SavedEnd) &&
                    replay_timeline::GetSample(file, m_SavedPosition) &&
                    replay_timeline::GetSample(file, m_StartTime) && replay_timeline::GetSample(file, m_StartRate) &&
                    file.get_bool(m_Looping);
  Bind(replay_timeline::Resolve<Movie>(level, id));
  return read && m_Movie;
}
