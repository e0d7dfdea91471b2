// Shots traced through the shot yard (tests/data/levels/shot_yard.lvl):
// boards passed, crates stopping the bullet, steel and stone bouncing it,
// the way out of nested bodies; the arithmetic of a shot going on after a
// hit; the hit context a hit leaves behind; the fire fights' telemetry
// events; a swing's window of hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponMelee.h"
#include "games/RoriRUR/Game/Weapons/ExplosionDamagerWeapon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/ShotTelemetry.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/telemetry/vardex_spy_stream.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// A gun whose shots damage what each segment hits, and which keeps the
// names of what they hit.
class ShotYardGun : public Weapon {
 public:
  static CRTTIGameScript<ShotYardGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                     bool applyDamage, bool noEffects) override {
    (void)from, (void)to;
    ++segments;
    if (!hit) return;
    auto* named = dynamic_cast<IGSObject*>(hit->object);
    hits.push_back(named ? named->GetName() : "-");
    responses.push_back(response);
    WeaponHitScope scope(kWeaponHitProjectile, attack, this, GetController(), GetCarrier(), GetInstigator());
    ApplyHit(damage, 0.0f, 2, hit->object, hit->element, hit->position, to - from, hit->normal, hit->hitType,
             static_cast<int>(hit->surfaceFlags), nullptr, applyDamage, !noEffects);
  }
  float damage = 40.0f;
  int segments = 0;
  std::vector<std::string> hits;
  std::vector<int> responses;
};
CRTTIGameScript<ShotYardGun> ShotYardGun::s_RTTI("ShotYardGun", 0x2F3C1, &NoRTTIFields, &Weapon::s_RTTI);

// A club with a body of its own (so it can take damage), and a swing whose
// lines the test lays.
class ShotYardClub : public WeaponMelee {
 public:
  static CRTTIGameScript<ShotYardClub> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnTakeDamage(float amount, int, IGSObject*, const vec3&, const vec3&, int) override { taken += amount; }
  float taken = 0.0f;
};
CRTTIGameScript<ShotYardClub> ShotYardClub::s_RTTI("ShotYardClub", 0x2F3C2, &NoRTTIFields, &WeaponMelee::s_RTTI);

class ShotYardSwing : public WpnAttackMelee {
 public:
  static CRTTIGameScript<ShotYardSwing> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  const std::vector<TraceLine>& GetTraces() const override { return lines; }
  std::vector<TraceLine> lines;
};
CRTTIGameScript<ShotYardSwing> ShotYardSwing::s_RTTI("ShotYardSwing", 0x2F3C3, &NoRTTIFields,
                                                     &WpnAttackMelee::s_RTTI);

namespace {

class WeaponShotTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/shot_yard.lvl"));
    ASSERT_NE(module, nullptr);
    gun = dynamic_cast<ShotYardGun*>(module->CreateObject(&ShotYardGun::s_RTTI, true, "YardGun"));
    shooter = dynamic_cast<ModelObject*>(module->CreateObject(&ModelObject::s_RTTI, true, "YardShooter"));
    attack = dynamic_cast<WpnAttackFire*>(module->CreateObject(&WpnAttackRifleFire::s_RTTI, true, "YardRifle"));
    ASSERT_TRUE(gun && shooter && attack);
    gun->SetWorldPosition(vec3(0, 100, -50));
    attack->m_MissileBehavScr = ZX_TEST_DATA_DIR "/scripts/shot_behaviour.scr";
    attack->LoadMissileBehaviour();
    ASSERT_EQ(Weapon::GetMaterialResponse(11, attack), kShotPenetrate);
  }
  void TearDown() override {
    GetCurrentAttackInfo().Clear();
    if (module) engine::UnloadLevel(module);
    module = nullptr;
    SaveTest::TearDown();
  }
  template <typename T>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  bool Shoot(const vec3& from, const vec3& to) {
    gun->hits.clear(), gun->responses.clear(), gun->segments = 0;
    return TraceShot(from, to, shooter, nullptr, gun, attack, nullptr, true, true, false);
  }

  Level* module = nullptr;
  ShotYardGun* gun = nullptr;
  ModelObject* shooter = nullptr;
  WpnAttackFire* attack = nullptr;
};

TEST_F(WeaponShotTest, ShotsOfTheYardHitWhatTheirLanesHold) {
  struct Case {
    const char* what;
    vec3 from, to;
    bool stopped;
    std::vector<std::string> hits;
    float crateHealth;
  };
  // The rifle's speed halves per unit of wood and dies at 1/16: a bullet
  // bores 4 units at most, the board (1.5) is passed and the crate (80) is not.
  const std::vector<Case> cases = {
      {"board then crate", vec3(0, 100, 0), vec3(400, 100, 0), true, {"Plank", "Crate"}, 460.0f},
      {"crate from behind, board never reached", vec3(400, 100, 0), vec3(0, 100, 0), true, {"Crate"}, 420.0f},
      {"steel sends it back into the open", vec3(0, 100, 300), vec3(400, 100, 300), false, {"Steel"}, 420.0f},
      {"an empty lane", vec3(0, 100, 1500), vec3(400, 100, 1500), false, {}, 420.0f},
      {"a shot from a point to itself", vec3(0, 100, 0), vec3(0, 100, 0), false, {}, 420.0f},
  };
  auto* crate = Find<ActorSinglePhysics>("Crate");
  ASSERT_NE(crate, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Shoot(c.from, c.to), c.stopped);
    EXPECT_EQ(gun->hits, c.hits);
    EXPECT_FLOAT_EQ(crate->fHealth, c.crateHealth);
  }
  // The point shot traced nothing at all.
  EXPECT_EQ(gun->segments, 0);
}

TEST_F(WeaponShotTest, TwoFacingSlabsDoNotBounceAShotForEver) {
  // Stone keeps all the speed: only the bound on segments ends the shot.
  EXPECT_FALSE(Shoot(vec3(150, 100, 900), vec3(1.0e6f, 100, 900)));
  EXPECT_EQ(gun->segments, kShotMaxSegments);
  ASSERT_GE(gun->hits.size(), 2u);
  EXPECT_EQ(gun->hits[0], "SlabEast");
  EXPECT_EQ(gun->hits[1], "SlabWest");
}

TEST_F(WeaponShotTest, TheExitOfNestedBodiesIsTheOuterOnesFarSide) {
  vec3 point, normal;
  // The post (390..410) holds its core (395..405): in, in, out, out.
  ASSERT_TRUE(FindShotExit(module, vec3(430, 100, 600), vec3(390, 100, 600), point, normal));
  EXPECT_NEAR(point.x, 410.0f, 0.01f);
  // A far point inside the post: the way out is not reached.
  EXPECT_FALSE(FindShotExit(module, vec3(402, 100, 600), vec3(390, 100, 600), point, normal));
}

TEST(WeaponShotExitTest, TheWalkPicksTheFirstRecordThatLeavesTheOutermostBody) {
  auto rec = [](float key, bool entering) { return SShotExitRecord{key, entering, vec3(key, 0, 0), vec3()}; };
  vec3 point, normal;
  // Collected out of order: the sort puts entry, entry, exit, exit.
  ASSERT_TRUE(PickShotExit({rec(0, true), rec(16, false), rec(1, true), rec(9, false)}, point, normal));
  EXPECT_FLOAT_EQ(point.x, 16.0f);
  ASSERT_TRUE(PickShotExit({rec(0, true), rec(4, false)}, point, normal));
  EXPECT_FLOAT_EQ(point.x, 4.0f);
  EXPECT_FALSE(PickShotExit({rec(0, true)}, point, normal));
  EXPECT_FALSE(PickShotExit({rec(0, true), rec(1, true), rec(2, false)}, point, normal));
  std::vector<SShotExitRecord> many;
  for (int i = 0; i <= kShotMaxExitRecords; ++i) many.push_back(rec(static_cast<float>(i), i == 0));
  EXPECT_FALSE(PickShotExit(many, point, normal));
}

// ---- the shot's continuation ----

SShotState StateAlongX(float speed, float velocity, float remaining) {
  SShotState state;
  state.start = vec3();
  state.direction = vec3(1, 0, 0);
  state.velocity = vec3(velocity, 0, 0);
  state.second = vec3(velocity, 0, 0);
  state.speed = speed;
  state.remaining = remaining;
  state.end = vec3(remaining, 0, 0);
  return state;
}

TEST(WeaponShotContinueTest, PenetrationBoresAsFarAsTheSpeedCarries) {
  // factor 0.5, ratio 1, |v| = 4 m s: the shot can bore t = 2.
  SShotState state = StateAlongX(10.0f, 40.0f, 100.0f);
  float asked = 0.0f;
  const ShotExitSearch wall = [&asked](const vec3& farPoint, const vec3& entry, vec3& point, vec3& normal) {
    asked = farPoint.x - entry.x;
    point = entry + vec3(1.5f, 0, 0);
    normal = vec3(1, 0, 0);
    return true;
  };
  SShotExit exit;
  EXPECT_FALSE(ContinueShot(state, vec3(10, 0, 0), vec3(-1, 0, 0), kShotPenetrate, 0.5f, 1.0f, 0, wall, &exit));
  EXPECT_FLOAT_EQ(asked, 2.0f);
  ASSERT_TRUE(exit.found);
  const float scale = std::pow(0.5f, 1.5f);
  EXPECT_NEAR(state.velocity.x, 40.0f * scale, 1e-4f);
  EXPECT_NEAR(state.second.x, 40.0f * scale, 1e-4f);
  // 90 left at the board, 90 x 0.5^1.5 - 1.5 past it, a step further on.
  EXPECT_NEAR(state.remaining, 90.0f * scale - 1.5f - 0.1f, 1e-3f);
  EXPECT_NEAR(state.start.x, 11.6f, 1e-4f);

  // A wall thicker than the bore: no exit within reach stops the shot.
  SShotState thick = StateAlongX(10.0f, 40.0f, 100.0f);
  const ShotExitSearch none = [](const vec3&, const vec3&, vec3&, vec3&) { return false; };
  EXPECT_TRUE(ContinueShot(thick, vec3(10, 0, 0), vec3(-1, 0, 0), kShotPenetrate, 0.5f, 1.0f, 0, none));
  EXPECT_FLOAT_EQ(thick.remaining, 0.0f);
  EXPECT_FLOAT_EQ(thick.end.x, 10.0f);
}

TEST(WeaponShotContinueTest, EachResponseMovesOrStopsTheShot) {
  const ShotExitSearch none = [](const vec3&, const vec3&, vec3&, vec3&) { return false; };
  struct Case {
    const char* what;
    int response;
    float factor;
    uint32_t flags;
    float velocity;
    bool stops;
    float velocityAfter;
  };
  const std::vector<Case> cases = {
      {"ricochet keeping enough speed bounces", kShotRicochet, 0.5f, 0, 40.0f, false, -20.0f},
      {"ricochet slowed below m s stops", kShotRicochet, 0.5f, 0, 15.0f, true, 7.5f},
      {"slow down above m s flies on", kShotSlowDown, 0.5f, 0, 40.0f, false, 20.0f},
      {"slow down below m s stops", kShotSlowDown, 0.5f, 0, 15.0f, true, 7.5f},
      {"stop", kShotStop, 0.5f, 0, 40.0f, true, 40.0f},
      {"a surface that stops everything", kShotPenetrate, 0.5f, kShotSurfaceStops, 40.0f, true, 40.0f},
      {"a thin surface is passed", kShotPenetrate, 0.5f, kShotSurfaceThin, 40.0f, false, 40.0f},
      {"a pass-through surface ignores the response", kShotStop, 0.5f, 0x08, 40.0f, false, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SShotState state = StateAlongX(10.0f, c.velocity, 100.0f);
    EXPECT_EQ(ContinueShot(state, vec3(10, 0, 0), vec3(-1, 0, 0), c.response, c.factor, 1.0f, c.flags, none), c.stops);
    EXPECT_FLOAT_EQ(state.velocity.x, c.velocityAfter);
  }
  // The bounce turns the direction round with the velocity.
  SShotState bounced = StateAlongX(10.0f, 40.0f, 100.0f);
  ContinueShot(bounced, vec3(10, 0, 0), vec3(-1, 0, 0), kShotRicochet, 0.5f, 1.0f, 0, none);
  EXPECT_FLOAT_EQ(bounced.direction.x, -1.0f);
  EXPECT_NEAR(bounced.remaining, 90.0f * 0.5f - 0.1f, 1e-4f);
}

TEST(WeaponShotContinueTest, ARemainderOfATenthEndsTheTrace) {
  const ShotExitSearch none = [](const vec3&, const vec3&, vec3&, vec3&) { return false; };
  // A hit at the segment's start with 0.1 left: nothing to step on into.
  SShotState state = StateAlongX(10.0f, 40.0f, 0.1f);
  EXPECT_FALSE(ContinueShot(state, vec3(0, 0, 0), vec3(-1, 0, 0), 7, 1.0f, 1.0f, 0, none));
  EXPECT_FLOAT_EQ(state.remaining, -1.0f);
}

// ---- the hit context ----

TEST_F(WeaponShotTest, AHitPutsTheOuterContextBackEvenWhenItsTargetDies) {
  auto* crate = Find<ActorSinglePhysics>("Crate");
  ASSERT_NE(crate, nullptr);
  SWeaponHitContext& current = GetCurrentAttackInfo();
  current.Set(kWeaponHitThrown, nullptr, nullptr, nullptr, nullptr, shooter);
  gun->damage = 10000.0f;
  EXPECT_TRUE(Shoot(vec3(400, 100, 0), vec3(0, 100, 0)));
  EXPECT_TRUE(crate->IsDead());
  EXPECT_EQ(current.kind, kWeaponHitThrown);
  EXPECT_EQ(current.owner, shooter);
  EXPECT_FALSE(current.killed);
}

TEST_F(WeaponShotTest, ABlastInsideAnotherHitRestoresTheOuterContextAfterEachTarget) {
  auto* damager = dynamic_cast<ExplosionDamagerWeapon*>(
      module->CreateObject(&ExplosionDamagerWeapon::s_RTTI, true, "YardBlast"));
  ASSERT_NE(damager, nullptr);
  SWeaponHitContext blast;
  blast.Set(kWeaponHitExplosion, attack, gun, nullptr, nullptr, gun);
  SWeaponHitContext& current = GetCurrentAttackInfo();
  current.Set(kWeaponHitMelee, nullptr, nullptr, nullptr, nullptr, shooter);
  damager->ExplodeFromWeapon(blast, 100.0f, 500.0f, 1.0f, 0.0f, vec3(200, 100, 0), 25.0f, 45.0f, 3);
  auto* crate = Find<ActorSinglePhysics>("Crate");
  for (int target = 0; target < 2; ++target) {
    damager->BeginTargetDamage();
    EXPECT_EQ(current.kind, kWeaponHitExplosion);
    EXPECT_EQ(current.weapon, gun);
    damager->DamageTarget(30.0f, vec3(1, 0, 0), vec3(), crate, 0.0f, vec3(200, 100, 0));
    damager->EndTargetDamage();
    EXPECT_EQ(current.kind, kWeaponHitMelee);
    EXPECT_EQ(current.owner, shooter);
  }
  EXPECT_FLOAT_EQ(crate->fHealth, 440.0f);
  EXPECT_EQ(damager->GetTargetsDamaged(), 2);
  std::string line;
  damager->DescribeState(line);
  EXPECT_EQ(line, "blast r=500.0 targets=2 weapon=YardGun");
  // Without an outer hit the blast leaves none behind.
  current.Clear();
  damager->BeginTargetDamage();
  damager->EndTargetDamage();
  EXPECT_FALSE(current.IsActive());
}

// ---- melee ----

TEST_F(WeaponShotTest, TwoLinesOfOneSwingOnTheCrateDamageItOnceAndTheClubTakesItsShare) {
  auto* club = dynamic_cast<ShotYardClub*>(module->CreateObject(&ShotYardClub::s_RTTI, true, "YardClub"));
  auto* swing = dynamic_cast<ShotYardSwing*>(module->CreateObject(&ShotYardSwing::s_RTTI, true, "YardSwing"));
  auto* crate = Find<ActorSinglePhysics>("Crate");
  ASSERT_TRUE(club && swing && crate);
  club->SetWorldPosition(vec3(0, 100, -200));
  // Two lines 30 ahead of the origin, 5 apart: both meet the crate's face.
  swing->lines = {TraceLine{vec3(0, 0, 0), vec3(0, 0, 30)}, TraceLine{vec3(0, 5, 0), vec3(0, 5, 30)}};
  swing->m_fDamage = 100.0f;
  swing->m_fSelfDamageCoeff = 0.1f;
  SWeaponHitContext& current = GetCurrentAttackInfo();
  current.Set(kWeaponHitThrown, nullptr, nullptr, nullptr, nullptr, shooter);
  club->TraceAttack(swing, vec3(150, 100, 0), vec3(1, 0, 0), false);
  EXPECT_FLOAT_EQ(crate->fHealth, 400.0f);
  // The first record's share comes back on the club: 0.1 of its damage.
  EXPECT_FLOAT_EQ(club->taken, 10.0f);
  // The swing's hit ran under a melee context and put the outer one back.
  EXPECT_EQ(current.kind, kWeaponHitThrown);
  std::string line;
  club->DescribeState(line);
  EXPECT_NE(line.find(" swing idx=0 hits=1"), std::string::npos) << line;

  // A swing that reaches nothing hits nothing; a swing without lines neither.
  club->TraceAttack(swing, vec3(150, 100, 1500), vec3(1, 0, 0), false);
  swing->lines.clear();
  club->TraceAttack(swing, vec3(150, 100, 0), vec3(1, 0, 0), false);
  EXPECT_FLOAT_EQ(crate->fHealth, 400.0f);
  line.clear();
  club->DescribeState(line);
  EXPECT_NE(line.find(" swing idx=2 hits=0"), std::string::npos) << line;
}

// ---- telemetry ----

class ShotRecordingStream : public VardexSpy::IStreamWriter, public VardexSpy::IStreamReader {
 public:
  void WriteInt(int32_t v) override { ints.push_back(v); }
  void WriteFloat(float v) override { floats.push_back(v); }
  void WriteVec3(float x, float y, float z) override { floats.insert(floats.end(), {x, y, z}); }
  void WriteText(const char* t) override { texts.emplace_back(t ? t : ""); }
  bool ReadInt(int32_t& v) override { return Take(ints, ni, v); }
  bool ReadFloat(float& v) override { return Take(floats, nf, v); }
  bool ReadVec3(float& x, float& y, float& z) override { return ReadFloat(x) && ReadFloat(y) && ReadFloat(z); }
  bool ReadText(std::string& t) override { return Take(texts, nt, t); }
  std::vector<int32_t> ints;
  std::vector<float> floats;
  std::vector<std::string> texts;

 private:
  template <class T>
  static bool Take(const std::vector<T>& from, size_t& at, T& out) {
    if (at >= from.size()) return false;
    out = from[at++];
    return true;
  }
  size_t ni = 0, nf = 0, nt = 0;
};

TEST(ShotTelemetryTest, EventsWriteTheirFieldsInOrderAndReadTheirNameFromTheType) {
  VardexSpy::SEventHit hit;
  hit.shooterName = "Gunman";
  hit.shooterPosition = vec3(1, 2, 3);
  hit.targetName = "Sheriff";
  hit.damage = 12.5f;
  hit.targetHealth = 80.0f;
  ShotRecordingStream stream;
  hit.Write(stream);
  EXPECT_EQ(stream.ints, (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(stream.texts, (std::vector<std::string>{"Gunman", "Sheriff"}));
  // Two stamps, two positions, damage and health; the name is never written.
  ASSERT_EQ(stream.floats.size(), 10u);
  EXPECT_FLOAT_EQ(stream.floats[8], 12.5f);
  VardexSpy::SEventShot read;
  EXPECT_EQ(read.name, "SEventShot");
  VardexSpy::SEventHit back;
  back.type = 0;
  back.name.clear();
  ASSERT_TRUE(back.Read(stream));
  EXPECT_EQ(back.name, "SEventHit");
  EXPECT_EQ(back.targetName, "Sheriff");
  EXPECT_FLOAT_EQ(back.targetHealth, 80.0f);
  // A shot event with every field filled reads back whole.
  VardexSpy::SEventShot shot;
  shot.weaponName = "Rifle";
  shot.ammoBefore = 7;
  shot.perShot = 1;
  ShotRecordingStream shotStream;
  shot.Write(shotStream);
  VardexSpy::SEventShot shotBack;
  ASSERT_TRUE(shotBack.Read(shotStream));
  EXPECT_EQ(shotBack.weaponName, "Rifle");
  EXPECT_EQ(shotBack.ammoBefore, 7);
}

TEST(ShotTelemetryTest, NoCollectorBuildsNoEvent) {
  VardexSpy::SetDataCollector(nullptr);
  VardexSpy::GetShotEvent().shooterName = "untouched";
  EXPECT_FALSE(VardexSpy::ReportShot(nullptr, nullptr, nullptr, false, 0));
  EXPECT_FALSE(VardexSpy::ReportHit(nullptr, nullptr, 5.0f, 10.0f));
  EXPECT_EQ(VardexSpy::GetShotEvent().shooterName, "untouched");
}

// ---- a swing's window ----

TEST(WeaponMeleeWindowTest, ARecordBeyondTheWindowEndsTheSwingsHits) {
  auto rec = [](float lowest, float highest) {
    WeaponMelee::SMeleeHit hit;
    hit.lowest = lowest, hit.highest = highest;
    return hit;
  };
  // Sorted by lowest: 0.2..0.3 opens the window at 0.33; 0.3..0.5 widens it
  // to 0.55; 0.6 lies beyond, and so does 0.56 after it.
  std::vector<WeaponMelee::SMeleeHit> records = {rec(0.6f, 0.6f), rec(0.3f, 0.5f), rec(0.2f, 0.3f), rec(0.56f, 0.9f)};
  const std::vector<WeaponMelee::SMeleeHit*> taken = WeaponMelee::TakeWithinWindow(records);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_FLOAT_EQ(taken[0]->lowest, 0.2f);
  EXPECT_FLOAT_EQ(taken[1]->lowest, 0.3f);
  std::vector<WeaponMelee::SMeleeHit> none;
  EXPECT_TRUE(WeaponMelee::TakeWithinWindow(none).empty());
}

}  // namespace
}  // namespace rorirur_test
