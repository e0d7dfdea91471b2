/*
 * Provides the ground the save tests stand on. SetUp resets the engine and binds the global
 * service pointers, MakeLevel then creates the level, and Make adds objects marked for saving to
 * it. TearDown unloads the level while the services are still bound, and clears the pointers last.
 */
#pragma once
// A fresh engine bound to the library's service pointers, a level to save and
// load, and small saveable classes for the save tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

namespace rorirur_test {

inline constexpr int kCrateId = 0x2F301;
inline constexpr int kBarrelId = 0x2F302;
inline constexpr int kCargoId = 0x2F303;
inline constexpr int kLevelId = 0x2F304;
// Load compares these chunk ids with the one it finds, so a class's Save and Load must use the
// same constant.
inline constexpr int kCrateChunk = 2001;
inline constexpr int kCargoChunk = 2002;

// A level that can be saved as the level object (id 0).
class TestLevel : public ILevel, public ISaveGame {
 public:
  static CRTTIGameScript<TestLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  // The score goes straight into the chunk it is handed, with no chunk of its own, so Load must
  // read exactly this one int.
  void Save(ISaveFile* file) override { SgChunkOf(file)->WriteInt(score); }
  void Load(ISaveFile* file) override { score = SgChunkOf(file)->ReadInt(); }
  int64_t GetSaveVersion() const override { return saveVersion; }

  int score = 0;
  // Tests change this to make a level disagree with a save: a load is refused when the two
  // versions differ.
  int64_t saveVersion = kSgDescriptionSaveVersion;
};

// A plain saveable object that a crate owns.
class Cargo : public CRTTIObject, public ISaveGame {
 public:
  static CRTTINative<Cargo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override { ++postLoads; }

  int weight = 0;
  int postLoads = 0;
};

// A game object with its own chunk nested around GameObject's, a reference,
// an owned plain object and a payload.
class Crate : public GameObject {
 public:
  static CRTTIGameScript<Crate> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The crate owns its cargo, but target is only a reference and is left alone.
  ~Crate() override { delete cargo; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // Ids are recorded instead of pointers, so the order can still be checked after objects are
  // gone.
  void PostLoad() override { postLoadOrder.push_back(GetID()); }

  int value = 0;
  std::string payload;
  ISaveGame* target = nullptr;
  Cargo* cargo = nullptr;
  static std::vector<int> postLoadOrder;
};

// A second game object class, for the case where a saved crate's id is held by something that is
// not a crate.
class Barrel : public GameObject {
 public:
  static CRTTIGameScript<Barrel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    g_pGame = nullptr;
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    Crate::postLoadOrder.clear();
  }
  void TearDown() override {
    // Tests that use only the helpers make no level, hence the check.
    if (level) engine::UnloadLevel(level);
    SgController::GetInstance().SetSaveManager(nullptr);
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // This overwrites the level pointer, so a test that calls it twice must unload the earlier level
  // itself.
  TestLevel* MakeLevel() {
    level = dynamic_cast<TestLevel*>(engine::ObjectManager().CreateObject(&TestLevel::s_RTTI, "Level"));
    return level;
  }
  // Needs MakeLevel first. An object made with fromLevelFile false counts as made in play: a load
  // removes it if the save does not list it, and creates it again if the save does and it is
  // missing.
  template <typename T>
  T* Make(const char* name, bool fromLevelFile = true) {
    auto* object = dynamic_cast<T*>(level->CreateObject(&T::s_RTTI, true, name));
    object->SetMarks(SaveMarks::kSaveable);
    if (fromLevelFile) object->SetGSOFlags(kGSOFlagLevelLoad);
    return object;
  }

  TestLevel* level = nullptr;
};

}  // namespace rorirur_test
