// The door scenarios' table: which clip and which approach a door asks
// for, by the side of the leaf the body stands on, the door's opening and
// its lock.
#include <gtest/gtest.h>

#include <cmath>

#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorDoors.h"

namespace {

// The door's table row: the side the body stands on and the door's opening
// and lock choose the clip.
TEST(EditorDoorsTest, TheSideTheOpeningDirectionAndTheLockChooseTheClip) {
  using editor_doors::DoorAnimIndex;
  using editor_doors::DoorAnimSlot;
  struct Case {
    bool first;
    EOpenDirection direction;
    bool locked;
    int slot;
  };
  const Case cases[] = {
      {true, EOpenDirection::AUTO, false, 264},     {true, EOpenDirection::CLOCKWISE, false, 264},
      {true, EOpenDirection::COUNTER_CLOCKWISE, false, 266}, {false, EOpenDirection::AUTO, false, 265},
      {false, EOpenDirection::CLOCKWISE, false, 267}, {false, EOpenDirection::COUNTER_CLOCKWISE, false, 265},
      {true, EOpenDirection::CLOCKWISE, true, 268}, {false, EOpenDirection::AUTO, true, 269},
  };
  for (const Case& c : cases) {
    const int index = DoorAnimIndex(c.first, c.direction, c.locked);
    EXPECT_EQ(DoorAnimSlot(index), c.slot) << c.first << " " << static_cast<int>(c.direction) << " " << c.locked;
    // A locked door is worked from the near point, 70 across the leaf.
    if (c.locked) {
      EXPECT_EQ(std::fabs(editor_doors::DoorApproachOffset(index).x), 70.0f);
    }
  }
  // Standing left of the door's facing is its first side.
  EXPECT_TRUE(editor_doors::StandsOnFirstSide(vec3(-100, 0, -50), vec3(), vec3(-1, 0, 0)));
  EXPECT_FALSE(editor_doors::StandsOnFirstSide(vec3(-100, 0, 50), vec3(), vec3(-1, 0, 0)));
}

}  // namespace
