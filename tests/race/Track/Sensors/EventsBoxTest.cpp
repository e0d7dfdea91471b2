// The events box in a track level of the booted race game: the module hands
// it the player's attacks while the player is inside, and the noises made in
// it by the kinds of maker it listens to.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/Track/Sensors/EventsBox.h"
#include "tests/race/Track/TrackSensorFixture.h"

namespace track_test {
namespace {

// A box of that noise source with "<name>Attack", "<name>Lean" and
// "<name>Noise" on its lists, 100 units round the origin.
std::string EventsBox(const char* name, const char* source) {
  const std::string n = name;
  std::string text;
  for (const char* list : {"Attack", "Lean", "Noise"}) text += "object(\"TrackTestAction\", \"" + n + list + "\")\n";
  return text + "object(\"sensor_EventsBox\", \"" + n + "\") {\n  ref(\"aOnAttack\", \"" + n + "Attack\")\n" +
         "  ref(\"aOnLeaning\", \"" + n + "Lean\")\n  ref(\"aOnNoise\", \"" + n + "Noise\")\n" +
         "  enum(\"cNoiseSource\", \"ENoiseEvents::" + source + "\")\n}\n";
}

class EventsBoxTest : public TrackSensorFixture {
 protected:
  static size_t Ran(const std::string& action) { return CountLogged(action + " by nobody"); }
};

TEST_F(EventsBoxTest, AttacksAndLeaningsReachTheBoxOnlyWhileItsPlayerIsInside) {
  ServeRace();
  BrimelModule* module =
      BootTrack("Street", "object(\"TrackTestRacer\", \"Player\") {\n  position([-5000, 0, 0])\n}\n" +
                              EventsBox("Street", "_PLAYER"));
  ASSERT_NE(module, nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* box = Find<sensor_EventsBox>("Street");
  ASSERT_TRUE(player && box);
  Seconds(0.3);
  module->ReportAttack(player);
  EXPECT_EQ(Ran("StreetAttack"), 0u) << "outside";

  MoveAndRun(player, vec3(0, 0, 0));
  ASSERT_TRUE(box->IsEventsInside());
  module->ReportAttack(player);
  module->ReportLeaning(player);
  module->ReportAttack(box);
  EXPECT_EQ(Ran("StreetAttack"), 1u) << "the tracked player only";
  EXPECT_EQ(Ran("StreetLean"), 1u);

  box->Disable();
  module->ReportAttack(player);
  EXPECT_EQ(Ran("StreetAttack"), 1u) << "a disabled box hears nothing";
  box->Enable();
  MoveAndRun(player, vec3(-5000, 0, 0));
  EXPECT_FALSE(box->IsEventsInside());
  module->ReportAttack(player);
  EXPECT_EQ(Ran("StreetAttack"), 1u) << "left again";
}

TEST_F(EventsBoxTest, NoisesReachTheBoxesTheyAreMadeInByTheKindOfMaker) {
  ServeRace();
  BrimelModule* module = BootTrack(
      "Noises", "object(\"TrackTestRacer\", \"Player\") {\n  position([0, 0, 0])\n}\n" + EventsBox("Any", "_ANY") +
                    EventsBox("Players", "_PLAYER") + EventsBox("Enemies", "_ENEMY") +
                    "object(\"ControlObject\", \"Crate\") {\n  position([0, 0, 0])\n}\n");
  ASSERT_NE(module, nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* crate = Find<ControlObject>("Crate");
  ASSERT_TRUE(player && crate);
  Seconds(0.3);

  // A crate is no actor: its noise reaches no box.
  crate->MakeNoise(1.0f, 0, 0.0f, nullptr, nullptr);
  EXPECT_EQ(Ran("AnyNoise"), 0u);
  // A noise of nobody reaches the boxes that listen to any maker.
  module->OnHearNoise(nullptr, vec3(0, 0, 0), 1.0f);
  EXPECT_EQ(Ran("AnyNoise"), 1u);
  EXPECT_EQ(Ran("PlayersNoise"), 0u);
  EXPECT_EQ(Ran("EnemiesNoise"), 0u);
  // Outside every box nothing is heard.
  module->OnHearNoise(nullptr, vec3(0, 0, 900), 1.0f);
  EXPECT_EQ(Ran("AnyNoise"), 1u);

  // The box itself takes the player's noise for the player's kind.
  auto* players = Find<sensor_EventsBox>("Players");
  auto* enemies = Find<sensor_EventsBox>("Enemies");
  players->OnNoise(player, vec3(), 1.0f);
  enemies->OnNoise(player, vec3(), 1.0f);
  EXPECT_EQ(Ran("PlayersNoise"), 1u);
  EXPECT_EQ(Ran("EnemiesNoise"), 0u) << "the player's vehicle is no enemy actor";
}

TEST_F(EventsBoxTest, AnActorsConflictSideDecidesWhichBoxesHearIt) {
  ServeRace();
  static const char* const kSides[] = {"_PRO_PLAYER", "_NEUTRAL", "_COUNTER_PLAYER", "_COUNTER_ALL",
                                       "_NEUTRAL_TOUCHABLE"};
  std::string actors;
  for (const char* side : kSides) {
    actors += std::string("object(\"BrimelActor\", \"Side") + side + "\") {\n  position([0, 0, 0])\n" +
              "  enum(\"cConflictSide\", \"EConflictSide::" + side + "\")\n}\n";
  }
  ASSERT_NE(BootTrack("Sides", actors + EventsBox("Enemy", "_ENEMY") + EventsBox("Friend", "_FRIEND") +
                                   EventsBox("Neutral", "_NEUTRAL") + EventsBox("Any", "_ANY") +
                                   EventsBox("Player", "_PLAYER")),
            nullptr);
  Seconds(0.3);
  struct Case {
    const char* side;
    size_t enemy, friendly, neutral;
  };
  // Heard so far, after each maker's noise in turn.
  const Case cases[] = {{"_PRO_PLAYER", 0, 1, 0},
                        {"_NEUTRAL", 0, 1, 1},
                        {"_COUNTER_PLAYER", 1, 1, 1},
                        {"_COUNTER_ALL", 2, 1, 1},
                        {"_NEUTRAL_TOUCHABLE", 2, 1, 2}};
  size_t made = 0;
  for (const Case& c : cases) {
    auto* actor = Find<ControlObject>((std::string("Side") + c.side).c_str());
    ASSERT_NE(actor, nullptr) << c.side;
    actor->MakeNoise(1.0f, 0, 0.0f, nullptr, nullptr);
    ++made;
    EXPECT_EQ(Ran("EnemyNoise"), c.enemy) << c.side;
    EXPECT_EQ(Ran("FriendNoise"), c.friendly) << c.side;
    EXPECT_EQ(Ran("NeutralNoise"), c.neutral) << c.side;
    EXPECT_EQ(Ran("AnyNoise"), made) << c.side << ": any actor";
    EXPECT_EQ(Ran("PlayerNoise"), 0u) << c.side << ": no actor is the player";
  }
}

}  // namespace
}  // namespace track_test
