// A level script's explosion on the bundled Oval, through the game's own
// damager: crates near the bang are hurt at once and by more, those farther
// off a few frames later and by less, those outside the blast not at all,
// and the damager is gone once every target had its share.
#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/World/ExplosionDamager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// High above the track, where nothing stands between the bang and the crates.
constexpr const char* kBlastScript = R"(
object("ModelObject", "Spot") {
  position([-10000, 5000, -10000])
}
object("ModelObject", "Nowhere") {
  position([-30000, 5000, -30000])
}
object("BrimelASP", "Near") {
  text("m_sMeshName", "box40.msh")
  bool("m_bEnableOnStart", 1)
  float("m_fMass", 10)
  float("fHealth", 1000)
  position([-9900, 5000, -10000])
}
object("BrimelASP", "Far") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  float("fHealth", 1000)
  position([-10000, 5000, -9450])
}
object("BrimelASP", "Outside") {
  text("m_sMeshName", "box40.msh")
  float("m_fMass", 10)
  float("fHealth", 1000)
  position([-10000, 5000, -9000])
}
object("InstantExplosion", "Bang") {
  ref("m_Marker", "Spot")
  text("m_FXNamesListSeq", "")
  text("m_Sound", "")
}
object("InstantExplosion", "Lonely") {
  ref("m_Marker", "Nowhere")
  text("m_FXNamesListSeq", "")
  text("m_Sound", "")
}
object("act_InstantActions", "BlowUp") {
  ref("aInstantActions", "Bang")
}
object("Trigger", "Script") {
  ref("aActions", "BlowUp")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_InstantActions", "BlowUpNothing") {
  ref("aInstantActions", "Lonely")
}
object("Trigger", "LonelyScript") {
  ref("aActions", "BlowUpNothing")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

// Distances from the bang at "Spot": Near is 100 away along x, Far 550 along z and Outside 1000
// along z. "Bang" sets no range of its own and so uses the class default; ExplosionInstantGameTest
// expects 700 for it, which puts the first two inside and the third outside.
class ExplosionDamageGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // Set before the boot, since the crates in the script name box40.msh and need it when they are
    // created.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kBlastScript});
    ASSERT_NE(BootOval(1, 1), nullptr);
    RunThroughIntroFilm();
    // From here on a frame lasts 0.02 seconds, so the 40 frames of the first test cover 0.8
    // seconds.
    engine::FrameLoop().SetStep(0.02);
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Counts live damagers by class, because the blast creates them itself and the test has no name
  // to look them up by. The marker serves to reach the level.
  static size_t Damagers() {
    ILevel* level = Find<GameObject>("Spot")->GetLevel();
    return level ? level->GetObjectsOfClass(&ExplosionDamager::s_RTTI).size() : 0;
  }
  // Returns void because ASSERT_NE can be used only in a function without a return value.
  void Run(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
  }
};

TEST_F(ExplosionDamageGameTest, NearCratesTakeMoreAndFirstFarOnesLessAndLaterOutsideOnesNothing) {
  auto* nearCrate = Find<BrimelASP>("Near");
  auto* farCrate = Find<BrimelASP>("Far");
  auto* outside = Find<BrimelASP>("Outside");
  ASSERT_TRUE(nearCrate && farCrate && outside);
  // Read from the object before the blast, so the later comparisons with == are against the very
  // same float.
  const float full = nearCrate->fHealth;
  Run("Script");
  std::vector<float> nearHealth, farHealth;
  bool seen = false;
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    // Kept once true: the damager lives for some of these frames and must be gone at the end, so a
    // single look after the loop would miss it.
    seen = seen || Damagers() > 0;
    // Entry i holds the health after i + 1 frames, in both lists, so their indexes can be
    // compared.
    nearHealth.push_back(nearCrate->fHealth);
    farHealth.push_back(farCrate->fHealth);
  }
  EXPECT_TRUE(seen) << "the blast runs over frames on a damager of its own";
  EXPECT_EQ(Damagers(), 0u) << "it deletes itself once every target is done";
  const float nearLoss = full - nearHealth.back();
  const float farLoss = full - farHealth.back();
  EXPECT_GT(nearLoss, 1.0f);
  EXPECT_GT(farLoss, 1.0f);
  EXPECT_GT(nearLoss, farLoss) << "falloff with distance";
  EXPECT_EQ(outside->fHealth, full);
  // Each index becomes that of the first sample below full health. With samples full, full, 900 it
  // ends at 2; a crate that was not hurt would give the list's size, 40.
  size_t nearAt = 0, farAt = 0;
  while (nearAt < nearHealth.size() && nearHealth[nearAt] == full) ++nearAt;
  while (farAt < farHealth.size() && farHealth[farAt] == full) ++farAt;
  EXPECT_LT(nearAt, farAt) << "the near list is dealt with first";
  // The bind is tested first, so OdePhysicsBind is not used on a crate without one, and the
  // velocity is read only if body 0 exists.
  ASSERT_TRUE(nearCrate->HasPhysicsBind() && nearCrate->OdePhysicsBind()->HasBody(0));
  // Near lies on the +x side of the bang, so being pushed away means a positive x velocity.
  EXPECT_GT(nearCrate->OdePhysicsBind()->GetBodyVelocity(0).x, 50.0f) << "thrown away from the bang";
}

TEST_F(ExplosionDamageGameTest, ABlastWithNothingInRangeLeavesNoDamagerBehind) {
  Run("LonelyScript");
  // Checked after each frame rather than once at the end, so a damager that showed up for a single
  // frame would still be caught. "Nowhere" is more than 28000 from "Spot", far from all three
  // crates.
  for (int frame = 0; frame < 4; ++frame) {
    Frames(1);
    EXPECT_EQ(Damagers(), 0u) << frame;
  }
}

}  // namespace
}  // namespace ai_test
