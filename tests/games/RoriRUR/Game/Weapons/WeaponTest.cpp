/*
 * Checks what a weapon takes from its module's default components, how its display name is formed,
 * and which of its values survive a save and load. The fixture builds a weapon module directly,
 * and its helper names and creates guns in it. The component tests compare the gun's answers with
 * the module's own parameter objects, then repeat some questions in a level without a module. The
 * save test loads its level from text instead.
 */
#include "games/RoriRUR/Game/Weapons/Weapon.h"

#include <gtest/gtest.h>

#include <string>

#include "WeaponTestFixture.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace rorirur_test {
namespace {

class WeaponTest : public SaveTest {
 protected:
  // The module is the level itself, kept under two pointer types: one for its parameters, one for
  // the base fixture.
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    module = dynamic_cast<WpnTestLevel*>(engine::ObjectManager().CreateObject(&WpnTestLevel::s_RTTI, "Level"));
    level = module;
  }
  // The name is set before OnCreate, so creation already sees it.
  WpnTestGun* MakeGun(const char* weaponName) {
    auto* gun = Make<WpnTestGun>("Gun");
    gun->SetWeaponName(weaponName);
    gun->OnCreate();
    return gun;
  }
  WpnTestLevel* module = nullptr;
};

TEST_F(WeaponTest, TheDisplayNameDropsANetSuffixAndAnEmptyNameIsTheClassName) {
  struct Case {
    const char* name;
    const char* weaponName;
    const char* display;
  };
  // The suffix is cut only for display, and the weapon name keeps it. The class name stands in for
  // an empty weapon name, not for one emptied by the cut: "Net" shows as "&Name_&".
  for (const Case& c : {Case{"Rifle", "Rifle", "&Name_Rifle&"}, Case{"RifleNet", "RifleNet", "&Name_Rifle&"},
                        Case{"", "WpnTestGun", "&Name_WpnTestGun&"}, Case{"Net", "Net", "&Name_&"}}) {
    WpnTestGun* gun = MakeGun(c.name);
    EXPECT_STREQ(gun->GetWeaponName().c_str(), c.weaponName);
    EXPECT_STREQ(gun->GetItemDisplayName().c_str(), c.display) << c.name;
    // The next case makes another object called Gun, so this one goes first.
    gun->Delete();
  }
}

TEST_F(WeaponTest, ParametersComeFromTheModulesDefaultComponents) {
  WpnTestGun* gun = MakeGun("Rifle");
  ASSERT_NE(gun->GetLogicComponent(), nullptr);
  // The same object, not a copy: the gun reads the module's component, so a change made there
  // shows in the gun's later answers.
  EXPECT_EQ(gun->GetLogicComponent(), module->GetParamOfClass(&WpnTestLogic::s_RTTI));
  // The module's default AI component, with the plain kind's values.
  auto* ai = dynamic_cast<WpnAI*>(gun->GetAIComponent());
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai, module->GetParamOfClass(&WpnAI::s_RTTI));
  EXPECT_FLOAT_EQ(ai->m_fDamageMult, 0.7f);
  EXPECT_TRUE(gun->IsWeapon());
  EXPECT_EQ(gun->GetWeaponType(), Weapon::kWeaponTypeBone17);
  EXPECT_TRUE(gun->IsSingleHanded());
  EXPECT_EQ(gun->GetWeaponAnimType(), 7);
  EXPECT_FLOAT_EQ(gun->GetSoundZTranslation(), 35.0f);
  EXPECT_EQ(gun->GetCost(), 120);
  EXPECT_TRUE(gun->IsTakeUseType(8));
  EXPECT_EQ(gun->GetAmmo(0), 0);
  // Copied at creation.
  EXPECT_FLOAT_EQ(gun->m_fMass, 6.5f);
  EXPECT_STREQ(gun->m_sPhysicsScript.c_str(), "gun.scr");
  EXPECT_FLOAT_EQ(gun->fHealth, 250.0f);
  EXPECT_STREQ(gun->GetMeshName(), "item.msh");
  EXPECT_STREQ(gun->GetHudIconName().c_str(), "hud_icon_idle_rifle");
  EXPECT_EQ(gun->OdePhysicsBind()->GetCollisionMask(), 0x30u);
  EXPECT_EQ(gun->GetTraceCollType(), 2);

  auto* visual = dynamic_cast<WpnTestVisual*>(gun->GetVisualComponent());
  ASSERT_NE(visual, nullptr);
  // The icon number is not the quality itself: quality 4 gives icon 1, while 0, 2 and 3 map to
  // themselves. Each new quality shows at once, without creating the gun again.
  for (const auto& [quality, icon] : {std::pair{4, 1}, std::pair{2, 2}, std::pair{0, 0}, std::pair{3, 3}}) {
    visual->quality = quality;
    EXPECT_EQ(gun->GetQualityIcon(), icon) << quality;
  }
}

TEST_F(WeaponTest, AWeaponOutsideAModuleHasNoComponents) {
  engine::UnloadLevel(level);
  level = MakeLevel();
  WpnTestGun* gun = MakeGun("Rifle");
  EXPECT_EQ(gun->GetLogicComponent(), nullptr);
  // With no component to ask, the type is -1, and below even a null weapon counts as the same
  // type.
  EXPECT_EQ(gun->GetWeaponType(), -1);
  EXPECT_FALSE(gun->IsSingleHanded());
  EXPECT_EQ(gun->GetQualityIcon(), 1);
  EXPECT_TRUE(gun->IsSameWeaponType(nullptr));
}

TEST_F(WeaponTest, AWeaponIsCreatedByNameAndSurvivesASaveAndLoad) {
  engine::UnloadLevel(level);
  const std::wstring text =
      L"!object(s, s)\n!float(s, f)\n!bool(s, i)\n!module(s)\nmodule(\"WpnTestLevel\")\n"
      L"object(\"WpnTestGun\", \"Gun\") {\n  bool(\"m_bCanThrowAttack\", 1)\n  float(\"m_fThrowAttackMul\", 2.5)\n}\n";
  // The size counts wide characters, not bytes.
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("WpnTestLevel", text.c_str(), text.size(), "w.lvl"));
  ASSERT_NE(level, nullptr);
  auto* gun = dynamic_cast<WpnTestGun*>(level->GetObjectByName("Gun"));
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->m_bCanThrowAttack);
  EXPECT_FLOAT_EQ(gun->m_fThrowAttackMul, 2.5f);
  EXPECT_EQ(gun->GetWeaponType(), 4);
  gun->SetMarks(SaveMarks::kSaveable);
  gun->SetWeaponName("Rifle");
  gun->SetWeaponDamageMultiplier(1.5f);
  gun->SetWeaponDamageMultiplier(-2.0f);  // a negative multiplier keeps the override
  // The 16 is the surface material, which the gun remembers from its last collision.
  gun->OnODECollision(vec3(), vec3(0, 1, 0), 1.0f, nullptr, 0, 0, 16, 0);

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Each saved value is overwritten after the save, so "Rifle", 1.5 and 16 can come back only from
  // the image.
  gun->SetWeaponName("Other");
  gun->SetWeaponDamageMultiplier(9.0f);
  gun->OnODECollision(vec3(), vec3(0, 1, 0), 1.0f, nullptr, 0, 0, 3, 0);
  // Loads into the level that is still running, and the same gun pointer is read afterwards, so
  // the object is restored in place.
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_STREQ(gun->GetWeaponName().c_str(), "Rifle");
  EXPECT_FLOAT_EQ(gun->GetDamageMultiplierOverride(), 1.5f);
  EXPECT_EQ(gun->GetLastCollisionMaterial(), 16);
  // The display name follows the restored weapon name, so nothing of "Other" is left in it.
  EXPECT_STREQ(gun->GetItemDisplayName().c_str(), "&Name_Rifle&");
}

}  // namespace
}  // namespace rorirur_test
