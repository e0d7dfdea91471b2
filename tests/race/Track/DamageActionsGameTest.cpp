// Script damage on the bundled Oval: a trigger's action hits each listed
// actor once, at the middle of its mesh, with the level's direction and
// type; the lights switch reaches the module of the named player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "scripting/LevelScript/Control/DamageActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/OvalZoneFixture.h"

namespace track_test {
namespace {

// Records the hits the engine hands over.
class HitActor : public Actor {
 public:
  static CRTTIGameScript<HitActor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  struct Hit {
    float amount;
    int type;
    vec3 point, direction;
  };
  void OnTakeDamage(float amount, int type, IGSObject*, const vec3& point, const vec3& direction, int) override {
    hits.push_back({amount, type, point, direction});
  }
  std::vector<Hit> hits;
};
CRTTIGameScript<HitActor> HitActor::s_RTTI("HitActor", 0x2F9DA, &NoRTTIFields, &Actor::s_RTTI);

constexpr const char* kDamageScript = R"(
object("HitActor", "Post") {
  position([100, 0, 100])
}
object("HitActor", "Tree") {
  position([-400, 0, 900])
}
object("HitActor", "Rock") {
  position([2000, 50, -300])
}
object("act_Damage", "Burn") {
  ref("cTarget", "Post")
  ref("aTargets", "Tree")
  ref("aTargets", "")
  ref("aTargets", "Rock")
  float("fDamage", 50)
  enum("cDamageType", "EDamageType::FIRE")
  float("fDirX", 1)
}
object("PlayerBeingKelvo", "Rider")
object("act_UseLightsForPlayerVisibility", "Night") {
  ref("cPlayer", "Rider")
  bool("bUseLights", 1)
}
object("Trigger", "Strike") {
  ref("aActions", "Burn")
  ref("aActions", "Night")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class DamageActionsGameTest : public OvalZoneFixture {};

TEST_F(DamageActionsGameTest, EachTargetIsHitOnceAtItsMeshMiddle) {
  ASSERT_NE(BootOvalWith(kDamageScript), nullptr);
  std::vector<HitActor*> targets = {Named<HitActor>("Post"), Named<HitActor>("Tree"), Named<HitActor>("Rock")};
  std::vector<vec3> middles;
  for (HitActor* target : targets) {
    ASSERT_NE(target, nullptr);
    target->SetBoxExtents(vec3(-50, 0, -50), vec3(50, 200, 50));
    vec3 low, high;
    target->GetMeshExtentsInWorld(low, high);
    middles.push_back(vec3((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2));
  }
  ASSERT_FALSE(Single()->bUseLevelLightsForPlayerVisibility);
  Named<Trigger>("Strike")->Enable();
  Seconds(0.5);
  for (size_t i = 0; i < targets.size(); ++i) {
    ASSERT_EQ(targets[i]->hits.size(), 1u) << targets[i]->GetName();
    const HitActor::Hit& hit = targets[i]->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, 50.0f);
    EXPECT_EQ(hit.type, static_cast<int>(EDamageType::FIRE));
    EXPECT_EQ(hit.point, middles[i]);
    EXPECT_EQ(hit.direction, vec3(1, 0, 0));
  }
  EXPECT_NE(middles[0], targets[0]->GetWorldPosition()) << "the middle, not the foot";
  EXPECT_TRUE(Single()->bUseLevelLightsForPlayerVisibility);
}

}  // namespace
}  // namespace track_test
