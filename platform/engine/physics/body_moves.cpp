#include "platform/engine/physics/body_moves.h"

#include <ode/ode.h>

namespace {
// One count for every world of the process: a move in one costs the
// others a box taken again, never a box kept too long.
uint64_t g_bodyMoves = 0;
}  // namespace

namespace engine::ode {

uint64_t BodyMoveCount() { return g_bodyMoves; }

void NoteBodiesMoved() { ++g_bodyMoves; }

void SetBodyPosition(dxBody* body, double x, double y, double z) {
  ++g_bodyMoves;
  dBodySetPosition(body, x, y, z);
}

void SetBodyRotation(dxBody* body, const double* rotation) {
  ++g_bodyMoves;
  dBodySetRotation(body, rotation);
}

void SetBodyQuaternion(dxBody* body, const double* quaternion) {
  ++g_bodyMoves;
  dBodySetQuaternion(body, quaternion);
}

}  // namespace engine::ode
