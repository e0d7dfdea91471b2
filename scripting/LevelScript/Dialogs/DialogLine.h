#pragma once
// One spoken sentence of a scripted dialog: its subtitle key, its speaker
// and the speech file found from the key. The owning dialog schedules the
// next line from the duration a line answers, so a line keeps its timing
// whether or not anything was heard.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class AnimActor;

class DialogLine : public GameObject, public IModuleMovieBound, public IResourceUser {
 public:
  static constexpr int kClassId = 0x221AB;
  static constexpr int kSaveChunkId = 1131;
  // A silent line without a set duration lasts this long per character of
  // its translated text, within the bounds below.
  static constexpr float kSecondsPerCharacter = 0.06f;
  static constexpr float kMinEstimate = 1.0f;
  static constexpr float kMaxEstimate = 15.0f;

  static CRTTIAbstract<DialogLine> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual qrv::string GetTextID() const { return sTextID; }
  virtual qrv::string GetSpeechFile() const { return qrv::string(m_SpeechFile.c_str()); }
  // Starts the line; answers its duration even when nothing could be heard.
  virtual float Play(float fadeStartDistance, float volume);
  virtual float GetDuration() const { return fDuration; }
  virtual void Stop();
  // The cut-scene the line was spoken in was skipped or ended.
  void StopForMovieSkip() override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // A line heard when the audio device is rebuilt starts over afterwards.
  void OnAudioPreReinitialize() override;
  void OnAudioReinitialize() override;
  // Its speech, for the level to prepare.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // The speech file for the key in `textID` with the extension, "" when the
  // engine has no such sound.
  static std::string FindSpeechFile(const qrv::string& textID, const char* extension);

  bool HasSpeech() const { return m_HasSpeech; }
  // The handle of the 2D sound the line plays itself, 0 for none.
  int GetSoundHandle() const { return m_SoundHandle; }

  AnimActor* cCharacter = nullptr;
  qrv::string sTextID;
  float fDuration = -1.0f;

 protected:
  bool IsOwnSoundPlaying() const;

  std::string m_SpeechFile;
  bool m_HasSpeech = false;
  int m_SoundHandle = 0;
  float m_FadeStartDistance = 500.0f;
  float m_Volume = 1.0f;
  int64_t m_ResumePosition = -1;
};

class dlg_Line : public DialogLine {
 public:
  static constexpr int kClassId = 0x22200;
  static CRTTIGameScript<dlg_Line> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// Names the actor that takes part in dialogs; the single-player module keeps
// a registry of them.
class DialogCharacter : public GameObject {
 public:
  static constexpr int kClassId = 0x221FF;
  static CRTTIGameScript<DialogCharacter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AnimActor* cActor = nullptr;
};

class chr_Character : public DialogCharacter {
 public:
  static constexpr int kClassId = 0x221FA;
  static CRTTIGameScript<chr_Character> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  qrv::string sHeadTexture;
};
