// The player switchboard against a player that offers every control
// interface: which operations each setting reaches, with which values, in
// the order the scene needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "scripting/LevelScript/Control/PlayerConditions.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Control/GameStateConditions.h"
#include "scripting/LevelScript/Control/PlayerControl.h"
#include "scripting/LevelScript/Control/WaitActions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

// The race's pawn offers none of these; a later player being will.
class ControlledPlayer : public PlayerBeingKelvo,
                         public IControlledBeing,
                         public IBeingWeaponController,
                         public IPlayerControl,
                         public IPlayerDamage,
                         public IHorseRider {
 public:
  // Level text creates this double by the class name given to this descriptor, as in
  // object("ControlledPlayer", "Rider"), and the tests then look it up by its object name.
  static CRTTIGameScript<ControlledPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Each control override below writes one line of text to calls and changes nothing else, so one
  // vector comparison checks the operations, their arguments and their order together.
  void EnableMovement(bool on) override { Log("movement", on); }
  void StopInstantly() override { Log("stop"); }
  void EnableSquint(bool on) override { Log("squint", on); }
  void SetUseLightsForVisibility(bool on) override { Log("lights for visibility", on); }
  void EnableWeaponChange(bool on) override { Log("weapon change", on); }
  void HolsterWeapons() override { Log("holster"); }
  void RestoreHolsteredWeapons(float delay) override { Log("restore " + Numbers({delay})); }
  void PutWeaponInHands(int weapon) override { Log("put " + std::to_string(weapon)); }
  void SetRemoveAllInventoryOnWeaponThrow(bool on) override { Log("remove on throw", on); }
  bool IsAlternateFireOn() const override { return alternateFire; }
  void ForceDuck(bool on) override { Log("duck", on); }
  // The flag means disable, so switching the cover system off arrives here as true and is logged
  // as "cover off on".
  void DisableCoverSystem(bool off) override { Log("cover off", off); }
  void EnableKicking(bool on) override { Log("kicking", on); }
  void EnablePunching(bool on) override { Log("punching", on); }
  void EnableClimbing(bool on) override { Log("climbing", on); }
  void EnableGetInOut(bool on) override { Log("get in out", on); }
  void EnableShooting(bool on) override { Log("shooting", on); }
  void EnableConcentrationMode(bool on) override { Log("concentration", on); }
  // Element i belongs to object i, so elements must be at least as long as objects, and no object
  // may be null. Empty lists still leave an entry: "look at", or "look at static" when fixed is
  // true.
  void SetLookAtTargets(const qrv::vector<IGSObject*>& objects, const qrv::vector<qrv::string>& elements,
                        bool fixed) override {
    std::string entry = "look at";
    for (size_t i = 0; i < objects.size(); ++i) {
      entry += std::string(" ") + objects[i]->GetName() + "." + elements[i].c_str();
    }
    Log(entry + (fixed ? " static" : ""));
  }
  // The flags are cast to float so that they fit the one list Numbers takes. Values as small as
  // those used here convert exactly, so 7 prints as "7".
  void SetLookAtSmooth(float maxSpeed, float epsilon, int flags) override {
    Log("smooth " + Numbers({maxSpeed, epsilon, float(flags)}));
  }
  void SetLookAtMotion(float accel, float decel, float maxSpeed, float epsilon, int flags) override {
    Log("motion " + Numbers({accel, decel, maxSpeed, epsilon, float(flags)}));
  }
  void SetLookAtFreedom(float freedom, float returnSpeed) override { Log("freedom " + Numbers({freedom, returnSpeed})); }
  void SetZoomSpeed(float speed) override { Log("zoom speed " + Numbers({speed})); }
  void SetZoom(float zoom, float maxAngle, float delay) override { Log("zoom " + Numbers({zoom, maxAngle, delay})); }
  // The object's name goes into the entry, so object must not be null. Barn at distance 50 and
  // speed 1 gives "move to Barn 50 1".
  void MoveToTarget(IGSObject* object, float distance, int speed) override {
    Log(std::string("move to ") + object->GetName() + " " + Numbers({distance, float(speed)}));
  }
  void SetBulletTimeCharge(float level) override { Log("charge " + Numbers({level})); }
  void StartBulletTime(int type) override { Log("bullet time " + std::to_string(type)); }
  void StopBulletTime() override { Log("bullet time stop"); }
  void AllowDamageIfCantMove(bool on) override { Log("damage if still", on); }

  IHorse* GetHorse() const override { return horse; }
  // Derived from horse, so this answer and GetHorse cannot disagree: setting the one field is
  // enough to put the player on a horse.
  bool IsOnHorse() const override { return horse != nullptr; }

  // Grows for as long as the object lives and is not cleared between actions. Tests that want an
  // empty list load a new level and so get a new player.
  std::vector<std::string> calls;
  IHorse* horse = nullptr;
  bool alternateFire = false;

 private:
  void Log(const std::string& entry) { calls.push_back(entry); }
  // Log("movement", true) becomes "movement on". Calls without a flag take the overload above and
  // log the bare entry, as "stop" does.
  void Log(const std::string& entry, bool on) { calls.push_back(entry + (on ? " on" : " off")); }
  // Joins the values with single spaces. The %g format drops trailing zeros, so {180, 1, 7}
  // becomes "180 1 7" and a fraction such as 0.5 stays "0.5". The expected strings in the tests
  // must follow that format.
  static std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) {
      // With its default six significant digits, %g needs far fewer than 32 characters for any
      // float, so the text is not cut off.
      char number[32];
      std::snprintf(number, sizeof number, "%g", v);
      text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
  }
};
CRTTIGameScript<ControlledPlayer> ControlledPlayer::s_RTTI("ControlledPlayer", 0x2F9D8, &NoRTTIFields,
                                                           &PlayerBeingKelvo::s_RTTI);

// A player being whose control keeps the scene that waits for each of its
// operations.
class WaitingPlayer : public ControlledPlayer, public IPlayerControlWaiters {
 public:
  static CRTTIGameScript<WaitingPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return true; }
  // The slot indexes the array directly, so it must be 0, 1 or 2. The pointer is borrowed: this
  // double neither deletes the waiter nor tells it when an operation ends. The test plays that end
  // by clearing the slot and calling CheckInvokeNext on the action.
  void SetWaiter(ESlot slot, Action* waiter) override { waiters[slot] = waiter; }
  Action* GetWaiter(ESlot slot) const override { return waiters[slot]; }
  // Starts as all null, so a slot that still reads null after the scene has run was not claimed by
  // the action. The MOVE_TO check relies on this.
  Action* waiters[3] = {};
};
CRTTIGameScript<WaitingPlayer> WaitingPlayer::s_RTTI("WaitingPlayer", 0x2FA60, &NoRTTIFields,
                                                     &ControlledPlayer::s_RTTI);

// A horse that notes who used it and how instead of acting on it. Its rider is set by hand and is
// independent of the horse field of ControlledPlayer, so a test can put either side in place
// without the other.
class HorseDouble : public TriggerObject, public IHorse {
 public:
  static CRTTIGameScript<HorseDouble> s_RTTI;
  // Adds IHorse to the interfaces the class's RTTI declares, which the player doubles above do not
  // do for theirs, as they register no fields.
  static void RegisterFields() { RTTIFields<HorseDouble>(s_RTTI).Interface(IHorse::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetRider() const override { return rider; }
  void SetForcedAcceleration(float) override {}
  void SetForcedDeceleration(float) override {}
  IGSObject* rider = nullptr;
  int Use(IUsingActor* user, int type) override {
    uses.push_back({user, type});
    return 0;
  }
  // One entry for each use, in call order, with the user pointer kept exactly as it was passed,
  // null included.
  std::vector<std::pair<IUsingActor*, int>> uses;
};
CRTTIGameScript<HorseDouble> HorseDouble::s_RTTI("HorseDouble", 0x2F9D9, &HorseDouble::RegisterFields,
                                                 &TriggerObject::s_RTTI);

// An AI rider whose place in mounting is one character: 'M' mounted, 'u' getting up, 'd' getting
// down. Any other value, such as the initial '-', means none of these. As there is a single field,
// two of the states cannot hold at once.
class HorsemanAI : public BrimelActor, public INewAI, public IAIHorseman {
 public:
  static CRTTIGameScript<HorsemanAI> s_RTTI;
  static void RegisterFields() { RTTIFields<HorsemanAI>(s_RTTI).Interface(INewAI::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IAIController* GetAIController() const override { return nullptr; }
  int GetAlarmLevel() const override { return 0; }
  bool IsMounted() const override { return state == 'M'; }
  bool IsMounting() const override { return state == 'u'; }
  bool IsDismounting() const override { return state == 'd'; }
  // The target counts only while mounting, so a horse left in target after the state has moved on
  // gives false. While mounting with no target set, a real horse does not match, which is how the
  // test below plays mounting another horse.
  bool IsMountingHorse(IHorse* horse) const override { return IsMounting() && horse == target; }
  bool IsDismountingHorse(IHorse* horse) const override { return IsDismounting() && horse == target; }
  char state = '-';
  IHorse* target = nullptr;
};
CRTTIGameScript<HorsemanAI> HorsemanAI::s_RTTI("HorsemanAI", 0x2F9DC, &HorsemanAI::RegisterFields,
                                               &BrimelActor::s_RTTI);

// A vehicle with a single place: seated is both the occupant and the sign that the place is taken.
class SeatsDouble : public GameObject, public ISeatVehicle {
 public:
  static CRTTIGameScript<SeatsDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<SeatsDouble>(s_RTTI).Interface(ISeatVehicle::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The check for null matters when the wagon is empty: without it a null being would equal the
  // null occupant and count as seated.
  bool IsSeated(IGSObject* being) const override { return being && being == seated; }
  bool AreSeatsFree() const override { return seated == nullptr; }
  IGSObject* seated = nullptr;
};
CRTTIGameScript<SeatsDouble> SeatsDouble::s_RTTI("SeatsDouble", 0x2F9DD, &SeatsDouble::RegisterFields,
                                                 &GameObject::s_RTTI);

class PlayerControlTest : public LevelScriptTest {
 protected:
  // Loads a new level around one act_PlayerControl named Scene, runs it once for the player Rider
  // and returns what the player logged. The fields go inside Scene, while more is placed before it
  // and declares extra objects that Scene can refer to. No frames are run, so the result holds
  // just what the action does within the call that starts it.
  std::vector<std::string> Calls(const std::wstring& fields, const std::wstring& more = L"") {
    level = nullptr;
    if (!LoadLevel(L"object(\"ControlledPlayer\", \"Rider\")\nobject(\"ModelObject\", \"Barn\")\n"
                   L"object(\"ModelObject\", \"Horse\")\n" + more +
                       L"object(\"act_PlayerControl\", \"Scene\") {\n" + fields + L"}\n",
                   "BrimelModuleSingle")) {
      // Gtest's ASSERT macros need a function returning void, so a failed load is reported as an
      // entry that no expected list contains. The comparison in the caller then fails without
      // touching a null level.
      return {"no level"};
    }
    auto* rider = Find<ControlledPlayer>("Rider");
    // The player has to be set on the module before the chain runs, because Scene itself names no
    // player.
    dynamic_cast<BrimelModuleSingle*>(level)->SetPlayer(rider);
    RunActionChain(Actions({Find<Action>("Scene")}));
    // Returned by value, so the list stays valid when the next call replaces the level and its
    // player.
    return rider->calls;
  }
};

// The switch reaches the module and, through it, the player that takes it.
TEST_F(PlayerControlTest, TheLightsVisibilityActionSwitchesTheModuleAndThePlayer) {
  for (const bool on : {true, false}) {
    level = nullptr;
    ASSERT_TRUE(LoadLevel(std::wstring(L"object(\"ControlledPlayer\", \"Rider\")\n"
                                       L"object(\"act_UseLightsForPlayerVisibility\", \"Lights\") {\n"
                                       L"  ref(\"cPlayer\", \"Rider\")\n  bool(\"bUseLights\", ") +
                              (on ? L"1" : L"0") + L")\n}\n",
                          "BrimelModuleSingle"));
    auto* rider = Find<ControlledPlayer>("Rider");
    auto* module = dynamic_cast<BrimelModuleSingle*>(level);
    module->SetPlayer(rider);
    // Starts from the opposite value, so the check below can pass only if the action wrote the
    // flag.
    module->bUseLevelLightsForPlayerVisibility = !on;
    RunActionChain(Actions({Find<Action>("Lights")}));
    EXPECT_EQ(module->bUseLevelLightsForPlayerVisibility, on);
    EXPECT_EQ(rider->calls, (std::vector<std::string>{std::string("lights for visibility") + (on ? " on" : " off")}));
  }
}

// With no field set, the two turning calls are all that reaches the player. The other settings
// must therefore default to leaving things alone, and a new setting with an active default would
// show up here.
TEST_F(PlayerControlTest, DefaultsKeepTheLookAndSetOnlyItsTurning) {
  EXPECT_EQ(Calls(L""), (std::vector<std::string>{"smooth 180 1 7", "freedom 0 30"}));
  // The level text names no look target, yet the action holds one: a LookAtLast with a private
  // owner. It adds no "look at" entry to the calls, which is how the present look is kept.
  EXPECT_NE(dynamic_cast<LookAtLast*>(Find<act_PlayerControl>("Scene")->cLookAtTarget), nullptr);
  EXPECT_NE(Find<act_PlayerControl>("Scene")->cLookAtTarget->GetPrivateOwner(), nullptr);
}

TEST_F(PlayerControlTest, EachSettingReachesItsOperationInTheScenesOrder) {
  // Each row gives the fields written into Scene and the calls expected from them. The order of
  // the calls is the action's own and not that of the fields: kicking is written before shooting
  // but arrives after it. Some settings depend on another: bInstantStop adds "stop" when movement
  // is disabled but not when it is enabled, and fZoom 0 sends nothing, while 2 sends the zoom with
  // its default angle 30 and delay 1, then the speed.
  struct Case {
    std::wstring fields;
    std::vector<std::string> calls;
  } cases[] = {
      {L"  enum(\"ePutWeaponInHand\", \"EWeaponToPutInHands::_BOTH_PISTOLS\")\n", {"put 2", "put 1"}},
      {L"  enum(\"ePutWeaponInHand\", \"EWeaponToPutInHands::_NONE\")\n", {"put -1"}},
      {L"  enum(\"ePlayerMovement\", \"EEnableDisableLeave::_DISABLE\")\n  bool(\"bInstantStop\", 1)\n",
       {"movement off", "stop"}},
      {L"  enum(\"ePlayerMovement\", \"EEnableDisableLeave::_ENABLE\")\n  bool(\"bInstantStop\", 1)\n", {"movement on"}},
      // Weapon change opens before and closes after the weapons move.
      {L"  enum(\"eWeaponChange\", \"EEnableDisableLeave::_DISABLE\")\n"
       L"  enum(\"eHolsterWeapons\", \"EHolsterWeapons::_RESTORE_HOLSTERED_WEAPONS\")\n  float(\"fHolsterWeaponsDelay\", 2)\n",
       {"restore 2", "weapon change off"}},
      {L"  enum(\"eWeaponChange\", \"EEnableDisableLeave::_ENABLE\")\n"
       L"  enum(\"eHolsterWeapons\", \"EHolsterWeapons::_HOLSTER_WEAPONS\")\n",
       {"weapon change on", "holster"}},
      {L"  enum(\"ePlayerKicking\", \"EEnableDisableLeave::_DISABLE\")\n"
       L"  enum(\"ePlayerShooting\", \"EEnableDisableLeave::_ENABLE\")\n  enum(\"eBulletTime\", \"EStartStopLeave::_START\")\n"
       L"  enum(\"eBulletTimeType\", \"BULLETTIME_AIM\")\n",
       {"shooting on", "kicking off", "bullet time 1"}},
      {L"  float(\"fZoom\", 0)\n", {}},
      {L"  float(\"fZoom\", 2)\n", {"zoom 2 30 1", "zoom speed 10"}},
      {L"  bool(\"bLookAtSmooth\", 0)\n", {"motion 150 250 180 1 7"}},
      {L"  enum(\"m_CoverSystem\", \"EEnableDisableLeave::_DISABLE\")\n  float(\"fBulletTimeChargeLevel\", 1)\n"
       L"  enum(\"eAllowDamageIfCantMove\", \"EEnableDisableLeave::_ENABLE\")\n  ref(\"m_MoveToTargetObject\", \"Barn\")\n",
       {"damage if still on", "charge 1", "cover off on", "move to Barn 50 1"}},
  };
  for (const Case& c : cases) {
    // A new level and player for each row, so no call carries over from the row before.
    std::vector<std::string> calls = Calls(c.fields);
    // Every case ends its look with the default turning, left out of the table.
    std::erase_if(calls, [](const std::string& call) {
      // Only these exact texts are dropped. The row that turns bLookAtSmooth off therefore keeps
      // its "motion" entry, and a changed default would appear as an extra call in the rows.
      return call == "smooth 180 1 7" || call == "freedom 0 30";
    });
    // Narrowing character by character is enough for the message, as the field texts are plain
    // ASCII.
    EXPECT_EQ(calls, c.calls) << std::string(c.fields.begin(), c.fields.end());
  }
}

// AtBarn names no element and is handed over with "Head", AtHorse brings its own "Saddle", and
// AtNothing has no object and is left out. It stands between the other two in the list, so the
// test also shows that skipping it does not pair an object with the wrong element.
TEST_F(PlayerControlTest, LookAtTargetsHandOverTheirObjectsAndElements) {
  const std::wstring targets =
      L"object(\"LookAtObject\", \"AtBarn\") {\n  ref(\"cObject\", \"Barn\")\n}\n"
      L"object(\"LookAtObject\", \"AtHorse\") {\n  ref(\"cObject\", \"Horse\")\n  text(\"sObjectElement\", \"Saddle\")\n}\n"
      L"object(\"LookAtObject\", \"AtNothing\")\n"
      L"object(\"LookAtStaticObjects\", \"Both\") {\n  ref(\"aTargets\", \"AtBarn\")\n  ref(\"aTargets\", \"AtNothing\")\n"
      L"  ref(\"aTargets\", \"AtHorse\")\n}\n"
      L"object(\"LookAtObjects\", \"Moving\") {\n  ref(\"aTargets\", \"AtHorse\")\n}\n"
      L"object(\"LookAtNoTarget\", \"Free\")\n";
  // The look is the first call, ahead of the turning settings, so index 0 picks it out.
  EXPECT_EQ(Calls(L"  ref(\"cLookAtTarget\", \"Both\")\n", targets)[0], "look at Barn.Head Horse.Saddle static");
  // Three targets are listed, but the one without an object is not counted.
  EXPECT_EQ(Find<LookAtObjects>("Both")->CountTargets(), 2);
  EXPECT_EQ(Calls(L"  ref(\"cLookAtTarget\", \"Moving\")\n", targets)[0], "look at Horse.Saddle");
  // LookAtNoTarget still makes the call, with empty lists and the fixed flag set. This differs
  // from the default target, which makes no such call.
  EXPECT_EQ(Calls(L"  ref(\"cLookAtTarget\", \"Free\")\n", targets)[0], "look at static");
}

TEST_F(PlayerControlTest, TheHorseActionUsesTheNamedHorseOrTheRiddenOne) {
  ASSERT_TRUE(LoadLevel(L"object(\"ControlledPlayer\", \"Rider\")\nobject(\"HorseDouble\", \"Named\")\n"
                        L"object(\"HorseDouble\", \"Ridden\")\n"
                        L"object(\"act_PlayerOnHorse\", \"Pat\") {\n  ref(\"cHorse\", \"Named\")\n"
                        L"  enum(\"eAction\", \"EHorseActions::_ACTION_PAT\")\n}\n"
                        L"object(\"act_PlayerOnHorse\", \"Off\") {\n  enum(\"eAction\", \"EHorseActions::_ACTION_DISMOUNT\")\n}\n",
                        "BrimelModuleSingle"));
  auto* rider = Find<ControlledPlayer>("Rider");
  auto* named = Find<HorseDouble>("Named");
  auto* ridden = Find<HorseDouble>("Ridden");
  dynamic_cast<BrimelModuleSingle*>(level)->SetPlayer(rider);
  // Off names no horse and the player rides none, so there is nothing to use and the action must
  // pass quietly.
  RunActionChain(Actions({Find<Action>("Off")}));
  EXPECT_TRUE(ridden->uses.empty() && named->uses.empty()) << "no horse ridden, none named";
  rider->horse = ridden;
  // Both actions run with the player on Ridden. Pat must still go to Named, since a named horse
  // comes before the ridden one, and Off must fall back to Ridden.
  RunActionChain(Actions({Find<Action>("Pat"), Find<Action>("Off")}));
  ASSERT_EQ(named->uses.size(), 1u);
  EXPECT_EQ(named->uses[0].second, 18);
  // Use receives an IUsingActor pointer, so the player is put through the same cast before the two
  // are compared.
  EXPECT_EQ(named->uses[0].first, dynamic_cast<IUsingActor*>(rider)) << "the player, as far as it uses objects";
  ASSERT_EQ(ridden->uses.size(), 1u);
  EXPECT_EQ(ridden->uses[0].second, 20);
  // Covers the actions that the chain above does not run, and a value with no use type, which must
  // give -1.
  const std::pair<EHorseActions, int> table[] = {{EHorseActions::_ACTION_UNTIE, 22},
                                                 {EHorseActions::_ACTION_SADDLE, 21},
                                                 {EHorseActions::_ACTION_MOUNT, 19},
                                                 {static_cast<EHorseActions>(9), -1}};
  for (const auto& [action, type] : table) EXPECT_EQ(act_PlayerOnHorse::UseTypeOf(action), type);
}

// The conditions differ in what they name. BayRidden gives just a horse and asks whether anyone
// rides it, ScoutUp and RiderUp give just an actor, and ScoutOnBay gives both. The steps below
// change one double at a time, and state set earlier stays in force for the later checks.
TEST_F(PlayerControlTest, RidersAndSeatsAnswerForTheActorAndThePlayer) {
  ASSERT_TRUE(LoadLevel(
      L"object(\"ControlledPlayer\", \"Rider\")\nobject(\"HorsemanAI\", \"Scout\")\n"
      L"object(\"HorseDouble\", \"Bay\")\nobject(\"SeatsDouble\", \"Wagon\")\n"
      L"object(\"cnd_OnHorse\", \"BayRidden\") {\n  ref(\"cHorse\", \"Bay\")\n}\n"
      L"object(\"cnd_OnHorse\", \"ScoutOnBay\") {\n  ref(\"cActor\", \"Scout\")\n  ref(\"cHorse\", \"Bay\")\n"
      L"  bool(\"m_TreatMountingAiAsMounted\", 1)\n}\n"
      L"object(\"cnd_OnHorse\", \"ScoutUp\") {\n  ref(\"cActor\", \"Scout\")\n"
      L"  bool(\"m_TreatMountingAiAsMounted\", 1)\n}\n"
      L"object(\"cnd_OnHorse\", \"ScoutStrict\") {\n  ref(\"cActor\", \"Scout\")\n}\n"
      L"object(\"cnd_OnHorse\", \"RiderUp\") {\n  ref(\"cActor\", \"Rider\")\n}\n"
      L"object(\"cnd_IsPlayerInVehicle\", \"InWagon\") {\n  ref(\"cVehicle\", \"Wagon\")\n}\n"
      L"object(\"cnd_CanGetIn\", \"WagonFree\") {\n  ref(\"cVehicle\", \"Wagon\")\n}\n",
      "BrimelModuleSingle"));
  auto* rider = Find<ControlledPlayer>("Rider");
  auto* scout = Find<HorsemanAI>("Scout");
  auto* bay = Find<HorseDouble>("Bay");
  auto* wagon = Find<SeatsDouble>("Wagon");
  dynamic_cast<BrimelModuleSingle*>(level)->SetPlayer(rider);
  const auto holds = [this](const char* name) { return Find<Condition>(name)->Evaluate(nullptr); };
  EXPECT_FALSE(holds("BayRidden"));
  EXPECT_FALSE(holds("RiderUp"));
  EXPECT_TRUE(holds("WagonFree"));
  EXPECT_FALSE(holds("InWagon"));
  // From here the scout is getting up but not yet mounted. ScoutUp and ScoutStrict differ only in
  // m_TreatMountingAiAsMounted, so they must give different answers.
  scout->state = 'u';
  scout->target = bay;
  EXPECT_TRUE(holds("ScoutUp")) << "mounting counts as mounted when asked";
  EXPECT_FALSE(holds("ScoutStrict"));
  EXPECT_TRUE(holds("ScoutOnBay"));
  scout->target = nullptr;
  EXPECT_FALSE(holds("ScoutOnBay")) << "mounting another horse";
  // The scout still has no target, so ScoutOnBay can turn true again only through the horse's own
  // rider. BayRidden turns true as well, although this rider is not the player.
  bay->rider = scout;
  EXPECT_TRUE(holds("BayRidden"));
  EXPECT_TRUE(holds("ScoutOnBay"));
  rider->horse = bay;
  EXPECT_TRUE(holds("RiderUp")) << "a rider answers for itself";
  // InWagon names a vehicle but no being, so the being it looks for is the player set on the
  // module.
  wagon->seated = rider;
  EXPECT_TRUE(holds("InWagon"));
  EXPECT_FALSE(holds("WagonFree"));
}

// The action puts itself in the player's slot for each operation it must wait for, and the chain
// goes on once those slots are empty. Only a zoom is written in the level, but the look is waited
// for too, as the default turning settings also reach the player.
TEST_F(PlayerControlTest, TheControlWaitHoldsTheChainUntilThePlayersLastOperationItWaitsForHasEnded) {
  ASSERT_TRUE(LoadLevel(L"object(\"WaitingPlayer\", \"Rider\")\nobject(\"ModelObject\", \"Barn\")\n"
                        L"object(\"act_PlayerControlWait\", \"Scene\") {\n  float(\"fZoom\", 2)\n}\n"
                        L"object(\"ScriptTestAction\", \"Next\")\n",
                        "BrimelModuleSingle"));
  auto* rider = Find<WaitingPlayer>("Rider");
  dynamic_cast<BrimelModuleSingle*>(level)->SetPlayer(rider);
  auto* scene = Find<act_PlayerControlWait>("Scene");
  ScriptLog().clear();
  RunActionChain(Actions({scene, Find<Action>("Next")}));
  // Time alone must not release the chain: a full second passes and Next has still not run.
  Run(1.0);
  EXPECT_NE(std::find(rider->calls.begin(), rider->calls.end(), "zoom 2 30 1"), rider->calls.end());
  EXPECT_EQ(rider->waiters[IPlayerControlWaiters::LOOK_AT], scene);
  EXPECT_EQ(rider->waiters[IPlayerControlWaiters::ZOOM], scene);
  EXPECT_EQ(rider->waiters[IPlayerControlWaiters::MOVE_TO], nullptr) << "no walk was asked";
  EXPECT_TRUE(ScriptLogNames().empty());
  // Plays the end of the look. CheckInvokeNext looks at the slots again and must hold back,
  // because ZOOM is still taken.
  rider->waiters[IPlayerControlWaiters::LOOK_AT] = nullptr;
  scene->CheckInvokeNext();
  EXPECT_TRUE(ScriptLogNames().empty()) << "the zoom still runs";
  rider->waiters[IPlayerControlWaiters::ZOOM] = nullptr;
  scene->CheckInvokeNext();
  // No frame is run after the last slot is cleared, so Next must have started inside
  // CheckInvokeNext itself.
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"Next"}));
}

TEST_F(PlayerControlTest, AlternateFireIsTheWeaponControllersAnswer) {
  ASSERT_TRUE(LoadLevel(L"object(\"ControlledPlayer\", \"Rider\")\nobject(\"cnd_IsAlternateFireOn\", \"Alt\")\n",
                        "BrimelModuleSingle"));
  auto* rider = Find<ControlledPlayer>("Rider");
  auto* alt = Find<Condition>("Alt");
  // The level is loaded but no player has been set on the module, and the condition must answer
  // false instead of failing.
  EXPECT_FALSE(alt->Evaluate(nullptr)) << "no player yet";
  dynamic_cast<BrimelModuleSingle*>(level)->SetPlayer(rider);
  EXPECT_FALSE(alt->Evaluate(nullptr));
  rider->alternateFire = true;
  EXPECT_TRUE(alt->Evaluate(nullptr));
}

}  // namespace
}  // namespace level_script_test
