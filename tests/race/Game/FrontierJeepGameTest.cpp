// The town's jeep, booted as the program boots the Frontier: the level's jeep
// script seats the carter in it, and the level's start action sends it along
// its waypoints up the lot north of the store to rest. Its seats, its
// sleeping physics, its engine, its ramming and its steering are read on the
// same booted jeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "scripting/LevelScript/Action.h"
#include "platform/engine/core/object_manager.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_jeep_test {
namespace {

class FrontierJeepGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static Jeep* TheJeep() { return Find<Jeep>("TownJeep"); }
  static Waypoint* Point(const char* name) { return Find<Waypoint>(name); }
  static std::string Line() { return Lines("Jeep")["TownJeep"]; }
  // The jeep as a frame of its drive: where it is, how fast, and the rest of
  // its dump line (seats, waypoints, controls) with the numbers taken out.
  struct DriveFrame {
    vec3 at;
    float speed = 0.0f;
    std::string rest;
  };
  static DriveFrame Drive() {
    DriveFrame frame;
    Jeep* jeep = TheJeep();
    if (!jeep) return frame;
    frame.at = jeep->GetWorldPosition();
    frame.speed = jeep->GetChassisSpeed();
    const std::string line = Line();
    for (size_t i = 0; i < line.size(); ++i) {
      const bool number = std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.' ||
                          (line[i] == '-' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])));
      if (!number) frame.rest += line[i];
    }
    return frame;
  }
  static SeatInfo* SeatOf(Jeep* jeep, int role) {
    for (SeatInfo* seat : jeep->Seats()) {
      if (seat->GetRole() == role) return seat;
    }
    return nullptr;
  }
  // The level's own action that starts the jeep.
  static void SendOff() {
    ActionList start;
    start.push_back(Find<Action>("JeepStarts"));
    RunActionChain(start);
  }
  static vec3 PlayerPosition() {
    auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
    return module ? module->GetPlayerPosition() : vec3();
  }
  // Stopped, emptied and placed where the case wants it, its engine quiet.
  // Past the level's opening, whose clock stands.
  Jeep* StandingJeep() {
    BootFrontier(620);
    Jeep* jeep = TheJeep();
    if (!jeep) return nullptr;
    jeep->Stop();
    if (Actor* driver = jeep->GetOccupant()) jeep->GetOut(driver);
    Frames(1);
    return jeep;
  }
  static void PlaceAt(Jeep* jeep, const vec3& at) {
    mtx43 m = jeep->GetWorldMatrix();
    m.SetRow(3, at);
    jeep->SetWorldXform(m);
  }
  // The AI in the way gets the walking body an AI walks with where it has
  // physics (the Frontier's townspeople stand without).
  static NewAI* Walker(const char* name) {
    auto* ai = Find<NewAI>(name);
    if (ai) ai->SetPhysicsType(IControlObject::kPhysicsTypeWalk, ai->GetPhysicsScript(), true);
    return ai;
  }
};

TEST_F(FrontierJeepGameTest, TheLevelSeatsTheCarterAndItsStartDrivesTheJeepAlongTheLotToRest) {
  BootFrontier(620);
  Jeep* jeep = TheJeep();
  ASSERT_NE(jeep, nullptr);
  auto* carter = Find<Pawn>("JeepCarter");
  ASSERT_NE(carter, nullptr);
  EXPECT_FALSE(jeep->IsStarted()) << Line();
  EXPECT_TRUE(jeep->IsPhysicsOff()) << "parked far from the racing player";
  EXPECT_EQ(jeep->GetDriver(), carter);
  SendOff();
  EXPECT_TRUE(jeep->IsStarted()) << Line();
  EXPECT_EQ(jeep->GetDriver(), carter);
  SeatInfo* driverSeat = SeatOf(jeep, Jeep::kRoleDriver);
  ASSERT_NE(driverSeat, nullptr);
  EXPECT_EQ(driverSeat->GetOccupant(), carter);
  EXPECT_EQ(carter->GetSeat(), driverSeat);
  EXPECT_TRUE(Has(Line(), "jeep=started physics=on seats=driver:JeepCarter,pilot:none")) << Line();
  // Every waypoint in its turn.
  const char* order[] = {"JeepLotSouth", "JeepLotNorth", "JeepLotEast", "JeepLotEnd"};
  float top = 0.0f, westmost = 1e9f;
  for (const char* name : order) {
    SCOPED_TRACE(name);
    int frame = 0;
    for (; frame < 60 * 60 && jeep->GetPrevWaypoint() != Point(name); ++frame) {
      Frames(1);
      top = std::max(top, jeep->GetChassisSpeed());
      westmost = std::min(westmost, jeep->GetWorldPosition().x);
    }
    ASSERT_EQ(jeep->GetPrevWaypoint(), Point(name)) << Line();
    EXPECT_NEAR(jeep->GetSegmentStart().x, Point(name)->GetWorldPosition().x, 1.0f);
  }
  EXPECT_GT(top, 300.0f);
  EXPECT_LE(top, 1200.0f * 1.15f) << "the level gives it 12 m/s";
  // The track's east straight runs at x = 30000, 12 m wide.
  EXPECT_GT(westmost, 31500.0f);
  EXPECT_EQ(driverSeat->GetOccupant(), carter) << "the carter drove all the way";
  // Told to pull up at the third, it stops short of the last on its handbrake.
  for (int frame = 0; frame < 60 * 10 && jeep->GetChassisSpeed() > 20.0f; ++frame) Frames(1);
  EXPECT_LT(jeep->GetChassisSpeed(), 20.0f) << Line();
  EXPECT_TRUE(jeep->IsHandbrakeOn());
  EXPECT_EQ(jeep->GetMoveSpeed(), 0.0f);
  EXPECT_TRUE(Has(Line(), "waypoint=JeepLotEnd next=none")) << Line();
}

// A quick save taken mid-drive and loaded by a new program: the jeep goes on
// from the saved frame with its wheels where they were on their springs.
// (Its bodies are made by the load, the level having parked it asleep.)
TEST_F(FrontierJeepGameTest, AJeepSavedMidDriveDrivesOnFromTheSavedFrameInANewGame) {
  BootFrontier(620);
  SendOff();
  Jeep* jeep = TheJeep();
  ASSERT_NE(jeep, nullptr);
  for (int frame = 0; frame < 60 * 30 && jeep->GetChassisSpeed() < 300.0f; ++frame) Frames(1);
  Frames(60);
  ASSERT_GT(jeep->GetChassisSpeed(), 300.0f) << Line();
  const std::vector<uint8_t> bytes = SaveToBytes("jeep_driving");
  ASSERT_FALSE(bytes.empty());
  // The frames a load may come back at (the save's own frame and the few
  // after it that a game shows behind its loading), then the drive on.
  std::vector<DriveFrame> saved;
  for (int frame = 0; frame < 4 + 60 * 12; ++frame) {
    saved.push_back(Drive());
    Frames(1);
  }
  const std::string lastWaypoint = Find<Jeep>("TownJeep")->GetPrevWaypoint()->GetName();

  ASSERT_TRUE(LoadInFreshGame("jeep_driving", bytes));
  jeep = TheJeep();
  ASSERT_NE(jeep, nullptr);
  EXPECT_TRUE(jeep->IsStarted());
  EXPECT_EQ(SeatOf(jeep, Jeep::kRoleDriver)->GetOccupant(), Find<Pawn>("JeepCarter"));
  const DriveFrame loaded = Drive();
  size_t at = 0;
  while (at < 4 && (saved[at].at - loaded.at).Length() > 0.01f) ++at;
  ASSERT_LT(at, 4u) << "loaded at z=" << loaded.at.z << ", saved at z=" << saved[0].at.z;
  // Frame by frame the first second: a wheel put back at rest on its spring,
  // a force meant for a wheel pushed into the chassis or a drag curve missing
  // part the two by centimetres within a few steps.
  for (size_t frame = at; frame < at + 60; ++frame) {
    SCOPED_TRACE(frame);
    const DriveFrame now = Drive();
    EXPECT_LT((now.at - saved[frame].at).Length(), 0.5f);
    EXPECT_NEAR(now.speed, saved[frame].speed, 1.0f);
    EXPECT_EQ(now.rest, saved[frame].rest);
    if (HasFailure()) return;
    Frames(1);
  }
  // Then along the lot to where the saved drive pulled up.
  Frames(static_cast<int>(saved.size() - at - 60 - 1));
  EXPECT_LT((Drive().at - saved.back().at).Length(), 25.0f) << Line();
  EXPECT_EQ(jeep->GetPrevWaypoint()->GetName(), lastWaypoint);
}

TEST_F(FrontierJeepGameTest, ItsPhysicsSleepsFarFromThePlayerAndWakesNearHimButNeverWhileStarted) {
  struct Case {
    const char* what;
    bool startOff, started;
    float distance;
    bool on;
  };
  const Case cases[] = {{"off at 3000 stays off", true, false, 3000.0f, false},
                        {"off at 2490 wakes", true, false, 2490.0f, true},
                        {"on at 3990 stays on", false, false, 3990.0f, true},
                        {"on beyond 4000 sleeps", false, false, 4010.0f, false},
                        {"started far stays on", false, true, 9000.0f, true},
                        {"started far wakes", true, true, 9000.0f, true}};
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jeep->CreatePhysics();
    if (c.startOff) jeep->ChangePhysicsType(0);
    ASSERT_EQ(jeep->IsPhysicsOff(), c.startOff);
    PlaceAt(jeep, PlayerPosition() + vec3(c.distance, 0.0f, 0.0f));
    if (c.started) jeep->Start();
    jeep->CheckForPhysicsEnable();
    EXPECT_EQ(!jeep->IsPhysicsOff(), c.on) << Line();
    EXPECT_EQ(jeep->GetPhysicsType() == IControlObject::kPhysicsTypeVehicle, c.on);
    if (c.started) jeep->Stop();
  }
}

TEST_F(FrontierJeepGameTest, StopKeepsTheEngineTwoSecondsAndGettingInMeanwhileKeepsItRunning) {
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  auto* carter = Find<Pawn>("JeepCarter");
  ASSERT_NE(carter, nullptr);
  jeep->Toggle();
  EXPECT_TRUE(jeep->IsStarted()) << "toggling a stopped jeep starts it";
  EXPECT_FALSE(jeep->IsEngineStopped());
  jeep->Toggle();
  EXPECT_FALSE(jeep->IsStarted());
  Frames(108);
  EXPECT_FALSE(jeep->IsEngineStopped()) << "1.8 s after the stop";
  Frames(24);
  EXPECT_TRUE(jeep->IsEngineStopped()) << "2.2 s after the stop";
  jeep->Start();
  jeep->Stop();
  Frames(60);
  jeep->GetIn(carter);
  EXPECT_EQ(jeep->GetDriver(), carter);
  Frames(120);
  EXPECT_FALSE(jeep->IsEngineStopped()) << "the driver got in before the stop came";
}

TEST_F(FrontierJeepGameTest, TheSeatsAreFoundByRoleAndByTheEntryRadius) {
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  auto* carter = Find<Pawn>("JeepCarter");
  ASSERT_NE(carter, nullptr);
  ASSERT_EQ(jeep->Seats().size(), 2u);
  EXPECT_EQ(jeep->CountFreeSeats(), 2);
  SeatInfo* driver = SeatOf(jeep, Jeep::kRoleDriver);
  SeatInfo* pilot = SeatOf(jeep, Jeep::kRolePassenger);
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(jeep->FindFreeSeat(Jeep::kAnyRole), driver);
  EXPECT_EQ(jeep->FindFreeSeat(Jeep::kRolePassenger), pilot);
  // The passenger's entry lies on the jeep's right, 300 from his seat.
  const vec3 right = -jeep->GetLeftVector();
  const vec3 entry = pilot->GetEnterPosition() - pilot->GetSeatPosition();
  EXPECT_NEAR(entry.Length(), 300.0f, 0.01f);
  EXPECT_NEAR(Dot(entry, right), 300.0f, 0.01f);
  EXPECT_NEAR(Dot(driver->GetEnterPosition() - driver->GetSeatPosition(), right), -300.0f, 0.01f);
  // Reserved by the carter: his from within 300 of its entry, not from 300.
  pilot->Reserve(carter);
  EXPECT_EQ(jeep->FindSeatReservedBy(carter), pilot);
  EXPECT_EQ(jeep->CountFreeSeats(), 1);
  const vec3 away = right * 1.0f;
  struct Case {
    float distance;
    bool gets;
  };
  for (const Case& c : {Case{299.0f, true}, Case{300.0f, false}}) {
    SCOPED_TRACE(c.distance);
    mtx43 m = carter->GetWorldMatrix();
    m.SetRow(3, pilot->GetEnterPosition() + away * c.distance);
    carter->SetWorldXform(m);
    EXPECT_EQ(jeep->FindSeatFor(carter) == pilot, c.gets);
  }
  pilot->Reserve(nullptr);
  EXPECT_EQ(jeep->FindSeatFor(nullptr), nullptr);
}

TEST_F(FrontierJeepGameTest, TheLevelsGetInSeatsTheCarterAndGettingOutPutsHimBesideTheJeep) {
  BootFrontier(60);
  Jeep* jeep = TheJeep();
  ASSERT_NE(jeep, nullptr);
  auto* carter = Find<Pawn>("JeepCarter");
  ASSERT_NE(carter, nullptr);
  SeatInfo* driver = SeatOf(jeep, Jeep::kRoleDriver);
  ASSERT_EQ(driver->GetOccupant(), carter);
  EXPECT_EQ(jeep->GetUseType(nullptr), Jeep::kUseNone) << "a living driver in the seat";
  jeep->Stop();
  Frames(60 * 4);
  jeep->GetOut(carter);
  EXPECT_EQ(driver->GetOccupant(), nullptr);
  EXPECT_EQ(carter->GetSeat(), nullptr);
  EXPECT_EQ(jeep->GetDriver(), nullptr);
  EXPECT_TRUE(jeep->IsEngineStopped());
  // Out on the ground beside the jeep, not inside it.
  const vec3 out = carter->GetWorldPosition() - jeep->GetWorldPosition();
  EXPECT_GT(std::hypot(out.x, out.z), 150.0f);
  EXPECT_LT(std::hypot(out.x, out.z), 600.0f);
  EXPECT_EQ(jeep->GetUseType(nullptr), Jeep::kUseGetIn);
  EXPECT_TRUE(Has(Line(), "seats=driver:none,pilot:none")) << Line();
}

TEST_F(FrontierJeepGameTest, RammingHurtsALivingAIAtTheFramesEndAndKillsOnlyAbove1000) {
  struct Case {
    float speed;
    bool hurt, killed;
  };
  for (const Case& c : {Case{20.0f, false, false}, Case{1000.0f, true, false}, Case{1000.1f, true, true}}) {
    SCOPED_TRACE(c.speed);
    Jeep* jeep = StandingJeep();
    ASSERT_NE(jeep, nullptr);
    NewAI* victim = Walker("Banker");
    ASSERT_NE(victim, nullptr);
    const float health = victim->fHealth;
    jeep->RamAI(victim, victim->GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), c.speed);
    EXPECT_EQ(jeep->GetDamageVictim() == victim, c.hurt);
    EXPECT_EQ(jeep->WillKillVictim(), c.killed);
    Frames(1);
    EXPECT_EQ(jeep->GetDamageVictim(), nullptr);
    EXPECT_EQ(victim->fHealth < health, c.hurt);
    EXPECT_EQ(victim->IsDead(), c.killed);
    TearDown();
    SetUp();
  }
}

TEST_F(FrontierJeepGameTest, AVictimRemovedBeforeTheFramesEndIsSkipped) {
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  NewAI* victim = Walker("Banker");
  ASSERT_NE(victim, nullptr);
  jeep->RamAI(victim, victim->GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), 1500.0f);
  ASSERT_EQ(jeep->GetDamageVictim(), victim);
  engine::ObjectManager().DeleteObject(victim);
  EXPECT_EQ(jeep->GetDamageVictim(), nullptr);
  Frames(2);
  EXPECT_FALSE(jeep->WillKillVictim());
}

TEST_F(FrontierJeepGameTest, SteeringLetsGoInsideTheDeadZoneAndStraightBehind) {
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  struct Case {
    float degrees;
    int result;
  };
  const vec3 forward = jeep->GetForwardVector();
  const vec3 left = jeep->GetLeftVector();
  for (const Case& c : {Case{0.0f, 0}, Case{2.9f, 0}, Case{180.0f, 0}, Case{10.0f, -1}, Case{-10.0f, 1},
                        Case{-90.0f, 1}}) {
    SCOPED_TRACE(c.degrees);
    const float r = c.degrees / 57.29578f;
    // Positive angles lie towards the jeep's own +x, its left.
    const vec3 direction = forward * std::cos(r) + left * std::sin(r);
    EXPECT_EQ(jeep->SteerTowards(direction), c.result);
  }
}

TEST_F(FrontierJeepGameTest, AStandingTargetOfNoSpeedPullsTheHandbrakeButSettingItLeavesIt) {
  Jeep* jeep = StandingJeep();
  ASSERT_NE(jeep, nullptr);
  jeep->HandbrakeOff();
  jeep->SetTargetSpeed(0.0f, 1.0f);
  EXPECT_FALSE(jeep->IsHandbrakeOn()) << "setting a target of 0 leaves the handbrake";
  jeep->UpdateSpeedControl();
  EXPECT_TRUE(jeep->IsHandbrakeOn()) << "standing below 200 cm/s with a target of 0";
  jeep->SetTargetSpeed(500.0f, 1.0f);
  EXPECT_FALSE(jeep->IsHandbrakeOn()) << "a speed to reach lets it go";
}

// Its wheels are its own objects in the world: each named for its place on
// the jeep, so the dump lists four distinct wheels of the jeep, after a
// load as well.
TEST_F(FrontierJeepGameTest, TheJeepsWheelsAreNamedForTheirPlacesAndKeepTheirNamesThroughALoad) {
  BootFrontier(620);
  SendOff();
  Frames(30);
  auto wheelNames = [] {
    std::vector<std::string> names;
    Jeep* jeep = TheJeep();
    for (int i = 0; jeep && i < 4; ++i) names.push_back(jeep->GetWheel(i) ? jeep->GetWheel(i)->GetName() : "");
    return names;
  };
  const std::vector<std::string> expected = {"FrontLeftWheel_of_TownJeep", "FrontRightWheel_of_TownJeep",
                                             "RearLeftWheel_of_TownJeep", "RearRightWheel_of_TownJeep"};
  EXPECT_EQ(wheelNames(), expected);
  auto dumped = Lines("Wheel");
  for (const std::string& name : expected) EXPECT_TRUE(Has(dumped[name], "parent=TownJeep")) << name;
  const std::vector<uint8_t> bytes = SaveToBytes("jeep_wheels");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("jeep_wheels", bytes));
  EXPECT_EQ(wheelNames(), expected);
}

// What the jeep hands to its occupants and to the physics, asked of the
// booted jeep with the carter at the wheel: his trace flag goes off and
// comes back, the empty pilot's seat touches nobody, and the physics keeps
// the setting the jeep's tuning gave it once its bodies are made.
TEST_F(FrontierJeepGameTest, TheOccupantsTraceFlagAndThePhysicsSettingsAreReachedThroughTheJeep) {
  BootFrontier(620);
  Jeep* jeep = TheJeep();
  auto* carter = Find<Pawn>("JeepCarter");
  auto* bystander = Find<NewAI>("Bartender");
  ASSERT_TRUE(jeep && carter && bystander);
  ASSERT_TRUE(jeep->IsOccupant(carter));
  const bool bystanderFlag = (bystander->GetFlags() & 1u) != 0;
  carter->SetFlag(1);
  jeep->ClearOccupantControlFlag();
  EXPECT_FALSE((carter->GetFlags() & 1u) != 0);
  EXPECT_EQ((bystander->GetFlags() & 1u) != 0, bystanderFlag) << "only the seated are touched";
  jeep->SetOccupantControlFlag();
  EXPECT_TRUE((carter->GetFlags() & 1u) != 0);
  EXPECT_EQ((bystander->GetFlags() & 1u) != 0, bystanderFlag);

  EXPECT_EQ(jeep->GetSpeedFactor(), 0.0f) << "asleep, no bodies";
  SendOff();
  for (int frame = 0; frame < 60 * 30 && jeep->GetChassisSpeed() < 400.0f; ++frame) Frames(1);
  ASSERT_GT(jeep->GetChassisSpeed(), 400.0f) << Line();
  EXPECT_GT(jeep->GetSpeedFactor(), 0.19f) << "a share of 2000 cm/s";
  EXPECT_LT(jeep->GetSpeedFactor(), 1200.0f * 1.15f / 2000.0f);
  EXPECT_EQ(jeep->ForwardVehicleQuery("SetVehicleSetting"), std::vector<float>{30.0f});
  EXPECT_TRUE(jeep->ForwardVehicleQuery("NoSuchSetting").empty());
}

// A handle hung on the jeep is used as the jeep: its use goes to the jeep,
// and it joins the jeep's models, traced as a part of the car.
TEST_F(FrontierJeepGameTest, ATriggerHungOnTheJeepPassesItsUseToTheJeep) {
  BootFrontier(60);
  Jeep* jeep = TheJeep();
  ASSERT_NE(jeep, nullptr);
  auto* handle = dynamic_cast<TriggerObject*>(
      engine::world::RunningLevel()->CreateObject(&TriggerObject::s_RTTI, false, "JeepDoorHandle"));
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(jeep->AttachChild(handle));
  jeep->CollectChildModels();
  EXPECT_EQ(handle->GetUseProxy(), jeep);
  EXPECT_EQ(handle->GetTraceCollType(), 5);
  const auto& models = jeep->GetChildModels();
  EXPECT_NE(std::find(models.begin(), models.end(), handle), models.end());
}

}  // namespace
}  // namespace frontier_jeep_test
