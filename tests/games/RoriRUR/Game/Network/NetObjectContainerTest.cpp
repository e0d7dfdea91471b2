// Records that travel as one block: the server's rules and a level
// description go into a container and come back whole into a second record,
// and a container a record refuses leaves it as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "platform/engine/core/process_binding.h"

namespace {

class NetObjectContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
};

// A record that takes whatever it is given and counts its reads: the base's
// own rules, apart from any record's checks.
class TakesAnything : public NetObjectContainer {
 public:
  bool GetNetSendFlag() const override { return true; }
  void OnNetDataComplete() override {}
  bool bound = false;
  int reads = 0;

 protected:
  bool ReadFields() override {
    bound = BoundContainer() != nullptr;
    ++reads;
    return true;
  }
  bool WriteFields() const override {
    BoundContainer()->AddInt(7);
    return false;
  }
};

TEST_F(NetObjectContainerTest, TheBaseBindsOnlyForOneReadOrWriteAndPassesTheWritersAnswerOn) {
  TakesAnything record;
  NetDataContainer empty;
  EXPECT_FALSE(record.IsChanged());
  ASSERT_TRUE(record.ReadFrom(empty));
  EXPECT_TRUE(record.bound);
  EXPECT_TRUE(record.IsChanged()) << "an accepted read of an empty container raises the flag";
  record.SetChanged(false);
  ASSERT_TRUE(record.Deserialize(empty, false)) << "the check argument changes nothing";
  EXPECT_TRUE(record.IsChanged());
  EXPECT_EQ(record.reads, 2);

  NetDataContainer out;
  EXPECT_FALSE(record.WriteTo(out)) << "WriteTo answers what the record's writer answered";
  EXPECT_EQ(out.GetInt(0), 7);
  const std::unique_ptr<NetDataContainer> made = record.CreateContainer();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetIntCount(), 1);
}

struct RecordCase {
  const char* what;
  // Fills a record, sends it, reads it into a fresh one and compares; then
  // reads a spoilt container into a fresh one and checks nothing moved.
  std::function<void()> run;
};

void ExpectRoundTripAndRefusal(NetObjectContainer& sent, NetObjectContainer& taken,
                               NetObjectContainer& refusing, NetDataContainer& spoilt) {
  const std::unique_ptr<NetDataContainer> container = sent.CreateContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(taken.IsChanged());
  ASSERT_TRUE(taken.ReadFrom(*container));
  EXPECT_TRUE(taken.IsChanged());
  EXPECT_FALSE(refusing.ReadFrom(spoilt));
  EXPECT_FALSE(refusing.IsChanged()) << "a refused container leaves the flag";
}

TEST_F(NetObjectContainerTest, EachRecordComesBackWholeAndRefusesASpoiltContainer) {
  const RecordCase cases[] = {
      {"server settings",
       [] {
         NetServerSettings sent;
         sent.SetServerName("Quarry Night");
         sent.SetMaxPlayers(7);
         sent.SetDedicated(true);
         sent.SetFriendlyFire(true);
         sent.SetTeamKillAutoKick(4);
         sent.SetAwayFromKeyboardTime(-1);
         NetServerSettingsBase taken;
         NetServerSettingsBase refusing;
         refusing.SetServerName("Mine");
         NetDataContainer spoilt;
         sent.WriteTo(spoilt);
         spoilt.AddFloat(1.0f);
         ExpectRoundTripAndRefusal(sent, taken, refusing, spoilt);
         EXPECT_EQ(taken.GetServerName(), "Quarry Night");
         EXPECT_EQ(taken.GetMaxPlayers(), 7);
         EXPECT_TRUE(taken.IsDedicatedFlag());
         EXPECT_TRUE(taken.GetFriendlyFire());
         EXPECT_EQ(taken.GetTeamKillAutoKick(), 4);
         EXPECT_EQ(taken.GetAwayFromKeyboardTime(), -1);
         EXPECT_EQ(refusing.GetServerName(), "Mine");
       }},
      {"level description",
       [] {
         LevelContent sent;
         sent.m_MapPath = "Data/Maps/Quarry/Quarry.exp";
         sent.m_RaceScriptPath = "Data/Maps/Quarry/Quarry_race_01.scr";
         sent.m_Title = "Quarry";
         sent.m_GroupName = "freerace";
         sent.m_ModeName = "Free race";
         sent.m_ShortModeInfo = "Laps";
         sent.m_RaceNumber = 1;
         sent.m_MapId = 12;
         sent.m_SubmapId = 3;
         sent.m_NetMapNumber = 1;
         sent.m_CompassRadius = 800.0f;
         LevelContent taken;
         LevelContent refusing;
         refusing.m_MapPath = "Data/Maps/Mine.exp";
         // An id below -1 spoils a form that is otherwise whole.
         LevelContent wrong(sent);
         wrong.m_SubmapId = -9;
         NetDataContainer spoilt;
         wrong.WriteTo(spoilt);
         ExpectRoundTripAndRefusal(sent, taken, refusing, spoilt);
         for (const auto& [got, want] :
              {std::pair{&taken.m_MapPath, &sent.m_MapPath}, std::pair{&taken.m_RaceScriptPath, &sent.m_RaceScriptPath},
               std::pair{&taken.m_Title, &sent.m_Title}, std::pair{&taken.m_GroupName, &sent.m_GroupName},
               std::pair{&taken.m_ModeName, &sent.m_ModeName},
               std::pair{&taken.m_ShortModeInfo, &sent.m_ShortModeInfo}}) {
           EXPECT_EQ(*got, *want);
         }
         EXPECT_EQ(taken.GetTitle(), "Quarry");
         EXPECT_EQ(taken.m_RaceNumber, 1);
         EXPECT_EQ(taken.GetMapId(), 12);
         EXPECT_EQ(taken.GetSubMapId(), 3);
         EXPECT_EQ(taken.m_NetMapNumber, 1);
         EXPECT_EQ(taken.m_CompassRadius, 800.0f);
         EXPECT_EQ(refusing.m_MapPath, "Data/Maps/Mine.exp");
         EXPECT_EQ(refusing.GetSubMapId(), -1);
         // An overlong text is refused as well.
         LevelContent longName(sent);
         longName.m_Title = std::string(2000, 'q');
         NetDataContainer overlong;
         longName.WriteTo(overlong);
         LevelContent kept;
         EXPECT_FALSE(kept.ReadFrom(overlong));
         EXPECT_TRUE(kept.m_Title.empty());
       }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
  }
}

// The screens and the network side of a level description see one flag.
TEST_F(NetObjectContainerTest, ALevelDescriptionKeepsOneChangedFlagForScreensAndPeers) {
  LevelContent level;
  IUIData& shown = level;
  NetObjectContainer& shipped = level;
  shipped.SetChanged(true);
  EXPECT_TRUE(shown.IsChanged());
  shown.SetChanged(false);
  EXPECT_FALSE(shipped.IsChanged());
}

}  // namespace
