/*
 * Records a race as a set of timelines on one clock, m_Time, and plays them back together.
 * StartRecording builds the timelines, the race mode feeds the clock through UpdateReplay, and
 * StopRecording fixes m_EndTime; after StartPlayback, OnFrame advances the clock itself and poses
 * everything. m_State decides which of the two paths runs. m_Timelines owns all timelines, while
 * members such as m_PlayerTimeline only point into it, and StopPlayback ends in Reset, which drops
 * the recording.
 */
#include "race/Replay/Replay.h"

#include <algorithm>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/media/game_requests.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"
#include "race/RaceCar/RaceCar.h"
#include "scripting/LevelScript/Movie.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/MovieTimeline.h"
#include "race/Replay/ReplayTimelines.h"

CRTTIGameScript<Replay> Replay::s_RTTI("Replay", Replay::kClassId, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<ReplayCameraLocation> ReplayCameraLocation::s_RTTI("ReplayCameraLocation",
                                                                   ReplayCameraLocation::kClassId, &NoRTTIFields,
                                                                   &EditorRenderableObject::s_RTTI);

namespace replay {
namespace {
// Shared by the whole process and written anew each time a replay reads its camera parameters.
bool g_CamerasDisabled = false;
}  // namespace
bool AreReplayCamerasDisabled() { return g_CamerasDisabled; }
void SetReplayCamerasDisabled(bool disabled) { g_CamerasDisabled = disabled; }
}  // namespace replay

using namespace replay;

namespace {

constexpr float kPersistentInterval = 0.1f;

// A variable that is not a float counts as normal speed, 1.
float EngineTimeScale() {
  const EngineVariable scale = engine::GetEngineVariable("TimeScale");
  return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
}

void SetEngineTimeScale(float scale) {
  if (g_pGame) g_pGame->SetEngineVariable("TimeScale", scale);
}

// Null for a racer that is not a RaceCar; the mode itself must not be null.
RaceCar* RacerCar(const GameModeKelvo* mode, int index) { return dynamic_cast<RaceCar*>(mode->GetRacer(index)); }

}  // namespace

ReplayCameraLocation::ReplayCameraLocation() { editorMeshName = qrv::string("camera.msh"); }

Replay::Replay()
    : m_Animation(new AnimationTimeline()),
      m_Movement(new SimpleMovementTimeline()),
      m_Arena(new TrackBoxArenaTimeline()) {
  // These three are used later without a null check, so they must survive Reset, which keeps only
  // timelines whose IsPersistent is true.
  for (ReplayTimeline* timeline : {static_cast<ReplayTimeline*>(m_Animation), static_cast<ReplayTimeline*>(m_Movement),
                                   static_cast<ReplayTimeline*>(m_Arena)}) {
    timeline->SetRecordInterval(kPersistentInterval);
    m_Timelines.push_back(timeline);
  }
}

Replay::~Replay() {
  // This also frees the animation, movement and arena timelines; deleting them through their own
  // members as well would free them twice.
  for (ReplayTimeline* timeline : m_Timelines) delete timeline;
}

void Replay::OnCreate() {
  GameObject::OnCreate();
  // Playback runs in the replay's own frame: the race mode feeds it the
  // clock only while recording.
  RegisterFrameHandler(0x200000);
  ReadCameraParams();
}

// A script without keywords leaves the parameter list empty and the replay cameras enabled. Each
// ParametrizedCam line adds one entry, in file order.
void Replay::ReadCameraParams() {
  m_CameraParams.clear();
  // Each level reads the file anew: a switch left from another file's
  // level does not carry over.
  bool disabled = false;
  ScriptRef script = LoadScript(kCameraParamsFile);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("ParametrizedCam")) {
      CameraParams params;
      for (int i = 0; i < 6; ++i) {
        // Only float literals count: an integer literal reads as 0, as the
        // shipped file has always been read.
        const CWVPARSE_PARAM* param = keyword.Get()->Param(i);
        if (param && param->kind == CWVPARSE_KIND_FLOAT) params.values[i] = keyword.GetFloat(i);
      }
      m_CameraParams.push_back(params);
    } else if (keyword.IsKeyword("DisableReplayCameras")) {
      disabled = true;
    }
  }
  script.Release();
  SetReplayCamerasDisabled(disabled);
}

// ---- recording ----

void Replay::AddRacerTimelines() {
  // m_Cars skips racers that are not cars, so its indices can differ from the mode's: if racer 1
  // is skipped, racer 2 sits at index 1. All car timelines share m_LevelEffects. With several
  // player vehicles the last becomes m_PlayerTimeline.
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    RaceCar* car = RacerCar(mode, i);
    if (!car) continue;
    auto* timeline = new CarTimeline(car);
    timeline->SetRecordInterval(m_RecordInterval);
    timeline->SetLevelEffects(&m_LevelEffects);
    m_Timelines.push_back(timeline);
    m_Cars.push_back(car);
    if (mode->IsPlayerVehicle(car)) m_PlayerTimeline = timeline;
  }
}

// Movies already running are picked up here, and those that begin later come through
// OnMovieStarted. Without a level nothing is added, not even the camera.
void Replay::AddLevelTimelines() {
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjects()) {
    if (auto* actor = dynamic_cast<ActorSinglePhysics*>(object)) {
      auto* timeline = new ASPTimeline(actor);
      timeline->SetRecordInterval(m_RecordInterval);
      m_Timelines.push_back(timeline);
    } else if (auto* movie = dynamic_cast<Movie*>(object); movie && movie->IsPlaying()) {
      AddMovieTimeline(movie);
    }
  }
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  auto* manager = dynamic_cast<CamerasManager*>(FindLiveObjectOfClass("CamerasManagerKelvo"));
  IGSObject* sampled = manager ? manager->GetCamera(6) : nullptr;
  // Samples the manager's camera 6 and falls back to the race camera when there is no manager or
  // no such camera.
  m_Timelines.push_back(new CameraTimeline(sampled ? sampled : race, race));
}

void Replay::AddMovieTimeline(IGSObject* object) {
  auto* movie = dynamic_cast<Movie*>(object);
  // Covers a null, an object that is not a movie, and a movie that opts out of replays.
  if (!movie || movie->bDoNotRecordInReplays) return;
  // Sampled on every recording frame: the start is caught on the frame it
  // happens.
  m_Timelines.push_back(new MovieTimeline(movie));
}

void Replay::OnMovieStarted(IGSObject* movie) {
  // A movie added here misses the StartRecording call the other timelines got, which MovieTimeline
  // does not override. The state check matters because playback restarts movies inside the loop
  // over m_Timelines, where adding an element would invalidate the loop.
  if (m_State == kRecording) AddMovieTimeline(movie);
}

void Replay::StartRecording(float raceTime) {
  // A recording never played back is dropped first: its timelines would
  // record again from time 0 beside the new ones and the file would hold
  // both runs, with times that go back.
  Reset();
  // Set after Reset, which zeroes the clock and makes the state idle. The timelines are added
  // before the loop below, so each one is started before the first frame is taken.
  m_Time = 0.0f;
  m_LastRecordFrame = 0.0f;
  m_StartOffset = raceTime;
  m_State = kRecording;
  AddRacerTimelines();
  AddLevelTimelines();
  for (ReplayTimeline* timeline : m_Timelines) timeline->StartRecording(0.0f);
  RecordFrame();
}

// Each timeline keeps its own pace. With an interval of 0.1 and a last sample at 1.00, a frame at
// 1.05 is skipped and one at 1.12 is taken; the next wait counts from 1.12. Samples are stamped
// with the clock less m_StartOffset, while the interval is checked on the clock itself.
void Replay::RecordFrame() {
  static replay_timeline::SectionId s_Section{"RecordFrame"};
  replay_timeline::Section section(s_Section);
  for (ReplayTimeline* timeline : m_Timelines) {
    if (m_Time - timeline->GetLastRecordTime() < timeline->GetRecordInterval()) continue;
    timeline->Record(m_Time - m_StartOffset);
    timeline->SetLastRecordTime(m_Time);
  }
  m_LastRecordFrame = m_Time;
}

// The last RecordFrame still respects the intervals, so a timeline sampled just before gets no
// extra sample. The time given here becomes the end at which playback halts.
void Replay::StopRecording(float raceTime) {
  m_Time = m_EndTime = raceTime;
  RecordFrame();
  for (ReplayTimeline* timeline : m_Timelines) timeline->StopRecording(m_Time);
  m_State = kIdle;
}

// Ignored during playback, which OnFrame already steps; passing it on would advance the replay
// twice in a frame.
void Replay::UpdateReplay(float raceTime) {
  if (m_State == kRecording) Update(raceTime);
}

void Replay::Update(float raceTime) {
  if (m_State == kRecording) {
    m_Time = raceTime;
    // A clock that stands still or goes back adds no frame, which keeps the recorded times rising.
    if (m_Time > m_LastRecordFrame) RecordFrame();
    return;
  }
  if (m_State == kPlaying) PlaybackStep();
}

void Replay::OnFrame() {
  if (m_State == kPlaying) PlaybackStep();
  if (m_DebugDraw) {
    for (ReplayTimeline* timeline : m_Timelines) timeline->DebugDraw(vec4(1.0f, 1.0f, 0.0f, 1.0f));
  }
}

// ---- playback ----

void Replay::PlaybackStep() {
  ILevel* level = GetLevel();
  // Forward play halts at the end and backward play at 0. With an end of 60, time 60 halts at
  // speed 1 but runs at speed -1, and time 0 halts at speed -1.
  const bool playing = (m_Time > 0.0f || m_Speed > 0.0f) && (m_EndTime > m_Time || m_Speed < 0.0f);
  if (m_Paused || !playing) {
    // The scale is saved only while it is above 0. A pause lasts many frames, and saving on each
    // would overwrite the real value with 0.
    if (EngineTimeScale() > 0.0f) {
      m_SavedTimeScale = EngineTimeScale();
      SetEngineTimeScale(0.0f);
    }
    if (level) level->TimerStop();
  } else {
    if (level) level->TimerStart();
    if (m_Speed != m_SpeedUp) {
      m_SpeedUp = m_Speed;
      if (level) level->TimerSetSpeedUp(m_SpeedUp);
    }
    // Speeds under 0.0001, negative ones included, freeze the engine's own time while the
    // timelines set the poses. Only a speed of exactly 1 brings the saved scale back; other speeds
    // leave it as it is.
    if (m_SpeedUp < 0.0001f && EngineTimeScale() > 0.0f) {
      m_SavedTimeScale = EngineTimeScale();
      SetEngineTimeScale(0.0f);
    }
    if (m_SpeedUp == 1.0f && EngineTimeScale() == 0.0f) SetEngineTimeScale(m_SavedTimeScale);
    m_PreviousTime = m_Time;
    // From 59.99 with a delta of 0.016 at speed 2 the sum is 60.022, which is held at an end of
    // 60. The clamp needs m_EndTime to be 0 or more.
    m_Time = std::clamp(m_Time + GetTimeDelta() * m_SpeedUp, 0.0f, m_EndTime);
  }
  // Runs while paused as well, so a clock moved by RestartPlayback shows at once.
  PlaybackFrame();
  RunCameraDirector();
}

namespace {
// The hill indicator reads the racers' live hill state, which a replay
// does not play back: it sits the playback out.
HUDKelvoHillIndicator* HillIndicator() {
  const GameModeKelvo* mode = CurrentRaceMode();
  HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  return hud ? hud->GetKelvoHillIndicator() : nullptr;
}
}  // namespace

void Replay::PlaybackFrame() {
  static replay_timeline::SectionId s_Section{"PlaybackFrame"};
  replay_timeline::Section section(s_Section);
  // Timelines play in the order they were added, so the cars are posed before the camera that was
  // recorded with them.
  for (ReplayTimeline* timeline : m_Timelines) timeline->Playback(m_Time);
}

void Replay::StartPlayback() {
  m_Time = 0.0f;
  m_State = kPlaying;
  // The movies play as they were recorded, not on from where the race left them.
  if (ILevel* level = GetLevel()) {
    for (IGSObject* object : level->GetObjects()) {
      if (auto* movie = dynamic_cast<Movie*>(object); movie && movie->IsPlaying()) movie->Stop();
    }
  }
  // The level's movies are stopped before this, because a MovieTimeline sets its own movie up here
  // and a later stop would come on top of that.
  for (ReplayTimeline* timeline : m_Timelines) timeline->StartPlayback();
  if (HUDKelvoHillIndicator* hill = HillIndicator()) hill->Hide();
  PlaybackFrame();
  // The first car is the fallback. The loop has no break, so of several player vehicles the last
  // is followed.
  m_FollowedCar = m_Cars.empty() ? nullptr : m_Cars.front();
  m_FollowedIndex = 0;
  const GameModeKelvo* mode = CurrentRaceMode();
  for (size_t i = 0; mode && i < m_Cars.size(); ++i) {
    if (!mode->IsPlayerVehicle(m_Cars[i])) continue;
    m_FollowedCar = m_Cars[i];
    m_FollowedIndex = static_cast<int>(i);
  }
}

// The order matters: the race camera gets its target and the timelines hand back what they
// borrowed before Reset clears m_FollowedCar and deletes them. The recording is gone afterwards;
// to watch it again from the start, call RestartPlayback while it is still playing.
void Replay::StopPlayback() {
  if (CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera(); race && m_FollowedCar) {
    race->SetTarget(m_FollowedCar);
  }
  for (ReplayTimeline* timeline : m_Timelines) timeline->StopPlayback();
  if (HUDKelvoHillIndicator* hill = HillIndicator()) hill->ShowComponent();
  m_LevelEffects.OnPlaybackEnd();
  m_State = kIdle;
  SetEngineTimeScale(m_SavedTimeScale);
  // The level's clock followed the replay's speed; stopped while playing
  // backwards or fast, it would go on running so after the replay.
  if (m_SpeedUp != 1.0f) {
    m_SpeedUp = 1.0f;
    if (ILevel* level = GetLevel()) level->TimerSetSpeedUp(1.0f);
  }
  m_ParamCameraActive = false;
  FollowHeliSound();
  Reset();
}

// Moves only the clock; the timelines are not started again but take their poses for time 0 on the
// next step. m_PreviousTime keeps the time the jump came from.
void Replay::RestartPlayback() {
  if (m_Time == 0.0f) return;
  m_PreviousTime = m_Time;
  m_Time = 0.0f;
  // The clock follows the jump at once, not only on the next HUD refresh.
  const GameModeKelvo* mode = CurrentRaceMode();
  if (HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr) hud->UpdateDragTimer();
}

// Persistent timelines are emptied and kept, the rest deleted. The pointers into the old set are
// cleared along with them, so none is left dangling. Pause and speed stay as they were.
void Replay::Reset() {
  m_Time = m_EndTime = 0.0f;
  m_State = kIdle;
  std::vector<ReplayTimeline*> kept;
  for (ReplayTimeline* timeline : m_Timelines) {
    if (timeline->IsPersistent()) {
      timeline->Clear();
      kept.push_back(timeline);
    } else {
      delete timeline;
    }
  }
  m_Timelines = std::move(kept);
  m_Cars.clear();
  m_PlayerTimeline = nullptr;
  m_FollowedCar = nullptr;
}

void Replay::SetPaused(bool paused) {
  // The timelines hear only of changes, so setting the same value twice has no effect.
  if (paused == m_Paused) return;
  m_Paused = paused;
  for (ReplayTimeline* timeline : m_Timelines) timeline->SetPaused(paused);
}

// Takes effect on the next PlaybackStep that is not held: negative plays backwards, 0 holds the
// picture.
void Replay::SetPlaybackSpeed(float speed) { m_Speed = speed; }

// ---- what the level records through the replay ----

void Replay::RegisterArenaGate(sensor_ArenaGate* gate) { m_Arena->AddGate(gate); }

// Passed on in every state, with the caller's start time rather than the replay clock.
void Replay::RecordSimpleMovement(IGSObject* object, const vec3& position, const vec3& velocity, float start,
                                  float factor) {
  m_Movement->AddMovementFrom(object, position, velocity, start, factor);
}

// Weights are clamped before they are narrowed to a byte: 300 becomes 255, where a plain cast
// would wrap to 44. Both halves take the same layer, and the time is the blend's own.
void Replay::RecordAnimationBlend(const STrackAnimationBlend& blend) {
  AnimationTimeline::Blend record;
  for (int half = 0; half < 2; ++half) {
    record.animations[half] = blend.animations[half];
    record.slots[half] = blend.slots[half];
    record.layers[half] = blend.rootElement;
    record.weights[half] = static_cast<uint8_t>(std::clamp(blend.weights[half], 0, 255));
  }
  record.model = blend.model;
  record.time = blend.time;
  m_Animation->AddBlend(record);
}

void Replay::RecordRiderImpulse(const vec3& impulse, IGSObject* rider) {
  // Stamped with the replay clock, so outside recording, when that clock is not the race's, it is
  // ignored.
  if (m_State == kRecording) m_Animation->AddImpulse({m_Time, impulse, rider});
}

// Only the model, the animation and the loop flag are kept; a start on one element or over part of
// the range is recorded like any other.
void Replay::OnModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start,
                             float end) {
  (void)element, (void)start, (void)end;
  OnAnimationStarted(model, animation, loop);
}

// Ignored outside recording, so an animation started during playback cannot add itself to the list
// being played.
void Replay::OnAnimationStarted(IGSObject* model, int animation, bool looping) {
  if (m_State == kRecording) m_Animation->AddStart({animation, looping, model, m_Time});
}
