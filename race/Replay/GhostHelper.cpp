/*
 * Carries one CarTimeline through its life: recorded from a racer, or loaded from a file or the
 * in-memory cache, then played on a ghost car made for it. m_State says whether the timeline is
 * recording, playing or idle, and every change of state first closes the old one through
 * LeaveCurrentState. m_OwnsCar separates a ghost car, which must be taken out of the race again,
 * from a racer's car that is only borrowed for recording. The car can vanish at any time, so code
 * that uses it goes through GetCar and accepts null.
 */
#include "race/Replay/GhostHelper.h"

#include <algorithm>
#include <memory>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"

CRTTIGameScript<GhostHelper> GhostHelper::s_RTTI("GhostHelper", GhostHelper::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

// ---- the ghost cache ----

namespace {
// The entry owns its run, so replacing or clearing an entry frees the timeline that an earlier
// Find returned.
struct Entry {
  float best = 0.0f;
  std::unique_ptr<CarTimeline> run;
};
// Keyed by race name and a number the game always gives as 0.
std::map<std::pair<std::string, int>, Entry>& Entries() {
  static std::map<std::pair<std::string, int>, Entry> entries;
  return entries;
}
}  // namespace

// Lower times win: with 61.2 stored, another 61.2 returns false and 60.9 replaces it. The run is
// copied, so the caller may go on recording into its own timeline or delete it.
bool GhostCache::Store(const CarTimeline& timeline, float time, const std::string& raceName) {
  auto& entries = Entries();
  const auto key = std::make_pair(raceName, 0);
  const auto found = entries.find(key);
  if (found != entries.end() && time >= found->second.best) return false;
  auto copy = std::make_unique<CarTimeline>(timeline.GetCar());
  copy->CopyFrom(timeline);
  entries[key] = Entry{time, std::move(copy)};
  return true;
}

// The pointer is borrowed and holds only until a better run is stored for the same race or the
// cache is cleared; null means no run is stored.
const CarTimeline* GhostCache::Find(const std::string& raceName) {
  const auto found = Entries().find(std::make_pair(raceName, 0));
  return found == Entries().end() ? nullptr : found->second.run.get();
}

void GhostCache::Clear() { Entries().clear(); }

// ---- GhostHelper ----

GhostHelper::GhostHelper() = default;

GhostHelper::~GhostHelper() { delete m_Timeline; }

// m_Timeline is set to null after the delete because the destructor deletes it too.
void GhostHelper::OnDestroy() {
  delete m_Timeline;
  m_Timeline = nullptr;
  ReleaseCar();
  GameObject::OnDestroy();
}

RaceCar* GhostHelper::GetCar() const {
  // The race may have let the car go since (a level deletes its objects).
  return m_Car && engine::ObjectManager().FindObjectByID(m_CarId) == m_CarObject ? m_Car : nullptr;
}

// Null while a racer is being recorded, since that car is not a ghost.
IRaceModeRacer* GhostHelper::GetGhostRacer() const { return m_OwnsCar ? GetCar() : nullptr; }

// Only a car made here is removed from the race; a borrowed one is just forgotten. The car is
// looked up first, because BindCar(nullptr) wipes the id that GetCar checks.
void GhostHelper::ReleaseCar() {
  RaceCar* car = GetCar();
  GameModeKelvo* mode = CurrentRaceMode();
  if (m_OwnsCar && car && mode && mode->HasRacer(car)) mode->RemoveRacer(car);
  BindCar(nullptr);
  m_OwnsCar = false;
}

// Pointer, base pointer and id are taken together while the car is alive. GetCar relies on all
// three to tell this car from another object that later gets the same id.
void GhostHelper::BindCar(RaceCar* car) {
  m_Car = car;
  m_CarObject = car;
  m_CarId = car ? car->GetID() : 0;
}

// Returns null without a race mode, a live CarInfo or a racer that is a RaceCar. Controls and
// collisions are switched off before AddRacer, so the ghost never joins the race as an ordinary
// car.
RaceCar* GhostHelper::MakeGhostCar() {
  GameModeKelvo* mode = CurrentRaceMode();
  IGSObject* carInfo = FindLiveObjectOfClass("CarInfo");
  if (!mode || !carInfo) return nullptr;
  auto* car = dynamic_cast<RaceCar*>(mode->CreateRacer(carInfo, 0, false, nullptr, -1));
  if (!car) return nullptr;
  car->SetControlsEnabled(false);
  car->SetRacerCollisions(false);
  car->SetGhostCar(true);
  car->SetRacerName(L"Ghost");
  mode->AddRacer(car);
  return car;
}

void GhostHelper::DressAsGhost() {
  RaceCar* car = GetCar();
  if (!car) return;
  car->ShowGhostSkin();
  car->SetRacerName(L"Ghost");
}

// Poses the car at the start of the run, then sinks it: a start height of 12 becomes -988. A time
// of 0 is raised to 0.1 before sampling. The move comes after Playback, which would otherwise
// overwrite it.
void GhostHelper::ShowStartPose(float time) {
  RaceCar* car = GetCar();
  if (!car || !m_Timeline) return;
  m_Timeline->StartPlayback();
  DressAsGhost();
  m_Timeline->Playback(std::max(time, kFirstPoseTime));
  car->SetWorldPosition(car->GetWorldPosition() - vec3(0.0f, kParkDepth, 0.0f));
}

// A ghost of the write directory moves aside, so that it is told once and the
// player's next best takes its place; one of the game's data can only be told.
void GhostHelper::SetDamagedGhostAside(const std::string& path) {
  // rfind with position 0 is a prefix test. The chain stops at the first failure, so the original
  // is removed only once the copy has succeeded.
  const bool own = fs::root_path(path).rfind("out/", 0) == 0;
  const std::string aside = path + kDamagedSuffix;
  const bool moved = own && fs::copy(path, aside, 0) && fs::rem_file(path);
  CrashLogWarning("GhostHelper: the ghost %s is damaged; %s\n", path.c_str(),
                  moved ? ("kept aside as " + aside).c_str() : "the race goes on without it");
}

// The file is opened before anything is dropped, so a missing file leaves the present ghost and
// car as they were. With createEmpty the file is never read and the result is a new car with an
// empty timeline. A damaged file returns false, yet by then the old run is gone.
bool GhostHelper::LoadGhost(const std::string& path, bool createEmpty) {
  fs::file file;
  const bool opened = file.open(path, fs::kModeRead);
  if (!opened && !createEmpty) return false;
  delete m_Timeline;
  m_Timeline = nullptr;
  ReleaseCar();
  BindCar(MakeGhostCar());
  m_OwnsCar = m_Car != nullptr;
  m_Timeline = new CarTimeline(m_Car);
  if (createEmpty) return true;
  if (!m_Timeline->LoadUnbound(file)) {
    // The car stays in the race without a run.
    m_Timeline->Frames().clear();
    // Closed before the file is copied and removed, as an open file can block its own removal.
    file.close();
    SetDamagedGhostAside(path);
    return false;
  }
  ShowStartPose(kFirstPoseTime);
  return true;
}

// Ends whichever activity is running and does nothing when idle. The timeline is kept, so a
// finished run can still be saved, stored or played.
void GhostHelper::LeaveCurrentState(float time) {
  if (m_Timeline && m_State == race_challenge::kGhostRecording) m_Timeline->StopRecording(time);
  if (m_Timeline && m_State == race_challenge::kGhostPlaying) m_Timeline->StopPlayback();
  m_State = race_challenge::kGhostIdle;
}

// An earlier ghost leaves the race before the racer is bound, because ReleaseCar clears the
// binding. A racer that is not a RaceCar binds null, and RecordFrame then records nothing. Physics
// state is switched on before recording starts, as RewindTo needs it to restore the body.
void GhostHelper::StartRecording(IRaceModeRacer* racer, float time) {
  LeaveCurrentState(time);
  if (m_OwnsCar) ReleaseCar();
  m_State = race_challenge::kGhostRecording;
  BindCar(dynamic_cast<RaceCar*>(racer));
  m_OwnsCar = false;
  delete m_Timeline;
  m_Timeline = new CarTimeline(m_Car);
  m_Timeline->SetRecordPhysicsState(true);
  m_Timeline->StartRecording(time);
  m_Timeline->Reserve(race_challenge::kGhostReservedFrames);
}

void GhostHelper::StopRecording(float time) {
  if (m_State == race_challenge::kGhostRecording) LeaveCurrentState(time);
}

void GhostHelper::RecordFrame(float time) {
  if (m_State != race_challenge::kGhostRecording || !m_Timeline || !GetCar()) return;
  m_Timeline->SetCar(GetCar());
  m_Timeline->Record(time);
}

// Without a timeline or a live car the state stays idle, so UpdateGhost does nothing.
void GhostHelper::StartPlayback(float time) {
  LeaveCurrentState(time);
  if (!m_Timeline || !GetCar()) return;
  m_State = race_challenge::kGhostPlaying;
  ShowStartPose(time);
}

void GhostHelper::StopPlayback() {
  // The 0 is a filler: LeaveCurrentState uses the time only when it ends a recording.
  if (m_State == race_challenge::kGhostPlaying) LeaveCurrentState(0.0f);
}

void GhostHelper::UpdateGhost(float time) {
  if (m_State != race_challenge::kGhostPlaying || !m_Timeline || !GetCar()) return;
  m_Timeline->SetCar(GetCar());
  m_Timeline->Playback(time);
  // Repeated after each pose, since a car bound by StartRecording never went through MakeGhostCar.
  GetCar()->SetRacerCollisions(false);
}

// Puts the car back where the run had it at the given time and cuts the later frames, so recording
// can go on from there. The state is read before the cut, while the later frames still exist. A
// car without a chassis body is not moved, but its run is still cut.
void GhostHelper::RewindTo(float time) {
  RaceCar* car = GetCar();
  if (!m_Timeline || !car) return;
  if (IOdePhysicsBind* bind = car->OdePhysicsBind(); bind && bind->HasBody(bind->GetChassisBody())) {
    const int body = bind->GetChassisBody();
    const CarTimeline::PhysicsState state = m_Timeline->PhysicsStateAt(time);
    mtx43 pose;
    pose.FromQuaternion(state.orientation);
    pose.SetRow(3, m_Timeline->PositionAt(time));
    bind->SetBodyTransform(body, pose);
    bind->SetBodyLinearVelocity(body, state.velocity);
    // The record keeps the nitro as a share of the tank.
    car->SetNitroFraction(std::clamp(state.nitro, 0.0f, 1.0f));
  }
  m_Timeline->TruncateAfter(time);
}

int GhostHelper::GetRunFrameCount() const {
  return m_Timeline ? static_cast<int>(m_Timeline->Frames().size()) : 0;
}

// The time of the last frame, or -1 when there is no timeline or it has no frames.
float GhostHelper::GetRunEndTime() const {
  return m_Timeline && !m_Timeline->Frames().empty() ? m_Timeline->Frames().back().time : -1.0f;
}

std::vector<uint8_t> GhostHelper::SaveRun() const {
  std::vector<uint8_t> bytes;
  if (!m_Timeline) return bytes;
  fs::vectorfile out(bytes);
  m_Timeline->Save(out);
  return bytes;
}

bool GhostHelper::SaveTimeline(const CarTimeline& timeline, const std::string& path) {
  fs::file file;
  if (!file.open(path, fs::kModeWrite)) return false;
  timeline.Save(file);
  // The result of close decides success, so an error reported only on closing also counts as a
  // failed save.
  return file.close();
}

bool GhostHelper::SaveGhost(const std::string& path) const { return m_Timeline && SaveTimeline(*m_Timeline, path); }

// LoadGhost with createEmpty supplies the car and an empty timeline to copy into; it does not
// touch the cache, so the stored pointer stays valid. SetCar follows the copy to make sure the run
// drives the new ghost car.
bool GhostHelper::TakeStoredRun(const std::string& raceName) {
  const CarTimeline* stored = GhostCache::Find(raceName);
  if (!stored) return false;
  if (!LoadGhost(std::string(), true)) return false;
  m_Timeline->CopyFrom(*stored);
  m_Timeline->SetCar(GetCar());
  ShowStartPose(kFirstPoseTime);
  return true;
}

bool GhostHelper::StoreRun(const std::string& raceName, float time) {
  return m_Timeline && GhostCache::Store(*m_Timeline, time, raceName);
}
