// Box, one-way, cylinder and every-racer sensors in a track level of the
// booted race game, with racers driving through them frame by frame.
#include <gtest/gtest.h>

#include "tests/race/Track/TrackSensorFixture.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/Sensors/TrackSensorBox.h"

namespace track_test {
namespace {

// Writes a racer for the level text. Without the last two arguments it stands still and is human,
// so tests that move it by hand just give a name and a place.
std::string Racer(const char* name, const vec3& at, const vec3& velocity = vec3(), bool ai = false) {
  auto v3 = [](const vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
  };
  return std::string("object(\"TrackTestRacer\", \"") + name + "\") {\n  position(" + v3(at) + ")\n  vec3(\"vVelocity\", " +
         v3(velocity) + ")\n  bool(\"bAI\", " + (ai ? "1" : "0") + ")\n}\n";
}

// A sensor of the class with "<name>In" and "<name>Out" actions on its lists.
std::string Box(const char* cls, const char* name, const std::string& body) {
  // Held as a std::string because a literal and a plain char pointer cannot be joined with a plus
  // sign.
  const std::string n = name;
  // The action names carry the sensor's name, so a log line such as "SlowIn by Player" tells which
  // sensor fired, which of its lists ran and for whom. The body goes in last and must end its own
  // lines.
  return "object(\"TrackTestAction\", \"" + n + "In\")\nobject(\"TrackTestAction\", \"" + n + "Out\")\n" +
         "object(\"" + cls + "\", \"" + n + "\") {\n  ref(\"cOnEnter\", \"" + n + "In\")\n  ref(\"cOnLeave\", \"" +
         n + "Out\")\n" + body + "}\n";
}

class TrackSensorBoxTest : public TrackSensorFixture {};

// The sensor looks at the way between two samples as well as at the samples. With checks from the
// start on, the player is seen at -1025, -725, -425, -125 and 175, and the last step of 300 passes
// the box at 0. The crate steps from -25 to 475, which passes its box too, but 500 is over the
// limit and counts as a teleport.
TEST_F(TrackSensorBoxTest, ARacerTooFastToBeSeenInsideStillEntersAndLeavesButATeleportDoesNot) {
  ServeRace();
  // Boxes 5 units thick across the x axis; the player crosses at 3000 units
  // a second (300 a check), the crate at 5000 (500 a check, over the 400 the
  // sensor allows). Neither is ever sampled inside.
  ASSERT_NE(BootTrack("Thin", Racer("Player", vec3(-1025, 0, 0), vec3(3000, 0, 0)) +
                                  Racer("Crate", vec3(-1025, 0, 5000), vec3(5000, 0, 0)) +
                                  Box("sensor_TrackBox", "Slow", "  scale([0.05, 10, 10])\n") +
                                  Box("sensor_TrackBox", "Fast",
                                      "  scale([0.05, 10, 10])\n  position([0, 0, 5000])\n  ref(\"cObject\", \"Crate\")\n")),
            nullptr);
  auto* slow = Find<sensor_TrackBox>("Slow");
  ASSERT_NE(slow, nullptr);
  // Long enough for the player to reach about x 1975, well past the box, so a second, wrong enter
  // or leave would have had time to show.
  Seconds(1.0);
  EXPECT_EQ(CountLogged("SlowIn by Player"), 1u);
  EXPECT_EQ(CountLogged("SlowOut by Player"), 1u);
  EXPECT_FALSE(slow->IsInside());
  // These two remember that an enter and a leave took place, while IsInside tells the present
  // state. After a crossing within one step they are the trace left on the sensor.
  EXPECT_TRUE(slow->HasEntered() && slow->HasLeft());
  EXPECT_EQ(CountLogged("FastIn by Player"), 0u);
  EXPECT_EQ(CountLogged("FastOut by Player"), 0u);
}

// The first box reaches from x 750 to 3250, so an assumed sample at its centre followed by the
// origin would look like a leave. The rival starts inside the one-way box, 100 units past its
// middle plane, and must not count as having crossed it.
TEST_F(TrackSensorBoxTest, WithoutAnEarlierSampleNoCrossingIsAssumed) {
  ServeRace();
  // No player vehicle: the player's position is the origin, 2000 units from
  // the box. The box's first sample must not pretend the player came from
  // the box's own centre.
  ASSERT_NE(BootTrack("NoVehicle", Racer("Rival", vec3(0, 0, 9000)) +
                                       Box("sensor_TrackBox", "Gate", "  position([2000, 0, 0])\n  scale([25, 1, 1])\n") +
                                       Box("sensor_TrackBoxOneWay", "Line",
                                           "  position([0, 0, 8900])\n  scale([2, 2, 6])\n"
                                           "  ref(\"cObject\", \"Rival\")\n")),
            nullptr);
  Seconds(2.0);
  // The message is evaluated just when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(TrackLog().empty()) << TrackLog().front();
}

TEST_F(TrackSensorBoxTest, AfterALeaveTheBoxRestsForItsCooldownUnlessItUsesNoneOrAReplayPlays) {
  ServeRace();
  ASSERT_NE(BootTrack("Cooldown", Racer("Player", vec3(-5000, 0, 0)) + Box("sensor_TrackBox", "Box", "") +
                                      Box("sensor_TrackBox", "Free", "  position([3000, 0, 0])\n") +
                                      "object(\"TrackTestReplay\", \"Replay\")\n"),
            nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* box = Find<sensor_TrackBox>("Box");
  // Set after the boot but before the player comes near, so the first leave of this box already
  // goes without a rest.
  Find<sensor_TrackBox>("Free")->m_UseCooldown = false;
  Seconds(0.3);
  MoveAndRun(player, vec3(0, 0, 0));
  MoveAndRun(player, vec3(-5000, 0, 0));
  ASSERT_EQ(CountLogged("BoxOut by Player"), 1u);
  // The box stamps the time of the leave, and the rest of 30 s is counted from there. The test
  // reads the stamp instead of assuming when the check fell.
  const float left = box->GetLastTriggerTime();
  // The player stands in the box during the whole wait, so an enter held back by the rest is the
  // one thing that can be missing here.
  MoveAndRun(player, vec3(0, 0, 0), 29.0);
  EXPECT_EQ(CountLogged("BoxIn by Player"), 1u) << "resting";
  EXPECT_FALSE(box->IsInside()) << "nothing is sampled while it rests";
  // Runs on until 30.2 s after the leave, whatever time the moves above have taken. With a leave
  // at 1.0 and the clock at 30.1, that is 1.1 s more. The extra 0.2 s gives room for the next
  // check.
  Seconds(left + 30.2 - player->GetTime());
  EXPECT_EQ(CountLogged("BoxIn by Player"), 2u);

  // Two round trips in quick succession. With a rest after the first leave, the second enter would
  // be missing. The first move also takes the player out of the other box, which is its second
  // leave.
  for (int i = 0; i < 2; ++i) {
    MoveAndRun(player, vec3(3000, 0, 0));
    MoveAndRun(player, vec3(-5000, 0, 0));
  }
  EXPECT_EQ(CountLogged("FreeIn by Player"), 2u) << "no cooldown";

  // A replay plays back after the race: the box still tests, with no pause.
  RaceMode()->racing = false;
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("BoxOut by Player"), 2u);
  EXPECT_EQ(CountLogged("BoxIn by Player"), 2u) << "no race, no replay: nothing";
  // The second leave is far less than 30 s old, so in a race the box would still be resting. The
  // third enter below shows that the replay both lets the box test and lifts the rest.
  Find<TrackTestReplay>("Replay")->playing = true;
  MoveAndRun(player, vec3(-5000, 0, 0));
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("BoxIn by Player"), 3u);
}

// The player crosses the thin box within one step, so its enter and leave fall into the same
// check. The enter's action switches the box off in between, and the leave must then not run.
TEST_F(TrackSensorBoxTest, AFalseConditionOrAnEnterThatSwitchesTheBoxOffHoldsItsLeave) {
  ServeRace();
  // The thin box is written out by hand because its enter list holds the switching action, not one
  // named after the box. That action and the box refer to each other, so one of the two names
  // points forward in the text.
  ASSERT_NE(BootTrack("Held", Racer("Player", vec3(-1025, 0, 0), vec3(3000, 0, 0)) + "object(\"cnd_FALSE\", \"Never\")\n" +
                                  "object(\"TrackTestAction\", \"Off\") {\n  ref(\"cSwitchOff\", \"Thin\")\n}\n"
                                  "object(\"TrackTestAction\", \"ThinOut\")\n"
                                  "object(\"sensor_TrackBox\", \"Thin\") {\n  scale([0.05, 10, 10])\n"
                                  "  ref(\"cOnEnter\", \"Off\")\n  ref(\"cOnLeave\", \"ThinOut\")\n}\n" +
                                  Box("sensor_TrackBox", "Closed", "  scale([0.05, 10, 10])\n  position([600, 0, 0])\n"
                                                                   "  ref(\"m_Condition\", \"Never\")\n")),
            nullptr);
  // The player ends near x 1975 and so has passed both boxes, the one at 0 and the closed one at
  // 600.
  Seconds(1.0);
  EXPECT_EQ(CountLogged("Off by Player"), 1u);
  EXPECT_EQ(CountLogged("ThinOut by Player"), 0u) << "switched off by its enter in the same check";
  EXPECT_TRUE(TrackLog().size() == 1u) << "the closed box fires nothing";
}

// The box runs from z -200 to 200. Crossing its plane forwards runs the enter list and backwards
// the leave list, and both are logged for "nobody": the actions are given no racer.
TEST_F(TrackSensorBoxTest, AOneWayBoxFiresOnlyWhenItsMiddlePlaneIsCrossed) {
  ServeRace();
  // Forward is +z; the box is 400 long, the plane at z = 0.
  ASSERT_NE(BootTrack("OneWay", Racer("Player", vec3(0, 0, -600), vec3(0, 0, 1000)) +
                                    Box("sensor_TrackBoxOneWay", "Line", "  scale([2, 2, 4])\n")),
            nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  // At 1000 units a second the player goes from z -600 to about 600, in at one end and out at the
  // other. Leaving the box at the far end must not run the leave list.
  Seconds(1.2);
  EXPECT_EQ(CountLogged("LineIn by nobody"), 1u) << "forwards through";
  EXPECT_EQ(CountLogged("LineOut by nobody"), 0u);
  player->vVelocity = vec3(0, 0, -1000);
  Seconds(1.2);
  EXPECT_EQ(CountLogged("LineOut by nobody"), 1u) << "backwards through";
  // Stopping inside fires nothing; only crossing the plane in the box does,
  // and a sample on the plane belongs to neither side.
  player->vVelocity = vec3();
  // Run twice so that a sample on the near side is on record before the plane is crossed. The log
  // stays at the two lines from the drives through.
  MoveAndRun(player, vec3(0, 0, -50));
  MoveAndRun(player, vec3(0, 0, -50));
  EXPECT_EQ(TrackLog().size(), 2u);
  // From -50 to 50 both samples are inside the box but on opposite sides of the plane, so this is
  // a forward crossing. The second run at 50 shows that standing still adds nothing.
  MoveAndRun(player, vec3(0, 0, 50));
  MoveAndRun(player, vec3(0, 0, 50));
  EXPECT_EQ(CountLogged("LineIn by nobody"), 2u) << "crossing while inside counts";
  // From 50 to 0 and then from 0 to -50: neither step has its two ends on opposite sides, so no
  // leave is logged and the log stays at three lines.
  MoveAndRun(player, vec3(0, 0, 0));
  MoveAndRun(player, vec3(0, 0, -50));
  EXPECT_EQ(TrackLog().size(), 3u);
}

// The first sensor has a lower limit and no upper one, the second has both, and the third has just
// an upper one. A limit the level leaves out does not bound that side, which the offsets of 90000
// show.
TEST_F(TrackSensorBoxTest, ACylinderTestsTheFlatDistanceStrictlyAndItsHeightLimits) {
  ServeRace();
  ASSERT_NE(BootTrack("Cylinder", Racer("Player", vec3(-5000, 0, 0)) +
                                      Box("sensor_TrackCylinder", "Up", "  scale([2, 1, 1])\n  float(\"fMinHeight\", 0)\n") +
                                      Box("sensor_TrackCylinder", "Band",
                                          "  position([0, 0, 5000])\n  float(\"fMinHeight\", -10)\n"
                                          "  float(\"fMaxHeight\", 10)\n") +
                                      Box("sensor_TrackCylinder", "Low", "  position([0, 0, 9000])\n"
                                                                         "  float(\"fMaxHeight\", 10)\n")),
            nullptr);
  auto* up = Find<sensor_TrackCylinder>("Up");
  auto* band = Find<sensor_TrackCylinder>("Band");
  auto* low = Find<sensor_TrackCylinder>("Low");
  // A scale of 2 gives a radius of 200: 199 is inside, 200 exactly is not. The height limits are
  // the other way round: 10 and -10 still belong to the band, 10.5 and -10.5 do not.
  const struct {
    sensor_TrackCylinder* sensor;
    vec3 offset;
    bool inside;
  } cases[] = {{up, vec3(199, 0, 0), true},       {up, vec3(200, 0, 0), false},     {up, vec3(0, 90000, 0), true},
               {up, vec3(0, -1, 0), false},       {band, vec3(0, 10, 0), true},     {band, vec3(0, -10, 0), true},
               {band, vec3(0, 10.5f, 0), false},  {band, vec3(0, -10.5f, 0), false}, {low, vec3(0, -90000, 0), true},
               {low, vec3(0, 11, 0), false}};
  for (const auto& c : cases) {
    // The offset is added to each sensor's own position, since the three stand at different places
    // along z.
    EXPECT_EQ(c.sensor->IsPointInside(c.sensor->GetWorldPosition() + c.offset), c.inside)
        << c.sensor->GetName() << " " << c.offset.x << "," << c.offset.y;
  }
  auto* player = Find<TrackTestRacer>("Player");
  // 150 units out along z is inside although the z scale is 1: the radius of 200 comes from the x
  // scale and holds in all flat directions.
  MoveAndRun(player, vec3(0, 500, 150));
  MoveAndRun(player, vec3(0, -5, 150));
  EXPECT_EQ(CountLogged("UpIn by nobody"), 1u);
  EXPECT_EQ(CountLogged("UpOut by nobody"), 1u) << "below the sensor is outside";
}

TEST_F(TrackSensorBoxTest, EveryRacerHasItsOwnStateAndOnlyHumansRestAfterLeaving) {
  ServeRace();
  ASSERT_NE(BootTrack("AllRacers", Racer("Player", vec3(-5000, 0, 0)) + Racer("Bot", vec3(-5000, 0, 100), vec3(), true) +
                                       Box("sensor_TrackBoxWithAI", "Zone", "  scale([4, 4, 4])\n")),
            nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* bot = Find<TrackTestRacer>("Bot");
  auto* zone = Find<sensor_TrackBoxWithAI>("Zone");
  Seconds(0.3);
  // Set without running time, so that the run started for the bot on the next line moves both
  // racers into the zone for the same checks.
  player->SetWorldPosition(vec3(0, 0, 0));
  MoveAndRun(bot, vec3(0, 0, 50));
  EXPECT_EQ(CountLogged("ZoneIn by Player"), 1u);
  EXPECT_EQ(CountLogged("ZoneIn by Bot"), 1u);
  // Each racer has a slot of its own for its inside flag and its leave time. Here the player is
  // slot 0 and the bot slot 1.
  EXPECT_TRUE(zone->IsSlotInside(0) && zone->IsSlotInside(1));
  player->SetWorldPosition(vec3(-5000, 0, 0));
  MoveAndRun(bot, vec3(-5000, 0, 0));
  EXPECT_EQ(CountLogged("ZoneOut by Player"), 1u);
  EXPECT_EQ(CountLogged("ZoneOut by Bot"), 1u);
  EXPECT_GT(zone->GetSlotTriggerTime(0), 0.0f);
  // Straight back in: the bot is seen, the player rests 30 s.
  bot->SetWorldPosition(vec3(0, 0, 50));
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("ZoneIn by Bot"), 2u);
  EXPECT_EQ(CountLogged("ZoneIn by Player"), 1u);
  // The player has been standing in the zone since before this run. With the time already spent on
  // the move, these 30 s reach past the end of the rest, and the enter is then logged without
  // another movement.
  Seconds(30.0);
  EXPECT_EQ(CountLogged("ZoneIn by Player"), 2u);
}

// The distance that counts is the one from the local player to the zone, not from the racer being
// tested. The bot stands in the middle of the zone from the start and is still not seen.
TEST_F(TrackSensorBoxTest, ARacerZoneFarFromTheLocalPlayerWaitsUntilThePlayerHasFinished) {
  ServeRace();
  // 90000 units (900 m) from the player, the zone tests nobody, not even
  // the bot that drives through it.
  ASSERT_NE(BootTrack("Far", Racer("Player", vec3(0, 0, 0)) + Racer("Bot", vec3(90000, 0, 0), vec3(), true) +
                                 Box("sensor_TrackBoxWithAI", "Zone", "  position([90000, 0, 0])\n")),
            nullptr);
  Seconds(0.5);
  EXPECT_EQ(CountLogged("ZoneIn by Bot"), 0u);
  // The player is now 70000 units from the zone. The bot has not moved, so its enter comes from
  // the zone starting to test.
  Find<TrackTestRacer>("Player")->SetWorldPosition(vec3(20000, 0, 0));
  Seconds(0.5);
  EXPECT_EQ(CountLogged("ZoneIn by Bot"), 1u) << "700 m away: tested";
  // The bot leaves while the player is 180000 units from the zone. The zone does not look, so the
  // slot keeps its inside flag and the leave stays pending.
  Find<TrackTestRacer>("Bot")->SetWorldPosition(vec3(0, 0, 0));
  Find<TrackTestRacer>("Player")->SetWorldPosition(vec3(-90000, 0, 0));
  Seconds(0.5);
  EXPECT_EQ(CountLogged("ZoneOut by Bot"), 0u);
  // Finishing lifts the distance limit with the player still far away, and the pending leave is
  // logged at last.
  RaceMode()->playerFinished = true;
  Seconds(0.5);
  EXPECT_EQ(CountLogged("ZoneOut by Bot"), 1u);
}

TEST_F(TrackSensorBoxTest, ASaveKeepsSamplesAndInsideFlagsButNoCooldownInTheLevelLoadedAgain) {
  ServeRace();
  const std::string track = Racer("Player", vec3(-5000, 0, 0)) + Racer("Bot", vec3(-5000, 0, 0), vec3(), true) +
                            Box("sensor_TrackBox", "Box", "") +
                            Box("sensor_TrackBoxWithAI", "Zone", "  position([0, 0, 3000])\n  scale([4, 4, 4])\n");
  ASSERT_NE(BootTrack("SavedBoxes", track), nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  auto* player = Find<TrackTestRacer>("Player");
  Seconds(0.3);
  // The player has left the box (it rests) and stands in the zone with the bot.
  MoveAndRun(player, vec3(0, 0, 0));
  MoveAndRun(player, vec3(-5000, 0, 0));
  // At z 3050 the bot is well inside the zone, which reaches 200 units to each side of 3000. It is
  // placed without running time, and the player's move below runs the checks for both.
  Find<TrackTestRacer>("Bot")->SetWorldPosition(vec3(0, 0, 3050));
  MoveAndRun(player, vec3(0, 0, 3000));
  ASSERT_EQ(CountLogged("ZoneIn by Player"), 1u);
  ASSERT_EQ(CountLogged("ZoneIn by Bot"), 1u);
  SgMemory image;
  // Saved into the image in memory. At this point both slots are inside the zone and the box is
  // within its 30 s rest, the two states compared after the load.
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Destroys the level's objects, so pointers fetched earlier, such as the player, must not be
  // used from here on. They are looked up again once the new level is loaded.
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/SavedBoxes/SavedBoxes.exp"));
  ASSERT_NE(fresh, nullptr);
  // The image is laid over a level freshly loaded from the same map, so a state that differs from
  // the map's own start can only come from the save.
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* zone = Find<sensor_TrackBoxWithAI>("Zone");
  EXPECT_TRUE(zone->IsSlotInside(0) && zone->IsSlotInside(1));
  EXPECT_EQ(Find<sensor_TrackBox>("Box")->GetLastTriggerTime(), sensor_TrackBox::kNoTriggerTime);
  // Emptied so that the counts below cover the loaded level alone. The first level already logged
  // an enter of the box.
  TrackLog().clear();
  Seconds(0.5);
  EXPECT_TRUE(TrackLog().empty()) << "still inside: no second entry";
  player = Find<TrackTestRacer>("Player");
  // One move does two things: it takes the player out of the zone and into the box. In the level
  // that was saved, the box would still have been resting and would have logged no enter.
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("ZoneOut by Player"), 1u);
  EXPECT_EQ(CountLogged("BoxIn by Player"), 1u) << "the rest did not survive the load";
  // The controller is shared by the whole process, so the save manager set at the start of the
  // test is taken out again.
  SgController::GetInstance().SetSaveManager(nullptr);
}

}  // namespace
}  // namespace track_test
