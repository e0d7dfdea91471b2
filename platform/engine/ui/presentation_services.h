#pragma once
// The engine's presentation services the start-up screens talk to: the
// non-interactive sequences (stretches the player only watches), the service
// object's notices and its display values, which pads count as controllers
// and which user is active. Headless, each request changes this record and
// adds a line to the host-call log.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

struct PresentationState {
  static constexpr int kPadCount = 4;
  static constexpr int kDisplayValueCount = 4;
  int nonInteractiveDepth = 0;
  std::vector<std::string> notices;
  std::array<int, kDisplayValueCount> displayValues{};
  std::array<bool, kPadCount> padControllers{true, true, true, true};
  int activeUser = -1;
  // The last server description a search found, as the game handed it over.
  std::vector<uint8_t> foundServer;
  std::array<int, 2> foundServerArgs{};
  // Presence contexts by id, as last set.
  std::map<int, int> presenceContexts;
};

namespace engine {

void NonInteractiveSequenceBegin();
// Never below zero.
void NonInteractiveSequenceEnd();
// A notice to the service object; its meaning is the service's own.
void NotifyPresentationService(const char* notice);
// Display values by entry; an entry outside the table reads 0 and is not written.
int GetPresentationDisplayValue(int entry);
void SetPresentationDisplayValue(int entry, int value);
void SetPadController(int pad, bool controller);
void SetActiveUser(int user);
// A copy: the display thread may change the record meanwhile.
PresentationState GetPresentationState();
// The service object takes a copy of a found server's description.
void HandFoundServer(const uint8_t* record, size_t size, int first, int second);
// The platform's rich presence: one value per context id.
void SetPresenceContext(int context, int value);
void ResetPresentationServices();

}  // namespace engine

#pragma GCC visibility pop
