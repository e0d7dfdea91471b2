// AI, cannon and transport instants on the bundled Oval, from its level
// file: a trigger's instant list brings hidden AI characters into play at
// spawners or where they stand, retunes a cannon and calls a transport. The
// AI characters, the cannon and the transport system are later parts of the
// game; doubles stand in for them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

// Every call a script makes on a character or its brain, in order.
std::vector<std::string>& AILog() {
  // One log serves the whole test program and outlives a single test, so a test that compares it
  // must clear it first.
  static std::vector<std::string> log;
  return log;
}

// The brain that a character hands to the instants. It acts on nothing and writes down what it is
// told, with the owner's name in front, so one log shows the order of calls across several
// characters.
class ControllerDouble : public IAIScriptedController {
 public:
  // Knows about whatever enemy it is asked for, except none at all and the one named "Unknown".
  // That name lets the script set up an enemy of the right side that the brain has no information
  // on.
  bool HasEnemyInfo(IGSObject* enemy) const override { return enemy && std::string(enemy->GetName()) != "Unknown"; }
  void SetActiveEnemy(IGSObject* enemy) override { AILog().push_back(owner + " enemy " + enemy->GetName()); }
  void Reconsider(int reason, bool now) override {
    AILog().push_back(owner + " reconsider " + std::to_string(reason) + (now ? " now" : ""));
  }
  void SetDynamiteTimer(float seconds) override { AILog().push_back(owner + " timer " + std::to_string(seconds)); }
  // Filled by the character just before it hands the brain out, so log lines carry the right name.
  std::string owner;
};

// A character whose side, readiness to fight and brain are set from the level script. The instants
// reach it through its interfaces, and its calls go to the shared log together with those of its
// brain.
class AIDouble : public BrimelActor, public INewAI, public IAIScripted {
 public:
  static CRTTIGameScript<AIDouble> s_RTTI;
  // The interface entry lets script code find the AI side of the object through its RTTI. The
  // three fields are what the script below sets by name; a character that leaves them out keeps
  // the defaults.
  static void RegisterFields() {
    RTTIFields<AIDouble> fields(s_RTTI);
    fields.Interface(INewAI::s_RTTI);
    fields.Value<CRTTIFieldInt>(&AIDouble::side, "side", "f:EDIT;");
    script_fields::Flag(fields, &AIDouble::counted, "counted", "f:EDIT;");
    script_fields::Flag(fields, &AIDouble::brain, "brain", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IAIController* GetAIController() const override { return nullptr; }
  int GetAlarmLevel() const override { return 0; }
  // A character without a brain gives null, which the instants have to cope with: "Mindless" still
  // gets its own calls, but nothing is logged for a controller.
  IAIScriptedController* GetScriptedController() const override {
    controller.owner = GetName();
    return brain ? &controller : nullptr;
  }
  bool IsCounted() const override { return counted; }
  // Anything that is not such a character, null included, counts as an enemy. Two characters are
  // enemies when their sides differ, so "Guard" (1) and "Outlaw" (2) are, while "Guard" and
  // "Comrade" (both 1) are not.
  bool IsConflictEnemy(IGSObject* other) const override {
    const auto* ai = dynamic_cast<const AIDouble*>(other);
    return !ai || ai->side != side;
  }
  void SetPicksOwnEnemy(bool own) override { Log(own ? "own enemy" : "scripted enemy"); }
  // Needs a target, as it reads its name. The log text leaves out flags that are off, so a look
  // that may turn and comes from a script reads "look Pier 1 turn scripted 0.100000 0.000000".
  void SetLookAtTarget(IGSObject* target, int kind, bool canTurn, bool scripted, float in, float out) override {
    Log("look " + std::string(target->GetName()) + " " + std::to_string(kind) + (canTurn ? " turn" : "") +
        (scripted ? " scripted " : " ") + std::to_string(in) + " " + std::to_string(out));
  }
  void ClearLookAtTarget(bool scripted) override { Log(scripted ? "clear scripted look" : "clear look"); }
  void SetHighPriorityTarget(bool high) override { Log(high ? "high priority" : "normal priority"); }
  void SetAlarmLevelChangeLocked(bool locked) override { Log(locked ? "alarm locked" : "alarm free"); }
  void SetTimeBetweenDynamiteThrows(float seconds) override { Log("dynamite " + std::to_string(seconds)); }

  int side = 1;
  bool counted = true;
  bool brain = true;

 private:
  void Log(const std::string& text) { AILog().push_back(std::string(GetName()) + " " + text); }
  // Mutable because the const getter both writes the owner's name and returns the controller for
  // changing.
  mutable ControllerDouble controller;
};
// The name given here is the one the level script uses to create the object; changing one without
// the other breaks the boot of the level.
CRTTIGameScript<AIDouble> AIDouble::s_RTTI("AIInstantsAIDouble", 0x2FC63, &AIDouble::RegisterFields,
                                           &BrimelActor::s_RTTI);

// A node that reports being closed or opened and knows who holds it. It logs to the same list as
// the characters, so a test can see whether the nodes close before their occupants are told to
// think again.
class FightNodeDouble : public ModelObject, public IFightNode {
 public:
  static CRTTIGameScript<FightNodeDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<FightNodeDouble> fields(s_RTTI);
    fields.Interface(IFightNode::s_RTTI);
    // The script's reference is resolved to a character of this class; a node without one, such as
    // "EmptyNode", keeps null.
    fields.Pointer<AIDouble>(&FightNodeDouble::occupant, AIDouble::s_RTTI, "occupant", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetDisabled(bool disabled) override {
    AILog().push_back(std::string(GetName()) + (disabled ? " closed" : " open"));
  }
  IAIScripted* GetOccupant() const override { return occupant; }
  AIDouble* occupant = nullptr;
};
CRTTIGameScript<FightNodeDouble> FightNodeDouble::s_RTTI("AIInstantsFightNodeDouble", 0x2FC66,
                                                         &FightNodeDouble::RegisterFields, &ModelObject::s_RTTI);

// Records the calls on itself and not in the shared log, because the cannon test looks at one
// object alone.
class CannonDouble : public ModelObject, public IStationaryCannon {
 public:
  static CRTTIGameScript<CannonDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<CannonDouble> fields(s_RTTI);
    fields.Interface(IStationaryCannon::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The numbers are logged as passed, with six decimals for the floats, so a parameter left at -1
  // shows up as "-1.000000" and can be told from one that was set.
  void SetFireParams(int shots, float rate, float delay, float range, float damage) override {
    log.push_back("fire " + std::to_string(shots) + " " + std::to_string(rate) + " " + std::to_string(delay) + " " +
                  std::to_string(range) + " " + std::to_string(damage));
  }
  void SetUnlimitedClip(bool unlimited) override { log.push_back(unlimited ? "unlimited" : "limited"); }
  void SetReloadingOff(bool off) override { log.push_back(off ? "reload off" : "reload on"); }
  std::vector<std::string> log;
};
CRTTIGameScript<CannonDouble> CannonDouble::s_RTTI("AIInstantsCannonDouble", 0x2FC64, &CannonDouble::RegisterFields,
                                                   &ModelObject::s_RTTI);

// The registry offers one helicopter, which finds a route only east of x 0.
class TransportsDouble : public GameObject, public ITransportRegistry, public ITransportVehicle {
 public:
  static CRTTIGameScript<TransportsDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The object is both registry and vehicle. The cast is needed because the const lookup returns a
  // vehicle whose call records the destination. Other kinds, such as the boat, give null.
  ITransportVehicle* GetTransport(int kind) const override {
    return kind == InstantCallTransport::_HELICOPTER ? const_cast<TransportsDouble*>(this) : nullptr;
  }
  // The destination is recorded before the answer, so a refused call is seen as well. The pier at
  // x -500 is refused, the player at x 9400 accepted.
  bool CallTo(const vec3& destination) override {
    calls.push_back(destination);
    return destination.x > 0.0f;
  }
  std::vector<vec3> calls;
};
CRTTIGameScript<TransportsDouble> TransportsDouble::s_RTTI("AIInstantsTransportsDouble", 0x2FC65, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

// A check by distance alone, with both limits included, so that the outcome depends on the
// positions in the script and on nothing else. Without an observer it refuses any place.
bool WithinRange(IControlObject* observer, const vec3& p, float minimum, float maximum) {
  if (!observer) return false;
  const float d = (p - observer->GetWorldPosition()).Length();
  return d >= minimum && d <= maximum;
}

// The player stands at (9400, 0, 3300); "East" takes any spawn, the two near
// ones check their 500 from the player.
constexpr const char* kAIScript = R"(
object("PlayerBeingKelvo", "Rider") {
  position([9400, 0, 3300])
}
object("Spawner", "East") {
  position([11400, 0, 3300])
  bool("bCheckVisibility", 0)
}
object("Spawner", "Near") {
  position([9900, 0, 3300])
}
object("Spawner", "AlsoNear") {
  position([8900, 0, 3300])
}
object("AIInstantsAIDouble", "Awake") {
  position([100, 0, 100])
}
object("AIInstantsAIDouble", "HiddenA") {
  position([200, 0, 200])
}
object("AIInstantsAIDouble", "HiddenB") {
  position([300, 0, 300])
}
object("AIInstantsAIDouble", "FarAway") {
  position([9400, 0, 5300])
}
object("TrackTestAction", "Failed")
object("InstantSpawnAI", "ThreeOfThem") {
  ref("aAIs", "Awake")
  ref("aAIs", "HiddenA")
  ref("aAIs", "HiddenB")
  ref("aSpawners", "East")
  ref("aOnFailure", "Failed")
  int("nAIToSpawn", 3)
}
object("InstantSpawnAI", "AtRefusingSpawners") {
  ref("aAIs", "FarAway")
  ref("aSpawners", "Near")
  ref("aSpawners", "AlsoNear")
  ref("aOnFailure", "Failed")
}
object("InstantSpawnAI", "InPlace") {
  ref("aAIs", "FarAway")
  ref("aOnFailure", "Failed")
}
object("act_InstantActions", "Spawn") {
  ref("aInstantActions", "ThreeOfThem")
}
object("act_InstantActions", "SpawnRefused") {
  ref("aInstantActions", "AtRefusingSpawners")
}
object("act_InstantActions", "SpawnInPlace") {
  ref("aInstantActions", "InPlace")
}
object("AIInstantsCannonDouble", "Cannon")
object("InstantChangeCannonParams", "CannonAsItWas") {
  ref("cCannonMesh", "Cannon")
}
object("InstantChangeCannonParams", "CannonUnlimited") {
  ref("cCannonMesh", "Cannon")
  int("nShots", 5)
  float("fRange", 4000)
  enum("eMagicAmmoMode", "EEnableDisableLeave::_ENABLE")
}
object("InstantChangeCannonParams", "CannonLimited") {
  ref("cCannonMesh", "Cannon")
  enum("eMagicAmmoMode", "EEnableDisableLeave::_DISABLE")
}
object("InstantChangeCannonParams", "NoCannon") {
  int("nShots", 5)
}
object("act_InstantActions", "Cannons") {
  ref("aInstantActions", "CannonAsItWas")
  ref("aInstantActions", "CannonUnlimited")
  ref("aInstantActions", "CannonLimited")
  ref("aInstantActions", "NoCannon")
}
object("AIInstantsTransportsDouble", "Transports")
object("ModelObject", "Pier") {
  position([-500, 0, 700])
}
object("InstantCallTransport", "ToPlayer") {
  ref("aOnFailure", "Failed")
}
object("InstantCallTransport", "ToPier") {
  ref("cDestination", "Pier")
  ref("aOnFailure", "Failed")
}
object("InstantCallTransport", "Boat") {
  enum("eTransport", "ETransport::_BOAT")
  ref("aOnFailure", "Failed")
}
object("AIInstantsAIDouble", "Guard")
object("AIInstantsAIDouble", "Sleeper") {
  bool("counted", 0)
}
object("AIInstantsAIDouble", "Mindless") {
  bool("brain", 0)
}
object("AIInstantsAIDouble", "Outlaw") {
  int("side", 2)
}
object("AIInstantsAIDouble", "Unknown") {
  int("side", 2)
}
object("AIInstantsAIDouble", "Comrade")
object("InstantSetActiveEnemy", "GuardOnOutlaw") {
  ref("cAI", "Guard")
  ref("cEnemy", "Outlaw")
}
object("InstantSetActiveEnemy", "GuardOnComrade") {
  ref("cAI", "Guard")
  ref("cEnemy", "Comrade")
}
object("InstantSetActiveEnemy", "GuardOnUnknown") {
  ref("cAI", "Guard")
  ref("cEnemy", "Unknown")
}
object("InstantSetActiveEnemy", "SleeperOnOutlaw") {
  ref("cAI", "Sleeper")
  ref("cEnemy", "Outlaw")
}
object("InstantLookAt", "LookAtPier") {
  ref("cAI", "Guard")
  ref("cTargetToLookAt", "Pier")
  bool("bLookCanTurn", 1)
  bool("bHighPriorityTarget", 1)
}
object("InstantLookAt", "LookAway") {
  ref("cAI", "Guard")
}
object("InstantActionEnableAlarmLevelChange", "LockAlarms") {
  ref("cTarget", "Guard")
  ref("aTargets", "Sleeper")
  bool("bEnable", 0)
}
object("InstantSetTimeBTWDynamiteThrow", "Dynamite") {
  ref("aAIs", "Guard")
  ref("aAIs", "Sleeper")
  ref("aAIs", "Mindless")
  float("fTimeBTWDynamiteThrows", 4)
}
object("AIInstantsFightNodeDouble", "HeldNode") {
  ref("occupant", "Guard")
}
object("AIInstantsFightNodeDouble", "EmptyNode")
object("AIInstantsFightNodeDouble", "MindlessNode") {
  ref("occupant", "Mindless")
}
object("InstantDisableFightNode", "CloseNodes") {
  ref("m_acNodes", "HeldNode")
  ref("m_acNodes", "EmptyNode")
  ref("m_acNodes", "MindlessNode")
}
object("act_InstantActions", "Steer") {
  ref("aInstantActions", "GuardOnOutlaw")
  ref("aInstantActions", "GuardOnComrade")
  ref("aInstantActions", "GuardOnUnknown")
  ref("aInstantActions", "SleeperOnOutlaw")
  ref("aInstantActions", "LookAtPier")
  ref("aInstantActions", "LookAway")
  ref("aInstantActions", "LockAlarms")
  ref("aInstantActions", "Dynamite")
  ref("aInstantActions", "CloseNodes")
}
object("act_InstantActions", "Transport") {
  ref("aInstantActions", "ToPlayer")
  ref("aInstantActions", "ToPier")
  ref("aInstantActions", "Boat")
}
)";

// Boots the Oval with the script above, the distance check in place of the game's and the
// transport double in place of its system. The tests then run an action list by name and read the
// positions, the logs and the number of failures.
class AIInstantsGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    // The check is global, so the game's own is kept here for TearDown to put back. It has to be
    // read before the next line replaces it.
    gameCheck = GetSpawnPositionCheck();
    SetSpawnPositionCheck(&WithinRange);
    // Must be set before the boot, where class names are turned into objects.
    names.names["TransportSystem"] = &TransportsDouble::s_RTTI;
    // Failures are counted over the whole of this log, so entries from an earlier test must go
    // first.
    TrackLog().clear();
    ASSERT_NE(BootOvalWith(kAIScript), nullptr);
    auto* rider = Named<PlayerBeingKelvo>("Rider");
    ASSERT_NE(rider, nullptr);
    // The distance checks measure from this player, whose place the script fixes, so it has to be
    // set before an instant runs.
    Single()->SetPlayer(rider);
    // The level hides its characters until a script brings them in.
    for (const char* hidden : {"HiddenA", "HiddenB", "FarAway"}) Named<AIDouble>(hidden)->DeactivateOnModule();
  }
  void TearDown() override {
    // Otherwise later tests in the same program would go on with the distance check.
    SetSpawnPositionCheck(gameCheck);
    OvalZoneFixture::TearDown();
  }
  SpawnPositionCheck gameCheck = nullptr;
  // Makes a new trigger on each call, limited to one run, so the same action list can be run twice
  // in one test. Half a second of frames gives the trigger time to fire and the instants to
  // finish. A failed assertion here leaves just this helper, and the test goes on.
  void RunThroughTrigger(const char* action) {
    auto* trigger = dynamic_cast<Trigger*>(Module()->CreateObject(&Trigger::s_RTTI, true, nullptr));
    ASSERT_NE(trigger, nullptr);
    trigger->aActions.push_back(Named<Action>(action));
    trigger->nTimes = 1;
    trigger->Enable();
    Seconds(0.5);
  }
  // Each run of a failure list adds one entry, because the instants share the action "Failed". The
  // number grows through a test: a second failure is expected as 2, not as 1.
  static int Failures() {
    return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), std::string("Failed by nobody")));
  }
  // Expects the object to exist; a wrong name would be a null access and not a failed check.
  static vec3 Where(const char* name) { return Named<IControlObject>(name)->GetWorldPosition(); }
};

TEST_F(AIInstantsGameTest, HiddenCharactersComeInAtTheAcceptingSpawnerAndTheOneInPlayIsPassedOver) {
  // Three are asked for, but "Awake" is in play already. The two hidden ones come in at "East",
  // which has its visibility check turned off.
  RunThroughTrigger("Spawn");
  for (const char* name : {"HiddenA", "HiddenB"}) {
    EXPECT_TRUE(Named<AIDouble>(name)->IsActiveOnModule()) << name;
    EXPECT_EQ(Where(name), Where("East")) << name;
  }
  EXPECT_EQ(Where("Awake"), vec3(100, 0, 100));
  EXPECT_EQ(Failures(), 0) << "two of three asked is still a success";

  // The first run has left nobody hidden, so this one brings in no one, and that is what counts as
  // a failure.
  RunThroughTrigger("Spawn");
  EXPECT_EQ(Failures(), 1) << "everyone is in play now";
}

TEST_F(AIInstantsGameTest, RefusingSpawnersFailEvenForACharacterFarEnoughAndWithoutSpawnersItComesInWhereItStands) {
  // The character itself stands 2000 from the player (z 5300 against 3300), but both spawners
  // stand 500 away. With spawners listed, their places decide and the character's own does not
  // help.
  RunThroughTrigger("SpawnRefused");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Failures(), 1);

  // Now 500 from the player, the same distance at which the spawners refused.
  Named<AIDouble>("FarAway")->SetWorldPosition(vec3(9400, 0, 3800));
  RunThroughTrigger("SpawnInPlace");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule()) << "500 from the player is too near";
  EXPECT_EQ(Failures(), 2);

  // Back to 2000 away, with the same instant as before, so the distance is the one thing that
  // differs between the refusal and the success.
  Named<AIDouble>("FarAway")->SetWorldPosition(vec3(9400, 0, 5300));
  RunThroughTrigger("SpawnInPlace");
  EXPECT_TRUE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Where("FarAway"), vec3(9400, 0, 5300));
  EXPECT_EQ(Failures(), 2);
}

TEST_F(AIInstantsGameTest, WithoutAPlayerNobodyComesInWhereItStands) {
  // The character still stands where it would be let in with a player, so the refusal comes from
  // the missing observer.
  Single()->SetPlayer(nullptr);
  RunThroughTrigger("SpawnInPlace");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Failures(), 1);
}

TEST_F(AIInstantsGameTest, TheCannonTakesItsFireParametersAndOnlyAnAskedClipMode) {
  // Of the four instants, the first leaves the clip mode alone and logs just its parameters, the
  // next two log parameters and then their mode, and the last has no cannon and adds nothing. That
  // makes five entries. Values that an instant does not set arrive as -1.
  RunThroughTrigger("Cannons");
  EXPECT_EQ(Named<CannonDouble>("Cannon")->log,
            (std::vector<std::string>{"fire -1 -1.000000 -1.000000 -1.000000 -1.000000",
                                      "fire 5 -1.000000 -1.000000 4000.000000 -1.000000", "unlimited",
                                      "fire -1 -1.000000 -1.000000 -1.000000 -1.000000", "limited"}));
}

TEST_F(AIInstantsGameTest, ATransportGoesToThePlayerOrTheDestinationAndAMissingRouteRunsTheFailureList) {
  // The boat's instant has the same failure list as the others, but finding no vehicle is not a
  // missing route, so the list runs once, for the pier.
  RunThroughTrigger("Transport");
  auto* transports = Named<TransportsDouble>("Transports");
  ASSERT_NE(transports, nullptr);
  EXPECT_EQ(transports->calls, (std::vector<vec3>{Where("Rider"), vec3(-500, 0, 700)}))
      << "no boat is registered: that call does nothing";
  EXPECT_EQ(Failures(), 1) << "no route to the pier";
}

TEST_F(AIInstantsGameTest, ScriptsSteerCharactersThatWouldFightLookAndThrowAndCloseNodesBeforeAnyoneThinks) {
  // Booting the level or an earlier test may have written to the shared log; the comparison below
  // is with the whole of it.
  AILog().clear();
  RunThroughTrigger("Steer");
  // "Sleeper" and "Mindless" get the new time between throws but no timer line: the first is not
  // counted as fighting, the second has no brain to tell. The look without a target clears the
  // earlier one and its priority. The three nodes close first, and then the one occupant with a
  // brain is told to reconsider, so it already finds its node closed.
  EXPECT_EQ(AILog(), (std::vector<std::string>{
                         "Guard enemy Outlaw", "Guard scripted enemy",  // a comrade, an enemy it knows nothing
                                                                        // of and a sleeping AI: nothing
                         "Guard look Pier 1 turn scripted 0.100000 0.000000", "Guard high priority",
                         "Guard clear scripted look", "Guard normal priority",
                         "Guard alarm locked", "Sleeper alarm locked",
                         "Guard dynamite 4.000000", "Guard timer -1.000000", "Sleeper dynamite 4.000000",
                         "Mindless dynamite 4.000000",
                         "HeldNode closed", "EmptyNode closed", "MindlessNode closed", "Guard reconsider 8 now"}));
}

TEST_F(AIInstantsGameTest, OnlyCharactersThatWillThrowNeedTheDynamiteLoaded) {
  auto* dynamite = Named<InstantSetTimeBTWDynamiteThrow>("Dynamite");
  ASSERT_NE(dynamite, nullptr);
  // A time of -1 stands for no throwing and is matched with a small tolerance: -1.0005 is off by
  // 0.0005 and still counts, -1.002 is off by 0.002 and does not. Zero is a real time, so it needs
  // the dynamite too.
  const struct {
    float seconds;
    size_t resources;
  } cases[] = {{4.0f, 1}, {-1.0f, 0}, {-1.0005f, 0}, {-1.002f, 1}, {0.0f, 1}};
  for (const auto& c : cases) {
    // The field is set directly, because the question about resources needs no trigger and no run
    // of the instant.
    dynamite->fTimeBTWDynamiteThrows = c.seconds;
    qrv::vector<qrv::string> resources;
    dynamite->GetResourcesUsed(resources);
    // Has to stop the test on a wrong count, since the first entry is read right after it.
    ASSERT_EQ(resources.size(), c.resources) << c.seconds;
    if (c.resources) {
      EXPECT_EQ(std::string(resources[0].c_str()), "dynamite.msh;skins=Default");
    }
  }
}

}  // namespace
}  // namespace track_test
