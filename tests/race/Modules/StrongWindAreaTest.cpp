// Strong-wind areas made in a single-player level join its wind, and the
// nearer of two within range drives it.

#include <gtest/gtest.h>

#include <string>

#include "SingleModuleFixture.h"
#include "platform/engine/level/base_camera.h"
#include "race/Modules/KelvoModuleSingle.h"
#include "race/Parts/CarPhantom.h"

namespace kelvo_test {
namespace {

// Boots a single-player level, creates two wind areas at set distances from the main camera, and
// asks the module which one is nearest, before and after the nearer one is moved away.
class StrongWindAreaTest : public SingleModuleFixture {};

TEST_F(StrongWindAreaTest, AreasOfASinglePlayerLevelJoinItsWindAndTheNearerWins) {
  WriteSingleLevel("Track", "KelvoModuleSingle", "", "");
  auto* module = dynamic_cast<KelvoModuleSingle*>(BootSingle("Track"));
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->GetMainCamera(), nullptr);
  const vec3 eye = module->GetMainCamera()->GetPosition();
  auto make = [&](float distance) {
    auto* area = dynamic_cast<StrongWindArea*>(module->CreateObject(&StrongWindArea::s_RTTI, true, nullptr));
    if (area) area->SetWorldPosition(eye + vec3(distance, 0.0f, 0.0f));
    return area;
  };
  StrongWindArea* farther = make(15000.0f);
  // The areas lie on opposite sides of the camera, so the distance decides and not the sign: 9000
  // beats 15000, although the other area was made first.
  StrongWindArea* nearer = make(-9000.0f);
  ASSERT_NE(farther, nullptr);
  ASSERT_NE(nearer, nullptr);
  EXPECT_STREQ(nearer->editorMeshName.c_str(), "SensorSphere.msh");
  nearer->SetLocalScale(vec3(2.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(nearer->GetRadius(), 100.0f);
  Seconds(0.6);
  EXPECT_EQ(module->GetNearestStrongWindArea(), nearer);
  // Now 20000 stands against 15000, so the area made first takes over.
  nearer->SetWorldPosition(eye + vec3(-20000.0f, 0.0f, 0.0f));
  Seconds(0.5);
  EXPECT_EQ(module->GetNearestStrongWindArea(), farther) << "20000 away is out of range";
}

}  // namespace
}  // namespace kelvo_test
