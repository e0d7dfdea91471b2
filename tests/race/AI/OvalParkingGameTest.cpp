// AI quads parked off the physics while the player is far away, on the
// game's own Oval race: a parked quad keeps its bodies and comes back with
// them without reading a physics file, and the time it spends parked never
// counts as being stuck.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <set>
#include <vector>

#include "OvalRaceFixture.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_bind.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIController.h"

namespace ai_test {
namespace {

// What the physics holds of one body of a quad.
struct BodyShape {
  // Compared by address, so a body destroyed and made again with the same mass and joints would
  // normally still count as a different one.
  dxBody* handle;
  float mass;
  int joints;
  bool operator==(const BodyShape&) const = default;
};

class OvalParkingGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  void TearDown() override {
    // The option is a global that outlives the fixture. Clearing it here also covers a test that
    // an ASSERT ended early, so the next race does not start with it on.
    g_DeveloperOptions.MarchForward = false;
    OvalRaceFixture::TearDown();
  }
  // Yields an empty list when the quad has no CPhysicsBind. Two empty lists compare equal, so a
  // caller must check the size before it relies on a comparison.
  static std::vector<BodyShape> Bodies(TarskAI* quad) {
    std::vector<BodyShape> shapes;
    auto* bind = dynamic_cast<CPhysicsBind*>(quad->OdePhysicsBind());
    for (int body = 0; bind && body < bind->GetBodyCount(); ++body) {
      dxBody* handle = bind->GetBodyHandle(body);
      dMass mass;
      dBodyGetMass(handle, &mass);
      shapes.push_back({handle, static_cast<float>(mass.mass), dBodyGetNumJoints(handle)});
    }
    return shapes;
  }
  static std::vector<TarskAI*> Quads(GameModeKelvo* mode) {
    std::vector<TarskAI*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* ai = dynamic_cast<TarskAI*>(racer)) quads.push_back(ai);
    }
    return quads;
  }
};

TEST_F(OvalParkingGameTest, AParkedQuadKeepsItsBodiesMassesAndJointsAndComesBackWithThem) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // 100 frames of 0.02 s let the quad race for 2 s before its bodies are recorded.
  Frames(100);
  TarskAI* quad = Quads(mode).at(0);
  TarskAIController* controller = quad->GetAIController();
  ASSERT_NE(controller, nullptr);
  const std::vector<BodyShape> before = Bodies(quad);
  ASSERT_GE(before.size(), 5u) << "a chassis and four wheels";
  const int respawns = quad->GetRespawnCount();

  fs::crashlog::Capture log;
  // Parks the quad directly instead of waiting for the player to get far enough away.
  controller->EnterNoPhysics();
  ASSERT_TRUE(controller->IsNoPhysics());
  ASSERT_EQ(Bodies(quad), before);
  for (const BodyShape& body : before) EXPECT_FALSE(dBodyIsEnabled(body.handle));
  // Near the player the controller puts the quad back on the line itself.
  for (int i = 0; i < 150 && controller->IsNoPhysics(); ++i) Frames(1);
  // The loop above also ends after 150 frames, 3 s, so this tells a quad that came back from one
  // still parked.
  ASSERT_FALSE(controller->IsNoPhysics());
  ASSERT_EQ(Bodies(quad), before);
  for (const BodyShape& body : before) EXPECT_TRUE(dBodyIsEnabled(body.handle));
  EXPECT_EQ(log.text().find("[LoadVehicleDescription]"), std::string::npos)
      << "it comes back on the bodies it kept, reading no physics file: " << log.text();
  // Measured from where the quad came back, so the jump onto the line adds nothing to the distance
  // driven.
  const vec3 back = quad->GetWorldPosition();
  Frames(150);
  EXPECT_GT((quad->GetWorldPosition() - back).Length(), 500.0f) << "it drives on";
  EXPECT_EQ(quad->GetRespawnCount(), respawns);
}

TEST_F(OvalParkingGameTest, WithThePlayerMarchingForwardEveryAIQuadFinishesWithAtMostTwoRespawns) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  g_DeveloperOptions.MarchForward = true;
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const std::vector<TarskAI*> quads = Quads(mode);
  ASSERT_GE(quads.size(), 2u);
  // A set, since a quad can be seen parked in many frames and should count once.
  std::set<TarskAI*> parked;
  auto allHome = [&] {
    for (TarskAI* quad : quads) {
      if (!quad->HasFinished()) return false;
    }
    return true;
  };
  // At most 300 s of racing, 300 / 0.02 = 15000 frames, cut short once every quad is home.
  for (int i = 0; i < static_cast<int>(300.0f / 0.02f) && !allHome(); ++i) {
    Frames(1);
    for (TarskAI* quad : quads) {
      if (quad->GetAIController() && quad->GetAIController()->IsNoPhysics()) parked.insert(quad);
    }
  }
  // If no quad was ever parked, the respawn limit below would say nothing about time spent parked.
  EXPECT_FALSE(parked.empty()) << "the player left some quads far enough behind to park them";
  for (TarskAI* quad : quads) {
    EXPECT_TRUE(quad->HasFinished());
    EXPECT_LE(quad->GetRespawnCount(), 2) << ScriptWideToAnsi(quad->GetRacerName());
  }
}

}  // namespace
}  // namespace ai_test
