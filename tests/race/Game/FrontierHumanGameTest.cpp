// The townspeople of the bundled Frontier have the human body: placed by the
// level as such, standing or walking in their meshes' clips through the human
// animation set; the level's script turns the bartender's head after the
// player, and a scripted look-at the storekeeper's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "games/RoriRUR/Game/Object/BaseCamera.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierHumanGameTest : public FrontierGameFixture {};

TEST_F(FrontierHumanGameTest, TheSixTownspeopleStandOrWalkInTheHumanSetsClipsAndThePlainBodiesStayPlain) {
  BootFrontier(600);
  auto humans = Lines("NewAIHuman");
  // The stranger at the corral catches fire (FrontierBurningDrifterGameTest).
  ASSERT_EQ(humans.erase("CorralDrifter"), 1u);
  // The showman is in the middle of his act (FrontierShowmanGameTest).
  ASSERT_EQ(humans.erase("Showman"), 1u);
  // The deputy shoots in the yard behind the stable (FrontierLeanGameTest).
  ASSERT_EQ(humans.erase("Deputy"), 1u);
  // The hill's lookout is on his way off his perch and up his rock, in the
  // ledges' own clips (FrontierLookoutGameTest).
  ASSERT_EQ(humans.erase("Lookout"), 1u);
  // The hill's deputy stands at his gatling in no clip of the walk
  // (FrontierHillGatlingGameTest); the jeep's rider walks up to the jeep and
  // gets in (FrontierJeepRiderGameTest).
  ASSERT_EQ(humans.erase("HillDeputy"), 1u);
  ASSERT_EQ(humans.erase("JeepRider"), 1u);
  struct Person {
    const char* name;
    const char* clip;  // the standing ones' calm stand, the walkers' step
  };
  // The sheriff slows to a stop at the jail's cell door on his round.
  const Person people[] = {{"Sheriff", "C_N_W_stop_forward"},   {"Bartender", "C_N_W_Stand3"},
                           {"Courier", "C_N_W_Stand3"},     {"Banker", "C_N_W_Stand3"},
                           {"Storekeeper", "C_N_W_Stand3"}, {"StableHand", "C_N_W_Forward1"},
                           {"PosseDeputy", "C_N_W_Forward1"}, {"CoachDriver", "C_N_W_Stand3"},
                           {"JeepCarter", "C_N_W_Stand3"},  {"Gunman", "C_N_W_Stand3"},
                           {"Drover", "C_N_W_Forward1"},        {"JailWatchman", "C_N_W_Stand3"},
                           {"StreetDynamiter", "C_N_W_Stand3"}, {"Guard", "C_N_W_Forward1"},
                           {"RidgeGunner", "C_N_W_Stand3"},
                           {"HillTrapper", "C_N_W_Forward1"},   {"HillThrower", "C_N_W_Stand3"},
                           {"StableRider", "C_N_W_Stand3"},     {"RiverChaser", "C_N_W_Stand3"}};
  ASSERT_EQ(humans.size(), std::size(people))
      << "the six townspeople, the posse's deputy, the coach's driver, the jeep's carter, the town's gunman, the drover on "
         "his round, the jail's watchman, the street's dynamiter, the guard, the bandit at the ridge's gatling, the hill's trapper, the hill's thrower, the stable's rider and the street's chaser";
  for (const Person& p : people) {
    const std::string& line = humans.at(p.name);
    EXPECT_EQ(line.rfind("NewAIHuman ", 0), 0u) << line;
    EXPECT_TRUE(Has(line, (std::string(" anim=") + p.clip + " ").c_str())) << "by its packed id: " << line;
    EXPECT_TRUE(Has(line, " controller AIControllerHuman ")) << "the human brain: " << line;
    NewAIHuman* body = Find<NewAIHuman>(p.name);
    ASSERT_NE(body, nullptr) << p.name;
    AIAnimationsHuman* set = body->GetHumanAnimations();
    ASSERT_NE(set, nullptr) << p.name;
    EXPECT_TRUE(set->HasNoWeaponFamily()) << p.name;
    EXPECT_FALSE(set->HasRifleFamily()) << p.name;
    EXPECT_TRUE(set->WasPropertiesStepRun()) << p.name << ": the mesh's animation-id table was built or loaded";
    EXPECT_EQ(body->GetStandingPoseClip(), body->IModelObject::GetAnimID("u_p_h_stand")) << p.name;
    EXPECT_GE(body->GetHumanData()->BoneElements[10], 0) << p.name << ": the head bone";
  }
  EXPECT_TRUE(Has(humans.at("Storekeeper"), " head-track=none")) << humans.at("Storekeeper");
  // The townsmen who are no townspeople keep the plain body and its clips.
  const auto all = Lines("NewAI");
  for (const char* plain : {"Hostler", "PosseLeader", "PosseTracker", "Paddler", "SquareGunner"}) {
    EXPECT_EQ(Find<NewAIHuman>(plain), nullptr) << plain;
    EXPECT_EQ(all.at(plain).rfind("NewAI ", 0), 0u) << all.at(plain);
  }
}

// The level's script turns the bartender's head after the player's quad three
// and a half seconds in, through the head-track operation a level calls by
// name: the dump names the quad from then on, and only his.
TEST_F(FrontierHumanGameTest, TheLevelsScriptTurnsTheBartendersHeadAfterThePlayersQuad) {
  BootFrontier(300);
  auto* player = dynamic_cast<ControlObject*>(Module()->GetPlayer());
  ASSERT_NE(player, nullptr) << "the race's player quad";
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  EXPECT_EQ(bartender->GetHeadTrackObject(), nullptr) << "not before the script's time";
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Bartender"), " head-track=none")) << Lines("NewAIHuman").at("Bartender");
  Frames(300);
  EXPECT_EQ(bartender->GetHeadTrackObject(), player);
  EXPECT_TRUE(bartender->IsHeadTracking());
  const auto humans = Lines("NewAIHuman");
  const std::string wanted = std::string(" head-track=") + player->GetName() + " ";
  for (const auto& [name, line] : humans)
    EXPECT_EQ(Has(line, wanted.c_str()), name == "Bartender") << line;
  // Blended in only near the camera: the start's camera is beyond his detail distance.
  EXPECT_FLOAT_EQ(bartender->GetHeadTrackWeight(), 0.0f);
  bartender->HeadTrackPlayerStop();
  bartender->m_TwistBodyLODDist = -1.0f;
  Frames(30);
  EXPECT_FALSE(bartender->IsHeadTracking()) << "stopped, it blends out and clears";
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Bartender"), " head-track=none")) << Lines("NewAIHuman").at("Bartender");
}

// Whatever posed his head before, the tracking head starts each frame from
// the spine's facing, and while the track blends in it keeps part of the old.
TEST_F(FrontierHumanGameTest, TheTrackingHeadTakesTheSpinesFacingAndBlendsFromTheOneItHad) {
  BootFrontier(600);
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  ASSERT_TRUE(bartender->IsHeadTracking());
  bartender->m_TwistBodyLODDist = -1.0f;
  const int head = bartender->GetElementID("head");
  const int spine = bartender->GetElementID("spine");
  ASSERT_GE(head, 0);
  ASSERT_GE(spine, 0);
  const auto crook = [&] {
    mtx43 crooked = bartender->GetElementWorldMatrix(head);
    crooked.RotateAxis(vec3(1.0f, 0.0f, 0.0f), 80.0f);
    ASSERT_TRUE(bartender->SetElementWorldMatrix(head, crooked));
  };
  const auto offSpine = [&] {
    const mtx43 h = bartender->GetElementWorldMatrix(head);
    const mtx43 s = bartender->GetElementWorldMatrix(spine);
    return std::acos(std::clamp(Dot(h.GetRow(2), s.GetRow(2)), -1.0f, 1.0f)) * 57.29578f;
  };
  Frames(30);
  ASSERT_FLOAT_EQ(bartender->GetHeadTrackWeight(), 1.0f);
  crook();
  ASSERT_GT(offSpine(), 70.0f);
  Frames(1);
  EXPECT_LT(offSpine(), 0.5f) << "at full weight the head faces as the spine does";

  bartender->HeadTrackPlayerStop();
  Frames(9);  // the weight on its way out
  const float weight = bartender->GetHeadTrackWeight();
  ASSERT_GT(weight, 0.2f);
  ASSERT_LT(weight, 0.8f);
  crook();
  Frames(1);
  EXPECT_GT(offSpine(), 5.0f) << "part of the crooked facing is kept";
  EXPECT_LT(offSpine(), 75.0f) << "and part of the spine's taken";
}

// A townsperson choosing a step draws from its own stream, never the one the
// race's riders share; each body's stream starts from its name, and a save
// carries where it stands into a new game.
TEST_F(FrontierHumanGameTest, EachTownspersonDrawsItsStepsFromItsOwnStreamWhichASaveCarries) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  NewAIHuman* courier = Find<NewAIHuman>("Courier");
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(courier, nullptr);
  EXPECT_NE(banker->OwnRandom().GetState(), courier->OwnRandom().GetState()) << "two bodies, two streams";
  const uint64_t shared = rnd::GetState();
  const uint64_t own = banker->OwnRandom().GetState();
  AIMotionState back;
  back.Z = -1;
  back.SpeedKind = 4;
  EXPECT_GE(banker->ChooseMotionAnim(back), 0) << "a step back, of its variants";
  EXPECT_EQ(rnd::GetState(), shared) << "the riders' stream is untouched";
  EXPECT_NE(banker->OwnRandom().GetState(), own) << "the body drew its variant";

  Frames(120);
  const uint64_t saved = banker->OwnRandom().GetState();
  const std::vector<uint8_t> bytes = SaveToBytes("own_stream");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("own_stream", bytes));
  NewAIHuman* loaded = Find<NewAIHuman>("Banker");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->OwnRandom().GetState(), saved) << "not the name's start again";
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

// A go-to up the saloon's stairs: her walk is the mesh's own walk clip, it
// becomes the climb while she is on them and the step support ramps up to 25,
// and each step within 16 m of the camera finds the ground, is heard and
// played. Walked back down with the camera 20 m off, no step is made.
TEST_F(FrontierHumanGameTest, AGoToUpTheSaloonStairsClimbsThemAndHerStepsSoundNearTheCamera) {
  BootFrontier(600);
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  auto* stairs = Find<StairsBox>("SaloonStairs");
  ASSERT_NE(storekeeper, nullptr);
  ASSERT_NE(stairs, nullptr);
  NewAIHumanData* data = storekeeper->GetHumanData();
  ASSERT_NE(data, nullptr);
  storekeeper->bUseStairs = true;
  const vec3 foot = stairs->GetWorldPosition() + vec3(0.0f, 0.0f, -300.0f);
  storekeeper->SetWorldPosition(foot);
  // Watched through the stable's camera, as a developer's switched-in free
  // camera keeps the race's camera from taking the view back.
  auto* camera = dynamic_cast<BaseCamera*>(Module()->GetObjectByName("StableCamera"));
  ASSERT_NE(camera, nullptr);
  g_GameDeveloperState.freeCameraSwitchedIn = true;
  Module()->SetViewCamera(camera);
  auto watchFrom = [&](float distance, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      camera->SetPosition(storekeeper->GetWorldPosition() + vec3(0.0f, 0.0f, -distance));
      Frames(1);
    }
  };
  watchFrom(1500.0f, 10);
  ASSERT_EQ(Module()->GetActiveCamera(), camera);

  // She takes a side and was handed nothing, so her brain waits for an
  // enemy, and each wait begins by ending any walk: the body is walked here
  // by hand, so her brain is first left with nothing to choose.
  auto* brain = dynamic_cast<AIController*>(storekeeper->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  storekeeper->cConflictSide = EConflictSide::_NEUTRAL;
  brain->RequestEvent(_EV_SCENARIO_END, true);
  ASSERT_EQ(brain->GetCurrScenario(), nullptr);
  storekeeper->RequestedMotion().SpeedKind = 4;  // _WALK
  storekeeper->GoTo(stairs->GetWorldPosition() + vec3(0.0f, 200.0f, 250.0f), vec3(), vec3(), nullptr, 0.0f, false,
                    true, false);
  bool walked = false;
  bool climbed = false;
  float ramp = 0.0f;
  // The feet's events are the phase a next walk clip takes up.
  data->LastAnimEvent = -1;
  bool leftFoot = false, rightFoot = false;
  std::string climbing;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    watchFrom(1500.0f, 1);
    const int played = storekeeper->GetPlayedMotionIndex();
    if (played >= A_FORWARD1 && played <= A_FORWARD_AIM5) {
      walked = walked || Has(Lines("NewAIHuman").at("Storekeeper"), " anim=C_N_W_Forward1 ");
    }
    if (played == A_STAIRS_UP && !climbed) {
      climbed = true;
      climbing = Lines("NewAIHuman").at("Storekeeper");
    }
    ramp = std::max(ramp, data->StairsRamp);
    leftFoot = leftFoot || data->LastAnimEvent == NewAIHuman::kFootEventLeft;
    rightFoot = rightFoot || data->LastAnimEvent == NewAIHuman::kFootEventRight;
  }
  EXPECT_TRUE(walked) << "the walk plays the mesh's walk clip, not its stand";
  EXPECT_TRUE(climbed) << "on the stairs, with the destination 2 m up";
  EXPECT_TRUE(Has(climbing, " anim=C_N_W_Stairs_Up ")) << climbing;
  EXPECT_TRUE(Has(climbing, " stairs")) << climbing;
  EXPECT_FLOAT_EQ(ramp, 25.0f) << "the step support of the climb";
  const int steps = storekeeper->GetStepsTaken();
  EXPECT_GE(steps, 6) << "two steps a second for four seconds, the camera 15 m off";
  EXPECT_TRUE(leftFoot && rightFoot) << "each foot's event kept as it landed";
  EXPECT_GE(data->LastAnimEventFrame, 0.0f);
  EXPECT_LE(data->LastAnimEventFrame, 1.2f * 30.0f) << "a frame within the clip";
  EXPECT_GE(storekeeper->GetLastStepSurface(), 0);
  EXPECT_EQ(storekeeper->GetLastStepSoundKind(), 0) << "a plain walking step";
  EXPECT_EQ(std::string(storekeeper->GetStepSoundName().c_str()).rfind("Data/Sounds/Pawn/Steps/Step", 0), 0u)
      << storekeeper->GetStepSoundName().c_str();

  // Watched from 17 m, walking back down: not one step.
  storekeeper->GoTo(foot, vec3(), vec3(), nullptr, 0.0f, false, true, false);
  watchFrom(1700.0f, 60 * 3);
  EXPECT_EQ(storekeeper->GetStepsTaken(), steps) << "beyond 16 m of the camera nobody hears a step";
  EXPECT_FLOAT_EQ(data->StairsRamp, 0.0f) << "off the climb the support falls again";
  EXPECT_EQ(Module()->GetActiveCamera(), camera);
  g_GameDeveloperState.freeCameraSwitchedIn = false;
}

}  // namespace
}  // namespace frontier_test
