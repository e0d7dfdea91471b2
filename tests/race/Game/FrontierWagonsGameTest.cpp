// The Frontier's stagecoach booted as the program boots it: it drives up
// Main Street with its team ahead of it and its driver on the box, stops
// with the freight wagon behind it while the level script's crate stands in
// the street, goes on once it is gone, and a level saved mid-run comes back
// frame for frame. Wagons made in the running level show the team they
// make, the holds of a group and the ground pose on flat and missing ground.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Params/WorldParams.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "race/Cameras/CameraShake.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace wagon_test {

// No racer of this game rides a wagon as an action-framework player with a
// look yet: one stands in, its camera's shakes in a list of its own.
class WagonStandInRider : public Actor, public iact_PlatformMountedObject, public IPlayerLook {
 public:
  static CRTTIGameScript<WagonStandInRider> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return true; }
  IGSObject* GetPlatformObject() const override { return mount.platform ? mount.platform->GetPlatformObject() : nullptr; }
  void MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                       bool setPositionAndDirection) override {
    platform_mount::Mount(mount, *this, *this, platform, element, updateFromPlatform, setPositionAndDirection);
  }
  void UpdateOnPlatform() override { platform_mount::Follow(mount, *this); }
  iact_Platform* GetPlatform() const override { return mount.platform; }
  IGSObject* GetMountedObject() override { return this; }
  vec3 GetLookDirection() const override { return vec3(0.0f, 0.0f, 1.0f); }
  vec3 GetEyePosition() const override { return GetWorldPosition(); }
  vec3 GetLookUpVector() const override { return vec3(0.0f, 1.0f, 0.0f); }
  void AddLoopedShake(float amplitude, float noiseInterval) override {
    shakes.Add()->InitLooped(amplitude, noiseInterval);
  }
  void AddTimedShake(float amplitude, float duration, float rumble, bool withRumble, float interval) override {
    shakes.AddShakeEx(amplitude, duration, rumble, withRumble, interval);
    timedDurations.push_back(duration);
  }
  void RemoveFinishedShakes() override { shakes.RemoveFinished(); }
  int Looped() const {
    int count = 0;
    for (const CameraShake& shake : shakes.GetShakes()) count += shake.IsLooped() ? 1 : 0;
    return count;
  }

  SPlatformMount mount;
  CameraShakeList shakes;
  std::vector<float> timedDurations;
};
CRTTIGameScript<WagonStandInRider> WagonStandInRider::s_RTTI("WagonStandInRider", 0x2FD93, &NoRTTIFields,
                                                             &Actor::s_RTTI);

namespace {

class FrontierWagonsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void BootFrontier() {
    FrontierGameFixture::BootFrontier();
    level = engine::world::RunningLevel();
    ASSERT_NE(level, nullptr);
  }
  // The object's line in the world dump the program prints at a frame
  // given to -dump-world-at.
  std::string DumpLine(IGSObject* object) const {
    const CRTTI* type = object->GetRTTI();
    std::istringstream in(engine::world::DumpObjects(*level, {type}));
    const std::string key = std::string(type->GetClassNameA()) + " \"" + object->GetName() + "\" ";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  std::string Line(IGSObject* object) const {
    std::string out;
    if (auto* game = dynamic_cast<GameObject*>(object)) game->DescribeState(out);
    return out;
  }
  // A wagon made in the running level, on a chain of its own running east
  // along the south road's verge, where the ground is flat.
  Wagon* MakeWagon(const char* name, const vec3& at, bool withChain) {
    CRTTI* waypointClass = &Waypoint::s_RTTI;
    Waypoint* first = nullptr;
    if (withChain) {
      std::string n = std::string(name) + "Far";
      auto* far = dynamic_cast<Waypoint*>(Module()->CreateObject(waypointClass, true, n.c_str()));
      n = std::string(name) + "Near";
      first = dynamic_cast<Waypoint*>(Module()->CreateObject(waypointClass, true, n.c_str()));
      far->SetWorldPosition(at + vec3(20000.0f, 0.0f, 0.0f));
      first->SetWorldPosition(at + vec3(3000.0f, 0.0f, 0.0f));
      first->cNext = far;
    }
    auto* wagon = dynamic_cast<Wagon*>(Module()->CreateObjectUncreated(&Wagon::s_RTTI, name));
    if (!wagon) return nullptr;
    wagon->m_sMeshName = "stagecoach_ride.msh";
    wagon->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), at);
    wagon->cWaypoint = first;
    wagon->CompleteCreation(false);
    wagon->ActivateOnModule();
    return wagon;
  }
  ILevel* level = nullptr;
};

TEST_F(FrontierWagonsGameTest, TheStagecoachDrivesUpMainStreetStopsForTheCrateAndGoesOn) {
  BootFrontier();
  auto* coach = Find<Wagon>("StageCoach");
  auto* freight = Find<Wagon>("FreightWagon");
  auto* driver = Find<NewAIHuman>("CoachDriver");
  auto* crate = Find<ModelObject>("StreetCrate");
  ASSERT_NE(coach, nullptr);
  ASSERT_NE(freight, nullptr);
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(crate, nullptr);
  // The team came from the level as the coach's children and stays its
  // own; the freight wagon made its four.
  EXPECT_TRUE(coach->HorsesAreChildren());
  EXPECT_EQ(coach->GetHorses().size(), 4u);
  EXPECT_FALSE(freight->HorsesAreChildren());
  EXPECT_EQ(freight->GetHorses().size(), 4u);
  ASSERT_EQ(coach->GetHorseRows().size(), 2u);
  EXPECT_FLOAT_EQ(coach->GetHorseRows()[0].key, 740.0f) << "front row first";

  Frames(600);
  std::string line = DumpLine(coach);
  EXPECT_TRUE(Has(line, "speed=300.0 target=300.0 riders=CoachDriver way=clear horses=4 rows=2")) << line;
  EXPECT_TRUE(Has(line, "driver=CoachDriver")) << line;
  EXPECT_TRUE(Has(DumpLine(driver), "platform=StageCoach")) << DumpLine(driver);
  EXPECT_TRUE(Has(DumpLine(freight), "leader=StageCoach")) << DumpLine(freight);
  // The level's trigger put the reins that hung on the hook in the driver's
  // hands, the pair's first horse's in the right.
  int inHand = 0;
  for (MeshCloth* rein : coach->GetReins()) {
    if (rein->Parent(1) != driver) continue;
    ++inHand;
    const bool first = coach->IsFirstInRow(dynamic_cast<HorseWagon*>(rein->Parent(0)));
    EXPECT_STREQ(rein->ParentElem(1).c_str(), first ? "right_hand" : "left_hand");
  }
  EXPECT_EQ(inHand, 2);
  EXPECT_GE(driver->GetElementID("right_hand"), 0) << "the driver's mesh has the hands the reins hang on";
  EXPECT_GE(driver->GetElementID("left_hand"), 0);
  const float z600 = coach->GetWorldPosition().z;
  EXPECT_GT(z600, 15300.0f);
  for (HorseWagon* horse : coach->GetHorses()) {
    EXPECT_EQ(horse->GetGait(), 2) << "trotting at 3 m/s";
    EXPECT_TRUE(Has(DumpLine(horse), " gait=Wagon_Trot ")) << DumpLine(horse);
    const float ahead = horse->GetWorldPosition().z - z600;
    EXPECT_GT(ahead, 400.0f);
    EXPECT_LT(ahead, 800.0f);
  }

  Frames(600);
  line = DumpLine(coach);
  EXPECT_TRUE(Has(line, "speed=0.0 target=0.0")) << line;
  EXPECT_TRUE(Has(line, "way=blocked")) << line;
  EXPECT_TRUE(Has(DumpLine(freight), "way=held")) << DumpLine(freight);
  EXPECT_NEAR(crate->GetWorldPosition().x, 33500.0f, 1.0f) << "the crate stands in the street";
  for (HorseWagon* horse : coach->GetHorses()) {
    EXPECT_EQ(horse->GetGait(), 0) << "the team stands";
    EXPECT_TRUE(Has(DumpLine(horse), " gait=Wagon_Stand ")) << DumpLine(horse);
  }
  const float z1200 = coach->GetWorldPosition().z;
  EXPECT_LT(coach->GetHorseRows()[0].items[0].lastPlaced.z + 110.0f, crate->GetWorldPosition().z - 40.0f)
      << "the front horses stop short of the crate";

  Frames(600);
  line = DumpLine(coach);
  EXPECT_TRUE(Has(line, "way=clear")) << line;
  EXPECT_TRUE(Has(line, "speed=300.0")) << line;
  EXPECT_TRUE(Has(DumpLine(freight), "way=clear")) << DumpLine(freight);
  for (HorseWagon* horse : coach->GetHorses()) EXPECT_TRUE(Has(DumpLine(horse), " gait=Wagon_Trot ")) << DumpLine(horse);
  EXPECT_GT(coach->GetWorldPosition().z, z1200 + 300.0f) << "it went on after the crate went";
  EXPECT_GT(freight->GetCurrentSpeed(), 0.0f);
}

// Saved while the coach stands at the crate, loaded in a new boot: the
// level script lifts the crate, and the coach, its team and the freight
// wagon go on frame for frame as in the saving run.
TEST_F(FrontierWagonsGameTest, ASaveMadeAtTheCrateLoadsIntoTheSameDriveOn) {
  BootFrontier();
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  Frames(1500);
  auto* coach = Find<Wagon>("StageCoach");
  ASSERT_NE(coach, nullptr);
  ASSERT_TRUE(coach->IsBlocked());
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "wagons", nullptr, description, L"", nullptr),
            SgResult::kOk);
  std::vector<uint8_t> save;
  {
    fs::file in;
    ASSERT_TRUE(in.open("out/saves/wagons.sav", fs::kModeRead));
    save.resize(static_cast<size_t>(in.length()));
    in.read(save.data(), save.size());
  }
  struct Sample {
    vec3 coach, freight, leader;
    float speed = 0.0f;
    int gait = -1;
  };
  auto sample = [this]() {
    Sample out;
    auto* c = Find<Wagon>("StageCoach");
    out.coach = c->GetWorldPosition();
    out.freight = Find<Wagon>("FreightWagon")->GetWorldPosition();
    out.leader = Find<HorseWagon>("CoachLeaderWest")->GetWorldPosition();
    out.speed = c->GetCurrentSpeed();
    out.gait = Find<HorseWagon>("CoachLeaderWest")->GetGait();
    return out;
  };
  std::vector<Sample> saving;
  for (int i = 0; i < 4; ++i) {
    Frames(60);
    saving.push_back(sample());
  }
  TearDown();
  SetUp();
  CopyBundledData();
  {
    fs::file out;
    ASSERT_TRUE(out.open("out/saves/wagons.sav", fs::kModeWrite));
    out.write(save.data(), save.size());
    ASSERT_TRUE(out.close());
  }
  levelSwitch = "-load";
  BootWithLevel("wagons");
  level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  auto* loaded = Find<Wagon>("StageCoach");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsBlocked());
  EXPECT_EQ(loaded->GetHorses().size(), 4u);
  EXPECT_EQ(loaded->GetDriver(), Find<NewAI>("CoachDriver"));
  EXPECT_EQ(Find<Wagon>("FreightWagon")->GetHorses().size(), 4u);
  for (HorseWagon* horse : loaded->GetHorses()) EXPECT_EQ(horse->m_Wagon, loaded);
  for (size_t i = 0; i < saving.size(); ++i) {
    Frames(60);
    const Sample now = sample();
    SCOPED_TRACE(i);
    for (const auto& [a, b] : {std::pair{now.coach, saving[i].coach}, std::pair{now.freight, saving[i].freight},
                               std::pair{now.leader, saving[i].leader}}) {
      EXPECT_NEAR(a.x, b.x, 0.01f);
      EXPECT_NEAR(a.y, b.y, 0.01f);
      EXPECT_NEAR(a.z, b.z, 0.01f);
    }
    EXPECT_NEAR(now.speed, saving[i].speed, 0.01f);
    EXPECT_EQ(now.gait, saving[i].gait);
  }
  EXPECT_GT(saving.back().speed, 0.0f) << "the samples reach past the crate's going";
}

TEST_F(FrontierWagonsGameTest, AWagonWithoutHorsesMakesItsTeamOfFourAndTakesItAwayWithIt) {
  BootFrontier();
  const vec3 at(8000.0f, 0.0f, 45000.0f);
  Wagon* wagon = MakeWagon("MadeCoach", at, false);
  ASSERT_NE(wagon, nullptr);
  ASSERT_EQ(wagon->GetHorses().size(), 4u);
  EXPECT_FALSE(wagon->HorsesAreChildren());
  const vec3 places[4] = {vec3(-75.0f, 0.0f, 470.0f), vec3(75.0f, 0.0f, 470.0f), vec3(-75.0f, 0.0f, 740.0f),
                          vec3(75.0f, 0.0f, 740.0f)};
  std::vector<int> ids;
  for (size_t i = 0; i < 4; ++i) {
    HorseWagon* horse = wagon->GetHorses()[i];
    const vec3 local = wagon->PointWorldToLocal(horse->GetWorldPosition());
    EXPECT_NEAR(local.x, places[i].x, 0.5f) << i;
    EXPECT_NEAR(local.z, places[i].z, 0.5f) << i;
    EXPECT_EQ(horse->m_Wagon, wagon);
    ids.push_back(horse->GetID());
  }
  ASSERT_EQ(wagon->GetHorseRows().size(), 2u);
  EXPECT_FLOAT_EQ(wagon->GetHorseRows()[0].key, 740.0f);
  EXPECT_FLOAT_EQ(wagon->GetHorseRows()[1].key, 470.0f);
  EXPECT_EQ(wagon->GetCollisionDummies().size(), 4u);
  // Even/odd in a row: the first of each pair takes the right hand.
  EXPECT_TRUE(wagon->IsFirstInRow(wagon->GetHorseRows()[0].items[0].horse));
  EXPECT_FALSE(wagon->IsFirstInRow(wagon->GetHorseRows()[0].items[1].horse));
  EXPECT_TRUE(wagon->IsFrontRowHorse(wagon->GetHorseRows()[0].items[1].horse));
  EXPECT_FALSE(wagon->IsFrontRowHorse(wagon->GetHorseRows()[1].items[0].horse));
  // The stagecoach's mesh has its case and its hook: the team is harnessed
  // (four reins a horse: the front row's to the rear row, the rear row's
  // to the wagon).
  EXPECT_GE(wagon->GetCaseElement(), 0);
  EXPECT_EQ(wagon->GetReins().size(), 16u) << "four a horse";

  // Without a waypoint it stands: the team stays put and stands still.
  Frames(30);
  for (size_t i = 0; i < 4; ++i) {
    HorseWagon* horse = wagon->GetHorses()[i];
    const vec3 local = wagon->PointWorldToLocal(horse->GetWorldPosition());
    EXPECT_NEAR(local.z, places[i].z, 0.5f) << i;
    EXPECT_EQ(horse->GetGait(), 0) << i;
  }
  g_pObjectManager->DeleteObject(wagon);
  for (int id : ids) EXPECT_EQ(g_pObjectManager->FindObjectByID(id), nullptr) << id;

  // The coach's team came from the level: it stays when the coach goes.
  auto* coach = Find<Wagon>("StageCoach");
  ASSERT_NE(coach, nullptr);
  std::vector<int> placed;
  for (HorseWagon* horse : coach->GetHorses()) placed.push_back(horse->GetID());
  g_pObjectManager->DeleteObject(coach);
  for (int id : placed) EXPECT_NE(g_pObjectManager->FindObjectByID(id), nullptr) << id;
}

TEST_F(FrontierWagonsGameTest, AMeshWithoutCaseHookOrWheelsLeavesThosePartsOut) {
  BootFrontier();
  auto* freight = Find<Wagon>("FreightWagon");
  ASSERT_NE(freight, nullptr);
  EXPECT_EQ(freight->GetCaseElement(), -1) << "no case on springs";
  EXPECT_TRUE(freight->GetReins().empty()) << "no hook, no harness";
  EXPECT_FLOAT_EQ(freight->GetWheelRadius(0), 50.0f) << "from the wagon properties";
  auto* crateWagon = dynamic_cast<Wagon*>(Module()->CreateObjectUncreated(&Wagon::s_RTTI, "CrateWagon"));
  ASSERT_NE(crateWagon, nullptr);
  crateWagon->m_sMeshName = "frontier_crate.msh";
  crateWagon->SetWorldPosition(vec3(8000.0f, 0.0f, 47000.0f));
  crateWagon->CompleteCreation(false);
  crateWagon->ActivateOnModule();
  for (int i = 0; i < Wagon::kWheelCount; ++i) {
    EXPECT_EQ(crateWagon->GetWheelElement(i), -1) << i;
    EXPECT_FLOAT_EQ(crateWagon->GetWheelRadius(i), 120.0f) << "the default radius";
  }
  Frames(10);
  EXPECT_EQ(crateWagon->GetHorses().size(), 4u);

  // Only the stagecoach's mesh has the door that opens.
  freight->OpenDoor();
  EXPECT_FALSE(freight->IsDoorOpening());
  auto* coach = Find<Wagon>("StageCoach");
  ASSERT_NE(coach, nullptr);
  coach->OpenDoor();
  EXPECT_TRUE(coach->IsDoorOpening());

  // The driver took the reins that hung on the hook, the rear pair's, one
  // in each hand; forced to the right, both go there; asked for the left
  // unforced, only the second horse of the pair hands its rein over; back
  // on the hook, none is his.
  auto* driver = Find<NewAI>("CoachDriver");
  ASSERT_EQ(coach->GetReins().size(), 16u);
  std::vector<MeshCloth*> held;
  for (MeshCloth* rein : coach->GetReins()) {
    if (rein->Parent(1) != driver) continue;
    held.push_back(rein);
    EXPECT_STREQ(rein->ParentElem(0).c_str(), "link_top");
  }
  ASSERT_EQ(held.size(), 2u);
  coach->SetReinHand(driver, true, true);
  for (MeshCloth* rein : held) EXPECT_STREQ(rein->ParentElem(1).c_str(), "right_hand");
  coach->SetReinHand(driver, false, false);
  for (MeshCloth* rein : held) {
    const bool first = coach->IsFirstInRow(dynamic_cast<HorseWagon*>(rein->Parent(0)));
    EXPECT_STREQ(rein->ParentElem(1).c_str(), first ? "right_hand" : "left_hand");
  }
  coach->SetReinHand(driver, false, true);
  for (MeshCloth* rein : held) EXPECT_STREQ(rein->ParentElem(1).c_str(), "left_hand");
  coach->ReturnReinsToHook();
  for (MeshCloth* rein : held) {
    EXPECT_EQ(rein->Parent(1), coach);
    EXPECT_STREQ(rein->ParentElem(1).c_str(), Wagon::kReinHookElement);
  }
  // Its clip runs a second of the level's clock, which stands through the
  // level's opening.
  Frames(500);
  EXPECT_FALSE(coach->IsDoorOpening()) << "the door's clip ran its second";
}

TEST_F(FrontierWagonsGameTest, OnFlatGroundTheFrontLeftWheelIsDroppedAndTheWagonStandsLevel) {
  BootFrontier();
  Frames(400);  // past the level's opening, while which its clock stands
  Wagon* wagon = MakeWagon("FlatCoach", vec3(8000.0f, 0.0f, 45000.0f), true);
  ASSERT_NE(wagon, nullptr);
  // The level script's wagon speed: -1 leaves a value as it is, a hair
  // below it is a speed.
  auto* param = dynamic_cast<ParamWagonSpeed*>(Module()->CreateObject(&ParamWagonSpeed::s_RTTI, true, "FlatSpeed"));
  ASSERT_NE(param, nullptr);
  param->cWagon = wagon;
  param->fAccel = 300.0f;
  param->Apply();
  EXPECT_FLOAT_EQ(wagon->GetAcceleration(), 300.0f);
  EXPECT_FLOAT_EQ(wagon->GetTargetSpeed(), 0.0f);
  param->fAccel = -1.0f;
  param->fSpeed = -1.0001f;
  param->Apply();
  EXPECT_FLOAT_EQ(wagon->GetTargetSpeed(), -1.0001f);
  EXPECT_FLOAT_EQ(wagon->GetAcceleration(), 300.0f);
  param->fSpeed = 300.0f;
  param->Apply();
  Frames(120);
  EXPECT_EQ(wagon->GetDroppedWheel(), 0);
  const vec3 up = wagon->GetUpVector();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  for (int i = 0; i < Wagon::kWheelCount; ++i) EXPECT_NEAR(wagon->GetGroundPoint(i).y, 60.0f, 0.01f) << i;
  EXPECT_NEAR(wagon->GetWorldPosition().y, 60.0f, 0.01f) << "the axles a wheel's radius above the ground";
  // Four wheels and three points under each of the four horses.
  EXPECT_EQ(wagon->GetTraceCount(), 16);
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 1.0f) << "nothing missed";
  EXPECT_TRUE(wagon->AreDirtEffectsOn());
  EXPECT_FALSE(wagon->AreWaterEffectsOn());
  for (HorseWagon* horse : wagon->GetHorses()) EXPECT_EQ(horse->GetGait(), 2);

  // A miss reaches twice as deep for a second; each further one deeper, to
  // four times at most, each taken back a second after it.
  wagon->IncreaseTraceLength();
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 2.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 2.0f);
  Frames(40);
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 1.0f);
  for (int i = 0; i < 5; ++i) wagon->IncreaseTraceLength();
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 4.0f);
  Frames(70);
  EXPECT_FLOAT_EQ(wagon->GetTraceLengthFactor(), 1.0f);

  // At the minimum effect speed the wheels raise nothing; just above it they do.
  wagon->SetSplineAcceleration(100000.0f);
  wagon->SetSplineSpeed(50.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(wagon->GetCurrentSpeed(), 50.0f);
  EXPECT_FALSE(wagon->AreDirtEffectsOn());
  wagon->SetSplineSpeed(51.0f);
  Frames(2);
  EXPECT_TRUE(wagon->AreDirtEffectsOn());
}

TEST_F(FrontierWagonsGameTest, AGroupStopsAndGoesWithItsLeaderAndKeepsItsOwnHolds) {
  BootFrontier();
  Frames(400);  // past the level's opening, while which its clock stands
  Wagon* leader = MakeWagon("LeadCoach", vec3(8000.0f, 0.0f, 45000.0f), true);
  Wagon* member = MakeWagon("GroupCoach", vec3(8000.0f, 0.0f, 48000.0f), true);
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(member, nullptr);
  leader->m_WagonsGroup.push_back(member);
  for (Wagon* wagon : {leader, member}) {
    wagon->SetSplineAcceleration(300.0f);
    wagon->SetSplineSpeed(300.0f);
  }
  Frames(60);
  auto place = [this](const char* name, const vec3& at) {
    auto* box = dynamic_cast<ModelObject*>(Module()->CreateObjectUncreated(&ModelObject::s_RTTI, name));
    box->m_sMeshName = "frontier_crate.msh";
    box->SetWorldPosition(at);
    box->CompleteCreation(false);
    box->ActivateOnModule();
    return box;
  };
  // The group wagon meets something first: its own hold keeps its speed.
  ModelObject* memberBox = place("MemberBox", member->GetWorldPosition() + vec3(1500.0f, 0.0f, 0.0f));
  Single()->AddUniqueListedObject(memberBox);
  Frames(12);
  EXPECT_TRUE(member->IsBlocked());
  EXPECT_FLOAT_EQ(member->GetSavedTargetSpeed(), 300.0f);
  // Then the leader: it holds the group, and a script's speed while held
  // waits for the way to clear.
  ModelObject* leaderBox = place("LeaderBox", leader->GetWorldPosition() + vec3(1500.0f, 0.0f, 0.0f));
  Single()->AddUniqueListedObject(leaderBox);
  Frames(12);
  EXPECT_TRUE(leader->IsBlocked());
  EXPECT_TRUE(member->IsHeldByLeader());
  EXPECT_FLOAT_EQ(leader->GetTargetSpeed(), 0.0f);
  leader->SetSplineSpeed(450.0f);
  EXPECT_FLOAT_EQ(leader->GetTargetSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(leader->GetSavedTargetSpeed(), 450.0f);
  Single()->RemoveListedObject(leaderBox);
  Frames(12);
  EXPECT_FALSE(leader->IsBlocked());
  EXPECT_FLOAT_EQ(leader->GetTargetSpeed(), 450.0f);
  EXPECT_FALSE(member->IsHeldByLeader());
  EXPECT_TRUE(member->IsBlocked()) << "still its own box ahead";
  EXPECT_FLOAT_EQ(member->GetTargetSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(member->GetSavedTargetSpeed(), 300.0f);
  Single()->RemoveListedObject(memberBox);
  Frames(12);
  EXPECT_FLOAT_EQ(member->GetTargetSpeed(), 300.0f);

  // The chain's end under the front horses stops the leader and its group;
  // a waypoint with a successor starts them again.
  leader->SetSplineAcceleration(100000.0f);
  leader->SetSplineSpeed(3000.0f);
  for (int i = 0; i < 600 && !leader->IsAtPathEnd(); ++i) Frames(1);
  ASSERT_TRUE(leader->IsAtPathEnd());
  EXPECT_FLOAT_EQ(leader->GetTargetSpeed(), 0.0f);
  EXPECT_TRUE(member->IsHeldByLeader());
  EXPECT_FLOAT_EQ(member->GetTargetSpeed(), 0.0f);
  for (HorseWagon* horse : leader->GetHorses()) EXPECT_EQ(horse->GetGait(), 0);
  auto* back = dynamic_cast<Waypoint*>(Module()->CreateObject(&Waypoint::s_RTTI, true, "LeadBack"));
  auto* beyond = dynamic_cast<Waypoint*>(Module()->CreateObject(&Waypoint::s_RTTI, true, "LeadBeyond"));
  back->SetWorldPosition(leader->GetWorldPosition() + vec3(0.0f, 0.0f, 3000.0f));
  beyond->SetWorldPosition(leader->GetWorldPosition() + vec3(0.0f, 0.0f, 9000.0f));
  back->cNext = beyond;
  leader->ChangeWaypoint(back, false);
  EXPECT_FALSE(leader->IsAtPathEnd());
  EXPECT_FLOAT_EQ(leader->GetTargetSpeed(), 3000.0f);
  EXPECT_FALSE(member->IsHeldByLeader());
  EXPECT_FLOAT_EQ(member->GetTargetSpeed(), 300.0f);
}

}  // namespace
}  // namespace wagon_test

namespace wagon_test {
namespace {

class FrontierWagonCaseGameTest : public FrontierWagonsGameTest {};

// The coach's case rocks on its springs as it drives: bumps come only above
// a walking pace, the lean stays small and comes back, and the case element
// shows it while the wagon itself keeps its own pose on its wheels. A
// standing coach's case settles.
TEST_F(FrontierWagonCaseGameTest, TheCoachsCaseRocksOnItsSpringsWhileItDrivesAndSettlesWhenItStands) {
  BootFrontier();
  auto* coach = Find<Wagon>("StageCoach");
  auto* freight = Find<Wagon>("FreightWagon");
  ASSERT_NE(coach, nullptr);
  ASSERT_NE(freight, nullptr);
  ASSERT_TRUE(coach->HasCaseBody());
  EXPECT_FALSE(freight->HasCaseBody()) << "no case element, no case body";
  IOdePhysicsBind* bind = coach->OdePhysicsBind();
  ASSERT_NE(bind, nullptr);
  EXPECT_FALSE(bind->DoesObjectFollowBodies()) << "the coach drives on its wheels, not on its case";
  EXPECT_FLOAT_EQ(bind->GetBodyMass(0), 200.0f);
  EXPECT_EQ(bind->GetWorldJointType(), SWorldJoint::kUniversal);
  EXPECT_NEAR(bind->GetWorldJointParam(IOdePhysicsBind::kJointStopCFM), 0.0004f, 1e-7f);
  EXPECT_NEAR(bind->GetWorldJointParam(IOdePhysicsBind::kJointStopCFM + IOdePhysicsBind::kJointAxis2), 0.0009f, 1e-7f);
  EXPECT_FLOAT_EQ(bind->GetWorldJointParam(IOdePhysicsBind::kJointFMax + IOdePhysicsBind::kJointAxis2), 10.0f);

  // Before the script starts it the coach stands: once its case has
  // settled from its drop onto its wheels, no bump is drawn.
  Frames(240);
  const float settled = coach->GetNextBumpTime();
  Frames(60);
  EXPECT_FLOAT_EQ(coach->GetCurrentSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(coach->GetNextBumpTime(), settled);
  EXPECT_LT(coach->GetCaseTilt(), 0.01f);

  // Driving at 3 m/s: bumps come and the case leans a little, never far.
  float most = 0.0f;
  int kicks = 0;
  float lastBump = coach->GetNextBumpTime();
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1);
    most = std::max(most, coach->GetCaseTilt());
    if (coach->GetNextBumpTime() != lastBump) ++kicks, lastBump = coach->GetNextBumpTime();
    const vec3 wagonUp = coach->GetUpVector();
    EXPECT_GT(wagonUp.y, 0.999f) << "the wagon's own pose stays on its wheels";
  }
  EXPECT_GT(coach->GetCurrentSpeed(), 100.0f);
  EXPECT_GT(kicks, 20) << "about every 20/300 s at speed";
  EXPECT_GT(most, 0.001f) << "the bumps rock the case";
  EXPECT_LT(most, 5.0f) << "the springs hold it";
  EXPECT_TRUE(Has(Line(coach), " case=")) << Line(coach);
  // The case element leans with the body; the coach does not.
  const mtx43 caseWorld = coach->GetElementWorldMatrix(coach->GetCaseElement());
  const mtx43 body = bind->GetBodyTransform(0);
  for (int row = 0; row < 3; ++row) {
    EXPECT_NEAR(caseWorld.GetRow(row).x, body.GetRow(row).x, 1e-3f) << row;
    EXPECT_NEAR(caseWorld.GetRow(row).y, body.GetRow(row).y, 1e-3f) << row;
  }

  // Stopped at the crate, the bumps stop and the case comes to rest.
  Frames(900);
  ASSERT_TRUE(coach->IsBlocked());
  EXPECT_FLOAT_EQ(coach->GetCurrentSpeed(), 0.0f);
  EXPECT_EQ(coach->GetBumpForce().y, 0.0f);
  EXPECT_LT(coach->GetCaseTilt(), 0.05f);
}

// A wagon rolling off a ledge does not drop in one frame: each wheel past
// the edge sinks by its fall step, which grows frame by frame, until it
// sits on the ground below.
TEST_F(FrontierWagonCaseGameTest, AWheelPastALedgeSinksByItsGrowingFallStepNotAtOnce) {
  BootFrontier();
  Frames(400);
  const vec3 at(8000.0f, 60.0f, 45000.0f);
  auto* ledge = dynamic_cast<ModelObject*>(Module()->CreateObjectUncreated(&ModelObject::s_RTTI, "Ledge"));
  ASSERT_NE(ledge, nullptr);
  ledge->m_sMeshName = "DummyBox_1m.msh";
  ledge->SetWorldPosition(vec3(at.x, 0.0f, at.z));
  ledge->SetLocalScale(vec3(10.0f, 0.6f, 10.0f));  // 10 m by 10 m, 60 cm high
  ledge->CompleteCreation(false);
  ledge->ActivateOnModule();
  Wagon* wagon = MakeWagon("LedgeCoach", at, true);
  ASSERT_NE(wagon, nullptr);
  wagon->SetSplineAcceleration(100000.0f);
  wagon->SetSplineSpeed(300.0f);
  Frames(2);
  const float wheel = wagon->GetWheelRadius(0);
  ASSERT_NEAR(wagon->GetGroundPoint(0).y, 60.0f + wheel, 0.5f) << "on the ledge";
  std::vector<float> heights;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    heights.push_back(wagon->GetGroundPoint(0).y);
  }
  size_t left = 0;
  while (left < heights.size() && heights[left] > 60.0f + wheel - 0.01f) ++left;
  ASSERT_LT(left, heights.size()) << "the front wheel passed the edge";
  ASSERT_GT(left, 0u) << "it rode on the ledge first";
  EXPECT_LT(60.0f + wheel - heights[left], 1.0f) << "its first frame past the edge sinks it a little";
  size_t landed = left;
  while (landed < heights.size() && heights[landed] > wheel + 0.01f) ++landed;
  ASSERT_LT(landed, heights.size()) << "it came down to the ground";
  EXPECT_GT(landed - left, 5u) << "over several frames";
  for (size_t i = left + 1; i < landed; ++i) {
    EXPECT_LE(heights[i], heights[i - 1]) << i;
    EXPECT_GE(heights[i - 1] - heights[i], heights[left - 1] - heights[left] - 1e-3f) << "the fall grows: " << i;
  }
  EXPECT_NEAR(heights.back(), wheel, 0.01f) << "and stays on it";
}

// A player riding a wagon feels it through his camera: one looped shake
// while it runs faster than 50 (not at 50), a jolt now and then on top, the
// looped shake taken away when it slows to 50 and nothing more once he is off.
TEST_F(FrontierWagonCaseGameTest, ARiderCameraShakesOnlyWhileTheWagonRunsFasterThan50) {
  BootFrontier();
  Frames(400);
  Wagon* wagon = MakeWagon("ShakeCoach", vec3(8000.0f, 0.0f, 45000.0f), true);
  ASSERT_NE(wagon, nullptr);
  wagon->m_CheckForObjectInFrontDistance = 0.0f;
  wagon->SetSplineAcceleration(100000.0f);
  auto* rider = dynamic_cast<WagonStandInRider*>(Module()->CreateObjectUncreated(&WagonStandInRider::s_RTTI, "ShakeRider"));
  ASSERT_NE(rider, nullptr);
  rider->SetWorldPosition(wagon->PointLocalToWorld(vec3(0.0f, 200.0f, 0.0f)));
  rider->CompleteCreation(false);
  rider->ActivateOnModule();
  auto* platform = dynamic_cast<iact_Platform*>(wagon);
  ASSERT_NE(platform, nullptr);
  rider->MountOnPlatform(platform, nullptr, true, false);
  ASSERT_EQ(rider->GetPlatformObject(), wagon);

  wagon->SetSplineSpeed(50.0f);
  Frames(300);
  ASSERT_FLOAT_EQ(wagon->GetCurrentSpeed(), 50.0f);
  EXPECT_FALSE(wagon->IsShaking());
  EXPECT_EQ(rider->shakes.GetCount(), 0u) << "at exactly 50 nothing shakes";

  wagon->SetSplineSpeed(51.0f);
  Frames(2);
  EXPECT_TRUE(wagon->IsShaking());
  EXPECT_EQ(rider->Looped(), 1);
  // The jolts come every one to four seconds, each half a second or a little more.
  Frames(600);
  EXPECT_EQ(rider->Looped(), 1) << "one looped shake for the whole run";
  EXPECT_GE(rider->timedDurations.size(), 2u);
  EXPECT_LE(rider->timedDurations.size(), 10u);
  for (float duration : rider->timedDurations) {
    EXPECT_GE(duration, 0.5f);
    EXPECT_LT(duration, 0.7f);
  }

  wagon->SetSplineSpeed(50.0f);
  Frames(2);
  EXPECT_FALSE(wagon->IsShaking());
  EXPECT_EQ(rider->Looped(), 0) << "slowed to 50, the rattle stops";

  wagon->SetSplineSpeed(300.0f);
  Frames(2);
  EXPECT_EQ(rider->Looped(), 1) << "and starts again when it speeds up";
  rider->MountOnPlatform(nullptr, nullptr, false, false);
  EXPECT_EQ(rider->Looped(), 0) << "getting off takes the rattle away";
  const size_t jolts = rider->timedDurations.size();
  Frames(600);
  EXPECT_EQ(rider->shakes.GetCount(), jolts);
  EXPECT_EQ(rider->timedDurations.size(), jolts) << "off the wagon, no more jolts";
  EXPECT_FALSE(wagon->IsShaking());
}

// A player standing in front of a wagon is shoved aside only when the wagon
// drives faster than 400: at exactly 400 the wagon keeps meeting him.
TEST_F(FrontierWagonCaseGameTest, OnlyAWagonFasterThan400PassesThroughAPlayerInItsWay) {
  BootFrontier();
  Frames(400);
  Wagon* wagon = MakeWagon("PushCoach", vec3(8000.0f, 0.0f, 45000.0f), true);
  ASSERT_NE(wagon, nullptr);
  ASSERT_TRUE(wagon->HasPhysicsBind());
  auto* player = dynamic_cast<IControlObject*>(Single()->GetPlayer());
  ASSERT_NE(player, nullptr);
  wagon->SetSplineAcceleration(100000.0f);
  // The player is on the module's list of what a wagon stops for: this one
  // looks for nothing, so that it keeps its speed with him ahead.
  wagon->m_CheckForObjectInFrontDistance = 0.0f;
  vec3 minimum, maximum;
  wagon->GetMeshExtentsLocal(minimum, maximum);
  struct Case {
    float speed;
    float z;  // where the player stands in the wagon's space
    bool passes;
  } cases[] = {{400.0f, maximum.z + 40.0f, false},
               {401.0f, maximum.z + 40.0f, true},
               {401.0f, maximum.z + 79.0f, true},
               {401.0f, maximum.z + 81.0f, false},
               {401.0f, minimum.z - 19.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at z " << c.z);
    player->SetWorldPosition(wagon->PointLocalToWorld(vec3(0.0f, 50.0f, -3000.0f)));
    wagon->RestoreCollisionsWithPlayerAndCreatures();
    wagon->SetSplineSpeed(c.speed);
    Frames(2);
    ASSERT_FLOAT_EQ(wagon->GetCurrentSpeed(), c.speed);
    player->SetWorldPosition(wagon->PointLocalToWorld(vec3(0.0f, 50.0f, c.z)));
    wagon->CheckPlayerInFront();
    EXPECT_EQ(wagon->OdePhysicsBind()->GetCollisionMask(), c.passes ? 0xFFFFFDEFu : 0xFFFFFFFFu);
    for (HorseWagon* horse : wagon->GetHorses()) {
      if (horse->HasPhysicsBind()) {
        EXPECT_EQ(horse->OdePhysicsBind()->GetCollisionMask(), c.passes ? 0xFFFFFDEFu : 0xFFFFFFFFu);
      }
    }
  }
  // Half a second on, the wagon meets players again.
  Frames(40);
  EXPECT_EQ(wagon->OdePhysicsBind()->GetCollisionMask(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace wagon_test
