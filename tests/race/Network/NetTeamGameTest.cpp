// Teams on the booted race server and its clients.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

// The race mode of the quarry standing in for a team mode with rounds: it
// keeps who joined it and when, and says how its rounds end.
class TeamRoundsModeDouble : public GameModeKelvoSimpleRaceMultiplayer, public IGameModeTeam, public IGameModeRounded {
 public:
  static CRTTIGameScript<TeamRoundsModeDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    GameModeKelvoSimpleRaceMultiplayer::OnCreate();
    // Read from the mode's own clock, the same one RegisterTeam stamps with, so the difference
    // between the two is how long a team took to join.
    createdAt = GetTime();
  }
  ITeamPoints* FindTeam(int) const override { return nullptr; }
  void AddTeamPoints(int, float) override {}
  // Appends without looking for a duplicate, so a team that registers twice leaves two entries and
  // the test can see it.
  void RegisterTeam(IGSObject* team) override { joins.push_back({team, GetTime()}); }
  void SetRoundWinner(ITeamPoints*) override {}
  void FinishRound() override {}
  float GetRoundStartTime() const override { return roundStart; }
  float GetRoundTimeLimit() const override { return roundLimit; }
  void SetRoundTimeLimit(float seconds) override { roundLimit = seconds; }
  bool RoundRanOutOfTime() const override { return ranOutOfTime; }
  // When true, a team that wins a round must leave its own m_nRoundsWon alone.
  bool CountsRoundsWon() const override { return countsRounds; }

  double createdAt = -1.0;
  std::vector<std::pair<IGSObject*, double>> joins;
  float roundStart = 0.0f;
  float roundLimit = 90.0f;
  bool ranOutOfTime = false;
  bool countsRounds = false;
};
CRTTIGameScript<TeamRoundsModeDouble> TeamRoundsModeDouble::s_RTTI("TestTeamRoundsMode", 0x2FB63, &NoRTTIFields,
                                                                   &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

// A network player of a team game: it names its team by the team's object
// id, as the team modes' players will.
class TeamPlayerDouble : public NetPlayer {
 public:
  static CRTTIGameScript<TeamPlayerDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The value is compared with a team's GetID(), not with its team number (1 or 2); -1 means no
  // team.
  int GetTeamId() const override { return teamObjectId; }
  int GetAcquisition() const override { return acquisition; }
  int teamObjectId = -1;
  int acquisition = 0;
};
CRTTIGameScript<TeamPlayerDouble> TeamPlayerDouble::s_RTTI("TestTeamPlayer", 0x2FCE2, &NoRTTIFields, &NetPlayer::s_RTTI);

namespace {

using NetTeamGameTest = NetFrameworkGameFixture;

TEST_F(NetTeamGameTest, ALevelTeamJoinsTheModeOnceAndNamesItselfOnClients) {
  // This must come before BootQuarry(): the mode is made during the boot, and this entry makes the
  // name of the simple race mode yield the double. Without it the cast below gives null.
  names.names["GameModeKelvoSimpleRaceMultiplayer"] = &TeamRoundsModeDouble::s_RTTI;
  extraLevelObjects = "object(\"NetTeam\", \"BlueTeam\") {\n}\n";
  BootQuarry();
  auto* mode = dynamic_cast<TeamRoundsModeDouble*>(CurrentRaceMode());
  ASSERT_NE(mode, nullptr);
  // Two seconds is far longer than the 0.1 second allowed for joining, so a team that kept
  // registering would have added further entries by now.
  Seconds(2.0);
  std::vector<NetTeam*> teams = ObjectsOn<NetTeam>(ServerLevel());
  ASSERT_EQ(teams.size(), 1u);
  // The lower id shows that no mode existed yet when the team was made, so the team has to join at
  // some later moment.
  ASSERT_LT(teams[0]->GetID(), mode->GetID()) << "the level's team is made before its mode";
  ASSERT_EQ(mode->joins.size(), 1u) << "never twice";
  EXPECT_EQ(mode->joins[0].first, teams[0]);
  // The small addition absorbs rounding in the subtraction of two times.
  EXPECT_LE(mode->joins[0].second - mode->createdAt, 0.1 + 1e-6);

  // The client is in the game before the red team is made, so the team reaches it as a new object
  // during play.
  Client& client = Join();
  auto* red = dynamic_cast<NetTeam*>(ServerLevel()->CreateObjectNet(&NetTeam::s_RTTI, 0, "Team"));
  ASSERT_NE(red, nullptr);
  Frames(3);
  red->SetName("RedTeam");
  red->SetTeamId(2);  // the number alone: no name message yet
  Frames(3);
  NetTeam* copy = nullptr;
  On(client, [&] {
    // The copy is matched by net id, which server and client share for one object; its name cannot
    // serve, since the two sides differ in it until SendName().
    for (NetTeam* team : ObjectsOn<NetTeam>(client.level)) {
      if (team->GetNetID() == red->GetNetID()) copy = team;
    }
  });
  ASSERT_NE(copy, nullptr) << "clients get the team by replication";
  EXPECT_EQ(copy->GetTeamId(), 2);
  EXPECT_EQ(copy->GetDisplayName(), "&NetMsg_TeamRed&");
  EXPECT_EQ(std::string(copy->GetName()), "Team") << "the name message has not come";
  red->SendName();
  Frames(3);
  EXPECT_EQ(std::string(copy->GetName()), "RedTeam");
}

TEST_F(NetTeamGameTest, AWonRoundRecordsItsTimeAndCountsUnlessTheModeCountsItself) {
  names.names["GameModeKelvoSimpleRaceMultiplayer"] = &TeamRoundsModeDouble::s_RTTI;
  extraLevelObjects = "object(\"NetTeam\", \"BlueTeam\") {\n}\n";
  BootQuarry();
  auto* mode = dynamic_cast<TeamRoundsModeDouble*>(CurrentRaceMode());
  ASSERT_NE(mode, nullptr);
  std::vector<NetTeam*> teams = ObjectsOn<NetTeam>(ServerLevel());
  ASSERT_EQ(teams.size(), 1u);
  NetTeam* team = teams[0];
  Seconds(5.0);
  // Taken once, and no frame runs in the loop below, so the team's clock stands still and every
  // case can be measured against this value.
  const float now = static_cast<float>(team->GetTime());
  const struct {
    bool ranOut;
    bool countsItself;
    float lasted;
    // A round that ran out of time lasts the mode's limit of 90; any other lasts from roundStart
    // to now, so with now at 7.0 and a start of 2.0 it is 5.0. The count goes up by one only where
    // the mode does not count for itself.
    int rounds;
  } cases[] = {{true, false, 90.0f, 1}, {false, false, now - 2.0f, 1}, {false, true, now - 2.0f, 0},
               {true, true, 90.0f, 0}};
  for (const auto& c : cases) {
    // Zeroed for each case, so the expected count is what a single OnRoundWon() adds.
    team->m_nRoundsWon = 0;
    mode->roundStart = 2.0f;
    mode->ranOutOfTime = c.ranOut;
    mode->countsRounds = c.countsItself;
    team->OnRoundWon();
    EXPECT_FLOAT_EQ(team->m_LastRoundWonTime, c.lasted) << c.ranOut << c.countsItself;
    EXPECT_EQ(team->m_nRoundsWon, c.rounds) << c.ranOut << c.countsItself;
  }
  team->m_nRoundsWon = 4;
  team->m_Reward = 250.0f;
  team->m_Points = team->m_nPlayerKills = team->m_nPlayerFires = 9;
  // The round reset runs first, while every field is still nonzero, to show what it spares: the 9
  // kills and 4 rounds remain, and are then there for ResetSession() to clear.
  team->ResetRoundStatistics();
  EXPECT_EQ(team->m_Points, 0);
  EXPECT_EQ(team->m_nPlayerFires, 0);
  EXPECT_EQ(team->m_nPlayerKills, 9) << "kills count for the whole session";
  EXPECT_EQ(team->m_nRoundsWon, 4);
  team->ResetSession();
  EXPECT_EQ(team->m_nRoundsWon, 0);
  EXPECT_FLOAT_EQ(team->m_Reward, 0.0f);
  EXPECT_EQ(team->m_nPlayerKills, 0);
}

TEST_F(NetTeamGameTest, ATeamsMembersAreThePlayersNamingItAndOnlyHeldSlotsAreActive) {
  extraLevelObjects = "object(\"NetTeam\", \"BlueTeam\") {\n}\nobject(\"NetTeam\", \"RedTeam\") {\n}\n";
  ASSERT_NE(BootQuarry(), nullptr);
  auto* blue = dynamic_cast<NetTeam*>(ServerLevel()->GetObjectByName("BlueTeam"));
  auto* red = dynamic_cast<NetTeam*>(ServerLevel()->GetObjectByName("RedTeam"));
  ASSERT_NE(blue, nullptr);
  ASSERT_NE(red, nullptr);
  // The baseline of zero means the counts further down come from the doubles alone.
  EXPECT_EQ(blue->GetMemberCount(), 0) << "a race's players are in no team";
  const struct {
    NetTeam* team;
    int acquisition;
  } players[] = {{blue, 3}, {blue, 0}, {red, 5}, {nullptr, 4}};
  // Blue gets two players, one of them with acquisition 0, which marks a free slot: two members,
  // one active. Red gets one, active. The last player holds a slot but names no team, so neither
  // team may count it.
  std::vector<INetPlayer*> blueOnes;
  for (const auto& p : players) {
    auto* player = dynamic_cast<TeamPlayerDouble*>(ServerLevel()->CreateObject(&TeamPlayerDouble::s_RTTI, true, ""));
    ASSERT_NE(player, nullptr);
    player->teamObjectId = p.team ? p.team->GetID() : -1;
    player->acquisition = p.acquisition;
    if (p.team == blue) blueOnes.push_back(player);
  }
  std::vector<INetPlayer*> members;
  blue->GetMembers(members);
  // Comparing vectors also compares order, so the members must come in the order the players were
  // created.
  EXPECT_EQ(members, blueOnes);
  EXPECT_EQ(blue->GetMemberCount(), 2);
  EXPECT_EQ(blue->GetActiveMemberCount(), 1) << "a free slot names its team but holds nobody";
  EXPECT_EQ(red->GetMemberCount(), 1);
  EXPECT_EQ(red->GetActiveMemberCount(), 1);
}

TEST_F(NetTeamGameTest, ATeamWithoutANumberShowsNoName) {
  ASSERT_NE(BootQuarry(), nullptr);
  auto* team = dynamic_cast<NetTeam*>(ServerLevel()->CreateObjectNet(&NetTeam::s_RTTI, 0, "Nobody"));
  ASSERT_NE(team, nullptr);
  // Number 0 stands for no team colour: the display name is empty, and the debug name falls back
  // to the object's name followed by a space.
  team->Init(0);
  EXPECT_FALSE(team->HasDisplayName());
  EXPECT_EQ(team->GetDisplayName(), "");
  EXPECT_EQ(std::string(team->GetDebugName().c_str()), "Nobody ");
  // Calling Init() again on the same object replaces the number. The debug name is now the display
  // name alone, without the object's name or the trailing space.
  team->Init(1);
  EXPECT_EQ(team->GetDisplayName(), "&NetMsg_TeamBlue&");
  EXPECT_TRUE(team->IsBlue());
  EXPECT_EQ(std::string(team->GetDebugName().c_str()), "&NetMsg_TeamBlue&");
}

}  // namespace
}  // namespace kelvo_test
