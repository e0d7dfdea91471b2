// The family of the designer's activities: its table against the numbers
// and the set the scenario choice uses, the classes the game has made from
// it, and the ways a running one lets events through when there is no
// activity.
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/rtti.h"
#include "tests/games/RoriRUR/Game/AI/Scenarios/EditorBlockingCases.h"

namespace {

// Walks the family's table and holds each row against the sources that must agree with it: the
// index lookup by name, the editor set and, where a class is registered, an instance made from its
// record. The numbers and the set are checked for all 33 rows, the type id, short name and
// instance just for rows with a class. A row added to the table therefore needs its index, its set
// flag and its class changed together.
TEST(EditorScenariosTest, TheTableAgreesWithTheNumbersTheSetAndTheClassesTheGameHas) {
  int count = 0;
  const EditorScenarioEntry* table = editor_scenarios::Catalogue(count);
  ASSERT_EQ(count, 33);
  int built = 0;
  for (int i = 0; i < count; ++i) {
    const EditorScenarioEntry& entry = table[i];
    EXPECT_EQ(scenario_index::Take(entry.name), entry.index) << entry.name;
    EXPECT_EQ(scenario_index::EditorSet().Test(entry.index), entry.inEditorSet) << entry.name;
    // Compares addresses: a second row with the same name would fail here, as one name can find
    // only one row.
    EXPECT_EQ(editor_scenarios::Find(entry.name), &entry);
    CRTTI* record = engine::rtti::FindClassByName(entry.name);
    if (!record) continue;
    ++built;
    EXPECT_EQ(record->GetClassId(), entry.typeId) << entry.name;
    std::unique_ptr<CRTTIObject> made(record->CreateNativeInstance());
    auto* scenario = dynamic_cast<Scenario*>(made.get());
    ASSERT_NE(scenario, nullptr) << entry.name;
    EXPECT_EQ(scenario->GetScenarioIndex(), entry.index) << entry.name;
    EXPECT_STREQ(scenario->GetShortName(), entry.shortName) << entry.name;
    EXPECT_FALSE(scenario->IsSpecial()) << entry.name;
  }
  // Rows without a class are skipped above, so this floor keeps the test from passing with hardly
  // any class checked.
  EXPECT_GE(built, 13) << "none, appear, move, follow, lead, fly, the animations and looks, the ledges";
  EXPECT_FALSE(editor_scenarios::Find("EditorCannon")->inEditorSet);
  EXPECT_FALSE(editor_scenarios::Find("EditorFollow")->inEditorSet);
  EXPECT_EQ(editor_scenarios::Find("StopAndWait"), nullptr) << "not of the family";
}

TEST(EditorScenariosTest, WithoutAnActivityEachWayOfBlockingAnswersAsItsVariantSays) {
  using editor_scenarios::Blocking;
  // A null controller stands for having no activity. The answers follow the order of kEvents, so
  // the lone false in the last row is the scenario's end.
  editor_blocking::ExpectBlocking(nullptr, {
      {Blocking::kNever, {false, false, false, false, false}},
      {Blocking::kCriticalNoActivityBlocks, {true, true, true, true, true}},
      {Blocking::kCritical, {false, false, false, false, false}},
      {Blocking::kCriticalMicroBehaviorEndAllowed, {false, false, false, false, false}},
      {Blocking::kCriticalBurningStopAllowed, {false, false, false, false, false}},
      {Blocking::kCriticalScenarioEndAllowed, {true, true, true, true, true}},
      {Blocking::kAllButScenarioEnd, {true, false, true, true, true}},
  });
}

}  // namespace
