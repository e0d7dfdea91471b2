// The stand-in telemetry client: an in-process collector. Events are kept as
// the bytes they wrote, in a bounded store, so a developer can read back what
// a run would have reported; nothing leaves the process.

#include "platform/telemetry/vardex_spy_client.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One mutex guards all the fields and every public method takes it, so one thread can submit while
// another reads back. The mutex is not recursive: the private helpers must not lock it, and public
// methods must not call each other.
class CMemoryCollector final : public VardexSpy::IDataCollector {
 public:
  void SetHost(const char* host) override {
    std::lock_guard lock(mutex_);
    host_.assign(host ? host : "");
    if (host_.size() > static_cast<size_t>(VardexSpy::kMaxHostBytes)) host_.resize(VardexSpy::kMaxHostBytes);
  }
  void SetPort(int port) override {
    std::lock_guard lock(mutex_);
    port_ = port;
  }
  // Types outside 0 to 63 have no slot and are reported as not wanted. Submit does not consult the
  // switches, so asking first is up to the caller.
  bool IsEnabled(int eventType) override {
    std::lock_guard lock(mutex_);
    return eventType >= 0 && eventType < kTypeSlots && !disabled_.test(static_cast<size_t>(eventType));
  }
  void Submit(const VardexSpy::IEvent& event) override {
    VardexSpy::CByteWriter writer;
    // The event writes itself before the lock is taken, so a slow Write does not hold up other
    // threads and one that calls back into the collector does not deadlock.
    event.Write(writer);
    std::lock_guard lock(mutex_);
    // Once 4096 events are stored, the next submit removes the oldest: after 4097 submits 4096 are
    // kept and 1 is counted as dropped.
    if (static_cast<int>(events_.size()) >= VardexSpy::kMaxStoredEvents) {
      events_.pop_front();
      ++dropped_;
    }
    events_.push_back(writer.Take());
    // Counts submits, not stored events, so without a flush it can exceed the size of the store.
    ++pending_;
  }
  // Resets only the pending count; the stored events stay readable.
  void Flush() override {
    std::lock_guard lock(mutex_);
    pending_ = 0;
    ++flushes_;
  }
  void SetSession(int32_t sessionCounter, float hostTime, float levelTime, const char* build,
                  const char* mapName) override {
    std::lock_guard lock(mutex_);
    session_.counter = sessionCounter;
    session_.hostTime = hostTime;
    session_.levelTime = levelTime;
    session_.build = BoundedText(build);
    session_.mapName = BoundedText(mapName);
    ++sessions_;
  }

  int EventCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(events_.size());
  }
  // Index 0 is the oldest event kept, so once the store is full each submit moves the remaining
  // events down by one index. Nothing is copied unless the whole event fits.
  int CopyEvent(int index, void* buffer, int capacity) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(events_.size()) || capacity < 0) return -1;
    const std::vector<uint8_t>& bytes = events_[static_cast<size_t>(index)];
    if (!buffer || bytes.size() > static_cast<size_t>(capacity)) return -1;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
  }
  int Pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }
  int Flushes() {
    std::lock_guard lock(mutex_);
    return flushes_;
  }
  int Dropped() {
    std::lock_guard lock(mutex_);
    return dropped_;
  }
  void SetCategoryEnabled(int eventType, bool enabled) {
    std::lock_guard lock(mutex_);
    if (eventType < 0 || eventType >= kTypeSlots) return;
    // A set bit means switched off, hence the negation; the zeroed initial set therefore has every
    // slot enabled.
    disabled_.set(static_cast<size_t>(eventType), !enabled);
  }
  int CopyHost(char* buffer, int capacity) {
    std::lock_guard lock(mutex_);
    // The terminator needs a byte as well, so a 9-byte host needs a capacity of at least 10.
    if (!buffer || capacity <= static_cast<int>(host_.size())) return -1;
    std::memcpy(buffer, host_.c_str(), host_.size() + 1);
    return static_cast<int>(host_.size());
  }
  int Port() {
    std::lock_guard lock(mutex_);
    return port_;
  }
  int SessionCount() {
    std::lock_guard lock(mutex_);
    return sessions_;
  }
  // The numbers are written only after both texts have fitted, and their pointers may be null. On
  // -1 the build buffer may already be filled, when only the map name did not fit.
  int CopySession(int32_t* counter, float* hostTime, float* levelTime, char* build, int buildCapacity,
                  char* mapName, int mapCapacity) {
    std::lock_guard lock(mutex_);
    if (sessions_ == 0) return 0;
    if (!CopyText(session_.build, build, buildCapacity) || !CopyText(session_.mapName, mapName, mapCapacity)) {
      return -1;
    }
    if (counter) *counter = session_.counter;
    if (hostTime) *hostTime = session_.hostTime;
    if (levelTime) *levelTime = session_.levelTime;
    return 1;
  }
  // The collector object itself lives on, so pointers handed out by GetDataCollector stay valid.
  void Reset() {
    std::lock_guard lock(mutex_);
    events_.clear();
    pending_ = flushes_ = dropped_ = 0;
    host_.clear();
    port_ = 0;
    disabled_.reset();
    session_ = Session{};
    sessions_ = 0;
  }

 private:
  static constexpr int kTypeSlots = 64;
  struct Session {
    int32_t counter = 0;
    float hostTime = 0.0f;
    float levelTime = 0.0f;
    std::string build;
    std::string mapName;
  };

  // Copies the text, so the caller's pointer need only last for the call; null becomes an empty
  // string.
  static std::string BoundedText(const char* text) {
    std::string bounded(text ? text : "");
    if (bounded.size() > static_cast<size_t>(VardexSpy::kMaxSessionTextBytes)) {
      bounded.resize(VardexSpy::kMaxSessionTextBytes);
    }
    return bounded;
  }
  static bool CopyText(const std::string& text, char* buffer, int capacity) {
    if (!buffer || capacity <= static_cast<int>(text.size())) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
  }

  std::mutex mutex_;
  std::deque<std::vector<uint8_t>> events_;
  int pending_ = 0;
  int flushes_ = 0;
  int dropped_ = 0;
  std::string host_;
  int port_ = 0;
  std::bitset<kTypeSlots> disabled_;
  Session session_;
  int sessions_ = 0;
};

// Built on first use and shared by the entries below; the language makes that first construction
// thread-safe.
CMemoryCollector& Collector() {
  static CMemoryCollector collector;
  return collector;
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {
// The caller borrows the static collector and must not delete it; the interface's protected
// destructor makes such a delete a compile error.
VardexSpy::IDataCollector* GetDataCollector() { return &Collector(); }
int VardexSpyClient_GetEventCount() { return Collector().EventCount(); }
int VardexSpyClient_GetEvent(int index, void* buffer, int capacity) {
  return Collector().CopyEvent(index, buffer, capacity);
}
int VardexSpyClient_GetPendingCount() { return Collector().Pending(); }
int VardexSpyClient_GetFlushCount() { return Collector().Flushes(); }
int VardexSpyClient_GetDroppedCount() { return Collector().Dropped(); }
// Any nonzero value switches the type on; a type without a slot is ignored.
void VardexSpyClient_SetCategoryEnabled(int eventType, int enabled) {
  Collector().SetCategoryEnabled(eventType, enabled != 0);
}
int VardexSpyClient_GetHost(char* buffer, int capacity) {
  return Collector().CopyHost(buffer, capacity);
}
int VardexSpyClient_GetPort() { return Collector().Port(); }
int VardexSpyClient_GetSessionCount() { return Collector().SessionCount(); }
int VardexSpyClient_GetSession(int32_t* counter, float* hostTime, float* levelTime, char* build, int buildCapacity,
                               char* mapName, int mapCapacity) {
  return Collector().CopySession(counter, hostTime, levelTime, build, buildCapacity, mapName, mapCapacity);
}
void VardexSpyClient_Reset() { Collector().Reset(); }
}
#pragma GCC visibility pop
