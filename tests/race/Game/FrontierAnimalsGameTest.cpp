// The Frontier's animals: the wolf pack by the track growls as the player's
// lap brings the quad near and runs after it, all three aggressive from the
// start; the hare by the track, shot with the sheriff's
// rifle, lies dead and is picked up by a use, which takes it off the field.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimalKinds.h"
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
    // Where each stood at the growl: by the end of the lap the wolf has run on.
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

}  // namespace
}  // namespace frontier_animals_test
