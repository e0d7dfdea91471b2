/*
 * Keeps a list of placed mesh instances and answers lookups, area searches and line tests on them.
 * Add gives each instance the next number, starting at 1, and shares one mesh index among
 * instances with the same mesh and skin. The getters go through Find, which turns a bad number
 * into a null that each answers with its own default. Bounding boxes are worked out on first use
 * by BoxOf and kept in the instance. Searches and line tests go by place alone and do not look at
 * whether an instance is shown.
 */
#include "platform/engine/level/simple_objects.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/model/mesh_description.h"

namespace {

// An instance stands upright: its up is the world's, its side follows.
mtx43 InstanceMatrix(const vec3& position, const vec3& forward, const vec3& scale) {
  // Dropping y before normalizing leaves only the heading: forward (3, 4, 0) becomes (1, 0, 0). A
  // forward pointing straight up or down has no heading left and falls back to +z. Each row is an
  // axis times its own scale, with the position in the last row.
  vec3 ahead(forward.x, 0.0f, forward.z);
  if (ahead.Normalize() <= 0.000001f) ahead = vec3(0.0f, 0.0f, 1.0f);
  const vec3 up(0.0f, 1.0f, 0.0f);
  mtx43 matrix;
  matrix.SetRow(0, Cross(up, ahead) * scale.x);
  matrix.SetRow(1, up * scale.y);
  matrix.SetRow(2, ahead * scale.z);
  matrix.SetRow(3, position);
  return matrix;
}

// Boxes that just touch count as meeting: centres 5 apart with half extents 2 and 3 give 5 <= 5. A
// box without size works as a point.
bool BoxesMeet(const aabb& a, const aabb& b) {
  return std::fabs(a.centre.x - b.centre.x) <= a.halfExtents.x + b.halfExtents.x &&
         std::fabs(a.centre.y - b.centre.y) <= a.halfExtents.y + b.halfExtents.y &&
         std::fabs(a.centre.z - b.centre.z) <= a.halfExtents.z + b.halfExtents.z;
}

}  // namespace

std::string CSimpleObjects::MeshKey(const char* mesh, const char* skin) {
  // Mesh names match without regard to case, as file names do.
  std::string key = mesh ? mesh : "";
  // The separator keeps pairs apart that would otherwise join to the same text, such as "ab" with
  // "c" and "a" with "bc".
  key += '\n';
  key += skin ? skin : "";
  // The character is taken as unsigned because tolower is undefined for negative values, which a
  // plain char may hold beyond ASCII.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// All refusals come before the first change, so a false return leaves the collection as it was. A
// persistent id of -1 means none and may repeat; any other may be used once.
bool CSimpleObjects::Add(const std::string& mesh, const std::string& skin, int persistentId, int kind,
                         const vec3& position, const vec3& forward, const vec3& scale) {
  if (mesh.empty() || mesh.size() > kMaxNameLength || skin.size() > kMaxNameLength) return false;
  if (persistentId != -1 && byPersistentId_.contains(persistentId)) return false;
  const std::string key = MeshKey(mesh.c_str(), skin.c_str());
  auto found = meshIndex_.find(key);
  if (found == meshIndex_.end()) {
    // The index is the size before the name is appended, so both steps must stay together. The
    // first spelling is the one kept: "Rock" followed by "rock" gives one index named "Rock". Two
    // skins of a mesh get two indexes with the same name.
    found = meshIndex_.emplace(key, static_cast<int>(meshNames_.size())).first;
    meshNames_.push_back(mesh);
  }
  SInstance added;
  added.mesh = found->second;
  added.persistentId = persistentId;
  added.kind = kind;
  added.position = position;
  added.forward = forward;
  added.scale = scale;
  added.matrix = InstanceMatrix(position, forward, scale);
  instances_.push_back(added);
  // Done after the push, when the count equals the new instance's number.
  if (persistentId != -1) byPersistentId_.emplace(persistentId, GetInstanceCount());
  return true;
}

// Instance numbers run from 1 to the count, so number 1 is element 0, and 0 can stand for no
// instance.
const CSimpleObjects::SInstance* CSimpleObjects::Find(int instance) const {
  if (instance < 1 || instance > GetInstanceCount()) return nullptr;
  return &instances_[static_cast<size_t>(instance - 1)];
}

// Only looks up: an unknown pair gives -1 and is not added. Case is ignored, as in Add.
int CSimpleObjects::GetMeshIndex(const char* mesh, const char* skin) const {
  const auto found = meshIndex_.find(MeshKey(mesh, skin));
  return found == meshIndex_.end() ? -1 : found->second;
}

const char* CSimpleObjects::GetMeshName(int meshIndex) const {
  if (meshIndex < 0 || meshIndex >= static_cast<int>(meshNames_.size())) return "";
  return meshNames_[static_cast<size_t>(meshIndex)].c_str();
}

int CSimpleObjects::GetInstanceMeshIndex(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->mesh : -1;
}

int CSimpleObjects::GetInstancePersistentId(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->persistentId : -1;
}

// Returns an instance number, or 0 when the id is unknown, which the other getters treat as a
// missing instance.
int CSimpleObjects::GetInstanceByPersistentId(int persistentId) const {
  const auto found = byPersistentId_.find(persistentId);
  return found == byPersistentId_.end() ? 0 : found->second;
}

// A missing instance gives 0, which cannot be told from an instance added with kind 0.
int CSimpleObjects::GetInstanceKind(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->kind : 0;
}

// Gives back the forward passed to Add, neither flattened nor normalized, unlike the one in the
// matrix. Both outputs keep their values on false.
bool CSimpleObjects::GetInstanceTransform(int instance, vec3& position, vec3& forward) const {
  const SInstance* found = Find(instance);
  if (!found) return false;
  position = found->position;
  forward = found->forward;
  return true;
}

bool CSimpleObjects::GetInstanceMatrix(int instance, mtx43& out) const {
  const SInstance* found = Find(instance);
  if (!found) return false;
  out = found->matrix;
  return true;
}

const aabb& CSimpleObjects::BoxOf(const SInstance& instance) const {
  if (instance.boxKnown) return instance.box;
  // Marked before the lookup, so the fallback for an unknown mesh is kept too: a box of no size at
  // the instance's position, not looked up again later.
  instance.boxKnown = true;
  const SMeshDescription* mesh = engine::MeshLibrary().Find(GetMeshName(instance.mesh));
  if (!mesh) {
    instance.box = aabb{instance.position, vec3()};
    return instance.box;
  }
  // Starts inside out, so the first corner sets both ends.
  vec3 low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
  // The bits of `corner` choose the end on each axis: 5 is binary 101, so max x, min y, max z. All
  // eight are needed because after a turn any of them may be the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const vec3 local((corner & 1) ? mesh->extentsMax.x : mesh->extentsMin.x,
                     (corner & 2) ? mesh->extentsMax.y : mesh->extentsMin.y,
                     (corner & 4) ? mesh->extentsMax.z : mesh->extentsMin.z);
    const vec3 world = instance.matrix.TransformPoint(local);
    low = vec3(std::min(low.x, world.x), std::min(low.y, world.y), std::min(low.z, world.z));
    high = vec3(std::max(high.x, world.x), std::max(high.y, world.y), std::max(high.z, world.z));
  }
  instance.box = aabb::FromExtents(low, high);
  return instance.box;
}

bool CSimpleObjects::GetInstanceBox(int instance, aabb& out) const {
  const SInstance* found = Find(instance);
  if (!found) return false;
  out = BoxOf(*found);
  return true;
}

// Measures to the instance's position, not its box, and includes the border. Results come in
// number order, so a limit keeps the lowest numbers rather than the nearest. A null `meshes`
// allows all meshes, an empty list none.
int CSimpleObjects::FindInstancesInRadius(const vec3& centre, float radius, int limit, std::vector<int>& out,
                                          const std::vector<int>* meshes) const {
  out.clear();
  const float radiusSq = radius * radius;
  for (size_t i = 0; i < instances_.size() && static_cast<int>(out.size()) < limit; ++i) {
    const SInstance& instance = instances_[i];
    if (meshes && std::find(meshes->begin(), meshes->end(), instance.mesh) == meshes->end()) continue;
    const vec3 d = instance.position - centre;
    if (Dot(d, d) <= radiusSq) out.push_back(static_cast<int>(i) + 1);
  }
  return static_cast<int>(out.size());
}

int CSimpleObjects::FindInstancesInBox(const aabb& box, int limit, std::vector<int>& out) const {
  out.clear();
  // A limit of 0 or less finds nothing. Boxes are worked out only for the instances reached before
  // the limit.
  for (size_t i = 0; i < instances_.size() && static_cast<int>(out.size()) < limit; ++i) {
    if (BoxesMeet(BoxOf(instances_[i]), box)) out.push_back(static_cast<int>(i) + 1);
  }
  return static_cast<int>(out.size());
}

// Counts by position, unlike FindInstancesInBox: an instance whose box reaches in but whose
// position lies outside is not counted. `counts` is reset to one entry per mesh index.
void CSimpleObjects::CountInstancesInBox(const aabb& box, std::vector<int>& counts) const {
  counts.assign(meshNames_.size(), 0);
  const vec3 low = box.centre - box.halfExtents, high = box.centre + box.halfExtents;
  for (const SInstance& instance : instances_) {
    const vec3& p = instance.position;
    if (instance.mesh < 0 || static_cast<size_t>(instance.mesh) >= counts.size()) continue;
    if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y || p.z < low.z || p.z > high.z) continue;
    ++counts[static_cast<size_t>(instance.mesh)];
  }
}

// An unknown number is ignored.
void CSimpleObjects::ShowInstance(int instance, bool show) {
  if (instance >= 1 && instance <= GetInstanceCount()) instances_[static_cast<size_t>(instance - 1)].shown = show;
}

bool CSimpleObjects::IsInstanceShown(int instance) const {
  const SInstance* found = Find(instance);
  return found && found->shown;
}

// The slab test: the segment's entry into the box, and the face it crosses.
bool CSimpleObjects::LineTest(int instance, const vec3& from, const vec3& to, vec3& hit, vec3& normal) const {
  const SInstance* found = Find(instance);
  if (!found) return false;
  const aabb& box = BoxOf(*found);
  const float start[3] = {from.x, from.y, from.z};
  const float delta[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  const float low[3] = {box.Min().x, box.Min().y, box.Min().z};
  const float high[3] = {box.Max().x, box.Max().y, box.Max().z};
  // Both are fractions of the way from `from` to `to`; beginning at 0 and 1 confines the hit to
  // the segment.
  float enter = 0.0f, leave = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    // A segment parallel to these two faces would divide by almost zero. It misses if it starts
    // outside them; otherwise this axis sets no limit.
    if (std::fabs(delta[a]) < 1e-9f) {
      if (start[a] < low[a] || start[a] > high[a]) return false;
      continue;
    }
    float t0 = (low[a] - start[a]) / delta[a];
    float t1 = (high[a] - start[a]) / delta[a];
    float faceSign = -1.0f;
    // Crossing the high face first means travelling down the axis, so the entry face points the
    // positive way.
    if (t0 > t1) std::swap(t0, t1), faceSign = 1.0f;
    // The latest entry over the axes is the real one. From x -10 to 10 against faces at -2 and 2,
    // t0 is 8 / 20 = 0.4 and t1 is 0.6, so the hit is at x -2 with normal (-1, 0, 0).
    if (t0 > enter) enter = t0, axis = a, sign = faceSign;
    leave = std::min(leave, t1);
    // The segment has left one pair of faces before entering another, so it passes the box by.
    if (enter > leave) return false;
  }
  hit = from + (to - from) * enter;
  normal = vec3(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
  // No face was crossed when the segment starts inside the box or right on its entry face; the hit
  // is then `from` itself, and the normal points up.
  if (axis < 0) normal = vec3(0.0f, 1.0f, 0.0f);
  return true;
}
