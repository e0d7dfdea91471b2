// AI, cannon and transport instants on the bundled Oval, from its level
// file: a trigger's instant list brings hidden AI characters into play at
// spawners or where they stand, retunes a cannon and calls a transport. The
// AI characters, the cannon and the transport system are later parts of the
// game; doubles stand in for them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

class AIDouble : public ControlObject, public INewAI {
 public:
  static CRTTIGameScript<AIDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<AIDouble> fields(s_RTTI);
    fields.Interface(INewAI::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IAIController* GetAIController() const override { return nullptr; }
  int GetAlarmLevel() const override { return 0; }
};
CRTTIGameScript<AIDouble> AIDouble::s_RTTI("AIInstantsAIDouble", 0x2FC63, &AIDouble::RegisterFields,
                                           &ControlObject::s_RTTI);

class CannonDouble : public ModelObject, public IStationaryCannon {
 public:
  static CRTTIGameScript<CannonDouble> s_RTTI;
  static void RegisterFields() {
    RTTIFields<CannonDouble> fields(s_RTTI);
    fields.Interface(IStationaryCannon::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetFireParams(int shots, float rate, float delay, float range, float damage) override {
    log.push_back("fire " + std::to_string(shots) + " " + std::to_string(rate) + " " + std::to_string(delay) + " " +
                  std::to_string(range) + " " + std::to_string(damage));
  }
  void SetUnlimitedClip(bool unlimited) override { log.push_back(unlimited ? "unlimited" : "limited"); }
  std::vector<std::string> log;
};
CRTTIGameScript<CannonDouble> CannonDouble::s_RTTI("AIInstantsCannonDouble", 0x2FC64, &CannonDouble::RegisterFields,
                                                   &ModelObject::s_RTTI);

// The registry offers one helicopter, which finds a route only east of x 0.
class TransportsDouble : public GameObject, public ITransportRegistry, public ITransportVehicle {
 public:
  static CRTTIGameScript<TransportsDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ITransportVehicle* GetTransport(int kind) const override {
    return kind == InstantCallTransport::_HELICOPTER ? const_cast<TransportsDouble*>(this) : nullptr;
  }
  bool CallTo(const vec3& destination) override {
    calls.push_back(destination);
    return destination.x > 0.0f;
  }
  std::vector<vec3> calls;
};
CRTTIGameScript<TransportsDouble> TransportsDouble::s_RTTI("AIInstantsTransportsDouble", 0x2FC65, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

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
object("act_InstantActions", "Transport") {
  ref("aInstantActions", "ToPlayer")
  ref("aInstantActions", "ToPier")
  ref("aInstantActions", "Boat")
}
)";

class AIInstantsGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    SetSpawnPositionCheck(&WithinRange);
    names.names["TransportSystem"] = &TransportsDouble::s_RTTI;
    TrackLog().clear();
    ASSERT_NE(BootOvalWith(kAIScript), nullptr);
    auto* rider = Named<PlayerBeingKelvo>("Rider");
    ASSERT_NE(rider, nullptr);
    Single()->SetPlayer(rider);
    // The level hides its characters until a script brings them in.
    for (const char* hidden : {"HiddenA", "HiddenB", "FarAway"}) Named<AIDouble>(hidden)->DeactivateOnModule();
  }
  void TearDown() override {
    SetSpawnPositionCheck(nullptr);
    OvalZoneFixture::TearDown();
  }
  void RunThroughTrigger(const char* action) {
    auto* trigger = dynamic_cast<Trigger*>(Module()->CreateObject(&Trigger::s_RTTI, true, nullptr));
    ASSERT_NE(trigger, nullptr);
    trigger->aActions.push_back(Named<Action>(action));
    trigger->nTimes = 1;
    trigger->Enable();
    Seconds(0.5);
  }
  static int Failures() {
    return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), std::string("Failed by nobody")));
  }
  static vec3 Where(const char* name) { return Named<IControlObject>(name)->GetWorldPosition(); }
};

TEST_F(AIInstantsGameTest, HiddenCharactersComeInAtTheAcceptingSpawnerAndTheOneInPlayIsPassedOver) {
  RunThroughTrigger("Spawn");
  for (const char* name : {"HiddenA", "HiddenB"}) {
    EXPECT_TRUE(Named<AIDouble>(name)->IsActiveOnModule()) << name;
    EXPECT_EQ(Where(name), Where("East")) << name;
  }
  EXPECT_EQ(Where("Awake"), vec3(100, 0, 100));
  EXPECT_EQ(Failures(), 0) << "two of three asked is still a success";

  RunThroughTrigger("Spawn");
  EXPECT_EQ(Failures(), 1) << "everyone is in play now";
}

TEST_F(AIInstantsGameTest, RefusingSpawnersFailEvenForACharacterFarEnoughAndWithoutSpawnersItComesInWhereItStands) {
  RunThroughTrigger("SpawnRefused");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Failures(), 1);

  Named<AIDouble>("FarAway")->SetWorldPosition(vec3(9400, 0, 3800));
  RunThroughTrigger("SpawnInPlace");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule()) << "500 from the player is too near";
  EXPECT_EQ(Failures(), 2);

  Named<AIDouble>("FarAway")->SetWorldPosition(vec3(9400, 0, 5300));
  RunThroughTrigger("SpawnInPlace");
  EXPECT_TRUE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Where("FarAway"), vec3(9400, 0, 5300));
  EXPECT_EQ(Failures(), 2);
}

TEST_F(AIInstantsGameTest, WithoutAPlayerNobodyComesInWhereItStands) {
  Single()->SetPlayer(nullptr);
  RunThroughTrigger("SpawnInPlace");
  EXPECT_FALSE(Named<AIDouble>("FarAway")->IsActiveOnModule());
  EXPECT_EQ(Failures(), 1);
}

TEST_F(AIInstantsGameTest, TheCannonTakesItsFireParametersAndOnlyAnAskedClipMode) {
  RunThroughTrigger("Cannons");
  EXPECT_EQ(Named<CannonDouble>("Cannon")->log,
            (std::vector<std::string>{"fire -1 -1.000000 -1.000000 -1.000000 -1.000000",
                                      "fire 5 -1.000000 -1.000000 4000.000000 -1.000000", "unlimited",
                                      "fire -1 -1.000000 -1.000000 -1.000000 -1.000000", "limited"}));
}

TEST_F(AIInstantsGameTest, ATransportGoesToThePlayerOrTheDestinationAndAMissingRouteRunsTheFailureList) {
  RunThroughTrigger("Transport");
  auto* transports = Named<TransportsDouble>("Transports");
  ASSERT_NE(transports, nullptr);
  EXPECT_EQ(transports->calls, (std::vector<vec3>{Where("Rider"), vec3(-500, 0, 700)}))
      << "no boat is registered: that call does nothing";
  EXPECT_EQ(Failures(), 1) << "no route to the pier";
}

}  // namespace
}  // namespace track_test
