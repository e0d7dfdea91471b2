#pragma once
// Engine-internal: every place a rigid body is put somewhere goes through
// here. Geoms riding a body move with it without a word to anyone, so a
// box kept round them stands only while this count stands still: a step
// of the physics world counts, and so does each body set to a place or a
// turn by the engine (the game moves bodies only through the binding).

#include <cstdint>

struct dxBody;

namespace engine::ode {

uint64_t BodyMoveCount();
// Bodies may have moved: a world step, or ODE handed bodies some other way.
void NoteBodiesMoved();

void SetBodyPosition(dxBody* body, double x, double y, double z);
// Row-major 3x4, as dBodySetRotation takes it.
void SetBodyRotation(dxBody* body, const double* rotation);
// w, x, y, z, as dBodySetQuaternion takes it.
void SetBodyQuaternion(dxBody* body, const double* quaternion);

}  // namespace engine::ode
