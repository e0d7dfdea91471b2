// The level's respawn manager on a booted network server: records come due
// each at its own time, a lost item is made again from its class, and the
// manager goes idle once nothing is pending.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "games/RoriRUR/Game/Network/Framework/RespawnManager.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {
namespace {

class RespawnManagerGameTest : public NetFrameworkGameFixture {
 protected:
  void BootWithManager() {
    extraLevelObjects =
        "object(\"RespawnManager\", \"Respawns\")\n"
        "object(\"Ammo\", \"Box\") {\n  position([40, 0, 60])\n}\n";
    ASSERT_NE(BootQuarry(), nullptr);
    level = ServerLevel();
    ASSERT_NE(level, nullptr);
    manager = dynamic_cast<RespawnManager*>(level->GetObjectByName("Respawns"));
    box = dynamic_cast<Ammo*>(level->GetObjectByName("Box"));
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(box, nullptr);
  }
  int AmmoCount() { return static_cast<int>(ObjectsOn<Ammo>(level).size()); }

  ILevel* level = nullptr;
  RespawnManager* manager = nullptr;
  Ammo* box = nullptr;
};

TEST_F(RespawnManagerGameTest, TwoRespawnsOfOneFrameComeBackAsTheirDueTimesPass) {
  BootWithManager();
  ASSERT_FALSE(HasFailure());
  const int before = AmmoCount();
  auto* slow = new RespawnObjectCopyInfo(box, 2, 1.0f);
  auto* fast = new RespawnObjectCopyInfo(box, 0, 0.2f);
  manager->AddRespawn(slow, 0.0f);
  manager->AddRespawn(fast, 0.1f);
  EXPECT_EQ(slow->m_Count, 1) << "a respawn used up";
  EXPECT_EQ(fast->m_Count, 0) << "none left stays none";
  EXPECT_EQ(manager->GetPendingCount(), 2u);
  Frames(30);  // half a second: the fast one is due, the slow one not
  EXPECT_EQ(manager->GetPendingCount(), 1u);
  EXPECT_EQ(AmmoCount(), before + 1) << "the box's class made again";
  Frames(45);
  EXPECT_EQ(manager->GetPendingCount(), 0u);
  EXPECT_EQ(AmmoCount(), before + 2);
  // The box made for the slow record stands where the record says.
  bool atBox = false;
  for (Ammo* made : ObjectsOn<Ammo>(level)) {
    if (made != box && made->GetRespawnRecord() == slow) {
      atBox = (made->GetWorldPosition() - box->GetWorldPosition()).Length() < 1.0f;
    }
  }
  EXPECT_TRUE(atBox) << "the record with respawns left passed to the box made for it";
}

TEST_F(RespawnManagerGameTest, ARecordWithNothingToRestoreIsDroppedAndClearingEmptiesTheList) {
  BootWithManager();
  ASSERT_FALSE(HasFailure());
  const int before = AmmoCount();
  manager->AddRespawn(nullptr, 0.0f);
  EXPECT_EQ(manager->GetPendingCount(), 0u);
  manager->AddRespawn(new RespawnObjectCopyInfo(nullptr, 1, 0.1f), 0.0f);
  Frames(30);
  EXPECT_EQ(manager->GetPendingCount(), 0u);
  EXPECT_EQ(AmmoCount(), before) << "no class, no object: nothing comes back";
  manager->AddRespawn(new RespawnObjectCopyInfo(box, -1, 5.0f), 0.0f);
  manager->AddRespawn(new RespawnObjectCopyInfo(box, -1, 6.0f), 0.0f);
  manager->ClearRespawns();
  EXPECT_EQ(manager->GetPendingCount(), 0u);
  Frames(60 * 7);
  EXPECT_EQ(AmmoCount(), before) << "what was cleared never comes back";
}

}  // namespace
}  // namespace kelvo_test
