// Supply boxes on a booted race level: damage stages and their meshes, the
// break that throws the contents out, the box a player opens, and the
// placed contents hidden from the first frame and again after a load.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/Props/SupplyBox.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// The player's side of a use: it always accepts and never takes time.
class InstantUser : public IUsingActor {
 public:
  // The comma expression discards both arguments, which keeps the compiler quiet about unused
  // parameters, and yields true.
  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, true; }
  void BeginUsing(TriggerObject* object) override { (void)object; }
  TriggerObject* GetUsedObject() const override { return nullptr; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override {}
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override { (void)trigger, (void)step; }
};

// Boots flat terrain with one box, a placed item and a template item. Tests damage the box through
// Hit or open it as the InstantUser, then compare its health, stage, mesh and list of ejected
// objects.
class SupplyBoxGameTest : public RaceCarFixture {
 protected:
  // Clearing the save manager here also covers a load test that an ASSERT ended early. It happens
  // before the base fixture tears the level down.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    RaceCarFixture::TearDown();
  }
  // The box holds its contents in two ways: m_OtherItems names an object that is itself thrown
  // out, m_CopyItems one that is copied. So a full ejection counts two. Extra fields come last in
  // the box's block.
  SupplyBox* BootBox(const std::string& fields) {
    const std::string level =
        "!ref(s, s)\n"
        "object(\"ModelObject\", \"Loot\") {\n  text(\"m_sMeshName\", \"item.msh\")\n  position([3000, 0, 3000])\n}\n"
        "object(\"ModelObject\", \"Template\") {\n  text(\"m_sMeshName\", \"item.msh\")\n"
        "  position([9000, 0, 9000])\n}\n"
        "object(\"SupplyBox\", \"Box\") {\n  text(\"m_sMeshName\", \"crate.msh\")\n  position([3000, 100, 3000])\n"
        "  ref(\"m_OtherItems\", \"Loot\")\n  ref(\"m_CopyItems\", \"Template\")\n" +
        fields + "}\n";
    if (!BootRace(1, FlatTerrain(10000.0f) + level)) return nullptr;
    return Find<SupplyBox>("Box");
  }
  // Asks Module() anew on each call and stops at the first object of that name; if it has another
  // type the result is null, with no further search.
  template <typename T>
  static T* Find(const char* name) {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  // The hit lands at the box's own position with no attacker and a zero vector. A negative amount
  // heals.
  void Hit(SupplyBox* box, float amount) { box->TakeDamage(amount, 0, nullptr, box->GetWorldPosition(), vec3(), 0); }
  InstantUser user;
};

TEST_F(SupplyBoxGameTest, DamageStagesChangeTheMeshAndTheBreakThrowsEverythingOut) {
  SupplyBox* box = BootBox("");
  ASSERT_NE(box, nullptr);
  ModelObject* loot = Find<ModelObject>("Loot");
  ASSERT_NE(loot, nullptr);
  struct Step {
    float damage;
    float health;
    int stage;
    const char* mesh;
  };
  // The steps add up on one box, so their order matters. Starting from 100, the health goes 150,
  // 60, 50, 49; stage 1 begins at exactly 50, half the starting health.
  const Step steps[] = {
      {-50.0f, 150.0f, 0, "crate.msh"},  // healed past its start: still intact
      {90.0f, 60.0f, 0, "crate.msh"},
      {10.0f, 50.0f, 1, "crate_d1.msh"},
      {1.0f, 49.0f, 1, "crate_d1.msh"},
  };
  for (const Step& s : steps) {
    Hit(box, s.damage);
    EXPECT_EQ(box->GetHealth(), s.health);
    EXPECT_EQ(box->GetDamageStage(), s.stage) << s.health;
    EXPECT_STREQ(box->GetMeshName(), s.mesh) << s.health;
  }
  EXPECT_FALSE(box->IsDead());
  EXPECT_TRUE(box->GetEjected().empty());
  // Far more than the 49 left, so the clamp at 0 and the final break are tested in one hit.
  Hit(box, 500.0f);
  EXPECT_EQ(box->GetHealth(), 0.0f) << "never below 0";
  EXPECT_STREQ(box->GetMeshName(), "crate_broken.msh");
  EXPECT_EQ(box->GetPhysicsType(), 0) << "the broken box no longer collides";
  EXPECT_TRUE(box->IsDead());
  // The order is fixed as well as the count: the placed object comes first, the copy second. The
  // lines below index the list, hence the ASSERT.
  ASSERT_EQ(box->GetEjected().size(), 2u) << "the placed loot and a copy of the template";
  EXPECT_EQ(box->GetEjected()[0], loot);
  ModelObject* copy = box->GetEjected()[1];
  EXPECT_NE(copy, Find<ModelObject>("Template"));
  EXPECT_STREQ(copy->m_sMeshName.c_str(), "item.msh") << "the template's fields";
  for (ModelObject* object : box->GetEjected()) {
    EXPECT_TRUE(object->IsRenderingEnabled());
    EXPECT_TRUE(object->IsActiveOnModule());
    EXPECT_EQ(object->GetPhysicsType(), 4);
  }
  // Taken after the break, so the rise measured over the next 12 frames, about 0.2 s, comes from
  // the throw alone.
  const float start = loot->GetWorldPosition().y;
  Frames(12);
  EXPECT_GT(loot->GetWorldPosition().y, start) << "thrown up and out";
  Hit(box, 10.0f);
  EXPECT_EQ(box->GetEjected().size(), 2u) << "a broken box stays broken";
}

TEST_F(SupplyBoxGameTest, ABoxWithoutDamageLevelsKeepsItsMeshButStillBreaksAndEjects) {
  SupplyBox* box = BootBox("  int(\"m_NoDamagedLevels\", 0)\n");
  ASSERT_NE(box, nullptr);
  // This leaves 40, a health at which the default box already shows crate_d1.msh. The second 60
  // takes it past zero.
  Hit(box, 60.0f);
  EXPECT_STREQ(box->GetMeshName(), "crate.msh");
  Hit(box, 60.0f);
  EXPECT_STREQ(box->GetMeshName(), "crate.msh");
  EXPECT_TRUE(box->IsDead());
  EXPECT_EQ(box->GetEjected().size(), 2u);
}

TEST_F(SupplyBoxGameTest, AUseOpenedBoxEjectsOnceAfterTheFirstUseAndNotWhenBrokenLater) {
  SupplyBox* box = BootBox("  bool(\"m_OpenOnUse\", 1)\n");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetUseType(&user), 0);
  box->UseDefault(&user);
  EXPECT_TRUE(box->IsOpened());
  // The two waits bracket the 0.4 s delay: nothing may be out at 0.35 s, everything must be out at
  // 0.45 s.
  Seconds(0.35);
  EXPECT_TRUE(box->GetEjected().empty());
  Seconds(0.1);
  ASSERT_EQ(box->GetEjected().size(), 2u) << "0.4 s after the use";
  box->UseDefault(&user);
  Seconds(1.0);
  EXPECT_EQ(box->GetEjected().size(), 2u) << "once only";
  Hit(box, 500.0f);
  EXPECT_STREQ(box->GetMeshName(), "crate_broken.msh");
  // A box emptied by use takes the broken mesh but does not report itself dead, unlike one broken
  // while still full.
  EXPECT_FALSE(box->IsDead());
  EXPECT_EQ(box->GetEjected().size(), 2u) << "breaking it later throws nothing";
}

TEST_F(SupplyBoxGameTest, TheContentsHideFromTheFirstFrameAndAgainAfterALoadWithTheStageMesh) {
  SupplyBox* box = BootBox("");
  ASSERT_NE(box, nullptr);
  ModelObject* loot = Find<ModelObject>("Loot");
  ASSERT_NE(loot, nullptr);
  Frames(1);
  EXPECT_FALSE(loot->IsRenderingEnabled()) << "hidden from the box's first frame";
  EXPECT_FALSE(loot->IsActiveOnModule());
  // The box passes through both looks before the save: 100 - 55 leaves 45, stage 1, and the next
  // hit takes it to 0, stage 2.
  Hit(box, 55.0f);
  ASSERT_STREQ(box->GetMeshName(), "crate_d1.msh");
  Hit(box, 100.0f);
  // The loot must be visible when the save is made; otherwise finding it hidden after the load
  // would prove nothing.
  ASSERT_TRUE(loot->IsRenderingEnabled());

  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  SupplyBox* loaded = Find<SupplyBox>("Box");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetHealth(), 0.0f);
  EXPECT_EQ(loaded->GetDamageStage(), 2);
  EXPECT_STREQ(loaded->GetMeshName(), "crate_broken.msh");
  EXPECT_EQ(loaded->GetEjected().size(), 2u);
  // Called directly in place of a full frame: the loaded box hides its contents in its own update,
  // so the checks below need this step.
  loaded->OnFrame();
  ModelObject* freshLoot = Find<ModelObject>("Loot");
  ASSERT_NE(freshLoot, nullptr);
  EXPECT_EQ(loaded->GetEjected()[0], freshLoot) << "the references come back as the fresh level's objects";
  EXPECT_FALSE(freshLoot->IsRenderingEnabled()) << "hidden again, ejected or not";
  EXPECT_FALSE(freshLoot->IsActiveOnModule());
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
