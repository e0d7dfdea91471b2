// The single-player pawn the mode puts on a booted race level: the level's
// own or a new one, at the level's first spawn point or at a new point where
// it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/GameModes/RaceModeFixture.h"

namespace kelvo_test {
namespace {

// The player state machines' controller comes later; this one keeps the
// point it is given.
class PointKeepingController : public IPawnSpawnController {
 public:
  void SetSpawnData(int) override {}
  void SetSpawnPoint(IGSObject* value) override {
    point = value;
    // Counting the calls tells a second placement at the same point from no placement, which the
    // pointer alone can't show.
    ++points;
  }
  IGSObject* point = nullptr;
  int points = 0;
};

// Pairs an armed pawn with a spawn controller, so a test can see which spawn point the mode handed
// over. The controller is a member and lives exactly as long as its pawn.
class ControlledLocalPawn : public PawnArmed, public IControlledPawn {
 public:
  static CRTTIGameScript<ControlledLocalPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IPawnSpawnController* GetSpawnController() const override { return &controller; }
  // GetSpawnController is const yet returns a pointer that allows changes, so the member has to be
  // mutable.
  mutable PointKeepingController controller;
};
// The name given here is the one the tests pass to CreateLocalPawn and write in their level
// scripts.
CRTTIGameScript<ControlledLocalPawn> ControlledLocalPawn::s_RTTI("ControlledLocalPawn", 0x2FD42, &NoRTTIFields,
                                                                 &PawnArmed::s_RTTI);

class LocalPawnGameTest : public RaceModeFixture {
 protected:
  // Walks the engine's objects in the manager's order and keeps those on the mode's level, derived
  // classes included. Tests that use front() depend on that order.
  template <typename T>
  std::vector<T*> OnLevel(GameModeKelvo* mode) {
    std::vector<T*> found;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (auto* typed = dynamic_cast<T*>(object); typed && object->GetLevel() == mode->GetLevel()) {
        found.push_back(typed);
      }
    }
    return found;
  }
  static void ExpectAt(IControlObject* object, const vec3& place) {
    const vec3 at = object->GetWorldPosition();
    EXPECT_NEAR(at.x, place.x, 1e-3f);
    EXPECT_NEAR(at.y, place.y, 1e-3f);
    EXPECT_NEAR(at.z, place.z, 1e-3f);
  }
  static constexpr const char* kTwoPoints =
      "object(\"SpawnPoint\", \"First\") {\n  position([300, 20, 500])\n}\n"
      "object(\"SpawnPoint\", \"Second\") {\n  position([900, 0, 100])\n}\n";
};

TEST_F(LocalPawnGameTest, ANewPawnStandsAtTheLevelsFirstSpawnPointAndIsMadeOnce) {
  GameModeKelvoSimpleRace* mode = BootRace(2, kTwoPoints);
  ASSERT_NE(mode, nullptr);
  const std::vector<SpawnPoint*> points = OnLevel<SpawnPoint>(mode);
  ASSERT_EQ(points.size(), 2u);
  // The order is asserted first, since the checks below take points.front() as the level's first
  // spawn point.
  ASSERT_STREQ(points.front()->GetName(), "First");

  PawnArmed* pawn = mode->CreateLocalPawn("ControlledLocalPawn");
  auto* controlled = dynamic_cast<ControlledLocalPawn*>(pawn);
  ASSERT_NE(controlled, nullptr);
  EXPECT_TRUE(pawn->IsActiveOnModule());
  EXPECT_EQ(pawn->GetLevel(), mode->GetLevel());
  EXPECT_EQ(controlled->controller.point, points.front());
  ExpectAt(pawn, vec3(300, 20, 500));

  // Asked again, the level's pawn is the one: no second is made.
  pawn->SetWorldPosition(vec3(10, 0, 10));
  EXPECT_EQ(mode->CreateLocalPawn("ControlledLocalPawn"), pawn);
  EXPECT_EQ(OnLevel<ControlledLocalPawn>(mode).size(), 1u);
  EXPECT_EQ(OnLevel<SpawnPoint>(mode).size(), 2u);
  // The pawn was moved to (10, 0, 10) just before, so standing here again shows that the second
  // call places the existing pawn anew.
  ExpectAt(pawn, vec3(300, 20, 500));
  // One call came from making the pawn and one from asking for it again.
  EXPECT_EQ(controlled->controller.points, 2);
}

TEST_F(LocalPawnGameTest, WithoutSpawnPointsThePlacedPawnGetsOneWhereItStands) {
  GameModeKelvoSimpleRace* mode = BootRace(
      2, "object(\"ControlledLocalPawn\", \"Hero\") {\n  position([120, 5, 640])\n}\n");
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(OnLevel<SpawnPoint>(mode).empty());
  const std::vector<ControlledLocalPawn*> placed = OnLevel<ControlledLocalPawn>(mode);
  ASSERT_EQ(placed.size(), 1u);
  // The pawn is turned along x so that the new point's forward vector can be checked against it
  // below.
  placed.front()->SetWorldDir(vec3(1, 0, 0));
  // Switched off beforehand, so that being active afterwards must come from CreateLocalPawn.
  placed.front()->DeactivateOnModule();

  PawnArmed* pawn = mode->CreateLocalPawn("ControlledLocalPawn");
  ASSERT_EQ(pawn, placed.front()) << "the level's own pawn is taken";
  EXPECT_TRUE(pawn->IsActiveOnModule());
  const std::vector<SpawnPoint*> points = OnLevel<SpawnPoint>(mode);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(placed.front()->controller.point, points.front());
  ExpectAt(points.front(), vec3(120, 5, 640));
  const vec3 facing = points.front()->GetForwardVector();
  EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
  EXPECT_NEAR(facing.z, 0.0f, 1e-4f);
  ExpectAt(pawn, vec3(120, 5, 640));
}

TEST_F(LocalPawnGameTest, OnlyAnArmedPawnClassGivesALocalPawn) {
  GameModeKelvoSimpleRace* mode = BootRace(2, kTwoPoints);
  ASSERT_NE(mode, nullptr);
  const size_t objects = engine::ObjectManager().GetObjects().size();
  // Covers no name, an empty name, an unknown class, a pawn that isn't armed and a class that is
  // no pawn. The cast gives the list one element type, which a bare nullptr beside string literals
  // would prevent.
  for (const char* name : {static_cast<const char*>(nullptr), "", "NoSuchClass", "Pawn", "SpawnPoint"}) {
    EXPECT_EQ(mode->CreateLocalPawn(name), nullptr) << (name ? name : "null");
  }
  EXPECT_EQ(engine::ObjectManager().GetObjects().size(), objects) << "nothing made is left behind";

  // The race's own being has no controller and still stands at the point.
  PawnArmed* being = mode->CreateLocalPawn("PlayerBeingKelvo");
  ASSERT_NE(dynamic_cast<PlayerBeingKelvo*>(being), nullptr);
  ExpectAt(being, vec3(300, 20, 500));
  // The count is still two, so the being was put at an existing point and no new one was made.
  EXPECT_EQ(OnLevel<SpawnPoint>(mode).size(), 2u);
}

}  // namespace
}  // namespace kelvo_test
