// The network match's map screen on a hosted Frontier: the game mode's menu
// brings it up over the lobby, its minimap spans the two corner markers the
// Frontier's town places, and a viewer without a side sees no objectives.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Network/MenuNetMap.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/Network/HostedFrontierFixture.h"
#include "ui/Widgets/Maps/MapPresenter.h"

namespace net_map_screen_test {
namespace {

class NetMapScreenGameTest : public hosted_frontier_test::HostedFrontierFixture {
 protected:
  void TearDown() override {
    MapPresenter::ResetWorldBounds();
    HostedFrontierFixture::TearDown();
  }
  BrimelModule* Module() const { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }
  MainMenuModule* Menu() const { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

  // Hosts the Frontier and shows its game mode's menu screen over the race
  // as the level's in-game screen, the way the level module shows a mode's
  // screens.
  MenuNetObjectivesMap* HostAndShowMap() {
    game_ = HostFrontier();
    EXPECT_NE(game_, nullptr) << "the Frontier was never hosted";
    if (!game_ || !Module() || !Menu()) return nullptr;
    engine::FrameLoop().RunFrames(60, game_);
    auto* mode = dynamic_cast<GameMode*>(Module()->GetCurrentGameMode());
    EXPECT_NE(mode, nullptr);
    if (!mode) return nullptr;
    EXPECT_GE(g_MainMenuScreenIds.netObjectivesMap, 0);
    EXPECT_EQ(mode->GetInGameMenuScreenId(), g_MainMenuScreenIds.netObjectivesMap);
    Module()->ShowInGameUi(mode->GetInGameMenuScreenId(), false, false);
    engine::FrameLoop().RunFrames(30, game_);
    return dynamic_cast<MenuNetObjectivesMap*>(Menu()->GetMenuScreen(g_MainMenuScreenIds.netObjectivesMap, false));
  }
  vec3 CornerPosition(const char* name) const {
    const auto* corner = dynamic_cast<const IControlObject*>(Module()->GetObjectByName(name));
    EXPECT_NE(corner, nullptr) << name;
    return corner ? corner->GetWorldPosition() : vec3();
  }

  IGame* game_ = nullptr;
};

TEST_F(NetMapScreenGameTest, TheGameModesMenuShowsTheMinimapSpanningTheFrontiersTwoCorners) {
  MenuNetObjectivesMap* screen = HostAndShowMap();
  ASSERT_NE(screen, nullptr) << "the hosted Frontier's game-mode menu showed no map screen";
  EXPECT_TRUE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.netObjectivesMap));
  MapPresenter* map = screen->GetMapPresenter();
  ASSERT_NE(map, nullptr);

  // The area between the town's two corner markers, whichever way round
  // they stand, as the player's UI dump prints it.
  const vec3 a = CornerPosition("MapCornerSouthWest");
  const vec3 b = CornerPosition("MapCornerNorthEast");
  ASSERT_NE(a, b);
  char area[96];
  std::snprintf(area, sizeof area, "area=(%.0f,%.0f)-(%.0f,%.0f)", std::min(a.x, b.x), std::min(a.z, b.z),
                std::max(a.x, b.x), std::max(a.z, b.z));
  const std::string dump = engine::ui::DumpUI();
  const size_t at = dump.find("MapPresenter \"C_Map\" visible=1");
  ASSERT_NE(at, std::string::npos) << dump;
  EXPECT_NE(dump.substr(at, dump.find('\n', at) - at).find(area), std::string::npos) << area << "\n" << dump;
  EXPECT_EQ(map->GetTextureName(), "empty.dds") << "the Frontier's network entry names no map picture";

  // Laid out under the map: the objectives and, in their place for a
  // viewer without a side, the level's description.
  const float underMap = map->GetRelativePos().y + map->GetHeight() + MenuNetObjectivesMap::kGapUnderMap;
  ASSERT_NE(screen->GetMapDescription(), nullptr);
  EXPECT_FLOAT_EQ(screen->GetMapDescription()->GetRelativePos().y, underMap);
  EXPECT_FALSE(screen->IsTeamGame()) << "a race is no team game";

  // A viewer without a side sees neither side's objectives.
  EXPECT_EQ(screen->GetViewTeam(), 0);
  ASSERT_NE(screen->GetBlueInfo(), nullptr);
  ASSERT_NE(screen->GetRedInfo(), nullptr);
  EXPECT_FALSE(screen->GetBlueInfo()->IsVisible());
  EXPECT_FALSE(screen->GetRedInfo()->IsVisible());
  EXPECT_TRUE(screen->GetMapDescription()->IsVisible());
}

// The spectated pawn is guarded: destroyed, it leaves no pointer behind, and
// with no pawn the game lets be watched the camera buttons change nothing.
TEST_F(NetMapScreenGameTest, ADestroyedSpectatedPawnIsForgottenAndTheCameraButtonsFindNobody) {
  MenuNetObjectivesMap* screen = HostAndShowMap();
  ASSERT_NE(screen, nullptr);
  auto* pawn = dynamic_cast<Pawn*>(Module()->CreateObject(&Pawn::s_RTTI, true, "WatchedRider"));
  ASSERT_NE(pawn, nullptr);
  CKelvoScriptManager* scripts = GetScriptManager();
  ASSERT_NE(scripts, nullptr);
  const size_t pairsBefore = scripts->GetGuardedPairCount();

  screen->SetSpectatedPawn(pawn);
  EXPECT_EQ(scripts->CountGuardedPairs(pawn, screen), 1u);
  screen->SetSpectatedPawn(pawn);
  EXPECT_EQ(scripts->CountGuardedPairs(pawn, screen), 1u) << "the same pawn again adds no second pair";
  screen->OnNextCam();
  screen->OnPrevCam();
  EXPECT_EQ(screen->GetSpectatedPawn(), pawn) << "no pawn offers itself to be watched";

  const int id = pawn->GetID();
  engine::ObjectManager().DeleteObject(pawn);
  ASSERT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
  EXPECT_EQ(screen->GetSpectatedPawn(), nullptr);
  EXPECT_EQ(scripts->GetGuardedPairCount(), pairsBefore);
}

}  // namespace
}  // namespace net_map_screen_test
