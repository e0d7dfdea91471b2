#pragma once
// The race game booted by class name with the bundled sample data, and a
// level holding one rider model that carries an animation graph: the graph
// loads the rider's animation script when the model is created and is
// updated in the model's post-update, resumed while the rider is active and
// paused while it is not.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/process_binding.h"
#include "race/Quad/Rider/DriverAnimGraph.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace quad_test {

inline constexpr const char* kRiderAnimScript = "Data/Characters/GameDriverAnims.scr";

class AnimGraphTestRider : public ModelObject {
 public:
  static CRTTIGameScript<AnimGraphTestRider> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override {
    ModelObject::OnCreate();
    graph.SetModel(this);
    graph.Load(kRiderAnimScript);
    RegisterFrameHandler(1);
  }
  void OnPostUpdate() override {
    if (!active) {
      graph.Pause();
      return;
    }
    graph.Resume();
    graph.UpdateAll(GetTimeDelta());
    // Every (re)start of a clip, in order.
    if (IsAnimPlaying() && GetAnimStartTime() != lastStart) {
      lastStart = GetAnimStartTime();
      started.emplace_back(GetAnimName());
    }
  }

  DriverAnimGraph graph;
  bool active = true;
  double lastStart = -1.0;
  std::vector<std::string> started;
};

class RiderLevelTest : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
  }
  void TearDown() override {
    if (level) engine::UnloadLevel(level);
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }

  // Loads (or reloads) the level with these objects (level-file text).
  ILevel* LoadLevelObjects(const std::string& objects) {
    if (level) engine::UnloadLevel(level);
    WriteDataFile("levels/rider.lvl", "!object(s, s)\n!text(s, s)\n!ref(s, s)\n!position(v3)\n" + objects);
    engine::FrameLoop().SetStep(1.0 / 60.0);
    level = engine::LoadLevel("Level", (dir_ / "data" / "levels" / "rider.lvl").string().c_str());
    return level;
  }
  // A level of one animated rider model at `position`.
  AnimGraphTestRider* LoadRiderLevel(const char* position = "[0, 0, 0]") {
    if (!LoadLevelObjects(std::string("object(\"AnimGraphTestRider\", \"Rider\") {\n"
                                      "  text(\"m_sMeshName\", \"quad_male_01.msh\")\n  position(") +
                          position + ")\n}\n")) {
      return nullptr;
    }
    return dynamic_cast<AnimGraphTestRider*>(level->GetObjectByName("Rider"));
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }

  IGame* booted = nullptr;
  ILevel* level = nullptr;
};

}  // namespace quad_test
