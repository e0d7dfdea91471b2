// The storekeeper of the bundled Frontier has the human body: placed by the
// level as one, standing in her mesh's calm stand through the human animation
// set, and a scripted look-at turns her head after the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierHumanGameTest : public FrontierGameFixture {};

TEST_F(FrontierHumanGameTest, TheStorekeeperStandsInTheHumanSetsStandAndTheOthersKeepThePlainBody) {
  BootFrontier(600);
  const auto humans = Lines("NewAIHuman");
  ASSERT_EQ(humans.size(), 1u);
  const std::string& storekeeper = humans.at("Storekeeper");
  EXPECT_EQ(storekeeper.rfind("NewAIHuman ", 0), 0u) << storekeeper;
  EXPECT_TRUE(Has(storekeeper, " anim=C_N_W_Stand3 ")) << "the calm stand by its packed id: " << storekeeper;
  EXPECT_TRUE(Has(storekeeper, " head-track=none")) << storekeeper;
  NewAIHuman* body = Find<NewAIHuman>("Storekeeper");
  ASSERT_NE(body, nullptr);
  AIAnimationsHuman* set = body->GetHumanAnimations();
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->HasNoWeaponFamily());
  EXPECT_FALSE(set->HasRifleFamily());
  EXPECT_TRUE(set->WasPropertiesStepRun()) << "the mesh's animation-id table was built or loaded";
  EXPECT_EQ(body->GetStandingPoseClip(), body->IModelObject::GetAnimID("u_p_h_stand"));
  EXPECT_GE(body->GetHumanData()->BoneElements[10], 0) << "the head bone";
  EXPECT_EQ(Find<NewAIHuman>("Sheriff"), nullptr) << "the others are plain bodies yet";
  EXPECT_EQ(Lines("NewAI").at("Sheriff").rfind("NewAI ", 0), 0u) << Lines("NewAI").at("Sheriff");
}

TEST_F(FrontierHumanGameTest, ALookAtInstantNamingThePlayerTurnsTheStorekeepersHeadAfterIt) {
  BootFrontier(600);
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  ASSERT_NE(storekeeper, nullptr);
  auto* player = dynamic_cast<ControlObject*>(Module()->GetPlayer());
  ASSERT_NE(player, nullptr) << "the race's player quad";
  auto* look = dynamic_cast<InstantLookAt*>(
      storekeeper->CreateObject(engine::rtti::FindClassByName("InstantLookAt"), true, "StorekeeperLooksAtPlayer"));
  ASSERT_NE(look, nullptr);
  look->cAI = storekeeper;
  look->cTargetToLookAt = player;
  look->Execute();
  Frames(30);
  EXPECT_FLOAT_EQ(storekeeper->GetHeadTrackWeight(), 0.0f)
      << "the camera at the start is beyond the body's detail distance: its head is left alone";
  storekeeper->m_TwistBodyLODDist = -1.0f;  // a level may turn the distance off
  Frames(30);
  EXPECT_EQ(storekeeper->GetHeadTrackObject(), player);
  EXPECT_EQ(storekeeper->GetTrackedObject(), player);
  EXPECT_NEAR(storekeeper->GetHeadTrackWeight(), 1.0f, 1e-4f) << "blended in over 0.3 s";
  const std::string line = Lines("NewAIHuman").at("Storekeeper");
  EXPECT_TRUE(Has(line, (std::string(" head-track=") + player->GetName()).c_str())) << line;
  // The head turns towards the quad within its 45 degrees.
  EXPECT_NE(storekeeper->GetHeadYawTarget(), 0.0f);
  EXPECT_LE(std::fabs(storekeeper->GetHeadYawTarget()), 45.0f);

  look->cTargetToLookAt = nullptr;
  look->Execute();
  Frames(30);
  EXPECT_FALSE(storekeeper->IsHeadTracking()) << "cleared, blended out";
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Storekeeper"), " head-track=none")) << Lines("NewAIHuman").at("Storekeeper");
}

// The stairs zone is the level's: standing at the foot of the saloon's stairs
// the body may take them (with its stairs switch on), and it learns it has
// left them within a tenth of a second.
TEST_F(FrontierHumanGameTest, TheStorekeeperFindsHerselfInTheSaloonStairsZoneAndLeavesIt) {
  BootFrontier(600);
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  auto* stairs = Find<StairsBox>("SaloonStairs");
  ASSERT_NE(storekeeper, nullptr);
  ASSERT_NE(stairs, nullptr);
  NewAIHumanData* data = storekeeper->GetHumanData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->StairsZone) << "she stands in the store, far from the stairs";

  storekeeper->SetWorldPosition(stairs->GetWorldPosition() + vec3(0.0f, 0.0f, -100.0f));
  Frames(10);
  EXPECT_TRUE(data->StairsZone) << "at the foot of the stairs";
  EXPECT_FALSE(storekeeper->CanUseStairsNow()) << "her stairs switch is off in the level";
  storekeeper->bUseStairs = true;
  EXPECT_TRUE(storekeeper->CanUseStairsNow());
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Storekeeper"), " stairs")) << Lines("NewAIHuman").at("Storekeeper");
  EXPECT_FALSE(storekeeper->IsHumanClimbing());
  EXPECT_EQ(data->StairsRamp, 0.0f) << "standing on stairs is no climb";

  storekeeper->SetWorldPosition(stairs->GetWorldPosition() + vec3(0.0f, 0.0f, -1000.0f));
  Frames(10);
  EXPECT_FALSE(data->StairsZone) << "ten frames later she knows she is off the stairs";
  EXPECT_FALSE(storekeeper->CanUseStairsNow());
}

}  // namespace
}  // namespace frontier_test
