#pragma once
// A telemetry collector for tests: it keeps what was submitted, in the
// client's byte form, and can refuse event types.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/VardexSpy.h"

namespace spy_test {

class RecordingCollector final : public VardexSpy::IDataCollector {
 public:
  struct Sent {
    std::vector<uint8_t> bytes;
    int flushesBefore;
  };

  void SetHost(const char* value) override { host = value ? value : ""; }
  void SetPort(int value) override { port = value; }
  bool IsEnabled(int eventType) override { return refused.count(eventType) == 0; }
  void Submit(const VardexSpy::IEvent& event) override {
    VardexSpy::CByteWriter writer;
    event.Write(writer);
    sent.push_back({writer.Take(), flushes});
    objects.push_back(&event);
  }
  void Flush() override { ++flushes; }
  struct Session {
    int32_t counter = 0;
    float hostTime = 0.0f;
    float levelTime = 0.0f;
    std::string build;
    std::string mapName;
  };
  void SetSession(int32_t counter, float hostTime, float levelTime, const char* build, const char* mapName) override {
    sessions.push_back({counter, hostTime, levelTime, build ? build : "", mapName ? mapName : ""});
  }

  // The event types in the order they were submitted.
  std::vector<int32_t> Types() const {
    std::vector<int32_t> types;
    for (const Sent& entry : sent) types.push_back(TypeOf(entry.bytes));
    return types;
  }
  // The latest submitted event of its type read back into `event`.
  template <typename Event>
  bool Last(Event& event) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (TypeOf(it->bytes) != event.type) continue;
      VardexSpy::CByteReader reader(it->bytes.data(), it->bytes.size());
      return event.Read(reader) && reader.Remaining() == 0;
    }
    return false;
  }

  std::string host;
  int port = 0;
  std::set<int> refused;
  std::vector<Sent> sent;
  // The event objects handed over, in order.
  std::vector<const VardexSpy::IEvent*> objects;
  std::vector<Session> sessions;
  int flushes = 0;

 private:
  static int32_t TypeOf(const std::vector<uint8_t>& bytes) {
    int32_t type = -1;
    VardexSpy::CByteReader reader(bytes.data(), bytes.size());
    return reader.ReadInt(type) ? type : -1;
  }
};

}  // namespace spy_test
