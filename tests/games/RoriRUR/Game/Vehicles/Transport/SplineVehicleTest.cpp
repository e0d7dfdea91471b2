/*
 * Drives a vehicle along chains of navipoints and checks its speed, its halt, its actions, its
 * landing spot search and its saved state. SetPath gives the route, and each StepMovement computes
 * a new placed position and heading, which the test copies to the object before the next step, as
 * the vehicle's owner would. A target equal to the zero vector is the sign that the vehicle has
 * stopped, so the loops run until they see it or reach a step limit. Distances are in world units
 * and the fixture sets the top speed to 1000 units per second.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/SplineVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

using rorirur_test::SaveTest;

// A vehicle that stops anywhere above the height limit it is given and ends
// every navipoint action at once.
class SplineTestVehicle : public SplineVehicle {
 public:
  static CRTTIGameScript<SplineTestVehicle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only the height decides, so a test can make the whole world valid or invalid through
  // validAbove.
  bool IsValidSpot(const vec3& position) override {
    ++spotTests;
    return position.y >= validAbove;
  }
  // Only counts the call, and leaves the current action as it was.
  void PerformNavipointAction(float dt) override {
    (void)dt;
    ++actions;
  }
  float validAbove = 0.0f;
  int spotTests = 0;
  int actions = 0;
};
CRTTIGameScript<SplineTestVehicle> SplineTestVehicle::s_RTTI("SplineTestVehicle", 0x2F3A1, &NoRTTIFields,
                                                             &SplineVehicle::s_RTTI);

class SplineVehicleTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    vehicle = Make<SplineTestVehicle>("Vehicle");
    // The expected speeds in the tests below are all relative to this maximum.
    vehicle->fMaxLinearSpeed = 1000.0f;
  }
  Navipoint* Point(const vec3& at) {
    auto* navipoint = Make<Navipoint>("Point");
    navipoint->SetWorldPosition(at);
    return navipoint;
  }
  std::vector<Navipoint*> Chain(const std::vector<vec3>& points) {
    std::vector<Navipoint*> path;
    for (const vec3& at : points) path.push_back(Point(at));
    // Links run one way, from each navipoint to the next, so the last has no neighbour and ends
    // the route. Writing i + 1 < size keeps an empty list from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < path.size(); ++i) path[i]->aNeighbours.push_back(path[i + 1]);
    return path;
  }
  // Steps at 1/60 s until the vehicle stops or the time runs out.
  int RunUntilStopped(int maxSteps) {
    int steps = 0;
    // The zero vector as target means stopped, so a navipoint standing at the origin cannot be
    // told from a halt here.
    while (steps < maxSteps && !(vehicle->GetTarget() == vec3())) {
      vehicle->StepMovement(1.0f / 60.0f);
      // StepMovement leaves its result in the placed position and forward vector, and these two
      // lines apply it to the object.
      vehicle->SetWorldPosition(vehicle->m_vPlacedPosition);
      vehicle->SetWorldDir(vehicle->m_vForward);
      ++steps;
    }
    return steps;
  }
  SplineTestVehicle* vehicle = nullptr;
};

TEST_F(SplineVehicleTest, CornerSpeedsStopAtTheEndAndFollowTheTurn) {
  const std::vector<Navipoint*> straight =
      Chain({{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}, {0, 0, 3000}});
  EXPECT_FLOAT_EQ(vehicle->GetCornerSpeed(0, straight), 1000.0f);
  EXPECT_FLOAT_EQ(vehicle->GetCornerSpeed(1, straight), 1000.0f) << "no turn: full speed";
  EXPECT_FLOAT_EQ(vehicle->GetCornerSpeed(2, straight), 1000.0f);
  EXPECT_FLOAT_EQ(vehicle->GetCornerSpeed(3, straight), 0.0f) << "the last navipoint is a stop";
  // The corner speed follows the cosine of the turn: 1 on a straight line keeps the full 1000, and
  // 0 at this right angle leaves nothing.
  const std::vector<Navipoint*> square = Chain({{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}, {1000, 0, 2000}});
  EXPECT_NEAR(vehicle->GetCornerSpeed(1, square), 0.0f, 1e-3f) << "a right angle has no cosine left";
  // The path turns from (0, 1000) to (500, 1000) in x and z, about 27 degrees with a cosine near
  // 0.89, so the speed must fall strictly between 0 and 1000.
  const std::vector<Navipoint*> bend = Chain({{0, 0, 0}, {0, 0, 1000}, {500, 0, 2000}, {500, 0, 3000}});
  const float bent = vehicle->GetCornerSpeed(1, bend);
  EXPECT_GT(bent, 0.0f);
  EXPECT_LT(bent, 1000.0f);
  // The segment toward the last navipoint gets at most half of its own corner speed.
  vehicle->SetPath(straight, false);
  // The segment is set by hand, without driving there. The corner speed at navipoint 2 is 1000, so
  // the target may be at most 500.
  vehicle->m_iSegment = 2;
  EXPECT_LE(vehicle->GetSegmentTargetSpeed(), vehicle->GetCornerSpeed(2, straight) * 0.5f);
}

TEST_F(SplineVehicleTest, FollowsAStraightRouteAndBrakesToAHaltAtItsEnd) {
  vehicle->SetWorldPosition(vec3(0, 0, 0));
  const std::vector<Navipoint*> route = Chain({{0, 0, 1000}, {0, 0, 3000}, {0, 0, 6000}});
  vehicle->SetPath(route, false);
  EXPECT_EQ(vehicle->GetCurrentNavipoint(), route[0]);
  float fastest = 0.0f;
  int steps = 0;
  // The limit is one minute of steps, while 6000 units at up to 1000 per second need only several
  // seconds.
  while (steps < 60 * 60 && !(vehicle->GetTarget() == vec3())) {
    vehicle->StepMovement(1.0f / 60.0f);
    vehicle->SetWorldPosition(vehicle->m_vPlacedPosition);
    fastest = std::max(fastest, vehicle->GetSpeed());
    ++steps;
  }
  EXPECT_LT(steps, 60 * 60) << "the route ends";
  EXPECT_GT(fastest, 900.0f) << "a straight route allows the full speed";
  EXPECT_LE(fastest, 1000.0f);
  EXPECT_FLOAT_EQ(vehicle->GetSpeed(), 0.0f);
  EXPECT_EQ(vehicle->GetCurrentNavipoint(), nullptr);
  // At full speed one step covers about 17 units, so 60 allows the halt to be a few steps off.
  EXPECT_NEAR(vehicle->GetWorldPosition().z, 6000.0f, 60.0f) << "it stops at the last navipoint";
  const vec3 stopped = vehicle->GetWorldPosition();
  vehicle->StepMovement(1.0f / 60.0f);
  EXPECT_EQ(vehicle->m_vPlacedPosition, stopped) << "a target at the origin means stopped";
}

TEST_F(SplineVehicleTest, ClimbsToTheNextNavipointsHeightAndActsThere) {
  vehicle->SetWorldPosition(vec3(0, 0, 0));
  const std::vector<Navipoint*> route = Chain({{0, 300, 2000}, {0, 300, 4000}});
  // Only the second navipoint has an action. Both are at height 300, so the climb belongs to the
  // first leg.
  route[1]->eAction = ENavipointAction::_LAND;
  vehicle->SetPath(route, false);
  // An action of 0 means none is running, and 30 s of steps is the limit for getting there.
  for (int step = 0; step < 60 * 30 && vehicle->GetAction() == 0; ++step) {
    vehicle->StepMovement(1.0f / 60.0f);
    vehicle->SetWorldPosition(vehicle->m_vPlacedPosition);
  }
  EXPECT_EQ(vehicle->GetAction(), static_cast<int>(ENavipointAction::_LAND));
  EXPECT_NEAR(vehicle->GetWorldPosition().y, 300.0f, 5.0f);
  const int before = vehicle->actions;
  // With an action running, a step calls the subclass once and the speed stays at 0.
  vehicle->StepMovement(1.0f / 60.0f);
  EXPECT_EQ(vehicle->actions, before + 1) << "an action's steps go to the subclass";
  EXPECT_FLOAT_EQ(vehicle->GetSpeed(), 0.0f);
}

TEST_F(SplineVehicleTest, ChangeNavipointWithoutARouteKeepsTheMotion) {
  vehicle->SetWorldPosition(vec3(0, 0, 0));
  const std::vector<Navipoint*> route = Chain({{0, 0, 1000}, {0, 0, 2000}});
  vehicle->SetPath(route, false);
  Navipoint* lonely = Point(vec3(5000, 0, 0));  // reaches no last navipoint
  // With no route to be found from this navipoint, the old path and target must both stay.
  vehicle->ChangeNavipoint(lonely, false);
  EXPECT_EQ(vehicle->GetPath(), route);
  EXPECT_EQ(vehicle->GetTarget(), route[0]->GetWorldPosition());
  // Null clears the current navipoint but leaves the path in place.
  vehicle->ChangeNavipoint(nullptr, false);
  EXPECT_EQ(vehicle->GetCurrentNavipoint(), nullptr);
  EXPECT_EQ(vehicle->GetPath(), route);
}

TEST_F(SplineVehicleTest, SpotSearchTestsTwentyFourRingsAndNeverPicksAPointFarAbove) {
  // With this flag on, the search records the points it tries in a list shared by all vehicles.
  // Rejecting every spot makes it go through all the rings.
  vehicle->m_bDebugSpotSearch = true;
  vehicle->validAbove = 1.0e9f;  // nothing will do
  EXPECT_FALSE(vehicle->FindSpotNear(vec3(0, 0, 0)));
  const std::vector<vec3>& spots = SplineVehicle::GetSearchedSpots();
  ASSERT_FALSE(spots.empty());
  float farthest = 0.0f;
  // The search is centred on the origin, so the horizontal distance of a point is its ring's
  // radius. 24 rings spaced 200 apart end at 4800.
  for (const vec3& spot : spots) farthest = std::max(farthest, std::sqrt(spot.x * spot.x + spot.z * spot.z));
  EXPECT_NEAR(farthest, 4800.0f, 1.0f);
  // The search point stands below the ground here: every ground candidate is far above it.
  vehicle->validAbove = -1.0e9f;
  EXPECT_FALSE(vehicle->FindSpotNear(vec3(0, -500, 0)) && vehicle->GetSpot().y >= -300.0f)
      << "a candidate 200 or more above the asked height is never taken";
  vehicle->m_bDebugSpotSearch = false;
  EXPECT_TRUE(vehicle->FindSpotNear(vec3(10, 0, 10)));
  EXPECT_EQ(vehicle->GetSpot(), vec3(10, 0, 10)) << "a valid point is its own spot";
}

TEST_F(SplineVehicleTest, AfterLoadingItStandsAtItsSegmentStartFacingAlongIt) {
  vehicle->SetWorldPosition(vec3(0, 0, 0));
  const std::vector<Navipoint*> route = Chain({{0, 0, 2000}, {2000, 0, 4000}, {2000, 0, 8000}});
  vehicle->SetPath(route, false);
  // Four seconds is meant to end mid-route, not at a halt. The assertion below confirms that the
  // vehicle is on the second segment.
  RunUntilStopped(60 * 4);
  ASSERT_EQ(vehicle->GetSegment(), 1) << "mid-route, on the second segment; t=" << vehicle->GetSegmentT()
                                      << " speed=" << vehicle->GetSpeed() << " z=" << vehicle->GetWorldPosition().z
                                      << " target speed=" << vehicle->GetTargetSpeed();
  const vec3 start = vehicle->GetSegmentStart();
  const vec3 dir = vehicle->GetSegmentDir();
  const float speed = vehicle->GetSpeed();
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  vehicle->Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  // Outside a game's load no reference resolves: the values come back, and
  // the route whose navipoints are gone leaves the vehicle standing still.
  auto* loaded = Make<SplineTestVehicle>("Loaded");
  loaded->Load(&read);
  EXPECT_FLOAT_EQ(loaded->GetSpeed(), speed);
  EXPECT_EQ(loaded->GetControlPoints(), vehicle->GetControlPoints());
  EXPECT_EQ(loaded->GetSegmentStart(), start);
  EXPECT_TRUE(loaded->GetPath().empty());
  EXPECT_EQ(loaded->GetTarget(), vec3());
  // The post-load pose: at the start of its segment, facing along it.
  vehicle->SetWorldPosition(vec3(7, 7, 7));
  vehicle->PostLoad();
  EXPECT_NEAR(vehicle->GetWorldPosition().x, start.x, 1e-3f);
  EXPECT_NEAR(vehicle->GetWorldPosition().z, start.z, 1e-3f);
  const vec3 forward = vehicle->GetForwardVector();
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(forward.x * dir.x + forward.y * dir.y + forward.z * dir.z, 1.0f, 1e-3f);
}

TEST(SplineVehicleApproach, ApproachValueMovesByItsRateAndNeverPastTheTarget) {
  float rate = 0.0f;
  // The rate is passed by reference and carries over between calls. Here it reaches 8, and half a
  // second of it moves the value from 0 to 4.
  float value = SplineVehicle::ApproachValue(rate, 10.0f, 0.0f, 8.0f, 20.0f, -5.0f, 15.0f, 0.5f);
  EXPECT_FLOAT_EQ(rate, 8.0f);
  EXPECT_FLOAT_EQ(value, 4.0f);
  // 4 + 8 * 1 would be 12, which is past the target, so the value ends on 10.
  value = SplineVehicle::ApproachValue(rate, 10.0f, value, 8.0f, 20.0f, -5.0f, 15.0f, 1.0f);
  EXPECT_FLOAT_EQ(value, 10.0f) << "stops on the target";
  // The rate is cleared so the last case starts from rest. The value heads for -100 but is held at
  // the lower limit of -5.
  rate = 0.0f;
  value = SplineVehicle::ApproachValue(rate, -100.0f, 0.0f, 50.0f, 100.0f, -5.0f, 15.0f, 1.0f);
  EXPECT_FLOAT_EQ(value, -5.0f) << "kept within its limits";
}

}  // namespace
