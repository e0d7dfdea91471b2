// The pieces the cameras move with: the key spline, the shake envelopes and
// their rumble, and the push and oscillating kicks.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Random.h"
#include "race/Cameras/CameraKicks.h"
#include "race/Cameras/CameraShake.h"
#include "race/Cameras/KeySpline.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

// Checks the parts that move a camera as plain values: a spline evaluated at given times, shakes
// and kicks applied to a point with chosen time steps. The lists add their offsets to the vectors
// passed in and drop entries that are spent, so the tests watch both the sum and the count.
// Expected numbers follow from the inputs by hand. Only the rumble test boots a game, because a
// shake's rumble ends up in the module's force feedback manager.
KeySpline ThreeKeys(int type) {
  KeySpline spline;
  spline.type = type;
  // Turns off the reuse of the last value, so that evaluations at close times are computed afresh.
  spline.tolerance = 0.0f;
  spline.AddKey(0.0f, 0, 0, 0);
  spline.AddKey(1.0f, 0, 0, 0);
  // Added last although it lies in the middle, so the spline has to sort it in. The tangents
  // depend on the neighbours and are computed once all keys are there.
  spline.AddKey(0.5f, 10, 0, 0);
  spline.ComputeTangents();
  return spline;
}

float At(KeySpline& spline, float time) {
  vec3 out;
  spline.Evaluate(time, out);
  return out.x;
}

TEST(KeySplineTest, TangentsComeFromTheNeighboursAndTheCurvePassesItsKeys) {
  KeySpline spline = ThreeKeys(0);
  ASSERT_EQ(spline.GetCount(), 3);
  EXPECT_EQ(spline.GetKey(1).time, 0.5f) << "keys go in time order";
  // A tangent is half the difference between the neighbouring values, with an end key standing in
  // for its own missing neighbour: (10 - 0) / 2 = 5 here, (0 - 0) / 2 = 0 in the middle and (0 -
  // 10) / 2 = -5 at the end.
  EXPECT_FLOAT_EQ(spline.GetKey(0).outTangent.x, 5.0f);
  EXPECT_FLOAT_EQ(spline.GetKey(1).inTangent.x, 0.0f);
  EXPECT_FLOAT_EQ(spline.GetKey(1).outTangent.x, 0.0f);
  EXPECT_FLOAT_EQ(spline.GetKey(2).inTangent.x, -5.0f);
  struct Case {
    float time, x;
  };
  // At 0.25 the curve is halfway to the middle key: 0.5 * 10 from the key plus 0.125 * 5 from the
  // tangent is 5.625. Time 3 lies past the end and stays on the last key.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.25f, 5.625f}, Case{0.5f, 10.0f}, Case{1.0f, 0.0f}, Case{3.0f, 0.0f}}) {
    EXPECT_NEAR(At(spline, c.time), c.x, 1e-5f) << c.time;
  }
  KeySpline backAndForth = ThreeKeys(3);
  EXPECT_NEAR(At(backAndForth, 1.5f), At(backAndForth, 0.5f), 1e-5f) << "type 3 runs back from its last key";
  // Time 1.75 is 0.75 past the last key, so it reads the curve at 0.25.
  EXPECT_NEAR(At(backAndForth, 1.75f), 5.625f, 1e-5f);
}

TEST(KeySplineTest, CloseKeysAreRefusedAndEvaluationsWithinTheToleranceAreCached) {
  KeySpline spline;
  EXPECT_EQ(spline.AddKey(0.5004f, 1, 1, 1), 0);
  EXPECT_EQ(spline.AddKey(0.5f, 2, 2, 2), -1);
  EXPECT_EQ(spline.GetCount(), 1);
  // An earlier key takes index 0 and moves the existing one to index 1, so indices from former
  // AddKey calls don't stay valid.
  EXPECT_EQ(spline.AddKey(0.2f, 3, 3, 3), 0);
  spline.ComputeTangents();
  vec3 first;
  spline.Evaluate(0.3f, first);
  // Changes the curve behind the spline's back: a fresh evaluation at 0.31 would give another
  // value, so equality proves that the cached one was used.
  spline.GetKey(0).value = vec3(100, 100, 100);
  vec3 cached;
  spline.Evaluate(0.31f, cached);
  EXPECT_EQ(cached, first) << "within 0.03 of the last time the last value stands";
  KeySpline empty;
  empty.defaultValue = vec3(1, 2, 3);
  empty.scale = vec3(2, 2, 2);
  vec3 fallback;
  empty.Evaluate(0.0f, fallback);
  EXPECT_EQ(fallback, vec3(2, 4, 6));
}

TEST(CameraShakeTest, EnvelopesRiseHoldAndFallAndATimedShakeEndsTheFrameAfterItsDuration) {
  CameraShakeList list;
  CameraShake* shake = list.AddShake(1.0f, 2.0f, 0.5f);
  const ShakeEnvelopeKey position[4] = {{0, 0}, {0.25f, 7.5f}, {1.375f, 7.5f}, {2, 0}};
  const ShakeEnvelopeKey rotation[4] = {{0, 0}, {0.25f, 15}, {1, 15}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(shake->m_PositionEnvelope[i].time, position[i].time) << i;
    EXPECT_FLOAT_EQ(shake->m_PositionEnvelope[i].value, position[i].value) << i;
    EXPECT_FLOAT_EQ(shake->m_RotationEnvelope[i].time, rotation[i].time) << i;
    EXPECT_FLOAT_EQ(shake->m_RotationEnvelope[i].value, rotation[i].value) << i;
  }
  vec3 p, f(0, 0, 1), u(0, 1, 0);
  float time = 0.0f;
  // Eight steps of 0.25 reach the duration of 2 exactly, as 0.25 has no rounding error in a float.
  // The ninth step goes past it and removes the shake.
  for (int i = 0; i < 8; ++i) list.ApplyAll(p, f, u, time += 0.25f, 0.25f);
  EXPECT_EQ(list.GetCount(), 1u) << "still applied when elapsed equals the duration";
  list.ApplyAll(p, f, u, time += 0.25f, 0.25f);
  EXPECT_EQ(list.GetCount(), 0u);

  CameraShake* strong = list.AddFromStrength(500.0f, 1.0f);
  EXPECT_FLOAT_EQ(strong->m_Duration, 0.2f);
  EXPECT_FLOAT_EQ(strong->m_PositionEnvelope[1].value, 0.8f);
  EXPECT_FLOAT_EQ(strong->m_RotationEnvelope[1].value, 2.0f);
  EXPECT_FLOAT_EQ(list.AddFromStrength(50.0f, 1.0f)->m_Duration, 1.0f);
}

TEST(CameraShakeTest, AShakeAdvancesOncePerTimeStampAndLoopedShakesAreTheOnesRemoved) {
  // The offsets are random, so a fixed seed makes each run see the same ones.
  RandomSetSeed(7);
  CameraShakeList list;
  list.AddShake(1.0f, 2.0f, 0.0f);
  vec3 p, f(0, 0, 1), u(0, 1, 0);
  list.ApplyAll(p, f, u, 0.5f, 0.1f);
  const vec3 once = p;
  const float elapsed = list.GetShakes().front().m_Elapsed;
  list.ApplyAll(p, f, u, 0.5f, 0.1f);
  EXPECT_EQ(list.GetShakes().front().m_Elapsed, elapsed) << "the same time stamp advances nothing";
  EXPECT_EQ(p, once + once) << "but the offset is added again";
  EXPECT_NEAR(f.Length(), 1.0f, 1e-5f) << "the rotation turns directions only";

  list.Add()->InitLooped(1.0f, 0.1f);
  list.AddShake(1.0f, 1.0f, 0.0f);
  // Drops the looped shake, although it has not run yet, and keeps the two timed ones.
  list.RemoveFinished();
  ASSERT_EQ(list.GetCount(), 2u);
  for (const CameraShake& kept : list.GetShakes()) EXPECT_FALSE(kept.IsLooped());
}

class CameraRumbleGameTest : public CameraGameFixture {};

TEST_F(CameraRumbleGameTest, AShakeRumblesThePadThroughTheRaceRumbleWithTheStrengthClamped) {
  BrimelModule* module = BootRace();
  ASSERT_NE(module, nullptr);
  auto* rumble = dynamic_cast<KelvoForceFeedbackManager*>(module->GetForceFeedbackManager());
  ASSERT_NE(rumble, nullptr);
  ASSERT_EQ(g_BrimelGameState.activeGameModule, module);
  struct Case {
    float strength, played;
  };
  for (const Case& c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{0.0001f, 0.001f}}) {
    // Effects from earlier cases stay in the manager, so each case counts from its own starting
    // size.
    const size_t before = rumble->GetEffects().size();
    CameraShakeList list;
    list.AddShake(1.0f, 2.0f, c.strength);
    ASSERT_EQ(rumble->GetEffects().size(), before + 2) << "one effect per motor";
    const ForceFeedbackEffect& effect = rumble->GetEffects().back();
    EXPECT_FLOAT_EQ(effect.strength, c.played) << c.strength;
    // Attack and fade are shares of the duration and match the position envelope: 0.25 / 2 = 0.125
    // for the rise and (2 - 1.375) / 2 = 0.3125 for the fall.
    EXPECT_FLOAT_EQ(effect.attackTime, 0.125f);
    EXPECT_FLOAT_EQ(effect.duration, 2.0f);
    EXPECT_FLOAT_EQ(effect.fadeTime, 0.3125f);
  }
  const size_t before = rumble->GetEffects().size();
  CameraShakeList quiet;
  quiet.AddShakeEx(1.0f, 2.0f, 1.0f, false, 0.1f);
  EXPECT_EQ(rumble->GetEffects().size(), before) << "a shake asked without rumble stays off the pad";
}

TEST(CameraKickTest, APushKickRisesAndFallsByItsDampingBasesAndLeavesTheListWhenSpent) {
  CameraPushKickList list;
  list.Add(vec3(0, 1, 0), 10.0f, 0.5f, 0.92f);
  // Each update halves what is missing to full strength. After the seventh, 1/128 or about 0.0078
  // is left, which is under 0.01, so the kick turns to falling.
  const float rising[] = {0.5f, 0.75f, 0.875f, 0.9375f, 0.96875f, 0.984375f, 0.9921875f};
  vec3 point;
  for (float level : rising) {
    // Apply adds to the point, so it is cleared before each update to leave just that update's
    // offset.
    point = vec3();
    list.Apply(point, vec3(0, 0, 1), 0.02f);
    EXPECT_NEAR(point.y, 10.0f * level, 1e-4f);
  }
  EXPECT_FALSE(list.GetKicks().front().rising);
  int falling = 0;
  // The bound of 100 ends the loop with a failed check instead of a hang if the kick never leaves
  // the list.
  while (list.GetCount() > 0 && falling < 100) {
    point = vec3();
    list.Apply(point, vec3(0, 0, 1), 0.02f);
    ++falling;
  }
  EXPECT_EQ(falling, 56) << "0.92 per step drops below 0.01 on the 56th falling update";
  EXPECT_NEAR(point.y, 10.0f * 0.9921875f * std::pow(0.92f, 56.0f), 1e-4f) << "the last update still moves";

  list.Add(vec3(0, 1, 0), 0.0f, 0.5f, 0.92f);
  point = vec3();
  list.Apply(point, vec3(0, 0, 1), 0.02f);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(point, vec3()) << "a kick of strength 0 moves nothing";
  list.Add(vec3(), 10.0f, 0.5f, 0.92f);
  list.Apply(point, vec3(1, 0, 0), 0.02f);
  // Forward points from the looked-at point back to the eye, so the push goes along its negative:
  // 10 * 0.5 = 5 along -X.
  EXPECT_EQ(point, vec3(-5, 0, 0)) << "a zero direction pushes toward the point looked at";
  list.Clear();
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CameraKickTest, AnOscillatingKickPulsesUnderItsFadeAndEndsAfterItsSecondPulse) {
  CameraOscillatingKickList list;
  list.Add(10.0f, vec3(1, 0, 0));
  const float shares[] = {0.93301f, 0.13426f, 0.03704f, 0.0f};
  for (float share : shares) {
    vec3 point;
    list.Apply(point, vec3(0, 0, 1), 0.25f);
    EXPECT_NEAR(point.x, 10.0f * share, 1e-4f);
    // Even at 1 s, where the share has reached 0, the kick is still listed. The next update is the
    // one that removes it.
    EXPECT_EQ(list.GetCount(), 1u);
  }
  vec3 point;
  list.Apply(point, vec3(0, 0, 1), 0.25f);
  EXPECT_EQ(list.GetCount(), 0u) << "removed on the fifth update";
}

}  // namespace
}  // namespace camera_test
