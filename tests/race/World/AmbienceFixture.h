#pragma once
// The program's own game booted on the FrontierStorm or the Frontier, with
// the helpers the ambience tests share: objects by name, the level's nature,
// dump lines of some classes, and objects placed into the running level the
// way a level file places them (fields first, then their creation).

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/frame_loop.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ambience_test {

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class AmbienceFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // Boots the level as the program does, after the program's switches
  // given; with a recording, "-input=NAME -play" plays it.
  void Boot(const char* level, const std::string& recording = "", const std::string& switches = "") {
    levelSwitch = switches;
    if (!recording.empty()) levelSwitch += " -input=" + recording + " -play";
    levelSwitch += " -level";
    CopyBundledData();
    BootWithLevel(level);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // On to the run's frame `frame`, counted as -dump-world-at counts it.
  void ToFrame(int frame) { Frames(frame - static_cast<int>(engine::FrameLoop().GetFrameCount())); }
  static ILevel* Level() { return engine::world::RunningLevel(); }
  static Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
  template <class T>
  static T* Named(const char* name) {
    return Level() ? dynamic_cast<T*>(Level()->GetObjectByName(name)) : nullptr;
  }
  static std::string DumpLine(const CRTTI& record) {
    return Level() ? engine::world::DumpObjects(*Level(), {&record}) : "";
  }
  RaceCarQuad* PlayerQuad() {
    GameModeKelvo* mode = CurrentRaceMode();
    return mode ? dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer()) : nullptr;
  }
  // Places an object of the class in the running level: `set` fills its
  // fields before its creation, as a level file's lines would.
  template <class T>
  static T* Place(const char* name, const vec3& at, const std::function<void(T&)>& set = {}) {
    if (!Module()) return nullptr;
    auto* object = dynamic_cast<T*>(Module()->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<IControlObject, T>) object->SetWorldPosition(at);
    if (set) set(*object);
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    return object;
  }
  // A quick save of the running level loaded straight back, as the game's
  // own save and load do it.
  void SaveAndLoad(const char* name) {
    auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
    ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), name, nullptr, description, L"", nullptr),
              SgResult::kOk);
    g_pBrimelGame->DestroyActiveGameModule(false);
    Frames(1);
    BrimelGame::LoadLevel(name, nullptr);
    Frames(1);
    RunThroughLoadingScreen();
  }
};

}  // namespace ambience_test
