// The townspeople's hats in the booted Frontier: each body whose skin the
// hats script lists wears one of its hats on its crown, tinted like its
// clothes; a rifle's shot knocks a hat off and it falls to the ground, the
// dump telling whose it was; a quick save brings the worn and the fallen
// hat back where they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Props/Physics/Hat.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "foundation/Random.h"
#include "scripting/LevelScript/Control/DamageActions.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/collision_world.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_hats_test {
namespace {

// A start of a body's own stream whose next `count` draws of a hundred pass
// `want`(index, draw); 0 when none of the first seeds gives one.
template <class Want>
uint64_t StateWhoseDraws(int count, Want want) {
  for (int64_t seed = 1; seed < 50000000; ++seed) {
    RandomStream probe(rnd::SeedState(seed));
    const uint64_t start = probe.GetState();
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) ok = want(i, probe.Int(100));
    if (ok) return start;
  }
  return 0;
}

// How many steps took a stream from `from` to `to`; -1 beyond `most`.
int StepsBetween(uint64_t from, uint64_t to, int most) {
  RandomStream walk(from);
  for (int steps = 0; steps <= most; ++steps) {
    if (walk.GetState() == to) return steps;
    walk.Step();
  }
  return -1;
}

// The sheriff's skin written in capitals, the dusters' listed twice.
constexpr const char* kHatsScript =
    "!Skin(s)\n!Hat(s)\n!Other(s)\n!Note(s)\n"
    "Skin(\"SHERIFF\") {\n  Hat(\"frontier_hat_stetson.msh\")\n}\n"
    "Skin(\"duster\") {\n  Hat(\"frontier_hat_bowler.msh\")\n}\n"
    "Other(\"duster\") {\n  Hat(\"frontier_hat_stetson.msh\")\n}\n"
    "skin(\"Duster\") {\n  Hat(\"frontier_hat_stetson.msh\")\n  Note(\"x\")\n}\n"
    "Skin(\"waistcoat\") {\n}\n"
    "Skin(\"store\") {\n  Hat(\"frontier_hat_bowler.msh\")\n}\n"
    "Skin(\"apron\") {\n  Hat(\"frontier_hat_bowler.msh\")\n}\n";

class FrontierHatsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void TearDown() override {
    NewAIHuman::ClearHatTable();
    FrontierGameFixture::TearDown();
  }
  // The level's own data with this table of hats.
  bool BootWithHats(int settleFrames) {
    NewAIHuman::ClearHatTable();
    WriteDataFile("AiHats.scr", kHatsScript);
    BootFrontier(settleFrames);
    return engine::world::RunningLevel() != nullptr;
  }
  static std::vector<Hat*> HatsOf(const NewAIHuman* wearer) {
    std::vector<Hat*> hats;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return hats;
    for (IGSObject* object : level->GetObjects()) {
      auto* hat = dynamic_cast<Hat*>(object);
      if (hat && hat->GetWearer() == static_cast<const IModelObject*>(wearer)) hats.push_back(hat);
    }
    return hats;
  }
  // The rifle on the sheriff's desk fired from `from` at `at`, as its holder fires a shot.
  static void Shoot(const vec3& from, const vec3& at) {
    auto* rifle = Find<WeaponBullet>("OfficeRifle");
    ASSERT_NE(rifle, nullptr);
    vec3 direction = at - from;
    direction.Normalize();
    rifle->FireShot(from, direction);
  }
};

TEST_F(FrontierHatsGameTest, EachListedSkinWearsItsHatOnItsCrownTintedLikeItsClothes) {
  ASSERT_TRUE(BootWithHats(600));
  // Names match in any case; a skin named twice has both blocks' hats in
  // order; other keywords are passed over; a skin without hats has none.
  const qrv::vector<qrv::string>* dusters = NewAIHuman::FindHatsForSkin("DUSTER");
  ASSERT_NE(dusters, nullptr);
  ASSERT_EQ(dusters->size(), 2u);
  EXPECT_STREQ((*dusters)[0].c_str(), "frontier_hat_bowler.msh");
  EXPECT_STREQ((*dusters)[1].c_str(), "frontier_hat_stetson.msh");
  EXPECT_EQ(NewAIHuman::FindHatsForSkin("waistcoat"), nullptr);
  EXPECT_EQ(NewAIHuman::FindHatsForSkin("courier"), nullptr);

  NewAIHuman* sheriff = Find<NewAIHuman>("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  Hat* hat = sheriff->GetWornHat();
  ASSERT_NE(hat, nullptr) << "the sheriff's one hat is always his";
  EXPECT_STREQ(hat->GetMeshName(), "frontier_hat_stetson.msh");
  EXPECT_EQ(sheriff->GetHat(), static_cast<IModelObject*>(hat));
  EXPECT_EQ(hat->GetParent(), static_cast<IControlObject*>(sheriff));
  EXPECT_STREQ(hat->GetParentMeshElementName(), Hat::kHolderElement);
  const vec3 crown = sheriff->GetElementWorldPos(sheriff->GetElementID(Hat::kHolderElement));
  EXPECT_LT((hat->GetWorldPosition() - crown).Length(), 1.0f);
  EXPECT_FALSE(hat->OdePhysicsBind()->HasBody(0)) << "worn, it has no body of its own";
  for (int i = 0; i < sheriff->GetMeshAttributeMaxNum(); ++i) {
    const vec4 a = sheriff->GetMeshAttribute(i), b = hat->GetMeshAttribute(i);
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "attribute " << i;
  }
  EXPECT_FALSE(hat->CanBeCarriedBy(Find<IGSObject>("Bartender")));

  // The hat rides on his head as he walks his round.
  const vec3 start = sheriff->GetWorldPosition();
  Frames(120);
  ASSERT_GT((sheriff->GetWorldPosition() - start).Length(), 100.0f) << "he walks";
  EXPECT_LT((hat->GetWorldPosition() - sheriff->GetElementWorldPos(sheriff->GetElementID(Hat::kHolderElement)))
                .Length(),
            1.0f);
  const auto lines = Lines({"NewAIHuman", "Hat"});
  EXPECT_TRUE(Has(lines.at("Sheriff"), " hat=frontier_hat_stetson.msh")) << lines.at("Sheriff");
  EXPECT_TRUE(Has(lines.at("SheriffHat"), " worn-by=Sheriff")) << lines.at("SheriffHat");
  EXPECT_EQ(Find<NewAIHuman>("Courier")->GetWornHat(), nullptr) << "no hats for her skin";
  EXPECT_EQ(Find<NewAIHuman>("Banker")->GetWornHat(), nullptr) << "a skin listed without hats";

  // A second hat replaces the first.
  sheriff->PutOnHat();
  EXPECT_EQ(HatsOf(sheriff).size(), 1u);
  EXPECT_EQ(HatsOf(sheriff).front(), sheriff->GetWornHat());
}

TEST_F(FrontierHatsGameTest, AShotKnocksTheHatOffItFallsToTheGroundAndGoesWithItsWearer) {
  ASSERT_TRUE(BootWithHats(60));
  NewAIHuman* sheriff = Find<NewAIHuman>("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  sheriff->Freeze();
  Hat* hat = sheriff->GetWornHat();
  ASSERT_NE(hat, nullptr);
  // Over his head through the crown: the shot misses him and the hat falls.
  const vec3 crown = hat->GetWorldPosition() + vec3(0.0f, 8.0f, 0.0f);
  SCollision met;
  vec3 end = crown + vec3(600.0f, 0.0f, 0.0f);
  ASSERT_TRUE(Module()->Raytrace(2, &met, crown + vec3(-600.0f, 0.0f, 0.0f), end,
                                 kTraceControlObjects | kTraceStatic, nullptr, 0, 0));
  ASSERT_EQ(met.object, static_cast<IControlObject*>(hat)) << "a line over his head meets the hat";
  const float health = sheriff->fHealth;
  Shoot(crown + vec3(-600.0f, 0.0f, 0.0f), crown);
  EXPECT_EQ(sheriff->GetWornHat(), nullptr);
  EXPECT_EQ(sheriff->GetDroppedHat(), hat);
  EXPECT_TRUE(hat->IsFree());
  EXPECT_EQ(hat->GetParent(), nullptr);
  EXPECT_FLOAT_EQ(sheriff->fHealth, health) << "the shot went over his head";
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Sheriff"), " hat dropped"));
  const float height = hat->GetWorldPosition().y - sheriff->GetWorldPosition().y;
  bool away = false, falling = false;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    away |= hat->GetWorldPosition().x > crown.x + 50.0f;
    if (i == 10) falling = Has(Lines("Hat").at("SheriffHat"), " awake=yes");
  }
  EXPECT_TRUE(falling) << "the dump shows it falling";
  EXPECT_TRUE(away) << "thrown the way the shot went";
  EXPECT_LT(hat->GetWorldPosition().y - sheriff->GetWorldPosition().y, height - 100.0f) << "it fell";
  EXPECT_TRUE(Has(Lines("Hat").at("SheriffHat"), " knocked-off")) << Lines("Hat").at("SheriffHat");
  // Lying free it takes a shot as any prop does: nobody's damage.
  hat->TakeDamage(5.0f, static_cast<int>(EDamageType::BULLET), nullptr, hat->GetWorldPosition(), vec3(1, 0, 0), -1);
  EXPECT_FLOAT_EQ(sheriff->fHealth, health);

  // The fallen hat goes with its wearer, once he leaves the level for good.
  const int id = hat->GetID();
  sheriff->bReusable = false;
  sheriff->Disappear(nullptr);
  Frames(2);
  EXPECT_EQ(sheriff->GetDroppedHat(), nullptr);
  EXPECT_EQ(Module()->GetObjectByID(id), nullptr);
}

TEST_F(FrontierHatsGameTest, AShotThroughTheHatGoesOnToTheHeadUnderIt) {
  ASSERT_TRUE(BootWithHats(60));
  struct Case {
    const char* name;
    int side;
    int type;
    float damage;
    bool hurt;
    bool falls;
  };
  // Through the brim into the head of a man against the player: a bullet
  // hurts him and the hat falls, an arrow hurts him and leaves it on, a shot
  // that does nothing leaves it on; a neutral man's head takes nothing of it.
  const int bullet = static_cast<int>(EDamageType::BULLET);
  const int against = static_cast<int>(EConflictSide::_COUNTER_PLAYER);
  for (const Case& c : {Case{"Storekeeper", against, bullet, 20.0f, true, true},
                        Case{"Bartender", against, static_cast<int>(EDamageType::ARROW), 20.0f, true, false},
                        Case{"CoachDriver", against, bullet, 0.0f, false, false},
                        Case{"StableHand", static_cast<int>(EConflictSide::_NEUTRAL), bullet, 20.0f, false, false}}) {
    NewAIHuman* man = Find<NewAIHuman>(c.name);
    ASSERT_NE(man, nullptr) << c.name;
    man->SetConflictSide(c.side);
    Hat* hat = man->GetWornHat();
    ASSERT_NE(hat, nullptr) << c.name;
    const float health = man->fHealth;
    const vec3 at = hat->GetWorldPosition() + vec3(-15.0f, 1.0f, 0.0f);
    hat->TakeDamage(c.damage, c.type, nullptr, at, vec3(1, -0.02f, 0), -1);
    EXPECT_EQ(man->fHealth < health, c.hurt) << c.name << " " << man->fHealth;
    EXPECT_EQ(man->GetWornHat() == nullptr, c.falls) << c.name;
    EXPECT_EQ(hat->IsFree(), c.falls) << c.name;
  }
}

TEST_F(FrontierHatsGameTest, AQuickSaveKeepsTheWornAndTheFallenHat) {
  ASSERT_TRUE(BootWithHats(60));
  NewAIHuman* sheriff = Find<NewAIHuman>("Sheriff");
  Hat* hat = sheriff ? sheriff->GetWornHat() : nullptr;
  ASSERT_NE(hat, nullptr);
  Find<NewAIHuman>("StableHand")->KnockOffHat();
  Frames(120);
  const std::string fallen = Lines("Hat").at("StableHandHat");
  const std::vector<uint8_t> bytes = SaveToBytes("hats");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("hats", bytes));
  Frames(1);
  sheriff = Find<NewAIHuman>("Sheriff");
  NewAIHuman* hand = Find<NewAIHuman>("StableHand");
  ASSERT_TRUE(sheriff && hand);
  ASSERT_NE(sheriff->GetWornHat(), nullptr);
  EXPECT_EQ(sheriff->GetWornHat(), Find<Hat>("SheriffHat"));
  EXPECT_EQ(sheriff->GetWornHat()->GetParent(), static_cast<IControlObject*>(sheriff));
  EXPECT_EQ(HatsOf(sheriff).size(), 1u) << "the fresh level's hat gave way to the saved one";
  EXPECT_EQ(hand->GetWornHat(), nullptr);
  ASSERT_NE(hand->GetDroppedHat(), nullptr);
  EXPECT_TRUE(hand->GetDroppedHat()->IsFree());
  float x0, y0, z0, x1, y1, z1;
  ASSERT_TRUE(frontier_test::ReadPos(fallen, x0, y0, z0));
  ASSERT_TRUE(frontier_test::ReadPos(Lines("Hat").at("StableHandHat"), x1, y1, z1));
  EXPECT_NEAR(x1, x0, 1.0f);
  EXPECT_NEAR(y1, y0, 1.0f);
  EXPECT_NEAR(z1, z0, 1.0f);
}

TEST_F(FrontierHatsGameTest, ABlowByTheHatThrowsItOffByTheWearersOwnChances) {
  ASSERT_TRUE(BootWithHats(240));
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  struct Case {
    const char* what;
    float below;  // how far under the hat the blow lands
    float damage;
    vec3 impulse;
    bool atOrigin;
    int first[2];   // the range the stream's next draw is made to fall in
    int second[2];  // and the one after it
    bool falls;
    int draws;  // how far the body's stream moves: the chance draws, then three for the unused direction
  };
  const vec3 push(1.0f, 0.0f, 0.5f);
  // Within about 22 units a first draw below 30 throws it, else a second
  // below 5; farther off there is only the second; at 100 units or more, on a
  // weak blow, without a push or a hit point nothing is drawn.
  for (const Case& c : {Case{"near, the first draw", 10.0f, 20.0f, push, false, {0, 30}, {5, 100}, true, 4},
                        Case{"near, the second draw", 10.0f, 20.0f, push, false, {30, 100}, {0, 5}, true, 5},
                        Case{"near, neither draw", 10.0f, 20.0f, push, false, {30, 100}, {5, 100}, false, 2},
                        Case{"farther, a draw a near blow would win", 60.0f, 20.0f, push, false, {5, 30}, {0, 5}, false, 1},
                        Case{"farther, the second draw", 60.0f, 20.0f, push, false, {0, 5}, {0, 100}, true, 4},
                        Case{"at the reach", 100.0f, 20.0f, push, false, {0, 5}, {0, 5}, false, 0},
                        Case{"too weak a blow", 10.0f, 9.9f, push, false, {0, 5}, {0, 5}, false, 0},
                        Case{"no push", 10.0f, 20.0f, vec3(), false, {0, 5}, {0, 5}, false, 0},
                        Case{"no hit point", 10.0f, 20.0f, push, true, {0, 5}, {0, 5}, false, 0}}) {
    SCOPED_TRACE(c.what);
    if (!bartender->GetWornHat()) bartender->PutOnHat();
    Hat* hat = bartender->GetWornHat();
    ASSERT_NE(hat, nullptr);
    const uint64_t start = StateWhoseDraws(2, [&c](int i, int draw) {
      const int* range = i == 0 ? c.first : c.second;
      return draw >= range[0] && draw < range[1];
    });
    ASSERT_NE(start, 0u);
    bartender->OwnRandom() = RandomStream(start);
    const vec3 at = c.atOrigin ? vec3() : hat->GetWorldPosition() - vec3(0.0f, c.below, 0.0f);
    bartender->KnockOffHatByHit(c.damage, 1.0f, at, c.impulse);
    EXPECT_EQ(bartender->GetWornHat() == nullptr, c.falls);
    EXPECT_EQ(StepsBetween(start, bartender->OwnRandom().GetState(), 8), c.draws);
    if (!c.falls) continue;
    EXPECT_EQ(bartender->GetDroppedHat(), hat);
    EXPECT_TRUE(hat->IsFree());
    // Thrown up a little, the way the blow went.
    Frames(2);
    vec3 thrown(1.0f, 0.1f, 0.5f);
    thrown.Normalize();
    vec3 velocity = hat->OdePhysicsBind()->GetBodyVelocity(0);
    const float speed = velocity.Length();
    ASSERT_GT(speed, 100.0f);
    velocity.Normalize();
    EXPECT_GT(Dot(velocity, thrown), 0.95f) << velocity.x << " " << velocity.y << " " << velocity.z;
  }
}

TEST_F(FrontierHatsGameTest, TheLevelsBlowKnocksTheBartendersHatToTheFloorOnlyWhenHisChancesSaySo) {
  ASSERT_TRUE(BootWithHats(240));  // past the level's own blow
  auto* blow = Find<act_Damage>("BartenderStruck");
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_TRUE(blow && bartender);
  Hat* hat = bartender->GetWornHat();
  ASSERT_NE(hat, nullptr);
  // The blow lands on the middle of his body, far under the hat: only the
  // one-in-twenty draw counts, whichever of his draws it is.
  bartender->fHealth = bartender->fMaxHealth;
  const uint64_t misses = StateWhoseDraws(6, [](int, int draw) { return draw >= 5; });
  const uint64_t hits = StateWhoseDraws(4, [](int, int draw) { return draw < 5; });
  ASSERT_TRUE(misses && hits);
  bartender->OwnRandom() = RandomStream(misses);
  blow->InvokeAction();
  EXPECT_EQ(bartender->GetWornHat(), hat);
  bartender->OwnRandom() = RandomStream(hits);
  blow->InvokeAction();
  ASSERT_EQ(bartender->GetWornHat(), nullptr);
  EXPECT_EQ(bartender->GetDroppedHat(), hat);
  const vec3 from = hat->GetWorldPosition();
  Frames(240);
  ASSERT_EQ(bartender->GetDroppedHat(), hat);
  const vec3 lying = hat->GetWorldPosition();
  EXPECT_GT(lying.x, from.x) << "thrown the way the blow went";
  // Knocked down off his head, and still in the street by the saloon.
  EXPECT_LT(lying.y, from.y);
  EXPECT_LT((lying - bartender->GetWorldPosition()).Length(), 2000.0f);
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Bartender"), " hat dropped"));
  EXPECT_TRUE(Has(Lines("Hat").at("BartenderHat"), " knocked-off"));
}

}  // namespace
}  // namespace frontier_hats_test
