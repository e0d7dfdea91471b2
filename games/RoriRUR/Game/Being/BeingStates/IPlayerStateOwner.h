#pragma once
// What a player state machine asks of the object it animates: which
// animation belongs to the current state, how long it is and how fast it
// plays; and where it reports the states it enters and leaves. The machine
// never owns its owner.

#include <cstdint>

class PlayerState;
class PlayerStateMashine;

class IPlayerStateOwner {
 public:
  // Negative: the state has no animation on this owner's model.
  virtual int32_t GetAnimationId(PlayerStateMashine* machine) = 0;
  // Negative means 1.
  virtual float GetDurationScale(PlayerStateMashine* machine) = 0;
  // Negative: the animation's own length.
  virtual float GetLengthOverride(PlayerStateMashine* machine) = 0;
  virtual float GetBlendScale(PlayerStateMashine* machine) = 0;
  // Negative: the machine's own timing gives the progress.
  virtual float GetProgressOverride(PlayerStateMashine* /*machine*/) { return -1.0f; }
  virtual float GetAnimationLength(int32_t animationId) = 0;
  virtual float GetAnimationTime(int32_t animationId) = 0;
  // The owner's (game) time.
  virtual float GetTime() = 0;
  // Whether the state must take its branch now.
  virtual bool ShouldBranch(PlayerStateMashine* /*machine*/, PlayerState* /*state*/) { return false; }
  virtual void OnStateEntered(PlayerStateMashine* machine, PlayerState* state, bool fromStart) = 0;
  virtual void OnStateLeft(PlayerStateMashine* machine, PlayerState* state, bool atEnd) = 0;

 protected:
  ~IPlayerStateOwner() = default;
};
