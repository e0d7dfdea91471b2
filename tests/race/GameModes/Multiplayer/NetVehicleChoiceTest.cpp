// The local player's way into and out of the vehicle choice on the booted
// network race: the network module's change action opens the choice for a
// player waiting, racing or watching, and closes it again for one choosing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NetRaceFixture.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "tests/race/Modules/ModuleTestClasses.h"

namespace kelvo_test {
namespace {

// The menus come later; this one makes the screen it is asked for its
// current one, as the in-game menus do.
class TestChoiceMenu : public TestMenuLevel {
 public:
  static CRTTIGameScript<TestChoiceMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowRequestScreen(int request) override {
    TestMenuLevel::ShowRequestScreen(request);
    current = request;
  }
};
CRTTIGameScript<TestChoiceMenu> TestChoiceMenu::s_RTTI("TestChoiceMenu", 0x2FF21, &NoRTTIFields,
                                                       &TestMenuLevel::s_RTTI);

constexpr int kSelectScreen = 36, kPrepareScreen = 37;
constexpr int kActionChangeTeam = 46;

class NetVehicleChoiceTest : public NetRaceFixture {
 protected:
  void TearDown() override {
    g_GameMenuModules.mainMenuModule = nullptr;
    NetRaceFixture::TearDown();
  }
  // The quarry served with the menus up and a player of the server's own;
  // null when the game did not stand.
  INetPlayer* Boot() {
    server = BootQuarry();
    module = server ? dynamic_cast<BrimelModuleNet*>(server->GetLevel()) : nullptr;
    menu = dynamic_cast<TestChoiceMenu*>(engine::ObjectManager().CreateObject(&TestChoiceMenu::s_RTTI, "Menu"));
    if (!module || !menu) return nullptr;
    menu->screens = {{GameModeKelvo::kSelectVehicleLayout, kSelectScreen},
                     {GameModeKelvo::kPrepareRaceLayout, kPrepareScreen}};
    g_GameMenuModules.mainMenuModule = menu;
    if (!session::GetLocalPlayer()) {
      session::CreatePlayerSlots(server->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
      session::AddPlayer(session::GetSlotList().front());
    }
    return session::GetLocalPlayer();
  }
  // The server's own player presses the network module's change action.
  void PressChange(bool step = true) {
    module->HandleInputAction(kActionChangeTeam, 1.0f);
    if (step) Frames(1);
  }
  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  BrimelModuleNet* module = nullptr;
  TestChoiceMenu* menu = nullptr;
};

TEST_F(NetVehicleChoiceTest, TheChangeActionOpensTheChoiceAndClosesItToThePrepareScreenBeforeTheStart) {
  INetPlayer* local = Boot();
  ASSERT_NE(local, nullptr);
  // Only a player who is waiting, racing or watching may choose again.
  local->SetPlayerState(race_net::kStateChosen);
  PressChange();
  EXPECT_EQ(local->GetPlayerState(), race_net::kStateChosen);
  EXPECT_FALSE(module->IsInGameMenuShown());

  for (int state : {race_net::kStateWaiting, race_net::kStateSpectator}) {
    local->SetPlayerState(state);
    PressChange();
    EXPECT_EQ(local->GetPlayerState(), race_net::kStateSelecting) << state;
    EXPECT_TRUE(module->IsInGameMenuScreen(kSelectScreen)) << state;
    // Chosen again before the start: the player waits on the prepare screen,
    // where the lobby gives a player without a vehicle the default quad.
    PressChange(false);
    EXPECT_EQ(local->GetPlayerState(), race_net::kStateWaiting) << state;
    EXPECT_TRUE(module->IsInGameMenuScreen(kPrepareScreen)) << state;
    Frames(1);
    EXPECT_EQ(local->GetPlayerState(), race_net::kStateChosen) << state;
    module->HideInGameUi(false, true);
  }
}

TEST_F(NetVehicleChoiceTest, AChoiceClosedDuringTheRaceOpensNoPrepareScreen) {
  INetPlayer* local = Boot();
  ASSERT_NE(local, nullptr);
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  // Within one frame: the race puts a player with a vehicle back racing.
  local->SetPlayerState(race_net::kStateRacing);
  PressChange(false);
  ASSERT_EQ(local->GetPlayerState(), race_net::kStateSelecting);
  menu->calls.clear();
  PressChange(false);
  EXPECT_EQ(local->GetPlayerState(), race_net::kStateWaiting);
  EXPECT_FALSE(module->IsInGameMenuShown());
  EXPECT_EQ(std::count(menu->calls.begin(), menu->calls.end(), "screen " + std::to_string(kPrepareScreen)), 0);
}

}  // namespace
}  // namespace kelvo_test
