// The pick-ups a level places: the networked item cycle, the health items,
// the ammunition kinds, the bombs and the gold bar.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Inventory/Items/AmmoItems.h"
#include "games/RoriRUR/Game/Inventory/Items/Collectibles.h"
#include "games/RoriRUR/Game/Inventory/Items/Explosives.h"
#include "games/RoriRUR/Game/Inventory/Items/HealthItems.h"
#include "games/RoriRUR/Game/Inventory/Items/NetInvObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// A pawn as the health items see it.
class PickupTestPawn : public Actor {
 public:
  static CRTTIGameScript<PickupTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPawn() const override { return true; }
  // Damage adds up across hits while type and attacker keep only the latest, so a pawn hurt twice
  // by one bomb shows double the expected total.
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override {
    (void)point, (void)direction, (void)element;
    taken += amount;
    lastType = damageType;
    lastAttacker = attacker;
  }
  float taken = 0.0f;
  int lastType = -1;
  IGSObject* lastAttacker = nullptr;
};
CRTTIGameScript<PickupTestPawn> PickupTestPawn::s_RTTI("PickupTestPawn", 0x2F6E7, &NoRTTIFields, &Actor::s_RTTI);

class PickupItemsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
  }
  // OnCreate runs here by hand, apart from Make. A test that has to set fields which OnCreate
  // reads, such as the bridge bomb's sPlantOnPlace, calls Make and OnCreate itself instead.
  template <typename T>
  T* MakeItem(const char* name) {
    auto* item = Make<T>(name);
    item->OnCreate();
    return item;
  }
  // Returns what follows the last space of the description, so it only fits an item whose
  // description ends with its state word. A line without a space comes back whole, because npos +
  // 1 wraps to 0.
  static std::string StateOf(NetInvObject* item) {
    std::string line;
    item->DescribeState(line);
    return line.substr(line.rfind(' ') + 1);
  }
  static void Seconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }
};

// The first item goes through nearly the whole walk, so each part starts from the state the one
// before left: Deactivated, then Active, then Spawned.
TEST_F(PickupItemsTest, ANetworkedItemWalksItsStatesByItsDelaysAndStopsWhereADelayForbids) {
  // No game mode answers a respawn delay: Deactivated for good.
  auto* item = MakeItem<NetInvObject>("Item");
  EXPECT_EQ(item->GetState(), NetInvObject::kActive);
  EXPECT_TRUE(item->IsActiveOnModule());
  item->SetState(NetInvObject::kTaken);
  EXPECT_FALSE(item->IsActiveOnModule());
  // The two waits bracket the default deactivation delay: the item is still Taken after 0.9 s and
  // Deactivated by 1.1 s.
  Seconds(0.9);
  EXPECT_EQ(item->GetState(), NetInvObject::kTaken);
  Seconds(0.2);
  EXPECT_EQ(item->GetState(), NetInvObject::kDeactivated);
  Seconds(120.0);
  EXPECT_EQ(item->GetState(), NetInvObject::kDeactivated);

  // A deactivation delay of 0 keeps the taken item taken.
  auto* kept = MakeItem<NetInvObject>("Kept");
  kept->deactivationDelay = 0.0f;
  kept->SetState(NetInvObject::kTaken);
  Seconds(30.0);
  EXPECT_EQ(StateOf(kept), "taken");

  // Spawned with the default activation delay goes Active at once.
  item->SetState(NetInvObject::kSpawned);
  EXPECT_TRUE(item->IsActiveOnModule());
  Seconds(0.05);
  EXPECT_EQ(item->GetState(), NetInvObject::kActive);
  Seconds(1.0);
  EXPECT_TRUE(item->IsActiveOnModule()) << "the blinking ended with the spawn";

  // A negative activation delay keeps it Spawned, blinking every period.
  item->activationDelay = -1.0f;
  item->SetState(NetInvObject::kSpawned);
  int changes = 0;
  bool last = item->IsActiveOnModule();
  // The flag is sampled once after each frame, so only a blink that lasts to the end of a frame is
  // counted. If a frame is a sixtieth of a second, the loop covers one second and about ten
  // changes; the bound of 4 leaves room for coarser timing.
  for (int i = 0; i < 60; ++i) {
    engine::FrameLoop().RunFrame(nullptr);
    if (item->IsActiveOnModule() != last) ++changes, last = !last;
  }
  EXPECT_EQ(item->GetState(), NetInvObject::kSpawned);
  EXPECT_GE(changes, 4) << "blinks about ten times a second";
}

TEST_F(PickupItemsTest, AnItemIsUsableOnlyActiveFreeAndTriggerOnAndAutoUseCanBeStopped) {
  auto* item = MakeItem<NetInvObject>("Item");
  auto* pawn = Make<PickupTestPawn>("Pawn");
  // A null user is accepted, so the answers here depend on the item alone: its trigger flag and
  // its state.
  EXPECT_TRUE(item->IsUsableBy(nullptr));
  item->bActiveTrigger = false;
  EXPECT_FALSE(item->IsUsableBy(nullptr));
  item->bActiveTrigger = true;
  item->SetState(NetInvObject::kTaken);
  EXPECT_FALSE(item->IsUsableBy(nullptr));
  // The item has to be Active again first, otherwise the Taken state alone could explain the
  // refused auto use.
  item->SetState(NetInvObject::kActive);
  item->bDisableAutoUse = true;
  EXPECT_FALSE(item->TryAutoUse(pawn, -1));
  // Cleared before the use below, so that its refusal cannot be put down to this flag.
  item->bDisableAutoUse = false;
  EXPECT_EQ(item->GetUseType(nullptr), NetInvObject::kUseNetItem);
  // Without a game mode the use decides nothing and the item stays.
  EXPECT_FALSE(item->HandleUse(nullptr, NetInvObject::kUseNetItem, true));
  EXPECT_EQ(item->GetState(), NetInvObject::kActive);
}

TEST_F(PickupItemsTest, AClientFollowsOnlyADifferingReplicatedStateAndBlinksUntilActive) {
  auto* item = MakeItem<NetInvObject>("Item");
  // Declared before the links and the server session, so it is destroyed after them.
  CInProcessNetwork network;
  auto serverLink = network.Listen("authority");
  auto clientLink = network.Connect("authority");
  CNetSession server;
  // A local session takes the server end, while the engine's own session becomes the client. That
  // makes the process-wide IsServer answer false for the rest of the test.
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  ASSERT_TRUE(engine::Network().StartClient(clientLink.get()));
  ASSERT_FALSE(engine::Network().IsServer());
  item->repl_nState = NetInvObject::kSpawned;
  // A zero delay leaves nothing to wait out, so an item still Spawned a second later cannot merely
  // be waiting for its delay.
  item->activationDelay = 0.0f;
  // Called by hand in place of the network, after the replicated field has been written directly.
  // The item's own state changes only here, not when repl_nState is assigned.
  item->OnReplicateResolve();
  EXPECT_EQ(item->GetState(), NetInvObject::kSpawned);
  Seconds(1.0);
  EXPECT_EQ(item->GetState(), NetInvObject::kSpawned) << "a client schedules no transition";
  item->repl_nState = NetInvObject::kActive;
  item->OnReplicateResolve();
  EXPECT_EQ(item->GetState(), NetInvObject::kActive);
  EXPECT_TRUE(item->IsActiveOnModule());
  Seconds(1.0);
  EXPECT_TRUE(item->IsActiveOnModule());
  // The engine's session outlives this test but the client link does not. It is reset while the
  // link still exists, and so that later tests do not run as a client.
  engine::Network().Reset();
}

TEST_F(PickupItemsTest, AFirstAidKitHealsByItsShareUpToTheMaximumAndStaysForAPawnAtFullHealth) {
  auto* pawn = Make<PickupTestPawn>("Pawn");
  pawn->fMaxHealth = 100.0f;
  const struct {
    float health;
    bool checkOnly;
    bool answer;
    float after;
    bool consumed;
  } cases[] = {
      {100.0f, true, false, 100.0f, false},  // full health: a check refuses
      {100.0f, false, true, 100.0f, false},  // performing answers yes, the pack stays
      {80.0f, true, true, 80.0f, false},     // a check changes nothing
      {80.0f, false, true, 100.0f, true},    // 50 % of 100 on 80 stops at 100
      {20.0f, false, true, 70.0f, true},
  };
  // Numbers the kits Kit0 to Kit4, which gives every case an object name of its own.
  int made = 0;
  // Each case needs a new kit because a consumed one is no longer active. The pawn is shared, so
  // its health is set again each time.
  for (const auto& c : cases) {
    auto* kit = MakeItem<FirstAid>(("Kit" + std::to_string(made++)).c_str());
    pawn->fHealth = c.health;
    EXPECT_EQ(kit->TakeBy(pawn, -1, c.checkOnly), c.answer) << c.health << " " << c.checkOnly;
    // The share is taken of the maximum, not of the current health: the last case goes from 20 to
    // 20 + 50 = 70, where half of the current health would give only 30.
    EXPECT_FLOAT_EQ(pawn->fHealth, c.after);
    EXPECT_EQ(kit->IsActiveOnModule(), !c.consumed);
  }
}

TEST_F(PickupItemsTest, AHealthDrugHealsSeventyTicksAndCancelsOnTheNext) {
  auto* pawn = Make<PickupTestPawn>("Pawn");
  // The maximum lies far above the 1400 units the drug gives, so the cap never cuts a tick short.
  pawn->fMaxHealth = 100000.0f;
  pawn->fHealth = 1.0f;
  auto* drug = MakeItem<DrugHealthex>("Drug");
  drug->SetHolder(pawn);
  drug->Start();
  EXPECT_FLOAT_EQ(drug->effectDuration, 70.0f);
  // Stops half a second after tick 69, clear of a tick boundary: 1 + 69 * 20 = 1381.
  Seconds(69.5);
  EXPECT_FLOAT_EQ(pawn->fHealth, 1.0f + 69 * 20.0f);
  // Ten further seconds leave room for ten ticks, but only the seventieth may come: 1381 + 20 =
  // 1401.
  Seconds(10.0);
  EXPECT_FLOAT_EQ(pawn->fHealth, 1.0f + 1400.0f) << "70 ticks of 20";
  EXPECT_FLOAT_EQ(drug->GetUnitsGiven(), 1400.0f);
}

TEST_F(PickupItemsTest, TheAmmunitionKindsCarryTheirAmountsCapacitiesAndPrices) {
  struct Row {
    Ammo* box;
    int kind;
    int count;
    int capacity;
    int price;
  };
  // The kind does not identify a box: shotgun and rocket launcher share 1, single arrow and quiver
  // share 3. Dynamite and rockets start below their capacity (3 of 10, 1 of 3), the other boxes
  // start full.
  const Row rows[] = {
      {MakeItem<AmmoDynamite>("Dynamite"), 4, 3, 10, 0},  {MakeItem<AmmoShotgun>("Shotgun"), 1, 12, 12, 10},
      {MakeItem<AmmoOneArrow>("Arrow"), 3, 1, 1, 1},      {MakeItem<AmmoRifle>("Rifle"), 0, 21, 21, 10},
      {MakeItem<AmmoPistol>("Pistol"), 2, 21, 21, 5},     {MakeItem<AmmoRocketLauncher>("Rocket"), 1, 1, 3, 0},
      {MakeItem<AmmoArrows>("Quiver"), 3, 10, 10, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box->GetName());
    EXPECT_EQ(row.box->GetAmmoType(), row.kind);
    EXPECT_EQ(row.box->GetAmount(), row.count);
    EXPECT_EQ(row.box->m_Capacity, row.capacity);
    EXPECT_EQ(row.box->GetCost(), row.price);
  }
  // The two checks below pick rows by position, 1 for the shotgun and 2 for the single arrow, so
  // reordering the table breaks them.
  EXPECT_STREQ(rows[1].box->GetSkinName(), "default") << "a full shotgun box";
  EXPECT_TRUE(dynamic_cast<AmmoArrows*>(rows[2].box)) << "a single arrow is a quiver's kind";
}

TEST_F(PickupItemsTest, ABlastHurtsLinearlyWithDistanceAndABombExplodesOnce) {
  auto* bomb = MakeItem<Explosive>("Bomb");
  bomb->fBlastRange = 400.0f;
  bomb->fBlastDamage = 300.0f;
  bomb->SetWorldPosition(vec3(0, 0, 0));
  // Damage is fBlastDamage * (1 - distance / fBlastRange): at 200 of 400 it is 300 * 0.5 = 150, at
  // 399 it is 300 / 400 = 0.75. It reaches 0 exactly at the range and does not turn negative
  // beyond it.
  const struct {
    float distance;
    float damage;
  } cases[] = {{0.0f, 300.0f}, {200.0f, 150.0f}, {399.0f, 0.75f}, {400.0f, 0.0f}, {600.0f, 0.0f}};
  std::vector<PickupTestPawn*> pawns;
  // The pawns are stored in the order of the cases, since the check after the blast pairs the two
  // by index.
  for (const auto& c : cases) {
    auto* pawn = Make<PickupTestPawn>(("At" + std::to_string(static_cast<int>(c.distance))).c_str());
    pawn->SetWorldPosition(vec3(c.distance, 0, 0));
    pawns.push_back(pawn);
  }
  bomb->Explode();
  // The second call must do nothing; if it hurt again, the pawn at the centre would have taken 600
  // instead of 300.
  bomb->Explode();
  for (size_t i = 0; i < pawns.size(); ++i) {
    EXPECT_NEAR(pawns[i]->taken, cases[i].damage, 0.01f) << cases[i].distance;
  }
  EXPECT_EQ(pawns[0]->lastType, static_cast<int>(EDamageType::BLAST));
  EXPECT_EQ(pawns[0]->lastAttacker, bomb);
  EXPECT_TRUE(bomb->HasExploded());
  EXPECT_FALSE(bomb->IsActiveOnModule());
  std::string line;
  bomb->DescribeState(line);
  // The leading space makes the search match the start of a word.
  EXPECT_NE(line.find(" exploded"), std::string::npos) << line;
}

TEST_F(PickupItemsTest, TheBombWithoutATimerGoesOnItsPlaceWaitsAndASilencedOneStaysSilentAfterALoad) {
  // The place is created before the bomb, because the bomb finds it by name during its own
  // OnCreate.
  auto* place = MakeItem<ExplosiveSpecialPlace>("BridgePlace");
  place->SetWorldPosition(vec3(100, 0, 50));
  auto* bomb = Make<ExplosiveSpecialNoTimer>("BridgeBomb");
  bomb->sPlantOnPlace = "BridgePlace";
  // Planting happens inside this call: the bomb is armed, moved to the place and closed to takers
  // as soon as it returns, with no player involved.
  bomb->OnCreate();
  EXPECT_TRUE(bomb->IsArmed());
  EXPECT_FALSE(place->IsActiveOnModule()) << "the place goes when its bomb is armed";
  EXPECT_FALSE(bomb->bActiveTrigger) << "nobody takes an armed bomb";
  EXPECT_EQ(bomb->GetLastMessage(), Explosive::kPlantedText);
  const vec3 at = bomb->GetWorldPosition();
  EXPECT_NEAR(at.x, 100.0f, 1e-3f);
  Seconds(60.0);
  EXPECT_FALSE(bomb->HasExploded()) << "no timer runs";

  // Silences the bomb before saving, so the image describes a bomb that is armed and silent at
  // once.
  bomb->Disappear(nullptr);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The load goes into the level that is still standing, and the test keeps using the same bomb
  // pointer afterwards.
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  std::string line;
  bomb->DescribeState(line);
  EXPECT_NE(line.find("planted on=BridgePlace"), std::string::npos) << line;
  EXPECT_NE(line.find("silent"), std::string::npos) << line;
  bomb->Appear(nullptr);
  // Emptied so that words left from the earlier description cannot satisfy the next search.
  line.clear();
  bomb->DescribeState(line);
  EXPECT_NE(line.find("beeping"), std::string::npos) << line;

  // A bomb in a module without a player plants nothing.
  auto* loose = MakeItem<ExplosiveSpecial>("Loose");
  EXPECT_FALSE(loose->TryPlant());
  EXPECT_FALSE(loose->IsArmed());
}

TEST_F(PickupItemsTest, AGoldBarGlowsWhileStandingReusesOneEffectAndKeepsPhysicsTypeZero) {
  auto* bar = MakeItem<GoldBar>("Bar");
  EXPECT_TRUE(bar->IsEffectShown());
  const int instance = bar->GetEffectInstance();
  EXPECT_GT(instance, 0) << "the glow is made at creation";
  bar->SetState(NetInvObject::kTaken);
  EXPECT_FALSE(bar->IsEffectShown());
  bar->SetState(NetInvObject::kActive);
  EXPECT_TRUE(bar->IsEffectShown());
  EXPECT_EQ(bar->GetEffectInstance(), instance) << "the same instance comes back";
  // The request for type 2 is ignored, and the bar goes on reporting 0.
  bar->ChangePhysicsType(2);
  EXPECT_EQ(bar->GetPhysicsType(), 0);

  auto* plain = MakeItem<GoldBar>("Plain");
  plain->SetEffectName("");
  // The instance made at creation is destroyed and the effects released before loading and showing
  // run again, so the 0 checked below means that no new one was made.
  plain->DestroyEffectInstance();
  plain->ReleaseEffects();
  plain->HideEffect();
  plain->LoadEffects();
  plain->ShowEffect();
  EXPECT_EQ(plain->GetEffectInstance(), 0) << "no effect to show";
  // The shown flag follows the request to show, not the existence of an instance: it is true here
  // although the instance is 0.
  EXPECT_TRUE(plain->IsEffectShown());
  plain->SetState(NetInvObject::kTaken);
  EXPECT_EQ(plain->GetState(), NetInvObject::kTaken);
  std::string line;
  plain->DescribeState(line);
  // Points and effect follow the state word in a gold bar's description, so StateOf would return
  // the effect part; the whole phrase is searched instead.
  EXPECT_NE(line.find("taken points=1 effect=off"), std::string::npos) << line;

  // Saved hidden, loaded hidden.
  bar->SetState(NetInvObject::kDeactivated);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Made Active after the save, so the load really has to bring back both the Deactivated state
  // and the hidden glow.
  bar->SetState(NetInvObject::kActive);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(bar->GetState(), NetInvObject::kDeactivated);
  EXPECT_FALSE(bar->IsEffectShown());
}

}  // namespace
}  // namespace rorirur_test
