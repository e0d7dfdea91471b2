#pragma once
// The car's gearbox: ratios, the current gear, shifts that take time (the
// clutch opens, then closes) and the automatic shifting rules the car's
// physics step runs once a step. Gears: -1 reverse, 0 neutral, 1 .. n forward.

#include <cstdint>

#include "games/RoriRUR/Game/Object/GameObject.h"

class Curve;
class IDrivetrainCar;

class Gearbox : public GameObject {
 public:
  static constexpr int kClassId = 0x20084;
  static constexpr int kSaveChunkId = 154;
  static constexpr int kNeutral = 0;
  static constexpr int kReverse = -1;
  // Reverse, neutral and six forward gears.
  static constexpr int kGearSlots = 8;
  static constexpr int kMaxForwardGears = 6;

  static CRTTIGameScript<Gearbox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Gearbox();

  virtual int GetGear() const { return m_iGear; }
  virtual bool IsForwardGear() const { return m_iGear > 0; }
  virtual bool IsReverseGear() const { return m_iGear == kReverse; }
  virtual bool IsNeutral() const { return m_iGear == kNeutral; }
  virtual int GetCurrentGear() const { return m_iGear; }
  virtual void SetGearDirect(int gear) { m_iGear = gear; }
  virtual float GetShiftProgress() const { return m_fShiftProgress < 0.0f ? 0.0f : m_fShiftProgress; }
  virtual void SetAutomatic() { m_iMode = 0; }
  virtual void SetSemiAutomatic() { m_iMode = 1; }
  virtual void SetManual();
  virtual bool IsManual() const { return m_iMode == 2; }
  virtual bool IsAutomatic() const { return m_iMode == 0; }
  virtual bool IsSemiAutomatic() const { return m_iMode == 1; }
  virtual void SetShiftingEnabled(bool enabled) { m_bShiftingEnabled = enabled; }
  virtual bool IsShiftingEnabled() const { return m_bShiftingEnabled; }
  virtual void SetMode(int mode);
  virtual void SetGearsNum(int count);
  virtual int GetGearsNum() const { return m_iGearCount; }
  virtual void Update(IDrivetrainCar* car);
  virtual bool CanLeaveFirstGear(float rpm, float speedKmh, float accelerator, float wheelRadius);
  virtual bool MayShiftDownAutomatically(float accelerator) const;
  virtual bool MayShiftUpAutomatically(float accelerator) const;
  virtual void SetFiveSpeedRatios(int count, const float* ratios);
  virtual float SelectGearForWheelSpeed(float omega);
  virtual int FindGearForWheelSpeed(float omega, float rpm, float accelerator);
  virtual void ShiftUp(float t, float launchDuration);
  virtual void ShiftDown(float t, float rpm, float omega, float accelerator, float slipSum);
  virtual void ShiftDownForSpeed(float t, float rpm, float omega, float accelerator);
  virtual void ShiftDownStep(float t);
  virtual void RequestShiftUp(IDrivetrainCar* car);
  virtual void RequestShiftDown();
  virtual void SetShiftProgress(float progress);
  virtual void Reset();
  virtual void SetGearRatio(float setting);
  virtual float GetGearRatio() const;
  virtual void SetCar(IDrivetrainCar* car);
  virtual void Init();
  virtual float GetRpmScale() const { return m_fRpmScale; }
  virtual void SetUpShiftTime(float seconds) { m_fUpShiftTime = seconds; }
  virtual void SetGearEnabled(int gear, bool enabled);
  virtual bool IsGearEnabled(int gear) const;
  virtual void DisableRandomGear();
  virtual void SelectGear(int gear);
  virtual void SetEffectiveRatio(float ratio) { m_fEffectiveRatio = ratio; }
  virtual void SetRatio(int gear, float ratio);
  virtual float GetDownShiftRPM(float accelerator, int gear) const;
  virtual float GetDriveFactor() const { return m_fRpmScale * m_fFinalDrive; }
  virtual float GetEffectiveRatio() const { return m_fEffectiveRatio; }
  virtual float GetClutchDelay() const;
  virtual float GetClutchCloseTime() const;
  virtual bool IsClutchOpen() const { return m_bClutchOpen; }
  virtual void SetLaunchCurve(Curve* curve) { m_pLaunchCurve = curve; }
  // The ratio of gear index - 1 (index 0 is reverse).
  virtual float GetRatio(int index) const;

  // Engine RPM that a wheel speed (rad/s) gives in a gear.
  float EngineRpmAt(float omega, int gear) const;
  IDrivetrainCar* GetCar() const { return m_pCar; }
  float GetShiftDuration() const { return m_fShiftDuration; }
  float GetFinalDrive() const { return m_fFinalDrive; }
  float GetUpShiftRPM(int gear) const;

  // The shared down-shift tables and the shared clutch and lugging times.
  static float GetSharedDownShiftFactor(int gear);
  static float GetSharedDownShiftRPM(int gear);
  static void ResetSharedTables();

  // Chunk 154: the GameObject part, then the gearbox's state.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 protected:
  static int Slot(int gear) { return gear + 1; }
  static bool InTable(int gear) { return gear >= kReverse && gear <= kMaxForwardGears; }
  float RatioOf(int gear) const { return InTable(gear) ? m_afRatios[Slot(gear)] : 0.0f; }
  double PhysicsTime() const;
  // The launch curve at the engine's load value; 1 without an engine or curve.
  float LaunchDuration(IDrivetrainCar* car) const;
  // Road speed (km/h) that an engine speed gives in the current gear.
  float RoadSpeedAt(float rpm, float wheelRadius) const;
  // Road speed at 1500 RPM, scaled by the centre bias for even four-wheel drive.
  float LowGearSpeed(IDrivetrainCar* car, float wheelRadius) const;
  void UpdateShiftProgress(float d);
  void UpdateLuggingCheck(IDrivetrainCar* car, float t, float speedKmh, float wheelRadius);
  void DecideAutomatic(IDrivetrainCar* car, float t, float rpm, float omega, float accelerator, float slipSum,
                       float speedKmh, float wheelRadius);
  // The signal the shift decision reads; a box may fold the brake into it.
  virtual float DriveSignal(IDrivetrainCar* car) const;
  // The automatic decision, taken once no shift is under way.
  virtual void DecideShift(IDrivetrainCar* car, float t, float rpm, float omega, float signal, float slipSum,
                           float speedKmh, float wheelRadius) {
    DecideAutomatic(car, t, rpm, omega, signal, slipSum, speedKmh, wheelRadius);
  }
  void SaveState(ISGChunk* chunk);
  void LoadState(ISaveFile* file, ISGChunk* chunk);

  float m_fFinalDrive = 6.5f;
  float m_afPreset3[5] = {-4.0f, 0.0f, 3.304f, 1.988f, 1.355f};
  float m_afPreset4[6] = {-4.0f, 0.0f, 2.8f, 1.75f, 1.355f, 1.0f};
  float m_afPreset5[7] = {};
  float m_afPreset6[8] = {-4.0f, 0.0f, 7.9948f, 4.8114f, 3.278f, 2.42f, 1.914f, 1.54f};
  float m_afRatios[kGearSlots] = {-4.0f, 0.0f, 3.304f, 1.988f, 1.355f, 0.0f, 0.0f, 0.0f};
  float m_fRatioFactor2 = 1.0f;
  bool m_abGearEnabled[kGearSlots] = {true, true, true, true, true, true, true, false};
  float m_fRatioSettingBase = 0.6f;
  float m_afUpShiftRPM[kGearSlots] = {0.0f, 1001.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  float m_fEffectiveRatio = 0.0f;
  int m_iGear = kNeutral;
  float m_fShiftStart = 0.0f;
  float m_fLastUpShift = 0.0f;
  float m_fShiftProgress = 0.0f;
  float m_fUpShiftTime = 0.05f;
  float m_fDownShiftTime = 0.01f;
  float m_fShiftDuration = 0.0f;
  float m_fForcedDownShiftSlip = 4000.0f;
  float m_fUpShiftBlockSlip = 1000.0f;
  int m_iMode = 0;
  IDrivetrainCar* m_pCar = nullptr;
  float m_fLaunchRPM = 0.0f;
  bool m_bShiftingEnabled = false;
  float m_fSpareValue = 100.0f;
  float m_fRatioScale = 1.0f;
  bool m_bLaunchShift = false;
  float m_fRpmScale = 0.0f;
  int m_iGearCount = 3;
  bool m_bClutchOpen = false;
  Curve* m_pLaunchCurve = nullptr;
  float m_fLastLuggingCheck = 0.0f;
};
