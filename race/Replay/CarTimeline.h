#pragma once
// One race car and its rider as the replay and the ghosts record them: the
// car's pose, speed, wheels and state in a fixed frame, the rider's state
// beside it, and for ghost runs the chassis' physics state so that a run can
// be rewound. Playback moves the car along the recorded path on a spline
// that never crosses a respawn, with its wheels turning the short way round.

#include <cstdint>
#include <vector>

#include "race/Replay/ReplayTimeline.h"

class RaceCar;
class ReplayLevelEffects;

namespace car_timeline {
// Frame flag bits.
inline constexpr uint32_t kWheelGroundMask = 0xF;
inline constexpr uint32_t kExploded = 0x10;
inline constexpr uint32_t kCrashed = 0x20;
inline constexpr uint32_t kNonColliding = 0x40;
inline constexpr uint32_t kRespawn = 0x80;
inline constexpr uint32_t kBoosting = 0x100;
inline constexpr uint32_t kCue = 0x200;
// The rider's animation id when it has no animation state.
inline constexpr int32_t kNoRiderAnimation = 71;

struct Frame {
  float time = 0.0f;
  float position[3] = {};
  float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float speed = 0.0f;
  float wheelAngle[4] = {};
  int32_t wheelWordA[4] = {};
  int32_t wheelWordB[4] = {};
  int32_t reserved0 = 0;
  uint32_t flags = 0;
  float engineSoundRotation = 0.0f;
  float engineRotation = 0.0f;
  float throttle = 0.0f;
  float reserved1 = 0.0f;
  float further = 0.0f;
};
static_assert(sizeof(Frame) == 112, "a car frame is 112 bytes in the file");

struct RiderRecord {
  float time = 0.0f;
  float throttle = 0.0f;
  float control = 0.0f;
  float speed = 0.0f;
  int32_t animation = kNoRiderAnimation;
  uint8_t vehicleFlag = 0;
  uint8_t handling = 0;
  uint8_t boosting = 0;
  uint8_t gearboxFlag = 0;
};
static_assert(sizeof(RiderRecord) == 24, "a rider record is 24 bytes in the file");

struct PhysicsState {
  float time = 0.0f;
  vec4 orientation{0.0f, 0.0f, 0.0f, 1.0f};
  vec3 velocity;
  vec3 forward;
  float nitro = 0.0f;
};

struct BombRecord {
  float time = 0.0f;
  bool carries = false;
};

void WriteFrame(fs::ifile& file, const Frame& frame);
bool ReadFrame(fs::ifile& file, Frame& frame);
void WriteRider(fs::ifile& file, const RiderRecord& record);
bool ReadRider(fs::ifile& file, RiderRecord& record);

// Both angles wrapped into [0, 2 pi), the next raised by a turn when it is
// smaller, so the wheel keeps turning forward; the blend wrapped again.
float InterpolateAngle(float current, float next, float u);
}  // namespace car_timeline

class CarTimeline : public ReplayTimeline {
 public:
  using Frame = car_timeline::Frame;
  using RiderRecord = car_timeline::RiderRecord;
  using PhysicsState = car_timeline::PhysicsState;

  explicit CarTimeline(RaceCar* car);

  int GetMemoryUsage() const override;
  bool Load(ILevel* level, fs::ifile& file, replay_timeline::LoadContext& context) override;
  void Playback(float time) override { PlaybackPose(time, false); }
  void Record(float time) override;
  void Save(fs::ifile& file) const override;
  void StartPlayback() override;
  void StartRecording(float time) override;
  void StopPlayback() override;

  // A ghost file: the timeline alone, its car bound by the caller.
  virtual bool LoadUnbound(fs::ifile& file);
  virtual void PlaybackPose(float time, bool poseOnly);
  // The bound car while it lives: the race may delete a racer (a ghost's)
  // while its timeline stays.
  virtual RaceCar* GetCar() const;
  virtual void SetCar(RaceCar* car);
  virtual void CopyFrom(const CarTimeline& other);

  vec3 PositionAt(float time) const;
  vec4 OrientationAt(float time) const;
  PhysicsState PhysicsStateAt(float time) const;
  void TruncateAfter(float time);

  void SetRecordPhysicsState(bool on) { m_RecordPhysicsState = on; }
  // The replay's level effects, which this car switches as it plays on or
  // back; none for a ghost's timeline.
  void SetLevelEffects(ReplayLevelEffects* effects) { m_LevelEffects = effects; }
  void Reserve(size_t frames) {
    m_Frames.reserve(frames);
    m_Riders.reserve(frames);
  }
  // The frames as recorded or loaded; a frame appended here plays as one
  // recorded (tests build runs this way).
  std::vector<Frame>& Frames() { return m_Frames; }
  const std::vector<Frame>& Frames() const { return m_Frames; }
  std::vector<RiderRecord>& Riders() { return m_Riders; }
  const std::vector<RiderRecord>& Riders() const { return m_Riders; }
  const std::vector<car_timeline::BombRecord>& Bombs() const { return m_Bombs; }
  size_t FrameCapacity() const { return m_Frames.capacity(); }
  size_t RiderCapacity() const { return m_Riders.capacity(); }
  bool IsPlayerTimeline() const;

 private:
  bool ReadBody(fs::ifile& file);
  Frame BuildFrame(float time);
  void RecordRider(float time);
  void ApplyPose(const Frame& current, const Frame* next, float u, const vec3& position, const vec4& orientation);
  void RecordBomb(float time);
  void PlaybackRider(float time);
  void PlaybackBomb(float time);
  void PlaybackEffects(const Frame& current, size_t index, float time, float speed);
  void PlaybackWheelEffects(float step, float speed, bool boosting);
  void PlaybackAirValue(size_t index);
  float AirTimeAt(size_t index) const;

  RaceCar* m_Car;
  // The car's engine part as it was bound: compared, never followed, since
  // reaching it from a deleted car would read the deleted object.
  const IGSObject* m_CarObject = nullptr;
  int m_CarId = 0;
  bool m_RecordPhysicsState = false;
  bool m_CachedPlayer = false;
  std::vector<Frame> m_Frames;
  std::vector<RiderRecord> m_Riders;
  std::vector<PhysicsState> m_PhysicsStates;
  std::vector<car_timeline::BombRecord> m_Bombs;
  float m_LastPlaybackTime = 0.0f;
  bool m_PreviousRespawn = false;
  bool m_RiderThrown = false;
  bool m_WheelEffectsRunning = false;
  ReplayLevelEffects* m_LevelEffects = nullptr;
  int m_ExplosionEffect = 0;
  // The rider's animation slot while the replay plays, on the rider it was
  // made on; -1 when none.
  int m_RiderAnimSlot = -1;
  int m_RiderId = 0;
  vec3 m_Scale{1.0f, 1.0f, 1.0f};
};
