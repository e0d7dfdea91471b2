#pragma once
// The engine note: looping samples, each recorded at one engine speed, played
// together and cross-faded as the RPM moves (so two neighbours always sum to
// full volume inside their overlap), with each sample's pitch following the
// RPM. A second cross-fade over the engine load chooses between a low-load
// and a high-load row of samples. A row has an envelope over load and holds
// faders; a fader has an envelope over RPM and owns one looping sound.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/RuntimeRand.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class CarWithSounds;
class CRTTIVoidMethod;
class ScriptRef;

// A volume envelope over one variable (RPM for faders, load for rows) and the
// pitch of a sample at a given RPM.
class XFaderEvaluatorQX : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x200A0;
  static constexpr int kSaveChunkId = 175;
  static CRTTINative<XFaderEvaluatorQX> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  template <class IO>
  void Fields(IO& io);

  virtual void SetVolume(float v) { m_fVolume = v; }
  virtual float GetVolume() { return m_fVolume; }
  virtual float GetFadeOutEnd() { return m_fFadeOutEnd; }
  virtual void SetFadeOutEnd(float x) { m_fFadeOutEnd = x; }
  virtual float GetFadeOutMid() { return m_fFadeOutMid; }
  virtual void SetFadeOutMid(float x) { m_fFadeOutMid = x; }
  virtual float GetFadeInStart() { return m_fFadeInStart; }
  virtual void SetFadeInStart(float x) { m_fFadeInStart = x; }
  virtual float GetFadeInMid() { return m_fFadeInMid; }
  virtual void SetFadeInMid(float x) { m_fFadeInMid = x; }
  virtual float GetVolumeAt(float x);
  virtual float GetPitchAt(float x);

  // A side without a fade stays open: its points are stored as 0.
  void Setup(bool fadeIn, float a, float b, bool fadeOut, float d, float e, float v, float r);

  bool m_bNoFadeIn = false;
  float m_fFadeInStart = 0.0f;
  float m_fFadeInMid = 50.0f;
  bool m_bNoFadeOut = false;
  float m_fFadeOutMid = 950.0f;
  float m_fFadeOutEnd = 1000.0f;
  float m_fVolume = 1.0f;
  float m_fPitchRPM = 1000.0f;
};

// One looping engine sample on the car.
class XFaderQX : public XFaderEvaluatorQX {
 public:
  static constexpr int kClassId = 0x200A1;
  static constexpr int kSaveChunkId = 176;
  static CRTTINative<XFaderQX> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ~XFaderQX() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  template <class IO>
  void Fields(IO& io);

  virtual void AttachSound();
  virtual void SetSoundEffect(int preset);
  virtual void Stop();
  virtual void Update(float rpm, float rowVolume);

  qrv::string m_sSoundFile;
  int m_hSound = 0;
  CarWithSounds* m_pOwner = nullptr;
  vec3 m_vSoundPos;
  qrv::string m_sName;
  float m_fSoundRange = 0.0f;
  float m_fOutsideWeight = 0.0f;
  float m_fInsideWeight = 1.0f;

 private:
  // The sound again, as a 2D sound when the owner's engine sounds ask for it.
  int CreateSound();
};

// A sample whose pitch runs from its reference towards an end value.
class XFaderAdvancedPitchQX : public XFaderQX {
 public:
  static constexpr int kClassId = 0x200A3;
  static constexpr int kSaveChunkId = 177;
  static CRTTINative<XFaderAdvancedPitchQX> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float GetPitchAt(float x) override;

  float m_fPitchEnd = 1.0f;
};

// A row of faders with an envelope over the engine load.
class XFaderRowQX : public XFaderEvaluatorQX {
 public:
  static constexpr int kClassId = 0x200A2;
  static constexpr int kSaveChunkId = 178;
  static CRTTINative<XFaderRowQX> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  XFaderRowQX() { m_fPitchRPM = 0.0f; }
  ~XFaderRowQX() override;
  XFaderRowQX(const XFaderRowQX&) = delete;
  XFaderRowQX& operator=(const XFaderRowQX&) = delete;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Makes the new fader's fade-in and the last one's fade-out meet halfway.
  virtual void AddFader(XFaderQX* fader);
  virtual float Update(float rpm, float load);
  virtual void SetSoundEffect(int preset);
  virtual void Stop();
  virtual void Reattach();
  virtual XFaderQX* FindFader(const char* name);

  std::vector<XFaderQX*> m_Faders;
};

// Scales the centre and right samples of every engine row for an RPM range.
class XFaderModifierQX : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x200A7;
  static constexpr int kSaveChunkId = 181;
  static CRTTINative<XFaderModifierQX> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  template <class IO>
  void Fields(IO& io);

  float m_fMinRPM = 0.0f;
  float m_fMaxRPM = 0.0f;
  float m_fCenterVolumeScale = 1.0f;
  float m_fRightVolumeScale = 1.0f;
  float m_fRPMScale = 1.0f;
};

// Scales the whine samples for an RPM range.
class XFaderWhineModifierQX : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x200A8;
  static constexpr int kSaveChunkId = 179;
  static CRTTINative<XFaderWhineModifierQX> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  template <class IO>
  void Fields(IO& io);

  float m_fMinRPM = 0.0f;
  float m_fMaxRPM = 0.0f;
  float m_fVolumeScale = 1.0f;
};

class EngineSoundsQX : public GameObject {
 public:
  static constexpr int kClassId = 0x200A6;
  static constexpr int kSaveChunkId = 180;
  static constexpr int kFakeRPMParamCount = 19;

  static CRTTIGameScript<EngineSoundsQX> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ~EngineSoundsQX() override;

  virtual void GetPath(qrv::string& out) { out = m_sPath; }
  virtual void SetVolume(float v);
  virtual void ParseRows(CarWithSounds* owner, int block, const ScriptRef& child);
  virtual void ParseEngineFaders(CarWithSounds* owner, XFaderRowQX* row, const ScriptRef& child);
  virtual void ParseWhineFaders(CarWithSounds* owner, XFaderRowQX* row, const ScriptRef& child, float outsideWeight,
                                float insideWeight);
  virtual void LoadSoundSet(const char* name, CarWithSounds* owner, bool rereadFakeRPM);
  virtual void ApplyEngineModifier(float rpm);
  virtual void ApplyWhineModifier(float rpm);
  virtual void Clear();
  virtual void Reinitialize();
  virtual void SetSoundEffect(int preset);
  virtual void FrameUpdate(float dt, int unused = 0);
  virtual void UpdateSounds();
  virtual bool SilenceIfInactive();
  virtual void PlayGearShiftSound(int gear);

  void UpdateIgnition();
  bool IsIgnitionPlaying();
  void ParseFakeRPMParams(const ScriptRef& child);
  static float GetFakeRPMParam(int gear, int id);
  static void ResetFakeRPMParamsForTests();

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  qrv::string m_sPath{"Data/Sounds/Car/"};
  CarWithSounds* m_pOwner = nullptr;
  int m_nLastGear = -2;
  XFaderRowQX* m_Rows[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  XFaderRowQX* m_WhineRows[4] = {nullptr, nullptr, nullptr, nullptr};
  float m_fSoundRange = 1500.0f;
  float m_fMaxRPM = 8000.0f;
  std::vector<XFaderModifierQX*> m_EngineModifiers;
  std::vector<XFaderWhineModifierQX*> m_WhineModifiers;
  float m_afReserved[4] = {0.0f, 1800.0f, 1000.0f, 10000.0f};
  qrv::string m_sGearDownSound{"gear1.wav"};
  qrv::string m_sGearUpSound{"gear2.wav"};
  float m_fGearShiftSoundRange = 200.0f;
  qrv::string m_sIgnitionSound;
  float m_fIgnitionTimer = 0.0f;
  int m_hIgnitionSound = 0;
  float m_afReservedStored[2] = {0.0f, 0.0f};
  int m_anReserved[3] = {0, 0, 0};
  bool m_b2DSound = false;
  float m_fMasterVolume = 1.0f;
  float m_fLoad = 0.0f;

 private:
  template <typename IO>
  bool TransferFields(IO& io);
  // The children of a matching "EngineSound" block; after a load only the
  // engine rows, which the save does not carry, are read again.
  void ReadTopLevel(CarWithSounds* owner, const ScriptRef& first, bool engineRowsOnly);
  void RebuildEngineRows();
  // The set last loaded; not saved, so a loaded object takes its car's.
  qrv::string m_sSetName;
  void ScheduleReinitialize();
  // The delays of the reinitialisation after the player's save or a load:
  // the car's own stream, for such a save never to move the race's on.
  // Every car's starts alike, so the level's other objects never shift them.
  RuntimeRandStream m_ReinitializeDelays;
  // Every row, engine rows first, then the whine rows; nulls included.
  std::vector<XFaderRowQX*> AllRows() const;
};

extern const CRTTIVoidMethod g_EngineSoundsQXReinitializeMethod;
