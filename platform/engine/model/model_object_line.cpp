// The physics line: a rope of nodes a tile apart between two parents. Each
// fixed step moves the free nodes by their own velocity and gravity, then a
// few passes pull every segment back to its rest length, the ends held on
// their parents. A cut line is two models, each with one free end.

#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_line_sim.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {

constexpr double kLineStep = 0.02;
// A frame that falls far behind (a load, a paused level) catches up at most
// this many steps, so reading a line never costs more than a second of rope.
constexpr int kMaxCatchUpSteps = 50;
constexpr int kRelaxPasses = 12;
// The share of a node's movement that survives one step. Over the 50 steps of a second about 36
// percent is left.
constexpr float kDamping = 0.98f;

// An element index outside the mesh, such as -1, means the parent object itself, so its world
// position is used. The origin is the last resort.
vec3 AnchorOf(IModelObject* parent, int element) {
  if (!parent) return vec3();
  if (element >= 0 && element < parent->GetElementsNumber()) return parent->GetElementWorldPos(element);
  const IControlObject* control = parent->GetControlObject();
  return control ? control->GetWorldPosition() : vec3();
}

// One node more than there are tiles, since each segment needs a node at both ends: length 10 with
// tiles of 4 gives ceil(2.5) = 3 segments and 4 nodes. Tiles shorter than 1 count as 1.
int NodesFor(engine::SPhysicsLineSim& line, const char* meshName) {
  const double tiles = std::ceil(static_cast<double>(line.length) / std::max(1.0f, line.tileLength));
  // A non-finite count becomes a huge finite one, so it takes the capped path below and is never
  // cast to int, which would be undefined.
  const double wanted = std::isfinite(tiles) ? tiles + 1.0 : 1e18;
  if (wanted > IModelObject::kMaxPhysicsLineNodes) {
    // This runs on many calls, so the warning is given once per line.
    if (!line.capLogged) {
      CrashLogWarning("[PhysicsLine] %s: a line of %g with tiles of %g would need %g nodes; it keeps %d\n",
                      meshName ? meshName : "", static_cast<double>(line.length),
                      static_cast<double>(line.tileLength), wanted, IModelObject::kMaxPhysicsLineNodes);
      line.capLogged = true;
    }
    return IModelObject::kMaxPhysicsLineNodes;
  }
  // At least two nodes, because callers divide the length by the count less one.
  return std::max(2, static_cast<int>(wanted));
}

// Lays the chain straight from end 1 towards end 2, or hanging down from
// the one end it has.
void LayNodes(engine::SPhysicsLineSim& line, const char* meshName, const vec3& fallback) {
  const int count = NodesFor(line, meshName);
  const vec3 a = line.parents[0] ? AnchorOf(line.parents[0], line.elements[0])
                                 : (line.parents[1] ? AnchorOf(line.parents[1], line.elements[1]) : fallback);
  vec3 direction(0.0f, -1.0f, 0.0f);
  if (line.parents[0] && line.parents[1]) {
    const vec3 span = AnchorOf(line.parents[1], line.elements[1]) - a;
    // Ends that almost coincide give no usable direction, so the chain keeps hanging down.
    if (span.Length() > 1e-3f) direction = span * (1.0f / span.Length());
  }
  // Nodes are laid at their rest spacing, whatever the distance between the parents. The far node
  // may miss its anchor until PinEnds and the relaxing passes pull it in.
  const float segment = line.length / static_cast<float>(count - 1);
  line.nodes.assign(static_cast<size_t>(count), vec3());
  for (int i = 0; i < count; ++i) line.nodes[static_cast<size_t>(i)] = a + direction * (segment * static_cast<float>(i));
  // With only end 2 held, the chain was laid from that end. Reversing puts the anchored node last,
  // where PinEnds expects the second parent.
  if (!line.parents[0] && line.parents[1]) std::reverse(line.nodes.begin(), line.nodes.end());
  // Equal positions mean zero velocity, so a freshly laid rope starts at rest.
  line.previous = line.nodes;
}

void PinEnds(engine::SPhysicsLineSim& line) {
  if (line.nodes.empty()) return;
  if (line.parents[0]) line.nodes.front() = AnchorOf(line.parents[0], line.elements[0]);
  if (line.parents[1]) line.nodes.back() = AnchorOf(line.parents[1], line.elements[1]);
}

// One Verlet step: velocity isn't stored but is the difference between the current and previous
// positions, per step and not per second. The line needs at least two nodes, which Line() checks
// before calling.
void RelaxOnce(engine::SPhysicsLineSim& line, float gravity) {
  const size_t n = line.nodes.size();
  const float dt = static_cast<float>(kLineStep);
  for (size_t i = 0; i < n; ++i) {
    const vec3 velocity = (line.nodes[i] - line.previous[i]) * kDamping;
    line.previous[i] = line.nodes[i];
    line.nodes[i] = line.nodes[i] + velocity + vec3(0.0f, -gravity * dt * dt, 0.0f);
  }
  const float rest = line.length / static_cast<float>(n - 1);
  const bool pinned[2] = {line.parents[0] != nullptr, line.parents[1] != nullptr};
  for (int pass = 0; pass < kRelaxPasses; ++pass) {
    // Gravity and velocity have just moved the end nodes too, so they must return to their anchors
    // before any segment is measured.
    PinEnds(line);
    for (size_t i = 0; i + 1 < n; ++i) {
      const vec3 d = line.nodes[i + 1] - line.nodes[i];
      const float length = d.Length();
      // A segment of no length has no direction to correct along and would divide by zero.
      if (length < 1e-6f) continue;
      const bool holdA = i == 0 && pinned[0];
      const bool holdB = i + 2 == n && pinned[1];
      if (holdA && holdB) continue;
      // For a segment of 12 with a rest length of 10, the fix is 2 long. Two free nodes move 1
      // each towards one another, while beside a held end the free node takes all 2. A segment
      // that is too short gives a negative factor and is pushed apart.
      const vec3 fix = d * ((length - rest) / length);
      const float share = holdA || holdB ? 1.0f : 0.5f;
      if (!holdA) line.nodes[i] = line.nodes[i] + fix * share;
      if (!holdB) line.nodes[i + 1] = line.nodes[i + 1] - fix * share;
    }
  }
  PinEnds(line);
}

}  // namespace

// Creates the line on first use and advances it to the current time on each call, so the rope
// moves when it is read or set rather than by a frame update.
engine::SPhysicsLineSim& IModelObject::Line() const {
  if (!line_) {
    line_ = std::make_unique<engine::SPhysicsLineSim>();
    line_->length = kDefaultPhysicsLineLength;
  }
  engine::SPhysicsLineSim& line = *line_;
  const double now = engine::Tools().GetTime();
  if (line.nodes.size() < 2) return line;
  // A negative stamp means the rope hasn't been stepped yet, and a clock behind the stamp has gone
  // back. Both restart from now without simulating the gap.
  if (line.steppedTo < 0.0 || now < line.steppedTo) line.steppedTo = now;
  int steps = 0;
  // The small tolerance keeps rounding from delaying a step that ends exactly now. With 0.05 s
  // elapsed two steps run and the remaining 0.01 s waits for a later call.
  while (line.steppedTo + kLineStep <= now + 1e-9 && steps < kMaxCatchUpSteps) {
    RelaxOnce(line, engine::PhysicsWorld().GetGravity());
    line.steppedTo += kLineStep, ++steps;
  }
  // At the cap the rest of the backlog is dropped. Otherwise each later call would run another
  // full batch until it caught up.
  if (steps == kMaxCatchUpSteps) line.steppedTo = now;
  return line;
}

// Changes only the wanted node count. The existing nodes stay until PhysicsLine_SetLength or
// PhysicsLine_Attach compares the counts again.
void IModelObject::PhysicsLine_SetTileLength(float length) {
  if (std::isfinite(length) && length >= 1.0f) Line().tileLength = length;
}

void IModelObject::PhysicsLine_SetMaterial(const char* material) { Line().material = material ? material : ""; }

void IModelObject::PhysicsLine_SetWidth(float width) {
  if (std::isfinite(width) && width > 0.0f) Line().width = width;
}

void IModelObject::PhysicsLine_SetIntersectionVerticesNum(int count) { Line().crossVertices = std::max(3, count); }

void IModelObject::PhysicsLine_SetLength(float length) {
  if (!std::isfinite(length) || !(length > 0.0f)) return;
  engine::SPhysicsLineSim& line = Line();
  const int before = static_cast<int>(line.nodes.size());
  line.length = length;
  // The rope is laid anew only if the node count changes. With tiles of 4, going from 10 to 11
  // keeps 4 nodes, so the shape stays and the passes stretch it to the new rest length.
  if (before >= 2 && NodesFor(line, GetMeshName()) != before) {
    const IControlObject* control = GetControlObject();
    LayNodes(line, GetMeshName(), control ? control->GetWorldPosition() : vec3());
  }
}

float IModelObject::PhysicsLine_GetLength() const { return Line().length; }

int IModelObject::PhysicsLine_GetDesiredNodesNum() const { return NodesFor(Line(), GetMeshName()); }

void IModelObject::PhysicsLine_Attach(IModelObject* parent1, int element1, IModelObject* parent2, int element2) {
  engine::SPhysicsLineSim& line = Line();
  // Letting an end go keeps the rope where it hangs; a new end or a new
  // chain length lays it again.
  const bool gainedEnd = (parent1 && (parent1 != line.parents[0] || element1 != line.elements[0])) ||
                         (parent2 && (parent2 != line.parents[1] || element2 != line.elements[1]));
  // The old ends are overwritten only now, since gainedEnd had to compare against them.
  line.parents[0] = parent1, line.parents[1] = parent2;
  line.elements[0] = parent1 ? element1 : -1, line.elements[1] = parent2 ? element2 : -1;
  if (line.nodes.size() < 2 || static_cast<int>(line.nodes.size()) != NodesFor(line, GetMeshName()) || gainedEnd) {
    const IControlObject* control = GetControlObject();
    LayNodes(line, GetMeshName(), control ? control->GetWorldPosition() : vec3());
  }
  PinEnds(line);
  // Time before the attachment must not be simulated, so stepping starts from here.
  line.steppedTo = engine::Tools().GetTime();
}

// Reads line_ directly, so asking neither creates a line nor steps it. The material, width and
// vertex count getters do the same.
IModelObject* IModelObject::PhysicsLine_GetParent(int end) const {
  return line_ && (end == 0 || end == 1) ? line_->parents[end] : nullptr;
}

vec3 IModelObject::PhysicsLine_GetNodePos(int node) const {
  const engine::SPhysicsLineSim& line = Line();
  return node >= 0 && static_cast<size_t>(node) < line.nodes.size() ? line.nodes[static_cast<size_t>(node)] : vec3();
}

bool IModelObject::PhysicsLine_SetNodePos(int node, const vec3& position) {
  engine::SPhysicsLineSim& line = Line();
  if (node < 0 || static_cast<size_t>(node) >= line.nodes.size()) return false;
  // Setting the previous position too leaves the node without velocity. A node at a held end
  // returns to its anchor on the next step.
  line.nodes[static_cast<size_t>(node)] = line.previous[static_cast<size_t>(node)] = position;
  return true;
}

const char* IModelObject::PhysicsLine_GetMaterial() const { return line_ ? line_->material.c_str() : ""; }
float IModelObject::PhysicsLine_GetWidth() const { return line_ ? line_->width : 0.0f; }
int IModelObject::PhysicsLine_GetIntersectionVerticesNum() const { return line_ ? line_->crossVertices : 0; }
