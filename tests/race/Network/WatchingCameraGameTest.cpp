// The spectator camera of the bundled quarry played as a network level.

#include <gtest/gtest.h>

#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/Framework/WatchingCamera.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

using SpectateCameraGameTest = NetFrameworkGameFixture;

// The camera's place is compared with the first positioner from the engine's own class list, not
// with the first one ObjectsOn returns, because the two need not share an order.
TEST_F(SpectateCameraGameTest, TheWatchingCameraStandsAtTheFirstPositionerTheEngineLists) {
  ASSERT_NE(BootQuarry(), nullptr);
  auto* module = dynamic_cast<BrimelModuleNet*>(ServerLevel());
  ASSERT_NE(module, nullptr);
  auto* camera = dynamic_cast<SpectateCamera*>(module->GetWatchingCamera());
  ASSERT_NE(camera, nullptr) << "the module's camera is the spectator class";
  std::vector<SpectateCameraPositioner*> positioners = ObjectsOn<SpectateCameraPositioner>(module);
  ASSERT_EQ(positioners.size(), 2u) << "the bundled quarry carries two";
  CRTTI* record = FindGameClass("SpectateCameraPositioner");
  ASSERT_NE(record, nullptr);
  // Taking the front needs a list that is not empty; the count of two asserted above stands for
  // that.
  IGSObject* first = module->GetObjectsOfClass(record).front();
  EXPECT_EQ(camera->GetPosition(), dynamic_cast<IControlObject*>(first)->GetWorldPosition());
  for (SpectateCameraPositioner* positioner : positioners) {
    EXPECT_FALSE(positioner->IsActiveOnModule()) << "markers take no part in the game";
  }
  // Half a second of frames, so that a camera which starts in the right place but then drifts is
  // noticed.
  Frames(30);
  EXPECT_EQ(camera->GetPosition(), dynamic_cast<IControlObject*>(first)->GetWorldPosition()) << "it stays put";
}

}  // namespace
}  // namespace kelvo_test
