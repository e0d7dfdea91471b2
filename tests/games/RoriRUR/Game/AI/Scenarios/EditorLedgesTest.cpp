// The ledge scenarios' rules: how much of the uncovered fall the jump itself
// is sped through, and which climb a ledge's height picks.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorAnimations.h"

namespace {

TEST(EditorLedgesTest, TheJumpsShareFollowsTheFallItsAnimationsLeaveUncovered) {
  const struct {
    float uncovered;
    float share;
  } cases[] = {{1.0f, 1.0f},     {74.9f, 1.0f},  {75.0f, 0.3f},  {149.9f, 0.3f}, {150.0f, 0.2f},
               {249.9f, 0.2f},   {250.0f, 0.15f}, {349.9f, 0.15f}, {350.0f, 0.1f}, {499.9f, 0.1f},
               {500.0f, 0.35f},  {2000.0f, 0.35f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(editor_ledges::JumpShare(c.uncovered), c.share) << c.uncovered;
  // A 400 drop over animations that cover 250 leaves 150 to the jump.
  const float uncovered = 400.0f - 250.0f;
  EXPECT_FLOAT_EQ(editor_ledges::JumpShare(uncovered), 0.2f);
}

TEST(EditorLedgesTest, ALedgesHeightPicksTheClimbAndItsAnimations) {
  const struct {
    float height;
    const char* prefix;
  } cases[] = {{0.0f, "Climb120_"},   {159.9f, "Climb120_"}, {160.0f, "Climb180_"},
               {229.0f, "Climb180_"}, {230.0f, "Climb250_"}, {400.0f, "Climb250_"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(editor_ledges::ClimbPhasePrefix(editor_ledges::ClimbHeightClass(c.height))), c.prefix)
        << c.height;
}

}  // namespace
