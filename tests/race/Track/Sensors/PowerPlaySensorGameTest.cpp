// The power-play zone of a level file on the game's own race: the player's
// quad standing in it with enough points is linked to it, triggering it runs
// the zone through its states on the stepped clock, a save taken during a
// run loads idle and enabled, and the race HUD's hint shows where the power
// play will happen.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/PowerPlaySensor.h"
#include "race/Track/Script/RaceFlowScript.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"

namespace track_test {
namespace {

// Places a power-play zone around the player's waiting quad and drives it by handing out points,
// sending the rider's input and stepping the clock. Enough points make the quad enter at the
// zone's next check, which links car and zone; the input then starts a run that goes through
// actions, post actions and cooldown back to idle. The tests read the state just before and just
// after each expected change. To make the quad leave, they move the zone, because the quad stays
// on its spot. Further tests cover the hint box arithmetic, a save and reload, the sounds and the
// HUD marker.
void ExpectNear(const vec3& actual, const vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
}

// Only a zero already in the box's minimum counts as unset. An added zero is an ordinary value: in
// the third case y goes from 5 to 0, while z keeps 100 against an added 200.
TEST(PowerPlayHintBoxTest, TheUnionStartsAtZeroAndTreatsAZeroComponentAsUnset) {
  const struct {
    vec3 startMin, startMax, addMin, addMax, wantMin, wantMax;
  } cases[] = {
      // Around the origin from nothing: the added box itself.
      {{0, 0, 0}, {0, 0, 0}, {-20, -20, -20}, {20, 20, 20}, {-20, -20, -20}, {20, 20, 20}},
      // Far from the origin: a zero minimum takes the value, not the smaller zero.
      {{0, 0, 0}, {0, 0, 0}, {100, 5, 100}, {140, 45, 140}, {100, 5, 100}, {140, 45, 140}},
      {{100, 5, 100}, {140, 45, 140}, {50, 0, 200}, {60, 10, 210}, {50, 0, 100}, {140, 45, 210}},
      // Below the origin the maximum never leaves zero.
      {{0, 0, 0}, {0, 0, 0}, {-60, -60, -60}, {-20, -20, -20}, {-60, -60, -60}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // GrowHintBox changes its first two arguments in place, so it works on copies of the case's
    // start values.
    vec3 boxMin = c.startMin;
    vec3 boxMax = c.startMax;
    power_play::GrowHintBox(boxMin, boxMax, c.addMin, c.addMax);
    ExpectNear(boxMin, c.wantMin, "minimum");
    ExpectNear(boxMax, c.wantMax, "maximum");
  }
}

class PowerPlaySensorGameTest : public OvalZoneFixture {
 protected:
  // The zone is centred on the player's spot, so the quad stands inside from the start and only
  // the points, at a cost of 2, hold back the enter. `fields` goes inside the zone's braces and
  // the last brace is added here. A test can therefore close the zone in `fields` and open another
  // object, which must be left unclosed.
  GameModeKelvo* BootZone(const std::string& fields) {
    return BootOvalWith("object(\"act_Wait\", \"Show\")\nobject(\"act_Wait\", \"After\")\n"
                        "object(\"sensor_PowerPlay\", \"Shortcut\") {\n  position(" + At(kPlayerSpot) +
                        ")\n  scale([10, 10, 10])\n  float(\"fCheckInterval\", 0.1)\n"
                        "  ref(\"m_PowerPlayActions\", \"Show\")\n  ref(\"m_PowerPlayPostActions\", \"After\")\n"
                        "  int(\"m_PointCost\", 2)\n" + fields + "}\n");
  }
  static RaceCar* PlayerCar(GameModeKelvo* mode) { return dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()); }
  // The index in the order the racers were added, which is how the zone's slots are asked about
  // below; -1 if the local racer is not among them.
  static int PlayerSlot(GameModeKelvo* mode) {
    for (int i = 0; i < mode->GetRacerCount(); ++i) {
      if (mode->GetRacerInAddOrder(i) == mode->GetLocalRacer()) return i;
    }
    return -1;
  }
};

TEST_F(PowerPlaySensorGameTest, ARunGoesThroughItsStatesOnTheClockAndTheRunLimitStopsTheChecks) {
  GameModeKelvo* mode = BootZone("  float(\"m_PostActionsDelay\", 1)\n  float(\"m_CooldownTime\", 2)\n"
                                 "  int(\"m_RunCountLimit\", 1)\n");
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  const int slot = PlayerSlot(mode);
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(car->IsSkillAvailable(1));

  // One point against a cost of 2. The half second spans several checks at the 0.1 s interval, so
  // the missing enter is not a matter of timing.
  car->AddPowerPlayLevel(1, true);
  Seconds(0.5);
  EXPECT_FALSE(zone->IsSlotInside(slot)) << "too few points: the slot is not touched";
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr);
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  EXPECT_TRUE(zone->IsSlotInside(slot)) << "enough points while inside: an enter at the next check";
  ASSERT_EQ(car->m_PowerPlaySensor, zone);

  // The rider's power-play input.
  car->OnInputAction(21, 1.0f);
  // With 1 left after paying 2, the rider held 3 points: the additions of 1 and 3 do not simply
  // sum to 4.
  EXPECT_EQ(car->GetPowerPlayLevel(), 1) << "the zone's cost paid";
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  EXPECT_FALSE(zone->IsEnabled()) << "no second run while one goes on";
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr);
  EXPECT_FALSE(car->TriggerPowerPlay());
  // The checks end as the only allowed run starts, not when it is over.
  EXPECT_TRUE(engine::Scheduler().GetCalls(zone).empty()) << "the run limit is reached";
  // The post delay of 1 s ends between the looks at 0.9 s and 1.1 s after the input. The cooldown
  // of 2 s then ends at about 3 s, between the looks at 2.9 s and 3.1 s.
  Seconds(0.9);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  Seconds(0.2);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kCoolingDown) << "no movies: post actions after the delay";
  Seconds(1.8);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kCoolingDown);
  Seconds(0.2);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kIdle);
  EXPECT_TRUE(zone->IsEnabled());
  car->AddPowerPlayLevel(3, true);
  // Ten check intervals with the quad inside and points added; a zone still checking would have
  // linked it.
  Seconds(1.0);
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr) << "enabled again, but it tests nobody any more";
}

// A run that starts takes racers off its own zone only: a racer standing in
// another zone can still start that one.
TEST_F(PowerPlaySensorGameTest, AStartingRunUnlinksOnlyTheRacersOfItsOwnZone) {
  // The text closes Shortcut and opens Elsewhere, whose closing brace BootZone adds. Elsewhere
  // lies far below the track, so the quad does not stand in it.
  GameModeKelvo* mode = BootZone("} \nobject(\"sensor_PowerPlay\", \"Elsewhere\") {\n  position([0, -5000, 0])\n");
  ASSERT_NE(mode, nullptr);
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  auto* elsewhere = Named<sensor_PowerPlay>("Elsewhere");
  ASSERT_NE(elsewhere, nullptr);
  // Linked by hand, and no time is stepped until the end of the test, so no zone check can change
  // the link between the calls.
  car->SetPowerPlaySensor(elsewhere);
  mode->ClearPowerPlaySensor(zone);
  EXPECT_EQ(car->m_PowerPlaySensor, elsewhere);
  mode->ClearPowerPlaySensor(nullptr);
  EXPECT_EQ(car->m_PowerPlaySensor, elsewhere) << "no zone unlinks nobody";
  mode->ClearPowerPlaySensor(elsewhere);
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr);
}

TEST_F(PowerPlaySensorGameTest, FinishingThePowerPlayCutsThePostDelayAndANegativeCooldownCountsAsNone) {
  // Here too the text closes the zone early, and BootZone's last brace closes the finishing
  // action.
  GameModeKelvo* mode = BootZone("  float(\"m_PostActionsDelay\", 5)\n  float(\"m_CooldownTime\", -3)\n} \n"
                                 "object(\"act_PowerPlayFinish\", \"Done\") {\n  ref(\"m_InitiatingSensor\", \"Shortcut\")\n");
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->IsSkillAvailable(1));
  RunToStart(mode);
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  ASSERT_EQ(car->m_PowerPlaySensor, zone);
  car->OnInputAction(21, 1.0f);
  // Only half a second of the 5 s delay has passed, so without the finishing action the zone would
  // stay in this state for another 4.5 s.
  Seconds(0.5);
  ASSERT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  // The level's finishing action, run with the activating racer.
  auto* done = Named<Action>("Done");
  ASSERT_NE(done, nullptr);
  ActionList finish;
  finish.push_back(done);
  RunActionChainWithParam(finish, car);
  Seconds(0.1);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kIdle) << "post actions at once, no cooldown";
  EXPECT_TRUE(zone->IsEnabled());
}

// The zone's power play starts a 4 s film, its post actions a 3 s one.
constexpr const char* kFilms = R"(
!movie(s, f)
!model(s)
movie("Film07", 4) {
  model("Start")
  model("East1")
}
movie("Film12", 3)
object("MovieKelvo", "Opening") {
  int("nMovie", 7)
}
object("MovieKelvo", "Closing") {
  int("nMovie", 12)
}
object("act_Movie", "PlayOpening") {
  ref("cMovie", "Opening")
}
object("act_Movie", "PlayClosing") {
  ref("cMovie", "Closing")
}
)";

TEST_F(PowerPlaySensorGameTest, TheLevelsFilmsSetHowLongTheActionsAndThePostActionsRun) {
  GameModeKelvo* mode =
      BootOvalWith(std::string(kFilms) +
                   "object(\"act_Wait\", \"Show\")\nobject(\"sensor_PowerPlay\", \"Shortcut\") {\n  position(" +
                   At(kPlayerSpot) +
                   ")\n  scale([10, 10, 10])\n  float(\"fCheckInterval\", 0.1)\n"
                   "  ref(\"m_PowerPlayActions\", \"Show\")\n  ref(\"m_PowerPlayActions\", \"PlayOpening\")\n"
                   "  ref(\"m_PowerPlayPostActions\", \"PlayClosing\")\n  float(\"m_PostActionsDelay\", 1)\n"
                   "  float(\"m_CooldownTime\", 2)\n}\n"
                   "object(\"act_PowerPlayFinish\", \"Done\") {\n  ref(\"m_InitiatingSensor\", \"Shortcut\")\n}\n");
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  ASSERT_NE(zone, nullptr);
  // The length is that of the film: the act_Wait listed beside it adds nothing to the 4 s.
  EXPECT_FLOAT_EQ(zone->GetActionsLength(), 4.0f);
  EXPECT_FLOAT_EQ(zone->GetPostActionsLength(), 3.0f);
  const std::vector<int> models = {Module()->GetObjectByName("Start")->GetID(),
                                   Module()->GetObjectByName("East1")->GetID()};
  // The ids come in the order in which the opening film lists its models.
  EXPECT_EQ(zone->GetMovieModelIds(), models);

  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  RunToStart(mode);
  // An ASSERT that fails in this lambda leaves only the lambda. The test is marked as failed but
  // goes on after the call.
  const auto runOnce = [&] {
    car->AddPowerPlayLevel(3, true);
    Seconds(0.3);
    ASSERT_EQ(car->m_PowerPlaySensor, zone);
    car->OnInputAction(21, 1.0f);
    ASSERT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  };
  // The film, then the delay, then the closing film, then the cooldown.
  runOnce();
  // Counted from the input: the film's 4 s and the delay of 1 s end at 5 s, seen between 4.8 and
  // 5.2. The closing film's 3 s end at 8 s, seen between 7.8 and 8.2. The cooldown of 2 s ends at
  // 10 s, and the zone is looked at again at 10.4.
  Seconds(4.8);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  Seconds(0.4);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kPostActionsRunning);
  Seconds(2.6);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kPostActionsRunning);
  Seconds(0.4);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kCoolingDown);
  Seconds(2.2);
  ASSERT_EQ(zone->GetRunState(), sensor_PowerPlay::kIdle);

  // Finished early, the post actions still wait for the opening film's end.
  runOnce();
  // Finishing right after the input drops the 1 s delay but not the film: the change comes at 4 s,
  // between the looks at 3.8 and 4.2, instead of at 5 s.
  ActionList finish;
  finish.push_back(Named<Action>("Done"));
  RunActionChainWithParam(finish, car);
  Seconds(3.8);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  Seconds(0.4);
  EXPECT_EQ(zone->GetRunState(), sensor_PowerPlay::kPostActionsRunning);
}

TEST_F(PowerPlaySensorGameTest, ASaveTakenDuringARunLoadsTheZoneIdleEnabledAndCheckingWithItsRunCount) {
  // The zone has to be in the middle of a run when the save is taken, and no time is stepped
  // between the input and the save.
  GameModeKelvo* mode = BootZone("  float(\"m_CooldownTime\", 30)\n");
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  RunToStart(mode);
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  ASSERT_EQ(car->m_PowerPlaySensor, zone);
  car->OnInputAction(21, 1.0f);
  ASSERT_EQ(zone->GetRunState(), sensor_PowerPlay::kActionsRunning);
  ASSERT_FALSE(zone->IsEnabled());

  SgMemory image;
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Read before the unload, which ends the module. Setting the counter back to it makes the
  // reloaded level number its objects from the same id as the saved one.
  const int firstId = Module()->GetID();
  // From here on `mode`, `zone` and `car` belong to the unloaded level and must not be used; the
  // checks below go through `fresh` and `loaded`.
  engine::UnloadLevel(Module());
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<sensor_PowerPlay*>(fresh->GetObjectByName("Shortcut"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetRunState(), sensor_PowerPlay::kIdle) << "a run under way is not resumed";
  EXPECT_TRUE(loaded->IsEnabled());
  // The count comes from the saved image, as no run was started in the reloaded level.
  EXPECT_EQ(loaded->GetRunCount(), 1);
  EXPECT_FALSE(engine::Scheduler().GetCalls(loaded).empty()) << "it checks again";
}

TEST_F(PowerPlaySensorGameTest, ThePlayersQuadLinkedToAZoneHearsItsSoundsAtMostEveryFiveSeconds) {
  GameModeKelvo* mode = BootZone("  enum(\"m_SoundOnEnter\", \"EPowerPlaySoundType::Recharge\")\n");
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(zone->IsRechargeSound());
  ASSERT_TRUE(car->IsSkillAvailable(2));
  // Counts the log lines that begin with "Play2D " and contain the name, so other entries about
  // the same sound are left out.
  const auto heard = [](const char* name) {
    int n = 0;
    for (const std::string& line : engine::Sound().GetLog()) {
      n += line.find(std::string("Play2D ")) == 0 && line.find(name) != std::string::npos;
    }
    return n;
  };
  RunToStart(mode);
  // Cleared after the run to the start, so that only sounds from the enters below are counted.
  engine::Sound().ClearLog();
  // In, out and in again within 5 s: one pair of sounds.
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  ASSERT_EQ(car->m_PowerPlaySensor, zone);
  // The zone is moved away and the quad stays, which the next check treats as the rider leaving.
  zone->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 8000.0f));
  Seconds(0.3);
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr);
  zone->SetWorldPosition(kPlayerSpot);
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  // The second enter does link the car again; only its sounds are held back.
  ASSERT_EQ(car->m_PowerPlaySensor, zone);
  EXPECT_EQ(heard(sensor_PowerPlay::kRechargeSound), 1);
  EXPECT_EQ(heard(sensor_PowerPlay::kRechargeCommentator), 1);
  EXPECT_EQ(heard(sensor_PowerPlay::kShortcutSound), 0);
  zone->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 8000.0f));
  // Five seconds away puts the third enter at least 5 s after the silent second one too, so the
  // result holds whichever of the two enters the pause is counted from.
  Seconds(5.0);
  zone->SetWorldPosition(kPlayerSpot);
  Seconds(0.3);
  EXPECT_EQ(heard(sensor_PowerPlay::kRechargeSound), 2) << "5 s later it is heard again";
}

TEST_F(PowerPlaySensorGameTest, TheHudMarkerStandsAtWhatTheZoneShowsOrAtItsMarkerAndEndsWithTheRun) {
  // Sign and post stand on different sides of the zone, so the marker's corners tell which of
  // them, or the zone itself, it was placed at.
  const vec3 sign = kPlayerSpot + vec3(300.0f, 0.0f, 0.0f);
  const vec3 post = kPlayerSpot + vec3(-300.0f, 0.0f, 600.0f);
  GameModeKelvo* mode = BootOvalWith(
      "object(\"act_Wait\", \"Show\")\nobject(\"ModelObject\", \"Sign\") {\n  text(\"m_sMeshName\", \"item.msh\")\n"
      "  position(" + At(sign) + ")\n}\nobject(\"ModelObject\", \"Post\") {\n  text(\"m_sMeshName\", \"item.msh\")\n"
      "  position(" + At(post) + ")\n}\nobject(\"act_Appear\", \"ShowSign\") {\n  ref(\"cTarget\", \"Sign\")\n}\n"
      "object(\"sensor_PowerPlay\", \"Shortcut\") {\n  position(" + At(kPlayerSpot) +
      ")\n  scale([10, 10, 10])\n  float(\"fCheckInterval\", 0.1)\n  ref(\"m_PowerPlayActions\", \"Show\")\n"
      "  ref(\"m_OnEnterActions\", \"ShowSign\")\n  int(\"m_PointCost\", 2)\n  float(\"m_PostActionsDelay\", 1)\n"
      "  float(\"m_CooldownTime\", 0)\n}\n");
  ASSERT_NE(mode, nullptr);
  // The layout's marker, which the zone reaches through the HUD manager.
  HUDKelvoPowerPlay* marker = mode->GetHUDManager() ? mode->GetHUDManager()->GetPowerPlay() : nullptr;
  ASSERT_NE(marker, nullptr);
  auto* zone = Named<sensor_PowerPlay>("Shortcut");
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  RunToStart(mode);
  // The quad already stands in the zone, but the marker stays off until the points below let it
  // enter.
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateOff);

  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  ASSERT_EQ(car->m_PowerPlaySensor, zone);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateApproaching);
  EXPECT_EQ(marker->GetZoneOwner(), zone);
  // The level text sets no sound for this zone, so this is the kind it has by default.
  EXPECT_EQ(marker->GetZoneKind(), sensor_PowerPlay::kSoundShortcut);
  ASSERT_NE(marker->GetZoneText(), nullptr);
  EXPECT_STREQ(marker->GetZoneText()->GetText(), "&PowerPlay_Shortcut_CAPITALS&");
  // The item mesh's first element spans (-2, 0, -2) to (2, 4, 2).
  ExpectNear(marker->GetCornerA(), sign + vec3(-2.0f, 0.0f, -2.0f), "the shown sign's box");
  ExpectNear(marker->GetCornerB(), sign + vec3(2.0f, 4.0f, 2.0f), "the shown sign's box");
  // The box comes from an object the zone's enter action makes appear; a zone with its own marker
  // gives the opposite answer further down.
  EXPECT_FALSE(marker->IsAnchorAtCentre());

  // Started by the rider: the badge's state; the run's end clears the zone.
  car->OnInputAction(21, 1.0f);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateActive);
  // The post delay of 1 s is the only wait in this run: there are no films and the cooldown is 0.
  Seconds(1.2);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateOff) << "the run's end clears the zone";
  EXPECT_EQ(marker->GetZoneOwner(), nullptr);
  Seconds(0.5);
  // The zone has to be idle again before a second enter can be tried.
  ASSERT_EQ(zone->GetRunState(), sensor_PowerPlay::kIdle);

  // With a marker the hint stands at it; the rider driving off hides it plainly.
  zone->m_InfoMarker = Named<ModelObject>("Post");
  // The first run paid 2 points, so the rider is given more for the second enter.
  car->AddPowerPlayLevel(3, true);
  Seconds(0.3);
  ASSERT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateApproaching);
  ExpectNear(marker->GetCornerA(), post + vec3(-2.0f, 0.0f, -2.0f), "the marker's box");
  ExpectNear(marker->GetCornerB(), post + vec3(2.0f, 4.0f, 2.0f), "the marker's box");
  EXPECT_TRUE(marker->IsAnchorAtCentre());
  zone->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 8000.0f));
  Seconds(0.3);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateOff);
  // Compare the end of the run above, where the state is the same but the owner is null.
  EXPECT_EQ(marker->GetZoneOwner(), zone) << "leaving only hides it; the zone stays its owner";
}

}  // namespace
}  // namespace track_test
