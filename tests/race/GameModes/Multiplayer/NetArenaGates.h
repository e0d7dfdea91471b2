#pragma once
// Seven arena gates F, A, B, C, D, E, L in a chain across the quarry: the
// server's level file gets them, and a client's level makes the same ones
// before the race mode arrives.

#include <string>
#include <vector>

#include "platform/engine/level/level.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace kelvo_test {

inline constexpr const char* kArenaGateNames[] = {"F", "A", "B", "C", "D", "E", "L"};
inline constexpr size_t kArenaGateCount = 7;

inline std::string ArenaGateLevelObjects() {
  std::string level = "!bool(s, i)\n!ref(s, s)\n";
  for (size_t i = 0; i < kArenaGateCount; ++i) {
    level += std::string("object(\"sensor_ArenaGate\", \"") + kArenaGateNames[i] + "\") {\n  position([" +
             std::to_string(i * 3000) + ", 0, 5000])\n";
    if (i == 0) level += "  bool(\"m_FirstGate\", 1)\n";
    if (i + 1 < kArenaGateCount) level += std::string("  ref(\"m_NextGate\", \"") + kArenaGateNames[i + 1] + "\")\n";
    level += "}\n";
  }
  return level;
}

inline void MakeClientArenaGates(ILevel* level) {
  std::vector<sensor_ArenaGate*> gates;
  for (size_t i = 0; i < kArenaGateCount; ++i) {
    auto* gate = dynamic_cast<sensor_ArenaGate*>(
        level->CreateObject(&sensor_ArenaGate::s_RTTI, true, kArenaGateNames[i]));
    gate->SetWorldPosition(vec3(static_cast<float>(i * 3000), 0.0f, 5000.0f));
    gates.push_back(gate);
  }
  gates.front()->m_FirstGate = true;
  for (size_t i = 0; i + 1 < gates.size(); ++i) gates[i]->m_NextGate = gates[i + 1];
}

}  // namespace kelvo_test
