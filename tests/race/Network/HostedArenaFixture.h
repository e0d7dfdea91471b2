#pragma once
// A hosted FrontierArena whose team game has brought the host's choice of a
// side and a class up, faded in and listening to keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectTeam.h"
#include "platform/engine/ui/ui_classes.h"
#include "tests/race/Network/HostedFrontierFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/ui/UIDriver.h"

namespace hosted_arena_test {

class HostedArenaFixture : public hosted_frontier_test::HostedFrontierFixture {
 protected:
  MainMenuModule* Menu() const { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, game_); }

  // Hosts the arena; the round opens a second in and the class choice comes
  // up as the host's in-game screen.
  MenuNetSelectTeam* HostArenaAndWaitForTheChoice() {
    game_ = Boot("--wd -server -level FrontierArena -port 0");
    if (!game_) return nullptr;
    ui_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    const bool shown = ui_->RunUntil(
        [this] { return Menu() && g_MainMenuScreenIds.netSelectTeam >= 0 &&
                        Menu()->IsUIScreenVisible(g_MainMenuScreenIds.netSelectTeam); },
        900);
    EXPECT_TRUE(shown) << "the arena's team game never showed the class choice";
    if (!shown) return nullptr;
    // The arena fades in, and the fade holds every key and click until it
    // lets go.
    test_support::RunThroughFadeIn([this](int frames) { Frames(frames); });
    ui_->Tick(30);
    return dynamic_cast<MenuNetSelectTeam*>(Menu()->GetMenuScreen(g_MainMenuScreenIds.netSelectTeam, false));
  }
  template <class T>
  T* Element(const char* path) const {
    return dynamic_cast<T*>(ui_->Find(path));
  }
  // What the player reads there.
  std::string Text(const char* path) const {
    const auto* text = Element<IUIText>(path);
    if (!text) return "<none>";
    const std::wstring& shown = text->GetShownText();
    return std::string(shown.begin(), shown.end());
  }

  IGame* game_ = nullptr;
  std::unique_ptr<ui_driver::UIDriver> ui_;
};

}  // namespace hosted_arena_test
