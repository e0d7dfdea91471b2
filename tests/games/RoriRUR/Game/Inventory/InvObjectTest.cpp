/*
 * Tests inventory items and ammunition against a simple pawn that records what the items ask of
 * it. An item talks to its holder only through IInventoryHolder, so the pawn's fields show which
 * slot was used, moved or cleared. The tests go from use codes, holsters and hands through
 * dropping, clean-up of thrown items, and saving to networking. For the network tests the engine's
 * global network is the server and a separate CNetSession is the client, both in one process;
 * frames run the server and Pump runs the client.
 */
#include "games/RoriRUR/Game/Inventory/InvObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/platform/engine/WorldTestClasses.h"

namespace rorirur_test {

// An inventory pawn as far as its items see it: a plain slot table.
class ItemTestPawn : public Actor, public IInventoryHolder {
 public:
  static CRTTIGameScript<ItemTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPawn() const override { return true; }
  bool IsPlayer() const override { return player; }

  int GetCurrentSlot() const override { return current; }
  void SetCurrentSlot(int slot) override { current = slot; }
  // Gives -1 for an item that is not held. The slot is the position in the vector, so removing an
  // item moves the later ones down by one.
  int GetSlotIndexOf(const InvObject* item) const override {
    auto it = std::find(slots.begin(), slots.end(), item);
    return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
  }
  bool AddItem(InvObject* item, int slotHint, bool noAttach) override {
    (void)noAttach;
    // Notes the slot that is current during the call, even when the item is then refused. An item
    // sets the wanted slot just for this call and restores the old one afterwards, so it could not
    // be seen later.
    addedInSlot = current, lastHint = slotHint;
    if (!accepts) return false;
    slots.push_back(item);
    return true;
  }
  bool RemoveItem(InvObject* item) override {
    const size_t before = slots.size();
    slots.erase(std::remove(slots.begin(), slots.end(), item), slots.end());
    // The sizes differ only if the item was in the table, so removing an unknown item answers
    // false.
    return slots.size() != before;
  }
  // Nothing is moved: the wanted slot is written down and the answer tells whether the pawn holds
  // the item.
  bool MoveItemToSlotId(InvObject* item, int slotId) override { return movedTo = slotId, GetSlotIndexOf(item) >= 0; }
  void ClearItemSlot(InvObject* item) override { cleared = item; }
  bool AcceptsItems() const override { return accepts; }
  int GetItemUseType(InvObject* item) override { return (void)item, 7; }
  // The pawn has ammunition of kind 2 only, which is the kind an Ammo box reports in these tests.
  int GetAmmoAmount(int kind) const override { return kind == 2 ? ammo : 0; }
  int GetAmmoMaximum(int kind) const override { return (void)kind, 300; }
  bool TakeAmmoFrom(Ammo* box) override {
    // Takes the whole content without regard to the maximum of 300, then empties the box, so the
    // total over both stays the same.
    ammo += box->GetAmount();
    box->SetAmmo(0);
    return true;
  }
  int GetMoney() const override { return money; }
  bool ItemSoundsAllowed() const override { return true; }
  // A fixed throw velocity that the drop test expects to find on the item's body.
  vec3 GetThrowVelocity(int holsterKind) override { return (void)holsterKind, vec3(0, 100, 0); }
  vec3 GetThrowStartPosition() const override { return vec3(1, 2, 3); }
  void OnWeaponLost(Weapon* weapon) override { (void)weapon; }
  int GetHandState(int hand) const override { return hand; }

  std::vector<InvObject*> slots;
  int current = 0;
  // Slots count from 0, so -1 shows that AddItem has not been called yet.
  int addedInSlot = -1;
  int lastHint = -2;
  int movedTo = -1;
  InvObject* cleared = nullptr;
  bool accepts = true;
  bool player = false;
  int ammo = 0;
  int money = 0;
};
CRTTIGameScript<ItemTestPawn> ItemTestPawn::s_RTTI("ItemTestPawn", 0x2F5D4, &NoRTTIFields, &Actor::s_RTTI);

// An item with a weapon type, so that it can go into a holster.
class ItemTestGun : public InvObjectInst {
 public:
  static CRTTIGameScript<ItemTestGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetWeaponType() const override { return type; }
  // A plain field, so each case can turn the gun into another weapon type before it is taken.
  int type = 2;
};
CRTTIGameScript<ItemTestGun> ItemTestGun::s_RTTI("ItemTestGun", 0x2F5D5, &NoRTTIFields, &InvObjectInst::s_RTTI);

namespace {

class InvObjectTest : public SaveTest {
 protected:
  void SetUp() override {
    // The level must exist before objects are made in it, and the pawn needs its mesh because
    // items are attached to that mesh's named elements, such as HolsterR or Right_hand.
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
    pawn = Make<ItemTestPawn>("Pawn");
    ChangeMesh("itempawn.msh", pawn);
  }
  template <typename T>
  T* MakeItem(const char* name) {
    auto* item = Make<T>(name);
    // The mesh is set before OnCreate runs. Tests that need to change an object before OnCreate,
    // or want no mesh on it, build it with Make instead.
    ChangeMesh("item.msh", item);
    item->OnCreate();
    return item;
  }
  static std::string ParentElement(const InvObject* item) { return item->GetParentMeshElementName(); }

  ItemTestPawn* pawn = nullptr;
};

TEST_F(InvObjectTest, AnItemForSaleIsBoughtNotTakenAndIgnoresHarm) {
  auto* item = MakeItem<InvObjectInst>("Item");
  EXPECT_EQ(item->GetUseType(pawn), InvObject::kUseTake);
  // The delay depends on two things: 0 without chunks, 0.5 once a chunk is listed, and 1.0 when
  // the item is for sale, even with that same chunk.
  EXPECT_FLOAT_EQ(item->GetChunkDelay(), 0.0f);
  item->chunkInfo.emplace_back("piece");
  EXPECT_FLOAT_EQ(item->GetChunkDelay(), 0.5f);
  item->m_ForSale = true;
  EXPECT_EQ(item->GetUseType(pawn), 44);
  EXPECT_EQ(item->GetSecondaryUseType(), 35);
  EXPECT_FLOAT_EQ(item->GetChunkDelay(), 1.0f);
  const float health = item->fHealth;
  // For sale also means protected: damage leaves the health alone and walking over the item does
  // not pick it up.
  item->TakeFireDamage(50.0f, 0);
  EXPECT_FLOAT_EQ(item->fHealth, health);
  EXPECT_FALSE(item->TryAutoUse(pawn, 0));
  EXPECT_TRUE(pawn->slots.empty());
}

TEST_F(InvObjectTest, TakingHolstersOrStowsByWeaponTypeAndHolsterKind) {
  struct Case {
    int type;
    int holsterKind;
    bool hideRight;
    const char* element;  // "" when stowed
  };
  // Covers the ways an item can end up: types 2 and 11 go to the holster of the given kind, an
  // either-side item takes the right one, and an item is stowed out of sight when its holster
  // element is hidden or its type, here 5, fits no holster.
  for (const Case& c : {Case{2, InvObject::kHolsterRight, false, "HolsterR"},
                        Case{11, InvObject::kHolsterLeft, false, "HolsterL"},
                        Case{2, InvObject::kHolsterEither, false, "HolsterR"},
                        Case{2, InvObject::kHolsterRight, true, ""}, Case{5, InvObject::kHolsterRight, false, ""}}) {
    // Written for every case in both directions, so the holster hidden in one case is visible
    // again in the next.
    pawn->HideMeshElement("HolsterR", c.hideRight);
    auto* gun = MakeItem<ItemTestGun>("Gun");
    gun->type = c.type;
    gun->SetHolsterKind(c.holsterKind);
    // Starts away from the origin, so the check that a stowed gun lies at the origin shows that it
    // was really moved.
    gun->SetWorldPosition(vec3(500, 0, 500));
    // The gun asks for slot 3. The pawn sees 3 as its current slot during AddItem and has its own
    // slot 0 back afterwards.
    ASSERT_TRUE(gun->TakeInto(pawn, 3, -1, true, false));
    EXPECT_EQ(pawn->addedInSlot, 3);
    EXPECT_EQ(pawn->current, 0);  // the pawn's slot is restored
    EXPECT_EQ(gun->GetHolderModel(), pawn);
    // The table is emptied at the end of each pass, so the gun is always its first entry.
    EXPECT_EQ(gun->GetInventorySlot(), 0);
    const bool stowed = c.element[0] == '\0';
    EXPECT_EQ(gun->GetParent() == pawn, !stowed) << c.type;
    EXPECT_EQ(ParentElement(gun), c.element) << c.type;
    EXPECT_EQ(gun->IsRenderingEnabled(), !stowed);
    EXPECT_EQ(gun->IsActiveOnModule(), !stowed);
    if (stowed) {
      EXPECT_EQ(gun->GetWorldPosition(), vec3());
    }
    EXPECT_EQ(gun->GetWorkingPhysicsType(), 0);
    // The gun leaves the table and loses its holder before it is deleted. The table keeps plain
    // pointers, so a leftover entry would dangle and push the next gun to index 1.
    pawn->RemoveItem(gun);
    gun->SetHolder(nullptr);
    gun->Delete();
  }
}

TEST_F(InvObjectTest, HandsTakeTheItemAndPosesFallBackToNothing) {
  auto* item = MakeItem<ItemTestGun>("Gun");
  EXPECT_STREQ(item->GetPoseName(), "ground");
  // The item needs a holder before it can go into a hand, since the hands are elements of the
  // holder's mesh.
  ASSERT_TRUE(item->TakeIntoDefault(pawn));
  item->AttachToRightHand();
  EXPECT_EQ(ParentElement(item), "Right_hand");
  EXPECT_STREQ(item->GetPoseName(), "hand");
  // The flag is clear while the hand pose is in use and set again after PutAway finds no pose to
  // use.
  EXPECT_FALSE(item->IsFlagSet(4));
  item->AttachToLeftHand();
  EXPECT_EQ(ParentElement(item), "Left_hand");
  item->PutAway(-1);  // no "holder" or "null" pose: the pose flag stays
  EXPECT_TRUE(item->IsFlagSet(4));
}

TEST_F(InvObjectTest, UseCodesTakeDropAndReassignOnlyForTheHolder) {
  auto* item = MakeItem<InvObjectInst>("Item");
  auto* other = Make<ItemTestPawn>("Other");
  EXPECT_TRUE(item->IsUsableBy(pawn));
  // This use code takes the item into slot 1, as the pawn's record shows.
  ASSERT_TRUE(item->HandleUse(pawn, 39, false));
  EXPECT_EQ(pawn->addedInSlot, 1);
  // A held item is closed to everyone but its holder, so the drop asked for by the other pawn is
  // refused as well.
  EXPECT_FALSE(item->IsUsableBy(other));
  EXPECT_FALSE(item->HandleUse(other, InvObject::kUseDrop, false));
  EXPECT_TRUE(item->HandleUse(pawn, InvObject::kUseAssignSlot12, false));
  // The code for slot 12 arrives at the holder as a request to move the item there; the answer is
  // true because the pawn still holds it.
  EXPECT_EQ(pawn->movedTo, 12);
  // Dropping undoes the take: the holder is cleared but remembered as the previous one, the table
  // entry goes, and the item is drawn and simulated again.
  EXPECT_TRUE(item->HandleUse(pawn, InvObject::kUseDrop, false));
  EXPECT_EQ(item->GetHolder(), nullptr);
  EXPECT_EQ(item->GetPreviousHolder(), pawn);
  EXPECT_TRUE(pawn->slots.empty());
  EXPECT_TRUE(item->IsRenderingEnabled());
  EXPECT_EQ(item->GetPhysicsType(), 4);
  // The server threw it with the pawn's velocity.
  EXPECT_EQ(item->OdePhysicsBind()->GetBodyVelocity(0), vec3(0, 100, 0));
  // A refused take leaves the item in the world.
  other->accepts = false;
  EXPECT_FALSE(item->HandleUse(other, InvObject::kUseTake, false));
  EXPECT_EQ(item->GetHolder(), nullptr);
}

TEST_F(InvObjectTest, AHolderThatGoesAwayLeavesTheItemWithoutOne) {
  auto* item = MakeItem<InvObjectInst>("Item");
  ASSERT_TRUE(item->TakeIntoDefault(pawn));
  // Set by hand because nothing replicates in this test. Both the holder and this replicated copy
  // must be cleared, or one of them would point to a deleted pawn.
  item->repl_cOwner = pawn;
  pawn->Delete();
  EXPECT_EQ(item->GetHolder(), nullptr);
  EXPECT_EQ(item->repl_cOwner, nullptr);
}

TEST_F(InvObjectTest, AClientTakesItemsOutOfTheirSlotWhenTheServerSaysNone) {
  auto* item = MakeItem<InvObjectInst>("Item");
  auto* first = MakeItem<InvObjectInst>("First");
  auto* second = MakeItem<InvObjectInst>("Second");
  // Two other items go in first, so the tested one gets slot 2, which differs from the index a
  // lone item would have.
  first->TakeIntoDefault(pawn);
  second->TakeIntoDefault(pawn);
  item->TakeIntoDefault(pawn);
  ASSERT_EQ(item->GetInventorySlot(), 2);
  item->OnReplicatePrepare();
  EXPECT_EQ(item->repl_cOwner, pawn);
  // The slot travels as a char, whose sign depends on the platform; the cast makes the comparison
  // independent of that.
  EXPECT_EQ(static_cast<unsigned char>(item->repl_nSlot), 2);
  item->repl_nSlot = static_cast<char>(InvObject::kNoSlot);
  // Resolving applies the replicated fields on the client. A slot of kNoSlot makes the item ask
  // its holder to clear the slot.
  item->OnReplicateResolve();
  EXPECT_EQ(pawn->cleared, item);
  // A null owner from the server drops the item.
  item->repl_cOwner = nullptr;
  item->OnReplicateResolve();
  EXPECT_EQ(item->GetHolder(), nullptr);
}

TEST_F(InvObjectTest, ThrownAwayItemsGoOnlyWhenOffScreenAndFarFromTheViewer) {
  // Created here and deleted at the end of the test, so it has to outlive the view that shows it.
  auto* viewer = new engine_test::TestCamera;
  viewer->SetLevel(level);
  const int view = level->AddView("Main", viewer, 0, 0, 1, 1);
  struct Case {
    const char* what;
    vec3 forward;  // where the viewer at the origin looks
    float distance;
    bool removed;
  };
  // Items lie along +x; a viewer looking along -x sees none of them.
  const Case cases[] = {
      {"off screen and close", vec3(-1, 0, 0), 70.0f, false},
      {"off screen, just inside the reach", vec3(-1, 0, 0), 4999.0f, false},
      {"off screen at the reach", vec3(-1, 0, 0), 5000.0f, true},
      {"off screen and far", vec3(-1, 0, 0), 7000.0f, true},
      {"on screen and far", vec3(1, 0, 0), 7000.0f, false},
      {"on screen and close", vec3(1, 0, 0), 300.0f, false},
  };
  // Removal needs both conditions. The reach is inclusive: off screen, 4999 keeps the item and
  // 5000 removes it, while on screen even 7000 keeps it.
  for (const Case& c : cases) {
    // A camera's forward points back at it, away from where it looks.
    viewer->FromForwardUpPos(c.forward * -1.0f, vec3(0, 1, 0), vec3(0, 0, 0));
    // Made with false, unlike the husk below, so the check can remove this object entirely.
    auto* item = Make<InvObjectInst>("Thrown", false);
    item->OnCreate();
    item->SetWorldPosition(vec3(c.distance, 0, 0));
    item->AnihilateAfterThrowAwayCheck();
    // The lookup goes by name because the pointer may be dead after the check.
    EXPECT_EQ(level->GetObjectByName("Thrown") == nullptr, c.removed) << c.what;
    // A survivor is deleted here, or the next case would find the old object under the same name.
    if (!c.removed) item->Delete();
  }
  // Nobody watching: no view shows a camera, so the item goes however close.
  ASSERT_TRUE(level->DeactivateView(view));
  auto* unseen = Make<InvObjectInst>("Unseen", false);
  unseen->OnCreate();
  unseen->SetWorldPosition(vec3(10, 0, 0));
  unseen->AnihilateAfterThrowAwayCheck();
  EXPECT_EQ(level->GetObjectByName("Unseen"), nullptr);
  // The view is needed again, since without an active one distance would no longer matter.
  ASSERT_TRUE(level->ActivateView(view));

  // An item that survives as a level object becomes an empty husk instead.
  viewer->FromForwardUpPos(vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 0));
  // The viewer's forward is +x, so it looks along -x and the item at +9000 is off screen and out
  // of reach. The object stays in the level but loses its mesh and its activity.
  auto* husk = MakeItem<InvObjectInst>("Husk");
  husk->SetWorldPosition(vec3(9000, 0, 0));
  husk->AnihilateAfterThrowAwayCheck();
  ASSERT_EQ(level->GetObjectByName("Husk"), husk);
  EXPECT_STREQ(husk->GetMeshName(), "nomesh.msh");
  EXPECT_FALSE(husk->IsActiveOnModule());
  // The view goes before its camera, so it does not refer to a deleted object.
  level->RemoveView(view);
  delete viewer;
}

TEST_F(InvObjectTest, AmmunitionClampsItsAmountAndShowsTheOpenSkin) {
  struct Case {
    int count;
    int amount;
    const char* skin;
  };
  // The amount is held between 0 and 100: -5 becomes 0 and 150 becomes 100. Only a full box has
  // the default skin; 40 of 100 already shows the open one.
  for (const Case& c : {Case{0, 0, "open"}, Case{-5, 0, "open"}, Case{40, 40, "open"}, Case{100, 100, "default"},
                        Case{150, 100, "default"}}) {
    auto* box = Make<Ammo>("Box");
    ChangeMesh("item.msh", box);
    // Set before OnCreate, which reads and clamps it; MakeItem would have called OnCreate too
    // early.
    box->m_Count = c.count;
    box->OnCreate();
    EXPECT_EQ(box->GetAmount(), c.amount) << c.count;
    EXPECT_STREQ(box->GetSkin(), c.skin) << c.count;
    box->Delete();
  }
  auto* plain = Make<Ammo>("Plain");
  ChangeMesh("crate.msh", plain);
  // Ten rounds would call for the open skin, so the default one here comes from the mesh lacking
  // it.
  plain->SetAmmo(10);
  EXPECT_STREQ(plain->GetSkin(), "default");  // no "open" skin on this mesh
}

TEST_F(InvObjectTest, APawnTakesAmmunitionThroughItsInventory) {
  auto* box = MakeItem<Ammo>("Box");
  box->SetAmmo(30);
  EXPECT_EQ(box->GetPawnUseType(pawn), 1);  // the pawn carries none of the kind
  // 300 is the maximum the pawn reports, so there is no room left.
  pawn->ammo = 300;
  EXPECT_EQ(box->GetPawnUseType(pawn), 3);  // full
  pawn->ammo = 10;
  box->m_ForSale = true;
  EXPECT_EQ(box->GetPawnUseType(pawn), 3);
  // With 0 money the box could still be had; anything below that is too little.
  pawn->money = -1;
  EXPECT_EQ(box->GetPawnUseType(pawn), 5);  // cannot pay
  box->m_ForSale = false;
  // The pawn's 10 and the box's 30 make 40, and the box is left empty.
  EXPECT_TRUE(box->HandleUse(pawn, InvObject::kUseTake, false));
  EXPECT_EQ(pawn->ammo, 40);
  EXPECT_EQ(box->GetAmount(), 0);
  EXPECT_TRUE(pawn->slots.empty());  // ammunition is not an item of the slot table
  EXPECT_EQ(box->GetPickupKind(), 1);
  EXPECT_EQ(box->GetAmmoKindCount(), 1);
  EXPECT_EQ(box->GetAmmoKindType(0), 2);
  box->Die();
  // The radius is so large that distance cannot be the reason for a false answer; it is false
  // because the box has died. The network tests use the same call to see whether a box is still
  // alive.
  EXPECT_FALSE(box->IsWithinDistance(pawn, 1e9f));
}

TEST_F(InvObjectTest, HeldItemsAndAmmunitionSurviveASaveAndLoad) {
  auto* item = MakeItem<ItemTestGun>("Gun");
  auto* box = MakeItem<Ammo>("Box");
  item->SetHolsterKind(InvObject::kHolsterRight);
  item->bDisableAutoUse = true;
  ASSERT_TRUE(item->TakeIntoDefault(pawn));
  box->SetAmmo(33);

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Everything saved is changed before the load, so the values checked below can only come from
  // the image.
  item->SetHolder(nullptr);
  item->SetHolsterKind(-1);
  item->bDisableAutoUse = false;
  box->SetAmmo(1);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // The load works on the same level, so the saved holder is resolved to the pawn that is still
  // alive there.
  EXPECT_EQ(item->GetHolderModel(), pawn);
  EXPECT_EQ(item->GetHolsterKind(), InvObject::kHolsterRight);
  EXPECT_TRUE(item->bDisableAutoUse);
  EXPECT_EQ(box->GetAmount(), 33);
  // The restored holder is guarded again.
  pawn->Delete();
  EXPECT_EQ(item->GetHolder(), nullptr);
}

// Ammunition news (taken, new count) may come only from the server: a client
// that sends it to the server changes nothing there.
TEST_F(InvObjectTest, AmmunitionNewsFromAClientIsIgnoredByTheServer) {
  // Network and links are declared before the client and so are destroyed after it.
  CInProcessNetwork network;
  auto serverLink = network.Listen("authority");
  auto clientLink = network.Connect("authority");
  CNetSession client;
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  // From here each frame also serves the server's side; the client has no such link and must be
  // pumped by hand.
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  // The frame lets the server handle the connection and the pump lets the client read the answer.
  // Only then does the client have its owner id, 1.
  engine::FrameLoop().RunFrame(nullptr);
  client.Pump();
  ASSERT_EQ(client.GetLocalOwnerID(), 1);

  auto* box = MakeItem<Ammo>("Box");
  box->SetAmmo(30);
  const int netId = engine::Network().AssignNetID(box);
  ASSERT_GT(netId, 0);
  // The client's view of the box is a second object in the same level. Registering it under the
  // box's net id, with the server as owner, ties the two together.
  auto* copy = Make<Ammo>("BoxCopy", false);
  copy->SetRole(2);
  ASSERT_TRUE(client.RegisterNetObject(copy, netId, net::kServerOwnerID));

  ASSERT_TRUE(client.MessageNew(copy, Ammo::kMessageAmmoCount));
  // A count the box could not hold, and different from 30, so any effect on the server would show.
  client.GetMessageWriter().WriteInt32(999);
  ASSERT_TRUE(client.SendToServer());
  ASSERT_TRUE(client.MessageNew(copy, Ammo::kMessageAmmoGone));
  ASSERT_TRUE(client.SendToServer());
  // The server handles both messages in this frame, after which the box must still be alive with
  // its old amount.
  engine::FrameLoop().RunFrame(nullptr);

  EXPECT_EQ(box->GetAmount(), 30);
  EXPECT_TRUE(box->IsWithinDistance(pawn, 1e9f)) << "the box must not have died";
  client.Stop();
  // The global network still refers to serverLink, which ends with this test, so it is reset here.
  engine::Network().Reset();
}

// The server's ammunition news is taken only when read whole: a count or a
// gone notice of another size changes nothing on the client's copy.
TEST_F(InvObjectTest, AmmunitionNewsOfTheWrongSizeIsDroppedByTheClient) {
  CInProcessNetwork network;
  auto serverLink = network.Listen("authority");
  auto clientLink = network.Connect("authority");
  CNetSession client;
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  engine::FrameLoop().RunFrame(nullptr);
  client.Pump();

  auto* box = MakeItem<Ammo>("Box");
  box->SetAmmo(30);
  const int netId = engine::Network().AssignNetID(box);
  auto* copy = MakeItem<Ammo>("BoxCopy");
  // The copy starts with the same amount as the box, so a dropped message leaves it at 30.
  copy->SetAmmo(30);
  copy->SetRole(2);
  ASSERT_TRUE(client.RegisterNetObject(copy, netId, net::kServerOwnerID));
  // Sends one message from the server with the given values as its body, then runs a frame and
  // pumps the client so it has arrived on return. An ASSERT that fails in here leaves only the
  // lambda, not the test.
  auto send = [&](int type, std::initializer_list<int32_t> values) {
    ASSERT_TRUE(engine::Network().MessageNew(box, type));
    for (int32_t value : values) engine::Network().GetMessageWriter().WriteInt32(value);
    ASSERT_TRUE(engine::Network().SendToAll());
    engine::FrameLoop().RunFrame(nullptr);
    client.Pump();
  };
  const struct {
    const char* name;
    std::initializer_list<int32_t> values;
    // The count message holds exactly one number. Two or none leave the amount at 30; the correct
    // one comes last, because it changes the copy to 12.
    int amount;
  } counts[] = {{"overlong", {12, 7}, 30}, {"short", {}, 30}, {"whole", {12}, 12}};
  for (const auto& c : counts) {
    send(Ammo::kMessageAmmoCount, c.values);
    EXPECT_EQ(copy->GetAmount(), c.amount) << c.name;
  }
  // The gone notice has no body, so a single extra number makes it the wrong size.
  send(Ammo::kMessageAmmoGone, {1});
  EXPECT_TRUE(copy->IsWithinDistance(pawn, 1e9f)) << "an overlong gone notice must not kill the copy";
  client.Stop();
  engine::Network().Reset();
}

TEST_F(InvObjectTest, OnlyTheServerKeepsARespawnRecordAndAClientCannotHideItsBoxes) {
  auto* box = MakeItem<Ammo>("Box");
  box->nRespawnOnUseCnt = 2;
  box->fRespawnOnUseDelay = 12.0f;
  // The respawn values are already set, so being offline is what makes this fail.
  EXPECT_FALSE(box->SetupRespawn()) << "offline nothing comes back";
  EXPECT_EQ(box->GetRespawnRecord(), nullptr);

  CInProcessNetwork network;
  auto serverLink = network.Listen("authority");
  auto clientLink = network.Connect("authority");
  CNetSession client;
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  IGame game;
  // Points to a local object, so it is set back to null before the test ends.
  g_pGame = &game;
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  engine::FrameLoop().RunFrame(nullptr);
  client.Pump();

  ASSERT_TRUE(box->SetupRespawn());
  ASSERT_NE(box->GetRespawnRecord(), nullptr);
  // The record takes over the box's respawn count, delay and position at the time of the call.
  EXPECT_EQ(box->GetRespawnRecord()->m_Count, 2);
  EXPECT_FLOAT_EQ(box->GetRespawnRecord()->m_Delay, 12.0f);
  EXPECT_EQ(box->GetRespawnRecord()->m_Position, box->GetWorldPosition());
  // A record with no copies left is dropped, one with copies kept.
  EXPECT_FALSE(box->SetRespawnRecord(new RespawnObjectCopyInfo(box, 0, 5.0f)));
  EXPECT_EQ(box->GetRespawnRecord(), nullptr);
  // A count of -1 is not the same as none left: the record is kept, and the state text below shows
  // it as respawns=-1.
  EXPECT_TRUE(box->SetRespawnRecord(new RespawnObjectCopyInfo(box, -1, 5.0f)));

  // A client's forged news of the box going changes nothing on the server.
  const int netId = engine::Network().AssignNetID(box);
  auto* copy = Make<Ammo>("BoxCopy", false);
  copy->SetRole(2);
  ASSERT_TRUE(client.RegisterNetObject(copy, netId, net::kServerOwnerID));
  ASSERT_TRUE(client.MessageNew(copy, InvObject::kMessageHiddenForRespawn));
  for (int i = 0; i < 9; ++i) client.GetMessageWriter().WriteFloat(0.0f);
  ASSERT_TRUE(client.SendToServer());
  engine::FrameLoop().RunFrame(nullptr);
  std::string line;
  box->DescribeState(line);
  // The holder, the respawn values of the last accepted record and the ammunition must be
  // unchanged. No count was set on this box, so it is full at 100.
  const std::string state = "world holder=none respawns=-1 delay=5.0 ammo=100/100";
  // Only the end of the line is compared, because the body's state in front of it may vary. The
  // length is checked first, since an unsigned difference would wrap and substr would throw on a
  // shorter line.
  ASSERT_GE(line.size(), state.size());
  EXPECT_EQ(line.substr(line.size() - state.size()), state) << line;
  // Searching backwards from position 0 can match only at the start, so this asks whether the line
  // begins with the text.
  EXPECT_EQ(line.rfind("awake=", 0), 0u) << "the body's state comes first";
  client.Stop();
  engine::Network().Reset();
  g_pGame = nullptr;
}

}  // namespace
}  // namespace rorirur_test
