// The Frontier's electrics booted as the program boots them: the saloon's
// switch and the street lamps it feeds, the level script locking the switch
// box, a pawn using the switch, the fan, the radio and the cage's button as
// the framework's use request does, and the cage's keypad hearing keys
// through the engine's input while the player's quad stands by it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Props/Devices/Consumers.h"
#include "games/RoriRUR/Game/Props/Devices/Elevator.h"
#include "games/RoriRUR/Game/Props/Devices/MoveSensor.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_electrics_test {

// A walker that reports its speed to the senses, as the AI's bodies will.
class RunningTestPawn : public Pawn {
 public:
  static CRTTIGameScript<RunningTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void GetChaseVelocity(vec3& out) const override { out = velocity; }
  vec3 velocity;
};
CRTTIGameScript<RunningTestPawn> RunningTestPawn::s_RTTI("RunningTestPawn", 0x2F752, &NoRTTIFields, &Pawn::s_RTTI);

namespace {

class FrontierElectricsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void BootFrontier() {
    FrontierGameFixture::BootFrontier();
    level = engine::world::RunningLevel();
    ASSERT_NE(level, nullptr);
  }
  // The level's clock stands while the intro film plays: what runs on time
  // is watched after it.
  void BootPastTheFilm() {
    BootFrontier();
    RunThroughIntroFilm();
    Frames(1);
  }
  // A pawn of the player's class standing at the device.
  PlayerBeingKelvo* BeingAt(const char* device) {
    auto* target = Find<IControlObject>(device);
    auto* being = dynamic_cast<PlayerBeingKelvo*>(
        dynamic_cast<IGSObject*>(target)->CreateObject(&PlayerBeingKelvo::s_RTTI, true, "Visitor"));
    if (being) being->SetWorldPosition(target->GetWorldPosition() + vec3(-80, 0, 0));
    return being;
  }
  // What the framework's use request does for the user.
  static void UseBy(TriggerObject* trigger, PlayerBeingKelvo* being) { trigger->Use(being, trigger->GetUseType(being)); }
  // The names of the sounds the object plays now.
  static std::vector<std::string> SoundsOf(const IGSObject* object) {
    std::vector<std::string> names;
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const engine::sound::Start* start = engine::Sound().GetStart(handle);
      if (start && start->objectId == object->GetID()) names.push_back(start->name);
    }
    return names;
  }
  ILevel* level = nullptr;
};

TEST_F(FrontierElectricsGameTest, TheLampsBurnFromTheStartAndTheScriptLocksTheSaloonSwitchBox) {
  BootFrontier();
  Frames(60);
  auto lines = Lines({"ElectricLamp", "SwitchOnOff", "DoorBell"});
  for (const char* lamp : {"StreetLampSouth", "StreetLampSaloon", "StreetLampBank"}) {
    ASSERT_EQ(lines.count(lamp), 1u) << lamp;
    EXPECT_TRUE(Has(lines[lamp], "on powered=yes source=SaloonSwitch light=lit")) << lines[lamp];
    EXPECT_TRUE(Has(lines[lamp], "parent=Town")) << lines[lamp];
  }
  EXPECT_TRUE(Has(lines["SaloonSwitch"], "on powered=yes source=GeneratorShed enabled")) << lines["SaloonSwitch"];
  EXPECT_TRUE(Has(lines["BankBell"], "rings=0")) << lines["BankBell"];

  Frames(1140);
  lines = Lines({"ElectricLamp", "SwitchOnOff", "DoorBell"});
  EXPECT_TRUE(Has(lines["SaloonSwitch"], " disabled")) << lines["SaloonSwitch"];
  EXPECT_TRUE(Has(lines["BankBell"], "rings=1")) << "the closing bell, rung once by the script: " << lines["BankBell"];

  auto* lever = Find<SwitchOnOff>("SaloonSwitch");
  PlayerBeingKelvo* being = BeingAt("SaloonSwitch");
  ASSERT_TRUE(lever && being);
  UseBy(lever, being);
  Frames(1);
  lines = Lines({"ElectricLamp", "SwitchOnOff"});
  EXPECT_TRUE(Has(lines["SaloonSwitch"], "on powered=yes")) << "the locked box refuses the use";
  EXPECT_TRUE(Has(lines["StreetLampBank"], "light=lit")) << lines["StreetLampBank"];
}

TEST_F(FrontierElectricsGameTest, APawnThrowsTheSaloonSwitchAndCallsTheCageWithItsButton) {
  BootPastTheFilm();
  auto* lever = Find<SwitchOnOff>("SaloonSwitch");
  PlayerBeingKelvo* being = BeingAt("SaloonSwitch");
  ASSERT_TRUE(lever && being);
  UseBy(lever, being);
  Frames(1);
  auto lines = Lines({"ElectricLamp", "SwitchOnOff", "Fan", "Radio", "RollerBlind"});
  EXPECT_TRUE(Has(lines["SaloonSwitch"], "off powered=no source=GeneratorShed")) << lines["SaloonSwitch"];
  for (const char* lamp : {"StreetLampSouth", "StreetLampSaloon", "StreetLampBank"}) {
    EXPECT_TRUE(Has(lines[lamp], "off powered=no source=SaloonSwitch light=dark")) << lines[lamp];
  }
  EXPECT_TRUE(Has(lines["SaloonFan"], "off powered=no")) << lines["SaloonFan"];
  EXPECT_TRUE(Has(lines["SaloonRadio"], "off powered=no")) << lines["SaloonRadio"];
  EXPECT_TRUE(Has(lines["SaloonBlind"], "rolled_down")) << lines["SaloonBlind"];

  auto* button = Find<ElectricButton>("MineCageButton");
  ASSERT_NE(button, nullptr);
  being->SetWorldPosition(button->GetWorldPosition() + vec3(-80, 0, 0));
  UseBy(button, being);
  Frames(60);
  lines = Lines({"Elevator", "DisplayMultiState"});
  EXPECT_TRUE(Has(lines["MineCage"], "stop=0 next=1 target=1 dir=up moving")) << lines["MineCage"];
  // 6 m down the shaft at 1 m/s.
  Frames(6 * 60);
  lines = Lines({"Elevator", "DisplayMultiState"});
  EXPECT_TRUE(Has(lines["MineCage"], "stop=1 next=1 target=1 dir=idle at_rest powered=yes requests=none"))
      << lines["MineCage"];
  EXPECT_TRUE(Has(lines["MineCageDial"], "state=1 skin=1")) << lines["MineCageDial"];
  EXPECT_NEAR(Find<Elevator>("MineCage")->GetWorldPosition().y, 2400.0f, 0.5f);
}

TEST_F(FrontierElectricsGameTest, TheKeypadHearsTheDigitKeysOnlyWhileThePlayerStandsWithin400) {
  BootPastTheFilm();
  auto* keypad = Find<SwitchMultiState>("MineCageKeypad");
  auto* cage = Find<Elevator>("MineCage");
  auto* player = dynamic_cast<IControlObject*>(Module()->GetPlayer());
  ASSERT_TRUE(keypad && cage && player) << "the module's player is the local racer's quad";
  const auto press = [this](int key, bool release) {
    engine::Devices().InjectKey(key, true);
    if (release) engine::Devices().InjectKey(key, false);
    Frames(1);
  };
  // Placed between frames: the key is heard in the next frame's input stage,
  // before the quad's body takes it anywhere.
  player->SetWorldPosition(keypad->GetWorldPosition() + vec3(401, 0, 0));
  press(2, true);
  EXPECT_TRUE(cage->GetRequests().empty()) << "401 away";
  player->SetWorldPosition(keypad->GetWorldPosition() + vec3(400, 0, 0));
  press(12, true);
  EXPECT_TRUE(cage->GetRequests().empty()) << "key 12 selects nothing";
  engine::Devices().InjectKey(2, false);
  Frames(1);
  EXPECT_TRUE(cage->GetRequests().empty()) << "a release alone does nothing";
  player->SetWorldPosition(keypad->GetWorldPosition() + vec3(400, 0, 0));
  press(2, true);
  EXPECT_EQ(cage->GetTargetState(), 1) << "key 2 calls stop 1";
  EXPECT_TRUE(cage->IsMoving());
  Frames(7 * 60);
  ASSERT_EQ(cage->GetCurrentState(), 1);
  player->SetWorldPosition(keypad->GetWorldPosition() + vec3(0, 0, 300));
  press(11, true);
  EXPECT_EQ(cage->GetTargetState(), 0) << "key 11 calls stop 0";
  EXPECT_EQ(cage->GetDirection(), Elevator::kDown);
}

TEST_F(FrontierElectricsGameTest, TheFanFinishesItsSpinUpBeforeStoppingAndTheRadioFallsSilentWhenUsedTwice) {
  BootPastTheFilm();
  auto* fan = Find<Fan>("SaloonFan");
  auto* radio = Find<Radio>("SaloonRadio");
  PlayerBeingKelvo* being = BeingAt("SaloonFan");
  ASSERT_TRUE(fan && radio && being);
  // The switch's push at creation turned both on, but only a use starts them.
  ASSERT_TRUE(fan->IsTurnedOn());
  ASSERT_EQ(fan->GetPhase(), Fan::kStopped);
  UseBy(fan, being);
  ASSERT_FALSE(fan->IsTurnedOn()) << "a use toggles the flag, without a power check";
  UseBy(fan, being);
  EXPECT_EQ(fan->GetPhase(), Fan::kSpinningUp);
  Frames(30);
  UseBy(fan, being);
  EXPECT_EQ(fan->GetPhase(), Fan::kSpinningUp) << "still spinning up when asked to stop";
  EXPECT_EQ(fan->GetRequested(), Fan::kStopped);
  Frames(40);
  EXPECT_EQ(fan->GetPhase(), Fan::kSpinningDown) << "TurnOff follows as soon as TurnOn ends";
  Frames(70);
  EXPECT_EQ(fan->GetPhase(), Fan::kStopped);

  // On from the switch's push, off with the first use, on with the second:
  // the switch-on sound first, then a voice of the bundled programme.
  UseBy(radio, being);
  UseBy(radio, being);
  Frames(1);
  EXPECT_EQ(SoundsOf(radio), std::vector<std::string>{"radio.wav"});
  Frames(75);
  const std::vector<std::string> voice = SoundsOf(radio);
  ASSERT_EQ(voice.size(), 1u);
  EXPECT_EQ(voice[0].rfind("Radio/frontier_radio_", 0), 0u) << voice[0];

  UseBy(radio, being);
  UseBy(radio, being);
  Frames(10);
  UseBy(radio, being);
  Frames(1);
  EXPECT_TRUE(SoundsOf(radio).empty()) << "the switch-on sound is stopped";
  Frames(10 * 60);
  EXPECT_TRUE(SoundsOf(radio).empty()) << "and no voice follows";
}

TEST_F(FrontierElectricsGameTest, APawnRunningPastTheBankSetsOffTheAlarmButTheStandingPlayerDoesNot) {
  BootPastTheFilm();
  auto* sensor = Find<MoveSensor>("BankSensor");
  ASSERT_NE(sensor, nullptr);
  // The player's own kind of pawn reports no speed: it may stand in the door.
  PlayerBeingKelvo* being = BeingAt("BankSensor");
  ASSERT_NE(being, nullptr);
  being->SetWorldPosition(sensor->GetWorldPosition() + vec3(0, 0, -150));
  Frames(60);
  auto lines = Lines({"AlarmSystem", "MoveSensor", "WarningLight", "DoorBell"});
  EXPECT_TRUE(Has(lines["BankAlarm"], "quiet")) << lines["BankAlarm"];
  EXPECT_TRUE(Has(lines["BankSensor"], "off radius=400.0 angle=360.0 detections=0")) << lines["BankSensor"];

  auto* runner = dynamic_cast<RunningTestPawn*>(sensor->CreateObject(&RunningTestPawn::s_RTTI, true, "Runner"));
  ASSERT_NE(runner, nullptr);
  runner->SetWorldPosition(sensor->GetWorldPosition() + vec3(-200, 0, 100));
  runner->velocity = vec3(0, 0, 350);
  Frames(30);
  lines = Lines({"AlarmSystem", "MoveSensor", "WarningLight", "DoorBell"});
  EXPECT_TRUE(Has(lines["BankAlarm"], "ringing")) << lines["BankAlarm"];
  EXPECT_TRUE(Has(lines["BankSensor"], "on radius=400.0")) << lines["BankSensor"];
  for (const char* light : {"BankWarningLightNorth", "BankWarningLightSouth"}) {
    EXPECT_TRUE(Has(lines[light], "on powered=yes source=GeneratorShed light=lit scale_factor=")) << lines[light];
  }
  EXPECT_TRUE(Has(lines["BankBell"], "rings=1 looped")) << lines["BankBell"];
  // The bell's wave lasts 2 s: it rings at 0, 2, ... 10 s, the last within
  // its 10 s of loop time (and before the script's closing bell).
  Frames(11 * 60);
  lines = Lines({"DoorBell"});
  EXPECT_TRUE(Has(lines["BankBell"], "rings=6 looped")) << lines["BankBell"];
}

}  // namespace
}  // namespace frontier_electrics_test
