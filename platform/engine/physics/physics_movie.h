#pragma once
// Recorded physics movies: a set of actors is pushed, simulated for a few
// seconds and sampled at a fixed interval into a ".pmf" file; playing the
// file back puts the actors through the same motion without simulating them.
// The game's class only joins this part with its game object; all the work
// is here, run in the frame's physics post-update.
//
// The file (our own format, little-endian, field by field): "PMF1", the
// actor count, the sample count and the sample interval; each actor's name;
// then per sample, per actor, the twelve floats of its world matrix. Files
// live in the write directory ("out/" before the name the game gives).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CRTTI;
class IControlObject;

class IPhysicsMovie {
 public:
  static CRTTI* GetNativeClass();
  // Caps of what a file may hold; a file past them is refused whole.
  static constexpr uint32_t kMaxActors = 4096;
  static constexpr uint32_t kMaxSamples = 100000;

  IPhysicsMovie() = default;
  IPhysicsMovie(const IPhysicsMovie&) = delete;
  IPhysicsMovie& operator=(const IPhysicsMovie&) = delete;
  virtual ~IPhysicsMovie();

  // The actors to record, whether their bodies wake when the recording
  // starts, how many seconds it runs and how often it samples.
  void SetParameters(const std::vector<IControlObject*>& actors, bool wakeBodies, float seconds, float interval);
  // A push away from the point when the recording starts: strength x
  // duration of impulse at one metre, falling off with the squared distance.
  void AddPositionImpulse(const vec3& point, float strength, float duration);
  // False without actors or with a bad name or interval.
  bool StartRecording(const char* fileName);
  // Reads the file and binds its actors by name to those set; false (and
  // the movie unchanged) for a missing, short or damaged file.
  bool LoadPMF(const char* fileName);
  // Plays the loaded or recorded samples from the first; false without any.
  bool StartPlaying();
  void Stop();

  bool IsRecording() const { return state_ == State::kRecording; }
  bool IsPlaying() const { return state_ == State::kPlaying; }
  int GetSampleCount() const { return static_cast<int>(samples_.size()); }
  int GetActorCount() const { return static_cast<int>(actors_.size()); }
  // The actor's world matrix in a sample (identity outside the movie).
  mtx43 GetSample(int sample, int actor) const;

 private:
  enum class State { kIdle, kRecording, kPlaying };
  struct Impulse {
    vec3 point;
    float strength;
    float duration;
  };
  void Watch();
  void Unwatch();
  void OnPhysicsPostUpdate();
  void TakeSample();
  void ApplyImpulses();
  bool WriteFile() const;
  void ShowSample(size_t sample);

  // The actors by engine id, so one deleted mid-movie is skipped, not read.
  IControlObject* Actor(size_t index) const;
  std::vector<int> actors_;
  std::vector<std::string> names_;
  std::vector<Impulse> impulses_;
  // Per sample, one matrix per actor.
  std::vector<std::vector<mtx43>> samples_;
  bool wakeBodies_ = false;
  float seconds_ = 0.0f;
  float interval_ = 0.1f;
  State state_ = State::kIdle;
  std::string fileName_;
  double startTime_ = 0.0;
  int hook_ = 0;
};

#pragma GCC visibility pop
