#pragma once
// What ends a pause-game hint: each condition is a set of game actions held
// together, and any one condition releases the hint; a hint without
// conditions goes on any real key, mouse or pad press. The presses that
// released it are kept so that the game hears them once the hint's menu is
// gone, and the prompt names the keys to press as they are bound now.

#include <memory>
#include <vector>

#include "foundation/qrv_string.h"

class IGSObject;
class ISGChunk;
class InputAction;

// One engine input event, as the hint heard it.
struct HintSavedInput {
  enum Kind { kKey = 0, kMouseButton = 1, kPadButton = 2, kPadAxis = 3, kHat = 4 };
  int kind = kKey;
  int keyCode = 0;
  bool keyPressed = false;
  int keyFlags = 0;
  int button = 0;
  bool buttonPressed = false;
  int joystick = 0;
  int index = 0;
  float axisValue = 0.0f;
  int hatAngle = 0;

  // Sends the event to the target's engine input operation of its kind.
  void Replay(IGSObject& target) const;
  void Save(ISGChunk& chunk) const;
  void Load(ISGChunk& chunk);
};

// The saved inputs of one release, in order; they stay owned by their actions.
class HintSavedInputList {
 public:
  void Add(const HintSavedInput* input) { m_Inputs.push_back(input); }
  const HintSavedInput* Get(int index) const;
  int GetCount() const { return static_cast<int>(m_Inputs.size()); }
  void ReplayAll(IGSObject& target) const;

 private:
  std::vector<const HintSavedInput*> m_Inputs;
};

class HintReleaseAction {
 public:
  explicit HintReleaseAction(int actionId = -1) : m_iActionId(actionId) {}
  virtual ~HintReleaseAction() = default;

  virtual bool IsPressed() const { return m_bPressed; }
  virtual InputAction* GetInputAction() const { return GetInputActionById(m_iActionId); }
  // The game input controller's action of the id, null when there is none.
  static InputAction* GetInputActionById(int id);
  virtual bool HasBinding() const { return HasBindingText(); }
  virtual void Reset();
  // The binding in single quotes, empty without one.
  virtual void GetKeyText(qrv::wstring& out) const;
  virtual bool HasBindingText() const;
  virtual int GetActionId() const { return m_iActionId; }

  // Pressed as the input action's polled state says; a press keeps the event.
  void Record(bool pressed, const HintSavedInput& event);
  const HintSavedInput* GetSavedInput() const { return m_SavedInput.get(); }
  void Save(ISGChunk& chunk) const;
  void Load(ISGChunk& chunk);

 private:
  int m_iActionId = -1;
  bool m_bPressed = false;
  std::unique_ptr<HintSavedInput> m_SavedInput;
};

class HintReleaseCondition {
 public:
  virtual ~HintReleaseCondition() = default;

  virtual void AddAction(HintReleaseAction* action);
  virtual HintReleaseAction* GetAction(int index) const;
  virtual int GetCount() const { return static_cast<int>(m_Actions.size()); }
  virtual void Reset();

  bool IsMarkedSatisfied() const { return m_bSatisfied; }
  void MarkSatisfied() { m_bSatisfied = true; }
  void Save(ISGChunk& chunk) const;
  void Load(ISGChunk& chunk);

 private:
  bool m_bSatisfied = false;
  std::vector<std::unique_ptr<HintReleaseAction>> m_Actions;
};

class HintReleaseConditions {
 public:
  // Pad keys up to this code, delivered with the stick converters' source,
  // are the menu's own clicks, never the player's answer to a hint.
  static constexpr int kFirstPadKey = 0xF00;
  static constexpr int kLastPadKey = 0xF19;
  static constexpr int kStickKeySource = 258;

  explicit HintReleaseConditions(bool anyInput = false) : m_bAnyInput(anyInput) {}
  virtual ~HintReleaseConditions() = default;

  virtual void AddCondition(HintReleaseCondition* condition);
  virtual int GetCount() const { return static_cast<int>(m_Conditions.size()); }
  virtual HintReleaseCondition* GetCondition(int index) const;
  virtual void Reset();
  virtual void EnsureBindings();
  virtual bool IsSatisfied();
  // A new list the caller deletes; its entries stay the actions'.
  virtual HintSavedInputList* TakeSavedInputs() const;
  virtual void CollectReleaseActions(std::vector<InputAction*>& out) const;
  // Hat angles as the engine gives them: hundredths of a degree, or less
  // than 0 when centred.
  virtual void OnJoyPOV(int joystick, int hat, int angle);
  virtual void OnJoyAxis(int joystick, int axis, float value);
  virtual void OnJoyButton(int joystick, int button, bool pressed);
  virtual void OnMouseButton(int button, bool pressed);
  virtual void OnKey(int key, bool pressed, int flags);
  virtual void GetPromptText(qrv::wstring& out) const;

  bool HasAnyInput() const { return m_bAnyInput; }
  void Save(ISGChunk& chunk) const;
  void Load(ISGChunk& chunk);

 private:
  template <typename Matches>
  void Record(const Matches& matches, const HintSavedInput& event);
  static bool AcceptsJoystick(int joystick);

  std::vector<std::unique_ptr<HintReleaseCondition>> m_Conditions;
  bool m_bAnyInput = false;
};
