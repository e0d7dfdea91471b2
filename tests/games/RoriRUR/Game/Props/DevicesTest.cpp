// The town's electrics in a level of their own: power asked along the chain,
// what switches, buttons and keypads push, the mine cage's order of service,
// the lamps, bell and blind, and the bank's sensor and alarm.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Props/Devices/Consumers.h"
#include "games/RoriRUR/Game/Props/Devices/Elevator.h"
#include "games/RoriRUR/Game/Props/Devices/MoveSensor.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// A pawn that says how fast it goes, as AI pawns report their bodies.
class DeviceTestPawn : public Pawn {
 public:
  // Place creates objects through T::s_RTTI, so a test class needs its own to be placed like any
  // other prop.
  static CRTTIGameScript<DeviceTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Reports what the test wrote into the field, whatever the pawn's position does, so a case can
  // choose speed and place separately.
  void GetChaseVelocity(vec3& out) const override { out = velocity; }
  vec3 velocity;
};
CRTTIGameScript<DeviceTestPawn> DeviceTestPawn::s_RTTI("DeviceTestPawn", 0x2F751, &NoRTTIFields, &Pawn::s_RTTI);

namespace {

// Whoever presses: accepts every use.
class DeviceUser : public IUsingActor {
 public:
  // Nothing is remembered between uses, so one user can press any number of triggers in any order.
  bool AcceptsUseOf(TriggerObject*, int) override { return true; }
  void BeginUsing(TriggerObject*) override {}
  TriggerObject* GetUsedObject() const override { return nullptr; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override {}
  void ExecuteStep(TriggerObject*, ExecutionInfo*) override {}
};

// Each test gets its own level and its own game. Place builds the wiring, Use presses things, and
// Run moves the engine's clock that Now reads.
class DevicesTest : public SaveTest {
 protected:
  void SetUp() override {
    // The base comes first and the level second, because Place creates its objects through the
    // level.
    SaveTest::SetUp();
    MakeLevel();
    g_pGame = &game;
  }
  void TearDown() override {
    // Cleared before the base tears down, and before the fixture and its game member are
    // destroyed, so the global never points at a dead game.
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  // Fields are set before the object's creation and it is activated after,
  // as a level file places it.
  template <typename T>
  T* Place(const char* name, const std::function<void(T&)>& setup = {}) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    // The setup runs before creation completes. Some behaviour happens only at creation, such as a
    // lamp lighting from m_TurnedOn or a switch making its first push, and fields set later would
    // miss it.
    if (setup) setup(*object);
    object->CompleteCreation(false);
    object->ActivateOnModule();
    return object;
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  static double Now() { return engine::Tools().GetTime(); }
  // Stricter than IsTurnedOn. A lamp that was never lit has no light object at all, and one that
  // was put out keeps its light but disabled, so both have to be ruled out.
  static bool Lit(const ElectricLamp* lamp) { return lamp->GetLight() && lamp->GetLight()->IsDynLightEnabled(); }
  // The trigger names the use type itself, so the same helper works levers and buttons.
  void Use(TriggerObject* trigger) { trigger->Use(&user, trigger->GetUseType(&user)); }

  IGame game;
  DeviceUser user;
};

// IsPowered is answered afresh by asking up the chain, and every link must be on. A source that
// comes on tells nobody below it, so being powered and being turned on are separate states.
TEST_F(DevicesTest, PowerIsAskedAlongTheChainWhenItMatters) {
  auto* generator = Place<PowerSource>("Generator", [](PowerSource& p) { p.m_TurnedOn = false; });
  // Place calls the setup before it returns, so capturing locals by reference is fine here and in
  // the tests below.
  auto* lever = Place<SwitchOnOff>("Lever", [&](SwitchOnOff& s) {
    s.m_PowerSource = generator;
    s.m_TurnedOn = true;
  });
  auto* lamp = Place<ElectricLamp>("Lamp", [&](ElectricLamp& l) { l.m_PowerSource = lever; });
  EXPECT_FALSE(lamp->IsPowered()) << "the lever is on but the generator is off";
  generator->TurnOn();
  EXPECT_TRUE(lamp->IsPowered()) << "asked again, the chain answers powered";
  EXPECT_FALSE(lamp->IsTurnedOn()) << "and nothing reached the lamp";
  // Placing an unlit lamp makes no light; the light appears only once the lamp is first lit.
  EXPECT_EQ(lamp->GetLight(), nullptr);
  lever->TurnOff();
  EXPECT_FALSE(lamp->IsPowered());
}

// Both switches are on, so only the loop itself can make the answer false. With either one off,
// the test would pass without ever going round.
TEST_F(DevicesTest, AChainWiredBackOntoItselfAnswersUnpoweredInsteadOfRecursing) {
  auto* first = Place<SwitchOnOff>("First", [](SwitchOnOff& s) { s.m_TurnedOn = true; });
  auto* second = Place<SwitchOnOff>("Second", [&](SwitchOnOff& s) {
    s.m_TurnedOn = true;
    s.m_PowerSource = first;
  });
  // The loop can only be closed now, since each switch needs the other to exist first.
  first->m_PowerSource = second;
  auto* lamp = Place<ElectricLamp>("Lamp", [&](ElectricLamp& l) { l.m_PowerSource = first; });
  EXPECT_FALSE(lamp->IsPowered());
  EXPECT_FALSE(first->IsPowered());
  // An unpowered lamp refuses TurnOn, so asking through the loop has to end here too.
  lamp->TurnOn();
  EXPECT_FALSE(Lit(lamp));
}

// A switch acts on its controlled objects at creation, on a use and on PushState. TurnOn and
// TurnOff change only its own state.
TEST_F(DevicesTest, ASwitchPushesOffWhileItsSourceIsOffAndChangesNothingWhenTurnedOnByWire) {
  auto* generator = Place<PowerSource>("Generator", [](PowerSource& p) { p.m_TurnedOn = false; });
  // Lit by the level, without power: the switch's push at creation puts it out.
  auto* lamp = Place<ElectricLamp>("Lamp", [](ElectricLamp& l) { l.m_TurnedOn = true; });
  // An assertion, because seeing the lamp go out below proves nothing unless it was lit first.
  ASSERT_TRUE(Lit(lamp));
  auto* lever = Place<SwitchOnOff>("Lever", [&](SwitchOnOff& s) {
    s.m_PowerSource = generator;
    s.m_TurnedOn = true;
    s.m_ControlledObjects.push_back(lamp);
  });
  // The lever's own flag is on, but its generator is off, so what it pushes is off.
  EXPECT_FALSE(lamp->IsTurnedOn());
  EXPECT_FALSE(Lit(lamp));
  // A lamp without a source refuses TurnOn, so it needs the lever as its source as well as its
  // controller before the lever can light it.
  lamp->m_PowerSource = lever;

  // The generator on, a use throws the lever off and on again: the lamp follows.
  generator->TurnOn();
  Use(lever);
  EXPECT_FALSE(lever->IsTurnedOn());
  EXPECT_FALSE(lamp->IsTurnedOn());
  Use(lever);
  EXPECT_TRUE(lever->IsTurnedOn());
  EXPECT_TRUE(Lit(lamp));

  // Turned off and on through its interface, the lever pushes nothing...
  lever->TurnOff();
  // The lamp's source is now off and IsPowered would say no, but the light changes only when
  // somebody turns the lamp on or off.
  EXPECT_TRUE(Lit(lamp));
  // Put out by hand, so that a push from the lever's TurnOn would show as the lamp lighting again.
  lamp->TurnOff();
  lever->TurnOn();
  EXPECT_FALSE(lamp->IsTurnedOn());
  // ...until it pushes as at its creation.
  lever->PushState();
  EXPECT_TRUE(Lit(lamp));

  // Locked by the level script, the lever refuses the use.
  lever->Disable();
  // The lever is on, so a use that got through would throw it off and take the lamp with it. Both
  // checks would notice.
  Use(lever);
  EXPECT_TRUE(lever->IsTurnedOn());
  EXPECT_TRUE(Lit(lamp));
}

// One press does two things: it calls m_Level on everything in the first list and toggles
// everything in the second. Both skip whatever has no power.
TEST_F(DevicesTest, AButtonCallsAndTogglesOnlyWhatIsPowered) {
  auto* generator = Place<PowerSource>("Generator");
  // Neither turned on nor given a source, so whatever hangs on it is unpowered.
  auto* deadLever = Place<SwitchOnOff>("DeadLever");
  auto* powered = Place<ElectricLamp>("Powered", [&](ElectricLamp& l) { l.m_PowerSource = generator; });
  auto* unpowered = Place<ElectricLamp>("Unpowered", [&](ElectricLamp& l) {
    l.m_PowerSource = deadLever;
    // Starts lit, because a toggle would then turn it off and be seen. An unlit lamp would refuse
    // to light without power and hide the difference.
    l.m_TurnedOn = true;
  });
  auto* top = Place<OrientationMarker>("Top");
  auto* bottom = Place<OrientationMarker>("Bottom");
  bottom->SetWorldPosition(vec3(0, -300, 0));
  // A marker's place in the list is the stop's number: top is 0 and bottom is 1. This cage has no
  // source and still runs, so for a cage a missing source counts as power.
  auto* cage = Place<Elevator>("Cage", [&](Elevator& e) {
    e.m_OrientationMarkers.push_back(top);
    e.m_OrientationMarkers.push_back(bottom);
  });
  auto* deadCage = Place<Elevator>("DeadCage", [&](Elevator& e) {
    e.m_OrientationMarkers.push_back(top);
    e.m_OrientationMarkers.push_back(bottom);
    e.m_PowerSource = deadLever;
  });
  auto* button = Place<ElectricButton>("Button", [&](ElectricButton& b) {
    // Calls stop 1, the bottom, while both cages stand at stop 0.
    b.m_Level = 1;
    b.m_ControlledObjects.push_back(cage);
    b.m_ControlledObjects.push_back(deadCage);
    b.m_ControlledObjects2.push_back(powered);
    b.m_ControlledObjects2.push_back(unpowered);
  });
  Use(button);
  EXPECT_TRUE(Lit(powered));
  EXPECT_TRUE(unpowered->IsTurnedOn()) << "an unpowered lamp stays as it was";
  // No frame has run since the press, so the cage picks its target and sets off within the request
  // itself.
  EXPECT_EQ(cage->GetTargetState(), 1);
  EXPECT_TRUE(cage->IsMoving());
  // A call made without power is dropped, not kept for later.
  EXPECT_TRUE(deadCage->GetRequests().empty());
  Use(button);
  EXPECT_FALSE(powered->IsTurnedOn()) << "the second press toggles it back";
  EXPECT_TRUE(unpowered->IsTurnedOn());
}

// The mapping from key to state is static and can be checked without a player. The key event
// itself needs one and is refused.
TEST_F(DevicesTest, AKeypadWithoutAModulePlayerIgnoresEveryKey) {
  // The rows pin the ends of the range. Key 2 gives 1 and key 10 gives 9, one less than the key,
  // while 11 gives 0. The neighbours 1 and 12 give -1, which means no state.
  const struct {
    int key;
    int state;
  } keys[] = {{1, -1}, {2, 1}, {10, 9}, {11, 0}, {12, -1}, {57, -1}};
  for (const auto& k : keys) EXPECT_EQ(SwitchMultiState::StateOfKey(k.key), k.state) << k.key;
  auto* top = Place<OrientationMarker>("Top");
  auto* bottom = Place<OrientationMarker>("Bottom");
  auto* cage = Place<Elevator>("Cage", [&](Elevator& e) {
    e.m_OrientationMarkers.push_back(top);
    e.m_OrientationMarkers.push_back(bottom);
  });
  auto* keypad = Place<SwitchMultiState>("Keypad", [&](SwitchMultiState& s) { s.m_ControlledObjects.push_back(cage); });
  // This level is no level module: there is no player to stand by the keypad.
  EXPECT_FALSE(keypad->OnInputKey(2, true));
  // Key 2 stands for state 1, a stop this cage has, so a key that got through would leave a
  // request here.
  EXPECT_TRUE(cage->GetRequests().empty());
  EXPECT_FALSE(cage->IsMoving());
}

// The cage's stops stand 300 apart; at 100 a second each leg takes 3 s.
struct CageEvent {
  double at;     // seconds after the case starts
  int request;   // a stop to call, or -1
  int display;   // a state to show on the dial, or -1
};
// One snapshot, compared after the first frame that reaches its time. Checks must be listed in
// rising time, since the clock only runs forward.
struct CageCheck {
  double at;
  // The last stop reached or passed, even in mid-leg. In the second case the run from 0 to 4
  // passes stop 2 at 6 s, so at 7.1 s this is 2.
  int current;
  int target;
  // Kept while the cage stands at a stop with calls still waiting, so kUp can go with moving being
  // false. It falls to kIdle once no call is left.
  int direction;
  bool moving;
  // The call being served counts until the cage arrives. With 3 and 1 called, the count is 2 on
  // the way to 1 and drops to 1 there.
  int requests;     // how many calls wait
  int display;      // the dial's state, or -1 to skip
  float height;     // the cage's height, or NAN to skip
};
struct CageCase {
  const char* name;
  // Must be sorted by time, because sending stops at the first event that is not yet due.
  std::vector<CageEvent> events;
  std::vector<CageCheck> checks;
};

// The times fit a stay of about 3 s at a served stop. In the first case the cage reaches 1 at 3 s,
// is under way again by 6.5 s, and two more legs bring it to 3 by 12.5 s.
TEST_F(DevicesTest, TheCageServesCallsInTheOrderOfARealLift) {
  constexpr int kUp = Elevator::kUp, kDown = Elevator::kDown, kIdle = Elevator::kIdle;
  const float kSkip = NAN;
  const std::vector<CageCase> cases = {
      {"3 and 1 together: 1 on the way, then on up to 3",
       {{0, 3, -1}, {0, 1, -1}},
       {{0.1, 0, 1, kUp, true, 2, -1, kSkip},
        {3.5, 1, 1, kUp, false, 1, 1, kSkip},
        {6.5, 1, 3, kUp, true, 1, -1, kSkip},
        {12.5, 3, 3, kIdle, false, 0, 3, kSkip}}},
      {"a call behind waits until the stop ahead is served",
       {{0, 4, -1}, {7, 1, -1}},
       {{7.1, 2, 4, kUp, true, 2, 2, kSkip},
        {12.5, 4, 4, kUp, false, 1, 4, kSkip},
        {15.5, 4, 1, kDown, true, 1, -1, kSkip},
        {24.5, 1, 1, kIdle, false, 0, 1, kSkip}}},
      {"nothing above: it turns down, 0.1 s later leaves for 1, then for 0",
       {{0, 4, -1}, {7, 1, -1}, {7, 0, -1}},
       {{15.1, 4, 4, kDown, false, 2, -1, kSkip},
        {15.3, 4, 1, kDown, true, 2, -1, kSkip},
        {24.5, 1, 1, kDown, false, 1, 1, kSkip},
        {27.5, 1, 0, kDown, true, 1, -1, kSkip},
        {30.5, 0, 0, kIdle, false, 0, 0, kSkip}}},
      {"a call for the stop it stands at is served in the next frame",
       {{0, -1, 7}, {0.5, 0, -1}},
       {{0.4, 0, 0, kIdle, false, 0, 7, kSkip}, {0.55, 0, 0, kIdle, false, 0, 0, kSkip}}},
      {"a repeated call changes nothing",
       {{0, 3, -1}, {1, 3, -1}},
       {{1.1, 0, 3, kUp, true, 1, -1, kSkip}, {9.5, 3, 3, kIdle, false, 0, 3, kSkip}}},
      {"a leg of 300 at 100 takes 3 s, halfway at 1.5 s",
       {{0, 1, -1}},
       {{1.5 + 1.0 / 60, 0, 1, kUp, true, 1, -1, 150.0f}, {3.1, 1, 1, kIdle, false, 0, 1, 300.0f}}},
      {"a dial given 4 reports 4 and keeps its last skin",
       {{0, -1, 3}, {0.1, -1, 4}},
       {{0.2, 0, 0, kIdle, false, 0, 4, kSkip}}},
  };
  // All cases run in one level on one clock, so each measures time from its own start and removes
  // what it placed.
  for (const CageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OrientationMarker*> stops;
    for (int i = 0; i < 5; ++i) {
      stops.push_back(Place<OrientationMarker>("Stop"));
      stops.back()->SetWorldPosition(vec3(0, 300.0f * i, 0));
    }
    auto* dial = Place<DisplayMultiState>("Dial");
    auto* cage = Place<Elevator>("Cage", [&](Elevator& e) {
      // The order of pushing numbers the stops: stop i lies at height 300 * i.
      for (OrientationMarker* stop : stops) e.m_OrientationMarkers.push_back(stop);
      e.display = dial;
    });
    const double start = Now();
    size_t nextEvent = 0;
    for (const CageCheck& check : c.checks) {
      // Sends the events that are due, then runs one frame, until the check's time is reached.
      // Events at 0 therefore go in before the case's first frame.
      while (Now() - start < check.at) {
        // The cursor lives outside the checks, so an event sent while waiting for one check is not
        // sent again for the next.
        for (; nextEvent < c.events.size() && c.events[nextEvent].at <= Now() - start; ++nextEvent) {
          const CageEvent& e = c.events[nextEvent];
          if (e.request >= 0) cage->RequestState(e.request);
          // Set on the dial directly, past the cage, so a case can show states that no stop would
          // give.
          if (e.display >= 0) dial->SetState(static_cast<unsigned>(e.display));
        }
        engine::FrameLoop().RunFrames(1, &game);
      }
      // With the case name above it, a failure reports both the case and the time of the check.
      SCOPED_TRACE(check.at);
      EXPECT_EQ(cage->GetCurrentState(), check.current);
      EXPECT_EQ(cage->GetTargetState(), check.target);
      EXPECT_EQ(cage->GetDirection(), check.direction);
      EXPECT_EQ(cage->IsMoving(), check.moving);
      EXPECT_EQ(static_cast<int>(cage->GetRequests().size()), check.requests);
      if (check.display >= 0) {
        EXPECT_EQ(dial->GetState(), static_cast<unsigned>(check.display));
      }
      // NAN equals nothing, not even itself, so the skip has to be tested with isnan.
      if (!std::isnan(check.height)) {
        // At 100 a second, 1/60 s covers about 1.7 units, so a tolerance of 2 forgives one such
        // step.
        EXPECT_NEAR(cage->GetWorldPosition().y, check.height, 2.0f);
      }
    }
    // Only the last case ends with the dial at 4. It was given 3 and then 4: the state moves on,
    // but the skin stays "3".
    if (dial->GetState() == 4) {
      EXPECT_STREQ(dial->GetSkinName(), "3");
    }
    // The cage goes first, as it holds pointers to the dial and the stops.
    cage->DeleteThis();
    dial->DeleteThis();
    for (OrientationMarker* stop : stops) stop->DeleteThis();
  }
}

// A leg is timed from its start and the clock does not stop for an outage. Only the cage's
// movement does.
TEST_F(DevicesTest, ACageLosingPowerFreezesAndFinishesTheLegWhenPowerReturns) {
  auto* generator = Place<PowerSource>("Generator");
  auto* top = Place<OrientationMarker>("Top");
  auto* bottom = Place<OrientationMarker>("Bottom");
  bottom->SetWorldPosition(vec3(0, -300, 0));
  auto* cage = Place<Elevator>("Cage", [&](Elevator& e) {
    e.m_OrientationMarkers.push_back(top);
    e.m_OrientationMarkers.push_back(bottom);
    e.m_PowerSource = generator;
  });
  cage->RequestState(1);
  Run(1.0);
  const float frozen = cage->GetWorldPosition().y;
  // After 1 s at 100 a second the cage is about 100 down. The loose bound only makes sure it froze
  // in mid-leg.
  EXPECT_LT(frozen, -50.0f);
  generator->TurnOff();
  // Together with the second before, 5 s have passed since the call, more than the 3 s the leg
  // takes.
  Run(4.0);
  // Compared exactly: without power the height must not change at all.
  EXPECT_EQ(cage->GetWorldPosition().y, frozen);
  EXPECT_EQ(cage->GetCurrentState(), 0);
  generator->TurnOn();
  engine::FrameLoop().RunFrames(1, &game);
  EXPECT_EQ(cage->GetCurrentState(), 1) << "the leg's time is long past: it completes at once";
  EXPECT_NEAR(cage->GetWorldPosition().y, -300.0f, 0.01f);
}

// A missing source means different things to different consumers: a lamp refuses TurnOn without
// one, while a blind obeys.
TEST_F(DevicesTest, LampsLightOnlyWhenPoweredAndTheBlindWithoutASourceAlwaysRolls) {
  auto* dead = Place<SwitchOnOff>("DeadLever");
  auto* sourceless = Place<ElectricLamp>("Sourceless");
  sourceless->TurnOn();
  EXPECT_FALSE(sourceless->IsTurnedOn());
  EXPECT_EQ(sourceless->GetLight(), nullptr);
  auto* levelLit = Place<ElectricLamp>("LevelLit", [](ElectricLamp& l) { l.m_TurnedOn = true; });
  EXPECT_TRUE(Lit(levelLit)) << "lit at creation, no source needed";
  EXPECT_EQ(levelLit->GetLight()->GetLightType(), 4);
  EXPECT_EQ(levelLit->GetLight()->GetLocalScale(), vec3(200, 200, 200));
  // Turning off needs no power, unlike turning on.
  levelLit->TurnOff();
  EXPECT_FALSE(Lit(levelLit));
  EXPECT_NE(levelLit->GetLight(), nullptr) << "put out, not removed";

  auto* loose = Place<RollerBlind>("Free");
  loose->TurnOn();
  EXPECT_TRUE(loose->IsTurnedOn());
  // The same kind of blind with a dead source refuses, so it is the missing source that frees the
  // other one.
  auto* held = Place<RollerBlind>("Held", [&](RollerBlind& b) { b.m_PowerSource = dead; });
  held->TurnOn();
  EXPECT_FALSE(held->IsTurnedOn());
  loose->TurnOff();
  EXPECT_FALSE(loose->IsTurnedOn());
}

// The pulse scales the light by 0.4 + 1.6 * |sin(1.5 * t)|, so between 0.4 and 2 times its size at
// TurnOn.
TEST_F(DevicesTest, AWarningLightPulsesFromTurnOnUntilTurnOff) {
  auto* generator = Place<PowerSource>("Generator");
  auto* light = Place<WarningLight>("Warning", [&](WarningLight& w) { w.m_PowerSource = generator; });
  Run(1.0);
  light->TurnOn();
  ASSERT_NE(light->GetLight(), nullptr);
  // Read before any frame runs, so it is still the unpulsed size that the ratio below is measured
  // against.
  const vec3 base = light->GetLight()->GetLocalScale();
  Run(0.1 + 1.0 / 120);
  // The phase comes from the engine's clock, not from the time since TurnOn. On a clock reading
  // 1.1 s, sin(1.65) is about 0.997 and the factor about 1.995.
  const float expected = 0.4f + static_cast<float>(std::fabs(std::sin(1.5 * Now()))) * 1.6f;
  EXPECT_NEAR(light->GetLight()->GetLocalScale().x / base.x, expected, 0.05f);
  light->TurnOff();
  // Taken after TurnOff, so the check below says only that the size no longer changes, not what it
  // should be.
  const vec3 stopped = light->GetLight()->GetLocalScale();
  Run(1.0);
  EXPECT_EQ(light->GetLight()->GetLocalScale(), stopped) << "no update after TurnOff";
  EXPECT_FALSE(light->GetLight()->IsDynLightEnabled());
}

// The loop time decides whether another ring follows, not when the sound is cut. With a 2 s sound
// and a 5 s loop time the rings come at 0, 2, 4 and 6 s, and the one at 6 is the last.
TEST_F(DevicesTest, ALoopedBellRingsUntilItsLoopTimeAndAPlainOneRingsOnOffToo) {
  // The bell spaces its rings by the length of its sound, so the length is fixed here.
  engine::Sound().SetSoundLength("bell.wav", 2.0);
  auto* bell = Place<DoorBell>("Bell", [](DoorBell& b) {
    b.m_SoundName = "bell.wav";
    b.m_Looped = true;
    b.m_LoopTime = 5.0f;
  });
  bell->TurnOn();
  const double start = Now();
  // The ring made by TurnOn itself. The loop below starts from the count that already includes it.
  std::vector<double> rings = {0.0};
  // Watches for 12 s, twice the time of the last ring, so a further ring at 8 or 10 s would be
  // caught.
  for (int rung = bell->GetRings(); Now() - start < 12.0; engine::FrameLoop().RunFrames(1, &game)) {
    // The continue still runs the loop's step, and that step is what moves the clock.
    if (bell->GetRings() == rung) continue;
    rung = bell->GetRings();
    rings.push_back(Now() - start);
  }
  ASSERT_EQ(rings.size(), 4u);
  for (size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(rings[i], 2.0 * i, 0.05) << i;
  bell->TurnOff();
  EXPECT_EQ(bell->GetRings(), 4) << "a looped bell does not ring on TurnOff";

  auto* plain = Place<DoorBell>("Plain", [](DoorBell& b) { b.m_SoundName = "bell.wav"; });
  plain->TurnOn();
  plain->TurnOff();
  Run(5.0);
  // One ring for TurnOn and one for TurnOff, and none in the 5 s after.
  EXPECT_EQ(plain->GetRings(), 2);
  // TurnOff rings but leaves the bell on, and the bell counts as powered without any source.
  EXPECT_TRUE(plain->IsTurnedOn() && plain->IsPowered());
}

// Adds a sensor at the origin and a power source for it to switch, which shows whether the sensor
// has reported.
class SensorTest : public DevicesTest {
 protected:
  MoveSensor* Sensor(const std::function<void(MoveSensor&)>& setup = {}) {
    return Place<MoveSensor>("Sensor", [&](MoveSensor& s) {
      // The radius is half the largest scale, so 800 gives the 400 that the cases below are laid
      // out around.
      s.SetLocalScale(vec3(800, 800, 800));
      s.m_ControlledObjects.push_back(watched);
      // Runs last, so a test can override the scale and the wiring above.
      if (setup) setup(s);
    });
  }
  DeviceTestPawn* Runner(const vec3& at, float speed) {
    auto* pawn = Place<DeviceTestPawn>("Runner");
    pawn->SetWorldPosition(at);
    // Only the size of the velocity is varied by the callers, so its direction is fixed along x.
    pawn->velocity = vec3(speed, 0, 0);
    return pawn;
  }
  void SetUp() override {
    // The base makes the level, which the Place below needs.
    DevicesTest::SetUp();
    // Off until the sensor reports: it stands for whatever the sensor wakes.
    watched = Place<PowerSource>("Watched", [](PowerSource& p) { p.m_TurnedOn = false; });
  }
  PowerSource* watched = nullptr;
};

// A pawn must pass every test at once: near enough, fast enough, within the cone and, if tracing
// is on, in clear sight.
TEST_F(SensorTest, TheSensorSeesAFastPawnInItsSphereAndConeAndSightOnly) {
  // A wall between the sensor and the spot behind it.
  ASSERT_TRUE(level->AddSimpleObject(SSimpleObject{7, 0, vec3(-50, -50, -160), vec3(50, 50, -140)}));
  const struct {
    const char* what;
    // The full opening, measured around minus z, so a pawn must lie at less than half of it. At 90
    // the limit is 45 degrees, and (200, 0, -150) is about 53 degrees off. At 360 the limit is
    // 180, which leaves out only the point exactly opposite.
    float angle;
    vec3 at;
    // Must be above 100, not equal to it: 100 is ignored and 100.1 is seen.
    float speed;
    // When tracing, the wall at z -160 to -140 blocks the line from the origin to (0, 0, -200) but
    // not the one to (200, 0, 0).
    bool traced;
    bool seen;
  } cases[] = {
      {"behind the sensor, past the wall, untraced", 360, {0, 0, -200}, 300, false, true},
      {"beside it", 360, {200, 0, 0}, 300, false, true},
      {"exactly ahead: 180 degrees is not below 180", 360, {0, 0, 200}, 300, false, false},
      {"at 100 cm/s", 360, {0, 0, -200}, 100, false, false},
      {"at 100.1 cm/s", 360, {0, 0, -200}, 100.1f, false, true},
      {"standing still, as the player's pawn reports", 360, {0, 0, -200}, 0, false, false},
      {"outside the radius of 400", 360, {0, 0, -401}, 300, false, false},
      {"inside a 90 degree cone", 90, {0, 0, -200}, 300, false, true},
      {"outside a 90 degree cone", 90, {200, 0, -150}, 300, false, false},
      {"traced, in the clear", 360, {200, 0, 0}, 300, true, true},
      {"traced, behind the wall", 360, {0, 0, -200}, 300, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The sensor never turns anything off, so a sighting in one case would otherwise carry over
    // into the next.
    watched->TurnOff();
    auto* sensor = Sensor([&](MoveSensor& s) {
      s.m_Angle = c.angle;
      s.m_TracePawn = c.traced;
    });
    auto* pawn = Runner(c.at, c.speed);
    Run(0.5);
    EXPECT_EQ(watched->IsTurnedOn(), c.seen);
    EXPECT_EQ(sensor->IsTurnedOn(), c.seen);
    // Both must go, or the next sensor would see this pawn and this sensor would see the next one.
    sensor->DeleteThis();
    pawn->DeleteThis();
  }
}

// An empty list watches every pawn; a list with one entry makes the sensor blind to the others,
// however near and fast.
TEST_F(SensorTest, TheRadiusIsHalfTheLargestScaleAndAListedPawnIsTheOnlyOneWatched) {
  // The largest component is 10, so the radius is 5.
  auto* small = Place<MoveSensor>("Small", [](MoveSensor& s) { s.SetLocalScale(vec3(4, 10, 2)); });
  EXPECT_FLOAT_EQ(small->GetRadius(), 5.0f);
  auto* listed = Runner(vec3(0, 0, -300), 0);
  auto* other = Runner(vec3(0, 0, -200), 500);
  auto* sensor = Sensor([&](MoveSensor& s) { s.m_PawnsToCheck.push_back(listed); });
  Run(0.5);
  EXPECT_FALSE(watched->IsTurnedOn()) << "the fast pawn is not on the list";
  // The listed pawn stands 300 away, within the 400, and was missing only speed. 150 is above the
  // 100 it needs.
  listed->velocity = vec3(0, 0, 150);
  Run(0.5);
  EXPECT_TRUE(watched->IsTurnedOn());
  EXPECT_TRUE(sensor->IsTurnedOn());
  other->DeleteThis();
}

TEST_F(SensorTest, ALaterDetectionTurnsOnAgainAndTheFlagSurvivesASave) {
  auto* sensor = Sensor();
  auto* pawn = Runner(vec3(0, 0, -200), 300);
  Run(0.5);
  ASSERT_TRUE(watched->IsTurnedOn());
  // The sensor's own flag stays on here. A sensor that acted only when its flag changed would
  // leave this off.
  watched->TurnOff();
  Run(0.5);
  EXPECT_TRUE(watched->IsTurnedOn()) << "seen again, switched on again";
  // The pawn stays in range and only its speed goes, so the next check depends on movement alone.
  pawn->velocity = vec3();
  watched->TurnOff();
  Run(0.5);
  EXPECT_FALSE(watched->IsTurnedOn()) << "the sensor never turns anything off, nor on without a mover";

  auto* copy = Place<MoveSensor>("Copy");
  // The copy must start off, or the flag after the load would prove nothing.
  ASSERT_FALSE(copy->IsTurnedOn());
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  sensor->Save(&file);
  ISGChunk* written = file.GetChunk();
  // Reads from the bytes that were written, as a fresh root chunk, so nothing passes from sensor
  // to copy except through the save.
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  copy->Load(&read);
  EXPECT_TRUE(copy->IsTurnedOn());
}

// A sensor wakes the alarm and the alarm lights its lamps. Nothing on that way is ever switched
// back off, not even by the alarm's own TurnOff.
TEST_F(SensorTest, AnAlarmSetOffOnceLightsEverythingAndCannotBeSwitchedOff) {
  auto* generator = Place<PowerSource>("Generator");
  std::vector<WarningLight*> lights;
  for (int i = 0; i < 3; ++i) {
    lights.push_back(Place<WarningLight>("Warning", [&](WarningLight& w) { w.m_PowerSource = generator; }));
  }
  auto* alarm = Place<AlarmSystem>("Alarm", [&](AlarmSystem& a) {
    for (WarningLight* light : lights) a.m_ControlledObjects.push_back(light);
  });
  // Placed directly and not through Sensor, which would wire in the watched source as well.
  auto* sensor = Place<MoveSensor>("Sensor", [&](MoveSensor& s) {
    s.SetLocalScale(vec3(800, 800, 800));
    s.m_ControlledObjects.push_back(alarm);
  });
  // No pawn is in the level yet, so a second of running must leave the alarm alone.
  Run(1.0);
  EXPECT_FALSE(alarm->IsTurnedOn());
  Runner(vec3(100, 0, 0), 250);
  Run(0.5);
  EXPECT_TRUE(alarm->IsTurnedOn());
  EXPECT_TRUE(sensor->IsTurnedOn());
  for (WarningLight* light : lights) EXPECT_TRUE(Lit(light));
  alarm->TurnOff();
  EXPECT_TRUE(alarm->IsTurnedOn() && alarm->IsPowered());
  for (WarningLight* light : lights) EXPECT_TRUE(Lit(light));

  // Two alarms wired to each other set each other off once, not for ever.
  auto* second = Place<AlarmSystem>("Second", [&](AlarmSystem& a) { a.m_ControlledObjects.push_back(alarm); });
  // Closed only now, since the second alarm had to exist first.
  alarm->m_ControlledObjects.push_back(second);
  // The call passes from the second alarm to the first and back. That it returns is half the test:
  // an endless round would never get to the next line.
  second->TurnOn();
  EXPECT_TRUE(second->IsTurnedOn());
}

}  // namespace
}  // namespace rorirur_test
