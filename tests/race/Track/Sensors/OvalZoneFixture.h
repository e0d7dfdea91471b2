#pragma once
// The game's own race on the bundled Oval, its level file carrying extra
// objects a test places (sensors, zones, markers), with real quads.

#include <fstream>
#include <sstream>
#include <string>

#include "tests/race/AI/OvalRaceFixture.h"

namespace track_test {

// The player's quad waits on its start spot for the whole race.
inline const vec3 kPlayerSpot(9400.0f, 0.0f, 3300.0f);

class OvalZoneFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // The bundled Oval with `objects` appended to its level file.
  GameModeKelvo* BootOvalWith(const std::string& objects) { return BootOvalText(OvalText() + objects); }
  // A level file of the test's own as the Oval.
  GameModeKelvo* BootOvalText(const std::string& text) {
    ownDataFiles = {{"Data/Maps/Oval/Oval.exp", text}};
    return BootGameOval(1);
  }
  // The bundled Oval's file, with the vector field keyword declared for
  // what a test appends.
  static std::string OvalText() {
    std::ifstream file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Maps/Oval/Oval.exp", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str() + "\n!vec3(s, v3)\n";
  }
  template <typename T>
  static T* Named(const char* name) {
    return Module() ? dynamic_cast<T*>(Module()->GetObjectByName(name)) : nullptr;
  }
  static std::string At(const vec3& p) {
    std::ostringstream out;
    out << "[" << p.x << ", " << p.y << ", " << p.z << "]";
    return out.str();
  }
};

}  // namespace track_test
