#pragma once
// The Oval with a script that fails the mission two seconds in: the level
// the mission-end screens are reached through.

#include <fstream>
#include <sstream>
#include <string>

namespace failing_mission_level {

inline constexpr const char* kMissionFails =
    "\nobject(\"act_MissionEnd\", \"FailTheMission\") {\n"
    "  text(\"sComment\", \"&MissionEnd_PlayerDeadComment&\")\n"
    "  float(\"fFadeoutTime\", 0.5)\n"
    "}\n"
    "object(\"Trigger\", \"EndTheMission\") {\n"
    "  ref(\"aActions\", \"FailTheMission\")\n"
    "  float(\"fCheckInterval\", 2.0)\n"
    "  int(\"nTimes\", 1)\n"
    "}\n";

inline std::string BundledText(const char* path) {
  std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bundled Oval level file with the failing script after it.
inline std::string FailingOval() { return BundledText("Data/Maps/Oval/Oval.exp") + kMissionFails; }

}  // namespace failing_mission_level
