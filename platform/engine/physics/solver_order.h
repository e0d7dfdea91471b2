#pragma once
// The order the solver visits each island's constraints in. ODE's quick
// step shuffles them with its one global random stream, island after
// island, newest bodies first: a jeep made on the far side of the level
// took draws before the riders' islands and so changed their race. The
// engine supplies the shuffle's draws instead (see solver_order.cpp), from
// the step's seed and the island's own constraint count only, so an
// island's solution depends on nothing but its own bodies and the step.

namespace engine::ode {

// Set before each world step.
void SetSolverOrderSeed(unsigned long seed);

}  // namespace engine::ode
