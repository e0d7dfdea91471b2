#pragma once
// Sound emitters for interiors: heard only while the listener is inside a
// building, as a hall's piano or a barn's creaking boards are.

#include <cstdint>

#include "games/RoriRUR/Game/World/Sounds/SoundEmitter.h"

// Set while the listener is inside a building: the race sets it from the
// listener's acoustic room each frame, a pawn clears it when it stands
// outside; read by the emitters below.
extern uint8_t ListenerInBuilding;

class SoundEmitterRandomInBuilding : public SoundEmitterRandom {
 public:
  static constexpr int kClassId = 0x22157;
  static CRTTIGameScript<SoundEmitterRandomInBuilding> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ScheduleNextSound() override;
  void MakeNoisySound() override;
  int GetPlayedSounds() const { return m_Played; }
  void DescribeState(std::string& out) override;

 private:
  int m_Played = 0;
};

class SoundEmitterSimpleInBuilding : public SoundEmitterSimple {
 public:
  static constexpr int kClassId = 0x22158;
  static CRTTIGameScript<SoundEmitterSimpleInBuilding> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Stays silent outside, and as the plain emitter does out of its range.
  void Check() override;
  virtual bool IsSilenced();
  void DescribeState(std::string& out) override;
};
