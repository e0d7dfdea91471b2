#pragma once
// A race level on flat ground that holds what a test of the vehicles on
// curves places: a straight road of waypoints along +x from (20000, 0,
// 20000), 2000 apart, and whatever else the test adds, with the bundled
// hoof effects (the meshes come from the tests' own mesh folder).
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "platform/engine/level/level.h"
#include "tests/race/Quad/QuadHarness.h"

namespace vehicles_test {

inline constexpr float kRoadZ = 20000.0f;

class SplineLabFixture : public kelvo_test::QuadHarness {
 protected:
  static constexpr const char* kHeader = "!ref(s, s)\n!forward(v3)\n!parent(s)\n";

  // "Road0" .. "Road<count-1>", each naming the next; the actions of a
  // waypoint come from `actions` (index, reference lines).
  static std::string Road(int count, const std::map<int, std::string>& actions = {}) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += "object(\"Waypoint\", \"Road" + std::to_string(i) + "\") {\n  position([" +
              std::to_string(20000 + 2000 * i) + ", 0, " + std::to_string(static_cast<int>(kRoadZ)) + "])\n";
      if (i + 1 < count) text += "  ref(\"cNext\", \"Road" + std::to_string(i + 1) + "\")\n";
      if (auto it = actions.find(i); it != actions.end()) text += it->second;
      text += "}\n";
    }
    return text;
  }
  // A mover of the class 1000 before the first waypoint, facing along the road.
  static std::string Mover(const char* cls, const char* name, const char* first, const std::string& extra = "") {
    return std::string("object(\"") + cls + "\", \"" + name + "\") {\n  position([19000, 0, 20000])\n" +
           "  forward([1, 0, 0])\n" + (first ? std::string("  ref(\"cWaypoint\", \"") + first + "\")\n" : "") +
           extra + "}\n";
  }
  // A parameter action that sets a mover's target speed when it runs.
  static std::string SpeedAction(const std::string& name, const char* mover, float speed) {
    return "object(\"ParamObjectSpeed\", \"" + name + "Param\") {\n  ref(\"cObject\", \"" + mover +
           "\")\n  float(\"fSpeed\", " + std::to_string(speed) + ")\n  float(\"fAccel\", -1)\n}\n" +
           "object(\"act_ChangeParams\", \"" + name + "\") {\n  ref(\"aParams\", \"" + name + "Param\")\n}\n";
  }
  void Boot(const std::string& objects) {
    for (const char* fx : {"HorseDirt", "HorseSmoke", "HorseWater"}) CopyBundled(std::string("Data/Fx/") + fx + "_sequence.fx");
    ASSERT_NE(BootQuad(kHeader + objects), nullptr);
    // The movers take their first step, so the next one is one frame long.
    Frames(1);
  }
  void CopyBundled(const std::string& path) {
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
    std::stringstream text;
    text << in.rdbuf();
    WriteDataFile(path, text.str());
  }
  template <typename T = ObjectMovedAlongSpline>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Sets the target speed at once: the test's stand-in for a script that
  // starts the mover at full speed.
  static void Launch(ObjectMovedAlongSpline* mover, float speed) {
    mover->SetAcceleration(1.0e9f);
    mover->SetTargetSpeed(speed);
  }
};

}  // namespace vehicles_test
