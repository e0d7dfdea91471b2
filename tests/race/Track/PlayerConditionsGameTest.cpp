// The conditions on the player, on the bundled Oval: the level file places
// a rider pawn the module takes as its player, items of a small class
// family, and the conditions; the pawn's real inventory and ammunition
// answer them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/core/host_call_log.h"
#include "scripting/LevelScript/Control/PlayerConditions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// The two item classes form a parent and child pair, so a test can tell an entry that matches its
// exact class from one that also accepts a derived class.
class TestPistol : public InvObjectInst {
 public:
  static CRTTIGameScript<TestPistol> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
class TestLongPistol : public TestPistol {
 public:
  static CRTTIGameScript<TestLongPistol> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
// The last argument links each class to its parent: TestLongPistol to TestPistol, and TestPistol
// to InvObjectInst. The long pistol counts as a pistol through this chain, and the quoted names
// are the ones the script's object lines use.
CRTTIGameScript<TestPistol> TestPistol::s_RTTI("TestPistol", 0x2F9D4, &NoRTTIFields, &InvObjectInst::s_RTTI);
CRTTIGameScript<TestLongPistol> TestLongPistol::s_RTTI("TestLongPistol", 0x2F9D5, &NoRTTIFields, &TestPistol::s_RTTI);

// PistolA and PistolB share a class, so TwoPistols lists that class twice. The Cutscene trigger
// starts disabled, which keeps the scene from running until a test enables it, and nTimes limits
// it to one run.
constexpr const char* kPlayerScript = R"(
object("PlayerBeingKelvo", "Rider")
object("TestPistol", "PistolA")
object("TestPistol", "PistolB")
object("TestLongPistol", "LongPistol")
object("InvObjectInst", "Key")
object("cnd_Inventory", "TwoPistols") {
  ref("aItemTypes", "PistolA")
  ref("aItemTypes", "PistolB")
}
object("cnd_Inventory", "HoldsKey") {
  ref("aItems", "Key")
}
object("cnd_Inventory", "NullItem") {
  ref("aItems", "")
}
object("cnd_Inventory", "Nothing")
object("cnd_PlayerAmmo", "NoPistolAmmo")
object("cnd_IsPlayerArmed", "Armed") {
  bool("bBulletWeaponsOnly", 0)
}
object("cnd_IsPlayerCarring", "Poor") {
  int("m_MoneyAmountToCompare", 100)
  enum("m_CheckType", "LESS")
}
object("cnd_IsPlayerCarring", "Carrying")
object("cnd_IsSecretTaken", "NoSecret")
object("cnd_IsPlayerAttacking", "Attacking")
object("cnd_DuringLightning", "Lightning")
object("cnd_OnHorse", "RiderOnHorse") {
  ref("cActor", "Rider")
}
object("cnd_CanGetIn", "NoVehicle")
object("act_PlayerControl", "HideRider") {
  enum("ePlayerMovement", "EEnableDisableLeave::_DISABLE")
  enum("eRender", "EEnableDisableLeave::_DISABLE")
  enum("ePutWeaponInHand", "EWeaponToPutInHands::_BOTH_PISTOLS")
  float("fZoom", 2)
}
object("act_PlayerOnHorse", "Mount")
object("TrackTestAction", "SceneDone")
object("Trigger", "Cutscene") {
  ref("aActions", "HideRider")
  ref("aActions", "Mount")
  ref("aActions", "SceneDone")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class PlayerConditionsGameTest : public OvalZoneFixture {
 protected:
  // Returns null if the boot fails or the script's rider is not found. The explicit SetPlayer
  // matters because the module otherwise takes the local racer's quad as its player, and the
  // conditions would then be asked about the quad.
  PlayerBeingKelvo* BootWithRider() {
    if (!BootOvalWith(kPlayerScript)) return nullptr;
    auto* rider = Named<PlayerBeingKelvo>("Rider");
    if (rider) Single()->SetPlayer(rider);
    return rider;
  }
  // The name must belong to a condition in the booted script, because the lookup's result is used
  // directly.
  static bool Holds(const char* name) { return Named<Condition>(name)->Evaluate(nullptr); }
};

TEST_F(PlayerConditionsGameTest, InventoryEntriesStandForTheirClassesAndItemsForThemselves) {
  // Without a player the empty lists still hold.
  ASSERT_NE(BootOvalWith(kPlayerScript), nullptr);
  // Booting has already given the module a player, so it must be cleared to reach the case with
  // none.
  Single()->SetPlayer(nullptr);
  EXPECT_TRUE(Holds("Nothing"));
  EXPECT_FALSE(Holds("TwoPistols"));

  auto* rider = Named<PlayerBeingKelvo>("Rider");
  ASSERT_NE(rider, nullptr);
  Single()->SetPlayer(rider);
  // One TestPistol is now held against two entries of that class, so the condition is one item
  // short.
  ASSERT_TRUE(rider->AddItem(Named<InvObject>("PistolA"), -1, false));
  EXPECT_FALSE(Holds("TwoPistols")) << "two entries of one class ask for two items";
  // PistolB is never added. The long pistol brings the count to two, which shows that an entry
  // stands for its class and not for the object it names.
  ASSERT_TRUE(rider->AddItem(Named<InvObject>("LongPistol"), -1, false));
  EXPECT_TRUE(Holds("TwoPistols")) << "a derived class counts";
  EXPECT_FALSE(Holds("HoldsKey"));
  // HoldsKey lists its item under aItems, so this very object has to be in the inventory; the two
  // pistols did not satisfy it.
  ASSERT_TRUE(rider->AddItem(Named<InvObject>("Key"), -1, false));
  EXPECT_TRUE(Holds("HoldsKey"));
  EXPECT_FALSE(Holds("NullItem"));
  EXPECT_TRUE(Holds("Nothing"));
}

TEST_F(PlayerConditionsGameTest, AmmunitionMoneyAndTheFrameworksOtherQuestionsOnARealPawn) {
  PlayerBeingKelvo* rider = BootWithRider();
  ASSERT_NE(rider, nullptr);
  Seconds(0.5);
  EXPECT_TRUE(Holds("NoPistolAmmo"));
  rider->AddAmmo(static_cast<int>(EAmmoType::_PistolBullet), 3);
  // Checked first because a pawn that dropped the bullets would make the next expectation fail for
  // an unrelated reason.
  ASSERT_GT(rider->GetAmmoCount(static_cast<int>(EAmmoType::_PistolBullet)), 0) << "the pawn keeps pistol bullets";
  EXPECT_FALSE(Holds("NoPistolAmmo"));
  EXPECT_FALSE(Holds("Armed")) << "empty hands";
  EXPECT_TRUE(Holds("Poor")) << "no player being has a purse: the money check passes";
  EXPECT_FALSE(Holds("Carrying")) << "nothing carried and no money check";
  EXPECT_FALSE(Holds("NoSecret"));
  EXPECT_FALSE(Holds("Attacking")) << "the race's pawn has no hand machines";
  EXPECT_FALSE(Holds("Lightning"));
  EXPECT_FALSE(Holds("RiderOnHorse")) << "the race's rider is no horseman";
  EXPECT_FALSE(Holds("NoVehicle"));
  // The flash is looked at 0.1 s after its start and again at about 1.6 s, once on each side of
  // its end.
  Single()->StartLightning(1.0f, 0.0f, 0.0f);
  Seconds(0.1);
  EXPECT_TRUE(Holds("Lightning")) << "during the flash";
  Seconds(1.5);
  EXPECT_FALSE(Holds("Lightning")) << "after it";
}

// The race's pawn offers none of the player-control interfaces: a scene
// reaches only the game's non-interactive sequence and the rendering.
TEST_F(PlayerConditionsGameTest, AScriptedSceneHidesTheRiderInsideANonInteractiveSequence) {
  PlayerBeingKelvo* rider = BootWithRider();
  ASSERT_NE(rider, nullptr);
  ASSERT_TRUE(rider->IsRenderingEnabled());
  // Both logs are emptied after the boot, so what they hold later comes from the scene alone.
  engine::HostCallLog().Clear();
  TrackLog().clear();
  Named<Trigger>("Cutscene")->Enable();
  Seconds(0.5);
  EXPECT_FALSE(rider->IsRenderingEnabled());
  std::vector<std::string> sequence;
  // The log can hold other host calls as well. Keeping just the sequence entries in order lets the
  // comparison demand exactly one begin followed by one end.
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    if (entry.find("NonInteractiveSequence") != std::string::npos) sequence.push_back(entry);
  }
  EXPECT_EQ(sequence, (std::vector<std::string>{"IGame::NonInteractiveSequenceBegin",
                                                "IGame::NonInteractiveSequenceEnd"}));
  // HideRider asks for both pistols, yet the hand stays empty.
  EXPECT_EQ(rider->GetHandWeapon(0), nullptr);
  // SceneDone stands last in the trigger's list, after Mount, so its single entry proves that the
  // mount action did not hold up the actions behind it.
  EXPECT_EQ(TrackLog(), (std::vector<std::string>{"SceneDone by nobody"})) << "no horse to mount; the scene goes on";
}

// Most cases sit in pairs on the edge of a range, such as 14 and 15, 39 and 40, or 616 and 617.
// The flag bit is 0x400: 12 | 0x400 is 1036 and counts as 12, an attack, while 40 | 0x400 counts
// as 40 and 0x400 alone as 0, which are not. Clearing the bit in -1 still leaves a negative
// number, outside the ranges.
TEST(AttackStates, TheRangesCountWithTheFlagBitClearedAndTheAimingStatesLeftOut) {
  struct Case {
    int state;
    bool attacking;
  } cases[] = {{11, false}, {12, true},  {14, true},   {15, false}, {30, true},  {39, true},  {40, false},
               {48, false}, {49, true},  {88, true},   {89, false}, {93, true},  {95, true},  {96, false},
               {616, true}, {617, false}, {12 | 0x400, true}, {40 | 0x400, false}, {0x400, false}, {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(cnd_IsPlayerAttacking::IsAttackState(c.state), c.attacking) << c.state;
}

}  // namespace
}  // namespace track_test
