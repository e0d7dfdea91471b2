// The player and inventory instants on the bundled Oval, from its level file:
// a script hands kit to a carrying pawn, empties the rider's ammunition and
// hides or shows the weapons in its hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/mesh_description.h"
#include "scripting/LevelScript/Control/PlayerConditions.h"
#include "scripting/LevelScript/Instants/PlayerInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// No pawn of the race picks items up by use: this one carries a fixed
// number of them and notes how the weapon-sound switch stood at each take.
class CarrierDouble : public Pawn, public IInventoryHolder, public IUsingActor {
 public:
  static CRTTIGameScript<CarrierDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetCurrentSlot() const override { return -1; }
  void SetCurrentSlot(int slot) override { (void)slot; }
  int GetSlotIndexOf(const InvObject* item) const override {
    auto it = std::find(carried.begin(), carried.end(), item);
    return it == carried.end() ? -1 : static_cast<int>(it - carried.begin());
  }
  // An item asks first (queryOnly), then is taken.
  bool AddItem(InvObject* item, int slotHint, bool queryOnly) override {
    (void)slotHint;
    if (static_cast<int>(carried.size()) >= room) return false;
    if (queryOnly) return true;
    mutedAtTake.push_back(Weapon::AreSoundsMuted());
    carried.push_back(item);
    return true;
  }
  void RemoveItem(InvObject* item) override {
    carried.erase(std::remove(carried.begin(), carried.end(), item), carried.end());
  }
  bool MoveItemToSlotId(InvObject* item, int slotId) override { return (void)item, (void)slotId, false; }
  void ClearItemSlot(InvObject* item) override { (void)item; }
  bool AcceptsItems() const override { return true; }
  int GetItemUseType(InvObject* item) override { return (void)item, 0; }
  int GetAmmoAmount(int kind) const override { return (void)kind, 0; }
  int GetAmmoMaximum(int kind) const override { return (void)kind, 0; }
  bool TakeAmmoFrom(Ammo* box) override { return (void)box, false; }
  int GetMoney() const override { return 0; }
  bool ItemSoundsAllowed() const override { return true; }
  vec3 GetThrowVelocity(int holsterKind) override { return (void)holsterKind, vec3(); }
  vec3 GetThrowStartPosition() const override { return vec3(); }
  void OnWeaponLost(Weapon* weapon) override { (void)weapon; }
  int GetHandState(int hand) const override { return (void)hand, -1; }

  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, true; }
  void BeginUsing(TriggerObject* object) override { (void)object; }
  TriggerObject* GetUsedObject() const override { return nullptr; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override {}
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override { (void)trigger, (void)step; }

  std::vector<InvObject*> carried;
  std::vector<bool> mutedAtTake;
  int room = 2;
};
CRTTIGameScript<CarrierDouble> CarrierDouble::s_RTTI("PlayerInstantsCarrierDouble", 0x2FFF0, &NoRTTIFields,
                                                     &Pawn::s_RTTI);

// Notes the player's active hand while an instant's chain runs.
class HandProbeAction : public Action {
 public:
  static CRTTIGameScript<HandProbeAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override {
    auto* module = dynamic_cast<BrimelModule*>(GetLevel());
    auto* player = module ? dynamic_cast<PawnInventory*>(module->GetPlayer()) : nullptr;
    Seen().push_back(player ? player->GetActiveHand() : -100);
  }
  static std::vector<int>& Seen() {
    static std::vector<int> seen;
    return seen;
  }
};
CRTTIGameScript<HandProbeAction> HandProbeAction::s_RTTI("PlayerInstantsHandProbe", 0x2FFF1, &NoRTTIFields,
                                                         &Action::s_RTTI);

class PlayerTestGun : public Weapon {
 public:
  static CRTTIGameScript<PlayerTestGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetWeaponType() const override { return 2; }
};
CRTTIGameScript<PlayerTestGun> PlayerTestGun::s_RTTI("PlayerInstantsTestGun", 0x2FFF2, &NoRTTIFields,
                                                     &Weapon::s_RTTI);

constexpr const char* kPlayerInstantsScript = R"(
object("PlayerBeingKelvo", "Rider")
object("PlayerInstantsCarrierDouble", "Porter")
object("InvObjectInst", "Lamp") {
  text("m_sMeshName", "box40.msh")
  position([3000, 50, 3000])
}
object("InvObjectInst", "Rope") {
  text("m_sMeshName", "box40.msh")
  position([3100, 50, 3000])
}
object("InvObjectInst", "Spare") {
  text("m_sMeshName", "box40.msh")
  position([3200, 50, 3000])
}
object("InvObjectInst", "Crate") {
  text("m_sMeshName", "box40.msh")
  position([3300, 50, 3000])
}
object("PlayerInstantsTestGun", "Colt") {
  text("m_sMeshName", "box40.msh")
}
object("TrackTestAction", "KitDone")
object("TrackTestAction", "KitShort")
object("PlayerInstantsHandProbe", "HandProbe")
object("InstantAddToInventory", "GiveKit") {
  ref("cTarget", "Porter")
  ref("aItemsToAdd", "Lamp")
  ref("aItemsToAdd", "")
  ref("aItemsToAdd", "Rope")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "KitShort")
  bool("bSilent", 1)
}
object("InstantAddToInventory", "GiveSpare") {
  ref("cTarget", "Porter")
  ref("aItemsToAdd", "Spare")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "KitShort")
}
object("InstantAddToInventory", "GiveCrate") {
  ref("cTarget", "Porter")
  ref("aItemsToAdd", "Crate")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "KitShort")
}
object("InstantAddToInventory", "GiveRiderLeft") {
  ref("cTarget", "Rider")
  ref("aItemsToAdd", "Crate")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "HandProbe")
  enum("eInvHand", "EInvHand::_LEFT")
}
object("InstantAddToInventory", "GiveRiderLeave") {
  ref("cTarget", "Rider")
  ref("aItemsToAdd", "Crate")
  ref("aOnFailure", "HandProbe")
}
object("InstantPlayerRemoveAllAmmo", "Disarm")
object("InstantHideActiveWeapon", "Holster") {
  ref("cTarget", "Rider")
}
object("InstantHideActiveWeapon", "Draw") {
  ref("cTarget", "Rider")
  bool("bRenderWeapon", 1)
}
object("InstantPlayerRemoveAllInventory", "Wipe") {
  bool("bAnihilate", 0)
}
object("InstantPlayerReplaceWeapons", "Swap") {
  ref("cWeapon", "Colt")
  enum("eWeaponSlotType", "EWeaponSlotType::_SLOT_WHIP")
}
object("InstantPlayerWeaponDamage", "Harmless") {
  bool("bEnabled", 0)
}
object("InstantPlayerMoneyIncome", "Fine") {
  int("Delta", -40)
  bool("m_NotifOnly", 1)
}
object("InstantPlayerDamageVisualization", "Flash") {
  float("fAngle", 90)
}
object("InstantCameraShake", "Shake") {
  float("m_Power", 0.8)
  float("m_BlurTime", 1.5)
}
)";

size_t PickupSoundsHeard() {
  size_t heard = 0;
  for (const std::string& line : engine::Sound().GetLog()) heard += line.find("PickupWeapon") != std::string::npos;
  return heard;
}

// One script per instant list, each started by its own trigger.
std::string ScriptFor(const char* name, std::initializer_list<const char*> instants) {
  std::string text = std::string("object(\"act_InstantActions\", \"") + name + "List\") {\n";
  for (const char* instant : instants) text += std::string("  ref(\"aInstantActions\", \"") + instant + "\")\n";
  text += std::string("}\nobject(\"Trigger\", \"") + name + "\") {\n  ref(\"aActions\", \"" + name +
          "List\")\n  int(\"nTimes\", 1)\n  bool(\"bEnabled\", 0)\n}\n";
  return text;
}

class PlayerInstantsGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    TrackLog().clear();
    HandProbeAction::Seen().clear();
    Weapon::SetSoundsMuted(false);
    const std::string scripts = std::string(kPlayerInstantsScript) + ScriptFor("KitRun", {"GiveKit"}) +
                                ScriptFor("SpareRun", {"GiveSpare"}) + ScriptFor("CrateRun", {"GiveCrate"}) + ScriptFor("RiderLeftRun", {"GiveRiderLeft"}) +
                                ScriptFor("RiderLeaveRun", {"GiveRiderLeave"}) + ScriptFor("DisarmRun", {"Disarm"}) +
                                ScriptFor("HolsterRun", {"Holster"}) + ScriptFor("DrawRun", {"Draw"}) + ScriptFor("DrawAgainRun", {"Draw"}) +
                                ScriptFor("Inert", {"Wipe", "Swap", "Harmless", "Fine", "Flash", "Shake"});
    ASSERT_NE(BootOvalWith(scripts), nullptr);
    rider = Named<PlayerBeingKelvo>("Rider");
    ASSERT_NE(rider, nullptr);
    Single()->SetPlayer(rider);
  }
  void TearDown() override {
    Weapon::SetSoundsMuted(false);
    OvalZoneFixture::TearDown();
  }
  void Run(const char* trigger) {
    auto* script = Named<Trigger>(trigger);
    ASSERT_NE(script, nullptr) << trigger;
    script->Enable();
    Seconds(0.5);
  }
  PlayerBeingKelvo* rider = nullptr;
};

TEST_F(PlayerInstantsGameTest, KitThatFitsRunsTheSuccessListAndKitLeftOutTheFailureList) {
  auto* porter = Named<CarrierDouble>("Porter");
  ASSERT_NE(porter, nullptr);
  Run("KitRun");
  EXPECT_EQ(Named<InvObject>("Lamp")->GetHolderModel(), porter);
  EXPECT_EQ(Named<InvObject>("Rope")->GetHolderModel(), porter);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 1u) << "the empty entry counts as taken";
  EXPECT_EQ(CountLogged("KitShort by nobody"), 0u);
  EXPECT_EQ(porter->mutedAtTake, (std::vector<bool>{true, true}));
  EXPECT_EQ(PickupSoundsHeard(), 0u) << "silent kit is taken without its pick-up sound";
  EXPECT_FALSE(Weapon::AreSoundsMuted()) << "the switch ends as it was";

  // Muted by someone else, a loud hand-out takes its item aloud and leaves
  // the switch muted.
  Weapon::SetSoundsMuted(true);
  porter->room = 3;
  Run("SpareRun");
  EXPECT_EQ(Named<InvObject>("Spare")->GetHolderModel(), porter);
  EXPECT_EQ(porter->mutedAtTake, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(PickupSoundsHeard(), 1u);
  EXPECT_TRUE(Weapon::AreSoundsMuted());
  EXPECT_EQ(CountLogged("KitDone by nobody"), 2u);

  Run("CrateRun");
  EXPECT_EQ(Named<InvObject>("Crate")->GetHolderModel(), nullptr) << "no room left";
  EXPECT_EQ(CountLogged("KitShort by nobody"), 1u);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 2u) << "a failure runs no success list";
}

TEST_F(PlayerInstantsGameTest, TheRidersActiveHandChangesOnlyForTheRun) {
  ASSERT_EQ(rider->GetActiveHand(), 0);
  Run("RiderLeftRun");
  // The race's rider picks nothing up by use: the crate stays in the world.
  EXPECT_EQ(Named<InvObject>("Crate")->GetHolderModel(), nullptr);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 0u);
  EXPECT_EQ(HandProbeAction::Seen(), std::vector<int>{InstantAddToInventory::_LEFT}) << "the chain runs on the asked hand";
  EXPECT_EQ(rider->GetActiveHand(), 0) << "and the hand is given back";

  rider->SetActiveHand(InstantAddToInventory::_BOTH);
  Run("RiderLeaveRun");
  EXPECT_EQ(HandProbeAction::Seen().back(), InstantAddToInventory::_BOTH) << "_LEAVE does not touch the hand";
  EXPECT_EQ(rider->GetActiveHand(), InstantAddToInventory::_BOTH);
}

TEST_F(PlayerInstantsGameTest, AmmunitionIsEmptiedAndHandWeaponsHiddenOrShown) {
  const int pistol = static_cast<int>(EAmmoType::_PistolBullet);
  rider->AddAmmo(pistol, 3);
  ASSERT_GT(rider->GetAmmoCount(pistol), 0);
  Run("DisarmRun");
  EXPECT_EQ(rider->GetAmmoCount(pistol), 0);

  auto* colt = Named<PlayerTestGun>("Colt");
  ASSERT_NE(colt, nullptr);
  ASSERT_TRUE(rider->AddItem(colt, -1, false));
  rider->PutWeaponInHand(colt, 0);
  ASSERT_EQ(rider->GetHandWeapon(0), colt);
  ASSERT_EQ(rider->GetHandWeapon(1), nullptr);
  // The empty second hand is skipped each time.
  Run("DrawRun");
  EXPECT_TRUE(colt->IsRenderingEnabled());
  Run("HolsterRun");
  EXPECT_FALSE(colt->IsRenderingEnabled());
  Run("DrawAgainRun");
  EXPECT_TRUE(colt->IsRenderingEnabled());
}

TEST_F(PlayerInstantsGameTest, InstantsWithoutAnEffectHereKeepTheirLevelDataAndRun) {
  auto* wipe = Named<InstantPlayerRemoveAllInventory>("Wipe");
  auto* swap = Named<InstantPlayerReplaceWeapons>("Swap");
  auto* fine = Named<InstantPlayerMoneyIncome>("Fine");
  auto* flash = Named<InstantPlayerDamageVisualization>("Flash");
  auto* shake = Named<InstantCameraShake>("Shake");
  auto* harmless = Named<InstantPlayerWeaponDamage>("Harmless");
  ASSERT_TRUE(wipe && swap && fine && flash && shake && harmless);
  EXPECT_TRUE(wipe->bRemoveLocked && wipe->bClearAmmo && !wipe->bAnihilate);
  EXPECT_EQ(swap->cWeapon, Named<Weapon>("Colt"));
  EXPECT_EQ(swap->eWeaponSlotType, 9);
  EXPECT_FALSE(harmless->bEnabled);
  EXPECT_EQ(fine->Delta, -40);
  EXPECT_TRUE(fine->m_NotifOnly && !fine->m_Silent);
  EXPECT_FLOAT_EQ(flash->fAngle, 90.0f);
  EXPECT_TRUE(flash->bShowAngle);
  EXPECT_FLOAT_EQ(flash->fDamage, 75.0f);
  EXPECT_FLOAT_EQ(shake->m_Power, 0.8f);
  EXPECT_FLOAT_EQ(shake->m_BlurTime, 1.5f);
  EXPECT_FLOAT_EQ(shake->m_Time, 3.0f);
  EXPECT_FLOAT_EQ(shake->m_Period, 0.2f);

  const int pistol = static_cast<int>(EAmmoType::_PistolBullet);
  rider->AddAmmo(pistol, 3);
  const int ammo = rider->GetAmmoCount(pistol);
  Run("Inert");
  EXPECT_EQ(rider->GetAmmoCount(pistol), ammo) << "no wipe";
}

}  // namespace
}  // namespace track_test
