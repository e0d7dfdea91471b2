// The level scripts find the player on the bundled Oval: the single-player
// module knows the local racer's quad as its player from the boot on, with
// no pawn placed for it, and a scripted scene's player control reaches that
// quad.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/model/model_object.h"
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

}  // namespace
}  // namespace track_test
