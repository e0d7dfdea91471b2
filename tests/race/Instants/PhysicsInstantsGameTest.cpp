// The physics impulse on the bundled Oval, from its level file: a series of
// blows from a source object throws the loose crates around it, in the air
// above the terrain, on the game's own rigid-body world; a gust bends the
// trees around a point for its time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// The nature and its trees come with their own area; the game finds the
// tree class by its name.
class NatureDouble : public GameObject, public INatureTreeActivation {
 public:
  static CRTTIGameScript<NatureDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only notes what was asked for and activates nothing, so the trees in these tests react to the
  // gust alone.
  void ActivateSimpleObjectsInRadius(const vec3& centre, bool flaggedOnly, IGSObject* activator,
                                     float radius) override {
    (void)activator;
    activations.push_back({centre, flaggedOnly, radius});
  }
  struct Activation {
    vec3 centre;
    bool flaggedOnly;
    float radius;
  };
  std::vector<Activation> activations;
};
CRTTIGameScript<NatureDouble> NatureDouble::s_RTTI("NatureDouble", 0x2FF83, &NoRTTIFields, &GameObject::s_RTTI);

// Stands in for a physics tree. As an Actor it has a place in the level, which the gust needs for
// its radius and direction, and it records damage and cloth forces in the order they come.
class TreeDouble : public Actor, public IPhysicsTreeImpulse {
 public:
  static CRTTIGameScript<TreeDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ApplyDamage(float amount) override { damage.push_back(amount); }
  // Answers from what StartSimulation last set, so a gust that asks before starting will start a
  // tree once and not on each step.
  bool IsSimulationStarted() const override { return started; }
  // Counts every call, also one that switches the simulation off, so the tests would notice a
  // needless stop as well as a second start.
  void StartSimulation(bool on) override { started = on, ++starts; }
  // Always true, so that the gust has a cloth part to bend.
  bool HasActiveClothPart() const override { return true; }
  void SetClothForce(const vec3& force) override { clothForces.push_back(force); }
  std::vector<float> damage;
  std::vector<vec3> clothForces;
  bool started = false;
  int starts = 0;
};
CRTTIGameScript<TreeDouble> TreeDouble::s_RTTI("TreeDouble", 0x2FF82, &NoRTTIFields, &Actor::s_RTTI);

// Crates in the air around the blast, 3 m off it, blown gently enough to
// stay inside the blast's box for the whole series; the far one is outside
// it, the last one is excluded.
constexpr const char* kPhysicsScript = R"(
object("ModelObject", "Blast") {
  position([-10000, 3000, -10000])
}
object("BrimelASP", "AtBlast") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-10000, 3000, -10000])
}
object("BrimelASP", "East") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-9700, 3000, -10000])
}
object("BrimelASP", "West") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-10300, 3000, -10000])
}
object("BrimelASP", "North") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 20)
  position([-10000, 3000, -9700])
}
object("BrimelASP", "Far") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-8000, 3000, -10000])
}
object("BrimelASP", "Spared") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-10000, 3000, -10300])
}
object("InstantPhysicsImpulse", "Blow") {
  ref("cSourceObject", "Blast")
  ref("m_aExcludedObjects", "Spared")
  float("fForce", 3000)
  float("fForceRandomValueDev", 0.5)
  float("fDamage", 10)
  int("iImpulses", 3)
}
object("act_InstantActions", "Explode") {
  ref("aInstantActions", "Blow")
}
object("Pawn", "Guard") {
  text("m_sMeshName", "pawnbody.msh")
  position([-12000, 0, -12000])
}
object("ModelObject", "Post") {
  position([-12000, 0, -11000])
}
object("InstantPush", "PushToPost") {
  ref("m_acObjectsToPush", "Guard")
  enum("m_eMode", "EPushMode::OBJECT_IS_TARGET")
  ref("m_cTargetObject", "Post")
  float("m_fForce", 500)
  float("fDuration", 0.5)
}
object("ModelObject", "Gust") {
  position([-14000, 0, -14000])
}
object("TreeDouble", "Near") {
  text("m_sMeshName", "box40.msh")
  position([-13940, 0, -14000])
}
object("TreeDouble", "Beyond") {
  text("m_sMeshName", "box40.msh")
  position([-13800, 0, -14000])
}
object("InstantPhysicsTreeImpulse", "Puff") {
  ref("pSourceObject", "Gust")
  float("fImpulseDuration", 0)
  float("fDamage", 5)
}
!vec3(s, v3)
object("InstantPhysicsTreeImpulse", "Storm") {
  vec3("vSourcePos", [-14000, 0, -14000])
  float("fImpulseDuration", 0.1)
}
object("BrimelASP", "Crate") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  position([-16000, 0, -16000])
}
object("InstantPush", "PushCrate") {
  ref("m_acObjectsToPush", "Crate")
  enum("m_eMode", "EPushMode::WORLD_DIR")
  float("m_fDirX", 1)
  float("m_fDirY", 0)
  float("m_fDirZ", 0)
  float("m_fForce", 50000)
  float("fDuration", 0.5)
}
object("InstantPush", "PushNowhere") {
  ref("m_acObjectsToPush", "Guard")
  enum("m_eMode", "EPushMode::OBJECT_IS_TARGET")
  float("fDuration", 0.25)
}
)";

class PhysicsInstantsGameTest : public OvalRaceFixture {
 protected:
  // The tree and nature classes are mapped and the mesh folder is set before the boot, which
  // creates the level's objects. The fixed frame step is set once the race stands; the tests below
  // count on 0.02 s per frame.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["Nature"] = &NatureDouble::s_RTTI;
    names.names["PhysicsTree"] = &TreeDouble::s_RTTI;
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kPhysicsScript});
    ASSERT_NE(BootOval(1, 1), nullptr);
    // One physics step per frame.
    engine::FrameLoop().SetStep(0.02);
  }
  static BrimelASP* Crate(const char* name) { return dynamic_cast<BrimelASP*>(Module()->GetObjectByName(name)); }
  // Gives a zero vector when the crate, its bind or its body is missing. The checks run from left
  // to right, each guarding the next, so a crate that was never made dynamic fails a comparison
  // instead of crashing the test.
  static vec3 Velocity(const char* name) {
    BrimelASP* crate = Crate(name);
    return crate && crate->HasPhysicsBind() && crate->OdePhysicsBind()->HasBody(0)
               ? crate->OdePhysicsBind()->GetBodyVelocity(0)
               : vec3();
  }
  // Runs the action list directly instead of through a trigger, so the first blow has already
  // landed when this returns and the tests can time the others from that moment.
  static void Explode() {
    ActionList list;
    list.push_back(dynamic_cast<Action*>(Module()->GetObjectByName("Explode")));
    ASSERT_TRUE(RunActionChain(list));
  }
};

TEST_F(PhysicsInstantsGameTest, ThreeBlowsComeAtATenthOfASecondApartAndSpareTheExcludedAndTheFar) {
  ASSERT_TRUE(Crate("East") && Crate("Far") && Crate("Spared"));
  Explode();
  // 100 health less the blow's damage of 10. The random deviation applies to the force and not to
  // the damage, so exact values can be compared.
  EXPECT_EQ(Crate("East")->fHealth, 90.0f) << "the first blow lands inside the run";
  const struct {
    double after;
    float health;
  } steps[] = {{0.05, 90.0f}, {0.1, 80.0f}, {0.1, 70.0f}, {0.3, 70.0f}};
  // The waits add up to 0.05, 0.15, 0.25 and 0.55 s after the first blow. With blows at 0, 0.1 and
  // 0.2 s the health reads 90, 80, 70 and again 70: the last wait shows that no fourth blow
  // follows.
  for (const auto& step : steps) {
    Seconds(step.after);
    EXPECT_EQ(Crate("East")->fHealth, step.health);
  }
  // Far lies 2000 units from the blast. Spared is as near as East, at 300, so only the exclusion
  // list protects it. Neither may lose health or be made a dynamic body.
  for (const char* untouched : {"Far", "Spared"}) {
    EXPECT_EQ(Crate(untouched)->fHealth, 100.0f) << untouched;
    EXPECT_NE(Crate(untouched)->GetPhysicsType(), ActorSinglePhysics::kPhysicsTypeSingle) << untouched;
  }
}

TEST_F(PhysicsInstantsGameTest, EachCrateFliesAwayFromTheBlastWithItsOwnForceWithinTheDeviation) {
  RunThroughIntroFilm();
  Explode();
  // One frame is 0.02 s, well before the second blow at 0.1 s, so the velocities come from the
  // first blow alone.
  Frames(1);
  // This crate has the same position as the blast, so there is no direction away from it to
  // follow; it must go up with next to no sideways speed.
  const vec3 atBlast = Velocity("AtBlast");
  EXPECT_GT(atBlast.y, 100.0f) << "a crate at the blast goes up";
  EXPECT_LT(std::fabs(atBlast.x) + std::fabs(atBlast.z), 1.0f);
  EXPECT_GT(Velocity("East").x, 0.0f);
  EXPECT_LT(Velocity("West").x, 0.0f);
  EXPECT_GT(Velocity("North").z, 0.0f);
  const struct {
    const char* name;
    float mass;
    float horizontal;
  } crates[] = {{"East", 10.0f, Velocity("East").x},
                {"West", 10.0f, -Velocity("West").x},
                {"North", 20.0f, Velocity("North").z}};
  for (const auto& crate : crates) {
    // Mass times speed over the set force gives the random factor each crate drew. A crate of 10
    // kg at speed 300 gives 10 * 300 / 3000 = 1, and one of 20 kg needs only 150 for the same
    // share. A deviation of 0.5 allows factors from 0.5 to 1.5, with one percent of slack at the
    // lower end.
    const float share = crate.mass * crate.horizontal / 3000.0f;
    EXPECT_GE(share, 0.5f * 0.99f) << crate.name;
    EXPECT_LT(share, 1.5f) << crate.name;
  }
}

TEST_F(PhysicsInstantsGameTest, APushHeadsForItsTargetAndWithoutOneIsAZeroForceForItsTime) {
  auto* guard = dynamic_cast<Pawn*>(Module()->GetObjectByName("Guard"));
  ASSERT_NE(guard, nullptr);
  const struct {
    const char* push;
    vec3 force;
    // Post stands 1000 units from Guard along z, so the direction is (0, 0, 1) and the force (0,
    // 0, 500): the distance does not scale it. PushNowhere has the same mode but no target, which
    // gives a zero force and still sets the time.
    float seconds;
  } cases[] = {{"PushToPost", vec3(0, 0, 500), 0.5f}, {"PushNowhere", vec3(), 0.25f}};
  for (const auto& c : cases) {
    auto* push = dynamic_cast<InstantPush*>(Module()->GetObjectByName(c.push));
    ASSERT_NE(push, nullptr) << c.push;
    push->Execute();
    // No frame runs between Execute and these checks, so the time has not begun to count down.
    // m_PushDirection holds the direction multiplied by the force, and m_fPushAmount holds
    // seconds. The second case also shows that a new push replaces the one still pending.
    EXPECT_EQ(guard->m_PushDirection, c.force) << c.push;
    EXPECT_EQ(guard->m_fPushAmount, c.seconds) << c.push;
  }
}

// A crate standing without a body of its own gets one and goes the push's
// way while the push lasts, then slides to a stop on its own.
TEST_F(PhysicsInstantsGameTest, APushedCrateMovesAlongTheForceForItsTime) {
  RunThroughIntroFilm();
  BrimelASP* crate = Crate("Crate");
  ASSERT_NE(crate, nullptr);
  const vec3 start = crate->GetWorldPosition();
  auto* push = dynamic_cast<InstantPush*>(Module()->GetObjectByName("PushCrate"));
  ASSERT_NE(push, nullptr);
  push->Execute();
  // Checked before any frame has run, so it is the instant itself that makes the body and not a
  // later physics step.
  ASSERT_TRUE(crate->HasPhysicsBind() && crate->OdePhysicsBind()->HasBody(0)) << "the push made it a body";
  // Ten frames are 0.2 s, still inside the push of 0.5 s.
  Frames(10);
  EXPECT_GT(Velocity("Crate").x, 100.0f) << "under the push";
  EXPECT_GT(crate->GetPushTimeLeft(), 0.0f);
  // Forty more frames bring the total to 1 s, well past the end of the push.
  Frames(40);
  EXPECT_LE(crate->GetPushTimeLeft(), 0.0f) << "the push ended after its half second";
  const vec3 moved = crate->GetWorldPosition() - start;
  EXPECT_GT(moved.x, 50.0f);
  // Terrain contact may turn the crate a little, so a sideways drift of up to a tenth of the way
  // is accepted.
  EXPECT_LT(std::fabs(moved.z), 0.1f * moved.x) << "along the force";
}

TEST_F(PhysicsInstantsGameTest, AGustBendsTheTreesInItsRadiusStepByStepAndANoTimeGustIsOneFinalStep) {
  auto* nature = dynamic_cast<NatureDouble*>(Single()->GetNature());
  auto* near = dynamic_cast<TreeDouble*>(Module()->GetObjectByName("Near"));
  auto* beyond = dynamic_cast<TreeDouble*>(Module()->GetObjectByName("Beyond"));
  ASSERT_TRUE(nature && near && beyond);
  // Executes the named gust and hands it back, so that the test can ask the scheduler about calls
  // still waiting for that object.
  const auto run = [](const char* name) {
    auto* gust = dynamic_cast<InstantPhysicsTreeImpulse*>(Module()->GetObjectByName(name));
    gust->Execute();
    return gust;
  };

  InstantPhysicsTreeImpulse* puff = run("Puff");
  Seconds(0.2);
  ASSERT_EQ(nature->activations.size(), 1u);
  EXPECT_EQ(nature->activations[0].centre, vec3(-14000.0f, 0.0f, -14000.0f));
  EXPECT_FALSE(nature->activations[0].flaggedOnly);
  // Puff sets no radius, so 100 is the default. Near stands 60 units from the centre and Beyond
  // 200, which puts one on each side of the limit.
  EXPECT_FLOAT_EQ(nature->activations[0].radius, 100.0f);
  EXPECT_EQ(near->damage, std::vector<float>{5.0f});
  EXPECT_EQ(near->starts, 0) << "the one step is the last: nothing starts bending";
  // The single step is also the final one, and a final step lets the cloth go with a zero force.
  EXPECT_EQ(near->clothForces, std::vector<vec3>{vec3()});
  // With no duration nothing may stay scheduled for the gust.
  EXPECT_TRUE(engine::Scheduler().GetCalls(puff).empty());
  EXPECT_TRUE(beyond->damage.empty() && beyond->clothForces.empty()) << "outside the radius";

  // A tenth of a second: a step every 0.02 s, the tree damaged once, bent
  // away from the centre, and let go on the last step.
  nature->activations.clear();
  // The records of the first gust are emptied so that the counts below belong to Storm alone. The
  // starts need no reset, as they are still 0.
  near->damage.clear();
  near->clothForces.clear();
  run("Storm");
  // Three times the length of the gust, so steps that wrongly went on after its end would show up
  // in the counts.
  Seconds(0.3);
  // Steps at 0, 0.02, 0.04, 0.06, 0.08 and 0.1 s make six, each asking the nature to activate the
  // trees in the radius again.
  EXPECT_EQ(nature->activations.size(), 6u);
  // Storm sets no damage, so 50 is the default, and it is dealt once in spite of the six steps.
  EXPECT_EQ(near->damage, std::vector<float>{50.0f});
  EXPECT_EQ(near->starts, 1);
  ASSERT_EQ(near->clothForces.size(), 6u);
  // The bound leaves out the last step, which is checked separately below as the one that lets go.
  for (size_t i = 0; i + 1 < near->clothForces.size(); ++i) {
    // The centre comes from vSourcePos this time, without a source object. The tree stands from it
    // along positive x only, so the force has no other part.
    EXPECT_EQ(near->clothForces[i], vec3(300.0f, 0.0f, 0.0f)) << i;
  }
  EXPECT_EQ(near->clothForces.back(), vec3());
  EXPECT_TRUE(beyond->damage.empty());
}

}  // namespace
}  // namespace ai_test
