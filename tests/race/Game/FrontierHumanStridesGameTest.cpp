// The strides of the Frontier's townspeople: a walk sets off with its start
// clip, a new walk clip takes up the step the body is in, a change to a run
// goes through its own stride, and a walk that stops at its destination
// comes to a stand with the stop clip paced to the way that is left. The
// clips and their marks are the townspeople's own meshes'.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Animation/AnimMeasurements.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimationList.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {

// A brain whose posture ends a walk with an upper-body clip of the
// townsman's mesh; the town's own brains name none.
class UpperStopBrain : public AIControllerHuman {
 public:
  static CRTTIGameScript<UpperStopBrain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetStopAnimName(bool* fireWhileStopping) const override {
    if (fireWhileStopping) *fireWhileStopping = false;
    return clip;
  }
  std::string clip = "C_N_W_Stand3";
};
CRTTIGameScript<UpperStopBrain> UpperStopBrain::s_RTTI("UpperStopBrain", 0x2E771, &NoRTTIFields,
                                                       &AIControllerHuman::s_RTTI);

namespace {

class FrontierHumanStridesGameTest : public FrontierGameFixture {
 protected:
  static std::string Playing(NewAIHuman* human) {
    const char* name = human->IModelObject::GetAnimName();
    return name ? name : "";
  }
  static int Clip(NewAIHuman* human, const char* name) { return human->IModelObject::GetAnimID(name); }
};

TEST_F(FrontierHumanStridesGameTest, TheClipsMarksMeasureTheirWayAndTheirSteps) {
  BootFrontier(600);
  NewAIHuman* courier = Find<NewAIHuman>("Courier");
  ASSERT_NE(courier, nullptr);
  const int walk = Clip(courier, "C_N_W_Forward1");
  const int stairs = Clip(courier, "C_N_W_Stairs_Up");
  const int stop = Clip(courier, "C_N_W_stop_forward");
  const int stand = Clip(courier, "C_N_W_Stand3");
  ASSERT_GE(walk, 0);
  ASSERT_GE(stairs, 0);
  ASSERT_GE(stop, 0);
  ASSERT_GE(stand, 0);

  // Only the way along the ground counts: the climb goes 40 cm up for 60 on.
  EXPECT_NEAR(GetAnimTravelDistance(stairs, courier, 0.0f, 0.0f), 60.0f, 0.01f);
  EXPECT_NEAR(GetAnimTravelDistance(walk, courier, 9.0f, 27.0f), 96.0f, 0.01f) << "half the stride's 192 cm";
  EXPECT_FLOAT_EQ(GetAnimTravelDistance(stand, courier, 0.0f, 0.0f), 0.0f) << "a stand carries nobody";

  // The stop's travel span runs from its start to frame 30 (150 cm).
  struct Remaining {
    float frame;
    float travel;
  };
  for (const Remaining& r : {Remaining{0.0f, 150.0f}, Remaining{15.0f, 75.0f}, Remaining{30.0f, 0.0f},
                             Remaining{36.0f, 0.0f}})
    EXPECT_NEAR(GetAnimRemainingTravel(stop, courier, r.frame), r.travel, 0.01f) << "from frame " << r.frame;
  EXPECT_NEAR(GetAnimRemainingTravelFraction(courier, stop, 0.0f, 30.0f), 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(GetAnimRemainingTravelFraction(courier, stop, 36.0f, 30.0f), 0.0f);

  // The walk's feet: left at frame 9, right at frame 27 of its 36.
  struct Search {
    int type;
    float from;
    bool wrap, backward;
    float found;
  };
  for (const Search& s : {Search{kAnimEventFootLeft, 20.0f, true, false, 9.0f},
                          Search{kAnimEventFootLeft, 20.0f, false, false, -1.0f},
                          Search{kAnimEventFootRight, 20.0f, false, false, 27.0f},
                          Search{kAnimEventFootRight, 20.0f, true, true, 27.0f},
                          Search{kAnimEventFootLeft, 20.0f, false, true, 9.0f},
                          Search{kAnimEventTravelStart, 0.0f, true, false, -1.0f}})
    EXPECT_FLOAT_EQ(FindAnimEvent(walk, courier, s.type, s.from, s.wrap, s.backward), s.found)
        << s.type << " from " << s.from << (s.wrap ? " wrapping" : "") << (s.backward ? " backward" : "");
  // Halfway from the left foot to the right, and on round the clip's end.
  EXPECT_FLOAT_EQ(GetEventPhase(walk, courier, kAnimEventFootRight, 9.0f, 18.0f), 0.5f);
  EXPECT_FLOAT_EQ(GetEventPhase(walk, courier, kAnimEventFootLeft, 27.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(GetEventPhase(stand, courier, kAnimEventFootRight, 0.0f, 20.0f), -1.0f) << "a stand has no feet";
  EXPECT_FLOAT_EQ(WrapFrameDistance(27.0f, 9.0f, 36.0f), 18.0f);
}

TEST_F(FrontierHumanStridesGameTest, ANewClipTakesUpTheStepOfTheWalkPlayingNow) {
  BootFrontier(600);
  NewAIHuman* courier = Find<NewAIHuman>("Courier");
  ASSERT_NE(courier, nullptr);
  const int walk = Clip(courier, "C_N_W_Forward1");
  const int stairs = Clip(courier, "C_N_W_Stairs_Up");
  // Standing: no phase to take up, the new clip's first left foot.
  ASSERT_EQ(Playing(courier), "C_N_W_Stand3");
  EXPECT_FLOAT_EQ(MatchAnimPhase(courier, stairs, kAnimEventFootLeft, 0.0f, true), -1.0f);

  courier->RequestedMotion().SpeedKind = 4;
  const vec3 ahead = courier->GetWorldPosition() + courier->GetForwardVector() * 1200.0f;
  courier->GoTo(ahead, vec3(), vec3(), nullptr, 0.0f, false, false, false);
  for (int frame = 0; frame < 120 && Playing(courier) != "C_N_W_Forward1"; ++frame) Frames(1);
  ASSERT_EQ(Playing(courier), "C_N_W_Forward1");
  // Between the left foot (frame 9) and the right (27) of the walk, the
  // climb (feet at 7.5 and 22.5) is entered as far between its own.
  for (int frame = 0; frame < 90; ++frame) {
    const float at = courier->IModelObject::GetAnimFrame(walk);
    if (at > 12.0f && at < 24.0f) break;
    Frames(1);
  }
  const float at = courier->IModelObject::GetAnimFrame(walk);
  ASSERT_GT(at, 12.0f);
  ASSERT_LT(at, 24.0f);
  const float phase = (at - 9.0f) / 18.0f;
  EXPECT_NEAR(MatchAnimPhase(courier, stairs, kAnimEventFootLeft, 0.0f, true), 7.5f + 15.0f * phase, 0.01f);
  // Taken up after the right foot, which lies more than a step back: at most
  // a step on from the climb's right foot, round its end to its left.
  EXPECT_NEAR(MatchAnimPhase(courier, stairs, kAnimEventFootRight, 0.0f, true), 7.5f, 0.01f);
  EXPECT_FLOAT_EQ(MatchAnimPhase(courier, stairs, kAnimEventTravelStart, 0.0f, true), -1.0f)
      << "no such mark in the walk";
}

TEST_F(FrontierHumanStridesGameTest, AWalkSetsOffWithItsStartClipAndStopsOnItsDestinationWithTheStopClip) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  auto* brain = dynamic_cast<AIController*>(banker->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  NewAIHumanData* data = banker->GetHumanData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->StartAnimAllowed) << "from his stand a walk may set off with a start";

  // Into the street, straight ahead of him.
  const vec3 start = banker->GetWorldPosition();
  const vec3 destination = start + banker->GetForwardVector() * 1200.0f;
  banker->RequestedMotion().SpeedKind = 4;  // _WALK
  banker->GoTo(destination, vec3(), vec3(), nullptr, 50.0f, false, true, false);
  bool setOff = false, walked = false, stopped = false, frozenInStop = false, walkedAfterStop = false;
  float stopLeft = -1.0f;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Frames(1);
    const std::string clip = Playing(banker);
    setOff = setOff || (!walked && clip == "C_N_W_start_forward");
    walked = walked || clip == "C_N_W_Forward1";
    if (clip == "C_N_W_stop_forward") {
      if (!stopped) stopLeft = vec3::DistanceXZ(banker->GetWorldPosition(), destination);
      stopped = true;
      frozenInStop = frozenInStop || brain->IsFrozen();
    }
    walkedAfterStop = walkedAfterStop || (stopped && clip == "C_N_W_Forward1");
  }
  EXPECT_TRUE(setOff) << "the first stride is the start clip's";
  EXPECT_TRUE(walked);
  EXPECT_TRUE(stopped) << "the walk ends with the stop clip";
  EXPECT_TRUE(frozenInStop) << "the brain waits while the body stops";
  EXPECT_FALSE(walkedAfterStop) << "once stopped he stands";
  // Entered where its strides, paced within their bounds, cover what was left.
  const float travel = GetAnimTravelDistance(Clip(banker, "C_N_W_stop_forward"), banker, 0.0f, 0.0f);
  EXPECT_GT(stopLeft, 0.4f * travel) << stopLeft;
  EXPECT_LT(stopLeft, 1.6f * travel + 100.0f) << stopLeft;
  EXPECT_GE(data->AnimSpeedFactor, 0.6f);
  EXPECT_LE(data->AnimSpeedFactor, 1.4f);
  EXPECT_FALSE(brain->IsFrozen());
  EXPECT_EQ(data->CurrentAnimation, -1);
  EXPECT_EQ(Playing(banker), "C_N_W_Stand3");
  EXPECT_LT(vec3::DistanceXZ(banker->GetWorldPosition(), destination), 150.0f);
}

TEST_F(FrontierHumanStridesGameTest, AWalkUnderTheFordsForcedStopEndsWithoutTheStopClip) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  auto* fordStop = Find<mt_Move>("FordStop");
  ASSERT_TRUE(banker && fordStop);
  auto* brain = dynamic_cast<AIController*>(banker->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  // The move his brain starts for the walk forbids the stop clip.
  fordStop->Start(brain);
  ASSERT_FALSE(banker->CanPlayStopAnim());
  const vec3 destination = banker->GetWorldPosition() + banker->GetForwardVector() * 1200.0f;
  banker->RequestedMotion().SpeedKind = 4;  // _WALK
  banker->GoTo(destination, vec3(), vec3(), nullptr, 50.0f, false, true, false);
  bool walked = false, stopClip = false;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Frames(1);
    walked = walked || Playing(banker) == "C_N_W_Forward1";
    stopClip = stopClip || Playing(banker) == "C_N_W_stop_forward";
  }
  EXPECT_TRUE(walked);
  EXPECT_FALSE(stopClip) << "the move said no stop clip";
  EXPECT_LT(vec3::DistanceXZ(banker->GetWorldPosition(), destination), 150.0f) << "he got there all the same";
  fordStop->End(brain);
  EXPECT_TRUE(banker->CanPlayStopAnim()) << "the move's end gives the stop clip back";
}

TEST_F(FrontierHumanStridesGameTest, AQuickLoadInTheMiddleOfAStopEndsItAndLetsTheBrainGoOn) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  const vec3 destination = banker->GetWorldPosition() + banker->GetForwardVector() * 1200.0f;
  banker->RequestedMotion().SpeedKind = 4;
  banker->GoTo(destination, vec3(), vec3(), nullptr, 50.0f, false, true, false);
  for (int frame = 0; frame < 60 * 12 && Playing(banker) != "C_N_W_stop_forward"; ++frame) Frames(1);
  ASSERT_EQ(Playing(banker), "C_N_W_stop_forward");
  Frames(20);
  const std::vector<uint8_t> bytes = SaveToBytes("stopping");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("stopping", bytes));
  banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  auto* brain = dynamic_cast<AIController*>(banker->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(banker->GetHumanData()->CurrentAnimation, A_STOP_FORWARD) << "still stopping";
  EXPECT_TRUE(brain->IsFrozen()) << "the brain still waits for the stop";
  EXPECT_EQ(Playing(banker), "C_N_W_stop_forward");
  Frames(120);
  EXPECT_FALSE(brain->IsFrozen()) << "the stop's end came after the load";
  EXPECT_EQ(banker->GetHumanData()->CurrentAnimation, -1);
  EXPECT_FALSE(banker->GetHumanData()->StopAnimPlaying);
  EXPECT_EQ(Playing(banker), "C_N_W_Stand3");
  EXPECT_LT(vec3::DistanceXZ(banker->GetWorldPosition(), destination), 150.0f);
}

TEST_F(FrontierHumanStridesGameTest, AWalkThatBreaksIntoARunGoesThroughTheWalkToRunStride) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  const vec3 destination = banker->GetWorldPosition() + banker->GetForwardVector() * 3000.0f;
  banker->RequestedMotion().SpeedKind = 4;
  banker->GoTo(destination, vec3(), vec3(), nullptr, 50.0f, false, false, false);
  for (int frame = 0; frame < 120 && Playing(banker) != "C_N_W_Forward1"; ++frame) Frames(1);
  ASSERT_EQ(Playing(banker), "C_N_W_Forward1");
  Frames(20);
  banker->RequestedMotion().SpeedKind = 5;  // _RUN
  bool bridged = false;
  for (int frame = 0; frame < 60 && !bridged; ++frame) {
    Frames(1);
    bridged = Playing(banker) == "C_N_W_walk_to_run";
  }
  EXPECT_TRUE(bridged) << Playing(banker);
  EXPECT_EQ(banker->GetHumanData()->CurrentAnimation, A_WALK_TO_RUN);
}

}  // namespace
}  // namespace frontier_test

namespace frontier_test {
namespace {

TEST_F(FrontierHumanStridesGameTest, AnUpperBodyStopClipIsTimedToEndTheWalkOnceAndOnlyWhereThePostureNamesOne) {
  BootFrontier(600);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  NewAIHumanData* data = banker->GetHumanData();
  ASSERT_NE(data, nullptr);
  struct Case {
    const char* what;
    bool ownBrain;  // the town's brain, whose posture names no clip
    bool goToFlag;
    bool timed;
  };
  for (const Case c : {Case{"the town's brain", true, false, false}, Case{"a posture with a clip", false, false, true},
                       Case{"while the go-to task holds the walk", false, true, false}}) {
    if (!c.ownBrain) {
      auto* brain = dynamic_cast<UpperStopBrain*>(Module()->CreateObject(&UpperStopBrain::s_RTTI, true, nullptr));
      ASSERT_NE(brain, nullptr);
      banker->AdoptAIController(brain);
      brain->SetPawn(banker);
      brain->SetUseOwnMove(c.goToFlag);
    }
    data->SpineAnimationActive = false;
    const vec3 destination = banker->GetWorldPosition() + banker->GetForwardVector() * 1500.0f;
    banker->RequestedMotion().SpeedKind = 4;  // _WALK
    banker->GoTo(destination, vec3(), vec3(), nullptr, 50.0f, false, true, false);
    float playedAt = -1.0f;
    float left = -1.0f;
    float speed = 0.0f;
    for (int frame = 0; frame < 60 * 14 && playedAt < 0.0f; ++frame) {
      Frames(1);
      if (data->SpineAnimationActive) {
        playedAt = static_cast<float>(banker->GetTime());
        left = vec3::DistanceXZ(banker->GetWorldPosition(), destination);
        speed = banker->GetMotionSpeed(banker->GetTargetMotion());
      }
    }
    EXPECT_EQ(playedAt >= 0.0f, c.timed) << c.what;
    if (c.timed) {
      // The clip's length ahead of the arrival: he is still on his way.
      const float length = banker->GetAnimIdDuration(banker->IModelObject::GetAnimID("C_N_W_Stand3"), 0.0f);
      EXPECT_GT(left, 50.0f) << "played before he arrives";
      EXPECT_LT(left, 50.0f + speed * length + 60.0f) << "and no sooner than its length before";
      data->SpineAnimationActive = false;
      Frames(120);
      EXPECT_FALSE(data->SpineAnimationActive) << "once a walk";
    }
    Frames(60 * 8);
    banker->GoToFinished(true);
    Frames(30);
  }
}

}  // namespace
}  // namespace frontier_test
