// The level scripts find the player on the bundled Oval: the single-player
// module knows the local racer's quad as its player from the boot on, with
// no pawn placed for it, and a scripted scene's player control reaches that
// quad: it hides and shows it, and holds (or stops dead) the rider's driving
// while the rider stays on the throttle.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/devices.h"
#include "race/RaceCar/RaceCar.h"
#include "race/GameModes/GameModeKelvo.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

constexpr const char* kSceneScript = R"(
object("act_PlayerControl", "HidePlayer") {
  enum("ePlayerMovement", "EEnableDisableLeave::_DISABLE")
  enum("eRender", "EEnableDisableLeave::_DISABLE")
}
object("act_PlayerControl", "ShowPlayer") {
  enum("eRender", "EEnableDisableLeave::_ENABLE")
}
object("Trigger", "SceneStart") {
  ref("aActions", "HidePlayer")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "SceneEnd") {
  ref("aActions", "ShowPlayer")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class PlayerControlGameTest : public OvalZoneFixture {};

TEST_F(PlayerControlGameTest, TheModulesPlayerIsTheLocalRacersQuadAndAScriptedSceneHidesAndShowsIt) {
  GameModeKelvo* mode = BootOvalWith(kSceneScript);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->GetLocalRacer(), nullptr);
  IGSObject* quad = mode->GetLocalRacer()->GetRacerObject();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(Single()->GetPlayer(), quad) << "the module takes the local racer's quad as its player";
  auto* model = dynamic_cast<IModelObject*>(quad);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->IsRenderingEnabled());

  Named<Trigger>("SceneStart")->Enable();
  Seconds(0.5);
  EXPECT_FALSE(model->IsRenderingEnabled()) << "the scene's player control hides the player's quad";

  Named<Trigger>("SceneEnd")->Enable();
  Seconds(0.5);
  EXPECT_TRUE(model->IsRenderingEnabled());
  EXPECT_EQ(Single()->GetPlayer(), quad);
}

// A scene takes the rider's movement away (stopping the quad dead or not),
// and a later one gives it back.
std::string HoldScript(bool instantStop) {
  return std::string(R"(
object("act_PlayerControl", "HoldRider") {
  enum("ePlayerMovement", "EEnableDisableLeave::_DISABLE")
  bool("bInstantStop", )") +
         (instantStop ? "1" : "0") + R"()
}
object("act_PlayerControl", "FreeRider") {
  enum("ePlayerMovement", "EEnableDisableLeave::_ENABLE")
}
object("Trigger", "HoldStart") {
  ref("aActions", "HoldRider")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "HoldEnd") {
  ref("aActions", "FreeRider")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";
}

constexpr int kThrottleKey = 29;  // Left Ctrl: forward in the first keyboard preset

float Distance(const vec3& a, const vec3& b) { return (a - b).Length(); }

class PlayerMovementGameTest : public OvalZoneFixture {
 protected:
  void TearDown() override {
    engine::Devices().InjectKey(kThrottleKey, false);
    OvalZoneFixture::TearDown();
  }
  // Boots the Oval with the scene and rides off the start on the throttle,
  // which the rider then keeps down for the rest of the test.
  RaceCar* RideOff(bool instantStop) {
    GameModeKelvo* mode = BootOvalWith(HoldScript(instantStop));
    if (!mode || !mode->GetLocalRacer()) return nullptr;
    engine::Devices().InjectKey(kThrottleKey, true);
    RunToStart(mode);
    Seconds(4.0);
    return dynamic_cast<RaceCar*>(mode->GetLocalRacer()->GetRacerObject());
  }
  // Enables the scene's trigger and steps to the frame its action ran in.
  void RunScene(const char* trigger, RaceCar& quad, bool held) {
    Named<Trigger>(trigger)->Enable();
    for (int frame = 0; frame < 120 && quad.IsMovementHeldByScene() != held; ++frame) Frames(1);
    ASSERT_EQ(quad.IsMovementHeldByScene(), held) << trigger << " never ran";
  }
};

TEST_F(PlayerMovementGameTest, AHoldWithAnInstantStopStopsTheQuadDeadAndItsEndLetsTheHeldThrottleDriveAgain) {
  RaceCar* quad = RideOff(true);
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(Single()->GetPlayer(), quad);
  ASSERT_GT(quad->GetSpeedKmh(), 15.0f) << "the rider is under way before the scene";

  RunScene("HoldStart", *quad, true);
  EXPECT_LT(quad->GetSpeedKmh(), 1.0f) << "stopped dead in the frame, not braked";
  const vec3 held = quad->GetWorldPosition();
  Seconds(2.0);
  EXPECT_LT(Distance(quad->GetWorldPosition(), held), 50.0f) << "the throttle held down drives nothing";
  EXPECT_LT(quad->GetSpeedKmh(), 3.0f);

  RunScene("HoldEnd", *quad, false);
  Seconds(3.0);
  EXPECT_GT(quad->GetSpeedKmh(), 10.0f) << "the key still held takes up at once";
  EXPECT_GT(Distance(quad->GetWorldPosition(), held), 500.0f);
}

TEST_F(PlayerMovementGameTest, AHoldWithoutAnInstantStopLetsTheQuadRollOutWithTheThrottleShut) {
  RaceCar* quad = RideOff(false);
  ASSERT_NE(quad, nullptr);
  const float riding = quad->GetSpeedKmh();
  ASSERT_GT(riding, 15.0f);

  RunScene("HoldStart", *quad, true);
  EXPECT_GT(quad->GetSpeedKmh(), 10.0f) << "no instant stop: the quad keeps its way";
  EXPECT_EQ(quad->GetDriveInput(), 0.0f) << "but nothing drives it";
  Seconds(3.0);
  EXPECT_LT(quad->GetSpeedKmh(), riding) << "it rolls out instead of riding on";
}

}  // namespace
}  // namespace track_test
