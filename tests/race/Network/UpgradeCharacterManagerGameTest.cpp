// The character upgrades of a network game on the booted server: the records
// of the playable classes, what cash affords and the pending window of a
// request, as the class choice asks them.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Campaign/UpgradeCharacterManager.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {
namespace {

// Boots the quarry with a placed team deathmatch and checks the upgrade manager that belongs to
// the level: its class records, which level the cash affords and how long a request stays pending.
// The manager is asked for per machine, so the client's part runs inside On. Tests of cash first
// replace a record's costs with 40 and 70, so their sums do not depend on the game's own prices.
class UpgradeCharacterManagerGameTest : public NetFrameworkGameFixture {
 protected:
  // The level settings must be in place before the boot. Returns the server's manager, which
  // callers check for null.
  UpgradeCharacterManager* Boot() {
    clientsLoadLevelFile = true;
    extraLevelObjects = "object(\"GameModeTeamDeathmatch\", \"ArenaGame\") {\n}\n";
    BootQuarry();
    return GetUpgradeCharacterManager();
  }
};

TEST_F(UpgradeCharacterManagerGameTest, TheNetworkLevelKeepsOneManagerWithTheFreeClasses) {
  UpgradeCharacterManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetUpgradeCharacterManager(), manager) << "one manager per level";
  ASSERT_FALSE(manager->GetInfos().empty());
  for (const UpgradeCharacterInfo& record : manager->GetInfos()) {
    const auto id = static_cast<CharacterClassId>(record.m_Id);
    EXPECT_TRUE(IsCharacterClassFree(id) || IsCharacterClassOwned(id)) << record.m_Id;
    ASSERT_EQ(record.m_Costs.size(), 2u);
    // The first value of a cost is the class id plus 64 for level 1 and plus 128 for level 2, so
    // class 3 has 67 and 131.
    EXPECT_EQ(record.m_Costs[0].GetFirst(), 64 + record.m_Id);
    EXPECT_EQ(record.m_Costs[1].GetFirst(), 128 + record.m_Id);
    EXPECT_EQ(record.m_Count, 0);
    EXPECT_EQ(record.m_Value, -1.0f);
  }
  UpgradeCharacterInfo* first = manager->FindUpgradeInfo(0);
  ASSERT_NE(first, nullptr);
  // Ids 13 to 15 share the record of class 0, and so does 77, which is 13 with the level 1 offset.
  for (int id : {13, 14, 15, 64 + 13}) EXPECT_EQ(manager->FindUpgradeInfo(id), first) << id << " counts as class 0";
}

TEST_F(UpgradeCharacterManagerGameTest, CashAffordsALevelOnlyAfterTheLevelsBelowIt) {
  UpgradeCharacterManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  UpgradeCharacterInfo* record = manager->FindUpgradeInfo(0);
  ASSERT_NE(record, nullptr);
  record->m_Costs = {UpgradeCharacterCashInfo(64, 40), UpgradeCharacterCashInfo(128, 70)};
  struct Case {
    float cash;
    int reached, target;
    bool affordable;
  };
  // From level 0, level 2 costs both steps, 40 + 70 = 110, so 100 is too little. From level 1 only
  // the 70 remains. A level already reached is refused even with 500.
  for (const Case& c : {Case{100, 0, 1, true}, Case{100, 0, 2, false}, Case{110, 0, 2, true}, Case{39, 0, 1, false},
                        Case{70, 1, 2, true}, Case{500, 1, 1, false}, Case{500, 2, 2, false}}) {
    manager->SetCash(c.cash);
    record->m_Count = c.reached;
    EXPECT_EQ(manager->CanAffordUpgrade(record, c.target), c.affordable)
        << "cash " << c.cash << ", at level " << c.reached << ", for level " << c.target;
  }
  EXPECT_FALSE(manager->CanAffordUpgrade(nullptr, 1));
}

// The class choice of a joined client asks its own manager.
TEST_F(UpgradeCharacterManagerGameTest, AClientsRequestStaysPendingForTwoAndAHalfSeconds) {
  ASSERT_NE(Boot(), nullptr);
  Client& client = Join();
  Frames(5);
  // An ASSERT that fails in here leaves only the lambda, not the test.
  On(client, [&] {
    ASSERT_NE(session::GetLocalPlayer(), nullptr);
    UpgradeCharacterManager* manager = GetUpgradeCharacterManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetLevel(), client.level) << "the client's own";
    UpgradeCharacterInfo* record = manager->FindUpgradeInfo(0);
    ASSERT_NE(record, nullptr);
    record->m_Costs = {UpgradeCharacterCashInfo(64, 40), UpgradeCharacterCashInfo(128, 70)};
    manager->SetCash(100);
    EXPECT_FALSE(manager->IsPending(0, 1, 10.0f)) << "nothing asked yet";
    // Level 2 would take 110 of the 100 in cash.
    EXPECT_FALSE(manager->Request(0, 2, 10.0f)) << "level 2 is not affordable";
    // Asked at 10.0, the request waits until about 12.5: it is still pending at 12.4 and over at
    // 12.6. The time is passed in, so no frames have to run.
    ASSERT_TRUE(manager->Request(0, 1, 10.0f));
    EXPECT_EQ(record->m_Count, 0) << "a request raises nothing by itself";
    EXPECT_EQ(manager->GetCash(), 100.0f);
    EXPECT_TRUE(manager->IsPending(0, 1, 11.0f)) << "a second request now is pending";
    EXPECT_TRUE(manager->IsPending(0, 1, 12.4f));
    EXPECT_FALSE(manager->IsPending(0, 1, 12.6f));
    EXPECT_FALSE(manager->IsPending(0, 2, 11.0f)) << "only the next level waits";
  });
}

}  // namespace
}  // namespace kelvo_test
