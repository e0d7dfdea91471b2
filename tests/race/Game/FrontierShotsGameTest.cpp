// Main Street's shooting yard in the booted Frontier: a rifle's shot from the
// town's gun place passes the plank wall and stops in the near crate, and a
// blast the rifle makes between the crates hurts both through the rifle's
// own hit, as the world dump prints it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/ExplosionDamagerWeapon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

// The town's rifle as the firearms will fire it: each segment's hit is
// damaged through the weapon's hit.
class FrontierYardRifle : public Weapon {
 public:
  static CRTTIGameScript<FrontierYardRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                     bool applyDamage, bool noEffects) override {
    (void)response;
    if (!hit) return;
    auto* named = dynamic_cast<IGSObject*>(hit->object);
    hits.push_back(named ? named->GetName() : "-");
    WeaponHitScope scope(kWeaponHitProjectile, attack, this, GetController(), GetCarrier(), GetInstigator());
    ApplyHit(25.0f, 0.0f, 2, hit->object, hit->element, hit->position, to - from, hit->normal, hit->hitType,
             static_cast<int>(hit->surfaceFlags), nullptr, applyDamage, !noEffects);
  }
  std::vector<std::string> hits;
};
CRTTIGameScript<FrontierYardRifle> FrontierYardRifle::s_RTTI("FrontierYardRifle", 0x2F3C5, &NoRTTIFields,
                                                             &Weapon::s_RTTI);

namespace frontier_test {
namespace {

class FrontierShotsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  static IGSObject* Named(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    return level ? level->GetObjectByName(name) : nullptr;
  }
  // The dump's lines of the yard's crates, the rifle and its blast, by name.
  static std::map<std::string, std::string> YardLines() {
    const ILevel* level = engine::world::RunningLevel();
    std::map<std::string, std::string> lines;
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(
        *level, {engine::rtti::FindClassByName("ActorSinglePhysics"), &FrontierYardRifle::s_RTTI,
                 &ExplosionDamagerWeapon::s_RTTI}));
    for (std::string line; std::getline(in, line);) {
      const size_t open = line.find('"');
      if (open == std::string::npos) continue;
      const std::string name = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      if (name.rfind("PropsCrate", 0) == 0 || name == "YardRifle" || name.rfind("YardBlast", 0) == 0 ||
          line.find("blast r=") != std::string::npos) {
        // The frame stamp and the object's number differ between boots.
        lines[name] = line.substr(open);
      }
    }
    return lines;
  }
  struct YardRun {
    bool stopped = false;
    std::vector<std::string> hits;
    float nearAfterShot = 0.0f;
    float farAfterShot = 0.0f;
    std::map<std::string, std::string> duringBlast;
    std::map<std::string, std::string> afterBlast;
  };
  // Boots the Frontier once per test: the game's script library starts once.
  YardRun RunYard() {
    YardRun run;
    CopyBundledData();
    BootWithLevel("Frontier");
    // Past the intro and the countdown: the level's clock runs.
    Frames(540);
    ILevel* level = engine::world::RunningLevel();
    auto* place = dynamic_cast<IControlObject*>(Named("PropsGunPlace"));
    auto* nearCrate = dynamic_cast<ActorSinglePhysics*>(Named("PropsCrateNear"));
    auto* farCrate = dynamic_cast<ActorSinglePhysics*>(Named("PropsCrateFar"));
    EXPECT_TRUE(level && place && nearCrate && farCrate && Named("PropsPlankWall"));
    if (!level || !place || !nearCrate || !farCrate) return run;
    auto* rifle = dynamic_cast<FrontierYardRifle*>(level->CreateObject(&FrontierYardRifle::s_RTTI, true, "YardRifle"));
    auto* attack = dynamic_cast<WpnAttackFire*>(level->CreateObject(&WpnAttackRifleFire::s_RTTI, true, "YardShot"));
    EXPECT_TRUE(rifle && attack);
    if (!rifle || !attack) return run;
    rifle->SetWorldPosition(place->GetWorldPosition() + vec3(0.0f, 0.0f, -300.0f));
    // The game's own bullets: boards let them through, a crate stops them.
    attack->m_MissileBehavScr = "BulletBehaviour.scr";
    attack->LoadMissileBehaviour();
    const vec3 from = place->GetWorldPosition();
    run.stopped = TraceShot(from, from + vec3(5000.0f, 0.0f, 0.0f), Named("PropsGunPlace"), nullptr, rifle, attack, nullptr, true,
                            false, false);
    run.hits = rifle->hits;
    run.nearAfterShot = nearCrate->fHealth;
    run.farAfterShot = farCrate->fHealth;
    // The blast between the crates, handed out over the next frames.
    rifle->CreateExplosion(300.0f, 100.0f, 1.0f, 0.0f, rifle, vec3(37100.0f, 40.0f, 30100.0f), nullptr, true, true, 0);
    run.duringBlast = YardLines();
    Frames(60);
    run.afterBlast = YardLines();
    return run;
  }
};

TEST_F(FrontierShotsGameTest, ARifleShotPassesThePlankWallIntoACrateAndItsBlastHurtsBothCrates) {
  const YardRun run = RunYard();
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.hits, (std::vector<std::string>{"PropsPlankWall", "PropsCrateNear"}));
  // The shot's 25 reached the near crate only.
  EXPECT_FLOAT_EQ(run.nearAfterShot, 475.0f);
  EXPECT_FLOAT_EQ(run.farAfterShot, 500.0f);
  ASSERT_EQ(run.duringBlast.count("YardRifle"), 1u);
  // The rifle's line: the way into the board, out of it and into the crate,
  // the last on wood (11), at the crate's face; one blast.
  const std::string& rifle = run.duringBlast.at("YardRifle");
  EXPECT_NE(rifle.find(" hits=3 last=11 at=(37060,40,30000) sounds=0 fx=0 blasts=1"), std::string::npos) << rifle;
  bool blastShown = false;
  for (const auto& [name, line] : run.duringBlast) {
    blastShown |= line.find("blast r=300.0 targets=0 weapon=YardRifle") != std::string::npos;
  }
  EXPECT_TRUE(blastShown);
  // A second on, both crates took the blast through the rifle (equally far
  // from its centre, equally hurt) and woke; its damager is gone. The lines
  // are the same in every run.
  ASSERT_EQ(run.afterBlast.count("PropsCrateNear"), 1u);
  ASSERT_EQ(run.afterBlast.count("PropsCrateFar"), 1u);
  EXPECT_NE(run.afterBlast.at("PropsCrateNear").find("awake=yes mass=20.0 health=395.0"), std::string::npos)
      << run.afterBlast.at("PropsCrateNear");
  EXPECT_NE(run.afterBlast.at("PropsCrateFar").find("awake=yes mass=20.0 health=420.0"), std::string::npos)
      << run.afterBlast.at("PropsCrateFar");
  for (const auto& [name, line] : run.afterBlast) EXPECT_EQ(line.find("blast r="), std::string::npos) << line;
}

TEST_F(FrontierShotsGameTest, ThePlayersOwnBlastSparesHisSideAndHurtsOthers) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  ILevel* level = engine::world::RunningLevel();
  auto* module = dynamic_cast<BrimelModule*>(level);
  auto* player = module ? dynamic_cast<GameObject*>(module->GetPlayer()) : nullptr;
  auto* sheriff = dynamic_cast<BrimelActor*>(Named("Sheriff"));
  ASSERT_TRUE(level && player && sheriff);
  auto* rifle = dynamic_cast<FrontierYardRifle*>(level->CreateObject(&FrontierYardRifle::s_RTTI, true, "YardRifle"));
  ASSERT_NE(rifle, nullptr);
  // The sheriff takes the player's hits (a level script's choice), and
  // fights on the player's side.
  sheriff->m_ActiveTargetForPlayer = 1;
  sheriff->SetConflictSide(static_cast<int>(EConflictSide::_PRO_PLAYER));
  const float before = sheriff->fHealth;
  const auto blastAtSheriff = [&](GameObject* owner) {
    const vec3 at = dynamic_cast<IControlObject*>(sheriff)->GetWorldPosition() + vec3(50.0f, 60.0f, 0.0f);
    rifle->CreateExplosion(150.0f, 40.0f, 0.0f, 0.0f, owner, at, nullptr, true, false, 0);
    Frames(60);
  };
  // The player's own blast spares his side; once the sheriff turns against
  // him, the same blast hurts.
  blastAtSheriff(player);
  EXPECT_FLOAT_EQ(sheriff->fHealth, before);
  sheriff->SetConflictSide(static_cast<int>(EConflictSide::_COUNTER_PLAYER));
  blastAtSheriff(player);
  EXPECT_LT(sheriff->fHealth, before);
}

}  // namespace
}  // namespace frontier_test
