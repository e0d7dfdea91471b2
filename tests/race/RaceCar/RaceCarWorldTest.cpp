// The race car and the world around it in a booted race: the camera the
// player looks through, first-person look actions, headlights, the level's
// ambient debris and the cover test.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/GameModes/Challenges/ChallengeTestClasses.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

class RaceCarWorldTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CamerasManagerKelvo"] = &CamerasManagerKelvo::s_RTTI;
  }
  RaceCar* LevelCar(const char* mesh) const {
    for (IGSObject* object : Module()->GetObjects()) {
      auto* car = dynamic_cast<RaceCar*>(object);
      if (car && std::string(car->GetMeshName()) == mesh) return car;
    }
    return nullptr;
  }
  // What the race's start does: the level looks through the race camera,
  // which follows the car.
  CarCameraOffRoad* ViewThroughRaceCamera(RaceCar* car) {
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    if (!camera) return nullptr;
    Module()->SetViewCamera(camera);
    camera->SetTarget(car);
    return camera;
  }
  static int Headlights(RaceCar* car) {
    int count = 0;
    for (IControlObject* child : car->GetChildren()) {
      auto* light = dynamic_cast<LightObject*>(child);
      if (light && light->GetLightType() == 5) ++count;
    }
    return count;
  }
};

TEST_F(RaceCarWorldTest, TheFirstPersonViewComesByScriptAndTheLookActionsOnlyActInIt) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  CarCameraOffRoad* race = ViewThroughRaceCamera(player);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(g_CurrentBaseCamera(), race);
  EXPECT_EQ(player->GetCamera(), dynamic_cast<IGSObject*>(race));
  // Outside the first-person view the look actions change nothing.
  player->OnInputAction(26, 0.5f);
  player->OnInputAction(28, 0.25f);
  EXPECT_EQ(race->GetFppLookVertical(), 0.0f);
  EXPECT_EQ(race->GetFppLookHorizontal(), 0.0f);

  // The car's own chase camera as the current one.
  auto* chase = dynamic_cast<CarCamera*>(Module()->CreateObject(&CarCamera::s_RTTI, true, nullptr));
  ASSERT_NE(chase, nullptr);
  Module()->SetViewCamera(chase);
  chase->SetTarget(player);
  ASSERT_NE(chase->GetView(), 13);
  const CRTTIVoidMethod* method = player->GetRTTI()->FindMethod("SetFppCamera");
  ASSERT_NE(method, nullptr);
  method->Invoke(player);
  EXPECT_EQ(chase->GetView(), 13);
  player->OnInputAction(26, 0.5f);
  player->OnInputAction(28, 0.25f);
  EXPECT_EQ(chase->GetFppLookVertical(), -0.5f);
  EXPECT_EQ(chase->GetFppLookHorizontal(), 0.25f);
}

TEST_F(RaceCarWorldTest, SetFppCameraWithoutACurrentCameraDoesNothing) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  Module()->SetViewCamera(static_cast<IBaseCamera*>(nullptr));
  ASSERT_EQ(g_CurrentBaseCamera(), nullptr);
  car->GetRTTI()->FindMethod("SetFppCamera")->Invoke(car);
  EXPECT_EQ(car->GetCamera(), nullptr);
}

TEST_F(RaceCarWorldTest, HeadlightsNeedBothReflectors) {
  const std::string cars =
      "object(\"RaceCar\", \"Both\") {\n  text(\"m_sMeshName\", \"quadlights.msh\")\n  position([7000, 0, 6000])\n}\n"
      "object(\"RaceCar\", \"One\") {\n  text(\"m_sMeshName\", \"quadonelight.msh\")\n  position([8000, 0, 6000])\n}\n";
  source.race.opponents = 0;
  ASSERT_NE(BootRace(4, FlatTerrain(10000.0f) + cars), nullptr);
  RaceCar* both = LevelCar("quadlights.msh");
  RaceCar* one = LevelCar("quadonelight.msh");
  ASSERT_NE(both, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Headlights(one), 0);
  ASSERT_EQ(Headlights(both), 2);
  for (IGSObject* light : {both->m_ReflectorLights[0], both->m_ReflectorLights[1]}) {
    auto* lamp = dynamic_cast<LightObject*>(light);
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->IsDynLightEnabled());
    EXPECT_FLOAT_EQ(lamp->GetIntensity(), 1.5f);
    EXPECT_TRUE(lamp->IsFlagSet(0x100000));
    EXPECT_EQ(lamp->GetLocalScale().x, 5000.0f);
    // Turned round and tipped by 30 degrees.
    EXPECT_LT(Dot(lamp->GetForwardVector(), both->GetForwardVector()), 0.0f);
    EXPECT_NEAR(std::fabs(lamp->GetForwardVector().y), 0.5f, 1e-4f);
  }
  // They ride with the car.
  auto* lamp = dynamic_cast<LightObject*>(both->m_ReflectorLights[0]);
  const vec3 before = lamp->GetWorldPosition();
  both->SetWorldPosition(both->GetWorldPosition() + vec3(100.0f, 0.0f, 0.0f));
  EXPECT_NEAR(lamp->GetWorldPosition().x - before.x, 100.0f, 1e-2f);
}

TEST_F(RaceCarWorldTest, AmbientDebrisFollowsTheViewedCarsSpeed) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(ViewThroughRaceCamera(player), nullptr);
  ASSERT_TRUE(player->IsCameraTarget());
  IFXManager& fx = engine::FXManager();

  // Without the level's debris definitions there is nothing to switch on.
  player->SetAmbientDebrisActive(true);
  EXPECT_EQ(player->m_AmbientDebrisEmitter, 0);

  player->m_LevelEmitterId = 7;
  player->m_LevelParticleId = 9;
  player->SetAmbientDebrisActive(true);
  const int emitter = player->m_AmbientDebrisEmitter;
  ASSERT_NE(fx.FindAttached(emitter), nullptr);
  EXPECT_EQ(fx.FindAttached(emitter)->objectId, player->GetID());

  IOdePhysicsBind* bind = player->OdePhysicsBind();
  const struct {
    float kmh;
    bool on;
    float rate;
  } cases[] = {{10.0f, false, 0.0f}, {50.0f, true, 0.05f}, {100.0f, true, 0.15f}, {140.0f, true, 0.28f},
               {200.0f, true, 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kmh);
    bind->SetBodyVelocity(bind->GetChassisBody(), vec3(0.0f, 0.0f, c.kmh / 0.036f));
    player->UpdateAmbientDebris();
    EXPECT_EQ(fx.FindAttached(emitter)->enabled, c.on);
    EXPECT_NEAR(fx.FindAttached(emitter)->emissionRate, c.rate, 1e-4f);
  }
  // A car the camera does not follow gets none; switching off lets it go.
  RaceCar* yard = Yard();
  yard->m_LevelEmitterId = 7;
  yard->m_LevelParticleId = 9;
  yard->SetAmbientDebrisActive(true);
  EXPECT_EQ(yard->m_AmbientDebrisEmitter, 0);
  player->SetAmbientDebrisActive(false);
  EXPECT_EQ(player->m_AmbientDebrisEmitter, 0);
  EXPECT_EQ(fx.FindAttached(emitter), nullptr);
}

TEST_F(RaceCarWorldTest, TheCoverTestFindsTheCoveringObjectStraightBelowTheCar) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  auto* below = dynamic_cast<IControlObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  auto* aside = dynamic_cast<IControlObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(below, nullptr);
  ASSERT_NE(aside, nullptr);
  for (IControlObject* object : {below, aside}) dynamic_cast<IModelObject*>(object)->SetMeshName("box40.msh");
  for (IControlObject* object : {below, aside}) dynamic_cast<IModelObject*>(object)->LoadMesh();
  below->SetWorldPosition(car->GetWorldPosition() - vec3(0.0f, 5000.0f, 0.0f));
  aside->SetWorldPosition(car->GetWorldPosition() + vec3(3000.0f, -5000.0f, 0.0f));

  car->UpdateCoverTest();
  EXPECT_FALSE(car->m_Covered) << "the race lists no covering object yet";
  mode->AddCoverObject(dynamic_cast<IGSObject*>(aside), 2);
  car->UpdateCoverTest();
  EXPECT_FALSE(car->m_Covered);
  mode->AddCoverObject(dynamic_cast<IGSObject*>(below), 3);
  car->UpdateCoverTest();
  EXPECT_TRUE(car->m_Covered);
  EXPECT_EQ(car->m_CoverKind, 3);
  // Out of the probe's reach.
  below->SetWorldPosition(car->GetWorldPosition() - vec3(0.0f, 41000.0f, 0.0f));
  car->UpdateCoverTest();
  EXPECT_FALSE(car->m_Covered);
}

// The physics step runs the cover test itself, and only for the car the HUD
// shows: a racer the camera does not follow learns nothing of what covers it,
// and a level whose module keeps no race HUD runs no cover test at all.
class RaceCarCoverTest : public RaceCarWorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RaceCarCoverTest, ThePhysicsStepRunsTheCoverTestOnlyForTheViewedCarAndOnlyWithARaceHud) {
  const bool raceHud = GetParam();
  // The test level's module makes the framework's HUD manager; served as the
  // race's, it is a race HUD.
  if (raceHud) names.names["HUDManager"] = &TestHudManager::s_RTTI;
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetHUDManager() != nullptr, raceHud);
  RaceCar* player = Player(mode);
  RaceCar* yard = Yard();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(yard, nullptr);
  ASSERT_TRUE(mode->IsViewedRacer(player));
  ASSERT_FALSE(mode->IsViewedRacer(yard));
  for (RaceCar* car : {player, yard}) {
    auto* box = dynamic_cast<IControlObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
    ASSERT_NE(box, nullptr);
    dynamic_cast<IModelObject*>(box)->SetMeshName("box40.msh");
    dynamic_cast<IModelObject*>(box)->LoadMesh();
    box->SetWorldPosition(car->GetWorldPosition() - vec3(0.0f, 5000.0f, 0.0f));
    mode->AddCoverObject(dynamic_cast<IGSObject*>(box), 3);
  }
  Frames(3);
  EXPECT_EQ(player->m_Covered, raceHud) << "no race HUD, no cover test";
  if (raceHud) {
    EXPECT_EQ(player->m_CoverKind, 3);
  }
  EXPECT_FALSE(yard->m_Covered) << "not the HUD's car";
  // The yard car tests fine on its own: it is the step that leaves it out.
  yard->UpdateCoverTest();
  EXPECT_TRUE(yard->m_Covered);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRaceHud, RaceCarCoverTest, ::testing::Bool());

}  // namespace
}  // namespace kelvo_test
