// The quad's contacts, crashes, landings and saved state in the race game
// booted through the engine: quads made by class from a race level, frames
// stepped on the physics world, and "load game" into the level loaded again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/VehicleController.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class RaceCarQuadCrashGameTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    ResetQuadSharedRecords();
    RaceCar::ResetExplodingPool();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    ResetQuadSharedRecords();
    QuadHarness::TearDown();
  }
  // The harness quad ridden by the player's hand, the race running.
  RaceCarQuad* BootRidden() {
    if (!BootQuad()) return nullptr;
    mode->SetRaceState(race_mode::kRunning);
    return harness;
  }
  static int ReasonOf(RaceCarQuad* quad) { return quad->m_RespawnReason != kRespawnReason_NONE ? quad->m_RespawnReason : -1; }
};

TEST_F(RaceCarQuadCrashGameTest, AWallThatStopsTheQuadFromAHundredIsACrashFromSeventyNineItIsNot) {
  struct Case {
    float kmh;
    float impact;
    bool crash;
    bool explode;
  };
  for (const Case c : {Case{100.0f, 1000.0f, true, false}, Case{100.0f, 5000.0f, true, true},
                       Case{79.0f, 5000.0f, false, false}}) {
    ASSERT_NE(BootRidden(), nullptr);
    Frames(30);
    RaceCarQuad* quad = harness;
    ASSERT_FALSE(quad->IsAI());
    for (int i = 0; i < 5; ++i) quad->m_VelocityHistory[i] = vec3(0.0f, 0.0f, c.kmh * kKmhToCms * (1.0f - i * 0.25f));
    // The wheels have just come down.
    quad->m_Contact.lastWheelLandingTime = 1e6f;
    quad->m_Contact.lastContactNormal = vec3(0.0f, 1.0f, 0.0f);
    quad->m_Contact.onTerrain = false;
    QuadContact wall;
    wall.normal = vec3(0.0f, 0.0f, -1.0f);
    quad->CheckCrash(&wall, c.impact, 0.0f);
    EXPECT_EQ(quad->IsDead(), c.crash) << c.kmh;
    EXPECT_EQ(ReasonOf(quad), c.crash ? kRespawnReason_DAMAGE : -1) << c.kmh;
    if (c.crash) {
      EXPECT_EQ(quad->HasExploded(), c.explode);
      EXPECT_EQ(GetQuadCrashRecord().crashContact.normal, wall.normal);
    }
    // A blast takes one of the few places of the explosion pool for 2 s.
    EXPECT_EQ(RaceCar::GetExplodingPoolCount(), c.explode ? 1 : 0) << c.kmh;
    Frames(150);  // 2.5 s of game time
    EXPECT_EQ(RaceCar::GetExplodingPoolCount(), 0) << c.kmh;
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadCrashGameTest, ThreeEdgeHangsInATenthOfASecondRequestOneRespawn) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(60);
  RaceCarQuad* quad = harness;
  // A front wheel's contact on the side of the wheel toward the quad's middle.
  auto hang = [quad] {
    const vec3 wheel = quad->OdePhysicsBind()->GetBodyPosition(quad->m_ahWheelBody[0]);
    QuadContact contact;
    contact.isWheel = true;
    contact.slot = 0;
    contact.position = wheel + (quad->GetWorldPosition() - wheel) * 0.3f;
    contact.normal = vec3(0.0f, 1.0f, 0.0f);
    quad->m_Contact.contacts.push_back(contact);
  };
  hang();
  quad->HandleCollision();
  EXPECT_EQ(quad->m_Crash.edgeHangCount, 1);
  Seconds(0.12);
  hang();
  quad->HandleCollision();
  EXPECT_EQ(quad->m_Crash.edgeHangCount, 1) << "a gap of a tenth restarts the count";
  Frames(1);
  hang();
  quad->HandleCollision();
  EXPECT_EQ(ReasonOf(quad), -1);
  Frames(1);
  hang();
  quad->HandleCollision();
  EXPECT_EQ(ReasonOf(quad), kRespawnReason_ONEDGEHANG);
  EXPECT_FALSE(quad->IsDead());
  EXPECT_EQ(quad->m_Crash.edgeHangCount, 0);
  EXPECT_TRUE(quad->m_Contact.contacts.empty());
}

// A wheel with no traction gives nothing along the ground, a stuck one is
// pulled straight down; the respawn frees both.
TEST_F(RaceCarQuadCrashGameTest, AWheelWithoutTractionOrStuckLosesItsGripUntilTheRespawn) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(60);
  RaceCarQuad* quad = harness;
  Wheel* slipping = quad->GetWheel(0);
  Wheel* stuck = quad->GetWheel(1);
  Wheel* free = quad->GetWheel(2);
  ASSERT_TRUE(slipping && stuck && free);
  slipping->m_bNoTraction = true;
  stuck->m_bStuck = true;
  const auto along = [](const Wheel* wheel) {
    const vec3 f = wheel->GetForce();
    const vec3 n = wheel->m_vContactNormal;
    return (f - n * Dot(f, n)).Length();
  };
  int judged = 0;
  for (int frame = 0; frame < 10; ++frame) {
    // Sliding sideways: every gripping tyre pushes back along the ground.
    IOdePhysicsBind* bind = quad->OdePhysicsBind();
    const vec3 slide = quad->GetForwardVector() * 800.0f + quad->GetLeftVector() * 300.0f;
    for (int body = 0; body < bind->GetBodyCount(); ++body) bind->SetBodyVelocity(body, vec3(slide.x, 0.0f, slide.z));
    Frames(1);
    // Judged on the steps whose tyre forces met the ground under all three.
    if (!free->m_bContactFlag || !slipping->m_bContactFlag || !stuck->m_bContactFlag || !(along(free) > 1.0f)) continue;
    ++judged;
    EXPECT_LT(along(slipping), 1e-3f) << frame;
    EXPECT_EQ(stuck->GetForce(), vec3(0.0f, -50.0f, 0.0f)) << frame;
  }
  EXPECT_GT(judged, 3);
  quad->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_FALSE(slipping->m_bNoTraction);
  EXPECT_FALSE(stuck->m_bStuck);
}

// The quad's surface table is for its chassis bodies; the wheels keep their
// own grip, the rider's body passes through the ground it lies near.
TEST_F(RaceCarQuadCrashGameTest, TheContactSurfacesGoOnTheChassisBodiesNotTheWheels) {
  ASSERT_NE(BootRidden(), nullptr);
  RaceCarQuad* quad = harness;
  IOdePhysicsBind* bind = quad->OdePhysicsBind();
  const int rider = bind->GetBodyCount() - 1;
  ASSERT_GT(rider, 4);
  const int surfaces[6] = {0, 6, 2, 1, 3, 4};
  for (int j = 0; j < 6; ++j) {
    SContactParams params;
    ASSERT_TRUE(bind->GetContactParams(surfaces[j], quad->m_hChassisBody, params)) << surfaces[j];
    EXPECT_EQ(params.enabled, surfaces[j] != 0) << surfaces[j];
    if (params.enabled) {
      EXPECT_EQ(params.friction, quad->m_ContactSurfaceValues[j]) << surfaces[j];
    }
    ASSERT_TRUE(bind->GetContactParams(surfaces[j], rider, params)) << surfaces[j];
    EXPECT_EQ(params.enabled, j >= 4) << surfaces[j];
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(bind->GetContactParams(surfaces[j], quad->m_ahWheelBody[i], params)) << "wheel " << i;
    }
  }
}

// A wreck slammed onto the ground throws up the ground's dust, one puff a
// tenth of a second apart however many points it meets; a quad still alive
// throws up none.
TEST_F(RaceCarQuadCrashGameTest, AWreckHittingTheGroundThrowsUpItsDustATenthOfASecondApart) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  RaceCarQuad* quad = harness;
  auto* fx = dynamic_cast<CarCollisionFXHelper*>(quad->m_CollisionFX);
  ASSERT_NE(fx, nullptr);
  const auto slam = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      IOdePhysicsBind* bind = quad->OdePhysicsBind();
      for (int body = 0; body < bind->GetBodyCount(); ++body) bind->SetBodyVelocity(body, vec3(0.0f, -600.0f, 0.0f));
      Frames(1);
    }
  };
  slam(10);
  EXPECT_EQ(fx->m_DustEffectsPlayed, 0) << "alive";
  quad->Wreck(false);
  ASSERT_TRUE(quad->IsDead());
  slam(1);
  EXPECT_EQ(fx->m_DustEffectsPlayed, 1);
  slam(3);
  EXPECT_EQ(fx->m_DustEffectsPlayed, 1) << "within the tenth";
  slam(3);
  EXPECT_EQ(fx->m_DustEffectsPlayed, 2);
}

TEST_F(RaceCarQuadCrashGameTest, BeforeTheStartNoContactIsJudged) {
  ASSERT_NE(BootQuad(), nullptr);
  mode->SetRaceState(3);
  Frames(30);
  harness->m_Contact.lastContactNormal = vec3(1.0f, 2.0f, 3.0f);
  harness->OnODECollision(vec3(), vec3(0.0f, -1.0f, 0.0f), 500.0f, nullptr, 0, 0, 1, 0);
  EXPECT_EQ(harness->m_Contact.lastContactNormal, vec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(harness->m_Contact.contacts.empty());
  mode->SetRaceState(race_mode::kRunning);
  harness->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 500.0f, nullptr, 0, -5, 6, 0);
  EXPECT_EQ(harness->m_Contact.lastContactNormal, vec3(0.0f, 1.0f, 0.0f));
  ASSERT_EQ(harness->m_Contact.contacts.size(), 1u);
  EXPECT_EQ(harness->m_Contact.contacts[0].slot, QuadContact::kChassisSlot);
  EXPECT_EQ(harness->m_Contact.contacts[0].material, 6);
}

TEST_F(RaceCarQuadCrashGameTest, ARestingQuadKeepsItsExactPoseUntilPushedFurtherThanFourMillimetres) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Frames(90);
  IOdePhysicsBind* bind = Bind();
  const int chassis = harness->m_hChassisBody;
  const vec3 rest = harness->m_ChassisRestPosition;
  bind->SetBodyPosition(chassis, rest + vec3(0.3f, 0.0f, 0.0f));
  Frames(3);
  EXPECT_LT((bind->GetBodyPosition(chassis) - rest).Length(), 0.05f);
  bind->SetBodyPosition(chassis, rest + vec3(5.0f, 0.0f, 0.0f));
  Frames(3);
  EXPECT_GT((bind->GetBodyPosition(chassis) - rest).Length(), 1.0f) << "a real push releases the hold";
}

TEST_F(RaceCarQuadCrashGameTest, InTheAirTheQuadLosesAtMostAQuarterAStepAndKeeps140) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  IOdePhysicsBind* bind = Bind();
  const int chassis = harness->m_hChassisBody;
  for (int b = 0; b < bind->GetBodyCount(); ++b) bind->SetBodyPosition(b, bind->GetBodyPosition(b) + vec3(0, 3000, 0));
  const float launch = 200.0f * kKmhToCms;
  for (int b = 0; b < bind->GetBodyCount(); ++b) bind->SetBodyVelocity(b, vec3(launch, 0.0f, 0.0f));
  // The air's own pull takes the quad on below the limit; the cap never does.
  harness->m_pCurveAirResistance = nullptr;
  float before = launch;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const float now = bind->GetBodyVelocity(chassis).Length();
    if (harness->IsAirborne()) {
      EXPECT_GE(now, before * 0.74f) << i;
      EXPECT_GE(now, 140.0f * kKmhToCms - 1.0f) << i;
    }
    before = now;
  }
  EXPECT_TRUE(harness->IsAirborne());
  EXPECT_LT(bind->GetBodyVelocity(chassis).x, launch * 0.8f);
}

TEST_F(RaceCarQuadCrashGameTest, TheRevLimitFollowsTheGearAndTheNitro) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(10);
  struct Case {
    int gear;
    bool nitro;
    float from;
    float limit;
  };
  const Case cases[] = {{4, false, 10000, 4526}, {3, false, 10000, 7833}, {3, false, 7600, 7590},
                        {2, false, 10000, 9990}, {2, false, 7505, 7500}, {4, true, 10000, 4526},
                        {3, true, 7000, 7833},   {2, true, 7505, 7500}};
  for (const Case& c : cases) {
    harness->GetGearbox()->SetGearDirect(c.gear);
    harness->GetEngine()->SetMaxRPM(c.from);
    harness->m_NitroEngaged = c.nitro;
    harness->m_Nitro = harness->m_NitroCapacity;
    harness->m_DriveInput = 1.0f;
    harness->OnODEPostUpdate();
    EXPECT_FLOAT_EQ(harness->GetEngine()->GetMaxRPM(), c.limit) << c.gear << " " << c.nitro << " " << c.from;
  }
}

TEST_F(RaceCarQuadCrashGameTest, NitroGrowsBackOnlyForTheSpecialVehicleKind) {
  ASSERT_NE(BootRidden(), nullptr);
  harness->m_NitroRegeneration = 0.01f;
  harness->m_Nitro = 0.5f;
  Frames(30);
  EXPECT_FLOAT_EQ(harness->m_Nitro, 0.5f);
  harness->m_VehicleKind = true;
  Frames(30);
  EXPECT_GT(harness->m_Nitro, 0.5f);
}

// Writes the quad through "save game", loads the level afresh and reads the
// save into it as "load game" does.
TEST_F(RaceCarQuadCrashGameTest, ASavedQuadComesBackInTheLevelLoadedAgain) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  RaceCarQuad* quad = harness;
  const int id = quad->GetID();
  // Only our two contacts: the ground's of the last step are dropped.
  quad->m_Contact.contacts.clear();
  QuadContact contact;
  contact.slot = 2, contact.isWheel = true, contact.strength = 42.0f, contact.material = 8;
  contact.flags = FSurfaceFlags::NO_RIDE;
  quad->m_Contact.contacts.push_back(contact);
  contact.slot = -1, contact.strength = 7.0f;
  quad->m_Contact.contacts.push_back(contact);
  quad->m_CameraLift = 55.0f;
  quad->m_Contact.fallType = quad_fall::kLeft;
  quad->m_ContactTables.point[31] = vec3(1, 2, 3);
  quad->m_SlideMode = 2;
  quad->m_VelocityHistory[4] = vec3(0, 0, 123);
  quad->m_EngineRestart = true;
  quad->m_LastBarrierTime = 9.5f;
  quad->m_SurfaceTimers[5] = 1.25f;
  quad->m_SurfaceSoundIndex = 5;
  SgMemory image;
  // The pre-step would rate and drop the contacts: save without a step between.
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Track/Track.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<RaceCarQuad*>(fresh->GetObjectByID(id));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->m_Contact.contacts.size(), 2u);
  EXPECT_EQ(loaded->m_Contact.contacts[0].slot, 2);
  EXPECT_FLOAT_EQ(loaded->m_Contact.contacts[0].strength, 42.0f);
  EXPECT_EQ(loaded->m_Contact.contacts[0].flags, FSurfaceFlags::NO_RIDE);
  EXPECT_EQ(loaded->m_Contact.contacts[1].slot, -1);
  EXPECT_FLOAT_EQ(loaded->m_CameraLift, 55.0f);
  EXPECT_EQ(loaded->m_Contact.fallType, quad_fall::kLeft);
  EXPECT_EQ(loaded->m_ContactTables.point[31], vec3(1, 2, 3));
  EXPECT_EQ(loaded->m_SlideMode, 2);
  EXPECT_EQ(loaded->m_VelocityHistory[4], vec3(0, 0, 123));
  EXPECT_TRUE(loaded->m_EngineRestart);
  EXPECT_FLOAT_EQ(loaded->m_LastBarrierTime, 9.5f);
  EXPECT_FLOAT_EQ(loaded->m_SurfaceTimers[5], 1.25f);
  EXPECT_EQ(loaded->m_SurfaceSoundIndex, 5);
  engine::UnloadLevel(fresh);
}

// The record of one quad written by hand from the quad's own save, with one
// count changed, or cut short.
std::vector<uint8_t> SaveQuad(RaceCarQuad* quad) {
  std::vector<uint8_t> buffer(1 << 16);
  FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
  quad->Save(&root);
  buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  return buffer;
}

void LoadQuad(RaceCarQuad* quad, std::vector<uint8_t> buffer) {
  FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
  quad->Load(&root);
}

// The offset of the first int after `from` holding `value`.
size_t FindInt(const std::vector<uint8_t>& bytes, size_t from, int32_t value) {
  for (size_t i = from; i + 4 <= bytes.size(); ++i) {
    const int32_t v = static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                           static_cast<uint32_t>(bytes[i + 3]) << 24);
    if (v == value) return i;
  }
  return bytes.size();
}

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

TEST_F(RaceCarQuadCrashGameTest, ADamagedRecordFailsItsLoadAndLeavesTheQuadAsItWas) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(10);
  RaceCarQuad* quad = harness;
  quad->m_Contact.contacts.clear();
  QuadContact contact;
  contact.strength = 5.0f;
  quad->m_Contact.contacts.push_back(contact);
  quad->m_CameraLift = 77.0f;
  const std::vector<uint8_t> whole = SaveQuad(quad);
  // The first table's count is the first 32 written after the fall type.
  const size_t firstTable = FindInt(whole, 0, RaceCarQuad::kContactTableSize);
  ASSERT_LT(firstTable, whole.size());
  // The contact count sits right before the first 60-byte record marker.
  const size_t recordSize = FindInt(whole, firstTable, QuadContact::kRecordSize);
  ASSERT_LT(recordSize, whole.size());
  struct Damage {
    const char* what;
    size_t at;
    int32_t value;
    size_t cut;
  };
  const Damage damages[] = {
      {"a table of 31", firstTable, 31, 0},
      {"a table of 33", firstTable, 33, 0},
      {"more contacts than bytes", recordSize - 4, 1000, 0},
      {"a negative contact count", recordSize - 4, -1, 0},
      {"a huge contact count", recordSize - 4, 0x7FFFFFFF, 0},
      {"a record of 61 bytes", recordSize, 61, 0},
      {"a record cut short", 0, 0, 30},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = whole;
    if (d.cut > 0) {
      bad.resize(recordSize + d.cut);
    } else {
      PutInt(bad, d.at, d.value);
    }
    quad->m_CameraLift = 10.0f;
    quad->m_Contact.contacts.clear();
    LoadQuad(quad, bad);
    EXPECT_FLOAT_EQ(quad->m_CameraLift, 10.0f) << d.what;
    EXPECT_TRUE(quad->m_Contact.contacts.empty()) << d.what;
  }
  LoadQuad(quad, whole);
  EXPECT_FLOAT_EQ(quad->m_CameraLift, 77.0f);
  ASSERT_EQ(quad->m_Contact.contacts.size(), 1u);
  EXPECT_FLOAT_EQ(quad->m_Contact.contacts[0].strength, 5.0f);
}

}  // namespace
}  // namespace kelvo_test
