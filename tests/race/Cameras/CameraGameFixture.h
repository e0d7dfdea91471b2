#pragma once
// The race game booted through the engine with a level of the framework's
// level module, served the race's camera manager as the module's factory
// would, and a quad, a race mode and a replay the test drives.

#include <array>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "tests/race/Cameras/CameraTestClasses.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace camera_test {

inline bool IsFinite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraGameFixture : public kelvo_test::LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    ResetChaseLag();
    ResetWaterSplatState();
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
    names.names["GameModeKelvo"] = &TestCameraRaceMode::s_RTTI;
    names.names["Replay"] = &TestCameraReplay::s_RTTI;
  }

  // Boots a level with a quad (and, unless told otherwise, a race mode and a
  // replay); the race camera becomes the level's view camera.
  BrimelModule* BootRace(bool withMode = true) {
    std::string objects =
        "object(\"TestCameraQuad\", \"Quad\") {\n  position([0, 0, 0])\n}\n";
    if (withMode) objects += "object(\"TestCameraRaceMode\", \"Mode\")\nobject(\"TestCameraReplay\", \"Replay\")\n";
    WriteLevel("Oval", "", objects);
    BrimelModule* module = BootWithLevel("Oval");
    if (!module) return nullptr;
    manager = dynamic_cast<CamerasManagerKelvo*>(module->GetCamerasManager());
    camera = CamerasManagerKelvo::GetRaceCamera();
    quad = dynamic_cast<TestCameraQuad*>(module->GetObjectByName("Quad"));
    mode = dynamic_cast<TestCameraRaceMode*>(module->GetObjectByName("Mode"));
    replay = dynamic_cast<TestCameraReplay*>(module->GetObjectByName("Replay"));
    if (manager) manager->SetViewCamera(0);
    for (size_t i = 0; i < line.size(); ++i) {
      line[i].position = vec3(0, 0, 2000.0f * static_cast<float>(i));
      line[i].next = i + 1 < line.size() ? &line[i + 1] : nullptr;
    }
    if (quad) quad->passed = &line[0], quad->target = &line[1];
    // A camera's first frame spans the whole clock so far; the race is past it.
    Frames(2);
    return module;
  }

  static float Step() { return static_cast<float>(engine::FrameLoop().GetStep()); }

  CamerasManagerKelvo* manager = nullptr;
  CarCameraOffRoad* camera = nullptr;
  TestCameraQuad* quad = nullptr;
  TestCameraRaceMode* mode = nullptr;
  TestCameraReplay* replay = nullptr;
  std::array<TestPathPoint, 20> line;
};

}  // namespace camera_test
