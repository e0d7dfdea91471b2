#include "platform/engine/core/cached_cast.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine_test {
namespace {

// A hierarchy with what our object classes have: a shared virtual root,
// interfaces reached by cross casts, a class reached twice.
struct Root {
  virtual ~Root() = default;
};
struct Face : virtual Root {};
struct Other : virtual Root {};
struct Part {
  virtual ~Part() = default;
};
struct LeftPart : Part {};
struct RightPart : Part {};
struct Whole : LeftPart, RightPart, Face {};
struct Plain : Face, Other {};

// Casts from its own constructor, while the object is not yet what it will be.
struct Late;
struct Early : virtual Root {
  Early();
  Other* seenAsOther = nullptr;
  bool lateYet = true;
};
struct Late : Early, Other {};
Early::Early() {
  seenAsOther = engine::CachedCast<Other>(static_cast<Root*>(this));
  lateYet = engine::CachedCast<Late>(static_cast<Root*>(this)) != nullptr;
}

TEST(CachedCast, AnswersAsDynamicCastForEveryKindAndSubobjectOnFirstAndLaterCalls) {
  Whole whole;
  Plain plain;
  Late late;
  Part* parts[] = {static_cast<LeftPart*>(&whole), static_cast<RightPart*>(&whole)};
  Root* roots[] = {static_cast<Face*>(&whole), static_cast<Face*>(&plain), static_cast<Other*>(&plain),
                   static_cast<Early*>(&late), nullptr};
  for (int pass = 0; pass < 3; ++pass) {
    for (Part* part : parts) {
      // The same class from two subobjects: each lands on its own side.
      EXPECT_EQ(engine::CachedCast<LeftPart>(part), dynamic_cast<LeftPart*>(part));
      EXPECT_EQ(engine::CachedCast<RightPart>(part), dynamic_cast<RightPart*>(part));
      EXPECT_EQ(engine::CachedCast<Face>(part), dynamic_cast<Face*>(part));
      EXPECT_EQ(engine::CachedCast<const Whole>(static_cast<const Part*>(part)), &whole);
    }
    for (Root* root : roots) {
      EXPECT_EQ(engine::CachedCast<Face>(root), dynamic_cast<Face*>(root));
      EXPECT_EQ(engine::CachedCast<Other>(root), dynamic_cast<Other*>(root));
      EXPECT_EQ(engine::CachedCast<Plain>(root), dynamic_cast<Plain*>(root));
      EXPECT_EQ(engine::CachedCast<Late>(root), dynamic_cast<Late*>(root));
    }
  }
  EXPECT_EQ(engine::CachedCast<Plain>(static_cast<Other*>(&plain)), &plain);
  EXPECT_EQ(engine::CachedCast<Plain>(static_cast<Face*>(&whole)), nullptr);
  // The whole holds two parts: no cast to the class from its face.
  EXPECT_EQ(engine::CachedCast<Part>(static_cast<Face*>(&whole)), nullptr);
}

TEST(CachedCast, AnObjectUnderConstructionIsNotTakenForWhatItBecomesNorTheOtherWayRound) {
  std::vector<Late> built(1);
  // Under construction the object is only an Early: no Late and no Other yet.
  EXPECT_FALSE(built[0].lateYet);
  EXPECT_EQ(built[0].seenAsOther, nullptr);
  Root* root = static_cast<Early*>(&built[0]);
  EXPECT_EQ(engine::CachedCast<Late>(root), &built[0]);
  // A second object built after the finished one was cast still sees only its Early while it is made.
  Late again;
  EXPECT_FALSE(again.lateYet);
  EXPECT_EQ(again.seenAsOther, nullptr);
  EXPECT_EQ(engine::CachedCast<Late>(static_cast<Early*>(&again)), &again);
}

}  // namespace
}  // namespace engine_test
