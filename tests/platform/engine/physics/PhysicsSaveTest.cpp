// A body saved in motion and loaded back goes on exactly as the body that
// was never saved: to the bit, not to the float the game's fields round to.

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics/physics_world.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"

namespace engine_test {
namespace {

class PhysicsSaveTest : public PhysicsWorldFixture {
 protected:
  // One physics step a frame: the step phase is the level's to save, not the body's.
  void SetUp() override {
    PhysicsWorldFixture::SetUp();
    engine::FrameLoop().SetStep(0.02);
  }
  // The placed part as a game object's record holds it: the engine state,
  // then the object's matrix.
  static std::unique_ptr<ISGChunk> Save(const TestPlaced& box) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    box.SaveEngineState(root.get());
    box.SaveLocalMatrix(root.get());
    return root;
  }
  static bool Load(TestPlaced& box, const ISGChunk& saved) {
    std::unique_ptr<ISGChunk> reader(
        engine::savechunks::OpenRootChunk(saved.GetSize(), engine::savechunks::GetRootBytes(&saved)));
    if (!box.LoadEngineState(reader.get())) return false;
    box.LoadLocalMatrix(reader.get());
    return !reader->Failed();
  }
  // A box tumbling onto the floor: rolling and turning, so every part of its
  // state carries digits a float would drop.
  CPhysicsBind& Tumbling(TestPlaced& box) {
    CPhysicsBind& bind = Live(box, vec3(5, 6, -5), 0.5f);
    bind.SetBodyVelocity(0, vec3(1.1f, 0.7f, 0.9f));
    bind.SetBodyAngularVelocity(0, vec3(1.3f, -0.4f, 2.2f));
    Frames(23);
    return bind;
  }
};

TEST_F(PhysicsSaveTest, ABodyLoadedInMotionGoesOnAsTheBodyThatWasNeverSaved) {
  TestPlaced box;
  CPhysicsBind& bind = Tumbling(box);
  const std::unique_ptr<ISGChunk> saved = Save(box);
  // The solver's stream is the level's part of a save (the engine-state chunk).
  const CPhysicsWorld::SSteppingState stepping = engine::PhysicsWorld().GetSteppingState();
  const std::vector<double> atSave = BodyState(bind, 0);
  std::vector<std::vector<double>> unsaved;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    unsaved.push_back(BodyState(bind, 0));
  }
  ASSERT_NE(unsaved.back(), atSave) << "the box must still be moving for the test to say anything";

  ASSERT_TRUE(Load(box, *saved));
  engine::PhysicsWorld().SetSteppingState(stepping);
  EXPECT_EQ(BodyState(bind, 0), atSave);
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_EQ(BodyState(bind, 0), unsaved[static_cast<size_t>(i)]) << "frame " << i + 1 << " after the load";
  }
}

// The solver visits bodies in the order they were made: two boxes leaning on
// each other step apart unless the load makes them again in the saved order,
// here the opposite of the order the load reads them in.
TEST_F(PhysicsSaveTest, BodiesLoadedInAnotherOrderAreMadeAgainInTheOrderTheSavedGameMadeThem) {
  TestPlaced first;
  TestPlaced second;
  CPhysicsBind& a = Live(first, vec3(4, 2, -4), 0.5f);
  CPhysicsBind& b = Live(second, vec3(4.6f, 3.2f, -4), 0.5f);
  a.SetBodyAngularVelocity(0, vec3(0.3f, 0.9f, -0.2f));
  Frames(5);
  a.Reset();  // made again: now the newer of the two
  a.SetBodyVelocity(0, vec3(0.4f, 0.0f, 0.1f));
  Frames(20);
  const std::unique_ptr<ISGChunk> savedA = Save(first);
  const std::unique_ptr<ISGChunk> savedB = Save(second);
  const CPhysicsWorld::SSteppingState stepping = engine::PhysicsWorld().GetSteppingState();
  std::vector<std::vector<double>> unsaved;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    unsaved.push_back(BodyState(a, 0));
    unsaved.push_back(BodyState(b, 0));
  }

  ASSERT_TRUE(Load(first, *savedA));
  ASSERT_TRUE(Load(second, *savedB));
  engine::PhysicsWorld().SetSteppingState(stepping);
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_EQ(BodyState(a, 0), unsaved[static_cast<size_t>(2 * i)]) << "frame " << i + 1 << " after the load";
    ASSERT_EQ(BodyState(b, 0), unsaved[static_cast<size_t>(2 * i + 1)]) << "frame " << i + 1 << " after the load";
  }
}

// A rotation the game hands a body between steps stays the matrix ODE made
// of it until the next step; that step turns the body from the matrix, not
// from the quaternion, so the loaded body must get the very same matrix.
TEST_F(PhysicsSaveTest, ARotationTheGameSetBeforeTheSaveIsTheOneTheLoadedBodyTurnsFrom) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(5, 6, -5), 0.5f);
  // Unequal inertia: the step's turning depends on the matrix's last digits.
  ASSERT_TRUE(bind.SetMass(2.0f, vec3(1.0f, 3.0f, 0.4f), vec3()));
  bind.SetBodyVelocity(0, vec3(1.1f, 0.7f, 0.9f));
  bind.SetBodyAngularVelocity(0, vec3(1.3f, -0.4f, 2.2f));
  Frames(23);
  ASSERT_TRUE(bind.SetBodyTransform(0, bind.GetBodyTransform(0)));
  dMatrix3 fromQuaternion;
  dQtoR(dBodyGetQuaternion(bind.GetBodyHandle(0)), fromQuaternion);
  const dReal* held = dBodyGetRotation(bind.GetBodyHandle(0));
  ASSERT_FALSE(std::equal(held, held + 12, fromQuaternion))
      << "the matrix set must not be the quaternion's for the test to say anything";
  const std::unique_ptr<ISGChunk> saved = Save(box);
  const CPhysicsWorld::SSteppingState stepping = engine::PhysicsWorld().GetSteppingState();
  const std::vector<double> atSave = BodyState(bind, 0);
  std::vector<std::vector<double>> unsaved;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    unsaved.push_back(BodyState(bind, 0));
  }

  ASSERT_TRUE(Load(box, *saved));
  engine::PhysicsWorld().SetSteppingState(stepping);
  EXPECT_EQ(BodyState(bind, 0), atSave);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    ASSERT_EQ(BodyState(bind, 0), unsaved[static_cast<size_t>(i)]) << "frame " << i + 1 << " after the load";
  }
}

// A saved matrix that is not the saved orientation's is damage: the load
// fails before anything changes.
TEST_F(PhysicsSaveTest, ASavedRotationAtOddsWithTheOrientationFailsTheLoad) {
  TestPlaced box;
  CPhysicsBind& bind = Tumbling(box);
  const std::unique_ptr<ISGChunk> saved = Save(box);
  const uint8_t* from = engine::savechunks::GetRootBytes(saved.get());
  std::vector<uint8_t> bytes(from, from + saved->GetSize());
  // The matrix's first cell, as the save stores an exact value.
  const double first = dBodyGetRotation(bind.GetBodyHandle(0))[0];
  const auto cell = std::bit_cast<std::array<uint8_t, 8>>(first);
  auto at = std::search(bytes.begin(), bytes.end(), cell.begin(), cell.end());
  ASSERT_NE(at, bytes.end());
  ASSERT_EQ(std::search(at + 1, bytes.end(), cell.begin(), cell.end()), bytes.end()) << "the cell must be found once";
  const auto turned = std::bit_cast<std::array<uint8_t, 8>>(-first);
  std::copy(turned.begin(), turned.end(), at);
  Frames(3);
  const std::vector<double> before = BodyState(bind, 0);

  std::unique_ptr<ISGChunk> reader(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  EXPECT_FALSE(box.LoadEngineState(reader.get()));
  EXPECT_EQ(BodyState(bind, 0), before);
}

TEST_F(PhysicsSaveTest, AnObjectTheGameMovedBeforeTheSaveStillBringsItsBodiesAlong) {
  TestPlaced box;
  CPhysicsBind& bind = Tumbling(box);
  box.SetLocalPosition(vec3(-5, 9, 5));
  const std::unique_ptr<ISGChunk> saved = Save(box);
  Frames(1);
  const vec3 unsaved = bind.GetBodyPosition(0);
  ASSERT_LT((unsaved - vec3(-5, 9, 5)).Length(), 1.0f) << "the move took the body along";

  ASSERT_TRUE(Load(box, *saved));
  Frames(1);
  EXPECT_EQ(bind.GetBodyPosition(0), unsaved);
}

}  // namespace
}  // namespace engine_test
