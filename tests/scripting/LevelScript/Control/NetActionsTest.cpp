// Team points from script text, in a team game mode only, and only where
// the mode has authority.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Control/NetActions.h"
#include "scripting/LevelScript/Control/RoundActions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

// No team, round or skirmish game mode stands in this game yet.
class TeamModeDouble : public GameMode, public IGameModeTeam, public IGameModeRounded, public IGameModeSkirmish {
 public:
  static CRTTIGameScript<TeamModeDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  struct Team : ITeamPoints {
    // Points are kept as a float but read as a whole number: 2.5 stored reads as 2.
    int GetPoints() const override { return static_cast<int>(points); }
    float points = 0.0f;
  };
  // Looks up without creating, so an unknown team gives null. The pointer leads into the map,
  // whose nodes stay put when other teams are added, so a test may compare it later.
  ITeamPoints* FindTeam(int team) const override {
    auto found = teams.find(team);
    return found == teams.end() ? nullptr : const_cast<Team*>(&found->second);
  }
  // A team without an entry gets one here, starting from 0 points.
  void AddTeamPoints(int team, float points) override { teams[team].points += points; }
  // The calls that end a round append their names to the log, so that a test can check their order
  // as well as their effect.
  void SetRoundWinner(ITeamPoints* team) override { winner = team, log += "winner "; }
  void FinishRound() override { ++finished, log += "finish "; }
  float GetRoundStartTime() const override { return roundStart; }
  float GetRoundTimeLimit() const override { return limit; }
  void SetRoundTimeLimit(float seconds) override { limit = seconds; }
  void SetDeliveredObject(IGSObject* object) override { delivered = object, log += "delivered "; }

  std::map<int, Team> teams;
  ITeamPoints* winner = nullptr;
  int finished = 0;
  float roundStart = 0.0f;
  float limit = 300.0f;
  IGSObject* delivered = nullptr;
  std::string log;
};
CRTTIGameScript<TeamModeDouble> TeamModeDouble::s_RTTI("TeamModeDouble", 0x2F9D6, &NoRTTIFields, &GameMode::s_RTTI);

class ObjectiveDouble : public GameObject, public iactnet_Objective {
 public:
  static CRTTIGameScript<ObjectiveDouble> s_RTTI;
  // Registering the interface lets an object reference in the level text reach this double as an
  // iactnet_Objective.
  static void RegisterFields() { RTTIFields<ObjectiveDouble>(s_RTTI).Interface(iactnet_Objective::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetState(int value) override { state = value; }
  // -1 marks an objective that no action has touched.
  int state = -1;
};
CRTTIGameScript<ObjectiveDouble> ObjectiveDouble::s_RTTI("NetObjectiveDouble", 0x2F9D7, &ObjectiveDouble::RegisterFields,
                                                         &GameObject::s_RTTI);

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
  // Until the mode is bound, CurrentGameMode does not return it and the actions would find no team
  // mode.
  teams->BindLevelModule();  // as a level module starts its game mode
  ASSERT_EQ(CurrentGameMode(), teams);
  Invoke("Score");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f);
  Invoke("Nonsense");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f) << "text that is no number adds 0";
  // count looks without creating, whereas teams[2] would add the very entry whose absence is
  // checked.
  EXPECT_EQ(teams->teams.count(2), 0u);
  // Both sides lose their fraction: the stored 2.5 reads as 2 and the text 2.9 becomes 2, so they
  // are equal.
  EXPECT_TRUE(Find<Condition>("BlueHasTwo")->Evaluate(nullptr)) << "2.9 compares as 2 points";
  // Role 2 makes the mode a client without authority, so the same action that scored above now
  // changes nothing.
  teams->SetRole(2);
  Invoke("Score");
  EXPECT_FLOAT_EQ(teams->teams[1].points, 2.5f) << "a client adds nothing";
}

class RoundActionsTest : public NetActionsTest {
 protected:
  void SetUp() override {
    NetActionsTest::SetUp();
    ASSERT_TRUE(LoadLevel(
        L"object(\"TeamModeDouble\", \"Teams\")\nobject(\"NetObjectiveDouble\", \"Bank\")\n"
        L"object(\"NetObjectiveDouble\", \"Vault\")\n"
        L"object(\"actnet_FinishRound\", \"End\")\n"
        L"object(\"actnet_FinishRoundTeam\", \"RedWins\") {\n  enum(\"eTeamWinner\", \"ETeam::RED\")\n}\n"
        L"object(\"actnet_FinishRoundTeam\", \"NobodyWins\")\n"
        L"object(\"actnet_FinishRoundTeamRobbery\", \"Robbed\") {\n  enum(\"eTeamWinner\", \"ETeam::BLUE\")\n"
        L"  ref(\"cDeliveredObject\", \"Vault\")\n}\n"
        L"object(\"actnet_SetRoundTime\", \"Minute\")\n"
        L"object(\"actnet_SetRoundTime\", \"MinuteMore\") {\n  bool(\"m_AddMode\", 1)\n}\n"
        L"object(\"actnet_Objective\", \"Accomplish\") {\n  ref(\"cTarget\", \"Bank\")\n"
        L"  ref(\"aTargets\", \"\")\n  ref(\"aTargets\", \"Vault\")\n  enum(\"eState\", \"EObjectiveState::Accomplished\")\n}\n"
        L"object(\"actnet_Objective\", \"Leave\") {\n  enum(\"eAction\", \"EChangeLeave::_LEAVE\")\n"
        L"  ref(\"cTarget\", \"Bank\")\n}\n"
        L"object(\"actnet_RespawnTeam\", \"Respawn\")\n"));
    mode = Find<TeamModeDouble>("Teams");
    mode->BindLevelModule();
    // Naming an entry is enough to create it. Without these two lines FindTeam would give null,
    // and a winner could not be told from no winner.
    mode->teams[1];
    mode->teams[2];
    mode->m_State = IGameModeRounded::kRoundInProgress;
  }
  TeamModeDouble* mode = nullptr;
};

TEST_F(RoundActionsTest, ARoundEndsOnceForItsWinnerAndOnlyWhileItRuns) {
  Invoke("RedWins");
  EXPECT_EQ(mode->winner, mode->FindTeam(2));
  EXPECT_EQ(mode->log, "winner finish ");
  // The double's FinishRound leaves m_State alone, so the test moves it on by hand. With the round
  // no longer in progress both kinds of finish must do nothing.
  mode->m_State = 12;  // as the finished round moves on
  Invoke("RedWins");
  Invoke("End");
  EXPECT_EQ(mode->finished, 1) << "a second finish does nothing";
  mode->m_State = IGameModeRounded::kRoundInProgress;
  Invoke("NobodyWins");
  // The winner was red until now, so null shows that the action without a team did call
  // SetRoundWinner and cleared it.
  EXPECT_EQ(mode->winner, nullptr);
  mode->log.clear();
  Invoke("Robbed");
  // The delivered object is set before the round finishes, so it is already known when FinishRound
  // runs.
  EXPECT_EQ(mode->log, "winner delivered finish ");
  EXPECT_EQ(mode->delivered, level->GetObjectByName("Vault"));
  EXPECT_EQ(mode->winner, mode->FindTeam(1));
  mode->m_LockResultsCounting = true;
  Invoke("End");
  // The count stands at 3 from RedWins, NobodyWins and Robbed; the locked End adds none.
  EXPECT_EQ(mode->finished, 3) << "locked results keep the plain finish away";
  mode->SetRole(2);
  // The lock is lifted again so that the client role alone can be what stops the two finishes.
  mode->m_LockResultsCounting = false;
  Invoke("End");
  Invoke("RedWins");
  EXPECT_EQ(mode->finished, 3) << "a client finishes nothing";
}

TEST_F(RoundActionsTest, RoundTimeEndsFromNowOrAddsToTheLimit) {
  Run(40.0);
  // The limit counts from the round's start, so a round 30 s old needs 30 + 60 = 90 to have 60 s
  // left. The 40 s run keeps that start above 0.
  mode->roundStart = static_cast<float>(mode->GetTime()) - 30.0f;
  Invoke("Minute");
  EXPECT_FLOAT_EQ(mode->limit, 90.0f) << "60 s left from now";
  mode->limit = 300.0f;
  Invoke("MinuteMore");
  EXPECT_FLOAT_EQ(mode->limit, 360.0f);
  // The start lies 5 s ahead, so there is no elapsed time to build on: the 60 s go on top of the
  // 360 left by the add mode, giving 420.
  mode->roundStart = static_cast<float>(mode->GetTime()) + 5.0f;
  Invoke("Minute");
  EXPECT_FLOAT_EQ(mode->limit, 420.0f) << "a round not begun yet gets the time added";
  // Outside a round in progress the limit stays as it is.
  mode->m_State = 12;
  Invoke("Minute");
  EXPECT_FLOAT_EQ(mode->limit, 420.0f);
}

TEST_F(RoundActionsTest, ObjectivesTakeTheStateUnlessLeftAlone) {
  Invoke("Leave");
  EXPECT_EQ(Find<ObjectiveDouble>("Bank")->state, -1);
  Invoke("Respawn");
  Invoke("Accomplish");
  // Accomplished arrives as 3. Bank comes from cTarget and Vault from the list, where the empty
  // entry ahead of it is passed over.
  EXPECT_EQ(Find<ObjectiveDouble>("Bank")->state, 3);
  EXPECT_EQ(Find<ObjectiveDouble>("Vault")->state, 3);
  EXPECT_EQ(Find<actnet_RespawnTeam>("Respawn")->eTeam, ETeam::NONE);
}

}  // namespace
}  // namespace level_script_test
