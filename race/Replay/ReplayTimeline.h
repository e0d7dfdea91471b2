#pragma once
// A race is recorded as typed timelines: each one follows one kind of thing
// in the level, samples it while the replay records, writes and reads its
// samples in the replay file and puts the recorded state back while the
// replay plays. The replay owns them and drives them with one replay time.

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/fs_file.h"

class ReplayTimeline;

namespace replay_timeline {
inline constexpr int kAnimation = 1;
inline constexpr int kASP = 2;
inline constexpr int kCamera = 3;
inline constexpr int kCar = 4;
inline constexpr int kMovie = 5;
inline constexpr int kSimpleMovement = 6;
inline constexpr int kTrackBoxArena = 7;

// Where t falls among samples kept in increasing time: kind 0 no samples,
// 1 a single sample (index `current`), 2 between `current` and `current + 1`
// at fraction u.
struct SampleSpan {
  int kind = 0;
  int current = 0;
  float u = 0.0f;
};
template <typename T>
SampleSpan FindSpanOf(const std::vector<T>& samples, float t) {
  SampleSpan span;
  const int n = static_cast<int>(samples.size());
  if (n == 0) return span;
  if (t < samples.front().time) return {1, 0, 0.0f};
  if (t >= samples.back().time) return {1, n - 1, 0.0f};
  int lo = 0, hi = n - 1;  // time(lo) <= t < time(hi)
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (t < samples[mid].time ? hi : lo) = mid;
  }
  const float range = samples[hi].time - samples[lo].time;
  return {2, lo, range > 0.0f ? (t - samples[lo].time) / range : 0.0f};
}

// The object of a stored id, when it is of the wanted class.
template <typename T>
T* Resolve(const ILevel* level, int32_t id) {
  return level && id != 0 ? dynamic_cast<T*>(level->GetObjectByID(id)) : nullptr;
}
int32_t IdOf(const IGSObject* object);

// A count of records that follow in a file: false for a failed read or a
// negative count. The records themselves are read one by one, so a count
// that promises more than the file holds fails on the first missing record
// and never reserves memory for bytes that are not there.
bool ReadCount(fs::ifile& file, int32_t& count);
template <typename T, typename ReadOne>
bool ReadRecords(fs::ifile& file, std::vector<T>& out, ReadOne readOne) {
  int32_t n = 0;
  if (!ReadCount(file, n)) return false;
  out.clear();
  std::vector<T> read;
  for (int32_t i = 0; i < n; ++i) {
    T record{};
    if (!readOne(record) || file.failed()) return false;
    read.push_back(record);
  }
  out = std::move(read);
  return true;
}
// A float sample of a recording: finite and no larger than anything a race
// records. A file holding more is no recording of ours, and its values would
// reach integer conversions in the car's sounds and the mode's distances.
bool GetSample(fs::ifile& file, float& value);
void PutVec3(fs::ifile& file, const vec3& v);
bool GetVec3(fs::ifile& file, vec3& v);
void PutQuat(fs::ifile& file, const vec4& q);
bool GetQuat(fs::ifile& file, vec4& q);

// The unit quaternion of a world transform whose axis rows are normalised
// first, and the transform back from a quaternion, a position and the
// lengths of the three axis rows. A placed object's world transform is rigid
// (its scale is kept beside it), so playback builds rigid transforms: a
// scale read back from a transform made from a quaternion would drift by an
// ulp with every playback.
vec4 OrientationOf(const mtx43& world);
vec3 ScaleOf(const mtx43& world);
mtx43 TransformOf(const vec4& orientation, const vec3& position, const vec3& scale);

// A profiler section of the "Replay" category, its id made on first use.
struct SectionId {
  const char* name;
  int id = -1;
};
class Section {
 public:
  explicit Section(SectionId& section);
  ~Section();
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

 private:
  int counter_;
};

// The load context shared by every timeline of one file: it hands out the
// race's cars in racer order, the player's to the timeline marked as his.
struct LoadContext {
  int nextRacer = -1;
  bool playerTaken = false;
  // A section read that was damaged, not merely left without its racer.
  bool damaged = false;
};

// A new empty timeline of ids 1 to 6; none for any other id.
ReplayTimeline* CreateTimeline(int typeId);
}  // namespace replay_timeline

class ReplayTimeline {
 public:
  explicit ReplayTimeline(int typeId) : m_TypeId(typeId) {}
  virtual ~ReplayTimeline() = default;
  ReplayTimeline(const ReplayTimeline&) = delete;
  ReplayTimeline& operator=(const ReplayTimeline&) = delete;

  virtual void DebugDraw(const vec4& colour) { (void)colour; }
  virtual int GetMemoryUsage() const { return 0; }
  virtual bool IsPersistent() const { return false; }
  virtual bool IsListed() const { return true; }
  virtual bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) {
    return (void)level, (void)file, (void)context, false;
  }
  virtual void SetPaused(bool paused) { (void)paused; }
  virtual void Playback(float time) = 0;
  virtual void Record(float time) = 0;
  virtual void Clear() {}
  virtual void Save(fs::ifile& file) const { (void)file; }
  virtual void StartPlayback() {}
  virtual void StartRecording(float time) { (void)time; }
  virtual void StopPlayback() {}
  virtual void StopRecording(float time) { (void)time; }

  int GetTypeId() const { return m_TypeId; }
  float GetLastRecordTime() const { return m_LastRecordTime; }
  void SetLastRecordTime(float time) { m_LastRecordTime = time; }
  float GetRecordInterval() const { return m_RecordInterval; }
  void SetRecordInterval(float interval) { m_RecordInterval = interval; }

 private:
  int m_TypeId;
  float m_LastRecordTime = 0.0f;
  float m_RecordInterval = 0.0f;
};
