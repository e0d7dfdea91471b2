#pragma once
// Invisible level objects that give a place its sound: the base keeps the
// volume, the distances, the periodic look at the listener and the enabled
// state; the simple emitter loops or repeats one sound while the listener is
// near, the random one calls now and then from a list (by daylight only, if
// the designer says so), the event one plays a burst when a level-script
// condition holds. Everything they play goes into the environment group.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class Condition;
class ILevel;

class SoundEmitter : public EditorRenderableObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x20012;
  static constexpr int kSaveChunkId = 152;
  static constexpr int kSoundGroup = 6;
  // What the listener distance reads before it was ever measured.
  static constexpr float kFarAway = 100000.0f;

  static CRTTIGameScript<SoundEmitter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SoundEmitter();

  virtual void Init() {}
  virtual void Check() {}
  // A one-shot 3D sound at the emitter; its length in seconds (0 and
  // handle -1 while the level's sound is muted).
  virtual float PlaySound(const qrv::string& name, int& handle);

  void Enable() override { m_Disabled = false; }
  void Disable() override { m_Disabled = true; }
  bool IsEnabled() const override { return !m_Disabled; }

  // Cancels every scheduled call and starts the periodic "Check" anew.
  void ScheduleCheck();
  void UpdateListenerDistance();
  bool IsDayLightInWindow() const;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void DescribeState(std::string& out) override;

  // Chunk 152: the control object's, then the disabled flag.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  float GetMaxDistance() const { return m_MaxDistance; }
  float GetListenerDistance() const { return m_ListenerDistance; }
  bool IsDisabled() const { return m_Disabled; }
  void SetDayLightWindow(float lower, float upper) {
    m_DayLightMin = lower;
    m_DayLightMax = upper;
  }

  float fVolume = 1.0f;
  float fMinDistance = 200.0f;
  // The daylight amounts the emitter sounds between, bounds included. Our
  // level files set them (birds by day); subclasses may narrow them.
  float m_DayLightMin = 0.0f;
  float m_DayLightMax = 1.0f;
  bool m_DisabledOnStart = false;
  bool m_Test = false;

 protected:
  // The simple emitter's and the editor's distance: 16 x min x volume.
  float DefaultMaxDistance() const { return 16.0f * fMinDistance * fVolume; }
  bool IsLevelSoundMuted() const;
  // Whether something this emitter started is still heard.
  virtual bool IsSoundPlaying() const { return false; }

  float m_MaxDistance = kFarAway;
  bool m_LoadedDisabled = false;
  float m_CheckPeriod = 1.0f;
  bool m_Disabled = false;
  float m_ListenerDistance = kFarAway;
  int m_SoundGroup = kSoundGroup;
  ILevel* m_Level = nullptr;
  bool m_PreviousTest = false;
};

// One sound, looped or repeated after random pauses, while the listener is
// within reach; optionally faded by distance and stopped after some loops.
class SoundEmitterSimple : public SoundEmitter, public IResourceUser {
 public:
  static constexpr int kClassId = 0x20013;
  static CRTTIGameScript<SoundEmitterSimple> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SoundEmitterSimple();

  void Init() override;
  void Check() override;
  virtual void PlayLooped();
  virtual void PlayDelayedSound();
  virtual void UpdateVolumeFromDistance();
  virtual void DrawRanges();

  void Enable() override;
  void Disable() override;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void OnAudioReinitialize() override;
  void OnRenderVis() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetSoundHandle() const { return m_SoundHandle; }
  bool IsRepeatMode() const { return m_RepeatMode; }
  bool HasCustomFade() const { return m_CustomFade; }

  qrv::string sSoundName;
  int nLoopCount = -1;
  float fRepeatDelayMin = 0.0f;
  float fRepeatDelayMax = 0.0f;
  float fFadeOutDistance = 0.0f;
  bool bDynamic = false;

 protected:
  bool IsSoundPlaying() const override;
  void StopPlayback();

 private:
  void UpdateRepeatMode() { m_RepeatMode = fRepeatDelayMin <= fRepeatDelayMax && fRepeatDelayMax > 0.0f; }
  void UpdateFadeAndMaxDistance();
  void DetachCurrentSound();
  int StartSound(bool loop);

  int m_SoundHandle = 0;
  bool m_HandleIsWave = false;
  bool m_RepeatMode = false;
  bool m_CustomFade = false;
};

// Names "a;b" under a folder become the emitter's list of full paths.
void AppendSoundList(qrv::vector<qrv::string>& list, const qrv::string& path, const qrv::string& names);

// A random sound of a list at random intervals.
class SoundEmitterRandom : public SoundEmitter, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2007B;
  static CRTTIGameScript<SoundEmitterRandom> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Init() override;
  virtual float GetRandomDelay();
  virtual void ScheduleNextSound();
  virtual void MakeNoisySound();
  virtual void PickRandomSound(qrv::string& name);

  void OnUpdateEditorAttributes() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  const qrv::vector<qrv::string>& GetSoundList() const { return m_SoundList; }

  qrv::string sSoundPath = qrv::string("Data/Sounds/");
  qrv::string sSounds;
  float fMinTimeBetweenSounds = 5.0f;
  float fMaxTimeBetweenSounds = 10.0f;

 protected:
  bool IsSoundPlaying() const override;

  qrv::vector<qrv::string> m_SoundList;
  int m_CurrentSound = 0;
};

// When its condition holds: a burst of random sounds, then a rest.
class SoundEmitterEvent : public SoundEmitter, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2007C;
  static CRTTIGameScript<SoundEmitterEvent> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Init() override;
  void Check() override;
  virtual void PickRandomSound(qrv::string& name);
  virtual void PlayNextSound();

  void Enable() override;
  void Disable() override;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  int GetBurstCount() const { return m_BurstCount; }
  const qrv::vector<qrv::string>& GetSoundList() const { return m_SoundList; }

  qrv::string sSoundPath = qrv::string("Data/Sounds/");
  qrv::string sSounds;
  int nSoundsToPlay = 1;
  float fSoundsRandomDelay = 0.1f;
  Condition* cCondition = nullptr;
  float fEventRecoveryTime = -1.0f;

 protected:
  bool IsSoundPlaying() const override;

 private:
  int m_BurstCount = 0;
  qrv::vector<qrv::string> m_SoundList;
  int m_CurrentSound = 0;
};
