// A model's material swaps: a plain swap follows what a slot shows now, the
// original swap what the artist gave it, so a screen cycles its pictures by
// one name while a chain of plain swaps moves on from name to name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace engine_test {
namespace {

class MaterialSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    panel.SetMeshName("screen_panel.msh");
    ASSERT_TRUE(panel.LoadMesh());
  }
  void TearDown() override { engine::ResetEngine(); }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int slot = 0; slot < panel.GetMaterialsCount(); ++slot) out.push_back(panel.GetMaterialName(slot));
    return out;
  }
  IModelObject panel;
};

TEST_F(MaterialSwapTest, APlainSwapFollowsTheShownNameAndAnOriginalSwapTheArtistsName) {
  ASSERT_EQ(Shown(), (std::vector<std::string>{"frame.mat", "glow.mat", "Glow.mat"}));

  // Both screens answer to their name without case; the frame is left alone.
  EXPECT_TRUE(panel.ReplaceMaterial("GLOW.MAT", "on.mat", ""));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"frame.mat", "on.mat", "on.mat"}));
  EXPECT_FALSE(panel.ReplaceMaterial("glow.mat", "off.mat", "")) << "no slot shows the old name any more";
  EXPECT_TRUE(panel.ReplaceMaterial("on.mat", "off.mat", ""));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"frame.mat", "off.mat", "off.mat"}));

  // The original name reaches the screens whatever they show.
  EXPECT_TRUE(panel.ReplaceOriginalMaterial("glow.mat", "red.mat", ""));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"frame.mat", "red.mat", "red.mat"}));
  EXPECT_FALSE(panel.ReplaceOriginalMaterial("red.mat", "green.mat", "")) << "red is no slot's original";

  // An empty name or an unknown one changes nothing.
  EXPECT_FALSE(panel.ReplaceMaterial("frame.mat", "", ""));
  EXPECT_FALSE(panel.ReplaceOriginalMaterial("", "x.mat", ""));
  EXPECT_FALSE(panel.ReplaceMaterial("none.mat", "x.mat", ""));
  EXPECT_EQ(panel.GetMaterialName(3), nullptr);

  IModelObject bare;
  EXPECT_FALSE(bare.ReplaceOriginalMaterial("glow.mat", "x.mat", "")) << "a model without a mesh has no slots";

  // A mesh loaded again shows what its artist gave it.
  ASSERT_TRUE(panel.LoadMesh());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"frame.mat", "glow.mat", "Glow.mat"}));
}

}  // namespace
}  // namespace engine_test
