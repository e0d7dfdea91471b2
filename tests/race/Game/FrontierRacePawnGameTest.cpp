// The race player's armed being on the booted Frontier: the game names
// `PlayerBeingKelvo` as the class the network pool makes per player slot, and
// a lone race, which hosts no server, makes none of them (a pool made there
// would also shift the ids of every object a quick save refers to).
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_race_pawn_test {
namespace {

class FrontierRacePawnGameTest : public frontier_test::FrontierGameFixture {};

TEST_F(FrontierRacePawnGameTest, LoneRaceNamesThePawnClassButPoolsNoPawns) {
  GameMode::DefaultClasses().pooledPawn.clear();
  BootFrontier(900);
  ASSERT_NE(engine::world::RunningLevel(), nullptr);
  EXPECT_EQ(GameMode::DefaultClasses().pooledPawn, PlayerBeingKelvo::s_RTTI.GetClassNameA())
      << "the game's framework resources name the pooled pawn";
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr) << "the race runs under its game mode";
  EXPECT_EQ(mode->GetNetObjectManager(), nullptr) << "no server, no pool";
  EXPECT_TRUE(Lines("PlayerBeingKelvo").empty()) << "the lone race makes no pooled pawn";
}

}  // namespace
}  // namespace frontier_race_pawn_test
