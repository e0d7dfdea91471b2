// The objectives manager over objectives and locations made in a level: its
// order, the start states, what reaches the owner and the maps, the current
// objective, and the locations it makes for objects that follow one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Objectives/NetObjectives.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/Objectives/ObjectivesFixture.h"

namespace objectives_test {

// The one definition of the static member the fixture header declares. LocationTest.cpp uses the
// same fixture, so it links only together with this file.
CRTTIGameScript<ObjectivesLevel> ObjectivesLevel::s_RTTI("ObjectivesLevel", 0x2F9A0, &NoRTTIFields,
                                                         &rorirur_test::TestLevel::s_RTTI);

// A pickup that shows itself on the maps while it lies about.
class Pickup : public GameObject, public IObjectLocation {
 public:
  static CRTTIGameScript<Pickup> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsLocationActive() const override { return active; }
  int GetLocationIcon() const override { return icon; }
  std::string GetLocationName() const override { return GetName(); }
  void SetObjectLocation(ObjectLocation* location) override { own = location; }
  ObjectLocation* GetObjectLocation() const override { return own; }
  // The flag and the icon are what the pickup wishes for its marker. A change made here reaches
  // the location with the manager's next OnFrame.
  bool active = true;
  int icon = 5;
  ObjectLocation* own = nullptr;
};
CRTTIGameScript<Pickup> Pickup::s_RTTI("ObjectivesPickup", 0x2F9A1, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// By id: a deleted object is never touched again.
bool IsLive(int id) { return engine::ObjectManager().FindObjectByID(id) != nullptr; }

TEST_F(ObjectivesTest, ObjectivesGoInFrontOfTheirNumberAndLocationsBehindTheirLayer) {
  Objective* first = MakeObjective("First", 2);
  Objective* second = MakeObjective("Second", 1);
  Objective* third = MakeObjective("Third", 1);
  Location* a = MakeLocation("A", 2);
  Location* b = MakeLocation("B", 1);
  Location* c = MakeLocation("C", 1);
  ObjectivesManager* manager = StartManager();
  // Equal numbers come out newest first: Third was made after Second, both have 1, and Third
  // leads. First has 2 and goes last although it was made first.
  EXPECT_EQ(manager->GetObjectives(), (std::vector<Objective*>{third, second, first}));
  // Equal layers keep the order in which they were made, the reverse of objectives: B before C in
  // layer 1, then A in layer 2.
  EXPECT_EQ(manager->GetLocations(), (std::vector<Location*>{b, c, a}));
  // With false the index counts through the whole list from zero, so the third entry gives 2.
  EXPECT_EQ(manager->GetObjectiveIndex(first, false), 2);
  // A layer change files the location anew, behind the others of its layer.
  b->SetLayer(2);
  EXPECT_EQ(manager->GetLocations(), (std::vector<Location*>{c, a, b}));
}

TEST_F(ObjectivesTest, StartStatesFollowTheObjectiveAndTheOwnerHearsOnlyNotifyingObjectives) {
  Location* quiet = MakeLocation("QuietMark");
  Location* loud = MakeLocation("LoudMark");
  Location* alone = MakeLocation("Alone");
  // Set after creation but before the manager starts, and it still counts, because the start
  // states are applied when the manager starts.
  alone->bEnableOnStart = false;
  auto* silent = Make<Objective>("Silent");
  silent->cLocation = quiet;
  silent->bNotifyPlayer = false;
  silent->bEnableOnStart = false;
  Created(silent);
  Objective* spoken = MakeObjective("Spoken", 1, loud, false);
  ObjectivesManager* manager = StartManager();
  // QuietMark's own start flag was left alone; it is off because its objective starts disabled.
  // Alone has no objective and follows its own flag.
  EXPECT_FALSE(quiet->IsEnabled());
  EXPECT_FALSE(alone->IsEnabled());
  EXPECT_EQ(quiet->GetObjective(), silent);
  EXPECT_EQ(manager->GetLocationObjective(alone), nullptr);

  engine::Tools().SetTime(5.0);
  silent->Enable();
  EXPECT_TRUE(quiet->IsEnabled()) << "its location comes up all the same";
  EXPECT_TRUE(level->changed.empty());
  // Spoken was left with its default for notifying, so the owner hears of this change, while the
  // one to Silent left the list empty.
  spoken->Enable();
  EXPECT_TRUE(loud->IsEnabled());
  EXPECT_EQ(level->changed, (std::vector<IGSObject*>{spoken}));

  // Once more on an enabled objective, and off twice: no word, no new time.
  engine::Tools().SetTime(9.0);
  spoken->Enable();
  EXPECT_EQ(level->changed.size(), 1u);
  // The second Enable at 9.0 changes nothing, so the time stays at 5.0 from the first. The first
  // Disable, also at 9.0, is a real change and stamps 9.0, which the repeat at 12.0 leaves alone.
  // GetCurrentObjective depends on these times, so a stamp without a change would alter which
  // objective is current.
  EXPECT_FLOAT_EQ(spoken->GetLastChangeTime(), 5.0f);
  spoken->Disable();
  EXPECT_FALSE(loud->IsEnabled());
  engine::Tools().SetTime(12.0);
  spoken->Disable();
  EXPECT_FLOAT_EQ(spoken->GetLastChangeTime(), 9.0f);
}

TEST_F(ObjectivesTest, AccomplishingTwiceTellsTheOwnerOnceAndMarksTheLocation) {
  Location* mark = MakeLocation("Mark");
  Objective* objective = MakeObjective("Goal", 1, mark);
  StartManager();
  objective->Accomplish();
  objective->Accomplish();
  EXPECT_EQ(level->tips, 1);
  EXPECT_TRUE(mark->IsAccomplished());
  // Undoing clears the mark on the objective and on its location together, so the two do not drift
  // apart.
  objective->Unaccomplish();
  EXPECT_FALSE(objective->IsAccomplished());
  EXPECT_FALSE(mark->IsAccomplished());
  // A state set on the objective is passed on to its location. State 4 reads as Failed in the
  // debug text.
  objective->SetState(4);
  EXPECT_EQ(mark->GetState(), 4);
  EXPECT_EQ(objective->GetDebugText(), "OBJECTIVE id: 1, name: text_Goal, state: Failed");
}

TEST_F(ObjectivesTest, WithoutAManagerAnObjectiveIgnoresEveryCall) {
  Location* mark = MakeLocation("Mark");
  Objective* objective = MakeObjective("Goal", 1, mark);
  objective->Disable();
  objective->Accomplish();
  objective->SetState(3);
  // Before a manager exists an objective already reads as enabled, so it is Disable that shows a
  // call being ignored. A location reads as disabled, so Enable shows it there. The change time of
  // -1 means no change has been recorded.
  EXPECT_TRUE(objective->IsEnabled());
  EXPECT_FALSE(objective->IsAccomplished());
  EXPECT_EQ(objective->GetState(), 0);
  EXPECT_FLOAT_EQ(objective->GetLastChangeTime(), -1.0f);
  mark->Enable();
  EXPECT_FALSE(mark->IsEnabled());
}

TEST_F(ObjectivesTest, TheShortTextFallsBackToTheLongOne) {
  auto* plain = Make<Objective>("Plain");
  plain->sTextID = qrv::string("long_text");
  Created(plain);
  auto* both = Make<Objective>("Both");
  both->sTextID = qrv::string("long_text");
  both->sShortTextID = qrv::string("short_text");
  Created(both);
  StartManager();
  // The short text was not set on Plain, so its empty value gives way to the long one.
  EXPECT_EQ(plain->GetShortTextId(), "long_text");
  EXPECT_EQ(both->GetShortTextId(), "short_text");
}

TEST_F(ObjectivesTest, AClientTakesTheReplicatedStateFirstAndTellsItsLocationOnce) {
  Location* mark = MakeLocation("Mark");
  Objective* objective = MakeObjective("Goal", 1, mark);
  StartManager();
  level->manager->ActivateMap(&map);
  // Activating the map has already reported the location once. Clearing the list leaves just what
  // the replicated data causes.
  map.updates.clear();
  objective->repl_State = 4;
  objective->repl_Accomplished = false;
  objective->repl_Enabled = true;
  objective->repl_LastChangeStateTime = 33.0f;
  // State, accomplished flag, enabled flag and time arrive as one set, and the map gets one update
  // for all of them. The owner hears nothing, neither a change nor a tip, and the change time is
  // the replicated 33.0, not the local clock's 1.0.
  objective->OnReplicateResolve();
  EXPECT_EQ(objective->GetState(), 4);
  EXPECT_EQ(mark->GetState(), 4);
  EXPECT_EQ(map.updates, (std::vector<IObjectiveLocation*>{mark}));
  EXPECT_TRUE(level->changed.empty());
  EXPECT_EQ(level->tips, 0);
  EXPECT_FLOAT_EQ(objective->GetLastChangeTime(), 33.0f);
}

TEST_F(ObjectivesTest, AMapHearsEveryLocationOnceAndLosesItsMarkersWhenItLeaves) {
  Location* a = MakeLocation("A");
  Location* b = MakeLocation("B");
  ObjectivesManager* manager = StartManager();
  manager->ActivateMap(&map);
  // Activating a map that is already active does not report the locations again, so the list holds
  // A and B once.
  manager->ActivateMap(&map);
  EXPECT_EQ(map.updates, (std::vector<IObjectiveLocation*>{a, b}));
  manager->DeactivateMap(&map);
  // Both locations were reported before, so a third update here would mean the map still receives
  // changes after it was deactivated.
  a->Disable();
  EXPECT_EQ(map.updates.size(), 2u) << "an inactive map hears no changes";
  manager->UnregisterMap(&map);
  // A second unregister is harmless: the markers are cleared once over all these calls.
  manager->UnregisterMap(&map);
  EXPECT_EQ(map.cleared, 1);
}

TEST_F(ObjectivesTest, TheCurrentObjectiveIsTheLatestChangedOpenOneAndTheEarlierOnATie) {
  Objective* early = MakeObjective("Early", 1);
  Objective* late = MakeObjective("Late", 2);
  ObjectivesManager* manager = StartManager();
  EXPECT_EQ(manager->GetCurrentObjective(), early) << "both unchanged since the start";
  engine::Tools().SetTime(4.0);
  // A change of state stamps the time 4.0, which puts Late ahead of Early.
  late->SetState(1);
  EXPECT_EQ(manager->GetCurrentObjective(), late);
  // An accomplished objective drops out of the choice even though its change is the latest, which
  // leaves Early. Disabling Early takes out the last candidate, and the result is null, so callers
  // must be ready for that.
  late->Accomplish();
  EXPECT_EQ(manager->GetCurrentObjective(), early);
  early->Disable();
  EXPECT_EQ(manager->GetCurrentObjective(), nullptr);
}

TEST_F(ObjectivesTest, LocationsTakeNumbersFromAMillionAndFollowTheirObject) {
  Location* a = MakeLocation("A");
  Location* b = MakeLocation("B");
  StartManager();
  EXPECT_EQ(a->GetId(), 1000000);
  EXPECT_EQ(b->GetId(), 1000001);
  // Without a tip the text ends after the id. Compare the longer form in LocationTest.cpp, where a
  // location with a tip also shows its icon and state.
  EXPECT_EQ(a->GetDebugText(), "LOC id:1000000");
}

TEST_F(ObjectivesTest, ALocationForAPickupComesAndGoesWithIt) {
  auto* pickup = Created(Make<Pickup>("Gold"));
  ObjectivesManager* manager = StartManager();
  manager->ActivateMap(&map);
  ObjectLocation* location = manager->CreateObjectLocation(pickup);
  ASSERT_NE(location, nullptr);
  // Id and base pointer are taken while the location is alive. After the deletion the id is looked
  // up and the pointer is merely compared, so the dead object is not read.
  const int locationId = location->GetID();
  const IObjectiveLocation* marker = location;
  EXPECT_EQ(pickup->GetObjectLocation(), location);
  // Asking again for the same object returns the existing location, and the manager's list does
  // not grow.
  EXPECT_EQ(manager->CreateObjectLocation(pickup), location) << "one location an object";
  EXPECT_EQ(manager->GetObjectLocations().size(), 1u);
  // The pickup reports the name "Gold", and the marker's text has "_location" added to it.
  EXPECT_EQ(location->GetDisplayText(), "Gold_location");
  EXPECT_EQ(location->GetDebugText(), "OBJLOC");

  // The frame's refresh follows the object's wishes.
  manager->OnFrame();
  EXPECT_TRUE(location->IsEnabled());
  EXPECT_EQ(location->GetLocationIconType(), 5);
  pickup->active = false;
  manager->OnFrame();
  EXPECT_FALSE(location->IsEnabled());

  // Destroying undoes every link: the pickup's pointer, the manager's entry, the object itself and
  // the marker on the map. A pointer left in the pickup would lead to a deleted location.
  manager->DestroyObjectLocation(pickup);
  EXPECT_EQ(pickup->GetObjectLocation(), nullptr);
  EXPECT_TRUE(manager->GetObjectLocations().empty());
  EXPECT_FALSE(IsLive(locationId));
  EXPECT_NE(std::find(map.removals.begin(), map.removals.end(), marker), map.removals.end());
}

TEST_F(ObjectivesTest, AFinalShutdownLeavesTheMadeLocationsToTheLevel) {
  auto* kept = Created(Make<Pickup>("Kept"));
  auto* dropped = Created(Make<Pickup>("Dropped"));
  ObjectivesManager* manager = StartManager();
  ObjectLocation* keptLocation = manager->CreateObjectLocation(kept);
  ASSERT_NE(keptLocation, nullptr);
  // A final shutdown does not delete the location, but it cuts the links both ways, so neither the
  // pickup nor the location still refers to the other or to the manager.
  manager->Shutdown(true);
  EXPECT_TRUE(IsLive(keptLocation->GetID()));
  EXPECT_EQ(kept->GetObjectLocation(), nullptr);
  EXPECT_EQ(keptLocation->GetManager(), nullptr);

  // A manager that was shut down can be started again with Initialize and then makes locations as
  // before.
  manager->Initialize(level);
  ObjectLocation* droppedLocation = manager->CreateObjectLocation(dropped);
  ASSERT_NE(droppedLocation, nullptr);
  const int droppedId = droppedLocation->GetID();
  // A shutdown that is not final deletes the location the manager made, unlike the one above.
  manager->Shutdown(false);
  EXPECT_FALSE(IsLive(droppedId));
}

TEST_F(ObjectivesTest, ObjectivesAndLocationsDestroyedEarlyLeaveTheManagerAndItsMaps) {
  Location* mark = MakeLocation("Mark");
  Objective* objective = MakeObjective("Goal", 1, mark);
  ObjectivesManager* manager = StartManager();
  manager->ActivateMap(&map);
  // The objective takes itself out of the manager's list and clears the location's pointer back to
  // it. The location itself lives on and is deleted separately below.
  objective->DeleteThis();
  EXPECT_TRUE(manager->GetObjectives().empty());
  EXPECT_EQ(mark->GetOwningObjective(), nullptr);
  // Converted to the base pointer before the deletion, since afterwards it may only be compared.
  IObjectiveLocation* marker = mark;
  mark->DeleteThis();
  EXPECT_TRUE(manager->GetLocations().empty());
  EXPECT_EQ(map.removals, (std::vector<IObjectiveLocation*>{marker}));
  // Nothing dangles for the level's end.
  manager->Shutdown(false);
  // The location had already left the manager, so the shutdown does not report its removal a
  // second time.
  EXPECT_EQ(map.removals.size(), 1u);
}

TEST_F(ObjectivesTest, NetworkObjectivesAreNumberedPerSideAndAccomplishedByTheirState) {
  auto make = [this](const char* name, int order, ETeam team) {
    auto* objective = Make<NetObjective>(name);
    objective->iObjectiveOrderNumber = order;
    // Order number and team are set before Created completes the objective, so it is filed with
    // its final values.
    objective->m_Team = team;
    return Created(objective);
  };
  NetObjective* blueLate = make("BlueLate", 5, ETeam::BLUE);
  NetObjective* red = make("Red", 1, ETeam::RED);
  NetObjective* blueEarly = make("BlueEarly", 2, ETeam::BLUE);
  level->manager = dynamic_cast<ObjectivesManager*>(level->CreateObject(&NetObjectivesManager::s_RTTI, true, nullptr));
  level->manager->SetOwner(level);
  // With true the index counts within the objective's own team. The whole list runs Red (1),
  // BlueEarly (2), BlueLate (5), so BlueLate is 1 among the blue ones but 2 overall, while Red and
  // BlueEarly are both 0 in their teams.
  EXPECT_EQ(level->manager->GetObjectiveIndex(blueEarly, true), 0);
  EXPECT_EQ(level->manager->GetObjectiveIndex(blueLate, true), 1);
  EXPECT_EQ(level->manager->GetObjectiveIndex(red, true), 0);
  EXPECT_EQ(level->manager->GetObjectiveIndex(blueLate, false), 2);
  // The level has no game mode of its own: no server decides, nothing is accomplished.
  red->SetState(3);
  EXPECT_FALSE(red->IsAccomplished());
  red->m_AdditionalAction = EAdditionalActionOnObjectiveAccomplish::SetAccomplishedState;
  // Back to 0 first, so that the 3 found at the end can come from Accomplish alone, which sets
  // that state because of the additional action chosen above.
  red->SetState(0);
  red->Accomplish();
  EXPECT_EQ(red->GetState(), 3);
}

}  // namespace
}  // namespace objectives_test
