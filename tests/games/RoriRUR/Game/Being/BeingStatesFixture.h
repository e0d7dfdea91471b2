/*
 * Gives state machine tests a machine with a table they fill themselves and an owner whose answers
 * they set. A test passes a builder to the fixture's Make, which stores it in a static, constructs
 * the machine so that the builder can fill the table, and then attaches the owner. From then on
 * the machine asks the owner for lengths, scales and time, and reports states entered and left,
 * which end up in a list the test can compare. The table, the instance count and the builder are
 * static and so shared by every TestMashine.
 */
#pragma once
// A machine class whose table each test builds with the builders'
// operations, and an owner that answers from small tables and records every
// state it is told about.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Being/BeingStates/IPlayerStateOwner.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace being_test {

class TestMashine : public MoveStateMashine {
 public:
  using Builder = std::function<void(TestMashine&)>;

  // The builder runs only when RetainTable answers true, so s_Builds counts table builds, not
  // machines. It is called from this constructor because virtual calls made in a base constructor
  // would not yet reach the overrides below.
  TestMashine() {
    if (RetainTable(s_Instances)) {
      ++s_Builds;
      if (s_Builder) s_Builder(*this);
    }
  }
  ~TestMashine() override { ReleaseTable(s_Table, s_Instances); }
  int32_t GetKind() const override { return 0; }
  StateTable& GetStateTable() const override { return s_Table; }
  int32_t& GetInstanceCount() const override { return s_Instances; }

  // S needs a constructor that takes just the id. The returned pointer lets the builder go on
  // setting up the state after it is in the table.
  template <class S>
  S* Add(int32_t id) {
    auto* state = new S(id);
    AddState(state);
    return state;
  }
  void AddRaw(PlayerState* state) { AddState(state); }
  // The id must be in the table, as the result of FindState is followed unchecked. The cast is
  // unchecked too, so S must be the type that was added under that id.
  template <class S = PlayerState>
  S* Get(int32_t id) const {
    return static_cast<S*>(FindState(id)->AsPlayerState());
  }

  static inline StateTable s_Table;
  static inline int32_t s_Instances = 0;
  // Nothing in this header sets the count back, so a test should compare it with a value taken
  // beforehand.
  static inline int s_Builds = 0;
  static inline Builder s_Builder;
};

struct OwnerEvent {
  bool entered;
  int32_t id;
  bool flag;  // fromStart when entered, atEnd when left
  bool operator==(const OwnerEvent&) const = default;
};

inline OwnerEvent Entered(int32_t id, bool fromStart = true) { return {true, id, fromStart}; }
inline OwnerEvent Left(int32_t id, bool atEnd = true) { return {false, id, atEnd}; }

// The test framework finds this by argument lookup, so it must stay in the namespace of
// OwnerEvent. For example, Left(4, false) prints as "left 4 (mid-way)".
inline void PrintTo(const OwnerEvent& e, std::ostream* os) {
  *os << (e.entered ? "entered " : "left ") << e.id << (e.flag ? "" : " (mid-way)");
}

// The animation of a state is its id; lengths are seconds by state id (1
// when not listed).
class TestOwner : public IPlayerStateOwner {
 public:
  // With the state id as animation id, setting lengths[7] = 2.5 makes state 7 last 2.5 seconds
  // before any scaling.
  int32_t GetAnimationId(PlayerStateMashine* machine) override { return machine->GetStateId(); }
  float GetDurationScale(PlayerStateMashine*) override { return scale; }
  float GetLengthOverride(PlayerStateMashine*) override { return -1.0f; }
  float GetBlendScale(PlayerStateMashine*) override { return blendScale; }
  float GetProgressOverride(PlayerStateMashine*) override { return progressOverride; }
  float GetAnimationLength(int32_t id) override {
    // A lookup with find leaves the map as the test filled it, where operator[] would insert a
    // zero length.
    auto it = lengths.find(id);
    return it == lengths.end() ? 1.0f : it->second;
  }
  float GetAnimationTime(int32_t) override { return 0.0f; }
  float GetTime() override { return time; }
  bool ShouldBranch(PlayerStateMashine*, PlayerState*) override { return branch; }
  void OnStateEntered(PlayerStateMashine*, PlayerState* state, bool fromStart) override {
    events.push_back({true, state->GetId(), fromStart});
  }
  void OnStateLeft(PlayerStateMashine*, PlayerState* state, bool atEnd) override {
    events.push_back({false, state->GetId(), atEnd});
  }

  std::map<int32_t, float> lengths;
  std::vector<OwnerEvent> events;
  float scale = 1.0f;
  float blendScale = 1.0f;
  float progressOverride = -1.0f;
  // Time stands still until the test changes it.
  float time = 0.0f;
  bool branch = false;
};

class BeingStatesTest : public ::testing::Test {
 protected:
  // The builder is static and may hold references to a test's local variables, so it must not
  // outlive the test.
  void TearDown() override { TestMashine::s_Builder = nullptr; }
  // A machine on a table the builder makes, owned by `owner`.
  std::unique_ptr<TestMashine> Make(TestMashine::Builder builder) {
    // The builder has to be in place before the constructor runs, and the owner is set only
    // afterwards, so a builder can't count on having one. The machine keeps a pointer to the
    // fixture's owner and must be gone before the fixture is.
    TestMashine::s_Builder = std::move(builder);
    auto machine = std::make_unique<TestMashine>();
    machine->SetOwner(&owner);
    return machine;
  }

  TestOwner owner;
};

}  // namespace being_test
