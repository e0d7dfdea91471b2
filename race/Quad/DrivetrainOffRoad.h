#pragma once
// The quad's own engine and gearbox. The engine gives up drive torque while
// the quad slides sideways and takes the nitro's torque factor; the gearbox
// carries the quad's six-gear ratios, sits in neutral until the race runs,
// reads the brake as negative throttle, launches from neutral and first its
// own way, and shows its ratios as developer tweak values.

#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"

class Curve;

// A part of a car, as the engine's class records know it; no class takes it
// as a base.
class ICarPart {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ICarPart() = default;
};

class EngineOffRoad : public Engine {
 public:
  static constexpr int kClassId = 164086;
  static constexpr const char* kSlideCurveName = "car_engine_torque_slide_coeff";

  static CRTTIGameScript<EngineOffRoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  EngineOffRoad();

  void Update(float dt) override;
  virtual void SetSlideCoeffCurve(Curve* curve) { m_SlideCoeffCurve = curve; }
  virtual void UpdateSlideFactor();

  Curve* GetSlideCoeffCurve() const { return m_SlideCoeffCurve; }
  float GetSlideFactor() const { return m_SlideFactor; }
  template <typename IO>
  void TransferRunState(IO& io) {
    io.F(m_SlideFactor);
  }
  void SaveRunState(ISaveFile* file) override;
  bool LoadRunState(ISaveFile* file) override;

 private:
  Curve* m_SlideCoeffCurve = nullptr;
  float m_SlideFactor = 1.0f;
};

class GearboxOffRoad : public Gearbox {
 public:
  static constexpr int kClassId = 164085;
  static constexpr const char* kTweakGroup = "Gearbox";
  // Below this speed (km/h) braking in neutral or first may select reverse.
  static constexpr float kReverseSpeedKmh = 18.0f;

  static CRTTIGameScript<GearboxOffRoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;

  // The shown gear: 1 until the race runs.
  int GetCurrentGear() const override;
  void SetGearsNum(int count) override;
  void Update(IDrivetrainCar* car) override;
  // By gear index (-1 reverse, 1 .. 6 forward); the base's spread setting
  // of the same name stays reachable.
  using Gearbox::GetGearRatio;
  using Gearbox::SetGearRatio;
  virtual void SetGearRatio(int gear, float ratio);
  virtual float GetGearRatio(int gear) const;

  float GetQuadRatio(int gear) const { return InTable(gear) ? m_QuadRatios[Slot(gear)] : 0.0f; }
  int GetTweakHandle(int slot) const { return slot >= 0 && slot < kGearSlots ? m_TweakHandles[slot] : 0; }

 private:
  // Whether the race mode lets the box leave neutral now.
  static bool IsRaceDriving();
  void PublishTweaks();
  float DriveSignal(IDrivetrainCar* car) const override;
  void DecideShift(IDrivetrainCar* car, float t, float rpm, float omega, float signal, float slipSum,
                   float speedKmh, float wheelRadius) override;

  float m_QuadRatios[kGearSlots] = {};
  int m_TweakHandles[kGearSlots] = {};
};
