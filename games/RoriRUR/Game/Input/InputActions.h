#pragma once
// The run-time side of the bindings: one input action per game action id,
// fed with device events by the game input controller and sending its value
// (0 to 1) to the targets of its group. An action may have a modifier, which
// must be held for it to send anything, and an exclusion, which silences it
// while held; it owns both.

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

class InputAction {
 public:
  static constexpr float kActiveThreshold = 0.5f;

  InputAction(int device, int actionId, InputAction* modifier, InputAction* exclusion);
  virtual ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  // Events the controller hands on after the matching Matches answered
  // true; the base re-sends the value when the modifier or the exclusion
  // moved. Each answers whether a positive value reached a target.
  virtual bool OnJoyAxis(const InputTargetList& targets, int device, int axis, float value);
  // Hat angles in degrees, -1 when the hat is centred.
  virtual bool OnJoyPOV(const InputTargetList& targets, int device, int hat, int angle);
  virtual bool OnKey(const InputTargetList& targets, int device, int key, bool pressed);
  // The polled value, sent to the targets.
  virtual bool Update(const InputTargetList& targets);
  virtual bool MatchesJoyAxis(int device, int axis, float value) const;
  virtual bool MatchesJoyPOV(int device, int hat, int angle) const;
  virtual bool MatchesKey(int device, int key, bool pressed) const;
  // The value of the device state now (not the last value sent).
  virtual float GetValue() const = 0;
  virtual bool IsActive() const { return GetValue() > kActiveThreshold; }
  // The binding's name; `directions` names the stick directions of pad codes.
  virtual void GetBindingText(qrv::wstring& out, bool directions) const;
  // The binding's name upper-cased in single quotes; a pad glyph without a
  // modifier stands as it is.
  virtual void GetDisplayText(qrv::wstring& out, bool directions) const;
  virtual bool HasPadGlyph() const { return false; }

  // The two texts with the stick directions named.
  qrv::wstring GetBindingText() const;
  qrv::wstring GetDisplayText() const;
  // The neutral value to the targets, whatever was sent before.
  void Reset(const InputTargetList& targets) const { Dispatch(targets, 0.0f); }

  int GetIndex() const { return actionId_; }
  int GetDevice() const { return device_; }
  const InputAction* GetModifier() const { return modifier_; }
  const InputAction* GetExclusion() const { return exclusion_; }

 protected:
  // The modifier held (when there is one) and the exclusion not.
  bool IsGateOpen() const;
  float Gate(float value) const { return IsGateOpen() ? value : 0.0f; }
  // Sends the value to each target still in the live list; answers whether
  // any took it.
  bool Dispatch(const InputTargetList& targets, float value) const;
  // The text of the modifier after " + ", when there is one.
  void AppendModifierText(qrv::wstring& out, bool directions) const;
  // The pad the device stands for, -1 when none resolves.
  static int ResolvePad(int device);

 private:
  int device_;
  int actionId_;
  InputAction* modifier_;
  InputAction* exclusion_;
};

// A key, mouse button or pad button.
class InputDigital final : public InputAction {
 public:
  using InputAction::GetBindingText;
  InputDigital(int device, int actionId, int code, InputAction* modifier, InputAction* exclusion)
      : InputAction(device, actionId, modifier, exclusion), code_(code) {}
  int GetCode() const { return code_; }

  bool OnKey(const InputTargetList& targets, int device, int key, bool pressed) override;
  bool MatchesKey(int device, int key, bool pressed) const override;
  float GetValue() const override;
  void GetBindingText(qrv::wstring& out, bool directions) const override;
  bool HasPadGlyph() const override;

 private:
  int code_;
};

// A pad axis: the whole axis or one half of it, shaped by the dead zone and
// the saturation; the other axis of the same stick, when paired, makes the
// dead zone round.
class InputAnalog final : public InputAction {
 public:
  using InputAction::GetBindingText;
  static constexpr int kNoPairedAxis = -1;

  InputAnalog(int device, int actionId, InputAction* modifier, InputAction* exclusion, int axis, int half,
              int remap, float deadZone, float saturation, int pairedAxis);
  int GetAxis() const { return axis_; }
  int GetHalf() const { return half_; }
  int GetRemap() const { return remap_; }
  int GetPairedAxis() const { return pairedAxis_; }

  bool OnJoyAxis(const InputTargetList& targets, int device, int axis, float value) override;
  bool MatchesJoyAxis(int device, int axis, float value) const override;
  float GetValue() const override;
  void GetBindingText(qrv::wstring& out, bool directions) const override;
  bool HasPadGlyph() const override;

  // A raw axis value as this action reads it: half or remap, then Normalise.
  float Shape(float x) const;
  float Normalise(float v) const;

 private:
  float AxisState(int axis) const;

  int axis_;
  int half_;
  int remap_;
  float deadZone_;
  float saturation_;
  int pairedAxis_;
};

// One direction of a pad hat, in degrees (0 up, 90 right, 180 down, 270
// left). A diagonal holds both of its neighbours.
class InputDigitalPOV final : public InputAction {
 public:
  using InputAction::GetBindingText;
  InputDigitalPOV(int device, int actionId, int hat, int direction, InputAction* modifier, InputAction* exclusion)
      : InputAction(device, actionId, modifier, exclusion), hat_(hat), direction_(direction) {}
  int GetHat() const { return hat_; }
  int GetDirection() const { return direction_; }

  bool OnJoyPOV(const InputTargetList& targets, int device, int hat, int angle) override;
  bool MatchesJoyPOV(int device, int hat, int angle) const override;
  // Hats are heard through their events only.
  float GetValue() const override { return 0.0f; }
  void GetBindingText(qrv::wstring& out, bool directions) const override;

  // 1 when the angle holds this direction, else 0; -1 (centred) gives 0.
  float MatchDirection(int angle) const;

 private:
  int hat_;
  int direction_;
};

namespace input_dead_zone {
// The dead zone of a pad axis: the sticks' and the triggers' own, else 0.04.
float OfAxis(int axis);
// The dead zone of an axis judged with the other axis of its stick.
float ForAction(int action, int axis, int pairedAxis, float pairedValue);
}  // namespace input_dead_zone

// The names the binding texts use (translated by the engine's text lookup).
namespace input_texts {
// Pad button code 0xF00 + n on a pad: its glyph, else "&JoyButton&...".
qrv::wstring PadButton(int code, int device, bool directions);
// The glyph key of a pad key code, null when it has none.
const char* PadGlyphKey(int code, bool directions);
qrv::wstring MouseButton(int code);
// The pad key the menus' converter makes of an axis half, -1 for none.
int PadKeyForAxis(int device, int axis, int half);
qrv::wstring PadAxis(int half, int device, int axis);
qrv::wstring PadHat(int hat, int direction, int device);
}  // namespace input_texts
