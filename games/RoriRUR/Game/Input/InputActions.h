#pragma once
// The run-time side of the bindings: one input action per game action index,
// fed with device events by the game input controller and reporting its value
// to the listeners of its group. An action may need up to two modifier
// actions held with it; it owns them.

#include <vector>

#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"

// An object that receives game input actions. Listener group 2 takes the
// in-game menu actions, the others the game's.
class IInputTarget {
 public:
  static CRTTIInterface s_RTTI;

  virtual ~IInputTarget() = default;
  virtual int GetInputGroup() const = 0;
  virtual bool IsInputActive() { return true; }
  virtual void OnInputAction(int action, float value) = 0;
  // Notices around resets and releases, in the order the controller sends them.
  virtual void OnInputReleased() {}
  virtual void OnInputResetDone() {}
  virtual void OnInputResetBegin() {}
  virtual void OnInputActionsReset() {}
};

using InputTargetList = std::vector<IInputTarget*>;

// A device event as the controller hands it to the actions. Device numbers:
// -2 mouse, -1 keyboard, 0 pad.
struct InputEvent {
  enum class Kind { kButton, kAxis, kPOV };
  Kind kind = Kind::kButton;
  int device = -1;
  int code = 0;       // key, mouse button, pad button code, pad axis or hat
  float value = 0.0f; // 0 or 1 for buttons, the axis value, the hat value
};

class InputAction {
 public:
  static constexpr float kActiveThreshold = 0.5f;

  InputAction(int device, int index, InputAction* modifier, InputAction* modifier2);
  virtual ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  int GetIndex() const { return index_; }
  int GetDevice() const { return device_; }
  // The value the listeners saw last: the raw value while every modifier is
  // held, else 0.
  float GetValue() const { return sent_; }
  bool IsActive() const { return sent_ > kActiveThreshold; }

  // Whether the event moves this action or one of its modifiers.
  bool Concerns(const InputEvent& event) const;
  // Takes the event and reports a changed value to the active listeners.
  void Handle(const InputEvent& event, const InputTargetList& listeners);
  // Back to the neutral value, which is sent whatever was sent before.
  void Reset(const InputTargetList& listeners);

  void SetDisplayText(const qrv::wstring& text) { displayText_ = text; }
  const qrv::wstring& GetDisplayText() const { return displayText_; }

 protected:
  virtual bool ConcernsSelf(const InputEvent& event) const = 0;
  // The action's own value after the event.
  virtual float Evaluate(const InputEvent& event) = 0;
  float raw_ = 0.0f;

 private:
  bool ModifiersHeld() const;
  void Send(float value, const InputTargetList& listeners);

  int device_;
  int index_;
  InputAction* modifier_;
  InputAction* modifier2_;
  float sent_ = 0.0f;
  qrv::wstring displayText_;
};

// A key, mouse button or pad button.
class InputDigital final : public InputAction {
 public:
  InputDigital(int device, int index, int code, InputAction* modifier, InputAction* modifier2)
      : InputAction(device, index, modifier, modifier2), code_(code) {}
  int GetCode() const { return code_; }

 protected:
  bool ConcernsSelf(const InputEvent& event) const override;
  float Evaluate(const InputEvent& event) override { return event.value > 0.0f ? 1.0f : 0.0f; }

 private:
  int code_;
};

// One half (direction +1 or -1) of a pad axis, with a dead zone; the other
// axis of the same stick, when paired, makes the dead zone round.
class InputAnalog final : public InputAction {
 public:
  static constexpr int kNoPairedAxis = 255;

  InputAnalog(int device, int index, InputAction* modifier, InputAction* modifier2, int axis, int direction,
              int option, float deadZone, float saturation, int pairedAxis);
  int GetAxis() const { return axis_; }
  int GetOption() const { return option_; }

 protected:
  bool ConcernsSelf(const InputEvent& event) const override;
  float Evaluate(const InputEvent& event) override;

 private:
  int axis_;
  int direction_;
  int option_;
  float deadZone_;
  float saturation_;
  int pairedAxis_;
  float axisValue_ = 0.0f;
  float pairedValue_ = 0.0f;
};

// One direction of a pad hat: 0 up, 1 right, 2 down, 3 left. Hat values are
// hundredths of a degree clockwise from up; a negative value or one of 36000
// and above is the centre. A diagonal holds both of its neighbours.
class InputDigitalPOV final : public InputAction {
 public:
  InputDigitalPOV(int device, int index, int hat, int direction, InputAction* modifier, InputAction* modifier2)
      : InputAction(device, index, modifier, modifier2), hat_(hat), direction_(direction) {}

 protected:
  bool ConcernsSelf(const InputEvent& event) const override;
  float Evaluate(const InputEvent& event) override;

 private:
  int hat_;
  int direction_;
};

namespace input_dead_zone {
// The dead zone of a pad axis: the sticks' and the triggers' own, else 0.04.
float OfAxis(int axis);
// The dead zone an analog action uses while the active pad is known.
float ForAction(int action, int axis, int pairedAxis, float pairedValue);
}  // namespace input_dead_zone
