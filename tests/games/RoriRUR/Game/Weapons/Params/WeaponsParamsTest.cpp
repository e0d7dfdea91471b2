/*
 * Checks how weapon and trace scripts become components, weapon definitions and trace lists. Each
 * test hands script text to the fixture's Load, which writes the files, builds a fresh database
 * and notes whether each script loaded; the test then looks up the results by name. The event list
 * of a RecordingParam shows in what order bodies were read and when creation and set-up followed.
 * Parser messages collect in the fixture's log, which a test expects either to be empty or to hold
 * a certain text.
 */
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {

// The fixture header only declares these records. They are defined in this one source because
// another test source includes the header too, and a second definition would clash at link time.
// The quoted names are the class names that scripts pass to Param.
CRTTIGameScript<RecordingParam> RecordingParam::s_RTTI("TestRecordingParam", 0x2FC01, &NoRTTIFields,
                                                       &WpnParam::s_RTTI);
CRTTIGameScript<NamedAmmo> NamedAmmo::s_RTTI("TestNamedAmmo", 0x2FC02, &NoRTTIFields, &WpnAmmo::s_RTTI);
// Registered like the others, so a script naming it is turned down for its kind and not because
// the class is unknown.
CRTTIGameScript<NotAComponent> NotAComponent::s_RTTI("TestNotAComponent", 0x2FC03, &NoRTTIFields,
                                                     &GameObject::s_RTTI);

namespace {

using Keys = std::vector<WeaponDefinition::AttackKey>;

// Lists the keys in the table's own order; a null weapon gives an empty list. The first half of a
// key is the script's bool as a number, so AttackParam(true, 7, ...) appears as {1, 7}.
Keys AttackKeys(const WeaponDefinition* weapon) {
  Keys keys;
  if (weapon) {
    for (const auto& [key, attack] : weapon->attacks) keys.push_back(key);
  }
  return keys;
}

// Lists an index even when its component is null, so a test can tell an entry that resolved to
// nothing from one that was never listed.
std::vector<int> AmmoKeys(const WeaponDefinition* weapon) {
  std::vector<int> keys;
  if (weapon) {
    for (const auto& [index, ammo] : weapon->ammo) keys.push_back(index);
  }
  return keys;
}

TEST_F(WeaponsParamsTest, ComponentsReadTheirAncestorsFirstAndTheEarlierOfTwoStatementsWins) {
  // The spellings of the Param keyword differ on purpose: its letter case is ignored, while
  // "Child" and "child" must remain two components.
  Load(R"(sub main() {
    Param("TestRecordingParam", "Base", "") { Value(1); }
    Param("TestRecordingParam", "Child", "Base") { Value(2); }
    Param("TestRecordingParam", "Twice", "") { Value(10); }
    param("TestRecordingParam", "Twice", "") { Value(20); }
    PARAM("TestRecordingParam", "Loop1", "Loop2") { Value(31); }
    Param("TestRecordingParam", "Loop2", "Loop1") { Value(32); }
    Param("TestRecordingParam", "Orphan", "NoSuchParent") { Value(4); }
    Param("TestRecordingParam", "child", "") { Value(5); }
    Param("NoSuchClass", "Skipped", "") { Value(6); }
    Param("TestNotAComponent", "NotOne", "") { Value(7); }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  // The events fix the whole sequence: all bodies are read, ancestors before the component's own,
  // then creation, then set-up. For "Child" the parent's 1 is read first and overwritten by 2, so
  // set-up sees 2.
  const struct Case {
    const char* name;
    std::vector<std::string> events;
  } cases[] = {
      {"Base", {"read 1", "created", "setup 1"}},
      {"Child", {"read 1", "read 2", "created", "setup 2"}},
      // The later statement is read first, so the earlier one's value stays.
      {"Twice", {"read 20", "read 10", "created", "setup 10"}},
      // A cycle ends at the name already met: each body once, ancestor first.
      {"Loop1", {"read 32", "read 31", "created", "setup 31"}},
      {"Loop2", {"read 31", "read 32", "created", "setup 32"}},
      {"Orphan", {"read 4", "created", "setup 4"}},
      {"child", {"read 5", "created", "setup 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* component = Component<RecordingParam>(c.name);
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->GetName(), c.name);
    EXPECT_EQ(component->GetDatabase(), table.get());
    EXPECT_EQ(component->events, c.events);
  }
  // Ten statements leave seven components: the two for "Twice" make one, and the last two are
  // dropped.
  EXPECT_EQ(table->Params().size(), std::size(cases)) << "unknown classes and non-components are skipped";
  EXPECT_EQ(table->FindParam("Skipped"), nullptr);
  EXPECT_EQ(table->FindParam("NotOne"), nullptr);
  // Absence from the table does not prove that a rejected object was destroyed, so the object
  // manager is searched as well.
  const std::vector<IGSObject*> objects = engine::ObjectManager().GetObjects();
  EXPECT_TRUE(std::none_of(objects.begin(), objects.end(),
                           [](IGSObject* object) { return dynamic_cast<NotAComponent*>(object) != nullptr; }))
      << "no non-component is left behind";
  // A missing parent, a cycle and an unknown class are all passed over without a log line.
  EXPECT_TRUE(log_.empty()) << log_;
}

// A body reached through a call is walked after the walk has left the call:
// its arguments must still read as they were.
TEST_F(WeaponsParamsTest, BodiesInsideCalledSubsKeepTheirCallsArguments) {
  // Each sub is called twice with different arguments. If the later call's values replaced the
  // earlier ones, "Eight" would hold 3 and "First" would get the second ammunition.
  Load(R"(
    sub component(string name = "", int value = 0) {
      Param("TestRecordingParam", name, "") { Value(value); }
    }
    sub weapon(string name = "", string ammo = "") {
      Weapon("Rifle", name, "") { AmmoIdx(0, ammo); }
    }
    sub main() {
      call component(name = "Eight", value = 8);
      call component(name = "Three", value = 3);
      Param("TestNamedAmmo", "AmmoA", "") { }
      Param("TestNamedAmmo", "AmmoB", "") { }
      call weapon(name = "First", ammo = "AmmoA");
      call weapon(name = "Second", ammo = "AmmoB");
    })");
  ASSERT_TRUE(loadedWeapons) << log_;
  ASSERT_NE(Component<RecordingParam>("Eight"), nullptr);
  EXPECT_EQ(Component<RecordingParam>("Eight")->value, 8);
  EXPECT_EQ(Component<RecordingParam>("Three")->value, 3);
  ASSERT_NE(table->FindWeapon("First"), nullptr);
  // Compares pointers: the weapon refers to the very component that the database holds under that
  // name.
  EXPECT_EQ(table->FindWeapon("First")->FindAmmo(0), Component<WpnAmmo>("AmmoA"));
  EXPECT_EQ(table->FindWeapon("Second")->FindAmmo(0), Component<WpnAmmo>("AmmoB"));
  EXPECT_TRUE(log_.empty()) << log_;
}

TEST_F(WeaponsParamsTest, AWeaponInheritsItsParentsTablesUnlessItListsItsOwn) {
  // No component is called "Shot", so the attacks are compared by key only. Each child changes one
  // thing about its parent, which shows that the attack table, the ammunition table and the AI
  // component are inherited separately.
  Load(R"(sub main() {
    Param("WpnAIRifle", "AI", "") { }
    Param("WpnAIStationary", "OtherAI", "") { }
    Param("TestNamedAmmo", "Ammo0", "") { }
    Param("TestNamedAmmo", "Ammo5", "") { }
    Param("TestRecordingParam", "NotAmmo", "") { }
    Weapon("Rifle", "Parent", "") {
      WpnAIName("AI");
      AttackParam(false, 0, "Shot");
      AttackParam(false, 1, "Shot");
      AmmoIdx(0, "Ammo0");
      AmmoIdx(5, "Ammo5");
    }
    Weapon("", "OwnAttack", "Parent") { AttackParam(false, 2, "Shot"); }
    Weapon("", "OwnAmmo", "Parent") { AmmoIdx(3, "NotAmmo"); WpnAIName("NoSuchComponent"); }
    Weapon("", "Inherits", "Parent") { }
    Weapon("", "Renamed", "OtherParent") { WpnAIName("OtherAI"); }
    Weapon("Pistol", "Renamed", "") { }
    Weapon("", "Back", "Forth") { AttackParam(true, 7, "Shot"); }
    Weapon("", "Forth", "Back") { AttackParam(false, 8, "Shot"); }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const WeaponDefinition* parent = table->FindWeapon("Parent");
  const WeaponDefinition* ownAttack = table->FindWeapon("OwnAttack");
  const WeaponDefinition* ownAmmo = table->FindWeapon("OwnAmmo");
  const WeaponDefinition* inherits = table->FindWeapon("Inherits");
  ASSERT_TRUE(parent && ownAttack && ownAmmo && inherits);
  EXPECT_EQ(AttackKeys(ownAttack), (Keys{{0, 2}})) << "one attack of its own drops the inherited table";
  // Listing an attack left the ammunition alone, so both of the parent's entries are still there.
  EXPECT_EQ(AmmoKeys(ownAttack), (std::vector<int>{0, 5}));
  EXPECT_EQ(AttackKeys(ownAmmo), (Keys{{0, 0}, {0, 1}}));
  EXPECT_EQ(AmmoKeys(ownAmmo), (std::vector<int>{3}));
  EXPECT_EQ(ownAmmo->FindAmmo(3), nullptr) << "a component of the wrong kind stores null";
  EXPECT_EQ(ownAmmo->ai, nullptr) << "an unknown name overrides the inherited component with null";
  EXPECT_EQ(inherits->ai, Component<WpnAI>("AI"));
  EXPECT_EQ(inherits->FindAmmo(5), Component<WpnAmmo>("Ammo5"));
  // The parent lists attacks 0 and 1 only, and looking up an absent key gives null.
  EXPECT_EQ(parent->FindAttack(0, 5), nullptr);
  // Both statements of a name: texts and parents merge, the last body counts.
  const WeaponDefinition* renamed = table->FindWeapon("Renamed");
  // The first statement supplies an unknown parent and an AI name, the second the text "Pistol"
  // and an empty body. The text survives the merge, but the AI is null because only the empty body
  // is read.
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->firstText, "Pistol");
  EXPECT_EQ(renamed->ai, nullptr);
  EXPECT_EQ(table->FindWeapon("Back")->name, "Back");
  EXPECT_EQ(AttackKeys(table->FindWeapon("Back")), (Keys{{1, 7}})) << "a parent cycle reads each body once";
  EXPECT_EQ(AttackKeys(table->FindWeapon("Forth")), (Keys{{0, 8}}));
  // Resources visit the ammunition indices below the entry count only.
  std::vector<std::string> resources;
  // The parent has two ammunition entries, at 0 and 5, so indices 0 and 1 are visited: 0 gives
  // "Ammo0", 1 is absent and 5 is never reached.
  table->GetWeaponResources("Parent", resources);
  EXPECT_EQ(resources, std::vector<std::string>{"Ammo0"});
  resources.clear();
  table->GetWeaponResources("parent", resources);
  EXPECT_TRUE(resources.empty()) << "weapon names are case-sensitive";
}

TEST_F(WeaponsParamsTest, TraceListsAppendAndAOnePointLineEndsAtTheOrigin) {
  // The empty first text writes no weapon script, so that load fails while the traces still load.
  // The keywords match in any letter case, but the names do not, as the lookup of "knife" below
  // shows.
  Load("", R"(sub main() {
    TracesDefinition("Knife") { Trace([1.0, 2.0, 3.0], [4.0, 5.0, 6.0]); }
    tracesdefinition("Butt") { Trace([0.0, 0.0, -30.0]); Other([9.0, 9.0, 9.0]); }
    TracesDefinition("Knife") { TRACE([7.0, 8.0, 9.0], [0.0, 1.0, 0.0]); }
  })");
  EXPECT_TRUE(loadedTraces);
  EXPECT_FALSE(loadedWeapons) << "no weapon script";
  const std::vector<TraceLine>* knife = table->FindTraces("Knife");
  const std::vector<TraceLine>* butt = table->FindTraces("Butt");
  ASSERT_TRUE(knife && butt);
  // Two definitions of one name add up, one line from each, in script order.
  ASSERT_EQ(knife->size(), 2u);
  EXPECT_EQ((*knife)[0].to, vec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ((*knife)[1].from, vec3(7.0f, 8.0f, 9.0f));
  // The statement called Other is not a trace and adds no line.
  ASSERT_EQ(butt->size(), 1u);
  EXPECT_EQ((*butt)[0].from, vec3(0.0f, 0.0f, -30.0f));
  EXPECT_EQ((*butt)[0].to, vec3());
  EXPECT_EQ(table->FindTraces("knife"), nullptr);
  EXPECT_NE(log_.find("cannot open file"), std::string::npos) << log_;
}

TEST_F(WeaponsParamsTest, AScriptThatDoesNotParseLoadsNothing) {
  // The weapon script breaks off inside a body and the trace script inside a parameter list. The
  // Param begun before the error must not be kept either.
  WeaponsParams& loaded = Load("sub main() { Param(\"WpnAmmo\", \"Ammo\", \"\") { Type(1) ", "sub main( {");
  EXPECT_FALSE(loadedWeapons);
  EXPECT_FALSE(loadedTraces);
  EXPECT_TRUE(loaded.Params().empty());
  EXPECT_TRUE(loaded.Weapons().empty());
  EXPECT_TRUE(loaded.Traces().empty());
  EXPECT_NE(log_.find("[ERROR PARSER"), std::string::npos) << log_;
}

// The bundled script: every weapon a network match lists for precaching,
// read without a parser line.
TEST_F(WeaponsParamsTest, TheBundledScriptDefinesEveryNetworkWeapon) {
  std::ifstream weapons(ZX_TEST_DATA_DIR "/../../data/Zephyrix/WeaponsParams.scr");
  std::ifstream traces(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Traces.scr");
  // The extra parentheses around the first iterator make this a variable; without them it would
  // declare a function. A file that cannot be opened gives an empty text, for which Load writes no
  // script, so the assertion on the load results fails.
  const std::string weaponText((std::istreambuf_iterator<char>(weapons)), std::istreambuf_iterator<char>());
  const std::string traceText((std::istreambuf_iterator<char>(traces)), std::istreambuf_iterator<char>());
  Load(weaponText, traceText);
  ASSERT_TRUE(loadedWeapons && loadedTraces) << log_;
  EXPECT_TRUE(log_.empty()) << log_;
  const char* const bases[] = {"WeaponBow", "WeaponDynamiteStick", "WeaponPistolCogswell", "WeaponPistolPeacemaker",
                               "WeaponPistolWalker", "WeaponPistolDerringer", "WeaponPistolLemant",
                               "WeaponPistolSchofield", "WeaponRifleRemington", "WeaponRifleRemingtonSawOff",
                               "WeaponRifleWinchesterScope", "WeaponRifleWinchester", "WeaponRifleSharpsScope",
                               "WeaponRifleSharps"};
  // Fourteen bases with three endings make 42 names, such as "WeaponBowAlphaNet".
  for (const char* base : bases) {
    for (const char* set : {"Net", "AlphaNet", "BetaNet"}) {
      const std::string name = std::string(base) + set;
      const WeaponDefinition* weapon = table->FindWeapon(name.c_str());
      ASSERT_NE(weapon, nullptr) << name;
      // A component name that resolves to nothing is stored as null, so these two checks also
      // catch a misspelled AI or ammunition name in the script.
      EXPECT_NE(weapon->ai, nullptr) << name;
      EXPECT_NE(weapon->FindAmmo(0), nullptr) << name;
    }
  }
  EXPECT_NE(table->FindWeapon("WeaponPistolVolcanic"), nullptr);
  EXPECT_EQ(table->FindTraces("AttackKnife")->size(), 2u);
}

}  // namespace
}  // namespace rorirur_test
