// The weapon logic components as the weapon script gives them: each kind's
// defaults and keys, the angle and slot lists, the state-time tables of
// their own script, and which attack a request maps to for a weapon that
// finds its logic in its definition.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {

// A gun whose rounds per attack index the test sets; -1 where none is set.
class LoadedGun : public WpnTestGun {
 public:
  static CRTTIGameScript<LoadedGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The alternative attacks have no rounds here whatever the index, so the map describes the
  // normal attacks alone. An index absent from the map gives -1, which differs from a stored 0:
  // the first means no ammunition is tracked, the second means empty.
  int GetAttackAmmo(bool alternative, int index) const override {
    auto found = rounds.find(index);
    return alternative || found == rounds.end() ? -1 : found->second;
  }
  std::map<int, int> rounds;
};
CRTTIGameScript<LoadedGun> LoadedGun::s_RTTI("TestLoadedGun", 0x2F5E1, &NoRTTIFields, &WpnTestGun::s_RTTI);

namespace {

// A holder whose controller says what kind it is and which fire it picks.
class Holder : public IWeaponController {
 public:
  // The kind decides whether thrown and melee attacks are served at all, and the fire is what
  // ChooseFireKind answers. A holder that does not care about the fire gets 0, the normal one.
  explicit Holder(int kind, int fire = 0) : kind_(kind), fire_(fire) {}
  int GetWeaponControllerKind() const override { return kind_; }
  // The answer ignores the weapon, so a test knows beforehand what the controller will pick and
  // can tell it from a choice made by the logic itself.
  int ChooseFireKind(const InvObject* weapon) override { return (void)weapon, fire_; }
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }
  bool IsNetOwner() const override { return true; }
  vec3 GetAimTarget(InvObject* item, const vec3& wanted) override { return (void)item, wanted; }
  void PlayWeaponSound(InvObject*, const char*, float, float, bool) override {}
  void PlayWeaponSound3D(const vec3&, const char*, float, float, float) override {}
  void PlayWeaponSound2D(InvObject*, const char*, float, bool) override {}

 private:
  int kind_;
  int fire_;
};

using Angles = std::array<float, WpnLogic::kAngleCount>;

// Four empty bodies show the defaults of their kinds, and Lists shows how values that are short,
// too long, empty or missing are taken.
TEST_F(WeaponsParamsTest, LogicKindsKeepTheirDefaultsAndReadTheirLists) {
  Load(R"(sub main() {
    Param("WpnLogic", "Plain", "") { }
    Param("WpnLogicMelee", "Melee", "") { }
    Param("WpnLogicRifle", "Rifle", "") { }
    Param("WpnLogicStationary", "Gatling", "") { }
    Param("WpnLogic", "Lists", "") {
      MinMoveAngle("-30;-20");
      MaxMoveAngle("1;2;3;4;5");
      MinOperateAngle("");
      InventorySlotsThatThisItemFits("3;4");
      HandStateMashineClassName(9);
      SingleHanded("no");
      Mass();
      singlehanded(false);
    }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const struct Case {
    const char* name;
    int weaponType;
    int statType;
    bool singleHanded;
    float mass;
    // The whole list is compared, so both the slots and their order count. A list in the script
    // replaces the default: 3;4 gives {3, 4} and slot 10 is gone.
    std::vector<int> slots;
    bool destroyable;
  } cases[] = {{"Plain", 0, -1, true, 3.0f, {10}, false},
               {"Melee", 0, 10, true, 3.0f, {10}, false},
               {"Rifle", 3, 2, false, 20.0f, {0, 10}, true},
               {"Gatling", 3, 2, false, 20.0f, {0, 10}, true},
               {"Lists", 0, -1, false, 3.0f, {3, 4}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lookup asks for the base class although the components are of several kinds, so the
    // checks below go through what all of them share.
    const WpnLogic* logic = Component<WpnLogic>(c.name);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetWeaponType(), c.weaponType);
    EXPECT_EQ(logic->m_eWeaponTypeForStat, c.statType);
    EXPECT_EQ(logic->IsSingleHanded(), c.singleHanded);
    // Lists calls Mass with no value and keeps the default of 3, so a missing argument does not
    // turn the mass into zero.
    EXPECT_FLOAT_EQ(logic->GetMass(), c.mass);
    EXPECT_EQ(logic->m_InventorySlotsThatThisItemFits, c.slots);
    EXPECT_EQ(logic->IsDestroyable(), c.destroyable);
    // The cleared bits add up to 0x10 + 0x40 + 0x200 + 0x400 = 0x650, and the complement of 0x650
    // in 32 bits is 0xFFFFF9AF.
    EXPECT_EQ(logic->GetODECollideBits(), 0xFFFFF9AFu) << "every bit but 4, 6, 9 and 10";
  }
  const WpnLogic* lists = Component<WpnLogic>("Lists");
  // A list shorter than four sets only the leading angles. The two parts -30 and -20 fill the
  // first two places, and the last two keep their default of -60.
  EXPECT_EQ(lists->m_afMinMoveAngle, (Angles{-30.0f, -20.0f, -60.0f, -60.0f}));
  EXPECT_EQ(lists->m_afMaxMoveAngle, (Angles{90.0f, 90.0f, 90.0f, 90.0f})) << "five parts change nothing";
  // An empty text holds no angle, so all four keep the default of -47 and none is set to zero.
  EXPECT_EQ(lists->m_afMinOperateAngle, (Angles{-47.0f, -47.0f, -47.0f, -47.0f}));
  EXPECT_FALSE(lists->FitsInventorySlot(10));
  EXPECT_TRUE(lists->FitsInventorySlot(4));
  EXPECT_TRUE(lists->IsTakeUseType(3));
  EXPECT_EQ(lists->m_eHandStateMashineClassName, 9);
  const auto* gatling = Component<WpnLogicStationary>("Gatling");
  EXPECT_EQ(gatling->m_sBarrelElementName, "BarrelL");
  EXPECT_TRUE(gatling->m_bCanAlternateFire);
  // The size, the barrel element and the limit of 250 shots come from the mounted kind itself,
  // since its body in the script is empty.
  EXPECT_EQ(gatling->m_vGeomSize, vec3(10.0f, 15.0f, 45.0f));
  EXPECT_EQ(gatling->GetShotsLimit(), 250);
  EXPECT_STREQ(Component<WpnLogic>("Rifle")->GetPhysicsScript().c_str(),
               "Data/Physics/Single/DroppedInventoryMetal.scr");
}

// One logic reads a table written here, one names a file that does not exist, and one relies on
// the script its kind brings along.
TEST_F(WeaponsParamsTest, StateTimesComeFromTheirOwnScriptAndAnUnreadableOneLeavesNone) {
  // The two lines with an exclamation mark declare the calls before they are used. The lower-case
  // wpnstatetime is accepted as well, which the check on state 7 relies on. The indices 2048 and
  // -1 lie outside the table and must leave nothing behind.
  WriteDataFile("times.scr",
                "!WpnStateTime(i, f)\n!WpnStateCameraDummyInfluence(i, f)\n"
                "WpnStateTime(5, 0.75)\nwpnstatetime(7, -1.0)\nWpnStateTime(2048, 9.0)\nWpnStateTime(-1, 9.0)\n"
                "WpnStateCameraDummyInfluence(5, 0.3)\n");
  Load(R"(sub main() {
    Param("WpnLogicFire", "Timed", "") { StateTimesScript("times.scr"); SafeShots(10); }
    Param("WpnLogicFire", "Missing", "") { StateTimesScript("nowhere.scr"); }
    Param("WpnLogicStationary", "Gatling", "") { }
  })");
  const auto* timed = Component<WpnLogicFire>("Timed");
  ASSERT_NE(timed, nullptr);
  ASSERT_TRUE(timed->HasStateTimes());
  EXPECT_FLOAT_EQ(timed->GetStateTime(5), 0.75f);
  EXPECT_FLOAT_EQ(timed->GetStateTime(7), -1.0f) << "a negative time leaves the state to the holder";
  // State 6 has no line in the script, so it reads zero, which is not the same as the negative
  // time of state 7.
  EXPECT_FLOAT_EQ(timed->GetStateTime(6), 0.0f);
  // 2047 is the last index inside the table and 2048 the first beyond it. Both read zero, though
  // the script tried to store 9.0 at 2048, so neither the write nor the read may reach past the
  // end.
  EXPECT_FLOAT_EQ(timed->GetStateTime(2047), 0.0f);
  EXPECT_FLOAT_EQ(timed->GetStateTime(2048), 0.0f);
  EXPECT_FLOAT_EQ(timed->GetStateCameraDummyInfluence(5), 0.3f);
  // SafeShots(10) is a separate value and leaves the shots limit at 60.
  EXPECT_EQ(timed->GetShotsLimit(), 60);
  // Neither a missing script nor the mounted gun's own (not in this folder) gives a table.
  for (const char* name : {"Missing", "Gatling"}) {
    // The component must still exist: a state table that cannot be read costs the logic its times
    // but not its place among the loaded components.
    ASSERT_NE(Component<WpnLogic>(name), nullptr) << name;
    EXPECT_FALSE(Component<WpnLogic>(name)->HasStateTimes()) << name;
    EXPECT_FLOAT_EQ(Component<WpnLogic>(name)->GetStateTime(5), 0.0f) << name;
  }
}

// Shared ground for the choice tests: one script holds logics with each mix of allowed fires, two
// attacks, and weapons that differ in which attack indices they fill. In the expectations 11 and
// 12 are the fire attacks, 14 the dry one, 17 the throw and 0 the blow.
class WeaponLogicChoiceTest : public WeaponsParamsTest {
 protected:
  // The settings must be in place before the tests ask them for the melee button, and the database
  // is joined last so that guns made by Gun look into the table just loaded.
  void SetUp() override {
    WeaponsParamsTest::SetUp();
    g_pSettings = &settings;
    settings.Init();
    Load(R"(sub main() {
      Param("WpnLogicRifle", "Rifle", "") { }
      Param("WpnLogicFire", "Pistol", "") { }
      Param("WpnLogicFire", "TwoFires", "") { CanAlternateFire(true); }
      Param("WpnLogicFire", "NoFire", "") { CanNormalFire(false); }
      Param("WpnLogicFire", "AltOnly", "") { CanNormalFire(false); CanAlternateFire(true); }
      Param("WpnLogicThrow", "Throw", "") { }
      Param("WpnLogicMelee", "Knife", "") { }
      Param("WpnAttack", "Shot", "") { }
      Param("WpnAttackMelee", "Stab", "") { }
      Weapon("", "RifleFirstOnly", "") { WpnLogicName("Rifle"); AttackParam(false, 11, "Shot"); }
      Weapon("", "RifleSecondOnly", "") { WpnLogicName("Rifle"); AttackParam(false, 12, "Shot"); }
      Weapon("", "RifleBoth", "") { WpnLogicName("Rifle"); AttackParam(false, 11, "Shot"); AttackParam(false, 12, "Shot"); }
      Weapon("", "RifleNone", "") { WpnLogicName("Rifle"); }
      Weapon("", "Pistol", "") { WpnLogicName("Pistol"); AttackParam(false, 11, "Shot"); }
      Weapon("", "Throw", "") { WpnLogicName("Throw"); }
      Weapon("", "Knife", "") { WpnLogicName("Knife"); AttackParam(false, 0, "Stab"); }
    })");
    module->database = table.get();
  }
  // The pointers set last are dropped first, before the base fixture takes down what they refer
  // to.
  void TearDown() override {
    module->database = nullptr;
    g_pSettings = nullptr;
    WeaponsParamsTest::TearDown();
  }
  // Name and rounds are set before OnCreate, so the gun is complete when it looks up its
  // definition. Without a rounds argument each index answers -1, which the choice treats as
  // usable.
  LoadedGun* Gun(const char* weaponName, std::map<int, int> rounds = {}) {
    auto* gun = Make<LoadedGun>(weaponName);
    gun->SetWeaponName(weaponName);
    gun->rounds = std::move(rounds);
    gun->OnCreate();
    return gun;
  }
  input_test::TestSettings settings;
};

TEST_F(WeaponLogicChoiceTest, AWeaponTakesTheLogicOfItsDefinition) {
  LoadedGun* gun = Gun("RifleBoth");
  // The component is the same object the table holds, so weapons of one definition share their
  // logic and a change to it would reach them all.
  EXPECT_EQ(gun->GetLogicComponent(), table->FindParam("Rifle"));
  EXPECT_EQ(gun->GetWeaponType(), 3);
  EXPECT_FALSE(gun->IsSingleHanded());
  EXPECT_EQ(gun->GetInvIndex(), 1);
  // A name the table lacks falls back to the module's default of the class.
  LoadedGun* other = Gun("Unknown");
  EXPECT_EQ(other->GetDefinition(), nullptr);
  // The gun has no definition, yet it must not end up without a logic, because type and attack
  // questions are passed on to it.
  EXPECT_EQ(other->GetLogicComponent(), module->GetParamOfClass(&WpnTestLogic::s_RTTI));
}

// Request 1 tries 11 before 12, and other requests try 12 before 11. An attack is passed over when
// the weapon lacks it or when its rounds are 0, and with neither left the answer is 14. For
// RifleBoth with 11 empty and two rounds in 12, request 1 skips 11 and gives 12.
TEST_F(WeaponLogicChoiceTest, FirearmsPickAUsableFireAttackElseTheirDryOne) {
  const struct Case {
    const char* weapon;
    std::map<int, int> rounds;
    int requested;
    int index;
  } cases[] = {
      {"RifleSecondOnly", {{12, 3}}, 1, 12},  // 11 missing, 12 loaded
      {"RifleNone", {}, 1, 14},
      {"RifleBoth", {}, 1, 11},  // no ammunition index: -1 counts as usable
      {"RifleBoth", {{11, 0}, {12, 2}}, 1, 12},
      {"RifleBoth", {{11, 5}, {12, 2}}, 0, 12},  // any other request tries 12 first
      {"RifleFirstOnly", {{11, 0}}, 0, 14},
      {"Pistol", {{11, 6}}, 1, 11},
      {"Pistol", {{11, 0}}, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + " asked " + std::to_string(c.requested));
    LoadedGun* gun = Gun(c.weapon, c.rounds);
    // No holder is passed, so the result rests only on the weapon's attacks, its rounds and the
    // request.
    EXPECT_EQ(gun->ChooseAttackIndex(nullptr, false, 0, c.requested), c.index);
    // The gun is deleted inside the loop because several cases use the same weapon name, and each
    // should start without the gun before it.
    gun->Delete();
  }
}

// Kind 1 stands for the player and kind 2 for the AI. A thrown weapon without a holder is served
// like the player's, while the AI gets -1, meaning no attack.
TEST_F(WeaponLogicChoiceTest, ThrownAndMeleeWeaponsServeThePlayersHandOnly) {
  Holder player(1);
  Holder ai(2);
  LoadedGun* thrown = Gun("Throw");
  EXPECT_EQ(thrown->ChooseAttackIndex(nullptr, false, 0, 0), 17);
  EXPECT_EQ(thrown->ChooseAttackIndex(&player, false, 0, 0), 17);
  EXPECT_EQ(thrown->ChooseAttackIndex(&ai, false, 0, 0), -1);
  LoadedGun* knife = Gun("Knife");
  // The melee button depends on the control settings, so it is asked for here and not written as a
  // number. The other button is then 1 - melee, as there are only the values 0 and 1.
  const int melee = settings.GetInputSettings()->GetMeleeFireKind();
  EXPECT_EQ(knife->ChooseAttackIndex(&player, false, 0, melee), 0);
  EXPECT_EQ(knife->ChooseAttackIndex(&player, false, 0, 1 - melee), 17) << "the other button throws";
  EXPECT_EQ(knife->ChooseAttackIndex(&player, true, 0, melee), 17) << "no blow stands for the alternative";
  EXPECT_EQ(knife->ChooseAttackIndex(&ai, false, 0, melee), -1);
}

// Pistol allows only the normal fire and gives 0 although the controller wants 1, and AltOnly
// gives 1. TwoFires and NoFire leave no single candidate, so both follow the controller.
TEST_F(WeaponLogicChoiceTest, TheFireKindIsTheOnlyOneAllowedElseTheControllersChoice) {
  Holder picksAlternative(0, 1);
  const std::pair<const char*, int> cases[] = {{"Pistol", 0}, {"AltOnly", 1}, {"TwoFires", 1}, {"NoFire", 1}};
  for (const auto& [name, fire] : cases) {
    const auto* logic = Component<WpnLogic>(name);
    ASSERT_NE(logic, nullptr) << name;
    EXPECT_EQ(logic->ChooseFireKind(nullptr, &picksAlternative), fire) << name;
    // Without a holder the answer is 0 even for AltOnly, so a caller cannot take the result as
    // proof that this fire is allowed.
    EXPECT_EQ(logic->ChooseFireKind(nullptr, nullptr), 0) << name << " without a holder";
  }
}

// Schemes 0, 2, 6 and 7 put the melee on kind 1, and schemes 1, 3 and 8 on kind 0. The option byte
// turns scheme 0 from 1 to 0, but scheme 6 stays at 1 with the same option set.
TEST_F(WeaponLogicChoiceTest, TheMeleeButtonFollowsTheControlScheme) {
  InputSettings* input = settings.GetInputSettings();
  const struct Case {
    int scheme;
    uint8_t option;
    int kind;
  } cases[] = {{0, 0, 1}, {0, 1, 0}, {7, 0, 1}, {2, 0, 1}, {6, 1, 1}, {1, 0, 0}, {3, 0, 0}, {8, 0, 0}};
  for (const Case& c : cases) {
    // Both fields are written directly on the shared settings object, and each case sets both, so
    // no case depends on what the one before it left behind.
    input->m_PadPreset = c.scheme;
    input->m_OptionByte3 = c.option;
    EXPECT_EQ(input->GetMeleeFireKind(), c.kind) << c.scheme << "/" << int(c.option);
  }
}

}  // namespace
}  // namespace rorirur_test
