/*
 * Declares two name labels that share a base class: one follows a car and decides by that car's
 * flag whether to show, the other overrides its updates with empty bodies and reports that it is
 * not to be shown.
 */
#pragma once
// The racer's name floating over its quad, and the AI's label that never
// shows by itself.

#include "games/RoriRUR/Game/World/FXPlayer.h"

class Car;

class FXCarNick : public FXPlayerNick {
 public:
  static constexpr int kClassId = 0x22208;
  static CRTTIGameScript<FXCarNick> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool ShouldBeShown() override;
  void PeriodicUpdate() override;
  void UpdatePosition() override;
  virtual void SetCar(Car* car);
  Car* GetCar() const { return m_Car; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  // Nothing here deletes the car. While it is null, the updates return early and ShouldBeShown has
  // no racer to ask.
  Car* m_Car = nullptr;
};

class FXAINick : public FXPlayerNick {
 public:
  static constexpr int kClassId = 0x22207;
  static CRTTIGameScript<FXAINick> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool ShouldBeShown() override { return false; }
  void PeriodicUpdate() override {}
  void UpdatePosition() override {}
  virtual void SetCar(Car* car) { m_Car = car; }
  Car* GetCar() const { return m_Car; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  Car* m_Car = nullptr;
};
