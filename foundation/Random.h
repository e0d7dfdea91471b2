#pragma once
// The game's one pseudo-random stream: a 48-bit linear congruential generator
// with the drand48 multiplier and addend. Inline copies elsewhere in the game
// must draw the same bits, so the extractions are fixed: bits 17-47 for counts,
// 16-46 for ranges, 24-47 for floats. Main thread only.

#include <cstdint>
#include <utility>

namespace rnd {
inline constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
inline constexpr uint64_t kAddend = 11;
inline constexpr uint64_t kMask = (1ULL << 48) - 1;
inline constexpr uint64_t kLoadState = 0x5DEECE66CULL;  // what seeding with 1 gives

constexpr uint64_t Step(uint64_t state) { return (state * kMultiplier + kAddend) & kMask; }
constexpr uint64_t SeedState(int64_t seed) { return (static_cast<uint64_t>(seed) ^ kMultiplier) & kMask; }

// The clock RandomSeed reads: the engine's host time in seconds. Installed by
// the script manager once the engine's services are known.
using TimeSource = double (*)();
void SetTimeSource(TimeSource source);

uint64_t GetState();
void SetState(uint64_t state);  // tests, inline copies and a loaded save
}  // namespace rnd

class RandomStream;
RandomStream& RaceRandom();

// A generator of its own, drawing the same bits as the game's stream, for
// choices nothing in the race may see (engine notes, music, scenery by the
// track): a draw here never moves the stream that the AI, the physics and the
// race's rules share, and saved and replayed races go on untouched.
class RandomStream {
 public:
  explicit RandomStream(uint64_t state = rnd::kLoadState) : m_State(state & rnd::kMask) {}
  // The draws of RandomInt, RandomFloat and RandomFloatInRange, bit for bit.
  int32_t Int(int32_t n);
  float Float(float x);
  float FloatInRange(float lo, float hi);
  int32_t IntInRange(int32_t lower, int32_t upper);
  // One step; the new state, for callers that take their own bits of it.
  uint64_t Step();
  uint64_t GetState() const { return m_State; }

  // Runs code written against the shared stream's draws (RandomSeed,
  // RandomInt, an object's own OnCreate ...) on this stream instead.
  template <class Draw>
  auto Run(Draw&& draw) {
    const uint64_t shared = rnd::GetState();
    rnd::SetState(m_State);
    struct Restore {
      uint64_t& own;
      uint64_t shared;
      ~Restore() {
        own = rnd::GetState();
        rnd::SetState(shared);
      }
    } restore{m_State, shared};
    return std::forward<Draw>(draw)();
  }

 private:
  friend RandomStream& RaceRandom();
  struct FollowShared {};
  explicit RandomStream(FollowShared) : m_State(0), m_FollowsShared(true) {}
  uint64_t m_State;
  // The shared stream's stand-in: its draws step the shared stream.
  bool m_FollowsShared = false;
};

// What the player sees but the race never reads: the cameras' motion, shakes
// and choices, screen splats and the in-air effects. Which view is shown
// decides which of these draw, so they keep off the shared stream: a camera
// choice changes no AI rider's race. The level's start resets it, so two runs
// of a level look alike too.
RandomStream& ViewRandom();
// The props' own chances (a blast's share, the spin of their pieces), apart
// from the riders' stream so that scenery breaking by the track never moves
// the race. One stream for every prop, started anew with each level's run
// like the view's: a crate breaks the same in every game of a process.
RandomStream& PropsRandom();

// The race's own chances: the riders' choices of line, lane and stunt, their
// vehicles' bumps, engines and gearboxes, and the race's rules. Everything
// else in a level (its people, animals, props and scripts) draws from the
// shared stream, so an object placed in a level, or a brain that thinks more
// often, never changes a rider's race. A save carries it.
RandomStream& RaceRandom();
// Starts it from where the shared stream stands, far along the cycle from it:
// what came before the level (a seeded game, the menus) still picks the race;
// what the level's objects draw from then on does not.
void StartRaceRandom();
namespace rnd {
bool RaceOnShared();
void SetRaceOnShared(bool on);
}  // namespace rnd
// Runs the race's vehicle code for a vehicle that is no racer (a level's
// jeep): what its engine, gearbox and wheels draw comes from the shared stream
// for the while, so that under its own RandomStream::Run it draws from its own.
template <class Draw>
auto RunRaceOnShared(Draw&& draw) {
  struct Restore {
    bool was;
    ~Restore() { rnd::SetRaceOnShared(was); }
  } restore{rnd::RaceOnShared()};
  rnd::SetRaceOnShared(true);
  return std::forward<Draw>(draw)();
}

void RandomSetSeed(int64_t seed);
void RandomSeed();
int32_t RandomInt(int32_t n);
int32_t RandomIntInRange(int32_t lower, int32_t upper);
float RandomFloat(float x);
float RandomFloatInRange(float lo, float hi);
// One draw (bits 17-47) modulo 100 below the percent: 0 never, 100 always.
bool RandomChancePercent(int percent);
