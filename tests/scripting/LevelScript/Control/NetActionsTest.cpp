// Team points from script text, in a team game mode only, and only where
// the mode has authority.
#include <gtest/gtest.h>

#include <map>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Control/NetActions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

// No team game mode stands in this game yet.
class TeamModeDouble : public GameMode, public IGameModeTeam {
 public:
  static CRTTIGameScript<TeamModeDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  struct Team : ITeamPoints {
    int GetPoints() const override { return static_cast<int>(points); }
    float points = 0.0f;
  };
  ITeamPoints* FindTeam(int team) const override {
    auto found = teams.find(team);
    return found == teams.end() ? nullptr : const_cast<Team*>(&found->second);
  }
  void AddTeamPoints(int team, float points) override { teams[team].points += points; }
  std::map<int, Team> teams;
};
CRTTIGameScript<TeamModeDouble> TeamModeDouble::s_RTTI("TeamModeDouble", 0x2F9D6, &NoRTTIFields, &GameMode::s_RTTI);

class NetActionsTest : public LevelScriptTest {
 protected:
  void Invoke(const char* name) { RunActionChain(Actions({Find<Action>(name)})); }
};

TEST_F(NetActionsTest, TeamPointsComeFromScriptTextInATeamModeOnly) {
  ASSERT_TRUE(LoadLevel(L"object(\"TeamModeDouble\", \"Teams\")\nobject(\"actnet_AddTeamPoints\", \"Score\") {\n  enum(\"eTeam\", \"ETeam::BLUE\")\n"
                        L"  text(\"sValue\", \"2.5\")\n}\n"
                        L"object(\"actnet_AddTeamPoints\", \"Nonsense\") {\n  enum(\"eTeam\", \"ETeam::BLUE\")\n"
                        L"  text(\"sValue\", \"blue\")\n}\n"
                        L"object(\"cndnet_TeamPoints\", \"BlueHasTwo\") {\n  text(\"sValue\", \"2.9\")\n"
                        L"  enum(\"cRelation\", \"ERelation::_EQUAL\")\n  enum(\"eTeam\", \"ETeam::BLUE\")\n}\n"));
  auto* teams = Find<TeamModeDouble>("Teams");
  teams->BindLevelModule();  // as a level module starts its game mode
  ASSERT_EQ(CurrentGameMode(), teams);
  Invoke("Score");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f);
  Invoke("Nonsense");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f) << "text that is no number adds 0";
  EXPECT_EQ(teams->teams.count(2), 0u);
  EXPECT_TRUE(Find<Condition>("BlueHasTwo")->Evaluate(nullptr)) << "2.9 compares as 2 points";
  teams->SetRole(2);
  Invoke("Score");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f) << "a client adds nothing";
}

}  // namespace
}  // namespace level_script_test
