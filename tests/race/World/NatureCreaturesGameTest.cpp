// The Frontier's creatures booted as the program boots them: birds flying
// between the town's cottonwoods, a spider on the bark of the one facing the
// start, pollen over the field by the start until the night's rain; and the
// creatures' own rules (a bird's arc and timing, a spider's ring and its
// removal, the nature's fish jumps and ground dust).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"
#include "games/RoriRUR/Game/World/Nature/TreeBird.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Instants/EnvironmentInstants.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace nature_creatures_test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> Lines(const std::string& text, const std::string& start) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(start, 0) == 0) out.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

class NatureCreaturesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void BootFrontier() {
    CopyBundledData();
    BootWithLevel("Frontier");
  }
  static Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
  static std::string Dump() {
    const ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&Nature::s_RTTI, &TreeBird::s_RTTI, &TreeBeetle::s_RTTI})
                 : "";
  }
  static float Now() { return static_cast<float>(engine::Tools().GetTime()); }
  // Frames until the engine clock has reached the time.
  void RunUntil(float time) {
    for (int i = 0; i < 100000 && Now() < time; ++i) Frames(1);
  }
  static vec3 Position(const TreeBird& bird) { return bird.GetWorldPosition(); }
};

TEST_F(NatureCreaturesGameTest, TheFrontiersBirdsCrossTheTownSpidersClimbAndPollenGoesWithTheRain) {
  BootFrontier();
  Frames(1200);
  const std::string evening = Dump();
  const std::vector<std::string> flights = Lines(evening, "TreeBird");
  int flying = 0;
  for (const std::string& line : flights) flying += Has(line, "flight from=") ? 1 : 0;
  EXPECT_GE(flying, 1) << evening;
  // Which of the town's three cottonwoods depends on the nature's stream,
  // which the flocks' boids draw from too.
  bool toCottonwood = false;
  for (const char* crown : {"to=(31900,", "to=(33200,", "to=(32400,"}) toCottonwood = toCottonwood || Has(evening, crown);
  EXPECT_TRUE(toCottonwood) << "a flight ends in a cottonwood's crown: " << evening;
  const std::vector<std::string> beetles = Lines(evening, "TreeBeetle");
  ASSERT_FALSE(beetles.empty()) << evening;
  EXPECT_TRUE(Has(beetles[0], "in-use=1 tree=301")) << beetles[0];
  EXPECT_TRUE(Has(evening, "pollen=on dust=off openness=1.0 grass=0.60")) << evening;
  EXPECT_EQ(TreeBeetle::GetLiveCount(), 1);

  // The birds move between two dumps; the spider keeps to its trunk's face.
  Frames(30);
  const std::string later = Dump();
  EXPECT_NE(Lines(later, "TreeBird"), flights) << later;
  for (const std::string& line : Lines(later, "TreeBeetle")) EXPECT_TRUE(Has(line, ",7780)")) << line;

  RunUntil(60.0f);
  EXPECT_TRUE(Has(Dump(), "pollen=off")) << "the night's storm washes the pollen out: " << Dump();
}

TEST_F(NatureCreaturesGameTest, ABirdsFlightTakesItsTimeDipsHalfWayAndShakesItsTargetBeforeItLands) {
  BootFrontier();
  Frames(10);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  auto* bird = dynamic_cast<TreeBird*>(nature->GetFreeTreeBird());
  ASSERT_NE(bird, nullptr);
  const int flying = TreeBird::GetFlyingCount();
  const vec3 from(0.0f, 2000.0f, -15000.0f);
  bird->SetLocalPosition(vec3(5.0f, 6.0f, 7.0f));
  bird->Fly(from, from, -1, -1);
  EXPECT_EQ(TreeBird::GetFlyingCount(), flying) << "a flight to its own point does not count";
  EXPECT_FALSE(bird->IsActive());
  EXPECT_FLOAT_EQ(bird->GetWorldPosition().x, 5.0f) << "nor moves the bird";

  const vec3 to(1400.0f, 2000.0f, -15000.0f);
  bird->Fly(from, to, -1, -1);
  bird->SetSpeed(700.0f);
  EXPECT_EQ(TreeBird::GetFlyingCount(), flying + 1);
  const float start = bird->GetStartTime();
  const vec3 up(0.0f, 1.0f, 0.0f);
  const vec3 dip = bird->GetArcOffset(0.5f, vec3(1.0f, 0.0f, 0.0f), up);
  EXPECT_NEAR(dip.y, -300.0f, 0.01f);
  RunUntil(start + 1.0f);
  const float t = (Now() - start) * 700.0f / 1400.0f;
  const vec3 at = bird->GetWorldPosition();
  EXPECT_NEAR(at.x, 1400.0f * t, 1.0f);
  EXPECT_NEAR(at.y, 2000.0f - 300.0f * std::sin(3.14159265f * t), 2.0f) << "half way, 300 below the line";
  EXPECT_FALSE(bird->IsArrivalReactionDone());
  RunUntil(start + 1200.0f / 700.0f - 0.05f);
  EXPECT_FALSE(bird->IsArrivalReactionDone()) << "more than 200 still to go";
  RunUntil(start + 1200.0f / 700.0f + 0.05f);
  EXPECT_TRUE(bird->IsArrivalReactionDone()) << "less than 200 to go";
  EXPECT_TRUE(bird->IsActive());
  RunUntil(start + 1.98f);
  EXPECT_TRUE(bird->IsActive()) << "the 1400 at 700 last 2 s";
  RunUntil(start + 2.05f);
  EXPECT_FALSE(bird->IsActive());
  EXPECT_EQ(TreeBird::GetFlyingCount(), flying);
  EXPECT_EQ(nature->GetFreeTreeBird(), bird) << "back in the pool";
  // Taken again, the bird shakes the next tree it reaches too.
  bird->Fly(to, from, -1, -1);
  EXPECT_FALSE(bird->IsArrivalReactionDone());
  bird->SetSpeed(700.0f);
  RunUntil(bird->GetStartTime() + 1.9f);
  EXPECT_TRUE(bird->IsArrivalReactionDone());
}

TEST_F(NatureCreaturesGameTest, ASpidersRingWrapsAndDamageOrADistantCameraTakesItOff) {
  EXPECT_EQ(TreeBeetle::NextIndex(29), 0);
  EXPECT_EQ(TreeBeetle::NextIndex(3), 4);
  EXPECT_EQ(TreeBeetle::PrevIndex(0), 29);
  EXPECT_EQ(TreeBeetle::StepsBetween(7, 7), 0);
  EXPECT_EQ(TreeBeetle::StepsBetween(28, 2), 4);
  EXPECT_EQ(TreeBeetle::StepsBetween(0, 30), 0);

  BootFrontier();
  Frames(900);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  const ILevel* level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  TreeBeetle* spider = nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(&TreeBeetle::s_RTTI)) {
    auto* beetle = dynamic_cast<TreeBeetle*>(object);
    if (beetle && beetle->IsInUse()) spider = beetle;
  }
  ASSERT_NE(spider, nullptr) << Dump();
  EXPECT_EQ(nature->GetBeetleSlotCount(), 1);
  spider->TakeDamage(0.01f, 0, nullptr, spider->GetWorldPosition(), vec3(0.0f, -1.0f, 0.0f), -1);
  EXPECT_TRUE(spider->IsInUse()) << "the damage takes it off at its next call";
  Frames(2);
  EXPECT_FALSE(spider->IsInUse());
  EXPECT_EQ(spider->GetDeathEmitter(), 0) << "without a death effect";
  EXPECT_EQ(nature->GetBeetleSlotCount(), 0);

  // The next cycle puts one on the trunk again; a start far from the camera
  // takes it off at its next update.
  Frames(240);
  ASSERT_EQ(nature->GetBeetleSlotCount(), 1) << Dump();
  ASSERT_TRUE(spider->IsInUse()) << "the pool's spider goes back up";
  spider->SetPosition(spider->GetWorldPosition() + vec3(0.0f, 0.0f, 1600.0f));
  Frames(1);
  EXPECT_FALSE(spider->IsInUse());
  EXPECT_EQ(nature->GetBeetleSlotCount(), 0);
}

TEST_F(NatureCreaturesGameTest, FishJumpsRiseAtLeastToPointThreeAndSteepOnesLeanOut) {
  struct Case {
    vec3 target;
    vec3 direction;
  };
  const float flat = 1.0f / std::sqrt(1.09f);
  const float steep = 1.0f / std::sqrt(0.64f + 2.0f * 0.21f * 0.21f);
  const Case cases[] = {
      {vec3(1000, 0, 0), vec3(flat, 0.3f * flat, 0)},                  // flat: raised to 0.3
      {vec3(0, 1000, 0), vec3(0.21f * steep, 0.8f * steep, 0.21f * steep)},  // straight up: leans out
      {vec3(500, 500, 0), vec3(0.70711f, 0.70711f, 0)},                // in between: kept
  };
  for (const Case& c : cases) {
    vec3 target = c.target;
    const vec3 v = Nature::JumpDirection(vec3(), target);
    EXPECT_NEAR(v.x, c.direction.x, 0.001f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(v.y, c.direction.y, 0.001f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(v.z, c.direction.z, 0.001f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(target.Length(), c.target.Length(), 0.5f) << "the jump keeps its length";
  }
}

TEST_F(NatureCreaturesGameTest, GroundDustFollowsTheGrassLimitAndTheInstantSwitchesBothEffects) {
  BootFrontier();
  Frames(60);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  // The Frontier's map entry keeps its own dust off; switched on here with
  // a grass limit of 0 it stays off, with 1 its strength is the openness.
  nature->m_GroundDustFX = true;
  nature->LoadGroundFX();
  nature->m_MaxGrassDensityForGroundDust = 0.0f;
  nature->UpdateGroundFXes();
  ASSERT_NE(nature->GetDustEffect(), 0);
  EXPECT_FALSE(nature->IsDustOn());
  nature->m_MaxGrassDensityForGroundDust = 1.0f;
  nature->UpdateGroundFXes();
  EXPECT_TRUE(nature->IsDustOn());
  EXPECT_TRUE(nature->IsPollenOn()) << "the field by the start has grass";
  EXPECT_GT(nature->GetOpenness(Module()->GetPlayer()), 0.0f);

  // Lifted 10 m over the field, none of the five probes reaches the ground:
  // openness 0, so neither pollen nor dust.
  auto* player = dynamic_cast<IControlObject*>(Module()->GetPlayer());
  ASSERT_NE(player, nullptr);
  const vec3 ground = player->GetWorldPosition();
  player->SetWorldPosition(ground + vec3(0.0f, 1000.0f, 0.0f));
  EXPECT_FLOAT_EQ(nature->GetOpenness(Module()->GetPlayer()), 0.0f);
  nature->UpdateGroundFXes();
  EXPECT_FALSE(nature->IsPollenOn());
  EXPECT_FALSE(nature->IsDustOn());
  player->SetWorldPosition(ground);

  // The level's ground-effects instant reaches the nature and turns both off.
  auto* instant = dynamic_cast<InstantGroundFxControl*>(
      Module()->CreateObject(&InstantGroundFxControl::s_RTTI, true, "GroundFxOff"));
  ASSERT_NE(instant, nullptr);
  instant->bEnable = false;
  instant->Execute();
  Frames(60);
  EXPECT_FALSE(nature->IsPollenOn());
  EXPECT_FALSE(nature->IsDustOn());
  EXPECT_TRUE(Has(Dump(), "pollen=off dust=off")) << Dump();
}

}  // namespace
}  // namespace nature_creatures_test
