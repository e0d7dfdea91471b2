// The race car as the race game runs it: the game booted by class name, a
// race level written and loaded, the race mode creating its racers by class
// name as race cars, a race car of the level file, and frames stepped.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "platform/filesystem/crash_log.h"
#include "race/Quad/DrivetrainOffRoad.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CurveManager.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Lines with a leading exclamation mark declare a call and its argument types, and the rest use
// them. The values are picked to reach the edges: multipliers outside 0 to 1, a low flight-sound
// limit above the high one, a sound that does not exist, a text where a number is wanted, and a
// second Car block that repeats a setting of the first.
constexpr const char* kParams =
    "!Car()\n!CrashShakeAmplitude(f)\n!Displacement(f)\n!Power(f)\n!PullMul(f)\n!PushMul(f)\n"
    "!MaxAirRotation(f)\n!SetMaxRPM(f)\n!SetTyresType(i)\n!SetFrictionModifierLong(s)\n!TorqueMod(f)\n"
    "!RegCoef(f)\n!UseCoef(f)\n!Nitro()\n!FlightSound(s, f, f, f)\n!CollisionArea(s)\n!Position(f, f, f)\n"
    "!Size(f, f, f)\n!Color(f, f, f, f)\n"
    "Car() {\n"
    "  CrashShakeAmplitude(50.0)\n"
    "  Displacement(1500.0)\n"
    "  Power(250.0)\n"
    "  PullMul(1.7)\n"
    "  PushMul(-0.2)\n"
    "  MaxAirRotation(1.2)\n"
    "  FlightSound(\"NoSuchSound\", 200.0, 150.0, 2.0)\n"
    "  CollisionArea(\"front\") {\n    Position(1.0, 0.5, 2.0)\n    Size(0.5, 0.5, 0.5)\n"
    "    Color(1.0, 0.0, 0.0, 0.3)\n  }\n"
    "  Nitro() {\n    TorqueMod(1.4)\n    RegCoef(0.002)\n    UseCoef(0.003)\n  }\n"
    "}\n"
    "Car() {\n"
    "  CrashShakeAmplitude(75.0)\n"
    "  SetMaxRPM(9000.0)\n"
    "  SetTyresType(3)\n"
    "  SetFrictionModifierLong(\"text\")\n"
    "}\n";

// Mud and Water carry a zero where none is accepted. Sand has a valid multiplier and leaves its
// time delta out, which shows the default.
constexpr const char* kSurfaces =
    "!Surface(s)\n!TargetSpeedKMH(f)\n!EnginePowerMul(f)\n!SlowingFactor(f)\n!SlowingTimeDelta(f)\n"
    "Surface(\"Sand\") {\n  EnginePowerMul(0.5)\n  SlowingFactor(0.0)\n}\n"
    "Surface(\"Mud\") {\n  EnginePowerMul(0.0)\n}\n"
    "Surface(\"Water\") {\n  SlowingTimeDelta(0.0)\n}\n"
    "Surface(\"Lava\") {\n  EnginePowerMul(0.1)\n}\n";

class RaceCarGameTest : public RaceCarFixture {};

// A race car another machine owns: its wheels follow the replicated steering.
class TestRemoteRaceCar : public RaceCar {
 public:
  static CRTTIGameScript<TestRemoteRaceCar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Denying ownership is the one change from RaceCar, and it sends the wheels down the path that
  // reads m_fSteerInput instead of the angle passed to them.
  bool IsNetOwner() override { return false; }
};
CRTTIGameScript<TestRemoteRaceCar> TestRemoteRaceCar::s_RTTI("TestRemoteRaceCar", 0x2FB61, &NoRTTIFields,
                                                             &RaceCar::s_RTTI);

// Follows one race from boot to finish, so the order matters: the gearbox is looked at before the
// start, then with the race running, and the finish comes last.
TEST_F(RaceCarGameTest, RacersAreRaceCarsOnTheOffRoadDrivetrainAndAnswerTheRace) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  // The two the mode made and the level's own car, which joins the race.
  ASSERT_EQ(mode->GetRacerCount(), 3);
  RaceCar* ai = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (racer->IsAIRacer()) ai = dynamic_cast<RaceCar*>(racer);
  }
  ASSERT_NE(ai, nullptr);
  EXPECT_TRUE(mode->HasRacer(Yard()));
  EXPECT_FALSE(player->IsAIRacer());
  EXPECT_TRUE(ai->IsAIRacer());
  EXPECT_TRUE(player->IsInputActive());
  EXPECT_FALSE(ai->IsInputActive());
  EXPECT_STREQ(player->m_sPhysicsScript.c_str(), "Data/Physics/Vehicle/CarOffRoad.phx");

  auto* engine = dynamic_cast<EngineOffRoad*>(player->GetEngine());
  auto* gearbox = dynamic_cast<GearboxOffRoad*>(player->GetGearbox());
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(gearbox, nullptr);
  EXPECT_NE(engine->GetSlideCoeffCurve(), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_NE(dynamic_cast<WheelOffRoad*>(player->GetWheel(i)), nullptr) << i;

  // The six-gear table, published as tweak values.
  const float table[] = {-3.8f, 0.0f, 2.85f, 1.9f, 1.5675f, 1.2825f, 0.9975f, 0.637f};
  // The count covers forward gears alone, while the table has eight entries with reverse and
  // neutral in front.
  EXPECT_EQ(gearbox->GetGearsNum(), 6);
  // GetRatio takes an index shifted by one: 0 is reverse with -3.8, 1 is neutral with 0 and 2 is
  // first gear with 2.85.
  for (int gear = -1; gear <= 6; ++gear) EXPECT_FLOAT_EQ(gearbox->GetRatio(gear + 1), table[gear + 1]) << gear;
  const int sixth = engine::Tools().FindTweakValue("Gearbox", "Gear 6");
  // Zero is the answer for a tweak value that was not found.
  ASSERT_NE(sixth, 0);
  EXPECT_FLOAT_EQ(engine::Tools().GetTweakValue(sixth), 0.637f);
  // GetGearRatio and SetGearRatio count gears without the shift, so 0 is neutral. Its ratio stays
  // 0 whatever is set, while gear 2 takes the new value and passes it on to its tweak value.
  gearbox->SetGearRatio(0, 5.0f);
  gearbox->SetGearRatio(2, 2.0f);
  EXPECT_FLOAT_EQ(gearbox->GetGearRatio(0), 0.0f);
  EXPECT_FLOAT_EQ(gearbox->GetGearRatio(2), 2.0f);
  EXPECT_FLOAT_EQ(engine::Tools().GetTweakValue(engine::Tools().FindTweakValue("Gearbox", "Gear 2")), 2.0f);

  // Before the start the box stays in neutral whatever the rider asks.
  player->OnInputAction(0, 1.0f);
  Frames(30);
  gearbox->Update(player);
  EXPECT_EQ(gearbox->GetGear(), 0);
  // In neutral GetGear gives 0 while GetCurrentGear still gives 1. The two agree once a gear is
  // in, as checked after the start.
  EXPECT_EQ(gearbox->GetCurrentGear(), 1);

  // Once the race runs the launch revs the engine to half its maximum and
  // takes the box out of neutral.
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  player->OnInputAction(0, 1.0f);
  Frames(3);
  gearbox->Update(player);
  EXPECT_GE(gearbox->GetGear(), 1);
  // The margin of one revolution absorbs rounding around the half-maximum mark.
  EXPECT_GE(engine->GetRPM(), engine->GetMaxRPM() * 0.5f - 1.0f);
  EXPECT_EQ(gearbox->GetCurrentGear(), gearbox->GetGear());

  // The race's questions.
  EXPECT_FALSE(player->HasFinished());
  player->FinishRace(42.0f);
  EXPECT_TRUE(player->HasFinished());
  EXPECT_TRUE(player->IsFinishedMarked());
  EXPECT_FLOAT_EQ(player->GetFinishTime(), 42.0f);
  EXPECT_TRUE(IsRacerFinished(player));
  // Record index 1 is worth 2 points here, while the computer racer, which was given no index, has
  // none.
  player->SetRaceRecordIndex(1);
  EXPECT_EQ(GetRacerPoints(player), 2);
  EXPECT_EQ(GetRacerPoints(ai), 0);
  EXPECT_NE(player->GetRacerName(), ai->GetRacerName());
}

TEST_F(RaceCarGameTest, TheCarOfTheLevelReadsItsParameterFile) {
  // The file has to exist before Boot, because the cars read their parameters while the level
  // loads.
  WriteDataFile("quad_params.scr", kParams);
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->IsAI());
  // A later block wins; a wrongly typed value is 0, not the default.
  EXPECT_FLOAT_EQ(car->CrashShakeAmplitude, 75.0f);
  // The text given for the long friction modifier ends up as 0 in this field.
  EXPECT_FLOAT_EQ(car->m_fLongGrip, 0.0f);
  EXPECT_EQ(car->GetWheel(0)->GetTyreIndex(), 3);
  // Displacement 1500 without turbo wins over SetMaxRPM wherever it stands.
  EXPECT_FLOAT_EQ(car->GetEngine()->GetMaxRPM(), 5800.0f);
  EXPECT_FLOAT_EQ(car->GetEngine()->GetSportMix(), 0.6f);
  EXPECT_FLOAT_EQ(car->Power, 250.0f);
  // Multipliers are held between 0 and 1, so 1.7 becomes 1 and the -0.2 of PushMul becomes 0.
  EXPECT_FLOAT_EQ(car->PullMul, 1.0f);
  EXPECT_FLOAT_EQ(car->PushMul, 0.0f);
  EXPECT_FLOAT_EQ(car->MaxAirRotation, 1.2f);
  // A sound that cannot be found leaves the name empty, but the limits and volume beside it are
  // still taken.
  EXPECT_EQ(std::string(car->m_FlightSoundName.c_str()), "");
  // The low limit must lie below the high one, so 200 against 150 is pulled down to 150 - 1 = 149.
  EXPECT_FLOAT_EQ(car->m_FlightSoundLow, 149.0f);
  EXPECT_FLOAT_EQ(car->m_FlightSoundHigh, 150.0f);
  EXPECT_FLOAT_EQ(car->m_FlightSoundVolume, 1.0f);
  EXPECT_FLOAT_EQ(car->GetNitroTorqueFactor(), 1.4f);
  ASSERT_EQ(car->m_CollisionAreas.size(), 1u);
  // The file gives metres and the car keeps centimetres, so 2.0 becomes 200.
  EXPECT_FLOAT_EQ(car->m_CollisionAreas[0].position.z, 200.0f);
  // The alpha of 0.3 in the file is not kept. The area's colour ends up opaque.
  EXPECT_FLOAT_EQ(car->m_CollisionAreas[0].color.w, 1.0f);

  // The vehicle parameters are read once for the whole process.
  const char* collisions = "Data/Logic/VehicleParams/RaceCarQuad_Collisions.scr";
  WriteDataFile(collisions,
                "!BarrierSpeedLimit(f)\n!EvaluationFunction(s)\n!FallFactor(f)\n"
                "BarrierSpeedLimit(36.0)\nEvaluationFunction(\"pow\")\nFallFactor(700.0)\n");
  ReadVehicleParamsFile("RaceCarQuad_Collisions.scr");
  // The limit is written in km/h and stored in cm/s: 36 * 27.7778 is 1000, with a small tolerance
  // for rounding.
  EXPECT_NEAR(GetVehicleParams().BarrierSpeedLimit, 1000.0f, 0.01f);
  EXPECT_FLOAT_EQ(GetVehicleParams().EvaluationFunction(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(GetVehicleParams().FallFactor, 700.0f);
  WriteDataFile(collisions, "!FallFactor(f)\nFallFactor(1.0)\n");
  // With the script cache emptied, a second read would see the new factor of 1. That 700 survives
  // shows the parameters themselves are held, which is why the fixture resets them around each
  // test.
  ClearScriptCache();
  ReadVehicleParamsFile("RaceCarQuad_Collisions.scr");
  EXPECT_FLOAT_EQ(GetVehicleParams().FallFactor, 700.0f);

  // The same file read by a computer rider.
  car->SetUpRacer(nullptr, -1, 0, 0);
  car->ParseCarParams();
  // A computer rider gets 0.4 where the file says 1.2, and a nitro regeneration of 0.0015 where it
  // says 0.002. The player's limits above do not carry over to it.
  EXPECT_FLOAT_EQ(car->MaxAirRotation, 0.4f);
  EXPECT_FLOAT_EQ(car->m_NitroRegeneration, 0.0015f);
}

TEST_F(RaceCarGameTest, DifficultSurfacesRefuseZeroesAndSandSapsThePowerOnce) {
  WriteDataFile("DifficultSurfaces.scr", kSurfaces);
  // The refusals are logged during loading, so the capture has to be open before Boot.
  fs::crashlog::Capture log;
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  // Records start at the block defaults; a zero multiplier or time delta is refused.
  EXPECT_FLOAT_EQ(car->m_DifficultSurfaces[kDifficultSand].EnginePowerMul, 0.5f);
  EXPECT_FLOAT_EQ(car->m_DifficultSurfaces[kDifficultSand].SlowingTimeDelta, 1.0f);
  EXPECT_FLOAT_EQ(car->m_DifficultSurfaces[kDifficultMud].EnginePowerMul, 1.0f);
  EXPECT_FLOAT_EQ(car->m_DifficultSurfaces[kDifficultWater].SlowingTimeDelta, 1.0f);
  EXPECT_NE(log.text().find("surface \"Mud\" refused"), std::string::npos);
  EXPECT_NE(log.text().find("surface \"Water\" refused"), std::string::npos);

  // Without a terrain map every car is on sand: its power is halved once.
  const float before = car->Power;
  car->UpdateDifficultSurfaces(0.02f);
  // The second update finds the surface already active and must not halve again, or the power
  // would fall to a quarter.
  car->UpdateDifficultSurfaces(0.02f);
  EXPECT_TRUE(car->m_DifficultSurfaces[kDifficultSand].active);
  EXPECT_FLOAT_EQ(car->Power, before * 0.5f);
  // Leaving gives back exactly what entering took, so the two have to stay paired.
  car->LeaveDifficultSurface(kDifficultSand);
  EXPECT_FLOAT_EQ(car->Power, before);
  // The terrain query answers dirt without a map, separately from the difficult surface, which
  // falls back to sand.
  EXPECT_EQ(car->GetTerrainSurface(0.0f, 0.0f, 0.0f), kTerrainDirt);
}

TEST_F(RaceCarGameTest, TheShippedSurfaceAndLightFilesReachThePlayersQuad) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  // Every surface of the shipped file is read, each with its own values.
  struct Expected {
    int index;
    float target, power, slowing, sliding;
  };
  for (const Expected& e : {Expected{kDifficultWater, 35.0f, 0.7f, 0.3f, 0.8f},
                            Expected{kDifficultSand, 70.0f, 0.92f, 0.05f, 0.95f},
                            Expected{kDifficultRough, 80.0f, 0.95f, 0.05f, 1.0f},
                            Expected{kDifficultMud, 45.0f, 0.8f, 0.2f, 0.7f}}) {
    const DifficultSurface& surface = car->m_DifficultSurfaces[e.index];
    EXPECT_FLOAT_EQ(surface.TargetSpeedKMH, e.target) << e.index;
    EXPECT_FLOAT_EQ(surface.EnginePowerMul, e.power) << e.index;
    EXPECT_FLOAT_EQ(surface.SlowingFactor, e.slowing) << e.index;
    EXPECT_FLOAT_EQ(surface.SlowingTimeDelta, 0.5f) << e.index;
    EXPECT_FLOAT_EQ(surface.SlidingFrictionMul, e.sliding) << e.index;
    // Reading the file only fills the records. A surface becomes active through
    // UpdateDifficultSurfaces.
    EXPECT_FALSE(surface.active) << e.index;
  }
  // The player's quad carries the two shipped lights.
  ASSERT_EQ(car->m_EerieLightObjects.size(), 2u);
  auto* ahead = dynamic_cast<LightObject*>(car->m_EerieLightObjects[0]);
  ASSERT_NE(ahead, nullptr);
  EXPECT_FLOAT_EQ(ahead->GetIntensity(), 0.6f);
  EXPECT_FLOAT_EQ(ahead->GetColor().z, 1.0f);
  EXPECT_EQ(car->m_EerieLights.targets.size(), 2u);
}

TEST_F(RaceCarGameTest, InputActionsBecomeThrottleBrakeAndSteering) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  car->OnInputAction(0, 1.0f);
  // Action 0 drives forward and action 1 against it. ThrottleAmount is the difference, 1.0 - 0.3 =
  // 0.7, while m_fThrottle still reads 1.
  car->OnInputAction(1, 0.3f);
  EXPECT_FLOAT_EQ(car->ThrottleAmount, 0.7f);
  EXPECT_FLOAT_EQ(car->m_fThrottle, 1.0f);
  car->OnInputAction(0, 0.3f);
  car->OnInputAction(1, 1.0f);
  EXPECT_FLOAT_EQ(car->ThrottleAmount, 0.0f);
  // With the inputs swapped the difference is -0.7, which turns into brake 0.7 and no throttle.
  EXPECT_FLOAT_EQ(car->m_fBrake, 0.7f);
  EXPECT_FLOAT_EQ(car->m_fThrottle, 0.0f);
  car->OnInputAction(0, 0.0f);
  car->OnInputAction(1, 0.0f);
  EXPECT_FLOAT_EQ(car->m_fThrottle, 0.0f);
  EXPECT_FLOAT_EQ(car->m_fBrake, 0.0f);
  // Without control (a computer rider) the values are only kept.
  car->SetUpRacer(nullptr, -1, 0, 0);
  car->OnInputAction(0, 1.0f);
  // The same split holds for pressure: PressureDownInput remembers the 0.5 and PressureInput, the
  // value in effect, stays 0.
  car->OnInputAction(2, 0.5f);
  EXPECT_FLOAT_EQ(car->ForwardInput, 1.0f);
  EXPECT_FLOAT_EQ(car->m_fThrottle, 0.0f);
  EXPECT_FLOAT_EQ(car->PressureDownInput, 0.5f);
  EXPECT_FLOAT_EQ(car->PressureInput, 0.0f);

  // Developer keys: the power-play level and the wheels' suspension softness.
  const int level = car->m_PowerPlayLevel;
  car->HandleDeveloperKey(0x27, true, 0);
  EXPECT_EQ(car->m_PowerPlayLevel, level + 1);
  const float cfm = car->OdePhysicsBind()->GetWheelSuspensionCFM(2);
  car->HandleDeveloperKey(0x34, true, 0);
  // A higher CFM makes an ODE constraint softer. The step is 0.0001, so the tolerance has to be
  // far smaller to notice a missing one.
  EXPECT_NEAR(car->OdePhysicsBind()->GetWheelSuspensionCFM(2), cfm + 0.0001f, 1e-7f);

  struct CurveCase {
    int mode;
    float in, out;
  };
  // The cases sit where a curve could leave 0 to 1: tan(0.8) is about 1.03 and is cut to 1, a
  // negative input gives 0 instead of an invalid root, and the direct curve cuts 1.5 to 1. The
  // square root of 0.8 is 0.8944, hence the tolerance of 0.001.
  for (const CurveCase& c : {CurveCase{RaceCar::kCurveSqrt, 0.8f, 0.894f}, CurveCase{RaceCar::kCurveTan, 0.8f, 1.0f},
                             CurveCase{RaceCar::kCurveSin, 0.5f, 0.292f}, CurveCase{RaceCar::kCurveSqrt, -0.5f, 0.0f},
                             CurveCase{RaceCar::kCurveDirect, 1.5f, 1.0f}}) {
    car->m_InputCurveMode = c.mode;
    EXPECT_NEAR(car->ApplyInputCurve(c.in), c.out, 0.001f) << c.mode << " " << c.in;
  }
}

TEST_F(RaceCarGameTest, DetachedWheelsFlyOffAsFreeBodies) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  const auto looseWheels = [this] {
    int count = 0;
    for (IGSObject* object : Module()->GetObjects()) count += dynamic_cast<WheelOffRoadODE*>(object) ? 1 : 0;
    return count;
  };
  // The method is looked up by name and scheduled with no delay, so a frame has to run before the
  // loose wheels can be counted.
  car->CallMethodIn(RaceCar::s_RTTI.FindMethod("DetachWheels"), 0.0f);
  Frames(1);
  ASSERT_EQ(looseWheels(), 4);
  // The car keeps its own four wheels and merely stops drawing them. The loose ones are separate
  // objects.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(car->GetWheel(i)->IsRenderable()) << i;
  for (IGSObject* object : Module()->GetObjects()) {
    auto* loose = dynamic_cast<WheelOffRoadODE*>(object);
    if (!loose) continue;
    EXPECT_EQ(loose->GetPhysicsType(), WheelOffRoadODE::kPhysicsTypeLoose);
    const vec3 spin = loose->OdePhysicsBind()->GetBodyAngularVelocity(0);
    EXPECT_FLOAT_EQ(spin.x, 1200.0f);
    const vec3 v = loose->OdePhysicsBind()->GetBodyVelocity(0);
    // The length alone is checked, so the test does not tie down which way a wheel flies.
    EXPECT_NEAR(v.Length(), 100.0f, 0.01f);
    // One loose wheel is enough for the speed and spin checks, so the loop stops at the first.
    break;
  }
  car->DetachWheels();
  // A direct call acts at once and makes four more on top of the first four, so the count is 8
  // without a frame in between.
  EXPECT_EQ(looseWheels(), 8);
}

TEST_F(RaceCarGameTest, LeftWheelsSitHalfTurnedAndRecordTheirAnglesOnceTheRaceRuns) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  auto* left = dynamic_cast<WheelOffRoad*>(car->GetWheel(0));
  ASSERT_NE(left, nullptr);
  left->UpdateVisual(30.0f, 12.0f, 0.0f);
  // Before the start the angles passed in are not recorded, so both stay 0. The identical call
  // after RunToStart stores them.
  EXPECT_FLOAT_EQ(left->GetRotationAngle(), 0.0f);
  EXPECT_FLOAT_EQ(left->GetSteerAngle(), 0.0f);
  RunToStart(mode);
  left->UpdateVisual(30.0f, 12.0f, 0.0f);
  EXPECT_FLOAT_EQ(left->GetRotationAngle(), 30.0f);
  EXPECT_FLOAT_EQ(left->GetSteerAngle(), 12.0f);
  EXPECT_TRUE(left->IsFlagSet(0x8000));

  // The left-hand wheels are turned half round, the right-hand ones are not.
  const vec3 leftAxis = car->GetWheel(0)->GetWorldMatrix().GetRow(0);
  const vec3 rightAxis = car->GetWheel(1)->GetWorldMatrix().GetRow(0);
  // A half turn reverses the wheel's own x axis, so the dot product of a left and a right wheel is
  // -1. Even indices are on the left and odd ones on the right.
  EXPECT_NEAR(Dot(leftAxis, rightAxis), -1.0f, 1e-4f);
  EXPECT_NEAR(Dot(car->GetWheel(2)->GetWorldMatrix().GetRow(0), car->GetWheel(3)->GetWorldMatrix().GetRow(0)), -1.0f,
              1e-4f);

  // On another machine's car each frame closes ten frame times of the gap
  // to the replicated steering.
  auto* remote = dynamic_cast<RaceCar*>(Module()->CreateObject(&TestRemoteRaceCar::s_RTTI, true, nullptr));
  ASSERT_NE(remote, nullptr);
  auto* wheel = dynamic_cast<WheelOffRoad*>(remote->GetWheel(1));
  ASSERT_NE(wheel, nullptr);
  // With a step of 0.05 s, ten frame times make half of the gap per update. The frame that follows
  // puts the new step into use before the wheel is updated.
  engine::FrameLoop().SetStep(0.05);
  Frames(1);
  remote->m_fSteerInput = 1.0f;
  wheel->UpdateVisual(10.0f, 5.0f, 0.0f);
  // Full steering input aims at -30 degrees, so the wheel goes from 0 to -15 and then to -22.5,
  // half of what remains each time. The 5 degrees passed in play no part.
  EXPECT_NEAR(wheel->GetSteerAngle(), -15.0f, 1e-3f);
  wheel->UpdateVisual(10.0f, 5.0f, 0.0f);
  EXPECT_NEAR(wheel->GetSteerAngle(), -22.5f, 1e-3f);
}

// The tyre forces reach the wheel bodies only through the averaged wheel
// force; a race car that never fed it stood still at full throttle.
TEST_F(RaceCarGameTest, APlainRaceCarAtFullThrottleCoversGroundInThreeSeconds) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  // Comparing the class records demands exactly RaceCar, where a cast would also let a derived
  // class through.
  ASSERT_EQ(car->GetRTTI(), &RaceCar::s_RTTI) << "the test is about the plain race car, not the quad";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const vec3 start = car->GetWorldPosition();
  // Rounding to the nearest whole number keeps a quotient just under it from losing a frame.
  const int frames = static_cast<int>(std::lround(3.0 / engine::FrameLoop().GetStep()));
  for (int i = 0; i < frames; ++i) {
    car->OnInputAction(0, 1.0f);
    Frames(1);
  }
  vec3 moved = car->GetWorldPosition() - start;
  // Height is left out so that dropping or settling on the suspension does not pass for driving.
  moved.y = 0.0f;
  EXPECT_GT(moved.Length(), 500.0f) << "moved " << moved.Length() << " cm in 3 s";
  EXPECT_GT(car->GetSpeedKmh(), 5.0f);
  // A zero average on a wheel points straight to the missing force, which the distance alone would
  // not show.
  for (int i = 0; i < 4; ++i) EXPECT_NE(car->GetWheelForceAverage(i), vec3()) << "wheel " << i;
}

}  // namespace
}  // namespace kelvo_test
