// Respawns on the Oval as the game runs them: the real quads on the game's
// own race, a crash found by the quad's contact handling inside the physics
// step, the vanish that follows and the new life after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OvalRaceFixture.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RespawnReason.h"

namespace ai_test {
namespace {

class OvalRespawnGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // The Oval's race a few seconds under way, every quad rolling.
  GameModeKelvo* StartRace() {
    GameModeKelvo* mode = BootGameOval(1);
    if (!mode) return nullptr;
    RunToStart(mode);
    if (!mode->IsRacing()) return nullptr;
    Frames(150);
    return mode;
  }
  static TarskAI* FirstAI(GameModeKelvo* mode) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* ai = dynamic_cast<TarskAI*>(racer)) return ai;
    }
    return nullptr;
  }
  // The chassis and every wheel body, where they stand.
  static std::vector<vec3> BodyPositions(TarskAI* quad) {
    std::vector<vec3> positions;
    IOdePhysicsBind* bind = quad->OdePhysicsBind();
    for (int body = 0; body < bind->GetBodyCount(); ++body) positions.push_back(bind->GetBodyPosition(body));
    return positions;
  }
  static float DistanceToLine(GameModeKelvo* mode, const vec3& at) {
    float best = 1e30f;
    for (TarskPathPoint* point : Path(mode)->m_PathPoints) {
      vec3 d = point->GetWorldPosition() - at;
      d.y = 0.0f;
      best = std::min(best, d.Length());
    }
    return best;
  }
};

// The crash is found by the contact handling in the quad's physics step, and
// the vanish comes from there: the quad and its wheels go to the vanish place
// at once and stand there, whatever the world does, until the respawn puts
// them back on the racing line.
TEST_F(OvalRespawnGameTest, AQuadVanishedFromInsideThePhysicsStepStandsStillUntilItsRespawn) {
  GameModeKelvo* mode = StartRace();
  ASSERT_NE(mode, nullptr);
  TarskAI* quad = FirstAI(mode);
  ASSERT_NE(quad, nullptr);
  ASSERT_GT(quad->GetSpeedKmh(), 20.0f);
  quad->SetForceFall("TEST");
  for (int i = 0; i < 5 && !quad->IsVanished(); ++i) Frames(1);
  ASSERT_TRUE(quad->IsVanished());
  EXPECT_EQ(quad->m_RespawnReason, kRespawnReason_FORCEFALL);

  const std::vector<vec3> held = BodyPositions(quad);
  EXPECT_LT(quad->GetWorldPosition().Length(), 1.0f);
  int vanishedFrames = 0;
  while (quad->IsVanished() && vanishedFrames < 1000) {
    Frames(1);
    ++vanishedFrames;
    if (!quad->IsVanished()) break;
    const std::vector<vec3> now = BodyPositions(quad);
    ASSERT_EQ(now.size(), held.size());
    for (size_t b = 0; b < now.size(); ++b) {
      ASSERT_LT((now[b] - held[b]).Length(), 0.01f) << "body " << b << " after " << vanishedFrames << " frames";
    }
    ASSERT_LT(quad->GetWorldPosition().Length(), 1.0f);
  }
  EXPECT_GT(vanishedFrames, 10);
  ASSERT_FALSE(quad->IsVanished());

  // Back on the track, in the physics, and racing on.
  EXPECT_EQ(quad->m_RespawnReason, kRespawnReason_NONE);
  EXPECT_TRUE(quad->OdePhysicsBind()->IsEnabled());
  const vec3 placed = quad->GetWorldPosition();
  EXPECT_LT(DistanceToLine(mode, placed), 700.0f);
  Frames(200);
  EXPECT_GT((quad->GetWorldPosition() - placed).Length(), 1000.0f);
  EXPECT_FALSE(quad->IsDead());
}

// What the stuck and no-progress detectors found before and while the quad
// waited is not its new life's: put back, it gets the time any respawned car
// gets before they may send it back again.
TEST_F(OvalRespawnGameTest, AQuadPutBackAfterAnEdgeHangIsNotTakenForStuck) {
  GameModeKelvo* mode = StartRace();
  ASSERT_NE(mode, nullptr);
  TarskAI* quad = FirstAI(mode);
  ASSERT_NE(quad, nullptr);
  ASSERT_TRUE(quad->m_NoProgressEnabled);
  ASSERT_TRUE(quad->RequestRespawn(kRespawnReason_ONEDGEHANG, false, false));
  ASSERT_TRUE(quad->IsVanished());
  // Hung and then waiting, the quad has made no progress for as long as the
  // detector asks: its flag stands when the respawn comes.
  for (int i = 0; i < 1000 && quad->IsVanished(); ++i) {
    quad->m_NoProgress = true;
    Frames(1);
  }
  ASSERT_FALSE(quad->IsVanished());
  const float respawnedAt = quad->m_RespawnTime;
  EXPECT_FALSE(quad->m_NoProgress);
  EXPECT_FALSE(quad->m_Stuck);

  // Held still with the throttle open for the whole of the grace time.
  for (int i = 0; i < 120; ++i) {
    quad->m_fThrottle = 1.0f;
    quad->OdePhysicsBind()->SetBodyVelocity(0, vec3());
    Frames(1);
    ASSERT_FALSE(quad->IsStuckShown()) << "frame " << i;
    ASSERT_EQ(quad->m_RespawnReason, kRespawnReason_NONE) << "frame " << i;
    ASSERT_EQ(quad->m_RespawnTime, respawnedAt);
  }
}

// A fast quad drifting on flat ground touches it under its wheels. The
// contacts were met before the step that carried the wheels on, and the
// edge-hang test must not take them for ground inside the wheels.
TEST_F(OvalRespawnGameTest, AQuadDriftingFastOnFlatGroundNeverHangsOnAnEdge) {
  GameModeKelvo* mode = StartRace();
  ASSERT_NE(mode, nullptr);
  TarskAI* quad = FirstAI(mode);
  ASSERT_NE(quad, nullptr);
  int wheelContacts = 0;
  for (int frame = 0; frame < 15; ++frame) {
    // Forward and out of the bend at once, some 140 km/h in all.
    const vec3 drift = quad->GetForwardVector() * 2700.0f + quad->GetLeftVector() * 2700.0f;
    IOdePhysicsBind* bind = quad->OdePhysicsBind();
    for (int body = 0; body < bind->GetBodyCount(); ++body) bind->SetBodyVelocity(body, vec3(drift.x, 0.0f, drift.z));
    Frames(1);
    for (const QuadContact& contact : quad->m_Contact.contacts) wheelContacts += contact.isWheel ? 1 : 0;
    ASSERT_LT(quad->m_Crash.edgeHangTime, 0.0f) << "frame " << frame;
    ASSERT_NE(quad->m_RespawnReason, kRespawnReason_ONEDGEHANG);
  }
  EXPECT_GT(wheelContacts, 0);
}

// Off the terrain is measured from the terrain's own corner: the Oval's
// ground runs far west and south of the world's origin.
TEST_F(OvalRespawnGameTest, AQuadOnTheGroundWestOfTheOriginStaysAndOneOffTheTerrainIsSentBack) {
  GameModeKelvo* mode = StartRace();
  ASSERT_NE(mode, nullptr);
  ILevel* level = mode->GetLevel();
  ASSERT_TRUE(level && level->HasTerrain());
  const vec3 corner = level->GetTerrainOrigin();
  ASSERT_LT(corner.x, -1000.0f);
  struct Case {
    const char* name;
    float x;
    bool sentBack;
  };
  for (const Case c : {Case{"on the ground west of the origin", -500.0f, false},
                       Case{"past the terrain's west edge", corner.x - 500.0f, true}}) {
    SCOPED_TRACE(c.name);
    TarskAI* quad = FirstAI(mode);
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->m_RespawnReason, kRespawnReason_NONE);
    mtx43 there = quad->GetWorldMatrix();
    there.SetRow(3, vec3(c.x, 60.0f, 3000.0f));
    quad->SetWorldXform(there);
    // The race looks at its racers every 0.1 s, whatever the phase of that.
    Frames(6);
    EXPECT_EQ(quad->m_RespawnReason == kRespawnReason_OUTOFTRACK, c.sentBack);
    if (c.sentBack) {
      for (int i = 0; i < 1000 && quad->m_RespawnReason != kRespawnReason_NONE; ++i) Frames(1);
    }
  }
}

// A seated rider is drawn on its quad; the quad's own rider body carries its
// bulk. No other quad ever meets the drawn rider as if it were a wall.
TEST_F(OvalRespawnGameTest, NoQuadEverMeetsASeatedRider) {
  // The bundled rider, whose bones give it its boxes.
  struct FolderBack {
    std::string folder = engine::MeshLibrary().GetMeshFolder();
    ~FolderBack() { engine::MeshLibrary().SetMeshFolder(folder.c_str()); }
  } back;
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Meshes");
  GameModeKelvo* mode = StartRace();
  ASSERT_NE(mode, nullptr);
  std::vector<int> riders;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* car = dynamic_cast<RaceCar*>(racer);
    auto* rider = car ? dynamic_cast<RaceCarDriver*>(car->GetDriver()) : nullptr;
    ASSERT_NE(rider, nullptr);
    riders.push_back(rider->GetID());
  }
  // One AI quad dropped onto another's rider, which rides above its chassis.
  std::vector<TarskAI*> ai;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) ai.push_back(quad);
  }
  ASSERT_GE(ai.size(), 2u);
  mtx43 above = ai[0]->GetWorldMatrix();
  above.SetRow(3, ai[0]->GetWorldPosition() + ai[0]->GetUpVector() * 190.0f + ai[0]->GetForwardVector() * 40.0f);
  ai[1]->SetWorldXform(above);
  int metQuad = 0;
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    for (const SContactRecord& contact : engine::PhysicsWorld().GetLastContacts()) {
      const int a = ai[0]->GetID(), b = ai[1]->GetID();
      metQuad += (contact.objectA == a && contact.objectB == b) || (contact.objectA == b && contact.objectB == a);
      for (int rider : riders) {
        ASSERT_NE(contact.objectA, rider) << "frame " << frame;
        ASSERT_NE(contact.objectB, rider) << "frame " << frame;
      }
    }
  }
  // It landed on the rider's quad instead.
  EXPECT_GT(metQuad, 0);
}

}  // namespace
}  // namespace ai_test
