// The town's dressing booted as the program boots the Frontier, read through
// the world dump: the intro film draws the water wagon up the back of Main
// Street and its wheels roll by the way it went, the minimap's two corners
// stand where the level puts them and are what the map finds by name, the
// bank's terminal blinks its green pair, the stable's blocks sink under the
// player and rise after him, and the loop's shield holds the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Props/Dressing/PhysicsDummy.h"
#include "games/RoriRUR/Game/Props/Dressing/PuzzleBlock.h"
#include "games/RoriRUR/Game/Props/Dressing/SmallProps.h"
#include "games/RoriRUR/Game/World/Barriers/AIVisBarrier.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_dressing_test {

// No racer of this game is an action-framework player yet: one stands in
// for whoever later steps onto the stable's floor.
class DressingStandInPlayer : public Actor {
 public:
  static CRTTIGameScript<DressingStandInPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return true; }
};
CRTTIGameScript<DressingStandInPlayer> DressingStandInPlayer::s_RTTI("DressingStandInPlayer", 0x2FD74, &NoRTTIFields,
                                                                     &Actor::s_RTTI);

namespace {

class FrontierDressingGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static std::string Line(const char* className, const char* name) {
    std::istringstream in(
        engine::world::DumpObjects(*engine::world::RunningLevel(), {engine::rtti::FindClassByName(className)}));
    const std::string key = std::string(className) + " \"" + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  static float Number(const std::string& line, const char* key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? -1.0f : std::strtof(line.c_str() + at + std::strlen(key), nullptr);
  }
  GameObject* ThePlayer() {
    auto* player = dynamic_cast<DressingStandInPlayer*>(
        Module()->CreateObjectUncreated(&DressingStandInPlayer::s_RTTI, "StandInPlayer"));
    if (player) player->CompleteCreation(true);
    return player;
  }
};

TEST_F(FrontierDressingGameTest, TheIntroFilmDrawsTheWaterWagonAndItsWheelsRollByTheWayItWent) {
  Frames(30);
  const std::string before = Line("MovieWheel", "WaterWagonWheelRearLeft");
  EXPECT_NE(before.find("started=yes"), std::string::npos) << before;
  // The film holds the game while it draws the wagon; the wheels roll as it goes.
  const auto* wagon = Find<IControlObject>("WaterWagon");
  ASSERT_NE(wagon, nullptr);
  EXPECT_GT(wagon->GetWorldPosition().z, 20000.0f) << "the film is under way";
  EXPECT_NEAR(Number(before, "rolled="), wagon->GetWorldPosition().z - 20000.0f, 0.5f) << before;
  int held = 0;
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    const float drawn = wagon->GetWorldPosition().z - 20000.0f;
    if (!engine::FrameLoop().IsHoldInForce() || drawn <= 0.0f || drawn >= 6000.0f) continue;
    ++held;
    const std::string line = Line("MovieWheel", "WaterWagonWheelFrontLeft");
    ASSERT_NEAR(Number(line, "rolled="), drawn, 0.5f) << "frame " << frame << ": " << line;
  }
  EXPECT_GT(held, 60) << "the film held the game while it drew the wagon";
  // 60 m up the street: 19.1 turns of a wheel a metre across.
  for (const char* name : {"WaterWagonWheelFrontLeft", "WaterWagonWheelFrontRight", "WaterWagonWheelRearLeft",
                           "WaterWagonWheelRearRight"}) {
    const std::string line = Line("MovieWheel", name);
    SCOPED_TRACE(line);
    EXPECT_NEAR(Number(line, "rolled="), 6000.0f, 0.5f);
    const float turns = 6000.0f / (100.0f * MovieWheel::kPi);
    EXPECT_NEAR(Number(line, "turned="), (turns - std::floor(turns)) * 360.0f, 0.5f);
  }
  EXPECT_NE(Line("ModelObject", "WaterWagon").find("pos=(39000.0,0.0,26000.0)"), std::string::npos);
}

TEST_F(FrontierDressingGameTest, TheMinimapFindsTheTownsTwoCornersByName) {
  CRTTI* record = FindGameClass("MinimapLocalizator");
  ASSERT_EQ(record, &MinimapLocalizator::s_RTTI);
  const std::vector<IGSObject*> corners = engine::world::RunningLevel()->GetObjectsOfClass(record);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_STREQ(corners[0]->GetName(), "MapCornerSouthWest");
  EXPECT_STREQ(corners[1]->GetName(), "MapCornerNorthEast");
  EXPECT_NE(Line("MinimapLocalizator", "MapCornerSouthWest").find("pos=(-10000.0,0.0,0.0)"), std::string::npos);
  EXPECT_NE(Line("MinimapLocalizator", "MapCornerNorthEast").find("pos=(45000.0,0.0,68000.0)"), std::string::npos);
}

TEST_F(FrontierDressingGameTest, TheTownsPropsActInTheRacesFrame) {
  Frames(400);
  // The terminal blinks its green pair every half second.
  std::vector<std::string> screens;
  for (int i = 0; i < 4; ++i) {
    screens.push_back(Line("SecurityTerminal", "BankTerminal"));
    Frames(30);
  }
  for (const std::string& line : screens) EXPECT_NE(line.find("locked=yes"), std::string::npos) << line;
  EXPECT_NE(screens[0], screens[1]);
  EXPECT_EQ(screens[0], screens[2]);
  EXPECT_NE(screens[0].find("Ekran1Green"), std::string::npos) << screens[0];
  // The terminal's mesh really wears each picture on its screen slot.
  for (const std::string& line : screens) {
    const size_t open = line.find("screen=");
    const size_t name = line.find('(', open);
    ASSERT_NE(name, std::string::npos) << line;
    const std::string picture = line.substr(name + 1, line.find(')', name) - name - 1);
    EXPECT_NE(line.find("mesh-shows=frontier_terminal_cabinet.mat;" + picture), std::string::npos) << line;
  }

  // The player's touch sinks a block; it rises a second and a half after.
  auto* block = Find<PuzzleBlock>("StablePuzzleNW");
  GameObject* player = ThePlayer();
  ASSERT_NE(block, nullptr);
  ASSERT_NE(player, nullptr);
  block->Touch(player);
  Frames(60);
  EXPECT_NE(Line("PuzzleBlock", "StablePuzzleNW").find(" down release="), std::string::npos);
  Frames(60);
  EXPECT_NE(Line("PuzzleBlock", "StablePuzzleNW").find(" up"), std::string::npos);
  EXPECT_NE(Line("PuzzleBlock", "StablePuzzleNE").find(" up"), std::string::npos);

  EXPECT_NE(Line("MeshObjectOneAnim", "WaterTowerWindmill").find("anim=turn looping"), std::string::npos);
  EXPECT_NE(Line("Glass", "SaloonWindow").find("alive"), std::string::npos);
  auto* sight = Find<AIVisBarrier>("CorralHaySight");
  ASSERT_NE(sight, nullptr);
  EXPECT_TRUE(sight->IsInside(vec3(21500.0f, 150.0f, 32500.0f)));
  auto* shield = Find<PhysicsDummy>("LoopShield");
  ASSERT_NE(shield, nullptr);
  EXPECT_TRUE(shield->IsEnabled());
  EXPECT_NEAR(shield->GetWorldPosition().Length(), 0.0f, 1e-3f);
  EXPECT_NE(Line("PhysicsDummy", "LoopShield").find("enabled=yes body=yes"), std::string::npos);
}

}  // namespace
}  // namespace frontier_dressing_test
