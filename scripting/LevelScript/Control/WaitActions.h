#pragma once
// Actions that hold the rest of their chain until what they set going has
// ended: the duel, or the look, zoom and walk they handed the player.

#include "scripting/LevelScript/Control/PlayerControl.h"
#include "scripting/LevelScript/Dialogs/DuelActions.h"

// The player's control keeps, for each operation it runs for a scene, the
// action that waits for its end, and calls that action's CheckInvokeNext
// when the operation ends or another one takes its place.
class IPlayerControlWaiters {
 public:
  enum ESlot : int { LOOK_AT = 0, ZOOM = 1, MOVE_TO = 2 };
  virtual ~IPlayerControlWaiters() = default;
  virtual void SetWaiter(ESlot slot, Action* waiter) = 0;
  virtual Action* GetWaiter(ESlot slot) const = 0;
};

class act_DuelFinishWait : public act_DuelFinish {
 public:
  static constexpr int kClassId = 0x22181;
  // How often the duel is asked whether it still runs.
  static constexpr float kCheckPeriod = 0.1f;
  static CRTTIGameScript<act_DuelFinishWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;
  virtual void CheckInvokeNext();
};

class act_PlayerControlWait : public act_PlayerControl {
 public:
  static constexpr int kClassId = 0x2218F;
  static CRTTIGameScript<act_PlayerControlWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;
  virtual void CheckInvokeNext();
};
