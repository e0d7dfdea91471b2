#pragma once
// The level's music: one file in the in-game music group, looped a number of
// times or for a set time, faded out and handed over to the music that was
// asked to start meanwhile. At most one music is the game's current one;
// menus, modes and scripts reach it through that pointer.

#include <cstdint>
#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class Music : public GameObject, public iact_StartStop, public IModuleMusic, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2213E;
  static constexpr int kSaveChunkId = 1006;
  static constexpr int kSoundGroup = 2;

  static CRTTIGameScript<Music> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A name "&Key&" plays the engine's text for the key (nothing without one).
  virtual qrv::string GetMusicName() const;
  virtual void StartAfter(float delay);
  virtual void StartMusic(bool force);
  virtual bool IsPlaying() const { return m_WaveHandle != 0; }
  virtual void ClearCurrent();
  virtual void QueueNext(Music* next);
  virtual void FadeOut(float time) override;
  virtual void StopAndStartNext();
  virtual void StopNow();
  virtual void SetVolume(float level);
  virtual void DelayedSGUpdate();

  void Start() override { StartMusic(false); }
  void Stop() override { FadeOut(fFadeOutTime); }
  void Toggle() override;

  // What the module, the menus and the results screens ask of it.
  void StartMusic(int how) override { StartMusic(how != 0); }
  void StopMusic() override;
  bool IsMusicPlaying() const override { return IsPlaying(); }
  bool IsMusicStopping() const override { return m_Fading; }
  void SetMusicFadeTime(float seconds) override { m_RequestedFade = seconds; }
  float GetMusicVolume() const override;
  void ApplyMusicVolume(float volume) override { SetVolume(volume); }
  void CancelPendingStart() override;

  void OnDestroy() override;
  void OnFrame() override;
  void OnAudioPreReinitialize() override;
  void OnAudioReinitialize() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  Music* GetNextMusic() const { return m_NextMusic; }
  int GetWaveHandle() const { return m_WaveHandle; }
  bool IsFading() const { return m_Fading; }
  int GetLoopsLeft() const { return m_LoopsLeft; }
  float GetPlayTime() const { return m_PlayTime; }

  qrv::string sMusic;
  int nLoops = 1;
  float fDuration = 0.0f;
  float fFadeOutTime = 3.0f;

 private:
  bool IsReplayPlaying() const;
  void PlayWave(float startSeconds);

  float m_PlayTime = 0.0f;
  int m_LoopsLeft = 0;
  float m_FadeTime = 0.0f;
  int m_WaveHandle = 0;
  Music* m_NextMusic = nullptr;
  bool m_Fading = false;
  float m_FadeStartLevel = 1.0f;
  // The level last handed to the wave: a fade starts from where the music
  // stands, also after a menu has turned it down itself.
  float m_CurrentLevel = 0.0f;
  float m_FadeStartTime = 0.0f;
  bool m_RestartAfterLoad = false;
  int64_t m_SavedWavePos = -1;
  // A fade a caller asked for before it stops the music (-1: none), used by
  // the next stop instead of the music's own.
  float m_RequestedFade = -1.0f;
};

// The music playing or fading now, or null.
Music* CurrentMusic();
void SetCurrentMusic(Music* music);
// The one level every music starts at; only a loaded save changes it.
float& MusicLevel();
