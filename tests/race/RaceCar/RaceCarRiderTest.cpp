// The rider's seat and dress, the shadow, the ground probe, the in-air
// helpers and the fly-by sounds of a race car in a booted race level.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Boots a race level through the fixture, calls a car's methods directly and checks what they
// leave on the car, its rider, its shadow and its helpers. Tests that need a body element take the
// extra car from BootShadowCar, the others the yard car or the player's. Booting comes first,
// because the cars and the created objects live in the booted level. Frames are stepped where an
// effect needs time, and pointers to objects about to be deleted are copied beforehand so that
// IsLive can look for them afterwards.
void RiderTestNoFields() {}

// A roadside fly-by point: remembers who woke it.
class TestSpeedSoundObject : public ModelObject, public ISpeedSoundObject {
 public:
  static CRTTIGameScript<TestSpeedSoundObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Start(IGSObject* vehicle) override { starts.push_back(vehicle); }
  std::vector<IGSObject*> starts;
};
// The level creates the points through this RTTI. Its base is ModelObject's, so a point has a
// world matrix and can be placed at a chosen distance from the car.
CRTTIGameScript<TestSpeedSoundObject> TestSpeedSoundObject::s_RTTI("TestSpeedSoundObject", 0x2FE71,
                                                                   &RiderTestNoFields, &ModelObject::s_RTTI);

class RaceCarRiderTest : public RaceCarFixture {
 protected:
  // The yard car on a body with a seat and a "DBody" element.
  RaceCar* BootShadowCar() {
    // The script text adds one more race car to the level, told apart from the others below by its
    // mesh name alone.
    mode = Boot(1, "object(\"RaceCar\", \"Bodied\") {\n  text(\"m_sMeshName\", \"shadowquad.msh\")\n"
                   "  position([7000, 60, 6000])\n}\n");
    if (!mode) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      // The level lists objects of other kinds too; the cast gives null for those and the name
      // check is skipped.
      auto* found = dynamic_cast<RaceCar*>(object);
      if (found && std::string(found->GetMeshName()) == "shadowquad.msh") return found;
    }
    return nullptr;
  }
  static CarCameraOffRoad* RaceCamera(ILevel* level) {
    // Creating the manager is what brings the race camera into being. A camera that already exists
    // is kept, and the result can still be null, so callers assert it.
    if (!CamerasManagerKelvo::GetRaceCamera()) level->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
    return CamerasManagerKelvo::GetRaceCamera();
  }
  // Compared as engine objects: a deleted object is never touched.
  static bool IsLive(const IGSObject* object) {
    for (IGSObject* live : engine::ObjectManager().GetObjects()) {
      if (live == object) return true;
    }
    return false;
  }

  GameModeKelvoSimpleRace* mode = nullptr;
};

TEST(RaceCarHeightTest, TheHeightIsCappedAndTheLengthKept) {
  struct Case {
    vec3 in;
    float h;
    vec3 expected;
  };
  // Length 5 allows a height of at most 4.95, which is 0.99 of it. The horizontal rest is sqrt(25
  // - 24.5025), about 0.705, shared between x and z as 3:4, so a height of 10 gives about (0.423,
  // 4.95, 0.564).
  const float rest = std::sqrt(25.0f - 4.95f * 4.95f);
  // The horizontal direction survives with its sign: (-3, 4, 0) at height 3 leaves sqrt(25 - 9) =
  // 4, all of it on negative x.
  const Case cases[] = {
      {vec3(3.0f, 0.0f, 4.0f), 10.0f, vec3(0.6f * rest, 4.95f, 0.8f * rest)},
      {vec3(3.0f, 0.0f, 4.0f), -10.0f, vec3(0.6f * rest, -4.95f, 0.8f * rest)},
      {vec3(-3.0f, 4.0f, 0.0f), 3.0f, vec3(-4.0f, 3.0f, 0.0f)},  // z 0: x takes the horizontal length
      {vec3(0.0f, 2.0f, -2.0f), 0.0f, vec3(0.0f, 0.0f, -std::sqrt(8.0f))},
  };
  for (const Case& c : cases) {
    vec3 v;
    SetHeightKeepLength(v, c.in.x, c.in.y, c.in.z, c.h);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.in.x << " " << c.in.z << " " << c.h;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    EXPECT_NEAR(v.Length(), c.in.Length(), 1e-4f);
  }
}

TEST_F(RaceCarRiderTest, TheShadowHangsOnTheBodyAndTheCarKeepsItsPlaceAndPhysics) {
  RaceCar* car = BootShadowCar();
  ASSERT_NE(car, nullptr);
  // Without this element the shadow would take the loose path tested further down, and the parent
  // checks would fail for the wrong reason.
  ASSERT_GE(car->GetElementID("DBody"), 1);
  const vec3 before = car->GetWorldPosition();
  const bool hadPhysics = car->HasPhysicsBind();
  car->CreateShadowMesh();
  auto* shadow = dynamic_cast<ModelObject*>(car->m_ShadowMesh);
  ASSERT_NE(shadow, nullptr);
  EXPECT_STREQ(shadow->GetMeshName(), RaceCar::kShadowMeshName);
  // Comparing with the whole mask demands both bits; a plain non-zero test would pass with one.
  EXPECT_EQ(shadow->GetFlags() & 0x18000u, 0x18000u);
  EXPECT_TRUE(shadow->IsRenderingEnabled());
  EXPECT_EQ(shadow->GetParent(), static_cast<IControlObject*>(car));
  EXPECT_STREQ(shadow->GetParentMeshElementName(), "DBody");
  EXPECT_EQ(shadow->GetPhysicsType(), 0);
  // Hanging a child on the car must neither add nor remove the car's own physics, whichever state
  // it began in.
  EXPECT_EQ(car->HasPhysicsBind(), hadPhysics);
  EXPECT_NEAR((car->GetWorldPosition() - before).Length(), 0.0f, 1e-3f) << "the car stays where it stood";
  // After a few frames the shadow must still follow the element. Row 3 of the matrix is its
  // position, and the tolerance is wider here because the car may move while the frames run.
  Frames(3);
  EXPECT_NEAR((shadow->GetWorldPosition() - car->GetElementWorldMatrix(car->GetElementID("DBody")).GetRow(3)).Length(),
              0.0f, 1.0f);

  // A body without "DBody": the shadow only takes the car's place.
  RaceCar* yard = Yard();
  ASSERT_NE(yard, nullptr);
  yard->CreateShadowMesh();
  // Copied now, since the member can't be read once the car is deleted.
  IGSObject* looseObject = yard->m_ShadowMesh;
  auto* loose = dynamic_cast<ModelObject*>(looseObject);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_NEAR((loose->GetWorldPosition() - yard->GetWorldPosition()).Length(), 0.0f, 1e-3f);

  // The shadow goes with its car.
  engine::ObjectManager().DeleteObject(yard);
  EXPECT_FALSE(IsLive(looseObject));
}

TEST_F(RaceCarRiderTest, TheGroundProbeFindsTheGroundAndIgnoresTheCarsOwnBody) {
  RaceCar* car = BootShadowCar();
  ASSERT_NE(car, nullptr);
  const vec3 at = car->GetWorldPosition();
  mtx43 probe;
  // The probe is moved 300 and 50 sideways so that the trace goes down beside the car instead of
  // through it.
  probe.SetRow(3, vec3(at.x + 300.0f, 40.0f, at.z + 50.0f));
  bool hit = false;
  // From 70 down to -30 over flat ground at 0: hit 70 below the start.
  const vec3 ground = car->ProbeGround(vec3(), probe, 50.0f, 2, hit);
  EXPECT_TRUE(hit);
  ASSERT_EQ(car->m_SuspensionProbeLengths.size(), 3u);
  EXPECT_NEAR(car->m_SuspensionProbeLengths[2], 70.0f, 0.5f);
  const vec3 up = car->GetUpVector();
  // The raise goes along the car's up vector, not the world's, so the distance is measured by
  // projecting on that vector. On a level car the result lies at y = 50.
  EXPECT_NEAR(Dot(ground - vec3(at.x + 300.0f, 0.0f, at.z + 50.0f), up), 50.0f, 0.5f) << "raised by the length";

  // Nothing within reach: the end of the trace, still raised.
  probe.SetRow(3, vec3(at.x + 300.0f, 500.0f, at.z + 50.0f));
  // The start is 530 and the end 430, so the full 100 goes into slot 0 and the raised result is
  // 480.
  const vec3 air = car->ProbeGround(vec3(), probe, 50.0f, 0, hit);
  EXPECT_FALSE(hit);
  EXPECT_NEAR(car->m_SuspensionProbeLengths[0], 100.0f, 0.5f);
  EXPECT_NEAR(air.y, 500.0f - 70.0f + 50.0f, 0.5f);

  // A crate hung on the car's own body element stands in for the body.
  auto* crate = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(crate, nullptr);
  crate->SetMeshName("crate.msh");
  crate->LoadMesh();
  ASSERT_TRUE(car->AttachChildToMeshElement(crate, car->GetElementID("DBody"), false));
  Frames(1);
  const vec3 under = crate->GetWorldPosition();
  // The trace runs from 40 above the crate to 60 below it, so it must meet the crate.
  probe.SetRow(3, under + vec3(0.0f, 10.0f, 0.0f));
  const vec3 same = car->ProbeGround(vec3(), probe, 100.0f, 1, hit);
  EXPECT_TRUE(hit);
  // A hit on the car's own body counts as a hit but hands back the probe position unchanged. The
  // length of 100 makes a raise that was wrongly applied stand out.
  EXPECT_NEAR((same - (under + vec3(0.0f, 10.0f, 0.0f))).Length(), 0.0f, 1e-3f);
}

TEST_F(RaceCarRiderTest, TheRiderIsDressedFromTheGarageDriversAndReseatedForTheCamera) {
  RaceCar* car = BootShadowCar();
  ASSERT_NE(car, nullptr);
  car->CreateDriver();
  auto* rider = dynamic_cast<RaceCarDriver*>(car->GetDriver());
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(car->GetRiderMesh(), static_cast<IModelObject*>(rider));

  RaceCar::GarageDriver first{"p0.msh", "ai0.msh", "red", "fpp0.msh", "fppred", true};
  RaceCar::GarageDriver away{"p1.msh", "ai1.msh", "blue", "fpp1.msh", "fppblue", false};
  // Index 1 picks the driver whose last field is false; the fallback shows only when the model is
  // set.
  car->SetGarageDrivers({first, away}, 1);
  car->SetRiderModel(false);
  EXPECT_EQ(car->m_SelectedDriver, 0) << "an unavailable driver falls back to the first";
  EXPECT_STREQ(rider->GetMeshName(), "p0.msh");
  EXPECT_STREQ(rider->GetSkin(), "red");
  // True selects the first-person mesh and skin of the same driver, false the outside ones.
  car->SetRiderModel(true);
  EXPECT_STREQ(rider->GetMeshName(), "fpp0.msh");
  EXPECT_STREQ(rider->GetSkin(), "fppred");
  // The racer kind decides between the two outside meshes, so the same false argument now gives
  // the AI one.
  car->m_RacerKind = RaceCar::kRacerKindAI;
  car->SetGarageDrivers({first}, 0);
  car->SetRiderModel(false);
  EXPECT_STREQ(rider->GetMeshName(), "ai0.msh");
  // Back to the player's kind, but the rider keeps the AI mesh until he is dressed again. The next
  // checks use that to see whether a re-dress happened.
  car->m_RacerKind = RaceCar::kRacerKindPlayer;

  // Counts one-shot calls only, matched by method name, so a repeating call of the same name would
  // not be mistaken for the delayed switch.
  const auto pendingTpp = [car]() {
    int count = 0;
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(car)) {
      count += std::string(call.method->GetName()) == "SetTppCamera" && !call.repeating;
    }
    return count;
  };
  CarCameraOffRoad* camera = RaceCamera(Module());
  ASSERT_NE(camera, nullptr);

  // Swapping is off: nothing is re-dressed, switched or scheduled.
  EXPECT_TRUE(car->m_RiderSwapEnabled) << "a race car lets the camera swap its rider";
  car->m_RiderSwapEnabled = false;
  camera->SetView(13);
  EXPECT_FALSE(car->SwitchToFirstPersonView());
  car->ResetDriverForCamera();
  EXPECT_STREQ(rider->GetMeshName(), "ai0.msh");
  EXPECT_EQ(pendingTpp(), 0);

  // Swapping on: the rider is dressed and sits down at once, the chase view
  // is asked for a moment later.
  car->m_RiderSwapEnabled = true;
  // Taken off his seat first, so that finding the car as parent proves the reset put him back.
  rider->DetachFromParent();
  car->ResetDriverForCamera();
  EXPECT_EQ(rider->GetParent(), static_cast<IControlObject*>(car));
  EXPECT_STREQ(rider->GetMeshName(), "p0.msh");
  EXPECT_EQ(pendingTpp(), 1);
  // One frame at 60 per second is about 0.017 s, short of the delay; three are 0.05 s, past it.
  Frames(1);
  EXPECT_EQ(pendingTpp(), 1) << "not before 0.03 s";
  Frames(2);
  EXPECT_EQ(pendingTpp(), 0);

  // Without a target the camera of a running race shows its no-target view
  // until the car asks for the chase view.
  mode->SetRaceState(race_mode::kRunning);
  camera->SetTarget(nullptr);
  ASSERT_EQ(camera->GetRaceView(), 5);
  car->SetTppCamera();
  EXPECT_EQ(camera->GetRaceView(), 0);

  // The first-person switch re-seats and re-dresses the rider first.
  car->SetRiderModel(true);
  rider->DetachFromParent();
  EXPECT_TRUE(car->SwitchToFirstPersonView());
  EXPECT_EQ(rider->GetParent(), static_cast<IControlObject*>(car));
  EXPECT_STREQ(rider->GetMeshName(), "p0.msh");
  EXPECT_EQ(camera->m_ReturnView, CarCameraOffRoad::kFirstPersonView) << "the race comes back to first person";

  // The ghost look follows a new dress.
  car->m_GhostApplied = true;
  car->SetRiderModel(false);
  EXPECT_STREQ(rider->GetSkin(), "ghost");
}

TEST_F(RaceCarRiderTest, PartsNeverCoarsen) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  auto* part = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(part, nullptr);
  part->SetLodDistance(2, 30.0f);
  // Replaces the car's part list, so the call works on this one part.
  car->m_Parts = {{part, vec4(), false, 0}};
  car->SetPartsLodDistance();
  // The first two distances are pushed far out, while the third keeps the 30 set above.
  EXPECT_FLOAT_EQ(part->GetLodDistance(0), 10000.0f);
  EXPECT_FLOAT_EQ(part->GetLodDistance(1), 10000.0f);
  EXPECT_FLOAT_EQ(part->GetLodDistance(2), 30.0f);
}

TEST_F(RaceCarRiderTest, AirHelpersSpawnAroundTheViewAndGoWithTheirList) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(RaceCamera(Module()), nullptr);
  IFXManager& fx = engine::FXManager();
  // The test loads the templates itself, so the helpers have definitions to spawn from whatever
  // the car loaded at boot.
  car->m_AirEmitterDef = fx.LoadTemplate("air_streak_emiter.fx");
  car->m_AirParticleDef = fx.LoadTemplate("air_streak_particle.fx");
  car->m_AirParticleDefCopy = fx.LoadTemplate("air_streak2_particle.fx");
  // A clean dirty flag makes the car answer with this cached speed instead of asking its chassis,
  // which stands still here.
  car->m_SpeedKmhCache = 130.0f;
  car->m_SpeedKmhDirty = false;

  car->AddAirHelper();  // the developer key X and Z reach the same two
  car->HandleDeveloperKey(0x2C, true, 0);
  ASSERT_EQ(car->m_AirHelpers.size(), 2u);
  // Copied because DeleteAirHelpers empties the list that holds them.
  IGSObject* const listed[2] = {car->m_AirHelpers[0], car->m_AirHelpers[1]};
  auto* ring = dynamic_cast<CarInAirFXHelper*>(listed[0]);
  auto* streaks = dynamic_cast<CarInAirFXHelper*>(listed[1]);
  ASSERT_TRUE(ring && streaks);
  // No in-air time yet: the ring has its least two emitters.
  EXPECT_EQ(ring->m_Instances.size(), 2u);
  ASSERT_EQ(streaks->m_Instances.size(), 2u);
  // The second streak emitter must use the copied particle definition, not the one the first
  // definition member holds.
  EXPECT_EQ(fx.FindAttached(streaks->m_Instances[1].first)->particleId, car->m_AirParticleDefCopy);
  Frames(2);

  car->DeleteAirHelpers();
  EXPECT_TRUE(car->m_AirHelpers.empty());
  EXPECT_FALSE(IsLive(listed[0]));
  EXPECT_FALSE(IsLive(listed[1]));

  // A helper the level took away first is skipped; the rest go with the car.
  car->HandleDeveloperKey(0x2D, true, 0);
  car->AddAirHelper();
  ASSERT_EQ(car->m_AirHelpers.size(), 2u);
  IGSObject* kept = car->m_AirHelpers[1];
  // The entry in the car's list outlives the helper here, so the car's own clean-up meets an
  // object that is already gone.
  engine::ObjectManager().DeleteObject(car->m_AirHelpers[0]);
  engine::ObjectManager().DeleteObject(car);
  EXPECT_FALSE(IsLive(kept));
  // Stepping on shows that nothing left in the level still works with the deleted car or its
  // helpers.
  Frames(2);
}

TEST_F(RaceCarRiderTest, AFastPlayerWakesTheFlyByPointsWithinReach) {
  // Puts the test class under the interface's class name, so that a lookup by that name finds
  // these points.
  names.names[ISpeedSoundObject::kClassName] = &TestSpeedSoundObject::s_RTTI;
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  auto place = [this](const vec3& at) {
    auto* point = dynamic_cast<TestSpeedSoundObject*>(Module()->CreateObject(&TestSpeedSoundObject::s_RTTI, true,
                                                                             nullptr));
    mtx43 world;
    world.SetRow(3, at);
    point->SetWorldMatrix(world);
    return point;
  };
  const vec3 here = player->GetWorldPosition();
  // The two points lie on either side of the reach: 900 must be woken, 1100 must not.
  TestSpeedSoundObject* near = place(here + vec3(0.0f, 0.0f, 900.0f));
  TestSpeedSoundObject* far = place(here + vec3(0.0f, 0.0f, 1100.0f));
  ASSERT_TRUE(near && far);

  player->SetupSounds();
  bool scheduled = false;
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(player)) {
    // The period is compared with a tolerance, since 0.1 has no exact binary form.
    scheduled = scheduled || (std::string(call.method->GetName()) == "UpdateSoundFX" && call.repeating &&
                              std::abs(call.period - 0.1) < 1e-6);
  }
  EXPECT_TRUE(scheduled) << "the player's car checks ten times a second";
  player->m_SpeedKmhCache = 20.0f;
  player->m_SpeedKmhDirty = false;
  player->UpdateSoundFX();
  EXPECT_TRUE(near->starts.empty()) << "too slow";

  // The speed threshold lies between 20 and 30. The flag is cleared again so that this call, too,
  // reads the written speed.
  player->m_SpeedKmhCache = 30.0f;
  player->m_SpeedKmhDirty = false;
  player->UpdateSoundFX();
  // Exactly one start is expected, which also shows that the slow call before left nothing behind.
  ASSERT_EQ(near->starts.size(), 1u);
  EXPECT_EQ(near->starts[0], static_cast<IGSObject*>(player));
  EXPECT_TRUE(far->starts.empty());
}

}  // namespace
}  // namespace kelvo_test
