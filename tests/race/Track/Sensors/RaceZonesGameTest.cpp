// The race zones and the smaller sensors of a level file, on the game's own
// race and quads: the race car reads the zones the race mode collected, the
// camera zones shift the chase camera, a cut-scene zone runs its list for
// the lone player, and a tutorial sensor outside a tutorial race gives up at
// once.

#include <gtest/gtest.h>

#include "platform/engine/core/scheduler.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "race/Track/Sensors/RaceZones.h"
#include "race/Track/Sensors/SmallSensors.h"
#include "race/Track/Sensors/TrackAreas.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

// The achievements manager as far as hidden places go.
class TestHiddenPlaces : public GameObject, public IRaceHiddenPlaces {
 public:
  static CRTTIGameScript<TestHiddenPlaces> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnHiddenPlaceFound() override { ++found; }
  // Counts the calls since a test last set it to zero, so a test can measure a stretch of time of
  // its own choosing.
  int found = 0;
};
CRTTIGameScript<TestHiddenPlaces> TestHiddenPlaces::s_RTTI("TestHiddenPlaces", 0x7E1A56, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

class RaceZonesGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    // The level file names its classes as text, so this name has to be in the table before a test
    // boots its level. SetUp runs ahead of each test body, which is early enough.
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
  }
  static RaceCar* PlayerCar(GameModeKelvo* mode) { return dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()); }
  // Writes one level object centred on the player's spot, so the car stands inside it from the
  // start. The fields are pasted in as they are: each line must bring its own indent and newline,
  // or the closing brace lands on the last field's line.
  static std::string Box(const char* cls, const char* name, const std::string& fields, float scale = 10.0f) {
    return std::string("object(\"") + cls + "\", \"" + name + "\") {\n  position(" + At(kPlayerSpot) +
           ")\n  scale([" + std::to_string(scale) + ", " + std::to_string(scale) + ", " + std::to_string(scale) +
           "])\n" + fields + "}\n";
  }
};

// All three zones are written at the player's spot, and their order in the level decides between
// those that hold the car. Each has its own angle (11, 150 and 90), so the value the car reads
// tells which zone was used.
TEST_F(RaceZonesGameTest, TheFirstNoFallZoneHoldingTheCarGivesItsBarrierValues) {
  GameModeKelvo* mode = BootOvalWith(
      Box("NoFallZone", "Elsewhere", "  float(\"m_BarrierAngle\", 11)\n", 1.0f) +
      Box("NoFallZone", "First", "  float(\"m_BarrierAngle\", 150)\n  float(\"m_BarrierSpeed\", 25)\n") +
      Box("NoFallZone", "Second", "  float(\"m_BarrierAngle\", 90)\n  float(\"m_BarrierSpeed\", 5)\n"));
  ASSERT_NE(mode, nullptr);
  // Moved away before time runs. An angle of 11 in the car would now mean that the first zone was
  // taken without looking at where it is.
  Named<NoFallZone>("Elsewhere")->SetWorldPosition(vec3(0.0f, 0.0f, 0.0f));
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  Seconds(1.2);
  ASSERT_TRUE(car->m_InArea);
  EXPECT_FLOAT_EQ(car->m_AreaValues[0], 150.0f);
  EXPECT_FLOAT_EQ(car->m_AreaValues[1], 25.0f);
  EXPECT_FLOAT_EQ(car->m_AreaValues[2], 4.0f) << "the zone's default speed scale";
  // The zone stays in place and is just switched off, so the search must go on to the next one
  // around the car: the angle goes from 150 to 90.
  Named<NoFallZone>("First")->bEnabled = false;
  Seconds(0.6);
  EXPECT_FLOAT_EQ(car->m_AreaValues[0], 90.0f) << "a disabled zone holds nobody";
  // The zone at the origin is still enabled here. That the car now counts as outside shows that
  // position matters as well as the flag.
  Named<NoFallZone>("Second")->bEnabled = false;
  Seconds(0.6);
  EXPECT_FALSE(car->m_InArea);
}

// The car looks straight down for the race's hill colliders: the first one
// its line crosses, within reach, gives its up flag; leaving the last one
// clears the state at the next update, the previous update's kept beside it.
TEST_F(RaceZonesGameTest, TheCarKeepsTheFirstHillColliderBelowItAndClearsItOnceNoneIsThere) {
  const std::string mesh = "  text(\"m_sMeshName\", \"box_collision.msh\")\n";
  // Straight below the car and first in the level, this collider would win by order; lying 45000
  // units down is what rules it out.
  const vec3 deep = kPlayerSpot - vec3(0.0f, 45000.0f, 0.0f);
  GameModeKelvo* mode = BootOvalWith(
      "!bool(s, i)\nobject(\"HillCollider\", \"Deep\") {\n" + mesh + "  position(" + At(deep) +
      ")\n  bool(\"m_Up\", 1)\n}\n" + Box("HillCollider", "Down", mesh + "  bool(\"m_Up\", 1)\n") +
      Box("HillCollider", "Up", mesh));
  ASSERT_NE(mode, nullptr);
  // Makes sure the race collected all three, so that a wrong pick further down comes from the
  // car's search and not from a collider absent from the list.
  ASSERT_EQ(mode->GetZoneObjects(0).size(), 3u);
  RaceCar* car = PlayerCar(mode);
  auto* down = Named<HillCollider>("Down");
  auto* up = Named<HillCollider>("Up");
  ASSERT_TRUE(car && down && up);
  // Once the car is in play, a moment into the race's preparation.
  Seconds(1.2);
  ASSERT_TRUE(car->m_OnHill);
  EXPECT_EQ(car->m_HillCollider, down) << "the first in the race's list below the car, the one out of reach passed";
  EXPECT_TRUE(car->m_Uphill);
  // Shifted 9000 units sideways, the collider is no longer crossed by the line below the car. The
  // next one is, and its unset m_Up turns the car's uphill flag off.
  down->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 9000.0f));
  // Exactly one frame: the kept state reaches back a single update, so a second frame would
  // overwrite the uphill state read below.
  Frames(1);
  EXPECT_EQ(car->m_HillCollider, up);
  EXPECT_FALSE(car->m_Uphill);
  EXPECT_TRUE(car->m_WasOnHill && car->m_WasUphill) << "a sign sees the change from up to down";
  up->SetWorldPosition(kPlayerSpot + vec3(9000.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FALSE(car->m_OnHill);
  EXPECT_EQ(car->m_HillCollider, nullptr);
  EXPECT_TRUE(car->m_WasOnHill);
  // The kept state lags by one update. After the first frame the car is off the hill but was on
  // it; after this one both flags are false.
  Frames(1);
  EXPECT_FALSE(car->m_WasOnHill);
}

// The first parameter has a value but neither name nor type, while the second and third are
// complete. The test expects three entries on the car: the empty name with a string, "grip" with a
// float and "gear" with an int.
TEST_F(RaceZonesGameTest, ASpecialParamsZoneSetsItsNamedParametersEmptyNamesAndUnsetTypesIncluded) {
  GameModeKelvo* mode = BootOvalWith(Box("RaceCarSpecialParamsZone", "Params",
                                         "  text(\"m_StringValue1\", \"mud\")\n"
                                         "  text(\"m_ParamName2\", \"grip\")\n"
                                         "  enum(\"m_Type2\", \"ERaceCarSpecialParamType::FLOAT\")\n"
                                         "  float(\"m_FloatValue2\", 1.5)\n"
                                         "  text(\"m_ParamName3\", \"gear\")\n"
                                         "  enum(\"m_Type3\", \"ERaceCarSpecialParamType::INT\")\n"
                                         "  int(\"m_IntValue3\", 4)\n"));
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<RaceCarSpecialParamsZone>("Params");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->m_Type1, RaceCarSpecialParamsZone::kTypeString) << "a type the level left out";
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  Seconds(1.2);
  // Counted before the entry is read: operator[] adds a missing key, so reading first would make
  // the count 1 in either case.
  ASSERT_EQ(car->m_ZoneParams.count(""), 1u) << "an empty name is an entry too";
  EXPECT_TRUE(car->m_ZoneParams[""].active);
  EXPECT_EQ(car->m_ZoneParams[""].stringValue, "mud");
  ASSERT_EQ(car->m_ZoneParams.count("grip"), 1u);
  EXPECT_FLOAT_EQ(car->m_ZoneParams["grip"].floatValue, 1.5f);
  EXPECT_EQ(car->m_ZoneParams["gear"].intValue, 4);
  // The zone is moved instead of the car, which has the same effect on who is inside and leaves
  // the car's own motion alone.
  zone->SetWorldPosition(vec3(0.0f, 0.0f, 0.0f));
  Seconds(1.2);
  EXPECT_FALSE(car->m_ZoneParams["grip"].active) << "left behind once the car is out";
}

TEST_F(RaceZonesGameTest, ACameraZoneSetsOnlyItsNonZeroShiftAndItsLeaveClearsBoth) {
  GameModeKelvo* mode = BootOvalWith(
      Box("sensor_Camera", "Cam", "  vec3(\"m_TargetShift\", [0, 120, 300])\n  float(\"fCheckInterval\", 0.1)\n"));
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr) << "the race shows the chase camera";
  // A known value, set before the zone acts. It must survive the enter and be gone after the
  // leave, which tells an untouched shift from a cleared one.
  camera->SetPositionShift(vec3(5.0f, 6.0f, 7.0f));
  auto* zone = Named<sensor_Camera>("Cam");
  ASSERT_NE(zone, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // With a check each 0.1 s this leaves room for about three, so it does not matter where in the
  // interval the race started.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(camera->GetTargetShift().z, 300.0f);
  EXPECT_FLOAT_EQ(camera->GetPositionShift().x, 5.0f) << "a zero shift leaves the camera's own";
  // Out and back in at once: the camera zone has no cooldown.
  for (int pass = 0; pass < 2; ++pass) {
    // Leaving clears the position shift too, although this zone never set it: x goes from 5 to 0.
    // On the second pass it is 0 already, and the target shift shows that the zone worked again.
    zone->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 8000.0f));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(camera->GetTargetShift().z, 0.0f) << pass;
    EXPECT_FLOAT_EQ(camera->GetPositionShift().x, 0.0f) << pass;
    zone->SetWorldPosition(kPlayerSpot);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(camera->GetTargetShift().y, 120.0f) << pass;
  }
}

// The enter counter goes down by one for each run of the list, so it serves as the record here: 3
// before the enter, 2 after it.
TEST_F(RaceZonesGameTest, AlonePlayersEnterOfACutSceneZoneRunsItsListWithoutAnyMessage) {
  GameModeKelvo* mode = BootOvalWith("object(\"act_Wait\", \"Cut\")\n" +
                                     Box("sensor_GlobalMovie", "Movie",
                                         "  ref(\"cOnEnter\", \"Cut\")\n  int(\"nOnEnterTimes\", 3)\n"
                                         "  float(\"fCheckInterval\", 0.1)\n"));
  ASSERT_NE(mode, nullptr);
  auto* zone = Named<sensor_GlobalMovie>("Movie");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetNetID(), 0) << "offline, the level file gives no network id";
  Seconds(0.5);
  EXPECT_EQ(zone->nOnEnterTimes, 3) << "no enter before the race runs";
  // The car has stood in the zone since the boot, so the enter comes from a check made once the
  // race runs, not from a movement.
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Seconds(0.5);
  EXPECT_EQ(zone->nOnEnterTimes, 2);
  EXPECT_EQ(zone->GetReceivedCount(), 0);
  // Another second is about ten more checks. If each of them counted as an enter, the two runs
  // left would be used up.
  Seconds(1.0);
  EXPECT_EQ(zone->nOnEnterTimes, 2) << "standing inside is one enter";
}

TEST_F(RaceZonesGameTest, ATutorialSensorOutsideATutorialRaceStopsAtItsFirstCheck) {
  GameModeKelvo* mode = BootOvalWith(Box("sensor_Tutorial", "Page", "  text(\"m_InfoId\", \"Tut_Boost\")\n"));
  ASSERT_NE(mode, nullptr);
  auto* page = Named<sensor_Tutorial>("Page");
  ASSERT_NE(page, nullptr);
  // Read before time runs on. Without it, the empty list at the end could also mean that the
  // sensor had never scheduled a check.
  EXPECT_FALSE(engine::Scheduler().GetCalls(page).empty()) << "it checks on its own schedule";
  RunToStart(mode);
  Seconds(1.0);
  EXPECT_FALSE(page->AreTutorialsEnabled());
  EXPECT_TRUE(engine::Scheduler().GetCalls(page).empty());
}

// The developer's highlighter key marks where the quad stands with one
// upright pole; pressing it again elsewhere leaves that pole where it was.
TEST_F(RaceZonesGameTest, TheHighlighterKeyPlantsOnePoleAndASecondPressLeavesIt) {
  GameModeKelvo* mode = BootOvalWith("");
  ASSERT_NE(mode, nullptr);
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  // The options are global, so the value found is kept and put back at the end for tests that run
  // later in the same process.
  const bool debugKeys = g_DeveloperOptions.EnableDebugKeys;
  // Asks the module anew at each call, so the counts before and after a key press are never an old
  // list.
  const auto poles = [] { return Module()->GetObjectsOfClass(&DebugHighlighter::s_RTTI); };
  // This press relies on the flag being off when the test starts. The same key plants the pole
  // below once the flag is on.
  car->OnInputKey(8, true);
  EXPECT_TRUE(poles().empty()) << "developer keys are off";
  g_DeveloperOptions.EnableDebugKeys = true;
  car->OnInputKey(8, true);
  ASSERT_EQ(poles().size(), 1u);
  auto* pole = dynamic_cast<DebugHighlighter*>(poles()[0]);
  ASSERT_NE(pole, nullptr);
  // Read with no frame run since the key press, so the car is still where it stood when the pole
  // was planted.
  const vec3 planted = car->GetWorldPosition();
  EXPECT_LT((pole->GetWorldPosition() - planted).Length(), 0.01f);
  EXPECT_NEAR(pole->GetUpVector().y, 1.0f, 1e-5f) << "upright whatever the quad's lean";
  // A shift of 500 units is far above the 0.01 tolerance, so a pole that followed the car would
  // show.
  car->SetWorldPosition(planted + vec3(500.0f, 0.0f, 0.0f));
  car->OnInputKey(8, true);
  EXPECT_EQ(poles().size(), 1u);
  EXPECT_LT((pole->GetWorldPosition() - planted).Length(), 0.01f) << "the first pole stays";
  g_DeveloperOptions.EnableDebugKeys = debugKeys;
}

TEST_F(RaceZonesGameTest, TheRaceNumbersTheLevelsParkingSpotsByTheLastTwoCharactersOfTheirNames) {
  // Has to happen before the boot, because the table is consulted while the level's objects are
  // being built.
  names.names.erase("ParkingSpot");
  GameModeKelvo* mode = BootOvalWith(
      "object(\"ParkingSpot\", \"Park07\") {\n  position([9000, 0, 2000])\n}\n"
      "object(\"ParkingSpot\", \"ParkAB\") {\n  position([9300, 0, 2000])\n}\n");
  ASSERT_NE(mode, nullptr);
  auto* seventh = Named<ParkingSpot>("Park07");
  auto* lettered = Named<ParkingSpot>("ParkAB");
  ASSERT_NE(seventh, nullptr);
  ASSERT_NE(lettered, nullptr);
  // The index is the number less one: "07" reads as 7 and gives 6. "AB" is no number and gives -1,
  // yet that spot still takes part in the search below.
  EXPECT_EQ(seventh->GetSpotIndex(), 6);
  EXPECT_EQ(lettered->GetSpotIndex(), -1);
  EXPECT_FALSE(seventh->IsActiveOnModule()) << "a marker, inert in the game";
  // From x 9050 the first spot is 50 units away and the second 250, so distance alone picks the
  // first while both are free.
  EXPECT_EQ(mode->FindNearestFreeParkingSpot(9050.0f, 0.0f, 2000.0f), seventh);
  seventh->SetSpotOwner(mode->GetPlayerVehicle() ? dynamic_cast<IGSObject*>(mode->GetPlayerVehicle()) : nullptr);
  ASSERT_TRUE(seventh->IsTaken());
  EXPECT_EQ(mode->FindNearestFreeParkingSpot(9050.0f, 0.0f, 2000.0f), lettered) << "a taken spot is passed over";
}

TEST_F(RaceZonesGameTest, AHiddenPlaceTellsTheAchievementsAtEveryCheckWhileThePlayerStandsInIt) {
  // Registered before the boot under the name the interface gives, so the object made for that
  // name is the one that counts.
  names.names[IRaceHiddenPlaces::kClassName] = &TestHiddenPlaces::s_RTTI;
  GameModeKelvo* mode = BootOvalWith(Box("sensor_HiddenAchievement", "Cave", "  float(\"fCheckInterval\", 0.1)\n"));
  ASSERT_NE(mode, nullptr);
  auto* book = dynamic_cast<TestHiddenPlaces*>(FindLiveObjectOfClass(IRaceHiddenPlaces::kClassName));
  ASSERT_NE(book, nullptr);
  Seconds(0.5);
  // Drops the reports of the first half second, so the count covers just the second that follows.
  book->found = 0;
  Seconds(1.0);
  // One second with a check each 0.1 s gives ten reports. One more or less allows for where the
  // second begins and ends between two checks.
  EXPECT_GE(book->found, 9);
  EXPECT_LE(book->found, 11);
  Named<sensor_HiddenAchievement>("Cave")->SetWorldPosition(vec3(0.0f, 0.0f, 0.0f));
  // A short run lets the sensor take in its new place first, so a last report from the old one
  // cannot fall into the counted second.
  Seconds(0.2);
  book->found = 0;
  Seconds(1.0);
  EXPECT_EQ(book->found, 0);
}

}  // namespace
}  // namespace track_test
