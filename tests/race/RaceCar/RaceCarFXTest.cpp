// The race car's frame as the game runs it: the race booted by class name on
// a written level, racers made by the race mode, frames stepped.

#include <gtest/gtest.h>

#include "race/RaceCar/RespawnReason.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "race/AI/TarskVehicleController.h"
#include "race/RaceCar/Effects/FXCarNick.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace race_car_fx_test {

// The record below wants a function that registers fields; this one is empty because the class
// adds none.
void RaceCarFXNoFields() {}

// Counts how often its car asks it to update.
class CountingRaceController : public TarskVehicleController {
 public:
  static CRTTIGameScript<CountingRaceController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Does not call the base version, so the controller gives the car no driving input here and each
  // call leaves just its count.
  void UpdateControls() override { ++calls; }
  int calls = 0;
};
CRTTIGameScript<CountingRaceController> CountingRaceController::s_RTTI("CountingRaceController", 0x2FE41, &RaceCarFXNoFields,
                                                                       &TarskVehicleController::s_RTTI);

namespace {

class RaceCarFXTest : public kelvo_test::RaceCarFixture {
 protected:
  // The effect state is static and shared by all race cars, so what an earlier test left, such as
  // the time of the last nearest-racer sort, would otherwise decide this test's results.
  void SetUp() override {
    RaceCarFixture::SetUp();
    RaceCar::ResetSharedFXStateForTests();
  }
  void TearDown() override {
    RaceCarFixture::TearDown();
    // Comes after the base teardown, so anything the cars change in the shared state while the
    // race is taken down is wiped too.
    RaceCar::ResetSharedFXStateForTests();
  }
  // Keeps the order of the mode's racer list, on which the indices in the smoke test rest. A racer
  // whose object is not a RaceCar gives a null entry.
  std::vector<RaceCar*> Racers() const {
    std::vector<RaceCar*> cars;
    for (IRaceModeRacer* racer : mode->GetRacers()) cars.push_back(dynamic_cast<RaceCar*>(racer->GetRacerObject()));
    return cars;
  }
  // The fixture owns the camera and the module gets a bare pointer, so the camera has to live as
  // long as the view does; as a member it lasts past TearDown.
  IBaseCamera* AddCamera(const vec3& at) {
    camera = std::make_unique<IBaseCamera>();
    camera->FromForwardUpPos(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), at);
    Module()->AddView("test", camera.get(), 0.0f, 0.0f, 1.0f, 1.0f);
    return camera.get();
  }
  // Replaces the position row alone, so the car keeps its heading and tilt. Speed is not touched
  // either: a car that was moving goes on moving in the next frame.
  static void Place(RaceCar* car, const vec3& at) {
    mtx43 world = car->GetWorldMatrix();
    world.SetRow(3, at);
    car->SetWorldMatrix(world);
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  std::unique_ptr<IBaseCamera> camera;
};

TEST_F(RaceCarFXTest, TheControllerIsAskedOncePerFrameAlsoForACarOutOfPlay) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  auto* controller = dynamic_cast<CountingRaceController*>(
      Module()->CreateObject(&CountingRaceController::s_RTTI, true, nullptr));
  ASSERT_NE(controller, nullptr);
  car->m_VehicleController = controller;
  // The car keeps both a pointer and an ID for its controller. They are changed together so that
  // both name the counting one.
  car->m_VehicleControllerId = controller->GetID();
  Frames(3);
  EXPECT_EQ(controller->calls, 3);
  car->m_InPlay = false;
  const int counter = car->m_FrameCounter;
  Frames(2);
  // 3 calls from before plus one for each of the 2 frames out of play: the controller is asked
  // ahead of the point where such a car stops.
  EXPECT_EQ(controller->calls, 5);
  EXPECT_EQ(car->m_FrameCounter, counter) << "a car out of play stops after the base post-update";
}

TEST_F(RaceCarFXTest, GhostColourFadesWithDistanceFromTheViewedRacer) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  RaceCar* car = Yard();
  ASSERT_TRUE(player && car);
  mode->SetViewedRacer(player);
  struct Case {
    float distance;
    float alpha;
  };
  // The fade runs from 100 to 400: alpha = (distance - 100) / 300, held between 0 and 1. At 250
  // that is 150 / 300 = 0.5; 99 stays at 0 and 900 at 1.
  for (const Case& c : {Case{99.0f, 0.0f}, Case{100.0f, 0.0f}, Case{250.0f, 0.5f}, Case{400.0f, 1.0f},
                        Case{900.0f, 1.0f}}) {
    Place(car, player->GetWorldPosition() + vec3(c.distance, 0.0f, 0.0f));
    const vec4 colour = car->GetGhostColour();
    EXPECT_NEAR(colour.x, c.alpha, 1e-4f) << c.distance;
    EXPECT_NEAR(colour.w, c.alpha, 1e-4f) << c.distance;
  }
  // By distance alone the viewed racer, 0 away from itself, would be fully faded, so it has to be
  // exempt from the rule.
  EXPECT_FLOAT_EQ(player->GetGhostColour().w, 1.0f) << "the viewed racer itself stays opaque";
}

TEST_F(RaceCarFXTest, OnlyTheFourRacersNearestTheCameraMaySmokeReSortedEveryTenthOfASecond) {
  mode = Boot(4);
  ASSERT_NE(mode, nullptr);
  std::vector<RaceCar*> cars = Racers();
  ASSERT_EQ(cars.size(), 5u);
  // The camera has the same height as the cars placed below, so a car's x is its whole distance.
  AddCamera(vec3(0.0f, 100.0f, 0.0f));
  // Two racers at one distance: the one listed first keeps its place.
  const float distances[5] = {500.0f, 300.0f, 300.0f, 900.0f, 100.0f};
  for (int i = 0; i < 5; ++i) {
    cars[static_cast<size_t>(i)]->m_InPlay = true;
    Place(cars[static_cast<size_t>(i)], vec3(distances[i], 100.0f, 0.0f));
  }
  // Frames run during the boot may have sorted already; without this reset the next ask could keep
  // that older result.
  RaceCar::ResetSharedFXStateForTests();
  cars[0]->MarkNearestRacers();
  // In order of distance: car 4 at 100, cars 1 and 2 at 300, car 0 at 500, car 3 at 900. The first
  // four may smoke, so only car 3 is left out.
  const bool expected[5] = {true, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cars[static_cast<size_t>(i)]->m_NearCamera, expected[i]) << i;

  Place(cars[3], vec3(50.0f, 100.0f, 0.0f));
  // Any car's ask serves all of them, since the timer and the result are shared; which car asks
  // makes no difference.
  cars[1]->MarkNearestRacers();
  EXPECT_FALSE(cars[3]->m_NearCamera) << "no new sort within 0.1 s";
  // A respawn moves a car far; the next ask sorts at once.
  cars[2]->Respawn(kRespawnReason_RESET, false, false);
  Place(cars[2], vec3(300.0f, 100.0f, 0.0f));
  // Car 2 goes back to 300 because the respawn moved it, and car 3 is put at 50 again, so the new
  // sort works on known distances.
  Place(cars[3], vec3(50.0f, 100.0f, 0.0f));
  cars[1]->MarkNearestRacers();
  EXPECT_TRUE(cars[3]->m_NearCamera) << "sorted again after the respawn";
  // Car 3 is now the farthest, yet keeps its flag, which shows that the respawn forced a single
  // sort and did not switch the 0.1 s limit off.
  Place(cars[3], vec3(900.0f, 100.0f, 0.0f));
  cars[1]->MarkNearestRacers();
  EXPECT_TRUE(cars[3]->m_NearCamera) << "and then not again within 0.1 s";
  Place(cars[3], vec3(50.0f, 100.0f, 0.0f));
  // Seven frames are 7 / 60 = 0.117 s, just past the limit; six would land right on 0.1 s and
  // leave the outcome to rounding.
  Frames(7);
  cars[1]->MarkNearestRacers();
  EXPECT_TRUE(cars[3]->m_NearCamera);
  EXPECT_FALSE(cars[0]->m_NearCamera) << "the farthest drops out";
}

TEST_F(RaceCarFXTest, FrameTimersCountFlightAndGroundAndBrakeHold) {
  // The level's car starts high above flat ground and falls for about two seconds.
  const std::string yard =
      "object(\"RaceCar\", \"Yard\") {\n  text(\"m_sMeshName\", \"quad.msh\")\n  position([6000, 3000, 6000])\n}\n";
  mode = BootRace(0, FlatTerrain(10000.0f) + Spawners(2) + yard);
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  // The race's preparation respawned the car to the ground; it goes back up.
  car->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(6000.0f, 3000.0f, 6000.0f));
  // Half a second of flight. The air time is checked against 0.3 s only, which leaves room for
  // frames that do not count as flight.
  Frames(30);
  ASSERT_FALSE(car->m_WheelsOnGround);
  EXPECT_FLOAT_EQ(car->m_FrameGroundTime, 0.0f);
  EXPECT_GT(car->m_FrameAirTime, 0.3f);
  EXPECT_FLOAT_EQ(car->m_FrameLastAirTime, car->m_FrameAirTime);
  EXPECT_GT(car->m_GroundTimeRun, 0.0f) << "kept until the flight passes 1 s";
  // 30 + 40 frames make about 1.17 s in the air, past the 1 s after which the ground run is
  // cleared.
  Frames(40);
  EXPECT_FLOAT_EQ(car->m_GroundTimeRun, 0.0f);
  int frames = 0;
  while (!car->m_WheelsOnGround && frames++ < 600) Frames(1);
  ASSERT_TRUE(car->m_WheelsOnGround);
  // The loop stops at the first frame with wheels on the ground, so this flag is read in the very
  // frame of the landing.
  EXPECT_TRUE(car->m_JustLanded);
  EXPECT_GT(car->m_FrameLastAirTime, 1.0f) << "the flight's length stays after landing";
  EXPECT_FLOAT_EQ(car->m_FrameAirTime, 0.0f);
  EXPECT_GT(car->m_AirTimeRun, 1.0f) << "kept until the car has stood 1 s";
  // The quad may bounce; the run clears once it has stood a whole second.
  frames = 0;
  while (car->m_FrameGroundTime <= 1.0f && frames++ < 900) {
    // One of the two timers must be running in each frame, also through bounces; both at zero
    // would mean a frame counted as neither flight nor ground.
    EXPECT_TRUE(car->m_FrameGroundTime > 0.0f || car->m_FrameAirTime > 0.0f);
    Frames(1);
  }
  ASSERT_GT(car->m_FrameGroundTime, 1.0f);
  EXPECT_FLOAT_EQ(car->m_AirTimeRun, 0.0f);

  car->m_BrakeHeldTime = 0.5f;
  // Both pedals are let go first, because the hold time is expected to run down only while the car
  // is not braking.
  car->Brake(0.0f, true);
  car->Accelerate(0.0f, true);
  ASSERT_FALSE(car->IsBraking());
  Frames(6);
  // The hold drains at twice real time: 6 frames are 0.1 s and take 0.2 off, leaving 0.3. The 60
  // frames after that would take 2.0 more, so the value must stop at 0.
  EXPECT_NEAR(car->m_BrakeHeldTime, 0.5f - 2.0f * 6.0f / 60.0f, 1e-4f);
  Frames(60);
  EXPECT_FLOAT_EQ(car->m_BrakeHeldTime, 0.0f);
}

TEST_F(RaceCarFXTest, EffectsLoadOncePerCarAndMissingFilesGiveNone) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  IFXManager& fx = engine::FXManager();
  // Handle 0 stands for no effect, so a missing file leaves the car without that effect and does
  // not stop the boot.
  EXPECT_EQ(car->m_CrashSequenceFX, 0) << "no crash sequence file in the data";
  EXPECT_NE(fx.FindTemplateHandle(RaceCar::kExplosionSequenceFile), 0) << "the blast is in the data";
  EXPECT_NE(car->m_TrailEmitter, 0);
  ASSERT_NE(fx.FindAttached(car->m_TrailEmitter), nullptr);
  EXPECT_FALSE(fx.FindAttached(car->m_TrailEmitter)->enabled) << "the trail waits until the engine needs it";
  EXPECT_EQ(car->m_LevelEmitterId, 0) << "environment 0 has no ambient debris";
}

TEST_F(RaceCarFXTest, SkinsPaintEveryPartAndAreRefusedWhileLocked) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  RaceCar* player = Player(mode);
  ASSERT_TRUE(car && player);
  // Two model objects of the level stand in as mounted parts.
  auto* own = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  auto* plain = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_TRUE(own && plain);
  // The flag decides how a part is painted: true takes the car's skin by name, false keeps the
  // default skin and gets its own colour instead, here 0.9 in x.
  car->m_Parts = {{own, vec4(0.1f, 0.2f, 0.3f, 1.0f), true, 0}, {plain, vec4(0.9f, 0.8f, 0.7f, 1.0f), false, 1}};

  ASSERT_TRUE(car->ApplySkin("red"));
  EXPECT_STREQ(own->GetSkin(), "red");
  EXPECT_STREQ(plain->GetSkin(), "default");
  EXPECT_FLOAT_EQ(plain->GetMeshAttribute(3).x, 0.9f);
  // Holds in two cases: the element is hidden, or the mesh has none of that name and its ID is
  // below 0.
  EXPECT_TRUE(car->IsMeshElementHidden("testbox") || car->GetElementID("testbox") < 0);

  mode->SetViewedRacer(player);
  Place(car, player->GetWorldPosition() + vec3(250.0f, 0.0f, 0.0f));
  ASSERT_TRUE(car->ApplySkin("ghost"));
  // The ghost skin goes to every part, also to the one whose flag kept it out of the red skin.
  EXPECT_STREQ(plain->GetSkin(), "ghost");
  // At 250 from the viewed racer the ghost alpha is (250 - 100) / 300 = 0.5.
  EXPECT_NEAR(plain->GetMeshAttribute(0).w, 0.5f, 1e-4f);

  car->m_SkinLocked = true;
  EXPECT_FALSE(car->ApplySkin("blue"));
  // A refused skin returns false and leaves the parts as they were, still with the ghost skin from
  // the call before.
  EXPECT_STREQ(own->GetSkin(), "ghost");
  car->m_SkinLocked = false;

  // Only the flag is set and no skin is applied by hand; the car's own frame has to take up the
  // ghost look.
  car->m_IsGhostCar = true;
  Frames(1);
  EXPECT_TRUE(car->IsGhostApplied());
  // Well inside the fade's near edge: the quads settle by a centimetre or two in the frame.
  Place(car, player->GetWorldPosition() + vec3(60.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(own->GetMeshAttribute(2).w, 0.0f) << "the ghost colour follows the distance every frame";
}

TEST_F(RaceCarFXTest, PartSlotsSkipSlotThirteenAndNoSlotAndTakeTheFirstWithAMesh) {
  RaceCar::GarageSetup setup;
  auto part = [](int slot, const char* mesh) {
    RaceCar::GaragePart p;
    p.slot = slot;
    p.meshes[0] = mesh;
    return p;
  };
  setup.parts = {part(13, "a.msh"), part(-1, "b.msh"), part(2, ""), part(2, "c.msh"), part(2, "d.msh"),
                 part(12, "e.msh")};
  const std::vector<int> chosen = RaceCar::ChooseSlotParts(setup);
  // One entry per part, holding its slot or -1 for a part left out. Slots 13 and -1 are refused,
  // the first part for slot 2 has no mesh, the next one takes the slot, the third finds it taken,
  // and slot 12 is allowed.
  EXPECT_EQ(chosen, (std::vector<int>{-1, -1, -1, 2, -1, 12}));

  // Read as red, green and blue bytes: 0xFF / 255 = 1, 0x80 / 255 = 128 / 255 = 0.50196, 0x00 = 0.
  // Alpha has no byte in the number and comes out as 1.
  const vec4 colour = RaceCar::PaintColour(0xFF8000);
  EXPECT_FLOAT_EQ(colour.x, 1.0f);
  EXPECT_NEAR(colour.y, 0.5019608f, 1e-6f);
  EXPECT_FLOAT_EQ(colour.z, 0.0f);
  EXPECT_FLOAT_EQ(colour.w, 1.0f);

  // The part mesh class is not in this game: the car gets no parts.
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  car->InstallSlots(setup);
  car->ApplyPartPaint(setup);
  EXPECT_TRUE(car->m_Parts.empty());
  EXPECT_EQ(car->m_SkinName, "default");
  // Two more frames make sure that a car with an empty part list still gets through its update.
  Frames(2);
}

TEST_F(RaceCarFXTest, TheNameLabelShowsOnlyWhenSwitchedOnAndFollowsTheCar) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  auto* label = dynamic_cast<FXCarNick*>(car->m_CarNick);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetCar(), car);
  Frames(3);
  EXPECT_FALSE(label->IsShown()) << "the switch is off until someone sets it";
  EXPECT_EQ(label->GetEffect(), 0);

  car->SetDriverName(L"Zo\u00eb");
  car->SetShowNameLabel(true);
  Frames(1);
  ASSERT_TRUE(label->IsShown());
  const IFXManager::SEffect* effect = engine::FXManager().FindEffect(label->GetEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->text, L"Zo\u00eb");
  EXPECT_FLOAT_EQ(effect->colour[1], 1.0f);
  EXPECT_FLOAT_EQ(effect->colour[0], 0.0f);
  EXPECT_FLOAT_EQ(effect->scale.y, 0.5f);
  EXPECT_FLOAT_EQ(effect->value, 0.5f);
  const vec3 above = car->GetWorldPosition() + car->GetUpVector() * 180.0f;
  EXPECT_NEAR((effect->position - above).Length(), 0.0f, 1e-3f);
  // The shared definition is in use while a label shows and is given up when it hides, so the
  // count goes from 1 back to 0 below.
  EXPECT_EQ(FXPlayerNick::GetDefinitionUses(), 1);

  // Kept before the label hides, so the test can ask afterwards whether that very effect is gone
  // rather than just no longer named by the label.
  const int shownEffect = label->GetEffect();
  car->SetShowNameLabel(false);
  Frames(1);
  EXPECT_FALSE(label->IsShown());
  EXPECT_EQ(engine::FXManager().FindEffect(shownEffect), nullptr);
  EXPECT_EQ(FXPlayerNick::GetDefinitionUses(), 0);

  car->SetDriverName(L"");
  car->SetShowNameLabel(true);
  Frames(1);
  ASSERT_TRUE(label->IsShown());
  // Showing again makes a new effect, so it is looked up afresh and its counters cover only the
  // one frame since.
  effect = engine::FXManager().FindEffect(label->GetEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->textSets, 0) << "an empty name sets no text";
  EXPECT_EQ(effect->colourSets, 0);
  EXPECT_EQ(effect->positionSets, 1) << "the label still follows the car";
}

TEST_F(RaceCarFXTest, AnAILabelNeverShows) {
  mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  auto* label = dynamic_cast<FXAINick*>(Module()->CreateObject(&FXAINick::s_RTTI, true, nullptr));
  ASSERT_NE(label, nullptr);
  label->SetCar(car);
  // The switch that shows a car's own label is on, so only the kind of label can be what keeps
  // this one hidden.
  car->SetShowNameLabel(true);
  label->Update(true);
  Frames(2);
  // Updated with true before and false now, so neither kind of update may bring the label up.
  label->Update(false);
  EXPECT_FALSE(label->IsShown());
  EXPECT_EQ(label->GetEffect(), 0);
}

}  // namespace
}  // namespace race_car_fx_test
