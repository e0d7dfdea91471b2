// The townspeople's upper bodies in the bundled Frontier: a body that looks
// at a point twists its spine and head towards it within its limits; during
// a clip its spine turns after an object at most 100 degrees a second and
// back again; the frame's turns are given once; and a quick save carries
// the turns into a new game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Two separate turns of the Storekeeper's upper body are measured on her bones: the aim's twist,
// shared between head and spine, and the turn after an object during a clip. A test sets a target,
// lets frames run so that the body turns by steps, and then compares the angles the body reports
// with the rotation its bones really got. The aim is read about the world's up axis and the
// object's turn about the down axis, so their signs are opposite on the bones. The game must be
// booted before she is looked up.
class FrontierHumanTwistGameTest : public FrontierGameFixture {
 protected:
  // The storekeeper, near enough for her turns whatever the camera does.
  NewAIHuman* Storekeeper() {
    NewAIHuman* body = Find<NewAIHuman>("Storekeeper");
    if (body) body->m_TwistBodyLODDist = -1.0f;
    return body;
  }
  static int Bone(NewAIHuman* body, int slot) { return body->GetHumanData()->BoneElements[slot]; }
  static float TurnAboutWorld(NewAIHuman* body, int element, const vec3& axis) {
    // The axis is brought into the body's own space first, so the reading does not depend on the
    // way she faces.
    return body->GetElementRotation(element, body->VectorWorldToLocal(axis));
  }
  // A point at the height of her head, `degrees` aside, `distance` away.
  static vec3 PointAside(NewAIHuman* body, float degrees, float distance) {
    // Degrees become radians, with the sine on x and the cosine on z, so 0 is straight ahead and
    // positive angles lie towards +x. For 40 degrees at 500 the local point is about (321, 0,
    // 383).
    const float a = degrees / 57.295776f;
    const vec3 local(std::sin(a) * distance, 0.0f, std::cos(a) * distance);
    vec3 point = body->GetWorldPosition() + body->VectorLocalToWorld(local);
    point.y = body->GetElementWorldPos(Bone(body, NewAIHuman::kBoneHead)).y;
    return point;
  }
};

constexpr int kSpine = NewAIHuman::kBoneSpine;
constexpr int kSpine1 = NewAIHuman::kBoneSpine1;

TEST_F(FrontierHumanTwistGameTest, ALookAtAPointAsideTwistsSpineAndHeadTowardsItWithinTheLimit) {
  BootFrontier(600);
  NewAIHuman* body = Storekeeper();
  ASSERT_NE(body, nullptr);
  ASSERT_GE(Bone(body, kSpine), 0) << "her mesh has a spine";
  Frames(10);
  EXPECT_NEAR(body->GetSpineTwist(), 0.0f, 1.0f) << "looking ahead, nothing twists";

  // Nothing is reset between the sides, so the second pass swings from +40 over to -40 in its 150
  // frames.
  for (const float side : {40.0f, -40.0f}) {
    body->SetTrackedPosition(PointAside(body, side, 500.0f), 1, false, 1.0f);
    Frames(150);
    const float total = body->GetHeadTwist() + body->GetSpineTwist();
    EXPECT_NEAR(total, side, 4.0f) << "the aim shared out between the head and the spine";
    EXPECT_NEAR(body->GetAimWeight(), 0.7f, 0.02f) << "aiming: the head takes most of it";
    // The spine bone carries 0.7 of the spine's twist: a twist of 10 degrees reads as 7. Turns
    // piled up over 150 frames would read far more.
    EXPECT_NEAR(TurnAboutWorld(body, Bone(body, kSpine), vec3(0.0f, 1.0f, 0.0f)), 0.7f * body->GetSpineTwist(),
                0.05f)
        << "the spine turns this frame by its share, not by every frame's added up";
  }
  // Far beyond the limit the twist stops at it.
  body->SetTrackedPosition(PointAside(body, 120.0f, 500.0f), 1, false, 1.0f);
  Frames(150);
  // The limit depends on the pace: the speed kind, capped at 11, is an offset into the table's
  // second half. Kind 4 reads entry half + 4, kind 15 would read half + 11.
  const float limit = body->GetHumanData()->AimAngles[NewAIHumanData::kAimAngles / 2 +
                                                      std::min<int>(body->GetTargetMotion().SpeedKind, 11)];
  EXPECT_GT(limit, 0.0f);
  EXPECT_LE(body->GetHeadTwist() + body->GetSpineTwist(), limit + 0.5f);
  EXPECT_GT(body->GetHeadTwist() + body->GetSpineTwist(), 0.5f * limit);
  body->SetTrackedPosition(vec3(), 0, false, 1.0f);
  Frames(200);
  EXPECT_NEAR(body->GetHeadTwist() + body->GetSpineTwist(), 0.0f, 2.0f) << "and back once nothing is tracked";
  EXPECT_NEAR(body->GetAimWeight(), 0.0f, 0.02f);
}

TEST_F(FrontierHumanTwistGameTest, TheSpineTurnsAfterAnObjectDuringAClipAtMostAHundredDegreesASecondAndBack) {
  BootFrontier(600);
  NewAIHuman* body = Storekeeper();
  ASSERT_NE(body, nullptr);
  auto* crate = Find<ControlObject>("PropsCrateFar");
  ASSERT_NE(crate, nullptr);
  const vec3 toCrate = body->VectorWorldToLocal(crate->GetReferencePosition(false) - body->GetWorldPosition());
  // The same convention as in PointAside: 0 is ahead and positive is towards +x, so the angle's
  // sign can be compared with the turn's.
  const float angle = std::atan2(toCrate.x, toCrate.z) * 57.295776f;
  ASSERT_GT(std::fabs(angle), 20.0f) << "a crate to turn after";
  EXPECT_TRUE(body->IsAnimTrackingFinished());

  body->StartAnimTrackingObject(crate, 0.0f);
  Frames(15);  // a quarter of a second
  EXPECT_FALSE(body->IsAnimTrackingFinished());
  // The product is positive only if both have the same sign, whichever side the crate is on.
  EXPECT_GT(body->GetAnimTrackTurn() * angle, 0.0f) << "towards the crate";
  // The start counts one frame's step back, so 16 steps of a sixtieth.
  EXPECT_LE(std::fabs(body->GetAnimTrackTurn()), 100.0f * 16.0f / 60.0f + 0.01f)
      << "no faster than 100 degrees a second";
  // The two spine bones share the turn equally, after it is held to 90 either way: a turn of 26
  // gives 13 each.
  const float half = std::clamp(body->GetAnimTrackTurn(), -90.0f, 90.0f) * 0.5f;
  for (int slot : {kSpine, kSpine1})
    EXPECT_NEAR(TurnAboutWorld(body, Bone(body, slot), vec3(0.0f, -1.0f, 0.0f)), half, 0.01f) << slot;
  // Four seconds at 100 degrees a second are more than enough for the widest turn of 180.
  Frames(240);
  EXPECT_NEAR(body->GetAnimTrackTurn(), std::clamp(angle, -180.0f, 180.0f), 3.0f) << "it reaches the crate";

  // A turn past the spine's reach stops at 90 in all, 45 each.
  body->ResetTrackedBones();
  // The bones are cleared first and no frame runs in between, so the reading holds this turn
  // alone: 120 is cut to 90 and halved.
  body->TwistSpineForTracking(120.0f);
  for (int slot : {kSpine, kSpine1})
    EXPECT_FLOAT_EQ(TurnAboutWorld(body, Bone(body, slot), vec3(0.0f, -1.0f, 0.0f)), 45.0f) << slot;

  // The object is let go at once, but the turn itself needs frames to run back, so the finished
  // state is asked for only after them.
  body->StopAnimTrackingObject();
  EXPECT_EQ(body->GetAnimTrackObject(), nullptr);
  Frames(300);
  EXPECT_TRUE(body->IsAnimTrackingFinished()) << "turned back, the tracking ends";
  EXPECT_LT(std::fabs(body->GetAnimTrackTurn()), 1.0f);
}

TEST_F(FrontierHumanTwistGameTest, ASecondTwistInOneFrameMovesNothingAndLongStepsDampLikeHalfASecond) {
  struct Case {
    float base, dt, expected;
  };
  // The power is the base raised to 50 times the step, with the step held between 0 and 0.5 s: 0.1
  // s gives an exponent of 5. A negative step counts as none and gives 1, not growth. A base of 0
  // gives 0 even for no step, where std::pow would give 1.
  const Case cases[] = {{0.7f, 2.0f, std::pow(0.7f, 25.0f)},  // counted as half a second
                        {0.7f, 0.5f, std::pow(0.7f, 25.0f)},
                        {0.9f, 0.1f, std::pow(0.9f, 5.0f)},
                        {0.7f, 0.0f, 1.0f},
                        {0.0f, 0.0f, 0.0f},
                        {0.9f, -1.0f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(NewAIHuman::DampingPow(c.base, c.dt), c.expected) << c.base << " " << c.dt;

  BootFrontier(600);
  NewAIHuman* body = Storekeeper();
  ASSERT_NE(body, nullptr);
  body->SetTrackedPosition(PointAside(body, 30.0f, 500.0f), 1, false, 1.0f);
  // Stopped while still turning, since on a settled body a second step would change little and the
  // test would pass for nothing.
  Frames(20);
  const float head = body->GetHeadTwist(), spine = body->GetSpineTwist(), weight = body->GetAimWeight();
  const float turn = TurnAboutWorld(body, Bone(body, kSpine), vec3(0.0f, 1.0f, 0.0f));
  ASSERT_NE(spine, 0.0f) << "twisting on the way";
  // No frame has run since the last update, so this call falls into the same one and must leave
  // all four values alone.
  body->UpdateBodyTwist(30.0f, 0.0f, true);
  EXPECT_FLOAT_EQ(body->GetHeadTwist(), head);
  EXPECT_FLOAT_EQ(body->GetSpineTwist(), spine);
  EXPECT_FLOAT_EQ(body->GetAimWeight(), weight);
  EXPECT_FLOAT_EQ(TurnAboutWorld(body, Bone(body, kSpine), vec3(0.0f, 1.0f, 0.0f)), turn) << "not given twice";
}

TEST_F(FrontierHumanTwistGameTest, AQuickSaveCarriesTheSpinesTrackingAndTheTwistIntoANewGame) {
  BootFrontier(600);
  NewAIHuman* body = Storekeeper();
  ASSERT_NE(body, nullptr);
  auto* crate = Find<ControlObject>("PropsCrateFar");
  ASSERT_NE(crate, nullptr);
  body->SetTrackedPosition(PointAside(body, 35.0f, 500.0f), 1, false, 1.0f);
  body->StartAimBlend();
  Frames(6);
  body->StartAnimTrackingObject(crate, 0.0f);
  // Saved in the middle of both turns, so that the values to be carried over are not just the
  // resting zeros.
  Frames(12);
  // Copied out before the load; afterwards the body and the crate are looked up anew in the loaded
  // game.
  const float turn = body->GetAnimTrackTurn(), spine = body->GetSpineTwist(), head = body->GetHeadTwist();
  ASSERT_NE(turn, 0.0f);
  const std::vector<uint8_t> bytes = SaveToBytes("body_twist");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("body_twist", bytes));
  NewAIHuman* loaded = Find<NewAIHuman>("Storekeeper");
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->IsAnimTrackingFinished());
  EXPECT_EQ(loaded->GetAnimTrackObject(), Find<ControlObject>("PropsCrateFar"));
  // No frame runs between the load and these readings, so the saved values must come back exactly,
  // without a step of turning added.
  EXPECT_FLOAT_EQ(loaded->GetAnimTrackTurn(), turn);
  EXPECT_FLOAT_EQ(loaded->GetSpineTwist(), spine);
  EXPECT_FLOAT_EQ(loaded->GetHeadTwist(), head);
  EXPECT_GT(loaded->GetAimBlendWeight(), 0.0f);
}

}  // namespace
}  // namespace frontier_test
