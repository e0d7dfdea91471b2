#pragma once
// A burning torch: a single-body prop that burns at its "burningelem" and
// carries a flickering orange light like an oil lamp's. Scripts light and
// put it out, show and hide it; a thrower can launch it.

#include <string>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"

class Torch : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x2230B;
  static constexpr int kSaveChunkId = 1004;
  static constexpr const char* kBurningElement = "burningelem";

  static CRTTIGameScript<Torch> s_RTTI;
  static void RegisterFields();
  Torch();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetupLight();
  virtual void SetLightRange(float range);
  virtual void UpdateLightPos();
  virtual void UpdateLightColor();
  virtual void LightFire();
  virtual void ClearLit() { bLighted = false; }
  virtual void LightOn();
  virtual void LightOff();
  virtual vec3 GetVelocityAt(const vec3& point) const;
  virtual void ShowTorch();
  virtual void HideTorch();

  // A script's appear and disappear show and hide the torch, its fire with it.
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  void OnCreate() override;
  void UpdateFire() override;
  void StartBurning(int value, int emitterValue, int element) override;
  void Ignite(int value) override;
  void StopBurning() override;
  void AddFireEmitter(int emitterValue, int element) override;
  void Die() override;
  void RecreatePhysics() override;
  void Launch(float speed, const vec3& position, const vec3& direction, double time) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetBurningElement() const { return m_BurningElement; }
  LightObject* GetLight() const { return m_Flicker.m_pLight; }
  bool IsLightOn() const;
  float GetLightRange() const { return m_fLightRange; }

  bool bLighted = false;
  float m_fLaunchSpeed = 100.0f;

 protected:
  float m_SpareFloat = 4.0f;
  int m_BurningElement = -1;
  float m_fLightRange = 173.20508f;
  SFlickerLight m_Flicker;
  // Read from a save: its light shone, though the torch itself was not lit
  // (a carrier's torch gives light without a flame). -1 for an older save.
  int m_LoadedLightOn = -1;
};
