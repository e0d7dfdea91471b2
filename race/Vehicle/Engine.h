/*
 * Declares the engine as a set of stored inputs around one step function. Most setters only record
 * a value, which takes effect when Update or UpdatePressure next runs. Speed is held in radians
 * per second, while its limits and the forced speed are in RPM, so the code converts between them.
 * The curves and the car are plain pointers that the engine does not delete; they must outlive
 * their use here.
 */
#pragma once
// The car's engine: turns the throttle into torque through the tuning curves,
// integrates its own speed from that torque, its internal resistance and the
// load the driven wheels feed back, and keeps a smoothed load value for the
// sounds, a boost pressure, a temperature and the ignition.

#include <cstdint>

#include "games/RoriRUR/Game/Object/GameObject.h"

class Curve;
class IDrivetrainCar;

class Engine : public GameObject {
 public:
  static constexpr int kClassId = 0x20087;
  static constexpr int kSaveChunkId = 154;
  // Also written into the save record, so a new size changes the layout of chunk 154.
  static constexpr int kLoadRingSize = 4;
  static constexpr const char* kIgnitionSound = "Data/Sounds/Engine/ignition/car_ignition_01";
  static constexpr const char* kIgnitionRetrySound = "Data/Sounds/Engine/ignition/car_ignition_03";

  static CRTTIGameScript<Engine> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Engine();

  // Does not touch the current speed; one above the new limit comes down at the next SetRPM or
  // integrating Update.
  virtual void SetMaxRPM(float rpm) { m_fMaxRPM = rpm; }
  virtual float GetMaxRPM() const { return m_fMaxRPM; }
  virtual void SetAuxRPM(float rpm) { m_fAuxRPM = rpm; }
  virtual float GetAuxRPM() const { return m_fAuxRPM; }
  virtual void SetDrivetrainInertia(float inertia) { m_fDrivetrainInertia = inertia; }
  // Stored unclamped, so GetThrottle can answer a value outside the shared range that the torque
  // is computed with.
  virtual void SetThrottle(float throttle) { m_fThrottle = throttle; }
  virtual float GetThrottle() const { return m_fThrottle; }
  // Scales only the load value kept for GetLoad; the torque follows the throttle.
  virtual void SetPedal(float pedal) { m_fPedal = pedal; }
  virtual float GetPedal() const { return m_fPedal; }
  virtual float GetRPM() const;
  virtual float GetAngularSpeed() const { return m_fOmega; }
  virtual void SetAngularSpeed(float omega);
  virtual float GetNetTorque() const { return m_fNetTorque; }
  // Adds up over several calls until Update consumes the sum. A positive torque slows the engine.
  virtual void AddWheelTorque(float torque) { m_fWheelTorque += torque; }
  virtual float GetWheelTorque() const { return m_fWheelTorque; }
  virtual void SetSportMix(float mix) { m_fSportMix = mix; }
  virtual float GetSportMix() const { return m_fSportMix; }
  virtual void SetResistanceCurve(Curve* curve) { m_pResistanceCurve = curve; }
  // Above zero it holds the engine at that speed after every full Update; zero or less lets it run
  // freely.
  virtual void SetForcedRPM(float rpm) { m_fForcedRPM = rpm; }
  virtual bool IsOff() const { return m_bSwitchedOff; }
  // False makes the next full Update skip integration once and then set the flag again.
  virtual void SetStarted(bool started) { m_bStarted = started; }
  virtual bool SetCar(IDrivetrainCar* car);
  virtual void SetLoadCurve(Curve* curve) { m_pLoadCurve = curve; }
  virtual bool IsPressureReleased() const { return m_bPressureReleased; }
  virtual void SetPower(float power);
  virtual void SetPowerLocked(float power);
  virtual float GetLoadValue() const;
  virtual void SetMass(float mass);
  virtual void SetRadius(float radius);
  virtual void SetBalance(float balance);
  virtual void UpdateJitteredSpeed();
  virtual void Update(float dt);
  virtual void SetRPM(float rpm);
  virtual float GetDriveTorque() const;
  virtual float GetTorque() const;
  virtual void SetTorqueCurves(Curve* normal, Curve* sport, Curve* coefficient);
  virtual void Reset();
  virtual float GetLoad() const;
  // Writes the first slot only, so GetLoad may still answer a larger value from another slot in
  // use.
  virtual void SetLoad(float load) { m_afLoadRing[0] = load; }
  virtual void SetLoadSmoothing(int length);
  virtual void SetTurbo(bool turbo) { m_bTurbo = turbo; }
  virtual bool IsTurbo() const { return m_bTurbo; }
  virtual void SetExtraFlag(bool flag) { m_bExtraFlag = flag; }
  virtual bool GetExtraFlag() const { return m_bExtraFlag; }
  virtual void SetPressureCurves(Curve* maximum, Curve* increase);
  virtual void UpdatePressure(float x);
  // Uses the stored pressure even when the engine is off, unlike GetPressure, which then answers
  // 0.
  virtual float GetPressureFactor() const { return m_fPressure * m_fPressureScale; }
  virtual void SetPressureScale(float scale) { m_fPressureScale = scale; }
  virtual float GetPressure() const { return m_bSwitchedOff ? 0.0f : m_fPressure; }
  virtual float TakePeakPressure();
  virtual void SwitchOff();
  virtual void StartIgnition(bool quiet);
  virtual void PlayIgnitionRetry();
  virtual void PlayIgnition();
  virtual void SwitchOn();
  virtual float GetTemperature() const { return m_fTemperature; }
  virtual void UpdateTemperature(float dt, float extraCooling, float airSpeed);

  float GetIdleRPM() const { return m_fIdleRPM; }
  float GetJitteredSpeed() const { return m_fJitteredSpeed; }
  float GetWheelLoadFactor() const { return m_fWheelLoadFactor; }
  float GetPower() const { return m_fPower; }
  float GetTorqueMultiplier() const { return m_fTorqueMultiplier; }
  float GetOwnInertia() const { return m_fOwnInertia; }
  IDrivetrainCar* GetCar() const { return m_pCar; }
  int GetLoadSmoothing() const { return m_iLoadRingLength; }
  // The throttle range every engine shares; switching any engine off or on moves its floor.
  static float GetSharedMinThrottle();
  static float GetSharedMaxThrottle();
  static void ResetSharedThrottle();

  // Chunk 154: the GameObject part, then the engine's state.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // What a kind of engine carries from one step to the next (RunState.h), at
  // the end of chunk 154; the plain engine keeps all of it in its record.
  virtual void SaveRunState(ISaveFile*) {}
  virtual bool LoadRunState(ISaveFile*) { return true; }

 protected:
  float NormalisedSpeed() const;
  float TorqueShape() const;
  bool HasCurves() const;
  float ClampedThrottle() const;
  void ApplyPower(float power);
  // Plays the sound unless the last ignition sound is younger than its
  // length; answers the length when it played, 0 when it did not.
  float PlayIgnitionSound(const char* sound);
  void PushLoadValue(float value);

  // Used by UpdateTemperature: 1 is the most cooling the air gives, 2 the air speed that reaches
  // it, 3 the heat at idle speed and 4 the heat at maximum speed.
  float m_afHeat[5] = {0.0f, 10.0f, 100.0f, 20.0f, 40.0f};
  float m_fIdleRPM = 1000.0f;
  float m_fMaxRPM = 10000.0f;
  float m_fAuxRPM = 10000.0f;
  float m_fMass = 20.0f;
  float m_fRadius = 10.0f;
  // The result of the inertia formula for the default mass and radius; keep the three in step.
  float m_fOwnInertia = 0.1f;
  float m_fDrivetrainInertia = 0.0f;
  float m_fThrottle = 0.0f;
  float m_fPedal = 0.0f;
  // 1000 RPM in radians per second, equal to the default idle speed.
  float m_fOmega = 104.719757f;
  float m_fJitteredSpeed = 104.719757f;
  float m_fNetTorque = 0.0f;
  float m_fWheelTorque = 0.0f;
  float m_fPower = 0.0f;
  float m_fSpareValue = -1.0f;
  Curve* m_pTorqueNormal = nullptr;
  Curve* m_pTorqueSport = nullptr;
  Curve* m_pTorqueCoeff = nullptr;
  // 0 takes the normal curve alone, 1 the sport curve alone. It is not clamped, so values outside
  // extrapolate.
  float m_fSportMix = 0.5f;
  float m_fTorqueMultiplier = 2.0f;
  Curve* m_pResistanceCurve = nullptr;
  float m_fForcedRPM = -1.0f;
  float m_fValue600 = 600.0f;
  float m_fTemperature = 0.0f;
  bool m_bPowerLocked = false;
  // Raises GetLoadValue above 3000 RPM; the torque in Update does not depend on it.
  bool m_bTurbo = false;
  bool m_bExtraFlag = false;
  bool m_bSwitchedOff = false;
  // True from the start, so a new engine integrates on its first full Update.
  bool m_bStarted = true;
  IDrivetrainCar* m_pCar = nullptr;
  bool m_bCarIsAI = false;
  // Physics time of the last accepted ignition sound, compared with the length of the next one.
  float m_fLastIgnitionSound = 0.0f;
  float m_fWheelLoadFactor = 1.0f;
  float m_fBalanceRangeBelow = 0.2f;
  float m_fBalanceRangeAbove = 0.1f;
  float m_afLoadRing[kLoadRingSize] = {};
  // Slots in use, 0 .. kLoadRingSize; 0 turns the load value off and GetLoad answers 0.
  int m_iLoadRingLength = 2;
  // Must stay below the length while that is above 0, as PushLoadValue writes there before it
  // wraps.
  int m_iLoadRingPosition = 0;
  Curve* m_pLoadCurve = nullptr;
  uint8_t m_UnsetByte = 0;
  float m_fPressureScale = 1.0f;
  // Stays within 0 .. 1 when it starts there, since UpdatePressure moves it only part of the way
  // to a target in that range.
  float m_fPressure = 0.0f;
  Curve* m_pMaxPressureCurve = nullptr;
  Curve* m_pPressureIncreaseCurve = nullptr;
  // The largest fall of the target below the present pressure in one call. At 1 it does not bind
  // for pressures within 0 .. 1.
  float m_fMaxPressureDrop = 1.0f;
  bool m_bPressureReleased = false;
  // Highest pressure above 0.2 since the last TakePeakPressure; 0 means there is nothing to
  // release.
  float m_fPeakPressure = 0.0f;
  float m_afDerived[3] = {5.0f, 0.0f, 0.0f};
};

extern const CRTTIVoidMethod g_EngineIgnitionMethod;
