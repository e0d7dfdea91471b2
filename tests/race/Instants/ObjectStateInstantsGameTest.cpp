// The object-state instants on the bundled Oval, from its level file: a
// script makes loose crates dynamic or static under their wake-up switches,
// hangs a box on a cart and takes it off again, lights and puts out fires
// and replaces the module's clutchable objects.
#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Instants/ObjectStateInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// No moving platform or door class stands in this game yet.
class PlatformDouble : public ModelObject, public iact_Platform {
 public:
  static CRTTIGameScript<PlatformDouble> s_RTTI;
  // Adds iact_Platform to the class's RTTI beside its ModelObject parent, as the script refers to
  // Raft in the role of a platform.
  static void RegisterFields() { RTTIFields<PlatformDouble>(s_RTTI).Interface(iact_Platform::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Boarding stores the rider and leaving stores a null, so the list shows both kinds of call in
  // order. A single entry holding Bag therefore means one boarding and no leaving.
  void SetMounted(iact_PlatformMountedObject* mounted, bool attach, bool update) override {
    riders.push_back(attach ? mounted : nullptr);
    (void)update;
  }
  ModelObject* GetModel() override { return this; }
  IGSObject* GetPlatformObject() override { return this; }
  void GetVelocity(vec3& out) const override { out = vec3(); }
  // True for an empty list only: whatever has been recorded in riders, the double never reports a
  // real object as already mounted.
  bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const override {
    return objects.empty();
  }
  std::vector<iact_PlatformMountedObject*> riders;
};
CRTTIGameScript<PlatformDouble> PlatformDouble::s_RTTI("ObjectStatePlatformDouble", 0x7E6321,
                                                       &PlatformDouble::RegisterFields, &ModelObject::s_RTTI);

// Keeps the direction of each kick, so the test can check the value and that there was just one.
class DoorDouble : public ModelObject, public IKickableDoor {
 public:
  static CRTTIGameScript<DoorDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void KickOpen(int direction, bool first, bool second) override {
    kicks.push_back(direction);
    // Checked inside the double because the flags are not stored. A flag that is set fails the
    // running test without stopping it.
    EXPECT_FALSE(first || second);
  }
  std::vector<int> kicks;
};
CRTTIGameScript<DoorDouble> DoorDouble::s_RTTI("ObjectStateDoorDouble", 0x7E6322, &NoRTTIFields, &ModelObject::s_RTTI);

// Three disabled triggers drive the tests: ChangeScript makes the changes, UndoScript takes back
// the attaching, the fire and the clutchables, and RideScript covers the platform and the door.
// The two doubles are created straight from the level by their registered names, so those names
// must match the ones in their RTTI definitions.
constexpr const char* kObjectStateScript = R"(
object("BrimelASP", "Sleeper") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  bool("m_bWakeUpEnabled", 0)
  position([9000, 300, 0])
}
object("BrimelASP", "Waker") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([9200, 300, 0])
}
object("BrimelASP", "Loose") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  bool("m_bEnableOnStart", 1)
  position([9400, 21, 0])
}
object("InstantEnableASP", "WakeOnce") {
  ref("m_acObjects", "Sleeper")
  bool("m_bEnable", 1)
}
object("InstantEnableASP", "WakeForGood") {
  ref("m_acObjects", "Waker")
  bool("m_bEnable", 1)
  bool("m_bPermanent", 1)
  bool("bOnlyOnce", 1)
}
object("InstantEnableASP", "Freeze") {
  ref("m_acObjects", "Loose")
}
object("ModelObject", "Cart") {
  text("m_sMeshName", "box40.msh")
  position([1000, 0, 1000])
}
object("ModelObject", "Box") {
  text("m_sMeshName", "box40.msh")
  position([1300, 50, 1000])
}
object("InstantAttachTo", "Load") {
  ref("cParentObject", "Cart")
  ref("cChildObject", "Box")
  text("sParentsElement", "NoSuchElement")
}
object("Actor", "Torch") {
  text("m_sMeshName", "box40.msh")
  position([2000, 0, 2000])
}
object("Actor", "PackedTorch") {
  text("m_sMeshName", "box40.msh")
  position([2100, 0, 2000])
}
object("InstantIgnite", "Light") {
  ref("aTargets", "Torch")
  ref("aTargets", "PackedTorch")
}
object("InstantChangeClutchable", "Grabbable") {
  ref("m_ClutchableObjects", "Loose")
  ref("m_ClutchableObjects", "Box")
}
object("act_InstantActions", "Changes") {
  ref("aInstantActions", "WakeOnce")
  ref("aInstantActions", "WakeForGood")
  ref("aInstantActions", "Freeze")
  ref("aInstantActions", "Load")
  ref("aInstantActions", "Light")
  ref("aInstantActions", "Grabbable")
}
object("Trigger", "ChangeScript") {
  ref("aActions", "Changes")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("InstantDetach", "Unload") {
  ref("cChildToDetach", "Box")
  bool("bKeepWorldPos", 0)
}
object("InstantExtinguish", "PutOut") {
  ref("aTargets", "Torch")
  bool("bCanStartBurningAgain", 0)
}
object("InstantChangeClutchable", "NoneGrabbable")
object("act_InstantActions", "Undo") {
  ref("aInstantActions", "Unload")
  ref("aInstantActions", "PutOut")
  ref("aInstantActions", "NoneGrabbable")
}
object("ObjectStatePlatformDouble", "Raft") {
  position([3000, 0, 3000])
}
object("InvObjectInst", "Bag") {
  text("m_sMeshName", "box40.msh")
  position([3000, 50, 3000])
}
object("InstantPlatformMount", "Board") {
  ref("cPlatform", "Raft")
  ref("aMounted", "Bag")
}
object("ObjectStateDoorDouble", "Gate")
object("InstantKickDoorOut", "Kick") {
  ref("m_cDoorToKick", "Gate")
  enum("eOpenDirection", "EOpenDirection::LEFT")
}
object("act_InstantActions", "Ride") {
  ref("aInstantActions", "Board")
  ref("aInstantActions", "Kick")
}
object("Trigger", "RideScript") {
  ref("aActions", "Ride")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "UndoScript") {
  ref("aActions", "Undo")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class ObjectStateInstantsGameTest : public OvalRaceFixture {
 protected:
  // Everything the boot depends on is set up before BootOval: the mesh folder for the box40.msh
  // named by the script's objects, and the extended level text.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The script is added behind the bundled text under the same path, so its objects are loaded
    // together with the track.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kObjectStateScript});
    ASSERT_NE(BootOval(1, 1), nullptr);
    module = Single();
    ASSERT_NE(module, nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // The trigger fires only while the game runs, hence the second of game time after Enable.
  // UndoScript makes sense only after ChangeScript, as it takes back what that one did.
  void RunScript(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Seconds(1.0);
  }
  // Reads the switch from the physics bind itself, to compare with the object's own
  // m_bWakeUpEnabled; the two could drift apart if only one were updated. The object must already
  // have a bind, so this is called after the script has made it dynamic.
  static bool BindWakeUp(BrimelASP* object) { return object->OdePhysicsBind()->GetSwitch(0); }
  BrimelModuleSingle* module = nullptr;
};

TEST_F(ObjectStateInstantsGameTest, PhysicsSwitchesKeepOrEndTheWakeUpSwitchesAsAsked) {
  auto* sleeper = Find<BrimelASP>("Sleeper");
  auto* waker = Find<BrimelASP>("Waker");
  auto* loose = Find<BrimelASP>("Loose");
  ASSERT_TRUE(sleeper && waker && loose);
  // The starting states are checked first: Loose is dynamic from its m_bEnableOnStart and Sleeper
  // is not. Otherwise the later checks could pass without the script doing anything.
  EXPECT_EQ(loose->GetPhysicsType(), ActorSinglePhysics::kPhysicsTypeSingle);
  EXPECT_NE(sleeper->GetPhysicsType(), ActorSinglePhysics::kPhysicsTypeSingle);
  RunScript("ChangeScript");

  // Sleeper becomes dynamic although its wake-up switch is off, so the instant gets past the
  // switch without leaving it changed.
  EXPECT_EQ(sleeper->GetPhysicsType(), ActorSinglePhysics::kPhysicsTypeSingle);
  EXPECT_FALSE(sleeper->m_bWakeUpEnabled) << "not permanent: the switch is as it was";
  EXPECT_FALSE(BindWakeUp(sleeper));
  EXPECT_EQ(waker->GetPhysicsType(), ActorSinglePhysics::kPhysicsTypeSingle);
  // Waker began with the default switch, which is on, as Loose shows below. With m_bPermanent and
  // bOnlyOnce both set, the body stays dynamic while the object and its bind both end with the
  // switch off.
  EXPECT_FALSE(waker->m_bWakeUpEnabled) << "only once ends the switch off";
  EXPECT_FALSE(BindWakeUp(waker));
  // Freeze leaves m_bEnable out, and that turns the dynamic crate static; its wake-up switch keeps
  // the value it had.
  EXPECT_EQ(loose->GetPhysicsType(), 0);
  EXPECT_TRUE(loose->m_bWakeUpEnabled);
}

TEST_F(ObjectStateInstantsGameTest, AttachingFireAndClutchablesAreUndoneByTheSecondScript) {
  auto* cart = Find<ModelObject>("Cart");
  auto* box = Find<ModelObject>("Box");
  auto* torch = Find<Actor>("Torch");
  auto* packed = Find<Actor>("PackedTorch");
  ASSERT_TRUE(cart && box && torch && packed);
  // Has to come before the script runs: Light lists both torches, and only the activity on the
  // module tells them apart.
  packed->DeactivateOnModule();
  // A copy taken before attaching, used below both to show that the attach does not move the box
  // and that the cart later does.
  const vec3 boxAt = box->GetWorldPosition();
  RunScript("ChangeScript");

  EXPECT_EQ(box->GetParent(), static_cast<IControlObject*>(cart));
  EXPECT_STREQ(box->GetParentMeshElementName(), "") << "an unknown element: the cart as a whole";
  EXPECT_EQ(box->GetWorldPosition(), boxAt);
  EXPECT_FALSE(torch->IsFireOut());
  EXPECT_TRUE(packed->IsFireOut()) << "a target not active on the module is skipped";
  // The list holds exactly the instant's two references in their written order, so anything in it
  // before has been replaced.
  EXPECT_EQ(module->aClutchableObjects,
            (std::vector<ControlObject*>{Find<ControlObject>("Loose"), Find<ControlObject>("Box")}));

  // The cart is moved by 500 along x and z, and the box is read straight afterwards with no frame
  // in between, so the child's world position must follow its parent at once.
  cart->SetWorldPosition(vec3(1500, 0, 1500));
  const vec3 carried = box->GetWorldPosition();
  EXPECT_NE(carried, boxAt) << "the box rides on the cart";
  RunScript("UndoScript");
  EXPECT_EQ(box->GetParent(), nullptr);
  // Compared with the carried place and not with boxAt: going back to where the box stood before
  // the attach would be wrong here.
  EXPECT_EQ(box->GetWorldPosition(), carried) << "detached where it was, whatever bKeepWorldPos says";
  EXPECT_TRUE(torch->IsFireOut());
  EXPECT_EQ(torch->m_fFlammability, 0.0f) << "it cannot catch fire again";
  // NoneGrabbable names no objects, and an empty list replaces the old one just as a filled list
  // does, which clears it.
  EXPECT_TRUE(module->aClutchableObjects.empty());
}

// The platform link is checked from both ends: the bag knows its raft, and the raft was told of
// the bag.
TEST_F(ObjectStateInstantsGameTest, AnItemBoardsThePlatformAndADoorIsKickedTheWayAsked) {
  auto* raft = Find<PlatformDouble>("Raft");
  auto* bag = Find<InvObject>("Bag");
  auto* gate = Find<DoorDouble>("Gate");
  ASSERT_TRUE(raft && bag && gate);
  RunScript("RideScript");
  EXPECT_EQ(bag->GetPlatform(), static_cast<iact_Platform*>(raft));
  EXPECT_EQ(raft->riders, (std::vector<iact_PlatformMountedObject*>{bag}));
  // The script's LEFT reaches the door as direction 2, in a single kick.
  EXPECT_EQ(gate->kicks, (std::vector<int>{2})) << "LEFT is the counter-clockwise value";
}

}  // namespace
}  // namespace ai_test
