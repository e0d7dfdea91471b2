#pragma once
// One looped piece of the adaptive music: the nature's music system plays,
// seeks and stops it, and the piece tells the system at the end of every
// run of its wave, so switches can wait for a loop's end.

#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/World/Sounds/AdaptiveMusicSystem.h"

class AdaptiveMusic : public GameObject, public IAdaptiveMusicPiece {
 public:
  static constexpr int kClassId = 139529;
  static constexpr int kSoundGroup = 1;
  static CRTTIGameScript<AdaptiveMusic> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Play(float volume);
  virtual void Stop(float fadeTime);
  // Plays on from `seconds` into the piece, wrapped into one run of its wave.
  void SeekTo(float seconds);
  // Script method: one run of the wave has ended.
  void SendEndLoopEvent();
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  int GetMusicStyle() const override { return m_MusicStyle; }
  void SetMusicSystem(AdaptiveMusicSystem* system) override { m_System = system; }
  void PlayPiece(float fadeIn) override;
  void FadeOutPiece(float time) override { Stop(time); }
  void CancelLoopEvents() override;

  void SetWaveFile(const std::string& file) { m_WaveFile = file; }
  const std::string& GetWaveFile() const { return m_WaveFile; }
  int GetWaveHandle() const { return m_WaveHandle; }
  bool IsPlaying() const;
  int GetLoopEnds() const { return m_LoopEnds; }

  int m_MusicStyle = 0;

 private:
  AdaptiveMusicSystem* m_System = nullptr;
  int m_WaveHandle = -1;
  std::string m_WaveFile;
  float m_StartTime = 0.0f;
  int m_Reserved = -1;
  int m_LoopEnds = 0;
};
