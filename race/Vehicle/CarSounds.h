#pragma once
// The per-car loops and one-shots: the road and slide loops of the surface
// under the car, nitro, the air whoosh and loop, the landing, and the
// wheel-spin sounds. A small game object of its own that the car creates;
// the sounds hang on the car.

#include "games/RoriRUR/Game/Object/GameObject.h"

class CarWithSounds;

class CarSounds : public GameObject {
 public:
  static constexpr int kClassId = 0x20086;
  static constexpr int kSaveChunkId = 156;
  // Past this many tracked sounds a car that is not the player's gets no
  // more one-shots.
  static constexpr int kSoundCountLimit = 128;

  static CRTTIGameScript<CarSounds> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetOwner(CarWithSounds* car);
  virtual void StopLoops();
  virtual void UpdateWheelSpinSounds(float t);
  virtual void PlayWheelSpinSound(float t, int wheel, const char* file, float volume);
  virtual void DetachAll();
  virtual void SetRoadLoop(float volume, bool reset, int surface);
  virtual void SetSlideLoop(float volume, bool reset, int surface);
  virtual void SetNitroSoundOn(bool on);
  virtual void SetAirLoopVolume(float volume);
  virtual void SetAirSoundOn(bool on);
  virtual void OnFadeValue(float value) { (void)value; }
  virtual void PlayLanding();

  // Chunk 156.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool HasOwnerFlag() const { return (m_nFlagByte & 1) != 0; }

  CarWithSounds* m_pCar = nullptr;
  int m_hRoadLoop = 0;
  int m_hSlideLoop = 0;
  int m_hNitro = 0;
  int m_hAirWhoosh = 0;
  int m_hAirLoop = 0;
  int m_hLanding = 0;
  int m_hSpare = 0;
  int m_nRoadSurface = -1;
  int m_nSlideSurface = -1;
  float m_fLoopVolume = 1.0f;
  float m_fReserved = 0.0f;
  int m_anReserved[4] = {0, 0, 0, 0};
  float m_fWheelSpinSoundTime = -1.0f;

 private:
  // Detaches a held sound from the car and forgets it.
  void Detach(int& handle);
  // Whether one more one-shot may start for this car.
  bool UnderSoundLimit() const;
  uint8_t m_nFlagByte = 0;
};
