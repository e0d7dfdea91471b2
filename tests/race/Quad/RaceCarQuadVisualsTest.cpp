// The quad's drawn motion and effects on a booted race level: the suspension
// thinned out by distance, the arm reach, the body bounce, the handlebar,
// the slide lean with its "SLIDER" feat, and the impact effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/object_manager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/ResourceUser.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/race/Quad/QuadMeshFolder.h"

namespace kelvo_test {
namespace {

constexpr const char* kBouncingQuadMesh =
    "!extents(v3, v3)\n!element(s, v3, v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n"
    "element(\"testbox\", [-50, 20, -90], [50, 100, 90], [0, 60, 0])\n";

class RaceCarQuadVisualsTest : public QuadHarness {
 protected:
  int ImpactEffects() const { return harness->m_ImpactEffects; }
  // The race camera, made when the level has none.
  CarCameraOffRoad* RaceCamera() {
    if (!CamerasManagerKelvo::GetRaceCamera()) {
      harness->GetLevel()->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
    }
    return CamerasManagerKelvo::GetRaceCamera();
  }
  // The harness quad on a body whose test box the bounce moves.
  bool BootBouncingQuad() {
    UseQuadMeshFolder(dir_ / "meshes", {{"bouncing_quad.mdesc", kBouncingQuadMesh}});
    if (!BootQuad()) return false;
    harness->SetMeshName("bouncing_quad.msh");
    if (!harness->LoadMesh()) return false;
    harness->m_TestboxElement = harness->GetElementID("testbox");
    return harness->m_TestboxElement >= 0;
  }
};

// The level's region-sounds manager as far as the quad asks it: one sound.
class TestRegionSounds : public GameObject, public IResourceUser {
 public:
  static CRTTIGameScript<TestRegionSounds> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override {
    resources.push_back(qrv::string("region_birds.wav"));
  }
};
CRTTIGameScript<TestRegionSounds> TestRegionSounds::s_RTTI("TestRegionSounds", 0x2FD31, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

TEST_F(RaceCarQuadVisualsTest, TheSuspensionIsDrawnLessOftenTheFartherTheCameraIs) {
  ASSERT_NE(BootQuad(), nullptr);
  struct Case {
    float distance;
    int every;
  } cases[] = {{900.0f, 1}, {1500.0f, 5}, {2500.0f, 15}, {5000.0f, 30}};
  for (const Case& c : cases) {
    harness->m_CameraDistance = c.distance;
    harness->m_SuspensionCalls = harness->m_SuspensionUpdates = 0;
    for (int i = 0; i < 60; ++i) harness->UpdateSuspensionVisuals();
    EXPECT_EQ(harness->m_SuspensionUpdates, 60 / c.every) << c.distance;
  }
  // A wrecked quad is not drawn working at all.
  harness->m_Wrecked = true;
  harness->m_CameraDistance = 0.0f;
  harness->m_SuspensionUpdates = 0;
  harness->UpdateSuspensionVisuals();
  EXPECT_EQ(harness->m_SuspensionUpdates, 0);
}

// The drawn rear of a quad carrying its suspension, rear suspension and wheel
// parts: the rear wheels spin at their hubs, the axle turns with the left
// wheel and the damper's halves tilt together.
TEST_F(RaceCarQuadVisualsTest, TheRearWheelsSpinAtTheirHubsAndTheDamperTiltsWithTheSwingArm) {
  std::string parts;
  for (const char* name : {"quadpart_suspension", "quadpart_rear", "quadpart_wheels"}) {
    parts += std::string("object(\"ModelObject\", \"") + name + "\") {\n  text(\"m_sMeshName\", \"" + name +
             ".msh\")\n  position([50000, 0, 5000])\n}\n";
  }
  ASSERT_NE(BootQuad(parts), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  auto part = [this](const char* name) {
    return dynamic_cast<IModelObject*>(harness->GetLevel()->GetObjectByName(name));
  };
  IModelObject* suspension = part("quadpart_suspension");
  IModelObject* rear = part("quadpart_rear");
  IModelObject* wheels = part("quadpart_wheels");
  ASSERT_TRUE(suspension && rear && wheels);
  harness->m_PartSlots[5] = dynamic_cast<IGSObject*>(suspension);
  harness->m_PartSlots[6] = dynamic_cast<IGSObject*>(rear);
  harness->m_PartSlots[12] = dynamic_cast<IGSObject*>(wheels);
  auto local = [](IModelObject* mesh, const char* name) { return mesh->GetElementLocalMatrix(mesh->GetElementID(name)); };
  const mtx43 restRL = local(wheels, "BwheelRL"), restRR = local(wheels, "BwheelRR");
  const mtx43 restAxle = local(rear, "Shocks_anim02");
  const mtx43 restTop = local(suspension, "ShocksDump_B_a"), restBottom = local(suspension, "ShocksDump_B_b");

  constexpr float kSpin = 0.5f;  // radians
  dynamic_cast<WheelOffRoad*>(harness->GetWheel(2))->UpdateVisual(kSpin, 0.0f, 0.0f);
  dynamic_cast<WheelOffRoad*>(harness->GetWheel(3))->UpdateVisual(2.0f * kSpin, 0.0f, 0.0f);
  harness->m_CameraDistance = 0.0f;
  harness->UpdateSuspensionVisuals();

  auto turned = [](mtx43 rest, float x, float z) {
    rest.RotateX(x);
    rest.RotateZ(z);
    return rest;
  };
  auto expectAxes = [](const mtx43& got, const mtx43& want, const char* what) {
    for (int r = 0; r < 3; ++r) EXPECT_NEAR((got.GetRow(r) - want.GetRow(r)).Length(), 0.0f, 1e-4f) << what << " " << r;
  };
  const float degrees = kSpin * 57.29578f;
  expectAxes(local(wheels, "BwheelRL"), turned(restRL, degrees, 0.0f), "left wheel");
  expectAxes(local(wheels, "BwheelRR"), turned(restRR, -2.0f * degrees, 0.0f), "right wheel, the other way");
  expectAxes(local(rear, "Shocks_anim02"), turned(restAxle, degrees, 0.0f), "axle with the left wheel");
  const vec3 hub = rear->GetElementWorldMatrix(rear->GetElementID("DwheelRL")).GetRow(3);
  const vec3 drawn = wheels->GetElementWorldMatrix(wheels->GetElementID("BwheelRL")).GetRow(3);
  EXPECT_NEAR((drawn - hub).Length(), 0.0f, 1e-3f) << "the wheel sits on its hub";
  // The damper's top lies 30 up and 30 ahead of its mount (45 degrees) and
  // its rest stands upright (90): both halves tilt by -(45 + 90) / 2.
  expectAxes(local(suspension, "ShocksDump_B_a"), turned(restTop, 0.0f, -67.5f), "damper top");
  expectAxes(local(suspension, "ShocksDump_B_b"), turned(restBottom, 0.0f, -67.5f), "damper bottom");
}

// Riding, the wheels are drawn spinning with their rotation, the right-hand
// ones mirrored, and the front ones steered with the quad.
TEST_F(RaceCarQuadVisualsTest, TheDrawnWheelsSpinAsTheyRollAndTheFrontOnesSteer) {
  ASSERT_NE(BootAIQuad(), nullptr);
  auto wheel = [this](int i) { return dynamic_cast<WheelOffRoad*>(harness->GetWheel(i)); };
  for (int i = 0; i < 4; ++i) ASSERT_NE(wheel(i), nullptr);
  Drive(90, 1.0f, 0.0f, 0.5f);
  ASSERT_GT(SpeedKmh(), 5.0f);
  const float before = wheel(2)->GetRotationAngle();
  Drive(1, 1.0f, 0.0f, 0.5f);
  EXPECT_NE(wheel(2)->GetRotationAngle(), before) << "the rear wheel turns on";
  for (int i : {0, 2}) {
    EXPECT_NE(wheel(i)->GetRotationAngle(), 0.0f);
    EXPECT_FLOAT_EQ(wheel(i + 1)->GetRotationAngle(), -harness->GetWheel(i + 1)->m_fVisualAngle);
  }
  EXPECT_FLOAT_EQ(wheel(0)->GetSteerAngle(), -30.0f * harness->m_fSteer);
  EXPECT_NE(wheel(0)->GetSteerAngle(), 0.0f);
  EXPECT_FLOAT_EQ(wheel(2)->GetSteerAngle(), 0.0f);
}

// The quad lists its own effects, models and sounds before the race car's.
TEST_F(RaceCarQuadVisualsTest, TheQuadListsItsOwnResourcesBeforeTheRaceCars) {
  ASSERT_NE(BootQuad(), nullptr);
  qrv::vector<qrv::string> list;
  harness->GetResourcesUsed(list);
  std::vector<std::string> names;
  for (const qrv::string& name : list) names.emplace_back(name.c_str());
  auto at = [&names](const char* name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  const int end = static_cast<int>(names.size());
  const char* ordered[] = {"RaceCarQuad_CFX_car_MTX_particle.fx", "air_emiter.fx",
                           "RaceCarQuad_CFX_surface_Plexiglass_particle.fx", "redflare_small_emiter.fx",
                           "RaceCarQuad_CFX_tsurface_TT_MUD_particle.fx", "aiplace.fx", "atv_default_6.msh",
                           "quadengine_limiter.wav", "AIQuad_High_on_44k.wav", "WaterBig.dds",
                           "camera_position.msh", "commentator_shortcut_available.wav", "playername.fx"};
  int previous = -1;
  for (const char* name : ordered) {
    const int index = at(name);
    EXPECT_LT(index, end) << name;
    EXPECT_GT(index, previous) << name;
    previous = index;
  }
  // A table entry with no effect name lists no file.
  EXPECT_EQ(at("RaceCarQuad_CFX_surface__particle.fx"), end);
  EXPECT_EQ(at("region_birds.wav"), end) << "no region sounds without their manager";
}

// The region sounds come from a helper of the manager's class, between the
// quad's sounds and its announcements; the helper goes again.
TEST_F(RaceCarQuadVisualsTest, TheRegionSoundsManagersResourcesComeBetweenTheSoundsAndTheAnnouncements) {
  names.names["RegionSoundsManager"] = &TestRegionSounds::s_RTTI;
  ASSERT_NE(BootQuad(), nullptr);
  const size_t objects = engine::ObjectManager().GetObjects().size();
  qrv::vector<qrv::string> list;
  harness->GetResourcesUsed(list);
  std::vector<std::string> names;
  for (const qrv::string& name : list) names.emplace_back(name.c_str());
  const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  ASSERT_LT(at("region_birds.wav"), static_cast<long>(names.size()));
  EXPECT_LT(at("WaterBig.dds"), at("region_birds.wav"));
  EXPECT_LT(at("region_birds.wav"), at("camera_position.msh"));
  EXPECT_EQ(engine::ObjectManager().GetObjects().size(), objects) << "the helper is deleted";
}

TEST(RaceCarQuadArmTest, AnArmReachesItsHeightKeepsItsLengthAndStopsShortOfStraight) {
  struct Case {
    vec3 arm;
    float height;
    float wantY;
  } cases[] = {
      {{30.0f, 0.0f, 0.0f}, 10.0f, 10.0f},     // within reach
      {{30.0f, 0.0f, 0.0f}, 100.0f, 29.7f},    // far above: 0.99 of the length
      {{-30.0f, 0.0f, 40.0f}, -80.0f, -49.5f},  // far below, keeping its direction
  };
  for (const Case& c : cases) {
    const vec3 a = RaceCarQuad::SolveArmVector(c.arm, c.height);
    EXPECT_NEAR(a.y, c.wantY, 1e-3f);
    EXPECT_NEAR(a.Length(), c.arm.Length(), 1e-3f);
    // The horizontal part keeps the arm's own signs.
    EXPECT_EQ(a.x < 0.0f, c.arm.x < 0.0f);
    EXPECT_EQ(a.z < 0.0f, c.arm.z < 0.0f);
  }
}

TEST_F(RaceCarQuadVisualsTest, TheBodyBouncesOnlyAbove400AndNeverMoreThan15) {
  ASSERT_TRUE(BootBouncingQuad());
  const float restY = harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y;
  auto bounceAt = [&](float speed) {
    float most = 0.0f;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      Bind()->SetBodyVelocity(harness->m_hChassisBody, vec3(0.0f, 0.0f, speed));
      harness->UpdateBodyBounce();
      most = std::max(most, harness->m_BodyBounce.offset);
      // The test box is lowered by the offset along the quad's up axis.
      EXPECT_NEAR(harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y,
                  restY - harness->m_BodyBounce.offset, 0.05f);
    }
    return most;
  };
  EXPECT_EQ(bounceAt(390.0f), 0.0f);
  const float full = bounceAt(900.0f);
  EXPECT_GT(full, 0.0f);
  EXPECT_LE(full, 15.0f);
}

// Seen from the rider's eyes the body stays still however rough the ride;
// the bounce goes on all the same, drawing its cycles from the race's stream
// in every view, so the view the player picks never moves the AI riders'
// draws (the booted race with the first-person view forced shows it whole).
TEST_F(RaceCarQuadVisualsTest, TheBodyNeverBouncesInTheFirstPersonViewYetDrawsAlike) {
  ASSERT_TRUE(BootBouncingQuad());
  CarCameraOffRoad* camera = RaceCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetTarget(harness);
  harness->m_nSoundDetail = 2;
  const float restY = harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y;
  struct Ride {
    float deepest = 0.0f;  // how far the drawn test box sank below its rest
    int cycles = 0;        // bounce cycles begun, each drawn from the race's stream
  };
  auto bounce = [&](int view) {
    camera->SetView(view);
    harness->m_BodyBounce = {};
    Ride ride;
    float cycleStart = -1.0f;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      Bind()->SetBodyVelocity(harness->m_hChassisBody, vec3(0.0f, 0.0f, 900.0f));
      harness->UpdateBodyBounce();
      const float y = harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y;
      ride.deepest = std::max(ride.deepest, restY - y);
      if (harness->m_BodyBounce.start != cycleStart) ++ride.cycles;
      cycleStart = harness->m_BodyBounce.start;
      EXPECT_EQ(camera->GetRaceView(), view);
    }
    return ride;
  };
  ASSERT_NE(camera->GetRaceView(), 13);
  const Ride behind = bounce(camera->GetRaceView());
  EXPECT_GT(behind.deepest, 0.1f);
  const Ride riderView = bounce(13);
  EXPECT_LT(riderView.deepest, 0.001f) << "the body is drawn at rest";
  EXPECT_GT(behind.cycles, 1);
  EXPECT_GT(riderView.cycles, 1) << "the bounce went on in the rider's view";
}

// The handlebar turns from its rest shape each frame: held at one angle it
// stays there, and back at zero it is at rest again.
TEST_F(RaceCarQuadVisualsTest, TheHandlebarTurnsFromItsRestShapeEveryFrame) {
  ASSERT_NE(BootQuad("object(\"ModelObject\", \"bar\") {\n  text(\"m_sMeshName\", \"quadpart_handlebar.msh\")\n"
                     "  position([50000, 0, 5000])\n}\n"),
            nullptr);
  mode->SetRaceState(race_mode::kRunning);
  auto* bar = dynamic_cast<IModelObject*>(harness->GetLevel()->GetObjectByName("bar"));
  ASSERT_NE(bar, nullptr);
  harness->m_PartSlots[7] = dynamic_cast<IGSObject*>(bar);
  const int element = bar->GetElementID("Bhandlebar_anim1");
  ASSERT_GE(element, 0);
  const mtx43 rest = bar->GetElementLocalMatrix(element);
  auto* wheel = dynamic_cast<WheelOffRoad*>(harness->GetWheel(0));
  ASSERT_NE(wheel, nullptr);
  mtx43 turned = rest;
  turned.RotateX(20.0f);
  wheel->UpdateVisual(0.0f, 20.0f, 0.0f);
  for (int frame = 0; frame < 3; ++frame) {
    harness->UpdateHandlebar();
    const mtx43 now = bar->GetElementLocalMatrix(element);
    for (int row = 0; row < 4; ++row) {
      EXPECT_NEAR((now.GetRow(row) - turned.GetRow(row)).Length(), 0.0f, 1e-4f) << "frame " << frame;
    }
  }
  wheel->UpdateVisual(0.0f, 0.0f, 0.0f);
  harness->UpdateHandlebar();
  const mtx43 back = bar->GetElementLocalMatrix(element);
  for (int row = 0; row < 4; ++row) EXPECT_NEAR((back.GetRow(row) - rest.GetRow(row)).Length(), 0.0f, 1e-4f);
}

// A wreck on its back leaves its wheels turning freely; a live quad's
// standing wheels then are no longer drawn rolling with the ground.
TEST_F(RaceCarQuadVisualsTest, AWreckOnItsBackLeavesItsWheelsRollingFree) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Wheel* wheel = harness->GetWheel(2);
  ASSERT_NE(wheel, nullptr);
  auto drawnTurn = [&]() {
    wheel->SetAngularVelocity(0.0f);
    Bind()->SetBodyVelocity(harness->m_hChassisBody, harness->GetForwardVector() * 500.0f);
    const float before = wheel->m_fVisualAngle;
    harness->UpdateWheelVisual(2);
    return wheel->m_fVisualAngle - before;
  };
  Frames(1);
  EXPECT_NE(drawnTurn(), 0.0f) << "a standing wheel of a moving quad is drawn rolling";
  harness->m_WheelsRollingFree = true;
  EXPECT_EQ(drawnTurn(), 0.0f) << "rolling free, it stands as its rate has it";
  harness->m_WheelsRollingFree = false;
  harness->Die(false);
  ASSERT_TRUE(harness->IsVehicleDead());
  mtx43 upsideDown = harness->GetWorldMatrix();
  upsideDown.SetRow(1, upsideDown.GetRow(1) * -1.0f);
  upsideDown.SetRow(0, upsideDown.GetRow(0) * -1.0f);
  harness->SetWorldMatrix(upsideDown);
  ASSERT_LT(harness->GetUpVector().y, 0.0f);
  harness->UpdateWheelVisual(2);
  EXPECT_TRUE(harness->m_WheelsRollingFree);
}

TEST_F(RaceCarQuadVisualsTest, AnAIHandlebarTurnsFiveTimesItsWheelsWithinThirtyDegrees) {
  ASSERT_NE(BootAIQuad(), nullptr);
  auto* wheel = dynamic_cast<WheelOffRoad*>(harness->GetWheel(0));
  ASSERT_NE(wheel, nullptr);
  struct Case {
    bool ai;
    float steer;
    float want;
  } cases[] = {{true, 4.0f, 20.0f}, {true, -10.0f, -30.0f}, {false, 4.0f, 4.0f}, {false, 45.0f, 30.0f}};
  for (const Case& c : cases) {
    harness->m_RacerKind = c.ai ? RaceCar::kRacerKindAI : RaceCar::kRacerKindPlayer;
    wheel->UpdateVisual(0.0f, c.steer, 0.0f);
    ASSERT_EQ(wheel->GetSteerAngle(), c.steer);
    harness->UpdateHandlebar();
    EXPECT_FLOAT_EQ(harness->m_HandlebarAngle, c.want) << c.steer;
  }
  harness->m_Finished = true;
  harness->UpdateHandlebar();
  EXPECT_EQ(harness->m_HandlebarAngle, 0.0f);
}

// A held powerslide, arranged as the grip rules leave it: the slide began
// two seconds ago, the hard slide goes on, four wheels on the ground, at
// 100 km/h. Each call is one frame's drawing of it.
class RaceCarQuadSliderTest : public RaceCarQuadVisualsTest {
 protected:
  void HoldSlide(int frames) {
    const float now = static_cast<float>(harness->GetTime());
    for (int i = 0; i < frames; ++i) {
      harness->m_SlideLastSoft = now - 2.0f;
      harness->m_SlideLastHard = now;
      harness->m_Slider.slideStart = now - 2.0f;
      Bind()->SetBodyVelocity(harness->m_hChassisBody, harness->GetForwardVector() * (100.0f * kKmhToCms));
      harness->UpdateSlideLean();
    }
  }
};

TEST_F(RaceCarQuadSliderTest, AHeldSlideReportsSliderAfterItsTimeThenRestsForTheCooldown) {
  ASSERT_NE(BootQuad(), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  Drive(60, 0.0f);
  ASSERT_EQ(harness->CountWheelsOnGround(), 4);
  harness->SetSteerInput(1.0f);
  const float dt = harness->GetTimeDelta();
  const vec3 forward = harness->GetWorldMatrix().GetRow(2);
  // The lean builds up first; the feat needs 1.6 s of at least 12 degrees.
  HoldSlide(60);
  EXPECT_GE(std::fabs(harness->m_SlideLeanDrawn), harness->m_SliderMinAngle);
  EXPECT_EQ(harness->m_SliderFeats, 0);
  const int needed = static_cast<int>(std::ceil(harness->m_SliderTime / dt));
  HoldSlide(needed + 1);
  EXPECT_EQ(harness->m_SliderFeats, 1);
  // The drawn body is yawed; the physics pose it came from is kept.
  EXPECT_LT(Dot(harness->GetWorldMatrix().GetRow(2), forward), std::cos(10.0f * 0.017453292f));
  EXPECT_TRUE(harness->m_VisualXformSet);
  // Within the cooldown the slide earns nothing.
  HoldSlide(2 * needed);
  EXPECT_EQ(harness->m_SliderFeats, 1);
  EXPECT_EQ(harness->m_Slider.progress, 0.0f);
}

TEST_F(RaceCarQuadSliderTest, AnAIQuadNeverLeansOrEarnsTheFeat) {
  ASSERT_NE(BootAIQuad(), nullptr);
  harness->SlidingEnabled = true;
  harness->m_CameraDistance = 0.0f;
  harness->SetSteerInput(1.0f);
  for (int i = 0; i < 300; ++i) {
    harness->m_SlideLastHard = static_cast<float>(harness->GetTime());
    Hold(1.0f, 0.0f, 1.0f);
    harness->UpdateSuspensionVisuals();
    Frames(1);
  }
  EXPECT_EQ(harness->m_SlideLean, 0.0f);
  EXPECT_FALSE(harness->m_VisualXformSet);
  EXPECT_EQ(harness->m_SliderFeats, 0);
}

TEST_F(RaceCarQuadVisualsTest, ImpactEffectsStartAboveTheirSpeedAndNeverAgainstRacers) {
  ASSERT_NE(BootQuad(), nullptr);
  constexpr int kMetal = 16, kUnknown = 0, kGround = 6;
  struct Case {
    float kmh;
    int surface;
    bool racer;
    bool plays;
  } cases[] = {
      {39.0f, kMetal, false, false}, {41.0f, kMetal, false, true},    {7.0f, kUnknown, false, false},
      {9.0f, kUnknown, false, true}, {41.0f, kGround, false, false},  {200.0f, kMetal, true, false},
  };
  for (const Case& c : cases) {
    const int before = ImpactEffects();
    harness->OnImpactEffect(harness->GetWorldPosition(), 1.0f, c.kmh * kKmhToCms, nullptr, c.surface,
                            c.racer ? Player(mode) : nullptr);
    EXPECT_EQ(ImpactEffects() - before, c.plays ? 1 : 0) << c.kmh << " km/h on " << c.surface;
  }
}

// The quad makes its collision-effect helper in the real game, and a hit on
// a wooden barrier fast enough puts an effect on it with the effect manager.
TEST_F(RaceCarQuadVisualsTest, AFastBarrierHitMakesItsEffectThroughTheQuadsHelper) {
  ASSERT_NE(BootQuad(), nullptr);
  auto* fx = dynamic_cast<CarCollisionFXHelper*>(harness->m_CollisionFX);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->m_Car, harness);
  constexpr int kWood = 11;
  ASSERT_NE(fx->m_MaterialTemplates[kWood].emitter, 0) << "the quad's prefix loads the shipped wood effect";
  const int id = fx->GetID();
  const int before = engine::FXManager().CountAttachedTo(id);
  harness->OnImpactEffect(harness->GetWorldPosition(), 1.0f, 39.0f * kKmhToCms, nullptr, kWood, nullptr);
  EXPECT_EQ(engine::FXManager().CountAttachedTo(id), before);
  harness->OnImpactEffect(harness->GetWorldPosition(), 1.0f, 41.0f * kKmhToCms, nullptr, kWood, nullptr);
  EXPECT_EQ(engine::FXManager().CountAttachedTo(id), before + 1);
  // The helper goes with its quad and gives back its hold on the templates
  // (the player's quad still holds its own).
  const int wood = fx->m_MaterialTemplates[kWood].emitter;
  const int uses = engine::FXManager().FindTemplate(wood)->uses;
  engine::ObjectManager().DeleteObject(harness);
  harness = nullptr;
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
  const auto* left = engine::FXManager().FindTemplate(wood);
  EXPECT_EQ(left ? left->uses : 0, uses - 1);
}

}  // namespace
}  // namespace kelvo_test
