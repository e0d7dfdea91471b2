// A quad riding into a supply box on a booted race level: a hard hit breaks
// it and throws out what it holds; a quad creeping into it only pushes it.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Track/Props/SupplyBox.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// Rides the harness quad into a supply box at a held speed and checks what the impact does to it.
// Each case boots a level with the box straight ahead, lets it settle, then rewrites the quad's
// velocity on each frame until the box breaks, the quad is well past, or time runs out. The loot's
// state tells whether the box opened.
class SupplyBoxImpactGameTest : public QuadHarness {
 protected:
  template <typename T>
  T* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  // The box a few metres ahead of the harness quad; the loot, placed elsewhere, waits in it.
  RaceCarQuad* BootWithBoxAhead(float ahead) {
    // Ahead means +z, the way the test later turns the quad. The box stands on height 0 whatever
    // the spot's own height.
    const vec3 at = kHarnessSpot + vec3(0.0f, 0.0f, ahead);
    const std::string where = std::to_string(at.x) + ", 0, " + std::to_string(at.z);
    const std::string objects =
        "!ref(s, s)\n!bool(s, i)\n!float(s, f)\n"
        "object(\"ModelObject\", \"Loot\") {\n  text(\"m_sMeshName\", \"item.msh\")\n  position([40000, 0, 3000])\n}\n"
        "object(\"SupplyBox\", \"Box\") {\n  text(\"m_sMeshName\", \"supplycrate.msh\")\n  position([" + where + "])\n"
        "  bool(\"m_bEnableOnStart\", 1)\n  float(\"m_fMass\", 40)\n"
        "  ref(\"m_OtherItems\", \"Loot\")\n}\n";
    if (!BootQuad(objects)) return nullptr;
    harness->SetUpRacer(nullptr, -1, 0, 0);
    mode->SetRaceState(race_mode::kRunning);
    return harness;
  }
};

TEST_F(SupplyBoxImpactGameTest, AHardHitBreaksTheBoxAndThrowsItsContentsOutACreepingQuadOnlyPushesIt) {
  struct Case {
    float kmh;
    bool breaks;
  };
  bool first = true;
  // The cases are copied into c, so its address cannot tell the first pass; a flag does that
  // instead.
  for (const Case c : {Case{40.0f, true}, Case{5.0f, false}}) {
    SCOPED_TRACE(c.kmh);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    ASSERT_NE(BootWithBoxAhead(500.0f), nullptr);
    auto* box = Find<SupplyBox>("Box");
    auto* loot = Find<ModelObject>("Loot");
    ASSERT_TRUE(box && loot);
    // Lets the box settle and hide its loot before boxStart is taken, so settling is not mistaken
    // for a push.
    Frames(30);
    ASSERT_FALSE(loot->IsActiveOnModule()) << "the contents wait hidden in the box";
    const vec3 boxStart = box->GetWorldPosition();
    harness->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), kHarnessSpot + vec3(0.0f, 40.0f, 0.0f));
    Bind()->SetBodyVelocity(harness->m_hChassisBody, vec3(0.0f, 0.0f, c.kmh * kKmhToCms));
    // The bounds leave room for the slow case: 5 km/h is about 139 cm/s, so the 800 units to the
    // far limit take about 5.8 s, or 346 of the 600 frames.
    for (int i = 0; i < 600 && box->GetHealth() > 0.0f && harness->GetWorldPosition().z < boxStart.z + 300.0f; ++i) {
      // Holding the speed keeps friction and the contact itself from slowing the quad. The
      // vertical part is passed through so that gravity still acts.
      Bind()->SetBodyVelocity(harness->m_hChassisBody, vec3(0.0f, Velocity().y, c.kmh * kKmhToCms));
      Drive(1, 0.0f);
    }
    Frames(30);
    if (c.breaks) {
      EXPECT_EQ(box->GetHealth(), 0.0f);
      EXPECT_EQ(box->GetDamageStage(), box->m_NoDamagedLevels);
      // One object, as this box has no m_CopyItems.
      ASSERT_EQ(box->GetEjected().size(), 1u);
      EXPECT_EQ(box->GetEjected()[0], loot);
      EXPECT_TRUE(loot->IsActiveOnModule() && loot->IsRenderingEnabled()) << "the contents came out";
    } else {
      EXPECT_EQ(box->GetHealth(), box->m_StartHealth);
      EXPECT_TRUE(box->GetEjected().empty());
      EXPECT_FALSE(loot->IsActiveOnModule());
      // Without this check the case would also pass if the quad never touched the box.
      EXPECT_GT(box->GetWorldPosition().z, boxStart.z + 10.0f) << "the quad reached the box and pushed it";
    }
  }
}

}  // namespace
}  // namespace kelvo_test
