// The host's own block in a level's save: the render values come back; a
// block that claims more than it holds, or another chunk, changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/host_readiness.h"

namespace engine_test {
namespace {

using Chunk = std::unique_ptr<ISGChunk>;

class HostBlockTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }

  static std::vector<uint8_t> Bytes(ISGChunk* root) {
    const uint8_t* bytes = engine::savechunks::GetRootBytes(root);
    return std::vector<uint8_t>(bytes, bytes + root->GetSize());
  }
  static bool Load(const std::vector<uint8_t>& bytes) {
    Chunk in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
    return engine::LoadHostBlock(in.get());
  }
  static float Variable(const char* name) {
    float value = -1.0f;
    return engine::GetRenderVariable(name, value) ? value : -1.0f;
  }
};

TEST_F(HostBlockTest, TheRenderValuesComeBackAndABadBlockChangesNothing) {
  engine::SetRenderVariable("strong_wind_enabled", 1.0f);
  engine::SetRenderVector("strong_wind_pos_radius", vec4(1.0f, 2.0f, 3.0f, 4.0f));
  Chunk root(engine::savechunks::CreateGrowingRootChunk());
  engine::SaveHostBlock(root.get());
  const std::vector<uint8_t> saved = Bytes(root.get());

  engine::SetRenderVariable("strong_wind_enabled", 0.0f);
  engine::SetRenderVector("strong_wind_pos_radius", vec4());
  ASSERT_TRUE(Load(saved));
  EXPECT_EQ(Variable("strong_wind_enabled"), 1.0f);
  vec4 area;
  ASSERT_TRUE(engine::GetRenderVector("strong_wind_pos_radius", area));
  EXPECT_EQ(area.z, 3.0f);
  EXPECT_EQ(area.w, 4.0f);

  // A block whose counts claim more entries than its bytes hold, one cut
  // short, and a chunk of another id are each refused whole.
  engine::SetRenderVariable("strong_wind_enabled", 0.0f);
  Chunk oversized(engine::savechunks::CreateGrowingRootChunk());
  {
    Chunk block(oversized->CreateChunk(0x484F));
    block->WriteInt(2);
    block->WriteString("strong_wind_enabled");
    block->WriteFloat(1.0f);
    block->WriteInt(1000000);
  }
  Chunk shortened(engine::savechunks::CreateGrowingRootChunk());
  {
    Chunk block(shortened->CreateChunk(0x484F));
    block->WriteInt(1);
    block->WriteString("strong_wind_enabled");
    block->WriteFloat(1.0f);
    block->WriteInt(1);
    block->WriteString("strong_wind_pos_radius");
    block->WriteFloat(9.0f);
  }
  Chunk other(engine::savechunks::CreateGrowingRootChunk());
  {
    Chunk block(other->CreateChunk(7));
    block->WriteInt(0);
  }
  for (ISGChunk* bad : {oversized.get(), shortened.get(), other.get()}) {
    EXPECT_FALSE(Load(Bytes(bad)));
    EXPECT_EQ(Variable("strong_wind_enabled"), 0.0f);
  }
}

}  // namespace
}  // namespace engine_test
