// The water tower's vultures booted as the program boots the Frontier: each
// sits on its perch on the tank's rim until the recorded ride past the tower
// comes within 20 m, then drops off along its facing as its take-off clip
// carries it, joins the flock over the tower and circles there, and its perch
// never shows another. Away from the tower a noise scares a perched bird only
// inside the perch's scared distance; a perch the player leaves takes its
// bird away and shows a new one when he is back; a shot bird leaves its
// perch empty for good and shows its flock; a save keeps each perch's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/Flocks/SittingBirds.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_vultures_test {
namespace {

constexpr const char* kPerches[] = {"WaterTowerPerchNorth", "WaterTowerPerchEast", "WaterTowerPerchSouthWest"};
// The take-off clip's root ends 2 m up and 4 m out from where it starts.
const float kTakeOffTravel = std::sqrt(200.0f * 200.0f + 400.0f * 400.0f);

class FrontierVulturesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static SittingBirdBoidFlock* Flock() { return Find<SittingBirdBoidFlock>("WaterTowerVultures"); }
  static SittingBirdBoidSpawner* Perch(const char* name) { return Find<SittingBirdBoidSpawner>(name); }
  static vec3 PlayerAt() {
    BrimelModuleSingle* module = Single();
    const auto* player = module ? dynamic_cast<const IControlObject*>(module->GetPlayer()) : nullptr;
    return player ? player->GetWorldPosition() : vec3();
  }
  static float PlayerDistance(const IControlObject* object) {
    return (PlayerAt() - object->GetWorldPosition()).Length();
  }
  static std::string PerchLine(const char* name) { return Lines("SittingBirdBoidSpawner")[name]; }
  static std::string BirdLines() {
    const ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&SittingBirdBoid::s_RTTI}) : std::string();
  }
  static int Count(const std::string& text, const char* what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // A perch of the tower's flock, placed as a level places one.
  SittingBirdBoidSpawner* PlacePerch(const char* name, const vec3& at, float spawnDistance = 50000.0f) {
    auto* perch = dynamic_cast<SittingBirdBoidSpawner*>(Module()->CreateObjectUncreated(&SittingBirdBoidSpawner::s_RTTI, name));
    if (!perch) return nullptr;
    perch->m_Flock = Flock();
    perch->m_SpawnDistance = spawnDistance;
    perch->SetLocalPosition(at);
    perch->CompleteCreation(false);
    // Activated as a level activates the objects it made.
    perch->ActivateOnModule();
    return perch;
  }
  // Frames until the perch shows a bird, at most `seconds`.
  SittingBirdBoid* WaitForBird(SittingBirdBoidSpawner* perch, float seconds = 2.0f) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !perch->GetBird(); ++frame) Frames(1);
    return perch->GetBird();
  }
};

TEST_F(FrontierVulturesGameTest, TheRidePastTheTowerScaresEachVultureOffWithin20mAndTheyCircleOverIt) {
  levelSwitch = "-input=Data/Recordings/frontier_tower_ride.rec -play -level";
  BootFrontier();
  ASSERT_NE(Flock(), nullptr);
  std::vector<SittingBirdBoidSpawner*> perches;
  for (const char* name : kPerches) perches.push_back(Perch(name));
  for (auto* perch : perches) ASSERT_NE(perch, nullptr);
  std::vector<SittingBirdBoid*> birds(3, nullptr);
  std::vector<int> scaredAt(3, -1);
  std::vector<std::vector<float>> distances(3);
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    for (size_t i = 0; i < perches.size(); ++i) {
      distances[i].push_back(PlayerDistance(perches[i]));
      if (scaredAt[i] >= 0) continue;
      if (!perches[i]->WasScaredOff()) {
        if (SittingBirdBoid* bird = perches[i]->GetBird()) {
          // On its perch it stands where the perch stands, looking its way.
          ASSERT_TRUE(bird->IsPerched()) << BirdLines();
          ASSERT_EQ(bird->GetWorldPosition(), perches[i]->GetWorldPosition());
          ASSERT_GT(Dot(bird->GetForwardVector(), perches[i]->GetForwardVector()), 0.999f);
          birds[i] = bird;
        }
        continue;
      }
      scaredAt[i] = frame;
    }
    if (scaredAt[0] >= 0 && scaredAt[1] >= 0 && scaredAt[2] >= 0) break;
  }
  for (size_t i = 0; i < perches.size(); ++i) {
    SCOPED_TRACE(kPerches[i]);
    ASSERT_GE(scaredAt[i], 60) << "never scared; the quad is at " << PlayerAt().x << ", " << PlayerAt().z;
    ASSERT_NE(birds[i], nullptr);
    // Scared at the perch's first look with the rider inside 20 m (a
    // frame's ride either side of the look).
    EXPECT_LE(distances[i][scaredAt[i]], 2000.0f + 30.0f);
    EXPECT_GT(distances[i][scaredAt[i] - 60], 2000.0f - 30.0f);
    EXPECT_TRUE(Has(PerchLine(kPerches[i]), "bird=none scared=yes enabled=no")) << PerchLine(kPerches[i]);
    EXPECT_TRUE(birds[i]->IsTakingOff());
    EXPECT_GT(birds[i]->GetTakeOffSound(), 0) << "the take-off is heard";
  }
  // The take-off: out along its facing as far as the clip's root travels,
  // at its perch's height, then in the flock as a leader of its own.
  std::vector<vec3> from;
  for (SittingBirdBoid* bird : birds) from.push_back(bird->GetWorldPosition());
  for (int frame = 0; frame < 60 && birds[0]->IsTakingOff(); ++frame) {
    Frames(1);
    for (size_t i = 0; i < birds.size(); ++i) {
      if (!birds[i]->IsTakingOff()) continue;
      const vec3 moved = birds[i]->GetWorldPosition() - from[i];
      ASSERT_NEAR(moved.y, 0.0f, 0.01f);
      ASSERT_NEAR(Dot(moved, birds[i]->GetTakeOffFacing()), moved.Length(), 0.05f);
      ASSERT_LE(moved.Length(), kTakeOffTravel + 0.05f);
    }
  }
  Frames(5);
  SittingBirdBoidFlock* flock = Flock();
  EXPECT_TRUE(flock->IsShown());
  EXPECT_TRUE(flock->GetPerchingBirds().empty());
  for (SittingBirdBoid* bird : birds) {
    EXPECT_FALSE(bird->IsTakingOff());
    EXPECT_TRUE(bird->IsActive());
    EXPECT_TRUE(bird->IsLeader());
    EXPECT_EQ(bird->GetFlock(), flock);
    EXPECT_EQ(bird->GetFlyAnimHandle(), 1);
    EXPECT_EQ(std::count(flock->GetBoids().begin(), flock->GetBoids().end(), bird), 1);
  }
  // Half a minute on they circle over the tower, and no perch shows another.
  Frames(60 * 30);
  const std::string lines = BirdLines();
  EXPECT_EQ(Count(lines, "vulture=flying"), 3) << lines;
  EXPECT_EQ(Count(lines, "vulture=perched"), 0) << lines;
  for (SittingBirdBoid* bird : birds) {
    const vec3 at = bird->GetWorldPosition();
    EXPECT_LT(std::hypot(at.x - 41000.0f, at.z - 18000.0f), 3000.0f);
    EXPECT_GT(at.y, 1500.0f);
  }
  for (auto* perch : perches) EXPECT_EQ(perch->GetBird(), nullptr);
}

struct ScareCase {
  float distance;
  bool noise;
  bool shown;   // within the spawn distance
  bool scared;  // off its perch at the next look
};

TEST_F(FrontierVulturesGameTest, ANoiseScaresOnlyInsideTheScaredDistanceAndNothingIsNeededInsideTheAbsoluteOne) {
  BootFrontier(620);
  ASSERT_NE(Flock(), nullptr);
  const ScareCase cases[] = {
      {1500.0f, false, true, true},   {5000.0f, false, true, false},   {5000.0f, true, true, true},
      {9900.0f, true, true, true},    {12000.0f, true, true, false},   {60000.0f, false, false, false},
  };
  const vec3 player = PlayerAt();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ScareCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.distance << (c.noise ? " with a noise" : " in quiet"));
    // Each its own way from the idle player, so no case hears another's noise.
    const float a = static_cast<float>(i) * 1.0472f;
    const std::string name = "TestPerch" + std::to_string(i);
    SittingBirdBoidSpawner* perch =
        PlacePerch(name.c_str(), player + vec3(std::cos(a) * c.distance, 300.0f, std::sin(a) * c.distance));
    ASSERT_NE(perch, nullptr);
    SittingBirdBoid* bird = WaitForBird(perch);
    ASSERT_EQ(bird != nullptr, c.shown) << PerchLine(name.c_str());
    if (!bird) continue;
    ASSERT_TRUE(bird->IsPerched());
    if (c.noise) {
      perch->MakeNoise(500.0f, 1, 500.0f, nullptr, nullptr);
      // Heard on the perch: it only makes the bird wary.
      EXPECT_NEAR(bird->GetPerchNoiseTime(), bird->GetTime(), 1e-3);
      EXPECT_TRUE(bird->IsPerched());
    }
    Frames(62);
    EXPECT_EQ(perch->WasScaredOff(), c.scared) << PerchLine(name.c_str());
    EXPECT_EQ(bird->IsPerched(), !c.scared);
    EXPECT_EQ(perch->IsEnabled(), !c.scared);
  }
  // An old noise is forgotten: a bird that heard one more than two looks ago
  // stays, though the player stands inside the scared distance.
  SittingBirdBoidSpawner* late = PlacePerch("TestPerchLate", player + vec3(0.0f, 300.0f, -15000.0f));
  SittingBirdBoid* bird = WaitForBird(late);
  ASSERT_NE(bird, nullptr);
  late->MakeNoise(500.0f, 1, 500.0f, nullptr, nullptr);
  Frames(60 * 3);
  late->SetLocalPosition(player + vec3(0.0f, 300.0f, -5000.0f));
  Frames(62);
  EXPECT_FALSE(late->WasScaredOff()) << PerchLine("TestPerchLate");
  EXPECT_TRUE(bird->IsPerched());
}

TEST_F(FrontierVulturesGameTest, APerchThePlayerLeavesTakesItsBirdAwayAndShowsANewOneWhenHeIsBack) {
  BootFrontier(620);
  const vec3 player = PlayerAt();
  SittingBirdBoidSpawner* perch = PlacePerch("NearPerch", player + vec3(2500.0f, 300.0f, 0.0f), 3000.0f);
  ASSERT_NE(perch, nullptr);
  SittingBirdBoid* first = WaitForBird(perch);
  ASSERT_NE(first, nullptr);
  const int firstId = first->GetID();
  // Taken while it lives: the engine object is a virtual base of the bird.
  const IGSObject* firstObject = first;
  EXPECT_EQ(std::count(Flock()->GetPerchingBirds().begin(), Flock()->GetPerchingBirds().end(), first), 1);
  // Out of its spawn distance before the bird was scared: the bird goes.
  perch->SetLocalPosition(player + vec3(4000.0f, 300.0f, 0.0f));
  Frames(62);
  EXPECT_EQ(perch->GetBird(), nullptr) << PerchLine("NearPerch");
  EXPECT_TRUE(perch->IsEnabled());
  Frames(2);
  EXPECT_NE(engine::ObjectManager().FindObjectByID(firstId), firstObject) << "deleted";
  for (SittingBirdBoid* bird : Flock()->GetPerchingBirds()) EXPECT_NE(bird->GetID(), firstId);
  // Back within it: a new bird on the perch.
  perch->SetLocalPosition(player + vec3(2500.0f, 300.0f, 0.0f));
  SittingBirdBoid* second = WaitForBird(perch);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetID(), firstId);
  EXPECT_TRUE(second->IsPerched());
  EXPECT_EQ(second->GetWorldPosition(), perch->GetWorldPosition());
}

TEST_F(FrontierVulturesGameTest, AShotVultureLeavesItsPerchEmptyForGoodAndShowsItsFlock) {
  BootFrontier(620);
  SittingBirdBoidSpawner* perch = Perch("WaterTowerPerchEast");
  ASSERT_NE(perch, nullptr);
  SittingBirdBoid* bird = WaitForBird(perch);
  ASSERT_NE(bird, nullptr);
  SittingBirdBoidFlock* flock = Flock();
  ASSERT_FALSE(flock->IsShown());
  const vec3 at = bird->GetWorldPosition(), along(0.0f, 0.0f, 1.0f);
  // Only a bullet's kind of hit throws the feathers.
  bird->TakeDamage(1.0f, 1, nullptr, at, along, -1);
  EXPECT_EQ(bird->GetHitEffectsPlayed(), 0);
  ASSERT_FALSE(bird->IsDead());
  bird->TakeDamage(100.0f, SittingBirdBoid::kHitEffectDamageKind, nullptr, at, along, -1);
  EXPECT_EQ(bird->GetHitEffectsPlayed(), 3);
  ASSERT_TRUE(bird->IsDead());
  EXPECT_FALSE(bird->IsPerched());
  EXPECT_TRUE(flock->IsShown());
  EXPECT_EQ(flock->GetPerchingBirds().size(), 2u);
  EXPECT_EQ(std::count(flock->GetBoids().begin(), flock->GetBoids().end(), bird), 1);
  EXPECT_GE(flock->m_Population, 0);
  // Saved before the perch looked again, the perch is saved as spent.
  const std::vector<uint8_t> bytes = SaveToBytes("vulture_shot");
  Frames(62);
  EXPECT_FALSE(perch->IsEnabled());
  EXPECT_EQ(perch->GetBird(), nullptr);
  EXPECT_TRUE(Has(PerchLine("WaterTowerPerchEast"), "bird=none scared=no enabled=no")) << PerchLine("WaterTowerPerchEast");
  Frames(60 * 5);
  EXPECT_EQ(perch->GetBird(), nullptr) << "a spent perch shows no other bird";

  ASSERT_TRUE(LoadInFreshGame("vulture_shot", bytes));
  Frames(60 * 3);
  perch = Perch("WaterTowerPerchEast");
  ASSERT_NE(perch, nullptr);
  EXPECT_FALSE(perch->IsEnabled());
  EXPECT_EQ(perch->GetBird(), nullptr);
  EXPECT_NE(Perch("WaterTowerPerchNorth")->GetBird(), nullptr) << "the other perches show theirs again";
}

TEST_F(FrontierVulturesGameTest, ASaveKeepsWhichPerchesFiredAndTheOthersShowTheirBirdsAgain) {
  BootFrontier(620);
  SittingBirdBoidSpawner* north = Perch("WaterTowerPerchNorth");
  ASSERT_NE(north, nullptr);
  ASSERT_NE(WaitForBird(north), nullptr);
  for (const char* name : kPerches) ASSERT_NE(Perch(name)->GetBird(), nullptr) << name;
  // A level script's start scares the bird off at once.
  SittingBirdBoid* bird = north->GetBird();
  dynamic_cast<iact_StartStop*>(north)->Start();
  EXPECT_TRUE(bird->IsTakingOff());
  Frames(120);
  ASSERT_TRUE(bird->IsActive()) << BirdLines();
  ASSERT_TRUE(Flock()->IsShown());
  std::map<std::string, std::string> saved = Lines("SittingBirdBoidSpawner");
  const std::vector<uint8_t> bytes = SaveToBytes("vultures_saved");

  ASSERT_TRUE(LoadInFreshGame("vultures_saved", bytes));
  Frames(60 * 2 + 5);
  std::map<std::string, std::string> loaded = Lines("SittingBirdBoidSpawner");
  for (const char* name : kPerches) {
    SCOPED_TRACE(name);
    auto keep = [](const std::string& line) { return line.substr(line.find(" perch ")); };
    EXPECT_EQ(keep(loaded[name]), keep(saved[name]));
  }
  EXPECT_TRUE(Has(loaded["WaterTowerPerchNorth"], "bird=none scared=yes enabled=no")) << loaded["WaterTowerPerchNorth"];
  for (const char* name : {"WaterTowerPerchEast", "WaterTowerPerchSouthWest"}) {
    SittingBirdBoid* again = Perch(name)->GetBird();
    ASSERT_NE(again, nullptr) << name;
    EXPECT_TRUE(again->IsPerched());
    EXPECT_EQ(again->GetWorldPosition(), Perch(name)->GetWorldPosition());
  }
  EXPECT_EQ(Flock()->GetPerchingBirds().size(), 2u);
}

}  // namespace
}  // namespace frontier_vultures_test
