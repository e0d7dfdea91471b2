#include "race/RaceCar/RaceCarCasts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"

namespace {

class CastFace {
 public:
  virtual ~CastFace() = default;
  virtual int Face() const { return 7; }
};

// Engine objects: making or deleting one moves the object set on.
class CastPlainObject : public IGSObject {};
class CastFaceObject : public IGSObject, public CastFace {};

// Objects the engine does not know: only their dynamic type tells them apart.
class CastBare {
 public:
  virtual ~CastBare() = default;
};
class CastBareWithFace : public CastBare, public CastFace {};

// A remembered answer must not outlive the object it was about, even when the
// next object takes the same address.
template <typename Base, typename WithFace, typename Without>
void ExpectFreshAnswerForANewObjectAtTheSameAddress() {
  alignas(std::max_align_t) unsigned char buffer[std::max(sizeof(WithFace), sizeof(Without))];
  auto* first = new (buffer) WithFace;
  Base* asBase = first;
  EXPECT_EQ(race_casts::LiveCast<CastFace>(asBase), static_cast<CastFace*>(first));
  EXPECT_EQ(race_casts::LiveCast<CastFace>(asBase), static_cast<CastFace*>(first));
  first->~WithFace();
  auto* second = new (buffer) Without;
  Base* again = second;
  ASSERT_EQ(static_cast<void*>(again), static_cast<void*>(asBase));
  EXPECT_EQ(race_casts::LiveCast<CastFace>(again), nullptr);
  second->~Without();
  auto* third = new (buffer) WithFace;
  EXPECT_EQ(race_casts::LiveCast<CastFace>(static_cast<Base*>(third)), static_cast<CastFace*>(third));
  third->~WithFace();
}

TEST(RaceCarCastsTest, AnswersFollowTheObjectNowAtAnAddress) {
  ExpectFreshAnswerForANewObjectAtTheSameAddress<IGSObject, CastFaceObject, CastPlainObject>();
  ExpectFreshAnswerForANewObjectAtTheSameAddress<CastBare, CastBareWithFace, CastBare>();
  EXPECT_EQ(race_casts::LiveCast<CastFace>(static_cast<IGSObject*>(nullptr)), nullptr);
}

// More objects than slots, so slots are shared: every answer is still the
// object's own, however the checks interleave.
TEST(RaceCarCastsTest, ObjectsSharingASlotKeepTheirOwnAnswers) {
  std::vector<std::unique_ptr<CastBare>> objects;
  for (int i = 0; i < 5000; ++i) {
    if (i % 3 == 0) {
      objects.push_back(std::make_unique<CastBare>());
    } else {
      objects.push_back(std::make_unique<CastBareWithFace>());
    }
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t k = 0; k < objects.size(); ++k) {
      // Forwards, backwards and by a stride, so each slot sees its objects in another order.
      const size_t i = round == 0 ? k : round == 1 ? objects.size() - 1 - k : (k * 7919) % objects.size();
      CastBare* object = objects[i].get();
      ASSERT_EQ(race_casts::LiveCast<CastFace>(object), dynamic_cast<CastFace*>(object)) << "object " << i;
      ASSERT_EQ(race_casts::LiveCast<CastFace>(object), dynamic_cast<CastFace*>(object)) << "object " << i;
    }
  }
}

// Two live objects whose keys hash to the same slot, checked in turn (as two
// racers are each step), are remembered after their first checks.
TEST(RaceCarCastsTest, TwoObjectsHashingAlikeAreBothRemembered) {
  std::vector<std::unique_ptr<CastBare>> objects;
  CastBare* pair[2] = {nullptr, nullptr};
  std::vector<CastBare*> bySlot(race_casts::detail::kSlots, nullptr);
  while (!pair[1]) {
    objects.push_back(std::make_unique<CastBareWithFace>());
    CastBare* object = objects.back().get();
    CastBare*& first = bySlot[race_casts::detail::SlotOf(reinterpret_cast<uintptr_t>(static_cast<void*>(object)))];
    if (!first) {
      first = object;
      continue;
    }
    pair[0] = first;
    pair[1] = object;
  }
  for (CastBare* object : pair) ASSERT_EQ(race_casts::LiveCast<CastFace>(object), dynamic_cast<CastFace*>(object));
  const uint64_t before = race_casts::detail::AnswersWorkedOut();
  for (int round = 0; round < 50; ++round) {
    for (CastBare* object : pair) {
      ASSERT_EQ(race_casts::LiveCast<CastFace>(object), dynamic_cast<CastFace*>(object)) << "round " << round;
    }
  }
  EXPECT_EQ(race_casts::detail::AnswersWorkedOut() - before, 0u);
}

CRTTI g_castParentRecord("RcCastParent", 0x7C5A1, nullptr, nullptr, nullptr, nullptr, false, false, 0);
CRTTI g_castChildRecord("RcCastChild", 0x7C5A2, nullptr, &g_castParentRecord, nullptr, nullptr, false, false, 0);
CRTTI g_castOtherRecord("RcCastOther", 0x7C5A3, nullptr, nullptr, nullptr, nullptr, false, false, 0);

class CastRecordObject : public IGSObject {
 public:
  explicit CastRecordObject(CRTTI* record) : record_(record) {}
  CRTTI* GetRTTI() const override { return record_; }

 private:
  CRTTI* record_;
};

TEST(RaceCarCastsTest, ClassChecksFollowTheObjectNowAtAnAddress) {
  alignas(CastRecordObject) unsigned char buffer[sizeof(CastRecordObject)];
  auto* child = new (buffer) CastRecordObject(&g_castChildRecord);
  EXPECT_TRUE(race_casts::IsOfClassLive(child, "RcCastParent"));
  EXPECT_TRUE(race_casts::IsOfClassLive(child, "RcCastChild"));
  EXPECT_FALSE(race_casts::IsOfClassLive(child, "RcCastOther"));
  EXPECT_TRUE(race_casts::IsOfClassLive(child, "RcCastParent"));
  child->~CastRecordObject();
  auto* other = new (buffer) CastRecordObject(&g_castOtherRecord);
  EXPECT_FALSE(race_casts::IsOfClassLive(other, "RcCastParent"));
  EXPECT_TRUE(race_casts::IsOfClassLive(other, "RcCastOther"));
  other->~CastRecordObject();
  EXPECT_FALSE(race_casts::IsOfClassLive(static_cast<IGSObject*>(nullptr), "RcCastParent"));
}

}  // namespace
