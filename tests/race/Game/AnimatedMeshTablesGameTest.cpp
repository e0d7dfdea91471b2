// The animated meshes of the Frontier as the program boots it: the riders'
// mesh gets its animation-id table built once and left in the write
// directory's cache folder; a second start of the game loads the very same
// file and writes nothing, and the rider's being animations are asked for
// by packed id through that table.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace animated_mesh_test {
namespace {

class AnimatedMeshTablesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  void BootFrontier() {
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // The game goes as the program's end takes it; the data and the write
  // directory stay for the next start.
  void EndGame() {
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    booted = nullptr;
    engine::ResetEngine();
    ResetProcessState();
  }
  std::filesystem::path CacheFolder() const { return dir_ / "cache" / "animations"; }
  std::vector<uint8_t> Bytes(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> files;
    if (!std::filesystem::exists(CacheFolder())) return files;
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder())) {
      files.push_back(entry.path().filename().string());
    }
    // A folder lists in no set order.
    std::sort(files.begin(), files.end());
    return files;
  }
  // Every rider of the running race: the models wearing the rider's mesh.
  static std::vector<IModelObject*> Riders() {
    std::vector<IModelObject*> riders;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      auto* model = dynamic_cast<IModelObject*>(object);
      if (model && AnimatedMeshProperties::GetBaseName(model->GetMeshName()) == "quad_male_01.msh") {
        riders.push_back(model);
      }
    }
    return riders;
  }
  static size_t LinesWith(const fs::crashlog::Capture& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos;
    return count;
  }
};

TEST_F(AnimatedMeshTablesGameTest, SecondStartLoadsTheFileTheFirstBuilt) {
  std::vector<uint8_t> first;
  {
    fs::crashlog::Capture log;
    BootFrontier();
    Seconds(1.0);
    EXPECT_EQ(LinesWith(log, "quad_male_01.msh: animation-id table built into animations/quad_male_01.aid"), 1u)
        << log.text();
    EXPECT_EQ(LinesWith(log, "animation-id table loaded"), 0u) << log.text();
    first = Bytes(CacheFolder() / "quad_male_01.aid");
    // Only meshes with an animation list have a table: the rider's, the
    // town's two human bodies', the yard deputy's and the showman's.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"frontier_deputy.aid", "frontier_human.aid",
                                                      "frontier_showman.aid", "frontier_townsman_human.aid",
                                                      "quad_male_01.aid"}));
    EndGame();
  }
  ASSERT_GT(first.size(), 24u);
  const auto written = std::filesystem::last_write_time(CacheFolder() / "quad_male_01.aid");

  fs::crashlog::Capture log;
  BootFrontier();
  Seconds(1.0);
  EXPECT_EQ(LinesWith(log, "quad_male_01.msh: animation-id table loaded from animations/quad_male_01.aid"), 1u)
      << log.text();
  EXPECT_EQ(LinesWith(log, "built"), 0u) << log.text();
  EXPECT_EQ(Bytes(CacheFolder() / "quad_male_01.aid"), first);
  EXPECT_EQ(std::filesystem::last_write_time(CacheFolder() / "quad_male_01.aid"), written);
}

TEST_F(AnimatedMeshTablesGameTest, RidersResolveTheirBeingAnimationsByPackedId) {
  BootFrontier();
  Seconds(1.0);
  const std::vector<IModelObject*> riders = Riders();
  ASSERT_FALSE(riders.empty());
  const GameBeingAnimations& beings = *GameBeingAnimations::GetInstance();
  // The rider's list names the stand and the walks after clips of his mesh.
  const struct {
    int32_t move;
    const char* clip;
  } cases[] = {{0, "idle_01"}, {128, "front_01"}, {130, "front_02"}, {160, "right_01"}, {176, "left_01"}};
  for (IModelObject* rider : riders) {
    for (const auto& c : cases) {
      const int32_t id = beings.ComposeId(0, 0, c.move, 0, 0, 1);
      const int clip = rider->GetAnimID(id);
      ASSERT_GE(clip, 0) << c.clip;
      EXPECT_EQ(rider->GetMeshDescription()->animations[static_cast<size_t>(clip)].name, c.clip);
    }
    // The sprint is not in his list: it resolves to nothing.
    EXPECT_EQ(rider->GetAnimID(beings.ComposeId(0, 0, 131, 0, 0, 1)), -1);
  }
}

}  // namespace
}  // namespace animated_mesh_test
