// The rail yard's gate in the booted Frontier: closed to everything at the
// start, opened by the level's script as the leaders begin their second
// lap, and a barrier's lists deciding what it stops; a save with the gate
// open loads it open. Crates dropped on the gate show what it meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/World/Barriers/Barrier.h"
#include "platform/engine/level/level.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierRailYardGateGameTest : public FrontierGameFixture {
 protected:
  static Barrier* Gate() {
    ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<Barrier*>(level->GetObjectByName("RailYardGate")) : nullptr;
  }
  // A crate let go 2.5 m above the gate, at an offset along its length.
  static ActorSinglePhysics* DropOnGate(const char* name, float along) {
    ILevel* level = engine::world::RunningLevel();
    auto* crate = dynamic_cast<ActorSinglePhysics*>(level->CreateObjectUncreated(&ActorSinglePhysics::s_RTTI, name));
    if (!crate) return nullptr;
    crate->m_sMeshName = "frontier_crate.msh";
    crate->m_fMass = 20.0f;
    crate->m_bEnableOnStart = true;
    crate->SetLocalPosition(Gate()->GetWorldPosition() + vec3(along, 400.0f, 0.0f));
    crate->CompleteCreation(true);
    crate->InitObject(nullptr);
    return crate;
  }
  // Resting on the gate's top (1.5 m) rather than on the plain below it.
  static bool HeldUp(ActorSinglePhysics* crate) { return crate->GetWorldPosition().y > 140.0f; }
  static bool OnTheGround(ActorSinglePhysics* crate) { return crate->GetWorldPosition().y < 60.0f; }
};

TEST_F(FrontierRailYardGateGameTest, TheGateStopsEverythingUntilTheScriptOpensItAtTheSecondLap) {
  BootFrontier(60);
  Barrier* gate = Gate();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->IsEnabled());
  EXPECT_EQ(Lines({"Barrier"}).at("RailYardGate").find("on blocks=all except=0") != std::string::npos, true)
      << Lines({"Barrier"}).at("RailYardGate");
  ActorSinglePhysics* early = DropOnGate("EarlyCrate", -200.0f);
  ASSERT_NE(early, nullptr);
  Seconds(3.0);
  EXPECT_TRUE(HeldUp(early)) << early->GetWorldPosition().y;

  // The script's minute: the gate opens and lets the next crate through.
  for (int frame = 0; frame < 60 * 70 && gate->IsEnabled(); ++frame) Frames(1);
  ASSERT_FALSE(gate->IsEnabled());
  EXPECT_GE(Module()->GetTime(), 60.0);
  EXPECT_NE(Lines({"Barrier"}).at("RailYardGate").find("off blocks=all"), std::string::npos);
  ActorSinglePhysics* late = DropOnGate("LateCrate", 200.0f);
  ASSERT_NE(late, nullptr);
  Seconds(3.0);
  EXPECT_TRUE(OnTheGround(late)) << late->GetWorldPosition().y;
}

TEST_F(FrontierRailYardGateGameTest, TheListsDecideWhichCrateTheBarrierStops) {
  BootFrontier(60);
  Barrier* gate = Gate();
  ASSERT_NE(gate, nullptr);
  struct Case {
    bool blockAll;
    bool listedHeld;
    bool otherHeld;
  };
  int round = 0;
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    const std::string tag = std::to_string(round++);
    ActorSinglePhysics* listed = DropOnGate(("Listed" + tag).c_str(), -250.0f);
    ActorSinglePhysics* other = DropOnGate(("Other" + tag).c_str(), 250.0f);
    ASSERT_TRUE(listed && other);
    gate->bBlockAllByDefault = c.blockAll;
    gate->aBlockedObjects.clear();
    gate->aPassedObjects.clear();
    (c.blockAll ? gate->aPassedObjects : gate->aBlockedObjects).push_back(listed);
    gate->ApplyBlockLists();
    Seconds(3.0);
    EXPECT_EQ(HeldUp(listed), c.listedHeld) << "block all " << c.blockAll << ": " << listed->GetWorldPosition().y;
    EXPECT_EQ(HeldUp(other), c.otherHeld) << "block all " << c.blockAll << ": " << other->GetWorldPosition().y;
    EXPECT_EQ(OnTheGround(listed), !c.listedHeld);
    EXPECT_EQ(OnTheGround(other), !c.otherHeld);
    for (ActorSinglePhysics* crate : {listed, other}) crate->SetWorldPosition(vec3(0.0f, -5000.0f, 0.0f));
  }
  // One more exception turns that object over too.
  gate->bBlockAllByDefault = true;
  gate->aPassedObjects.clear();
  gate->ApplyBlockLists();
  ActorSinglePhysics* excepted = DropOnGate("Excepted", 0.0f);
  ASSERT_NE(excepted, nullptr);
  gate->AddException(excepted);
  Seconds(3.0);
  EXPECT_TRUE(OnTheGround(excepted)) << excepted->GetWorldPosition().y;
}

TEST_F(FrontierRailYardGateGameTest, ASaveWithTheGateOpenLoadsItOpenAndLettingCratesThrough) {
  BootFrontier(60);
  for (int frame = 0; frame < 60 * 70 && Gate()->IsEnabled(); ++frame) Frames(1);
  ASSERT_FALSE(Gate()->IsEnabled());
  const std::string saved = Lines({"Barrier"}).at("RailYardGate");
  const std::vector<uint8_t> bytes = SaveToBytes("GateOpen");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("GateOpen", bytes));
  ASSERT_NE(Gate(), nullptr);
  EXPECT_FALSE(Gate()->IsEnabled());
  EXPECT_EQ(Lines({"Barrier"}).at("RailYardGate"), saved);
  ActorSinglePhysics* crate = DropOnGate("AfterLoad", 0.0f);
  ASSERT_NE(crate, nullptr);
  Seconds(3.0);
  EXPECT_TRUE(OnTheGround(crate)) << crate->GetWorldPosition().y;
}

}  // namespace
}  // namespace frontier_test
