// The barrier that rides on another object: it leaves the scene parent it
// was hung on where it stands, then takes its parent's place every frame,
// turning with it or not, and never takes the parent's scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Barriers/BarrierAttached.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Places objects in a level and runs real frames, since following the parent happens per frame and
// not when the parent is moved.
class BarrierAttachedTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    // The frame loop gets the same game object through Frames, and TearDown clears the global
    // before the fixture's own game member is destroyed.
    g_pGame = &game;
  }
  void TearDown() override {
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  // Creates an object in the steps of a level load, with setup running between the uncreated
  // object and CompleteCreation. Fields such as cParent, the scale and the scene parent are
  // therefore in place when creation code looks at them. Returns null if the object is not a T.
  template <typename T, typename Setup>
  T* Place(const char* name, const vec3& at, Setup&& setup) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    // The position is set before setup runs, so a setup that attaches the object to a parent does
    // so from this place.
    object->SetLocalPosition(at);
    setup(*object);
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    // As a level's load ends: every active object hears of its activation.
    object->FinishActivationSetup(true);
    return object;
  }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, &game); }
  // Compares each axis within 0.001, as rotation and matrix work leave small rounding differences.
  // The text in what tells which of several calls failed.
  static void ExpectNear(const vec3& got, const vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
  }
  static std::string State(GameObject* object) {
    std::string out;
    object->DescribeState(out);
    return out;
  }
  IGame game;
};

TEST_F(BarrierAttachedTest, ABarrierHungOnAnObjectLeavesItWhereItStandsAndWithoutAParentStaysThere) {
  auto* holder = Place<ModelObject>("Holder", vec3(500.0f, 0.0f, 0.0f), [](ModelObject&) {});
  ASSERT_NE(holder, nullptr);
  auto* barrier = Place<BarrierAttached>("Gate", vec3(100.0f, 20.0f, 0.0f), [&](BarrierAttached& b) {
    b.SetLocalScale(vec3(2.0f, 1.0f, 4.0f));
    // Attached before creation completes, so the barrier goes through creation with a scene parent
    // and has to shed it there.
    holder->AttachChild(&b);
  });
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->GetParent(), nullptr);
  // The holder stands at x = 500. A result of 600 would mean the barrier's place was added to the
  // holder's, so 100 shows that its place in the world was kept.
  ExpectNear(barrier->GetWorldPosition(), vec3(100.0f, 20.0f, 0.0f), "the place it was hung at");
  ExpectNear(barrier->GetKeptScale(), vec3(2.0f, 1.0f, 4.0f), "the scale it was given");

  holder->SetWorldPosition(vec3(900.0f, 0.0f, 0.0f));
  // Several frames run, so a barrier that still followed the holder would have had time to move
  // toward x = 900.
  Frames(5);
  ExpectNear(barrier->GetWorldPosition(), vec3(100.0f, 20.0f, 0.0f), "no cParent: the holder's move is not its own");
  EXPECT_NE(State(barrier).find("on blocks=0 parent=none"), std::string::npos) << State(barrier);
}

TEST_F(BarrierAttachedTest, ABarrierFollowsItsParentTurningWithItOnlyWhenNotKeepingItsOwnOrientation) {
  for (const bool keepOrientation : {true, false}) {
    SCOPED_TRACE(keepOrientation ? "keeps its orientation" : "turns with the parent");
    // The wagon's scale of 3 is there to be ignored: if it leaked through, the barrier's (2, 1, 4)
    // would become (6, 3, 12).
    auto* wagon = Place<ModelObject>("Wagon", vec3(), [](ModelObject& m) { m.SetLocalScale(vec3(3.0f, 3.0f, 3.0f)); });
    // Starts 50 units from the wagon. The check after the frame expects the wagon's exact
    // position, so this starting distance is not kept as an offset.
    auto* barrier = Place<BarrierAttached>("Gate", vec3(0.0f, 0.0f, 50.0f), [&](BarrierAttached& b) {
      b.SetLocalScale(vec3(2.0f, 1.0f, 4.0f));
      b.cParent = wagon;
      b.bMaintainInitialOrientation = keepOrientation;
    });
    ASSERT_NE(barrier, nullptr);
    wagon->SetWorldPosition(vec3(1000.0f, 10.0f, -200.0f));
    wagon->RotateLocal(vec3(0.0f, 1.0f, 0.0f), 90.0f);
    // One frame is enough, and it is needed: the barrier takes its parent's new place during the
    // frame.
    Frames(1);
    ExpectNear(barrier->GetWorldPosition(), vec3(1000.0f, 10.0f, -200.0f), "the parent's place");
    // A barrier that keeps its orientation was never turned, so it still faces +Z. The other must
    // face where the wagon faces after its quarter turn.
    const vec3 forward = keepOrientation ? vec3(0.0f, 0.0f, 1.0f) : wagon->GetForwardVector();
    ExpectNear(barrier->GetForwardVector(), forward, "forward");
    ExpectNear(barrier->GetUpVector(), vec3(0.0f, 1.0f, 0.0f), "up");
    // Guards the forward check: if the wagon had not turned, both cases would expect +Z and the
    // test could not tell them apart. A quarter turn about Y puts forward on the X axis, in either
    // direction.
    EXPECT_GT(std::fabs(wagon->GetForwardVector().x), 0.99f) << "the wagon really turned";
    ExpectNear(barrier->GetLocalScale(), vec3(2.0f, 1.0f, 4.0f), "its own scale, never the wagon's");
    EXPECT_NE(State(barrier).find("parent=Wagon"), std::string::npos) << State(barrier);
    // The next pass uses the same two names, so both objects go. The barrier goes first, while the
    // wagon its cParent points to still exists.
    engine::ObjectManager().DeleteObject(barrier);
    engine::ObjectManager().DeleteObject(wagon);
  }
}

TEST_F(BarrierAttachedTest, ALoadedBarrierIsOnOrOffAsSavedAndStillFollowsItsParent) {
  auto* wagon = Place<ModelObject>("Wagon", vec3(), [](ModelObject&) {});
  auto* saved = Place<BarrierAttached>("Saved", vec3(), [&](BarrierAttached& b) { b.cParent = wagon; });
  auto* loaded = Place<BarrierAttached>("Loaded", vec3(), [&](BarrierAttached& b) {
    b.cParent = wagon;
    // Given a scale before the load, so the later check shows that the kept scale agrees with the
    // local scale after loading and is not left behind from creation.
    b.SetLocalScale(vec3(5.0f, 5.0f, 5.0f));
  });
  ASSERT_NE(loaded, nullptr);
  // Only the saved barrier is disabled. The loaded one never is, so its being off afterwards must
  // come from the chunk.
  saved->Disable();
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  saved->Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  loaded->Load(&read);
  // PostLoad follows Load as the second half of loading; the state checks below hold after both.
  loaded->PostLoad();
  EXPECT_FALSE(loaded->IsEnabled());
  EXPECT_FALSE(loaded->IsActiveOnModule());
  ExpectNear(loaded->GetKeptScale(), loaded->GetLocalScale(), "the scale it loaded with is the one it keeps");

  // The wagon moves and a frame runs only after enabling, so the final position shows that loading
  // the off state did not lose the parent.
  loaded->Enable();
  wagon->SetWorldPosition(vec3(0.0f, 0.0f, 700.0f));
  Frames(1);
  ExpectNear(loaded->GetWorldPosition(), vec3(0.0f, 0.0f, 700.0f), "an enabled barrier rides again");
}

}  // namespace
}  // namespace rorirur_test
