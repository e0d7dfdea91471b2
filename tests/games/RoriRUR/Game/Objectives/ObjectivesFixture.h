/*
 * Sets up a fresh level for each test, with the clock at 1.0, and brings objects up in separate
 * steps. Make returns an object whose creation is still open, so that a test can set its fields
 * before Created completes it. StartManager then ties manager and level together in both
 * directions: objects reach the manager through the level, and the manager reports back into the
 * level's records. Objects made before that call are there for the manager to collect when it
 * starts.
 */
#pragma once
// A level that owns an objectives manager and records what the manager
// tells its owner, with objectives, locations and maps made in it the way a
// level file makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Objectives/Location.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace objectives_test {

class ObjectivesLevel : public rorirur_test::TestLevel, public IObjectivesManagerLevel, public IObjectivesManagerOwner {
 public:
  static CRTTIGameScript<ObjectivesLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetObjectivesManager() const override { return manager; }
  // Repeats are kept, so the length of the list tells how often the owner was told.
  void ObjectiveChanged(IGSObject* objective) override { changed.push_back(objective); }
  void ObjectiveTip() override { ++tips; }
  IGSObject* GetOwnerModule() override { return this; }

  // Null until a manager is started. Until then objectives and locations ignore calls that would
  // change them.
  ObjectivesManager* manager = nullptr;
  std::vector<IGSObject*> changed;
  int tips = 0;
};

// A map as the manager sees it: what it was told, in order.
class RecordingMap : public ILocationMap {
 public:
  void UpdateLocation(IObjectiveLocation* location) override { updates.push_back(location); }
  void RemoveLocation(IObjectiveLocation* location) override { removals.push_back(location); }
  void RemoveAllMarkers() override { ++cleared; }
  std::vector<IObjectiveLocation*> updates;
  // May hold locations that have since been deleted, so compare these pointers but do not follow
  // them.
  std::vector<IObjectiveLocation*> removals;
  int cleared = 0;
};

class ObjectivesTest : public rorirur_test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ResetPlacedObjectNumbers();
    level = dynamic_cast<ObjectivesLevel*>(engine::ObjectManager().CreateObject(&ObjectivesLevel::s_RTTI, "Level"));
    // The member declared below hides the one in SaveTest. Both must point to the same level, or
    // the base class would work without this one.
    SaveTest::level = level;
    engine::Tools().SetTime(1.0);
  }
  template <typename T>
  T* Make(const char* name) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    object->SetMarks(SaveMarks::kSaveable);
    return object;
  }
  template <typename T>
  T* Created(T* object) {
    object->CompleteCreation(true);
    object->OnPostCreate();
    return object;
  }
  Objective* MakeObjective(const char* name, int order, Location* location = nullptr, bool onStart = true) {
    auto* objective = Make<Objective>(name);
    objective->iObjectiveOrderNumber = order;
    // The text id is built from the name: "Goal" gets "text_Goal".
    objective->sTextID = qrv::string((std::string("text_") + name).c_str());
    objective->cLocation = location;
    objective->bEnableOnStart = onStart;
    return Created(objective);
  }
  Location* MakeLocation(const char* name, int layer = 0) {
    auto* location = Make<Location>(name);
    location->m_Layer = static_cast<ELocationLayer>(layer);
    return Created(location);
  }
  ObjectivesManager* StartManager() {
    level->manager = dynamic_cast<ObjectivesManager*>(level->CreateObject(&ObjectivesManager::s_RTTI, true, nullptr));
    // The level already holds the manager here, so a call to GetObjectivesManager while the owner
    // is being set finds it.
    level->manager->SetOwner(level);
    return level->manager;
  }
  ObjectivesLevel* level = nullptr;
  // Outlives the level, whose locations tell it when they go.
  RecordingMap map;
};

}  // namespace objectives_test
