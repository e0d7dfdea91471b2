#pragma once
// The actor that speaks: it plays a speech wave as a flat sound, shows the
// subtitle through its level module, stops both when the line ends, keeps
// its place in the line across a save and an audio restart, and tells the
// running dialog when the speaker dies. The base of every character.

#include <cstdint>
#include <map>
#include <string>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"

class AnimActor;

// The dialog a level module runs.
class ISpeechDialog {
 public:
  virtual ~ISpeechDialog() = default;
  virtual bool HasSpeaker(const AnimActor* actor) const = 0;
  virtual void Stop() = 0;
};

// What a level module of the action framework offers speaking actors.
class ISpeechLevelModule {
 public:
  virtual ~ISpeechLevelModule() = default;
  // Centred lines sit in the middle of the screen instead of at its foot.
  virtual void ShowSubtitle(const char* text, bool centred) = 0;
  virtual void HideSubtitle() = 0;
  // A single-player module may silence speech.
  virtual bool SuppressesSpeech() const = 0;
  virtual ISpeechDialog* GetCurrentDialog() = 0;
};

class AnimActor : public BrimelActor {
 public:
  static constexpr int kClassId = 0x22118;
  static constexpr int kSaveChunkId = 1005;
  // The frame handler an actor registers when it becomes active.
  static constexpr uint32_t kFrameHandlerMask = 0x200000;

  static CRTTIGameScript<AnimActor> s_RTTI;

  AnimActor() = default;
  ~AnimActor() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void PlayText(const char* text, float start, float ignored, float duration);
  virtual void SetSecondHandle(int handle) { m_SecondHandle = handle; }
  virtual void UpdateSpeech();
  virtual void PlaySpeech(const char* text, float duration);
  virtual void PlaySpeechAuto(const char* text) { PlaySpeech(text, GetWaveDuration(text)); }
  virtual bool IsReservedSpeechQuery() const { return true; }
  virtual void StopSpeech();
  virtual void ShowSubtitleFor(const char* text, float seconds, bool centred);
  virtual void ShowSubtitle(const char* text, bool centred);
  virtual void HideSubtitle();
  // Script method "StopText".
  virtual void StopText();
  virtual bool IsSubtitleShown() const { return m_bSubtitleShown; }
  virtual void OnSpeakerDeath();
  // Whether a dialog line may speak through the actor now; AI characters
  // answer from their own state.
  virtual bool CanTalk() const { return true; }

  void Die() override;
  void OnCreate() override;
  void OnFrame() override { UpdateSpeech(); }
  // The module makes the actor active: its frame handler starts.
  virtual void OnActivateOnModule() { RegisterFrameHandler(kFrameHandlerMask); }
  // Around an audio restart: the line keeps its place.
  virtual void OnAudioPreReinitialize();
  virtual void OnAudioReinitialize();
  // Chunk 1005 around BrimelActor's chunk 1004.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  GameObject* GetCreator() const { return m_Creator; }
  // The object whose OnCreate made this actor (as the engine hands it over).
  void SetCreator(IGSObject* creator) { m_Creator = dynamic_cast<GameObject*>(creator); }

  // Read by subclasses of other subsystems.
  float speechDistance = 16000.0f;
  qrv::string m_SpeechName;
  int m_SpeechHandle = 0;
  float m_fSpeechStart = 0.0f;
  float m_fSpeechElapsed = 0.0f;
  float m_fSpeechDuration = 0.0f;
  float speechFactor = 0.04f;
  qrv::string m_SubtitleText;
  std::map<std::string, std::string> speechMapA;
  std::map<std::string, std::string> speechMapB;
  bool m_bSubtitleShown = false;
  bool m_bSubtitleCentred = false;
  bool m_bPlaySpeechSound = true;
  bool m_bSubtitlesEnabled = true;
  bool m_bResumeSpeech = false;
  int m_LineId = -1;
  bool m_bRestoreStart = false;
  int m_SecondHandle = 0;
  bool speechFlagA = false;
  float m_fSubtitleStart = 0.0f;
  float m_fSubtitleDuration = 0.0f;
  bool speechFlagB = true;
  int64_t m_SavedWavePos = -1;

 protected:
  ISpeechLevelModule* GetSpeechModule() const;
  float Now() const { return static_cast<float>(GetTime()); }

  GameObject* m_Creator = nullptr;
};

extern const CRTTIVoidMethod g_AnimActorStopTextMethod;
