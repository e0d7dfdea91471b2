// A remembered cast answers as dynamic_cast does: for objects asked in turn
// (more than it keeps), for an object of another type made at the address of
// one gone, and across the two sides of a class with two bases.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "games/RoriRUR/Game/Object/RememberedCast.h"

namespace object_test {
namespace {

struct SCastRoot {
  virtual ~SCastRoot() = default;
};
struct SCastSide {
  virtual ~SCastSide() = default;
  int side = 0;
};
struct SCastWater : SCastRoot {
  int depth = 0;
};
struct SCastRiver : SCastWater, SCastSide {};
struct SCastRock : SCastRoot {
  double weight = 0.0;
};

TEST(RememberedCastTest, AnswersAsADynamicCastForObjectsAskedInTurn) {
  std::vector<std::unique_ptr<SCastRoot>> objects;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) objects.push_back(std::make_unique<SCastWater>());
    if (i % 3 == 1) objects.push_back(std::make_unique<SCastRiver>());
    if (i % 3 == 2) objects.push_back(std::make_unique<SCastRock>());
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < objects.size(); ++i) {
      const SCastRoot* object = objects[(i * 7 + static_cast<size_t>(round)) % objects.size()].get();
      EXPECT_EQ(remembered_cast::Cast<SCastWater>(object), dynamic_cast<const SCastWater*>(object));
      // A cross cast: the second base sits at another address of the object.
      EXPECT_EQ(remembered_cast::Cast<SCastSide>(object), dynamic_cast<const SCastSide*>(object));
    }
  }
  EXPECT_EQ(remembered_cast::Cast<SCastWater>(static_cast<const SCastRoot*>(nullptr)), nullptr);
}

TEST(RememberedCastTest, AnObjectOfAnotherTypeAtAGoneObjectsAddressGetsItsOwnAnswer) {
  alignas(SCastRiver) unsigned char place[sizeof(SCastRiver) + sizeof(SCastRock)];
  // A river asked for, gone, then a rock at its very address.
  const SCastRoot* river = new (place) SCastRiver();
  const SCastWater* asWater = remembered_cast::Cast<SCastWater>(river);
  ASSERT_NE(asWater, nullptr);
  EXPECT_NE(remembered_cast::Cast<SCastSide>(river), nullptr);
  river->~SCastRoot();
  const SCastRoot* rock = new (place) SCastRock();
  ASSERT_EQ(static_cast<const void*>(rock), static_cast<const void*>(river));
  EXPECT_EQ(remembered_cast::Cast<SCastWater>(rock), nullptr);
  EXPECT_EQ(remembered_cast::Cast<SCastSide>(rock), nullptr);
  rock->~SCastRoot();
  // And a water at the address again answers for a water.
  const SCastRoot* water = new (place) SCastWater();
  EXPECT_EQ(remembered_cast::Cast<SCastWater>(water), dynamic_cast<const SCastWater*>(water));
  EXPECT_EQ(remembered_cast::Cast<SCastSide>(water), nullptr);
  water->~SCastRoot();
}

}  // namespace
}  // namespace object_test
