// The rider in a loaded level, on a test vehicle that answers what a rider
// asks of its quad: seating, the countdown poses, and the rider's save.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/save/save_manager.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "tests/race/Quad/RiderLevelFixture.h"

namespace quad_test {

// Stands in for the rider's quad. Being a ModelObject gives it a position and mesh elements to sit
// on, and the IDriverVehicle answers come mostly from plain members that a test flips between
// frames, so no race mode has to run.
class DriverTestQuad : public ModelObject, public IDriverVehicle {
 public:
  static CRTTIGameScript<DriverTestQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsLocalPlayerVehicle() const override { return m_LocalPlayer; }
  bool IsAIDriven() const override { return false; }
  bool IsVehicleDead() const override { return dead; }
  bool IsVehicleActive() const override { return active; }
  bool HasRaceGameMode() const override { return true; }
  // This and IsCountingDown answer from the same flag, so in these tests a count always begins and
  // ends for both questions at once.
  bool IsBeforeRunning() const override { return countingDown; }
  bool IsCountingDown() const override { return countingDown; }
  float GetCountdownLength() const override { return countdownLength; }

  // Only m_LocalPlayer is registered, because the level text sets it while the level loads. The
  // other members are set straight on the object afterwards.
  static void RegisterFields() {
    RTTIFields<DriverTestQuad> fields(s_RTTI);
    fields.Value<CRTTIFieldBool>(&DriverTestQuad::m_LocalPlayer, "m_LocalPlayer", "f:EDIT;");
  }

  bool m_LocalPlayer = true;
  bool dead = false;
  bool active = true;
  bool countingDown = false;
  float countdownLength = 5.0f;
};
// The name given here is the one the level text uses in object("DriverTestQuad", ...). Fields not
// registered above, such as m_sMeshName, have to come through the ModelObject parent passed last.
CRTTIGameScript<DriverTestQuad> DriverTestQuad::s_RTTI("DriverTestQuad", 0x2FC32, &DriverTestQuad::RegisterFields,
                                                       &ModelObject::s_RTTI);

namespace {

// THD is the element the tests take as the seat, RHD and LHD the grips for the right and left
// hand. Renaming one here breaks the lookups by name in the tests below.
constexpr const char* kTestQuadMesh =
    "!extents(v3, v3)\n!element(s, v3, v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n"
    "element(\"THD\", [-10, 70, -10], [10, 90, 10], [0, 80, -10])\n"
    "element(\"RHD\", [-40, 90, 50], [-30, 110, 60], [-35, 100, 55])\n"
    "element(\"LHD\", [30, 90, 50], [40, 110, 60], [35, 100, 55])\n";
// The same extents with no elements at all, so a lookup of the seat finds nothing.
constexpr const char* kSeatlessQuadMesh = "!extents(v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n";

class RaceCarDriverTest : public RiderLevelTest {
 protected:
  void SetUp() override {
    RiderLevelTest::SetUp();
    // Both meshes have to be on disk before LoadQuadLevel names them, so they are written for each
    // test right after the base fixture is set up.
    WriteDataFile("Data/Meshes/test_quad.mdesc", kTestQuadMesh);
    WriteDataFile("Data/Meshes/seatless_quad.mdesc", kSeatlessQuadMesh);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  void TearDown() override {
    // The controller is a singleton that outlives the test, so it lets go of the save manager
    // before the base fixture is torn down.
    SgController::GetInstance().SetSaveManager(nullptr);
    RiderLevelTest::TearDown();
  }
  // A quad at (500, 0, 0) and its rider standing at the origin.
  void LoadQuadLevel(const char* quadMesh, bool localPlayer = true) {
    // A fatal assertion in a void helper only leaves the helper, which is why callers wrap this in
    // ASSERT_NO_FATAL_FAILURE. The driver's m_Car refers to the quad by its object name "Quad", so
    // the two strings must agree.
    ASSERT_NE(LoadLevelObjects(std::string("!bool(s, i)\nobject(\"DriverTestQuad\", \"Quad\") {\n") +
                               "  bool(\"m_LocalPlayer\", " + (localPlayer ? "1" : "0") + ")\n" +
                               "  text(\"m_sMeshName\", \"" + quadMesh +
                               "\")\n  position([500, 0, 0])\n}\n"
                               "object(\"RaceCarDriver\", \"Driver\") {\n"
                               "  text(\"m_sMeshName\", \"quad_male_01.msh\")\n  ref(\"m_Car\", \"Quad\")\n}\n"),
              nullptr);
    // Both pointers are looked up again on every load, so a test that loads twice goes on with the
    // objects of the latest level.
    quad = dynamic_cast<DriverTestQuad*>(level->GetObjectByName("Quad"));
    driver = dynamic_cast<RaceCarDriver*>(level->GetObjectByName("Driver"));
    ASSERT_TRUE(quad && driver);
  }

  DriverTestQuad* quad = nullptr;
  RaceCarDriver* driver = nullptr;
};

TEST_F(RaceCarDriverTest, TheRiderSitsOnTheSeatAndRidesAlong) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  EXPECT_EQ(driver->m_Car, quad);
  ASSERT_NE(driver->GetAnimGraph(), nullptr);
  EXPECT_NE(driver->GetAnimGraph()->FindState(RaceCarDriver::kStateFrontIdle), nullptr) << "the rider's own script";
  // Loading alone does not seat the rider; that takes the first frames run below.
  EXPECT_FALSE(driver->IsSeated());
  RunSeconds(0.05);
  EXPECT_TRUE(driver->IsSeated());
  const vec3 seat = quad->GetElementWorldPos(quad->GetElementID("THD"));
  EXPECT_EQ(driver->GetWorldPosition(), seat);
  EXPECT_TRUE(driver->IsFlagSet(RaceCarDriver::kSeatedCollisionFlag));

  // Only the quad is moved here. The rider has to follow by itself within the next frames, so the
  // expected point is worked out again from the moved seat.
  quad->SetWorldPosition(vec3(800, 0, 300));
  RunSeconds(0.05);
  EXPECT_EQ(driver->GetWorldPosition(), quad->GetElementWorldPos(quad->GetElementID("THD")));
}

TEST_F(RaceCarDriverTest, WithoutASeatTheRiderStaysWhereItStandsAndIsSeatedAgainOnceFarAway) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("seatless_quad.msh"));
  RunSeconds(0.05);
  // Being seated does not depend on finding the seat element; without one only the position stays
  // untouched.
  EXPECT_TRUE(driver->IsSeated());
  EXPECT_EQ(driver->GetWorldPosition(), vec3(0, 0, 0));
  // Taken off while far away, it is seated again on the next frame (the flag
  // comes back), but only while the vehicle is not dead.
  driver->ClearFlag(RaceCarDriver::kSeatedCollisionFlag);
  // The dead case comes first and leaves the flag cleared. When the flag then returns with nothing
  // changed but dead, it was the dead vehicle that held the seating back.
  quad->dead = true;
  RunSeconds(0.05);
  EXPECT_FALSE(driver->IsFlagSet(RaceCarDriver::kSeatedCollisionFlag));
  quad->dead = false;
  RunSeconds(0.05);
  EXPECT_TRUE(driver->IsFlagSet(RaceCarDriver::kSeatedCollisionFlag));
  // Near its vehicle nothing is retried.
  quad->SetWorldPosition(vec3(50, 0, 0));
  driver->ClearFlag(RaceCarDriver::kSeatedCollisionFlag);
  RunSeconds(0.05);
  EXPECT_FALSE(driver->IsFlagSet(RaceCarDriver::kSeatedCollisionFlag));
}

TEST_F(RaceCarDriverTest, ThePlayersRiderKeepsItsDetailOthersCoarsenAtTheDistancesOfTheLodFile) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh", true));
  // The local player's rider gets the same far distance for both levels, in place of the 450 and
  // 700 that the file gives other riders.
  EXPECT_EQ(driver->GetLodDistance(0), 10000.0f);
  EXPECT_EQ(driver->GetLodDistance(1), 10000.0f);
  // The sample file: 450 for level 0, 700 for level 1.
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh", false));
  EXPECT_EQ(driver->GetLodDistance(0), 450.0f);
  EXPECT_EQ(driver->GetLodDistance(1), 700.0f);
}

// Placed in the editor the rider wears its tint and leaves its children out
// of the level's hierarchy.
TEST_F(RaceCarDriverTest, InTheEditorTheRiderWearsItsTintAndKeepsItsChildrenOutOfTheHierarchy) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  driver->m_Tint = vec4(0.1f, 0.2f, 0.3f, 1.0f);
  // Checked while still on, so that the false further down can only come from the create callback
  // run in between.
  ASSERT_TRUE(driver->IsHierarchySerializationEnabled());
  engine::SetGameInEditorDirect(true);
  driver->RunCreateCallback();
  // The editor switch is global. It goes off again before any expectation, so it cannot leak into
  // what runs next.
  engine::SetGameInEditorDirect(false);
  EXPECT_FALSE(driver->IsHierarchySerializationEnabled());
  EXPECT_EQ(driver->GetMeshAttribute(3), vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(RaceCarDriverTest, LandingsPlayTheirPoseAndHoldItForItsLengthLessTheBlend) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  RunSeconds(0.1);
  struct Landing {
    int type, state;
    const char* clip;
    float length;
  };
  // The good landing goes last on purpose. Its hold is 0.6 - 0.4 = 0.2 s, so after the 0.1 s run
  // at the end of the loop it is still showing for the repeat below. The bad ones hold 0.8 s and
  // 1.0 s, so each is replaced by the next while still held.
  for (const Landing& landing : {Landing{1, 16, "landing_bad_01", 1.2f}, Landing{2, 17, "landing_bad_03", 1.4f},
                                 Landing{0, 15, "landing_good_01", 0.6f}}) {
    const double now = driver->GetTime();
    driver->PlayLandingAnim(landing.type);
    EXPECT_EQ(driver->GetAnimStateId(), landing.state);
    EXPECT_EQ(std::string(driver->GetAnimName()), landing.clip);
    EXPECT_NEAR(driver->GetLandingPoseEnd() - now, landing.length - 0.4f, 1e-4);
    RunSeconds(0.1);
  }
  // Asked again while it shows: the pose is not started over.
  const double started = driver->GetAnimStartTime();
  driver->PlayLandingAnim(0);
  EXPECT_EQ(driver->GetAnimStartTime(), started);
}

TEST_F(RaceCarDriverTest, TheCountdownShowsTheIdlePoseUntilTheStartPoseIsDue) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  quad->active = false;
  quad->countingDown = true;
  quad->countdownLength = 5.0f;
  RunSeconds(0.1);
  EXPECT_EQ(driver->GetAnimStateId(), RaceCarDriver::kStateFrontIdle);
  EXPECT_EQ(std::string(driver->GetAnimName()), "idle_01");
  // With 0.1 s already run this makes 2.0 s, which puts the start pose at about 2.17 s of the 5 s
  // count. The 0.3 s run below ends at 2.3 s, inside the transition.
  RunSeconds(1.9);  // 2.0 s into the count: still 0.17 s to go
  EXPECT_EQ(driver->GetAnimStateId(), RaceCarDriver::kStateFrontIdle);
  // Then the start pose, through its transition.
  RunSeconds(0.3);
  // During a transition the graph still stands in the idle state, so the state id would not show
  // the change. The state's current group names the target, and the clip is already the
  // transition's.
  const DriverAnimState* idle = driver->GetAnimGraph()->GetCurrentState();
  ASSERT_NE(idle->m_CurrentGroup, nullptr);
  EXPECT_EQ(idle->m_CurrentGroup->m_TargetState, RaceCarDriver::kStatePrepareToStart);
  EXPECT_EQ(std::string(driver->GetAnimName()), "idle_to_prepare");
  RunSeconds(1.0);
  EXPECT_EQ(driver->GetAnimStateId(), RaceCarDriver::kStatePrepareToStart);
  EXPECT_EQ(std::string(driver->GetAnimName()), "prepare_01");
  // Once the race runs the countdown pose is over; a new count starts afresh.
  quad->countingDown = false;
  // The first count had reached 3.3 s, well past the start pose's time. If that time carried over
  // into the second count, the rider would not be back in the idle pose 0.1 s into it.
  quad->active = true;
  RunSeconds(0.1);
  quad->countingDown = true;
  RunSeconds(0.1);
  EXPECT_EQ(driver->GetAnimStateId(), RaceCarDriver::kStateFrontIdle);
}

// The seat and the grips are found once per mesh: a quad that changes its
// mesh, with the elements elsewhere and in another order, still carries
// the rider on its seat and in its hands.
TEST_F(RaceCarDriverTest, TheSeatAndTheGripsFollowTheQuadsMeshWhenItChanges) {
  // Counting from zero, THD moves from place 0 to 3, RHD from 1 to 2 and LHD from 2 to 0. A rider
  // that kept its old places would sit on the left grip and reach for the extra "Grip" element
  // with its right hand.
  WriteDataFile("Data/Meshes/reordered_quad.mdesc",
                "!extents(v3, v3)\n!element(s, v3, v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n"
                "element(\"LHD\", [20, 80, 40], [30, 100, 50], [25, 90, 45])\n"
                "element(\"Grip\", [0, 0, 0], [1, 1, 1], [0, 0, 0])\n"
                "element(\"RHD\", [-30, 80, 40], [-20, 100, 50], [-25, 90, 45])\n"
                "element(\"THD\", [-10, 60, -20], [10, 80, 0], [0, 70, -20])\n");
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh", false));
  // The hands belong to the rider's own mesh, which stays the same, so looking them up once is
  // enough. The quad's elements are looked up afresh on each call of the lambda.
  const int hands[2] = {driver->GetElementID("Bip001 R Hand"), driver->GetElementID("Bip001 L Hand")};
  ASSERT_GE(hands[0], 0);
  ASSERT_GE(hands[1], 0);
  auto expectRiderOn = [&](const char* mesh) {
    SCOPED_TRACE(mesh);
    EXPECT_EQ(driver->GetWorldPosition(), quad->GetElementWorldPos(quad->GetElementID("THD")));
    // Out of reach, an arm stretches straight at its grip.
    const char* grips[2] = {"RHD", "LHD"};
    const char* shoulders[2] = {"Bip001 R UpperArm", "Bip001 L UpperArm"};
    for (int side = 0; side < 2; ++side) {
      const vec3 shoulder = driver->GetElementWorldPos(driver->GetElementID(shoulders[side]));
      vec3 toGrip = quad->GetElementWorldPos(quad->GetElementID(grips[side])) - shoulder;
      vec3 toHand = driver->GetElementWorldPos(hands[side]) - shoulder;
      toGrip.Normalize();
      toHand.Normalize();
      // Both directions are unit vectors from the shoulder, so this allows the hand less than one
      // degree off the line to its grip.
      EXPECT_GT(Dot(toGrip, toHand), 0.9999f) << grips[side];
    }
  };
  RunSeconds(0.1);
  ASSERT_TRUE(driver->IsSeated());
  expectRiderOn("test_quad.msh");
  // Nothing tells the rider about the new mesh; it has to notice the change in the frames that
  // follow.
  quad->SetMeshName("reordered_quad.msh");
  ASSERT_TRUE(quad->LoadMesh());
  RunSeconds(0.05);
  expectRiderOn("reordered_quad.msh");
}

TEST_F(RaceCarDriverTest, ARiderSavedIsTheSameRiderLoadedIntoTheLevelLoadedAgain) {
  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  RunSeconds(0.2);
  driver->SetMarks(SaveMarks::kSaveable);
  // The three numbers differ from one another, as do the vectors below, so fields written or read
  // in the wrong order would show up.
  driver->m_PersistedA = 1.5f;
  driver->m_PersistedB = true;
  driver->m_PersistedC = -2.25f;
  driver->m_PersistedD = true;
  driver->m_PersistedE = 42.0f;
  driver->m_Tint = vec4(0.2f, 0.4f, 0.6f, 0.8f);
  driver->ApplyTint();
  driver->m_SmoothedSteer = vec3(1, 2, 3);
  driver->m_SmoothedPressure = vec3(-4, 5, -6);
  driver->m_SmoothedThird = vec3(7, 8, 9);
  const int updates = driver->m_UpdateCounter;
  // A freshly loaded rider counts from 0, so the saved counter must be above that for the last
  // check to prove anything.
  ASSERT_GT(updates, 0);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  ASSERT_NO_FATAL_FAILURE(LoadQuadLevel("test_quad.msh"));
  ASSERT_EQ(driver->m_UpdateCounter, 0);
  RaceCarDriver* fresh = driver;
  // Put on after the save and before the load, so the load itself has to take the morph off.
  fresh->SetVertexMorph(2, 0.5f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, dynamic_cast<Level*>(level), false, false), SgResult::kOk);
  driver = dynamic_cast<RaceCarDriver*>(level->GetObjectByName("Driver"));
  ASSERT_EQ(driver, fresh) << "loaded into the rider of the level loaded again";
  EXPECT_EQ(driver->GetVertexMorphCount(), 0u) << "a loaded rider wears no morphs";
  EXPECT_EQ(driver->m_PersistedA, 1.5f);
  EXPECT_TRUE(driver->m_PersistedB);
  EXPECT_EQ(driver->m_PersistedC, -2.25f);
  EXPECT_TRUE(driver->m_PersistedD);
  EXPECT_EQ(driver->m_PersistedE, 42.0f);
  EXPECT_EQ(driver->m_Tint, vec4(0.2f, 0.4f, 0.6f, 0.8f));
  // The tint field and the mesh attribute are checked apart: restoring the field is not enough,
  // the load must also paint it on.
  EXPECT_EQ(driver->GetMeshAttribute(3), vec4(0.2f, 0.4f, 0.6f, 0.8f)) << "the tint is worn again";
  EXPECT_EQ(driver->m_SmoothedSteer, vec3(1, 2, 3));
  EXPECT_EQ(driver->m_SmoothedPressure, vec3(-4, 5, -6));
  EXPECT_EQ(driver->m_SmoothedThird, vec3(7, 8, 9));
  // No frame runs between the load and this check, because the counter goes up as the rider
  // updates.
  EXPECT_EQ(driver->m_UpdateCounter, updates);
}

}  // namespace
}  // namespace quad_test
