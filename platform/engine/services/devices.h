#pragma once
// The devices of the headless engine: keyboard, mouse and up to four pads fed
// by injected events, the pads' rumble motors and the display's gamma.
//
// An injected event changes the polled device state at once (as a real device
// would) and waits in a queue for the input stage of the next frame, where
// engine::input::DeliverPending hands the events, in the order injected, to
// the objects that asked for them. Injection may come from any thread;
// delivery runs on the main thread.
//
// Codes: keyboard keys are DirectInput scan codes (1..255); mouse buttons are
// their numbers (0 left, 1 right, 241 wheel up, 242 wheel down) on the device
// and in recordings, and the engine's mouse-button codes kMouseButtonCodeBase
// + n (61440 the left button) where objects hear them through their requests,
// the codes the game's bindings and tools name; injection and polling take
// either form. UI elements under the cursor get the number. Pad buttons are
// the pad-button codes kPadButtonBase + n; pad axes 0..7 carry values in
// [-1, 1].
//
// Key sources: a key from the keyboard has source 0. The game may inject key
// clicks of its own with a source number (its pad converters use 256-258);
// such a key may also carry a pad-button code, it changes no polled key
// state, and it reaches receivers as OnInputKey's third value. While the game
// says that it converts the pads into keys (SetPadKeysConverted), the UI
// hears the pads only through those keys: a raw pad button passes the UI by
// and goes to the objects' requests alone, so one press reaches a menu
// control once. Keys injected while the input stage delivers wait for the
// next frame's stage.

#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#pragma GCC visibility push(default)

namespace engine::input {

inline constexpr int kPadCount = 4;
inline constexpr int kPadButtonBase = 0xF00;
inline constexpr int kPadButtonCount = 64;
inline constexpr int kPadAxisCount = 8;
inline constexpr int kPadHatCount = 4;
inline constexpr int kMouseAxisCount = 3;
inline constexpr int kMouseButtonLimit = 256;
inline constexpr int kMouseButtonCodeBase = 0xF000;
// The device's number of a mouse button given by number or by code; -1 for
// neither.
int MouseButtonNumber(int buttonOrCode);
inline constexpr int kKeyCount = 256;
// Gamma the display accepts; its midpoint leaves colours as they are.
inline constexpr float kGammaMin = 0.5f;
inline constexpr float kGammaMax = 1.5f;

enum class EventKind { kKey, kMouseButton, kMouseAxis, kJoyButton, kJoyAxis, kJoyPOV, kJoyState };

// Which events an object asks for. Hat and connection events of the pads go
// with the pad-button requests.
enum class RequestKind { kKey, kMouseButton, kMouseAxis, kJoyButton, kJoyAxis };

struct Event {
  EventKind kind = EventKind::kKey;
  int pad = -1;    // pad events only
  int code = 0;    // key, mouse button, pad button code, axis or hat
  float value = 0; // axis value or mouse movement
  int hatValue = 0;
  bool on = false; // pressed, or connected
  int source = 0;  // keys only: 0 from the keyboard, else the injector's number
};

struct RumbleCall {
  int pad = 0;
  float low = 0.0f;
  float high = 0.0f;
  bool stop = false;  // StopPadMotors rather than SetPadMotors
};

// Delivers every queued event to the objects that asked for its kind: in
// descending priority, then in the order they asked, until one answers that
// it consumed the event. Answers the number of events delivered. The frame
// loop calls this in its input stage.
int DeliverPending();

// The number of the event being delivered now, counted from 1 over the
// process; 0 between deliveries. One key goes to every screen that asked for
// keys, so a dialog answered by a key lets the screens after it know that
// this key is spent.
unsigned long long DeliveringEventSerial();

}  // namespace engine::input

class CDevices {
 public:
  using Event = engine::input::Event;
  using EventKind = engine::input::EventKind;
  using RumbleCall = engine::input::RumbleCall;

  // Injection; false (and nothing queued) for a code outside its range.
  bool InjectKey(int scanCode, bool pressed);
  // A key of a source other than the keyboard (source 1 and above): a scan
  // code or a pad-button code; the polled key state stays as it is.
  bool InjectKey(int code, bool pressed, int source);
  bool InjectMouseButton(int buttonOrCode, bool pressed);
  bool InjectMouseAxis(int axis, float delta);
  bool InjectJoyButton(int pad, int code, bool pressed);
  bool InjectJoyAxis(int pad, int axis, float value);
  bool InjectJoyPOV(int pad, int hat, int value);
  bool InjectJoyState(int pad, bool connected);

  // Polled state.
  bool IsKeyDown(int scanCode) const;
  bool IsMouseButtonDown(int buttonOrCode) const;
  bool IsJoyButtonDown(int pad, int code) const;
  bool IsAnyJoyButtonDown() const;
  bool IsPadConnected(int pad) const;
  int GetPendingCount() const;
  // The last value an axis of a pad reported; 0 for one never moved.
  float GetJoyAxis(int pad, int axis) const;
  // The cursor, moved by the mouse's first two axes and kept on the display.
  void GetCursorPos(float& x, float& y) const;
  void SetCursorPos(float x, float y);
  // The lock keys toggle on their presses, as the keyboard lights show.
  bool IsCapsLockOn() const;
  bool IsNumLockOn() const;

  // Requests by object id; asking again for a kind changes the priority.
  void RegisterRequest(int objectId, engine::input::RequestKind kind, int priority);
  void UnregisterRequest(int objectId, engine::input::RequestKind kind);

  // Pads the host assigns to the signed-in player (-1: none) and whether
  // input is blocked; a single-player machine assigns none and never blocks.
  int GetAssignedPad() const { return assignedPad_; }
  void SetAssignedPad(int pad) { assignedPad_ = pad; }
  // A flag, not a count: the fades unblock more often than they block.
  bool IsInputBlocked() const { return inputBlocked_; }
  void SetInputBlocked(bool blocked) { inputBlocked_ = blocked; }
  // Whether the game turns the pads into keys for the UI (see above).
  bool ArePadKeysConverted() const { return padKeysConverted_; }
  void SetPadKeysConverted(bool on) { padKeysConverted_ = on; }
  void SetInputScale(float x, float y, float z);
  std::array<float, 3> GetInputScale() const;

  // Rumble: the last speeds per pad, and every call in order.
  void SetPadMotors(int pad, float low, float high);
  void StopPadMotors(int pad);
  std::array<float, 2> GetPadMotors(int pad) const;
  std::vector<RumbleCall> GetRumbleLog() const;

  // Display gamma, clamped to [kGammaMin, kGammaMax]; one display device type.
  void SetGamma(float gamma);
  float GetGamma() const;
  int GetDisplayDeviceType() const { return 0; }

  void Reset();

 private:
  friend int engine::input::DeliverPending();

  struct Request {
    int objectId;
    engine::input::RequestKind kind;
    int priority;
    uint64_t order;
  };

  bool Queue(const Event& event);
  std::vector<Event> TakePending();
  // The objects asking for a kind, in delivery order.
  std::vector<int> TargetsOf(engine::input::RequestKind kind) const;
  void ForgetObject(int objectId);

  mutable std::mutex lock_;
  std::vector<Event> pending_;
  std::bitset<engine::input::kKeyCount> keys_;
  std::set<int> mouseButtons_;
  std::array<std::set<int>, engine::input::kPadCount> padButtons_;
  std::array<bool, engine::input::kPadCount> padConnected_{};
  std::vector<Request> requests_;
  uint64_t nextRequestOrder_ = 0;
  int assignedPad_ = -1;
  bool inputBlocked_ = false;
  bool padKeysConverted_ = false;
  bool capsLock_ = false;
  bool numLock_ = false;
  float cursor_[2] = {0.0f, 0.0f};
  std::array<std::array<float, engine::input::kPadAxisCount>, engine::input::kPadCount> padAxes_{};
  std::array<float, 3> inputScale_{1.0f, 1.0f, 1.0f};
  std::array<std::array<float, 2>, engine::input::kPadCount> motors_{};
  std::vector<RumbleCall> rumbleLog_;
  float gamma_ = (engine::input::kGammaMin + engine::input::kGammaMax) * 0.5f;
};

namespace engine {
CDevices& Devices();
}

#pragma GCC visibility pop
