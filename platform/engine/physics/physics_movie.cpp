/*
 * Records the world matrices of a set of actors while physics moves them, writes them to a file,
 * and plays such samples back by placing the actors. Recording and playing share one state, one
 * sample list and one frame-loop hook, so starting either first stops the other. The hook runs
 * after each physics update: it takes samples until the time is up and then writes the file, or it
 * shows the sample that matches the elapsed time. Actors must be set before a file is loaded,
 * because loading binds the file's names to them.
 */
#include "platform/engine/physics/physics_movie.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

constexpr int kPhysicsMovieClassId = 0x10046;
constexpr char kMagic[] = "PMF1";
constexpr size_t kMatrixFloats = 12;
static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4, "the file's fields are 32-bit");
// The magic, then actor count, sample count and interval.
constexpr uint64_t kHeaderBytes = 4 + 3 * 4;
constexpr uint64_t kSampleBytesPerActor = kMatrixFloats * 4;
// Squared distance (cm) inside which a push counts as at one metre.
constexpr float kImpulseNearSquared = 100.0f * 100.0f;

// Calling the getter from an initialiser builds the class record at load time; nothing reads the
// pointer afterwards.
[[maybe_unused]] const CRTTI* const kPhysicsMovieRecordAtLoad = IPhysicsMovie::GetNativeClass();

std::string MoviePath(const char* fileName) { return std::string("out/") + fileName; }

// Both StartRecording and LoadPMF ask this before the name reaches MoviePath, which only puts the
// folder in front.
bool IsPlainName(const char* fileName) {
  if (!fileName || !*fileName) return false;
  // The name stays inside the write directory: no folders, no way up.
  return std::strpbrk(fileName, "/\\:") == nullptr && std::strcmp(fileName, "..") != 0 &&
         std::strcmp(fileName, ".") != 0;
}

// Field order is part of the file format: GetMatrix reads rows and columns in this same order.
void PutMatrix(fs::file& out, const mtx43& m) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) out.put_float(m.m[row][column]);
  }
}

// A NaN or infinity counts as a failed read, so it can't reach an actor's transform. On failure
// the matrix may be half filled, and the caller drops it.
bool GetMatrix(fs::file& in, mtx43& m) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (!in.get_float(m.m[row][column]) || !std::isfinite(m.m[row][column])) return false;
    }
  }
  return true;
}

}  // namespace

CRTTI* IPhysicsMovie::GetNativeClass() {
  static CRTTI record("IPhysicsMovie", kPhysicsMovieClassId, nullptr, nullptr, nullptr, nullptr, false, true,
                      static_cast<int>(sizeof(IPhysicsMovie)));
  return &record;
}

// The hook's callback holds a bare this, so it must be gone before the object is.
IPhysicsMovie::~IPhysicsMovie() { Unwatch(); }

// Looks the object up by id at each call. The result is null for an index out of range, an object
// not found or one that is no control object, so callers test it every time.
IControlObject* IPhysicsMovie::Actor(size_t index) const {
  IGSObject* object = index < actors_.size() ? engine::ObjectManager().FindObjectByID(actors_[index]) : nullptr;
  return dynamic_cast<IControlObject*>(object);
}

void IPhysicsMovie::SetParameters(const std::vector<IControlObject*>& actors, bool wakeBodies, float seconds,
                                  float interval) {
  // Stopping comes first, since playback counts on a non-empty sample list and the next lines
  // empty it.
  Stop();
  actors_.clear();
  names_.clear();
  samples_.clear();
  for (IControlObject* actor : actors) {
    IGSObject* object = actor ? actor->GetGSObject() : nullptr;
    // Null actors and those past the cap are left out of both lists, which keeps actors_ and
    // names_ in step index by index.
    if (!object || actors_.size() >= kMaxActors) continue;
    actors_.push_back(object->GetID());
    names_.emplace_back(object->GetName());
  }
  wakeBodies_ = wakeBodies;
  seconds_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  interval_ = interval;
}

void IPhysicsMovie::AddPositionImpulse(const vec3& point, float strength, float duration) {
  impulses_.push_back({point, strength, duration});
}

bool IPhysicsMovie::StartRecording(const char* fileName) {
  // Refusals come before Stop, so a bad call leaves a running movie and its samples alone. The
  // negated comparison also turns away a NaN interval.
  if (actors_.empty() || !IsPlainName(fileName) || !(interval_ > 0.0f) || !std::isfinite(interval_)) return false;
  Stop();
  fileName_ = fileName;
  samples_.clear();
  ApplyImpulses();
  startTime_ = engine::Tools().GetTime();
  state_ = State::kRecording;
  // Sample 0 is taken at time zero, before the hook runs, so sample n falls due at n times the
  // interval.
  TakeSample();
  Watch();
  return true;
}

void IPhysicsMovie::ApplyImpulses() {
  for (size_t i = 0; i < actors_.size(); ++i) {
    IControlObject* actor = Actor(i);
    if (!actor || !actor->HasPhysicsBind()) continue;
    IOdePhysicsBind* bind = actor->OdePhysicsBind();
    // Waking happens before the body and mass tests, so an actor that can't be pushed is still
    // enabled.
    if (wakeBodies_ && !bind->IsEnabled()) bind->Enable(true);
    if (!bind->HasBody(0)) continue;
    const float mass = bind->GetBodyMass(0);
    if (!(mass > 0.0f)) continue;
    for (const Impulse& impulse : impulses_) {
      vec3 away = actor->GetWorldPosition() - impulse.point;
      const float squared = std::max(Dot(away, away), kImpulseNearSquared);
      away.Normalize();
      // With strength 100 and duration 0.5, an actor 200 cm away gets 50 * 10000 / 40000 = 12.5; a
      // mass of 5 turns that into a velocity change of 2.5. Inside one metre the clamp above holds
      // the size at the full 50.
      const float size = impulse.strength * impulse.duration * kImpulseNearSquared / squared;
      bind->AddBodyVelocity(0, away * (size / mass));
    }
  }
}

void IPhysicsMovie::TakeSample() {
  std::vector<mtx43> sample(actors_.size());
  for (size_t i = 0; i < actors_.size(); ++i) {
    // A vanished actor leaves a default matrix in its place, so the later actors keep their index.
    if (IControlObject* actor = Actor(i)) sample[i] = actor->GetWorldMatrix();
  }
  samples_.push_back(std::move(sample));
}

void IPhysicsMovie::OnPhysicsPostUpdate() {
  const double elapsed = engine::Tools().GetTime() - startTime_;
  // Half a frame's slack, so a sample due this frame is not put off by rounding.
  const double due = static_cast<double>(samples_.size()) * interval_ - 1e-6;
  if (state_ == State::kRecording) {
    // At most one sample is taken per call. Sampling before the end test lets the last one in: 2
    // seconds at an interval of 0.5 gives samples at 0, 0.5, 1, 1.5 and 2, five in all.
    if (elapsed >= due && samples_.size() < kMaxSamples) TakeSample();
    if (elapsed + 1e-6 >= seconds_ || samples_.size() >= kMaxSamples) {
      state_ = State::kIdle;
      Unwatch();
      WriteFile();
    }
    return;
  }
  if (state_ != State::kPlaying) return;
  // With an interval of 0.5, 1.2 seconds gives floor(2.4), sample 2; there is no blending between
  // samples. The lower bound keeps a negative time from being cast to an unsigned index.
  const auto sample = static_cast<size_t>(std::max(0.0, std::floor(elapsed / interval_ + 1e-6)));
  ShowSample(std::min(sample, samples_.size() - 1));
  if (sample + 1 >= samples_.size()) Stop();
}

// Writes the fields in the order LoadPMF reads them, so the two must change together. A failed
// write abandons the file.
bool IPhysicsMovie::WriteFile() const {
  fs::file out(MoviePath(fileName_.c_str()), fs::kModeWrite);
  if (!out.is_open()) return false;
  out.write(kMagic, 4);
  out.put_int(static_cast<int32_t>(actors_.size()));
  out.put_int(static_cast<int32_t>(samples_.size()));
  out.put_float(interval_);
  for (const std::string& name : names_) out.put_string(name);
  for (const std::vector<mtx43>& sample : samples_) {
    for (const mtx43& matrix : sample) PutMatrix(out, matrix);
  }
  if (out.failed()) {
    out.abandon();
    return false;
  }
  return out.close();
}

// Everything is read into locals and moved into the members only at the end, which is what leaves
// the movie unchanged on failure.
bool IPhysicsMovie::LoadPMF(const char* fileName) {
  if (!IsPlainName(fileName)) return false;
  fs::file in(MoviePath(fileName), fs::kModeRead);
  char magic[4] = {};
  int32_t actors = 0, samples = 0;
  float interval = 0.0f;
  if (!in.is_open() || in.read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) return false;
  if (!in.get_int(actors) || !in.get_int(samples) || !in.get_float(interval)) return false;
  if (actors <= 0 || samples <= 0 || static_cast<uint32_t>(actors) > kMaxActors ||
      static_cast<uint32_t>(samples) > kMaxSamples || !(interval > 0.0f) || !std::isfinite(interval)) {
    return false;
  }
  std::vector<std::string> names(static_cast<size_t>(actors));
  for (std::string& name : names) {
    if (!in.get_string(name)) return false;
  }
  // The samples must all be there before any is read.
  const uint64_t needed = static_cast<uint64_t>(actors) * static_cast<uint64_t>(samples) * kSampleBytesPerActor;
  // The length is tested against the header first so the unsigned subtraction can't wrap. Passing
  // this bounds the allocation below by the file's real size; names aren't counted, so a read can
  // still fail later.
  if (in.length() < kHeaderBytes || in.length() - kHeaderBytes < needed) return false;
  std::vector<std::vector<mtx43>> read(static_cast<size_t>(samples), std::vector<mtx43>(names.size()));
  for (std::vector<mtx43>& sample : read) {
    for (mtx43& matrix : sample) {
      if (!GetMatrix(in, matrix)) return false;
    }
  }
  // Each recorded actor plays on the set actor of its name; others are skipped.
  std::vector<int> bound(names.size(), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    const auto found = std::find(names_.begin(), names_.end(), names[i]);
    if (found != names_.end()) bound[i] = actors_[static_cast<size_t>(found - names_.begin())];
  }
  Stop();
  // The file's names and bindings replace the set ones, so a later load matches against these.
  actors_ = std::move(bound);
  names_ = std::move(names);
  samples_ = std::move(read);
  interval_ = interval;
  return true;
}

bool IPhysicsMovie::StartPlaying() {
  if (samples_.empty()) return false;
  Stop();
  startTime_ = engine::Tools().GetTime();
  state_ = State::kPlaying;
  ShowSample(0);
  Watch();
  return true;
}

void IPhysicsMovie::ShowSample(size_t sample) {
  if (sample >= samples_.size()) return;
  for (size_t i = 0; i < actors_.size() && i < samples_[sample].size(); ++i) {
    if (IControlObject* actor = Actor(i)) actor->SetWorldXform(samples_[sample][i]);
  }
}

void IPhysicsMovie::Stop() {
  state_ = State::kIdle;
  Unwatch();
}

mtx43 IPhysicsMovie::GetSample(int sample, int actor) const {
  if (sample < 0 || actor < 0 || static_cast<size_t>(sample) >= samples_.size()) return mtx43();
  const std::vector<mtx43>& row = samples_[static_cast<size_t>(sample)];
  return static_cast<size_t>(actor) < row.size() ? row[static_cast<size_t>(actor)] : mtx43();
}

// Keeps a single hook: one the loop still holds is reused rather than added again.
void IPhysicsMovie::Watch() {
  CFrameLoop& loop = engine::FrameLoop();
  if (hook_ && loop.HasStageHook(hook_)) return;
  hook_ = loop.AddStageHook(EFrameStage::PhysicsPostUpdate, [this] { OnPhysicsPostUpdate(); });
}

void IPhysicsMovie::Unwatch() {
  if (!hook_) return;
  CFrameLoop& loop = engine::FrameLoop();
  if (loop.HasStageHook(hook_)) loop.RemoveStageHook(hook_);
  hook_ = 0;
}
