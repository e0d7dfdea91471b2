#include <gtest/gtest.h>

#include "platform/engine/physics/collision_world.h"

namespace {

// A level file may list a hundred thousand simple objects: each id is taken
// once, a refused one leaves its id free, and every flag is found by its id
// among them all.
TEST(CollisionWorldSimpleObjectsTest, IdsAreTakenOnceAndFlagsFoundAmongMany) {
  CCollisionWorld world;
  constexpr int kMany = 20000;
  for (int id = 1; id <= kMany; ++id) {
    const float x = static_cast<float>(id);
    ASSERT_TRUE(world.AddSimpleObject({id, static_cast<uint32_t>(id * 16), vec3(x, 0, 0), vec3(x + 1, 1, 1)}));
  }
  struct SCase {
    const char* what;
    SSimpleObject object;
    bool accepted;
  };
  const SCase cases[] = {
      {"id 0", {0, 1, vec3(), vec3(1, 1, 1)}, false},
      {"the first id again", {1, 2, vec3(), vec3(1, 1, 1)}, false},
      {"the last id again", {kMany, 3, vec3(), vec3(1, 1, 1)}, false},
      {"a box inside out", {kMany + 1, 4, vec3(1, 1, 1), vec3()}, false},
      {"that id for a sound box", {kMany + 1, 5, vec3(), vec3(1, 1, 1)}, true},
      {"a negative id", {-3, 6, vec3(), vec3(0, 0, 0)}, true},
  };
  for (const SCase& c : cases) EXPECT_EQ(world.AddSimpleObject(c.object), c.accepted) << c.what;
  ASSERT_EQ(world.GetSimpleObjects().size(), static_cast<size_t>(kMany + 2));
  for (int id : {1, 2, kMany / 2, kMany}) EXPECT_EQ(world.GetSimpleObjectFlags(id), static_cast<uint32_t>(id * 16)) << id;
  EXPECT_EQ(world.GetSimpleObjectFlags(kMany + 1), 5u);
  EXPECT_EQ(world.GetSimpleObjectFlags(-3), 6u);
  EXPECT_EQ(world.GetSimpleObjectFlags(kMany + 2), 0u);
  EXPECT_EQ(world.GetSimpleObjects().back().id, -3);
}

}  // namespace
