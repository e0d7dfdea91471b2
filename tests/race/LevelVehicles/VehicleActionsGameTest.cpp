// The vehicle, mounted-gun, torch and attachment actions on the bundled
// Oval, from its level file: scripts drive a trolley, board and leave a
// vehicle, set an AI driver's speed, tune a mounted gun and hang a box on a
// cart. No vehicle, gun or AI class stands in this game yet; the doubles
// record what the actions asked of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/model/mesh_description.h"
#include "scripting/LevelScript/Trigger.h"
#include "scripting/LevelScript/Vehicles/AimingActions.h"
#include "scripting/LevelScript/Vehicles/VehicleActions.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

using Calls = std::vector<std::string>;

// Numbers are cut to whole ones, so the expected lists stay short: -5.0 becomes "Gravity(-5)", but
// 0.5 would read as 0. Script values checked through this text should therefore be whole numbers.
std::string Call(const char* name, float a) { return std::string(name) + "(" + std::to_string(int(a)) + ")"; }
std::string Call(const char* name, float a, float b) {
  return std::string(name) + "(" + std::to_string(int(a)) + "," + std::to_string(int(b)) + ")";
}

// A path of one point: it stands where its model stands and has no next waypoint, so whatever
// follows it ends here.
class WaypointDouble : public ModelObject, public IWaypoint {
 public:
  static CRTTIGameScript<WaypointDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<WaypointDouble>(s_RTTI).Interface(IWaypoint::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetWaypointPosition() const override { return GetWorldPosition(); }
  IWaypoint* GetNextWaypoint() const override { return nullptr; }
};
// The first argument is the class name the level script uses, as in
// object("VehicleWaypointDouble", "Depot"), so the two have to change together. The same goes for
// the other doubles below.
CRTTIGameScript<WaypointDouble> WaypointDouble::s_RTTI("VehicleWaypointDouble", 0x2FA80,
                                                       &WaypointDouble::RegisterFields, &ModelObject::s_RTTI);

// Every request goes into one list of calls, so a test can check the order across different
// methods. Pushers and waypoints are kept in lists of their own because the text cannot hold an
// object.
class TrolleyDouble : public ModelObject, public IRailTrolley {
 public:
  static CRTTIGameScript<TrolleyDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<TrolleyDouble>(s_RTTI).Interface(IRailTrolley::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetControlMode(int mode) override { calls.push_back(Call("Mode", float(mode))); }
  void SetTargetSpeed(float speed) override { calls.push_back(Call("Target", speed)); }
  void SetSpeed(float speed, float distance) override { calls.push_back(Call("Speed", speed, distance)); }
  void Push(float speed, IGSObject* pusher) override {
    calls.push_back(Call("Push", speed));
    pushers.push_back(pusher);
  }
  void GoToPath(IWaypoint* waypoint) override {
    calls.push_back("GoToPath");
    waypoints.push_back(waypoint);
  }
  // Shares the waypoint list with GoToPath(), so that list shows the waypoints in the order the
  // two methods were called.
  void AccelerateToWaypoint(float speed, IWaypoint* waypoint) override {
    calls.push_back(Call("AccelTo", speed));
    waypoints.push_back(waypoint);
  }
  void SetGravityCoeff(float coefficient) override { calls.push_back(Call("Gravity", coefficient)); }
  Calls calls;
  std::vector<IGSObject*> pushers;
  std::vector<IWaypoint*> waypoints;
};
CRTTIGameScript<TrolleyDouble> TrolleyDouble::s_RTTI("VehicleTrolleyDouble", 0x2FA85, &TrolleyDouble::RegisterFields,
                                                     &ModelObject::s_RTTI);

// Boards whoever asks while empty and lets only its occupant out.
class SeatDouble : public ModelObject, public IGetInOutVehicle, public IJeep {
 public:
  static CRTTIGameScript<SeatDouble> s_RTTI;
  // Both interfaces are registered on one class, so the single object "Jeep" can be the cVehicle
  // of the get-in actions and the cCar of the car actions.
  static void RegisterFields() {
    RTTIFields<SeatDouble> f(s_RTTI);
    f.Interface(IGetInOutVehicle::s_RTTI);
    f.Interface(IJeep::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The call is recorded even when the seat is taken and nothing changes: calls tells what was
  // asked, occupant what came of it.
  void GetIn(Actor* actor) override {
    calls.push_back("In");
    if (!occupant) occupant = actor;
  }
  void GetOut(Actor* actor) override {
    calls.push_back("Out");
    // An actor who is not the occupant changes nothing, so an empty seat after a ride means that
    // the one who got in was also the one sent out.
    if (occupant == actor) occupant = nullptr;
  }
  Actor* GetOccupant() const override { return occupant; }
  // Kept apart from calls, so a driver who was never given a speed shows as an empty list and a
  // speed of 0 as one entry.
  void SetMoveSpeed(float speed) override { speeds.push_back(speed); }
  Actor* occupant = nullptr;
  Calls calls;
  std::vector<float> speeds;
};
CRTTIGameScript<SeatDouble> SeatDouble::s_RTTI("VehicleSeatDouble", 0x2FA82, &SeatDouble::RegisterFields,
                                               &ModelObject::s_RTTI);

// One class plays both parts in the gun script: Cannon is a controller, and Tower is a holder that
// hands out Cannon. Since Tower is a controller too, its own records show whether an action
// wrongly spoke to the holder itself.
class GunDouble : public ModelObject, public IAdvancedAimingController, public IWeaponHolderMount {
 public:
  static CRTTIGameScript<GunDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<GunDouble> f(s_RTTI);
    f.Interface(IAdvancedAimingController::s_RTTI);
    f.Interface(IWeaponHolderMount::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsShootingEnabled() const override { return shooting; }
  void EnableShooting() override { shooting = true; }
  void DisableShooting() override { shooting = false; }
  void SetAimMode(int mode) override { modes.push_back(mode); }
  void SetDirectionPoint(const vec3& point) override { direction = point; }
  void SetHorizontalRotateSpeed(float speed) override { horizontal = speed; }
  void SetVerticalRotateSpeed(float speed) override { vertical = speed; }
  void SetTarget(IGSObject* object) override {
    target = object;
    // Without this flag, a call with a null target would look the same as no call at all.
    targetSet = true;
  }
  void SetUsableByPlayer(bool usable) override { forPlayer = usable; }
  // Handed out by reference, so a setting written by an action lands directly in this double, and
  // one it leaves alone keeps what the test put there.
  AimingTuning& Tuning() override { return tuning; }
  // As a holder it hands out the gun it carries, which may be another one.
  IAdvancedAimingController* GetAimingController() const override { return carried; }

  bool shooting = false;
  std::vector<int> modes;
  vec3 direction{0, 0, 0};
  float horizontal = 0.0f;
  float vertical = 0.0f;
  IGSObject* target = nullptr;
  bool targetSet = false;
  // Starts at -1, which no bool gives, so 0 means that the gun was really closed to the player and
  // not just left alone.
  int forPlayer = -1;
  AimingTuning tuning;
  IAdvancedAimingController* carried = nullptr;
};
CRTTIGameScript<GunDouble> GunDouble::s_RTTI("VehicleGunDouble", 0x2FA83, &GunDouble::RegisterFields,
                                             &ModelObject::s_RTTI);

class TorchAIDouble : public ModelObject, public INewAIHuman, public IAITorchController {
 public:
  static CRTTIGameScript<TorchAIDouble> s_RTTI;
  // Only the AI interface is registered; the torch controller is reached through
  // GetTorchController().
  static void RegisterFields() { RTTIFields<TorchAIDouble>(s_RTTI).Interface(INewAIHuman::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The object is its own controller. The getter is const but must return an interface that can be
  // changed, hence the cast. Clearing hasController turns the same guard into one without a
  // controller.
  IAITorchController* GetTorchController() const override {
    return hasController ? const_cast<TorchAIDouble*>(this) : nullptr;
  }
  void DropTorch() override { calls.push_back("Drop"); }
  void EnableTorch(float size) override { calls.push_back(Call("Enable", size)); }
  void DisableTorch() override { calls.push_back("Disable"); }
  bool hasController = true;
  Calls calls;
};
CRTTIGameScript<TorchAIDouble> TorchAIDouble::s_RTTI("VehicleTorchAIDouble", 0x2FA84, &TorchAIDouble::RegisterFields,
                                                     &ModelObject::s_RTTI);

// This text is added to the end of the Oval's level file. Each test has its own trigger, which
// starts with bEnabled 0, so nothing runs until the test enables it and the doubles can be
// prepared first. An action's result may depend on those listed before it: Toggle2 gets the driver
// out only because Toggle1 got him in. Fields left out are part of the tests as well, such as the
// speed of KeepSpeed or the action of Stop. The object names are the ones the tests pass to
// Find().
constexpr const char* kVehicleScript = R"(
object("VehicleWaypointDouble", "Depot") {
  position([500, 0, 500])
}
object("VehicleTrolleyDouble", "Trolley")
object("ModelObject", "Miner") {
  position([100, 0, 0])
}
object("act_RailTrolleyControl", "Stop") {
  ref("cTrolley", "Trolley")
}
object("act_RailTrolleyControl", "Launch") {
  ref("cTrolley", "Trolley")
  enum("eControlMode", "ERailTrolleyControlMode::STATIC")
  enum("eAction", "ERailTrolleyAction::SET_SPEED")
  float("fSpeed", 1000)
  float("fAccelDistance", 500)
}
object("act_RailTrolleyControl", "ToDepot") {
  ref("cTrolley", "Trolley")
  ref("cStartWaypoint", "Depot")
  enum("eControlMode", "ERailTrolleyControlMode::ON_PATH_FREE")
  enum("eAction", "ERailTrolleyAction::GOTO_PATH")
}
object("act_RailTrolleyControl", "Shove") {
  ref("cTrolley", "Trolley")
  ref("cPusher", "Miner")
  enum("eAction", "ERailTrolleyAction::PUSH")
  float("fSpeed", 300)
}
object("act_RailTrolleyControl", "Brake") {
  ref("cTrolley", "Trolley")
  ref("cStartWaypoint", "Depot")
  enum("eAction", "ERailTrolleyAction::ACCEL_TO_WAYPOINT")
  float("fSpeed", 50)
}
object("act_RailTrolleyControl", "Float") {
  ref("cTrolley", "Trolley")
  enum("eAction", "ERailTrolleyAction::SET_GRAVITY_COEFF")
  float("fGravityCoeff", -5)
}
object("act_CarControl", "Park") {
  ref("cCar", "Jeep")
  float("fMoveSpeed", 0)
}
object("act_CarControl", "KeepSpeed") {
  ref("cCar", "Jeep")
}
object("act_RailTrolleyControl", "Signal") {
  ref("cTrolley", "Trolley")
  enum("eAction", "ERailTrolleyAction::INVOKE_ACTION")
  ref("m_Actions", "Park")
  ref("m_Actions", "KeepSpeed")
}
object("Trigger", "TrolleyScript") {
  ref("aActions", "Stop")
  ref("aActions", "Launch")
  ref("aActions", "ToDepot")
  ref("aActions", "Shove")
  ref("aActions", "Brake")
  ref("aActions", "Float")
  ref("aActions", "Signal")
  int("nTimes", 1)
  bool("bEnabled", 0)
}

object("VehicleSeatDouble", "Jeep")
object("Actor", "Driver") {
  text("m_sMeshName", "box40.msh")
}
object("act_ActorGetInOut", "Toggle1") {
  ref("cVehicle", "Jeep")
  ref("cActor", "Driver")
  enum("eAction", "EGetInOut::_TOGGLE_GET_IN_OUT")
}
object("act_ActorGetInOut", "Toggle2") {
  ref("cVehicle", "Jeep")
  ref("cActor", "Driver")
  enum("eAction", "EGetInOut::_TOGGLE_GET_IN_OUT")
}
object("act_ActorGetInOut", "Stay") {
  ref("cVehicle", "Jeep")
  ref("cActor", "Driver")
  enum("eAction", "EGetInOut::_LEAVE")
}
object("act_ActorGetInOut", "Nobody") {
  ref("cVehicle", "Jeep")
}
object("Trigger", "RideScript") {
  ref("aActions", "Toggle1")
  ref("aActions", "Toggle2")
  ref("aActions", "Stay")
  ref("aActions", "Nobody")
  int("nTimes", 1)
  bool("bEnabled", 0)
}

object("VehicleGunDouble", "Cannon")
object("VehicleGunDouble", "Tower")
object("ModelObject", "Tank") {
  position([700, 20, -300])
}
object("act_AimingControl", "Arm") {
  ref("cController", "Cannon")
  enum("eEnabledShooting", "EEnableDisableLeave::_ENABLE")
  enum("eEnabledForPlayer", "EEnableDisableLeave::_DISABLE")
  bool("bChangeTarget", 1)
  ref("cTarget", "Tank")
  float("fMinDistance", 100)
  float("fTimeBetweenShotsRandomAddMax", 3)
  float("fRotateSpeed", 45)
}
object("act_AimingControl", "Face") {
  ref("cWeaponHolder", "Tower")
  ref("cSetDirectionTarget", "Tank")
}
object("Trigger", "GunScript") {
  ref("aActions", "Arm")
  ref("aActions", "Face")
  bool("bEnabled", 0)
}

object("VehicleTorchAIDouble", "Guard")
object("act_TorchControl", "Light") {
  ref("cTarget", "Guard")
  float("fLightSize", 250)
}
object("act_TorchControl", "Dark") {
  ref("cTarget", "Guard")
  enum("eAction", "ETorchAction::_DISABLE")
}
object("act_TorchControl", "Drop") {
  ref("cTarget", "Guard")
  enum("eAction", "ETorchAction::_DROP")
}
object("Trigger", "TorchScript") {
  ref("aActions", "Light")
  ref("aActions", "Dark")
  ref("aActions", "Drop")
  bool("bEnabled", 0)
}

object("ModelObject", "Cart") {
  text("m_sMeshName", "box40.msh")
  position([1000, 0, 1000])
}
object("ModelObject", "Box") {
  text("m_sMeshName", "box40.msh")
  position([1300, 50, 1000])
}
object("act_Attach", "Orphan") {
  ref("cChild", "Box")
}
object("act_Attach", "Load") {
  ref("cChild", "Box")
  ref("cParent", "Cart")
}
object("Trigger", "LoadScript") {
  ref("aActions", "Orphan")
  ref("aActions", "Load")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_Attach", "Unload") {
  ref("cChild", "Box")
  ref("cParent", "Cart")
  enum("cType", "EAttach::_DETACH")
}
object("Trigger", "UnloadScript") {
  ref("aActions", "Unload")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class VehicleActionsGameTest : public OvalRaceFixture {
 protected:
  // The mesh folder and the extended level file have to be in place before BootOval(), which loads
  // the level: the script's objects come from that file, and some of them name box40.msh.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kVehicleScript});
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  // Gives null both for an unknown name and for an object of another class, so callers check the
  // result before using it.
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Enables the trigger and lets a second pass, so that its whole list of actions has run when
  // this returns. If the trigger is missing, the ASSERT leaves only this helper, and the calling
  // test goes on to its own checks.
  void RunScript(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Seconds(1.0);
  }
};

TEST_F(VehicleActionsGameTest, TrolleyScriptDrivesTheTrolleyStepByStep) {
  auto* trolley = Find<TrolleyDouble>("Trolley");
  auto* jeep = Find<SeatDouble>("Jeep");
  ASSERT_TRUE(trolley && jeep);
  RunScript("TrolleyScript");

  // Stop gives neither mode nor action and so yields the first two calls. Launch asks for STATIC,
  // recorded as 1, before its speed 1000 over distance 500. ToDepot asks for mode 3 itself, and
  // going to the path adds mode 5 before GoToPath. Shove, Brake and Float give no mode, so none is
  // recorded for them. Signal asks nothing of the trolley; its effect is checked on the jeep.
  const Calls expected = {
      "Target(0)", "Speed(0,0)",                       // the defaults stop at once, the mode stays
      "Mode(1)",   "Target(1000)", "Speed(1000,500)",  // a mode asked first, then the speed
      "Mode(3)",   "Mode(5)",      "GoToPath",         // a path is always followed by position
      "Push(300)", "AccelTo(50)",  "Gravity(-5)"};
  EXPECT_EQ(trolley->calls, expected);
  // The list holds one entry because only Shove pushes, and it names Miner as cPusher.
  EXPECT_EQ(trolley->pushers, (std::vector<IGSObject*>{Find<ModelObject>("Miner")}));
  auto* depot = Find<WaypointDouble>("Depot");
  // Depot appears twice: once from ToDepot through GoToPath() and once from Brake through
  // AccelerateToWaypoint().
  EXPECT_EQ(trolley->waypoints, (std::vector<IWaypoint*>{depot, depot}));
  // Signal runs both Park and KeepSpeed. Park gives 0 and leaves the one entry; KeepSpeed gives no
  // speed, stays at the default and adds nothing.
  EXPECT_EQ(jeep->speeds, (std::vector<float>{0.0f})) << "0 is applied, only -1 leaves the driver alone";
}

TEST_F(VehicleActionsGameTest, TogglingTwiceOnAnEmptyVehicleGetsInThenOut) {
  auto* jeep = Find<SeatDouble>("Jeep");
  ASSERT_NE(jeep, nullptr);
  RunScript("RideScript");
  // Toggle1 finds the seat empty and sends the driver in. Toggle2 then finds him there and sends
  // him out. Stay has an actor but asks for no change, and Nobody has no actor, so the list ends
  // after two calls.
  EXPECT_EQ(jeep->calls, (Calls{"In", "Out"})) << "leave and a missing actor ask nothing";
  EXPECT_EQ(jeep->occupant, nullptr);
}

TEST_F(VehicleActionsGameTest, GunScriptTunesTheControllerAndKeepsTheHoldersOne) {
  auto* cannon = Find<GunDouble>("Cannon");
  auto* tower = Find<GunDouble>("Tower");
  auto* tank = Find<ModelObject>("Tank");
  auto* face = Find<act_AimingControl>("Face");
  ASSERT_TRUE(cannon && tower && tank && face);
  // Face names only Tower as its holder and no controller, so this link, set before the script
  // runs, is what leads it to Cannon.
  tower->carried = cannon;
  // The gun already shoots when Arm enables shooting. That is the case under test: a request for
  // the state it is already in must not touch the aim mode.
  cannon->shooting = true;
  // Arm sets a minimum distance but no maximum, so this value has to come through the script
  // unchanged.
  cannon->tuning.m_fMaxTargetDistance = 7000;
  RunScript("GunScript");

  // The single entry comes from Face, which gives a direction to turn to; Arm runs before it and
  // adds none.
  EXPECT_EQ(cannon->modes, (std::vector<int>{1})) << "enabling a shooting gun changes no mode; facing turns it";
  EXPECT_TRUE(cannon->shooting);
  EXPECT_EQ(cannon->forPlayer, 0);
  EXPECT_TRUE(cannon->targetSet);
  EXPECT_EQ(cannon->target, static_cast<IGSObject*>(tank));
  EXPECT_EQ(cannon->tuning.m_fMinTargetDistance, 100.0f);
  EXPECT_EQ(cannon->tuning.m_fMaxTargetDistance, 7000.0f) << "-1 leaves a setting as it was";
  EXPECT_EQ(cannon->tuning.m_fTimeBetweenShotsRandomMax, 3.0f);
  // Arm gives one fRotateSpeed of 45, and the action passes it on to both axes.
  EXPECT_EQ(cannon->horizontal, 45.0f);
  EXPECT_EQ(cannon->vertical, 45.0f);
  EXPECT_EQ(cannon->direction, tank->GetWorldPosition());
  // The script never sets this field. The action filled it in when it got the gun from Tower, and
  // the second part of the test builds on that.
  EXPECT_EQ(face->cController, static_cast<IAdvancedAimingController*>(cannon)) << "the holder's gun is kept";
  EXPECT_TRUE(tower->modes.empty());

  // Disabling the kept gun needs the holder no more.
  tower->carried = nullptr;
  // The same action is used again with new settings. Tower is still its holder but now hands out
  // null, so the gun can only be reached through the controller kept from the first run. The
  // direction target is cleared so that no turning adds a mode of its own.
  face->eEnabledShooting = EEnableDisableLeave::_DISABLE;
  face->cSetDirectionTarget = nullptr;
  face->Invoke();
  // The 1 is left from the script run; disabling the shooting gun adds the 0 behind it.
  EXPECT_EQ(cannon->modes, (std::vector<int>{1, 0}));
  EXPECT_FALSE(cannon->shooting);
}

TEST_F(VehicleActionsGameTest, TorchScriptLightsPutsOutAndDropsTheTorch) {
  auto* guard = Find<TorchAIDouble>("Guard");
  ASSERT_NE(guard, nullptr);
  RunScript("TorchScript");
  // The three calls come in the order of the trigger's list, with Light's fLightSize of 250 passed
  // on as the torch size.
  EXPECT_EQ(guard->calls, (Calls{"Enable(250)", "Disable", "Drop"}));

  // The trigger fired its one time; its chain runs again from the first action.
  guard->hasController = false;
  // Cleared so that the list below holds the second run only.
  guard->calls.clear();
  // Only Light is invoked, yet the drop arrives: the actions are still chained, so Dark and Drop
  // follow during the second that passes next. Light and Dark find no controller and ask nothing.
  Find<act_TorchControl>("Light")->Invoke();
  Seconds(1.0);
  EXPECT_EQ(guard->calls, (Calls{"Drop"})) << "without a controller only the drop is left";
}

TEST_F(VehicleActionsGameTest, AttachHangsTheBoxWhereItIsAndDetachTakesItOff) {
  auto* cart = Find<ModelObject>("Cart");
  auto* box = Find<ModelObject>("Box");
  ASSERT_TRUE(cart && box);
  const vec3 boxAt = box->GetWorldPosition();
  auto* orphan = Find<act_Attach>("Orphan");
  ASSERT_NE(orphan, nullptr);
  // Invoked alone and checked before LoadScript runs, because that trigger also fires Load, which
  // would give the box a parent.
  orphan->Invoke();
  EXPECT_EQ(box->GetParent(), nullptr) << "no parent: nothing";

  RunScript("LoadScript");
  EXPECT_EQ(box->GetParent(), static_cast<IControlObject*>(cart));
  // Attaching must not move the box. It stays at (1300, 50, 1000), which is 300 along x and 50 up
  // from the cart.
  EXPECT_EQ(box->GetWorldPosition(), boxAt);
  // Moves the cart by 500 along x and z, so a box that kept its distance would now be at (1800,
  // 50, 1500). The check asks only that it has moved.
  cart->SetWorldPosition(vec3(1500, 0, 1500));
  const vec3 carried = box->GetWorldPosition();
  EXPECT_NE(carried, boxAt) << "the box rides on the cart";

  RunScript("UnloadScript");
  EXPECT_EQ(box->GetParent(), nullptr);
  // Compared with the place the cart brought it to, not with boxAt: detaching leaves the box where
  // it is and does not send it back to where it was loaded.
  EXPECT_EQ(box->GetWorldPosition(), carried);
}

}  // namespace
}  // namespace ai_test
