// The network game actions on the bundled Oval: a trigger's chain tells the
// race's game mode a warning and the end of the game, a team mode takes
// and a client's chain changes nothing and goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/net/net_session.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Control/NetActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// The same network actions are run twice against the race's game mode, first with a client's role
// and then with authority. The first run comes from the trigger End, which fires once; the second
// is run directly as a chain. The mode's warning field and finished flag show what got through,
// and the After action logs that the chain reached its end.
constexpr const char* kNetScript = R"(
object("actnet_WarningMessage", "Warn") {
  enum("eTeam", "ETeam::RED")
  enum("eMsg", "ENetWarningMessage::DefendBack")
}
object("actnet_WarningMessage", "WarnUnset")
object("actnet_FinishGame", "GameOver")
object("actnet_FinishRound", "RoundOver")
object("actnet_SetRoundTime", "Overtime")
object("TrackTestAction", "After")
object("Trigger", "End") {
  ref("aActions", "Warn")
  ref("aActions", "GameOver")
  ref("aActions", "RoundOver")
  ref("aActions", "Overtime")
  ref("aActions", "After")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class NetActionsGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    // The log is shared between tests, so entries of an earlier one would spoil the counts here.
    TrackLog().clear();
  }
  static void Chain(std::initializer_list<const char*> names) {
    ActionList list;
    for (const char* name : names) list.push_back(Named<Action>(name));
    RunActionChain(list);
  }
};

TEST_F(NetActionsGameTest, TheChainWarnsAndFinishesTheRacesGameModeOnlyWhereItHasAuthority) {
  ASSERT_NE(BootOvalWith(kNetScript), nullptr);
  GameMode* mode = CurrentGameMode();
  ASSERT_NE(mode, nullptr);
  // An action whose script sets neither field carries no message and no team.
  EXPECT_EQ(Named<actnet_WarningMessage>("WarnUnset")->eMsg, ENetWarningMessage::None);
  EXPECT_EQ(Named<actnet_WarningMessage>("WarnUnset")->eTeam, ETeam::NONE);

  mode->SetRole(2);  // as on a client
  Named<Trigger>("End")->Enable();
  Seconds(0.5);
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"After by nobody"})) << "the chain goes on";
  // The field still reads -1, so no warning has reached the red team.
  EXPECT_EQ(mode->m_NetWarningMsgRed, -1);
  EXPECT_FALSE(mode->IsGameFinishedFlag());

  mode->SetRole(IGSObject::kRoleAuthority);
  // After is left out of this chain, so the log stays at the one entry of the first run. RoundOver
  // and Overtime stand before GameOver, whose effect shows that they do not stop the chain.
  Chain({"Warn", "RoundOver", "Overtime", "GameOver"});
  EXPECT_TRUE(mode->IsGameFinishedFlag());
  EXPECT_EQ(mode->m_NetWarningMsgRed, 10);
  EXPECT_EQ(TrackLog().size(), 1u) << "the race's mode has no rounds to end or lengthen";
}

}  // namespace
}  // namespace track_test
