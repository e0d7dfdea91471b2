#pragma once
// The timelines of the level around the cars: animations started on models,
// single-body physics actors, the race camera, objects thrown off with a
// start velocity and the arena gates.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "race/Replay/ReplayTimeline.h"

class ActorSinglePhysics;
class IControlObject;
class IGSObject;
class IModelObject;
class sensor_ArenaGate;
struct STrackAnimationBlend;

namespace replay_timeline {
// The frame of an animation `elapsed` seconds after its start, on a clip of
// `length` seconds spanning `span` frames: a looping clip wraps, any other
// stops on its last frame; a clip of no length stands on its first frame.
float AnimationFrame(float elapsed, float length, float span, bool looping);
// Where an object thrown off at `velocity` stands `elapsed` seconds later
// when its speed decays by the factor `decayBase` each second.
vec3 DecayedOffset(const vec3& velocity, float decayBase, float elapsed);
}  // namespace replay_timeline

class AnimationTimeline : public ReplayTimeline {
 public:
  struct Start {
    int32_t animation = -1;
    bool looping = false;
    IGSObject* model = nullptr;
    float time = 0.0f;
  };
  struct Blend {
    int32_t animations[2] = {-1, -1};
    int32_t layers[2] = {-1, -1};
    IGSObject* model = nullptr;
    float time = 0.0f;
    int32_t slots[2] = {-1, -1};
    uint8_t weights[2] = {0, 0};
  };
  struct Impulse {
    float time = 0.0f;
    vec3 impulse;
    IGSObject* rider = nullptr;
  };

  AnimationTimeline() : ReplayTimeline(replay_timeline::kAnimation) {}

  int GetMemoryUsage() const override;
  bool IsPersistent() const override { return true; }
  bool IsListed() const override { return false; }
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override;
  void Record(float time) override;
  void Clear() override;
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;

  void AddStart(const Start& start) { m_Starts.push_back(start); }
  void AddBlend(const Blend& blend) { m_Blends.push_back(blend); }
  void AddImpulse(const Impulse& impulse) { m_Impulses.push_back(impulse); }
  const std::vector<Start>& GetStarts() const { return m_Starts; }
  const std::vector<Blend>& GetBlends() const { return m_Blends; }
  const std::vector<Impulse>& GetImpulses() const { return m_Impulses; }

 private:
  void PlayStart(const Start& start, float time) const;
  void PlayBlend(const Blend& blend, float time) const;
  void PlayImpulses(float from, float to) const;

  std::vector<Start> m_Starts;
  std::vector<Blend> m_Blends;
  std::vector<Impulse> m_Impulses;
  float m_LastPlayback = 0.0f;
};

class ASPTimeline : public ReplayTimeline {
 public:
  struct Pose {
    float time = 0.0f;
    vec3 position;
    vec4 orientation{0.0f, 0.0f, 0.0f, 1.0f};
  };
  static_assert(sizeof(Pose) == 32, "a pose sample is 32 bytes in the file");

  explicit ASPTimeline(ActorSinglePhysics* actor);

  int GetMemoryUsage() const override;
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override;
  void Record(float time) override;
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;
  void StartRecording(float time) override;
  const std::vector<Pose>& GetPoses() const { return m_Poses; }

 private:
  // A prop may be deleted while the race records (an item a body drops as
  // it dies): its timeline then holds its samples and reads it no more.
  ActorSinglePhysics* Actor() const { return m_Actor.Get(); }
  LiveObjectRef<ActorSinglePhysics> m_Actor;
  // What the file names it by, kept past its deletion.
  int m_ActorId = 0;
  vec4 m_InitialOrientation{0.0f, 0.0f, 0.0f, 1.0f};
  vec3 m_InitialPosition;
  std::vector<Pose> m_Poses;
};

// The race camera's path is kept for the file only: in playback the
// replay's own camera director moves the camera.
class CameraTimeline : public ReplayTimeline {
 public:
  struct Sample {
    float time = 0.0f;
    float view[6] = {};
    float second[3] = {};
    float fov = 0.0f;
  };
  static_assert(sizeof(Sample) == 44, "a camera sample is 44 bytes in the file");
  // The views of the switched camera the replay uses.
  static constexpr int kReplayView = 6;

  CameraTimeline(IGSObject* sampled, IGSObject* switched);

  int GetMemoryUsage() const override;
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override { (void)time; }
  void Record(float time) override;
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;
  void StopPlayback() override;
  const std::vector<Sample>& GetSamples() const { return m_Samples; }

 private:
  IGSObject* m_Sampled;
  IGSObject* m_Switched;
  int32_t m_SavedView = 0;
  std::vector<Sample> m_Samples;
};

class SimpleMovementTimeline : public ReplayTimeline {
 public:
  struct Movement {
    vec3 start;
    vec3 velocity;
    IGSObject* model = nullptr;
    float time = -1.0f;
    float decayBase = 1.0f;
  };

  SimpleMovementTimeline() : ReplayTimeline(replay_timeline::kSimpleMovement) {}

  int GetMemoryUsage() const override;
  bool IsPersistent() const override { return true; }
  bool IsListed() const override { return false; }
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override;
  void Record(float time) override;
  void Clear() override { m_Movements.clear(); }
  void Save(fs::ifile& file) const override;

  // From the model's world position now; the next recording frame stamps
  // the start time.
  void AddMovement(IGSObject* model, const vec3& velocity, float decayBase);
  void AddMovementFrom(IGSObject* model, const vec3& start, const vec3& velocity, float time, float decayBase);
  const std::vector<Movement>& GetMovements() const { return m_Movements; }

 private:
  std::vector<Movement> m_Movements;
};

class TrackBoxArenaTimeline : public ReplayTimeline {
 public:
  struct Event {
    uint8_t active = 0;
    uint8_t played = 0;
    float time = 0.0f;
  };
  struct Gate {
    sensor_ArenaGate* gate = nullptr;
    std::vector<Event> events;
  };

  TrackBoxArenaTimeline() : ReplayTimeline(replay_timeline::kTrackBoxArena) {}

  int GetMemoryUsage() const override;
  bool IsPersistent() const override { return true; }
  bool IsListed() const override { return false; }
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override;
  void Record(float time) override;
  void Clear() override { m_Gates.clear(); }
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;

  void AddGate(sensor_ArenaGate* gate);
  const std::vector<Gate>& GetGates() const { return m_Gates; }

 private:
  std::vector<Gate> m_Gates;
};
