#pragma once
// A text picture of the running level's live objects, for tests and the
// -dump-world switches: one line per object, sorted by class, then name,
// then id, so that two runs of the same race compare with diff:
//
//   RaceCarQuad "Racer 2" id=412 parent=- pos=(8000.0,31.6,5712.4)
//       heading=0.0 speed=1204.7 lap=1 rank=3 gear=2 boost=kick
//
// (one line; what follows the speed is the object's own account of itself,
// which the game supplies through its state describer). Positions are in cm
// with one decimal, the heading in degrees clockwise from +Z in the ground
// plane, the speed that of the object's first rigid body in cm/s (0 for an
// object without one). The engine knows no game class: the game hands it
// the describer that asks each object.

#include <string>
#include <vector>

#pragma GCC visibility push(default)

class CRTTI;
class IGSObject;
class ILevel;

namespace engine::world {

// Appends what the object says of itself (no leading blank) to `out`.
using StateDescriber = void (*)(IGSObject& object, std::string& out);
void SetStateDescriber(StateDescriber describer);
StateDescriber GetStateDescriber();

// The level the run plays: the newest standing level that started a run
// from the run's level file; null before one loads.
ILevel* RunningLevel();

// The lines of the level's live objects whose class is one of `classes` or
// derives from one (every object when `classes` is empty), each with its
// line feed. One pass over the objects; the sort is the only other work.
std::string DumpObjects(const ILevel& level, const std::vector<const CRTTI*>& classes);

// "World at frame N: K objects of <level file>" (or "World: ..." for the
// run's closing dump, `frame` < 0) and the lines of the running level with
// the run's -dump-world-filter classes; one line saying so when no level runs.
std::string DumpWorld(long long frame);

}  // namespace engine::world

#pragma GCC visibility pop
