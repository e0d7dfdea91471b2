// Collectable gates and boost-feat zones in a track level of the booted race
// game: racers drive through them frame by frame and the race mode, the
// racers and the boost-feat manager hear what they earned.
#include <gtest/gtest.h>

#include "tests/race/Track/TrackSensorFixture.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"

namespace track_test {
namespace {

// Gives the level text of one racer. The position goes in verbatim, so it needs its own brackets,
// as in "[-9000, 0, 0]", and the ai flag is written as 1 or 0.
std::string Racer(const char* name, const std::string& at, bool ai = false) {
  return std::string("object(\"TrackTestRacer\", \"") + name + "\") {\n  position(" + at + ")\n  bool(\"bAI\", " +
         (ai ? "1" : "0") + ")\n}\n";
}

// The body is pasted straight between the position line and the closing brace, so each property in
// it must end with its own newline. An empty body leaves an object with nothing but a position.
std::string Placed(const char* cls, const char* name, const std::string& at, const std::string& body = "") {
  return std::string("object(\"") + cls + "\", \"" + name + "\") {\n  position(" + at + ")\n" + body + "}\n";
}

class GateSensorsTest : public TrackSensorFixture {
 protected:
  // The collect sounds heard so far, in order.
  static std::vector<std::string> CollectSoundsPlayed() {
    // Scans the whole sound log from its last clearing, oldest line first, so the result keeps the
    // order of play and holds repeats. The space required on both sides of the name keeps
    // "one.wav" from matching inside a longer file name.
    std::vector<std::string> played;
    for (const std::string& line : engine::Sound().GetLog()) {
      for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
        if (line.find(std::string(" ") + name + " ") != std::string::npos) played.emplace_back(name);
      }
    }
    return played;
  }
};

// Tells a distance taken to the driven segment from one taken to the sampled positions. With steps
// of 200 from x = -3100 the samples beside the gate fall at x = -100 and x = 100, and sqrt(100² +
// 150²) is about 180, outside the radius of 170. The segment between them passes at 150, so the
// gate is collected only if the segment is what gets measured.
TEST_F(GateSensorsTest, AGateIsCollectedWhenTheDrivenSegmentPassesCloserThanTheRadius) {
  ServeRace();
  // Written before the level boots, because the mesh and colour are already checked on the gates'
  // models right after the boot.
  WriteDataFile("Data/Logic/GateChallenge.scr",
                "!CollectableRadius(f)\n!CollectableMeshName(s)\n!CollectableMeshColor(f, f, f)\n"
                "CollectableRadius(170)\nCollectableMeshName(\"pickup.msh\")\nCollectableMeshColor(0.5, 0.25, 1)\n");
  // The player drives along z = 150 at 200 units a frame; its samples next
  // to the gate are 180 from it, the segment between them 150. The second
  // gate is 175 from the line.
  std::string level = "object(\"TrackTestRacer\", \"Player\") {\n  position([-3100, 0, 150])\n"
                      "  vec3(\"vVelocity\", [12000, 0, 0])\n}\n";
  level += Placed("sensor_Gate", "Near", "[0, 0, 0]", "  scale([40, 4, 4])\n");
  // At z = -25 this gate is 175 from the line z = 150, just 5 beyond the radius. The player enters
  // its sensor all the same, which is why it can be pending and still never be collected.
  level += Placed("sensor_Gate", "Far", "[0, 0, -25]", "  scale([40, 4, 4])\n");
  ASSERT_NE(BootTrack("Gates", level), nullptr);
  auto* near = Find<sensor_Gate>("Near");
  auto* far = Find<sensor_Gate>("Far");
  auto* player = Find<TrackTestRacer>("Player");
  ASSERT_TRUE(near && far && player);
  ModelObject* pickup = near->GetModel();
  ASSERT_NE(pickup, nullptr);
  EXPECT_STREQ(pickup->GetMeshName(), "pickup.msh");
  EXPECT_EQ(pickup->GetMeshAttribute(0), vec4(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_TRUE(pickup->IsActiveOnModule());
  // Scaled with the sensor, lifted by the offset in that scaled frame.
  EXPECT_EQ(pickup->GetLocalScale(), vec3(200, 20, 20));
  // The sensor stands at the origin, so the whole 1000 is lift.
  EXPECT_EQ(pickup->GetWorldPosition(), vec3(0, 1000, 0));

  // 200 units a frame at a speed of 12000 means 60 frames a second, so half a second covers about
  // 6000 units. That takes the player from x = -3100 to well past both gates, and both pending
  // entries have been settled by then.
  Seconds(0.5);
  EXPECT_FALSE(near->IsActive());
  EXPECT_TRUE(far->IsActive());
  EXPECT_EQ(CountLogged("gate collected"), 1u);
  EXPECT_EQ(CountLogged("pending Near in Player"), 1u);
  EXPECT_EQ(player->PendingCount(), 0) << "collected, and the far one dropped on leaving";

  // The gate challenge's restart shows the gate again.
  near->Reset();
  EXPECT_TRUE(near->IsActive());
}

// The sound index moves up with each collection that follows within ComboModeTime, stays on the
// last sound once it gets there, and goes back to the first after a longer gap.
TEST_F(GateSensorsTest, QuickCollectionsRunThroughTheSoundsAndAPauseStartsThemAgain) {
  ServeRace();
  WriteDataFile("Data/Logic/GateChallenge.scr",
                "!CollectSound(s)\n!ComboModeTime(f)\nCollectSound(\"one.wav\")\nCollectSound(\"two.wav\")\n"
                "CollectSound(\"three.wav\")\nComboModeTime(2)\n");
  std::string level = Racer("Player", "[-9000, 0, 0]");
  // The gates are 10000 apart, so a racer put on one is inside no other and each move collects
  // exactly one.
  for (int i = 0; i < 6; ++i) {
    const std::string name = "G" + std::to_string(i);
    level += Placed("sensor_Gate", name.c_str(), "[" + std::to_string(i * 10000) + ", 0, 0]");
  }
  ASSERT_NE(BootTrack("Combo", level), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  std::vector<std::string> resources;
  Find<sensor_Gate>("G0")->GetResourcesUsed(resources);
  // The script names no mesh, so the last entry is the default one.
  EXPECT_EQ(resources, (std::vector<std::string>{"one.wav", "two.wav", "three.wav", "gate_challenge_pick_up_a.msh"}));
  // Empties the log so that only sounds from the moves below are counted.
  engine::Sound().ClearLog();
  // 1 s apart, then 3 s later, then three more 0.5 s apart.
  const double waits[] = {1.0, 3.0, 0.5, 0.5, 0.5, 0.5};
  // Each wait runs after its move, so the gap before gate i is waits[i - 1]. G1 comes 1 s after G0
  // and plays the second sound. G2 comes 3 s later, over the limit of 2, and starts again at the
  // first. G3 and G4 climb to the third, and G5 repeats it. The final wait only lets G5 be
  // collected.
  for (int i = 0; i < 6; ++i) MoveAndRun(player, vec3(static_cast<float>(i * 10000), 0, 0), waits[i]);
  EXPECT_EQ(CountLogged("gate collected"), 6u);
  EXPECT_EQ(CollectSoundsPlayed(),
            (std::vector<std::string>{"one.wav", "two.wav", "one.wav", "two.wav", "three.wav", "three.wav"}));
}

// Entering in the air merely makes the zone pending. Touching down inside turns that into the
// feat, and leaving before touchdown drops it.
TEST_F(GateSensorsTest, ALandingZoneRewardsOnlyALandingInsideIt) {
  ServeRace();
  std::string level = Racer("Player", "[-9000, 0, 0]");
  const char* zones[] = {"Landed", "Ground", "Overshot"};
  for (int i = 0; i < 3; ++i) {
    level += Placed("sensor_BoostFeat", zones[i], "[" + std::to_string(i * 10000) + ", 0, 0]",
                    "  enum(\"m_SensorType\", \"EBoostFeatSensor::LANDING_ZONE\")\n");
  }
  ASSERT_NE(BootTrack("Landing", level), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  EXPECT_EQ(Find<sensor_BoostFeat>("Landed")->GetFeatId(), sensor_BoostFeat::kFeatSniper);

  // Set before the move, since the zone looks at whether the racer is airborne as it enters.
  player->airborne = true;
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(player->PendingCount(), 1);
  EXPECT_EQ(CountLogged("feat 8 to Player own time"), 0u) << "waits for the landing";
  player->airborne = false;
  Seconds(0.1);
  EXPECT_EQ(CountLogged("feat 8 to Player own time"), 1u);
  EXPECT_EQ(CountLogged("badge 2 by Player"), 1u);
  EXPECT_EQ(player->PendingCount(), 0);

  MoveAndRun(player, vec3(10000, 0, 0));
  // Takes off while still inside "Ground", which was entered on the wheels. That zone must not
  // take the later landing for its own.
  player->airborne = true;
  MoveAndRun(player, vec3(20000, 0, 0));
  // 5000 past the centre of "Overshot", so the touchdown that follows happens outside every zone.
  MoveAndRun(player, vec3(25000, 0, 0));
  player->airborne = false;
  Seconds(0.3);
  EXPECT_EQ(CountLogged("feat 8 to Player own time"), 1u) << "a ground entry and a flight out earn nothing";
  EXPECT_EQ(player->PendingCount(), 0);
}

TEST_F(GateSensorsTest, GatesGrantTheProFeatAndCountJumpsWhileAForcedBoostOnlyAddsBoostTime) {
  ServeRace();
  std::string level = Racer("Player", "[-9000, 0, 0]") + Racer("Bot", "[-9000, 0, 500]", true);
  level += Placed("sensor_BoostFeat", "Ring", "[0, 0, 0]", "  scale([10, 10, 10])\n"
                                                           "  enum(\"m_SensorType\", \"EBoostFeatSensor::FIRE_RING\")\n");
  level += Placed("sensor_BoostFeat", "Boost", "[10000, 0, 0]",
                  "  bool(\"m_ForcedBoost\", 1)\n  float(\"m_ForcedBoostTime\", 2.5)\n");
  ASSERT_NE(BootTrack("Feats", level), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* bot = Find<TrackTestRacer>("Bot");
  // Only places the bot. The frames run by the player's move below carry both racers into the ring
  // together.
  bot->SetWorldPosition(vec3(0, 0, 300));
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("feat 10 to Player own time"), 1u);
  EXPECT_EQ(CountLogged("feat 10 to Bot own time"), 1u) << "outside stunt challenges the AI earns feats too";
  EXPECT_EQ(player->airborneGates, 1);
  EXPECT_EQ(bot->airborneGates, 0) << "only the player's jumps are counted";
  // In a time attack the ghost's passes earn nothing.
  RaceMode()->modeType = track_faces::kModeTimeAttack;
  // The ghost is known by its object name, so from here on the bot counts as the ghost.
  RaceMode()->ghostName = "Bot";
  // The bot has been inside since the first pass. It has to leave before the next move can count
  // as a new entry.
  MoveAndRun(bot, vec3(-9000, 0, 0));
  MoveAndRun(bot, vec3(0, 0, 300));
  EXPECT_EQ(CountLogged("feat 10 to Bot own time"), 1u);
  // Slot 1 is the bot, the second racer in the level. The zone still tracks who is inside; only
  // the reward is withheld.
  EXPECT_TRUE(Find<sensor_BoostFeat>("Ring")->IsSlotInside(1)) << "seen, and ignored";

  auto* boost = Find<sensor_BoostFeat>("Boost");
  EXPECT_EQ(boost->GetFeatId(), sensor_BoostFeat::kFeatNone);
  // Drops the ring's reports, so the emptiness check below speaks for the forced-boost zone alone.
  TrackLog().clear();
  MoveAndRun(player, vec3(10000, 0, 0));
  EXPECT_FLOAT_EQ(player->forcedBoost, 2.5f);
  EXPECT_TRUE(TrackLog().empty()) << "no feat, no report";
}

TEST_F(GateSensorsTest, AStuntChallengeRewardsARacerOncePerTwentySecondsPerZoneAndNeverTheAI) {
  ServeRace();
  std::string level = Racer("Player", "[-9000, 0, 0]") + Racer("Bot", "[-9000, 0, 500]", true) +
                      "object(\"TrackTestAction\", \"Passed\")\n";
  // With a cooldown of 0 the zone itself never has to rest, so the repeats below can only be held
  // back by the twenty-second limit.
  level += Placed("sensor_BoostFeat", "Gate", "[0, 0, 0]", "  scale([10, 10, 10])\n  float(\"m_Cooldown\", 0)\n"
                                                           "  ref(\"cOnEnter\", \"Passed\")\n");
  ASSERT_NE(BootTrack("Stunts", level), nullptr);
  RaceMode()->modeType = track_faces::kModeStuntChallenge;
  auto* player = Find<TrackTestRacer>("Player");
  auto* bot = Find<TrackTestRacer>("Bot");
  bot->SetWorldPosition(vec3(0, 0, 300));
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("feat 10 to Player own time"), 1u);
  EXPECT_EQ(CountLogged("feat 10 to Bot own time"), 0u);
  EXPECT_EQ(CountLogged("Passed by nobody"), 2u) << "the zone's list runs for both";
  // Three more rounds out and in for both racers, all within the limit. The limit is kept for each
  // racer, and it stops the bot's list runs too although the bot never earns the feat.
  for (int i = 0; i < 3; ++i) {
    bot->SetWorldPosition(vec3(-9000, 0, 0));
    MoveAndRun(player, vec3(-9000, 0, 0));
    bot->SetWorldPosition(vec3(0, 0, 300));
    MoveAndRun(player, vec3(0, 0, 0));
  }
  EXPECT_EQ(CountLogged("feat 10 to Player own time"), 1u) << "within 20 s";
  EXPECT_EQ(CountLogged("Passed by nobody"), 2u) << "nor does the list run again";
  // The player waits outside, so that the move after the 20 s is a fresh entry and not a continued
  // stay.
  player->SetWorldPosition(vec3(-9000, 0, 0));
  Seconds(20.0);
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_EQ(CountLogged("feat 10 to Player own time"), 2u);
}

// The career record of a single-player game without the ace-play unlocks.
class NoUnlocksRecord : public IKelvoLogicRecord, public ITrackBoostFeatUnlocks {
 public:
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return 0; }
  CarInfo* GetCar(int) const override { return nullptr; }
  int FindRaceContentIndex(const char*, int) const override { return -1; }
  // Answers yes for a single feat number. The initial -1 stands for no unlock at all.
  bool IsBoostFeatUnlockStored(int feat) const override { return feat == unlocked; }
  int unlocked = -1;
};

TEST_F(GateSensorsTest, AnAcePlayZoneWithoutTheUnlocksHidesItsModelAndSwitchesItselfOff) {
  ServeRace();
  // An empty track is booted first only to get the game through its start, where it would fill in
  // its own records. The tracks under test are then loaded into the running game, with the
  // replaced record in place.
  ASSERT_NE(BootTrack("Empty", ""), nullptr);
  // The game reads its career records at start; this one takes their place.
  NoUnlocksRecord record;
  g_KelvoLogic.logic = {&record};
  g_KelvoLogic.currentLogicIndex = 0;
  std::string level = Racer("Player", "[-9000, 0, 0]");
  // Both models and their hide actions are in the text from the start, but the "Open" zone is
  // added only for the second load.
  for (const char* name : {"Locked", "Open"}) {
    const std::string n = name;
    level += Placed("ModelObject", (n + "Model").c_str(), "[0, 0, 0]");
    level += "object(\"TrackTestAppear\", \"" + n + "Hide\") {\n  ref(\"cTarget\", \"" + n + "Model\")\n}\n";
  }
  level += Placed("sensor_BoostFeat", "Locked", "[0, 0, 0]",
                  "  enum(\"m_SensorType\", \"EBoostFeatSensor::ACE_PLAY\")\n  ref(\"cOnEnter\", \"LockedHide\")\n");
  engine::UnloadLevel(Module());
  WriteTrack("Ace", level);
  ASSERT_NE(engine::LoadModule("Data/Maps/Ace/Ace.exp"), nullptr);
  auto* locked = Find<sensor_BoostFeat>("Locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->IsEnabled());
  EXPECT_EQ(locked->GetModel(), nullptr);
  // No racer has entered the zone, so its list has not run: the zone hid the model itself while
  // the level loaded.
  EXPECT_FALSE(Find<ModelObject>("LockedModel")->IsRenderable());

  engine::UnloadLevel(Module());
  // Changed before the load, because a zone has already decided whether to switch itself off by
  // the time LoadModule returns.
  record.unlocked = 23;
  level += Placed("sensor_BoostFeat", "Open", "[5000, 0, 0]",
                  "  enum(\"m_SensorType\", \"EBoostFeatSensor::ACE_PLAY\")\n  ref(\"cOnEnter\", \"OpenHide\")\n");
  WriteTrack("Ace2", level);
  ASSERT_NE(engine::LoadModule("Data/Maps/Ace2/Ace2.exp"), nullptr);
  auto* open = Find<sensor_BoostFeat>("Open");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->IsEnabled());
  EXPECT_EQ(open->GetModel(), Find<ModelObject>("OpenModel")) << "the appear action's target";
  auto* player = Find<TrackTestRacer>("Player");
  player->skillHeld = 1;
  MoveAndRun(player, vec3(5000, 0, 0));
  EXPECT_EQ(player->powerPlay, 1);
  EXPECT_FALSE(Find<ModelObject>("OpenModel")->IsRenderable()) << "the zone's list hid it";
  // Lets go of the local record before it goes out of scope.
  g_KelvoLogic = KelvoLogicState{};
}

TEST_F(GateSensorsTest, AHiddenFeatModelComesBackOnceThePlayerHasLeftNearbyAndTheZoneRested) {
  ServeRace();
  std::string level = Racer("Player", "[-9000, 0, 0]") + Placed("ModelObject", "Token", "[0, 0, 0]") +
                      "object(\"TrackTestAppear\", \"Take\") {\n  ref(\"cTarget\", \"Token\")\n}\n" +
                      Placed("sensor_BoostFeat", "Zone", "[0, 0, 0]",
                             "  float(\"m_Cooldown\", 2)\n  ref(\"cOnEnter\", \"Take\")\n");
  ASSERT_NE(BootTrack("Respawn", level), nullptr);
  auto* player = Find<TrackTestRacer>("Player");
  auto* token = Find<ModelObject>("Token");
  // Makes the token visible for certain, so that finding it hidden after the entry is the list's
  // doing.
  token->EnableRendering(true);
  MoveAndRun(player, vec3(0, 0, 0));
  EXPECT_FALSE(token->IsRenderable());
  // 600 units is outside the zone but still near. One second is half the cooldown of 2, so only
  // the rest time is missing.
  MoveAndRun(player, vec3(600, 0, 0), 1.0);
  EXPECT_FALSE(token->IsRenderable()) << "the zone still rests";
  // Brings the time since the entry to about 2.5 s, past the cooldown.
  Seconds(1.5);
  EXPECT_TRUE(token->IsRenderable());
  // Far away it stays hidden.
  MoveAndRun(player, vec3(0, 0, 0));
  // The 3 s outlast the cooldown, which leaves the distance as the only reason for the token to
  // stay hidden.
  MoveAndRun(player, vec3(3000, 0, 0), 3.0);
  EXPECT_FALSE(token->IsRenderable());
}

}  // namespace
}  // namespace track_test

namespace track_test {
namespace {

// The settings files the game ships.
TEST_F(GateSensorsTest, TheBundledGateAndArenaSettingsRead) {
  // No level is booted here. The shipped data has to be added before the first GetSettings call,
  // as the settings are read from its files.
  ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
  const GateChallengeSettings& gates = sensor_Gate::GetSettings();
  EXPECT_EQ(gates.collectSounds.size(), 3u);
  EXPECT_FLOAT_EQ(gates.collectableRadius, 170.0f);
  EXPECT_FLOAT_EQ(gates.comboModeTime, 2.0f);
  // The same factor by which the collected gate's model was larger than its sensor above, 200
  // against 40.
  EXPECT_EQ(gates.collectableScale, vec3(5, 5, 5));
  const ArenaGateSettings& arena = sensor_ArenaGate::GetSettings();
  // Names of level objects, not of files: a track with arena gates has to place its marker model
  // and light under exactly these names.
  EXPECT_EQ(arena.meshName, "ArenaGateMarker");
  EXPECT_EQ(arena.lightName, "ArenaGateLight");
  EXPECT_FLOAT_EQ(arena.lightScale, 4.0f);
}

}  // namespace
}  // namespace track_test
