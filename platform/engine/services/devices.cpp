/*
 * Keeps the polled state of keyboard, mouse and pads beside a queue of events, both guarded by one
 * mutex. Each accepted Inject call changes state and queue under a single lock, so the queue order
 * matches the order of the state changes. DeliverPending takes the whole queue in one swap, then
 * offers each event first to the UI and then to the registered objects. No lock is held while
 * handlers run, so they may inject, poll or register freely.
 */
#include "platform/engine/services/devices.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/ui/ui_input.h"

namespace {
constexpr int kCapsLockKey = 58;
constexpr int kNumLockKey = 69;
}  // namespace

namespace engine {

CDevices& Devices() {
  static CDevices devices;
  return devices;
}

}  // namespace engine

namespace engine::input {
namespace {

bool IsPad(int pad) { return pad >= 0 && pad < kPadCount; }

}  // namespace

int MouseButtonNumber(int buttonOrCode) {
  // Codes from 61440 up are brought down to numbers, so 61441 and 1 both give 1, while 241 stays
  // as it is. 61696 becomes 256 and is refused, as are negative numbers.
  if (buttonOrCode >= kMouseButtonCodeBase) buttonOrCode -= kMouseButtonCodeBase;
  return buttonOrCode >= 0 && buttonOrCode < kMouseButtonLimit ? buttonOrCode : -1;
}

namespace {

RequestKind RequestOf(EventKind kind) {
  switch (kind) {
    case EventKind::kKey:
      return RequestKind::kKey;
    case EventKind::kMouseButton:
      return RequestKind::kMouseButton;
    case EventKind::kMouseAxis:
      return RequestKind::kMouseAxis;
    case EventKind::kJoyAxis:
      return RequestKind::kJoyAxis;
    case EventKind::kJoyButton:
    case EventKind::kJoyPOV:
    case EventKind::kJoyState:
      break;
  }
  return RequestKind::kJoyButton;
}

// The handler's answer goes back to DeliverPending, where true ends the walk through the targets.
// Mouse events store the plain number, so the base is added here (1 is heard as 61441); pad button
// events already store the full code.
bool Dispatch(IGSObject& target, const Event& event) {
  switch (event.kind) {
    case EventKind::kKey:
      return target.OnInputKey(event.code, event.on, event.source);
    case EventKind::kMouseButton:
      return target.OnInputMouseButton(kMouseButtonCodeBase + event.code, event.on);
    case EventKind::kMouseAxis:
      return target.OnInputMouseAxis(event.code, event.value);
    case EventKind::kJoyButton:
      return target.OnInputJoyButton(event.pad, event.code, event.on);
    case EventKind::kJoyAxis:
      return target.OnInputJoyAxis(event.pad, event.code, event.value);
    case EventKind::kJoyPOV:
      return target.OnInputJoyPOV(event.pad, event.code, event.hatValue);
    case EventKind::kJoyState:
      return target.OnInputJoyState(event.pad, event.on);
  }
  return false;
}

// Neither variable has a lock: DeliverPending writes them and DeliveringEventSerial reads them, so
// both belong to the delivering thread.
unsigned long long g_EventSerial = 0;
bool g_Delivering = false;

}  // namespace

unsigned long long DeliveringEventSerial() { return g_Delivering ? g_EventSerial : 0; }

// The result is the size of the batch, counting events the UI took and events that no object
// heard.
int DeliverPending() {
  CDevices& devices = Devices();
  const std::vector<Event> events = devices.TakePending();
  engine::capture::NoteDeliveredEvents(events);
  for (const Event& event : events) {
    ++g_EventSerial;
    g_Delivering = true;
    // The destructor clears the flag however the iteration ends: by continue, by break or by an
    // exception from a handler.
    struct DeliveryEnd {
      ~DeliveryEnd() { g_Delivering = false; }
    } deliveryEnd;
    // An event the UI consumes reaches no object, though the capture above has already noted it.
    if (engine::ui::RouteInput(event)) continue;
    // Taken afresh for each event: a handler may ask for input or stop asking.
    for (int id : devices.TargetsOf(RequestOf(event.kind))) {
      // Requests hold ids, not pointers, so an object destroyed by an earlier handler shows up
      // here as null and loses its requests of every kind.
      IGSObject* target = ObjectManager().FindObjectByID(id);
      if (!target) {
        devices.ForgetObject(id);
        continue;
      }
      if (Dispatch(*target, event)) break;
    }
  }
  return static_cast<int>(events.size());
}

}  // namespace engine::input

// Takes no lock itself; the caller must already hold lock_. It answers true so that the Inject
// methods can end with it.
bool CDevices::Queue(const Event& event) {
  pending_.push_back(event);
  return true;
}

bool CDevices::InjectKey(int scanCode, bool pressed) {
  if (scanCode <= 0 || scanCode >= engine::input::kKeyCount) return false;
  std::lock_guard<std::mutex> guard(lock_);
  // A lock key toggles only when it goes from up to down, so this test must come before keys_ is
  // updated. Press, press, release of key 58 flips capsLock_ once, yet queues three events.
  if (pressed && !keys_.test(static_cast<size_t>(scanCode))) {
    if (scanCode == kCapsLockKey) capsLock_ = !capsLock_;
    if (scanCode == kNumLockKey) numLock_ = !numLock_;
  }
  keys_.set(static_cast<size_t>(scanCode), pressed);
  return Queue(Event{EventKind::kKey, -1, scanCode, 0.0f, 0, pressed});
}

bool CDevices::InjectKey(int code, bool pressed, int source) {
  // This call must come before the lock is taken: the two-argument form locks lock_ itself, and a
  // std::mutex cannot be locked twice by one thread.
  if (source <= 0) return InjectKey(code, pressed);
  const bool scanCode = code > 0 && code < engine::input::kKeyCount;
  // Pad codes run from 3840 to 3903, so they never overlap the scan codes 1 to 255; a code between
  // the ranges, such as 300, is refused.
  const bool padCode = code >= engine::input::kPadButtonBase &&
                       code < engine::input::kPadButtonBase + engine::input::kPadButtonCount;
  if (!scanCode && !padCode) return false;
  std::lock_guard<std::mutex> guard(lock_);
  Event event{EventKind::kKey, -1, code, 0.0f, 0, pressed};
  event.source = source;
  return Queue(event);
}

bool CDevices::InjectMouseButton(int buttonOrCode, bool pressed) {
  // The set and the event hold the number, so a press given as 61440 is ended by a release given
  // as 0.
  const int button = engine::input::MouseButtonNumber(buttonOrCode);
  if (button < 0) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (pressed) {
    mouseButtons_.insert(button);
  } else {
    mouseButtons_.erase(button);
  }
  return Queue(Event{EventKind::kMouseButton, -2, button, 0.0f, 0, pressed});
}

bool CDevices::InjectMouseAxis(int axis, float delta) {
  // A NaN must stop here, because it would pass through the clamp and stay in cursor_ through
  // every later movement.
  if (axis < 0 || axis >= engine::input::kMouseAxisCount || !std::isfinite(delta)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (axis < 2) {
    const int size = axis == 0 ? engine::GameRequests().screenWidth : engine::GameRequests().screenHeight;
    // The cursor stops at the edge but the event keeps the full movement: at 1270 on a display
    // 1280 wide, a delta of 50 puts the cursor at 1279 and queues 50. The inner max keeps the
    // upper bound at 0 or more for a display of size 0, since std::clamp needs its bounds in
    // order.
    cursor_[axis] = std::clamp(cursor_[axis] + delta, 0.0f, static_cast<float>(std::max(size - 1, 0)));
  }
  return Queue(Event{EventKind::kMouseAxis, -2, axis, delta, 0, false});
}

bool CDevices::InjectJoyButton(int pad, int code, bool pressed) {
  // The button number serves only for the range check; the set and the event keep the full code,
  // which is what IsJoyButtonDown looks up.
  const int button = code - engine::input::kPadButtonBase;
  if (!engine::input::IsPad(pad) || button < 0 || button >= engine::input::kPadButtonCount) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (pressed) {
    padButtons_[static_cast<size_t>(pad)].insert(code);
  } else {
    padButtons_[static_cast<size_t>(pad)].erase(code);
  }
  return Queue(Event{EventKind::kJoyButton, pad, code, 0.0f, 0, pressed});
}

bool CDevices::InjectJoyAxis(int pad, int axis, float value) {
  if (!engine::input::IsPad(pad) || axis < 0 || axis >= engine::input::kPadAxisCount || !std::isfinite(value)) {
    return false;
  }
  std::lock_guard<std::mutex> guard(lock_);
  // State and event get the same clamped value, so a report of 1.7 is both polled and heard as 1.
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  padAxes_[static_cast<size_t>(pad)][static_cast<size_t>(axis)] = clamped;
  return Queue(Event{EventKind::kJoyAxis, pad, axis, clamped, 0, false});
}

// Hats have no polled state; the value travels only in the event and is passed on unchecked.
bool CDevices::InjectJoyPOV(int pad, int hat, int value) {
  if (!engine::input::IsPad(pad) || hat < 0 || hat >= engine::input::kPadHatCount) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return Queue(Event{EventKind::kJoyPOV, pad, hat, 0.0f, value, false});
}

// Losing a pad queues this one event and no releases for the buttons it clears.
bool CDevices::InjectJoyState(int pad, bool connected) {
  if (!engine::input::IsPad(pad)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  padConnected_[static_cast<size_t>(pad)] = connected;
  // A pad that goes holds no buttons down.
  if (!connected) padButtons_[static_cast<size_t>(pad)].clear();
  return Queue(Event{EventKind::kJoyState, pad, 0, 0.0f, 0, connected});
}

float CDevices::GetJoyAxis(int pad, int axis) const {
  if (!engine::input::IsPad(pad) || axis < 0 || axis >= engine::input::kPadAxisCount) return 0.0f;
  std::lock_guard<std::mutex> guard(lock_);
  return padAxes_[static_cast<size_t>(pad)][static_cast<size_t>(axis)];
}

void CDevices::GetCursorPos(float& x, float& y) const {
  std::lock_guard<std::mutex> guard(lock_);
  x = cursor_[0];
  y = cursor_[1];
}

// Moves the cursor without queuing an event. If either coordinate is not finite, both stay as they
// were.
void CDevices::SetCursorPos(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  std::lock_guard<std::mutex> guard(lock_);
  const auto& display = engine::GameRequests();
  cursor_[0] = std::clamp(x, 0.0f, static_cast<float>(std::max(display.screenWidth - 1, 0)));
  cursor_[1] = std::clamp(y, 0.0f, static_cast<float>(std::max(display.screenHeight - 1, 0)));
}

bool CDevices::IsCapsLockOn() const {
  std::lock_guard<std::mutex> guard(lock_);
  return capsLock_;
}

bool CDevices::IsNumLockOn() const {
  std::lock_guard<std::mutex> guard(lock_);
  return numLock_;
}

bool CDevices::IsKeyDown(int scanCode) const {
  // The range check also keeps bitset::test from throwing on an index past its end.
  if (scanCode <= 0 || scanCode >= engine::input::kKeyCount) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return keys_.test(static_cast<size_t>(scanCode));
}

bool CDevices::IsMouseButtonDown(int buttonOrCode) const {
  // An unusable button becomes -1, which InjectMouseButton never stores, so the lookup answers
  // false.
  const int button = engine::input::MouseButtonNumber(buttonOrCode);
  std::lock_guard<std::mutex> guard(lock_);
  return mouseButtons_.count(button) > 0;
}

bool CDevices::IsJoyButtonDown(int pad, int code) const {
  if (!engine::input::IsPad(pad)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return padButtons_[static_cast<size_t>(pad)].count(code) > 0;
}

bool CDevices::IsAnyJoyButtonDown() const {
  std::lock_guard<std::mutex> guard(lock_);
  return std::any_of(padButtons_.begin(), padButtons_.end(), [](const std::set<int>& held) { return !held.empty(); });
}

bool CDevices::IsPadConnected(int pad) const {
  if (!engine::input::IsPad(pad)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return padConnected_[static_cast<size_t>(pad)];
}

int CDevices::GetPendingCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(pending_.size());
}

std::vector<CDevices::Event> CDevices::TakePending() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<Event> taken;
  // The swap leaves pending_ empty, so events injected from now on form the next batch.
  taken.swap(pending_);
  return taken;
}

void CDevices::RegisterRequest(int objectId, engine::input::RequestKind kind, int priority) {
  std::lock_guard<std::mutex> guard(lock_);
  for (Request& request : requests_) {
    if (request.objectId == objectId && request.kind == kind) {
      // The request keeps its old order, so asking again does not move an object behind others of
      // equal priority. Unregistering and registering again does, because that draws a new order
      // number.
      request.priority = priority;
      return;
    }
  }
  requests_.push_back(Request{objectId, kind, priority, nextRequestOrder_++});
}

void CDevices::UnregisterRequest(int objectId, engine::input::RequestKind kind) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(requests_, [&](const Request& r) { return r.objectId == objectId && r.kind == kind; });
}

void CDevices::ForgetObject(int objectId) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(requests_, [&](const Request& r) { return r.objectId == objectId; });
}

// Matching requests are copied under the lock and sorted outside it. Priorities 5, 9, 5 registered
// in that order come out as second, first, third; order numbers are unique, so the result does not
// depend on std::sort being stable.
std::vector<int> CDevices::TargetsOf(engine::input::RequestKind kind) const {
  std::vector<Request> matching;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Request& request : requests_) {
      if (request.kind == kind) matching.push_back(request);
    }
  }
  std::sort(matching.begin(), matching.end(), [](const Request& a, const Request& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
  });
  std::vector<int> ids;
  ids.reserve(matching.size());
  for (const Request& request : matching) ids.push_back(request.objectId);
  return ids;
}

void CDevices::SetInputScale(float x, float y, float z) {
  std::lock_guard<std::mutex> guard(lock_);
  inputScale_ = {x, y, z};
}

std::array<float, 3> CDevices::GetInputScale() const {
  std::lock_guard<std::mutex> guard(lock_);
  return inputScale_;
}

void CDevices::SetPadMotors(int pad, float low, float high) {
  if (!engine::input::IsPad(pad)) return;
  // Motor speeds are fractions of full speed; anything else is not a speed.
  const auto speed = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  std::lock_guard<std::mutex> guard(lock_);
  motors_[static_cast<size_t>(pad)] = {speed(low), speed(high)};
  // The log holds the clamped speeds and grows until Reset clears it.
  rumbleLog_.push_back(RumbleCall{pad, speed(low), speed(high), false});
}

void CDevices::StopPadMotors(int pad) {
  if (!engine::input::IsPad(pad)) return;
  std::lock_guard<std::mutex> guard(lock_);
  motors_[static_cast<size_t>(pad)] = {0.0f, 0.0f};
  // The stop flag tells this entry from a SetPadMotors call with both speeds 0.
  rumbleLog_.push_back(RumbleCall{pad, 0.0f, 0.0f, true});
}

std::array<float, 2> CDevices::GetPadMotors(int pad) const {
  if (!engine::input::IsPad(pad)) return {0.0f, 0.0f};
  std::lock_guard<std::mutex> guard(lock_);
  return motors_[static_cast<size_t>(pad)];
}

std::vector<CDevices::RumbleCall> CDevices::GetRumbleLog() const {
  std::lock_guard<std::mutex> guard(lock_);
  return rumbleLog_;
}

void CDevices::SetGamma(float gamma) {
  if (!std::isfinite(gamma)) return;
  std::lock_guard<std::mutex> guard(lock_);
  gamma_ = std::clamp(gamma, engine::input::kGammaMin, engine::input::kGammaMax);
}

float CDevices::GetGamma() const {
  std::lock_guard<std::mutex> guard(lock_);
  return gamma_;
}

// Puts the members back to their initial values in one locked step. Queued events are dropped
// undelivered and objects must register again, while the event serial, which lives outside the
// class, counts on.
void CDevices::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  keys_.reset();
  mouseButtons_.clear();
  for (auto& held : padButtons_) held.clear();
  padConnected_.fill(false);
  requests_.clear();
  // Numbering can restart only because requests_ was just emptied; otherwise two requests could
  // share an order.
  nextRequestOrder_ = 0;
  assignedPad_ = -1;
  inputBlocked_ = false;
  padKeysConverted_ = false;
  capsLock_ = false;
  numLock_ = false;
  cursor_[0] = cursor_[1] = 0.0f;
  for (auto& axes : padAxes_) axes.fill(0.0f);
  inputScale_ = {1.0f, 1.0f, 1.0f};
  for (auto& motors : motors_) motors = {0.0f, 0.0f};
  rumbleLog_.clear();
  // The midpoint of 0.5 and 1.5 is 1.
  gamma_ = (engine::input::kGammaMin + engine::input::kGammaMax) * 0.5f;
}
