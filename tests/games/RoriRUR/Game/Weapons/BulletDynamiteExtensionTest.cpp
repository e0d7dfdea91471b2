// The wider shape riding on a thrown stick: it joins its stick as a child at
// the stick's origin, only rides on one stick at a time, is shown and hidden
// with every other extension, sets its stick off when struck while the fuse
// burns, and goes with the stick it rode on.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteExtension.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

class BulletDynamiteExtensionTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
    g_pGame = &game;
    hiddenBefore = BulletDynamiteExtension::IsHiddenForAll();
  }
  void TearDown() override {
    // The flag is the process's: the next test starts with it as it was.
    if (BulletDynamiteExtension* any = Extension()) any->SetHidden(hiddenBefore);
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  BulletDynamiteStick* Stick(const char* name, const vec3& at) {
    auto* stick = dynamic_cast<BulletDynamiteStick*>(level->CreateObject(&BulletDynamiteStick::s_RTTI, true, name));
    stick->SetWorldPosition(at);
    return stick;
  }
  BulletDynamiteExtension* Extension() {
    return dynamic_cast<BulletDynamiteExtension*>(level->CreateObject(&BulletDynamiteExtension::s_RTTI, true, ""));
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }

  IGame game;
  bool hiddenBefore = false;
};

TEST_F(BulletDynamiteExtensionTest, ItRidesOnOneStickAtItsOriginAndStaysOffItsModuleOnNone) {
  BulletDynamiteStick* first = Stick("First", vec3(100.0f, 500.0f, 0.0f));
  BulletDynamiteStick* second = Stick("Second", vec3(-300.0f, 200.0f, 50.0f));
  BulletDynamiteExtension* extension = Extension();
  ASSERT_NE(extension, nullptr);
  extension->SetHidden(false);
  EXPECT_FALSE(extension->IsActiveOnModule()) << "riding on nothing it stays off, the flag clear or not";
  EXPECT_FLOAT_EQ(extension->GetLocalScale().x, 4.0f);
  EXPECT_FLOAT_EQ(extension->GetLocalScale().y, 2.0f);
  EXPECT_FLOAT_EQ(extension->GetLocalScale().z, 4.0f);

  extension->SetStick(first);
  EXPECT_EQ(extension->GetParent(), first);
  EXPECT_EQ(extension->GetStick(), first);
  EXPECT_TRUE(extension->IsActiveOnModule());
  EXPECT_LT((extension->GetWorldPosition() - first->GetWorldPosition()).Length(), 1e-3f);
  // Its own stick again changes nothing: the place it was moved to stays.
  extension->SetLocalPosition(vec3(0.0f, 7.0f, 0.0f));
  extension->SetStick(first);
  EXPECT_FLOAT_EQ(extension->GetLocalPosition().y, 7.0f);

  extension->SetStick(second);
  EXPECT_EQ(extension->GetParent(), second);
  for (IControlObject* child : first->GetChildren()) EXPECT_NE(child, extension) << "it left its old stick";
  EXPECT_LT((extension->GetWorldPosition() - second->GetWorldPosition()).Length(), 1e-3f);
  extension->SetStick(nullptr);
  EXPECT_EQ(extension->GetParent(), nullptr);
  EXPECT_FALSE(extension->IsActiveOnModule());
}

TEST_F(BulletDynamiteExtensionTest, OneHiddenExtensionHidesEveryOtherAtItsNextRefresh) {
  BulletDynamiteExtension* a = Extension();
  BulletDynamiteExtension* b = Extension();
  a->SetStick(Stick("A", vec3(0.0f, 500.0f, 0.0f)));
  b->SetStick(Stick("B", vec3(500.0f, 500.0f, 0.0f)));
  ASSERT_TRUE(a->IsActiveOnModule() && b->IsActiveOnModule());
  a->SetHidden(true);
  EXPECT_FALSE(a->IsActiveOnModule());
  EXPECT_TRUE(b->IsActiveOnModule()) << "the other changes at its next refresh, not before";
  b->RefreshVisibility();
  EXPECT_FALSE(b->IsActiveOnModule());
  // A stick it is given while hidden leaves it hidden.
  b->SetStick(Stick("C", vec3(0.0f, 0.0f, 900.0f)));
  EXPECT_FALSE(b->IsActiveOnModule());
  b->SetHidden(false);
  a->RefreshVisibility();
  EXPECT_TRUE(a->IsActiveOnModule());
  EXPECT_TRUE(b->IsActiveOnModule());
}

TEST_F(BulletDynamiteExtensionTest, AStrikeOnItSetsOffABurningStickOnlyAndItGoesWithItsStick) {
  BulletDynamiteStick* stick = Stick("Burning", vec3(0.0f, 500.0f, 0.0f));
  BulletDynamiteExtension* extension = Extension();
  extension->SetStick(stick);
  // Struck before the throw: an unlit stick lies where it is.
  extension->TakeDamage(50.0f, 2, nullptr, stick->GetWorldPosition(), vec3(1.0f, 0.0f, 0.0f), -1);
  EXPECT_FALSE(stick->HasExploded());
  EXPECT_TRUE(extension->IsActiveOnModule());

  stick->Launch(1.0f, stick->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), stick->GetTime());
  ASSERT_TRUE(stick->IsFuseBurning());
  extension->TakeDamage(0.0f, 2, nullptr, stick->GetWorldPosition(), vec3(1.0f, 0.0f, 0.0f), -1);
  EXPECT_FALSE(stick->HasExploded()) << "a touch without damage is no strike";
  extension->TakeDamage(50.0f, 2, nullptr, stick->GetWorldPosition(), vec3(1.0f, 0.0f, 0.0f), -1);
  EXPECT_TRUE(stick->HasExploded()) << "long before its three-second fuse";
  EXPECT_EQ(stick->GetExplosionCount(), 1);
  EXPECT_FALSE(extension->IsActiveOnModule());
  extension->Detonate();
  EXPECT_EQ(stick->GetExplosionCount(), 1) << "a stick goes off once";

  // A stick going off on its own fuse takes its extension off the module
  // too, and out of the lines a blast traces from its centre.
  BulletDynamiteStick* fused = Stick("Fused", vec3(900.0f, 500.0f, 0.0f));
  BulletDynamiteExtension* riding = Extension();
  riding->SetStick(fused);
  fused->Launch(1.0f, fused->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), fused->GetTime());
  ASSERT_TRUE(riding->IsActiveOnModule());
  Run(3.2);
  EXPECT_TRUE(fused->HasExploded());
  EXPECT_FALSE(riding->IsActiveOnModule());
  EXPECT_FALSE(riding->IsFlagSet(1)) << "no line meets it once its stick is gone off";

  // The exploded stick is deleted five seconds on; its extension follows.
  const int extensionId = extension->GetID();
  const int stickId = stick->GetID();
  Run(5.5);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(stickId), nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(extensionId), nullptr);
}

}  // namespace
}  // namespace rorirur_test
