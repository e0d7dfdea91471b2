// The canoe, the wagon horse and the lift on a booted race level: where the
// canoe sits on ground and on water, its wake and its hiding at the start;
// the horse's gait from speed, its phase across gaits and its hooves in and
// out of water; the lift's heights over its round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Vehicles/Spline/Canoe.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "games/RoriRUR/Game/Vehicles/Transport/Platform.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/race/Vehicles/SplineLabFixture.h"

namespace vehicles_test {
namespace {

// The road's first 5 km lie under water 40 over the plain, 10 m wide.
const std::string kRoadWater =
    "object(\"WaterCurrent\", \"RoadWater\") {\n  text(\"m_sMeshName\", \"frontier_river_current.msh\")\n"
    "  float(\"m_fSpeed\", 0)\n  position([20000, 0, 20000])\n  forward([1, 0, 0])\n}\n";

// A canoe on its own two waypoints 2000 ahead of it along +x.
std::string CanoeAt(const char* name, float x, float y, float z, const std::string& extra = "") {
  const std::string n = name;
  // The waypoints keep the canoe's y and z, so its path runs straight along its forward direction:
  // from x = 17000 they lie at 19000 and 21000.
  const std::string at = std::to_string(x + 2000.0f) + ", " + std::to_string(y) + ", " + std::to_string(z);
  const std::string next = std::to_string(x + 4000.0f) + ", " + std::to_string(y) + ", " + std::to_string(z);
  // Both waypoint names are built from the canoe's name, so each canoe in a level needs a name of
  // its own. The extra text goes inside the canoe's braces and must be whole property lines, each
  // with its line break.
  return "object(\"Waypoint\", \"" + n + "A\") {\n  position([" + at + "])\n  ref(\"cNext\", \"" + n + "B\")\n}\n" +
         "object(\"Waypoint\", \"" + n + "B\") {\n  position([" + next + "])\n}\n" + "object(\"Canoe\", \"" + n +
         "\") {\n  text(\"m_sMeshName\", \"frontier_canoe.msh\")\n  position([" + std::to_string(x) + ", " +
         std::to_string(y) + ", " + std::to_string(z) + "])\n  forward([1, 0, 0])\n  ref(\"cWaypoint\", \"" + n +
         "A\")\n" + extra + "}\n";
}

// Adds to the base fixture a boot with the road's water, a height probe and the state text that an
// object writes about itself, which lets tests check a mode by searching for a phrase such as
// "wake=on".
class CanoeHorseLiftGameTest : public SplineLabFixture {
 protected:
  void BootWithWater(const std::string& objects) {
    Boot(kRoadWater + objects);
  }
  // Lowest and highest height over a number of frames.
  std::pair<float, float> HeightRange(const ControlObject* object, int frames) {
    // One frame runs before the first reading, so the range starts from the height the object gave
    // itself and not from the one in the level text. The loop starts at 1 to make up for it: 120
    // asks for 120 frames in all.
    Frames(1);
    float low = object->GetWorldPosition().y, high = low;
    for (int i = 1; i < frames; ++i) {
      Frames(1);
      low = std::min(low, object->GetWorldPosition().y);
      high = std::max(high, object->GetWorldPosition().y);
    }
    return {low, high};
  }
  static std::string State(GameObject* object) {
    std::string text;
    object->DescribeState(text);
    return text;
  }
};

TEST_F(CanoeHorseLiftGameTest, OnGroundTheCanoeLiesStillOnWaterItRidesBelowTheSurfaceOnTheWaves) {
  BootWithWater(CanoeAt("Afloat", 17000.0f, 40.0f, 20000.0f) +
                CanoeAt("Simple", 17000.0f, 40.0f, 20300.0f, "  bool(\"m_UseSimplifiedPositioning\", 1)\n") +
                CanoeAt("Beached", 30000.0f, 0.0f, 30000.0f));
  // The afloat canoe must stay between 15.5 and 34.5, which is 25 give or take the larger wave and
  // a half unit to spare. It is written into the level at 40, so staying there would fail the
  // upper bound.
  struct Case {
    const char* name;
    float low, high;  // where its height must stay
    bool bobs;
  };
  // On water the hull sits 15 under the surface, the waves (9 and 5 high)
  // lifting and dropping it; one trace alone follows the surface itself;
  // the plain's ground is hard, where a canoe lies still on the traced height.
  for (const Case& c : {Case{"Afloat", 40.0f - 15.0f - 9.5f, 40.0f - 15.0f + 9.5f, true},
                        Case{"Simple", 40.0f - 0.01f, 40.0f + 0.01f, false},
                        Case{"Beached", -0.01f, 0.01f, false}}) {
    SCOPED_TRACE(c.name);
    auto* canoe = Find<Canoe>(c.name);
    ASSERT_NE(canoe, nullptr);
    // 120 frames are two seconds, time enough for the waves to move the hull by more than the 1
    // unit asked for below.
    const auto [low, high] = HeightRange(canoe, 120);
    EXPECT_GE(low, c.low);
    EXPECT_LE(high, c.high);
    if (c.bobs) EXPECT_GT(high - low, 1.0f) << "the waves move it";
    else EXPECT_EQ(high, low) << "no bobbing";
  }
  EXPECT_NE(State(Find<Canoe>("Afloat")).find("surface=water"), std::string::npos);
  EXPECT_NE(State(Find<Canoe>("Beached")).find("surface=ground"), std::string::npos);
}

TEST_F(CanoeHorseLiftGameTest, TheWakeRunsAboveTenAndACanoeHiddenAtTheStartWaitsForAScript) {
  BootWithWater(CanoeAt("Afloat", 17000.0f, 40.0f, 20000.0f) +
                CanoeAt("Hidden", 17000.0f, 40.0f, 20300.0f, "  bool(\"m_DisappearOnStart\", 1)\n"));
  auto* canoe = Find<Canoe>("Afloat");
  ASSERT_NE(canoe, nullptr);
  ASSERT_NE(canoe->GetWakeGenerator(), nullptr) << "the mesh has the oarsman's element";
  // The same canoe goes through the speeds in this order: 10 is still off, 11 is on, and the drop
  // from 300 to 5 shows that a running wake also stops.
  for (const auto& [speed, wake] : {std::pair{10.0f, "wake=off"}, std::pair{11.0f, "wake=on"},
                                    std::pair{300.0f, "wake=on"}, std::pair{5.0f, "wake=off"}}) {
    Launch(canoe, speed);
    Frames(2);
    EXPECT_NE(State(canoe).find(wake), std::string::npos) << speed << ": " << State(canoe);
  }
  auto* hidden = Find<Canoe>("Hidden");
  ASSERT_NE(hidden, nullptr);
  // Half a second of frames shows that the canoe does not come back by itself, only through the
  // Appear call.
  Frames(30);
  EXPECT_FALSE(hidden->IsRenderingEnabled());
  static_cast<iact_Appear*>(hidden)->Appear(nullptr);
  EXPECT_TRUE(hidden->IsRenderingEnabled());
}

TEST_F(CanoeHorseLiftGameTest, TheHorsesGaitFollowsSpeedAndTheFasterGaitHoldsWhereTwoOverlap) {
  Boot("object(\"HorseWagon\", \"Horse\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n"
       "  position([30000, 0, 30000])\n}\n");
  auto* horse = Find<HorseWagon>("Horse");
  ASSERT_NE(horse, nullptr);
  enum { kStand = 0, kWalk = 1, kTrot = 2, kRun = 3, kSprint = 4 };
  // At 205 walk and trot overlap, at 490 trot and run, at 1050 run and sprint, and there the gait
  // depends on the one before. After 300 the horse trots and keeps trotting at 205, while after
  // 100 it walks and keeps walking at the same speed.
  struct Case {
    float before;  // the speed that set the gait it is in (-1: none yet)
    float speed;
    int gait;
  };
  for (const Case& c : {Case{-1.0f, 205.0f, kWalk}, Case{100.0f, 205.0f, kWalk}, Case{300.0f, 205.0f, kTrot},
                        Case{0.0f, 205.0f, kWalk}, Case{700.0f, 490.0f, kRun}, Case{300.0f, 490.0f, kTrot},
                        Case{1500.0f, 1050.0f, kSprint}, Case{700.0f, 1050.0f, kRun}, Case{300.0f, 0.0f, kStand}}) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.speed));
    // Clears the gait left by the previous case; without it the first kind of case, with no gait
    // before, could not be tested.
    horse->InitGaits();
    if (c.before >= 0.0f) horse->SetRunSpeed(c.before);
    horse->SetRunSpeed(c.speed);
    EXPECT_EQ(horse->GetGait(), c.gait);
  }
  // Each moving gait is played at the rate that lays its stride on the ground.
  horse->SetRunSpeed(300.0f);
  // The rate is animation frames per unit of distance. The bounds allow about six percent around
  // 24 / 280, so roughly 0.081 to 0.091.
  const float rate = horse->GetGaitRate(kTrot);
  EXPECT_GT(rate, 24.0f / 280.0f / 1.06f);
  EXPECT_LT(rate, 24.0f / 280.0f / 0.94f);
  // An animation speed of 1 means 30 frames a second: at a rate of 24 / 280, a speed of 300 needs
  // about 25.7 frames a second, which is a speed of about 0.86.
  EXPECT_NEAR(horse->GetAnimSpeed(), 300.0f * rate / 30.0f, 1e-4f);
}

TEST_F(CanoeHorseLiftGameTest, FromTrotIntoRunTheHorseKeepsItsPhase) {
  Boot("object(\"HorseWagon\", \"Horse\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n"
       "  position([30000, 0, 30000])\n}\n");
  auto* horse = Find<HorseWagon>("Horse");
  ASSERT_NE(horse, nullptr);
  horse->SetRunSpeed(300.0f);
  const int trot = horse->GetGaitAnimation(2), run = horse->GetGaitAnimation(3);
  // The two cycles may differ in length, so the phase is compared as a fraction of each and not as
  // a frame number.
  const float trotFrames = horse->GetLastFrame(trot) - horse->GetFirstFrame(trot);
  const float runFrames = horse->GetLastFrame(run) - horse->GetFirstFrame(run);
  float phase = 0.0f;
  // Waits for the trot to come to about two fifths of its cycle. That far from the cycle's start,
  // a run that began at its first frame would miss the expected place clearly. The asserts after
  // the loop fail if two seconds pass without reaching it.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    phase = std::fmod(horse->GetAnimFrame(trot), trotFrames) / trotFrames;
    if (phase > 0.35f && phase < 0.45f) break;
  }
  ASSERT_GT(phase, 0.35f);
  ASSERT_LT(phase, 0.45f);
  horse->SetRunSpeed(700.0f);
  ASSERT_EQ(horse->GetGait(), 3);
  Frames(1);
  // The phase carried over, plus the one frame stepped since the change: a sixtieth of a second at
  // 30 animation frames a second times the animation speed.
  const float expected = runFrames * phase + horse->GetAnimSpeed() * 30.0f / 60.0f;
  EXPECT_NEAR(horse->GetAnimFrame(run), expected, 0.05f) << "the run starts as far into its cycle as the trot was";
}

TEST_F(CanoeHorseLiftGameTest, AtSpeedInWaterTheHoovesSplashAtTheSurfaceAndOnLandTheyRaiseDust) {
  // The wading horse stands at x = 21000 on the flooded stretch of the road, the dry one far off
  // on the plain. They share one wagon, so only their places can make their hooves differ.
  BootWithWater(Road(3) + Mover("ObjectMovedAlongSpline", "Wagon", "Road0") +
                "object(\"HorseWagon\", \"Wading\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n"
                "  position([21000, 0, 20000])\n}\n"
                "object(\"HorseWagon\", \"Dry\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n"
                "  position([30000, 0, 30000])\n}\n");
  auto* wagon = Find("Wagon");
  auto* wading = Find<HorseWagon>("Wading");
  auto* dry = Find<HorseWagon>("Dry");
  ASSERT_TRUE(wagon && wading && dry);
  // The wagon's part: it sets itself on its horses.
  wading->m_Wagon = wagon;
  dry->m_Wagon = wagon;
  // Checked before the launch, so that the emitters seen later are known to come from the wagon's
  // speed and not from the water or the ground alone.
  Frames(2);
  EXPECT_FALSE(wading->AreWaterEmittersOn() || wading->AreDustEmittersOn()) << "a standing wagon raises nothing";
  EXPECT_FALSE(dry->AreDustEmittersOn());
  Launch(wagon, 400.0f);
  Frames(2);
  EXPECT_TRUE(wading->AreWaterEmittersOn());
  EXPECT_FALSE(wading->AreDustEmittersOn());
  // The horse is placed at height 0, under the water's 40, so an emitter left at the hooves would
  // fail here.
  EXPECT_NEAR(wading->GetWaterEmitterPlace().y, 40.0f, 0.01f) << "on the surface";
  EXPECT_TRUE(dry->AreDustEmittersOn());
  EXPECT_FALSE(dry->AreWaterEmittersOn());
  EXPECT_NE(State(dry).find("hooves=dust"), std::string::npos) << State(dry);
}

// A horse turns its head only while it pulls a wagon and the viewer is
// near: an idle laid over the head bones through its pose blender, with
// a sound, then the next one 10 to 20 seconds later.
TEST_F(CanoeHorseLiftGameTest, APullingHorseNearTheViewerTurnsItsHeadNowAndThenAndAFarOneNever) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Wagon", "Road0") +
       "object(\"HorseWagon\", \"Near\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n}\n"
       "object(\"HorseWagon\", \"Far\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n}\n");
  auto* wagon = Find("Wagon");
  auto* near = Find<HorseWagon>("Near");
  auto* far = Find<HorseWagon>("Far");
  ASSERT_TRUE(wagon && near && far);
  const IBaseCamera* viewer = near->GetLevel()->GetCurrentViewer();
  ASSERT_NE(viewer, nullptr);
  // Placed from the viewer's position, since the level text gives these horses none: 500 is 5 m
  // away, well within reach.
  near->SetWorldPosition(viewer->GetPosition() + vec3(500.0f, 0.0f, 0.0f));
  far->SetWorldPosition(viewer->GetPosition() + vec3(20000.0f, 0.0f, 0.0f));  // 200 m: past even a seen horse's 50
  near->m_Wagon = wagon;
  far->m_Wagon = wagon;
  Launch(wagon, 400.0f);
  // Kept from before the wait, to be compared with the time that really passes until the first
  // idle.
  const float waiting = near->GetHeadIdleTimer();
  ASSERT_GE(waiting, 10.0f);
  ASSERT_LT(waiting, 20.0f);
  const int head = near->GetElementID("Bip01 Head");
  const vec3 rest = near->GetElementLocalPos(head);
  // The wait ends after 21 seconds, one more than the longest timer, so a horse that never starts
  // an idle fails the assert instead of hanging the test.
  int frames = 0;
  while (near->GetPoseBlender().GetLayerCount() == 0 && frames < 21 * 60) Frames(1), ++frames;
  ASSERT_EQ(near->GetPoseBlender().GetLayerCount(), 1u) << "no idle in 21 s";
  EXPECT_NEAR(frames / 60.0f, waiting, 0.1f) << "the first idle comes when the timer runs out";
  // The timer is already set again when the idle's layer shows up. The lower bound sits slightly
  // under 10 because a frame may have run off it by now.
  const float next = near->GetHeadIdleTimer();
  EXPECT_GE(next, 9.9f);
  EXPECT_LT(next, 20.0f);
  Frames(30);
  EXPECT_GT((near->GetElementLocalPos(head) - rest).Length(), 1.0f) << "the idle moves the head";
  // The root bone must match the mesh's pivot exactly: the idle's layer may touch the head bones
  // only.
  EXPECT_EQ(near->GetElementLocalPos(near->GetElementID("Bip01")), near->GetMeshDescription()->elements[0].pivot)
      << "the body is no head bone";
  for (int i = 0; i < 3 * 60 && near->GetPoseBlender().GetLayerCount() > 0; ++i) Frames(1);
  EXPECT_EQ(near->GetPoseBlender().GetLayerCount(), 0u) << "the idle plays out";
  // The layer is gone, but the bones still need a frame to be posed without it.
  Frames(1);
  EXPECT_NEAR((near->GetElementLocalPos(head) - rest).Length(), 0.0f, 1e-3f) << "and the head is back at rest";
  EXPECT_LT(near->GetHeadIdleTimer(), next) << "the wait for the next runs while the idle plays";
  EXPECT_EQ(far->GetPoseBlender().GetLayerCount(), 0u);
  // At least ten seconds have passed, so a timer that had been running since the launch would be
  // under 10 by now.
  EXPECT_GE(far->GetHeadIdleTimer(), 10.0f) << "a far horse's timer stands";
}

// In rain the hooves throw up dirt; on a dry day, smoke-like dust.
TEST_F(CanoeHorseLiftGameTest, AHorseMadeInRainRaisesDirtAndOneMadeOnADryDayDust) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Wagon", "Road0") +
       "object(\"HorseWagon\", \"Dry\") {\n  text(\"m_sMeshName\", \"HorseA.msh\")\n}\n");
  auto* dry = Find<HorseWagon>("Dry");
  ASSERT_NE(dry, nullptr);
  ILevel* level = dry->GetLevel();
  // The rain starts after the dry horse was made with the level and before the wet one is created.
  // Both are checked while it rains, so the dry horse shows that the effect is chosen once, at
  // creation.
  level->SetRainStrength(0.8f);
  // Creation is split in two so that the mesh name can be set before CompleteCreation runs.
  auto* wet = dynamic_cast<HorseWagon*>(Module()->CreateObjectUncreated(&HorseWagon::s_RTTI, "Wet"));
  ASSERT_NE(wet, nullptr);
  wet->m_sMeshName = "HorseA.msh";
  wet->CompleteCreation(true);
  struct Case {
    HorseWagon* horse;
    const char* effect;
  };
  for (const Case& c : {Case{dry, "HorseSmoke"}, Case{wet, "HorseDirt"}}) {
    SCOPED_TRACE(c.effect);
    int expected = LoadEffectDefOf(c.horse, GetSequenceFxName(c.effect), FXDefEntry::kSequence);
    EXPECT_NE(expected, 0);
    EXPECT_EQ(c.horse->GetDustEffect(), expected);
    // Gives back the reference that this test took through LoadEffectDefOf; the horse keeps its
    // own.
    ReleaseEffectDefOf(expected, FXDefEntry::kSequence);
  }
  level->SetRainStrength(0.0f);
}

TEST_F(CanoeHorseLiftGameTest, TheLiftIsAThousandUpAtAHalfPeriodsStartAndDownFiveSecondsLater) {
  Boot("object(\"Platform\", \"Lift\") {\n  text(\"m_sMeshName\", \"frontier_lift.msh\")\n"
       "  position([30000, 50, 30000])\n}\n");
  auto* lift = Find<Platform>("Lift");
  ASSERT_NE(lift, nullptr);
  EXPECT_EQ(lift->GetStartY(), 50.0f);
  const float start = lift->GetSwingStart();
  // The swing's start time changes when a new half period begins, which makes it the signal to
  // measure from, wherever in its trip the lift was after the boot. The 700 frames are a limit of
  // under 12 seconds, and the assert below catches running into it.
  for (int i = 0; i < 700 && lift->GetSwingStart() == start; ++i) Frames(1);
  ASSERT_NE(lift->GetSwingStart(), start);
  EXPECT_NEAR(lift->GetWorldPosition().y, 50.0f + 1000.0f, 0.01f);
  // 300 frames at 60 a second are the five seconds down, back to the height the lift was placed
  // at. The tolerance is wider here than at the top.
  Frames(300);
  EXPECT_NEAR(lift->GetWorldPosition().y, 50.0f, 0.5f);
  // The level text gives no direction, so the lift starts out facing +z and must still do so after
  // the ride.
  const vec3 forward = lift->GetForwardVector();
  EXPECT_NEAR(forward.z, 1.0f, 1e-5f) << "it never turns";
}

}  // namespace
}  // namespace vehicles_test
