// Scripted AI command waypoints: the command names by index, the registry
// of chained waypoints, the editor's add and clone notices and the commands
// a waypoint answers for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/World/DSMWaypoint.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Gives each test a fresh level, though the waypoint registry is reached through a static function
// and is shared by all waypoints. Tests on it therefore compare with a starting size and not with
// zero.
class DSMWaypointTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // Compares pointers only and never reads through the waypoint.
  static bool Registered(const DSMWaypoint* waypoint) {
    const auto& registry = DSMWaypoint::PathRegistry();
    return std::find(registry.begin(), registry.end(), waypoint) != registry.end();
  }
  // A waypoint created from level text, so its fields are set before OnCreate.
  DSMWaypoint* LoadPath(const std::wstring& objects, const char* name) {
    engine::UnloadLevel(level);
    // Declares the two keywords the waypoint texts use, object and ref, before the objects
    // themselves.
    const std::wstring text = L"!object(s, s)\n!ref(s, s)\n" + objects;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "d.lvl"));
    // Null when the level fails to load, when no object has the name, or when the object is not a
    // DSMWaypoint.
    return level ? dynamic_cast<DSMWaypoint*>(level->GetObjectByName(name)) : nullptr;
  }
};

TEST_F(DSMWaypointTest, RegistersTheFourClassesAndNamesTheCommandsByIndex) {
  EXPECT_EQ(engine::rtti::FindClassById(0x225A2), &DSMCommandParameters::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x225A0), &DSMCommand::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x225A1), &DSMCommandAI::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x2259F), &DSMWaypoint::s_RTTI);
  EXPECT_EQ(DSMCommandAI::s_RTTI.GetBaseClass(), &DSMCommand::s_RTTI);
  EXPECT_EQ(DSMWaypoint::s_RTTI.GetBaseClass(), &EditorRenderableObject::s_RTTI);

  auto* command = Make<DSMCommandAI>("Command");
  const struct {
    int index;
    // Three indexes have names. The entries 3 and -1 sit just past either end and must give the
    // empty name without reading outside the table.
    const char* name;
  } cases[] = {{0, "UpsetBeh"}, {1, "LoiterBeh"}, {2, "MoveTo"}, {3, ""}, {-1, ""}};
  for (const auto& c : cases) {
    command->m_CommandIndex = c.index;
    EXPECT_EQ(command->GetCommandName(), c.name) << c.index;
  }
  // Compares the addresses of the returned references, not their text. The qualified call goes
  // straight to the base class version. The index is still -1 from the last case, so the derived
  // version also answers with its empty name.
  EXPECT_EQ(&command->DSMCommand::GetCommandName(), &command->GetCommandName())
      << "past the names: the one shared empty name";
}

TEST_F(DSMWaypointTest, OnlyAWaypointWithANextEntersTheRegistryAndLeavesItWhenDestroyed) {
  // Taken before loading, since waypoints from elsewhere may already be in the shared registry.
  const size_t before = DSMWaypoint::PathRegistry().size();
  // A refers to B, which is declared after it, so the reference has to be resolved before A
  // decides whether it has a next. B has none and must stay out of the registry.
  DSMWaypoint* first = LoadPath(
      L"object(\"DSMWaypoint\", \"A\") { ref(\"m_Next\", \"B\") }\nobject(\"DSMWaypoint\", \"B\")\n", "A");
  ASSERT_NE(first, nullptr);
  auto* last = dynamic_cast<DSMWaypoint*>(level->GetObjectByName("B"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(first->GetNext(), last);
  EXPECT_TRUE(Registered(first));
  EXPECT_FALSE(Registered(last));
  EXPECT_EQ(DSMWaypoint::PathRegistry().size(), before + 1);

  // The unregistered waypoint is deleted first, so the unchanged size shows that its removal does
  // not take another entry out by mistake.
  engine::ObjectManager().DeleteObject(last);
  EXPECT_EQ(DSMWaypoint::PathRegistry().size(), before + 1) << "a waypoint never registered leaves it as it was";
  engine::ObjectManager().DeleteObject(first);
  EXPECT_EQ(DSMWaypoint::PathRegistry().size(), before);
}

TEST_F(DSMWaypointTest, TheEditorLinksOnlyWaypointsAndCommandsAnswerInsideTheirRange) {
  auto* waypoint = Make<DSMWaypoint>("W");
  auto* other = Make<DSMWaypoint>("Other");
  auto* command = Make<DSMCommandAI>("C");
  // Set to a known waypoint first, so that an add notice which wrongly cleared or replaced the
  // link would show.
  waypoint->m_Next = other;
  waypoint->OnEditorObjectAdd(command, false);
  EXPECT_EQ(waypoint->m_Next, other) << "an add notice naming another class leaves m_Next";
  // The save mark follows an actual change: the refused command leaves it off, and the accepted
  // waypoint below turns it on.
  EXPECT_FALSE(waypoint->IsEditorAttributeMarkedToSave("m_Next"));
  auto* added = Make<DSMWaypoint>("Added");
  waypoint->OnEditorObjectAdd(added, false);
  EXPECT_EQ(waypoint->m_Next, added);
  EXPECT_TRUE(waypoint->IsEditorAttributeMarkedToSave("m_Next"));

  // Cloned: the source's next with the flag, none without; a waypoint clone
  // then becomes the next.
  auto* source = Make<DSMWaypoint>("Source");
  source->m_Next = other;
  // The clone here is a command, which cannot become the next itself, so the result depends on the
  // flag alone: true takes the source's next.
  waypoint->OnEditorObjectClone(source, command, true);
  EXPECT_EQ(waypoint->m_Next, other);
  // The same command with the flag off clears the link that the call above had set.
  waypoint->OnEditorObjectClone(source, command, false);
  EXPECT_EQ(waypoint->m_Next, nullptr);
  // With the flag off again, a clone that is a waypoint becomes the next, so the result is the
  // clone and not null.
  waypoint->OnEditorObjectClone(source, added, false);
  EXPECT_EQ(waypoint->m_Next, added);

  waypoint->m_Commands.push_back(command);
  // With one command in the list, 0 is the only valid index; 1 and -1 check both edges of the
  // range.
  EXPECT_EQ(waypoint->GetCommand(0), command);
  EXPECT_EQ(waypoint->GetCommand(1), nullptr) << "at the count: none";
  EXPECT_EQ(waypoint->GetCommand(-1), nullptr);
  command->m_CommandIndex = 1;
  waypoint->m_WaitTime = 3.5f;
  EXPECT_EQ(waypoint->GetWaitTime(), 3.5f);
  std::string state;
  waypoint->DescribeState(state);
  // The dump goes through the command's own name, so index 1 shows as LoiterBeh, and the wait time
  // is printed with two decimals: 3.5 becomes 3.50.
  EXPECT_EQ(state, "next=Added commands=[LoiterBeh] terrain=0 wait=3.50s");
}

}  // namespace
}  // namespace rorirur_test
