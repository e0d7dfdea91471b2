/*
 * Records a car's run as time-stamped samples, plays it back on a car, and writes it to or reads
 * it from a file. Record appends a pose frame, a rider record and, when something changed, a bomb
 * record, all under the same time; playback looks up the samples around a time in each list
 * separately and blends them. PlaybackPose leads the playback: it places the car, then handles
 * rider and bomb, then the effects, which compare the time with that of the previous step.
 * StartPlayback comes before it to measure the scale and prepare the rider, and StopPlayback gives
 * back what playback took. The car may vanish in between, so entry points ask GetCar first and the
 * private steps rely on that.
 */
#include "race/Replay/CarTimeline.h"

#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Math/Matrix.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/ReplayLevelEffects.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"

using namespace replay_timeline;

namespace car_timeline {

namespace {
constexpr float kTwoPi = 6.2831855f;
// A rider further than this from its quad is seated again (squared units).
constexpr float kRiderReseatDistanceSquared = 2500.0f;
// Turns the recorded speed into km/h: 1000 units per second become 36.
constexpr float kKmhPerUnitPerSecond = 0.036f;

// Brings an angle into the range from 0 up to, but not including, a full turn. fmod keeps the
// sign, so -0.5 becomes 5.78 by adding a turn; a tiny negative angle can round up to the full turn
// itself, which the last line makes 0.
float WrapAngle(float angle) {
  float wrapped = std::fmod(angle, kTwoPi);
  if (wrapped < 0.0f) wrapped += kTwoPi;
  return wrapped >= kTwoPi ? 0.0f : wrapped;
}

// The length comes from the array's type, so writing and reading the same field handle the same
// number of values.
template <size_t N>
void PutFloats(fs::ifile& file, const float (&values)[N]) {
  for (float v : values) file.put_float(v);
}
// After the first failed read the remaining elements are not read and keep what they had.
template <size_t N>
bool GetFloats(fs::ifile& file, float (&values)[N]) {
  bool ok = true;
  for (float& v : values) ok = ok && GetSample(file, v);
  return ok;
}
template <size_t N>
void PutInts(fs::ifile& file, const int32_t (&values)[N]) {
  for (int32_t v : values) file.put_int(v);
}
template <size_t N>
bool GetInts(fs::ifile& file, int32_t (&values)[N]) {
  bool ok = true;
  for (int32_t& v : values) ok = ok && file.get_int(v);
  return ok;
}
}  // namespace

// Blends two wheel angles and takes the turn as running forward. From 6.0 to 0.2 the target
// becomes 6.48, so a quarter of the way before the end the result is 6.36, which wraps to 0.08.
// Without the added turn the wheel would spin back through nearly a whole circle.
float InterpolateAngle(float current, float next, float u) {
  const float a = WrapAngle(current);
  float b = WrapAngle(next);
  if (b < a) b += kTwoPi;
  return WrapAngle(a + (b - a) * u);
}

// The order of these lines is the file format. ReadFrame takes the fields in the same order, so a
// change here needs the same change there.
void WriteFrame(fs::ifile& file, const Frame& frame) {
  file.put_float(frame.time);
  PutFloats(file, frame.position);
  PutFloats(file, frame.orientation);
  file.put_float(frame.speed);
  PutFloats(file, frame.wheelAngle);
  PutInts(file, frame.wheelWordA);
  PutInts(file, frame.wheelWordB);
  file.put_int(frame.reserved0);
  file.put_int(static_cast<int32_t>(frame.flags));
  file.put_float(frame.engineSoundRotation);
  file.put_float(frame.engineRotation);
  file.put_float(frame.throttle);
  file.put_float(frame.reserved1);
  file.put_float(frame.further);
}

bool ReadFrame(fs::ifile& file, Frame& frame) {
  int32_t flags = 0;
  // The chain runs from left to right and stops at the first failure, which leaves the frame
  // partly filled; it is usable just when the result is true.
  const bool ok = GetSample(file, frame.time) && GetFloats(file, frame.position) &&
                  GetFloats(file, frame.orientation) && GetSample(file, frame.speed) &&
                  GetFloats(file, frame.wheelAngle) && GetInts(file, frame.wheelWordA) &&
                  GetInts(file, frame.wheelWordB) && file.get_int(frame.reserved0) && file.get_int(flags) &&
                  GetSample(file, frame.engineSoundRotation) && GetSample(file, frame.engineRotation) &&
                  GetSample(file, frame.throttle) && GetSample(file, frame.reserved1) && GetSample(file, frame.further);
  frame.flags = static_cast<uint32_t>(flags);
  return ok;
}

void WriteRider(fs::ifile& file, const RiderRecord& record) {
  file.put_float(record.time);
  file.put_float(record.throttle);
  file.put_float(record.control);
  file.put_float(record.speed);
  file.put_int(record.animation);
  // The four small flags go out as one block of bytes, in the order in which ReadRider takes them
  // apart.
  const uint8_t bytes[4] = {record.vehicleFlag, record.handling, record.boosting, record.gearboxFlag};
  file.write(bytes, sizeof(bytes));
}

bool ReadRider(fs::ifile& file, RiderRecord& record) {
  // Zeroed so that the flags are plain zeros when an earlier read fails and the block is not
  // reached.
  uint8_t bytes[4] = {};
  const bool ok = GetSample(file, record.time) && GetSample(file, record.throttle) && GetSample(file, record.control) &&
                  GetSample(file, record.speed) && file.get_int(record.animation) &&
                  file.read(bytes, sizeof(bytes)) == sizeof(bytes);
  record.vehicleFlag = bytes[0], record.handling = bytes[1], record.boosting = bytes[2], record.gearboxFlag = bytes[3];
  return ok;
}

}  // namespace car_timeline

using namespace car_timeline;

namespace {

vec3 PositionOf(const Frame& f) { return {f.position[0], f.position[1], f.position[2]}; }
vec4 OrientationOfFrame(const Frame& f) {
  return {f.orientation[0], f.orientation[1], f.orientation[2], f.orientation[3]};
}
float Lerp(float a, float b, float u) { return a + (b - a) * u; }

// An axis row's length to four places: a car's transform, played back and
// measured again, must give the same scale, not one rounding further off.
float MeasuredScale(const vec3& row) { return std::round(row.Length() * 10000.0f) / 10000.0f; }

// Records must come in time order: a section whose times go back is no
// recording of ours and would break the playback search.
template <typename T>
bool InTimeOrder(const std::vector<T>& records) {
  // Records with equal times pass, and so does an empty list.
  return std::is_sorted(records.begin(), records.end(), [](const T& a, const T& b) { return a.time < b.time; });
}

// The first i >= 1 with time(i - 1) <= t <= time(i); 0 when none.
template <typename T>
size_t CutIndex(const std::vector<T>& records, float t) {
  for (size_t i = 1; i < records.size(); ++i) {
    if (records[i - 1].time <= t && t <= records[i].time) return i;
  }
  return 0;
}

template <typename T>
void CutAfter(std::vector<T>& records, float t) {
  // A cut needs a pair of records around the time, so shorter lists are left as they are.
  if (records.size() < 2) return;
  // Keeps the records before the later one of the pair. With times 0, 1, 2, 3 and a cut at 1.5 the
  // index is 2, so 0 and 1 stay. A time outside the recorded range gives index 0 and cuts nothing.
  if (const size_t i = CutIndex(records, t); i > 0) records.resize(i);
}


// The rider's braking pose: a quad that still carries its rider, in a
// forward gear, faster than 100 and on the brake (taken with the throttle,
// every rider racing flat out would play back braking).
bool IsRiderBraking(RaceCar& car, float speed) {
  // The speed is in units per second and not km/h, so the limit of 100 is about 3.6 km/h: it tells
  // a rolling quad from a standing one.
  return !car.IsCrashed() && car.GetGear() > 0 && speed > 100.0f && car.GetBrake() > 0.3f;
}

GameModeKelvoDetonator* DetonatorRace() { return dynamic_cast<GameModeKelvoDetonator*>(CurrentRaceMode()); }

// The rider's landing poses, by the animation state a record names.
int LandingTypeOf(int32_t animation) {
  switch (animation) {
    case RaceCarDriver::kStateGoodLanding:
      return 0;
    case RaceCarDriver::kStateBadLanding01:
      return 1;
    case RaceCarDriver::kStateBadLanding03:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

CarTimeline::CarTimeline(RaceCar* car) : ReplayTimeline(kCar), m_Car(nullptr) { SetCar(car); }

// Sets the pointer, its base-class form and the id together; GetCar depends on the three belonging
// to the same car.
void CarTimeline::SetCar(RaceCar* car) {
  m_Car = car;
  m_CarObject = car;
  m_CarId = car ? car->GetID() : 0;
}

RaceCar* CarTimeline::GetCar() const {
  // Looks up the id and compares the object found with the stored one, without touching the car
  // through m_Car. A deleted car therefore gives null, even when its id has passed to another
  // object.
  return m_Car && engine::ObjectManager().FindObjectByID(m_CarId) == m_CarObject ? m_Car : nullptr;
}

int CarTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_Frames.capacity() * sizeof(Frame) +
                          m_Riders.capacity() * sizeof(RiderRecord) + m_Bombs.capacity() * 8);
}

bool CarTimeline::IsPlayerTimeline() const {
  // Without a live car the answer comes from the flag that Load or CopyFrom left behind.
  if (!GetCar()) return m_CachedPlayer;
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode && mode->IsPlayerVehicle(m_Car);
}

void CarTimeline::StartRecording(float time) {
  (void)time;
  // Starting from false means that a car which respawned shortly before recording began gets the
  // respawn flag in its first frame.
  m_PreviousRespawn = false;
}

// Reads the car directly, so the caller must have checked it. Fields for wheels that are missing
// keep the defaults of a new Frame.
Frame CarTimeline::BuildFrame(float time) {
  Frame frame;
  const mtx43 world = m_Car->GetWorldMatrix();
  const vec4 q = OrientationOf(world);
  const vec3 position = world.GetRow(3);
  frame.time = time;
  frame.position[0] = position.x, frame.position[1] = position.y, frame.position[2] = position.z;
  frame.orientation[0] = q.x, frame.orientation[1] = q.y, frame.orientation[2] = q.z, frame.orientation[3] = q.w;
  frame.further = m_Car->GetNitro();
  const bool respawn = m_Car->WasRespawnedRecently();
  uint32_t flags = 0;
  if (m_Car->HasExploded()) flags |= kExploded;
  if (m_Car->IsCrashed()) flags |= kCrashed;
  if (m_Car->IsGhostMode()) flags |= kNonColliding;
  if (m_Car->IsNitroActive()) flags |= kBoosting;
  // WasRespawnedRecently may stay true over several frames, but the flag is set on the first of
  // them alone. Playback jumps at a flagged frame, and flagging them all would stop the blending
  // for the whole stretch.
  if (!m_PreviousRespawn && respawn) flags |= kRespawn;
  m_PreviousRespawn = respawn;
  frame.throttle = m_Car->IsCrashed() ? 0.0f : m_Car->GetThrottle();
  frame.speed = m_Car->GetChassisSpeed();
  if (Engine* engine = m_Car->GetEngine()) frame.engineRotation = engine->GetRPM();
  frame.engineSoundRotation = frame.engineRotation;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_Car->GetWheel(i);
    if (!wheel) continue;
    frame.wheelWordA[i] = wheel->m_iContactMaterial;
    frame.wheelWordB[i] = wheel->m_iContactValue;
    if (auto* offRoad = dynamic_cast<WheelOffRoad*>(wheel)) {
      frame.wheelAngle[i] = offRoad->GetRotationAngle();
      // The four lowest flag bits hold ground contact, one per wheel: wheel 2 sets the value 4.
      // ApplyPose and AirTimeAt read the same bits.
      if (offRoad->IsGrounded()) flags |= 1u << i;
    }
  }
  frame.flags = flags;
  return frame;
}

void CarTimeline::RecordRider(float time) {
  static SectionId s_Section{"RecordDriver"};
  Section section(s_Section);
  auto* rider = dynamic_cast<RaceCarDriver*>(m_Car->GetDriver());
  // A car without a rider adds no record, so the rider list can be shorter than the frame list and
  // the two must not be read with the same index.
  if (!rider) return;
  RiderRecord record;
  record.time = time;
  record.animation = rider->GetAnimStateId();
  record.throttle = m_Car->GetThrottle();
  // Steering is recorded as straight while crashed, whereas the throttle here is taken as it is.
  record.control = m_Car->IsCrashed() ? 0.0f : m_Car->GetSteerInput();
  record.speed = m_Car->GetChassisSpeed();
  record.handling = IsRiderBraking(*m_Car, record.speed) ? 1 : 0;
  record.boosting = m_Car->IsNitroActive() ? 1 : 0;
  const Gearbox* gearbox = m_Car->GetGearbox();
  record.gearboxFlag = gearbox && gearbox->IsReverseGear() ? 1 : 0;
  m_Riders.push_back(record);
}

void CarTimeline::Record(float time) {
  static SectionId s_Car{"RecordCar"};
  Section car(s_Car);
  if (!GetCar()) return;
  {
    static SectionId s_Object{"RecordObject"};
    Section object(s_Object);
    // The physics state is recorded on request and kept in a list of its own, apart from the
    // frames.
    if (m_RecordPhysicsState) {
      PhysicsState state;
      state.time = time;
      state.orientation = OrientationOf(m_Car->GetWorldMatrix());
      if (IOdePhysicsBind* bind = m_Car->OdePhysicsBind(); bind && bind->HasBody(bind->GetChassisBody())) {
        state.velocity = bind->GetBodyLinearVelocity(bind->GetChassisBody());
      }
      state.forward = m_Car->GetForwardVector();
      const float capacity = m_Car->GetNitroCapacity();
      // Stored as a share of the tank, unlike the frame's value, which is the plain amount. The
      // test avoids dividing by zero for a car without a tank.
      state.nitro = capacity > 0.0f ? m_Car->GetNitro() / capacity : 0.0f;
      m_PhysicsStates.push_back(state);
    }
  }
  m_Frames.push_back(BuildFrame(time));
  RecordRider(time);
  RecordBomb(time);
}

void CarTimeline::RecordBomb(float time) {
  const GameModeKelvoDetonator* detonator = DetonatorRace();
  const bool carries = detonator && detonator->HasBomb(m_Car);
  // Stores changes only. The first call always adds a record, which gives playback a starting
  // state: no, no, yes, yes makes two records, at the first and the third time.
  if (m_Bombs.empty() || m_Bombs.back().carries != carries) m_Bombs.push_back({time, carries});
}

void CarTimeline::StartPlayback() {
  // Starting from 0 makes a first step to a later time count as playing forward.
  m_LastPlaybackTime = 0.0f;
  m_RiderThrown = false;
  if (!GetCar()) return;
  m_Car->EnableRendering(true);
  const mtx43 world = m_Car->GetWorldMatrix();
  // Frames hold position and orientation but no scale, so it is measured here from the car's
  // matrix and put back by ApplyPose on each step.
  m_Scale = vec3(MeasuredScale(world.GetRow(0)), MeasuredScale(world.GetRow(1)), MeasuredScale(world.GetRow(2)));
  for (int i = 0; i < 4; ++i) {
    if (auto* wheel = dynamic_cast<WheelOffRoad*>(m_Car->GetWheel(i))) wheel->Reset();
  }
  if (auto* rider = dynamic_cast<RaceCarDriver*>(m_Car->GetDriver())) {
    rider->AttachToVehicle();
    // The slot is made once and kept over repeated starts until StopPlayback. The rider's id is
    // saved with it, so the slot can be given back even if the car has gone by then.
    if (m_RiderAnimSlot < 0) {
      m_RiderAnimSlot = rider->CreateAnimSlot(0, 1, 1, 1);
      m_RiderId = rider->GetID();
    }
  }
  m_Car->SetReplayBoostEffects(RaceCar::BoostEffects::kOff);
  // A race may have dented the body; the recorded run shows it whole, its
  // broken-off parts back on.
  m_Car->ApplyMorphToAllVertices(vec3());
  m_Car->ReattachParts();
}

// May be called when the car no longer exists. The stored handles are reset in either case, so
// that a later playback does not use old ones, and the car's own settings are restored just when
// it is still there.
void CarTimeline::StopPlayback() {
  RaceCar* car = GetCar();
  if (car && m_ExplosionEffect != 0) car->ReleaseEffect(m_ExplosionEffect);
  m_ExplosionEffect = 0;
  if (m_RiderAnimSlot >= 0) {
    // The rider is found by its id: the race may have deleted it with its car.
    if (auto* rider = dynamic_cast<RaceCarDriver*>(engine::ObjectManager().FindObjectByID(m_RiderId))) {
      rider->DestroyAnimSlot(m_RiderAnimSlot);
    }
    // Reset even if the rider was not found, as the slot went with it; the next StartPlayback then
    // makes a new one.
    m_RiderAnimSlot = -1;
  }
  if (!car) return;
  car->SetReplayBoostEffects(RaceCar::BoostEffects::kLive);
  car->SetAirValue(0.0f);
}

// Places the car and its wheels for one moment. Without a next frame nothing is blended and the
// wheels take the angles of the current frame.
void CarTimeline::ApplyPose(const Frame& current, const Frame* next, float u, const vec3& position,
                            const vec4& orientation) {
  m_Car->ShowAttachments();
  m_Car->SetWorldMatrix(TransformOf(orientation, position, m_Scale));
  for (int i = 0; i < 4; ++i) {
    auto* wheel = dynamic_cast<WheelOffRoad*>(m_Car->GetWheel(i));
    if (!wheel) continue;
    const float angle =
        next ? InterpolateAngle(current.wheelAngle[i], next->wheelAngle[i], u) : current.wheelAngle[i];
    const bool grounded = (current.flags & (1u << i)) != 0;
    // Read after the car has been moved, so the surface is looked up beneath the new place of the
    // wheel.
    const vec3 at = wheel->GetWorldPosition();
    wheel->m_iSurface = grounded ? m_Car->GetTerrainSurface(at.x, at.y, at.z) : 0;
    wheel->SetRotationAngle(angle);
    wheel->SetGrounded(grounded);
    // These are whole-number values and not amounts, so they are taken from the current frame and
    // not blended.
    wheel->m_iContactMaterial = current.wheelWordA[i];
    wheel->m_iContactValue = current.wheelWordB[i];
  }
}

void CarTimeline::PlaybackRider(float time) {
  static SectionId s_Section{"PlaybackDriver"};
  Section section(s_Section);
  auto* rider = dynamic_cast<RaceCarDriver*>(m_Car->GetDriver());
  if (!rider) return;
  const vec3 gap = rider->GetWorldPosition() - m_Car->GetWorldPosition();
  // Compares squares to save a root: 2500 stands for 50 units. A crashed car is left out, as its
  // rider may rightly be elsewhere.
  if (rider->IsSeated() && !m_Car->IsCrashed() && Dot(gap, gap) > kRiderReseatDistanceSquared) {
    rider->AttachToVehicle();
  }
  const SampleSpan span = FindSpanOf(m_Riders, time);
  // A span of kind 0 means there is no record to use, kind 1 means one record as it stands, and
  // kind 2 a place between the current record and the next, with u as the share of the way.
  if (span.kind == 0) return;
  const RiderRecord& current = m_Riders[static_cast<size_t>(span.current)];
  float throttle = current.throttle, control = current.control, speed = current.speed;
  if (span.kind == 2) {
    const RiderRecord& next = m_Riders[static_cast<size_t>(span.current) + 1];
    throttle = Lerp(current.throttle, next.throttle, span.u);
    control = Lerp(current.control, next.control, span.u);
    speed = Lerp(current.speed, next.speed, span.u);
    // A landing pose is started on the way to the record that names it, not once that record has
    // been reached.
    if (next.animation != current.animation) {
      if (const int landing = LandingTypeOf(next.animation); landing >= 0) rider->PlayLandingAnim(landing);
    }
  }
  m_Car->SetSteerInput(control);
  m_Car->SetReplayThrottle(throttle);
  m_Car->SetReplaySpeed(speed);
  m_Car->m_RecordedSpeedKmh = speed * kKmhPerUnitPerSecond;
  // The step since the previous playback, negative when playing backwards. It is correct here
  // because PlaybackPose renews m_LastPlaybackTime after this call.
  m_Car->m_ReplayStep = time - m_LastPlaybackTime;
  // Yes-or-no values cannot be blended and hold from the current record until the next one is
  // reached.
  m_Car->m_RecordedBraking = current.handling != 0;
  m_Car->m_RecordedBoosting = current.boosting != 0;
  m_Car->m_RecordedReversing = current.gearboxFlag != 0;
}

void CarTimeline::PlaybackBomb(float time) {
  GameModeKelvoDetonator* detonator = DetonatorRace();
  // Before the first bomb record nothing is known about the state, so the race is left as it is.
  if (!detonator || m_Bombs.empty() || time < m_Bombs.front().time) return;
  const SampleSpan span = FindSpanOf(m_Bombs, time);
  const bool carries = m_Bombs[static_cast<size_t>(span.current)].carries;
  const bool has = detonator->HasBomb(m_Car);
  // Acts just when race and recording differ, so calling this on every step does not plant a
  // second bomb.
  if (carries && !has) {
    detonator->PlantBomb(m_Car);
  } else if (!carries && has) {
    detonator->RemoveBomb(m_Car);
  }
}

void CarTimeline::PlaybackPose(float time, bool poseOnly) {
  static SectionId s_Section{"PlaybackCar"};
  Section section(s_Section);
  if (m_Frames.empty() || !GetCar()) return;
  // A call for the pose alone leaves the car's physics type unchanged.
  if (!poseOnly && m_Car->GetPhysicsType() != 0) m_Car->SetPhysicsType(0, nullptr, true);
  const SampleSpan span = FindSpanOf(m_Frames, time);
  const size_t c = static_cast<size_t>(span.current);
  const Frame& current = m_Frames[c];
  const Frame* next = span.kind == 2 ? &m_Frames[c + 1] : nullptr;
  vec3 position = PositionOf(current);
  vec4 orientation = OrientationOfFrame(current);
  float throttle = current.throttle, speed = current.speed, engine = current.engineRotation,
        further = current.further;
  // When the next frame is a respawn the car holds the current pose until that time comes, instead
  // of sliding across the track to the new place.
  if (next && !(next->flags & kRespawn)) {
    // The spline never reaches across a respawn: the car jumps there.
    const Frame& previous = c == 0 || (current.flags & kRespawn) ? current : m_Frames[c - 1];
    // At the end of the list or ahead of a respawn the missing outer point is replaced by the near
    // one. Between frames 5 and 6, with a respawn at 7, frame 6 serves twice.
    const Frame& after = c + 2 >= m_Frames.size() || (m_Frames[c + 2].flags & kRespawn) ? *next : m_Frames[c + 2];
    position = CatmullRomPoint(span.u, PositionOf(previous), PositionOf(current), PositionOf(*next),
                               PositionOf(after));
    orientation = QuaternionSlerp(OrientationOfFrame(current), OrientationOfFrame(*next), span.u);
    throttle = Lerp(current.throttle, next->throttle, span.u);
    speed = Lerp(current.speed, next->speed, span.u);
    engine = Lerp(current.engineRotation, next->engineRotation, span.u);
    further = Lerp(current.further, next->further, span.u);
  } else {
    // Clearing the pointer makes ApplyPose hold the wheel angles too, in keeping with the pose.
    next = nullptr;
  }
  m_Car->SetReplayThrottle(throttle);
  m_Car->SetReplaySpeed(speed);
  m_Car->m_Crashed = (current.flags & (kExploded | kCrashed)) != 0;
  // An exploded car is no longer moved and stays where the last step placed it; its rider and bomb
  // are not updated either.
  if (!(current.flags & kExploded)) {
    ApplyPose(current, next, span.u, position, orientation);
    // The frame holds the plain nitro amount, which is divided by the capacity of the car it is
    // played on.
    if (const float capacity = m_Car->GetNitroCapacity(); capacity > 0.0f) m_Car->SetNitroFraction(further / capacity);
    if (!(current.flags & kCrashed)) PlaybackRider(time);
    PlaybackBomb(time);
  }
  // Returning here also leaves m_LastPlaybackTime alone, so a request for the pose does not
  // disturb the steps from which the effects are worked out.
  if (poseOnly) return;
  if (Engine* carEngine = m_Car->GetEngine()) carEngine->SetRPM(engine);
  PlaybackEffects(current, c, time, speed);
  // Has to come last, since the rider step and the effects need the time of the previous step.
  m_LastPlaybackTime = time;
}

// The seconds since the car last stood on all four wheels, up to the frame.
float CarTimeline::AirTimeAt(size_t index) const {
  const Frame& current = m_Frames[index];
  if ((current.flags & kWheelGroundMask) == kWheelGroundMask) return 0.0f;
  // Walks back to the nearest frame with all four wheels down. If that was at 4.0 and this frame
  // is at 5.5, the result is 1.5. The test lowers i after comparing, so the unsigned index reaches
  // 0 without wrapping round.
  for (size_t i = index; i-- > 0;) {
    if ((m_Frames[i].flags & kWheelGroundMask) == kWheelGroundMask) return current.time - m_Frames[i].time;
  }
  return 0.0f;
}

// What playing forward past a frame sets off: the explosion at its first
// exploded frame, the boost and blast sounds, the air time, the ghost look,
// the rider thrown off and the wheels' dust.
void CarTimeline::PlaybackEffects(const Frame& current, size_t index, float time, float speed) {
  // False when the time stands still as well as when it runs back, so a paused replay ends the
  // boost sound.
  const bool forward = m_LastPlaybackTime < time;
  // True for the one forward step that reaches the first exploded frame. With that frame at 10.0,
  // a step from 9.98 to 10.02 counts, and the following one from 10.02 does not. A recording that
  // begins with an exploded frame has no such step.
  const bool explosionOnset = index > 0 && (current.flags & kExploded) && current.time >= m_LastPlaybackTime &&
                              !(m_Frames[index - 1].flags & kExploded) && forward;
  if (explosionOnset && m_ExplosionEffect == 0) {
    m_ExplosionEffect = m_Car->StartExplosionEffect();
  } else if (!explosionOnset && m_ExplosionEffect != 0) {
    m_Car->ReleaseEffect(m_ExplosionEffect);
    m_ExplosionEffect = 0;
  }
  const bool boosting = (current.flags & kBoosting) != 0 && forward;
  m_Car->SetNitroSound(boosting);
  m_Car->SetDestroySound(explosionOnset);
  m_Car->SetReplayAirTime(AirTimeAt(index));
  PlaybackAirValue(index);
  m_Car->SetReplaySpeed(speed);
  // A car that is itself a ghost keeps its look; for other cars the skin is changed just when the
  // recorded state and the applied one differ.
  if (!m_Car->IsGhostCar()) {
    const bool ghosted = (current.flags & kNonColliding) != 0;
    if (ghosted && !m_Car->IsGhostApplied()) {
      m_Car->EnsureGhostSkin();
    } else if (!ghosted && m_Car->IsGhostApplied()) {
      m_Car->RestoreSkin();
    }
    // A step of zero is passed over, so a paused replay neither advances nor stops the dust.
    if (time != m_LastPlaybackTime) PlaybackWheelEffects(time - m_LastPlaybackTime, speed, boosting);
  }
  auto* rider = dynamic_cast<RaceCarDriver*>(m_Car->GetDriver());
  if (!rider) return;
  const bool exploded = (current.flags & kExploded) != 0;
  // m_RiderThrown remembers what was done last, so the rider is detached or seated once per
  // crossing and not on every step, whichever way the time runs.
  if (m_RiderThrown && !exploded) {
    // Played back to before the blast: the rider is on its quad again.
    rider->AttachToVehicle();
    m_RiderThrown = false;
  } else if (!m_RiderThrown && exploded) {
    rider->DetachFromVehicle();
    m_RiderThrown = true;
  }
}

// Each car keeps its own switch: one switch for all cars would let only the
// first car that plays backwards stop its dust, leaving the others' burning.
void CarTimeline::PlaybackWheelEffects(float step, float speed, bool boosting) {
  // Told about each step, including those backwards, before the car's own effects are dealt with.
  if (m_LevelEffects) m_LevelEffects->OnCarStep(step);
  if (step < 0.0f) {
    // The effects are stopped on the first backward step alone; further ones find the switch
    // already off.
    if (m_WheelEffectsRunning) {
      m_Car->m_WheelSmoke.DeactivateAll();
      m_Car->SetReplayBoostEffects(RaceCar::BoostEffects::kPaused);
    }
    m_WheelEffectsRunning = false;
    return;
  }
  m_WheelEffectsRunning = true;
  m_Car->m_WheelSmoke.UpdateWheelEffects(speed * kKmhPerUnitPerSecond, false);
  m_Car->SetReplayBoostEffects(boosting ? RaceCar::BoostEffects::kRun : RaceCar::BoostEffects::kOff);
}

// Only the player's view lifts with the time in the air; three seconds off
// the ground lift it all the way.
void CarTimeline::PlaybackAirValue(size_t index) {
  const GameModeKelvo* mode = CurrentRaceMode();
  // Cars other than the player's leave here, so their air value is not touched.
  if (!mode || !mode->IsPlayerVehicle(m_Car)) return;
  m_Car->SetAirValue(LinearStep(0.0f, 3.0f, AirTimeAt(index)));
}

// Writes the player flag, then the frames and the rider records, each list with its count in
// front, which is the order Load reads. Bomb changes and physics states are not written.
void CarTimeline::Save(fs::ifile& file) const {
  file.put_bool(IsPlayerTimeline());
  file.put_int(static_cast<int32_t>(m_Frames.size()));
  for (const Frame& frame : m_Frames) WriteFrame(file, frame);
  file.put_int(static_cast<int32_t>(m_Riders.size()));
  for (const RiderRecord& record : m_Riders) WriteRider(file, record);
}

bool CarTimeline::ReadBody(fs::ifile& file) {
  // The rider count is checked like the frame count: a negative count is
  // a damaged file, not an empty section.
  return ReadRecords(file, m_Frames, [&](Frame& f) { return ReadFrame(file, f); }) && InTimeOrder(m_Frames) &&
         ReadRecords(file, m_Riders, [&](RiderRecord& r) { return ReadRider(file, r); }) && InTimeOrder(m_Riders);
}

// Reads a section for the car this timeline already has. The player flag is read to move past it
// and then dropped, and the result is true just when the data is good and the car still exists.
bool CarTimeline::LoadUnbound(fs::ifile& file) {
  bool player = false;
  if (!file.get_bool(player)) return false;
  return ReadBody(file) && GetCar();
}

bool CarTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)level;
  bool player = false;
  if (!file.get_bool(player)) return false;
  // Kept so that IsPlayerTimeline has an answer even when no car is found below.
  m_CachedPlayer = player;
  SetCar(nullptr);
  RaceCar* bound = nullptr;
  const GameModeKelvo* mode = CurrentRaceMode();
  const int count = mode ? mode->GetRacerCount() : 0;
  // The player's racer is given out once per load; a further section marked as the player's ends
  // up without a car.
  if (player && !context.playerTaken) {
    for (int i = 0; i < count && !bound; ++i) {
      if (mode->IsPlayerVehicle(mode->GetRacer(i))) bound = dynamic_cast<RaceCar*>(mode->GetRacer(i));
    }
    context.playerTaken = bound != nullptr;
  } else if (!player) {
    // nextRacer holds the last racer given out, so the search begins one after it and each section
    // gets another car. With nextRacer at 1 it starts at racer 2 and passes over the player.
    for (int i = context.nextRacer + 1; i < count && !bound; ++i) {
      if (mode->IsPlayerVehicle(mode->GetRacer(i))) continue;
      bound = dynamic_cast<RaceCar*>(mode->GetRacer(i));
      // Moves on even if the racer is not a RaceCar, so the next section does not try it again.
      context.nextRacer = i;
    }
  }
  SetCar(bound);
  // The section is read whole even without a car, so the entries after it
  // stay in step.
  const bool read = ReadBody(file);
  // Bad data marks the whole load as damaged; a section that merely found no car returns false
  // without doing so.
  if (!read) context.damaged = true;
  return read && bound;
}

// Copies the frames and rider records but binds no car, so SetCar is needed before the copy can be
// played. Whether it is the player's is settled now, while the other timeline can still tell.
void CarTimeline::CopyFrom(const CarTimeline& other) {
  m_CachedPlayer = other.IsPlayerTimeline();
  SetCar(nullptr);
  m_Frames = other.m_Frames;
  m_Riders = other.m_Riders;
}

// Gives the position from the records alone and needs no car. It blends in a straight line, so
// between frames it can differ a little from the curve PlaybackPose follows.
vec3 CarTimeline::PositionAt(float time) const {
  const SampleSpan span = FindSpanOf(m_Frames, time);
  if (span.kind == 0) return vec3();
  const vec3 a = PositionOf(m_Frames[span.current]);
  if (span.kind == 1) return a;
  const vec3 b = PositionOf(m_Frames[span.current + 1]);
  return a + (b - a) * std::clamp(span.u, 0.0f, 1.0f);
}

vec4 CarTimeline::OrientationAt(float time) const {
  const SampleSpan span = FindSpanOf(m_Frames, time);
  // With no frames the result is the quaternion for no rotation.
  if (span.kind == 0) return {0.0f, 0.0f, 0.0f, 1.0f};
  const vec4 a = OrientationOfFrame(m_Frames[span.current]);
  if (span.kind == 1) return a;
  const vec4 b = OrientationOfFrame(m_Frames[span.current + 1]);
  const float u = std::clamp(span.u, 0.0f, 1.0f);
  // Blended part by part, so between two frames the length can drop below 1; PlaybackPose uses the
  // spherical blend instead.
  return {Lerp(a.x, b.x, u), Lerp(a.y, b.y, u), Lerp(a.z, b.z, u), Lerp(a.w, b.w, u)};
}

CarTimeline::PhysicsState CarTimeline::PhysicsStateAt(float time) const {
  const size_t i = CutIndex(m_PhysicsStates, time);
  // Returns the later of the two states around the time without blending: with states at 1 and 2,
  // a time of 1.5 gives the one at 2. Outside the recorded range a default state comes back.
  return i > 0 ? m_PhysicsStates[i] : PhysicsState{};
}

// Each list is cut by its own times, because they differ in length and share no index.
void CarTimeline::TruncateAfter(float time) {
  CutAfter(m_Riders, time);
  CutAfter(m_Frames, time);
  CutAfter(m_Bombs, time);
  CutAfter(m_PhysicsStates, time);
}
