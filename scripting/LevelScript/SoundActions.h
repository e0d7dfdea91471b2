#pragma once
// Sound actions: a sound file played on a placed object or in 2D, looped or
// not, stopped after a set time; the waiting form holds its chain for the
// file's length.

#include <cstdint>
#include <deque>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "race/RaceCar/ResourceUser.h"
#include "scripting/LevelScript/Action.h"

enum class EGameVolumeSource : int { Sound = 0, Music = 1, Speech = 2, SpeechPlayer = 3, SoundPlayer = 4 };

class act_PlaySound : public Action, public IResourceUser {
 public:
  static constexpr int kClassId = 0x20022;
  // The environment effects group.
  static constexpr int kSoundGroup = 6;
  static constexpr float kMaxPlaceVolume = 2.0f;

  static CRTTIGameScript<act_PlaySound> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // The 2D sound comes back where it was; the attached one does not.
  void OnAudioPreReinitialize() override;
  void OnAudioReinitialize() override;
  void InvokeAction() override { PlayWave(); }
  virtual void PlayWave();
  // Ends the sound of the earliest run still waiting for its stop.
  virtual void StopSoundWave();

  // The file is preloaded with the level.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  int GetAttachedHandle() const { return m_AttachedHandle; }
  int Get2DHandle() const { return m_2DHandle; }

  ControlObject* cPlace = nullptr;
  bool bLooped = false;
  float fPlaceMin = 650.0f;
  float fPlaceVol = 1.0f;
  qrv::string sSoundFile;
  float fDuration = 0.0f;
  EGameVolumeSource VolumeSource = EGameVolumeSource::Sound;

 private:
  // Each run's own sound waits for its own stop: a later run must not take
  // over the earlier one's handle and leave that sound looping for ever.
  struct SPendingStop {
    int attached = 0;
    int sound2D = 0;
  };
  void StopRun(const SPendingStop& run);

  int m_2DHandle = 0;
  int m_AttachedHandle = 0;
  // Milliseconds into the 2D sound when the audio went down; -1 for none.
  int64_t m_SavedWavePos = -1;
  std::deque<SPendingStop> m_PendingStops;
};

class act_PlaySoundWait : public act_PlaySound {
 public:
  static constexpr int kClassId = 0x2002F;
  static CRTTIGameScript<act_PlaySoundWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;
};
