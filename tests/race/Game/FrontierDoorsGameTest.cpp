// The Frontier's hinged doors, its chest and its locker, booted as the
// program boots them: the level script opens, locks and kicks the town's
// doors, read through the world dump; doors, chests and lockers made in the
// running level show the rules of use, auto close, locking, breaking off and
// a save in mid-swing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_manager.h"
#include "games/RoriRUR/Game/Props/Doors/Locker.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "scripting/LevelScript/ObjectConditions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_doors_test {
namespace {

// An empty corner of the loop, well off the track and the town.
const vec3 kYard(15000.0f, 5.0f, 30000.0f);

// Tests drive a door through its own calls and read it back three ways: its getters, its line in
// the world dump, and its physics bind. Doors and pawns made here join the running level beside
// the placed ones, so each needs a name and a spot of its own.
class FrontierDoorsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // Steps a frame at a time until the door is in the state, at most `frames`.
  bool RunUntilState(const DoorRequiredUse* door, int state, int frames) {
    // The state is checked before each frame, so a door already there costs no time, and it is
    // read again after the loop, so a state reached on the last frame still counts. A state both
    // entered and left within one frame goes unseen.
    for (int i = 0; i < frames && door->GetDoorState() != state; ++i) Frames(1);
    return door->GetDoorState() == state;
  }
  // A door as the level file makes one: the Frontier's leaf, hinged at its edge.
  DoorRequiredUse* MakeDoor(const char* name, const vec3& at, const std::function<void(DoorRequiredUse&)>& set = {}) {
    // The object comes back unfinished so that its fields can be set first. Whatever decides how
    // the door starts, such as its angle or its lock, has to be in place before CompleteCreation.
    auto* door = dynamic_cast<DoorRequiredUse*>(Module()->CreateObjectUncreated(&DoorRequiredUse::s_RTTI, name));
    if (!door) return nullptr;
    door->m_sMeshName = "frontier_door.msh";
    door->m_eJointPos = EODESingleJointPos::MESH_BASE;
    // Runs after the defaults, so a test may replace the mesh or the joint position, but before
    // the pose, so a pose set in here would be overwritten.
    if (set) set(*door);
    door->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    door->CompleteCreation(true);
    return door;
  }
  // T needs its own s_RTTI record. Users face the same way as the doors MakeDoor places, and a
  // failed creation or cast gives null, which the caller has to assert on.
  template <typename T>
  T* MakeUser(const char* name, const vec3& at) {
    auto* user = dynamic_cast<T*>(Module()->CreateObjectUncreated(&T::s_RTTI, name));
    if (!user) return nullptr;
    user->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    user->CompleteCreation(true);
    return user;
  }
  // Null for a door without a physics bind, so callers assert on it before reading through it.
  static IOdePhysicsBind* Bind(DoorRequiredUse* door) { return door->HasPhysicsBind() ? door->OdePhysicsBind() : nullptr; }
};

// ---- the level's own doors ----

// The saloon's is the posse's deputy's to kick in (FrontierPosseGameTest):
// the script leaves it shut through lap two, and once kicked it swings
// open and closes itself.
TEST_F(FrontierDoorsGameTest, TheLevelScriptOpensTheStableDoorAndLocksTheBanksAndTheKickedSaloonsClosesItself) {
  BootFrontier();
  auto* stable = Find<DoorRequiredUse>("StableDoor");
  ASSERT_NE(stable, nullptr);
  std::map<std::string, std::string> first = Lines("DoorRequiredUse");
  // Counted before the lookups below, because operator[] on the map would add an empty entry for a
  // name that is not there.
  ASSERT_EQ(first.size(), 5u)
      << "the saloon's, the bank's, the stable's, the tack room's on the back pasture and the jail's cell door";
  // The stable's door is left out because the script opens it at the start. The bank's is still
  // unlocked here and reads locked=yes only in the later dump.
  for (const char* shut : {"SaloonDoor", "BankDoor", "JailDoor"}) {
    EXPECT_TRUE(Has(first[shut], " door=6 closed hinge=-0.0 locked=no")) << first[shut];
  }
  ASSERT_TRUE(RunUntilState(stable, DoorRequiredUse::STATE_OPENING_CW, 120)) << "opened as the level starts";
  Frames(30);
  const std::string opening = Lines("DoorRequiredUse")["StableDoor"];
  EXPECT_TRUE(Has(opening, " door=1 opening-cw")) << opening;
  Frames(300);
  std::map<std::string, std::string> at300 = Lines("DoorRequiredUse");
  // Clockwise opening turns the hinge negative, so an open leaf stands near -90. The text stops at
  // -89 to leave the decimals free.
  EXPECT_TRUE(Has(at300["StableDoor"], " door=3 open hinge=-89")) << at300["StableDoor"];
  EXPECT_TRUE(Has(at300["StableDoor"], "autoclose=-1.00")) << "the stable's stays open";
  EXPECT_TRUE(Has(at300["BankDoor"], " door=6 closed hinge=-0.0 locked=yes")) << at300["BankDoor"];
  EXPECT_TRUE(Has(at300["SaloonDoor"], " door=6 closed")) << at300["SaloonDoor"];
  Frames(3600);
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["SaloonDoor"], " door=6 closed")) << "the script kicks nothing on lap two";

  auto* saloon = Find<DoorRequiredUse>("SaloonDoor");
  ASSERT_NE(saloon, nullptr);
  // Frame limits are written as seconds times sixty, so this waits up to two minutes for the kick.
  ASSERT_TRUE(RunUntilState(saloon, DoorRequiredUse::STATE_OPENING_CW, 120 * 60)) << "the kick never came";
  const float kickedAt = static_cast<float>(saloon->GetTime());
  // The closing time counts from the start of the opening, not from the door standing open: kicked
  // at 80.0, it is due at 85.0. The swing therefore has to end inside those five seconds, hence
  // the limit of four below.
  EXPECT_NEAR(saloon->GetAutoCloseDue(), kickedAt + 5.0f, 0.05f);
  ASSERT_TRUE(RunUntilState(saloon, DoorRequiredUse::STATE_OPEN, 4 * 60));
  const std::string open = Lines("DoorRequiredUse")["SaloonDoor"];
  EXPECT_TRUE(Has(open, " door=3 open hinge=-89")) << open;
  // A leaf opened clockwise rests on the low side of its hinge and so closes from low, state 4.
  ASSERT_TRUE(RunUntilState(saloon, DoorRequiredUse::STATE_CLOSING_FROM_LOW, 6 * 60));
  EXPECT_NEAR(static_cast<float>(saloon->GetTime()), kickedAt + 5.0f, 0.1f) << "nobody stands near it";
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["SaloonDoor"], " door=4 closing-low")) << "closing again";
  ASSERT_TRUE(RunUntilState(saloon, DoorRequiredUse::STATE_CLOSED, 4 * 60));
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["SaloonDoor"], "awake=no")) << "a shut door is static";
}

// The locker's shelves are stocked on the props' own stream, so two games
// of the level stock them alike; the chest stands shut with its contents hidden.
TEST_F(FrontierDoorsGameTest, TheSheriffsLockerIsStockedAlikeInTwoGamesAndTheStableChestStandsShut) {
  BootFrontier();
  Frames(30);
  const std::string first = Lines("Locker")["SheriffsLocker"];
  EXPECT_TRUE(Has(first, " doors=2 open=0 items=")) << first;
  EXPECT_FALSE(Has(first, " items=0 ")) << "three in four shelves get something";
  EXPECT_TRUE(Has(Lines("Container")["StableChest"], " container=0 open=no contents=hidden"));
  // Ends the first game and starts another inside the same test. Pointers found before this belong
  // to the old level; the dump line outlives it because it was copied into a string.
  TearDown();
  SetUp();
  BootFrontier();
  Frames(30);
  // Compares only from the door count onwards. The offset found in the first line serves for both,
  // which holds while the text before it has the same length in each game.
  EXPECT_EQ(Lines("Locker")["SheriffsLocker"].substr(first.find(" doors=")),
            first.substr(first.find(" doors=")));
}

// A level script of its own, made in the running level as a level file
// makes one: while the bank's door is locked it unlocks it and opens it and
// the sheriff's locker; the conditions read both back.
TEST_F(FrontierDoorsGameTest, AScriptUnlocksAndOpensTheBankDoorAndTheLockerThroughTheirInterfaces) {
  BootFrontier();
  // The bank's door starts unlocked and the level's script locks it during these frames; without
  // the wait the condition below would have nothing to find.
  Frames(300);
  auto* bank = Find<DoorRequiredUse>("BankDoor");
  auto* locker = Find<Locker>("SheriffsLocker");
  ASSERT_TRUE(bank && locker);
  ASSERT_TRUE(bank->IsLocked());
  // Works as MakeDoor does for any script object: the setter fills in targets and types between
  // the bare creation and CompleteCreation. The trigger is made last because it points at the
  // condition and the actions.
  const auto make = [](CRTTI& record, const char* name, const std::function<void(IGSObject*)>& set) {
    IGSObject* object = Module()->CreateObjectUncreated(&record, name);
    set(object);
    object->CompleteCreation(true);
    return object;
  };
  auto* locked = dynamic_cast<cnd_IsLocked*>(make(cnd_IsLocked::s_RTTI, "BankIsLocked", [&](IGSObject* o) {
    dynamic_cast<cnd_IsLocked*>(o)->cTarget = bank;
  }));
  auto* unlock = dynamic_cast<act_LockUnlock*>(make(act_LockUnlock::s_RTTI, "UnlockBank", [&](IGSObject* o) {
    auto* a = dynamic_cast<act_LockUnlock*>(o);
    a->cTarget = bank;
    a->cType = ELockUnlock::_UNLOCK;
  }));
  auto* open = dynamic_cast<act_OpenClose*>(make(act_OpenClose::s_RTTI, "OpenBankAndLocker", [&](IGSObject* o) {
    auto* a = dynamic_cast<act_OpenClose*>(o);
    // One action serves both objects, the first through cTarget and the other through the aTargets
    // list.
    a->cTarget = bank;
    a->aTargets.push_back(locker);
    a->cType = EOpenClose::_OPEN;
  }));
  ASSERT_TRUE(locked && unlock && open);
  // This condition belongs to no trigger. The test calls Test() on it by hand, before the opening
  // and after.
  auto* opened = dynamic_cast<cnd_IsOpened*>(make(cnd_IsOpened::s_RTTI, "LockerIsOpen", [&](IGSObject* o) {
    dynamic_cast<cnd_IsOpened*>(o)->cTarget = locker;
  }));
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->Test());
  ASSERT_NE(make(Trigger::s_RTTI, "BankRobbery", [&](IGSObject* o) {
    auto* t = dynamic_cast<Trigger*>(o);
    t->cCondition = locked;
    // Unlock goes in before open, since a locked door stays shut when told to open. Once the bank
    // is unlocked the trigger's condition is false, so a reversed list could not count on a second
    // round.
    t->aActions.push_back(unlock);
    t->aActions.push_back(open);
  }), nullptr);
  // Long enough for the trigger to fire, short enough that the locker's doors are still on their
  // way.
  Frames(30);
  EXPECT_FALSE(bank->IsLocked());
  EXPECT_FALSE(locked->Test());
  EXPECT_TRUE(bank->IsOpenOrOpening()) << bank->GetDoorState();
  for (const Locker::Door& door : locker->GetDoors()) EXPECT_EQ(door.state, Locker::DOOR_OPENING);
  Seconds(2.0);
  EXPECT_TRUE(opened->Test()) << "every door of the locker open";
  EXPECT_EQ(bank->GetDoorState(), DoorRequiredUse::STATE_OPEN);
}

// ---- use, auto close and locks ----

TEST_F(FrontierDoorsGameTest, AHalfOpenStartOfFortyFiveIsOpenAndUseClosesItTwentyIsClosedAndUseOpensIt) {
  BootFrontier();
  Frames(90);
  auto* user = MakeUser<PawnArmed>("DoorUser", kYard + vec3(-300.0f, 0.0f, 0.0f));
  ASSERT_NE(user, nullptr);
  struct Case {
    float angle;
    int state;
    int useType;
    int after;
  };
  int index = 0;
  // The two angles lie on either side of the point where a half-open door counts as open. At 45 it
  // starts open, offers close and ends closed; at 20 it starts closed, offers open and ends open.
  for (const Case& c : {Case{45.0f, DoorRequiredUse::STATE_OPEN, DoorRequiredUse::kUseClose, DoorRequiredUse::STATE_CLOSED},
                        Case{20.0f, DoorRequiredUse::STATE_CLOSED, DoorRequiredUse::kUseOpen, DoorRequiredUse::STATE_OPEN}}) {
    SCOPED_TRACE(c.angle);
    // The first door stands at the yard and the second 400 further along z. The user stays put,
    // 300 from one and 500 from the other, as the use is called directly.
    const vec3 at = kYard + vec3(0.0f, 0.0f, 400.0f * static_cast<float>(index++));
    DoorRequiredUse* door = MakeDoor(c.angle > 30.0f ? "HalfOpen45" : "HalfOpen20", at, [&](DoorRequiredUse& d) {
      d.bHalfOpenedInEditor = false;
      d.fHalfOpenAngleDEG = c.angle;
      // No auto close, so only the use can change the state.
      d.fTimeToAutoClose = -1.0f;
    });
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetDoorState(), c.state);
    EXPECT_NEAR(door->GetHingeAngle(), c.angle, 1.0f) << "the leaf stands turned on its hinge";
    EXPECT_NEAR((door->GetHingeAnchor() - at).Length(), 0.0f, 0.5f)
        << "the hinge stayed where it was placed: " << Lines("DoorRequiredUse")[door->GetName()];
    ASSERT_EQ(door->GetUseType(user), c.useType);
    door->Use(user, c.useType);
    EXPECT_TRUE(RunUntilState(door, c.after, 6 * 60)) << door->GetDoorState();
  }
}

// The editor leaves a half-open door turned where it stands: the game turns
// it back to make its hinge at the closed pose and turns it open again.
TEST_F(FrontierDoorsGameTest, ADoorTheEditorLeftHalfOpenStaysWhereItStandsWithItsHingeMadeShut) {
  BootFrontier();
  Frames(90);
  DoorRequiredUse* shown = MakeDoor("TurnedInGame", kYard, [](DoorRequiredUse& d) { d.fHalfOpenAngleDEG = 45.0f; });
  ASSERT_NE(shown, nullptr);
  // A copy of the pose the game gives a leaf turned by 45 degrees, used to place the second door
  // as the editor would have left it.
  const mtx43 pose = shown->GetWorldMatrix();
  // MakeDoor cannot serve here: it sets an unturned pose after the caller's fields, and this door
  // has to be created already turned.
  auto* door = dynamic_cast<DoorRequiredUse*>(Module()->CreateObjectUncreated(&DoorRequiredUse::s_RTTI, "TurnedInEditor"));
  ASSERT_NE(door, nullptr);
  door->m_sMeshName = "frontier_door.msh";
  door->m_eJointPos = EODESingleJointPos::MESH_BASE;
  door->bHalfOpenedInEditor = true;
  door->fHalfOpenAngleDEG = 45.0f;
  // Rows 1 and 2 of the matrix are up and forward and row 3 is the position, moved 600 along z to
  // keep the two doors apart.
  door->FromUpForwardPos(pose.GetRow(1), pose.GetRow(2), pose.GetRow(3) + vec3(0.0f, 0.0f, 600.0f));
  door->CompleteCreation(true);
  EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_OPEN);
  // Had the hinge been made where the leaf stands, this would read 0. Reading 45 shows that the
  // angle is measured from the closed pose.
  EXPECT_NEAR(door->GetHingeAngle(), 45.0f, 1.0f);
  // Only the three axis rows are compared, as the positions differ by the 600 on purpose.
  for (int row = 0; row < 3; ++row) {
    EXPECT_NEAR((door->GetWorldMatrix().GetRow(row) - pose.GetRow(row)).Length(), 0.0f, 1e-3f) << row;
  }
  door->Close(EOpenDirection::AUTO);
  EXPECT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_CLOSED, 4 * 60));
  EXPECT_NEAR(door->GetHingeAngle(), 0.0f, 2.0f) << "shut where the hinge was made";
}

TEST_F(FrontierDoorsGameTest, AutoCloseWaitsItsTimeThenRetriesEverySecondWhileAPawnOfTheChosenKindStandsNear) {
  BootFrontier();
  Frames(90);
  struct Case {
    const char* what;
    float time;
    bool onlyPlayer;
    bool bystanderIsAI;
    bool closesAtOnce;
  };
  int index = 0;
  // The first case has no bystander at all. In the others a pawn stands near, and it holds the
  // door open unless only players count and it is an AI; a PawnArmed counts as a player here.
  for (const Case& c : {Case{"never", -1.0f, false, false, false},
                        Case{"a pawn in the way", 5.0f, false, false, false},
                        Case{"an AI in the way, players only", 5.0f, true, true, true},
                        Case{"an armed pawn in the way, players only", 5.0f, true, false, false}}) {
    SCOPED_TRACE(c.what);
    // Doors are 800 apart, so a bystander about 117 from its own door is not near the next one.
    const vec3 at = kYard + vec3(800.0f * static_cast<float>(index++), 0.0f, -1500.0f);
    DoorRequiredUse* door = MakeDoor(c.what, at, [&](DoorRequiredUse& d) {
      d.fTimeToAutoClose = c.time;
      d.bCheckOnlyPlayerWhenAutoClosing = c.onlyPlayer;
    });
    ASSERT_NE(door, nullptr);
    Pawn* bystander = nullptr;
    const vec3 near = at + vec3(60.0f, 0.0f, -100.0f);
    if (c.time > 0.0f) {
      bystander = c.bystanderIsAI ? static_cast<Pawn*>(MakeUser<NewAI>("Bystander", near))
                  : c.onlyPlayer  ? static_cast<Pawn*>(MakeUser<PawnArmed>("Bystander", near))
                                  : MakeUser<Pawn>("Bystander", near);
      ASSERT_NE(bystander, nullptr);
    }
    door->Open(EOpenDirection::AUTO);
    // Taken at the call to Open, because the five seconds run from there and not from the end of
    // the swing.
    const double opened = door->GetTime();
    ASSERT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_OPEN, 4 * 60));
    // Waits until 5.5 seconds after the opening, less what the swing has used: the try at 5 has
    // been made and the one at 6 has not.
    Seconds(opened + 5.5 - door->GetTime());
    if (c.closesAtOnce) {
      EXPECT_TRUE(door->IsClosedOrClosing()) << "closed five seconds after opening";
    } else {
      EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_OPEN);
    }
    if (!bystander || c.closesAtOnce) {
      if (!bystander) {
        Seconds(10.0);
        EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_OPEN) << "-1 never closes it";
        EXPECT_FLOAT_EQ(door->GetAutoCloseDue(), -1.0f);
      }
      // The bystander goes before the next case makes another of the same name.
      if (bystander) bystander->DeleteThis();
      continue;
    }
    EXPECT_NEAR(door->GetAutoCloseDue(), static_cast<float>(opened) + 6.0f, 0.05f) << "tries again a second later";
    // From 5.5 to 7.5 seconds, so the tries at 6 and 7 both find the pawn still there.
    Seconds(2.0);
    EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_OPEN);
    bystander->SetWorldPosition(at + vec3(0.0f, 0.0f, -1000.0f));
    // The pawn leaves at about 7.5 and the next try comes at about 8. Waiting a little over one
    // full second covers a retry wherever it falls.
    Seconds(1.05);
    EXPECT_TRUE(door->IsClosedOrClosing()) << "the next try finds nobody";
    bystander->DeleteThis();
  }
}

TEST_F(FrontierDoorsGameTest, ALockDuringARequestedCloseWaitsForTheCloseAndUnlockingAnUnlockedDoorAnswersFalse) {
  BootFrontier();
  Frames(90);
  DoorRequiredUse* door = MakeDoor("LockedWhileClosing", kYard, [](DoorRequiredUse& d) { d.fTimeToAutoClose = -1.0f; });
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->UnlockDoor()) << "not locked";
  EXPECT_FALSE(door->IsLocked());
  door->Open(EOpenDirection::CLOCKWISE);
  ASSERT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_OPEN, 4 * 60));
  // Close only files a request; the swing starts at the next physics step. The lock below has to
  // arrive in that gap, so no frame may run in between.
  door->Close(EOpenDirection::AUTO);
  ASSERT_TRUE(door->IsCloseRequested());
  // The answer tells whether the door was locked already, not whether the lock was accepted: false
  // here, though IsLocked is true at once, and true when asked again below.
  EXPECT_FALSE(door->LockDoor());
  EXPECT_TRUE(door->IsLocked());
  EXPECT_TRUE(door->IsLockPending());
  // If the lock took the wake-up away at once, the resting leaf could not start the close it was
  // asked for. That is why the lock is held as pending until the swing begins.
  EXPECT_TRUE(door->m_bWakeUpEnabled) << "the close in hand still may wake it";
  Frames(2);  // a physics step at least
  EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_CLOSING_FROM_LOW);
  EXPECT_FALSE(door->IsLockPending());
  EXPECT_FALSE(door->m_bWakeUpEnabled) << "the lock took hold as the close started";
  EXPECT_TRUE(door->LockDoor()) << "locked already";
  EXPECT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_CLOSED, 4 * 60));
  door->Open(EOpenDirection::CLOCKWISE);
  Frames(30);
  EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_CLOSED) << "a locked door only rattles";
  // False again, although this time the lock does come off, so the return value does not report
  // success. Ask IsLocked instead.
  EXPECT_FALSE(door->UnlockDoor());
  EXPECT_FALSE(door->IsLocked());
}

// A locked door that may be broken off: the AI is offered the break, the
// player only hears it is locked; the break ends broken off and unusable.
TEST_F(FrontierDoorsGameTest, ALockedBreakableDoorOffersTheAIABreakOffThePlayerALockAndBreaksOffForGood) {
  BootFrontier();
  Frames(90);
  DoorRequiredUse* door = MakeDoor("Breakable", kYard, [](DoorRequiredUse& d) {
    d.bLocked = true;
    d.bCanBeOpenWithBigForce = true;
  });
  auto* player = MakeUser<PawnArmed>("Player2", kYard + vec3(-200.0f, 0.0f, 50.0f));
  auto* ai = MakeUser<NewAI>("Breaker", kYard + vec3(-200.0f, 0.0f, -50.0f));
  ASSERT_TRUE(door && player && ai);
  ASSERT_TRUE(ai->IsNewAI());
  // The player is still offered the plain open; that it will not work shows only in the text and
  // in the reason, 2. The AI gets a use type, text and reason of its own, so all three are checked
  // for each user.
  EXPECT_EQ(door->GetUseType(player), DoorRequiredUse::kUseOpen);
  EXPECT_EQ(std::string(door->GetInteractionText(player).c_str()), "&IS_LOCKED&");
  EXPECT_EQ(door->GetCantUseReason(player), 2);
  EXPECT_EQ(door->GetUseType(ai), DoorRequiredUse::kUseBreakOff);
  EXPECT_EQ(std::string(door->GetInteractionText(ai).c_str()), "&BREAK_OFF&");
  EXPECT_EQ(door->GetCantUseReason(ai), 1);
  door->Use(ai, DoorRequiredUse::kUseBreakOff);
  // Both hold as soon as the use is made, while the leaf still has to swing before the state
  // becomes broken off.
  EXPECT_TRUE(door->IsForcedOpen());
  EXPECT_TRUE(door->IsOpened());
  ASSERT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_BROKEN_OFF, 4 * 60));
  EXPECT_FALSE(door->IsUsableBy(ai));
  EXPECT_FALSE(door->IsUsableBy(player));
  ASSERT_NE(Bind(door), nullptr);
  EXPECT_FALSE(Bind(door)->IsEnabled()) << "the leaf stays where it came to rest";
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["Breakable"], " door=7 broken-off")) << Lines("DoorRequiredUse")["Breakable"];
}

// ---- directions ----

TEST_F(FrontierDoorsGameTest, OpenWithLeaveOrAutoTakesTheDoorsDirectionAndTheHingeAngleChoosesTheClosingSide) {
  BootFrontier();
  Frames(90);
  struct Case {
    EOpenDirection own;
    EOpenDirection asked;
    int opening;
    int closing;
  };
  int index = 0;
  // A direction asked for outright wins over the door's own. AUTO and LEAVE fall back on the
  // door's own, and if that is AUTO too, it opens clockwise. Clockwise goes through states 1 and
  // 4, counter-clockwise through 2 and 5.
  for (const Case& c : {Case{EOpenDirection::AUTO, EOpenDirection::AUTO, 1, 4},
                        Case{EOpenDirection::AUTO, EOpenDirection::LEAVE, 1, 4},
                        Case{EOpenDirection::COUNTER_CLOCKWISE, EOpenDirection::LEAVE, 2, 5},
                        Case{EOpenDirection::COUNTER_CLOCKWISE, EOpenDirection::AUTO, 2, 5},
                        Case{EOpenDirection::CLOCKWISE, EOpenDirection::COUNTER_CLOCKWISE, 2, 5},
                        Case{EOpenDirection::COUNTER_CLOCKWISE, EOpenDirection::CLOCKWISE, 1, 4}}) {
    SCOPED_TRACE(index);
    // The index goes up here, between the trace and the name, so a failure traced as 0 concerns
    // the door called Direction1.
    const vec3 at = kYard + vec3(400.0f * static_cast<float>(index++), 0.0f, 1500.0f);
    const std::string name = "Direction" + std::to_string(index);
    DoorRequiredUse* door = MakeDoor(name.c_str(), at, [&](DoorRequiredUse& d) {
      d.eOpenDirection = c.own;
      d.fTimeToAutoClose = -1.0f;
    });
    ASSERT_NE(door, nullptr);
    door->Open(c.asked);
    // Opening changes the state within the call itself, unlike closing, which waits for a physics
    // step.
    EXPECT_EQ(door->GetDoorState(), c.opening);
    ASSERT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_OPEN, 4 * 60));
    // The sign of the angle carries the side: below zero after a clockwise opening, above zero
    // after the other. The close reads its side from it.
    EXPECT_EQ(door->GetHingeAngle() > 0.0f, c.opening == 2) << door->GetHingeAngle();
    // The direction handed to the close is not what picks the side.
    door->Close(c.opening == 2 ? EOpenDirection::CLOCKWISE : EOpenDirection::COUNTER_CLOCKWISE);
    EXPECT_EQ(door->GetDoorState(), DoorRequiredUse::STATE_OPEN) << "until the next physics step";
    Frames(2);  // a physics step at least
    EXPECT_EQ(door->GetDoorState(), c.closing) << Lines("DoorRequiredUse")[door->GetName()];
    EXPECT_TRUE(RunUntilState(door, DoorRequiredUse::STATE_CLOSED, 4 * 60));
    EXPECT_NEAR(door->GetHingeAngle(), 0.0f, 2.0f);
  }
}

// ---- a save in mid-swing ----

TEST_F(FrontierDoorsGameTest, ADoorSavedInMidSwingLoadsSwingingWithItsMotorAndSwingsOnToRest) {
  BootFrontier();
  auto* stable = Find<DoorRequiredUse>("StableDoor");
  ASSERT_NE(stable, nullptr);
  ASSERT_TRUE(RunUntilState(stable, DoorRequiredUse::STATE_OPENING_CW, 10 * 60));
  // Into the slow last part of the swing, where the applied speed is its own.
  for (int i = 0; i < 4 * 60 && stable->GetHingeAngle() > -65.0f; ++i) Frames(1);
  // The loop above also ends when its frames run out, so this makes sure the door is still
  // swinging when it is saved.
  ASSERT_EQ(stable->GetDoorState(), DoorRequiredUse::STATE_OPENING_CW);
  const float applied = stable->GetAppliedMotorVelocity();
  ASSERT_LT(applied, 0.0f);
  // The speed has to be below the full one, or the check after loading could not tell a restored
  // value from one set afresh to the opening speed.
  ASSERT_GT(applied, -stable->fOpeningSpeed);
  const float angle = stable->GetHingeAngle();
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "doors", nullptr, description, L"", nullptr), SgResult::kOk);
  // The running game's door is let swing fully open, so a door found in mid-swing after the load
  // can only have come from the save.
  ASSERT_TRUE(RunUntilState(stable, DoorRequiredUse::STATE_OPEN, 4 * 60));

  // The old door goes with its module, so the pointer is dead from here until it is found again in
  // the loaded level.
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("doors", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  stable = Find<DoorRequiredUse>("StableDoor");
  ASSERT_NE(stable, nullptr);
  EXPECT_EQ(stable->GetDoorState(), DoorRequiredUse::STATE_OPENING_CW);
  EXPECT_FLOAT_EQ(stable->GetAppliedMotorVelocity(), applied);
  // Two speeds are kept: this is the full speed the motor aims for, while the applied one checked
  // above is the slowed speed of the moment.
  EXPECT_FLOAT_EQ(stable->m_fJointMotorVelocity, -stable->fOpeningSpeed);
  EXPECT_FLOAT_EQ(stable->m_fJointMotorForce, 0.0f) << "a swinging leaf is driven, not held";
  EXPECT_NEAR(stable->GetHingeAngle(), angle, 3.0f) << "the hinge measures from the closed pose again";
  ASSERT_NE(Bind(stable), nullptr);
  // The next physics step slows it again as near the end as it was.
  Frames(2);
  EXPECT_LT(stable->GetAppliedMotorVelocity(), 0.0f);
  // Opening speeds are negative, so this lets the leaf be at most 0.2 faster than when saved; a
  // jump back to full speed would fall below it.
  EXPECT_GT(stable->GetAppliedMotorVelocity(), applied - 0.2f);
  // The door keeps its speed in radians and the physics bind answers in degrees, hence the factor.
  EXPECT_NEAR(Bind(stable)->GetWorldJointMotorVelocity(), stable->GetAppliedMotorVelocity() * DoorRequiredUse::kRadToDeg,
              0.01f);
  EXPECT_TRUE(RunUntilState(stable, DoorRequiredUse::STATE_OPEN, 4 * 60));
  EXPECT_LT(stable->GetHingeAngle(), -85.0f);
}

}  // namespace
}  // namespace frontier_doors_test
