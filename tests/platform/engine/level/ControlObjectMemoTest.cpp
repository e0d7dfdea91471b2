// The kept answers of which objects are control objects: they must follow an
// object that went, an id handed to another object and a new object of
// another class made in the storage of one gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object_memo.h"
#include "tests/platform/engine/WorldTestClasses.h"

namespace engine_test {
namespace {

// The object part first in both, so one made in the other's storage stands at the same address.
class MemoControl : public IGSObject, public IControlObject {
 public:
  CRTTI* GetRTTI() const override { return IControlObject::GetNativeClass(); }
};
class MemoPlain : public IGSObject {};

std::vector<IControlObject*> MemoPass(CControlObjectMemo& memo, std::vector<IGSObject*> objects) {
  std::sort(objects.begin(), objects.end(), [](IGSObject* a, IGSObject* b) { return a->GetID() < b->GetID(); });
  std::vector<IControlObject*> found;
  memo.Begin();
  for (IGSObject* object : objects) found.push_back(memo.Of(object));
  return found;
}

TEST(ControlObjectMemoTest, AnswersFollowObjectsIdsAndClassesChanging) {
  CControlObjectMemo memo;
  TestPlaced placed;
  TestCamera camera;
  // Asked twice: the second pass reads what the first kept.
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(MemoPass(memo, {&placed, &camera}), (std::vector<IControlObject*>{&placed, nullptr})) << ask;
  }

  // The camera takes the placed object's id, which moves on to a new one.
  const int placedId = placed.GetID();
  ASSERT_TRUE(engine::ObjectManager().MoveToID(&camera, placedId));
  ASSERT_EQ(camera.GetID(), placedId);
  EXPECT_EQ(MemoPass(memo, {&placed, &camera}), (std::vector<IControlObject*>{nullptr, &placed}));
  EXPECT_EQ(MemoPass(memo, {&camera}), std::vector<IControlObject*>{nullptr}) << "the placed one left the list";

  // A plain object made where a control object stood, under its id.
  alignas(MemoControl) alignas(MemoPlain) unsigned char storage[std::max(sizeof(MemoControl), sizeof(MemoPlain))];
  auto* first = new (storage) MemoControl;
  IGSObject* const firstObject = first;
  const int firstId = first->GetID();
  EXPECT_EQ(MemoPass(memo, {first}), std::vector<IControlObject*>{first});
  first->~MemoControl();
  auto* second = new (storage) MemoPlain;
  ASSERT_TRUE(engine::ObjectManager().MoveToID(second, firstId));
  ASSERT_EQ(static_cast<IGSObject*>(second), firstObject);
  EXPECT_EQ(MemoPass(memo, {second}), std::vector<IControlObject*>{nullptr}) << "same place and id, another class";
  second->~MemoPlain();
}

}  // namespace
}  // namespace engine_test
