#pragma once
// What the telemetry client library offers the game. The game loads the
// library at run time (never links it), takes the collector from its entry
// "GetDataCollector" and hands it events, which write themselves into the
// collector's stream (vardex_spy_stream.h).
//
// This client is a stand-in: it keeps every submitted event in memory and
// sends nothing anywhere - no socket is opened and no file is written. The
// host and port it is given are only remembered. Tools and tests read the
// store back through the "VardexSpyClient_" entries below.

#include <cstdint>

#include "platform/telemetry/vardex_spy_stream.h"

namespace VardexSpy {

// An event as the collector sees it: it writes itself, base fields first.
class IEvent {
 public:
  virtual void Write(IStreamWriter& stream) const = 0;
  virtual bool Read(IStreamReader& stream) = 0;

 protected:
  ~IEvent() = default;
};

class IDataCollector {
 public:
  virtual void SetHost(const char* host) = 0;
  virtual void SetPort(int port) = 0;
  // Whether events of the type are wanted at all.
  virtual bool IsEnabled(int eventType) = 0;
  virtual void Submit(const IEvent& event) = 0;
  virtual void Flush() = 0;
  // The session later events belong to: the profile's session counter, the
  // host and level clocks in seconds, the game's build text and the map in
  // play. It replaces the previous one and, like the events, stays in the
  // process. Nothing in it names the player.
  virtual void SetSession(int32_t sessionCounter, float hostTime, float levelTime, const char* build,
                          const char* mapName) = 0;

 protected:
  ~IDataCollector() = default;
};

// Name of the entry the game looks up and its type.
inline constexpr const char* kCollectorEntryName = "GetDataCollector";
using GetDataCollectorFn = IDataCollector* (*)();
// The library's file name in the program's folder.
inline constexpr const char* kClientLibraryFileName = "VardexSpyClient_rd.so";
// The client keeps at most this many events; the oldest go first.
inline constexpr int kMaxStoredEvents = 4096;
// Longest host name it remembers, in bytes.
inline constexpr int kMaxHostBytes = 255;
// Longest build text and map name of a session it remembers, in bytes.
inline constexpr int kMaxSessionTextBytes = 255;

}  // namespace VardexSpy

// Entries of the library (C names, looked up with dlsym).
extern "C" {
VardexSpy::IDataCollector* GetDataCollector();
// Events kept, oldest first.
int VardexSpyClient_GetEventCount();
// Copies the bytes of event `index` (its type is the first int); answers the
// byte count, or -1 for an index outside the store or a buffer too small.
int VardexSpyClient_GetEvent(int index, void* buffer, int capacity);
// Events submitted since the last flush, flushes so far, events dropped
// because the store was full.
int VardexSpyClient_GetPendingCount();
int VardexSpyClient_GetFlushCount();
int VardexSpyClient_GetDroppedCount();
// Every type is enabled until switched off here.
void VardexSpyClient_SetCategoryEnabled(int eventType, int enabled);
// The remembered host (copied with a terminator; answers its length, -1 when
// it does not fit) and port (0 until set).
int VardexSpyClient_GetHost(char* buffer, int capacity);
int VardexSpyClient_GetPort();
// Sessions handed over so far, and the last one: answers 1 with the values
// copied (texts with a terminator), 0 before the first, -1 when a text
// buffer is too small or missing.
int VardexSpyClient_GetSessionCount();
int VardexSpyClient_GetSession(int32_t* counter, float* hostTime, float* levelTime, char* build, int buildCapacity,
                               char* mapName, int mapCapacity);
// Forgets events, counts, host, port, category switches and the session.
void VardexSpyClient_Reset();
}
