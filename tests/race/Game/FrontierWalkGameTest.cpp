// The Frontier's townspeople on their feet: the two placed on paths walk
// them at their walk speed, turning at each waypoint towards the next; a
// go-to request walks a standing body to a point and stands it there; a
// turn on the spot takes the time its rate gives. Every step is the
// level's own frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_walk_test {
namespace {

class FrontierWalkGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  // Past the level's opening, while which its clock stands.
  void PastTheOpening() { Frames(600); }
  static NewAI* Person(const char* name) {
    for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
      if (std::string(object->GetName()) == name) return dynamic_cast<NewAI*>(object);
    return nullptr;
  }
  // The person's line of the world dump.
  static std::string Line(const char* name) {
    const CRTTI* record = engine::rtti::FindClassByName("NewAI");
    std::istringstream in(engine::world::DumpObjects(*engine::world::RunningLevel(), {record}));
    // A plain body's line or a human body's.
    const std::string key = std::string(" \"") + name + "\"";
    for (std::string line; std::getline(in, line);)
      if ((line.rfind("NewAI ", 0) == 0 || line.rfind("NewAIHuman ", 0) == 0) && line.find(key) == line.find(' '))
        return line;
    return "";
  }
  static std::string Field(const std::string& line, const char* word) {
    const size_t at = line.find(std::string(" ") + word + " ");
    if (at == std::string::npos) return "";
    const size_t start = at + std::strlen(word) + 2;
    return line.substr(start, line.find(' ', start) - start);
  }
  static float Walk(const std::string& line) {
    const size_t at = line.find(" walk=");
    return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 6));
  }
};

TEST_F(FrontierWalkGameTest, ThePeopleOnPathsWalkThemWaypointByWaypointAndTheStreetEndsAtTheFord) {
  // The stable hand's street: stable, corral, river bank, ford, about 336 m.
  std::set<std::string> sheriffWaypoints;
  std::set<std::string> handWaypoints;
  bool sawWalkSpeed = false;
  bool sawTurn = false;
  for (int second = 1; second <= 300; ++second) {
    Frames(60);
    const std::string sheriff = Line("Sheriff");
    const std::string hand = Line("StableHand");
    sheriffWaypoints.insert(Field(sheriff, "waypoint"));
    handWaypoints.insert(Field(hand, "waypoint"));
    sawWalkSpeed = sawWalkSpeed || (Field(hand, "motion") == "_WALK" && std::fabs(Walk(hand) - 160.0f) < 0.5f);
    sawTurn = sawTurn || hand.find(" turning") != std::string::npos;
    EXPECT_LE(Walk(hand), 160.5f) << hand;
  }
  EXPECT_TRUE(sawWalkSpeed);
  EXPECT_TRUE(sawTurn) << "turns at the corner of the street";
  EXPECT_EQ(handWaypoints, (std::set<std::string>{"StreetStable", "StreetCorral", "StreetRiverBank", "StreetFord",
                                                  "none"}));
  // The patrol loop has no end: after five minutes the sheriff is round it.
  EXPECT_EQ(sheriffWaypoints,
            (std::set<std::string>{"PatrolSheriff", "PatrolBackLot", "PatrolSaloon", "PatrolBank"}));
  const std::string hand = Line("StableHand");
  EXPECT_NE(hand.find(" destination none"), std::string::npos) << hand;
  EXPECT_NE(hand.find(" walk=0.0"), std::string::npos) << hand;
  NewAI* stableHand = Person("StableHand");
  ASSERT_NE(stableHand, nullptr);
  EXPECT_LT(vec3::DistanceXZ(stableHand->GetWorldPosition(), vec3(-6000.0f, 0.0f, 28000.0f)), 50.0f) << hand;
}

// The banker stands all race long: the level's script sends the bartender
// on an errand.
TEST_F(FrontierWalkGameTest, AGoToRequestWalksTheBankerThereAtWalkSpeedAndStandsItWithNoDestination) {
  NewAI* banker = Person("Banker");
  ASSERT_NE(banker, nullptr);
  PastTheOpening();
  const vec3 start = banker->GetWorldPosition();
  const vec3 target = start + vec3(0.0f, 0.0f, 1600.0f);
  banker->RequestedMotion().SpeedKind = 4;  // _WALK
  banker->GoTo(target, vec3(), vec3(), nullptr, 0.0f, false, true, false);
  Frames(120);
  std::string line = Line("Banker");
  EXPECT_EQ(Field(line, "motion"), "_WALK") << line;
  EXPECT_NEAR(Walk(line), 160.0f, 0.5f) << line;
  EXPECT_NE(line.find(" destination (36000.0,0.0,28600.0)"), std::string::npos) << line;
  EXPECT_GT(banker->GetWorldPosition().z, start.z + 100.0f);
  Frames(60 * 12);
  line = Line("Banker");
  EXPECT_NE(line.find(" destination none"), std::string::npos) << line;
  EXPECT_NE(line.find(" walk=0.0"), std::string::npos) << line;
  EXPECT_LT(vec3::DistanceXZ(banker->GetWorldPosition(), target), 50.0f) << line;
  const vec3 stood = banker->GetWorldPosition();
  Frames(60);
  EXPECT_EQ(banker->GetWorldPosition(), stood) << "stands once it arrived";

  // Turned round on the spot: 180 degrees a second at a walk, so a quarter
  // turn takes half a second and shows while it lasts.
  const vec3 side = banker->GetForwardVector();
  banker->RequestedMotion().SpeedKind = 4;
  const float seconds = banker->TurnTo(vec3(side.z, 0.0f, -side.x), -1.0f, false);
  EXPECT_NEAR(seconds, 0.5f, 0.01f);
  Frames(10);
  EXPECT_NE(Line("Banker").find(" turning"), std::string::npos) << Line("Banker");
  Frames(30);
  line = Line("Banker");
  EXPECT_NE(line.find(" not turning"), std::string::npos) << line;
  // Within the last frame's turn: the turn ends in the frame's call stage.
  EXPECT_NEAR(banker->AngleTo(vec3(side.z, 0.0f, -side.x)), 0.0f, 3.5f);
}

TEST_F(FrontierWalkGameTest, ArrivalIsDueAtOnceInsideTheRadiusAndAnArrivalOutsideItWalksOn) {
  NewAI* banker = Person("Banker");
  ASSERT_NE(banker, nullptr);
  PastTheOpening();
  banker->RequestedMotion().SpeedKind = 4;
  const vec3 start = banker->GetWorldPosition();
  // 40 cm with no radius given: inside the 50 cm default, so it never walks.
  banker->GoTo(start + vec3(40.0f, 0.0f, 0.0f), vec3(), vec3(), nullptr, 0.0f, false, true, false);
  EXPECT_EQ(banker->GetDestination(), start + vec3(40.0f, 0.0f, 0.0f)) << "not finished inside the call";
  Frames(1);
  EXPECT_EQ(banker->GetDestination(), vec3());
  EXPECT_EQ(banker->GetWorldPosition(), start);

  // Told it arrived while still 60 cm out of a 50 cm radius: the same walk starts again.
  const vec3 far = start + vec3(0.0f, 0.0f, 110.0f);
  banker->RequestedMotion().SpeedKind = 4;
  banker->GoTo(far, vec3(), vec3(), nullptr, 50.0f, false, true, false);
  banker->DestinationPosReached();
  EXPECT_EQ(banker->GetDestination(), far);
  Frames(120);
  EXPECT_EQ(banker->GetDestination(), vec3());
  EXPECT_LT(vec3::DistanceXZ(banker->GetWorldPosition(), far), 50.0f);
}

// The clip the dump names and how far through it the person is.
std::string Clip(const std::string& line) {
  const size_t at = line.find(" animation ");
  return at == std::string::npos ? "" : line.substr(at + 11, line.find(' ', at + 11) - at - 11);
}
float Phase(const std::string& line) {
  const size_t at = line.find(" phase ");
  return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 7));
}

// The townspeople's human bodies: the human set's calm stand and step.
constexpr const char* kStandClip = "C_N_W_Stand3";
constexpr const char* kStepClip = "C_N_W_Forward1";

TEST_F(FrontierWalkGameTest, TheTownspeopleStandAndWalkInTheirOwnClipsKeepingStepWithTheirPace) {
  NewAI* banker = Person("Banker");
  ASSERT_NE(banker, nullptr);
  PastTheOpening();
  std::string line = Line("Banker");
  EXPECT_EQ(Clip(line), kStandClip) << line;
  const float standing = Phase(line);
  Frames(30);
  EXPECT_NE(Phase(Line("Banker")), standing) << "the stand plays on";

  banker->RequestedMotion().SpeedKind = 4;  // _WALK
  banker->GoTo(banker->GetWorldPosition() + vec3(0.0f, 0.0f, 1600.0f), vec3(), vec3(), nullptr, 0.0f, false,
                     true, false);
  Frames(120);
  line = Line("Banker");
  ASSERT_EQ(Clip(line), kStepClip) << line;
  ASSERT_NEAR(Walk(line), 160.0f, 0.5f) << line;
  EXPECT_NEAR(banker->GetAnimSpeed(), 1.0f, 0.01f) << "at its full walk the step plays as made";
  // Half a second later the 1.2 s step is 0.42 of a turn further on.
  const float phase = Phase(line);
  Frames(30);
  EXPECT_NEAR(std::fmod(Phase(Line("Banker")) - phase + 1.0f, 1.0f), 0.5f / 1.2f, 0.03f);

  Frames(60 * 12);
  line = Line("Banker");
  EXPECT_NE(line.find(" destination none"), std::string::npos) << line;
  EXPECT_EQ(Clip(line), kStandClip) << "stands in the standing clip again";
  // The stable hand on his street walks in his step too.
  EXPECT_EQ(Clip(Line("StableHand")) == kStepClip, Walk(Line("StableHand")) > 0.0f) << Line("StableHand");
}

TEST_F(FrontierWalkGameTest, TheAlarmScriptHurriesTheSheriffOnHisRoundThroughHisMotionSpeed) {
  PastTheOpening();
  const std::string calm = Line("Sheriff");
  ASSERT_NE(calm.find(" calm "), std::string::npos) << calm;
  EXPECT_NEAR(Walk(calm), 160.0f, 0.5f) << calm;
  NewAI* sheriff = Person("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  // Alarmed, he walks in the alarmed row, which his skill scales.
  const size_t mod = calm.find(" speedmod=");
  ASSERT_NE(mod, std::string::npos) << calm;
  const float hurriedWalk = 220.0f * std::stof(calm.substr(mod + 10));
  EXPECT_GT(hurriedWalk, 221.0f) << "a hard sheriff moves faster than his table";
  bool hurried = false;
  for (int second = 0; second < 20 && !hurried; ++second) {
    Frames(60);
    const std::string line = Line("Sheriff");
    EXPECT_LE(Walk(line), hurriedWalk + 0.5f) << line;
    hurried = line.find(" alarmed ") != std::string::npos && std::fabs(Walk(line) - hurriedWalk) < 0.5f;
  }
  EXPECT_TRUE(hurried) << Line("Sheriff");
  EXPECT_FLOAT_EQ(sheriff->MoveSpeeds().GetMoveSpeed(2, 4), 220.0f) << "every alarm level's walk";
  EXPECT_FLOAT_EQ(sheriff->MoveSpeeds().GetMoveSpeed(0, 5), 500.0f) << "the run stays as it was";
  EXPECT_LE(Walk(Line("StableHand")), 160.5f) << "only the sheriff was told";
}

struct TurnCase {
  float degrees;
  float rate;
  float seconds;
  int step;
};

TEST_F(FrontierWalkGameTest, TurnsTakeTheirAngleOverTheRateAndStepOnlyPastTheThreshold) {
  NewAI* courier = Person("Courier");
  ASSERT_NE(courier, nullptr);
  PastTheOpening();
  const TurnCase cases[] = {{0.5f, 50.0f, 0.0f, 0}, {100.0f, 50.0f, 2.0f, 3}, {-100.0f, 50.0f, 2.0f, -3},
                            {60.0f, 60.0f, 1.0f, 2},  {8.0f, 50.0f, 0.16f, 0}};
  for (const TurnCase& c : cases) {
    courier->StopTurning();
    const vec3 forward = courier->GetForwardVector();
    const float a = std::atan2(forward.x, forward.z) + c.degrees / 57.295776f;
    const vec3 direction(std::sin(a), 0.0f, std::cos(a));
    EXPECT_NEAR(std::fabs(courier->AngleTo(direction)), std::fabs(c.degrees), 0.2f) << c.degrees;
    EXPECT_NEAR(courier->TurnTo(direction, c.rate, true), c.seconds, 0.01f) << c.degrees;
    EXPECT_EQ(courier->RequestedMotion().Values[0], c.step) << c.degrees;
    Frames(static_cast<int>(c.seconds * 60.0f) + 5);
    EXPECT_NEAR(courier->AngleTo(direction), 0.0f, 1.0f) << c.degrees;
    EXPECT_EQ(courier->RequestedMotion().Values[0], 0) << "TurnDone ends the step, " << c.degrees;
    EXPECT_FALSE(courier->IsTurning()) << c.degrees;
  }
}

}  // namespace
}  // namespace frontier_walk_test
