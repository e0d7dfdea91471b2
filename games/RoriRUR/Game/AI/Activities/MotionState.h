#pragma once
// How a character moves: its directions (sideways, up, forward), its speed
// and the speed kind the animation choice reads, with five flags and two
// small values its owner gives a meaning. A plain saved record; one copy can
// be pushed aside and restored.

#include <cstdint>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

// The speed kinds, by their index; "?" outside the table.
inline constexpr int kSpeedKindCount = 14;
const char* SpeedKindName(int kind);

class MotionState : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x2213b;
  static constexpr int kSaveChunkId = 1077;
  static constexpr uint8_t kSpeedRun = 5;
  static CRTTINative<MotionState> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return GetRTTI()->GetClassId(); }

  MotionState() = default;
  explicit MotionState(uint8_t speedKind) : SpeedKind(speedKind) {}
  MotionState(const MotionState&) = default;
  MotionState& operator=(const MotionState&) = default;
  ~MotionState() override = default;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}

  // At most one copy is held: a second push changes nothing.
  virtual void Push();
  virtual void Pop();
  virtual std::string GetDebugText() const;

  bool IsMoving() const { return Speed != 0.0f || HasDirection(); }
  bool HasDirection() const { return X != 0 || Y != 0 || Z != 0; }
  bool IsMovingForward() const { return Z == 1 && X == 0; }
  bool SameSpeed(const MotionState& other) const;
  // The turn choice of a human: in steps, exactly two; in degrees, above
  // 60 and up to 120 either way.
  static bool IsQuarterTurn(float angle, bool degrees);
  // The reference speed, pushed copy and depth are not compared.
  bool operator==(const MotionState& other) const;
  bool operator!=(const MotionState& other) const { return !(*this == other); }
  int GetPushDepth() const { return m_PushDepth; }

  int8_t X = 0;
  int8_t Y = 0;
  int8_t Z = 0;
  float Speed = 0.0f;
  float ReferenceSpeed = -1.0f;
  uint8_t SpeedKind = kSpeedRun;
  bool Flags[5] = {false, false, false, false, false};
  int8_t Values[2] = {0, 0};

 private:
  struct Pushed {
    int8_t X = 0;
    int8_t Y = 0;
    int8_t Z = 0;
    float Speed = 0.0f;
    uint8_t SpeedKind = 0;
  };
  Pushed m_Pushed;
  int m_PushDepth = 0;
};
