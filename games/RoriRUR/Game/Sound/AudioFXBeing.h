#pragma once
// One set of global audio-effect values: mute, two low-pass amounts, echo and
// reverb. The game keeps two built-in instances, one for levels and one for
// the main menu; the sound update sends the current one's values to the
// engine. Instances made by a level only hold and save their values.

#include <cstdint>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

// The engine's reverb presets; the audio trigger sensors offer a few, acoustic
// rooms every one.
enum class EReverbPreset : int32_t {
  Default = 0,
  Generic = 1,
  PaddedCell = 2,
  Room = 3,
  Bathroom = 4,
  LivingRoom = 5,
  StoneRoom = 6,
  Auditorium = 7,
  ConcertHall = 8,
  Cave = 9,
  Arena = 10,
  Hangar = 11,
  CarpetedHallway = 12,
  Hallway = 13,
  StoneCorridor = 14,
  Alley = 15,
  Forest = 16,
  City = 17,
  Mountains = 18,
  Quarry = 19,
  Plain = 20,
  ParkingLot = 21,
  Sewerpipe = 22,
  Underwater = 23,
  SmallRoom = 24,
  MediumRoom = 25,
  LargeRoom = 26,
  MediumHall = 27,
  LargeHall = 28,
  Plate = 29,
};

class AudioFXBeing : public GameObject {
 public:
  static constexpr int kClassId = 0x200A9;
  static constexpr int kSaveChunkId = 182;

  static CRTTIGameScript<AudioFXBeing> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // Every setter but SetApplied marks the values as not yet sent.
  virtual bool IsApplied() const { return applied; }
  virtual void SetApplied(bool flag) { applied = flag; }
  // Every value 0 and not applied; enabled stays.
  virtual void Clear();
  virtual void SetDefaultEcho();
  virtual bool IsEnabled() const { return enabled; }
  virtual void SetEnabled(bool flag);
  virtual float GetMute() const { return mute; }
  virtual void SetMute(float value);
  virtual float GetLopass() const { return lopass; }
  virtual void SetLopass(float value);
  virtual void SetSecondLopass(float value);
  virtual float GetSecondLopass() const { return secondLopass; }
  virtual bool IsEchoEnabled() const { return echoEnabled; }
  virtual void SetEcho(bool on, float feedback, float delay, float power);
  virtual void SetEchoEnabled(bool flag);
  virtual int32_t GetReverbPreset() const { return reverbPreset; }
  virtual void SetReverb(bool on, int32_t preset, float power);
  virtual bool IsReverbEnabled() const { return reverbEnabled; }
  virtual float GetReverbPower() const { return reverbPower; }
  virtual float GetEchoFeedback() const { return echoFeedback; }
  virtual float GetEchoDelay() const { return echoDelay; }
  virtual float GetEchoPower() const { return echoPower; }

  // ISaveGame: chunk 182 around GameObject's.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  bool applied = false;
  bool enabled = true;
  float mute = 0.0f;
  float lopass = 0.0f;
  float secondLopass = 0.0f;
  bool echoEnabled = false;
  float echoFeedback = 0.0f;
  float echoDelay = 0.0f;
  float echoPower = 0.0f;
  bool reverbEnabled = false;
  int32_t reverbPreset = 0;
  float reverbPower = 0.0f;
};
