// The motion state: one pushed copy at most, the speed comparison, the
// movement queries, its debug text and its chunk in a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionState.h"
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

// Casts plain ints down to the narrow field types, so an axis must fit int8_t and a kind uint8_t.
// ReferenceSpeed, Flags, Values and the pushed copy stay as the default constructor leaves them.
MotionState Moving(int x, int y, int z, float speed, int kind) {
  MotionState state;
  state.X = static_cast<int8_t>(x);
  state.Y = static_cast<int8_t>(y);
  state.Z = static_cast<int8_t>(z);
  state.Speed = speed;
  state.SpeedKind = static_cast<uint8_t>(kind);
  return state;
}

// The live fields change between the two pushes, so a second Push that replaced the held copy
// would show up: Pop would then give X 0, Z 1 and kind 5 instead of X 1, Z -1 and kind 4.
TEST(MotionStateTest, HoldsOnePushedCopyAndPopsItBackOnce) {
  MotionState state = Moving(1, 0, -1, 120.0f, 4);
  state.Push();
  state.X = 0;
  state.Z = 1;
  state.Speed = 300.0f;
  state.SpeedKind = 5;
  state.Push();  // held already: the first copy stays
  EXPECT_EQ(state.GetPushDepth(), 1);
  // The number after "speed:" is SpeedKind, not Speed: 5 here while Speed is 300. Y is left out,
  // and the stack part appears just while a copy is held.
  EXPECT_EQ(state.GetDebugText(), "X:0 Z:1 speed:5\n stack(X:1 Z:-1 speed:4)");
  state.Pop();
  EXPECT_EQ(state, Moving(1, 0, -1, 120.0f, 4)) << "the first pushed copy comes back";
  EXPECT_EQ(state.GetPushDepth(), 0);
  // With depth 0 a Pop must leave the live fields alone rather than overwrite them with an empty
  // or already returned copy.
  state.Pop();  // nothing held
  EXPECT_EQ(state, Moving(1, 0, -1, 120.0f, 4));
  EXPECT_EQ(state.GetDebugText(), "X:1 Z:-1 speed:4");
}

TEST(MotionStateTest, SameSpeedAsksForTheSameSignUnlessOneStandsStill) {
  struct Case {
    float a, b;
    bool same;
  };
  // Zero matches zero alone: 2 and 5 agree because both are positive, 0 and 3 do not. The size of
  // the speed plays no part.
  const Case cases[] = {{2, 5, true}, {2, -2, false}, {0, 0, true}, {0, 3, false}, {-4, -1, true}, {3, 3, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Moving(0, 0, 0, c.a, 0).SameSpeed(Moving(0, 0, 0, c.b, 0)), c.same) << c.a << " " << c.b;
    // Asked the other way round as well, since the comparison has to be symmetric.
    EXPECT_EQ(Moving(0, 0, 0, c.b, 0).SameSpeed(Moving(0, 0, 0, c.a, 0)), c.same) << c.b << " " << c.a;
  }
}

// Either a direction axis or a speed is enough for IsMoving, while HasDirection looks at the axes
// and ignores speed. Forward needs Z without a sideways X, and it holds even at speed 0.
TEST(MotionStateTest, MovingDirectionAndForwardQueries) {
  const MotionState up = Moving(0, 1, 0, 0.0f, 0);
  EXPECT_TRUE(up.IsMoving());
  EXPECT_TRUE(up.HasDirection());
  EXPECT_FALSE(up.IsMovingForward()) << "speed 0 and Y 1 moves, but not forward";
  EXPECT_TRUE(Moving(0, 0, 1, 0.0f, 0).IsMovingForward());
  EXPECT_FALSE(Moving(1, 0, 1, 0.0f, 0).IsMovingForward()) << "a sideways step is not forward";
  EXPECT_TRUE(Moving(0, 0, 0, 50.0f, 0).IsMoving()) << "a speed alone moves";
  EXPECT_FALSE(Moving(0, 0, 0, 50.0f, 0).HasDirection());
  EXPECT_FALSE(MotionState().IsMoving());
}

// The second argument picks the unit: false means steps, true means degrees. The sign is ignored
// in both. In degrees 60 itself is still outside and 60.5 inside, while 120 is inside and 121
// outside.
TEST(MotionStateTest, QuarterTurnInStepsAndInDegrees) {
  EXPECT_TRUE(MotionState::IsQuarterTurn(2.0f, false));
  EXPECT_TRUE(MotionState::IsQuarterTurn(-2.0f, false));
  EXPECT_FALSE(MotionState::IsQuarterTurn(3.0f, false));
  EXPECT_FALSE(MotionState::IsQuarterTurn(60.0f, true));
  EXPECT_TRUE(MotionState::IsQuarterTurn(60.5f, true));
  EXPECT_TRUE(MotionState::IsQuarterTurn(-120.0f, true));
  EXPECT_FALSE(MotionState::IsQuarterTurn(121.0f, true));
}

TEST(MotionStateTest, FactoryDefaultsAndSpeedKindNames) {
  // The two default constructors differ in SpeedKind, so code that swaps one type for the other
  // also changes the starting kind from 5 to 0.
  EXPECT_EQ(MotionState().SpeedKind, 5) << "a plain state runs";
  EXPECT_EQ(AIMotionState().SpeedKind, 0) << "an AI's stands still";
  EXPECT_EQ(MotionState().ReferenceSpeed, -1.0f);
  EXPECT_STREQ(SpeedKindName(0), "SPEED_STILL");
  EXPECT_STREQ(SpeedKindName(6), "SPEED_HIDEOUT_RUN");
  EXPECT_STREQ(SpeedKindName(13), "SPEED_LADDER");
  // Kind 14 lies one past the ladder kind and gets a printable fallback, so callers can put the
  // result straight into text.
  EXPECT_STREQ(SpeedKindName(14), "?");
  EXPECT_TRUE(AIMotionState::s_RTTI.FromClass(&MotionState::s_RTTI));
  EXPECT_TRUE(MotionState::s_RTTI.IsImplementingInterface(&ISaveGame::s_RTTI));
}

class MotionStateSaveTest : public rorirur_test::SaveTest {};

// Saves into a growing root chunk, copies out the bytes and loads them into a fresh state.
// Equality holds although ReferenceSpeed and the push depth differ afterwards, so operator==
// covers neither of them.
TEST_F(MotionStateSaveTest, ChunkCarriesWhatIsComparedAndLeavesTheRest) {
  MotionState saved = Moving(-1, 1, 1, 42.5f, 11);
  saved.Flags[0] = saved.Flags[3] = saved.Flags[4] = true;
  saved.Values[0] = -3;
  saved.Values[1] = 7;
  // Set away from the default -1, so that reading -1 after the load proves the value was not
  // carried. The Push below does the same for the depth.
  saved.ReferenceSpeed = 99.0f;
  saved.Push();
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  {
    // The braces end this FileChunk before the root's size and bytes are read further down.
    FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
    saved.Save(&file);
  }
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  // A copy of the bytes, so the load works from memory that no longer depends on the growing root.
  const std::vector<uint8_t> image(bytes, bytes + root->GetSize());

  MotionState loaded;
  {
    // Declared before the FileChunk that reads from it, so it is destroyed after it.
    std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()), image.data()));
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    loaded.Load(&file);
  }
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(loaded.ReferenceSpeed, -1.0f) << "the reference speed is not saved";
  EXPECT_EQ(loaded.GetPushDepth(), 0) << "nor the pushed copy";

  // A chunk of another id reads nothing.
  std::unique_ptr<ISGChunk> other(engine::savechunks::CreateGrowingRootChunk());
  {
    FileChunk file(engine::savechunks::CreateChunk(other.get(), 1));
    // Nested where Load expects its own chunk, but under another id. It holds an int, so there is
    // data that a careless Load could take in.
    FileChunk wrong(SgCreateChunk(&file, 1078));
    wrong.GetChunk()->WriteInt(1);
  }
  const uint8_t* otherBytes = engine::savechunks::GetRootBytes(other.get());
  // Differs from a default state, whose kind is 5, so a Load that reset the fields instead of
  // leaving them would be noticed.
  MotionState untouched = Moving(0, 0, 1, 3.0f, 2);
  {
    std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(other->GetSize()), otherBytes));
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    untouched.Load(&file);
  }
  EXPECT_EQ(untouched, Moving(0, 0, 1, 3.0f, 2));
}

}  // namespace
