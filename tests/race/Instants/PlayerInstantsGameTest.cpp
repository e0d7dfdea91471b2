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
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// A carrying pawn with little room: it takes as many items as it has room
// for and notes how the weapon-sound switch stood at each take.
class CarrierDouble : public PawnInventory {
 public:
  static CRTTIGameScript<CarrierDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // An item asks first (checkOnly), then is taken.
  bool AddItem(InvObject* item, int slotHint, bool checkOnly) override {
    // An item already in a slot passes the room check, so offering it again is not turned down for
    // lack of space. A new item is refused before the base class sees it: with room 3 and three
    // items carried, 3 >= 3 ends here.
    if (GetSlotIndexOf(item) < 0 && Carried() >= room) return false;
    if (!PawnInventory::AddItem(item, slotHint, checkOnly)) return false;
    // Noted after the base has accepted and not for a mere question, so one handed-over item
    // leaves one entry, even though the caller asks first and then takes.
    if (!checkOnly) mutedAtTake.push_back(Weapon::AreSoundsMuted());
    return true;
  }
  int Carried() const {
    int count = 0;
    // The slot list keeps its empty slots, whose item is null; the comparison adds 1 for a filled
    // slot and 0 for an empty one.
    for (const SSlot& slot : GetSlots()) count += slot.item != nullptr;
    return count;
  }

  // One entry per completed take, in order; true means the weapon sounds were muted at that
  // moment.
  std::vector<bool> mutedAtTake;
  // Two is just enough for Lamp and Rope. The test raises it by hand when a third item is to fit.
  int room = 2;
};
// The quoted name is what the level script writes in object(...) to create this class, so the two
// must stay the same. The number differs from those of the other two test classes below.
CRTTIGameScript<CarrierDouble> CarrierDouble::s_RTTI("PlayerInstantsCarrierDouble", 0x2FFF0, &NoRTTIFields,
                                                     &PawnInventory::s_RTTI);

// Notes the player's active hand while an instant's chain runs.
class HandProbeAction : public Action {
 public:
  static CRTTIGameScript<HandProbeAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Runs inside the instant's success list, the one moment when a hand borrowed for the run can be
  // seen; by the time the test looks, it may have been given back. Without a level module or a
  // player it notes -100, so a run that found nobody still leaves an entry and fails the
  // comparison instead of passing unseen.
  void InvokeAction() override {
    auto* module = dynamic_cast<BrimelModule*>(GetLevel());
    auto* player = module ? dynamic_cast<PawnInventory*>(module->GetPlayer()) : nullptr;
    Seen().push_back(player ? player->GetActiveHand() : -100);
  }
  // The list is static, so a test can read it without looking up the probe object. It also
  // outlives the test, which is why SetUp empties it.
  static std::vector<int>& Seen() {
    static std::vector<int> seen;
    return seen;
  }
};
CRTTIGameScript<HandProbeAction> HandProbeAction::s_RTTI("PlayerInstantsHandProbe", 0x2FFF1, &NoRTTIFields,
                                                         &Action::s_RTTI);

// A weapon the level file can place by name. Apart from its RTTI and type it overrides nothing, so
// what the tests see of taking, holding and hiding it is the behaviour of Weapon itself.
class PlayerTestGun : public Weapon {
 public:
  static CRTTIGameScript<PlayerTestGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetWeaponType() const override { return 2; }
};
CRTTIGameScript<PlayerTestGun> PlayerTestGun::s_RTTI("PlayerInstantsTestGun", 0x2FFF2, &NoRTTIFields,
                                                     &Weapon::s_RTTI);

// Holds the objects and instants but no triggers; SetUp appends those through ScriptFor. Some
// entries are left out on purpose of a check: GiveKit has an empty item between two real ones,
// GiveRiderLeave names no hand, and Crate is shared by three instants, so what one run does with
// it decides what the next one finds.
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
object("Ammo", "Shells") {
  text("m_sMeshName", "box40.msh")
  position([3400, 50, 3000])
  int("m_Count", 30)
}
object("TriggerObject", "Lever") {
  text("m_sMeshName", "box40.msh")
  position([3500, 50, 3000])
  bool("m_ExecuteProgress", 1)
  float("m_ExecuteProgressTime", 2)
  ref("aOnExecute", "KitDone")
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
  ref("aOnSuccess", "HandProbe")
  ref("aOnFailure", "KitShort")
  enum("eInvHand", "EInvHand::_LEFT")
}
object("InstantAddToInventory", "GiveRiderLeave") {
  ref("cTarget", "Rider")
  ref("aItemsToAdd", "Crate")
  ref("aOnSuccess", "HandProbe")
  ref("aOnFailure", "KitShort")
}
object("InstantAddToInventory", "GiveRiderShells") {
  ref("cTarget", "Rider")
  ref("aItemsToAdd", "Shells")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "KitShort")
}
object("InstantAddToInventory", "GiveRiderGun") {
  ref("cTarget", "Rider")
  ref("aItemsToAdd", "Colt")
  ref("aOnSuccess", "KitDone")
  ref("aOnFailure", "KitShort")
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

// Counts over the whole sound log, which the tests here do not clear in between, so a later call
// includes the sounds of earlier runs of the same test.
size_t PickupSoundsHeard() {
  size_t heard = 0;
  for (const std::string& line : engine::Sound().GetLog()) heard += line.find("PickupWeapon") != std::string::npos;
  return heard;
}

// One script per instant list, each started by its own trigger.
std::string ScriptFor(const char* name, std::initializer_list<const char*> instants) {
  // ScriptFor("KitRun", {"GiveKit"}) gives an act_InstantActions named "KitRunList" with one
  // reference to GiveKit, and a Trigger named "KitRun" whose action is "KitRunList". Several
  // instants become several reference lines in the order given.
  std::string text = std::string("object(\"act_InstantActions\", \"") + name + "List\") {\n";
  for (const char* instant : instants) text += std::string("  ref(\"aInstantActions\", \"") + instant + "\")\n";
  // The trigger starts disabled, so nothing happens until Run enables it, and it is good for one
  // run. An instant needed twice in a test therefore gets two triggers, as Draw does with DrawRun
  // and DrawAgainRun.
  text += std::string("}\nobject(\"Trigger\", \"") + name + "\") {\n  ref(\"aActions\", \"" + name +
          "List\")\n  int(\"nTimes\", 1)\n  bool(\"bEnabled\", 0)\n}\n";
  return text;
}

class PlayerInstantsGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    // Set before the level boots, because the script's objects name box40.msh as their mesh.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The action log, the probe's list and the sound switch are static state that an earlier test
    // in the same process may have changed. They are reset before the boot, so whatever the level
    // logs while starting still counts.
    TrackLog().clear();
    HandProbeAction::Seen().clear();
    Weapon::SetSoundsMuted(false);
    const std::string scripts = std::string(kPlayerInstantsScript) + ScriptFor("KitRun", {"GiveKit"}) +
                                ScriptFor("SpareRun", {"GiveSpare"}) + ScriptFor("CrateRun", {"GiveCrate"}) + ScriptFor("RiderLeftRun", {"GiveRiderLeft"}) +
                                ScriptFor("RiderLeaveRun", {"GiveRiderLeave"}) + ScriptFor("RiderGunRun", {"GiveRiderGun"}) + ScriptFor("RiderShellsRun", {"GiveRiderShells"}) + ScriptFor("DisarmRun", {"Disarm"}) +
                                ScriptFor("HolsterRun", {"Holster"}) + ScriptFor("DrawRun", {"Draw"}) + ScriptFor("DrawAgainRun", {"Draw"}) +
                                ScriptFor("Inert", {"Wipe", "Swap", "Harmless", "Fine", "Flash", "Shake"});
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // rider without checking it.
    ASSERT_NE(BootOvalWith(scripts), nullptr);
    rider = Named<PlayerBeingKelvo>("Rider");
    ASSERT_NE(rider, nullptr);
    // The hand probe asks the module for its player, and Disarm names no target in the script, so
    // the rider has to be the module's player before a script runs.
    Single()->SetPlayer(rider);
  }
  void TearDown() override {
    // The kit test ends with the switch still muted; without this the next test to listen for a
    // pick-up sound could inherit the silence.
    Weapon::SetSoundsMuted(false);
    OvalZoneFixture::TearDown();
  }
  // Enables the named trigger and lets half a second of game time pass for its list to run. The
  // assertion leaves this function, not the calling test, so a misspelt name is reported here and
  // the test goes on to its own checks.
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
  // Two entries for three listed items: the empty one leads to no take in the pawn, though it does
  // not spoil the success either.
  EXPECT_EQ(porter->mutedAtTake, (std::vector<bool>{true, true}));
  EXPECT_EQ(PickupSoundsHeard(), 0u) << "silent kit is taken without its pick-up sound";
  EXPECT_FALSE(Weapon::AreSoundsMuted()) << "the switch ends as it was";

  // Muted by someone else, a loud hand-out takes its item aloud and leaves
  // the switch muted.
  Weapon::SetSoundsMuted(true);
  // Two items are carried, so Spare now fits (2 < 3) and fills the last place; Crate then meets 3
  // >= 3 and is refused.
  porter->room = 3;
  Run("SpareRun");
  EXPECT_EQ(Named<InvObject>("Spare")->GetHolderModel(), porter);
  // The first two entries are from the silent hand-out. The third is false although the switch was
  // set to muted just before, so the instant must have turned the sounds on for the take and muted
  // them again afterwards.
  EXPECT_EQ(porter->mutedAtTake, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(PickupSoundsHeard(), 1u);
  EXPECT_TRUE(Weapon::AreSoundsMuted());
  EXPECT_EQ(CountLogged("KitDone by nobody"), 2u);

  Run("CrateRun");
  EXPECT_EQ(Named<InvObject>("Crate")->GetHolderModel(), nullptr) << "no room left";
  EXPECT_EQ(CountLogged("KitShort by nobody"), 1u);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 2u) << "a failure runs no success list";
}

TEST_F(PlayerInstantsGameTest, TheRiderTakesKitIntoItsSlotsOnTheHandAskedForTheRun) {
  auto* crate = Named<InvObject>("Crate");
  ASSERT_NE(crate, nullptr);
  // Pins the starting hand, so that the 0 read after the run can be taken as the hand given back.
  ASSERT_EQ(rider->GetActiveHand(), 0);
  Run("RiderLeftRun");
  EXPECT_EQ(crate->GetHolderModel(), rider) << "the race player takes the item by use";
  const int slot = rider->GetSlotIndexOf(crate);
  // GetSlotIndexOf answers -1 for an item not held, so this must stop the test before the index is
  // used on the slot list.
  ASSERT_GE(slot, 0);
  EXPECT_EQ(rider->GetSlots()[slot].item, crate);
  // The item stores the type of its slot, not the index; the cast brings that type to the char the
  // item keeps it in.
  EXPECT_EQ(crate->repl_nSlot, static_cast<char>(rider->GetSlots()[slot].type)) << "the item names its slot type";
  EXPECT_FALSE(crate->IsUsableBy(rider)) << "a held item is out of the world's reach";
  EXPECT_EQ(CountLogged("KitShort by nobody"), 0u);
  EXPECT_EQ(HandProbeAction::Seen(), std::vector<int>{InstantAddToInventory::_LEFT}) << "the chain runs on the asked hand";
  EXPECT_EQ(rider->GetActiveHand(), 0) << "and the hand is given back";

  // Kit already carried counts as taken and stays where it is.
  rider->SetActiveHand(InstantAddToInventory::_BOTH);
  Run("RiderLeaveRun");
  // The list now holds the entries of both runs, and back() is the newer. GiveRiderLeave sets no
  // eInvHand, so this also shows what the field defaults to.
  EXPECT_EQ(HandProbeAction::Seen().back(), InstantAddToInventory::_BOTH) << "_LEAVE does not touch the hand";
  EXPECT_EQ(rider->GetActiveHand(), InstantAddToInventory::_BOTH);
  EXPECT_EQ(rider->GetSlotIndexOf(crate), slot);
  EXPECT_EQ(CountLogged("KitShort by nobody"), 0u);

  // Dropping gives the slot back: the item is in the world again.
  crate->Drop(false);
  EXPECT_EQ(crate->GetHolderModel(), nullptr);
  EXPECT_EQ(rider->GetSlotIndexOf(crate), -1);
  EXPECT_EQ(rider->GetSlots()[slot].item, nullptr);
}

TEST_F(PlayerInstantsGameTest, AWeaponTakenByTheRiderLeavesItsHandWhenRemoved) {
  auto* colt = Named<PlayerTestGun>("Colt");
  ASSERT_NE(colt, nullptr);
  Run("RiderGunRun");
  EXPECT_EQ(colt->GetHolderModel(), rider);
  const int slot = rider->GetSlotIndexOf(colt);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 1u);
  EXPECT_EQ(PickupSoundsHeard(), 1u) << "a loud hand-out is heard";
  // The test puts the gun in hand 0 itself, so that the null read after the removal can only mean
  // that the removal emptied the hand.
  rider->PutWeaponInHand(colt, 0);
  EXPECT_EQ(rider->GetHandWeapon(0), colt);
  // Taking it away again empties the hand through the inventory's removal.
  EXPECT_TRUE(rider->RemoveItem(colt));
  EXPECT_FALSE(rider->RemoveItem(colt)) << "an item no longer held is not removed twice";
  EXPECT_EQ(rider->GetHandWeapon(0), nullptr);
  EXPECT_EQ(rider->GetSlotIndexOf(colt), -1);
}

TEST_F(PlayerInstantsGameTest, AnAmmunitionBoxFillsTheRidersCountAndKeepsWhatDidNotFit) {
  auto* shells = Named<Ammo>("Shells");
  ASSERT_NE(shells, nullptr);
  // Asked of the box, because the script gives Shells a count but no ammunition type.
  const int kind = shells->GetAmmoType();
  // With 90 carried and a maximum of 100, 10 of the box's 30 rounds fit: the rider ends at 100 and
  // the box keeps 20.
  rider->AddAmmo(kind, 90);
  ASSERT_EQ(rider->GetAmmoAmount(kind), 90);
  Run("RiderShellsRun");
  EXPECT_EQ(rider->GetAmmoAmount(kind), rider->GetAmmoMaximum(kind));
  EXPECT_EQ(rider->GetAmmoMaximum(kind), 100);
  EXPECT_EQ(shells->GetAmount(), 20) << "the box keeps the rounds that found no room";
  EXPECT_EQ(shells->GetHolderModel(), nullptr) << "and stays in the world";
  EXPECT_EQ(rider->GetSlotIndexOf(shells), -1) << "ammunition takes no slot";
  EXPECT_EQ(CountLogged("KitShort by nobody"), 1u) << "a box left in the world is not kit handed over";
}

TEST_F(PlayerInstantsGameTest, TheRiderHoldsATimedUseUntilItFillsAndOthersWait) {
  auto* lever = Named<TriggerObject>("Lever");
  auto* porter = Named<CarrierDouble>("Porter");
  ASSERT_TRUE(lever && porter);
  EXPECT_LT(rider->GetUseStartTime(), -0.5f) << "no timed use runs yet";
  lever->Use(rider, TriggerObject::kUseTypeDefault);
  EXPECT_EQ(rider->GetUsedObject(), lever);
  EXPECT_GT(rider->GetUseStartTime(), -1.0f);
  EXPECT_FALSE(lever->IsUsableBy(porter)) << "another actor waits while the rider holds it";
  // One of the Lever's two seconds (m_ExecuteProgressTime) has passed, so the progress lies
  // strictly between empty and full, and the next use must not run aOnExecute yet.
  Seconds(1.0);
  const float half = lever->GetUseProgress();
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
  lever->Use(rider, TriggerObject::kUseTypeDefault);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 0u) << "not done before the bar fills";
  // Together with the second before, 2.5 s have passed since the first use, beyond the 2 s needed.
  // The count of 1 also shows that repeated uses do not run the chain again.
  Seconds(1.5);
  lever->Use(rider, TriggerObject::kUseTypeDefault);
  EXPECT_EQ(CountLogged("KitDone by nobody"), 1u);

  // Letting go clears both sides: the rider forgets the used object and its start time, and the
  // lever opens to the porter again.
  lever->StopUse(rider);
  EXPECT_EQ(rider->GetUsedObject(), nullptr);
  EXPECT_LT(rider->GetUseStartTime(), -0.5f);
  EXPECT_TRUE(lever->IsUsableBy(porter)) << "free again once the rider lets go";
}

TEST_F(PlayerInstantsGameTest, AmmunitionIsEmptiedAndHandWeaponsHiddenOrShown) {
  const int pistol = static_cast<int>(EAmmoType::_PistolBullet);
  rider->AddAmmo(pistol, 3);
  ASSERT_GT(rider->GetAmmoCount(pistol), 0);
  Run("DisarmRun");
  EXPECT_EQ(rider->GetAmmoCount(pistol), 0);

  auto* colt = Named<PlayerTestGun>("Colt");
  ASSERT_NE(colt, nullptr);
  // Handed over directly, without an instant, so this part depends on no hand-out script. The gun
  // still has to be put in a hand, since that is where the hide and show instants look.
  ASSERT_TRUE(rider->AddItem(colt, -1, false));
  rider->PutWeaponInHand(colt, 0);
  ASSERT_EQ(rider->GetHandWeapon(0), colt);
  ASSERT_EQ(rider->GetHandWeapon(1), nullptr);
  // The empty second hand is skipped each time.
  Run("DrawRun");
  EXPECT_TRUE(colt->IsRenderingEnabled());
  // Holster leaves out bRenderWeapon, so hiding is what the instant does by default; Draw sets it
  // to 1.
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
  // Wipe sets just bAnihilate; the other two flags are the class defaults. The checks below mix
  // script values and defaults in the same way, such as fAngle 90 from the script and fDamage 75
  // from the class.
  EXPECT_TRUE(wipe->bRemoveLocked && wipe->bClearAmmo && !wipe->bAnihilate);
  EXPECT_EQ(swap->cWeapon, Named<Weapon>("Colt"));
  // The script writes the slot as a name, and the loader has to turn _SLOT_WHIP into its number.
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
  // Read back instead of assuming 3, so the comparison holds whatever the rider already carried.
  // The ammunition has to survive Wipe, whose bClearAmmo is true, along with the other five
  // instants of the same list.
  const int ammo = rider->GetAmmoCount(pistol);
  Run("Inert");
  EXPECT_EQ(rider->GetAmmoCount(pistol), ammo) << "no wipe";
}

}  // namespace
}  // namespace track_test
