// The custom-match search the player chose, kept in the profile file across a
// restart of the game.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace input_test {
namespace {

using CustomMatchRestartTest = InputTest;

TEST_F(CustomMatchRestartTest, TheSearchSurvivesARestartThroughTheProfileFile) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  MultiplayerCustomMatchSettings* search = s.GetMultiplayerSettings()->GetCustomMatchSettings();
  search->SetGameType(4);
  search->SetMap(11);
  search->SetMinPlrs(2);
  search->SetMaxPlrs(7);
  s.m_Dirty = 1;
  s.SaveSettings("");

  engine::ResetEngine();  // a new process
  ResetGlobals();
  UseProfile("rider.pro");
  Settings& r = MakeSettings(&game);
  r.LoadSettings(true);
  const MultiplayerCustomMatchSettings* loaded = r.GetMultiplayerSettings()->GetCustomMatchSettings();
  EXPECT_EQ(loaded->BuildSearchQuery(), (MultiplayerCustomMatchSettings::SearchQuery{1, 3, 11, 0, 2, 7, 0, 0}));

  // A profile without the values searches for anything.
  engine::ResetEngine();
  ResetGlobals();
  UseProfile("someone_else.pro");
  Settings& fresh = MakeSettings(&game);
  fresh.LoadSettings(true);
  EXPECT_EQ(fresh.GetMultiplayerSettings()->GetCustomMatchSettings()->BuildSearchQuery(),
            (MultiplayerCustomMatchSettings::SearchQuery{1, -1, -1, 0, -1, -1, 0, 0}));
}

}  // namespace
}  // namespace input_test
