// Rocks on a booted race level with the real quad: a quad that runs into one
// shatters it into its rubble mesh, which it then rides over; a rock
// shatters once.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/media/fx_manager.h"
#include "race/Track/Props/TrackProps.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class DeadRockGameTest : public QuadHarness {
 protected:
  // Only the x and z of the offset are used; the rock's height is written as 0 whatever the offset
  // says.
  static std::string Rock(const char* name, const char* mesh, const vec3& offset) {
    const vec3 at = kHarnessSpot + offset;
    return std::string("object(\"DeadRock\", \"") + name + "\") {\n  text(\"m_sMeshName\", \"" + mesh +
           "\")\n  position([" + std::to_string(at.x) + ", 0, " + std::to_string(at.z) + "])\n}\n";
  }
  // Gives the first object with this name, or null if there is none or it is not a DeadRock.
  DeadRock* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<DeadRock*>(object);
    }
    return nullptr;
  }
};

TEST_F(DeadRockGameTest, AQuadThatRunsIntoARockShattersItAndRidesOverTheRubble) {
  ASSERT_NE(BootAIQuad(), nullptr);
  // The quad faces along +z, so the rock can be placed ahead by adding to z alone.
  harness->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), kHarnessSpot);
  Drive(90, 1.0f);
  // Measured after the run-up, so the rock lies on the line the quad has really taken.
  const vec3 ahead = harness->GetWorldPosition() + vec3(0.0f, 0.0f, 800.0f);
  // The object is created unfinished so that its mesh name and place are set before
  // CompleteCreation runs.
  auto* rock = dynamic_cast<DeadRock*>(Module()->CreateObjectUncreated(&DeadRock::s_RTTI, "Boulder"));
  ASSERT_NE(rock, nullptr);
  rock->m_sMeshName = "rock.msh";
  rock->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(ahead.x, 0.0f, ahead.z));
  rock->CompleteCreation(true);
  ASSERT_FALSE(rock->IsShattered());
  EXPECT_TRUE(rock->IsFlagSet(kControlFlagCollision | DeadRock::kStandingFlag));
  // Stepping one frame at a time ends the loop right at the contact, with 120 frames as the limit
  // if the quad misses.
  for (int i = 0; i < 120 && !rock->IsShattered(); ++i) Drive(1, 1.0f);
  ASSERT_TRUE(rock->IsShattered()) << "the quad's contact shattered it";
  EXPECT_EQ(rock->GetShatteringPlayer(), harness);
  EXPECT_STREQ(rock->GetMeshName(), "rock_des.msh");
  EXPECT_EQ(rock->GetFlags() & DeadRock::kShatterClearFlags, 0u) << "rubble blocks nothing";
  // Kept to show later that a second shatter starts no new effect.
  const int effect = rock->GetEffect();
  EXPECT_NE(effect, 0);
  EXPECT_NE(engine::FXManager().FindAttached(effect), nullptr);
  Drive(60, 1.0f);
  EXPECT_GT(harness->GetWorldPosition().z, ahead.z + 300.0f) << "the quad went on over the rubble";
  // A second shatter changes nothing: no second burst, no "_des_des" mesh.
  rock->Shatter(nullptr);
  // The second call passes null, so the unchanged player below also shows that the first one is
  // not overwritten.
  EXPECT_STREQ(rock->GetMeshName(), "rock_des.msh");
  EXPECT_EQ(rock->GetEffect(), effect);
  EXPECT_EQ(rock->GetShatteringPlayer(), harness);
}

TEST_F(DeadRockGameTest, TheRubbleMeshIsTheRockMeshWithoutItsExtensionFollowedByDes) {
  struct Case {
    const char* name;
    const char* mesh;
    const char* rubble;
  };
  // The first two names lose their four-character extension, so "rock.msh" leaves "rock" and gains
  // "_des.msh". "ab" is shorter than an extension, and nothing of it remains before the suffix.
  const Case cases[] = {
      {"Plain", "rock.msh", "rock_des.msh"},
      {"InAFolder", "Data/Rocks/rock.msh", "Data/Rocks/rock_des.msh"},
      {"TooShort", "ab", "_des.msh"},
  };
  std::string rocks;
  float x = 0.0f;
  // The x offset grows before each use, giving 3000, 6000 and 9000, which keeps the rocks apart
  // and away from the quad's spot.
  for (const Case& c : cases) rocks += Rock(c.name, c.mesh, vec3(x += 3000.0f, 0, 20000));
  ASSERT_NE(BootQuad(rocks), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeadRock* rock = Find(c.name);
    ASSERT_NE(rock, nullptr);
    ASSERT_FALSE(rock->IsShattered()) << "nothing ran into it";
    rock->Shatter(harness);
    EXPECT_STREQ(rock->GetMeshName(), c.rubble);
    EXPECT_STREQ(rock->m_sMeshName.c_str(), c.rubble) << "the rubble is the model's mesh for good";
  }
}

}  // namespace
}  // namespace kelvo_test
