// The race car's effect helpers as the race game runs them: the game booted
// by class name, a race level with a terrain-surface map loaded, the race
// mode's cars made from the shipped data (translation and colour files,
// effect files), frames stepped, and what the effect manager was asked read
// back from the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/media/fx_manager.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/RaceCar/Effects/CarWindFXHelper.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/Effects/WheelSmokeFX.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

class RaceCarEffectHelpersTest : public RaceCarFixture {
 protected:
  // The smoke helpers share state beyond one car, so it is cleared both before and after each
  // test; otherwise one test's leftovers could change the next.
  void SetUp() override {
    RaceCarFixture::SetUp();
    ResetSmokeSharedStateForTests();
  }
  void TearDown() override {
    RaceCarFixture::TearDown();
    ResetSmokeSharedStateForTests();
  }
  // Looks the emitter up afresh by handle, and null means the manager no longer has it. Tests use
  // that to tell a dropped emitter from one merely switched off.
  static const IFXManager::SAttached* Emitter(int handle) { return engine::FXManager().FindAttached(handle); }
  static std::string TemplatePath(int handle) {
    const IFXManager::STemplate* record = engine::FXManager().FindTemplate(handle);
    return record ? record->path : std::string();
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCar* car = nullptr;
};

// A stand-in for the quad's side of the wind: the force its wind areas put on it.
class TestWindSource : public ModelObject, public IWindForceSource {
 public:
  static CRTTIGameScript<TestWindSource> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetWindForce() const override { return wind; }
  vec3 wind;
};
CRTTIGameScript<TestWindSource> TestWindSource::s_RTTI("TestWindSource", 0x2FC9E, &NoRTTIFields, &ModelObject::s_RTTI);

// Every wheel on the ground on one surface and contact material.
void StandOn(RaceCar* car, int surface, int material = 6) {
  // These values last only until the next stepped frame, when the car's own update writes the
  // wheels again. Call UpdateWheelEffects straight after, and repeat this after any Frames call.
  for (int w = 0; w < 4; ++w) {
    Wheel* wheel = car->GetWheel(w);
    wheel->SetGrounded(true);
    wheel->m_iSurface = surface;
    wheel->m_iContactMaterial = material;
  }
}

TEST_F(RaceCarEffectHelpersTest, TheTranslationAndColourFilesShapeEachSurfacesSmoke) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  // The level file's car: made and set up by the engine as a level loads.
  car = Yard();
  ASSERT_NE(car, nullptr);
  const WheelSmokeFX& smoke = car->m_WheelSmoke;
  const WheelSmokeFX::Slot& grass = smoke.m_Slots[6];
  EXPECT_FLOAT_EQ(grass.speedThreshold, 15.0f);
  // Bits 2 and 3, 0x04 + 0x08, select wheels 2 and 3, the rear pair.
  EXPECT_EQ(grass.wheelMask, 0x0C);
  EXPECT_FLOAT_EQ(grass.speedBand[1], 60.0f);
  EXPECT_FLOAT_EQ(grass.steeringFactor, 2.0f);
  EXPECT_FLOAT_EQ(grass.platformRate, 0.5f);
  EXPECT_EQ(TemplatePath(grass.sequenceTemplate), "dust_grass_sequence.fx");
  EXPECT_TRUE(smoke.m_HasSequences);
  // Named but not shipped: that surface makes no smoke, and nothing fails.
  EXPECT_EQ(smoke.m_Slots[7].sequenceName, "dust_dirt_sequence.fx");
  EXPECT_EQ(smoke.m_Slots[7].sequenceTemplate, 0);
  EXPECT_FLOAT_EQ(smoke.m_Slots[4].speedThreshold, 10.0f) << "a slot the file leaves alone keeps its defaults";
  // No map names this level: the unnamed first one tints it.
  const IFXManager::STemplate* tinted = engine::FXManager().FindTemplate(grass.sequenceTemplate);
  ASSERT_NE(tinted, nullptr);
  EXPECT_FLOAT_EQ(tinted->colour[0], 0.6f);
  EXPECT_FLOAT_EQ(tinted->colour[1], 0.7f);
  // A computer's car reads its own file.
  WheelSmokeFX computer;
  // A separate helper on the same car; the false picks the computer's file, where grass starts at
  // 20 and not 15. It is a local, so Release is paired with Init by hand.
  computer.Init(car, false);
  EXPECT_FLOAT_EQ(computer.m_Slots[6].speedThreshold, 20.0f);
  computer.Release();
  std::vector<std::string> resources;
  smoke.CollectResources(resources);
  EXPECT_EQ(resources.size(), 4u + 6u);
}

TEST_F(RaceCarEffectHelpersTest, GrassSmokesAboveItsThresholdOnItsWheelsAndRockNever) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  WheelSmokeFX& smoke = car->m_WheelSmoke;
  StandOn(car, 6);
  smoke.UpdateWheelEffects(20.0f, false);
  // The grass sequence is for the rear wheels only.
  EXPECT_EQ(smoke.m_Emitters[6][0], 0);
  EXPECT_EQ(smoke.m_Emitters[6][1], 0);
  const int rear = smoke.m_Emitters[6][2];
  ASSERT_NE(rear, 0);
  EXPECT_TRUE(Emitter(rear)->enabled);
  EXPECT_TRUE(Emitter(rear)->emitting);
  EXPECT_EQ(Emitter(rear)->objectId, car->GetID());
  EXPECT_NEAR(Emitter(rear)->values.at("rate"), 5.0f / 65.0f, 1e-5f);
  EXPECT_EQ(car->GetWheel(2)->m_iSpinSoundSurface, 6);
  // 12 is under the grass threshold of 15. The emitter is only silenced and keeps its handle,
  // since it is still looked up here; slot -1 means the wheel smokes on no surface.
  smoke.UpdateWheelEffects(12.0f, false);
  EXPECT_FALSE(Emitter(rear)->emitting) << "below the threshold the smoke stops";
  EXPECT_EQ(smoke.m_CurrentSlot[2], -1);
  // Back above the threshold, so only the forced stop can account for the silence.
  smoke.UpdateWheelEffects(20.0f, true);
  EXPECT_FALSE(Emitter(rear)->emitting) << "a forced stop smokes nothing";
  StandOn(car, 10);
  // 120 is far above the other surface thresholds checked in these tests, so the silence comes
  // from surface 10 itself, not from the speed.
  smoke.UpdateWheelEffects(120.0f, false);
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(smoke.m_CurrentSlot[w], -1);
    EXPECT_EQ(car->GetWheel(w)->m_iSpinSoundSurface, 0);
  }
  // The frame update feeds the record: the car's own wheels on plain dirt
  // with no sequence switch it off.
  StandOn(car, 6);
  smoke.UpdateWheelEffects(20.0f, false);
  ASSERT_TRUE(Emitter(rear)->emitting);
  Frames(1);
  EXPECT_FALSE(Emitter(rear)->emitting);
}

TEST_F(RaceCarEffectHelpersTest, ASurfaceChangeSwitchesTheOldSmokeOffAndDropsItTwoSecondsLater) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  WheelSmokeFX& smoke = car->m_WheelSmoke;
  StandOn(car, 6);
  smoke.UpdateWheelEffects(30.0f, false);
  // The handle is kept in a local because the slot is zeroed once the emitter is dropped.
  const int grass = smoke.m_Emitters[6][2];
  ASSERT_NE(grass, 0);
  StandOn(car, 3);
  smoke.UpdateWheelEffects(30.0f, false);
  const int mud = smoke.m_Emitters[3][2];
  ASSERT_NE(mud, 0);
  EXPECT_FALSE(Emitter(grass)->emitting);
  EXPECT_FALSE(Emitter(grass)->enabled);
  EXPECT_TRUE(Emitter(mud)->emitting);
  // Each update is one frame of the car's clock.
  const float frame = car->GetTimeDelta();
  ASSERT_GT(frame, 0.0f);
  // Truncated to whole updates: at 1/60 second a frame this is about 120, so the loops stop at
  // about 115 and then 125. The margin of five on each side covers rounding and the update already
  // spent on the surface change.
  const int twoSeconds = static_cast<int>(2.0f / frame);
  for (int i = 0; i < twoSeconds - 5; ++i) smoke.UpdateWheelEffects(30.0f, false);
  ASSERT_NE(Emitter(grass), nullptr) << "still there just before two seconds";
  for (int i = 0; i < 10; ++i) smoke.UpdateWheelEffects(30.0f, false);
  EXPECT_EQ(Emitter(grass), nullptr);
  EXPECT_EQ(smoke.m_Emitters[6][2], 0);
  EXPECT_NE(Emitter(mud), nullptr);
  // Back on grass within the time: the same emitter wakes up again.
  StandOn(car, 6);
  smoke.UpdateWheelEffects(30.0f, false);
  const int again = smoke.m_Emitters[6][2];
  // One update on mud is far short of two seconds, so the grass emitter is only switched off and
  // the slot still holds its handle on return.
  StandOn(car, 3);
  smoke.UpdateWheelEffects(30.0f, false);
  StandOn(car, 6);
  smoke.UpdateWheelEffects(30.0f, false);
  EXPECT_EQ(smoke.m_Emitters[6][2], again);
  EXPECT_TRUE(Emitter(again)->emitting);
}

TEST_F(RaceCarEffectHelpersTest, LandingSequencesPlayOnOpenGroundOnceTheGateIsOpen) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  LandingFX& landing = car->m_LandingFX;
  ASSERT_EQ(landing.sequenceNames.size(), 13u);
  EXPECT_EQ(landing.sequenceNames[12], "landing_soil_sequence.fx");
  EXPECT_NE(landing.templates[3], 0);
  EXPECT_EQ(landing.templates[7], 0) << "a sequence that is not shipped loads as none";
  // Longer than the three seconds a landing sequence runs, so anything begun at the start has
  // ended, and time alone has not opened the gate.
  Seconds(3.2);
  landing.Trigger(3, 6);
  EXPECT_EQ(landing.instances[3], 0) << "the gate stays shut until raised";
  car->m_LandingEffectGate = 1.0f;
  landing.Trigger(3, 5);
  EXPECT_EQ(landing.instances[3], 0) << "a grass mesh is not open ground";
  // With 13 sequences the indices run from 0 to 12, so 13 is one past the end and must be ignored
  // without disturbing the valid call after it.
  landing.Trigger(13, 6);
  landing.Trigger(3, 6);
  const int instance = landing.instances[3];
  ASSERT_NE(instance, 0);
  EXPECT_EQ(Emitter(instance)->sequenceId, landing.templates[3]);
  // The frame update lets it run out after three seconds.
  Seconds(2.9);
  EXPECT_NE(Emitter(instance), nullptr);
  // 2.9 and then 0.2 seconds make 3.1: the first check falls just inside the three seconds and
  // this one just past them.
  Seconds(0.2);
  EXPECT_EQ(Emitter(instance), nullptr);
  EXPECT_EQ(landing.instances[3], 0);
  std::vector<std::string> resources;
  landing.CollectResources(resources);
  EXPECT_EQ(resources, (std::vector<std::string>{"landing_mud_sequence.fx", "landing_dirt_sequence.fx",
                                                 "landing_soil_sequence.fx"}));
}

TEST_F(RaceCarEffectHelpersTest, CollisionEffectFilesAreNamedFromThePrefix) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  CarCollisionFXHelper helper;
  helper.m_Car = car;
  helper.Reset();
  // Booting has already asked for templates, so the log is emptied to count this Init alone.
  engine::FXManager().ClearTemplateRequests();
  helper.Init("RaceCarQuad_CFX_");
  const std::vector<std::string>& asked = engine::FXManager().GetTemplateRequests();
  // Each entry asks for an emitter and then a particle: 20 materials, 16 terrain surfaces, one
  // general surface and one car make 38 pairs, or 76 requests.
  ASSERT_EQ(asked.size(), 76u);
  EXPECT_EQ(asked[0], "RaceCarQuad_CFX_surface_Metal_emiter.fx");
  EXPECT_EQ(asked[12], "RaceCarQuad_CFX_surface__emiter.fx") << "ground has no name";
  EXPECT_EQ(asked[22], "RaceCarQuad_CFX_surface_Wood_emiter.fx");
  // The terrain pairs follow the 40 material requests; pair 9 begins at 40 + 18 = 58, so its
  // particle is request 59.
  EXPECT_EQ(asked[2 * 20 + 2 * 9 + 1], "RaceCarQuad_CFX_tsurface_TT_DIRT_particle.fx");
  EXPECT_EQ(asked[72], "RaceCarQuad_CFX_tsurface_Gen_emiter.fx");
  EXPECT_EQ(asked[75], "RaceCarQuad_CFX_car_QUAD_particle.fx");
  // Request 22 is the emitter of pair 11, hence material 11 here. The handle is saved before
  // Shutdown, which both releases the template and zeroes the field.
  const int wood = helper.m_MaterialTemplates[11].emitter;
  EXPECT_NE(wood, 0);
  EXPECT_EQ(helper.m_MaterialTemplates[0].emitter, 0) << "a missing file loads as none";
  EXPECT_NE(helper.m_CarTemplates.particle, 0);
  helper.Shutdown();
  EXPECT_EQ(engine::FXManager().FindTemplate(wood), nullptr);
  EXPECT_EQ(helper.m_MaterialTemplates[11].emitter, 0);
}

TEST_F(RaceCarEffectHelpersTest, SpeedStreaksGrowWithTheSpeed) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  if (!CamerasManagerKelvo::GetRaceCamera()) Module()->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
  ASSERT_NE(CamerasManagerKelvo::GetRaceCamera(), nullptr);
  IFXManager& fx = engine::FXManager();
  const int emitter = fx.LoadTemplate("air_streak_emiter.fx");
  const int first = fx.LoadTemplate("air_streak_particle.fx");
  const int second = fx.LoadTemplate("air_streak2_particle.fx");
  struct Case {
    float kmh;
    size_t streaks;
  };
  for (const Case& c : {Case{50.0f, 0}, Case{100.0f, 1}, Case{130.0f, 2}}) {
    // Writing the cache and clearing the dirty flag pins the speed, since a dirty cache would be
    // worked out again from the car's motion.
    car->m_SpeedKmhCache = c.kmh;
    car->m_SpeedKmhDirty = false;
    auto* helper = dynamic_cast<CarInAirFXHelper*>(Module()->CreateObject(&CarInAirFXHelper::s_RTTI, true, nullptr));
    ASSERT_NE(helper, nullptr);
    helper->SpawnSpeedStreaks(car, first, emitter, second);
    ASSERT_EQ(helper->m_Instances.size(), c.streaks) << c.kmh;
    if (c.streaks == 2) {
      EXPECT_EQ(Emitter(helper->m_Instances[1].first)->particleId, second);
    }
    for (const auto& [instance, angle] : helper->m_Instances) {
      // Angles lie within 80 degrees of zero on either side, the far side written as 280 up to
      // 360: 300 passes and 180 fails.
      EXPECT_TRUE(angle < 80.0f || (angle >= 280.0f && angle < 360.0f)) << angle;
      EXPECT_EQ(Emitter(instance)->particleId == first || Emitter(instance)->particleId == second, true);
    }
    engine::ObjectManager().DeleteObject(helper);
  }
}

TEST_F(RaceCarEffectHelpersTest, TheWindHelperJumpsUpwindOnlyOnceTheWindBlows) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* quad = dynamic_cast<TestWindSource*>(Module()->CreateObject(&TestWindSource::s_RTTI, true, nullptr));
  auto* helper = dynamic_cast<CarWindFXHelper*>(Module()->CreateObject(FindGameClass("CarWindFXHelper"), true, nullptr));
  ASSERT_NE(quad, nullptr);
  ASSERT_NE(helper, nullptr);
  helper->m_Quad = quad;
  quad->SetWorldPosition(vec3(1000.0f, 0.0f, 1000.0f));
  helper->SetWorldPosition(vec3(5.0f, 6.0f, 7.0f));
  Frames(3);
  EXPECT_EQ(helper->GetWorldPosition(), vec3(5.0f, 6.0f, 7.0f)) << "still air: the helper stays";
  quad->wind = vec3(3000.0f, 0.0f, 0.0f);
  Frames(1);
  // Of the wind only the direction counts: 3000 along x becomes a step of 1000 against it. Leaving
  // the forward part aside, x goes from 1000 to 0.
  const vec3 expected = quad->GetWorldPosition() + quad->GetForwardVector() * 1000.0f - vec3(1000.0f, 0.0f, 0.0f);
  EXPECT_NEAR((helper->GetWorldPosition() - expected).Length(), 0.0f, 0.01f);
  // A dot product of 1 between unit vectors means they point the same way, so the helper faces
  // downwind.
  EXPECT_NEAR(Dot(helper->GetForwardVector(), vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
}

TEST_F(RaceCarEffectHelpersTest, ThrownLitterStartsFallingOnceItSlowsDown) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* litter = dynamic_cast<FlyingLitterHelper*>(Module()->CreateObject(FindGameClass("FlyingLitterHelper"), true, nullptr));
  ASSERT_NE(litter, nullptr);
  litter->m_Instance = engine::FXManager().CreateAttached(litter->GetID(), 1, 1);
  // A 3-4-5 vector: the speed is sqrt(900 + 1600) = 50.
  litter->m_Velocity = vec3(30.0f, 0.0f, 40.0f);
  Frames(1);
  EXPECT_EQ(litter->m_State, 1);
  EXPECT_FLOAT_EQ(litter->m_FallingTime, 0.0f);
  // State 2 is then set by hand to reach the end of the flight without waiting for it. The next
  // frame drops the emitter and zeroes the field, so the handle is saved first.
  const int instance = litter->m_Instance;
  litter->m_State = 2;
  Frames(1);
  EXPECT_EQ(litter->m_Instance, 0);
  EXPECT_EQ(Emitter(instance), nullptr);
}

}  // namespace
}  // namespace kelvo_test
