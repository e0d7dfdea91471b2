// The Frontier's animals: the wolf pack by the track growls as the player's
// lap brings the quad near and runs after it, all three aggressive from the
// start, and the trapper on his beat beside them, heard as the quad passes,
// is run down and bitten; the hare by the track runs from the quad, and, shot
// with the sheriff's rifle, lies dead and is picked up by a use, which takes
// it off the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimalKinds.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "tests/race/AI/Animals/AnimalTestDoubles.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierAimedHolder.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_animals_test {
namespace {

using frontier_test::AimedHolder;
using frontier_test::FrontierGameFixture;

constexpr const char* kWolves[] = {"HillWolfLead", "HillWolfLeft", "HillWolfRight"};

class FrontierAnimalsGameTest : public FrontierGameFixture {};

TEST_F(FrontierAnimalsGameTest, TheWolvesGrowlAsTheLapBringsTheQuadNearAndRunAfterIt) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier(600);
  auto lines = Lines("NewAIWolfBeast");
  for (const char* name : kWolves) {
    const std::string& line = lines[name];
    EXPECT_TRUE(Has(line, " controller AIControllerAnimal ")) << line;
    EXPECT_TRUE(Has(line, " aggressive animal-anim=A_AGGRESION_IDLE ")) << line;
    EXPECT_TRUE(Has(line, " target=none ")) << "the quad still waits at the start: " << line;
    EXPECT_TRUE(Has(line, " growl-at=")) << line;
  }
  // The lap rides the straight past them; each wolf growls once on the way
  // and runs after the quad, which leaves it behind.
  std::string quadWhenGrowled[3], wolfWhenGrowled[3];
  bool chased[3] = {false, false, false};
  vec3 waitedAt[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Find<NewAIWolfBeast>(kWolves[i]), nullptr) << kWolves[i];
    waitedAt[i] = Find<NewAIWolfBeast>(kWolves[i])->GetWorldPosition();
  }
  for (int frame = 0; frame < 1200; frame += 10) {
    Frames(10);
    lines = Lines("NewAIWolfBeast");
    for (int i = 0; i < 3; ++i) {
      const std::string& line = lines[kWolves[i]];
      if (quadWhenGrowled[i].empty() && Has(line, " growl=done")) {
        quadWhenGrowled[i] = Lines("RaceCarQuad")["PlayerQuad"];
        wolfWhenGrowled[i] = line;
      }
      chased[i] = chased[i] || (Has(line, " animal-anim=A_AGGRESION_RUN ") && Has(line, " target=PlayerQuad "));
    }
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(quadWhenGrowled[i].empty()) << kWolves[i] << " never growled: " << lines[kWolves[i]];
    float qx = 0, qy = 0, qz = 0, wx = 0, wy = 0, wz = 0;
    ASSERT_TRUE(frontier_test::ReadPos(quadWhenGrowled[i], qx, qy, qz));
    // Where each stood as it growled: by the end of the lap it has run on.
    ASSERT_TRUE(frontier_test::ReadPos(wolfWhenGrowled[i], wx, wy, wz));
    EXPECT_LT(std::hypot(qx - wx, qz - wz), 2000.0f + 300.0f) << kWolves[i] << " growled with the quad far off";
    EXPECT_TRUE(chased[i]) << kWolves[i] << " never ran after the quad: " << lines[kWolves[i]];
    auto* wolf = Find<NewAIWolfBeast>(kWolves[i]);
    ASSERT_NE(wolf, nullptr);
    EXPECT_GT(vec3::DistanceXZ(wolf->GetWorldPosition(), waitedAt[i]), 500.0f)
        << kWolves[i] << " stayed where it waited";
    EXPECT_EQ(wolf->GetGrowlDistance(), -1.0f) << "a wolf growls once";
    EXPECT_EQ(wolf->GetGrowledSound().rfind("Data/Sounds/Animals/Wolf/wolf_growl_run_0", 0), 0u)
        << "a variant of the growl: " << wolf->GetGrowledSound();
  }
}

// The hare has no bite: as the lap's quad comes down the straight past its
// grass it runs off away from the quad, and once the quad is out of its
// sight it sits still again, never having come nearer the track.
TEST_F(FrontierAnimalsGameTest, TheHareRunsFromTheQuadAsTheLapPassesItsGrass) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier(1200);
  auto* hare = Find<NewAIHare>("TrailHare");
  ASSERT_NE(hare, nullptr);
  const vec3 home = hare->GetWorldPosition();
  vec3 quadWhenRan, hareWhenRan;
  bool ran = false;
  float nearestToTrack = home.x;
  for (int frame = 0; frame < 900; frame += 5) {
    Frames(5);
    const std::string line = Lines("NewAIHare")["TrailHare"];
    ASSERT_FALSE(Has(line, " dead")) << line;
    nearestToTrack = std::max(nearestToTrack, hare->GetWorldPosition().x);
    if (!ran && Has(line, " task GoToPos") && Has(line, " target=PlayerQuad")) {
      ran = true;
      float x = 0, y = 0, z = 0;
      ASSERT_TRUE(frontier_test::ReadPos(Lines("RaceCarQuad")["PlayerQuad"], x, y, z));
      quadWhenRan = vec3(x, y, z);
      hareWhenRan = hare->GetWorldPosition();
      EXPECT_TRUE(Has(line, " animal-anim=A_AGGRESION_RUN ")) << line;
    }
  }
  ASSERT_TRUE(ran) << "the hare never ran: " << Lines("NewAIHare")["TrailHare"];
  const vec3 there = hare->GetWorldPosition();
  EXPECT_GT(vec3::DistanceXZ(there, home), 200.0f) << "it stayed in its grass";
  EXPECT_GT(vec3::DistanceXZ(there, quadWhenRan), vec3::DistanceXZ(hareWhenRan, quadWhenRan) + 200.0f)
      << "it ran towards the quad";
  EXPECT_LT(nearestToTrack, home.x + 1.0f) << "the track lies east of its grass";
  const std::string line = Lines("NewAIHare")["TrailHare"];
  EXPECT_TRUE(Has(line, " task TaskWait")) << "the quad long gone, it waits: " << line;
}

TEST_F(FrontierAnimalsGameTest, TheHareShotWithTheSheriffsRifleIsPickedUpAndLeavesTheField) {
  BootFrontier(600);
  auto* hare = Find<NewAIHare>("TrailHare");
  auto* rifle = Find<WeaponBullet>("OfficeRifle");
  ASSERT_TRUE(hare && rifle);
  animal_test::InstantPicker picker;
  EXPECT_FALSE(hare->IsUsableBy(&picker)) << "a living hare is no pick-up";
  EXPECT_TRUE(Has(Lines("NewAIHare")["TrailHare"], " aggressive ")) << Lines("NewAIHare")["TrailHare"];

  // The rifle held two metres off the hare, aimed at its middle.
  vec3 low, high;
  hare->GetMeshExtentsInWorld(low, high);
  const vec3 middle = (low + high) * 0.5f;
  AimedHolder holder;
  holder.from = middle - vec3(200.0f, 0.0f, 0.0f);
  holder.direction = vec3(1.0f, 0.0f, 0.0f);
  rifle->SetController(&holder);
  for (int shot = 0; shot < 10 && !hare->IsAnimalDead(); ++shot) {
    rifle->StartFire(WeaponOld::kModeSingle);
    Frames(40);
    rifle->StopFire();
    Frames(20);
  }
  rifle->SetController(nullptr);
  ASSERT_TRUE(hare->IsAnimalDead()) << Lines("NewAIHare")["TrailHare"] << " shots " << rifle->GetShotsFired();
  EXPECT_TRUE(Has(Lines("NewAIHare")["TrailHare"], " source=OfficeRifle ")) << "the rifle's bullets killed it";
  EXPECT_TRUE(Has(Lines("NewAIHare")["TrailHare"], " dead")) << Lines("NewAIHare")["TrailHare"];
  EXPECT_TRUE(hare->IsUsableBy(&picker));
  EXPECT_EQ(hare->GetIconUse(&picker), static_cast<int>(EIconUse::HARE));

  // The use runs the hare's pick-up, which takes it off the field.
  ASSERT_TRUE(hare->IsRenderingEnabled());
  EXPECT_NE(hare->Use(&picker, hare->GetUseType(&picker)), TriggerObject::kUseTypeNone);
  Frames(5);
  EXPECT_FALSE(hare->IsRenderingEnabled()) << Lines("NewAIHare")["TrailHare"];
}

// The trapper's beat runs beside the pack's; his steps are heard only with the
// camera near, so the wolves leave him be until the lap's quad comes by. Then
// a wolf takes him for its enemy, runs him down and bites: each bite is the
// wolf's 200, and the dump names the wolf as the source. The pack closes on
// him together, and no wolf's jaws find a packmate.
TEST_F(FrontierAnimalsGameTest, AsTheLapBringsTheQuadByTheTrappersStepsAreHeardAndThePackRunsHimDownAndBitesHimAlone) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier(600);
  auto* trapper = Find<NewAIHuman>("HillTrapper");
  ASSERT_NE(trapper, nullptr);
  const float full = trapper->fHealth;
  for (const auto& [name, line] : Lines("NewAIWolfBeast"))
    EXPECT_FALSE(Has(line, " target=HillTrapper ")) << "heard with the camera far off: " << line;
  std::string hunter;
  bool ranAtHim = false;
  bool attacked = false;
  for (int frame = 600; frame < 2400 && trapper->fHealth >= full; frame += 5) {
    Frames(5);
    for (const auto& [name, line] : Lines("NewAIWolfBeast")) {
      if (!Has(line, " target=HillTrapper ")) continue;
      if (hunter.empty()) hunter = name;
      ranAtHim = ranAtHim || (Has(line, " task GoToObject(HillTrapper") && Has(line, " animal-anim=A_AGGRESION_RUN "));
      attacked = attacked || (Has(line, " animal-anim=A_AGGRESION_ATTACK") && Has(line, " tracked=HillTrapper "));
    }
  }
  ASSERT_FALSE(hunter.empty()) << "no wolf took the trapper for its enemy";
  EXPECT_TRUE(ranAtHim) << hunter;
  EXPECT_TRUE(attacked) << hunter;
  ASSERT_LT(trapper->fHealth, full) << "never bitten: " << Lines("NewAIHuman")["HillTrapper"];
  EXPECT_FLOAT_EQ(full - trapper->fHealth, 200.0f);
  const std::string line = Lines("NewAIHuman")["HillTrapper"];
  EXPECT_TRUE(Has(line, " lasthit=200.0 source=HillWolf")) << line;

  // The pack runs in on him and bites on until he falls.
  std::vector<float> wolfHealth;
  for (const char* name : kWolves) {
    ASSERT_NE(Find<NewAIWolfBeast>(name), nullptr) << name;
    wolfHealth.push_back(Find<NewAIWolfBeast>(name)->fHealth);
  }
  for (int frame = 0; frame < 900 && trapper->fHealth > 0.0f; frame += 10) Frames(10);
  EXPECT_LE(trapper->fHealth, full - 400.0f) << "bitten but once: " << Lines("NewAIHuman")["HillTrapper"];
  for (size_t i = 0; i < std::size(kWolves); ++i)
    EXPECT_EQ(Find<NewAIWolfBeast>(kWolves[i])->fHealth, wolfHealth[i])
        << "bitten by a packmate: " << Lines("NewAIWolfBeast")[kWolves[i]];
}

}  // namespace
}  // namespace frontier_animals_test
