// The quad's physics pre-step on a booted race level: the physics pose put
// back under the slide lean, the strong wind on a flying rider, the wreck's
// tumble with its wheel loss and roll count, the push points, the barrier
// scrape shake and the developer's trail; and the step's rules as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/fx_manager.h"
#include "race/AI/PushPoint.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CameraKicks.h"
#include "race/Cameras/CameraShake.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Parts/CarPhantom.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// Each test boots a race level, writes the state it needs straight into the quad, its physics
// bodies or the shared crash record, then runs one pre-step or a few frames and reads the outcome
// back. Tests with several cases call TearDown and SetUp by hand after each case, so every case
// gets a fresh level and the harness pointer must be read again after each boot. The last SetUp of
// such a loop is closed by the test framework's own TearDown. The RaceCarQuadStepRules tests need
// no level and call the quad's static rules with tables of numbers.
class RaceCarQuadStepTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    // The crash record is reached without naming a quad, so it outlives a level. It is reset on
    // both sides of a test so that a roll count or impact time cannot leak into the next case.
    ResetQuadSharedRecords();
    levelModuleClass = "KelvoModuleSingle";
  }
  void TearDown() override {
    // This option is global and the trail test leaves it on, so it is switched off here even when
    // that test stops early.
    g_DeveloperOptions.DebugVisualiseMatrices = false;
    ResetQuadSharedRecords();
    QuadHarness::TearDown();
  }
  // The harness quad ridden by a human hand, the race running.
  // Runs `check` on a fresh ridden level twice: with the quad as the local
  // player's (true), then as another racer's (false).
  template <class Check>
  void AsPlayerAndOther(Check check) {
    // An ASSERT that fails inside the check returns from the check only, so the teardown below
    // still runs and the second pass starts on a fresh level. The check has to look up the quad,
    // camera and rider itself, since both passes have their own.
    for (const bool local : {true, false}) {
      ASSERT_NE(BootRidden(), nullptr);
      if (local) mode->SetLocalRacer(harness);
      check(local);
      TearDown();
      SetUp();
    }
  }
  // The extra text adds objects to the level script. The quad has a human rider but is not yet the
  // local player's; a test that needs that calls SetLocalRacer afterwards. Returns null when the
  // boot fails, so callers assert on it.
  RaceCarQuad* BootRidden(const std::string& extra = "") {
    if (!BootQuad(extra)) return nullptr;
    mode->SetRaceState(race_mode::kRunning);
    return harness;
  }
  // Shifts chassis, wheels and rider by the same offset and gives them one velocity, so the quad
  // moves as one piece and its joints are not pulled. Spin is cleared too, which lets later checks
  // read any yaw as the work of the step under test.
  void MoveAll(const vec3& offset, const vec3& velocity) {
    IOdePhysicsBind* bind = Bind();
    for (int b = 0; b < bind->GetBodyCount(); ++b) {
      bind->SetBodyPosition(b, bind->GetBodyPosition(b) + offset);
      bind->SetBodyVelocity(b, velocity);
      bind->SetBodyAngularVelocity(b, vec3());
    }
  }
  // Returns the first match in the module's object order, or null when there is none, so a level
  // should hold just one object of the class looked for.
  template <typename T>
  T* FirstOfClass() {
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* found = dynamic_cast<T*>(object)) return found;
    }
    return nullptr;
  }
  // A camera without a shake list counts as having no shakes, so before and after can be compared
  // even if the list is made by the first shake.
  static unsigned Shakes(const CarCameraOffRoad* camera) { return camera->m_Shakes ? camera->m_Shakes->GetCount() : 0u; }
  // The part of the chassis spin about the quad's own up axis; roll and pitch drop out of the dot
  // product.
  float YawRate() const { return Dot(Bind()->GetBodyAngularVelocity(harness->m_hChassisBody), harness->GetUpVector()); }
};

// ---- rules ----

TEST(RaceCarQuadStepRules, TheScrapeShakeGrowsWithSpeedAndWithASquarerHit) {
  const vec3 n(0.0f, 0.0f, -1.0f);
  const float r = 0.70710677f;
  struct Case {
    float kmh;
    vec3 v;
    bool landed;
    float expected;
  };
  // The normal points along -z, so a +z velocity runs square into the barrier. The speed part is
  // 0.002 per km/h, 0.2 at 100, and stays at its 150 km/h value of 0.3 above that: 200 km/h gives
  // 0.3 x 5 = 1.5. At 45 degrees the factor is 0.33 + 0.67 x 2/3, about 0.777, which makes 0.155.
  for (const Case& c : {
           Case{49.9f, vec3(0, 0, 1000), false, 0.0f},            // below 50 km/h nothing
           Case{50.0f, vec3(), false, 0.1f},                      // no motion: factor 1
           Case{150.0f, vec3(), false, 0.3f},                     //
           Case{100.0f, vec3(0, 0, 1000), false, 0.2f},           // square into it: |90 - 0| = 90 -> 1
           Case{100.0f, vec3(1000, 0, 0), false, 0.2f * 0.33f},   // along it: a = 90 -> 0.33
           Case{100.0f, vec3(r, 0, r) * 1000.0f, false, 0.2f * (0.33f + 0.67f * (30.0f / 45.0f))},  // 45 degrees
           Case{200.0f, vec3(0, 0, 1000), true, 1.5f},            // in the air or just landed: x5
       }) {
    EXPECT_NEAR(RaceCarQuad::ScrapeShakeStrength(c.kmh, n, c.v, c.landed), c.expected, 1e-4f) << c.kmh;
  }
}

TEST(RaceCarQuadStepRules, APushPointWeighsDistanceAlignmentAndSpeedAndItsStrength) {
  struct Case {
    float distance, alignment, speed, expected;
  };
  // Three ramps, each held between 0 and 1, are added: distance from 600 to 2000, alignment from
  // 0.96 to 1 and speed from 2000 to 3000. The third case sits at the middle of all three, 3 x 0.5
  // = 1.5. The last is too near and badly aligned, and its 9000 speed still adds no more than 1.
  for (const Case& c : {Case{600.0f, 0.96f, 2000.0f, 0.0f}, Case{2000.0f, 1.0f, 3000.0f, 3.0f},
                        Case{1300.0f, 0.98f, 2500.0f, 1.5f}, Case{100.0f, 0.5f, 9000.0f, 1.0f}}) {
    EXPECT_NEAR(RaceCarQuad::PushPointWeight(c.distance, c.alignment, c.speed), c.expected, 1e-5f) << c.distance;
  }
  EXPECT_EQ(RaceCarQuad::PushStrengthFactor(static_cast<int>(EForceStrength::LOW)), 0.5f);
  EXPECT_EQ(RaceCarQuad::PushStrengthFactor(static_cast<int>(EForceStrength::MEDIUM)), 1.0f);
  EXPECT_EQ(RaceCarQuad::PushStrengthFactor(static_cast<int>(EForceStrength::HIGH)), 2.0f);
}

TEST(RaceCarQuadStepRules, TheWreckSpinsAboutItsNoseTowardItsSlideWhileFreshAndScraping) {
  const vec3 forward(0.0f, 0.0f, 1.0f);
  // Up cross forward gives +x here, so a slide toward +x must spin the wreck positively about +z.
  const vec3 side = Cross(vec3(0.0f, 1.0f, 0.0f), forward);
  const float step = 0.02f;
  struct Case {
    vec3 d;
    float kmh, sinceCrash, sinceContact, expected;  // along the forward axis
  };
  // The factors for speed, time since the crash and time since the last contact multiply, so one
  // of them at zero stops the roll. In the fifth case each is a half: 6 x 0.125 = 0.75.
  for (const Case& c : {
           Case{side, 50.0f, 0.5f, 0.5f, 6.0f},             // full: 300 x step
           Case{side * -1.0f, 50.0f, 0.5f, 0.5f, -6.0f},    // the other side turns the other way
           Case{forward, 50.0f, 0.5f, 0.5f, 0.0f},          // straight ahead: no roll
           Case{side, 2.0f, 0.5f, 0.5f, 0.0f},              // too slow
           Case{side, 26.0f, 1.75f, 1.25f, 6.0f * 0.5f * 0.5f * 0.5f},
           Case{side, 50.0f, 3.0f, 0.5f, 0.0f},             // long after the crash
           Case{side, 50.0f, 0.5f, 2.0f, 0.0f},             // nothing touched for 2 s
       }) {
    const vec3 spin = RaceCarQuad::WreckSpin(forward, c.d, c.kmh, c.sinceCrash, c.sinceContact, step);
    EXPECT_NEAR(spin.z, c.expected, 1e-4f) << c.kmh << " " << c.sinceCrash << " " << c.sinceContact;
    EXPECT_NEAR(spin.x, 0.0f, 1e-6f);
  }
}

// ---- transform restore ----

TEST_F(RaceCarQuadStepTest, ThePreStepPutsTheRidersQuadBackOnItsPhysicsPoseUnderTheSlideLean) {
  struct Case {
    bool ai;
    bool sliding;
    bool restored;
  };
  for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
    ASSERT_NE(c.ai ? BootAIQuad() : BootRidden(), nullptr);
    Frames(30);
    ASSERT_EQ(harness->IsAI(), c.ai);
    harness->SlidingEnabled = c.sliding;
    const mtx43 physics = harness->GetWorldMatrix();
    const mtx43 body = Bind()->GetBodyTransform(harness->m_hChassisBody);
    // Sets up by hand what a slide lean leaves behind: the saved physics pose and the flag that
    // the visible pose differs from it. The turned pose is then set without touching the body, so
    // object and chassis disagree when the step begins.
    harness->m_SavedPhysicsXform = physics;
    harness->m_VisualXformSet = true;
    mtx43 lean = physics;
    lean.RotateAxisWorld(harness->GetUpVector(), 20.0f);
    lean.Orthonormalize();
    harness->SetWorldXformNoPhysicsUpdate(lean);
    harness->OnODEPreStep(0.02f);
    // Row 2 of a transform is the forward axis. Only a ridden quad with the sliding handling on
    // goes back to the saved pose; the other two must keep the turned one.
    const vec3 expected = (c.restored ? physics : lean).GetRow(2);
    EXPECT_LT((harness->GetForwardVector() - expected).Length(), 1e-3f) << c.ai << c.sliding;
    EXPECT_LT((Bind()->GetBodyTransform(harness->m_hChassisBody).GetRow(2) - body.GetRow(2)).Length(), 1e-3f)
        << "the body itself stays";
    TearDown();
    SetUp();
  }
}

// ---- strong wind ----

TEST_F(RaceCarQuadStepTest, AStrongWindPushesTheRidersFlyingQuadAndNotAComputersQuad) {
  const std::string area = "object(\"StrongWindArea\", \"Gust\") {\n  position([50000, 3000, 5000])\n}\n";
  for (const bool ai : {false, true}) {
    ASSERT_NE(BootQuad(area), nullptr);
    // Both passes boot the same level text, so the wind area exists in each. Setting the racer up
    // anew is what turns the quad into a computer's, and the assertion below confirms it before
    // the wind is tried.
    if (ai) harness->SetUpRacer(nullptr, -1, 0, 0);
    mode->SetRaceState(race_mode::kRunning);
    ASSERT_EQ(harness->IsAI(), ai);
    Frames(30);
    auto* gust = FirstOfClass<StrongWindArea>();
    ASSERT_NE(gust, nullptr);
    // The entry is reported directly instead of flying the quad into the area, with strength 1
    // along +x, so any sideways speed gained later comes from this push.
    harness->OnPushAreaEntered(gust, 1.0f, vec3(1.0f, 0.0f, 0.0f));
    MoveAll(vec3(0.0f, 3000.0f, 0.0f), vec3());
    // Twenty frames are a third of a second. A force of 300000 on 1000 kg is 300 cm/s², so about
    // 100 cm/s is gained; the bound of 20 below leaves room for a heavier quad. The quad must
    // still be airborne at the end.
    Frames(20);
    ASSERT_EQ(harness->CountWheelsOnGround(), 0);
    if (ai) {
      EXPECT_EQ(harness->GetWindForce(), vec3());
      EXPECT_NEAR(Velocity().x, 0.0f, 5.0f);
      EXPECT_FALSE(harness->m_WindEffectStarted);
    } else {
      EXPECT_EQ(harness->GetWindForce(), vec3(RaceCarQuad::kWindForceScale, 0.0f, 0.0f));
      // 300000 on a quad of a tonne or more, for a third of a second.
      EXPECT_GT(Velocity().x, 20.0f);
      ASSERT_TRUE(harness->m_WindEffectStarted);
      EXPECT_NE(engine::FXManager().FindAttached(harness->m_WindEffect), nullptr);
      // The id is copied while the effect runs, because the check after landing has to look up
      // this very instance whatever the member holds by then.
      const int effect = harness->m_WindEffect;
      // The fall is limited to 300 frames, five seconds, so a quad that never lands fails the
      // checks instead of hanging the test. Two more frames let the step notice the wheels on the
      // ground.
      for (int i = 0; i < 300 && harness->CountWheelsOnGround() == 0; ++i) Frames(1);
      Frames(2);
      EXPECT_FALSE(harness->m_WindEffectStarted) << "on the ground the wind effect stops";
      EXPECT_EQ(engine::FXManager().FindAttached(effect), nullptr);
      EXPECT_EQ(harness->GetWindForce(), vec3());
    }
    // Leaving the area takes its push away.
    harness->OnAreaLeft(gust);
    EXPECT_TRUE(harness->m_EnteredAreas.empty());
    TearDown();
    SetUp();
  }
}

// ---- wreck ----

TEST_F(RaceCarQuadStepTest, AHardImpactWhileDeadThrowsTheWheelsItHitWithAndARespawnPutsThemBack) {
  struct Case {
    float along;  // the impact velocity along the quad's forward axis
    float age;    // seconds since the hard impact
    bool front, rear;
  };
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear. An impact velocity along the nose costs
  // the front pair, one against it the rear pair, and an impact already a second old costs none.
  for (const Case c : {Case{1.0f, 0.0f, true, false}, Case{-1.0f, 0.0f, false, true}, Case{1.0f, 1.0f, false, false}}) {
    ASSERT_NE(BootRidden(), nullptr);
    Frames(30);
    harness->Die(false);
    ASSERT_TRUE(harness->IsDead());
    QuadCrashRecord& record = GetQuadCrashRecord();
    record.hardImpactContact.velocity = harness->GetForwardVector() * (3000.0f * c.along);
    record.lastHardImpactTime = static_cast<float>(harness->GetTime()) - c.age;
    Frames(2);
    for (int i = 0; i < 4; ++i) {
      const bool lost = i < 2 ? c.front : c.rear;
      // Wheel state 0 is a wheel in place and 1 a lost one. The respawn below must bring all four
      // back to 0, also in the case where none came off.
      EXPECT_EQ(Bind()->GetWheelState(i), lost ? 1 : 0) << "wheel " << i << " along " << c.along << " age " << c.age;
    }
    EXPECT_EQ(harness->m_BreakApart, c.front || c.rear);
    EXPECT_EQ(harness->m_Wrecked, c.front || c.rear);
    harness->OnPostRespawn();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bind()->GetWheelState(i), 0);
    EXPECT_FALSE(harness->m_BreakApart);
    EXPECT_FALSE(harness->m_Wrecked);
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStepTest, TheWreckCountsARollEachTimeItLandsOnItsBack) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  harness->Die(false);
  ASSERT_TRUE(harness->IsDead());
  const vec3 forward = harness->GetForwardVector();
  const vec3 here = harness->GetWorldPosition();
  // A reference to the shared record, not a copy, so the later checks see the counter and latch as
  // the frames change them.
  const QuadCrashRecord& record = GetQuadCrashRecord();
  // Each placement starts from the pose saved above, lifted by 120, so drift from an earlier
  // tumble does not add up. All motion is cleared, which leaves gravity alone to bring the wreck
  // down.
  auto place = [&](float upY) {
    mtx43 pose;
    pose.SetFromDirectionUp(forward, vec3(0.0f, upY, 0.0f), here + vec3(0.0f, 120.0f, 0.0f));
    harness->SetWorldXform(pose);
    MoveAll(vec3(), vec3());
  };
  // On its back it comes down onto the chassis: one roll, counted once.
  place(-1.0f);
  for (int i = 0; i < 60 && record.rollCounter == 0; ++i) Frames(1);
  EXPECT_EQ(record.rollCounter, 1);
  EXPECT_TRUE(record.rollLatch);
  Frames(20);
  EXPECT_EQ(record.rollCounter, 1) << "lying on its back is still the same roll";
  // Upright again, then over once more.
  place(1.0f);
  // The latch is what keeps one landing from being counted every frame. It has to open while the
  // quad is upright, or the second landing on its back would not count.
  Frames(2);
  EXPECT_FALSE(record.rollLatch);
  place(-1.0f);
  for (int i = 0; i < 60 && record.rollCounter == 1; ++i) Frames(1);
  EXPECT_EQ(record.rollCounter, 2);
  EXPECT_TRUE(harness->m_BreakApart);
  EXPECT_TRUE(harness->m_Wrecked);
  harness->OnPostRespawn();
  EXPECT_EQ(record.rollCounter, 0);
}

TEST_F(RaceCarQuadStepTest, TheWrecksCollisionEffectStopsOnceItIsSlowerThanFiveKmh) {
  struct Case {
    float kmh;
    bool stops;
  };
  for (const Case c : {Case{0.0f, true}, Case{40.0f, false}}) {
    ASSERT_NE(BootRidden(), nullptr);
    Frames(30);
    auto* fx = dynamic_cast<CarCollisionFXHelper*>(harness->m_CollisionFX);
    ASSERT_NE(fx, nullptr);
    auto& effects = engine::FXManager();
    const int emitter = effects.LoadTemplate("RaceCarQuad_CFX_surface_Wood_emiter.fx");
    const int particle = effects.LoadTemplate("RaceCarQuad_CFX_surface_Wood_particle.fx");
    const int running = effects.CreateAttached(harness->GetID(), emitter, particle);
    ASSERT_GT(running, 0);
    // Hands the running effect to the helper as if a collision had started it. The step must then
    // both end the effect and clear this id; the two checks below would catch a stale id as well
    // as an effect still running.
    fx->m_EffectBInstance = running;
    harness->Die(false);
    ASSERT_TRUE(harness->IsDead());
    // High in the air nothing else slows it.
    MoveAll(vec3(0.0f, 5000.0f, 0.0f), harness->GetForwardVector() * (c.kmh * kKmhToCms));
    Frames(2);
    EXPECT_EQ(effects.FindAttached(running) == nullptr, c.stops) << c.kmh;
    EXPECT_EQ(fx->m_EffectBInstance == 0, c.stops) << c.kmh;
    TearDown();
    SetUp();
  }
}

// ---- push points ----

TEST_F(RaceCarQuadStepTest, APushPointAheadTurnsTheRidersFastQuadByItsStrengthAndFacing) {
  // The point stands 15 m ahead of the quad (it faces +z from x 50000), a
  // metre off to one side; its facing is set per case.
  const std::string point = "object(\"PushPoint\", \"Nudge\") {\n  position([50100, 0, 6500])\n}\n";
  struct Case {
    EForceStrength strength;
    float facing;  // the point's forward axis along the quad's
    bool local;
    float factor;  // expected push in units of the medium push; 0 for none
  };
  const Case cases[] = {
      {EForceStrength::MEDIUM, -1.0f, true, 1.0f}, {EForceStrength::LOW, -1.0f, true, 0.5f},
      {EForceStrength::HIGH, -1.0f, true, 2.0f},   {EForceStrength::MEDIUM, 1.0f, true, 0.0f},
      {EForceStrength::MEDIUM, -1.0f, false, 0.0f},
  };
  // The push of the medium case, against which the others are measured. The table must start with
  // a medium push that acts, since a low or high one before it would skip the ratio check; the
  // assertion after the loop makes sure a value was taken.
  float medium = 0.0f;
  for (const Case& c : cases) {
    ASSERT_NE(BootRidden(point), nullptr);
    if (c.local) mode->SetLocalRacer(harness);
    ASSERT_EQ(harness->IsLocalPlayerCar(), c.local);
    Frames(30);
    auto* push = FirstOfClass<PushPoint>();
    ASSERT_NE(push, nullptr);
    push->m_ForceStrength = c.strength;
    const vec3 forward = harness->GetForwardVector();
    mtx43 pose;
    // With -1 the point looks back against the quad's heading and pushes; with 1 it looks the same
    // way as the quad and must be ignored.
    pose.SetFromDirectionUp(forward * c.facing, vec3(0.0f, 1.0f, 0.0f), push->GetWorldPosition());
    push->SetWorldMatrix(pose);
    const vec3 aim = push->GetWorldPosition() - harness->GetWorldPosition();
    const bool onLeft = harness->VectorWorldToLocal(aim).x > 0.0f;
    // Flying at 90 km/h: nothing but the push turns it.
    MoveAll(vec3(0.0f, 500.0f, 0.0f), forward * 2500.0f);
    // One step is called directly and the yaw is read before the physics advances, so the value is
    // the turn given by this single push and the strengths compare as clean ratios.
    harness->OnODEPreStep(0.02f);
    const float yaw = YawRate();
    if (c.factor == 0.0f) {
      EXPECT_NEAR(yaw, 0.0f, 1e-3f) << static_cast<int>(c.strength) << " " << c.facing << " " << c.local;
    } else {
      EXPECT_NE(harness->GetPushTarget(), nullptr);
      // A point on the quad's left turns it the negative way.
      EXPECT_EQ(yaw < 0.0f, onLeft);
      if (c.strength == EForceStrength::MEDIUM) medium = yaw;
      if (medium != 0.0f) {
        EXPECT_NEAR(yaw / medium, c.factor, 0.02f);
      }
    }
    TearDown();
    SetUp();
  }
  ASSERT_NE(medium, 0.0f);
}

TEST_F(RaceCarQuadStepTest, NoPushPointTurnsAQuadBelowSeventyTwoKmhOrOutsideTheConeOrRange) {
  struct Case {
    std::string position;
    float speed;
  };
  // Each case breaks one condition. 1900 cm/s is 68.4 km/h, just under 72. A point 900 to the side
  // and 1500 ahead lies about 31 degrees off the nose. The last one stands 23 m ahead, past the 20
  // m where the distance weight ends.
  for (const Case& c : {Case{"[50100, 0, 6500]", 1900.0f}, Case{"[50900, 0, 6500]", 2500.0f},
                        Case{"[50100, 0, 7300]", 2500.0f}}) {
    ASSERT_NE(BootRidden("object(\"PushPoint\", \"Nudge\") {\n  position(" + c.position + ")\n}\n"), nullptr);
    mode->SetLocalRacer(harness);
    Frames(30);
    auto* push = FirstOfClass<PushPoint>();
    ASSERT_NE(push, nullptr);
    mtx43 pose;
    pose.SetFromDirectionUp(harness->GetForwardVector() * -1.0f, vec3(0.0f, 1.0f, 0.0f), push->GetWorldPosition());
    push->SetWorldMatrix(pose);
    MoveAll(vec3(0.0f, 500.0f, 0.0f), harness->GetForwardVector() * c.speed);
    harness->OnODEPreStep(0.02f);
    EXPECT_EQ(harness->GetPushTarget(), nullptr) << c.position << " " << c.speed;
    EXPECT_NEAR(YawRate(), 0.0f, 1e-3f) << c.position << " " << c.speed;
    TearDown();
    SetUp();
  }
}

// ---- barrier scrape and the trail ----

TEST_F(RaceCarQuadStepTest, AFastBarrierScrapeShakesTheCameraThatFollowsTheQuad) {
  for (const bool followed : {true, false}) {
    ASSERT_NE(BootRidden(), nullptr);
    Frames(30);
    CarCameraOffRoad* camera =
        FollowWithRaceCamera(followed ? static_cast<IGSObject*>(harness) : static_cast<IGSObject*>(Player(mode)));
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(harness->IsCameraTarget(), followed);
    harness->m_nSoundDetail = 2;
    // Square into the barrier ahead at 130 km/h.
    const vec3 forward = harness->GetForwardVector();
    MoveAll(vec3(), forward * (130.0f * kKmhToCms));
    Frames(2);
    // Two frames of driving may cost some speed. The guard keeps the quad above the 50 km/h at
    // which a scrape starts to shake, so a missing shake cannot be blamed on a slow quad.
    ASSERT_GT(harness->GetSpeedKmh(), 55.0f);
    harness->m_nSoundDetail = 2;
    const unsigned before = camera->m_Shakes ? camera->m_Shakes->GetCount() : 0u;
    harness->m_BarrierContact = true;
    // The contact is given by hand, with the normal straight against the heading. It is also at
    // right angles to the quad's up axis, which is why the quad survives here. The step must use
    // the contact up and clear the flag.
    harness->m_BarrierNormal = forward * -1.0f;
    harness->OnODEPreStep(0.02f);
    const unsigned after = camera->m_Shakes ? camera->m_Shakes->GetCount() : 0u;
    EXPECT_EQ(after, before + (followed ? 1u : 0u)) << followed;
    EXPECT_FALSE(harness->m_BarrierContact);
    EXPECT_FALSE(harness->IsDead()) << "an upright quad is not thrown off by the barrier";
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStepTest, AQuadLyingOnItsSideAgainstABarrierIsWreckedWithTheExplosion) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  harness->m_BarrierContact = true;
  // The quad itself stays upright; the normal is laid along its up axis instead, which is the same
  // relation as a quad on its side against a wall.
  harness->m_BarrierNormal = harness->GetUpVector();
  harness->OnODEPreStep(0.02f);
  EXPECT_EQ(harness->m_RespawnReason, kRespawnReason_BARRIER);
  EXPECT_TRUE(harness->IsDead());
  EXPECT_TRUE(harness->HasExploded());
}

TEST_F(RaceCarQuadStepTest, ACrashRatedFourShakesThePlayersCameraHard) {
  AsPlayerAndOther([&](bool local) {
    Frames(30);
    CarCameraOffRoad* camera = FollowWithRaceCamera(harness);
    ASSERT_NE(camera, nullptr);
    // The five entries run 100, 75, 50, 25 and 0 km/h along +z, and the wall's normal faces them
    // along -z. The quad dies in both passes; only the local player's camera gains a shake.
    for (int i = 0; i < 5; ++i) harness->m_VelocityHistory[i] = vec3(0.0f, 0.0f, 100.0f * kKmhToCms * (1.0f - i * 0.25f));
    harness->m_Contact.lastWheelLandingTime = 1e6f;
    harness->m_Contact.lastContactNormal = vec3(0.0f, 1.0f, 0.0f);
    harness->m_Contact.onTerrain = false;
    QuadContact wall;
    wall.normal = vec3(0.0f, 0.0f, -1.0f);
    const unsigned before = Shakes(camera);
    harness->CheckCrash(&wall, 1000.0f, 0.0f);
    ASSERT_TRUE(harness->IsDead());
    EXPECT_EQ(Shakes(camera), before + (local ? 1u : 0u)) << local;
  });
}

TEST_F(RaceCarQuadStepTest, ThePlayersRiderCriesOutWhenAnotherRacerKnocksTheQuad) {
  AsPlayerAndOther([&](bool local) {
    Frames(60);
    auto* rider = dynamic_cast<RaceCarDriver*>(harness->GetDriver());
    ASSERT_NE(rider, nullptr);
    const float waited = rider->GetSoundTimer();
    // The timer has to be well above zero first, otherwise the reset to 0 could not be told from a
    // timer left alone. No frame runs between the two readings, so the other racer's must match
    // exactly.
    ASSERT_GT(waited, 0.5f);
    harness->OnRacerContact(Player(mode), harness->GetWorldPosition(), vec3(1.0f, 0.0f, 0.0f), 100.0f);
    EXPECT_EQ(rider->GetSoundTimer(), local ? 0.0f : waited) << local;
  });
}

TEST_F(RaceCarQuadStepTest, AnObstacleHitKicksThePlayersCamera) {
  AsPlayerAndOther([&](bool local) {
    Frames(30);
    CarCameraOffRoad* camera = FollowWithRaceCamera(harness);
    ASSERT_NE(camera, nullptr);
    harness->m_nSoundDetail = 2;
    auto* post = dynamic_cast<IControlObject*>(harness->CreateObject(&ModelObject::s_RTTI, true, nullptr));
    ASSERT_NE(post, nullptr);
    // At 100 km/h square into a post ahead.
    const vec3 forward = harness->GetForwardVector();
    MoveAll(vec3(), forward * (100.0f * kKmhToCms));
    Frames(2);
    const unsigned kicks = camera->m_PushKicks ? camera->m_PushKicks->GetCount() : 0u;
    // Only the hit given here counts, not one in the frames before.
    harness->m_Contact.impactTime = -1000.0f;
    harness->OnODECollision(harness->GetWorldPosition() + forward * 150.0f, forward, 500.0f, post, 0, -1, 6, 0);
    EXPECT_EQ(camera->m_PushKicks ? camera->m_PushKicks->GetCount() : 0u, kicks + (local ? 1u : 0u)) << local;
  });
}

TEST_F(RaceCarQuadStepTest, TheDevelopersTrailKeepsTheLocalQuadsNewestThirtyTransforms) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(10);
  harness->OnODEPreStep(0.02f);
  EXPECT_TRUE(harness->m_DebugTrail.empty()) << "only while the option is on";
  g_DeveloperOptions.DebugVisualiseMatrices = true;
  harness->OnODEPreStep(0.02f);
  EXPECT_TRUE(harness->m_DebugTrail.empty()) << "only the local player's quad";
  mode->SetLocalRacer(harness);
  // Forty steps overfill the trail of thirty, so the ten oldest entries must have been dropped.
  // The newest is at the back and holds both the object's position and the chassis body's
  // transform.
  for (int i = 0; i < 40; ++i) harness->OnODEPreStep(0.02f);
  ASSERT_EQ(harness->m_DebugTrail.size(), RaceCarQuad::kDebugTrailLength);
  EXPECT_LT((harness->m_DebugTrail.back().position - harness->GetWorldPosition()).Length(), 1e-3f);
  EXPECT_EQ(harness->m_DebugTrail.back().transform.GetRow(3),
            Bind()->GetBodyTransform(harness->m_hChassisBody).GetRow(3));
}

// ---- crash shake, body-hit rumble, head-on bounce ----

TEST_F(RaceCarQuadStepTest, AHardHitShakesTheFollowingCameraOnceASecondAndADamagingOneAlways) {
  struct Case {
    const char* name;
    float impact;
    bool justDamaged;
    bool followed;
    bool shakes;
    bool heavy;
  };
  const Case cases[] = {
      {"at the threshold", 500.0f, false, true, true, true},
      {"below it", 300.0f, false, true, false, false},
      {"below it right after damage", 300.0f, true, true, true, false},
      {"a camera on another racer", 900.0f, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(BootRidden(), nullptr);
    Frames(90);
    CarCameraOffRoad* camera =
        FollowWithRaceCamera(c.followed ? static_cast<IGSObject*>(harness) : static_cast<IGSObject*>(Player(mode)));
    ASSERT_NE(camera, nullptr);
    harness->m_nSoundDetail = 2;
    // A cooldown below zero has run out, so the first hit is free to shake, and the heavy cooldown
    // starts at 0 so that the 1.0 set by a heavy hit can be seen.
    harness->m_Crash.crashShakeCooldown = -0.1f;
    harness->m_Crash.heavyCrashCooldown = 0.0f;
    if (c.justDamaged) harness->m_Crash.lastDamageTime = static_cast<float>(harness->GetTime());
    const unsigned before = Shakes(camera);
    harness->CheckCrash(nullptr, c.impact, 0.0f);
    EXPECT_EQ(Shakes(camera), before + (c.shakes ? 1u : 0u));
    EXPECT_EQ(harness->m_CrashShakes, c.shakes ? 1 : 0);
    EXPECT_FLOAT_EQ(harness->m_Crash.heavyCrashCooldown, c.heavy ? 1.0f : 0.0f);
    EXPECT_FALSE(harness->IsDead());
    // Within the second that follows, a second hit does not shake again.
    harness->CheckCrash(nullptr, 2000.0f, 0.0f);
    // After a first shake the cooldown holds the count at 1, however hard the second hit. Where
    // 300 was too weak, the hit of 2000 is the first to shake, which also gives 1. With the camera
    // on another racer it stays 0.
    EXPECT_EQ(harness->m_CrashShakes, c.shakes ? 1 : (c.followed ? 1 : 0));
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStepTest, ThePlayersPadBumpsOnTheFirstBodyHitAboveTwentyFiveKmh) {
  for (const float kmh : {60.0f, 20.0f}) {
    // The class must be served under this name before the boot, because the level module makes its
    // force feedback manager while loading.
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
    ASSERT_NE(BootRidden(), nullptr);
    mode->SetLocalRacer(harness);
    auto* rumble = dynamic_cast<KelvoForceFeedbackManager*>(Module()->GetForceFeedbackManager());
    ASSERT_NE(rumble, nullptr);
    Frames(60);
    MoveAll(vec3(), harness->GetForwardVector() * (kmh * kKmhToCms));
    // The bodies were given their speed directly, so the quad's stored km/h is brought up to date
    // before the collision handling compares it with 25.
    harness->RefreshSpeedKmh();
    rumble->Stop();
    rumble->Restart();
    QuadContact wheel, body, second;
    // The wheel contact comes first and the second body contact is the stronger one. Only the
    // first body contact may count: its 1000 gives 3.6, while the others would give 10.8 and 7.2.
    // The motors then get 0.136 and 0.19.
    wheel.isWheel = true, wheel.slot = 0, wheel.strength = 3000.0f;
    body.slot = QuadContact::kChassisSlot, body.strength = 1000.0f;
    second.slot = QuadContact::kChassisSlot, second.strength = 2000.0f;
    for (QuadContact* record : {&wheel, &body, &second}) record->normal = vec3(0.0f, 1.0f, 0.0f);
    harness->m_Contact.contacts.clear();
    for (const QuadContact& record : {wheel, body, second}) harness->m_Contact.contacts.push_back(record);
    harness->HandleCollision();
    const auto& effects = rumble->GetEffects();
    if (kmh > 25.0f) {
      // 0.036 x 1000 x 0.1 on each motor's impact scale.
      ASSERT_EQ(effects.size(), 2u);
      EXPECT_NEAR(effects[0].strength, 3.6f * 0.01f + 0.1f, 1e-5f);
      EXPECT_NEAR(effects[1].strength, 3.6f * 0.025f + 0.1f, 1e-5f);
    } else {
      EXPECT_TRUE(effects.empty());
    }
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStepTest, AHeadOnHitBouncesTheQuadBackAndHoldsItsDriveForAMoment) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  auto* post = dynamic_cast<IControlObject*>(harness->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(post, nullptr);
  const vec3 forward = harness->GetForwardVector();
  MoveAll(vec3(), forward * 555.0f);
  harness->m_Contact.impactTime = -1000.0f;
  const vec3 at = harness->GetWorldPosition() + forward * 150.0f;
  // Read before the hit, because the bounce deadline is an absolute physics time and the check
  // below needs the start it was counted from.
  const float now = static_cast<float>(harness->OdeManagerBind()->GetPhysicsTime());
  harness->OnODECollision(at, forward, 500.0f, post, 0, -1, 6, 0);
  const vec3 v = Bind()->GetBodyVelocity(harness->m_hChassisBody);
  EXPECT_NEAR(v.Length(), 555.0f * 0.7f, 1.0f);
  EXPECT_LT(Dot(v, forward), -0.9f * v.Length()) << "straight back";
  EXPECT_FALSE(harness->m_bApplyForces);
  // The hold is 0.2 + 0.022 x 0.55, about 0.212 s. The direct step that follows does not advance
  // the physics clock, so the drive stays off; fifteen frames are 0.25 s and take it past the
  // deadline.
  EXPECT_NEAR(harness->m_Contact.bounceDeadline - now, 0.2f + 55.0f / 2500.0f * 0.55f, 1e-3f);
  // The pre-step gives the drive back once the deadline has passed.
  harness->OnODEPreStep(0.02f);
  EXPECT_FALSE(harness->m_bApplyForces);
  Frames(15);
  EXPECT_TRUE(harness->m_bApplyForces);
}

}  // namespace
}  // namespace kelvo_test
