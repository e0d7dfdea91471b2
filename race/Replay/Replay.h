#pragma once
// The level's replay: records the race into timelines from the end of the
// countdown, plays it back with one replay time and its own camera
// director, and writes and reads the replay file. Everything that holds back
// its side effects during playback asks it whether it plays back.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/filesystem/fs_file.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Replay/ReplayLevelEffects.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Script/TrackRaceFaces.h"

class AnimationTimeline;
class CarCameraOffRoad;
class CarTimeline;
class RaceCar;
class ReplayTimeline;
class SimpleMovementTimeline;
class TrackBoxArenaTimeline;

namespace replay {
inline constexpr int kIdle = 0;
inline constexpr int kRecording = 1;
inline constexpr int kPlaying = 2;
inline constexpr const char* kCameraParamsFile = "ReplayCamParams.scr";
inline constexpr const char* kHeliSound = "CameraHeli.wav";
// A parametrized camera: field of view, yaw and roll in degrees, distance,
// side and height offsets.
struct CameraParams {
  float values[6] = {};
};
// Set by the camera parameter file: the director keeps the first camera.
bool AreReplayCamerasDisabled();
void SetReplayCamerasDisabled(bool disabled);
}  // namespace replay

class Replay : public GameObject,
               public IRaceReplay,
               public ITrackReplay,
               public ICameraReplay,
               public IAnimObserver,
               public IModuleMovieObserver {
 public:
  static constexpr int kClassId = 0x2814B;
  static CRTTIGameScript<Replay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Replay();
  ~Replay() override;

  void OnCreate() override;
  void OnFrame() override;
  // A paused playback stops the level's timer; the next step starts it again.
  bool HearsFramesWhileLevelStands() const override { return true; }

  void StartRecording(float raceTime) override;
  void StopRecording(float raceTime) override;
  // The race mode's clock while it records; playback runs on the replay's
  // own frame handler (the race mode stops feeding the clock then).
  void UpdateReplay(float raceTime) override;
  void Update(float raceTime);
  void StartPlayback() override;
  void StopPlayback();
  void RestartPlayback();
  void SetPaused(bool paused) override;
  void SetPlaybackSpeed(float speed) override;
  void Rewind() override { RestartPlayback(); }
  // Does nothing while recording or when the path cannot be opened.
  void SaveToFile(const std::string& path) override;
  bool LoadFromFile(const std::string& path) override;
  void RecordRiderImpulse(const vec3& impulse, IGSObject* rider) override;
  void OnAnimationStarted(IGSObject* model, int animation, bool looping);
  // The level's movie observer: a movie started while recording gets its
  // timeline.
  void OnMovieStarted(IGSObject* movie) override;
  void OnMovieEnded(IGSObject* movie) override { (void)movie; }
  // The level's animation observer: every clip a model helper starts.
  void OnModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start,
                       float end) override;

  // IRaceReplay
  int GetReplayMode() const override { return m_State; }
  float GetCurrentTime() const override { return m_Time; }
  float GetEndTime() const override { return m_EndTime; }
  float GetPlaybackTime() const override { return m_StartOffset + m_Time; }
  // ITrackReplay
  bool IsPlayingBack() const override { return m_State == replay::kPlaying; }
  void RegisterArenaGate(sensor_ArenaGate* gate) override;
  bool IsRecording() const override { return m_State == replay::kRecording; }
  void RecordSimpleMovement(IGSObject* object, const vec3& position, const vec3& velocity, float start,
                            float factor) override;
  void RecordAnimationBlend(const STrackAnimationBlend& blend) override;
  // ICameraReplay
  int GetState() const override { return m_State; }
  int GetDirectorCameraKind() const override { return m_CameraKind; }
  bool IsPaused() const override { return m_Paused; }
  float GetTimeStep() const override { return m_Time - m_PreviousTime; }
  bool HasCameraPose() const override { return m_ParamCameraActive; }

  const std::vector<ReplayTimeline*>& GetTimelines() const { return m_Timelines; }
  const std::vector<RaceCar*>& GetCars() const { return m_Cars; }
  CarTimeline* GetPlayerTimeline() const { return m_PlayerTimeline; }
  AnimationTimeline* GetAnimationTimeline() const { return m_Animation; }
  float GetStartOffset() const { return m_StartOffset; }
  int GetCameraChoice() const { return m_CameraChoice; }
  const std::vector<replay::CameraParams>& GetCameraParams() const { return m_CameraParams; }
  bool IsHeliSoundPlaying() const { return m_HeliSound != 0; }
  const ReplayLevelEffects& GetLevelEffects() const { return m_LevelEffects; }
  void SetDebugDraw(bool on) { m_DebugDraw = on; }

 private:
  void ReadCameraParams();
  void Reset();
  void RecordFrame();
  void PlaybackFrame();
  void PlaybackStep();
  void RunCameraDirector();
  void DrawCamera();
  void ApplyParametrizedCamera(const replay::CameraParams& params);
  void FollowHeliSound();
  void AddRacerTimelines();
  void AddLevelTimelines();
  void AddMovieTimeline(IGSObject* object);
  bool LoadTimelines(fs::ifile& file);

  std::vector<ReplayTimeline*> m_Timelines;
  AnimationTimeline* m_Animation;
  SimpleMovementTimeline* m_Movement;
  TrackBoxArenaTimeline* m_Arena;
  CarTimeline* m_PlayerTimeline = nullptr;
  std::vector<RaceCar*> m_Cars;
  RaceCar* m_FollowedCar = nullptr;
  int m_FollowedIndex = 0;
  int m_State = replay::kIdle;
  float m_Time = 0.0f;
  float m_PreviousTime = 0.0f;
  float m_EndTime = 0.0f;
  float m_LastRecordFrame = 0.0f;
  float m_StartOffset = 0.0f;
  float m_RecordInterval = 0.1f;
  bool m_Paused = true;
  float m_Speed = 0.0f;
  float m_SpeedUp = 1.0f;
  float m_SavedTimeScale = 1.0f;
  bool m_DebugDraw = false;
  int m_CameraKind = 5;
  float m_CameraCountdown = 3.0f;
  int m_CameraChoice = 0;
  int m_ParamCameraIndex = 0;
  bool m_ParamCameraActive = false;
  int m_HeliSound = 0;
  std::vector<replay::CameraParams> m_CameraParams;
  ReplayLevelEffects m_LevelEffects{this};
};

// A placeable camera spot for the level editor; the replay reads nothing of it.
class ReplayCameraLocation : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x2814C;
  static CRTTIGameScript<ReplayCameraLocation> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ReplayCameraLocation();
};
