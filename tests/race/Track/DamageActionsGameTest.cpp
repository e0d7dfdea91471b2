// Script damage on the bundled Oval: a trigger's action hits each listed
// actor once, at the middle of its mesh, with the level's direction and
// type; the lights switch reaches the module of the named player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Control/DamageActions.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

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

// Loose crates high over the track, each struck sideways by an action of
// its own ratio: the push grows with the ratio and none comes without one.
std::string PushScript() {
  std::string script;
  const char* ratios[] = {"0", "1", "2"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    script += "object(\"ActorSinglePhysics\", \"Crate" + n + "\") {\n  text(\"m_sMeshName\", \"crate.msh\")\n"
              "  float(\"m_fMass\", 50)\n  bool(\"m_bEnableOnStart\", 1)\n  position([" + std::to_string(3000 * i) +
              ", 3000, 20000])\n}\n"
              "object(\"act_Damage\", \"Shove" + n + "\") {\n  ref(\"cTarget\", \"Crate" + n +
              "\")\n  float(\"fDamage\", 400)\n  float(\"fPhysicsEffectRatio\", " + ratios[i] +
              ")\n  float(\"fDirX\", 2)\n}\n"
              "object(\"Trigger\", \"Go" + n + "\") {\n  ref(\"aActions\", \"Shove" + n +
              "\")\n  int(\"nTimes\", 1)\n  bool(\"bEnabled\", 0)\n}\n";
  }
  return script;
}

TEST_F(DamageActionsGameTest, AHitPushesItsTargetsBodyAlongTheDirectionByTheDamageTimesTheRatio) {
  ASSERT_NE(BootOvalWith(PushScript()), nullptr);
  float pushed[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    auto* crate = Named<ActorSinglePhysics>(("Crate" + n).c_str());
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(crate->HasPhysicsBind());
    ASSERT_GT(crate->OdePhysicsBind()->GetBodyCount(), 0);
    const float before = crate->OdePhysicsBind()->GetBodyVelocity(0).x;
    Named<Trigger>(("Go" + n).c_str())->Enable();
    Seconds(0.1);
    pushed[i] = crate->OdePhysicsBind()->GetBodyVelocity(0).x - before;
  }
  EXPECT_FLOAT_EQ(pushed[0], 0.0f) << "no physics share, no push";
  EXPECT_GT(pushed[1], 0.0f) << "along +x, the direction made unit";
  EXPECT_NEAR(pushed[2], 2.0f * pushed[1], 0.01f * pushed[1]);
}

}  // namespace
}  // namespace track_test
