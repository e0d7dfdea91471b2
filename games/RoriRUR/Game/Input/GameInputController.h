#pragma once
// Turns device events into game input actions: one run-time action per
// action index, made from the bindings in force, fed with the engine's key,
// mouse and pad events and reporting to the registered input targets. Also
// remembers the pad used last and builds the key texts of menus and hints.

#include <array>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Input/InputActions.h"

class GameInputController : public GameObject {
 public:
  static constexpr int kClassId = 0x22128;
  static constexpr int kGroupCount = 3;
  // Seconds another pad must wait after the last pad's event.
  static constexpr float kPadTakeOverSeconds = 2.0f;
  // The action that survives a full reset.
  static constexpr int kResetExemptAction = 19;
  static CRTTIGameScript<GameInputController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using ActionList = std::vector<int>;
  using Groups = std::array<InputTargetList, kGroupCount>;

  GameInputController();
  ~GameInputController() override;

  virtual void Enable();
  virtual void RegisterInputRequests();
  virtual void UnregisterInputRequests();
  virtual bool IsInputAllowed() const;
  virtual bool UsesKeyboardLayout() const;
  virtual bool AcceptsDevice(int pad) const;
  virtual bool IsReservedQuery() const { return false; }
  virtual void SetAction(int index, InputAction* action);
  virtual void AddListener(IInputTarget* target);
  virtual void RemoveListener(IInputTarget* target);
  virtual void RefreshBindings();
  virtual int GetAssignedPad() const;
  // -1 for a network player; else the assigned pad, or the last pad used.
  virtual int GetActivePad(const void* networkPlayer) const;
  virtual void SetLastDevice(int pad);
  virtual float GetActionValue(int index) const;
  virtual bool IsActionActive(int index) const;
  virtual InputAction* GetAction(int index) const;
  // The four notices to every listener of the groups (the controller's own by default).
  virtual void BroadcastReleased(const Groups& groups);
  virtual void BroadcastResetDone(const Groups& groups);
  virtual void BroadcastResetBegin(const Groups& groups);
  virtual void BroadcastActionsReset(const Groups& groups);
  void BroadcastReleased() { BroadcastReleased(m_Listeners); }
  void BroadcastResetDone() { BroadcastResetDone(m_Listeners); }
  void BroadcastResetBegin() { BroadcastResetBegin(m_Listeners); }
  void BroadcastActionsReset() { BroadcastActionsReset(m_Listeners); }
  virtual void ResetActions(const ActionList& except, const Groups& groups);
  virtual void ResetActionsOfGroup(const ActionList& except, int group);
  virtual void ResetActionsOfTarget(const ActionList& except, IInputTarget* target);
  virtual void ResetAllActions();
  virtual void ReleaseActions(const ActionList& only, const Groups& groups);
  virtual void ReleaseActionsOfGroup(const ActionList& only, int group);
  virtual void ReleaseActionsOfTarget(const ActionList& only, IInputTarget* target);
  virtual void NotifyListeners();
  virtual void Disable();
  virtual void Reenable();
  // A fade covers the picture: the actions take no input until it is gone.
  virtual void OnFadeActivated() { Disable(); }
  virtual void OnFadeDeactivated() { Reenable(); }

  bool OnInputKey(int key, bool pressed) override;
  bool OnInputMouseButton(int button, bool pressed) override;
  bool OnInputMouseAxis(int axis, float delta) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  bool OnInputJoyPOV(int pad, int hat, int value) override;
  bool OnInputJoyState(int pad, bool connected) override;
  void OnDestroy() override;

  const Groups& GetListeners() const { return m_Listeners; }
  int GetLastDevice() const { return m_LastDevice; }
  int GetActionCount() const { return static_cast<int>(m_Actions.size()); }

 private:
  // Hands the event to every action that matches it, with the targets of
  // the action's group; answers whether any matched.
  template <typename Matches, typename Handle>
  bool Dispatch(Matches matches, Handle handle);
  bool DispatchKey(int device, int key, bool pressed);
  int GroupOfAction(int index) const;
  Groups GroupsOfTarget(IInputTarget* target) const;
  bool IsFunctionKeyHeldBack(int key) const;
  // Marks the actions an event matches as unheard by their listeners: the
  // event came while input was not allowed.
  template <typename Matches>
  void MissEvent(Matches matches);
  // Sends the device's value of every held action whose press no listener
  // heard: a key pressed behind a fade must drive once the fade is gone.
  void ResendUnheardPresses();

  Groups m_Listeners;
  std::vector<InputAction*> m_Actions;
  // Per action, how its listeners learnt of the current press: a reset
  // takes back a press that only a refresh sent, never one they heard.
  enum PressNews : unsigned char { kUnheard, kHeard, kResent };
  std::vector<PressNews> m_PressHeard;
  int m_LastDevice = -1;
  float m_LastDeviceTime = -1.0f;
};

// The controller of the process (null before the game creates it).
extern GameInputController* g_pGameInputController;

// The key text of an action: its binding's display text; empty texts may get
// a free key assigned first. "???" when the controller has no such action.
std::wstring GetInputActionKeyName(int action, const GameInputController* controller, bool assign);
// The action's binding text as it stands: empty for an unbound action or one
// the controller lacks.
std::wstring GetInputActionBindingText(int action, const GameInputController* controller);
// The composite texts of the pseudo-actions 101 to 108.
std::wstring GetInputActionText(int action, const GameInputController* controller);
// Replaces every "%KEY(name)" by the named action's text.
std::wstring ExpandKeyPlaceholders(const std::wstring& text, bool option);
// The action framework's action names; -1 for an unknown name.
int FindInputActionByName(const std::wstring& name);
