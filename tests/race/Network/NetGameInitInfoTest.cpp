#include "race/Network/NetGameInitInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Network/NetServerRunningInfo.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

class NetGameInitInfoTest : public KelvoGameFixture {
 protected:
  // A rotation of the maps A, B and C (level indices 10, 11, 12).
  void FillRotation(NetGameInitInfo& info) {
    info.GetNetLevels()->Clear();
    int index = 10;
    for (const char* name : {"Data/Maps/A/A.exp", "Data/Maps/B/B.exp", "Data/Maps/C/C.exp"}) {
      auto level = std::make_unique<NetLevelContent>(name, 0, 0, NetGameInitInfo::BuildRaceScriptPath(name, 0));
      level->m_Index = index++;
      info.GetNetLevels()->Append(std::move(level));
    }
    info.GetNetLevels()->SetCurrentIndex(0);
  }
};

TEST_F(NetGameInitInfoTest, ALoopingRotationComesBackToItsFirstLevel) {
  NetGameInitInfo info;
  FillRotation(info);
  info.SetLoop(true);
  EXPECT_EQ(info.AdvanceRotation(), 11);
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/B/B.exp");
  EXPECT_EQ(info.AdvanceRotation(), 12);
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/C/C.exp");
  ASSERT_NE(info.PeekNextLevel(), nullptr);
  EXPECT_EQ(info.PeekNextLevel()->m_MapPath, "Data/Maps/A/A.exp");
  EXPECT_EQ(info.AdvanceRotation(), 10);
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/A/A.exp");
  EXPECT_EQ(info.GetLevelNumberCache(), 10);
}

TEST_F(NetGameInitInfoTest, WithoutTheLoopTheRotationEnds) {
  NetGameInitInfo info;
  FillRotation(info);
  info.GetNetLevels()->SetCurrentIndex(2);
  EXPECT_EQ(info.PeekNextLevel(), nullptr);
  EXPECT_EQ(info.AdvanceRotation(), 0);
  EXPECT_EQ(info.GetCurrentNetLevel(), nullptr);
  EXPECT_EQ(info.GetLevelPath(), "");
  EXPECT_EQ(info.GetGameTypeIndex(), 8);
  EXPECT_EQ(info.GetMapId(), -1);
  EXPECT_EQ(info.GetLevelRaceNumber(), -1);
  EXPECT_FALSE(info.IsLevelAvailable());
  EXPECT_EQ(info.LoadLevel(nullptr), nullptr);
  EXPECT_EQ(info.GetRaceNumber(), -1) << "no race until one is given";

  FillRotation(info);
  info.ReleaseLevels();
  EXPECT_EQ(info.GetNetLevels()->GetCount(), 0);
  EXPECT_EQ(info.GetLevelPath(), "");
  EXPECT_EQ(info.PeekNextLevel(), nullptr);
  EXPECT_EQ(info.AdvanceRotation(), 0);
  EXPECT_EQ(info.GetEpisodeName(), "");
  info.SetSingleLevelOfType("Data/Maps/A/A.exp", 0, 1);
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/A/A.exp");
}

TEST_F(NetGameInitInfoTest, EpisodesAndNamedLevels) {
  NetGameInitInfo info;
  FillRotation(info);
  auto fourth = std::make_unique<NetLevelContent>("Data/Maps/D/D.exp", 0, 0, "");
  fourth->m_SaveName = "d_save";
  info.GetNetLevels()->Append(std::move(fourth));
  info.GetNetLevels()->GetAt(0)->m_EpisodeName = "First";
  info.GetNetLevels()->GetAt(2)->m_EpisodeName = "Third";
  info.GetNetLevels()->SetCurrentIndex(3);
  EXPECT_EQ(info.GetEpisodeName(), "Third");
  EXPECT_EQ(info.GetSaveName(), "Third");
  EXPECT_TRUE(info.SelectEpisodeStartLevel());
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/C/C.exp");
  EXPECT_FALSE(info.SelectEpisodeStartLevel()) << "already at the episode's start";
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/C/C.exp");

  info.GetNetLevels()->GetAt(0)->m_EpisodeName.clear();
  info.GetNetLevels()->GetAt(2)->m_EpisodeName.clear();
  info.GetNetLevels()->SetCurrentIndex(3);
  EXPECT_FALSE(info.SelectEpisodeStartLevel());
  EXPECT_EQ(info.GetSaveName(), "d_save");

  info.SelectLevelByName("Data/Maps/B/B.exp");
  EXPECT_EQ(info.GetLevelPath(), "Data/Maps/B/B.exp");
  info.SelectLevelByName("Data/Maps/Z/Z.exp");
  EXPECT_EQ(info.GetCurrentNetLevel(), nullptr);
  EXPECT_EQ(info.GetSaveName(), "");
}

TEST_F(NetGameInitInfoTest, RaceScriptPaths) {
  const struct {
    const char* level;
    int race;
    const char* path;
  } cases[] = {{"arena_01.scr", 3, "arena_01_race_03.scr"},
               {"arena.scr", 12, "arena_race_12.scr"},
               {"arena.scr", 0, "arena_race_00.scr"},
               {"Data/Maps/Quarry/Quarry.exp", 1, "Data/Maps/Quarry/Quarry_race_01.scr"}};
  for (const auto& c : cases) EXPECT_EQ(NetGameInitInfo::BuildRaceScriptPath(c.level, c.race), c.path);
}

TEST_F(NetGameInitInfoTest, OneNamedLevelIsNeverWrittenToTheMapList) {
  NetGameInitInfo* info = NetGameInitInfo::FromSingleLevel("Data/Maps/A/A.exp", 4, 2);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->GetNetLevels()->IsMapListWritingEnabled());
  EXPECT_EQ(info->GetGameTypeIndex(), 4);
  EXPECT_EQ(info->GetLevelRaceNumber(), 2);
  ASSERT_NE(info->GetCurrentNetLevel(), nullptr);
  EXPECT_EQ(info->GetCurrentNetLevel()->m_RaceScriptPath, "Data/Maps/A/A_race_02.scr");
  NetGameInitInfo::SetSingleLevel(*info, "Data/Maps/B/B.exp", "no such mode", 0);
  EXPECT_EQ(info->GetGameTypeIndex(), 8);
  EXPECT_EQ(info->GetNetLevels()->GetCount(), 1);
  // The game deletes its current information through the object manager.
  EXPECT_EQ(g_pObjectManager->FindObjectByID(info->GetID()), info);
  g_pObjectManager->DeleteObject(info);
}

TEST_F(NetGameInitInfoTest, TheRunningServerTakesItsRulesFromTheServerSettings) {
  MultiplayerServerSettings settings;
  settings.SetSlotCount(6);
  settings.SetPrivateSlots(2);
  settings.SetGameType(3);
  settings.SetTimeLimit(3, false, 300);
  settings.SetTimeLimit(3, true, 120);
  settings.SetAfk(false);
  settings.SetPlayersToStart(3);
  NetServerRunningInfo info;
  info.Setup(false, true, L"pw");
  info.UpdateFromServerSettings(settings);
  EXPECT_EQ(info.GetPlayerLimit(), 8) << "a LAN server counts the private slots in";
  EXPECT_EQ(info.GetTimeLimit(), 300);
  EXPECT_EQ(info.GetAFKTime(), -1.0f);
  EXPECT_EQ(info.GetPlayersToStart(), 3);
  EXPECT_TRUE(info.IsPasswordProtected());
  EXPECT_TRUE(info.IsDedicated());

  settings.SetRanked(1);
  info.Setup(true, false, L"");
  info.UpdateFromServerSettings(settings);
  EXPECT_EQ(info.GetPlayerLimit(), 4) << "ranked internet games have no private slots";
  EXPECT_EQ(info.GetTimeLimit(), 120);
  EXPECT_FALSE(info.IsPasswordProtected());

  info.SetSingleLevel("Data/Maps/A/A.exp", 0);
  EXPECT_TRUE(info.HasNetLevel());
  EXPECT_EQ(info.GetCurrentLevelName(), "Data/Maps/A/A.exp");
  EXPECT_EQ(info.GetSecondLevelValue(), -1) << "not refreshed yet";
  info.RefreshFromDescription();
  EXPECT_EQ(info.GetSecondLevelValue(), 0);
  EXPECT_EQ(info.GetNetGameMode(), 0);
}

}  // namespace
}  // namespace kelvo_test
