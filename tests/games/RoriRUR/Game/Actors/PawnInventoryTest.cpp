/*
 * Follows items and ammunition as pawns pick them up, hold them, pass them on, lose them and save
 * them. Ownership is recorded at both ends: a slot of the pawn points at the item and the item
 * names its holder, while hands refer to weapons lying in the pawn's own slots. A change of owner
 * therefore has to reach the slot, the holder and the hands together. The first fixture loads a
 * player from level text, and the second adds two armed pawns so that an item can move between
 * them.
 */
#include "games/RoriRUR/Game/Actors/PawnInventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"

namespace rorirur_test {

// A weapon of a chosen kind.
class PawnTestWeapon : public Weapon {
 public:
  static CRTTIGameScript<PawnTestWeapon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetWeaponType() const override { return kind; }
  // Set by the tests after creation; hands compare it to decide whether a swap replaces the
  // remembered previous weapon.
  int kind = 1;
};
CRTTIGameScript<PawnTestWeapon> PawnTestWeapon::s_RTTI("PawnTestWeapon", 0x2F371, &NoRTTIFields, &Weapon::s_RTTI);

namespace {

class PawnInventoryTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The options are global, so both ends of a test put the defaults back and no test inherits
    // another's reporting switch.
    g_DeveloperOptions = DeveloperOptions{};
  }
  void TearDown() override {
    // A collector is a local of its test body, so the static pointer to it must not survive into
    // the next test.
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    SaveTest::TearDown();
  }
  // Replaces MakeLevel for tests that need a loaded player, and hands the level to the fixture.
  // The result is null when loading fails or Player0 is of another class, so callers assert it
  // first.
  PlayerBeingKelvo* LoadBeing() {
    const std::wstring text =
        L"!object(s, s)\n!bool(s, i)\n"
        L"object(\"PlayerBeingKelvo\", \"Player0\") {\n  bool(\"bCanBleed\", 1)\n}\n";
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "p.lvl"));
    return level ? dynamic_cast<PlayerBeingKelvo*>(level->GetObjectByName("Player0")) : nullptr;
  }
};

TEST_F(PawnInventoryTest, ARaceBeingFromALevelFileCarriesTheInventory) {
  PlayerBeingKelvo* being = LoadBeing();
  ASSERT_NE(being, nullptr);
  EXPECT_TRUE(being->IsPawn() && being->HasInventory() && being->IsArmed());
  EXPECT_TRUE(being->bCanBleed);
  EXPECT_NE(PlayerBeingKelvo::s_RTTI.GetFlags() & PlayerBeingKelvo::kClassRecordFlag, 0u);
  EXPECT_EQ(being->GetConflictSide(), static_cast<int>(EConflictSide::_NEUTRAL));

  // The order is part of the check: ten slots, with type 4 at indexes 3 to 7. Tests that ask for a
  // slot by number rely on this layout.
  const std::vector<int> types = {1, 2, 0, 4, 4, 4, 4, 4, 12, 11};
  // An assertion, because the loop below indexes the slots by the length of the expected list.
  ASSERT_EQ(being->GetSlots().size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(being->GetSlots()[i].type, types[i]);
    EXPECT_EQ(being->GetSlots()[i].item, nullptr);
  }
  ASSERT_EQ(being->GetAmmo().size(), 4u);
  for (int type = 0; type < 4; ++type) {
    EXPECT_EQ(being->GetAmmoCount(type), 0);
    EXPECT_EQ(being->GetAmmoMax(type), 100);
    EXPECT_EQ(being->GetAmmoFourth(type), 20);
  }
  EXPECT_FALSE(being->OnInputKey(30, true));
  EXPECT_EQ(being->GetPlayerInterface(), nullptr);
}

TEST_F(PawnInventoryTest, AmmunitionIsClampedToItsTable) {
  MakeLevel();
  auto* pawn = Make<PawnArmed>("Armed");
  // Pawns made by hand get OnCreate called explicitly before their slots and ammunition are used.
  pawn->OnCreate();
  struct Case {
    int type;
    int add;
    int count;
  } cases[] = {{0, 250, 100}, {0, -500, 0}, {1, 30, 30}, {7, 30, 0}};
  // The cases build on each other: 0 + 250 stops at 100, and 100 - 500 stops at 0. Type 7 is
  // outside the four types, so adding to it changes nothing and it reads as 0.
  for (const Case& c : cases) {
    pawn->AddAmmo(c.type, c.add);
    EXPECT_EQ(pawn->GetAmmoCount(c.type), c.count) << c.type << " " << c.add;
  }
  pawn->FillAllAmmo();
  EXPECT_EQ(pawn->GetAmmoIncludingItems(2), 100);
  pawn->RemoveAllAmmo();
  EXPECT_EQ(pawn->GetAmmoCount(2), 0);
  EXPECT_EQ(pawn->CountAmmoForWeapon(nullptr), 0);
  // The argument comes back unchanged, while the capacity itself does not go below 0.
  EXPECT_EQ(pawn->SetCapacity(-3), -3);
  EXPECT_EQ(pawn->GetCapacity(), 0);
  // The return value is the mode that was set before: -1 at first, then the 1 from this call.
  EXPECT_EQ(pawn->SetSlotMode(1), -1);
  EXPECT_EQ(pawn->SetSlotMode(0), 1);
  // Empty hands: both usable, and a weapon without a bone position reports the pawn's.
  EXPECT_TRUE(pawn->CanUseHand(0) && pawn->CanUseHand(1));
  pawn->SetWorldPosition(vec3(5.0f, 0.0f, 7.0f));
  EXPECT_FLOAT_EQ(pawn->GetWeaponBonePosition(nullptr).z, 7.0f);
  // Putting null in a hand empties it, and an empty hand has the state -1.
  pawn->PutWeaponInHand(nullptr, 0);
  EXPECT_EQ(pawn->m_HandState[0], -1);
}

// Aim is traced where the pawn is owned, which is not always where its
// authority is: a client's own pawn is owned on the client, and on the
// server a pawn a client owns is that client's to aim.
TEST_F(PawnInventoryTest, TheNetworkOwnerTracesTheAimNotTheAuthority) {
  MakeLevel();
  // The top of this box, at height 20, lies between the pawn at 200 and the wanted point at -100,
  // so a traced aim has to stop short.
  ASSERT_TRUE(level->AddSimpleObject({7, 0, vec3(-50, 0, -50), vec3(50, 20, 50)}));
  auto* pawn = Make<PawnArmed>("Armed");
  pawn->OnCreate();
  pawn->SetWorldPosition(vec3(0.0f, 200.0f, 0.0f));
  const vec3 wanted(0.0f, -100.0f, 0.0f);
  struct Case {
    const char* who;
    int role;
    int owner;
    bool traced;
  };
  // Rows sharing a role differ in the owner, so a result that followed the role would fail one row
  // of each pair.
  const Case cases[] = {
      {"offline, no owner", IGSObject::kRoleAuthority, -1, true},
      {"the server, a client's pawn", IGSObject::kRoleAuthority, 5, false},
      {"a client, its own pawn", 2, 0, true},
      {"a client, another's pawn", 2, 5, false},
  };
  for (const Case& c : cases) {
    pawn->SetRole(c.role);
    pawn->ChangeNetOwner(c.owner);
    EXPECT_EQ(pawn->IsNetOwner(), c.traced) << c.who;
    // Without a trace the wanted point comes back untouched, so a changed height is the sign that
    // the trace ran.
    const vec3 aim = pawn->GetAimTarget(nullptr, wanted);
    EXPECT_EQ(aim.y != wanted.y, c.traced) << c.who;
  }
}

TEST_F(PawnInventoryTest, ARaceBeingTakesBodyPartDamageDiesAndSavesEveryClassLevel) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  g_DeveloperOptions.VardexSpyEnable = true;
  PlayerBeingKelvo* being = LoadBeing();
  ASSERT_NE(being, nullptr);
  // The mesh brings the bones, so it has to be in place before the head's element id is looked up.
  ChangeMesh("pawnbody.msh", being);
  being->TakeDamage(10.0f, 2, nullptr, vec3(), vec3(), being->GetElementID("Bip01 Head"));
  // The head triples the damage: 10 x 3 = 30, which takes 100 down to 70.
  EXPECT_FLOAT_EQ(being->fHealth, 70.0f);
  being->AddAmmo(3, 42);

  std::vector<uint8_t> buffer(16384);
  {
    FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    being->Save(&root);
    // The buffer starts larger than needed and is cut to the size really written, which is also
    // the length given to the reader below.
    buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  }
  {
    FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
    // Each chunk is opened inside the one before it. The most derived class thus lies outermost
    // and its base classes follow inwards, down to 122 for the actor.
    FileChunk armed(SgOpenChunk(&root));
    FileChunk inventory(SgOpenChunk(&armed));
    FileChunk pawn(SgOpenChunk(&inventory));
    FileChunk anim(SgOpenChunk(&pawn));
    FileChunk brimel(SgOpenChunk(&anim));
    FileChunk actor(SgOpenChunk(&brimel));
    const std::vector<int> ids = {armed.GetID(), inventory.GetID(), pawn.GetID(),
                                  anim.GetID(),  brimel.GetID(),    actor.GetID()};
    EXPECT_EQ(ids, (std::vector<int>{1027, 1026, 1006, 1005, 1004, 122}));
  }

  SgMemory image;
  // Saved after the head hit and before the fatal one, so the image holds a health of 70 and 42
  // rounds.
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // An element of -1 names no body part, so the full 100 goes against the remaining 70.
  being->TakeDamage(100.0f, 2, nullptr, vec3(), vec3(), -1);
  ASSERT_TRUE(being->IsDead());
  VardexSpy::SEventDeath death;
  ASSERT_TRUE(collector.Last(death));
  EXPECT_EQ(death.name, "Player0");
  EXPECT_EQ(death.reserved, 0);

  being->AddAmmo(3, -100);
  // Loads into the running level, and the same pointer is read afterwards: the dead pawn is
  // restored in place, not replaced.
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(being->GetAmmoCount(3), 42);
  EXPECT_FLOAT_EQ(being->fHealth, 70.0f);
  EXPECT_EQ(being->GetSlots().size(), 10u);
}

class PawnItemsTest : public PawnInventoryTest {
 protected:
  void SetUp() override {
    // The base resets the globals first, and the level must exist before the pawns are made in it.
    PawnInventoryTest::SetUp();
    MakeLevel();
    pawn = MakeArmed("Holder");
    other = MakeArmed("Other");
  }
  PawnArmed* MakeArmed(const char* name) {
    auto* armed = Make<PawnArmed>(name);
    armed->OnCreate();
    return armed;
  }
  PawnTestWeapon* MakeWeapon(const char* name, int kind) {
    auto* weapon = Make<PawnTestWeapon>(name);
    weapon->kind = kind;
    return weapon;
  }
  // Gives the first slot holding the item, or -1 when none does. A null item would match the first
  // empty slot, so it is of use only for real items.
  int SlotOf(const PawnInventory* holder, const InvObject* item) {
    for (size_t i = 0; i < holder->GetSlots().size(); ++i) {
      if (holder->GetSlots()[i].item == item) return static_cast<int>(i);
    }
    return -1;
  }
  PawnArmed* pawn = nullptr;
  PawnArmed* other = nullptr;
};

TEST_F(PawnItemsTest, ItemsAreCarriedTakenOverAndDropped) {
  auto* item = Make<InvObjectInst>("Key");
  EXPECT_TRUE(pawn->AddItem(item, -1, true));
  EXPECT_EQ(SlotOf(pawn, item), -1);  // only checked
  // A slot of -1 leaves the choice to the pawn.
  ASSERT_TRUE(pawn->AddItem(item, -1, false));
  EXPECT_EQ(SlotOf(pawn, item), 0);
  EXPECT_EQ(item->GetHolderModel(), pawn);
  EXPECT_TRUE(pawn->AddItem(item, 3, false));  // already ours: nothing moves
  EXPECT_EQ(SlotOf(pawn, item), 0);
  // The slots are numbered 0 to 9, so 10 is the first number past the end.
  EXPECT_FALSE(pawn->AddItem(Make<InvObjectInst>("Spare"), 10, false));  // no such slot

  // The item is still held by the first pawn; taking it over also clears the old slot, without a
  // RemoveItem before it.
  ASSERT_TRUE(other->AddItem(item, 2, false));
  EXPECT_EQ(SlotOf(pawn, item), -1);
  EXPECT_EQ(SlotOf(other, item), 2);
  EXPECT_EQ(item->GetHolderModel(), other);
  EXPECT_FALSE(pawn->RemoveItem(item));  // not ours
  ASSERT_TRUE(other->RemoveItem(item));
  EXPECT_EQ(SlotOf(other, item), -1);
  EXPECT_EQ(item->GetHolderModel(), nullptr);
  // Removal resets the item's own slot number too, so all ends agree that nobody holds it.
  EXPECT_EQ(item->repl_nSlot, static_cast<char>(InvObject::kNoSlot));

  // A carried weapon that is deleted leaves neither its slot nor its hand pointing at it.
  PawnTestWeapon* gone = MakeWeapon("Gone", 1);
  ASSERT_TRUE(pawn->AddItem(gone, -1, false));
  pawn->PutWeaponInHand(gone, 0);
  ASSERT_EQ(pawn->GetHandWeapon(0), gone);
  // Deleted without RemoveItem, so the pawn has to drop its references by itself. From here on the
  // pointer is only compared, never followed.
  engine::ObjectManager().DeleteObject(gone);
  EXPECT_EQ(SlotOf(pawn, gone), -1);
  EXPECT_EQ(pawn->GetHandWeapon(0), nullptr);
}

// A pawn put into the game again carries nothing of its last life: its
// items leave it (and its hands) for the world, its ammunition is none.
TEST_F(PawnItemsTest, AResetInventoryHoldsNothingAndTheItemsAreFree) {
  auto* key = Make<InvObjectInst>("Key");
  PawnTestWeapon* pistol = MakeWeapon("Pistol", 1);
  ASSERT_TRUE(pawn->AddItem(key, -1, false));
  ASSERT_TRUE(pawn->AddItem(pistol, -1, false));
  pawn->PutWeaponInHand(pistol, 0);
  pawn->AddAmmo(2, 60);

  // A key, a weapon in hand and ammunition are all present, so each kind of leftover would show.
  pawn->ResetInventory();
  EXPECT_EQ(SlotOf(pawn, key), -1);
  EXPECT_EQ(SlotOf(pawn, pistol), -1);
  EXPECT_EQ(pawn->GetSlots().size(), 10u) << "the slots stay, empty";
  EXPECT_EQ(pawn->GetHandWeapon(0), nullptr);
  EXPECT_EQ(key->GetHolderModel(), nullptr);
  EXPECT_EQ(pistol->GetHolderModel(), nullptr);
  for (int type = 0; type < PawnInventory::kAmmoTypes; ++type) EXPECT_EQ(pawn->GetAmmoCount(type), 0) << type;
  // Free items are anyone's to take.
  EXPECT_TRUE(other->AddItem(key, -1, false));
  EXPECT_EQ(SlotOf(other, key), 0);
}

TEST_F(PawnItemsTest, AnAmmunitionPickupGivesWhatFitsAndKeepsTheRest) {
  auto* pickup = Make<Ammo>("Box");
  pickup->SetAmmoType(1);
  pickup->SetAmmo(30);
  pawn->AddAmmo(1, 90);
  // False here means that no slot was taken, not that nothing happened. With 90 of 100 rounds
  // held, 10 of the 30 move over and 20 stay in the pickup.
  EXPECT_FALSE(pawn->AddItem(pickup, -1, false));  // absorbed, no slot taken
  EXPECT_EQ(pawn->GetAmmoCount(1), 100);
  EXPECT_EQ(pickup->GetAmount(), 20);
  EXPECT_EQ(SlotOf(pawn, pickup), -1);
  EXPECT_TRUE(pickup->IsActiveOnModule());  // still lies in the world
}

TEST_F(PawnItemsTest, HandsHoldOwnWeaponsAndRememberThePreviousKind) {
  PawnTestWeapon* pistol = MakeWeapon("Pistol", 1);
  PawnTestWeapon* pistol2 = MakeWeapon("Pistol2", 1);
  PawnTestWeapon* rifle = MakeWeapon("Rifle", 2);
  PawnTestWeapon* foreign = MakeWeapon("Foreign", 1);
  for (Weapon* weapon : {static_cast<Weapon*>(pistol), static_cast<Weapon*>(pistol2), static_cast<Weapon*>(rifle)}) {
    ASSERT_TRUE(pawn->AddItem(weapon, -1, false));
  }
  ASSERT_TRUE(other->AddItem(foreign, -1, false));

  // The weapon lies in the other pawn's slots, so the request is refused and the hand stays empty.
  pawn->PutWeaponInHand(foreign, 1);
  EXPECT_EQ(pawn->GetHandWeapon(1), nullptr);
  EXPECT_EQ(pawn->m_HandState[1], -1);

  pawn->PutWeaponInHand(pistol, 0);
  pawn->PutWeaponInHand(rifle, 0);
  EXPECT_EQ(pawn->GetPreviousWeapon(0), pistol);
  // Going from the rifle back to the pistol makes the rifle the previous weapon. The next swap is
  // between two weapons of kind 1 and leaves it there.
  pawn->PutWeaponInHand(pistol, 0);
  pawn->PutWeaponInHand(pistol2, 0);  // same kind: the earlier previous weapon stays
  EXPECT_EQ(pawn->GetHandWeapon(0), pistol2);
  EXPECT_EQ(pawn->GetPreviousWeapon(0), rifle);
  EXPECT_EQ(pawn->GetHandOfWeapon(pistol2), 0);

  pawn->PutWeaponInHand(rifle, 1);
  // Written directly, so the rifle is now referred to by hand 1 and by the memory of both hands.
  // Removing it has to clear all three.
  pawn->m_PreviousWeapon[1] = rifle;
  EXPECT_FALSE(pawn->CanUseHand(1));
  ASSERT_TRUE(pawn->RemoveItem(rifle));
  EXPECT_EQ(pawn->GetHandWeapon(1), nullptr);
  EXPECT_EQ(pawn->GetPreviousWeapon(1), nullptr);
  EXPECT_EQ(pawn->GetPreviousWeapon(0), nullptr);
}

TEST_F(PawnItemsTest, OnlyTheLastWeaponAddedInAFrameIsTakenInHand) {
  PawnTestWeapon* first = MakeWeapon("First", 1);
  PawnTestWeapon* second = MakeWeapon("Second", 2);
  ASSERT_TRUE(pawn->AddItem(first, -1, false) && pawn->AddItem(second, -1, false));
  // Each call replaces the earlier request, and nothing reaches the hand until the frames run.
  pawn->SetLastAddedWeapon(first);
  pawn->SetLastAddedWeapon(second);
  EXPECT_EQ(pawn->GetHandWeapon(0), nullptr);
  engine::FrameLoop().RunFrames(2, nullptr);
  EXPECT_EQ(pawn->GetHandWeapon(0), second);
  // Had the first weapon been in the hand even briefly, it would be remembered here, as the kinds
  // differ.
  EXPECT_EQ(pawn->GetPreviousWeapon(0), nullptr);
}

TEST_F(PawnItemsTest, SlotsAndHandsSurviveASave) {
  PawnTestWeapon* rifle = MakeWeapon("Rifle", 2);
  auto* key = Make<InvObjectInst>("Key");
  ASSERT_TRUE(pawn->AddItem(rifle, -1, false) && pawn->AddItem(key, 5, false));
  pawn->PutWeaponInHand(rifle, 0);
  pawn->SetSlotMode(1);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Hand, slot and mode are all changed after the save, so the checks below can pass only with
  // values from the image.
  pawn->PutWeaponInHand(nullptr, 0);
  pawn->RemoveItem(key);
  pawn->SetSlotMode(-1);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // Compared with the old pointers, which shows that loading links the existing objects again.
  EXPECT_EQ(pawn->GetHandWeapon(0), rifle);
  EXPECT_EQ(pawn->GetSlots()[5].item, key);
  EXPECT_EQ(pawn->GetSlotMode(), 1);
}

}  // namespace
}  // namespace rorirur_test
